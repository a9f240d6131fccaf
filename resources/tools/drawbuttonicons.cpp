// Draws the pictures of the data generation buttons and the highlight and mask actions
// (resources/buttons/, 32 x 32; the small buttons show them at 16 x 16). Run it again
// after changing a picture and commit the PNGs:
//
//   cmake --build build-test --target drawbuttonicons
//   QT_QPA_PLATFORM=offscreen build-test/resources/tools/drawbuttonicons resources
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

const QColor Grey(200, 200, 200);
const QColor Highlight(50, 255, 0);

void save(const char *name, const std::function<void(QPainter &)> &draw)
{
    const QString path = QStringLiteral("buttons/") + QLatin1String(name) + QStringLiteral(".png");
    PictureOutput::save(path, 32, 32, draw);
}

QPen ink(double width = 2)
{
    return QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A bell curve over its axis with a few bars under it.
void pdf(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Blue.lighter(150));
    const double heights[] = { 3, 9, 17, 21, 17, 9, 3 };
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRectF(3 + i * 3.7, 28 - heights[i], 3.2, heights[i]));
    QPainterPath curve;
    for (int i = 0; i <= 52; ++i) {
        const double x = 2 + i * 0.5;
        const double z = (x - 16) / 5.0;
        const double y = 28 - 23 * std::exp(-z * z / 2);
        if (i == 0)
            curve.moveTo(x, y);
        else
            curve.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Blue.darker(130), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);
    p.setPen(ink(1.5));
    p.drawLine(QPointF(1, 28.5), QPointF(31, 28.5));
}

// A cloud of points about a rising line.
void bivariate(QPainter &p)
{
    p.setPen(ink(1.5));
    p.drawLine(QPointF(3, 2), QPointF(3, 29));
    p.drawLine(QPointF(3, 29), QPointF(30, 29));
    p.setPen(QPen(Red, 1.8));
    p.drawLine(QPointF(5, 26), QPointF(29, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    const QPointF points[] = { { 7, 22 }, { 9, 26 }, { 12, 19 }, { 14, 22 }, { 17, 14 },
                               { 19, 18 }, { 22, 11 }, { 24, 14 }, { 26, 6 }, { 28, 9 } };
    for (const QPointF &pt : points)
        p.drawEllipse(pt, 1.8, 1.8);
}

// A zigzag line over time with a clock face.
void timeSeries(QPainter &p)
{
    p.setPen(ink(1.5));
    p.drawLine(QPointF(2, 29), QPointF(30, 29));
    QPainterPath path;
    const double ys[] = { 24, 18, 22, 14, 17, 9, 13, 6 };
    for (int i = 0; i < 8; ++i) {
        const QPointF pt(3 + i * 3.8, ys[i] + 2);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.setPen(QPen(Green.darker(120), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(ink(1.2));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(9, 9), 6.5, 6.5);
    p.drawLine(QPointF(9, 9), QPointF(9, 4.5));
    p.drawLine(QPointF(9, 9), QPointF(12, 10.5));
}

void die(QPainter &p, const QRectF &box, int face, const QColor &colour)
{
    p.setPen(ink(1.3));
    p.setBrush(colour);
    p.drawRoundedRect(box, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    const double r = box.width() / 10.0;
    auto at = [&](double fx, double fy) {
        p.drawEllipse(QPointF(box.left() + fx * box.width(), box.top() + fy * box.height()), r, r);
    };
    if (face % 2 == 1)
        at(0.5, 0.5);
    if (face >= 2) {
        at(0.25, 0.25);
        at(0.75, 0.75);
    }
    if (face >= 4) {
        at(0.75, 0.25);
        at(0.25, 0.75);
    }
    if (face == 6) {
        at(0.25, 0.5);
        at(0.75, 0.5);
    }
}

// Two dice.
void chance(QPainter &p)
{
    die(p, QRectF(2, 2, 17, 17), 5, QColor(255, 255, 255));
    die(p, QRectF(13, 13, 17, 17), 3, Orange.lighter(150));
}

// A felt-tip highlighter over a green stroke.
void highlighter(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Highlight);
    p.drawRect(QRectF(2, 22, 28, 8));
    p.save();
    p.translate(18, 13);
    p.rotate(45);
    p.setPen(ink(1.5));
    p.setBrush(QColor(255, 235, 60));
    p.drawRoundedRect(QRectF(-4.5, -13, 9, 18), 2, 2);
    p.setBrush(Ink);
    QPolygonF tip;
    tip << QPointF(-4.5, 5) << QPointF(4.5, 5) << QPointF(2, 11) << QPointF(-2, 11);
    p.drawPolygon(tip);
    p.restore();
}

// A cell greyed out and crossed through: left out of statistics and graphs.
void mask(QPainter &p)
{
    p.setPen(ink(1.5));
    p.setBrush(Grey);
    p.drawRect(QRectF(3, 7, 26, 18));
    p.setPen(QPen(Red, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 27), QPointF(26, 5));
}

// Two arrows chasing each other round: the last formula evaluated again.
void recalculate(QPainter &p)
{
    const QRectF ring(5, 5, 22, 22);
    const QPen pen(Blue, 3.2, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(ring, 30 * 16, 130 * 16);
    p.drawArc(ring, 210 * 16, 130 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    auto head = [&](double angleDeg) {
        const double a = angleDeg * M_PI / 180.0;
        const QPointF c(16 + 11 * std::cos(a), 16 - 11 * std::sin(a));
        // Tangent pointing in the direction of the sweep (anticlockwise).
        const QPointF t(-std::sin(a), -std::cos(a));
        const QPointF n(std::cos(a), -std::sin(a));
        QPolygonF tri;
        tri << c + t * 5.5 << c + n * 5 << c - n * 5;
        p.drawPolygon(tri);
    };
    head(160);
    head(340);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    save("pdf", pdf);
    save("bivariate", bivariate);
    save("time", timeSeries);
    save("chance", chance);
    save("highlighter", highlighter);
    save("mask", mask);
    save("recalculate", recalculate);
    QTextStream(stdout) << written << " pictures written to " << folder << "/buttons\n";
    return 0;
}
