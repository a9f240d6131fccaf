/*
 * Checks the behaviour of the page document TabulonData3: its columns, data set options, labels,
 * column type detection, streaming and link to the data table. Each test builds its own documents,
 * so document changes do not carry over from one test to the next. Tests usually write cell texts
 * and options first, then call the document method in question, and compare the result with values
 * worked out by hand. Where type detection matters, it has to run after the texts are written,
 * either through fixColumnTypes or by reading a streamed page. Selection tests attach a FakeTable,
 * whose real grid widget holds the selection and whose counter shows whether the document asked
 * for cells.
 */
#include <QtTest>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "tabulondata3.h"
#include "tbndatatableservice.h"
#include "tbnregionmap.h"
#include "tbntestsupport.h"

namespace {
// A stand-in for the data table: a small grid that creates items on demand.
class FakeTable : public TbnDataTableService
{
public:
    // 100 rows are enough for the cells the tests select; 26 columns match the letters A to Z, so
    // the row number column, index 26, has no place in the grid.
    FakeTable() : grid(100, 26) {}
    QTableWidgetItem *getOrCreateItem(int row, int column) override
    {
        // Counts requests, not new items: it goes up before the range check, so a refused cell and
        // an existing one count as well. selectDataSetCells relies on this to prove that bad
        // indexes never get as far as the table.
        ++created;
        if (row < 0 || row >= grid.rowCount() || column < 0 || column >= 26)
            return nullptr;
        // The item must be in the grid before it is handed out, because selecting an item works
        // through the table it belongs to. setItem also gives the grid ownership, so the items are
        // freed with it.
        if (!grid.item(row, column))
            grid.setItem(row, column, new QTableWidgetItem);
        return grid.item(row, column);
    }
    QTableWidget *tableWidget() override { return &grid; }
    // Looks at the grid directly instead of through getOrCreateItem, so a check neither creates a
    // cell nor changes the counter. A cell that was never created reads as not selected.
    bool selected(int row, int column) const
    {
        const QTableWidgetItem *it = grid.item(row, column);
        return it && it->isSelected();
    }
    QTableWidget grid;
    int created = 0;
};

// Writes the texts into consecutive rows from firstRow on; other rows keep their content, and an
// empty list changes nothing. Column types are not settled here, so a test that depends on them
// has to trigger detection afterwards.
void fillColumn(TabulonColumn3 &c, const QStringList &texts, int firstRow = 0)
{
    for (int i = 0; i < texts.size(); ++i)
        c.setText(firstRow + i, texts.at(i));
}
} // namespace

// Qt Test finds the private slots by name and runs them. It calls initTestCase once before the
// others, and a slot ending in _data fills the table of rows for the test of the same name, which
// then runs once per row.
class TstPageDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TbnTest::clearSettings(); }
    void construction();
    void assignCopiesColumnsAndOptions();
    void dataSetLabel_data();
    void dataSetLabel();
    void dataSetLabelBeyondAvailable();
    void fixColumnTypes();
    void formulaCountsReadBack();
    void findEmptyColumns_data();
    void findEmptyColumns();
    void labelColumns();
    void fillColumnCombo();
    void graphTypes();
    void cellKindFollowsSelection();
    void selectDataSetCells_data();
    void selectDataSetCells();
};

void TstPageDocument::construction()
{
    TabulonData3 doc;
    QCOMPARE(doc.columns[0].shortName, QStringLiteral("A"));
    QCOMPARE(doc.columns[25].shortName, QStringLiteral("Z"));
    // An untitled column of a new page is named by its own letter.
    QCOMPARE(doc.columns[3].letterIndex(), 3);
    QCOMPARE(doc.columnDisplayName(3, false), QStringLiteral("D"));
    QCOMPARE(doc.columnDisplayName(25, true), QStringLiteral("Z"));
    const TabulonColumn3 &rows = doc.columns[26];
    QCOMPARE(rows.title, QStringLiteral("Row Number"));
    QCOMPARE(rows.shortName, QStringLiteral("Row"));
    QCOMPARE(rows.cells().size(), 10000);
    QCOMPARE(rows.cellForRow(0).text, QStringLiteral("1"));
    // Row indexes start at 0 but the numbers shown start at 1, so the last index, 9999, holds
    // 10000.
    QCOMPARE(rows.cellForRow(9999).value, 10000.0);
    QCOMPARE(rows.cellForRow(9999).frequency, 1.0);
    // Every page has the same row numbers, and nothing writes into them: one list
    // serves all pages (a page would otherwise cost about a megabyte for them alone).
    TabulonData3 other;
    // Compares the addresses of the first cells, not their contents: equal but separate lists
    // would fail here.
    QCOMPARE(&other.columns[26].cells().first(), &rows.cells().first());
    QCOMPARE(other.columns[26].cellForRow(4321).text, QStringLiteral("4322"));
    QVERIFY(!doc.tableFlag);
    QVERIFY(!doc.dataTable());
    // Valid column indexes run from 0 to 26, with 26 being the row numbers. 27 and -1 are the
    // nearest values outside and must give null.
    QVERIFY(!doc.column(27));
    QVERIFY(!doc.column(-1));
}

void TstPageDocument::assignCopiesColumnsAndOptions()
{
    TabulonData3 a;
    fillColumn(a.columns[2], {"1", "2", "3"});
    a.columns[2].title = QStringLiteral("Mass");
    a.options.title = QStringLiteral("Page A");
    a.options.dataSets[3].columns[0] = 2;
    TabulonData3 b;
    b.assign(a);
    QCOMPARE(b.columns[2].cells().size(), 3);
    QCOMPARE(b.columns[2].title, QStringLiteral("Mass"));
    QCOMPARE(b.options.title, QStringLiteral("Page A"));
    QCOMPARE(b.options.dataSets[3].columns[0], 2);
    QCOMPARE(b.columns[26].cells().size(), 10000);
}

void TstPageDocument::dataSetLabel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("slotColumns");
    QTest::addColumn<QStringList>("titles"); // titles of A, B, C
    QTest::addColumn<QString>("label");
    // Names of one character are joined directly, as in "AB". As soon as one name is longer, a
    // carriage return separates them all, as in "Height\rB". The graph type decides how many slots
    // count, so the -1 in the third slot adds nothing to a scatter label, while an unset slot that
    // does count shows as "?".
    QTest::newRow("scatter untitled") << 5 << QList<int>{0, 1, -1} << QStringList{"", "", ""} << "AB";
    QTest::newRow("scatter titled") << 5 << QList<int>{0, 1, -1} << QStringList{"Height", "", ""}
                                    << "Height\rB";
    QTest::newRow("scatter unset y") << 5 << QList<int>{0, -1, -1} << QStringList{"", "", ""} << "A?";
    // Only the first slot counts for this type: it points at C, titled "Age", and the A and B in
    // the other two slots are ignored.
    QTest::newRow("histogram one column") << 8 << QList<int>{2, 0, 1} << QStringList{"", "", "Age"}
                                          << "Age";
    QTest::newRow("triangle short") << 13 << QList<int>{0, 1, 2} << QStringList{"", "", ""} << "ABC";
    QTest::newRow("triangle long") << 13 << QList<int>{0, 1, 2} << QStringList{"", "Sand", ""}
                                   << "A\rSand\rC";
    // Index 40 names no column and is treated like an unset slot.
    QTest::newRow("out-of-range slot") << 5 << QList<int>{0, 40, -1} << QStringList{"", "", ""} << "A?";
}

void TstPageDocument::dataSetLabel()
{
    QFETCH(int, type);
    QFETCH(QList<int>, slotColumns);
    QFETCH(QStringList, titles);
    QFETCH(QString, label);
    TabulonData3 doc;
    for (int i = 0; i < 3; ++i)
        doc.columns[i].title = titles.at(i);
    doc.options.dataSets[0].graphType = type;
    for (int s = 0; s < 3; ++s)
        doc.options.dataSets[0].columns[s] = slotColumns.at(s);
    QCOMPARE(doc.dataSetLabel(0), label);
}

void TstPageDocument::dataSetLabelBeyondAvailable()
{
    TabulonData3 doc;
    doc.options.dataSets[0].graphType = 3; // a pie accepts one data set
    doc.options.dataSets[0].columns[0] = 0;
    doc.options.dataSets[1].columns[0] = 1;
    QCOMPARE(doc.dataSetLabel(0), QStringLiteral("A"));
    // Data set 1 does have a column, B, but lies beyond what the graph type accepts, so its label
    // is empty rather than "B". The index 24 below is the first one past the last data set, 23.
    QCOMPARE(doc.dataSetLabel(1), QString());
    QCOMPARE(doc.dataSetLabel(-1), QString());
    QCOMPARE(doc.dataSetLabel(24), QString());
}

void TstPageDocument::fixColumnTypes()
{
    TabulonData3 doc;
    fillColumn(doc.columns[4], {"10-20", "20-30", "30-40"}); // E intervals
    fillColumn(doc.columns[5], {"3", "5", "2"});             // F numbers
    fillColumn(doc.columns[0], {"1", "2"});                  // A data
    fillColumn(doc.columns[1], {"4", "4"});                  // B chosen as frequency
    // The numbers in A and B alone do not make B a frequency column; the user's choice does, and
    // detection then has to pair it with the data in A.
    doc.columns[1].setUserType(TbnColumnFrequency);
    fillColumn(doc.columns[25], {"1", "2"});                 // Z data, Y group
    fillColumn(doc.columns[24], {"1-2", "2-3"});
    doc.fixColumnTypes();
    QCOMPARE(doc.columns[5].type(), TbnColumnFrequency);
    QCOMPARE(doc.columns[5].partnerType, TbnColumnGroup);
    QCOMPARE(doc.columns[1].type(), TbnColumnFrequency);
    QCOMPARE(doc.columns[1].partnerType, TbnColumnData);
    QCOMPARE(doc.columns[25].type(), TbnColumnFrequency); // Z takes part as a right-hand column
    // G is empty and stands to the right of F, which has just become a frequency column. It must
    // stay a data column.
    QCOMPARE(doc.columns[6].type(), TbnColumnData);
}

// Counts that formula columns write are frequency columns again when the saved page is
// read: FREQTABLE(A) in B writes C; GROUPE(A) in E counts into the classes E holds (F
// receives) and GROUPE(A) in H into the classes of G. A type the user gave the counts
// stays.
void TstPageDocument::formulaCountsReadBack()
{
    TabulonData3 doc;
    fillColumn(doc.columns[0], {"2", "2", "5", "12", "15", "22"});
    fillColumn(doc.columns[1], {"2", "5", "12", "15", "22"});
    // The counts follow from A: 2 occurs twice and 5, 12, 15 and 22 once each. For the classes
    // further down, 2, 2 and 5 fall into 0-10, 12 and 15 into 10-20, and 22 into 20-30, which
    // gives 3, 2, 1.
    fillColumn(doc.columns[2], {"2", "1", "1", "1", "1"});
    fillColumn(doc.columns[4], {"0-10", "10-20", "20-30"});
    fillColumn(doc.columns[5], {"3", "2", "1"});
    fillColumn(doc.columns[6], {"0-10", "10-20", "20-30"});
    fillColumn(doc.columns[7], {"3", "2", "1"});
    const QList<QPair<int, QString>> formulas = {{1, "FREQTABLE(A)"}, {4, "GROUPE(A)"}, {7, "GROUPE(A)"}};
    for (const auto &f : formulas) {
        doc.columns[f.first].setUserType(TbnColumnFormula);
        doc.columns[f.first].formula = f.second;
    }
    // The first pass leaves C automatic, so reading must detect it as frequency. The second sets
    // it to data by hand, and that choice has to survive both streaming and detection.
    for (bool chosen : {false, true}) {
        doc.columns[2].setUserType(chosen ? TbnColumnData : TbnColumnAuto);
        const QByteArray bytes = TbnTest::streamed(doc);
        TabulonData3 read;
        QDataStream in(bytes);
        // The layout of streamed Qt types depends on the stream version, so it has to be set
        // before the first read.
        in.setVersion(QDataStream::Qt_4_6);
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(read.columns[1].type(), TbnColumnFormula);
        QCOMPARE(read.columns[2].type(), chosen ? TbnColumnData : TbnColumnFrequency);
        QCOMPARE(read.columns[2].userType(), chosen ? TbnColumnData : TbnColumnAuto);
        // E was set to formula before saving, yet reads back as group because it holds the
        // classes. H likewise becomes frequency, while B, which holds plain values, stays a
        // formula column.
        QCOMPARE(read.columns[4].type(), TbnColumnGroup);
        QCOMPARE(read.columns[5].type(), TbnColumnFrequency);
        QCOMPARE(read.columns[5].partnerType, TbnColumnGroup);
        QCOMPARE(read.columns[6].type(), TbnColumnGroup);
        QCOMPARE(read.columns[7].type(), TbnColumnFrequency);
        QCOMPARE(read.columns[7].partnerType, TbnColumnGroup);
    }
}

void TstPageDocument::findEmptyColumns_data()
{
    QTest::addColumn<QList<int>>("filled"); // columns that hold a number
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    QList<int> allButY;
    for (int i = 0; i < 26; ++i)
        if (i != 24)
            allButY << i;
    // The count is the number of further columns needed after the first, so 2 asks for three empty
    // neighbours and 0 for a single column. The search begins at the start column itself, and the
    // result is the first column of the run, or -1.
    QTest::newRow("after A and B") << QList<int>{0, 1} << -1 << 2 << 2;
    // C is empty but D is not, so the first free run of three is E, F, G and the result is 4.
    QTest::newRow("gap too small") << QList<int>{0, 1, 3} << -1 << 2 << 4;
    QTest::newRow("only Y empty") << allButY << -1 << 2 << -1;
    QTest::newRow("only Y empty, count 0") << allButY << -1 << 0 << 24;
    QTest::newRow("start 26") << QList<int>{} << 26 << 2 << -1;
    // Y and Z are free, but a third column would be index 26, the row numbers, which cannot be
    // part of the run.
    QTest::newRow("span past Z") << QList<int>{} << 24 << 2 << -1;
    QTest::newRow("from start") << QList<int>{} << 5 << 2 << 5;
}

void TstPageDocument::findEmptyColumns()
{
    QFETCH(QList<int>, filled);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, expected);
    TabulonData3 doc;
    // One filled cell is enough to make a column count as used, even when the rows above it are
    // empty.
    for (int c : filled)
        doc.columns[c].setText(3, QStringLiteral("7"));
    QCOMPARE(doc.findEmptyColumns(start, count), expected);
}

void TstPageDocument::labelColumns()
{
    TabulonData3 doc;
    QCOMPARE(doc.labelColumnCount(), 0);
    QCOMPARE(doc.rowLabel(0), QString());
    fillColumn(doc.columns[1], {"Red", "Blue", "Green"});
    fillColumn(doc.columns[3], {"Dog", "Cat"});
    fillColumn(doc.columns[2], {"1", "2", "3"});
    doc.fixColumnTypes(); // the setters leave type detection to whoever edits
    QCOMPARE(doc.labelColumnCount(), 2);
    QCOMPARE(doc.rowLabel(1), QStringLiteral("Blue"));
    QStringList texts;
    // Asks for three texts from the second label column. That is D, because C holds numbers and is
    // skipped; its missing third row comes back as an empty string, so the list has the requested
    // length.
    doc.labelColumnTexts(texts, 3, 2);
    QCOMPARE(texts, QStringList({"Dog", "Cat", ""}));
    texts.clear();
    doc.labelColumnTexts(texts, 0, 3); // no third label column
    QVERIFY(texts.isEmpty());

    // A label column is not empty for quick grouping, and neither is a masked one.
    doc.columns[0].setText(0, QStringLiteral("x"));
    doc.columns[0].setKind(0, TbnCellMasked);
    QCOMPARE(doc.findEmptyColumns(0, 0), 4);
}

void TstPageDocument::fillColumnCombo()
{
    TabulonData3 doc;
    fillColumn(doc.columns[0], {"1", "2"});
    doc.columns[0].title = QStringLiteral("Height");
    fillColumn(doc.columns[1], {"a", "b"});     // label: left out
    fillColumn(doc.columns[2], {"3", "4"});
    doc.columns[2].title = QStringLiteral("h");  // one character: not shown
    doc.columns[4].setUserType(TbnColumnFormula);
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    doc.fillColumnCombo(&combo);
    QStringList items;
    QList<int> data;
    for (int i = 0; i < combo.count(); ++i) {
        items << combo.itemText(i);
        data << combo.itemData(i).toInt();
    }
    // Empty automatic columns read as data, so every untouched column is offered.
    QCOMPARE(items.mid(0, 4), QStringList({"<Select Column>", "A - Height", "C", "D"}));
    QCOMPARE(data.mid(0, 4), QList<int>({-1, 0, 2, 3}));
    QVERIFY(items.contains(QStringLiteral("E")));
    QVERIFY(!items.contains(QStringLiteral("B")));
    // The prompt entry plus the 26 letter columns without B. The earlier entry "old" is gone and
    // the row number column is not offered. Since B is missing, positions and column indexes
    // differ, which is why each entry carries its column index as data, with -1 for the prompt.
    QCOMPARE(combo.count(), 1 + 25);
    doc.fillColumnCombo(nullptr); // no crash
}

void TstPageDocument::graphTypes()
{
    TabulonData3 doc;
    doc.setAllGraphTypes(3);
    QVERIFY(doc.isPieOrDividedBar());
    QCOMPARE(doc.options.General_StartGraphType, 3);
    QCOMPARE(doc.options.dataSets[23].graphType, 3);
    doc.setAllGraphTypes(24);
    QVERIFY(doc.isPieOrDividedBar());
    doc.setAllGraphTypes(8);
    QVERIFY(!doc.isPieOrDividedBar());
    // Without an explicit type the document's own type is used and returned, even when there is no
    // button to change. An explicit type takes precedence over it, and one without an icon, such
    // as 99, is still returned unchanged.
    QCOMPARE(doc.applyGraphTypeIcon(nullptr), 8);
    QPushButton button;
    QCOMPARE(doc.applyGraphTypeIcon(&button, 5), 5);
    QCOMPARE(doc.applyGraphTypeIcon(&button, 99), 99);
    QCOMPARE(TabulonData3::graphTypeIconPath(24), QStringLiteral(":/graphtypes/graphDividedBar.png"));
    QCOMPARE(TabulonData3::graphTypeIconPath(15), QStringLiteral(":/graphtypes/graphbar.png"));
    QCOMPARE(TabulonData3::graphTypeIconPath(0), QString());
}

void TstPageDocument::cellKindFollowsSelection()
{
    TabulonData3 doc;
    fillColumn(doc.columns[0], {"1", "2", "3"});
    doc.columns[0].setKind(2, TbnCellMasked);
    QCOMPARE(doc.cellKind(0, 0), 1);
    FakeTable table;
    doc.setDataTable(&table);
    table.getOrCreateItem(0, 0)->setSelected(true);
    table.getOrCreateItem(2, 0)->setSelected(true);
    QCOMPARE(doc.cellKind(0, 0), 2); // selected normal cell shows as highlighted
    QCOMPARE(doc.cellKind(1, 0), 1);
    QCOMPARE(doc.cellKind(2, 0), 3); // masked stays masked
    // This cell lies outside the grid in both directions, and column 40 below does not exist in
    // the document either. Both count as normal, 1.
    QCOMPARE(doc.cellKind(5000, 26), 1);
    QCOMPARE(doc.cellKind(0, 40), 1);
    doc.clearTableSelection();
    QCOMPARE(doc.cellKind(0, 0), 1);
}

void TstPageDocument::selectDataSetCells_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("selected");
    // Data set 1 uses columns C, D, E; the point is row 4.
    QTest::newRow("histogram: first slot") << 8 << QList<int>{2};
    QTest::newRow("scatter: two slots") << 5 << QList<int>{2, 3};
    QTest::newRow("residuals: two slots") << 12 << QList<int>{2, 3};
    QTest::newRow("triangle: three slots") << 13 << QList<int>{2, 3, 4};
}

void TstPageDocument::selectDataSetCells()
{
    QFETCH(int, type);
    QFETCH(QList<int>, selected);
    TabulonData3 doc;
    doc.selectDataSetCells(1, 4); // no table: nothing
    FakeTable table;
    doc.setDataTable(&table);
    table.getOrCreateItem(0, 0)->setSelected(true);
    KvOptionDataSet &ds = doc.options.dataSets[1];
    ds.graphType = type;
    ds.columns[0] = 2;
    ds.columns[1] = 3;
    ds.columns[2] = 4;
    QList<TbnRegionRec> regions{TbnRegionRec(QRectF(0, 0, 4, 4), 1, 4)};
    // The region carries data set 1 and point row 4, which lead to the cells to select. The result
    // is 1 for each graph type here, even when three cells are selected, so it is not a cell
    // count.
    QCOMPARE(doc.selectRegionCells(regions), 1);
    // Goes through all three assigned columns, so a slot that the graph type does not use is also
    // checked to have stayed unselected.
    for (int c = 2; c <= 4; ++c)
        QCOMPARE(table.selected(4, c), selected.contains(c));
    QVERIFY(table.selected(0, 0)); // the earlier selection stays
    // Bad indexes do nothing.
    const int before = table.created;
    // 24 is the first data set index past the end and 10000 the first row past the last, 9999.
    doc.selectDataSetCells(24, 4);
    doc.selectDataSetCells(1, 10000);
    doc.selectDataSetCells(1, -1);
    QCOMPARE(table.created, before);
}

// The tests use widgets, so the generated main function has to set up a QApplication before
// running them. The moc include is needed because the Q_OBJECT class is declared in a source file
// rather than a header.
QTEST_MAIN(TstPageDocument)
#include "tst_pagedocument.moc"
