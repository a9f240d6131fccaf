/*
 * Checks how three option pages (histogram, frequency polygon, cumulative frequency graph)
 * exchange values with a KvOptionTabulon3 record. Most tests take the same path: set fields of a
 * record, build a page on it, call updateWidgets() to copy the record into the controls, change a
 * control, call update() to write back, then compare the record and what the controls show. The
 * histogram and polygon pages work on the same Histogram_ fields, so many tests run over both,
 * while the cumulative page has CFPlot_ fields of its own. Each record is declared before its page
 * and so outlives it, which matters because the page reads the record again at every fill.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>

#include "kvoptiontabulon3.h"
#include "tbnformwidgets.h"
#include "tabulondata3.h"
#include "tbngraphoptionsdlg.h"
#include "tbnnumeric.h"
#include "tbnpagegroupeddata.h"
#include "tbntestsupport.h"

namespace {

using TbnTest::child;
using TbnTest::shownText;

// The values also index the names[] and types[] arrays in grabsForLooking(), so a change of order
// here has to be made there too.
enum PageKind { Histogram, FreqPoly, CummFreq };

// The pointer is handed on as it is, and noRecord() passes null. Any kind other than the first two
// gives the cumulative page.
std::unique_ptr<KvPropertiesPage> makePage(int kind, KvOptionTabulon3 *options)
{
    switch (kind) {
    case Histogram: return std::make_unique<TbnPageHistogram>(options);
    case FreqPoly: return std::make_unique<TbnPageFreqPoly>(options);
    default: return std::make_unique<TbnPageCummFreq>(options);
    }
}

QStringList comboItems(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Returns a list rather than one name, so a test can tell no checked button from one, and would
// also notice two checked at once.
QStringList checkedScaleButtons(QWidget *page)
{
    QStringList checked;
    for (QRadioButton *button : page->findChildren<QRadioButton *>())
        if (button->isChecked())
            checked << button->objectName();
    return checked;
}

// Positions matter as well as texts: widthShown_data() expects "2.5" at index 5 and "1000" at 13,
// and pagesShareFields() picks index 8 to get "25". Inserting an item shifts those numbers.
const QStringList WidthItems{"Auto", "0.1", "0.25", "0.5", "1", "2.5", "5",
                             "10", "25", "50", "100", "250", "500", "1000"};

} // namespace

class TstGroupedDataPages : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again around each
    // data row, so clearSettings() runs on both sides of every single run.
    void init() { TbnTest::clearSettings(); }
    void cleanup() { TbnTest::clearSettings(); }

    void formControls_data();
    void formControls();
    void formSettings();
    void formBeforeFilling();
    void widthShown_data();
    void widthShown();
    void widthShownReplacesTypedText();
    void widthWritten_data();
    void widthWritten();
    void emptyStart();
    void startShownAndWritten();
    void autoClickWritesAndEnables();
    void scalesOutOfRangeKept_data();
    void scalesOutOfRangeKept();
    void scalesWritten();
    void pagesShareFields();
    void joinPolygon();
    void cumulativeSwitches();
    void stackedPolygonOnHistogramPage();
    void noRecord();
    void grabsForLooking();
};

void TstGroupedDataPages::formControls_data()
{
    // The column is an int, and Qt Test insists that the streamed type matches the column type.
    // That is why single rows write int(FreqPoly); in the loops the variable is already an int.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    // An empty text means that shownText() must return an empty string for that control on a page
    // that has not been filled yet.
    const struct {
        const char *name, *type, *text;
    } classRows[] = {
        {"label_2", "QLabel", "Groups Start At"},
        {"autoStart", "QCheckBox", "Auto"},
        {"start", "QLineEdit", ""},
        {"label", "QLabel", "Group Width"},
        {"defaultWidth", "QComboBox", ""},
        {"useAlternativeAxes", "QCheckBox", "Use Alternative Axes"},
        {"groupBox", "QGroupBox", "Show Frequencies As"},
        {"actualF", "QRadioButton", "Absolute Frequencies (actual f)"},
        {"percentageF", "QRadioButton", "Percentage Frequencies (0 to 100)"},
        {"relativeF", "QRadioButton", "Relative Frequencies (0 to 1)"},
        {"densityF", "QRadioButton", "Frequency Density (h = f/w)"},
    };
    // Eleven controls on two pages give 22 rows; "joinPoly" and the six cumulative rows bring the
    // total to 29.
    for (int kind : {Histogram, FreqPoly})
        for (const auto &row : classRows)
            QTest::addRow("%s %s", kind == Histogram ? "histogram" : "polygon", row.name)
                << kind << row.name << row.type << row.text;
    QTest::newRow("polygon joinPoly")
        << int(FreqPoly) << "joinPoly" << "QCheckBox" << "Join Polygon to x Axis";
    // The buttons here have no F at the end of their names, unlike those of the other two pages,
    // and there is no density button. Tests that look up a button by name need the set that
    // belongs to the page.
    const struct {
        const char *name, *type, *text;
    } cumulativeRows[] = {
        {"groupBox", "QGroupBox", "Show Frequencies As"},
        {"actual", "QRadioButton", "Absolute Frequencies (Actual f)"},
        {"percentage", "QRadioButton", "Percentage Frequencies (0 to 100)"},
        {"relative", "QRadioButton", "Relative Frequencies (0 to 1)"},
        {"showDots", "QCheckBox", "Show Dots"},
        {"showArrow", "QCheckBox", "Show Arrow"},
    };
    for (const auto &row : cumulativeRows)
        QTest::addRow("cumulative %s", row.name)
            << int(CummFreq) << row.name << row.type << row.text;
}

void TstGroupedDataPages::formControls()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, text);
    KvOptionTabulon3 options;
    auto page = makePage(kind, &options);
    // The search goes through all nested children. Exactly one hit also proves the name is unique
    // on the page, which the lookups by name in the other tests rely on.
    const QList<QWidget *> found = page->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    // Compares the exact class name, so a subclass with its own meta object would fail even though
    // a cast to the expected type would succeed.
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), type);
    QCOMPARE(shownText(found.first()), text);
}

void TstGroupedDataPages::formSettings()
{
    KvOptionTabulon3 options;
    const struct {
        int kind;
        const char *name, *title;
        QSize size;
    } pages[] = {
        {Histogram, "TbnPageHistogram", "Histogram", {271, 287}},
        {FreqPoly, "TbnPageFreqPoly", "Frequency Polygon", {319, 296}},
        {CummFreq, "TbnPageCummFreq", "Cumulative Frequency Graph", {228, 166}},
    };
    for (const auto &expected : pages) {
        auto page = makePage(expected.kind, &options);
        QCOMPARE(page->objectName(), QLatin1String(expected.name));
        QCOMPARE(page->windowTitle(), QLatin1String(expected.title));
        // The page has not been shown yet, so this is the size the form sets itself, not one
        // chosen by the window system.
        QCOMPARE(page->size(), expected.size);
        auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
        QVERIFY(layout);
        QCOMPARE(layout->objectName(), QStringLiteral("verticalLayout_2"));
        QCOMPARE(layout->spacing(), 6);
        QCOMPARE(layout->contentsMargins(), QMargins(11, 11, 11, 11));
        auto *group = child<QGroupBox>(page.get(), "groupBox");
        QCOMPARE(group->layout()->objectName(), QStringLiteral("verticalLayout"));
        QCOMPARE(group->layout()->contentsMargins(), QMargins(11, 11, 11, 11));
        // The cumulative page has neither a width row nor a start row, so the remaining checks do
        // not apply to it.
        if (expected.kind == CummFreq)
            continue;

        auto *combo = child<QComboBox>(page.get(), "defaultWidth");
        QVERIFY(combo->isEditable());
        QCOMPARE(comboItems(combo), WidthItems);
        auto *start = child<QLineEdit>(page.get(), "start");
        QCOMPARE(start->maximumWidth(), 50);
        auto *validator = qobject_cast<const QDoubleValidator *>(start->validator());
        QVERIFY(validator);
        QCOMPARE(validator->bottom(), -100000.0);
        QCOMPARE(validator->top(), 100000.0);
        QCOMPARE(validator->decimals(), 10);
        QCOMPARE(validator->parent(), page.get());
        // Right-to-left direction on a check box puts its text to the left of the box.
        QCOMPARE(child<QCheckBox>(page.get(), "autoStart")->layoutDirection(),
                 Qt::RightToLeft);

        // Rows top to bottom: the start row, the width row, the check box, a spacer,
        // the group box, a spacer (the polygon page's is taller, then "joinPoly").
        QCOMPARE(layout->itemAt(0)->layout()->objectName(), QStringLiteral("horizontalLayout_2"));
        QCOMPARE(layout->itemAt(1)->layout()->objectName(), QStringLiteral("horizontalLayout"));
        QCOMPARE(layout->itemAt(2)->widget()->objectName(), QStringLiteral("useAlternativeAxes"));
        QVERIFY(layout->itemAt(3)->spacerItem());
        QCOMPARE(layout->itemAt(4)->widget(), group);
        // spacerItem() gives null for an item that is not a spacer, so the check has to come
        // before sizeHint() is called.
        QSpacerItem *below = layout->itemAt(5)->spacerItem();
        QVERIFY(below);
        QCOMPARE(below->sizeHint(), QSize(20, expected.kind == FreqPoly ? 103 : 40));
        // The seventh item on the polygon page is "joinPoly", below the taller spacer.
        QCOMPARE(layout->count(), expected.kind == FreqPoly ? 7 : 6);
        QLayout *startRow = layout->itemAt(0)->layout();
        QCOMPARE(startRow->itemAt(2)->widget()->objectName(), QStringLiteral("autoStart"));
        QCOMPARE(startRow->itemAt(3)->widget(), start);
    }
}

// The constructor must leave the form bare. The record holds width 5 and scale 2, yet the combo
// box still shows "Auto" and no button is checked, because copying the record is left to
// updateWidgets().
void TstGroupedDataPages::formBeforeFilling()
{
    KvOptionTabulon3 options;
    options.Histogram_ShowFreq = 2;
    options.Histogram_Width = 5;
    TbnPageHistogram page(&options);
    QCOMPARE(child<QComboBox>(&page, "defaultWidth")->currentText(), QStringLiteral("Auto"));
    QVERIFY(checkedScaleButtons(&page).isEmpty());
    QVERIFY(!child<QCheckBox>(&page, "autoStart")->isChecked());
}

void TstGroupedDataPages::widthShown_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("item"); // -1: shown in the edit field
    QTest::addColumn<QString>("text");
    // A stored -1 stands for the automatic width and selects item 0. The rows with -2.5 and -1.5
    // show that other negative numbers are displayed as numbers.
    QTest::newRow("automatic") << -1.0 << 0 << "Auto";
    QTest::newRow("0.1") << 0.1 << 1 << "0.1";
    QTest::newRow("2.5") << 2.5 << 5 << "2.5";
    QTest::newRow("1000") << 1000.0 << 13 << "1000";
    // The sum is 0.30000000000000004 as a double, but the field must show the short text "0.3",
    // which is not among the listed items.
    QTest::newRow("0.1 + 0.2 shown short") << 0.1 + 0.2 << -1 << "0.3";
    QTest::newRow("3") << 3.0 << -1 << "3";
    QTest::newRow("negative") << -2.5 << -1 << "-2.5";
    QTest::newRow("other negative one") << -1.5 << -1 << "-1.5";
    // Six decimals are shown at most, so 0.1234567 is rounded up to 0.123457.
    QTest::newRow("seven decimals rounded") << 0.1234567 << -1 << "0.123457";
    // Large values are written out in full, without an exponent.
    QTest::newRow("large") << 1e9 << -1 << "1000000000";
}

void TstGroupedDataPages::widthShown()
{
    QFETCH(double, width);
    QFETCH(int, item);
    QFETCH(QString, text);
    for (int kind : {Histogram, FreqPoly}) {
        KvOptionTabulon3 options;
        options.Histogram_Width = width;
        auto page = makePage(kind, &options);
        page->updateWidgets();
        auto *combo = child<QComboBox>(page.get(), "defaultWidth");
        QCOMPARE(combo->currentText(), text);
        // With item -1 the text must be absent from the list. Together with the count check below,
        // this proves that an unlisted width goes into the edit field and is not appended as a new
        // item.
        if (item >= 0)
            QCOMPARE(combo->currentIndex(), item);
        else
            QCOMPARE(combo->findText(text), -1);
        QCOMPARE(combo->count(), WidthItems.size());
    }
}

// setEditText() changes the text but leaves the current index at 6. A fill that compared indexes
// alone would find nothing to do for width 5 and leave the typed "7" standing.
void TstGroupedDataPages::widthShownReplacesTypedText()
{
    KvOptionTabulon3 options;
    options.Histogram_Width = 5;
    TbnPageHistogram page(&options);
    page.updateWidgets();
    auto *combo = child<QComboBox>(&page, "defaultWidth");
    QCOMPARE(combo->currentIndex(), 6);
    // Text typed over the current item, then the page filled again from the record.
    combo->setEditText(QStringLiteral("7"));
    page.updateWidgets();
    QCOMPARE(combo->currentText(), QStringLiteral("5"));
    // This time the wanted item differs from the current one, so the index has to move from 6 to 0
    // as well as the text being replaced.
    options.Histogram_Width = -1;
    combo->setEditText(QStringLiteral("7"));
    page.updateWidgets();
    QCOMPARE(combo->currentText(), QStringLiteral("Auto"));
}

void TstGroupedDataPages::widthWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shownAgain");
    QTest::newRow("Auto") << "Auto" << -1.0 << "Auto";
    QTest::newRow("listed item") << "0.25" << 0.25 << "0.25";
    QTest::newRow("other number") << "3" << 3.0 << "3";
    // A comma is read as a decimal separator, so "0,5" is stored as 0.5 and shown again with a
    // point.
    QTest::newRow("decimal comma") << "0,5" << 0.5 << "0.5";
    // One slash makes a fraction: "1/8" is stored as 0.125. The rows "1/2/3" and "1/0" have no
    // usable value and fall back to -1.
    QTest::newRow("fraction") << "1/8" << 0.125 << "0.125";
    // The record gets pi at full precision while the field shows it rounded to six decimals.
    QTest::newRow("pi") << "pi" << 3.141592653589793 << "3.141593";
    // Zero in any spelling, empty text and unreadable text all become -1, the automatic width. A
    // typed "-1" ends up the same way, whereas "-2" is kept as a number.
    QTest::newRow("zero") << "0" << -1.0 << "Auto";
    QTest::newRow("zero with decimals") << "0.000" << -1.0 << "Auto";
    QTest::newRow("minus zero") << "-0" << -1.0 << "Auto";
    QTest::newRow("empty") << "" << -1.0 << "Auto";
    QTest::newRow("words") << "wide" << -1.0 << "Auto";
    QTest::newRow("two slashes") << "1/2/3" << -1.0 << "Auto";
    QTest::newRow("division by zero") << "1/0" << -1.0 << "Auto";
    QTest::newRow("negative kept") << "-2" << -2.0 << "-2";
    QTest::newRow("minus one typed") << "-1" << -1.0 << "Auto";
}

void TstGroupedDataPages::widthWritten()
{
    QFETCH(QString, text);
    QFETCH(double, stored);
    QFETCH(QString, shownAgain);
    for (int kind : {Histogram, FreqPoly}) {
        KvOptionTabulon3 options;
        // No row expects 10, so a width that was never written back cannot pass by accident.
        options.Histogram_Width = 10;
        auto page = makePage(kind, &options);
        page->updateWidgets();
        auto *combo = child<QComboBox>(page.get(), "defaultWidth");
        combo->setEditText(text);
        page->update();
        QCOMPARE(options.Histogram_Width, stored);
        // There is no updateWidgets() call in between, so update() itself must refresh the field
        // after storing. For "1/8" the field changes to "0.125".
        QCOMPARE(combo->currentText(), shownAgain);
    }
}

void TstGroupedDataPages::emptyStart()
{
    KvOptionTabulon3 options;
    options.Histogram_AutoStartGroups = false;
    options.Histogram_StartGroups = 4;
    TbnPageFreqPoly page(&options);
    page.updateWidgets();
    auto *start = child<QLineEdit>(&page, "start");
    QCOMPARE(start->text(), QStringLiteral("4"));
    // Empty text stores Tbn_MISSING_VALUE rather than 0 or the earlier 4.
    start->clear();
    page.update();
    QCOMPARE(options.Histogram_StartGroups, Tbn_MISSING_VALUE);
    // The missing value is shown as the six-decimal text of its double, and reads back
    // as the same value.
    QCOMPARE(start->text(), QStringLiteral("1000000000001.199951"));
    // A second write must not change the value. The long text is far above the validator's top of
    // 100000, but a validator does not restrict text set by code.
    page.update();
    QCOMPARE(options.Histogram_StartGroups, Tbn_MISSING_VALUE);
}

void TstGroupedDataPages::startShownAndWritten()
{
    KvOptionTabulon3 options;
    options.Histogram_AutoStartGroups = false;
    options.Histogram_StartGroups = -12.75;
    TbnPageHistogram page(&options);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.updateWidgets();
    auto *start = child<QLineEdit>(&page, "start");
    QCOMPARE(start->text(), QStringLiteral("-12.75"));
    QVERIFY(start->isEnabled());
    // Typed keys pass the validator: letters are refused, a number within range stays.
    start->clear();
    // The keys arrive one by one: "2" is taken, "x" is refused, then "5", "." and "5" follow,
    // leaving "25.5".
    QTest::keyClicks(start, QStringLiteral("2x5.5"));
    QCOMPARE(start->text(), QStringLiteral("25.5"));
    page.update();
    QCOMPARE(options.Histogram_StartGroups, 25.5);
    QCOMPARE(start->text(), QStringLiteral("25.5"));
}

// A click on "autoStart" acts at once: it writes the whole page into the record and switches the
// start field on or off, without the test calling update().
void TstGroupedDataPages::autoClickWritesAndEnables()
{
    for (int kind : {Histogram, FreqPoly}) {
        KvOptionTabulon3 options;
        options.Histogram_AutoStartGroups = true;
        options.Histogram_StartGroups = 0;
        options.Histogram_Width = -1;
        auto page = makePage(kind, &options);
        // The page is shown so that the simulated clicks land on a check box that has been laid
        // out.
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->updateWidgets();
        auto *autoStart = child<QCheckBox>(page.get(), "autoStart");
        auto *start = child<QLineEdit>(page.get(), "start");
        auto *combo = child<QComboBox>(page.get(), "defaultWidth");
        QVERIFY(autoStart->isChecked());
        QVERIFY(!start->isEnabled());

        // Values typed so far go into the record with the click.
        combo->setEditText(QStringLiteral("2"));
        child<QRadioButton>(page.get(), "densityF")->setChecked(true);
        // The first click turns automatic start off. It must also carry along the width 2 and the
        // density button, stored as 3, which were set without any write of their own.
        QTest::mouseClick(autoStart, Qt::LeftButton);
        QVERIFY(!options.Histogram_AutoStartGroups);
        QVERIFY(start->isEnabled());
        QCOMPARE(options.Histogram_Width, 2.0);
        QCOMPARE(options.Histogram_ShowFreq, 3);

        // The second click turns automatic start on and disables the field, but the 7.5 typed just
        // before must still reach the record.
        start->setText(QStringLiteral("7.5"));
        QTest::mouseClick(autoStart, Qt::LeftButton);
        QVERIFY(options.Histogram_AutoStartGroups);
        QVERIFY(!start->isEnabled());
        QCOMPARE(options.Histogram_StartGroups, 7.5);
    }
}

void TstGroupedDataPages::scalesOutOfRangeKept_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stored");
    // Valid scales on the histogram page are 0 to 3, so -1 and 4 lie just outside on either side;
    // the other values are far off.
    for (int value : {-1, 4, 77, INT_MIN})
        QTest::addRow("histogram %d", value) << int(Histogram) << value;
    QTest::newRow("polygon 5") << int(FreqPoly) << 5;
    // Frequency density is no scale of the cumulative curve.
    for (int value : {-2, 3, INT_MAX})
        QTest::addRow("cumulative %d", value) << int(CummFreq) << value;
}

// A scale without a button must survive a round trip: the page shows no checked button, and
// update() leaves the stored number alone instead of replacing it with a default.
void TstGroupedDataPages::scalesOutOfRangeKept()
{
    QFETCH(int, kind);
    QFETCH(int, stored);
    KvOptionTabulon3 options;
    // A reference, so the assignments below change the record the page is reading. The polygon
    // page shares the histogram's field.
    int &field = kind == CummFreq ? options.CFPlot_ShowFreq : options.Histogram_ShowFreq;
    field = 1;
    auto page = makePage(kind, &options);
    page->updateWidgets();
    QCOMPARE(checkedScaleButtons(page.get()).size(), 1);
    // A value no button stands for unchecks the button checked before.
    field = stored;
    // In Qt the checked button of an exclusive group ignores setChecked(false), so a page has to
    // do more than uncheck its buttons one by one to get here.
    page->updateWidgets();
    QVERIFY(checkedScaleButtons(page.get()).isEmpty());
    page->update();
    QCOMPARE(field, stored);
    QVERIFY(checkedScaleButtons(page.get()).isEmpty());
}

void TstGroupedDataPages::scalesWritten()
{
    // The position in the array is the value stored for that button.
    const char *histogramButtons[] = {"actualF", "percentageF", "relativeF", "densityF"};
    for (int value = 0; value < 4; ++value) {
        KvOptionTabulon3 options;
        // Starts from the next scale, wrapping round, so the write always has something to change.
        // For value 3 the record starts at 0 with "actualF" checked, then "densityF" is checked
        // and 3 must be stored.
        options.Histogram_ShowFreq = (value + 1) % 4;
        TbnPageHistogram page(&options);
        page.updateWidgets();
        QCOMPARE(checkedScaleButtons(&page),
                 QStringList{QLatin1String(histogramButtons[(value + 1) % 4])});
        child<QRadioButton>(&page, histogramButtons[value])->setChecked(true);
        page.update();
        QCOMPARE(options.Histogram_ShowFreq, value);
    }
    const char *cumulativeButtons[] = {"actual", "percentage", "relative"};
    // The same walk with three scales: value 2 starts from 0, since the cumulative page has no
    // density.
    for (int value = 0; value < 3; ++value) {
        KvOptionTabulon3 options;
        options.CFPlot_ShowFreq = (value + 1) % 3;
        TbnPageCummFreq page(&options);
        page.updateWidgets();
        QCOMPARE(checkedScaleButtons(&page),
                 QStringList{QLatin1String(cumulativeButtons[(value + 1) % 3])});
        child<QRadioButton>(&page, cumulativeButtons[value])->setChecked(true);
        page.update();
        QCOMPARE(options.CFPlot_ShowFreq, value);
    }
}

void TstGroupedDataPages::pagesShareFields()
{
    KvOptionTabulon3 options;
    // Starts as false, so the checked box on the polygon page at the end can come only from what
    // the histogram page wrote.
    options.UseLabelBasedAxes = false;
    TbnPageHistogram histogram(&options);
    TbnPageFreqPoly polygon(&options);
    histogram.updateWidgets();
    child<QComboBox>(&histogram, "defaultWidth")->setCurrentIndex(8);
    child<QCheckBox>(&histogram, "useAlternativeAxes")->setChecked(true);
    child<QCheckBox>(&histogram, "autoStart")->setChecked(false);
    child<QLineEdit>(&histogram, "start")->setText(QStringLiteral("-3"));
    child<QRadioButton>(&histogram, "percentageF")->setChecked(true);
    histogram.update();

    // The polygon page was built before the changes but is filled only now, so it has to read the
    // record at this moment and not keep a copy from its construction.
    polygon.updateWidgets();
    QCOMPARE(child<QComboBox>(&polygon, "defaultWidth")->currentText(), QStringLiteral("25"));
    QVERIFY(child<QCheckBox>(&polygon, "useAlternativeAxes")->isChecked());
    QVERIFY(!child<QCheckBox>(&polygon, "autoStart")->isChecked());
    QCOMPARE(child<QLineEdit>(&polygon, "start")->text(), QStringLiteral("-3"));
    QVERIFY(child<QLineEdit>(&polygon, "start")->isEnabled());
    QCOMPARE(checkedScaleButtons(&polygon), QStringList{"percentageF"});
}

void TstGroupedDataPages::joinPolygon()
{
    // Both starting values are flipped, so the test covers showing and writing the field in each
    // direction.
    for (bool ends : {true, false}) {
        KvOptionTabulon3 options;
        options.FreqPoly_ShowEnds = ends;
        TbnPageFreqPoly page(&options);
        page.updateWidgets();
        auto *join = child<QCheckBox>(&page, "joinPoly");
        QCOMPARE(join->isChecked(), ends);
        join->setChecked(!ends);
        page.update();
        QCOMPARE(options.FreqPoly_ShowEnds, !ends);
    }
    // The histogram page leaves the field alone.
    KvOptionTabulon3 options;
    options.FreqPoly_ShowEnds = false;
    TbnPageHistogram page(&options);
    page.updateWidgets();
    page.update();
    QVERIFY(!options.FreqPoly_ShowEnds);
}

void TstGroupedDataPages::cumulativeSwitches()
{
    // The two low bits of the pattern give all four combinations; pattern 2, for example, has dots
    // off and arrow on. Only the dots are flipped, and the arrow must keep its stored value.
    for (int pattern = 0; pattern < 4; ++pattern) {
        const bool dots = pattern & 1;
        const bool arrow = pattern & 2;
        KvOptionTabulon3 options;
        options.CFPlot_ShowDots = dots;
        options.CFPlot_ShowArrow = arrow;
        TbnPageCummFreq page(&options);
        page.updateWidgets();
        QCOMPARE(child<QCheckBox>(&page, "showDots")->isChecked(), dots);
        QCOMPARE(child<QCheckBox>(&page, "showArrow")->isChecked(), arrow);
        child<QCheckBox>(&page, "showDots")->setChecked(!dots);
        page.update();
        QCOMPARE(options.CFPlot_ShowDots, !dots);
        QCOMPARE(options.CFPlot_ShowArrow, arrow);
    }
}

// With every data set a stacked polygon, the dialog uses the histogram page but titles it
// "Frequency Polygon". The title therefore does not tell which page class is open, and the
// "joinPoly" box is missing despite it.
void TstGroupedDataPages::stackedPolygonOnHistogramPage()
{
    TabulonData3 doc;
    for (KvOptionDataSet &ds : doc.options.dataSets)
        ds.graphType = TbnGraphType::stackedFreqPolygon;
    doc.options.Histogram_Width = 2.5;
    TbnGraphOptionsDlg dialog(&doc, 17, -1, -1);
    KvPropertiesPage *page = dialog.graphTypePage();
    QVERIFY(qobject_cast<TbnPageHistogram *>(page));
    QCOMPARE(page->windowTitle(), QStringLiteral("Frequency Polygon"));
    QVERIFY(!page->findChild<QCheckBox *>(QStringLiteral("joinPoly")));
    // Opening on the page fills it; OK writes it back.
    auto *combo = child<QComboBox>(page, "defaultWidth");
    QCOMPARE(combo->currentText(), QStringLiteral("2.5"));
    combo->setEditText(QStringLiteral("4"));
    dialog.accept();
    QCOMPARE(doc.options.Histogram_Width, 4.0);

    // These graph types also open the histogram page, with the title that formSettings() expects
    // of the page on its own.
    for (int type : {8, 14, 20, 21, 22}) {
        for (KvOptionDataSet &ds : doc.options.dataSets)
            ds.graphType = type;
        TbnGraphOptionsDlg other(&doc, 17, -1, -1);
        QVERIFY(qobject_cast<TbnPageHistogram *>(other.graphTypePage()));
        QCOMPARE(other.graphTypePage()->windowTitle(), QStringLiteral("Histogram"));
    }
}

// Pages built without a record must get through filling, writing and a click. Nothing is compared;
// the test passes if no call crashes.
void TstGroupedDataPages::noRecord()
{
    for (int kind : {Histogram, FreqPoly, CummFreq}) {
        auto page = makePage(kind, nullptr);
        page->updateWidgets();
        page->update();
        // findChild() returns null on the cumulative page, which has no such box, so the click is
        // skipped there.
        if (auto *autoStart = page->findChild<QCheckBox *>(QStringLiteral("autoStart")))
            autoStart->click();
    }
}

// Saves pictures for a person to look at. The test itself checks only that each window appears and
// each file can be written; files from an earlier run in the same folder are replaced.
void TstGroupedDataPages::grabsForLooking()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/options-grabs");
    QDir().mkpath(folder);
    KvOptionTabulon3 options;
    options.Histogram_Width = 3;
    options.Histogram_AutoStartGroups = false;
    options.Histogram_StartGroups = 10;
    options.Histogram_ShowFreq = 3;
    options.CFPlot_ShowFreq = 1;
    const char *names[] = {"histogram", "freqpoly", "cummfreq"};
    for (int kind : {Histogram, FreqPoly, CummFreq}) {
        auto page = makePage(kind, &options);
        page->updateWidgets();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QVERIFY(page->grab().save(folder + QStringLiteral("/page-%1.png").arg(names[kind])));
    }

    // In Graph Properties at its first size, opened outside the plane.
    const int types[] = {8, 11, 9};
    for (int kind : {Histogram, FreqPoly, CummFreq}) {
        TabulonData3 doc;
        doc.options.Histogram_Width = 0.25;
        for (KvOptionDataSet &ds : doc.options.dataSets)
            ds.graphType = types[kind];
        TbnGraphOptionsDlg dialog(&doc, 17, -1, -1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(folder + QStringLiteral("/dialog-%1.png").arg(names[kind])));
    }
}

// The slots are found through the meta object. Since the class is declared in a .cpp file, the
// generated moc file has to be included at the end, after the class definition.
QTEST_MAIN(TstGroupedDataPages)
#include "tst_groupeddatapages.moc"
