// Pens, brushes, fonts and strings read from documents: ordinary records read as Qt
// reads them, and records that claim more dashes, gradient stops or characters than the
// bytes hold are refused without asking for the memory.
#include <QtTest>
#include <QBuffer>
#include <QLinearGradient>
#include <QRadialGradient>

#include "kvpen.h"
#include "kvstreamcheck.h"

static QByteArray written(const std::function<void(QDataStream &)> &write, int version = QDataStream::Qt_4_6)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(version);
    write(out);
    return bytes;
}

static QPen dashedPen()
{
    QPen pen(QBrush(Qt::red), 2.5, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setDashPattern({1, 2, 3, 4, 5, 6});
    pen.setDashOffset(1.5);
    return pen;
}

static QBrush gradientBrush(bool radial)
{
    if (radial) {
        QRadialGradient g(QPointF(1, 2), 30, QPointF(3, 4));
        g.setColorAt(0, Qt::white);
        g.setColorAt(0.5, Qt::yellow);
        g.setColorAt(1, Qt::black);
        return QBrush(g);
    }
    QLinearGradient g(0, 0, 100, 50);
    g.setColorAt(0, Qt::blue);
    g.setColorAt(1, Qt::green);
    return QBrush(g);
}

// Offset of the dash count in a Qt_4_6 pen with a solid brush: style word 2, cosmetic 1,
// width 8, brush (style 1, colour 11, transform 72), miter limit 8.
static const int DashCountOffset = 2 + 1 + 8 + 1 + 11 + 72 + 8;

// Reads a record of bytes with Qt's own reader and with the checked one, starting from
// the same stream and the same value, and compares what each left: the value, whether it
// is null, the stream's status and the device's position.
template<typename T, typename Checked>
void compareWithQtReader(QByteArray bytes, int order, const T &before, Checked checked)
{
    const auto read = [&](bool useChecked, T &value, qint64 &pos) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        in.setVersion(QDataStream::Qt_4_6);
        in.setByteOrder(QDataStream::ByteOrder(order));
        value = before;
        if (useChecked)
            checked(in, value);
        else
            in >> value;
        pos = buffer.pos();
        return in.status();
    };
    T qt, ours;
    qint64 qtPos = 0, ourPos = 0;
    const QDataStream::Status qtStatus = read(false, qt, qtPos);
    QCOMPARE(read(true, ours, ourPos), qtStatus);
    QCOMPARE(ours, qt);
    QCOMPARE(ours.isNull(), qt.isNull());
    QCOMPARE(ourPos, qtPos);
}

class TestStreamCheck : public QObject
{
    Q_OBJECT
private slots:
    void ordinaryPens_data()
    {
        QTest::addColumn<QPen>("pen");
        QTest::addColumn<int>("version");
        QTest::newRow("default") << QPen() << int(QDataStream::Qt_4_6);
        QTest::newRow("dashed") << dashedPen() << int(QDataStream::Qt_4_6);
        QTest::newRow("gradient brush") << QPen(gradientBrush(false), 3) << int(QDataStream::Qt_4_6);
        QTest::newRow("radial brush") << QPen(gradientBrush(true), 3) << int(QDataStream::Qt_4_6);
        QTest::newRow("Qt 5.15 stream") << dashedPen() << int(QDataStream::Qt_5_15);
        QTest::newRow("Qt 4.0 stream") << dashedPen() << int(QDataStream::Qt_4_0);
        QTest::newRow("Qt 3.3 stream") << QPen(Qt::blue) << int(QDataStream::Qt_3_3);
    }
    void ordinaryPens()
    {
        QFETCH(QPen, pen);
        QFETCH(int, version);
        // The pen as the very last record: a walk that overshoots would refuse it.
        const QByteArray bytes = written([&](QDataStream &o) { o << pen; }, version);
        QDataStream in(bytes);
        in.setVersion(version);
        QPen read;
        QVERIFY(readPenChecked(in, read));
        QVERIFY(in.atEnd());
        QDataStream plain(bytes);
        plain.setVersion(version);
        QPen expected;
        plain >> expected;
        QCOMPARE(read, expected);
    }

    void ordinaryBrushes()
    {
        for (const QBrush &brush : {QBrush(), QBrush(Qt::red), QBrush(Qt::blue, Qt::Dense3Pattern),
                                    gradientBrush(false), gradientBrush(true)}) {
            const QByteArray bytes = written([&](QDataStream &o) { o << brush; });
            QDataStream in(bytes);
            in.setVersion(QDataStream::Qt_4_6);
            QBrush read;
            QVERIFY(readBrushChecked(in, read));
            QVERIFY(in.atEnd());
            QCOMPARE(read, brush);
        }
    }

    void hostileDashCount()
    {
        QByteArray bytes = written([](QDataStream &o) { o << QPen(Qt::red) << 1.0 << QStringLiteral("1pt"); });
        QCOMPARE(bytes.mid(DashCountOffset, 4), QByteArray(4, '\0'));
        bytes.replace(DashCountOffset, 4, QByteArray(4, '\xff'));
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        QPen pen(Qt::green);
        QVERIFY(!readPenChecked(in, pen));
        QCOMPARE(in.status(), QDataStream::ReadPastEnd);
        QCOMPARE(pen.color(), QColor(Qt::green));

        // The pen value's own reader goes through the same check.
        QDataStream again(bytes);
        again.setVersion(QDataStream::Qt_4_6);
        KvPen kv;
        kv.setWidthText(QStringLiteral("3pt"));
        again >> kv;
        QVERIFY(again.status() != QDataStream::Ok);
        QCOMPARE(kv.widthText(), QStringLiteral("3pt"));
    }

    void failedStreamReadsNothing()
    {
        // Qt's readers would go on reading after a failure; these stop.
        const QByteArray bytes = written([](QDataStream &o) { o << dashedPen() << gradientBrush(true); });
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        in.setStatus(QDataStream::ReadPastEnd);
        QPen pen(Qt::green);
        QBrush brush(Qt::green);
        QVERIFY(!readPenChecked(in, pen));
        QVERIFY(!readBrushChecked(in, brush));
        QCOMPARE(in.device()->pos(), qint64(0));
        QCOMPARE(pen.color(), QColor(Qt::green));
    }

    void hostileGradientStops()
    {
        QByteArray bytes = written([](QDataStream &o) { o << gradientBrush(false); });
        // style 1, colour 11, type 4, spread 4, mode 4, interpolation 4, then the count.
        const int countAt = 1 + 11 + 16;
        QCOMPARE(bytes.mid(countAt, 4), QByteArray::fromHex("00000002"));
        bytes.replace(countAt, 4, QByteArray::fromHex("7fffffff"));
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        QBrush brush(Qt::red);
        QVERIFY(!readBrushChecked(in, brush));
        QCOMPARE(brush.color(), QColor(Qt::red));
    }

    void truncatedAndTexture()
    {
        const QByteArray bytes = written([](QDataStream &o) { o << dashedPen(); });
        for (int n = 0; n < bytes.size(); ++n) {
            QDataStream in(bytes.left(n));
            in.setVersion(QDataStream::Qt_4_6);
            QPen pen;
            QVERIFY(!readPenChecked(in, pen));
        }
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QByteArray textured = written([&](QDataStream &o) { o << QBrush(image); });
        QDataStream in(textured);
        in.setVersion(QDataStream::Qt_4_6);
        QBrush brush;
        QVERIFY(!readBrushChecked(in, brush));
        QCOMPARE(in.status(), QDataStream::ReadCorruptData);
    }

    // A string read as Qt's reader reads it, the same bytes taken and the same status
    // left, whatever length it claims; a claim longer than the bytes left is refused
    // before room is made for it. Each case is a stored length word and what follows.
    void stringsAsQtReadsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("order");
        const QByteArray ab("\0a\0b", 4);
        QTest::newRow("whole") << QByteArray("\0\0\0\4", 4) + ab + "tail" << int(QDataStream::BigEndian);
        QTest::newRow("little-endian") << QByteArray("\4\0\0\0", 4) + QByteArray("a\0b\0", 4)
                                       << int(QDataStream::LittleEndian);
        QTest::newRow("empty") << QByteArray("\0\0\0\0xy", 6) << int(QDataStream::BigEndian);
        QTest::newRow("null") << QByteArray("\xff\xff\xff\xffxy", 6) << int(QDataStream::BigEndian);
        QTest::newRow("odd count") << QByteArray("\0\0\0\3", 4) + ab << int(QDataStream::BigEndian);
        QTest::newRow("one byte short") << QByteArray("\0\0\0\6", 4) + ab + "c" << int(QDataStream::BigEndian);
        QTest::newRow("claims 4 GB") << QByteArray("\xff\xff\xff\xfe", 4) + ab << int(QDataStream::BigEndian);
        QTest::newRow("claims 2 MB") << QByteArray("\0\x20\0\0", 4) + ab << int(QDataStream::BigEndian);
        QTest::newRow("length cut short") << QByteArray("\0\0", 2) << int(QDataStream::BigEndian);
    }
    void stringsAsQtReadsThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, order);
        compareWithQtReader<QString>(bytes, order, QStringLiteral("before"), readStringChecked);
    }

    // A byte array read as Qt's reader reads it, the same bytes taken and the same status
    // left; a claim longer than the bytes left is refused before room is made for it.
    // Each case is a stored length word and what follows.
    void byteArraysAsQtReadsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("order");
        QTest::newRow("whole") << QByteArray("\0\0\0\3abc-tail", 11) << int(QDataStream::BigEndian);
        QTest::newRow("little-endian") << QByteArray("\3\0\0\0abc", 7) << int(QDataStream::LittleEndian);
        QTest::newRow("exactly the rest") << QByteArray("\0\0\0\2ab", 6) << int(QDataStream::BigEndian);
        QTest::newRow("empty") << QByteArray("\0\0\0\0xy", 6) << int(QDataStream::BigEndian);
        QTest::newRow("null") << QByteArray("\xff\xff\xff\xffxy", 6) << int(QDataStream::BigEndian);
        QTest::newRow("one byte short") << QByteArray("\0\0\0\4abc", 7) << int(QDataStream::BigEndian);
        QTest::newRow("claims 4 GB") << QByteArray("\xff\xff\xff\xfe", 4) + "ab" << int(QDataStream::BigEndian);
        QTest::newRow("claims 3 MB") << QByteArray("\0\x30\0\0", 4) + "ab" << int(QDataStream::BigEndian);
        QTest::newRow("length cut short") << QByteArray("\0\0", 2) << int(QDataStream::BigEndian);
        QTest::newRow("nothing") << QByteArray() << int(QDataStream::BigEndian);
    }
    void byteArraysAsQtReadsThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, order);
        compareWithQtReader<QByteArray>(bytes, order, QByteArrayLiteral("before"), readBytesChecked);
    }

    // A font whose family claims more than the bytes hold fails as a record cut short
    // does, leaving the font as it was.
    void fontWithHugeFamily()
    {
        QByteArray bytes = written([](QDataStream &o) { o << QFont(QStringLiteral("Liberation Serif"), 11); });
        bytes[0] = char(0x7f);
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        QFont font(QStringLiteral("Liberation Sans"), 9);
        QVERIFY(!readFontChecked(in, font));
        QCOMPARE(font, QFont(QStringLiteral("Liberation Sans"), 9));
        QCOMPARE(in.status(), QDataStream::ReadPastEnd);
        QVERIFY(in.atEnd());
    }
};

QTEST_MAIN(TestStreamCheck)
#include "tst_streamcheck.moc"
