#ifndef TBNDATATABLE_H
#define TBNDATATABLE_H

#include "tabulonwidget.h"
#include "tabulondata3.h"
#include "tabulonevaluate.h"
#include "tbndatatableservice.h"
#include "kvpoint.h"
#include "tbnconstants.h"
#include "tbnregionmap.h"

#include <QCursor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTableWidget>
#include <QVector>

#include <bitset>
#include <initializer_list>

class KvUndoCellText;
class QAction;
class QMenu;
class TbnColumnsSnapshot;
class KvUndoStack;

// The data-entry grid of the current graph page: 10000 rows by the 26 columns A..Z of
// the page's document. Each cell item shows the text of the column's cell at that row;
// every edit is committed back into the column record, where statistics, graphs and
// formula columns read it. The table is a view: the document holds the data, and undo
// records address the document's cells (by column and row), never the grid's items.
class TbnDataTable : public QTableWidget, public TbnDataTableService
{
    Q_OBJECT
public:
    static constexpr int RowCount = 10000;
    static constexpr int ColumnCount = 26;
    static constexpr int LastRow = RowCount - 1;
    // The rows whose texts decide an automatic column's type.
    static constexpr int TypeDetectionRows = 50;
    static constexpr int LastColumn = ColumnCount - 1;
    // Whether column is one of the lettered columns A..Z, and its letter.
    static bool letterColumn(int column) { return column >= 0 && column <= LastColumn; }
    static QString letterOf(int column) { return QString::fromLatin1(columnLetters[column]); }

    explicit TbnDataTable(QWidget *parent = nullptr);
    ~TbnDataTable() override;

    // Binds the grid to a graph page: its document and its undo stack. Binding the
    // page already bound does nothing; a null page unbinds, after which every operation
    // that needs a page does nothing. Binding drops the pending undo record of the page
    // left behind.
    void setGraphic(TabulonWidget *page);
    TabulonWidget *graphic() const { return boundPage.data(); }
    TabulonData3 *document() const { return boundDocument.data(); }
    KvUndoStack *undoStack() const;

    // Asks the next update() for a full recalculation of the formula columns.
    void requestRecalculation() { recalculationPending = true; }
    bool isRecalculationPending() const { return recalculationPending; }

    // Selects (or deselects) the cell rectangle; n is not read.
    virtual void selectRange(int top, int left, int bottom, int right, int n, bool select);

    // TbnDataTableService
    QTableWidgetItem *getOrCreateItem(int row, int column) override;
    QTableWidget *tableWidget() override { return this; }

    // The item's text, "" when the cell has no item.
    QString cellText(int row, int column) const;

    // Writes the grid text of one cell into its column record (by the column's type).
    void commitCell(int row, int column);
    // Ends an edit in progress as Enter would: the text in an open cell editor goes
    // into its cell (one undo step), and the editor closes. Nothing without an editor.
    void commitOpenEditor();
    // Shows the column's cell at the row in the grid: text, background by kind, font.
    // With undo, a changed text is recorded into the group the caller opened.
    void refreshCell(int row, int column, bool withUndo);
    // refreshCell over rows 0..rows-1 of one column.
    void refreshColumnRows(int column, int rows, bool withUndo);
    // refreshCell over every cell the document holds, with cell-change handling off.
    void refreshGrid(bool withUndo);
    void recommitColumn(int column);
    void recommitAllColumns();
    void recommitColumns(const std::bitset<ColumnCount> &columns);
    // The columns that formulas over whole columns write beside their own besides the
    // counts of their tables (the running totals of a cumulative table), with the
    // columns whose commits read them: what the formulas write there as plain numbers
    // is committed again, once the grid shows it, to weigh as the page opened again
    // weighs it (a column of classes weighs nothing without counts).
    std::bitset<ColumnCount> columnsWrittenBesideTables();
    // Detects column types again (column -1: all of them) and refreshes the headers;
    // the columns are committed again when a type changed (returns whether one did).
    bool refreshColumnTypes(int column);
    // Detects every column's type again and pairs each group column with the data
    // column on its right as its frequencies; true when a type changed.
    bool detectAllColumnTypes();
    void refreshHeaderCaption(int column);
    void refreshHeaderColors();

    // The rows up to which each column has ever had an item (never lowered).
    int highestRow(int column) const;
    QFont tableFont() const { return cellFont; }
    // When the table last lost the keyboard focus (ms since the epoch; 0 before).
    qint64 lastFocusOut() const { return focusOutTime; }
    // The text the current cell had when it became current.
    QString enteredText() const { return enteredCellText; }
    bool hasPendingUndo() const { return pendingUndo != nullptr; }

    static bool IsGroupString(const QString &text);

    // The cell the type, title and formula commands act on (the context menu sets it).
    void setContextCell(int row, int column);
    int contextCellColumn() const { return contextColumn; }
    int contextCellRow() const { return contextRow; }
    QString lastEnteredFormula() const { return lastFormula; }

    // The column menu of a right click on a cell or a column header, and the
    // highlight and mask actions (Ctrl+B, Ctrl+M), owned by the table.
    QMenu *contextMenu() const { return menu; }
    QAction *highlightAction() const { return highlightCells; }
    QAction *maskAction() const { return maskCells; }
    // Shows the menu's entries that suit the column (its type, whether a data series
    // uses it, column A); the menu itself is not opened.
    void prepareContextMenu(int column);

    // The column's header caption again, the frequency columns right of it committed
    // again and, with recommit, the column and its left neighbour too.
    void applyColumnType(int column, bool recommit);
    // A column with the columns whose commits read it: its left neighbour and the
    // frequency columns right of it.
    std::bitset<ColumnCount> columnsCommittedWith(int column);
    // The frequency columns that follow the column, up to the first of another type.
    std::bitset<ColumnCount> frequencyColumnsRightOf(int column);
    // Runs the Column Formula dialog for a cell (both -1: the context cell) and, when it
    // is accepted, evaluates its formula into the column as one undo step.
    void openFormulaDialog(int row, int column);
    // Evaluates a formula once into a column (0..25) and stores the values, as one undo
    // step of every cell it changed in any column. remember: it becomes the last formula.
    // A formula that gives no value in any row, or that cannot be read whole, changes
    // no column and returns false, with the reason in why (empty when there is none).
    bool writeFormulaToColumn(int column, const QString &formula, bool remember,
                              QString *why = nullptr);
    // Tells the user that a formula made nothing and why, the column left as it was.
    void explainNothingMade(int column, const QString &formula, const QString &why);
    // When the formula cannot be read whole, tells the user what could not be read and
    // returns true: the formula is refused and column keeps what it holds.
    bool refuseUnreadFormula(int column, const QString &formula);
    // When the formula, kept as the formula of column, would read the column's own
    // values (directly or through other formula columns), tells the user the columns of
    // that circle and returns true: the column is not made a formula column. fromDialog
    // adds that the values can still be computed once.
    bool refuseFormulaCircle(int column, const QString &formula, bool fromDialog);
    // The formula columns whose formulas read each other in a circle (a document may
    // bring one along): the recalculations leave them with the values they hold.
    std::bitset<ColumnCount> formulaColumnsOnCircles();
    // Tells the user that column was not made a formula column, naming the columns of
    // the circle its formula reads; steppedPast: a header click took it on to the type
    // after formula.
    void explainFormulaCircle(int column, const QString &formula, const QVector<int> &circle, bool fromDialog,
                              bool steppedPast = false);
    // Empties the grid's cells of a column (not its column record).
    void clearColumnTexts(int column);
    // After the evaluator's formula was written once into a column (not kept as a
    // formula column): the counts it wrote beside its values become a frequency column
    // of the user's type, since no formula is left to tell what they are.
    void keepWrittenFrequencies(int column);

signals:
    // The data, types or options behind the table changed.
    void notify();

public slots:
    // The commands on cells (clipboard, delete, highlight and mask, reuse formula, the
    // generators) act on the cells the grid shows selected, and only on them. The grid
    // keeps showing its selection while a toolbar button, the statistics, the graph or a
    // dialog has the focus, so a button or shortcut reaches the cells the user sees.

    // The full recalculation: formula columns evaluated again when a recalculation is
    // pending, column types detected again, the grid repainted.
    virtual void update();
    // After undo or redo: brings the grid and the derived cell fields in line with the
    // document the undo records restored.
    void rebuildGrid();
    // Column types, from the context menu: they act on the context cell's column.
    void setLabel();
    void setAuto();
    void setData();
    void setFrequency();
    void setFormula();
    void setGroup();
    // Edits the context column's title in the column title dialog.
    void editTitle();
    // The last formula evaluated again into the column of the selection.
    void reuseFormula();
    // Opens the Column Formula dialog for the current cell (the "=" key).
    virtual void enterFormula();
    // Opens the Column Formula dialog for the context cell.
    void OnRCFormula();
    // A click on a column header: a second click on the same header steps the column's
    // type (column A's never changes).
    void headerClicked(int column);
    QColor KvGetColumnColor(int column);
    int FindFreqDataColumn(int column);
    void slotCellChanged(int row, int column);
    void slotCurrentCellChanged(int row, int column, int previousRow, int previousColumn);

    // The quick commands of the column menu; each acts on the context column.
    // The column goes into the first free column slot of the data series.
    void quickGraph();
    // Classes and their frequencies into the first pair of empty columns from it on.
    void quickGroup();
    // The page sorted by the column.
    void quickSort();
    // The column's statistics shown or hidden when no data series uses it.
    void quickStats();
    // The selected cells highlighted (masked), or normal again when all of them are.
    void toggleHighlight();
    void toggleMask();
    // A right press on a cell opens the column menu there (and takes the event); the
    // header's context request opens it for the header's column.
    void rightButtonPressed(QMouseEvent *event);
    void headerRightClicked(const QPoint &position);

    // Clipboard: tab-separated rows, CR LF between rows and LF after the last. Each
    // reads the first selected range.
    void copy();
    // The range transposed: each of its columns becomes one line.
    void copyAsRows();
    void cut();
    // Writes the clipboard text from the top-left cell of the selection (the first cell
    // when nothing is selected) as one undo step, then selects what was written. Fields
    // beyond column Z or row 10000 are dropped.
    void paste();
    // Empties every selected cell that holds text, as one undo step.
    void deleteSelection();

    // A graph point dragged on the page: grabbed, moved, released. The cells behind the
    // point follow it, rounded as the series' graph type asks, and the whole drag is one
    // undo step.
    // A left press: on the fill handle it starts a fill drag (and takes the event).
    void leftButtonPressed(QMouseEvent *event);
    // Fills one column: the rows of the fill range from the seed range's first cells.
    // Both ranges lie in the same single column.
    virtual void FillColumn(QTableWidgetSelectionRange fill, QTableWidgetSelectionRange seed);

    // The data generator dialog at its normal-distribution, bivariate, time-series or
    // dice page, proposing the column of the selection; the formula of an accepted
    // dialog is evaluated once into its column.
    void generatePDF();
    void generateBivariate();
    void generateTimeSeries();
    void generateDiceRolls();

    void beginModifyData(TbnRegionRec region);
    void modifyData(TbnRegionRec region, KvPoint point);
    void endModifyData();

public:
    using QTableWidget::update;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

protected slots:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
    // Cell-change handling is off while a guard of this kind lives (bulk writes of the
    // table itself); guards nest.
    class BulkWrite
    {
    public:
        explicit BulkWrite(TbnDataTable *table);
        ~BulkWrite();
        BulkWrite(const BulkWrite &) = delete;
        BulkWrite &operator=(const BulkWrite &) = delete;

    private:
        TbnDataTable *table;
    };
    bool isBulkWriting() const { return bulkDepth > 0; }

    // Evaluates every formula column over the rows in use, in column order; false when
    // the page has none. The grid is not refreshed.
    bool evaluateFormulaColumns();
    // The columns that a formula column reads before another round of evaluation may
    // change them: a formula column evaluated after it, the column of a formula over
    // whole columns and the columns that formula fills beside it, every column a sort
    // of the page moves. A formula's own column is left out.
    std::bitset<ColumnCount> laterResultsRead();
    // Whether any formula column reads such a column.
    bool formulasReadLaterResults();
    // How often a full recalculation evaluates the formula columns while their results
    // still change the page (a circular reference never stops changing it).
    static constexpr int MaxRecalculationRounds = 6;
    // Evaluates formula column i at rows first..last and shows the results.
    void evaluateFormulaRows(int column, int first, int last);
    // Gives the formula results of a column in rows first..last the weights its
    // frequency column on the right holds (nothing when there is none).
    void weighByCountsBeside(int column, int first, int last);
    // A formula column whose formula makes it the frequency column of the classes on its
    // left: its results in rows first..last become the counts of those classes.
    void settleComputedCounts(int column, int first, int last);
    // The frequency column a formula column fills beside its values (a table of
    // counts): its counts in rows first..last take the values of their rows and the
    // weights of their texts, as committing the column gives them; their marks stay.
    void settleCountsBeside(int column, int first, int last);
    void discardPendingUndo();
    void pushPendingUndo(const TbnColumnsSnapshot *since = nullptr);
    // Pushes the records given (null ones skipped) as one undo group; none: no group.
    // With a snapshot, the group also takes back every change made since it was taken
    // to the columns an undo does not compute again.
    void pushRecords(std::initializer_list<KvUndoCellText *> records,
                     const TbnColumnsSnapshot *since = nullptr);
    // The columns whose cells an undo step gives back itself: all of them, but for the
    // formula columns evaluated row by row on a page where no formula works on whole
    // columns (each of their rows is evaluated again after every undo and redo).
    std::bitset<ColumnCount> columnsToRecord();
    // The columns the user made formula columns; tells whether any formula among them
    // works on whole columns (a sort, a rank, a table).
    std::bitset<ColumnCount> formulaColumns(bool *wholeColumns);
    // detectColumnType of the column, judged as opening the saved page judges it: every
    // text that reads as a number counts as one, also where the cell holds another value
    // (a count in a frequency column, a number typed into a class column, a rounded
    // formula result). Returns whether the type changed, as detectColumnType does.
    bool detectColumnTypeAsRead(int column);
    // The end of a write that did not go through the cell editor (paste, delete, a drag,
    // a fill): the page marked, formula columns and column types brought up to date,
    // the current cell's edit record taken again, the panes told. With the undo group
    // the write opened, what the recalculation changed since the snapshot written goes
    // into that group, which is closed here.
    void finishBulkEdit(const TbnColumnsSnapshot *written = nullptr, bool groupOpened = false);
    // Starts the current cell's edit record afresh from what the cell holds now: after a
    // write that did not go through the cell editor (paste, delete, a drag), the record
    // taken when the cell became current holds a text the cell no longer has.
    void restartPendingUndo();
    // What follows a committed edit of a cell at the row: formula columns evaluated in
    // the rows around it, frequency columns committed again, column types detected.
    void followCellEdit(int row);
    void generateFromToolbar(int startMode);
    void openDataGenerator(int startMode);
    void buildContextMenu();
    // The grid item of a cell shown as the document's cell (null: no cell there).
    void showCell(int row, int column, const TabulonCell *cell, bool withUndo);
    void toggleCellKind(int kind);
    // The frequency column right of a column whose values a formula computes, where the
    // marks of the rows they share are kept; null for any other column.
    TabulonColumn3 *formulaCountsBeside(int column);

    // The fill handle: an 8 x 8 square on the bottom-right corner of the selection.
    enum FillState { FillNone = 0, FillOverHandle = 1, FillDragging = 2 };
    static QCursor makeFillCursor();
    // The fill cursor over the handle, the arrow elsewhere.
    void updateFillCursor(const QPoint &position);
    // The end of a fill drag: every seed column filled down the dragged rows, as one
    // undo step.
    void finishFill();
    QRect fillHandleRect() const { return fillHandle; }
    int fillStateNow() const { return fillState; }
    QCursor fillCursor;
    QRect fillHandle;
    int fillState = FillNone;
    QTableWidgetSelectionRange seedRange;
    int fillX = 0;
    // The type commands: the context column's user type set, the column committed again
    // as the type asks, captions and colours refreshed, the panes told.
    void applyTypeCommand(TbnColumnType type);
    // The end of a type change: the formula columns are evaluated again with the new
    // types (a sort keyed on a column that stops being a class column now runs). A type
    // change is no undo step of its own, but when that evaluation changes cells, those
    // changes and the types go into one step, so that undoing it, and every step
    // before it, finds the page it left.
    void finishTypeChange(const TbnColumnsSnapshot &before);
    // The columns the formula columns read, those on the page and those an undo or a
    // redo can bring back, with the columns right of them that may weigh them (every
    // column where one sorts the page, every column up to its own where one counts into
    // given classes).
    std::bitset<ColumnCount> columnsFormulasRead();
    // The common end of a write recorded as one undo group (a formula written into a
    // column by the dialog or a command, a paste, a delete): formula columns and column
    // types follow, everything changed in the given columns since the snapshot is
    // recorded into the group (which the caller opened with the snapshot), and a text
    // typed next into the current cell is an undo step of its own.
    void finishRecordedWrite(const TbnColumnsSnapshot &before, bool groupOpened,
                             std::bitset<ColumnCount> columns = std::bitset<ColumnCount>().set());
    // Shows and commits again the columns whose cells changed behind the grid's back
    // (with their neighbours, whose frequencies and classes read them).
    void syncChangedColumns(const std::bitset<ColumnCount> &changed);
    // Shows the columns given as the document holds them, down to the lowest row the
    // grid has reached in each: also below the last cell, where a cell that was moved
    // or taken away behind the grid's back would otherwise leave its text, which the
    // next commit of the column would write back.
    void showColumns(const std::bitset<ColumnCount> &columns);
    // refreshGrid without undo, and below the last cell of each column whose cells
    // changed since the snapshot too (a sort of the page ends a column higher up).
    void refreshGridSince(const TbnColumnsSnapshot &before);
    // Notes that the grid shows every column as the document holds it now.
    void markGridSynced();
    QString selectionText(bool transposed) const;

    bool cellJustEntered = true;
    QFont cellFont;
    int highest[ColumnCount] = {};
    bool focusInProgress = false;
    bool bindingInProgress = false; // setGraphic is filling the grid from a page
    bool pointDragInProgress = false;
    bool recalculationPending = true;
    int contextColumn = -1;
    int contextRow = -1;
    QString lastFormula;
    QString enteredCellText;
    QMenu *menu = nullptr;
    QAction *highlightCells = nullptr;
    QAction *maskCells = nullptr;
    // The entries of the menu that depend on the column.
    QAction *quickGraphEntry = nullptr;
    QAction *quickGroupEntry = nullptr;
    QAction *quickSortEntry = nullptr;
    QAction *quickStatsEntry = nullptr;
    QAction *setFrequencyEntry = nullptr;
    KvUndoCellText *pendingUndo = nullptr;
    KvUndoCellText *pendingDragUndo = nullptr;
    // The cells a point drag writes (-1: none) and their texts at the grab.
    int dragRow = -1;
    int dragColumns[2] = { -1, -1 };
    QString dragStartTexts[2];
    int lastClickedHeaderColumn = -1;
    TabulonEvaluate evaluator;
    // Scratch column in which a column's texts are read afresh to detect its type.
    TabulonColumn3 typeProbe;
    qint64 focusOutTime = 0;
    // Per column, the column record's edit counter when the grid last showed it whole;
    // 0: not known to agree.
    quint64 syncedVersion[ColumnCount] = {};
    // Per column, its user type and formula when the grid last showed it whole: an undo
    // that gives back a type alone changes no cell, yet the column reads its cells anew.
    TbnColumnType syncedUserType[ColumnCount] = {};
    QString syncedFormula[ColumnCount];

private:
    void raiseHighestRow(int row, int column);
    // Notes where the grid is scrolled to as the place of the page being left.
    void keepScrollPlace(TabulonWidget *page);

    // Where each page's grid was scrolled to when another page took its place (first
    // column and first row shown, as the scroll bars count them), kept until the page
    // goes. A page not in here has not been left yet and shows from A1.
    QHash<const QObject *, QPoint> scrollPlaces;

    QPointer<TabulonWidget> boundPage;
    QPointer<TabulonData3> boundDocument;
    int bulkDepth = 0;       // bulk writes: cellChanged is ignored
    int selfRefreshDepth = 0; // cells the table refreshes itself are committed only
};

#endif
