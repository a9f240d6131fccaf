/*
 * Shows and edits one KvOptionDataSet record inside the document's options. The constructor builds
 * the controls and fills the column lists but shows no record values; updateWidgets() does that
 * and sets the filled flag, without which updateData() writes nothing. update() stores the
 * controls and then shows the record again; it runs when an automatic-colour box is clicked or a
 * graph type is chosen. dataSet() is the common gate: it gives null when the page has no usable
 * document or index, and the methods that touch the record then return at once.
 */
#include "tbnpagedataset.h"

#include "kvcolorbutton.h"
#include "kvdialogseam.h"
#include "kvoptionsresources.h"
#include "kvoptiontabulon3.h"
#include "kvpen.h"
#include "kvstreamcheck.h"
#include "kvstylecombos.h"
#include "kvstylerows.h"
#include "tabulondata3.h"
#include "tbngraphselectdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QLabel *centredLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A QSlider clamps setValue() to its range, so the limits given here also bound what the page can
// show: with 1 to 20, a value of 25 appears as 20.
QSlider *sizeSlider(const char *name, int minimum, int maximum, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(minimum, maximum);
    return slider;
}

KvColorButton *colorButton(const char *name, QWidget *parent)
{
    auto *button = new KvColorButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TbnPageDataSet::TbnPageDataSet(TabulonData3 *document, int index, QWidget *parent)
    : KvPropertiesPage(parent)
    , index(index)
{
    kvInitOptionsResources();
    buildForm();

    // The document and options members are set only after the index has passed this test.
    // dataSet() relies on that and indexes the array without checking again.
    if (document && index >= 0 && index < KvOptionTabulon3::DataSetCount) {
        this->document = document;
        options = &document->options;
        // The index counts from 0 and the title from 1, so index 0 reads "DataSet 1" followed by
        // its label in brackets.
        setWindowTitle(tr("DataSet %1 (%2)").arg(index + 1).arg(document->dataSetLabel(index)));
        // The lists need their entries before updateWidgets() runs, because it selects a column by
        // the data of an item.
        for (QComboBox *combo : qAsConst(columnCombos))
            document->fillColumnCombo(combo);
    }

    // The signal is clicked, not toggled: setChecked() in updateWidgets() emits toggled but not
    // clicked, so refilling the page does not start another update().
    connect(autoBrush, &QCheckBox::clicked, this, &TbnPageDataSet::update);
    connect(highlightAutoBrush, &QCheckBox::clicked, this, &TbnPageDataSet::update);
    connect(graphTypeButton, &QPushButton::clicked, this, &TbnPageDataSet::graphType);
}

void TbnPageDataSet::buildForm()
{
    setObjectName(QStringLiteral("TbnPageDataSet"));
    resize(343, 279);
    setWindowTitle(tr("TbnPageDataSet"));

    auto *page = new QVBoxLayout(this);
    page->setObjectName(QStringLiteral("verticalLayout"));
    auto *columnsRow = new QHBoxLayout;
    columnsRow->setObjectName(QStringLiteral("horizontalLayout"));
    page->addLayout(columnsRow);
    auto *left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("verticalLayout_3"));
    columnsRow->addLayout(left);
    columnsRow->addLayout(right);

    // Left column: the data columns and the point marker.
    groupBox_2 = new QGroupBox(tr("Data Columns"), this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto *columnsBox = new QVBoxLayout(groupBox_2);
    const char *const columnNames[3] = {"column1", "column2", "column3"};
    for (const char *name : columnNames) {
        auto *combo = new QComboBox(groupBox_2);
        combo->setObjectName(QLatin1String(name));
        columnsBox->addWidget(combo);
        columnCombos << combo;
    }
    // The named members are the same three combos as in the list. Their order matters, as position
    // i in columnCombos is read from and written to ds->columns[i].
    column1 = columnCombos[0];
    column2 = columnCombos[1];
    column3 = columnCombos[2];
    left->addWidget(groupBox_2);

    groupBox = new QGroupBox(tr("Point"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *pointBox = new QVBoxLayout(groupBox);
    pointStyle = new KvPointStyleCombo(groupBox);
    pointStyle->setObjectName(QStringLiteral("pointStyle"));
    pointStyle->setMinimumWidth(70);
    pointBox->addWidget(pointStyle);
    auto *pointSizeRow = new QHBoxLayout;
    label = centredLabel(tr("Size"), "label", groupBox);
    pointSize = sizeSlider("pointSize", 1, 20, groupBox);
    pointSizeRow->addWidget(label);
    pointSizeRow->addWidget(pointSize);
    pointBox->addLayout(pointSizeRow);
    left->addWidget(groupBox);
    left->addStretch(1);

    // Right column: line, fill and the graph-type button.
    groupBox_3 = new QGroupBox(tr("Line"), this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    // The row object is only a bundle of pointers here. They are copied into the page's members,
    // from which updateWidgets() and updateData() put a KvPenRow together again when they need
    // one.
    const KvPenRow pen = KvPenRow::create(groupBox_3, QStringLiteral("lineStyle"),
                                          QStringLiteral("lineWidth"),
                                          QStringLiteral("lineColor"));
    lineStyle = pen.style;
    lineWidth = pen.width;
    lineColor = pen.color;
    lineStyle->setMinimumWidth(70);
    auto *lineBox = new QGridLayout(groupBox_3);
    lineBox->addWidget(lineWidth, 0, 0);
    lineBox->addWidget(lineColor, 0, 1);
    lineBox->addWidget(lineStyle, 1, 0, 1, 2);
    right->addWidget(groupBox_3);

    groupBox_4 = new QGroupBox(tr("Brush"), this);
    groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    auto *brushBox = new QGridLayout(groupBox_4);
    brushStyle = new KvShadeStyleCombo(groupBox_4);
    brushStyle->setObjectName(QStringLiteral("brushStyle"));
    brushBox->addWidget(brushStyle, 0, 0, 1, 2);
    label_9 = centredLabel(tr("Opacity"), "label_9", groupBox_4);
    // The slider covers the whole alpha range of QColor, 0 for invisible to 255 for solid, so
    // updateData() can pass its value to setAlpha() unchanged.
    brushOpacity = sizeSlider("brushOpacity", 0, 255, groupBox_4);
    brushBox->addWidget(label_9, 1, 0);
    brushBox->addWidget(brushOpacity, 1, 1);
    brushColor = colorButton("brushColor", groupBox_4);
    autoBrush = new QCheckBox(tr("Auto Color"), groupBox_4);
    autoBrush->setObjectName(QStringLiteral("autoBrush"));
    brushBox->addWidget(brushColor, 2, 0);
    brushBox->addWidget(autoBrush, 2, 1);
    right->addWidget(groupBox_4);

    graphTypeButton = new QPushButton(this);
    graphTypeButton->setObjectName(QStringLiteral("graphType"));
    graphTypeButton->setFixedSize(51, 51);
    graphTypeButton->setIconSize(QSize(48, 48));
    right->addWidget(graphTypeButton, 0, Qt::AlignHCenter);
    right->addStretch(1);

    // Under both columns: the highlight colours and size.
    groupBox_5 = new QGroupBox(tr("Highlight"), this);
    groupBox_5->setObjectName(QStringLiteral("groupBox_5"));
    auto *highlightBox = new QGridLayout(groupBox_5);
    label_3 = centredLabel(tr("Line"), "label_3", groupBox_5);
    highlightLineColor = colorButton("highlightLineColor", groupBox_5);
    label_4 = centredLabel(tr("Brush"), "label_4", groupBox_5);
    highlightBrushColor = colorButton("highlightBrushColor", groupBox_5);
    for (KvColorButton *button : {highlightLineColor, highlightBrushColor}) {
        button->setMinimumWidth(50);
        button->setSizePolicy(QSizePolicy::Expanding, button->sizePolicy().verticalPolicy());
    }
    highlightAutoBrush = new QCheckBox(tr("Auto"), groupBox_5);
    highlightAutoBrush->setObjectName(QStringLiteral("highlightAutoBrush"));
    label_2 = centredLabel(tr("Size"), "label_2", groupBox_5);
    highlightPointSize = sizeSlider("highlightPointSize", 1, 20, groupBox_5);
    highlightBox->addWidget(label_3, 0, 0);
    highlightBox->addWidget(highlightLineColor, 0, 1);
    highlightBox->addWidget(label_4, 0, 2);
    highlightBox->addWidget(highlightBrushColor, 0, 3);
    highlightBox->addWidget(highlightAutoBrush, 0, 4);
    highlightBox->addWidget(label_2, 1, 0);
    highlightBox->addWidget(highlightPointSize, 1, 1, 1, 4);
    page->addWidget(groupBox_5);

    auto *flagsRow = new QHBoxLayout;
    flagsRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    hideGraph = new QCheckBox(tr("Hide Graph"), this);
    hideGraph->setObjectName(QStringLiteral("hideGraph"));
    ignoreData = new QCheckBox(tr("Ignore Data"), this);
    ignoreData->setObjectName(QStringLiteral("ignoreData"));
    flagsRow->addWidget(hideGraph);
    flagsRow->addWidget(ignoreData);
    flagsRow->addStretch(1);
    page->addLayout(flagsRow);
}

KvOptionDataSet *TbnPageDataSet::dataSet() const
{
    // Points into the document's own array, so a change made through the result takes effect in
    // the document at once, with no later commit.
    return options ? &options->dataSets[index] : nullptr;
}

void TbnPageDataSet::update()
{
    // Storing comes first. In the other order the old record would be shown over the user's click
    // before it was saved. On a page not yet filled, updateData() returns early and the call only
    // shows the record.
    updateData();
    updateWidgets();
}

void TbnPageDataSet::updateWidgets()
{
    KvOptionDataSet *ds = dataSet();
    if (!ds)
        return;

    // A record that needs two columns enables the first two combos and disables the third. The
    // third still shows its stored column, and updateData() writes it back, so the choice survives
    // a change to a type that uses fewer columns.
    const int needed = ds->columnCount();
    for (int i = 0; i < columnCombos.size(); ++i) {
        kvSelectItemData(columnCombos[i], ds->columns[i]);
        columnCombos[i]->setEnabled(i < needed);
    }

    const KvPenRow pen{lineStyle, lineWidth, lineColor};
    pen.fill(ds->dsPen);

    kvSelectItemData(pointStyle, ds->PointType);
    pointSize->setValue(ds->PointSize);

    kvSelectItemData(brushStyle, static_cast<int>(ds->dsBrush.style()));
    brushStyle->setEnabled(!ds->AutoBrush);
    // The colour comes from fillBrush(), not from dsBrush, so that the button shows the colour in
    // effect, which under "Auto Color" is not the brush's own.
    brushColor->setColor(ds->fillBrush().color());
    brushColor->setEnabled(!ds->AutoBrush);
    // This remembers which colour the button shows now. The check box cannot tell updateData()
    // that, as its state has already changed when a click arrives. After unticking it, the flag is
    // still false, so the pen colour on the button is not stored; the refill then shows the
    // brush's own colour and sets the flag to true.
    brushColorIsOwn = !ds->AutoBrush;
    brushOpacity->setValue(ds->Transparency);
    autoBrush->setChecked(ds->AutoBrush);

    highlightLineColor->setColor(ds->HighlightLineColor);
    highlightBrushColor->setColor(ds->HighlightBrushColor);
    // Automatic highlighting locks only the brush colour; the highlight line colour stays open to
    // editing.
    highlightBrushColor->setEnabled(!ds->autoHighlightColors);
    highlightAutoBrush->setChecked(ds->autoHighlightColors);
    highlightPointSize->setValue(ds->HighlightSize);

    ignoreData->setChecked(ds->ignoreData);
    hideGraph->setChecked(ds->hideGraph);

    document->applyGraphTypeIcon(graphTypeButton, ds->graphType);
    // Set last, once the controls hold the record's values; from here on updateData() may write
    // them back.
    filled = true;
}

void TbnPageDataSet::updateData()
{
    KvOptionDataSet *ds = dataSet();
    if (!ds || !filled)
        return;

    // A line style the combo does not list (a custom dash pattern among them) stays.
    KvPen pen;
    // An index below 0 means that no item is current, so the combo has no style to give. The
    // stored style is put into the new pen before penRow.read() adds the other values, and a
    // custom dash line also needs its pattern and offset carried over.
    if (lineStyle->currentIndex() < 0) {
        pen.setStyle(ds->dsPen.style());
        if (ds->dsPen.style() == Qt::CustomDashLine) {
            pen.setDashPattern(ds->dsPen.dashPattern());
            pen.setDashOffset(ds->dsPen.dashOffset());
        }
    }
    const KvPenRow penRow{lineStyle, lineWidth, lineColor};
    penRow.read(pen, KvPenRow::TypedWidth);
    // The width stays as typed while a document can hold it; a wider one would be cut
    // back on the next opening and can stall the drawing until then, so it is cut back
    // here, where the user sees it.
    const double points = boundPenPoints(pen.widthPoints());
    // The width is set again only if the bound changed it, so a width within the limit keeps
    // exactly the value that was read.
    if (points != pen.widthPoints())
        pen.setWidthPoints(points);
    ds->setPen(pen);

    // While "Auto Color" was shown ticked the colour button held the pen colour, not the
    // brush's: the brush keeps its own colour then, and only its alpha follows.
    QColor fill = brushColorIsOwn ? brushColor->color : ds->dsBrush.color();
    // The slider value goes to two places, the alpha of the brush colour here and ds->Transparency
    // below. At 128 both hold 128, so a larger Transparency means a more solid fill.
    fill.setAlpha(brushOpacity->value());
    QBrush brush;
    if (brushStyle->currentIndex() < 0) {
        // A fill the combo cannot show (a gradient or a texture too) stays as it is.
        brush = ds->dsBrush;
        // Changing the colour of a copy keeps the rest of the brush, which building a new one from
        // a colour and a style would lose.
        brush.setColor(fill);
    } else {
        // The item data is the brush style as an integer, the reverse of the cast made in
        // updateWidgets().
        brush = QBrush(fill, static_cast<Qt::BrushStyle>(
                                 kvCurrentItemData(brushStyle, ds->dsBrush.style())));
    }
    ds->setBrush(brush);

    // The stored value is handed over as the fallback, so a marker that the combo does not list is
    // kept.
    ds->PointType = kvCurrentItemData(pointStyle, ds->PointType);
    ds->PointSize = pointSize->value();
    ds->Transparency = brushOpacity->value();
    ds->HighlightSize = highlightPointSize->value();

    // The highlight colours need no flag like brushColorIsOwn: updateWidgets() shows the record's
    // own colours even in automatic mode, so writing them back changes nothing.
    ds->HighlightLineColor = highlightLineColor->color;
    ds->HighlightBrushColor = highlightBrushColor->color;

    ds->autoHighlightColors = highlightAutoBrush->isChecked();
    ds->AutoBrush = autoBrush->isChecked();
    ds->ignoreData = ignoreData->isChecked();
    ds->hideGraph = hideGraph->isChecked();

    // "<Select Column>" carries -1; a column that is no longer offered stays.
    for (int i = 0; i < columnCombos.size(); ++i)
        ds->columns[i] = kvCurrentItemData(columnCombos[i], ds->columns[i]);
}

void TbnPageDataSet::graphType()
{
    KvOptionDataSet *ds = dataSet();
    if (!ds)
        return;

    // The dialog's fields are set before updateButtons(), so that its buttons are brought into
    // line with the series' present type and the restricted choice.
    TbnGraphSelectDlg dialog;
    dialog.allowAllTypes = false;
    dialog.setAsDefaultButton->setEnabled(false);
    dialog.currentType = ds->graphType;
    dialog.updateButtons();
    if (KvDialogSeam::exec(&dialog) != QDialog::Accepted)
        return;

    // The type is stored before update() because updateData() does not touch it. The call then
    // saves edits still pending in the other controls, and updateWidgets() asks for the column
    // count again and shows the new icon.
    ds->graphType = dialog.currentType;
    update();
}
