#ifndef TBNSTOREDSIZES_H
#define TBNSTOREDSIZES_H

// The longest texts and lists the program takes from a document (of any generation) or
// from the settings file. A size there is limited only by the file, and most of what is
// read is laid out again on every drawing or repaint (a title, a legend entry, a mark
// beside each stem, a step text parsed for each step), so an absurd size would stall
// every repaint. Each bound is at least what the program itself writes and its editors
// accept, so every document it writes reads back unchanged; the readers in
// kvstreamcheck, kvlegacystream and kvsettingsvalues apply them.

#include <QString>

// Texts: page titles and their equations, axis titles and number texts (minimum,
// maximum, steps), triangle corner labels, stem-and-leaf marks, column titles and
// formulas, cell texts. Every editor of these is a line edit, which takes up to 32767
// characters (the data table's paste cuts a field to the same length). Laid out whole,
// a text of this length draws in milliseconds. A longer text is cut to it.
constexpr int TbnMaxStoredText = 32767;

// A font's family: the names the font dialogs offer are far shorter. A longer family
// (a list of millions of names makes every text drawn with the font look each one up)
// gives way to the family the font had before it was read, the record's default.
constexpr int TbnMaxFontFamily = 256;

// A gradient's stops: no brush the program makes is a gradient, and a gradient is drawn
// again for every sector or bar it fills. A brush of more stops is read as a plain brush
// of its first stop's colour.
constexpr int TbnMaxGradientStops = 256;

// A pen, brush, colour or font as the settings file stores it (kvsettingsvalues.h): the
// texts the program writes are far shorter. A longer one is no value of ours and reads as
// an absent key.
constexpr int TbnMaxSettingsValueText = 4096;

// A string of the older document generations, in bytes: a longer one is skipped and
// reads as empty. It holds the texts those generations wrote.
constexpr int TbnMaxLegacyStringBytes = 10000;

// Cuts text to TbnMaxStoredText characters, without leaving half of a surrogate pair at
// its end.
inline void boundStoredText(QString &text)
{
    if (text.size() <= TbnMaxStoredText)
        return;
    int keep = TbnMaxStoredText;
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    text.truncate(keep);
}

#endif
