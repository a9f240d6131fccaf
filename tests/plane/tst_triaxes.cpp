// The triangle of the ternary graph: layout, mapping and what it draws.
#include <QtTest>
#include <QPainter>

#include <cmath>

#include "kvoptionplane5.h"
#include "kvtriaxes2.h"
#include "tbnnumeric.h"
#include "tbnrecordingpainter.h"

using Item = TbnRecordedItem;

namespace {

// The drawing test tells grid lines from other lines by this colour alone, so no other pen in the
// options may share it.
const QColor gridColour(0, 128, 0);

// The grid pen is replaced after setDefaults, so the other options keep their defaults and the
// tests measure the ordinary layout.
KvOptionPlane5 triangleOptions()
{
    KvOptionPlane5 o;
    o.setDefaults(4, QStringLiteral("Plane"));
    o.TriGraph_GridPen = KvPen(gridColour);
    return o;
}

// Compares x and y separately rather than by distance, so two points may differ by up to tol in
// both directions at once.
bool near(const KvPoint &a, const KvPoint &b, double tol = 1e-9)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

} // namespace

class TestTriAxes : public QObject
{
    Q_OBJECT
private slots:
    // The shares are passed as top, lower right, lower left. A full third share lands on origin,
    // the lower left corner, and screen y grows downwards, so the height of the top corner is
    // subtracted.
    void cornersAndCentre()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        const KvOptionPlane5 o = triangleOptions();
        KvTriAxes2 t;
        QCOMPARE(t.layout(QRect(0, 0, 600, 400), &o, &p), 0);
        const double s = t.side;
        const KvPoint c(t.origin.x(), t.origin.y());
        QVERIFY(near(t.toScreen(0, 0, 100), c));
        QVERIFY(near(t.toScreen(0, 100, 0), c + KvPoint(s, 0)));
        QVERIFY(near(t.toScreen(100, 0, 0), c + KvPoint(s / 2, -s * 0.866025403)));
        // only the proportions count: the centre
        QVERIFY(near(t.toScreen(1, 1, 1), t.toScreen(33, 33, 33)));
        // The centre lies at half the side and a third of the height: with a side of 300 that is
        // 150 to the right of origin and about 86.6 above the base.
        QVERIFY(near(t.toScreen(1, 1, 1), c + KvPoint(s / 2, -s * 0.866025403 / 3)));
        // shares that sum to nothing have no place
        QVERIFY(t.toScreen(0, 0, 0) == KvPoint(Tbn_MISSING_VALUE, Tbn_MISSING_VALUE));
        // Here the shares themselves are not zero, but 5 and -5 cancel, and dividing by their sum
        // would be just as impossible.
        QVERIFY(t.toScreen(5, -5, 0) == KvPoint(Tbn_MISSING_VALUE, Tbn_MISSING_VALUE));
    }

    void layoutBySide()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        const KvOptionPlane5 o = triangleOptions();
        KvTriAxes2 wide;
        wide.layout(QRect(0, 0, 1000, 300), &o, &p);
        // In a wide rectangle the height is the limit, and the side follows from it, cut to a
        // whole number: a height of 260 gives 300.2, so 300.
        QCOMPARE(wide.side, int(wide.triangleRect.height() / 0.866025403));
        KvTriAxes2 narrow;
        narrow.layout(QRect(0, 0, 300, 1000), &o, &p);
        QCOMPARE(narrow.side, narrow.triangleRect.width());
        // centred in what is left: the top corner and the base inside it
        for (const KvTriAxes2 *t : { &wide, &narrow }) {
            // One pixel of slack: QRect::contains stops at left + width - 1, while the right
            // corner lies a full side from the left, and toPoint rounds.
            const QRect r = t->triangleRect.adjusted(-1, -1, 1, 1);
            QVERIFY(r.contains(t->origin));
            QVERIFY(r.contains(t->toScreen(0, 100, 0).toPointF().toPoint()));
            QVERIFY(r.contains(t->toScreen(100, 0, 0).toPointF().toPoint()));
        }

        // the corner labels play no part in the layout
        KvOptionPlane5 labelled = o;
        labelled.TriGraph_A = "A very long label for the top share";
        KvTriAxes2 again;
        again.layout(QRect(0, 0, 1000, 300), &labelled, &p);
        QCOMPARE(again.side, wide.side);
        QCOMPARE(again.origin, wide.origin);
    }

    void drawing()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        const KvOptionPlane5 o = triangleOptions();
        KvTriAxes2 t;
        t.layout(QRect(0, 0, 600, 500), &o, &p);
        // The layout used the same painter, so its record is emptied first and the counts below
        // belong to draw() alone.
        device.clear();
        t.draw(&p);
        // 11 values of each share, 3 lines each, then one line per direction arrow
        int gridLines = 0;
        for (const Item &l : device.items(Item::Line))
            gridLines += l.pen.color() == gridColour;
        QCOMPARE(gridLines, 33 + 3);
        // the edges are the 0 lines
        const auto lines = device.items(Item::Line);
        // Pins the drawing order too: the first line recorded is the base, where the first share
        // is 0.
        QVERIFY(near(KvPoint(lines[0].line.p1()), t.toScreen(0, 0, 100)));
        QVERIFY(near(KvPoint(lines[0].line.p2()), t.toScreen(0, 100, 0)));

        // numbers 0 .. 100 on each edge, then the three corner labels
        const QStringList texts = device.texts();
        QCOMPARE(texts.count("100"), 3);
        QCOMPARE(texts.count("50"), 3);
        QCOMPARE(texts.size(), 33 + 3);
        QVERIFY(texts.endsWith("C"));
        for (const Item &text : device.items(Item::Text)) {
            // Adding 360 before the remainder brings negative angles into 0 to 360, so a label
            // turned by -60 reads 300.
            const double turn = std::fmod(text.rotation() + 360, 360);
            if (text.text == "A")
                QVERIFY(std::fabs(turn - 300) < 1e-6);
            else if (text.text == "B")
                QVERIFY(std::fabs(turn - 60) < 1e-6);
            else
                QVERIFY(std::fabs(turn) < 1e-6);
        }
        // three arrowheads
        QCOMPARE(device.count(Item::Polygon), 3);
    }

    // The device is not cleared between the two calls, so this covers layout() with null options
    // as well as the draw() that follows it.
    void noOptionsDrawNothing()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        KvTriAxes2 t;
        t.layout(QRect(0, 0, 600, 500), nullptr, &p);
        t.draw(&p);
        QCOMPARE(device.items().size(), 0);
    }
};

QTEST_MAIN(TestTriAxes)
#include "tst_triaxes.moc"
