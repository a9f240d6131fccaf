#include "kvstemleafgraph.h"

#include <QFontMetrics>
#include <QHash>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kvdrawing.h"
#include "kvutilities.h"
#include "tabulondata3.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"
#include "tbnregionmap.h"

namespace {

// Stem units: powers of ten for whole stems, and with split stems also the fives
// between them (each stem in halves), over every power of ten a double holds.
const int wholeUnits[] = { 1 };
const int splitUnits[] = { 1, 5 };

bool hasColumn(TabulonData3 *document, int dataSet)
{
    return document->column(document->options.dataSets[dataSet].columns[0]) != nullptr;
}

// The decimal digits of a value as the table shows it, fifteen significant ones: a
// value's stem and leaves are read from them, not from binary arithmetic, so 7E300 is
// seven units of 1E300 (not 6.99999...) and 2.9999999999999996 from a formula reads 3.
struct DecimalDigits
{
    explicit DecimalDigits(double value)
    {
        negative = value < 0;
        if (value == 0 || !std::isfinite(value))
            return;
        const QByteArray e = QByteArray::number(std::fabs(value), 'e', 14); // d.ddd...e+XX
        const int at = e.indexOf('e');
        digits = e.left(1) + e.mid(2, at - 2);
        pointAt = e.mid(at + 1).toInt() + 1;
        while (digits.endsWith('0'))
            digits.chop(1);
    }

    // The digit at 10^power.
    char digitAt(int power) const
    {
        const int i = pointAt - 1 - power;
        return i >= 0 && i < digits.size() ? digits.at(i) : '0';
    }

    // The whole number of 10^power in the magnitude, rounded down.
    double wholeAbove(int power) const
    {
        double n = 0;
        for (int i = 0; i < pointAt - power; ++i)
            n = n * 10 + (digitAt(pointAt - 1 - i) - '0');
        return n;
    }

    QByteArray digits; // without leading or trailing zeros; empty for zero
    int pointAt = 0;   // the magnitude is 0.digits times 10^pointAt
    bool negative = false;
};

} // namespace

KvStemLeafGraph::KvStemLeafGraph() = default;

KvStemLeafGraph::~KvStemLeafGraph() = default;

void KvStemLeafGraph::chooseStemUnit(double lowest, double highest)
{
    const KvOptionTabulon3 *o = document ? &document->options : nullptr;
    const int stems = o ? std::max(1, o->StemLeaf_NumStems) : 1;
    const double k = double(stems) + 1.0;
    const double d = tbnDecimalQuotient(lowest, highest, k);
    const bool allowSplit = o && o->StemLeaf_AllowSplit;

    leafDigits = 1;
    secondLeafPower = 0;
    splitStems = false;
    unitMantissa = 1;
    unitExponent = 0;
    if (!(d > 0) && !std::isnan(d)) {
        stemUnit = 1; // all values equal: one stem
        leafPower = 0;
        return;
    }
    // A damaged document (no finite range) lands on the largest unit: one stem for all.
    const TbnDecimalSteps units(allowSplit ? splitUnits : wholeUnits, allowSplit ? 2 : 1);
    const int position = units.positionNotBelow(d);
    stemUnit = units.value(position);
    const int e = units.exponent(position);
    unitMantissa = units.mantissa(position);
    unitExponent = e;
    splitStems = unitMantissa == 5;
    // The leaf is the digit below a whole stem's (10^e) and the digit of a half stem's
    // (5 x 10^e). From 50 on two digits are written, the two below the stem's digit:
    // hundreds take tens and units.
    leafPower = splitStems ? e : e - 1;
    if (stemUnit >= 50) {
        leafDigits = 2;
        secondLeafPower = leafPower - 1;
    }
}

QString KvStemLeafGraph::stemLabelText(double x, int power)
{
    const QChar point = KvLocaleSeparators().decimalPoint;
    // The shortest digits that read back as x: a stem of 7E300 is a 7 and zeros, where
    // the double's exact binary value would begin 6999...
    QString t = QLocale::c().toString(x, 'f', QLocale::FloatingPointShortest);
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    t.replace(QLatin1Char('.'), point);
    if (!t.contains(point))
        t += point;
    t += QString(24, QLatin1Char('0'));
    const int q = t.indexOf(point);
    const int keep = power < 0 ? q - power : q - power - 1;
    t = t.left(std::max(0, keep));
    if (t.isEmpty())
        return power == -1 ? QStringLiteral("0") + point : QStringLiteral("0");
    // A negative stem whose digits above the leaf are all zero (the -5 half of a split
    // stem, say) keeps its zero: a lone minus sign would read as no number at all.
    if (t == QLatin1String("-"))
        t += QLatin1Char('0');
    return t;
}

double KvStemLeafGraph::rounded(double x) const
{
    return roundLeaves ? roundToDecimals(x, -leafPower) : x;
}

double KvStemLeafGraph::stemPosition(double value) const
{
    // Stems count units up from zero, and down from a "-0" stem that holds the values
    // between minus one unit and zero: position -1 is "-0", -2 the stem of minus one unit.
    const DecimalDigits digits(value);
    double n = digits.wholeAbove(unitExponent);
    if (unitMantissa != 1)
        n = std::floor(n / unitMantissa);
    return digits.negative ? -n - 1 : n;
}

void KvStemLeafGraph::recordStem(double position)
{
    if (stemCount >= MaxStems)
        return;
    // The units of the stem, toward zero for the negative stems; its value is the double
    // nearest to that many units, read from their decimal text.
    const double k = position >= 0 ? position : position + 1;
    double value = 0;
    if (k != 0 && std::isfinite(k)) {
        char text[400];
        std::snprintf(text, sizeof text, "%.0fe%d", k * unitMantissa, unitExponent);
        value = std::strtod(text, nullptr);
    }
    stemValues[stemCount] = value;
    // The negative zero stem's digits are those of zero, with the minus in front.
    stemLabels[stemCount] = (position == -1 ? QStringLiteral("-") : QString()) + stemLabelText(value, leafPower);
    QString mark;
    if (splitStems && document) {
        const bool odd = std::fabs(std::fmod(k, 2.0)) == 1.0;
        mark = odd ? document->options.StemLeaf_High : document->options.StemLeaf_Low;
    }
    stemMarks[stemCount] = mark;
    ++stemCount;
}

int KvStemLeafGraph::stemOf(double value) const
{
    // Values beyond the last stem that the cap allows stand on it.
    const double j = stemPosition(value) - firstStemPosition;
    if (!(j > 0))
        return 0;
    return int(std::min(j, double(std::max(0, stemCount - 1))));
}

QVector<KvStemLeafGraph::Leaf> KvStemLeafGraph::leavesOf(int columnIndex, bool sorted, bool leftBranch, int n,
                                                         const QFontMetrics &metrics, int *widths)
{
    QVector<Leaf> leaves;
    TabulonColumn3 *column = document->column(columnIndex);
    if (!column || stemCount == 0)
        return leaves;
    leaves.reserve(n);
    QHash<QString, int> widthOf; // leaves repeat a handful of texts
    const QString blank = addSpaces ? QStringLiteral(" ") : QString();
    const QString comma = QStringLiteral(",");
    for (int i = 0; i < n; ++i) {
        double value;
        int row;
        if (sorted) {
            const TabulonCell cell = column->sortedCellAt(i);
            value = cell.value;
            row = cell.row;
        } else {
            value = column->cellForRow(i).value;
            row = i;
        }
        if (value == Tbn_MISSING_VALUE || !std::isfinite(value))
            continue;
        const int kind = row < 0 ? TbnCellNormal : document->cellKind(row, columnIndex);
        if (kind == TbnCellMasked)
            continue;
        value = rounded(value);

        Leaf leaf;
        leaf.stem = stemOf(value);
        leaf.row = row;
        leaf.highlighted = kind == TbnCellHighlighted;
        const bool held = widths[leaf.stem] > 0;
        const DecimalDigits decimal(value);
        if (leafDigits == 1) {
            leaf.text = QChar(decimal.digitAt(leafPower)) + blank;
        } else {
            const QString digits = QString(QChar(decimal.digitAt(leafPower))) + QChar(decimal.digitAt(secondLeafPower));
            if (leftBranch)
                leaf.text = digits + (held ? comma : QString()) + blank;
            else
                leaf.text = (held ? comma : QString()) + blank + digits;
        }
        auto it = widthOf.constFind(leaf.text);
        if (it == widthOf.constEnd())
            it = widthOf.insert(leaf.text, metrics.horizontalAdvance(leaf.text));
        leaf.width = it.value();
        leaf.offset = widths[leaf.stem];
        widths[leaf.stem] += leaf.width;
        leaves.append(leaf);
    }
    return leaves;
}

void KvStemLeafGraph::draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly)
{
    stemCount = 0;
    std::fill(std::begin(rightLeafWidths), std::end(rightLeafWidths), 0);
    std::fill(std::begin(leftLeafWidths), std::end(leftLeafWidths), 0);
    if (!painter || !document)
        return;
    if (regionMap)
        regionMap->clear();

    // 1. The title takes the top of the page; the plot has the rest.
    QRect area = rect;
    const QRect title = drawTitle(painter, &area);
    if (regionMap)
        regionMap->planeRegions[0] = title.normalized();

    // 2. Nothing to write without a column in the first series.
    if (!hasColumn(document, 0))
        return;
    const KvOptionTabulon3 &o = document->options;
    roundLeaves = o.StemLeaf_RoundLeaf;
    addSpaces = o.StemLeaf_Spaces;

    // 3. The range of the values.
    const int column0 = o.dataSets[0].columns[0];
    const int column1 = o.dataSets[1].columns[0];
    const bool backToBack = hasColumn(document, 1) && !layoutOnly;
    TabulonColumn3 *first = document->column(column0);
    first->computeStatistics(statistics);
    double lowest = first->minimum;
    double highest = first->maximum;
    int n = first->rowCount();
    if (backToBack) {
        TabulonColumn3 *second = document->column(column1);
        second->computeStatistics(statistics);
        if (second->count >= 1) {
            lowest = std::min(lowest, second->minimum);
            highest = std::max(highest, second->maximum);
        }
        n = std::max(n, second->rowCount());
    }

    // 4. and 5. The unit, and the range rounded to the leaf digit when leaves are.
    chooseStemUnit(lowest, highest);
    roundLeaves = roundLeaves && stemUnit <= 10;
    lowest = rounded(lowest);
    highest = rounded(highest);

    // 6. to 8. The stems from the lowest value's to the highest's, each once, at most
    // MaxStems. Negative values belong to the stem toward zero; those above minus one
    // unit have their own "-0" stem: sharing the zero stem would write them as positive.
    if (!std::isfinite(lowest))
        lowest = std::isfinite(highest) ? highest : 0;
    if (!std::isfinite(highest))
        highest = lowest;
    firstStemPosition = stemPosition(lowest);
    const double lastStemPosition = std::max(firstStemPosition, stemPosition(highest));
    for (double p = firstStemPosition; p <= lastStemPosition && stemCount < MaxStems; p += 1)
        recordStem(p);

    // 9. Fonts, pens and sizes.
    QFont font = scaledFont(o.StemLeaf_Font, o.drawScale);
    font.setBold(true);
    painter->setFont(font);
    const QFontMetrics metrics(font, painter->device());
    const QPen textPen(o.StemLeaf_FontColor);
    const int h = int(1.2 * metrics.size(0, QStringLiteral("Hg")).height());
    const int g = h / 2;
    const int textHeight = metrics.height();
    int S = 0;
    for (int k = 0; k < stemCount; ++k)
        S = std::max(S, metrics.horizontalAdvance(stemLabels[k] + (splitStems ? stemMarks[k] : QString())));

    // 10. and 11. The leaves of each branch, and the width they need.
    QVector<Leaf> left, right;
    if (backToBack) {
        left = leavesOf(column0, o.stemLeafSortLeft, true, n, metrics, leftLeafWidths);
        right = leavesOf(column1, o.StemLeaf_SortData, false, n, metrics, rightLeafWidths);
    } else {
        right = leavesOf(column0, o.StemLeaf_SortData, false, n, metrics, rightLeafWidths);
    }
    int maxRight = 0, maxLeft = 0;
    for (int k = 0; k < stemCount; ++k) {
        maxRight = std::max(maxRight, rightLeafWidths[k]);
        maxLeft = std::max(maxLeft, leftLeafWidths[k]);
    }
    int W;
    if (backToBack)
        W = maxRight + 2 * g + maxLeft + S;
    else
        W = right.isEmpty() ? 0 : maxRight + S + g;
    int X0 = rect.left() + (rect.width() - W) / 2;
    if (backToBack)
        X0 += maxLeft + g;
    std::fill(std::begin(rightLeafWidths), std::end(rightLeafWidths), 0);
    std::fill(std::begin(leftLeafWidths), std::end(leftLeafWidths), 0);

    const int top = area.top();
    const auto rowTop = [&](int k) {
        const int r = o.StemLeaf_Reverse ? k : stemCount - 1 - k;
        return top + g + r * h;
    };

    // 12. The stems, largest at the top unless reversed.
    painter->setPen(textPen);
    for (int k = stemCount - 1; k >= 0; --k)
        drawRotatedText(painter, X0, rowTop(k), Qt::AlignHCenter | Qt::AlignTop,
                        stemLabels[k] + (splitStems ? stemMarks[k] : QString()), 0);

    // 13. The line between the stems and each branch.
    const int lineTop = top + g;
    const int lineBottom = top + g + stemCount * h;
    const int rightLine = X0 + g / 2 + S / 2;
    painter->drawLine(rightLine, lineTop, rightLine, lineBottom);
    if (backToBack) {
        const int leftLine = X0 - g / 2 - S / 2;
        painter->drawLine(leftLine, lineTop, leftLine, lineBottom);
    }

    // 14. The leaves, each a hit region of its row.
    if (layoutOnly)
        return;
    // Long branches run far past the page: leaves that cannot show are only recorded,
    // which keeps the repaint of a large column quick.
    QRectF visible;
    if (QPaintDevice *device = painter->device()) {
        bool invertible = false;
        const QTransform toLogical = painter->combinedTransform().inverted(&invertible);
        if (invertible)
            visible = toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
        if (painter->hasClipping())
            visible = visible.intersected(painter->clipBoundingRect());
    }
    const auto shows = [&](const QRect &r) { return visible.isNull() || visible.intersects(r.adjusted(-2, -2, 2, 2)); };
    const auto drawBranch = [&](const QVector<Leaf> &leaves, int dataSet, bool leftBranch) {
        const QPen highlightPen(o.dataSets[dataSet].highlightLineColor());
        int *widths = leftBranch ? leftLeafWidths : rightLeafWidths;
        bool highlighted = false;
        painter->setPen(textPen);
        for (const Leaf &leaf : leaves) {
            if (leaf.highlighted != highlighted) {
                highlighted = leaf.highlighted;
                painter->setPen(highlighted ? highlightPen : textPen);
            }
            const int y = rowTop(leaf.stem);
            QRect hit;
            if (leftBranch) {
                const int x = X0 - S / 2 - g - leaf.offset;
                hit = QRect(x - leaf.width, y, leaf.width, textHeight);
                if (shows(hit))
                    drawRotatedText(painter, x, y, Qt::AlignRight | Qt::AlignTop, leaf.text, 0);
            } else {
                const int x = X0 + S / 2 + g + leaf.offset;
                hit = QRect(x, y, leaf.width, textHeight);
                if (shows(hit))
                    drawRotatedText(painter, x, y, Qt::AlignLeft | Qt::AlignTop, leaf.text, 0);
            }
            widths[leaf.stem] += leaf.width;
            if (regionMap)
                regionMap->append(TbnRegionRec(QRectF(hit.normalized()), dataSet, leaf.row, -1));
        }
        painter->setPen(textPen);
    };
    if (backToBack) {
        drawBranch(left, 0, true);
        drawBranch(right, 1, false);
    } else {
        drawBranch(right, 0, false);
    }
}
