#ifndef TBNGCLINKGRAPH_H
#define TBNGCLINKGRAPH_H

#include <QLineF>
#include <QRectF>

#include "kvgraphextents.h"
#include "tbngraphcomponent.h"

// One data series of paired values as a link graph: a line per row from its value in
// the first column on the lower level (0.15) to its value in the second column on the
// upper level (0.85), with a marker at both ends and, when the page asks for it, an
// arrowhead at the middle. The level axis runs from 0 to 1. The horizontal and the
// vertical graph are mirror images: values along x for the horizontal one, along y
// for the vertical one. Registers no hit regions.
class TbnGCLinkKind : public TbnGraphComponent
{
    Q_OBJECT
public:
    static constexpr double LowerLevel = 0.15;
    static constexpr double UpperLevel = 0.85;

    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;

protected:
    explicit TbnGCLinkKind(bool vertical) : vertical(vertical) {}

private:
    // A link placed on the page: its ends on the lower and the upper level.
    struct Link
    {
        KvPoint a;
        KvPoint b;
        // The line's bounds, and its arrowhead's when it has one.
        QRectF reach;
        bool highlighted = false;
        // The part of the line within the data area, and which ends lie on the scales
        // (only those have markers).
        QLineF line;
        bool hasLine = false, showA = true, showB = true, showArrow = true;
    };

    bool screenAt(const KvPlane5 *plane, double value, double level, KvPoint &out) const;

    const bool vertical;
    // The series' contribution, started afresh at every call.
    KvGraphExtents scratch;
};

// Graph type 23: values along the x axis, levels up the y axis.
class TbnGCLinkGraph : public TbnGCLinkKind
{
    Q_OBJECT
public:
    TbnGCLinkGraph() : TbnGCLinkKind(false) {}
};

// Graph type 25: values up the y axis, levels along the x axis.
class TbnGCLinkVGraph : public TbnGCLinkKind
{
    Q_OBJECT
public:
    TbnGCLinkVGraph() : TbnGCLinkKind(true) {}
};

#endif
