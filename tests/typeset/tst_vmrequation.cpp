/*
 * Drives an equation through setText, size and draw and compares the results with relations
 * between metrics or with the items that a recording paint device captured. setText tells by its
 * return value whether it parsed, size measures when its painter is active and otherwise returns
 * the last result, and draw paints from a baseline point moved by the alignment. One option set
 * goes through all three calls, and drawing can change it, so a test that measures and draws
 * passes the same object to both.
 */
#include <QtTest>
#include <QImage>
#include <QPainter>

#include "tbnrecordingpainter.h"
#include "vmrequation.h"

// The equation object: when it parses again, its cached size, and where it draws for
// each alignment; the plain profile that the axes use for their scale numbers.
class TestVmrEquation : public QObject
{
    Q_OBJECT

    static QVector<TbnRecordedItem> texts(const TbnRecordingDevice &d)
    {
        return d.items(TbnRecordedItem::Text);
    }

private slots:
    void parsesOnlyWhenSomethingChanged()
    {
        VmrOptions o(VmrProfilePlain);
        VmrEquation e;
        QVERIFY(e.setText(QStringLiteral("pi/3"), o));
        QVERIFY(!e.setText(QStringLiteral("pi/3"), o));

        // Text colour and quotes differ here, yet no new parse follows: a change in these two
        // options alone leaves the parsed tree in use.
        VmrOptions coloured = o;
        coloured.textColor = Qt::red;
        coloured.quotes = true;
        QVERIFY(!e.setText(QStringLiteral("pi/3"), coloured));

        // The font size does count as a change, and so does the text alone in the line after.
        VmrOptions bigger = o;
        bigger.font.setPointSize(20);
        QVERIFY(e.setText(QStringLiteral("pi/3"), bigger));
        QVERIFY(e.setText(QStringLiteral("pi/4"), bigger));

        VmrOptions scaled = bigger;
        scaled.scale = 2.0; // the stored copy keeps a scale of 1: always parses again
        QVERIFY(e.setText(QStringLiteral("pi/4"), scaled));
        QVERIFY(e.setText(QStringLiteral("pi/4"), scaled));
    }

    void emptyTextOnAFreshObject()
    {
        VmrOptions o(VmrProfilePlain);
        VmrEquation e;
        // The first call returns true even for a null string, so a fresh object does not take
        // empty text for unchanged text.
        QVERIFY(e.setText(QString(), o));
        QImage image(50, 50, QImage::Format_ARGB32);
        QPainter p(&image);
        const VmrMetrics m = e.size(&p, o);
        QCOMPARE(m.width, 0);
        QCOMPARE(m.height, 0);
    }

    void sizeIsCachedUntilTheNextParse()
    {
        VmrOptions o(VmrProfilePlain);
        VmrEquation e;
        e.setText(QStringLiteral("12.5"), o);
        QImage image(100, 50, QImage::Format_ARGB32);
        // This painter is never begun on a device, so it is not active and cannot measure. It
        // serves below to read the stored size without renewing it; before the first measuring,
        // that size is a default VmrMetrics.
        QPainter inactive;
        QCOMPARE(e.size(&inactive, o), VmrMetrics()); // nothing measured yet
        QCOMPARE(e.size(nullptr, o), VmrMetrics());

        QPainter p(&image);
        const VmrMetrics first = e.size(&p, o);
        QVERIFY(first.width > 0 && first.height > 0);
        QCOMPARE(e.size(&inactive, o), first);

        // Unchanged text and options: no parse, the cached size stays.
        QVERIFY(!e.setText(QStringLiteral("12.5"), o));
        QCOMPARE(e.size(&inactive, o), first);

        // A longer text measures wider.
        QVERIFY(e.setText(QStringLiteral("12.5555"), o));
        QCOMPARE(e.size(&inactive, o), first); // stale, but an inactive painter cannot measure
        QVERIFY(e.size(&p, o).width > first.width);
    }

    void alignment_data()
    {
        // The numbers equal Qt's alignment flags: 1 left, 2 right, 4 centre, then 32 top, 64
        // bottom, 128 centre. The -1 stands for no vertical alignment and leaves y on the
        // baseline.
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::newRow("left baseline") << 1 << -1;
        QTest::newRow("right top") << 2 << 32;
        QTest::newRow("centre bottom") << 4 << 64;
        QTest::newRow("centre centre") << 4 << 128;
    }
    void alignment()
    {
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        VmrOptions o(VmrProfilePlain);
        VmrEquation e;
        e.horizontalAlignment = horizontal;
        e.verticalAlignment = vertical;
        e.setText(QStringLiteral("12345"), o);
        TbnRecordingDevice device;
        QPainter p(&device);
        const VmrMetrics m = e.size(&p, o);
        e.draw(&p, 200, 100, o);
        p.end();
        const QVector<TbnRecordedItem> t = texts(device);
        QCOMPARE(t.size(), 1);
        QCOMPARE(t.at(0).text, QStringLiteral("12345"));
        // The offsets move the start of the baseline. With a width of 31, a height of 16 and a
        // descent of 4, right gives -31 and centre -15; top gives 16 - 4 = 12, so the box starts
        // exactly at y = 100, bottom gives -4, and centre 8 - 4 = 4.
        const int dx = horizontal == 2 ? -m.width : horizontal == 4 ? -m.width / 2 : 0;
        const int dy = vertical == 32 ? m.height - m.descent
                       : vertical == 64 ? -m.descent
                       : vertical == 128 ? m.height / 2 - m.descent : 0;
        QCOMPARE(t.at(0).mappedPosition(), QPointF(200 + dx, 100 + dy));
    }

    void opaqueBackgroundCoversTheBox()
    {
        VmrOptions o(VmrProfilePlain);
        o.opaqueBackground = true;
        VmrEquation e;
        e.setText(QStringLiteral("3.5"), o);
        TbnRecordingDevice device;
        QPainter p(&device);
        p.setBackground(QBrush(Qt::yellow));
        const VmrMetrics m = e.size(&p, o);
        e.draw(&p, 50, 60, o);
        p.end();
        const QVector<TbnRecordedItem> rects = device.items(TbnRecordedItem::Rect);
        QCOMPARE(rects.size(), 1);
        // The box hangs on the baseline: its bottom is the descent below y and its top one height
        // above that. With a height of 16 and a descent of 4 it runs from 48 to 64 for y = 60.
        QCOMPARE(rects.at(0).mappedRect(), QRectF(50, 60 + m.descent - m.height, m.width, m.height));
        QCOMPARE(rects.at(0).brush.color(), QColor(Qt::yellow));
        // The outline has the background colour too, so no frame shows around the box.
        QCOMPARE(rects.at(0).pen.color(), QColor(Qt::yellow));
        QCOMPARE(device.items().first().kind, TbnRecordedItem::Rect); // under the text
    }

    void plainFraction()
    {
        VmrOptions o(VmrProfilePlain);
        VmrEquation e;
        e.setText(QStringLiteral("pi/3"), o);
        TbnRecordingDevice device;
        QPainter p(&device);
        const VmrMetrics m = e.size(&p, o);
        // Measuring leaves the option untouched; it is the draw call below that writes to the
        // caller's option set.
        QCOMPARE(o.fractionGap, 0);
        e.draw(&p, 100, 100, o);
        p.end();
        QCOMPARE(o.fractionGap, 2); // drawing a fraction widens its gap for good
        const QVector<TbnRecordedItem> t = texts(device);
        QCOMPARE(t.size(), 2);
        QCOMPARE(t.at(0).text, QString(QChar(0x03C0)));
        QCOMPARE(t.at(1).text, QStringLiteral("3"));
        const double piBaseline = t.at(0).mappedPosition().y();
        const double threeBaseline = t.at(1).mappedPosition().y();
        QVERIFY(piBaseline < threeBaseline);
        const QVector<TbnRecordedItem> lines = device.items(TbnRecordedItem::Line);
        QCOMPARE(lines.size(), 1);
        const QLineF bar = lines.at(0).mappedLine();
        QCOMPARE(bar.y1(), bar.y2());
        QVERIFY(bar.y1() > piBaseline && bar.y1() < threeBaseline);
        // The bar spans the whole measured width, from the x given to draw to x plus the width.
        QCOMPARE(bar.x1(), 100.0);
        QCOMPARE(bar.x2(), 100.0 + m.width);
        // The box holds both lines of the fraction.
        QVERIFY(100 + m.descent >= threeBaseline);
        QVERIFY(100 + m.descent - m.height < piBaseline);

        // The fraction was measured with the gap it is painted with: measuring again
        // with the option set that painting left gives the same height.
        QCOMPARE(o.fractionGap, 2);
        VmrEquation again;
        again.setText(QStringLiteral("pi/3"), o);
        QPainter p2(&device);
        // The first measuring ran with an option of 0 and this one runs with 2; equal heights mean
        // a caller can measure before or after painting and reserve the same room.
        QCOMPARE(again.size(&p2, o).height, m.height);
    }

    void plainNegativeNumberUsesADash()
    {
        VmrOptions o(VmrProfilePlain);
        VmrEquation e;
        e.setText(QStringLiteral("-2.5"), o);
        TbnRecordingDevice device;
        QPainter p(&device);
        // There is no size call before this one, so draw has to manage with a tree that nobody has
        // measured yet.
        e.draw(&p, 10, 20, o);
        p.end();
        // The minus becomes an en dash and stays in one text item with the digits, so sign and
        // number are painted in one go.
        QCOMPARE(device.texts(), QStringList{QString(QChar(0x2013)) + QStringLiteral("2.5")});
    }

    void plainDegrees()
    {
        VmrOptions o(VmrProfilePlain);
        VmrEquation e;
        // The backtick is the typed form of the degree sign. It becomes an item of its own after
        // the number, which lets it be raised while the 90 stays on the baseline.
        e.setText(QStringLiteral("90`"), o);
        TbnRecordingDevice device;
        QPainter p(&device);
        const VmrMetrics m = e.size(&p, o);
        e.draw(&p, 10, 50, o);
        p.end();
        const QVector<TbnRecordedItem> t = texts(device);
        QCOMPARE(t.size(), 2);
        QCOMPARE(t.at(0).text, QStringLiteral("90"));
        QCOMPARE(t.at(1).text, QString(QChar(0x00B0)));
        QCOMPARE(t.at(0).mappedPosition().y(), 50.0);
        QVERIFY(t.at(1).mappedPosition().y() < 50.0); // the degree mark is raised
        QVERIFY(t.at(1).mappedPosition().x() > 10.0);
        // Arial at 10 points is what the plain profile brings along when the caller sets no font.
        QCOMPARE(t.at(0).font.family(), QStringLiteral("Arial"));
        QCOMPARE(t.at(0).font.pointSize(), 10);
        QVERIFY(m.width > 0);
    }

    void plainTextFollowsTheOptions()
    {
        VmrOptions o(VmrProfilePlain);
        o.font = QFont(QStringLiteral("Times New Roman"), 14);
        o.textColor = Qt::darkGreen;
        VmrEquation e;
        e.horizontalAlignment = Qt::AlignHCenter;
        e.setText(QStringLiteral("1.25"), o);
        TbnRecordingDevice device;
        QPainter p(&device);
        e.draw(&p, 10, 50, o);
        p.end();
        const QVector<TbnRecordedItem> t = texts(device);
        QCOMPARE(t.size(), 1);
        QCOMPARE(t.at(0).font.pointSize(), 14);
        QCOMPARE(t.at(0).pen.color(), QColor(Qt::darkGreen));
    }

    void measuresAgainForAnotherResolution()
    {
        // One equation is measured on two devices with no setText in between, so a size cached for
        // one resolution must not be returned for the other.
        VmrOptions o(VmrProfilePlain);
        VmrEquation e;
        e.setText(QStringLiteral("1.25"), o);
        TbnRecordingDevice screen(QSize(400, 300), 96);
        TbnRecordingDevice printer(QSize(1600, 1200), 384);
        QPainter s(&screen);
        const VmrMetrics small = e.size(&s, o);
        s.end();
        QPainter p(&printer);
        const VmrMetrics large = e.size(&p, o);
        // The printer has 384 / 96 = 4 times the resolution. Asking for more than 3 times leaves
        // room for rounding in the font metrics: a width of 24 should come out near 96 and must
        // exceed 72.
        QVERIFY(large.width > 3 * small.width);
        QVERIFY(large.height > 3 * small.height);
        p.end();
        QPainter again(&screen);
        // Back on the first resolution the result must be exactly the earlier one, not the
        // printer's size.
        QCOMPARE(e.size(&again, o), small);
    }
};

QTEST_MAIN(TestVmrEquation)
#include "tst_vmrequation.moc"
