// What a user types into a number box of the option pages and the title dialog is what
// they store. The boxes list numbers and sizes; a typed number that begins like one of
// them ("2" and "2.5", "7" and "72", "1.2" and "1.25pt") must stay the number typed.

#include <QtTest>

#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QSet>

#include <memory>

#include "kvoptiondataset.h"
#include "kvoptiontabulon3.h"
#include "kvpropertiespage.h"
#include "kvstylecombos.h"
#include "kvstylerows.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tbngcdiscretablebase.h"
#include "tbngraphoptionspages.h"
#include "tbngraphtitledlg.h"
#include "tbnnumbertext.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbntestsupport.h"

namespace {

using namespace TbnGraphTypes;

// The pages that hold number boxes, and the title dialog.
enum Form {
    // The values are only keys for makePage() and the form column of the test tables, so their
    // order carries no meaning. A new page needs a case in makePage() as well.
    AxesPage,
    ScalesPage,
    GridPage,
    TitlesPage,
    SeriesPage,
    HistogramPage,
    FreqPolyPage,
    PiePage,
    StemLeafPage,
    TrianglePage,
    TitleDialog
};

// The record fields the boxes store into.
enum Field {
    // Several boxes may lead to one field: HistogramWidth is reached from the histogram and the
    // polygon page, XEndFontSize from the titles page, the axes page and the title dialog. A new
    // field needs a case in storedValue().
    HistogramWidth,
    TitleFontSize,
    LegendFontSize,
    XEndFontSize,
    XMidFontSize,
    YEndFontSize,
    YMidFontSize,
    ScaleFontSize,
    AncillaryFontSize,
    StemLeafFontSize,
    XAxisWidth,
    YAxisWidth,
    XMajorWidth,
    XMinorWidth,
    YMajorWidth,
    YMinorWidth,
    SeriesWidth,
    TriangleGridWidth
};

// Reads the number straight from the options record, not from a widget, so a test sees what was
// really stored. Fonts and pens are read in points, the histogram width as the plain number.
double storedValue(int field, const KvOptionTabulon3 &o)
{
    const KvOptionAxis &x = o.plane.xAxis;
    const KvOptionAxis &y = o.plane.yAxis;
    const KvOptionGrid &grid = o.plane.grid;
    switch (field) {
    case HistogramWidth: return o.Histogram_Width;
    case TitleFontSize: return o.General_TitleFont.pointSizeF();
    case LegendFontSize: return o.General_LegendFont.pointSizeF();
    case XEndFontSize: return x.NotateEndFont.pointSizeF();
    case XMidFontSize: return x.NotateMidFont.pointSizeF();
    case YEndFontSize: return y.NotateEndFont.pointSizeF();
    case YMidFontSize: return y.NotateMidFont.pointSizeF();
    case ScaleFontSize: return x.ScaleFont.pointSizeF();
    case AncillaryFontSize: return o.General_AncillaryFont.pointSizeF();
    case StemLeafFontSize: return o.StemLeaf_Font.pointSizeF();
    case XAxisWidth: return x.AxisPen.widthPoints();
    case YAxisWidth: return y.AxisPen.widthPoints();
    case XMajorWidth: return grid.xGridMajorPen.widthPoints();
    case XMinorWidth: return grid.xGridMinorPen.widthPoints();
    case YMajorWidth: return grid.yGridMajorPen.widthPoints();
    case YMinorWidth: return grid.yGridMinorPen.widthPoints();
    // Only the first series is read, which matches the index 0 that makePage() gives to
    // dataSetPage().
    case SeriesWidth: return o.dataSets[0].dsPen.widthPoints();
    case TriangleGridWidth: return o.plane.TriGraph_GridPen.widthPoints();
    // Every number expected in the tables is positive, so a field without a case fails its
    // comparison instead of passing by chance.
    default: return -12345;
    }
}

// A page of the given form over the document, its first data series drawn as the graph
// type of the page (a histogram for the pages that need none).
KvPropertiesPage *makePage(int form, TabulonData3 &doc)
{
    // The pages get pointers into doc and their update() changes it, so doc has to outlive them;
    // the tests declare it first for that reason. The caller owns the returned page.
    KvOptionTabulon3 &o = doc.options;
    switch (form) {
    case AxesPage: return TbnGraphOptionsPages::axesPage(&o.plane);
    case ScalesPage: return TbnGraphOptionsPages::scalesPage(&o.plane);
    case GridPage: return TbnGraphOptionsPages::gridPage(&o.plane);
    case TitlesPage: return TbnGraphOptionsPages::titlesPage(&o);
    case SeriesPage: return TbnGraphOptionsPages::dataSetPage(&doc, 0);
    // The graph type goes in as an argument. This function does not touch the graphType of the
    // first series, which keeps what prepare() gave it.
    case HistogramPage: return TbnGraphOptionsPages::graphTypePage(&o, histogram, 0);
    case FreqPolyPage: return TbnGraphOptionsPages::graphTypePage(&o, freqPolygon, 0);
    case PiePage: return TbnGraphOptionsPages::graphTypePage(&o, pieGraph, 0);
    case StemLeafPage: return TbnGraphOptionsPages::graphTypePage(&o, stemLeafPlot, 0);
    case TrianglePage: return TbnGraphOptionsPages::graphTypePage(&o, triangleGraph, 0);
    // TitleDialog ends here too, since the dialog is no KvPropertiesPage and is built directly by
    // the tests that need it.
    default: return nullptr;
    }
}

// A document whose first series draws column A, with values in A.
void prepare(TabulonData3 &doc, int graphType = histogram)
{
    KvOptionDataSet &first = doc.options.dataSets[0];
    first.graphType = graphType;
    first.columns[0] = 0;
    first.columns[1] = first.columns[2] = -1;
    // Rows 0 to 8 receive "1" to "9". The class counts in typedGroupWidthMakesClassesOfThatWidth()
    // are worked out from exactly these values.
    for (int i = 0; i < 9; ++i)
        doc.columns[0].setText(i, QString::number(i + 1));
}

// Types into an editable combo as a user does: in the focused box of the active window,
// the shown text selected and typed over, then Enter.
void typeInto(QComboBox *combo, const QString &text)
{
    // A failed QVERIFY marks the test as failed but returns from this helper alone, so the caller
    // runs on. A null combo, as from a findChild() that found nothing, is caught here.
    QVERIFY(combo && combo->lineEdit());
    // The toolkit completes only in the focused box of the active window.
    QWidget *window = combo->window();
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QLineEdit *edit = combo->lineEdit();
    edit->setFocus();
    // An editable combo is the focus proxy of its line edit, so focus asked for on the edit lands
    // on the combo. It may arrive late, hence the retrying check.
    QTRY_VERIFY(combo->hasFocus());
    // Without the selection the keys would be inserted into the text already shown: "7" typed
    // behind "12" would give "127".
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Enter is when an editable combo may add its text to the list, depending on its insert
    // policy, so listsStayAsTheyAre() relies on this key being sent.
    QTest::keyClick(edit, Qt::Key_Return);
}

// Keeps the list order, so comparing two snapshots shows items added, removed, renamed or moved.
QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The editable boxes of a form that take a number: every editable combo but the font
// names, which may complete.
QList<QComboBox *> numberBoxes(QWidget *form)
{
    // findChildren() searches at every depth and includes hidden boxes, so nested boxes are found
    // without showing the form. QFontComboBox is itself a QComboBox and has to be excluded by the
    // cast.
    QList<QComboBox *> boxes;
    for (QComboBox *combo : form->findChildren<QComboBox *>())
        if (combo->isEditable() && !qobject_cast<QFontComboBox *>(combo))
            boxes << combo;
    return boxes;
}

// Builds keys such as "TbnGraphTitleDlg/titleFontSize". Pages of the same class with equally named
// boxes share a key, so typing into one of them counts for all.
QString boxKey(const QWidget *form, const QComboBox *combo)
{
    return QString::fromLatin1(form->metaObject()->className()) + QLatin1Char('/')
        + combo->objectName();
}

// One row is one run of typedNumberIsStored(). The box is looked up by its object name, so
// renaming a widget means changing its rows here.
struct Row {
    const char *name;
    int form;
    const char *box;
    const char *typed;
    // A Field value, held as int because the test column it feeds is declared as int.
    int field;
    double stored;
};
// The number boxes of the pages, what is typed into each and the number stored. Most
// typed texts begin a listed item ("2" begins "2.5" and "20", "7" "72", "1" "10", "1.2"
// "1.25pt", "0.7" "0.75pt", "3.5" "3.5pt").
const Row typedRows[] = {
    {"histogram width 2", HistogramPage, "defaultWidth", "2", HistogramWidth, 2},
    {"histogram width 0.2", HistogramPage, "defaultWidth", "0.2", HistogramWidth, 0.2},
    {"histogram width 2.5 as listed", HistogramPage, "defaultWidth", "2.5", HistogramWidth, 2.5},
    {"polygon width 2", FreqPolyPage, "defaultWidth", "2", HistogramWidth, 2},
    {"polygon width 0.2", FreqPolyPage, "defaultWidth", "0.2", HistogramWidth, 0.2},
    {"title size 7", TitlesPage, "titleFontSize", "7", TitleFontSize, 7},
    {"legend size 2", TitlesPage, "legendFontSize", "2", LegendFontSize, 2},
    {"x end size 1", TitlesPage, "xEndFontSize", "1", XEndFontSize, 1},
    {"x mid size 7", TitlesPage, "xMidFontSize", "7", XMidFontSize, 7},
    {"y end size 2", TitlesPage, "yEndFontSize", "2", YEndFontSize, 2},
    {"y mid size 3", TitlesPage, "yMidFontSize", "3", YMidFontSize, 3},
    {"axes x end size 7", AxesPage, "xFontSize", "7", XEndFontSize, 7},
    {"axes y end size 2", AxesPage, "yFontSize", "2", YEndFontSize, 2},
    {"axes x mid size 1", AxesPage, "xMidFontSize", "1", XMidFontSize, 1},
    {"axes y mid size 4", AxesPage, "yMidFontSize", "4", YMidFontSize, 4},
    {"axes x width 1.2", AxesPage, "xLineWidth", "1.2", XAxisWidth, 1.2},
    {"axes y width 0.7", AxesPage, "yLineWidth", "0.7", YAxisWidth, 0.7},
    {"scale size 7", ScalesPage, "FontSize", "7", ScaleFontSize, 7},
    {"grid x major 1.2", GridPage, "xMajorLineWidth", "1.2", XMajorWidth, 1.2},
    {"grid x minor 0.7", GridPage, "xMinorLineWidth", "0.7", XMinorWidth, 0.7},
    {"grid y major 3.5", GridPage, "yMajorLineWidth", "3.5", YMajorWidth, 3.5},
    {"grid y minor 2.2", GridPage, "yMinorLineWidth", "2.2", YMinorWidth, 2.2},
    {"series width 1.2", SeriesPage, "lineWidth", "1.2", SeriesWidth, 1.2},
    {"series width 0.7", SeriesPage, "lineWidth", "0.7", SeriesWidth, 0.7},
    {"pie labels size 7", PiePage, "fontSize", "7", AncillaryFontSize, 7},
    {"stem and leaf size 2", StemLeafPage, "titleFontSize", "2", StemLeafFontSize, 2},
    {"triangle grid 1.2", TrianglePage, "lineWidth", "1.2", TriangleGridWidth, 1.2},
};

} // namespace

class TstTypedNumbers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every data row, not just around each function, so
    // no row sees settings left by another.
    void init() { TbnTest::clearSettings(); }
    void cleanup() { TbnTest::clearSettings(); }

    void typedNumberIsStored_data();
    void typedNumberIsStored();
    void titleDialogKeepsTypedSize_data();
    void titleDialogKeepsTypedSize();
    void everyNumberBoxIsCovered();
    void typedGroupWidthMakesClassesOfThatWidth();
    void listsStayAsTheyAre();
};

void TstTypedNumbers::typedNumberIsStored_data()
{
    // The names and types here must agree with the QFETCH lines of the test, and the values of
    // each row must be streamed in this same order.
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("stored");

    for (const Row &row : typedRows)
        QTest::newRow(row.name) << row.form << QString::fromLatin1(row.box)
                                << QString::fromLatin1(row.typed) << row.field << row.stored;
}

void TstTypedNumbers::typedNumberIsStored()
{
    QFETCH(int, form);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, field);
    QFETCH(double, stored);

    TabulonData3 doc;
    prepare(doc);
    // Declared after doc, so the page is destroyed before the record it points into.
    std::unique_ptr<KvPropertiesPage> page(makePage(form, doc));
    QVERIFY(page);
    page->show();
    page->updateWidgets();
    auto *combo = page->findChild<QComboBox *>(box);
    QVERIFY2(combo, qPrintable(box));

    typeInto(combo, typed);
    // Checked before anything is stored: a completion would already show here, for example as
    // "2.5" after typing "2".
    QCOMPARE(combo->currentText(), typed);
    page->update(); // what OK and leaving the page do
    // The tolerance forgives rounding in fractional widths such as 0.7, yet is far too small to
    // let 1.25 pass for 1.2.
    QVERIFY2(qAbs(storedValue(field, doc.options) - stored) < 1e-9,
             qPrintable(QString::number(storedValue(field, doc.options))));
    // Shown again as the number typed.
    double shown = 0;
    // Compares the number read from the box and not its text, so the page is free to spell it
    // differently after update().
    QVERIFY(kvReadPoints(combo->currentText(), &shown));
    QVERIFY2(qAbs(shown - stored) < 1e-9, qPrintable(combo->currentText()));
}

void TstTypedNumbers::titleDialogKeepsTypedSize_data()
{
    // The region selects the title being edited. The rows pair 0 with the chart title, 8 and 9
    // with the middle and end titles of x, and 13 and 14 with those of y.
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("stored");
    // The cast is needed because the column is declared as int, and streaming the enumerator
    // itself would give a value of another type.
    QTest::newRow("chart title 7") << 0 << "7" << int(TitleFontSize) << 7.0;
    QTest::newRow("chart title 2") << 0 << "2" << int(TitleFontSize) << 2.0;
    QTest::newRow("x mid 1") << 8 << "1" << int(XMidFontSize) << 1.0;
    QTest::newRow("x end 7") << 9 << "7" << int(XEndFontSize) << 7.0;
    QTest::newRow("y mid 2") << 13 << "2" << int(YMidFontSize) << 2.0;
    QTest::newRow("y end 4") << 14 << "4" << int(YEndFontSize) << 4.0;
}

void TstTypedNumbers::titleDialogKeepsTypedSize()
{
    QFETCH(int, region);
    QFETCH(QString, typed);
    QFETCH(int, field);
    QFETCH(double, stored);

    TabulonData3 doc;
    prepare(doc);
    TbnGraphTitleDlg dialog(&doc, region);
    dialog.show();
    // The box has this one name for every region, so only the field read back tells whether the
    // right title was changed.
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("titleFontSize"));
    QVERIFY(combo);
    typeInto(combo, typed);
    dialog.accept();
    QCOMPARE(storedValue(field, doc.options), stored);
}

void TstTypedNumbers::everyNumberBoxIsCovered()
{
    // Every number box of every page the options dialog can show, and of the title
    // dialog, is one the tables above type into, and keeps no completion of its own.
    TabulonData3 doc;
    prepare(doc);
    // Declared after doc, so all forms are gone before the document they refer to.
    std::vector<std::unique_ptr<QWidget>> forms;
    for (int form : {AxesPage, ScalesPage, GridPage, TitlesPage, SeriesPage})
        forms.emplace_back(makePage(form, doc));
    // A type for which no page is returned gives a null entry, which the loop below skips.
    for (int type = 1; type <= 25; ++type)
        forms.emplace_back(TbnGraphOptionsPages::graphTypePage(&doc.options, type, 0));
    forms.emplace_back(TbnGraphOptionsPages::sectorPage(&doc.options, 0, false));
    forms.emplace_back(new TbnGraphTitleDlg(&doc, 0));
    // The dialog has no row in typedRows, so its key is written out and must match what boxKey()
    // builds. Its box is typed into by titleDialogKeepsTypedSize().
    QSet<QString> covered{QStringLiteral("TbnGraphTitleDlg/titleFontSize")};
    for (const Row &row : typedRows) {
        std::unique_ptr<QWidget> page(makePage(row.form, doc));
        // A row whose box is not found adds nothing here; typedNumberIsStored() is the test that
        // fails for it.
        if (auto *combo = page->findChild<QComboBox *>(QLatin1String(row.box)))
            covered.insert(boxKey(page.get(), combo));
    }
    QSet<QString> found;
    for (const auto &form : forms) {
        if (!form)
            continue;
        for (QComboBox *combo : numberBoxes(form.get())) {
            const QString key = boxKey(form.get(), combo);
            found.insert(key);
            // The completer is what would turn a typed "7" into "72", so a number box must have
            // none.
            QVERIFY2(!combo->completer(), qPrintable(key));
            QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
        }
    }
    // Without this, a search that found no boxes at all would pass, as nothing would be missing.
    QVERIFY(!found.isEmpty());
    // The difference works one way: boxes found but never typed into are reported by key, while a
    // covered key that was not found is not.
    const QSet<QString> missing = found - covered;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.values()).join(QLatin1String(", "))));
}

void TstTypedNumbers::typedGroupWidthMakesClassesOfThatWidth()
{
    // Values 1 to 9 in classes 2 wide starting at 0: [0,2) [2,4) [4,6) [6,8) [8,10) with
    // 1, 2, 2, 2 and 2 values.
    TabulonData3 doc;
    prepare(doc);
    doc.options.title.clear();
    doc.options.General_ShowLegend = false;
    // The expected limits 2 * i hold only for classes that start at 0, so the start is fixed and
    // not left automatic.
    doc.options.Histogram_AutoStartGroups = false;
    doc.options.Histogram_StartGroups = 0;
    std::unique_ptr<KvPropertiesPage> page(makePage(HistogramPage, doc));
    page->show();
    page->updateWidgets();
    typeInto(page->findChild<QComboBox *>(QStringLiteral("defaultWidth")), QStringLiteral("2"));
    page->update();
    QCOMPARE(doc.options.Histogram_Width, 2.0);

    TabulonGraphPlane g;
    TbnRecordingDevice device(QSize(600, 400));
    {
        // The block ends the painter before the device goes, and the classes are read afterwards
        // from g, which outlives both the painter and the map.
        TbnRegionMap map;
        QPainter painter(&device);
        g.setData(&doc);
        g.draw(&painter, QRect(0, 0, 600, 400), &map, false);
    }
    auto *classes = qobject_cast<TbnGCDiscretableBase *>(g.component(0));
    QVERIFY(classes);
    QCOMPARE(classes->classWidth, 2.0);
    // The boundary values show which end of a class is closed: 2 counts in [2,4). Were the upper
    // ends closed instead, the counts would be 2, 2, 2, 2 and 1.
    const double counts[] = {1, 2, 2, 2, 2};
    // Has to come before the loop, which reads five bins by index.
    QCOMPARE(classes->componentBins.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // For i = 3 the limits are 6 and 8. For i = 0 the lower limit must be exactly 0, because
        // the comparison of doubles is relative.
        QCOMPARE(classes->componentBins.at(i)->value, 2.0 * i);
        QCOMPARE(classes->componentBins.at(i)->upper, 2.0 * i + 2);
        QCOMPARE(classes->componentBins.at(i)->frequency, counts[i]);
    }
}

void TstTypedNumbers::listsStayAsTheyAre()
{
    // Typing and Enter add nothing to a list, and an item chosen from it is still taken.
    TabulonData3 doc;
    prepare(doc);
    std::unique_ptr<KvPropertiesPage> titles(makePage(TitlesPage, doc));
    // From here on the local name hides the graph type histogram.
    std::unique_ptr<KvPropertiesPage> histogram(makePage(HistogramPage, doc));
    std::unique_ptr<KvPropertiesPage> axes(makePage(AxesPage, doc));
    for (KvPropertiesPage *page : {titles.get(), histogram.get(), axes.get()}) {
        page->show();
        page->updateWidgets();
    }
    auto *size = titles->findChild<QComboBox *>(QStringLiteral("titleFontSize"));
    auto *width = histogram->findChild<QComboBox *>(QStringLiteral("defaultWidth"));
    auto *line = axes->findChild<QComboBox *>(QStringLiteral("xLineWidth"));
    // The snapshots are taken after updateWidgets() and before typing, so any difference found
    // later comes from the typing and Enter.
    const QStringList sizes = itemTexts(size);
    const QStringList widths = itemTexts(width);
    const QStringList lines = itemTexts(line);
    typeInto(size, QStringLiteral("7"));
    typeInto(width, QStringLiteral("3"));
    typeInto(line, QStringLiteral("1.2"));
    QCOMPARE(itemTexts(size), sizes);
    QCOMPARE(itemTexts(width), widths);
    QCOMPARE(itemTexts(line), lines);

    // The boxes still hold the typed text, which the choice must replace. If an item were not
    // listed, indexOf() would give -1, which selects nothing, and the value checks below would
    // fail.
    size->setCurrentIndex(sizes.indexOf(QStringLiteral("72")));
    width->setCurrentIndex(widths.indexOf(QStringLiteral("2.5")));
    line->setCurrentIndex(lines.indexOf(QStringLiteral("1.25pt")));
    // All three pages write into the same record. The titles and axes pages share the axis title
    // sizes, so the checks below use fields that typedRows reaches from only one of these three
    // pages.
    for (KvPropertiesPage *page : {titles.get(), histogram.get(), axes.get()})
        page->update();
    QCOMPARE(doc.options.General_TitleFont.pointSizeF(), 72.0);
    QCOMPARE(doc.options.Histogram_Width, 2.5);
    // The item reads "1.25pt" but is stored as the bare number, and differs from the 1.2 typed
    // before.
    QCOMPARE(doc.options.plane.xAxis.AxisPen.widthPoints(), 1.25);
}

// Creates the QApplication that the widgets need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstTypedNumbers)
#include "tst_typednumbers.moc"
