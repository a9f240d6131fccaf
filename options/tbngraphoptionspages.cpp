#include "tbngraphoptionspages.h"

#include "kvoptiontabulon3.h"
#include "kvpropertiespage.h"
#include "tabulondata3.h"
#include "tbnpagedataset.h"
#include "tbnpagepiestemleaf.h"
#include "tbnpagesectorproperties.h"
#include "tbnplanegraphpages.h"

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
    Q_UNUSED(plane);
    return standIn("KvAAxesPage", translated("KvAAxesPage", "KvAAxesPage"));
}

KvPropertiesPage *scalesPage(KvOptionPlane5 *plane)
{
    Q_UNUSED(plane);
    return standIn("KvAScalesPage", translated("KvAScalesPage", "KvAScalesPage"));
}

KvPropertiesPage *gridPage(KvOptionPlane5 *plane)
{
    Q_UNUSED(plane);
    return standIn("KvAGridPage", translated("KvAGridPage", "KvAGridPage"));
}

KvPropertiesPage *titlesPage(KvOptionTabulon3 *options)
{
    Q_UNUSED(options);
    return standIn("KvATitlesPage", translated("KvATitlesPage", "KvATitlesPage"));
}

KvPropertiesPage *graphTypePage(KvOptionTabulon3 *options, int graphType, int dataSet)
{
    Q_UNUSED(options);
    Q_UNUSED(dataSet);
    static const char Dialog[] = "TbnGraphOptionsDlg";
    switch (graphType) {
    case TbnGraphType::barGraph:
        return new TbnPageBarColumnGraph(options, translated(Dialog, "Bar Graph"),
                                         translated(Dialog, "Bar Width"));
    case TbnGraphType::columnGraph:
        return new TbnPageBarColumnGraph(options, translated(Dialog, "Column Graph"),
                                         translated(Dialog, "Column Width"));
    case TbnGraphType::stackedBarGraph:
        return new TbnPageBarColumnGraph(options, translated(Dialog, "Stacked Bar Graph"),
                                         translated(Dialog, "Bar Width"));
    case TbnGraphType::stackedColumnGraph:
        return new TbnPageBarColumnGraph(options, translated(Dialog, "Stacked Column Graph"),
                                         translated(Dialog, "Column Width"));
    case TbnGraphType::boxWhiskerH:
    case TbnGraphType::boxWhiskerV:
        return new TbnPageBoxWhiskerGraph(options);
    case TbnGraphType::pieGraph:
        return new TbnPagePie(options);
    case TbnGraphType::dividedBarGraph: {
        auto *page = new TbnPagePie(options);
        page->setWindowTitle(translated(Dialog, "Divided Bar Properties"));
        return page;
    }
    case TbnGraphType::lineGraph:
        return standIn("TbnPageLineGraph", translated("TbnPageLineGraph", "Line Graph"));
    case TbnGraphType::scattergraph:
        return standIn("TbnPageScattergraph",
                       translated("TbnPageScattergraph", "Scatter Graph"));
    case TbnGraphType::residualsGraph:
        return standIn("TbnPageResidualsGraph",
                       translated("TbnPageResidualsGraph", "Residuals Graph"));
    case TbnGraphType::dotPlot:
        return new TbnPageNoSpecificOptions(options);
    case TbnGraphType::stemLeafPlot:
        return new TbnPageStemLeaf(options);
    case TbnGraphType::histogram:
    case TbnGraphType::backToBackHistogram:
    case TbnGraphType::stackedHistogram:
    case TbnGraphType::cumHistogram:
    case TbnGraphType::stackedCumHistogram:
        return standIn("TbnPageHistogram", translated("TbnPageHistogram", "Histogram"));
    case TbnGraphType::stackedFreqPolygon:
        return standIn("TbnPageHistogram", translated(Dialog, "Frequency Polygon"));
    case TbnGraphType::cumFrequency:
        return standIn("TbnPageCummFreq",
                       translated("TbnPageCummFreq", "Cumulative Frequency Graph"));
    case TbnGraphType::freqPolygon:
        return standIn("TbnPageFreqPoly", translated("TbnPageFreqPoly", "Frequency Polygon"));
    case TbnGraphType::triangleGraph:
        return new TbnPageTriangleGraph(options);
    case TbnGraphType::linkGraphH:
    case TbnGraphType::linkGraphV:
        return new TbnPageLinkArrow(options);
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
    auto *page = new TbnPageSectorProperties(options, pointIndex);
    if (dividedBar)
        page->setWindowTitle(translated("TbnGraphOptionsDlg", "Rectangle Properties"));
    return page;
}

} // namespace TbnGraphOptionsPages
