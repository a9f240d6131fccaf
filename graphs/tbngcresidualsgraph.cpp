/*
 * Plots regression residuals by having the formula language compute them. computeExtents builds
 * one formula, evaluates it for each row, stores the results in a column of its own and takes the
 * y range from that column's statistics. drawOverAxes fits nothing: it reads the stored residuals
 * and the two stored column indexes, so computeExtents must have run before it for the same series
 * and document. Drawing first turns rows into marks, registering hit squares on the way, and then
 * passes the whole list on to be painted.
 */
#include "tbngcresidualsgraph.h"

#include <QLineF>
#include <QPainter>

#include "kvplane5.h"
#include "tabulondata3.h"
#include "tabulonevaluate.h"
#include "tbngcpointseries.h"
#include "tbnnumbertext.h"
#include "tbnbandedmarkers.h"

using namespace TbnPointSeries;

TbnGCResidualsGraph::TbnGCResidualsGraph() = default;

TbnGCResidualsGraph::~TbnGCResidualsGraph() = default;

QString TbnGCResidualsGraph::residualFormula(const KvOptionDataSet &ds, int xColumn, int yColumn)
{
    // Evaluated against the page while it is drawn: no text from the document goes in.
    const QString xName = TabulonColumn3::shortNameOf(xColumn);
    const QString yName = TabulonColumn3::shortNameOf(yColumn);
    if (xName.isEmpty() || yName.isEmpty())
        return QString();
    // With columns lettered A and B, a semicolon as separator and model n this gives
    // (residualy(A;B;n)).
    const QString sep(KvLocaleSeparators().listSeparator);
    return QStringLiteral("(residualy(") + xName + sep + yName + sep + formulaNumber(regressionModel(ds.RegressionModel))
        + QStringLiteral("))");
}

void TbnGCResidualsGraph::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    local.reset();
    // The indexes stay -1 unless both columns are found; drawOverAxes then returns early instead
    // of plotting an earlier series.
    residualXColumn = residualYColumn = -1;
    residuals.clear();
    if (!document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    const KvOptionDataSet ds(document->options.dataSets[dataSet]);
    TabulonColumn3 *x = ds.ignoreData ? nullptr : document->column(ds.columns[0]);
    TabulonColumn3 *y = ds.ignoreData ? nullptr : document->column(ds.columns[1]);
    if (x && y) {
        const int rows = x->rowCount();
        QList<TabulonCell> scratch;
        // Sets the minimum, maximum and n of x that are read below.
        x->computeStatistics(scratch);
        residualXColumn = ds.columns[0];
        residualYColumn = ds.columns[1];

        // The last row with both an x and a y value.
        int last = 0;
        {
            RowCursor xs(x);
            RowCursor ys(y);
            for (int r = 0; r < rows; ++r)
                if (isPresent(xs.at(r).value) && isPresent(ys.at(r).value))
                    last = r;
        }

        TabulonEvaluate evaluator;
        evaluator.setFormula(residualFormula(ds, ds.columns[0], ds.columns[1]));
        evaluator.toPostfix();
        for (int r = 0; r < rows; ++r) {
            TabulonValue out;
            const TabulonValue v = evaluator.evaluateFormula(out, document, r, 0);
            // A row without a result gets no cell, so the cursor in drawOverAxes reads it as
            // missing and the row is skipped.
            if (v.value != Tbn_NO_RESULT)
                residuals.setCellValue(r, v);
        }
        residuals.computeStatistics(scratch);

        local.xMin = x->minimum;
        // The row-number column runs on past the data, so the axis ends at the last complete pair:
        // one at index 11 gives 12, its row number.
        local.xMax = residualXColumn == TabulonData3::RowNumberColumn ? last + 1 : x->maximum;
        local.yMin = residuals.minimum;
        local.yMax = residuals.maximum;
        local.valid = x->n > 0;
    }
    // Bounds still unset become 0 and 1, also for an ignored series, so the placeholders don't
    // stay in local as if they were data.
    if (local.xMin == KvGraphExtents::UnsetMin)
        local.xMin = 0;
    if (local.yMin == KvGraphExtents::UnsetMin)
        local.yMin = 0;
    if (local.xMax == KvGraphExtents::UnsetMax)
        local.xMax = 1;
    if (local.yMax == KvGraphExtents::UnsetMax)
        local.yMax = 1;
    if (extents)
        extents->include(local);
}

void TbnGCResidualsGraph::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                       KvGraphExtents *, TbnRegionMap *regionMap)
{
    if (!painter || !plane || !document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    KvOptionDataSet ds(document->options.dataSets[dataSet]);
    TabulonColumn3 *x = document->column(residualXColumn);
    if (residualXColumn < 0 || residualYColumn < 0 || !x || ds.hideGraph)
        return;

    const int rows = x->rowCount();
    const KvPen pen = ds.pen();
    const double scale = document->options.drawScale;
    const int pointSize = ds.PointSize;
    const bool stems = document->options.ResidualsGraph_JoinDots;

    // Each residual's stem, then its marker: placed (and the hit regions registered)
    // first, then drawn in that order. The stems run up the page.
    std::vector<TbnBandedMarkers::Mark> marks;
    marks.reserve(size_t(rows));
    RowCursor xs(x);
    RowCursor rs(&residuals);
    for (int r = 0; r < rows; ++r) {
        const double xv = xs.at(r).value;
        const double residual = rs.at(r).value;
        KvPoint s;
        if (!isPresent(xv) || !isPresent(residual) || !screenPoint(plane, xv, residual, s))
            continue;
        TbnBandedMarkers::Mark mark;
        mark.at = s.toPointF();
        // Beyond the scales: no marker and no hit square; the stem is cut at the data area.
        mark.marker = onScale(plane, xv, residual);
        KvPoint zero;
        // The stem needs only x on its scale. A residual of 8 on a y scale ending at 5 has no
        // marker, but its stem still runs from zero to the edge of the data area.
        if (stems && onXScale(plane, xv) && screenPoint(plane, xv, 0, zero)) {
            mark.line = QLineF(zero.toPointF(), mark.at);
            mark.hasLine = cutToDataArea(plane, &mark.line);
        }
        if (!mark.marker && !mark.hasLine)
            continue;
        if (mark.marker)
            appendHitSquare(regionMap, s, pointSize, dataSet, r);
        // A highlighted cell in either column highlights the point.
        mark.highlighted = document->cellKind(r, residualXColumn) == TbnCellHighlighted
            || document->cellKind(r, residualYColumn) == TbnCellHighlighted;
        marks.push_back(mark);
    }
    TbnBandedMarkers::draw(painter, ds, marks, scale, pen, TbnBandedLines::Split::Columns);
}
