#ifndef TBNBANDEDDRAWING_H
#define TBNBANDEDDRAWING_H

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <functional>

class QImage;
class QRectF;
class QThreadPool;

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
// painter it is handed and draw shapes with it, never texts. Its state changes stay on
// the band painters: the caller's painter keeps its pen and brush. The call returns
// when every band is drawn.
namespace TbnBandedDrawing {

using DrawMarks = std::function<void(QPainter *)>;

// Fewer marks than this are drawn in place: threads would cost more than they save.
constexpr int MinimumMarks = 1000;

// Draws the marks; returns the number of bands they were drawn in (1: in place). The
// bands are of equal height.
int draw(QPainter *painter, int markCount, const DrawMarks &drawMarks);

// Draws the marks as above, with bands of unequal height that hold about as much work
// each: where many marks overlap, as at the centre of a pie, the bands are lower.
// markBounds holds each mark's shape in the painter's coordinates; every mark is
// outlined with pen (Qt::NoPen for fills alone).
int draw(QPainter *painter, const QVector<QRectF> &markBounds, const QPen &pen, const DrawMarks &drawMarks);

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

// Tells a draw function which marks cannot touch the rows its painter draws into, so
// that a band skips the marks that lie wholly in other bands. A mark is skipped only
// when its shape, widened by its pen and a margin for antialiasing, lies outside the
// band; a painter that draws everywhere (in place) skips nothing.
class BandFilter
{
public:
    explicit BandFilter(QPainter *painter);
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

// The building blocks of the banded painters (these and TbnBandedLines).

// A pen works out its dash pattern when first asked and writes it into the data its
// copies share, so band threads drawing with copies of one dashed pen would write it at
// once. Every pen a draw function sets is first passed here, on the calling thread;
// the band threads' copies then only read the pattern.
void shareWithBands(const QPen &pen);

// The threads that draw bands: a pool of the program's own, apart from the
// application's global pool, so that drawing never waits behind other work.
QThreadPool *threadPool();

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
    QPen pen;
    QBrush brush;
};

// Paints into image through a painter limited by the engine's system clip (the clip a
// widget's paint event sets) rather than by a painter clip, so that the raster engine
// takes the same paths as for the unclipped painter it stands in for; the painter is
// set up as state says before paint is called.
void paintClipped(QImage &image, const QRegion &clip, const PainterState &state,
                  const std::function<void(QPainter *)> &paint);

// The image over the pixels the painter's engine draws into, without detaching them.
QImage sameRaster(const QImage &image);

// Runs drawBand for the bands 0 .. count - 1: the first on the calling thread, the
// others on the pool, and returns when every band is drawn (the marks' data must stay
// as it is until then).
void runBands(int count, const std::function<void(int)> &drawBand);

// The device pixels a mark's drawing can reach: its shape (in the painter's own
// coordinates) widened by the whole pen width (more than the half of it that square
// caps and joins up to the pen's miter limit reach), then by 3 device pixels for
// antialiasing and the curves' flattening, and for a cosmetic pen, whose width is in
// device pixels whatever the transform, by its width again. False when that reach is
// not finite.
bool markReach(const QRectF &bounds, const QPen &pen, const QTransform &transform, QRectF *device);

} // namespace TbnBandedDrawing

#endif
