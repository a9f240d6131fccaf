// Draws the 24 graph-type pictures (resources/graphtypes/) shown by the graph toolbar at
// 72 x 72 and by the graph-type palette at 48 x 48. Run it again after changing a
// picture and commit the PNGs:
//
//   cmake --build build-test --target drawgraphicons
//   QT_QPA_PLATFORM=offscreen build-test/resources/tools/drawgraphicons resources
//
// (The target exists when the build is configured with -DTBN_BUILD_ICON_TOOLS=ON.)

#include "pictureoutput.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

using namespace PictureOutput;


// Takes the bare picture name; folder and extension are added here. The pictures below are laid
// out for a 72 x 72 area.
void save(const char *name, const std::function<void(QPainter &)> &draw)
{
    const QString path = QStringLiteral("graphtypes/") + QLatin1String(name) + QStringLiteral(".png");
    // The qualifier is needed: a plain save would find only this three-argument function.
    PictureOutput::save(path, 72, 72, draw);
}

// Square caps run half the pen width past each end, so two lines that meet at a right angle fill
// their corner.
QPen ink(double width = 2)
{
    return QPen(Ink, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

QPen outline(double width = 1.5)
{
    return QPen(Ink, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// The axes of a plane graph: y up the left side, x along the bottom.
void axes(QPainter &p)
{
    // At width 2.5 the x axis covers y 61.75 to 64.25 and the y axis x 7.75 to 10.25, which is why
    // columns() stands its bars on 62 and rows() starts at 10.
    p.setPen(ink(2.5));
    p.drawLine(QPointF(9, 6), QPointF(9, 63));
    p.drawLine(QPointF(9, 63), QPointF(67, 63));
}

// The pen is centred on each rectangle's edge, so bars that touch share one outline instead of
// showing a double line.
void bars(QPainter &p, const QVector<QRectF> &rects, const QColor &colour)
{
    p.setPen(outline());
    p.setBrush(colour);
    for (const QRectF &r : rects)
        p.drawRect(r);
}

// Column heights (from the x axis) drawn as adjacent or separate vertical bars.
void columns(QPainter &p, const QVector<double> &heights, double left, double width, double gap,
             const QColor &colour, const QVector<double> &base = {})
{
    QVector<QRectF> rects;
    for (int i = 0; i < heights.size(); ++i) {
        // A base that is given needs an entry for each height. With base 22 and height 18 the bar
        // runs from y = 22 to 40, exactly on top of a first bar of 22 (62 - 22 = 40).
        const double b = base.isEmpty() ? 0 : base[i];
        rects << QRectF(left + i * (width + gap), 62 - b - heights[i], width, heights[i]);
    }
    bars(p, rects, colour);
}

// Horizontal counterpart of columns(): bars grow rightwards from x = 10 and follow each other
// downwards. A base shifts the start, so base 22 begins at x = 32.
void rows(QPainter &p, const QVector<double> &lengths, double top, double height, double gap,
          const QColor &colour, const QVector<double> &base = {})
{
    QVector<QRectF> rects;
    for (int i = 0; i < lengths.size(); ++i) {
        const double b = base.isEmpty() ? 0 : base[i];
        rects << QRectF(10 + b, top + i * (height + gap), lengths[i], height);
    }
    bars(p, rects, colour);
}

void polyline(QPainter &p, const QVector<QPointF> &points, const QColor &colour, double width = 3)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points.constData(), points.size());
}

// Each point is a centre. Call this after drawing any line through the points, so that the dots
// cover it.
void dots(QPainter &p, const QVector<QPointF> &points, const QColor &colour, double radius = 3.5)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(colour);
    for (const QPointF &c : points)
        p.drawEllipse(c, radius, radius);
}

// Both edges are listed from left to right. The bottom one is appended backwards, so the polygon
// runs out along the top and home along the bottom without crossing itself.
void filledArea(QPainter &p, const QVector<QPointF> &top, const QVector<QPointF> &bottom,
                const QColor &colour)
{
    QPolygonF polygon(top);
    for (int i = bottom.size() - 1; i >= 0; --i)
        polygon << bottom[i];
    QColor fill = colour;
    // Slightly transparent, so what was painted before shows through.
    fill.setAlpha(200);
    p.setPen(QPen(colour.darker(130), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPolygon(polygon);
}

void boxWhisker(QPainter &p, bool vertical)
{
    p.save();
    if (vertical) {
        // Together these send (x, y) to (72 - y, x): the scale at y = 64 becomes a vertical line
        // at x = 8, with larger values further down. The order matters, as rotating first would
        // move the drawing out of the picture.
        p.translate(72, 0);
        p.rotate(90);
    }
    // Two plots, one above the other, on a horizontal scale.
    p.setPen(ink(2.5));
    p.drawLine(QPointF(6, 64), QPointF(66, 64));
    for (int x = 10; x <= 62; x += 13)
        p.drawLine(QPointF(x, 64), QPointF(x, 68));
    struct Plot { double y, min, q1, med, q3, max; QColor colour; };
    const Plot plots[] = {{20, 8, 22, 32, 44, 62, Blue}, {46, 14, 26, 40, 48, 58, Orange}};
    for (const Plot &b : plots) {
        p.setPen(QPen(Ink, 2));
        // The whiskers stop at the box edges, since each is drawn as two separate pieces from the
        // extremes to the quartiles.
        p.drawLine(QPointF(b.min, b.y), QPointF(b.q1, b.y));
        p.drawLine(QPointF(b.q3, b.y), QPointF(b.max, b.y));
        p.drawLine(QPointF(b.min, b.y - 5), QPointF(b.min, b.y + 5));
        p.drawLine(QPointF(b.max, b.y - 5), QPointF(b.max, b.y + 5));
        p.setBrush(b.colour);
        p.drawRect(QRectF(b.q1, b.y - 9, b.q3 - b.q1, 18));
        // The median comes last and thicker, or the box fill would hide it.
        p.setPen(QPen(Ink, 3));
        p.drawLine(QPointF(b.med, b.y - 9), QPointF(b.med, b.y + 9));
    }
    p.restore();
}

void link(QPainter &p, bool vertical)
{
    p.save();
    // The same quarter turn as in boxWhisker(): the levels at y = 10 and 62 become vertical lines
    // at x = 62 and 10.
    if (vertical) {
        p.translate(72, 0);
        p.rotate(90);
    }
    // Two parallel levels with arrows from each value of the first column, on the lower
    // level, to its partner of the second column on the upper level.
    p.setPen(ink(2.5));
    p.drawLine(QPointF(6, 10), QPointF(66, 10));
    p.drawLine(QPointF(6, 62), QPointF(66, 62));
    for (int x = 10; x <= 62; x += 13) {
        p.drawLine(QPointF(x, 6), QPointF(x, 10));
        p.drawLine(QPointF(x, 62), QPointF(x, 66));
    }
    const double from[] = {14, 28, 44, 58};
    const double to[] = {22, 20, 54, 40};
    const QColor colours[] = {Blue, Orange, Green, Red};
    for (int i = 0; i < 4; ++i) {
        // Arrows start and end 2 units inside the centres of the level lines.
        const QPointF a(from[i], 60), b(to[i], 12);
        p.setPen(QPen(colours[i], 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
        // The head's back corners lie 9 units from the tip, 0.45 radians to either side of the
        // shaft. For an arrow straight up that is about 8.1 below the tip and 3.9 to each side.
        const QPointF l = b - QPointF(std::cos(angle - 0.45), std::sin(angle - 0.45)) * 9;
        const QPointF r = b - QPointF(std::cos(angle + 0.45), std::sin(angle + 0.45)) * 9;
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawPolygon(QPolygonF({b, l, r}));
    }
    p.restore();
}

void drawAll()
{
    save("graphbar", [](QPainter &p) {
        axes(p);
        rows(p, {34, 50, 22, 42}, 10, 8, 5, Blue);
    });
    save("graphbarstacked", [](QPainter &p) {
        axes(p);
        rows(p, {22, 30, 14, 26}, 10, 8, 5, Blue);
        // The last list repeats the blue lengths, so each orange bar starts where the blue one
        // ends: the first is 10 to 32 in blue, then 32 to 50 in orange. Change both lists
        // together.
        rows(p, {18, 22, 24, 12}, 10, 8, 5, Orange, {22, 30, 14, 26});
    });
    save("graphcolumn", [](QPainter &p) {
        axes(p);
        columns(p, {34, 50, 22, 42}, 15, 8, 6, Blue);
    });
    save("graphcolumnstacked", [](QPainter &p) {
        axes(p);
        columns(p, {22, 30, 14, 26}, 15, 8, 6, Blue);
        // Base and height together must stay below 56 to keep under the top of the y axis at y =
        // 6; the tallest here is 30 + 22 = 52.
        columns(p, {18, 22, 24, 12}, 15, 8, 6, Orange, {22, 30, 14, 26});
    });
    save("graphboxwhisker", [](QPainter &p) { boxWhisker(p, false); });
    save("graphboxwhiskervertical", [](QPainter &p) { boxWhisker(p, true); });
    save("graphpie", [](QPainter &p) {
        const QRectF circle(6, 6, 60, 60);
        // The spans must add up to 360 (130 + 95 + 80 + 55) or the pie shows a gap or an overlap.
        const int spans[] = {130, 95, 80, 55};
        const QColor colours[] = {Blue, Orange, Green, Red};
        // Qt counts from 3 o'clock, so 90 is 12 o'clock, and positive spans run counter-clockwise.
        int start = 90;
        p.setPen(QPen(Qt::white, 1.5));
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            // drawPie takes sixteenths of a degree.
            p.drawPie(circle, start * 16, spans[i] * 16);
            start += spans[i];
        }
        // The rim is drawn last to cover the white pen on the outer edge, and without a brush so
        // the sectors stay visible.
        p.setPen(outline(2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
    });
    save("graphDividedBar", [](QPainter &p) {
        const double widths[] = {22, 16, 12, 10};
        const QColor colours[] = {Blue, Orange, Green, Red};
        // The widths add up to 60, so the bar fills x = 6 to 66 and leaves equal margins.
        double x = 6;
        p.setPen(outline(1.5));
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            p.drawRect(QRectF(x, 24, widths[i], 24));
            x += widths[i];
        }
    });
    save("graphline", [](QPainter &p) {
        axes(p);
        const QVector<QPointF> points{{14, 46}, {24, 30}, {34, 38}, {44, 20}, {54, 26}, {64, 12}};
        polyline(p, points, Blue);
        dots(p, points, Blue);
    });
    save("graphscatter", [](QPainter &p) {
        axes(p);
        p.setPen(QPen(Red, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 56), QPointF(66, 12));
        dots(p, {{16, 48}, {22, 54}, {28, 40}, {34, 44}, {40, 30}, {46, 36}, {52, 22}, {58, 26},
                 {63, 14}},
             Blue);
    });
    save("graphresidual", [](QPainter &p) {
        p.setPen(ink(2.5));
        p.drawLine(QPointF(9, 6), QPointF(9, 66));
        p.setPen(QPen(Ink, 2, Qt::DashLine));
        p.drawLine(QPointF(9, 36), QPointF(67, 36));
        const QVector<QPointF> points{{16, 26}, {24, 44}, {32, 30}, {40, 50}, {48, 22}, {56, 40},
                                      {63, 32}};
        // Each stem joins a point to the dashed zero line at y = 36: y = 26 stands 10 above it, y
        // = 44 hangs 8 below.
        p.setPen(QPen(Blue, 2));
        for (const QPointF &c : points)
            p.drawLine(QPointF(c.x(), 36), c);
        dots(p, points, Blue);
    });
    save("graphdot", [](QPainter &p) {
        p.setPen(ink(2.5));
        p.drawLine(QPointF(5, 62), QPointF(67, 62));
        for (int x = 8; x <= 64; x += 14)
            p.drawLine(QPointF(x, 62), QPointF(x, 67));
        const int stacks[] = {1, 3, 5, 4, 2, 1};
        QVector<QPointF> points;
        // Dots stack upwards in steps of 10 from y = 55, so the stack of five ends at 15. Radius 4
        // leaves a gap between neighbours.
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < stacks[i]; ++k)
                points << QPointF(11 + i * 10, 55 - k * 10);
        dots(p, points, Blue, 4);
    });
    save("graphstemleaf", [](QPainter &p) {
        // Qt substitutes another font when this one is not installed, which changes the picture.
        QFont font(QStringLiteral("Liberation Sans"));
        // A pixel size keeps the text independent of the screen's resolution.
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        const char *const stems[] = {"1", "2", "3", "4"};
        const char *const leaves[] = {"2 7", "0 3 5 8", "1 4 6", "9"};
        for (int i = 0; i < 4; ++i) {
            // Four rows of 15 fill y = 6 to 66, the length of the dividing line. Stems end at x =
            // 20 and leaves start at 27, either side of the line at 23.
            const QRectF line(4, 6 + i * 15, 16, 15);
            p.setPen(Ink);
            p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QLatin1String(stems[i]));
            p.setPen(Blue);
            p.drawText(QRectF(27, line.y(), 44, 15), Qt::AlignLeft | Qt::AlignVCenter,
                       QLatin1String(leaves[i]));
        }
        p.setPen(ink(2.5));
        p.drawLine(QPointF(23, 6), QPointF(23, 66));
    });
    save("graphhisto", [](QPainter &p) {
        axes(p);
        // No gap, as histogram bars touch: six bars of 9 run from x = 11 to 65.
        columns(p, {14, 30, 46, 36, 20, 8}, 11, 9, 0, Blue);
    });
    save("graphhistostacked", [](QPainter &p) {
        axes(p);
        columns(p, {10, 18, 26, 20, 12, 4}, 11, 9, 0, Blue);
        columns(p, {6, 14, 18, 16, 8, 6}, 11, 9, 0, Orange, {10, 18, 26, 20, 12, 4});
    });
    save("graphcumhisto", [](QPainter &p) {
        axes(p);
        // Cumulative heights must not fall from left to right; the last reaches y = 62 - 54 = 8.
        columns(p, {6, 16, 30, 42, 50, 54}, 11, 9, 0, Blue);
    });
    save("graphcumhistostacked", [](QPainter &p) {
        axes(p);
        columns(p, {4, 10, 18, 24, 28, 30}, 11, 9, 0, Blue);
        columns(p, {2, 6, 12, 18, 22, 24}, 11, 9, 0, Orange, {4, 10, 18, 24, 28, 30});
    });
    save("graphback2backhisto", [](QPainter &p) {
        // Two histograms back to back on a shared vertical scale.
        p.setPen(ink(2.5));
        p.drawLine(QPointF(36, 5), QPointF(36, 67));
        const double left[] = {8, 18, 26, 20, 10};
        const double right[] = {12, 22, 28, 16, 6};
        QVector<QRectF> l, r;
        for (int i = 0; i < 5; ++i) {
            // Left bars end at x = 35 and right bars start at 37, leaving the strip between them
            // to the scale line.
            l << QRectF(35 - left[i], 9 + i * 11, left[i], 11);
            r << QRectF(37, 9 + i * 11, right[i], 11);
        }
        bars(p, l, Blue);
        bars(p, r, Orange);
    });
    save("graphfreqpoly", [](QPainter &p) {
        axes(p);
        polyline(p, {{10, 62}, {16, 50}, {26, 34}, {36, 18}, {46, 28}, {56, 44}, {66, 62}}, Blue);
        // Only the inner points get dots; the two ends merely bring the line down to the axis.
        dots(p, {{16, 50}, {26, 34}, {36, 18}, {46, 28}, {56, 44}}, Blue, 3);
    });
    save("graphfreqpolystacked", [](QPainter &p) {
        axes(p);
        // Both edges use the same x values and end points. At x = 38 orange fills y = 12 to 38 and
        // blue 38 to 62.
        const QVector<QPointF> base{{10, 62}, {18, 54}, {28, 44}, {38, 38}, {48, 46}, {58, 54}, {66, 62}};
        const QVector<QPointF> top{{10, 62}, {18, 40}, {28, 24}, {38, 12}, {48, 22}, {58, 38}, {66, 62}};
        filledArea(p, top, base, Orange);
        filledArea(p, base, {{10, 62}, {66, 62}}, Blue);
    });
    save("graphcf", [](QPainter &p) {
        axes(p);
        QPainterPath curve(QPointF(10, 61));
        // Each control point is level with its end point, which makes the curve flat at both ends
        // and gives the S shape.
        curve.cubicTo(QPointF(34, 61), QPointF(36, 10), QPointF(66, 10));
        p.setPen(QPen(Blue, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        // These positions are fixed numbers, not computed from the curve, so reshaping it means
        // moving them too.
        dots(p, {{22, 56}, {32, 42}, {40, 25}, {50, 14}}, Blue, 3);
    });
    save("graphlinkhorizontal", [](QPainter &p) { link(p, false); });
    save("graphlinkvertical", [](QPainter &p) { link(p, true); });
    save("graphtriangle", [](QPainter &p) {
        const QPointF a(36, 6), b(5, 62), c(67, 62);
        p.setPen(QPen(QColor(150, 150, 150), 1));
        for (int k = 1; k < 4; ++k) {
            // At a quarter, half and three quarters of the way from each corner, a line joins its
            // two sides, parallel to the side opposite.
            const double t = k / 4.0;
            p.drawLine(a + (b - a) * t, a + (c - a) * t);
            p.drawLine(b + (a - b) * t, b + (c - b) * t);
            p.drawLine(c + (a - c) * t, c + (b - c) * t);
        }
        // The frame goes over the ends of the grid lines and has no fill, which would hide them.
        p.setPen(ink(2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({a, b, c}));
        dots(p, {{34, 30}, {26, 46}, {44, 50}, {38, 40}, {50, 56}}, Blue, 3.5);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before drawAll(), because the stem and leaf picture uses fonts.
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: drawgraphicons <resources folder>\n";
        return 2;
    }
    // Set before drawAll() so the pictures go to the folder named on the command line; without an
    // argument the program has already returned 2.
    folder = QString::fromLocal8Bit(argv[1]);
    drawAll();
    QTextStream(stdout) << written << " pictures written to " << folder << "\n";
    return 0;
}
