/*
 * Gives the grid record its preset, keeps its numbers in range and carries it to and from the
 * settings, the document stream and the raw old record. The table in gridFields drives the preset,
 * the bounds and the settings. Both stream formats instead list the fields by hand in stored
 * order, so a new field needs a row in the table and, to be kept in documents, a place of its own
 * in the stream. Each reader ends in clampToBounds once it has changed fields.
 */
#include "kvoptiongrid.h"

#include "kvlegacystream.h"
#include "kvoptionfields.h"
#include "kvoptionio.h"

using namespace KvOptionIO;

// These greys colour the default pens and also replace missing colours in the stream, so changing
// one alters how some existing data reads, not just new records.
static const QColor MajorGrey(150, 150, 150);
static const QColor MinorGrey(200, 200, 200);

using GridRow = KvOptionFields::Field<KvOptionGridFields>;
using KvOptionFields::Kept;
using G = KvOptionGridFields;

// The grid's fields: settings key, member, preset, value of an absent key, bounds.
// The preset leaves the z pens alone; an absent dot colour or major dot size reads as
// another value than the preset gives.
static const std::vector<GridRow> &gridFields()
{
    static const KvPen MajorPen = pen(MajorGrey, 0.5);
    static const KvPen MinorPen = pen(MinorGrey, 0.5);
    static const std::vector<GridRow> rows = {
        GridRow("ShowGrid", &G::ShowGrid, true, true),
        GridRow("showGridxy", &G::showGridxy, true, true),
        GridRow("showGridyz", &G::showGridyz, false, false),
        GridRow("showGridxz", &G::showGridxz, false, false),
        GridRow("ShowGridDots", &G::ShowGridDots, false, false),
        GridRow("UsePolarGrid", &G::UsePolarGrid, false, false),
        GridRow("PolarRays", &G::PolarRays, 24, 24, 0, 72),
        GridRow("xGridMajorPen", &G::xGridMajorPen, MajorPen, MajorPen),
        GridRow("xGridMinorPen", &G::xGridMinorPen, MinorPen, MinorPen),
        GridRow("yGridMajorPen", &G::yGridMajorPen, MajorPen, MajorPen),
        GridRow("yGridMinorPen", &G::yGridMinorPen, MinorPen, MinorPen),
        GridRow("zGridMajorPen", &G::zGridMajorPen, Kept, MajorPen),
        GridRow("zGridMinorPen", &G::zGridMinorPen, Kept, MinorPen),
        GridRow("MinorDot", &G::MinorDot, 2, 2, 0, 10),
        GridRow("MajorDot", &G::MajorDot, 1, 1, 0, 10),
        GridRow("MinorDotColor", &G::MinorDotColor, QColor(255, 0, 0), MinorGrey),
        GridRow("MajorDotColor", &G::MajorDotColor, MajorGrey, MajorGrey),
        GridRow("MinorDotSize", &G::MinorDotSize, 3, 3, 0, 15),
        GridRow("MajorDotSize", &G::MajorDotSize, 6, 3, 0, 15),
    };
    return rows;
}

void KvOptionGrid::setDefaults()
{
    defaultsApplied = true;
    KvOptionFields::applyPreset<G>(*this, gridFields());
}

// The limits come from the table: a PolarRays of 100 becomes 72, a MinorDotSize of -1 becomes 0.
void KvOptionGrid::clampToBounds()
{
    KvOptionFields::bound<G>(*this, gridFields());
}

void KvOptionGrid::writeSettings(const QString &group) const
{
    KvOptionFields::writeGroup<G>(group, *this, gridFields());
}

void KvOptionGrid::writeSettings(KvSettings &settings, const QString &group) const
{
    KvOptionFields::writeGroup<G>(settings, group, *this, gridFields());
}

void KvOptionGrid::readSettings(const QString &group)
{
    const KvSettings settings;
    readSettings(KvSettingsReader(settings), group);
}

// Reading an empty group is not the same as setDefaults: MajorDotSize then becomes 3, where the
// preset gives 6.
void KvOptionGrid::readSettings(const KvSettingsReader &settings, const QString &group)
{
    KvOptionFields::readSettings<G>(settings, group, *this, gridFields());
    clampToBounds();
}

QDataStream &operator<<(QDataStream &out, const KvOptionGrid &g)
{
    // This order is the format and must match operator>> step by step. The z pens and the three
    // plane flags stand last because versions 2 and 3 end before them. The qint32 casts fix the
    // stored width whatever the size of int.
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
    // A failed read or a version of 0 or 1 leaves g as it was, with no more than the version byte
    // consumed.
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
    // A missing minor dot colour becomes grey, as for an absent settings key, not the red of the
    // preset.
    readColour(in, g.MinorDotColor, MinorGrey);
    readColour(in, g.MajorDotColor, MajorGrey);
    readInt(in, g.MinorDotSize);
    readInt(in, g.MajorDotSize);
    // For versions 2 and 3 the z pens and plane flags keep the values g already had. Plain pens
    // occur in version 2 alone, hence the fixed false.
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
    // Version 0 means that no fields follow, so the record keeps its values.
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
    // Sizes are stored twentyfold: 60 gives 3, 75 also gives 3, and 400 gives 20, which the clamp
    // below lowers to 15.
    MinorDotSize = readLegacyScaled(s, 20);
    MajorDotSize = readLegacyScaled(s, 20);
    clampToBounds();
    return true;
}
