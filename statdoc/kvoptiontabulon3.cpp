#include "kvoptiontabulon3.h"

#include "kvdrawing.h"
#include "kvutilities.h"

namespace {

struct PaletteEntry
{
    QColor pen;
    int pointType;
};

// Colours and markers of the first six data series after a factory reset.
const PaletteEntry kPalette[6] = {
    { QColor(128, 0, 0), 3 },   { QColor(0, 128, 0), 4 },   { QColor(128, 128, 0), 1 },
    { QColor(0, 0, 128), 6 },   { QColor(128, 0, 128), 5 }, { QColor(0, 128, 128), 2 },
};

} // namespace

KvOptionTabulon3::KvOptionTabulon3()
    : StemLeaf_High(QStringLiteral("H")),
      StemLeaf_Low(QStringLiteral("L")),
      StemLeaf_Font(defaultFont()),
      StemLeaf_FontColor(Qt::black)
{
    // Fonts and font colours keep their construction values (QFont(), an invalid
    // colour) until a reset or a read; everything else takes its factory value.
    setFactoryFields();
}

KvOptionTabulon3::KvOptionTabulon3(const KvOptionTabulon3 &other)
    : KvOptionTabulon3()
{
    assign(other);
    versionTag = other.versionTag;
    Resolution_Clipboard = other.Resolution_Clipboard;
    Resolution_OLE = other.Resolution_OLE;
    Resolution_SaveAs = other.Resolution_SaveAs;
}

KvOptionTabulon3 &KvOptionTabulon3::operator=(const KvOptionTabulon3 &other)
{
    if (this != &other)
        assign(other);
    return *this;
}

KvOptionTabulon3::~KvOptionTabulon3() = default;

void KvOptionTabulon3::setFactoryFields()
{
    for (int i = 0; i < DataSetCount; ++i) {
        KvOptionDataSet &ds = dataSets[i];
        ds.setDefaults();
        if (i < 6) {
            ds.dsPen.setColor(kPalette[i].pen);
            ds.dsBrush.setColor(lightTint(kPalette[i].pen, 0.5));
            ds.PointType = kPalette[i].pointType;
        }
        ds.graphType = TbnGraphType::stackedHistogram;
        ds.RegressionModel = 0;
        ds.boxPosition = i + 0.5;
        ds.boxThickness = 0.8;
    }
    for (bool &q : quickStats)
        q = false;
    title.clear();
    General_TitleEqn = false;
    General_ShowLegend = false;
    lineGraphUsesLabels = true;
    BarCol_DeleteGap = false;
    BarCol_WidthRatio = 0.4;
    PieGraph_SectorShow = 0;
    PieGraph_DisplayType = 0;
    PieGraph_AngledText = false;
    BoxPlot_StatType = 0;
    BoxPlot_ShowOutliers = true;
    BoxPlot_DifferentiateOutliers = true;
    BoxPlot_ShowConfidenceIntervalNZ = false;
    CFPlot_ShowFreq = 0;
    CFPlot_ShowDots = false;
    CFPlot_ShowArrow = true;
    ScatterGraph_JoinDots = false;
    ResidualsGraph_JoinDots = true;
    Histogram_NumberGroups = 12;
    Histogram_Width = -1.0;
    Histogram_StartGroups = 0.0;
    Histogram_AutoStartGroups = true;
    Histogram_ShowFreq = 0;
    UseLabelBasedAxes = false;
    StemLeaf_SortData = false;
    stemLeafSortLeft = false;
    StemLeaf_RoundLeaf = true;
    StemLeaf_AllowSplit = false;
    StemLeaf_High = QStringLiteral("H");
    StemLeaf_Low = QStringLiteral("L");
    StemLeaf_NumStems = 12;
    StemLeaf_Reverse = false;
    StemLeaf_Spaces = false;
    FreqPoly_ShowEnds = true;
    Picto_Orientate = 0;
    reservedA = 11859;
    reservedB = -9141;
    LinkGraph_AddArrow = false;
    plane.setDefaults(4, QStringLiteral("Plane"));
}

void KvOptionTabulon3::resetToDefaults()
{
    setFactoryFields();
    drawScale = 1.0;
    General_TitleFont = defaultFont();
    General_TitleFont.setPointSize(15);
    General_AncillaryFont = defaultFont();
    General_LegendFont = defaultFont();
    General_TitleFont_Color = Qt::black;
    General_AncillaryFont_Color = Qt::black;
    General_LegendFont_Color = Qt::black;
    readSettings(QStringLiteral("Tbn"));
}

void KvOptionTabulon3::assign(const KvOptionTabulon3 &o)
{
    if (this == &o)
        return;
    title = o.title;
    General_TitleEqn = o.General_TitleEqn;
    General_TitleFont = o.General_TitleFont;
    General_TitleFont_Color = o.General_TitleFont_Color;
    General_AncillaryFont = o.General_AncillaryFont;
    General_AncillaryFont_Color = o.General_AncillaryFont_Color;
    General_ShowLegend = o.General_ShowLegend;
    General_LegendFont = o.General_LegendFont;
    General_LegendFont_Color = o.General_LegendFont_Color;
    General_StartGraphType = o.General_StartGraphType;
    lineGraphUsesLabels = o.lineGraphUsesLabels;
    BarCol_DeleteGap = o.BarCol_DeleteGap;
    BarCol_WidthRatio = o.BarCol_WidthRatio;
    PieGraph_SectorShow = o.PieGraph_SectorShow;
    PieGraph_DisplayType = o.PieGraph_DisplayType;
    PieGraph_AngledText = o.PieGraph_AngledText;
    BoxPlot_StatType = o.BoxPlot_StatType;
    BoxPlot_ShowOutliers = o.BoxPlot_ShowOutliers;
    BoxPlot_DifferentiateOutliers = o.BoxPlot_DifferentiateOutliers;
    BoxPlot_ShowConfidenceIntervalNZ = o.BoxPlot_ShowConfidenceIntervalNZ;
    CFPlot_ShowFreq = o.CFPlot_ShowFreq;
    CFPlot_ShowDots = o.CFPlot_ShowDots;
    CFPlot_ShowArrow = o.CFPlot_ShowArrow;
    ScatterGraph_JoinDots = o.ScatterGraph_JoinDots;
    ResidualsGraph_JoinDots = o.ResidualsGraph_JoinDots;
    Histogram_NumberGroups = o.Histogram_NumberGroups;
    Histogram_Width = o.Histogram_Width;
    Histogram_StartGroups = o.Histogram_StartGroups;
    Histogram_AutoStartGroups = o.Histogram_AutoStartGroups;
    Histogram_ShowFreq = o.Histogram_ShowFreq;
    UseLabelBasedAxes = o.UseLabelBasedAxes;
    StemLeaf_SortData = o.StemLeaf_SortData;
    stemLeafSortLeft = o.stemLeafSortLeft;
    StemLeaf_RoundLeaf = o.StemLeaf_RoundLeaf;
    StemLeaf_AllowSplit = o.StemLeaf_AllowSplit;
    StemLeaf_High = o.StemLeaf_High;
    StemLeaf_Low = o.StemLeaf_Low;
    StemLeaf_NumStems = o.StemLeaf_NumStems;
    StemLeaf_Reverse = o.StemLeaf_Reverse;
    StemLeaf_Spaces = o.StemLeaf_Spaces;
    StemLeaf_Font = o.StemLeaf_Font;
    StemLeaf_FontColor = o.StemLeaf_FontColor;
    FreqPoly_ShowEnds = o.FreqPoly_ShowEnds;
    Picto_Orientate = o.Picto_Orientate;
    reservedA = o.reservedA;
    reservedB = o.reservedB;
    for (int i = 0; i < QuickStatsCount; ++i)
        quickStats[i] = o.quickStats[i];
    LinkGraph_AddArrow = o.LinkGraph_AddArrow;
    plane.copyFrom(o.plane);
    for (int i = 0; i < DataSetCount; ++i)
        dataSets[i] = o.dataSets[i];
    categoryLabelsApplied = o.categoryLabelsApplied;
    drawScale = o.drawScale;
}

int KvOptionTabulon3::availableDataSetCount() const
{
    return graphTypeDataSetCount(dataSets[0].graphType);
}

bool KvOptionTabulon3::assignColumnToFreeSlot(int column)
{
    if (column < 0 || column > 25)
        return false;
    for (KvOptionDataSet &ds : dataSets) {
        const int n = ds.columnCount();
        for (int j = 0; j < n; ++j) {
            if (ds.columns[j] == -1) {
                ds.columns[j] = column;
                return true;
            }
        }
    }
    return false;
}

bool KvOptionTabulon3::isColumnUsed(int column) const
{
    for (const KvOptionDataSet &ds : dataSets) {
        const int n = ds.columnCount();
        for (int j = 0; j < n; ++j)
            if (ds.columns[j] == column)
                return true;
    }
    return false;
}

KvOptionDataSet *KvOptionTabulon3::currentDataSet()
{
    for (KvOptionDataSet &ds : dataSets)
        if (ds.hasRequiredColumns())
            return &ds;
    return &dataSets[0];
}
