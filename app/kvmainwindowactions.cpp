/*
 * Creates the main window's commands, lays them out in menus and handles several of them directly:
 * undo, redo, select all, copy and parts of the connection state. The calls have an order:
 * buildActions makes the actions, then buildMenus creates the empty menus and has fillMenus place
 * those actions in them without null checks. The editing slots reach the page through collection
 * and its currentGraphic, and do nothing when either is null. connectKind and connectedPath carry
 * the connection from one slot to the next, with 0 in connectKind standing for no connection.
 * Leaving the application and coming back to it is timed, so that only a longer absence refreshes
 * the connected document.
 */
#include "kvmainwindow.h"
#include "kvgraphicbase.h"
#include "kvgraphiccollection.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "tbnconstants.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScopedPointer>
#include <QUrl>

namespace {

// The timer starts on the first call, which therefore returns about 0. A single reading means
// nothing by itself; only the difference between two readings does, and a change of the system
// clock does not disturb it where Qt has a monotonic clock to use.
qint64 monotonicMilliseconds()
{
    static QElapsedTimer timer;
    // A QElapsedTimer is invalid until started, and elapsed() on an invalid one is undefined.
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// Every binding the platform gives Undo, not only its first.
QList<QKeySequence> undoKeys()
{
    return QKeySequence::keyBindings(QKeySequence::Undo);
}

// Every binding the platform gives Redo, and Ctrl+Y, which users bring from office
// programs. A sequence listed twice would make the shortcut ambiguous, and an ambiguous
// shortcut triggers nothing.
QList<QKeySequence> redoKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    // Where the platform's list already holds Ctrl+Y, as on Windows, it is returned unchanged.
    // Otherwise Ctrl+Y goes last, so the platform's first binding stays the primary one that menus
    // display.
    if (!keys.contains(ctrlY))
        keys.append(ctrlY);
    return keys;
}

} // namespace

// The clock is a replaceable function pointer that focusChanged reads both when focus leaves and
// when it returns. A replacement must count milliseconds, because the difference is compared with
// 1000, and swapping it between the two readings would mix two starting points.
qint64 (*KvMainWindow::focusClock)() = monotonicMilliseconds;

void KvMainWindow::buildActions()
{
    // Resources linked in from a static library are not registered by themselves; without this
    // call the icon paths below could find nothing and the icons would be empty.
    Q_INIT_RESOURCE(toolbaricons);
    const QString iconFolder = QStringLiteral(":/Toolbar/Resources/");
    // Commands whose work has not been built yet are made disabled and connected to
    // nothing, so that no menu entry or button pretends to do something.
    auto make = [&](const QString &text, const char *icon, const QKeySequence &keys) {
        // The window is the parent and so deletes the action. The lists and members that keep the
        // pointer do not own it.
        auto *action = new QAction(text, this);
        // A null icon name means a command with text only.
        if (icon)
            action->setIcon(QIcon(iconFolder + QLatin1String(icon)));
        if (!keys.isEmpty())
            action->setShortcut(keys);
        allActions.append(action);
        return action;
    };
    const QKeySequence none;

    newGraphicAct = make(tr("Add Graphic to File"), "ToolbarNewPage.png", none);
    // The lambda takes no argument, so the checked flag that triggered carries is not passed on to
    // newGraphic. The other lambda connections work the same way.
    connect(newGraphicAct, &QAction::triggered, this, [this] { newGraphic(); });
    newCopyGraphicAct = make(tr("Add Copy of Current Graphic to File"), "ToolbarNewCopyPage.png", none);
    newAct = make(tr("New"), "ToolbarNewFile.png", none);
    connect(newAct, &QAction::triggered, this, [this] { fileNew(); });
    openAct = make(tr("Open..."), "ToolbarOpen.png", QKeySequence::Open);
    connect(openAct, &QAction::triggered, this, [this] { fileOpen(); });
    mergeAct = make(tr("Merge a File..."), nullptr, none);
    connect(mergeAct, &QAction::triggered, this, [this] { fileMerge(); });
    closeAct = make(tr("Close"), nullptr, QKeySequence::Close);
    connect(closeAct, &QAction::triggered, this, [this] { fileClose(); });
    saveAct = make(tr("Save"), "ToolbarSave.png", QKeySequence::Save);
    connect(saveAct, &QAction::triggered, this, [this] { fileSave(); });
    printAct = make(tr("Print"), "ToolbarPrint.png", QKeySequence::Print);
    connect(printAct, &QAction::triggered, this, [this] { filePrint(); });
    copyAct = make(tr("Copy"), "ToolbarCopy.png", QKeySequence::Copy);
    connect(copyAct, &QAction::triggered, this, [this] { editCopy(); });
    cutAct = make(tr("Cut"), "ToolbarCut.png", QKeySequence::Cut);
    connect(cutAct, &QAction::triggered, this, [this] { editCut(); });
    pasteAct = make(tr("Paste"), "ToolbarPaste.png", QKeySequence::Paste);
    connect(pasteAct, &QAction::triggered, this, [this] { editPaste(); });
    greenTickAct = make(tr("Copy Graphic and Return"), "GreenTick.png",
                        QKeySequence(QStringLiteral("Ctrl+R")));
    connect(greenTickAct, &QAction::triggered, this, [this] { greenTick(); });
    redCrossAct = make(tr("Return without Update"), "RedCross.png", none);
    connect(redCrossAct, &QAction::triggered, this, [this] { redCross(); });
    connectAct = make(tr("Connect to External Program"), "BlueLink.png", none);
    connect(connectAct, &QAction::triggered, this, [this] { connectToFile(); });
    undoAct = make(tr("&Undo"), nullptr, QKeySequence::Undo);
    // setShortcuts replaces the single binding that make has just set, so the action answers to
    // the whole list. Redo does the same below.
    undoAct->setShortcuts(undoKeys());
    connect(undoAct, &QAction::triggered, this, [this] { editUndo(); });
    redoAct = make(tr("&Redo"), nullptr, QKeySequence::Redo);
    redoAct->setShortcuts(redoKeys());
    connect(redoAct, &QAction::triggered, this, [this] { editRedo(); });
    helpFileAct = make(tr("Read &Help File"), nullptr, none);
    connect(helpFileAct, &QAction::triggered, this, [this] { helpReadFile(); });
    helpManualAct = make(tr("Read &Manual (PDF)"), nullptr, none);
    connect(helpManualAct, &QAction::triggered, this, [this] { helpReadPDF(); });
    helpQuickRefAct = make(tr("Read &Quick Reference (PDF)"), nullptr, none);
    connect(helpQuickRefAct, &QAction::triggered, this, [this] { helpReadQuickRef(); });
    helpWhatsNewAct = make(tr("Read &What's New (PDF)"), nullptr, none);
    connect(helpWhatsNewAct, &QAction::triggered, this, [this] { helpReadWhatsNew(); });
    newsletterAct = make(tr("Register for Wendrake Newsletter"), nullptr, none);
    connect(newsletterAct, &QAction::triggered, this, [this] { helpRegisterWendrakeNews(); });
    tutorialsAct = make(tr("Register for Email Tutorials"), nullptr, none);
    connect(tutorialsAct, &QAction::triggered, this, [this] { helpRegisterEmailTutes(); });
    checkUpdatesAct = make(tr("Check for Updates"), nullptr, none);
    connect(checkUpdatesAct, &QAction::triggered, this, [this] { helpCheckForUpdates(); });
    // Qt flips the mark of a checkable action before it emits triggered. helpCheckForUpdates does
    // not rely on that flip: it inverts the stored setting and then sets the mark from the result.
    checkUpdatesAct->setCheckable(true);
    {
        KvSettings settings;
        settings.beginGroup(QStringLiteral("Updates"));
        // With nothing stored the mark is off. setChecked emits toggled but not triggered, so
        // restoring the mark here does not run helpCheckForUpdates and change the setting.
        checkUpdatesAct->setChecked(settings.value(QStringLiteral("CheckForUpdates"), false).toBool());
        settings.endGroup();
    }
    wordTemplateAct = make(tr("Integrate Wendrake Products Into Word"), nullptr, none);
    connect(wordTemplateAct, &QAction::triggered, this, [this] { integrateWithWord(); });
    resourceSiteAct = make(tr("Go to Wendrake Quillory Site"), nullptr, none);
    connect(resourceSiteAct, &QAction::triggered, this, [this] { helpTeacherSite(); });
    connectWordAct = make(tr("Connect with Word Document"), "wordWin.png", none);
    connect(connectWordAct, &QAction::triggered, this, [this] { connectToWord(); });
    connectPowerpointAct = make(tr("Connect with Powerpoint Presentation"), "powerpointWin.png", none);
    connect(connectPowerpointAct, &QAction::triggered, this, [this] { connectToPowerpoint(); });
    connectOneNoteAct = make(tr("Connect with OneNote"), "oneNoteWin.png", none);
    connect(connectOneNoteAct, &QAction::triggered, this, [this] { connectToOneNote(); });
    connectPagesAct = make(tr("Connect with Pages File"), "pagesMac.png", none);
    connect(connectPagesAct, &QAction::triggered, this, [this] { connectToPages(); });
    connectKeynoteAct = make(tr("Connect with Keynote File"), "keynoteMac.png", none);
    connect(connectKeynoteAct, &QAction::triggered, this, [this] { connectToKeynote(); });
    connectLibreAct = make(tr("Connect with LibreOffice/OpenOffice"), "libreOffice.png", none);
    connect(connectLibreAct, &QAction::triggered, this, [this] { connectToLibreMath(); });
    connectMathMLAct = make(tr("Connect with MathML"), "mathML.png", none);
    connect(connectMathMLAct, &QAction::triggered, this, [this] { connectToMathML(); });
    connectLatexAct = make(tr("Connect with LaTeX"), "latex.png", none);
    connect(connectLatexAct, &QAction::triggered, this, [this] { connectToLatex(); });
    connectOtherAct = make(tr("Connect with file..."), nullptr, none);
    connect(connectOtherAct, &QAction::triggered, this, [this] { connectToOther(); });
    connectBreakAct = make(tr("Break Connection"), nullptr, none);
    connect(connectBreakAct, &QAction::triggered, this, [this] { connectBreak(); });
    openFolderAct = make(tr("Open Containing Folder"), nullptr, none);
    connect(openFolderAct, &QAction::triggered, this, [this] { openConnectedFolder(); });
    openFolderAct->setEnabled(false); // no connection yet
    convertOleAct = make(tr("Convert OLE Graphics in Word Document"), nullptr, none);
    connect(convertOleAct, &QAction::triggered, this, [this] { extractFromWordOLE(); });
    aboutAct = make(tr("About ") + QLatin1String(appName) + QStringLiteral("..."),
                    "ToolbarHelp.png", none);
    connect(aboutAct, &QAction::triggered, this, [this] { about(); });

    auto *saveAsFile = make(QLatin1String(appName) + tr(" File"), nullptr, none);
    saveAsFile->setData(QString::fromLatin1(appExtension).toUpper());
    connect(saveAsFile, &QAction::triggered, this, [this] { fileSaveAs(); });
    // The program's own format must be the first entry, because fillMenus puts its separator in
    // front of index 1.
    saveAsActions.append(saveAsFile);
    const char *formats[] = {"SVG", "BMP", "JPG", "PNG", "TIF"};
    for (const char *format : formats) {
        auto *action = make(QLatin1String(format) + QStringLiteral("..."), nullptr, none);
        // fileExport reads this string back through sender() and passes it to exportPicture as the
        // format. Called other than by an action's signal, it has no sender, the format is empty
        // and exportPicture returns false.
        action->setData(QLatin1String(format));
        // SVG has its own slot because it is written through exportSvg, while the other formats
        // share exportImage and differ only in their data.
        if (qstrcmp(format, "SVG") == 0)
            connect(action, &QAction::triggered, this, &KvMainWindow::fileSaveAsSVG);
        else
            connect(action, &QAction::triggered, this, &KvMainWindow::fileExport);
        saveAsActions.append(action);
    }

    exitAct = make(tr("E&xit"), nullptr, QKeySequence::Quit);
    // Exit goes through close(), which sends the window a close event that can still be refused,
    // instead of ending the application outright.
    connect(exitAct, &QAction::triggered, this, &QWidget::close);
    // A fixed pool of blank, hidden entries. updateRecentFileActions later gives them text, path
    // and visibility, so a changed list needs no new actions or connections.
    for (int i = 0; i < MaxRecentFiles; ++i) {
        auto *action = make(QString(), nullptr, none);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &KvMainWindow::openRecentFile);
        recentFileActions.append(action);
    }
    selectAllAct = make(tr("Select &All"), nullptr, QKeySequence::SelectAll);
    connect(selectAllAct, &QAction::triggered, this, [this] { editSelectAll(); });
    preferencesAct = make(tr("&Preferences..."), nullptr, QKeySequence::Preferences);
    connect(preferencesAct, &QAction::triggered, this, [this] { toolsPreferences(); });
    // Choosing the first-start preferences again has nothing to do in this program: the
    // entry is listed for the familiar menu, but stays off.
    rerunAct = make(tr("&Rerun Initial Preference Selection..."), nullptr, none);
    rerunAct->setEnabled(false);
}

// The menus must all exist before fillMenus runs, since it adds to them directly. Two of them
// never go on the bar here: saveAsMenu becomes a submenu of File, and connectMenu is attached to
// connectAct. The order of the addMenu calls is the order on the bar.
void KvMainWindow::buildMenus(bool cutAndPaste)
{
    saveAsMenu = new QMenu(tr("&Save As"), this);
    fileMenu = new QMenu(tr("&File"), this);
    editMenu = new QMenu(tr("&Edit"), this);
    toolsMenu = new QMenu(tr("&Tools"), this);
    helpMenu = new QMenu(tr("&Help"), this);
    resourcesMenu = new QMenu(tr("&Resources"), this);
    connectMenu = new QMenu(tr("Connect"), this);
    fillMenus(cutAndPaste);
    menuBar()->addMenu(fileMenu);
    menuBar()->addMenu(editMenu);
    menuBar()->addMenu(toolsMenu);
    menuBar()->addMenu(resourcesMenu);
    menuBar()->addMenu(helpMenu);
}

// Fills the menus for one of two modes. When oleMode is not OleNone, File holds only Save and Save
// As, and the commands for opening, merging, printing, recent files and connecting are left out;
// recentFilesSeparator and connectAct's menu are then not set here. The Edit, Save As and
// Resources menus are the same in both modes, apart from Cut and Paste, which depend on the
// argument.
void KvMainWindow::fillMenus(bool cutAndPaste)
{
    saveAsMenu->addActions(saveAsActions);
    // The line falls between the program's own format and the picture formats: with the six
    // entries from buildActions it comes after the first and before SVG.
    if (saveAsActions.size() > 1)
        saveAsMenu->insertSeparator(saveAsActions.at(1));

    editMenu->addAction(undoAct);
    editMenu->addAction(redoAct);
    editMenu->addSeparator();
    editMenu->addAction(copyAct);
    if (cutAndPaste) {
        editMenu->addAction(cutAct);
        editMenu->addAction(pasteAct);
    }
    editMenu->addAction(selectAllAct);

    // A help document is listed only when its file is there.
    const auto addHelpFile = [this](QAction *action, const char *location) {
        // The check is made once, while the menu is being filled, so a file that appears later is
        // not listed until the menus are filled again.
        if (helpFileExists(QLatin1String(location)))
            helpMenu->addAction(action);
    };
    if (oleMode != OleNone) {
        fileMenu->addAction(saveAct);
        fileMenu->addMenu(saveAsMenu);
        toolsMenu->addAction(preferencesAct);
        addHelpFile(helpFileAct, helpFilePath);
        addHelpFile(helpManualAct, manualFilePath);
        addHelpFile(helpWhatsNewAct, whatsNewFilePath);
        helpMenu->addAction(newsletterAct);
        helpMenu->addAction(tutorialsAct);
        helpMenu->addAction(checkUpdatesAct);
        helpMenu->addSeparator();
        helpMenu->addAction(aboutAct);
    } else {
        fileMenu->addAction(newAct);
        fileMenu->addAction(newGraphicAct);
        fileMenu->addAction(newCopyGraphicAct);
        fileMenu->addAction(openAct);
        fileMenu->addAction(mergeAct);
        fileMenu->addAction(closeAct);
        fileMenu->addAction(saveAct);
        fileMenu->addMenu(saveAsMenu);
        fileMenu->addAction(printAct);
        // The separator is kept so that updateRecentFileActions can hide it with an empty list. It
        // has to be assigned before that call a few lines down, or its visibility would not be set
        // there.
        recentFilesSeparator = fileMenu->addSeparator();
        fileMenu->addActions(recentFileActions);
        fileMenu->addSeparator();
        updateRecentFileActions();
        fileMenu->addAction(exitAct);

        toolsMenu->addAction(preferencesAct);
        toolsMenu->addAction(rerunAct);
        toolsMenu->addSeparator();
        // One list feeds both menus, so they show the same entries in the same order. They also
        // share the action objects, so enabling or disabling one shows in both places.
        const QList<QAction *> connects = {connectWordAct, connectPowerpointAct, connectOneNoteAct,
                                           connectOtherAct, openFolderAct};
        toolsMenu->addActions(connects);
        connectMenu->addActions(connects);

        // The stored number chooses the default. With nothing stored it is 0, which selects
        // connectOtherAct; a number without a case, such as 5, keeps connectWordAct. Take care
        // with 0: here it is a real choice, while in connectKind it means no connection.
        defaultConnect = KvSettings().value(QStringLiteral("defaultConnect"), 0).toInt();
        QAction *byDefault = connectWordAct;
        switch (defaultConnect) {
        case 0: byDefault = connectOtherAct; break;
        case 1: byDefault = connectWordAct; break;
        case 2: byDefault = connectPowerpointAct; break;
        case 3: byDefault = connectPagesAct; break;
        case 4: byDefault = connectKeynoteAct; break;
        case 6: byDefault = connectOneNoteAct; break;
        case 7: byDefault = connectLibreAct; break;
        case 8: byDefault = connectMathMLAct; break;
        case 9: byDefault = connectLatexAct; break;
        default: break;
        }
        connectMenu->setDefaultAction(byDefault);
        connectAct->setMenu(connectMenu);
        // The button carries the label of its default target, so it names what the menu marks as
        // default.
        connectAct->setText(byDefault->text());

        addHelpFile(helpFileAct, helpFilePath);
        addHelpFile(helpManualAct, manualFilePath);
        addHelpFile(helpWhatsNewAct, whatsNewFilePath);
        addHelpFile(helpQuickRefAct, quickReferenceFilePath);
        helpMenu->addAction(newsletterAct);
        helpMenu->addAction(tutorialsAct);
        helpMenu->addAction(checkUpdatesAct);
        helpMenu->addSeparator();
        helpMenu->addAction(wordTemplateAct);
        helpMenu->addSeparator();
        helpMenu->addAction(aboutAct);
    }
    resourcesMenu->addAction(resourceSiteAct);
    resourcesMenu->addSeparator();
    resourcesMenu->addAction(newsletterAct);
    resourcesMenu->addAction(tutorialsAct);
}

QString KvMainWindow::strippedName(const QString &fullFileName)
{
    return QFileInfo(fullFileName).fileName();
}

// Shows the stored list in the pool of entries: the first n are filled and shown, the rest hidden.
// With three stored paths and a larger pool, entries 0 to 2 appear and the others vanish. n cannot
// pass the pool's size, because buildActions makes MaxRecentFiles entries. Calling this before
// buildActions does nothing.
void KvMainWindow::updateRecentFileActions()
{
    if (recentFileActions.isEmpty())
        return;
    const QStringList files = KvSettings().value(QStringLiteral("recentFileList")).toStringList();
    const int n = qMin(files.size(), int(MaxRecentFiles));
    for (int i = 0; i < n; ++i) {
        QAction *action = recentFileActions.at(i);
        // The ampersand makes the number the keyboard mnemonic: a first path of /docs/lesson.abc
        // reads "&1 lesson.abc". The text drops the folder, so the full path goes into the data.
        action->setText(tr("&%1 %2").arg(i + 1).arg(strippedName(files.at(i))));
        action->setData(files.at(i));
        action->setVisible(true);
    }
    for (int i = n; i < recentFileActions.size(); ++i)
        recentFileActions.at(i)->setVisible(false);
    // The separator is null until fillMenus has built the File menu that lists recent files.
    if (recentFilesSeparator)
        recentFilesSeparator->setVisible(n > 0);
}

void KvMainWindow::editUndo()
{
    KvGraphicBase *page = collection ? collection->currentGraphic() : nullptr;
    if (!page)
        return;
    page->undo();
    // The signal follows the change, so receivers see the page as it is after the undo. It is sent
    // whenever there is a page, whether or not there was a step to take back; without a page
    // nothing is sent.
    emit undoRedoCalled();
}

void KvMainWindow::editRedo()
{
    KvGraphicBase *page = collection ? collection->currentGraphic() : nullptr;
    if (!page)
        return;
    page->redo();
    emit undoRedoCalled();
}

void KvMainWindow::editSelectAll()
{
    if (KvGraphicBase *page = collection ? collection->currentGraphic() : nullptr)
        page->selectAll();
}

// Renders the current page, pads it, and gives the same padded image to the collection and the
// clipboard. Any early return leaves the clipboard, the collection's copied image and the saved
// document untouched.
void KvMainWindow::editCopy()
{
    if (!collection || !collection->currentGraphic())
        return;
    const int dpi = collection->copyResolution();
    // currentImage hands over a heap image that is deleted here. It may be null or empty, and
    // either case ends the copy.
    QScopedPointer<QImage> picture(collection->currentImage(dpi, true, true));
    if (!picture || picture->isNull())
        return;
    // padImageToPointRows changes its argument in place. It is given the resolution used for
    // rendering, so the two must stay the same value.
    QImage padded = *picture;
    padImageToPointRows(padded, dpi);
    // Stored before the clipboard is set, so anything that reacts to the clipboard's change signal
    // during setImage already finds the new image in the collection.
    collection->setCopiedImage(padded);
    QApplication::clipboard()->setImage(padded);
    if (autoSaveOnChange)
        autoSave();
}

// The number 7 is used twice on purpose: as the current connection and as the remembered default,
// where it matches the case for connectLibreAct in fillMenus. connectKind is set before
// fillToolBar, so the toolbar is rebuilt with the new kind in place.
void KvMainWindow::connectToLibreMath()
{
    connectKind = 7;
    makeDefaultConnect(7, connectLibreAct);
    fillToolBar();
    showFilmStrip();
    raise();
}

void KvMainWindow::connectBreak()
{
    // The connected path stays, so that the folder can still be found later.
    connectKind = 0;
    fillToolBar();
    hideFilmStrip();
    raise();
}

void KvMainWindow::openConnectedFolder()
{
    if (connectKind == 0) {
        QApplication::beep();
        return;
    }
    // Only the folder is shown, never the file itself: the path comes from a document
    // and must not be able to start a program.
    const QString folder = QFileInfo(connectedPath).absolutePath();
    // An empty path is tested separately because the folder derived from it means nothing. A
    // folder that has since been moved, deleted or unmounted fails the second test.
    if (connectedPath.isEmpty() || !QFileInfo(folder).isDir()) {
        QApplication::beep();
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// Expects the arguments of QApplication's signal of the same name: a null now means focus has left
// the application, a null old that it has come back. A move between two of its own widgets has
// neither null and does nothing.
void KvMainWindow::focusChanged(QWidget *old, QWidget *now)
{
    if (!now) {
        focusLostStarted = true;
        focusLostAt = focusClock();
        return;
    }
    if (!old) {
        // A time never started counts as nothing, so the first activation does nothing.
        const qint64 away = focusLostStarted ? focusClock() - focusLostAt : 0;
        // An absence must exceed one second. Lost at 5000 and back at 5800 gives 800 and nothing
        // happens; back at 6500 gives 1500 and the document and picture are fetched. Exactly 1000
        // is still too short.
        if (away > 1000) {
            pickUpConnectedDocument();
            grabConnectedPicture();
        }
    }
}

void KvMainWindow::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so the main window has handled its new size before the page drops
    // what it cached. Resize events can arrive before there is a collection, hence the null check.
    QMainWindow::resizeEvent(event);
    if (KvGraphicBase *page = collection ? collection->currentGraphic() : nullptr)
        page->clearCache();
}

void KvMainWindow::keyPressEvent(QKeyEvent *event)
{
    if (collection)
        collection->keyPressOnCurrent(event);
    else
        event->ignore();
}
