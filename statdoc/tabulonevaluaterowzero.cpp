#include "tabulonevaluate.h"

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
