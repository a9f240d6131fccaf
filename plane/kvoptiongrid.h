#ifndef KVOPTIONGRID_H
#define KVOPTIONGRID_H

#include <QColor>
#include <QDataStream>
#include <QString>

#include "kvpen.h"

// The grid lines and dots of the plane.
class KvOptionGrid
{
public:
    KvOptionGrid() = default;
    KvOptionGrid(const KvOptionGrid &other) = default;
    // Copies every field except defaultsApplied.
    KvOptionGrid &operator=(const KvOptionGrid &other);

    void setDefaults();
    void clampToBounds();

    void readSettings(const QString &group);
    void writeSettings(const QString &group) const;
    // The raw record of old documents; always true.
    bool readVersion4(QDataStream &s);

    bool defaultsApplied = false;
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

    static constexpr quint8 StreamVersion = 4;
};

// The grid block of the document stream (version 4); the reader accepts 2 to 4 and
// brings every field into its bounds.
QDataStream &operator<<(QDataStream &out, const KvOptionGrid &grid);
QDataStream &operator>>(QDataStream &in, KvOptionGrid &grid);

#endif
