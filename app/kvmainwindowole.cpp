// The main window's side of the embedding exchange: the embedding server hands a graph
// over as a document file in the private exchange folder and starts the program on it;
// the program hands the result back as the same document, a bitmap of the current page
// and, last, a two-byte status file that the server polls for.

#include "kvmainwindow.h"

#include "kvdialogseam.h"
#include "kvexchangefolder.h"
#include "kvgraphicbase.h"
#include "kvgraphiccollection.h"
#include "kvofficescripts.h"
#include "kvprogramexit.h"
#include "kvregularfile.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "tbnconstants.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPointer>
#include <QProgressDialog>
#include <QScopedPointer>
#include <QScopedValueRollback>
#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

qint64 steadyMilliseconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

void sleepMilliseconds(int ms)
{
    QThread::msleep(ulong(qMax(ms, 0)));
}

QString statusFileName()
{
    return QLatin1String(appExtension) + QStringLiteral("olestatus.txt");
}

QString numberedFileName(const QString &documentPath, int n)
{
    return documentPath + QLatin1String(appExtension) + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'))
           + QStringLiteral(".temp");
}

// The write end of the pipe that carries end requests from the signal handler into the
// event loop.
int closeRequestPipe[2] = {-1, -1};

// The server keeps the exchange files to itself while it waits for this editor's answer,
// by a lock beside them. It notes on that lock when its container has closed; a lock file
// that no one holds any more was left by a server that ended without letting go. Either
// way no one waits for the graph. (Without a lock file the answer is given as ever.)
bool serverWaitsForAnswer(const QString &lockPath)
{
    if (lockPath.isEmpty() || KvExchangeFolder::entryKind(lockPath) == KvExchangeFolder::Entry::Missing)
        return true;
    QByteArray note;
    return KvExchangeLock::state(lockPath, &note) == KvExchangeLock::State::Held
           && note != QByteArrayLiteral("closed");
}

// Takes the lock of files that one window at a time may use; while another window uses
// them, says what it is doing (a phrase such as "is handing a picture over") and false.
bool takeExchangeLock(QWidget *parent, KvExchangeLock &lock, const QString &doing)
{
    if (lock.acquire())
        return true;
    KvDialogSeam::message(parent, QMessageBox::Warning, QLatin1String(appName),
                          KvMainWindow::tr("Another Tabulon 3 window %1 right now. Try again when "
                                           "it has finished.")
                              .arg(doing),
                          QMessageBox::Ok);
    return false;
}

// Removes an edit's files that no server waits for, unless a server holds them still (it
// clears them itself once this editor has ended).
void clearUnwaitedExchange(const QString &lockPath, const QStringList &files)
{
    KvExchangeLock lock(lockPath);
    if (!lock.acquire())
        return;
    for (const QString &file : files)
        if (!file.isEmpty())
            KvExchangeFolder::remove(file);
    lock.release();
}

extern "C" void onCloseRequest(int)
{
    const char byte = 1;
    if (closeRequestPipe[0] >= 0)
        (void)!::write(closeRequestPipe[0], &byte, 1);
}

} // namespace

qint64 (*KvMainWindow::extractionClock)() = steadyMilliseconds;
void (*KvMainWindow::extractionPause)(int) = sleepMilliseconds;

QString KvMainWindow::exchangeFilePath(const QString &fileName)
{
    if (!KvExchangeFolder::isPlainName(fileName))
        return QString();
    const QString folder = KvExchangeFolder::path();
    return folder.isEmpty() ? QString() : folder + fileName;
}

void KvMainWindow::watchCloseRequests()
{
    // On the desktop a window is asked to close by its window manager; a program asked to
    // end (the session ends, or the user ends it) gets a signal instead. In an embedding
    // both must return the result, so both close the window.
    if (closeRequestPipe[0] >= 0
        || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, closeRequestPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(closeRequestPipe[1], QSocketNotifier::Read, this);
    QPointer<KvMainWindow> window(this);
    connect(notifier, &QSocketNotifier::activated, this, [window] {
        char byte;
        (void)!::read(closeRequestPipe[1], &byte, 1);
        if (window)
            window->close();
    });
    struct sigaction action = {};
    action.sa_handler = onCloseRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool KvMainWindow::exchangeTargetUsable(const QString &path)
{
    const QString folder = KvExchangeFolder::path();
    if (folder.isEmpty() || !path.startsWith(folder))
        return true; // not an exchange file: saved as any document
    if (KvExchangeFolder::entryKind(path) != KvExchangeFolder::Entry::Other)
        return true;
    KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                          tr("%1 is not a file of yours; it is left as it is and nothing is "
                             "written through it.")
                              .arg(QDir::toNativeSeparators(path)),
                          QMessageBox::Ok);
    return false;
}

bool KvMainWindow::writeOleStatus(bool update, QString *why)
{
    QString reason;
    const QString folder = KvExchangeFolder::path(&reason);
    if (!folder.isEmpty()) {
        // Written under a new name and renamed, so that the server, which acts on the
        // file as soon as it sees it, never reads half of it.
        if (KvExchangeFolder::writeReplacing(folder + statusFileName(),
                                             update ? QByteArrayLiteral("UP") : QByteArrayLiteral("NO"),
                                             &reason))
            return true;
        reason = QDir::toNativeSeparators(folder + statusFileName()) + QStringLiteral(": ") + reason;
    }
    if (why)
        *why = reason;
    return false;
}

void KvMainWindow::returnToServer(bool update)
{
    QString why;
    if (writeOleStatus(update, &why)) {
        KvProgramExit::now(0);
        return;
    }
    offerCloseWithoutReturning(tr("The graph cannot be returned to the document it is embedded in, "
                                  "because the status file cannot be written:\n%1")
                                   .arg(why));
}

void KvMainWindow::offerCloseWithoutReturning(const QString &why)
{
    const QString reason =
        why.isEmpty() ? tr("The graph cannot be returned to the document it is embedded in.") : why;
    if (KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                              tr("%1\n\nDo you want to close the editor without returning the graph? "
                                 "The document keeps the graph as it was before this edit; the "
                                 "changes made here are lost.")
                                  .arg(reason),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // As when the server discards an edit: the edit's document and picture go, so that
    // nothing of it is taken for the embedded graph later.
    for (const char *extension : {".temp", ".bmp"}) {
        const QString path = exchangeFilePath(exchangeName + QLatin1String(extension));
        if (!path.isEmpty())
            KvExchangeFolder::remove(path);
    }
    KvProgramExit::now(0);
}

void KvMainWindow::rejectExchange(const QString &reason)
{
    if (!reason.isEmpty())
        KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName), reason,
                              QMessageBox::Ok);
    // Nothing was edited: the embedded graph stays as it is, also when the server cannot
    // be told.
    KvProgramExit::now(writeOleStatus(false) ? 0 : 1);
}

void KvMainWindow::openOLEFile()
{
    watchCloseRequests();
    QString why;
    const QString folder = KvExchangeFolder::path(&why);
    if (folder.isEmpty()) {
        KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                              tr("The embedded graph cannot be opened: the exchange folder "
                                 "cannot be used.\n%1")
                                  .arg(why),
                              QMessageBox::Ok);
        KvProgramExit::now(1);
        return;
    }
    if (!KvExchangeFolder::isPlainName(exchangeName)) {
        rejectExchange(tr("The embedded graph cannot be opened: \"%1\" is not the name of an "
                          "exchange file.")
                           .arg(exchangeName));
        return;
    }
    const QString path = folder + exchangeName + QStringLiteral(".temp");
    const KvExchangeFolder::Entry entry = KvExchangeFolder::entryKind(path);
    if (entry == KvExchangeFolder::Entry::Other) {
        rejectExchange(tr("The embedded graph cannot be opened: %1 is not a file of yours.")
                           .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (entry == KvExchangeFolder::Entry::OwnRegularFile
        && (oleMode == OleEdit || oleMode == OleUpdate)) {
        // A document that cannot be read has been reported; an empty one must never go
        // back over the embedded graph.
        if (!readDocument(path)) {
            if (oleMode == OleUpdate)
                KvProgramExit::now(1);
            else
                rejectExchange(QString());
            return;
        }
        if (oleMode == OleUpdate) {
            // The page is drawn at the size it has in the window, as the edit drew it: the
            // window is laid out at the geometry the document restored, without appearing.
            setAttribute(Qt::WA_DontShowOnScreen, true);
            show();
            const bool written = writeBitmap();
            hide();
            setAttribute(Qt::WA_DontShowOnScreen, false);
            KvProgramExit::now(written ? 0 : 1);
            return;
        }
        show();
        autoSaveOnChange = true;
        return;
    }
    // A new embedded graph (or its document is missing): a new document is saved under
    // the exchange name and edited from there.
    fileNew();
    setCurrentFile(path);
    fileSave();
    const QByteArray geometry = KvSettings().value(QStringLiteral("mainWindowGeometry")).toByteArray();
    if (!geometry.isEmpty())
        restoreFittedGeometry(geometry);
    autoSaveOnChange = true;
}

bool KvMainWindow::writeBitmap()
{
    QString why;
    const QString folder = KvExchangeFolder::path(&why);
    const QString path = KvExchangeFolder::isPlainName(exchangeName)
                             ? folder + exchangeName + QStringLiteral(".bmp")
                             : QString();
    bool written = false;
    if (!folder.isEmpty() && !path.isEmpty() && collection && collection->currentGraphic()) {
        // The page's pixel size follows the logical resolution of the screen the pages
        // were last painted on. A window asked for its picture before it ever painted (an
        // update draws without appearing, an editor may be closed at once) takes that
        // resolution from its own screen, as its first paint would, so that an update
        // gives the picture the edit gave.
        if (currentLogicalDpi <= 0)
            currentLogicalDpi = logicalDpiX();
        collection->setPixelSize(2540.0 / effectiveScreenDpi());
        // The page at the export resolution, white and cropped; the bitmap's header carries
        // the resolution, from which the server sizes the embedded picture.
        QScopedPointer<QImage> image(
            collection->currentImage(collection->exportResolution(), true, true));
        if (image && !image->isNull()) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "bmp");
            if (writer.write(image->convertToFormat(QImage::Format_RGB32)))
                written = KvExchangeFolder::writeReplacing(path, bytes, &why);
            else
                why = writer.errorString();
        } else {
            why = tr("the page cannot be drawn");
        }
    } else if (!folder.isEmpty()) {
        why = path.isEmpty() ? tr("there is no exchange name") : tr("there is no page");
    }
    if (!written)
        KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                              tr("The picture of the graph cannot be written:\n%1").arg(why),
                              QMessageBox::Ok);
    return written;
}

void KvMainWindow::greenTick()
{
    if (oleMode == OleNone) {
        // The picture handed to the word processor or the presentation program goes
        // through one file of the exchange folder: while this window's script takes it,
        // another window must not write its own picture there.
        KvExchangeLock handOver;
        if (connectKind == 1 || connectKind == 2) {
            handOver.setPath(exchangeFilePath(QLatin1String(connectPictureFileName) + QStringLiteral(".lock")));
            if (!takeExchangeLock(this, handOver, KvMainWindow::tr("is handing a picture over")))
                return;
        }
        if (greenTickCopy())
            runPasteScript();
        lower();
        return;
    }
    // The exchange document itself is saved, whatever name a Save As gave the window,
    // and the status comes last, after the document and its picture are complete: the
    // server takes the result as soon as it sees "UP". What fails has been told; the user
    // may then close without returning the graph.
    const QString path = exchangeFilePath(exchangeName + QStringLiteral(".temp"));
    const QString lockPath = exchangeFilePath(exchangeName + QStringLiteral(".lock"));
    if (!serverWaitsForAnswer(lockPath)) {
        // Returned, the graph would go nowhere: the teacher is told and may keep it.
        const int answer = KvDialogSeam::message(
            this, QMessageBox::Warning, QLatin1String(appName),
            tr("The document this graph is embedded in has been closed, so the graph can no "
               "longer be returned to it.\n\nDo you want to save the graph as a document of "
               "its own before the editor closes?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !fileSaveAs()))
            return;
        // A server that waits for this editor clears the exchange files when it has
        // ended; where none waits any more, they are cleared here.
        clearUnwaitedExchange(lockPath, {exchangeFilePath(exchangeName + QStringLiteral(".temp")),
                                         exchangeFilePath(exchangeName + QStringLiteral(".bmp"))});
        KvProgramExit::now(0);
        return;
    }
    if (path.isEmpty() || !exchangeTargetUsable(path)) {
        offerCloseWithoutReturning(path.isEmpty() ? tr("The exchange document cannot be written.") : QString());
        return;
    }
    if (!saveFile(path) || !writeBitmap()) {
        offerCloseWithoutReturning(QString());
        return;
    }
    returnToServer(true);
}

void KvMainWindow::redCross()
{
    if (oleMode == OleNone) {
        editCopy();
        lower();
        return;
    }
    const QString lockPath = exchangeFilePath(exchangeName + QStringLiteral(".lock"));
    if (!serverWaitsForAnswer(lockPath)) {
        // No one would read the answer: the edit's files go, where no server waits to
        // clear them itself.
        clearUnwaitedExchange(lockPath, {exchangeFilePath(exchangeName + QStringLiteral(".temp")),
                                         exchangeFilePath(exchangeName + QStringLiteral(".bmp"))});
        KvProgramExit::now(0);
        return;
    }
    returnToServer(false);
}

bool KvMainWindow::runWordExtractScript(const QString &iniPath, const QString &finishedPath)
{
    const QString script = wordExtractScript(QLatin1String(appShortName));
    return !script.isEmpty()
           && runOfficeScript(KvScriptHost::VBScript, QStringLiteral("Word"),
                              QLatin1String(appName), script, {iniPath, finishedPath});
}

void KvMainWindow::extractFromWordOLE()
{
    QProgressDialog progress(tr("Extracting graphics from Word"), QString(), 0, 2);
    progress.setCancelButton(nullptr);
    progress.show();
    progress.setValue(0);

    QString why;
    const QString folder = KvExchangeFolder::path(&why);
    if (folder.isEmpty()) {
        KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                              tr("The graphics cannot be extracted:\n%1").arg(why), QMessageBox::Ok);
        return;
    }
    const QString ini = folder + QLatin1String(appExtension) + QStringLiteral("Extract.ini");
    const QString finished = folder + QLatin1String(appExtension) + QStringLiteral("ExtractFinished.ini");
    // The extraction's files have fixed names: one extraction at a time, or one window
    // would take (and remove) the other's.
    KvExchangeLock extraction(ini + QStringLiteral(".lock"));
    if (!takeExchangeLock(this, extraction, tr("is extracting graphics from Word")))
        return;
    auto cleanUpFiles = [&] {
        if (KvExchangeFolder::isPlainName(exchangeName + QStringLiteral(".temp")))
            KvExchangeFolder::remove(folder + exchangeName + QStringLiteral(".temp"));
        KvExchangeFolder::remove(ini);
        KvExchangeFolder::remove(finished);
    };
    if (!runWordExtractScript(ini, finished)) {
        cleanUpFiles();
        return;
    }
    // The script writes the finished marker as its last step; the file system is asked
    // afresh each time. A word processor that never finishes must not hold the program
    // for ever.
    const qint64 start = extractionClock();
    while (KvExchangeFolder::entryKind(finished) != KvExchangeFolder::Entry::OwnRegularFile) {
        if (extractionClock() - start >= extractionTimeLimit) {
            cleanUpFiles();
            KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                                  tr("The word processor did not finish handing over its "
                                     "graphics within %1 seconds; nothing was converted.")
                                      .arg(extractionTimeLimit / 1000),
                                  QMessageBox::Ok);
            return;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        extractionPause(100);
    }
    progress.setValue(1);
    cleanUpFiles();
    connectToWord();
    progress.setValue(2);
}

bool KvMainWindow::mergeOLEConvertFiles(QString &documentPath)
{
    const OleMode previous = oleMode;
    oleMode = OleConverting;
    if (!collection
        || KvExchangeFolder::entryKind(numberedFileName(documentPath, 0))
               != KvExchangeFolder::Entry::OwnRegularFile) {
        oleMode = previous;
        return false;
    }
    const QScopedValueRollback<int> merging(mergesUnderWay, mergesUnderWay + 1);
    // The files merged go only once a save of the document holding their graphs succeeds
    // (this one or a later one): until then they are the graphs' only copy on disk.
    for (int n = 0; n < 100000; ++n) {
        const QString name = numberedFileName(documentPath, n);
        // Only a regular file of the user's is read, never one behind a link.
        if (KvExchangeFolder::entryKind(name) != KvExchangeFolder::Entry::OwnRegularFile)
            break;
        {
            QFile probe(name);
            if (!openRegularFile(probe, false))
                break;
        }
        const int before = collection->count();
        mergeFile(name, false);
        // A file that could not be read has been reported and stays on disk.
        if (collection->count() > before)
            unsavedExtractions.append(name);
    }
    QByteArray geometry = saveGeometry();
    documentLoaded(&geometry);
    collection->update();
    const bool saved = saveFile(documentPath + QLatin1Char('.') + QLatin1String(appExtension));
    oleMode = previous;
    // The window was filled while it was converting; its toolbar and, once saved, its title
    // must not read as an embedding editor's now that it is back in normal work.
    fillToolBar();
    if (saved)
        setCurrentFile(currentFile);
    return true;
}

void KvMainWindow::documentSaved()
{
    if (currentFile == toldSaveFailureFile)
        toldSaveFailureFile.clear();
    // The saved document holds the graphs of every extraction file merged into it, or the
    // user deleted them: either way the files are done with, and the next connect must not
    // bring those graphs back. The note goes with them, so that a file written under the
    // same name later is left alone.
    const QStringList merged = unsavedExtractions;
    unsavedExtractions.clear();
    for (const QString &name : merged)
        KvExchangeFolder::remove(name);
}
