#ifndef KVOPTIONGRID_H
#define KVOPTIONGRID_H

#include <QColor>
#include <QDataStream>
#include <QString>

#include "kvpen.h"

class KvSettings;
class KvSettingsReader;

// The fields of the grid record that assignment copies (all but defaultsApplied).
struct KvOptionGridFields
{
    bool ShowGrid = true;
    bool showGridxy = true;
    bool showGridyz = false;
    bool showGridxz = false;
    bool ShowGridDots = false;
    bool UsePolarGrid = false;
    int PolarRays = 24;
    KvPen xGridMajorPen;
    KvPen xGridMinorPen;
    KvPen yGridMajorPen;
    KvPen yGridMinorPen;
    KvPen zGridMajorPen;
    KvPen zGridMinorPen;
    int MinorDot = 2;
    int MajorDot = 1;
    QColor MinorDotColor;
    QColor MajorDotColor;
    int MinorDotSize = 3;
    int MajorDotSize = 6;
};

// The grid lines and dots of the plane. Assignment copies every field except
// defaultsApplied, which tells whether this record has had its preset.
class KvOptionGrid : public KvOptionGridFields
{
public:
    KvOptionGrid() = default;
    KvOptionGrid(const KvOptionGrid &other) = default;
    KvOptionGrid &operator=(const KvOptionGrid &other)
    {
        KvOptionGridFields::operator=(other);
        return *this;
    }

    void setDefaults();
    void clampToBounds();

    // From the program's settings, or from the given reader (every group a record and
    // its parts read comes from that one reader).
    void readSettings(const QString &group);
    void readSettings(const KvSettingsReader &settings, const QString &group);
    void writeSettings(const QString &group) const;
    // Into the settings given, written when they are synced.
    void writeSettings(KvSettings &settings, const QString &group) const;
    // The raw record of old documents; always true.
    bool readVersion4(QDataStream &s);

    bool defaultsApplied = false;

    static constexpr quint8 StreamVersion = 4;
};

// The grid block of the document stream (version 4); the reader accepts 2 to 4 and
// brings every field into its bounds.
QDataStream &operator<<(QDataStream &out, const KvOptionGrid &grid);
QDataStream &operator>>(QDataStream &in, KvOptionGrid &grid);

#endif
