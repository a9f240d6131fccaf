#ifndef TABULONGRAPHPIE_H
#define TABULONGRAPHPIE_H

#include <QString>
#include <QVector>

#include "tabulongraphnoplane.h"
#include "tabulonvalue.h"

class KvOptionTabulon3;

// The pie graph: the rows of data set 0's column as the sectors of a circle, starting
// at 12 o'clock and running clockwise, each with a label. Highlighted rows are pulled
// out of a slightly smaller pie; every sector is a sector-shaped hit region.
class TabulonGraphPie : public TabulonGraphNoPlane
{
    Q_OBJECT
public:
    TabulonGraphPie();
    ~TabulonGraphPie() override;

    void draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly) override;
    void drawPie(QPainter *painter, QRect rect, int dataSet, int column, TbnRegionMap *regionMap);

    // A row that takes a share of a pie or a divided bar: it has a number and is not
    // masked. Selected table cells count as highlighted. The number is the row's value,
    // or for a frequency column the row's count; a class column shares out the counts
    // of the frequency column on its right.
    struct Share
    {
        int row = 0;
        double value = 0;
        bool highlighted = false;
    };
    static QVector<Share> shares(TabulonData3 *document, int column);
    // The count a cell of a frequency column holds: the number its text reads as,
    // whatever its row weighs (a count beside labels weighs no value); Tbn_MISSING_VALUE
    // for an empty cell, a text that is no number and a negative count, which weigh
    // nothing in the statistics either.
    static double countOf(const TabulonCell &cell);
    // The label of a sector or segment: the row label, then with the options' sector
    // show mode the value (1) or the percentage of the total (2), joined by " - ".
    static QString labelText(TabulonData3 *document, int row, double value, double total);
    // Font and pen of the sector and segment labels: the ancillary font and colour,
    // which the graph type's options page edits as a pair.
    static void setLabelStyle(QPainter *painter, const KvOptionTabulon3 &options);
};

#endif
