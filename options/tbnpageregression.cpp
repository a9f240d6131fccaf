/*
 * Provides the option pages of the line graph, the scattergraph and the residuals graph, each with
 * a choice of regression model and a painted preview of its equation. TbnRegressionModelControls
 * supplies the model buttons and the preview, and TbnRegressionSeries decides which data sets a
 * page shows and writes. updateWidgets() loads from the one shown data set, while updateData()
 * stores into every target, so a page for all series spreads the displayed values over all of
 * them. Clicking a model only requests a repaint, and the paint event reads the buttons rather
 * than the record. updateWidgets() has to run before the first updateData(), since the
 * constructors do not load the record.
 */
#include "tbnpageregression.h"

#include "kvpagecontrols.h"
#include "kvformparts.h"
#include "kvoptiontabulon3.h"
#include "kvutilities.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"
#include "vmrequation.h"
#include "vmroptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- model controls

void TbnRegressionModelControls::create(QWidget *page, QBoxLayout *layout, const char *context)
{
    // This struct is no QObject and has no tr() of its own, so the lambda looks texts up under the
    // context the page passes in, which is the page's class name.
    const auto tr = [context](const char *text) {
        return QCoreApplication::translate(context, text);
    };
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);

    groupBox_2 = kvGroupBox(page, QStringLiteral("groupBox_2"), tr("Regression Model"));
    QVBoxLayout *list = kvGroupLayout(groupBox_2, QStringLiteral("verticalLayout"));
    linear = kvRadioButton(groupBox_2, list, QStringLiteral("linear"), tr("Linear"));
    quadratic = kvRadioButton(groupBox_2, list, QStringLiteral("quadratic"), tr("Quadratic"));
    power = kvRadioButton(groupBox_2, list, QStringLiteral("power"), tr("Power"));
    exponential =
        kvRadioButton(groupBox_2, list, QStringLiteral("exponential"), tr("Exponential"));
    logarithmic =
        kvRadioButton(groupBox_2, list, QStringLiteral("logarithmic"), tr("Logarithmic"));
    medianLine = kvRadioButton(groupBox_2, list, QStringLiteral("medianLine"), tr("Median Line"));
    reciprocal = kvRadioButton(groupBox_2, list, QStringLiteral("reciprocal"), tr("Reciprocal"));
    row->addWidget(groupBox_2);

    regressionEqn = new QWidget(page);
    regressionEqn->setObjectName(QStringLiteral("regressionEqn"));
    // Has to follow the creation of regressionEqn, because it sets that widget's minimum size.
    reserveEquationArea(page);
    row->addWidget(regressionEqn);
    layout->addLayout(row);
}

namespace {

// The typesetter's options of the preview: the compact profile at twice its size.
void doublePreviewFont(VmrOptions &options)
{
    // A QFont holds its size either in points or in pixels, and the getter of the other unit
    // returns -1. Testing for a positive value therefore finds the unit in use: 9 points become
    // 18, or 12 pixels become 24.
    if (options.font.pointSizeF() > 0)
        options.font.setPointSizeF(options.font.pointSizeF() * 2);
    else if (options.font.pixelSize() > 0)
        options.font.setPixelSize(options.font.pixelSize() * 2);
}

} // namespace

// Typesets all seven equations off screen, in the same way as paintEquation(), and keeps the
// greatest width and the greatest height. These may come from different equations: sizes of 60 x
// 20 and 50 x 30 reserve 60 x 30.
void TbnRegressionModelControls::reserveEquationArea(QWidget *page)
{
    // Measured on an image of the page's resolution, so that a small dialog never cuts
    // the widest equation off.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    // QImage takes its resolution in dots per metre, and an inch is 0.0254 m, so 96 dpi becomes
    // 3780. Without this the image's own default resolution could give text sizes that differ from
    // those on the page.
    probe.setDotsPerMeterX(qRound(page->logicalDpiX() / 0.0254));
    probe.setDotsPerMeterY(qRound(page->logicalDpiY() / 0.0254));
    QPainter painter(&probe);
    // paintEquation() sets the same font; the two have to agree for the measured size to fit the
    // drawn equation.
    painter.setFont(defaultFont());
    VmrOptions options(VmrProfileCompact);
    VmrOptions doubled(options);
    doublePreviewFont(doubled);
    // A default QSize is -1 x -1, so the first expandedTo() simply takes over the first equation's
    // size.
    QSize needed;
    for (int model = 0; model < buttons().size(); ++model) {
        VmrEquation equation;
        // The text is set with the plain options and measured with the doubled ones, matching the
        // order of steps in paintEquation().
        equation.setText(equationText(model), options);
        const VmrMetrics size = equation.size(&painter, doubled);
        needed = needed.expandedTo(QSize(size.width, size.height));
    }
    // Leaves four pixels more than the largest equation in each direction.
    regressionEqn->setMinimumSize(needed + QSize(4, 4));
}

// A button's position is its model number: it selects the text in equationText() and is the value
// kept in RegressionModel. Reordering the list would change the meaning of stored settings. Before
// create() has run the entries are null.
QList<QRadioButton *> TbnRegressionModelControls::buttons() const
{
    return {linear, quadratic, power, exponential, logarithmic, medianLine, reciprocal};
}

// The case numbers must follow the order of buttons(). Models 0 and 5, linear and median line,
// share one text because both are straight lines.
QString TbnRegressionModelControls::equationText(int model)
{
    switch (model) {
    case 0: return QStringLiteral("y=a+bx");
    case 1: return QStringLiteral("y=a+bx+cx2");
    case 2: return QStringLiteral("y=a.x^b");
    case 3: return QStringLiteral("y=a.e^(bx)");
    case 4: return QStringLiteral("y=a+b.ln(x)");
    case 5: return QStringLiteral("y=a+bx");
    case 6: return QStringLiteral("y=a+b/x");
    default: return QString();
    }
}

// Takes the model from the buttons at the moment of painting, so the preview follows a click
// before updateData() has stored it.
void TbnRegressionModelControls::paintEquation(QWidget *page) const
{
    if (!page || !regressionEqn)
        return;
    // Qt allows painting on a widget only during its paint event, so this method has to be called
    // from the paintEvent() of page itself.
    QPainter painter(page);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The painter works in the page's coordinates, so the area's origin is mapped from
    // regressionEqn to the page. mapTo() requires page to be an ancestor of that widget.
    const QRect area(regressionEqn->mapTo(page, QPoint(0, 0)), regressionEqn->size());

    VmrOptions options(VmrProfileCompact);
    VmrEquation equation;
    painter.setFont(defaultFont());
    const QList<QRadioButton *> models = buttons();
    for (int model = 0; model < models.size(); ++model)
        if (models.at(model)->isChecked())
            equation.setText(equationText(model), options);

    // Doubled only after the text has been set, so that the larger font applies to drawing alone,
    // as in reserveEquationArea().
    doublePreviewFont(options);
    equation.horizontalAlignment = Qt::AlignLeft;
    equation.verticalAlignment = Qt::AlignVCenter;
    // The anchor is the left edge and the vertical middle of the area, which is what the two
    // alignments above expect. An area with top 100 and height 41 is drawn around y = 120.
    equation.draw(&painter, area.left(), area.center().y(), options);
}

// ---------------------------------------------------------------- series

TbnRegressionSeries::TbnRegressionSeries(int dataSet)
    : index(dataSet >= 0 && dataSet < KvOptionTabulon3::DataSetCount ? dataSet : -1)
{
}

// Returns a reference into the record, not a copy. A page created for data set 30 has index -1,
// because 30 is no series, and so shows data set 0.
KvOptionDataSet &TbnRegressionSeries::shown(KvOptionTabulon3 &options) const
{
    return options.dataSets[index >= 0 ? index : 0];
}

// The pointers refer to the record's own data sets, so writing through them changes the record;
// they must not outlive options.
QList<KvOptionDataSet *> TbnRegressionSeries::targets(KvOptionTabulon3 &options) const
{
    if (index >= 0)
        return {&options.dataSets[index]};
    QList<KvOptionDataSet *> all;
    // The loop variable must be a reference, since the address of a copy would be useless after
    // each pass.
    for (KvOptionDataSet &dataSet : options.dataSets)
        all.append(&dataSet);
    return all;
}

namespace {

// A click on a model repaints the preview at once; the record waits for the write-back.
template <class Page>
void connectModels(const TbnRegressionModelControls &models, Page *page)
{
    // released comes from user action and not from setChecked(), which is why each updateWidgets()
    // calls updateEquation() itself. With page as the receiver, Qt drops the connection when the
    // page is destroyed.
    for (QRadioButton *button : models.buttons())
        QObject::connect(button, &QRadioButton::released, page, &Page::updateEquation);
}

} // namespace

// ---------------------------------------------------------------- line graph

TbnPageLineGraph::TbnPageLineGraph(KvOptionTabulon3 *options, int dataSet, QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
    , series(dataSet)
{
    setObjectName(QStringLiteral("TbnPageLineGraph"));
    resize(300, 415);
    setWindowTitle(tr("Line Graph"));
    QVBoxLayout *layout = kvPageLayout(this, QStringLiteral("verticalLayout_3"));

    fillGaps = kvCheckBox(this, QStringLiteral("fillGaps"), tr("Fill Gaps in Data"));
    layout->addWidget(fillGaps);
    showLines = kvCheckBox(this, QStringLiteral("showLines"), tr("Show Lines"));
    layout->addWidget(showLines);
    showPoints = kvCheckBox(this, QStringLiteral("showPoints"), tr("Show Data Points"));
    layout->addWidget(showPoints);
    useLabels = kvCheckBox(this, QStringLiteral("useLabels"), tr("Use Labels for x Axis"));
    layout->addWidget(useLabels);

    groupBox = kvGroupBox(this, QStringLiteral("groupBox"), tr("Smoothing Type"));
    auto *smoothing = new QHBoxLayout(groupBox);
    smoothing->setObjectName(QStringLiteral("horizontalLayout_3"));
    smoothing->setSpacing(6);
    smoothing->setContentsMargins(11, 11, 11, 11);
    auto *types = new QVBoxLayout;
    types->setObjectName(QStringLiteral("verticalLayout_2"));
    types->setSpacing(2);
    // The smoothing buttons belong to this group box and the model buttons to another, so the two
    // choices do not clear each other.
    noSmoothing = kvRadioButton(groupBox, types, QStringLiteral("noSmoothing"), tr("None"));
    movingPointAverage = kvRadioButton(groupBox, types, QStringLiteral("movingPointAverage"),
                                       tr("Moving Point Average"));
    seasonalised =
        kvRadioButton(groupBox, types, QStringLiteral("seasonalised"), tr("Seasonalised"));
    regression = kvRadioButton(groupBox, types, QStringLiteral("regression"), tr("Regression"));
    smoothing->addLayout(types);
    auto *cycle = new QHBoxLayout;
    cycle->setObjectName(QStringLiteral("horizontalLayout_2"));
    cycle->setSpacing(6);
    cycle->addItem(kvHorizontalSpacer());
    label = new QLabel(groupBox);
    label->setObjectName(QStringLiteral("label"));
    label->setText(tr("Cycle Length"));
    cycle->addWidget(label);
    cycleLength = new QLineEdit(groupBox);
    cycleLength->setObjectName(QStringLiteral("cycleLength"));
    cycleLength->setText(tr("4"));
    cycle->addWidget(cycleLength);
    smoothing->addLayout(cycle);
    layout->addWidget(groupBox);

    models.create(this, layout, "TbnPageLineGraph");
    // Must follow create(), which makes the buttons that are connected here.
    connectModels(models, this);
}

// The position in this list is the number kept in SmoothingType, from 0 for no smoothing to 3 for
// regression. Loading and storing both use it, so they cannot disagree on the order.
QList<QRadioButton *> TbnPageLineGraph::smoothingButtons() const
{
    return {noSmoothing, movingPointAverage, seasonalised, regression};
}

void TbnPageLineGraph::update()
{
    updateData();
    updateWidgets();
}

void TbnPageLineGraph::updateWidgets()
{
    if (!options)
        return;
    const KvOptionDataSet &shown = series.shown(*options);
    fillGaps->setChecked(shown.FillGaps);
    showLines->setChecked(shown.ShowLine);
    showPoints->setChecked(shown.ShowPoints);
    // This flag lies in the record itself and not in a data set, so it holds for the graph as a
    // whole, whichever series the page edits.
    useLabels->setChecked(options->lineGraphUsesLabels);
    kvCheckChoice(smoothingButtons(), shown.SmoothingType);
    kvCheckChoice(models.buttons(), shown.RegressionModel);
    cycleLength->setText(formatNumber(shown.CycleLen, 0));
    updateEquation();
}

void TbnPageLineGraph::updateData()
{
    if (!options)
        return;
    options->lineGraphUsesLabels = useLabels->isChecked();
    // Text that is no number keeps each series' cycle length.
    const double typedCycle = parseNumber(cycleLength->text(), true);
    // With a page for all series, each data set receives the displayed values, even for controls
    // the user did not touch. If data set 0 shows its line and data set 5 does not, both show it
    // afterwards.
    for (KvOptionDataSet *target : series.targets(*options)) {
        target->FillGaps = fillGaps->isChecked();
        target->ShowLine = showLines->isChecked();
        target->ShowPoints = showPoints->isChecked();
        // Each target supplies its own old number as the fallback, so with no button checked the
        // series keep their differing choices.
        target->SmoothingType = kvCheckedChoice(smoothingButtons(), target->SmoothingType);
        target->RegressionModel = kvCheckedChoice(models.buttons(), target->RegressionModel);
        if (typedCycle != Tbn_MISSING_VALUE)
            target->CycleLen = tbnTruncToInt(typedCycle);
    }
}

// QWidget::update() is named in full because a plain update() would call this page's override,
// which writes the controls to the record instead of asking for a repaint.
void TbnPageLineGraph::updateEquation()
{
    QWidget::update();
}

// The equation is painted on the page itself, beneath its child widgets. It shows through
// regressionEqn because that plain widget paints nothing over it.
void TbnPageLineGraph::paintEvent(QPaintEvent *)
{
    models.paintEquation(this);
}

// ---------------------------------------------------------------- scattergraph

TbnPageScattergraph::TbnPageScattergraph(KvOptionTabulon3 *options, int dataSet,
                                         QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
    , series(dataSet)
{
    setObjectName(QStringLiteral("TbnPageScattergraph"));
    resize(316, 277);
    setWindowTitle(tr("Scatter Graph"));
    QVBoxLayout *layout = kvPageLayout(this, QStringLiteral("verticalLayout_2"));
    showLine = kvCheckBox(this, QStringLiteral("showLine"), tr("Show Line"));
    layout->addWidget(showLine);
    showResiduals = kvCheckBox(this, QStringLiteral("showResiduals"), tr("Show Residuals"));
    layout->addWidget(showResiduals);
    joinDots = kvCheckBox(this, QStringLiteral("joinDots"), tr("Join Dots"));
    layout->addWidget(joinDots);
    models.create(this, layout, "TbnPageScattergraph");
    connectModels(models, this);
}

void TbnPageScattergraph::update()
{
    updateData();
    updateWidgets();
}

void TbnPageScattergraph::updateWidgets()
{
    if (!options)
        return;
    const KvOptionDataSet &shown = series.shown(*options);
    // ShowLine is the same field the line graph's page edits, and RegressionModel is common to all
    // three pages, so a change made on one appears on the others once they reload.
    showLine->setChecked(shown.ShowLine);
    showResiduals->setChecked(shown.ShowResiduals);
    joinDots->setChecked(options->ScatterGraph_JoinDots);
    kvCheckChoice(models.buttons(), shown.RegressionModel);
    updateEquation();
}

void TbnPageScattergraph::updateData()
{
    if (!options)
        return;
    // Stored once, outside the loop, because joining the dots is a setting of the whole graph and
    // not of a series.
    options->ScatterGraph_JoinDots = joinDots->isChecked();
    for (KvOptionDataSet *target : series.targets(*options)) {
        target->ShowLine = showLine->isChecked();
        target->ShowResiduals = showResiduals->isChecked();
        target->RegressionModel = kvCheckedChoice(models.buttons(), target->RegressionModel);
    }
}

// Named in full for the same reason as on the line graph's page: the override of update() would
// store the controls.
void TbnPageScattergraph::updateEquation()
{
    QWidget::update();
}

void TbnPageScattergraph::paintEvent(QPaintEvent *)
{
    models.paintEquation(this);
}

// ---------------------------------------------------------------- residuals graph

TbnPageResidualsGraph::TbnPageResidualsGraph(KvOptionTabulon3 *options, int dataSet,
                                             QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
    , series(dataSet)
{
    setObjectName(QStringLiteral("TbnPageResidualsGraph"));
    resize(333, 231);
    setWindowTitle(tr("Residuals Graph"));
    QVBoxLayout *layout = kvPageLayout(this, QStringLiteral("verticalLayout_2"));
    models.create(this, layout, "TbnPageResidualsGraph");
    joinToAxis = kvCheckBox(this, QStringLiteral("joinToAxis"), tr("Join to Axis"));
    layout->addWidget(joinToAxis);
    connectModels(models, this);
}

// Stores before reloading, so a model just picked is not replaced by the stored one.
void TbnPageResidualsGraph::update()
{
    updateData();
    updateWidgets();
}

void TbnPageResidualsGraph::updateWidgets()
{
    if (!options)
        return;
    // The box labelled as joining to the axis is kept in ResidualsGraph_JoinDots, a field separate
    // from the scattergraph's own flag.
    joinToAxis->setChecked(options->ResidualsGraph_JoinDots);
    kvCheckChoice(models.buttons(), series.shown(*options).RegressionModel);
    updateEquation();
}

void TbnPageResidualsGraph::updateData()
{
    if (!options)
        return;
    options->ResidualsGraph_JoinDots = joinToAxis->isChecked();
    // The model is the only setting of a series on this page; the other fields of each target stay
    // untouched.
    for (KvOptionDataSet *target : series.targets(*options))
        target->RegressionModel = kvCheckedChoice(models.buttons(), target->RegressionModel);
}

void TbnPageResidualsGraph::updateEquation()
{
    QWidget::update();
}

void TbnPageResidualsGraph::paintEvent(QPaintEvent *)
{
    models.paintEquation(this);
}
