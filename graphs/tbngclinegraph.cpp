#include "tbngclinegraph.h"

#include <QPainter>
#include <QPolygonF>

#include "kvplane5.h"
#include "tabulondata3.h"
#include "tabulonevaluate.h"
#include "tbngcpointseries.h"
#include "tbnnumbertext.h"
#include "tbnbandedmarkers.h"

using namespace TbnPointSeries;

namespace {

bool usable(const TabulonCell &cell)
{
    return isPresent(cell.value) && !isMaskedKind(cell.kind);
}

} // namespace

TbnGCLineGraph::TbnGCLineGraph() = default;

TbnGCLineGraph::~TbnGCLineGraph() = default;

void TbnGCLineGraph::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    local.reset();
    if (!document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    const KvOptionDataSet ds(document->options.dataSets[dataSet]);
    TabulonColumn3 *column = ds.ignoreData ? nullptr : document->column(ds.columns[0]);
    if (column) {
        QList<TabulonCell> scratch;
        column->computeStatistics(scratch);
        // x: up to the last usable row's position; the lower end is left to the plane.
        int last = 0;
        const QVector<TabulonCell> &cells = column->cells();
        for (int i = cells.size() - 1; i >= 0; --i) {
            if (usable(cells.at(i))) {
                last = cells.at(i).row;
                break;
            }
        }
        local.xMax = last + 1;
        local.yMin = column->minimum == Tbn_MISSING_VALUE ? 0 : column->minimum;
        local.yMax = column->maximum == -Tbn_MISSING_VALUE ? 1 : column->maximum;
        local.valid = column->n > 0;
    }
    if (extents)
        extents->include(local);
}

QString TbnGCLineGraph::overlayFormula(const KvOptionDataSet &ds, int column)
{
    // The formula is evaluated against the page at every drawing, so it holds no text
    // from the document: a stored text could call functions that reorder or write the
    // page.
    const QString shortName = TabulonColumn3::shortNameOf(column);
    if (shortName.isEmpty())
        return QString();
    // In a comma locale "," is the decimal point, so every argument, the one after the
    // row number included, is separated by the list separator.
    const QString sep(KvLocaleSeparators().listSeparator);
    switch (ds.SmoothingType) {
    case MovingAverage:
        return QStringLiteral("(mpa(") + shortName + sep + formulaNumber(ds.CycleLen) + QStringLiteral("))");
    case Seasonalised:
        return QStringLiteral("(seasonalise(") + shortName + sep + formulaNumber(ds.CycleLen) + QStringLiteral("))");
    case RegressionLine:
        return QStringLiteral("(predicty(@") + sep + shortName + sep + formulaNumber(regressionModel(ds.RegressionModel))
            + QStringLiteral("))");
    default:
        return QString();
    }
}

void TbnGCLineGraph::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                  KvGraphExtents *, TbnRegionMap *regionMap)
{
    overlay.clear();
    if (!painter || !plane || !document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    KvOptionDataSet ds(document->options.dataSets[dataSet]);
    const int index = ds.columns[0];
    TabulonColumn3 *column = document->column(index);
    if (ds.hideGraph || ds.ignoreData || !column)
        return;

    const int rows = column->rowCount();
    const KvPen pen = ds.pen();
    const double scale = document->options.drawScale;
    const int pointSize = ds.PointSize;
    const double offset = document->options.categoryLabelsApplied ? 0.5 : 1.0;

    painter->save();

    // The values. A point waits until the line to the next one is drawn, so that each
    // marker lies over the segments on both its sides. The segments and markers are
    // placed (and the hit regions registered) first, then drawn in that order; along
    // the rows, the segments run up the page.
    std::vector<TbnBandedMarkers::Mark> marks;
    marks.reserve(size_t(rows));
    bool pending = false;
    KvPoint pendingPoint;
    int pendingRow = 0;
    bool pendingOnScale = false;
    const auto finish = [&](const KvPoint *next) {
        // A value beyond the scales has no marker and no hit square; the line towards it
        // is cut at the data area's edge.
        if (pendingOnScale)
            appendHitSquare(regionMap, pendingPoint, pointSize, dataSet, pendingRow);
        TbnBandedMarkers::Mark mark;
        mark.at = pendingPoint.toPointF();
        mark.highlighted = document->cellKind(pendingRow, index) == TbnCellHighlighted;
        mark.marker = ds.ShowPoints && pendingOnScale;
        if (next && ds.ShowLine) {
            mark.line = QLineF(mark.at, next->toPointF());
            mark.hasLine = cutToDataArea(plane, &mark.line);
        }
        if (mark.marker || mark.hasLine)
            marks.push_back(mark);
        pending = false;
    };
    {
        RowCursor cells(column);
        for (int r = 0; r < rows; ++r) {
            const TabulonCell &cell = cells.at(r);
            KvPoint q;
            if (usable(cell) && screenPoint(plane, r + offset, cell.value, q)) {
                if (pending)
                    finish(&q);
                pending = true;
                pendingPoint = q;
                pendingRow = r;
                pendingOnScale = onScale(plane, r + offset, cell.value);
            } else if (!ds.FillGaps && pending) {
                finish(nullptr); // the line breaks here
            }
        }
        if (pending)
            finish(nullptr);
    }
    TbnBandedMarkers::draw(painter, ds, marks, scale, pen, TbnBandedLines::Split::Columns);

    // The overlay, dotted over the markers; it has no markers and no hit squares.
    const QString formula = overlayFormula(ds, index);
    if (!formula.isEmpty()) {
        overlay.fill(Tbn_MISSING_VALUE, rows);
        TabulonEvaluate evaluator;
        evaluator.setFormula(formula);
        evaluator.toPostfix();
        for (int r = 0; r < rows; ++r) {
            TabulonValue out;
            const TabulonValue v = evaluator.evaluateFormula(out, document, r, 0);
            if (v.value != Tbn_NO_RESULT)
                overlay[r] = v.value;
        }

        painter->setPen(ds.dottedPen());
        painter->setBrush(Qt::NoBrush);
        QPolygonF run;
        const auto flush = [&] {
            if (run.size() > 1)
                drawPolylineInArea(painter, plane, run);
            run.clear();
        };
        RowCursor cells(column);
        for (int r = 0; r < rows; ++r) {
            KvPoint q;
            if (isPresent(overlay[r]) && !isMaskedKind(cells.at(r).kind)
                && screenPoint(plane, r + offset, overlay[r], q))
                run.append(q.toPointF());
            else if (!ds.FillGaps)
                flush();
        }
        flush();
    }
    painter->restore();
}
