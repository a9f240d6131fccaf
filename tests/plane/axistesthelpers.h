#ifndef AXISTESTHELPERS_H
#define AXISTESTHELPERS_H

// Shared set-up of the axis tests: a full axis record and an axis laid out on a
// recording device whose painter stays open for drawing.
#include <QPainter>

#include "kvaxis5.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"

inline KvOptionAxis axisRecord(const QString &min, const QString &max)
{
    KvOptionAxis r;
    r.setDefaults(QStringLiteral("Plane-x"));
    r.Min = min;
    r.Max = max;
    return r;
}

template <typename Axis = KvAxis5>
struct LaidAxis
{
    TbnRecordingDevice device{ QSize(800, 600) };
    QPainter painter{ &device };
    TbnRegionMap map;
    Axis axis;
    int band = 0;
    LaidAxis(const KvOptionAxis &r, KvPoint a, KvPoint b)
    {
        band = axis.computeRange(a, b, &painter, r, map.planeRegions);
        device.clear();
    }
    // Draws the axis and returns what it drew.
    QVector<TbnRecordedItem> draw(bool noLabels = false, bool faint = false)
    {
        device.clear();
        axis.draw(&painter, noLabels, faint);
        return device.items();
    }
};

#endif
