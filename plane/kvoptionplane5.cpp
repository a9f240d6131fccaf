#include "kvoptionplane5.h"

#include "kvlegacystream.h"
#include "kvoptionio.h"
#include "kvsettings.h"
#include "kvsettingsvalues.h"
#include "kvutilities.h"

using namespace KvOptionIO;

const QString KvOptionPlane5::StreamTag = QStringLiteral("KvOptionPlane5");
const QString KvOptionPlane5::LegacyTag = QStringLiteral("KvOptionPlane4");

static QString closingTag(const QString &tag)
{
    return QLatin1Char('/') + tag + QLatin1Char('/');
}

KvOptionPlane5::KvOptionPlane5() = default;
KvOptionPlane5::~KvOptionPlane5() = default;

// The axis types and ranges that both presets give kinds 4 and 5.
static void applyStatisticsKind(KvOptionPlane5 &p, int kind)
{
    if (kind == 4) {
        p.xAxis.Min = QStringLiteral("0");
        p.yAxis.AxisType = 2;
        p.yAxis.Min = QStringLiteral("0");
        for (KvOptionAxis *a : {&p.xAxis, &p.yAxis}) {
            a->AutoMax = true;
            a->AutoMin = true;
        }
    } else if (kind == 5) {
        p.xAxis.Min = QStringLiteral("0");
        p.yAxis.AxisType = 3;
        p.yAxis.Min = QStringLiteral("0");
        p.sAxis.AxisType = 4;
        p.sAxis.Min = QStringLiteral("0");
        p.UseSupplementaryAxis = true;
    }
}

void KvOptionPlane5::setDefaults(int kind, const QString &group)
{
    defaultsApplied = true;
    xAxis.setDefaults(group + QStringLiteral("-x"));
    yAxis.setDefaults(group + QStringLiteral("-y"));
    sAxis.setDefaults(group + QStringLiteral("-s"));
    grid.setDefaults();

    ShowOriginStyle = 1;
    ShowOriginRadius = 5;
    ShowOriginPen = KvPen();
    StandardGap = 5;
    AngleSystem = 0;
    ScaleRestriction = 0;
    xScaleMeasurement = 1000.0;
    yScaleMeasurement = 1000.0;
    RectBias = false;
    KeyZoomRatio = 1.33;
    FillBackground = false;
    BackgroundColor = Qt::white;
    UseSupplementaryAxis = false;
    TriGraph_A = QStringLiteral("A");
    TriGraph_B = QStringLiteral("B");
    TriGraph_C = QStringLiteral("C");
    sizeFactor = 1.0;

    xAxis.AxisType = 1;
    switch (kind) {
    case 0:
        yAxis.AxisType = 2;
        break;
    case 3:
        xAxis.Min = QStringLiteral("-4");
        xAxis.Max = QStringLiteral("4");
        yAxis.AxisType = 2;
        yAxis.Min = QStringLiteral("0");
        yAxis.Max = QStringLiteral("0.5");
        for (KvOptionAxis *a : {&xAxis, &yAxis}) {
            a->AutoMax = true;
            a->AutoMin = true;
        }
        break;
    case 4:
    case 5:
        applyStatisticsKind(*this, kind);
        break;
    default:
        break;
    }
}

void KvOptionPlane5::setKindDefaults(int kind, const QString &)
{
    defaultsApplied = true;
    xAxis.setKindDefaults();
    yAxis.setKindDefaults();
    sAxis.setKindDefaults();
    grid.setDefaults();
    ShowOriginPen = KvPen();
    xScaleMeasurement = 1000.0;
    yScaleMeasurement = 1000.0;
    StandardGap = 5;
    sizeFactor = 1.0;
    ScaleRestriction = 0;

    xAxis.AxisType = 1;
    if (kind == 0)
        yAxis.AxisType = 2;
    else if (kind == 4 || kind == 5)
        applyStatisticsKind(*this, kind);
}

void KvOptionPlane5::setPlainDefaults()
{
    setKindDefaults(0, QStringLiteral("Plane"));
}

void KvOptionPlane5::setStandardDefaults()
{
    setKindDefaults(0, QStringLiteral("Plane"));
    for (KvOptionAxis *a : {&xAxis, &yAxis}) {
        a->Max = QStringLiteral("10");
        a->Min = QStringLiteral("-10");
    }
    ScaleRestriction = 1;
}

void KvOptionPlane5::setTrigDefaults()
{
    const int angles = AngleSystem;
    setKindDefaults(0, QStringLiteral("Plane"));
    if (angles != 0 && angles != 1)
        return;
    xAxis.Max = angles == 0 ? QStringLiteral("360") : QStringLiteral("2pi");
    xAxis.Min = QStringLiteral("0");
    xAxis.DetectAngleCues = true;
    yAxis.Max = QStringLiteral("1");
    yAxis.Min = QStringLiteral("-1");
    AngleSystem = angles;
}

void KvOptionPlane5::copyFrom(const KvOptionPlane5 &o)
{
    if (this == &o)
        return;
    defaultsApplied = o.defaultsApplied;
    xAxis = o.xAxis;
    yAxis = o.yAxis;
    sAxis = o.sAxis;
    grid = o.grid;
    ShowOriginStyle = o.ShowOriginStyle;
    ShowOriginRadius = o.ShowOriginRadius;
    ShowOriginPen = o.ShowOriginPen;
    StandardGap = o.StandardGap;
    AngleSystem = o.AngleSystem;
    ScaleRestriction = o.ScaleRestriction;
    xScaleMeasurement = o.xScaleMeasurement;
    yScaleMeasurement = o.yScaleMeasurement;
    RectBias = o.RectBias;
    KeyZoomRatio = o.KeyZoomRatio;
    FillBackground = o.FillBackground;
    BackgroundColor = o.BackgroundColor;
    UseSupplementaryAxis = o.UseSupplementaryAxis;
    TriGraph_GridPen = o.TriGraph_GridPen;
    TriGraph_A = o.TriGraph_A;
    TriGraph_B = o.TriGraph_B;
    TriGraph_C = o.TriGraph_C;
    sizeFactor = o.sizeFactor;
}

void KvOptionPlane5::setRangeTexts(const QString &xMin, const QString &xMax, const QString &yMin,
                                   const QString &yMax)
{
    xAxis.Min = xMin;
    xAxis.Max = xMax;
    yAxis.Min = yMin;
    yAxis.Max = yMax;
    xAxis.categoryLabels.clear();
    yAxis.categoryLabels.clear();
}

void KvOptionPlane5::clampToBounds()
{
    ShowOriginStyle = boundInt(ShowOriginStyle, 0, 4);
    ShowOriginRadius = boundInt(ShowOriginRadius, 0, 50);
    StandardGap = boundInt(StandardGap, 0, 50);
    AngleSystem = boundInt(AngleSystem, 0, 2);
    ScaleRestriction = boundInt(ScaleRestriction, 0, 2);
    xScaleMeasurement = boundReal(xScaleMeasurement, 1e-12, 1e12);
    yScaleMeasurement = boundReal(yScaleMeasurement, 1e-12, 1e12);
    KeyZoomRatio = boundReal(KeyZoomRatio, 1.01, 10);
}

void KvOptionPlane5::writeSettings(const QString &group) const
{
    xAxis.writeSettings(group + QStringLiteral("-x"));
    yAxis.writeSettings(group + QStringLiteral("-y"));
    sAxis.writeSettings(group + QStringLiteral("-s"));
    grid.writeSettings(group + QStringLiteral("-Grid"));

    KvSettings s;
    s.beginGroup(group);
    s.setValue(QStringLiteral("ShowOriginStyle"), ShowOriginStyle);
    s.setValue(QStringLiteral("ShowOriginRadius"), ShowOriginRadius);
    writePen(s, QStringLiteral("ShowOriginPen"), ShowOriginPen);
    s.setValue(QStringLiteral("StandardGap"), StandardGap);
    s.setValue(QStringLiteral("AngleSystem"), AngleSystem);
    s.setValue(QStringLiteral("ScaleRestriction"), ScaleRestriction);
    s.setValue(QStringLiteral("xScaleMeasurement"), xScaleMeasurement);
    s.setValue(QStringLiteral("yScaleMeasurement"), yScaleMeasurement);
    s.setValue(QStringLiteral("RectBias"), RectBias);
    s.setValue(QStringLiteral("KeyZoomRatio"), KeyZoomRatio);
    s.setValue(QStringLiteral("FillBackground"), FillBackground);
    KvSettingsValue::writeColor(s, QStringLiteral("BackgroundColor"), BackgroundColor);
    s.setValue(QStringLiteral("UseSupplementaryAxis"), UseSupplementaryAxis);
    writePen(s, QStringLiteral("TriGraph_GridPen"), TriGraph_GridPen);
    s.setValue(QStringLiteral("TriGraph_A"), TriGraph_A);
    s.setValue(QStringLiteral("TriGraph_B"), TriGraph_B);
    s.setValue(QStringLiteral("TriGraph_C"), TriGraph_C);
    s.endGroup();
    s.sync();
}

void KvOptionPlane5::readSettings(const QString &group)
{
    xAxis.readSettings(group + QStringLiteral("-x"));
    yAxis.readSettings(group + QStringLiteral("-y"));
    sAxis.readSettings(group + QStringLiteral("-s"));
    grid.readSettings(group + QStringLiteral("-Grid"));

    KvSettings s;
    s.beginGroup(group);
    const auto flag = [&s](const char *key, bool missing) { return readFlag(s, key, missing); };
    const auto number = [&s](const char *key, int missing) { return readNumber(s, key, missing); };
    const auto real = [&s](const char *key, double missing) { return readReal(s, key, missing); };
    const auto text = [&s](const char *key, const char *missing) {
        return readText(s, key, QString::fromLatin1(missing));
    };
    const KvPen halfPoint = pen(Qt::black, 0.5);

    ShowOriginStyle = number("ShowOriginStyle", 1);
    ShowOriginRadius = number("ShowOriginRadius", 5);
    readPen(s, QStringLiteral("ShowOriginPen"), halfPoint, ShowOriginPen);
    StandardGap = number("StandardGap", 5);
    AngleSystem = number("AngleSystem", 0);
    ScaleRestriction = number("ScaleRestriction", 0);
    xScaleMeasurement = real("xScaleMeasurement", 1000);
    yScaleMeasurement = real("yScaleMeasurement", 1000);
    RectBias = flag("RectBias", false);
    KeyZoomRatio = real("KeyZoomRatio", 1.33);
    FillBackground = flag("FillBackground", false);
    BackgroundColor = readColour(s, "BackgroundColor", QColor(Qt::white));
    UseSupplementaryAxis = flag("UseSupplementaryAxis", false);
    readPen(s, QStringLiteral("TriGraph_GridPen"), halfPoint, TriGraph_GridPen);
    TriGraph_A = text("TriGraph_A", "A");
    TriGraph_B = text("TriGraph_B", "B");
    TriGraph_C = text("TriGraph_C", "C");
    s.endGroup();
    clampToBounds();
}

QDataStream &operator<<(QDataStream &out, const KvOptionPlane5 &p)
{
    out << KvOptionPlane5::StreamTag << KvOptionPlane5::StreamVersion << p.xAxis << p.yAxis << p.sAxis << p.grid
        << qint32(p.ShowOriginStyle) << qint32(p.ShowOriginRadius) << p.ShowOriginPen << qint32(p.StandardGap)
        << qint32(p.AngleSystem) << qint32(p.ScaleRestriction) << p.xScaleMeasurement << p.yScaleMeasurement
        << p.RectBias << p.KeyZoomRatio << p.FillBackground << p.BackgroundColor << p.UseSupplementaryAxis
        << p.TriGraph_GridPen << p.TriGraph_A << p.TriGraph_B << p.TriGraph_C
        << closingTag(KvOptionPlane5::StreamTag);
    return out;
}

QDataStream &operator>>(QDataStream &in, KvOptionPlane5 &p)
{
    QString tag;
    in >> tag;
    if (in.status() != QDataStream::Ok || tag != KvOptionPlane5::StreamTag)
        return in;
    quint8 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok || (version != 2 && version != 3))
        return in;
    const bool plainPens = version == 2;
    in >> p.xAxis >> p.yAxis >> p.sAxis >> p.grid;
    readInt(in, p.ShowOriginStyle);
    readInt(in, p.ShowOriginRadius);
    readPen(in, p.ShowOriginPen, plainPens);
    readInt(in, p.StandardGap);
    readInt(in, p.AngleSystem);
    readInt(in, p.ScaleRestriction);
    in >> p.xScaleMeasurement >> p.yScaleMeasurement >> p.RectBias >> p.KeyZoomRatio >> p.FillBackground;
    readColour(in, p.BackgroundColor, QColor(Qt::white));
    in >> p.UseSupplementaryAxis;
    readPen(in, p.TriGraph_GridPen, plainPens);
    QString closing;
    in >> p.TriGraph_A >> p.TriGraph_B >> p.TriGraph_C >> closing;
    p.clampToBounds();
    return in;
}

bool KvOptionPlane5::readVersion4(QDataStream &s)
{
    QString tag;
    readLegacyString(s, tag);
    if (tag != LegacyTag)
        return false;
    quint16 version = 0;
    readLegacyInt16(s, version);
    if (version == 0)
        return false;
    xAxis.readVersion4(s);
    yAxis.readVersion4(s);
    sAxis.readVersion4(s);
    grid.readVersion4(s);
    ShowOriginStyle = readLegacyScaled(s, 1);
    ShowOriginRadius = readLegacyScaled(s, 20);
    readLegacyGdiPen(s, ShowOriginPen);
    StandardGap = readLegacyScaled(s, 20);
    AngleSystem = readLegacyScaled(s, 1);
    ScaleRestriction = readLegacyScaled(s, 1);
    readLegacyDouble(s, xScaleMeasurement);
    readLegacyDouble(s, yScaleMeasurement);
    readLegacyBool8(s, RectBias);
    readLegacyDouble(s, KeyZoomRatio);
    readLegacyBool8(s, FillBackground);
    readLegacyColorRef(s, BackgroundColor);
    readLegacyBool8(s, UseSupplementaryAxis);
    readLegacyGdiPen(s, TriGraph_GridPen);
    readLegacyString(s, TriGraph_A);
    readLegacyString(s, TriGraph_B);
    readLegacyString(s, TriGraph_C);
    QString closing;
    readLegacyString(s, closing);
    clampToBounds();
    return closing == closingTag(LegacyTag);
}
