// Arrow marks and point marks, checked through the recorded drawing.
#include <QtTest>
#include <QPainter>

#include "kvarrowmark1.h"
#include "kvpointmark1.h"
#include "tbnrecordingpainter.h"

using Item = TbnRecordedItem;

// Draws arrow and point marks onto a recording paint device and checks the lines, polygons, pies
// and ellipses that arrive there, so no images are compared. For arrows, ArrowRun does the whole
// drawing in its constructor and leaves the device and the returned box for the slot to read; the
// point mark slots set up device, mark and painter themselves. Either way the painter is destroyed
// before the recorded items are read. Expected coordinates are worked out by hand around a tip or
// centre, often (100, 100), and compared through two small helpers with a tolerance.
static bool near(const QPointF &a, const QPointF &b, double tol = 1e-6)
{
    // A NaN in either point makes its comparison false, so a broken coordinate fails the check
    // instead of slipping through.
    return std::fabs(a.x() - b.x()) <= tol && std::fabs(a.y() - b.y()) <= tol;
}

// The end points of a line, in either order, compared with two expected points.
static bool lineJoins(const QLineF &l, const QPointF &a, const QPointF &b)
{
    return (near(l.p1(), a) && near(l.p2(), b)) || (near(l.p1(), b) && near(l.p2(), a));
}

// With the default points the line runs along y = 100 from x = 0 to the tip at x = 100. "Behind
// the tip" therefore means a smaller x, and the two sides of the line are y above and below 100.
struct ArrowRun
{
    // The device is a member because the slots read its items after construction. The painter is
    // local to the constructor and ends with it.
    TbnRecordingDevice device;
    QRect box;
    ArrowRun(int style, int size, bool offset, KvPoint tip = KvPoint(100, 100), KvPoint ref = KvPoint(0, 100),
             QColor penColor = Qt::blue)
    {
        KvArrowMark1 mark;
        KvPen pen(penColor);
        // A dash pattern is set on purpose: openHead expects a solid pen, so a head that took over
        // the line's style would be noticed.
        pen.setStyle(Qt::DashLine);
        pen.setWidthPoints(1.5);
        mark.setPen(pen);
        // The fill differs from the pen in hue and has alpha 128, so the brush checks can tell
        // fill from outline and see that the transparency survives.
        mark.setFillColor(Qt::red, 128);
        QPainter p(&device);
        box = mark.draw(&p, tip, ref, style, size, offset);
    }
};

class TestMarks : public QObject
{
    Q_OBJECT
private slots:
    void openHead()
    {
        // At size 10 the two strokes start 10 behind the tip and 5 to either side, at (90, 105)
        // and (90, 95).
        ArrowRun run(1, 10, false);
        const auto lines = run.device.items(Item::Line);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lineJoins(lines.at(0).line, QPointF(90, 105), QPointF(100, 100)));
        QVERIFY(lineJoins(lines.at(1).line, QPointF(90, 95), QPointF(100, 100)));
        // The box is the tip plus and minus the size, 90 to 110, not the tight bounds of the
        // strokes. QRect built from two points includes both corners, so it is 21 pixels wide.
        QCOMPARE(run.box, QRect(QPoint(90, 90), QPoint(110, 110)));
        // The pen keeps colour and width, but is solid with round caps.
        const QPen pen = lines.at(0).pen;
        QCOMPARE(pen.color(), QColor(Qt::blue));
        QCOMPARE(pen.style(), Qt::SolidLine);
        QCOMPARE(pen.capStyle(), Qt::RoundCap);
        // 1.5 points at 96 dpi are 1.5 / 72 * 96 = 2 pixels.
        QCOMPARE(pen.widthF(), 2.0);
    }

    void offsetMovesTheHead()
    {
        // The offset pushes the head forward by half its size: the tip goes from x = 100 to 105
        // and the back from 90 to 95. The box moves with it, in x only.
        ArrowRun run(1, 10, true);
        const auto lines = run.device.items(Item::Line);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lineJoins(lines.at(0).line, QPointF(95, 105), QPointF(105, 100)));
        QCOMPARE(run.box, QRect(QPoint(95, 90), QPoint(115, 110)));
    }

    void filledHeads_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QPolygonF>("points");
        // The order of the points counts, because the test compares them index by index.
        QTest::newRow("triangle") << 2 << QPolygonF({QPointF(90, 105), QPointF(100, 100), QPointF(90, 95)});
        // The fourth point lies on the line at x = 95, half the head's length behind the tip, and
        // bends the back edge inwards.
        QTest::newRow("barbed adds the notch")
                << 3 << QPolygonF({QPointF(90, 105), QPointF(100, 100), QPointF(90, 95), QPointF(95, 100)});
    }
    void filledHeads()
    {
        QFETCH(int, style);
        QFETCH(QPolygonF, points);
        ArrowRun run(style, 10, false);
        const auto polys = run.device.items(Item::Polygon);
        QCOMPARE(polys.size(), 1);
        // A failing QCOMPARE leaves the slot, so the loop below cannot index past the end of the
        // recorded polygon.
        QCOMPARE(polys.at(0).points.size(), points.size());
        for (int i = 0; i < points.size(); ++i)
            QVERIFY2(near(polys.at(0).points.at(i), points.at(i)), qPrintable(run.device.dump()));
        QCOMPARE(polys.at(0).fillRule, Qt::OddEvenFill);
        QCOMPARE(polys.at(0).brush.style(), Qt::SolidPattern);
        QCOMPARE(polys.at(0).brush.color(), QColor(255, 0, 0, 128));
    }

    void sectorHead()
    {
        ArrowRun run(4, 10, false);
        const auto pies = run.device.items(Item::Pie);
        QCOMPARE(pies.size(), 1);
        const Item pie = pies.at(0);
        // A sector of radius 10 about the tip, opening back towards the reference:
        // from the angle of R - T = (-10, -5) through 2 atan(1/2) = 53.13 degrees.
        QVERIFY2(std::fabs(pie.rect.center().x() - 100) < 0.05 && std::fabs(pie.rect.width() - 20) < 0.05,
                 qPrintable(run.device.dump()));
        // Angles run counter-clockwise from the positive x axis while y grows downwards, so (-10,
        // -5) is at 180 - 26.57 = 153.43 degrees. Adding 53.13 ends at 206.56, symmetric about
        // 180, the direction of the reference. QPainter takes pie angles in sixteenths of a
        // degree, a step the tolerance of 0.1 covers.
        QVERIFY2(std::fabs(pie.startAngle - 153.43) < 0.1, qPrintable(run.device.dump()));
        QVERIFY2(std::fabs(pie.spanAngle - 53.13) < 0.1, qPrintable(run.device.dump()));

        // Tip and reference coincide, so there is no direction to open towards. Nothing is drawn,
        // but the box around the tip is still returned.
        ArrowRun still(4, 10, false, KvPoint(50, 50), KvPoint(50, 50));
        QCOMPARE(still.device.items().size(), 0);
        QCOMPARE(still.box, QRect(QPoint(40, 40), QPoint(60, 60)));
    }

    void barsAndSlashes()
    {
        ArrowRun bar(5, 10, true); // the offset does not move a bar
        // The count is checked before at(0), which would assert on an empty list.
        QCOMPARE(bar.device.count(Item::Line), 1);
        QVERIFY(lineJoins(bar.device.items(Item::Line).at(0).line, QPointF(100, 105), QPointF(100, 95)));

        ArrowRun slash(10, 8, false);
        QCOMPARE(slash.device.count(Item::Line), 1);
        // t/4 = 2 along the line, t/2 = 4 across.
        QVERIFY2(lineJoins(slash.device.items(Item::Line).at(0).line, QPointF(98, 96), QPointF(102, 104)),
                 qPrintable(slash.device.dump()));

        ArrowRun two(11, 10, false);
        const auto lines = two.device.items(Item::Line);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).line.center(), QPointF(98, 100));
        QCOMPARE(lines.at(1).line.center(), QPointF(102, 100)); // 4 pixels apart about the tip

        ArrowRun three(20, 10, false);
        QCOMPARE(three.device.count(Item::Line), 3);
        // The middle stroke of the three sits 2.5 pixels, a quarter of the size, behind the tip
        // rather than on it.
        QCOMPARE(three.device.items(Item::Line).at(1).line.center(), QPointF(97.5, 100));
    }

    void reversedAndForwardHeads()
    {
        ArrowRun run(15, 10, false);
        const auto lines = run.device.items(Item::Line);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lineJoins(lines.at(0).line, QPointF(95, 105), QPointF(85, 100)));
        QVERIFY(lineJoins(lines.at(1).line, QPointF(95, 95), QPointF(85, 100)));
        QVERIFY(lineJoins(lines.at(2).line, QPointF(100, 105), QPointF(110, 100)));
        QVERIFY(lineJoins(lines.at(3).line, QPointF(100, 95), QPointF(110, 100)));
    }

    void circles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("brushStyle");
        QTest::addColumn<QColor>("brushColor");
        QTest::newRow("solid") << 6 << int(Qt::SolidPattern) << QColor(255, 0, 0, 128);
        QTest::newRow("white") << 7 << int(Qt::SolidPattern) << QColor(Qt::white);
        // An invalid colour marks a row whose brush colour is not to be compared, since without a
        // brush pattern the colour has no effect.
        QTest::newRow("empty") << 8 << int(Qt::NoBrush) << QColor();
    }
    void circles()
    {
        QFETCH(int, style);
        QFETCH(int, brushStyle);
        QFETCH(QColor, brushColor);
        // The offset is switched on here to show that circles ignore it: the ellipse stays centred
        // on the tip.
        ArrowRun run(style, 10, true);
        const auto ellipses = run.device.items(Item::Ellipse);
        QCOMPARE(ellipses.size(), 1);
        QCOMPARE(ellipses.at(0).rect, QRectF(90, 90, 20, 20)); // on the tip, radius 10
        QCOMPARE(int(ellipses.at(0).brush.style()), brushStyle);
        if (brushColor.isValid())
            QCOMPARE(ellipses.at(0).brush.color(), brushColor);
    }

    void everyStyleDrawsWithinItsBox_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("items");
        // The index is the style number, so entry 15 is the 4 lines of the double head. A new
        // style needs an entry here, a higher loop bound and another number for the row just past
        // the end.
        const int counts[22] = {0, 2, 1, 1, 1, 1, 1, 1, 1, 4, 1, 2, 3, 2, 2, 4, 2, 2, 3, 2, 3, 2};
        for (int s = 0; s <= 21; ++s)
            QTest::newRow(qPrintable(QStringLiteral("style %1").arg(s))) << s << counts[s];
        // One style past each end of the table: nothing is drawn, yet the test still expects the
        // usual box.
        QTest::newRow("style 22") << 22 << 0;
        QTest::newRow("style -1") << -1 << 0;
    }
    void everyStyleDrawsWithinItsBox()
    {
        QFETCH(int, style);
        QFETCH(int, items);
        // An oblique line, so nothing relies on the axis directions.
        ArrowRun run(style, 12, false, KvPoint(200, 150), KvPoint(120, 90));
        // The line from (120, 90) to (200, 150) has length 100 and direction (0.8, 0.6), so each
        // stroke mixes x and y.
        QCOMPARE(run.device.items().size(), items);
        QCOMPARE(run.box, QRect(QPoint(188, 138), QPoint(212, 162)));
        // The margin of one more size is needed because some heads reach beyond the returned box.
        // In the size 10 test of style 15 the head goes back to x = 85, while a box around that
        // tip starts at 90.
        const QRectF box = QRectF(run.box).adjusted(-12, -12, 12, 12);
        for (const Item &item : run.device.items()) {
            // The end points come in either order, so the rectangle may have negative width or
            // height until it is normalized.
            const QRectF r = item.kind == Item::Line ? QRectF(item.line.p1(), item.line.p2()).normalized()
                                                     : item.rect;
            QVERIFY2(box.contains(r), qPrintable(run.device.dump()));
        }
    }

    void arrowSkipsUnusableCoordinates()
    {
        // The variable hides the unqualified nan function, so the std:: prefix is needed.
        ArrowRun nan(1, 10, false, KvPoint(std::nan(""), 100));
        QCOMPARE(nan.device.items().size(), 0);
        QVERIFY(nan.box.isNull());
        // 1e12 is finite but does not fit the int coordinates of a QRect.
        ArrowRun far(2, 10, false, KvPoint(100, 1e12));
        QCOMPARE(far.device.items().size(), 0);
        // Style 6 is a circle on the tip, and still an infinite reference alone is enough to
        // suppress it.
        ArrowRun inf(6, 10, false, KvPoint(100, 100), KvPoint(-HUGE_VAL, 0));
        QCOMPARE(inf.device.items().size(), 0);
    }

    // ------------------------------------------------------------- point marks

    void pointMarks_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("ellipses");
        QTest::addColumn<QRectF>("extent"); // union of everything drawn
        QTest::newRow("none") << 0 << 10.0 << 0 << 0 << QRectF();
        QTest::newRow("plus") << 1 << 10.0 << 4 << 0 << QRectF(QPointF(93, 93), QPointF(107, 107));
        QTest::newRow("dot") << 2 << 10.0 << 0 << 1 << QRectF(96, 96, 8, 8);
        QTest::newRow("circle") << 3 << 10.0 << 0 << 1 << QRectF(92, 92, 16, 16);
        QTest::newRow("cross") << 4 << 10.0 << 4 << 0 << QRectF(QPointF(94, 94), QPointF(106, 106));
        // Squares and diamonds are neither lines nor ellipses, so both counts are 0 and the extent
        // is what shows that something was drawn.
        QTest::newRow("square") << 5 << 10.0 << 0 << 0 << QRectF(96, 96, 8, 8);
        QTest::newRow("diamond") << 6 << 10.0 << 0 << 0 << QRectF(94, 94, 12, 12);
        QTest::newRow("dot again") << 7 << 10.0 << 0 << 1 << QRectF(96, 96, 8, 8);
        QTest::newRow("star") << 8 << 10.0 << 8 << 0 << QRectF(QPointF(93, 93), QPointF(107, 107));
        QTest::newRow("white circle") << 9 << 10.0 << 0 << 1 << QRectF(92, 92, 16, 16);
        QTest::newRow("hollow circle") << 10 << 10.0 << 0 << 1 << QRectF(92, 92, 16, 16);
        // Unlike an arrow style, an unlisted point style does draw: it falls back to the dot of
        // radius 4.
        QTest::newRow("unknown is a dot") << 42 << 10.0 << 0 << 1 << QRectF(96, 96, 8, 8);
        QTest::newRow("cross, size 7 (k = 4)") << 4 << 7.0 << 4 << 0 << QRectF(QPointF(96, 96), QPointF(104, 104));
        // The radius is 8 at size 10; in proportion size 7 would give 5.6, and 5 is expected, so
        // the size goes down to whole pixels and is not rounded up.
        QTest::newRow("circle, size 7 (radius 5)") << 3 << 7.0 << 0 << 1 << QRectF(95, 95, 10, 10);
    }
    void pointMarks()
    {
        QFETCH(int, style);
        QFETCH(double, size);
        QFETCH(int, lines);
        QFETCH(int, ellipses);
        QFETCH(QRectF, extent);
        TbnRecordingDevice device;
        KvPointMark1 mark;
        mark.pen = KvPen(QColor(Qt::darkGreen));
        mark.pen.setStyle(Qt::DotLine);
        mark.pen.setWidthPoints(4);
        mark.brush = QBrush(Qt::red, Qt::Dense4Pattern);
        {
            // The braces end the painter before the device is read.
            QPainter p(&device);
            mark.draw(&p, KvPoint(100, 100), style, size);
        }
        QCOMPARE(device.count(Item::Line), lines);
        QCOMPARE(device.count(Item::Ellipse), ellipses);
        QRectF all;
        for (const Item &item : device.items()) {
            const QRectF r = item.kind == Item::Line ? QRectF(item.line.p1(), item.line.p2()).normalized()
                         : item.kind == Item::Polygon ? item.points.boundingRect()
                                                      : item.rect;
            // isNull needs both width and height to be zero, so the flat rectangle of a vertical
            // or horizontal stroke still counts. isEmpty would drop it.
            all = all.isNull() ? r : all.united(r);
            QCOMPARE(item.pen.color(), QColor(Qt::darkGreen));
            QCOMPARE(item.pen.style(), Qt::SolidLine);
            QCOMPARE(item.pen.widthF(), 1.0); // 0.75 points at 96 dpi
        }
        QCOMPARE(all, extent);
        if (style == 6)
            QCOMPARE(device.items(Item::Polygon).at(0).fillRule, Qt::OddEvenFill);
        if (style == 5 || style == 3 || style == 2) {
            QCOMPARE(device.items().at(0).brush.style(), Qt::SolidPattern);
            QCOMPARE(device.items().at(0).brush.color(), QColor(Qt::red));
        }
    }

    void whiteAndHollowCircles()
    {
        TbnRecordingDevice device;
        KvPointMark1 mark;
        mark.pen = KvPen(QColor(Qt::blue));
        mark.brush = QBrush(Qt::red);
        {
            QPainter p(&device);
            // The drawing order fixes the indexes below: the white circle is item 0 and the hollow
            // one item 1.
            mark.draw(&p, KvPoint(100, 100), 9, 10);
            mark.draw(&p, KvPoint(100, 100), 10, 10);
        }
        const auto circles = device.items(Item::Ellipse);
        QCOMPARE(circles.size(), 2);
        QCOMPARE(circles.at(0).brush.color(), QColor(Qt::white));
        QCOMPARE(circles.at(0).brush.style(), Qt::SolidPattern);
        QCOMPARE(circles.at(0).pen.color(), QColor(Qt::blue));
        QCOMPARE(circles.at(1).brush.style(), Qt::NoBrush);
        QCOMPARE(mark.brush.color(), QColor(Qt::red)); // the mark's own brush is untouched
    }

    void pointMarkOutOfRange_data()
    {
        QTest::addColumn<KvPoint>("centre");
        QTest::addColumn<double>("size");
        // Zero itself is refused for x, not just negative values.
        QTest::newRow("x = 0") << KvPoint(0, 10) << 10.0;
        QTest::newRow("x = 50000") << KvPoint(50000, 10) << 10.0;
        QTest::newRow("y negative") << KvPoint(10, -1) << 10.0;
        QTest::newRow("nan") << KvPoint(std::nan(""), 10) << 10.0;
        // A bad size must stop the drawing even though the centre is usable.
        QTest::newRow("size nan") << KvPoint(10, 10) << std::nan("");
        QTest::newRow("size huge") << KvPoint(10, 10) << 1e300;
    }
    void pointMarkOutOfRange()
    {
        QFETCH(KvPoint, centre);
        QFETCH(double, size);
        TbnRecordingDevice device;
        KvPointMark1 mark;
        {
            QPainter p(&device);
            // Each style from 1 to 10 goes through the same refusal, since one style drawing
            // anyway would leave an item behind.
            for (int style = 1; style <= 10; ++style)
                mark.draw(&p, centre, style, size);
        }
        QCOMPARE(device.items().size(), 0);
        mark.draw(nullptr, KvPoint(10, 10), 1, 10); // no painter: nothing, no crash
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it; without that the meta-object would not link.
QTEST_MAIN(TestMarks)
#include "tst_marks.moc"
