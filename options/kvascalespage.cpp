/*
 * Builds the scales form and moves its values between the controls and the two axis records of the
 * plane options. updateWidgets() loads the form and decides which edits are enabled; updateAxes()
 * writes the whole form back, and update() does both in that writing-then-loading order. The x and
 * y halves go through the same code by way of AxisRows, a bundle of one axis's controls. The font
 * and broken-scale settings are shown from the x axis and written to both. The constructor leaves
 * the form unfilled, so updateWidgets() has to run before the first write, or the initial control
 * states would replace the record.
 */
#include "kvascalespage.h"

#include "kvformparts.h"
#include "kvcolorbutton.h"
#include "kvnumberfields.h"
#include "kvoptionplane5.h"
#include "kvpagecontrols.h"
#include "kvstylecombos.h"
#include "kvutilities.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The label starts at its parent's corner until a layout takes it over; right alignment puts the
// text next to the edit in the following column.
QLabel *rowLabel(QWidget *parent, const QString &object, const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(object);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    return label;
}

// The width is an upper limit only, so the layout may still make the box narrower.
QLineEdit *lineEdit(QWidget *parent, const QString &object, int maximumWidth)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(object);
    edit->setMaximumWidth(maximumWidth);
    return edit;
}

// The stored length of one axis unit (hundredths of a millimetre) from the millimetres
// typed. Only a positive number replaces it: an empty box, a zero or a half-typed text
// would otherwise fix the axis at no length at all.
double measurementFromText(const QString &text, double stored)
{
    // The text is checked here even though the boxes have a validator, because a validator lets
    // unfinished input stand in the box and text() returns it as it is.
    const double millimetres = parseNumber(text, true);
    if (millimetres == Tbn_MISSING_VALUE || !std::isfinite(millimetres) || millimetres <= 0)
        return stored;
    // Converts millimetres to the stored hundredths: 12.5 typed becomes 1250. The bounds are far
    // wider than the validator's range and keep the stored length positive and finite.
    return boundReal(millimetres * 100, 1e-12, 1e12);
}

} // namespace

KvAScalesPage::KvAScalesPage(KvOptionPlane5 *options, QWidget *parent)
    : KvPropertiesPage(parent)
    , plane(options)
{
    setObjectName(QStringLiteral("KvAScalesPage"));
    resize(355, 302);
    setWindowTitle(tr("KvAScalesPage"));

    // Two columns: the axis groups side by side, the scale restriction across both, then font and
    // broken scales. The expanding spacer in the last row takes up spare height so that the groups
    // stay at the top.
    auto *page = new QGridLayout(this);
    page->setSpacing(2);
    page->setContentsMargins(4, 4, 4, 4);

    // The range and steps of each axis: label, text, Auto box; the log switch below.
    struct RowNames
    {
        const char *label;
        QString text;
        const char *edit;
        const char *autoBox;
    };
    // Builds one axis group and returns its controls through the arrays and the log reference. Row
    // r of the table ends up at index r of each array, which is what the assignments after each
    // call rely on. The array reference parameter makes the compiler insist on exactly four rows.
    const auto axisGroup = [this](const QString &object, const QString &title,
                                  const RowNames (&rows)[4], int editWidth, const char *logObject,
                                  QLabel **labels, QLineEdit **edits, QCheckBox **autos,
                                  QCheckBox *&log) {
        auto *group = new QGroupBox(this);
        group->setObjectName(object);
        group->setTitle(title);
        auto *column = new QVBoxLayout(group);
        kvGroupSpacing(column);
        auto *grid = new QGridLayout;
        grid->setSpacing(2);
        for (int r = 0; r < 4; ++r) {
            labels[r] = rowLabel(group, QLatin1String(rows[r].label), rows[r].text);
            edits[r] = lineEdit(group, QLatin1String(rows[r].edit), editWidth);
            autos[r] = kvCheckBox(group, QLatin1String(rows[r].autoBox));
            grid->addWidget(labels[r], r, 0);
            grid->addWidget(edits[r], r, 1);
            grid->addWidget(autos[r], r, 2);
        }
        column->addLayout(grid);
        log = kvCheckBox(group, QLatin1String(logObject), tr("Logarithmic Scale"));
        column->addWidget(log);
        return group;
    };

    // The row order is minimum, maximum, minor, major. Reordering the table means reordering the
    // member assignments below it as well, since they pick controls by index.
    const RowNames xNames[4] = {{"label", tr("Minimum"), "xMin", "xAutoMin"},
                                {"label_2", tr("Maximum"), "xMax", "xAutoMax"},
                                {"label_3", tr("Minor"), "xMinor", "xAutoMinor"},
                                {"label_4", tr("Major"), "xMajor", "xAutoMajor"}};
    QLabel *xLabels[4];
    QLineEdit *xEdits[4];
    QCheckBox *xAutos[4];
    groupBox_2 = axisGroup(QStringLiteral("groupBox_2"), tr("x Axis"), xNames, 60, "xLog", xLabels,
                           xEdits, xAutos, xLog);
    // Copies the local arrays into the named members; the arrays go away with the constructor,
    // while the widgets stay with their group.
    label = xLabels[0], label_2 = xLabels[1], label_3 = xLabels[2], label_4 = xLabels[3];
    xMin = xEdits[0], xMax = xEdits[1], xMinor = xEdits[2], xMajor = xEdits[3];
    xAutoMin = xAutos[0], xAutoMax = xAutos[1], xAutoMinor = xAutos[2], xAutoMajor = xAutos[3];
    page->addWidget(groupBox_2, 0, 0);

    const RowNames yNames[4] = {{"label_8", tr("Minimum"), "yMin", "yAutoMin"},
                                {"label_6", tr("Maximum"), "yMax", "yAutoMax"},
                                {"label_7", tr("Minor"), "yMinor", "yAutoMinor"},
                                {"label_5", tr("Major"), "yMajor", "yAutoMajor"}};
    QLabel *yLabels[4];
    QLineEdit *yEdits[4];
    QCheckBox *yAutos[4];
    groupBox_3 = axisGroup(QStringLiteral("groupBox_3"), tr("y Axis"), yNames, 75, "yLog", yLabels,
                           yEdits, yAutos, yLog);
    // The label numbers do not run in row order here: the minimum is label_8 and the major step
    // label_5. The indices follow the table, not the numbers.
    label_8 = yLabels[0], label_6 = yLabels[1], label_7 = yLabels[2], label_5 = yLabels[3];
    yMin = yEdits[0], yMax = yEdits[1], yMinor = yEdits[2], yMajor = yEdits[3];
    yAutoMin = yAutos[0], yAutoMax = yAutos[1], yAutoMinor = yAutos[2], yAutoMajor = yAutos[3];
    page->addWidget(groupBox_3, 0, 1);

    // The scale restriction and the fixed lengths of one unit.
    groupBox_5 = new QGroupBox(this);
    groupBox_5->setObjectName(QStringLiteral("groupBox_5"));
    groupBox_5->setTitle(tr("Scales"));
    auto *scales = new QHBoxLayout(groupBox_5);
    kvGroupSpacing(scales);
    auto *restriction = new QVBoxLayout;
    restriction->setSpacing(2);
    // The three buttons share groupBox_5 as parent, which makes them exclusive among themselves.
    scalesFree = kvRadioButton(groupBox_5, QStringLiteral("scalesFree"), tr("Free"));
    scalesEqualAspect =
        kvRadioButton(groupBox_5, QStringLiteral("scalesEqualAspect"), tr("Equal Aspect"));
    scalesFixed = kvRadioButton(groupBox_5, QStringLiteral("scalesFixed"), tr("Fixed"));
    // restrictionButtons() returns the current member pointers, so it can be called only once all
    // three buttons exist.
    for (QAbstractButton *button : restrictionButtons())
        restriction->addWidget(button);
    scales->addLayout(restriction);
    auto *measurements = new QGridLayout;
    measurements->setSpacing(2);
    // The stretching first column spans both rows and pushes the edits and their unit labels to
    // the right edge.
    measurements->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum),
                          0, 0, 2, 1);
    xScale = lineEdit(groupBox_5, QStringLiteral("xScale"), 60);
    label_9 = new QLabel(groupBox_5);
    label_9->setObjectName(QStringLiteral("label_9"));
    label_9->setText(tr("mm = 1 x unit"));
    measurements->addWidget(xScale, 0, 1);
    measurements->addWidget(label_9, 0, 2);
    yScale = lineEdit(groupBox_5, QStringLiteral("yScale"), 60);
    label_10 = new QLabel(groupBox_5);
    label_10->setObjectName(QStringLiteral("label_10"));
    label_10->setText(tr("mm = 1 y unit"));
    measurements->addWidget(yScale, 1, 1);
    measurements->addWidget(label_10, 1, 2);
    scales->addLayout(measurements);
    page->addWidget(groupBox_5, 1, 0, 1, 2);

    // The font of the scale numbers, shared by both axes.
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setTitle(tr("Scale Font"));
    auto *font = new QVBoxLayout(groupBox);
    kvGroupSpacing(font);
    scaleFont = KvFontRow::create(groupBox, QStringLiteral("FontName"), QStringLiteral("FontSize"),
                                  QStringLiteral("Bold"), QStringLiteral("Italic"),
                                  QStringLiteral("FontColor"));
    // The captions are set here because the row's create() receives object names and no texts.
    scaleFont.bold->setText(tr("B"));
    scaleFont.italic->setText(tr("i"));
    font->addWidget(scaleFont.name);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(2);
    sizeRow->addWidget(scaleFont.size);
    sizeRow->addWidget(scaleFont.bold);
    sizeRow->addWidget(scaleFont.italic);
    sizeRow->addWidget(scaleFont.color);
    font->addLayout(sizeRow);
    page->addWidget(groupBox, 2, 0);

    // Broken scales, shared by both axes.
    groupBox_4 = new QGroupBox(this);
    groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    groupBox_4->setTitle(tr("Broken Scales"));
    auto *broken = new QVBoxLayout(groupBox_4);
    kvGroupSpacing(broken);
    allowBroken = kvCheckBox(groupBox_4, QStringLiteral("allowBroken"), tr("Allow Broken Scales"));
    broken->addWidget(allowBroken);
    breakStyle = new KvBreakCombo(groupBox_4);
    breakStyle->setObjectName(QStringLiteral("breakStyle"));
    broken->addWidget(breakStyle);
    page->addWidget(groupBox_4, 2, 1);

    page->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0, 1,
                  2);

    // One validator serves both boxes. setValidator() does not take ownership, so the page is
    // given as its parent.
    validator = new KvNumberValidator(0.001, 10000, 4, this);
    xScale->setValidator(validator);
    yScale->setValidator(validator);

    // The list type is written out because check boxes and radio buttons have no common deduced
    // type. The logarithmic and broken-scale boxes are left out: they enable nothing else, so
    // their state is stored at the next write. Connecting to clicked keeps the setChecked() calls
    // of updateWidgets() from starting another update().
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             xAutoMin, xAutoMax, xAutoMajor, xAutoMinor, yAutoMin, yAutoMax, yAutoMajor,
             yAutoMinor, scalesFree, scalesEqualAspect, scalesFixed})
        connect(button, &QAbstractButton::clicked, this, &KvAScalesPage::update);
}

// Deleting a child also takes it off its parent's list, so the base destructor does not delete the
// validator a second time.
KvAScalesPage::~KvAScalesPage()
{
    // The edits keep only a guarded pointer to the validator.
    delete validator;
}

// Filled by position, and the members of AxisRows have just two pointer types. Swapping two edits
// or two boxes would still compile and silently exchange their values, so the order must match the
// struct.
KvAScalesPage::AxisRows KvAScalesPage::xRows() const
{
    return {xMin, xMax, xMinor, xMajor, xAutoMin, xAutoMax, xAutoMinor, xAutoMajor, xLog};
}

KvAScalesPage::AxisRows KvAScalesPage::yRows() const
{
    return {yMin, yMax, yMinor, yMajor, yAutoMin, yAutoMax, yAutoMinor, yAutoMajor, yLog};
}

// Loading and storing the restriction both use this list, so its order ties the buttons to the
// values of ScaleRestriction. Changing it would change the meaning of stored settings.
QList<QAbstractButton *> KvAScalesPage::restrictionButtons() const
{
    return {scalesFree, scalesEqualAspect, scalesFixed};
}

// Storing comes first so that the reload sees the click. When Fixed is clicked, updateAxes()
// stores the new restriction, and updateWidgets() then enables the two measurement boxes and
// disables the minimum and maximum edits.
void KvAScalesPage::update()
{
    updateAxes();
    updateWidgets();
}

void KvAScalesPage::updateWidgets()
{
    if (!plane)
        return;
    const KvOptionAxis &x = plane->xAxis;

    // The scale font and the broken scales belong to both axes; x speaks for them.
    scaleFont.fill(x.ScaleFont, x.scaleColor);
    allowBroken->setChecked(x.AllowBreakScale);
    kvSelectItemData(breakStyle, x.BreakType);

    // The restriction is checked before the state of scalesFixed is read, because that state
    // controls the enabling of both axes and of the measurement boxes.
    kvCheckChoice(restrictionButtons(), plane->ScaleRestriction);
    const bool fixed = scalesFixed->isChecked();

    const auto showAxis = [fixed](const KvOptionAxis &axis, const AxisRows &rows) {
        rows.log->setChecked(axis.LogScale);
        rows.min->setText(axis.Min);
        rows.max->setText(axis.Max);
        rows.minor->setText(axis.Minor);
        rows.major->setText(axis.Major);
        rows.autoMin->setChecked(axis.AutoMin);
        rows.autoMax->setChecked(axis.AutoMax);
        rows.autoMinor->setChecked(axis.AutoMinor);
        rows.autoMajor->setChecked(axis.AutoMajor);
        // Fixed lengths per unit decide the range from the plane's size.
        rows.min->setEnabled(!fixed && !axis.AutoMin);
        rows.max->setEnabled(!fixed && !axis.AutoMax);
        // The steps follow their Auto boxes alone and stay editable with fixed lengths, unlike the
        // range above. With Fixed chosen and all Auto boxes off, minor and major can be edited
        // while minimum and maximum cannot.
        rows.minor->setEnabled(!axis.AutoMinor);
        rows.major->setEnabled(!axis.AutoMajor);
    };
    showAxis(x, xRows());
    showAxis(plane->yAxis, yRows());

    // The reverse of measurementFromText(): a stored 2500 is shown as 25 mm. The text is set even
    // when the box is disabled, because updateAxes() reads it back regardless.
    xScale->setText(formatNumber(plane->xScaleMeasurement / 100, -1));
    xScale->setEnabled(fixed);
    yScale->setText(formatNumber(plane->yScaleMeasurement / 100, -1));
    yScale->setEnabled(fixed);
}

// Writes every setting of the form, including those in disabled edits, so a minimum typed before
// its Auto box was checked is still stored and shown again later.
void KvAScalesPage::updateAxes()
{
    if (!plane)
        return;
    KvOptionAxis &x = plane->xAxis;
    KvOptionAxis &y = plane->yAxis;

    // Both axes carry what is shown for x, whether or not it was edited.
    scaleFont.read(x.ScaleFont, x.scaleColor);
    // The copy runs after x has been read, so y receives the new font and colour; a font that y
    // held separately is replaced on the first write.
    y.ScaleFont = x.ScaleFont;
    y.scaleColor = x.scaleColor;
    x.AllowBreakScale = allowBroken->isChecked();
    x.BreakType = kvCurrentItemData(breakStyle, x.BreakType);
    y.AllowBreakScale = x.AllowBreakScale;
    y.BreakType = x.BreakType;

    const auto readAxis = [](KvOptionAxis &axis, const AxisRows &rows) {
        axis.LogScale = rows.log->isChecked();
        // The range and step entries are passed on as text and are not parsed on this page.
        kvStoreText(axis.Min, rows.min->text());
        kvStoreText(axis.Max, rows.max->text());
        kvStoreText(axis.Minor, rows.minor->text());
        kvStoreText(axis.Major, rows.major->text());
        axis.AutoMin = rows.autoMin->isChecked();
        axis.AutoMax = rows.autoMax->isChecked();
        axis.AutoMinor = rows.autoMinor->isChecked();
        axis.AutoMajor = rows.autoMajor->isChecked();
    };
    readAxis(x, xRows());
    readAxis(y, yRows());

    plane->ScaleRestriction = kvCheckedChoice(restrictionButtons(), plane->ScaleRestriction);
    // The old length goes in as the fallback. If 0 is typed, the stored 2500 stays, and the reload
    // in update() puts 25 back into the box.
    plane->xScaleMeasurement = measurementFromText(xScale->text(), plane->xScaleMeasurement);
    plane->yScaleMeasurement = measurementFromText(yScale->text(), plane->yScaleMeasurement);
}
