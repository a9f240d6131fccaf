/*
 * Creates the pages of the graph options dialog, so that the dialog needs to know only their
 * common base class. Some functions just wrap a constructor, while graphTypePage maps a type
 * number to a page class and sectorPage may change a caption. The dialog reads captions back
 * through windowTitle() when it lists type, series and sector pages. No state is kept here: each
 * call makes a new page over the options or document it is given.
 */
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
#include "tbnpagepiestemleaf.h"
#include "tbnpagesectorproperties.h"
#include "tbnplanegraphpages.h"

#include <QCoreApplication>

namespace {

// Free functions have no tr(), so the translation context is passed by hand. It has to match the
// context the text is filed under, since Qt returns the source text when it finds no translation.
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

// The type alone selects the page; dataSet is handed on to the line, scattergraph and residuals
// pages and ignored for the others. It can be -1 when no series was clicked. Types that differ in
// wording share a class: barGraph and columnGraph both get TbnPageBarColumnGraph, one with "Bar
// Width" and the other with "Column Width".
KvPropertiesPage *graphTypePage(KvOptionTabulon3 *options, int graphType, int dataSet)
{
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
    // A divided bar is edited with the pie's page. The title is set after construction so that it
    // replaces any caption the page gave itself.
    case TbnGraphType::dividedBarGraph: {
        auto *page = new TbnPagePie(options);
        page->setWindowTitle(translated(Dialog, "Divided Bar Properties"));
        return page;
    }
    case TbnGraphType::lineGraph:
        return new TbnPageLineGraph(options, dataSet);
    case TbnGraphType::scattergraph:
        return new TbnPageScattergraph(options, dataSet);
    case TbnGraphType::residualsGraph:
        return new TbnPageResidualsGraph(options, dataSet);
    case TbnGraphType::dotPlot:
        return new TbnPageNoSpecificOptions(options);
    case TbnGraphType::stemLeafPlot:
        return new TbnPageStemLeaf(options);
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
        return new TbnPageTriangleGraph(options);
    case TbnGraphType::linkGraphH:
    case TbnGraphType::linkGraphV:
        return new TbnPageLinkArrow(options);
    // Null is an expected result: the dialog tests for it before it asks for the caption and adds
    // the page.
    default:
        return nullptr;
    }
}

// The index is passed on unchecked, so the caller has to keep it within the series range, as the
// dialog's loop does.
KvPropertiesPage *dataSetPage(TabulonData3 *document, int index)
{
    return new TbnPageDataSet(document, index);
}

// The dialog calls this only with a pointIndex of 0 or more; no check is made here. dividedBar
// affects the caption and nothing else.
KvPropertiesPage *sectorPage(KvOptionTabulon3 *options, int pointIndex, bool dividedBar)
{
    auto *page = new TbnPageSectorProperties(options, pointIndex);
    if (dividedBar)
        page->setWindowTitle(translated("TbnGraphOptionsDlg", "Rectangle Properties"));
    return page;
}

} // namespace TbnGraphOptionsPages
