// Storage of the page options and their data series in documents: the document stream
// blocks and the raw blocks of older documents. (Their settings are read and written
// from the field tables beside each record.)
#include "kvoptiontabulon3.h"

#include "kvlegacystream.h"
#include "kvoptionio.h"
#include "kvstreamcheck.h"
#include "tbnnumeric.h"

namespace {

// Written at the head of the block and, between slashes, at its end. readStream rejects a block
// whose head tag differs, so changing this text would make existing documents unreadable.
const QString kClassTag = QStringLiteral("KvOptionTabulon3");
// Raise this when fields are added to the page block, and read them in readStream only from the
// new version on. The data series records carry a version of their own, below.
constexpr qint32 kBlockVersion = 7;
constexpr qint32 kDataSetVersion = 3;
// A data series has at most one override per point; points are rows.
constexpr int kMaxPointStyles = Tbn_MAX_COUNT;

// Column indexes outside -1..26 name no column.
int checkedColumn(int c)
{
    // For example, 26 stays 26, while 27 and -5 both become -1, the mark of an unset column.
    return (c < -1 || c > Tbn_ROW_NUMBER_COLUMN) ? -1 : c;
}

// One raw little-endian field of older documents.
template <typename T>
T raw(QDataStream &in, void (*reader)(QDataStream &, T &))
{
    // The type follows from the reader passed in. The value starts as zero, so that is what comes
    // back if the reader leaves it untouched.
    T v{};
    reader(in, v);
    return v;
}

} // namespace

// ---- data series -----------------------------------------------------------

void KvOptionDataSet::writeStream(QDataStream &out) const
{
    // A series without its columns is stored as just the version and a false flag, so its other
    // options do not survive in the document. The reader relies on the flag to know that nothing
    // more follows.
    const bool complete = hasRequiredColumns();
    out << kDataSetVersion << complete;
    if (!complete)
        return;
    // The order here is the record's format and must match readStream field by field. hideGraph
    // and the two boxPlaced fields are not written. The number of point styles comes last, since
    // the reader needs it to know how many entries follow.
    out << qint32(graphType) << qint32(columns[0]) << qint32(columns[1]) << qint32(columns[2])
        << qint32(PointType) << qint32(PointSize) << dsPen << dsBrush << AutoBrush
        << qint32(highlightStyle) << HighlightLineColor << HighlightBrushColor << autoHighlightColors
        << qint32(HighlightSize) << qint32(Transparency) << ignoreData << qint32(RegressionModel)
        << qint32(SmoothingType) << ShowLine << ShowPoints << FillGaps << qint32(CycleLen) << ShowLines
        << ShowResiduals << boxPosition << boxThickness << autoBoxPosition
        << qint32(pointStyles.size());
    for (const KvPointStyle &p : pointStyles)
        out << p.pen << p.brush << qint32(p.alpha) << qint32(p.pointIndex);
}

void KvOptionDataSet::sanitizeColumns()
{
    // Run by both readers after they fill the columns: an index that names no column becomes -1,
    // which hasRequiredColumns reports as missing.
    for (int &c : columns)
        c = checkedColumn(c);
}

void KvOptionDataSet::readStream(QDataStream &in)
{
    qint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok || version < 3)
        return;
    bool complete = false;
    in >> complete;
    if (in.status() != QDataStream::Ok)
        return;
    // Only the columns are cleared; the other options stay as they were before the read, because
    // the record holds none.
    if (!complete) {
        columns[0] = columns[1] = columns[2] = -1;
        return;
    }
    // Read into a copy, so a record cut short leaves this one as it was.
    KvOptionDataSet r(*this);
    // The integers are read as qint32, the width writeStream uses, and moved to the fields once
    // the fixed part is through. What the record lacks, such as hideGraph, keeps the value copied
    // from this series.
    qint32 type = 0, c0 = -1, c1 = -1, c2 = -1, pointType = 0, pointSize = 0, hlStyle = 0, hlSize = 0,
           transparency = 0, regression = 0, smoothing = 0, cycle = 0, count = 0;
    in >> type >> c0 >> c1 >> c2 >> pointType >> pointSize;
    readKvPen(in, r.dsPen, dsPen.color());
    readBrushChecked(in, r.dsBrush);
    in >> r.AutoBrush >> hlStyle;
    KvOptionIO::readColour(in, r.HighlightLineColor, HighlightLineColor);
    KvOptionIO::readColour(in, r.HighlightBrushColor, HighlightBrushColor);
    in >> r.autoHighlightColors >> hlSize >> transparency
        >> r.ignoreData >> regression >> smoothing >> r.ShowLine >> r.ShowPoints >> r.FillGaps >> cycle
        >> r.ShowLines >> r.ShowResiduals >> r.boxPosition >> r.boxThickness >> r.autoBoxPosition >> count;
    r.graphType = type;
    r.columns[0] = c0;
    r.columns[1] = c1;
    r.columns[2] = c2;
    r.sanitizeColumns();
    r.PointType = pointType;
    r.PointSize = pointSize;
    r.highlightStyle = hlStyle;
    r.HighlightSize = hlSize;
    r.Transparency = transparency;
    r.RegressionModel = regression;
    r.SmoothingType = smoothing;
    r.CycleLen = cycle;
    // The copy brought this series' own overrides along; without clearing them, the stored ones
    // would be added to the old.
    r.pointStyles.clear();
    // The count comes from the document and is not trusted alone: a negative one reads nothing,
    // and one larger than the data stops when the stream fails.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        KvPointStyle p;
        qint32 alpha = 255, index = 0;
        in >> p.pen;
        readBrushChecked(in, p.brush);
        in >> alpha >> index;
        if (in.status() != QDataStream::Ok)
            break;
        p.alpha = alpha;
        p.pointIndex = index;
        // Entries beyond the limit are still read, only not kept, so the stream ends up at the
        // start of the next record.
        if (r.pointStyles.size() < kMaxPointStyles)
            r.pointStyles.append(p);
    }
    // The one point where the live series changes, and it is reached only with a good stream, so a
    // record is taken over whole or not at all.
    if (in.status() == QDataStream::Ok)
        *this = r;
}

bool KvOptionDataSet::readLegacy(QDataStream &in)
{
    const int version = raw(in, readLegacyInt32);
    if (version <= 0)
        return true;
    // Records from version 2 on start with a completeness flag. The version test must stand first:
    // version 1 has no such byte, and reading one would shift all the fields after it.
    if (version >= 2 && !raw(in, readLegacyBool8)) {
        columns[0] = columns[1] = columns[2] = -1;
        return true;
    }
    // The reads follow the old layout, and each call moves the stream on, so they cannot be
    // reordered or skipped, even for a value no longer wanted.
    graphType = raw(in, readLegacyInt32);
    for (int &c : columns)
        c = raw(in, readLegacyInt32);
    sanitizeColumns();
    PointType = raw(in, readLegacyInt32);
    PointSize = raw(in, readLegacyInt32);
    // Version 2 alone stores a GDI pen and a solid brush here; version 1 and those from 3 on use
    // the other pair.
    if (version == 2) {
        readLegacyGdiPen(in, dsPen);
        readLegacySolidBrush(in, dsBrush);
    } else {
        readLegacyGdiPlusPen(in, dsPen);
        readLegacyBrush(in, dsBrush);
    }
    // Version 2 stores the five Show and FillGaps flags with the 32-bit reader's width, the other
    // versions as single bytes. AutoBrush, autoHighlightColors, ignoreData and autoBoxPosition are
    // bytes in each version, so they do not go through this helper.
    auto flag = [&in, version]() { return version == 2 ? raw(in, readLegacyBool32) : raw(in, readLegacyBool8); };
    AutoBrush = raw(in, readLegacyBool8);
    highlightStyle = raw(in, readLegacyInt32);
    HighlightLineColor = raw(in, readLegacyArgb);
    HighlightBrushColor = raw(in, readLegacyArgb);
    autoHighlightColors = raw(in, readLegacyBool8);
    HighlightSize = raw(in, readLegacyInt32);
    Transparency = raw(in, readLegacyInt32);
    ignoreData = raw(in, readLegacyBool8);
    RegressionModel = raw(in, readLegacyInt32);
    SmoothingType = raw(in, readLegacyInt32);
    ShowLine = flag();
    ShowPoints = flag();
    FillGaps = flag();
    CycleLen = raw(in, readLegacyInt32);
    ShowLines = flag();
    ShowResiduals = flag();
    boxPosition = raw(in, readLegacyDouble);
    boxThickness = raw(in, readLegacyDouble);
    autoBoxPosition = raw(in, readLegacyBool8);
    int count;
    // Version 1 has a 16-bit count followed by another 16-bit value, which is read and dropped to
    // keep the position right.
    if (version == 1) {
        count = raw(in, readLegacyInt16);
        raw(in, readLegacyInt16);
    } else {
        count = raw(in, readLegacyInt32);
    }
    pointStyles.clear();
    for (int i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        KvPointStyle p;
        readLegacyGdiPen(in, p.pen);
        // The choice is the reverse of the one for the series' own brush above: here version 2
        // takes the general brush and the others the solid one. The pen is a GDI pen in each
        // version.
        if (version == 2)
            readLegacyBrush(in, p.brush);
        else
            readLegacySolidBrush(in, p.brush);
        p.alpha = raw(in, readLegacyInt32);
        p.pointIndex = raw(in, readLegacyInt32);
        // Leaves before the append, so an entry cut off by the end of the stream is not kept half
        // filled.
        if (in.status() != QDataStream::Ok)
            break;
        if (pointStyles.size() < kMaxPointStyles)
            pointStyles.append(p);
    }
    return true;
}

// ---- page options ----------------------------------------------------------

void KvOptionTabulon3::writeStream(QDataStream &out)
{
    // Set anew because readStream puts whatever tag it finds into this member, even one it then
    // rejects.
    versionTag = QStringLiteral("Tbn3");
    out << versionTag << kClassTag << kBlockVersion << title << General_TitleEqn << General_TitleFont
        << General_AncillaryFont << General_ShowLegend << General_LegendFont << lineGraphUsesLabels
        << BarCol_DeleteGap << BarCol_WidthRatio << qint32(PieGraph_SectorShow)
        << qint32(PieGraph_DisplayType) << PieGraph_AngledText << qint32(BoxPlot_StatType)
        << BoxPlot_ShowOutliers << BoxPlot_DifferentiateOutliers << BoxPlot_ShowConfidenceIntervalNZ
        << qint32(CFPlot_ShowFreq) << CFPlot_ShowDots << ScatterGraph_JoinDots << ResidualsGraph_JoinDots
        << qint32(Histogram_NumberGroups) << Histogram_Width << qint32(Histogram_ShowFreq)
        << StemLeaf_SortData << stemLeafSortLeft << StemLeaf_RoundLeaf << StemLeaf_AllowSplit
        << StemLeaf_High << StemLeaf_Low << qint32(StemLeaf_NumStems) << StemLeaf_Reverse
        << FreqPoly_ShowEnds << qint32(Picto_Orientate) << qint32(reservedA) << qint32(reservedB) << plane;
    // Each record carries its own version and may be short, so the series have no fixed size and
    // can only be read in sequence.
    for (const KvOptionDataSet &ds : dataSets)
        ds.writeStream(out);
    for (bool q : quickStats)
        out << q;
    // These fields joined the block later and stand in the order of their versions:
    // StemLeaf_Spaces from 2, CFPlot_ShowArrow from 4, the two Histogram fields from 6, the last
    // two from 7. A new field belongs after them and before the end marker.
    out << StemLeaf_Spaces << CFPlot_ShowArrow << Histogram_AutoStartGroups << Histogram_StartGroups
        << UseLabelBasedAxes << LinkGraph_AddArrow << (QLatin1Char('/') + kClassTag + QLatin1Char('/'));
}

void KvOptionTabulon3::readBlockFields(QDataStream &in)
{
    // Left without values because QDataStream sets an integer to 0 before it reads it, so a stream
    // that ends early gives zeros. The limits are applied later, by clampBoundedFields in
    // readStream.
    qint32 sectorShow, displayType, statType, showFreq, numberGroups, histShowFreq, numStems, picto, ra, rb;
    readStringChecked(in, title);
    in >> General_TitleEqn;
    readFontChecked(in, General_TitleFont);
    readFontChecked(in, General_AncillaryFont);
    in >> General_ShowLegend;
    readFontChecked(in, General_LegendFont);
    in >> lineGraphUsesLabels >> BarCol_DeleteGap >> BarCol_WidthRatio >> sectorShow
        >> displayType >> PieGraph_AngledText >> statType >> BoxPlot_ShowOutliers
        >> BoxPlot_DifferentiateOutliers >> BoxPlot_ShowConfidenceIntervalNZ >> showFreq >> CFPlot_ShowDots
        >> ScatterGraph_JoinDots >> ResidualsGraph_JoinDots >> numberGroups >> Histogram_Width >> histShowFreq
        >> StemLeaf_SortData >> stemLeafSortLeft >> StemLeaf_RoundLeaf >> StemLeaf_AllowSplit;
    readStringChecked(in, StemLeaf_High);
    readStringChecked(in, StemLeaf_Low);
    in >> numStems >> StemLeaf_Reverse >> FreqPoly_ShowEnds >> picto >> ra >> rb;
    PieGraph_SectorShow = sectorShow;
    PieGraph_DisplayType = displayType;
    BoxPlot_StatType = statType;
    CFPlot_ShowFreq = showFreq;
    Histogram_NumberGroups = numberGroups;
    Histogram_ShowFreq = histShowFreq;
    StemLeaf_NumStems = numStems;
    Picto_Orientate = picto;
    reservedA = ra;
    reservedB = rb;
}

void KvOptionTabulon3::readStream(QDataStream &in)
{
    readStringChecked(in, versionTag);
    // On a foreign tag the page keeps its options, but the text read has been taken from the
    // stream and is left in versionTag.
    if (in.status() != QDataStream::Ok || versionTag != QLatin1String("Tbn3"))
        return;
    QString tag;
    readStringChecked(in, tag);
    if (in.status() != QDataStream::Ok || tag != kClassTag)
        return;
    qint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok)
        return;
    if (version >= 1) {
        readBlockFields(in);
        in >> plane;
        // Blocks of versions 1 and 2 hold six series. Reading more would take the quickStats flags
        // for a series record; the series beyond the sixth keep their present values.
        const int stored = version >= 3 ? DataSetCount : 6;
        for (int i = 0; i < stored && in.status() == QDataStream::Ok; ++i)
            dataSets[i].readStream(in);
        for (bool &q : quickStats)
            in >> q;
    }
    // Each step reads only what the block's version contains: a version 3 block has
    // StemLeaf_Spaces but none of the later fields, which keep their values. Version 5 adds
    // nothing here, so it reads like version 4.
    if (version >= 2)
        in >> StemLeaf_Spaces;
    if (version >= 4)
        in >> CFPlot_ShowArrow;
    if (version >= 6)
        in >> Histogram_AutoStartGroups >> Histogram_StartGroups;
    if (version >= 7)
        in >> UseLabelBasedAxes >> LinkGraph_AddArrow;
    // Read to move the stream past the marker, so that whatever follows the block starts at the
    // right place; its text is not compared.
    QString endMarker;
    readStringChecked(in, endMarker);
    // Comes last because fields such as Histogram_StartGroups are read only in the version steps
    // above.
    clampBoundedFields();
}

QString KvOptionTabulon3::readLegacyStream(QDataStream &in)
{
    const QString tag = raw(in, readLegacyString);
    // The tag is returned in either case, so the caller can tell what it met. With a foreign tag
    // nothing beyond the tag has been read and the options are unchanged.
    if (tag != QLatin1String("Tbn2a") && tag != QLatin1String("Tbn2"))
        return tag;
    const int version = raw(in, readLegacyInt32);
    if (version > 0) {
        // Much the same fields as in readBlockFields, but the three fonts come after the plain
        // values here instead of among them, so the two orders cannot be shared.
        title = raw(in, readLegacyString);
        General_TitleEqn = raw(in, readLegacyBool8);
        General_ShowLegend = raw(in, readLegacyBool8);
        lineGraphUsesLabels = raw(in, readLegacyBool8);
        BarCol_DeleteGap = raw(in, readLegacyBool8);
        BarCol_WidthRatio = raw(in, readLegacyDouble);
        PieGraph_SectorShow = raw(in, readLegacyInt32);
        PieGraph_DisplayType = raw(in, readLegacyInt32);
        PieGraph_AngledText = raw(in, readLegacyBool8);
        BoxPlot_StatType = raw(in, readLegacyInt32);
        BoxPlot_ShowOutliers = raw(in, readLegacyBool8);
        BoxPlot_DifferentiateOutliers = raw(in, readLegacyBool8);
        BoxPlot_ShowConfidenceIntervalNZ = raw(in, readLegacyBool8);
        CFPlot_ShowFreq = raw(in, readLegacyInt32);
        CFPlot_ShowDots = raw(in, readLegacyBool8);
        ScatterGraph_JoinDots = raw(in, readLegacyBool8);
        ResidualsGraph_JoinDots = raw(in, readLegacyBool8);
        Histogram_NumberGroups = raw(in, readLegacyInt32);
        Histogram_Width = raw(in, readLegacyDouble);
        Histogram_ShowFreq = raw(in, readLegacyInt32);
        StemLeaf_SortData = raw(in, readLegacyBool8);
        stemLeafSortLeft = raw(in, readLegacyBool8);
        StemLeaf_RoundLeaf = raw(in, readLegacyBool8);
        StemLeaf_AllowSplit = raw(in, readLegacyBool8);
        StemLeaf_High = raw(in, readLegacyString);
        StemLeaf_Low = raw(in, readLegacyString);
        StemLeaf_NumStems = raw(in, readLegacyInt32);
        StemLeaf_Reverse = raw(in, readLegacyBool8);
        FreqPoly_ShowEnds = raw(in, readLegacyBool8);
        Picto_Orientate = raw(in, readLegacyInt32);
        reservedA = raw(in, readLegacyInt32);
        reservedB = raw(in, readLegacyInt32);
        // The settings' scale of old font sizes, looked up once for the record's fonts.
        const double textScale = legacyTextScale();
        readLegacyFont(in, General_TitleFont, General_TitleFont_Color, textScale);
        readLegacyFont(in, General_AncillaryFont, General_AncillaryFont_Color, textScale);
        readLegacyFont(in, General_LegendFont, General_LegendFont_Color, textScale);
        plane.readVersion4(in, textScale);
        // The same split as in readStream: more than 2 here and at least 3 there both leave six
        // series to versions 1 and 2.
        const int stored = version > 2 ? DataSetCount : 6;
        for (int i = 0; i < stored && in.status() == QDataStream::Ok; ++i)
            dataSets[i].readLegacy(in);
        for (bool &q : quickStats)
            q = raw(in, readLegacyBool8);
        // Can run before the last two reads, because those are plain flags with no range to keep.
        clampBoundedFields();
    }
    if (version > 1)
        StemLeaf_Spaces = raw(in, readLegacyBool8);
    if (version > 3)
        CFPlot_ShowArrow = raw(in, readLegacyBool8);
    return tag;
}
