#include "kvdrawing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

static bool inRange(double v, double low, double high)
{
    return v >= low && v <= high; // false for NaN
}

void drawEllipseChecked(QPainter *painter, int x, int y, int w, int h)
{
    if (!painter || !inRange(x, 0, 1000000) || !inRange(y, 0, 1000000) || !inRange(w, 1, 1000000)
        || !inRange(h, 1, 1000000))
        return;
    painter->drawEllipse(x, y, w, h);
}

void drawEllipseChecked(QPainter *painter, const QPointF &centre, int rx, int ry)
{
    if (!painter || !inRange(centre.x(), 0, 1000000) || !inRange(centre.y(), 0, 1000000)
        || !inRange(rx, 1, 1000000) || !inRange(ry, 1, 1000000))
        return;
    painter->drawEllipse(centre, qreal(rx), qreal(ry));
}

QPointF anchoredTextCorner(int flags, double w, double h, double descent)
{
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
        oy = h / 2 - descent;
    return QPointF(-ox - w / 2, -oy - h / 2);
}

QSizeF drawRotatedText(QPainter *painter, int x, int y, int flags, const QString &text, double angle)
{
    if (!painter)
        return QSizeF();
    const QFontMetricsF metrics(painter->font(), painter->device());
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.height();
    const QPointF corner = anchoredTextCorner(flags, w, h, metrics.descent());

    painter->save();
    painter->translate(x, y);
    painter->rotate(angle);
    // The text's direction is set once, for the whole text, by its first word: a label of
    // right-to-left words keeps a number and its sign together as that script writes them,
    // and every device (screen, raster file, SVG, print) places the pieces alike. The
    // alignment stays as asked, not mirrored.
    const int direction = text.isRightToLeft() ? Qt::TextForceRightToLeft | Qt::AlignAbsolute
                                               : Qt::TextForceLeftToRight;
    painter->drawText(QRectF(corner, QSizeF(w, h)), flags | direction | Qt::TextDontClip, text);
    painter->restore();
    return QSizeF(w, h);
}

QColor lightTint(const QColor &color, double lightness)
{
    // Bounded first: the grey path would otherwise give channels above 255.
    const double L = (lightness >= 0 && lightness <= 1) ? lightness : 0.9;
    const double r = color.red() / 255.0, g = color.green() / 255.0, b = color.blue() / 255.0;
    const double w = std::min({r, g, b});
    const double v = std::max({r, g, b});
    const auto channel = [](double c) { return static_cast<int>(c * 255.0); };
    if (v == w) {
        const int grey = channel(L);
        return QColor(grey, grey, grey);
    }
    double i0, f0;
    if (r == w) {
        i0 = 3;
        f0 = g - b;
    } else if (g == w) {
        i0 = 5;
        f0 = b - r;
    } else {
        i0 = 1;
        f0 = r - g;
    }
    const double hue = i0 - f0 / (v - w);
    const int i = static_cast<int>(std::floor(hue));
    double f = hue - i;
    if (i % 2 != 0)
        f = 1 - f;
    const double n = L + f * (1 - L);
    double cr, cg, cb;
    switch (i) {
    case 0:
    case 6: cr = 1; cg = n; cb = L; break;
    case 1: cr = n; cg = 1; cb = L; break;
    case 2: cr = L; cg = 1; cb = n; break;
    case 3: cr = L; cg = n; cb = 1; break;
    case 4: cr = n; cg = L; cb = 1; break;
    default: cr = 1; cg = L; cb = n; break;
    }
    return QColor(channel(cr), channel(cg), channel(cb), 255);
}
