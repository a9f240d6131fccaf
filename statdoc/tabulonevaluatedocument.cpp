/*
 * Gathers a page's columns for evaluateColumns and scans the converted formula for row-0
 * functions; both rely on toPostfix having filled postfixTokens.
 */
#include "tabulonevaluate.h"

#include "tabulondata3.h"

TabulonValue TabulonEvaluate::evaluateFormula(TabulonData3 *document, int row, int target)
{
    // The braces null every entry, so a null document needs no branch of its own.
    TbnColumnArray columns{};
    if (document) {
        for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
            columns[static_cast<std::size_t>(i)] = document->column(i);
    }
    TabulonValue out;
    return evaluateColumns(out, columns, row, target);
}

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
