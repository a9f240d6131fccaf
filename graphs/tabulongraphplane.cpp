/*
 * Draws a graph on a coordinate plane by rebuilding a component for every data series whose type
 * has one and giving them all the same extents. Numbers run from the document through the
 * components into the extents, from there as limit texts into a working copy of the options, and
 * the plane is laid out from that copy before any component draws. The order of steps in draw()
 * matters, as each stage reads what earlier ones left in the members. Between drawings the plane
 * keeps its last layout, which the coordinate conversions use.
 */
#include "tabulongraphplane.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "tabulondata3.h"
#include "tbngcbargraph.h"
#include "tbngcboxplot.h"
#include "tbngccumulativehistogram.h"
#include "tbngccummulativefrequency.h"
#include "tbngcdotplot.h"
#include "tbngcfreqpoly.h"
#include "tbngchistogram.h"
#include "tbngclinkgraph.h"
#include "tbngclinegraph.h"
#include "tbngcresidualsgraph.h"
#include "tbngcscattergraph.h"
#include "tbngraphcomponent.h"
#include "tbnnumbertext.h"
#include "tbnregionmap.h"

TabulonGraphPlane::TabulonGraphPlane() = default;

TabulonGraphPlane::~TabulonGraphPlane()
{
    deleteComponents();
}

// The array owns its components. Nulling each slot means a later delete, here or in draw(), meets
// a null pointer and does nothing.
void TabulonGraphPlane::deleteComponents()
{
    for (TbnGraphComponent *&c : components) {
        delete c;
        c = nullptr;
    }
}

// The pointer lasts only until the next draw(), which deletes and re-creates the components. An
// index outside the data sets gives null, as does a series whose graph type has no component.
TbnGraphComponent *TabulonGraphPlane::component(int dataSet) const
{
    return dataSet >= 0 && dataSet < KvOptionTabulon3::DataSetCount ? components[dataSet] : nullptr;
}

// The new object belongs to the caller: draw() keeps it in the series' slot, deletes it at the
// next drawing, and passes over the series when it gets null.
TbnGraphComponent *TabulonGraphPlane::makeComponent(int graphType)
{
    // The components of the graph families register here as they are built.
    switch (graphType) {
    case TbnGraphType::histogram: return new TbnGCHistogram;
    case TbnGraphType::stackedHistogram: return new TbnGCHistogramStacked;
    case TbnGraphType::cumHistogram: return new TbnGCCumulativeHistogram;
    case TbnGraphType::stackedCumHistogram: return new TbnGCCumulativeHistogramStacked;
    case TbnGraphType::barGraph: return new TbnGCBarGraph;
    case TbnGraphType::columnGraph: return new TbnGCColumnGraph;
    case TbnGraphType::stackedBarGraph: return new TbnGCBarGraphStacked;
    case TbnGraphType::stackedColumnGraph: return new TbnGCColumnGraphStacked;
    case TbnGraphType::boxWhiskerH: return new TbnGCBoxPlotH;
    case TbnGraphType::boxWhiskerV: return new TbnGCBoxPlotV;
    case TbnGraphType::dotPlot: return new TbnGCDotPlot;
    case TbnGraphType::linkGraphH: return new TbnGCLinkGraph;
    case TbnGraphType::linkGraphV: return new TbnGCLinkVGraph;
    case TbnGraphType::lineGraph: return new TbnGCLineGraph;
    case TbnGraphType::scattergraph: return new TbnGCScatterGraph;
    case TbnGraphType::residualsGraph: return new TbnGCResidualsGraph;
    case TbnGraphType::freqPolygon: return new TbnGCFreqPoly;
    case TbnGraphType::stackedFreqPolygon: return new TbnGCFreqPolyStacked;
    case TbnGraphType::cumFrequency: return new TbnGCCummulativeFrequency;
    default: return nullptr;
    }
}

// Governs the two drawing passes only: draw() calls computeExtents() for every series with a
// component, whatever this returns.
bool TabulonGraphPlane::isDrawable(const KvOptionDataSet &ds)
{
    return !ds.hideGraph && !ds.ignoreData && ds.hasRequiredColumns();
}

QStringList TabulonGraphPlane::categoryLabelList(QList<double> &values)
{
    // NaN has to go before the sort, since it breaks the ordering std::sort relies on. std::unique
    // drops only neighbouring repeats, so it comes after the sort: 3, NaN, 1, 3 ends as 1, 3.
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
                 values.end());
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    QStringList labels;
    labels.reserve(values.size());
    for (double v : values)
        labels.append(formatNumber(v, -1));
    return labels;
}

void TabulonGraphPlane::draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly)
{
    TbnRegionMap scratch;
    TbnRegionMap *regions = regionMap ? regionMap : &scratch;
    // Cleared ahead of the early return, so a page without a document does not keep the hit
    // regions of an earlier drawing. The scratch map stands in for a null one, which spares the
    // later steps a test.
    regions->clear();
    if (!document || !painter)
        return;
    KvOptionTabulon3 &docOptions = document->options;

    // Title and legend get the rectangle by address, and the plane is later laid out in what they
    // leave of it.
    regions->planeRegions[0] = drawTitle(painter, &rect).normalized();
    regions->planeRegions[1] = drawLegend(painter, &rect).normalized();

    extents.reset();
    prepareExtents(&extents);

    QList<double> categoryValues;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        delete components[i];
        components[i] = makeComponent(docOptions.dataSets[i].graphType);
        if (!components[i])
            continue;
        components[i]->computeExtents(i, document, &extents);
        categoryValues.append(components[i]->categoryValues);
    }

    finishExtents(&extents);

    const KvOptionAxis &xa = docOptions.plane.xAxis;
    const KvOptionAxis &ya = docOptions.plane.yAxis;
    // Six decimals hold every extent down to thousandths; a smaller one keeps three more
    // digits than its first, or millionths (and residuals of them) would be cut to 0.000002
    // and drawn beyond the axis's end.
    auto extentText = [](double v) {
        // For 0.000002345 the negated logarithm is about 5.6, rounded up to 6, so 9 decimals are
        // asked for and all four digits survive. Zero is kept out because its logarithm is
        // infinite, and 20 caps the count for extremely small values.
        const double size = std::fabs(v);
        int decimals = 6;
        if (size > 0 && size < 0.001 && std::isfinite(size))
            decimals = std::min(20, 3 + int(std::ceil(-std::log10(size))));
        return formatNumber(v, decimals);
    };
    const QString xMaxText = xa.AutoMax ? extentText(extents.xMax) : xa.Max;
    const QString yMaxText = ya.AutoMax ? extentText(extents.yMax) : ya.Max;
    const QString xMinText = xa.AutoMin ? extentText(extents.xMin) : xa.Min;
    const QString yMinText = ya.AutoMin ? extentText(extents.yMin) : ya.Min;

    // Copied after finishExtents(), which writes the box plots' places into the document's
    // options, so the copy holds them too. The limit texts and hidden axes set from here on go
    // into the copy alone, leaving the user's axis settings as they were.
    options = docOptions;
    adjustBoxPlotOptions(&options);
    options.plane.setRangeTexts(xMinText, xMaxText, yMinText, yMaxText);

    // The merged category list is kept sorted and without repeats whether or not an
    // axis shows it, so every component sees the same positions.
    const QStringList labels = categoryLabelList(categoryValues);
    // Both flags start false, so a drawing without a category axis does not keep the answer of the
    // one before. The document's flag then follows the working copy.
    options.categoryLabelsApplied = false;
    docOptions.categoryLabelsApplied = false;
    if (usesCategoryAxis()) {
        QStringList axisLabels = labels;
        applyCategoryLabels(&extents, &options, &axisLabels, &categoryValues);
        docOptions.categoryLabelsApplied = options.categoryLabelsApplied;
    }

    // Comes after applyCategoryLabels(), which gets the list by pointer and may change it in an
    // override, and before the drawing passes, which need the merged positions in place of each
    // component's own.
    for (TbnGraphComponent *c : components)
        if (c && c->categoryValues != categoryValues)
            c->categoryValues = categoryValues;

    // Laid out even for layoutOnly, because the room test below and the coordinate conversions
    // depend on the new layout.
    plane.setOptionsAndLayout(rect, options.plane, painter, regions);
    if (!layoutOnly)
        plane.drawBackgroundAndGrid(painter);

    // A plot squeezed below one line of numbers would put every value at one level under
    // numbers printed over one another: it shows its axes only, until the page has room.
    const bool room = plane.hasRoomForPlot();
    if (!layoutOnly && room) {
        for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i)
            if (components[i] && isDrawable(docOptions.dataSets[i]))
                components[i]->drawUnderAxes(painter, i, &plane, document, &extents, regions);
    }

    plane.drawAxes(painter, false, !room);

    // All components share one extents object, so bin counts left by the pass under the axes are
    // reset before the pass over them.
    extents.resetBinCounts();

    if (!layoutOnly && room) {
        for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i)
            if (components[i] && isDrawable(docOptions.dataSets[i]))
                components[i]->drawOverAxes(painter, i, &plane, document, &extents, regions);
    }
}

bool TabulonGraphPlane::containsPoint(KvPoint p)
{
    return plane.containsPoint(p.x, p.y);
}

KvPoint TabulonGraphPlane::snapToGrid(KvPoint p, int divisions)
{
    return plane.snapToGrid(p.x, p.y, divisions);
}

KvPoint TabulonGraphPlane::dataToScreen(KvPoint p)
{
    return plane.dataToScreen(p);
}

KvPoint TabulonGraphPlane::screenToData(QPointF p)
{
    return plane.screenToData(p, false);
}

// Label-based axes settle the answer at once. Otherwise a single series that has its columns but
// no category axis is enough for false, while series without their columns have no say. What
// remains also needs a label column in the document to supply the texts.
bool TabulonGraphPlane::usesCategoryAxis()
{
    if (!document)
        return false;
    KvOptionTabulon3 &o = document->options;
    if (o.UseLabelBasedAxes)
        return true;
    for (const KvOptionDataSet &ds : o.dataSets)
        if (ds.hasRequiredColumns() && !ds.hasCategoryAxis(o))
            return false;
    return document->labelColumnCount() > 0;
}

// Runs after the reset and before the first component adds its extents, so an override can start
// them off with bounds of its own.
void TabulonGraphPlane::prepareExtents(KvGraphExtents *)
{
}

// The boxes are placed after the bins are fitted, since their places start from the final data
// maximum, and they raise that maximum themselves. Unset bounds are cleared last; boxSteps() copes
// with a maximum still unset.
void TabulonGraphPlane::finishExtents(KvGraphExtents *e)
{
    e->fitToBins();
    placeBoxPlots(e);
    e->clearUnsetBounds();
}

namespace {

// Step and first position for boxes placed beyond a data maximum: boxes one step apart
// starting clear of the data. An unset, negative or non-finite maximum counts as 0.
void boxSteps(double maximum, double &step, double &next)
{
    if (!std::isfinite(maximum) || maximum < 0)
        maximum = 0;
    if (maximum == 0) {
        step = 1;
        next = 1;
        return;
    }
    // A maximum of 47 gives step 5 and next 55. Next less one step, here 50, still lies above the
    // maximum, so a box between the two stays clear of the data.
    step = std::floor(maximum / 10) + 1;
    next = (std::floor(maximum / step) + 2) * step;
}

} // namespace

// Horizontal boxes stack along y and vertical ones along x, each with its own counter. With a y
// maximum of 47 the first horizontal box gets centre 52.5 and thickness 4, reaching from 50.5 to
// 54.5, and yMax becomes 55; the second gets centre 57.5 and yMax 60. The places are stored in the
// document's options.
void TabulonGraphPlane::placeBoxPlots(KvGraphExtents *e)
{
    if (!document)
        return;
    double a = 1, m = 1, step = 1, l = 1;
    boxSteps(e->yMax, a, m);
    boxSteps(e->xMax, step, l);
    for (KvOptionDataSet &ds : document->options.dataSets) {
        if (!ds.hasRequiredColumns() || ds.ignoreData || !ds.autoBoxPosition)
            continue;
        // Near the top of the double range the next place would overflow: the
        // remaining boxes keep their last place.
        if (ds.graphType == TbnGraphType::boxWhiskerH && std::isfinite(m + a)) {
            e->yMax = m;
            ds.boxPlacedCentre = m - a * 0.5;
            ds.boxPlacedThickness = a * 0.8;
            m += a;
        } else if (ds.graphType == TbnGraphType::boxWhiskerV && std::isfinite(l + step)) {
            e->xMax = l;
            ds.boxPlacedCentre = l - step * 0.5;
            ds.boxPlacedThickness = step * 0.8;
            l += step;
        }
    }
}

void TabulonGraphPlane::adjustBoxPlotOptions(KvOptionTabulon3 *o)
{
    for (const KvOptionDataSet &ds : o->dataSets) {
        // A series without its columns draws nothing, and a document keeps no graph type
        // for it (it reads back with the user's start type): its type must not decide
        // the axes, or a page of box plots reopens with its free axis shown again.
        if (!ds.hasRequiredColumns())
            continue;
        const int t = ds.graphType;
        if (t != TbnGraphType::boxWhiskerH && t != TbnGraphType::boxWhiskerV && t != TbnGraphType::linkGraphH
            && t != TbnGraphType::linkGraphV)
            return;
    }
    // With horizontal and vertical types mixed, the current series decides which axis is hidden.
    // It may itself lack its columns and be of some other type; then no axis is chosen and the
    // options stay unchanged.
    const int t = o->currentDataSet()->graphType;
    KvOptionAxis *axis = nullptr;
    int originStyle = 0;
    if (t == TbnGraphType::boxWhiskerH || t == TbnGraphType::linkGraphH) {
        axis = &o->plane.yAxis;
        originStyle = 2;
    } else if (t == TbnGraphType::boxWhiskerV || t == TbnGraphType::linkGraphV) {
        axis = &o->plane.xAxis;
        originStyle = 3;
    }
    if (!axis)
        return;
    axis->NotateEnd.clear();
    axis->ShowAxis = false;
    axis->ShowTicks = false;
    axis->ShowScale = false;
    o->plane.ShowOriginStyle = originStyle;
}

void TabulonGraphPlane::applyCategoryLabels(KvGraphExtents *e, KvOptionTabulon3 *o, QStringList *labels,
                                            QList<double> *values)
{
    // Here the labels and their values go to the x axis together, whatever categoriesOnX says.
    if (o->UseLabelBasedAxes) {
        o->plane.xAxis.setCategoryLabels(*labels, *values);
    } else {
        // The label column supplies the texts instead, as many as the category axis's maximum asks
        // for, and the labels and values passed in are not used. An empty result becomes one empty
        // text, so the axis gets at least one label.
        QStringList texts;
        if (document)
            document->labelColumnTexts(texts, tbnClampCount(categoriesOnX ? e->xMax : e->yMax), 1);
        if (texts.isEmpty())
            texts.append(QString());
        KvOptionAxis &axis = categoriesOnX ? o->plane.xAxis : o->plane.yAxis;
        axis.setCategoryLabels(texts, QList<double>());
    }
    o->categoryLabelsApplied = true;
}
