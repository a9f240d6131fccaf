#include "kvlabelaxis2.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

#include "kvplanegeometry.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"
#include "tbnregionmap.h"

using namespace KvPlaneGeometry;


namespace {

// Label sizes in one font on one kind of device, each distinct text measured once. A
// page of thousands of rows labels its categories with a few words again and again, and
// a drawing lays its axes out several times (the margin probes, the layout, the drawing
// itself): each of those asks for the same texts.
class LabelMeasure
{
public:
    explicit LabelMeasure(QPainter *painter) : metrics(painter->fontMetrics())
    {
        Known &k = known();
        const QPaintDevice *device = painter->device();
        const int dpiX = device ? device->logicalDpiX() : 0;
        const int dpiY = device ? device->logicalDpiY() : 0;
        const QFont font = painter->font();
        // Thousands of different texts are kept at most; a page of more starts afresh.
        if (k.dpiX != dpiX || k.dpiY != dpiY || k.font != font || k.font.resolve() != font.resolve()
            || k.sizes.size() > 40000) {
            k.sizes.clear();
            k.font = font;
            k.dpiX = dpiX;
            k.dpiY = dpiY;
        }
    }
    QSize size(const QString &text)
    {
        QHash<QString, QSize> &sizes = known().sizes;
        auto it = sizes.constFind(text);
        if (it != sizes.constEnd())
            return it.value();
        const QSize measured = metrics.size(0, text);
        sizes.insert(text, measured);
        return measured;
    }

private:
    struct Known
    {
        QFont font;
        int dpiX = -1;
        int dpiY = -1;
        QHash<QString, QSize> sizes;
    };
    static Known &known()
    {
        // Axes are laid out on whichever thread draws the page.
        thread_local Known k;
        return k;
    }
    QFontMetrics metrics;
};

} // namespace

KvLabelAxis2::KvLabelAxis2() = default;

KvLabelAxis2::~KvLabelAxis2()
{
    labels.clear();
}

int KvLabelAxis2::evenStep(double wanted)
{
    if (!(wanted > 1))
        return 1;
    // The same 1-2-5 series a widened typed step takes, kept within an int.
    return int(std::min(tbnOneTwoFiveSteps().stepNotBelow(wanted), 1e9));
}

QSize KvLabelAxis2::maxLabelSize(QPainter *painter) const
{
    QSize size(0, 0);
    if (!painter)
        return size;
    LabelSizeCache &cache = sizeCache;
    const QPaintDevice *device = painter->device();
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    const QFont font = painter->font();
    if (cache.valid && cache.dpiX == dpiX && cache.dpiY == dpiY && cache.font == font
        && cache.font.resolve() == font.resolve() && cache.labels == labels)
        return cache.size;
    LabelMeasure measure(painter);
    for (const QString &label : labels)
        size = size.expandedTo(measure.size(label));
    cache.labels = labels;
    cache.font = font;
    cache.dpiX = dpiX;
    cache.dpiY = dpiY;
    cache.size = size;
    cache.valid = true;
    return size;
}

int KvLabelAxis2::computeRange(const KvPoint &start, const KvPoint &end, QPainter *painter,
                               const KvOptionAxis &record, QRect *regions)
{
    QRect scratch[TbnRegionMap::PlaneRegionCount];
    if (!regions)
        regions = scratch;

    options = record;
    placeEnds(start, end);
    options.placementFlipped = false;

    labels = options.categoryLabels;
    const int n = labels.size();
    rangeMin = enteredMin = 0;
    rangeMax = enteredMax = n > 0 ? double(n) : 1.1;
    lowestValue = 0;
    logScale = false; // categories are counted, never logarithmic
    direction = endPoint - startPoint;
    direction.normalize();
    normal = KvPoint(-direction.y, direction.x);
    tickVector = normal;

    broken = false;
    measureNotations(painter);
    keepScaleForward();
    gridMin = rangeMin;
    gridMax = rangeMax;

    if (painter)
        painter->setFont(options.ScaleFont);
    labelMode = Upright;
    const double u = unitLength();

    // Grid lines and ticks: at most one a pixel and MaxSteps along the axis.
    const double perPixel = u > 0 ? 1.0 / u : std::numeric_limits<double>::infinity();
    gridStep = evenStep(std::max(double(n) / MaxSteps, perPixel));
    // Upright labels fit their category already (each is narrower than it); turned ones
    // and those of a vertical axis stand a line apart, with a fifth of a line (at least
    // 2 pixels) between them.
    QSize all(0, 0);
    bool fitsCategory = false;
    if (!options.placementVertical) {
        all = maxLabelSize(painter);
        const double w = all.width();
        if (u > w) {
            labelMode = Upright;
            fitsCategory = true;
        } else if (3 * u > w) {
            labelMode = TurnedSixty;
        } else {
            labelMode = Vertical;
        }
    }
    const double line = painter ? painter->fontMetrics().height() : 0;
    const double spacing = fitsCategory ? 0 : line + std::max(2.0, 0.2 * line);
    labelStep = evenStep(std::max({ double(n) / MaxSteps, u > 0 ? spacing / u : perPixel, double(gridStep) }));
    while (labelStep % gridStep != 0)
        labelStep = evenStep(labelStep + 1.0);
    // The band fits the widest of all the labels, drawn or not, so that a page's margins
    // do not change with the thinning (each distinct text is measured once).
    labelSize = options.placementVertical ? maxLabelSize(painter) : all;

    double band;
    double depth = 0;
    const double pip = options.AxisPipSize;
    const QSize mid = midNotationSize;
    if (options.placementVertical) {
        band = std::max(double(mid.height()) + labelSize.width() + standardGapPx + pip,
                        double(endNotationSize.width() / 2));
        regions[10] = cornerRect(startPoint.x - pip, scaleStart.y, startPoint.x + pip, scaleEnd.y);
        regions[12] = cornerRect(startPoint.x - pip - labelSize.width(), scaleStart.y, startPoint.x - pip, scaleEnd.y);
    } else {
        const double w = labelSize.width();
        if (labelMode == Upright) {
            band = double(mid.height()) + labelSize.height() + standardGapPx + pip;
            depth = labelSize.height();
        } else if (labelMode == TurnedSixty) {
            band = px(mid.height() + (w * 0.94 + pip) + standardGapPx);
            depth = px(w * 0.94);
        } else {
            band = double(mid.height()) + w + standardGapPx + pip;
            depth = w;
        }
        regions[5] = cornerRect(startPoint.x, startPoint.y - pip, endPoint.x, startPoint.y + pip);
        // The labels hang below the line, so their band does too.
        regions[7] = cornerRect(startPoint.x, startPoint.y + pip, endPoint.x, startPoint.y + pip + depth);
    }

    labelExtents(regions);
    // Turned labels reach deeper than one line of text: the middle notation goes
    // below them rather than across them.
    if (!options.placementVertical && labelMode != Upright)
        regions[8].moveTop(boundedPx(startPoint.y + depth + std::max(options.BreakHeight, scaleGapPx + 2 * pipPx)));
    midNotationRect = regions[options.placementVertical ? 13 : 8];
    // The band reaches as far as the middle notation does, beyond the labels.
    if (!midNotationRect.isEmpty())
        band = std::max(band, options.placementVertical ? startPoint.x - midNotationRect.left()
                                                        : double(midNotationRect.bottom() + 1) - startPoint.y);

    gridLowFraction = valueToFraction(gridMin);
    gridHighFraction = valueToFraction(gridMax);
    const KvPoint zero = crossingPoint();
    gridLowVector = valueToPoint(rangeMin) - zero;
    gridHighVector = valueToPoint(rangeMax) - zero;
    gridLowValue = rangeMin;
    gridHighValue = rangeMax;
    drawZeroTick = false;
    labelBand = px(band);
    return labelBand;
}

int KvLabelAxis2::verticalExtent(QPainter *painter, const KvOptionAxis &record, int length)
{
    KvLabelAxis2 probe;
    TbnRegionMap map;
    const KvPoint start(10, length < 1 ? 100 : 10.0 + length);
    return probe.computeRange(start, KvPoint(10, 10), painter, record, map.planeRegions);
}

int KvLabelAxis2::horizontalExtent(QPainter *painter, const KvOptionAxis &record, int length)
{
    KvLabelAxis2 probe;
    TbnRegionMap map;
    const KvPoint end(length < 1 ? 100 : 10.0 + length, 10);
    return probe.computeRange(KvPoint(10, 10), end, painter, record, map.planeRegions);
}

void KvLabelAxis2::drawGridLines(QPainter *painter, const KvPen &, const KvPen &majorPen, const KvPoint &low,
                                 const KvPoint &high)
{
    if (!painter || logScale)
        return;
    if (parseNumber(options.Major, true) == 0)
        return;
    const double shift = options.LabelTickLocation ? -0.5 : 0.0;
    painter->setPen(majorPen);
    // Every gridStep-th category, along the whole axis.
    for (int j = gridStep; j <= gridMax; j += gridStep) {
        const double v = j + shift;
        if (offScale(v, 1e-6))
            continue;
        const KvPoint p = valueToPoint(v);
        drawSegment(painter, p + low, p + high);
    }
}

void KvLabelAxis2::draw(QPainter *painter, bool, bool faint)
{
    if (!painter)
        return;
    const int pip = boundedPx(options.AxisPipSize * options.sizeFactor);
    const int gap = boundedPx(options.ScaleGap * options.sizeFactor);
    KvPoint outer = scaledTo(tickVector, pip);
    KvPoint inner = scaledTo(tickVector * -1.0, pip);
    if (options.TickStyle == 1)
        inner = KvPoint();
    else if (options.TickStyle == 2)
        outer = KvPoint();

    painter->setPen(options.AxisPen);
    if (options.ShowAxis) {
        drawBreakSymbol(painter, options.AxisPen);
        drawSegment(painter, scaleStart, scaleEnd);
    }

    painter->setFont(options.ScaleFont);
    scaleOptions.textColor = options.scaleColor;
    scaleOptions.opaqueBackground = options.BlankUnderScale;
    const QSize maxSize = maxLabelSize(painter);

    const KvPoint off = scaledTo(tickVector, gap + pip);
    const KvPoint side = scaledTo(KvPoint(tickVector.y, -tickVector.x), maxSize.height() / 2.0);
    const double w = labelSize.width(), h = labelSize.height();
    int align;
    double angle = 0;
    KvPoint o;
    if (options.placementSideB) {
        if (options.placementVertical) {
            align = Qt::AlignLeft | Qt::AlignTop;
            o = side - off;
        } else if (labelMode == Upright) {
            align = Qt::AlignHCenter | Qt::AlignTop;
            o = off * -1.0;
            o.x -= w / 2;
        } else {
            align = Qt::AlignRight | Qt::AlignTop;
            angle = labelMode == TurnedSixty ? -60 : 270;
            o = off * -1.0;
            o.x -= w / 2;
            o = o - side;
        }
    } else if (options.placementVertical) {
        align = Qt::AlignRight | Qt::AlignTop;
        o = off - side;
    } else {
        align = Qt::AlignHCenter | Qt::AlignTop;
        o = off;
        o.x += w / 2;
    }
    const bool turnedHorizontal = !options.placementVertical && options.placementSideB && labelMode != Upright;

    if (options.ShowTicks) {
        const double s = options.LabelTickLocation ? 0.5 : 1.0;
        // Every gridStep-th category has its tick, every labelStep-th its label.
        for (int k = gridStep - 1; s + k <= gridMax; k += gridStep) {
            const KvPoint p = valueToPoint(s + k);
            const KvPoint m = valueToPoint(k + 0.5);
            if (!faint && s + k < gridMax) {
                painter->setPen(options.MinorTickPen);
                drawSegment(painter, p + outer * 0.5, p + inner * 0.5);
            }
            if (!faint && options.ShowScale && k < labels.size() && labelled(k) && isOnCanvas(m)) {
                QPen pen = painter->pen();
                pen.setColor(options.scaleColor);
                painter->setPen(pen);
                // An empty label shows nothing: the categories of rows without a
                // label text are not laid out as texts.
                if (labels.at(k).isEmpty())
                    continue;
                QRectF box(m.x - o.x - w, m.y - o.y, w, h);
                painter->save();
                painter->translate(box.center());
                painter->rotate(angle);
                box.moveCenter(QPointF(0, 0));
                if (turnedHorizontal) {
                    if (labelMode == TurnedSixty)
                        box.translate(-0.5 * (w + o.y), -0.86666 * (h + o.y));
                    else
                        box.translate(-w / 2 - o.y, -h / 2);
                }
                painter->drawText(box, align, labels.at(k));
                painter->restore();
            }
        }
    }

    if (!faint) {
        painter->setPen(options.MajorTickPen);
        if (rangeMax > 0 && options.ShowPositiveArrow && options.ShowAxis) {
            const KvPoint p = valueToPoint(rangeMax);
            drawSegment(painter, p + outer, p + inner);
        }
        if (options.ShowNegativeArrow && options.ShowAxis && options.ExpandScaleForArrows && options.ShowTickAtZero) {
            const KvPoint p = valueToPoint(0);
            drawSegment(painter, p + outer, p + inner);
        }
    }

    drawNotations(painter);
}
