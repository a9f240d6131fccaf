#include "tabulonevaluate.h"
#include "tbnnumeric.h"

bool TabulonEvaluate::readsFromRowZero() const
{
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS; ++slot) {
        const int code = postfixTokens[slot].code;
        if (code == TbnTokEnd)
            break;
        if (tbnTokenNeedsRowZero(code))
            return true;
    }
    return false;
}

std::bitset<Tbn_COLUMN_COUNT> TabulonEvaluate::columnsRead() const
{
    std::bitset<Tbn_COLUMN_COUNT> read;
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS; ++slot) {
        const int code = postfixTokens[slot].code;
        if (code == TbnTokEnd)
            break;
        const int column = tbnTokenColumn(code);
        if (column >= 0)
            read[static_cast<std::size_t>(column)] = true;
    }
    return read;
}

bool TabulonEvaluate::listsByPosition() const
{
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS; ++slot) {
        switch (postfixTokens[slot].code) {
        case TbnTokEnd:
            return false;
        case TbnTokMpa: case TbnTokSortCol: case TbnTokSortColD: case TbnTokFreqTable:
        case TbnTokCumFreqTable: case TbnTokGroupN: case TbnTokGroup: case TbnTokGroupE:
        case TbnTokSeasonalise: case TbnTokBiDataGen: case TbnTokTsdGen:
        case TbnTokInc: case TbnTokFibonacci: case TbnTokTribonacci: case TbnTokTriangular:
        case TbnTokRand: case TbnTokRandBetween: case TbnTokRandNormal: case TbnTokRandBinomial:
        case TbnTokRandHypergeometric: case TbnTokRandGeometric: case TbnTokRandBernoulli:
        case TbnTokRandNegBinomial: case TbnTokRandPoisson: case TbnTokRandExponential:
        case TbnTokRandLognormal: case TbnTokRandChiSquared: case TbnTokRandStudent:
        case TbnTokDiceRoll:
            return true;
        default:
            break;
        }
    }
    return false;
}

std::bitset<Tbn_COLUMN_COUNT> TabulonEvaluate::columnsWrittenBeside(int target) const
{
    std::bitset<Tbn_COLUMN_COUNT> written;
    const auto mark = [&written](int column) {
        if (column >= 0 && column < Tbn_COLUMN_COUNT - 1)
            written[static_cast<std::size_t>(column)] = true;
    };
    int last = 0;
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS && postfixTokens[slot].code != TbnTokEnd; ++slot) {
        last = slot;
        switch (postfixTokens[slot].code) {
        case TbnTokSortCol: case TbnTokSortColD: case TbnTokFreqTable: case TbnTokGroupN:
        case TbnTokGroup: case TbnTokGroupE:
            mark(target + 1);
            break;
        case TbnTokCumFreqTable:
            mark(target + 1);
            mark(target + 2);
            break;
        default:
            break;
        }
    }
    // Generated bivariate data as the generators write it: its y column is the number
    // the formula starts with.
    if (last > 1 && postfixTokens[last].code == TbnTokBiDataGen && postfixTokens[1].code == TbnTokNumber)
        mark(tbnTruncToInt(postfixTokens[1].value));
    if (target >= 0 && target < Tbn_COLUMN_COUNT)
        written[static_cast<std::size_t>(target)] = false;
    return written;
}
