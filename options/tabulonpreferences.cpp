/*
 * Builds a preferences dialog of four pages, each working on its own target: the plane options of
 * the current document, the statistical conventions, the graphic collection, and the stored
 * settings as a whole. In the first three, updateWidgets copies the target into the controls,
 * updateOptions copies the controls back, and update does both in that order of need: store, then
 * reload. The base dialog calls updateWidgets when a page is entered and update when it is left or
 * accepted. The reset page instead acts at once from its two buttons.
 */
#include "tabulonpreferences.h"

#include "kvcolorbutton.h"
#include "kvdialogseam.h"
#include "kvgraphiccollection.h"
#include "kvoptionplane5.h"
#include "kvoptiontabulon3.h"
#include "kvpagecontrols.h"
#include "kvsettings.h"
#include "tabuloncollection.h"
#include "tabuloncompatibility.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Radio buttons with the same parent exclude one another, so each set of choices needs a group box
// of its own as parent. With a shared parent, picking a quartile method would clear the percentile
// method.
QRadioButton *radio(QWidget *parent, QLayout *layout, const char *name, const QString &text)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    layout->addWidget(button);
    return button;
}

QCheckBox *check(QWidget *parent, QLayout *layout, const char *name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box);
    return box;
}

// The box is only created here; the caller still has to add it to a layout.
QGroupBox *group(QWidget *parent, const char *name, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// A vertical box layout with the forms' spacing; margins < 0 keeps the style's.
QVBoxLayout *column(QWidget *parent, const char *name, int margins)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(6);
    if (margins >= 0)
        layout->setContentsMargins(margins, margins, margins, margins);
    return layout;
}

// Takes up the spare height, so the controls above it stay together when the page grows. The
// layout it is added to becomes its owner.
QSpacerItem *verticalSpacer(int height = 40)
{
    return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

// A whole number typed into a size box, truncated toward zero and bounded like the
// plane record's own field; text that is no number keeps the previous value.
int typedSize(const QLineEdit *edit, int previous, int low, int high)
{
    const double x = parseNumber(edit->text(), true);
    // The marker for "no number" and infinite or NaN results are both stopped here, because
    // neither has a meaningful whole-number value to clamp.
    if (x == Tbn_MISSING_VALUE || !std::isfinite(x))
        return previous;
    // With bounds 0 and 50, "7.9" gives 7, "80" gives 50 and "-3" gives 0.
    return tbnTruncClamp(x, low, high);
}

// Selects the item whose data equals value exactly; none when no item has it.
void selectData(QComboBox *box, const QVariant &value)
{
    // findData returns -1 when nothing matches, and setting index -1 leaves the box without a
    // current item. KvGeneralPreferencesPage::updateOptions relies on that to recognise a value it
    // must not overwrite.
    box->setCurrentIndex(box->findData(value));
}

} // namespace

// ---------------------------------------------------------------------------------------

TabulonPreferencesTree::TabulonPreferencesTree(TabulonCollection *collection,
                                               TabulonWidget *currentPage,
                                               const QString &fileName, QWidget *parent)
    : KvTreeProperties(false, parent), currentGraph(currentPage), settingsFileName(fileName)
{
    setWindowTitle(tr("Tabulon Preferences"));
    // The page may be null and so may its document; either case leads to a null plane, which the
    // axes page accepts by skipping its transfers.
    TabulonData3 *document = currentPage ? currentPage->document() : nullptr;
    // The address points into the document's own options, not to a copy, so edits take effect
    // there directly and the document has to outlive the use of this page.
    auto *axes = new KvAxesPreferencesPage(document ? &document->options.plane : nullptr);
    // Without a page there is no plane to edit: the page is shown, but disabled.
    axes->setEnabled(document != nullptr);
    addPage(tr("Axes"), axes);
    // These conventions are reached without going through the current page, so this page stays
    // usable when no graph is open.
    addPage(tr("Statistics"), new TbnStatPreferencesPage(&tabulonCompatibility()));
    addPage(tr("General"), new KvGeneralPreferencesPage(collection));
    addPage(tr("Reset"), new Tbn3ResetPreferencesPage(currentPage, fileName));
    // This has to come last, since each addPage raises its own page. Selecting the row also loads
    // the controls for the first time: the page constructors create them empty, and without this
    // call OK would have no current page to store.
    setCurrentPage(axes);
}

TabulonPreferencesTree::~TabulonPreferencesTree() = default;

// ---------------------------------------------------------------------------------------

TbnStatPreferencesPage::TbnStatPreferencesPage(TabulonCompatibility *c, QWidget *parent)
    : KvPropertiesPage(parent), conventions(c)
{
    setObjectName(QStringLiteral("TbnStatPreferencesPage"));
    resize(340, 278);
    setWindowTitle(tr("TbnStatPreferencesPage"));
    QVBoxLayout *page = column(this, "verticalLayout_4", -1);

    QGroupBox *quartiles = group(this, "groupBox", tr("Calclulating Quartiles"));
    QVBoxLayout *q = column(quartiles, "verticalLayout", -1);
    exclude = radio(quartiles, q, "exclude", tr("Exclude Median"));
    include = radio(quartiles, q, "include", tr("Include Median"));
    p75 = radio(quartiles, q, "p75", tr("Use P75 and P25"));
    page->addWidget(quartiles);

    QGroupBox *seasonal = group(this, "groupBox_2", tr("Seasonalised Data"));
    QVBoxLayout *s = column(seasonal, "verticalLayout_2", -1);
    methodOne = radio(seasonal, s, "methodOne", tr("Method One"));
    methodTwo = radio(seasonal, s, "methodTwo", tr("Method Two"));
    page->addWidget(seasonal);

    QGroupBox *percentiles = group(this, "groupBox_3", tr("Calculating Percentiles"));
    QVBoxLayout *p = column(percentiles, "verticalLayout_3", -1);
    interpolated = radio(percentiles, p, "interpolated", tr("Interpolated (Excel Style)"));
    discrete = radio(percentiles, p, "discrete", tr("Discrete"));
    page->addWidget(percentiles);
    page->addItem(verticalSpacer());
}

// A button's position in its list is the stored code: CalcQuartile 2 checks p75, the third entry.
// Reordering a list here means changing the numbers in updateOptions as well.
void TbnStatPreferencesPage::updateWidgets()
{
    if (!conventions)
        return;
    // A value outside its choices checks nothing.
    kvCheckChoice({exclude, include, p75}, conventions->CalcQuartile);
    kvCheckChoice({methodOne, methodTwo}, conventions->CalcSeasonalised);
    kvCheckChoice({interpolated, discrete}, conventions->CalcPercentile);
}

void TbnStatPreferencesPage::updateOptions()
{
    if (!conventions)
        return;
    // There is no final else on purpose of the data: a stored code such as 7 checks no button, so
    // no branch runs and the 7 is kept.
    if (exclude->isChecked())
        conventions->CalcQuartile = 0;
    else if (include->isChecked())
        conventions->CalcQuartile = 1;
    else if (p75->isChecked())
        conventions->CalcQuartile = 2;
    // The codes count from 0, so Method One is stored as 0 and Method Two as 1.
    if (methodOne->isChecked())
        conventions->CalcSeasonalised = 0;
    else if (methodTwo->isChecked())
        conventions->CalcSeasonalised = 1;
    if (interpolated->isChecked())
        conventions->CalcPercentile = 0;
    else if (discrete->isChecked())
        conventions->CalcPercentile = 1;
}

void TbnStatPreferencesPage::update()
{
    // Storing must come before reloading; the other way round, the old values would replace what
    // the user has just chosen.
    updateOptions();
    updateWidgets();
}

// ---------------------------------------------------------------------------------------

KvAxesPreferencesPage::KvAxesPreferencesPage(KvOptionPlane5 *p, QWidget *parent)
    : KvPropertiesPage(parent), plane(p)
{
    setObjectName(QStringLiteral("KvAxesPreferencesPage"));
    resize(446, 305);
    setWindowTitle(tr("KvAxesPreferencesPage"));
    auto *page = new QHBoxLayout(this);
    page->setObjectName(QStringLiteral("horizontalLayout_2"));
    page->setSpacing(6);
    page->setContentsMargins(11, 11, 11, 11);

    auto *left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("verticalLayout_3"));
    page->addLayout(left);
    QGroupBox *background = group(this, "BackgroundRectangle", tr("Background Rectangle"));
    auto *row = new QHBoxLayout(background);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->setContentsMargins(11, 11, 11, 11);
    fillBackground = check(background, row, "fillBackground", tr("Fill Background"));
    backgroundColor = new KvColorButton(background);
    backgroundColor->setObjectName(QStringLiteral("backgroundColor"));
    backgroundColor->setText(QString());
    backgroundColor->setMinimumSize(80, 0);
    row->addWidget(backgroundColor);
    left->addWidget(background);

    QGroupBox *sizes = group(this, "groupBox", tr("Sizes"));
    auto *grid = new QGridLayout(sizes);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(4, 4, 4, 4);
    // The four arrays run in parallel: entry i gives the label's name, its text, the edit's name
    // and the member that receives the edit. A new size needs an entry at the same place in each,
    // and a higher loop limit.
    const char *labelNames[] = {"label", "label_2", "label_3", "label_4", "label_5"};
    const QString labelTexts[] = {tr("Origin Radius"), tr("Break Width"), tr("Break Height"),
                                  tr("Axis Tick Size"), tr("Arrow Size")};
    const char *editNames[] = {"originRadius", "breakWidth", "breakHeight", "axisTickSize",
                               "arrowSize"};
    // Holds the addresses of the members, so that the loop can assign each new edit to its own
    // member, in the same order as the names above.
    QLineEdit **edits[] = {&originRadius, &breakWidth, &breakHeight, &axisTickSize, &arrowSize};
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(labelTexts[i], sizes);
        label->setObjectName(QLatin1String(labelNames[i]));
        grid->addWidget(label, i + 1, 0);
        auto *edit = new QLineEdit(sizes);
        edit->setObjectName(QLatin1String(editNames[i]));
        edit->setMaximumWidth(40);
        grid->addWidget(edit, i + 1, 2);
        *edits[i] = edit;
    }
    // The stretching spacer stands in column 1, between labels in column 0 and edits in column 2.
    // Its width applies to the whole column, so one spacer in row 3 serves all five rows.
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 1);
    left->addWidget(sizes);

    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("verticalLayout_4"));
    page->addLayout(right);
    QGroupBox *ticks = group(this, "groupBox_2", tr("Tick Style"));
    QVBoxLayout *t = column(ticks, "verticalLayout", 11);
    bothSides = radio(ticks, t, "bothSides", tr("Both Sides"));
    aboveRight = radio(ticks, t, "aboveRight", tr("Above/Right"));
    aboveLeft = radio(ticks, t, "aboveLeft", tr("Above/Left"));
    belowRight = radio(ticks, t, "belowRight", tr("Below/Right"));
    belowLeft = radio(ticks, t, "belowLeft", tr("Below/Left"));
    right->addWidget(ticks);
    QGroupBox *misc = group(this, "groupBox_3", tr("Misc"));
    QVBoxLayout *m = column(misc, "verticalLayout_2", 11);
    blankUnderScale = check(misc, m, "blankUnderScale", tr("Blank Under Scale"));
    allowSpaceForArrows = check(misc, m, "allowSpaceForArrows", tr("Allow Space For Arrows"));
    expandGridToEdge = check(misc, m, "expandGridToEdge", tr("Expand Grid to Edge"));
    restrictGraphToGrid = check(misc, m, "restrictGraphToGrid", tr("Restrict Graph to Grid"));
    right->addWidget(misc);
}

void KvAxesPreferencesPage::updateWidgets()
{
    if (!plane)
        return;
    // The page has one set of controls for two axes. They show the x axis, and updateOptions
    // writes the same values to both; only the tick style is read from the two axes together.
    const KvOptionAxis &x = plane->xAxis;
    fillBackground->setChecked(plane->FillBackground);
    backgroundColor->setColor(plane->BackgroundColor);
    originRadius->setText(formatNumber(plane->ShowOriginRadius));
    breakWidth->setText(formatNumber(x.BreakWidth));
    breakHeight->setText(formatNumber(x.BreakHeight));
    axisTickSize->setText(formatNumber(x.AxisPipSize));
    arrowSize->setText(formatNumber(x.ArrowSize));

    // One button stands for a pair of codes. On the x axis 1 means below and 2 above; on the y
    // axis 1 means left and 2 right, so x 2 with y 1 checks aboveLeft. A 0 on either axis, with
    // the other in 0 to 2, checks bothSides.
    QRadioButton *side = nullptr;
    const int ty = plane->yAxis.TickStyle;
    switch (x.TickStyle) {
    case 0:
        if (ty >= 0 && ty <= 2)
            side = bothSides;
        break;
    case 1:
        side = ty == 0 ? bothSides : ty == 1 ? belowLeft : ty == 2 ? belowRight : nullptr;
        break;
    case 2:
        side = ty == 0 ? bothSides : ty == 1 ? aboveLeft : ty == 2 ? aboveRight : nullptr;
        break;
    default:
        break;
    }
    // The list only serves to turn the button into an index, so its order has nothing to do with
    // the stored codes. A pair that matches no button leaves side null, which gives index -1 and
    // checks nothing.
    const QList<QRadioButton *> sides = {bothSides, aboveRight, aboveLeft, belowRight, belowLeft};
    kvCheckChoice(sides, sides.indexOf(side));

    blankUnderScale->setChecked(x.BlankUnderScale);
    // This box and the next go by other names than their fields: ExpandScaleForArrows and
    // LargeGrid. updateOptions has to use the same pairing.
    allowSpaceForArrows->setChecked(x.ExpandScaleForArrows);
    expandGridToEdge->setChecked(x.LargeGrid);
    restrictGraphToGrid->setChecked(x.restrictGraphToGrid);
}

void KvAxesPreferencesPage::updateOptions()
{
    if (!plane)
        return;
    KvOptionAxis &x = plane->xAxis;
    KvOptionAxis &y = plane->yAxis;
    plane->FillBackground = fillBackground->isChecked();
    plane->BackgroundColor = backgroundColor->color;
    // The plane's own bounds (what its readers and clampToBounds allow).
    plane->ShowOriginRadius = typedSize(originRadius, plane->ShowOriginRadius, 0, 50);
    // Break sizes go up to 50 but tick and arrow sizes only to 30, so a typed "40" stays 40 as a
    // break width and becomes 30 as an arrow size. The old value is passed along to be kept when
    // the text is no number.
    x.BreakWidth = typedSize(breakWidth, x.BreakWidth, 0, 50);
    x.BreakHeight = typedSize(breakHeight, x.BreakHeight, 0, 50);
    x.AxisPipSize = typedSize(axisTickSize, x.AxisPipSize, 0, 30);
    x.ArrowSize = typedSize(arrowSize, x.ArrowSize, 0, 30);
    // The y axis copies the x fields rather than reading the edits again, so it receives values
    // that are already bounded. These lines must stay below the x assignments.
    y.BreakWidth = x.BreakWidth;
    y.BreakHeight = x.BreakHeight;
    y.AxisPipSize = x.AxisPipSize;
    y.ArrowSize = x.ArrowSize;

    // The reverse of the switch in updateWidgets, with the x axis code first and the y axis code
    // second. A pair such as x 0 and y 2, shown as Both Sides, is therefore written back as 0 and
    // 0.
    const struct { QRadioButton *button; int x, y; } pairs[] = {
        {bothSides, 0, 0}, {aboveRight, 2, 2}, {aboveLeft, 2, 1}, {belowRight, 1, 2}, {belowLeft, 1, 1}};
    // When no button is checked the loop ends without a match, and both axes keep the codes they
    // had.
    for (const auto &pair : pairs) {
        if (pair.button->isChecked()) {
            x.TickStyle = pair.x;
            y.TickStyle = pair.y;
            break;
        }
    }

    x.BlankUnderScale = blankUnderScale->isChecked();
    x.ExpandScaleForArrows = allowSpaceForArrows->isChecked();
    x.LargeGrid = expandGridToEdge->isChecked();
    // As with the sizes, the y axis takes over the x axis flags once those are set.
    y.BlankUnderScale = x.BlankUnderScale;
    y.ExpandScaleForArrows = x.ExpandScaleForArrows;
    y.LargeGrid = x.LargeGrid;
    x.restrictGraphToGrid = restrictGraphToGrid->isChecked();
    y.restrictGraphToGrid = x.restrictGraphToGrid;
}

void KvAxesPreferencesPage::update()
{
    // The reload shows what was really stored: after typing "80" as a break width, the box reads
    // 50.
    updateOptions();
    updateWidgets();
}

// ---------------------------------------------------------------------------------------

KvGeneralPreferencesPage::KvGeneralPreferencesPage(KvGraphicCollection *c, QWidget *parent)
    : KvPropertiesPage(parent), collection(c)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KvGeneralPreferencesPage"));
    resize(241, 149);
    setWindowTitle(tr("Bitmap Resolutions"));
    QVBoxLayout *page = column(this, "verticalLayout", 11);
    auto *form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    form->setSpacing(6);
    page->addLayout(form);

    const QString resolutionTexts[] = {tr("72 (Web Images)"), tr("96"), tr("150"),
                                       tr("220 (PowerPoint)"), tr("300 (Default)"), tr("450"),
                                       tr("600 (High Resolution)"), tr("720")};
    // Entry i belongs to text i above. The number travels as item data, so the visible text can be
    // translated or carry a remark such as "(Default)" without affecting what is stored.
    resolutions = {72, 96, 150, 220, 300, 450, 600, 720};
    // Builds one labelled row and returns its box. All three boxes get the same choices, but each
    // keeps its own selection.
    const auto resolutionRow = [&](const char *labelName, const QString &labelText,
                                   const char *boxName) {
        auto *label = new QLabel(labelText, this);
        label->setObjectName(QLatin1String(labelName));
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(boxName));
        for (int i = 0; i < resolutions.size(); ++i)
            box->addItem(resolutionTexts[i], resolutions.at(i));
        form->addRow(label, box);
        return box;
    };
    copyResolution = resolutionRow("label", tr("Clipboard Images"), "copyResolution");
    exportResolution = resolutionRow("label_2", tr("Save As BMP/PNG"), "exportResolution");
    oleResolution = resolutionRow("label_3", tr("Inserted Object"), "oleResolution");
    transparentPNG = new QCheckBox(tr("Transparent PNG"), this);
    transparentPNG->setObjectName(QStringLiteral("transparentPNG"));
    form->addRow(transparentPNG);

    auto *zoomRow = new QHBoxLayout;
    zoomRow->setObjectName(QStringLiteral("horizontalLayout"));
    zoomRow->setSpacing(6);
    auto *zoomLabel = new QLabel(tr("View Zoom"), this);
    zoomLabel->setObjectName(QStringLiteral("label_4"));
    zoomRow->addWidget(zoomLabel);
    viewZoom = new QComboBox(this);
    viewZoom->setObjectName(QStringLiteral("viewZoom"));
    // Gives nine steps from 100% to 300%, with the factor as data: "125%" holds 1.25. Quarter
    // steps are exact in binary floating point, so a stored 1.25 equals the item's data in
    // selectData.
    for (int percent = 100; percent <= 300; percent += 25)
        viewZoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    zoomRow->addWidget(viewZoom);
    page->addLayout(zoomRow);
    page->addItem(verticalSpacer());
}

void KvGeneralPreferencesPage::updateWidgets()
{
    if (!collection)
        return;
    selectData(copyResolution, collection->copyResolution());
    selectData(exportResolution, collection->exportResolution());
    selectData(oleResolution, collection->oleResolution());
    // The collection's zoom is a factor, not a percentage. One between the steps, such as 1.1,
    // leaves the box without a selection.
    selectData(viewZoom, collection->zoom());
    transparentPNG->setChecked(collection->transparentPNG());
}

// For example, a copy resolution of 200 is not among the choices, so its box has index -1, the
// setter is not called and the 200 remains.
void KvGeneralPreferencesPage::updateOptions()
{
    if (!collection)
        return;
    // A box without a current item (a stored value that is not listed) keeps the
    // collection's value.
    if (copyResolution->currentIndex() >= 0)
        collection->setCopyResolution(copyResolution->currentData().toInt());
    if (exportResolution->currentIndex() >= 0)
        collection->setExportResolution(exportResolution->currentData().toInt());
    if (oleResolution->currentIndex() >= 0)
        collection->setOleResolution(oleResolution->currentData().toInt());
    // A check box always has a state to store, so this value needs no test like the boxes around
    // it.
    collection->setTransparentPNG(transparentPNG->isChecked());
    if (viewZoom->currentIndex() >= 0)
        collection->setZoom(viewZoom->currentData().toDouble());
}

void KvGeneralPreferencesPage::update()
{
    // Reading the collection again afterwards lets the controls show what it holds once its
    // setters have run.
    updateOptions();
    updateWidgets();
}

// ---------------------------------------------------------------------------------------

Tbn3ResetPreferencesPage::Tbn3ResetPreferencesPage(TabulonWidget *currentPage,
                                                   const QString &fileName, QWidget *parent)
    : KvPropertiesPage(parent), currentGraph(currentPage), settingsFileName(fileName)
{
    setObjectName(QStringLiteral("Tbn3ResetPreferencesPage"));
    resize(183, 122);
    setWindowTitle(tr("Tbn3ResetPreferencesPage"));
    QVBoxLayout *page = column(this, "verticalLayout", 11);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    auto *label = new QLabel(tr("Reset All Options"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label);
    resetButton = new QPushButton(tr("Reset"), this);
    resetButton->setObjectName(QStringLiteral("reset"));
    resetButton->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    row->addWidget(resetButton);
    page->addLayout(row);
    page->addItem(verticalSpacer(41));
    editConfigButton = new QPushButton(tr("Edit Configuration File"), this);
    editConfigButton->setObjectName(QStringLiteral("editConfig"));
    page->addWidget(editConfigButton);
    // Both actions happen on the click itself and do not wait for OK, so cancelling the dialog
    // does not undo a reset.
    connect(resetButton, &QPushButton::clicked, this, &Tbn3ResetPreferencesPage::reset);
    connect(editConfigButton, &QPushButton::clicked, this, &Tbn3ResetPreferencesPage::editConfig);
}

// Works in a fixed order: ask, empty the stored settings, delete the file, read the options back
// from nothing, then write the resulting defaults out. Any answer but OK leaves everything
// untouched.
void Tbn3ResetPreferencesPage::reset()
{
    if (KvDialogSeam::message(this, QMessageBox::Question, tr("Reset"),
                              tr("Reset All Options to Factory Defaults"),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton)
        != QMessageBox::Ok)
        return;
    {
        // Emptied through the settings themselves first: Qt keeps the file's values
        // in memory for the whole process and would otherwise write them back.
        KvSettings settings;
        settings.clear();
        // The emptied state is written out now, and the block ends the object's life before the
        // file is deleted, so no pending write of this object can follow the deletion.
        settings.sync();
    }
    // The keys are already cleared at this point, so the reset does not depend on the file being
    // there to delete.
    if (!settingsFileName.isEmpty())
        QFile::remove(settingsFileName);
    // The scratch options stand in when there is no document, so that the defaults still reach the
    // settings. With a document its own options are reset in place, including the plane the axes
    // page edits; that page shows the new values when it is next entered.
    KvOptionTabulon3 scratch;
    KvOptionTabulon3 *options = &scratch;
    if (currentGraph && currentGraph->document())
        options = &currentGraph->document()->options;
    // Every key is missing now, so the readers give the factory values.
    options->readSettings(QStringLiteral("Tbn"));
    // Reading has to come first: writing before it would put the document's old options back into
    // the emptied settings.
    options->writeSettings(QStringLiteral("Tbn"));
    KvSettings().sync();
}

void Tbn3ResetPreferencesPage::editConfig()
{
    if (KvDialogSeam::message(this, QMessageBox::Question, tr("Edit"),
                              tr("You should only edit the configuration file if requested by "
                                 "Wendrake Software"),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton)
        != QMessageBox::Ok)
        return;
    // Only the settings file itself, as a file: never a folder or anything else that
    // might stand at that name.
    const QFileInfo file(settingsFileName);
    // The test for a file also covers a name at which nothing exists, so the method then ends
    // without opening anything.
    if (settingsFileName.isEmpty() || !file.isFile())
        return;
    // The path is made absolute because a file URL built from a relative path would not identify
    // the file on its own. The desktop's default program for this file type does the editing.
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}
