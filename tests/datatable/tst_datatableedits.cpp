/*
 * Drives a TbnDataTable through copying, pasting, cutting, deleting and dragging, and checks what
 * each leaves behind. Apart from the test of an unbound table, a test creates a page, binds the
 * table to it with setGraphic(), types the starting cells and then acts. Results are compared in
 * up to three places that must agree: the text shown by the table, the cell kept in the page's
 * column, and the group count of the page's undo stack. After page.undo() the grid is rebuilt
 * before its texts are read. The system clipboard is shared by the tests, so it is reset before
 * each one.
 */
#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QDataStream>

#include <cstdlib>

#include "kvundo.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnstoredsizes.h"
#include "tbntablepage.h"
#include "tbnnumeric.h"
#include "tbngcboxplot.h"

// Edits of the data table that do not go through the cell editor: the clipboard, the
// delete keys and dragging a graph point.

namespace {

using Page = TbnTest::TablePage;
using TbnTest::type;

// Zero-based column indexes, the numbering parseCells() also yields. Y is 24, which leaves Z at 25
// as the single column to its right for the paste that runs over the edge.
constexpr int A = 0, B = 1, C = 2, D = 3, Y = 24;

// Clears first, so that the new range is the only one selected whatever a former step left. Rows
// and columns are both inclusive, and the order is top, left, bottom, right.
void select(TbnDataTable &table, int top, int left, int bottom, int right)
{
    table.clearSelection();
    table.selectRange(top, left, bottom, right, 0, true);
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// With no range or several, the result is a default-constructed range, whose bounds are negative.
// It equals no range of real cells, so sameRange() then fails instead of judging just the first of
// several ranges.
QTableWidgetSelectionRange onlyRange(TbnDataTable &table)
{
    const QList<QTableWidgetSelectionRange> ranges = table.selectedRanges();
    return ranges.size() == 1 ? ranges.first() : QTableWidgetSelectionRange();
}

bool sameRange(const QTableWidgetSelectionRange &r, int top, int left, int bottom, int right)
{
    return r.topRow() == top && r.leftColumn() == left && r.bottomRow() == bottom
        && r.rightColumn() == right;
}

// A cell written as "column letter:row=text", e.g. "C:4=1".
struct CellSpec
{
    // Zero-based, counted from 'A'. The row is zero-based too, so "A:0" is the top left cell.
    int column;
    int row;
    QString text;
};

// Splits at ';', then at the first ':' and the first '='. "C:4=1;A:1=" gives {2, 4, "1"} and {0,
// 1, ""}: an empty text after '=' is kept as a cell expected to be empty, while an empty spec
// gives no cells at all. Nothing is validated, so a spec must use one capital letter per column,
// and its texts cannot contain ';'.
QList<CellSpec> parseCells(const QString &spec)
{
    QList<CellSpec> cells;
    for (const QString &part : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = part.indexOf(QLatin1Char(':'));
        const int equals = part.indexOf(QLatin1Char('='));
        cells.append({ part.at(0).unicode() - 'A', part.mid(colon + 1, equals - colon - 1).toInt(),
                       part.mid(equals + 1) });
    }
    return cells;
}

} // namespace

// Qt Test runs each private slot as a test and calls it once per row of the slot with the same
// name plus "_data", where there is one. The slots share no members, so a test depends on no
// other.
class TestDataTableEdits : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test row. The known text shows whether a copy really wrote to the
    // clipboard: a copy that did nothing would leave "untouched" there instead of the expected
    // text.
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("untouched")); }

    void copyText_data()
    {
        QTest::addColumn<QString>("cells");
        // QRect takes a width and a height, and its bottom() is top + height - 1. QRect(A, 0, 1,
        // 3) therefore covers rows 0 to 2, which matches the inclusive bounds of select().
        QTest::addColumn<QRect>("range"); // x = left column, y = top row
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("copiedAsRows");

        // Fields are separated by tabs and rows by "\r\n", while the end of the whole text is a
        // single "\n".
        QTest::newRow("one cell") << "A:0=7" << QRect(A, 0, 1, 1) << "7\n" << "7\n";
        // Copying as rows swaps rows and columns: three cells below each other become one line of
        // three fields.
        QTest::newRow("one column") << "A:0=1;A:1=2;A:2=3" << QRect(A, 0, 1, 3)
                                    << "1\r\n2\r\n3\n" << "1\t2\t3\n";
        QTest::newRow("with an empty cell") << "A:0=1;B:0=x;A:1=2" << QRect(A, 0, 2, 2)
                                            << "1\tx\r\n2\t\n" << "1\t2\r\nx\t\n";
        // Cells that were never typed still count as empty fields. Two cells side by side give one
        // tab between two empty texts, and copied as rows they give two empty lines.
        QTest::newRow("cells never typed") << "" << QRect(C, 5, 2, 1) << "\t\n" << "\r\n\n";
        // With nothing selected, copy() must still replace the text set by init() with an empty
        // one.
        QTest::newRow("nothing selected") << "A:0=1" << QRect() << "" << "";
    }

    void copyText()
    {
        QFETCH(QString, cells);
        QFETCH(QRect, range);
        QFETCH(QString, copied);
        QFETCH(QString, copiedAsRows);
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        for (const CellSpec &c : parseCells(cells))
            type(table, c.row, c.column, c.text);
        // Counted after the typing, which records undo groups of its own, so that a difference
        // later can come only from the copying.
        const int groups = page.undoStack()->currentGroup();
        table.clearSelection();
        // A default QRect is not valid. The "nothing selected" row thus skips this step and keeps
        // the cleared selection.
        if (range.isValid())
            select(table, range.top(), range.left(), range.bottom(), range.right());

        table.copy();
        QCOMPARE(clipboardText(), copied);
        table.copyAsRows();
        QCOMPARE(clipboardText(), copiedAsRows);
        // Copying changes nothing.
        QCOMPARE(page.undoStack()->currentGroup(), groups);
    }

    void pasteText_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QRect>("selection");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QRect>("selected");

        // The line end after the last row adds no third row: the block is C4 to D5, which also
        // becomes the selection. C4 is overwritten, and D6, just below the block, keeps its 5.
        QTest::newRow("two rows at C4")
            << "C:4=9;D:6=5" << QRect(C, 4, 1, 1) << "1\t2\r\n3\t4\r\n"
            << "C:4=1;D:4=2;C:5=3;D:5=4;D:6=5" << QRect(C, 4, 2, 2);
        // Three line ends between a and b make four rows, so the two empty lines in the middle are
        // pasted as empty cells and not skipped.
        QTest::newRow("each empty line an empty row")
            << "" << QRect(A, 0, 1, 1) << "a\n\n\nb" << "A:0=a;A:1=;A:2=;A:3=b" << QRect(A, 0, 1, 4);
        // The size of the selection is not used. The field goes to the top left cell B1 alone, B2
        // and C3 keep their 8 although they lie in the selected block, and the selection shrinks
        // to B1.
        QTest::newRow("one field into a larger selection")
            << "B:2=8;C:3=8" << QRect(B, 1, 2, 3) << "5" << "B:1=5;B:2=8;C:3=8" << QRect(B, 1, 1, 1);
        // An empty text is one empty field, so it empties B1 and still counts as an edit with its
        // own undo group.
        QTest::newRow("empty clipboard empties the anchor")
            << "B:1=4" << QRect(B, 1, 1, 1) << "" << "B:1=" << QRect(B, 1, 1, 1);
        QTest::newRow("nothing selected pastes at A0")
            << "" << QRect() << "3\t4" << "A:0=3;B:0=4" << QRect(A, 0, 2, 1);
        // Row 9999 is the last and column Z is 25. Of the two rows of three fields only 1 and 2
        // fit: 3 would need a column after Z, and 4, 5 and 6 a row 10000. The resulting selection
        // is cut to the same two cells.
        QTest::newRow("beyond Z and the last row dropped")
            << "" << QRect(Y, 9999, 1, 1) << "1\t2\t3\r\n4\t5\t6\r\n"
            << "Y:9999=1;Z:9999=2" << QRect(Y, 9999, 2, 1);
    }

    // Only the cells listed in "after" are compared, so a cell that a paste must leave alone has
    // to be listed there with its old text, as D6 is in the first row.
    void pasteText()
    {
        QFETCH(QString, before);
        QFETCH(QRect, selection);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        QFETCH(QRect, selected);
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        const QList<CellSpec> old = parseCells(before);
        for (const CellSpec &c : old)
            type(table, c.row, c.column, c.text);
        table.clearSelection();
        if (selection.isValid())
            select(table, selection.top(), selection.left(), selection.bottom(), selection.right());
        QGuiApplication::clipboard()->setText(clipboard);
        // The spy, the cleared modified flag and the group count all come after the typing of the
        // old cells. What they show below is therefore the doing of paste() alone.
        QSignalSpy notified(&table, &TbnDataTable::notify);
        page.setModified(false);
        const int groups = page.undoStack()->currentGroup();

        table.paste();

        // The shown text and the stored cell are checked separately, since a paste could reach one
        // without the other.
        for (const CellSpec &c : parseCells(after)) {
            QCOMPARE(table.cellText(c.row, c.column), c.text);
            QCOMPARE(page.col(c.column).cellForRow(c.row).text, c.text);
        }
        QVERIFY(sameRange(onlyRange(table), selected.top(), selected.left(), selected.bottom(),
                          selected.right()));
        // The current cell must move to the top left of the pasted block, even where the selection
        // before was elsewhere or empty.
        QCOMPARE(table.currentRow(), selected.top());
        QCOMPARE(table.currentColumn(), selected.left());
        QVERIFY(page.isModified());
        QVERIFY(!notified.isEmpty());
        // The whole block is one group, however many cells it has, which is what lets the single
        // undo below bring all of them back.
        QCOMPARE(page.undoStack()->currentGroup(), groups + 1);

        // One undo gives back every cell as it was before.
        page.undo();
        table.rebuildGrid();
        for (const CellSpec &c : parseCells(after)) {
            // Stays a null string for a cell that held nothing before, and QString compares null
            // and empty as equal. In "two rows at C4", C4 must return to 9, D4 to empty, and D6
            // must still hold 5.
            QString was;
            for (const CellSpec &o : old) {
                if (o.row == c.row && o.column == c.column)
                    was = o.text;
            }
            QCOMPARE(table.cellText(c.row, c.column), was);
            QCOMPARE(page.col(c.column).cellForRow(c.row).text, was);
        }
    }

    // A pasted field holds no longer text than the cell editor takes and a document reads
    // back; a longer one is cut to that length, and the user is told.
    void pasteCutsLongTexts_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("messages");
        // The bound itself is still allowed, so it brings no message. Five characters more are cut
        // away and reported once.
        QTest::newRow("at the bound") << TbnMaxStoredText << TbnMaxStoredText << 0;
        QTest::newRow("beyond it") << TbnMaxStoredText + 5 << TbnMaxStoredText << 1;
    }

    void pasteCutsLongTexts()
    {
        QFETCH(int, length);
        QFETCH(int, kept);
        QFETCH(int, messages);
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        // Set up before the paste, so that a message shown during it is collected and can be
        // counted at the end.
        TbnTest::DialogResponder answers;
        QString text(length, QLatin1Char('w'));
        // Marks the last character that must survive. Beyond the bound, five more w follow it and
        // have to go; a cut one character too early or taken from the front would lose or shift
        // the k, which a text made of w alone could hide.
        text[kept - 1] = QLatin1Char('k');
        select(table, 2, B, 2, B);
        // The long text is the middle field, so B and D show that cutting it neither drops nor
        // shifts its neighbours.
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t") + text + QStringLiteral("\t3"));

        table.paste();

        QCOMPARE(table.cellText(2, C), text.left(kept));
        QCOMPARE(page.col(C).cellForRow(2).text, text.left(kept));
        QCOMPARE(page.col(B).cellForRow(2).text, QStringLiteral("1"));
        QCOMPARE(page.col(D).cellForRow(2).text, QStringLiteral("3"));
        QCOMPARE(answers.messages().size(), messages);
    }

    void pasteCommitsValues()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        select(table, 0, A, 0, A);
        QGuiApplication::clipboard()->setText(QStringLiteral("2\r\n3.5\r\nx\r\n"));
        table.paste();
        QCOMPARE(page.col(A).cellForRow(0).value, 2.0);
        QCOMPARE(page.col(A).cellForRow(1).value, 3.5);
        // A text that is no number is kept in the cell, but its value is the missing-value number.
        QCOMPARE(page.col(A).cellForRow(2).value, Tbn_MISSING_VALUE);
        // A formula column beside follows the pasted values.
        page.col(B).setUserType(TbnColumnFormula);
        page.col(B).formula = QStringLiteral("A*2");
        // The formula was set on the page's column directly and not through the table, so the
        // recalculation has to be requested here before update() can show it.
        table.requestRecalculation();
        table.update();
        select(table, 0, A, 0, A);
        QGuiApplication::clipboard()->setText(QStringLiteral("10"));
        // No recalculation is requested this time: the paste itself must bring it about. A0
        // becomes 10, so B0 must hold 20 as a value and show "20" as text.
        table.paste();
        QCOMPARE(page.col(B).cellForRow(0).value, 20.0);
        QCOMPARE(table.cellText(0, B), QStringLiteral("20"));
    }

    // Small numbers as spreadsheets write them, with a negative exponent, keep their
    // value typed, pasted and read back from the saved page, and the statistics count
    // them all.
    void exponentNumbersCounted()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 0, A, QStringLiteral("1E-5"));
        select(table, 1, A, 1, A);
        // The three lines go to rows 1 to 3, below the typed 1E-5. The last one has a decimal
        // comma and must be read as 0.015.
        QGuiApplication::clipboard()->setText(QStringLiteral("2.5E-3\r\n-1E-5\r\n1,5E-2\r\n"));
        table.paste();
        // Expected values come from strtod(), independently of the table's own reading of numbers.
        // The order is that of the rows, so expected[2], -1e-5, is the smallest and expected[3],
        // 0.015, the largest; the sum is 0.0175, as the first and third cancel out.
        const double expected[] = { std::strtod("1e-5", nullptr), std::strtod("2.5e-3", nullptr),
                                    std::strtod("-1e-5", nullptr), std::strtod("1.5e-2", nullptr) };
        const double sum = expected[0] + expected[1] + expected[2] + expected[3];

        // Used for the live column and again for the one read back, so both must meet the same
        // demands. The minus sign inside a text such as 1E-5 must not turn the cell into an
        // interval, and all four cells must be counted.
        auto check = [&](TabulonColumn3 &column) {
            for (int r = 0; r < 4; ++r) {
                QCOMPARE(column.cellForRow(r).value, expected[r]);
                QVERIFY(!column.cellForRow(r).isInterval());
            }
            QCOMPARE(column.type(), TbnColumnData);
            column.computeStatistics();
            QCOMPARE(column.n, 4);
            QCOMPARE(column.sum, sum);
            QCOMPARE(column.minimum, expected[2]);
            QCOMPARE(column.maximum, expected[3]);
        };
        check(page.col(A));
        // A failing QCOMPARE in the lambda returns from the lambda only. Without this test the
        // function would go on and save a column already known to be wrong.
        if (QTest::currentTestFailed())
            return;

        QByteArray bytes;
        {
            // The inner block ends the writing stream before the bytes are read. Writer and reader
            // must be set to the same stream version, because QDataStream encodes Qt types
            // differently from version to version.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_6);
            out << page.data;
        }
        TabulonData3 reopened;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        in >> reopened;
        QCOMPARE(in.status(), QDataStream::Ok);
        check(reopened.columns[A]);
    }

    // The current cell's edit record is taken again after a paste: typing the text the
    // cell had before the paste is an edit of its own and is undone by itself.
    void editAfterPasteIsUndoable()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        // A0 goes from 1 to 2 by the paste and back to 1 by typing. Were the record still the one
        // from before the paste, the typed 1 would equal it and look like no edit. The two undos
        // must therefore stop at 2 first and at 1 second.
        type(table, 0, A, QStringLiteral("1"));
        select(table, 0, A, 0, A);
        QGuiApplication::clipboard()->setText(QStringLiteral("2"));
        table.paste();
        QCOMPARE(table.currentRow(), 0);
        QCOMPARE(table.currentColumn(), A);
        table.getOrCreateItem(0, A)->setText(QStringLiteral("1")); // typed over the pasted 2
        QCOMPARE(page.col(A).cellForRow(0).value, 1.0);
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, A), QStringLiteral("2"));
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, A), QStringLiteral("1"));
    }

    void deleteKeys_data()
    {
        QTest::addColumn<QString>("key");
        // "Del" is the name QKeySequence understands for the Delete key.
        QTest::newRow("Delete") << "Del";
        QTest::newRow("Backspace") << "Backspace";
    }

    void deleteKeys()
    {
        QFETCH(QString, key);
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 0, A, QStringLiteral("1"));
        type(table, 1, A, QStringLiteral("2"));
        type(table, 2, A, QStringLiteral("3"));
        // Looks the action up by its key, so each of the two keys must belong to an action of the
        // table. If none matches, the pointer stays null and the QVERIFY ends the test before it
        // is used.
        QAction *action = nullptr;
        for (QAction *a : table.actions()) {
            if (a->shortcut() == QKeySequence(key))
                action = a;
        }
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("&Delete"));
        // The keys act only where the table has the focus: pressed in the statistics
        // table, the graph or the film strip, they must not empty the table's cells.
        QCOMPARE(action->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        // Row 2 is left out of the selection and must keep its 3. trigger() runs the action
        // without a key press or focus, which is why the shortcut's context is checked separately
        // above.
        select(table, 0, A, 1, A);
        action->trigger();
        QCOMPARE(table.cellText(0, A), QString());
        QCOMPARE(table.cellText(1, A), QString());
        QCOMPARE(page.col(A).cellForRow(1).value, Tbn_MISSING_VALUE);
        QCOMPARE(table.cellText(2, A), QStringLiteral("3"));
    }

    void deleteSelection()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 0, A, QStringLiteral("4"));
        type(table, 1, A, QStringLiteral("6"));
        // The three selected rows are three cases: highlighted with text, plain with text, and
        // masked without text. The kinds are set on the page's column, so the grid is refreshed
        // afterwards.
        page.col(A).setKind(0, TbnCellHighlighted);
        page.col(A).setKind(2, TbnCellMasked); // no text: left alone
        table.refreshGrid(false);
        page.col(B).setUserType(TbnColumnFormula);
        page.col(B).formula = QStringLiteral("A+1");
        table.requestRecalculation();
        table.update();
        QCOMPARE(table.cellText(0, B), QStringLiteral("5"));
        KvUndoStack *stack = page.undoStack();
        const int groups = stack->currentGroup();
        QSignalSpy notified(&table, &TbnDataTable::notify);

        select(table, 0, A, 2, A);
        table.deleteSelection();
        QCOMPARE(table.cellText(0, A), QString());
        QCOMPARE(page.col(A).cellForRow(0).value, Tbn_MISSING_VALUE);
        // The mask picks out the kind bits, so other bits stored in the same byte play no part in
        // the comparison. Row 0 loses its highlight along with its text, whereas the empty masked
        // row 2 stays masked.
        QCOMPARE(page.col(A).kindByte(0) & TbnCellKindMask, int(TbnCellNormal));
        QCOMPARE(page.col(A).kindByte(2) & TbnCellKindMask, int(TbnCellMasked));
        // Both emptied cells, the lost highlight included, belong to one group, so the single undo
        // below restores them together.
        QCOMPARE(stack->currentGroup(), groups + 1);
        QVERIFY(!notified.isEmpty());
        // The formula column no longer shows a result from the deleted value.
        QVERIFY(table.cellText(0, B) != QStringLiteral("5"));

        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, A), QStringLiteral("4"));
        QCOMPARE(table.cellText(1, A), QStringLiteral("6"));
        QCOMPARE(page.col(A).cellForRow(1).value, 6.0);
        // The highlight went with the text and comes back with it.
        QCOMPARE(page.col(A).kindByte(0) & TbnCellKindMask, int(TbnCellHighlighted));

        // Nothing with text selected: no undo step is left behind.
        const int before = stack->undoCount();
        select(table, 5, C, 6, D);
        table.deleteSelection();
        QCOMPARE(stack->undoCount(), before);
    }

    // A cell emptied by Delete, by Delete on the whole column or masked never takes part
    // in the order of the data, whichever side of the missing-value number
    // (1000000000001.2) the data lie. Expected numbers by hand: quartiles with the
    // median left out of both halves, whiskers at the data nearest the fences
    // Q1 - 1.5 IQR and Q3 + 1.5 IQR from inside.
    void emptiedCellsStayOutOfTheOrder_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("emptied"); // 0 Delete, 1 Delete on the column, 2 mask
        QTest::addColumn<QVector<double>>("expected"); // min, max, median, Q1, Q3, low and high whisker
        // One set of data with its results, listed in the order given for the "expected" column.
        // Those results hold for all three ways of emptying the extra cell.
        struct Set
        {
            const char *name;
            QStringList values;
            QVector<double> expected;
        };
        // In the first set, sorted as 1.2, 1.5, 2.5 and 3 (times 1e12), the median is (1.5 + 2.5)
        // / 2 = 2, Q1 is 1.35 and Q3 is 2.75. The IQR of 1.4 puts the fences at -0.75 and 4.85, so
        // the whiskers reach the smallest and largest value. In the sets of three, the middle
        // value is the median and each half is a single value, which is then the quartile.
        const Set sets[] = {
            { "economies above", { "1500000000000", "2500000000000", "1200000000000", "3000000000000" },
              { 1.2e12, 3e12, 2e12, 1.35e12, 2.75e12, 1.2e12, 3e12 } },
            { "1e15 + 1..3", { "1000000000000001", "1000000000000002", "1000000000000003" },
              { 1000000000000001.0, 1000000000000003.0, 1000000000000002.0, 1000000000000001.0,
                1000000000000003.0, 1000000000000001.0, 1000000000000003.0 } },
            { "small", { "3", "1", "2" }, { 1, 3, 2, 1, 3, 1, 3 } },
            { "plus and minus 1E300", { "1E300", "-1E300", "1E300", "-1E300" },
              { -1e300, 1e300, 0, -1e300, 1e300, -1e300, 1e300 } },
            // An outlier below data above the missing-value number: the low whisker ends at
            // the smallest value above the lower fence 1.9e12.
            { "above with a low outlier",
              { "2500000000000", "2600000000000", "2700000000000", "2800000000000", "2900000000000",
                "3000000000000", "-5000000000000" },
              { -5e12, 3e12, 2.7e12, 2.5e12, 2.9e12, 2.5e12, 3e12 } },
            // Data below minus the missing-value number with an outlier above: the high
            // whisker ends at the largest value below the upper fence -1.9e12.
            { "below with a high outlier",
              { "-3000000000000", "-2900000000000", "-2800000000000", "-2700000000000", "-2600000000000",
                "-2500000000000", "5000000000000" },
              { -3e12, 5e12, -2.7e12, -2.9e12, -2.5e12, -3e12, -2.5e12 } },
        };
        // The position in this list is the code stored in "emptied", so the order must match the
        // branches of the test. Six sets by three ways make 18 rows.
        const char *ways[] = { "Delete", "column Delete", "mask" };
        for (const Set &set : sets) {
            for (int way = 0; way < 3; ++way)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(set.name), QLatin1String(ways[way]))))
                    << set.values << way << set.expected;
        }
    }
    void emptiedCellsStayOutOfTheOrder()
    {
        QFETCH(QStringList, values);
        QFETCH(int, emptied);
        QFETCH(QVector<double>, expected);
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        const int extra = values.size(); // the row typed and then emptied
        if (emptied == 1) {
            // Values typed, the whole column emptied, then the values pasted back.
            for (int r = 0; r <= extra; ++r)
                type(table, r, B, QStringLiteral("5"));
            // The selection runs to the last row of the table, which makes this a delete of the
            // whole column. One more row than there are values was typed, so a once filled, now
            // empty cell remains below them after the paste.
            select(table, 0, B, TbnDataTable::LastRow, B);
            table.deleteSelection();
            QGuiApplication::clipboard()->setText(values.join(QLatin1Char('\n')) + QLatin1Char('\n'));
            select(table, 0, B, 0, B);
            table.paste();
        } else {
            for (int r = 0; r < values.size(); ++r)
                type(table, r, B, values.at(r));
            type(table, extra, B, QStringLiteral("5"));
            if (emptied == 0) {
                select(table, extra, B, extra, B);
                table.deleteSelection();
            } else {
                // The kind is set on the column directly, so the test also invalidates the
                // statistics itself before they are computed again.
                page.col(B).setKind(extra, TbnCellMasked);
                page.col(B).invalidateStatistics();
            }
        }
        // Makes sure the data are in place whichever way was taken, so that a wrong statistic
        // below cannot stem from a failed paste or from a delete that took too much.
        for (int r = 0; r < values.size(); ++r)
            QCOMPARE(table.cellText(r, B), values.at(r));

        TabulonColumn3 &col = page.col(B);
        QList<TabulonCell> work;
        col.computeStatistics(work);
        // The emptied or masked row must not count. For the set 3, 1, 2 this means n is 3 and the
        // maximum is 3; if the 5 typed below them were still counted, they would be 4 and 5.
        QCOMPARE(col.n, values.size());
        QCOMPARE(col.minimum, expected[0]);
        QCOMPARE(col.maximum, expected[1]);
        QCOMPARE(col.range, expected[1] - expected[0]);
        QCOMPARE(col.median, expected[2]);
        QCOMPARE(col.lowerQuartile, expected[3]);
        QCOMPARE(col.upperQuartile, expected[4]);
        // With both flags true the whiskers must end at the data inside the fences, and with both
        // false at the plain minimum and maximum. For "above with a low outlier" the low whisker
        // is 2.5e12 in the first case and -5e12 in the second.
        const TbnGCBoxPlotKind::Limits ends = TbnGCBoxPlotKind::limits(&page.data, B, true, true);
        QCOMPARE(ends.lowWhisker, expected[5]);
        QCOMPARE(ends.highWhisker, expected[6]);
        const TbnGCBoxPlotKind::Limits plain = TbnGCBoxPlotKind::limits(&page.data, B, false, false);
        QCOMPARE(plain.lowWhisker, expected[0]);
        QCOMPARE(plain.highWhisker, expected[1]);
    }

    // Cutting must put the same text on the clipboard as copying does, and empty both cells as one
    // undo group, so that one undo brings both back.
    void cut()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 3, B, QStringLiteral("1"));
        type(table, 3, C, QStringLiteral("2"));
        const int groups = page.undoStack()->currentGroup();
        select(table, 3, B, 3, C);
        table.cut();
        QCOMPARE(clipboardText(), QStringLiteral("1\t2\n"));
        QCOMPARE(table.cellText(3, B), QString());
        QCOMPARE(table.cellText(3, C), QString());
        QCOMPARE(page.undoStack()->currentGroup(), groups + 1);
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(3, B), QStringLiteral("1"));
        QCOMPARE(table.cellText(3, C), QStringLiteral("2"));
    }

    // Without setGraphic() there is no page to edit or record in. Paste, delete and the three drag
    // calls must then return without effect, and the text put straight into the grid has to stay.
    void unboundTableDoesNothing()
    {
        TbnDataTable table;
        table.getOrCreateItem(0, 0)->setText(QStringLiteral("5"));
        select(table, 0, 0, 0, 0);
        QGuiApplication::clipboard()->setText(QStringLiteral("1"));
        table.paste();
        table.deleteSelection();
        QCOMPARE(table.cellText(0, 0), QStringLiteral("5"));
        table.beginModifyData(TbnRegionRec(QRectF(), 0, 0));
        table.modifyData(TbnRegionRec(QRectF(), 0, 0), KvPoint(1, 1));
        table.endModifyData();
        QCOMPARE(table.cellText(0, 0), QStringLiteral("5"));
    }

    // ---- Dragging graph points -------------------------------------------------------

    void drag_data()
    {
        QTest::addColumn<int>("graphType");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("first");  // the series' first column at the row
        QTest::addColumn<QString>("second"); // its second column

        using namespace TbnGraphTypes;
        // A type that moves one cell uses one coordinate and ignores the other. Whole or
        // one-decimal rounding depends on the type, and halves go away from zero here: 2.5 gives 3
        // and 1.25 gives 1.3. The scattergraph's 3.04 is written as "3", without a trailing zero.
        // Where nothing may be dragged, 10 and 50 stay.
        QTest::newRow("bar: x whole") << int(barGraph) << 7.6 << 0.4 << "8" << "50";
        QTest::newRow("stacked bar: x whole") << int(stackedBarGraph) << 2.5 << 9.0 << "3" << "50";
        QTest::newRow("line: y one decimal") << int(lineGraph) << 9.0 << 2.34 << "2.3" << "50";
        QTest::newRow("column: y whole") << int(columnGraph) << 9.0 << -3.7 << "-4" << "50";
        QTest::newRow("dot plot: x one decimal") << int(dotPlot) << 1.25 << 9.0 << "1.3" << "50";
        QTest::newRow("scattergraph: both") << int(scattergraph) << 1.26 << 3.04 << "1.3" << "3";
        QTest::newRow("pie: nothing") << int(pieGraph) << 1.0 << 1.0 << "10" << "50";
        QTest::newRow("residuals: nothing") << int(residualsGraph) << 1.0 << 1.0 << "10" << "50";
        QTest::newRow("triangle: nothing") << int(triangleGraph) << 1.0 << 1.0 << "10" << "50";
    }

    void drag()
    {
        QFETCH(int, graphType);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 2, B, QStringLiteral("10"));
        type(table, 2, C, QStringLiteral("50"));
        type(table, 7, D, QStringLiteral("0")); // the current cell, away from the point
        // The series edited is number 4 and the point lies in row 2, the same two numbers the
        // region below carries. A drag finds its cells through them: the region names series and
        // row, and the series names the columns.
        KvOptionDataSet &set = page.data.options.dataSets[4];
        set.graphType = graphType;
        set.columns[0] = B;
        set.columns[1] = C;
        KvUndoStack *stack = page.undoStack();
        const int groups = stack->currentGroup();
        QSignalSpy notified(&table, &TbnDataTable::notify);
        const TbnRegionRec region(QRectF(0, 0, 5, 5), 4, 2);

        table.beginModifyData(region);
        // Where editMode() gives 5, the second column's cell must be selected along with the
        // first; otherwise the first alone. The first is selected even for the types whose points
        // cannot be moved.
        const bool both = set.editMode() == 5;
        QVERIFY(table.item(2, B)->isSelected());
        QCOMPARE(table.item(2, C)->isSelected(), both);
        // A position in between, for bar 7.1 on the way to 7.6. The final text must come from the
        // last position, both moves together must make one undo group, and undo must lead back to
        // the 10 from before the grab, not to this step.
        table.modifyData(region, KvPoint(x - 0.5, y + 0.5)); // on the way
        table.modifyData(region, KvPoint(x, y));
        QCOMPARE(table.cellText(2, B), first);
        QCOMPARE(table.cellText(2, C), second);
        // Taken from the expected text and not from the table, so a drag that wrongly changes
        // nothing still fails.
        const bool changed = first != QStringLiteral("10");
        if (changed) {
            // The dragged cell stands out while the drag lasts.
            QVERIFY(table.item(2, B)->font().bold());
            QCOMPARE(table.item(2, B)->font().pointSizeF(), table.tableFont().pointSizeF() * 1.5);
        }
        // Ends the drag: the enlarged bold font must be gone from both cells, and the undo group
        // is expected by now. notify must have been emitted since the grab even for the types that
        // move nothing.
        table.endModifyData();
        QCOMPARE(table.item(2, B)->font(), table.tableFont());
        QCOMPARE(table.item(2, C)->font(), table.tableFont());
        QVERIFY(!notified.isEmpty());
        QVERIFY(page.isModified());
        QCOMPARE(page.col(B).cellForRow(2).value, first.toDouble());
        QCOMPARE(page.col(C).cellForRow(2).value, second.toDouble());
        QCOMPARE(stack->currentGroup(), groups + (changed ? 1 : 0));

        if (changed) {
            page.undo();
            table.rebuildGrid();
            QCOMPARE(table.cellText(2, B), QStringLiteral("10"));
            QCOMPARE(table.cellText(2, C), QStringLiteral("50"));
            QCOMPARE(page.col(B).cellForRow(2).value, 10.0);
        }
    }

    // Each cell of a scattergraph point is judged by its own text at the grab: a drag
    // that brings x back still records y, and one that brings both back records nothing.
    void dragBack()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 0, A, QStringLiteral("1"));
        type(table, 0, B, QStringLiteral("1"));
        KvOptionDataSet &set = page.data.options.dataSets[0];
        set.graphType = TbnGraphTypes::scattergraph;
        set.columns[0] = A;
        set.columns[1] = B;
        KvUndoStack *stack = page.undoStack();
        const TbnRegionRec region(QRectF(), 0, 0);

        int groups = stack->currentGroup();
        table.beginModifyData(region);
        table.modifyData(region, KvPoint(4, 4));
        // 1.04 is rounded to one decimal and becomes "1" again, the text at the grab. Both cells
        // are thus back where they started, and the detour over 4 must not leave an undo group.
        table.modifyData(region, KvPoint(1, 1.04));
        table.endModifyData();
        QCOMPARE(stack->currentGroup(), groups);

        table.beginModifyData(region);
        table.modifyData(region, KvPoint(4, 4));
        // Now x returns to 1 but y ends at 2, which makes one group. The undo must leave 1 in both
        // cells, not the 4 passed on the way.
        table.modifyData(region, KvPoint(1, 2));
        table.endModifyData();
        QCOMPARE(stack->currentGroup(), groups + 1);
        QCOMPARE(table.cellText(0, B), QStringLiteral("2"));
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, A), QStringLiteral("1"));
        QCOMPARE(table.cellText(0, B), QStringLiteral("1"));
    }

    void dragFollowsFormulas()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 0, A, QStringLiteral("5"));
        page.col(B).setUserType(TbnColumnFormula);
        page.col(B).formula = QStringLiteral("A*10");
        table.requestRecalculation();
        table.update();
        QCOMPARE(table.cellText(0, B), QStringLiteral("50"));
        KvOptionDataSet &set = page.data.options.dataSets[0];
        set.graphType = TbnGraphTypes::dotPlot;
        set.columns[0] = A;
        const TbnRegionRec region(QRectF(), 0, 0);
        table.beginModifyData(region);
        // 6.04 is rounded to 6, so the formula must give 60. The text is checked before
        // endModifyData(): formula columns have to follow while the point is still being dragged,
        // not just at its release.
        table.modifyData(region, KvPoint(6.04, 0));
        QCOMPARE(table.cellText(0, B), QStringLiteral("60"));
        table.endModifyData();
        QCOMPARE(page.col(B).cellForRow(0).value, 60.0);
    }

    void dragOutsideTheTable_data()
    {
        QTest::addColumn<int>("dataSet");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("x");
        // Each row has one thing wrong and the rest valid, so it tests a single limit. Row 10000
        // is the first one past the last row 9999, and a column of -1 stands for a series that has
        // none.
        QTest::newRow("series out of range") << 24 << 0 << A << 3.0;
        QTest::newRow("negative series") << -1 << 0 << A << 3.0;
        QTest::newRow("row below the grid") << 0 << 10000 << A << 3.0;
        QTest::newRow("negative row") << 0 << -1 << A << 3.0;
        QTest::newRow("series without a column") << 0 << 0 << -1 << 3.0;
        QTest::newRow("no position") << 0 << 0 << A << qQNaN();
        QTest::newRow("infinite position") << 0 << 0 << A << qInf();
    }

    void dragOutsideTheTable()
    {
        QFETCH(int, dataSet);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(double, x);
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 0, A, QStringLiteral("1"));
        page.data.options.dataSets[0].graphType = TbnGraphTypes::dotPlot;
        page.data.options.dataSets[0].columns[0] = column;
        const int groups = page.undoStack()->currentGroup();
        const TbnRegionRec region(QRectF(), dataSet, row);
        // The full sequence of calls is made even though the target or position is unusable. None
        // of them may write a cell or add an undo group, so A0 must still hold its 1.
        table.beginModifyData(region);
        table.modifyData(region, KvPoint(x, 0));
        table.endModifyData();
        QCOMPARE(table.cellText(0, A), QStringLiteral("1"));
        QCOMPARE(page.col(A).cellForRow(0).value, 1.0);
        QCOMPARE(page.undoStack()->currentGroup(), groups);
    }

    // A drag left unfinished on one page does not swallow the undo steps of the next.
    void dragLeftUnfinished()
    {
        Page one;
        // Both pages are declared before the table, so the table is destroyed first and never
        // outlives a page it is bound to.
        Page two;
        TbnDataTable table;
        table.setGraphic(&one);
        type(table, 0, A, QStringLiteral("1"));
        one.data.options.dataSets[0].graphType = TbnGraphTypes::dotPlot;
        one.data.options.dataSets[0].columns[0] = A;
        const TbnRegionRec region(QRectF(), 0, 0);
        table.beginModifyData(region);
        table.modifyData(region, KvPoint(3, 0));
        // Rebinding in the middle of a drag has to end its hold on undo recording. Otherwise the 7
        // typed on the second page would get no group of its own, which the next comparison would
        // show.
        table.setGraphic(&two); // no release
        const int groups = two.undoStack()->currentGroup();
        type(table, 4, B, QStringLiteral("7"));
        QCOMPARE(two.undoStack()->currentGroup(), groups + 1);
        table.endModifyData(); // a late release changes nothing on the new page
        QCOMPARE(two.undoStack()->currentGroup(), groups + 1);
        QCOMPARE(table.cellText(4, B), QStringLiteral("7"));
    }

    // After a drag the current cell has an edit record again: typing into it is undone.
    void editAfterDragIsUndoable()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        // A0 is both the current cell and the one dragged, from 1 to 3. Typing the 1 from before
        // the drag must count as a new edit, so the record has to hold the 3 by then; the undo
        // proves it by giving back 3 and not 1.
        type(table, 0, A, QStringLiteral("1"));
        page.data.options.dataSets[0].graphType = TbnGraphTypes::dotPlot;
        page.data.options.dataSets[0].columns[0] = A;
        const TbnRegionRec region(QRectF(), 0, 0);
        table.beginModifyData(region);
        table.modifyData(region, KvPoint(3, 0));
        table.endModifyData();
        QCOMPARE(table.currentRow(), 0);
        QCOMPARE(table.currentColumn(), A);
        // The record must exist as soon as the drag has ended, before any further move of the
        // current cell could create it.
        QVERIFY(table.hasPendingUndo());
        table.getOrCreateItem(0, A)->setText(QStringLiteral("1"));
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, A), QStringLiteral("3"));
    }
};

// Supplies main() with the application object that widgets and the clipboard need. The include
// after it brings in the moc output, which is necessary because a class with Q_OBJECT is declared
// in a .cpp file.
QTEST_MAIN(TestDataTableEdits)
#include "tst_datatableedits.moc"
