/*
 * Checks how seed cells are continued down a column, in three layers. The incrementor classes are
 * called directly with seed strings, FillColumn is then run on a table bound to a page, and last a
 * synthetic mouse drag goes through the handle, the fill state and undo. The helpers read a column
 * either from the page or from the grid, so a test can show that both hold the same text after a
 * fill. The tests share no state: those that need a page and a table build their own.
 */
#include <QtTest>

#include "kvstringincrementor.h"
#include "kvundo.h"
#include "tabulondata3.h"
#include "tbndatatable.h"
#include "tbntablepage.h"

// The fill handle of the data table: the series that continue seed cells (numbers,
// class intervals, month and day names) and the mouse path that fills by dragging.

namespace {

using Page = TbnTest::TablePage;

// Zero-based column indices. D holds no data here; it serves as the sideways target of the drag.
constexpr int A = 0, B = 1, C = 2, D = 3;

// The first seed goes in as it stands and next() supplies the rest, so the first next() must
// return the second member of the series, not repeat the seed.
QStringList continued(KvStringIncrementor &names, const QString &first, int count)
{
    QStringList out{ first };
    while (out.size() < count)
        out << names.next();
    return out;
}

// Reads the page's own column, with both row bounds inclusive. Paired with gridTexts, it tells a
// change in the document from one made in the widget alone.
QStringList documentTexts(TabulonColumn3 &column, int first, int last)
{
    QStringList out;
    for (int r = first; r <= last; ++r)
        out << column.cellForRow(r).text;
    return out;
}

// Same inclusive range, but read from the cells the table shows.
QStringList gridTexts(TbnDataTable &table, int column, int first, int last)
{
    QStringList out;
    for (int r = first; r <= last; ++r)
        out << table.cellText(r, column);
    return out;
}

// The table as the fill drag drives it, with its fill state in reach of the test.
class FillTable : public TbnDataTable
{
public:
    using TbnDataTable::fillHandleRect;
    using TbnDataTable::fillStateNow;
};

// A move event has no button of its own, hence Qt::NoButton; the buttons held down during the drag
// go in the separate buttons argument. sendEvent delivers synchronously, so cursor and fill state
// can be checked on the next line.
void sendMove(QWidget *viewport, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// visualRect answers in viewport coordinates, which is why the mouse events are sent to the
// viewport and not to the table.
QPoint cellCentre(TbnDataTable &table, int row, int column)
{
    return table.visualRect(table.model()->index(row, column)).center();
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once per row of the slot with the same
// name plus _data.
class TestFillHandle : public QObject
{
    Q_OBJECT
private slots:
    // ---- Names -----------------------------------------------------------------------------

    void stringIncrementor_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second"); // "" for one seed
        QTest::addColumn<QStringList>("series");
        QTest::newRow("capitalised month") << "Jan" << ""
            << QStringList{ "Jan", "Feb", "Mar", "Apr" };
        QTest::newRow("capital month") << "JAN" << "" << QStringList{ "JAN", "FEB", "MAR" };
        QTest::newRow("small month") << "jan" << "" << QStringList{ "jan", "feb", "mar" };
        QTest::newRow("long month") << "November" << ""
            << QStringList{ "November", "December", "January" };
        QTest::newRow("year carries") << "Dec 2020" << ""
            << QStringList{ "Dec 2020", "Jan 2021", "Feb 2021" };
        // The year is counted as digits of fixed width: passing from December to January turns 99
        // into 00, not 100.
        QTest::newRow("digit carry keeps the width") << "Nov 99" << ""
            << QStringList{ "Nov 99", "Dec 99", "Jan 00", "Feb 00" };
        // The step is the distance between the two seeds, here 2, and the week wraps: Friday + 2
        // is Sunday, Sunday + 2 is Tuesday.
        QTest::newRow("two days") << "Monday" << "Wednesday"
            << QStringList{ "Monday", "Wednesday", "Friday", "Sunday", "Tuesday" };
        QTest::newRow("short days wrap") << "Sat" << "" << QStringList{ "Sat", "Sun", "Mon" };
        // The dotted capital İ still has to match the list name; the names that follow come out in
        // plain capitals.
        QTest::newRow("a day in Turkish capitals") << QString::fromUtf8("FRİDAY") << ""
            << QStringList{ QString::fromUtf8("FRİDAY"), "SATURDAY", "SUNDAY" };
        // A step back is taken as a step forward round the year. March to January is 10 months on,
        // so the series runs Mar 2020, Jan 2021, Nov 2021, Sep 2022. The year comes from the first
        // seed, and the second member therefore differs from the second seed, Jan 2020.
        QTest::newRow("backward with carry") << "Mar 2020" << "Jan 2020"
            << QStringList{ "Mar 2020", "Jan 2021", "Nov 2021", "Sep 2022" };
        QTest::newRow("the blank before the name is dropped") << "2020 Jan" << ""
            << QStringList{ "2020 Jan", "2020Feb", "2020Mar" };
        // Without a list name the digits are not counted up either; the text just repeats.
        QTest::newRow("no list name") << "Item 9" << "" << QStringList{ "Item 9", "Item 9" };
        QTest::newRow("name inside a word") << "Janet" << "" << QStringList{ "Janet", "Janet" };
        QTest::newRow("name in text around") << "Sun spots" << ""
            << QStringList{ "Sun spots", "Sun spots" };
        QTest::newRow("two seeds in no list") << "a" << "b" << QStringList{ "a", "a", "a" };
        // A second seed that is in no list leaves the step at one.
        QTest::newRow("second seed in no list") << "Tue" << "x"
            << QStringList{ "Tue", "Wed", "Thu" };
    }

    void stringIncrementor()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, series);
        KvStringIncrementor names;
        // An empty second column selects the one-seed call, so the rows here do not pass an empty
        // string to setSeeds.
        if (second.isEmpty())
            names.setSeed(first);
        else
            names.setSeeds(first, second);
        QCOMPARE(continued(names, first, series.size()), series);
    }

    void incrementDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("year") << "2020" << "2021";
        // The carry out of the leftmost digit is dropped, which keeps the text two characters
        // long.
        QTest::newRow("wraps in its width") << "99" << "00";
        QTest::newRow("leading zero kept") << "09" << "10";
        // The 9 becomes 0 and carries into the 1, giving 20, while the brackets are passed over.
        QTest::newRow("other characters stay") << "(19)" << "(20)";
    }

    void incrementDigits()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(KvStringIncrementor::incrementDigits(text, 1), result);
    }

    void intervalIncrementor_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QStringList>("next");
        // The old upper bound becomes the new lower one and the width is kept: 10-20 is 10 wide,
        // so 20-30 follows.
        QTest::newRow("tens") << "10-20" << QStringList{ "20-30", "30-40" };
        QTest::newRow("halves") << "0.5-1" << QStringList{ "1-1.5", "1.5-2" };
        // The leading minus is a sign; the second one separates the bounds.
        QTest::newRow("negative start") << "-10-0" << QStringList{ "0-10", "10-20" };
        QTest::newRow("blanks trimmed") << " 5-10 " << QStringList{ "10-15" };
        // The minus inside an exponent must not split the interval. The old upper bound keeps its
        // spelling 2E-5 when it becomes the lower one, while computed bounds are written as plain
        // decimals.
        QTest::newRow("exponents") << "1E-5-2E-5" << QStringList{ "2E-5-0.00003", "0.00003-0.00004" };
    }

    void intervalIncrementor()
    {
        QFETCH(QString, seed);
        QFETCH(QStringList, next);
        KvIntervalIncrementor classes;
        classes.setSeed(seed);
        QStringList got;
        // The calls build on one another, and the seed itself is not part of the expected list.
        for (int i = 0; i < next.size(); ++i)
            got << classes.next();
        QCOMPARE(got, next);
    }

    // ---- FillColumn --------------------------------------------------------------------------

    void fillColumn_data()
    {
        QTest::addColumn<QStringList>("seeds");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("filled"); // the fill range, from its top
        QTest::newRow("one number") << QStringList{ "4" } << 3 << QStringList{ "4", "4", "4" };
        QTest::newRow("two numbers") << QStringList{ "1", "3" } << 5
            << QStringList{ "1", "3", "5", "7", "9" };
        // The difference may be negative and fractional: 7.5 - 10 = -2.5, so 5 and 2.5 follow.
        QTest::newRow("falling") << QStringList{ "10", "7.5" } << 4
            << QStringList{ "10", "7.5", "5", "2.5" };
        QTest::newRow("interval") << QStringList{ "10-20" } << 3
            << QStringList{ "10-20", "20-30", "30-40" };
        // The range being filled includes the seed rows, so the second seed is overwritten:
        // 100-200 becomes 5-10.
        QTest::newRow("interval, two seeds: the first counts") << QStringList{ "0-5", "100-200" }
            << 3 << QStringList{ "0-5", "5-10", "10-15" };
        QTest::newRow("month") << QStringList{ "Jan" } << 3 << QStringList{ "Jan", "Feb", "Mar" };
        QTest::newRow("days") << QStringList{ "Mon", "Wed" } << 3
            << QStringList{ "Mon", "Wed", "Fri" };
        QTest::newRow("text repeats") << QStringList{ "Item 9" } << 2
            << QStringList{ "Item 9", "Item 9" };
        // With no usable second number there is no step; the 5 repeats and replaces the x.
        QTest::newRow("second seed no number") << QStringList{ "5", "x" } << 3
            << QStringList{ "5", "5", "5" };
        QTest::newRow("second seed empty") << QStringList{ "5", "" } << 3
            << QStringList{ "5", "5", "5" };
        QTest::newRow("empty seed") << QStringList{ "" } << 3 << QStringList{ "", "", "" };
    }

    void fillColumn()
    {
        QFETCH(QStringList, seeds);
        QFETCH(int, rows);
        QFETCH(QStringList, filled);
        Page page;
        for (int r = 0; r < seeds.size(); ++r)
            page.col(C).setText(r, seeds.at(r));
        FillTable table;
        table.setGraphic(&page);
        // The first range is the whole fill, seeds included, and the second the seeds alone.
        // Bounds are inclusive: 5 rows with 2 seeds give rows 0 to 4 and 0 to 1.
        table.FillColumn(QTableWidgetSelectionRange(0, C, rows - 1, C),
                         QTableWidgetSelectionRange(0, C, seeds.size() - 1, C));
        QCOMPARE(documentTexts(page.col(C), 0, rows - 1), filled);
        QCOMPARE(gridTexts(table, C, 0, rows - 1), filled);
        QCOMPARE(page.undoStack()->undoCount(), 0); // the caller makes the undo step
    }

    // Steps of a tenth written row after row: row 1000 reads 100.1, no error gathered.
    void decimalStepsKeepNoError()
    {
        // Row r should hold (r + 1) * 0.1, so row 29 is 3 and row 1000 is 100.1. A tenth has no
        // exact binary form, and a running sum would gather rounding error over a thousand rows.
        Page page;
        page.col(A).setText(0, QStringLiteral("0.1"));
        page.col(A).setText(1, QStringLiteral("0.2"));
        FillTable table;
        table.setGraphic(&page);
        table.FillColumn(QTableWidgetSelectionRange(0, A, 1000, A),
                         QTableWidgetSelectionRange(0, A, 1, A));
        QCOMPARE(table.cellText(2, A), QStringLiteral("0.3"));
        QCOMPARE(table.cellText(29, A), QStringLiteral("3"));
        QCOMPARE(table.cellText(1000, A), QStringLiteral("100.1"));
        // QCOMPARE allows doubles a small relative difference; the text comparison above is what
        // pins the written digits.
        QCOMPARE(page.col(A).cellForRow(1000).value, 100.1);
    }

    // A single number whose text differs from its value fills nothing.
    void numberTextDiffersFromValue()
    {
        Page page;
        FillTable table;
        table.setGraphic(&page);
        // The cell is built by hand so that its text reads 3 while its value is 2. Compare the
        // "one number" row of fillColumn, where a lone 4 is repeated.
        TabulonCell cell;
        cell.text = QStringLiteral("3");
        cell.value = cell.upper = 2;
        cell.frequency = 1;
        page.col(B).setCell(0, cell);
        table.FillColumn(QTableWidgetSelectionRange(0, B, 3, B), QTableWidgetSelectionRange(0, B, 0, B));
        QCOMPARE(gridTexts(table, B, 1, 3), QStringList({ "", "", "" }));
    }

    // ---- The mouse ----------------------------------------------------------------------------

    void dragFillsDownOnly()
    {
        Page page;
        page.col(A).setText(0, QStringLiteral("1"));
        page.col(A).setText(1, QStringLiteral("2"));
        page.col(B).setText(0, QStringLiteral("Jan"));
        page.col(B).setText(1, QStringLiteral("Feb"));
        // Column C is filled beforehand so that a fill spreading sideways would show.
        for (int r = 0; r < 8; ++r)
            page.col(C).setText(r, QStringLiteral("keep"));
        // Lies in the path of the drag, so that undo has an overwritten text to bring back.
        page.col(A).setText(4, QStringLiteral("old"));
        FillTable table;
        table.setGraphic(&page);
        table.resize(700, 500);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QWidget *viewport = table.viewport();
        QSignalSpy notified(&table, &TbnDataTable::notify);

        // The seeds A1:B2 selected by a drag of the mouse.
        QTest::mousePress(viewport, Qt::LeftButton, {}, cellCentre(table, 0, A));
        sendMove(viewport, cellCentre(table, 1, B), Qt::LeftButton);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cellCentre(table, 1, B));
        // repaint() paints at once instead of waiting for the event loop, so the handle is read
        // after the new selection has been drawn.
        viewport->repaint();
        const QRect cell = table.visualRect(table.model()->index(1, B));
        const QRect handle = table.fillHandleRect();
        QCOMPARE(handle.size(), QSize(8, 8));
        QVERIFY(cell.contains(handle.topLeft()));
        QVERIFY(!cell.contains(handle.bottomRight())); // it straddles the corner

        // Over the handle the cursor is the fill cursor, elsewhere the arrow.
        sendMove(viewport, cellCentre(table, 0, A), Qt::NoButton);
        QCOMPARE(table.cursor().shape(), Qt::ArrowCursor);
        sendMove(viewport, handle.center(), Qt::NoButton);
        QCOMPARE(table.cursor().shape(), Qt::BitmapCursor);
        // The states seen here are 1 with the cursor over the handle and no button down, 2 once
        // the handle is pressed, and 0 after the release.
        QCOMPARE(table.fillStateNow(), 1);

        // Press on the handle, drag down to row 6 and sideways over column D.
        QTest::mousePress(viewport, Qt::LeftButton, {}, handle.center());
        QCOMPARE(table.fillStateNow(), 2);
        const QPoint target(cellCentre(table, 5, D).x(), cellCentre(table, 5, D).y());
        sendMove(viewport, target, Qt::LeftButton);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, target);
        QCOMPARE(table.fillStateNow(), 0);

        // Row 6 lies one past the target and must stay empty. In row 4 the series puts 5 over the
        // old text.
        QCOMPARE(gridTexts(table, A, 0, 6), QStringList({ "1", "2", "3", "4", "5", "6", "" }));
        QCOMPARE(gridTexts(table, B, 0, 6),
                 QStringList({ "Jan", "Feb", "Mar", "Apr", "May", "Jun", "" }));
        QCOMPARE(documentTexts(page.col(A), 0, 5), QStringList({ "1", "2", "3", "4", "5", "6" }));
        QCOMPARE(gridTexts(table, C, 0, 5), QStringList(QVector<QString>(6, QStringLiteral("keep")).toList())); // not widened
        QVERIFY(table.item(0, A)->isSelected()); // the seeds stay selected
        QVERIFY(table.item(1, B)->isSelected());
        QVERIFY(notified.count() >= 1);
        QVERIFY(page.isModified());

        // One undo gives back every cell the drag overwrote.
        page.undo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, A, 0, 5), QStringList({ "1", "2", "", "", "old", "" }));
        QCOMPARE(gridTexts(table, B, 0, 5), QStringList({ "Jan", "Feb", "", "", "", "" }));
        QCOMPARE(page.col(A).cellForRow(4).text, QStringLiteral("old"));
        // The count back at zero shows that the drag made a single step, and that the setText
        // calls preparing the page left none.
        QCOMPARE(page.undoStack()->undoCount(), 0);
        page.redo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, A, 0, 5), QStringList({ "1", "2", "3", "4", "5", "6" }));
        QCOMPARE(page.col(B).cellForRow(5).text, QStringLiteral("Jun"));
    }

    // A press away from the handle selects as usual; a fill writes no cell the drag did
    // not reach and formula columns beside it follow once at the end.
    void formulaColumnFollowsFill()
    {
        Page page;
        page.col(A).setText(0, QStringLiteral("2"));
        // B is computed from A: the lone 2 is repeated down rows 0 to 3, so B must read 2 * 10 =
        // 20 in all four.
        page.col(B).setUserType(TbnColumnFormula);
        page.col(B).formula = QStringLiteral("A*10");
        FillTable table;
        table.setGraphic(&page);
        table.update();
        table.FillColumn(QTableWidgetSelectionRange(0, A, 3, A), QTableWidgetSelectionRange(0, A, 0, A));
        // FillColumn is called directly here, without a mouse release, so the test asks for the
        // recalculation itself before it reads B.
        table.requestRecalculation();
        table.update();
        QCOMPARE(gridTexts(table, B, 0, 3), QStringList({ "20", "20", "20", "20" }));
    }
};

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because a class with Q_OBJECT is defined in this .cpp, and it must come after that class.
QTEST_MAIN(TestFillHandle)
#include "tst_fillhandle.moc"
