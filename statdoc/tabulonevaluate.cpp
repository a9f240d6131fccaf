#include "tabulonevaluate.h"

namespace {

// The operator stack of the postfix conversion: a fixed array; a push past its end
// is dropped (99 tokens never need more than 99 entries).
class KvOperatorStack
{
public:
    void push(int code)
    {
        if (count < Capacity)
            items[count++] = code;
    }
    int pop() { return count > 0 ? items[--count] : 0; }
    int top() const { return count > 0 ? items[count - 1] : 0; }
    bool isEmpty() const { return count == 0; }
    void clear() { count = 0; }

private:
    static constexpr int Capacity = 200;
    int count = 0;
    int items[Capacity] = {};
};

bool isOperandCode(int code)
{
    return code == TbnTokNumber || code == TbnTokPi || tbnTokenColumn(code) >= 0;
}

} // namespace

TabulonEvaluate::TabulonEvaluate(QObject *parent)
    : QObject(parent)
{
    rowLimit = 10000;
    companionColumn = 0;
}

TabulonEvaluate::~TabulonEvaluate() = default;

void TabulonEvaluate::setFormula(const QString &text)
{
    formula = text;
    rowLimit = 10000;
    companionColumn = -1;
    clearTarget = true;
}

int TabulonEvaluate::toPostfix()
{
    tokenizeFormula(formula);
    completeArguments();

    KvOperatorStack stack;
    int next = 1;
    auto output = [&](int code, double value = 0.0) {
        if (next <= Tbn_FORMULA_LAST_SLOT) {
            postfixTokens[next].code = code;
            postfixTokens[next].value = value;
            ++next;
        }
    };

    for (int slot = 1; slot < Tbn_FORMULA_SLOTS; ++slot) {
        const TbnFormulaToken token = infixTokens[slot];
        const int code = token.code;
        if (code == TbnTokEnd || code == TbnTokStop)
            break;
        if (isOperandCode(code)) {
            output(code, token.value);
            continue;
        }
        switch (code) {
        case TbnTokPlus:
        case TbnTokMinus:
            while (!stack.isEmpty() && stack.top() != TbnTokOpen)
                output(stack.pop());
            stack.push(code);
            break;
        case TbnTokMultiply:
        case TbnTokDivide:
            while (stack.top() == TbnTokMultiply || stack.top() == TbnTokDivide
                   || stack.top() == TbnTokPower)
                output(stack.pop());
            stack.push(code);
            break;
        case TbnTokClose: {
            while (!stack.isEmpty()) {
                const int popped = stack.pop();
                if (popped == TbnTokOpen)
                    break;
                output(popped);
            }
            // A function, comparison or placeholder before the "(" applies to it.
            const int top = stack.top();
            if (tbnTokenIsFunction(top) || top == TbnTokEquals || top == TbnTokOmitted
                || (top >= TbnTokGreater && top <= TbnTokLessEqual))
                output(stack.pop());
            break;
        }
        case TbnTokSeparator:
            while (!stack.isEmpty() && stack.top() != TbnTokOpen)
                output(stack.pop());
            break;
        default:
            // "(", "^", comparisons, "=", placeholders and functions.
            stack.push(code);
            break;
        }
    }
    // What is left goes out, up to an unclosed "(" (operators below it are dropped).
    while (!stack.isEmpty() && stack.top() != TbnTokOpen)
        output(stack.pop());
    return 0;
}
