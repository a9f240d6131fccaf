#include "tabulongraphdividedbar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "kvdrawing.h"
#include "kvpen.h"
#include "tabulondata3.h"
#include "tabulongraphpie.h"
#include "tbnbandeddrawing.h"
#include "tbnlabelstamps.h"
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

    // The segments and their labels are laid out (and registered) first, in row order;
    // then drawn.
    // The pens and brushes are made ready here for the bands that may draw them.
    struct Segment
    {
        QRectF rect;
        TbnBandedDrawing::BandBrush brush;
        TbnBandedDrawing::BandPen pen;
        QString text;
    };
    QVector<Segment> segments;
    segments.reserve(n);
    bool anyText = false;
    // Each segment starts on a whole pixel: the one its exact start falls in. The exact
    // starts run on unrounded, so the segments fill the bar to its end however many
    // there are; rounding every start from the one before would lose up to a pixel a
    // segment, and segments narrower than a pixel would all start at the bar's left.
    double edge = bar.left();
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
            edge += Gap;
        const QRectF rect(tbnTruncToInt(edge), bar.top(), w, bar.height());
        edge += w;
        if (share.highlighted) {
            edge += Gap;
            previousHighlighted = true;
        } else {
            previousHighlighted = false;
        }
        --k;

        regionMap->append(TbnRegionRec(rect.normalized(), dataSet, share.row, -1));

        KvPen pen = segmentPen;
        QBrush brush;
        if (o.PieGraph_DisplayType == 0) {
            brush = ds.pointBrush(share.row);
            QColor c = brush.color();
            c.setAlpha(255);
            pen = KvPen(c);
            pen.setWidthPoints(1.0);
        } else if (o.PieGraph_DisplayType == 1) {
            brush = ds.shadedFillBrush(0.8 * k / n);
            pen.setWidthPoints(1.0);
        }
        if (share.highlighted)
            pen.setWidthPoints(3.0);
        Segment segment { rect, TbnBandedDrawing::shareWithBands(brush), TbnBandedDrawing::shareWithBands(pen),
                          TabulonGraphPie::labelText(document, share.row, share.value, total) };
        anyText = anyText || !segment.text.isEmpty();
        segments.append(segment);
    }

    if (segments.isEmpty())
        return;
    if (!anyText) {
        // Segments alone: drawn band by band on several threads when there are many.
        // Every segment runs from the bar's top to its bottom, so with plain pens and
        // fills every row between comes out the same: that row is drawn once and copied.
        const auto drawSegments = [&](TbnBandedDrawing::BandPainter &q) {
            for (const Segment &segment : qAsConst(segments)) {
                q.setBrush(segment.brush);
                q.setPen(segment.pen);
                q.drawRect(segment.rect);
            }
        };
        bool plain = true;
        QRectF box;
        QPen widest(Qt::black, 0);
        widest.setMiterLimit(0);
        for (const Segment &segment : qAsConst(segments)) {
            const QPen &pen = segment.pen.value();
            const Qt::BrushStyle fill = segment.brush.value().style();
            plain = plain && (fill == Qt::SolidPattern || fill == Qt::NoBrush)
                && (pen.style() == Qt::NoPen || (pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern));
            box |= segment.rect.normalized();
            if (pen.style() != Qt::NoPen) {
                widest.setWidthF(std::max(widest.widthF(), pen.widthF() > 0 ? pen.widthF() : 1.0));
                widest.setMiterLimit(std::max(widest.miterLimit(), pen.miterLimit()));
                widest.setCosmetic(widest.isCosmetic() || pen.isCosmetic());
            }
        }
        if (plain)
            TbnBandedDrawing::drawAlikeRows(painter, segments.size(), box, widest, drawSegments);
        else
            TbnBandedDrawing::draw(painter, segments.size(), drawSegments);
        painter->setBrush(segments.last().brush.value());
        painter->setPen(segments.last().pen.value());
        return;
    }
    // Each label is written over its own segment and under the later ones. The texts of
    // thousands of rows repeat a few words: each is laid out once.
    TabulonGraphPie::setLabelStyle(painter, o);
    const QPen labelPen = painter->pen();
    TbnLabelStamps stamps(painter);
    for (const Segment &segment : segments) {
        painter->setBrush(segment.brush.value());
        painter->setPen(segment.pen.value());
        painter->drawRect(segment.rect);
        // A segment without a label text has nothing to write.
        if (segment.text.isEmpty())
            continue;
        painter->setPen(labelPen);
        const QPointF centre = segment.rect.center();
        stamps.draw(painter, tbnTruncToInt(centre.x()), tbnTruncToInt(centre.y()), Qt::AlignHCenter | Qt::AlignVCenter,
                    segment.text, o.PieGraph_AngledText ? 270.0 : 0.0);
    }
}
