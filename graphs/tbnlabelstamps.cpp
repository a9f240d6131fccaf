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
    const double w = s.width;
    const double h = metrics.height();
    double ox = 0, oy = 0;
    if (flags & Qt::AlignTop)
        oy = -h / 2;
    if (flags & Qt::AlignBottom)
        oy = h / 2;
    if (flags & Qt::AlignLeft)
        ox = -w / 2;
    if (flags & Qt::AlignRight)
        ox = w / 2;
    if (flags & 0x10) // the baseline sits on the anchor
        oy = h / 2 - metrics.descent();
    painter->drawStaticText(QPointF(x - ox - w / 2, y - oy - h / 2), s.text);
}
