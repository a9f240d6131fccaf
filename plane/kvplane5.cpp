#include "kvplane5.h"

#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>

#include "kvdrawing.h"
#include "kvexactvalue.h"
#include "kvlabelaxis2.h"
#include "kvplanegeometry.h"
#include "kvpointmark1.h"
#include "kvutilities.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"
#include "tbnregionmap.h"

using namespace KvPlaneGeometry;

namespace {

const KvPoint missingPoint(Tbn_MISSING_VALUE, Tbn_MISSING_VALUE);

// The lower bound of an axis record: 0 for categories, else Min read as a number.
double recordMin(const KvOptionAxis &r)
{
    return r.categoryLabels.isEmpty() ? parseNumber(r.Min, true) : 0.0;
}

std::unique_ptr<KvAxis5> makeAxis(const KvOptionAxis &record)
{
    if (!record.categoryLabels.isEmpty())
        return std::make_unique<KvLabelAxis2>();
    return std::make_unique<KvAxis5>();
}

void shiftPoints(KvAxis5 &axis, const KvPoint &d)
{
    axis.startPoint = axis.startPoint + d;
    axis.endPoint = axis.endPoint + d;
    axis.scaleStart = axis.scaleStart + d;
    axis.scaleEnd = axis.scaleEnd + d;
}

// The ends of an axis along one screen coordinate, low before high. Titles, notes and
// scale numbers can take more room than the rectangle has: the ends then stand a pixel
// apart inside the rectangle instead of crossing, so that the plot shrinks to nothing
// rather than being drawn upside down or mirrored.
void keepEndsInOrder(double &low, double &high, int edgeA, int edgeB)
{
    if (high - low >= 1)
        return;
    const double first = std::min(edgeA, edgeB);
    const double last = std::max(edgeA, edgeB);
    double middle = (low + high) / 2;
    middle = std::isfinite(middle) ? std::clamp(middle, first, last) : first;
    low = middle - 0.5;
    high = middle + 0.5;
}

} // namespace

KvPlane5::KvPlane5() = default;

KvPlane5::~KvPlane5()
{
    axisX.reset();
    axisY.reset();
    axisS.reset();
}

void KvPlane5::setOptionsAndLayout(const QRect &rect, const KvOptionPlane5 &source, QPainter *painter,
                                   TbnRegionMap *regions)
{
    options.copyFrom(source);
    layout(rect, painter, regions);
}

void KvPlane5::ensureAxis(std::unique_ptr<KvAxis5> &axis, int &kind, const KvOptionAxis &record)
{
    const bool labelled = !record.categoryLabels.isEmpty();
    if (labelled && kind != CategoryAxis) {
        axis.reset();
        axis = std::make_unique<KvLabelAxis2>();
        kind = CategoryAxis;
    } else if (!labelled && kind != NumericAxis) {
        axis.reset();
        axis = std::make_unique<KvAxis5>();
        kind = NumericAxis;
    }
    if (labelled)
        hasCategoryAxis = true;
}

void KvPlane5::layout(const QRect &rect, QPainter *painter, TbnRegionMap *regionMap)
{
    if (!painter)
        return;
    QRect scratch[TbnRegionMap::PlaneRegionCount];
    QRect *regions = regionMap ? regionMap->planeRegions : scratch;

    hasCategoryAxis = false;
    ensureAxis(axisX, axisXKind, options.xAxis);
    ensureAxis(axisY, axisYKind, options.yAxis);
    options.xAxis.sizeFactor = options.sizeFactor;
    options.yAxis.sizeFactor = options.sizeFactor;
    const KvOptionAxis &xr = options.xAxis;
    const KvOptionAxis &yr = options.yAxis;
    const KvOptionAxis &sr = options.sAxis;
    const double gap = options.StandardGap;

    const double yW = axisY->verticalExtent(painter, yr, 0);
    double sW = 0;
    const bool useS = options.UseSupplementaryAxis;
    if (useS) {
        axisS.reset();
        axisS = makeAxis(sr);
        if (!sr.categoryLabels.isEmpty())
            hasCategoryAxis = true;
        sW = axisS->verticalExtent(painter, sr, 0);
    }
    const int xLen = boundedPx(rect.width() - yW - sW);
    if (hasCategoryAxis)
        options.ScaleRestriction = 0;

    const double xMax = xr.maximumValue();
    const double xMin = recordMin(xr);
    double yMax = yr.maximumValue();
    const double yMin = recordMin(yr);
    const double sMax = sr.maximumValue();
    const double sMin = recordMin(sr);
    if (yMin == yMax)
        yMax += 1;

    screenRect = rect;

    // Data wholly below zero on one axis is laid out as the mirror of data above it: the
    // other axis crosses at this axis's top (or right) end, in a margin of the page as
    // wide as that axis's band, as it stands above a margin at the bottom (left) for data
    // above zero. A numeric axis puts its numbers and middle title into that margin, on
    // the outer side of its line; a category axis keeps its labels on their usual side.
    // (an empty range at 0 becomes 0 to 1.1 on its axis: above zero)
    const bool yBelowZero = yMax < 0 || (yMax == 0 && yMin < 0);
    const bool xBelowZero = xMax < 0 || (xMax == 0 && xMin < 0);
    axisX->numbersOpposite = yBelowZero && axisXKind == NumericAxis;
    axisY->numbersOpposite = xBelowZero && axisYKind == NumericAxis;

    // The y axis, first where it would stand without knowing the x axis
    double bottomY = yMin >= 0 ? double(rect.bottom()) - axisX->horizontalExtent(painter, xr, xLen)
                               : rect.bottom() - gap;
    double topY = yBelowZero ? double(rect.top()) + axisX->horizontalExtent(painter, xr, xLen) : rect.top() + gap;
    keepEndsInOrder(topY, bottomY, rect.top(), rect.bottom());
    const double yX = rect.left() + gap + axisY->verticalExtent(painter, yr, rect.height());
    axisY->computeRange(KvPoint(yX, bottomY), KvPoint(yX, topY), painter, yr, regions);

    // The supplementary axis stands at the right, its ends level with the y axis's.
    double sBottom = 0, sTop = 0;
    if (useS) {
        sBottom = sMin >= 0 ? double(rect.bottom()) - axisX->horizontalExtent(painter, xr, xLen) : rect.bottom() - gap;
        sTop = sMax > 0 || !yBelowZero ? rect.top() + gap : topY;
        keepEndsInOrder(sTop, sBottom, rect.top(), rect.bottom());
        const double sX = rect.right() - gap - double(axisS->verticalExtent(painter, sr, rect.height()));
        axisS->computeRange(KvPoint(sX, sBottom), KvPoint(sX, sTop), painter, sr, regions);
    }

    screenOrigin = axisY->crossingPoint();

    // The x axis through the y axis's zero
    double startX = rect.left() + gap;
    double endX = rect.right() - gap;
    if (xMin >= 0) {
        startX = rect.left() + gap + axisY->verticalExtent(painter, yr, rect.height());
        if (useS)
            endX = rect.right() - gap - double(axisS->verticalExtent(painter, sr, rect.height()));
    }
    if (xBelowZero)
        endX = rect.right() - gap - double(axisY->verticalExtent(painter, yr, rect.height()));
    else if (xMax <= 0)
        endX = rect.right() - double(std::max(xr.BreakHeight, xr.AxisPipSize)) - gap;
    keepEndsInOrder(startX, endX, rect.left(), rect.right());
    double sx = 0, sEndX = 0, sy = 0;
    auto placeXThenY = [&] {
        axisX->computeRange(KvPoint(startX, screenOrigin.y), KvPoint(endX, screenOrigin.y), painter, xr, regions);
        sx = axisX->lengthPerUnit(painter);

        // ... and the y axis again, now through the x axis's zero
        screenOrigin.x = axisX->crossingPoint().x;
        sEndX = axisX->valueToPoint(xMax).x;
        const int band = axisY->computeRange(KvPoint(screenOrigin.x, bottomY), KvPoint(screenOrigin.x, topY),
                                             painter, yr, regions);
        screenOrigin.y = axisY->crossingPoint().y;
        sy = axisY->lengthPerUnit(painter);
        return band;
    };
    int yBand = placeXThenY();
    // The margin above was measured on a short scratch axis, whose numbers can be narrower
    // than the real axis's, and an x axis reaching below zero puts the y axis wherever its
    // zero falls. The y axis's own band (numbers and middle title) must lie inside the
    // rectangle, so while it does not the x axis starts further right. Its zero, a fraction
    // f along it, moves by (1 - f) of the shift; the scale's new rounding may move it a
    // little more or less, hence a few passes.
    // With its numbers on the right, the band must end inside the rectangle's right edge
    // and the x axis ends further left; the zero then moves by f of the shift.
    for (int pass = 0; pass < 4; ++pass) {
        const bool right = axisY->numbersOpposite;
        const double missing = right ? std::ceil(axisY->startPoint.x + double(yBand) + gap - rect.right())
                                     : std::ceil(double(yBand) + gap - (axisY->startPoint.x - rect.left()));
        const double length = endX - startX;
        if (!(missing > 0) || !(length > 0))
            break;
        const double f = std::clamp((screenOrigin.x - startX) / length, right ? 0.1 : 0.0, right ? 1.0 : 0.9);
        const double shift = std::ceil(missing / (right ? f : 1 - f));
        if (startX + shift >= endX)
            break;
        if (right)
            endX -= shift;
        else
            startX += shift;
        yBand = placeXThenY();
    }

    // Scale restriction
    auto fixX = [&](double wanted) {
        int a = 0, d = 0;
        axisX->applyFixedScale(painter, wanted, options.RectBias, a, d);
        shiftPoints(*axisY, KvPoint(d, 0));
        axisX->breakPoint.x += d;
        axisY->breakPoint.x = axisY->scaleEnd.x;
        screenOrigin.x += d;
    };
    auto fixY = [&](double wanted) {
        int a = 0, d = 0;
        axisY->applyFixedScale(painter, wanted, options.RectBias, a, d);
        shiftPoints(*axisX, KvPoint(0, d));
        axisY->breakPoint.y += d;
        axisX->breakPoint.y = axisX->scaleEnd.y;
        screenOrigin.y += d;
    };
    if (options.ScaleRestriction == 1) {
        if (sx > sy)
            fixX(sy);
        else
            fixY(sx);
    } else if (options.ScaleRestriction == 2) {
        fixX(options.xScaleMeasurement * options.sizeFactor);
        fixY(options.yScaleMeasurement * options.sizeFactor);
    }

    if (useS)
        axisS->computeRange(KvPoint(sEndX, sBottom), KvPoint(sEndX, sTop), painter, sr, regions);

    // Data area and origin mark
    const KvPoint c1 = dataToScreen(axisX->rangeMin, axisY->rangeMax);
    const KvPoint c2 = dataToScreen(axisX->rangeMax, axisY->rangeMin);
    if (isPlaced(c1) && isPlaced(c2)) {
        const double x1 = px(c1.x), y1 = px(c1.y);
        regions[15] = regionRect(x1, y1, px(c2.x) - x1, px(c2.y) - y1);
    }
    const KvPoint o = axisX->crossingPoint();
    if (isPlaced(o)) {
        const double r = options.ShowOriginRadius;
        regions[2] = regionRect(o.x - r, o.y - r, 2 * r, 2 * r);
    }
}

KvPoint KvPlane5::dataToScreen(const KvPoint &data) const
{
    if (!axisX || !axisY || !isPlaced(data))
        return missingPoint;
    const KvPoint x0 = axisX->crossingPoint();
    const KvPoint xv = axisX->valueToPoint(data.x);
    const KvPoint y0 = axisY->crossingPoint();
    const KvPoint yv = axisY->valueToPoint(data.y);
    if (!isPlaced(x0) || !isPlaced(xv) || !isPlaced(y0) || !isPlaced(yv))
        return missingPoint;
    return x0 + (xv - x0) + (yv - y0);
}

KvPoint KvPlane5::screenToData(const QPointF &screen, bool polar) const
{
    if (!axisX || !axisY)
        return missingPoint;
    const double x = axisX->pointToValue(screen);
    const double y = axisY->pointToValue(screen);
    if (!polar)
        return KvPoint(x, y);
    double f = 57.29577951;
    if (options.AngleSystem == 1)
        f = 1.0;
    else if (options.AngleSystem == 2)
        f = 63.66197724;
    const double r = std::sqrt(x * x + y * y);
    double theta;
    if (y == 0)
        theta = x >= 0 ? 0.0 : -3.141592653589793 * f;
    else
        theta = f * std::atan2(y, x);
    return KvPoint(r, theta);
}

QRectF KvPlane5::dataArea() const
{
    if (!axisX || !axisY)
        return QRectF();
    const KvPoint a = dataToScreen(axisX->scaleMin(), axisY->scaleMin());
    const KvPoint b = dataToScreen(axisX->scaleMax(), axisY->scaleMax());
    if (!isPlaced(a) || !isPlaced(b))
        return QRectF();
    return QRectF(a.toPointF(), b.toPointF()).normalized();
}

bool KvPlane5::containsPoint(double x, double y) const
{
    if (!axisX || !axisY)
        return false;
    return axisX->scaleMin() <= x && x <= axisX->scaleMax() && axisY->scaleMin() <= y && y <= axisY->scaleMax();
}

KvPoint KvPlane5::snapToGrid(double x, double y, int divisions) const
{
    auto snap = [divisions](double v, const KvAxis5 *axis) {
        if (divisions <= 0 || !axis)
            return v;
        const double step = axis->minorStep / divisions;
        if (step == 0 || !std::isfinite(step))
            return v;
        const double q = v / step;
        if (!(std::fabs(q) < 2e9))
            return v;
        return roundToInt(q) * step;
    };
    return KvPoint(snap(x, axisX.get()), snap(y, axisY.get()));
}

double KvPlane5::xScaleMin() const
{
    return axisX ? axisX->scaleMin() : 0.0;
}

bool KvPlane5::hasRoomForPlot() const
{
    for (const KvAxis5 *axis : { axisX.get(), axisY.get() }) {
        if (!axis)
            return false;
        const double length = (axis->scaleEnd - axis->scaleStart).length();
        if (!(length >= std::max(1, axis->labelSize.height())))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- drawing

void KvPlane5::drawBackgroundAndGrid(QPainter *painter)
{
    fillBackground(painter);
    if (options.grid.ShowGrid)
        drawGrid(painter);
}

void KvPlane5::fillBackground(QPainter *painter)
{
    if (!painter || !options.FillBackground)
        return;
    const QBrush brush(options.BackgroundColor, Qt::SolidPattern);
    painter->fillRect(screenRect, brush);
    painter->setBackground(brush);
}

void KvPlane5::drawGrid(QPainter *painter)
{
    if (!painter || !axisX || !axisY)
        return;
    const KvOptionGrid &g = options.grid;
    if (!g.UsePolarGrid && !g.ShowGridDots) {
        axisX->drawGridLines(painter, g.xGridMinorPen, g.xGridMajorPen, axisY->gridLowVector, axisY->gridHighVector);
        axisY->drawGridLines(painter, g.yGridMinorPen, g.yGridMajorPen, axisX->gridLowVector, axisX->gridHighVector);
        return;
    }
    if (!g.ShowGrid)
        return;
    if (!g.ShowGridDots)
        drawPolarGrid(painter, false);
    else if (!g.UsePolarGrid)
        drawRectangularDots(painter);
    else
        drawPolarGrid(painter, true);
}

double KvPlane5::polarRadius() const
{
    return std::min({ axisY->gridMax, -axisY->gridMin, -axisX->gridMin, axisX->gridMax });
}

void KvPlane5::drawCircle(QPainter *painter, double r)
{
    const KvPoint a = dataToScreen(-r, r);
    const KvPoint b = dataToScreen(r, -r);
    if (!isPlaced(a) || !isPlaced(b))
        return;
    const int ax = px(a.x), ay = px(a.y);
    drawEllipseChecked(painter, ax, ay, px(double(px(b.x)) - ax), px(double(px(b.y)) - ay));
}

namespace {

// A grid dot: the marker in one colour, outline and fill.
struct GridDot
{
    KvPointMark1 mark;
    int style;
    int size;
    GridDot(const QColor &color, int style_, int size_) : style(style_), size(size_)
    {
        KvPen pen(color);
        pen.setWidthPoints(0.1);
        mark.pen = pen;
        QColor c = color;
        c.setAlpha(255);
        mark.brush = QBrush(c, Qt::SolidPattern);
    }
    void draw(QPainter *painter, const KvPoint &p)
    {
        if (size > 0 && isPlaced(p))
            mark.draw(painter, p, style, size);
    }
};

// Whether r lies on a multiple of step, within 0.00001.
bool onMultiple(double r, double step)
{
    const double m = std::fabs(std::fmod(r, step));
    return m <= 0.00001 || std::fabs(m - std::fabs(step)) <= 0.00001;
}

} // namespace

void KvPlane5::drawPolarGrid(QPainter *painter, bool dots)
{
    const KvOptionGrid &g = options.grid;
    const double R = polarRadius();
    const double xMinor = parseExactValue(axisX->minorStepText);
    const double xMajor = parseExactValue(axisX->majorStepText);
    const bool minorOn = parseNumber(options.xAxis.Minor, true) != 0;
    const bool majorOn = parseNumber(options.xAxis.Major, true) != 0;
    const int rays = std::clamp(g.PolarRays, 0, MaxPolarRays);
    const int maxCircles = KvAxis5::MaxSteps;

    if (!dots) {
        painter->setBrush(Qt::NoBrush);
        if (xMinor > 0 && xMinor <= R) {
            painter->setPen(g.xGridMinorPen);
            for (int k = 1; k <= maxCircles && k * xMinor <= R; ++k) {
                const double r = k * xMinor;
                if (onMultiple(r, xMajor))
                    continue;
                if (minorOn)
                    drawCircle(painter, r);
            }
        }
        if (xMajor > 0 && xMajor <= R) {
            painter->setPen(g.xGridMajorPen);
            for (int k = 1; k <= maxCircles && k * xMajor <= R; ++k) {
                if (majorOn)
                    drawCircle(painter, k * xMajor);
            }
        }
        painter->setPen(g.xGridMajorPen);
        const KvPoint centre = dataToScreen(0, 0);
        for (int i = 0; i < rays; ++i) {
            const double t = 2 * M_PI * i / rays;
            const KvPoint end = dataToScreen(R * std::cos(t), R * std::sin(t));
            if (isPlaced(centre) && isPlaced(end))
                painter->drawLine(centre.toPointF(), end.toPointF());
        }
        return;
    }

    if (rays <= 0)
        return;
    const double theta = 2 * M_PI / rays;
    int budget = MaxGridDots;
    auto ring = [&](GridDot &dot, double r) {
        for (int i = 0; i < rays && budget > 0; ++i) {
            const KvPoint p(r * std::cos(i * theta), r * std::sin(i * theta));
            if (std::fabs(p.x) > 1e-8 && std::fabs(p.y) > 1e-8) {
                dot.draw(painter, dataToScreen(p));
                --budget;
            }
        }
    };
    GridDot minorDot(g.MinorDotColor, g.MinorDot, g.MinorDotSize);
    GridDot majorDot(g.MajorDotColor, g.MajorDot, g.MajorDotSize);
    if (xMinor > 0 && xMinor <= R && minorOn) {
        for (int k = 1; k <= maxCircles && k * xMinor <= R; ++k) {
            const double r = k * xMinor;
            if (!onMultiple(r, xMajor))
                ring(minorDot, r);
        }
    }
    if (xMajor > 0 && xMajor <= R && majorOn) {
        for (int k = 1; k <= maxCircles && k * xMajor <= R; ++k)
            ring(majorDot, k * xMajor);
    }
}

void KvPlane5::drawRectangularDots(QPainter *painter)
{
    const KvOptionGrid &g = options.grid;
    const double xMinor = parseExactValue(axisX->minorStepText);
    const double xMajor = parseExactValue(axisX->majorStepText);
    const double yMinor = parseExactValue(axisY->minorStepText);
    const double yMajor = parseExactValue(axisY->majorStepText);
    const int maxLines = KvAxis5::MaxMarks;
    int budget = MaxGridDots;

    if (xMinor > 0 && yMinor > 0) {
        GridDot dot(g.MinorDotColor, g.MinorDot, g.MinorDotSize);
        // Every how many minor steps a major one falls; a major step below the minor one
        // (0 here) leaves every minor position to the minor dots.
        // On the steps' decimals, as the scales lay them out: typed steps 0.3 and 0.1 are 3
        // minor steps a major one, and the 12th step of 0.1 is 1.2 itself, not above it.
        const double rx = std::trunc(tbnDecimalQuotient(0, xMajor, xMinor));
        const double ry = std::trunc(tbnDecimalQuotient(0, yMajor, yMinor));
        auto offMajor = [](double i, double ratio) { return !(ratio >= 1) || std::fmod(i, ratio) != 0; };
        double j = std::ceil(tbnDecimalQuotient(0, axisX->gridMin, xMinor));
        for (int c = 0; c < maxLines && tbnDecimalMultiple(j, xMinor) <= axisX->gridMax && budget > 0; ++c, j += 1) {
            double k = std::ceil(tbnDecimalQuotient(0, axisY->gridMin, yMinor));
            for (int r = 0; r < maxLines && tbnDecimalMultiple(k, yMinor) <= axisY->gridMax && budget > 0;
                 ++r, k += 1) {
                if (j != 0 && k != 0 && (offMajor(j, rx) || offMajor(k, ry))) {
                    dot.draw(painter, dataToScreen(tbnDecimalMultiple(j, xMinor), tbnDecimalMultiple(k, yMinor)));
                    --budget;
                }
            }
        }
    }
    if (xMajor > 0 && yMajor > 0) {
        GridDot dot(g.MajorDotColor, g.MajorDot, g.MajorDotSize);
        double j = std::ceil(tbnDecimalQuotient(0, axisX->rangeMin, xMajor));
        for (int c = 0; c < maxLines && tbnDecimalMultiple(j, xMajor) <= axisX->gridMax && budget > 0; ++c, j += 1) {
            double k = std::ceil(tbnDecimalQuotient(0, axisY->rangeMin, yMajor));
            for (int r = 0; r < maxLines && tbnDecimalMultiple(k, yMajor) <= axisY->gridMax && budget > 0;
                 ++r, k += 1) {
                if (j != 0 && k != 0) {
                    dot.draw(painter, dataToScreen(tbnDecimalMultiple(j, xMajor), tbnDecimalMultiple(k, yMajor)));
                    --budget;
                }
            }
        }
    }
}

void KvPlane5::drawAxes(QPainter *painter, bool alternativeNotation, bool noLabels)
{
    if (!painter || !axisX || !axisY) {
        faintAxes = false;
        return;
    }
    for (KvAxis5 *axis : { axisX.get(), axisY.get() }) {
        axis->options.sizeFactor = options.sizeFactor;
        axis->options.useAlternativeNotation = alternativeNotation;
    }
    const int style = options.ShowOriginStyle;
    axisX->showZeroLabel = style == 2 || style == 4 || !options.yAxis.ShowAxis;
    axisX->shiftZeroLabel = style == 4;
    axisY->showZeroLabel = style == 3 || !options.xAxis.ShowAxis;
    axisY->shiftZeroLabel = false;

    axisX->draw(painter, noLabels, faintAxes);
    axisY->draw(painter, noLabels, faintAxes);
    if (options.UseSupplementaryAxis && axisS) {
        axisS->options.sizeFactor = options.sizeFactor;
        axisS->draw(painter, noLabels, faintAxes);
    }

    if (style == 1 && !faintAxes) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(options.ShowOriginPen);
        const int r = px(options.ShowOriginRadius * options.sizeFactor);
        drawEllipseChecked(painter, screenOrigin.toPointF(), r, r);
    }
    faintAxes = false;
}
