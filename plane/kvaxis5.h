#ifndef KVAXIS5_H
#define KVAXIS5_H

#include <QRect>
#include <QSize>
#include <QVector>
#include <QString>

#include "kvoptionaxis.h"
#include "kvpen.h"
#include "kvpoint.h"
#include "vmrequation.h"
#include "vmroptions.h"

class QPainter;
class QPointF;

// An equation object that an axis copy does not share: copying an axis leaves the
// target's parse and measurement state as it was.
struct KvAxisEquation
{
    KvAxisEquation() = default;
    KvAxisEquation(const KvAxisEquation &) {}
    KvAxisEquation &operator=(const KvAxisEquation &) { return *this; }
    VmrEquation equation;
};

// One numeric axis of the plane: a segment between two screen points carrying a
// linear, broken or logarithmic scale. computeRange lays it out and chooses range and
// steps from a copy of its options; valueToPoint maps values onto the segment; draw
// paints line, ticks, numbers, arrows, break symbol and notations.
class KvAxis5
{
public:
    // Stepping through ticks or grid lines stops after this many, whatever the range.
    static constexpr int MaxSteps = 200;
    // The marks of an axis of MaxSteps steps: one at each end.
    static constexpr int MaxMarks = MaxSteps + 1;

    enum StepKind { AngleSteps = 0, DegreeSteps = 1, NumericSteps = 2 };

    KvAxis5();
    virtual ~KvAxis5();

    // Everything but the two equation objects.
    virtual void copyFrom(const KvAxis5 &other);
    // Lays the axis out from start to end with the given options, fills its five plane
    // regions (regions: the 17 plane rectangles, may be null) and returns the room its
    // scale needs beside the axis, in pixels.
    virtual int computeRange(const KvPoint &start, const KvPoint &end, QPainter *painter,
                             const KvOptionAxis &record, QRect *regions);
    virtual void scalePlacement();
    // The label band an axis with these options would need running vertically
    // (horizontally) on the painter; the numeric axis ignores length.
    virtual int verticalExtent(QPainter *painter, const KvOptionAxis &record, int length);
    virtual int horizontalExtent(QPainter *painter, const KvOptionAxis &record, int length);
    // Grid lines across this axis: from each grid value's point + low to its point + high.
    virtual void drawGridLines(QPainter *painter, const KvPen &minorPen, const KvPen &majorPen,
                               const KvPoint &low, const KvPoint &high);
    // noLabels leaves out numbers and notations; faint draws only a thin light line.
    virtual void draw(QPainter *painter, bool noLabels, bool faint);
    // Sets labelBand, the notation rectangles and axisOffset; returns axisOffset.
    virtual int labelExtents(QRect *regions);
    virtual void measureNotations(QPainter *painter);

    // How many scale lengths beyond either end valueToPoint carries a value at most.
    static constexpr double OffScaleLengths = 1000;

    KvPoint valueToPoint(double v) const;
    // Where the other axis crosses this one (see the plane's layout).
    KvPoint crossingPoint() const;
    double valueToFraction(double v) const;
    double pointToValue(const QPointF &p) const;
    void chooseSteps(bool degreeCue);
    virtual double unitLength() const;
    double lengthPerUnit(QPainter *painter) const;
    void applyFixedScale(QPainter *painter, double wanted, bool changeRange, int &shiftA, int &shiftB);
    double scaleMin() const;
    double scaleMax() const;

    void drawNotations(QPainter *painter);
    void drawBreakSymbol(QPainter *painter, const KvPen &pen);

    KvOptionAxis options;

    KvPoint startPoint, endPoint, scaleStart, scaleEnd, breakPoint;
    KvPoint direction, normal, tickVector;

    double rangeMin = 0, rangeMax = 0;
    double gridMin = 0, gridMax = 0;
    double enteredMin = 0, enteredMax = 0;
    double lowestValue = 0;

    QString maxText, minText;
    QString majorStepText, minorStepText;
    double minorStep = 0;
    int stepKind = NumericSteps;

    bool logScale = false;
    bool broken = false;
    int breakType = 0;

    // Indices of the minor steps at the rounded ends; doubles, as a tiny typed step
    // over a wide range gives indices beyond any integer type.
    double minorIndexLow = 0, minorIndexHigh = 0;

    // Decades: index k stands for 10^(k-7); -1 when that sign does not occur.
    int posDecadeFirst = -1, posDecadeLast = -1;
    int negDecadeFirst = -1, negDecadeLast = -1;
    double logPosLow = 1.0, logPosHigh = 1.0, logNegLow = 1.0, logNegHigh = 1.0;

    double gridLowValue = 0, gridHighValue = 0;
    KvPoint gridLowVector, gridHighVector;
    double gridLowFraction = 0, gridHighFraction = 0;

    int pipPx = 0, arrowPx = 0, arrowRatio = 0, standardGapPx = 0, scaleGapPx = 0;

    bool showZeroLabel = false;
    bool drawZeroTick = false;
    bool shiftZeroLabel = false;
    // Set by the plane before the layout: the scale numbers and the middle notation go on
    // the other side of the axis line (above a horizontal axis, right of a vertical one),
    // for an axis that crosses the other at that axis's top or right end, where the data
    // all lie on the usual side.
    bool numbersOpposite = false;

    QSize labelSize;
    int maxLabelWidth = 0, minLabelWidth = 0;
    int labelBand = 0;
    QSize endNotationSize, midNotationSize;
    QRect midNotationRect;
    int axisOffset = 0;

    KvAxisEquation notationEquation;
    KvAxisEquation scaleEquation;
    VmrOptions endNotationOptions;
    VmrOptions midNotationOptions;
    VmrOptions scaleOptions;

protected:
    KvAxis5(const KvAxis5 &) = default;
    KvAxis5 &operator=(const KvAxis5 &) = default;

    // Whether a tick, number or grid line at value v is left out; tolerance, a fraction of
    // the scale, widens the kept band (grid lines use 1e-6).
    bool offScale(double v, double tolerance = 0) const;
    // Size of a scale number as typeset with scaleOptions.
    QSize measureScaleText(QPainter *painter, const QString &text);
    // A major step's place and number, gathered before drawing.
    struct ScaleMark
    {
        double index;
        KvPoint point;
        QString label;
    };
    // Every how many major steps a number is drawn so that neighbours do not overlap.
    int labelStride(QPainter *painter, const QVector<ScaleMark> &marks);
    // The size of a notation text, typeset (equation) or in the font.
    QSize measureNotation(QPainter *painter, const QString &text, bool equation, VmrOptions &opts,
                          const QFont &font);
    // The typed step, or the nearest multiple of it that the axis has room to tick.
    QString fittedStep(const QString &typed) const;
    // The scale text of a number as the axis writes it (time of day when asked).
    QString displayNumber(const QString &text) const;
    // Fills the five plane regions of this axis and calls labelExtents.
    void fillLabelRegions(QPainter *painter, QRect *regions);
    void computeDecades();
    // Segment, scale ends, placement and the pixel sizes of the options.
    void placeEnds(const KvPoint &start, const KvPoint &end);
    // Called once the room for the end notation and a break is taken off the scale.
    void keepScaleForward();
};

#endif
