/*
 * Checks which pages TbnGraphOptionsDlg offers, which one it opens on, and what it does when
 * defaults are stored or the dialog is accepted. The constructor gets a document, a region, a
 * series and a point, where -1 means none, and these alone decide the pages and the start page.
 * Tests with a document first call prepare() to strip the series of their columns, then give
 * columns back to chosen series with complete(). The results are read from the captions of the
 * page list and from currentPage(). Settings are cleared around every test function, because one
 * of them stores defaults.
 */
#include <QtTest>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "kvoptiontabulon3.h"
#include "kvpropertiespage.h"
#include "kvsettings.h"
#include "tabulondata3.h"
#include "tbndialogresponder.h"
#include "tbngraphoptionsdlg.h"
#include "tbntestsupport.h"

namespace {

// A document whose series all lack columns, all of one graph type.
void prepare(TabulonData3 &doc, int graphType)
{
    // All three column slots are reset whatever the type needs, so a later change of graphType
    // finds no leftover column. -1 marks a missing column.
    for (KvOptionDataSet &ds : doc.options.dataSets) {
        ds.graphType = graphType;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    }
}

// Gives a series consecutive columns, as many as its type asks for, so graphType must be set
// before the call. A histogram started at 3 gets column 3 alone (D), a scattergraph started at 1
// gets columns 1 and 2 (BC). The series index is not checked and must be within 0..23.
void complete(TabulonData3 &doc, int series, int firstColumn)
{
    KvOptionDataSet &ds = doc.options.dataSets[series];
    for (int s = 0; s < ds.columnCount(); ++s)
        ds.columns[s] = firstColumn + s;
}

// Returns the captions in row order, so comparing the whole list also checks the order of the
// pages and that there are no extra ones. The widget named "tree" is a plain list.
QStringList captions(const TbnGraphOptionsDlg &dialog)
{
    QStringList list;
    auto *tree = dialog.findChild<QListWidget *>(QStringLiteral("tree"));
    for (int row = 0; row < tree->count(); ++row)
        list << tree->item(row)->text();
    return list;
}

// An empty string stands for "no row is current", which lets the data tables use "" for the cases
// that open no page.
QString currentCaption(const TbnGraphOptionsDlg &dialog)
{
    auto *tree = dialog.findChild<QListWidget *>(QStringLiteral("tree"));
    return tree->currentItem() ? tree->currentItem()->text() : QString();
}

// Writes its edit of the histogram's class count when the page is written back.
class GroupsEditPage : public KvPropertiesPage
{
public:
    // The page keeps only the pointer, so the options must outlive it.
    GroupsEditPage(KvOptionTabulon3 *options, int edit) : options(options), edit(edit) {}
    void update() override { options->Histogram_NumberGroups = edit; }
    KvOptionTabulon3 *options;
    int edit;
};

// These come first in the list for every document; the tests append the graph-type, series and
// sector captions after them. Without a document even these are absent.
const QStringList PlaneCaptions{"Axes", "Scales", "Grid", "Titles & Legend"};

} // namespace

class TstGraphOptionsDlg : public QObject
{
    Q_OBJECT
private slots:
    void init() { TbnTest::clearSettings(); }
    void cleanup() { TbnTest::clearSettings(); }
    void form();
    void typePage_data();
    void typePage();
    void typeOfChosenSeries();
    void startRegion_data();
    void startRegion();
    void seriesPages();
    void seriesOutOfRange_data();
    void seriesOutOfRange();
    void sectorPage_data();
    void sectorPage();
    void noStartPageAfterShow();
    void setAsDefaultStoresAndBeeps();
    void noDocument();
    void grabForLooking();
};

void TstGraphOptionsDlg::form()
{
    TabulonData3 doc;
    prepare(doc, TbnGraphType::histogram);
    TbnGraphOptionsDlg dialog(&doc, -1, -1, -1);
    QCOMPARE(dialog.objectName(), QStringLiteral("TbnGraphOptionsDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Graph Properties"));
    // isVisible() is false for every child of a hidden dialog, so the dialog has to be on screen
    // before the two buttons can be told apart.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("setAsDefault"))->isVisible());
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("applyButton"))->isVisible());
    QCOMPARE(captions(dialog), PlaneCaptions + QStringList{"Histogram"});
    QCOMPARE(dialog.axesPage()->objectName(), QStringLiteral("KvAAxesPage"));
    QCOMPARE(dialog.scalesPage()->objectName(), QStringLiteral("KvAScalesPage"));
    QCOMPARE(dialog.gridPage()->objectName(), QStringLiteral("KvAGridPage"));
    QCOMPARE(dialog.titlesPage()->objectName(), QStringLiteral("KvATitlesPage"));
}

// Covers types 1 to 25 with the values just outside and a negative one; 0, 15, 26 and -3 must give
// no page. Form and caption are separate columns because types share forms: 1, 10, 16 and 17 all
// use TbnPageBarColumnGraph under four captions, while 19 has the caption of 11 but the histogram
// form.
void TstGraphOptionsDlg::typePage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("form"); // "" = no graph-type page
    QTest::addColumn<QString>("caption");
    QTest::newRow("0") << 0 << "" << "";
    QTest::newRow("1 bar") << 1 << "TbnPageBarColumnGraph" << "Bar Graph";
    QTest::newRow("2 box") << 2 << "TbnPageBoxWhiskerGraph" << "Box & Whisker";
    QTest::newRow("3 pie") << 3 << "TbnPagePie" << "Pie (Circle) Graph";
    QTest::newRow("4 line") << 4 << "TbnPageLineGraph" << "Line Graph";
    QTest::newRow("5 scatter") << 5 << "TbnPageScattergraph" << "Scatter Graph";
    QTest::newRow("6 dot") << 6 << "TbnPageDotGraph" << "Dot Plot";
    QTest::newRow("7 stem") << 7 << "TbnPageStemLeaf" << "Stem and Leaf";
    QTest::newRow("8 histogram") << 8 << "TbnPageHistogram" << "Histogram";
    QTest::newRow("9 cumulative") << 9 << "TbnPageCummFreq" << "Cumulative Frequency Graph";
    QTest::newRow("10 column") << 10 << "TbnPageBarColumnGraph" << "Column Graph";
    QTest::newRow("11 polygon") << 11 << "TbnPageFreqPoly" << "Frequency Polygon";
    QTest::newRow("12 residuals") << 12 << "TbnPageResidualsGraph" << "Residuals Graph";
    QTest::newRow("13 triangle") << 13 << "TbnPageTriangleGraph" << "TbnPageTriangleGraph";
    QTest::newRow("14 back to back") << 14 << "TbnPageHistogram" << "Histogram";
    QTest::newRow("15") << 15 << "" << "";
    QTest::newRow("16 stacked bar") << 16 << "TbnPageBarColumnGraph" << "Stacked Bar Graph";
    QTest::newRow("17 stacked column") << 17 << "TbnPageBarColumnGraph" << "Stacked Column Graph";
    QTest::newRow("18 box vertical") << 18 << "TbnPageBoxWhiskerGraph" << "Box & Whisker";
    QTest::newRow("19 stacked polygon") << 19 << "TbnPageHistogram" << "Frequency Polygon";
    QTest::newRow("20 stacked histogram") << 20 << "TbnPageHistogram" << "Histogram";
    QTest::newRow("21 cumulative histogram") << 21 << "TbnPageHistogram" << "Histogram";
    QTest::newRow("22 stacked cumulative") << 22 << "TbnPageHistogram" << "Histogram";
    QTest::newRow("23 link") << 23 << "TbnPageLinkArrow" << "Link Graph";
    QTest::newRow("24 divided bar") << 24 << "TbnPagePie" << "Divided Bar Properties";
    QTest::newRow("25 link vertical") << 25 << "TbnPageLinkArrow" << "Link Graph";
    QTest::newRow("26") << 26 << "" << "";
    QTest::newRow("-3") << -3 << "" << "";
}

void TstGraphOptionsDlg::typePage()
{
    QFETCH(int, type);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    TabulonData3 doc;
    prepare(doc, type);
    // Region 17 (outside the plane) opens on the graph-type page.
    TbnGraphOptionsDlg dialog(&doc, 17, -1, -1);
    // Region 17 asks for the graph-type page. When the type has none, the dialog must not fall
    // back on another page: the four plane pages are listed, yet no row is current.
    if (form.isEmpty()) {
        QVERIFY(!dialog.graphTypePage());
        QCOMPARE(captions(dialog), PlaneCaptions);
        QVERIFY(!dialog.currentPage());
        QCOMPARE(currentCaption(dialog), QString());
        return;
    }
    QVERIFY(dialog.graphTypePage());
    QCOMPARE(dialog.graphTypePage()->objectName(), form);
    QCOMPARE(captions(dialog), PlaneCaptions + QStringList{caption});
    QCOMPARE(dialog.currentPage(), dialog.graphTypePage());
    QCOMPARE(currentCaption(dialog), caption);
}

// Series 4 is the one scattergraph among histograms. Opened from that series, the dialog takes the
// type page from it; opened from a region with no series, it shows the type of the others.
void TstGraphOptionsDlg::typeOfChosenSeries()
{
    TabulonData3 doc;
    prepare(doc, TbnGraphType::histogram);
    doc.options.dataSets[4].graphType = TbnGraphType::scattergraph;
    TbnGraphOptionsDlg fromSeries(&doc, -1, 4, -1);
    QCOMPARE(fromSeries.graphTypePage()->windowTitle(), QStringLiteral("Scatter Graph"));
    TbnGraphOptionsDlg fromPlane(&doc, 17, -1, -1);
    QCOMPARE(fromPlane.graphTypePage()->windowTitle(), QStringLiteral("Histogram"));
}

// Maps each region to its start page. Several regions share one: 2, 5, 6, 10 and 11 open the axes,
// 7 and 12 the scales, 15 and 17 the graph type. Numbers without a page, such as 3, 18 or 99, must
// leave the dialog with no current page.
void TstGraphOptionsDlg::startRegion_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("caption"); // "" = no page current
    const QList<QPair<int, QString>> rows{
        {-1, ""}, {0, ""}, {1, "Titles & Legend"}, {2, "Axes"}, {3, ""}, {4, ""}, {5, "Axes"},
        {6, "Axes"}, {7, "Scales"}, {8, ""}, {9, ""}, {10, "Axes"}, {11, "Axes"}, {12, "Scales"},
        {13, ""}, {14, ""}, {15, "Histogram"}, {16, "Sector Color"}, {17, "Histogram"},
        {18, ""}, {99, ""}};
    for (const auto &row : rows)
        QTest::newRow(qPrintable(QString::number(row.first))) << row.first << row.second;
}

void TstGraphOptionsDlg::startRegion()
{
    QFETCH(int, region);
    QFETCH(QString, caption);
    TabulonData3 doc;
    prepare(doc, TbnGraphType::histogram);
    complete(doc, 0, 0);
    // The series stays -1 so that the region decides. Point 2 is passed for row 16: the sector
    // page exists only when a point was given.
    TbnGraphOptionsDlg dialog(&doc, region, -1, 2);
    QCOMPARE(currentCaption(dialog), caption);
    QCOMPARE(dialog.currentPage() != nullptr, !caption.isEmpty());
    if (!caption.isEmpty())
        QCOMPARE(dialog.findChild<QStackedWidget *>()->currentWidget(), dialog.currentPage());

    // The shown dialog keeps it so: the list does not pick a row when it gets the focus.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The list can take the focus only in an active window, and processEvents() delivers the
    // pending focus events. Without these steps the comparisons below could pass before the list
    // had a chance to select a row.
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
    QCOMPARE(currentCaption(dialog), caption);
    QCOMPARE(dialog.currentPage() != nullptr, !caption.isEmpty());
}

void TstGraphOptionsDlg::seriesPages()
{
    TabulonData3 doc;
    // Each series set up below is a separate case: complete, complete with two columns, half
    // complete, or asked for without columns.
    prepare(doc, TbnGraphType::histogram);
    complete(doc, 0, 0);   // A
    complete(doc, 5, 3);   // D
    // The type is changed before complete() so that two columns are filled, not one.
    doc.options.dataSets[9].graphType = TbnGraphType::scattergraph;
    complete(doc, 9, 1);   // B and C
    doc.options.dataSets[12].graphType = TbnGraphType::scattergraph;
    doc.options.dataSets[12].columns[0] = 4; // second column missing
    TbnGraphOptionsDlg dialog(&doc, -1, 2, -1);
    // Complete series, plus series 2 that was asked for although it has no columns.
    const QStringList expected = PlaneCaptions
            + QStringList{"Histogram", "DataSet 1 (A)", "DataSet 3 (?)", "DataSet 6 (D)",
                          "DataSet 10 (BC)"};
    // Series pages follow in index order, so the requested series 2 stands between 0 and 5 and not
    // at the end. Captions count from 1 and name the columns by letter, with "?" when there are
    // none: index 9 with columns 1 and 2 becomes "DataSet 10 (BC)".
    QCOMPARE(captions(dialog), expected);
    for (int i : {0, 2, 5, 9})
        QVERIFY(dialog.dataSetPage(i));
    // Series 1 and 23 have no columns; series 12 has one of the two it needs, and that must count
    // as incomplete too.
    for (int i : {1, 12, 23})
        QVERIFY(!dialog.dataSetPage(i));
    // Indices on either side of 0..23 must give null.
    QVERIFY(!dialog.dataSetPage(24));
    QVERIFY(!dialog.dataSetPage(-1));
    QCOMPARE(dialog.currentPage(), dialog.dataSetPage(2));
    QCOMPARE(currentCaption(dialog), QStringLiteral("DataSet 3 (?)"));
    QCOMPARE(dialog.dataSetPage(2)->objectName(), QStringLiteral("TbnPageDataSet"));

    // A document whose series all lack columns, opened from series button 3.
    TabulonData3 empty;
    prepare(empty, TbnGraphType::dotPlot);
    TbnGraphOptionsDlg single(&empty, -1, 2, -1);
    QCOMPARE(captions(single), PlaneCaptions + QStringList({"Dot Plot", "DataSet 3 (?)"}));
    QCOMPARE(single.currentPage(), single.dataSetPage(2));
}

// 24 is the first index past the end, and -2 differs from the usual "none" value -1, so a test for
// -1 alone would not be enough in the dialog.
void TstGraphOptionsDlg::seriesOutOfRange_data()
{
    QTest::addColumn<int>("dataSet");
    QTest::newRow("24") << 24;
    QTest::newRow("-2") << -2;
    QTest::newRow("huge") << 1000000;
}

// A series outside 0..23 counts as none: the region decides.
void TstGraphOptionsDlg::seriesOutOfRange()
{
    QFETCH(int, dataSet);
    TabulonData3 doc;
    prepare(doc, TbnGraphType::histogram);
    complete(doc, 0, 0);
    // Region 7 leads to the scales page, so that caption shows the region was used. The list must
    // also gain no page for the bad index.
    TbnGraphOptionsDlg dialog(&doc, 7, dataSet, -1);
    QCOMPARE(captions(dialog), PlaneCaptions + QStringList({"Histogram", "DataSet 1 (A)"}));
    QCOMPARE(currentCaption(dialog), QStringLiteral("Scales"));
}

// In the last row the document's first series is a pie but series 1 is a divided bar, so the
// caption shows whether the dialog looks at the chosen series or at the first one.
void TstGraphOptionsDlg::sectorPage_data()
{
    QTest::addColumn<int>("firstType");
    QTest::addColumn<int>("dataSet");
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("caption"); // "" = no sector page
    QTest::newRow("pie") << 3 << -1 << 0 << "Sector Color";
    QTest::newRow("divided bar") << 24 << -1 << 4 << "Rectangle Properties";
    QTest::newRow("no point") << 3 << -1 << -1 << "";
    QTest::newRow("series of a divided bar") << 3 << 1 << 2 << "Rectangle Properties";
}

void TstGraphOptionsDlg::sectorPage()
{
    QFETCH(int, firstType);
    QFETCH(int, dataSet);
    QFETCH(int, point);
    QFETCH(QString, caption);
    TabulonData3 doc;
    prepare(doc, firstType);
    complete(doc, 0, 0);
    // Must come after prepare(), which gives every series the same type.
    doc.options.dataSets[1].graphType = TbnGraphType::dividedBarGraph;
    TbnGraphOptionsDlg dialog(&doc, 16, dataSet, point);
    if (caption.isEmpty()) {
        QVERIFY(!dialog.sectorPage());
        QVERIFY(!dialog.currentPage());
        QVERIFY(!captions(dialog).contains(QStringLiteral("Sector Color")));
        return;
    }
    QVERIFY(dialog.sectorPage());
    // The sector page is expected at the very end, after the series pages.
    QCOMPARE(captions(dialog).last(), caption);
    // The start page is compared only when no series was passed; with a series, only the presence
    // and caption of the sector page are checked.
    if (dataSet < 0)
        QCOMPARE(currentCaption(dialog), caption);
}

void TstGraphOptionsDlg::noStartPageAfterShow()
{
    TabulonData3 doc;
    // This type has no graph-type page, so region 17 finds nothing to open.
    prepare(doc, TbnGraphType::unimplementedGraph);
    auto *dialog = new TbnGraphOptionsDlg(&doc, 17, -1, -1);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QApplication::setActiveWindow(dialog);
    QCoreApplication::processEvents();
    QVERIFY(!dialog->currentPage());
    // Until the user picks a page the stack shows the page added last.
    QCOMPARE(dialog->findChild<QStackedWidget *>()->currentWidget(), dialog->titlesPage());
    // The title changes in the document after the pages were built. If accept() wrote back the
    // titles page, which is merely the visible one and not the current one, its earlier text would
    // replace "kept".
    doc.options.title = QStringLiteral("kept");
    dialog->accept();
    QCOMPARE(doc.options.title, QStringLiteral("kept"));
    delete dialog;
}

void TstGraphOptionsDlg::setAsDefaultStoresAndBeeps()
{
    TabulonData3 doc;
    prepare(doc, TbnGraphType::histogram);
    complete(doc, 0, 0);
    // The document holds 5 while the page below will write 37, so the stored number tells whether
    // the edit was written back before the settings were saved. PointSize of series 3 shows that
    // values of single series are stored as well.
    doc.options.Histogram_NumberGroups = 5;
    doc.options.dataSets[3].PointSize = 11;
    TbnGraphOptionsDlg dialog(&doc, -1, 0, -1);
    // A page with an edit that was not written back yet.
    auto *page = new GroupsEditPage(&doc.options, 37);
    dialog.addPage(QStringLiteral("Edit"), page);
    dialog.setCurrentPage(page);

    // Has to exist before the click, since it counts the beeps and dialogs that the click causes.
    TbnTest::DialogResponder answers;
    dialog.findChild<QPushButton *>(QStringLiteral("setAsDefault"))->click();
    QCOMPARE(answers.beeps(), 1);
    QCOMPARE(answers.dialogsRun(), 0);
    QCOMPARE(dialog.result(), 0); // still open, neither accepted nor rejected

    // A fresh options object is filled from the settings, so the comparisons see what was really
    // stored and not what the document has in memory.
    KvOptionTabulon3 stored;
    stored.readSettings(QStringLiteral("Tbn"));
    QCOMPARE(stored.Histogram_NumberGroups, 37);
    QCOMPARE(stored.dataSets[3].PointSize, 11);
    KvSettings settings;
    QVERIFY(settings.childGroups().contains(QStringLiteral("Tbn")));
}

void TstGraphOptionsDlg::noDocument()
{
    TbnTest::DialogResponder answers;
    // Region, series and point are all usable values, so the empty list can only come from the
    // missing document.
    TbnGraphOptionsDlg dialog(nullptr, 1, 3, 2);
    QVERIFY(captions(dialog).isEmpty());
    QVERIFY(!dialog.currentPage());
    // Without a document the call still beeps once but must not write a single key.
    dialog.setAsDefault();
    QCOMPARE(answers.beeps(), 1);
    KvSettings settings;
    QCOMPARE(TbnTest::writtenSettingsKeys(), QStringList());
    // Nothing is compared after this: the test passes if accept() returns without touching the
    // missing document.
    dialog.accept();
}

void TstGraphOptionsDlg::grabForLooking()
{
    TabulonData3 doc;
    prepare(doc, TbnGraphType::histogram);
    complete(doc, 0, 0);
    complete(doc, 1, 1);
    // Opened on series 1, so the picture shows a series page beside the list of all pages.
    TbnGraphOptionsDlg dialog(&doc, -1, 1, -1);
    dialog.resize(600, 400);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The picture goes to a fixed place in the temporary folder and replaces the one from the last
    // run. Only the saving is checked, not how the dialog looks.
    const QString folder = QDir::tempPath() + QStringLiteral("/options-grabs");
    QDir().mkpath(folder);
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/graphoptions.png")));
}

QTEST_MAIN(TstGraphOptionsDlg)
#include "tst_graphoptionsdlg.moc"
