#include "tbnlabelstamps.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include "kvdrawing.h"

TbnLabelStamps::TbnLabelStamps(QPainter *painter)
    : font(painter->font()), metrics(painter->font(), painter->device())
{
}

TbnLabelStamps::Stamp &TbnLabelStamps::stamp(const QString &text)
{
    auto it = stamps.find(text);
    if (it != stamps.end())
        return it.value();
    Stamp s;
    s.text.setTextFormat(Qt::PlainText);
    s.text.setText(text);
    s.text.setPerformanceHint(QStaticText::AggressiveCaching);
    s.width = metrics.horizontalAdvance(text);
    return stamps.insert(text, s).value();
}

void TbnLabelStamps::draw(QPainter *painter, int x, int y, int flags, const QString &text, double angle)
{
    if (!painter || text.isEmpty())
        return;
    // A turned text at one angle throughout (a divided bar's) draws from the toolkit's
    // letters kept for that angle; a turned text's layout is not kept here. Texts turned to
    // every angle (a pie's) go through outline() instead.
    // A right-to-left text is drawn by the same helper as every other label, which sets its
    // direction once for the whole text; the stamps keep the left-to-right layout only.
    if (angle != 0 || text.isRightToLeft()) {
        drawRotatedText(painter, x, y, flags, text, angle);
        return;
    }
    const Stamp &s = stamp(text);
    const QPointF corner = anchoredTextCorner(flags, s.width, metrics.height(), metrics.descent());
    painter->drawStaticText(QPointF(x, y) + corner, s.text);
}

bool TbnLabelStamps::outline(QPainter *painter, int x, int y, int flags, const QString &text, double angle,
                             Outline *out)
{
    if (!painter || !out || text.isEmpty() || angle == 0 || text.isRightToLeft())
        return false;
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter->testRenderHint(QPainter::Antialiasing))
        return false;
    Stamp &s = stamp(text);
    if (!s.outlined) {
        s.outlined = true;
        // The letters' outline with the text's top left corner at (0, 0), as drawText lays it
        // out in the painter's font for this device.
        s.outline.addText(QPointF(0, metrics.ascent()), QFont(font, painter->device()), text);
        s.outlineBounds = s.outline.boundingRect();
        // Filled once here, turned, so that what the toolkit works out for an outline when
        // first filled (kept in the outline itself) is done on this thread: the bands' threads
        // then only read it.
        // (Blank texts have an empty outline, which is never filled.)
        QImage warm(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&warm);
        p.setRenderHint(QPainter::Antialiasing);
        // Across the pixel, so that the whole of a fill is gone through, not only its test
        // for missing the image.
        p.translate(0.5, 0.5);
        p.rotate(30);
        p.translate(-s.outlineBounds.center());
        p.fillPath(s.outline, Qt::black);
    }
    const QPointF corner = anchoredTextCorner(flags, s.width, metrics.height(), metrics.descent());
    out->path = s.outline;
    out->transform = QTransform().translate(x, y).rotate(angle).translate(corner.x(), corner.y());
    out->bounds = out->transform.mapRect(s.outlineBounds);
    return true;
}
