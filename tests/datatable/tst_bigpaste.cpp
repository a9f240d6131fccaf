// Pastes at the size and in the shapes other programs hand over: the whole grid, and
// texts whose lines end in CR LF, LF alone or CR alone.

#include "tbndatatable.h"
#include "tbnstattable.h"

#include "kvundo.h"
#include "tabulondata3.h"
#include "tbntablepage.h"
#include "tbnnumeric.h"
#include "tbntestsupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

namespace {

using Page = TbnTest::TablePage;
using TbnTest::type;

constexpr int A = 0, B = 1, Z = 25;

void pasteAt(TbnDataTable &table, int row, int column, const QString &text)
{
    table.clearSelection();
    table.selectRange(row, column, row, column, 0, true);
    QGuiApplication::clipboard()->setText(text);
    table.paste();
}

QStringList gridColumn(const TbnDataTable &table, int column, int rows)
{
    QStringList texts;
    for (int r = 0; r < rows; ++r)
        texts << table.cellText(r, column);
    return texts;
}

QStringList pageColumn(Page &page, int column, int rows)
{
    QStringList texts;
    for (int r = 0; r < rows; ++r)
        texts << page.col(column).cellForRow(r).text;
    return texts;
}

} // namespace

class TestBigPaste : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TbnTest::clearSettings(); }

    void lineEnds_data();
    void lineEnds();
    void wholeGrid();
    void pastedFrequencyTable_data();
    void pastedFrequencyTable();
};

void TestBigPaste::lineEnds_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("columnB"); // rows 0..4 after the paste at B0

    const QStringList gap{ "1", "", "3", "", "" };
    QTest::newRow("CR LF") << "1\r\n\r\n3\r\n" << gap;
    QTest::newRow("LF") << "1\n\n3\n" << gap;
    QTest::newRow("CR") << "1\r\r3\r" << gap;
    QTest::newRow("LF without the last") << "1\n\n3" << gap;
    QTest::newRow("two empty lines, LF") << "1\n\n\n4\n" << QStringList{ "1", "", "", "4", "" };
    QTest::newRow("two empty lines, CR LF") << "1\r\n\r\n\r\n4\r\n" << QStringList{ "1", "", "", "4", "" };
    QTest::newRow("mixed") << "1\r\n2\n3\r4" << QStringList{ "1", "2", "3", "4", "" };
}

// Each line is one row whatever ends it, empty lines included: a column pasted beside
// another stays in line with it.
void TestBigPaste::lineEnds()
{
    QFETCH(QString, clipboard);
    QFETCH(QStringList, columnB);
    Page page;
    TbnDataTable table;
    table.setGraphic(&page);
    for (int r = 0; r < 5; ++r)
        type(table, r, A, QString::number(10 * (r + 1)));
    type(table, 4, B, QStringLiteral("9")); // overwritten only by a fifth line
    QStringList expected = columnB;
    if (expected.at(4).isEmpty())
        expected[4] = QStringLiteral("9");
    pasteAt(table, 0, B, clipboard);
    QCOMPARE(gridColumn(table, B, 5), expected);
    QCOMPARE(pageColumn(page, B, 5), expected);
    QCOMPARE(gridColumn(table, A, 5), (QStringList{ "10", "20", "30", "40", "50" }));
}

// The full grid, 10000 rows of 26 fields, in one paste and one undo step.
void TestBigPaste::wholeGrid()
{
    Page page;
    TbnDataTable table;
    table.setGraphic(&page);
    TbnStatTable stats;
    stats.setGraphic(&page);
    type(table, 5, B, QStringLiteral("old"));

    // Row r, column c holds r + c / 100: column A 0..9999, column Z r + 0.25.
    QString text;
    text.reserve(10000 * 26 * 10);
    for (int r = 0; r < TbnDataTable::RowCount; ++r) {
        for (int c = 0; c < TbnDataTable::ColumnCount; ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += QString::number(r) + (c == Z ? QStringLiteral(".25") : QString());
        }
        text += QStringLiteral("\r\n");
    }
    KvUndoStack *stack = page.undoStack();
    const int groups = stack->currentGroup();
    pasteAt(table, 0, A, text);

    QCOMPARE(stack->currentGroup(), groups + 1);
    QCOMPARE(table.cellText(0, A), QStringLiteral("0"));
    QCOMPARE(table.cellText(9999, A), QStringLiteral("9999"));
    QCOMPARE(table.cellText(9999, Z), QStringLiteral("9999.25"));
    QCOMPARE(table.cellText(5, B), QStringLiteral("5"));
    QCOMPARE(page.col(Z).cellForRow(9999).value, 9999.25);
    QCOMPARE(page.col(A).rowCount(), 10000);
    const QList<QTableWidgetSelectionRange> selected = table.selectedRanges();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().rowCount(), 10000);
    QCOMPARE(selected.first().columnCount(), 26);

    // Column A: 0..9999, n 10000, sum 9999·10000/2 = 49995000, mean 4999.5.
    table.setCurrentCell(0, A);
    stats.update();
    int shown = -1;
    for (int c = 0; c < stats.columnCount(); ++c)
        if (stats.entries().at(c).column == A)
            shown = c;
    QVERIFY(shown >= 0);
    auto stat = [&](const QString &label) {
        const QTableWidgetItem *it = stats.item(stats.rowLabels().indexOf(label), shown);
        return it ? it->text() : QString();
    };
    QCOMPARE(stat(QStringLiteral("n")), QStringLiteral("10000"));
    QCOMPARE(stat(QStringLiteral("\"Sum\"   SIx")), QStringLiteral("49995000"));
    QCOMPARE(stat(QStringLiteral("\"Mean\"   x_")), QStringLiteral("4999.5"));

    // One undo gives back the grid as it was; redo the paste.
    page.undo();
    table.rebuildGrid();
    QCOMPARE(table.cellText(5, B), QStringLiteral("old"));
    QCOMPARE(table.cellText(9999, Z), QString());
    QCOMPARE(table.cellText(0, A), QString());
    page.redo();
    table.rebuildGrid();
    QCOMPARE(table.cellText(9999, Z), QStringLiteral("9999.25"));
    QCOMPARE(table.cellText(5, B), QStringLiteral("5"));

    // Everything selected and cut: the clipboard holds the grid as pasted, the grid is
    // empty, one undo step brings it all back.
    table.selectAll();
    table.cut();
    // The copy ends its last row with LF alone where the pasted text had CR LF.
    QCOMPARE(QGuiApplication::clipboard()->text().size(), text.size() - 1);
    QCOMPARE(table.cellText(9999, Z), QString());
    QCOMPARE(page.col(A).cellForRow(4999).value, Tbn_MISSING_VALUE);
    table.setCurrentCell(0, A);
    stats.update();
    QCOMPARE(stat(QStringLiteral("n")), QStringLiteral("0"));
    page.undo();
    table.rebuildGrid();
    QCOMPARE(table.cellText(9999, Z), QStringLiteral("9999.25"));
    QCOMPARE(page.col(A).cellForRow(4999).value, 4999.0);
}

void TestBigPaste::pastedFrequencyTable_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("frequencyColumn"); // B made a frequency column first
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("sum");
    // Classes 0-10 twice and 10-20 three times: midpoints 5 and 15, n 5, sum 55.
    QTest::newRow("classes") << "0-10\t2\r\n10-20\t3\r\n" << false << "5" << "55";
    // Values 4 three times and 6 once: n 4, sum 18.
    QTest::newRow("values") << "4\t3\r\n6\t1\r\n" << true << "4" << "18";
    // A negative count weighs nothing: 10-20 once, midpoint 15.
    QTest::newRow("negative count") << "0-10\t-5\r\n10-20\t1\r\n" << false << "1" << "15";
    // A count with no value counts nothing: 4 three times, n 3, sum 12.
    QTest::newRow("count without a value") << "\t5\r\n4\t3\r\n" << true << "3" << "12";
}

// A frequency table pasted in one go is counted as typed cell by cell: the columns'
// types follow the pasted texts and both columns take the weights.
void TestBigPaste::pastedFrequencyTable()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, frequencyColumn);
    QFETCH(QString, n);
    QFETCH(QString, sum);
    Page page;
    for (KvOptionDataSet &ds : page.data.options.dataSets)
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    TbnDataTable table;
    table.setGraphic(&page);
    TbnStatTable stats;
    stats.setGraphic(&page);
    if (frequencyColumn) {
        page.col(B).setUserType(TbnColumnFrequency);
        table.refreshColumnTypes(-1);
    }
    pasteAt(table, 0, A, clipboard);
    for (int column : { A, B }) {
        if (!frequencyColumn && column == A)
            continue; // a class column has no statistics of its own
        table.setCurrentCell(5, column);
        stats.update();
        int shown = -1;
        for (int c = 0; c < stats.columnCount(); ++c)
            if (stats.entries().at(c).column == column)
                shown = c;
        QVERIFY(shown >= 0);
        auto stat = [&](const QString &label) {
            const QTableWidgetItem *it = stats.item(stats.rowLabels().indexOf(label), shown);
            return it ? it->text() : QString();
        };
        QCOMPARE(stat(QStringLiteral("n")), n);
        QCOMPARE(stat(QStringLiteral("\"Sum\"   SIx")), sum);
    }
}

QTEST_MAIN(TestBigPaste)
#include "tst_bigpaste.moc"
