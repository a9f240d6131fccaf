#include "tabulongraphdividedbar.h"

#include <QPainter>

#include <cmath>

#include "kvdrawing.h"
#include "kvpen.h"
#include "tabulondata3.h"
#include "tabulongraphpie.h"
#include "tbnnumeric.h"
#include "tbnregionmap.h"

TabulonGraphDividedBar::TabulonGraphDividedBar() = default;

TabulonGraphDividedBar::~TabulonGraphDividedBar() = default;

void TabulonGraphDividedBar::draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly)
{
    if (!painter || !regionMap)
        return;
    QRect area;
    const int column = startFirstSeries(painter, rect, regionMap, layoutOnly, &area);
    if (column == -1)
        return;
    drawBar(painter, area, 0, column, regionMap);
}

void TabulonGraphDividedBar::drawBar(QPainter *painter, QRect rect, int dataSet, int column,
                                     TbnRegionMap *regionMap)
{
    if (!painter || !regionMap || !document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    const KvOptionTabulon3 &o = document->options;
    const KvOptionDataSet &ds = o.dataSets[dataSet];

    const QRect bar(rect.left() + 3, rect.top() + 3, rect.width() - 6, rect.height() - 6);

    const QVector<TabulonGraphPie::Share> rows = TabulonGraphPie::shares(document, column);
    double total = 0;
    int highlighted = 0;
    for (const TabulonGraphPie::Share &s : rows) {
        total += s.value;
        if (s.highlighted)
            ++highlighted;
    }
    if (!(total > 0) || !std::isfinite(total))
        return;
    const int n = rows.size();

    KvPen segmentPen(QColor(0, 0, 0, 20));
    if (o.PieGraph_DisplayType == 1)
        ds.applyPen(segmentPen);
    painter->setBrush(Qt::NoBrush);

    int x = bar.left();
    const double width = double(bar.width()) - double(Gap) * (highlighted + 1);
    bool previousHighlighted = true; // a first segment gets no gap before it
    int k = n + 1;
    for (const TabulonGraphPie::Share &share : rows) {
        const double w = share.value / total * width;
        if (!std::isfinite(w)) {
            --k;
            continue;
        }
        if (share.highlighted && !previousHighlighted)
            x += Gap;
        const QRectF segment(x, bar.top(), w, bar.height());
        x = tbnTruncToInt(x + w);
        if (share.highlighted) {
            x = tbnTruncToInt(double(x) + Gap);
            previousHighlighted = true;
        } else {
            previousHighlighted = false;
        }
        --k;

        regionMap->append(TbnRegionRec(segment.normalized(), dataSet, share.row, -1));

        KvPen pen = segmentPen;
        if (o.PieGraph_DisplayType == 0) {
            const QBrush brush = ds.pointBrush(share.row);
            painter->setBrush(brush);
            QColor c = brush.color();
            c.setAlpha(255);
            pen = KvPen(c);
            pen.setWidthPoints(1.0);
        } else if (o.PieGraph_DisplayType == 1) {
            painter->setBrush(ds.shadedFillBrush(0.8 * k / n));
            pen.setWidthPoints(1.0);
        } else {
            painter->setBrush(Qt::NoBrush);
        }
        if (share.highlighted)
            pen.setWidthPoints(3.0);
        painter->setPen(pen);
        painter->drawRect(segment);

        const QString text = TabulonGraphPie::labelText(document, share.row, share.value, total);
        // A segment without a label text has nothing to write.
        if (text.isEmpty())
            continue;
        TabulonGraphPie::setLabelStyle(painter, o);
        const QPointF centre = segment.center();
        drawRotatedText(painter, tbnTruncToInt(centre.x()), tbnTruncToInt(centre.y()),
                        Qt::AlignHCenter | Qt::AlignVCenter, text, o.PieGraph_AngledText ? 270.0 : 0.0);
    }
}
