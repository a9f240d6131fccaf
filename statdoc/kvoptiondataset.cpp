/*
 * Turns the stored options of one data series into what drawing and storage need. A table indexed
 * by graph type answers how many columns a series takes and how its points are edited, and a
 * second table of field rows drives both the defaults and the settings. Pens and brushes are
 * worked out from the stored fields on each call: a point's own override comes first, then a cycle
 * of the series' look and five accent colours. drawMarker joins these parts, choosing colours and
 * size by highlight state before it hands over to the marker drawer.
 */
#include "kvoptiondataset.h"

#include "kvdrawing.h"
#include "kvoptionfields.h"
#include "kvoptiontabulon3.h"
#include "kvpointmark1.h"
#include "tbnnumeric.h"

#include <QPainter>

// The size goes with the modulus in accentSlot: slot 0 is the series' own look and slots 1 to 5
// read entries 0 to 4, so adding a colour means raising both.
const QColor accentColors[5] = {
    QColor(127, 154, 72), QColor(139, 0, 139), QColor(0, 140, 255), QColor(255, 144, 30), QColor(0, 215, 255)
};

namespace {

// Filled by position in kGraphTypes and in the fallback of graphTypeInfo, so reordering the
// members would silently swap their meanings.
struct GraphTypeInfo
{
    int columns;
    int dataSets;
    int editMode;
};

// Indexed by graph type 1..25.
constexpr GraphTypeInfo kGraphTypes[] = {
    { 1, 24, 1 }, // 1 bar
    { 1, 24, 0 }, // 2 horizontal box and whisker
    { 1, 1, 4 },  // 3 pie
    { 1, 24, 2 }, // 4 line
    { 2, 24, 5 }, // 5 scattergraph
    { 1, 24, 0 }, // 6 dot plot
    { 1, 2, 4 },  // 7 stem and leaf
    { 1, 24, 0 }, // 8 histogram
    { 1, 24, 0 }, // 9 cumulative frequency
    { 1, 24, 3 }, // 10 column
    { 1, 24, 0 }, // 11 frequency polygon
    { 2, 24, 6 }, // 12 residuals
    { 3, 24, 7 }, // 13 triangle
    { 1, 2, 0 },  // 14 back-to-back histogram
    { 1, 24, 0 }, // 15 not implemented
    { 1, 24, 1 }, // 16 stacked bar
    { 1, 24, 3 }, // 17 stacked column
    { 1, 24, 2 }, // 18 vertical box and whisker
    { 1, 24, 0 }, // 19 stacked frequency polygon
    { 1, 24, 0 }, // 20 stacked histogram
    { 1, 24, 0 }, // 21 cumulative histogram
    { 1, 24, 0 }, // 22 stacked cumulative histogram
    { 2, 24, 6 }, // 23 horizontal link
    { 1, 1, 4 },  // 24 divided bar
    { 2, 24, 6 }, // 25 vertical link
};

GraphTypeInfo graphTypeInfo(int graphType)
{
    // The check must come before the lookup, because readStream stores a type from a document
    // without bounding it. Types start at 1, so linkGraphV, 25, reads entry 24, the last one.
    if (graphType < TbnGraphType::barGraph || graphType > TbnGraphType::linkGraphV)
        return { 1, 24, 0 };
    return kGraphTypes[graphType - 1];
}

// r = index mod 6, never negative.
int accentSlot(int index)
{
    // In C++ the remainder takes the sign of the dividend: -1 % 6 is -1, which becomes 5, while 7
    // gives 1. Callers then index accentColors with the result less one, so a negative slot would
    // read before the array.
    const int r = index % 6;
    return r < 0 ? r + 6 : r;
}

QColor withAlpha(QColor c, int alpha)
{
    // Transparency has no bound in the settings or in documents, and QColor accepts only 0 to 255.
    c.setAlpha(tbnClampInt(alpha, 0, 255));
    return c;
}

} // namespace

int graphTypeColumnCount(int graphType)
{
    return graphTypeInfo(graphType).columns;
}

int graphTypeDataSetCount(int graphType)
{
    return graphTypeInfo(graphType).dataSets;
}

int graphTypeEditMode(int graphType)
{
    return graphTypeInfo(graphType).editMode;
}

using DataSetRow = KvOptionFields::Field<KvOptionDataSetFields>;
using KvOptionFields::Kept;
using D = KvOptionDataSetFields;

// A data series' fields: settings key (nullptr: not in the settings), member, the value
// of setDefaults, the value of an absent key (Kept: the field keeps its value). The
// preset gives the pen its width and the brush its style only, and leaves the columns
// to setDefaults; no field is bounded.
static const std::vector<DataSetRow> &dataSetFields()
{
    static const QColor highlight(0, 147, 0);
    // Built once, on first use. The columns, the point styles and the two boxPlaced fields have no
    // row here, so a field added to the record needs a row of its own to get a default or be kept
    // in the settings.
    static const std::vector<DataSetRow> rows = {
        DataSetRow(nullptr, &D::graphType, int(TbnGraphType::stackedHistogram), Kept),
        DataSetRow("PointType", &D::PointType, 3, Kept),
        DataSetRow("PointSize", &D::PointSize, 5, Kept),
        DataSetRow("dsPen", &D::dsPen, Kept, Kept),
        DataSetRow("dsBrush", &D::dsBrush, Kept, Kept),
        DataSetRow("AutoBrush", &D::AutoBrush, true, Kept),
        DataSetRow(nullptr, &D::highlightStyle, 3, Kept),
        DataSetRow("HighlightLineColor", &D::HighlightLineColor, highlight, Kept),
        DataSetRow("HighlightBrushColor", &D::HighlightBrushColor, lightTint(highlight, 0.5), Kept),
        DataSetRow(nullptr, &D::autoHighlightColors, true, Kept),
        DataSetRow("HighlightSize", &D::HighlightSize, 7, Kept),
        DataSetRow("Transparency", &D::Transparency, 150, Kept),
        DataSetRow(nullptr, &D::ignoreData, false, Kept),
        DataSetRow(nullptr, &D::hideGraph, false, Kept),
        DataSetRow("RegressionModel", &D::RegressionModel, 0, Kept),
        DataSetRow("SmoothingType", &D::SmoothingType, 1, Kept),
        DataSetRow("ShowLine", &D::ShowLine, true, Kept),
        DataSetRow("ShowPoints", &D::ShowPoints, true, Kept),
        DataSetRow("FillGaps", &D::FillGaps, true, Kept),
        DataSetRow("CycleLen", &D::CycleLen, 4, Kept),
        DataSetRow("ShowLines", &D::ShowLines, true, Kept),
        DataSetRow("ShowResiduals", &D::ShowResiduals, true, Kept),
        DataSetRow(nullptr, &D::boxPosition, 1.0, Kept),
        DataSetRow(nullptr, &D::boxThickness, 1.0, Kept),
        DataSetRow(nullptr, &D::autoBoxPosition, true, Kept),
    };
    return rows;
}

// The factory values of setDefaults, on the fields alone.
static void applyDefaults(KvOptionDataSetFields &f)
{
    // The pen and brush rows are marked Kept, so the preset passes them over; the lines after it
    // set only the width and the style, and the colours survive a reset.
    KvOptionFields::applyPreset<D>(f, dataSetFields());
    f.columns[0] = f.columns[1] = f.columns[2] = -1;
    f.dsPen.setWidthPoints(0.5);
    f.dsBrush.setStyle(Qt::SolidPattern);
}

// A data series as construction leaves it. Pages and their option records make data
// series by the dozen: they copy this one, made once.
static const KvOptionDataSetFields &constructedFields()
{
    // Being local to the function, the model is made when first asked for, so it is ready even for
    // a series constructed during static initialisation.
    static const KvOptionDataSetFields fields = [] {
        KvOptionDataSetFields f;
        applyDefaults(f);
        return f;
    }();
    return fields;
}

KvOptionDataSet::KvOptionDataSet()
    : KvOptionDataSetFields(constructedFields())
{
}

// A QObject cannot be copied, so the new series starts with a fresh one: no parent, no object name
// and no connections, only the fields.
KvOptionDataSet::KvOptionDataSet(const KvOptionDataSet &other)
    : QObject(), KvOptionDataSetFields(other)
{
}

// Only the fields change hands; the target keeps its own parent and connections. readStream relies
// on this when it assigns a finished record to the live series.
KvOptionDataSet &KvOptionDataSet::operator=(const KvOptionDataSet &other)
{
    KvOptionDataSetFields::operator=(other);
    return *this;
}

void KvOptionDataSet::setDefaults()
{
    applyDefaults(*this);
}

void KvOptionDataSet::writeSettings(const QString &group) const
{
    KvOptionFields::writeGroup<D>(group, *this, dataSetFields());
}

void KvOptionDataSet::writeSettings(KvSettings &settings, const QString &group) const
{
    KvOptionFields::writeGroup<D>(settings, group, *this, dataSetFields());
}

void KvOptionDataSet::readSettings(const QString &group)
{
    const KvSettings settings;
    readSettings(KvSettingsReader(settings), group);
}

void KvOptionDataSet::readSettings(const KvSettingsReader &settings, const QString &group)
{
    KvOptionFields::readSettings<D>(settings, group, *this, dataSetFields());
}

int KvOptionDataSet::columnCount() const
{
    return graphTypeColumnCount(graphType);
}

bool KvOptionDataSet::hasRequiredColumns() const
{
    // Only the columns the graph type uses are checked: with { 4, 7, -1 } a scattergraph, which
    // takes two, is complete, but a triangle graph, which takes three, is not.
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columns[i] == -1)
            return false;
    return true;
}

int KvOptionDataSet::editMode() const
{
    return graphTypeEditMode(graphType);
}

bool KvOptionDataSet::hasCategoryAxis(const KvOptionTabulon3 &options) const
{
    switch (graphType) {
    case TbnGraphType::barGraph:
    case TbnGraphType::columnGraph:
    case TbnGraphType::stackedBarGraph:
    case TbnGraphType::stackedColumnGraph:
        return true;
    // A line graph has categories only when the page is set to label its points, so the answer can
    // change without the series changing.
    case TbnGraphType::lineGraph:
        return options.lineGraphUsesLabels;
    default:
        return false;
    }
}

KvPen KvOptionDataSet::dottedPen() const
{
    KvPen p = dsPen;
    p.setStyle(Qt::DotLine);
    return p;
}

KvPen KvOptionDataSet::effectivePen() const
{
    KvPen p = dsPen;
    // Styles 2 and 3 recolour a highlighted point; style 1 only changes its size, which drawMarker
    // handles, so the series' pen passes through unaltered.
    if (highlightStyle == 2 || highlightStyle == 3)
        p.setColor(HighlightLineColor);
    return p;
}

QBrush KvOptionDataSet::effectiveBrush() const
{
    QBrush b = dsBrush;
    if (highlightStyle == 2 || highlightStyle == 3)
        b.setColor(AutoBrush ? HighlightLineColor : HighlightBrushColor);
    return b;
}

QBrush KvOptionDataSet::fillBrush() const
{
    QBrush b = dsBrush;
    // Transparency is used as the alpha, so a larger value is more opaque: 0 is invisible, 255 is
    // solid, and the default 150 is about 59 percent opaque.
    b.setColor(withAlpha(AutoBrush ? dsPen.color() : dsBrush.color(), Transparency));
    b.setStyle(Qt::SolidPattern);
    return b;
}

QBrush KvOptionDataSet::shadedFillBrush(double factor) const
{
    QBrush b = dsBrush;
    // The alpha is set after the tint, so the result has the alpha of Transparency whatever the
    // tint returns.
    b.setColor(withAlpha(lightTint(AutoBrush ? dsPen.color() : dsBrush.color(), factor), Transparency));
    b.setStyle(Qt::SolidPattern);
    return b;
}

QColor KvOptionDataSet::displayColor() const
{
    if (ignoreData || hideGraph)
        return QColor(200, 200, 200);
    return dsPen.color();
}

KvPen KvOptionDataSet::accentPen(int index) const
{
    const int r = accentSlot(index);
    KvPen p = dsPen;
    // Points 0, 6, 12 and so on keep the series' colour, and point 7 takes accentColors[0]. Width
    // and style come from the series' pen in each case.
    if (r != 0)
        p.setColor(accentColors[r - 1]);
    return p;
}

QBrush KvOptionDataSet::accentBrush(int index) const
{
    const int r = accentSlot(index);
    QBrush b = dsBrush;
    if (r != 0)
        b.setColor(withAlpha(accentColors[r - 1], Transparency));
    return b;
}

int KvOptionDataSet::findPointStyle(int index) const
{
    // Returns a position in pointStyles, not a point number. Where two overrides name the same
    // point, the first one wins.
    for (int i = 0; i < pointStyles.size(); ++i)
        if (pointStyles.at(i).pointIndex == index)
            return i;
    return -1;
}

KvPen KvOptionDataSet::pointPen(int index) const
{
    const int i = findPointStyle(index);
    return i >= 0 ? pointStyles.at(i).pen : accentPen(index);
}

int KvOptionDataSet::pointAlpha(int index) const
{
    const int i = findPointStyle(index);
    return i >= 0 ? pointStyles.at(i).alpha : Transparency;
}

QBrush KvOptionDataSet::pointBrush(int index) const
{
    const int i = findPointStyle(index);
    QBrush b = i >= 0 ? pointStyles.at(i).brush : accentBrush(index);
    // With AutoBrush on, the first point's fill follows its pen, even where an override supplies
    // the brush. The other points keep the brush found above.
    if (AutoBrush && index == 0)
        b.setColor(withAlpha(pointPen(0).color(), Transparency));
    return b;
}

void KvOptionDataSet::setPointBrush(int index, const QBrush &brush)
{
    // The first point stands for the whole series, so its brush is stored as the series' brush.
    // AutoBrush has to go off, or pointBrush(0) would replace the chosen colour with the pen's.
    if (index == 0) {
        dsBrush = brush;
        AutoBrush = false;
        return;
    }
    const int i = findPointStyle(index);
    if (i >= 0) {
        pointStyles[i].brush = brush;
        return;
    }
    KvPointStyle s;
    // The pen and alpha are read while the point still has no override, so they capture its
    // present look and only the brush changes. Point 8, for example, keeps accentColors[1] as its
    // pen, and from then on no longer follows the series' pen.
    s.pen = pointPen(index);
    s.brush = brush;
    s.alpha = pointAlpha(index);
    s.pointIndex = index;
    pointStyles.append(s);
}

KvOptionDataSet KvOptionDataSet::unshared() const
{
    KvOptionDataSet copy(*this);
    copy.dsPen = dsPen.unshared();
    copy.dsBrush = unsharedBrush(dsBrush);
    return copy;
}

void KvOptionDataSet::drawMarker(QPainter *painter, QPointF point, bool highlighted, double scale) const
{
    // One marker drawer per thread, set up anew for every marker: a drawer made for
    // every marker would parse its pen's default width text each time, and one drawer
    // for the whole program would be set up by two threads at once when graphs draw
    // their marks on several threads.
    static thread_local KvPointMark1 drawer;
    KvPointMark1 *const mark = &drawer;
    double size;
    if (!highlighted) {
        mark->pen = pen();
        mark->brush = fillBrush();
        size = PointSize * scale;
    } else {
        // With scale 2 and the default sizes, styles 1 and 3 give 7 * 2 = 14 and style 2 gives 5 *
        // 2 = 10. With another style a highlighted point gets no marker at all.
        if (highlightStyle == 1 || highlightStyle == 3)
            size = HighlightSize * scale;
        else if (highlightStyle == 2)
            size = PointSize * scale;
        else
            return;
        mark->pen = effectivePen();
        QBrush b = effectiveBrush();
        b.setColor(withAlpha(b.color(), Transparency));
        mark->brush = b;
    }
    mark->draw(painter, KvPoint(point.x(), point.y()), PointType, size);
}

void KvOptionDataSet::drawHollowMarker(QPainter *painter, QPointF point, bool highlighted, double scale)
{
    // The series is changed for the length of one call and then put back, so, unlike drawMarker,
    // this must not run while another thread uses the same series.
    const bool autoBrush = AutoBrush;
    const bool autoHighlight = autoHighlightColors;
    const QColor brushColor = dsBrush.color();
    const QColor highlightBrush = HighlightBrushColor;
    // While AutoBrush is on, the fill takes the pen or highlight line colour and the white set
    // below would go unused. The white still gets the alpha of Transparency, so at 150 the
    // background shows through.
    AutoBrush = false;
    autoHighlightColors = false;
    dsBrush.setColor(Qt::white);
    HighlightBrushColor = Qt::white;
    drawMarker(painter, point, highlighted, scale);
    AutoBrush = autoBrush;
    autoHighlightColors = autoHighlight;
    dsBrush.setColor(brushColor);
    HighlightBrushColor = highlightBrush;
}
