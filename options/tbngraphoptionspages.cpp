#include "tbngraphoptionspages.h"

#include "kvaaxespage.h"
#include "kvascalespage.h"
#include "kvagridpage.h"
#include "kvatitlespage.h"
#include "kvoptiontabulon3.h"
#include "kvpropertiespage.h"
#include "tabulondata3.h"
#include "tbnpagedataset.h"
#include "tbnpagegroupeddata.h"
#include "tbnpageregression.h"

#include <QCoreApplication>

namespace {

// Stands in for a page whose editor has not been written yet: it edits nothing and is
// listed under the caption that the real page will carry.
KvPropertiesPage *standIn(const char *formName, const QString &caption)
{
    auto *page = new KvPropertiesPage;
    page->setObjectName(QLatin1String(formName));
    page->setWindowTitle(caption);
    return page;
}

QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

namespace TbnGraphOptionsPages {

KvPropertiesPage *axesPage(KvOptionPlane5 *plane)
{
    return new KvAAxesPage(plane);
}

KvPropertiesPage *scalesPage(KvOptionPlane5 *plane)
{
    return new KvAScalesPage(plane);
}

KvPropertiesPage *gridPage(KvOptionPlane5 *plane)
{
    return new KvAGridPage(plane);
}

KvPropertiesPage *titlesPage(KvOptionTabulon3 *options)
{
    return new KvATitlesPage(options);
}

KvPropertiesPage *graphTypePage(KvOptionTabulon3 *options, int graphType, int dataSet)
{
    static const char Dialog[] = "TbnGraphOptionsDlg";
    switch (graphType) {
    case TbnGraphType::barGraph:
        return standIn("TbnPageBarColumnGraph", translated(Dialog, "Bar Graph"));
    case TbnGraphType::columnGraph:
        return standIn("TbnPageBarColumnGraph", translated(Dialog, "Column Graph"));
    case TbnGraphType::stackedBarGraph:
        return standIn("TbnPageBarColumnGraph", translated(Dialog, "Stacked Bar Graph"));
    case TbnGraphType::stackedColumnGraph:
        return standIn("TbnPageBarColumnGraph", translated(Dialog, "Stacked Column Graph"));
    case TbnGraphType::boxWhiskerH:
    case TbnGraphType::boxWhiskerV:
        return standIn("TbnPageBoxWhiskerGraph",
                       translated("TbnPageBoxWhiskerGraph", "Box & Whisker"));
    case TbnGraphType::pieGraph:
        return standIn("TbnPagePie", translated("TbnPagePie", "Pie (Circle) Graph"));
    case TbnGraphType::dividedBarGraph:
        return standIn("TbnPagePie", translated(Dialog, "Divided Bar Properties"));
    case TbnGraphType::lineGraph:
        return new TbnPageLineGraph(options, dataSet);
    case TbnGraphType::scattergraph:
        return new TbnPageScattergraph(options, dataSet);
    case TbnGraphType::residualsGraph:
        return new TbnPageResidualsGraph(options, dataSet);
    case TbnGraphType::dotPlot:
        return standIn("TbnPageDotGraph", translated("TbnPageDotGraph", "Dot Plot"));
    case TbnGraphType::stemLeafPlot:
        return standIn("TbnPageStemLeaf", translated("TbnPageStemLeaf", "Stem and Leaf"));
    case TbnGraphType::histogram:
    case TbnGraphType::backToBackHistogram:
    case TbnGraphType::stackedHistogram:
    case TbnGraphType::cumHistogram:
    case TbnGraphType::stackedCumHistogram:
        return new TbnPageHistogram(options);
    case TbnGraphType::stackedFreqPolygon: {
        // The stacked polygon has no ends to join, so it takes the histogram's page.
        auto *page = new TbnPageHistogram(options);
        page->setWindowTitle(translated(Dialog, "Frequency Polygon"));
        return page;
    }
    case TbnGraphType::cumFrequency:
        return new TbnPageCummFreq(options);
    case TbnGraphType::freqPolygon:
        return new TbnPageFreqPoly(options);
    case TbnGraphType::triangleGraph:
        return standIn("TbnPageTriangleGraph",
                       translated("TbnPageTriangleGraph", "TbnPageTriangleGraph"));
    case TbnGraphType::linkGraphH:
    case TbnGraphType::linkGraphV:
        return standIn("TbnPageLinkArrow", translated("TbnPageLinkArrow", "Link Graph"));
    default:
        return nullptr;
    }
}

KvPropertiesPage *dataSetPage(TabulonData3 *document, int index)
{
    return new TbnPageDataSet(document, index);
}

KvPropertiesPage *sectorPage(KvOptionTabulon3 *options, int pointIndex, bool dividedBar)
{
    Q_UNUSED(options);
    Q_UNUSED(pointIndex);
    return standIn("TbnPageSectorProperties",
                   dividedBar ? translated("TbnGraphOptionsDlg", "Rectangle Properties")
                              : translated("TbnPageSectorProperties", "Sector Color"));
}

} // namespace TbnGraphOptionsPages
