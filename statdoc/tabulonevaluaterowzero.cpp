#include "tabulonevaluate.h"
#include "tbnnumeric.h"

#include <algorithm>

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

bool TabulonEvaluate::countsIntoGivenClasses() const
{
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS && postfixTokens[slot].code != TbnTokEnd; ++slot) {
        if (postfixTokens[slot].code == TbnTokGroupE)
            return true;
    }
    return false;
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

bool TabulonEvaluate::listsTableOfData() const
{
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS && postfixTokens[slot].code != TbnTokEnd; ++slot) {
        switch (postfixTokens[slot].code) {
        case TbnTokSortCol: case TbnTokSortColD: case TbnTokFreqTable: case TbnTokCumFreqTable:
        case TbnTokGroupN: case TbnTokGroup: case TbnTokGroupE:
            return true;
        default:
            break;
        }
    }
    return false;
}

bool TabulonEvaluate::reordersPage() const
{
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS && postfixTokens[slot].code != TbnTokEnd; ++slot) {
        if (postfixTokens[slot].code == TbnTokSort || postfixTokens[slot].code == TbnTokSortD)
            return true;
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

namespace {
// Whether the texts of rows 0..49 read as class intervals more than as anything else, as
// the detection of an automatic column reads them.
bool readsAsClasses(const TabulonColumn3 &column)
{
    int intervals = 0, others = 0;
    for (const TabulonCell &c : column.cells()) {
        if (c.row >= 50)
            break;
        const int kind = c.textKind();
        if (kind == 3)
            ++intervals;
        else if (kind > 0)
            ++others;
    }
    return intervals > others;
}
} // namespace

int TabulonEvaluate::givenClassesColumn(const TbnColumnArray &columns, int target)
{
    for (int c = std::min(target, Tbn_COLUMN_COUNT - 2); c >= 0; --c) {
        TabulonColumn3 *candidate = columns[static_cast<std::size_t>(c)];
        if (!candidate)
            continue;
        if (candidate->type() == TbnColumnGroup)
            return c;
        // A formula column that counts into its own classes keeps them as typed: they
        // are classes whatever type its formula gives it.
        if (c == target && candidate->userType() == TbnColumnFormula && readsAsClasses(*candidate))
            return c;
    }
    return -1;
}

int TabulonEvaluate::groupedColumn() const
{
    // The formula's value is the grouping's class when the grouping is its last step;
    // the column grouped is its first argument, the first token of the formula.
    int last = 0;
    while (last + 1 < Tbn_FORMULA_SLOTS && postfixTokens[last + 1].code != TbnTokEnd)
        ++last;
    if (last < 2 || (postfixTokens[last].code != TbnTokGroup && postfixTokens[last].code != TbnTokGroupN))
        return -1;
    const int source = tbnTokenColumn(postfixTokens[1].code);
    return source >= 0 && source <= Tbn_COLUMN_COUNT - 2 ? source : -1;
}

TbnColumnType TabulonEvaluate::ownTypeMade(const TbnColumnArray &columns, int target) const
{
    if (target < 0 || target > Tbn_COLUMN_COUNT - 2)
        return TbnColumnAuto;
    // Classes made from a column: the column that holds them is a class column, as
    // it is when the same classes are written once.
    if (groupedColumn() >= 0)
        return TbnColumnGroup;
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS && postfixTokens[slot].code != TbnTokEnd; ++slot) {
        if (postfixTokens[slot].code != TbnTokGroupE)
            continue;
        const int classes = givenClassesColumn(columns, target);
        if (classes >= 0)
            return classes == target ? TbnColumnGroup : TbnColumnFrequency;
    }
    return TbnColumnAuto;
}

std::bitset<Tbn_COLUMN_COUNT> TabulonEvaluate::frequencyColumnsMade(const TbnColumnArray &columns,
                                                                    int target) const
{
    std::bitset<Tbn_COLUMN_COUNT> made;
    constexpr int lastLetter = Tbn_COLUMN_COUNT - 2; // column Z
    if (target < 0 || target > lastLetter)
        return made;
    const auto mark = [&made](int column) {
        if (column >= 0 && column <= lastLetter)
            made[static_cast<std::size_t>(column)] = true;
    };
    const auto columnAt = [&columns](int index) -> TabulonColumn3 * {
        return index >= 0 && index < Tbn_COLUMN_COUNT ? columns[static_cast<std::size_t>(index)] : nullptr;
    };
    // The counts beside the classes of a grouping (none for the classes of column Z,
    // whose right neighbour is the row numbers).
    const int grouped = groupedColumn();
    if (grouped >= 0 && grouped < lastLetter && target < lastLetter)
        mark(target + 1);
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS && postfixTokens[slot].code != TbnTokEnd; ++slot) {
        // The column argument of a one-argument function is the token right before it.
        const int source = slot > 1 ? tbnTokenColumn(postfixTokens[slot - 1].code) : -1;
        switch (postfixTokens[slot].code) {
        case TbnTokFreqTable:
            if (source >= 0 && source < lastLetter && target < lastLetter)
                mark(target + 1);
            break;
        case TbnTokCumFreqTable:
            if (source >= 0 && source < lastLetter - 1 && target < lastLetter - 1)
                mark(target + 1);
            break;
        case TbnTokSortCol: case TbnTokSortColD: {
            TabulonColumn3 *beside = source >= 0 && source < lastLetter ? columnAt(source + 1) : nullptr;
            if (beside && target < lastLetter && beside->type() == TbnColumnFrequency)
                mark(target + 1);
            break;
        }
        case TbnTokGroupE: {
            const int classes = givenClassesColumn(columns, target);
            // Counted beside a class column it is, or into the target itself.
            if (classes >= 0)
                mark(classes == target ? target + 1 : target);
            break;
        }
        default:
            break;
        }
    }
    return made;
}
