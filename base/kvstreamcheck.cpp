#include "kvstreamcheck.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Walks a stored record from the device's position, tracking where each part ends,
// without allocating or moving the device for good.
class RecordWalker
{
public:
    explicit RecordWalker(QDataStream &in)
        : m_in(in), m_device(in.device()), m_pos(m_device->pos()), m_end(m_device->size()),
          m_version(in.version())
    {
        const bool single = m_version >= QDataStream::Qt_4_6
                && in.floatingPointPrecision() == QDataStream::SinglePrecision;
        m_double = single ? 4 : 8;
    }

    bool ok() const { return m_ok; }
    bool corrupt() const { return m_corrupt; }

    void skip(quint64 n)
    {
        if (!m_ok || n > quint64(m_end - m_pos)) {
            m_ok = false;
            return;
        }
        m_pos += qint64(n);
    }
    // count items of size bytes each: fails without overflow when they cannot be there
    void skipItems(quint64 count, quint64 size)
    {
        if (!m_ok || (size > 0 && count > quint64(m_end - m_pos) / size)) {
            m_ok = false;
            return;
        }
        skip(count * size);
    }
    quint8 byte() { return quint8(value(1)); }
    quint32 word32() { return quint32(value(4)); }
    void doubles(int n) { skip(quint64(n) * m_double); }
    int doubleSize() const { return m_double; }
    int version() const { return m_version; }
    int colorSize() const { return m_version < 7 ? 4 : 11; }

    void brush()
    {
        const quint8 style = byte();
        skip(colorSize());
        if (style == Qt::TexturePattern) {
            m_ok = false; // a picture inside a pen or brush is not ours to decode
            m_corrupt = true;
            return;
        }
        const bool gradient = style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern
                || style == Qt::ConicalGradientPattern;
        if (gradient && m_version >= QDataStream::Qt_4_0) {
            const qint32 type = qint32(word32());
            if (m_version >= QDataStream::Qt_4_3)
                skip(8); // spread, coordinate mode
            if (m_version >= QDataStream::Qt_4_5)
                skip(4); // interpolation mode
            const quint32 stops = word32();
            skipItems(stops, quint64(m_double) + colorSize());
            if (type == QGradient::LinearGradient)
                doubles(4);
            else if (type == QGradient::RadialGradient)
                doubles(5);
            else
                doubles(3);
        }
        if (m_version >= QDataStream::Qt_4_3)
            doubles(9); // transform
    }

    void pen()
    {
        if (m_version < QDataStream::Qt_4_3)
            skip(1);
        else
            skip(3); // style word, cosmetic flag
        if (m_version < 7) {
            skip(1);
            skip(colorSize());
        } else {
            doubles(1); // width
            brush();
            doubles(1); // miter limit
            const quint32 dashes = word32();
            skipItems(dashes, quint64(m_double));
            if (m_version >= 9)
                doubles(1); // dash offset
        }
        if (m_version >= QDataStream::Qt_5_0)
            skip(1);
    }

private:
    quint64 value(int n)
    {
        if (!m_ok || n > m_end - m_pos) {
            m_ok = false;
            return 0;
        }
        uchar b[8] = {};
        const qint64 keep = m_device->pos();
        const bool read = m_device->seek(m_pos) && m_device->read(reinterpret_cast<char *>(b), n) == n;
        m_device->seek(keep);
        if (!read) {
            m_ok = false;
            return 0;
        }
        m_pos += n;
        quint64 v = 0;
        const bool big = m_in.byteOrder() == QDataStream::BigEndian;
        for (int i = 0; i < n; ++i)
            v |= quint64(b[big ? i : n - 1 - i]) << (8 * (n - 1 - i));
        return v;
    }

    QDataStream &m_in;
    QIODevice *m_device;
    qint64 m_pos;
    qint64 m_end;
    int m_version;
    int m_double = 8;
    bool m_ok = true;
    bool m_corrupt = false;
};

enum class Record { Pen, Brush };

bool recordFits(QDataStream &in, Record record)
{
    QIODevice *device = in.device();
    // Qt's readers go on reading after a failure, so a failed stream reads no further.
    if (!device || in.status() != QDataStream::Ok)
        return false;
    if (device->isSequential())
        return true; // nothing to walk ahead on
    RecordWalker walker(in);
    if (record == Record::Pen)
        walker.pen();
    else
        walker.brush();
    if (walker.ok())
        return true;
    // A count that claims more than is left reads as a record cut short.
    in.setStatus(walker.corrupt() ? QDataStream::ReadCorruptData : QDataStream::ReadPastEnd);
    return false;
}

} // namespace

bool readPenChecked(QDataStream &in, QPen &pen)
{
    if (!recordFits(in, Record::Pen))
        return false;
    in >> pen;
    if (in.status() != QDataStream::Ok)
        return false;
    // The stored pattern is read whatever the style, and a predefined style draws with it
    // when it is not empty.
    const QVector<qreal> pattern = pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen
        ? QVector<qreal>() : pen.dashPattern();
    const bool finiteDashes = std::all_of(pattern.cbegin(), pattern.cend(),
                                          [](qreal d) { return std::isfinite(d); });
    if (!finiteDashes || !std::isfinite(pen.dashOffset())) {
        QPen fixed(pen.brush(), pen.widthF(),
                   pen.style() == Qt::CustomDashLine ? Qt::SolidLine : pen.style(), pen.capStyle(),
                   pen.joinStyle());
        fixed.setCosmetic(pen.isCosmetic());
        fixed.setMiterLimit(pen.miterLimit());
        pen = fixed;
    }
    return true;
}

bool readBrushChecked(QDataStream &in, QBrush &brush)
{
    if (!recordFits(in, Record::Brush))
        return false;
    in >> brush;
    return in.status() == QDataStream::Ok;
}

bool readFontChecked(QDataStream &in, QFont &font)
{
    if (in.status() != QDataStream::Ok)
        return false;
    QFont read;
    in >> read;
    if (in.status() != QDataStream::Ok)
        return false;
    const bool usable = read.pixelSize() > 0 || (read.pixelSize() == -1 && read.pointSizeF() > 0);
    if (!usable) {
        // A pixel size clears the points and points clear the pixel size (QFont ignores
        // points equal to those it has, so the pixel size goes first).
        if (read.pointSizeF() > 0) {
            const double points = read.pointSizeF();
            read.setPixelSize(1);
            read.setPointSizeF(points);
        } else if (font.pixelSize() > 0) {
            read.setPixelSize(font.pixelSize());
        } else {
            read.setPixelSize(1);
            read.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 12.0);
        }
    }
    font = read;
    return true;
}
