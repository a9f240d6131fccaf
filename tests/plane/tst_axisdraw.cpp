// What the numeric axis draws and the plane regions it fills, through the recording
// painter.
#include <QtTest>
#include <QPainter>
#include <QSet>

#include <cmath>

#include "axistesthelpers.h"
#include "tbnnumbertext.h"

using Item = TbnRecordedItem;

namespace {

KvOptionAxis record(const QString &min, const QString &max)
{
    return axisRecord(min, max);
}

// An axis laid out and drawn on one recording device.
struct Drawn : LaidAxis<>
{
    Drawn(const KvOptionAxis &r, KvPoint a = KvPoint(100, 300), KvPoint b = KvPoint(600, 300),
          bool noLabels = false, bool faint = false)
        : LaidAxis<>(r, a, b)
    {
        draw(noLabels, faint);
    }
    QVector<Item> lines() const { return device.items(Item::Line); }
    // Texts drawn below the axis line, left to right, joined per scale number.
    QStringList numbers() const
    {
        QVector<Item> texts = device.items(Item::Text);
        QStringList out;
        QRectF last;
        for (const Item &t : texts) {
            // A number typeset in pieces ("2", "E", "20") is painted piece after piece on one
            // baseline, each starting where the one before it ends.
            const QRectF r = t.mappedRect();
            const bool sameNumber = !out.isEmpty() && std::fabs(r.bottom() - last.bottom()) < 0.5 &&
                                    r.left() >= last.right() - 0.5 && r.left() <= last.right() + 1;
            if (sameNumber)
                out.last() += t.text;
            else
                out << t.text;
            last = r;
        }
        return out;
    }
};

double length(const QLineF &l)
{
    return l.length();
}

// A y axis with every end and step typed.
KvOptionAxis typedY(const QString &min, const QString &max, const QString &minor, const QString &major)
{
    KvOptionAxis r;
    r.setDefaults("Plane-y");
    r.AutoMin = r.AutoMax = r.AutoMinor = r.AutoMajor = false;
    r.Min = min;
    r.Max = max;
    r.Minor = minor;
    r.Major = major;
    return r;
}

} // namespace

class TestAxisDraw : public QObject
{
    Q_OBJECT
private slots:
    void numbersInOrder()
    {
        KvOptionAxis r = record("0", "10");
        r.NotateEnd.clear();
        Drawn d(r);
        QCOMPARE(d.numbers(), QStringList({ "2", "4", "6", "8", "10" }));

        r.ShowZero = true;
        Drawn z(r);
        QCOMPARE(z.numbers(), QStringList({ "0", "2", "4", "6", "8", "10" }));
    }

    // Typed ends and steps: every multiple of the step from end to end is numbered, the
    // end nearer zero included, on either side of zero and across a break.
    void numbersReachBothEnds_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("breaks");
        QTest::addColumn<QStringList>("expected");
        const QStringList above = { "20", "25", "30", "35", "40" };
        const QStringList below = { "-40", "-35", "-30", "-25", "-20" };
        QTest::newRow("above zero") << "20" << "40" << false << above;
        QTest::newRow("above zero, broken") << "20" << "40" << true << above;
        QTest::newRow("below zero") << "-40" << "-20" << false << below;
        QTest::newRow("below zero, broken") << "-40" << "-20" << true << below;
    }
    void numbersReachBothEnds()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(bool, breaks);
        QFETCH(QStringList, expected);
        KvOptionAxis r = record(min, max);
        r.NotateEnd.clear();
        r.AutoMin = r.AutoMax = r.AutoMajor = r.AutoMinor = false;
        r.Major = QString::number(std::fabs(max.toDouble() - min.toDouble()) / 4);
        r.Minor = QString::number(std::fabs(max.toDouble() - min.toDouble()) / 20);
        r.ExpandScaleForArrows = false;
        r.expandAwayFromZeroOnly = false;
        r.AllowBreakScale = breaks;
        Drawn d(r);
        QCOMPARE(d.axis.broken, breaks);
        QStringList shown = d.numbers();
        shown.replaceInStrings(QString(QChar(0x2013)), QStringLiteral("-")); // the minus is set as a dash
        QCOMPARE(shown, expected);
    }

    // Numbers across the line: above a horizontal axis, right of a vertical one, with
    // their band and the middle title on that side too.
    void numbersAcrossTheLine_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("opposite");
        QTest::newRow("across, usual side") << false << false;
        QTest::newRow("across, opposite") << false << true;
        QTest::newRow("upright, usual side") << true << false;
        QTest::newRow("upright, opposite") << true << true;
    }
    void numbersAcrossTheLine()
    {
        QFETCH(bool, vertical);
        QFETCH(bool, opposite);
        KvOptionAxis r = record("-10", "10");
        if (vertical)
            r.setDefaults("Plane-y");
        r.Min = "-10";
        r.Max = "10";
        r.NotateMid = "Time";
        r.NotateEnd.clear();
        const KvPoint start = vertical ? KvPoint(300, 500) : KvPoint(100, 300);
        const KvPoint end = vertical ? KvPoint(300, 50) : KvPoint(600, 300);
        TbnRecordingDevice device(QSize(800, 600));
        QPainter painter(&device);
        TbnRegionMap map;
        KvAxis5 axis;
        axis.numbersOpposite = opposite;
        axis.computeRange(start, end, &painter, r, map.planeRegions);
        device.clear();
        axis.draw(&painter, false, false);
        // +1 for the side beyond the line (below, or right), -1 for the other
        const double line = 300; // the line's x when upright, y when across
        const int side = opposite == vertical ? 1 : -1;
        auto beyond = [&](double low, double high) {
            return side > 0 ? low > line : high < line;
        };
        const QRect numbers = map.planeRegions[vertical ? 12 : 7];
        const QRect title = map.planeRegions[vertical ? 13 : 8];
        QVERIFY(vertical ? beyond(numbers.left(), numbers.right()) : beyond(numbers.top(), numbers.bottom()));
        QVERIFY(vertical ? beyond(title.left(), title.right()) : beyond(title.top(), title.bottom()));
        // the title lies beyond the numbers, away from the line
        if (vertical)
            QVERIFY(side > 0 ? title.left() >= numbers.right() : title.right() <= numbers.left());
        else
            QVERIFY(side > 0 ? title.top() >= numbers.bottom() : title.bottom() <= numbers.top());
        int drawn = 0;
        for (const Item &t : device.items(Item::Text)) {
            if (t.text == "Time" || t.text.trimmed().isEmpty())
                continue;
            const QRectF box = t.mappedRect();
            ++drawn;
            QVERIFY2(vertical ? beyond(box.left(), box.right()) : beyond(box.top(), box.bottom()),
                     qPrintable(t.text));
        }
        QVERIFY(drawn >= 4);
    }

    void minorAndMajorTicks()
    {
        // 0..10, major 2, minor 0.5: 15 minor ticks (20 positions less 0, 2, ... 10 and
        // 0 itself), 5 major ticks (none at 0: the range starts there), one line
        KvOptionAxis r = record("0", "10");
        r.ExpandScaleForArrows = false;
        r.NotateEnd.clear();
        Drawn d(r);
        int minor = 0, major = 0, axisLines = 0;
        const int pip = r.AxisPipSize;
        for (const Item &l : d.lines()) {
            if (std::fabs(l.line.dy()) < 1e-9)
                ++axisLines;
            else if (std::fabs(length(l.line) - pip) < 1e-6)
                ++minor;
            else if (std::fabs(length(l.line) - 2 * pip) < 1e-6)
                ++major;
        }
        QCOMPARE(axisLines, 1);
        QCOMPARE(major, 5);
        QCOMPARE(minor, 20 - 5);
    }

    void ticksOnDecimalSteps()
    {
        // typed 1.1..2.3 (broken, not pulled to zero): hint 0.15 -> major 0.2, minor 0.05.
        // Minor positions 1.1, 1.15, ... 2.3 are 25, less the 6 majors 1.2 ... 2.2: 19,
        // the last at 2.3 itself (46 steps of 0.05, 2.3000000000000003 in binary)
        KvOptionAxis r = record("1.1", "2.3");
        r.AutoMin = r.AutoMax = false;
        r.AllowBreakScale = true;
        r.ExpandScaleForArrows = false;
        r.NotateEnd.clear();
        Drawn d(r);
        QCOMPARE(d.axis.majorStepText, QString("0.2"));
        QCOMPARE(d.axis.minorStepText, QString("0.05"));
        int minor = 0, major = 0;
        const int pip = r.AxisPipSize;
        for (const Item &l : d.lines()) {
            // ticks only: not the axis line, nor the break's mark before the scale's start
            if (std::fabs(l.line.dx()) > 1e-9 || d.axis.pointToValue(l.line.p1()) < 1.1 - 1e-9)
                continue;
            if (std::fabs(length(l.line) - pip) < 1e-6)
                ++minor;
            else if (std::fabs(length(l.line) - 2 * pip) < 1e-6)
                ++major;
        }
        QCOMPARE(major, 6);
        QCOMPARE(minor, 19);
    }

    void tickStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("below");
        QTest::addColumn<bool>("above");
        QTest::newRow("both sides") << 0 << true << true;
        QTest::newRow("towards the tick vector only") << 1 << true << false;
        QTest::newRow("away from it only") << 2 << false << true;
    }
    void tickStyles()
    {
        QFETCH(int, style);
        QFETCH(bool, below);
        QFETCH(bool, above);
        KvOptionAxis r = record("0", "10");
        r.TickStyle = style;
        r.ShowScale = false;
        r.ExpandScaleForArrows = false;
        Drawn d(r);
        QVERIFY(d.axis.tickVector.y > 0); // a rightward x axis has its ticks downwards
        bool sawBelow = false, sawAbove = false;
        for (const Item &l : d.lines()) {
            if (std::fabs(l.line.dx()) > 1e-9)
                continue;
            sawBelow |= std::max(l.line.y1(), l.line.y2()) > 300 + 1e-9;
            sawAbove |= std::min(l.line.y1(), l.line.y2()) < 300 - 1e-9;
        }
        QCOMPARE(sawBelow, below);
        QCOMPARE(sawAbove, above);
    }

    void exactAngleNumbers()
    {
        // hint 3pi/8 -> step pi/2
        KvOptionAxis r = record("-pi", "2pi");
        r.NotateEnd.clear();
        r.ShowZero = true;
        Drawn d(r);
        QCOMPARE(d.axis.majorStepText, QString("pi/2"));
        const QStringList texts = d.numbers();
        // "0" at zero, never "0π"; multiples come out exact ("3π/2", not 4.712389)
        QVERIFY2(texts.contains("0"), qPrintable(texts.join('|')));
        for (const QString &t : texts) {
            QVERIFY2(!t.contains('.'), qPrintable(texts.join('|')));
            QVERIFY2(!t.startsWith("0π") && t != "0pi", qPrintable(texts.join('|')));
        }
    }

    void degreeNumbers()
    {
        KvOptionAxis r = record("-90", "90`");
        r.NotateEnd.clear();
        r.unsignedNegativeScale = true;
        Drawn d(r);
        QCOMPARE(d.axis.stepKind, int(KvAxis5::DegreeSteps));
        const QString all = d.numbers().join('|');
        // every number carries the degree sign, and -30 is written as 30
        QVERIFY2(all.count(QChar(0xB0)) >= 6, qPrintable(all));
        QVERIFY2(!all.contains('-') && !all.contains(QChar(0x2212)), qPrintable(all));
    }

    void shiftZeroLabelMovesOnlyZero()
    {
        KvOptionAxis r = record("-10", "10");
        r.NotateEnd.clear();
        r.ShowZero = true;
        Drawn plain(r);
        LaidAxis<> shifted(r, KvPoint(100, 300), KvPoint(600, 300));
        shifted.axis.shiftZeroLabel = true;
        shifted.draw();
        const auto a = plain.device.items(Item::Text);
        const auto b = shifted.device.items(Item::Text);
        QCOMPARE(a.size(), b.size());
        int moved = 0;
        for (int i = 0; i < a.size(); ++i) {
            const double dx = a[i].mappedPosition().x() - b[i].mappedPosition().x();
            if (a[i].text == "0") {
                QVERIFY(dx > 0); // moved left by its own width
                ++moved;
            } else {
                QCOMPARE(dx, 0.0);
            }
        }
        QCOMPARE(moved, 1);
    }

    void faintDrawsOnlyTheLine()
    {
        KvOptionAxis r = record("-10", "10");
        Drawn d(r, KvPoint(100, 300), KvPoint(600, 300), false, true);
        QCOMPARE(d.device.count(Item::Text), 0);
        QCOMPARE(d.device.count(Item::Polygon), 0);
        const auto lines = d.lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].pen.color(), QColor("snow"));
    }

    void arrows()
    {
        // no arrows without room for them
        KvOptionAxis r = record("0", "10");
        r.ExpandScaleForArrows = false;
        Drawn none(r);
        QCOMPARE(none.device.count(Item::Polygon) + none.device.count(Item::Polyline), 0);

        // 0..10 away from zero only: the positive arrowhead (style 1 = two strokes at the end)
        r.ExpandScaleForArrows = true;
        r.NotateEnd.clear();
        Drawn one(r);
        const KvPoint end = one.axis.scaleEnd, start = one.axis.scaleStart;
        int atEnd = 0, atStart = 0;
        for (const Item &l : one.lines()) {
            for (QPointF q : { l.line.p1(), l.line.p2() }) {
                if (QLineF(q, end.toPointF()).length() < 1e-6 && std::fabs(l.line.dx()) > 1e-9 && std::fabs(l.line.dy()) > 1e-9)
                    ++atEnd;
                if (QLineF(q, start.toPointF()).length() < 1e-6 && std::fabs(l.line.dx()) > 1e-9 && std::fabs(l.line.dy()) > 1e-9)
                    ++atStart;
            }
        }
        QCOMPARE(atEnd, 2);
        QCOMPARE(atStart, 0);

        r.expandAwayFromZeroOnly = false;
        r.AllowBreakScale = false;
        Drawn both(r);
        atStart = 0;
        for (const Item &l : both.lines())
            for (QPointF q : { l.line.p1(), l.line.p2() })
                if (QLineF(q, both.axis.scaleStart.toPointF()).length() < 1e-6 && std::fabs(l.line.dy()) > 1e-9)
                    ++atStart;
        QCOMPARE(atStart, 2);
    }

    void breakSymbols()
    {
        KvOptionAxis r = record("20", "60");
        r.NotateEnd.clear();
        r.ShowTicks = false;
        r.ShowScale = false;
        r.ExpandScaleForArrows = false;
        r.BreakType = 3; // a plain gap of six break widths
        Drawn gap(r);
        QVERIFY(gap.axis.broken);
        QCOMPARE(gap.lines().size(), 1);
        QCOMPARE(gap.lines()[0].line.x1(), 100.0 + 30);

        r.BreakType = 2; // the gap filled by a straight line of nine widths
        Drawn straight(r);
        QCOMPARE(straight.lines().size(), 2);
        QCOMPARE(straight.lines()[0].line, QLineF(100, 300, 145, 300));

        r.BreakType = 0; // zigzag: cross tick and five strokes
        Drawn zig(r);
        QCOMPARE(zig.lines().size(), 7);
    }

    void logarithmicMarks()
    {
        KvOptionAxis r = record("0.01", "1000");
        r.LogScale = true;
        r.ExpandScaleForArrows = false;
        r.NotateEnd.clear();
        Drawn d(r);
        // decade numbers for 0.1 .. 1000; 0.01 lies at the junction and is not written
        QCOMPARE(d.numbers(), QStringList({ "0.1", "1", "10", "100", "1000" }));
        // minor ticks 1..9 in each of the five decades from 0.01, and one at 1000
        int half = 0, full = 0;
        for (const Item &l : d.lines()) {
            if (std::fabs(l.line.dx()) > 1e-9)
                continue;
            if (std::fabs(l.line.length() - r.AxisPipSize) < 1e-6)
                ++half;
            else if (std::fabs(l.line.length() - 2 * r.AxisPipSize) < 1e-6)
                ++full;
        }
        QCOMPARE(half, 9 * 5 + 1);
        QCOMPARE(full, 6);
    }

    // A broken axis wholly below zero, typed -3 to -0.5 in thirds: its ticks stand only
    // on its scale (none at -10/3 beyond it, by the arrow), and its name, below the
    // arrow's tip, clears the arrowhead.
    void brokenScaleBelowZeroKeepsItsMarks()
    {
        KvOptionAxis r = typedY("-3", "-0.5", "1/3", "1");
        r.AllowBreakScale = true;
        r.BreakType = 3; // a plain gap: no lines of its own
        r.NotateEnd = "y";
        Drawn d(r, KvPoint(300, 500), KvPoint(300, 100));
        const KvAxis5 &a = d.axis;
        QVERIFY(a.broken);
        const double top = a.valueToPoint(-0.5).y, bottom = a.valueToPoint(-3).y;
        // Thirds from -3 to -2/3 are 8 places: -3, -2 and -1 take major ticks, the other
        // 5 minor ones.
        int minor = 0, major = 0;
        for (const Item &l : d.lines()) {
            if (std::fabs(l.line.dy()) > 1e-9)
                continue; // the axis line
            QVERIFY2(l.line.y1() >= top - 1e-6 && l.line.y1() <= bottom + 1e-6, qPrintable(QString::number(l.line.y1())));
            if (std::fabs(length(l.line) - r.AxisPipSize) < 1e-6)
                ++minor;
            else if (std::fabs(length(l.line) - 2 * r.AxisPipSize) < 1e-6)
                ++major;
        }
        QCOMPARE(minor, 5);
        QCOMPARE(major, 3);
        bool named = false;
        for (const Item &t : d.device.items(Item::Text)) {
            if (t.text != QLatin1String("y"))
                continue;
            named = true;
            QVERIFY2(t.mappedRect().top() >= a.scaleStart.y,
                     qPrintable(QStringLiteral("name from %1, arrow's tip at %2").arg(t.mappedRect().top()).arg(a.scaleStart.y)));
        }
        QVERIFY(named);
    }

    // Times of day in fifths of an hour, twelve minutes each: 8.2 - 8 is 0.1999... hours
    // in binary, still 08:12.
    void timesOfDayRoundToTheMinute()
    {
        KvOptionAxis r = record("8", "9");
        r.AutoMin = r.AutoMax = r.AutoMajor = r.AutoMinor = false;
        r.Major = "0.2";
        r.Minor = "0.1";
        r.AllowBreakScale = true;
        r.ShowAsTime = true;
        r.Use24HourTime = true;
        r.NotateEnd.clear();
        Drawn d(r, KvPoint(50, 300), KvPoint(750, 300));
        QCOMPARE(d.numbers(), QStringList({ "08:00", "08:12", "08:24", "08:36", "08:48", "09:00" }));
    }

    // Multiples of pi below zero, whole and in fractions: every number of the axis
    // writes its minus with one sign.
    void oneMinusSignForAllNumbers()
    {
        KvOptionAxis r = typedY("-10", "-2", "pi/12", "pi/2");
        r.AllowBreakScale = true;
        r.NotateEnd.clear();
        Drawn d(r, KvPoint(300, 560), KvPoint(300, 40));
        QSet<QChar> signs;
        QStringList texts;
        for (const Item &t : d.device.items(Item::Text)) {
            texts << t.text;
            const QChar c = t.text.isEmpty() ? QChar() : t.text.at(0);
            if (c == QChar('-') || c == QChar(0x2013) || c == QChar(0x2212))
                signs.insert(c);
        }
        // -3pi, -5pi/2, -2pi, -3pi/2 and -pi
        QVERIFY2(!signs.isEmpty(), qPrintable(texts.join(' ')));
        QVERIFY2(signs.size() == 1, qPrintable(texts.join(' ')));
    }

    // Typed steps far too dense for the axis (a range pulled from -1001 ... -1000 to 0,
    // in minor steps of 0.05 and major ones of 0.2: 20020 and 5005 of them): the axis
    // is still ticked and numbered from end to end, in a multiple of the typed steps.
    void denseTypedStepsTickTheWholeAxis()
    {
        KvOptionAxis r = record("-1001", "-1000");
        r.AutoMin = r.AutoMax = r.AutoMinor = r.AutoMajor = false;
        r.Minor = "0.05";
        r.Major = "0.2";
        r.AllowBreakScale = false;
        r.expandAwayFromZeroOnly = true;
        r.NotateEnd.clear();
        Drawn d(r);
        const KvAxis5 &a = d.axis;
        QCOMPARE(a.gridMax, 0.0);
        const double left = a.valueToPoint(-1001).x, right = a.valueToPoint(0).x;
        double lowest = right, highest = left;
        int ticks = 0;
        for (const Item &l : d.lines()) {
            if (std::fabs(l.line.dx()) > 1e-9)
                continue; // the axis line
            ++ticks;
            QVERIFY(l.line.x1() >= left - 1e-6 && l.line.x1() <= right + 1e-6);
            lowest = std::min(lowest, l.line.x1());
            highest = std::max(highest, l.line.x1());
        }
        QVERIFY(ticks <= 2 * KvAxis5::MaxSteps);
        // Ticks at both ends of the scale: within a twentieth of the axis of each.
        QVERIFY2(lowest - left < (right - left) / 20, qPrintable(QString::number(lowest)));
        QVERIFY2(right - highest < (right - left) / 20, qPrintable(QString::number(highest)));
        // Numbers from -1000 on up to one step short of 0 (which is not numbered), each a
        // multiple of the typed 0.2.
        QStringList numbers = d.numbers();
        for (QString &n : numbers)
            n.replace(QChar(0x2013), QLatin1Char('-'));
        QVERIFY2(numbers.size() >= 3, qPrintable(numbers.join(' ')));
        QCOMPARE(numbers.first(), QStringLiteral("-1000"));
        const double step = numbers.at(1).toDouble() - numbers.at(0).toDouble();
        QVERIFY2(numbers.last().toDouble() >= -step - 1e-9, qPrintable(numbers.join(' ')));
        for (const QString &n : numbers) {
            const double q = n.toDouble() / 0.2;
            QVERIFY2(std::fabs(q - std::round(q)) < 1e-6, qPrintable(n));
        }
    }

    // Halves written as fractions, a tall fraction beside each whole number, on an axis
    // where two fractions would not fit one step apart but a fraction and a whole number
    // do: every number is shown, at every view zoom, and none overlaps another.
    void fractionsBesideWholeNumbersAllShown_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("150%") << 1.5;
        QTest::newRow("200%") << 2.0;
    }
    void fractionsBesideWholeNumbersAllShown()
    {
        QFETCH(double, zoom);
        KvOptionAxis r = typedY("0", "5/2", "1/4", "1/2");
        r.NotateEnd.clear();
        TbnRecordingDevice device(QSize(1000, 1000));
        QPainter painter(&device);
        painter.scale(zoom, zoom);
        KvAxis5 axis;
        TbnRegionMap map;
        axis.computeRange(KvPoint(100, 300), KvPoint(100, 300 - 250), &painter, r, map.planeRegions);
        device.clear();
        axis.draw(&painter, false, false);
        // The step and the pieces' height, in the axis's own units: a fraction stands
        // two pieces high, so two fractions would need more than the step.
        const double step = std::fabs(axis.valueToPoint(1).y - axis.valueToPoint(0.5).y);
        QVector<QRectF> pieces;
        for (const Item &t : device.items(Item::Text))
            pieces << t.transform.inverted().mapRect(t.mappedRect());
        QVERIFY(!pieces.isEmpty());
        QVERIFY2(2 * pieces.first().height() > step * 0.8, qPrintable(QString::number(step)));
        // 1/2, 1, 3/2, 2 and 5/2: three fractions of two pieces and two whole numbers.
        QCOMPARE(pieces.size(), 3 * 2 + 2);
        for (int i = 0; i < pieces.size(); ++i)
            for (int j = i + 1; j < pieces.size(); ++j)
                QVERIFY(!pieces[i].intersects(pieces[j]));
    }

    // A typed step far too fine for the axis is widened to one that ticks and numbers it
    // from end to end: the top end, a multiple of the widened step, has its tick, its
    // number and its grid line, also as a time axis.
    void widenedStepMarksTheAxisEnd_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("time");
        QTest::addColumn<QString>("endNumber"); // empty: not compared
        QTest::newRow("10 to 30") << "10" << "30" << false << "30";
        QTest::newRow("0 to 100") << "0" << "100" << false << "100";
        QTest::newRow("0 to 100 hours") << "0" << "100" << true << QString();
    }

    void widenedStepMarksTheAxisEnd()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(bool, time);
        QFETCH(QString, endNumber);
        KvOptionAxis r = typedY(min, max, "0.001", "0.001");
        r.NotateEnd.clear();
        r.ShowAsTime = time;
        r.Use24HourTime = true;
        Drawn d(r, KvPoint(300, 500), KvPoint(300, 100));
        const KvAxis5 &a = d.axis;
        const double end = a.valueToPoint(max.toDouble()).y;
        QCOMPARE(a.gridMax, max.toDouble());

        bool ticked = false;
        for (const Item &l : d.lines())
            ticked = ticked || (std::fabs(l.line.dy()) < 1e-9 && std::fabs(l.line.y1() - end) < 1e-6);
        QVERIFY(ticked);

        // The highest number stands level with the end.
        const QVector<Item> texts = d.device.items(Item::Text);
        QVERIFY(!texts.isEmpty());
        Item top = texts.first();
        for (const Item &t : texts)
            if (t.mappedRect().top() < top.mappedRect().top())
                top = t;
        const QRectF box = top.mappedRect();
        QVERIFY2(box.top() <= end && end <= box.bottom(),
                 qPrintable(QStringLiteral("%1 from %2 to %3, end at %4").arg(top.text).arg(box.top()).arg(box.bottom()).arg(end)));
        if (!endNumber.isEmpty())
            QCOMPARE(top.text, endNumber);

        d.device.clear();
        d.axis.drawGridLines(&d.painter, KvPen(), KvPen(), KvPoint(0, 0), KvPoint(400, 0));
        bool grid = false;
        for (const Item &l : d.lines())
            grid = grid || std::fabs(l.line.y1() - end) < 1e-6;
        QVERIFY(grid);
    }

    // A step typed as the program writes its own numbers reads as that number for the
    // ticks, the numbers and the grid alike: the same marks as for the number written out.
    void stepInTheProgramsNotation_data()
    {
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("oneNumber"); // a number the axis shows
        QTest::newRow("2E2") << "1000" << "2E2" << "200" << "1000";
        QTest::newRow("2E20") << "1000000000000000000000" << "2E20" << "200000000000000000000" << QString();
        QTest::newRow("1.5E-7") << "0.00000075" << "1.5E-7" << "0.00000015" << QString();
    }

    void stepInTheProgramsNotation()
    {
        QFETCH(QString, max);
        QFETCH(QString, written);
        QFETCH(QString, plain);
        QFETCH(QString, oneNumber);
        const auto marks = [&max](const QString &step) {
            KvOptionAxis r = typedY("0", max, step, step);
            r.NotateEnd.clear();
            Drawn d(r, KvPoint(300, 500), KvPoint(300, 100));
            QStringList out;
            for (const Item &l : d.lines())
                out << QStringLiteral("tick %1 %2").arg(l.line.y1()).arg(length(l.line));
            for (const Item &t : d.device.items(Item::Text))
                out << QStringLiteral("text %1 %2").arg(t.text).arg(t.mappedRect().top());
            d.device.clear();
            d.axis.drawGridLines(&d.painter, KvPen(), KvPen(), KvPoint(0, 0), KvPoint(400, 0));
            for (const Item &l : d.lines())
                out << QStringLiteral("grid %1").arg(l.line.y1());
            return out;
        };
        const QStringList fromWritten = marks(written);
        const QStringList fromPlain = marks(plain);
        // Five steps up the axis: numbers at them and a grid line at each.
        QVERIFY2(fromPlain.filter(QStringLiteral("text")).size() >= 5, qPrintable(fromPlain.join('\n')));
        QVERIFY2(fromPlain.filter(QStringLiteral("grid")).size() >= 5, qPrintable(fromPlain.join('\n')));
        if (!oneNumber.isEmpty())
            QVERIFY(!fromWritten.filter(QStringLiteral("text ") + oneNumber + QLatin1Char(' ')).isEmpty());
        QCOMPARE(fromWritten, fromPlain);
    }

    void tinyTypedStepsAreCapped()
    {
        KvOptionAxis r = record("-10", "10");
        r.AutoMinor = false;
        r.AutoMajor = false;
        r.Minor = "1E-9";
        r.Major = "1E-9";
        LaidAxis<> laid(r, KvPoint(100, 300), KvPoint(600, 300));
        laid.draw();
        QVERIFY(laid.device.count(Item::Line) <= 2 * KvAxis5::MaxSteps + 10);
        laid.device.clear();
        laid.axis.drawGridLines(&laid.painter, KvPen(Qt::gray), KvPen(Qt::black), KvPoint(0, -100), KvPoint(0, 100));
        QVERIFY(laid.device.count(Item::Line) <= 2 * KvAxis5::MaxSteps);
    }

    void gridLines()
    {
        // -10..10, major 5, minor 1: 16 minor lines (21 positions less 5 on the majors),
        // 5 major lines including zero
        KvOptionAxis r = record("-10", "10");
        LaidAxis<> laid(r, KvPoint(100, 300), KvPoint(600, 300));
        TbnRecordingDevice &device = laid.device;
        KvAxis5 &axis = laid.axis;
        QPainter &p = laid.painter;
        KvPen minorPen(QColor(200, 200, 200)), majorPen(QColor(150, 150, 150));
        axis.drawGridLines(&p, minorPen, majorPen, KvPoint(0, -100), KvPoint(0, 100));
        int minor = 0, major = 0;
        for (const Item &l : device.items(Item::Line)) {
            QCOMPARE(l.line.dy(), 200.0);
            if (l.pen.color() == minorPen.color())
                ++minor;
            else
                ++major;
        }
        QCOMPARE(major, 5);
        QCOMPARE(minor, 16);

        // typed steps 0.3 and 0.1 over 0..1.2: a major line every 3 minor steps (0.3 / 0.1
        // is 2.9999999999999996 in binary), so 5 major lines and 13 - 5 = 8 minor ones
        {
            KvOptionAxis t = record("0", "1.2");
            t.AutoMin = t.AutoMax = false;
            t.AutoMajor = t.AutoMinor = false;
            t.Major = "0.3";
            t.Minor = "0.1";
            t.ExpandScaleForArrows = false;
            axis.computeRange(KvPoint(100, 300), KvPoint(600, 300), &p, t, laid.map.planeRegions);
            device.clear();
            axis.drawGridLines(&p, minorPen, majorPen, KvPoint(0, -100), KvPoint(0, 100));
            int tenths = 0, majors = 0;
            for (const Item &l : device.items(Item::Line))
                ++(l.pen.color() == minorPen.color() ? tenths : majors);
            QCOMPARE(majors, 5);
            QCOMPARE(tenths, 8);
        }

        // an entered minor step "0" draws no minor lines
        r.AutoMinor = false;
        r.Minor = "0";
        axis.computeRange(KvPoint(100, 300), KvPoint(600, 300), &p, r, laid.map.planeRegions);
        device.clear();
        axis.drawGridLines(&p, minorPen, majorPen, KvPoint(0, -100), KvPoint(0, 100));
        for (const Item &l : device.items(Item::Line))
            QCOMPARE(l.pen.color(), majorPen.color());
    }

    void horizontalRegions()
    {
        KvOptionAxis r = record("-10", "10");
        r.NotateMid = "Time";
        Drawn d(r);
        const QRect *g = d.map.planeRegions;
        QVERIFY(g[5].contains(QPoint(101, 300)));  // the line band
        QVERIFY(g[7].top() > 300);                 // the numbers below the line
        QVERIFY(g[6].right() <= 600 && g[6].left() > 500); // the arrow at the far end
        QVERIFY(!g[9].isEmpty());                  // "x" beyond the end
        QVERIFY(!g[8].isEmpty() && g[8].top() > g[7].top());
        QCOMPARE(d.axis.midNotationRect, g[8]);
        for (int i = 10; i <= 14; ++i)
            QVERIFY(g[i].isNull());
        QVERIFY(d.axis.labelBand > g[8].height());
        // the middle notation is written once, centred under the scale
        QVERIFY(d.numbers().contains("Time"));
    }

    void verticalRegions()
    {
        KvOptionAxis r = record("-10", "10");
        r.setDefaults("Plane-y");
        r.Min = "-10";
        r.Max = "10";
        r.NotateMid = "Height";
        Drawn d(r, KvPoint(300, 500), KvPoint(300, 50));
        const QRect *g = d.map.planeRegions;
        QVERIFY(d.axis.options.placementVertical);
        QVERIFY(g[10].contains(QPoint(300, 400)));
        QVERIFY(g[12].right() < 300);  // numbers to the left
        QVERIFY(!g[11].isEmpty());
        QVERIFY(!g[14].isEmpty());
        // plain text turned upright: taller than wide, left of the numbers
        QVERIFY(g[13].height() > g[13].width());
        QVERIFY(g[13].right() <= g[12].left());
        for (int i = 5; i <= 9; ++i)
            QVERIFY(g[i].isNull());
        // drawn turned by -90 degrees
        bool turned = false;
        for (const Item &t : d.device.items(Item::Text))
            if (t.text == "Height")
                turned = std::fabs(t.rotation() + 90) < 1e-6 || std::fabs(t.rotation() - 270) < 1e-6;
        QVERIFY(turned);
    }

    // 0..1 in steps of 0.2: a tall axis shows every number; a short one leaves numbers
    // out until none overlaps its neighbour, and keeps every tick.
    void numbersNeverOverlap_data()
    {
        QTest::addColumn<int>("span");
        QTest::addColumn<bool>("all");
        QTest::newRow("tall") << 400 << true;
        QTest::newRow("short") << 40 << false;
        QTest::newRow("tiny") << 8 << false;
    }
    void numbersNeverOverlap()
    {
        QFETCH(int, span);
        QFETCH(bool, all);
        KvOptionAxis r;
        r.setDefaults("Plane-y");
        r.Min = "0";
        r.Max = "1";
        r.AutoMajor = r.AutoMinor = false;
        r.Major = "0.2";
        r.Minor = "0.1";
        r.NotateEnd.clear();
        r.NotateMid.clear();
        r.ExpandScaleForArrows = false;
        Drawn d(r, KvPoint(300, 500), KvPoint(300, 500 - span));
        QVector<QRectF> rects;
        QStringList shown;
        for (const Item &t : d.device.items(Item::Text)) {
            rects << t.mappedRect();
            shown << t.text;
        }
        if (all)
            QCOMPARE(shown, QStringList({"0.2", "0.4", "0.6", "0.8", "1"}));
        else
            QVERIFY2(shown.size() < 5, qPrintable(shown.join(' ')));
        for (int i = 0; i < rects.size(); ++i)
            for (int j = i + 1; j < rects.size(); ++j)
                QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(shown[i] + " / " + shown[j]));
        int major = 0;
        for (const Item &l : d.lines())
            if (std::fabs(length(l.line) - 2 * r.AxisPipSize) < 1e-6)
                ++major;
        QCOMPARE(major, 5);
    }

    // Far from the steps of everyday data the numbers still read the values in 1-2-5
    // steps, written out in full.
    void numbersOfAnySize_data()
    {
        QTest::addColumn<QString>("max");
        QTest::addColumn<QStringList>("numbers");
        // 3e12 / 8 = 3.75e11 -> steps of 5e11
        QTest::newRow("1e12") << "3000000000000"
                              << QStringList{ "500000000000", "1000000000000", "1500000000000", "2000000000000",
                                              "2500000000000", "3000000000000" };
        // 8e15 / 8 = 1e15 -> steps of 2e15, the largest still written in full
        QTest::newRow("1e15") << "8000000000000000"
                              << QStringList{ "2000000000000000", "4000000000000000",
                                              "6000000000000000", "8000000000000000" };
        // 8e20 / 8 = 1e20 -> steps of 2e20, written with their power of ten
        QTest::newRow("1e20") << "800000000000000000000"
                              << QStringList{ "2E20", "4E20", "6E20", "8E20" };
        // 3e300 / 8 = 3.75e299 -> steps of 5e299
        QTest::newRow("1e300") << formatNumber(3e300, 0)
                               << QStringList{ "5E299", "1E300", "1.5E300", "2E300", "2.5E300", "3E300" };
        // 0.00000008 / 8 = 0.00000001 -> steps of 0.00000002
        QTest::newRow("1e-8") << "0.00000008"
                              << QStringList{ "0.00000002", "0.00000004", "0.00000006", "0.00000008" };
        // 8e-13 / 8 = 1e-13 -> steps of 2e-13
        QTest::newRow("1e-13") << "0.0000000000008"
                               << QStringList{ "2E-13", "4E-13", "6E-13", "8E-13" };
    }
    void numbersOfAnySize()
    {
        QFETCH(QString, max);
        KvOptionAxis r;
        r.setDefaults("Plane-y");
        r.Min = "0";
        r.Max = max;
        r.NotateEnd.clear();
        r.NotateMid.clear();
        r.ExpandScaleForArrows = false;
        Drawn d(r, KvPoint(300, 550), KvPoint(300, 50));
        QTEST(d.numbers(), "numbers");
    }

    void extentsAreAnAxisBand()
    {
        QImage image(10, 10, QImage::Format_ARGB32);
        QPainter p(&image);
        KvOptionAxis r = record("-10", "10");
        KvAxis5 axis;
        const int v = axis.verticalExtent(&p, r, 0);
        const int h = axis.horizontalExtent(&p, r, 0);
        QVERIFY(v > 0 && h > 0);
        // a longer number needs a wider vertical band
        r.Max = "100000";
        QVERIFY(axis.verticalExtent(&p, r, 0) > v);
    }
};

QTEST_MAIN(TestAxisDraw)
#include "tst_axisdraw.moc"
