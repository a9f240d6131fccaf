#ifndef TBNGRAPHOPTIONSPAGES_H
#define TBNGRAPHOPTIONSPAGES_H

#include <QString>

class KvOptionPlane5;
class KvOptionTabulon3;
class KvPropertiesPage;
class TabulonData3;

// Makes the pages of the graph options dialog, one function per kind of page. Every
// page is made without a parent (the dialog takes it) and carries, as its window title,
// the caption it is listed under.
namespace TbnGraphOptionsPages {

KvPropertiesPage *axesPage(KvOptionPlane5 *plane);
KvPropertiesPage *scalesPage(KvOptionPlane5 *plane);
KvPropertiesPage *gridPage(KvOptionPlane5 *plane);
KvPropertiesPage *titlesPage(KvOptionTabulon3 *options);

// The page of a graph type; null for type 15 and for values outside 1..25.
KvPropertiesPage *graphTypePage(KvOptionTabulon3 *options, int graphType, int dataSet);

// The page of data series index (0..23) of the document.
KvPropertiesPage *dataSetPage(TabulonData3 *document, int index);

// The page of one sector of a pie, or of one rectangle of a divided bar.
KvPropertiesPage *sectorPage(KvOptionTabulon3 *options, int pointIndex, bool dividedBar);

} // namespace TbnGraphOptionsPages

#endif
