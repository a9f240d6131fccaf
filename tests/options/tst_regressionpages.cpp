/*
 * Tests the line, scatter and residuals option pages, from the controls on their forms to the
 * picture of the regression equation. Most tests run once per page kind: makePage builds the page,
 * updateWidgets fills it from a KvOptionTabulon3, the test changes controls by object name, and
 * update writes them back. Changing a control alone must leave the options untouched, which
 * several tests check between the steps. The equation is judged by its pixels, taken from a grab
 * of the page. One test goes through the whole Graph Properties dialog, and the last one saves
 * pictures for people to look at.
 */
#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>
#include <memory>

#include "kvoptiontabulon3.h"
#include "tbnformwidgets.h"
#include "tabulondata3.h"
#include "tbngraphoptionsdlg.h"
#include "tbnpageregression.h"
#include "tbntestsupport.h"

namespace {

using TbnTest::child;
using TbnTest::shownText;
using TbnTest::clickButton;

// Used as an index into KindNames here and into types in grabsForLooking, so all three have to
// keep the same order.
enum PageKind { Line, Scatter, Residuals };
const char *const KindNames[] = {"line", "scatter", "residuals"};
// The position is the value stored in RegressionModel: 0 is linear, 4 logarithmic, 6 reciprocal.
// Reordering the names would change what the tests expect of the record.
const char *const ModelButtons[] = {"linear",      "quadratic",  "power",     "exponential",
                                    "logarithmic", "medianLine", "reciprocal"};
// Indexed by SmoothingType in the same way, 0 to 3. Only the line page has these buttons.
const char *const SmoothingButtons[] = {"noSmoothing", "movingPointAverage", "seasonalised",
                                        "regression"};

// Returns the base type, so callers reach a page only through the common protocol and its object
// names. The page works on the caller's options, which have to outlive it. They may be null, as
// noRecord shows.
std::unique_ptr<KvPropertiesPage> makePage(int kind, KvOptionTabulon3 *options, int dataSet)
{
    switch (kind) {
    case Line: return std::make_unique<TbnPageLineGraph>(options, dataSet);
    case Scatter: return std::make_unique<TbnPageScattergraph>(options, dataSet);
    default: return std::make_unique<TbnPageResidualsGraph>(options, dataSet);
    }
}

// Searches at any depth and returns every checked button, so an empty list means none and more
// than one name would reveal a group that is not exclusive.
QStringList checked(QWidget *parent)
{
    QStringList names;
    for (QRadioButton *button : parent->findChildren<QRadioButton *>())
        if (button->isChecked())
            names << button->objectName();
    return names;
}

QStringList checkedModels(QWidget *page)
{
    // Limited to the model group because the line page has a second set of radio buttons.
    // Searching the whole page would add the smoothing choice to the list.
    return checked(child<QGroupBox>(page, "groupBox_2"));
}

// Every per-series field that one of the pages edits.
QVariantList seriesFields(const KvOptionDataSet &ds)
{
    // As a list of variants, all seven fields compare with a single ==. The three options that
    // belong to no series are not in it and have to be compared separately.
    return {ds.RegressionModel, ds.SmoothingType, ds.CycleLen, ds.FillGaps,
            ds.ShowLine,        ds.ShowPoints,    ds.ShowResiduals};
}

// Series that differ from each other in every field the pages edit.
void varySeries(KvOptionTabulon3 &options)
{
    // The divisors 7 and 4 keep model and smoothing within the range of the buttons. Index 23, for
    // example, gets model 2, smoothing 3, cycle 33, gaps filled, no line, points shown and no
    // residuals.
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = options.dataSets[i];
        ds.RegressionModel = i % 7;
        ds.SmoothingType = i % 4;
        ds.CycleLen = 10 + i;
        ds.FillGaps = i % 2;
        ds.ShowLine = i % 3 == 0;
        ds.ShowPoints = i % 5 != 0;
        ds.ShowResiduals = i % 2 == 0;
    }
    // These flags exist once for all series. They start out false so that switching them on is a
    // visible change.
    options.lineGraphUsesLabels = false;
    options.ScatterGraph_JoinDots = false;
    options.ResidualsGraph_JoinDots = false;
}

// The area's position in page coordinates, whichever widget is its parent, so that it fits both a
// grab of the page and the page's paint regions.
QRect equationArea(QWidget *page)
{
    QWidget *area = child<QWidget>(page, "regressionEqn");
    return QRect(area->mapTo(page, QPoint(0, 0)), area->size());
}

// The equation area as the page paints it.
QImage preview(QWidget *page)
{
    // The whole page is grabbed and then cut, because a grab of the area widget alone would lack
    // what the page itself paints there. RGB32 makes the pixels opaque, so they compare directly
    // with a palette colour.
    const QImage whole = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return whole.copy(equationArea(page));
}

// Counts the pixels that differ from the background, so 0 means that nothing was drawn. The
// background has to be an opaque colour, since RGB32 pixels read back with full alpha.
int inkPixels(const QImage &image, QRgb background)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                ++count;
    return count;
}

// Records the regions the page is asked to paint.
class PaintSpy : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent *>(event)->region();
        // Returning false lets the event go on to the page. With true the page would never paint.
        return false;
    }
    QList<QRegion> regions;
};

} // namespace

class TstRegressionPages : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and before each of its data rows, as cleanup does after them,
    // so rows do not depend on one another.
    void init() { TbnTest::clearSettings(); }
    void cleanup() { TbnTest::clearSettings(); }

    void formControls_data();
    void formControls();
    void formSettings();
    void slotOrder();
    void seriesShownAndWritten_data();
    void seriesShownAndWritten();
    void outOfRangeKeptPerSeries_data();
    void outOfRangeKeptPerSeries();
    void cycleShown_data();
    void cycleShown();
    void cycleWritten_data();
    void cycleWritten();
    void previewFollowsButtons_data();
    void previewFollowsButtons();
    void clickRepaintsPreviewOnly();
    void throughDialog_data();
    void throughDialog();
    void noRecord();
    void grabsForLooking();
};

// Nine controls shared by three pages and fifteen found on just one of them give 42 rows, each
// with the class and the text to expect.
void TstRegressionPages::formControls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    const struct {
        const char *name, *text;
    } models[] = {{"groupBox_2", "Regression Model"}, {"linear", "Linear"},
                  {"quadratic", "Quadratic"},         {"power", "Power"},
                  {"exponential", "Exponential"},     {"logarithmic", "Logarithmic"},
                  {"medianLine", "Median Line"},      {"reciprocal", "Reciprocal"},
                  {"regressionEqn", ""}};
    // The class follows from the letters of the name. groupBox_2 starts with g. regressionEqn has
    // r first and g third, which makes it the plain QWidget. reciprocal also starts with r but has
    // c third, so it counts as a radio button, like the rest.
    for (int kind : {Line, Scatter, Residuals})
        for (const auto &row : models)
            QTest::addRow("%s %s", KindNames[kind], row.name)
                << kind << row.name
                << (row.name[0] == 'g' ? "QGroupBox"
                                       : row.name[0] == 'r' && row.name[2] == 'g'
                                           ? "QWidget"
                                           : "QRadioButton")
                << row.text;
    const struct {
        int kind;
        const char *name, *type, *text;
    } rows[] = {
        {Line, "fillGaps", "QCheckBox", "Fill Gaps in Data"},
        {Line, "showLines", "QCheckBox", "Show Lines"},
        {Line, "showPoints", "QCheckBox", "Show Data Points"},
        {Line, "useLabels", "QCheckBox", "Use Labels for x Axis"},
        {Line, "groupBox", "QGroupBox", "Smoothing Type"},
        {Line, "noSmoothing", "QRadioButton", "None"},
        {Line, "movingPointAverage", "QRadioButton", "Moving Point Average"},
        {Line, "seasonalised", "QRadioButton", "Seasonalised"},
        {Line, "regression", "QRadioButton", "Regression"},
        {Line, "label", "QLabel", "Cycle Length"},
        {Line, "cycleLength", "QLineEdit", "4"},
        {Scatter, "showLine", "QCheckBox", "Show Line"},
        {Scatter, "showResiduals", "QCheckBox", "Show Residuals"},
        {Scatter, "joinDots", "QCheckBox", "Join Dots"},
        {Residuals, "joinToAxis", "QCheckBox", "Join to Axis"},
    };
    for (const auto &row : rows)
        QTest::addRow("%s %s", KindNames[row.kind], row.name)
            << row.kind << row.name << row.type << row.text;
}

void TstRegressionPages::formControls()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, text);
    KvOptionTabulon3 options;
    // updateWidgets is left out on purpose, so the texts are those of the form itself, such as the
    // 4 in cycleLength.
    auto page = makePage(kind, &options, 0);
    // Exactly one match is asked for, because the other tests find their controls by name and rely
    // on it being unique on the page.
    const QList<QWidget *> found = page->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    // The exact class name is compared, so a subclass would fail too.
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), type);
    QCOMPARE(shownText(found.first()), text);
}

void TstRegressionPages::formSettings()
{
    KvOptionTabulon3 options;
    const struct {
        int kind;
        const char *name, *title, *layout;
        QSize size;
        QStringList order; // the page layout's widgets and layouts, top to bottom
    } pages[] = {
        {Line, "TbnPageLineGraph", "Line Graph", "verticalLayout_3", {300, 415},
         {"fillGaps", "showLines", "showPoints", "useLabels", "groupBox", "horizontalLayout"}},
        {Scatter, "TbnPageScattergraph", "Scatter Graph", "verticalLayout_2", {316, 277},
         {"showLine", "showResiduals", "joinDots", "horizontalLayout"}},
        {Residuals, "TbnPageResidualsGraph", "Residuals Graph", "verticalLayout_2", {333, 231},
         {"horizontalLayout", "joinToAxis"}},
    };
    for (const auto &expected : pages) {
        auto page = makePage(expected.kind, &options, 0);
        QCOMPARE(page->objectName(), QLatin1String(expected.name));
        QCOMPARE(page->windowTitle(), QLatin1String(expected.title));
        // Taken before the page is shown, so it is the size given by the form.
        QCOMPARE(page->size(), expected.size);
        QLayout *layout = page->layout();
        QCOMPARE(layout->objectName(), QLatin1String(expected.layout));
        QCOMPARE(layout->contentsMargins(), QMargins(11, 11, 11, 11));
        QCOMPARE(layout->spacing(), 6);
        QStringList order;
        for (int i = 0; i < layout->count(); ++i) {
            // An item is either a widget or a nested layout here. A spacer would have neither, so
            // this loop needs a page layout without one.
            QLayoutItem *item = layout->itemAt(i);
            order << (item->widget() ? item->widget()->objectName()
                                     : item->layout()->objectName());
        }
        QCOMPARE(order, expected.order);

        // The model group, then the equation area, side by side.
        auto *models = child<QGroupBox>(page.get(), "groupBox_2");
        QCOMPARE(models->layout()->objectName(), QStringLiteral("verticalLayout"));
        QCOMPARE(models->layout()->contentsMargins(), QMargins(11, 11, 11, 11));
        QStringList buttons;
        for (int i = 0; i < models->layout()->count(); ++i)
            buttons << models->layout()->itemAt(i)->widget()->objectName();
        QCOMPARE(buttons.size(), 7);
        // The order on screen has to match ModelButtons, whose positions are the stored model
        // numbers.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(buttons.at(i), QLatin1String(ModelButtons[i]));
        QLayout *row = page->findChild<QHBoxLayout *>(QStringLiteral("horizontalLayout"));
        QCOMPARE(row->itemAt(0)->widget(), models);
        QCOMPARE(row->itemAt(1)->widget()->objectName(), QStringLiteral("regressionEqn"));
    }

    TbnPageLineGraph line(&options, 0);
    auto *smoothing = child<QGroupBox>(&line, "groupBox");
    QCOMPARE(smoothing->layout()->objectName(), QStringLiteral("horizontalLayout_3"));
    auto *types = line.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout_2"));
    QVERIFY(types);
    QCOMPARE(types->spacing(), 2);
    QCOMPARE(types->count(), 4);
    // Input such as 17/4 or 2pi is allowed, as cycleWritten shows. An integer validator would keep
    // the user from typing it.
    QVERIFY(!child<QLineEdit>(&line, "cycleLength")->validator());
}

// methodOffset() skips what is inherited, so only the slots each class declares itself are listed.
// The whole list is compared, so an added slot fails as much as one that is missing or moved.
void TstRegressionPages::slotOrder()
{
    const QMetaObject *metas[] = {&TbnPageLineGraph::staticMetaObject,
                                  &TbnPageScattergraph::staticMetaObject,
                                  &TbnPageResidualsGraph::staticMetaObject};
    for (const QMetaObject *meta : metas) {
        QStringList own;
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Slot)
                own << QString::fromLatin1(meta->method(i).name());
        QCOMPARE(own, QStringList({"update", "updateWidgets", "updateData", "updateEquation"}));
    }
}

// A valid index shows and writes that one series. Anything else, whether -1, -7 or 24 (one past
// the last index, 23), shows series 0 and writes to all of them.
void TstRegressionPages::seriesShownAndWritten_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("dataSet");
    QTest::addColumn<int>("shown");  // the series the page shows
    QTest::addColumn<bool>("all");   // writes all 24
    for (int kind : {Line, Scatter, Residuals}) {
        // The names count series from 1 while the data holds the index, so series 3 is index 2.
        QTest::addRow("%s series 3", KindNames[kind]) << kind << 2 << 2 << false;
        QTest::addRow("%s first series", KindNames[kind]) << kind << 0 << 0 << false;
        QTest::addRow("%s last series", KindNames[kind]) << kind << 23 << 23 << false;
        QTest::addRow("%s all series", KindNames[kind]) << kind << -1 << 0 << true;
        QTest::addRow("%s beyond the series", KindNames[kind]) << kind << 24 << 0 << true;
        QTest::addRow("%s below -1", KindNames[kind]) << kind << -7 << 0 << true;
    }
}

// Makes the same edit twice, once through the controls and once on a copy of the options, and then
// compares every series. That also catches a write to a series or a field the page should leave
// alone.
void TstRegressionPages::seriesShownAndWritten()
{
    QFETCH(int, kind);
    QFETCH(int, dataSet);
    QFETCH(int, shown);
    QFETCH(bool, all);
    KvOptionTabulon3 options;
    varySeries(options);
    const KvOptionTabulon3 original(options);
    // Series 3 (index 2) has model 2, smoothing 2, cycle 12, no gaps filled, no line,
    // points and residuals shown.
    auto page = makePage(kind, &options, dataSet);
    page->updateWidgets();
    // Refers to the untouched copy, so it still holds the old values after the page has written to
    // options.
    const KvOptionDataSet &from = original.dataSets[shown];
    QCOMPARE(checkedModels(page.get()),
             QStringList{QLatin1String(ModelButtons[from.RegressionModel])});

    // The edit: reciprocal model and, where the page has them, every switch turned.
    child<QRadioButton>(page.get(), "reciprocal")->setChecked(true);
    KvOptionTabulon3 expected(original);
    // Covers only the fields this kind of page edits; the others must keep their old values. The
    // switches are turned from the shown series, not from each series' own state. When all are
    // written, every series gets the opposite of series 0, even one that already had that value.
    auto edit = [&](KvOptionDataSet &ds) {
        ds.RegressionModel = 6;
        if (kind == Line) {
            ds.FillGaps = !from.FillGaps;
            ds.ShowLine = !from.ShowLine;
            ds.ShowPoints = !from.ShowPoints;
            ds.SmoothingType = 3;
            ds.CycleLen = 9;
        } else if (kind == Scatter) {
            ds.ShowLine = !from.ShowLine;
            ds.ShowResiduals = !from.ShowResiduals;
        }
    };
    if (kind == Line) {
        QCOMPARE(child<QCheckBox>(page.get(), "fillGaps")->isChecked(), from.FillGaps);
        QCOMPARE(child<QCheckBox>(page.get(), "showLines")->isChecked(), from.ShowLine);
        QCOMPARE(child<QCheckBox>(page.get(), "showPoints")->isChecked(), from.ShowPoints);
        QVERIFY(!child<QCheckBox>(page.get(), "useLabels")->isChecked());
        QCOMPARE(checked(child<QGroupBox>(page.get(), "groupBox")),
                 QStringList{QLatin1String(SmoothingButtons[from.SmoothingType])});
        QCOMPARE(child<QLineEdit>(page.get(), "cycleLength")->text(),
                 QString::number(from.CycleLen));
        child<QCheckBox>(page.get(), "fillGaps")->setChecked(!from.FillGaps);
        child<QCheckBox>(page.get(), "showLines")->setChecked(!from.ShowLine);
        child<QCheckBox>(page.get(), "showPoints")->setChecked(!from.ShowPoints);
        child<QCheckBox>(page.get(), "useLabels")->setChecked(true);
        child<QRadioButton>(page.get(), "regression")->setChecked(true);
        child<QLineEdit>(page.get(), "cycleLength")->setText(QStringLiteral("9"));
        // Not part of edit because the flag belongs to no series. It changes whether one series is
        // written or all.
        expected.lineGraphUsesLabels = true;
    } else if (kind == Scatter) {
        QCOMPARE(child<QCheckBox>(page.get(), "showLine")->isChecked(), from.ShowLine);
        QCOMPARE(child<QCheckBox>(page.get(), "showResiduals")->isChecked(),
                 from.ShowResiduals);
        QVERIFY(!child<QCheckBox>(page.get(), "joinDots")->isChecked());
        child<QCheckBox>(page.get(), "showLine")->setChecked(!from.ShowLine);
        child<QCheckBox>(page.get(), "showResiduals")->setChecked(!from.ShowResiduals);
        child<QCheckBox>(page.get(), "joinDots")->setChecked(true);
        expected.ScatterGraph_JoinDots = true;
    } else {
        QVERIFY(!child<QCheckBox>(page.get(), "joinToAxis")->isChecked());
        child<QCheckBox>(page.get(), "joinToAxis")->setChecked(true);
        expected.ResidualsGraph_JoinDots = true;
    }
    if (all) {
        for (KvOptionDataSet &ds : expected.dataSets)
            edit(ds);
    } else {
        edit(expected.dataSets[dataSet]);
    }

    page->update();
    // Every series is checked, not just the written one, and the message names the index that
    // differs.
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i)
        QVERIFY2(seriesFields(options.dataSets[i]) == seriesFields(expected.dataSets[i]),
                 qPrintable(QStringLiteral("series index %1").arg(i)));
    QCOMPARE(options.lineGraphUsesLabels, expected.lineGraphUsesLabels);
    QCOMPARE(options.ScatterGraph_JoinDots, expected.ScatterGraph_JoinDots);
    QCOMPARE(options.ResidualsGraph_JoinDots, expected.ResidualsGraph_JoinDots);
}

// Model values just outside 0 to 6 on either side, and one extreme. The other field stays valid in
// each row, so that only one group is left empty. Smoothing rows exist for the line page alone, as
// the others have no such buttons.
void TstRegressionPages::outOfRangeKeptPerSeries_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("shownModel");
    QTest::addColumn<int>("shownSmoothing");
    for (int kind : {Line, Scatter, Residuals}) {
        QTest::addRow("%s model 7", KindNames[kind]) << kind << 7 << 1;
        QTest::addRow("%s model -1", KindNames[kind]) << kind << -1 << 1;
        QTest::addRow("%s model INT_MAX", KindNames[kind]) << kind << INT_MAX << 1;
    }
    QTest::newRow("line smoothing 4") << int(Line) << 2 << 4;
    QTest::newRow("line smoothing -1") << int(Line) << 2 << -1;
}

void TstRegressionPages::outOfRangeKeptPerSeries()
{
    QFETCH(int, kind);
    QFETCH(int, shownModel);
    QFETCH(int, shownSmoothing);
    KvOptionTabulon3 options;
    varySeries(options);
    // Only series 0, the one shown, gets the odd value. The others keep their valid ones from
    // varySeries, so a value copied from series 0 would be noticed.
    options.dataSets[0].RegressionModel = shownModel;
    options.dataSets[0].SmoothingType = shownSmoothing;
    const KvOptionTabulon3 original(options);
    auto page = makePage(kind, &options, -1);
    // A button checked before: a value no button stands for unchecks it.
    options.dataSets[0].RegressionModel = 3;
    options.dataSets[0].SmoothingType = 2;
    page->updateWidgets();
    options.dataSets[0].RegressionModel = shownModel;
    options.dataSets[0].SmoothingType = shownSmoothing;
    page->updateWidgets();
    // With model 7 no button is checked and nothing is written for that field: series 0 keeps 7
    // and index 9 keeps its 2. With model 2 and smoothing 4, all series take model 2 while each
    // keeps its own smoothing.
    const bool modelShown = shownModel >= 0 && shownModel <= 6;
    QCOMPARE(checkedModels(page.get()).size(), modelShown ? 1 : 0);
    if (kind == Line)
        QCOMPARE(checked(child<QGroupBox>(page.get(), "groupBox")).size(),
                 shownSmoothing >= 0 && shownSmoothing <= 3 ? 1 : 0);

    // OK with a group left empty: every series keeps its own value of that field.
    page->update();
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        if (!modelShown)
            QCOMPARE(options.dataSets[i].RegressionModel, original.dataSets[i].RegressionModel);
        else
            QCOMPARE(options.dataSets[i].RegressionModel, shownModel);
        if (kind == Line && (shownSmoothing < 0 || shownSmoothing > 3))
            QCOMPARE(options.dataSets[i].SmoothingType, original.dataSets[i].SmoothingType);
    }
    // Writing back must not check a button in the empty group either.
    QCOMPARE(checkedModels(page.get()).size(), modelShown ? 1 : 0);
}

void TstRegressionPages::cycleShown_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("12") << 12 << "12";
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("negative") << -3 << "-3";
    // Both ends of the int range have to appear in full, without clamping or a lost sign.
    QTest::newRow("largest") << INT_MAX << "2147483647";
    QTest::newRow("smallest") << INT_MIN << "-2147483648";
}

void TstRegressionPages::cycleShown()
{
    QFETCH(int, stored);
    QFETCH(QString, text);
    KvOptionTabulon3 options;
    // Only index 5 is changed, so the text also shows that the page reads its own series and not
    // series 0.
    options.dataSets[5].CycleLen = stored;
    TbnPageLineGraph page(&options, 5);
    page.updateWidgets();
    QCOMPARE(child<QLineEdit>(&page, "cycleLength")->text(), text);
}

// The text is read as a number or a simple expression and cut toward zero: 17/4 is 4.25 and gives
// 4, 2pi is about 6.28 and gives 6, and -4.9 gives -4.
void TstRegressionPages::cycleWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored"); // from a previous 7
    QTest::newRow("whole") << "12" << 12;
    QTest::newRow("truncated") << "4.9" << 4;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("negative truncated toward zero") << "-4.9" << -4;
    QTest::newRow("decimal comma") << "3,7" << 3;
    QTest::newRow("fraction") << "17/4" << 4;
    QTest::newRow("two pi") << "2pi" << 6;
    // Converting a double that does not fit into an int is undefined in C++, so such values need
    // defined results: the nearest limit when too large or infinite, and 0 for not a number.
    QTest::newRow("beyond int") << "1E20" << INT_MAX;
    QTest::newRow("below int") << "-1E20" << INT_MIN;
    QTest::newRow("infinite") << "1/0" << INT_MAX;
    QTest::newRow("not a number") << "0/0" << 0;
    QTest::newRow("words keep") << "four" << 7;
    QTest::newRow("empty keeps") << "" << 7;
    QTest::newRow("two slashes keep") << "8/2/1" << 7;
}

void TstRegressionPages::cycleWritten()
{
    QFETCH(QString, text);
    QFETCH(int, stored);
    KvOptionTabulon3 options;
    for (KvOptionDataSet &ds : options.dataSets)
        ds.CycleLen = 7;
    // One series differs from the shown one, so keeping each length can be told apart from copying
    // series 0's 7 to all.
    options.dataSets[1].CycleLen = 11;
    TbnPageLineGraph page(&options, -1);
    page.updateWidgets();
    child<QLineEdit>(&page, "cycleLength")->setText(text);
    page.update();
    QCOMPARE(options.dataSets[0].CycleLen, stored);
    // Unreadable text keeps each series' own length.
    QCOMPARE(options.dataSets[1].CycleLen, stored == 7 ? 11 : stored);
    QCOMPARE(options.dataSets[23].CycleLen, stored);
}

void TstRegressionPages::previewFollowsButtons_data()
{
    QTest::addColumn<int>("kind");
    for (int kind : {Line, Scatter, Residuals})
        QTest::newRow(KindNames[kind]) << kind;
}

// Clicks through all models and keeps a picture of each, then fills the page from the record and
// expects the same pictures. The pictures also have to differ from one another wherever the
// equations do.
void TstRegressionPages::previewFollowsButtons()
{
    QFETCH(int, kind);
    KvOptionTabulon3 options;
    // 9 is a number no button stands for, so the page starts with none checked, and a click that
    // wrote to the record would replace it.
    for (KvOptionDataSet &ds : options.dataSets)
        ds.RegressionModel = 9;
    auto page = makePage(kind, &options, 1);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->updateWidgets();
    const QRect area = equationArea(page.get());
    // Guards the check for an empty picture below, which an area without any size would pass for
    // nothing.
    QVERIFY2(area.width() > 40 && area.height() > 40, "the equation area has room");
    const QRgb background = page->palette().color(QPalette::Window).rgb();

    // No model checked: nothing drawn.
    QVERIFY(checkedModels(page.get()).isEmpty());
    QCOMPARE(inkPixels(preview(page.get()), background), 0);

    QImage clicked[7];
    for (int model = 0; model < 7; ++model) {
        clickButton(child<QRadioButton>(page.get(), ModelButtons[model]));
        QCOMPARE(checkedModels(page.get()), QStringList{QLatin1String(ModelButtons[model])});
        clicked[model] = preview(page.get());
        QVERIFY2(inkPixels(clicked[model], background) > 20, ModelButtons[model]);
        // The click changes the picture at once, but the record waits for update().
        QCOMPARE(options.dataSets[1].RegressionModel, 9);
    }
    // The median-median line shares the linear equation; the others differ.
    QCOMPARE(clicked[5], clicked[0]);
    // Of the 21 pairs, 20 have to differ. The one left out is linear with median line.
    for (int a = 0; a < 7; ++a)
        for (int b = a + 1; b < 7; ++b)
            if (!(a == 0 && b == 5))
                QVERIFY2(clicked[a] != clicked[b],
                         qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));

    // Written back, the record holds the last click; filled from the record the page
    // shows the same picture.
    page->update();
    // The last button clicked was number 6. Series 0 still has its 9 because the page was opened
    // for index 1 alone.
    QCOMPARE(options.dataSets[1].RegressionModel, 6);
    QCOMPARE(options.dataSets[0].RegressionModel, 9);
    QCOMPARE(preview(page.get()), clicked[6]);
    for (int model = 0; model < 7; ++model) {
        options.dataSets[1].RegressionModel = model;
        // Filling the page has to renew the picture too, not just the checked button.
        page->updateWidgets();
        QCOMPARE(preview(page.get()), clicked[model]);
    }
}

// A click on a model, and a direct call of updateEquation, must lead to a repaint and must not
// write to the options.
void TstRegressionPages::clickRepaintsPreviewOnly()
{
    KvOptionTabulon3 options;
    options.dataSets[0].RegressionModel = 0;
    TbnPageScattergraph page(&options, 0);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.updateWidgets();
    // Lets the paints from showing and filling the page finish first. Otherwise the spy could
    // record one of those and take it for the effect of the click.
    QCoreApplication::processEvents();
    PaintSpy spy;
    page.installEventFilter(&spy);
    const QRect area = equationArea(&page);
    auto coversArea = [&] {
        for (const QRegion &region : spy.regions)
            if (region.contains(area))
                return true;
        return false;
    };

    clickButton(child<QRadioButton>(&page, "quadratic"));
    // The repaint comes through the event loop after the click, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(coversArea());
    QCOMPARE(options.dataSets[0].RegressionModel, 0);

    // The repaint slot writes nothing back either.
    spy.regions.clear();
    // The box now disagrees with the record, so a write-back by updateEquation would show as a
    // changed flag.
    child<QCheckBox>(&page, "joinDots")->setChecked(!options.ScatterGraph_JoinDots);
    const bool joinDots = options.ScatterGraph_JoinDots;
    page.updateEquation();
    QTRY_VERIFY(coversArea());
    QCOMPARE(options.dataSets[0].RegressionModel, 0);
    QCOMPARE(options.ScatterGraph_JoinDots, joinDots);
}

// Pairs each graphType value with the page the dialog has to offer for it. grabsForLooking uses
// the same three numbers.
void TstRegressionPages::throughDialog_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("form");
    QTest::newRow("line") << 4 << "TbnPageLineGraph";
    QTest::newRow("scatter") << 5 << "TbnPageScattergraph";
    QTest::newRow("residuals") << 12 << "TbnPageResidualsGraph";
}

void TstRegressionPages::throughDialog()
{
    QFETCH(int, type);
    QFETCH(QString, form);
    for (int dataSet : {2, -1}) {
        TabulonData3 doc;
        // Every series gets the same type, so the same page is expected for a single series and
        // for all of them.
        for (KvOptionDataSet &ds : doc.options.dataSets) {
            ds.graphType = type;
            ds.RegressionModel = 1;
        }
        // Three different models tell where a value came from: 4 at index 2, 3 at index 0 and 1
        // everywhere else. Opened for index 2 the page must show logarithmic; opened for all it
        // must show series 0's exponential.
        doc.options.dataSets[2].RegressionModel = 4;
        doc.options.dataSets[0].RegressionModel = 3;
        TbnGraphOptionsDlg dialog(&doc, 17, dataSet, -1);
        KvPropertiesPage *page = dialog.graphTypePage();
        QCOMPARE(page->objectName(), form);
        // The test never calls updateWidgets, so the dialog has to have filled the page by the
        // time the buttons are read below.
        dialog.setCurrentPage(page);
        QCOMPARE(dialog.currentPage(), page);
        QCOMPARE(checkedModels(page),
                 QStringList{dataSet == 2 ? "logarithmic" : "exponential"});
        child<QRadioButton>(page, "power")->setChecked(true);
        dialog.accept();
        for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
            // Power is model 2. Opened for index 2, only that series changes and the models read
            // 3, 1, 2, 1 and so on. Opened with -1, all of them become 2.
            const int expected = dataSet == -1 || i == 2 ? 2 : i == 0 ? 3 : 1;
            QCOMPARE(doc.options.dataSets[i].RegressionModel, expected);
        }
    }
}

// Without options a page still has to survive being filled, written, shown, clicked and painted.
// The test passes if nothing crashes on the way.
void TstRegressionPages::noRecord()
{
    for (int kind : {Line, Scatter, Residuals}) {
        auto page = makePage(kind, nullptr, -1);
        page->updateWidgets();
        page->update();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        clickButton(child<QRadioButton>(page.get(), "power"));
        // grab() makes the page paint at once, so the drawing after the click is run too.
        QVERIFY(!page->grab().isNull());
    }
}

// Saves 18 page pictures and 3 of the dialog for viewing. It checks only that saving works, not
// what the pictures show, and a later run replaces the files.
void TstRegressionPages::grabsForLooking()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/options-grabs");
    // Saving a picture does not create folders, so this one has to exist first.
    QDir().mkpath(folder);
    KvOptionTabulon3 options;
    options.dataSets[0].RegressionModel = 1;
    options.dataSets[0].SmoothingType = 3;
    options.dataSets[0].CycleLen = 12;
    for (int kind : {Line, Scatter, Residuals}) {
        auto page = makePage(kind, &options, 0);
        page->updateWidgets();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // Model 5, the median line, is left out because its equation looks the same as that of
        // model 0.
        for (int model : {0, 1, 2, 3, 4, 6}) {
            clickButton(child<QRadioButton>(page.get(), ModelButtons[model]));
            QVERIFY(page->grab().save(folder + QStringLiteral("/page-%1-%2.png")
                                                   .arg(KindNames[kind])
                                                   .arg(ModelButtons[model])));
        }
    }

    // In Graph Properties at its first size, opened outside the plane.
    const int types[] = {4, 5, 12};
    for (int kind : {Line, Scatter, Residuals}) {
        TabulonData3 doc;
        for (KvOptionDataSet &ds : doc.options.dataSets) {
            ds.graphType = types[kind];
            // Starts with logarithmic, so the quadratic equation in the picture comes from the
            // click.
            ds.RegressionModel = 4;
        }
        TbnGraphOptionsDlg dialog(&doc, 17, -1, -1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickButton(child<QRadioButton>(dialog.graphTypePage(), "quadratic"));
        QVERIFY(dialog.grab().save(
            folder + QStringLiteral("/dialog-%1-quadratic.png").arg(KindNames[kind])));
    }
}

// The moc file below is needed for TstRegressionPages, which uses Q_OBJECT in a .cpp file.
// PaintSpy does without, since it only overrides a virtual function.
QTEST_MAIN(TstRegressionPages)
#include "tst_regressionpages.moc"
