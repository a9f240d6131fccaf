#ifndef TABULONGRAPHDIVIDEDBAR_H
#define TABULONGRAPHDIVIDEDBAR_H

#include "tabulongraphnoplane.h"

// The divided bar graph: the rows of data set 0's column as the segments of one long
// bar below the title, each with a label. Highlighted rows are set apart by gaps and
// drawn with a thick outline; every segment is a rectangular hit region.
class TabulonGraphDividedBar : public TabulonGraphNoPlane
{
    Q_OBJECT
public:
    TabulonGraphDividedBar();
    ~TabulonGraphDividedBar() override;

    void draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly) override;
    void drawBar(QPainter *painter, QRect rect, int dataSet, int column, TbnRegionMap *regionMap);

    static constexpr int Gap = 6; // pixels either side of a highlighted segment
};

#endif
