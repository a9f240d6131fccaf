#ifndef TBNBANDEDMARKERS_H
#define TBNBANDEDMARKERS_H

#include <QLineF>
#include <QPen>
#include <QPointF>

#include <vector>

#include "kvarrowmark1.h"
#include "kvoptiondataset.h"
#include "tbnbandeddrawing.h"
#include "tbnbandedlines.h"

class QPainter;

namespace TbnBandedDrawing {

// A series whose markers the bands draw, prepared as pens and brushes are (see
// BandShared).
template <>
BandShared<KvOptionDataSet> BandShared<KvOptionDataSet>::unshared() const;

} // namespace TbnBandedDrawing

// A series' point markers, each after a line of its own if it has one (a residual, a
// stem, a segment of the line), drawn many at a time: band by band on several threads
// when there are many (TbnBandedLines), with the pixels of one painter drawing them in
// order.
namespace TbnBandedMarkers {

using BandSeries = TbnBandedDrawing::BandShared<KvOptionDataSet>;

BandSeries shareWithBands(const KvOptionDataSet &series);

// An arrowhead drawer set up with a prepared pen (its own pen and a solid fill in its
// colour). A drawer changes as it draws: every band takes a copy of its own.
class BandArrow
{
public:
    explicit BandArrow(const TbnBandedDrawing::BandPen &pen);

private:
    friend void drawArrow(TbnBandedDrawing::BandPainter &painter, BandArrow &arrow, const KvPoint &tip,
                          const KvPoint &reference, int style, int size, bool offset);
    KvArrowMark1 arrow;
};

// The series' marker; its outline is solid, made from the series' prepared pen.
void drawMarker(TbnBandedDrawing::BandPainter &painter, const BandSeries &series, const QPointF &at,
                bool highlighted, double scale);

// As KvArrowMark1::draw.
void drawArrow(TbnBandedDrawing::BandPainter &painter, BandArrow &arrow, const KvPoint &tip, const KvPoint &reference,
               int style, int size, bool offset);

struct Mark
{
    Mark() = default;
    Mark(const QPointF &at, bool highlighted) : at(at), highlighted(highlighted) {}

    QPointF at;
    bool highlighted = false;
    bool marker = true; // false: the line alone
    bool hasLine = false;
    QLineF line; // drawn before the marker, in the line pen
};

// How far from its point a marker of the series, drawn at that scale, can reach, its
// outline included, highlighted or not: every marker lies within four fifths of its size.
double reach(const KvOptionDataSet &ds, double scale);

// Whether the engine draws every line of the series' markers by its thin-line path,
// which gives the same pixels whatever the clip. The square is never counted thin: its
// outline on whole pixels, and its antialiased fill, which the engine leaves out of a
// band where less than a 64th of a pixel of it lies, come out otherwise when a band
// clips them.
bool drawThin(const QPainter *painter, const KvOptionDataSet &ds);

// Draws the marks in order: each one's line in linePen, then its marker with the
// series' marker drawer. The bands run across the split (columns for lines that run up
// the page). The painter's pen and brush are left as they were.
void draw(QPainter *painter, const KvOptionDataSet &ds, const std::vector<Mark> &marks, double scale,
          const QPen &linePen = QPen(Qt::NoPen), TbnBandedLines::Split split = TbnBandedLines::Split::Rows);

} // namespace TbnBandedMarkers

#endif
