#ifndef TBNGCPOINTSERIES_H
#define TBNGCPOINTSERIES_H

#include <QRectF>
#include <QString>

#include <cmath>

#include "kvpoint.h"
#include "tabulonvalue.h"

class TabulonColumn3;
class TbnRegionMap;

// What the components that draw one marker per row share (scatter, line and residual
// graphs): which numbers have a place, the hit square of a point and the texts of the
// formulas they evaluate. The other graphs that mark rows (cumulative frequency, box
// plot outliers, triangle) take their hit squares from here too.
namespace TbnPointSeries {

// A number a point can stand at: neither the missing value nor infinite or NaN.
inline bool isPresent(double v)
{
    return v != Tbn_MISSING_VALUE && std::isfinite(v);
}

inline bool isMaskedKind(quint8 kind)
{
    return (kind & TbnCellKindMask) == TbnCellMasked;
}

// The regression model a series asks for; a number outside the seven models (a
// damaged document) is fitted as a straight line.
int regressionModel(int stored);

// The hit square of a point drawn at centre: its corner pointSize up and left,
// truncated toward zero to a whole pixel (saturated, so a far point never overflows),
// and sides of 2 * pointSize, normalised. Worked out in double: a size read from a
// damaged record may be any int, and twice it need not fit in one.
QRectF hitSquare(const KvPoint &centre, int pointSize);
void appendHitSquare(TbnRegionMap *regionMap, const KvPoint &centre, int pointSize, int dataSet, int row);

// A whole number as the formulas the components build write it.
QString formulaNumber(int value);

// Walks a column's cells in row order, handing out the cell of each row in turn;
// rows must be asked for in increasing order. Rows without a cell read as the default
// (missing) cell.
class RowCursor
{
public:
    explicit RowCursor(const TabulonColumn3 *column);
    const TabulonCell &at(int row);

private:
    const TabulonColumn3 *column;
    int position = 0;
    TabulonCell empty;
};

} // namespace TbnPointSeries

#endif
