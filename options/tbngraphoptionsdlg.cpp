/*
 * Builds the property pages that edit a document's graph options and picks the one to open on. The
 * pages come from the TbnGraphOptionsPages functions, are listed through addPage and are kept in
 * members, so the start page can be chosen once they all exist. A valid data series takes
 * precedence over the plane region. Without a document no page is made and the focus goes to the
 * OK button.
 */
#include "tbngraphoptionsdlg.h"

#include "kvdialogseam.h"
#include "kvpropertiespage.h"
#include "tabulondata3.h"
#include "tbngraphoptionspages.h"

#include <QDialogButtonBox>
#include <QPushButton>

TbnGraphOptionsDlg::TbnGraphOptionsDlg(TabulonData3 *document, int startRegion, int dataSet,
                                       int pointIndex, QWidget *parent)
    : KvTreeProperties(true, parent)
    , document(document)
{
    setObjectName(QStringLiteral("TbnGraphOptionsDlg"));
    resize(400, 300);
    setWindowTitle(tr("TbnGraphOptionsDlg"));
    applyButton->hide();
    setWindowTitle(tr("Graph Properties"));

    // Series are 0..23; anything else means "no series".
    if (dataSet < -1 || dataSet >= KvOptionTabulon3::DataSetCount)
        dataSet = -1;

    KvPropertiesPage *start = nullptr;
    if (document) {
        KvOptionTabulon3 &options = document->options;
        axes = TbnGraphOptionsPages::axesPage(&options.plane);
        addPage(tr("Axes"), axes);
        scales = TbnGraphOptionsPages::scalesPage(&options.plane);
        addPage(tr("Scales"), scales);
        grid = TbnGraphOptionsPages::gridPage(&options.plane);
        addPage(tr("Grid"), grid);
        titles = TbnGraphOptionsPages::titlesPage(&options);
        addPage(tr("Titles & Legend"), titles);

        // The clicked series decides the graph type; with dataSet -1 series 0 does, but the page
        // still receives -1. A type without a page gives null, so nothing is listed and regions 15
        // and 17 then have no start page.
        const int graphType = options.dataSets[dataSet >= 0 ? dataSet : 0].graphType;
        typePage = TbnGraphOptionsPages::graphTypePage(&options, graphType, dataSet);
        if (typePage)
            addPage(typePage->windowTitle(), typePage);

        // The clicked series gets a page even when its required columns are missing: with dataSet
        // 5, page 5 is made in any case. This keeps seriesPages[dataSet] from being null when it
        // becomes the start page below.
        for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
            if (!options.dataSets[i].hasRequiredColumns() && i != dataSet)
                continue;
            seriesPages[i] = TbnGraphOptionsPages::dataSetPage(document, i);
            addPage(seriesPages[i]->windowTitle(), seriesPages[i]);
        }

        // A sector needs a point to edit.
        if (startRegion == 16 && pointIndex >= 0) {
            sector = TbnGraphOptionsPages::sectorPage(
                &options, pointIndex, graphType == TbnGraphType::dividedBarGraph);
            addPage(sector->windowTitle(), sector);
        }

        if (dataSet >= 0) {
            start = seriesPages[dataSet];
        } else {
            // A region not listed here leaves start null, and so does region 16 with a negative
            // pointIndex, because no sector page was made for it.
            switch (startRegion) {
            case 1: start = titles; break;
            case 2: case 5: case 6: case 10: case 11: start = axes; break;
            case 7: case 12: start = scales; break;
            case 15: case 17: start = typePage; break;
            case 16: start = sector; break;
            default: break;
            }
        }
    }

    if (start) {
        setCurrentPage(start);
    } else {
        // With no start page no row is current, and OK writes nothing back. The list
        // would make its first row current when it took the focus, so it does not get it.
        if (QPushButton *ok = buttonBox->button(QDialogButtonBox::Ok))
            ok->setFocus();
    }
}

KvPropertiesPage *TbnGraphOptionsDlg::dataSetPage(int index) const
{
    if (index < 0 || index >= KvOptionTabulon3::DataSetCount)
        return nullptr;
    return seriesPages[index];
}

void TbnGraphOptionsDlg::setAsDefault()
{
    // Edits still held by the visible page must reach the options first, or the stored defaults
    // would miss them.
    if (currentPage())
        currentPage()->update();
    if (document)
        document->options.writeSettings(QStringLiteral("Tbn"));
    KvDialogSeam::beep();
}
