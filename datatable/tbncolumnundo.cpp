/*
 * Keeps the 26 lettered columns as they were before a write, finds afterwards what the write
 * changed, and turns the differences into undo records or puts the old state back. take has to run
 * before the write, since the later questions compare the document with what it kept. Cells are
 * compared only in columns whose edit counter moved; user types and formulas are compared
 * directly. The two record classes exchange their saved state with the document's, so one swap
 * serves both undo and redo.
 */
#include "tbncolumnundo.h"

#include "tabulondata3.h"
#include "tabulonundorecords.h"
#include "tbnnumeric.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <QVector>

// Saves the column's type and formula as they stand now. A record made after the write must
// therefore be given the earlier pair through setSaved, as TbnColumnsSnapshot::record does. An
// index outside the lettered columns leaves the defaults, and swap then does nothing.
KvUndoColumnType::KvUndoColumnType(TabulonData3 *document, int index)
    : doc(document)
    , column(index)
{
    if (doc && column >= 0 && column < TabulonData3::LetterColumns) {
        type = doc->columns[column].userType();
        formula = doc->columns[column].formula;
    }
}

void KvUndoColumnType::setSaved(TbnColumnType t, const QString &f)
{
    type = t;
    formula = f;
}

void KvUndoColumnType::swap()
{
    // doc is a QPointer and reads null once the page document is destroyed, so a record that
    // outlives its page changes nothing.
    if (!doc || column < 0 || column >= TabulonData3::LetterColumns)
        return;
    TabulonColumn3 &col = doc->columns[column];
    const TbnColumnType presentType = col.userType();
    const QString presentFormula = col.formula;
    col.setUserType(type);
    col.formula = formula;
    type = presentType;
    formula = presentFormula;
}

void KvUndoColumnType::describe(QString &out) const
{
    out += QStringLiteral("UndoColumnType %1 \r\n").arg(column);
}

KvUndoColumnCells::KvUndoColumnCells(TabulonData3 *document, int index,
                                     const QVector<TabulonCell> &cells)
    : doc(document)
    , column(index)
    , saved(cells)
{
}

void KvUndoColumnCells::swap()
{
    if (!doc || column < 0 || column >= TabulonData3::LetterColumns)
        return;
    TabulonColumn3 &col = doc->columns[column];
    // Held by value, because clear below empties the column's own list; it becomes the saved list
    // for the next swap.
    QVector<TabulonCell> present = col.cells();
    // The column keeps its types: only its cells are exchanged.
    const TbnColumnType user = col.userType();
    // Asked before clear, while the cells that a stale type would be detected from are still
    // there.
    const TbnColumnType effective = col.type();
    col.clear();
    col.setUserType(user);
    col.setEffectiveType(effective);
    for (const TabulonCell &cell : qAsConst(saved))
        col.appendCell(cell);
    col.invalidateStatistics();
    saved = present;
}

void KvUndoColumnCells::describe(QString &out) const
{
    out += QStringLiteral("UndoColumnCells %1 \r\n").arg(column);
}

// Replaces whatever an earlier take kept. With a null document the old arrays stay, but the public
// methods test doc before they use them.
void TbnColumnsSnapshot::take(TabulonData3 *document)
{
    doc = document;
    if (!doc)
        return;
    for (int c = 0; c < Columns; ++c) {
        const TabulonColumn3 &col = doc->columns[c];
        cells[c] = col.cells();
        versions[c] = col.cellsVersion();
        userTypes[c] = col.userType();
        formulas[c] = col.formula;
        // The type in effect as it stands: detecting a stale one here would change it.
        types[c] = col.isTypeDirty() ? TbnColumnAuto : doc->columns[c].type();
    }
}

void TbnColumnsSnapshot::restore() const
{
    if (!doc)
        return;
    for (int c = 0; c < Columns; ++c) {
        TabulonColumn3 &col = doc->columns[c];
        // An unmoved counter means the cells are still those taken, so the list need not be
        // written again.
        if (col.cellsVersion() != versions[c]) {
            const TbnColumnType user = col.userType();
            const TbnColumnType effective = col.type();
            col.clear();
            col.setUserType(user);
            col.setEffectiveType(effective);
            for (const TabulonCell &cell : cells[c])
                col.appendCell(cell);
            col.invalidateStatistics();
        }
        // Compared for every column, as a user type or formula can change while the cells stay
        // untouched.
        if (col.userType() != userTypes[c])
            col.setUserType(userTypes[c]);
        col.formula = formulas[c];
    }
}

// A moved counter tells that a column was written, not that its contents differ; callers that need
// to know compare the cells themselves.
TbnColumnsSnapshot::ColumnSet TbnColumnsSnapshot::changedColumns() const
{
    ColumnSet changed;
    if (!doc)
        return changed;
    for (int c = 0; c < Columns; ++c)
        changed[static_cast<std::size_t>(c)] = doc->columns[c].cellsVersion() != versions[c];
    return changed;
}

namespace {
quint8 kindOf(const TabulonCell &cell)
{
    // Bits outside the mask are dropped, so they never make two cells differ.
    return cell.kind & TbnCellKindMask;
}

// A word (a text that held no number) the column no longer shows at its row.
bool wordReplaced(const TabulonCell &old, const TabulonColumn3 &column)
{
    // An old "abc" in row 4 counts when row 4 now shows "7" or nothing; an old "12" never does,
    // because its cell held a number.
    return !old.text.isEmpty() && tbnIsMissing(old.value) && column.cellForRow(old.row).text != old.text;
}
} // namespace

QVector<TbnColumnsSnapshot::Difference> TbnColumnsSnapshot::differences(int c) const
{
    // Both lists are ascending by row: walk them together; a row missing from one side
    // reads as an empty normal cell.
    QVector<Difference> found;
    // The caller must have checked doc. With old rows 2 and 5 and new rows 5 and 7, the walk
    // visits 2 (old against empty), 5 (old against new) and 7 (empty against new, old position
    // -1).
    const QVector<TabulonCell> &before = cells[c];
    const QVector<TabulonCell> &after = doc->columns[c].cells();
    const TabulonCell empty;
    int i = 0;
    int j = 0;
    while (i < before.size() || j < after.size()) {
        // INT_MAX marks a list that has run out. The loop condition leaves at least one list with
        // cells, so the smaller of the two is always a real row.
        const int rowBefore = i < before.size() ? before.at(i).row : INT_MAX;
        const int rowAfter = j < after.size() ? after.at(j).row : INT_MAX;
        const int row = std::min(rowBefore, rowAfter);
        // Each index moves on only when its cell is at the row being compared; otherwise that cell
        // waits for its own row.
        const int oldAt = rowBefore == row ? i++ : -1;
        const TabulonCell &old = oldAt >= 0 ? before.at(oldAt) : empty;
        const TabulonCell &now = rowAfter == row ? after.at(j++) : empty;
        const bool text = old.text != now.text;
        const bool kind = kindOf(old) != kindOf(now);
        if (text || kind)
            found.append({ row, text, kind, oldAt });
    }
    return found;
}

bool TbnColumnsSnapshot::cellsDiffer(ColumnSet columns) const
{
    if (!doc)
        return false;
    const ColumnSet changed = changedColumns();
    for (int c = 0; c < Columns; ++c) {
        if (!changed[static_cast<std::size_t>(c)])
            continue;
        if (columns[static_cast<std::size_t>(c)]) {
            if (!differences(c).isEmpty())
                return true;
            continue;
        }
        // Elsewhere only a word the user typed counts (recordTextsWithoutNumber).
        const TabulonColumn3 &col = doc->columns[c];
        for (const TabulonCell &old : cells[c]) {
            if (wordReplaced(old, col))
                return true;
        }
    }
    return false;
}

// Runs after the write, into a group the caller has opened. The returned set covers cells only: a
// column with just another user type or formula gets a record but no bit. A bit is set even when
// the stack refuses the record.
TbnColumnsSnapshot::ColumnSet TbnColumnsSnapshot::record(KvUndoStack *stack,
                                                         ColumnSet columns) const
{
    ColumnSet differs;
    if (!doc || !stack)
        return differs;
    // A refused record is still owned here and would leak if it were not deleted.
    auto add = [stack](KvUndoRec *r) {
        if (!stack->addRecord(r))
            delete r;
    };
    const ColumnSet changed = changedColumns();
    for (int c = 0; c < Columns; ++c) {
        if (!columns[static_cast<std::size_t>(c)])
            continue;
        TabulonColumn3 &col = doc->columns[c];
        if (changed[static_cast<std::size_t>(c)]) {
            const QVector<TabulonCell> &before = cells[c];
            const TabulonCell empty;
            const QVector<Difference> found = differences(c);
            // 64 differing cells still give single records, up to 128 when both text and kind
            // changed; 65 give one record holding the whole list.
            if (found.size() > WholeColumnThreshold) {
                // Many cells: the column's whole list as it was, in one record.
                add(new KvUndoColumnCells(doc, c, before));
                differs[static_cast<std::size_t>(c)] = true;
            } else {
                for (const Difference &d : qAsConst(found)) {
                    const TabulonCell &old = d.old >= 0 ? before.at(d.old) : empty;
                    if (d.text) {
                        auto *r = new KvUndoCellText(&col, d.row);
                        // The column already holds the new text, so the text from before the write
                        // has to be set explicitly.
                        r->setSavedText(old.text);
                        add(r);
                    }
                    if (d.kind) {
                        auto *r = new KvUndoCellKind(&col, d.row);
                        r->setSavedKind(kindOf(old));
                        add(r);
                    }
                    differs[static_cast<std::size_t>(c)] = true;
                }
            }
        }
        // Stands outside the test of the edit counter, so that a change of type or formula alone
        // is recorded too.
        if (col.userType() != userTypes[c] || col.formula != formulas[c]) {
            auto *r = new KvUndoColumnType(doc, c);
            r->setSaved(userTypes[c], formulas[c]);
            add(r);
        }
    }
    return differs;
}

TbnColumnsSnapshot::ColumnSet TbnColumnsSnapshot::retypedColumns() const
{
    ColumnSet retyped;
    if (!doc)
        return retyped;
    for (int c = 0; c < Columns; ++c) {
        TabulonColumn3 &col = doc->columns[c];
        // TbnColumnAuto here means the type was stale at take, and a type stale now would be
        // detected by asking for it. In both cases the type in effect is left out and only user
        // type and formula decide.
        const bool typeKnown = types[c] != TbnColumnAuto && !col.isTypeDirty();
        retyped[static_cast<std::size_t>(c)] = col.userType() != userTypes[c] || col.formula != formulas[c]
            || (typeKnown && col.type() != types[c]);
    }
    return retyped;
}

TbnColumnsSnapshot::ColumnSet TbnColumnsSnapshot::numbersChanged(ColumnSet columns) const
{
    ColumnSet changed;
    if (!doc)
        return changed;
    const ColumnSet touched = changedColumns();
    // A NaN is unequal even to itself; without the second test a number that was NaN before and
    // after would count as changed.
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    for (int c = 0; c < Columns; ++c) {
        if (!columns[static_cast<std::size_t>(c)] || !touched[static_cast<std::size_t>(c)])
            continue;
        // Both lists are ascending by row; a row missing from one side reads as an empty cell.
        const QVector<TabulonCell> &before = cells[c];
        const QVector<TabulonCell> &after = doc->columns[c].cells();
        const TabulonCell empty;
        // Stops at the column's first differing number, since one is enough to set its bit.
        for (int i = 0, j = 0; (i < before.size() || j < after.size()) && !changed[static_cast<std::size_t>(c)];) {
            const int rowBefore = i < before.size() ? before.at(i).row : INT_MAX;
            const int rowAfter = j < after.size() ? after.at(j).row : INT_MAX;
            const int row = std::min(rowBefore, rowAfter);
            const TabulonCell &old = rowBefore == row ? before.at(i++) : empty;
            const TabulonCell &now = rowAfter == row ? after.at(j++) : empty;
            changed[static_cast<std::size_t>(c)] = !same(old.value, now.value) || !same(old.upper, now.upper)
                || !same(old.frequency, now.frequency);
        }
    }
    return changed;
}

bool TbnColumnsSnapshot::formulaColumnRetyped() const
{
    if (!doc)
        return false;
    for (int c = 0; c < Columns; ++c) {
        const TabulonColumn3 &col = doc->columns[c];
        // A formula kept under another user type does not count, nor does the formula type with an
        // empty formula: neither makes the cells follow a formula.
        const bool was = userTypes[c] == TbnColumnFormula && !formulas[c].isEmpty();
        const bool is = col.userType() == TbnColumnFormula && !col.formula.isEmpty();
        if ((was || is) && (col.userType() != userTypes[c] || col.formula != formulas[c]))
            return true;
    }
    return false;
}

// Leaves out kinds, user types and formulas, and writes one record per word however many there
// are, with no change to a whole-column record.
void TbnColumnsSnapshot::recordTextsWithoutNumber(KvUndoStack *stack, ColumnSet columns) const
{
    if (!doc || !stack)
        return;
    const ColumnSet changed = changedColumns();
    for (int c = 0; c < Columns; ++c) {
        if (!columns[static_cast<std::size_t>(c)] || !changed[static_cast<std::size_t>(c)])
            continue;
        TabulonColumn3 &col = doc->columns[c];
        for (const TabulonCell &old : cells[c]) {
            if (!wordReplaced(old, col))
                continue;
            auto *r = new KvUndoCellText(&col, old.row);
            r->setSavedText(old.text);
            if (!stack->addRecord(r))
                delete r;
        }
    }
}
