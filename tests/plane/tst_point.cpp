// Points and vectors, and the hit regions that graphs are clicked through.
#include <QtTest>

#include "kvpoint.h"
#include "tbnregionmap.h"

// Checks point arithmetic in screen coordinates, where y grows downwards but angles grow
// counter-clockwise, then the region map that turns a click or a dragged rectangle into data
// records. Table-driven tests take their rows from the slot of the same name ending in _data,
// which Qt Test calls first. The map tests append records, look something up and inspect the
// output list, including what a lookup without a result leaves in it. Points and maps are local to
// their test, so no test depends on another having run.
static const double Turn = 6.283185307;

class TestPoint : public QObject
{
    Q_OBJECT
private slots:
    void angles_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("angle");
        QTest::newRow("right") << 1.0 << 0.0 << 0.0;
        QTest::newRow("up the screen") << 0.0 << -1.0 << M_PI / 2;
        QTest::newRow("down the screen") << 0.0 << 1.0 << -M_PI / 2;
        // Negating a y of 0.0 gives -0.0, and atan2(-0.0, -1) is -pi rather than pi. Callers
        // therefore see straight left at the lower end of the range.
        QTest::newRow("left (negated zero)") << -1.0 << 0.0 << -M_PI;
        QTest::newRow("down right") << 1.0 << 1.0 << -M_PI / 4;
        // Vectors this short count as having no direction. The result 1000 lies outside -pi..pi,
        // so it cannot be mistaken for an angle.
        QTest::newRow("no direction") << 1e-9 << -1e-9 << 1000.0;
        QTest::newRow("zero") << 0.0 << 0.0 << 1000.0;
    }
    void angles()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, angle);
        QCOMPARE(KvPoint(x, y).angle(), angle);
    }

    // The turn runs counter-clockwise on the screen from the first vector to the second and lies
    // above zero, up to a full turn. Up to right is 0 - pi/2, which is negative, so a full turn is
    // added.
    void angleTo_data()
    {
        QTest::addColumn<KvPoint>("from");
        QTest::addColumn<KvPoint>("to");
        QTest::addColumn<double>("turn");
        QTest::newRow("right to up") << KvPoint(1, 0) << KvPoint(0, -1) << M_PI / 2;
        QTest::newRow("up to right") << KvPoint(0, -1) << KvPoint(1, 0) << Turn - M_PI / 2;
        // A difference of zero is also raised by a full turn, so code that expects 0 for equal
        // directions would go wrong.
        QTest::newRow("same direction is a full turn") << KvPoint(1, 0) << KvPoint(1, 0) << Turn;
        QTest::newRow("down to up") << KvPoint(0, 1) << KvPoint(0, -1) << M_PI;
        QTest::newRow("down to right") << KvPoint(0, 1) << KvPoint(1, 0) << M_PI / 2;
        // Down-left is -3pi/4 and down is -pi/2, so the difference is pi/4 without any wrapping.
        QTest::newRow("down-left to down") << KvPoint(-1, 1) << KvPoint(0, 1) << M_PI / 4;
        QTest::newRow("down to down-left") << KvPoint(0, 1) << KvPoint(-1, 1) << Turn - M_PI / 4;
    }
    void angleTo()
    {
        QFETCH(KvPoint, from);
        QFETCH(KvPoint, to);
        QFETCH(double, turn);
        // The tolerance also absorbs the rounding of Turn, which is about 1.8e-10 short of two pi.
        QVERIFY2(std::fabs(from.angleTo(to) - turn) < 1e-9, qPrintable(QString::number(from.angleTo(to))));
    }

    void rotateAndLength()
    {
        KvPoint a(1, 0);
        // The arguments are the cosine and the sine. With y pointing down, a positive sine turns
        // right into down, the opposite sense to angle().
        a.rotate(0, 1);
        QVERIFY(a == KvPoint(0, 1));
        KvPoint b(1, 0);
        // A sine of 100 is impossible, so it is replaced by the root of 1 - 0.6 * 0.6, which is
        // 0.8.
        b.rotate(0.6, 100); // the sine is worked out, always positive
        QVERIFY(b == KvPoint(0.6, 0.8));
        KvPoint b2(1, 0);
        b2.rotate(0.5, 100);
        QVERIFY(b2 == KvPoint(0.5, std::sqrt(0.75)));

        KvPoint c(3, 4);
        c.setLength(10);
        QVERIFY(c == KvPoint(6, 8));
        KvPoint z(0, 0);
        // A zero vector has no direction to stretch, so it stays zero instead of becoming NaN
        // through a division by its length.
        z.setLength(10);
        QVERIFY(z == KvPoint(0, 0));
        KvPoint n(0, -2);
        n.normalize();
        QVERIFY(n == KvPoint(0, -1));
        KvPoint back(3, 4);
        back.setLength(-5); // a negative length turns it round
        QVERIFY(back == KvPoint(-3, -4));
    }

    void comparison()
    {
        // Equality has a tolerance: a difference of 1e-9 is ignored, while 1e-5 in the next check
        // counts.
        QVERIFY(!(KvPoint(1, 2) != KvPoint(1 + 1e-9, 2)));
        QVERIFY(KvPoint(1, 2) != KvPoint(1, 2.00001));
        QVERIFY(KvPoint(std::nan(""), 2) != KvPoint(std::nan(""), 2));
        QVERIFY(KvPoint(1, 2) + KvPoint(3, 4) == KvPoint(4, 6));
        QVERIFY(KvPoint(1, 2) - KvPoint(3, 5) == KvPoint(-2, -3));
        QVERIFY(KvPoint(1, 2) * 2.5 == KvPoint(2.5, 5));
    }

    void copiesAreIndependent()
    {
        KvPoint source(1, 2);
        KvPoint copy(source);
        copy.x = 7;
        KvPoint assigned(0, 0);
        assigned = source;
        assigned.y = 9;
        QCOMPARE(source.toPointF(), QPointF(1, 2));
        QCOMPARE(copy.toPointF(), QPointF(7, 2));
        QCOMPARE(assigned.toPointF(), QPointF(1, 9));
        // Travels through signals and variants.
        QVariant v = QVariant::fromValue(copy);
        QCOMPARE(v.value<KvPoint>().toPointF(), QPointF(7, 2));
        // Looking a type up by its name succeeds only once it is registered, which queued signal
        // connections rely on.
        QVERIFY(QMetaType::type("KvPoint") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("TbnRegionRec") != QMetaType::UnknownType);
    }

    void hitTestFirstWinsEdgesIncluded()
    {
        TbnRegionMap map;
        TbnRegionList out;
        QVERIFY(!map.hitTest(QPoint(5, 5), out));
        map.append(TbnRegionRec(QRectF(0, 0, 10, 10), 1, 4));
        map.append(TbnRegionRec(QRectF(5, 5, 10, 10), 2, 7));
        map.append(TbnRegionRec(QRectF(100, 100, 10, 10), 3, 0, 0)); // radius 0: unhittable
        // The point lies in both of the first two rectangles; the one appended first is returned,
        // alone.
        QVERIFY(map.hitTest(QPoint(7, 7), out));
        QCOMPARE(out.size(), 1);
        QCOMPARE(out.at(0).dataSet, 1);
        QVERIFY(map.hitTest(QPoint(10, 10), out)); // bottom-right edge of the first
        QCOMPARE(out.at(0).point, 4);
        QVERIFY(map.hitTest(QPoint(15, 12), out));
        QCOMPARE(out.at(0).dataSet, 2);
        QVERIFY(map.hitTest(QPoint(15, 15), out)); // right and bottom edge of the second
        QCOMPARE(out.at(0).dataSet, 2);
        QVERIFY(!map.hitTest(QPoint(105, 105), out));
        QVERIFY(!map.hitTest(QPoint(16, 15), out));
        QCOMPARE(out.size(), 1); // untouched by a miss
        QCOMPARE(out.at(0).dataSet, 2);
    }

    void rubberBand()
    {
        TbnRegionMap map;
        map.append(TbnRegionRec(QRectF(10, 10, 5, 5), 0, 0));
        map.append(TbnRegionRec(QRectF(30, 10, 5, 5), 0, 1));
        map.append(TbnRegionRec(QRectF(18, 10, 5, 5), 1, 2));
        // The marker record 9 shows whether a call replaced the list or left it as it was.
        TbnRegionList out{TbnRegionRec(QRectF(), 9, 9)};
        map.regionsWithin(QRect(40, 40, 10, 10), out);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out.at(0).dataSet, 9); // nothing covered: kept
        // Drawn from bottom right to top left; covers the first and the third.
        map.regionsWithin(QRect(QPoint(25, 20), QPoint(5, 5)), out);
        // The rectangle has negative width and height and must be normalized to x 5..25, y 5..20.
        // The record at x 30 falls outside.
        QCOMPARE(out.size(), 2);
        QCOMPARE(out.at(0).point, 0);
        QCOMPARE(out.at(1).point, 2);
        // Partly covered records do not count.
        map.regionsWithin(QRect(12, 5, 40, 40), out);
        // The band starts at x 12, so the record from 10 to 15 is cut and dropped. The new result
        // replaces the old one and keeps the order of appending.
        QCOMPARE(out.size(), 2);
        QCOMPARE(out.at(0).point, 1);
        QCOMPARE(out.at(1).point, 2);
    }

    void planeRegions()
    {
        TbnRegionMap map;
        // 17 is the answer when no plane region contains the point.
        QCOMPARE(map.planeRegionAt(QPoint(5, 5)), 17);
        map.planeRegions[15] = QRect(0, 0, 100, 100);
        map.planeRegions[7] = QRect(10, 10, 10, 10);
        QCOMPARE(map.planeRegionAt(QPoint(15, 15)), 7); // lowest index wins
        QCOMPARE(map.planeRegionAt(QPoint(50, 50)), 15);
        QCOMPARE(map.planeRegionAt(QPoint(200, 50)), 17);
        map.append(TbnRegionRec(QRectF(0, 0, 1, 1), 0, 0));
        map.clear();
        QVERIFY(map.regions.isEmpty());
        QCOMPARE(map.planeRegionAt(QPoint(50, 50)), 17);
        QCOMPARE(map.planeRegions[15], QRect(0, 0, 0, 0));
    }

    // A pie of the values 1, 1, 2 stores its sectors as the pie draws them: from
    // 12 o'clock clockwise, in Qt's counter-clockwise degrees (start, start - sweep).
    void pieSectors_data()
    {
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<int>("sector"); // -1: none
        const QPoint c(200, 200);
        QTest::newRow("upper right") << c + QPoint(30, -30) << 0;
        QTest::newRow("lower right") << c + QPoint(30, 30) << 1;
        QTest::newRow("lower left") << c + QPoint(-30, 30) << 2;
        QTest::newRow("upper left") << c + QPoint(-30, -30) << 2;
        QTest::newRow("straight left") << c + QPoint(-40, 0) << 2;
        QTest::newRow("just right of 12 o'clock") << c + QPoint(1, -40) << 0;
        QTest::newRow("centre never hits") << c << -1;
        QTest::newRow("outside the radius") << c + QPoint(60, -60) << -1;
    }
    void pieSectors()
    {
        QFETCH(QPoint, click);
        QFETCH(int, sector);
        TbnRegionMap map;
        const double sweeps[3] = {90, 90, 180};
        double a = 0;
        for (int i = 0; i < 3; ++i) {
            // With a positive radius the rectangle holds centre x, centre y, start angle and end
            // angle instead of a size. The three sectors become 90 to 0, 0 to -90 and -90 to -270.
            map.append(TbnRegionRec(QRectF(200, 200, 90 + a, 90 + a - sweeps[i]), 0, i, 80));
            a -= sweeps[i];
        }
        TbnRegionList out;
        const bool hit = map.hitTest(click, out);
        // The list stays empty on a miss, so its first entry may only be read after a hit.
        QCOMPARE(hit, sector >= 0);
        if (hit)
            QCOMPARE(out.at(0).point, sector);
    }

    void sectorAnglesInEitherOrder()
    {
        // 45 down to -45 degrees: the sector to the right of the centre.
        const TbnRegionRec a(QRectF(100, 100, 45, -45), 0, 0, 50);
        const TbnRegionRec b(QRectF(100, 100, -45, 45), 0, 0, 50);
        for (const TbnRegionRec &rec : {a, b}) {
            QVERIFY(TbnRegionMap::sectorContains(QPointF(140, 100), rec));
            QVERIFY(TbnRegionMap::sectorContains(QPointF(130, 75), rec));  // 40 degrees up
            // The distance is exactly 50, which still counts as inside, so the angle alone rules
            // this point out.
            QVERIFY(!TbnRegionMap::sectorContains(QPointF(130, 60), rec)); // 53 degrees up
            QVERIFY(!TbnRegionMap::sectorContains(QPointF(160, 100), rec)); // beyond 50
            QVERIFY(TbnRegionMap::sectorContains(QPointF(150, 100), rec)); // on the radius
            QVERIFY(!TbnRegionMap::sectorContains(QPointF(60, 100), rec));
        }
        // The centre's coordinates are truncated to whole pixels.
        const TbnRegionRec c(QRectF(100.9, 100.9, 45, -45), 0, 0, 50);
        QVERIFY(TbnRegionMap::sectorContains(QPointF(140, 100), c));
        QVERIFY(!TbnRegionMap::sectorContains(QPointF(100, 100), c));
    }
};

// A QCoreApplication is enough here, since nothing is painted and no window is opened.
QTEST_GUILESS_MAIN(TestPoint)
#include "tst_point.moc"
