// The one-variable statistics of a column: moments, the sorted copy, ranks,
// percentiles, quartiles, thirds, modes and grouped-data statistics.

#include "tabuloncolumn3.h"
#include "tabuloncompatibility.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A cell without a number carries no weight; neither does a frequency below 0 or one
// that is not a finite number (typed "-5" or "1/0"): the count never goes negative and
// no rank lands outside the values. True when the cell stores a weight it must not.
bool storesUncountedWeight(const TabulonCell &cell)
{
    const double stored = cell.frequency;
    return (tbnIsMissing(cell.value) || !(std::isfinite(stored) && stored >= 0)) && stored != 0;
}

bool isHighlighted(const TabulonValue &v)
{
    return (v.kind & TbnCellKindMask) == TbnCellHighlighted;
}

// Copies a cell over an earlier copy; after a small edit most entries of the sorted
// copy already hold the same text, whose reference count then stays untouched.
void copyCell(TabulonCell &dst, const TabulonCell &src)
{
    if (dst.text.isSharedWith(src.text)) {
        dst.value = src.value;
        dst.upper = src.upper;
        dst.frequency = src.frequency;
        dst.kind = src.kind;
        dst.row = src.row;
    } else {
        dst = src;
    }
}

// The ways the sorted copy is ordered: class lower bounds for the frequency column of
// a group column, values (and upper bounds) for everything else.
enum SortPath { SortByValue = 0, SortByLowerBound = 1 };

// Placeholder text of the spread values of grouped data: the sorted copy treats a
// number without text as a barrier, and these values are never shown.
const QString &spreadText()
{
    static const QString text(QLatin1Char('#'));
    return text;
}

// Reads a class typed high bound first ("20-10") in the sorted copy as the class
// between its bounds, and orders the unmasked front by lower bound again; left
// reversed, the values spread through it would put the median below the minimum.
// Returns whether anything changed.
bool orderClassBounds(QVector<TabulonCell> &sorted)
{
    int front = 0;
    bool swapped = false;
    for (TabulonCell &e : sorted) {
        if (tbnIsMasked(e))
            break; // the masked entries stay behind the unmasked ones
        ++front;
        if (!tbnIsMissing(e.value) && !tbnIsMissing(e.upper) && e.upper < e.value) {
            std::swap(e.value, e.upper);
            swapped = true;
        }
    }
    if (swapped)
        std::stable_sort(sorted.begin(), sorted.begin() + front,
                         [](const TabulonCell &a, const TabulonCell &b) { return tbnOrderedBefore(a.value, b.value); });
    return swapped;
}

// The work arrays of the sort, kept between columns and between calls: for a column of
// 10000 rows they come to a few hundred kilobytes, which the allocator would otherwise
// map and unmap for every column.
struct SortScratch
{
    struct Key
    {
        double value;
        int row;
        int position;
    };
    struct RadixKey
    {
        quint64 bits;
        int position;
    };
    std::vector<int> positionOf;
    std::vector<double> valueAt;
    std::vector<double> frequencyAt;
    std::vector<int> rowAt;
    std::vector<quint8> kindAt;
    std::vector<char> taken;
    std::vector<Key> keys;
    std::vector<RadixKey> radix[2];
    // What the moments pass gathered on its way over the cells, for the sort that
    // follows it: valid while gatheredVersion is the column's cells version (versions
    // are never given twice, so no other column or state matches).
    quint64 gatheredVersion = 0;
    bool plainByValue = true;
    bool plainByLowerBound = true;
    bool unitFrequencies = true;
    int maskedCount = 0;
};

SortScratch &sortScratch()
{
    thread_local SortScratch scratch;
    return scratch;
}

} // namespace

// ---- Moments ----------------------------------------------------------------------

void TabulonColumn3::computeMoments()
{
    if (m_momentsVersion == m_cellsVersion)
        return; // nothing changed since the last pass

    sum = sumOfSquares = 0;
    n = count = valueCount = 0;
    geometricProduct = 1;
    firstPosition = lastPosition = -1;

    // The geometric mean comes from the sum of f·ln|x| (a running product overflows
    // past 1e308 and underflows to 0); the sign, zeros and undefined powers are
    // tracked beside it so that the result is that of the product.
    double logSum = 0;
    bool hasZero = false;
    bool negative = false;
    bool undefined = false;
    bool frequencyChanged = false;
    // Whether every counted frequency is a whole number: counts rank by the textbook
    // rules of whole ranks, other weights by their share of the total.
    bool wholeFrequencies = true;
    // Sums are taken about the first counted value, in whole units of the data's last
    // decimal place where every value has one: data with a large common part
    // (10000000.1, 10000000.3, ...) then keep the digits that were typed.
    TbnDecimalScale decimals;
    double shift = 0;
    bool haveShift = false;
    TbnCompensatedSum weights, squareSum;
    // The counted cells' values and frequencies, gathered for the later passes (the
    // cells lie scattered in memory; these arrays are kept between columns).
    thread_local std::vector<double> countedValues, countedFrequencies;
    countedValues.clear();
    countedFrequencies.clear();

    // The numbers of every cell for the sort that follows (see SortScratch).
    SortScratch &w = sortScratch();
    const int size = m_cells.size();
    w.gatheredVersion = 0;
    w.valueAt.resize(size_t(size));
    w.frequencyAt.resize(size_t(size));
    w.rowAt.resize(size_t(size));
    w.kindAt.resize(size_t(size));
    bool plainByValue = true, plainByLowerBound = true, unitFrequencies = true;
    int maskedCount = 0;

    for (int i = 0; i < size; ++i) {
        const double x = m_cells.at(i).value;
        // The span runs over the counted cells at both ends: a masked cell before the
        // first counted one widens it no more than one after the last does.
        if (!tbnIsMissing(x) && firstPosition == -1 && !tbnIsMasked(m_cells.at(i)))
            firstPosition = i - 1;
        if (storesUncountedWeight(m_cells.at(i))) {
            m_cells[i].frequency = 0;
            frequencyChanged = true;
        }
        const TabulonCell &cell = m_cells.at(i); // after the write, which may detach the list
        const double f = cell.frequency;
        const bool masked = tbnIsMasked(cell);
        w.valueAt[size_t(i)] = x;
        w.frequencyAt[size_t(i)] = f;
        w.rowAt[size_t(i)] = cell.row;
        w.kindAt[size_t(i)] = cell.kind;
        if (f != 1)
            unitFrequencies = false;
        if (masked) {
            ++maskedCount;
        } else if (std::isnan(x)) {
            plainByValue = plainByLowerBound = false;
        } else if (plainByValue
                   && (cell.upper != x || (!tbnIsMissing(x) && cell.text.isEmpty()))) {
            plainByValue = false;
        }
        if (!masked) {
            if (f != 0) {
                countedValues.push_back(x);
                countedFrequencies.push_back(f);
                squareSum.add(f * x * x);
                weights.add(f);
                decimals.add(x);
                if (!haveShift) {
                    shift = x;
                    haveShift = true;
                }
                if (std::floor(f) != f)
                    wholeFrequencies = false;
                if (x == 0) {
                    if (f > 0)
                        hasZero = true;
                    else
                        logSum = std::numeric_limits<double>::infinity();
                } else {
                    if (x < 0) {
                        if (std::floor(f) != f)
                            undefined = true; // a negative number to a fractional power
                        else if (std::fmod(std::fabs(f), 2.0) == 1.0)
                            negative = !negative;
                    }
                    logSum += f * std::log(std::fabs(x));
                }
            }
            if (f > 0)
                ++count;
        }
        if (!tbnIsMissing(x) && !masked) {
            ++valueCount;
            lastPosition = i;
        }
    }
    positionSpan = lastPosition - firstPosition;

    if (hasZero)
        geometricProduct = 0;
    else if (undefined || std::isnan(logSum))
        geometricProduct = std::nan("");
    else
        geometricProduct = (negative ? -1.0 : 1.0) * std::exp(logSum);

    // Deviations from the shift, scaled to whole units where the data allow; other data
    // are taken in units of a power of two near their largest size. That scaling is
    // exact, and it keeps the squares of values near the ends of the double range
    // (1e300, 1e-300) from overflowing or vanishing.
    const size_t counted = countedValues.size();
    const double binaryUnit = tbnBinaryScale(countedValues.data(), counted);
    const bool decimal = haveShift && decimals.valid();
    const double unit = decimal ? decimals.factor() : binaryUnit;
    const double origin = decimal ? decimals.scaled(shift) : shift * unit;
    auto deviation = [&](double x) { return (decimal ? decimals.scaled(x) : x * unit) - origin; };
    sumOfSquares = squareSum.value();
    if (!std::isfinite(sumOfSquares) || (sumOfSquares == 0 && binaryUnit != 1.0)) {
        // Some square passed the range of a double: again in the binary unit.
        TbnCompensatedSum scaled;
        for (size_t i = 0; i < counted; ++i) {
            const double y = countedValues[i] * binaryUnit;
            scaled.add(countedFrequencies[i] * y * y);
        }
        sumOfSquares = scaled.value() / binaryUnit / binaryUnit;
    }
    // The deviations are kept (in place of the values) for the pass about the mean.
    double *deviationAt = countedValues.data();
    const double *frequencyAt = countedFrequencies.data();
    TbnCompensatedSum deviations;
    for (size_t i = 0; i < counted; ++i) {
        deviationAt[i] = deviation(deviationAt[i]);
        deviations.add(frequencyAt[i] * deviationAt[i]);
    }
    // n is the frequencies' sum as it is (1.5 + 1 is 2.5, three thousand million is
    // no int): every moment below divides by this one total.
    n = weights.value();
    if (!std::isfinite(n))
        n = std::numeric_limits<double>::max();
    const double N = n;
    m_wholeFrequencies = wholeFrequencies;
    // Σf·x = N·shift + Σf·(x - shift), in scaled units.
    sum = haveShift ? (N * origin + deviations.value()) / unit : 0.0; // nothing counted: 0

    if (!(n > 0)) {
        mean = variance = geometricMean = sampleSD = populationSD = meanAbsoluteDeviation = 0;
    } else {
        const double centre = deviations.value() / N;
        mean = (origin + centre) / unit;
        // Second pass: the deviations from the mean. Σf·x²/N - mean² loses every digit
        // when the spread is small beside the values.
        TbnCompensatedSum squares;
        TbnCompensatedSum absolute;
        for (size_t i = 0; i < counted; ++i) {
            const double d = deviationAt[i] - centre;
            squares.add(frequencyAt[i] * d * d);
            absolute.add(frequencyAt[i] * std::fabs(d));
        }
        const double scaledVariance = std::max(squares.value() / N, 0.0);
        variance = scaledVariance / unit / unit;
        if (std::isfinite(variance)
            && (variance >= std::numeric_limits<double>::min() || scaledVariance == 0)) {
            populationSD = std::sqrt(variance);
            sampleSD = std::sqrt(variance * N / (N - 1));
        } else {
            // The variance passed the range of a double where the deviations did not:
            // the SDs are taken in the unit and scaled back once.
            populationSD = std::sqrt(scaledVariance) / unit;
            sampleSD = std::sqrt(scaledVariance * N / (N - 1)) / unit;
        }
        // The sample SD divides by n - 1: a total of 1 or less (one value, or relative
        // frequencies) leaves it undefined, shown as not available like any such figure.
        if (!(N > 1))
            sampleSD = std::nan("");
        meanAbsoluteDeviation = absolute.value() / N / unit;

        if (hasZero)
            geometricMean = 0;
        else if (undefined || std::isnan(logSum))
            geometricMean = std::nan("");
        else if (negative)
            geometricMean = n == 1 ? -std::exp(logSum) : std::nan(""); // an even root of a negative product
        else
            geometricMean = std::exp(logSum / N);
    }

    // A result beyond the range of a double is no number: it is missing, never shown as
    // infinite or as not a number.
    for (double *result : { &sum, &sumOfSquares, &mean, &variance, &populationSD, &sampleSD,
                            &meanAbsoluteDeviation }) {
        if (std::isinf(*result))
            *result = Tbn_MISSING_VALUE;
    }

    if (frequencyChanged)
        cellsChanged();
    m_momentsVersion = m_cellsVersion;
    w.plainByValue = plainByValue;
    w.plainByLowerBound = plainByLowerBound;
    w.unitFrequencies = unitFrequencies;
    w.maskedCount = maskedCount;
    w.gatheredVersion = m_cellsVersion;
}

// ---- Sorted copy and ranks ---------------------------------------------------------------

void TabulonColumn3::buildSortedSlow(bool byLowerBound)
{
    // Insertion in row order; unmasked entries form the front of the list and every
    // masked entry is appended behind them. (A QList, whose inserts move pointers.)
    QList<TabulonCell> sorted;
    int unmaskedEnd = 0;
    for (const TabulonCell &cell : qAsConst(m_cells)) {
        if (tbnIsMasked(cell)) {
            sorted.append(cell);
            continue;
        }
        int i = 0;
        if (byLowerBound) {
            while (i < unmaskedEnd && tbnOrderedBefore(sorted.at(i).value, cell.value))
                ++i;
        } else {
            while (i < unmaskedEnd) {
                const TabulonCell &e = sorted.at(i);
                // An entry without a number stays behind every number, whatever its
                // text's second part reads ("Low-5").
                const bool below = !tbnIsMissing(e.value)
                    && (tbnIsMissing(cell.value) || e.value < cell.value
                        || tbnOrderedBefore(e.upper, cell.upper));
                if (!(below && !e.text.isEmpty()))
                    break;
                ++i;
            }
        }
        sorted.insert(i, cell);
        ++unmaskedEnd;
    }
    m_sorted = sorted.toVector();
}

namespace {

bool isMaskedKind(quint8 kind)
{
    return (kind & TbnCellKindMask) == TbnCellMasked;
}

// An unsigned number whose order is that of the doubles (no NaN; -0 and +0 as one),
// with the missing value behind every number.
quint64 orderedBits(double x)
{
    if (tbnIsMissing(x))
        return ~quint64(0);
    if (x == 0)
        x = 0;
    quint64 b;
    std::memcpy(&b, &x, sizeof b);
    return (b & 0x8000000000000000ull) ? ~b : (b | 0x8000000000000000ull);
}

// Sorts the keys by their bits, a byte at a time from the lowest; the sort is stable,
// so keys with equal bits keep the order they came in. Bytes every key shares are
// skipped. Returns the buffer that holds the result.
std::vector<SortScratch::RadixKey> &radixSort(std::vector<SortScratch::RadixKey> *buffers)
{
    std::vector<SortScratch::RadixKey> *from = &buffers[0];
    std::vector<SortScratch::RadixKey> *to = &buffers[1];
    const size_t size = from->size();
    to->resize(size);
    static thread_local size_t counts[8][256];
    std::memset(counts, 0, sizeof counts);
    for (const SortScratch::RadixKey &k : *from) {
        for (int d = 0; d < 8; ++d)
            ++counts[d][(k.bits >> (8 * d)) & 0xFF];
    }
    for (int d = 0; d < 8; ++d) {
        size_t *count = counts[d];
        if (size == 0 || count[(from->front().bits >> (8 * d)) & 0xFF] == size)
            continue; // every key has this byte
        size_t total = 0;
        for (int b = 0; b < 256; ++b) {
            const size_t c = count[b];
            count[b] = total;
            total += c;
        }
        SortScratch::RadixKey *out = to->data();
        for (const SortScratch::RadixKey &k : *from)
            out[count[(k.bits >> (8 * d)) & 0xFF]++] = k;
        std::swap(from, to);
    }
    return *from;
}

} // namespace

void TabulonColumn3::clearOrder()
{
    m_sorted.clear();
    m_orderValues.clear();
    m_orderFrequencies.clear();
    m_orderRows.clear();
    m_orderUnmasked = 0;
    m_sortedCopyReady = true;
}

void TabulonColumn3::buildSortedList()
{
    const int path = (m_userType == TbnColumnFrequency && partnerType == TbnColumnGroup)
        ? SortByLowerBound : SortByValue;
    if (count <= 0) {
        clearOrder();
        m_orderCellsVersion = m_cellsVersion;
        m_sortedVersion = 0;
        m_rankTotalsReady = false;
        ++m_sortedStamp;
        return;
    }
    if (m_sortedVersion == m_cellsVersion && m_sortedPath == path)
        return; // the cells have not changed since the order was made
    m_rankTotalsReady = false;
    ++m_sortedStamp;
    m_sortedPath = path;
    m_sortedVersion = m_cellsVersion;
    m_orderCellsVersion = m_cellsVersion;

    // The insertion rule orders plain cells by value, equal values with the later row
    // first, and cells without a number behind every number, the later row first. When
    // every unmasked cell is plain, a sort gives the same list in n·log n.
    // One pass over the cells: is every unmasked cell plain, and the numbers of each
    // position (read from here on instead of the cells, which lie scattered in memory).
    SortScratch &w = sortScratch();
    const int size = m_cells.size();
    bool plain = true;
    bool unitFrequencies = true;
    int maskedCount = 0;
    if (w.gatheredVersion == m_cellsVersion && w.valueAt.size() == size_t(size)) {
        // The moments pass has just read these cells.
        plain = path == SortByValue ? w.plainByValue : w.plainByLowerBound;
        unitFrequencies = w.unitFrequencies;
        maskedCount = w.maskedCount;
    } else {
        w.gatheredVersion = 0;
        w.valueAt.resize(size_t(size));
        w.frequencyAt.resize(size_t(size));
        w.rowAt.resize(size_t(size));
        w.kindAt.resize(size_t(size));
    }
    for (int i = w.gatheredVersion ? size : 0; i < size; ++i) {
        const TabulonCell &c = m_cells.at(i);
        w.valueAt[i] = c.value;
        w.frequencyAt[i] = c.frequency;
        w.rowAt[i] = c.row;
        w.kindAt[i] = c.kind;
        if (c.frequency != 1)
            unitFrequencies = false;
        if (isMaskedKind(c.kind)) {
            ++maskedCount;
            continue;
        }
        if (std::isnan(c.value)
            || (path == SortByValue
                && (c.upper != c.value || (!tbnIsMissing(c.value) && c.text.isEmpty())))) {
            plain = false;
            break;
        }
    }
    if (!plain) {
        m_orderRowsPath = -1;
        buildSortedSlow(path == SortByLowerBound);
        orderFromSortedCells();
        return;
    }

    const int unmasked = size - maskedCount;
    // The positions of the unmasked cells in sorted order are written here.
    std::vector<SortScratch::RadixKey> *sortedKeys = nullptr;
    std::vector<SortScratch::Key> &keys = w.keys;
    bool haveKeys = false;
    if (m_orderRowsPath == path && m_orderUnmasked > 0) {
        // Keys in the order of the previous sort, then the cells that were not in it.
        // After an edit of a few cells they are nearly in order already: an insertion
        // sort while the work stays linear, a full sort otherwise.
        const auto before = [](const SortScratch::Key &a, const SortScratch::Key &b) {
            return tbnOrderedBefore(a.value, b.value) || (a.value == b.value && a.row > b.row);
        };
        const int rowSpan = size == 0 ? 0 : m_cells.last().row + 1;
        w.positionOf.assign(size_t(rowSpan), -1);
        for (int i = 0; i < size; ++i)
            w.positionOf[size_t(w.rowAt[i])] = i;
        w.taken.assign(size_t(size), 0);
        keys.clear();
        keys.reserve(size_t(unmasked));
        for (int k = 0; k < m_orderUnmasked; ++k) {
            const int row = m_orderRows[size_t(k)];
            const int p = row < rowSpan ? w.positionOf[size_t(row)] : -1;
            if (p >= 0 && !isMaskedKind(w.kindAt[p])) {
                keys.push_back({ w.valueAt[p], row, p });
                w.taken[p] = 1;
            }
        }
        for (int i = 0; i < size; ++i) {
            if (!isMaskedKind(w.kindAt[i]) && !w.taken[i])
                keys.push_back({ w.valueAt[i], w.rowAt[i], i });
        }
        const qint64 budget = 8 * qint64(keys.size()) + 64;
        qint64 moves = 0;
        for (size_t k = 1; k < keys.size() && moves <= budget; ++k) {
            if (!before(keys[k], keys[k - 1]))
                continue;
            const SortScratch::Key x = keys[k];
            size_t j = k;
            while (j > 0 && before(x, keys[j - 1])) {
                keys[j] = keys[j - 1];
                --j;
                ++moves;
            }
            keys[j] = x;
        }
        haveKeys = moves <= budget;
    }
    if (!haveKeys) {
        // A full sort of the values: fed from the last row up, the stable sort keeps
        // equal values with the later row first.
        std::vector<SortScratch::RadixKey> &input = w.radix[0];
        input.clear();
        input.reserve(size_t(unmasked));
        for (int i = size - 1; i >= 0; --i) {
            if (!isMaskedKind(w.kindAt[i]))
                input.push_back({ orderedBits(w.valueAt[i]), i });
        }
        sortedKeys = &radixSort(w.radix);
    }

    const size_t total = size_t(size);
    m_orderValues.resize(total);
    m_orderRows.resize(total);
    if (unitFrequencies)
        m_orderFrequencies.clear();
    else
        m_orderFrequencies.resize(total);
    double *values = m_orderValues.data();
    int *rows = m_orderRows.data();
    double *frequencies = unitFrequencies ? nullptr : m_orderFrequencies.data();
    const auto put = [&](int p) {
        *values++ = w.valueAt[p];
        *rows++ = w.rowAt[p];
        if (frequencies)
            *frequencies++ = w.frequencyAt[p];
    };
    if (haveKeys) {
        for (const SortScratch::Key &k : keys)
            put(k.position);
    } else {
        for (const SortScratch::RadixKey &k : *sortedKeys)
            put(k.position);
    }
    if (maskedCount > 0) {
        for (int i = 0; i < size; ++i) {
            if (isMaskedKind(w.kindAt[i]))
                put(i);
        }
    }
    m_orderUnmasked = unmasked;
    m_orderRowsPath = path;
    m_sortedCopyReady = false; // the cells are copied in this order when asked for
}

void TabulonColumn3::orderFromSortedCells()
{
    const size_t size = size_t(m_sorted.size());
    m_orderValues.resize(size);
    m_orderRows.resize(size);
    m_orderFrequencies.resize(size);
    m_orderUnmasked = 0;
    for (size_t i = 0; i < size; ++i) {
        const TabulonCell &c = m_sorted.at(int(i));
        m_orderValues[i] = c.value;
        m_orderRows[i] = c.row;
        m_orderFrequencies[i] = c.frequency;
        if (!tbnIsMasked(c))
            m_orderUnmasked = int(i) + 1; // the masked entries lie behind every other
    }
    m_sortedCopyReady = true;
}

void TabulonColumn3::copySortedCells()
{
    if (m_sortedCopyReady)
        return;
    SortScratch &w = sortScratch();
    const int size = m_cells.size();
    const int rowSpan = size == 0 ? 0 : m_cells.last().row + 1;
    w.positionOf.assign(size_t(rowSpan), -1);
    for (int i = 0; i < size; ++i)
        w.positionOf[size_t(m_cells.at(i).row)] = i;
    m_sorted.resize(int(m_orderRows.size()));
    TabulonCell *out = m_sorted.data();
    for (int row : m_orderRows)
        copyCell(*out++, m_cells.at(w.positionOf[size_t(row)]));
    m_sortedCopyReady = true;
}

void TabulonColumn3::sortedCellsChanged()
{
    // m_sorted was changed in place: it no longer is the copy the cells give.
    orderFromSortedCells();
    m_sortedVersion = 0;
    m_rankTotalsReady = false;
    ++m_sortedStamp;
}

void TabulonColumn3::prepareSortedOrder()
{
    computeMoments();
    buildSortedList();
    m_sortedReady = true;
}

const QVector<TabulonCell> &TabulonColumn3::sortedCells() const
{
    // Sorting again and filling the copy on reading change no result that the cells
    // do not give; columns are never constant objects (they live in pages and in
    // calculations), only read through constant references.
    auto *self = const_cast<TabulonColumn3 *>(this);
    if (m_orderCellsVersion != m_cellsVersion) {
        // A copy of cells that have changed since would show cells that are gone (and
        // an order of them would point at the wrong cells): sort the cells as they
        // are now.
        self->computeMoments();
        self->buildSortedList();
    }
    self->copySortedCells();
    return m_sorted;
}

void TabulonColumn3::rebuildRankTotals()
{
    // Running totals over the ranked entries: unmasked entries that carry a number. The
    // frequencies are added as they are, never cut to whole numbers or to the int range.
    m_rankTotals.clear();
    m_rankPositions.clear();
    m_rankTotalsReady = true;
    const int unmasked = m_orderUnmasked;
    // Plain data: the ranked entries come first, each counted once.
    int direct = 0;
    while (direct < unmasked && !tbnIsMissing(m_orderValues[size_t(direct)])
           && orderFrequency(size_t(direct)) == 1)
        ++direct;
    bool isDirect = true;
    for (int i = direct; i < unmasked && isDirect; ++i) {
        if (!tbnIsMissing(m_orderValues[size_t(i)]))
            isDirect = false;
    }
    if (isDirect) {
        m_rankDirect = direct;
        return;
    }
    m_rankDirect = -1;
    m_rankTotals.reserve(unmasked);
    m_rankPositions.reserve(unmasked);
    double total = 0;
    for (int i = 0; i < unmasked; ++i) {
        if (tbnIsMissing(m_orderValues[size_t(i)]))
            continue;
        total += orderFrequency(size_t(i)); // never negative: the moments dropped such weights
        m_rankTotals.append(total);
        m_rankPositions.append(i);
    }
}

int TabulonColumn3::rankedEntries()
{
    if (!m_rankTotalsReady)
        rebuildRankTotals();
    return m_rankDirect >= 0 ? m_rankDirect : m_rankTotals.size();
}

double TabulonColumn3::rankTotal(int i) const
{
    return m_rankDirect >= 0 ? i + 1.0 : m_rankTotals.at(i);
}

double TabulonColumn3::rankedValue(int i) const
{
    return m_orderValues[size_t(m_rankDirect >= 0 ? i : m_rankPositions.at(i))];
}

int TabulonColumn3::firstRankAbove(double total, bool orEqual)
{
    // The running totals never fall: a binary search for the first one above the total
    // (or reaching it); the number of ranked entries when none is.
    int lo = 0;
    int hi = rankedEntries();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const double t = rankTotal(mid);
        if (t > total || (orEqual && t == total))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

double TabulonColumn3::valueAtRank(double k)
{
    if (!(k <= n) || k < 0)
        return Tbn_MISSING_VALUE;
    const int entries = rankedEntries();
    if (entries == 0)
        return Tbn_MISSING_VALUE;
    // The first entry whose running total passes k; k = n runs to the end.
    return rankedValue(std::min(firstRankAbove(k, false), entries - 1));
}

double TabulonColumn3::valueAtShare(double position)
{
    // Weights that are no counts have no whole ranks: the value where the running
    // total reaches the position, or, where it reaches it exactly at the end of one
    // value, the mean of that value and the next (as the median of an even count is
    // the mean of its two middle values). Sums of decimal weights carry rounding: a
    // total within a ten-billionth part of n of the position reaches it.
    const int entries = rankedEntries();
    if (entries == 0 || !(n > 0))
        return Tbn_MISSING_VALUE;
    const double tolerance = n * 1e-10;
    const int reaching = firstRankAbove(position - tolerance, true);
    if (reaching >= entries)
        return rankedValue(entries - 1);
    const int passing = firstRankAbove(position + tolerance, false);
    if (passing == reaching || passing >= entries)
        return rankedValue(reaching);
    return average(rankedValue(reaching), rankedValue(passing));
}

TabulonValue TabulonColumn3::sortedValueAt(int position) const
{
    return sortedCellAt(position);
}

TabulonCell TabulonColumn3::sortedCellAt(int position) const
{
    const QVector<TabulonCell> &sorted = sortedCells();
    if (position < 0 || position >= sorted.size())
        return TabulonCell();
    return sorted.at(position);
}

// ---- Frequency table and modes ---------------------------------------------------------------

int TabulonColumn3::frequencyTable(double tolerance, QList<TabulonCell> &out)
{
    prepareSortedOrder();
    if (m_tableStamp == m_sortedStamp && m_tableTolerance == tolerance) {
        out = m_table; // the same sorted copy gives the same table
        return out.isEmpty() ? 1 : out.size();
    }
    copySortedCells(); // the table is made of whole cells
    // Entries are written over the nodes of the previous table when no one else holds
    // it, which spares an allocation per entry.
    if (!m_table.isDetached())
        m_table = QList<TabulonCell>();
    int used = 0;
    const auto put = [this, &used](const TabulonCell &e) {
        if (used < m_table.size())
            m_table[used] = e;
        else
            m_table.append(e);
        ++used;
    };
    if (count > 0) {
        // Masked entries stay out of the table, as they stay out of every statistic.
        double v = 0;
        for (const TabulonCell &e : qAsConst(m_sorted)) {
            if (tbnIsMasked(e))
                continue;
            if (used == 0) {
                put(e);
                v = e.value;
                continue;
            }
            if (!tbnIsMissing(e.value)) {
                if (std::fabs(v - e.value) <= tolerance) {
                    m_table[used - 1].frequency += e.frequency;
                } else {
                    put(e); // a group is measured from its first value
                    v = e.value;
                }
            }
            if (isHighlighted(e))
                m_table[used - 1].kind = tbnMergeKind(m_table[used - 1].kind, TbnCellHighlighted);
        }
    }
    if (used < m_table.size())
        m_table.erase(m_table.begin() + used, m_table.end());
    m_tableStamp = m_sortedStamp;
    m_tableTolerance = tolerance;
    out = m_table;
    return out.isEmpty() ? 1 : out.size();
}

void TabulonColumn3::computeMode(QList<TabulonCell> &scratch)
{
    frequencyTable(0, scratch);
    modesFromOrder();
}

void TabulonColumn3::modesFromOrder()
{
    // The modes are read from the groups of equal values of the frequency table, taken
    // here straight from the sorted numbers without making the table itself.
    prepareSortedOrder();
    modeCount = 0;
    modes[0] = modes[1] = 0;
    if (n <= 0 || count <= 0)
        return; // no data, no mode (never the mode of earlier data)

    int groups = 0;
    double groupValue = 0;
    double groupFrequency = 0;
    // The largest frequency as it is: weights of 0.5, 0.3 and 0.2 have the mode of 0.5.
    double top = 0;
    int ties = 0;
    double first = 0;
    double second = 0;
    const auto closeGroup = [&] {
        if (groups == 1) {
            top = groupFrequency;
            ties = 1;
            first = groupValue;
            second = 0;
        } else if (top < groupFrequency) {
            top = groupFrequency;
            ties = 1;
            first = groupValue;
            second = 0;
        } else if (top == groupFrequency) {
            ++ties;
            second = groupValue;
        }
    };
    double v = 0;
    for (size_t i = 0; i < size_t(m_orderUnmasked); ++i) {
        const double x = m_orderValues[i];
        const double f = orderFrequency(i);
        if (groups == 0) {
            groups = 1;
            groupValue = v = x;
            groupFrequency = f;
            continue;
        }
        if (!tbnIsMissing(x)) {
            if (std::fabs(v - x) <= 0) {
                groupFrequency += f;
            } else {
                closeGroup();
                ++groups;
                groupValue = v = x;
                groupFrequency = f;
            }
        }
    }
    if (groups == 0)
        return; // an empty table
    closeGroup();
    if (top != 1 && ties < 3) {
        modeCount = ties;
        modes[0] = first;
        modes[1] = second;
    }
}

// ---- Percentiles, quartiles, thirds ------------------------------------------------------------

double TabulonColumn3::average(double a, double b) const
{
    // Never an average that involves the missing value.
    if (tbnIsMissing(a) || tbnIsMissing(b))
        return Tbn_MISSING_VALUE;
    return (a + b) / 2;
}

void TabulonColumn3::computePercentiles(QList<TabulonCell> &scratch)
{
    percentilesInto(&scratch);
}

void TabulonColumn3::percentilesInto(QList<TabulonCell> *scratch)
{
    if (!m_sortedReady) {
        if (scratch)
            frequencyTable(0, *scratch);
        else
            prepareSortedOrder();
    }
    if (!(n > 0))
        return;

    const bool interpolated = tabulonCompatibility().CalcPercentile == TabulonCompatibility::Interpolated;
    if (!m_wholeFrequencies) {
        // Weights (relative frequencies, percentages with decimals) give no whole ranks
        // to interpolate between or to count off: each percentile is read where the
        // running total reaches its share of n, under either convention.
        percentiles[0] = valueAtRank(0);
        for (int i = 1; i < 100; ++i)
            percentiles[i] = valueAtShare(i * n / 100.0);
        percentiles[100] = valueAtShare(n);
    } else if (interpolated) {
        const double N = n;
        for (int i = 0; i <= 100; ++i) {
            // i·(N - 1) / 100, the product first: x never passes N - 1 by rounding.
            const double x = (i * (N - 1)) / 100.0;
            const double lo = std::floor(x);
            const double hi = std::ceil(x);
            const double vlo = valueAtRank(lo);
            const double vhi = valueAtRank(hi);
            if (tbnIsMissing(vlo) || tbnIsMissing(vhi))
                percentiles[i] = Tbn_MISSING_VALUE;
            else
                percentiles[i] = vlo + (vhi - vlo) * (x - lo);
        }
    } else {
        for (int i = 0; i <= 100; ++i) {
            const double x = (i * n) / 100.0;
            const double d = std::floor(x);
            if (x - d <= 1e-7)
                percentiles[i] = average(valueAtRank(d - 1), valueAtRank(d));
            else
                percentiles[i] = valueAtRank(d);
        }
        percentiles[100] = valueAtRank(n - 1);
        percentiles[0] = valueAtRank(0);
    }

    static const int stanineAt[10] = { 0, 4, 11, 23, 40, 60, 77, 89, 96, 100 };
    for (int k = 0; k < 10; ++k)
        stanineBounds[k] = percentiles[stanineAt[k]];
}

void TabulonColumn3::zeroOrderStatistics()
{
    median = upperQuartile = lowerQuartile = iqr = 0;
    lowerThirdMedian = upperThirdMedian = 0;
    maximum = minimum = range = 0;
    std::fill(std::begin(percentiles), std::end(percentiles), 0.0);
    std::fill(std::begin(stanineBounds), std::end(stanineBounds), 0.0);
}

void TabulonColumn3::computeQuartiles(QList<TabulonCell> &scratch)
{
    quartilesInto(&scratch);
}

void TabulonColumn3::quartilesInto(QList<TabulonCell> *scratch)
{
    buildSortedList();
    zeroOrderStatistics();
    if (count <= 0)
        return;

    // Extremes among the ranked entries; an entry whose frequency is 0 does not occur
    // in the data, at either end.
    const int last = std::min(valueCount, int(m_orderValues.size())) - 1;
    if (last >= 0) {
        int hi = last;
        while (hi > 0 && orderFrequency(size_t(hi)) == 0)
            --hi;
        int lo = 0;
        while (lo < last && orderFrequency(size_t(lo)) == 0)
            ++lo;
        maximum = m_orderValues[size_t(hi)];
        minimum = m_orderValues[size_t(lo)];
    } else if (!m_orderValues.empty()) {
        maximum = minimum = m_orderValues.front();
    }
    range = maximum - minimum;

    if (count < 2) {
        // A single value is its own median and both its quartiles, under every
        // convention, as it is every percentile.
        median = lowerQuartile = upperQuartile = valueAtRank(0);
        iqr = 0;
        percentilesInto(scratch);
        if (n < 3)
            lowerThirdMedian = upperThirdMedian = Tbn_MISSING_VALUE;
        return;
    }

    percentilesInto(scratch);

    const int method = tabulonCompatibility().CalcQuartile;
    if (method == TabulonCompatibility::UsePercentiles) {
        median = percentiles[50];
        upperQuartile = percentiles[75];
        lowerQuartile = percentiles[25];
    } else if (!m_wholeFrequencies) {
        // Weights have no middle value to leave out of or put into the halves: the
        // quartiles lie where the running total reaches a quarter and three quarters.
        median = valueAtShare(n / 2);
        lowerQuartile = valueAtShare(n / 4);
        upperQuartile = valueAtShare(3 * n / 4);
    } else {
        // Whole ranks, counted in doubles: totals beyond the int range rank as well.
        const double h = std::floor(n / 2);
        double lowerSize;  // ranks 0 .. lowerSize - 1 form the lower half
        double upperStart; // the upper half starts at this rank
        if (std::fmod(n, 2) == 1) {
            median = valueAtRank(h);
            if (method == TabulonCompatibility::ExcludeMedian) {
                lowerSize = h;
                upperStart = h + 1;
            } else {
                lowerSize = h + 1;
                upperStart = h;
            }
        } else {
            median = average(valueAtRank(h - 1), valueAtRank(h));
            lowerSize = h;
            upperStart = h;
        }
        const double m = std::floor(lowerSize / 2);
        lowerQuartile = (std::fmod(lowerSize, 2) == 1) ? valueAtRank(m)
                                                       : average(valueAtRank(m - 1), valueAtRank(m));
        upperQuartile = (2 * m == n - upperStart)
            ? average(valueAtRank(upperStart + m - 1), valueAtRank(upperStart + m))
            : valueAtRank(upperStart + m);
    }
    iqr = (tbnIsMissing(upperQuartile) || tbnIsMissing(lowerQuartile)) ? Tbn_MISSING_VALUE
                                                                : upperQuartile - lowerQuartile;

    // Medians of the lowest and the highest third (the median-median line).
    if (!m_wholeFrequencies) {
        lowerThirdMedian = valueAtShare(n / 6);
        upperThirdMedian = valueAtShare(n - n / 6);
        return;
    }
    const double t = std::floor(n / 3);
    const double u = std::floor(t / 2);
    if (t == 0) {
        lowerThirdMedian = upperThirdMedian = Tbn_MISSING_VALUE;
    } else if (std::fmod(t, 2) == 1) {
        lowerThirdMedian = valueAtRank(u);
        upperThirdMedian = valueAtRank(n - u - 1);
    } else {
        lowerThirdMedian = average(valueAtRank(u - 1), valueAtRank(u));
        upperThirdMedian = average(valueAtRank(n - u - 1), valueAtRank(n - u));
    }
}

// ---- Entry points -------------------------------------------------------------------------------

bool TabulonColumn3::isGroupedFrequency()
{
    return type() == TbnColumnFrequency && partnerType == TbnColumnGroup;
}

void TabulonColumn3::computeStatistics(QList<TabulonCell> &scratch)
{
    statisticsInto(&scratch, true);
}

void TabulonColumn3::computeStatistics()
{
    statisticsInto(nullptr, true);
}

void TabulonColumn3::computeStatisticsNoMode(QList<TabulonCell> &scratch)
{
    statisticsInto(&scratch, false);
}

void TabulonColumn3::statisticsInto(QList<TabulonCell> *scratch, bool withModes)
{
    if (isGroupedFrequency()) {
        QList<TabulonCell> local;
        groupedStatistics(scratch ? *scratch : local); // modes included, from the class midpoints
        return;
    }
    computeMoments();
    quartilesInto(scratch);
    if (withModes) {
        if (scratch)
            frequencyTable(0, *scratch);
        modesFromOrder();
    }
}

double TabulonColumn3::cachedMean(QList<TabulonCell> &scratch)
{
    if (m_statisticsStale) {
        computeStatistics(scratch);
        m_statisticsStale = false;
    }
    return mean;
}

double TabulonColumn3::cachedPopulationSD(QList<TabulonCell> &scratch)
{
    if (m_statisticsStale) {
        computeStatistics(scratch);
        m_statisticsStale = false;
    }
    return populationSD;
}

// ---- Grouped data -----------------------------------------------------------------------------------

void TabulonColumn3::appendScratchCell(double value, double frequency)
{
    TabulonCell cell;
    cell.value = cell.upper = value;
    cell.text = spreadText();
    cell.frequency = frequency;
    cell.row = m_cells.isEmpty() ? 0 : m_cells.last().row + 1;
    m_cells.append(cell);
    cellsChanged();
}

void TabulonColumn3::groupedStatistics(QList<TabulonCell> &scratch)
{
    // The classes' counts lose the weights they cannot carry as any column's cells do
    // in its moments: the page then holds the same weights whichever way it was last
    // counted (a column counted as data before its classes came keeps no other).
    bool weightDropped = false;
    for (int i = 0; i < m_cells.size(); ++i) {
        if (storesUncountedWeight(m_cells.at(i))) {
            m_cells[i].frequency = 0;
            weightDropped = true;
        }
    }
    if (weightDropped)
        cellsChanged();
    noPositiveFrequency = true;
    classGaps = classOverlaps = unequalClassWidths = false;

    count = 1;
    buildSortedList();
    copySortedCells(); // the classes are worked on as cells
    count = 0;
    if (orderClassBounds(m_sorted))
        sortedCellsChanged();

    // The classes: unmasked entries with a lower bound, in order of their lower bounds.
    QVector<int> classes;
    for (int i = 0; i < m_sorted.size(); ++i) {
        const TabulonCell &e = m_sorted.at(i);
        if (tbnIsMasked(e) || tbnIsMissing(e.value))
            continue;
        classes.append(i);
        if (e.frequency > 0)
            noPositiveFrequency = false;
    }
    count = classes.size();

    // Upper bounds with the gaps filled: a class typed without one ends where the next
    // class begins, the last one a first-class width above its lower bound.
    QVector<double> uppers(classes.size());
    if (noPositiveFrequency || count < 1) {
        // No class counts: nothing gives a lowest class either. The minimum left from an
        // earlier computation would make the same cells show other statistics after an
        // undo, or after opening the saved page, than before.
        minimum = 0;
        maximum = 10;
        range = 10 - minimum;
    } else {
        double r = 0;
        double w0 = 0;
        for (int c = 0; c < classes.size(); ++c) {
            TabulonCell &e = m_sorted[classes.at(c)];
            const double l = e.value;
            double u = e.upper;
            if (tbnIsMissing(u)) {
                if (c + 1 < classes.size())
                    u = m_sorted.at(classes.at(c + 1)).value;
                else
                    u = c == 0 ? l : tbnDecimalSum(l, w0);
            }
            // Widths on the bounds' decimals: classes 0.1-0.3 and 0.3-0.5 are equally
            // wide, though 0.3 - 0.1 and 0.5 - 0.3 differ in binary.
            const double width = tbnDecimalQuotient(l, u, 1);
            if (c == 0) {
                minimum = l;
                w0 = width;
            } else {
                if (l > r)
                    classGaps = true;
                if (l < r)
                    classOverlaps = true;
                if (width != w0)
                    unequalClassWidths = true;
            }
            r = u;
            uppers[c] = u;
            e.value = e.upper = (l + u) / 2;
            e.rebuildText();
        }
        maximum = r;
        range = maximum - minimum;
    }
    sortedCellsChanged(); // the copy now holds midpoints

    // Moments and modes from the class midpoints.
    {
        TabulonColumn3 midpoints;
        midpoints.setEffectiveType(TbnColumnData);
        for (const TabulonCell &e : qAsConst(m_sorted))
            midpoints.setCell(e.row, e);
        midpoints.computeStatistics(scratch);
        geometricMean = midpoints.geometricMean;
        geometricProduct = midpoints.geometricProduct;
        modeCount = midpoints.modeCount;
        modes[0] = midpoints.modes[0];
        modes[1] = midpoints.modes[1];
        mean = midpoints.mean;
        count = midpoints.count;
        valueCount = midpoints.valueCount;
        sampleSD = midpoints.sampleSD;
        populationSD = midpoints.populationSD;
        variance = midpoints.variance;
        meanAbsoluteDeviation = midpoints.meanAbsoluteDeviation;
        sum = midpoints.sum;
        sumOfSquares = midpoints.sumOfSquares;
        n = midpoints.n;
    }
    m_momentsVersion = 0; // the moment fields are no longer those of the cells themselves

    buildSortedList(); // the intervals again
    copySortedCells();
    if (orderClassBounds(m_sorted))
        sortedCellsChanged();

    // Order statistics from values spread evenly through each class; a class adds
    // one value for every `step` of its frequency, at most 10000 a class. A part below
    // a step (the half of a frequency of 2.5) keeps its weight as it is and stands in
    // the middle of its share of the class.
    const double step = std::floor(n / 10000) + 1;
    TabulonColumn3 spread;
    spread.setEffectiveType(TbnColumnData);
    int c = 0;
    for (int i = 0; i < m_sorted.size(); ++i) {
        const TabulonCell &e = m_sorted.at(i);
        if (tbnIsMasked(e) || tbnIsMissing(e.value))
            continue;
        const double l = e.value;
        const double u = c < uppers.size() && !noPositiveFrequency ? uppers.at(c) : e.upper;
        ++c;
        const double f = e.frequency;
        if (!(f > 0) || tbnIsMissing(u))
            continue;
        const double classStep = std::max(step, std::ceil(f / Tbn_MAX_ROWS));
        for (double j = 0; j < f; j += classStep) {
            const double weight = (j + classStep > f) ? f - j : classStep;
            spread.appendScratchCell(l + (u - l) / f * (j + std::min(0.5, weight / 2)), weight);
        }
    }
    spread.computeStatistics(scratch);
    spread.computePercentiles(scratch);
    lowerThirdMedian = spread.lowerThirdMedian;
    upperThirdMedian = spread.upperThirdMedian;
    std::copy(std::begin(spread.percentiles), std::end(spread.percentiles), std::begin(percentiles));
    std::copy(std::begin(spread.stanineBounds), std::end(spread.stanineBounds), std::begin(stanineBounds));
    median = spread.median;
    iqr = spread.iqr;
    lowerQuartile = spread.lowerQuartile;
    upperQuartile = spread.upperQuartile;
}
