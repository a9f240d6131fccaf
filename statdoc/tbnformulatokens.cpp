/*
 * Classifies token codes by fixed tables and rewrites formula or number text from one pair of
 * separators to another. Whether a code is a function follows from its argument count, while the
 * dependence on row 0 is a list of its own, so a new whole-column function has to be entered in
 * both switches.
 */
#include "tbnformulatokens.h"

#include "tbnnumbertext.h"

int tbnTokenArgumentCount(int code)
{
    switch (code) {
    case TbnTokSin: case TbnTokCos: case TbnTokTan: case TbnTokAsin: case TbnTokAcos:
    case TbnTokAtan: case TbnTokAbs: case TbnTokGint: case TbnTokExp: case TbnTokLn:
    case TbnTokLog: case TbnTokSqrt: case TbnTokCosh: case TbnTokSinh: case TbnTokTanh:
    case TbnTokSec: case TbnTokCosec: case TbnTokCot: case TbnTokFisher: case TbnTokNormP:
    case TbnTokNormQ: case TbnTokNormPdf: case TbnTokZScore: case TbnTokRand:
    case TbnTokSortCol: case TbnTokSortColD: case TbnTokDeviation: case TbnTokFreqTable:
    case TbnTokSort: case TbnTokSortD: case TbnTokRankA: case TbnTokRank:
    case TbnTokPercentile: case TbnTokStanine: case TbnTokDecile: case TbnTokCumFreqTable:
    case TbnTokGroupE: case TbnTokTriangular:
        return 1;
    case TbnTokMpa: case TbnTokRound: case TbnTokGroupN: case TbnTokGroup:
    case TbnTokRandGeometric: case TbnTokRandBernoulli: case TbnTokSeasonalise:
    case TbnTokRandPoisson: case TbnTokRandExponential: case TbnTokRandChiSquared:
    case TbnTokRandStudent:
        return 2;
    case TbnTokInc: case TbnTokRandBetween: case TbnTokStandardize: case TbnTokRandNormal:
    case TbnTokRandBinomial: case TbnTokRandNegBinomial: case TbnTokPredictX:
    case TbnTokPredictY: case TbnTokResidualX: case TbnTokResidualY: case TbnTokFibonacci:
    case TbnTokRandLognormal:
        return 3;
    case TbnTokRandHypergeometric: case TbnTokTribonacci:
        return 4;
    case TbnTokDiceRoll:
        return 7;
    case TbnTokBiDataGen: case TbnTokTsdGen:
        return 9;
    // Numbers, column references and operators end here. A function code left out of the cases
    // would also give 0 and so not count as a function.
    default:
        return 0;
    }
}

bool tbnTokenIsFunction(int code)
{
    return tbnTokenArgumentCount(code) > 0;
}

bool tbnTokenNeedsRowZero(int code)
{
    switch (code) {
    case TbnTokMpa: case TbnTokSortCol: case TbnTokSortColD: case TbnTokFreqTable:
    case TbnTokSort: case TbnTokSortD: case TbnTokRankA: case TbnTokRank:
    case TbnTokPercentile: case TbnTokStanine: case TbnTokDecile: case TbnTokCumFreqTable:
    case TbnTokGroupN: case TbnTokGroup: case TbnTokGroupE: case TbnTokPredictX:
    case TbnTokPredictY: case TbnTokResidualX: case TbnTokResidualY: case TbnTokSeasonalise:
    case TbnTokBiDataGen: case TbnTokTsdGen: case TbnTokFibonacci: case TbnTokTribonacci:
        return true;
    default:
        return false;
    }
}

// The static is filled once, on the first call, and concurrent first calls wait for it. The
// reference returned stays valid until the program ends.
const TbnFormulaSeparators &tbnFormulaSeparators()
{
    // The formula language keeps the characters it started with, even if the
    // system locale changes while the program runs.
    static const TbnFormulaSeparators separators = [] {
        const KvLocaleSeparators locale;
        return TbnFormulaSeparators{locale.decimalPoint, locale.listSeparator};
    }();
    return separators;
}

QString tbnFormulaWithSeparators(const QString &formula, const TbnFormulaSeparators &from,
                                 const TbnFormulaSeparators &to)
{
    if (from == to)
        return formula;
    const QChar stop = QLatin1Char(';');
    QString text = formula;
    // Both separators are exchanged in one pass so that no character is converted twice. From
    // point and comma to comma and semicolon, "1.5,2" becomes "1,5;2"; replacing the points first
    // and the commas after would give "1;5;2".
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == from.listSeparator) {
            text[i] = to.listSeparator;
        } else if (c == from.decimalPoint) {
            text[i] = to.decimalPoint;
        } else if (c == stop && to.listSeparator == stop) {
            // Reached only when the semicolon was not a separator in the source text. With the
            // same two pairs, "A+1;B" becomes "A+1"; kept, the semicolon would now be read as a
            // list separator. When the target separates lists by another character, the semicolon
            // and what follows stay in the text.
            text.truncate(i);
            break;
        }
    }
    return text;
}

QString tbnNumberTextWithSeparators(const QString &text, const TbnFormulaSeparators &from,
                                    const TbnFormulaSeparators &to)
{
    // Only the decimal points are compared, as a number text holds no list: pairs that differ in
    // the list separator alone leave it unchanged.
    if (from.decimalPoint == to.decimalPoint)
        return text;
    QString converted = text;
    converted.replace(from.decimalPoint, to.decimalPoint);
    return converted;
}
