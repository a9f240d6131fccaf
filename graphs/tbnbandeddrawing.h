#ifndef TBNBANDEDDRAWING_H
#define TBNBANDEDDRAWING_H

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <functional>

class QImage;
class QLineF;
class QPointF;
class QRectF;

// Draws the many marks of a graph on several threads when the painter paints onto a
// raster image (an image, or a widget's backing store in a paint event). Each thread
// draws every mark, but only into its own horizontal band of the image: whole rows,
// full width, with the same transform and painter state, so every pixel still
// receives the same marks in the same order and the picture is the one a single
// painter would draw. Other painters (printers, SVG, pictures), a painter with a clip
// of its own and a few marks are drawn in place on the calling thread.
//
// The draw function is called once per band, from several threads at once: it may
// only read what the caller computed beforehand (geometry, pens, brushes), set the
// painter it is handed and draw shapes with it, never texts (a text's outline made
// beforehand is a shape). Its state changes stay on the band painters: the caller's
// painter keeps its pen and brush. The call returns when every band is drawn; it never
// waits for a thread to be had (the calling thread draws every band no other thread has
// taken on).
namespace TbnBandedDrawing {

template <typename T>
class BandShared;
using BandPen = BandShared<QPen>;
using BandBrush = BandShared<QBrush>;

BandPen shareWithBands(const QPen &pen);
BandBrush shareWithBands(const QBrush &brush);

// A pen or brush (or, beside the band marker drawing, a series: TbnBandedMarkers) the
// bands' threads may draw with at once. Copies of a pen or brush share their data, and
// the toolkit works some of it out only when first asked and writes it there (a pen's
// dash pattern, a texture brush's image, the pictures of the pattern brushes): threads
// drawing with copies of one pen would write it at once. Only shareWithBands makes
// these, having worked all that out on the calling thread, and the band painter takes
// pens and brushes in no other form, so none reaches a band unprepared. Copies stay
// prepared; unshared() gives a copy with data of its own, for a band that sets it for
// mark after mark (see unsharedPen). A default one is the default solid pen or no
// brush, with nothing to work out.
template <typename T>
class BandShared
{
public:
    BandShared() = default;
    const T &value() const { return v; }
    BandShared unshared() const;

private:
    friend BandPen shareWithBands(const QPen &pen);
    friend BandBrush shareWithBands(const QBrush &brush);
    // The series' markers and arrowheads (tbnbandedmarkers.cpp) make theirs through it.
    friend struct BandMarkerAccess;
    explicit BandShared(const T &value) : v(value) {}
    T v;
};

template <>
BandPen BandPen::unshared() const;
template <>
BandBrush BandBrush::unshared() const;

// The painter a band is drawn with (or the caller's own, when the marks are drawn in
// place): it takes pens and brushes only as prepared above.
class BandPainter
{
public:
    explicit BandPainter(QPainter *painter) : q(painter) {}

    void setPen(const BandPen &pen) { q->setPen(pen.value()); }
    void setNoPen() { q->setPen(Qt::NoPen); }
    void setBrush(const BandBrush &brush) { q->setBrush(brush.value()); }
    void setNoBrush() { q->setBrush(Qt::NoBrush); }

    void drawLine(const QLineF &line) { q->drawLine(line); }
    void drawRect(const QRectF &rect) { q->drawRect(rect); }
    void drawPolygon(const QPointF *points, int count, Qt::FillRule rule) { q->drawPolygon(points, count, rule); }
    void drawPolyline(const QPointF *points, int count) { q->drawPolyline(points, count); }
    void drawPie(const QRectF &rect, int start, int span) { q->drawPie(rect, start, span); }
    // A solid colour: nothing in it is worked out lazily.
    void fillRect(const QRectF &rect, const QColor &colour) { q->fillRect(rect, colour); }
    // An outline placed by transform over the painter's own (a turned label's letters,
    // made and filled once on the calling thread beforehand, so that filling it only reads
    // it).
    void fillPath(const QPainterPath &path, const QTransform &transform, const BandBrush &brush)
    {
        if (path.isEmpty())
            return;
        const QTransform kept = q->transform();
        q->setTransform(transform, true);
        q->fillPath(path, brush.value());
        q->setTransform(kept);
    }

    // What the painter draws into, for telling which marks miss the band.
    const QPainter &painter() const { return *q; }

private:
    // Draws the series' markers and arrowheads (TbnBandedMarkers), which set the
    // painter from values prepared for the bands alone.
    friend struct BandMarkerAccess;
    QPainter *q;
};

using DrawMarks = std::function<void(BandPainter &)>;

// Fewer marks than this are drawn in place: threads would cost more than they save.
constexpr int MinimumMarks = 1000;

// Draws the marks; returns the number of bands they were drawn in (1: in place). The
// bands are of equal height.
int draw(QPainter *painter, int markCount, const DrawMarks &drawMarks);

// Draws the marks as above, with bands of unequal height that hold about as much work
// each: where many marks overlap, as at the centre of a pie, the bands are lower.
// markBounds holds each mark's shape in the painter's coordinates; every mark is
// outlined with pen (Qt::NoPen for fills alone).
int draw(QPainter *painter, const QVector<QRectF> &markBounds, const BandPen &pen, const DrawMarks &drawMarks);

// Draws marks of which every device row inside box, away from its top and bottom, comes
// out the same: axis-aligned rectangles that all run from box's top to its bottom, as
// the segments of a divided bar do, each outlined with a solid pen no wider than pen
// (or none) and filled with a solid colour (or not at all), and nothing else. One of
// those rows is drawn with the rows above, the rows below are drawn apart (on a second
// thread), and the drawn row is copied to the others: every mark crosses hundreds of
// rows that would otherwise each be drawn alike. The rows copied are those the pen,
// its joins and antialiasing cannot reach from box's top and bottom edges. Copying
// needs what banding needs (a raster image, no painter clip, many marks), no rotation
// or shear, a paint area holding the whole of those rows, and the same pixels in
// them before; otherwise the marks are drawn as draw(painter, markCount, drawMarks)
// draws them. Returns the number of rows copied rather than drawn (0: none).
int drawAlikeRows(QPainter *painter, int markCount, const QRectF &box, const QPen &pen, const DrawMarks &drawMarks);

// Rows 0..rows - 1 shared into at most bands bands of about equal work: the first row
// of each band, then rows. markRows holds what each mark can reach, in device pixels
// counted from row 0. Rasterising a mark costs, in every band it touches, a walk along
// all the rows of its outline, and for each of its rows inside the band the cells its
// edges cross there.
QVector<int> balancedBandEdges(int rows, int bands, const QVector<QRectF> &markRows);

// The number of bands a raster of that many rows is shared into: one per processor
// this process may run on, and no more than would each be a few rows high were they
// of equal height.
int bandCount(int rows);

// The threads that draw that many bands at most, the calling thread included: one per
// processor this process may run on (tbnUsableProcessors), and no more than bands.
int bandThreads(int bands);

// Tells a draw function which marks cannot touch the rows its painter draws into, so
// that a band skips the marks that lie wholly in other bands. A mark is skipped only
// when its shape, widened by its pen and a margin for antialiasing, lies outside the
// band; a painter that draws everywhere (in place) skips nothing.
class BandFilter
{
public:
    explicit BandFilter(const BandPainter &painter);
    // bounds: the mark's shape in the painter's own coordinates; pen: the pen it is
    // outlined with (Qt::NoPen for a fill alone).
    bool misses(const QRectF &bounds, const QPen &pen) const;

private:
    bool everywhere = true;
    QRect band;
    QTransform transform;
};

// For tests and benchmarks: bands > 0 draws every raster painting with that many
// bands, whatever the number of marks; 0 returns to the automatic choice. 1 draws
// everything in place.
void setForcedBands(int bands);

// Whether setForcedBands holds a number of bands.
bool bandsForced();

// For tests: how a helper thread's start fails. With a failure set, the helper threads
// kept idle from earlier drawings are ended, allowed more may start, and every start after
// them fails as when the system refuses a new thread (Refused: std::system_error) or the
// memory for the thread's state cannot be had (OutOfMemory: std::bad_alloc). None lets
// helpers start again.
enum class HelperStartFailure { None, Refused, OutOfMemory };
void failHelperStarts(HelperStartFailure failure, int allowed = 0);

// For tests: the helper threads kept idle for the next drawing.
int idleHelpers();

// For tests: the helper threads there are, idle or still serving a drawing.
int helperThreads();

// The building blocks of the banded painters (these and TbnBandedLines).

// The image a raster painter paints into, or null: a widget's painter is redirected
// to its backing store, whose paint device is an image.
QImage *rasterImage(QPainter *painter);

// What a painter onto that image may touch, in device pixels: the whole image, or
// the region a paint event repaints.
QRegion paintArea(QPainter *painter, const QImage &image);

// What a band painter takes over from the painter it stands in for, read once on the
// calling thread and then only read by the band threads.
class PainterState
{
public:
    explicit PainterState(const QPainter &from);
    void applyTo(QPainter *painter) const;

private:
    QPainter::RenderHints hints;
    QTransform transform;
    qreal opacity;
    QPainter::CompositionMode composition;
    Qt::BGMode backgroundMode;
    QBrush background;
    QPointF brushOrigin;
    BandPen pen;
    BandBrush brush;
};

// Paints into image through a painter limited by the engine's system clip (the clip a
// widget's paint event sets) rather than by a painter clip, so that the raster engine
// takes the same paths as for the unclipped painter it stands in for; the painter is
// set up as state says before paint is called.
void paintClipped(QImage &image, const QRegion &clip, const PainterState &state,
                  const std::function<void(QPainter *)> &paint);

// The image over the pixels the painter's engine draws into, without detaching them.
QImage sameRaster(const QImage &image);

// Runs drawBand(band, thread) for the bands 0 .. count - 1 on at most threads threads:
// the calling thread (thread 0) and helper threads (1 .. threads - 1), each taking on
// the next band no thread has taken yet. The helpers are threads of the banded
// drawings' own, kept between drawings: idle ones are handed the bands, and new ones
// started while fewer than threads - 1 exist. They are asked for, not waited for: the
// calling thread draws every band none of them has taken, then waits only for the
// bands they started, so a thread that cannot be started (std::system_error,
// std::bad_alloc), helpers busy with drawings on other threads, or a helper that comes
// late cost the drawing only their help. Returns when every band is drawn (the marks'
// data must stay as it is until then); a thread never draws two bands at once. When a
// band throws, on any thread, or handing the bands out does, no band is begun once the
// exception is caught, the bands begun are finished, and then the exception caught first
// (whichever thread threw it) is thrown on the calling thread. At exit the helpers are
// ended and joined once idle; a thread that never started is not waited for.
void runBands(int count, int threads, const std::function<void(int band, int thread)> &drawBand);

// The device pixels a mark's drawing can reach: its shape (in the painter's own
// coordinates) widened by the whole pen width (more than the half of it that square
// caps and joins up to the pen's miter limit reach), then by 3 device pixels for
// antialiasing and the curves' flattening, and for a cosmetic pen, whose width is in
// device pixels whatever the transform, by its width again. False when that reach is
// not finite.
bool markReach(const QRectF &bounds, const QPen &pen, const QTransform &transform, QRectF *device);

} // namespace TbnBandedDrawing

#endif
