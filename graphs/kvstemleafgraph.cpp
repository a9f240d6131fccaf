#include "kvstemleafgraph.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    splitStems = units.mantissa(position) == 5;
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
    QString t = formatNumber(x, power < 0 ? -power : 25);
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

double KvStemLeafGraph::nearUnit(double tolerance) const
{
    // The additions' noise is far below a unit; a unit of millionths or less must not be
    // swallowed by a tolerance meant for units of 0.0001 and more.
    return std::min(tolerance, stemUnit * 1e-3);
}

double KvStemLeafGraph::rounded(double x) const
{
    return roundLeaves ? roundToDecimals(x, -leafPower) : x;
}

void KvStemLeafGraph::recordStem(double value, const QString &prefix)
{
    if (stemCount >= MaxStems)
        return;
    stemValues[stemCount] = value;
    stemLabels[stemCount] = prefix + stemLabelText(value, leafPower);
    QString mark;
    if (splitStems && document) {
        const double m = std::floor((value + nearUnit(1e-8)) / stemUnit);
        const bool odd = std::isfinite(m) && std::fabs(std::fmod(m, 2.0)) == 1.0;
        mark = odd ? document->options.StemLeaf_High : document->options.StemLeaf_Low;
    }
    stemMarks[stemCount] = mark;
    ++stemCount;
}

int KvStemLeafGraph::stemOf(double value) const
{
    // Stems come from repeated addition: a value equal to a stem must still land on it.
    const double tolerance = 1e-9 * stemUnit;
    for (int j = stemCount - 1; j >= 0; --j) {
        const double s = stemValues[j];
        if (s >= 0) {
            if (value >= s - tolerance)
                return j;
        } else if (value > s + tolerance) {
            return std::min(j + 1, stemCount - 1);
        }
    }
    return 0;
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
        if (leafDigits == 1) {
            leaf.text = QString(digitAt(value, leafPower)) + blank;
        } else {
            const QString digits = QString(digitAt(value, leafPower)) + digitAt(value, secondLeafPower);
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

    // 6. and 7. Negative values belong to the stem toward zero. A range that ends at
    // zero has negative values too, and they need their own "-0" stem: sharing the
    // zero stem would write them as positive.
    const bool straddles = lowest < 0 && highest >= 0;
    // On the decimals of the lowest value and the unit: 0.3 / 0.1 is 3, not the
    // 2.9999999999999996 of their doubles, whose floor would add an empty stem below.
    const double s = tbnDecimalQuotient(0, lowest, stemUnit);
    double F = std::floor(s);
    if (lowest < 0 && std::fabs(F - s) > 1e-6)
        F += 1;
    double O = F * stemUnit;

    // 8. The stems, at most MaxStems: the cap alone ends a loop whose additions no
    // longer change a huge value.
    const QString minus = QStringLiteral("-"); // as formatNumber writes it
    if (straddles) {
        while (stemCount < MaxStems) {
            if (std::fabs(O) < nearUnit(1e-7)) {
                O = 0; // the zero stems hold zero itself, not the rest of the additions
                recordStem(O, minus);
                break;
            }
            recordStem(O, QString());
            O += stemUnit;
        }
    }
    while (stemCount < MaxStems && O <= highest + nearUnit(1e-9)) {
        recordStem(O, QString());
        O += stemUnit;
    }
    if (!straddles && highest < 0)
        recordStem(O, QString());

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
