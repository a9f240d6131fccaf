/*
 * Builds the grid form in code and carries values between its controls and the KvOptionGrid inside
 * the plane options. The constructor creates and wires the controls but loads nothing, so
 * updateWidgets() has to run before the form reflects the record. updateAxes() goes the other way
 * and copies the whole form into the record, disabled controls included. A click on one of the
 * four switches runs update(), which writes first and reloads afterwards, so that
 * setEnabledStates() can grey out what the new choice makes irrelevant. Edits to pens, points or
 * rays wait for the next such click or for a call from outside.
 */
#include "kvagridpage.h"

#include "kvcolorbutton.h"
#include "kvoptionplane5.h"
#include "kvstylecombos.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpacerItem>

namespace {

// The context is spelled out because the free helpers below have no tr() of their own; it matches
// the class name, so all texts of the page share one context.
QString gridText(const char *text)
{
    return QCoreApplication::translate("KvAGridPage", text);
}

// Used for the page layout and for the groups' own layouts; the nested lineGroups and pointGroups
// set just their spacing, as margins there would add to those of the page.
void setTightLayout(QLayout *layout)
{
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
}

QFrame *lineFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// A group with a pen row: style and width side by side, the colour below.
QGroupBox *lineGroup(QWidget *parent, const char *name, const char *title, KvPenRow &row,
                     const QString &prefix)
{
    auto *group = new QGroupBox(gridText(title), parent);
    group->setObjectName(QLatin1String(name));
    // The prefix makes the object names unique on the page: "xMajor" gives xMajorLineStyle,
    // xMajorLineWidth and xMajorColor. The created row goes back to the caller through the
    // reference, while the widgets belong to the group.
    row = KvPenRow::create(group, prefix + QStringLiteral("LineStyle"),
                           prefix + QStringLiteral("LineWidth"), prefix + QStringLiteral("Color"));
    row.style->setMinimumWidth(70);
    auto *layout = new QGridLayout(group);
    setTightLayout(layout);
    layout->addWidget(row.style, 0, 0);
    layout->addWidget(row.width, 0, 1);
    layout->addWidget(row.color, 1, 0);
    return group;
}

// A group with a point style, a size slider and a colour below them.
QGroupBox *pointGroup(QWidget *parent, const char *name, const char *title,
                      const QString &suffix, QComboBox *&style, QSlider *&size,
                      KvColorButton *&color)
{
    auto *group = new QGroupBox(gridText(title), parent);
    group->setObjectName(QLatin1String(name));
    // The three controls are handed back through reference parameters, so the page's members are
    // null until this helper has run; the slider range is set later by the constructor.
    style = new KvPointStyleCombo(group);
    style->setObjectName(QStringLiteral("PointStyle") + suffix);
    style->setMinimumWidth(70);
    size = new QSlider(Qt::Horizontal, group);
    size->setObjectName(QStringLiteral("PointSize") + suffix);
    color = new KvColorButton(group);
    color->setObjectName(QStringLiteral("PointColor") + suffix);
    color->setText(QString());
    auto *layout = new QGridLayout(group);
    setTightLayout(layout);
    layout->addWidget(style, 0, 0);
    layout->addWidget(size, 0, 1);
    layout->addWidget(color, 1, 0);
    return group;
}

} // namespace

KvAGridPage::KvAGridPage(KvOptionPlane5 *options, QWidget *parent)
    : KvPropertiesPage(parent), options(options)
{
    setObjectName(QStringLiteral("KvAGridPage"));
    setWindowTitle(gridText("KvAGridPage"));
    resize(371, 307);

    auto *layout = new QGridLayout(this);
    setTightLayout(layout);

    showGrid = new QCheckBox(gridText("Show Grid"), this);
    showGrid->setObjectName(QStringLiteral("showGrid"));
    layout->addWidget(showGrid, 0, 0, 1, 2);
    layout->addWidget(lineFrame(this, "frame"), 1, 0, 1, 2);

    // Lines and Points are both direct children of the page, and Qt makes radio buttons with the
    // same parent exclusive. Moving one of them into a group box would let both be checked at
    // once.
    lines = new QRadioButton(gridText("Lines"), this);
    lines->setObjectName(QStringLiteral("lines"));
    layout->addWidget(lines, 2, 0);
    auto *lineGroups = new QGridLayout;
    lineGroups->setSpacing(2);
    lineGroups->addWidget(lineGroup(this, "groupBox", "x Major", xMajor, QStringLiteral("xMajor")), 0, 0);
    lineGroups->addWidget(lineGroup(this, "groupBox_2", "y Major", yMajor, QStringLiteral("yMajor")), 0, 1);
    lineGroups->addWidget(lineGroup(this, "groupBox_3", "x Minor", xMinor, QStringLiteral("xMinor")), 1, 0);
    lineGroups->addWidget(lineGroup(this, "groupBox_4", "y Minor", yMinor, QStringLiteral("yMinor")), 1, 1);
    layout->addLayout(lineGroups, 2, 1);
    layout->addWidget(lineFrame(this, "frame_2"), 3, 0, 1, 2);

    points = new QRadioButton(gridText("Points"), this);
    points->setObjectName(QStringLiteral("points"));
    layout->addWidget(points, 4, 0);
    auto *pointGroups = new QHBoxLayout;
    pointGroups->setSpacing(2);
    pointGroups->addWidget(pointGroup(this, "groupBox_5", "Major Point", QStringLiteral("Major"),
                                      pointStyleMajor, pointSizeMajor, pointColorMajor));
    pointGroups->addWidget(pointGroup(this, "groupBox_6", "Minor Point", QStringLiteral("Minor"),
                                      pointStyleMinor, pointSizeMinor, pointColorMinor));
    layout->addLayout(pointGroups, 4, 1);

    auto *polarFrame = new QFrame(this);
    polarFrame->setObjectName(QStringLiteral("frame_3"));
    polarFrame->setFrameShape(QFrame::Box);
    polarFrame->setFrameShadow(QFrame::Sunken);
    auto *polarRow = new QHBoxLayout(polarFrame);
    setTightLayout(polarRow);
    polarGrid = new QCheckBox(gridText("Polar Grid"), polarFrame);
    polarGrid->setObjectName(QStringLiteral("polarGrid"));
    polarRow->addWidget(polarGrid);
    polarRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *raysLabel = new QLabel(gridText("Rays"), polarFrame);
    raysLabel->setObjectName(QStringLiteral("label"));
    raysLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    polarRow->addWidget(raysLabel);
    polarRays = new QLineEdit(polarFrame);
    polarRays->setObjectName(QStringLiteral("polarRays"));
    // Each 0 in the mask allows a digit without requiring it, and the blank is a space, so the box
    // takes up to three digits and may also be left empty. Values up to 999 can therefore be
    // typed, and the limit is applied when the box is read.
    polarRays->setInputMask(QStringLiteral("000; "));
    polarRow->addWidget(polarRays);
    layout->addWidget(polarFrame, 5, 0, 1, 2);
    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0, 1, 2);

    // A slider clamps what it is given: a stored size of 40 shows as 30, and the next write puts
    // 30 into the record.
    pointSizeMajor->setRange(1, 30);
    pointSizeMinor->setRange(1, 30);

    // The clicked signal comes from the user and not from setChecked(), so the reload inside
    // update() does not trigger another update().
    connect(showGrid, &QCheckBox::clicked, this, &KvAGridPage::update);
    connect(polarGrid, &QCheckBox::clicked, this, &KvAGridPage::update);
    connect(lines, &QRadioButton::clicked, this, &KvAGridPage::update);
    connect(points, &QRadioButton::clicked, this, &KvAGridPage::update);
}

// The order matters: reloading first would replace the user's click with the old record before it
// was stored.
void KvAGridPage::update()
{
    updateAxes();
    updateWidgets();
}

void KvAGridPage::updateWidgets()
{
    if (!options)
        return;
    const KvOptionGrid &grid = options->grid;
    xMajor.fill(grid.xGridMajorPen);
    xMinor.fill(grid.xGridMinorPen);
    yMajor.fill(grid.yGridMajorPen);
    yMinor.fill(grid.yGridMinorPen);

    // The combo entry is chosen by the data attached to it, not by its position, so the list can
    // be reordered without changing stored styles.
    kvSelectItemData(pointStyleMajor, grid.MajorDot);
    pointSizeMajor->setValue(grid.MajorDotSize);
    pointColorMajor->setColor(grid.MajorDotColor);
    kvSelectItemData(pointStyleMinor, grid.MinorDot);
    pointSizeMinor->setValue(grid.MinorDotSize);
    pointColorMinor->setColor(grid.MinorDotColor);

    polarGrid->setChecked(grid.UsePolarGrid);
    polarRays->setText(formatNumber(grid.PolarRays, -1));

    showGrid->setChecked(grid.ShowGrid);
    // The wanted button is checked rather than the other one unchecked, because Qt does not let
    // the checked button of an exclusive set be cleared directly.
    if (grid.ShowGridDots)
        points->setChecked(true);
    else
        lines->setChecked(true);

    // Has to come last, since it reads the check states set above and not the record.
    setEnabledStates();
}

// Derives the enabled states from the switches alone. With the grid shown, Lines chosen and Polar
// Grid on, the x pens and the ray count are enabled while the y pens and the point styles and
// colours are not.
void KvAGridPage::setEnabledStates()
{
    const bool shown = showGrid->isChecked();
    const bool asLines = lines->isChecked();
    const bool polar = polarGrid->isChecked();

    auto enableRow = [](const KvPenRow &row, bool enabled) {
        row.style->setEnabled(enabled);
        row.width->setEnabled(enabled);
        row.color->setEnabled(enabled);
    };
    // A polar grid draws circles for x and rays, so the y pens have nothing to draw.
    enableRow(xMajor, asLines && shown);
    enableRow(xMinor, asLines && shown);
    enableRow(yMajor, asLines && shown && !polar);
    enableRow(yMinor, asLines && shown && !polar);

    const bool asPoints = shown && !asLines;
    pointStyleMajor->setEnabled(asPoints);
    pointStyleMinor->setEnabled(asPoints);
    pointColorMajor->setEnabled(asPoints);
    pointColorMinor->setEnabled(asPoints);

    // The ray count matters just for a visible polar grid, whether it is drawn with lines or
    // points.
    polarRays->setEnabled(polar && shown);
}

// Reads the form back field by field. It expects updateWidgets() to have filled the form before,
// as otherwise the untouched controls would overwrite the record with their initial states.
void KvAGridPage::updateAxes()
{
    if (!options)
        return;
    KvOptionGrid &grid = options->grid;
    xMajor.read(grid.xGridMajorPen, KvPenRow::TypedWidth);
    xMinor.read(grid.xGridMinorPen, KvPenRow::TypedWidth);
    yMajor.read(grid.yGridMajorPen, KvPenRow::TypedWidth);
    yMinor.read(grid.yGridMinorPen, KvPenRow::TypedWidth);

    grid.MajorDot = kvCurrentItemData(pointStyleMajor, grid.MajorDot);
    grid.MajorDotSize = pointSizeMajor->value();
    grid.MajorDotColor = pointColorMajor->color;
    grid.MinorDot = kvCurrentItemData(pointStyleMinor, grid.MinorDot);
    grid.MinorDotSize = pointSizeMinor->value();
    grid.MinorDotColor = pointColorMinor->color;

    // Two separate tests keep the stored choice when neither button is checked, which is the state
    // before the first updateWidgets().
    if (lines->isChecked())
        grid.ShowGridDots = false;
    if (points->isChecked())
        grid.ShowGridDots = true;

    grid.UsePolarGrid = polarGrid->isChecked();

    // An emptied box holds no count: the grid keeps the rays it had.
    const double rays = parseNumber(polarRays->text(), true);
    // The missing value has to be caught before the clamp, which would otherwise turn it into a
    // ray count. A typed 100 is limited to MaximumRays, 72, and update() then shows the stored
    // number in the box.
    if (rays != Tbn_MISSING_VALUE)
        grid.PolarRays = tbnTruncClamp(rays, 0, MaximumRays);

    grid.ShowGrid = showGrid->isChecked();
}
