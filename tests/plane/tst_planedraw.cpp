// What the plane draws: background, the four grid modes, axes and origin mark.
#include <QtTest>
#include <QPainter>

#include <cmath>

#include "kvplane5.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"

using Item = TbnRecordedItem;

namespace {

const QColor minorGrid(200, 200, 200), majorGrid(150, 150, 150);
const QColor minorDotColor(255, 0, 0), majorDotColor(0, 0, 255);

// -10..10 on both axes: steps 5 and 1.
KvOptionPlane5 planeOptions()
{
    KvOptionPlane5 o;
    o.setDefaults(0, QStringLiteral("Plane"));
    o.grid.MinorDot = 5; // squares: one rectangle per dot
    o.grid.MajorDot = 5;
    o.grid.MinorDotColor = minorDotColor;
    o.grid.MajorDotColor = majorDotColor;
    return o;
}

struct Drawn
{
    TbnRecordingDevice device{ QSize(800, 600) };
    QPainter painter{ &device };
    TbnRegionMap map;
    KvPlane5 plane;
    explicit Drawn(const KvOptionPlane5 &o)
    {
        plane.setOptionsAndLayout(QRect(20, 20, 600, 500), o, &painter, &map);
        device.clear();
    }
    int count(Item::Kind kind, const QColor &pen) const
    {
        int n = 0;
        for (const Item &i : device.items(kind))
            n += i.pen.color() == pen;
        return n;
    }
};

} // namespace

class TestPlaneDraw : public QObject
{
    Q_OBJECT
private slots:
    void backgroundAndGridLines()
    {
        KvOptionPlane5 o = planeOptions();
        o.FillBackground = true;
        o.BackgroundColor = QColor(255, 255, 200);
        Drawn d(o);
        d.plane.drawBackgroundAndGrid(&d.painter);
        const auto items = d.device.items();
        QVERIFY(!items.isEmpty());
        QCOMPARE(items.first().kind, Item::Rect);
        QCOMPARE(items.first().brush.color(), QColor(255, 255, 200));
        // per axis: 21 positions of 1, 5 of them major (-10, -5, 0, 5, 10)
        QCOMPARE(d.count(Item::Line, majorGrid), 5 + 5);
        QCOMPARE(d.count(Item::Line, minorGrid), 16 + 16);
    }

    void showGridOffDrawsNoGrid_data()
    {
        QTest::addColumn<bool>("polar");
        QTest::addColumn<bool>("dots");
        QTest::newRow("lines") << false << false;
        QTest::newRow("polar lines") << true << false;
        QTest::newRow("dots") << false << true;
        QTest::newRow("polar dots") << true << true;
    }
    void showGridOffDrawsNoGrid()
    {
        QFETCH(bool, polar);
        QFETCH(bool, dots);
        KvOptionPlane5 o = planeOptions();
        o.grid.ShowGrid = false;
        o.grid.UsePolarGrid = polar;
        o.grid.ShowGridDots = dots;
        Drawn d(o);
        d.plane.drawBackgroundAndGrid(&d.painter);
        QCOMPARE(d.device.items().size(), 0);
        // called directly, the three modes other than lines still check the switch
        d.plane.drawGrid(&d.painter);
        QCOMPARE(d.device.items().isEmpty(), polar || dots);
    }

    void polarCircles()
    {
        KvOptionPlane5 o = planeOptions();
        o.grid.UsePolarGrid = true;
        Drawn d(o);
        d.plane.drawGrid(&d.painter);
        // R = 10: minor circles 1..9 without 5 (it lies on a major one), major 5 and 10
        QCOMPARE(d.count(Item::Ellipse, minorGrid), 8);
        QCOMPARE(d.count(Item::Ellipse, majorGrid), 2);
        QCOMPARE(d.count(Item::Line, majorGrid), 24);
        // circles about the origin
        for (const Item &e : d.device.items(Item::Ellipse)) {
            QVERIFY(std::fabs(e.rect.center().x() - d.plane.screenOrigin.x) <= 1);
            QVERIFY(std::fabs(e.rect.center().y() - d.plane.screenOrigin.y) <= 1);
        }

        o.grid.PolarRays = 0;
        o.xAxis.Minor = "0";
        o.xAxis.AutoMinor = true; // the step stays automatic, only the text switches it off
        Drawn none(o);
        none.plane.drawGrid(&none.painter);
        QCOMPARE(none.count(Item::Line, majorGrid), 0);
        QCOMPARE(none.count(Item::Ellipse, minorGrid), 0);
        QCOMPARE(none.count(Item::Ellipse, majorGrid), 2);

        // more rays than a full set are never drawn
        o.grid.PolarRays = 100000;
        Drawn many(o);
        many.plane.drawGrid(&many.painter);
        QCOMPARE(many.count(Item::Line, majorGrid), KvPlane5::MaxPolarRays);
    }

    void originOutsideTheGrid()
    {
        KvOptionPlane5 o = planeOptions();
        o.grid.UsePolarGrid = true;
        o.xAxis.Min = "2";
        o.xAxis.Max = "10";
        o.xAxis.AllowBreakScale = false;
        o.xAxis.expandAwayFromZeroOnly = false;
        Drawn d(o);
        d.plane.drawGrid(&d.painter);
        QCOMPARE(d.device.count(Item::Ellipse), 0); // R < 0: no circles
        QCOMPARE(d.count(Item::Line, majorGrid), 24);
    }

    void rectangularDots()
    {
        KvOptionPlane5 o = planeOptions();
        o.grid.ShowGridDots = true;
        Drawn d(o);
        d.plane.drawGrid(&d.painter);
        // minor: 20 x 20 positions off the axes, less the 4 x 4 on major positions;
        // major: -10, -5, 5, 10 on each axis
        QCOMPARE(d.count(Item::Rect, minorDotColor), 20 * 20 - 4 * 4);
        QCOMPARE(d.count(Item::Rect, majorDotColor), 4 * 4);
        const KvPoint o0 = d.plane.screenOrigin;
        for (const Item &r : d.device.items(Item::Rect)) {
            QVERIFY(std::fabs(r.rect.center().x() - o0.x) > 2);
            QVERIFY(std::fabs(r.rect.center().y() - o0.y) > 2);
        }

        // dots of size 0 draw nothing
        o.grid.MinorDotSize = 0;
        o.grid.MajorDotSize = 0;
        Drawn zero(o);
        zero.plane.drawGrid(&zero.painter);
        QCOMPARE(zero.device.items().size(), 0);
    }

    void rectangularDotsOnDecimalSteps()
    {
        // typed 0..1.2 on both axes, steps 0.3 and 0.1: minor positions 1..12 on each
        // axis off zero, less the 4 x 4 where both are majors (every third); majors at
        // 0.3, 0.6, 0.9 and 1.2 on each axis
        KvOptionPlane5 o = planeOptions();
        o.grid.ShowGridDots = true;
        for (KvOptionAxis *a : { &o.xAxis, &o.yAxis }) {
            a->Min = "0";
            a->Max = "1.2";
            a->AutoMin = a->AutoMax = false;
            a->AutoMajor = a->AutoMinor = false;
            a->Major = "0.3";
            a->Minor = "0.1";
            a->ExpandScaleForArrows = false;
        }
        Drawn d(o);
        d.plane.drawGrid(&d.painter);
        QCOMPARE(d.count(Item::Rect, minorDotColor), 12 * 12 - 4 * 4);
        QCOMPARE(d.count(Item::Rect, majorDotColor), 4 * 4);
    }

    void polarDots()
    {
        KvOptionPlane5 o = planeOptions();
        o.grid.ShowGridDots = true;
        o.grid.UsePolarGrid = true;
        o.grid.PolarRays = 8;
        Drawn d(o);
        d.plane.drawGrid(&d.painter);
        // 8 rays, 4 of them along the axes: 4 dots per circle
        QCOMPARE(d.count(Item::Rect, minorDotColor), 8 * 4);
        QCOMPARE(d.count(Item::Rect, majorDotColor), 2 * 4);

        o.grid.PolarRays = 0;
        Drawn none(o);
        none.plane.drawGrid(&none.painter);
        QCOMPARE(none.device.items().size(), 0);
    }

    void axesAndOriginMark()
    {
        KvOptionPlane5 o = planeOptions();
        o.ShowOriginPen = KvPen(QColor(Qt::magenta));
        Drawn d(o);
        d.plane.drawAxes(&d.painter);
        QCOMPARE(d.count(Item::Ellipse, QColor(Qt::magenta)), 1);
        QVERIFY(d.device.texts().contains("x"));
        QVERIFY(d.device.texts().contains("y"));
        QVERIFY(!d.device.texts().contains("0"));

        // origin style 2: the x axis writes its zero; no circle
        o.ShowOriginStyle = 2;
        Drawn zero(o);
        zero.plane.drawAxes(&zero.painter);
        QCOMPARE(zero.count(Item::Ellipse, QColor(Qt::magenta)), 0);
        QCOMPARE(zero.device.texts().count("0"), 1);
    }

    void faintAxes()
    {
        Drawn d(planeOptions());
        d.plane.faintAxes = true;
        d.plane.drawAxes(&d.painter);
        QVERIFY(!d.plane.faintAxes);
        QCOMPARE(d.device.count(Item::Ellipse), 0);
        QCOMPARE(d.device.count(Item::Text), 0);
        const auto lines = d.device.items(Item::Line);
        QCOMPARE(lines.size(), 2);
        for (const Item &l : lines)
            QCOMPARE(l.pen.color(), QColor("snow"));
    }
};

QTEST_MAIN(TestPlaneDraw)
#include "tst_planedraw.moc"
