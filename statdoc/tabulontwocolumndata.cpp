// Bivariate statistics of two columns and the seven regression fits.

#include "tabulontwocolumndata.h"

#include "tabulondata3.h"
#include "tbnnumbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The x entries of positive weight, where some weight is a share or has decimals (the
// fits' least number of points then counts them); 0 while every weight is a whole count,
// which the counts' sum checks as it always has.
class PointsOfShares
{
public:
    void add(double frequency)
    {
        if (frequency > 0)
            ++m_points;
        if (frequency != std::floor(frequency))
            m_shares = true;
    }
    double points() const { return m_shares ? m_points : 0; }

private:
    double m_points = 0;
    bool m_shares = false;
};

// A value with its weight and its place, for medians and the order of x values.
struct Weighted
{
    double value;
    double frequency;
    int row;   // page row: equal values put the later row first, as the sorted column does
    int index; // position in the paired rows
};

bool byOrder(const Weighted &a, const Weighted &b)
{
    return a.value < b.value || (a.value == b.value && a.row > b.row);
}

// byOrder as a function object: the selections inline its comparison instead of
// calling through a pointer for each of their many comparisons.
struct ByOrder
{
    bool operator()(const Weighted &a, const Weighted &b) const { return byOrder(a, b); }
};

void sortWeighted(std::vector<Weighted> &v)
{
    std::sort(v.begin(), v.end(), ByOrder());
}

// An x value of the median-median fit where every pair counts once, with the pair's
// place. The pairs are in row order, so the later place is the later row, and ByUnitOrder
// decides every comparison as byOrder does on the same entries with their rows.
struct UnitKey
{
    double value;
    int index;
};

struct ByUnitOrder
{
    bool operator()(const UnitKey &a, const UnitKey &b) const
    {
        return a.value < b.value || (a.value == b.value && a.index > b.index);
    }
};

bool countsOnce(const std::vector<Weighted> &v)
{
    return std::all_of(v.cbegin(), v.cend(), [](const Weighted &w) { return w.frequency == 1; });
}

// Whether a weight counts: a positive, finite frequency (the column statistics leave
// the others out as well).
inline bool counts(double frequency)
{
    return frequency > 0 && std::isfinite(frequency);
}

// Ranks counted through the values repeated by their frequencies, as the column
// statistics count them (0 = the smallest), the frequencies taken as written. Entries
// whose weight does not count are passed over.
class WeightedRanks
{
public:
    explicit WeightedRanks(const std::vector<Weighted> &sorted) : m_sorted(sorted)
    {
        double total = 0;
        m_totals.reserve(sorted.size());
        for (const Weighted &w : sorted) {
            if (counts(w.frequency)) {
                total += w.frequency;
                if (w.frequency != std::floor(w.frequency))
                    m_whole = false;
            }
            m_totals.push_back(total);
        }
        n = total;
    }

    double n = 0;

    // Whether every counted weight is a whole number: counts rank by the rules of whole
    // ranks, other weights by their share of the total.
    bool whole() const { return m_whole; }

    // The value at whole rank k: the first entry whose running total passes k.
    double at(double k) const
    {
        if (k >= n || k < 0 || m_totals.empty())
            return Tbn_MISSING_VALUE;
        const auto it = std::upper_bound(m_totals.cbegin(), m_totals.cend(), k);
        if (it == m_totals.cend())
            return Tbn_MISSING_VALUE;
        return m_sorted[static_cast<std::size_t>(it - m_totals.cbegin())].value;
    }

    // The value where the running total reaches position; where it reaches it exactly
    // at the end of one value, the mean of that value and the next (as the column
    // statistics read weights that are no counts). Sums of decimal weights carry
    // rounding: a total within a ten-billionth part of n of the position reaches it.
    double atShare(double position) const
    {
        if (!(n > 0) || m_totals.empty())
            return Tbn_MISSING_VALUE;
        const double tolerance = n * 1e-10;
        const std::size_t reaching = firstAbove(position - tolerance, true);
        if (reaching >= m_totals.size())
            return lastCounted();
        const std::size_t passing = firstAbove(position + tolerance, false);
        if (passing == reaching || passing >= m_totals.size())
            return m_sorted[reaching].value;
        return average(m_sorted[reaching].value, m_sorted[passing].value);
    }

    static double average(double a, double b)
    {
        return (tbnIsMissing(a) || tbnIsMissing(b)) ? Tbn_MISSING_VALUE : (a + b) / 2;
    }

    double median() const
    {
        if (!(n > 0))
            return Tbn_MISSING_VALUE;
        if (!m_whole)
            return atShare(n / 2);
        const double h = std::floor(n / 2);
        return std::fmod(n, 2) == 1 ? at(h) : average(at(h - 1), at(h));
    }

private:
    // The first counted entry whose running total reaches the position (orEqual) or
    // passes it.
    std::size_t firstAbove(double position, bool orEqual) const
    {
        for (std::size_t i = 0; i < m_totals.size(); ++i) {
            if (!counts(m_sorted[i].frequency))
                continue;
            if (orEqual ? m_totals[i] >= position : m_totals[i] > position)
                return i;
        }
        return m_totals.size();
    }

    double lastCounted() const
    {
        for (std::size_t i = m_totals.size(); i-- > 0;) {
            if (counts(m_sorted[i].frequency))
                return m_sorted[i].value;
        }
        return Tbn_MISSING_VALUE;
    }

    const std::vector<Weighted> &m_sorted;
    std::vector<double> m_totals;
    bool m_whole = true;
};

// The median of values that each count once, by selection instead of a sort.
double unitMedian(std::vector<double> &v)
{
    if (v.empty())
        return Tbn_MISSING_VALUE;
    const std::size_t h = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(h), v.end());
    const double upper = v[h];
    if (v.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(h));
    return WeightedRanks::average(lower, upper);
}

// Work buffers of the median-based fits, kept between fits: each is some hundred
// kilobytes for a full column, and allocating them afresh maps and faults in new
// pages every time.
struct FitScratch
{
    std::vector<UnitKey> keys;
    std::vector<Weighted> xs;
    std::vector<Weighted> residuals;
    std::vector<Weighted> third;
    std::vector<Weighted> thirdX;
    std::vector<double> values;
    std::vector<double> medianValues;
    std::vector<double> ys;
};

FitScratch &fitScratch()
{
    thread_local FitScratch scratch;
    return scratch;
}

double weightedMedian(std::vector<Weighted> &v)
{
    if (countsOnce(v)) {
        std::vector<double> &values = fitScratch().medianValues;
        values.clear();
        values.reserve(v.size());
        for (const Weighted &w : v)
            values.push_back(w.value);
        return unitMedian(values);
    }
    sortWeighted(v);
    return WeightedRanks(v).median();
}

// Solves the 3×3 system m·s = v by elimination with partial pivoting.
bool solve3(double m[3][3], double v[3], double s[3])
{
    for (int k = 0; k < 3; ++k) {
        int p = k;
        for (int i = k + 1; i < 3; ++i) {
            if (std::fabs(m[i][k]) > std::fabs(m[p][k]))
                p = i;
        }
        if (m[p][k] == 0)
            return false;
        if (p != k) {
            for (int j = 0; j < 3; ++j)
                std::swap(m[k][j], m[p][j]);
            std::swap(v[k], v[p]);
        }
        for (int i = k + 1; i < 3; ++i) {
            const double f = m[i][k] / m[k][k];
            for (int j = k; j < 3; ++j)
                m[i][j] -= f * m[k][j];
            v[i] -= f * v[k];
        }
    }
    for (int k = 2; k >= 0; --k) {
        double t = v[k];
        for (int j = k + 1; j < 3; ++j)
            t -= m[k][j] * s[j];
        s[k] = t / m[k][k];
    }
    return true;
}

} // namespace

TabulonTwoColumnData::TabulonTwoColumnData() = default;

void TabulonTwoColumnData::setColumnArray(TabulonColumn3 *columns)
{
    for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
        m_columns[static_cast<std::size_t>(i)] = columns ? columns + i : nullptr;
}

void TabulonTwoColumnData::setColumnArray(const std::array<TabulonColumn3 *, Tbn_COLUMN_COUNT> &columns)
{
    m_columns = columns;
}

void TabulonTwoColumnData::setColumnArray(TabulonData3 &document)
{
    for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
        m_columns[static_cast<std::size_t>(i)] = document.column(i);
}

TabulonColumn3 *TabulonTwoColumnData::column(int index) const
{
    if (index < 0 || index >= Tbn_COLUMN_COUNT)
        return nullptr;
    return m_columns[static_cast<std::size_t>(index)];
}

// ---- Pairing ------------------------------------------------------------------------------

bool TabulonTwoColumnData::weighedByFrequencyColumn(int index) const
{
    if (index < 0 || index >= Tbn_COLUMN_COUNT - 2)
        return false; // column Z and the row numbers have no frequency column beside them
    TabulonColumn3 *right = column(index + 1);
    TabulonColumn3 *own = column(index);
    return right && own && own->type() != TbnColumnFrequency && right->type() == TbnColumnFrequency;
}

int TabulonTwoColumnData::pairedRowLimit(int xColumn, int yColumn) const
{
    const TabulonColumn3 *x = column(xColumn);
    const TabulonColumn3 *y = column(yColumn);
    if (!x || !y)
        return 0;
    // The row-number column holds all 10000 rows: the other column sets the extent.
    if (xColumn == Tbn_ROW_NUMBER_COLUMN && yColumn != Tbn_ROW_NUMBER_COLUMN)
        return y->rowCount();
    if (yColumn == Tbn_ROW_NUMBER_COLUMN && xColumn != Tbn_ROW_NUMBER_COLUMN)
        return x->rowCount();
    return std::max(x->rowCount(), y->rowCount());
}

TbnRegressionResult TabulonTwoColumnData::computeRegression(int xColumn, int yColumn, int type)
{
    m_fit = TbnRegressionResult();
    m_fit.type = type;
    m_xColumn = xColumn;
    m_yColumn = yColumn;

    const TabulonColumn3 *xc = column(xColumn);
    const TabulonColumn3 *yc = column(yColumn);
    if (!xc || !yc) {
        m_pairs.clear();
        m_pairSource = PairSource();
        m_logXReady = m_logYReady = false;
        m_unitPairs = false;
        failFit(TbnRegNoData); // nothing to pair
        m_result = m_fit;
        return m_result;
    }

    const int limit = pairedRowLimit(xColumn, yColumn);
    const bool xWeighed = weighedByFrequencyColumn(xColumn);
    const bool yWeighed = weighedByFrequencyColumn(yColumn);
    const PairSource &last = m_pairSource;
    if (last.x == xc && last.y == yc && last.xVersion == xc->cellsVersion()
        && last.yVersion == yc->cellsVersion() && last.limit == limit && last.xWeighed == xWeighed
        && last.yWeighed == yWeighed) {
        // The same cells as the last pairing: its pairs hold.
        m_fit.unpairedFrequency = last.unpairedFrequency;
        m_fit.pairCount = last.pairCount;
        fitPairs(type);
        return m_result;
    }
    m_pairs.clear();
    m_logXReady = m_logYReady = false;

    // Walk both sparse cell lists together; a row without a cell reads as the default
    // cell (missing, frequency 0), so it is unpaired and only the other cell counts.
    const QVector<TabulonCell> &xs = xc->cells();
    const QVector<TabulonCell> &ys = yc->cells();
    // The hot loop of every regression: the list ends are read once, and the pairs go
    // into a local vector (its ends stay in registers), handed back at the end.
    Pairs out;
    out.swap(m_pairs);
    out.reserve(static_cast<std::size_t>(std::min(xs.size(), ys.size())));
    QVector<TabulonCell>::const_iterator xi = xs.cbegin();
    QVector<TabulonCell>::const_iterator yi = ys.cbegin();
    const QVector<TabulonCell>::const_iterator xEnd = xs.cend();
    const QVector<TabulonCell>::const_iterator yEnd = ys.cend();
    double pairs = 0;
    bool unpairedFrequency = false;
    bool unitPairs = true;
    while (true) {
        const int xr = xi != xEnd ? xi->row : Tbn_MAX_ROWS;
        const int yr = yi != yEnd ? yi->row : Tbn_MAX_ROWS;
        if (xr != yr) {
            // A cell alone on its row: never paired, its frequency counts as unpaired.
            const bool xFirst = xr < yr;
            if ((xFirst ? xr : yr) >= limit)
                break;
            const TabulonCell &lone = xFirst ? *xi++ : *yi++;
            if (lone.frequency != 0)
                unpairedFrequency = true;
            continue;
        }
        if (xr >= limit)
            break;
        const TabulonCell &x = *xi++;
        const TabulonCell &y = *yi++;
        const bool paired = (x.frequency != 0) & (y.frequency != 0) & !tbnIsMissing(x.value)
            & !tbnIsMissing(y.value) & !tbnIsMasked(x) & !tbnIsMasked(y);
        if (!paired) {
            if (x.frequency != 0 || y.frequency != 0)
                unpairedFrequency = true;
            continue;
        }
        // A value weighed by its frequency column against a plain column: the pair
        // weighs what the frequency column gives, as written (2.5, 0.125 and 3E9 as
        // they are; a share below 1 is not lost to the plain cell's 1). Two weighed
        // columns give the larger weight.
        double f = x.frequency;
        if (x.frequency != y.frequency) {
            if (xWeighed != yWeighed)
                f = xWeighed ? x.frequency : y.frequency;
            else
                f = std::max(x.frequency, y.frequency);
        }
        // A weight below 0 or not finite (typed "-5" or "1/0") weighs nothing, as in the
        // column statistics: every fit and the pair count leave the pair out.
        if (!counts(f))
            continue;
        pairs += f;
        unitPairs &= f == 1;
        out.push_back(Pair{xr, x.value, y.value, f, f});
    }
    out.swap(m_pairs);
    m_unitPairs = unitPairs;
    if (unpairedFrequency)
        m_fit.unpairedFrequency = true;
    // As the column's n: a sum past the largest double stays the largest double.
    m_fit.pairCount = std::isfinite(pairs) ? pairs : std::numeric_limits<double>::max();
    m_pairSource = PairSource{ xc, yc, xc->cellsVersion(), yc->cellsVersion(), limit,
                               m_fit.unpairedFrequency, m_fit.pairCount, xWeighed, yWeighed };
    fitPairs(type);
    return m_result;
}

void TabulonTwoColumnData::fitPairs(int type)
{
    switch (type) {
    case Tbn_REG_LINEAR: fitLinear(); break;
    case Tbn_REG_QUAD: fitQuadratic(); break;
    case Tbn_REG_POWER: fitPower(); break;
    case Tbn_REG_EXP: fitExponential(); break;
    case Tbn_REG_LN: fitLogarithmic(); break;
    case Tbn_REG_MEDMED: fitMedianMedian(); break;
    case Tbn_REG_RECIP: fitReciprocal(); break;
    default: break;
    }
    m_result = m_fit;
}

// ---- Fits ----------------------------------------------------------------------------------

void TabulonTwoColumnData::startFit(int type)
{
    m_fit.type = type;
    m_fit.status = TbnRegFitted;
}

void TabulonTwoColumnData::failFit(int status)
{
    // A failed fit keeps no coefficients of earlier data.
    m_fit.status = status;
    m_fit.a = m_fit.b = m_fit.c = 0;
    m_fit.covariance = m_fit.sumOfProducts = 0;
}

bool TabulonTwoColumnData::countsAllowFit(double nx, double ny, double points, int minimum,
                                          int tooFew)
{
    if (nx != ny) {
        failFit(TbnRegDifferentCounts);
        return false;
    }
    const double counted = std::max(nx, points);
    if (!(counted >= minimum)) {
        failFit(counted >= 1 ? tooFew : TbnRegNoData);
        return false;
    }
    return true;
}

// The least-squares line through the paired rows as read gives them: read(i, x, y)
// sets the i-th pair's values in the model's variables, or returns false to leave the
// pair out. The transformed fits read through their transformation, so no transformed
// copy of the pairs is made.
template <typename Read>
void TabulonTwoColumnData::linearOnPairs(Read read)
{
    const Pair *const rows = m_pairs.data();
    const std::size_t count = m_pairs.size();
    m_fit.status = TbnRegFitted;

    // Counts and means as the column statistics give them (n is the sum of the
    // frequencies as written).
    // The sums are taken about the first value of each column and compensated, so
    // that values with a large common part keep their digits.
    // Values near the ends of the double range are taken in units of a power of two
    // (kx, ky) near their largest size: exact, and their squares and products then
    // stay within range. The first pass runs in those units only when its own sums
    // overflowed.
    double nx = 0, ny = 0, x0 = 0, y0 = 0;
    double weightX = 0, weightY = 0;
    PointsOfShares points;
    TbnCompensatedSum dx, dy;
    TbnLargestMagnitude largestX, largestY;
    const auto firstPass = [&](double kx, double ky) {
        nx = ny = x0 = y0 = weightX = weightY = 0;
        points = PointsOfShares();
        dx = dy = TbnCompensatedSum();
        if (m_unitPairs) {
            // Every frequency is 1: the counts are exact, the weights are the counts,
            // and a product with the frequency is the other factor itself.
            double rowsRead = 0;
            for (std::size_t i = 0; i < count; ++i) {
                double x, y;
                if (!read(i, x, y))
                    continue;
                largestX.add(x);
                largestY.add(y);
                x *= kx;
                y *= ky;
                if (rowsRead == 0) {
                    x0 = x;
                    y0 = y;
                }
                rowsRead += 1;
                dx.add(x - x0);
                dy.add(y - y0);
            }
            nx = ny = weightX = weightY = rowsRead;
        } else {
            bool haveX = false, haveY = false;
            TbnCompensatedSum wx, wy;
            for (std::size_t i = 0; i < count; ++i) {
                const Pair &p = rows[i];
                Pair r{p.row, 0, 0, p.fx, p.fy};
                if (!read(i, r.x, r.y))
                    continue;
                if (r.fx != 0) {
                    largestX.add(r.x);
                    r.x *= kx;
                    if (!haveX) {
                        x0 = r.x;
                        haveX = true;
                    }
                    nx += r.fx;
                    points.add(r.fx);
                    wx.add(r.fx);
                    dx.add(r.fx * (r.x - x0));
                }
                if (r.fy != 0) {
                    largestY.add(r.y);
                    r.y *= ky;
                    if (!haveY) {
                        y0 = r.y;
                        haveY = true;
                    }
                    ny += r.fy;
                    wy.add(r.fy);
                    dy.add(r.fy * (r.y - y0));
                }
            }
            weightX = wx.value();
            weightY = wy.value();
        }
    };
    firstPass(1.0, 1.0);
    const double kx = largestX.binaryScale();
    const double ky = largestY.binaryScale();
    if (!std::isfinite(dx.value()) || !std::isfinite(dy.value()))
        firstPass(kx, ky);
    else {
        x0 *= kx;
        y0 *= ky;
        // Scaling by a power of two is exact, the carry included.
        dx.sum *= kx;
        dx.carry *= kx;
        dy.sum *= ky;
        dy.carry *= ky;
    }
    if (!countsAllowFit(nx, ny, points.points(), 2, TbnRegOnePoint))
        return;
    const double n = nx;
    // Σf·x / n with Σf·x = F·x0 + Σf·(x - x0); F, the compensated sum of the same
    // frequencies, differs from n only by rounding.
    const double mx = x0 * (weightX / n) + dx.value() / n;
    const double my = y0 * (weightY / n) + dy.value() / n;

    // Second pass about the means: Σxy/n - x̄ȳ cancels when the spread is small beside
    // the values.
    TbnCompensatedSum sxx, syy, sxy, products;
    if (m_unitPairs) {
        for (std::size_t i = 0; i < count; ++i) {
            double x, y;
            if (!read(i, x, y))
                continue;
            x *= kx;
            y *= ky;
            const double u = x - mx;
            const double v = y - my;
            sxx.add(u * u);
            syy.add(v * v);
            sxy.add(u * v);
            products.add(x * y);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const Pair &p = rows[i];
            Pair r{p.row, 0, 0, p.fx, p.fy};
            if (!read(i, r.x, r.y))
                continue;
            r.x *= kx;
            r.y *= ky;
            if (r.fx != 0) {
                const double d = r.x - mx;
                sxx.add(r.fx * d * d);
            }
            if (r.fy != 0) {
                const double d = r.y - my;
                syy.add(r.fy * d * d);
            }
            if (r.fx != 0 && r.fy != 0) {
                sxy.add(r.fx * (r.x - mx) * (r.y - my));
                products.add(r.x * r.y * r.fx);
            } else {
                m_fit.status = TbnRegUnpaired;
            }
        }
    }
    // In the units: the correlation needs no scaling back, the slope one factor.
    const double cov = sxy.value() / n;
    const double varx = sxx.value() / n;
    const double vary = syy.value() / n;
    m_fit.c = cov / std::sqrt(varx) / std::sqrt(vary);
    m_fit.b = cov / varx * kx / ky;
    m_fit.a = my / ky - m_fit.b * (mx / kx);
    // A covariance or a sum of products beyond the range of a double is missing.
    const auto inRange = [](double v) { return std::isinf(v) ? Tbn_MISSING_VALUE : v; };
    m_fit.covariance = inRange(cov / kx / ky);
    m_fit.sumOfProducts = inRange(products.value() / kx / ky);
}

void TabulonTwoColumnData::fitLinear()
{
    const Pair *const rows = m_pairs.data();
    linearOnPairs([rows](std::size_t i, double &x, double &y) {
        x = rows[i].x;
        y = rows[i].y;
        return true;
    });
}

void TabulonTwoColumnData::fitQuadratic()
{
    startFit(Tbn_REG_QUAD);
    double nx = 0, ny = 0;
    double w = 0, sx = 0;
    PointsOfShares points;
    for (const Pair &r : m_pairs) {
        if (r.fx != 0) {
            nx += r.fx;
            points.add(r.fx);
        }
        if (r.fy != 0)
            ny += r.fy;
        if (r.fx != 0 && r.fy != 0) {
            w += r.fx;
            sx += r.fx * r.x;
        } else {
            m_fit.status = TbnRegUnpaired;
        }
    }
    if (!countsAllowFit(nx, ny, points.points(), 3, TbnRegQuadTooFew))
        return;

    // Least squares in the centred and scaled variable u = (x - m) / s, where the
    // normal equations are well conditioned; then back to powers of x.
    const double m = sx / w;
    // The spread in units of a power of two near the largest deviation, so that the
    // squares of deviations near the ends of the double range stay within it.
    TbnLargestMagnitude largest;
    for (const Pair &r : m_pairs) {
        if (r.fx != 0 && r.fy != 0)
            largest.add(r.x - m);
    }
    const double k = largest.binaryScale();
    double ss = 0;
    for (const Pair &r : m_pairs) {
        if (r.fx != 0 && r.fy != 0) {
            const double d = (r.x - m) * k;
            ss += r.fx * d * d;
        }
    }
    double s = std::sqrt(ss / w) / k;
    if (!(s > 0))
        s = 1; // all x equal: the system below is singular

    double su[5] = {0, 0, 0, 0, 0}; // Σ w·u^k
    double sy[3] = {0, 0, 0};       // Σ w·y·u^k
    for (const Pair &r : m_pairs) {
        if (r.fx == 0 || r.fy == 0)
            continue;
        const double u = (r.x - m) / s;
        const double u2 = u * u;
        const double f = r.fx;
        su[0] += f;
        su[1] += f * u;
        su[2] += f * u2;
        su[3] += f * u2 * u;
        su[4] += f * u2 * u2;
        sy[0] += f * r.y;
        sy[1] += f * u * r.y;
        sy[2] += f * u2 * r.y;
    }
    double mat[3][3] = {{su[0], su[1], su[2]}, {su[1], su[2], su[3]}, {su[2], su[3], su[4]}};
    double v[3] = {sy[0], sy[1], sy[2]};
    double coef[3] = {0, 0, 0};
    if (!solve3(mat, v, coef)) {
        m_fit.a = m_fit.b = m_fit.c = std::nan("");
        return;
    }
    const double alpha = coef[0], beta = coef[1], gamma = coef[2];
    const double ms = m / s;
    m_fit.c = gamma / (s * s);
    m_fit.b = beta / s - 2 * gamma * ms / s;
    m_fit.a = alpha - beta * ms + gamma * ms * ms;
}

void TabulonTwoColumnData::pairsChanged()
{
    m_logXReady = m_logYReady = false;
    m_unitPairs = std::all_of(m_pairs.cbegin(), m_pairs.cend(),
                              [](const Pair &p) { return p.fx == 1 && p.fy == 1; });
}

const std::vector<double> &TabulonTwoColumnData::pairLogs(bool ofX)
{
    std::vector<double> &logs = ofX ? m_logX : m_logY;
    bool &ready = ofX ? m_logXReady : m_logYReady;
    if (!ready) {
        // Only positive values are read through their logarithm; the others keep a place.
        logs.clear();
        logs.reserve(m_pairs.size());
        for (const Pair &p : m_pairs) {
            const double v = ofX ? p.x : p.y;
            logs.push_back(v > 0 ? std::log(v) : 0);
        }
        ready = true;
    }
    return logs;
}

void TabulonTwoColumnData::transformedFit(int type)
{
    startFit(type);
    const Pair *const rows = m_pairs.data();
    switch (type) {
    case Tbn_REG_POWER: {
        const double *const lx = pairLogs(true).data();
        const double *const ly = pairLogs(false).data();
        linearOnPairs([rows, lx, ly](std::size_t i, double &x, double &y) {
            if (!(rows[i].x > 0 && rows[i].y > 0))
                return false;
            x = lx[i];
            y = ly[i];
            return true;
        });
        break;
    }
    case Tbn_REG_EXP: {
        const double *const ly = pairLogs(false).data();
        linearOnPairs([rows, ly](std::size_t i, double &x, double &y) {
            if (!(rows[i].y > 0))
                return false;
            x = rows[i].x;
            y = ly[i];
            return true;
        });
        break;
    }
    case Tbn_REG_LN: {
        const double *const lx = pairLogs(true).data();
        linearOnPairs([rows, lx](std::size_t i, double &x, double &y) {
            if (!(rows[i].x > 0))
                return false;
            x = lx[i];
            y = rows[i].y;
            return true;
        });
        break;
    }
    default: // reciprocal
        if (std::any_of(m_pairs.cbegin(), m_pairs.cend(), [](const Pair &p) { return p.x == 0; })) {
            failFit(TbnRegReciprocalZero);
            return;
        }
        linearOnPairs([rows](std::size_t i, double &x, double &y) {
            x = 1 / rows[i].x;
            y = rows[i].y;
            return true;
        });
        break;
    }
    if (m_fit.isFitted() && (type == Tbn_REG_POWER || type == Tbn_REG_EXP))
        m_fit.a = std::exp(m_fit.a);
}

void TabulonTwoColumnData::fitPower()
{
    transformedFit(Tbn_REG_POWER);
}

void TabulonTwoColumnData::fitExponential()
{
    transformedFit(Tbn_REG_EXP);
}

void TabulonTwoColumnData::fitLogarithmic()
{
    transformedFit(Tbn_REG_LN);
}

void TabulonTwoColumnData::fitReciprocal()
{
    transformedFit(Tbn_REG_RECIP);
}

void TabulonTwoColumnData::fitMedianMedian()
{
    startFit(Tbn_REG_MEDMED);
    FitScratch &scratch = fitScratch();
    double ny = 0;
    bool unit = true; // every pair counts once: selection instead of sorting
    for (const Pair &p : m_pairs) {
        if (p.fy != 0)
            ny += p.fy;
        if (p.fx != 0 && p.fx != 1)
            unit = false;
    }
    std::vector<Weighted> &xs = scratch.xs;
    std::vector<UnitKey> &keys = scratch.keys;
    xs.clear();
    keys.clear();
    double n = 0;
    bool wholeCounts = true;
    PointsOfShares points;
    if (unit) {
        keys.reserve(m_pairs.size());
        for (std::size_t i = 0; i < m_pairs.size(); ++i) {
            if (m_pairs[i].fx != 0)
                keys.push_back(UnitKey{m_pairs[i].x, static_cast<int>(i)});
        }
        n = static_cast<double>(keys.size());
    } else {
        xs.reserve(m_pairs.size());
        for (std::size_t i = 0; i < m_pairs.size(); ++i) {
            const Pair &p = m_pairs[i];
            if (counts(p.fx)) {
                xs.push_back(Weighted{p.x, p.fx, p.row, static_cast<int>(i)});
                points.add(p.fx);
            }
        }
        sortWeighted(xs);
        const WeightedRanks ranks(xs);
        n = ranks.n;
        wholeCounts = ranks.whole();
    }
    // Two points give no thirds: no line rather than a meaningless one.
    if (!countsAllowFit(n, ny, points.points(), 3, TbnRegOnePoint))
        return;

    double yL, yR, xL, xR;
    if (unit) {
        // The y values of the pairs that hold the first d and the last d entries of x's
        // sorted order (ties fall by their place in that order).
        const int d = static_cast<int>(n) / 3;
        // Only which entries fall into each third matters, and the medians of thirds
        // of single values are the medians of those entries.
        const int size = static_cast<int>(n);
        auto at = [&](int k) { return keys.begin() + k; };
        std::nth_element(at(0), at(d), at(size), ByUnitOrder());
        std::nth_element(at(d), at(size - d), at(size), ByUnitOrder());
        std::vector<double> &ys = scratch.ys;
        std::vector<double> &values = scratch.values;
        auto medians = [&](int from, int to, double &xMedian, double &yMedian) {
            ys.clear();
            values.clear();
            for (int k = from; k < to; ++k) {
                const UnitKey &key = keys[static_cast<std::size_t>(k)];
                values.push_back(key.value);
                ys.push_back(m_pairs[static_cast<std::size_t>(key.index)].y);
            }
            xMedian = unitMedian(values);
            yMedian = unitMedian(ys);
        };
        medians(0, d, xL, yL);
        medians(size - d, size, xR, yR);
    } else {
        // The thirds are counted through the frequencies, as the column statistics rank
        // x: the lowest third holds the first d of the values repeated by their
        // frequencies in x's sorted order, the highest third the last d, and a pair whose
        // frequency straddles the edge of a third lends it only the part that lies
        // inside. Whole counts give thirds of d = n / 3 whole values, rounded down;
        // other weights thirds of exactly a third of n. (Ties in x fall by their place
        // in the sorted order.)
        const double d = wholeCounts ? std::floor(n / 3) : n / 3;
        std::vector<Weighted> &third = scratch.third;
        std::vector<Weighted> &thirdX = scratch.thirdX;
        auto medians = [&](bool lowest, double &xMedian, double &yMedian) {
            third.clear();
            thirdX.clear();
            double left = d;
            const std::size_t size = xs.size();
            for (std::size_t k = 0; k < size && left > 0; ++k) {
                const Weighted &w = xs[lowest ? k : size - 1 - k];
                const double part = std::min(w.frequency, left);
                left -= part;
                const Pair &p = m_pairs[static_cast<std::size_t>(w.index)];
                thirdX.push_back(Weighted{w.value, part, w.row, 0});
                if (counts(p.fy))
                    third.push_back(Weighted{p.y, std::min(p.fy, part), w.row, 0});
            }
            if (!lowest)
                std::reverse(thirdX.begin(), thirdX.end());
            xMedian = thirdX.empty() ? Tbn_MISSING_VALUE : WeightedRanks(thirdX).median();
            sortWeighted(third);
            yMedian = third.empty() ? Tbn_MISSING_VALUE : WeightedRanks(third).median();
        };
        medians(true, xL, yL);
        medians(false, xR, yR);
    }
    const double b = (yR - yL) / (xR - xL);
    m_fit.b = b;

    // Intercept: the median of the residuals y - b·x. While every residual counts once
    // they go straight into the selection's buffer (the weighted median would copy them
    // there itself); the first other frequency falls back to the weighted entries.
    std::vector<double> &unitResiduals = scratch.medianValues;
    unitResiduals.clear();
    unitResiduals.reserve(m_pairs.size());
    const Pair *const pairsEnd = m_pairs.data() + m_pairs.size();
    const Pair *p = m_pairs.data();
    for (; p != pairsEnd; ++p) {
        if ((p->fx != 0) != (p->fy != 0))
            m_fit.status = TbnRegUnpaired;
        if (p->fy != 0) {
            if (p->fy != 1)
                break;
            unitResiduals.push_back(p->y - b * p->x);
        }
    }
    if (p == pairsEnd) {
        m_fit.a = unitMedian(unitResiduals);
        return;
    }
    std::vector<Weighted> &residuals = scratch.residuals;
    residuals.clear();
    residuals.reserve(m_pairs.size());
    for (const Pair &q : m_pairs) {
        if ((q.fx != 0) != (q.fy != 0))
            m_fit.status = TbnRegUnpaired;
        if (q.fy != 0)
            residuals.push_back(Weighted{q.y - b * q.x, q.fy, q.row, 0});
    }
    m_fit.a = weightedMedian(residuals);
}

// ---- Prediction -----------------------------------------------------------------------------

double TabulonTwoColumnData::modelValue(int type, double a, double b, double c, double x)
{
    if (tbnIsMissing(x))
        return Tbn_MISSING_VALUE;
    double y;
    switch (type) {
    case Tbn_REG_LINEAR:
    case Tbn_REG_MEDMED: y = a + b * x; break;
    case Tbn_REG_QUAD: y = a + b * x + c * x * x; break;
    case Tbn_REG_POWER: y = a * std::pow(x, b); break;
    case Tbn_REG_EXP: y = a * std::exp(b * x); break;
    case Tbn_REG_LN: y = a + b * std::log(x); break;
    case Tbn_REG_RECIP:
        if (std::fabs(x) <= 1e-7)
            return Tbn_MISSING_VALUE;
        y = a + b / x;
        break;
    default: return Tbn_MISSING_VALUE;
    }
    return std::isfinite(y) ? y : Tbn_MISSING_VALUE;
}

TabulonValue TabulonTwoColumnData::predictValue(double x, int type) const
{
    TabulonValue v;
    v.value = v.upper = Tbn_MISSING_VALUE;
    v.frequency = 1;
    v.kind = TbnCellNormal;
    if (type < Tbn_REG_LINEAR || type > Tbn_REG_RECIP)
        return v;
    const double y = m_result.isFitted()
        ? modelValue(type, m_result.a, m_result.b, m_result.c, x) : Tbn_MISSING_VALUE;
    if (tbnIsMissing(y)) {
        v.frequency = 0;
        return v;
    }
    v.value = v.upper = y;
    v.rebuildText();
    return v;
}

// ---- Statistics-table rows -----------------------------------------------------------------

QStringList TabulonTwoColumnData::regressionLabels()
{
    return regressionLabels(m_result.type);
}

QString TabulonTwoColumnData::summaryHeading()
{
    return tr("\"- Summary Statistics\"");
}

QStringList TabulonTwoColumnData::regressionLabels(int type)
{
    static const char *const tags[] = {"Tbn_REG_LINEAR", "Tbn_REG_QUAD", "Tbn_REG_POWER", "Tbn_REG_EXP",
                                       "Tbn_REG_LN", "Tbn_REG_MEDMED", "Tbn_REG_RECIP"};
    QStringList labels;
    if (type >= Tbn_REG_LINEAR && type <= Tbn_REG_RECIP) {
        labels << QString::fromLatin1(tags[type]) << tr("n");
        switch (type) {
        case Tbn_REG_LINEAR:
            labels << tr("\"- Linear Regression\"") << tr("r") << tr("y \"intercept\"   a")
                   << tr("\"slope\"   b") << tr("y=a+bx") << tr("\"Covariance\"")
                   << tr("\"Sum of Products\"   SIxy");
            break;
        case Tbn_REG_QUAD:
            labels << tr("\"- Quadratic Regression\"") << tr("a") << tr("b") << tr("c")
                   << tr("y=a+bx+cx2");
            break;
        case Tbn_REG_POWER:
            labels << tr("\"- Power Regression\"") << tr("r") << tr("a") << tr("b") << tr("y=a*x^b");
            break;
        case Tbn_REG_EXP:
            labels << tr("\"- Exponential Regression\"") << tr("r") << tr("a") << tr("b")
                   << tr("y=a*b^x");
            break;
        case Tbn_REG_LN:
            labels << tr("\"- Logarithmic Regression\"") << tr("r") << tr("a") << tr("b")
                   << tr("y=a+b*ln(x)");
            break;
        case Tbn_REG_MEDMED:
            labels << tr("\"- Median Line\"") << tr("y \"intercept\"   a") << tr("\"slope\"   b")
                   << tr("y=a+bx");
            break;
        case Tbn_REG_RECIP:
            labels << tr("\"- Reciprocal Regression\"") << tr("r") << tr("a") << tr("b") << tr("a+b/x");
            break;
        }
    }
    const int variant = type == Tbn_REG_MEDMED ? 2 : 1;
    QStringList summary = TabulonColumn3::statisticLabels(variant);
    if (!summary.isEmpty())
        summary.removeFirst();
    for (int k = 0; k < 2; ++k)
        labels << summaryHeading() << summary;
    return labels;
}

QStringList TabulonTwoColumnData::regressionValues()
{
    const TbnRegressionResult &f = m_result;
    auto num = [](double x) { return TabulonColumn3::statisticText(x, -1); };
    auto isFigure = [](double x) { return std::isfinite(x) && !tbnIsMissing(x); };
    TabulonColumn3 *xc = column(m_xColumn);
    TabulonColumn3 *yc = column(m_yColumn);
    const QString X = xc ? xc->displayName(false) : QString();
    const QString Y = yc ? yc->displayName(false) : QString();
    const QString a = num(f.a), b = num(f.b), c = num(f.c);
    const QString plus = QStringLiteral(" + ");
    const QString eq = QStringLiteral(" = ");

    QStringList values;
    values << formatNumber(f.pairCount, -1) << QString();
    QStringList model;
    switch (f.type) {
    case Tbn_REG_LINEAR:
        model << num(f.c) << a << b << Y + eq + a + plus + b + X << num(f.covariance)
              << num(f.sumOfProducts);
        break;
    case Tbn_REG_QUAD:
        model << a << b << c << Y + eq + a + plus + b + X + plus + c + X + QStringLiteral("^2");
        break;
    case Tbn_REG_POWER:
        model << c << a << b << Y + eq + a + QStringLiteral("*") + X + QStringLiteral("^") + b;
        break;
    case Tbn_REG_EXP:
        model << c << a << b << Y + eq + a + QStringLiteral("*e^(") + b + X + QStringLiteral(")");
        break;
    case Tbn_REG_LN:
        model << c << a << b << Y + eq + a + plus + b + QStringLiteral(" ln(") + X + QStringLiteral(")");
        break;
    case Tbn_REG_MEDMED:
        model << a << b << Y + eq + a + plus + b + X;
        break;
    case Tbn_REG_RECIP:
        model << c << a << b << Y + eq + a + plus + b + QStringLiteral("/(") + X + QStringLiteral(")");
        break;
    default:
        break;
    }
    // An equation with a coefficient that is no finite number is no equation: it reads
    // as the coefficient does.
    const bool quadratic = f.type == Tbn_REG_QUAD;
    const int equation = f.type == Tbn_REG_LINEAR ? 3 : model.size() - 1;
    if (equation >= 0 && equation < model.size()
        && !(isFigure(f.a) && isFigure(f.b) && (!quadratic || isFigure(f.c))))
        model[equation] = TabulonColumn3::statisticText(std::nan(""));
    if (!f.isFitted()) {
        // No fitted model: blank rows rather than numbers of nothing.
        for (QString &t : model)
            t.clear();
    }
    values << model;

    const int variant = f.type == Tbn_REG_MEDMED ? 2 : 1;
    if (xc)
        values << xc->statisticValues(variant);
    if (yc)
        values << yc->statisticValues(variant);
    return values;
}
