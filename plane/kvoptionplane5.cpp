/*
 * Fills one plane's options from presets, settings, the document stream or the raw old record, and
 * writes them back to the first two stores. Each of these paths handles the three axes and the
 * grid first, through their own methods, and then the plane's own fields. The table in planeFields
 * drives presets, bounds and settings, while the streams list the fields by hand. Presets work in
 * two steps, a general reset followed by the changes for the kind, and that order must hold
 * because the reset would undo the changes.
 */
#include "kvoptionplane5.h"

#include "kvlegacystream.h"
#include "kvoptionfields.h"
#include "kvoptionio.h"
#include "kvstreamcheck.h"

using namespace KvOptionIO;

const QString KvOptionPlane5::StreamTag = QStringLiteral("KvOptionPlane5");
const QString KvOptionPlane5::LegacyTag = QStringLiteral("KvOptionPlane4");

// The tag opens a block and, between slashes, closes it: KvOptionPlane5 gives /KvOptionPlane5/.
static QString closingTag(const QString &tag)
{
    return QLatin1Char('/') + tag + QLatin1Char('/');
}

// Construction applies no preset: defaultsApplied stays false and the TriGraph texts stay empty
// until a preset or a reader fills them.
KvOptionPlane5::KvOptionPlane5() = default;
KvOptionPlane5::~KvOptionPlane5() = default;

// The axis types and ranges that both presets give kinds 4 and 5.
static void applyStatisticsKind(KvOptionPlane5 &p, int kind)
{
    // Must run after the axis presets and after the caller has set the x axis type. Only the lower
    // bounds are given here; the Max texts stay as the axis presets left them.
    if (kind == 4) {
        p.xAxis.Min = QStringLiteral("0");
        p.yAxis.AxisType = 2;
        p.yAxis.Min = QStringLiteral("0");
        for (KvOptionAxis *a : {&p.xAxis, &p.yAxis}) {
            a->AutoMax = true;
            a->AutoMin = true;
        }
    } else if (kind == 5) {
        // Unlike kind 4, this leaves AutoMax and AutoMin as the axis presets gave them.
        p.xAxis.Min = QStringLiteral("0");
        p.yAxis.AxisType = 3;
        p.yAxis.Min = QStringLiteral("0");
        p.sAxis.AxisType = 4;
        p.sAxis.Min = QStringLiteral("0");
        p.UseSupplementaryAxis = true;
    }
}

using PlaneRow = KvOptionFields::Field<KvOptionPlane5>;
using KvOptionFields::Kept;
using P = KvOptionPlane5;

// The plane's own fields: settings key (nullptr: not in the settings), member, the value
// of setDefaults, the value of an absent key, bounds; inKindPreset: setKindDefaults
// gives it too (the other fields it leaves alone). The presets leave TriGraph_GridPen
// alone.
static const std::vector<PlaneRow> &planeFields()
{
    static const KvPen halfPoint = pen(Qt::black, 0.5);
    // sizeFactor has no key and is absent from both stream formats, so it lasts only as long as
    // the record and its copies; both presets return it to 1.0. The lower bounds of 1e-12 and 1.01
    // keep the scale measurements above zero and the zoom ratio above 1.
    static const std::vector<PlaneRow> rows = {
        PlaneRow("ShowOriginStyle", &P::ShowOriginStyle, 1, 1, 0, 4),
        PlaneRow("ShowOriginRadius", &P::ShowOriginRadius, 5, 5, 0, 50),
        PlaneRow("ShowOriginPen", &P::ShowOriginPen, KvPen(), halfPoint).inKindPreset(),
        PlaneRow("StandardGap", &P::StandardGap, 5, 5, 0, 50).inKindPreset(),
        PlaneRow("AngleSystem", &P::AngleSystem, 0, 0, 0, 2),
        PlaneRow("ScaleRestriction", &P::ScaleRestriction, 0, 0, 0, 2).inKindPreset(),
        PlaneRow("xScaleMeasurement", &P::xScaleMeasurement, 1000.0, 1000.0, 1e-12, 1e12).inKindPreset(),
        PlaneRow("yScaleMeasurement", &P::yScaleMeasurement, 1000.0, 1000.0, 1e-12, 1e12).inKindPreset(),
        PlaneRow("RectBias", &P::RectBias, false, false),
        PlaneRow("KeyZoomRatio", &P::KeyZoomRatio, 1.33, 1.33, 1.01, 10),
        PlaneRow("FillBackground", &P::FillBackground, false, false),
        PlaneRow("BackgroundColor", &P::BackgroundColor, Qt::white, Qt::white),
        PlaneRow("UseSupplementaryAxis", &P::UseSupplementaryAxis, false, false),
        PlaneRow("TriGraph_GridPen", &P::TriGraph_GridPen, Kept, halfPoint),
        PlaneRow("TriGraph_A", &P::TriGraph_A, "A", "A"),
        PlaneRow("TriGraph_B", &P::TriGraph_B, "B", "B"),
        PlaneRow("TriGraph_C", &P::TriGraph_C, "C", "C"),
        PlaneRow(nullptr, &P::sizeFactor, 1.0, Kept).inKindPreset(),
    };
    return rows;
}

void KvOptionPlane5::setDefaults(int kind, const QString &group)
{
    defaultsApplied = true;
    // The suffixes are those of readSettings and writeSettings, so a group named Plane gives
    // Plane-x, Plane-y and Plane-s.
    xAxis.setDefaults(group + QStringLiteral("-x"));
    yAxis.setDefaults(group + QStringLiteral("-y"));
    sAxis.setDefaults(group + QStringLiteral("-s"));
    grid.setDefaults();
    KvOptionFields::applyPreset(*this, planeFields());

    // From here on the kind overrides what the presets above have set.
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
    // Kinds 1 and 2 end here, with the y axis type that its own preset gave.
    default:
        break;
    }
}

// A narrower reset than setDefaults: the plane fields not marked inKindPreset survive it, and the
// group name is not used. Kinds 1, 2 and 3 change nothing beyond the x axis type, so kind 3 gets
// no ranges of its own here.
void KvOptionPlane5::setKindDefaults(int kind, const QString &)
{
    defaultsApplied = true;
    xAxis.setKindDefaults();
    yAxis.setKindDefaults();
    sAxis.setKindDefaults();
    grid.setDefaults();
    // UseSupplementaryAxis is not in the kind preset, so once kind 5 has turned it on, a later
    // call with another kind leaves it on.
    KvOptionFields::applyPreset(*this, planeFields(), KvOptionFields::Preset::Kind);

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
    // Set after the preset, which resets it to 0. With 1, the plane's layout gives both axes the
    // smaller length per unit: 40 on x and 30 on y become 30 on both.
    ScaleRestriction = 1;
}

void KvOptionPlane5::setTrigDefaults()
{
    // Taken before the preset runs, so the choice below rests on the unit the plane had, even if
    // an override of setKindDefaults changes it.
    const int angles = AngleSystem;
    setKindDefaults(0, QStringLiteral("Plane"));
    // Any other angle system keeps the plain preset, without the ranges below.
    if (angles != 0 && angles != 1)
        return;
    // One full turn in the plane's own unit: degrees for 0, radians for 1.
    xAxis.Max = angles == 0 ? QStringLiteral("360") : QStringLiteral("2pi");
    xAxis.Min = QStringLiteral("0");
    xAxis.DetectAngleCues = true;
    yAxis.Max = QStringLiteral("1");
    yAxis.Min = QStringLiteral("-1");
    AngleSystem = angles;
}

void KvOptionPlane5::copyFrom(const KvOptionPlane5 &o)
{
    // The qualified call copies just this class's members. The plane's defaultsApplied is copied
    // with them, but the grid's own flag is not, since the grid's assignment leaves it out.
    KvOptionPlane5::operator=(o);
}

void KvOptionPlane5::setRangeTexts(const QString &xMin, const QString &xMax, const QString &yMin,
                                   const QString &yMax)
{
    xAxis.Min = xMin;
    xAxis.Max = xMax;
    yAxis.Min = yMin;
    yAxis.Max = yMax;
    // Labels would override the new texts: with any present, the plane builds a category axis and
    // takes 0 as its lower bound instead of Min.
    xAxis.categoryLabels.clear();
    yAxis.categoryLabels.clear();
}

void KvOptionPlane5::clampToBounds()
{
    KvOptionFields::bound(*this, planeFields());
}

void KvOptionPlane5::writeSettings(const QString &group) const
{
    // One settings object serves all five groups, so a single sync at the end writes them
    // together.
    KvSettings settings;
    writeSettings(settings, group);
    settings.sync();
}

void KvOptionPlane5::writeSettings(KvSettings &settings, const QString &group) const
{
    xAxis.writeSettings(settings, group + QStringLiteral("-x"));
    yAxis.writeSettings(settings, group + QStringLiteral("-y"));
    sAxis.writeSettings(settings, group + QStringLiteral("-s"));
    grid.writeSettings(settings, group + QStringLiteral("-Grid"));

    KvOptionFields::writeGroup(settings, group, *this, planeFields());
}

void KvOptionPlane5::readSettings(const QString &group)
{
    const KvSettings settings;
    readSettings(KvSettingsReader(settings), group);
}

void KvOptionPlane5::readSettings(const KvSettingsReader &settings, const QString &group)
{
    xAxis.readSettings(settings, group + QStringLiteral("-x"));
    yAxis.readSettings(settings, group + QStringLiteral("-y"));
    sAxis.readSettings(settings, group + QStringLiteral("-s"));
    grid.readSettings(settings, group + QStringLiteral("-Grid"));

    KvOptionFields::readSettings(settings, group, *this, planeFields());
    // Needed for the plane's own fields alone, as the grid has already clamped itself.
    clampToBounds();
}

QDataStream &operator<<(QDataStream &out, const KvOptionPlane5 &p)
{
    // The order must match operator>>. The axes and the grid write their own blocks inside this
    // one, and the grid's carries its own version number, so it can change without raising
    // StreamVersion here.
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
    readStringChecked(in, tag);
    if (in.status() != QDataStream::Ok || tag != KvOptionPlane5::StreamTag)
        return in;
    quint8 version = 0;
    in >> version;
    // Another version leaves p untouched, with the rest of the block still unread in the stream.
    if (in.status() != QDataStream::Ok || (version != 2 && version != 3))
        return in;
    // This governs just the two pens read below, ShowOriginPen and TriGraph_GridPen; the grid
    // decides on its pens from its own version.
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
    // The end marker is read along with the texts, so that the stream stands behind the block
    // afterwards.
    for (QString *text : {&p.TriGraph_A, &p.TriGraph_B, &p.TriGraph_C, &closing})
        readStringChecked(in, *text);
    p.clampToBounds();
    return in;
}

bool KvOptionPlane5::readVersion4(QDataStream &s, double textScale)
{
    QString tag;
    readLegacyString(s, tag);
    // Here and at the version test below the record is still unchanged, though what was read is
    // consumed.
    if (tag != LegacyTag)
        return false;
    quint16 version = 0;
    readLegacyInt16(s, version);
    if (version == 0)
        return false;
    // The parts follow one another without lengths between them, so each must consume exactly its
    // own bytes or the fields after it are read from the wrong place.
    xAxis.readVersion4(s, textScale);
    yAxis.readVersion4(s, textScale);
    sAxis.readVersion4(s, textScale);
    grid.readVersion4(s);
    ShowOriginStyle = readLegacyScaled(s, 1);
    // Radius and gap are stored twentyfold: 100 gives 5, and 1200 gives 60, which the clamp lowers
    // to 50.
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
    // A false from here comes after the fields have been overwritten, unlike the earlier returns,
    // so a caller that needs the former values must keep a copy.
    return closing == closingTag(LegacyTag);
}
