#ifndef TBNBANDEDMARKERS_H
#define TBNBANDEDMARKERS_H

#include <QLineF>
#include <QPen>
#include <QPointF>

#include <vector>

#include "tbnbandedlines.h"

class KvOptionDataSet;
class QPainter;

// A series' point markers, each after a line of its own if it has one (a residual, a
// stem, a segment of the line), drawn many at a time: band by band on several threads
// when there are many (TbnBandedLines), with the pixels of one painter drawing them in
// order.
namespace TbnBandedMarkers {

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
