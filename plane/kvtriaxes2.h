#ifndef KVTRIAXES2_H
#define KVTRIAXES2_H

#include <QPoint>
#include <QRect>
#include <QString>

#include "kvpoint.h"

class KvOptionPlane5;
class QPainter;

// The equilateral triangle of a ternary graph: share c at the bottom-left corner,
// b at the bottom right, a at the top. The triangle graph lays it out, draws it and
// maps each point with toScreen.
class KvTriAxes2
{
public:
    KvTriAxes2() = default;
    virtual ~KvTriAxes2() = default;

    // Fixes side and origin inside rect, leaving room for scale numbers and corner
    // labels; returns 0. The options must outlive draw.
    int layout(const QRect &rect, const KvOptionPlane5 *options, QPainter *painter);
    // Grid, scale numbers, corner labels and direction arrows.
    void draw(QPainter *painter);
    // The screen position of the shares (a, b, c); only their proportions count.
    // (Tbn_MISSING_VALUE, Tbn_MISSING_VALUE) when they sum to 0 or are not numbers.
    KvPoint toScreen(double a, double b, double c) const;

    static constexpr double HeightRatio = 0.866025403;

    const KvOptionPlane5 *options = nullptr;
    QString labelA, labelB, labelC;
    QRect triangleRect;
    int side = 0;
    QPoint origin;

private:
    QRect m_rect;
};

#endif
