/*
 * Helpers that the marker-drawing graphs call while they loop over rows: a stored model number is
 * made usable, a screen point becomes a region record, and a cursor fetches cells from a column's
 * sparse list. Only the cursor keeps state.
 */
#include "tbngcpointseries.h"

#include "tabuloncolumn3.h"
#include "tabulontwocolumndata.h"
#include "tbnnumbertext.h"
#include "tbnregionmap.h"

namespace TbnPointSeries {

int regressionModel(int stored)
{
    return stored >= Tbn_REG_LINEAR && stored <= Tbn_REG_RECIP ? stored : int(Tbn_REG_LINEAR);
}

QRectF hitSquare(const KvPoint &centre, int pointSize)
{
    const double size = pointSize;
    const double left = tbnTruncToInt(centre.x - size);
    const double top = tbnTruncToInt(centre.y - size);
    return QRectF(left, top, 2 * size, 2 * size).normalized();
}

void appendHitSquare(TbnRegionMap *regionMap, const KvPoint &centre, int pointSize, int dataSet, int row)
{
    if (regionMap)
        regionMap->append(TbnRegionRec(hitSquare(centre, pointSize), dataSet, row, -1));
}

QString formulaNumber(int value)
{
    return formatNumber(value, 0);
}

RowCursor::RowCursor(const TabulonColumn3 *column) : column(column)
{
}

const TabulonCell &RowCursor::at(int row)
{
    if (!column)
        return empty;
    const QVector<TabulonCell> &cells = column->cells();
    // The position only moves forward, so a whole pass costs one walk. With cells at rows 2 and 5,
    // asking for 3 stops at 5 and returns the empty cell.
    while (position < cells.size() && cells.at(position).row < row)
        ++position;
    if (position < cells.size() && cells.at(position).row == row)
        return cells.at(position);
    return empty;
}

} // namespace TbnPointSeries
