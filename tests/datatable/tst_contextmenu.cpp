/*
 * Drives a real data table over a page filled in memory and checks what its column menu shows and
 * what the commands do to the page. The tests build a page, fill its columns, attach it with
 * setGraphic, set a selection or a context cell and then call the command directly, trigger its
 * action or send a press. Results are read from the page's columns and options as well as from the
 * grid's cells, since the two can differ until the grid is rebuilt. Undo is judged by the group
 * number of the page's undo stack and by comparing contents after undo and redo. Pages and tables
 * are local to each test; the system clipboard is shared, so the tests that read it put their own
 * text there first.
 */
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

#include "kvundo.h"
#include "tabulondata3.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbntablepage.h"

// The column menu of the data table (right clicks on cells and headers), its quick
// commands, and the highlight and mask toggles.

namespace {

using Page = TbnTest::TablePage;
using TbnTest::fill;
using TbnTest::gridTexts;

// Zero-based column indexes named after the header letters, so A is 0 and P, the sixteenth letter,
// is 15. P has a constant of its own because the quick sort and quick group commands treat that
// column differently.
constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, P = 15;

// Only the kind bits of the byte are kept, so other bits stored in it cannot upset a comparison.
// The result is an int because QCOMPARE wants the same type on both sides, which is why the
// callers cast the enumerators.
int kindAt(TabulonColumn3 &column, int row)
{
    return column.kindByte(row) & TbnCellKindMask;
}

// Finds an entry by its exact text and gives null when there is none. The callers use the result
// without a check, so a changed menu text has to be changed in the tests as well.
QAction *entry(TbnDataTable &table, const QString &text)
{
    for (QAction *a : table.contextMenu()->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// The visible entries of the menu, separators left out.
QStringList visibleEntries(TbnDataTable &table)
{
    // isVisible() on an action is the action's own flag, not whether the menu is on screen, so
    // this works after prepareContextMenu() with no menu open.
    QStringList out;
    for (QAction *a : table.contextMenu()->actions()) {
        if (!a->isSeparator() && a->isVisible())
            out << a->text();
    }
    return out;
}

// The entries expected for every column and type in the visibility test. "Set to frequency" is
// left out because it depends on the column and is added per row.
const QStringList fixedEntries = { "Title", "Copy as Rows", "Set to auto", "Set to data",
                                   "Set to label", "Set to group", "Set to formula" };

// Hands the press straight to the table's handler and reports whether the handler took it. The
// position is in viewport coordinates, as columnAt() and visualRect() use them.
void rightPress(TbnDataTable &table, const QPoint &at, bool *accepted)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, table.viewport()->mapToGlobal(at),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // A new mouse event starts out accepted. Without this reset a handler that ignored the press
    // would look as if it had taken it.
    press.setAccepted(false);
    table.rightButtonPressed(&press);
    *accepted = press.isAccepted();
}

// visualRect() depends on the current column widths and scroll position, so the point has to be
// worked out again after the widths change.
QPoint cellCentre(TbnDataTable &table, int row, int column)
{
    return table.visualRect(table.model()->index(row, column)).center();
}

// The table keeps one menu for its lifetime, so a menu left open would spoil the later checks that
// none is visible.
void closeMenu(TbnDataTable &table)
{
    table.contextMenu()->hide();
}

// sendEvent() delivers the event at once and needs no real focus change, so the table need not be
// shown or active for its focus handling to run.
void focusOut(TbnDataTable &table)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&table, &out);
}

} // namespace

// Qt Test runs each private slot as a test and feeds a slot from the one with the same name plus
// "_data", once per row. A new test therefore needs no registration, but a data slot must keep its
// name in step with its test.
class TestContextMenu : public QObject
{
    Q_OBJECT
private slots:
    void menuEntriesInOrder()
    {
        // No page is attached, so this covers the menu as the constructor leaves it. Separators
        // are written as "-" to pin down the grouping as well as the order, including the
        // separator that ends the list.
        TbnDataTable table;
        QStringList texts;
        for (QAction *a : table.contextMenu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, QStringList({ "Quick Graph", "Quick Group", "Quick Sort",
                                      "Quick Statistics", "-", "Title", "Copy as Rows", "-",
                                      "Set to auto", "Set to data", "Set to label",
                                      "Set to group", "Set to frequency", "Set to formula",
                                      "-" }));
        // QKeySequence::Bold is the platform's own bold shortcut, so the comparison does not
        // depend on one key combination.
        QCOMPARE(table.highlightAction()->shortcut(), QKeySequence(QKeySequence::Bold));
        QCOMPARE(table.maskAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
        QVERIFY(!table.highlightAction()->icon().isNull());
        QVERIFY(!table.maskAction()->icon().isNull());
        // A shortcut only works once its action has been added to a widget. Being reachable
        // through an accessor would not be enough.
        QVERIFY(table.actions().contains(table.highlightAction()));
        QVERIFY(table.actions().contains(table.maskAction()));
    }

    // Each row gives a column, its type and whether a series plots it, then the quick entries that
    // should show. A plotted column loses Quick Statistics, a formula column loses Quick Sort, a
    // frequency column loses both sort and group, and label and group columns have no quick
    // entries. The last value tells whether "Set to frequency" shows; it is false for A alone,
    // which has no column to its left to count.
    void visibility_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QStringList>("quick");
        QTest::addColumn<bool>("frequency");

        const QStringList all = { "Quick Graph", "Quick Group", "Quick Sort", "Quick Statistics" };
        QTest::newRow("data B") << B << int(TbnColumnData) << false << all << true;
        QTest::newRow("data B used") << B << int(TbnColumnData) << true
                                     << QStringList({ "Quick Graph", "Quick Group", "Quick Sort" }) << true;
        QTest::newRow("data A") << A << int(TbnColumnData) << false << all << false;
        QTest::newRow("label C") << C << int(TbnColumnLabel) << false << QStringList() << true;
        QTest::newRow("label A") << A << int(TbnColumnLabel) << false << QStringList() << false;
        QTest::newRow("formula C") << C << int(TbnColumnFormula) << false
                                   << QStringList({ "Quick Graph", "Quick Group", "Quick Statistics" }) << true;
        QTest::newRow("formula C used") << C << int(TbnColumnFormula) << true
                                        << QStringList({ "Quick Graph", "Quick Group" }) << true;
        QTest::newRow("frequency C") << C << int(TbnColumnFrequency) << false
                                     << QStringList({ "Quick Graph", "Quick Statistics" }) << true;
        QTest::newRow("group C") << C << int(TbnColumnGroup) << false << QStringList() << true;
        // P loses Quick Sort and Quick Group whether it holds data or a formula, while the same
        // types in B or C keep at least Quick Group.
        QTest::newRow("data P") << P << int(TbnColumnData) << false
                                << QStringList({ "Quick Graph", "Quick Statistics" }) << true;
        QTest::newRow("formula P") << P << int(TbnColumnFormula) << false
                                   << QStringList({ "Quick Graph", "Quick Statistics" }) << true;
    }

    void visibility()
    {
        QFETCH(int, column);
        QFETCH(int, type);
        QFETCH(bool, used);
        QFETCH(QStringList, quick);
        QFETCH(bool, frequency);

        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        // The effective type is set directly, as the column is empty and has no content to derive
        // a type from. This comes after setGraphic() and just before the menu is prepared, so
        // nothing in the test comes between.
        page.col(column).setEffectiveType(TbnColumnType(type));
        // One reference from any series makes a column used. The fourth series is taken here, so a
        // check that looked at the first series alone would fail.
        if (used)
            page.data.options.dataSets[3].columns[0] = column;
        table.prepareContextMenu(column);

        QStringList expected = quick + fixedEntries;
        if (frequency)
            expected << "Set to frequency";
        QStringList shown = visibleEntries(table);
        // Both lists are sorted because "Set to frequency" was appended at the end, while in the
        // menu it stands before "Set to formula". The order itself is covered by
        // menuEntriesInOrder().
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, expected);
    }

    // A right press on a cell sets the context cell and opens the menu without moving the
    // current cell or the selection; outside the cells nothing opens and the event stays
    // for the grid.
    void rightPressOnCells()
    {
        Page page;
        fill(page.col(C), { "4", "5", "6" });
        TbnDataTable table;
        table.resize(1200, 400);
        table.setGraphic(&page);
        table.show();
        // The cell rectangles and the popup's visibility are only dependable once the window is on
        // screen, so the test waits before it works out any position.
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The starting state the press must not disturb: A1 is current and A1:A2 is selected, both
        // away from the cell pressed later.
        table.setCurrentCell(0, A);
        table.selectRange(0, A, 1, A, 0, true);

        bool accepted = false;
        rightPress(table, cellCentre(table, 2, C), &accepted);
        QVERIFY(accepted);
        QCOMPARE(table.contextCellColumn(), C);
        QCOMPARE(table.contextCellRow(), 2);
        QVERIFY(table.contextMenu()->isVisible());
        QCOMPARE(table.currentRow(), 0);
        QCOMPARE(table.currentColumn(), A);
        QCOMPARE(table.selectedRanges().size(), 1);
        QCOMPARE(table.selectedRanges().first().leftColumn(), A);
        QVERIFY(entry(table, "Quick Sort")->isVisible());
        closeMenu(table);

        // Right of the last column: no cell, no menu.
        for (int c = 0; c < TbnDataTable::ColumnCount; ++c)
            table.setColumnWidth(c, 20);
        // The columns were narrowed so that they end before the right edge of the viewport. The
        // check on the next line makes sure this point really lies beyond them.
        const QPoint outside(table.viewport()->width() - 2, 5);
        QVERIFY(table.columnAt(outside.x()) < 0);
        rightPress(table, outside, &accepted);
        QVERIFY(!accepted);
        QVERIFY(!table.contextMenu()->isVisible());
        // A refused press leaves the context cell alone, so it still names C from the press
        // before.
        QCOMPARE(table.contextCellColumn(), C);

        // Through the widget's own press handling: the current cell stays.
        for (int c = 0; c < TbnDataTable::ColumnCount; ++c)
            table.setColumnWidth(c, 40);
        // Unlike rightPress(), this goes through the viewport's normal event handling, where the
        // base class would move the current cell on a press. The columns were widened to 40 first,
        // and cellCentre() is evaluated after that.
        QTest::mouseClick(table.viewport(), Qt::RightButton, Qt::NoModifier,
                          cellCentre(table, 1, B));
        QCOMPARE(table.contextCellColumn(), B);
        QCOMPARE(table.contextCellRow(), 1);
        QCOMPARE(table.currentRow(), 0);
        QCOMPARE(table.currentColumn(), A);
        closeMenu(table);
    }

    void rightClickOnHeader()
    {
        Page page;
        // The label type makes the menu differ from that of a plain data column, so the hidden
        // Quick Graph below proves that the menu was prepared for D and not for the current column
        // A.
        page.col(D).setUserType(TbnColumnLabel);
        TbnDataTable table;
        table.resize(1200, 400);
        table.setGraphic(&page);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setCurrentCell(5, A);

        QHeaderView *header = table.horizontalHeader();
        // sectionViewportPosition() gives the section's left edge in the header's viewport, and
        // half its size leads to the middle, clear of the borders where a neighbour could be hit.
        const QPoint at(header->sectionViewportPosition(D) + header->sectionSize(D) / 2,
                        header->height() / 2);
        // The signal is emitted by hand, so the test covers the table's connection to it without
        // relying on how the platform turns a click into a menu request.
        emit header->customContextMenuRequested(at);
        QCOMPARE(table.contextCellColumn(), D);
        // A header has no row, and the context cell then takes row 0. The current cell stays in
        // row 5, which shows that the two are kept apart.
        QCOMPARE(table.contextCellRow(), 0);
        QVERIFY(table.contextMenu()->isVisible());
        QVERIFY(!entry(table, "Quick Graph")->isVisible()); // a label column
        QCOMPARE(table.currentRow(), 5);
        closeMenu(table);

        // Beyond the last section: nothing.
        table.setContextCell(-1, -1);
        // The context cell was reset to -1 just above because it still held D; otherwise the check
        // below could not tell an ignored request from an old value.
        for (int c = 0; c < TbnDataTable::ColumnCount; ++c)
            table.setColumnWidth(c, 20);
        QVERIFY(header->logicalIndexAt(QPoint(header->width() - 2, 2)) < 0);
        emit header->customContextMenuRequested(QPoint(header->width() - 2, 2));
        QCOMPARE(table.contextCellColumn(), -1);
        QVERIFY(!table.contextMenu()->isVisible());
    }

    void quickGraphFreeSlot()
    {
        Page page;
        fill(page.col(C), { "1", "2" });
        TbnDataTable table;
        table.setGraphic(&page);
        KvOptionTabulon3 &options = page.data.options;
        // Takes the first series' only needed column, so the command has to look further and must
        // not overwrite it.
        options.dataSets[0].columns[0] = A;
        QSignalSpy notified(&table, &TbnDataTable::notify);

        table.setContextCell(0, C);
        table.quickGraph();
        // Series 1 needs one column (taken): series 2 gets C.
        QCOMPARE(options.dataSets[1].columns[0], C);
        // The header letter takes the colour of the series that now plots the column, so the grid
        // has to be refreshed as part of the command.
        QCOMPARE(table.horizontalHeaderItem(C)->foreground().color().rgb(),
                 options.dataSets[1].displayColor().rgb());
        QVERIFY(notified.count() >= 1);
        QVERIFY(page.isModified());
        // The whole command is one undo group, counted from 0 on a new page.
        QCOMPARE(page.undoStack()->currentGroup(), 1);

        // Undo and redo work on the page; rebuildGrid() then makes the grid follow. The first
        // series must keep A, as only the slot the command filled is to be taken back.
        page.undo();
        table.rebuildGrid();
        QCOMPARE(options.dataSets[1].columns[0], -1);
        QCOMPARE(options.dataSets[0].columns[0], A);
        page.redo();
        table.rebuildGrid();
        QCOMPARE(options.dataSets[1].columns[0], C);
    }

    void quickGraphNoSlot()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        KvOptionTabulon3 &options = page.data.options;
        // Fills just the columns each series needs, as told by columnCount(), so that no free slot
        // is left for E.
        for (KvOptionDataSet &set : options.dataSets) {
            for (int j = 0; j < set.columnCount(); ++j)
                set.columns[j] = A;
        }
        // A copy, not a reference: options refers to the live page and would change along with it,
        // and the comparison below would prove nothing.
        const KvOptionTabulon3 before(options);
        QSignalSpy notified(&table, &TbnDataTable::notify);
        table.setContextCell(0, E);
        table.quickGraph();
        QVERIFY(!options.isColumnUsed(E));
        QCOMPARE(notified.count(), 1);
        // The group is there all the same; undoing it changes nothing.
        QCOMPARE(page.undoStack()->currentGroup(), 1);
        page.undo();
        for (int s = 0; s < KvOptionTabulon3::DataSetCount; ++s) {
            // Compares three entries for each series, not only the columnCount() ones filled
            // above, so a column written to an entry the series does not use would be noticed too.
            for (int j = 0; j < 3; ++j)
                QCOMPARE(options.dataSets[s].columns[j], before.dataSets[s].columns[j]);
        }

        // No context column: nothing at all.
        table.setContextCell(-1, -1);
        notified.clear();
        table.quickGraph();
        QCOMPARE(notified.count(), 0);
    }

    void quickStatsToggles()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        QSignalSpy notified(&table, &TbnDataTable::notify);
        // The flag belongs to the column, so the row of the context cell has no bearing on the
        // result.
        table.setContextCell(3, D);
        table.quickStats();
        QVERIFY(page.data.options.quickStats[D]);
        QCOMPARE(notified.count(), 1);
        QCOMPARE(page.undoStack()->currentGroup(), 0); // not undoable
        QVERIFY(page.isModified());
        table.quickStats();
        QVERIFY(!page.data.options.quickStats[D]);
    }

    // Classes and frequencies go into the first pair of empty neighbours from the column on.
    void quickGroupPlacement_data()
    {
        // Here "used" means that the column holds text, not that a series plots it. With B and D
        // filled, the pair B, C fails on B, C, D fails on D and D, E fails on D, so the classes
        // land in E and the counts in F.
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("group");
        QTest::newRow("B and C empty") << QList<int>() << B;
        QTest::newRow("C used") << QList<int>({ C }) << D;
        QTest::newRow("B used") << QList<int>({ B }) << C;
        QTest::newRow("B and D used") << QList<int>({ B, D }) << E;
    }

    void quickGroupPlacement()
    {
        QFETCH(QList<int>, used);
        QFETCH(int, group);
        Page page;
        // Seven values with the 2 repeated, so the counts must add up to 7. A count of distinct
        // values would give 6.
        fill(page.col(A), { "1", "2", "2", "3", "7", "8", "15" });
        for (int c : used)
            fill(page.col(c), { "x" });
        TbnDataTable table;
        table.setGraphic(&page);
        QSignalSpy notified(&table, &TbnDataTable::notify);

        table.setContextCell(0, A);
        table.quickGroup();
        QCOMPARE(page.col(group).type(), TbnColumnGroup);
        QCOMPARE(page.col(group + 1).type(), TbnColumnFrequency);
        QVERIFY(!table.cellText(0, group).isEmpty());
        QVERIFY(TbnDataTable::IsGroupString(table.cellText(0, group)));
        // The frequencies count every value once.
        int total = 0;
        // Adds up the counts until the first empty cell; the limit of 40 rows ends the loop even
        // if the column had no empty cell.
        for (int r = 0; r < 40 && !table.cellText(r, group + 1).isEmpty(); ++r)
            total += table.cellText(r, group + 1).toInt();
        QCOMPARE(total, 7);
        // The columns that were passed over must keep their text.
        for (int c : used)
            QCOMPARE(table.cellText(0, c), QString("x"));
        QVERIFY(notified.count() >= 1);
        QVERIFY(page.isModified());

        // One undo takes both columns back.
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, group), QString());
        QCOMPARE(table.cellText(0, group + 1), QString());
        // The type is checked as well as the text, since a column emptied by undo could otherwise
        // keep its group type.
        QVERIFY(page.col(group).type() != TbnColumnGroup);
    }

    void quickGroupNoPair()
    {
        Page page;
        fill(page.col(A), { "1", "2" });
        // Filling every second column from B on leaves no two empty neighbours. C is empty, but D
        // beside it is not, and so on to the right edge.
        for (int c = B; c < TbnDataTable::ColumnCount; c += 2)
            fill(page.col(c), { "x" });
        TbnDataTable table;
        table.setGraphic(&page);
        QSignalSpy notified(&table, &TbnDataTable::notify);
        table.setContextCell(0, A);
        table.quickGroup();
        // With no place to go, the command must not leave an empty undo group or a notification
        // behind.
        QCOMPARE(notified.count(), 0);
        QCOMPARE(page.undoStack()->currentGroup(), 0);

        // Only Y and Z empty from X on... Z has no right neighbour: the last pair is Y, Z.
        Page last;
        // Fills A to X, indexes 0 to 23. From X the search has exactly one pair left, 24 and 25,
        // which tests its upper bound.
        for (int c = A; c < 24; ++c)
            fill(last.col(c), { "5" });
        TbnDataTable other;
        other.setGraphic(&last);
        other.setContextCell(0, 23);
        other.quickGroup();
        QCOMPARE(last.col(24).type(), TbnColumnGroup);
        QCOMPARE(last.col(25).type(), TbnColumnFrequency);
    }

    // The page is sorted by the column: other columns move along, masked cells go
    // behind, repeated values keep their order, a frequency partner keeps its counts with
    // their values; one undo gives every column back, kinds included.
    void quickSortPage()
    {
        Page page;
        // The two 1s in A stand in rows 1 and 3 and are told apart by 10 and 11 in B and by a and
        // a2 in D. That makes a changed order among equal values visible.
        fill(page.col(A), { "3", "1", "2", "1", "9" });
        fill(page.col(B), { "30", "10", "20", "11", "90" });
        fill(page.col(D), { "c", "a", "b", "a2", "z" });
        TbnDataTable table;
        table.setGraphic(&page);
        // Setting the user type alone is not enough here: the types are refreshed and the columns
        // committed again before B is checked to be the frequency column of A.
        page.col(B).setUserType(TbnColumnFrequency);
        table.refreshColumnTypes(-1);
        table.recommitAllColumns();
        QCOMPARE(page.col(B).type(), TbnColumnFrequency);
        // Row 0 (the 3) masked: it goes behind the unmasked values.
        table.selectRange(0, A, 0, A, 0, true);
        table.toggleMask();
        table.clearSelection();
        // The mask toggle above has made an undo group of its own, so the sort is counted from
        // here and not from 0.
        const int groupsBefore = page.undoStack()->currentGroup();
        QSignalSpy notified(&table, &TbnDataTable::notify);

        table.setContextCell(0, A);
        table.quickSort();
        // The unmasked rows come in the order 1, 3, 2, 4 and the masked row 0 follows, so the 3
        // ends up behind the 9. B and D show the same row order.
        QCOMPARE(gridTexts(table, A, 5), QStringList({ "1", "1", "2", "9", "3" }));
        QCOMPARE(gridTexts(table, B, 5), QStringList({ "10", "11", "20", "90", "30" }));
        QCOMPARE(gridTexts(table, D, 5), QStringList({ "a", "a2", "b", "z", "c" }));
        // The mask travels with its value from row 0 to row 4 and does not stay on the row.
        QCOMPARE(kindAt(page.col(A), 4), int(TbnCellMasked));
        QCOMPARE(kindAt(page.col(A), 0), int(TbnCellNormal));
        QCOMPARE(page.col(A).type(), TbnColumnData); // no formula column made
        QVERIFY(notified.count() >= 1);
        QCOMPARE(page.undoStack()->currentGroup(), groupsBefore + 1);

        page.undo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, A, 5), QStringList({ "3", "1", "2", "1", "9" }));
        QCOMPARE(gridTexts(table, B, 5), QStringList({ "30", "10", "20", "11", "90" }));
        QCOMPARE(gridTexts(table, D, 5), QStringList({ "c", "a", "b", "a2", "z" }));
        QCOMPARE(kindAt(page.col(A), 0), int(TbnCellMasked));
        QCOMPARE(kindAt(page.col(A), 4), int(TbnCellNormal));
        page.redo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, A, 5), QStringList({ "1", "1", "2", "9", "3" }));
        QCOMPARE(gridTexts(table, D, 5), QStringList({ "a", "a2", "b", "z", "c" }));
        QCOMPARE(kindAt(page.col(A), 4), int(TbnCellMasked));
    }

    // Classes and their counts stay where they are when the page is sorted: a quick sort
    // of either does nothing (no undo step), a quick sort of a data column beside them
    // moves the other columns only.
    void quickSortBesideClasses_data()
    {
        // For A and B the expected lists equal the input, so a sort that ran anyway would show.
        // For C the values 7, 2, 5 become 2, 5, 7 and the labels x, y, z follow as y, z, x.
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<QStringList>("labels");
        const QStringList values = { "7", "2", "5" };
        const QStringList labels = { "x", "y", "z" };
        QTest::newRow("classes") << int(A) << values << labels;
        QTest::newRow("their counts") << int(B) << values << labels;
        QTest::newRow("values beside them") << int(C) << QStringList({ "2", "5", "7" })
                                            << QStringList({ "y", "z", "x" });
    }

    void quickSortBesideClasses()
    {
        QFETCH(int, column);
        QFETCH(QStringList, sorted);
        QFETCH(QStringList, labels);
        Page page;
        // The range texts alone make A a group column and B its frequency column, which is checked
        // below before anything is sorted. The classes are out of order on purpose, so that a sort
        // which moved them would be noticed.
        fill(page.col(A), { "20-30", "0-10", "10-20" });
        fill(page.col(B), { "6", "4", "5" });
        fill(page.col(C), { "7", "2", "5" });
        fill(page.col(D), { "x", "y", "z" });
        TbnDataTable table;
        table.setGraphic(&page);
        QCOMPARE(page.col(A).type(), TbnColumnGroup);
        QCOMPARE(page.col(B).type(), TbnColumnFrequency);
        const int groupsBefore = page.undoStack()->currentGroup();

        // Has to exist before the sort runs, because it collects the message that the sort brings
        // up.
        TbnTest::DialogResponder answers;
        table.setContextCell(0, column);
        table.quickSort();
        // A sort from classes or counts, which stay in place, says why it sorts nothing.
        QCOMPARE(answers.messages().size(), column == C ? 0 : 1);
        if (column != C)
            QVERIFY2(answers.messages().first().contains(QStringLiteral("Column %1 keeps its rows").arg(QChar('A' + column))),
                     qPrintable(answers.messages().first()));
        QCOMPARE(gridTexts(table, A, 3), QStringList({ "20-30", "0-10", "10-20" }));
        QCOMPARE(gridTexts(table, B, 3), QStringList({ "6", "4", "5" }));
        QCOMPARE(gridTexts(table, C, 3), sorted);
        QCOMPARE(gridTexts(table, D, 3), labels);
        // Besides the text in the grid, the count stored on the page must still belong to the
        // first class.
        QCOMPARE(page.col(B).cellForRow(0).frequency, 6.0);
        QCOMPARE(page.undoStack()->currentGroup(), groupsBefore + (column == C ? 1 : 0));
    }

    // A long column is recorded whole: one undo gives back every cell with its kind and
    // leaves the column types (a frequency partner included) as they were.
    void quickSortLongColumns()
    {
        Page page;
        QStringList values, counts, labels;
        // 37 and 101 have no common factor, so each run of 101 rows holds every value from 0 to
        // 100 once, in mixed order; row 3 gives 111 % 101 = 10. Over 300 rows each value occurs
        // two or three times. The labels carry the original row number, so any sorted row can be
        // traced back.
        for (int r = 0; r < 300; ++r) {
            values << QString::number((r * 37) % 101);
            counts << QString::number(1 + r % 3);
            labels << QStringLiteral("n%1").arg(r);
        }
        fill(page.col(A), values);
        fill(page.col(B), counts);
        fill(page.col(D), labels);
        TbnDataTable table;
        table.setGraphic(&page);
        page.col(B).setUserType(TbnColumnFrequency);
        table.refreshColumnTypes(-1);
        table.recommitAllColumns();
        // Masks five rows, 5 to 9, which leaves 295 unmasked. The loops below rely on that number.
        table.selectRange(5, A, 9, A, 0, true);
        table.toggleMask();
        table.clearSelection();
        QList<TabulonCell> scratch;
        page.col(A).computeStatistics(scratch);
        // The mean is weighted by the counts in B and does not depend on the row order, so it
        // stays the same only if each value keeps its own count and the same five cells stay
        // masked.
        const double meanBefore = page.col(A).mean;
        const int groups = page.undoStack()->currentGroup();

        table.setContextCell(0, A);
        table.quickSort();
        QCOMPARE(page.undoStack()->currentGroup(), groups + 1);
        // Ascending unmasked values, each count still beside its value.
        double last = -1;
        // The start value of -1 lies below the smallest possible value, 0, so the first row
        // passes.
        for (int r = 0; r < 295; ++r) {
            const double v = table.cellText(r, A).toDouble();
            QVERIFY(v >= last);
            last = v;
            // Dropping the leading "n" gives the row the line came from, so "n42" leads to
            // values.at(42) and counts.at(42). This ties the three columns together without
            // working out the sorted order.
            const int labelRow = table.cellText(r, D).mid(1).toInt();
            QCOMPARE(table.cellText(r, A), values.at(labelRow));
            QCOMPARE(table.cellText(r, B), counts.at(labelRow));
        }
        for (int r = 295; r < 300; ++r)
            QCOMPARE(kindAt(page.col(A), r), int(TbnCellMasked));
        page.col(A).computeStatistics(scratch);
        QCOMPARE(page.col(A).mean, meanBefore);

        page.undo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, A, 300), values);
        QCOMPARE(gridTexts(table, B, 300), counts);
        QCOMPARE(gridTexts(table, D, 300), labels);
        // The kinds must return to rows 5 to 9 exactly, not merely to five cells somewhere in the
        // column.
        for (int r = 0; r < 300; ++r)
            QCOMPARE(kindAt(page.col(A), r), r >= 5 && r <= 9 ? int(TbnCellMasked) : int(TbnCellNormal));
        QCOMPARE(page.col(B).type(), TbnColumnFrequency);
        // The chosen type is checked apart from the effective one, since restoring a column could
        // set one and lose the other.
        QCOMPARE(page.col(B).userType(), TbnColumnFrequency);
        page.col(A).computeStatistics(scratch);
        QCOMPARE(page.col(A).mean, meanBefore);

        page.redo();
        table.rebuildGrid();
        const int labelRow = table.cellText(0, D).mid(1).toInt();
        QCOMPARE(table.cellText(0, A), values.at(labelRow));
        QCOMPARE(table.cellText(0, B), counts.at(labelRow));
        QCOMPARE(kindAt(page.col(A), 299), int(TbnCellMasked));
    }

    void quickCommandsRefusedOnP()
    {
        Page page;
        fill(page.col(P), { "3", "1" });
        TbnDataTable table;
        table.setGraphic(&page);
        // Calls the commands directly, past the menu that hides them for P, so the refusal has to
        // lie in the commands themselves. The values are out of order, so a sort would show.
        table.setContextCell(0, P);
        table.quickSort();
        table.quickGroup();
        QCOMPARE(gridTexts(table, P, 2), QStringList({ "3", "1" }));
        QCOMPARE(page.undoStack()->currentGroup(), 0);
    }

    // Mixed kinds take the kind; all of the kind already go back to normal.
    void toggleRule_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<int>("result");
        const int n = TbnCellNormal, h = TbnCellHighlighted, m = TbnCellMasked;
        QTest::newRow("one of three highlighted") << QList<int>({ n, h, n }) << false << h;
        QTest::newRow("all highlighted") << QList<int>({ h, h, h }) << false << n;
        // One cell of another kind is enough to count as mixed: highlighting h, m, h turns the
        // masked cell into a highlighted one. Only a selection wholly of the toggled kind goes
        // back to normal, so masking h, h, h gives masked cells and not normal ones.
        QTest::newRow("highlighted and masked, highlight") << QList<int>({ h, m, h }) << false << h;
        QTest::newRow("all masked, mask") << QList<int>({ m, m, m }) << true << n;
        QTest::newRow("all highlighted, mask") << QList<int>({ h, h, h }) << true << m;
        QTest::newRow("normal, mask") << QList<int>({ n, n, n }) << true << m;
    }

    void toggleRule()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(bool, mask);
        QFETCH(int, result);
        Page page;
        fill(page.col(B), { "1", "2", "3" });
        // The kinds are put on the page before it is attached, so they are part of the starting
        // state and make no undo step.
        for (int r = 0; r < kinds.size(); ++r)
            page.col(B).setKind(r, kinds.at(r));
        TbnDataTable table;
        table.setGraphic(&page);
        QSignalSpy notified(&table, &TbnDataTable::notify);
        table.selectRange(0, B, 2, B, 0, true);
        if (mask)
            table.toggleMask();
        else
            table.toggleHighlight();
        // The background each kind is drawn with: green for highlighted, grey for masked and white
        // for normal. The kind on the page and the colour in the grid are set apart from each
        // other, so both are checked.
        const QColor background = result == TbnCellHighlighted ? QColor(50, 255, 0)
                : result == TbnCellMasked ? QColor(200, 200, 200) : QColor(Qt::white);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(kindAt(page.col(B), r), result);
            QCOMPARE(table.item(r, B)->background().color(), background);
        }
        // One notification for the whole selection, not one for each of the three cells.
        QCOMPARE(notified.count(), 1);
        // The toggle leaves the selection as it was: B1:B3 alone.
        QCOMPARE(table.selectedRanges().size(), 1);
        QCOMPARE(table.selectedRanges().first().topRow(), 0);
        QCOMPARE(table.selectedRanges().first().bottomRow(), 2);
        QCOMPARE(table.selectedRanges().first().leftColumn(), B);
        QCOMPARE(table.selectedRanges().first().rightColumn(), B);

        page.undo();
        table.rebuildGrid();
        // Undo has to bring back each cell's own kind. After h, m, h became all highlighted, the
        // middle cell must be masked again.
        for (int r = 0; r < 3; ++r)
            QCOMPARE(kindAt(page.col(B), r), kinds.at(r));
        page.redo();
        table.rebuildGrid();
        for (int r = 0; r < 3; ++r)
            QCOMPARE(kindAt(page.col(B), r), result);
    }

    // A masked value leaves the statistics; its frequency partner is masked with it and
    // both come back with one undo.
    void maskReachesFrequencyPartner()
    {
        Page page;
        fill(page.col(A), { "2", "4", "6" });
        fill(page.col(B), { "1", "1", "5" });
        TbnDataTable table;
        table.setGraphic(&page);
        page.col(B).setUserType(TbnColumnFrequency);
        table.refreshColumnTypes(-1);
        table.recommitAllColumns();
        QList<TabulonCell> scratch;
        page.col(A).computeStatistics(scratch);
        // Each value counts as often as its partner says: 2 once, 4 once and 6 five times, which
        // is 36 over 7.
        QCOMPARE(page.col(A).mean, (2 + 4 + 30) / 7.0);

        // Only A3 is selected, so a mask on B3 can only come from the pairing. With both out, the
        // mean is (2 + 4) / 2 = 3.
        table.selectRange(2, A, 2, A, 0, true);
        table.toggleMask();
        QCOMPARE(kindAt(page.col(A), 2), int(TbnCellMasked));
        QCOMPARE(kindAt(page.col(B), 2), int(TbnCellMasked));
        page.col(A).computeStatistics(scratch);
        QCOMPARE(page.col(A).mean, 3.0);

        page.undo();
        table.rebuildGrid();
        QCOMPARE(kindAt(page.col(A), 2), int(TbnCellNormal));
        QCOMPARE(kindAt(page.col(B), 2), int(TbnCellNormal));
        QCOMPARE(table.item(2, B)->background().color(), QColor(Qt::white));
    }

    // Empty selected cells get a cell of their own and take the kind; with no items
    // selected nothing changes and no group is left.
    void toggleEmptyCells()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        // The range is selected, but the grid has no item at C4, and the toggle works through
        // items. It must therefore end without leaving an empty undo group.
        table.selectRange(3, C, 3, C, 0, true);
        table.toggleHighlight();
        QCOMPARE(page.undoStack()->currentGroup(), 0); // no item there yet

        // Creates the grid items while the page cells are still empty, so the toggle has to make
        // the page cells that will hold the kind.
        table.getOrCreateItem(3, C);
        table.getOrCreateItem(4, C);
        table.selectRange(3, C, 4, C, 0, true);
        table.toggleHighlight();
        QCOMPARE(kindAt(page.col(C), 3), int(TbnCellHighlighted));
        QCOMPARE(kindAt(page.col(C), 4), int(TbnCellHighlighted));
        QCOMPARE(page.undoStack()->currentGroup(), 1);
        // The kind is read from the page here, not from the grid, so no rebuild is needed after
        // this undo.
        page.undo();
        QCOMPARE(kindAt(page.col(C), 3), int(TbnCellNormal));
    }

    // After the focus went elsewhere (a toolbar button), Ctrl+B, Ctrl+M, Copy and Copy as
    // Rows act on the cells the grid shows selected: the selection it still shows, a
    // selection made later without the focus (a click on a graph point), or none at all.
    // The range selected when the focus left is never taken in again.
    void shownSelectionAfterFocusLoss()
    {
        Page page;
        fill(page.col(A), { "1", "2", "3", "4" });
        fill(page.col(B), { "5", "6", "7", "8" });
        TbnDataTable table;
        table.setGraphic(&page);

        table.selectRange(1, A, 2, B, 0, true);
        focusOut(table);
        // Triggers the action itself, as the shortcut or a toolbar button would, so the connection
        // is tested along with the toggle.
        table.highlightAction()->trigger();
        for (int r = 0; r < 4; ++r) {
            const int expected = r == 1 || r == 2 ? TbnCellHighlighted : TbnCellNormal;
            QCOMPARE(kindAt(page.col(A), r), expected);
            QCOMPARE(kindAt(page.col(B), r), expected);
        }
        table.copy();
        // Cells are parted by tabs, rows by "\r\n", and the text ends in a single "\n". Copy as
        // Rows below turns the same block round, so that each column becomes a line.
        QCOMPARE(QApplication::clipboard()->text(), QString("2\t6\r\n3\t7\n"));
        table.copyAsRows();
        QCOMPARE(QApplication::clipboard()->text(), QString("2\t3\r\n6\t7\n"));

        // The selection moves to A1:A2 while the table has no focus (a graph point).
        table.clearSelection();
        table.selectRange(0, A, 1, A, 0, true);
        table.copy();
        QCOMPARE(QApplication::clipboard()->text(), QString("1\r\n2\n"));
        // A1 is normal and A2 still highlighted from the step before, so the selection is mixed
        // and both take the mask. A3, B2 and B3 belong only to the old range and must keep their
        // highlight.
        table.maskAction()->trigger();
        QCOMPARE(kindAt(page.col(A), 0), int(TbnCellMasked));
        QCOMPARE(kindAt(page.col(A), 1), int(TbnCellMasked));
        QCOMPARE(kindAt(page.col(A), 2), int(TbnCellHighlighted));
        QCOMPARE(kindAt(page.col(B), 1), int(TbnCellHighlighted));
        QCOMPARE(kindAt(page.col(B), 2), int(TbnCellHighlighted));

        // Nothing selected: nothing copied, nothing marked.
        table.clearSelection();
        const int groups = page.undoStack()->currentGroup();
        table.maskAction()->trigger();
        QCOMPARE(page.undoStack()->currentGroup(), groups);
        QCOMPARE(kindAt(page.col(B), 2), int(TbnCellHighlighted));
        // Puts a known text on the clipboard first, so the empty result shows that copying without
        // a selection clears it and does not leave the earlier text standing.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        table.copy();
        QCOMPARE(QApplication::clipboard()->text(), QString());
    }

    // The menu's entries reach their commands: Copy as Rows and a type command act on the
    // context cell's column and on the selection.
    void menuEntriesTrigger()
    {
        Page page;
        fill(page.col(C), { "1", "2", "3" });
        TbnDataTable table;
        table.setGraphic(&page);
        // The selection and the context cell are set separately because the entries draw on
        // different ones: copying uses the selected cells, the type and statistics commands the
        // context column.
        table.selectRange(0, C, 2, C, 0, true);
        table.setContextCell(0, C);
        entry(table, "Copy as Rows")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("1\t2\t3\n"));
        entry(table, "Set to label")->trigger();
        QCOMPARE(page.col(C).userType(), TbnColumnLabel);
        // C has been made a label column by now, yet the command still sets the flag when its
        // action is triggered. Hiding the entry for such columns is up to the menu's preparation,
        // which this test does not call.
        entry(table, "Quick Statistics")->trigger();
        QVERIFY(page.data.options.quickStats[C]);
    }
};

// Supplies a main() with the application object that widgets, shortcuts and the clipboard need.
// The moc file is included after it because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestContextMenu)
#include "tst_contextmenu.moc"
