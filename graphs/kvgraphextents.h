#ifndef KVGRAPHEXTENTS_H
#define KVGRAPHEXTENTS_H

#include <QHash>
#include <QPair>
#include <QVector>

#include <limits>

#include "tabulonvalue.h"

// What the components of a plane graph pool while a graph is drawn: the data range in
// x and y, the smallest gap between neighbouring values, and the shared bins (classes
// or categories with a running count) through which stacked series find where their
// piece starts. The plane graph resets it at every drawing.
struct KvGraphExtents
{
    static constexpr double StartGap = 100000000.0;
    // The start values of unset bounds: beyond every number, so that any data value,
    // however large or small, sets them (the missing-value number would stay the
    // minimum of data above it).
    static constexpr double UnsetMin = std::numeric_limits<double>::infinity();
    static constexpr double UnsetMax = -std::numeric_limits<double>::infinity();

    double xMin = UnsetMin;
    double xMax = UnsetMax;
    double yMin = UnsetMin;
    double yMax = UnsetMax;
    bool valid = false;
    double minGap = StartGap;
    // value = lower value, upper = upper value, text = label, frequency = running count.
    QVector<TabulonValue> bins;
    double binMin = UnsetMin;
    double binMax = UnsetMax;
    // How many bar or column series registered a category in this drawing: each takes
    // the next slot of a category's group of bars. A count of its own, so that a class
    // width pooled in minGap never changes the slots.
    int barSeries = 0;
    // Each stacked cumulative series pooled so far: the upper bound of its last class and
    // its total, at which it stands in every class after that one.
    QVector<QPair<double, double>> cumulativeTotals;
    // The classes that the grouped series of one stacked graph type share in this
    // drawing, by graph type: worked out by the first of them, read by the others. When
    // shared is false, each series keeps the classes it would have alone.
    struct SharedClasses
    {
        bool shared = false;
        double width = 0;
        bool automaticStart = true; // else the classes start at start
        double start = 0;
    };
    QHash<int, SharedClasses> sharedClasses;

    // Back to the start values of a drawing: unset bounds, no bins.
    void reset();

    // Widens this record to the union with other when other is valid (bins are not
    // merged); nothing happens otherwise.
    void include(const KvGraphExtents &other);
    // Adds v's frequency to the first bin with v's lower and upper values, or appends v
    // as a new bin; a v without a value (missing or not a number) is dropped, so the
    // bins always sort.
    void addBin(const TabulonValue &v);
    // The count of the first bin whose lower value is value, as summed (shares and
    // counts past the int range included); -1 when none.
    double binCountAt(double value) const;
    // Widens the ranges to the bins (x over the bin bounds, y from 0 to the highest
    // count) and sets every count to 0 on the way. Nothing else without bins.
    void fitToBins();
    // Stable sorts by lower value.
    void sortBinsAscending();
    void sortBinsDescending();
    void resetBinCounts();
    void clearBins()
    {
        bins.clear();
        dropIndex();
    }
    // Bounds still at their start values become 0.
    void clearUnsetBounds();
    // The index of the first bin with v's lower and upper values, -1 when none.
    int findBin(const TabulonValue &v) const;

private:
    // Where each pair of bounds sits in bins, so that finding a bin does not walk the
    // list: stacked series may pool hundreds of thousands of classes, and a walk per
    // class would make one drawing take hours. It covers bins[0 .. indexedBins) and
    // takes in bins appended since on the next search; the members that reorder or
    // drop bins clear it. Other code changes the frequencies of bins, never their
    // bounds.
    using BinKey = QPair<double, double>;
    void dropIndex() const;
    mutable QHash<BinKey, int> binIndex;
    mutable int indexedBins = 0;
};

#endif
