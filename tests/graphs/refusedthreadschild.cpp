// Started by tst_refusedthreads with threads refused by the system, or, given
// "out-of-memory" and a number, with helper starts failing for memory once that many
// helpers have started: draws many marks in bands, as a graph page does, and once more
// on one painter, then returns from main, which ends the helpers. Prints the number of
// threads the bands were drawn on and, for each banded drawing, the threads that drew it;
// exits with 0 when every banded picture is the one painter's, with 1 otherwise.

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tbnbandeddrawing.h"
#include "tbnbandedlines.h"
#include "tbnprocessors.h"

namespace {

std::mutex guard;
std::set<std::thread::id> threads; // every thread that drew a band
std::set<std::thread::id> drawing; // those that drew a band of the drawing at hand
std::size_t threadsExpected = 1;   // for the drawing at hand
std::chrono::steady_clock::time_point deadline;
int helpersMade = 0;

// Notes the thread, and has the drawing's bands wait (until a few seconds after the
// drawing began, at most) until as many threads have come as the drawing should have: a
// helper more or less is then seen in the count, however the threads are scheduled.
void noteThread()
{
    std::unique_lock<std::mutex> lock(guard);
    threads.insert(std::this_thread::get_id());
    drawing.insert(std::this_thread::get_id());
    while (drawing.size() < threadsExpected && std::chrono::steady_clock::now() < deadline) {
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.lock();
    }
}

// Before a drawing that should be drawn on that many threads: waits (a few seconds at
// most) until the helpers made are idle again, so that none is still finishing the last
// drawing when this one asks.
void startDrawing(int expected)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (TbnBandedDrawing::idleHelpers() < helpersMade && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard<std::mutex> lock(guard);
    drawing.clear();
    threadsExpected = std::size_t(expected);
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
}

int drawnOn()
{
    std::lock_guard<std::mutex> lock(guard);
    return int(drawing.size());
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

int main(int argc, char **argv)
{
    // Six processors, whatever the machine has.
    tbnSetUsableProcessors(6);
    const QImage oneBars = bars(1);
    const QImage oneLines = wideLines(1);
    threads.clear();
    // The helpers there can be: as many as may start, five at most (the bars ask for five,
    // the wide lines for three: one for each band image but the calling thread's).
    const bool memory = argc > 2 && std::strcmp(argv[1], "out-of-memory") == 0;
    const char *limit = memory ? argv[2] : std::getenv("FAIL_THREADS_AFTER");
    const int allowed = limit ? std::max(0, std::atoi(limit)) : 5;
    if (memory)
        TbnBandedDrawing::failHelperStarts(TbnBandedDrawing::HelperStartFailure::OutOfMemory, allowed);
    bool same = true;
    std::string each;
    // Twice: the drawings after a failed start have what the first had.
    for (int pass = 0; pass < 2; ++pass) {
        startDrawing(std::min(allowed, 5) + 1);
        same = bars(7) == oneBars && same;
        each += ' ' + std::to_string(drawnOn());
        helpersMade = std::min(allowed, 5);
        startDrawing(std::min(allowed, TbnBandedLines::MaxBandImages - 1) + 1);
        same = wideLines(7) == oneLines && same;
        each += ' ' + std::to_string(drawnOn());
    }
    std::printf("bands drawn on %d threads, %s; each drawing on:%s\n", int(threads.size()),
                same ? "pictures alike" : "pictures differ", each.c_str());
    std::fflush(stdout);
    return same ? 0 : 1;
}
