#ifndef KVSTREAMCHECK_H
#define KVSTREAMCHECK_H

#include <QBrush>
#include <QDataStream>
#include <QPen>

// Readers of QPen and QBrush for documents from outside. Qt's own readers reserve the
// dash pattern and the gradient stops for whatever count the bytes claim, so a hostile
// count asks for gigabytes and ends the program. These first walk the record on the
// device without allocating; when a count claims more bytes than are left (status
// ReadPastEnd, as for a record cut short) or a brush carries a texture (ReadCorruptData),
// they read nothing and return false. A stream that has already failed reads nothing (Qt's readers would go on
// reading). Otherwise Qt reads the record as usual. Sequential devices are read by Qt
// directly.
bool readPenChecked(QDataStream &in, QPen &pen);
bool readBrushChecked(QDataStream &in, QBrush &brush);

#endif
