// Readers of the raw little-endian records of old documents, on byte fixtures.
#include <QtTest>
#include <QBuffer>

#include "kvlegacystream.h"
#include "kvpen.h"
#include "kvsettings.h"
#include "tbntestsupport.h"

using TbnTest::hexBytes;

// A stream over fixed bytes; the buffer lives as long as the fixture.
struct Fixture
{
    // The bytes are copied into the fixture first, and the buffer then points at that copy, so a
    // temporary array can be passed in. The stream keeps its default big-endian order, so getting
    // little-endian values is left to the readers.
    explicit Fixture(const QByteArray &bytes) : data(bytes), buffer(&data)
    {
        // The device has to be open before the first read, or nothing could be read from it.
        buffer.open(QIODevice::ReadOnly);
        stream.setDevice(&buffer);
        stream.setVersion(QDataStream::Qt_4_6);
    }
    // Members are built in this order and destroyed in reverse, so the stream goes before its
    // buffer and the buffer before its bytes. Keep the order when adding fields.
    QByteArray data;
    QBuffer buffer;
    QDataStream stream;
};

// Gives the eight bytes of a double with the lowest byte first. The conversion swaps only on a
// big-endian host, so the fixture bytes are the same everywhere.
static QByteArray littleDouble(double v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

class TestLegacyStream : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. It keeps a text factor
    // stored by one row of fonts() from scaling the sizes of later rows and of
    // fontFaceWithoutNul().
    void init() { TbnTest::clearSettings(); }

    void integers()
    {
        // The groups are 2, 4, 8, 1 and 4 bytes long, 19 in all, and are read in that order. A
        // reader that takes too few or too many bytes spoils every value after it.
        Fixture f(hexBytes("34 12  FE FF FF FF  01 00 00 00 00 00 00 80  00 02 00 00 00"));
        quint16 a = 0;
        qint32 b = 0;
        qint64 c = 0;
        // Both flags start as the opposite of what is expected, so a reader that leaves its
        // argument alone fails.
        bool d = true, e = false;
        readLegacyInt16(f.stream, a);
        readLegacyInt32(f.stream, b);
        readLegacyInt64(f.stream, c);
        readLegacyBool8(f.stream, d);
        readLegacyBool32(f.stream, e);
        QCOMPARE(a, quint16(0x1234));
        QCOMPARE(b, qint32(-2));
        QCOMPARE(c, qint64(0x8000000000000001ULL));
        QVERIFY(!d);
        QVERIFY(e); // only the first of the four bytes counts
        // The status has to be checked before the extra read below, because a stream keeps its
        // first error until it is reset.
        QCOMPARE(f.stream.status(), QDataStream::Ok);
        QVERIFY(f.stream.atEnd());
        readLegacyInt32(f.stream, b);
        QCOMPARE(f.stream.status(), QDataStream::ReadPastEnd);
    }

    void doubles()
    {
        // Eleven bytes hold one full double and three bytes of a second. The short read must
        // overwrite v, which still holds -12.75, with zero.
        Fixture f(littleDouble(-12.75) + hexBytes("00 00 00"));
        double v = 0;
        readLegacyDouble(f.stream, v);
        QCOMPARE(v, -12.75);
        readLegacyDouble(f.stream, v); // three bytes left
        QCOMPARE(v, 0.0);
    }

    void colours()
    {
        // The same four bytes are read in two layouts. The first takes red, green and blue in that
        // order and ignores the 40, giving an opaque colour; the second takes blue, green, red and
        // then alpha, so 40 becomes the alpha.
        Fixture f(hexBytes("10 20 30 40  10 20 30 40"));
        QColor ref, argb;
        readLegacyColorRef(f.stream, ref);
        readLegacyArgb(f.stream, argb);
        QCOMPARE(ref, QColor(0x10, 0x20, 0x30, 0xFF));
        QCOMPARE(argb, QColor(0x30, 0x20, 0x10, 0x40));
    }

    void brushes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("style");
        // A record is a four-byte code and a four-byte colour, with blue first: 0x36 is 54. The
        // colour must be consumed even when there is no brush, or the next record would start four
        // bytes early.
        QTest::newRow("code 54 no brush") << hexBytes("36 00 00 00  10 20 30 FF") << int(Qt::NoBrush);
        QTest::newRow("code 53 solid") << hexBytes("35 00 00 00  10 20 30 FF") << int(Qt::SolidPattern);
        QTest::newRow("code 0 solid") << hexBytes("00 00 00 00  10 20 30 FF") << int(Qt::SolidPattern);
    }
    void brushes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, style);
        Fixture f(bytes);
        QBrush brush;
        readLegacyBrush(f.stream, brush);
        QCOMPARE(int(brush.style()), style);
        // The colour is compared only for solid rows; a row without a brush fixes just the style
        // and the bytes consumed.
        if (style == Qt::SolidPattern)
            QCOMPARE(brush.color(), QColor(0x30, 0x20, 0x10));
        QVERIFY(f.stream.atEnd());
    }

    void solidBrush()
    {
        // Only the third group shows in the result: 00 00 FF 80 is blue 0, green 0, red 255, alpha
        // 0x80. The leading 0x36 does not mean "no brush" here, as it does for readLegacyBrush,
        // yet all sixteen bytes must be consumed.
        Fixture f(hexBytes("36 00 00 00  01 00 00 00  00 00 FF 80  07 00 00 00"));
        QBrush brush;
        readLegacySolidBrush(f.stream, brush);
        QCOMPARE(brush.style(), Qt::SolidPattern);
        QCOMPARE(brush.color(), QColor(255, 0, 0, 0x80));
        QVERIFY(f.stream.atEnd());
    }

    void gdiPens_data()
    {
        QTest::addColumn<quint32>("style");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("penStyle");
        QTest::addColumn<double>("pixels");
        // Widths are divided by 47 to get pixels, so 94 gives 2 and 47 gives 1.
        QTest::newRow("dash-dot 94") << quint32(0x10003) << 94.0 << int(Qt::DashDotLine) << 2.0;
        QTest::newRow("dash") << quint32(0x10001) << 47.0 << int(Qt::DashLine) << 1.0;
        QTest::newRow("dot") << quint32(0x10002) << 47.0 << int(Qt::DotLine) << 1.0;
        QTest::newRow("dash-dot-dot") << quint32(0x10004) << 47.0 << int(Qt::DashDotDotLine) << 1.0;
        // A bare 3 is dash-dot for readLegacyGdiPlusPen, but this reader knows dash-dot as 0x10003
        // and must fall back to a solid line.
        QTest::newRow("GDI+ numbering is solid here") << quint32(3) << 94.0 << int(Qt::SolidLine) << 2.0;
    }
    void gdiPens()
    {
        QFETCH(quint32, style);
        QFETCH(double, width);
        QFETCH(int, penStyle);
        QFETCH(double, pixels);
        // The record opens with four bytes that must not affect the pen; a nonzero filler would
        // show up if they were taken for the style.
        QByteArray bytes = hexBytes("AA AA AA AA");
        QByteArray s(4, '\0');
        qToLittleEndian(style, s.data());
        // After the style come the colour, red first with its fourth byte ignored, and the width
        // as a double. The record is 20 bytes long.
        bytes += s + hexBytes("FF 80 00 00") + littleDouble(width);
        Fixture f(bytes);
        QPen pen;
        readLegacyGdiPen(f.stream, pen);
        QCOMPARE(int(pen.style()), penStyle);
        QCOMPARE(pen.widthF(), pixels);
        QCOMPARE(pen.color(), QColor(0xFF, 0x80, 0x00));
        QVERIFY(f.stream.atEnd());
    }

    void gdiPlusPens()
    {
        // Two records of 16 bytes each: style, colour with blue first, and width. A width of
        // 35.27777777777777 is one pixel, so the second record is 1.1 pixels wide.
        QByteArray bytes = hexBytes("03 00 00 00  00 00 FF FF") + littleDouble(35.27777777777777)
                + hexBytes("01 00 00 00  00 FF 00 FF") + littleDouble(35.27777777777777 * 1.1);
        Fixture f(bytes);
        QPen pen;
        readLegacyGdiPlusPen(f.stream, pen);
        QCOMPARE(pen.style(), Qt::DashDotLine);
        QCOMPARE(pen.widthF(), 1.0);
        QCOMPARE(pen.color(), QColor(255, 0, 0));
        // The pen-value twin takes its points from the pixels, in quarter points.
        KvPen kv;
        // The type of the second argument picks the overload, and reading goes on at the second
        // record.
        readLegacyGdiPlusPen(f.stream, kv);
        QCOMPARE(kv.style(), Qt::DashLine);
        QCOMPARE(kv.widthF(), 1.1);
        // At the 0.75 points per pixel seen in gdiPenTwin(), where 2 pixels are 1.5 points, 1.1
        // pixels would be 0.825 points; the quarter step makes it 0.75, while widthF() keeps 1.1.
        QCOMPARE(kv.widthPoints(), 0.75);
        QCOMPARE(kv.widthText(), QStringLiteral("0.75pt"));
        QVERIFY(f.stream.atEnd());
    }

    void gdiPenTwin()
    {
        // The twelve zero bytes cover the ignored prefix, the style and the colour, leaving only
        // the width to matter.
        QByteArray bytes = hexBytes("00 00 00 00  00 00 00 00  00 00 00 00") + littleDouble(94.0);
        Fixture f(bytes);
        KvPen pen;
        readLegacyGdiPen(f.stream, pen);
        QCOMPARE(pen.widthF(), 2.0);
        QCOMPARE(pen.widthPoints(), 1.5);
        QCOMPARE(pen.widthText(), QStringLiteral("1.5pt"));
    }

    void fonts_data()
    {
        QTest::addColumn<qint32>("weight");
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<qint32>("size");
        QTest::addColumn<double>("k"); // 0: key not set
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<double>("points");
        // The flag bytes are italic, underline and strike-out, followed by one that is not
        // checked. Weight 400 is the last that is not bold. Size 470 divided by 47 gives 10
        // points.
        QTest::newRow("400 not bold") << 400 << hexBytes("01 00 00 00") << 470 << 0.0 << false << true << 10.0;
        QTest::newRow("401 bold") << 401 << hexBytes("00 01 01 00") << 470 << 1.0 << true << false << 10.0;
        // 0x80 is negative as a signed byte and must not count as italic, although it is nonzero.
        QTest::newRow("negative italic byte") << 700 << hexBytes("80 00 00 00") << 470 << 0.0 << true << false << 10.0;
        QTest::newRow("convert factor 2") << 400 << hexBytes("00 00 00 00") << 470 << 2.0 << false << false << 20.0;
    }
    void fonts()
    {
        QFETCH(qint32, weight);
        QFETCH(QByteArray, flags);
        QFETCH(qint32, size);
        QFETCH(double, k);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(double, points);
        // The stored factor multiplies the size, so 470 with a factor of 2 gives 20 points. Rows
        // without the key get the same 10 points as the row with factor 1.
        if (k != 0) {
            KvSettings settings;
            settings.setValue(QStringLiteral("Lnm4TextConvert"), k);
        }
        // The record is 52 bytes: four ignored, weight, flags, a 32-byte face name, colour and
        // size.
        QByteArray bytes(4, '\0');
        QByteArray w(4, '\0');
        qToLittleEndian(weight, w.data());
        QByteArray face("Arial");
        face.append(QByteArray(32 - face.size(), '\0'));
        face[10] = 'X'; // after the NUL: ignored
        QByteArray sz(4, '\0');
        qToLittleEndian(size, sz.data());
        bytes += w + flags + face + hexBytes("01 02 03 00") + sz;
        Fixture f(bytes);
        QFont font;
        QColor color;
        readLegacyFont(f.stream, font, color);
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
        QCOMPARE(font.underline(), flags.at(1) == 1);
        QCOMPARE(font.strikeOut(), flags.at(2) == 1);
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(color, QColor(1, 2, 3));
        QVERIFY(f.stream.atEnd());
    }

    void fontFaceWithoutNul()
    {
        // The name fills all 32 bytes, so the reader has to stop at the field's end and not run on
        // into the colour. The size 0x2F is 47, which is 1 point with no factor stored.
        QByteArray bytes(12, '\0');
        bytes += QByteArray(32, 'A') + hexBytes("00 00 00 00  2F 00 00 00");
        Fixture f(bytes);
        QFont font;
        QColor color;
        readLegacyFont(f.stream, font, color);
        QCOMPARE(font.family(), QString(32, QLatin1Char('A')));
        QCOMPARE(font.pointSizeF(), 1.0);
    }

    void stringLengths_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint64>("length");
        // A length takes one byte; FF moves on to two bytes, FF FF there to four, and four more FF
        // to eight. The marker FF FE FF is skipped and the length starts afresh after it.
        QTest::newRow("byte") << hexBytes("03") << quint64(3);
        QTest::newRow("word") << hexBytes("FF 10 00") << quint64(16);
        QTest::newRow("wide marker, byte") << hexBytes("FF FE FF 05") << quint64(5);
        QTest::newRow("wide marker, word") << hexBytes("FF FE FF FF 20 01") << quint64(0x120);
        QTest::newRow("dword") << hexBytes("FF FF FF 10 00 00 00") << quint64(16);
        // Seven FF bytes lead to the eight-byte length. Its top bit is set, so a signed type would
        // make it negative.
        QTest::newRow("qword, unsigned")
                << hexBytes("FF FF FF FF FF FF FF 00 00 00 00 00 00 00 80") << quint64(0x8000000000000000ULL);
    }
    void stringLengths()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint64, length);
        Fixture f(bytes);
        QCOMPARE(readLegacyStringLength(f.stream), length);
        QVERIFY(f.stream.atEnd());
        QCOMPARE(f.stream.status(), QDataStream::Ok);
    }

    void strings()
    {
        // The size 6 is passed because a plain C string would end at the inner NUL. The third text
        // ends in C3, the first half of a two-byte UTF-8 character, so only its start is compared
        // below.
        QByteArray bytes = hexBytes("05") + QByteArray("Tbn2a") + hexBytes("06") + QByteArray("ab\0cd!", 6)
                + hexBytes("04") + QByteArray("\xc3\xa9t\xc3", 4);
        Fixture f(bytes);
        QString s;
        readLegacyString(f.stream, s);
        QCOMPARE(s, QStringLiteral("Tbn2a"));
        readLegacyString(f.stream, s);
        QCOMPARE(s, QStringLiteral("ab")); // up to the NUL, all six bytes consumed
        readLegacyString(f.stream, s);
        QVERIFY(s.startsWith(QStringLiteral("\u00e9t")));
        QVERIFY(f.stream.atEnd());
    }

    void longStringIsSkipped()
    {
        // 12000 = 0x2EE0
        QByteArray bytes = hexBytes("FF E0 2E") + QByteArray(12000, 'x') + hexBytes("02") + QByteArray("ok");
        Fixture f(bytes);
        // Starts non-empty, so the empty result must come from the reader. The second read shows
        // that all 12000 bytes were passed over.
        QString s = QStringLiteral("old");
        readLegacyString(f.stream, s);
        QCOMPARE(s, QString());
        QCOMPARE(f.stream.status(), QDataStream::Ok);
        readLegacyString(f.stream, s);
        QCOMPARE(s, QStringLiteral("ok"));
    }

    void hugeLengthsStopAtTheEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("short string") << hexBytes("10 41 42");
        // The four-byte length is 65536, but two bytes follow. In the next row the length is 2^64
        // - 1, which would be -1 in a signed type.
        QTest::newRow("long skip") << hexBytes("FF FF FF 00 00 01 00 41 42");
        QTest::newRow("64-bit length")
                << hexBytes("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 41");
        QTest::newRow("truncated prefix") << hexBytes("FF FF");
    }
    void hugeLengthsStopAtTheEnd()
    {
        QFETCH(QByteArray, bytes);
        Fixture f(bytes);
        QString s;
        readLegacyString(f.stream, s);
        QCOMPARE(f.stream.status(), QDataStream::ReadPastEnd);
        QVERIFY(f.buffer.pos() <= bytes.size());
    }

    void seekTag()
    {
        // The tag text at 100, 200 and 300; the one at 300 sits inside the closing
        // form "/Tbn2/" that starts at 299.
        QByteArray bytes(400, '.');
        bytes.replace(99, 5, QByteArray("\x04Tbn2", 5));
        bytes.replace(199, 5, QByteArray("\x04Tbn2", 5));
        bytes.replace(299, 6, QByteArray("/Tbn2/"));
        Fixture f(bytes);
        QVERIFY(seekToTag(f.stream, QStringLiteral("Tbn2"), false));
        // The position is that of the length byte, one before the tag text, so readLegacyString()
        // can read the whole tag next. With false the last tag before the closing form is found,
        // with true the first.
        QCOMPARE(f.buffer.pos(), qint64(199));
        QString tag;
        readLegacyString(f.stream, tag);
        QCOMPARE(tag, QStringLiteral("Tbn2"));

        f.buffer.seek(0);
        QVERIFY(seekToTag(f.stream, QStringLiteral("Tbn2"), true));
        QCOMPARE(f.buffer.pos(), qint64(99));

        // Rewinds so that the failed search can be seen to leave the position where it began.
        f.buffer.seek(0);
        QVERIFY(!seekToTag(f.stream, QStringLiteral("Tbn3"), false));
        QCOMPARE(f.buffer.pos(), qint64(0));
    }

    void seekTagWithoutClosingTakesTheLast()
    {
        QByteArray bytes(50, '.');
        bytes.replace(10, 3, "Tbn");
        bytes.replace(30, 3, "Tbn");
        Fixture f(bytes);
        QVERIFY(seekToTag(f.stream, QStringLiteral("Tbn"), false));
        // The text is at 30 and the result is 29, though the byte there is a dot: the byte in
        // front is not checked to be a length.
        QCOMPARE(f.buffer.pos(), qint64(29));
    }

    void seekTagAtOffsetZeroIsNotFound()
    {
        // A match at 0 has no byte in front of it to stand on, so it does not count.
        Fixture f(QByteArray("Tbn2 and nothing else"));
        QVERIFY(!seekToTag(f.stream, QStringLiteral("Tbn2"), true));
        QCOMPARE(f.buffer.pos(), qint64(0));
        // The match at 0 must not end the search: the next text is at 9, after its length byte at
        // 8.
        Fixture g(QByteArray("Tbn2 .. \x04Tbn2"));
        QVERIFY(seekToTag(g.stream, QStringLiteral("Tbn2"), true));
        QCOMPARE(g.buffer.pos(), qint64(8));
    }

    void seekTagOnlyLooksAtFiveHundredThousandBytes()
    {
        // The tag lies inside the data at 550000 but beyond the range searched, so it must be
        // missed.
        QByteArray bytes(600000, '.');
        bytes.replace(550000, 4, "Tbn2");
        Fixture f(bytes);
        QVERIFY(!seekToTag(f.stream, QStringLiteral("Tbn2"), true));
    }
};

// QFont needs a GUI application object, which this macro sets up.
QTEST_MAIN(TestLegacyStream)
#include "tst_legacystream.moc"
