/*
 * Builds, resets, copies and stores the options of a graph page. One table, fields(), ties members
 * to settings keys, factory values and bounds; the preset, the settings read and write and the
 * bounding all walk it, so a new plain option needs its row there. A reset lays down factory
 * values first and then reads the settings over them. Four statistics conventions live in the
 * shared object from tabulonCompatibility(), not in the record, so reading settings into one
 * record changes them for all users of that object.
 */
#include "kvoptiontabulon3.h"

#include "kvdrawing.h"
#include "kvoptionfields.h"
#include "kvsettings.h"
#include "kvsettingsvalues.h"
#include "kvutilities.h"
#include "tabuloncompatibility.h"

#include <QMutex>

#include <memory>

namespace {

// The pen colour also yields the series' brush, as a lighter tint, so it has no entry of its own.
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

using PageRow = KvOptionFields::Field<KvOptionTabulon3Fields>;
using KvOptionFields::Kept;
using T = KvOptionTabulon3Fields;

// The page options' own fields: settings key (nullptr: not in the settings), member,
// the factory value, the value of an absent key, bounds. The factory values leave the
// fonts and font colours alone (construction and resetToDefaults give them theirs), and
// General_StartGraphType. Four keys of the group hold the statistics conventions
// instead of fields of this record (see writeSettings).
static const std::vector<PageRow> &fields()
{
    // Made at the first call and kept: if defaultFont() later returns another font, these rows
    // still hold the first one, while resetToDefaults asks for it anew.
    static const QFont font = defaultFont();
    static const QColor black(Qt::black);
    // The factory value and the value of an absent key may differ. Histogram_NumberGroups is 12 in
    // a record just constructed, but 10 once a settings group without that key has been read.
    static const std::vector<PageRow> rows = {
        PageRow(nullptr, &T::title, QString(), Kept),
        PageRow("General_TitleEqn", &T::General_TitleEqn, false, false),
        PageRow("General_TitleFont", &T::General_TitleFont, Kept, font),
        PageRow("General_TitleFont_Color", &T::General_TitleFont_Color, Kept, black),
        PageRow("General_AncillaryFont", &T::General_AncillaryFont, Kept, font),
        PageRow("General_AncillaryFont_Color", &T::General_AncillaryFont_Color, Kept, black),
        PageRow("General_ShowLegend", &T::General_ShowLegend, false, false),
        PageRow("General_LegendFont", &T::General_LegendFont, Kept, font),
        PageRow("General_LegendFont_Color", &T::General_LegendFont_Color, Kept, black),
        PageRow("General_StartGraphType", &T::General_StartGraphType, Kept, 20, 0, 26),
        PageRow(nullptr, &T::lineGraphUsesLabels, true, Kept),
        PageRow("BarCol_DeleteGap", &T::BarCol_DeleteGap, false, false),
        PageRow("BarCol_WidthRatio", &T::BarCol_WidthRatio, 0.4, 0.4, 0.01, 0.5),
        PageRow("PieGraph_SectorShow", &T::PieGraph_SectorShow, 0, 0),
        PageRow("PieGraph_DisplayType", &T::PieGraph_DisplayType, 0, 0),
        PageRow("PieGraph_AngledText", &T::PieGraph_AngledText, false, true),
        PageRow("BoxPlot_StatType", &T::BoxPlot_StatType, 0, 0),
        PageRow("BoxPlot_ShowOutliers", &T::BoxPlot_ShowOutliers, true, true),
        PageRow("BoxPlot_DifferentiateOutliers", &T::BoxPlot_DifferentiateOutliers, true, true),
        PageRow("BoxPlot_ShowConfidenceIntervalNZ", &T::BoxPlot_ShowConfidenceIntervalNZ, false, false),
        PageRow("CFPlot_ShowFreq", &T::CFPlot_ShowFreq, 0, 0),
        PageRow("CFPlot_ShowDots", &T::CFPlot_ShowDots, false, false),
        PageRow("CFPlot_ShowArrow", &T::CFPlot_ShowArrow, true, false),
        PageRow("ScatterGraph_JoinDots", &T::ScatterGraph_JoinDots, false, false),
        PageRow("ResidualsGraph_JoinDots", &T::ResidualsGraph_JoinDots, true, true),
        PageRow("Histogram_NumberGroups", &T::Histogram_NumberGroups, 12, 10),
        PageRow("Histogram_Width", &T::Histogram_Width, -1.0, -1.0), // automatic unless a width is stored
        PageRow("Histogram_StartGroups", &T::Histogram_StartGroups, 0.0, 0.0),
        PageRow("Histogram_AutoStartGroups", &T::Histogram_AutoStartGroups, true, true),
        PageRow("Histogram_ShowFreq", &T::Histogram_ShowFreq, 0, 0),
        PageRow("UseLabelBasedAxes", &T::UseLabelBasedAxes, false, false),
        PageRow("StemLeaf_SortData", &T::StemLeaf_SortData, false, true), // sets stemLeafSortLeft too
        PageRow(nullptr, &T::stemLeafSortLeft, false, Kept),
        PageRow("StemLeaf_RoundLeaf", &T::StemLeaf_RoundLeaf, true, false),
        PageRow("StemLeaf_AllowSplit", &T::StemLeaf_AllowSplit, false, false),
        PageRow("StemLeaf_High", &T::StemLeaf_High, "H", "H"),
        PageRow("StemLeaf_Low", &T::StemLeaf_Low, "L", "L"),
        PageRow("StemLeaf_NumStems", &T::StemLeaf_NumStems, 12, 15),
        PageRow("StemLeaf_Reverse", &T::StemLeaf_Reverse, false, false),
        PageRow("StemLeaf_Spaces", &T::StemLeaf_Spaces, false, false),
        PageRow("StemLeaf_Font", &T::StemLeaf_Font, Kept, font),
        PageRow("StemLeaf_FontColor", &T::StemLeaf_FontColor, Kept, black),
        PageRow("LinkGraph_AddArrow", &T::LinkGraph_AddArrow, false, false),
        PageRow("FreqPoly_ShowEnds", &T::FreqPoly_ShowEnds, true, true),
        PageRow("Picto_Orientate", &T::Picto_Orientate, 0, 0),
        PageRow(nullptr, &T::reservedA, 11859, Kept),
        PageRow(nullptr, &T::reservedB, -9141, Kept),
        PageRow("Resolution_Clipboard", &T::Resolution_Clipboard, Kept, 300),
        PageRow("Resolution_SaveAs", &T::Resolution_SaveAs, Kept, 72),
        PageRow("Resolution_OLE", &T::Resolution_OLE, Kept, 300),
    };
    return rows;
}

// The tag argument keeps this constructor apart from the default one, which copies constructed().
// If constructed() used the default constructor, it would call itself while its static is still
// being made.
KvOptionTabulon3::KvOptionTabulon3(Factory)
{
    // Fonts and font colours keep their construction values (QFont(), an invalid
    // colour) until a reset or a read, except the stem-and-leaf font; everything else
    // takes its factory value.
    StemLeaf_Font = defaultFont();
    StemLeaf_FontColor = Qt::black;
    setFactoryFields();
}

// Every page, every graph drawn and every record read makes option records: they copy
// one record made once, which is what making each anew gives.
const KvOptionTabulon3Fields &KvOptionTabulon3::constructed()
{
    // Only the fields part of the temporary record is kept. A static local is initialised once
    // even if several threads arrive together.
    static const KvOptionTabulon3Fields fields = KvOptionTabulon3(Factory());
    return fields;
}

KvOptionTabulon3::KvOptionTabulon3()
    : KvOptionTabulon3Fields(constructed())
{
}

KvOptionTabulon3::KvOptionTabulon3(const KvOptionTabulon3 &other)
    : KvOptionTabulon3()
{
    // The base assignment is called directly because assign would leave the version tag and the
    // resolutions at their constructed values.
    KvOptionTabulon3Fields::operator=(other);
}

KvOptionTabulon3 &KvOptionTabulon3::operator=(const KvOptionTabulon3 &other)
{
    // assign is virtual, so an override in a derived class also governs plain assignment.
    if (this != &other)
        assign(other);
    return *this;
}

KvOptionTabulon3::~KvOptionTabulon3() = default;

// Leaves versionTag, categoryLabelsApplied, drawScale and the fields whose factory value is Kept
// as they were. On a used record the result therefore still carries some of its past.
void KvOptionTabulon3::setFactoryFields()
{
    for (int i = 0; i < DataSetCount; ++i) {
        KvOptionDataSet &ds = dataSets[i];
        // Comes first, so that the palette and the values below override the series' own defaults.
        ds.setDefaults();
        // Series 0 to 5 take the palette; 6 to 23 keep the pen, brush and marker that setDefaults
        // gave them.
        if (i < 6) {
            ds.dsPen.setColor(kPalette[i].pen);
            ds.dsBrush.setColor(lightTint(kPalette[i].pen, 0.5));
            ds.PointType = kPalette[i].pointType;
        }
        ds.graphType = TbnGraphType::stackedHistogram;
        ds.RegressionModel = 0;
        // Neighbouring positions lie 1 apart: 0.5 for series 0, 23.5 for the last.
        ds.boxPosition = i + 0.5;
        ds.boxThickness = 0.8;
    }
    for (bool &q : quickStats)
        q = false;
    KvOptionFields::applyPreset<T>(*this, fields());
    plane.setDefaults(4, QStringLiteral("Plane"));
}

void KvOptionTabulon3::resetToDefaults()
{
    // Every new page comes here: the settings as last read, unless they changed since.
    resetToDefaults(KvSettingsReader::current());
}

// Call this only on a record as constructed. The final assignment also replaces fields that a
// reset leaves alone, such as the version tag, so a used record would lose its own.
void KvOptionTabulon3::resetNewToDefaults()
{
    // Every page read from a file is made new first: the fields the reset gives such a
    // record and the conventions it sets follow from the settings read alone.
    struct Made
    {
        // The settings the cached record was made from; comparing them with the current ones
        // decides whether it can be used again.
        KvSettingsReader settings;
        KvOptionTabulon3Fields fields;
        int quartile, percentile, seasonalised;
        bool sampleSD;
    };
    static QMutex mutex;
    static std::unique_ptr<Made> made;
    const KvSettingsReader settings = KvSettingsReader::current();
    // Held to the end of the method: another thread could otherwise replace the cached record
    // while its fields are being copied out.
    QMutexLocker lock(&mutex);
    TabulonCompatibility &conventions = tabulonCompatibility();
    if (!made || !made->settings.sameKeptValues(settings)) {
        // The cached record is made from a new one, not from this one, so nothing the caller's
        // record holds can reach later pages.
        KvOptionTabulon3 fresh;
        fresh.resetToDefaults(settings);
        // Taken after the reset, because reading the settings is what gives the conventions their
        // values.
        made.reset(new Made{settings, fresh, conventions.CalcQuartile, conventions.CalcPercentile,
                            conventions.CalcSeasonalised, conventions.ShowSampleSD});
    } else {
        // No settings are read on this path, so the conventions are put back by hand. If the
        // settings gave a CalcQuartile of 0 and it has since become 2, it returns to 0 here, just
        // as a full reset would have it.
        conventions.CalcQuartile = made->quartile;
        conventions.CalcPercentile = made->percentile;
        conventions.CalcSeasonalised = made->seasonalised;
        conventions.ShowSampleSD = made->sampleSD;
    }
    KvOptionTabulon3Fields::operator=(made->fields);
}

void KvOptionTabulon3::resetToDefaults(const KvSettingsReader &settings)
{
    setFactoryFields();
    // Has no row in the table, so neither the preset nor the settings would bring it back to 1.
    drawScale = 1.0;
    General_TitleFont = defaultFont();
    General_TitleFont.setPointSize(15);
    General_AncillaryFont = defaultFont();
    General_LegendFont = defaultFont();
    General_TitleFont_Color = Qt::black;
    General_AncillaryFont_Color = Qt::black;
    General_LegendFont_Color = Qt::black;
    // Must come last, or the values set above would replace the user's stored ones.
    readSettings(settings, QStringLiteral("Tbn"));
}

void KvOptionTabulon3::assign(const KvOptionTabulon3 &o)
{
    if (this == &o)
        return;
    // Setting these four aside and assigning the whole base means that a field added to the struct
    // is copied without a change here.
    const QString tag = versionTag;
    const int clipboard = Resolution_Clipboard, ole = Resolution_OLE, saveAs = Resolution_SaveAs;
    KvOptionTabulon3Fields::operator=(o);
    versionTag = tag;
    Resolution_Clipboard = clipboard;
    Resolution_OLE = ole;
    Resolution_SaveAs = saveAs;
}

void KvOptionTabulon3::writeSettings(const QString &group) const
{
    // Every group into one settings object, written to the file once: each write
    // rewrites the whole file.
    KvSettings s;
    s.beginGroup(group);
    KvOptionFields::writeSettings<T>(s, *this, fields());
    // These values come from the shared object, so the group receives the conventions now in
    // force, whichever record is written.
    const TabulonCompatibility &conventions = tabulonCompatibility();
    s.setValue(QStringLiteral("CalcQuartile"), conventions.CalcQuartile);
    s.setValue(QStringLiteral("CalcPercentile"), conventions.CalcPercentile);
    s.setValue(QStringLiteral("CalcSeasonalised"), conventions.CalcSeasonalised);
    s.setValue(QStringLiteral("ShowSampleSD"), conventions.ShowSampleSD);
    // The plane and the series are given the full group name themselves, so this group is closed
    // before they write.
    s.endGroup();
    plane.writeSettings(s, group);
    // With the group "Tbn" the series go to "Tbn - DataSet 0" up to "Tbn - DataSet 23".
    // readSettings builds the same names, so the two must change together.
    for (int i = 0; i < DataSetCount; ++i)
        dataSets[i].writeSettings(s, group + QStringLiteral(" - DataSet %1").arg(i));
    s.sync();
}

void KvOptionTabulon3::readSettings(const QString &group)
{
    // Opens the settings itself, whereas resetToDefaults() uses the reader that
    // KvSettingsReader::current() hands out.
    const KvSettings settings;
    readSettings(KvSettingsReader(settings), group);
}

void KvOptionTabulon3::readSettings(const KvSettingsReader &settings, const QString &group)
{
    KvOptionFields::readSettings<T>(settings, group, *this, fields());
    stemLeafSortLeft = StemLeaf_SortData;
    // Has to precede the loop below, which copies General_StartGraphType into the series: a stored
    // number outside 0 to 26 would otherwise reach them.
    KvOptionFields::bound<T>(*this, fields());
    TabulonCompatibility &conventions = tabulonCompatibility();
    conventions.CalcQuartile = KvSettingsValue::readInt(settings.value(group, QStringLiteral("CalcQuartile")), 0);
    conventions.CalcPercentile = KvSettingsValue::readInt(settings.value(group, QStringLiteral("CalcPercentile")), 0);
    conventions.CalcSeasonalised =
            KvSettingsValue::readInt(settings.value(group, QStringLiteral("CalcSeasonalised")), 0);
    conventions.ShowSampleSD = KvSettingsValue::readBool(settings.value(group, QStringLiteral("ShowSampleSD")), true);
    plane.readSettings(settings, group);
    for (int i = 0; i < DataSetCount; ++i) {
        dataSets[i].readSettings(settings, group + QStringLiteral(" - DataSet %1").arg(i));
        // Replaces whatever graph type the series had, so after a read all 24 share the start
        // type.
        dataSets[i].graphType = General_StartGraphType;
    }
}

// The stream blocks hold the width ratio but not the start graph type: only the ratio
// is bounded after reading one.
void KvOptionTabulon3::clampBoundedFields()
{
    KvOptionFields::boundField<T>(*this, fields(), &T::BarCol_WidthRatio);
}

int KvOptionTabulon3::availableDataSetCount() const
{
    // The type of the first series decides for the whole page.
    return graphTypeDataSetCount(dataSets[0].graphType);
}

// Fills slots in series order, so a later series gets a column only when the earlier ones have no
// free slot. A column already in use is not refused: assigning it twice takes two slots.
bool KvOptionTabulon3::assignColumnToFreeSlot(int column)
{
    // Columns run from 0 to 25, one for each quickStats flag. Refusing negatives also keeps out
    // -1, the mark of a free slot.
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
    // Only the first columnCount() slots of a series count; a column number left in a later slot
    // is not seen. Asking for -1 tells whether a slot is free.
    for (const KvOptionDataSet &ds : dataSets) {
        const int n = ds.columnCount();
        for (int j = 0; j < n; ++j)
            if (ds.columns[j] == column)
                return true;
    }
    return false;
}

// Gives the first series that has its required columns, or series 0 if none has, so the result is
// never null. It points into this record and must not outlive it.
KvOptionDataSet *KvOptionTabulon3::currentDataSet()
{
    for (KvOptionDataSet &ds : dataSets)
        if (ds.hasRequiredColumns())
            return &ds;
    return &dataSets[0];
}
