#include "tbndatatable.h"
#include "tbnheaderviews.h"

#include "kvdialogseam.h"
#include "kvundo.h"
#include "tabulondata3.h"
#include "tabulonundorecords.h"
#include "tbncolumnundo.h"
#include "tbnconstants.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"
#include "tbnstoredsizes.h"
#include "kvutilities.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool insideGrid(int row, int column)
{
    return row >= 0 && row <= TbnDataTable::LastRow && column >= 0 && column <= TbnDataTable::LastColumn;
}

// Marks a stretch in which the table writes cells itself: the cell changes it causes
// are committed into the document but do not run the edit flow again.
class SelfRefresh
{
public:
    explicit SelfRefresh(int &depth) : depth(depth) { ++depth; }
    ~SelfRefresh() { --depth; }
    SelfRefresh(const SelfRefresh &) = delete;
    SelfRefresh &operator=(const SelfRefresh &) = delete;

private:
    int &depth;
};

// Takes the number or class out of a cell, and its weight; text and kind stay.
void dropNumber(TabulonColumn3 &col, int row)
{
    TabulonCell cell = col.cellForRow(row);
    if (cell.value != Tbn_MISSING_VALUE) {
        cell.value = cell.upper = Tbn_MISSING_VALUE;
        cell.frequency = 0;
        col.setCell(row, cell);
    } else if (cell.frequency != 0 && cell.text.isEmpty()) {
        // A text emptied by an undo is read afresh and given the weight 1: with neither
        // text nor number it carries none, as a cell that never held a text does.
        col.setFrequency(row, 0);
    }
}

// Stores a typed text as the cell's text with no number and no weight: shown, saved and
// given back by undo like any other text, counted in no statistics.
void keepTextWithoutNumber(TabulonColumn3 &col, int row, const QString &text)
{
    col.setText(row, text);
    dropNumber(col, row);
    // Read as a text, a word would carry the weight 1; it must weigh the same whichever
    // commit reached the cell last.
    if (col.cellForRow(row).frequency != 0)
        col.setFrequency(row, 0);
}

// The column's text setters leave a cell without text alone when given an empty text.
// Such a cell may still hold a number or class that a neighbour gave it (a frequency
// column holds its partner's class): once the text it came from is gone, nothing shows
// it, yet it would be counted and saved. Committing an empty text takes it out.
void setTextOrEmpty(TabulonColumn3 &col, int row, const QString &text)
{
    if (text.isEmpty())
        keepTextWithoutNumber(col, row, text);
    else
        col.setText(row, text);
}

void setValueFromTextOrEmpty(TabulonColumn3 &col, int row, const QString &text)
{
    if (text.isEmpty())
        dropNumber(col, row);
    col.setValueFromText(row, text);
}

// A count cell takes the class or value of its partner's row. An empty count beside a
// value holds none: it counts nothing, and a formula reading the column finds the cell
// empty, as it finds a data cell with no text, whichever rows the grid happened to hold
// items for. Beside classes every class stays in the table (its range is the column's),
// counted or not.
void takePartnerOfCount(TabulonColumn3 &counts, int row, const QString &count, const QString &partner)
{
    if (count.isEmpty() && counts.partnerType != TbnColumnGroup)
        keepTextWithoutNumber(counts, row, count);
    else
        setValueFromTextOrEmpty(counts, row, partner);
}

// A formula's result stored into its cell. A formula over whole columns hands on the
// kinds of the cells it reorders or gathers (a sorted copy keeps its masked cells
// masked, wherever they land). Any other formula brings no kind of its own, and the
// cell keeps the highlight or mask the user gave it: evaluating the column again, as
// every undo, redo and full recalculation does, must not take it away.
void storeFormulaResult(TabulonColumn3 &col, int row, TabulonValue result, bool wholeColumns)
{
    if (!wholeColumns)
        result.kind = col.kindByte(row) & TbnCellKindMask;
    col.setCellValue(row, result);
}

// The rows of a table that a formula over whole columns writes with its counts beside
// it are made again at every evaluation, and may move (a value that comes in above
// them). The user's marks of those rows are kept in the counts, which the formula never
// marks: each mark of a row that held a value follows that value (a value listed more
// than once, by its place among the rows of that value), and goes when the value is
// gone; a mark beside no value stays where it is. Each value shows the mark of its count
// too, over the kind the formula gave it.
void carryRowMarks(TabulonColumn3 &values, TabulonColumn3 &counts, const QVector<TabulonCell> &valuesBefore)
{
    const QVector<TabulonCell> countCells = counts.cells();
    QVector<int> markedRows;
    for (const TabulonCell &cell : countCells) {
        if ((cell.kind & TbnCellKindMask) != TbnCellNormal)
            markedRows << cell.row;
    }
    if (markedRows.isEmpty())
        return;
    // Each value text with the number of rows above that held it: its place.
    const auto places = [](const QVector<TabulonCell> &cells) {
        QHash<QString, int> seen;
        QHash<int, QPair<QString, int>> byRow;
        for (const TabulonCell &cell : cells) {
            if (!cell.text.isEmpty())
                byRow.insert(cell.row, qMakePair(cell.text, seen[cell.text]++));
        }
        return byRow;
    };
    const QHash<int, QPair<QString, int>> before = places(valuesBefore);
    QHash<QPair<QString, int>, int> marks;
    for (int row : qAsConst(markedRows)) {
        const auto place = before.constFind(row);
        if (place == before.constEnd())
            continue;
        marks.insert(place.value(), counts.kindByte(row) & TbnCellKindMask);
        counts.setKind(row, TbnCellNormal);
    }
    const QHash<int, QPair<QString, int>> now = places(values.cells());
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        const auto mark = marks.constFind(it.value());
        if (mark != marks.constEnd())
            counts.setKind(it.key(), mark.value());
        const int kind = counts.kindByte(it.key()) & TbnCellKindMask;
        if (kind != TbnCellNormal)
            values.setKind(it.key(), std::max(kind, values.kindByte(it.key()) & TbnCellKindMask));
    }
    values.invalidateStatistics();
    counts.invalidateStatistics();
}

// Records the cell's text as it was before a write into the group the caller opened;
// a stack that refuses the record (no group open) leaves nothing to undo.
void recordCellText(KvUndoStack *stack, TabulonColumn3 &col, int row, const QString &before)
{
    auto *record = new KvUndoCellText(&col, row);
    record->setSavedText(before);
    if (!stack->addRecord(record))
        delete record;
}

// A value or class in a frequency column whose count cell is empty counts nothing, as a
// value beside an empty frequency does in its data column; read from the value's own
// text it would count once. A count with no value or class beside it counts nothing
// either, whether the frequency column or its partner was committed last.
void countNothingWithoutCount(TabulonColumn3 &frequencies, int row)
{
    const TabulonCell cell = frequencies.cellForRow(row);
    if (cell.frequency != 0 && (cell.text.isEmpty() || cell.value == Tbn_MISSING_VALUE))
        frequencies.setFrequency(row, 0);
}

// The weight a count text gives the value beside it, as written: a word or an empty
// cell weighs nothing.
double weightWritten(const QString &count)
{
    const double f = parseNumber(count, true);
    return tbnIsMissing(f) ? 0 : f;
}

// Two numbers equal, a NaN equal to a NaN.
bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Two cells equal field for field (a NaN equal to a NaN).
bool sameCell(const TabulonCell &a, const TabulonCell &b)
{
    return a.row == b.row && a.text == b.text && a.kind == b.kind && sameNumber(a.value, b.value)
           && sameNumber(a.upper, b.upper) && sameNumber(a.frequency, b.frequency);
}

// Whether every lettered column of the page among those asked about holds the cells
// given, field for field.
bool sameCells(const TabulonData3 *doc, const QVector<TabulonCell> *cells,
               const std::bitset<TbnDataTable::ColumnCount> &asked)
{
    for (int c = 0; c < TbnDataTable::ColumnCount; ++c) {
        if (!asked[static_cast<std::size_t>(c)])
            continue;
        const QVector<TabulonCell> &now = doc->columns[c].cells();
        if (now.size() != cells[c].size()
            || !std::equal(now.begin(), now.end(), cells[c].begin(), sameCell))
            return false;
    }
    return true;
}
} // namespace

TbnDataTable::BulkWrite::BulkWrite(TbnDataTable *t) : table(t)
{
    if (table->bulkDepth++ == 0)
        table->setUpdatesEnabled(false);
}

TbnDataTable::BulkWrite::~BulkWrite()
{
    if (--table->bulkDepth == 0)
        table->setUpdatesEnabled(true);
}

TbnDataTable::TbnDataTable(QWidget *parent)
    : QTableWidget(RowCount, ColumnCount, parent)
{
    auto *header = new TabulonHeaderView(Qt::Horizontal, this);
    header->setSectionsClickable(true);
    header->setHighlightSections(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::sectionClicked, this, &TbnDataTable::headerClicked);
    setHorizontalHeader(header);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);

    QStringList labels;
    for (int c = 0; c < ColumnCount; ++c)
        labels << QString::fromLatin1(columnLetters[c]) + QStringLiteral("\nx");
    setHorizontalHeaderLabels(labels);
    setMouseTracking(true);
    fillCursor = makeFillCursor();

    cellFont = QTableWidgetItem().font();
    const QFontMetrics metrics(cellFont);
    const QString sample = QStringLiteral(" 10-20 ");
    const int width = tbnTruncToInt(metrics.horizontalAdvance(sample) * 1.5);
    verticalHeader()->setMinimumSectionSize(tbnTruncToInt(metrics.height() * 1.2));

    QFont headerFont(QStringLiteral("Helvetica"));
    headerFont.setPointSize(13);
    for (int c = 0; c < ColumnCount; ++c) {
        if (QTableWidgetItem *item = horizontalHeaderItem(c))
            item->setFont(headerFont);
        setColumnWidth(c, width);
        highest[c] = 0;
    }

    // Both keys empty the selection. They act only while the table (or its cell editor,
    // which keeps its own Delete and Backspace while a cell is edited) has the focus:
    // pressed in the statistics table, the graph or the film strip, they must not empty
    // cells the teacher is not working in.
    auto *deleteAction = new QAction(tr("&Delete"), this);
    deleteAction->setShortcut(QKeySequence::Delete);
    deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(deleteAction);
    connect(deleteAction, &QAction::triggered, this, &TbnDataTable::deleteSelection);
    auto *backspaceAction = new QAction(tr("&Delete"), this);
    backspaceAction->setShortcut(QKeySequence(Qt::Key_Backspace));
    backspaceAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(backspaceAction);
    connect(backspaceAction, &QAction::triggered, this, &TbnDataTable::deleteSelection);

    buildContextMenu();
    connect(header, &QWidget::customContextMenuRequested, this,
            &TbnDataTable::headerRightClicked);

    connect(this, &QTableWidget::cellChanged, this, &TbnDataTable::slotCellChanged);
    connect(this, &QTableWidget::currentCellChanged, this,
            &TbnDataTable::slotCurrentCellChanged);
}

TbnDataTable::~TbnDataTable()
{
    // The page document outlives the table in some orders of shutdown; it must not be
    // left pointing at a destroyed grid.
    if (boundDocument && boundDocument->dataTable() == this)
        boundDocument->setDataTable(nullptr);
    delete pendingUndo;
    delete pendingDragUndo;
}

KvUndoStack *TbnDataTable::undoStack() const
{
    return boundPage ? boundPage->undoStack() : nullptr;
}

void TbnDataTable::setGraphic(TabulonWidget *page)
{
    if (page == boundPage.data())
        return;
    // A text still in the cell editor was typed on the page being left: it goes there,
    // never into the next page, and is not dropped with the grid's items.
    commitOpenEditor();
    TabulonData3 *doc = page ? page->document() : nullptr;

    // A pending record belongs to the page left behind: it never goes onto another
    // page's stack.
    discardPendingUndo();
    delete pendingDragUndo;
    pendingDragUndo = nullptr;
    // A drag whose release never came (its page was left or went away) ends here, or
    // every later edit would be taken for part of it and get no undo step.
    pointDragInProgress = false;
    dragRow = -1;
    dragColumns[0] = dragColumns[1] = -1;

    // The grid is one for every page, so its scroll bars would carry the place of the
    // page being left into the next: each page keeps its own.
    if (TabulonWidget *left = boundPage.data())
        keepScrollPlace(left);

    boundPage = page;
    boundDocument = doc;
    if (!page || !doc)
        return;

    // Emptying the grid moves its current cell off the grid, and the toolkit reports
    // that as a move: binding is no edit of the page and must not mark it modified.
    QScopedValueRollback<bool> binding(bindingInProgress, true);
    {
        BulkWrite bulk(this);
        clearContents(); // the cell items go, the header items stay
    }
    // The rows reached are those of this page from now on: recommitting the rows another
    // page reached would fill this page's columns with empty cells down to there.
    std::fill(std::begin(highest), std::end(highest), 0);
    doc->setDataTable(this);
    refreshGrid(false);
    refreshHeaderColors();
    // Frequencies beside a group column are committed as such only when the pair is
    // known: committed as plain data, a loaded count would become a value of its own.
    detectAllColumnTypes();
    recommitAllColumns();
    markGridSynced();
    const QPoint place = scrollPlaces.value(page);
    horizontalScrollBar()->setValue(place.x());
    verticalScrollBar()->setValue(place.y());
}

void TbnDataTable::keepScrollPlace(TabulonWidget *page)
{
    if (!scrollPlaces.contains(page))
        connect(page, &QObject::destroyed, this,
                [this](QObject *gone) { scrollPlaces.remove(gone); });
    scrollPlaces.insert(page,
                        QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

void TbnDataTable::selectRange(int top, int left, int bottom, int right, int n, bool select)
{
    Q_UNUSED(n)
    setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), select);
}

void TbnDataTable::raiseHighestRow(int row, int column)
{
    if (column >= 0 && column < ColumnCount && row > highest[column])
        highest[column] = row;
}

int TbnDataTable::highestRow(int column) const
{
    return column >= 0 && column < ColumnCount ? highest[column] : 0;
}

QTableWidgetItem *TbnDataTable::getOrCreateItem(int row, int column)
{
    if (!insideGrid(row, column))
        return nullptr;
    QTableWidgetItem *cell = item(row, column);
    if (!cell) {
        SelfRefresh self(selfRefreshDepth);
        cell = new QTableWidgetItem();
        setItem(row, column, cell);
        raiseHighestRow(row, column);
    }
    return cell;
}

QString TbnDataTable::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = insideGrid(row, column) ? item(row, column) : nullptr;
    return cell ? cell->text() : QString();
}

bool TbnDataTable::IsGroupString(const QString &text)
{
    return text.contains(QLatin1Char('-'));
}

int TbnDataTable::FindFreqDataColumn(int column)
{
    TabulonData3 *doc = document();
    if (!doc || column < 0 || column >= ColumnCount)
        return -1;
    TabulonColumn3 &frequency = doc->columns[column];
    if (frequency.type() != TbnColumnFrequency)
        return -1;
    int d = column - 1;
    while (d >= 0 && doc->columns[d].type() == TbnColumnFrequency)
        --d;
    if (d < 0)
        return -1;
    // The values of a formula column are data like typed ones (a table of frequencies
    // written as a formula column keeps its counts beside it).
    TbnColumnType partner = doc->columns[d].type();
    if (partner == TbnColumnFormula)
        partner = TbnColumnData;
    if (partner != TbnColumnData && partner != TbnColumnGroup)
        return -1;
    frequency.partnerType = partner;
    return d;
}

void TbnDataTable::commitCell(int row, int column)
{
    TabulonData3 *doc = document();
    if (!doc || !insideGrid(row, column))
        return;
    TabulonColumn3 &col = doc->columns[column];
    const QString t = cellText(row, column);

    switch (col.type()) {
    case TbnColumnGroup:
        if (t.isEmpty()) {
            col.setInterval(row, Tbn_MISSING_VALUE, Tbn_MISSING_VALUE);
        } else {
            // A class, a plain number or a word ("Total", "60 and over", kept with no
            // number), each read as opening the saved page reads it: the column's type is
            // then detected from the same numbers after typing as after opening.
            col.setText(row, t);
        }
        col.setFrequency(row, 0);
        col.invalidateStatistics();
        // The frequency columns to the right take the class and read their own text as
        // the class's frequency. Column Z is the last: nothing goes into the row numbers.
        for (int c = column + 1; c < ColumnCount; ++c) {
            TabulonColumn3 &right = doc->columns[c];
            if (right.type() != TbnColumnFrequency)
                break;
            setValueFromTextOrEmpty(right, row, t);
            right.useTextAsFrequency(row);
            countNothingWithoutCount(right, row);
            right.invalidateStatistics();
        }
        break;

    case TbnColumnFrequency: {
        const int d = FindFreqDataColumn(column);
        if (d < 0) {
            // No numbers or classes to weigh on its left (labels, a formula, nothing):
            // the typed text is still the cell's, or it would be shown but never saved.
            setTextOrEmpty(col, row, t);
            col.invalidateStatistics();
            return;
        }
        takePartnerOfCount(col, row, t, cellText(row, d));
        col.setFrequencyFromText(row, t);
        countNothingWithoutCount(col, row);
        col.invalidateStatistics();
        // A count with no value beside it keeps its text and counts nothing (read as a
        // number of its own, it would be counted as a value).
        if (col.cellForRow(row).value == Tbn_MISSING_VALUE)
            keepTextWithoutNumber(col, row, t);
        // The data column just left of it weights its own value by this frequency: a
        // frequency typed after the value reaches that column's statistics too.
        if (d == column - 1 && doc->columns[d].type() != TbnColumnGroup
            && !cellText(row, d).isEmpty())
            commitCell(row, d);
        break;
    }

    default:
        setTextOrEmpty(col, row, t);
        col.invalidateStatistics();
        if (column < TbnDataTable::LastColumn && doc->columns[column + 1].type() == TbnColumnFrequency) {
            // The count beside weighs the value as written (2.5, 0.125, 3000000000): the
            // value's statistics are then those its frequency column shows.
            col.setFrequency(row, weightWritten(cellText(row, column + 1)));
            // The count keeps its own highlight or mask: marking a row marks both of its
            // cells, and a commit (after a type change, a page switch, opening the
            // file) must not take a mark from either.
        } else if (col.cellForRow(row).value != Tbn_MISSING_VALUE) {
            col.setFrequency(row, 1);
        }
        break;
    }
}

void TbnDataTable::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The editor is opened on the current cell.
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TbnDataTable::discardPendingUndo()
{
    delete pendingUndo;
    pendingUndo = nullptr;
}

void TbnDataTable::pushPendingUndo(const TbnColumnsSnapshot *since)
{
    KvUndoCellText *record = pendingUndo;
    pendingUndo = nullptr;
    pushRecords({ record }, since);
}

void TbnDataTable::pushRecords(std::initializer_list<KvUndoCellText *> records,
                               const TbnColumnsSnapshot *since)
{
    KvUndoStack *stack = undoStack();
    const bool any = std::any_of(records.begin(), records.end(),
                                 [](KvUndoCellText *r) { return r != nullptr; });
    const bool opened = any && stack && document() && stack->beginGroup() == KvUndoDone;
    for (KvUndoCellText *record : records) {
        // Refused (no stack, or it is busy): the record would be lost anyway.
        if (record && (!opened || !stack->addRecord(record)))
            delete record;
    }
    if (opened) {
        // Recorded after the records given: undone first, they bring the document back
        // to where those records take up.
        if (since) {
            const std::bitset<ColumnCount> columns = columnsToRecord();
            since->record(stack, columns);
            since->recordTextsWithoutNumber(stack, ~columns);
        }
        stack->endGroup();
    }
}

std::bitset<TbnDataTable::ColumnCount> TbnDataTable::formulaColumns(bool *wholeColumns)
{
    std::bitset<ColumnCount> columns;
    bool whole = false;
    if (TabulonData3 *doc = document()) {
        for (int c = 0; c < ColumnCount; ++c) {
            const TabulonColumn3 &col = doc->columns[c];
            // The user's type: reading the type in effect could detect it anew midway.
            if (col.userType() != TbnColumnFormula || col.formula.isEmpty())
                continue;
            columns[static_cast<std::size_t>(c)] = true;
            evaluator.setFormula(col.formula);
            evaluator.toPostfix();
            whole = whole || evaluator.readsFromRowZero();
        }
    }
    if (wholeColumns)
        *wholeColumns = whole;
    return columns;
}

std::bitset<TbnDataTable::ColumnCount> TbnDataTable::columnsToRecord()
{
    bool wholeColumns = false;
    const std::bitset<ColumnCount> formulas = formulaColumns(&wholeColumns);
    // A formula evaluated row by row gives every row back from that row's cells after an
    // undo. A formula over whole columns does not: a sort moves the rows of the page with
    // the highlights, masks and typed texts of every column, formula columns included,
    // and a column that sorts itself holds the user's own values, moved.
    return wholeColumns ? std::bitset<ColumnCount>().set() : ~formulas;
}

void TbnDataTable::slotCurrentCellChanged(int row, int column, int previousRow,
                                          int previousColumn)
{
    Q_UNUSED(previousRow)
    Q_UNUSED(previousColumn)
    TabulonData3 *doc = document();
    if (!doc)
        return;
    // The grid moves its current cell off the grid when it is emptied (a page bound, an
    // undo rebuilding it): that is no cell the user chose, and the statistics table would
    // show no column of the page until one is clicked.
    if (row >= 0 && column >= 0) {
        doc->currentColumn = column;
        doc->currentRow = row;
    }
    enteredCellText = cellText(row, column);
    if (getOrCreateItem(row, column)) {
        discardPendingUndo();
        pendingUndo = new KvUndoCellText(&doc->columns[column], row);
        cellJustEntered = true;
    }
    if (!focusInProgress && !bindingInProgress && boundPage)
        boundPage->setModified(true);
    emit notify();
}

void TbnDataTable::evaluateFormulaRows(int column, int first, int last)
{
    TabulonData3 *doc = document();
    TabulonColumn3 &col = doc->columns[column];
    // A formula read only in part (one kept from a document written where numbers have
    // the other decimal mark) keeps the values the column holds rather than fill it
    // with those of its front part.
    if (!evaluator.readsWhole())
        return;
    const bool wholeColumns = evaluator.readsFromRowZero();
    // A table built at row 0 has as many rows as the data now call for, which may be more
    // than it had: the rows it tells after row 0 are all given, or a value beyond the
    // last class would be counted nowhere.
    const bool table = wholeColumns && first == 0 && evaluator.listsTableOfData();
    const QVector<TabulonCell> before = col.cells();
    for (int b = first; b <= last || (table && b < std::min(evaluator.rowLimit, RowCount)); ++b) {
        TabulonValue v;
        evaluator.evaluateFormula(v, doc, b, column);
        v.rebuildText();
        if (v.value != Tbn_NO_RESULT)
            storeFormulaResult(col, b, v, wholeColumns);
        refreshCell(b, column, false);
        last = std::max(last, b);
    }
    if (wholeColumns && first == 0) {
        if (TabulonColumn3 *counts = formulaCountsBeside(column))
            carryRowMarks(col, *counts, before);
    }
    weighByCountsBeside(column, first, last);
    settleComputedCounts(column, first, last);
    settleCountsBeside(column, first, last);
    col.invalidateStatistics();
}

TabulonColumn3 *TbnDataTable::formulaCountsBeside(int column)
{
    TabulonData3 *doc = document();
    if (!doc || !letterColumn(column) || column == LastColumn)
        return nullptr;
    const TabulonColumn3 &values = doc->columns[column];
    TabulonColumn3 &counts = doc->columns[column + 1];
    if (values.userType() != TbnColumnFormula || values.formula.isEmpty()
        || counts.type() != TbnColumnFrequency)
        return nullptr;
    return &counts;
}

void TbnDataTable::settleComputedCounts(int column, int first, int last)
{
    TabulonData3 *doc = document();
    if (!doc || column < 0 || column >= ColumnCount)
        return;
    TabulonColumn3 &col = doc->columns[column];
    if (col.type() != TbnColumnFrequency)
        return;
    // Each stored count takes the class (or value) of its partner's row and weighs it,
    // as committing the column gives it: the results alone would count the counts.
    const int d = FindFreqDataColumn(column);
    const QVector<TabulonCell> cells = col.cells();
    for (const TabulonCell &cell : cells) {
        if (cell.row < first || cell.row > last)
            continue;
        const QString count = cell.text;
        if (d < 0) {
            keepTextWithoutNumber(col, cell.row, count);
            continue;
        }
        takePartnerOfCount(col, cell.row, count, doc->columns[d].cellForRow(cell.row).text);
        col.setFrequencyFromText(cell.row, count);
        countNothingWithoutCount(col, cell.row);
        if (col.cellForRow(cell.row).value == Tbn_MISSING_VALUE)
            keepTextWithoutNumber(col, cell.row, count);
    }
    col.invalidateStatistics();
}

void TbnDataTable::settleCountsBeside(int column, int first, int last)
{
    // The counts a table formula writes beside its values are written as numbers of
    // their own, each weighing 1; committed, as on the page opened again, a count holds
    // its row's value and weighs it by its own text (a masked count nothing). Their
    // marks stay as the user left them.
    if (formulaCountsBeside(column))
        settleComputedCounts(column + 1, first, last);
}

void TbnDataTable::weighByCountsBeside(int column, int first, int last)
{
    TabulonData3 *doc = document();
    if (!doc || column < 0 || column >= LastColumn)
        return;
    TabulonColumn3 &right = doc->columns[column + 1];
    if (right.type() != TbnColumnFrequency)
        return;
    // A stored result counts once; the counts beside it (written by the same formula, or
    // typed) are its weight, as committing the column would give it.
    TabulonColumn3 &col = doc->columns[column];
    const QVector<TabulonCell> cells = col.cells();
    for (const TabulonCell &cell : cells) {
        if (cell.row < first || cell.row > last || tbnIsMissing(cell.value))
            continue;
        const double weight = weightWritten(right.cellForRow(cell.row).text);
        if (!sameNumber(cell.frequency, weight))
            col.setFrequency(cell.row, weight);
    }
    col.invalidateStatistics();
}

void TbnDataTable::slotCellChanged(int row, int column)
{
    if (isBulkWriting())
        return;
    TabulonData3 *doc = document();
    if (!doc)
        return;
    if (item(row, column))
        raiseHighestRow(row, column); // the toolkit made it when the user typed
    commitCell(row, column);
    // A cell the table refreshed itself (a formula result around an edit) is written
    // into its column but starts no edit flow of its own: a formula whose value changes
    // at every evaluation would otherwise start one edit inside another without end.
    if (selfRefreshDepth > 0)
        return;

    if (cellText(row, column) == enteredCellText) {
        discardPendingUndo();
        return;
    }
    // The cursor may stay in the cell (the focus went elsewhere): the edit itself marks
    // the page changed, or closing would not ask to save it.
    if (boundPage)
        boundPage->setModified(true);
    // What the edit sets off beside its cell (the rows a sort formula moves) belongs to
    // its own undo step: one undo takes back the whole of it.
    TbnColumnsSnapshot edited;
    edited.take(doc);
    // The types in effect before the edit's consequences (a type still to be detected
    // counts as changed; asking for it would detect it early).
    int typesBefore[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c)
        typesBefore[c] = doc->columns[c].isTypeDirty() ? -1 : int(doc->columns[c].type());
    followCellEdit(row);
    bool typesChanged = false;
    for (int c = 0; c < ColumnCount && !typesChanged; ++c) {
        TabulonColumn3 &col = doc->columns[c];
        typesChanged = typesBefore[c] < 0 || col.isTypeDirty() || typesBefore[c] != int(col.type());
    }
    if (!pointDragInProgress) {
        // The edit may have changed a column's type after the formulas were evaluated
        // (a class typed into a frequency column makes it a class column, which a sort
        // no longer moves, and its partner's cells lose or take classes), and formulas
        // over whole columns or reading later formula columns read more than the rows
        // around the edit: the formulas are evaluated again with the types as they now
        // stand, inside the edit's own step, so that the next full recalculation changes
        // nothing that no undo step would give back.
        if (typesChanged || formulasReadLaterResults()) {
            recalculationPending = true;
            update();
        }
        pushPendingUndo(&edited);
        // A value committed while its cell stays current (Save, a dialog, a click into
        // another pane, closing) reaches the statistics, the graph and the film strip at
        // once, not only when the current cell next moves.
        emit notify();
    }
}

void TbnDataTable::followCellEdit(int row)
{
    TabulonData3 *doc = document();
    if (!doc)
        return;
    const int r0 = std::max(row - 3, 0);
    const int r1 = std::min(row + 3, TbnDataTable::LastRow);
    bool touched = false;
    bool fromRowZero = false;
    TbnColumnsSnapshot before;
    before.take(doc);
    // Formula columns that read each other in a circle keep what they hold.
    const std::bitset<ColumnCount> circling = formulaColumnsOnCircles();
    {
        SelfRefresh self(selfRefreshDepth);
        // The formulas evaluated row by row come first, at the rows around the edit: a sort
        // keyed on one of them then orders the page by values that already take the edit
        // in, and the recalculation after it finds nothing more to move.
        std::bitset<ColumnCount> wholeColumn;
        for (int i = 0; i < ColumnCount; ++i) {
            TabulonColumn3 &col = doc->columns[i];
            if (col.userType() != TbnColumnFormula || col.formula.isEmpty()
                || circling[static_cast<std::size_t>(i)])
                continue;
            touched = true;
            evaluator.setFormula(col.formula);
            evaluator.toPostfix();
            if (evaluator.readsFromRowZero())
                wholeColumn[static_cast<std::size_t>(i)] = true;
            else
                evaluateFormulaRows(i, r0, r1);
        }
        // The columns a formula over whole columns has just written beside its own: their
        // grid items may not exist yet, so committing them from the grid would write an
        // empty cell over the count just made.
        std::bitset<ColumnCount> writtenBeside;
        std::bitset<ColumnCount> countsCommitted;
        for (int i = 0; i < ColumnCount; ++i) {
            TabulonColumn3 &col = doc->columns[i];
            if (wholeColumn[static_cast<std::size_t>(i)]) {
                // Its rows rest on what row 0 built: evaluate the whole column in order so
                // that it never reads another formula's state.
                evaluator.setFormula(col.formula);
                evaluator.toPostfix();
                fromRowZero = true;
                const int last = std::max({r1, highest[i], col.rowCount() - 1});
                evaluateFormulaRows(i, 0, std::min(last, TbnDataTable::LastRow));
                // A sort of the page has moved the rows under the grid: the counts committed
                // below at the edited row read the grid, which must show the rows as they
                // now stand, or the row moved there would take the edited row's texts.
                if (evaluator.reordersPage())
                    refreshGridSince(before);
                // Every column it fills beside its own (the counts and the running totals
                // of a table, a sorted copy's counts, generated y values).
                std::bitset<Tbn_COLUMN_COUNT> beside = evaluator.columnsWrittenBeside(i);
                if (letterColumn(evaluator.companionColumn))
                    beside[static_cast<std::size_t>(evaluator.companionColumn)] = true;
                if (formulaCountsBeside(i))
                    beside[static_cast<std::size_t>(i + 1)] = true; // the counts of its table
                for (int other = 0; other < ColumnCount; ++other) {
                    if (other == i || !beside[static_cast<std::size_t>(other)])
                        continue;
                    writtenBeside[static_cast<std::size_t>(other)] = true;
                    const int otherLast = std::min(
                        std::max(last, doc->columns[other].rowCount() - 1), TbnDataTable::LastRow);
                    for (int b = 0; b <= otherLast; ++b)
                        refreshCell(b, other, false);
                }
            } else if (col.type() == TbnColumnFrequency && !writtenBeside[static_cast<std::size_t>(i)]) {
                touched = true;
                commitCell(row, i);
                countsCommitted[static_cast<std::size_t>(i)] = true;
            }
        }
        // A count holds its value's number, which it takes only now: the formulas row by
        // row that read the counts are evaluated again around the edit, or they would keep
        // the number the count had before the edit until the next full recalculation.
        for (int i = 0; countsCommitted.any() && i < ColumnCount; ++i) {
            TabulonColumn3 &col = doc->columns[i];
            if (wholeColumn[static_cast<std::size_t>(i)] || col.userType() != TbnColumnFormula
                || col.formula.isEmpty() || circling[static_cast<std::size_t>(i)])
                continue;
            evaluator.setFormula(col.formula);
            evaluator.toPostfix();
            const std::bitset<Tbn_COLUMN_COUNT> read = evaluator.columnsRead();
            bool readsCounts = false;
            for (int k = 0; k < ColumnCount && !readsCounts; ++k)
                readsCounts = countsCommitted[static_cast<std::size_t>(k)] && read[static_cast<std::size_t>(k)];
            if (readsCounts)
                evaluateFormulaRows(i, r0, r1);
        }
    }
    // Functions run from row 0 may reorder the rows of the whole page (SORT) or fill
    // columns beside their own: show every column as the document now holds it.
    if (fromRowZero) {
        refreshGridSince(before);
        recommitColumns(columnsWrittenBesideTables());
    }
    if (touched)
        update();
    recalculationPending = false;
    refreshColumnTypes(currentColumn());
}

std::bitset<TbnDataTable::ColumnCount> TbnDataTable::laterResultsRead()
{
    TabulonData3 *doc = document();
    // Formula columns on a circle are not evaluated again: they give no new results.
    std::bitset<ColumnCount> formula = ~formulaColumnsOnCircles();
    for (int c = 0; c < ColumnCount; ++c)
        formula[static_cast<std::size_t>(c)] = formula[static_cast<std::size_t>(c)]
            && doc->columns[c].userType() == TbnColumnFormula && !doc->columns[c].formula.isEmpty();
    // What each formula reads (its own column left out: a formula that reads its own
    // column changes at every evaluation, and another round would not settle it), and
    // the columns a formula over whole columns may change in any row: its own, those it
    // fills beside it, every column when it sorts the page.
    std::bitset<Tbn_COLUMN_COUNT> read[ColumnCount];
    std::bitset<ColumnCount> anyRow[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c) {
        if (!formula[static_cast<std::size_t>(c)])
            continue;
        evaluator.setFormula(doc->columns[c].formula);
        evaluator.toPostfix();
        read[c] = evaluator.columnsRead();
        read[c][static_cast<std::size_t>(c)] = false;
        if (!evaluator.readsFromRowZero())
            continue;
        if (evaluator.reordersPage()) {
            anyRow[c].set();
            continue;
        }
        anyRow[c][static_cast<std::size_t>(c)] = true;
        const std::bitset<Tbn_COLUMN_COUNT> beside = evaluator.columnsWrittenBeside(c);
        for (int k = 0; k < ColumnCount; ++k)
            anyRow[c][static_cast<std::size_t>(k)] = anyRow[c][static_cast<std::size_t>(k)] || beside[static_cast<std::size_t>(k)];
    }
    // A formula reads results not yet given when it reads a later formula column, or a
    // column that another formula over whole columns changes (those are evaluated after
    // the formulas row by row, and change rows far from an edit). Ranks or a table read
    // by no other formula leave nothing to read again.
    std::bitset<ColumnCount> stale;
    for (int c = 0; c < ColumnCount; ++c) {
        if (!formula[static_cast<std::size_t>(c)])
            continue;
        std::bitset<ColumnCount> late;
        for (int r = 0; r < ColumnCount; ++r) {
            if (r == c)
                continue;
            if (r > c && formula[static_cast<std::size_t>(r)])
                late[static_cast<std::size_t>(r)] = true;
            late |= anyRow[r];
        }
        late[static_cast<std::size_t>(c)] = false;
        for (int k = 0; k < ColumnCount; ++k)
            stale[static_cast<std::size_t>(k)] = stale[static_cast<std::size_t>(k)]
                || (late[static_cast<std::size_t>(k)] && read[c][static_cast<std::size_t>(k)]);
    }
    return stale;
}

bool TbnDataTable::formulasReadLaterResults()
{
    return laterResultsRead().any();
}

bool TbnDataTable::evaluateFormulaColumns()
{
    TabulonData3 *doc = document();
    bool evaluated = false;
    // A formula column reaches as far down as the data it may read: cells written
    // without the edit flow (a paste, a fill) can reach below its own last row.
    const int used = *std::max_element(std::begin(highest), std::end(highest));
    // A column whose formula reads its own values, directly or through other formula
    // columns, would change them at every recalculation: it keeps what it holds (a
    // document may bring such a circle along; none can be made).
    const std::bitset<ColumnCount> circling = formulaColumnsOnCircles();
    for (int i = 0; i < ColumnCount; ++i) {
        TabulonColumn3 &col = doc->columns[i];
        if (col.userType() != TbnColumnFormula || col.formula.isEmpty()
            || circling[static_cast<std::size_t>(i)])
            continue;
        evaluated = true;
        evaluator.setFormula(col.formula);
        evaluator.toPostfix();
        if (!evaluator.readsWhole())
            continue; // keeps its values, as evaluateFormulaRows does
        if (evaluator.isPlainArithmetic() && used >= 0) {
            // Each row rests on that row's cells alone: all rows at once.
            QVector<double> values(used + 1);
            evaluator.evaluateValues(doc, 0, used + 1, i, values.data());
            for (int b = 0; b <= used; ++b) {
                if (values.at(b) != Tbn_NO_RESULT)
                    storeFormulaResult(col, b, TabulonEvaluate::plainResult(values.at(b)), false);
            }
        } else {
            // A formula over whole columns also reaches the rows it produces (a table of
            // classes, a generated series), however far the grid has been used: what it
            // gives must not rest on the rows the grid happened to reach before.
            const bool wholeColumns = evaluator.readsFromRowZero();
            const QVector<TabulonCell> before = col.cells();
            for (int b = 0; b <= used || (wholeColumns && b < std::min(evaluator.rowLimit, RowCount)); ++b) {
                TabulonValue v;
                evaluator.evaluateFormula(v, doc, b, i);
                v.rebuildText();
                if (v.value != Tbn_NO_RESULT)
                    storeFormulaResult(col, b, v, wholeColumns);
            }
            if (wholeColumns) {
                if (TabulonColumn3 *counts = formulaCountsBeside(i))
                    carryRowMarks(col, *counts, before);
            }
        }
        weighByCountsBeside(i, 0, LastRow);
        settleComputedCounts(i, 0, LastRow);
        settleCountsBeside(i, 0, LastRow);
        col.invalidateStatistics();
    }
    return evaluated;
}

void TbnDataTable::update()
{
    TabulonData3 *doc = document();
    if (!boundPage)
        return;
    if (recalculationPending && doc) {
        TbnColumnsSnapshot before;
        before.take(doc);
        // The next recalculation, which no undo step records, must find nothing to
        // change. What a formula does may rest on the types of the columns it reads (a
        // sort keyed on a class column does nothing): the types the cells give are
        // settled first, and the formulas are evaluated again while their results change
        // the types. A formula that reads a column evaluated after it (a later formula
        // column, or the rows a sort moves) reads that column's old results: the
        // formulas are evaluated again until the page stands still.
        refreshColumnTypes(-1);
        // Only the columns read before they were evaluated again call for another
        // round: a column that changes at every evaluation (random numbers) and that no
        // formula reads early does not.
        const std::bitset<ColumnCount> readEarly = laterResultsRead();
        for (int round = 0; round < MaxRecalculationRounds; ++round) {
            QVector<TabulonCell> previous[ColumnCount];
            for (int c = 0; c < ColumnCount; ++c) {
                if (readEarly[static_cast<std::size_t>(c)])
                    previous[c] = doc->columns[c].cells(); // shared until the round writes
            }
            if (!evaluateFormulaColumns())
                break;
            refreshGridSince(before);
            recommitColumns(columnsWrittenBesideTables());
            const bool typesChanged = refreshColumnTypes(-1);
            if (!typesChanged && (readEarly.none() || sameCells(doc, previous, readEarly)))
                break;
        }
        recalculationPending = false;
    }
    refreshColumnTypes(-1);
    viewport()->update();
    QTableWidget::update();
}

void TbnDataTable::refreshCell(int row, int column, bool withUndo)
{
    TabulonData3 *doc = document();
    if (!doc || !insideGrid(row, column))
        return;
    TabulonCell cell;
    const bool hasCell = doc->columns[column].findCell(row, cell);
    showCell(row, column, hasCell ? &cell : nullptr, withUndo);
    refreshHeaderCaption(column);
}

void TbnDataTable::refreshColumnRows(int column, int rows, bool withUndo)
{
    TabulonData3 *doc = document();
    if (!doc || column < 0 || column >= ColumnCount)
        return;
    // The cells are ascending by row: one walk along them instead of a search per row.
    const QVector<TabulonCell> cells = doc->columns[column].cells();
    int p = 0;
    rows = std::min(rows, RowCount);
    for (int r = 0; r < rows; ++r) {
        while (p < cells.size() && cells.at(p).row < r)
            ++p;
        const bool hasCell = p < cells.size() && cells.at(p).row == r;
        showCell(r, column, hasCell ? &cells.at(p) : nullptr, withUndo);
    }
    refreshHeaderCaption(column);
}

void TbnDataTable::showCell(int row, int column, const TabulonCell *cell, bool withUndo)
{
    TabulonData3 *doc = document();
    SelfRefresh self(selfRefreshDepth);
    TabulonColumn3 &col = doc->columns[column];
    const bool hasCell = cell != nullptr;
    const QString s = hasCell ? cell->text : QString();

    QTableWidgetItem *it = item(row, column);
    QString g;
    if (it || !hasCell) {
        g = it ? it->text() : QString();
    } else {
        it = getOrCreateItem(row, column);
    }

    if (s != g) {
        if (!it)
            it = getOrCreateItem(row, column);
        if (withUndo) {
            if (KvUndoStack *stack = undoStack())
                recordCellText(stack, col, row, g); // the cell as the grid showed it
        }
        it->setText(s);
    }

    if (it) {
        const int kind = hasCell ? cell->kind & TbnCellKindMask : int(TbnCellNormal);
        QColor background(Qt::white);
        if (kind == TbnCellHighlighted)
            background = QColor(50, 255, 0);
        else if (kind == TbnCellMasked)
            background = QColor(200, 200, 200);
        const QVariant shown = it->data(Qt::BackgroundRole);
        const QBrush brush = shown.value<QBrush>();
        if (!shown.isValid() || brush.color() != background || brush.style() != Qt::SolidPattern)
            it->setBackground(background);

        const bool emphasis = it->isSelected() && doc->dragEmphasis;
        const QVariant fontShown = it->data(Qt::FontRole);
        if (emphasis) {
            QFont font = cellFont;
            font.setBold(true);
            font.setPointSizeF(font.pointSizeF() * 1.5);
            doc->dragEmphasis = false;
            if (it->font() != font)
                it->setFont(font);
        } else if (fontShown.isValid() && fontShown.value<QFont>() != cellFont) {
            it->setFont(cellFont);
        }
    }
}

void TbnDataTable::refreshGrid(bool withUndo)
{
    TabulonData3 *doc = document();
    if (!doc)
        return;
    KvUndoStack *stack = withUndo ? undoStack() : nullptr;
    BulkWrite bulk(this);
    // A group already open (a caller's) takes the records; only a group opened here is
    // closed here.
    const bool opened = stack && stack->beginGroup() == KvUndoDone;
    for (int c = 0; c < ColumnCount; ++c)
        refreshColumnRows(c, doc->columns[c].rowCount(), withUndo);
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (!ranges.isEmpty()) {
        const QTableWidgetSelectionRange &range = ranges.first();
        for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                if (QTableWidgetItem *it = getOrCreateItem(r, c))
                    it->setFont(cellFont);
            }
        }
    }
    if (opened)
        stack->endGroup();
}

void TbnDataTable::recommitColumn(int column)
{
    TabulonData3 *doc = document();
    if (!doc || column < 0 || column >= ColumnCount)
        return;
    TabulonColumn3 &col = doc->columns[column];
    col.setLetterIndex(column);
    for (int r = 0; r <= highest[column]; ++r)
        commitCell(r, column);
    // Below the grid's last item a column can still hold cells without text that a
    // neighbour filled (a frequency column takes its partner's classes in rows it never
    // showed): committed too, they keep only what the column's kind now gives them.
    const QVector<TabulonCell> cells = col.cells();
    for (const TabulonCell &cell : cells) {
        if (cell.row > highest[column] && cell.text.isEmpty())
            commitCell(cell.row, column);
    }
}

void TbnDataTable::recommitAllColumns()
{
    for (int c = 0; c < ColumnCount; ++c)
        recommitColumn(c);
}

void TbnDataTable::recommitColumns(const std::bitset<ColumnCount> &columns)
{
    for (int c = 0; c < ColumnCount; ++c) {
        if (columns[static_cast<std::size_t>(c)])
            recommitColumn(c);
    }
}

std::bitset<TbnDataTable::ColumnCount> TbnDataTable::columnsWrittenBesideTables()
{
    std::bitset<ColumnCount> written;
    TabulonData3 *doc = document();
    if (!doc)
        return written;
    std::bitset<ColumnCount> formulas;
    for (int c = 0; c < ColumnCount; ++c)
        formulas[static_cast<std::size_t>(c)] = doc->columns[c].userType() == TbnColumnFormula
            && !doc->columns[c].formula.isEmpty();
    for (int c = 0; c < ColumnCount; ++c) {
        if (!formulas[static_cast<std::size_t>(c)])
            continue;
        evaluator.setFormula(doc->columns[c].formula);
        evaluator.toPostfix();
        if (!evaluator.readsFromRowZero())
            continue;
        const std::bitset<Tbn_COLUMN_COUNT> beside = evaluator.columnsWrittenBeside(c);
        for (int k = 0; k < ColumnCount; ++k) {
            // The counts of its table are settled with its values.
            if (beside[static_cast<std::size_t>(k)] && !(k == c + 1 && formulaCountsBeside(c)))
                written |= columnsCommittedWith(k);
        }
    }
    return written & ~formulas;
}

void TbnDataTable::rebuildGrid()
{
    TabulonData3 *doc = document();
    if (!doc)
        return;
    // The undo records restored the document's cells; the grid follows the document
    // (also in rows whose cell text went back to empty), then the cells are committed
    // again so that frequencies and classes read from their neighbours agree. Only the
    // columns changed since the grid last showed them are touched: a page of full
    // columns would otherwise cost a whole-grid pass for every undo of a single cell.
    std::bitset<ColumnCount> changed;
    for (int c = 0; c < ColumnCount; ++c) {
        const TabulonColumn3 &col = doc->columns[c];
        changed[static_cast<std::size_t>(c)] = col.cellsVersion() != syncedVersion[c]
            || col.userType() != syncedUserType[c] || col.formula != syncedFormula[c];
    }
    syncChangedColumns(changed);
    // Formula columns read the cells just given back: their results, and the statistics
    // and graph drawn from them, follow at once.
    recalculationPending = true;
    update();
    markGridSynced();
    // The current cell's text may have come back with the step: a text typed next into
    // it is undone to what it holds now, not to what it held before the step.
    restartPendingUndo();
    emit notify();
}

void TbnDataTable::markGridSynced()
{
    TabulonData3 *doc = document();
    for (int c = 0; c < ColumnCount; ++c) {
        syncedVersion[c] = doc ? doc->columns[c].cellsVersion() : 0;
        syncedUserType[c] = doc ? doc->columns[c].userType() : TbnColumnAuto;
        syncedFormula[c] = doc ? doc->columns[c].formula : QString();
    }
}

bool TbnDataTable::refreshColumnTypes(int column)
{
    TabulonData3 *doc = document();
    if (!doc)
        return false;
    bool changed = false;
    auto pairGroup = [doc](int i) {
        if (i >= 0 && i < TbnDataTable::LastColumn && doc->columns[i].type() == TbnColumnGroup
            && doc->columns[i + 1].type() == TbnColumnData)
            doc->columns[i + 1].setEffectiveType(TbnColumnFrequency);
    };
    if (column == -1) {
        changed = detectAllColumnTypes();
        for (int i = 0; i < ColumnCount; ++i)
            refreshHeaderCaption(i);
    } else if (column >= 0 && column < ColumnCount) {
        const bool dirty = doc->columns[column].isTypeDirty();
        const TbnColumnType before = dirty ? TbnColumnAuto : doc->columns[column].type();
        const TbnColumnType rightBefore
                = column < TbnDataTable::LastColumn ? doc->columns[column + 1].type() : TbnColumnData;
        changed = detectColumnTypeAsRead(column);
        // A frequency column detected again on its own reads as data; its pairing with
        // the group column on its left is made again, or the next frequency typed into
        // it would be stored as a plain number.
        pairGroup(column - 1);
        pairGroup(column);
        // Counts a formula column writes read as data when detected alone: the formulas
        // make them frequencies again.
        doc->applyFormulaTypes();
        // The type in effect after the pairing decides, for the column and its right
        // neighbour (which becomes or stops being its frequency column).
        changed = changed || (!dirty && doc->columns[column].type() != before)
                  || (column < TbnDataTable::LastColumn && doc->columns[column + 1].type() != rightBefore);
        refreshHeaderCaption(column);
        if (column < TbnDataTable::LastColumn)
            refreshHeaderCaption(column + 1);
    }
    refreshHeaderColors();
    if (changed)
        recommitAllColumns();
    return changed;
}

bool TbnDataTable::detectAllColumnTypes()
{
    TabulonData3 *doc = document();
    if (!doc)
        return false;
    // A column marked for detection reports its change through the detection itself
    // (asking its type first would detect it early).
    TbnColumnType before[ColumnCount];
    bool dirty[ColumnCount];
    for (int i = 0; i < ColumnCount; ++i) {
        dirty[i] = doc->columns[i].isTypeDirty();
        before[i] = dirty[i] ? TbnColumnAuto : doc->columns[i].type();
    }
    bool changed = false;
    for (int i = 0; i < ColumnCount; ++i)
        changed = detectColumnTypeAsRead(i) || changed;
    // A data column right of a group column holds the groups' frequencies.
    for (int i = 0; i < TbnDataTable::LastColumn; ++i) {
        if (doc->columns[i].type() == TbnColumnGroup && doc->columns[i + 1].type() == TbnColumnData)
            doc->columns[i + 1].setEffectiveType(TbnColumnFrequency);
    }
    // So do the counts a formula column writes beside its values.
    doc->applyFormulaTypes();
    // Judged by the type in effect after the pairing: a frequency column whose classes
    // went away reads as data from now on (which the detection alone does not call a
    // change), and its cells must lose the classes and counts it held.
    for (int i = 0; i < ColumnCount; ++i)
        changed = changed || (!dirty[i] && doc->columns[i].type() != before[i]);
    return changed;
}

bool TbnDataTable::detectColumnTypeAsRead(int column)
{
    TabulonColumn3 &col = document()->columns[column];
    const bool dirty = col.isTypeDirty();
    const TbnColumnType old = dirty ? TbnColumnAuto : col.type();
    bool changed = col.detectColumnType();
    if (col.userType() != TbnColumnAuto)
        return changed;
    // Only a number the cell does not hold as its value is judged otherwise when read.
    bool differs = false;
    for (const TabulonCell &c : col.cells()) {
        if (c.row >= TypeDetectionRows)
            break; // ascending by row
        if (c.textKind() == 5) {
            differs = true;
            break;
        }
    }
    if (!differs)
        return changed;
    // The texts read afresh, as the document reader reads them.
    typeProbe.clear();
    for (const TabulonCell &c : col.cells()) {
        if (c.row >= TypeDetectionRows)
            break;
        typeProbe.setText(c.row, c.text);
    }
    const TbnColumnType asRead = typeProbe.type();
    if (asRead == col.type())
        return changed;
    col.setEffectiveType(asRead);
    // A column detected afresh reports a change; otherwise from its type before, a
    // frequency column read as data excepted (the pairing makes it one again).
    return dirty || (old != asRead && !(old == TbnColumnFrequency && asRead == TbnColumnData));
}

void TbnDataTable::refreshHeaderCaption(int column)
{
    TabulonData3 *doc = document();
    if (!doc || column < 0 || column >= ColumnCount)
        return;
    QTableWidgetItem *header = horizontalHeaderItem(column);
    if (!header)
        return;
    TabulonColumn3 &col = doc->columns[column];
    QString marker;
    switch (col.type()) {
    case TbnColumnData: marker = QStringLiteral("x"); break;
    case TbnColumnLabel: marker = QStringLiteral("ABC"); break;
    case TbnColumnGroup: marker = tr("10-20"); break;
    case TbnColumnFormula: marker = QStringLiteral("="); break;
    case TbnColumnFrequency: marker = QStringLiteral("f"); break;
    default: break;
    }
    const QString name = col.title.isEmpty() ? QString::fromLatin1(columnLetters[column]) : col.title;
    const QString text = name + QStringLiteral("\n") + marker;
    if (header->text() != text)
        header->setText(text);
}

QColor TbnDataTable::KvGetColumnColor(int column)
{
    TabulonData3 *doc = document();
    if (doc) {
        for (int k = KvOptionTabulon3::DataSetCount - 1; k >= 0; --k) {
            const KvOptionDataSet &set = doc->options.dataSets[k];
            if (set.columns[0] == column || set.columns[1] == column || set.columns[2] == column)
                return set.displayColor();
        }
    }
    return QColor(0, 0, 0);
}

void TbnDataTable::refreshHeaderColors()
{
    TabulonData3 *doc = document();
    if (!doc)
        return;
    for (int c = 0; c < ColumnCount; ++c) {
        QColor colour = KvGetColumnColor(c);
        if (doc->columns[c].isAutoType())
            colour.setAlpha(128);
        if (QTableWidgetItem *header = horizontalHeaderItem(c)) {
            if (header->foreground().color() != colour)
                header->setForeground(colour);
        }
    }
}

void TbnDataTable::mousePressEvent(QMouseEvent *event)
{
    lastClickedHeaderColumn = -1;
    event->setAccepted(false);
    if (event->button() == Qt::LeftButton)
        leftButtonPressed(event);
    else if (event->button() == Qt::RightButton)
        rightButtonPressed(event);
    if (!event->isAccepted())
        QTableWidget::mousePressEvent(event);
}

void TbnDataTable::keyPressEvent(QKeyEvent *event)
{
    if (cellJustEntered && event->text() == QStringLiteral("=")) {
        enterFormula();
        cellJustEntered = false;
        event->accept();
        return;
    }
    if (event->text() == QStringLiteral("\r")) {
        const int row = currentRow();
        const int column = currentColumn();
        if (row >= 0 && row < TbnDataTable::LastRow && column >= 0)
            setCurrentCell(row + 1, column);
        return;
    }
    cellJustEntered = false;
    QTableWidget::keyPressEvent(event);
}

void TbnDataTable::focusInEvent(QFocusEvent *event)
{
    focusInProgress = true;
    QTableWidget::focusInEvent(event);
    focusInProgress = false;
}

void TbnDataTable::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Keys go to the window's focus child even while the window is not active (a dialog
    // has just closed and the window manager has not yet given the window back). The
    // toolkit hands the focus back to the grid only when the editor has the application's
    // focus: otherwise the closed editor, hidden and about to be deleted, would stay the
    // window's focus child and swallow every key typed next, while Return still moved on.
    QWidget *keys = window()->focusWidget();
    const bool editorTookKeys = editor && keys && (keys == editor || editor->isAncestorOf(keys));
    QTableWidget::closeEditor(editor, hint);
    if (editorTookKeys && window()->focusWidget() != this && isVisible())
        setFocus(Qt::OtherFocusReason);
}

void TbnDataTable::focusOutEvent(QFocusEvent *event)
{
    QTableWidget::focusOutEvent(event);
    focusOutTime = QDateTime::currentMSecsSinceEpoch();
}

// ---- Clipboard and deletion ------------------------------------------------------------

void TbnDataTable::restartPendingUndo()
{
    discardPendingUndo();
    TabulonData3 *doc = document();
    const int row = currentRow();
    const int column = currentColumn();
    enteredCellText = cellText(row, column);
    if (doc && insideGrid(row, column))
        pendingUndo = new KvUndoCellText(&doc->columns[column], row);
}

QString TbnDataTable::selectionText(bool transposed) const
{
    QString text;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return text;
    const QTableWidgetSelectionRange &r = ranges.first();
    // A line runs along a row (or, transposed, down a column).
    const int lines = transposed ? r.columnCount() : r.rowCount();
    const int fields = transposed ? r.rowCount() : r.columnCount();
    for (int line = 0; line < lines; ++line) {
        for (int field = 0; field < fields; ++field) {
            const int row = r.topRow() + (transposed ? field : line);
            const int column = r.leftColumn() + (transposed ? line : field);
            text += cellText(row, column);
            if (field < fields - 1)
                text += QLatin1Char('\t');
        }
        if (line < lines - 1)
            text += QLatin1Char('\r');
        text += QLatin1Char('\n');
    }
    return text;
}

void TbnDataTable::copy()
{
    QApplication::clipboard()->setText(selectionText(false));
}

void TbnDataTable::copyAsRows()
{
    QApplication::clipboard()->setText(selectionText(true));
}

void TbnDataTable::cut()
{
    // What is typed in an open editor is the cell's text the user sees: enter it first.
    commitOpenEditor();
    copy();
    deleteSelection();
}

void TbnDataTable::deleteSelection()
{
    TabulonData3 *doc = document();
    KvUndoStack *stack = undoStack();
    if (!doc || !stack)
        return;
    bool opened = false;
    TbnColumnsSnapshot written;
    {
        BulkWrite bulk(this);
        opened = stack->beginGroup() == KvUndoDone;
        const QList<QTableWidgetItem *> items = selectedItems();
        std::vector<char> rowTouched(RowCount, 0);
        for (QTableWidgetItem *it : items) {
            if (it->text().isEmpty())
                continue;
            const int row = it->row();
            const int column = it->column();
            if (!insideGrid(row, column))
                continue;
            rowTouched[static_cast<std::size_t>(row)] = 1;
            TabulonColumn3 &col = doc->columns[column];
            recordCellText(stack, col, row, it->text());
            it->setText(QString());
            recalculationPending = true;
            // Highlighting and masking go with the text, and come back with it.
            if ((col.kindByte(row) & TbnCellKindMask) != TbnCellNormal) {
                auto *kind = new KvUndoCellKind(&col, row);
                if (!stack->addRecord(kind))
                    delete kind;
            }
            col.setKind(row, TbnCellNormal);
            col.setText(row, QString());
            col.invalidateStatistics();
            refreshCell(row, column, false);
        }
        // The cells beside read what was emptied, as after typing: a frequency column
        // its values or classes, a data column its weights.
        for (int row = 0; row < RowCount; ++row) {
            if (!rowTouched[static_cast<std::size_t>(row)])
                continue;
            for (int c = 0; c < ColumnCount; ++c)
                commitCell(row, c);
        }
        written.take(doc);
    }
    // Formula columns that read the emptied cells, and the column types, follow at once.
    finishBulkEdit(&written, opened);
}

void TbnDataTable::finishBulkEdit(const TbnColumnsSnapshot *written, bool groupOpened)
{
    if (boundPage)
        boundPage->setModified(true);
    if (written) {
        // What the recalculation changes beside the written cells (the rows a sort
        // formula moves) goes into the write's own undo group, which closes only then.
        finishRecordedWrite(*written, groupOpened, columnsToRecord());
    } else {
        update();
        restartPendingUndo();
    }
    emit notify();
}

void TbnDataTable::paste()
{
    TabulonData3 *doc = document();
    KvUndoStack *stack = undoStack();
    if (!doc || !stack)
        return;
    // A text typed into an open editor is entered first, as its own undo step; the
    // editor closing later would otherwise write it over the pasted cell.
    commitOpenEditor();
    QString text = QApplication::clipboard()->text();

    int anchorRow = 0;
    int anchorColumn = 0;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (!ranges.isEmpty()) {
        anchorRow = ranges.first().topRow();
        anchorColumn = ranges.first().leftColumn();
    }

    // Each line end, CR LF, LF or CR alone, becomes one LF: every line is one row, an
    // empty line an empty row, so that a column pasted beside another stays in line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QStringList lines = text.split(QLatin1Char('\n'));

    int widest = 0;
    int lastRow = anchorRow;
    bool cut = false;
    bool opened = false;
    TbnColumnsSnapshot written;
    {
        BulkWrite bulk(this);
        opened = stack->beginGroup() == KvUndoDone;
        for (int k = 0; k < lines.size(); ++k) {
            const int row = anchorRow + k;
            if (row > TbnDataTable::LastRow)
                break; // below the grid: dropped
            lastRow = row;
            const QStringList fields = lines.at(k).split(QLatin1Char('\t'));
            for (int j = 0; j < fields.size(); ++j) {
                const int column = anchorColumn + j;
                if (column > TbnDataTable::LastColumn)
                    break; // right of column Z: dropped
                QTableWidgetItem *it = getOrCreateItem(row, column);
                if (!it)
                    continue;
                recordCellText(stack, doc->columns[column], row, it->text());
                // A cell holds no longer text than its editor takes and a document reads back.
                QString field = fields.at(j);
                cut = cut || field.size() > TbnMaxStoredText;
                boundStoredText(field);
                it->setText(field);
                commitCell(row, column);
                widest = std::max(widest, j);
            }
            // The counts right of the pasted cells count what was pasted, as after typing.
            const int right = std::min(anchorColumn + int(fields.size()) - 1, int(TbnDataTable::LastColumn));
            const std::bitset<ColumnCount> counts = frequencyColumnsRightOf(right);
            for (int c = right + 1; c < ColumnCount; ++c) {
                if (counts[static_cast<std::size_t>(c)])
                    commitCell(row, c);
            }
        }
        setCurrentCell(anchorRow, anchorColumn);
        clearSelection();
        written.take(doc);
    }
    const int rightColumn = std::min(anchorColumn + widest, TbnDataTable::LastColumn);
    selectRange(anchorRow, anchorColumn, lastRow, rightColumn, 0, true);
    // The pasted cells were written without the edit flow: formula columns that read
    // them are evaluated again in full.
    recalculationPending = true;
    finishBulkEdit(&written, opened);
    if (cut)
        KvDialogSeam::message(this, QMessageBox::Information, QLatin1String(appName),
                              tr("Pasted texts longer than %1 characters were cut to that length.")
                                      .arg(TbnMaxStoredText));
}

// ---- Dragging graph points -------------------------------------------------------------

void TbnDataTable::beginModifyData(TbnRegionRec region)
{
    pointDragInProgress = true;
    dragRow = -1;
    dragColumns[0] = dragColumns[1] = -1;
    delete pendingDragUndo;
    pendingDragUndo = nullptr;
    TabulonData3 *doc = document();
    const int s = region.dataSet;
    if (!doc || s < 0 || s >= KvOptionTabulon3::DataSetCount || region.point < 0
        || region.point > TbnDataTable::LastRow)
        return;
    const KvOptionDataSet &set = doc->options.dataSets[s];
    const int row = region.point;
    const int x = set.columns[0];
    const int y = set.columns[1];
    dragRow = row;

    clearSelection();
    // The cell of one column slot: its record of the text before the drag, selected.
    auto grab = [&](int slot, int column, KvUndoCellText *&record) {
        if (column < 0 || column >= ColumnCount)
            return;
        getOrCreateItem(row, column);
        delete record;
        record = new KvUndoCellText(&doc->columns[column], row);
        dragColumns[slot] = column;
        dragStartTexts[slot] = cellText(row, column);
        selectRange(row, column, row, column, 0, true);
    };
    grab(0, x, pendingUndo);
    if (dragColumns[0] >= 0)
        enteredCellText = dragStartTexts[0];
    if (set.editMode() == 5)
        grab(1, y, pendingDragUndo);
}

void TbnDataTable::modifyData(TbnRegionRec region, KvPoint point)
{
    TabulonData3 *doc = document();
    if (!doc || !pointDragInProgress || region.dataSet < 0
        || region.dataSet >= KvOptionTabulon3::DataSetCount || region.point != dragRow)
        return;
    doc->dragEmphasis = true;

    // What each edit mode writes: (slot, coordinate, decimals) per changed cell.
    struct Write { int slot; double value; int decimals; };
    Write writes[2];
    int count = 0;
    switch (doc->options.dataSets[region.dataSet].editMode()) {
    case 0: writes[count++] = { 0, point.x, 1 }; break;
    case 1: writes[count++] = { 0, point.x, 0 }; break;
    case 2: writes[count++] = { 0, point.y, 1 }; break;
    case 3: writes[count++] = { 0, point.y, 0 }; break;
    case 5:
        writes[count++] = { 0, point.x, 1 };
        writes[count++] = { 1, point.y, 1 };
        break;
    default: break; // pie, stem and leaf, divided bar, residuals, links, triangle
    }

    for (int i = 0; i < count; ++i) {
        const int column = dragColumns[writes[i].slot];
        // A point dragged off a degenerate plane has no position to write.
        if (column < 0 || !std::isfinite(writes[i].value))
            continue;
        const double value = roundToDecimals(writes[i].value, writes[i].decimals);
        if (!std::isfinite(value))
            continue;
        const QString before = cellText(dragRow, column);
        doc->columns[column].setValue(dragRow, value);
        refreshCell(dragRow, column, false);
        if (cellText(dragRow, column) != before)
            followCellEdit(dragRow);
    }
    update();
}

void TbnDataTable::endModifyData()
{
    TabulonData3 *doc = document();
    if (doc)
        doc->dragEmphasis = false;
    refreshGrid(false);
    pointDragInProgress = false;

    // The drag is one undo step of the cells it changed. Each cell is judged by its own
    // text at the grab, so a drag that brings the x cell back still records the y cell.
    KvUndoCellText *records[2] = { pendingUndo, pendingDragUndo };
    pendingUndo = nullptr;
    pendingDragUndo = nullptr;
    for (int i = 0; i < 2; ++i) {
        if (records[i] && (dragColumns[i] < 0 || cellText(dragRow, dragColumns[i]) == dragStartTexts[i])) {
            delete records[i];
            records[i] = nullptr;
        }
    }
    pushRecords({ records[0], records[1] });
    dragRow = -1;
    dragColumns[0] = dragColumns[1] = -1;
    finishBulkEdit();
}
