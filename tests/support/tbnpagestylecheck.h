#ifndef TBNPAGESTYLECHECK_H
#define TBNPAGESTYLECHECK_H

#include <QColor>
#include <QFont>
#include <QStringList>

class KvOptionTabulon3;
class TabulonCollection;

namespace TbnTest {

// The text colours and the stem-and-leaf font a user chooses on the option pages.
struct PageStyles
{
    QColor title, legend, ancillary, stemLeaf;
    QColor xEnd, xMid, xScale, yEnd, yMid, yScale;
    QFont stemLeafFont;
};

// Values no preset gives, a different set for every seed: a blue title, a red x scale,
// and so on, each with its green part moved by the seed; a bold italic font whose size
// follows the seed.
PageStyles chosenStyles(int seed);
// What a page made fresh shows with no settings: black texts, the default font.
PageStyles factoryStyles();
PageStyles stylesOf(const KvOptionTabulon3 &options);
void applyStyles(KvOptionTabulon3 &options, const PageStyles &styles);
// The names of the fields in which the options differ from the styles, with both values.
QStringList styleDifferences(const KvOptionTabulon3 &options, const PageStyles &expected);
// Page i of the document shows chosenStyles(seeds[i]), or the factory styles where the
// seed is negative; what differs, page by page (also a different number of pages).
QStringList pageStyleDifferences(const TabulonCollection &document, const QList<int> &seeds);

} // namespace TbnTest

#endif
