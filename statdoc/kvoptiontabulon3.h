#ifndef KVOPTIONTABULON3_H
#define KVOPTIONTABULON3_H

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QString>

#include "kvoptiondataset.h"
#include "kvoptionplane5.h"

class KvSettingsReader;

// The fields of the page options (the class below adds the operations).
struct KvOptionTabulon3Fields
{
    static constexpr int DataSetCount = 24;
    static constexpr int QuickStatsCount = 26;

    QString title;
    bool General_TitleEqn = false;
    QFont General_TitleFont;
    QColor General_TitleFont_Color;
    QFont General_AncillaryFont;
    QColor General_AncillaryFont_Color;
    bool General_ShowLegend = false;
    QFont General_LegendFont;
    QColor General_LegendFont_Color;
    int General_StartGraphType = TbnGraphType::stackedHistogram;
    bool lineGraphUsesLabels = true;
    bool BarCol_DeleteGap = false;
    double BarCol_WidthRatio = 0.4;
    int PieGraph_SectorShow = 0;
    int PieGraph_DisplayType = 0;
    bool PieGraph_AngledText = false;
    int BoxPlot_StatType = 0;
    bool BoxPlot_ShowOutliers = true;
    bool BoxPlot_DifferentiateOutliers = true;
    bool BoxPlot_ShowConfidenceIntervalNZ = false;
    int CFPlot_ShowFreq = 0;
    bool CFPlot_ShowDots = false;
    bool CFPlot_ShowArrow = true;
    bool ScatterGraph_JoinDots = false;
    bool ResidualsGraph_JoinDots = true;
    int Histogram_NumberGroups = 12;
    double Histogram_Width = -1.0;
    double Histogram_StartGroups = 0.0;
    bool Histogram_AutoStartGroups = true;
    int Histogram_ShowFreq = 0;
    bool UseLabelBasedAxes = false;
    bool StemLeaf_SortData = false;
    bool stemLeafSortLeft = false;
    bool StemLeaf_RoundLeaf = true;
    bool StemLeaf_AllowSplit = false;
    QString StemLeaf_High;
    QString StemLeaf_Low;
    int StemLeaf_NumStems = 12;
    bool StemLeaf_Reverse = false;
    bool StemLeaf_Spaces = false;
    QFont StemLeaf_Font;
    QColor StemLeaf_FontColor;
    bool FreqPoly_ShowEnds = true;
    int Picto_Orientate = 0;
    int reservedA = 11859;
    int reservedB = -9141;
    bool quickStats[QuickStatsCount] = {};
    bool LinkGraph_AddArrow = false;
    KvOptionPlane5 plane;
    KvOptionDataSet dataSets[DataSetCount];
    // assign copies neither the version tag nor the three resolutions: the target
    // keeps its own (the copy constructor copies them).
    QString versionTag;
    bool categoryLabelsApplied = false;
    // Size factor of markers and of the title and legend fonts; not stored.
    double drawScale = 1.0;
    int Resolution_Clipboard = 300;
    int Resolution_OLE = 300;
    int Resolution_SaveAs = 72;
};

// Everything a graph page shows besides its data: title and fonts, the options of
// each kind of graph, the plane options, the 24 data series and the per-column
// quick-statistics flags. Stored as the user's defaults in the settings group "Tbn"
// and as the options block at the head of each page in the document file.
class KvOptionTabulon3 : public KvOptionTabulon3Fields
{
public:
    KvOptionTabulon3();
    // A new record with every field of other, the version tag and the resolutions too;
    // the axes keep their construction placement (axis assignment leaves it).
    KvOptionTabulon3(const KvOptionTabulon3 &other);
    KvOptionTabulon3 &operator=(const KvOptionTabulon3 &other);
    virtual ~KvOptionTabulon3();
    // Copies every option except the version tag and the three resolutions.
    virtual void assign(const KvOptionTabulon3 &other);

    // Factory values and palette, then the user's defaults from "Tbn".
    void resetToDefaults();
    // The same from the given reader.
    void resetToDefaults(const KvSettingsReader &settings);
    // The same for a record as constructed (a new page's options): while the settings
    // are unchanged, a copy of the record the last such reset made.
    void resetNewToDefaults();

    int availableDataSetCount() const;
    bool assignColumnToFreeSlot(int column);
    bool isColumnUsed(int column) const;
    KvOptionDataSet *currentDataSet();

    void writeSettings(const QString &group) const;
    // From the program's settings, or from the given reader (the page options, their
    // plane and data series all from the one reader).
    void readSettings(const QString &group);
    void readSettings(const KvSettingsReader &settings, const QString &group);
    void writeStream(QDataStream &out);
    void readStream(QDataStream &in);
    // Old "Tbn2a"/"Tbn2" blocks; returns the tag read.
    QString readLegacyStream(QDataStream &in);

private:
    // Construction as it is done once, for the record every other construction copies.
    struct Factory
    {
    };
    explicit KvOptionTabulon3(Factory);
    static const KvOptionTabulon3Fields &constructed();

    void setFactoryFields();
    void readBlockFields(QDataStream &in);
    void clampBoundedFields();
};

#endif
