/*
 * Routes both drawing passes and the extents of a histogram series to inherited routines, steered
 * by two flags fixed at construction.
 */
#include "tbngchistogram.h"

void TbnGCHistogramKind::drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                       KvGraphExtents *extents, TbnRegionMap *)
{
    histogramPass(painter, dataSet, plane, document, extents, true, stacked, cumulative);
}

void TbnGCHistogramKind::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                      KvGraphExtents *extents, TbnRegionMap *)
{
    // Differs from the under-axes call only in the false argument, which selects the pass.
    histogramPass(painter, dataSet, plane, document, extents, false, stacked, cumulative);
}

void TbnGCHistogramKind::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    // Stacking selects the routine here, while the drawing passes hand it on as an argument.
    if (stacked)
        stackedExtents(dataSet, document, extents, cumulative);
    else
        histogramExtents(dataSet, document, extents, cumulative);
}
