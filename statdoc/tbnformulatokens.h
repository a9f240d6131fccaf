#ifndef TBNFORMULATOKENS_H
#define TBNFORMULATOKENS_H

#include <QChar>
#include <QString>

// Token codes of the formula language of computed columns. The numbers are fixed:
// they decide the order of the column references and which codes are functions.
enum TbnStatToken {
    TbnTokEnd = 0,          // no keyword; ends a token list
    TbnTokNumber = 1,       // a number (the token's value)

    // Column references: A..D, F..O, P (never produced by text), S, U..W, Z, Q, X, T;
    // E, Y and R sit at 52..54.
    TbnTokColA = 2, TbnTokColB = 3, TbnTokColC = 4, TbnTokColD = 5,
    TbnTokColF = 6, TbnTokColG = 7, TbnTokColH = 8, TbnTokColI = 9, TbnTokColJ = 10,
    TbnTokColK = 11, TbnTokColL = 12, TbnTokColM = 13, TbnTokColN = 14, TbnTokColO = 15,
    TbnTokColP = 16, TbnTokColS = 17, TbnTokColU = 18, TbnTokColV = 19, TbnTokColW = 20,
    TbnTokColZ = 21, TbnTokColQ = 22, TbnTokColX = 23, TbnTokColT = 24,

    TbnTokMultiply = 25, TbnTokDivide = 26, TbnTokPlus = 27, TbnTokMinus = 28, TbnTokPower = 29,

    TbnTokSin = 30, TbnTokCos = 31, TbnTokTan = 32, TbnTokAsin = 33, TbnTokAcos = 34,
    TbnTokAtan = 35, TbnTokAbs = 36, TbnTokGint = 37,
    TbnTokOpen = 38, TbnTokClose = 39,
    TbnTokExp = 40, TbnTokLn = 41, TbnTokLog = 42, TbnTokSqrt = 43,
    TbnTokCosh = 44, TbnTokSinh = 45, TbnTokTanh = 46,
    TbnTokSec = 47, TbnTokCosec = 48, TbnTokCot = 49,
    TbnTokEquals = 50, TbnTokPi = 51,
    TbnTokColE = 52, TbnTokColY = 53, TbnTokColR = 54,
    TbnTokGreater = 56, TbnTokGreaterEqual = 57, TbnTokLess = 58, TbnTokLessEqual = 59,
    TbnTokStop = 60,        // ";" when it is not the list separator
    TbnTokSeparator = 61,   // the list separator between arguments

    TbnTokFisher = 62, TbnTokNormP = 63, TbnTokZScore = 64, TbnTokInc = 65, TbnTokRand = 66,
    TbnTokNormQ = 67, TbnTokNormPdf = 68, TbnTokRandBetween = 69, TbnTokStandardize = 70,
    TbnTokMpa = 71, TbnTokSortCol = 72, TbnTokSortColD = 73, TbnTokDeviation = 74,
    TbnTokFreqTable = 75, TbnTokRandNormal = 76, TbnTokRound = 77, TbnTokSort = 78,
    TbnTokSortD = 79, TbnTokRankA = 80, TbnTokRank = 81, TbnTokPercentile = 82,
    TbnTokStanine = 83, TbnTokDecile = 84, TbnTokCumFreqTable = 85, TbnTokGroupN = 86,
    TbnTokGroup = 87, TbnTokGroupE = 88, TbnTokRandBinomial = 89,
    TbnTokRandHypergeometric = 90, TbnTokRandGeometric = 91, TbnTokRandBernoulli = 92,
    TbnTokRandNegBinomial = 93, TbnTokPredictX = 94, TbnTokPredictY = 95,
    TbnTokResidualX = 96, TbnTokResidualY = 97,
    TbnTokOmitted = 98,     // placeholder of an omitted argument
    TbnTokSeasonalise = 99,
    TbnTokRow = 100,        // the row-number column
    TbnTokBiDataGen = 101, TbnTokFibonacci = 102, TbnTokTribonacci = 103,
    TbnTokTriangular = 104, TbnTokTsdGen = 105, TbnTokRandPoisson = 106,
    TbnTokRandExponential = 107, TbnTokRandLognormal = 108, TbnTokRandChiSquared = 109,
    TbnTokRandStudent = 110, TbnTokDiceRoll = 111,

    TbnTokLastCode = 111
};

// One token of a formula: its code and, for a number, its value.
struct TbnFormulaToken
{
    int code = TbnTokEnd;
    double value = 0.0;
};

// Token lists hold 100 slots; slot 0 is never used, tokens run from slot 1 and the
// first code 0 (or slot 99) ends a list.
constexpr int Tbn_FORMULA_SLOTS = 100;
constexpr int Tbn_FORMULA_LAST_SLOT = Tbn_FORMULA_SLOTS - 1;

// The page column (0..25 for A..Z, 26 for the row-number column) that a column
// reference reads; -1 for any other code.
inline int tbnTokenColumn(int code)
{
    // Codes 2..24 and 52..54 name the letters out of order; 100 is the row number.
    constexpr signed char low[] = {-1, -1, 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                   15, 18, 20, 21, 22, 25, 16, 23, 19};
    if (code >= 0 && code <= TbnTokColT)
        return low[code];
    switch (code) {
    case TbnTokColE: return 4;
    case TbnTokColY: return 24;
    case TbnTokColR: return 17;
    case TbnTokRow: return 26;
    default: return -1;
    }
}

// True for the codes that name a function of the language.
bool tbnTokenIsFunction(int code);

// The number of arguments a function takes from the value stack; 0 for other codes.
int tbnTokenArgumentCount(int code);

// True for the functions whose value at a row depends on state built when row 0 was
// evaluated or carried from row to row: the whole-column functions (sorting, ranks,
// percentiles, frequency and grouped tables, moving averages, predictions and
// residuals, seasonal adjustment, the series generators) and the sequences.
bool tbnTokenNeedsRowZero(int code);

// The decimal point and the list separator of the formula language. They are read
// from the system locale on the first call and kept for the life of the program.
struct TbnFormulaSeparators
{
    QChar decimalPoint;
    QChar listSeparator;
};
const TbnFormulaSeparators &tbnFormulaSeparators();

inline bool operator==(const TbnFormulaSeparators &a, const TbnFormulaSeparators &b)
{
    return a.decimalPoint == b.decimalPoint && a.listSeparator == b.listSeparator;
}
inline bool operator!=(const TbnFormulaSeparators &a, const TbnFormulaSeparators &b)
{
    return !(a == b);
}

// A formula written where the separators were from, as the tokenizer reads the same
// formula where they are to: from's list separator becomes to's and from's decimal point
// to's. A ";" that ended the formula where it was written (it was no list separator
// there) while it separates arguments here ends the text: the tokenizer never read
// what followed it.
QString tbnFormulaWithSeparators(const QString &formula, const TbnFormulaSeparators &from,
                                 const TbnFormulaSeparators &to);
// A number text (a scale's bound or step) written where the decimal point was from's,
// with to's decimal point in its place.
QString tbnNumberTextWithSeparators(const QString &text, const TbnFormulaSeparators &from,
                                    const TbnFormulaSeparators &to);

#endif
