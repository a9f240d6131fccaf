#include "kvoptiongrid.h"

#include "kvlegacystream.h"
#include "kvoptionio.h"
#include "kvsettings.h"
#include "kvsettingsvalues.h"
#include "kvutilities.h"

using namespace KvOptionIO;

static const QColor MajorGrey(150, 150, 150);
static const QColor MinorGrey(200, 200, 200);

KvOptionGrid &KvOptionGrid::operator=(const KvOptionGrid &o)
{
    ShowGrid = o.ShowGrid;
    showGridxy = o.showGridxy;
    showGridyz = o.showGridyz;
    showGridxz = o.showGridxz;
    ShowGridDots = o.ShowGridDots;
    UsePolarGrid = o.UsePolarGrid;
    PolarRays = o.PolarRays;
    xGridMajorPen = o.xGridMajorPen;
    xGridMinorPen = o.xGridMinorPen;
    yGridMajorPen = o.yGridMajorPen;
    yGridMinorPen = o.yGridMinorPen;
    zGridMajorPen = o.zGridMajorPen;
    zGridMinorPen = o.zGridMinorPen;
    MinorDot = o.MinorDot;
    MajorDot = o.MajorDot;
    MinorDotColor = o.MinorDotColor;
    MajorDotColor = o.MajorDotColor;
    MinorDotSize = o.MinorDotSize;
    MajorDotSize = o.MajorDotSize;
    return *this;
}

void KvOptionGrid::setDefaults()
{
    defaultsApplied = true;
    ShowGrid = true;
    showGridxy = true;
    showGridyz = false;
    showGridxz = false;
    ShowGridDots = false;
    UsePolarGrid = false;
    PolarRays = 24;
    xGridMajorPen = pen(MajorGrey, 0.5);
    xGridMinorPen = pen(MinorGrey, 0.5);
    yGridMajorPen = pen(MajorGrey, 0.5);
    yGridMinorPen = pen(MinorGrey, 0.5);
    MinorDot = 2;
    MajorDot = 1;
    MinorDotColor = QColor(255, 0, 0);
    MajorDotColor = MajorGrey;
    MinorDotSize = 3;
    MajorDotSize = 6;
}

void KvOptionGrid::clampToBounds()
{
    PolarRays = boundInt(PolarRays, 0, 72);
    MinorDot = boundInt(MinorDot, 0, 10);
    MajorDot = boundInt(MajorDot, 0, 10);
    MinorDotSize = boundInt(MinorDotSize, 0, 15);
    MajorDotSize = boundInt(MajorDotSize, 0, 15);
}

void KvOptionGrid::writeSettings(const QString &group) const
{
    KvSettings s;
    s.beginGroup(group);
    s.setValue(QStringLiteral("ShowGrid"), ShowGrid);
    s.setValue(QStringLiteral("showGridxy"), showGridxy);
    s.setValue(QStringLiteral("showGridxz"), showGridxz);
    s.setValue(QStringLiteral("showGridyz"), showGridyz);
    s.setValue(QStringLiteral("ShowGridDots"), ShowGridDots);
    s.setValue(QStringLiteral("UsePolarGrid"), UsePolarGrid);
    s.setValue(QStringLiteral("PolarRays"), PolarRays);
    writePen(s, QStringLiteral("xGridMajorPen"), xGridMajorPen);
    writePen(s, QStringLiteral("yGridMajorPen"), yGridMajorPen);
    writePen(s, QStringLiteral("zGridMajorPen"), zGridMajorPen);
    writePen(s, QStringLiteral("xGridMinorPen"), xGridMinorPen);
    writePen(s, QStringLiteral("yGridMinorPen"), yGridMinorPen);
    writePen(s, QStringLiteral("zGridMinorPen"), zGridMinorPen);
    s.setValue(QStringLiteral("MinorDot"), MinorDot);
    s.setValue(QStringLiteral("MajorDot"), MajorDot);
    KvSettingsValue::writeColor(s, QStringLiteral("MinorDotColor"), MinorDotColor);
    KvSettingsValue::writeColor(s, QStringLiteral("MajorDotColor"), MajorDotColor);
    s.setValue(QStringLiteral("MinorDotSize"), MinorDotSize);
    s.setValue(QStringLiteral("MajorDotSize"), MajorDotSize);
    s.endGroup();
    s.sync();
}

void KvOptionGrid::readSettings(const QString &group)
{
    KvSettings s;
    s.beginGroup(group);
    const auto flag = [&s](const char *key, bool missing) { return readFlag(s, key, missing); };
    const auto number = [&s](const char *key, int missing) { return readNumber(s, key, missing); };
    const auto colour = [&s](const char *key, const QColor &missing) { return readColour(s, key, missing); };
    const KvPen major = pen(MajorGrey, 0.5);
    const KvPen minor = pen(MinorGrey, 0.5);

    ShowGrid = flag("ShowGrid", true);
    showGridxy = flag("showGridxy", true);
    showGridyz = flag("showGridyz", false);
    showGridxz = flag("showGridxz", false);
    ShowGridDots = flag("ShowGridDots", false);
    UsePolarGrid = flag("UsePolarGrid", false);
    PolarRays = number("PolarRays", 24);
    readPen(s, QStringLiteral("xGridMajorPen"), major, xGridMajorPen);
    readPen(s, QStringLiteral("yGridMajorPen"), major, yGridMajorPen);
    readPen(s, QStringLiteral("zGridMajorPen"), major, zGridMajorPen);
    readPen(s, QStringLiteral("xGridMinorPen"), minor, xGridMinorPen);
    readPen(s, QStringLiteral("yGridMinorPen"), minor, yGridMinorPen);
    readPen(s, QStringLiteral("zGridMinorPen"), minor, zGridMinorPen);
    MinorDot = number("MinorDot", 2);
    MajorDot = number("MajorDot", 1);
    MinorDotColor = colour("MinorDotColor", MinorGrey);
    MajorDotColor = colour("MajorDotColor", MajorGrey);
    MinorDotSize = number("MinorDotSize", 3);
    MajorDotSize = number("MajorDotSize", 3);
    s.endGroup();
    clampToBounds();
}

QDataStream &operator<<(QDataStream &out, const KvOptionGrid &g)
{
    out << KvOptionGrid::StreamVersion << g.ShowGrid << g.ShowGridDots << g.UsePolarGrid << qint32(g.PolarRays)
        << g.xGridMajorPen << g.xGridMinorPen << g.yGridMajorPen << g.yGridMinorPen << qint32(g.MinorDot)
        << qint32(g.MajorDot) << g.MinorDotColor << g.MajorDotColor << qint32(g.MinorDotSize)
        << qint32(g.MajorDotSize) << g.zGridMajorPen << g.zGridMinorPen << g.showGridxy << g.showGridyz
        << g.showGridxz;
    return out;
}

QDataStream &operator>>(QDataStream &in, KvOptionGrid &g)
{
    quint8 v = 0;
    in >> v;
    if (in.status() != QDataStream::Ok || v < 2)
        return in;
    const bool plainPens = v == 2;
    in >> g.ShowGrid >> g.ShowGridDots >> g.UsePolarGrid;
    readInt(in, g.PolarRays);
    readPen(in, g.xGridMajorPen, plainPens, MajorGrey);
    readPen(in, g.xGridMinorPen, plainPens, MinorGrey);
    readPen(in, g.yGridMajorPen, plainPens, MajorGrey);
    readPen(in, g.yGridMinorPen, plainPens, MinorGrey);
    readInt(in, g.MinorDot);
    readInt(in, g.MajorDot);
    readColour(in, g.MinorDotColor, MinorGrey);
    readColour(in, g.MajorDotColor, MajorGrey);
    readInt(in, g.MinorDotSize);
    readInt(in, g.MajorDotSize);
    if (v > 3) {
        readPen(in, g.zGridMajorPen, false, MajorGrey);
        readPen(in, g.zGridMinorPen, false, MinorGrey);
        in >> g.showGridxy >> g.showGridyz >> g.showGridxz;
    }
    g.clampToBounds();
    return in;
}

bool KvOptionGrid::readVersion4(QDataStream &s)
{
    quint16 v = 0;
    readLegacyInt16(s, v);
    if (v == 0)
        return true;
    readLegacyBool8(s, ShowGrid);
    readLegacyBool8(s, ShowGridDots);
    readLegacyBool8(s, UsePolarGrid);
    PolarRays = readLegacyScaled(s, 1);
    readLegacyGdiPen(s, xGridMajorPen);
    readLegacyGdiPen(s, xGridMinorPen);
    readLegacyGdiPen(s, yGridMajorPen);
    readLegacyGdiPen(s, yGridMinorPen);
    MinorDot = readLegacyScaled(s, 1);
    MajorDot = readLegacyScaled(s, 1);
    readLegacyColorRef(s, MinorDotColor);
    readLegacyColorRef(s, MajorDotColor);
    MinorDotSize = readLegacyScaled(s, 20);
    MajorDotSize = readLegacyScaled(s, 20);
    clampToBounds();
    return true;
}
