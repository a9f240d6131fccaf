// The statistics table: which entries it shows and how they are headed, its rows and
// groups, the values it fills and follows, and the texts it copies.

#include "tbnstattable.h"

#include "tbndatatable.h"

#include "kvoptiondataset.h"
#include "tabuloncompatibility.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnheaderviews.h"
#include "tbntestsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QtTest>

#include <memory>

namespace {

// Gives a page whose series all lack a column and whose quick statistics are all off, so a table
// bound to it lists nothing but the current column, A. Tests then switch on just what they need.
// The caller owns the page and keeps it alive for as long as its document pointer is used.
std::unique_ptr<TabulonWidget> newPage()
{
    auto page = std::make_unique<TabulonWidget>(true, true, 1.0);
    TabulonData3 *doc = page->document();
    // A column number of -1 stands for no column. A histogram without its first column is not
    // complete, so none of these series makes an entry until setSeries() gives it one.
    for (KvOptionDataSet &ds : doc->options.dataSets) {
        ds.graphType = TbnGraphType::histogram;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
        ds.ignoreData = ds.hideGraph = false;
    }
    for (bool &flag : doc->options.quickStats)
        flag = false;
    // With no series and no flag set, this column alone decides what the table shows; the tests
    // that call fill() on column 0 and nothing else depend on it.
    doc->currentColumn = 0;
    return page;
}

// Types the values into the column from row 0 downwards. Cells below the last value keep what they
// had, so a shorter list does not shorten a column. QString::number() writes six significant
// digits by default, so values needing more digits would reach the cell rounded.
void fill(TabulonData3 *doc, int column, const QVector<double> &values)
{
    for (int i = 0; i < values.size(); ++i)
        doc->columns[column].setText(i, QString::number(values.at(i)));
}

// Five pairs in A and B, ten in D and E: the data of the pages whose series fit apart.
void fillTwoPairs(TabulonData3 *doc)
{
    fill(doc, 0, {1, 2, 3, 4, 5});
    fill(doc, 1, {2, 4, 5, 4, 5});
    fill(doc, 3, {1, 2, 2, 3, 3, 3, 4, 5, 5, 6});
    fill(doc, 4, {3, 5, 4, 7, 6, 8, 9, 11, 10, 13});
}

// Sets all three columns each time, so a column left out of the call becomes -1 and an earlier
// choice does not linger. Calling it with c0 = -1 is how a test takes a series out of the table
// again.
void setSeries(TabulonData3 *doc, int series, int type, int c0, int c1 = -1, int c2 = -1,
               QColor color = QColor())
{
    KvOptionDataSet &ds = doc->options.dataSets[series];
    ds.graphType = type;
    ds.columns[0] = c0;
    ds.columns[1] = c1;
    ds.columns[2] = c2;
    // An invalid colour, the default, leaves the pen as it is. Otherwise a copy of the pen is
    // recoloured and set back, which keeps its other properties.
    if (color.isValid()) {
        KvPen pen = ds.pen();
        pen.setColor(color);
        ds.setPen(pen);
    }
}

// Counts over rowCount(), which may be larger than the number of labels. The surplus rows are
// hidden by the table and so add nothing here.
int visibleRows(const TbnStatTable &table)
{
    int n = 0;
    for (int r = 0; r < table.rowCount(); ++r)
        n += table.isRowHidden(r) ? 0 : 1;
    return n;
}

// A cell without an item and a cell with an empty text both read as an empty string, so tests
// expecting an empty cell accept either. A row of -1 also reads as empty, which matters when the
// row comes from rowOf() or rowIn().
QString cell(const TbnStatTable &table, int row, int column)
{
    const QTableWidgetItem *item = table.item(row, column);
    return item ? item->text() : QString();
}

// A section without a header item gives an empty text instead of being skipped, so the list has
// one entry per column and its positions match the column numbers.
QStringList headers(const TbnStatTable &table)
{
    QStringList list;
    for (int c = 0; c < table.columnCount(); ++c)
        list << (table.horizontalHeaderItem(c) ? table.horizontalHeaderItem(c)->text() : QString());
    return list;
}

// Finds the first row with exactly this label, markup included, or -1. Labels such as "Column"
// stand once in each summary group, so rows of the second summary need rowIn() instead.
int rowOf(const TbnStatTable &table, const QString &label)
{
    return table.rowLabels().indexOf(label);
}

// The row labelled label in the group whose heading holds heading (the count-th such
// group, from 0); -1 when there is none.
int rowIn(const TbnStatTable &table, const QString &heading, const QString &label, int count = 0)
{
    const QStringList &labels = table.rowLabels();
    int found = -1;
    bool inside = false;
    for (int r = 0; r < labels.size(); ++r) {
        const QString &l = labels.at(r);
        // found starts at -1 and, because && stops early, goes up only on headings that match.
        // With count 1 and two summary groups, the first heading makes it 0 and stays outside, the
        // second makes it 1 and opens the search. Matching by contained text lets a heading be
        // found whether it begins with "+ " or "- ".
        if (KvEquationHeaderView::isGroupLabel(l)) {
            inside = l.contains(heading) && ++found == count;
            continue;
        }
        if (inside && l == label)
            return r;
    }
    return -1;
}

// The rows of the group whose heading holds heading.
QList<int> rowsOf(const TbnStatTable &table, const QString &heading)
{
    // Collects the rows of each matching group, so a heading that occurs twice, such as the
    // summaries, gives the rows of both. The heading rows themselves are left out, and an unknown
    // heading gives an empty list.
    const QStringList &labels = table.rowLabels();
    QList<int> rows;
    bool inside = false;
    for (int r = 0; r < labels.size(); ++r) {
        if (KvEquationHeaderView::isGroupLabel(labels.at(r)))
            inside = labels.at(r).contains(heading);
        else if (inside)
            rows << r;
    }
    return rows;
}

// A statistics table that counts how often a row is measured for its height.
class MeasuringStatTable : public TbnStatTable
{
public:
    // Mutable because the counting happens in sizeHintForRow(), which is const.
    mutable int measured = 0;
    // The height a row's contents ask for, measured without counting.
    int contentsHeight(int row) const
    {
        // The height is the larger of what the cells and the row header ask for, kept within the
        // header's section limits. The base class method is named explicitly, so the call does not
        // go through the override below and leaves the count alone.
        const QHeaderView *rows = verticalHeader();
        return qBound(rows->minimumSectionSize(),
                      qMax(TbnStatTable::sizeHintForRow(row), rows->sectionSizeHint(row)),
                      rows->maximumSectionSize());
    }

protected:
    // The view calls this virtual method when it sizes a row to its contents, so each call counts
    // as one measurement.
    int sizeHintForRow(int row) const override
    {
        ++measured;
        return TbnStatTable::sizeHintForRow(row);
    }
};

// Lets the table lay out what it has put off.
void settle(TbnStatTable &table)
{
    // Posted events are delivered first, then the rest of the event queue. Asking the header for
    // its length makes it carry out a layout or resize it still holds back, so the row heights
    // read afterwards are final.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    table.verticalHeader()->length();
}

} // namespace

// Each test builds its own page and table, changes the document directly and then calls update(),
// which is what carries the change into the cells. What the tests share is global: the saved
// settings, the compatibility options and the clipboard. Tests that read the clipboard therefore
// copy, or set a text, first.
class TestStatTable : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test, whereas init() below runs before every test function and
    // every data row.
    void initTestCase() { TbnTest::clearSettings(); }
    // followsChanges() leaves the quartile convention at IncludeMedian. Without this reset the
    // later copy test would find an IQR of 1 for the values 1, 2, 3 (2.5 - 1.5) where it expects 2
    // (3 - 1).
    void init() { tabulonCompatibility().resetToDefaults(); }

    void builtEmpty();
    void entryOrderAndHeaderColours();
    void currentColumnOnlyWhenNeitherShownNorFlagged();
    void oneColumnRowsAndValues();
    void openingAGroup();
    void newLabelsMeasureTheRowsOnce_data();
    void newLabelsMeasureTheRowsOnce();
    void groupStatesFollowTheLabelList();
    void scatterSeriesShowsItsRegression();
    void fitOfTheFirstSeriesChoosesTheRows();
    void seriesOfDifferentFitsByLabel_data();
    void seriesOfDifferentFitsByLabel();
    void threeSeriesOfThreeFits();
    void overflowingProductsAreNotAvailable();
    void singleColumnsOnATwoColumnPage_data();
    void singleColumnsOnATwoColumnPage();
    void followsChanges();
    void cleanedLabels_data();
    void cleanedLabels();
    void copySelectedSkipsGroupsAndHiddenRows();
    void copySelectedWithoutSelection();
    void copyAllWithCollapsedGroups();
    void copyAllAfterTurningTwoColumn();
    void unboundAndLostPage();
    void contextMenuAndFocusTime();
    void followsTheDataTable();
};

// Before a page is bound the table already has the one-column labels, 141 rows, and 26 columns.
// The column count follows the entries only once an update() has a document to read.
void TestStatTable::builtEmpty()
{
    TbnStatTable table;
    QCOMPARE(table.objectName(), QStringLiteral("TabulonDisplayWidget"));
    QCOMPARE(table.rowCount(), 141);
    QCOMPARE(table.columnCount(), 26);
    // The header classes are checked by their class names, which inherits() looks up in the
    // meta-object, so base classes of the header would match too.
    QVERIFY(table.verticalHeader()->inherits("KvEquationHeaderView"));
    QVERIFY(table.horizontalHeader()->inherits("TabulonHeaderView"));
    QVERIFY(table.horizontalHeader()->highlightSections());
    QCOMPARE(table.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(table.sizePolicy().verticalStretch(), 1);
    // Zero means that the focus has not been lost yet; contextMenuAndFocusTime() checks the time
    // stored later.
    QCOMPARE(table.lastFocusOut(), qint64(0));
    table.update(); // no document: nothing to do
    QCOMPARE(table.columnCount(), 26);
}

// Entries come in three runs: the complete series in their order, then the flagged columns in
// column order, then the current column. The setup puts one case of each kind, and one column
// claimed twice, into a single page.
void TestStatTable::entryOrderAndHeaderColours()
{
    auto page = newPage();
    TabulonData3 *doc = page->document();
    doc->columns[1].title = QStringLiteral("Height");
    setSeries(doc, 0, TbnGraphType::histogram, 1, -1, -1, Qt::red);
    setSeries(doc, 1, TbnGraphType::histogram, 6); // column G, hidden
    doc->options.dataSets[1].hideGraph = true;
    // A triangle graph uses three columns and makes three entries, C, D and E, all in the colour
    // of its one pen.
    setSeries(doc, 2, TbnGraphType::triangleGraph, 2, 3, 4, Qt::blue);
    setSeries(doc, 3, TbnGraphType::scattergraph, 7); // y column missing: not complete
    // Column B gets no second entry from this flag, so the flagged run holds just A and D.
    doc->options.quickStats[1] = true; // already shown by series 1
    doc->options.quickStats[3] = true; // used by the triangle, which does not count it as shown
    doc->options.quickStats[0] = true;
    doc->currentColumn = 8; // I

    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();

    QVERIFY(!table.isTwoColumnTable());
    // D stands twice, at position 4 from the triangle and at position 6 from its flag. H is
    // missing because the scatter series that names it has no y column, and G stays listed
    // although its graph is hidden.
    QCOMPARE(headers(table), (QStringList{"Height", "G", "C", "D", "E", "A", "D", "I"}));
    const QColor grey(100, 100, 100);
    // A visible series lends its pen colour to the header, the hidden one is light grey (200), and
    // the flagged and current columns, which have no pen, are darker grey (100).
    const QVector<QColor> colours{Qt::red, QColor(200, 200, 200), Qt::blue, Qt::blue, Qt::blue, grey, grey, grey};
    for (int c = 0; c < colours.size(); ++c) {
        QCOMPARE(table.horizontalHeaderItem(c)->foreground().color(), colours.at(c));
        QCOMPARE(table.horizontalHeaderItem(c)->font().family(), QStringLiteral("Helvetica"));
        QCOMPARE(table.horizontalHeaderItem(c)->font().pointSize(), 13);
    }
    // The kinds are read at the first entry of each run: 0 for the series, 2 for the triangle, 6
    // for D by its flag, which tells it apart from the D at 4, and 7 for the current column.
    const auto &e = table.entries();
    QCOMPARE(e.at(0).kind, TbnStatTable::SeriesColumn);
    QCOMPARE(e.at(2).kind, TbnStatTable::TripleColumn);
    QCOMPARE(e.at(6).kind, TbnStatTable::QuickColumn);
    QCOMPARE(e.at(7).kind, TbnStatTable::CurrentColumn);
}

// Column C is offered in turn as the current column, by a series and by a flag. Its header reads
// "C" each time, so the kind of the entry is what shows which source won and that C was not listed
// twice.
void TestStatTable::currentColumnOnlyWhenNeitherShownNorFlagged()
{
    auto page = newPage();
    TabulonData3 *doc = page->document();
    TbnStatTable table;
    table.setGraphic(page.get());

    // No complete series, no quick statistics: the current column alone.
    doc->currentColumn = 2;
    table.update();
    QCOMPARE(headers(table), QStringList{"C"});

    setSeries(doc, 0, TbnGraphType::histogram, 2);
    table.update();
    QCOMPARE(headers(table), QStringList{"C"});
    QCOMPARE(table.entries().first().kind, TbnStatTable::SeriesColumn);

    // Without its column the series is incomplete again and drops out, which leaves the flag as
    // the only source besides the current column.
    setSeries(doc, 0, TbnGraphType::histogram, -1);
    doc->options.quickStats[2] = true;
    table.update();
    QCOMPARE(headers(table), QStringList{"C"});
    QCOMPARE(table.entries().first().kind, TbnStatTable::QuickColumn);

    // A two-column current series: no current-column entry.
    doc->options.quickStats[2] = false;
    // The graph type alone makes the table a two-column one, even with both columns missing. The
    // series gives no entry and the current column is not offered, so no column is left.
    setSeries(doc, 0, TbnGraphType::scattergraph, -1, -1);
    table.update();
    QVERIFY(table.isTwoColumnTable());
    QCOMPARE(table.columnCount(), 0);
}

// Pins the fixed layout of the one-column list: n in row 0, "Main" in row 1 with its values in
// rows 2 to 9, "Other" in row 10 and the percentiles from row 40. Other tests use these row
// numbers directly.
void TestStatTable::oneColumnRowsAndValues()
{
    auto page = newPage();
    TabulonData3 *doc = page->document();
    fill(doc, 0, {1, 2, 3, 4, 5});
    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();

    QCOMPARE(table.labelListIdentifier(), QStringLiteral("TabulonColumn"));
    QCOMPARE(table.rowLabels().size(), 141);
    QCOMPARE(table.rowCount(), 141);
    // n, the open "Main" group with its eight rows and four closed group rows.
    QCOMPARE(visibleRows(table), 14);
    QVERIFY(!table.isRowHidden(0));
    QVERIFY(!table.isRowHidden(9));   // IQR
    QVERIFY(!table.isRowHidden(10));  // + Other
    QVERIFY(table.isRowHidden(11));   // Mode
    QVERIFY(!table.isRowHidden(40));  // + Percentiles
    QVERIFY(table.isRowHidden(140));  // P100
    // The header item keeps the label's markup; the readable form is made by cleanedLabel() for
    // the copied texts only.
    QCOMPARE(table.verticalHeaderItem(2)->text(), QStringLiteral("\"Mean\"   x_"));
    // This takes the number of the group, counted from 0, and not its row: 0 is "Main" in row 1
    // and 1 is "Other" in row 10.
    QVERIFY(table.isGroupExpanded(0));
    QVERIFY(!table.isGroupExpanded(1));

    // 1..5 by hand: n 5, mean 3, median 3, range 4, population SD sqrt 2, sample SD sqrt 2.5.
    QCOMPARE(cell(table, 0, 0), QStringLiteral("5"));
    QCOMPARE(cell(table, 1, 0), QString()); // group row
    QCOMPARE(cell(table, 2, 0), QStringLiteral("3"));
    QCOMPARE(cell(table, 3, 0), QStringLiteral("3"));
    QCOMPARE(cell(table, 4, 0), QStringLiteral("1"));
    QCOMPARE(cell(table, 5, 0), QStringLiteral("5"));
    QCOMPARE(cell(table, 6, 0), QStringLiteral("4"));
    QCOMPARE(cell(table, 7, 0), QStringLiteral("1.41421356"));
    QCOMPARE(cell(table, 8, 0), QStringLiteral("1.58113883"));
    // The sum and the percentiles lie in closed groups. Their cells are filled all the same, which
    // lets copyAll() include them and a group open without a new update().
    QCOMPARE(cell(table, rowOf(table, "\"Sum\"   SIx"), 0), QStringLiteral("15"));
    QCOMPARE(cell(table, rowOf(table, "P\\50"), 0), QStringLiteral("3"));
}

// Follows one group through a click on its heading and back, then clicks that must do nothing,
// then the closing of a group that begins open.
void TestStatTable::openingAGroup()
{
    auto page = newPage();
    fill(page->document(), 0, {1, 2, 3});
    TbnStatTable table;
    table.setGraphic(page.get());
    // With two connections a single click would toggle the group twice and leave it shut, so the
    // test of the first click below would fail.
    table.setGraphic(page.get()); // binding twice keeps one connection to the row header
    table.update();

    const int other = 10;
    QCOMPARE(table.rowLabels().at(other), QStringLiteral("\"+ Other\""));
    // Emitting the header's signal takes the same way as a mouse click and so tests the connection
    // too, which a direct call of verticalSectionClicked() would not.
    emit table.verticalHeader()->sectionClicked(other);
    // The sign in the label is part of the state: it turns from "+" to "-" both in the label list
    // and in the header item, so code looking for a heading must allow for either.
    QCOMPARE(table.rowLabels().at(other), QStringLiteral("\"- Other\""));
    QCOMPARE(table.verticalHeaderItem(other)->text(), QStringLiteral("\"- Other\""));
    QVERIFY(table.isGroupExpanded(1));
    for (int r = 11; r <= 18; ++r)
        QVERIFY2(!table.isRowHidden(r), qPrintable(QString::number(r)));
    QVERIFY(table.isRowHidden(20)); // D1 of the closed deciles
    // The eight rows 11 to 18 of "Other" join the 14 shown before.
    QCOMPARE(visibleRows(table), 22);

    emit table.verticalHeader()->sectionClicked(other);
    QCOMPARE(table.rowLabels().at(other), QStringLiteral("\"+ Other\""));
    QCOMPARE(visibleRows(table), 14);

    // Not a group row, or out of range: nothing changes.
    emit table.verticalHeader()->sectionClicked(3);
    // The slot is called directly with rows outside the table, below and above, because it must
    // check the range before it looks at a label.
    table.verticalSectionClicked(-1);
    table.verticalSectionClicked(5000);
    QCOMPARE(visibleRows(table), 14);
    QCOMPARE(table.rowLabels().at(1), QStringLiteral("\"- Main\""));

    // Closing the first group hides its rows, the later group rows stay.
    table.verticalSectionClicked(1);
    // Of the 14 rows the eight of "Main" go; n and the five headings remain.
    QCOMPARE(visibleRows(table), 6);
    QCOMPARE(table.rowLabels().at(1), QStringLiteral("\"+ Main\""));

    // A refill keeps the states.
    table.update();
    // update() writes the values anew but must leave the open and closed groups as the user set
    // them.
    QCOMPARE(visibleRows(table), 6);
}

// scatterFirst picks the page to start with and change the step to make. The same step can mean
// different things: "group" closes an open group on the scatter page and opens a closed one on the
// other.
void TestStatTable::newLabelsMeasureTheRowsOnce_data()
{
    QTest::addColumn<bool>("scatterFirst");
    QTest::addColumn<QString>("change");
    QTest::newRow("one column turns scatter") << false << "scatter";
    QTest::newRow("scatter turns one column") << true << "histogram";
    QTest::newRow("another fit") << true << "fit";
    QTest::newRow("a group opened") << false << "group";
    QTest::newRow("a group closed") << true << "group";
    QTest::newRow("one column page unbound") << false << "unbind";
    QTest::newRow("scatter page unbound") << true << "unbind";
    QTest::newRow("one column page bound again") << false << "rebind";
    QTest::newRow("scatter page bound again") << true << "rebind";
    QTest::newRow("new values") << true << "values";
}

// Rows size themselves to their contents; a new set of labels measures each shown row
// once, however many labels change.
void TestStatTable::newLabelsMeasureTheRowsOnce()
{
    // The table is shown and settled first, then one change is made and its measurements are
    // counted. Two things must hold at the end: no more measurements than shown rows, and heights
    // that still fit the contents.
    QFETCH(bool, scatterFirst);
    QFETCH(QString, change);
    auto page = newPage();
    TabulonData3 *doc = page->document();
    fill(doc, 0, {1, 2, 3, 4, 5});
    fill(doc, 1, {2, 4, 5, 4, 5});
    if (scatterFirst)
        setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    // Counts through its override of sizeHintForRow(), while the lambda below uses
    // contentsHeight(), which does not add to the count.
    MeasuringStatTable table;
    auto sizedToContents = [&table]() {
        for (int r = 0; r < table.rowCount(); ++r) {
            if (!table.isRowHidden(r) && table.rowHeight(r) != table.contentsHeight(r))
                return false;
        }
        return true;
    };
    // Bound before it is shown, as the window binds its first page.
    table.setGraphic(page.get());
    table.update();
    table.resize(600, 400);
    table.show();
    // The rows must have been laid out in a visible window before counting begins, or the first
    // layout would be mixed up with the one caused by the change.
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    settle(table);
    QVERIFY(sizedToContents());
    const QStringList before = table.rowLabels();

    // Cleared after the settling, so building and showing the table do not count.
    table.measured = 0;
    if (change == QLatin1String("scatter")) {
        setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
        table.update();
    } else if (change == QLatin1String("histogram")) {
        setSeries(doc, 0, TbnGraphType::histogram, 0);
        table.update();
    } else if (change == QLatin1String("fit")) {
        doc->options.dataSets[0].RegressionModel = Tbn_REG_QUAD;
        table.update();
    } else if (change == QLatin1String("group")) {
        // Row 1 heads the regression group, which is open on a scatter page; row 10 heads "Other",
        // which is closed on a one-column page.
        table.verticalSectionClicked(scatterFirst ? 1 : 10);
    } else if (change == QLatin1String("unbind")) {
        table.setGraphic(nullptr);
    } else if (change == QLatin1String("values")) {
        // Seven values in place of five change the numbers but not the fit or the type, so the
        // labels must stay the same.
        fill(doc, 0, {7, 8, 9, 10, 11, 12, 13});
        table.update();
    } else {
        // Reached by "rebind": the same page is bound a second time, which must not change the
        // labels.
        table.setGraphic(page.get());
        table.update();
    }
    settle(table);
    // Works out whether the step should change the labels. Binding again and new values do not.
    // Unbinding does so only from a scatter page, because an unbound table shows the one-column
    // labels, which a one-column page had already.
    const bool relabelled = change != QLatin1String("rebind") && change != QLatin1String("values")
        && (scatterFirst || change != QLatin1String("unbind"));
    QCOMPARE(table.rowLabels() != before, relabelled);
    const int shown = visibleRows(table);
    // An upper limit, so a step that needs no measuring passes with 0. The check of the heights
    // after it keeps this honest: a row whose contents grew without being measured would fail
    // there.
    QVERIFY2(table.measured <= shown,
             qPrintable(QStringLiteral("%1 measurements of %2 rows").arg(table.measured).arg(shown)));
    QVERIFY(sizedToContents());
}

// The open and closed groups belong to the list of labels and not to the page. They carry over
// between pages with the same list and are lost once another list has been shown.
void TestStatTable::groupStatesFollowTheLabelList()
{
    auto first = newPage();
    auto second = newPage();
    auto scatter = newPage();
    setSeries(scatter->document(), 0, TbnGraphType::scattergraph, 0, 1);
    fill(scatter->document(), 0, {1, 2, 3});
    fill(scatter->document(), 1, {2, 4, 7});

    TbnStatTable table;
    table.setGraphic(first.get());
    table.update();
    table.verticalSectionClicked(10); // open "Other"
    table.setGraphic(second.get());
    table.update();
    // The second page was never touched, yet "Other" is open, because both pages use the list
    // "TabulonColumn".
    QCOMPARE(table.rowLabels().at(10), QStringLiteral("\"- Other\""));
    QVERIFY(!table.isRowHidden(11));

    table.setGraphic(scatter.get());
    table.update();
    QVERIFY(table.isTwoColumnTable());
    QCOMPARE(table.labelListIdentifier(), QStringLiteral("Tbn_REG_LINEAR"));
    // The groups of a two-column list all start open, so no labelled row is hidden.
    for (int r = 0; r < table.rowLabels().size(); ++r)
        QVERIFY2(!table.isRowHidden(r), qPrintable(table.rowLabels().at(r)));
    // The table may keep more rows than it has labels after a longer list; those beyond the labels
    // must not show.
    for (int r = table.rowLabels().size(); r < table.rowCount(); ++r)
        QVERIFY(table.isRowHidden(r));

    // Back to a one-column page: states taken afresh from the labels.
    table.setGraphic(first.get());
    table.update();
    QCOMPARE(table.rowLabels().at(10), QStringLiteral("\"+ Other\""));
    QCOMPARE(visibleRows(table), 14);
}

// Two scatter series and one flagged column share the rows of the linear fit. The pairs fill both
// the regression and the summary rows, the single column only n and its name.
void TestStatTable::scatterSeriesShowsItsRegression()
{
    auto page = newPage();
    TabulonData3 *doc = page->document();
    // The title stands in for the column letter everywhere: in the header "A & Weight", in the
    // equation and in the summary of the y column.
    doc->columns[1].title = QStringLiteral("Weight");
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1, -1, Qt::darkGreen);
    setSeries(doc, 1, TbnGraphType::scattergraph, 2, 3, -1, Qt::magenta);
    // F stays empty on purpose, to show what a single column without data writes into the rows.
    doc->options.quickStats[5] = true;
    fill(doc, 0, {1, 2, 3, 4, 5});
    fill(doc, 1, {2, 4, 5, 4, 5});
    fill(doc, 2, {1, 2, 3});
    fill(doc, 3, {3, 2, 1});

    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();

    QVERIFY(table.isTwoColumnTable());
    QCOMPARE(headers(table), (QStringList{"A & Weight", "C & D", "F"}));
    QCOMPARE(table.horizontalHeaderItem(0)->foreground().color(), QColor(Qt::darkGreen));
    QCOMPARE(table.horizontalHeaderItem(1)->foreground().color(), QColor(Qt::magenta));
    QCOMPARE(table.rowLabels().mid(0, 8),
             (QStringList{"n", "\"- Linear Regression\"", "r", "y \"intercept\"   a", "\"slope\"   b",
                          "y=a+bx", "\"Covariance\"", "\"Sum of Products\"   SIxy"}));
    // Rows 0 to 7 are n, the heading and six fit rows. Each summary takes eight, its heading and
    // seven values, so x has its heading in row 8 and its name in row 9, and y has them in rows 16
    // and 17.
    QCOMPARE(table.rowLabels().size(), 8 + 2 * 8);
    QCOMPARE(table.rowLabels().at(8), QStringLiteral("\"- Summary Statistics\""));

    // By hand: x̄ 3, ȳ 4, Sxy 6, Sxx 10, Syy 6: b = 0.6, a = 2.2, r = 6 / sqrt(60); Σxy = 66.
    QCOMPARE(cell(table, 0, 0), QStringLiteral("5"));
    QCOMPARE(cell(table, 2, 0), QStringLiteral("0.774597"));
    QCOMPARE(cell(table, 3, 0), QStringLiteral("2.2"));
    QCOMPARE(cell(table, 4, 0), QStringLiteral("0.6"));
    // The equation is written with the column names in place of x and y.
    QCOMPARE(cell(table, 5, 0), QStringLiteral("Weight = 2.2 + 0.6A"));
    QCOMPARE(cell(table, 7, 0), QStringLiteral("66"));
    QCOMPARE(cell(table, 9, 0), QStringLiteral("A"));
    QCOMPARE(cell(table, 10, 0), QStringLiteral("3"));
    QCOMPARE(cell(table, 17, 0), QStringLiteral("Weight"));
    QCOMPARE(cell(table, 18, 0), QStringLiteral("4"));
    // The second series: a perfect falling line y = 4 - x.
    QCOMPARE(cell(table, 2, 1), QStringLiteral("-1"));
    QCOMPARE(cell(table, 3, 1), QStringLiteral("4"));
    QCOMPARE(cell(table, 4, 1), QStringLiteral("-1"));
    // A quick-statistics entry of an empty column: n 0 and its name where the x column's
    // summary stands; nothing else.
    for (int r = 0; r < table.rowCount(); ++r)
        QCOMPARE(cell(table, r, 2), r == 0 ? QStringLiteral("0") : r == 9 ? QStringLiteral("F") : QString());
}

// One row for each fit the first series can take. The headings and equations are the texts the
// label list uses, which are not uniform: the median line's heading lacks "Regression" and the
// reciprocal label has no "y=".
void TestStatTable::seriesOfDifferentFitsByLabel_data()
{
    QTest::addColumn<int>("fit");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("equation");
    QTest::newRow("linear") << int(Tbn_REG_LINEAR) << "Linear Regression" << "y=a+bx";
    QTest::newRow("quadratic") << int(Tbn_REG_QUAD) << "Quadratic Regression" << "y=a+bx+cx2";
    QTest::newRow("power") << int(Tbn_REG_POWER) << "Power Regression" << "y=a*x^b";
    QTest::newRow("exponential") << int(Tbn_REG_EXP) << "Exponential Regression" << "y=a*b^x";
    QTest::newRow("logarithmic") << int(Tbn_REG_LN) << "Logarithmic Regression" << "y=a+b*ln(x)";
    QTest::newRow("median line") << int(Tbn_REG_MEDMED) << "Median Line" << "y=a+bx";
    QTest::newRow("reciprocal") << int(Tbn_REG_RECIP) << "Reciprocal Regression" << "a+b/x";
}

// Both series have their own fit, so the rows are those of two fits merged by label. The second
// series' numbers are the same in every data row, while the first series moves between groups.
// When both are linear they must share one group.
void TestStatTable::seriesOfDifferentFitsByLabel()
{
    QFETCH(int, fit);
    QFETCH(QString, heading);
    QFETCH(QString, equation);

    // Series 1: A and B with the fit of the row; series 2: D and E with the linear fit.
    auto page = newPage();
    TabulonData3 *doc = page->document();
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    doc->options.dataSets[0].RegressionModel = fit;
    setSeries(doc, 1, TbnGraphType::scattergraph, 3, 4);
    doc->options.dataSets[1].RegressionModel = Tbn_REG_LINEAR;
    fillTwoPairs(doc);

    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();
    QVERIFY(table.isTwoColumnTable());
    QCOMPARE(headers(table), (QStringList{"A & B", "D & E"}));
    const bool linear = fit == Tbn_REG_LINEAR;
    const QStringList &labels = table.rowLabels();
    // Exactly one heading, also in the linear data row, where both series ask for the same group.
    QCOMPARE(labels.filter(QStringLiteral("Linear Regression")).size(), 1);
    QCOMPARE(labels.filter(heading).size(), 1);

    // By hand for D and E: n 10, x̄ 3.4, ȳ 7.6, Sxy 22.3, Sxx 11.2, Syy 25.4: b = 223 / 112,
    // a = 7.6 - 3.4 b = 93 / 112, r = 22.3 / sqrt(11.2 · 25.4), covariance 22.3 / 10, Σxy 303.
    const QString lin = QStringLiteral("Linear Regression");
    // The row n is shared by all fits and stands outside the groups, so both series fill it: ten
    // pairs and five.
    QCOMPARE(cell(table, rowOf(table, "n"), 1), QStringLiteral("10"));
    QCOMPARE(cell(table, rowOf(table, "n"), 0), QStringLiteral("5"));
    QCOMPARE(cell(table, rowIn(table, lin, "r"), 1), QStringLiteral("0.980336"));
    QCOMPARE(cell(table, rowIn(table, lin, "y \"intercept\"   a"), 1), QStringLiteral("0.830357"));
    QCOMPARE(cell(table, rowIn(table, lin, "\"slope\"   b"), 1), QStringLiteral("1.991071"));
    QCOMPARE(cell(table, rowIn(table, lin, "y=a+bx"), 1), QStringLiteral("E = 0.830357 + 1.991071D"));
    // The covariance divides by n: 303 - 34 · 76 / 10 = 44.6, and over ten pairs that is 4.46.
    QCOMPARE(cell(table, rowIn(table, lin, "\"Covariance\""), 1), QStringLiteral("4.46"));
    QCOMPARE(cell(table, rowIn(table, lin, "\"Sum of Products\"   SIxy"), 1), QStringLiteral("303"));
    // The summaries of D, then of E.
    const QString sum = QStringLiteral("Summary Statistics");
    QCOMPARE(cell(table, rowIn(table, sum, "\"Column\"", 0), 1), QStringLiteral("D"));
    QCOMPARE(cell(table, rowIn(table, sum, "\"Mean\"   x_", 0), 1), QStringLiteral("3.4"));
    QCOMPARE(cell(table, rowIn(table, sum, "\"Min\"   x\\Min", 0), 1), QStringLiteral("1"));
    QCOMPARE(cell(table, rowIn(table, sum, "\"Max\"   x\\Max", 0), 1), QStringLiteral("6"));
    QCOMPARE(cell(table, rowIn(table, sum, "\"Column\"", 1), 1), QStringLiteral("E"));
    QCOMPARE(cell(table, rowIn(table, sum, "\"Mean\"   x_", 1), 1), QStringLiteral("7.6"));
    QCOMPARE(cell(table, rowIn(table, sum, "\"Max\"   x\\Max", 1), 1), QStringLiteral("13"));
    QCOMPARE(cell(table, rowIn(table, sum, "\"Column\"", 0), 0), QStringLiteral("A"));
    QCOMPARE(cell(table, rowIn(table, sum, "\"Column\"", 1), 0), QStringLiteral("B"));

    // Each series fills the rows of its own fit only; a group row holds nothing.
    const QList<int> fitRows = rowsOf(table, heading);
    // An empty list would let the loops below pass without checking a cell.
    QVERIFY(!fitRows.isEmpty());
    const int equationRow = rowIn(table, heading, equation);
    QVERIFY(fitRows.contains(equationRow));
    QVERIFY2(cell(table, equationRow, 0).startsWith(QStringLiteral("B = ")), qPrintable(cell(table, equationRow, 0)));
    // When both fits are linear the series share these rows and both columns are filled, so the
    // test for empty cells applies to differing fits only.
    if (!linear) {
        for (int r : fitRows)
            QCOMPARE(cell(table, r, 1), QString());
        for (int r : rowsOf(table, lin))
            QCOMPARE(cell(table, r, 0), QString());
    }
    for (int r = 0; r < labels.size(); ++r)
        if (KvEquationHeaderView::isGroupLabel(labels.at(r)))
            QVERIFY(cell(table, r, 0).isEmpty() && cell(table, r, 1).isEmpty());

    // The copy keeps each number with its label, whichever series has it.
    table.copyAll();
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    // For A and B the covariance is 6 / 5 = 1.2. With another fit the first series has no such
    // number, and its empty cell still takes a place between two tabs, which keeps 4.46 in the
    // second column.
    QVERIFY(lines.contains(QStringLiteral("Covariance\t") + (linear ? QStringLiteral("1.2") : QString())
                           + QStringLiteral("\t4.46")));
    QVERIFY(lines.contains(QStringLiteral("y=a+bx\t") + (linear ? QStringLiteral("B = 2.2 + 0.6A") : QString())
                           + QStringLiteral("\tE = 0.830357 + 1.991071D")));
    // A median line is summarised by its median, so its series has no mean to give. The three
    // spaces belong to the cleaned label.
    QVERIFY(lines.contains(QStringLiteral("Mean   \t") + (fit == Tbn_REG_MEDMED ? QString() : QStringLiteral("3"))
                           + QStringLiteral("\t3.4")));

    // Copy Selected of the second column alone copies its own rows, the first series'
    // empty ones left out.
    table.setRangeSelected(QTableWidgetSelectionRange(0, 1, table.rowLabels().size() - 1, 1), true);
    table.copySelected();
    const QStringList selected = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    QVERIFY(selected.contains(QStringLiteral("Covariance\t4.46")));
    QVERIFY(selected.contains(QStringLiteral("Sum of Products   y\t303")));
    // A line ending in a tab would be a label without its value, a row of the first series that
    // should have been left out.
    for (const QString &line : selected)
        QVERIFY2(line.isEmpty() || !line.endsWith(QLatin1Char('\t')), qPrintable(line));
}

// The three fits need different summaries: the exponential and the linear use the mean, the median
// line the median and quartiles. The merged summary must hold both kinds of rows in a fixed order.
void TestStatTable::threeSeriesOfThreeFits()
{
    // Exponential A and B, a median line of A and B, and the linear D and E: a group for
    // each fit in series order, and summaries with the rows of both kinds.
    auto page = newPage();
    TabulonData3 *doc = page->document();
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    doc->options.dataSets[0].RegressionModel = Tbn_REG_EXP;
    setSeries(doc, 1, TbnGraphType::scattergraph, 0, 1);
    doc->options.dataSets[1].RegressionModel = Tbn_REG_MEDMED;
    setSeries(doc, 2, TbnGraphType::scattergraph, 3, 4);
    doc->options.dataSets[2].RegressionModel = Tbn_REG_LINEAR;
    fillTwoPairs(doc);

    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();
    // The identifier joins the names of the fits in series order, so another fit or another order
    // makes another list.
    QCOMPARE(table.labelListIdentifier(), QStringLiteral("Tbn_REG_EXP+Tbn_REG_MEDMED+Tbn_REG_LINEAR"));
    QStringList groups;
    for (const QString &l : table.rowLabels())
        if (KvEquationHeaderView::isGroupLabel(l))
            groups << l;
    // Two summaries for three series, because one serves the x columns and one the y columns of
    // all of them.
    QCOMPARE(groups, (QStringList{"\"- Exponential Regression\"", "\"- Median Line\"", "\"- Linear Regression\"",
                                  "\"- Summary Statistics\"", "\"- Summary Statistics\""}));
    // The summaries: the column, mean and median side by side, the spreads, the quartiles.
    const QString sum = QStringLiteral("Summary Statistics");
    const QStringList summary{"\"Column\"", "\"Mean\"   x_", "\"Median\"", "\"Min\"   x\\Min", "\"Max\"   x\\Max",
                              "\"Range\"", "\"Population SD\"   si\\x", "\"Sample SD\"   s\\x",
                              "\"IQR\"   Q\\3 - Q\\1", "\"Upper Quartile\"   Q\\3", "\"Lower Quartile\"   Q\\1"};
    // Each label must stand exactly i rows below "Column". A missing label gives -1 from rowIn()
    // and fails the comparison as well.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < summary.size(); ++i)
            QCOMPARE(rowIn(table, sum, summary.at(i), k), rowIn(table, sum, summary.first(), k) + i);

    // D = 1 2 2 3 3 3 4 5 5 6: mean 3.4; A = 1..5: median 3; B = 2 4 5 4 5: median 4.
    const int mean = rowIn(table, sum, "\"Mean\"   x_");
    const int median = rowIn(table, sum, "\"Median\"");
    QCOMPARE(cell(table, mean, 2), QStringLiteral("3.4"));
    QCOMPARE(cell(table, median, 2), QString());
    QCOMPARE(cell(table, median, 1), QStringLiteral("3"));
    QCOMPARE(cell(table, mean, 1), QString());
    QCOMPARE(cell(table, mean, 0), QStringLiteral("3"));
    QCOMPARE(cell(table, rowIn(table, sum, "\"Median\"", 1), 1), QStringLiteral("4"));
    QCOMPARE(cell(table, rowIn(table, sum, "\"Upper Quartile\"   Q\\3"), 0), QString());
    // Each fit's rows hold only its own series' numbers.
    const QStringList fits{"Exponential Regression", "Median Line", "Linear Regression"};
    // The groups stand in series order, so group g belongs to column g. Every row of a group has a
    // text in that column and in no other.
    for (int g = 0; g < fits.size(); ++g)
        for (int r : rowsOf(table, fits.at(g)))
            for (int c = 0; c < 3; ++c)
                QCOMPARE(cell(table, r, c).isEmpty(), c != g);
    QCOMPARE(cell(table, rowIn(table, "Linear Regression", "\"Covariance\""), 2), QStringLiteral("4.46"));

    // Collapsing the median line's group hides its rows and no other.
    const int headingRow = table.rowLabels().indexOf("\"- Median Line\"");
    // The heading's row is looked up before the click because its label changes with it. rowsOf()
    // still finds the group afterwards, since it looks for the name without the sign.
    table.verticalSectionClicked(headingRow);
    QCOMPARE(table.rowLabels().at(headingRow), QStringLiteral("\"+ Median Line\""));
    for (int r : rowsOf(table, "Median Line"))
        QVERIFY(table.isRowHidden(r));
    for (int r : rowsOf(table, "Linear Regression"))
        QVERIFY(!table.isRowHidden(r));
    // The texts stay on their rows while the group is shut.
    table.update();
    QCOMPARE(cell(table, rowIn(table, "Linear Regression", "\"Covariance\""), 2), QStringLiteral("4.46"));
}

// The smallest product here, 1.3E300 · -1.1E100, is about -1.4E400, while a double ends near
// 1.8E308. Each x and y by itself is in range, so the pairs still count in n.
void TestStatTable::overflowingProductsAreNotAvailable()
{
    // Products of x near 1E300 and y near -1E100 lie beyond the range of a double: the
    // covariance and the sum of products are no numbers, and read so.
    auto page = newPage();
    TabulonData3 *doc = page->document();
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    const QStringList x{"1.3E300", "2.6E300", "4.4E300", "8.1E300", "9.9E300"};
    const QStringList y{"-1.1E100", "-2.2E100", "-4.4E100", "-6.6E100", "-8.8E100"};
    for (int i = 0; i < x.size(); ++i) {
        doc->columns[0].setText(i, x.at(i));
        doc->columns[1].setText(i, y.at(i));
    }
    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();
    QCOMPARE(cell(table, rowOf(table, "n"), 0), QStringLiteral("5"));
    QCOMPARE(cell(table, rowOf(table, "\"Covariance\""), 0), QStringLiteral("Not Available"));
    QCOMPARE(cell(table, rowOf(table, "\"Sum of Products\"   SIxy"), 0), QStringLiteral("Not Available"));
    for (int r = 0; r < table.rowLabels().size(); ++r)
        QVERIFY2(!cell(table, r, 0).contains(QStringLiteral("1000000000001")), qPrintable(cell(table, r, 0)));
    // The copy takes the same words as the cell, so no raw number reaches the clipboard either.
    table.copyAll();
    const QString text = QApplication::clipboard()->text();
    QVERIFY(text.contains(QStringLiteral("Covariance\tNot Available\r\n")));
    QVERIFY(!text.contains(QStringLiteral("1000000000001")));
}

// The lists give the expected text of every row for the column C (quick) and the column D (dots).
// They also fix the number of rows, which the test compares with the size of the label list.
void TestStatTable::singleColumnsOnATwoColumnPage_data()
{
    QTest::addColumn<int>("fit");
    QTest::addColumn<QStringList>("quick");
    QTest::addColumn<QStringList>("dots");

    // C = 2 4 4 4 5 5 7 9: n 8, mean 40 / 8 = 5, median 4.5, min 2, max 9, range 7;
    // squared deviations 9 1 1 1 0 0 4 16 = 32: population SD sqrt(32 / 8) = 2, sample SD
    // sqrt(32 / 7) = 2.13808994; quartiles of the halves 2 4 4 4 and 5 5 7 9: 4 and 6.
    // D = 1 2 3 4: n 4, mean 2.5, median 2.5, min 1, max 4, range 3; squared deviations
    // 2.25 0.25 0.25 2.25 = 5: population SD sqrt(1.25) = 1.11803399, sample SD
    // sqrt(5 / 3) = 1.29099445; quartiles of 1 2 and 3 4: 1.5 and 3.5.
    const QString e;
    // Linear fit: n, the group and six fit rows, then two summaries of eight rows.
    QStringList quick{"8", e, e, e, e, e, e, e, e, "C", "5", "2", "9", "7", "2", "2.13808994"};
    QStringList dots{"4", e, e, e, e, e, e, e, e, "D", "2.5", "1", "4", "3", "1.11803399", "1.29099445"};
    // The eight rows of the second summary, heading included, stay empty: a single column has no y
    // column. That makes 16 + 8 = 24 rows.
    for (int r = 0; r < 8; ++r) {
        quick << e;
        dots << e;
    }
    QTest::newRow("linear") << int(Tbn_REG_LINEAR) << quick << dots;

    // Median line: n, the group and three fit rows, then two median summaries of eleven.
    quick = QStringList{"8", e, e, e, e, e, "C", "4.5", "2", "9", "7", "2", "2.13808994", "2", "6", "4"};
    dots = QStringList{"4", e, e, e, e, e, "D", "2.5", "1", "4", "3", "1.11803399", "1.29099445", "2",
                       "3.5", "1.5"};
    for (int r = 0; r < 11; ++r) {
        quick << e;
        dots << e;
    }
    QTest::newRow("median-median") << int(Tbn_REG_MEDMED) << quick << dots;
}

// Single columns beside a pair use the first summary, and which rows that has is decided by the
// pair's fit. The second half changes data and fit to see that these entries move along.
void TestStatTable::singleColumnsOnATwoColumnPage()
{
    QFETCH(int, fit);
    QFETCH(QStringList, quick);
    QFETCH(QStringList, dots);

    // A scatter of A and B; quick statistics on C and a dot plot of D beside it.
    auto page = newPage();
    TabulonData3 *doc = page->document();
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    doc->options.dataSets[0].RegressionModel = fit;
    setSeries(doc, 1, TbnGraphType::dotPlot, 3);
    doc->options.quickStats[2] = true;
    fill(doc, 0, {1, 2, 3, 4, 5});
    fill(doc, 1, {2, 4, 5, 4, 5});
    fill(doc, 2, {2, 4, 4, 4, 5, 5, 7, 9});
    fill(doc, 3, {1, 2, 3, 4});

    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();
    QVERIFY(table.isTwoColumnTable());
    // The dot plot is a series and comes before the flagged column, so D is column 1 and C is
    // column 2.
    QCOMPARE(headers(table), (QStringList{"A & B", "D", "C"}));
    QCOMPARE(table.rowLabels().size(), quick.size());
    for (int r = 0; r < table.rowLabels().size(); ++r) {
        QCOMPARE(cell(table, r, 1), dots.at(r));
        QCOMPARE(cell(table, r, 2), quick.at(r));
    }
    QCOMPARE(cell(table, 0, 0), QStringLiteral("5")); // the pair keeps its own n

    // The entries follow their column's data and the fit of the first series.
    doc->columns[2].setText(8, QStringLiteral("50"));
    table.update();
    // Row index 8 is the ninth cell, so the value typed there raises n from 8 to 9.
    QCOMPARE(cell(table, 0, 2), QStringLiteral("9"));
    // Each data row switches to the other's fit, which tests the change in both directions.
    doc->options.dataSets[0].RegressionModel = fit == Tbn_REG_LINEAR ? Tbn_REG_MEDMED : Tbn_REG_LINEAR;
    table.update();
    QCOMPARE(table.rowLabels().size(), fit == Tbn_REG_LINEAR ? 5 + 2 * 11 : 8 + 2 * 8);
    // Counted after the switch: a page that began linear now has the median line, with "Column" in
    // row 6, and the other way round in row 9.
    const int column = fit == Tbn_REG_LINEAR ? 6 : 9; // the row "Column"
    QCOMPARE(cell(table, column, 1), QStringLiteral("D"));
    QCOMPARE(cell(table, column, 2), QStringLiteral("C"));
    QCOMPARE(cell(table, table.rowLabels().size() - 1, 2), QString());
}

// Points lying exactly on a parabola give whole coefficients, so the cells can be compared as
// texts without regard to rounding.
void TestStatTable::fitOfTheFirstSeriesChoosesTheRows()
{
    auto page = newPage();
    TabulonData3 *doc = page->document();
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    doc->options.dataSets[0].RegressionModel = Tbn_REG_QUAD;
    // y = 1 + 2x + 3x² exactly.
    fill(doc, 0, {0, 1, 2, 3, 4});
    fill(doc, 1, {1, 6, 17, 34, 57});
    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();
    QCOMPARE(table.labelListIdentifier(), QStringLiteral("Tbn_REG_QUAD"));
    QCOMPARE(table.rowLabels().mid(0, 6), (QStringList{"n", "\"- Quadratic Regression\"", "a", "b", "c",
                                                      "y=a+bx+cx2"}));
    QCOMPARE(cell(table, 2, 0), QStringLiteral("1"));
    QCOMPARE(cell(table, 3, 0), QStringLiteral("2"));
    QCOMPARE(cell(table, 4, 0), QStringLiteral("3"));

    // A fit number no program writes is read as the linear fit.
    doc->options.dataSets[0].RegressionModel = 42;
    // Only the fit number changed; the next update() alone must replace the quadratic rows.
    table.update();
    QCOMPARE(table.labelListIdentifier(), QStringLiteral("Tbn_REG_LINEAR"));
}

// Walks one table through a new value, a masked cell, another quartile convention, a new title
// with emptied cells and one column fewer. Each step changes only the document or the options and
// then calls update(). B is read again after the first step to see that A's change leaves it
// alone.
void TestStatTable::followsChanges()
{
    auto page = newPage();
    TabulonData3 *doc = page->document();
    doc->options.quickStats[0] = doc->options.quickStats[1] = true;
    fill(doc, 0, {1, 2, 3, 4, 5});
    fill(doc, 1, {10, 20});
    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();
    QCOMPARE(cell(table, 0, 0), QStringLiteral("5"));
    QCOMPARE(cell(table, 2, 1), QStringLiteral("15"));

    // The sum of 1 to 5 is 15, so with another 15 the mean is 30 / 6 = 5.
    doc->columns[0].setText(5, QStringLiteral("15")); // 1..5 and 15: mean 5
    table.update();
    QCOMPARE(cell(table, 0, 0), QStringLiteral("6"));
    QCOMPARE(cell(table, 2, 0), QStringLiteral("5"));
    QCOMPARE(cell(table, 2, 1), QStringLiteral("15"));

    doc->columns[0].setKind(5, TbnCellMasked); // masked: out of the statistics again
    table.update();
    QCOMPARE(cell(table, 0, 0), QStringLiteral("5"));
    QCOMPARE(cell(table, 2, 0), QStringLiteral("3"));

    // Another quartile convention: 1..5 excluding the median gives Q1 1.5, including it 2.
    const int q1 = rowOf(table, "\"Lower Quartile\"   Q\\1");
    QCOMPARE(cell(table, q1, 0), QStringLiteral("1.5"));
    tabulonCompatibility().CalcQuartile = TabulonCompatibility::IncludeMedian;
    table.update();
    QCOMPARE(cell(table, q1, 0), QStringLiteral("2"));

    doc->columns[1].title = QStringLiteral("Score");
    // clear() empties the cells but leaves the title, as the header "Score" shows. The column
    // stays listed with n = 0 because its flag is still set.
    doc->columns[1].clear();
    table.update();
    QCOMPARE(headers(table), (QStringList{"A", "Score"}));
    QCOMPARE(cell(table, 0, 1), QStringLiteral("0"));

    // A new column count keeps no stale texts in rows beyond the values.
    doc->options.quickStats[1] = false;
    table.update();
    QCOMPARE(table.columnCount(), 1);
}

// Cleaning drops quotation marks and backslashes but keeps the text they mark, so "x\Min" becomes
// "xMin". Symbols for means, sums and deviations go altogether, and the spaces before them stay.
// In "SIxy" only "SIx" is such a symbol, which leaves the "y".
void TestStatTable::cleanedLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("mean") << "\"Mean\"   x_" << "Mean   ";
    QTest::newRow("iqr") << "\"IQR\"   Q\\3 - Q\\1" << "IQR   Q3 - Q1";
    QTest::newRow("percentile") << "P\\25" << "P25";
    QTest::newRow("sum of products") << "\"Sum of Products\"   SIxy" << "Sum of Products   y";
    QTest::newRow("sum of squares") << "\"Sum of Squares\"   SIx2" << "Sum of Squares   ";
    QTest::newRow("sum") << "\"Sum\"   SIx" << "Sum   ";
    QTest::newRow("variance") << "\"Variance\"   si2" << "Variance   ";
    QTest::newRow("population sd") << "\"Population SD\"   si\\x" << "Population SD   ";
    QTest::newRow("sample sd") << "\"Sample SD\"   s\\x" << "Sample SD   ";
    QTest::newRow("min") << "\"Min\"   x\\Min" << "Min   xMin";
    QTest::newRow("intercept") << "y \"intercept\"   a" << "y intercept   a";
    QTest::newRow("plain") << "n" << "n";
}

void TestStatTable::cleanedLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, cleaned);
    QCOMPARE(TbnStatTable::cleanedLabel(label), cleaned);
}

// Rows are copied if they are selected, visible and not empty. Each line is the cleaned label
// followed by one cell for each selected column.
void TestStatTable::copySelectedSkipsGroupsAndHiddenRows()
{
    auto page = newPage();
    TabulonData3 *doc = page->document();
    doc->options.quickStats[0] = doc->options.quickStats[1] = true;
    fill(doc, 0, {1, 2, 3, 4, 5});
    fill(doc, 1, {1, 2, 3});
    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();

    // Rows 0 to 3 include the heading "Main" in row 1; it has no values and does not appear among
    // the three copied lines.
    table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 3, 1), true);
    table.copySelected();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("n\t5\t3\r\nMean   \t3\t2\r\nMedian\t3\t2\r\n"));

    // Rows of the closed "Other" group are hidden and not copied; its group row is empty.
    table.clearSelection();
    // Row 9 is the IQR, row 10 the heading "Other", and rows 11 and 12 are hidden, so one line
    // remains. For 1, 2, 3 the quartiles are 1 and 3.
    table.setRangeSelected(QTableWidgetSelectionRange(9, 1, 12, 1), true);
    table.copySelected();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("IQR   Q3 - Q1\t2\r\n"));
}

void TestStatTable::copySelectedWithoutSelection()
{
    auto page = newPage();
    fill(page->document(), 0, {1, 2});
    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();
    // A known text on the clipboard shows that copying without a selection empties it instead of
    // leaving the old text there.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    table.clearSelection();
    table.copySelected();
    QCOMPARE(QApplication::clipboard()->text(), QString());
}

// In contrast to copySelected(), copyAll() ignores which groups are open. Opening a group
// therefore has no effect on what is copied.
void TestStatTable::copyAllWithCollapsedGroups()
{
    auto page = newPage();
    TabulonData3 *doc = page->document();
    doc->options.quickStats[0] = doc->options.quickStats[1] = true;
    fill(doc, 0, {1, 2, 3, 4, 5});
    fill(doc, 1, {2, 4});
    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();
    table.copyAll();
    const QString text = QApplication::clipboard()->text();

    QVERIFY(text.endsWith(QLatin1String("\r\n")));
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    // 141 rows less the five group rows, hidden rows of closed groups included.
    QCOMPARE(text.count(QStringLiteral("\r\n")), 136);
    QVERIFY(text.startsWith(QLatin1String("n\t5\t2\r\nMean   \t3\t3\r\n")));
    QVERIFY(text.contains(QLatin1String("\r\nP25\t2\t")));
    QVERIFY(text.contains(QLatin1String("\r\nD5\t3\t3\r\n")));
    QVERIFY(text.contains(QLatin1String("\r\nSum   \t15\t6\r\n")));
    QVERIFY(text.endsWith(QLatin1String("\r\nP100\t5\t4\r\n")));
    // "Other" occurs only in a group heading, so finding it would mean that headings were copied.
    QVERIFY(!text.contains(QLatin1String("Other")));
}

// The table has held the longer one-column list before, whose texts must not turn up behind the
// rows of the fit.
void TestStatTable::copyAllAfterTurningTwoColumn()
{
    auto page = newPage();
    TabulonData3 *doc = page->document();
    fill(doc, 0, {1, 2, 3, 4, 5});
    fill(doc, 1, {2, 4, 5, 4, 5});
    TbnStatTable table;
    table.setGraphic(page.get());
    table.update();
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    table.update();
    table.copyAll();
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    // n, six linear rows and two summaries of seven: the group rows are empty.
    QCOMPARE(lines.size(), 1 + 6 + 2 * 7 + 1);
    QCOMPARE(lines.at(0), QStringLiteral("n\t5"));
    QCOMPARE(lines.at(4), QStringLiteral("y=a+bx\tB = 2.2 + 0.6A"));
    QCOMPARE(lines.at(7), QStringLiteral("Column\tA"));
    QCOMPARE(lines.last(), QString());
}

// The table does not own the page. Without one, whether never bound or destroyed since, update()
// and copyAll() must still be callable.
void TestStatTable::unboundAndLostPage()
{
    TbnStatTable table;
    table.setGraphic(nullptr);
    QCOMPARE(table.rowLabels().size(), 141);
    table.update();
    table.copyAll();
    QCOMPARE(QApplication::clipboard()->text(), QString());

    auto page = newPage();
    fill(page->document(), 0, {1, 2});
    table.setGraphic(page.get());
    table.update();
    QCOMPARE(table.columnCount(), 1);
    // The page is destroyed while it is bound, with no call telling the table. The table has to
    // notice by itself, and document() then gives null.
    page.reset(); // the page goes; the table must not touch its document
    table.update();
    QVERIFY(!table.document());
    table.copyAll();
}

// Covers the menu, which must not gain actions when a page is bound twice, the way a press of each
// mouse button treats the selection, and the time stored when the focus goes.
void TestStatTable::contextMenuAndFocusTime()
{
    auto page = newPage();
    TbnStatTable table;
    table.setGraphic(page.get());
    table.setGraphic(page.get());
    const auto actions = table.contextMenu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("&Copy Selected Statistics"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("&Copy All Statistics"));

    // A right press opens the menu and leaves the selection alone.
    fill(page->document(), 0, {1, 2});
    table.update();
    table.resize(400, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
    // The cell of the mean in row 2 lies apart from the selected row 0, so a press that moved the
    // selection would show in topRow().
    const QRect second = table.visualItemRect(table.item(2, 0));
    QTest::mousePress(table.viewport(), Qt::RightButton, Qt::NoModifier, second.center());
    QVERIFY(table.contextMenu()->isVisible());
    QCOMPARE(table.selectedRanges().size(), 1);
    QCOMPARE(table.selectedRanges().first().topRow(), 0);
    // Closed before the left press, which is meant for the table and not for the open menu.
    table.contextMenu()->hide();
    QTest::mousePress(table.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QCOMPARE(table.selectedRanges().first().topRow(), 2);

    // The event is sent directly, so no real change of focus is needed. Taking the time first
    // gives a lower bound, and >= allows for both falling in the same millisecond.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&table, &out);
    QVERIFY(table.lastFocusOut() >= before);
}

// Here update() is never called by the test: the cells of the statistics table change only through
// the signal of the data table, as both are bound to the same page.
void TestStatTable::followsTheDataTable()
{
    auto page = newPage();
    TbnDataTable data;
    TbnStatTable stats;
    data.setGraphic(page.get());
    stats.setGraphic(page.get());
    // qOverload<> picks the update() without arguments, because the name is overloaded and the
    // compiler could not choose by itself.
    QObject::connect(&data, &TbnDataTable::notify, &stats, qOverload<>(&TbnStatTable::update));

    const QStringList typed{"4", "8", "9"};
    for (int r = 0; r < typed.size(); ++r) {
        data.setCurrentCell(r, 0);
        data.getOrCreateItem(r, 0)->setText(typed.at(r));
    }
    // Leaving the last typed cell brings the third value in, so n is 3 and the mean is (4 + 8 + 9)
    // / 3 = 7.
    data.setCurrentCell(3, 0); // moving on tells the statistics table
    QCOMPARE(headers(stats), QStringList{"A"});
    QCOMPARE(cell(stats, 0, 0), QStringLiteral("3"));
    QCOMPARE(cell(stats, 2, 0), QStringLiteral("7"));

    // The current column follows the data table's current cell.
    data.setCurrentCell(0, 2);
    // Selecting a cell in column C makes C the current column of the document, and the statistics
    // follow without any typing. C is empty, so n is 0.
    QCOMPARE(headers(stats), QStringList{"C"});
    QCOMPARE(cell(stats, 0, 0), QStringLiteral("0"));
}

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need. The moc output is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestStatTable)
#include "tst_stattable.moc"
