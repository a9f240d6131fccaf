// Formula functions whose value at a row depends on that row alone: elementary
// mathematics, the normal distribution, a cell against its column's statistics, the
// random generators and the number sequences.

#include "tabulonevaluate.h"
#include "tbnnormal.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHalfPi = 1.570796327;  // the arcsine's value at ±1, as the language gives it
constexpr double kSequenceLimit = 1e9;   // sequence terms from here on are not shown

// A result that is not a finite number is an arithmetic failure.
double checked(double x)
{
    return std::isfinite(x) ? x : Tbn_CALC_ERROR;
}

double elementary(int code, double x)
{
    switch (code) {
    case TbnTokSin: return std::sin(x);
    case TbnTokCos: return std::cos(x);
    case TbnTokTan: return checked(std::sin(x) / std::cos(x));
    case TbnTokAsin:
        if (x <= -1)
            return -kHalfPi;
        if (x >= 1)
            return kHalfPi;
        return std::atan(x / std::sqrt(1 - x * x));
    case TbnTokAcos:
        // The angle in 0..π; beyond ±1 the nearer end.
        if (x <= -1)
            return Tbn_PI;
        if (x >= 1)
            return 0;
        return std::acos(x);
    case TbnTokAtan: return std::atan(x);
    case TbnTokAbs: return std::fabs(x);
    case TbnTokGint: return std::floor(x); // the greatest integer not above x
    case TbnTokExp: return checked(std::exp(x));
    case TbnTokLn: return x > 0 ? std::log(x) : -Tbn_CALC_ERROR;
    case TbnTokLog: return x > 0 ? std::log(x) / std::log(10.0) : -Tbn_CALC_ERROR;
    case TbnTokSqrt: return x >= 0 ? std::sqrt(x) : -Tbn_CALC_ERROR;
    case TbnTokCosh:
        return (x >= -200 && x <= 200) ? (std::exp(x) + std::exp(-x)) / 2 : Tbn_CALC_ERROR;
    case TbnTokSinh:
        return (x >= -200 && x <= 200) ? (std::exp(x) - std::exp(-x)) / 2 : Tbn_CALC_ERROR;
    case TbnTokTanh:
        return (x >= -200 && x <= 200) ? (std::exp(x) - std::exp(-x)) / (std::exp(x) + std::exp(-x))
                                       : Tbn_CALC_ERROR;
    case TbnTokSec: return std::cos(x) == 0 ? Tbn_CALC_ERROR : checked(1 / std::cos(x));
    case TbnTokCosec: return std::sin(x) == 0 ? Tbn_CALC_ERROR : checked(1 / std::sin(x));
    case TbnTokCot: return std::sin(x) == 0 ? Tbn_CALC_ERROR : checked(std::cos(x) / std::sin(x));
    case TbnTokFisher: return (x > -1 && x < 1) ? std::log((1 + x) / (1 - x)) / 2 : Tbn_CALC_ERROR;
    case TbnTokNormP: return normalLowerTail(x);
    case TbnTokNormQ: return normalUpperTail(x);
    default: return normalDensity(x); // TbnTokNormPdf
    }
}

// 10^d by repeated squaring; a negative d gives 1 / 10^|d|.
double powerOfTen(int d)
{
    double result = 1;
    double base = 10;
    for (int e = d < 0 ? -d : d; e > 0; e >>= 1) {
        if (e & 1)
            result *= base;
        base *= base;
    }
    return d < 0 ? 1 / result : result;
}

// floor(value · 10^d + 0.5) / 10^d; values beyond the reach of doubles stay as they are.
double roundTo(double value, int d)
{
    d = tbnClampInt(d, -308, 308);
    const double scale = powerOfTen(d);
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || scale == 0)
        return value;
    const double r = std::floor(scaled + 0.5) / scale;
    return std::isfinite(r) ? r : value;
}

// A count argument: truncated and brought into 0..10000; a missing or unreadable
// count counts nothing.
int countArgument(double x)
{
    if (tbnIsMissing(x) || std::isnan(x))
        return 0;
    return tbnClampCount(x);
}

// The rows whose index lies below a count compared as a number (2.5 admits the rows
// 0 to 2), at most 10000; a missing or unreadable count admits none.
int rowsBelow(double x)
{
    if (tbnIsMissing(x) || std::isnan(x))
        return 0;
    return tbnClampCount(std::ceil(x));
}

// A size argument of a generator (trials, items, degrees of freedom, die faces): its
// whole part, 0 for a negative or unreadable one; -1 when it lies beyond the sizes
// that the variates draw exactly.
int sizeArgument(double x)
{
    if (std::trunc(x) > KvRandomStreams::MaxSize)
        return -1;
    return tbnTruncClamp(x, 0, KvRandomStreams::MaxSize);
}

} // namespace

bool TabulonEvaluate::evaluateRowFunction(int code, TbnValueStack &stack, TbnEvalContext &context)
{
    const int row = context.row;
    switch (code) {
    case TbnTokSin: case TbnTokCos: case TbnTokTan: case TbnTokAsin: case TbnTokAcos:
    case TbnTokAtan: case TbnTokAbs: case TbnTokGint: case TbnTokExp: case TbnTokLn:
    case TbnTokLog: case TbnTokSqrt: case TbnTokCosh: case TbnTokSinh: case TbnTokTanh:
    case TbnTokSec: case TbnTokCosec: case TbnTokCot: case TbnTokFisher: case TbnTokNormP:
    case TbnTokNormQ: case TbnTokNormPdf: {
        const double x = stack.popValue();
        stack.pushValue(tbnIsMissing(x) ? Tbn_MISSING_VALUE : elementary(code, x));
        return true;
    }

    case TbnTokRound: {
        const double decimals = stack.popValue();
        double value;
        const TbnStackItem *item = stack.top();
        if (!item) {
            // Only the decimals were given: the value comes from column A.
            const TabulonColumn3 *a = context.column(0);
            value = a ? a->valueForRow(row).value : Tbn_MISSING_VALUE;
        } else if (item->columnTag >= 0 && item->columnTag < Tbn_COLUMN_COUNT) {
            const TabulonColumn3 *c = context.column(item->columnTag);
            value = c ? c->valueForRow(row).value : Tbn_MISSING_VALUE;
            stack.popValue();
        } else {
            value = stack.popValue();
        }
        stack.pushValue((tbnIsMissing(value) || tbnIsMissing(decimals))
                            ? Tbn_MISSING_VALUE : roundTo(value, tbnTruncToInt(decimals)));
        return true;
    }

    case TbnTokZScore: case TbnTokDeviation: case TbnTokStandardize: {
        double mean = 0, sd = 1;
        if (code == TbnTokStandardize) {
            sd = stack.popValue();
            mean = stack.popValue();
        }
        const int tag = stack.popColumn();
        TabulonColumn3 *column = (tag >= 0 && tag < Tbn_COLUMN_COUNT) ? context.column(tag) : nullptr;
        const double cell = column ? column->valueForRow(row).value : Tbn_MISSING_VALUE;
        if (tbnIsMissing(cell) || tbnIsMissing(mean) || tbnIsMissing(sd)) {
            stack.pushValue(Tbn_MISSING_VALUE);
            return true;
        }
        const double columnMean = column->cachedMean(tableRows);
        const double columnSD = column->cachedPopulationSD(tableRows);
        double result;
        if (code == TbnTokDeviation)
            result = cell - columnMean;
        else if (columnSD == 0)
            result = Tbn_MISSING_VALUE; // every value alike: no standard score
        else
            result = (cell - columnMean) / columnSD * sd + mean;
        stack.pushValue(result);
        return true;
    }

    case TbnTokPercentile: case TbnTokStanine: case TbnTokDecile: {
        const int tag = stack.popColumn();
        TabulonColumn3 *column = (tag >= 0 && tag < 26) ? context.column(tag) : nullptr;
        if (!column) {
            stack.pushValue(Tbn_MISSING_VALUE);
            return true;
        }
        if (row == 0) {
            column->computeStatistics(tableRows);
            column->computePercentiles(tableRows);
        }
        const double x = column->valueForRow(row).value;
        if (tbnIsMissing(x)) {
            // An empty row has no place among the values, above or below them.
            stack.pushValue(Tbn_MISSING_VALUE);
            return true;
        }
        double result;
        if (code == TbnTokStanine) {
            int i = 0;
            while (i < 9 && x > column->stanineBounds[i])
                ++i;
            result = i == 0 ? 1 : i;
        } else {
            int i = 0;
            while (i < 100 && !(x <= column->percentiles[i]))
                ++i;
            result = code == TbnTokDecile ? i / 10.0 : i;
        }
        stack.pushValue(result);
        return true;
    }

    default:
        break;
    }

    // ---- Generators and sequences: the count is the last argument --------------------
    switch (code) {
    case TbnTokInc: case TbnTokRand: case TbnTokRandBetween: case TbnTokRandNormal:
    case TbnTokRandBinomial: case TbnTokRandHypergeometric: case TbnTokRandGeometric:
    case TbnTokRandBernoulli: case TbnTokRandNegBinomial: case TbnTokRandPoisson:
    case TbnTokRandExponential: case TbnTokRandLognormal: case TbnTokRandChiSquared:
    case TbnTokRandStudent: case TbnTokDiceRoll: case TbnTokFibonacci: case TbnTokTribonacci:
    case TbnTokTriangular:
        break;
    default:
        return false;
    }

    const double countValue = stack.popValue();
    // The equally likely, Bernoulli and binomial draws compare the row with the count
    // itself; the others take its whole part.
    const bool comparesCount = code == TbnTokRandBetween || code == TbnTokRandBernoulli
        || code == TbnTokRandBinomial;
    const int count = comparesCount ? rowsBelow(countValue) : countArgument(countValue);
    double args[6] = {0, 0, 0, 0, 0, 0};
    const int n = tbnTokenArgumentCount(code) - 1;
    for (int k = n - 1; k >= 0; --k)
        args[k] = stack.popValue();
    rowLimit = count;
    const bool inRange = row < count;
    if (tbnIsMissing(countValue) || std::isnan(countValue))
        noteNoValue(tr("The number of values to generate must be a plain number, such as 50."));
    else if (count < 1)
        noteNoValue(tr("The number of values to generate must be at least 1."));
    // Why a row in range gets no value; a row beyond the count gets none anyway.
    const auto refuse = [&](const QString &why) {
        if (inRange)
            noteNoValue(why);
    };
    const QString largest = QString::number(KvRandomStreams::MaxSize);
    const QString probabilityRange = tr("The probability of success must lie from 0 to 1.");
    KvRandomStreams &rs = randomStreams;
    double result = Tbn_MISSING_VALUE;

    switch (code) {
    case TbnTokInc:
        result = args[0] + row * args[1];
        break;
    case TbnTokRand:
        result = rs.random(); // drawn at every row
        break;
    case TbnTokRandBetween:
        if (!(std::fabs(std::trunc(args[0])) <= KvRandomStreams::MaxSize
              && std::fabs(std::trunc(args[1])) <= KvRandomStreams::MaxSize))
            refuse(tr("The low and high integers must lie from -%1 to %1.").arg(largest));
        else if (inRange)
            result = rs.equilikely(tbnTruncToInt(args[0]), tbnTruncToInt(args[1]));
        break;
    case TbnTokRandNormal:
        result = std::floor(rs.normal(args[0], args[1]) * 100 + 0.5) / 100; // drawn at every row
        break;
    case TbnTokRandBinomial: {
        const int trials = sizeArgument(args[0]);
        if (!(args[1] >= 0 && args[1] <= 1))
            refuse(probabilityRange);
        else if (trials < 0)
            refuse(tr("The number of attempts must be at most %1.").arg(largest));
        else if (inRange)
            result = rs.binomial(trials, args[1]);
        break;
    }
    case TbnTokRandHypergeometric: {
        const int draws = sizeArgument(args[0]);
        const int population = sizeArgument(args[1]);
        const int successes = sizeArgument(args[2]);
        if (draws < 0 || population < 0 || successes < 0)
            refuse(tr("The numbers of items must be at most %1.").arg(largest));
        else if (!(population >= successes && population >= draws))
            refuse(tr("The numbers of items representing a success and of items drawn must "
                      "not exceed the total number of items."));
        else if (inRange)
            result = rs.hypergeometric(draws, successes, population);
        break;
    }
    case TbnTokRandGeometric:
        // p is the chance of success at each trial; with none there is no first success.
        if (!(args[0] > 0 && args[0] <= 1))
            refuse(tr("The probability of success must be above 0 and at most 1."));
        else if (!std::isfinite(std::log(1.0 / KvRandomStreams::Modulus) / std::log1p(-args[0])))
            // The longest wait a draw can give would pass the largest number.
            refuse(tr("The probability of success is too small to draw from."));
        else if (inRange)
            result = rs.trialsToFirstSuccess(args[0]);
        break;
    case TbnTokRandBernoulli:
        if (!(args[0] >= 0 && args[0] <= 1))
            refuse(probabilityRange);
        else if (inRange)
            result = rs.bernoulli(args[0]);
        break;
    case TbnTokRandNegBinomial: {
        // Successes wanted r and the chance of success p: r + the failures before them.
        const int r = tbnTruncToInt(args[0]);
        const double p = args[1];
        if (!(p >= 0.01 && p <= 1 && r >= 4 && r <= 100))
            refuse(tr("The number of successes required must lie from 4 to 100 and the "
                      "probability of success from 0.01 to 1."));
        else if (inRange)
            result = r + rs.negBinomial(r, 1 - p);
        break;
    }
    case TbnTokRandPoisson:
        if (!(args[0] >= 0 && args[0] <= KvRandomStreams::MaxSize))
            refuse(tr("The average number of successes must lie from 0 to %1.").arg(largest));
        else if (inRange)
            result = rs.poisson(args[0]);
        break;
    case TbnTokRandExponential: {
        const double x = rs.exponential(args[0]); // drawn at every row
        if (args[0] > 0)
            result = x;
        else
            refuse(tr("The rate parameter must be above 0."));
        break;
    }
    case TbnTokRandLognormal: {
        const double x = rs.lognormal(args[0], args[1]); // drawn at every row
        if (args[1] > 0)
            result = checked(x);
        else
            refuse(tr("The standard deviation must be above 0."));
        break;
    }
    case TbnTokRandChiSquared: case TbnTokRandStudent: {
        // Beyond the largest size nothing is drawn.
        const int df = sizeArgument(args[0]);
        const int drawn = std::max(df, 0);
        const double x = code == TbnTokRandChiSquared ? rs.chisquare(drawn) : rs.student(drawn); // every row
        if (df >= 1)
            result = x;
        else
            refuse(tr("The degrees of freedom must lie from 1 to %1.").arg(largest));
        break;
    }
    case TbnTokDiceRoll: {
        int faces[6];
        bool sized = true;
        for (int k = 0; k < 6; ++k) {
            faces[k] = sizeArgument(args[k]);
            sized = sized && faces[k] >= 0;
        }
        if (!sized)
            refuse(tr("A die may have at most %1 faces.").arg(largest));
        else if (inRange)
            result = rs.diceRoll(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
        break;
    }
    case TbnTokFibonacci: case TbnTokTribonacci: {
        // The last terms ride in rowCarry from row to row.
        const int terms = code == TbnTokFibonacci ? 2 : 3;
        double term;
        if (row < terms) {
            if (row == 0) {
                for (int k = 0; k < terms; ++k)
                    rowCarry[k] = args[k];
            }
            term = args[row];
        } else {
            term = 0;
            for (int k = 0; k < terms; ++k)
                term += rowCarry[k];
            for (int k = 0; k + 1 < terms; ++k)
                rowCarry[k] = rowCarry[k + 1];
            rowCarry[terms - 1] = term;
        }
        // Only sums are held back from 1e9 on; the given terms show as they are.
        if (row < terms || term < kSequenceLimit)
            result = term;
        break;
    }
    default: { // TbnTokTriangular
        const double t = (row + 1.0) * (row + 2.0) / 2;
        if (t < kSequenceLimit)
            result = t;
        break;
    }
    }
    stack.pushValue(inRange ? result : Tbn_MISSING_VALUE);
    return true;
}
