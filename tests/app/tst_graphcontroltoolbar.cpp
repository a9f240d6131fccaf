// The graph control toolbar beside the page and its Data Sets dialog: how the series
// buttons are drawn and which can be used, what the clicks open, Clear and its undo,
// when the rest of the window is told, and that every change marks the page modified.

#include "kvdialogseam.h"
#include "kvoptiontabulon3.h"
#include "kvundo.h"
#include "kvutilities.h"
#include "qrightclickpushbutton.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndialogresponder.h"
#include "tbngraphcontroltoolbar.h"
#include "tbngraphoptionsdlg.h"
#include "tbngraphselectdlg.h"
#include "tbndatatable.h"
#include "tbnmainwidget.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulonpreferences.h"
#include "kvtreeproperties.h"
#include "tbnmoredatasetsdlg.h"
#include "tbnpagedataset.h"
#include "tbnrecordingpainter.h"
#include "tbntestsupport.h"
#include "tbnuimanager.h"

#include <QAction>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using GT = TbnGraphType;

// Hands back a page whose modified mark has just been cleared, so a later isModified() tells what
// the test did and not what building the page did. The caller owns the page and, with it, the
// document and undo stack reached through it.
std::unique_ptr<TabulonWidget> newPage()
{
    auto page = std::make_unique<TabulonWidget>(true, true, 1.0);
    page->setModified(false);
    return page;
}

// Writes straight into the options, past the undo stack and the modified mark, and repaints
// nothing. A test that looks at a button afterwards has to refresh it first. The index counts from
// 0, and a column of -1 is unset, so setSeries(doc, 1, type, 4) gives the second series column E
// alone.
void setSeries(TabulonData3 *doc, int index, int graphType, int c0, int c1 = -1, int c2 = -1)
{
    KvOptionDataSet &ds = doc->options.dataSets[index];
    ds.graphType = graphType;
    ds.columns[0] = c0;
    ds.columns[1] = c1;
    ds.columns[2] = c2;
}

// A toolbar bound to a fresh page whose series 0..5 are histograms of A..F.
struct Bench
{
    // Members are destroyed in reverse order, so the toolbar goes before the page whose document
    // and undo stack it was given. Keep the page declared first.
    std::unique_ptr<TabulonWidget> page = newPage();
    TbnGraphControlToolbar toolbar;
    TbnTest::DialogResponder answers;

    // The document is filled before the toolbar is bound and its buttons are drawn, so every test
    // starts with squares that match the series. The modified mark is cleared last, after all the
    // steps that could set it.
    Bench()
    {
        TabulonData3 *d = doc();
        d->setAllGraphTypes(GT::histogram);
        for (int i = 0; i < 6; ++i)
            setSeries(d, i, GT::histogram, i);
        toolbar.setDocument(d, page->undoStack(), page.get());
        toolbar.refreshButtons();
        page->setModified(false);
    }
    TabulonData3 *doc() const { return page->document(); }
    KvUndoStack *stack() const { return page->undoStack(); }
};

// The colour of an icon's pixel inside the drawn square, away from the label.
QColor iconCorner(const QPushButton *button)
{
    // Pixel (1, 1) lies close to the top left corner, so it has the square's background colour.
    // That makes it a cheap way to tell a series colour from the grey of an unset series (230) or
    // the white of an unusable one (255).
    return button->icon().pixmap(32, 32).toImage().pixelColor(1, 1);
}

// Names the page on which an options dialog stands, for use inside an exec handler. Series are
// numbered from 0 here while the buttons count from 1, so button 5 yields "series 4". A dialog of
// another class, or one without a current page, yields "none", and a page not asked for here
// yields "other".
QString optionsStart(QDialog *dialog)
{
    auto *options = qobject_cast<TbnGraphOptionsDlg *>(dialog);
    if (!options || !options->currentPage())
        return QStringLiteral("none");
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i)
        if (options->currentPage() == options->dataSetPage(i))
            return QStringLiteral("series %1").arg(i);
    if (options->currentPage() == options->sectorPage())
        return QStringLiteral("sector");
    if (options->currentPage() == options->scalesPage())
        return QStringLiteral("scales");
    if (options->currentPage() == options->titlesPage())
        return QStringLiteral("titles");
    return QStringLiteral("other");
}

} // namespace

class TestGraphControlToolbar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again before each data row. Clearing the
    // settings there keeps a default graph type stored by one test from shaping the pages of the
    // next.
    void init() { TbnTest::clearSettings(); }

    void paintRules_data();
    void paintRules();
    void longLabelIsCutAtItsRightEnd();
    void availabilityByGraphType_data();
    void availabilityByGraphType();
    void buttonsFollowTheDocument();

    void clearIsOneUndoStep();
    void dismissedClearChangesNothing();
    void dataSetsDialogClearKeepsTheType();
    void dataSetsDialogReachesEverySeries_data();
    void dataSetsDialogReachesEverySeries();
    void dataSetsDialogAfterEscape();

    void graphTypeFromThePalette();
    void setAsDefaultAppliesAndStores();
    void notifyOnAcceptOrAlways_data();
    void notifyOnAcceptOrAlways();
    void dialogsOpenWhereClicked();
    void modifiedMark_data();
    void modifiedMark();

    void paneWiring();
    void withoutDocumentNothingOpens();
    void graphTypeButtonShowsThePage_data();
    void graphTypeButtonShowsThePage();
};

// ---------------------------------------------------------------------------------------
// Drawing

void TestGraphControlToolbar::paintRules_data()
{
    // The columns must keep the order in which the rows stream their values, and the names must
    // match those fetched in paintRules(). A firstColumn of -1 leaves the series without its first
    // column, and points of -1 says that no label is drawn.
    QTest::addColumn<int>("graphType");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("twoChar");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("points");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("enabled");

    // The text colour turns on the plain sum of the three channels, with 300 as the first sum that
    // takes black. The pair 100+100+99 = 299 and 100+100+100 = 300 pins the limit from both sides.
    const QColor white(255, 255, 255), black(0, 0, 0);
    // Sums of red + green + blue: 255 (dark), 299 (just dark), 300 (just light), 450.
    const QColor red(255, 0, 0), dark299(100, 100, 99), light300(100, 100, 100),
        olive(200, 200, 50);
    QTest::newRow("one letter, dark") << int(GT::histogram) << 0 << 0 << QString() << red << false
                                      << 12 << "A" << 18 << red << white << true;
    QTest::newRow("sum 299 takes white text")
        << int(GT::histogram) << 0 << 0 << QString() << dark299 << false << 12 << "A" << 18
        << dark299 << white << true;
    QTest::newRow("sum 300 takes black text")
        << int(GT::histogram) << 0 << 0 << QString() << light300 << false << 12 << "A" << 18
        << light300 << black << true;
    // The size of a two-letter label is not fixed but handed in as twoChar. This row passes 12 and
    // the next passes 14 for the same series, and each expects its own number back.
    QTest::newRow("two letters on the toolbar")
        << int(GT::scattergraph) << 1 << 0 << QString() << olive << false << 12 << "AB" << 12
        << olive << black << true;
    QTest::newRow("two letters in the dialog")
        << int(GT::scattergraph) << 1 << 0 << QString() << olive << false << 14 << "AB" << 14
        << olive << black << true;
    QTest::newRow("long label, one column")
        << int(GT::histogram) << 2 << 0 << "Mark" << olive << false << 12 << "Mark" << 8
        << olive << black << true;
    // With two columns the titles are stacked, parted by a carriage return in the label, and the
    // size drops from the 8 points of a single title to 6.
    QTest::newRow("long labels, two columns")
        << int(GT::scattergraph) << 2 << 0 << "Mark" << olive << false << 12 << "Mark\rMark" << 6
        << olive << black << true;
    QTest::newRow("three letters, three columns")
        << int(GT::triangleGraph) << 2 << 0 << QString() << olive << false << 12 << "ABC" << 5
        << olive << black << true;
    // Hiding overrides the pen. Red sums to 255 and would take white text, but a hidden series
    // gets the grey 200 square, whose sum of 600 goes with black.
    QTest::newRow("hidden series") << int(GT::histogram) << 3 << 0 << QString() << red << true
                                   << 12 << "A" << 18 << QColor(200, 200, 200) << black << true;
    QTest::newRow("first column unset: faint ?")
        << int(GT::histogram) << 4 << -1 << QString() << red << false << 12 << "?" << 18
        << QColor(230, 230, 230) << QColor(245, 245, 245) << true;
    // Index 1 is the second series, and a pie takes just one. The look is then blank: an empty
    // label on white, and disabled, although the series has a column and a red pen.
    QTest::newRow("beyond a pie's one series")
        << int(GT::pieGraph) << 1 << 0 << QString() << red << false << 12 << "" << -1 << white
        << white << false;
    // The same index 1 is still within reach here, because this type takes two series. Together
    // with the next row, which tries index 2 on another two-series type, it fixes the edge of the
    // range.
    QTest::newRow("stem and leaf takes two")
        << int(GT::stemLeafPlot) << 1 << 0 << QString() << red << false << 12 << "A" << 18 << red
        << white << true;
    QTest::newRow("beyond a back-to-back histogram's two")
        << int(GT::backToBackHistogram) << 2 << 0 << QString() << red << false << 12 << "" << -1
        << white << white << false;
}

// Builds one series from the row, then checks the look twice: first the values that
// TbnDataSetButtonLook::of() works out, then what draw() really puts on a recording device. A rule
// that is computed correctly but not painted would fail in the second half.
void TestGraphControlToolbar::paintRules()
{
    QFETCH(int, graphType);
    QFETCH(int, index);
    QFETCH(int, firstColumn);
    QFETCH(QString, title);
    QFETCH(QColor, colour);
    QFETCH(bool, hidden);
    QFETCH(int, twoChar);
    QFETCH(QString, label);
    QFETCH(int, points);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QFETCH(bool, enabled);

    auto page = newPage();
    TabulonData3 *doc = page->document();
    // The type goes to all series, not just the one under test, because series 0 decides how many
    // series the page takes. The later call then gives the tested series as many columns as its
    // type uses: a triangle graph gets 0, 1 and 2 and so reads "ABC".
    doc->setAllGraphTypes(graphType);
    const int columns = graphTypeColumnCount(graphType);
    setSeries(doc, index, graphType, firstColumn, columns > 1 ? 1 : -1, columns > 2 ? 2 : -1);
    // Every column that the series can use gets the same title. With an empty title the label
    // falls back to the column's letter.
    for (int c = 0; c < 3; ++c)
        doc->columns[c].title = title;
    doc->options.dataSets[index].setPen(KvPen(colour));
    doc->options.dataSets[index].hideGraph = hidden;

    // The base size of 23 matches none of the sizes in the table. A font that was left alone, as
    // expected when there is no label, therefore can't be mistaken for one that was set.
    QFont base;
    base.setPointSize(23);
    const TbnDataSetButtonLook look = TbnDataSetButtonLook::of(doc, index, base, twoChar);
    QCOMPARE(look.label, label);
    QCOMPARE(look.enabled, enabled);
    QCOMPARE(look.font.family(), QStringLiteral("Arial"));
    QVERIFY(look.font.bold());
    QCOMPARE(look.font.pointSize(), points < 0 ? 23 : points); // no label: the size it had

    // The device is twice as wide and high as the 32 pixel square, so text that strays beyond the
    // square is still recorded and can be caught. The inner block ends the painter before the
    // recorded items are read.
    TbnRecordingDevice device(QSize(64, 64));
    {
        QPainter painter(&device);
        look.draw(&painter);
    }
    const auto rects = device.items(TbnRecordedItem::Rect);
    QVERIFY2(!rects.isEmpty(), qPrintable(device.dump()));
    // The first rectangle drawn has to be the background covering the whole square. Drawn later,
    // it would paint over the label.
    QCOMPARE(rects.first().mappedRect(), QRectF(0, 0, 32, 32));
    QCOMPARE(rects.first().brush.color(), background);

    const auto texts = device.items(TbnRecordedItem::Text);
    QStringList drawn;
    // For a series with no label this loop has nothing to visit, so the row's text colour and its
    // -1 points are not compared. The joined string is then empty, which is just what the row
    // expects.
    for (const TbnRecordedItem &t : texts) {
        drawn << t.text;
        QCOMPARE(t.pen.color(), text);
        QCOMPARE(t.font.pointSize(), points);
        // Centred in the square.
        QVERIFY2(t.mappedRect().left() >= 0 && t.mappedRect().right() <= 32.5,
                 qPrintable(device.dump()));
    }
    // Joining with the separator used in the label lets stacked titles be drawn as separate
    // pieces: two pieces "Mark" and "Mark" give "Mark\rMark" again.
    QCOMPARE(drawn.join(QLatin1Char('\r')), label);
    // Only a label drawn in one piece can be held to the middle of the square at (16, 16). The
    // vertical tolerance is the wider one, 2 pixels against 1. Pieces of a stacked label each lie
    // off the middle.
    if (texts.size() == 1) {
        const QRectF r = texts.first().mappedRect();
        QVERIFY2(qAbs(r.center().x() - 16) <= 1.0 && qAbs(r.center().y() - 16) <= 2.0,
                 qPrintable(device.dump()));
    }
}

// The title is far too wide for 32 pixels at 8 points. The test asks for a cut that keeps the
// beginning and ends in an ellipsis, not for a smaller font.
void TestGraphControlToolbar::longLabelIsCutAtItsRightEnd()
{
    auto page = newPage();
    TabulonData3 *doc = page->document();
    setSeries(doc, 0, GT::histogram, 0);
    doc->columns[0].title = QStringLiteral("Examination marks of class seven");
    const TbnDataSetButtonLook look = TbnDataSetButtonLook::of(doc, 0, QFont(), 12);
    QCOMPARE(look.font.pointSize(), 8);
    TbnRecordingDevice device(QSize(64, 64));
    {
        QPainter painter(&device);
        look.draw(&painter);
    }
    const auto texts = device.items(TbnRecordedItem::Text);
    QCOMPARE(texts.size(), 1);
    const QString shown = texts.first().text;
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    // Dropping the last character removes the ellipsis (U+2026), and what remains must be the
    // unaltered start of the title. A cut in the middle or at the left would fail here.
    QVERIFY(QStringLiteral("Examination marks of class seven").startsWith(shown.chopped(1)));
    QVERIFY(texts.first().mappedRect().width() <= 32.5);
}

void TestGraphControlToolbar::availabilityByGraphType_data()
{
    // The second column is how many series, counted from the first, can be used on the toolbar.
    // Since the toolbar has six buttons, 6 stands for a type that leaves all of them usable.
    QTest::addColumn<int>("graphType");
    QTest::addColumn<int>("usable");
    QTest::newRow("pie") << int(GT::pieGraph) << 1;
    QTest::newRow("divided bar") << int(GT::dividedBarGraph) << 1;
    QTest::newRow("stem and leaf") << int(GT::stemLeafPlot) << 2;
    QTest::newRow("back-to-back histogram") << int(GT::backToBackHistogram) << 2;
    QTest::newRow("histogram") << int(GT::histogram) << 6;
    QTest::newRow("scatter") << int(GT::scattergraph) << 6;
    QTest::newRow("triangle") << int(GT::triangleGraph) << 6;
}

void TestGraphControlToolbar::availabilityByGraphType()
{
    QFETCH(int, graphType);
    QFETCH(int, usable);
    Bench b;
    // Each series gets three columns whatever its type needs, for example 5, 6 and 7 for the last
    // one. A series with an unset first column would show grey, and the comparison with its own
    // colour below would fail.
    for (int i = 0; i < 6; ++i)
        setSeries(b.doc(), i, graphType, i, i + 1, i + 2);
    // Series 0 decides what the page takes.
    b.toolbar.refreshButtons();
    // Buttons count from 1 and series from 0, hence n - 1. Position and enabled state are both
    // checked, because a disabled button has to turn white as well.
    for (int n = 1; n <= 6; ++n) {
        QPushButton *button = b.toolbar.dataSetButton(n);
        QVERIFY(button->text().isEmpty());
        QVERIFY(button->isFlat());
        QCOMPARE(button->isEnabled(), n <= usable);
        if (n > usable)
            QCOMPARE(iconCorner(button), QColor(255, 255, 255));
        else
            QCOMPARE(iconCorner(button), b.doc()->options.dataSets[n - 1].displayColor());
    }

    // The dialog follows the same rule over all 24.
    TbnMoreDatasetsDlg dialog;
    dialog.setDocument(b.doc(), b.stack());
    dialog.refreshButtons();
    // A toolbar count of 6 means no limit below the six buttons, so it grows to 24 in the dialog.
    // A true limit carries over unchanged: a pie still has one usable button out of 24.
    const int all = usable == 6 ? 24 : usable;
    for (int n = 1; n <= 24; ++n)
        QCOMPARE(dialog.dataSetButton(n)->isEnabled(), n <= all);
}

void TestGraphControlToolbar::buttonsFollowTheDocument()
{
    TbnGraphControlToolbar fresh;
    // Before any page: the design's placeholders.
    QCOMPARE(fresh.dataSetButton(1)->text(), QStringLiteral("PushButton"));
    QCOMPARE(fresh.width(), 94);
    QCOMPARE(fresh.graphTypeButton()->contextMenuPolicy(), Qt::PreventContextMenu);
    QCOMPARE(fresh.dataSetButton(3)->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(fresh.moreButton()->text(), QStringLiteral("More >>"));

    // Painted before any page has drawn (no resolution known yet), the squares still show.
    const int dpiBefore = currentLogicalDpi;
    currentLogicalDpi = 0;
    Bench b;
    QVERIFY(!b.toolbar.dataSetButton(1)->iconSize().isEmpty());
    // With 96 dpi known, a refresh settles the icon at exactly 32 by 32. In the case before, with
    // 0 dpi, the test only asks that the size is not empty, since an empty icon size would leave
    // the button blank.
    currentLogicalDpi = 96;
    b.toolbar.refreshButtons();
    QCOMPARE(b.toolbar.dataSetButton(1)->iconSize(), QSize(32, 32));
    currentLogicalDpi = dpiBefore;

    setSeries(b.doc(), 1, GT::histogram, -1);
    // Changing the document alone does not touch the button. It is update() that makes it show the
    // series again, here grey for the unset column and, after the next change, the series colour.
    b.toolbar.update();
    QCOMPARE(iconCorner(b.toolbar.dataSetButton(2)), QColor(230, 230, 230));
    setSeries(b.doc(), 1, GT::histogram, 4);
    b.toolbar.update();
    QCOMPARE(iconCorner(b.toolbar.dataSetButton(2)), b.doc()->options.dataSets[1].displayColor());
    // The button itself carries the font of its label as well: 18 points for the single letter A.
    QCOMPARE(b.toolbar.dataSetButton(1)->font().pointSize(), 18);
}

// ---------------------------------------------------------------------------------------
// Clear

void TestGraphControlToolbar::clearIsOneUndoStep()
{
    Bench b;
    // The reference is read again after Clear and after Undo, so it shows the series as it stands
    // in the document each time. Type, point size and pen are given values of their own, so that
    // Undo has more than the columns to bring back.
    KvOptionDataSet &series = b.doc()->options.dataSets[2];
    series.graphType = GT::lineGraph; // differs from series 0's histogram
    series.PointSize = 9;
    series.setPen(KvPen(QColor(10, 20, 30)));
    b.toolbar.refreshButtons();
    const int undoBefore = b.stack()->undoCount();
    QSignalSpy notified(&b.toolbar, &TbnGraphControlToolbar::notify);

    // The answer has to be queued before the signal is emitted, because the menu opens and is
    // answered within the emit. The signal stands in for a right click on a button with a custom
    // context menu policy.
    b.answers.queuePopupChoice(QStringLiteral("Clear"));
    emit b.toolbar.dataSetButton(3)->customContextMenuRequested(QPoint(4, 4));
    QCOMPARE(b.answers.popupsShown(), 1);
    QCOMPARE(b.answers.lastPopupEntries(), QStringList{QStringLiteral("Clear")});

    QCOMPARE(series.columns[0], -1);
    QCOMPARE(series.columns[1], -1);
    QCOMPARE(series.columns[2], -1);
    QCOMPARE(series.graphType, int(GT::histogram)); // series 0's type
    QCOMPARE(notified.count(), 1);
    QVERIFY(b.page->isModified());
    QCOMPARE(iconCorner(b.toolbar.dataSetButton(3)), QColor(230, 230, 230));
    // Clearing changes three columns and the type, yet adds just one step to the stack. A single
    // undoOneGroup() must therefore restore everything, the line type and the column 2 included.
    QCOMPARE(b.stack()->undoCount(), undoBefore + 1);

    QVERIFY(b.stack()->undoOneGroup());
    QCOMPARE(series.columns[0], 2);
    QCOMPARE(series.graphType, int(GT::lineGraph));
    QCOMPARE(series.PointSize, 9);
    QCOMPARE(series.pen().color(), QColor(10, 20, 30));
    QCOMPARE(b.stack()->undoCount(), undoBefore);
}

void TestGraphControlToolbar::dismissedClearChangesNothing()
{
    Bench b;
    QSignalSpy notified(&b.toolbar, &TbnGraphControlToolbar::notify);
    // With no choice queued, the responder closes the menu without picking an entry. The menu
    // still counts as shown, but it must leave no undo step and send no notify.
    emit b.toolbar.dataSetButton(1)->customContextMenuRequested(QPoint(4, 4)); // dismissed
    QCOMPARE(b.answers.popupsShown(), 1);
    QCOMPARE(b.doc()->options.dataSets[0].columns[0], 0);
    QCOMPARE(b.stack()->undoCount(), 0);
    QCOMPARE(notified.count(), 0);
    QVERIFY(!b.page->isModified());

    // Clear on the first button leaves its type as it was.
    b.answers.queuePopupChoice(QStringLiteral("Clear"));
    // rightClickDataset() takes the button number, so 1 means series 0. Clear on another button
    // copies the type of series 0, and for series 0 itself that comes to no change of type.
    b.toolbar.rightClickDataset(QPoint(0, 0), 1);
    QCOMPARE(b.doc()->options.dataSets[0].columns[0], -1);
    QCOMPARE(b.doc()->options.dataSets[0].graphType, int(GT::histogram));

    // Out of range: no menu at all.
    b.toolbar.rightClickDataset(QPoint(0, 0), 0);
    b.toolbar.rightClickDataset(QPoint(0, 0), 25);
    // The two menus are the dismissed one and the one answered with Clear. The calls with 0 and 25
    // lie just outside 1 to 24 and add none.
    QCOMPARE(b.answers.popupsShown(), 2);
}

void TestGraphControlToolbar::dataSetsDialogClearKeepsTheType()
{
    Bench b;
    // Index 8 belongs to button 9, which only the dialog has. Its line type differs from the
    // histogram of series 0, so the test can tell the dialog's Clear, which keeps the type, from
    // the toolbar's, which takes over that of series 0.
    setSeries(b.doc(), 8, GT::lineGraph, 7);
    TbnMoreDatasetsDlg dialog(&b.toolbar);
    dialog.setDocument(b.doc(), b.stack());
    dialog.refreshButtons();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Data Sets"));
    QCOMPARE(dialog.dataSetButton(9)->text(), QString());

    b.answers.queuePopupChoice(QStringLiteral("Clear"));
    emit dialog.dataSetButton(9)->customContextMenuRequested(QPoint(3, 3));
    const KvOptionDataSet &series = b.doc()->options.dataSets[8];
    QCOMPARE(series.columns[0], -1);
    QCOMPARE(series.graphType, int(GT::lineGraph)); // the dialog keeps the type
    QCOMPARE(iconCorner(dialog.dataSetButton(9)), QColor(230, 230, 230));
    QCOMPARE(b.stack()->undoCount(), 1);
    QVERIFY(b.stack()->undoOneGroup());
    QCOMPARE(series.columns[0], 7);
    QCOMPARE(series.graphType, int(GT::lineGraph));
}

void TestGraphControlToolbar::dataSetsDialogReachesEverySeries_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("dataSet1") << 1;
    QTest::newRow("dataSet6") << 6;
    QTest::newRow("dataSet7") << 7;
    QTest::newRow("dataSet9") << 9;
    QTest::newRow("dataSet22") << 22;
    QTest::newRow("dataSet24") << 24;
}

void TestGraphControlToolbar::dataSetsDialogReachesEverySeries()
{
    QFETCH(int, button);
    Bench b;
    // Each series its own colour, so that the button shows the series it opens.
    for (int i = 0; i < 24; ++i) {
        setSeries(b.doc(), i, GT::histogram, i % 26);
        b.doc()->options.dataSets[i].setPen(KvPen(QColor(10 * i, 0, 255 - 10 * i)));
    }
    QString opened;
    QColor shown;
    int accepted = 0;
    // The handler runs for every dialog that is executed, and here it nests. The click inside the
    // Data Sets branch opens the options dialog, which enters the handler again and returns before
    // the outer call does. Only that inner dialog is counted in accepted.
    b.answers.setExecHandler([&](QDialog *d) {
        if (auto *sets = qobject_cast<TbnMoreDatasetsDlg *>(d)) {
            shown = iconCorner(sets->dataSetButton(button));
            sets->dataSetButton(button)->click();
            return int(QDialog::Accepted);
        }
        opened = optionsStart(d);
        ++accepted;
        return int(QDialog::Accepted);
    });
    QSignalSpy notified(&b.toolbar, &TbnGraphControlToolbar::notify);
    b.toolbar.moreButton()->click();
    QCOMPARE(accepted, 1);
    QCOMPARE(opened, QStringLiteral("series %1").arg(button - 1));
    QCOMPARE(shown, b.doc()->options.dataSets[button - 1].displayColor());
    // Two dialogs were accepted, yet the toolbar notifies once. The options dialog opened from
    // within the Data Sets dialog does not lead to a second notify.
    QCOMPARE(notified.count(), 1); // OK on the Data Sets dialog
}

void TestGraphControlToolbar::dataSetsDialogAfterEscape()
{
    Bench b;
    QSignalSpy notified(&b.toolbar, &TbnGraphControlToolbar::notify);
    const QColor before = iconCorner(b.toolbar.dataSetButton(2));
    b.answers.queuePopupChoice(QStringLiteral("Clear"));
    // The series is cleared while the dialog is open, and the dialog is then left by Escape. Clear
    // is a finished undo step of its own, so rejecting the dialog does not take it back.
    b.answers.setExecHandler([&](QDialog *d) {
        if (auto *sets = qobject_cast<TbnMoreDatasetsDlg *>(d))
            sets->rightClickDataset(QPoint(0, 0), 2);
        return int(QDialog::Rejected);
    });
    b.toolbar.moreDatasets();
    // The series stays cleared and the page changed, but the window is not told yet.
    QCOMPARE(b.doc()->options.dataSets[1].columns[0], -1);
    QCOMPARE(notified.count(), 0);
    QCOMPARE(iconCorner(b.toolbar.dataSetButton(2)), before);
    QVERIFY(b.page->isModified());
    QCOMPARE(b.stack()->undoCount(), 1);
}

// ---------------------------------------------------------------------------------------
// Graph type, dialogs and notify

void TestGraphControlToolbar::graphTypeFromThePalette()
{
    Bench b;
    int shownType = -1;
    int clicks = 0;
    // The handler picks the scatter type both times but cancels the first dialog and accepts the
    // second. So the first run shows that a choice alone does not reach the page, and the second
    // that OK applies it. The type on show is read before the pick, since picking changes it.
    b.answers.setExecHandler([&](QDialog *d) {
        auto *select = qobject_cast<TbnGraphSelectDlg *>(d);
        if (!select)
            return int(QDialog::Rejected);
        ++clicks;
        shownType = select->currentType;
        select->scattergraph();
        return clicks == 1 ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    QSignalSpy notified(&b.toolbar, &TbnGraphControlToolbar::notify);

    // A right click opens the palette too; cancelled, nothing changes.
    QTest::mouseClick(b.toolbar.graphTypeButton(), Qt::RightButton);
    QCOMPARE(clicks, 1);
    QCOMPARE(shownType, int(GT::histogram));
    QCOMPARE(b.doc()->options.dataSets[5].graphType, int(GT::histogram));
    QCOMPARE(notified.count(), 0);
    QVERIFY(!b.page->isModified());

    b.toolbar.graphTypeButton()->click();
    QCOMPARE(clicks, 2);
    // The type goes to every series of the page, not just the first or the drawn ones, and also to
    // the option that holds the starting type.
    for (const KvOptionDataSet &ds : b.doc()->options.dataSets)
        QCOMPARE(ds.graphType, int(GT::scattergraph));
    QCOMPARE(b.doc()->options.General_StartGraphType, int(GT::scattergraph));
    QCOMPARE(notified.count(), 1);
    QVERIFY(b.page->isModified());
    // The scatter series take two columns now; their second is unset.
    QCOMPARE(b.doc()->dataSetLabel(0), QStringLiteral("A?"));
}

void TestGraphControlToolbar::setAsDefaultAppliesAndStores()
{
    Bench b;
    // The button is clicked and the dialog then cancelled, so whatever reaches the page must have
    // come from Set As Default and not from accepting the dialog.
    b.answers.setExecHandler([&](QDialog *d) {
        if (auto *select = qobject_cast<TbnGraphSelectDlg *>(d)) {
            select->pieGraph();
            select->setAsDefaultButton->click();
        }
        return int(QDialog::Rejected);
    });
    QSignalSpy notified(&b.toolbar, &TbnGraphControlToolbar::notify);
    b.toolbar.changeGraphType();
    for (const KvOptionDataSet &ds : b.doc()->options.dataSets)
        QCOMPARE(ds.graphType, int(GT::pieGraph));
    QCOMPARE(b.answers.beeps(), 1);
    // The page has taken the type: the window is told at once, even though the dialog
    // was then cancelled, so that the page, its button and the tables show it.
    QCOMPARE(notified.count(), 1);
    QVERIFY(b.page->isModified());
    // New pages start as pies.
    KvOptionTabulon3 fresh;
    fresh.readSettings(QStringLiteral("Tbn"));
    QCOMPARE(fresh.General_StartGraphType, int(GT::pieGraph));
    QCOMPARE(fresh.dataSets[3].graphType, int(GT::pieGraph));
}

void TestGraphControlToolbar::notifyOnAcceptOrAlways_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("notifies");
    // The commands fall into two groups. Those listed here notify only after OK, while the ones in
    // the second list notify however their dialog ends. Each command gives an OK row and a Cancel
    // row, 14 in all.
    const QStringList onAccept = {QStringLiteral("dataSet2 button"), QStringLiteral("modifyDataset"),
                                  QStringLiteral("More >>"), QStringLiteral("graph type")};
    for (const QString &c : onAccept) {
        QTest::newRow(qPrintable(c + ", OK")) << c << true << 1;
        QTest::newRow(qPrintable(c + ", Cancel")) << c << false << 0;
    }
    const QStringList always = {QStringLiteral("edit"), QStringLiteral("editPoint"),
                                QStringLiteral("editTitle")};
    for (const QString &c : always) {
        QTest::newRow(qPrintable(c + ", OK")) << c << true << 1;
        QTest::newRow(qPrintable(c + ", Cancel")) << c << false << 1;
    }
}

void TestGraphControlToolbar::notifyOnAcceptOrAlways()
{
    QFETCH(QString, command);
    QFETCH(bool, accept);
    QFETCH(int, notifies);
    Bench b;
    b.answers.setExecHandler(
        [accept](QDialog *) { return accept ? int(QDialog::Accepted) : int(QDialog::Rejected); });
    QSignalSpy notified(&b.toolbar, &TbnGraphControlToolbar::notify);
    // The keys must match the command names in the data function. For an unknown name value()
    // returns an empty function, and calling that throws.
    const QMap<QString, std::function<void()>> run = {
        {QStringLiteral("dataSet2 button"), [&] { b.toolbar.dataSetButton(2)->click(); }},
        {QStringLiteral("modifyDataset"), [&] { b.toolbar.modifyDataset(4); }},
        {QStringLiteral("More >>"), [&] { b.toolbar.moreButton()->click(); }},
        {QStringLiteral("graph type"), [&] { b.toolbar.graphTypeButton()->click(); }},
        {QStringLiteral("edit"), [&] { b.toolbar.edit(7); }},
        {QStringLiteral("editPoint"), [&] { b.toolbar.editPoint(2); }},
        {QStringLiteral("editTitle"), [&] { b.toolbar.editTitle(1); }},
    };
    run.value(command)();
    // One dialog per command makes sure that a missing notify in a Cancel row is due to the Cancel
    // and not to a dialog that never opened.
    QCOMPARE(b.answers.dialogsRun(), 1);
    QCOMPARE(notified.count(), notifies);
}

void TestGraphControlToolbar::dialogsOpenWhereClicked()
{
    Bench b;
    QStringList opened;
    b.answers.setExecHandler([&](QDialog *d) {
        opened << optionsStart(d);
        return int(QDialog::Rejected);
    });
    // Two ways of counting meet here: dataSetButton(5) is the fifth button and opens series 4,
    // whereas modifyDataset(11) takes the index and opens series 11.
    b.toolbar.dataSetButton(5)->click();
    b.toolbar.modifyDataset(11);
    b.toolbar.edit(7);       // a scale
    b.toolbar.editPoint(3);  // a sector
    QCOMPARE(opened, (QStringList{QStringLiteral("series 4"), QStringLiteral("series 11"),
                                  QStringLiteral("scales"), QStringLiteral("sector")}));
}

void TestGraphControlToolbar::modifiedMark_data()
{
    // The action strings are not just labels. modifiedMark() chooses what to call by their
    // beginning or by a part of them, so a new row needs wording that fits one of its branches.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("modified");
    QTest::newRow("Clear") << "Clear" << true;
    QTest::newRow("Clear dismissed") << "Clear dismissed" << false;
    QTest::newRow("graph type chosen") << "graph type chosen" << true;
    QTest::newRow("same graph type") << "same graph type" << false;
    QTest::newRow("series page written, then Cancel") << "series written, Cancel" << true;
    QTest::newRow("series options, OK, no change") << "series OK unchanged" << false;
    QTest::newRow("plane page written") << "edit written" << true;
    QTest::newRow("Data Sets: Clear, then Escape") << "Data Sets Clear" << true;
    QTest::newRow("Set As Default") << "Set As Default" << true;
}

void TestGraphControlToolbar::modifiedMark()
{
    QFETCH(QString, action);
    QFETCH(bool, modified);
    Bench b;
    TabulonData3 *doc = b.doc();
    // Only the named case changes anything in its dialog.
    b.answers.setExecHandler([&](QDialog *d) {
        if (auto *select = qobject_cast<TbnGraphSelectDlg *>(d)) {
            if (action == QLatin1String("graph type chosen"))
                select->boxWhiskerV();
            if (action == QLatin1String("Set As Default")) {
                select->lineGraph();
                select->setAsDefaultButton->click();
                return int(QDialog::Rejected);
            }
            return int(QDialog::Accepted);
        }
        if (auto *sets = qobject_cast<TbnMoreDatasetsDlg *>(d)) {
            sets->rightClickDataset(QPoint(), 1);
            return int(QDialog::Rejected);
        }
        // A page of the graph options writes back when it is left.
        if (action == QLatin1String("series written, Cancel")) {
            // The value is written straight to the document, which in itself neither marks the
            // page nor adds an undo step. The toolbar has to notice the change by the time the
            // dialog has closed, even after Cancel.
            doc->options.dataSets[0].PointSize = 11;
            return int(QDialog::Rejected);
        }
        // Flipping the flag guarantees a difference, whatever its value was before.
        if (action == QLatin1String("edit written"))
            doc->options.plane.xAxis.AutoMax = !doc->options.plane.xAxis.AutoMax;
        return int(QDialog::Accepted);
    });
    // The first branch also takes "Clear dismissed", which queues no menu choice, and "Data Sets
    // Clear", which goes through the dialog. Whatever fits none of the branches ends at edit(2),
    // the plane.
    if (action.startsWith(QLatin1String("Clear")) || action == QLatin1String("Data Sets Clear")) {
        if (action != QLatin1String("Clear dismissed"))
            b.answers.queuePopupChoice(QStringLiteral("Clear"));
        if (action == QLatin1String("Data Sets Clear"))
            b.toolbar.moreDatasets();
        else
            b.toolbar.rightClickDataset(QPoint(), 2);
    } else if (action.contains(QLatin1String("graph type")) || action == QLatin1String("Set As Default")) {
        b.toolbar.changeGraphType();
    } else if (action.startsWith(QLatin1String("series"))) {
        b.toolbar.dataSet1();
    } else {
        b.toolbar.edit(2);
    }
    QCOMPARE(b.page->isModified(), modified);
}

// ---------------------------------------------------------------------------------------
// In the panes

void TestGraphControlToolbar::paneWiring()
{
    TbnTest::DialogResponder answers;
    TbnMainWidget panes;
    auto page = newPage();
    TabulonData3 *doc = page->document();
    // The column is set before the page is handed to the panes, so the toolbar's first drawing
    // must already show the series colour without an extra refresh.
    setSeries(doc, 0, GT::histogram, 0);
    panes.setDocument(page.get(), true);
    TbnGraphControlToolbar *toolbar = panes.graphPane()->controlToolbar();
    QCOMPARE(toolbar->document(), doc);
    QCOMPARE(iconCorner(toolbar->dataSetButton(1)), doc->options.dataSets[0].displayColor());

    // An edit of the table reaches the toolbar's buttons.
    setSeries(doc, 0, GT::histogram, -1);
    // The table's signal is emitted by hand. The toolbar is not told directly, so a grey square
    // proves that the panes pass the table's changes on to it.
    emit panes.dataTable()->notify();
    QCOMPARE(iconCorner(toolbar->dataSetButton(1)), QColor(230, 230, 230));

    // Double clicks on the page arrive at the toolbar, once each however often the
    // page is made current.
    panes.setDocument(page.get(), true);
    QStringList opened;
    answers.setExecHandler([&](QDialog *d) {
        opened << optionsStart(d);
        return int(QDialog::Accepted);
    });
    // The spy starts only now, so redraws from setting up the panes don't count. Each of the four
    // accepted dialogs should bring at least one.
    QSignalSpy redraws(page.get(), &KvGraphicBase::needUpdate);
    emit page->uiManager()->editDataset(3);
    emit page->uiManager()->editPlane(7);
    emit page->uiManager()->editPoint(0);
    emit page->uiManager()->editTitle(1);
    QCOMPARE(opened.size(), 4);
    QCOMPARE(opened.at(0), QStringLiteral("series 3"));
    QCOMPARE(opened.at(1), QStringLiteral("scales"));
    // The toolbar's notify redraws the page.
    QVERIFY(redraws.count() >= 4);
    // The page was created after the panes and is destroyed before them, so it is taken away from
    // them first. The toolbar must let go of the document too.
    panes.setDocument(nullptr, true);
    QVERIFY(!toolbar->document());
}

void TestGraphControlToolbar::withoutDocumentNothingOpens()
{
    TbnTest::DialogResponder answers;
    TbnGraphControlToolbar toolbar;
    QSignalSpy notified(&toolbar, &TbnGraphControlToolbar::notify);
    // Runs through the commands that open a dialog or a menu before any setDocument(). Each has to
    // return quietly, without a dialog, a menu or a notify.
    toolbar.changeGraphType();
    toolbar.modifyDataset(0);
    toolbar.edit(1);
    toolbar.editPoint(0);
    toolbar.editTitle(1);
    toolbar.rightClickDataset(QPoint(), 1);
    toolbar.moreDatasets();
    QCOMPARE(answers.dialogsRun(), 0);
    QCOMPARE(answers.popupsShown(), 0);
    QCOMPARE(notified.count(), 0);

    // A page that goes takes its document with it.
    auto page = newPage();
    toolbar.setDocument(page->document(), page->undoStack(), page.get());
    // The toolbar is not told that the page is going, yet document() must be null afterwards. The
    // calls that follow would otherwise work on a destroyed document.
    page.reset();
    QVERIFY(!toolbar.document());
    toolbar.refreshButtons();
    toolbar.modifyDataset(0);
    QCOMPARE(answers.dialogsRun(), 0);
}

namespace {

// Whether the button shows the icon of the graph type.
bool showsType(const QAbstractButton *button, int graphType)
{
    const QImage shown = button->icon().pixmap(72, 72).toImage();
    const QImage wanted = QIcon(TabulonData3::graphTypeIconPath(graphType)).pixmap(72, 72).toImage();
    return !shown.isNull() && shown == wanted;
}

} // namespace

// The graph-type button shows the current page's type after every command that changes
// it: a reset of the preferences, Set As Default, Undo and Redo, a switch of pages.
void TestGraphControlToolbar::graphTypeButtonShowsThePage_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("reset in the preferences, then Cancel") << "reset";
    QTest::newRow("set as default, then Cancel") << "default";
    QTest::newRow("Graph Properties: type chosen, Set As Default, then Cancel") << "properties";
    QTest::newRow("the same from the Data Sets dialog, then Escape") << "data sets";
    QTest::newRow("undo and redo") << "undo";
    QTest::newRow("page switch") << "switch";
}

void TestGraphControlToolbar::graphTypeButtonShowsThePage()
{
    QFETCH(QString, command);
    TbnTest::DialogResponder answers;
    // Message boxes are answered with OK by default, so the commands below run through without
    // waiting for a user.
    answers.setDefaultMessageAnswer(QMessageBox::Ok);
    Tabulon3 window;
    window.setArguments({});
    window.initialize();
    TbnMainWidget *panes = window.panes();
    TbnDataTable *table = panes->dataTable();
    TbnGraphControlToolbar *toolbar = panes->graphPane()->controlToolbar();
    // Both lambdas look the page up anew on each call. New pages and page switches change which
    // one is current, so a pointer kept from the start would go stale.
    auto current = [&] { return qobject_cast<TabulonWidget *>(window.document()->currentGraphic()); };
    auto currentType = [&] { return current()->document()->options.currentDataSet()->graphType; };
    for (int r = 0; r < 3; ++r)
        table->getOrCreateItem(r, 0)->setText(QString::number(r + 1));

    // Quick Graph on A, then the type chosen from the palette.
    auto choose = [&](int type, bool byDefault) {
        answers.setExecHandler([type, byDefault](QDialog *d) {
            auto *select = qobject_cast<TbnGraphSelectDlg *>(d);
            if (!select)
                return int(QDialog::Rejected);
            select->currentType = type;
            select->updateButtons();
            if (byDefault) {
                select->setAsDefaultButton->click();
                return int(QDialog::Rejected);
            }
            return int(QDialog::Accepted);
        });
        toolbar->changeGraphType();
    };
    table->setCurrentCell(0, 0);
    table->quickGraph();
    // Every command starts from the horizontal box plot, with the button already checked. The
    // branches then move away from this type, or away and back, so a button that stopped following
    // the page would be found out.
    choose(GT::boxWhiskerH, false);
    QCOMPARE(currentType(), int(GT::boxWhiskerH));
    QVERIFY(showsType(toolbar->graphTypeButton(), GT::boxWhiskerH));

    if (command == QLatin1String("reset")) {
        answers.setExecHandler([](QDialog *d) {
            if (auto *tree = qobject_cast<KvTreeProperties *>(d))
                for (KvPropertiesPage *p : tree->pages())
                    if (auto *reset = qobject_cast<Tbn3ResetPreferencesPage *>(p))
                        reset->resetButton->click();
            return int(QDialog::Rejected);
        });
        window.preferencesAct->trigger();
        // The reset has to change the type of the open page. If it stayed a box plot, the final
        // check would pass without the button having done anything.
        QVERIFY(currentType() != int(GT::boxWhiskerH));
    } else if (command == QLatin1String("default")) {
        choose(GT::pieGraph, true);
        QCOMPARE(currentType(), int(GT::pieGraph));
    } else if (command == QLatin1String("properties") || command == QLatin1String("data sets")) {
        // The series draws column A; the thumbnail drawn before shows its box plot.
        current()->document()->options.dataSets[0].columns[0] = 0;
        current()->updateAll();
        // The image is copied out of the pointer that thumbnail() returns, so it can still be
        // compared after the page has been changed and drawn again.
        const QImage before = *current()->thumbnail(112, 75);
        // One handler serves the whole chain of nested dialogs. The Data Sets dialog, if used,
        // opens the options of series 0, whose type button opens the palette, which is accepted
        // with the dot plot. Then Set As Default is clicked and the outer dialogs are cancelled
        // one after another.
        answers.setExecHandler([](QDialog *d) {
            if (auto *sets = qobject_cast<TbnMoreDatasetsDlg *>(d)) {
                sets->modifyDataset(0);
                return int(QDialog::Rejected);
            }
            if (auto *select = qobject_cast<TbnGraphSelectDlg *>(d)) {
                select->currentType = GT::dotPlot;
                select->updateButtons();
                return int(QDialog::Accepted);
            }
            auto *options = qobject_cast<TbnGraphOptionsDlg *>(d);
            auto *series = options ? qobject_cast<TbnPageDataSet *>(options->dataSetPage(0)) : nullptr;
            if (!series)
                return int(QDialog::Rejected);
            // The order matters: the click runs the palette to its end, so the new type is on the
            // series page before Set As Default takes it.
            series->graphTypeButton->click();
            options->findChild<QPushButton *>(QStringLiteral("setAsDefault"))->click();
            return int(QDialog::Rejected);
        });
        if (command == QLatin1String("data sets"))
            toolbar->moreButton()->click();
        else
            toolbar->dataSetButton(1)->click();
        QCOMPARE(currentType(), int(GT::dotPlot));
        // The thumbnail shows the page as it is now: as drawn afresh, no longer as before.
        const QImage shown = *current()->thumbnail(112, 75);
        // The thumbnail above is taken before the cache is emptied and the second one after it.
        // They agree only if the first was not a leftover from before the change.
        current()->clearCache();
        QVERIFY(shown == *current()->thumbnail(112, 75));
        QVERIFY(shown != before);
    } else if (command == QLatin1String("undo")) {
        // Undo takes the Quick Graph back with the options it recorded, the type among them.
        window.undoAct->trigger();
        // Undo is checked here within the branch, while the state after Redo is left to the check
        // at the end.
        QVERIFY(showsType(toolbar->graphTypeButton(), currentType()));
        window.redoAct->trigger();
    } else {
        // The second page gets a type of its own, so going back to the first has to turn the
        // button from the dot plot to the box plot again.
        window.newGraphic();
        QVERIFY(showsType(toolbar->graphTypeButton(), currentType()));
        choose(GT::dotPlot, false);
        window.changeSelection(window.document()->graphicAt(0));
        QCOMPARE(currentType(), int(GT::boxWhiskerH));
    }
    // All commands end in this check, which compares the button with whatever type the current
    // page now has. On failure the message gives that type, as the two images alone would say
    // little.
    QVERIFY2(showsType(toolbar->graphTypeButton(), currentType()),
             qPrintable(QStringLiteral("the page's type is %1").arg(currentType())));
}

// Supplies main() with an application object, which widgets need before they can be created. The
// moc file is included after it because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestGraphControlToolbar)
#include "tst_graphcontroltoolbar.moc"
