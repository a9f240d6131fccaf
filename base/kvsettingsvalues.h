#ifndef KVSETTINGSVALUES_H
#define KVSETTINGSVALUES_H

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QSettings>
#include <QString>

#include "kvpen.h"
#include "kvsettings.h"

// Values of the settings file. Pens, brushes, colours and fonts are stored as plain texts
// of our own, never in Qt's binary form:
//   pen     "1.5pt;solid;flat;miter;#ff0000" with, for a custom pattern, the dash lengths
//           ("…;4 2") and, when not 0, the dash offset ("…;4 2;1")
//   brush   "solid;#ff0000"
//   colour  "#ff0000", or "#80ff0000" with an alpha below 255
//   font    "Arial;10pt;50;italic underline strikeout" (or "…;14px;…"; the last field
//           lists the styles the font has, possibly none)
// The readers take a value only when it holds the type the key stores and reads whole;
// the read value is bounded as every pen, colour and font from outside is (kvstreamcheck.h).
// Anything else gives the value the caller takes for an absent key, except that a number
// that does not read (a text, a list, a value that is not finite) reads as 0, as the
// option records expect of an unreadable number before they bound it. A text is cut to
// TbnMaxStoredText characters (tbnstoredsizes.h).
namespace KvSettingsValue {

QString penText(const KvPen &pen);
bool penFromText(const QString &text, KvPen &pen);
QString brushText(const QBrush &brush);
bool brushFromText(const QString &text, QBrush &brush);
QString colorText(const QColor &color);
bool colorFromText(const QString &text, QColor &color);
QString fontText(const QFont &font);
// previous: the size the font falls back to when the stored one is not usable.
bool fontFromText(const QString &text, const QFont &previous, QFont &font);

// The readers of a value already looked up (an invalid QVariant for an absent key).
bool readBool(const QVariant &value, bool missing);
int readInt(const QVariant &value, int missing);
double readDouble(const QVariant &value, double missing); // finite only
QString readString(const QVariant &value, const QString &missing);
KvPen readPen(const QVariant &value, const KvPen &missing);
QBrush readBrush(const QVariant &value, const QBrush &missing);
QColor readColor(const QVariant &value, const QColor &missing);
QFont readFont(const QVariant &value, const QFont &missing);

// The same, looking the key up in the settings.
bool readBool(const QSettings &s, const QString &key, bool missing);
int readInt(const QSettings &s, const QString &key, int missing);
double readDouble(const QSettings &s, const QString &key, double missing); // finite only
QString readString(const QSettings &s, const QString &key, const QString &missing);
KvPen readPen(const QSettings &s, const QString &key, const KvPen &missing);
QBrush readBrush(const QSettings &s, const QString &key, const QBrush &missing);
QColor readColor(const QSettings &s, const QString &key, const QColor &missing);
QFont readFont(const QSettings &s, const QString &key, const QFont &missing);

// Written through the program's settings object, so that the readers of the kept
// settings read again.
void writePen(KvSettings &s, const QString &key, const KvPen &pen);
void writeBrush(KvSettings &s, const QString &key, const QBrush &brush);
void writeColor(KvSettings &s, const QString &key, const QColor &color);
void writeFont(KvSettings &s, const QString &key, const QFont &font);

} // namespace KvSettingsValue

#endif
