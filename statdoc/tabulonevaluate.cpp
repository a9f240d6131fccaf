#include "tabulonevaluate.h"

#include <cmath>

#include "tabulondata3.h"

namespace {

constexpr double kPi = 3.141592653589793;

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

// ---- Value stack -------------------------------------------------------------------

void TbnValueStack::pushCell(const TabulonValue &cell)
{
    if (TbnStackItem *item = pushPosition()) {
        item->cell = cell;
        item->columnTag = -1;
        item->textStale = false;
    }
}

TabulonValue TbnValueStack::popCell()
{
    if (count == 0) {
        TabulonValue zero;
        zero.value = 0.0;
        zero.upper = 0.0;
        zero.rebuildText();
        return zero;
    }
    const TbnStackItem &item = items[count--];
    if (!item.textStale)
        return item.cell;
    // The text of a pushed number is written only now, when someone takes it.
    TabulonValue cell;
    cell.value = item.cell.value;
    cell.upper = item.cell.upper;
    cell.frequency = item.cell.frequency;
    cell.kind = item.cell.kind;
    cell.rebuildText();
    return cell;
}

// ---- Arithmetic --------------------------------------------------------------------

double tbnFormulaDivide(double left, double right)
{
    return std::fabs(right) > 1e-9 ? left / right : Tbn_CALC_ERROR;
}

namespace {

// Exponents that are fractions with denominator 3, 5, 7 or 9 give a real root of a
// negative base; odd marks an odd numerator (a negative result).
struct RootFraction
{
    double value;
    bool odd;
};
const RootFraction rootFractions[] = {
    {0.3333333333333, true}, {0.6666666666667, false},
    {0.2, true}, {0.4, false}, {0.6, true}, {0.8, false},
    {0.14285714285714, true}, {0.28571428571428, false}, {0.42857142857142, true},
    {0.57142857142857, false}, {0.71428571428571, true}, {0.85714285714285, false},
    {0.11111111111111, true}, {0.22222222222222, false}, {0.44444444444444, false},
    {0.55555555555555, true}, {0.77777777777777, true}, {0.88888888888888, false},
};

} // namespace

double tbnFormulaPower(double base, double exponent)
{
    const double b = base;
    const double x = exponent;
    const double absX = std::fabs(x);
    double r;
    if (absX == 2.0) {
        r = b * b;
    } else if (b == 0.0) {
        r = 0.0;
    } else if (absX == Tbn_CALC_ERROR) {
        r = Tbn_CALC_ERROR;
    } else {
        // The exponential form decides the range; the value itself comes from pow, which
        // keeps every digit (exp(8·ln 10) is 100000000.00000018).
        const double z = absX * std::log(std::fabs(b));
        r = z <= 20.0 ? std::pow(std::fabs(b), absX) : Tbn_CALC_ERROR;
    }
    // A failed power stays a failure: inverting or negating it would show a number.
    if (x < 0.0 && r != Tbn_CALC_ERROR)
        r = std::fabs(r) > 1e-9 ? 1.0 / r : Tbn_CALC_ERROR;

    const bool whole = std::floor(x) == x;
    if (b < 0.0 && whole) {
        if (r != Tbn_CALC_ERROR && std::fmod(absX, 2.0) == 1.0)
            r = -r;
    } else if (b < 0.0) {
        r = Tbn_CALC_ERROR;
        for (const RootFraction &f : rootFractions) {
            if (std::fabs(absX - f.value) > 1e-9)
                continue;
            const double z = absX * std::log(std::fabs(b));
            if (z <= 20.0) {
                const double e = std::pow(std::fabs(b), absX);
                if (x > 0.0)
                    r = e;
                else
                    r = e > 1e-9 ? 1.0 / e : Tbn_CALC_ERROR;
                if (f.odd && r != Tbn_CALC_ERROR)
                    r = -r;
            }
            break;
        }
    }
    return r;
}

// ---- Evaluation --------------------------------------------------------------------

double TabulonEvaluate::readColumn(TbnEvalContext &context, int column)
{
    const TabulonColumn3 *source = context.column(column);
    const int row = context.row;
    double value = Tbn_MISSING_VALUE;
    if (source && row >= 0 && row < Tbn_MAX_ROWS) {
        const QList<TabulonCell> &cells = source->cells();
        // Rows are read in increasing order: the cell found last time, or the one
        // after it, is usually the one wanted.
        int &hint = readHints[column];
        int position = -1;
        for (int p = hint; p <= hint + 1; ++p) {
            if (p >= 0 && p < cells.size() && cells.at(p).row == row) {
                position = p;
                break;
            }
        }
        if (position < 0)
            position = source->positionOfRow(row);
        if (position >= 0) {
            hint = position;
            value = cells.at(position).value;
        }
    }
    if (value == Tbn_MISSING_VALUE)
        context.missing = true;
    return value;
}

TabulonValue TabulonEvaluate::evaluateFormula(TabulonValue &out, TabulonData3 *document,
                                              int row, int target)
{
    TbnColumnArray columns{};
    if (document) {
        for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
            columns[static_cast<std::size_t>(i)] = document->column(i);
    }
    return evaluate(out, columns, document, row, target);
}

TabulonValue TabulonEvaluate::evaluateColumns(TabulonValue &out, const TbnColumnArray &columns,
                                              int row, int target)
{
    return evaluate(out, columns, nullptr, row, target);
}

TabulonValue TabulonEvaluate::evaluate(TabulonValue &out, const TbnColumnArray &columns,
                                       TabulonData3 *document, int row, int target)
{
    out = TabulonValue();
    TbnEvalContext context;
    context.columns = &columns;
    context.document = document;
    context.row = row;
    context.target = target;
    TbnValueStack &stack = valueStack;
    stack.reset();

    for (int slot = 1; slot < Tbn_FORMULA_SLOTS; ++slot) {
        const TbnFormulaToken &token = postfixTokens[slot];
        const int code = token.code;
        if (code == TbnTokEnd)
            break;
        switch (code) {
        case TbnTokNumber:
            stack.pushValue(token.value);
            break;
        case TbnTokPi:
            stack.pushValue(kPi);
            break;
        case TbnTokOmitted:
            stack.pushValue(Tbn_ARG_OMITTED, TbnTokOmitted);
            break;
        case TbnTokPlus:
        case TbnTokMinus:
        case TbnTokMultiply:
        case TbnTokDivide:
        case TbnTokPower: {
            const double right = stack.popValue();
            const double left = stack.popValue();
            double result;
            if (left == Tbn_MISSING_VALUE || right == Tbn_MISSING_VALUE)
                result = Tbn_MISSING_VALUE;
            else if (code == TbnTokPlus)
                result = left + right;
            else if (code == TbnTokMinus)
                result = left - right;
            else if (code == TbnTokMultiply)
                result = left * right;
            else if (code == TbnTokDivide)
                result = tbnFormulaDivide(left, right);
            else
                result = tbnFormulaPower(left, right);
            stack.pushValue(result);
            break;
        }
        default: {
            const int column = tbnTokenColumn(code);
            if (column >= 0)
                stack.pushValue(readColumn(context, column), column);
            else if (tbnTokenIsFunction(code))
                evaluateFunction(code, stack, context);
            // Brackets, comparisons, "=", the stop and separator tokens and unknown
            // codes have no effect here.
            break;
        }
        }
    }

    if (context.missing) {
        // An empty cell was read: the result is missing whatever was computed; only
        // the kind of the top item is kept.
        const TbnStackItem *top = stack.top();
        out.kind = top ? top->cell.kind : quint8(TbnCellNormal);
        return out;
    }
    out = stack.popCell();
    out.frequency = out.value == Tbn_MISSING_VALUE ? 0.0 : 1.0;
    return out;
}
