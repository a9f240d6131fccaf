#include "tbnbandedlines.h"

#include "tbnbandeddrawing.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace TbnBandedLines {

// Sets up the band a draw function is told of.
struct BandAccess
{
    static Band make(Split split, int first, int last, const QTransform &transform)
    {
        Band b;
        b.everywhere = false;
        b.split = split;
        b.first = first;
        b.last = last;
        b.transform = transform;
        return b;
    }
};

} // namespace TbnBandedLines

namespace {

using TbnBandedLines::Split;

std::atomic<qint64> bandImageLimit { -1 };
// Kept only while a test records it, so that drawings pay nothing for it otherwise.
std::atomic<bool> recordingBandImageBytes { false };
std::atomic<qint64> mostBandImageBytes { 0 };

// Up to count images the size and format of raster, for the threads that draw wide
// lines; as many as can be had, within the test limit. held: the bytes they hold.
std::vector<QImage> makeBandImages(const QImage &raster, int count, qint64 *held)
{
    std::vector<QImage> images;
    const qint64 limit = bandImageLimit.load();
    *held = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 bytes = qint64(raster.bytesPerLine()) * raster.height();
        if (limit >= 0 && *held + bytes > limit)
            break;
        QImage own(raster.size(), raster.format());
        if (own.isNull())
            break;
        *held += own.sizeInBytes();
        images.push_back(std::move(own));
    }
    return images;
}

// The image a raster painter paints into, or null (as for the other banded drawings),
// and only with whole bytes per pixel, so that a band's pixels copy row by row.
QImage *linesRasterImage(QPainter *painter)
{
    QImage *image = TbnBandedDrawing::rasterImage(painter);
    if (!image || image->depth() < 8 || image->depth() % 8 != 0)
        return nullptr;
    return image;
}

// Copies the pixels of rect from one image to another of the same size and format.
void copyPixels(const QImage &from, uchar *to, int toBytesPerLine, const QRect &rect)
{
    const int bytes = from.depth() / 8;
    const int rowBytes = rect.width() * bytes;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(to + qsizetype(y) * toBytesPerLine + rect.left() * bytes,
                    from.constScanLine(y) + rect.left() * bytes, size_t(rowBytes));
}

struct LinesBandJob
{
    QRect rect;      // the band's rows or columns within the drawing area
    QRegion pixels;  // what of the drawing area lies in the band
    TbnBandedLines::Band band;
};

// Paints one band into own, an image the size of the raster that only this thread
// draws into, and copies the band's pixels back. The clip's bounding rectangle is the
// whole drawing area, so that the engine's device rectangle, and with it every clip of
// a line or shape, is the one of the single painter.
void drawLinesBand(const QImage &raster, QImage &own, const QRect &area, const LinesBandJob &job,
                   const TbnBandedDrawing::PainterState &state, const TbnBandedLines::DrawMarks &drawMarks)
{
    uchar *const ownBits = own.bits();
    for (const QRect &r : job.pixels)
        copyPixels(raster, ownBits, own.bytesPerLine(), r);

    // The clip's bounding rectangle is the drawing area: the band and a column of
    // pixels at its left and right edges, whose paint is dropped. A column, rather
    // than a pixel in two corners, gives every row of the area a span of the clip, so
    // that the engine finds a row's clip directly instead of stepping through the rows
    // before it for every mark.
    QRegion clip = job.pixels;
    clip += QRect(area.left(), area.top(), 1, area.height());
    clip += QRect(area.right(), area.top(), 1, area.height());
    TbnBandedDrawing::paintClipped(own, clip, state, [&](QPainter *painter) {
        TbnBandedDrawing::BandPainter bandPainter(painter);
        drawMarks(bandPainter, job.band);
    });

    // constBits: writing must not detach the image the caller's engine draws into.
    uchar *const rasterBits = const_cast<uchar *>(raster.constBits());
    for (const QRect &r : job.pixels)
        copyPixels(own, rasterBits, raster.bytesPerLine(), r);
}

// Paints one band straight into the raster's pixels, limited to the band by the
// engine's system clip: for marks whose every line is thin, which the engine draws
// the same whatever the clip.
void drawThinBand(const QImage &raster, const LinesBandJob &job, const TbnBandedDrawing::PainterState &state,
                  const TbnBandedLines::DrawMarks &drawMarks)
{
    QImage image = TbnBandedDrawing::sameRaster(raster);
    TbnBandedDrawing::paintClipped(image, job.pixels, state, [&](QPainter *painter) {
        TbnBandedDrawing::BandPainter bandPainter(painter);
        drawMarks(bandPainter, job.band);
    });
}

// Where the bands are cut: at most `bands` bands over the positions 0 .. extent - 1
// along the split, the largest sum of the costs of the marks reaching into one band as
// small as a search finds it. Returns the cuts, 0 first and extent last.
std::vector<int> evenCuts(const std::vector<TbnBandedLines::Work> &work, Split split, const QTransform &device,
                          int start, int extent, int bands, bool spread)
{
    // opened[i + 1]: the cost of the marks whose reach begins at position i; closed[i + 1]:
    // of those that end there; then summed up. A band [t, b) takes on the marks that
    // begin before b and do not end before t: the cost opened before b less that
    // closed before t (a mark that ends before t began before it).
    std::vector<double> opened(size_t(extent) + 1, 0.0);
    std::vector<double> closed(size_t(extent) + 1, 0.0);
    for (const TbnBandedLines::Work &w : work) {
        const QRectF r = device.mapRect(w.reach);
        double low = split == Split::Rows ? r.top() : r.left();
        double high = split == Split::Rows ? r.bottom() : r.right();
        if (!(low <= high) || !std::isfinite(w.cost) || w.cost <= 0)
            continue;
        // The antialiasing margin of Band::misses.
        low = std::floor(low - 3) - start;
        high = std::ceil(high + 3) - start;
        if (high < 0 || low >= extent)
            continue;
        const int from = int(std::max(0.0, low));
        const int to = int(std::min(double(extent - 1), high));
        if (spread) {
            // A band draws only its share of the mark: the cost is spread evenly over
            // the positions the mark reaches, and a band [t, b) takes on the cost of
            // the positions before b less that of those before t.
            const double each = w.cost / (to - from + 1);
            opened[size_t(from) + 1] += each;
            if (to + 2 <= extent)
                opened[size_t(to) + 2] -= each;
        } else {
            opened[size_t(from) + 1] += w.cost;
            closed[size_t(to) + 1] += w.cost;
        }
    }
    if (spread) {
        // From the changes of the cost per position to the cost per position.
        for (int i = 1; i <= extent; ++i)
            opened[size_t(i)] += opened[size_t(i) - 1];
    }
    for (int i = 1; i <= extent; ++i) {
        opened[size_t(i)] += opened[size_t(i) - 1];
        closed[size_t(i)] += closed[size_t(i) - 1];
    }
    if (spread)
        closed = opened;
    const auto load = [&](int t, int b) { return opened[size_t(b)] - closed[size_t(t)]; };
    // The cuts when no band may take on more than cap, or none when more bands than
    // allowed would be needed.
    const auto cutsFor = [&](double cap) {
        std::vector<int> cuts { 0 };
        int t = 0;
        while (t < extent) {
            if (int(cuts.size()) > bands)
                return std::vector<int>();
            // The furthest b with load(t, b) <= cap; at least one position per band.
            int lo = t + 1;
            int hi = extent;
            while (lo < hi) {
                const int mid = lo + (hi - lo + 1) / 2;
                if (load(t, mid) <= cap)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            cuts.push_back(lo);
            t = lo;
        }
        return int(cuts.size()) - 1 <= bands ? cuts : std::vector<int>();
    };
    double low = 0;
    double high = opened[size_t(extent)];
    std::vector<int> best = cutsFor(high);
    for (int i = 0; i < 40 && high - low > 1e-9 * (1 + high); ++i) {
        const double mid = (low + high) / 2;
        std::vector<int> cuts = cutsFor(mid);
        if (cuts.empty()) {
            low = mid;
        } else {
            high = mid;
            best = std::move(cuts);
        }
    }
    return best;
}

} // namespace

namespace TbnBandedLines {

void setBandImageLimit(qint64 bytes)
{
    bandImageLimit.store(bytes);
}

void recordBandImageBytes(bool on)
{
    mostBandImageBytes.store(0);
    recordingBandImageBytes.store(on);
}

qint64 takeMostBandImageBytes()
{
    return mostBandImageBytes.exchange(0);
}

bool Band::misses(const QRectF &bounds, const QPen &pen) const
{
    if (everywhere)
        return false;
    // The widening of TbnBandedDrawing::BandFilter.
    QRectF device;
    if (!TbnBandedDrawing::markReach(bounds, pen, transform, &device))
        return false;
    const qreal low = split == Split::Rows ? device.top() : device.left();
    const qreal high = split == Split::Rows ? device.bottom() : device.right();
    return high < first || low > last;
}

bool drawsThin(const QPainter *painter, const QPen &pen)
{
    if (!painter || pen.style() == Qt::NoPen)
        return true;
    // Dashes too: the thin-line path lays them along the whole line, whatever the clip.
    const QTransform t = painter->deviceTransform();
    if (t.type() > QTransform::TxScale)
        return false;
    const qreal width = pen.widthF() > 0 ? pen.widthF() : 1.0;
    const qreal scale = pen.isCosmetic() ? 1.0 : std::max(std::abs(t.m11()), std::abs(t.m22()));
    // Short of one pixel by a margin: at one pixel and above the engine may take its
    // wide-line path.
    return width * scale < 0.99;
}

int draw(QPainter *painter, const std::vector<Work> &work, Split split, bool thinLines, const DrawMarks &drawMarks)
{
    if (!painter || !drawMarks)
        return 0;
    const int markCount = int(std::min(work.size(), size_t(std::numeric_limits<int>::max())));
    QImage *image = painter->isActive() && !painter->hasClipping() ? linesRasterImage(painter) : nullptr;
    const bool many = markCount >= TbnBandedDrawing::MinimumMarks || TbnBandedDrawing::bandsForced();
    const QRegion area = image && many ? TbnBandedDrawing::paintArea(painter, *image) : QRegion();
    const QRect bounds = area.boundingRect();
    const bool rows = split == Split::Rows;
    const int extent = rows ? bounds.height() : bounds.width();
    const int allowed = image && many && !bounds.isEmpty() ? TbnBandedDrawing::bandCount(extent) : 1;
    const QTransform device = painter->deviceTransform();
    const int start = rows ? bounds.top() : bounds.left();
    std::vector<int> cuts = allowed > 1 ? evenCuts(work, split, device, start, extent, allowed, thinLines)
                                         : std::vector<int>();
    // A forced number of bands is drawn even where fewer would do: the widest band is
    // halved until there are as many.
    while (TbnBandedDrawing::bandsForced() && !cuts.empty() && int(cuts.size()) - 1 < allowed) {
        size_t widest = 0;
        for (size_t i = 1; i + 1 < cuts.size(); ++i)
            if (cuts[i + 1] - cuts[i] > cuts[widest + 1] - cuts[widest])
                widest = i;
        if (cuts[widest + 1] - cuts[widest] < 2)
            break;
        cuts.insert(cuts.begin() + std::ptrdiff_t(widest) + 1, cuts[widest] + (cuts[widest + 1] - cuts[widest]) / 2);
    }
    const int bands = cuts.empty() ? 1 : int(cuts.size()) - 1;
    // Wide lines: an image for each thread, made here before any band starts (see
    // MaxBandImages); with fewer than two the bands would gain nothing from them.
    std::vector<QImage> images;
    qint64 held = 0;
    if (bands >= 2 && !thinLines)
        images = makeBandImages(*image, std::min(TbnBandedDrawing::bandThreads(bands), MaxBandImages), &held);
    if (bands < 2 || (!thinLines && images.size() < 2)) {
        // A single band image is of no use: it is not held while the marks are drawn.
        images.clear();
        TbnBandedDrawing::BandPainter inPlace(painter);
        drawMarks(inPlace, Band());
        return 1;
    }
    if (recordingBandImageBytes.load(std::memory_order_relaxed)) {
        for (qint64 most = mostBandImageBytes.load(); held > most;)
            if (mostBandImageBytes.compare_exchange_weak(most, held))
                break;
    }

    const TbnBandedDrawing::PainterState state(*painter);
    std::vector<LinesBandJob> jobs;
    jobs.reserve(size_t(bands));
    for (int i = 0; i < bands; ++i) {
        const int from = start + cuts[size_t(i)];
        const int to = start + cuts[size_t(i) + 1];
        LinesBandJob job;
        job.rect = rows ? QRect(bounds.left(), from, bounds.width(), to - from)
                        : QRect(from, bounds.top(), to - from, bounds.height());
        job.pixels = area & job.rect;
        job.band = BandAccess::make(split, from, to, device);
        jobs.push_back(job);
    }

    const int threads = thinLines ? TbnBandedDrawing::bandThreads(bands) : int(images.size());
    TbnBandedDrawing::runBands(bands, threads, [&](int i, int thread) {
        const LinesBandJob &job = jobs[size_t(i)];
        if (job.pixels.isEmpty())
            return;
        if (thinLines)
            drawThinBand(*image, job, state, drawMarks);
        else
            drawLinesBand(*image, images[size_t(thread)], bounds, job, state, drawMarks);
    });
    return bands;
}

} // namespace TbnBandedLines
