#include "tbnlabelstamps.h"

#include <QPainter>

#include "kvdrawing.h"

TbnLabelStamps::TbnLabelStamps(QPainter *painter)
    : font(painter->font()), metrics(painter->font(), painter->device())
{
}

const TbnLabelStamps::Stamp &TbnLabelStamps::stamp(const QString &text)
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
    // A turned text is rasterised afresh at every angle whatever its layout; only the
    // upright ones gain from a layout kept.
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
