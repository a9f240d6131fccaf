#ifndef TBNPAGESTYLES_H
#define TBNPAGESTYLES_H

#include <QDataStream>
#include <QString>
#include <QVector>

#include "tbnstoredsizes.h"

class KvOptionTabulon3;
class TabulonCollection;

// The text colours and the stem-and-leaf font that a user chooses on the option pages
// have no field in a page's options block, and that block cannot grow: its readers
// take the fields one after the other without looking for an end marker, so an added
// field would be misread as the start of what follows. They are kept instead in a
// block of their own after everything else the document file holds (behind the toolbar
// layout), which a reader that does not know it never reaches:
//
//   tag "TabulonPageStyles"           QString
//   version 1                         quint8
//   payload                           QByteArray (32-bit byte count, then the bytes)
//   closing tag "/TabulonPageStyles/" QString
//
// The payload, in the same stream version: the number of entries (qint32), then for
// each entry the index of its page in the document (qint32, increasing), the title,
// legend and ancillary font colours, the stem-and-leaf colour, the end-notation,
// middle-notation and scale colours of the x axis, the same three of the y axis (ten
// QColor) and the stem-and-leaf font (QFont). A later version changes the version
// number; a reader that does not know it reads nothing of the block.
//
// The block is read only when it is whole and every count, size, index and string in
// it lies within bounds; otherwise it is ignored and the pages keep the colours they
// were made with. It never makes a document unreadable.
namespace TbnPageStyles {

extern const QString Tag; // "TabulonPageStyles"
constexpr quint8 Version = 1;
// The bytes one entry may take: a page index, ten colours and a font whose family name
// has at most MaxFontFamily characters (the bound of every family read), with room to
// spare.
constexpr int MaxFontFamily = TbnMaxFontFamily;
constexpr int MaxEntryBytes = 1024;

// Writes the block for the given option records, entry i for page i.
void write(QDataStream &out, const QVector<const KvOptionTabulon3 *> &pages);
void write(QDataStream &out, const TabulonCollection &collection);

// Reads a block from the stream's position and, when it is well formed, gives its
// colours and fonts to the pages it names. Returns whether it did; a block that is
// missing, unknown or damaged changes no page and leaves the stream's status Ok.
bool read(QDataStream &in, const QVector<KvOptionTabulon3 *> &pages);
bool read(QDataStream &in, TabulonCollection &collection);

} // namespace TbnPageStyles

#endif
