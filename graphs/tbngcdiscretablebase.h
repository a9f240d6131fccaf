#ifndef TBNGCDISCRETABLEBASE_H
#define TBNGCDISCRETABLEBASE_H

#include <QBrush>
#include <QPen>
#include <QVector>

#include "kvgraphextents.h"
#include "kvoptiontabulon3.h"
#include "tbnnumeric.h"
#include "tbngraphcomponent.h"

class TabulonColumn3;

// The base of the components that sort a data series into classes (histograms,
// frequency polygons, cumulative graphs). A class is placed at its own bounds on a
// numeric x axis, or, when the page asks for label-based axes, at the position of its
// mid-point in the merged category list.
class TbnGCDiscretableBase : public TbnGraphComponent
{
    Q_OBJECT
public:
    TbnGCDiscretableBase();
    ~TbnGCDiscretableBase() override;

    double binLow(TabulonValue v) override;
    double binMid(TabulonValue v) override;
    double binHigh(TabulonValue v) override;

    // The frequency scales of Histogram_ShowFreq.
    enum FrequencyScale { AbsoluteScale = 0, PercentageScale = 1, RelativeScale = 2, DensityScale = 3 };

    // The data of a series: class intervals with their frequencies (a frequency column
    // of a group column), or values grouped into classes of equal width.
    static bool hasClassIntervals(TabulonColumn3 *column);

    // One class of a series as a drawing pass walks it.
    struct SeriesClass
    {
        TabulonValue bin;         // lower and upper bound, text, kind byte
        double frequency = 0;     // the class's weight (its count)
        bool highlighted = false; // drawn in the highlight brush
    };

    // A copy of the page's graph options, refreshed by every drawing pass; the
    // category mode of binLow, binMid and binHigh is read from it.
    KvOptionTabulon3 options;

protected:
    // The series' column, or null when the series is ignored, lacks a needed column
    // or names no column of the page.
    static TabulonColumn3 *seriesColumn(TabulonData3 *document, const KvOptionDataSet &ds);

    // Groups the column's values into componentBins and returns the width chosen (the
    // class width is then upper - lower of the first class). A frequency column of a
    // plain data column takes about one class per row of its span; otherwise the
    // page's Histogram_Width, or when that is not a positive finite number a 1-2-5
    // step giving about automaticClasses classes.
    // With shared classes of a stacked graph (see stackClasses), their width and start
    // instead.
    double makeClasses(TabulonColumn3 *column, const KvOptionTabulon3 &o, int automaticClasses,
                       const KvGraphExtents::SharedClasses *shared = nullptr);
    // The width makeClasses chooses for the column alone (its statistics computed).
    static double ownClassWidth(TabulonColumn3 *column, const KvOptionTabulon3 &o, int automaticClasses);
    // The number of classes the stacked histograms' automatic width aims at for a column.
    static int stackedAutomaticClasses(TabulonColumn3 *column, const KvOptionTabulon3 &o);

    // The classes that the grouped series of a stacked graph of this series' type are
    // cut into, so that every class of one series is a class of the others or lies
    // apart from all of theirs: a bar always stands on whole bars below it. When every
    // such series would have the same width and start alone, nothing changes. Otherwise
    // they share the width the page gives (Histogram_Width), or when it is automatic the
    // automatic width of all their values together (as one series holding them all would
    // have); and the start the page gives, when it is not above any of their values, or
    // else the automatic start. Worked out once per drawing into the extents.
    const KvGraphExtents::SharedClasses &stackClasses(TabulonData3 *document, int dataSet,
                                                      KvGraphExtents *extents);

    // The classes of a series in drawing order: the rows of class intervals that hold
    // a value and are not masked (row order), or the classes of componentBins with a
    // lower bound (list order; empty ones only when withEmpty). An interval without an
    // upper bound has no extent and is left out; in the density scale so is one whose
    // width is not positive, so that no height is a division by zero.
    QVector<SeriesClass> seriesClasses(TabulonData3 *document, int columnIndex, bool density,
                                       bool withEmpty);

    // The width of a class interval or grouped class, as its bounds read: 0.1-0.3 is 0.2
    // wide, not the 0.19999999999999998 of the doubles, so that classes laid out from it
    // lie on the decimal grid of the ones typed.
    static double classWidthOf(const TabulonValue &bin) { return tbnDecimalQuotient(bin.value, bin.upper, 1); }

    // Draws one bar between the heights bottom and top. The first pass fills it without
    // a pen; the second strokes the left side, the top and the right side, leaving the
    // bottom edge to the axis. A bar with a corner that has no place on the plane
    // (missing or not finite) is left out.
    void drawBar(QPainter *painter, KvPlane5 *plane, const TabulonValue &bin, double bottom, double top,
                 bool fillPass, const QBrush &brush, const QPen &pen);

    // findBin, trying the bin after the current one first.
    void findNextBin(const TabulonValue &v, KvGraphExtents *extents);

    // The divisor of the plain histograms' heights for a scale: 1, N / 100, N or the
    // class width, a divisor of 0 counting as 1.
    static double heightDivisor(int scale, double n, double classWidth);
    // The factor of the stacked histograms' heights: 1, 100 / N or 1 / N (0 when N is
    // 0); the density scale divides by each class's own width instead (1 here).
    static double stackScale(int scale, double n);

    // Empties the category list; for a series that contributes (a hidden one only when
    // hiddenCounts), computes its column's statistics and starts the local extents
    // with the column's range. Returns the column, or null.
    TabulonColumn3 *startExtents(TabulonData3 *document, int dataSet, bool hiddenCounts, KvGraphExtents &local);
    // Groups the column into componentBins, sets the class width and widens the local
    // range by one and a half widths on each side.
    void groupWithRoom(TabulonColumn3 *column, const KvOptionTabulon3 &o, int automaticClasses,
                       KvGraphExtents &local, const KvGraphExtents::SharedClasses *shared = nullptr);

    // The histogram family. The plain kinds (types 8 and 21) draw each class from 0;
    // the stacked kinds (20 and 22) stand each class on the classes of the series
    // before it through the shared bins of the extents. The cumulative kinds draw the
    // running total up to and including each class instead of the class alone. Both
    // drawing passes walk the same bars in the same order.
    void histogramExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents, bool cumulative);
    void stackedExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents, bool cumulative);
    void histogramPass(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                       KvGraphExtents *extents, bool fillPass, bool stacked, bool cumulative);
    // The shared bins that start at or after upper and are not among own: the classes
    // after a stacked cumulative series' last one, where it stands at its total.
    static QVector<int> binsAfter(const KvGraphExtents &extents, const QVector<int> &own, double upper);
    static bool startsAtOrAfter(const TabulonValue &bin, double upper);

public:
    // The class width of the last computeExtents: the narrowest positive width of the
    // class intervals, or the width of the grouped classes.
    double classWidth = 0;
    // The column's n at the last computeExtents: the sum of its frequencies, which the
    // percentage and relative scales divide by, so that they add up to 100 and 1.
    double seriesN = 0;
};

#endif
