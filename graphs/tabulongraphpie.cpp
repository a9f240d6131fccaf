#include "tabulongraphpie.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

#include "kvdrawing.h"
#include "kvpen.h"
#include "tabulondata3.h"
#include "tbnbandeddrawing.h"
#include "tbnlabelstamps.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"
#include "tbnregionmap.h"

namespace {

constexpr double DegreesPerRadian = 57.296;

// Sixteenths of a degree as QPainter::drawPie takes them; saturates, so a negative row
// beside a tiny positive total cannot overflow the int.
int sixteenths(double degrees)
{
    return tbnTruncToInt(degrees * 16.0);
}

// The box around a sector of the ellipse in square, from start to start + span (both in
// sixteenths of a degree, counter-clockwise): its centre, the two ends of its arc and
// every quarter point the arc passes.
QRectF sectorBounds(const QRectF &square, int start, int span)
{
    double from = start / 16.0;
    double to = (double(start) + span) / 16.0;
    if (to < from)
        std::swap(from, to);
    if (to - from >= 360.0)
        return square;
    const QPointF c = square.center();
    const double rx = square.width() / 2;
    const double ry = square.height() / 2;
    auto at = [&](double degrees) {
        const double t = degrees / 180.0 * Tbn_PI;
        return QPointF(c.x() + rx * std::cos(t), c.y() - ry * std::sin(t));
    };
    QRectF box(c, QSizeF(0, 0));
    auto include = [&](const QPointF &p) {
        box.setLeft(std::min(box.left(), p.x()));
        box.setRight(std::max(box.right(), p.x()));
        box.setTop(std::min(box.top(), p.y()));
        box.setBottom(std::max(box.bottom(), p.y()));
    };
    include(at(from));
    include(at(to));
    for (double q = std::ceil(from / 90.0) * 90.0; q <= to; q += 90.0)
        include(at(q));
    return box;
}

// A sector of no sweep is a line from the centre to the rim and back, which encloses
// nothing: its fill would cover no pixel and is left out (at thousands of rows most
// sectors are that narrow, and filling them was most of the drawing). Its outline is
// drawn as any other.
void drawSector(TbnBandedDrawing::BandPainter &painter, const QRectF &square, int start, int span,
                const TbnBandedDrawing::BandBrush &brush, const TbnBandedDrawing::BandPen &pen)
{
    if (span == 0)
        painter.setNoBrush();
    else
        painter.setBrush(brush);
    painter.setPen(pen);
    painter.drawPie(square, start, span);
}

// The frequency column whose counts a column shares out: the column itself when it is
// one, the one on the right of a class column; -1 for any other column.
int countColumnOf(TabulonData3 *document, int column)
{
    TabulonColumn3 *c = document ? document->column(column) : nullptr;
    if (!c)
        return -1;
    if (c->type() == TbnColumnFrequency)
        return column;
    if (c->type() == TbnColumnGroup && column + 1 < TabulonData3::LetterColumns) {
        TabulonColumn3 *right = document->column(column + 1);
        if (right && right->type() == TbnColumnFrequency)
            return column + 1;
    }
    return -1;
}

} // namespace

TabulonGraphPie::TabulonGraphPie() = default;

TabulonGraphPie::~TabulonGraphPie() = default;

QVector<TabulonGraphPie::Share> TabulonGraphPie::shares(TabulonData3 *document, int column)
{
    QVector<Share> out;
    TabulonColumn3 *c = document ? document->column(column) : nullptr;
    if (!c)
        return out;

    if (c->type() == TbnColumnFrequency || c->type() == TbnColumnGroup) {
        // Counts: each row's share is the count in the frequency column, not the value
        // or class lower bound that the count belongs to. A class column shares out the
        // counts beside it; without them its classes have nothing to share.
        const int counts = countColumnOf(document, column);
        const TabulonColumn3 *f = counts >= 0 ? document->column(counts) : nullptr;
        if (!f)
            return out;
        out.reserve(f->cells().size());
        for (const TabulonCell &cell : f->cells()) {
            // A count needs a value or class to belong to, and a number of its own: an
            // empty count cell is no share, as an empty cell of values is none.
            if (cell.row < 0 || cell.value == Tbn_MISSING_VALUE)
                continue;
            const double count = countOf(cell);
            if (count == Tbn_MISSING_VALUE)
                continue;
            const int kind = document->cellKind(cell.row, column);
            if (kind == TbnCellMasked
                || (counts != column && document->cellKind(cell.row, counts) == TbnCellMasked))
                continue;
            out.append(Share { cell.row, count, kind == TbnCellHighlighted });
        }
        return out;
    }

    const int n = c->rowCount();
    for (int row = 0; row < n; ++row) {
        const double v = c->valueForRow(row).value;
        if (v == Tbn_MISSING_VALUE || !std::isfinite(v))
            continue;
        const int kind = document->cellKind(row, column);
        if (kind == TbnCellMasked)
            continue;
        out.append(Share { row, v, kind == TbnCellHighlighted });
    }
    return out;
}

double TabulonGraphPie::countOf(const TabulonCell &cell)
{
    if (cell.text.isEmpty())
        return Tbn_MISSING_VALUE;
    const double count = parseNumber(cell.text, true);
    if (count == Tbn_MISSING_VALUE || !std::isfinite(count) || count < 0)
        return Tbn_MISSING_VALUE;
    return count;
}

QString TabulonGraphPie::labelText(TabulonData3 *document, int row, double value, double total)
{
    if (!document)
        return QString();
    const int show = document->options.PieGraph_SectorShow;
    QString text = document->rowLabel(row);
    if (!text.isEmpty() && show > 0)
        text += QStringLiteral(" - ");
    if (show == 1)
        text += formatNumber(value, 8);
    else if (show == 2)
        text += formatNumber(value / total * 100.0, 2) + QStringLiteral("%");
    return text;
}

void TabulonGraphPie::setLabelStyle(QPainter *painter, const KvOptionTabulon3 &options)
{
    painter->setFont(options.General_AncillaryFont);
    painter->setPen(QPen(options.General_AncillaryFont_Color.isValid() ? options.General_AncillaryFont_Color
                                                                       : QColor(Qt::black)));
}

void TabulonGraphPie::draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly)
{
    if (!painter || !regionMap)
        return;
    QRect area;
    const int column = startFirstSeries(painter, rect, regionMap, layoutOnly, &area);
    if (column == -1)
        return;
    drawPie(painter, area, 0, column, regionMap);
}

void TabulonGraphPie::drawPie(QPainter *painter, QRect rect, int dataSet, int column, TbnRegionMap *regionMap)
{
    if (!painter || !regionMap || !document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    const KvOptionTabulon3 &o = document->options;
    const KvOptionDataSet &ds = o.dataSets[dataSet];

    rect.setRight(rect.right() - 3);
    const QPoint c = rect.center();
    const double mx = c.x();
    const double my = c.y();
    const int radius = tbnTruncToInt(std::min(rect.bottom() - my, rect.right() - mx));
    if (radius < 1)
        return;
    const double r = radius;

    const QVector<Share> rows = shares(document, column);
    double total = 0;
    bool anyHighlighted = false;
    for (const Share &s : rows) {
        total += s.value;
        anyHighlighted = anyHighlighted || s.highlighted;
    }
    // A total beyond a double's range gives no shares at all.
    if (!(total > 0) || !std::isfinite(total))
        return;
    const int n = rows.size();

    const double drawRadius = anyHighlighted ? 0.8 * r : r;
    const QRectF sectorSquare(mx - drawRadius, my - drawRadius, 2 * drawRadius, 2 * drawRadius);
    const int labelRadius = anyHighlighted ? tbnTruncToInt(0.8 * r) : radius;

    KvPen sectorPen(QColor(0, 0, 0, 20));
    if (o.PieGraph_DisplayType == 1)
        ds.applyPen(sectorPen);
    painter->setBrush(Qt::NoBrush);

    // The sectors and their labels are laid out (and registered) first, in row order;
    // then drawn.
    struct Sector
    {
        QRectF square;
        QRectF bounds;
        int start;
        int span;
        TbnBandedDrawing::BandBrush brush; // ready for the bands that may draw it
        QString text;
        QPoint labelAt;
        int flags;
        double angle;
    };
    QVector<Sector> sectors;
    sectors.reserve(n);
    bool anyText = false;
    double a = 0;
    int k = n;
    for (const Share &share : rows) {
        const double s = share.value / total * 360.0;
        const int shade = k--;
        if (!std::isfinite(s))
            continue;
        const double theta = (90.0 - a + s / 2.0) / DegreesPerRadian;
        const KvPoint u(std::cos(theta), std::sin(theta));
        const double distance = (o.PieGraph_AngledText ? 0.9 : 0.7) * labelRadius;
        KvPoint p = KvPoint(mx, my) - u * distance;
        Sector sector;
        sector.square = sectorSquare;
        if (share.highlighted) {
            const KvPoint shift = u * (-0.2 * r);
            sector.square.translate(shift.toPointF());
            p = p + shift;
        }

        regionMap->append(TbnRegionRec(QRectF(mx, my, 90.0 + a, 90.0 + a - s), dataSet, share.row, radius));

        if (o.PieGraph_DisplayType == 0)
            sector.brush = TbnBandedDrawing::shareWithBands(ds.pointBrush(share.row));
        else if (o.PieGraph_DisplayType == 1)
            sector.brush = TbnBandedDrawing::shareWithBands(ds.shadedFillBrush(0.8 * shade / n));
        // Each sector ends where the next one starts: the end is truncated as the starts
        // are, from the exact running angle. Truncating every sweep on its own would lose
        // up to a sixteenth of a degree per sector, and at several thousand rows, where a
        // sector is less than a sixteenth, every sweep would be 0 and the pie unfilled.
        sector.start = sixteenths(90.0 + a);
        const qint64 end = sixteenths(90.0 + (a - s));
        sector.span = int(std::max<qint64>(std::numeric_limits<int>::min(),
                                           std::min<qint64>(std::numeric_limits<int>::max(), end - sector.start)));
        sector.bounds = sectorBounds(sector.square, sector.start, sector.span);

        sector.text = labelText(document, share.row, share.value, total);
        // A sector without a label text has nothing to write; its text would only be
        // measured and laid out.
        double angle = 0;
        int flags = Qt::AlignHCenter | Qt::AlignVCenter;
        if (!sector.text.isEmpty() && o.PieGraph_AngledText) {
            const double direction = (u * distance).angle();
            // drawRotatedText turns clockwise, so the radius's own (counter-clockwise)
            // direction is negated; the fold keeps the text upright, reading outwards.
            angle = direction == KvPoint::NoDirection ? 0.0 : -direction * DegreesPerRadian;
            if (angle > 90) {
                angle -= 180;
                flags = Qt::AlignLeft | Qt::AlignVCenter;
            } else if (angle < -90) {
                angle += 180;
                flags = Qt::AlignLeft | Qt::AlignVCenter;
            } else {
                flags = Qt::AlignRight | Qt::AlignVCenter;
            }
        }
        sector.labelAt = QPoint(tbnTruncToInt(p.x), tbnTruncToInt(p.y));
        sector.flags = flags;
        sector.angle = angle;
        anyText = anyText || !sector.text.isEmpty();
        sectors.append(sector);

        a -= s;
    }

    if (sectors.isEmpty())
        return;
    const TbnBandedDrawing::BandPen outline = TbnBandedDrawing::shareWithBands(sectorPen);
    if (!anyText) {
        // Sectors alone: drawn band by band on several threads when there are many. Every
        // sector reaches the centre, so the bands there are lower.
        QVector<QRectF> bounds;
        bounds.reserve(sectors.size());
        for (const Sector &sector : qAsConst(sectors))
            bounds.append(sector.bounds);
        TbnBandedDrawing::draw(painter, bounds, outline, [&](TbnBandedDrawing::BandPainter &q) {
            const TbnBandedDrawing::BandFilter band(q);
            for (const Sector &sector : qAsConst(sectors)) {
                if (band.misses(sector.bounds, sectorPen))
                    continue;
                drawSector(q, sector.square, sector.start, sector.span, sector.brush, outline);
            }
        });
        // The painter left as drawing in place leaves it.
        painter->setBrush(sectors.last().span == 0 ? QBrush() : sectors.last().brush.value());
        painter->setPen(sectorPen);
        return;
    }
    // Each label is written over its own sector and under the later ones. The texts of
    // thousands of rows repeat a few words: each is laid out once.
    setLabelStyle(painter, o);
    const QPen labelPen = painter->pen();
    TbnLabelStamps stamps(painter);
    // Turned labels on a raster image are filled from their letters' outlines, shapes the
    // bands can draw: then sectors and labels are drawn together in bands, in row order.
    QVector<TbnLabelStamps::Outline> outlines(sectors.size());
    bool allOutlined = true;
    for (int i = 0; i < sectors.size() && allOutlined; ++i) {
        const Sector &sector = sectors.at(i);
        allOutlined = sector.text.isEmpty()
            || stamps.outline(painter, sector.labelAt.x(), sector.labelAt.y(), sector.flags, sector.text,
                              sector.angle, &outlines[i]);
    }
    if (allOutlined) {
        const TbnBandedDrawing::BandBrush letters = TbnBandedDrawing::shareWithBands(labelPen.brush());
        QVector<QRectF> bounds;
        bounds.reserve(sectors.size());
        for (int i = 0; i < sectors.size(); ++i)
            bounds.append(sectors.at(i).text.isEmpty() ? sectors.at(i).bounds
                                                       : sectors.at(i).bounds.united(outlines.at(i).bounds));
        TbnBandedDrawing::draw(painter, bounds, outline, [&](TbnBandedDrawing::BandPainter &q) {
            const TbnBandedDrawing::BandFilter band(q);
            for (int i = 0; i < sectors.size(); ++i) {
                const Sector &sector = sectors.at(i);
                if (!band.misses(sector.bounds, sectorPen))
                    drawSector(q, sector.square, sector.start, sector.span, sector.brush, outline);
                if (!sector.text.isEmpty() && !band.misses(outlines.at(i).bounds, QPen(Qt::NoPen)))
                    q.fillPath(outlines.at(i).path, outlines.at(i).transform, letters);
            }
        });
        // The painter left as drawing in place leaves it.
        painter->setBrush(sectors.last().span == 0 ? QBrush() : sectors.last().brush.value());
        painter->setPen(sectors.last().text.isEmpty() ? sectorPen : labelPen);
        return;
    }
    TbnBandedDrawing::BandPainter inPlace(painter);
    for (const Sector &sector : sectors) {
        drawSector(inPlace, sector.square, sector.start, sector.span, sector.brush, outline);
        if (sector.text.isEmpty())
            continue;
        painter->setPen(labelPen);
        stamps.draw(painter, sector.labelAt.x(), sector.labelAt.y(), sector.flags, sector.text, sector.angle);
    }
}
