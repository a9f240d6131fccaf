#ifndef TBNBANDEDLINES_H
#define TBNBANDEDLINES_H

#include <QRect>
#include <QRectF>
#include <QTransform>
#include <QtGlobal>

#include <functional>
#include <vector>

#include "tbnbandeddrawing.h"

class QPainter;
class QPen;

// Draws many long lines (and the small marks beside them) on several threads with
// the pixels a single painter draws.
//
// Lines thinner than a pixel go through the raster engine's thin-line path, which
// clips every pixel alone: a band limited to its own pixels by the engine's system
// clip (as in TbnBandedDrawing) draws them as the single painter does, and draws only
// its part of each line.
//
// The engine's path for wider lines clips each line to the rectangle the painter may
// draw in before it rasterises it: a line cut there is shortened and its width worked
// out again, and its rows are stepped from the cut, so the pixels it keeps differ
// from those of the whole line, and a band clipped to its own pixels would cut every
// line that leaves it. For such lines every band thread paints into an image of its
// own as large as the one painted, through a clip whose bounding rectangle is the
// painter's whole drawing area: the band's pixels and the area's first and last
// columns. The engine then clips every line to the very rectangle the single painter
// clips it to, and paints only the band's pixels and those columns; the band's pixels
// are copied in before and back after, and what lands on the columns outside the band
// is dropped. A wide line is thus rasterised whole by every band it crosses.
//
// Either way the bands run across the lines' length (columns for lines that run up
// the page, rows for lines that run along it), and are cut where the work of the
// marks reaching into them is even.
//
// The draw function runs once per band, on several threads at once, as for
// TbnBandedDrawing::draw: it may only read what the caller computed beforehand, set
// the painter it is handed and draw shapes (no texts) with it, drawing every mark in
// the same order; it is told its band so that it may skip the marks that lie wholly
// outside it. Painters other than raster images, a painter with a clip of its own and
// few marks draw in place on the calling thread, skipping nothing. The number of
// bands is TbnBandedDrawing's (setForcedBands included).
namespace TbnBandedLines {

enum class Split {
    Rows,   // bands of whole rows, for lines that run mostly across the page
    Columns // bands of whole columns, for lines that run mostly up the page
};

// The part of the raster a draw function paints.
class Band
{
public:
    Band() = default;
    // bounds: the mark's shape in the painter's own coordinates; pen: the pen it is
    // outlined with (Qt::NoPen for a fill alone). True only when the shape, widened by
    // the pen and a margin for antialiasing, lies wholly outside the band.
    bool misses(const QRectF &bounds, const QPen &pen) const;

private:
    friend struct BandAccess;
    bool everywhere = true;
    Split split = Split::Rows;
    int first = 0; // the band's first and one past its last row or column
    int last = 0;
    QTransform transform;
};

using DrawMarks = std::function<void(TbnBandedDrawing::BandPainter &, const Band &)>;

// The band images of a drawing of wide lines are at most this many, each the size of
// the raster: besides the raster, such a drawing holds at most MaxBandImages times the
// raster's own memory (and the band painters' small working buffers). Other drawings
// hold no image besides the raster.
constexpr int MaxBandImages = 4;

// For tests: the band images of one drawing may hold at most bytes together, more
// cannot be had (as when memory runs out); a negative number lifts the limit.
void setBandImageLimit(qint64 bytes);

// For tests: on, the drawings record the most bytes the band images of one drawing
// held together, from 0; off (as at the start), they record nothing.
void recordBandImageBytes(bool on);

// For tests: the most bytes recorded (see recordBandImageBytes) over the drawings
// since the last call (0: none drew into band images); counting starts again.
qint64 takeMostBandImageBytes();

// The work of one mark, for sharing the marks out evenly: its reach (as for
// Band::misses, in the painter's own coordinates, pen and margin included) and its
// cost in any unit common to all the marks. A band draws whole every mark that
// reaches into it, so the bands are cut where the work they take on is even.
struct Work
{
    QRectF reach;
    double cost = 1;
};

// Whether the engine draws lines in that pen on that painter by its thin-line path,
// which draws every pixel of a line the same whatever the clip. False when unsure.
bool drawsThin(const QPainter *painter, const QPen &pen);

// Draws the marks; returns the number of bands they were drawn in (1: in place).
// thinLines: every line the draw function draws is one drawsThin holds true for.
// Then the bands paint straight into the raster, each limited to its own pixels, and
// the work of a mark is shared among the bands it reaches.
int draw(QPainter *painter, const std::vector<Work> &work, Split split, bool thinLines, const DrawMarks &drawMarks);

} // namespace TbnBandedLines

#endif
