#include "kvaxis5.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "kvarrowmark1.h"
#include "kvdrawing.h"
#include "kvexactvalue.h"
#include "kvplanegeometry.h"
#include "tbnconstants.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"
#include "tbnregionmap.h"

using namespace KvPlaneGeometry;

namespace {

const QChar graveAccent(0x60);
const QChar degreeSign(0xB0);

// 10^(k-7), the value of decade index k (18 stands for the end mark 10^19).
double decadePower(int k)
{
    return std::pow(10.0, k - 7);
}

// The smallest index >= from whose power exceeds v, the end mark 18 when none does.
int firstDecadeAbove(double v, int from)
{
    for (int k = from; k < 18; ++k) {
        if (decadePower(k) > v)
            return k;
    }
    return 18;
}

QString powerText(int k)
{
    if (k < 0 || k > powersOfTenCount)
        return QString();
    return QString::fromLatin1(powersOfTen[k]);
}

// A written step table of multiples of pi or of degrees: its texts and the values they
// stand for. Past its last entry the steps go on doubling, as the table ends (pi, 2pi,
// 4pi, 8pi, ...; 180, 360, 720, 1440, ...), as far as the texts stay exact.
struct StepTable
{
    const char *const *texts;
    int count; // without the sentinel
    const double *values;

    static constexpr int MaxDoublings = 30;

    int size() const { return count + MaxDoublings; }
    double value(int i) const
    {
        return i < count ? values[i] : std::ldexp(values[count - 1], i - count + 1);
    }
    QString text(int i) const
    {
        if (i < count)
            return QString::fromLatin1(texts[i]);
        KvExactValue t(QString::fromLatin1(texts[count - 1]));
        t.multiply(1 << (i - count + 1));
        return t.text;
    }
};

const double angleValues[] = { M_PI / 18, M_PI / 12, M_PI / 6, M_PI / 4, M_PI / 3, M_PI / 2, M_PI, 2 * M_PI, 4 * M_PI };
const double degreeValues[] = { 10, 15, 30, 45, 60, 90, 180, 360, 720 };
static_assert(std::size(angleValues) == axisAngleStepCount && std::size(degreeValues) == axisDegreeStepCount,
              "a value for every written step");

// The plain decimal text of a 1-2-5 step (never exponent notation, which would read as
// the constant e): "200000000000", "0.00005".
QString decimalStepText(const TbnDecimalSteps &steps, int position)
{
    const QChar digit(char('0' + steps.mantissa(position)));
    const int e = steps.exponent(position);
    if (e >= 0)
        return digit + QString(e, QLatin1Char('0'));
    return QLatin1String("0.") + QString(-e - 1, QLatin1Char('0')) + digit;
}

// A typed step written as the program writes its own large and small numbers ("2E2",
// "2E20", "1.5E-7": a capital E and the power of ten) in plain decimals ("200",
// "200000000000000000000", "0.00000015"), shifted digit by digit, so that the ticks, the
// numbers and the grid all read the one number: the exact reading of the numbers and
// the grid would take the letter for the constant e. Any other text stays as typed.
QString plainStepText(const QString &typed)
{
    static const QRegularExpression scientific(
        QStringLiteral("^\\s*(-?)([0-9]*)(?:[.,]([0-9]*))?E([+-]?[0-9]{1,4})\\s*$"));
    const QRegularExpressionMatch m = scientific.match(latinNumberText(typed));
    if (!m.hasMatch() || m.captured(2).size() + m.captured(3).size() == 0)
        return typed;
    const int power = m.captured(4).toInt();
    if (std::abs(power) > 400)
        return typed;
    QString digits = m.captured(2) + m.captured(3);
    int point = m.captured(2).size() + power; // digits before the decimal point
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        digits.remove(0, 1);
        --point;
    }
    QString out;
    if (point <= 0)
        out = QLatin1String("0.") + QString(-point, QLatin1Char('0')) + digits;
    else if (point >= digits.size())
        out = digits + QString(point - digits.size(), QLatin1Char('0'));
    else
        out = digits.left(point) + QLatin1Char('.') + digits.mid(point);
    if (out.contains(QLatin1Char('.'))) {
        while (out.endsWith(QLatin1Char('0')))
            out.chop(1);
        if (out.endsWith(QLatin1Char('.')))
            out.chop(1);
    }
    if (out.isEmpty() || out == QLatin1String("0"))
        return QStringLiteral("0");
    return m.captured(1) + out;
}

// The typesetter writes the minus of a plain negative number as a dash, but that of a
// multiple of pi or of a fraction as a hyphen. The numbers of one axis write their minus
// alike: the dash goes into the text of those others.
QString dashedMinus(const QString &label)
{
    if (!label.startsWith(QLatin1Char('-')))
        return label;
    for (const QChar c : label)
        if (c.isLetter() || c == QLatin1Char('/'))
            return QChar(0x2013) + label.mid(1);
    return label;
}

} // namespace

KvAxis5::KvAxis5()
    : endNotationOptions(VmrProfileMaths), midNotationOptions(VmrProfileMaths), scaleOptions(VmrProfilePlain)
{
}

KvAxis5::~KvAxis5() = default;

void KvAxis5::copyFrom(const KvAxis5 &other)
{
    if (&other != this)
        *this = other;
}

void KvAxis5::scalePlacement()
{
    if (options.AxisType != 0) {
        options.applyAxisType();
        return;
    }
    const int dx = px(endPoint.x - startPoint.x);
    const int dy = px(endPoint.y - startPoint.y);
    const int adx = dx == INT_MIN ? INT_MAX : std::abs(dx);
    const int ady = dy == INT_MIN ? INT_MAX : std::abs(dy);
    if (adx == ady)
        return;
    // A mostly horizontal axis is placed as a horizontal one, otherwise as a vertical
    // one; an axis running backwards swaps its end alignments and is flipped.
    const bool horizontal = adx > ady;
    const bool forward = horizontal ? dx > 0 : dy > 0;
    const int startAlignment = horizontal ? 33 : 66; // left-top or right-bottom
    options.placementVertical = !horizontal;
    options.placementSideA = options.placementSideB = horizontal;
    options.alignmentB = 36;
    options.alignmentA = forward ? startAlignment : 34;
    options.alignmentC = forward ? 34 : startAlignment;
    options.placementFlipped = !forward;
}

int KvAxis5::computeRange(const KvPoint &start, const KvPoint &end, QPainter *painter,
                          const KvOptionAxis &record, QRect *regions)
{
    QRect scratch[TbnRegionMap::PlaneRegionCount];
    if (!regions)
        regions = scratch;

    // 1-3: options, geometry, pixel sizes
    options = record;
    KvPoint a = start, b = end;
    if (options.reversed)
        std::swap(a, b);
    placeEnds(a, b);
    const double sf = options.sizeFactor;

    // 4-5: range texts; a grave accent in the maximum asks for degrees
    maxText = options.Max;
    minText = options.Min;
    const bool degreeCue = maxText.contains(graveAccent);
    maxText.remove(graveAccent);
    minText.remove(graveAccent);
    rangeMax = parseNumber(maxText, true);
    rangeMin = parseNumber(minText, true);
    enteredMin = rangeMin;
    enteredMax = rangeMax;
    logScale = options.LogScale;

    // 6: directions
    direction = endPoint - startPoint;
    direction.normalize();
    normal = KvPoint(-direction.y, direction.x);
    if (options.placementFlipped)
        normal = normal * -1.0;
    tickVector = normal;

    // 7: degenerate range
    if (rangeMin > rangeMax)
        rangeMax = rangeMin;
    if (rangeMin == rangeMax) {
        rangeMax = (rangeMax + 1) * 1.1;
        enteredMax = rangeMax;
    }

    // 8: break decision
    broken = false;
    if (rangeMin > 0 && rangeMax > 0 && options.AllowBreakScale && !logScale
        && rangeMin / (rangeMax - rangeMin) < 1e9) {
        broken = !options.AutoMin || rangeMin / rangeMax > 0.4;
        breakPoint = startPoint;
    } else if (rangeMin < 0 && rangeMax < 0 && options.AllowBreakScale && !logScale
               && rangeMin / (rangeMax - rangeMin) < 1e9) {
        broken = !options.AutoMax || rangeMax / rangeMin > 0.4;
        breakPoint = endPoint;
    }

    // 9-10: room for the end notation and the break
    measureNotations(painter);
    if (broken) {
        const KvPoint bv = scaledTo(direction, options.BreakWidth * 6 * sf);
        if (rangeMax > 0)
            scaleStart = scaleStart + bv;
        else
            scaleEnd = scaleEnd - bv;
    }
    keepScaleForward();

    // 11: pull the range to include zero
    lowestValue = rangeMin;
    if (!broken && !logScale && options.expandAwayFromZeroOnly) {
        if (rangeMin > 0)
            rangeMin = 0;
        else if (rangeMax < 0)
            rangeMax = 0;
    }

    // 12-13
    chooseSteps(degreeCue);
    computeDecades();

    // 14: round the ends to the minor step
    minorStep = parseExactValue(minorStepText);
    gridMin = rangeMin;
    gridMax = rangeMax;
    const double m = parseNumber(minorStepText, true);
    double lowRounded = rangeMin, highRounded = rangeMax;
    minorIndexLow = minorIndexHigh = 0;
    if (m > 0 && std::isfinite(m) && m != Tbn_MISSING_VALUE) {
        // On the decimals of the ends and the step: 0.3 is 3 steps of 0.1, where the
        // 2.9999999999999996 of the doubles' quotient would floor to an extra step below,
        // and the rounded ends are the grid's own decimals.
        minorIndexLow = rangeMin == 0 ? 0 : std::floor(tbnDecimalQuotient(0, rangeMin, m));
        minorIndexHigh = rangeMax == 0 ? 0 : std::ceil(tbnDecimalQuotient(0, rangeMax, m));
        if (!logScale) {
            lowRounded = tbnDecimalMultiple(minorIndexLow, m);
            highRounded = tbnDecimalMultiple(minorIndexHigh, m);
        }
    }
    if (options.AutoMax)
        rangeMax = gridMax = highRounded;
    if (options.AutoMin)
        rangeMin = gridMin = lowRounded;

    // 15: room for the arrows
    if (options.ExpandScaleForArrows) {
        if (!logScale) {
            const double e = (gridMax - gridMin) * 0.0625;
            if (rangeMin < 0 || !options.expandAwayFromZeroOnly)
                rangeMin -= e;
            if (rangeMax > 0 || !options.expandAwayFromZeroOnly)
                rangeMax += e;
        } else if (!options.fixedAxisType) {
            rangeMax *= 1.5;
            if (lowestValue < 0)
                lowestValue *= 1.5;
        }
    }

    // 16: logarithmic extents
    if (rangeMax > 0)
        logPosHigh = std::log10(rangeMax);
    if (lowestValue > 0) {
        logPosLow = logNegLow = logNegHigh = std::floor(std::log10(lowestValue));
    } else if (lowestValue < 0) {
        logNegHigh = std::log10(-lowestValue);
        logNegLow = negDecadeFirst >= 0 ? double(negDecadeFirst - 7) : logNegHigh;
        if (rangeMax > 0)
            logPosLow = posDecadeFirst >= 0 ? double(posDecadeFirst - 7) : logPosHigh;
        else
            logPosLow = logPosHigh = 0;
    } else {
        logPosLow = logNegLow = logNegHigh = std::floor(logPosHigh - 4);
    }

    // 17: scale numbers, band and regions
    fillLabelRegions(painter, regions);

    // 18: grid extent
    if (options.LargeGrid) {
        gridLowValue = rangeMin;
        gridHighValue = rangeMax;
    } else {
        gridLowValue = lowRounded;
        gridHighValue = highRounded;
    }
    const KvPoint zero = crossingPoint();
    gridLowVector = valueToPoint(gridLowValue) - zero;
    gridHighVector = valueToPoint(gridHighValue) - zero;
    gridLowFraction = valueToFraction(lowRounded);
    gridHighFraction = valueToFraction(highRounded) * 1.01;

    // 19
    drawZeroTick = !options.fixedAxisType && std::fabs(gridMax) > 1e-8 && std::fabs(gridMin) > 1e-8;
    return labelBand;
}

void KvAxis5::placeEnds(const KvPoint &start, const KvPoint &end)
{
    startPoint = scaleStart = start;
    endPoint = scaleEnd = end;
    scalePlacement();

    const double sf = options.sizeFactor;
    breakType = options.BreakType;
    // Sizes are bounded so that the sums of the layout stay far inside the int range.
    pipPx = boundedPx(options.AxisPipSize * sf);
    arrowPx = boundedPx(options.ArrowSize * sf);
    standardGapPx = boundedPx(options.StandardGap * sf);
    scaleGapPx = boundedPx(options.ScaleGap * sf);
    arrowRatio = tbnTruncClamp(options.ArrowRatio, -1000, 1000);
    showZeroLabel = options.ShowZero;
}

void KvAxis5::keepScaleForward()
{
    // The room for the end notation and a break comes off the scale's own length. On an
    // axis shorter than that room the scale would run backwards, and the plane would be
    // drawn upside down or mirrored: it shrinks to nothing instead, at the axis's start
    // (at its end for a scale of negative values, whose room comes off its start).
    const KvPoint run = scaleEnd - scaleStart;
    if (run.x * direction.x + run.y * direction.y > 0)
        return;
    if (rangeMax > 0)
        scaleStart = scaleEnd = startPoint;
    else
        scaleStart = scaleEnd = endPoint;
}

void KvAxis5::computeDecades()
{
    posDecadeLast = rangeMax < 1e-6 ? 0 : firstDecadeAbove(rangeMax, 2) - 1;
    posDecadeFirst = posDecadeLast - 3;
    negDecadeFirst = negDecadeLast = -1;
    if (lowestValue > 0) {
        posDecadeFirst = lowestValue / 10 < 1e-7 ? 0 : firstDecadeAbove(lowestValue / 10, 1);
    } else if (lowestValue == 0) {
        posDecadeFirst = posDecadeLast - 4;
    } else {
        negDecadeLast = -rangeMin < 1e-6 ? 0 : firstDecadeAbove(-rangeMin, 2) - 1;
        negDecadeFirst = negDecadeLast - 3;
        const int p = posDecadeLast, q = negDecadeLast;
        if (rangeMax > 0) {
            const int first = q - 3 > p - 3 ? std::min(p - 1, q - 3) : std::min(q - 1, p - 3);
            posDecadeFirst = negDecadeFirst = first;
        } else if (rangeMax < 0) {
            negDecadeFirst = rangeMax / -10 < 1e-7 ? 0 : firstDecadeAbove(rangeMax / -10, 1);
            posDecadeFirst = posDecadeLast = -1;
        } else {
            negDecadeFirst = negDecadeLast - 4;
            posDecadeFirst = posDecadeLast = -1;
        }
    }
    // A range below 10^-7 would point before the table; its decades start there.
    if (posDecadeLast >= 0)
        posDecadeFirst = std::max(posDecadeFirst, 0);
    if (negDecadeLast >= 0)
        negDecadeFirst = std::max(negDecadeFirst, 0);
}

void KvAxis5::chooseSteps(bool degreeCue)
{
    stepKind = NumericSteps;
    if (maxText.contains(QLatin1String("pi")))
        stepKind = AngleSteps;
    else if (degreeCue
             || (options.DetectAngleCues
                 && QString::fromLatin1(axisDegreeList).contains(QLatin1Char(' ') + maxText + QLatin1Char(','))))
        stepKind = DegreeSteps;

    // Steps in decimals (or whole degrees) are chosen on the range as its decimals give
    // it; multiples of pi on the range itself.
    double hint = stepKind == AngleSteps ? (rangeMax - rangeMin) / 8 : tbnDecimalQuotient(rangeMin, rangeMax, 8);

    // The major step is the first candidate above the hint, from the third on, and the
    // minor step the candidate two places below it.
    if (stepKind == NumericSteps) {
        // The 1-2-5 steps go on over every power of ten, so an axis of 1e12 or of 1e-9
        // is divided into a few steps of its own size.
        const TbnDecimalSteps &steps = tbnOneTwoFiveSteps();
        int j = std::max(steps.positionNotBelow(hint), steps.firstPosition() + 2);
        if (steps.value(j) == hint && j < steps.lastPosition())
            ++j;
        majorStepText = decimalStepText(steps, j);
        minorStepText = decimalStepText(steps, j - 2);
    } else {
        const StepTable table = stepKind == AngleSteps ? StepTable { axisAngleSteps, axisAngleStepCount, angleValues }
                                                       : StepTable { axisDegreeSteps, axisDegreeStepCount, degreeValues };
        int j = 2;
        while (j < table.size() - 1 && !(table.value(j) > hint))
            ++j;
        majorStepText = table.text(j);
        minorStepText = table.text(j - 2);
    }

    if (!options.AutoMajor)
        majorStepText = fittedStep(plainStepText(options.Major));
    if (!options.AutoMinor) {
        minorStepText = plainStepText(options.Minor);
        if (parseExactValue(minorStepText) == 0)
            minorStepText = majorStepText;
        else
            minorStepText = fittedStep(minorStepText);
    }
}

QString KvAxis5::fittedStep(const QString &typed) const
{
    // A typed step that would put more ticks on the axis than it can show (one a pixel,
    // MaxSteps at most; twenty on any axis) would tick a corner of it and leave the rest bare: it
    // becomes the nearest multiple of itself by 2, 5, 10, 20, 50, ... that ticks and
    // numbers the whole axis.
    const double step = parseExactValue(typed);
    const double span = rangeMax - rangeMin;
    if (logScale || !(step > 0) || !std::isfinite(step) || !(span > 0) || !std::isfinite(span))
        return typed;
    const double pixels = (scaleEnd - scaleStart).length();
    const double room = std::clamp(std::floor(pixels), 20.0, double(MaxSteps));
    if (span / step <= room)
        return typed;
    const TbnDecimalSteps &steps = tbnOneTwoFiveSteps();
    const double factor = steps.value(steps.positionNotBelow(span / step / room));
    if (!(factor <= 1e9))
        return typed;
    KvExactValue t(typed);
    t.multiply(int(factor));
    return t.text.isEmpty() ? typed : t.text;
}

double KvAxis5::valueToFraction(double v) const
{
    if (!logScale) {
        const double span = rangeMax - rangeMin;
        if (std::isnan(v) || span == 0 || !std::isfinite(span))
            return Tbn_MISSING_VALUE;
        if (v < rangeMin)
            return 0;
        if (v > rangeMax)
            return 1;
        return (v - rangeMin) / span;
    }
    const double n = logNegHigh - logNegLow;
    const double s = n + (logPosHigh - logPosLow);
    if (std::isnan(v) || !(s > 0) || !std::isfinite(s))
        return Tbn_MISSING_VALUE;
    const double f0 = n / s;
    if (std::fabs(v) <= 1e-8)
        return f0;
    if (v > 0) {
        const double d = std::log10(v);
        if (d < logPosLow)
            return f0;
        if (d > logPosHigh)
            return 1;
        return f0 + (d - logPosLow) / s;
    }
    const double e = std::log10(-v);
    if (e < logNegLow)
        return f0;
    if (e > logNegHigh)
        return 0;
    return f0 - (e - logNegLow) / s;
}

KvPoint KvAxis5::valueToPoint(double v) const
{
    const KvPoint missing(Tbn_MISSING_VALUE, Tbn_MISSING_VALUE);
    if (std::isnan(v))
        return missing;
    double f;
    if (!logScale) {
        const double span = rangeMax - rangeMin;
        if (span == 0 || !std::isfinite(span))
            return missing;
        f = (v - rangeMin) / span;
    } else {
        const double s = (logNegHigh - logNegLow) + (logPosHigh - logPosLow);
        const double f0 = (logNegHigh - logNegLow) / s;
        if (v > 0 && std::log10(v) > logPosHigh && s > 0)
            f = f0 + (std::log10(v) - logPosLow) / s;
        else if (v < 0 && std::log10(-v) > logNegHigh && s > 0)
            f = f0 - (std::log10(-v) - logNegLow) / s;
        else
            f = valueToFraction(v);
        if (f == Tbn_MISSING_VALUE)
            return missing;
    }
    // A value off the scale lies on the axis's line beyond the scale's end, as far as its
    // value says: a bar or a line running out to it is cut at the data area's edge, never
    // bent towards the arrow or the name. The bound keeps far values within coordinates
    // the painter draws.
    f = std::clamp(f, -OffScaleLengths, 1 + OffScaleLengths);
    return scaleStart + (scaleEnd - scaleStart) * f;
}

KvPoint KvAxis5::crossingPoint() const
{
    // The other axis stands at this one's zero; where the scale leaves zero out (a broken
    // axis, or one not pulled to zero) it stands at the segment's end on zero's side.
    if (!logScale && rangeMin < rangeMax) {
        if (rangeMin > 0)
            return startPoint;
        if (rangeMax < 0)
            return endPoint;
    }
    return valueToPoint(0);
}

double KvAxis5::pointToValue(const QPointF &p) const
{
    const double s = options.placementVertical ? scaleStart.y : scaleStart.x;
    const double e = options.placementVertical ? scaleEnd.y : scaleEnd.x;
    const double c = options.placementVertical ? p.y() : p.x();
    if (e == s)
        return Tbn_MISSING_VALUE;
    const double f = (c - s) / (e - s);
    if (!logScale)
        return rangeMin + (rangeMax - rangeMin) * f;

    // The inverse of valueToFraction; -1 off the scale.
    if (!(f >= 0 && f <= 1))
        return -1;
    const double n = logNegHigh - logNegLow;
    const double total = n + (logPosHigh - logPosLow);
    if (!(total > 0))
        return -1;
    const double f0 = n / total;
    if (f > f0 || (f == f0 && n == 0))
        return std::pow(10.0, logPosLow + (f - f0) * total);
    if (f < f0)
        return -std::pow(10.0, logNegLow + (f0 - f) * total);
    return 0;
}

double KvAxis5::unitLength() const
{
    return (valueToPoint(1) - valueToPoint(0)).length();
}

double KvAxis5::lengthPerUnit(QPainter *painter) const
{
    const double span = std::fabs(rangeMax - rangeMin);
    if (span == 0 || !std::isfinite(span))
        return 0;
    QPaintDevice *device = painter ? painter->device() : nullptr;
    double pixels, dpi;
    if (options.placementVertical) {
        pixels = std::fabs(scaleEnd.y - scaleStart.y);
        dpi = device ? device->logicalDpiY() : 96;
    } else {
        pixels = std::fabs(scaleEnd.x - scaleStart.x);
        dpi = device ? device->logicalDpiX() : 96;
    }
    if (dpi <= 0)
        return 0;
    return pixels * 2540.0 / dpi / span;
}

void KvAxis5::applyFixedScale(QPainter *painter, double wanted, bool changeRange, int &shiftA, int &shiftB)
{
    const double q = lengthPerUnit(painter);
    shiftA = 0;
    shiftB = 0;
    if (q != 0 && wanted > 0 && std::isfinite(wanted)) {
        const double r = q / wanted;
        if (changeRange || r < 1) {
            if (rangeMin <= 0 && 0 <= rangeMax) {
                rangeMin *= r;
                rangeMax *= r;
                gridMin *= r;
                gridMax *= r;
            } else if (rangeMin > 0) {
                rangeMax = r * rangeMax - (r * rangeMin - rangeMin);
                gridMax = r * gridMax - (r * rangeMin - rangeMin);
            } else if (rangeMax < 0) {
                rangeMin = r * rangeMin - (r * rangeMax - rangeMax);
                gridMin = r * gridMin - (r * rangeMax - rangeMax);
            }
        } else {
            gridLowVector = gridLowVector * (1.0 / r);
            gridHighVector = gridHighVector * (1.0 / r);
            const KvPoint oldZero = crossingPoint();
            const KvPoint oldStart = scaleStart, oldEnd = scaleEnd;
            if (r > 1) {
                const bool vertical = options.placementVertical;
                double &s = vertical ? scaleStart.y : scaleStart.x;
                double &e = vertical ? scaleEnd.y : scaleEnd.x;
                const int mid = px((s + e) / 2);
                const double newS = mid + px(px(s - mid) / r);
                const double newE = mid + px(px(e - mid) / r);
                s = newS;
                e = newE;
            }
            const bool vertical = options.placementVertical;
            auto coord = [vertical](const KvPoint &p) { return vertical ? p.y : p.x; };
            if (gridMin <= 0 && 0 <= gridMax) {
                shiftB = px(coord(crossingPoint()) - coord(oldZero));
            } else if (gridMin > 0) {
                shiftA = shiftB = px(-(coord(scaleStart) - coord(oldStart)));
            } else {
                shiftA = shiftB = px(-(coord(scaleEnd) - coord(oldEnd)));
            }
        }
    }
    chooseSteps(false);
    // The steps may have changed with the range: keep the minor indices in step.
    minorStep = parseExactValue(minorStepText);
    const double m = parseNumber(minorStepText, true);
    if (m > 0 && std::isfinite(m) && m != Tbn_MISSING_VALUE && !logScale) {
        minorIndexLow = gridMin == 0 ? 0 : std::floor(tbnDecimalQuotient(0, gridMin, m));
        minorIndexHigh = gridMax == 0 ? 0 : std::ceil(tbnDecimalQuotient(0, gridMax, m));
    }
}

double KvAxis5::scaleMin() const
{
    return options.restrictGraphToGrid ? gridMin : rangeMin;
}

double KvAxis5::scaleMax() const
{
    return options.restrictGraphToGrid ? gridMax : rangeMax;
}

namespace {

// Private probe axes for the extents, alive until the application goes.
KvAxis5 *probeAxis()
{
    static KvAxis5 *probe = nullptr;
    if (!probe) {
        probe = new KvAxis5;
        if (QCoreApplication::instance())
            qAddPostRoutine([] {
                delete probe;
                probe = nullptr;
            });
    }
    return probe;
}

} // namespace

int KvAxis5::verticalExtent(QPainter *painter, const KvOptionAxis &record, int)
{
    TbnRegionMap map;
    return probeAxis()->computeRange(KvPoint(10, 100), KvPoint(10, 10), painter, record, map.planeRegions);
}

int KvAxis5::horizontalExtent(QPainter *painter, const KvOptionAxis &record, int)
{
    TbnRegionMap map;
    return probeAxis()->computeRange(KvPoint(10, 10), KvPoint(100, 10), painter, record, map.planeRegions);
}

// ---------------------------------------------------------------- measuring

QString KvAxis5::displayNumber(const QString &text) const
{
    if (!options.ShowAsTime) {
        // Beyond sixteen digits before the point or nine zeros after it a number in
        // full is longer than any scale has room for (1E300 has 301 digits, and past
        // 2^53 the later ones are the double's, not the data's): it is written with
        // its power of ten, as a cell reads it.
        const double x = parseExactValue(text);
        const double size = std::fabs(x);
        if (std::isfinite(x) && (size >= 1e16 || (size > 0 && size < 1e-9)))
            return formatScientific(x, 6);
    }
    KvExactValue v(text);
    v.isTime = options.ShowAsTime;
    v.is24Hour = options.Use24HourTime;
    v.showSeconds = options.ShowSeconds;
    return v.displayText();
}

QSize KvAxis5::measureScaleText(QPainter *painter, const QString &text)
{
    VmrEquation &eq = scaleEquation.equation;
    eq.setText(text, scaleOptions);
    const VmrMetrics m = eq.size(painter, scaleOptions);
    return QSize(m.width, m.height);
}

QSize KvAxis5::measureNotation(QPainter *painter, const QString &text, bool equation, VmrOptions &opts,
                               const QFont &font)
{
    QSize size;
    if (equation) {
        VmrEquation &eq = notationEquation.equation;
        eq.setText(text, opts);
        const VmrMetrics m = eq.size(painter, opts);
        size = QSize(m.width, m.height);
    } else {
        size = QFontMetrics(font).size(0, text);
    }
    if (size.width() == 0)
        size.setHeight(0);
    return size;
}

void KvAxis5::measureNotations(QPainter *painter)
{
    endNotationSize = midNotationSize = QSize(0, 0);
    endNotationOptions.font = options.NotateEndFont;
    midNotationOptions.font = options.NotateMidFont;

    const QString end = options.useAlternativeNotation ? options.NotateEndAlt : options.NotateEnd;
    if (!end.isEmpty())
        endNotationSize = measureNotation(painter, end, options.NotateEndEqn, endNotationOptions,
                                          options.NotateEndFont);
    if (!options.NotateMid.isEmpty())
        midNotationSize = measureNotation(painter, options.NotateMid, options.NotateMidEqn, midNotationOptions,
                                          options.NotateMidFont);

    if (!options.fixedAxisType) {
        const int room = boundedPx(options.StandardGap * options.sizeFactor)
            + (options.placementVertical ? endNotationSize.height() : endNotationSize.width());
        const KvPoint v = scaledTo(direction, room);
        if (rangeMax > 0)
            scaleEnd = scaleEnd - v;
        else
            scaleStart = scaleStart + v;
    }
}

void KvAxis5::fillLabelRegions(QPainter *painter, QRect *regions)
{
    scaleOptions.font = options.ScaleFont;
    scaleOptions.scale = options.sizeFactor;

    // The widest numbers: those of the grid ends, the decade ends, the step itself.
    labelSize = measureScaleText(painter, displayNumber(formatNumber(gridMax, 8)));
    maxLabelWidth = labelSize.width();
    minLabelWidth = measureScaleText(painter, displayNumber(formatNumber(gridMin, 8))).width();
    if (logScale) {
        if (posDecadeFirst >= 0)
            minLabelWidth = std::max(minLabelWidth, measureScaleText(painter, displayNumber(powerText(posDecadeFirst))).width());
        if (negDecadeFirst >= 0)
            minLabelWidth = std::max(minLabelWidth,
                                     measureScaleText(painter, QLatin1Char('-') + displayNumber(powerText(negDecadeFirst))).width());
    }
    // The step as the numbers are drawn: a step of 1E40 is written with its power of ten,
    // not as the 41 digits that would push the axis across the page.
    labelSize = labelSize.expandedTo(
        measureScaleText(painter, options.ShowAsTime ? majorStepText : displayNumber(majorStepText)));

    const double A = double(arrowRatio) * arrowPx;
    const double sx = px(startPoint.x);
    const double sy = px(startPoint.y);
    const double pip = pipPx, arrow = arrowPx;
    // A scale of values below zero has its name at its start (measureNotations): the line
    // and the numbers then reach the far end.
    const bool nameAtStart = !(rangeMax > 0) && !options.fixedAxisType;
    // Numbers across the line stand gap + pip from it (draw), the widest of them as wide as
    // the longest end or step.
    const double gapPx = scaleGapPx;
    const double widest = double(std::max({ maxLabelWidth, minLabelWidth, labelSize.width() }));
    if (!options.placementVertical) {
        const double ex = px(endPoint.x - endNotationSize.width() - A);
        const double lineEnd = nameAtStart ? px(endPoint.x) : ex;
        regions[5] = regionRect(sx, sy - pip, lineEnd - sx, 2 * pip);
        if (numbersOpposite)
            regions[7] = regionRect(sx, sy - pip - gapPx - labelSize.height(), lineEnd - sx, labelSize.height() + gapPx);
        else
            regions[7] = regionRect(sx, sy + pip, lineEnd - sx, labelSize.height() + pip);
        regions[6] = regionRect(ex, sy - arrow, A, 2 * arrow);
    } else {
        const double top = px(endNotationSize.height() + endPoint.y + A);
        const double lineEnd = nameAtStart ? px(endPoint.y) : top;
        regions[10] = regionRect(sx - pip, sy, 2 * pip, lineEnd - sy);
        if (numbersOpposite)
            regions[12] = regionRect(sx + pip, sy, gapPx + widest, lineEnd - sy);
        else
            regions[12] = regionRect(sx - 2 * pip - labelSize.width(), sy, labelSize.width() + pip, lineEnd - sy);
        regions[11] = regionRect(sx - arrow, top - A, 2 * arrow, A);
    }
    labelExtents(regions);
    midNotationRect = regions[options.placementVertical ? 13 : 8];
}

int KvAxis5::labelExtents(QRect *regions)
{
    QRect scratch[TbnRegionMap::PlaneRegionCount];
    if (!regions)
        regions = scratch;
    const double A = double(arrowRatio) * arrowPx;
    const double pip = pipPx;
    const QSize end = endNotationSize, mid = midNotationSize;
    // The scale numbers stand gap + pip from the axis (draw); the middle notation
    // starts a pip beyond them, and the band holds both.
    const double numbersFromAxis = double(scaleGapPx) + pip;
    if (!options.placementVertical) {
        const double m = std::max<double>({ double(options.BreakHeight), pip, numbersFromAxis + pip });
        labelBand = px(std::max(labelSize.height() * 1.3 + std::max(options.BreakHeight, options.AxisPipSize),
                                labelSize.height() + m)
                       + mid.height());
        regions[9] = regionRect(A + px(endPoint.x - end.width() - A), px(startPoint.y - end.height() * 0.5),
                                end.width(), end.height());
        const double centre = px(scaleStart.x + (scaleEnd.x - scaleStart.x) * 0.5);
        const double midTop = numbersOpposite ? startPoint.y - (labelSize.height() + m) - mid.height()
                                              : labelSize.height() + m + startPoint.y;
        regions[8] = regionRect(px(centre - mid.width() * 0.5), px(midTop), mid.width(), mid.height());
        axisOffset = px(std::fabs(startPoint.y - (labelSize.height() + m) - scaleStart.y));
    } else {
        const double widest = double(std::max({ maxLabelWidth, minLabelWidth, labelSize.width() }));
        const double midAcross = options.NotateMidEqn ? mid.width() : mid.height();
        const double numbersEnd = std::max(2 * pip, numbersFromAxis + pip) + widest;
        const double band = std::max(widest + std::max<double>(pip, options.BreakHeight) + midAcross + pip,
                                     numbersEnd + midAcross);
        labelBand = std::max(px(band), end.width() / 2);
        regions[14] = regionRect(px(startPoint.x - end.width() / 2),
                                 double(px(end.height() + endPoint.y + A)) - A - end.height(), end.width(),
                                 end.height());
        const double centre = px(scaleStart.y + (scaleEnd.y - scaleStart.y) * 0.5);
        const double across = options.NotateMidEqn ? mid.width() : mid.height();
        const double along = options.NotateMidEqn ? mid.height() : mid.width();
        const double left = numbersOpposite ? startPoint.x + numbersEnd : startPoint.x - numbersEnd - across;
        regions[13] = regionRect(px(left), px(centre - along * 0.5), across, along);
        const double L = options.NotateMidEqn ? labelSize.height() : labelSize.width();
        axisOffset = px(std::fabs(startPoint.x - 2 * pip - L - scaleStart.x));
    }
    return axisOffset;
}

// ---------------------------------------------------------------- drawing

bool KvAxis5::offScale(double v, double tolerance) const
{
    if (logScale) {
        if (broken)
            return false;
        const double f = valueToFraction(v);
        return (f < gridLowFraction - tolerance && rangeMin < 0) || (f > gridHighFraction + tolerance && rangeMax > 0);
    }
    // Ticks, numbers and grid lines stand only between the scale's ends, broken or not:
    // one more step below a typed end would fall among the break, the arrow or the name.
    const double slack = (gridMax - gridMin) * std::max(tolerance, 1e-9);
    return !(v >= gridMin - slack && v <= gridMax + slack);
}

void KvAxis5::drawBreakSymbol(QPainter *painter, const KvPen &pen)
{
    painter->setPen(pen);
    if (!broken)
        return;
    const KvPoint B = breakPoint;
    const KvPoint n = scaledTo(tickVector, boundedPx(options.AxisPipSize * options.sizeFactor));
    KvPoint d = scaledTo(direction, options.BreakWidth);
    if (rangeMax < 0)
        d = d * -1.0;
    const KvPoint h = scaledTo(normal * -1.0, boundedPx(options.BreakHeight * options.sizeFactor));
    auto line = [&](const KvPoint &a, const KvPoint &b) { drawSegment(painter, a, b); };
    switch (breakType) {
    case 0:
        line(B - n, B + n);
        line(B, B + d * 2);
        line(B + d * 2, B + d * 3 + h);
        line(B + d * 3 + h, B + d * 5 - h);
        line(B + d * 5 - h, B + d * 6);
        line(B + d * 6, B + d * 9);
        break;
    case 1:
        line(B - n, B + n);
        line(B, B + d * 3);
        line(B + d * 3, B + d * 2 - h);
        line(B + d * 2 - h, B + d * 4 + h);
        line(B + d * 4 - h, B + d * 6 + h);
        line(B + d * 6 + h, B + d * 5);
        line(B + d * 5, B + d * 9);
        break;
    case 2:
        line(B, B + d * 9);
        break;
    case 4:
        line(B - n, B + n);
        line(B, B + d * 3);
        line(B + d * 5, B + d * 9);
        break;
    default:
        break;
    }
}

void KvAxis5::draw(QPainter *painter, bool noLabels, bool faint)
{
    if (!painter)
        return;
    breakType = options.BreakType;
    const int pip = boundedPx(options.AxisPipSize * options.sizeFactor);
    const int gap = boundedPx(options.ScaleGap * options.sizeFactor);
    KvPoint outer = scaledTo(tickVector, pip);
    KvPoint inner = scaledTo(tickVector * -1.0, pip);
    if (options.TickStyle == 1)
        inner = KvPoint();
    else if (options.TickStyle == 2)
        outer = KvPoint();
    const bool restricted = options.expandAwayFromZeroOnly || options.AllowBreakScale;

    KvPen linePen = options.AxisPen;
    if (faint) {
        linePen = KvPen(QColor(QStringLiteral("snow")));
        linePen.setWidthPoints(0.25);
    }
    const KvPen tickPen = options.AxisPen;
    painter->setPen(linePen);

    if (options.ShowAxis) {
        drawBreakSymbol(painter, linePen);
        drawSegment(painter, scaleStart, scaleEnd);
    }

    VmrEquation &eq = scaleEquation.equation;
    if (options.placementSideB != numbersOpposite) {
        eq.horizontalAlignment = options.placementVertical ? Qt::AlignLeft : Qt::AlignHCenter;
        eq.verticalAlignment = options.placementVertical ? Qt::AlignVCenter : Qt::AlignTop;
    } else {
        eq.horizontalAlignment = options.placementVertical ? Qt::AlignRight : Qt::AlignHCenter;
        eq.verticalAlignment = options.placementVertical ? Qt::AlignVCenter : Qt::AlignTop;
    }
    if (numbersOpposite && !options.placementVertical)
        eq.verticalAlignment = Qt::AlignBottom;
    // The numbers' side: the usual one, or across the axis line.
    const double side = numbersOpposite ? -1.0 : 1.0;

    auto setScaleStyle = [&]() {
        painter->setFont(options.ScaleFont);
        scaleOptions.font = options.ScaleFont;
        scaleOptions.textColor = options.scaleColor;
        scaleOptions.scale = options.sizeFactor;
        scaleOptions.opaqueBackground = options.BlankUnderScale;
    };
    auto drawNumber = [&](const QString &label, int x, int y) {
        QPen pen = painter->pen();
        pen.setColor(options.scaleColor);
        painter->setPen(pen);
        if (!isOnCanvas(KvPoint(x, y)))
            return;
        eq.setText(label, scaleOptions);
        eq.draw(painter, x, y, scaleOptions);
    };

    if (!logScale) {
        const double minor = parseNumber(minorStepText, true);
        const double major = parseNumber(majorStepText, true);
        const bool minorOk = minor > 0 && std::isfinite(minor) && minor != Tbn_MISSING_VALUE;
        const bool majorOk = major > 0 && std::isfinite(major) && major != Tbn_MISSING_VALUE;

        // Minor ticks, half length, leaving out the major positions
        if (minorOk && options.ShowTicks && !faint) {
            painter->setPen(tickPen);
            // The first tick on the grid's decimals: 1.1 / 0.1 is 11.000000000000002 in
            // binary, whose ceiling would leave out the tick at 1.1.
            double i = std::ceil(tbnDecimalQuotient(0, gridMin, minor));
            if (gridMin < 0)
                i -= 1;
            // Every mark from end to end, and the step tried before a negative end.
            const int tries = MaxMarks + (gridMin < 0 ? 1 : 0);
            for (int count = 0; count < tries; ++count, i += 1) {
                const double v = tbnDecimalMultiple(i, minor);
                if (!(v <= gridMax))
                    break;
                if (offScale(v))
                    continue;
                if (majorOk) {
                    const double r = std::fabs(std::fmod(v, major));
                    if (r <= 1e-9 || std::fabs(r - major) <= 1e-9)
                        continue;
                }
                const KvPoint p = valueToPoint(v);
                drawSegment(painter, p + outer * 0.5, p + inner * 0.5);
            }
        }

        setScaleStyle();
        // Major ticks and numbers; the texts are summed exactly so that multiples of
        // "pi/6" read "pi/3", "pi/2", ...
        if (majorOk && !faint) {
            double I = std::ceil(tbnDecimalQuotient(0, gridMin, major));
            KvExactValue text(majorStepText);
            const double before = I - 1;
            if (std::fabs(before) <= 1e6)
                text.multiply(int(before));
            else
                text.text = formatNumber(before * major, 8);
            KvPoint offset = tickVector;
            if (options.placementSideB ? options.placementVertical : !options.placementVertical)
                offset = offset * -1.0;
            offset = scaledTo(offset * side, gap + pip);
            QVector<ScaleMark> marks;
            for (int count = 0; count < MaxMarks; ++count, I += 1) {
                const double d = tbnDecimalMultiple(I, major);
                // A millionth of the end's size beyond it, on either side of zero: a
                // negative end times 1.000001 would fall short of the end itself.
                if (!(d <= gridMax + std::fabs(gridMax) * 0.000001))
                    break;
                text.add(majorStepText);
                // The mark of zero steps reads 0: sums of steps of 1E40 keep a remainder
                // of the doubles' rounding that would be drawn as -4.8E24.
                if (I == 0 || parseExactValue(text.text) == 0)
                    text.text = QStringLiteral("0");
                KvExactValue shown = text;
                if (options.unsignedNegativeScale && d < 0)
                    shown.multiply(-1);
                QString label = dashedMinus(displayNumber(shown.text));
                if (stepKind == DegreeSteps)
                    label += graveAccent;
                if (offScale(d))
                    continue;
                const KvPoint p = valueToPoint(d);
                if (!isPlaced(p))
                    continue;
                marks.append({I, p, label});
            }
            const int stride = options.ShowScale && !noLabels ? labelStride(painter, marks) : 1;
            for (const ScaleMark &m : qAsConst(marks)) {
                const double I = m.index;
                const KvPoint &p = m.point;
                if (options.ShowTicks && (I != 0 || drawZeroTick)) {
                    painter->setPen(tickPen);
                    drawSegment(painter, p + outer, p + inner);
                }
                if (options.ShowScale && (I != 0 || showZeroLabel) && !noLabels
                    && std::fmod(I, double(stride)) == 0) {
                    int x = px(p.x + offset.x);
                    const int y = px(p.y + offset.y);
                    if (shiftZeroLabel && I == 0)
                        x -= measureScaleText(painter, m.label).width();
                    drawNumber(m.label, x, y);
                }
            }
        }
    } else if (!faint) {
        // Minor ticks at 1..9 times each decade
        painter->setPen(tickPen);
        if (options.ShowTicks && posDecadeFirst >= 0) {
            for (int k = posDecadeFirst; k <= posDecadeLast && k < 18; ++k) {
                const double s = decadePower(k);
                if (!(s <= gridMax))
                    break;
                for (int t = 1; t < 10; ++t) {
                    const double v = s * t;
                    if (v > gridMax)
                        break;
                    if (offScale(v))
                        continue;
                    const KvPoint p = valueToPoint(v);
                    drawSegment(painter, p + outer * 0.5, p + inner * 0.5);
                }
            }
        }
        if (options.ShowTicks && negDecadeFirst >= 0) {
            for (int k = negDecadeFirst; k <= negDecadeLast && k < 18; ++k) {
                const double s = decadePower(k);
                for (int t = 1; t < 10; ++t) {
                    const double v = -s * t;
                    if (offScale(v))
                        continue;
                    const KvPoint p = valueToPoint(v);
                    drawSegment(painter, p + outer * 0.5, p + inner * 0.5);
                }
            }
        }

        // Decade marks and their numbers
        setScaleStyle();
        const double f0 = valueToFraction(0);
        KvPoint offset = normal;
        if (!options.placementSideB)
            offset = offset * -1.0;
        offset = scaledTo(offset * side, gap + pip);
        auto mark = [&](double value, const QString &label) {
            const double f = valueToFraction(value);
            if (offScale(value))
                return;
            const KvPoint p = valueToPoint(value);
            if (!isPlaced(p))
                return;
            if (options.ShowTicks) {
                painter->setPen(tickPen);
                drawSegment(painter, p + outer, p + inner);
            }
            if (options.ShowScale && !noLabels && f != f0)
                drawNumber(label, px(p.x - offset.x), px(p.y + offset.y));
        };
        if (posDecadeFirst >= 0) {
            for (int k = posDecadeFirst == 0 ? 0 : posDecadeFirst - 1; k < posDecadeLast && k + 1 < 18; ++k)
                mark(decadePower(k + 1), displayNumber(powerText(k + 1)));
        }
        if (negDecadeFirst >= 0) {
            for (int k = negDecadeFirst == 0 ? 0 : negDecadeFirst - 1; k < negDecadeLast && k + 1 < 18; ++k)
                mark(-decadePower(k + 1), QLatin1Char('-') + displayNumber(powerText(k + 1)));
        }
    }

    // Arrowheads, only where the range was widened for them
    if (!faint && options.ShowAxis && options.ExpandScaleForArrows) {
        KvArrowMark1 arrow;
        arrow.setPen(options.AxisPen);
        arrow.setFillColor(options.AxisPen.color(), 255);
        const int size = boundedPx(options.ArrowSize * options.sizeFactor);
        if (options.ShowPositiveArrow && (rangeMax > 0 || !restricted))
            arrow.draw(painter, scaleEnd, scaleStart, options.ArrowType, size, false);
        if (options.ShowNegativeArrow && (rangeMin < 0 || !restricted))
            arrow.draw(painter, scaleStart, scaleEnd, options.ArrowType, size, false);
    }

    if (!noLabels && !faint)
        drawNotations(painter);
}

int KvAxis5::labelStride(QPainter *painter, const QVector<ScaleMark> &marks)
{
    // Numbers that would overlap their neighbours at this axis length are thinned to
    // every second, third, ... multiple of the step (the ticks all stay), so a short
    // axis never shows its numbers drawn over each other. Each number is centred on its
    // tick: two neighbours overlap when their distance along the axis is less than half
    // their two sizes, so a tall fraction beside a whole number needs less room than two
    // fractions; sizes and distances are both in the axis's own layout units.
    if (marks.size() < 2)
        return 1;
    const bool vertical = std::fabs(scaleEnd.y - scaleStart.y) > std::fabs(scaleEnd.x - scaleStart.x);
    QVector<double> along, size;
    along.reserve(marks.size());
    size.reserve(marks.size());
    for (const ScaleMark &m : marks) {
        const QSize s = measureScaleText(painter, m.label);
        along.append(vertical ? m.point.y : m.point.x);
        size.append(vertical ? s.height() : s.width());
    }
    const auto fits = [&](int stride) {
        int last = -1;
        for (int i = 0; i < marks.size(); ++i) {
            if (std::fmod(marks.at(i).index, double(stride)) != 0)
                continue;
            if (last >= 0) {
                const double need = (size.at(last) + size.at(i)) * 0.5;
                const double wanted = need + std::max(2.0, need * 0.2); // a little air between
                if (std::fabs(along.at(i) - along.at(last)) < wanted)
                    return false;
            }
            last = i;
        }
        return true;
    };
    int stride = 1;
    while (!fits(stride) && stride < marks.size())
        ++stride;
    // Every 2nd, 5th, 10th, ... step, so that the numbers shown still count in round
    // multiples of the step: -1000, -900, ..., not -990, -900, -810.
    if (stride > 2) {
        const double round = tbnOneTwoFiveSteps().stepNotBelow(stride);
        stride = round < marks.size() ? int(round) : stride;
    }
    return stride;
}

void KvAxis5::drawNotations(QPainter *painter)
{
    const int gap = boundedPx(options.StandardGap * options.sizeFactor);
    VmrEquation &eq = notationEquation.equation;

    // End notation: the axis's name beyond its far end
    QString &endField = options.useAlternativeNotation ? options.NotateEndAlt : options.NotateEnd;
    endField.replace(graveAccent, degreeSign);
    const QString endText = endField;
    endNotationOptions.font = options.NotateEndFont;
    endNotationOptions.textColor = options.notateEndColor;
    endNotationOptions.letterStyleMode = 0;
    midNotationOptions.letterStyleMode = 0;
    QPen pen = painter->pen();
    pen.setColor(options.notateEndColor);
    painter->setPen(pen);
    painter->setFont(options.NotateEndFont);
    if (!endText.isEmpty()) {
        double w, h, descent;
        if (options.NotateEndEqn) {
            eq.horizontalAlignment = Qt::AlignLeft;
            eq.verticalAlignment = -1;
            eq.setText(endText, endNotationOptions);
            const VmrMetrics m = eq.size(painter, endNotationOptions);
            w = m.width;
            h = m.height;
            descent = m.descent;
        } else {
            const QFontMetrics metrics(options.NotateEndFont, painter->device());
            const QSize s = metrics.size(0, endText);
            w = s.width();
            h = s.height();
            descent = metrics.descent();
        }
        if (!options.fixedAxisType) {
            const KvPoint side = scaledTo(normal, options.placementVertical ? w * 0.5 : h * 0.25);
            KvPoint anchor;
            // The name is written on its baseline a gap beyond the arrow's tip: below the
            // top end its descent stays clear of the tip, and below the bottom end (a
            // scale of values under zero) the whole text hangs from the gap, so that no
            // letter stands under the arrowhead.
            if (gridMax > 0) {
                const KvPoint along =
                    scaledTo(direction, gap + (options.placementVertical ? std::max(h * 0.25, descent) : 0.0));
                anchor = scaleEnd + along + side;
            } else {
                const KvPoint along = scaledTo(direction, gap + (options.placementVertical ? h - descent : 0.0));
                anchor = KvPoint(scaleStart.x - along.x - side.x - w, scaleStart.y - along.y + side.y);
            }
            if (isOnCanvas(anchor)) {
                if (options.NotateEndEqn)
                    eq.draw(painter, px(anchor.x), px(anchor.y), endNotationOptions);
                else
                    painter->drawText(px(anchor.x), px(anchor.y), endText);
            }
        } else {
            const KvPoint anchor = scaleEnd + scaledTo(direction, 2 * gap);
            if (isOnCanvas(anchor)) {
                if (options.NotateEndEqn)
                    eq.draw(painter, px(anchor.x), px(anchor.y), endNotationOptions);
                else
                    drawRotatedText(painter, px(anchor.x), px(anchor.y), options.alignmentA, endText, 0);
            }
        }
    }

    // Middle notation: the title along the axis
    options.NotateMid.replace(graveAccent, degreeSign);
    const QString midText = options.NotateMid;
    painter->setFont(options.NotateMidFont);
    midNotationOptions.textColor = options.notateMidColor;
    midNotationOptions.font = options.NotateMidFont;
    pen = painter->pen();
    pen.setColor(options.notateMidColor);
    painter->setPen(pen);
    if (midNotationSize.height() == 0 || midText.isEmpty())
        return;
    const QRectF midRect(midNotationRect);
    if (!isOnCanvas(KvPoint(midRect.left(), midRect.top())) || !isOnCanvas(KvPoint(midRect.right(), midRect.bottom())))
        return;
    if (!options.NotateMidEqn) {
        if (options.placementVertical) {
            painter->save();
            painter->translate(QRectF(midNotationRect).center());
            painter->rotate(-90);
            painter->drawText(px(-midNotationRect.height() * 0.5), px(midNotationRect.width() * 0.2), midText);
            painter->restore();
        } else {
            painter->drawText(midNotationRect, Qt::AlignHCenter | Qt::AlignTop, midText);
        }
    } else {
        // Centred in its hit rectangle, where the mouse handling looks for it.
        eq.horizontalAlignment = Qt::AlignHCenter;
        eq.verticalAlignment = Qt::AlignVCenter;
        eq.setText(midText, midNotationOptions);
        const QPoint c = midNotationRect.center();
        eq.draw(painter, c.x(), c.y(), midNotationOptions);
    }
}

void KvAxis5::drawGridLines(QPainter *painter, const KvPen &minorPen, const KvPen &majorPen, const KvPoint &low,
                            const KvPoint &high)
{
    if (!painter)
        return;
    const double mn = parseNumber(options.Minor, true);
    const double mj = parseNumber(options.Major, true);
    auto line = [&](double v, const KvPen &pen) {
        if (offScale(v, 1e-6))
            return;
        const KvPoint p = valueToPoint(v);
        painter->setPen(pen);
        drawSegment(painter, p + low, p + high);
    };

    if (!logScale) {
        const double minor = parseExactValue(minorStepText);
        const double major = parseExactValue(majorStepText);
        // Typed steps 0.3 and 0.1 are 3 minor steps a major one (2.9999999999999996 in binary).
        double ratio = minor > 0 ? std::floor(tbnDecimalQuotient(0, major, minor)) : 1;
        if (ratio == 0 || !std::isfinite(ratio))
            ratio = 1;
        if (minor > 0 && std::isfinite(minor)) {
            double i = minorIndexLow;
            for (int count = 0; count < MaxMarks && i <= minorIndexHigh; ++count, i += 1) {
                if (std::fmod(i, ratio) == 0)
                    continue;
                if (i != 0 && mn != 0)
                    line(tbnDecimalMultiple(i, minor), minorPen);
            }
        }
        if (major > 0 && std::isfinite(major)) {
            double j = std::ceil(tbnDecimalQuotient(0, gridMin, major));
            for (int count = 0; count < MaxMarks && tbnDecimalMultiple(j, major) <= gridMax; ++count, j += 1)
                line(tbnDecimalMultiple(j, major), majorPen);
        }
        return;
    }

    if (mn != 0) {
        if (posDecadeFirst >= 0) {
            for (int k = posDecadeFirst; k <= posDecadeLast && k < 18; ++k) {
                const double s = decadePower(k);
                if (!(s <= gridMax))
                    break;
                for (int t = 1; t < 10 && s * t <= gridMax; ++t)
                    line(s * t, minorPen);
            }
        }
        if (negDecadeFirst >= 0) {
            for (int k = negDecadeFirst; k <= negDecadeLast && k < 18; ++k) {
                const double s = decadePower(k);
                if (!(s <= std::fabs(gridMin)))
                    break;
                for (int t = 1; t < 10; ++t)
                    line(-s * t, minorPen);
            }
        }
    }
    if (posDecadeFirst >= 0 && (mj != 0 || options.ShowZero)) {
        for (int k = posDecadeFirst == 0 ? 0 : posDecadeFirst - 1; k < posDecadeLast && k + 1 < 18; ++k)
            line(decadePower(k + 1), majorPen);
    }
    if (negDecadeFirst >= 0 && mj != 0) {
        for (int k = negDecadeFirst == 0 ? 0 : negDecadeFirst - 1; k < negDecadeLast && k + 1 < 18; ++k)
            line(-decadePower(k + 1), majorPen);
    }
}
