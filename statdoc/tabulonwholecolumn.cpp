// Formula functions that work on whole columns: sorting the page, sorted copies and
// ranks, frequency and grouped tables, moving averages, predictions and residuals,
// seasonal adjustment and the bivariate and time-series generators.
//
// They do their column-wide work when row 0 is evaluated, keep the result in the
// evaluator (tableRows, the scratch columns) and hand out one row of it per evaluated
// row. The result at a row comes from that work, not from the cells the column
// arguments hold at that row, so every one of them except the moving average clears
// the missing flag that an empty cell read on the way has set.

#include "tabulondata3.h"
#include "tabulonevaluate.h"
#include "tbnnicestep.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <iterator>
#include <vector>

namespace {

constexpr int kLastLetter = 25; // column Z

bool isLetterColumn(int index)
{
    return index >= 0 && index <= kLastLetter;
}

// Entry r of a table; a missing cell past its end.
TabulonCell tableEntry(const QList<TabulonCell> &table, int r)
{
    return (r >= 0 && r < table.size()) ? table.at(r) : TabulonCell();
}

// A number with frequency 1 into a row of a neighbouring column; the missing value
// (frequency 0) where a cell stands and nothing where none does.
void writeNumber(TabulonColumn3 *column, int row, double value)
{
    if (!column)
        return;
    column->invalidateStatistics();
    if (tbnIsMissing(value)) {
        if (column->positionOfRow(row) >= 0) {
            column->setValue(row, Tbn_MISSING_VALUE);
            column->setFrequency(row, 0);
        }
        return;
    }
    column->setValue(row, value);
    column->setFrequency(row, 1);
}

// The column a table writes its counts (or running totals) into beside its values; none
// when that column computes a formula of its own, which rules its cells: the two would
// write over each other by turns, as one or the other was evaluated last.
TabulonColumn3 *countsColumn(TbnEvalContext &context, int index)
{
    TabulonColumn3 *column = context.column(index);
    if (column && column->userType() == TbnColumnFormula && !column->formula.isEmpty())
        return nullptr;
    return column;
}

// The column a cumulative table writes its running totals into, two right of its values;
// none where the column between computes a formula that writes its own counts there (a
// table of its own): the two tables would write over each other by turns.
TabulonColumn3 *totalsColumn(TbnEvalContext &context, int target)
{
    const TabulonColumn3 *between = context.column(target + 1);
    if (between && between->userType() == TbnColumnFormula && !between->formula.isEmpty()) {
        TabulonEvaluate reader;
        reader.setFormula(between->formula);
        reader.toPostfix();
        if (reader.columnsWrittenBeside(target + 1)[static_cast<std::size_t>(target + 2)])
            return nullptr;
    }
    return countsColumn(context, target + 2);
}

void makeType(TabulonColumn3 *column, TbnColumnType type)
{
    if (column && !column->isRowNumberColumn())
        column->setEffectiveType(type);
}

// Rebuilds the sorted copy of a column when its cells changed since the last one.
void refreshSortedCopy(TabulonColumn3 *column)
{
    column->computeMoments();
    column->buildSortedList();
}

// A cell with neither text nor number nor highlight or mask shows as an empty row: an
// undo or a file can leave one where another row never had a cell, and what a sort
// gives must not depend on which of the two an empty row holds.
bool showsAsEmptyRow(const TabulonCell &c)
{
    const int kind = c.kind & TbnCellKindMask;
    return c.text.isEmpty() && tbnIsMissing(c.value) && kind != TbnCellHighlighted && kind != TbnCellMasked;
}

// Replaces a scratch column's cells by the given ones at rows 0, 1, 2, ...
void fillByPosition(TabulonColumn3 &scratch, const QVector<TabulonCell> &cells)
{
    scratch.clear();
    for (int r = 0; r < cells.size() && r < Tbn_MAX_ROWS; ++r) {
        TabulonCell cell = cells.at(r);
        cell.row = r;
        scratch.appendCell(cell);
    }
}

// ---- Sorting the page -----------------------------------------------------------------

// The new order of rows 0..rowCount-1 of a page sorted by one column: numbers by value
// (then upper bound), ascending or descending, then cells without a number, then masked
// cells, then rows without a cell; equal keys keep their row order.
QVector<int> sortPermutation(const TabulonColumn3 &key, bool descending)
{
    struct Entry
    {
        int row;
        int group; // 0 number, 1 no number, 2 masked
        double value;
        double upper;
    };
    const int rows = key.rowCount();
    std::vector<Entry> entries;
    std::vector<char> hasCell(static_cast<std::size_t>(rows), 0);
    for (const TabulonCell &c : key.cells()) {
        if (c.row < 0 || c.row >= rows)
            continue;
        // Such a cell goes with the rows without one, or sorting a sorted page again
        // would move it.
        if (showsAsEmptyRow(c))
            continue;
        hasCell[static_cast<std::size_t>(c.row)] = 1;
        const int group = tbnIsMasked(c) ? 2 : (tbnIsMissing(c.value) ? 1 : 0);
        entries.push_back({c.row, group, c.value, c.upper});
    }
    std::stable_sort(entries.begin(), entries.end(), [descending](const Entry &a, const Entry &b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.group != 0)
            return false; // row order (the cells come in row order)
        if (a.value != b.value)
            return descending ? a.value > b.value : a.value < b.value;
        if (a.upper != b.upper)
            return descending ? a.upper > b.upper : a.upper < b.upper;
        return false;
    });
    QVector<int> order;
    order.reserve(rows);
    for (const Entry &e : entries)
        order.append(e.row);
    for (int r = 0; r < rows; ++r) {
        if (!hasCell[static_cast<std::size_t>(r)])
            order.append(r);
    }
    return order;
}

// A class column, or a frequency column: the columns a sort of the page leaves in place.
bool staysWithSort(TabulonColumn3 *column)
{
    if (!column)
        return false;
    const TbnColumnType type = column->type();
    return type == TbnColumnGroup || type == TbnColumnFrequency;
}

// What a sort of the page needs to know of its columns, judged once per evaluation:
// which columns hold values bound to their rows' positions, and what each formula
// column reads.
struct SortJudgement
{
    // Values that stay at their positions whatever the sort does: class and frequency
    // columns, the row numbers, a formula column that lists values by position (a table
    // of classes or counts, a sorted copy, a generated series) and the columns such a
    // formula fills beside its own.
    std::bitset<Tbn_COLUMN_COUNT> bound;
    std::bitset<Tbn_COLUMN_COUNT> formula; // formula columns, computed again at every evaluation
    std::array<std::bitset<Tbn_COLUMN_COUNT>, Tbn_COLUMN_COUNT> reads{};
};

SortJudgement judgeColumns(const TbnEvalContext &context)
{
    SortJudgement judged;
    judged.bound[Tbn_COLUMN_COUNT - 1] = true; // the row numbers
    TabulonEvaluate reader;
    for (int c = 0; c <= kLastLetter; ++c) {
        TabulonColumn3 *column = context.column(c);
        if (!column)
            continue;
        const auto index = static_cast<std::size_t>(c);
        if (staysWithSort(column))
            judged.bound[index] = true;
        // A formula column that a table formula made a class column is still evaluated.
        const bool computed = column->userType() == TbnColumnFormula || column->type() == TbnColumnFormula;
        if (!computed || column->formula.isEmpty())
            continue;
        reader.setFormula(column->formula);
        reader.toPostfix();
        judged.formula[index] = true;
        judged.reads[index] = reader.columnsRead();
        if (reader.listsByPosition())
            judged.bound[index] = true;
        judged.bound |= reader.columnsWrittenBeside(c);
    }
    return judged;
}

// Whether the values of column c would come back at other rows after the page is sorted
// by it: bound to their positions, or computed row by row from such values. Sorted by
// such a column, the page would be moved again at every evaluation and never settle.
// seen marks the columns already followed, so formulas that read each other end.
bool cannotSettle(const SortJudgement &judged, int c, std::bitset<Tbn_COLUMN_COUNT> &seen)
{
    if (c < 0 || c >= Tbn_COLUMN_COUNT)
        return false;
    const auto index = static_cast<std::size_t>(c);
    if (seen[index])
        return false;
    seen[index] = true;
    if (judged.bound[index])
        return true;
    if (!judged.formula[index])
        return false;
    for (int r = 0; r < Tbn_COLUMN_COUNT; ++r) {
        if (judged.reads[index][static_cast<std::size_t>(r)] && cannotSettle(judged, r, seen))
            return true;
    }
    return false;
}

// Whether column c takes part when the page is reordered: every column but the class
// columns and the frequency columns, except that a frequency column moves with the
// values it weighs (the nearest column on its left that is not a frequency column), so
// that each value keeps its weight. Values bound to their positions by a formula stay
// too: it would put them back where they were, and the counts beside them stay with them.
bool movesWithSort(const TbnEvalContext &context, const SortJudgement &judged, int c)
{
    TabulonColumn3 *column = context.column(c);
    if (!column)
        return false;
    const TbnColumnType type = column->type();
    if (type == TbnColumnGroup)
        return false;
    if (type != TbnColumnFrequency)
        return !judged.bound[static_cast<std::size_t>(c)];
    int owner = c - 1;
    while (owner >= 0) {
        TabulonColumn3 *left = context.column(owner);
        if (!left || left->type() != TbnColumnFrequency)
            break;
        --owner;
    }
    return owner >= 0 && movesWithSort(context, judged, owner);
}

// ---- Counting into given classes -------------------------------------------------------

// The counts of a column's unmasked values (each weighed by its frequency) in the classes
// a class column holds, row by row: entry r is the count beside the class at row r, a
// missing cell where row r holds no class. A class "a-b" holds the values from a up to
// but not including b, a single number the values equal to it; a value goes to the first
// class in row order that holds it. The first row whose text names no number (such as
// "other") is the catch-all: it counts the values outside every class, and without one
// such values are not counted. Further rows of words get no count.
void countIntoGivenClasses(const TabulonColumn3 &classes, const TabulonColumn3 &source,
                           QList<TabulonCell> &out)
{
    out.clear();
    const int rows = std::min(classes.rowCount(), Tbn_MAX_ROWS);
    QVector<double> counts(rows, Tbn_MISSING_VALUE);
    struct Class
    {
        int row;
        double lower;
        double upper;
    };
    std::vector<Class> given;
    int catchAll = -1;
    for (const TabulonCell &c : classes.cells()) {
        if (c.row < 0 || c.row >= rows || c.text.trimmed().isEmpty())
            continue;
        if (tbnIsMissing(c.value)) {
            if (catchAll < 0) {
                catchAll = c.row;
                counts[catchAll] = 0;
            }
            continue;
        }
        counts[c.row] = 0;
        given.push_back({c.row, c.value, tbnIsMissing(c.upper) ? c.value : c.upper});
    }
    for (const TabulonCell &cell : source.cells()) {
        if (tbnIsMasked(cell) || tbnIsMissing(cell.value) || !(cell.frequency > 0))
            continue;
        const double x = cell.value;
        int into = catchAll;
        for (const Class &k : given) {
            if ((k.lower <= x && x < k.upper) || (k.lower == k.upper && x == k.lower)) {
                into = k.row;
                break;
            }
        }
        if (into >= 0)
            counts[into] += cell.frequency;
    }
    for (int r = 0; r < rows; ++r) {
        TabulonCell entry;
        if (!tbnIsMissing(counts.at(r))) {
            entry.value = entry.upper = counts.at(r);
            entry.frequency = 1;
            entry.rebuildText();
        }
        out.append(entry);
    }
}

// ---- The grouping mode of GROUPE, shared by every evaluator --------------------------

struct GroupEMode
{
    bool found = false;
    bool self = false;         // the target is the group column
    int groupColumn = -1;
    int receivingColumn = -1;  // -1: no column receives the frequencies
};

GroupEMode &groupEMode()
{
    static GroupEMode mode;
    return mode;
}

} // namespace

void TabulonColumn3::moveRows(const QVector<int> &sourceRows)
{
    if (m_rowNumberColumn)
        return;
    const int limit = std::min(sourceRows.size(), Tbn_MAX_ROWS);
    // Rows already in order (a page sorted again) are left as they are.
    bool identity = true;
    for (int d = 0; d < limit && identity; ++d)
        identity = sourceRows.at(d) == d;
    if (identity)
        return;
    QVector<TabulonCell> moved;
    moved.reserve(m_cells.size());
    for (int d = 0; d < limit; ++d) {
        const int p = positionOfRow(sourceRows.at(d));
        if (p < 0)
            continue;
        TabulonCell cell = m_cells.at(p);
        cell.row = d;
        moved.append(cell);
    }
    for (const TabulonCell &c : qAsConst(m_cells)) {
        if (c.row >= limit)
            moved.append(c);
    }
    m_cells = moved;
    cellsChanged();
}

bool TabulonEvaluate::evaluateColumnFunction(int code, TbnValueStack &stack, TbnEvalContext &context)
{
    const int row = context.row;
    const int target = context.target;
    TabulonData3 *document = context.document;
    const KvOptionDataSet *firstSet = document ? &document->options.dataSets[0] : nullptr;
    TabulonColumn3 *targetColumn = context.column(target);
    auto pushMissing = [&stack] { stack.pushValue(Tbn_MISSING_VALUE); };

    switch (code) {
    // ---- Sorting the page --------------------------------------------------------------
    case TbnTokSort: case TbnTokSortD: {
        const int tag = stack.popColumn();
        TabulonColumn3 *key = isLetterColumn(tag) ? context.column(tag) : nullptr;
        if (!key) {
            pushMissing();
            return true;
        }
        // A sort keyed on values that cannot settle (they would come back at other rows
        // after every sort), or written into a column whose values stay at their rows,
        // would move the page again at every evaluation. It does nothing and gives
        // nothing; the target keeps its cells. Judged once, at row 0.
        if (row == 0) {
            clearTarget = false;
            const SortJudgement judged = judgeColumns(context);
            std::bitset<Tbn_COLUMN_COUNT> seen;
            const bool targetStays = isLetterColumn(target) && judged.bound[static_cast<std::size_t>(target)];
            sortIdle = targetStays || cannotSettle(judged, tag, seen);
            // Never nothing without a word: the caller shows why no row was sorted.
            if (targetStays)
                noteNoValue(tr("SORT and SORTD sort the page only from a column that moves with "
                               "the sort. Column %1 keeps its rows (it holds classes or counts, or "
                               "values that a formula lists by position): write the formula into "
                               "another column.")
                                .arg(TabulonColumn3::shortNameOf(target)));
            else if (sortIdle)
                noteNoValue(tr("The page cannot be sorted by column %1: its values keep their rows "
                               "(classes, counts or values listed by position) and would come back "
                               "at other rows after every sort.")
                                .arg(TabulonColumn3::shortNameOf(tag)));
            if (!sortIdle) {
                rowLimit = key->rowCount();
                // One stable reordering of all rows: sorting row by row over a re-sorted
                // copy leaves repeated keys out of order.
                const QVector<int> order = sortPermutation(*key, code == TbnTokSortD);
                for (int c = 0; c <= kLastLetter; ++c) {
                    if (movesWithSort(context, judged, c)) {
                        context.column(c)->moveRows(order);
                        context.column(c)->invalidateStatistics();
                    }
                }
            }
        }
        if (sortIdle) {
            pushMissing();
            return true;
        }
        context.missing = false;
        if (targetColumn)
            stack.pushCell(targetColumn->cellForRow(row));
        else
            pushMissing();
        return true;
    }

    // ---- Sorted copies and ranks ----------------------------------------------------------
    case TbnTokSortCol: case TbnTokSortColD: {
        const int tag = stack.popColumn();
        const int last = code == TbnTokSortColD ? kLastLetter - 1 : kLastLetter;
        TabulonColumn3 *source = (tag >= 0 && tag <= last) ? context.column(tag) : nullptr;
        if (!source) {
            pushMissing();
            return true;
        }
        if (row == 0) {
            // The sorted cells are kept as they were at row 0, so that writing the
            // results into the sorted column itself (or beside it) loses nothing.
            refreshSortedCopy(source);
            const QVector<TabulonCell> &sorted = source->sortedCells();
            if (code == TbnTokSortCol) {
                // An empty row lists nothing, whether or not it holds a cell.
                QVector<TabulonCell> listed;
                listed.reserve(sorted.size());
                std::copy_if(sorted.begin(), sorted.end(), std::back_inserter(listed),
                             [](const TabulonCell &c) { return !showsAsEmptyRow(c); });
                fillByPosition(scratchColumn1, listed);
            } else {
                QVector<TabulonCell> numbers;
                for (const TabulonCell &c : sorted) {
                    if (!tbnIsMissing(c.value) && !tbnIsMasked(c))
                        numbers.append(c);
                }
                std::reverse(numbers.begin(), numbers.end());
                fillByPosition(scratchColumn1, numbers);
            }
        }
        const TabulonCell entry = scratchColumn1.cellForRow(row);
        TabulonColumn3 *sourceFrequency = context.column(tag + 1);
        if (target < kLastLetter && tag < kLastLetter && sourceFrequency
            && sourceFrequency->type() == TbnColumnFrequency) {
            TabulonColumn3 *neighbour = countsColumn(context, target + 1);
            makeType(neighbour, TbnColumnFrequency);
            writeNumber(neighbour, row, tbnIsMissing(entry.value) ? Tbn_MISSING_VALUE : entry.frequency);
        }
        context.missing = false;
        stack.pushCell(entry);
        return true;
    }

    case TbnTokRankA: case TbnTokRank: {
        const int tag = stack.popColumn();
        TabulonColumn3 *source = (tag >= 0 && tag < Tbn_COLUMN_COUNT) ? context.column(tag) : nullptr;
        if (!source) {
            pushMissing();
            return true;
        }
        if (row == 0) {
            source->computeStatistics(tableRows);
            refreshSortedCopy(source);
            // The ranked entries: unmasked numbers that carry weight, in sorted order.
            QVector<TabulonCell> ranked;
            for (const TabulonCell &c : source->sortedCells()) {
                if (!tbnIsMasked(c) && c.frequency > 0 && !tbnIsMissing(c.value))
                    ranked.append(c);
            }
            if (code == TbnTokRank)
                std::reverse(ranked.begin(), ranked.end());
            // Equal values share the lowest rank: 1, 2, 2, 4.
            std::vector<std::pair<int, int>> rankOfRow;
            int rank = 0;
            for (int j = 0; j < ranked.size(); ++j) {
                if (j == 0 || ranked.at(j).value != ranked.at(j - 1).value)
                    rank = j + 1;
                rankOfRow.emplace_back(ranked.at(j).row, rank);
            }
            std::sort(rankOfRow.begin(), rankOfRow.end());
            scratchColumn1.clear();
            for (const auto &rr : rankOfRow) {
                if (rr.first >= 0)
                    scratchColumn1.appendNumberCell(rr.first, rr.second, 1);
            }
            rowLimit = source->rowCount();
        }
        context.missing = false;
        stack.pushValue(scratchColumn1.valueForRow(row).value);
        return true;
    }

    // ---- Frequency tables -----------------------------------------------------------------
    case TbnTokFreqTable: case TbnTokCumFreqTable: {
        const int tag = stack.popColumn();
        TabulonColumn3 *source = isLetterColumn(tag) ? context.column(tag) : nullptr;
        if (!source) {
            pushMissing();
            return true;
        }
        if (row == 0) {
            tableRows.clear();
            source->frequencyTable(0, tableRows);
            rowLimit = std::min(tableRows.size() + 1, Tbn_MAX_ROWS);
            if (code == TbnTokCumFreqTable) {
                rowCarry[0] = 0;
                // The running totals, so that a row reads its total wherever it is.
                QVector<TabulonCell> totals;
                double total = 0;
                for (const TabulonCell &e : qAsConst(tableRows)) {
                    total += e.frequency;
                    TabulonCell t;
                    t.value = t.upper = total;
                    t.frequency = 1;
                    totals.append(t);
                }
                fillByPosition(scratchColumn1, totals);
            }
        }
        const TabulonCell entry = tableEntry(tableRows, row);
        const bool missingEntry = tbnIsMissing(entry.value);
        context.missing = false;
        if (code == TbnTokFreqTable) {
            if (target < kLastLetter && tag < kLastLetter) {
                TabulonColumn3 *neighbour = countsColumn(context, target + 1);
                makeType(neighbour, TbnColumnFrequency);
                writeNumber(neighbour, row, missingEntry ? Tbn_MISSING_VALUE : entry.frequency);
            }
            stack.pushCell(entry);
            return true;
        }
        if (target < kLastLetter - 1 && tag < kLastLetter - 1) {
            TabulonColumn3 *frequencies = countsColumn(context, target + 1);
            TabulonColumn3 *totals = totalsColumn(context, target);
            if (missingEntry) {
                writeNumber(frequencies, row, Tbn_MISSING_VALUE);
                writeNumber(totals, row, Tbn_MISSING_VALUE);
            } else {
                makeType(frequencies, TbnColumnFrequency);
                writeNumber(frequencies, row, entry.frequency);
                rowCarry[0] = scratchColumn1.valueForRow(row).value;
                writeNumber(totals, row, rowCarry[0]);
            }
        }
        stack.pushValue(entry.value);
        return true;
    }

    case TbnTokGroupN: case TbnTokGroup: {
        const double parameter = stack.popValue();
        const int tag = stack.popColumn();
        TabulonColumn3 *source = isLetterColumn(tag) ? context.column(tag) : nullptr;
        if (!source) {
            pushMissing();
            return true;
        }
        // The row-number column right of Z is never written.
        TabulonColumn3 *neighbour = target < kLastLetter ? countsColumn(context, target + 1) : nullptr;
        if (row == 0) {
            tableRows.clear();
            const bool omitted = parameter == Tbn_ARG_OMITTED;
            if (code == TbnTokGroupN) {
                if (omitted || !tbnIsMissing(parameter))
                    source->groupIntoClasses(omitted ? 10 : tbnClampCount(parameter), tableRows);
            } else {
                double width = parameter;
                if (omitted) {
                    source->computeStatistics(tableRows);
                    width = niceStep(source->minimum, source->maximum, 12);
                }
                const bool automatic = document ? document->options.Histogram_AutoStartGroups : true;
                const double start = document ? document->options.Histogram_StartGroups : 0.0;
                if (!tbnIsMissing(width))
                    source->groupByWidth(width, tableRows, automatic, start);
                else
                    tableRows.clear();
            }
            rowLimit = std::min(tableRows.size() + 1, Tbn_MAX_ROWS);
            makeType(targetColumn, TbnColumnGroup);
            makeType(neighbour, TbnColumnFrequency);
        }
        const TabulonCell entry = tableEntry(tableRows, row);
        if (tag < kLastLetter)
            writeNumber(neighbour, row, tbnIsMissing(entry.value) ? Tbn_MISSING_VALUE : entry.frequency);
        context.missing = false;
        stack.pushCell(entry);
        return true;
    }

    case TbnTokGroupE: {
        const int tag = stack.popColumn();
        TabulonColumn3 *source = isLetterColumn(tag) ? context.column(tag) : nullptr;
        if (!source) {
            pushMissing();
            return true;
        }
        GroupEMode &mode = groupEMode();
        if (row == 0) {
            tableRows.clear();
            mode = GroupEMode();
            // The classes the user typed: the nearest class column at or left of the target.
            const int classes = givenClassesColumn(*context.columns, target);
            if (classes >= 0) {
                mode.found = true;
                mode.groupColumn = classes;
                mode.self = classes == target;
                mode.receivingColumn = mode.self ? (target < kLastLetter ? target + 1 : -1) : target;
                makeType(context.column(mode.receivingColumn), TbnColumnFrequency);
                countIntoGivenClasses(*context.column(classes), *source, tableRows);
                // The target holds the classes being counted into: they stay as typed.
                if (mode.self)
                    clearTarget = false;
            } else {
                // Nothing to count into: the target keeps what it holds.
                clearTarget = false;
            }
            rowLimit = std::min(tableRows.size() + 1, Tbn_MAX_ROWS);
        }
        context.missing = false;
        if (!mode.found) {
            pushMissing();
            return true;
        }
        const TabulonCell entry = tableEntry(tableRows, row);
        if (mode.self) {
            writeNumber(context.column(mode.receivingColumn), row, entry.value);
            // The class texts stay exactly as the user typed them: nothing to store.
            stack.pushValue(Tbn_NO_RESULT);
            return true;
        }
        stack.pushValue(entry.value);
        return true;
    }

    // ---- Moving average -------------------------------------------------------------------
    case TbnTokMpa: {
        const double points = stack.popValue();
        const int tag = stack.popColumn();
        const int p = tbnTruncToInt(points);
        const int h = p / 2;
        rowLimit = tbnClampInt(Tbn_MAX_ROWS - std::max(h, 0), 0, Tbn_MAX_ROWS);
        const TabulonColumn3 *source = (tag >= 0 && tag < Tbn_COLUMN_COUNT) ? context.column(tag) : nullptr;
        if (!source || p < 2 || row < h || row >= Tbn_MAX_ROWS - h) {
            pushMissing();
            return true;
        }
        // Rows row - h .. row + h, each with a cell that holds an unmasked number.
        const QVector<TabulonCell> &cells = source->cells();
        const int first = source->positionOfRow(row - h);
        bool complete = first >= 0 && first + 2 * h < cells.size();
        double sum = 0;
        for (int i = 0; complete && i <= 2 * h; ++i) {
            const TabulonCell &c = cells.at(first + i);
            if (c.row != row - h + i || tbnIsMissing(c.value) || tbnIsMasked(c)) {
                complete = false;
                break;
            }
            const bool end = i == 0 || i == 2 * h;
            sum += (end && p % 2 == 0) ? c.value / 2 : c.value;
        }
        if (!complete) {
            context.missing = true;
            pushMissing();
            return true;
        }
        stack.pushValue(sum / p);
        return true;
    }

    // ---- Regression columns ----------------------------------------------------------------
    case TbnTokPredictX: case TbnTokPredictY: case TbnTokResidualX: case TbnTokResidualY: {
        const double modelArgument = stack.popValue();
        int yTag = stack.popColumn();
        int xTag = stack.popColumn();
        if (xTag == TbnTokOmitted)
            xTag = firstSet ? firstSet->columns[0] : -1;
        if (yTag == TbnTokOmitted)
            yTag = firstSet ? firstSet->columns[1] : -1;
        const bool valid = xTag >= 0 && xTag < Tbn_COLUMN_COUNT && yTag >= 0 && yTag < Tbn_COLUMN_COUNT;
        if (row == 0) {
            scratchColumn1.clear();
            if (valid) {
                const int model = modelArgument == Tbn_ARG_OMITTED
                    ? (firstSet ? firstSet->RegressionModel : int(Tbn_REG_LINEAR))
                    : tbnTruncToInt(modelArgument);
                TabulonTwoColumnData fit;
                fit.setColumnArray(*context.columns);
                if (code == TbnTokPredictX)
                    fit.fillPredictedX(xTag, yTag, model, &scratchColumn1);
                else if (code == TbnTokPredictY)
                    fit.fillPredictedY(xTag, yTag, model, &scratchColumn1);
                else if (code == TbnTokResidualX)
                    fit.fillResidualX(xTag, yTag, model, &scratchColumn1);
                else
                    fit.fillResidualY(xTag, yTag, model, &scratchColumn1);
            }
        }
        if (!valid) {
            pushMissing();
            return true;
        }
        context.missing = false;
        stack.pushCell(scratchColumn1.cellForRow(row));
        return true;
    }

    case TbnTokSeasonalise: {
        const double cycleArgument = stack.popValue();
        int tag = stack.popColumn();
        if (tag == TbnTokOmitted)
            tag = firstSet ? firstSet->columns[0] : -1;
        if (!isLetterColumn(tag)) {
            pushMissing();
            return true;
        }
        if (row == 0) {
            scratchColumn2.clear();
            const int cycle = cycleArgument == Tbn_ARG_OMITTED ? 4 : tbnTruncToInt(cycleArgument);
            TabulonTwoColumnData adjust;
            adjust.setColumnArray(*context.columns);
            adjust.seasonalise(cycle, tag, &scratchColumn2);
        }
        context.missing = false;
        stack.pushCell(scratchColumn2.cellForRow(row));
        return true;
    }

    // ---- Generators ------------------------------------------------------------------------
    case TbnTokBiDataGen: case TbnTokTsdGen: {
        double a[10];
        for (int k = 9; k >= 1; --k)
            a[k] = stack.popValue();
        bool anyMissing = false;
        for (int k = 1; k <= 9; ++k)
            anyMissing = anyMissing || tbnIsMissing(a[k]) || a[k] != a[k];
        const int count = anyMissing ? 0 : tbnClampCount(a[9]);
        QString why; // empty when the arguments make a series
        const int yColumn = code == TbnTokBiDataGen && !tbnIsMissing(a[1]) ? tbnTruncToInt(a[1]) : -1;
        if (anyMissing) {
            why = tr("Every argument must be a number.");
        } else if (code == TbnTokBiDataGen) {
            if (count < 1)
                why = tr("The number of data points must be at least 1.");
            else if (a[4] == 0 && a[5] == 0 && a[6] == 0)
                why = tr("a, b and c must not all be 0.");
            else if (!(a[3] > a[2]))
                why = tr("Low x must be less than high x.");
            else if (!(a[8] > 0 && a[8] <= 1))
                why = tr("The target r must be above 0 and at most 1: for a negative "
                         "correlation make b negative.");
            else if (!isLetterColumn(yColumn))
                why = tr("The y data must go into one of the columns A to Z.");
        } else {
            // The cycle repeats within the rows of a column.
            const int cycle = tbnTruncToInt(a[1]);
            if (count < 1)
                why = tr("The number of data points must be at least 1.");
            else if (a[2] == 0 && a[3] == 0 && a[4] == 0)
                why = tr("a, b and c must not all be 0.");
            else if (!(cycle >= 1 && cycle <= Tbn_MAX_COUNT))
                why = tr("The cycle length must be a whole number from 1 to %1.").arg(Tbn_MAX_COUNT);
        }
        if (code == TbnTokBiDataGen) {
            rowLimit = count;
            companionColumn = isLetterColumn(yColumn) ? yColumn : -1;
        }
        const bool ok = why.isEmpty();
        if (!ok)
            noteNoValue(why);
        if (row == 0) {
            scratchColumn1.clear();
            if (code == TbnTokBiDataGen) {
                scratchColumn2.clear();
                if (ok) {
                    twoColumnData.setColumnArray(*context.columns);
                    twoColumnData.generateBivariateData(a[2], a[3], a[4], a[5], a[6],
                                                        tbnTruncToInt(a[7]), a[8], count,
                                                        &scratchColumn1, &scratchColumn2);
                }
            } else if (ok) {
                scratchColumn1.generateTimeSeries(tbnTruncToInt(a[1]), a[2], a[3], a[4],
                                                  tbnTruncToInt(a[5]), a[6], a[7],
                                                  tbnTruncToInt(a[8]), count);
            }
        }
        if (!ok) {
            pushMissing();
            return true;
        }
        context.missing = false;
        if (code == TbnTokBiDataGen && row < count) {
            if (TabulonColumn3 *y = context.column(yColumn)) {
                y->setCell(row, scratchColumn2.cellForRow(row));
                y->invalidateStatistics();
            }
        }
        stack.pushCell(scratchColumn1.cellForRow(row));
        return true;
    }

    default:
        return false;
    }
}
