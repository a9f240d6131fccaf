#ifndef KVDRAWING_H
#define KVDRAWING_H

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

// The ellipse in the box (x, y, w, h); draws nothing unless 0 <= x, y <= 1000000
// and 1 <= w, h <= 1000000.
void drawEllipseChecked(QPainter *painter, int x, int y, int w, int h);
// The ellipse about a centre; draws nothing for a centre that is not a number or
// outside 0..1000000, or radii outside 1..1000000.
void drawEllipseChecked(QPainter *painter, const QPointF &centre, int rx, int ry);

// Draws a text anchored at (x, y) and rotated by angle degrees about it. The flags
// place the anchor: Qt::AlignTop/Bottom/Left/Right at that side of the text's box,
// Qt::AlignAbsolute (0x10) on the baseline; otherwise the box is centred on the anchor.
// The whole text runs in the direction of its first letter's script (right to left for
// Arabic or Hebrew). Returns the unrotated size of the text.
QSizeF drawRotatedText(QPainter *painter, int x, int y, int flags, const QString &text, double angle);

// The top left corner, relative to the anchor, of an upright text's box of width w and
// height h (descent below the baseline), placed by flags as drawRotatedText places it.
QPointF anchoredTextCorner(int flags, double w, double h, double descent);

// A light colour of the same hue with whiteness lightness (0..1; other values 0.9).
QColor lightTint(const QColor &color, double lightness);

#endif
