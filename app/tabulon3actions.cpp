#include "tabulon3.h"
#include "tbngraphcontroltoolbar.h"
#include "kvdialogseam.h"
#include "kvgraphiccollection.h"
#include "kvsettings.h"
#include "tabuloncompatibility.h"
#include "tabulondata3.h"
#include "tabulonpreferences.h"
#include "tabulonwidget.h"
#include "tbnmainwidget.h"
#include "tbnstattable.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScopedPointer>
#include <QToolBar>

void Tabulon3::createActions()
{
    buildActions();
    connect(newCopyGraphicAct, &QAction::triggered, this, [this] { newCopyGraphic(); });
}

void Tabulon3::createMenus()
{
    buildMenus(true);
}

void Tabulon3::createToolBars()
{
    toolsToolBar = addToolBar(tr("Tabulon Tools"));
    toolsToolBar->setObjectName(QStringLiteral("StatTools"));
    buildGraphsToolBar();
    fillToolBar();
}

void Tabulon3::fillToolBar()
{
    if (!toolsToolBar)
        return;
    toolsToolBar->clear();
    if (oleMode != OleNone) {
        toolsToolBar->addAction(saveAct);
        toolsToolBar->addAction(printAct);
        toolsToolBar->addAction(copyAct);
        toolsToolBar->addAction(greenTickAct);
        toolsToolBar->addAction(redCrossAct);
        toolsToolBar->addSeparator();
        toolsToolBar->addAction(aboutAct);
        return;
    }
    if (connectKind == 0) {
        toolsToolBar->addAction(newAct);
        toolsToolBar->addAction(openAct);
        toolsToolBar->addAction(saveAct);
        toolsToolBar->addAction(printAct);
    }
    if (connectKind != 0 || (collection && collection->count() > 1)) {
        toolsToolBar->addAction(newGraphicAct);
        toolsToolBar->addAction(newCopyGraphicAct);
    }
    toolsToolBar->addAction(cutAct);
    toolsToolBar->addAction(copyAct);
    toolsToolBar->addAction(pasteAct);
    toolsToolBar->addAction(connectAct);
    setConnectIcon();
    if (connectKind != 0) {
        toolsToolBar->addAction(greenTickAct);
        toolsToolBar->addAction(redCrossAct);
    }
    toolsToolBar->addSeparator();
    toolsToolBar->addAction(aboutAct);
    openFolderAct->setEnabled(connectKind != 0);
}

void Tabulon3::editCut()
{
    if (TbnMainWidget *main = panes())
        main->cut();
}

void Tabulon3::editPaste()
{
    if (TbnMainWidget *main = panes())
        main->paste();
}

void Tabulon3::editCopy()
{
    TbnMainWidget *main = panes();
    if (main && main->copy())
        return;
    // No table is addressed: the picture of the current page is copied, on white and
    // cropped to its drawing with the crop margin, as it is exported.
    if (!collection || !collection->currentGraphic())
        return;
    QScopedPointer<QImage> picture(
        collection->currentImage(collection->copyResolution(), true, true));
    if (!picture || picture->isNull())
        return;
    QApplication::clipboard()->setImage(*picture);
    if (autoSaveOnChange)
        autoSave();
}

void Tabulon3::toolsPreferences()
{
    if (!collection)
        return;
    finishEditing();
    auto *page = qobject_cast<TabulonWidget *>(collection->currentGraphic());
    TabulonData3 *document = page ? page->document() : nullptr;
    // Pages left during the run write into the document even when it is cancelled.
    TbnOptionsChangeMark mark(document, page);
    const TabulonCompatibility &conventions = tabulonCompatibility();
    const int conventionsBefore[3] = {conventions.CalcQuartile, conventions.CalcPercentile,
                                      conventions.CalcSeasonalised};
    const QString settingsFile = KvSettings().fileName();
    TabulonPreferencesTree dialog(Tabulon3::document(), page, settingsFile);
    const bool accepted = KvDialogSeam::exec(&dialog) == QDialog::Accepted;
    if (accepted) {
        if (document) {
            document->options.writeSettings(QStringLiteral("Tbn"));
        } else {
            // No page to store with: the conventions still go to the settings, so a page
            // made later (which reads them from there) keeps them.
            KvSettings settings;
            settings.beginGroup(QStringLiteral("Tbn"));
            settings.setValue(QStringLiteral("CalcQuartile"), conventions.CalcQuartile);
            settings.setValue(QStringLiteral("CalcPercentile"), conventions.CalcPercentile);
            settings.setValue(QStringLiteral("CalcSeasonalised"), conventions.CalcSeasonalised);
            settings.endGroup();
        }
        collection->saveSettings();
        KvSettings().sync();
    }
    if (mark.commit())
        setWindowModified(true);
    // The conventions change in place (also when cancelled, once their page was left):
    // every page's statistics are computed again under them.
    if (conventionsBefore[0] != conventions.CalcQuartile
        || conventionsBefore[1] != conventions.CalcPercentile
        || conventionsBefore[2] != conventions.CalcSeasonalised) {
        for (int i = 0; i < collection->count(); ++i) {
            auto *other = qobject_cast<TabulonWidget *>(collection->graphicAt(i));
            if (TabulonData3 *doc = other ? other->document() : nullptr)
                for (int c = 0; c < TabulonData3::ColumnCount; ++c)
                    doc->column(c)->invalidateStatistics();
        }
    }
    // A reset or the preferences may have changed the page's graph type and series:
    // the graph-type button and the column colours follow with the statistics.
    if (TbnMainWidget *main = panes())
        main->showPageOptions();
    if (page)
        page->updateAll();
    update();
    collection->update();
}
