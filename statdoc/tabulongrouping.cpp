// Grouping a column into classes, frequency tables by classes, cumulative
// frequencies, and the generated time series.

#include "tabuloncolumn3.h"
#include "tbnnicestep.h"
#include "tbnnumeric.h"
#include "tbnrand.h"

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <vector>

namespace {

constexpr int kMaxClasses = 10000;

// The first 1-2-5 step that is not below d (the smallest step a double holds for
// anything smaller). d is to be the quotient the user reads (tbnDecimalQuotient), not
// one with binary noise. The steps go on over every power of ten, so a range of
// 1.3e9 in about ten classes gets classes 2e8 wide, not a single class.
double stepNotBelow(double d)
{
    return tbnOneTwoFiveSteps().stepNotBelow(d);
}

TabulonCell classCell(double lower, double upper)
{
    TabulonCell c;
    c.value = lower;
    c.upper = upper;
    c.rebuildText();
    c.frequency = 0;
    c.kind = TbnCellNormal;
    return c;
}

// The power of ten that makes every given number whole, when one up to 10^15 does
// (0.02 and 0.25 give 100), else 0. A decimal typed by the user is the double nearest
// to it, and the whole number over the power gives back that very double.
double decimalScale(std::initializer_list<double> numbers)
{
    TbnDecimalScale scale;
    for (double x : numbers) {
        if (!scale.add(x))
            return 0;
    }
    return scale.valid() ? scale.factor() : 0;
}

// Class bounds on the grid origin + k * width. Each bound is worked out from k alone,
// never by adding widths one after another, and is put on the decimal grid of the
// origin and the width where they have one: three steps of 0.1 from 0 give 0.3 itself,
// so that 0.3 opens the class "0.3-0.4" that it shows, rather than 0.30000000000000004,
// which would drop the value 0.3 into the class below.
class ClassGrid
{
public:
    ClassGrid(double origin, double width)
        : origin(origin), width(width), scale(decimalScale({origin, width}))
    {
    }

    double bound(double k) const
    {
        const double x = origin + k * width;
        return scale > 0 ? std::nearbyint(x * scale) / scale : x;
    }

    // The grid step (counted from the origin) of the class that holds x.
    double stepOf(double x) const
    {
        double k = std::floor((x - origin) / width);
        // The division may land just beside the step that the bounds give.
        if (bound(k) > x)
            k -= 1;
        else if (bound(k + 1) <= x)
            k += 1;
        return k;
    }

private:
    double origin;
    double width;
    double scale;
};

// Appends classes of the grid from step k on while keepGoing(lower) holds, at most 10000.
template<typename Condition>
void appendClasses(QList<TabulonCell> &out, const ClassGrid &grid, double k, Condition keepGoing)
{
    double lower = grid.bound(k);
    while (keepGoing(lower) && out.size() < kMaxClasses) {
        k += 1;
        const double upper = grid.bound(k);
        out.append(classCell(lower, upper));
        lower = upper;
    }
}

// The class that a value falls into: the last whose lower bound is not above it, or
// -1 below the first class. The lower bounds increase, so a binary search finds it.
int classOf(const QList<TabulonCell> &classes, double x)
{
    const auto it = std::upper_bound(classes.cbegin(), classes.cend(), x,
                                     [](double v, const TabulonCell &c) { return v < c.value; });
    return static_cast<int>(it - classes.cbegin()) - 1;
}

} // namespace

double niceStep(double a, double b, int n)
{
    const double d = tbnDecimalQuotient(a, b, n);
    return d > 0 ? stepNotBelow(d) : 1;
}

void TabulonColumn3::groupByWidth(double width, QList<TabulonCell> &out, bool automatic, double start)
{
    computeStatistics(out);
    out.clear();
    if (!(width > 0) || !std::isfinite(width))
        return; // no width, no classes (and no endless loop)

    // The classes are centred on multiples of the width, and the first is the one that
    // holds the smallest counted value: the class centred on the multiple below it would
    // be empty whenever that value lies in the upper half of a width (4 with a width of
    // 5 would start an empty class -2.5 to 2.5), and a polygon's end half a class below
    // it would fall outside the room the graph leaves.
    if (!automatic && start <= minimum) {
        const ClassGrid grid(start, width);
        appendClasses(out, grid, 0, [this](double l) { return maximum > l; });
    } else {
        const ClassGrid grid(-width / 2, width);
        appendClasses(out, grid, grid.stepOf(minimum), [this](double l) { return maximum > l; });
    }
    if (out.isEmpty())
        return;

    for (const TabulonCell &cell : qAsConst(m_cells)) {
        if (cell.frequency == 0 || tbnIsMasked(cell) || tbnIsMissing(cell.value))
            continue;
        const int k = classOf(out, cell.value);
        if (k < 0)
            continue; // below the first class
        TabulonCell &c = out[k];
        c.frequency += cell.frequency;
        if ((cell.kind & TbnCellKindMask) == TbnCellHighlighted)
            c.kind = tbnMergeKind(c.kind, TbnCellHighlighted);
    }
}

void TabulonColumn3::groupIntoClasses(int classes, QList<TabulonCell> &out)
{
    computeStatistics(out);
    out.clear();
    const double d = (range != 0 && classes >= 2) ? tbnDecimalQuotient(minimum, maximum, classes - 1) : 1;
    const double width = stepNotBelow(d);
    if (classes < 1)
        return;

    // A class whose lower bound equals the maximum is still made.
    const auto upToMaximum = [this](double l) { return l <= maximum; };
    const ClassGrid centred(-width / 2, width);
    const double k = centred.stepOf(minimum);
    if (centred.bound(k) < 0 && minimum > 0)
        appendClasses(out, ClassGrid(0, width), 0, upToMaximum);
    else
        appendClasses(out, centred, k, upToMaximum);

    for (const TabulonCell &cell : qAsConst(m_cells)) {
        if (cell.frequency == 0 || tbnIsMasked(cell) || tbnIsMissing(cell.value))
            continue;
        const int k = classOf(out, cell.value);
        if (k >= 0)
            out[k].frequency += cell.frequency;
    }
}

void TabulonColumn3::frequencyTableByClasses(QList<TabulonCell> classes, QList<TabulonCell> &out)
{
    computeStatistics(out);
    out.clear();

    // The catch-all takes the values outside every class: the first class without
    // bounds, else an "Other" class of our own at the end.
    int catchAll = -1;
    for (const TabulonCell &given : qAsConst(classes)) {
        TabulonCell c = given;
        c.frequency = 0;
        if (catchAll < 0 && tbnIsMissing(c.value) && tbnIsMissing(c.upper))
            catchAll = out.size();
        out.append(c);
        if (out.size() >= kMaxClasses)
            break;
    }
    const bool ownCatchAll = catchAll < 0;
    if (ownCatchAll) {
        TabulonCell other;
        other.text = QCoreApplication::translate("TabulonColumn3", "Other");
        other.frequency = 0;
        catchAll = out.size();
        out.append(other);
    }

    for (const TabulonCell &cell : qAsConst(m_cells)) {
        if (tbnIsMasked(cell))
            continue;
        const double x = cell.value;
        // A class without a lower bound (the catch-all) stands behind every number, and
        // one without an upper bound reaches beyond every number: the values above the
        // missing-value number find their classes as all others do.
        int m = 0;
        while (m < out.size() && m < kMaxClasses && !tbnOrderedBefore(x, out.at(m).value))
            ++m;
        if (m > 0 && !tbnIsMissing(out.at(m - 1).value) && tbnOrderedBefore(x, out.at(m - 1).upper))
            out[m - 1].frequency += cell.frequency;
        else
            out[catchAll].frequency += cell.frequency;
    }

    if (out.at(catchAll).frequency == 0) {
        if (ownCatchAll) {
            out.removeAt(catchAll);
        } else {
            TabulonCell &c = out[catchAll];
            c.text.clear(); // an empty class that counted nothing
        }
    }
}

void TabulonColumn3::cumulativeFrequencies(double tolerance, QList<TabulonCell> &out)
{
    frequencyTable(tolerance, out);
    // The running totals as they are: a column's cumulative frequencies end at its n.
    double total = 0;
    for (TabulonCell &c : out) {
        if (tbnIsMissing(c.value))
            continue;
        total += c.frequency;
        c.frequency = total;
    }
}

void TabulonColumn3::generateTimeSeries(int seasonLength, double base, double p, double q, int trendType,
                                        double noise, double seasonal, int unused, int rows)
{
    Q_UNUSED(unused);
    rows = tbnClampCount(rows);
    if (seasonLength < 1 || seasonLength > Tbn_MAX_COUNT) {
        // No seasons to offset: nothing but missing rows.
        for (int i = 0; i < rows; ++i) {
            setValue(i, Tbn_MISSING_VALUE);
            setFrequency(i, 0);
        }
        return;
    }

    // The trend; rows without a finite trend are missing and stay out of the range.
    std::vector<char> valid(static_cast<std::size_t>(rows), 0);
    double largest = -1e14, smallest = 1e15;
    for (int i = 0; i < rows; ++i) {
        const double x = i;
        double trend;
        switch (trendType) {
        case 1: trend = base + p * x + q * x * x; break;
        case 2: trend = base * std::pow(x, p); break;
        case 3: trend = base * std::exp(p * x); break;
        case 4: trend = base + p * std::log(x); break;
        case 6: trend = std::fabs(x) > 1e-7 ? base + p / x : Tbn_MISSING_VALUE; break;
        default:
            // Linear for the other types up to 6; above, the row keeps what it holds.
            trend = trendType > 6 ? valueForRow(i).value : base + p * x;
            break;
        }
        if (tbnIsMissing(trend) || !std::isfinite(trend)) {
            setValue(i, Tbn_MISSING_VALUE);
            setFrequency(i, 0);
            continue;
        }
        setValue(i, trend);
        setFrequency(i, 1);
        valid[static_cast<std::size_t>(i)] = 1;
        largest = std::max(largest, trend);
        smallest = std::min(smallest, trend);
    }
    const double range = largest >= smallest ? largest - smallest : 0;
    double factor = 100;
    if (range > 1)
        factor = 10;
    if (range > 100)
        factor = 1;
    if (range > 1000)
        factor = 0.1;

    // Seasonal offsets that sum to 0.
    std::vector<double> offsets(static_cast<std::size_t>(seasonLength), 0.0);
    double sum = 0;
    for (int j = 0; j < seasonLength - 1; ++j) {
        const double r = tbnRand();
        offsets[static_cast<std::size_t>(j)] = (2 * r / Tbn_RAND_MAX - 1) * range * 2 * seasonal;
        sum += offsets[static_cast<std::size_t>(j)];
    }
    offsets[static_cast<std::size_t>(seasonLength - 1)] = -sum;

    const double e = std::max(seasonal, 0.4);
    for (int j = 0; j < rows; ++j) {
        const double r = tbnRand(); // drawn for every row, so each row's noise is its own
        if (!valid[static_cast<std::size_t>(j)])
            continue;
        const double v = valueForRow(j).value + offsets[static_cast<std::size_t>(j % seasonLength)]
            + range * (2 * r / Tbn_RAND_MAX - 1) * e * noise;
        const double rounded = std::floor(factor * v + 0.5) / factor;
        if (std::isfinite(rounded)) {
            setValue(j, rounded);
        } else {
            setValue(j, Tbn_MISSING_VALUE);
            setFrequency(j, 0);
        }
    }
}
