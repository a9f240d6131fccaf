#ifndef TABULONEVALUATE_H
#define TABULONEVALUATE_H

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <array>
#include <bitset>

#include "kvrandomstreams.h"
#include "tabuloncolumn3.h"
#include "tabulontwocolumndata.h"
#include "tabulonvalue.h"
#include "tbnformulatokens.h"

class TabulonData3;

// The 27 columns a formula reads: A..Z at 0..25 and the row-number column at 26.
// A null entry reads as a column without cells.
using TbnColumnArray = std::array<TabulonColumn3 *, Tbn_COLUMN_COUNT>;
// The 27 columns of a page document, in order (every entry null without a document).
TbnColumnArray tbnColumnsOf(TabulonData3 *document);

// One position of the evaluation stack: a value or a whole cell, and the column a
// column reference read it from.
struct TbnStackItem
{
    TabulonValue cell;
    int columnTag = -1;     // 0..26 for a column reference, 98 for an omitted argument
    bool textStale = false; // the text is still to be written from the value
};

// The value stack of one evaluation: positions 1..199. A push past the last position
// is dropped; a pop of an empty stack reads as 0 (a value) or column A (a column).
// Each evaluation starts with fresh items (frequency 0, kind 1); a value pushed onto a
// position keeps the frequency and kind that position already had in this evaluation.
class TbnValueStack
{
public:
    static constexpr int Capacity = 200;

    void reset()
    {
        count = 0;
        reached = 0;
    }
    int size() const { return count; }
    bool isEmpty() const { return count == 0; }

    // Pushes a number (value = upper bound) with its column tag.
    void pushValue(double value, int columnTag = -1)
    {
        if (TbnStackItem *item = pushPosition()) {
            item->cell.value = value;
            item->cell.upper = value;
            item->columnTag = columnTag;
            item->textStale = true;
        }
    }
    // Pushes all five fields of a cell (column tag -1).
    void pushCell(const TabulonValue &cell);

    double popValue() { return count > 0 ? items[count--].cell.value : 0.0; }
    TabulonValue popCell();
    // The column tag of the popped item: the column of a column reference, 98 for an
    // omitted argument, -1 for any other value; an empty stack reads as column A (0).
    int popColumn() { return count > 0 ? items[count--].columnTag : 0; }
    // The item on top, or nullptr when the stack is empty.
    const TbnStackItem *top() const { return count > 0 ? &items[count] : nullptr; }

private:
    // The next position, or nullptr when the stack is full (the push is then lost).
    TbnStackItem *pushPosition()
    {
        if (count >= Capacity - 1)
            return nullptr;
        TbnStackItem *item = &items[++count];
        if (count > reached) {
            // First use in this evaluation: a fresh item. Its text is written by
            // pushCell or marked stale by pushValue, so only these two matter.
            reached = count;
            item->cell.frequency = 0.0;
            item->cell.kind = TbnCellNormal;
        }
        return item;
    }

    TbnStackItem items[Capacity];
    int count = 0;
    int reached = 0; // the highest position used in this evaluation
};

// What the operations of one evaluation share: the columns and the row being read,
// the column that receives the results and the missing flag.
struct TbnEvalContext
{
    // The column at an index 0..26, or nullptr.
    TabulonColumn3 *column(int index) const
    {
        return columns && index >= 0 && index < Tbn_COLUMN_COUNT
            ? (*columns)[static_cast<std::size_t>(index)] : nullptr;
    }

    const TbnColumnArray *columns = nullptr;
    TabulonData3 *document = nullptr; // the page the columns belong to, if any
    int row = 0;
    int target = 0;
    bool missing = false;
};

// The power rule of the formula language (base ^ exponent): Tbn_CALC_ERROR when it
// overflows or has no real value; real odd roots of negative bases.
double tbnFormulaPower(double base, double exponent);
// left / right; Tbn_CALC_ERROR when |right| is 1e-9 or less.
double tbnFormulaDivide(double left, double right);

// The formula evaluator of computed columns. A caller gives it a formula text
// (setFormula), has it converted once (toPostfix) and then asks for the value at one
// row after another, in increasing order from row 0.
class TabulonEvaluate : public QObject
{
    Q_OBJECT
public:
    explicit TabulonEvaluate(QObject *parent = nullptr);
    ~TabulonEvaluate() override;

    // Stores the formula text and resets the answers to the caller.
    void setFormula(const QString &text);

    // Tokenizes the formula, completes omitted arguments and fills postfixTokens.
    // Always returns 0.
    int toPostfix();

    // The value of the formula at one row of a page document, for the target column
    // 0..25. A null document reads as a page without cells.
    TabulonValue evaluateFormula(TabulonValue &out, TabulonData3 *document, int row, int target);

    // The value of the formula at one row of a page's columns. out starts as a missing
    // value and receives the result: the top of the stack (0 when nothing was pushed)
    // with frequency 1, or a missing value when a column reference read an empty cell.
    TabulonValue evaluateColumns(TabulonValue &out, const TbnColumnArray &columns, int row,
                                 int target);
    // Whether the converted formula is plain arithmetic: numbers, pi, column references
    // and the five operators, every operator finding its two operands. Its value at a
    // row rests on that row's cells alone, and its result is a plain number (upper
    // bound equal to the value, kind normal, frequency 1, or 0 when missing).
    bool isPlainArithmetic() const { return m_plainSteps > 0; }
    // The values of the formula at rows first..first+count-1 (rows outside 0..9999 read
    // as empty cells) into values[0..count-1]: Tbn_MISSING_VALUE where it is missing.
    // The same numbers as evaluateFormula row by row; no texts are written. A plain
    // formula reads each column it names once into an array; any other formula is
    // evaluated row by row, so the order rules of evaluateFormula apply to it.
    void evaluateValues(TabulonData3 *document, int first, int count, int target, double *values);
    // The whole result of a plain formula whose value is given, with its text: what
    // evaluateFormula answers for it.
    static TabulonValue plainResult(double value);
    void evaluateValues(const TbnColumnArray &columns, int first, int count, int target,
                        double *values);
    // Whether the converted formula calls a function whose rows depend on state built
    // at row 0 or carried from row to row (sorting, ranks, frequency and grouped
    // tables, moving averages, generators of whole series, sequences); such a formula
    // must be evaluated from row 0 in increasing row order.
    bool readsFromRowZero() const;
    // The columns the converted formula names (A..Z at 0..25, the row numbers at 26).
    std::bitset<Tbn_COLUMN_COUNT> columnsRead() const;
    // Whether the converted formula counts into given classes (GROUPE): it also reads the
    // nearest class column at or left of its target, which it does not name.
    bool countsIntoGivenClasses() const;
    // Whether the converted formula calls a function whose value at a row is not
    // computed from that row's cells but from its position: a table or list of a whole
    // column (frequency and grouped tables, sorted copies), a moving average, a
    // seasonalised series, a generated series, a sequence or random numbers.
    bool listsByPosition() const;
    // Whether the converted formula lists a table that it builds at row 0 from whole
    // columns (frequency and grouped tables, sorted copies): its number of rows, which
    // rowLimit tells after row 0, comes from the data and changes with them.
    bool listsTableOfData() const;
    // Whether the converted formula sorts the rows of the page (SORT, SORTD): it may
    // move the cells of every column.
    bool reordersPage() const;
    // The columns other than target that the converted formula, evaluated into target,
    // fills by position: the counts and totals beside a table or a sorted copy, the
    // y column of generated bivariate data.
    std::bitset<Tbn_COLUMN_COUNT> columnsWrittenBeside(int target) const;
    // The columns that the converted formula, evaluated into target on the page's
    // columns as they stand, makes frequency columns of its values: the counts beside a
    // frequency table or a sorted copy of weighted values, and the column that receives
    // the counts of given classes (the target itself when the classes stand left of
    // it), and the counts beside the classes of a grouping of a column.
    std::bitset<Tbn_COLUMN_COUNT> frequencyColumnsMade(const TbnColumnArray &columns, int target) const;
    // The column (A..Z) whose classes the converted formula gives as its values: the
    // column grouped when the formula ends in a grouping by width or by a number of
    // classes (GROUP, GROUPN); -1 for any other formula.
    int groupedColumn() const;
    // The class column that counting into given classes uses for a target: the nearest
    // class column at or left of it (the target also when it is a formula column whose
    // cells read as classes); -1 when there is none.
    static int givenClassesColumn(const TbnColumnArray &columns, int target);
    // The type in effect that the converted formula gives its own column when that is
    // kept as a formula column: counting into the classes the column holds keeps it a
    // class column; counting into classes left of it makes it their frequency column;
    // the classes of a grouping make it a class column. Automatic (0) for every other
    // formula.
    TbnColumnType ownTypeMade(const TbnColumnArray &columns, int target) const;

    // Splits a formula text into infixTokens (slots 1..99, code 0 ends the list).
    void tokenizeFormula(const QString &text);
    // Whether the last tokenized formula was read whole: no word in it that names
    // nothing in the language, and no number written with the other decimal mark. A
    // formula that is not read whole would give values of only its front part.
    bool readsWhole() const { return m_unread.isEmpty(); }
    // What could not be read in the last tokenized formula, as a sentence for the
    // message that refuses it; empty when it was read whole.
    QString unreadReason() const;
    // The token code of one token text, 0 when it is no keyword.
    static int classifyToken(const QString &text);
    // Inserts placeholders for the omitted arguments of the functions that allow them.
    void completeArguments();
    // Inserts placeholders after the function token at slot so that it has count arguments.
    void fillOmittedArguments(int slot, int count);

    // The codes of a token list up to its end, for tests and diagnostics.
    static QList<int> tokenCodes(const TbnFormulaToken *tokens);

    // Answers to the caller, read after evaluating row 0.
    int rowLimit = 10000;      // rows (from row 0) the caller should evaluate and fill
    bool clearTarget = true;   // clear the target column before filling it
    int companionColumn = 0;   // a second column the formula fills (-1: none)
    // Why a generator of the formula gave no value in a row it was asked for (its
    // arguments out of range, nothing to generate); the first reason since setFormula,
    // empty when every generator gave its values.
    QString noValueReason;

    double rowCarry[3] = {0.0, 0.0, 0.0}; // terms carried from row to row
    QString formula;
    TbnFormulaToken infixTokens[Tbn_FORMULA_SLOTS];
    TbnFormulaToken postfixTokens[Tbn_FORMULA_SLOTS];
    QList<TabulonCell> tableRows; // result table of the frequency and grouping functions
    TabulonColumn3 scratchColumn1; // work columns that whole-column functions fill at row 0
    TabulonColumn3 scratchColumn2;
    TabulonTwoColumnData twoColumnData; // the bivariate generator's calculator
    KvRandomStreams randomStreams;

private:
    // The part of the last tokenized formula that could not be read (a word, or the
    // number written with the other decimal mark), and the decimal mark that number
    // needs; both empty when the formula was read whole.
    QString m_unread;
    QChar m_unreadMark;
    // What could not be read is another script's sign between arguments, and
    // m_unreadMark the list separator to write instead.
    bool m_unreadSeparator = false;
    // Keeps the first reason why a generator gave no value.
    void noteNoValue(const QString &reason);
    // Applies the function with the given code: pops its arguments, pushes its result.
    void evaluateFunction(int code, TbnValueStack &stack, TbnEvalContext &context);
    // The functions whose value at a row depends on that row alone (elementary maths,
    // the normal distribution, a cell against its column, generators, sequences).
    // Returns false for any other code, leaving the stack untouched.
    bool evaluateRowFunction(int code, TbnValueStack &stack, TbnEvalContext &context);
    // The evaluation behind evaluateFormula and evaluateColumns.
    TabulonValue evaluate(TabulonValue &out, const TbnColumnArray &columns,
                          TabulonData3 *document, int row, int target);
    // The functions that work on whole columns (sorting, ranks, frequency and grouped
    // tables, moving averages, predictions and residuals, seasonal adjustment, the
    // bivariate and time-series generators). Returns false for any other code.
    bool evaluateColumnFunction(int code, TbnValueStack &stack, TbnEvalContext &context);
    // The value of a column at the context's row; sets the missing flag for an empty cell.
    double readColumn(TbnEvalContext &context, int column);

    // Runs the converted formula at the context's row; the result is left on the stack.
    void run(TbnEvalContext &context);
    // Compiles the converted formula into plainSteps when it is plain arithmetic.
    void compilePlain();
    void evaluatePlainValues(const TbnColumnArray &columns, int first, int count, double *values);

    // A plain formula as steps: a number (column -1) or a column (0..26) to push, or
    // an operator (code) applied to the two values on top.
    struct PlainStep
    {
        int code = 0;
        int column = -1;
        double value = 0.0;
    };
    static constexpr int PlainDepth = 100;
    PlainStep m_plain[Tbn_FORMULA_SLOTS];
    int m_plainSteps = 0;            // 0: the formula is not plain arithmetic
    int m_plainDepth = 0;            // the most values it holds at once
    QVector<double> m_columnValues;  // the columns a plain formula reads, one after another
    QVector<double> m_stackValues;   // its value stack, one row array per position

    // Whether the sort formula being evaluated does nothing, judged at row 0 from the
    // page's columns and formulas and read at every later row.
    bool sortIdle = false;

    TbnValueStack valueStack;
    int readHints[Tbn_COLUMN_COUNT] = {}; // last cell position found in each column
};

#endif
