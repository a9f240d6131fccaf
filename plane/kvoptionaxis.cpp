#include "kvoptionaxis.h"

#include "kvlegacystream.h"
#include "kvoptionio.h"
#include "kvsettings.h"
#include "kvsettingsvalues.h"
#include "kvstreamcheck.h"
#include "kvutilities.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

using namespace KvOptionIO;

KvOptionAxis::KvOptionAxis() = default;

KvOptionAxis &KvOptionAxis::operator=(const KvOptionAxis &o)
{
    if (this == &o)
        return *this;
    // The placement fields and categoryData belong to the target.
    const bool pv = placementVertical, pa = placementSideA, pb = placementSideB, pf = placementFlipped;
    const int aa = alignmentA, ab = alignmentB, ac = alignmentC;
    const QList<double> data = categoryData;

    defaultsApplied = o.defaultsApplied;
    NotateEnd = o.NotateEnd;
    NotateEndAlt = o.NotateEndAlt;
    NotateMid = o.NotateMid;
    NotateEndEqn = o.NotateEndEqn;
    NotateMidEqn = o.NotateMidEqn;
    NotateMidFont = o.NotateMidFont;
    notateMidColor = o.notateMidColor;
    ScaleFont = o.ScaleFont;
    scaleColor = o.scaleColor;
    NotateEndFont = o.NotateEndFont;
    notateEndColor = o.notateEndColor;
    AutoMax = o.AutoMax;
    AutoMin = o.AutoMin;
    Max = o.Max;
    Min = o.Min;
    AutoMajor = o.AutoMajor;
    AutoMinor = o.AutoMinor;
    Major = o.Major;
    Minor = o.Minor;
    ShowNegativeArrow = o.ShowNegativeArrow;
    ShowPositiveArrow = o.ShowPositiveArrow;
    ExpandScaleForArrows = o.ExpandScaleForArrows;
    AllowBreakScale = o.AllowBreakScale;
    LargeGrid = o.LargeGrid;
    reversed = o.reversed;
    restrictGraphToGrid = o.restrictGraphToGrid;
    BreakType = o.BreakType;
    BreakWidth = o.BreakWidth;
    BreakHeight = o.BreakHeight;
    TickStyle = o.TickStyle;
    AxisPipSize = o.AxisPipSize;
    ArrowType = o.ArrowType;
    ArrowSize = o.ArrowSize;
    ArrowRatio = o.ArrowRatio;
    StandardGap = o.StandardGap;
    ScaleGap = o.ScaleGap;
    LogScale = o.LogScale;
    ShowAxis = o.ShowAxis;
    ShowTicks = o.ShowTicks;
    ShowScale = o.ShowScale;
    AxisPen = o.AxisPen;
    MinorTickPen = o.MinorTickPen;
    MajorTickPen = o.MajorTickPen;
    BlankUnderScale = o.BlankUnderScale;
    ShowZero = o.ShowZero;
    RotateNotations = o.RotateNotations;
    RotateScale = o.RotateScale;
    AxisType = o.AxisType;
    LabelTickLocation = o.LabelTickLocation;
    ShowTickAtZero = o.ShowTickAtZero;
    DetectAngleCues = o.DetectAngleCues;
    ShowAsTime = o.ShowAsTime;
    Use24HourTime = o.Use24HourTime;
    ShowSeconds = o.ShowSeconds;
    sizeFactor = o.sizeFactor;
    unsignedNegativeScale = o.unsignedNegativeScale;
    useAlternativeNotation = o.useAlternativeNotation;
    expandAwayFromZeroOnly = o.expandAwayFromZeroOnly;
    fixedAxisType = o.fixedAxisType;
    categoryLabels = o.categoryLabels;

    placementVertical = pv;
    placementSideA = pa;
    placementSideB = pb;
    placementFlipped = pf;
    alignmentA = aa;
    alignmentB = ab;
    alignmentC = ac;
    categoryData = data;
    return *this;
}

// Fonts, colours, range, steps, ticks, pens and switches that both presets set.
static void setCommonDefaults(KvOptionAxis &a, double penPoints)
{
    a.defaultsApplied = true;
    a.NotateMidFont = defaultFont();
    a.notateMidColor = Qt::black;
    a.ScaleFont = defaultFont();
    a.scaleColor = Qt::black;
    a.NotateEndFont = defaultFont();
    a.NotateEndFont.setItalic(true);
    a.notateEndColor = Qt::black;
    a.AutoMax = false;
    a.AutoMin = false;
    a.Max = QStringLiteral("10");
    a.Min = QStringLiteral("-10");
    a.AutoMajor = true;
    a.AutoMinor = true;
    a.Major = QStringLiteral("2");
    a.Minor = QStringLiteral("1");
    a.TickStyle = 0;
    a.AxisPipSize = 5;
    a.LogScale = false;
    a.ShowAxis = true;
    a.ShowTicks = true;
    a.ShowScale = true;
    a.AxisPen = pen(Qt::black, penPoints);
    a.MinorTickPen = pen(Qt::black, penPoints);
    a.MajorTickPen = pen(Qt::black, penPoints);
    a.BlankUnderScale = false;
    a.AxisType = 0;
    a.DetectAngleCues = false;
    a.sizeFactor = 1.0;
    a.unsignedNegativeScale = false;
    a.expandAwayFromZeroOnly = true;
}

void KvOptionAxis::setDefaults(const QString &name)
{
    setCommonDefaults(*this, 0.75);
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
    NotateMid.clear();
    NotateEndEqn = false;
    NotateMidEqn = false;
    ShowNegativeArrow = true;
    ShowPositiveArrow = true;
    ExpandScaleForArrows = true;
    AllowBreakScale = true;
    LargeGrid = false;
    reversed = false;
    restrictGraphToGrid = false;
    BreakType = 1;
    BreakWidth = 5;
    BreakHeight = 5;
    ArrowType = 1;
    ArrowSize = 10;
    ArrowRatio = 2.0;
    StandardGap = 5;
    ScaleGap = 5;
    ShowZero = false;
    RotateNotations = true;
    RotateScale = true;
    LabelTickLocation = true;
    ShowTickAtZero = false;
    ShowAsTime = false;
    Use24HourTime = false;
    ShowSeconds = false;
    useAlternativeNotation = false;
    fixedAxisType = false;
}

void KvOptionAxis::setKindDefaults()
{
    setCommonDefaults(*this, 0.5);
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
    BreakType = boundInt(BreakType, 0, 4);
    BreakWidth = boundInt(BreakWidth, 0, 50);
    BreakHeight = boundInt(BreakHeight, 0, 50);
    TickStyle = boundInt(TickStyle, 0, 4);
    AxisPipSize = boundInt(AxisPipSize, 0, 30);
    ArrowType = boundInt(ArrowType, 0, 20);
    ArrowSize = boundInt(ArrowSize, 0, 30);
    ArrowRatio = boundReal(ArrowRatio, 0, 5);
    StandardGap = boundInt(StandardGap, 0, 50);
    ScaleGap = boundInt(ScaleGap, 0, 50);
    if (includeAxisType)
        AxisType = boundInt(AxisType, 0, 6);
}

void KvOptionAxis::writeSettings(const QString &group) const
{
    KvSettings s;
    s.beginGroup(group);
    s.setValue(QStringLiteral("NotateEnd"), NotateEnd);
    s.setValue(QStringLiteral("NotateEndAlt"), NotateEndAlt);
    s.setValue(QStringLiteral("NotateMid"), NotateMid);
    s.setValue(QStringLiteral("NotateEndEqn"), NotateEndEqn);
    s.setValue(QStringLiteral("NotateMidEqn"), NotateMidEqn);
    KvSettingsValue::writeFont(s, QStringLiteral("NotateMidFont"), NotateMidFont);
    KvSettingsValue::writeFont(s, QStringLiteral("ScaleFont"), ScaleFont);
    KvSettingsValue::writeFont(s, QStringLiteral("NotateEndFont"), NotateEndFont);
    s.setValue(QStringLiteral("AutoMax"), AutoMax);
    s.setValue(QStringLiteral("AutoMin"), AutoMin);
    s.setValue(QStringLiteral("Max"), Max);
    s.setValue(QStringLiteral("Min"), Min);
    s.setValue(QStringLiteral("AutoMajor"), AutoMajor);
    s.setValue(QStringLiteral("AutoMinor"), AutoMinor);
    s.setValue(QStringLiteral("Major"), Major);
    s.setValue(QStringLiteral("Minor"), Minor);
    s.setValue(QStringLiteral("TickStyle"), TickStyle);
    s.setValue(QStringLiteral("AxisPipSize"), AxisPipSize);
    s.setValue(QStringLiteral("ShowNegativeArrow"), ShowNegativeArrow);
    s.setValue(QStringLiteral("ShowPositiveArrow"), ShowPositiveArrow);
    s.setValue(QStringLiteral("ExpandScaleForArrows"), ExpandScaleForArrows);
    s.setValue(QStringLiteral("ArrowSize"), ArrowSize);
    s.setValue(QStringLiteral("ArrowType"), ArrowType);
    s.setValue(QStringLiteral("ArrowRatio"), ArrowRatio);
    s.setValue(QStringLiteral("AllowBreakScale"), AllowBreakScale);
    s.setValue(QStringLiteral("BreakType"), BreakType);
    s.setValue(QStringLiteral("BreakWidth"), BreakWidth);
    s.setValue(QStringLiteral("BreakHeight"), BreakHeight);
    s.setValue(QStringLiteral("StandardGap"), StandardGap);
    s.setValue(QStringLiteral("ScaleGap"), ScaleGap);
    s.setValue(QStringLiteral("LogScale"), LogScale);
    s.setValue(QStringLiteral("ShowAxis"), ShowAxis);
    s.setValue(QStringLiteral("ShowTicks"), ShowTicks);
    s.setValue(QStringLiteral("ShowScale"), ShowScale);
    s.setValue(QStringLiteral("LabelTickLocation"), LabelTickLocation);
    s.setValue(QStringLiteral("ShowTickAtZero"), ShowTickAtZero);
    writePen(s, QStringLiteral("AxisPen"), AxisPen);
    writePen(s, QStringLiteral("MinorTickPen"), MinorTickPen);
    writePen(s, QStringLiteral("MajorTickPen"), MajorTickPen);
    s.setValue(QStringLiteral("ShowZero"), ShowZero);
    s.setValue(QStringLiteral("RotateNotations"), RotateNotations);
    s.setValue(QStringLiteral("RotateScale"), RotateScale);
    s.setValue(QStringLiteral("AxisType"), AxisType);
    s.setValue(QStringLiteral("BlankUnderScale"), BlankUnderScale);
    s.setValue(QStringLiteral("LargeGrid"), LargeGrid);
    s.setValue(QStringLiteral("DetectAngleCues"), DetectAngleCues);
    s.setValue(QStringLiteral("ShowAsTime"), ShowAsTime);
    s.setValue(QStringLiteral("Use24HourTime"), Use24HourTime);
    s.setValue(QStringLiteral("ShowSeconds"), ShowSeconds);
    s.setValue(QStringLiteral("restrictGraphToGrid"), restrictGraphToGrid);
    s.endGroup();
    s.sync();
}

void KvOptionAxis::readSettings(const QString &group)
{
    KvSettings s;
    s.beginGroup(group);
    const auto text = [&s](const char *key, const QString &current) { return readText(s, key, current); };
    const auto flag = [&s](const char *key, bool missing) { return readFlag(s, key, missing); };
    const auto number = [&s](const char *key, int missing) { return readNumber(s, key, missing); };
    const auto font = [&s](const char *key, const QFont &missing) { return readFont(s, key, missing); };
    const KvPen halfPoint = pen(Qt::black, 0.5);

    NotateEnd = text("NotateEnd", NotateEnd);
    NotateEndAlt = text("NotateEndAlt", NotateEndAlt);
    NotateMid = text("NotateMid", NotateMid);
    NotateEndEqn = flag("NotateEndEqn", false);
    NotateMidEqn = flag("NotateMidEqn", false);
    NotateMidFont = font("NotateMidFont", defaultFont());
    ScaleFont = font("ScaleFont", defaultFont());
    NotateEndFont = font("NotateEndFont", defaultFont());
    AutoMax = flag("AutoMax", AutoMax);
    AutoMin = flag("AutoMin", AutoMin);
    Max = text("Max", Max);
    Min = text("Min", Min);
    AutoMajor = flag("AutoMajor", AutoMajor);
    AutoMinor = flag("AutoMinor", AutoMinor);
    Major = text("Major", Major);
    Minor = text("Minor", Minor);
    TickStyle = number("TickStyle", 0);
    AxisPipSize = number("AxisPipSize", 5);
    ShowNegativeArrow = flag("ShowNegativeArrow", ShowNegativeArrow);
    ShowPositiveArrow = flag("ShowPositiveArrow", ShowPositiveArrow);
    ExpandScaleForArrows = flag("ExpandScaleForArrows", ExpandScaleForArrows);
    ArrowSize = number("ArrowSize", ArrowSize);
    ArrowType = number("ArrowType", ArrowType);
    // Written as a double, read back as a whole number ("2.5" gives 2).
    ArrowRatio = tbnTruncToInt(readReal(s, "ArrowRatio", ArrowRatio));
    AllowBreakScale = flag("AllowBreakScale", true);
    BreakType = number("BreakType", 1);
    BreakWidth = number("BreakWidth", 5);
    BreakHeight = number("BreakHeight", 5);
    StandardGap = number("StandardGap", 5);
    ScaleGap = number("ScaleGap", 5);
    LogScale = flag("LogScale", false);
    ShowAxis = flag("ShowAxis", ShowAxis);
    ShowTicks = flag("ShowTicks", ShowTicks);
    ShowScale = flag("ShowScale", ShowScale);
    LabelTickLocation = flag("LabelTickLocation", LabelTickLocation);
    ShowTickAtZero = flag("ShowTickAtZero", true);
    readPen(s, QStringLiteral("AxisPen"), halfPoint, AxisPen);
    readPen(s, QStringLiteral("MinorTickPen"), halfPoint, MinorTickPen);
    readPen(s, QStringLiteral("MajorTickPen"), halfPoint, MajorTickPen);
    ShowZero = flag("ShowZero", false);
    RotateNotations = flag("RotateNotations", true);
    RotateScale = flag("RotateScale", true);
    if (!fixedAxisType)
        AxisType = number("AxisType", 0);
    BlankUnderScale = flag("BlankUnderScale", false);
    LargeGrid = flag("LargeGrid", false);
    DetectAngleCues = flag("DetectAngleCues", false);
    ShowAsTime = flag("ShowAsTime", false);
    Use24HourTime = flag("Use24HourTime", false);
    ShowSeconds = flag("ShowSeconds", false);
    restrictGraphToGrid = flag("restrictGraphToGrid", false);
    s.endGroup();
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
