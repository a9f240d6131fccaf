#include "tabulonevaluate.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tabulondata3.h"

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
    noValueReason.clear();
}

void TabulonEvaluate::noteNoValue(const QString &reason)
{
    if (noValueReason.isEmpty())
        noValueReason = reason;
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
    compilePlain();
    return 0;
}

void TabulonEvaluate::compilePlain()
{
    m_plainSteps = 0;
    m_plainDepth = 0;
    int steps = 0;
    int depth = 0;
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS; ++slot) {
        const TbnFormulaToken &token = postfixTokens[slot];
        const int code = token.code;
        if (code == TbnTokEnd)
            break;
        PlainStep step;
        step.code = code;
        if (code == TbnTokNumber || code == TbnTokPi) {
            step.value = code == TbnTokPi ? Tbn_PI : token.value;
            ++depth;
        } else if (tbnTokenColumn(code) >= 0) {
            step.column = tbnTokenColumn(code);
            ++depth;
        } else if (code == TbnTokPlus || code == TbnTokMinus || code == TbnTokMultiply
                   || code == TbnTokDivide || code == TbnTokPower) {
            // An operator short of operands reads zeros from an empty stack: left to
            // the general evaluation.
            if (depth < 2)
                return;
            --depth;
        } else {
            return;
        }
        // Far below the value stack's capacity, so no push is ever dropped.
        if (depth > PlainDepth)
            return;
        m_plainDepth = std::max(m_plainDepth, depth);
        m_plain[steps++] = step;
    }
    if (depth >= 1)
        m_plainSteps = steps;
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

namespace {

// What the power rule asks of an exponent, worked out once: a column raised to one
// number asks it once for all its rows.
struct PowerExponent
{
    explicit PowerExponent(double x)
        : x(x)
        , absX(std::fabs(x))
        , whole(std::floor(x) == x)
    {
    }
    double x;
    double absX;
    bool whole;
};

double powerWith(double base, const PowerExponent &p)
{
    const double b = base;
    const double x = p.x;
    const double absX = p.absX;
    double r;
    if (absX == Tbn_CALC_ERROR) {
        r = Tbn_CALC_ERROR; // a failed calculation as exponent stays a failure
    } else if (b == 0.0) {
        r = x < 0.0 ? Tbn_CALC_ERROR : 0.0; // 0^0 is 0; 0 to a negative power has no value
    } else if (absX == 2.0) {
        r = x > 0.0 ? b * b : 1.0 / (b * b);
    } else if (b > 0.0 || p.whole) {
        // pow keeps every digit a power has (10^8 is a hundred million exactly, 10^-9
        // the double nearest 0.000000001), the sign of a negative base included.
        r = std::pow(b, x);
    } else {
        // A negative base to a fraction: a real odd root where the fraction has the
        // denominator 3, 5, 7 or 9, else no value.
        r = Tbn_CALC_ERROR;
        for (const RootFraction &f : rootFractions) {
            if (std::fabs(absX - f.value) > 1e-9)
                continue;
            r = std::pow(-b, x);
            if (f.odd)
                r = -r;
            break;
        }
    }
    // Only a result that is no finite number fails (beyond the range of a double); one
    // below the smallest double is 0, the nearest a double comes.
    if (!std::isfinite(r))
        r = Tbn_CALC_ERROR;
    return r;
}

} // namespace

double tbnFormulaPower(double base, double exponent)
{
    return powerWith(base, PowerExponent(exponent));
}

// ---- Evaluation --------------------------------------------------------------------

namespace {

// One of the five operators; a missing operand makes the result missing.
inline double applyOperator(int code, double left, double right)
{
    if (left == Tbn_MISSING_VALUE || right == Tbn_MISSING_VALUE)
        return Tbn_MISSING_VALUE;
    switch (code) {
    case TbnTokPlus:
        return left + right;
    case TbnTokMinus:
        return left - right;
    case TbnTokMultiply:
        return left * right;
    case TbnTokDivide:
        return tbnFormulaDivide(left, right);
    default:
        return tbnFormulaPower(left, right);
    }
}

// Tells the compiler that the rows of a loop are independent: a result array is either
// apart from the operands or the left operand itself, read and written at the same row.
#if defined(__clang__)
#define TBN_INDEPENDENT_ROWS _Pragma("clang loop vectorize(assume_safety)")
#elif defined(__GNUC__)
#define TBN_INDEPENDENT_ROWS _Pragma("GCC ivdep")
#else
#define TBN_INDEPENDENT_ROWS
#endif

// An operand of a plain formula over many rows: an array of one value per row, or one
// number for every row (rows null).
struct PlainOperand
{
    const double *rows = nullptr;
    double number = 0.0;
};

struct EachRow
{
    const double *values;
    double operator[](int r) const { return values[r]; }
#if defined(__SSE2__)
    __m128d pair(int r) const { return _mm_loadu_pd(values + r); }
#endif
};

struct EveryRow
{
    double value;
    double operator[](int) const { return value; }
#if defined(__SSE2__)
    __m128d pair(int) const { return _mm_set1_pd(value); }
#endif
};

// The four operators that have no branches of their own, on one row and on two rows at
// once: the same IEEE operations, so the same numbers either way.
struct AddRows
{
    static double one(double a, double b) { return a + b; }
#if defined(__SSE2__)
    static __m128d two(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
#endif
};

struct SubtractRows
{
    static double one(double a, double b) { return a - b; }
#if defined(__SSE2__)
    static __m128d two(__m128d a, __m128d b) { return _mm_sub_pd(a, b); }
#endif
};

struct MultiplyRows
{
    static double one(double a, double b) { return a * b; }
#if defined(__SSE2__)
    static __m128d two(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }
#endif
};

// tbnFormulaDivide: the quotient where |b| > 1e-9 (false for a NaN), else the error value.
struct DivideRows
{
    static double one(double a, double b) { return tbnFormulaDivide(a, b); }
#if defined(__SSE2__)
    static __m128d two(__m128d a, __m128d b)
    {
        const __m128d quotient = _mm_div_pd(a, b);
        const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), b);
        const __m128d ok = _mm_cmpgt_pd(magnitude, _mm_set1_pd(1e-9));
        return _mm_or_pd(_mm_and_pd(ok, quotient), _mm_andnot_pd(ok, _mm_set1_pd(Tbn_CALC_ERROR)));
    }
#endif
};

// left (op) right at every row into result (which may be the left array itself); a
// missing operand makes the result missing. Two rows at a time where the processor
// has the instructions: the compiler does not vectorise the choice of the missing value
// by itself while it keeps floating-point exceptions exact.
template <typename Op, typename L, typename R>
void combineArithmetic(L left, R right, double *result, int rows)
{
    int r = 0;
#if defined(__SSE2__)
    const __m128d missing = _mm_set1_pd(Tbn_MISSING_VALUE);
    for (; r + 2 <= rows; r += 2) {
        const __m128d a = left.pair(r);
        const __m128d b = right.pair(r);
        const __m128d v = Op::two(a, b);
        const __m128d m = _mm_or_pd(_mm_cmpeq_pd(a, missing), _mm_cmpeq_pd(b, missing));
        _mm_storeu_pd(result + r, _mm_or_pd(_mm_and_pd(m, missing), _mm_andnot_pd(m, v)));
    }
#endif
    for (; r < rows; ++r) {
        const double a = left[r];
        const double b = right[r];
        result[r] = a == Tbn_MISSING_VALUE || b == Tbn_MISSING_VALUE ? Tbn_MISSING_VALUE : Op::one(a, b);
    }
}

template <typename L, typename R>
void combinePower(L left, R right, double *result, int rows)
{
    for (int r = 0; r < rows; ++r) {
        const double a = left[r];
        const double b = right[r];
        result[r] = a == Tbn_MISSING_VALUE || b == Tbn_MISSING_VALUE ? Tbn_MISSING_VALUE
                                                                     : tbnFormulaPower(a, b);
    }
}

// A column raised to one number: the exponent's side of the rule is worked out once.
void combinePower(EachRow left, EveryRow right, double *result, int rows)
{
    if (right.value == Tbn_MISSING_VALUE) {
        std::fill(result, result + rows, Tbn_MISSING_VALUE);
        return;
    }
    const PowerExponent exponent(right.value);
    for (int r = 0; r < rows; ++r) {
        const double a = left[r];
        result[r] = a == Tbn_MISSING_VALUE ? Tbn_MISSING_VALUE : powerWith(a, exponent);
    }
}

template <typename L, typename R>
void combineRows(int code, L left, R right, double *result, int rows)
{
    switch (code) {
    case TbnTokPlus:
        combineArithmetic<AddRows>(left, right, result, rows);
        break;
    case TbnTokMinus:
        combineArithmetic<SubtractRows>(left, right, result, rows);
        break;
    case TbnTokMultiply:
        combineArithmetic<MultiplyRows>(left, right, result, rows);
        break;
    case TbnTokDivide:
        combineArithmetic<DivideRows>(left, right, result, rows);
        break;
    default:
        combinePower(left, right, result, rows);
        break;
    }
}

} // namespace

double TabulonEvaluate::readColumn(TbnEvalContext &context, int column)
{
    const TabulonColumn3 *source = context.column(column);
    const int row = context.row;
    double value = Tbn_MISSING_VALUE;
    if (source && row >= 0 && row < Tbn_MAX_ROWS) {
        const QVector<TabulonCell> &cells = source->cells();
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

TbnColumnArray tbnColumnsOf(TabulonData3 *document)
{
    TbnColumnArray columns{};
    if (document) {
        for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
            columns[static_cast<std::size_t>(i)] = document->column(i);
    }
    return columns;
}

TabulonValue TabulonEvaluate::evaluateFormula(TabulonValue &out, TabulonData3 *document,
                                              int row, int target)
{
    const TbnColumnArray columns = tbnColumnsOf(document);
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
    run(context);
    TbnValueStack &stack = valueStack;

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

void TabulonEvaluate::run(TbnEvalContext &context)
{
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
            stack.pushValue(Tbn_PI);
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
            stack.pushValue(applyOperator(code, left, right));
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
}

TabulonValue TabulonEvaluate::plainResult(double value)
{
    TabulonValue cell;
    if (value != Tbn_MISSING_VALUE) {
        cell.value = value;
        cell.upper = value;
        cell.frequency = 1.0;
        cell.rebuildText();
    }
    return cell;
}

void TabulonEvaluate::evaluateValues(TabulonData3 *document, int first, int count, int target,
                                     double *values)
{
    const TbnColumnArray columns = tbnColumnsOf(document);
    if (m_plainSteps > 0) {
        evaluatePlainValues(columns, first, count, values);
        return;
    }
    for (int i = 0; i < count; ++i) {
        TbnEvalContext context;
        context.columns = &columns;
        context.document = document;
        context.row = first + i;
        context.target = target;
        run(context);
        const TbnStackItem *top = valueStack.top();
        values[i] = context.missing ? Tbn_MISSING_VALUE : top ? top->cell.value : 0.0;
    }
}

void TabulonEvaluate::evaluateValues(const TbnColumnArray &columns, int first, int count,
                                     int target, double *values)
{
    if (m_plainSteps > 0) {
        evaluatePlainValues(columns, first, count, values);
        return;
    }
    for (int i = 0; i < count; ++i) {
        TbnEvalContext context;
        context.columns = &columns;
        context.row = first + i;
        context.target = target;
        run(context);
        const TbnStackItem *top = valueStack.top();
        values[i] = context.missing ? Tbn_MISSING_VALUE : top ? top->cell.value : 0.0;
    }
}

void TabulonEvaluate::evaluatePlainValues(const TbnColumnArray &columns, int first, int count,
                                          double *values)
{
    if (count <= 0)
        return;
    // Rows outside the page read as empty cells.
    const int from = std::max(first, 0);
    const int to = std::min(first + count, int(Tbn_MAX_ROWS));
    const int rows = count;

    // Each column the formula names, once, as an array of its values at rows first..first+count-1.
    int slotOf[Tbn_COLUMN_COUNT];
    std::fill(std::begin(slotOf), std::end(slotOf), -1);
    int used = 0;
    for (int s = 0; s < m_plainSteps; ++s) {
        const int c = m_plain[s].column;
        if (c >= 0 && slotOf[c] < 0)
            slotOf[c] = used++;
    }
    m_columnValues.resize(used * rows);
    std::fill(m_columnValues.begin(), m_columnValues.end(), Tbn_MISSING_VALUE);
    double *arrays = m_columnValues.data();
    for (int c = 0; c < Tbn_COLUMN_COUNT; ++c) {
        const TabulonColumn3 *source = columns[static_cast<std::size_t>(c)];
        if (slotOf[c] < 0 || !source)
            continue;
        double *array = arrays + slotOf[c] * rows;
        const QVector<TabulonCell> &cells = source->cells();
        // The cells ascend by row: start at the first one at or below from.
        int p = from < to ? source->positionOfRow(from) : int(cells.size());
        if (p < 0)
            p = 0;
        for (; p < cells.size(); ++p) {
            const TabulonCell &cell = cells.at(p);
            if (cell.row >= to)
                break;
            if (cell.row >= from)
                array[cell.row - first] = cell.value;
        }
    }

    // One step at a time over all rows: a column pushes its array, a number itself, an
    // operator combines the two operands on top into the buffer of the lower one's
    // position (two numbers give a number).
    m_stackValues.resize(m_plainDepth * rows);
    double *buffers = m_stackValues.data();
    PlainOperand stack[PlainDepth + 1];
    int top = 0;
    for (int s = 0; s < m_plainSteps; ++s) {
        const PlainStep &step = m_plain[s];
        if (step.column >= 0) {
            stack[top++].rows = arrays + slotOf[step.column] * rows;
        } else if (step.code == TbnTokNumber || step.code == TbnTokPi) {
            stack[top++] = PlainOperand{nullptr, step.value};
        } else {
            const PlainOperand right = stack[--top];
            const PlainOperand left = stack[top - 1];
            if (!left.rows && !right.rows) {
                stack[top - 1].number = applyOperator(step.code, left.number, right.number);
                continue;
            }
            double *result = buffers + (top - 1) * rows;
            if (left.rows && right.rows)
                combineRows(step.code, EachRow{left.rows}, EachRow{right.rows}, result, rows);
            else if (left.rows)
                combineRows(step.code, EachRow{left.rows}, EveryRow{right.number}, result, rows);
            else
                combineRows(step.code, EveryRow{left.number}, EachRow{right.rows}, result, rows);
            stack[top - 1] = PlainOperand{result, 0.0};
        }
    }
    const PlainOperand &result = stack[top - 1];
    if (result.rows)
        std::copy(result.rows, result.rows + rows, values);
    else
        std::fill(values, values + rows, result.number);
    // A row that read an empty cell is missing whatever was computed.
    for (int slot = 0; slot < used; ++slot) {
        const double *array = arrays + slot * rows;
        TBN_INDEPENDENT_ROWS
        for (int r = 0; r < rows; ++r)
            values[r] = array[r] == Tbn_MISSING_VALUE ? Tbn_MISSING_VALUE : values[r];
    }
}
