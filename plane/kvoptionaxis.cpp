#include "kvoptionaxis.h"

#include "kvlegacystream.h"
#include "kvoptionfields.h"
#include "kvoptionio.h"
#include "kvstreamcheck.h"
#include "kvutilities.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

using namespace KvOptionIO;

using Row = KvOptionFields::Field<KvOptionAxisFields>;
using KvOptionFields::Kept;
using A = KvOptionAxisFields;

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
static const std::vector<Row> &axisFields()
{
    static const QFont font = defaultFont();
    static const KvPen BlackPen = pen(Qt::black, 0.75);
    static const KvPen HalfPointPen = pen(Qt::black, 0.5);
    static const std::vector<Row> rows = {
        Row("NotateEnd", &A::NotateEnd, Kept, Kept),
        Row("NotateEndAlt", &A::NotateEndAlt, Kept, Kept),
        Row("NotateMid", &A::NotateMid, QString(), Kept),
        Row("NotateEndEqn", &A::NotateEndEqn, false, false),
        Row("NotateMidEqn", &A::NotateMidEqn, false, false),
        Row("NotateMidFont", &A::NotateMidFont, font, font).inKindPreset(),
        Row(nullptr, &A::notateMidColor, Qt::black, Kept).inKindPreset(),
        Row("ScaleFont", &A::ScaleFont, font, font).inKindPreset(),
        Row(nullptr, &A::scaleColor, Qt::black, Kept).inKindPreset(),
        Row("NotateEndFont", &A::NotateEndFont, italicFont(), font).inKindPreset(),
        Row(nullptr, &A::notateEndColor, Qt::black, Kept).inKindPreset(),
        Row("AutoMax", &A::AutoMax, false, Kept).inKindPreset(),
        Row("AutoMin", &A::AutoMin, false, Kept).inKindPreset(),
        Row("Max", &A::Max, "10", Kept).inKindPreset(),
        Row("Min", &A::Min, "-10", Kept).inKindPreset(),
        Row("AutoMajor", &A::AutoMajor, true, Kept).inKindPreset(),
        Row("AutoMinor", &A::AutoMinor, true, Kept).inKindPreset(),
        Row("Major", &A::Major, "2", Kept).inKindPreset(),
        Row("Minor", &A::Minor, "1", Kept).inKindPreset(),
        Row("TickStyle", &A::TickStyle, 0, 0, 0, 4).inKindPreset(),
        Row("AxisPipSize", &A::AxisPipSize, 5, 5, 0, 30).inKindPreset(),
        Row("ShowNegativeArrow", &A::ShowNegativeArrow, true, Kept),
        Row("ShowPositiveArrow", &A::ShowPositiveArrow, true, Kept),
        Row("ExpandScaleForArrows", &A::ExpandScaleForArrows, true, Kept),
        Row("ArrowSize", &A::ArrowSize, 10, Kept, 0, 30),
        Row("ArrowType", &A::ArrowType, 1, Kept, 0, 20),
        Row("ArrowRatio", &A::ArrowRatio, 2.0, Kept, 0, 5).readAsWhole(), // "2.5" reads as 2
        Row("AllowBreakScale", &A::AllowBreakScale, true, true),
        Row("BreakType", &A::BreakType, 1, 1, 0, 4),
        Row("BreakWidth", &A::BreakWidth, 5, 5, 0, 50),
        Row("BreakHeight", &A::BreakHeight, 5, 5, 0, 50),
        Row("StandardGap", &A::StandardGap, 5, 5, 0, 50),
        Row("ScaleGap", &A::ScaleGap, 5, 5, 0, 50),
        Row("LogScale", &A::LogScale, false, false).inKindPreset(),
        Row("ShowAxis", &A::ShowAxis, true, Kept).inKindPreset(),
        Row("ShowTicks", &A::ShowTicks, true, Kept).inKindPreset(),
        Row("ShowScale", &A::ShowScale, true, Kept).inKindPreset(),
        Row("LabelTickLocation", &A::LabelTickLocation, true, Kept),
        Row("ShowTickAtZero", &A::ShowTickAtZero, false, true),
        Row("AxisPen", &A::AxisPen, BlackPen, HalfPointPen).kindValue(HalfPointPen),
        Row("MinorTickPen", &A::MinorTickPen, BlackPen, HalfPointPen).kindValue(HalfPointPen),
        Row("MajorTickPen", &A::MajorTickPen, BlackPen, HalfPointPen).kindValue(HalfPointPen),
        Row("ShowZero", &A::ShowZero, false, false),
        Row("RotateNotations", &A::RotateNotations, true, true),
        Row("RotateScale", &A::RotateScale, true, true),
        Row("AxisType", &A::AxisType, 0, 0, 0, 6).inKindPreset(), // not read when fixedAxisType
        Row("BlankUnderScale", &A::BlankUnderScale, false, false).inKindPreset(),
        Row("LargeGrid", &A::LargeGrid, false, false),
        Row("DetectAngleCues", &A::DetectAngleCues, false, false).inKindPreset(),
        Row("ShowAsTime", &A::ShowAsTime, false, false),
        Row("Use24HourTime", &A::Use24HourTime, false, false),
        Row("ShowSeconds", &A::ShowSeconds, false, false),
        Row("restrictGraphToGrid", &A::restrictGraphToGrid, false, false),
        Row(nullptr, &A::reversed, false, Kept),
        Row(nullptr, &A::sizeFactor, 1.0, Kept).inKindPreset(),
        Row(nullptr, &A::unsignedNegativeScale, false, Kept).inKindPreset(),
        Row(nullptr, &A::useAlternativeNotation, false, Kept),
        Row(nullptr, &A::expandAwayFromZeroOnly, true, Kept).inKindPreset(),
        Row(nullptr, &A::fixedAxisType, false, Kept),
    };
    return rows;
}

KvOptionAxis::KvOptionAxis() = default;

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

void KvOptionAxis::setKindDefaults()
{
    defaultsApplied = true;
    KvOptionFields::applyPreset<A>(*this, axisFields(), KvOptionFields::Preset::Kind);
}

void KvOptionAxis::setCategoryLabels(const QStringList &labels, const QList<double> &data)
{
    categoryLabels = labels;
    categoryData = data;
}

void KvOptionAxis::applyAxisType()
{
    struct Placement
    {
        int type;
        bool vertical, sideA, sideB;
        int a, b, c;
        bool flipped;
    };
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
    placementVertical = false;
    placementSideA = true;
    placementSideB = true;
    placementFlipped = false;
}

double KvOptionAxis::maximumValue() const
{
    if (categoryLabels.isEmpty() || (categoryLabels.size() == 1 && categoryLabels.at(0).isEmpty()))
        return parseNumber(Max, true);
    return categoryLabels.size();
}

void KvOptionAxis::clampToBounds(bool includeAxisType)
{
    const int type = AxisType;
    KvOptionFields::bound<A>(*this, axisFields());
    if (!includeAxisType)
        AxisType = type;
}

void KvOptionAxis::writeSettings(const QString &group) const
{
    KvOptionFields::writeGroup<A>(group, *this, axisFields());
}

void KvOptionAxis::readSettings(const QString &group)
{
    // An axis whose type is fixed keeps it whatever the settings hold.
    const int type = AxisType;
    KvOptionFields::readGroup<A>(group, *this, axisFields());
    if (fixedAxisType)
        AxisType = type;
    clampToBounds(!fixedAxisType);
}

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
    if (in.status() != QDataStream::Ok || v < 4)
        return in;
    const bool plainPens = v == 4;
    in >> a.NotateEnd >> a.NotateMid >> a.NotateEndEqn >> a.NotateMidEqn;
    readFontChecked(in, a.NotateMidFont);
    readFontChecked(in, a.ScaleFont);
    readFontChecked(in, a.NotateEndFont);
    in >> a.AutoMin >> a.AutoMax >> a.Max >> a.Min >> a.AutoMajor >> a.AutoMinor >> a.Major
        >> a.Minor;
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
        >> a.ShowSeconds >> a.DetectAngleCues >> a.NotateEndAlt;
    if (v > 5)
        in >> a.reversed;
    if (v > 6)
        in >> a.restrictGraphToGrid;
    a.clampToBounds();
    return in;
}

bool KvOptionAxis::readVersion4(QDataStream &s)
{
    quint16 v = 0;
    readLegacyInt16(s, v);
    if (v == 0)
        return true;
    readLegacyString(s, NotateEnd);
    readLegacyString(s, NotateMid);
    readLegacyBool8(s, NotateEndEqn);
    readLegacyBool8(s, NotateMidEqn);
    readLegacyFont(s, NotateMidFont, notateMidColor);
    readLegacyFont(s, ScaleFont, scaleColor);
    readLegacyFont(s, NotateEndFont, notateEndColor);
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
    if (v > 1)
        readLegacyBool8(s, DetectAngleCues);
    if (v > 2)
        readLegacyString(s, NotateEndAlt);
    clampToBounds();
    return true;
}
