// Whole columns from a fitted model: predicted values, residuals, and generated
// bivariate data.

#include "tabulontwocolumndata.h"

#include "tbnrand.h"

#include <cmath>

namespace {

// Starts a row of a filled column: frequency 1 and no text.
void resetRow(TabulonColumn3 *target, int row)
{
    target->setFrequency(row, 1);
    target->setText(row, QString());
}

// Writes a number, or the missing value with frequency 0 (also for a value that is
// not a finite number).
void writeRow(TabulonColumn3 *target, int row, double value)
{
    if (tbnIsMissing(value) || !std::isfinite(value)) {
        target->setValue(row, Tbn_MISSING_VALUE);
        target->setFrequency(row, 0);
    } else {
        target->setValue(row, value);
    }
}

double uniform15()
{
    return static_cast<double>(tbnRand()) / Tbn_RAND_MAX;
}

} // namespace

void TabulonTwoColumnData::fillPredicted(int xColumn, int yColumn, int type, TabulonColumn3 *target,
                                         bool residual)
{
    computeRegression(xColumn, yColumn, type);
    const TabulonColumn3 *xc = column(xColumn);
    const TabulonColumn3 *yc = column(yColumn);
    if (!target || !xc || !yc)
        return;
    const bool known = type >= Tbn_REG_LINEAR && type <= Tbn_REG_RECIP;
    const bool fitted = m_result.isFitted();
    const int limit = pairedRowLimit(xColumn, yColumn);
    for (int r = 0; r < limit; ++r) {
        const double x = xc->valueForRow(r).value;
        resetRow(target, r);
        if (tbnIsMissing(x)) {
            writeRow(target, r, Tbn_MISSING_VALUE);
        } else if (known) {
            writeRow(target, r, fitted ? modelValue(type, m_result.a, m_result.b, m_result.c, x)
                                       : Tbn_MISSING_VALUE);
        }
    }
    if (!residual)
        return;

    // The observed minus the predicted y, where there is a prediction.
    const int rows = std::max(xc->rowCount(), yc->rowCount());
    for (int r = 0; r < rows; ++r) {
        const double p = target->valueForRow(r).value;
        if (tbnIsMissing(p))
            continue;
        const double y = yc->valueForRow(r).value;
        writeRow(target, r, tbnIsMissing(y) ? Tbn_MISSING_VALUE : y - p);
    }
}

void TabulonTwoColumnData::fillPredictedY(int xColumn, int yColumn, int type, TabulonColumn3 *target)
{
    fillPredicted(xColumn, yColumn, type, target, false);
}

void TabulonTwoColumnData::fillResidualY(int xColumn, int yColumn, int type, TabulonColumn3 *target)
{
    fillPredicted(xColumn, yColumn, type, target, true);
}

// The model solved for x at y, with the coefficients of the last computation.
double TabulonTwoColumnData::predictedX(double y) const
{
    const double a = m_result.a, b = m_result.b, c = m_result.c;
    const double tiny = 1e-7;
    switch (m_result.type) {
    case Tbn_REG_LINEAR:
    case Tbn_REG_MEDMED:
        return std::fabs(b) > tiny ? (y - a) / b : Tbn_MISSING_VALUE;
    case Tbn_REG_QUAD: {
        const double d = b * b - 4 * c * (a - y);
        if (!(std::fabs(c) > tiny) || !(d >= 0))
            return Tbn_MISSING_VALUE;
        const double r1 = (std::sqrt(d) - b) / (2 * c);
        const double r2 = (-std::sqrt(d) - b) / (2 * c);
        return std::fabs(y - r2) > std::fabs(y - r1) ? r1 : r2;
    }
    case Tbn_REG_POWER:
        return (std::fabs(a) > tiny && std::fabs(b) > tiny) ? std::pow(y / a, 1 / b) : Tbn_MISSING_VALUE;
    case Tbn_REG_EXP:
        return std::fabs(b) > tiny ? (std::log(y) - std::log(a)) / b : Tbn_MISSING_VALUE;
    case Tbn_REG_LN:
        return std::fabs(b) > tiny ? std::exp((y - a) / b) : Tbn_MISSING_VALUE;
    case Tbn_REG_RECIP:
        return std::fabs(y - a) > tiny ? b / (y - a) : Tbn_MISSING_VALUE;
    default:
        return Tbn_MISSING_VALUE;
    }
}

void TabulonTwoColumnData::fillPredictedX(int xColumn, int yColumn, int type, TabulonColumn3 *target)
{
    computeRegression(xColumn, yColumn, type);
    const TabulonColumn3 *yc = column(yColumn);
    if (!target || !column(xColumn) || !yc)
        return;
    const bool known = type >= Tbn_REG_LINEAR && type <= Tbn_REG_RECIP;
    const bool fitted = m_result.isFitted();
    for (int r = 0; r < Tbn_MAX_ROWS; ++r) {
        resetRow(target, r);
        const double y = yc->valueForRow(r).value;
        if (tbnIsMissing(y))
            writeRow(target, r, Tbn_MISSING_VALUE);
        else if (known)
            writeRow(target, r, fitted ? predictedX(y) : Tbn_MISSING_VALUE);
    }
}

void TabulonTwoColumnData::fillResidualX(int xColumn, int yColumn, int type, TabulonColumn3 *target)
{
    fillPredictedX(xColumn, yColumn, type, target);
    const TabulonColumn3 *xc = column(xColumn);
    if (!target || !xc || !column(yColumn))
        return;
    for (int r = 0; r < Tbn_MAX_ROWS; ++r) {
        const TabulonCell p = target->cellForRow(r);
        if (p.frequency == 0)
            continue;
        const double x = xc->valueForRow(r).value;
        writeRow(target, r, (tbnIsMissing(x) || tbnIsMissing(p.value)) ? Tbn_MISSING_VALUE : x - p.value);
    }
}

// ---- Bivariate data ----------------------------------------------------------------------------

void TabulonTwoColumnData::generateBivariateData(double xMin, double xMax, double a, double b, double c,
                                                 int type, double r, int count,
                                                 TabulonColumn3 *xTarget, TabulonColumn3 *yTarget)
{
    count = tbnClampCount(count);
    if (!xTarget || !yTarget || xTarget == yTarget || !std::isfinite(xMin) || !std::isfinite(xMax))
        return;
    if (xMax < xMin)
        std::swap(xMin, xMax);
    const double range = xMax - xMin;

    // Generated numbers keep as many decimals as the range calls for.
    double p = 100;
    if (range > 1000)
        p = 0.1;
    else if (range > 100)
        p = 1;
    else if (range > 1)
        p = 10;
    auto rounded = [p](double v) { return std::floor(p * v + 0.5) / p; };

    for (int i = 0; i < count; ++i) {
        // Rounding to the grid may step past an end of the range: keep inside it.
        const double x = std::min(std::max(rounded(xMin + uniform15() * range), xMin), xMax);
        xTarget->setValue(i, x);
        xTarget->setFrequency(i, 1);
    }

    // The noise is tuned on the fit of the equation itself, which reads only the x it
    // can take: 1/x has no value at 0, ln x and the logarithms of the power fit none at
    // or below 0. A row outside stays out of the tuning (one x of 0 would fail the whole
    // reciprocal fit and leave every y without noise); it keeps its y where the equation
    // still gives one, with noise of the tuned size.
    const auto tunable = [type](double x) {
        switch (type) {
        case Tbn_REG_RECIP: return std::fabs(x) > 1e-7;
        case Tbn_REG_LN: case Tbn_REG_POWER: return x > 0;
        default: return true;
        }
    };
    std::vector<double> exact(static_cast<std::size_t>(count));
    std::vector<int> untuned; // rows with a y outside the tuning
    m_pairs.clear();
    m_pairSource = PairSource();
    m_pairs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double x = xTarget->valueForRow(i).value;
        const double y = modelValue(type, a, b, c, x);
        exact[static_cast<std::size_t>(i)] = y;
        yTarget->setValue(i, y);
        yTarget->setFrequency(i, 1);
        if (tbnIsMissing(y))
            continue; // no y to scatter
        if (tunable(x))
            m_pairs.push_back(Pair{i, x, y, 1, 1});
        else
            untuned.push_back(i);
    }
    pairsChanged();

    const double target = std::fabs(r);
    double g = 1;
    if (type == Tbn_REG_QUAD) {
        QList<TabulonCell> scratch;
        yTarget->computeStatistics(scratch);
        // A correlation near 0 asks for unbounded noise: keep it finite.
        g = (yTarget->maximum - yTarget->minimum) / 3 / std::max(target, 0.01);
    }

    if (std::fabs(target - 1) <= 0.01)
        return; // on the model exactly: yTarget already holds the values

    const int tuned = static_cast<int>(m_pairs.size());
    int n = tuned;
    // Scales the noise by the excess of one side: the larger the excess, the more rows
    // take new noise and the larger the step.
    const auto adjust = [&](double excess, double small, double medium, double large) {
        if (excess <= 0.01)
            return false;
        n = tuned / 3;
        g *= small;
        if (excess > 0.05) {
            n = tuned;
            g *= medium;
            if (excess > 0.1)
                g *= large;
        }
        return true;
    };
    for (int pass = 0; pass < 100 && tuned > 0; ++pass) {
        for (int j = 0; j < n; ++j) {
            Pair &pair = m_pairs[static_cast<std::size_t>(j)];
            const double noisy = rounded(exact[static_cast<std::size_t>(pair.row)] + (uniform15() - 0.5) * g);
            if (std::isfinite(noisy))
                pair.y = noisy;
        }
        pairsChanged();
        double h;
        switch (type) {
        case Tbn_REG_POWER: fitPower(); h = std::fabs(m_fit.c); break;
        case Tbn_REG_EXP: fitExponential(); h = std::fabs(m_fit.c); break;
        case Tbn_REG_LN: fitLogarithmic(); h = std::fabs(m_fit.c); break;
        case Tbn_REG_RECIP: fitReciprocal(); h = std::fabs(m_fit.c); break;
        case Tbn_REG_QUAD: h = target; break;
        default:
            m_fit.type = Tbn_REG_LINEAR;
            fitLinear();
            h = std::fabs(m_fit.c);
            break;
        }
        const double over = h - target;  // too much correlation: more noise
        const double under = target - h; // too little: less noise
        if (!adjust(over, 1.01, 1.1, 1.8))
            adjust(under, 0.99, 0.9, 0.6);
        if (std::fabs(under) <= 0.01)
            break;
    }

    for (const Pair &pair : m_pairs)
        yTarget->setValue(pair.row, pair.y);
    for (const int row : untuned) {
        const double noisy = rounded(exact[static_cast<std::size_t>(row)] + (uniform15() - 0.5) * g);
        if (std::isfinite(noisy))
            yTarget->setValue(row, noisy);
    }
}
