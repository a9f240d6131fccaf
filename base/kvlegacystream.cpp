/*
 * Decodes fixed-layout records through raw reads, so the stream's own byte order and version
 * settings do not affect them. Integers, flags and colours come in through readBytes. The pen,
 * brush and font readers are plain sequences of field reads whose order is the record layout;
 * fields of no use are still read, to keep the next one in place. Both pen formats end in
 * legacyPen. Strings take their length from readLegacyStringLength before their bytes, and
 * seekToTag leaves the device where such a length starts. The readers return no error: the
 * stream's status carries it.
 */
#include "kvlegacystream.h"

#include "kvstreamcheck.h"

#include "kvpen.h"
#include "kvsettings.h"
#include "tbnstoredsizes.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

// Reads n raw bytes into buffer; bytes that could not be read are 0.
static void readBytes(QDataStream &s, char *buffer, int n)
{
    // Zeroed first, so a short read leaves zeros in the missing tail. The result needs no check
    // here, as readRawData itself marks the stream as past its end.
    std::memset(buffer, 0, size_t(n));
    s.readRawData(buffer, n);
}

template <typename T>
static T readLittle(QDataStream &s)
{
    // Assembled from raw bytes, so the host's byte order does not matter: 34 12 reads as 0x1234 on
    // any machine.
    char bytes[sizeof(T)];
    readBytes(s, bytes, int(sizeof(T)));
    return qFromLittleEndian<T>(bytes);
}

void readLegacyInt16(QDataStream &s, quint16 &value)
{
    value = readLittle<quint16>(s);
}

void readLegacyInt32(QDataStream &s, qint32 &value)
{
    value = readLittle<qint32>(s);
}

void readLegacyInt64(QDataStream &s, qint64 &value)
{
    value = readLittle<qint64>(s);
}

void readLegacyBool8(QDataStream &s, bool &value)
{
    char b = 0;
    readBytes(s, &b, 1);
    value = b != 0;
}

void readLegacyBool32(QDataStream &s, bool &value)
{
    char b[4];
    readBytes(s, b, 4);
    // All four bytes are consumed, but the first alone decides.
    value = b[0] != 0;
}

void readLegacyDouble(QDataStream &s, double &value)
{
    char bytes[8];
    value = 0;
    // All or nothing, unlike the integers: a partly read double stays 0 instead of taking a value
    // from half its bits.
    if (!s.device() || s.readRawData(bytes, 8) != 8)
        return;
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    std::memcpy(&value, &bits, 8);
}

void readLegacyColorRef(QDataStream &s, QColor &color)
{
    uchar b[4];
    readBytes(s, reinterpret_cast<char *>(b), 4);
    color = QColor(b[0], b[1], b[2], 255);
}

void readLegacyArgb(QDataStream &s, QColor &color)
{
    uchar b[4];
    readBytes(s, reinterpret_cast<char *>(b), 4);
    color = QColor(b[2], b[1], b[0], b[3]);
}

void readLegacyBrush(QDataStream &s, QBrush &brush)
{
    qint32 code = 0;
    QColor color;
    readLegacyInt32(s, code);
    // Read whatever the code is, since the colour is part of the record even when no brush
    // results.
    readLegacyArgb(s, color);
    brush = code == 54 ? QBrush(Qt::NoBrush) : QBrush(color, Qt::SolidPattern);
}

void readLegacySolidBrush(QDataStream &s, QBrush &brush)
{
    qint32 ignored = 0;
    QColor color;
    readLegacyInt32(s, ignored);
    readLegacyInt32(s, ignored);
    readLegacyArgb(s, color);
    readLegacyInt32(s, ignored);
    brush = QBrush(color, Qt::SolidPattern);
}

// A pen width from an old record; one that is not a finite non-negative number is 0.
static double legacyWidth(double width)
{
    return std::isfinite(width) && width > 0 ? width : 0.0;
}

// A pen of an old record: style codes base + 1 .. base + 4 are dash, dot, dash-dot and
// dash-dot-dot lines, any other code a solid line.
static QPen legacyPen(const QColor &color, qint32 style, qint32 base, double width)
{
    static const Qt::PenStyle styles[] = {Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    QPen pen(color);
    // In 64 bits, so that a very negative style from a damaged record cannot overflow the
    // subtraction. With base 0x10000, style 0x10002 gives index 1, a dotted line.
    const qint64 index = qint64(style) - base - 1;
    pen.setStyle(index >= 0 && index < 4 ? styles[index] : Qt::SolidLine);
    boundPen(pen, legacyWidth(width) * 72.0 / 96.0);
    return pen;
}

void readLegacyGdiPen(QDataStream &s, QPen &pen)
{
    qint32 ignored = 0, style = 0;
    QColor color;
    double width = 0;
    readLegacyInt32(s, ignored);
    readLegacyInt32(s, style);
    readLegacyColorRef(s, color);
    readLegacyDouble(s, width);
    pen = legacyPen(color, style, 0x10000, width / 47.0);
}

void readLegacyGdiPen(QDataStream &s, KvPen &pen)
{
    QPen p;
    // A plain QPen selects the other overload; passing pen itself would call this function again
    // without end. The assignment below then rounds the width to quarter points through
    // syncWidthFromPen.
    readLegacyGdiPen(s, p);
    pen = p;
}

void readLegacyGdiPlusPen(QDataStream &s, QPen &pen)
{
    qint32 style = 0;
    QColor color;
    double width = 0;
    readLegacyInt32(s, style);
    readLegacyArgb(s, color);
    readLegacyDouble(s, width);
    pen = legacyPen(color, style, 0, width / 35.27777777777777);
}

void readLegacyGdiPlusPen(QDataStream &s, KvPen &pen)
{
    QPen p;
    readLegacyGdiPlusPen(s, p);
    pen = p;
}

double legacyTextScale()
{
    return KvSettingsReader::current().value(QString(), QStringLiteral("Lnm4TextConvert"), 1.0).toDouble();
}

void readLegacyFont(QDataStream &s, QFont &font, QColor &color)
{
    readLegacyFont(s, font, color, legacyTextScale());
}

void readLegacyFont(QDataStream &s, QFont &font, QColor &color, double textScale)
{
    qint32 ignored = 0, weight = 0, size = 0;
    char flags[4];
    // One byte more than the stored field, so that a name filling all 32 bytes still ends for
    // strlen.
    char face[33];
    readLegacyInt32(s, ignored);
    readLegacyInt32(s, weight);
    readBytes(s, flags, 4); // italic, underline, strike-out (signed), one unused byte
    readBytes(s, face, 32);
    face[32] = 0;
    readLegacyColorRef(s, color);
    readLegacyInt32(s, size);

    font.setBold(weight > 400);
    // As signed bytes only 1 to 127 switch a style on; 0xFF counts as off.
    font.setItalic(static_cast<signed char>(flags[0]) > 0);
    font.setUnderline(static_cast<signed char>(flags[1]) > 0);
    font.setStrikeOut(static_cast<signed char>(flags[2]) > 0);
    font.setFamily(QString::fromUtf8(face, int(std::strlen(face))));

    // With a scale of 1 a stored 470 gives 10 points. A result that is not positive leaves the
    // size the caller's font came with.
    const double points = size * textScale / 47.0;
    if (std::isfinite(points) && points > 0)
        font.setPointSizeF(points);
}

quint64 readLegacyStringLength(QDataStream &s)
{
    char byte = 0;
    readBytes(s, &byte, 1);
    // A field of all ones escapes to the next wider one, from 1 to 2, 4 and 8 bytes: 05 means 5,
    // and FF 2C 01 means 300.
    if (uchar(byte) < 0xFF)
        return uchar(byte);
    quint16 word = 0;
    readLegacyInt16(s, word);
    if (word == 0xFFFE) {
        // A second prefix follows; the marker of a wide-character string changes
        // nothing here, the length counts bytes.
        readBytes(s, &byte, 1);
        // The prefix starts over after the marker, so FF FE FF 05 means 5 bytes.
        if (uchar(byte) < 0xFF)
            return uchar(byte);
        readLegacyInt16(s, word);
    }
    if (word < 0xFFFF)
        return word;
    const quint32 dword = readLittle<quint32>(s);
    if (dword < 0xFFFFFFFFu)
        return dword;
    return readLittle<quint64>(s);
}

// Moves the device forward by length bytes, stopping at its end; a skip that meets the
// end leaves the stream in its past-end state.
static void skipBytes(QDataStream &s, quint64 length)
{
    QIODevice *device = s.device();
    if (!device || length == 0)
        return;
    if (!device->isSequential()) {
        const qint64 remaining = device->size() - device->pos();
        // Compared unsigned before the cast below, so a huge length cannot turn into a negative
        // offset and move the device backwards.
        if (remaining < 0 || length > quint64(remaining)) {
            device->seek(device->size());
            s.setStatus(QDataStream::ReadPastEnd);
            return;
        }
        device->seek(device->pos() + qint64(length));
        return;
    }
    while (length > 0) {
        // skipRawData takes an int, so a 64-bit length goes in steps of at most 1 MiB.
        const int chunk = int(std::min<quint64>(length, 1 << 20));
        const int skipped = s.skipRawData(chunk);
        if (skipped != chunk) {
            s.setStatus(QDataStream::ReadPastEnd);
            return;
        }
        length -= quint64(chunk);
    }
}

void readLegacyString(QDataStream &s, QString &text)
{
    const quint64 length = readLegacyStringLength(s);
    text.clear();
    if (s.status() != QDataStream::Ok)
        return;
    // Tested before the length is narrowed to int and a buffer is made for it. Skipping the bytes
    // keeps the following record readable.
    if (length >= quint64(TbnMaxLegacyStringBytes)) {
        skipBytes(s, length);
        return;
    }
    QByteArray bytes(int(length), '\0');
    const int got = s.readRawData(bytes.data(), int(length));
    // readRawData gives -1 on failure, which counts as no bytes; a string cut short keeps what was
    // read.
    bytes.truncate(std::max(0, got));
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    text = QString::fromUtf8(bytes);
}

bool seekToTag(QDataStream &s, const QString &tag, bool firstOnly)
{
    QIODevice *device = s.device();
    if (!device || tag.isEmpty())
        return false;
    const qint64 base = device->pos();
    // Qt makes room for all it is asked to read: no more than is left is asked for.
    const qint64 window = 500000;
    const QByteArray bytes = device->read(device->isSequential() ? window : qMin(window, device->bytesAvailable()));
    const QByteArray key = tag.toLatin1();
    const QByteArray closing = '/' + key + '/';

    // A tag at the very start of the data has no length byte in front of it.
    int p = bytes.indexOf(key, base == 0 ? 1 : 0);
    if (p < 0) {
        // The read above moved the device, so a failed search has to put it back.
        device->seek(base);
        return false;
    }
    if (!firstOnly) {
        for (;;) {
            // n is the next occurrence and c the tag inside the next closing form, or -2, which n
            // never equals here. With a tag at 1 and 7 and "/tag/" at 12, p moves from 1 to 7;
            // then n and c are both 13 and the search ends at 7.
            const int n = bytes.indexOf(key, p + 1);
            const int cl = bytes.indexOf(closing, p + 1);
            const int c = cl >= 0 ? cl + 1 : -2;
            if (n < 0 || n == c)
                break;
            p = n;
        }
    }
    // One back from the tag is its length byte. For a tag at the start of the window that byte
    // lies just before base.
    if (!device->seek(base + p - 1)) {
        device->seek(base);
        return false;
    }
    return true;
}
