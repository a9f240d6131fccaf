// Painting of a measured token tree. x is a token's left edge and y its baseline.

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "tbnnumeric.h"
#include "vmrlayout.h"
#include "vmroptions.h"

namespace {

// Stands in for an empty part: a width of 0 is replaced by one average character and a full line
// height, so a root or an arrow over nothing still has something to span. Only the width is
// tested, and the other fields of r pass through unchanged.
VmrMetrics orAverage(VmrMetrics r, const QFontMetrics &m)
{
    if (r.width == 0) {
        r.width = m.averageCharWidth();
        r.height = m.height();
    }
    return r;
}

// Half the painter's pen width, rounded up: a line drawn this far inside an edge of the
// measured room keeps its whole stroke in it.
int penInset(QPainter *painter)
{
    // A pen of width 1 gives 1, width 3 gives 2, and a cosmetic pen of width 0 gives 0.
    return static_cast<int>(std::ceil(painter->pen().widthF() / 2));
}

// The filled arrowhead at the end point t of a line; pointing right or left.
void arrowhead(QPainter *painter, QPointF t, bool right, int b, int g)
{
    // b is the head's length along the line and g half its height. The base lies behind the tip,
    // so a head pointing right has its base at t.x() - b.
    const double s = right ? -b : b;
    QPolygonF tri;
    tri << t << QPointF(t.x() + s, t.y() + g) << QPointF(t.x() + s, t.y() - g);
    // A mitred tip would reach past the end point by more than half the pen.
    const QPen kept = painter->pen();
    // The join is changed on a copy and the kept pen is put back afterwards, so a caller can go on
    // drawing lines with its own pen. The fill uses whatever brush the painter holds.
    QPen round(kept);
    round.setJoinStyle(Qt::RoundJoin);
    painter->setPen(round);
    painter->drawPolygon(tri, Qt::OddEvenFill);
    painter->setPen(kept);
}

} // namespace

// ---------------------------------------------------------------- drawing routines

void VmrLayout::fitFontToAscent(QPainter *painter, int a)
{
    if (!VmrLayout::isActive(painter))
        return;
    // Both limits are in points: sizes move in quarter points, and shrinking does not try a size
    // under half a point.
    const double minimumSize = 0.5;
    const double step = 0.25;
    QFont f = painter->font();
    // The lambda changes f itself, which is captured by reference, so f keeps the last size tried.
    // The growing branch relies on that when it hands f to the painter; the halving search does
    // not end on its answer, so it has to set the size again.
    auto ascentAt = [painter, &f](double size) {
        f.setPointSizeF(size);
        f.setWeight(99);
        return metricsOn(painter, withoutMath(f)).ascent();
    };
    const int ascent = metricsOn(painter, withoutMath(f)).ascent();
    // A font set in pixels reports a point size of -1, so the search then starts from 1 point.
    const double size = f.pointSizeF() > 0 ? f.pointSizeF() : 1.0;
    if (a < ascent) {
        // Going down a quarter point at a time (not below the minimum) until the ascent is
        // a or less (or 0), then one step back up: one step above the first size that
        // reaches a, or above the last one tried when none does. Ascents grow with the
        // size, so that first size is found by halving the steps: a stored size of
        // thousands of points takes some twenty font lookups instead of one for each
        // quarter point.
        const double reach = std::max(a, 0);
        // Counts the quarter points between the current size and the minimum: from 12 points, (12
        // - 0.5) / 0.25 gives 46 steps. An ascent that is already 0, or a size too close to the
        // minimum, gives none.
        const double below = ascent > 0 && size - step >= minimumSize ? std::floor((size - minimumSize) / step) : 0;
        // (Beyond 2^50 points a quarter point no longer changes a size.)
        const qint64 steps = static_cast<qint64>(std::min(below, 0x1p52));
        // The bounds are step numbers, not sizes. If step 5 is the first whose ascent fits, low
        // ends at 5 and the chosen size is four steps down, so 12 points becomes 11.
        qint64 low = 1;
        qint64 high = steps + 1; // the first step reaching a lies in low..high (high: none)
        while (low < high) {
            const qint64 middle = low + (high - low) / 2;
            if (ascentAt(size - step * static_cast<double>(middle)) <= reach)
                high = middle;
            else
                low = middle + 1;
        }
        // When no step fits, low ends at steps + 1 and is cut back to steps, which keeps the
        // result one step above the smallest size tried.
        const qint64 reached = std::min(low, steps);
        f.setPointSizeF(size - step * static_cast<double>(reached - 1));
        f.setWeight(99);
        painter->setFont(f);
    } else {
        // Growth is limited to ten quarter points, so 12 points can become at most 14.5 even if
        // the ascent is still short of a. When the ascent equals a already, the loop does not run
        // and the painter keeps its font and weight.
        int now = ascent;
        double grown = size;
        for (int k = 0; k < 10 && now < a; ++k) {
            grown += step;
            now = ascentAt(grown);
            painter->setFont(f);
        }
    }
}

// Returns true when the bracket has been dealt with in its tall form, and false when the caller
// has to draw the ordinary glyph. t may be rewritten on the way, so callers must go on with the
// changed string. The painter's font and pen are left changed, which is why callers apply their
// style again before drawing anything of their own.
bool VmrLayout::drawTallBracket(QPainter *painter, int x, int y, QString &t, const VmrMetrics &content,
                                const QFont &font, const QColor &colour, int roomLeft)
{
    // roomLeft is the left limit for ink. It differs from x when a sign is deliberately started
    // left of its room, as the integral sign is.
    if (roomLeft == Vmr_ROOM_AT_X)
        roomLeft = x;
    if (!VmrLayout::isActive(painter))
        return false;
    QFont f(font);
    f.setBold(true);
    const QFont pf = pieceFont(f);
    painter->setFont(pf);
    const QFontMetrics mf = painter->fontMetrics();
    // The room measuring gave this bracket (with the font the caller measured it with):
    // the pieces are set inside it, from its bottom up.
    const VmrMetrics room = bracketSize(painter, t, content, font);
    // Set again so that the fitting below starts from the piece font, whichever font the painter
    // holds after bracketSize.
    painter->setFont(pf);
    const int hc = content.height;
    const int dc = content.descent;
    const bool lines = t == QLatin1String("[|") || t == QLatin1String("|]");
    // Content up to 1.2 line heights keeps the ordinary glyph: with a line height of 20, a content
    // height of 24 returns false and 25 is built from pieces. The two kinds drawn as lines skip
    // this test, since they are drawn here at any height.
    if (1.2 * mf.height() >= hc && !lines) {
        // The ordinary form of these two kinds is a single bar. The change goes back through the
        // reference, so the caller draws and measures "|".
        if (t == QLatin1String("]|") || t == QLatin1String("|["))
            t = QStringLiteral("|");
        return false;
    }
    if (t.isEmpty())
        return true; // an invisible bracket: tall, but no pieces to draw

    // base is the least number of pieces: two ends, or three for a brace, which also needs its
    // middle piece.
    int bottom = 0, middle = 0, extender = 0, top = 0, base = 2;
    // The kinds drawn as lines borrow the key of the plain bracket. Their piece codes are not
    // drawn, but the piece count still decides the fitted font, whose average width sets the
    // length of their arms.
    const QString key = t == QLatin1String("[|") ? QStringLiteral("[")
                        : t == QLatin1String("|]") ? QStringLiteral("]") : t;
    if (key == QLatin1String("(")) {
        bottom = 0xE8; middle = 0xE7; extender = 0xE7; top = 0xE6;
    } else if (key == QLatin1String("[")) {
        bottom = 0xEB; middle = 0xEA; extender = 0xEA; top = 0xE9;
    } else if (key == QLatin1String("{")) {
        bottom = 0xEE; middle = 0xED; extender = 0xEF; top = 0xEC; base = 3;
    } else if (key == QLatin1String(")")) {
        bottom = 0xF8; middle = 0xF7; extender = 0xF7; top = 0xF6;
    } else if (key == QLatin1String("]")) {
        bottom = 0xFB; middle = 0xFA; extender = 0xFA; top = 0xF9;
    } else if (key == QLatin1String("}")) {
        bottom = 0xFE; middle = 0xFD; extender = 0xEF; top = 0xFC; base = 3;
    } else if (!key.isEmpty() && key.at(0).unicode() == 0x00F2) {
        // This is the sign paintBigOperator passes for "int"; it goes through the same piece
        // building as the brackets.
        bottom = 0xF5; middle = 0xF4; extender = 0xF4; top = 0xF3;
    } else if (key == QLatin1String("|") || key == QLatin1String("|[") || key == QLatin1String("]|")) {
        bottom = middle = extender = top = 0xEF;
    }

    // A font without metrics counts as one pixel high.
    const int ascent = qMax(1, mf.ascent());
    // Enough pieces to cover the content at the unfitted ascent, and no fewer than base. A height
    // of 70 with an ascent of 16 gives 4.375, so 5 pieces of 14 pixels each; a brace of height 30
    // would need 2 but gets 3 pieces of 10. The font is then fitted to that piece height.
    const int n = static_cast<int>(std::ceil(qMax(static_cast<double>(hc) / ascent, static_cast<double>(base))));
    const int v = hc / qMax(1, n);
    fitFontToAscent(painter, v);
    const QFontMetrics m = painter->fontMetrics();
    painter->setPen(QPen(colour));

    if (lines) {
        // The arms are one average character long and the inner bar stands at half that length.
        // The lines span the content exactly, from y + dc - hc to y + dc.
        const int a = m.averageCharWidth();
        const int yb = y + dc;
        const int yt = y + dc - hc;
        if (t == QLatin1String("[|")) {
            painter->drawLine(x + a, yb, x, yb);
            painter->drawLine(x, yb, x, yt);
            painter->drawLine(x, yt, x + a, yt);
        } else {
            painter->drawLine(x, yb, x + a, yb);
            painter->drawLine(x + a, yb, x + a, yt);
            painter->drawLine(x + a, yt, x, yt);
        }
        painter->drawLine(x + a / 2, yt, x + a / 2, yb);
        return true;
    }

    // A quarter of a piece to the right, as far as the pieces' ink stays in the room: a
    // closing bracket is given five sixths of its width, and the ink starts no further
    // left than the room does.
    int inkLeft = 0;
    int inkRight = 0;
    // Pieces may overhang their origin by different amounts, so the extremes of all four are taken
    // and one xb serves the whole column.
    for (int code : {bottom, middle, extender, top}) {
        const QRect ink = m.boundingRect(piece(code));
        inkLeft = qMin(inkLeft, ink.left());
        inkRight = qMax(inkRight, ink.right());
    }
    // With an advance of 8, a room width of 12 and ink reaching 7, the wish is x + 2 but the right
    // limit is x + 9 - 7 - 2, so xb becomes x. The left limit is applied last and therefore wins
    // when the room is too narrow for both.
    int xb = x + tbnTruncToInt(0.25 * m.horizontalAdvance(piece(bottom)));
    xb = qMin(xb, x + tbnTruncToInt(0.8333 * room.width) - inkRight - 2); // a pixel for smoothing
    xb = qMax(xb, roomLeft - inkLeft);
    // Pieces are counted from the bottom starting at 1, so h is the middle one: 3 of 5, or 2 of 4.
    // Only braces use it.
    const int h = static_cast<int>(std::ceil(n / 2.0));
    // Pieces one piece height apart, unless the top piece would then stand above the
    // room: the fitted font's ascent may pass the piece height, and the pieces' font
    // may reach lower than the measuring font, so they are then drawn closer (they
    // overlap a little more).
    const QRect bottomInk = m.boundingRect(piece(bottom));
    const QRect topInk = m.boundingRect(piece(top));
    // The lowest baseline leaves room below for the font's descent or the ink, whichever is
    // deeper. QRect::bottom() is the last row inside the rectangle, hence the + 1.
    const int firstBaseline = y + room.descent - qMax(m.descent(), bottomInk.bottom() + 1);
    const int lastBaseline = y + room.descent - room.height + qMax(m.ascent(), -topInk.top());
    // With 5 pieces of 14 pixels and baselines allowed from 100 up to 50, the distance is min(14,
    // 50 / 4) = 12.5. Each position is truncated from its own product, giving 0, 12, 25, 37 and
    // 50, so rounding does not add up along the column.
    const double apart = n > 1 ? std::min<double>(v, double(firstBaseline - lastBaseline) / (n - 1)) : v;
    for (int k = 1; k <= n; ++k) {
        int code;
        if (k == 1)
            code = bottom;
        else if (k == n)
            code = top;
        else if (k == h && base == 3 && h >= 2)
            code = middle;
        else
            code = extender;
        const QString g = piece(code);
        if (!g.isEmpty())
            painter->drawText(xb, firstBaseline - tbnTruncToInt((k - 1) * apart), g);
    }
    return true;
}

// Draws only the mark; the caller paints the base itself. base gives the box the mark is fitted
// to, whose top edge is y + d - h, while the mark's proportions come from the painter's current
// font. descender matters only to "_" and "LC", and an unknown kind draws nothing.
void VmrLayout::drawDecoration(QPainter *painter, int x, int y, const QString &kind,
                               const VmrMetrics &base, const VmrOptions &o, bool descender)
{
    if (!VmrLayout::isActive(painter))
        return;
    const QFontMetrics m = painter->fontMetrics();
    const int w = base.width;
    const int h = base.height;
    const int d = base.descent;
    // Arrowhead length and half height follow the font's descent: a descent of 4 gives b = 5 and g
    // = 2.
    const int b = tbnTruncToInt(1.33 * m.descent());
    const int g = b / 2;
    if (kind == QLatin1String("_")) {
        // The line runs along the top of the base, not under it, and comes down by one font
        // descent when descender is set.
        const int l = y + d - h + (descender ? m.descent() : 0);
        painter->drawLine(x, l, x + w, l);
    } else if (kind == QLatin1String("AB")) {
        // Arrow tips and line ends stay half a pen inside the room.
        const int inset = penInset(painter);
        // Lowered by half an arrowhead and half a pen, so that the upper half of the head stays
        // below the top edge. Styles 1 to 3 give a right arrow, a plain line and a double arrow;
        // any other style draws no line.
        const int l = y + d - h + g + inset;
        if (o.pointPairStyle >= 1 && o.pointPairStyle <= 3) {
            painter->drawLine(x + inset, l, x + w - inset, l);
            if (o.pointPairStyle == 1 || o.pointPairStyle == 3)
                arrowhead(painter, QPointF(x + w - inset, l), true, b, g);
            if (o.pointPairStyle == 3)
                arrowhead(painter, QPointF(x + inset, l), false, b, g);
        }
    } else if (kind == QLatin1String("arc")) {
        // At least 1, because a cosmetic pen has an inset of 0. The ellipse is 2b high around the
        // base's top edge, and only its upper half is drawn; Qt counts arc angles in sixteenths of
        // a degree.
        const int inset = qMax(1, penInset(painter));
        painter->drawArc(x + inset, y + d - h - b + inset, w - 2 * inset, 2 * b, 0, 180 * 16);
    } else if (kind == QLatin1String("IVRIGHT") || kind == QLatin1String("IVLEFT")
               || kind == QLatin1String("IVBOTH")) {
        const int inset = penInset(painter);
        // Unlike "AB", the line lies above the base's top edge, by half an arrowhead less the
        // pen's inset.
        const int l = y + d - h - g + inset;
        painter->drawLine(x + inset, l, x + w - inset, l);
        if (kind != QLatin1String("IVLEFT"))
            arrowhead(painter, QPointF(x + w - inset, l), true, b, g);
        if (kind != QLatin1String("IVRIGHT"))
            arrowhead(painter, QPointF(x + inset, l), false, b, g);
    } else if (kind == QLatin1String(":")) {
        const int p = m.horizontalAdvance(QStringLiteral("."));
        painter->drawText(x + w / 2 - p / 2, y + d - h, QStringLiteral("."));
    } else if (kind == QLatin1String("::")) {
        const int p = m.horizontalAdvance(QStringLiteral("."));
        const int a = m.averageCharWidth();
        // The dots stand a third of an average character to either side of the centre and are held
        // inside the width. With w = 6, a = 9 and p = 3 the left dot would start at x - 1 and is
        // moved to x, while the right one stays at x + 5.
        painter->drawText(qMax(x, x + w / 2 - a / 3 - p / 2), y + d - h, QStringLiteral("."));
        painter->drawText(qMin(x + qMax(w, a) - p, x + w / 2 + a / 3 - p / 2), y + d - h, QStringLiteral("."));
    } else if (kind == QLatin1String("^^")) {
        const int q = m.horizontalAdvance(QStringLiteral("^"));
        // Centred over the base, its ink (and a pixel for smoothing) inside the room.
        const QFontMetricsF f(painter->font(), painter->device());
        // The advance less the right bearing is where the ink ends, which can lie beyond the
        // advance in a slanted font.
        const int reach = static_cast<int>(std::ceil(f.horizontalAdvance(QLatin1Char('^')) - f.rightBearing(QLatin1Char('^'))));
        painter->drawText(qMax(x, qMin(x + w / 2 - q / 2, x + qMax(w, m.averageCharWidth()) - reach - 1)),
                          y + d - h + m.descent(), QStringLiteral("^"));
    } else if (kind == QLatin1String("LC")) {
        if (o.letterVectorStyle == 1) {
            // Styles 1 and 2 put a line or a tilde below the baseline, further down for a letter
            // with a descender; style 3 puts an arrow near the top instead.
            const int f = descender ? 4 * m.descent() : 2 * m.descent();
            painter->drawLine(x, y + f / 3, x + m.averageCharWidth(), y + f / 3);
        } else if (o.letterVectorStyle == 2) {
            const int t = m.horizontalAdvance(QStringLiteral("~"));
            const int ty = descender ? tbnTruncToInt(y + 3.5 * m.descent()) : tbnTruncToInt(y + 2.5 * m.descent());
            painter->drawText(x + w / 2 - t / 2, ty, QStringLiteral("~"));
        } else if (o.letterVectorStyle == 3) {
            const int l = y + d - h + b;
            painter->drawLine(x, l, x + w, l);
            arrowhead(painter, QPointF(x + w, l), true, b, g);
        }
    }
}

// x and yb are the left and bottom of the room, and w and h the size of the radicand. The return
// value is the width taken by the sign, which the caller adds to x to place the radicand. It is
// the same for an inactive painter, so positions do not depend on whether anything is drawn.
int VmrLayout::drawRadical(QPainter *painter, int x, int yb, int w, int h)
{
    if (!VmrLayout::isActive(painter))
        return tbnTruncToInt(0.46799365 * h);
    // The halving is done in whole pixels before the conversion, so a descent of 5 gives 2. This
    // lifts the whole sign, bar included.
    const double e = painter->fontMetrics().descent() / 2;
    // The sign's outline is stroked: its left points keep half a pen inside the room.
    // The bar starts at the whole pixel where the radicand is painted and spans it, so
    // that it ends where the radicand's room ends.
    const double left = x + penInset(painter);
    const QPointF p0(left, yb - 0.25 * h - e);
    const QPointF p1(qMax(left, x + 0.04166667 * h), yb - 0.29166667 * h - e);
    const QPointF p2(x + 0.29166667 * h, yb - 0.04166667 * h - e);
    const QPointF p3(x + 0.304158019 * h, yb - 0.112508647 * h - e);
    const QPointF p4(qMax(left, x + 0.08333333 * h), yb - 0.33333333 * h - e);
    // Truncated exactly like the return value, so the bar begins where the caller puts the
    // radicand: h = 40 gives 18 for both. Changing one without the other would shift the bar
    // against its content.
    const QPointF p5(x + tbnTruncToInt(0.46799365 * h), yb - e - h);
    const QPointF p6(p5.x() + w, p5.y());
    QPolygonF poly;
    // The first five points form the closed, filled hook; the rising stroke and the bar are then
    // added as plain lines.
    poly << p0 << p1 << p2 << p3 << p4;
    painter->drawPolygon(poly, Qt::OddEvenFill);
    painter->drawLine(p3, p5);
    painter->drawLine(p5, p6);
    return tbnTruncToInt(0.46799365 * h);
}

int VmrLayout::drawLongDivisionSign(QPainter *painter, int x, int y, const VmrMetrics &div, int lineHeight)
{
    // An empty dividend has no height, so the sign takes one line height instead.
    const int k = div.height != 0 ? div.height : lineHeight;
    if (VmrLayout::isActive(painter)) {
        // The arc's stroke stays above the bottom of the room.
        const int top = y + div.descent - k;
        const int inset = penInset(painter);
        // The ellipse is centred on x and only its right half is drawn, from -90 through 180
        // degrees. For k = 30 it bulges about 7 pixels to the right, and the returned 9 puts the
        // dividend clear of it.
        painter->drawArc(tbnTruncToInt(x - 0.25 * k), top, tbnTruncToInt(0.5 * k), k - inset, -90 * 16, 180 * 16);
        painter->drawLine(x, top, tbnTruncToInt(x + div.width + 0.33 * k), top);
    }
    return tbnTruncToInt(0.33 * k);
}

// ---------------------------------------------------------------- list painting

void VmrTokenList::paint(QPainter *painter, int x, int y, VmrOptions &o, VmrTokenFactory &pool)
{
    if (!VmrLayout::isActive(painter))
        return;
    // Tokens are placed one after another by their stored widths, so the list must have been
    // measured before it is painted.
    int rx = x;
    for (int i = 0; i < tokens.size(); ++i) {
        VmrToken *t = tokens.at(i);
        // The offset shifts a single token's baseline without moving its neighbours. Only the
        // first token gets first = true, which keeps a leading operator from being spaced away
        // from the left edge.
        t->paint(painter, rx, y + t->metrics.offset, i == 0, o, pool);
        rx += t->metrics.width;
    }
}

// ---------------------------------------------------------------- token painting

VmrMetrics VmrToken::paint(QPainter *painter, int x, int y, bool first, VmrOptions &o,
                           VmrTokenFactory &pool)
{
    if (!VmrLayout::isActive(painter))
        return metrics;
    // Each token sets its own font and pen here, so painting a child leaves the child's style on
    // the painter. Cases that draw strokes or text after a child therefore call applyStyle again.
    applyStyle(painter, o);
    const QFontMetrics m = painter->fontMetrics();
    const int W = metrics.width;
    const int H = metrics.height;
    const int D = metrics.descent;

    switch (type) {
    case TokNumber: {
        QString s = m_text;
        // The dash replaces the hyphen only in the local copy; m_text keeps the hyphen.
        if (o.negativeNumberStyle == 1 && s.startsWith(QLatin1Char('-')))
            s[0] = QChar(0x2013);
        painter->drawText(x, y, s);
        break;
    }
    case TokSuperscript:
    case TokSubscript:
        // A positive raise moves the child up, so both kinds share this line and differ only in
        // the stored raise.
        children[0].paint(painter, x, y - metrics.raise, o, pool);
        break;
    case TokInverseFunction: {
        const QString name = m_text.left(3);
        painter->drawText(x, y, name);
        children[0].paint(painter, x + m.horizontalAdvance(name),
                          tbnTruncToInt(y - m.ascent() * o.inverseRaise * 1.1), o, pool);
        break;
    }
    case TokSquareRoot: {
        const VmrMetrics r = orAverage(children[0].metrics, m);
        // The radical is drawn from the bottom of the room, hence y + D, while the radicand keeps
        // the baseline y.
        const int rw = VmrLayout::drawRadical(painter, x, y + D, r.width, r.height);
        children[0].paint(painter, x + rw, y, o, pool);
        break;
    }
    case TokRoot: {
        const VmrMetrics r = children[0].metrics;
        const VmrMetrics idx = children[1].metrics;
        children[1].paint(painter, x, y - r.height / 3, o, pool);
        // k is the width a radical of the index's height would have, and three quarters of it let
        // the index overlap the sign. An index 12 wide and 20 high gives k = 9 and s = 5, so the
        // sign starts 5 pixels after x.
        const int k = tbnTruncToInt(0.46799365 * idx.height);
        const int s = tbnTruncToInt(idx.width - 0.75 * k);
        applyStyle(painter, o);
        const int rw = VmrLayout::drawRadical(painter, x + s, y + D, r.width, r.height);
        children[0].paint(painter, x + s + rw, y, o, pool);
        break;
    }
    case TokBigOperator:
        paintBigOperator(painter, x, y, o, pool);
        break;
    case TokRelation:
    case TokPlus:
    case TokTimes:
    case TokEquals:
    case TokGreater:
    case TokLess:
        if (!m_text.isEmpty())
            painter->drawText(o.spacedOperators && !first ? x + W / 4 : x, y, m_text.left(1));
        break;
    case TokMinus: {
        const QString s = o.minusAsDash ? QString(QChar(0x2013)) : m_text.left(1);
        painter->drawText(x + W / 4, y, s);
        break;
    }
    case TokPointPair: {
        VmrMetrics base;
        base.width = m_text.isEmpty() ? m.averageCharWidth() : m.horizontalAdvance(m_text);
        base.height = m.height();
        VmrLayout::drawDecoration(painter, x, y, QStringLiteral("AB"), base, o, false);
        painter->drawText(x, y, m_text);
        break;
    }
    case TokUprightLetter: {
        const int w = m_text.isEmpty() ? m.averageCharWidth() : m.horizontalAdvance(m_text);
        // The letter is centred in a cell of average width: with a = 8, a letter 4 wide starts 2
        // pixels in.
        const int a = m.averageCharWidth();
        VmrMetrics base;
        base.width = qMax(a, w);
        base.height = m.height();
        VmrLayout::drawDecoration(painter, x, y, QStringLiteral("LC"), base, o,
                                  VmrLayout::isDescender(m_text));
        painter->drawText(x + (a - w) / 2, y, m_text);
        break;
    }
    case TokGroup:
        paintGroup(painter, x, y, o, pool);
        break;
    case TokFraction: {
        // Set before the children are painted, because they share o and nested fractions read the
        // same gap. Nested fractions set the same value, so it still holds when the bar is placed
        // afterwards.
        o.fractionGap = Vmr_PAINTED_FRACTION_GAP;
        const VmrMetrics n = children[0].metrics;
        VmrMetrics dn = children[1].metrics;
        // An empty denominator borrows the numerator's size, which keeps the bar and the numerator
        // in place above the blank.
        if (dn.height == 0)
            dn = n;
        // Positions are built up from the room's bottom, y + D. With D = 10, dn.height = 16 and
        // n.descent = 4 the numerator's baseline is y - 14 and its bottom y - 10; the bar at y - 8
        // lies one gap below that and one above the denominator's top.
        children[0].paint(painter, x + (W - n.width) / 2, y + D - dn.height - n.descent - 2 * Vmr_PAINTED_FRACTION_GAP, o, pool);
        children[1].paint(painter, x + (W - dn.width) / 2, y + D - dn.descent, o, pool);
        applyStyle(painter, o);
        const int yl = y + D - o.fractionGap - dn.height;
        painter->drawLine(x, yl, x + W, yl);
        break;
    }
    case TokStack: {
        o.fractionGap = Vmr_PAINTED_FRACTION_GAP;
        const VmrMetrics t = children[0].metrics;
        VmrMetrics b = children[1].metrics;
        if (b.height == 0)
            b = t;
        // The same placement as in a fraction, but with no bar between the parts, so the style
        // need not be applied again after the children.
        children[0].paint(painter, x + (W - t.width) / 2, y + D - b.height - t.descent - 2 * Vmr_PAINTED_FRACTION_GAP, o, pool);
        children[1].paint(painter, x + (W - b.width) / 2, y + D - b.descent, o, pool);
        break;
    }
    case TokArrowRight:
    case TokArrowLeft:
    case TokArrowBoth:
    case TokArc: {
        const VmrMetrics r = orAverage(children[0].metrics, m);
        const QString kind = type == TokArrowRight ? QStringLiteral("IVRIGHT")
                             : type == TokArrowLeft ? QStringLiteral("IVLEFT")
                             : type == TokArrowBoth ? QStringLiteral("IVBOTH")
                                                    : QStringLiteral("arc");
        // Drawn before the child, while the painter still holds this token's own style.
        VmrLayout::drawDecoration(painter, x, y, kind, r, o, false);
        children[0].paint(painter, x, y, o, pool);
        break;
    }
    case TokDegree:
        painter->drawText(x, y - m.descent(), m_text);
        break;
    case TokMatrix:
        paintMatrix(painter, x, y, o, pool);
        break;
    case TokDecoration:
        paintDecoration(painter, x, y, o, pool);
        break;
    case TokDivision: {
        const VmrMetrics l = children[1].metrics;
        children[1].paint(painter, x, y, o, pool);
        applyStyle(painter, o);
        // The divisor, child 1, comes first; the sign follows at its right edge, and the returned
        // width moves the dividend past the arc.
        const int s = VmrLayout::drawLongDivisionSign(painter, x + l.width, y, children[0].metrics,
                                                      painter->fontMetrics().height());
        children[0].paint(painter, x + l.width + s, y, o, pool);
        break;
    }
    case TokPermutation:
    case TokCombination: {
        const VmrMetrics r = children[0].metrics;
        const VmrMetrics l = children[1].metrics;
        const QString letter = type == TokPermutation ? QStringLiteral("P") : QStringLiteral("C");
        const int lw = m.horizontalAdvance(letter);
        children[1].paint(painter, x, y + D + r.height - H - r.descent, o, pool);
        applyStyle(painter, o);
        painter->drawText(x + l.width, y, letter);
        // Subtracting its own descent rests the right-hand part on the bottom of the room; the
        // letter between the parts stays on the baseline.
        children[0].paint(painter, x + l.width + lw, y + D - r.descent, o, pool);
        break;
    }
    case TokSmallFraction: {
        const VmrMetrics n = children[0].metrics;
        VmrMetrics dn = children[1].metrics;
        if (dn.height == 0)
            dn = n;
        // The gap is taken from o as it stands, not set first as in a full fraction, and only
        // three tenths of it are used.
        children[0].paint(painter, x + (W - n.width) / 2,
                          tbnTruncToInt(y - dn.height - 0.3 * o.fractionGap + D - n.descent), o, pool);
        children[1].paint(painter, x + (W - dn.width) / 2, y + D - dn.descent, o, pool);
        applyStyle(painter, o);
        painter->drawLine(x, y - n.descent, x + W, y - n.descent);
        break;
    }
    default:
        // Plain text kinds and literals draw their text; the other kinds draw nothing.
        if (isPlainText() && !m_text.isEmpty())
            painter->drawText(x + VmrLayout::leftOverhang(painter, m_text), y, m_text);
        else if (type == TokLiteral && !m_text.isEmpty())
            painter->drawText(x, y, m_text);
        break;
    }
    return metrics;
}

// The operator's name in m_text picks the layout. For the integral, sum and product, child 0 is
// the lower limit, child 1 the upper and child 2 the operand, which starts at the stored
// operatorWidth; the remaining names paint child 0 alone. Nothing is drawn for a name that matches
// no branch.
void VmrToken::paintBigOperator(QPainter *painter, int x, int y, VmrOptions &o, VmrTokenFactory &pool)
{
    const QFontMetrics m = painter->fontMetrics();
    const VmrMetrics a = children[0].metrics;
    const VmrMetrics b = children[1].metrics;
    const int H = metrics.height;
    const int D = metrics.descent;
    const QString &s = m_text;
    if (s == QLatin1String("int")) {
        // The sign is sized from the base font in o, not from this token's style: a line height of
        // 20 gives a sign 40 high, 13 of it below the baseline.
        const QFontMetrics mo(o.font);
        const int h2 = tbnTruncToInt(2.0 * mo.height());
        VmrMetrics content;
        content.height = h2;
        content.descent = tbnTruncToInt(0.33 * h2);
        QString sign(QChar(0x00F2));
        const VmrMetrics g = VmrLayout::bracketSize(painter, sign, content, o.font);
        // Started a quarter of its width to the left, with x passed as the ink limit so the
        // strokes stay inside the room. For a width of 20 the lower limit then starts at x + 14
        // and the upper at x + 19, following the slant.
        VmrLayout::drawTallBracket(painter, tbnTruncToInt(x - 0.25 * g.width), y, sign, content, o.font,
                                   o.textColor, x);
        children[0].paint(painter, tbnTruncToInt(x + 0.7 * g.width), y + D - a.descent, o, pool);
        children[1].paint(painter, tbnTruncToInt(x + 0.95 * g.width), y + b.height - H - b.descent + D, o, pool);
        children[2].paint(painter, x + operatorWidth, y, o, pool);
    } else if (s == QLatin1String("sigma") || s == QLatin1String("sum") || s == QLatin1String("product")) {
        const QString sign(QChar(s == QLatin1String("product") ? 0x03A0 : 0x03A3));
        const int sw = m.horizontalAdvance(sign);
        const int sh = m.height();
        // The widest of the sign and its limits sets the column in which all three are centred.
        // With widths 14, 20 and 8 the sign moves 3 to the right, the lower limit 0 and the upper
        // 6.
        const int big = qMax(sw, qMax(b.width, a.width));
        painter->drawText(x + tbnTruncToInt(0.5 * (big - sw)), y + m.descent(), sign);
        children[0].paint(painter, x + tbnTruncToInt(0.5 * (big - a.width)), y + m.descent() + a.height - a.descent,
                          o, pool);
        children[1].paint(painter, x + tbnTruncToInt(0.5 * (big - b.width)), tbnTruncToInt(y - sh + 2.5 * m.descent()), o,
                          pool);
        children[2].paint(painter, x + operatorWidth, y, o, pool);
    } else if (s == QLatin1String("lim")) {
        const int lw = m.horizontalAdvance(QStringLiteral("lim"));
        const int big = qMax(lw, a.width);
        painter->drawText(x + tbnTruncToInt(0.5 * (big - lw)), y, QStringLiteral("lim"));
        // Puts the top edge of the part underneath exactly on the baseline of the word.
        children[0].paint(painter, x + tbnTruncToInt(0.5 * (big - a.width)), y + a.height - a.descent, o, pool);
    } else if (s == QLatin1String("box") || s == QLatin1String("so")) {
        const int pad = o.boxPadding;
        // A digit's width and a line height are the least size, so an empty box is still visible.
        const int bw = qMax(m.horizontalAdvance(QStringLiteral("2")), a.width);
        const int bh = qMax(m.height(), a.height);
        if (s == QLatin1String("box")) {
            children[0].paint(painter, x + pad, y, o, pool);
            applyStyle(painter, o);
            // The box's strokes lie inside the measured room, on its edges.
            const int inset = penInset(painter);
            // Half the padding goes below and one and a half times above. With pad 4, bh 20, a
            // descent of 5 and an inset of 1 the edges are y + 6 and y - 20.
            const int bottom = tbnTruncToInt(y + a.descent + 0.5 * pad) - inset;
            const int right = x + bw + 2 * pad - inset;
            const int top = tbnTruncToInt(y + a.descent - bh - 1.5 * pad) + inset;
            // Moved only after the child is painted and right is computed, since both count from
            // the unshifted left edge.
            x += inset;
            QPen corners = painter->pen(); // square ends close the corners
            corners.setCapStyle(Qt::SquareCap);
            painter->setPen(corners);
            painter->drawLine(x, bottom, right, bottom);
            painter->drawLine(right, bottom, right, top);
            painter->drawLine(right, top, x, top);
            painter->drawLine(x, top, x, bottom);
        } else {
            children[0].paint(painter, x, y, o, pool);
            applyStyle(painter, o);
            const int inset = penInset(painter); // the stroke's ends inside the room
            // A single diagonal across the content, from its lower right to its upper left corner.
            painter->drawLine(x + bw - inset, y + a.descent - inset, x + inset, y + a.descent - bh + inset);
        }
    } else if (s == QLatin1String("@")) {
        const int gw = m.horizontalAdvance(QStringLiteral("2"));
        const int gh = m.height();
        // The upright line is at least 1.6 line heights tall and grows with the content: 32 for a
        // line height of 20, or 50 when the content is 50 high.
        const int v = tbnTruncToInt(qMax(1.6 * gh, static_cast<double>(a.height)));
        const int inset = penInset(painter); // the stroke inside the room's left edge
        painter->drawLine(x + inset, y + D, x + inset, y + D - v);
        children[0].paint(painter, tbnTruncToInt(x + 0.25 * gw), y + D - a.descent, o, pool);
    }
}

// Paints left bracket, content, right bracket and then any limits, moving right by the width of
// each. m_text holds the brackets as "left,right", split at the first comma; without a comma it is
// the left bracket alone, and "#" on the right means no closing bracket.
void VmrToken::paintGroup(QPainter *painter, int x, int y, VmrOptions &o, VmrTokenFactory &pool)
{
    VmrMetrics k = children[0].metrics;
    const int comma = m_text.indexOf(QLatin1Char(','));
    QString left = m_text.isEmpty() ? QString() : (comma < 0 ? m_text : m_text.left(comma));
    QString right = comma < 0 ? QString() : m_text.mid(comma + 1);
    if (right == QLatin1String("#"))
        right.clear();
    const bool hasLimits = children[1].size() == 2;

    // o is shared by the whole tree, so the alignment is saved, forced to left for "{,#" while the
    // content is painted, and put back at the end. A return added in between would have to restore
    // it too.
    const int keptAlignment = o.matrixAlignment;
    if (m_text == QLatin1String("{,#"))
        o.matrixAlignment = 0;

    int ow = 0;
    int oh = 0;
    int od = 0;
    // left may come back changed to "|", and the drawing and measuring below use that new value.
    const bool tall = VmrLayout::drawTallBracket(painter, x, y, left, k, o.font, o.textColor);
    if (!tall && !hasLimits) {
        applyStyle(painter, o);
        if (!left.isEmpty())
            painter->drawText(x, y, left);
        ow = painter->fontMetrics().horizontalAdvance(left);
    } else {
        if (!tall && hasLimits) {
            // Limits need a bracket with some height, so the content height is enlarged by half. k
            // keeps the new height for the closing bracket too, which makes the pair match.
            k.height = tbnTruncToInt(1.5 * k.height);
            // No taller than the group's room allows.
            const VmrMetrics grown = VmrLayout::bracketSize(painter, left, k, o.font);
            // How far the enlarged bracket would stand above the group's top. With the room's top
            // at y - 32 and the bracket's at y - 38, above is 6, and a height of 45 is cut to 39.
            const int above = (y + metrics.descent - metrics.height) - (y + grown.descent - grown.height);
            if (above > 0)
                k.height = qMax(0, k.height - above);
            VmrLayout::drawTallBracket(painter, x, y, left, k, o.font, o.textColor);
        }
        const VmrMetrics bs = VmrLayout::bracketSize(painter, left, k, o.font);
        ow = bs.width;
        oh = bs.height;
        od = bs.descent;
    }

    // The content is shifted by the stored raise only when there are limits; otherwise it shares
    // the group's baseline.
    children[0].paint(painter, x + ow, hasLimits ? y - metrics.raise : y, o, pool);

    const int cx = x + ow + children[0].metrics.width;
    if (!VmrLayout::drawTallBracket(painter, cx, y, right, k, o.font, o.textColor)) {
        applyStyle(painter, o);
        if (!right.isEmpty()) {
            // The group gives its closing bracket five sixths of the glyph's width; a
            // glyph whose ink reaches further is drawn that much to the left.
            const int room = tbnTruncToInt(0.8333 * VmrLayout::bracketSize(painter, right, k, o.font).width);
            applyStyle(painter, o);
            const QFontMetricsF f(painter->font(), painter->device());
            const double reach = f.horizontalAdvance(right) - f.rightBearing(right.at(right.size() - 1));
            // If five sixths of the width leave 8 pixels and the ink reaches 8.4, rounded up to 9,
            // the glyph starts 1 pixel to the left of cx. Ink that fits is not moved.
            painter->drawText(cx - qMax(0, static_cast<int>(std::ceil(reach)) - room), y, right);
        }
    }
    const int cw = right.isEmpty() ? 0 : VmrLayout::bracketSize(painter, right, k, o.font).width;

    if (hasLimits) {
        VmrToken *l0 = children[1].tokenAt(0);
        VmrToken *l1 = children[1].tokenAt(1);
        const VmrMetrics m0 = l0->measure(painter, 0, VmrMetrics(), o, pool);
        const VmrMetrics m1 = l1->measure(painter, 0, VmrMetrics(), o, pool);
        // The limits follow the closing bracket, but are pulled left when the wider of them would
        // pass the group's right edge.
        const int lx = qMin(cx + cw, x + metrics.width - qMax(m0.width, m1.width));
        // Level with the bracket's top and bottom, as far as the group's room lets them.
        const int roomTop = y + metrics.descent - metrics.height;
        const int roomBottom = y + metrics.descent;
        // The first limit is the upper one, its baseline half its height below the bracket's top.
        // With that top at y - 30, a height of 12 and a descent of 3 this gives y - 24; a room top
        // of y - 32 allows no higher than y - 23, so y - 23 is used.
        l0->paint(painter, lx, qMax(tbnTruncToInt(y + od - oh + 0.5 * m0.height), roomTop + m0.height - m0.descent),
                  false, o, pool);
        l1->paint(painter, lx, qMin(y + od, roomBottom - m1.descent), false, o, pool);
    }

    if (style == 4) {
        applyStyle(painter, o);
        // The line covers brackets and content and lies half a pen below the room's top edge, so
        // its stroke is not cut off.
        const int top = y + metrics.descent - metrics.height + penInset(painter);
        painter->drawLine(x, top, x + ow + children[0].metrics.width + cw, top);
    }
    o.matrixAlignment = keptAlignment;
}

void VmrToken::paintMatrix(QPainter *painter, int x, int y, VmrOptions &o, VmrTokenFactory &pool)
{
    // The stored row and column offsets count from the matrix's top left corner, so the baseline y
    // is first turned into the top edge.
    const int top = y + metrics.descent - metrics.height;
    children[0].forEachMatrixCell([&](VmrToken *cell, int row, int column) {
        // Capped like measuring: cells beyond 20 rows or columns are not drawn.
        if (row < Vmr_MATRIX_MAX && column < Vmr_MATRIX_MAX) {
            // matrixPositions serves as the column's width here. For a column of 30 and a cell of
            // 18 the spare 12 pixels give a shift of 0, 6 or 12 for left, centred and right
            // alignment.
            const int diff = matrixPositions[column] - cell->metrics.width;
            int dx = 0;
            if (o.matrixAlignment == 1)
                dx = diff / 2;
            else if (o.matrixAlignment == 2)
                dx = diff;
            cell->paint(painter, x + matrixColumns[column] + dx, top + matrixRows[row], row == 0, o, pool);
        }
    });
}

void VmrToken::paintDecoration(QPainter *painter, int x, int y, VmrOptions &o, VmrTokenFactory &pool)
{
    // The base is measured again for the mark instead of using the child's stored metrics. The
    // style is applied after that so the mark is drawn in this token's own font and pen, and the
    // child is painted last because it brings its own style.
    VmrMetrics base = children[0].measureWithShortLetters(painter, o, pool);
    applyStyle(painter, o);
    if (base.width == 0) {
        const QFontMetrics m = painter->fontMetrics();
        base.width = m.averageCharWidth();
        base.height = m.height();
    }
    VmrLayout::drawDecoration(painter, x, y, m_text, base, o, false);
    children[0].paint(painter, x, y, o, pool);
}
