// The links to office programs: a graph document connected to an office document lives
// in a companion document named after it (its full path followed by the document
// extension), saved as the user works. The office program hands its document's path
// over through a file in the private exchange folder, and takes the current page's
// picture back as a picture file or from the clipboard. The office programs are driven
// by short scripts run through their script hosts (KvScriptHost).

#include "kvmainwindow.h"

#include "kvdialogseam.h"
#include "kvexchangefolder.h"
#include "kvfilmstrip.h"
#include "kvgraphicbase.h"
#include "kvgraphiccollection.h"
#include "kvofficescripts.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "tbnconstants.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageWriter>
#include <QMenu>
#include <QScopedPointer>
#include <QSignalBlocker>
#include <QVector>

namespace {

QString defaultApplicationFolder()
{
    return QCoreApplication::applicationDirPath();
}

// What a connect-data file holds when it can be used: one line (its line end, CR LF or
// either alone, dropped) that is empty or an absolute path. False for anything else: more
// than one line, a NUL, a relative path.
bool connectDataLine(const QByteArray &bytes, QString *line)
{
    // Checked on the bytes: the conversion would stop at a NUL and hide what follows it.
    if (bytes.contains('\0'))
        return false;
    QString text = QString::fromUtf8(bytes.constData(), bytes.size());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return false;
    if (!text.isEmpty() && !QDir::isAbsolutePath(text))
        return false;
    *line = text;
    return true;
}

QString unableToConnectTitle()
{
    return QCoreApplication::translate("KvMainWindow", "Unable to Connect");
}

QString pleaseEnsureText()
{
    return QCoreApplication::translate(
        "KvMainWindow", "Unable to connect.  Please ensure that the application you wish to "
                        "connect to is running and the desired file is open.");
}

} // namespace

struct KvMainWindow::SetAsideDocument
{
    // The collection does not own its pages: those still here at the end go with it.
    struct Pages
    {
        QScopedPointer<KvGraphicCollection> collection;
        ~Pages()
        {
            if (collection)
                collection->deleteAllGraphics();
        }
    } pages;
    QVector<QRect> pageRects;
    QString file, connected, title, titleFile;
    KvFileIdentity companion;
    QStringList extractions;
    bool autoSave = false;
    bool modified = false;
};

QString (*KvMainWindow::applicationFolder)() = defaultApplicationFolder;
void (*KvMainWindow::companionSaveOpening)(const QString &path) = [](const QString &) {};
int KvMainWindow::officeScriptTimeLimit = KvScriptHost::defaultTimeLimit;

bool KvMainWindow::openRelatedFile(const QString &fileName)
{
    // A connect command that asked the save question already does not ask it again.
    const bool answered = saveQuestionAnswered;
    saveQuestionAnswered = false;

    QString path = fileName;
    path.remove(QLatin1Char('\n'));
    const QString extension = QLatin1String(appExtension);
    const QString companion = QFileInfo(path).suffix() == extension
                                  ? path
                                  : path + QLatin1Char('.') + extension;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // The open document keeps its own connection: a failed attempt must not change
        // what its next save writes.
        KvDialogSeam::message(this, QMessageBox::Information, unableToConnectTitle(),
                              path.isEmpty()
                                  ? pleaseEnsureText()
                                  : tr("Unable to connect to %1.  The file was not found.").arg(path),
                              QMessageBox::Ok);
        return false;
    }
    // The companion is found by its name in the office document's folder, where others
    // may be able to write: it is taken only as a regular file of its own there, never
    // through a link (which would send the user's document wherever the link points),
    // and never a pipe, a device or a folder. The office document itself, when it is a
    // graph document, is the user's own choice and is opened as any document is.
    const QFileInfo found(companion);
    const bool missing = !found.isSymLink() && !found.exists();
    if (companion != path && !missing && (found.isSymLink() || !found.isFile())) {
        KvDialogSeam::message(this, QMessageBox::Warning, unableToConnectTitle(),
                              tr("Unable to connect to %1.  Its graph document %2 is a link or "
                                 "not a regular file; nothing was read from it or written to it.")
                                  .arg(path, companion),
                              QMessageBox::Ok);
        return false;
    }
    if (!collection)
        return false;
    if (!answered) {
        // What the save refused is told with the document handed over, which must not be
        // lost from sight with it, least of all when it came in unasked as the window got
        // the focus back. A Cancel is the user's own choice and needs no word.
        QString failure;
        QString *const outerFailure = closeSaveFailure;
        closeSaveFailure = &failure;
        const bool saved = maybeSave();
        closeSaveFailure = outerFailure;
        if (!saved) {
            if (!failure.isEmpty())
                KvDialogSeam::message(
                    this, QMessageBox::Warning, unableToConnectTitle(),
                    tr("Unable to connect to %1.  The document open in this window could not "
                       "be saved first, so it stays open.\n\n%2")
                        .arg(path, failure),
                    QMessageBox::Ok);
            return false;
        }
    }

    if (!missing) {
        // The companion is read completely before the open document goes; one that
        // cannot be read is reported and the open document stays.
        if (!readDocument(companion, companion == path))
            return false;
        // The office document is where it was found now, whatever the companion stored
        // when it was saved; a document opened by itself keeps the connection it stored.
        if (companion != path) {
            connectedPath = path;
            companionFile = KvFileIdentity();
            companionFile.path = companion; // saves are refused should the file not be known
            regularFileIdentity(companion, &companionFile);
        }
        mergeOLEConvertFiles(path);
        selectCurrentInFilmStrip();
        connectCollectionSignals();
        return true;
    }
    return makeCompanion(path, companion);
}

bool KvMainWindow::makeCompanion(const QString &path, const QString &companion)
{
    // No companion yet: a new document, holding the graphs extracted from the office
    // document when there are any, saved at once under the companion's name. Nothing is
    // put under that name before the whole document is written there, and only while
    // nothing else has come there meanwhile.
    //
    // The open document is only set aside until the companion has been written, so that
    // one that cannot be written leaves the window with the document, file and connection
    // it had; neither the title nor the recent files ever name the companion before it is
    // written.
    SetAsideDocument kept;
    setDocumentAside(&kept);
    connectedPath = path;
    companionFile = nothingAt(companion);
    // Built as in a window not connected to anything: a connected window's document saves
    // as the user works, and would ask for a name for each graph merged while it has none.
    // The connection it has is the companion's once it is written.
    const KvConnectType kind = connectKind;
    connectKind = 0;
    // The reason is told once the window is back as it was.
    QString failure;
    QString *const outerFailure = closeSaveFailure;
    closeSaveFailure = &failure;
    QString document = path;
    if (!mergeOLEConvertFiles(document))
        newGraphic();
    connectKind = kind;
    // The conversion saved the document itself when it could; then it is saved once more
    // only to hold the window's connection.
    const bool saved = (currentFile == companion && kind == 0) || saveFile(companion);
    closeSaveFailure = outerFailure;
    if (!saved) {
        putDocumentBack(&kept);
        // The failure names the companion, the document's name with the extension added.
        KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                              failure.isEmpty() ? tr("Unable to connect to %1.").arg(path) : failure,
                              QMessageBox::Ok);
        return false;
    }
    // A connected document saves as the user works, as it does when it is opened.
    autoSaveOnChange = kind != 0;
    fillToolBar();
    selectCurrentInFilmStrip();
    return true;
}

void KvMainWindow::setDocumentAside(SetAsideDocument *kept)
{
    kept->pages.collection.reset(createScratchCollection());
    kept->file = currentFile;
    kept->connected = connectedPath;
    kept->title = windowTitle();
    kept->titleFile = windowFilePath();
    kept->companion = companionFile;
    kept->extractions = unsavedExtractions;
    kept->autoSave = autoSaveOnChange;
    kept->modified = collection->isModified();
    for (int i = 0; i < collection->count(); ++i) {
        const KvGraphicBase *page = collection->graphicAt(i);
        kept->pageRects.append(page ? page->windowRect() : QRect());
    }
    closeDocument(kept->pages.collection.data());
    setCurrentFile(QString());
}

void KvMainWindow::putDocumentBack(SetAsideDocument *kept)
{
    // The pages made for the companion go; the extraction files merged into them stay on
    // disk for the next connect.
    closeDocument();
    movePages(kept->pages.collection.data(), collection, true);
    currentFile = kept->file;
    connectedPath = kept->connected;
    companionFile = kept->companion;
    unsavedExtractions = kept->extractions;
    // The window is given its document's views again as after a read, but keeps the state
    // and the size each page was last shown with. The document is not saved again: it is
    // as it was on disk, or as the user chose to leave it (the film strip's choice of the
    // current page would save a connected one).
    const Qt::WindowStates state = windowState();
    {
        const QSignalBlocker quiet(filmStrip);
        documentLoaded(nullptr);
    }
    setWindowState(state);
    for (int i = 0; i < kept->pageRects.size() && i < collection->count(); ++i)
        if (KvGraphicBase *page = collection->graphicAt(i))
            page->setWindowRect(kept->pageRects.at(i));
    autoSaveOnChange = kept->autoSave;
    if (kept->modified && !collection->isModified())
        collection->setModified(true);
    setWindowFilePath(kept->titleFile);
    setWindowTitle(kept->title);
}

bool KvMainWindow::readConnectData()
{
    const QString file = exchangeFilePath(QLatin1String(connectDataFileName));
    if (file.isEmpty())
        return false;
    const KvExchangeFolder::Entry entry = KvExchangeFolder::entryKind(file);
    if (entry == KvExchangeFolder::Entry::Missing)
        return false;
    // Only a small regular file of the user's is read, never through a link; whatever
    // it was, it is gone afterwards, so it is taken once.
    QByteArray bytes;
    const bool read = entry == KvExchangeFolder::Entry::OwnRegularFile
                      && KvExchangeFolder::readOwnFile(file, &bytes, 64 * 1024);
    KvExchangeFolder::remove(file);
    QString line;
    if (!read || !connectDataLine(bytes, &line)) {
        KvDialogSeam::message(this, QMessageBox::Information, unableToConnectTitle(),
                              tr("Unable to connect.  The connected program did not hand over "
                                 "the path of a document."),
                              QMessageBox::Ok);
        return false;
    }
    return openRelatedFile(line);
}

void KvMainWindow::grabConnectedPicture()
{
    if (connectKind != 0 && collection) {
        QImage image = QApplication::clipboard()->image();
        const QRect r = keepWindowRectOnCurrentPage();
        if (!image.isNull())
            collection->selectMatchingGraphic(&image);
        afterClipboardPicture();
        if (KvGraphicBase *page = collection->currentGraphic()) {
            bringBackPageSize(page, r.topLeft());
            selectCurrentInFilmStrip();
            collection->update();
            update();
        }
    }
    emit clearClipboard();
}

bool KvMainWindow::greenTickCopy()
{
    if (!collection || !collection->currentGraphic())
        return false;
    // OneNote shows a transparent picture on its own background: it gets a white one.
    QScopedPointer<QImage> image(
        collection->currentImage(collection->oleResolution(), connectKind == 6, true));
    QString why;
    if (!image || image->isNull()) {
        why = tr("the page cannot be drawn");
    } else if (connectKind == 1 || connectKind == 2) {
        const QString path = exchangeFilePath(QLatin1String(connectPictureFileName));
        if (path.isEmpty()) {
            KvExchangeFolder::path(&why);
        } else {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            if (!writer.write(*image))
                why = writer.errorString();
            else
                KvExchangeFolder::writeReplacing(path, bytes, &why);
        }
    } else {
        QApplication::clipboard()->setImage(*image);
    }
    if (!why.isEmpty()) {
        KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                              tr("The picture of the graph cannot be handed over:\n%1").arg(why),
                              QMessageBox::Ok);
        return false;
    }
    if (autoSaveOnChange)
        autoSave();
    return true;
}

void KvMainWindow::runPasteScript()
{
    const QString title = QLatin1String(appName);
    switch (connectKind) {
    case 1:
    case 2: {
        const QString picture = exchangeFilePath(QLatin1String(connectPictureFileName));
        if (connectKind == 1)
            runOfficeScript(KvScriptHost::VBScript, QStringLiteral("Word"), title,
                            wordPasteScript(), {picture});
        else
            runOfficeScript(KvScriptHost::VBScript, QStringLiteral("PowerPoint"), title,
                            powerPointPasteScript(), {picture});
        break;
    }
    case 3:
        runOfficeScript(KvScriptHost::AppleScript, QStringLiteral("Pages"), title,
                        pagesPasteScript(), {});
        break;
    case 4:
        runOfficeScript(KvScriptHost::AppleScript, QStringLiteral("Keynote"), title,
                        keynotePasteScript(), {});
        break;
    default:
        break;
    }
}

bool KvMainWindow::runOfficeScript(KvScriptHost::Language language, const QString &program,
                                   const QString &title, const QString &script,
                                   const QStringList &arguments)
{
    KvScriptHost::Result result;
    // The program waits for the script: it drives the other program, which must be done
    // before this one goes on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ran = KvScriptHost::run(language, script, arguments, officeScriptTimeLimit, &result);
    QApplication::restoreOverrideCursor();
    if (ran)
        return true;
    QString text;
    switch (result.outcome) {
    case KvScriptHost::NotAvailable:
        text = tr("%1 is not available on this computer: the program that runs its scripts "
                  "(%2) was not found.")
                   .arg(program, KvScriptHost::hostName(language));
        break;
    case KvScriptHost::NotWritten:
        text = tr("The script for %1 could not be written, so it was not run.\n%2")
                   .arg(program, result.error);
        break;
    case KvScriptHost::NotStarted:
        text = tr("%1 is not available: the program that runs its scripts (%2) could not be "
                  "started.\n%3")
                   .arg(program, KvScriptHost::hostName(language), result.error);
        break;
    case KvScriptHost::TimedOut:
    default:
        text = tr("%1 did not answer within %2 seconds; its script was stopped.")
                   .arg(program)
                   .arg(qMax(officeScriptTimeLimit / 1000, 1));
        break;
    }
    KvDialogSeam::message(this, QMessageBox::Warning, title, text, QMessageBox::Ok);
    return false;
}

void KvMainWindow::connectThroughScript(KvConnectType kind, QAction *action,
                                        KvScriptHost::Language language,
                                        const QString &program, const QString &script)
{
    // The answer does not stop the connection; after a Cancel the open document is asked
    // about again before the companion takes its place.
    saveQuestionAnswered = maybeSave();
    bool connected = false;
    QString why;
    const QString folder = KvExchangeFolder::path(&why);
    if (folder.isEmpty()) {
        KvDialogSeam::message(this, QMessageBox::Warning, unableToConnectTitle(),
                              tr("Unable to connect: the exchange folder cannot be used.\n%1").arg(why),
                              QMessageBox::Ok);
    } else {
        const QString dataFile = folder + QLatin1String(connectDataFileName);
        // An earlier hand-over must not be taken for this one's.
        KvExchangeFolder::remove(dataFile);
        if (runOfficeScript(language, program, unableToConnectTitle(), script, {dataFile})) {
            if (KvExchangeFolder::entryKind(dataFile) == KvExchangeFolder::Entry::Missing)
                KvDialogSeam::message(this, QMessageBox::Information, unableToConnectTitle(),
                                      pleaseEnsureText(), QMessageBox::Ok);
            else
                connected = readConnectData();
        }
    }
    saveQuestionAnswered = false;
    if (connected) {
        connectKind = kind;
        // A connected document saves as the user works; this save puts the connection
        // into the companion at once.
        autoSaveOnChange = true;
        autoSave();
    }
    makeDefaultConnect(kind, action);
    fillToolBar();
    showFilmStrip();
    raise();
}

void KvMainWindow::connectToWord()
{
    connectThroughScript(1, connectWordAct, KvScriptHost::VBScript, QStringLiteral("Word"),
                         wordConnectScript());
}

void KvMainWindow::connectToPowerpoint()
{
    connectThroughScript(2, connectPowerpointAct, KvScriptHost::VBScript,
                         QStringLiteral("PowerPoint"), powerPointConnectScript());
    activateWindow();
}

void KvMainWindow::connectToPages()
{
    connectThroughScript(3, connectPagesAct, KvScriptHost::AppleScript, QStringLiteral("Pages"),
                         pagesConnectScript());
}

void KvMainWindow::connectToKeynote()
{
    connectThroughScript(4, connectKeynoteAct, KvScriptHost::AppleScript,
                         QStringLiteral("Keynote"), keynoteConnectScript());
}

void KvMainWindow::connectToOneNote()
{
    maybeSave();
    connectKind = 6;
    makeDefaultConnect(6, connectOneNoteAct);
    fillToolBar();
    showFilmStrip();
    raise();
    activateWindow();
}

void KvMainWindow::connectToOther()
{
    saveQuestionAnswered = maybeSave();
    const QString chosen = KvDialogSeam::openFileName(this, tr("Connect To File"), QString(),
                                                      tr("Files (*.*)"));
    const bool opened = openRelatedFile(chosen);
    saveQuestionAnswered = false;
    if (opened) {
        connectKind = 5;
        autoSaveOnChange = true;
        autoSave();
        fillToolBar();
        showFilmStrip();
    }
    raise();
}

void KvMainWindow::connectToFile()
{
    QAction *chosen = connectMenu ? connectMenu->defaultAction() : nullptr;
    // The commands that ask about saving themselves are not preceded by the same question.
    const QList<QAction *> asking = {connectWordAct,  connectPowerpointAct, connectPagesAct,
                                     connectKeynoteAct, connectOneNoteAct,  connectOtherAct};
    if (!chosen || !asking.contains(chosen))
        maybeSave();
    if (chosen)
        chosen->trigger();
}

void KvMainWindow::makeDefaultConnect(KvConnectType kind, QAction *action)
{
    if (connectMenu && action)
        connectMenu->setDefaultAction(action);
    defaultConnect = kind;
    {
        KvSettings settings;
        settings.setValue(QStringLiteral("defaultConnect"), defaultConnect);
        settings.sync();
    }
    if (connectAct && connectMenu && connectMenu->defaultAction())
        connectAct->setText(connectMenu->defaultAction()->text());
}

void KvMainWindow::_saveDefaultConnect()
{
    makeDefaultConnect(connectKind, nullptr);
}

void KvMainWindow::setConnectIcon()
{
    if (!connectAct)
        return;
    const char *icon = nullptr;
    switch (connectKind) {
    case 0: icon = "BlueLink.png"; break;
    case 1: icon = "wordWin.png"; break;
    case 2: icon = "powerpointWin.png"; break;
    case 3: icon = "pagesMac.png"; break;
    case 4: icon = "keynoteMac.png"; break;
    case 6: icon = "oneNoteWin.png"; break;
    case 7: icon = "libreOffice.png"; break;
    case 8: icon = "mathML.png"; break;
    case 9: icon = "latex.png"; break;
    default: return; // any other file keeps the icon it has
    }
    connectAct->setIcon(QIcon(QStringLiteral(":/Toolbar/Resources/") + QLatin1String(icon)));
}

void KvMainWindow::integrateWithWord()
{
    showWordTemplateCopy();
}
