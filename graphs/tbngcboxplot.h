#ifndef TBNGCBOXPLOT_H
#define TBNGCBOXPLOT_H

#include "kvgraphextents.h"
#include "tbngraphcomponent.h"

class TabulonColumn3;

// One data series as a box-and-whisker plot: a box over the middle of the data (the
// quartiles, or one standard deviation about the mean), whiskers to the extremes or
// to the 1.5 IQR fences, mild and extreme outliers, and the highlighted rows drawn
// over. The horizontal and the vertical plot are mirror images: the value axis is x
// for the horizontal one and y for the vertical one. Draws entirely over the axes.
class TbnGCBoxPlotKind : public TbnGraphComponent
{
    Q_OBJECT
public:
    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;

    // Where the whiskers end and where extreme outliers begin, from the column's
    // statistics and its unmasked rows.
    struct Limits
    {
        double lowWhisker = 0;  // Lw
        double highWhisker = 0; // Uw
        double lowExtreme = 0;  // D: values below it are extreme
        double highExtreme = 0; // J: values above it are extreme
    };
    static Limits limits(TabulonData3 *document, int columnIndex, bool showOutliers, bool differentiate);

protected:
    explicit TbnGCBoxPlotKind(bool vertical) : vertical(vertical) {}

private:
    // The screen point of (value, position) along this plot's axes.
    bool screenAt(const KvPlane5 *plane, double value, double position, KvPoint &out) const;

    const bool vertical;
    // The series' contribution, started afresh at every call.
    KvGraphExtents scratch;
};

// Graph type 2: values along the x axis, boxes stacked up the y axis.
class TbnGCBoxPlotH : public TbnGCBoxPlotKind
{
    Q_OBJECT
public:
    TbnGCBoxPlotH() : TbnGCBoxPlotKind(false) {}
};

// Graph type 18: values up the y axis, boxes side by side along the x axis.
class TbnGCBoxPlotV : public TbnGCBoxPlotKind
{
    Q_OBJECT
public:
    TbnGCBoxPlotV() : TbnGCBoxPlotKind(true) {}
};

#endif
