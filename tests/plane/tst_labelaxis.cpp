// The category axis: label modes by room, tick and label positions, what it leaves out.
#include <QtTest>

#include <cmath>

#include <QFontMetrics>

#include "axistesthelpers.h"
#include "kvlabelaxis2.h"

using Item = TbnRecordedItem;

namespace {

const QStringList fruit = { "Apples", "Pears", "Plums", "Damsons and greengages", "Figs" };

KvOptionAxis categories(const QStringList &labels)
{
    KvOptionAxis r = axisRecord("0", "10");
    r.NotateEnd.clear();
    r.setCategoryLabels(labels, {});
    return r;
}

// The widest label in the scale font on the recording device.
int widestLabel(const KvOptionAxis &r)
{
    TbnRecordingDevice device;
    QPainter p(&device);
    p.setFont(r.ScaleFont);
    int w = 0;
    for (const QString &l : r.categoryLabels)
        w = std::max(w, p.fontMetrics().size(0, l).width());
    return w;
}

using Laid = LaidAxis<KvLabelAxis2>;

} // namespace

class TestLabelAxis : public QObject
{
    Q_OBJECT
private slots:
    void range()
    {
        Laid laid(categories(fruit), KvPoint(100, 300), KvPoint(600, 300));
        QCOMPARE(laid.axis.rangeMin, 0.0);
        QCOMPARE(laid.axis.rangeMax, 5.0);
        QCOMPARE(laid.axis.gridMax, 5.0);
        QVERIFY(!laid.axis.broken);
        // one category per unit, the scale ending short of the end by the standard gap
        QCOMPARE(laid.axis.unitLength(), (500.0 - 5) / 5);

        Laid empty(categories({}), KvPoint(100, 300), KvPoint(600, 300));
        QCOMPARE(empty.axis.rangeMax, 1.1);
        empty.draw();
        QCOMPARE(empty.device.count(Item::Text), 0);
    }

    void labelModes_data()
    {
        QTest::addColumn<double>("unitsPerLabel"); // category width / widest label
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("rotation");
        QTest::newRow("room to spare: upright") << 2.0 << 0 << 0.0;
        QTest::newRow("a third of the room: turned by -60") << 0.5 << 1 << -60.0;
        QTest::newRow("less: reading upwards") << 0.25 << 2 << 270.0;
    }
    void labelModes()
    {
        QFETCH(double, unitsPerLabel);
        QFETCH(int, mode);
        QFETCH(double, rotation);
        const KvOptionAxis r = categories(fruit);
        const int w = widestLabel(r);
        QVERIFY(w > 20);
        const double length = 5 * w * unitsPerLabel + 5;
        Laid laid(r, KvPoint(10, 300), KvPoint(10 + length, 300));
        QCOMPARE(laid.axis.labelMode, mode);
        laid.draw();
        const auto texts = laid.device.items(Item::Text);
        QCOMPARE(texts.size(), 5);
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(texts[k].text, fruit[k]);
            const double turn = std::fmod(texts[k].rotation() + 360, 360);
            QVERIFY2(std::fabs(turn - std::fmod(rotation + 360, 360)) < 1e-6, qPrintable(QString::number(turn)));
        }
        if (mode == 0) {
            // centred under the middles of the categories, below the line
            for (int k = 0; k < 5; ++k) {
                const QRectF box = texts[k].mappedRect();
                QVERIFY(std::fabs(box.center().x() - laid.axis.valueToPoint(k + 0.5).x) < 2);
                QVERIFY(box.top() > 300);
            }
        }
        // the middle notation sits below the labels, turned or not
        KvOptionAxis titled = r;
        titled.NotateMid = "Fruit";
        Laid withTitle(titled, KvPoint(10, 300), KvPoint(10 + length, 300));
        const QRect mid = withTitle.map.planeRegions[8];
        QVERIFY(!mid.isEmpty());
        const int depth = mode == 0 ? laid.axis.labelSize.height() : mode == 1 ? int(w * 0.94) : w;
        QVERIFY2(mid.top() >= 300 + depth, qPrintable(QString("%1 %2").arg(mid.top()).arg(depth)));
        QCOMPARE(withTitle.axis.midNotationRect, mid);
        // a turned label needs a deeper band than an upright one
        const int uprightBand = Laid(r, KvPoint(10, 300), KvPoint(10 + 10 * w + 5, 300)).band;
        if (mode != 0)
            QVERIFY(laid.band > uprightBand);
    }

    void tickPositions_data()
    {
        QTest::addColumn<bool>("onLabels");
        QTest::addColumn<QList<double>>("ticks");
        QTest::newRow("between categories") << false << QList<double>{ 1, 2, 3, 4 };
        QTest::newRow("in the middle of each") << true << QList<double>{ 0.5, 1.5, 2.5, 3.5, 4.5 };
    }
    void tickPositions()
    {
        QFETCH(bool, onLabels);
        QFETCH(QList<double>, ticks);
        KvOptionAxis r = categories(fruit);
        r.LabelTickLocation = onLabels;
        r.ShowScale = false;
        r.MinorTickPen = KvPen(QColor(Qt::red));
        r.MajorTickPen = KvPen(QColor(Qt::blue));
        Laid laid(r, KvPoint(100, 300), KvPoint(800, 300));
        laid.draw();
        QList<double> minor;
        int endTicks = 0;
        for (const Item &l : laid.device.items(Item::Line)) {
            if (l.pen.color() == QColor(Qt::red)) {
                QCOMPARE(l.line.x1(), l.line.x2());
                minor << std::round(laid.axis.pointToValue(l.line.p1()) * 1000) / 1000;
            } else if (l.pen.color() == QColor(Qt::blue)) {
                ++endTicks;
                QCOMPARE(l.line.x1(), laid.axis.valueToPoint(5).x);
            }
        }
        QCOMPARE(minor, ticks);
        QCOMPARE(endTicks, 1); // at the far end, in place of an arrowhead
        QCOMPARE(laid.device.count(Item::Polygon), 0);
    }

    void noTicksNoLabels()
    {
        KvOptionAxis r = categories(fruit);
        r.ShowTicks = false;
        Laid laid(r, KvPoint(100, 300), KvPoint(800, 300));
        laid.draw();
        QCOMPARE(laid.device.count(Item::Text), 0);
    }

    void reversedAndFlippedHaveNoEffect()
    {
        KvOptionAxis r = categories(fruit);
        Laid plain(r, KvPoint(100, 300), KvPoint(800, 300));
        r.reversed = true;
        Laid reversed(r, KvPoint(100, 300), KvPoint(800, 300));
        QVERIFY(reversed.axis.startPoint == plain.axis.startPoint);
        QVERIFY(reversed.axis.valueToPoint(1) == plain.axis.valueToPoint(1));

        // an upward axis keeps its labels on the same side
        Laid up(r, KvPoint(100, 500), KvPoint(100, 50));
        QVERIFY(!up.axis.options.placementFlipped);
        up.draw();
        for (const Item &t : up.device.items(Item::Text))
            QVERIFY(t.mappedRect().right() < 100);
    }

    void regions()
    {
        Laid laid(categories(fruit), KvPoint(100, 300), KvPoint(800, 300));
        const QRect *g = laid.map.planeRegions;
        QVERIFY(g[5].contains(QPoint(400, 300)));
        QVERIFY(g[7].top() >= 300 && g[7].height() > 0); // the labels' band below the line

        Laid up(categories(fruit), KvPoint(100, 500), KvPoint(100, 50));
        const QRect *v = up.map.planeRegions;
        QVERIFY(v[10].contains(QPoint(100, 300)));
        QVERIFY(v[12].right() <= 100 && v[12].width() >= widestLabel(categories(fruit)));
    }

    void gridLines()
    {
        KvOptionAxis r = categories(fruit);
        Laid laid(r, KvPoint(100, 300), KvPoint(800, 300));
        KvPen major(QColor(Qt::darkGray));
        laid.axis.drawGridLines(&laid.painter, KvPen(QColor(Qt::red)), major, KvPoint(0, -100), KvPoint(0, 0));
        // with labels on the ticks the grid runs between the categories: 0.5 .. 4.5
        const auto lines = laid.device.items(Item::Line);
        QCOMPARE(lines.size(), 5);
        for (int j = 0; j < 5; ++j) {
            QCOMPARE(lines[j].pen.color(), major.color());
            QVERIFY(std::fabs(lines[j].line.x1() - laid.axis.valueToPoint(j + 0.5).x) < 1e-9);
        }
        // an entered major step of 0 switches them off
        r.Major = "0";
        Laid off(r, KvPoint(100, 300), KvPoint(800, 300));
        off.axis.drawGridLines(&off.painter, major, major, KvPoint(0, -100), KvPoint(0, 0));
        QCOMPARE(off.device.count(Item::Line), 0);
    }

    // More categories than the axis has room for: grid lines, ticks and labels thin out
    // evenly along the whole axis (every 1st, 2nd, 5th, 10th, 20th, 50th ... category),
    // none beyond its end, never only the first ones.
    void thinnedAlongTheWholeAxis_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("vertical");
        for (int n : { 200, 600, 10000 }) {
            QTest::addRow("%d categories across", n) << n << false;
            QTest::addRow("%d categories upwards", n) << n << true;
        }
    }
    void thinnedAlongTheWholeAxis()
    {
        QFETCH(int, n);
        QFETCH(bool, vertical);
        QStringList names;
        for (int k = 1; k <= n; ++k)
            names << QStringLiteral("c%1").arg(k);
        KvOptionAxis r = categories(names);
        r.LabelTickLocation = false; // grid and ticks on the category ends
        r.MinorTickPen = KvPen(QColor(Qt::red));
        const KvPoint a = vertical ? KvPoint(100, 550) : KvPoint(50, 400);
        const KvPoint b = vertical ? KvPoint(100, 50) : KvPoint(750, 400);
        Laid laid(r, a, b);
        const double u = laid.axis.unitLength();
        const auto along = [&](const QPointF &p) { return vertical ? p.y() : p.x(); };
        const double startAt = along(laid.axis.valueToPoint(0).toPointF());
        const double endAt = along(laid.axis.valueToPoint(n).toPointF());
        const double low = std::min(startAt, endAt), high = std::max(startAt, endAt);

        // Grid lines: at whole categories, evenly stepped, at most 200 and a pixel apart,
        // the first within a step of the start and the last within a step of the end.
        KvPen major(QColor(Qt::darkGray));
        const KvPoint across = vertical ? KvPoint(300, 0) : KvPoint(0, -300);
        laid.axis.drawGridLines(&laid.painter, major, major, KvPoint(0, 0), across);
        QList<double> values;
        for (const Item &l : laid.device.items(Item::Line)) {
            const double at = along(l.line.p1());
            QVERIFY2(at >= low - 1e-6 && at <= high + 1e-6, qPrintable(QString::number(at)));
            values << laid.axis.pointToValue(l.line.p1());
        }
        QVERIFY(values.size() >= 2 && values.size() <= 200);
        const double step = values[1] - values[0];
        QVERIFY(step >= 1 - 1e-6);
        QVERIFY(step * u >= 1 - 1e-6);
        const QList<double> allowed = { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000 };
        QVERIFY2(allowed.contains(std::round(step)), qPrintable(QString::number(step)));
        for (int i = 1; i < values.size(); ++i)
            QVERIFY(std::fabs(values[i] - values[i - 1] - step) < 1e-6);
        QVERIFY(values.first() <= step + 1e-6);
        QVERIFY2(values.last() >= n - step - 1e-6, qPrintable(QString::number(values.last())));
        if (n == 200)
            QCOMPARE(values.size(), 200); // room for every one of them

        // Labels: each beside its own category, evenly stepped along the whole axis, at
        // least a line and a fifth apart, at most 200 of them.
        laid.draw();
        const auto texts = laid.device.items(Item::Text);
        QVERIFY(texts.size() >= 2 && texts.size() <= 200);
        QFontMetrics fm(r.ScaleFont, &laid.device);
        const double gap = fm.height() + std::max(2.0, 0.2 * fm.height());
        QList<int> categoriesLabelled;
        QList<double> centres;
        for (const Item &t : texts) {
            const int k = t.text.mid(1).toInt() - 1;
            QVERIFY2(k >= 0 && k < n, qPrintable(t.text));
            categoriesLabelled << k;
            centres << along(t.mappedRect().center());
        }
        const int labelStep = categoriesLabelled[1] - categoriesLabelled[0];
        QVERIFY2(allowed.contains(labelStep), qPrintable(QString::number(labelStep)));
        QVERIFY(labelStep % int(std::round(step)) == 0); // each label on a grid line's category
        for (int i = 0; i < categoriesLabelled.size(); ++i) {
            if (i > 0) {
                QCOMPARE(categoriesLabelled[i] - categoriesLabelled[i - 1], labelStep);
                QVERIFY2(std::fabs(centres[i] - centres[i - 1]) >= gap - 1e-6,
                         qPrintable(QString("%1 apart, %2 wanted").arg(std::fabs(centres[i] - centres[i - 1])).arg(gap)));
            }
            const double m = along(laid.axis.valueToPoint(categoriesLabelled[i] + 0.5).toPointF());
            QVERIFY(std::fabs(centres[i] - m) < std::max(labelStep * u / 2, u));
            QVERIFY(centres[i] >= low - gap && centres[i] <= high + gap);
        }
        QVERIFY(categoriesLabelled.first() < labelStep);
        QVERIFY(categoriesLabelled.last() >= n - labelStep);
        // The next smaller step would put them closer than that.
        const int at = allowed.indexOf(double(labelStep));
        const int smaller = at > 0 ? int(allowed[at - 1]) : 0;
        if (smaller > 0 && n / smaller <= 200)
            QVERIFY(smaller * u < gap || smaller % int(std::round(step)) != 0);
        // The ticks stand on the grid lines' categories.
        int ticks = 0;
        for (const Item &l : laid.device.items(Item::Line))
            if (l.pen.color() == QColor(Qt::red)) {
                ++ticks;
                const double v = laid.axis.pointToValue(l.line.p1());
                QVERIFY(std::fabs(v / step - std::round(v / step)) < 1e-6);
            }
        QVERIFY(ticks >= values.size() - 1 && ticks <= values.size());
    }

    void extentsGrowWithTheLabels()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        KvLabelAxis2 axis;
        const int narrow = axis.verticalExtent(&p, categories({ "a", "b" }), 300);
        const int wide = axis.verticalExtent(&p, categories({ "a", "a much longer label" }), 300);
        QVERIFY(wide > narrow);
        // squeezed horizontally the labels turn and need more depth
        const KvOptionAxis r = categories(fruit);
        QVERIFY(axis.horizontalExtent(&p, r, 50) > axis.horizontalExtent(&p, r, 2000));
    }
};

QTEST_MAIN(TestLabelAxis)
#include "tst_labelaxis.moc"
