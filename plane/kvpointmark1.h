#ifndef KVPOINTMARK1_H
#define KVPOINTMARK1_H

#include <QBrush>

#include "kvpen.h"
#include "kvpoint.h"

class QPainter;

// The marker of a data point: 0 none, 1 plus, 2 dot, 3 circle, 4 cross, 5 square,
// 6 diamond, 7 dot, 8 star, 9 white circle, 10 hollow circle; any other style a dot.
// The outline is always solid and 0.75 points wide; only the pen's colour and other
// properties count.
class KvPointMark1
{
public:
    KvPointMark1() = default;
    virtual ~KvPointMark1() = default;

    // Draws nothing without a painter, for a centre outside (0, 50000) in either
    // coordinate, or for a size that is not a number or beyond 50000.
    void draw(QPainter *painter, KvPoint centre, int style, double size);

    KvPen pen;
    QBrush brush;
};

#endif
