#ifndef KVARROWMARK1_H
#define KVARROWMARK1_H

#include <QBrush>
#include <QColor>
#include <QRect>

#include "kvpen.h"
#include "kvpoint.h"

class QPainter;

// The end mark of a line (styles 1..21): open, filled, barbed and sector arrowheads,
// bars, slashes, circles and their doubled and reversed forms.
class KvArrowMark1
{
public:
    KvArrowMark1() = default;
    virtual ~KvArrowMark1() = default;

    void setPen(KvPen p) { pen = p; }
    // The colour with the given alpha as a solid brush.
    void setFillColor(QColor color, int alpha);
    // A copy of the pen, and a solid opaque brush in its colour.
    void setPenAndFill(const KvPen &p);

    // Draws the mark with its tip at tip, pointing away from reference. With offset the
    // arrowheads move half a size forward. Returns the square of half-side size about
    // the anchor, whatever the style. Coordinates that are not finite or lie beyond
    // 1000000 draw nothing and give an empty rectangle.
    QRect draw(QPainter *painter, KvPoint tip, KvPoint reference, int style, int size, bool offset);

    KvPen pen;
    QBrush brush;

private:
    enum Head { Open, Triangle, Barbed, Sector };
    void drawHead(QPainter *painter, Head head, const KvPoint &t, const KvPoint &q, double size);
    void drawBar(QPainter *painter, const KvPoint &t, const KvPoint &q, double size);
    void drawSlash(QPainter *painter, const KvPoint &t, const KvPoint &q, double size);
    enum Fill { Solid, White, Empty };
    void drawCircle(QPainter *painter, Fill fill, const KvPoint &t, int size);
    QBrush m_solidBrush;
};

#endif
