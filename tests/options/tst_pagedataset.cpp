/*
 * Drives the options page of one data series through its widgets and checks what reaches the
 * series record in the document. Most tests build a document, fill a record, construct the page
 * for that series index and call updateWidgets() to load the form; they then change widgets and
 * call updateData(), or update(), which also refreshes the form. Loading has to come before
 * editing, because it overwrites what the widgets hold. Records are compared as a whole, so an
 * edit that leaks into another field fails too. Tests that open a dialog answer it through a
 * responder, and some run the page inside the full options dialog.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include "kvcolorbutton.h"
#include "kvoptionsresources.h"
#include "kvoptiontabulon3.h"
#include "tabulondata3.h"
#include "tbndialogresponder.h"
#include "tbngraphoptionsdlg.h"
#include "tbngraphselectdlg.h"
#include "tbnpagedataset.h"
#include "tbntestsupport.h"

namespace {

// Columns A to F hold numbers, G holds words (a label column, never offered for data).
void fillColumns(TabulonData3 &doc)
{
    // The values are row + column, so A holds 0, 1, 2 and F holds 5, 6, 7.
    for (int c = 0; c < 6; ++c)
        for (int row = 0; row < 3; ++row)
            doc.columns[c].setText(row, QString::number(row + c));
    doc.columns[6].setText(0, QStringLiteral("apple"));
    doc.columns[6].setText(1, QStringLiteral("pear"));
    // Comes after the texts and before a page is built: the page fills its column lists in its
    // constructor, so a column changed later would not be reflected there.
    doc.fixColumnTypes();
}

// A series that every control of the page can show: listed styles and marker, the
// brush colour's alpha equal to the transparency, values within the sliders' ranges.
void showableSeries(KvOptionDataSet &ds)
{
    ds.graphType = TbnGraphType::scattergraph;
    ds.columns[0] = 0;
    ds.columns[1] = 2;
    ds.columns[2] = -1;
    ds.PointType = 9;
    ds.PointSize = 8;
    KvPen pen;
    pen.setColor(QColor(10, 20, 30));
    pen.setWidthText(QStringLiteral("1.5pt"));
    pen.setStyle(Qt::DashLine);
    ds.dsPen = pen;
    // The page writes the opacity slider into both Transparency and the brush alpha. If the two
    // started out different, a plain round trip would already change the record.
    ds.dsBrush = QBrush(QColor(200, 100, 50, 120), Qt::HorPattern);
    ds.Transparency = 120;
    ds.AutoBrush = false;
    ds.HighlightLineColor = QColor(1, 2, 3);
    ds.HighlightBrushColor = QColor(4, 5, 6);
    ds.autoHighlightColors = false;
    ds.HighlightSize = 12;
    // Both flags start set, so clearing one of them is a change the comparison can see.
    ds.ignoreData = true;
    ds.hideGraph = true;
}

QByteArray recordBytes(const KvOptionDataSet &ds)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixes the encoding of Qt's own types. A reader must set the same version, as
    // widthBeyondWhatDocumentsHold does, or the bytes may be read differently.
    out.setVersion(QDataStream::Qt_4_6);
    ds.writeStream(out);
    return bytes;
}

// Compares two records by the bytes of their stream record and by the one flag the
// stream does not carry.
void compareRecords(const KvOptionDataSet &actual, const KvOptionDataSet &expected)
{
    // A failed QCOMPARE returns from this helper only. The test is marked as failed, but the
    // calling function goes on with its next line.
    QCOMPARE(TbnTest::toHex(recordBytes(actual)), TbnTest::toHex(recordBytes(expected)));
    QCOMPARE(actual.hideGraph, expected.hideGraph);
}

// Finds an item by its stored value rather than its text, so the tests do not depend on item order
// or captions. The result is -1 when no item holds the value.
int indexOfData(QComboBox *combo, int value)
{
    return combo->findData(value, Qt::UserRole, Qt::MatchExactly);
}

// Icons have no comparison of their own, so they are rendered at the button's icon size and
// brought to one pixel format; QImage can then compare them pixel by pixel.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage typeImage(int graphType)
{
    kvInitOptionsResources();
    return iconImage(QIcon(TabulonData3::graphTypeIconPath(graphType)));
}

// One enumerator for each edit in singleFieldDelta. A new one needs a row in the data function and
// a case in the switch: without the row it is not run, and without the case the row passes while
// testing nothing, since neither the page nor the expected record changes.
enum Delta {
    ColumnUnset,
    ColumnOther,
    Marker,
    MarkerSize,
    LineColour,
    LineWidth,
    LineStyle,
    BrushStyle,
    BrushColour,
    Opacity,
    AutoColour,
    HighlightLine,
    HighlightBrush,
    HighlightAuto,
    HighlightSize,
    Ignore,
    Hide,
};

} // namespace

// QtTest calls init() and cleanup() around each test function and each data row, and takes the
// rows of a test from the slot of the same name ending in _data.
class TstPageDataSet : public QObject
{
    Q_OBJECT
private slots:
    void init() { TbnTest::clearSettings(); }
    void cleanup() { TbnTest::clearSettings(); }
    void form();
    void columnsOffered();
    void identityRoundTrip_data();
    void identityRoundTrip();
    void singleFieldDelta_data();
    void singleFieldDelta();
    void columnEnabling_data();
    void columnEnabling();
    void noItemKeepsRecord_data();
    void noItemKeepsRecord();
    void autoColorWritesAtOnce();
    void autoColorKeepsBrushColour();
    void highlightAutoWritesAtOnce();
    void typeButtonOk();
    void typeButtonCancel();
    void typeStandsWhenDialogCancelled();
    void typedWidthKept_data();
    void typedWidthKept();
    void widthBeyondWhatDocumentsHold_data();
    void widthBeyondWhatDocumentsHold();
    void withoutDocument();
    void inTheDialog();
    void grabForLooking_data();
    void grabForLooking();
};

// Checks the names, captions and ranges of the widgets, which the other tests and findChild() rely
// on, and that the type icon appears only once updateWidgets() has run.
void TstPageDataSet::form()
{
    TabulonData3 doc;
    fillColumns(doc);
    for (KvOptionDataSet &ds : doc.options.dataSets)
        ds.graphType = TbnGraphType::scattergraph;
    doc.options.dataSets[1].columns[0] = 0;
    doc.options.dataSets[1].columns[1] = 1;
    TbnPageDataSet page(&doc, 1);
    QCOMPARE(page.objectName(), QStringLiteral("TbnPageDataSet"));
    // The index counts from 0 and the title from 1, so series 1 is shown as 2; columns 0 and 1
    // give the letters A and B.
    QCOMPARE(page.windowTitle(), QStringLiteral("DataSet 2 (AB)"));

    const QStringList groupTitles{"groupBox_2", "Data Columns", "groupBox", "Point",
                                  "groupBox_3", "Line",         "groupBox_4", "Brush",
                                  "groupBox_5", "Highlight"};
    // The list alternates object name and title, hence the step of two; entries must be added in
    // pairs.
    for (int i = 0; i < groupTitles.size(); i += 2) {
        auto *box = page.findChild<QGroupBox *>(groupTitles[i]);
        QVERIFY2(box, qPrintable(groupTitles[i]));
        QCOMPARE(box->title(), groupTitles[i + 1]);
    }
    for (const char *name : {"column1", "column2", "column3", "pointStyle", "lineWidth",
                             "lineStyle", "brushStyle"})
        QVERIFY2(page.findChild<QComboBox *>(QLatin1String(name)), name);
    QVERIFY(page.lineWidth->isEditable());
    QVERIFY(page.pointStyle->minimumWidth() >= 70);
    QVERIFY(page.lineStyle->minimumWidth() >= 70);
    for (const char *name : {"lineColor", "brushColor", "highlightLineColor", "highlightBrushColor"}) {
        auto *button = page.findChild<KvColorButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        QVERIFY(button->text().isEmpty());
    }
    QVERIFY(page.highlightLineColor->minimumWidth() >= 50);

    // Values in a test record must lie within these ranges, because a slider clamps what it is
    // given and would then write the clamped value back.
    const struct { const char *name; int low, high; } sliders[] = {
        {"pointSize", 1, 20}, {"brushOpacity", 0, 255}, {"highlightPointSize", 1, 20}};
    for (const auto &s : sliders) {
        auto *slider = page.findChild<QSlider *>(QLatin1String(s.name));
        QVERIFY2(slider, s.name);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->minimum(), s.low);
        QCOMPARE(slider->maximum(), s.high);
    }

    const struct { const char *name; const char *text; } checks[] = {
        {"autoBrush", "Auto Color"}, {"highlightAutoBrush", "Auto"},
        {"hideGraph", "Hide Graph"}, {"ignoreData", "Ignore Data"}};
    for (const auto &c : checks) {
        auto *box = page.findChild<QCheckBox *>(QLatin1String(c.name));
        QVERIFY2(box, c.name);
        QCOMPARE(box->text(), QLatin1String(c.text));
    }

    const struct { const char *name; const char *text; } labels[] = {
        {"label", "Size"}, {"label_9", "Opacity"}, {"label_3", "Line"},
        {"label_4", "Brush"}, {"label_2", "Size"}};
    for (const auto &l : labels) {
        auto *label = page.findChild<QLabel *>(QLatin1String(l.name));
        QVERIFY2(label, l.name);
        QCOMPARE(label->text(), QLatin1String(l.text));
        // The mask drops the vertical flags, so only the horizontal centring is compared.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    auto *type = page.findChild<QPushButton *>(QStringLiteral("graphType"));
    QVERIFY(type);
    QVERIFY(type->text().isEmpty());
    // Equal minimum and maximum sizes fix the button at 51 by 51 pixels, 3 more than the icon in
    // each direction.
    QCOMPARE(type->minimumSize(), QSize(51, 51));
    QCOMPARE(type->maximumSize(), QSize(51, 51));
    QCOMPARE(type->iconSize(), QSize(48, 48));
    // The form is not filled before the page is entered.
    QVERIFY(type->icon().isNull());
    page.updateWidgets();
    QCOMPARE(iconImage(type->icon()), typeImage(TbnGraphType::scattergraph));
}

void TstPageDataSet::columnsOffered()
{
    TabulonData3 doc;
    fillColumns(doc);
    doc.columns[1].title = QStringLiteral("Marks");
    doc.columns[2].title = QStringLiteral("x"); // one letter: not worth repeating
    TbnPageDataSet page(&doc, 0);
    for (QComboBox *combo : {page.column1, page.column2, page.column3}) {
        // The placeholder and A to F make 7 items. With G left out, a larger count means that
        // columns without any data are offered as well.
        QVERIFY(combo->count() > 7);
        QCOMPARE(combo->itemText(0), QStringLiteral("<Select Column>"));
        // The placeholder carries -1, the value an unset column has in the record, so choosing it
        // clears the column. After it, the item at position i holds column i - 1, at least up to
        // C.
        QCOMPARE(combo->itemData(0).toInt(), -1);
        QCOMPARE(combo->itemText(1), QStringLiteral("A"));
        QCOMPARE(combo->itemData(1).toInt(), 0);
        QCOMPARE(combo->itemText(2), QStringLiteral("B - Marks"));
        QCOMPARE(combo->itemText(3), QStringLiteral("C"));
        QCOMPARE(indexOfData(combo, 6), -1); // the label column G is not offered
    }
}

void TstPageDataSet::identityRoundTrip_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("own colours, flags set") << 0;
    QTest::newRow("auto colours, flags clear") << 1;
    QTest::newRow("columns unset, typed width") << 2;
    QTest::newRow("triangle, no line, no fill") << 3;
}

// Loads a record into the form and writes it back without touching a widget. The record must not
// change, whichever of the four variants it started from.
void TstPageDataSet::identityRoundTrip()
{
    QFETCH(int, variant);
    TabulonData3 doc;
    fillColumns(doc);
    KvOptionDataSet &ds = doc.options.dataSets[4];
    showableSeries(ds);
    switch (variant) {
    case 1:
        ds.AutoBrush = true;
        ds.autoHighlightColors = true;
        ds.ignoreData = false;
        ds.hideGraph = false;
        break;
    case 2:
        ds.columns[0] = ds.columns[1] = -1;
        // A width without a unit must come back as "3", not with a unit added.
        ds.dsPen.setWidthText(QStringLiteral("3"));
        break;
    case 3:
        ds.graphType = TbnGraphType::triangleGraph;
        ds.columns[2] = 5;
        ds.dsPen.setStyle(Qt::NoPen);
        // Alpha and Transparency both go to 0 here, to stay equal. Together with the sizes 1 and
        // 20 set below, this puts the sliders at the ends of their ranges.
        ds.dsBrush = QBrush(QColor(0, 0, 255, 0), Qt::NoBrush);
        ds.Transparency = 0;
        ds.PointSize = 1;
        ds.HighlightSize = 20;
        break;
    default:
        break;
    }
    // The copy is taken after the variant is applied. ds itself refers into the document, so the
    // page writes straight to it.
    const KvOptionDataSet before(ds);
    TbnPageDataSet page(&doc, 4);
    page.updateWidgets();
    page.updateData();
    compareRecords(ds, before);
    // Only variant 1 cleared the flag. The explicit check shows that the expected value really
    // differs between the rows.
    QCOMPARE(ds.hideGraph, variant == 0 || variant == 2 || variant == 3);

    // A second visit writes the same record again.
    page.update();
    compareRecords(ds, before);
}

void TstPageDataSet::singleFieldDelta_data()
{
    QTest::addColumn<int>("delta");
    QTest::newRow("column 2 unset") << int(ColumnUnset);
    QTest::newRow("column 1 another") << int(ColumnOther);
    QTest::newRow("marker") << int(Marker);
    QTest::newRow("marker size") << int(MarkerSize);
    QTest::newRow("line colour") << int(LineColour);
    QTest::newRow("line width") << int(LineWidth);
    QTest::newRow("line style") << int(LineStyle);
    QTest::newRow("brush style") << int(BrushStyle);
    QTest::newRow("brush colour") << int(BrushColour);
    QTest::newRow("opacity") << int(Opacity);
    QTest::newRow("auto colour ticked") << int(AutoColour);
    QTest::newRow("highlight line") << int(HighlightLine);
    QTest::newRow("highlight brush") << int(HighlightBrush);
    QTest::newRow("highlight auto ticked") << int(HighlightAuto);
    QTest::newRow("highlight size") << int(HighlightSize);
    QTest::newRow("ignore data cleared") << int(Ignore);
    QTest::newRow("hide graph cleared") << int(Hide);
}

// Makes the same change twice, once through a widget and once by hand in a copy of the record,
// then compares the two whole records. The widget's own field must follow, and no other field may
// move.
void TstPageDataSet::singleFieldDelta()
{
    QFETCH(int, delta);
    TabulonData3 doc;
    fillColumns(doc);
    KvOptionDataSet &ds = doc.options.dataSets[2];
    showableSeries(ds);
    KvOptionDataSet expected(ds);

    TbnPageDataSet page(&doc, 2);
    page.updateWidgets();
    switch (delta) {
    case ColumnUnset:
        // Item 0 is the placeholder, so column 2 becomes -1.
        page.column2->setCurrentIndex(0);
        expected.columns[1] = -1;
        break;
    case ColumnOther:
        page.column1->setCurrentIndex(indexOfData(page.column1, 5));
        expected.columns[0] = 5;
        break;
    case Marker:
        page.pointStyle->setCurrentIndex(indexOfData(page.pointStyle, 1));
        expected.PointType = 1;
        break;
    case MarkerSize:
        page.pointSize->setValue(15);
        expected.PointSize = 15;
        break;
    case LineColour:
        page.lineColor->setColor(QColor(255, 0, 0));
        expected.dsPen.setColor(QColor(255, 0, 0));
        break;
    case LineWidth:
        // Sets the edit text rather than an index, as typing a width would.
        page.lineWidth->setEditText(QStringLiteral("2mm"));
        expected.dsPen.setWidthText(QStringLiteral("2mm"));
        break;
    case LineStyle:
        page.lineStyle->setCurrentIndex(indexOfData(page.lineStyle, Qt::DotLine));
        expected.dsPen.setStyle(Qt::DotLine);
        break;
    case BrushStyle:
        page.brushStyle->setCurrentIndex(indexOfData(page.brushStyle, Qt::CrossPattern));
        expected.dsBrush.setStyle(Qt::CrossPattern);
        break;
    case BrushColour:
        page.brushColor->setColor(QColor(0, 128, 0));
        // The colour button is given an opaque green, yet the record gets alpha 120, because the
        // alpha comes from the opacity slider.
        expected.dsBrush.setColor(QColor(0, 128, 0, 120));
        break;
    case Opacity:
        page.brushOpacity->setValue(40);
        // One slider changes two fields: Transparency and the alpha of the brush, whose red, green
        // and blue stay at 200, 100, 50.
        expected.Transparency = 40;
        expected.dsBrush.setColor(QColor(200, 100, 50, 40));
        break;
    case AutoColour:
        // Only the flag may change. The brush keeps its own colour in the record, even though the
        // button shows the pen colour while the box is ticked.
        page.autoBrush->setChecked(true);
        expected.AutoBrush = true;
        break;
    case HighlightLine:
        page.highlightLineColor->setColor(QColor(9, 8, 7));
        expected.HighlightLineColor = QColor(9, 8, 7);
        break;
    case HighlightBrush:
        page.highlightBrushColor->setColor(QColor(7, 8, 9));
        expected.HighlightBrushColor = QColor(7, 8, 9);
        break;
    case HighlightAuto:
        page.highlightAutoBrush->setChecked(true);
        expected.autoHighlightColors = true;
        break;
    case HighlightSize:
        page.highlightPointSize->setValue(3);
        expected.HighlightSize = 3;
        break;
    case Ignore:
        page.ignoreData->setChecked(false);
        expected.ignoreData = false;
        break;
    case Hide:
        page.hideGraph->setChecked(false);
        expected.hideGraph = false;
        break;
    }
    page.updateData();
    compareRecords(ds, expected);
}

void TstPageDataSet::columnEnabling_data()
{
    QTest::addColumn<int>("graphType");
    QTest::addColumn<int>("enabled"); // how many combos, from the first, are enabled
    QTest::newRow("histogram") << int(TbnGraphType::histogram) << 1;
    QTest::newRow("box and whisker") << int(TbnGraphType::boxWhiskerH) << 1;
    QTest::newRow("bar") << int(TbnGraphType::barGraph) << 1;
    QTest::newRow("scattergraph") << int(TbnGraphType::scattergraph) << 2;
    QTest::newRow("residuals") << int(TbnGraphType::residualsGraph) << 2;
    QTest::newRow("horizontal link") << int(TbnGraphType::linkGraphH) << 2;
    QTest::newRow("vertical link") << int(TbnGraphType::linkGraphV) << 2;
    QTest::newRow("triangle") << int(TbnGraphType::triangleGraph) << 3;
    // A type number the page does not know must still leave the first column usable and the other
    // two disabled.
    QTest::newRow("unknown type") << 99 << 1;
}

void TstPageDataSet::columnEnabling()
{
    QFETCH(int, graphType);
    QFETCH(int, enabled);
    TabulonData3 doc;
    fillColumns(doc);
    doc.options.dataSets[0].graphType = graphType;
    TbnPageDataSet page(&doc, 0);
    page.updateWidgets();
    // With 2 expected, the three lines require enabled, enabled, disabled.
    QCOMPARE(page.column1->isEnabled(), enabled >= 1);
    QCOMPARE(page.column2->isEnabled(), enabled >= 2);
    QCOMPARE(page.column3->isEnabled(), enabled >= 3);
}

void TstPageDataSet::noItemKeepsRecord_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("column 1 a label column") << 0;
    QTest::newRow("column 2 beyond the letters") << 1;
    QTest::newRow("custom dash pattern") << 2;
    QTest::newRow("marker not listed") << 4;
    QTest::newRow("brush pattern not listed") << 5;
}

// When a stored value has no item in its combo, the combo must show nothing, and writing the page
// must leave the value alone instead of replacing it with some item's value. The user can still
// replace it by choosing an item.
void TstPageDataSet::noItemKeepsRecord()
{
    QFETCH(int, what);
    TabulonData3 doc;
    fillColumns(doc);
    KvOptionDataSet &ds = doc.options.dataSets[0];
    showableSeries(ds);
    QComboBox *combo = nullptr;
    TbnPageDataSet page(&doc, 0);
    // The record is changed after the page is built, which works because the form reads it only in
    // updateWidgets() below. Each case also picks the combo that will have no matching item.
    switch (what) {
    case 0:
        ds.columns[0] = 6;
        combo = page.column1;
        break;
    case 1:
        ds.columns[1] = TabulonData3::RowNumberColumn;
        combo = page.column2;
        break;
    case 2:
        // The combo can show neither the pattern nor its offset, so update() must not rebuild the
        // pen from what the combo displays.
        ds.dsPen.setDashPattern({4, 2, 1, 2});
        ds.dsPen.setDashOffset(1.5);
        combo = page.lineStyle;
        break;
    case 4:
        ds.PointType = 7;
        combo = page.pointStyle;
        break;
    case 5:
        ds.dsBrush.setStyle(Qt::Dense3Pattern);
        combo = page.brushStyle;
        break;
    }
    const KvOptionDataSet before(ds);
    const KvOptionDataSet expected(before);

    page.updateWidgets();
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(combo->currentText().isEmpty());
    page.update();
    compareRecords(ds, expected);
    // update() also refreshes the form, and that must not quietly select an item, or the next
    // write would store it.
    QCOMPARE(combo->currentIndex(), -1);

    // Choosing an item then writes it.
    combo->setCurrentIndex(1);
    page.updateData();
    // In the column combos item 1 is A, so the stored column becomes 0.
    const int chosen = combo->itemData(1).toInt();
    switch (what) {
    case 0: QCOMPARE(ds.columns[0], chosen); break;
    case 1: QCOMPARE(ds.columns[1], chosen); break;
    case 2:
        QCOMPARE(int(ds.dsPen.style()), chosen);
        // Choosing a listed style has to replace the custom dash pattern as well; the copy taken
        // earlier still holds the old one.
        QVERIFY(ds.dsPen.dashPattern() != before.dsPen.dashPattern());
        break;
    case 4: QCOMPARE(ds.PointType, chosen); break;
    case 5: QCOMPARE(int(ds.dsBrush.style()), chosen); break;
    }
}

void TstPageDataSet::autoColorWritesAtOnce()
{
    TabulonData3 doc;
    fillColumns(doc);
    KvOptionDataSet &ds = doc.options.dataSets[0];
    showableSeries(ds);
    // Blue differs from the brush colour in all three components, so the checks can tell which of
    // the two the button shows.
    ds.dsPen.setColor(QColor(0, 0, 200));
    TbnPageDataSet page(&doc, 0);
    page.updateWidgets();
    QVERIFY(page.brushStyle->isEnabled());
    QVERIFY(page.brushColor->isEnabled());
    QCOMPARE(page.brushColor->color, QColor(200, 100, 50, 120));

    // An edit made before the click is written with it.
    page.pointSize->setValue(17);
    // No updateData() follows in this test: the click alone must write the record and refresh the
    // form.
    page.autoBrush->click();
    QVERIFY(ds.AutoBrush);
    QCOMPARE(ds.PointSize, 17);
    QVERIFY(!page.brushStyle->isEnabled());
    QVERIFY(!page.brushColor->isEnabled());
    // The button shows the fill the graph draws: the pen colour at the series' opacity.
    QCOMPARE(page.brushColor->color, QColor(0, 0, 200, 120));

    page.autoBrush->click();
    QVERIFY(!ds.AutoBrush);
    QVERIFY(page.brushStyle->isEnabled());
    QVERIFY(page.brushColor->isEnabled());
}

void TstPageDataSet::autoColorKeepsBrushColour()
{
    TabulonData3 doc;
    fillColumns(doc);
    KvOptionDataSet &ds = doc.options.dataSets[0];
    showableSeries(ds);
    ds.dsPen.setColor(QColor(0, 0, 200));
    // Set before the form is loaded, so the button shows the pen colour from the start. Writing
    // that shown colour back would turn the brush from 200, 100, 50 into 0, 0, 200.
    ds.AutoBrush = true; // the brush colour is not on show
    TbnPageDataSet page(&doc, 0);
    page.updateWidgets();
    QCOMPARE(page.brushColor->color, QColor(0, 0, 200, 120));

    // A visit, an opacity change, and unticking keep the brush's own colour.
    page.brushOpacity->setValue(60);
    page.update();
    // The new alpha of 60 reaches the brush while its hidden colour stays, so the page must take
    // the colour from the record and not from the button.
    QCOMPARE(ds.dsBrush.color(), QColor(200, 100, 50, 60));
    page.autoBrush->click();
    QVERIFY(!ds.AutoBrush);
    QCOMPARE(ds.dsBrush.color(), QColor(200, 100, 50, 60));
    QCOMPARE(page.brushColor->color, QColor(200, 100, 50, 60));

    // Ticking and unticking again changes nothing either.
    page.autoBrush->click();
    page.autoBrush->click();
    QCOMPARE(ds.dsBrush.color(), QColor(200, 100, 50, 60));
    QCOMPARE(ds.dsPen.color(), QColor(0, 0, 200));
}

// The highlight box behaves like the brush box: each click writes at once and switches the colour
// button, without altering the stored highlight colour.
void TstPageDataSet::highlightAutoWritesAtOnce()
{
    TabulonData3 doc;
    fillColumns(doc);
    KvOptionDataSet &ds = doc.options.dataSets[0];
    showableSeries(ds);
    TbnPageDataSet page(&doc, 0);
    page.updateWidgets();
    QVERIFY(page.highlightBrushColor->isEnabled());
    page.highlightAutoBrush->click();
    QVERIFY(ds.autoHighlightColors);
    QVERIFY(!page.highlightBrushColor->isEnabled());
    QCOMPARE(ds.HighlightBrushColor, QColor(4, 5, 6));
    page.highlightAutoBrush->click();
    QVERIFY(!ds.autoHighlightColors);
    QVERIFY(page.highlightBrushColor->isEnabled());
}

void TstPageDataSet::typeButtonOk()
{
    TabulonData3 doc;
    fillColumns(doc);
    KvOptionDataSet &ds = doc.options.dataSets[3];
    ds.graphType = TbnGraphType::histogram;
    ds.columns[0] = 1;
    ds.columns[1] = -1;
    TbnPageDataSet page(&doc, 3);
    page.updateWidgets();
    QCOMPARE(iconImage(page.graphTypeButton->icon()), typeImage(TbnGraphType::histogram));
    QVERIFY(!page.column2->isEnabled());
    page.pointSize->setValue(13); // written with the type

    TbnTest::DialogResponder answers;
    bool restricted = false;
    // The handler must return an int, so QVERIFY, which returns nothing on failure, cannot be used
    // inside it. The findings are collected in a flag and checked after the dialog has closed.
    // Both results are cast to int because a lambda without a declared return type needs all its
    // returns to have the same type.
    answers.setExecHandler([&](QDialog *dialog) {
        auto *select = qobject_cast<TbnGraphSelectDlg *>(dialog);
        if (!select)
            return int(QDialog::Rejected);
        // Read before the click below, while the dialog still shows the type the page passed in:
        // histogram preselected, the triangle type disabled, and no way to make the choice a
        // default.
        restricted = !select->allowAllTypes && !select->setAsDefaultButton->isEnabled()
                && select->currentType == TbnGraphType::histogram
                && select->typeButton(TbnGraphType::histogram)->isChecked()
                && !select->typeButton(TbnGraphType::triangleGraph)->isEnabled()
                && !select->parent();
        select->typeButton(TbnGraphType::scattergraph)->click();
        return int(QDialog::Accepted);
    });
    page.graphTypeButton->click();
    QCOMPARE(answers.dialogsRun(), 1);
    QVERIFY(restricted);
    QCOMPARE(ds.graphType, int(TbnGraphType::scattergraph));
    QCOMPARE(ds.PointSize, 13);
    QCOMPARE(iconImage(page.graphTypeButton->icon()), typeImage(TbnGraphType::scattergraph));
    // The change from histogram to scattergraph must reach the column combos at once: the second
    // opens up, the third stays disabled.
    QVERIFY(page.column2->isEnabled());
    QVERIFY(!page.column3->isEnabled());
}

void TstPageDataSet::typeButtonCancel()
{
    TabulonData3 doc;
    fillColumns(doc);
    KvOptionDataSet &ds = doc.options.dataSets[0];
    showableSeries(ds);
    ds.graphType = TbnGraphType::histogram;
    // Copied before the slider moves, so the expected record holds the old marker size of 8.
    KvOptionDataSet expected(ds);
    TbnPageDataSet page(&doc, 0);
    page.updateWidgets();
    page.pointSize->setValue(2);

    TbnTest::DialogResponder answers;
    answers.setExecHandler([](QDialog *dialog) {
        if (auto *select = qobject_cast<TbnGraphSelectDlg *>(dialog))
            select->typeButton(TbnGraphType::scattergraph)->click();
        return int(QDialog::Rejected);
    });
    page.graphTypeButton->click();
    QCOMPARE(answers.dialogsRun(), 1);
    compareRecords(ds, expected); // neither the type nor the pending edit
    QCOMPARE(iconImage(page.graphTypeButton->icon()), typeImage(TbnGraphType::histogram));
    QVERIFY(!page.column2->isEnabled());
    // Cancelling does not reload the form either: the pending edit stays in the slider, ready to
    // be written later.
    QCOMPARE(page.pointSize->value(), 2);
}

// A type accepted in the selection dialog goes into the document immediately, so cancelling the
// surrounding options dialog afterwards does not take it back.
void TstPageDataSet::typeStandsWhenDialogCancelled()
{
    TabulonData3 doc;
    fillColumns(doc);
    for (KvOptionDataSet &ds : doc.options.dataSets) {
        ds.graphType = TbnGraphType::histogram;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    }
    // A series without columns gets no page in the dialog, as inTheDialog shows, so the series
    // used here each need one.
    doc.options.dataSets[0].columns[0] = 0;
    doc.options.dataSets[1].columns[0] = 1;

    TbnTest::DialogResponder answers;
    answers.setExecHandler([](QDialog *dialog) {
        if (auto *select = qobject_cast<TbnGraphSelectDlg *>(dialog)) {
            select->typeButton(TbnGraphType::boxWhiskerV)->click();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    TbnGraphOptionsDlg dialog(&doc, -1, 1, -1);
    auto *page = qobject_cast<TbnPageDataSet *>(dialog.dataSetPage(1));
    QVERIFY(page);
    QCOMPARE(dialog.currentPage(), page);
    page->graphTypeButton->click();
    dialog.reject();
    QCOMPARE(doc.options.dataSets[1].graphType, int(TbnGraphType::boxWhiskerV));
    // The other series must keep its type, since the choice belongs to the page it was made on.
    QCOMPARE(doc.options.dataSets[0].graphType, int(TbnGraphType::histogram));
}

// The expected points use 72 to the inch: 1mm is 72 / 25.4, about 2.83 points, and 0.5cm is about
// 14.17.
void TstPageDataSet::typedWidthKept_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("points");
    QTest::newRow("bare number") << QStringLiteral("3") << 3.0;
    QTest::newRow("points") << QStringLiteral("2.5pt") << 2.5;
    QTest::newRow("millimetres") << QStringLiteral("1mm") << 72.0 / 25.4;
    QTest::newRow("half a centimetre") << QStringLiteral("0.5cm") << 0.5 * 72.0 / 2.54;
    QTest::newRow("inch") << QStringLiteral("0.1in") << 7.2;
}

void TstPageDataSet::typedWidthKept()
{
    QFETCH(QString, typed);
    QFETCH(double, points);
    TabulonData3 doc;
    fillColumns(doc);
    KvOptionDataSet &ds = doc.options.dataSets[0];
    showableSeries(ds);
    TbnPageDataSet page(&doc, 0);
    page.updateWidgets();
    page.lineWidth->setEditText(typed);
    page.updateData();
    // The text is stored as typed, unit included, while the width in points is worked out from it.
    QCOMPARE(ds.dsPen.widthText(), typed);
    QVERIFY2(qAbs(ds.dsPen.widthPoints() - points) < 1e-9,
             qPrintable(QString::number(ds.dsPen.widthPoints(), 'g', 12)));
    QCOMPARE(ds.dsPen.color(), QColor(10, 20, 30));
    QCOMPARE(ds.dsPen.style(), Qt::DashLine);

    // This edit is never written. Loading the form again drops it, so updateWidgets() must not be
    // called while edits still need saving.
    page.lineWidth->setEditText(QStringLiteral("9pt"));
    page.updateWidgets(); // entering the page again shows the stored text
    QCOMPARE(page.lineWidth->currentText(), typed);
}

// Widths stop at 25 points. Above that the text is replaced too: 100cm would be about 2835 points
// and becomes "25pt", while "25" is within the limit and stays as typed. A negative width counts
// as 0 points and text without a number as 0.25, and both keep their text.
void TstPageDataSet::widthBeyondWhatDocumentsHold_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("kept");
    QTest::newRow("the widest") << QStringLiteral("25") << 25.0 << QStringLiteral("25");
    QTest::newRow("wider") << QStringLiteral("26") << 25.0 << QStringLiteral("25pt");
    QTest::newRow("a metre") << QStringLiteral("100cm") << 25.0 << QStringLiteral("25pt");
    QTest::newRow("absurd") << QStringLiteral("1e7") << 25.0 << QStringLiteral("25pt");
    QTest::newRow("negative") << QStringLiteral("-3") << 0.0 << QStringLiteral("-3");
    QTest::newRow("no number") << QStringLiteral("thick") << 0.25 << QStringLiteral("thick");
}

void TstPageDataSet::widthBeyondWhatDocumentsHold()
{
    QFETCH(QString, typed);
    QFETCH(double, points);
    QFETCH(QString, kept);
    TabulonData3 doc;
    fillColumns(doc);
    KvOptionDataSet &ds = doc.options.dataSets[0];
    showableSeries(ds);
    TbnPageDataSet page(&doc, 0);
    page.updateWidgets();
    page.lineWidth->setEditText(typed);
    // update() rather than updateData(), because the combo must also show the replaced text.
    page.update();
    QCOMPARE(ds.dsPen.widthPoints(), points);
    QCOMPARE(ds.dsPen.widthText(), kept);
    QCOMPARE(page.lineWidth->currentText(), kept);

    // What the page stored comes back unchanged from a document.
    KvOptionDataSet reopened;
    QByteArray bytes = recordBytes(ds);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    reopened.readStream(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(reopened.dsPen.widthPoints(), points);
    QCOMPARE(reopened.dsPen.widthText(), kept);
}

void TstPageDataSet::withoutDocument()
{
    // Set up without a handler, just to count: the test expects no dialog to be run at all.
    TbnTest::DialogResponder answers;
    TbnPageDataSet page(nullptr, 0);
    // Without a record each action below has to do nothing, including the type button, which must
    // not even ask for a type.
    QVERIFY(!page.dataSet());
    QCOMPARE(page.column1->count(), 0);
    page.updateWidgets();
    page.autoBrush->click();
    page.update();
    page.graphTypeButton->click();
    QCOMPARE(answers.dialogsRun(), 0);
    QVERIFY(page.graphTypeButton->icon().isNull());

    // An index outside the 24 series edits nothing either.
    TabulonData3 doc;
    int sizes[KvOptionTabulon3::DataSetCount];
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i)
        sizes[i] = doc.options.dataSets[i].PointSize;
    // Valid indexes run from 0 to 23, so -1 and 24 are the nearest ones outside and 1000 lies far
    // beyond.
    for (int index : {-1, 24, 1000}) {
        TbnPageDataSet outside(&doc, index);
        QVERIFY(!outside.dataSet());
        outside.updateWidgets();
        outside.pointSize->setValue(19);
        outside.update();
        outside.graphTypeButton->click();
    }
    QCOMPARE(answers.dialogsRun(), 0);
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i)
        QCOMPARE(doc.options.dataSets[i].PointSize, sizes[i]);
}

// Follows the page through the dialog's own sequence: it is loaded on becoming current and written
// on being left, and OK does not write a page that is no longer current.
void TstPageDataSet::inTheDialog()
{
    TabulonData3 doc;
    fillColumns(doc);
    for (KvOptionDataSet &ds : doc.options.dataSets) {
        ds.graphType = TbnGraphType::histogram;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    }
    doc.options.dataSets[0].columns[0] = 0;
    doc.options.dataSets[2].columns[0] = 2;
    doc.options.dataSets[2].PointSize = 4;

    TbnGraphOptionsDlg dialog(&doc, -1, 2, -1);
    auto *page = qobject_cast<TbnPageDataSet *>(dialog.dataSetPage(2));
    QVERIFY(page);
    QVERIFY(qobject_cast<TbnPageDataSet *>(dialog.dataSetPage(0)));
    // Series 1 has no columns and therefore no page; callers must expect a null pointer here.
    QVERIFY(!dialog.dataSetPage(1));
    QCOMPARE(dialog.currentPage(), page);
    // Entered as it became current: it shows the series.
    QCOMPARE(page->pointSize->value(), 4);
    QCOMPARE(page->column1->currentData().toInt(), 2);

    // Leaving the page writes it; OK on another page keeps that.
    page->pointSize->setValue(11);
    // Switching pages writes the 11 without a call to update() from the test.
    dialog.setCurrentPage(dialog.dataSetPage(0));
    QCOMPARE(doc.options.dataSets[2].PointSize, 11);
    page->pointSize->setValue(6); // not current any more: never written
    dialog.accept();
    QCOMPARE(doc.options.dataSets[2].PointSize, 11);
}

void TstPageDataSet::grabForLooking_data()
{
    QTest::addColumn<int>("graphType");
    QTest::newRow("histogram") << int(TbnGraphType::histogram);
    QTest::newRow("scattergraph") << int(TbnGraphType::scattergraph);
    QTest::newRow("triangle") << int(TbnGraphType::triangleGraph);
}

// Saves a picture of the dialog for each graph type, for a person to look at. The test itself only
// requires that the window appears and the file can be written.
void TstPageDataSet::grabForLooking()
{
    QFETCH(int, graphType);
    TabulonData3 doc;
    fillColumns(doc);
    doc.columns[1].title = QStringLiteral("Marks");
    for (KvOptionDataSet &ds : doc.options.dataSets)
        ds.graphType = graphType;
    KvOptionDataSet &ds = doc.options.dataSets[0];
    ds.columns[0] = 0;
    ds.columns[1] = 1;
    ds.columns[2] = 2;
    TbnGraphOptionsDlg dialog(&doc, -1, 0, -1);
    dialog.resize(560, 420);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString folder = QDir::tempPath() + QStringLiteral("/options-grabs");
    // Saving does not create missing folders, so the folder must exist first.
    QDir().mkpath(folder);
    // The row's tag goes into the file name, giving each graph type its own picture; a later run
    // overwrites it.
    QVERIFY(dialog.grab().save(
        folder + QStringLiteral("/dataset-%1.png").arg(QLatin1String(QTest::currentDataTag()))));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TstPageDataSet)
#include "tst_pagedataset.moc"
