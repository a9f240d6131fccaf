#ifndef KVSTREAMCHECK_H
#define KVSTREAMCHECK_H

#include <QBrush>
#include <QDataStream>
#include <QFont>
#include <QPen>

// Readers of QPen and QBrush for documents from outside. Qt's own readers reserve the
// dash pattern and the gradient stops for whatever count the bytes claim, so a hostile
// count asks for gigabytes and ends the program. These first walk the record on the
// device without allocating; when a count claims more bytes than are left (status
// ReadPastEnd, as for a record cut short) or a brush carries a texture (ReadCorruptData),
// they read nothing and return false. A stream that has already failed reads nothing (Qt's readers would go on
// reading). Otherwise Qt reads the record as usual. Sequential devices are read by Qt
// directly.
//
// A pen whose dash pattern holds a length that is not a finite number, or whose dash
// offset is not one, would make Qt's dasher loop for ever when the pen draws: it is read
// with its dashes dropped (a custom pattern becomes a solid line, a predefined style keeps
// its own pattern, the offset becomes 0); the rest of the pen stays.
bool readPenChecked(QDataStream &in, QPen &pen);
bool readBrushChecked(QDataStream &in, QBrush &brush);

// Reads a QFont record with Qt's reader, which takes the sizes as they come: a font
// whose pixel size is neither -1 (sized in points) nor above 0, or whose point size is
// not above 0, makes Qt's text drawing ask for images of absurd size and end the
// program. A font read without a usable size takes its points when those are usable
// (the stray pixel size is dropped), else the size that font had before. A stream that
// failed leaves font as it was; returns whether the record was read.
bool readFontChecked(QDataStream &in, QFont &font);

#endif
