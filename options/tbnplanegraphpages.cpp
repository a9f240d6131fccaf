/*
 * Builds the small settings forms for bar, box, link, triangular and dot graphs and moves values
 * between their widgets and an options object. On the four pages with something to edit,
 * updateWidgets copies the options into the widgets, updateData copies the widgets into the
 * options, and update does the second and then the first. The constructors build widgets without
 * reading the options, so updateWidgets has to run before updateData or update; otherwise the
 * widgets' starting states are written over the stored settings.
 */
#include "tbnplanegraphpages.h"

#include "kvformparts.h"
#include "kvpagecontrols.h"
#include "kvcolorbutton.h"
#include "kvoptiontabulon3.h"
#include "tbnnumeric.h"
#include "tbnpageforms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

using namespace TbnPageForms;

// ---------------------------------------------------------------- bar and column

TbnPageBarColumnGraph::TbnPageBarColumnGraph(KvOptionTabulon3 *options, const QString &title,
                                             const QString &widthLabel, QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
{
    setObjectName(QStringLiteral("TbnPageBarColumnGraph"));
    resize(301, 155);
    setWindowTitle(tr("Bar Graph"));

    auto *page = boxLayout<QVBoxLayout>(this, "verticalLayout");
    // The row is made without a parent because a layout given a widget becomes that widget's main
    // layout, a place page already holds. addLayout then takes ownership of the row.
    auto *row = boxLayout<QHBoxLayout>(nullptr, "horizontalLayout", 6, 0);
    page->addLayout(row);

    label = new QLabel(tr("Bar Width"), this);
    label->setObjectName(QStringLiteral("label"));
    row->addWidget(label);
    width = new QSlider(Qt::Horizontal, this);
    width->setObjectName(QStringLiteral("width"));
    // Raising the minimum lifts the slider from Qt's starting value of 0 to 1, so updateData on a
    // page not yet filled would store 0.01.
    width->setMinimum(MinimumWidth);
    width->setMaximum(MaximumWidth);
    row->addWidget(width);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    page->addItem(new QSpacerItem(20, 46, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The caller's texts replace the "Bar Width" and "Bar Graph" set above, which lets one form
    // serve several graph types.
    label->setText(widthLabel);
    setWindowTitle(title);
}

// For example, 0.125 gives 12.5 and shows as 13, while 0.8 gives 80 and is held to 50.
int TbnPageBarColumnGraph::sliderValue(double ratio)
{
    // Rounded, not truncated: 0.29 is stored as 0.28999..., which must show 29.
    return tbnTruncClamp(std::round(ratio * 100.0), MinimumWidth, MaximumWidth);
}

// Storing comes first so that a slider just moved keeps its new position; in the other order the
// old ratio would overwrite it.
void TbnPageBarColumnGraph::update()
{
    updateData();
    updateWidgets();
}

void TbnPageBarColumnGraph::updateWidgets()
{
    if (!options)
        return;
    width->setValue(sliderValue(options->BarCol_WidthRatio));
}

void TbnPageBarColumnGraph::updateData()
{
    if (!options)
        return;
    // Only whole hundredths from 0.01 to 0.5 can be stored. A ratio of 0.125 shown as 13 comes
    // back as 0.13, and 0.8 shown as 50 comes back as 0.5, even when nobody touched the slider.
    options->BarCol_WidthRatio = width->value() / 100.0;
}

// ---------------------------------------------------------------- box and whisker

TbnPageBoxWhiskerGraph::TbnPageBoxWhiskerGraph(KvOptionTabulon3 *options, QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
{
    setObjectName(QStringLiteral("TbnPageBoxWhiskerGraph"));
    resize(299, 166);
    setWindowTitle(tr("Box & Whisker"));

    auto *page = boxLayout<QVBoxLayout>(this, "verticalLayout_2");
    showOutliers = kvCheckBox(this, "showOutliers", tr("Show Outliers"));
    page->addWidget(showOutliers);
    differentiateOutliers = kvCheckBox(this, "differentiateOutliers",
                                     tr("Differentiate between Mild and Extreme Outliers"));
    page->addWidget(differentiateOutliers);
    showConfidenceInterval = kvCheckBox(this, "showConfidenceInterval",
                                      tr("Show Confidence Interval on Box Plot (NZ Curriculum)"));
    page->addWidget(showConfidenceInterval);

    groupBox = new QGroupBox(tr("Use"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *use = boxLayout<QVBoxLayout>(groupBox, "verticalLayout");
    // Both radio buttons have the group box as their parent: Qt makes sibling radio buttons
    // exclusive by default, so choosing one clears the other.
    medianIQR = kvRadioButton(groupBox, "medianIQR", tr("Median / Interquartile Range"));
    use->addWidget(medianIQR);
    meanSD = kvRadioButton(groupBox, "meanSD", tr("Mean / Standard Deviation"));
    use->addWidget(meanSD);
    page->addWidget(groupBox);
    page->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// The boxes and buttons are stored before they are refilled, so choices made on the page are not
// lost to the old settings.
void TbnPageBoxWhiskerGraph::update()
{
    updateData();
    updateWidgets();
}

void TbnPageBoxWhiskerGraph::updateWidgets()
{
    if (!options)
        return;
    // The three flags are copied independently: differentiateOutliers keeps its own state even
    // while showOutliers is off.
    showConfidenceInterval->setChecked(options->BoxPlot_ShowConfidenceIntervalNZ);
    differentiateOutliers->setChecked(options->BoxPlot_DifferentiateOutliers);
    showOutliers->setChecked(options->BoxPlot_ShowOutliers);
    // The buttons are listed in the same order here and in updateData. Change both lists together,
    // or the choice read back may no longer be the one shown.
    kvCheckChoice({medianIQR, meanSD}, options->BoxPlot_StatType);
}

void TbnPageBoxWhiskerGraph::updateData()
{
    if (!options)
        return;
    options->BoxPlot_ShowConfidenceIntervalNZ = showConfidenceInterval->isChecked();
    options->BoxPlot_DifferentiateOutliers = differentiateOutliers->isChecked();
    options->BoxPlot_ShowOutliers = showOutliers->isChecked();
    options->BoxPlot_StatType = kvCheckedChoice({medianIQR, meanSD}, options->BoxPlot_StatType);
}

// ---------------------------------------------------------------- link graphs

TbnPageLinkArrow::TbnPageLinkArrow(KvOptionTabulon3 *options, QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
{
    setObjectName(QStringLiteral("TbnPageLinkArrow"));
    resize(400, 300);
    setWindowTitle(tr("Link Graph"));

    // The style's own spacing and margins.
    auto *page = new QVBoxLayout(this);
    page->setObjectName(QStringLiteral("verticalLayout"));
    showArrows = kvCheckBox(this, "showArrows", tr("Show Arrows"));
    page->addWidget(showArrows);
    // The expanding spacer takes up the spare height, so the check box stays at the top when the
    // page grows.
    page->addItem(new QSpacerItem(320, 248, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TbnPageLinkArrow::update()
{
    updateData();
    updateWidgets();
}

void TbnPageLinkArrow::updateWidgets()
{
    if (!options)
        return;
    showArrows->setChecked(options->LinkGraph_AddArrow);
}

// A check box that updateWidgets has not yet set counts as unchecked and would turn the arrows
// off.
void TbnPageLinkArrow::updateData()
{
    if (!options)
        return;
    options->LinkGraph_AddArrow = showArrows->isChecked();
}

// ---------------------------------------------------------------- triangular graph

TbnPageTriangleGraph::TbnPageTriangleGraph(KvOptionTabulon3 *options, QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
{
    setObjectName(QStringLiteral("TbnPageTriangleGraph"));
    resize(364, 123);
    // The form's name is also the caption the page is listed under.
    setWindowTitle(tr("TbnPageTriangleGraph"));

    auto *page = boxLayout<QHBoxLayout>(this, "horizontalLayout");

    auto *grid = new QGroupBox(tr("Grid Lines"), this);
    grid->setObjectName(QStringLiteral("groupBox"));
    auto *gridColumn = boxLayout<QVBoxLayout>(grid, "verticalLayout_2", 2, 4);
    // The pen's three widgets are placed by hand below: style and width share a row, and the
    // colour button goes underneath.
    pen = KvPenRow::create(grid, QStringLiteral("lineStyle"), QStringLiteral("lineWidth"),
                           QStringLiteral("color"));
    pen.style->setMinimumWidth(70);
    auto *penRow = boxLayout<QHBoxLayout>(nullptr, "horizontalLayout_2", 2, 0);
    penRow->addWidget(pen.style);
    penRow->addWidget(pen.width);
    gridColumn->addLayout(penRow);
    gridColumn->addWidget(pen.color);
    gridColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    page->addWidget(grid);

    auto *names = new QGroupBox(tr("Axes Descriptions"), this);
    names->setObjectName(QStringLiteral("groupBox_2"));
    auto *namesColumn = boxLayout<QVBoxLayout>(names, "verticalLayout");
    a = lineEdit(names, "a", tr("A"));
    b = lineEdit(names, "b", tr("B"));
    c = lineEdit(names, "c", tr("C"));
    namesColumn->addWidget(a);
    namesColumn->addWidget(b);
    namesColumn->addWidget(c);
    namesColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    page->addWidget(names);
}

// The typed names and the pen are stored first; refilling the edits before that would discard what
// was typed.
void TbnPageTriangleGraph::update()
{
    updateData();
    updateWidgets();
}

void TbnPageTriangleGraph::updateWidgets()
{
    if (!options)
        return;
    const KvOptionPlane5 &plane = options->plane;
    // Fills the three pen widgets from the stored grid pen; pen.read in updateData is the way
    // back, so a change to one needs a matching change to the other.
    pen.fill(plane.TriGraph_GridPen);
    a->setText(plane.TriGraph_A);
    b->setText(plane.TriGraph_B);
    c->setText(plane.TriGraph_C);
}

void TbnPageTriangleGraph::updateData()
{
    if (!options)
        return;
    // This has to be a reference: with a copy of the plane, the pen and names written below would
    // never reach the options.
    KvOptionPlane5 &plane = options->plane;
    pen.read(plane.TriGraph_GridPen, KvPenRow::TypedWidth);
    // The names are stored just as typed, with no trimming or check, so an emptied edit stores an
    // empty name.
    plane.TriGraph_A = a->text();
    plane.TriGraph_B = b->text();
    plane.TriGraph_C = c->text();
}

// ---------------------------------------------------------------- dot plot

TbnPageNoSpecificOptions::TbnPageNoSpecificOptions(KvOptionTabulon3 *options, QWidget *parent)
    : KvPropertiesPage(parent)
{
    // The pointer is neither kept nor read, and this class adds no update methods of its own, so
    // the constructor leaves the options unchanged.
    Q_UNUSED(options);
    // The form is the dot plot's: its texts are translated under that name.
    static const char Form[] = "TbnPageDotGraph";
    setObjectName(QLatin1String(Form));
    resize(236, 53);
    // tr() would look the text up under this class's own name, so translate is called with Form as
    // the context. The label below needs the same context.
    setWindowTitle(QCoreApplication::translate(Form, "Dot Plot"));

    auto *page = boxLayout<QVBoxLayout>(this, "verticalLayout");
    label = new QLabel(QCoreApplication::translate(Form, "No Specific Properties"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    page->addWidget(label);
}
