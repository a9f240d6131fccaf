#include "tbnbandeddrawing.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <vector>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

// A band lower than this is not worth a thread of its own.
constexpr int MinimumBandRows = 16;

std::atomic<int> forcedBands { 0 };

// The threads that draw bands: a pool of our own, so that drawing never waits behind
// other work queued on the application's global pool.
Q_GLOBAL_STATIC(QThreadPool, bandPool)

int processorCount()
{
    int n = QThread::idealThreadCount();
#ifdef Q_OS_LINUX
    // A process pinned to some of the processors (taskset, a container's CPU set) gains
    // nothing from more threads than it may run at once.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int allowed = CPU_COUNT(&set);
        if (allowed > 0)
            n = n > 0 ? std::min(n, allowed) : allowed;
    }
#endif
    return std::max(1, n);
}

// The image a raster painter paints into, or null: a widget's painter is redirected to
// its backing store, whose paint device is an image.
QImage *rasterImage(QPainter *painter)
{
    QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    QImage *image = static_cast<QImage *>(device);
    return image->isNull() ? nullptr : image;
}

// What a band painter takes over from the painter it stands in for, read once on the
// calling thread.
struct PainterState
{
    explicit PainterState(const QPainter &from)
        : hints(from.renderHints()),
          transform(from.deviceTransform()),
          opacity(from.opacity()),
          composition(from.compositionMode()),
          backgroundMode(from.backgroundMode()),
          background(from.background()),
          brushOrigin(from.brushOrigin()),
          pen(from.pen()),
          brush(from.brush())
    {
    }
    QPainter::RenderHints hints;
    QTransform transform;
    qreal opacity;
    QPainter::CompositionMode composition;
    Qt::BGMode backgroundMode;
    QBrush background;
    QPointF brushOrigin;
    QPen pen;
    QBrush brush;
};

// The layout of the image's pixels.
struct Raster
{
    uchar *pixels;
    int width;
    int height;
    int bytesPerLine;
    QImage::Format format;
};

// Draws the marks into one band of the image: a painter of its own on an image object
// over the same pixels, limited to the band by the engine's system clip (the clip a
// widget's paint event sets) rather than by a painter clip, so that the raster engine
// takes the same paths as for the unclipped painter it stands in for.
void drawBand(const Raster &raster, const QRegion &band, const PainterState &state,
              const TbnBandedDrawing::DrawMarks &drawMarks)
{
    QImage image(raster.pixels, raster.width, raster.height, raster.bytesPerLine, raster.format);
    QPaintEngine *engine = image.paintEngine();
    if (!engine)
        return;
    engine->setSystemClip(band);
    QPainter painter(&image);
    painter.setRenderHints(painter.renderHints(), false);
    painter.setRenderHints(state.hints, true);
    painter.setWorldTransform(state.transform);
    painter.setOpacity(state.opacity);
    painter.setCompositionMode(state.composition);
    painter.setBackgroundMode(state.backgroundMode);
    painter.setBackground(state.background);
    painter.setBrushOrigin(state.brushOrigin);
    painter.setPen(state.pen);
    painter.setBrush(state.brush);
    drawMarks(&painter);
}

} // namespace

namespace TbnBandedDrawing {

BandFilter::BandFilter(QPainter *painter)
{
    QPaintEngine *engine = painter && painter->isActive() ? painter->paintEngine() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster)
        return;
    const QRegion clip = engine->systemClip();
    if (clip.isEmpty())
        return;
    everywhere = false;
    band = clip.boundingRect();
    transform = painter->deviceTransform();
}

bool BandFilter::misses(const QRectF &bounds, const QPen &pen) const
{
    if (everywhere)
        return false;
    // Widened by the whole pen width (more than the half of it that square caps and
    // joins up to the pen's miter limit reach), then by 3 device pixels for
    // antialiasing and the curves' flattening, and for a cosmetic pen, whose width is in
    // device pixels whatever the transform, by its width again.
    qreal w = 0;
    if (pen.style() != Qt::NoPen)
        w = (pen.widthF() > 0 ? pen.widthF() : 1.0) * std::max(qreal(1), pen.miterLimit() / 2);
    if (!std::isfinite(w))
        return false;
    const qreal m = 3 + (pen.style() != Qt::NoPen && pen.isCosmetic() ? w : 0);
    const QRectF device = transform.mapRect(bounds.normalized().adjusted(-w, -w, w, w)).adjusted(-m, -m, m, m);
    if (!std::isfinite(device.top()) || !std::isfinite(device.bottom()))
        return false;
    return device.bottom() < band.top() || device.top() > band.bottom() + 1;
}

int bandCount(int rows)
{
    const int forced = forcedBands.load();
    const int wanted = forced > 0 ? forced : processorCount();
    const int fit = forced > 0 ? rows : rows / MinimumBandRows;
    return std::max(1, std::min(wanted, fit));
}

void setForcedBands(int bands)
{
    forcedBands.store(std::max(0, bands));
}

bool bandsForced()
{
    return forcedBands.load() > 0;
}

int draw(QPainter *painter, int markCount, const DrawMarks &drawMarks)
{
    if (!painter || !drawMarks)
        return 0;
    QImage *image = painter->isActive() && !painter->hasClipping() ? rasterImage(painter) : nullptr;
    const bool many = markCount >= MinimumMarks || forcedBands.load() > 0;
    QRegion area;
    if (image && many) {
        // What the painter may touch: the whole image, or the region a paint event
        // repaints, in device pixels.
        area = QRegion(image->rect());
        const QRegion system = painter->paintEngine()->systemClip();
        if (!system.isEmpty())
            area &= system;
    }
    const QRect bounds = area.boundingRect();
    const int bands = image && many && !bounds.isEmpty() ? bandCount(bounds.height()) : 1;
    if (bands < 2) {
        drawMarks(painter);
        return 1;
    }

    // The pixels as the painter's engine sees them: constBits does not detach the image
    // that the engine is drawing into.
    const Raster raster { const_cast<uchar *>(image->constBits()), image->width(), image->height(),
                          image->bytesPerLine(), image->format() };
    const PainterState state(*painter);
    std::vector<QRegion> regions;
    regions.reserve(bands);
    for (int i = 0; i < bands; ++i) {
        const int top = bounds.top() + int(qint64(bounds.height()) * i / bands);
        const int bottom = bounds.top() + int(qint64(bounds.height()) * (i + 1) / bands);
        regions.push_back(area & QRect(bounds.left(), top, bounds.width(), bottom - top));
    }

    // The calling thread draws the first band itself and then waits for the others: the
    // marks' data must stay as it is until every band is drawn.
    QSemaphore done;
    int queued = 0;
    for (int i = 1; i < bands; ++i) {
        if (regions[i].isEmpty())
            continue;
        const QRegion band = regions[i];
        bandPool()->start(QRunnable::create([&raster, band, &state, &drawMarks, &done] {
            drawBand(raster, band, state, drawMarks);
            done.release();
        }));
        ++queued;
    }
    if (!regions[0].isEmpty())
        drawBand(raster, regions[0], state, drawMarks);
    done.acquire(queued);
    return bands;
}

} // namespace TbnBandedDrawing
