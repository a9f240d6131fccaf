#ifndef KVLEGACYSTREAM_H
#define KVLEGACYSTREAM_H

// Readers of the raw little-endian records of the older document generations. Each
// consumes exactly the bytes of its record from the stream's device. A read past the
// end leaves the stream in its past-end state (callers test status()); values that
// could not be read come back as 0.

#include <QBrush>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QPen>
#include <QString>

class KvPen;

void readLegacyInt16(QDataStream &s, quint16 &value);
void readLegacyInt32(QDataStream &s, qint32 &value);
void readLegacyInt64(QDataStream &s, qint64 &value);
void readLegacyBool8(QDataStream &s, bool &value);
void readLegacyBool32(QDataStream &s, bool &value);
void readLegacyDouble(QDataStream &s, double &value);
void readLegacyColorRef(QDataStream &s, QColor &color); // red, green, blue, unused
void readLegacyArgb(QDataStream &s, QColor &color);     // blue, green, red, alpha
void readLegacyBrush(QDataStream &s, QBrush &brush);    // style code 54: no brush
void readLegacySolidBrush(QDataStream &s, QBrush &brush);
void readLegacyGdiPen(QDataStream &s, QPen &pen);       // width / 47
void readLegacyGdiPen(QDataStream &s, KvPen &pen);
void readLegacyGdiPlusPen(QDataStream &s, QPen &pen);   // width in 1/100 mm
void readLegacyGdiPlusPen(QDataStream &s, KvPen &pen);
// The size is scaled by the settings key "Lnm4TextConvert" (default 1), as the
// program's settings stand now (legacyTextScale), or by the scale given: a record of
// many fonts looks the scale up once.
void readLegacyFont(QDataStream &s, QFont &font, QColor &color);
void readLegacyFont(QDataStream &s, QFont &font, QColor &color, double textScale);
double legacyTextScale();
// The length prefix of an old string, with its escapes.
quint64 readLegacyStringLength(QDataStream &s);
// Strings of TbnMaxLegacyStringBytes (tbnstoredsizes.h) or more are skipped and give
// an empty text.
void readLegacyString(QDataStream &s, QString &text);

// Moves the device to the length byte in front of the last occurrence of tag before
// the first closing form "/tag/" (or to the first occurrence when firstOnly), searching
// the next 500000 bytes. False when the tag is not there; the device then stays put.
bool seekToTag(QDataStream &s, const QString &tag, bool firstOnly);

#endif
