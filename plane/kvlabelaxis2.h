#ifndef KVLABELAXIS2_H
#define KVLABELAXIS2_H

#include <QFont>
#include <QSize>
#include <QStringList>

#include "kvaxis5.h"

// The category axis: its scale runs from 0 to the number of labels, category k
// taking the unit from k to k + 1 with its label centred at k + 0.5. A category axis is
// never broken, never reversed and has no arrowheads.
class KvLabelAxis2 : public KvAxis5
{
public:
    KvLabelAxis2();
    ~KvLabelAxis2() override;

    int computeRange(const KvPoint &start, const KvPoint &end, QPainter *painter, const KvOptionAxis &record,
                     QRect *regions) override;
    int verticalExtent(QPainter *painter, const KvOptionAxis &record, int length) override;
    int horizontalExtent(QPainter *painter, const KvOptionAxis &record, int length) override;
    void drawGridLines(QPainter *painter, const KvPen &minorPen, const KvPen &majorPen, const KvPoint &low,
                       const KvPoint &high) override;
    // noLabels plays no part here.
    void draw(QPainter *painter, bool noLabels, bool faint) override;

    // The widest and the tallest label, taken separately, in the painter's font.
    QSize maxLabelSize(QPainter *painter) const;

    // 1, 2, 5, 10, 20, 50, ...: the smallest of these at or above wanted (at least 1).
    static int evenStep(double wanted);

    enum LabelMode { Upright = 0, TurnedSixty = 1, Vertical = 2 };

    QStringList labels;
    int labelMode = Upright;
    // An axis of more categories than it has room for thins its grid lines, ticks and
    // labels evenly along its whole length: they stand at every gridStep-th and every
    // labelStep-th category (counted from 1), both taken from 1, 2, 5, 10, 20, 50, ...
    // Grid lines and ticks stand at most one a pixel and MaxSteps in all; labels at
    // least a line and a fifth of a line (at least 2 pixels more) apart, at most
    // MaxSteps in all, each on a category that also has a grid line.
    int gridStep = 1;
    int labelStep = 1;

private:
    // Whether category k (from 0) has its label drawn; grid lines and ticks the same
    // way with gridStep.
    bool labelled(int k) const { return (k + 1) % labelStep == 0; }

    // The largest label measured last, with what it was measured for. A drawing measures
    // the same labels several times (the layout's probes, the axis itself, its drawing),
    // and a category axis may carry a label for each of thousands of rows.
    struct LabelSizeCache
    {
        QStringList labels;
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        QSize size;
        bool valid = false;
    };
    mutable LabelSizeCache sizeCache;
};

#endif
