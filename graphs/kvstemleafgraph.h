#ifndef KVSTEMLEAFGRAPH_H
#define KVSTEMLEAFGRAPH_H

#include <QList>
#include <QString>
#include <QVector>

#include "tabulongraphbase.h"
#include "tabulonvalue.h"

class QFontMetrics;
class TabulonColumn3;

// The renderer of stem-and-leaf pages: the values of a column written as text, a
// column of stems down the middle and one leaf (one digit, or two digits for large
// units) per value beside its stem. With a second series the plot is back to back:
// the first series' leaves on the left branch, the second's on the right. No plane,
// axes or legend. Its work tables are rebuilt by every drawing and stay readable
// until the next one.
class KvStemLeafGraph : public TabulonGraphBase
{
    Q_OBJECT
public:
    static constexpr int MaxStems = 20;

    KvStemLeafGraph();
    ~KvStemLeafGraph() override;

    void draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly) override;
    bool containsPoint(KvPoint) override { return false; }
    KvPoint snapToGrid(KvPoint p, int) override { return p; }
    KvPoint dataToScreen(KvPoint p) override { return p; }

    // Chooses the stem unit and the leaf digits from the range of the data and the
    // document's stem options (maximum number of stems, split stems).
    void chooseStemUnit(double lowest, double highest);
    // The text of the stem of value x whose leaf digit sits at 10^power: the digits
    // above the leaf digit, with the locale's decimal point ("3." for power -1).
    static QString stemLabelText(double x, int power);

    double stemValues[40] = {};
    int stemCount = 0;
    QString stemLabels[50];
    QString stemMarks[50];
    int rightLeafWidths[MaxStems] = {};
    int leftLeafWidths[MaxStems] = {};
    double stemUnit = 1;
    int leafDigits = 1;
    int leafPower = 0;
    int secondLeafPower = 0;
    bool splitStems = false;
    QList<TabulonCell> statistics; // work list of the column statistics

private:
    struct Leaf
    {
        int stem = 0;
        int row = 0;
        bool highlighted = false;
        QString text;
        int offset = 0; // width of the branch's leaves already on the stem
        int width = 0;
    };

    double rounded(double x) const;
    // The stem of a value counted in units from zero; negative values count down from
    // -1, the "-0" stem.
    double stemPosition(double value) const;
    void recordStem(double position);
    int stemOf(double value) const;
    // Runs the leaf rules over one series' rows, placing each leaf after those already
    // on its stem (widths is the branch's width table).
    QVector<Leaf> leavesOf(int column, bool sorted, bool leftBranch, int n, const QFontMetrics &metrics,
                           int *widths);

    bool roundLeaves = false;
    bool addSpaces = false;
    // The unit as mantissa times a power of ten (1 or 5 times 10^e).
    int unitMantissa = 1;
    int unitExponent = 0;
    double firstStemPosition = 0;
};

#endif
