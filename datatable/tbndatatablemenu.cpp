// The data table's column menu (right click on a cell or a column header), its quick
// commands, and the highlight and mask toggles of the selected cells.
#include "tbndatatable.h"

#include "kvundo.h"
#include "tabulonundorecords.h"
#include "tbncolumnundo.h"
#include "tbnconstants.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

namespace {
// The formula language reads a lone "P" as pi: a formula cannot name that column.
constexpr int kColumnP = 15;

} // namespace

void TbnDataTable::buildContextMenu()
{
    menu = new QMenu(this);
    quickGraphEntry = menu->addAction(tr("Quick Graph"), this, &TbnDataTable::quickGraph);
    quickGroupEntry = menu->addAction(tr("Quick Group"), this, &TbnDataTable::quickGroup);
    quickSortEntry = menu->addAction(tr("Quick Sort"), this, &TbnDataTable::quickSort);
    quickStatsEntry = menu->addAction(tr("Quick Statistics"), this, &TbnDataTable::quickStats);
    menu->addSeparator();
    menu->addAction(tr("Title"), this, &TbnDataTable::editTitle);
    menu->addAction(tr("Copy as Rows"), this, &TbnDataTable::copyAsRows);
    menu->addSeparator();
    menu->addAction(tr("Set to auto"), this, &TbnDataTable::setAuto);
    menu->addAction(tr("Set to data"), this, &TbnDataTable::setData);
    menu->addAction(tr("Set to label"), this, &TbnDataTable::setLabel);
    menu->addAction(tr("Set to group"), this, &TbnDataTable::setGroup);
    setFrequencyEntry = menu->addAction(tr("Set to frequency"), this, &TbnDataTable::setFrequency);
    menu->addAction(tr("Set to formula"), this, &TbnDataTable::setFormula);
    menu->addSeparator();

    // The shortcuts act on the cells the grid shows selected, and only while the table
    // has the focus (its pane may lend them to the table's toolbar too): pressed in the
    // statistics table, the graph or the film strip, they change no cell.
    highlightCells = new QAction(QIcon(QStringLiteral(":/buttons/highlighter.png")),
                                 tr("&Highlight"), this);
    highlightCells->setShortcut(QKeySequence::Bold);
    highlightCells->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(highlightCells);
    connect(highlightCells, &QAction::triggered, this, &TbnDataTable::toggleHighlight);
    maskCells = new QAction(QIcon(QStringLiteral(":/buttons/mask.png")), tr("&Mask"), this);
    maskCells->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    maskCells->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(maskCells);
    connect(maskCells, &QAction::triggered, this, &TbnDataTable::toggleMask);
}

void TbnDataTable::prepareContextMenu(int column)
{
    TabulonData3 *doc = document();
    TbnColumnType type = TbnColumnAuto;
    bool used = false;
    if (doc && letterColumn(column)) {
        type = doc->columns[column].type();
        used = doc->options.isColumnUsed(column);
    }
    const bool numeric = type == TbnColumnData || type == TbnColumnFrequency
        || type == TbnColumnFormula;
    // Sort and Group write a formula naming the column, which column P cannot be.
    const bool nameable = column != kColumnP;
    quickGraphEntry->setVisible(numeric);
    quickSortEntry->setVisible(type == TbnColumnData && nameable);
    quickGroupEntry->setVisible((type == TbnColumnData || type == TbnColumnFormula) && nameable);
    quickStatsEntry->setVisible(numeric && !used);
    setFrequencyEntry->setVisible(column >= 1);
}

void TbnDataTable::rightButtonPressed(QMouseEvent *event)
{
    if (!event)
        return;
    const QModelIndex index = indexAt(event->pos());
    const int row = index.isValid() ? index.row() : -1;
    const int column = index.isValid() ? index.column() : -1;
    if (row < 0 || row >= RowCount || !letterColumn(column))
        return; // outside the cells: the grid's own press handling runs
    // A text still in the cell editor belongs to its cell before any command runs.
    commitOpenEditor();
    setContextCell(row, column);
    prepareContextMenu(column);
    menu->popup(event->globalPos());
    // The current cell and the selection stay as they were.
    event->accept();
}

void TbnDataTable::headerRightClicked(const QPoint &position)
{
    QHeaderView *header = horizontalHeader();
    const int column = header->logicalIndexAt(position);
    if (!letterColumn(column))
        return;
    commitOpenEditor();
    setContextCell(0, column);
    prepareContextMenu(column);
    menu->popup(header->mapToGlobal(position));
}

// ---- Quick commands ---------------------------------------------------------------------

void TbnDataTable::quickGraph()
{
    TabulonData3 *doc = document();
    const int k = contextColumn;
    if (!doc || !letterColumn(k))
        return;
    // The whole options go into the record: one undo gives back every series as it was.
    if (KvUndoStack *stack = undoStack()) {
        if (stack->beginGroup() == KvUndoDone) {
            auto *record = new KvUndoEdit<KvOptionTabulon3>(&doc->options);
            if (!stack->addRecord(record))
                delete record;
            stack->endGroup();
        }
    }
    doc->options.assignColumnToFreeSlot(k);
    refreshHeaderColors();
    if (boundPage)
        boundPage->setModified(true);
    emit notify();
}

void TbnDataTable::quickStats()
{
    TabulonData3 *doc = document();
    const int k = contextColumn;
    if (!doc || !letterColumn(k))
        return;
    doc->options.quickStats[k] = !doc->options.quickStats[k];
    refreshHeaderColors();
    if (boundPage)
        boundPage->setModified(true);
    emit notify();
}

void TbnDataTable::quickGroup()
{
    TabulonData3 *doc = document();
    const int k = contextColumn;
    if (!doc || !letterColumn(k) || k == kColumnP)
        return;
    // Classes in g, their frequencies in g + 1: two empty neighbours from k on.
    const int g = doc->findEmptyColumns(k, 1);
    if (!letterColumn(g) || g + 1 > TbnDataTable::LastColumn)
        return;
    writeFormulaToColumn(g, QStringLiteral("(group(") + letterOf(k) + QStringLiteral("))"), false);
    refreshHeaderColors();
    if (boundPage)
        boundPage->setModified(true);
    emit notify();
}

void TbnDataTable::quickSort()
{
    TabulonData3 *doc = document();
    const int k = contextColumn;
    if (!doc || !letterColumn(k) || k == kColumnP)
        return;
    // A column that stays with the sort (classes, counts) sorts nothing: say so.
    const QString formula = QStringLiteral("(sort(") + letterOf(k) + QStringLiteral("))");
    QString why;
    if (!writeFormulaToColumn(k, formula, false, &why) && !why.isEmpty())
        explainNothingMade(k, formula, why);
    refreshHeaderColors();
    if (boundPage)
        boundPage->setModified(true);
    emit notify();
}

// ---- Highlight and mask -----------------------------------------------------------------

void TbnDataTable::toggleHighlight()
{
    toggleCellKind(TbnCellHighlighted);
    emit notify();
}

void TbnDataTable::toggleMask()
{
    toggleCellKind(TbnCellMasked);
    emit notify();
}

void TbnDataTable::toggleCellKind(int kind)
{
    TabulonData3 *doc = document();
    KvUndoStack *stack = undoStack();
    if (!doc || !stack)
        return;
    // A mark goes with a text, as deleting a text takes its mark away: an empty cell has
    // no value to leave out of the statistics and no point to draw. The grid holds empty
    // items in every row of a selection it has shown (all 10000 rows of a column chosen
    // by its header), which the press that showed them never marked. So where the
    // selection holds texts, its empty cells neither decide the toggle nor take a mark:
    // the second press finds the texts marked and makes them plain, and no empty cell is
    // stored only to hold a mark. A selection of empty cells alone is toggled as before,
    // so a cell can be marked ahead of the value typed into it.
    auto kindOf = [doc](const QTableWidgetItem *it) {
        return doc->columns[it->column()].kindByte(it->row()) & TbnCellKindMask;
    };
    QList<QTableWidgetItem *> items;
    bool texts = false;
    for (QTableWidgetItem *it : selectedItems()) {
        if (!letterColumn(it->column()) || it->row() < 0 || it->row() >= RowCount)
            continue;
        items << it;
        texts = texts || !it->text().isEmpty();
    }
    bool all = true;
    for (const QTableWidgetItem *it : qAsConst(items)) {
        if ((!texts || !it->text().isEmpty()) && kindOf(it) != kind) {
            all = false;
            break;
        }
    }
    const int newKind = all ? int(TbnCellNormal) : kind;

    const bool opened = stack->beginGroup() == KvUndoDone;
    TbnColumnsSnapshot marked;
    auto record = [&](int column, int row) {
        auto *rec = new KvUndoCellKind(doc, column, row);
        if (!opened || !stack->addRecord(rec))
            delete rec;
    };
    {
        BulkWrite bulk(this);
        for (QTableWidgetItem *it : items) {
            const int row = it->row();
            const int column = it->column();
            // An empty cell that has the kind already is left as it is (a plain one is
            // not stored for nothing); beside texts it takes no mark.
            if (it->text().isEmpty() && (kindOf(it) == newKind || (texts && newKind != TbnCellNormal)))
                continue;
            // A value and its count are one row of a frequency table: marking either
            // marks both (a formula that computes the values keeps the row's mark in
            // the count, which it never rewrites). Their kinds before go into the step.
            int partner = -1;
            if (column < TbnDataTable::LastColumn && doc->columns[column + 1].type() == TbnColumnFrequency)
                partner = column + 1;
            else if (column > 0 && FindFreqDataColumn(column) == column - 1)
                partner = column - 1;
            for (int c : { column, partner }) {
                if (c < 0)
                    continue;
                record(c, row);
                doc->columns[c].setKind(row, newKind);
                doc->columns[c].invalidateStatistics();
            }
            // The count is committed again too: a masked count weighs nothing, as the
            // page opened again reads it.
            commitCell(row, column);
            if (partner >= 0)
                commitCell(row, partner);
        }
        marked.take(doc);
    }
    bool wholeColumns = false;
    formulaColumns(&wholeColumns);
    if (wholeColumns) {
        // A sort puts masked cells last and moves highlighted ones with their rows: the
        // formulas over whole columns are evaluated again at once, and what they move
        // belongs to this step.
        recalculationPending = true;
        finishRecordedWrite(marked, opened);
    } else if (opened) {
        stack->endGroup();
    }
    refreshGrid(false);
    markGridSynced();
    if (boundPage)
        boundPage->setModified(true);
}
