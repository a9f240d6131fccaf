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
