// Draws the pictures of the style combo boxes into resources/ with the program's own
// markers and arrowheads. Run it again after changing a picture and commit the PNGs:
//
//   cmake --build build-test --target drawstyleicons
//   QT_QPA_PLATFORM=offscreen build-test/resources/tools/drawstyleicons resources
//
// (The target exists when the build is configured with -DTBN_BUILD_ICON_TOOLS=ON.)

#include "kvarrowmark1.h"
#include "kvpointmark1.h"

#include "pictureoutput.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <functional>

namespace {

using namespace PictureOutput;

QPen blackPen(double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(QColor(0, 0, 0), width, style, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

void arrows()
{
    for (int style = 1; style <= 4; ++style) {
        save(QStringLiteral("KvArrowCombo/Arrow%1.png").arg(style), 55, 19, [style](QPainter &p) {
            KvArrowMark1 mark;
            KvPen pen(QColor(0, 0, 0));
            pen.setWidthPoints(1.0);
            mark.setPen(pen);
            mark.setFillColor(QColor(0, 0, 0), 255);
            p.setPen(pen);
            p.setBrush(mark.brush);
            const KvPoint tail(4, 9.5), tip(50, 9.5);
            // The head's own line stops short of filled tips, so they stay sharp.
            p.drawLine(QLineF(tail.toPointF(), QPointF(style == 1 ? 50 : 44, 9.5)));
            mark.draw(&p, tip, tail, style, 10, false);
        });
    }
}

void breaks()
{
    // The axis-break symbols: axis line, break symbol over nine widths, scale line.
    for (int type = 0; type <= 4; ++type) {
        save(QStringLiteral("KvBreakCombo/Break%1.png").arg(type + 1), 55, 19, [type](QPainter &p) {
            // Whole-pixel lines stay sharp at this size.
            p.translate(0.5, 0.5);
            p.setPen(blackPen(1));
            const double y = 10, B = 10, d = 4, h = 5, n = 4;
            auto line = [&](double x1, double y1, double x2, double y2) {
                p.drawLine(QLineF(x1, y1, x2, y2));
            };
            line(2, y, B, y);
            switch (type) {
            case 0:
                line(B, y - n, B, y + n);
                line(B, y, B + 2 * d, y);
                line(B + 2 * d, y, B + 3 * d, y - h);
                line(B + 3 * d, y - h, B + 5 * d, y + h);
                line(B + 5 * d, y + h, B + 6 * d, y);
                line(B + 6 * d, y, B + 9 * d, y);
                break;
            case 1:
                line(B, y - n, B, y + n);
                line(B, y, B + 3 * d, y);
                line(B + 3 * d, y, B + 2 * d, y + h);
                line(B + 2 * d, y + h, B + 4 * d, y - h);
                line(B + 4 * d, y + h, B + 6 * d, y - h);
                line(B + 6 * d, y - h, B + 5 * d, y);
                line(B + 5 * d, y, B + 9 * d, y);
                break;
            case 2:
                line(B, y, B + 9 * d, y);
                break;
            case 3:
                break;
            case 4:
                line(B, y - n, B, y + n);
                line(B, y, B + 3 * d, y);
                line(B + 5 * d, y, B + 9 * d, y);
                break;
            }
            // The scale starts where the symbol ends.
            line(B + 9 * d, y, 53, y);
            line(B + 9 * d, y - 2, B + 9 * d, y + 2);
        });
    }
}

void lines()
{
    struct Line {
        const char *name;
        Qt::PenStyle style;
    };
    static const Line items[] = {{"SolidLine", Qt::SolidLine},     {"DotLine", Qt::DotLine},
                                 {"DashLine", Qt::DashLine},       {"DashDotLine", Qt::DashDotLine},
                                 {"DashDotDotLine", Qt::DashDotDotLine}, {"NoLine", Qt::NoPen}};
    for (const Line &item : items) {
        save(QStringLiteral("KvLineCombo/%1.png").arg(QLatin1String(item.name)), 55, 19,
             [item](QPainter &p) {
                 p.setRenderHint(QPainter::Antialiasing, false);
                 if (item.style == Qt::NoPen) {
                     // No line: an empty frame in light grey.
                     p.setPen(QPen(QColor(170, 170, 170), 1, Qt::SolidLine));
                     p.drawRect(QRect(3, 5, 48, 8));
                     return;
                 }
                 p.setPen(blackPen(2, item.style));
                 p.drawLine(QPointF(3, 9.5), QPointF(52, 9.5));
             });
    }
}

void points()
{
    // File number n shows the marker style of the combo's item that names it.
    struct Point {
        int file;
        int style;
    };
    static const Point items[] = {{1, 3}, {8, 9}, {9, 10}, {2, 1}, {3, 2},
                                  {4, 4}, {5, 8}, {6, 6}, {7, 5}};
    for (const Point &item : items) {
        save(QStringLiteral("KvPointCombo/Point%1.png").arg(item.file), 15, 15, [item](QPainter &p) {
            KvPointMark1 mark;
            mark.pen = KvPen(QColor(0, 0, 0));
            mark.brush = QBrush(QColor(40, 70, 160));
            // The marker puts its lines on whole pixels: move them onto pixel centres.
            p.translate(0.5, 0.5);
            mark.draw(&p, KvPoint(7, 7), item.style, 8.5);
        });
    }
}

void shades()
{
    struct Shade {
        const char *name;
        Qt::BrushStyle style;
    };
    // The two diagonal files are named after the other diagonal; each shows the pattern
    // of the item that uses it.
    static const Shade items[] = {{"TransparentShade", Qt::NoBrush},
                                  {"SolidShade", Qt::SolidPattern},
                                  {"BackwardDiagonalShade", Qt::FDiagPattern},
                                  {"ForwardDiagonalShade", Qt::BDiagPattern},
                                  {"HorizontalShade", Qt::HorPattern},
                                  {"VerticalShade", Qt::VerPattern},
                                  {"CrossShade", Qt::CrossPattern},
                                  {"CrossDiagonalShade", Qt::DiagCrossPattern}};
    for (const Shade &item : items) {
        save(QStringLiteral("KvShadeCombo/%1.png").arg(QLatin1String(item.name)), 77, 22,
             [item](QPainter &p) {
                 p.setRenderHint(QPainter::Antialiasing, false);
                 const QRect box(2, 2, 72, 17);
                 if (item.style != Qt::NoBrush && item.style != Qt::SolidPattern)
                     p.fillRect(box, Qt::white);
                 p.setPen(QPen(QColor(0, 0, 0), 1));
                 p.setBrush(QBrush(item.style == Qt::SolidPattern ? QColor(90, 90, 90)
                                                                  : QColor(0, 0, 0),
                                   item.style));
                 p.drawRect(box);
             });
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: drawstyleicons <resources folder>\n";
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    arrows();
    breaks();
    lines();
    points();
    shades();
    QTextStream(stdout) << written << " pictures written to " << folder << "\n";
    return 0;
}
