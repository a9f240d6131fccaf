#include "tabulongraphpie.h"

#include <QPainter>

#include <cmath>

#include "kvdrawing.h"
#include "kvpen.h"
#include "tabulondata3.h"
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

} // namespace

TabulonGraphPie::TabulonGraphPie() = default;

TabulonGraphPie::~TabulonGraphPie() = default;

QVector<TabulonGraphPie::Share> TabulonGraphPie::shares(TabulonData3 *document, int column)
{
    QVector<Share> out;
    const TabulonColumn3 *c = document ? document->column(column) : nullptr;
    if (!c)
        return out;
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
        QRectF square = sectorSquare;
        if (share.highlighted) {
            const KvPoint shift = u * (-0.2 * r);
            square.translate(shift.toPointF());
            p = p + shift;
        }

        regionMap->append(TbnRegionRec(QRectF(mx, my, 90.0 + a, 90.0 + a - s), dataSet, share.row, radius));

        if (o.PieGraph_DisplayType == 0)
            painter->setBrush(ds.pointBrush(share.row));
        else if (o.PieGraph_DisplayType == 1)
            painter->setBrush(ds.shadedFillBrush(0.8 * shade / n));
        else
            painter->setBrush(Qt::NoBrush);
        painter->setPen(sectorPen);
        painter->drawPie(square, sixteenths(90.0 + a), sixteenths(-s));

        const QString text = labelText(document, share.row, share.value, total);
        // A sector without a label text has nothing to write; its text would only be
        // measured and laid out.
        if (text.isEmpty()) {
            a -= s;
            continue;
        }
        double angle = 0;
        int flags = Qt::AlignHCenter | Qt::AlignVCenter;
        if (o.PieGraph_AngledText) {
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
        setLabelStyle(painter, o);
        drawRotatedText(painter, tbnTruncToInt(p.x), tbnTruncToInt(p.y), flags, text, angle);

        a -= s;
    }
}
