/*
 * Routes the fill, outline and range steps of the plain and the stacked cumulative histogram to
 * the shared histogram routines. The areas are filled under the axes and the outlines stroked over
 * them, both from the same walk over the classes. The range step has to run before either drawing
 * step, because it groups the data and sets the count and class width that they read.
 */
#include "tbngccumulativehistogram.h"

void TbnGCCumulativeHistogram::drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                   KvGraphExtents *extents, TbnRegionMap *)
{
    // The three flags are, in order, fill pass, stacked and cumulative.
    histogramPass(painter, dataSet, plane, document, extents, true, false, true);
}

void TbnGCCumulativeHistogram::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                  KvGraphExtents *extents, TbnRegionMap *)
{
    histogramPass(painter, dataSet, plane, document, extents, false, false, true);
}

void TbnGCCumulativeHistogram::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    histogramExtents(dataSet, document, extents, true);
}

void TbnGCCumulativeHistogramStacked::drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane,
                                          TabulonData3 *document, KvGraphExtents *extents, TbnRegionMap *)
{
    histogramPass(painter, dataSet, plane, document, extents, true, true, true);
}

void TbnGCCumulativeHistogramStacked::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane,
                                         TabulonData3 *document, KvGraphExtents *extents, TbnRegionMap *)
{
    histogramPass(painter, dataSet, plane, document, extents, false, true, true);
}

void TbnGCCumulativeHistogramStacked::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    stackedExtents(dataSet, document, extents, true);
}
