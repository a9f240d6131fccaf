#ifndef TBNGCCUMULATIVEHISTOGRAM_H
#define TBNGCCUMULATIVEHISTOGRAM_H

#include "tbngchistogram.h"

// A data series as a cumulative histogram (graph type 21): each class's bar rises from 0
// to the running total of the series up to and including that class, so the bars climb
// like a staircase and the last holds the whole series.
class TbnGCCumulativeHistogram : public TbnGCHistogramKind
{
    Q_OBJECT
public:
    TbnGCCumulativeHistogram() : TbnGCHistogramKind(false, true) {}
};

// A data series as a stacked cumulative histogram (graph type 22): each class's running
// total stands on the running totals of the series drawn before it.
class TbnGCCumulativeHistogramStacked : public TbnGCHistogramKind
{
    Q_OBJECT
public:
    TbnGCCumulativeHistogramStacked() : TbnGCHistogramKind(true, true) {}
};

#endif
