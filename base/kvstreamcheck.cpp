#include "kvstreamcheck.h"

#include "tbnstoredsizes.h"

#include <QBuffer>
#include <QIODevice>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Qt lays a dash pattern out in pixels (each length times the pen width, at least one
// pixel); no pattern a user can set comes near this, and far below it Qt's dasher still ends.
constexpr double kMaxDashPixels = 1e6;
// The shortest a pattern may be, in pen widths for each dash with its gap. Qt draws a
// pattern's dashes one by one (up to some ten thousand repetitions of the pattern along a
// line, beyond which it draws the line solid), and with round caps and antialiasing the
// cost grows with the square of their number: a line of 32000 pixels (about the longest a
// page exported at the highest resolution holds) takes under a second at one pen width per
// dash, 2.7 s at half a width and some 27 s at a tenth, at widths of 4 to 33 pixels. The
// program's own styles have three to six widths per dash. Below one width the caps of
// neighbouring dashes meet, so such a line looks solid anyway.
constexpr double kMinWidthsPerDash = 1.0;
constexpr double kMaxMiterLimit = 1e3;

// The kinds QColor knows (Invalid, Rgb, Hsv, Cmyk, Hsl, ExtendedRgb).
constexpr int kLastColorSpec = 5;

// A half-precision float (as ExtendedRgb colours store their components) that is
// neither infinite nor NaN, and its value.
bool halfValue(quint16 bits, double &value)
{
    const int exponent = (bits >> 10) & 0x1f;
    const int mantissa = bits & 0x3ff;
    if (exponent == 0x1f)
        return false;
    const double magnitude = exponent == 0 ? std::ldexp(mantissa, -24)
                                           : std::ldexp(1024 + mantissa, exponent - 25);
    value = (bits & 0x8000) ? -magnitude : magnitude;
    return true;
}

// Whether a stored colour record (spec byte and five 16-bit words, as Qt writes them
// from stream version 7 on) is one that Qt can hold: a known kind with components in
// their ranges.
bool colorRecordValid(int spec, const quint16 w[5])
{
    if (spec < 0 || spec > kLastColorSpec)
        return false;
    if (spec == QColor::Hsv || spec == QColor::Hsl) // hue in hundredths of a degree, or achromatic
        return w[1] <= 36000 || w[1] == 0xffff;
    if (spec == QColor::ExtendedRgb) {
        double v[4];
        for (int i = 0; i < 4; ++i)
            if (!halfValue(w[i], v[i]))
                return false;
        return v[0] >= 0 && v[0] <= 1;
    }
    return true;
}

QByteArray colorBytes(const QColor &color, const QDataStream &like)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(like.version());
    out.setByteOrder(like.byteOrder());
    out << color;
    return bytes;
}

bool finiteDouble(const uchar *b, int size, bool big)
{
    if (size == 4) {
        quint32 bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= quint32(b[big ? i : 3 - i]) << (8 * (3 - i));
        float f;
        std::memcpy(&f, &bits, 4);
        return std::isfinite(f);
    }
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= quint64(b[big ? i : 7 - i]) << (8 * (7 - i));
    double d;
    std::memcpy(&d, &bits, 8);
    return std::isfinite(d);
}

// Walks a stored record from the device's position, tracking where each part ends,
// without allocating or moving the device for good. Fields Qt would take into an enum
// that has no such value, and colours Qt cannot hold, are noted as patches: the record
// is then read from a mended copy.
class RecordWalker
{
public:
    RecordWalker(QDataStream &in, const QColor &missing)
        : m_in(in), m_device(in.device()), m_start(m_device->pos()), m_pos(m_start),
          m_end(m_device->size()), m_version(in.version()), m_missing(missing)
    {
        const bool single = m_version >= QDataStream::Qt_4_6
                && in.floatingPointPrecision() == QDataStream::SinglePrecision;
        m_double = single ? 4 : 8;
    }

    bool ok() const { return m_ok; }
    bool corrupt() const { return m_corrupt; }
    qint64 start() const { return m_start; }
    qint64 end() const { return m_pos; }
    const QVector<std::pair<qint64, QByteArray>> &patches() const { return m_patches; }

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
    quint16 word16() { return quint16(value(2)); }
    quint32 word32() { return quint32(value(4)); }
    void doubles(int n) { skip(quint64(n) * m_double); }

    // A run of doubles that Qt takes as geometry: any that is not finite becomes the
    // matching entry of fallback.
    void finiteDoubles(int n, const double *fallback)
    {
        for (int i = 0; i < n && m_ok; ++i) {
            const qint64 at = m_pos;
            uchar b[8] = {};
            if (!bytes(b, m_double))
                return;
            if (!finiteDouble(b, m_double, bigEndian()))
                patch(at, doubleBytes(fallback[i]));
        }
    }

    void color()
    {
        if (m_version < 7) {
            skip(4); // an RGB word: every value is a colour
            return;
        }
        const qint64 at = m_pos;
        const int spec = qint8(byte());
        quint16 w[5];
        for (quint16 &v : w)
            v = word16();
        if (m_ok && !colorRecordValid(spec, w))
            patch(at, colorBytes(m_missing, m_in));
    }

    // An int32 that Qt casts to an enum with values 0..last.
    void enumWord(int last)
    {
        const qint64 at = m_pos;
        const qint32 v = qint32(word32());
        if (m_ok && (v < 0 || v > last))
            patch(at, intBytes(0));
    }

    void brush()
    {
        const qint64 at = m_pos;
        quint8 style = byte();
        const bool known = style <= Qt::ConicalGradientPattern || style == Qt::TexturePattern;
        if (m_ok && !known) {
            style = Qt::SolidPattern;
            patch(at, QByteArray(1, char(style)));
        }
        color();
        if (style == Qt::TexturePattern) {
            m_ok = false; // a picture inside a pen or brush is not ours to decode
            m_corrupt = true;
            return;
        }
        const bool gradient = style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern
                || style == Qt::ConicalGradientPattern;
        if (gradient && m_version >= QDataStream::Qt_4_0) {
            const qint32 type = qint32(word32());
            if (m_version >= QDataStream::Qt_4_3) {
                enumWord(QGradient::RepeatSpread);
                enumWord(QGradient::ObjectMode);
            }
            if (m_version >= QDataStream::Qt_4_5)
                enumWord(QGradient::ComponentInterpolation);
            const quint32 stops = word32();
            if (m_ok && stops > quint64(m_end - m_pos) / quint64(m_double + colorSize())) {
                m_ok = false;
                return;
            }
            const int points = type == QGradient::LinearGradient ? 4 : type == QGradient::RadialGradient ? 5 : 3;
            if (stops > quint32(TbnMaxGradientStops)) {
                plainBrush(at, stops, points);
                walkTransform();
                return;
            }
            static const double zero[1] = {0};
            for (quint32 i = 0; i < stops && m_ok; ++i) {
                finiteDoubles(1, zero);
                color();
            }
            static const double zeros[5] = {0, 0, 0, 0, 0};
            finiteDoubles(points, zeros);
        }
        walkTransform();
    }

    // The brush transform that ends a brush record.
    void walkTransform()
    {
        if (m_version >= QDataStream::Qt_4_3) {
            static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            const qint64 at = m_pos;
            bool finite = true;
            for (int i = 0; i < 9 && m_ok; ++i) {
                uchar b[8] = {};
                if (bytes(b, m_double))
                    finite = finite && finiteDouble(b, m_double, bigEndian());
            }
            if (m_ok && !finite) {
                QByteArray all;
                for (double v : identity)
                    all += doubleBytes(v);
                patch(at, all);
            }
        }
    }

    // A gradient brush of more stops than TbnMaxGradientStops, from its style byte at to
    // its stop count just read, is read as a solid brush of its first stop's colour: the
    // record up to the gradient's end points is replaced by that brush's style and colour.
    void plainBrush(qint64 at, quint32 stops, int points)
    {
        skip(quint64(m_double)); // the first stop's position
        const qint64 colorAt = m_pos;
        const int patched = m_patches.size();
        color();
        QByteArray colour(int(m_pos - colorAt), '\0');
        if (m_patches.size() > patched) {
            colour = m_patches.last().second;
        } else {
            m_pos = colorAt;
            bytes(reinterpret_cast<uchar *>(colour.data()), colour.size());
        }
        skipItems(stops - 1, quint64(m_double + colorSize()));
        doubles(points);
        if (!m_ok)
            return;
        // What the walk mended inside the replaced part is replaced with it.
        while (!m_patches.isEmpty() && m_patches.last().first >= at)
            m_patches.removeLast();
        m_replaced = {at, m_pos, QByteArray(1, char(Qt::SolidPattern)) + colour};
    }

    // A part of the record read as other bytes, of another length: from, to (the bytes
    // it replaces) and what Qt reads instead. to is 0 when nothing is replaced.
    struct Replacement
    {
        qint64 from = 0;
        qint64 to = 0;
        QByteArray bytes;
    };
    const Replacement &replaced() const { return m_replaced; }

    void pen()
    {
        const qint64 at = m_pos;
        quint16 style;
        if (m_version < QDataStream::Qt_4_3) {
            style = byte();
        } else {
            style = word16();
            skip(1); // cosmetic flag
        }
        const quint16 mended = mendedPenStyle(style);
        if (m_ok && mended != style) {
            if (m_version < QDataStream::Qt_4_3)
                patch(at, QByteArray(1, char(mended)));
            else
                patch(at, word16Bytes(mended));
        }
        if (m_version < 7) {
            skip(1);
            color();
        } else {
            doubles(1); // width: bounded once the pen is read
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
    int colorSize() const { return m_version < 7 ? 4 : 11; }
    bool bigEndian() const { return m_in.byteOrder() == QDataStream::BigEndian; }

    // Style, cap and join as Qt takes them from the style word; a value that names none
    // becomes the pen's default (solid line, square cap, bevel join).
    static quint16 mendedPenStyle(quint16 style)
    {
        quint16 line = style & Qt::MPenStyle;
        quint16 cap = style & Qt::MPenCapStyle;
        quint16 join = style & Qt::MPenJoinStyle;
        if (line > Qt::CustomDashLine)
            line = Qt::SolidLine;
        if (cap == Qt::MPenCapStyle)
            cap = Qt::SquareCap;
        if (join != Qt::MiterJoin && join != Qt::BevelJoin && join != Qt::RoundJoin
            && join != Qt::SvgMiterJoin)
            join = Qt::BevelJoin;
        return quint16((style & ~quint16(Qt::MPenStyle | Qt::MPenCapStyle | Qt::MPenJoinStyle)) | line
                       | cap | join);
    }

    void patch(qint64 at, const QByteArray &bytes) { m_patches.append({at, bytes}); }

    QByteArray intBytes(qint32 v) const
    {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        out.setByteOrder(m_in.byteOrder());
        out << v;
        return b;
    }
    QByteArray word16Bytes(quint16 v) const
    {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        out.setByteOrder(m_in.byteOrder());
        out << v;
        return b;
    }
    QByteArray doubleBytes(double v) const
    {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        out.setByteOrder(m_in.byteOrder());
        if (m_double == 4)
            out << float(v);
        else
            out << v;
        return b;
    }

    bool bytes(uchar *b, int n)
    {
        if (!m_ok || n > m_end - m_pos) {
            m_ok = false;
            return false;
        }
        const qint64 keep = m_device->pos();
        const bool read = m_device->seek(m_pos) && m_device->read(reinterpret_cast<char *>(b), n) == n;
        m_device->seek(keep);
        if (!read) {
            m_ok = false;
            return false;
        }
        m_pos += n;
        return true;
    }

    quint64 value(int n)
    {
        uchar b[8] = {};
        if (!bytes(b, n))
            return 0;
        quint64 v = 0;
        const bool big = bigEndian();
        for (int i = 0; i < n; ++i)
            v |= quint64(b[big ? i : n - 1 - i]) << (8 * (n - 1 - i));
        return v;
    }

    QDataStream &m_in;
    QIODevice *m_device;
    qint64 m_start;
    qint64 m_pos;
    qint64 m_end;
    int m_version;
    int m_double = 8;
    QColor m_missing;
    bool m_ok = true;
    bool m_corrupt = false;
    QVector<std::pair<qint64, QByteArray>> m_patches;
    Replacement m_replaced;
};

enum class Record { Pen, Brush };

// A gradient of more stops than the bound, as Qt read it from a device the walk cannot
// look ahead on, becomes a solid brush of its first colour, as the walk makes it.
QBrush fewStops(const QBrush &brush)
{
    const QGradient *gradient = brush.gradient();
    if (!gradient || gradient->stops().size() <= TbnMaxGradientStops)
        return brush;
    QBrush plain(gradient->stops().constFirst().second);
    plain.setTransform(brush.transform());
    return plain;
}
void boundStops(QBrush &brush)
{
    brush = fewStops(brush);
}
void boundStops(QPen &pen)
{
    if (pen.brush().gradient())
        pen.setBrush(fewStops(pen.brush()));
}

// Reads one pen or brush record with Qt's reader once the walk has shown that it fits,
// from a mended copy when the walk noted patches.
template <typename T>
bool readWalked(QDataStream &in, Record record, T &value, const QColor &missing)
{
    QIODevice *device = in.device();
    // Qt's readers go on reading after a failure, so a failed stream reads no further.
    if (!device || in.status() != QDataStream::Ok)
        return false;
    if (device->isSequential()) {
        in >> value; // nothing to walk ahead on
        boundStops(value);
        return in.status() == QDataStream::Ok;
    }
    RecordWalker walker(in, missing);
    if (record == Record::Pen)
        walker.pen();
    else
        walker.brush();
    if (!walker.ok()) {
        // A count that claims more than is left reads as a record cut short.
        in.setStatus(walker.corrupt() ? QDataStream::ReadCorruptData : QDataStream::ReadPastEnd);
        return false;
    }
    const auto &replaced = walker.replaced();
    if (walker.patches().isEmpty() && replaced.to == 0) {
        in >> value;
        return in.status() == QDataStream::Ok;
    }
    const qint64 length = walker.end() - walker.start();
    QByteArray copy = device->read(length);
    if (copy.size() != length) {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    for (const auto &p : walker.patches())
        copy.replace(int(p.first - walker.start()), p.second.size(), p.second);
    if (replaced.to != 0) // the patches, all outside it, are placed by the original offsets
        copy.replace(int(replaced.from - walker.start()), int(replaced.to - replaced.from), replaced.bytes);
    QDataStream mended(copy);
    mended.setVersion(in.version());
    mended.setByteOrder(in.byteOrder());
    mended.setFloatingPointPrecision(in.floatingPointPrecision());
    mended >> value;
    if (mended.status() != QDataStream::Ok) {
        in.setStatus(mended.status());
        return false;
    }
    return true;
}

// The most lengths a pattern may have: Qt's dasher draws every shape but a thin straight
// line with a longer pattern's first 32 alone, so beyond them a shape and a line would not
// draw alike, and Qt walks the whole pattern again for each line it dashes, so a stored
// pattern of millions of lengths makes every separate line take a long while. The
// program's own styles have at most six.
constexpr int kMaxDashEntries = 32;

// Draws the pen without the pattern and offset it was read with: a custom pattern as a
// solid line, a predefined style as its own pattern. The stored pattern is read whatever
// the style, and a predefined style draws with it when it is not empty. Setting a style
// drops the pattern and the offset (setting the style a pen has does nothing), and leaves
// the rest of the pen as it is.
void dropDashes(QPen &pen)
{
    const Qt::PenStyle style = pen.style() == Qt::CustomDashLine ? Qt::SolidLine : pen.style();
    pen.setStyle(style == Qt::SolidLine ? Qt::DashLine : Qt::SolidLine);
    pen.setStyle(style);
}

// Whether Qt draws with these dash lengths, in pen widths, in bounded work: no more than
// kMaxDashEntries of them, every length finite, not negative and not beyond
// kMaxDashPixels at the pen's width (at least one pixel), and the pattern at least
// kMinWidthsPerDash long for each dash. length is then the pattern's length.
bool dashesDrawable(const QVector<qreal> &pattern, double width, double &length)
{
    length = 0;
    if (pattern.size() > kMaxDashEntries)
        return false;
    const double scale = std::max(width, 1.0);
    for (qreal d : pattern) {
        if (!(d >= 0 && d * scale <= kMaxDashPixels))
            return false;
        length += d;
    }
    const int dashes = int(pattern.size() / 2);
    return dashes > 0 && length >= kMinWidthsPerDash * dashes;
}

// Keeps the pen's dashes when Qt draws them in bounded work, with the offset brought
// within one pattern length in the same phase. Otherwise the pen loses its pattern and
// offset: a custom pattern becomes a solid line, a predefined style keeps its own pattern.
// A solid line or no line keeps no offset (it draws none, and a pattern given later would
// take it).
void boundDashes(QPen &pen)
{
    const double offset = pen.dashOffset();
    const Qt::PenStyle style = pen.style();
    if (style == Qt::SolidLine || style == Qt::NoPen) {
        if (offset != 0)
            dropDashes(pen);
        return;
    }
    // The pattern drawn: that of the style unless one was stored. Qt's reader keeps an odd
    // number of lengths, which its dasher draws without the last one for every shape but a
    // thin straight line, while counting it into the pattern's length: two tiny lengths
    // before a long one make a line that does not end. A custom pattern is completed as
    // QPen's setter and the settings file complete one, with a gap of one width; the
    // predefined styles' patterns are even, so an odd one was stored by hand and gives way
    // to the style's own.
    QVector<qreal> pattern = pen.dashPattern();
    if (pattern.size() % 2 == 1) {
        if (style != Qt::CustomDashLine) {
            dropDashes(pen);
            return;
        }
        pattern << 1;
        pen.setDashPattern(pattern);
    }
    double length = 0;
    const bool drawable = std::isfinite(offset) && dashesDrawable(pattern, pen.widthF(), length);
    // Qt's dasher may walk a longer offset down one dash at a time (a line with an offset
    // of some 2^31 patterns does not end). fmod is exact and leaves an offset within the
    // pattern as it is. QPen's setter would make a predefined style a custom one, and the
    // program writes no offset with those: such a pen draws its style plainly.
    if (drawable && std::fabs(offset) < length)
        return;
    if (drawable && style == Qt::CustomDashLine) {
        pen.setDashOffset(std::fmod(offset, length));
        return;
    }
    dropDashes(pen);
}

} // namespace

double boundPenPoints(double points)
{
    if (!std::isfinite(points))
        return 0.25;
    return std::max(0.0, std::min(points, TbnMaxPenPoints));
}

void boundPen(QPen &pen, double points, double resolution)
{
    pen.setWidthF(boundPenPoints(points) / 72.0 * resolution);
    if (!(pen.miterLimit() >= 0 && pen.miterLimit() <= kMaxMiterLimit))
        pen.setMiterLimit(2);
    boundDashes(pen);
}

bool readPenChecked(QDataStream &in, QPen &pen, const QColor &missingColor)
{
    QPen read;
    if (!readWalked(in, Record::Pen, read, missingColor))
        return false;
    boundPen(read, read.widthF() * 72.0 / 96.0);
    pen = read;
    return true;
}

bool readBrushChecked(QDataStream &in, QBrush &brush, const QColor &missingColor)
{
    QBrush read;
    if (!readWalked(in, Record::Brush, read, missingColor))
        return false;
    brush = read;
    return true;
}

bool readColorChecked(QDataStream &in, QColor &color, const QColor &missing)
{
    if (in.status() != QDataStream::Ok)
        return false;
    if (in.version() < 7) {
        QColor read;
        in >> read; // an RGB word: every value is a colour
        if (in.status() != QDataStream::Ok)
            return false;
        color = read.isValid() ? read : missing;
        return true;
    }
    qint8 spec = 0;
    quint16 w[5] = {};
    in >> spec;
    for (quint16 &v : w)
        in >> v;
    if (in.status() != QDataStream::Ok)
        return false;
    if (!colorRecordValid(spec, w) || spec == QColor::Invalid) {
        color = missing;
        return true;
    }
    // Qt's own reader takes the checked record, so the colour is exactly the stored one.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(in.version());
        out << spec;
        for (quint16 v : w)
            out << v;
    }
    QDataStream back(bytes);
    back.setVersion(in.version());
    back >> color;
    return true;
}

namespace {

// Whether the record that comes next (a 32-bit byte count, then that many bytes) claims
// more bytes than are left on the device; if so, the device is read to its end and the
// stream reports ReadPastEnd, as Qt's readers leave them. A null record and an empty one
// take no room; neither does an odd count where the bytes are UTF-16 (Qt's string reader
// refuses it as corrupt before reading on).
bool skipRecordCutShort(QDataStream &in, bool utf16)
{
    QIODevice *device = in.device();
    if (!device || device->isSequential() || device->isTransactionStarted() || in.version() == 1)
        return false;
    char head[4];
    if (device->peek(head, 4) < 4)
        return false;
    const quint32 bytes = in.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(head)
                                                                   : qFromLittleEndian<quint32>(head);
    if (bytes == 0xffffffffu || bytes == 0 || (utf16 && (bytes & 1)))
        return false;
    const qint64 left = device->bytesAvailable() - 4;
    if (qint64(bytes) <= left)
        return false;
    device->seek(device->size());
    in.setStatus(QDataStream::ReadPastEnd);
    return true;
}

} // namespace

bool skipStringCutShort(QDataStream &in)
{
    return skipRecordCutShort(in, true);
}

void readBytesChecked(QDataStream &in, QByteArray &bytes)
{
    if (skipRecordCutShort(in, false))
        bytes.clear();
    else
        in >> bytes;
}

void readStringChecked(QDataStream &in, QString &text)
{
    if (skipStringCutShort(in)) {
        text.clear();
        return;
    }
    in >> text;
    boundStoredText(text);
}

bool readFontChecked(QDataStream &in, QFont &font)
{
    if (in.status() != QDataStream::Ok)
        return false;
    // The family comes first: one cut short fails the whole record.
    if (skipStringCutShort(in))
        return false;
    QFont read;
    in >> read;
    if (in.status() != QDataStream::Ok)
        return false;
    font = boundFont(read, font);
    return true;
}

QFont boundFont(const QFont &read, const QFont &previous)
{
    QFont f = read;
    if (f.family().size() > TbnMaxFontFamily)
        f.setFamily(previous.family());
    const bool usable = f.pixelSize() > 0 || (f.pixelSize() == -1 && f.pointSizeF() > 0);
    if (usable)
        return f;
    // A pixel size clears the points and points clear the pixel size (QFont ignores
    // points equal to those it has, so the pixel size goes first).
    const double points = f.pointSizeF();
    if (points > 0) {
        f.setPixelSize(1);
        f.setPointSizeF(points);
    } else if (previous.pixelSize() > 0) {
        f.setPixelSize(previous.pixelSize());
    } else {
        const double before = previous.pointSizeF();
        f.setPixelSize(1);
        f.setPointSizeF(before > 0 ? before : 12.0);
    }
    return f;
}

bool nextCountWithin(QDataStream &in, qint64 maxBytes)
{
    const QByteArray head = in.device() ? in.device()->peek(4) : QByteArray();
    if (head.size() < 4)
        return false;
    const quint32 bytes = in.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(head.constData())
                                                                   : qFromLittleEndian<quint32>(head.constData());
    return bytes != 0xFFFFFFFFu && qint64(bytes) <= maxBytes;
}

bool readStringWithin(QDataStream &in, QString &text, int maxChars)
{
    if (!nextCountWithin(in, qint64(maxChars) * 2))
        return false;
    in >> text;
    return in.status() == QDataStream::Ok;
}
