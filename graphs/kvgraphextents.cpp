/*
 * Pools ranges and bins by taking minima and maxima and by summing the counts of equal bins. Bins
 * are found through a hash that findBin fills lazily, so whatever moves bins has to drop it.
 * fitToBins turns the summed counts into a range and leaves them at 0, ready to be summed again by
 * addBin. clearUnsetBounds belongs after the last widening, since a bound it set to 0 would then
 * count as data.
 */
#include "kvgraphextents.h"

#include <algorithm>
#include <cmath>

void KvGraphExtents::reset()
{
    *this = KvGraphExtents();
}

// Works on a record that is still unset too, because its infinite bounds lose every comparison.
void KvGraphExtents::include(const KvGraphExtents &other)
{
    if (!other.valid)
        return;
    xMin = std::min(xMin, other.xMin);
    yMin = std::min(yMin, other.yMin);
    minGap = std::min(minGap, other.minGap);
    xMax = std::max(xMax, other.xMax);
    yMax = std::max(yMax, other.yMax);
    valid = true;
}

// Both go together: with the hash emptied but the count kept, findBin would skip the bins already
// counted.
void KvGraphExtents::dropIndex() const
{
    binIndex.clear();
    indexedBins = 0;
}

int KvGraphExtents::findBin(const TabulonValue &v) const
{
    // A list that shrank behind the index's back is indexed afresh.
    if (indexedBins > bins.size())
        dropIndex();
    // Resumes where the last search stopped: with 3 bins indexed and 2 appended since, only
    // positions 3 and 4 are entered.
    for (; indexedBins < bins.size(); ++indexedBins) {
        const TabulonValue &bin = bins[indexedBins];
        // The first of equal bins is the one found; a bound that is not a number never
        // equals anything, so such a bin is never found.
        const BinKey key(bin.value, bin.upper);
        if (!std::isnan(bin.value) && !std::isnan(bin.upper) && !binIndex.contains(key))
            binIndex.insert(key, indexedBins);
    }
    const auto it = binIndex.constFind(BinKey(v.value, v.upper));
    return it == binIndex.constEnd() ? -1 : it.value();
}

// Adding 0 to 10 with count 3 and then again with count 4 leaves one bin with count 7.
void KvGraphExtents::addBin(const TabulonValue &v)
{
    const int i = findBin(v);
    if (i >= 0) {
        TabulonValue &bin = bins[i];
        bin.frequency += v.frequency;
        binMin = std::min(binMin, bin.value);
        binMax = std::max(binMax, bin.upper);
        return;
    }
    if (v.value == Tbn_MISSING_VALUE || std::isnan(v.value) || std::isnan(v.upper))
        return;
    bins.append(v);
    binMin = std::min(binMin, v.value);
    binMax = std::max(binMax, v.upper);
}

// Walks the list because the index needs both bounds and only the lower one is given here.
double KvGraphExtents::binCountAt(double value) const
{
    for (const TabulonValue &bin : bins)
        if (bin.value == value)
            return bin.frequency;
    return -1;
}

void KvGraphExtents::fitToBins()
{
    if (bins.isEmpty())
        return;
    double lowest = bins[0].value;
    double highest = bins[0].upper;
    double tallest = bins[0].frequency;
    for (TabulonValue &bin : bins) {
        lowest = std::min(lowest, bin.value);
        highest = std::max(highest, bin.upper);
        tallest = std::max(tallest, bin.frequency);
        // Cleared only after tallest has taken the count in.
        bin.frequency = 0;
    }
    valid = true;
    xMax = std::max(xMax, highest);
    xMin = std::min(xMin, lowest);
    yMax = std::max(yMax, tallest);
    yMin = std::min(yMin, 0.0);
}

void KvGraphExtents::sortBinsAscending()
{
    // The index holds positions, and findBin notices only a shorter list, not a reordered one.
    dropIndex();
    std::stable_sort(bins.begin(), bins.end(),
                     [](const TabulonValue &a, const TabulonValue &b) { return a.value < b.value; });
}

void KvGraphExtents::sortBinsDescending()
{
    dropIndex();
    std::stable_sort(bins.begin(), bins.end(),
                     [](const TabulonValue &a, const TabulonValue &b) { return a.value > b.value; });
}

// Bounds and positions stay, so the index remains valid.
void KvGraphExtents::resetBinCounts()
{
    for (TabulonValue &bin : bins)
        bin.frequency = 0;
}

// Each bound is tested by itself: with x at 3 to 15 and y unset, x stays and y becomes 0 to 0.
void KvGraphExtents::clearUnsetBounds()
{
    if (xMin == UnsetMin)
        xMin = 0;
    if (yMin == UnsetMin)
        yMin = 0;
    if (xMax == UnsetMax)
        xMax = 0;
    if (yMax == UnsetMax)
        yMax = 0;
}
