// Started by tst_refusedthreads with threads refused by the system: draws many marks
// in bands, as a graph page does, and once more on one painter, then returns from main.
// Prints the number of threads the bands were drawn on; exits with 0 when every banded
// picture is the one painter's, with 1 otherwise.

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <cstdio>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tbnbandeddrawing.h"
#include "tbnbandedlines.h"
#include "tbnprocessors.h"

namespace {

std::mutex guard;
std::set<std::thread::id> threads;

void noteThread()
{
    std::lock_guard<std::mutex> lock(guard);
    threads.insert(std::this_thread::get_id());
}

// Five thousand outlined, translucent bars over one another, drawn in that many bands
// (1: by one painter).
QImage bars(int bands)
{
    std::vector<QRectF> rects;
    for (int i = 0; i < 5000; ++i)
        rects.emplace_back(3.25 + (i * 37) % 590, 2.5 + (i * 53) % 380, 4.5 + (i * 7) % 60, 8.75 + (i * 11) % 70);
    const TbnBandedDrawing::BandPen pen = TbnBandedDrawing::shareWithBands(QPen(QColor(20, 40, 160), 1.0));
    const TbnBandedDrawing::BandBrush brush = TbnBandedDrawing::shareWithBands(QBrush(QColor(200, 90, 30, 60)));
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TbnBandedDrawing::setForcedBands(bands);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        TbnBandedDrawing::draw(&painter, int(rects.size()), [&](TbnBandedDrawing::BandPainter &p) {
            noteThread();
            p.setPen(pen);
            p.setBrush(brush);
            for (const QRectF &r : rects)
                p.drawRect(r);
        });
    }
    TbnBandedDrawing::setForcedBands(0);
    return image;
}

// Long lines wider than a pixel, which the bands draw into band images of their own.
QImage wideLines(int bands)
{
    std::vector<QLineF> lines;
    std::vector<TbnBandedLines::Work> work;
    for (int i = 0; i < 200; ++i) {
        const QLineF line(5.5 + (i * 29) % 600, 3.25, 630.5 - (i * 41) % 610, 470.75);
        lines.push_back(line);
        work.push_back({ QRectF(line.p1(), line.p2()).normalized(), line.length() });
    }
    const QPen pen(QColor(120, 0, 60, 160), 2.5);
    const TbnBandedDrawing::BandPen bandPen = TbnBandedDrawing::shareWithBands(pen);
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TbnBandedDrawing::setForcedBands(bands);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        TbnBandedLines::draw(&painter, work, TbnBandedLines::Split::Columns, false,
                             [&](TbnBandedDrawing::BandPainter &p, const TbnBandedLines::Band &band) {
                                 noteThread();
                                 p.setPen(bandPen);
                                 for (const QLineF &line : lines)
                                     if (!band.misses(QRectF(line.p1(), line.p2()).normalized(), pen))
                                         p.drawLine(line);
                             });
    }
    TbnBandedDrawing::setForcedBands(0);
    return image;
}

} // namespace

int main()
{
    // Six processors, whatever the machine has: the drawings ask for five helpers.
    tbnSetUsableProcessors(6);
    const QImage oneBars = bars(1);
    const QImage oneLines = wideLines(1);
    threads.clear();
    bool same = true;
    // Twice: the drawings after a refusal have what the first had.
    for (int pass = 0; pass < 2; ++pass) {
        same = bars(7) == oneBars && same;
        same = wideLines(7) == oneLines && same;
    }
    std::printf("bands drawn on %d threads, %s\n", int(threads.size()),
                same ? "pictures alike" : "pictures differ");
    std::fflush(stdout);
    return same ? 0 : 1;
}
