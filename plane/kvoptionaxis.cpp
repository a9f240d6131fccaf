/*
 * Fills, bounds, saves and loads the options of one axis, with one static table of rows driving
 * the presets, the settings reader and writer and the bounding. The two binary layouts, the
 * current stream block and the older record, are spelled out field by field instead, because their
 * order is fixed by the files. Each reader that changes fields finishes by bringing the numbers
 * into the bounds of the table. None of the readers recomputes the placement fields, so
 * applyAxisType has to run again after AxisType has changed.
 */
#include "kvoptionaxis.h"

#include "kvlegacystream.h"
#include "kvoptionfields.h"
#include "kvoptionio.h"
#include "kvstreamcheck.h"
#include "kvutilities.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

using namespace KvOptionIO;

using AxisRow = KvOptionFields::Field<KvOptionAxisFields>;
using KvOptionFields::Kept;
using A = KvOptionAxisFields;

// The font of the end notation in both presets. An absent NotateEndFont key reads as the upright
// default font instead, so a preset and an empty settings group give different looks.
static QFont italicFont()
{
    QFont f = defaultFont();
    f.setItalic(true);
    return f;
}

// The axis's fields: settings key (nullptr: not in the settings), member, the value of
// setDefaults, the value of an absent key, bounds; inKindPreset / kindValue: what the
// lighter setKindDefaults gives (the other fields it leaves alone). setDefaults sets
// NotateEnd and NotateEndAlt from the axis's name. Kept as the missing value: an absent
// key keeps the value the field held.
static const std::vector<AxisRow> &axisFields()
{
    // The fonts and pens are built on the first call and copied into the rows, so they must stand
    // before rows. Later calls return the same table, and a preset gives the same fonts throughout
    // the run.
    static const QFont font = defaultFont();
    // The full preset draws with 0.75, while the light preset and an absent pen key both give 0.5.
    // A record set by setDefaults and then read from an empty group therefore ends with the
    // thinner pens.
    static const KvPen BlackPen = pen(Qt::black, 0.75);
    static const KvPen HalfPointPen = pen(Qt::black, 0.5);
    // The two values after the member are independent: ShowTickAtZero is false in the preset but
    // true when its key is absent. The last two numbers, where present, are the bounds; a numeric
    // row without them, such as sizeFactor, is not bounded. inKindPreset copies the preset value
    // of its own row, and a row with neither inKindPreset nor kindValue is left alone by
    // setKindDefaults. A field added with a key is at once written and read in the settings, but
    // the binary layouts below must be extended by hand.
    static const std::vector<AxisRow> rows = {
        AxisRow("NotateEnd", &A::NotateEnd, Kept, Kept),
        AxisRow("NotateEndAlt", &A::NotateEndAlt, Kept, Kept),
        AxisRow("NotateMid", &A::NotateMid, QString(), Kept),
        AxisRow("NotateEndEqn", &A::NotateEndEqn, false, false),
        AxisRow("NotateMidEqn", &A::NotateMidEqn, false, false),
        AxisRow("NotateMidFont", &A::NotateMidFont, font, font).inKindPreset(),
        AxisRow(nullptr, &A::notateMidColor, Qt::black, Kept).inKindPreset(),
        AxisRow("ScaleFont", &A::ScaleFont, font, font).inKindPreset(),
        AxisRow(nullptr, &A::scaleColor, Qt::black, Kept).inKindPreset(),
        AxisRow("NotateEndFont", &A::NotateEndFont, italicFont(), font).inKindPreset(),
        AxisRow(nullptr, &A::notateEndColor, Qt::black, Kept).inKindPreset(),
        AxisRow("AutoMax", &A::AutoMax, false, Kept).inKindPreset(),
        AxisRow("AutoMin", &A::AutoMin, false, Kept).inKindPreset(),
        AxisRow("Max", &A::Max, "10", Kept).inKindPreset(),
        AxisRow("Min", &A::Min, "-10", Kept).inKindPreset(),
        AxisRow("AutoMajor", &A::AutoMajor, true, Kept).inKindPreset(),
        AxisRow("AutoMinor", &A::AutoMinor, true, Kept).inKindPreset(),
        AxisRow("Major", &A::Major, "2", Kept).inKindPreset(),
        AxisRow("Minor", &A::Minor, "1", Kept).inKindPreset(),
        AxisRow("TickStyle", &A::TickStyle, 0, 0, 0, 4).inKindPreset(),
        AxisRow("AxisPipSize", &A::AxisPipSize, 5, 5, 0, 30).inKindPreset(),
        AxisRow("ShowNegativeArrow", &A::ShowNegativeArrow, true, Kept),
        AxisRow("ShowPositiveArrow", &A::ShowPositiveArrow, true, Kept),
        AxisRow("ExpandScaleForArrows", &A::ExpandScaleForArrows, true, Kept),
        AxisRow("ArrowSize", &A::ArrowSize, 10, Kept, 0, 30),
        AxisRow("ArrowType", &A::ArrowType, 1, Kept, 0, 20),
        AxisRow("ArrowRatio", &A::ArrowRatio, 2.0, Kept, 0, 5).readAsWhole(), // "2.5" reads as 2
        AxisRow("AllowBreakScale", &A::AllowBreakScale, true, true),
        AxisRow("BreakType", &A::BreakType, 1, 1, 0, 4),
        AxisRow("BreakWidth", &A::BreakWidth, 5, 5, 0, 50),
        AxisRow("BreakHeight", &A::BreakHeight, 5, 5, 0, 50),
        AxisRow("StandardGap", &A::StandardGap, 5, 5, 0, 50),
        AxisRow("ScaleGap", &A::ScaleGap, 5, 5, 0, 50),
        AxisRow("LogScale", &A::LogScale, false, false).inKindPreset(),
        AxisRow("ShowAxis", &A::ShowAxis, true, Kept).inKindPreset(),
        AxisRow("ShowTicks", &A::ShowTicks, true, Kept).inKindPreset(),
        AxisRow("ShowScale", &A::ShowScale, true, Kept).inKindPreset(),
        AxisRow("LabelTickLocation", &A::LabelTickLocation, true, Kept),
        AxisRow("ShowTickAtZero", &A::ShowTickAtZero, false, true),
        AxisRow("AxisPen", &A::AxisPen, BlackPen, HalfPointPen).kindValue(HalfPointPen),
        AxisRow("MinorTickPen", &A::MinorTickPen, BlackPen, HalfPointPen).kindValue(HalfPointPen),
        AxisRow("MajorTickPen", &A::MajorTickPen, BlackPen, HalfPointPen).kindValue(HalfPointPen),
        AxisRow("ShowZero", &A::ShowZero, false, false),
        AxisRow("RotateNotations", &A::RotateNotations, true, true),
        AxisRow("RotateScale", &A::RotateScale, true, true),
        AxisRow("AxisType", &A::AxisType, 0, 0, 0, 6).inKindPreset(), // not read when fixedAxisType
        AxisRow("BlankUnderScale", &A::BlankUnderScale, false, false).inKindPreset(),
        AxisRow("LargeGrid", &A::LargeGrid, false, false),
        AxisRow("DetectAngleCues", &A::DetectAngleCues, false, false).inKindPreset(),
        AxisRow("ShowAsTime", &A::ShowAsTime, false, false),
        AxisRow("Use24HourTime", &A::Use24HourTime, false, false),
        AxisRow("ShowSeconds", &A::ShowSeconds, false, false),
        AxisRow("restrictGraphToGrid", &A::restrictGraphToGrid, false, false),
        AxisRow(nullptr, &A::reversed, false, Kept),
        AxisRow(nullptr, &A::sizeFactor, 1.0, Kept).inKindPreset(),
        AxisRow(nullptr, &A::unsignedNegativeScale, false, Kept).inKindPreset(),
        AxisRow(nullptr, &A::useAlternativeNotation, false, Kept),
        AxisRow(nullptr, &A::expandAwayFromZeroOnly, true, Kept).inKindPreset(),
        AxisRow(nullptr, &A::fixedAxisType, false, Kept),
    };
    return rows;
}

KvOptionAxis::KvOptionAxis() = default;

// The end notations are set after the preset because their rows are Kept there. Only the last
// character counts, and case matters: "axisy" gives "y", while "axisY" and an empty name both fall
// through to "x". The preset also sets AxisType to 0 and clears fixedAxisType, so a holder that
// fixes the type must do so after this call. The category labels stay.
void KvOptionAxis::setDefaults(const QString &name)
{
    defaultsApplied = true;
    KvOptionFields::applyPreset<A>(*this, axisFields());
    const QChar last = name.isEmpty() ? QChar() : name.at(name.size() - 1);
    if (last == QLatin1Char('y')) {
        NotateEnd = QStringLiteral("y");
        NotateEndAlt = QStringLiteral("Im(z)");
    } else if (last == QLatin1Char('z')) {
        NotateEnd = QStringLiteral("z");
        NotateEndAlt.clear();
    } else {
        NotateEnd = QStringLiteral("x");
        NotateEndAlt = QStringLiteral("Re(z)");
    }
}

// Notations, arrows and break settings keep what they held. AxisType goes back to 0 even when
// fixedAxisType is set, since that flag is consulted by readSettings only.
void KvOptionAxis::setKindDefaults()
{
    // Both presets raise the same flag, so it tells that a preset has run but not which one.
    defaultsApplied = true;
    KvOptionFields::applyPreset<A>(*this, axisFields(), KvOptionFields::Preset::Kind);
}

// The labels travel with an assignment of the record but the data do not, so a copy made by
// assignment needs this call again to hold both. The lengths of the two lists are not compared.
void KvOptionAxis::setCategoryLabels(const QStringList &labels, const QList<double> &data)
{
    categoryLabels = labels;
    categoryData = data;
}

// Looks AxisType up in the table and copies the matching row. Types without a row, such as 0 or 5,
// take the fallback at the end.
void KvOptionAxis::applyAxisType()
{
    struct Placement
    {
        int type;
        bool vertical, sideA, sideB;
        int a, b, c;
        bool flipped;
    };
    // Type 8 lies outside the 0 to 6 of the AxisType row, so it lasts only where the type is kept
    // out of the bounding, as readSettings does for a fixed type.
    static const Placement table[] = {
        {1, false, true, true, Qt::AlignLeft | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignTop,
         Qt::AlignRight | Qt::AlignTop, false},
        {2, true, false, false, Qt::AlignHCenter | Qt::AlignBottom, Qt::AlignHCenter | Qt::AlignTop,
         Qt::AlignHCenter | Qt::AlignTop, true},
        {3, true, false, false, Qt::AlignRight | Qt::AlignBottom, Qt::AlignHCenter | Qt::AlignTop,
         Qt::AlignRight | Qt::AlignTop, true},
        {4, true, true, true, Qt::AlignLeft | Qt::AlignBottom, Qt::AlignHCenter | Qt::AlignTop,
         Qt::AlignLeft | Qt::AlignTop, false},
        {8, true, false, false, Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignTop,
         Qt::AlignHCenter | Qt::AlignVCenter, true},
    };
    for (const Placement &p : table) {
        if (p.type != AxisType)
            continue;
        placementVertical = p.vertical;
        placementSideA = p.sideA;
        placementSideB = p.sideB;
        alignmentA = p.a;
        alignmentB = p.b;
        alignmentC = p.c;
        placementFlipped = p.flipped;
        return;
    }
    // The three alignments are not touched here: an axis going from type 2 to type 0 keeps the
    // alignments of type 2.
    placementVertical = false;
    placementSideA = true;
    placementSideB = true;
    placementFlipped = false;
}

// Three labels give 3, which matches a category scale where each label takes one unit from 0. A
// single empty label counts as no labels, but two empty ones give 2.
double KvOptionAxis::maximumValue() const
{
    if (categoryLabels.isEmpty() || (categoryLabels.size() == 1 && categoryLabels.at(0).isEmpty()))
        return parseNumber(Max, true);
    return categoryLabels.size();
}

void KvOptionAxis::clampToBounds(bool includeAxisType)
{
    // bound walks every row, AxisType included, so the type is saved first and put back when it is
    // to be left alone.
    const int type = AxisType;
    KvOptionFields::bound<A>(*this, axisFields());
    if (!includeAxisType)
        AxisType = type;
}

// Uses a settings object of its own and syncs it before returning. Fields whose row has no key,
// such as the colours and reversed, are not saved.
void KvOptionAxis::writeSettings(const QString &group) const
{
    KvOptionFields::writeGroup<A>(group, *this, axisFields());
}

// Leaves the syncing to the caller, so several records can go into one settings object before the
// file is written.
void KvOptionAxis::writeSettings(KvSettings &settings, const QString &group) const
{
    KvOptionFields::writeGroup<A>(settings, group, *this, axisFields());
}

void KvOptionAxis::readSettings(const QString &group)
{
    // The settings object must outlive the reader made from it, which lasts until the call below
    // returns.
    const KvSettings settings;
    readSettings(KvSettingsReader(settings), group);
}

void KvOptionAxis::readSettings(const KvSettingsReader &settings, const QString &group)
{
    // An axis whose type is fixed keeps it whatever the settings hold.
    const int type = AxisType;
    KvOptionFields::readSettings<A>(settings, group, *this, axisFields());
    if (fixedAxisType)
        AxisType = type;
    // The table read applies no bounds, so a stored TickStyle of 9 stands until this line brings
    // it into 0 to 4.
    clampToBounds(!fixedAxisType);
}

// The order and widths are the file format and must match operator>> step by step; they differ
// from the order of the table. Integers go out as qint32 to fix their width. New fields belong at
// the end with a higher StreamVersion, as reversed and restrictGraphToGrid are. The colours,
// sizeFactor, fixedAxisType and the category labels are not in the block.
QDataStream &operator<<(QDataStream &out, const KvOptionAxis &a)
{
    out << KvOptionAxis::StreamVersion << a.NotateEnd << a.NotateMid << a.NotateEndEqn << a.NotateMidEqn
        << a.NotateMidFont << a.ScaleFont << a.NotateEndFont << a.AutoMin << a.AutoMax << a.Max << a.Min
        << a.AutoMajor << a.AutoMinor << a.Major << a.Minor << qint32(a.TickStyle) << qint32(a.AxisPipSize)
        << a.ShowNegativeArrow << a.ShowPositiveArrow << a.ExpandScaleForArrows << qint32(a.ArrowSize)
        << a.ArrowRatio << qint32(a.ArrowType) << a.AllowBreakScale << qint32(a.BreakType)
        << qint32(a.BreakWidth) << qint32(a.BreakHeight) << qint32(a.StandardGap) << qint32(a.ScaleGap)
        << a.LogScale << a.ShowAxis << a.ShowTicks << a.ShowScale << a.AxisPen << a.MinorTickPen
        << a.MajorTickPen << a.BlankUnderScale << a.ShowZero << a.RotateNotations << a.RotateScale
        << qint32(a.AxisType) << a.LabelTickLocation << a.ShowTickAtZero << a.LargeGrid << a.ShowAsTime
        << a.Use24HourTime << a.ShowSeconds << a.DetectAngleCues << a.NotateEndAlt << a.reversed
        << a.restrictGraphToGrid;
    return out;
}

QDataStream &operator>>(QDataStream &in, KvOptionAxis &a)
{
    quint8 v = 0;
    in >> v;
    // A failed read or a version below 4 leaves every field as it was.
    if (in.status() != QDataStream::Ok || v < 4)
        return in;
    // Version 4 blocks hold their pens in another form, which readPen is told about for all three
    // pens.
    const bool plainPens = v == 4;
    readStringChecked(in, a.NotateEnd);
    readStringChecked(in, a.NotateMid);
    in >> a.NotateEndEqn >> a.NotateMidEqn;
    readFontChecked(in, a.NotateMidFont);
    readFontChecked(in, a.ScaleFont);
    readFontChecked(in, a.NotateEndFont);
    in >> a.AutoMin >> a.AutoMax;
    readStringChecked(in, a.Max);
    readStringChecked(in, a.Min);
    in >> a.AutoMajor >> a.AutoMinor;
    readStringChecked(in, a.Major);
    readStringChecked(in, a.Minor);
    readInt(in, a.TickStyle);
    readInt(in, a.AxisPipSize);
    in >> a.ShowNegativeArrow >> a.ShowPositiveArrow >> a.ExpandScaleForArrows;
    readInt(in, a.ArrowSize);
    in >> a.ArrowRatio;
    readInt(in, a.ArrowType);
    in >> a.AllowBreakScale;
    readInt(in, a.BreakType);
    readInt(in, a.BreakWidth);
    readInt(in, a.BreakHeight);
    readInt(in, a.StandardGap);
    readInt(in, a.ScaleGap);
    in >> a.LogScale >> a.ShowAxis >> a.ShowTicks >> a.ShowScale;
    readPen(in, a.AxisPen, plainPens);
    readPen(in, a.MinorTickPen, plainPens);
    readPen(in, a.MajorTickPen, plainPens);
    in >> a.BlankUnderScale >> a.ShowZero >> a.RotateNotations >> a.RotateScale;
    readInt(in, a.AxisType);
    in >> a.LabelTickLocation >> a.ShowTickAtZero >> a.LargeGrid >> a.ShowAsTime >> a.Use24HourTime
        >> a.ShowSeconds >> a.DetectAngleCues;
    readStringChecked(in, a.NotateEndAlt);
    // Fields newer than the block keep the value they held: version 5 brings neither of these two,
    // version 6 brings reversed only.
    if (v > 5)
        in >> a.reversed;
    if (v > 6)
        in >> a.restrictGraphToGrid;
    // AxisType is bounded here even when fixedAxisType is set, unlike in readSettings.
    a.clampToBounds();
    return in;
}

// Reads the older layout, whose fields must be taken in exactly this order. Here the fonts bring
// their colours along, which the current stream block does not carry. The layout has no reversed
// or restrictGraphToGrid, so both stay as they were.
bool KvOptionAxis::readVersion4(QDataStream &s, double textScale)
{
    quint16 v = 0;
    readLegacyInt16(s, v);
    // A zero version means that no fields follow: the record keeps its values, and this still
    // counts as read.
    if (v == 0)
        return true;
    readLegacyString(s, NotateEnd);
    readLegacyString(s, NotateMid);
    readLegacyBool8(s, NotateEndEqn);
    readLegacyBool8(s, NotateMidEqn);
    readLegacyFont(s, NotateMidFont, notateMidColor, textScale);
    readLegacyFont(s, ScaleFont, scaleColor, textScale);
    readLegacyFont(s, NotateEndFont, notateEndColor, textScale);
    readLegacyBool8(s, AutoMin);
    readLegacyBool8(s, AutoMax);
    readLegacyString(s, Max);
    readLegacyString(s, Min);
    readLegacyBool8(s, AutoMajor);
    readLegacyBool8(s, AutoMinor);
    readLegacyString(s, Major);
    readLegacyString(s, Minor);
    TickStyle = readLegacyScaled(s, 1);
    AxisPipSize = readLegacyScaled(s, 20);
    readLegacyBool8(s, ShowNegativeArrow);
    readLegacyBool8(s, ShowPositiveArrow);
    readLegacyBool8(s, ExpandScaleForArrows);
    ArrowSize = readLegacyScaled(s, 20);
    readLegacyDouble(s, ArrowRatio);
    ArrowType = readLegacyScaled(s, 1);
    readLegacyBool8(s, AllowBreakScale);
    BreakType = readLegacyScaled(s, 1);
    BreakWidth = readLegacyScaled(s, 20);
    BreakHeight = readLegacyScaled(s, 20);
    StandardGap = readLegacyScaled(s, 20);
    // ScaleGap is read with 10 where the other sizes use 20, so the second argument cannot be made
    // common to them.
    ScaleGap = readLegacyScaled(s, 10);
    readLegacyBool8(s, LogScale);
    readLegacyBool8(s, ShowAxis);
    readLegacyBool8(s, ShowTicks);
    readLegacyBool8(s, ShowScale);
    readLegacyGdiPen(s, AxisPen);
    readLegacyGdiPen(s, MinorTickPen);
    readLegacyGdiPen(s, MajorTickPen);
    readLegacyBool8(s, BlankUnderScale);
    readLegacyBool8(s, ShowZero);
    readLegacyBool8(s, RotateNotations);
    readLegacyBool8(s, RotateScale);
    AxisType = readLegacyScaled(s, 1);
    readLegacyBool8(s, LabelTickLocation);
    readLegacyBool8(s, ShowTickAtZero);
    readLegacyBool8(s, LargeGrid);
    readLegacyBool8(s, ShowAsTime);
    readLegacyBool8(s, Use24HourTime);
    readLegacyBool8(s, ShowSeconds);
    // The last two fields depend on the version: 1 has neither, 2 has DetectAngleCues, and from 3
    // on NotateEndAlt follows as well.
    if (v > 1)
        readLegacyBool8(s, DetectAngleCues);
    if (v > 2)
        readLegacyString(s, NotateEndAlt);
    clampToBounds();
    return true;
}
