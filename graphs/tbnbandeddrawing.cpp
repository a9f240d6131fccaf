#include "tbnbandeddrawing.h"

#include "kvpen.h"
#include "tbnprocessors.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A band lower than this is not worth a thread of its own.
constexpr int MinimumBandRows = 16;

// Fewer alike rows than this are drawn: copying would save little.
constexpr int MinimumCopiedRows = 16;

std::atomic<int> forcedBands { 0 };

// For tests: how the helper threads' starts fail (none, refused, out of memory), and how
// many more may start before they do.
std::atomic<TbnBandedDrawing::HelperStartFailure> helperStartFailure { TbnBandedDrawing::HelperStartFailure::None };
std::atomic<int> helperStartsAllowed { 0 };

// Works out what the toolkit keeps in a brush's shared data and works out when first
// asked: a texture brush's image (from its pixmap), and the pictures of the pattern
// brushes, which the raster engine makes once for the whole program when it first
// fills with one.
void prepareBrush(const QBrush &brush)
{
    const Qt::BrushStyle style = brush.style();
    if (style == Qt::TexturePattern) {
        (void)brush.textureImage();
    } else if (style >= Qt::Dense1Pattern && style <= Qt::DiagCrossPattern) {
        static std::once_flag patterns;
        std::call_once(patterns, [] {
            QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&pixel);
            painter.fillRect(QRect(0, 0, 1, 1), QBrush(Qt::black, Qt::Dense4Pattern));
        });
    }
}

// Draws the marks into one band of the image: a painter of its own on an image object
// over the same pixels, limited to the band.
void drawBand(const QImage &raster, const QRegion &band, const TbnBandedDrawing::PainterState &state,
              const TbnBandedDrawing::DrawMarks &drawMarks)
{
    QImage image = TbnBandedDrawing::sameRaster(raster);
    TbnBandedDrawing::paintClipped(image, band, state, [&drawMarks](QPainter *painter) {
        TbnBandedDrawing::BandPainter bandPainter(painter);
        drawMarks(bandPainter);
    });
}

// The bands' first rows within bounds, then the row below the last band.
std::vector<int> equalBandEdges(const QRect &bounds, int bands)
{
    std::vector<int> edges;
    for (int i = 0; i <= bands; ++i)
        edges.push_back(bounds.top() + int(qint64(bounds.height()) * i / bands));
    return edges;
}

// Starts a helper's thread as std::thread does, which can fail in two ways: the memory
// for the thread's state cannot be had (std::bad_alloc, before any thread is asked for) or
// the system refuses the thread (std::system_error). Tests have either failure come here.
std::thread startHelperThread(std::function<void()> &&run)
{
    using TbnBandedDrawing::HelperStartFailure;
    const HelperStartFailure failure = helperStartFailure.load();
    if (failure != HelperStartFailure::None && helperStartsAllowed.fetch_sub(1) <= 0) {
        if (failure == HelperStartFailure::OutOfMemory)
            throw std::bad_alloc();
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "helper thread refused");
    }
    return std::thread(std::move(run));
}

// The helper threads of the banded drawings: threads of their own, rather than a pool
// of the toolkit's, so that a thread that cannot be started is known and simply not had,
// instead of being counted busy for ever (a pool cannot tell a thread that never ran, and
// waits for it at exit). A helper is started when a drawing asks for one and none is idle,
// and kept, idle, for the drawings after; at exit the helpers are ended and joined, idle
// by then or finishing their bands. Every hand-over goes through the one mutex.
class BandHelpers
{
public:
    static BandHelpers &instance()
    {
        static BandHelpers helpers;
        return helpers;
    }

    ~BandHelpers() { endAll(); }

    // Hands work to one helper that is idle, or to a new one while fewer than most
    // helpers exist; false when none is idle and no more may be started, or a new one
    // cannot be started (for any reason: the work is then dropped, and nothing of the
    // helper is kept). Never waits for the helper to run. The work must not throw.
    bool hand(std::function<void()> &&work, int most)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!idle.empty()) {
            Helper *helper = idle.back();
            idle.pop_back();
            helper->work = std::move(work);
            helper->wake.notify_one();
            return true;
        }
        if (int(helpers.size()) >= most)
            return false;
        try {
            // Room for the helper in both lists before its thread runs, so that neither
            // taking it in nor its going idle can fail.
            helpers.reserve(helpers.size() + 1);
            idle.reserve(helpers.size() + 1);
            auto helper = std::make_unique<Helper>();
            helper->work = std::move(work);
            Helper *serving = helper.get();
            helper->thread = startHelperThread([this, serving] { serve(serving); });
            helpers.push_back(std::move(helper));
        } catch (...) {
            return false;
        }
        return true;
    }

    // Ends and joins every helper, the busy ones once they have finished their work:
    // at exit.
    void endAll() { end(true); }

    // Ends and joins the idle helpers; busy ones go on serving.
    void endIdle() { end(false); }

    // How many helpers are idle.
    int idleCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(idle.size());
    }

    // How many helpers there are, idle or busy.
    int count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(helpers.size());
    }

private:
    struct Helper
    {
        std::thread thread;
        std::condition_variable wake;
        std::function<void()> work; // handed, not yet taken
        bool quit = false;          // leave once the work handed is done
    };

    BandHelpers() = default;

    void end(bool busyToo)
    {
        std::vector<std::unique_ptr<Helper>> ended;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto it = helpers.begin(); it != helpers.end();) {
                if (busyToo || std::find(idle.begin(), idle.end(), it->get()) != idle.end()) {
                    (*it)->quit = true;
                    (*it)->wake.notify_one();
                    ended.push_back(std::move(*it));
                    it = helpers.erase(it);
                } else {
                    ++it;
                }
            }
            idle.clear();
        }
        for (const auto &helper : ended)
            helper->thread.join();
    }

    void serve(Helper *helper)
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            helper->wake.wait(lock, [helper] { return helper->work || helper->quit; });
            if (!helper->work)
                return;
            std::function<void()> work = std::move(helper->work);
            helper->work = nullptr;
            lock.unlock();
            work();
            work = nullptr; // lets go of what the work holds before going idle
            lock.lock();
            if (helper->quit)
                return;
            idle.push_back(helper);
        }
    }

    std::mutex mutex;
    std::vector<std::unique_ptr<Helper>> helpers; // those idle, and those handed work
    std::vector<Helper *> idle;
};

} // namespace

namespace TbnBandedDrawing {

QRegion paintArea(QPainter *painter, const QImage &image)
{
    QRegion area(image.rect());
    const QRegion system = painter->paintEngine()->systemClip();
    if (!system.isEmpty())
        area &= system;
    return area;
}

QImage *rasterImage(QPainter *painter)
{
    QPaintEngine *engine = painter ? painter->paintEngine() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    QImage *image = static_cast<QImage *>(device);
    return image->isNull() ? nullptr : image;
}

PainterState::PainterState(const QPainter &from)
    : hints(from.renderHints()),
      transform(from.deviceTransform()),
      opacity(from.opacity()),
      composition(from.compositionMode()),
      backgroundMode(from.backgroundMode()),
      background(from.background()),
      brushOrigin(from.brushOrigin()),
      pen(shareWithBands(from.pen())),
      brush(shareWithBands(from.brush()))
{
}

BandPen shareWithBands(const QPen &pen)
{
    // The dash pattern is worked out from the style when first asked for.
    (void)pen.dashPattern();
    prepareBrush(pen.brush());
    return BandPen(pen);
}

BandBrush shareWithBands(const QBrush &brush)
{
    prepareBrush(brush);
    return BandBrush(brush);
}

template <>
BandPen BandPen::unshared() const
{
    return BandPen(unsharedPen(v));
}

template <>
BandBrush BandBrush::unshared() const
{
    return BandBrush(unsharedBrush(v));
}

void PainterState::applyTo(QPainter *painter) const
{
    painter->setRenderHints(painter->renderHints(), false);
    painter->setRenderHints(hints, true);
    painter->setWorldTransform(transform);
    painter->setOpacity(opacity);
    painter->setCompositionMode(composition);
    painter->setBackgroundMode(backgroundMode);
    painter->setBackground(background);
    painter->setBrushOrigin(brushOrigin);
    painter->setPen(pen.value());
    painter->setBrush(brush.value());
}

void paintClipped(QImage &image, const QRegion &clip, const PainterState &state,
                  const std::function<void(QPainter *)> &paint)
{
    QPaintEngine *engine = image.paintEngine();
    if (!engine)
        return;
    engine->setSystemClip(clip);
    QPainter painter(&image);
    state.applyTo(&painter);
    paint(&painter);
}

QImage sameRaster(const QImage &image)
{
    // constBits: reading must not detach the image the caller's engine draws into.
    return QImage(const_cast<uchar *>(image.constBits()), image.width(), image.height(), image.bytesPerLine(),
                  image.format());
}

void runBands(int count, int threads, const std::function<void(int, int)> &drawBand)
{
    if (count < 1)
        return;
    // What the threads share. A helper may start on it after the drawing has returned:
    // it keeps this alive, finds no band left and lets go of it without touching
    // drawBand, which it calls only for a band it took, and the caller waits for every
    // such band, also when a band or the handing out throws.
    struct Run
    {
        std::mutex mutex;
        std::condition_variable drawn;
        int next = 0; // the first band no thread has taken
        int count = 0;
        int helping = 0; // bands helpers took and have not finished
        std::exception_ptr failure; // the first exception caught, on any thread
        const std::function<void(int, int)> *drawBand = nullptr;

        // The next band, or -1 when none is left; a helper's band counts as being drawn
        // until it finishes.
        int take(bool byHelper)
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (next >= count)
                return -1;
            if (byHelper)
                ++helping;
            return next++;
        }

        // A helper's band is drawn, or threw.
        void finish(const std::exception_ptr &thrown)
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                --helping;
                if (thrown)
                    failed(thrown);
            }
            drawn.notify_one();
        }

        // Something threw, on any thread, as soon as it is caught: no band is begun after
        // it, and the first exception caught is the one the caller gets. The lock is held.
        void failed(const std::exception_ptr &thrown)
        {
            next = count;
            if (!failure)
                failure = thrown;
        }
    };
    const auto run = std::make_shared<Run>();
    run->count = count;
    run->drawBand = &drawBand;
    threads = std::max(1, std::min(threads, count));
    try {
        for (int thread = 1; thread < threads; ++thread) {
            const auto help = [run, thread] {
                for (int band = run->take(true); band >= 0; band = run->take(true)) {
                    std::exception_ptr thrown;
                    try {
                        (*run->drawBand)(band, thread);
                    } catch (...) {
                        thrown = std::current_exception();
                    }
                    run->finish(thrown);
                }
            };
            // No helper to be had (all busy with other drawings, or none can be started):
            // the bands are left to the threads there are rather than queued.
            if (!BandHelpers::instance().hand(help, threads - 1))
                break;
        }
        for (int band = run->take(false); band >= 0; band = run->take(false))
            drawBand(band, 0);
    } catch (...) {
        std::lock_guard<std::mutex> lock(run->mutex);
        run->failed(std::current_exception());
    }
    // No band is left to begin now, and the bands helpers began are finished before this
    // frame (and drawBand with it) goes.
    std::unique_lock<std::mutex> lock(run->mutex);
    run->drawn.wait(lock, [&] { return run->helping == 0; });
    const std::exception_ptr failure = run->failure;
    lock.unlock();
    if (failure)
        std::rethrow_exception(failure);
}

bool markReach(const QRectF &bounds, const QPen &pen, const QTransform &transform, QRectF *device)
{
    qreal w = 0;
    if (pen.style() != Qt::NoPen)
        w = (pen.widthF() > 0 ? pen.widthF() : 1.0) * std::max(qreal(1), pen.miterLimit() / 2);
    if (!std::isfinite(w))
        return false;
    const qreal m = 3 + (pen.style() != Qt::NoPen && pen.isCosmetic() ? w : 0);
    *device = transform.mapRect(bounds.normalized().adjusted(-w, -w, w, w)).adjusted(-m, -m, m, m);
    return std::isfinite(device->top()) && std::isfinite(device->bottom()) && std::isfinite(device->left())
        && std::isfinite(device->right());
}

BandFilter::BandFilter(const BandPainter &bandPainter)
{
    const QPainter &painter = bandPainter.painter();
    QPaintEngine *engine = painter.isActive() ? painter.paintEngine() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster)
        return;
    const QRegion clip = engine->systemClip();
    if (clip.isEmpty())
        return;
    everywhere = false;
    band = clip.boundingRect();
    transform = painter.deviceTransform();
}

bool BandFilter::misses(const QRectF &bounds, const QPen &pen) const
{
    if (everywhere)
        return false;
    QRectF device;
    if (!markReach(bounds, pen, transform, &device))
        return false;
    return device.bottom() < band.top() || device.top() > band.bottom() + 1;
}

int bandCount(int rows)
{
    const int forced = forcedBands.load();
    const int wanted = forced > 0 ? forced : tbnUsableProcessors();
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

int bandThreads(int bands)
{
    return std::max(1, std::min(bands, tbnUsableProcessors()));
}

void failHelperStarts(HelperStartFailure failure, int allowed)
{
    helperStartsAllowed.store(std::max(0, allowed));
    helperStartFailure.store(failure);
    if (failure != HelperStartFailure::None)
        BandHelpers::instance().endIdle();
}

int idleHelpers()
{
    return BandHelpers::instance().idleCount();
}

int helperThreads()
{
    return BandHelpers::instance().count();
}

} // namespace TbnBandedDrawing

namespace {

// Draws the marks in bands, of equal height or, with markBounds, of about equal work.
int drawInBands(QPainter *painter, int markCount, const TbnBandedDrawing::DrawMarks &drawMarks,
                const QVector<QRectF> *markBounds, const QPen *pen)
{
    if (!painter || !drawMarks)
        return 0;
    QImage *image = painter->isActive() && !painter->hasClipping() ? TbnBandedDrawing::rasterImage(painter) : nullptr;
    const bool many = markCount >= TbnBandedDrawing::MinimumMarks || forcedBands.load() > 0;
    const QRegion area = image && many ? TbnBandedDrawing::paintArea(painter, *image) : QRegion();
    const QRect bounds = area.boundingRect();
    const int bands = image && many && !bounds.isEmpty() ? TbnBandedDrawing::bandCount(bounds.height()) : 1;
    if (bands < 2) {
        TbnBandedDrawing::BandPainter inPlace(painter);
        drawMarks(inPlace);
        return 1;
    }

    std::vector<int> edges;
    if (markBounds) {
        // The marks' reach in rows of the area.
        const QTransform transform = painter->deviceTransform();
        QVector<QRectF> rows;
        rows.reserve(markBounds->size());
        for (const QRectF &b : *markBounds) {
            QRectF device;
            if (!TbnBandedDrawing::markReach(b, *pen, transform, &device))
                device = QRectF(0, bounds.top(), 1, bounds.height());
            rows.append(device.translated(0, -bounds.top()));
        }
        for (int top : TbnBandedDrawing::balancedBandEdges(bounds.height(), bands, rows))
            edges.push_back(bounds.top() + top);
    } else {
        edges = equalBandEdges(bounds, bands);
    }

    const TbnBandedDrawing::PainterState state(*painter);
    std::vector<QRegion> regions;
    regions.reserve(edges.size());
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        regions.push_back(area & QRect(bounds.left(), edges[i], bounds.width(), edges[i + 1] - edges[i]));
    const int count = int(regions.size());
    TbnBandedDrawing::runBands(count, TbnBandedDrawing::bandThreads(count), [&](int i, int) {
        if (!regions[size_t(i)].isEmpty())
            drawBand(*image, regions[size_t(i)], state, drawMarks);
    });
    return count;
}

} // namespace

namespace TbnBandedDrawing {

int draw(QPainter *painter, int markCount, const DrawMarks &drawMarks)
{
    return drawInBands(painter, markCount, drawMarks, nullptr, nullptr);
}

int draw(QPainter *painter, const QVector<QRectF> &markBounds, const BandPen &pen, const DrawMarks &drawMarks)
{
    return drawInBands(painter, markBounds.size(), drawMarks, &markBounds, &pen.value());
}

int drawAlikeRows(QPainter *painter, int markCount, const QRectF &box, const QPen &pen, const DrawMarks &drawMarks)
{
    if (!painter || !drawMarks)
        return 0;
    const auto inBands = [&] {
        draw(painter, markCount, drawMarks);
        return 0;
    };
    const int forced = forcedBands.load();
    QImage *image = painter->isActive() && !painter->hasClipping() ? rasterImage(painter) : nullptr;
    if (!image || forced == 1 || (markCount < MinimumMarks && forced == 0) || image->depth() % 8 != 0)
        return inBands();
    const QTransform transform = painter->deviceTransform();
    QRectF reach;
    if (transform.type() > QTransform::TxScale || !markReach(box, pen, transform, &reach))
        return inBands();

    // The rows no edge of box can reach, and the columns the marks reach in them.
    const QRectF device = transform.mapRect(box.normalized());
    const double inset = reach.bottom() - device.bottom();
    const auto clamp = [](double v, int lo, int hi) { return int(std::max(double(lo), std::min(double(hi), v))); };
    const int first = clamp(std::ceil(device.top() + inset), 0, image->height());
    const int end = clamp(std::floor(device.bottom() - inset), 0, image->height());
    const int left = clamp(std::floor(reach.left()), 0, image->width());
    const int right = clamp(std::ceil(reach.right()) + 1, 0, image->width());
    if (end - first < MinimumCopiedRows || left >= right)
        return inBands();
    const QRect alike(left, first, right - left, end - first);
    const QRegion area = paintArea(painter, *image);
    if (!(QRegion(alike) - area).isEmpty())
        return inBands();
    // Copies of the first row come out as drawing them would only over rows that were
    // the same before.
    const int bytesPerPixel = image->depth() / 8;
    const size_t rowBytes = size_t(alike.width()) * size_t(bytesPerPixel);
    const auto row = [&](int y) {
        // constScanLine: the pixels the caller's engine draws into, without detaching them.
        return const_cast<uchar *>(image->constScanLine(y)) + size_t(left) * size_t(bytesPerPixel);
    };
    for (int y = first + 1; y < end; ++y)
        if (std::memcmp(row(y), row(first), rowBytes) != 0)
            return inBands();

    const QRect bounds = area.boundingRect();
    const QRegion parts[2] = { area & QRect(bounds.left(), bounds.top(), bounds.width(), first + 1 - bounds.top()),
                               area & QRect(bounds.left(), end, bounds.width(), bounds.bottom() + 1 - end) };
    const PainterState state(*painter);
    // On a process held to one processor both parts are drawn here, one after the other.
    runBands(2, bandThreads(2), [&](int i, int) {
        if (!parts[i].isEmpty())
            drawBand(*image, parts[i], state, drawMarks);
    });
    for (int y = first + 1; y < end; ++y)
        std::memcpy(row(y), row(first), rowBytes);
    return end - first - 1;
}

QVector<int> balancedBandEdges(int rows, int bands, const QVector<QRectF> &markRows)
{
    QVector<int> edges { 0 };
    if (rows < 1)
        return edges;
    bands = std::max(1, std::min(bands, rows));
    // Per mark: walk, the rows of its outline (walked in every band it touches, inside
    // or not); per row y: cells, what the marks over y cost in a band holding y. A row
    // inside costs about eight times a row walked outside, and a mark wider than high
    // crosses width / height cells in each of its rows.
    constexpr double CellWork = 8;
    std::vector<double> walkEndingBy(size_t(rows) + 1, 0.0); // marks whose last row is < k
    std::vector<double> walkStartingFrom(size_t(rows) + 2, 0.0); // marks whose first row is >= k
    std::vector<double> cells(size_t(rows) + 1, 0.0);
    double walkTotal = 0;
    for (const QRectF &m : markRows) {
        // A band over rows lo..hi touches the mark when the mark's reach meets the rows'
        // lower edges lo..hi + 1: its rows are ceil(top) - 1 .. floor(bottom).
        const auto row = [rows](double y) { return int(std::max(0.0, std::min(double(rows), y))); };
        const int first = std::isfinite(m.top()) ? row(std::ceil(m.top()) - 1) : 0;
        const int end = std::isfinite(m.bottom()) ? row(std::floor(m.bottom()) + 1) : rows;
        if (first >= end)
            continue;
        const double height = std::isfinite(m.height()) ? std::min(std::max(m.height(), 1.0), 1e9) : 1e9;
        const double width = std::isfinite(m.width()) ? std::min(std::max(m.width(), 0.0), 1e9) : 1e9;
        walkTotal += height;
        walkEndingBy[size_t(end)] += height;
        walkStartingFrom[size_t(first)] += height;
        const double perRow = CellWork * (1 + width / height);
        cells[size_t(first)] += perRow;
        cells[size_t(end)] -= perRow;
    }
    for (int k = 1; k <= rows; ++k)
        walkEndingBy[size_t(k)] += walkEndingBy[size_t(k) - 1];
    for (int k = rows - 1; k >= 0; --k)
        walkStartingFrom[size_t(k)] += walkStartingFrom[size_t(k) + 1];
    // cellsAbove[k]: the cells of rows 0..k - 1.
    std::vector<double> cellsAbove(size_t(rows) + 1, 0.0);
    double running = 0;
    for (int y = 0; y < rows; ++y) {
        running += cells[size_t(y)];
        cellsAbove[size_t(y) + 1] = cellsAbove[size_t(y)] + running;
    }
    // The work of the band over rows lo..hi - 1, and for every row a thousandth of an
    // average row's work, so that rows no mark covers are shared out by height.
    const double marksWork = walkTotal + cellsAbove[size_t(rows)];
    const double rowShare = (marksWork > 0 ? marksWork / rows : 1.0) * 1e-3;
    const auto work = [&](int lo, int hi) {
        return walkTotal - walkEndingBy[size_t(lo)] - walkStartingFrom[size_t(hi)] + cellsAbove[size_t(hi)]
            - cellsAbove[size_t(lo)] + rowShare * (hi - lo);
    };
    // Bands taken from the top, each with as many rows as it may take without holding
    // more than limit; the least limit that needs no more than bands bands is found by
    // halving.
    const auto share = [&](double limit, QVector<int> *out) {
        int count = 0;
        int lo = 0;
        while (lo < rows) {
            int hi = lo + 1;
            while (hi < rows && work(lo, hi + 1) <= limit)
                ++hi;
            ++count;
            if (out)
                out->append(hi);
            lo = hi;
        }
        return count;
    };
    double low = 0;
    double high = work(0, rows);
    for (int i = 0; i < 60 && high - low > high * 1e-6; ++i) {
        const double mid = (low + high) / 2;
        if (share(mid, nullptr) <= bands)
            high = mid;
        else
            low = mid;
    }
    share(high, &edges);
    return edges;
}

} // namespace TbnBandedDrawing
