/*
 * Builds an options page for the two axes of a plane and moves the settings between its controls
 * and the KvOptionPlane5 given to it. The constructor only creates and lays out the controls,
 * using one helper for the line groups and one for the notation groups. updateWidgets() copies the
 * plane's x and y axis settings into the controls, and updateAxes() copies the controls back; the
 * plane is the only state the two share. The controls hold nothing of the plane until
 * updateWidgets() has run, so that has to come before the first updateAxes() or update(), which
 * would otherwise store the controls' initial states over the plane's settings.
 */
#include "kvaaxespage.h"

#include "kvformparts.h"
#include "kvcolorbutton.h"
#include "kvoptionplane5.h"
#include "kvpagecontrols.h"
#include "kvstylecombos.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

} // namespace

// Keeps the pointer without reading from it, so the plane may be null here: the page is then built
// as usual, and both copying methods return without doing anything.
KvAAxesPage::KvAAxesPage(KvOptionPlane5 *options, QWidget *parent)
    : KvPropertiesPage(parent)
    , plane(options)
{
    setObjectName(QStringLiteral("KvAAxesPage"));
    resize(687, 591);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWindowTitle(tr("KvAAxesPage"));

    auto *page = new QVBoxLayout(this);
    page->setSpacing(6);
    page->setContentsMargins(11, 11, 11, 11);

    // The axis lines and the origin mark.
    auto *axesRow = new QHBoxLayout;
    axesRow->setSpacing(6);
    // The helper assigns the last four arguments, which are members of the page passed by
    // reference. Swapping two check boxes here would still compile, but would tie a setting to the
    // wrong label.
    groupBox = makeAxisGroup(QStringLiteral("groupBox"), tr("x Axis"), QStringLiteral("x"), xLine,
                             xShowScale, xShowTicks, xShowAxis);
    axesRow->addWidget(groupBox);
    groupBox_2 = makeAxisGroup(QStringLiteral("groupBox_2"), tr("y Axis"), QStringLiteral("y"),
                               yLine, yShowScale, yShowTicks, yShowAxis);
    axesRow->addWidget(groupBox_2);

    groupBox_3 = new QGroupBox(this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    groupBox_3->setTitle(tr("Origin Mark"));
    auto *origin = new QVBoxLayout(groupBox_3);
    kvGroupSpacing(origin);
    OriginNone = kvRadioButton(groupBox_3, QStringLiteral("OriginNone"), tr("None"));
    OriginCircle = kvRadioButton(groupBox_3, QStringLiteral("OriginCircle"), tr("Circle"));
    Originx = kvRadioButton(groupBox_3, QStringLiteral("Originx"), tr("x Axis"));
    Originy = kvRadioButton(groupBox_3, QStringLiteral("Originy"), tr("y Axis"));
    OriginOffset = kvRadioButton(groupBox_3, QStringLiteral("OriginOffset"), tr("Offset"));
    // originButtons() returns the member pointers as they are at the time of the call, so this
    // loop has to come after all five buttons have been created.
    for (QAbstractButton *button : originButtons())
        origin->addWidget(button);
    axesRow->addWidget(groupBox_3);
    page->addLayout(axesRow);

    // The notations at the end and at the middle of each axis.
    auto *endRow = new QHBoxLayout;
    endRow->setSpacing(6);
    // The five font names are matched by position: name, size, bold, italic, colour.
    groupBox_4 = makeNotationGroup(
        QStringLiteral("groupBox_4"), tr("x Axis - End of Axis Notation"),
        QStringLiteral("xNotate"), QStringLiteral("xEqn"),
        {QStringLiteral("xFontName"), QStringLiteral("xFontSize"), QStringLiteral("xBold"),
         QStringLiteral("xItalic"), QStringLiteral("xNotateColor")},
        xNotate, xEqn, xEndFont);
    endRow->addWidget(groupBox_4);
    groupBox_5 = makeNotationGroup(
        QStringLiteral("groupBox_5"), tr("y Axis - End of Axis Notation"),
        QStringLiteral("yNotate"), QStringLiteral("yEqn"),
        {QStringLiteral("yFontName"), QStringLiteral("yFontSize"), QStringLiteral("yBold"),
         QStringLiteral("yItalic"), QStringLiteral("yNotateColor")},
        yNotate, yEqn, yEndFont);
    endRow->addWidget(groupBox_5);
    page->addLayout(endRow);

    auto *midRow = new QHBoxLayout;
    midRow->setSpacing(6);
    groupBox_7 = makeNotationGroup(
        QStringLiteral("groupBox_7"), tr("x Axis - Mid Axis Notation"), QStringLiteral("xMid"),
        QStringLiteral("xMidEqn"),
        {QStringLiteral("xMidFontName"), QStringLiteral("xMidFontSize"),
         QStringLiteral("xMidBold"), QStringLiteral("xMidItalic"), QStringLiteral("xMidColor")},
        xMid, xMidEqn, xMidFont);
    midRow->addWidget(groupBox_7);
    groupBox_8 = makeNotationGroup(
        QStringLiteral("groupBox_8"), tr("y Axis - Mid Axis Notation"), QStringLiteral("yMid"),
        QStringLiteral("yMidEqn"),
        {QStringLiteral("yMidFontName"), QStringLiteral("yMidFontSize"),
         QStringLiteral("yMidBold"), QStringLiteral("yMidItalic"), QStringLiteral("yMidColor")},
        yMid, yMidEqn, yMidFont);
    midRow->addWidget(groupBox_8);
    page->addLayout(midRow);

    // The arrowheads, shared by both axes.
    groupBox_6 = new QGroupBox(this);
    groupBox_6->setObjectName(QStringLiteral("groupBox_6"));
    groupBox_6->setTitle(tr("Arrows"));
    auto *arrows = new QHBoxLayout(groupBox_6);
    kvGroupSpacing(arrows);
    arrow = new KvArrowCombo(groupBox_6);
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setMinimumWidth(120);
    arrows->addWidget(arrow);
    auto *arrowChecks = new QVBoxLayout;
    arrowChecks->setSpacing(2);
    showNegativeArrows = kvCheckBox(groupBox_6, QStringLiteral("showNegativeArrows"),
                                  tr("Show Negative Arrows"));
    arrowChecks->addWidget(showNegativeArrows);
    showPositiveArrows = kvCheckBox(groupBox_6, QStringLiteral("showPositiveArrows"),
                                  tr("Show Positive Arrows"));
    arrowChecks->addWidget(showPositiveArrows);
    arrows->addLayout(arrowChecks);
    // Takes up the spare width, so the arrow list and its check boxes stay together at the left.
    arrows->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    page->addWidget(groupBox_6);

    // Takes up the spare height when the page is taller than its contents, so the groups are not
    // pulled apart.
    page->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// Creates the line controls and the three check boxes of one axis and hands them back through the
// reference parameters. Object names are made from the prefix: "x" gives xLineStyle, xLineWidth,
// xColor, xShowScale and so on. The group is a child of the page and the controls are created with
// the group as parent; the caller still has to add the group to a layout.
QGroupBox *KvAAxesPage::makeAxisGroup(const QString &object, const QString &title,
                                      const QString &prefix, KvPenRow &line,
                                      QCheckBox *&showScale, QCheckBox *&showTicks,
                                      QCheckBox *&showAxis)
{
    auto *group = new QGroupBox(this);
    group->setObjectName(object);
    group->setTitle(title);
    auto *column = new QVBoxLayout(group);
    kvGroupSpacing(column);
    line = KvPenRow::create(group, prefix + QStringLiteral("LineStyle"),
                            prefix + QStringLiteral("LineWidth"), prefix + QStringLiteral("Color"));
    auto *styleRow = new QHBoxLayout;
    styleRow->setSpacing(2);
    styleRow->addWidget(line.style);
    styleRow->addWidget(line.color);
    column->addLayout(styleRow);
    column->addWidget(line.width);
    showScale = kvCheckBox(group, prefix + QStringLiteral("ShowScale"), tr("Show Scale"));
    column->addWidget(showScale);
    showTicks = kvCheckBox(group, prefix + QStringLiteral("ShowTicks"), tr("Show Ticks"));
    column->addWidget(showTicks);
    showAxis = kvCheckBox(group, prefix + QStringLiteral("ShowAxis"), tr("Show Axis"));
    column->addWidget(showAxis);
    return group;
}

// Creates one notation group: the text with its Eqn box, and the font controls below. Unlike
// makeAxisGroup() it takes whole object names, because they share no usable prefix: the end group
// of the x axis mixes xNotate, xEqn, xFontName and xNotateColor.
QGroupBox *KvAAxesPage::makeNotationGroup(const QString &object, const QString &title,
                                          const QString &editObject, const QString &eqnObject,
                                          const QStringList &fontObjects, QLineEdit *&edit,
                                          QCheckBox *&eqn, KvFontRow &font)
{
    auto *group = new QGroupBox(this);
    group->setObjectName(object);
    group->setTitle(title);
    auto *column = new QVBoxLayout(group);
    kvGroupSpacing(column);

    auto *textRow = new QHBoxLayout;
    textRow->setSpacing(2);
    edit = new QLineEdit(group);
    edit->setObjectName(editObject);
    textRow->addWidget(edit);
    eqn = kvCheckBox(group, eqnObject, tr("Eqn"));
    textRow->addWidget(eqn);
    column->addLayout(textRow);

    // value() gives an empty string for an index past the end, so a list that is too short leaves
    // a control without its name instead of reading out of range.
    font = KvFontRow::create(group, fontObjects.value(0), fontObjects.value(1),
                             fontObjects.value(2), fontObjects.value(3), fontObjects.value(4));
    font.bold->setText(tr("B"));
    font.italic->setText(tr("i"));
    column->addWidget(font.name);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(2);
    sizeRow->addWidget(font.size);
    sizeRow->addWidget(font.bold);
    sizeRow->addWidget(font.italic);
    sizeRow->addWidget(font.color);
    column->addLayout(sizeRow);
    return group;
}

// The one order of the origin buttons. The layout, the display of ShowOriginStyle and its reading
// back all use this list, so a new button has to be added here to take part in any of them.
QList<QAbstractButton *> KvAAxesPage::originButtons() const
{
    return {OriginNone, OriginCircle, Originx, Originy, OriginOffset};
}

// Stores the controls in the plane and then shows the result. It shares its name with
// QWidget::update(), but it changes the options and is no mere repaint request. After the plane
// has been changed from elsewhere, call updateWidgets() instead: the store done here would first
// put the older control values over that change.
void KvAAxesPage::update()
{
    // Storing comes first: refilling the controls before it would discard what the user has
    // entered.
    updateAxes();
    updateWidgets();
}

// Fills the controls from the plane and leaves the plane as it is; edits not yet stored by
// updateAxes() are lost.
void KvAAxesPage::updateWidgets()
{
    if (!plane)
        return;
    const KvOptionAxis &x = plane->xAxis;
    const KvOptionAxis &y = plane->yAxis;

    xLine.fill(x.AxisPen);
    yLine.fill(y.AxisPen);
    // The arrows belong to both axes; the x axis speaks for them.
    kvSelectItemData(arrow, x.ArrowType);

    xShowAxis->setChecked(x.ShowAxis);
    xShowScale->setChecked(x.ShowScale);
    xShowTicks->setChecked(x.ShowTicks);
    yShowAxis->setChecked(y.ShowAxis);
    yShowScale->setChecked(y.ShowScale);
    yShowTicks->setChecked(y.ShowTicks);

    // Read from the x axis alone, like the arrow type. If x has negative arrows off and y has them
    // on, the box is unchecked, and the next updateAxes() turns them off for y too.
    showNegativeArrows->setChecked(x.ShowNegativeArrow);
    showPositiveArrows->setChecked(x.ShowPositiveArrow);

    kvCheckChoice(originButtons(), plane->ShowOriginStyle);

    // The notation's colour is a field of the axis beside the font, so the font row is given both.
    xEndFont.fill(x.NotateEndFont, x.notateEndColor);
    xNotate->setText(x.NotateEnd);
    xEqn->setChecked(x.NotateEndEqn);
    yEndFont.fill(y.NotateEndFont, y.notateEndColor);
    yNotate->setText(y.NotateEnd);
    yEqn->setChecked(y.NotateEndEqn);

    xMidFont.fill(x.NotateMidFont, x.notateMidColor);
    xMid->setText(x.NotateMid);
    xMidEqn->setChecked(x.NotateMidEqn);
    yMidFont.fill(y.NotateMidFont, y.notateMidColor);
    yMid->setText(y.NotateMid);
    yMidEqn->setChecked(y.NotateMidEqn);
}

// Writes the controls' values into the plane, edited or not. It has to mirror updateWidgets(): a
// setting handled in only one of the two would either not be stored or not be shown.
void KvAAxesPage::updateAxes()
{
    if (!plane)
        return;
    // References, not copies: the assignments below change the plane itself at once, with no later
    // step to confirm or undo them.
    KvOptionAxis &x = plane->xAxis;
    KvOptionAxis &y = plane->yAxis;

    xLine.read(x.AxisPen, KvPenRow::PointsWidth);
    yLine.read(y.AxisPen, KvPenRow::PointsWidth);

    // Both axes carry the arrows shown for x, whether or not they were edited.
    x.ArrowType = kvCurrentItemData(arrow, x.ArrowType);
    y.ArrowType = x.ArrowType;

    // The visibility flags are kept apart for each axis, unlike the arrow settings, which go to
    // both.
    x.ShowAxis = xShowAxis->isChecked();
    x.ShowScale = xShowScale->isChecked();
    x.ShowTicks = xShowTicks->isChecked();
    y.ShowAxis = yShowAxis->isChecked();
    y.ShowScale = yShowScale->isChecked();
    y.ShowTicks = yShowTicks->isChecked();

    // One check box sets the flag on both axes, so a y axis that differed from x before is brought
    // into line here.
    x.ShowNegativeArrow = y.ShowNegativeArrow = showNegativeArrows->isChecked();
    x.ShowPositiveArrow = y.ShowPositiveArrow = showPositiveArrows->isChecked();

    plane->ShowOriginStyle = kvCheckedChoice(originButtons(), plane->ShowOriginStyle);

    xEndFont.read(x.NotateEndFont, x.notateEndColor);
    kvStoreText(x.NotateEnd, xNotate->text());
    x.NotateEndEqn = xEqn->isChecked();
    yEndFont.read(y.NotateEndFont, y.notateEndColor);
    kvStoreText(y.NotateEnd, yNotate->text());
    y.NotateEndEqn = yEqn->isChecked();

    xMidFont.read(x.NotateMidFont, x.notateMidColor);
    kvStoreText(x.NotateMid, xMid->text());
    x.NotateMidEqn = xMidEqn->isChecked();
    yMidFont.read(y.NotateMidFont, y.notateMidColor);
    kvStoreText(y.NotateMid, yMid->text());
    y.NotateMidEqn = yMidEqn->isChecked();
}
