#include "tbngchistogram.h"

void TbnGCHistogram::drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                   KvGraphExtents *extents, TbnRegionMap *)
{
    histogramPass(painter, dataSet, plane, document, extents, true, false, false);
}

void TbnGCHistogram::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                  KvGraphExtents *extents, TbnRegionMap *)
{
    histogramPass(painter, dataSet, plane, document, extents, false, false, false);
}

void TbnGCHistogram::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    histogramExtents(dataSet, document, extents, false);
}

void TbnGCHistogramStacked::drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane,
                                          TabulonData3 *document, KvGraphExtents *extents, TbnRegionMap *)
{
    histogramPass(painter, dataSet, plane, document, extents, true, true, false);
}

void TbnGCHistogramStacked::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane,
                                         TabulonData3 *document, KvGraphExtents *extents, TbnRegionMap *)
{
    histogramPass(painter, dataSet, plane, document, extents, false, true, false);
}

void TbnGCHistogramStacked::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    stackedExtents(dataSet, document, extents, false);
}
