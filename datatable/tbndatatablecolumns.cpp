// The data table's column types, titles and formulas: the type commands and header
// clicks, the column title dialog, and formulas evaluated into a column once.
#include "tbndatatable.h"

#include "kvdialogseam.h"
#include "kventerformuladlg.h"
#include "kvutilities.h"
#include "kvundo.h"
#include "tbncolumntitledlg.h"
#include "tbncolumnundo.h"
#include "tbnconstants.h"
#include "tbnformulacircles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

void TbnDataTable::setContextCell(int row, int column)
{
    contextRow = row;
    contextColumn = column;
}

// ---- Column types ----------------------------------------------------------------------

std::bitset<TbnDataTable::ColumnCount> TbnDataTable::frequencyColumnsRightOf(int column)
{
    std::bitset<ColumnCount> columns;
    TabulonData3 *doc = document();
    if (!doc || column < 0)
        return columns;
    for (int r = column + 1; r < ColumnCount && doc->columns[r].type() == TbnColumnFrequency; ++r)
        columns[static_cast<std::size_t>(r)] = true;
    return columns;
}

std::bitset<TbnDataTable::ColumnCount> TbnDataTable::columnsCommittedWith(int column)
{
    if (column < 0 || column >= ColumnCount)
        return {};
    // The left neighbour weighs its values by this column's frequencies, or gives it the
    // classes it counts (column B's neighbour A too); the frequency columns on its right
    // read it as their values or classes.
    std::bitset<ColumnCount> columns = frequencyColumnsRightOf(column);
    columns[static_cast<std::size_t>(column)] = true;
    if (column > 0)
        columns[static_cast<std::size_t>(column - 1)] = true;
    return columns;
}

void TbnDataTable::applyColumnType(int column, bool recommit)
{
    refreshHeaderCaption(column);
    // The frequency columns on its right read its type, whatever else changes: they count
    // its values or classes, count past it when it became counts itself, or count
    // nothing beside labels.
    recommitColumns(recommit ? columnsCommittedWith(column) : frequencyColumnsRightOf(column));
}

void TbnDataTable::applyTypeCommand(TbnColumnType type)
{
    TabulonData3 *doc = document();
    if (!doc)
        return;
    const int k = contextColumn;
    // The formula a column keeps through other types comes back with this one: one that
    // reads the column's own values is refused, and the column keeps its type.
    if (type == TbnColumnFormula && letterColumn(k) && refuseFormulaCircle(k, doc->columns[k].formula, false))
        return;
    TbnColumnsSnapshot before;
    before.take(doc);
    if (letterColumn(k)) {
        TabulonColumn3 &col = doc->columns[k];
        col.setLetterIndex(k);
        const TbnColumnType before = col.type();
        // Class and frequency cells are committed apart from the others (a class holds
        // no count of its own; a count weighs its neighbour): a change to or from either
        // commits the column again, or its cells would keep the counts of the old type
        // until the next commit, and what the page shows would differ from what undo or
        // opening the file gives back.
        bool recommit = before == TbnColumnGroup || before == TbnColumnFrequency;
        if (type == TbnColumnFrequency || type == TbnColumnFormula || type == TbnColumnGroup)
            recommit = true;
        col.setUserType(type);
        if (type == TbnColumnFormula)
            recalculationPending = true;
        applyColumnType(k, recommit);
        // A type is part of the document: closing must ask to save it.
        if (boundPage)
            boundPage->setModified(true);
    }
    refreshColumnTypes(-1);
    refreshHeaderColors();
    finishTypeChange(before);
    emit notify();
}

void TbnDataTable::finishTypeChange(const TbnColumnsSnapshot &before)
{
    // A formula column given another type keeps the cells its formula wrote, which no
    // longer follow it (and the reverse): the change is a step of its own, or undoing the
    // steps before it would bring back cells under a formula that no longer rules them.
    // So is the type change of a column a formula column reads: what the formula gives
    // rests on that type (a table of a column made a class column counts classes), also
    // at the edits after it, which undoing them must give back as they were made. So is
    // that of a column read by a formula that an undo or a redo can bring back (its
    // column given another type or formula since), or undoing back to it would bring the
    // formula back over a type it never read. Other type changes are kept through undo.
    const bool formulaRetyped = before.formulaColumnRetyped();
    const std::bitset<ColumnCount> read = columnsFormulasRead();
    if (formulaColumns(nullptr).none() && !formulaRetyped && read.none())
        return;
    recalculationPending = true;
    update();
    KvUndoStack *stack = undoStack();
    const std::bitset<ColumnCount> columns = columnsToRecord();
    // A column a formula reads may also take other numbers from a neighbour's new type
    // without a type of its own changing (a data column made a class column gives the
    // counts on its right its classes): the formula's results rest on that type too.
    const bool inputRetyped = (before.retypedColumns() & read).any()
        || before.numbersChanged(read & ~formulaColumns(nullptr)).any();
    if (!stack || (!before.cellsDiffer(columns) && !formulaRetyped && !inputRetyped)
        || stack->beginGroup() != KvUndoDone)
        return;
    before.record(stack, columns);
    before.recordTextsWithoutNumber(stack, ~columns);
    stack->endGroup();
    // The current cell's text may have moved with the rows.
    restartPendingUndo();
}

std::bitset<TbnDataTable::ColumnCount> TbnDataTable::columnsFormulasRead()
{
    std::bitset<ColumnCount> read;
    TabulonData3 *doc = document();
    if (!doc)
        return read;
    // The formula columns of the page, and those an undo or a redo can bring back: a
    // type that stays through undo is read by them too once they are back.
    QVector<QPair<int, QString>> formulas;
    for (int c = 0; c < ColumnCount; ++c) {
        const TabulonColumn3 &col = doc->columns[c];
        if (col.userType() == TbnColumnFormula && !col.formula.isEmpty())
            formulas.append({ c, col.formula });
    }
    if (KvUndoStack *stack = undoStack()) {
        for (const KvUndoRec *record : stack->records()) {
            const auto *retyped = dynamic_cast<const KvUndoColumnType *>(record);
            if (retyped && retyped->savedType() == TbnColumnFormula && !retyped->savedFormula().isEmpty()
                && letterColumn(retyped->columnIndex()))
                formulas.append({ retyped->columnIndex(), retyped->savedFormula() });
        }
    }
    for (const auto &formula : qAsConst(formulas)) {
        evaluator.setFormula(formula.second);
        evaluator.toPostfix();
        // A sort of the page may be keyed on any column.
        if (evaluator.reordersPage())
            return read.set();
        const std::bitset<Tbn_COLUMN_COUNT> columns = evaluator.columnsRead();
        for (int k = 0; k < ColumnCount; ++k) {
            if (!columns[static_cast<std::size_t>(k)])
                continue;
            // The column on its right may weigh its values as their counts.
            read[static_cast<std::size_t>(k)] = true;
            if (k < LastColumn)
                read[static_cast<std::size_t>(k + 1)] = true;
        }
        // Counting into given classes reads the nearest class column at or left of its
        // own: a type given to any of those may choose other classes.
        if (evaluator.countsIntoGivenClasses()) {
            for (int k = 0; k <= formula.first; ++k)
                read[static_cast<std::size_t>(k)] = true;
        }
    }
    return read;
}

void TbnDataTable::setAuto()
{
    applyTypeCommand(TbnColumnAuto);
}

void TbnDataTable::setData()
{
    applyTypeCommand(TbnColumnData);
}

void TbnDataTable::setLabel()
{
    applyTypeCommand(TbnColumnLabel);
}

void TbnDataTable::setGroup()
{
    applyTypeCommand(TbnColumnGroup);
}

void TbnDataTable::setFormula()
{
    applyTypeCommand(TbnColumnFormula);
}

void TbnDataTable::setFrequency()
{
    applyTypeCommand(TbnColumnFrequency);
}

void TbnDataTable::headerClicked(int column)
{
    // A first click only selects the column, as the header does by itself.
    if (column <= 0 || column != lastClickedHeaderColumn) {
        lastClickedHeaderColumn = column;
        return;
    }
    TabulonData3 *doc = document();
    if (!doc || !letterColumn(column))
        return;
    TbnColumnsSnapshot before;
    before.take(doc);
    TabulonColumn3 &col = doc->columns[column];
    col.setLetterIndex(column); // column B's cycle skips frequency
    col.cycleUserType();
    // A formula that reads the column's own values is not brought back with the formula
    // type: the click steps past it, and says why.
    QVector<int> circle;
    if (col.userType() == TbnColumnFormula) {
        circle = TbnFormulaCircles::circleThrough(evaluator, *doc, column, col.formula);
        if (!circle.isEmpty())
            col.cycleUserType();
    }
    refreshColumnTypes(-1);
    refreshHeaderColors();
    applyColumnType(column, true);
    recalculationPending = true;
    finishTypeChange(before);
    if (boundPage)
        boundPage->setModified(true);
    emit notify();
    if (!circle.isEmpty())
        explainFormulaCircle(column, col.formula, circle, false, true);
}

// ---- Titles ------------------------------------------------------------------------------

void TbnDataTable::editTitle()
{
    TabulonData3 *doc = document();
    const int k = contextColumn;
    if (!doc || !letterColumn(k))
        return;
    TabulonColumn3 &col = doc->columns[k];
    TbnColumnTitleDlg dialog(col.title, nullptr);
    if (KvDialogSeam::exec(&dialog) == QDialog::Accepted) {
        col.title = dialog.text();
        if (QTableWidgetItem *header = horizontalHeaderItem(k))
            header->setText(col.title.isEmpty() ? letterOf(k) : col.title);
    }
    refreshColumnTypes(-1);
    if (boundPage)
        boundPage->setModified(true);
    emit notify();
}

// ---- Formulas ----------------------------------------------------------------------------

void TbnDataTable::enterFormula()
{
    openFormulaDialog(currentRow(), currentColumn());
}

void TbnDataTable::OnRCFormula()
{
    openFormulaDialog(-1, -1);
}

void TbnDataTable::clearColumnTexts(int column)
{
    if (!letterColumn(column))
        return;
    BulkWrite bulk(this);
    // A cell without an item shows nothing already: only the items are emptied.
    for (int r = 0; r <= highest[column]; ++r) {
        if (QTableWidgetItem *it = item(r, column)) {
            if (!it->text().isEmpty())
                it->setText(QString());
        }
    }
}

void TbnDataTable::syncChangedColumns(const std::bitset<ColumnCount> &changed)
{
    TabulonData3 *doc = document();
    if (!doc || changed.none())
        return;
    std::bitset<ColumnCount> recommit;
    for (int c = 0; c < ColumnCount; ++c) {
        if (changed[static_cast<std::size_t>(c)])
            recommit |= columnsCommittedWith(c);
    }
    BulkWrite bulk(this);
    showColumns(changed);
    // A commit reads the types (a data column hands its kinds to its frequency column,
    // a frequency column reads its partner's classes): they are judged first from the
    // cells and user types as they now are, and a changed type commits every column.
    if (detectAllColumnTypes())
        recommit.set();
    recommitColumns(recommit);
}

void TbnDataTable::showColumns(const std::bitset<ColumnCount> &columns)
{
    TabulonData3 *doc = document();
    if (!doc)
        return;
    BulkWrite bulk(this);
    for (int c = 0; c < ColumnCount; ++c) {
        if (!columns[static_cast<std::size_t>(c)])
            continue;
        const int rows = std::min(std::max(doc->columns[c].rowCount(), highest[c] + 1), RowCount);
        refreshColumnRows(c, rows, false);
    }
}

void TbnDataTable::refreshGridSince(const TbnColumnsSnapshot &before)
{
    refreshGrid(false);
    TabulonData3 *doc = document();
    if (!doc)
        return;
    // refreshGrid stops at each column's last cell; below it, only the rows the grid has
    // items in can show anything.
    const std::bitset<ColumnCount> changed = before.changedColumns();
    BulkWrite bulk(this);
    for (int c = 0; c < ColumnCount; ++c) {
        if (!changed[static_cast<std::size_t>(c)])
            continue;
        for (int r = doc->columns[c].rowCount(); r <= highest[c]; ++r) {
            if (item(r, c))
                showCell(r, c, nullptr, false);
        }
    }
}

void TbnDataTable::finishRecordedWrite(const TbnColumnsSnapshot &before, bool groupOpened,
                                       std::bitset<ColumnCount> columns)
{
    // Formula columns that read the written cells, and the column types, follow; what
    // they change belongs to the same undo step.
    update();
    // A group a caller holds open takes the records too; only a group opened here is
    // closed here.
    KvUndoStack *stack = undoStack();
    if (stack && stack->isGrouping()) {
        before.record(stack, columns);
        before.recordTextsWithoutNumber(stack, ~columns);
    }
    if (groupOpened && stack)
        stack->endGroup();
    // A text typed next into the current cell is an undo step of its own.
    restartPendingUndo();
}

void TbnDataTable::keepWrittenFrequencies(int column)
{
    TabulonData3 *doc = document();
    if (!doc || !letterColumn(column))
        return;
    const std::bitset<Tbn_COLUMN_COUNT> made = evaluator.frequencyColumnsMade(tbnColumnsOf(doc), column);
    for (int c = 0; c < ColumnCount; ++c) {
        if (!made[static_cast<std::size_t>(c)])
            continue;
        TabulonColumn3 &counts = doc->columns[c];
        // A type the user chose stays; counts right of a class column are its
        // frequencies whatever they read as.
        if (!counts.isAutoType() || (c > 0 && doc->columns[c - 1].type() == TbnColumnGroup))
            continue;
        counts.setLetterIndex(c);
        counts.setUserType(TbnColumnFrequency);
    }
}

namespace {

// Whether a formula made results by moving or filling columns other than its target
// (a sort moves the page); skip: a column the caller cleared itself, or -1.
bool changedBeside(const TbnColumnsSnapshot &before, int target, int skip)
{
    TbnColumnsSnapshot::ColumnSet beside = before.changedColumns();
    beside[static_cast<std::size_t>(target)] = false;
    if (skip >= 0 && skip < TbnColumnsSnapshot::Columns)
        beside[static_cast<std::size_t>(skip)] = false;
    return beside.any();
}

} // namespace

void TbnDataTable::openFormulaDialog(int row, int column)
{
    if (row < -1 || column < -1)
        return;
    if (row == -1 && column == -1) {
        row = contextRow;
        column = contextColumn;
    }
    TabulonData3 *doc = document();
    if (!doc || !letterColumn(column))
        return;
    row = std::clamp(row, 0, TbnDataTable::LastRow);
    TabulonColumn3 &col = doc->columns[column];

    KvEnterFormulaDlg dialog(nullptr);
    dialog.columnLabel()->setText(letterOf(column) + QStringLiteral(" ="));
    if (col.userType() == TbnColumnFormula) {
        dialog.setFormulaText(col.formula);
        dialog.formulaColumn()->setChecked(true);
    } else {
        dialog.formulaColumn()->setChecked(false);
    }
    if (KvDialogSeam::exec(&dialog) != QDialog::Accepted)
        return;
    const QString f = dialog.formulaText();
    const bool keepComputed = dialog.formulaColumn()->isChecked();
    if (refuseUnreadFormula(column, f))
        return;
    // Kept as the column's formula, it must not read the column's own values: each
    // recalculation would change them again. Asked for once, it is evaluated once.
    if (keepComputed && refuseFormulaCircle(column, f, true))
        return;

    commitOpenEditor();
    KvUndoStack *stack = undoStack();
    TbnColumnsSnapshot before;
    before.take(doc);
    const bool opened = stack && stack->beginGroup() == KvUndoDone;
    int made = 0; // rows that gave a value (or wrote theirs elsewhere)
    QString why;  // the evaluator's reason when none was made
    {
        BulkWrite bulk(this);
        evaluator.setFormula(f);
        evaluator.toPostfix();
        if (evaluator.isPlainArithmetic()) {
            // Row by row reads the same: each row rests on that row's cells alone.
            const int rows = std::clamp(evaluator.rowLimit, 0, RowCount);
            QVector<double> values(rows);
            evaluator.evaluateValues(doc, 0, rows, column, values.data());
            for (int i = 0; i < rows; ++i) {
                if (values.at(i) != Tbn_NO_RESULT)
                    col.setCellValue(i, TabulonEvaluate::plainResult(values.at(i)));
                if (!tbnIsMissing(values.at(i)))
                    ++made;
            }
        } else {
            for (int i = 0; i < std::min(evaluator.rowLimit, RowCount) && !f.isEmpty(); ++i) {
                TabulonValue v;
                evaluator.evaluateFormula(v, doc, i, column);
                v.rebuildText();
                if (v.value != Tbn_NO_RESULT)
                    col.setCellValue(i, v);
                // No result to store means the formula wrote its results elsewhere.
                if (!tbnIsMissing(v.value))
                    ++made;
            }
        }
        col.invalidateStatistics();
        lastFormula = f;
        if (changedBeside(before, column, -1))
            made = std::max(made, 1);
        if (!keepComputed && made == 0) {
            // Values asked for once and none made: the column stays as it was. A kept
            // formula stays, to fill as the columns it reads do.
            before.restore();
            why = evaluator.noValueReason;
        } else if (keepComputed) {
            col.setUserType(TbnColumnFormula);
            col.formula = f;
        } else {
            // Values asked for once in a formula column, its box unticked, are the
            // column's now: kept as a formula column, its old formula would write over
            // them at the recalculation this write starts.
            if (col.userType() == TbnColumnFormula) {
                col.setUserType(TbnColumnAuto);
                col.formula.clear();
            }
            keepWrittenFrequencies(column);
        }
        // Formula columns elsewhere may read this one.
        recalculationPending = true;
    }
    syncChangedColumns(before.changedColumns());
    finishRecordedWrite(before, opened);
    enteredCellText = cellText(row, column);
    if (!keepComputed && made == 0 && !f.isEmpty())
        explainNothingMade(column, f, why);
    // The values are the user's data now: closing must ask to save them.
    if (boundPage)
        boundPage->setModified(true);
    emit notify();
}

bool TbnDataTable::writeFormulaToColumn(int column, const QString &formula, bool remember, QString *why)
{
    TabulonData3 *doc = document();
    if (formula.isEmpty() || !letterColumn(column) || !doc)
        return true;
    if (remember)
        lastFormula = formula;
    // A formula read only in part would write the values of its front part.
    evaluator.setFormula(formula);
    evaluator.toPostfix();
    if (!evaluator.readsWhole()) {
        if (why)
            *why = evaluator.unreadReason();
        return false;
    }
    commitOpenEditor();
    const int startColumn = currentColumn();
    TabulonColumn3 &col = doc->columns[column];

    KvUndoStack *stack = undoStack();
    TbnColumnsSnapshot before;
    before.take(doc);
    const bool opened = stack && stack->beginGroup() == KvUndoDone;
    int made = 0; // rows that gave a value (or wrote theirs elsewhere)
    {
        BulkWrite bulk(this);
        evaluator.setFormula(formula);
        evaluator.toPostfix();
        TabulonValue probe;
        evaluator.evaluateFormula(probe, doc, 0, column);
        if (evaluator.clearTarget) {
            col.clear();
            clearColumnTexts(column);
        }
        const int companion = evaluator.companionColumn;
        if (letterColumn(companion) && companion != column) {
            clearColumnTexts(companion);
            // The column record goes with the grid: rows the new data does not reach
            // must not keep the old second column beside a shorter first one.
            TabulonColumn3 &other = doc->columns[companion];
            const QVector<TabulonCell> cells = other.cells();
            for (const TabulonCell &cell : cells) {
                // Highlighting and masking go with the text, as when cells are deleted.
                if (!cell.text.isEmpty()) {
                    other.setText(cell.row, QString());
                    other.setKind(cell.row, TbnCellNormal);
                }
            }
            other.invalidateStatistics();
        }
        if (evaluator.isPlainArithmetic()) {
            // Row by row reads the same: each row rests on that row's cells alone, and
            // plain arithmetic never changes the limit.
            const int rows = std::clamp(evaluator.rowLimit, 0, RowCount);
            QVector<double> values(rows);
            evaluator.evaluateValues(doc, 0, rows, column, values.data());
            for (int i = 0; i < rows; ++i) {
                const TabulonValue v = TabulonEvaluate::plainResult(values.at(i));
                if (v.frequency > 0 && v.value != Tbn_NO_RESULT) {
                    col.setCellValue(i, v);
                    ++made;
                }
            }
        } else {
            // The limit is read at every row: evaluating may lower it.
            for (int i = 0; i < std::clamp(evaluator.rowLimit, 0, RowCount); ++i) {
                TabulonValue v;
                evaluator.evaluateFormula(v, doc, i, column);
                v.rebuildText();
                if (v.frequency > 0 && v.value != Tbn_NO_RESULT)
                    col.setCellValue(i, v);
                // No result to store means the formula wrote its results elsewhere.
                if (v.value == Tbn_NO_RESULT || (v.frequency > 0 && !tbnIsMissing(v.value)))
                    ++made;
            }
        }
        // The second column cleared above is no result of the formula.
        if (made > 0 || changedBeside(before, column, companion)) {
            col.invalidateStatistics();
            keepWrittenFrequencies(column);
            made = std::max(made, 1);
        } else {
            // A request that makes nothing leaves the columns it cleared as they were.
            before.restore();
            if (why)
                *why = evaluator.noValueReason;
        }
        recalculationPending = true;
    }
    std::bitset<ColumnCount> changed = before.changedColumns();
    changed[static_cast<std::size_t>(column)] = true;
    syncChangedColumns(changed);
    if (letterColumn(startColumn) && getOrCreateItem(0, startColumn))
        setCurrentCell(0, startColumn);
    finishRecordedWrite(before, opened);
    return made > 0;
}

bool TbnDataTable::refuseUnreadFormula(int column, const QString &formula)
{
    // A formula read only in part would fill the column with the values of its front
    // part (an unknown name, or a number written with the other decimal mark, ends what
    // is read): it is refused, whether asked for once or kept as the column's formula,
    // and the column keeps what it holds.
    evaluator.setFormula(formula);
    evaluator.toPostfix();
    if (evaluator.readsWhole())
        return false;
    explainNothingMade(column, formula, evaluator.unreadReason());
    return true;
}

bool TbnDataTable::refuseFormulaCircle(int column, const QString &formula, bool fromDialog)
{
    TabulonData3 *doc = document();
    if (!doc || !letterColumn(column))
        return false;
    const QVector<int> circle = TbnFormulaCircles::circleThrough(evaluator, *doc, column, formula);
    if (circle.isEmpty())
        return false;
    explainFormulaCircle(column, formula, circle, fromDialog);
    return true;
}

std::bitset<TbnDataTable::ColumnCount> TbnDataTable::formulaColumnsOnCircles()
{
    std::bitset<ColumnCount> on;
    if (TabulonData3 *doc = document()) {
        const std::bitset<TbnFormulaCircles::Letters> circles = TbnFormulaCircles::columnsOnCircles(evaluator, *doc);
        for (int c = 0; c < TbnFormulaCircles::Letters; ++c)
            on[static_cast<std::size_t>(c)] = circles[static_cast<std::size_t>(c)];
    }
    return on;
}

void TbnDataTable::explainFormulaCircle(int column, const QString &formula, const QVector<int> &circle,
                                        bool fromDialog, bool steppedPast)
{
    const QString letter = letterOf(column);
    QString text = (steppedPast ? tr("Column %1 was not made a formula column: its type went on to the next one.")
                                : tr("Column %1 was not made a formula column and was left as it was."))
                       .arg(letter)
        + QStringLiteral("\n\n")
        + (circle.size() == 1
               ? tr("Its formula %1 reads column %2 itself.").arg(leftToRightShown(formula), letter)
               : tr("Its formula %1 reads the values of column %2 through other formula columns: %3.")
                     .arg(leftToRightShown(formula), letter, TbnFormulaCircles::describe(circle)))
        + QLatin1Char(' ')
        + tr("Kept as a formula column, it would change its values at every recalculation, "
             "though nothing else had changed.");
    if (fromDialog)
        text += QStringLiteral("\n\n")
            + tr("To compute the values once, clear the \"Formula Column\" box.");
    KvDialogSeam::message(this, QMessageBox::Information, QLatin1String(appName), text);
}

void TbnDataTable::explainNothingMade(int column, const QString &formula, const QString &why)
{
    KvDialogSeam::message(this, QMessageBox::Information, QLatin1String(appName),
                          tr("Nothing was generated, so column %1 was left as it was.")
                                  .arg(letterOf(column))
                              + QStringLiteral("\n\n")
                              + (why.isEmpty() ? tr("The formula %1 gives no value in any row.")
                                                     .arg(leftToRightShown(formula))
                                               : why));
}

void TbnDataTable::reuseFormula()
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    const int k = ranges.isEmpty() ? -1 : ranges.first().leftColumn();
    QString why;
    if (letterColumn(k) && !writeFormulaToColumn(k, lastFormula, true, &why))
        explainNothingMade(k, lastFormula, why);
    if (boundPage)
        boundPage->setModified(true);
    emit notify();
}
