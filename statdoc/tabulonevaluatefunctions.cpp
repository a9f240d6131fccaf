// The functions of the formula language, applied during an evaluation.

#include "tabulonevaluate.h"

void TabulonEvaluate::evaluateFunction(int code, TbnValueStack &stack, TbnEvalContext &context)
{
    if (evaluateRowFunction(code, stack, context))
        return;
    if (evaluateColumnFunction(code, stack, context))
        return;
    // A function that has no computation yet takes its arguments and gives no number.
    for (int k = tbnTokenArgumentCount(code); k > 0; --k)
        stack.popValue();
    stack.pushValue(Tbn_MISSING_VALUE);
}
