#include "tabulon3.h"
#include "kvgraphiccollection.h"
#include "tbnmainwidget.h"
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
    // No table is addressed: the picture of the current page is copied.
    if (!collection || !collection->currentGraphic())
        return;
    QScopedPointer<QImage> picture(
        collection->currentImage(collection->copyResolution(), true, false));
    if (!picture || picture->isNull())
        return;
    QApplication::clipboard()->setImage(*picture);
    if (autoSaveOnChange)
        fileSave();
}
