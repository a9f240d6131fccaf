#ifndef TBNBANDEDMARKERS_H
#define TBNBANDEDMARKERS_H

#include <QPointF>

#include <vector>

class KvOptionDataSet;
class QPainter;

// A series' point markers, drawn many at a time: band by band on several threads when
// there are many (TbnBandedLines), with the pixels of one painter drawing them in order.
namespace TbnBandedMarkers {

struct Marker
{
    QPointF at;
    bool highlighted = false;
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

// Draws the markers in order with the series' marker drawer; the painter's pen and
// brush are left as they were.
void draw(QPainter *painter, const KvOptionDataSet &ds, const std::vector<Marker> &markers, double scale);

} // namespace TbnBandedMarkers

#endif
