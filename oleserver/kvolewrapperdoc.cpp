#include "kvolewrapperdoc.h"

#include "kvexchangefolder.h"
#include "kvlauncher.h"
#include "kvoleservices.h"
#include "kvolewrapperapp.h"
#include "kvolewrappersrvritem.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <limits>

namespace {
constexpr qint64 maxNativeBytes = 256 * 1024 * 1024;

QString exchangeDocumentPath()
{
    const QString folder = serverTempFolder();
    return folder.isEmpty() ? QString()
                            : folder + QLatin1String(KvOleExchange::exchangeBaseName) + QStringLiteral(".temp");
}
} // namespace

bool isExtractionTarget(const QByteArray &prefix)
{
    if (prefix.isEmpty())
        return false;
    for (const char c : prefix)
        if (uchar(c) < 0x20 || uchar(c) == 0x7f)
            return false;
    const QString path = QFile::decodeName(prefix);
    if (!QDir::isAbsolutePath(path))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isSymLink();
}

QString makeExchangeName(bool withFolder)
{
    KvOleWrapperApp *app = KvOleWrapperApp::instance();
    if (app && app->extractMode) {
        if (!isExtractionTarget(app->extractPrefix))
            return QString();
        return QFile::decodeName(app->extractPrefix) + QLatin1String(KvOleExchange::documentExtension)
               + QStringLiteral("%1").arg(app->extractCounter, 4, 10, QLatin1Char('0'));
    }
    const QString name = QLatin1String(KvOleExchange::exchangeBaseName);
    if (!withFolder)
        return name;
    const QString folder = serverTempFolder();
    return folder.isEmpty() ? QString() : folder + name;
}

KvOleWrapperDoc::KvOleWrapperDoc() = default;

KvOleWrapperDoc::~KvOleWrapperDoc()
{
    KvOleWrapperApp *app = KvOleWrapperApp::instance();
    if (app && app->editingDocument == this)
        app->editingDocument = nullptr;
}

bool KvOleWrapperDoc::OnNewDocument()
{
    return KvOleServerDocument::OnNewDocument();
}

void KvOleWrapperDoc::clearStaleExchangeFiles()
{
    KvOleWrapperApp *app = KvOleWrapperApp::instance();
    // While another object is being edited its files are not this object's to clear, nor
    // while another server's edit is under way.
    if (!app || (app->editingDocument && app->editingDocument != this))
        return;
    const QString folder = serverTempFolder();
    const bool held = app->exchangeLock.isHeld();
    if (folder.isEmpty() || !app->holdExchange())
        return;
    const QString base = folder + QLatin1String(KvOleExchange::exchangeBaseName);
    // The picture goes only where a document was there to remove.
    if (KvExchangeFolder::entryKind(base + QStringLiteral(".temp")) != KvExchangeFolder::Entry::Missing
        && KvExchangeFolder::remove(base + QStringLiteral(".temp")))
        KvExchangeFolder::remove(base + QStringLiteral(".bmp"));
    if (!held)
        app->releaseExchange();
}

bool KvOleWrapperDoc::OnNewEmbedding(KvOleStorage *storage)
{
    clearStaleExchangeFiles();
    if (KvOleWrapperApp *app = KvOleWrapperApp::instance())
        app->openTime = 0;
    return KvOleServerDocument::OnNewEmbedding(storage);
}

bool KvOleWrapperDoc::OnOpenEmbedding(KvOleStorage *storage)
{
    clearStaleExchangeFiles();
    if (KvOleWrapperApp *app = KvOleWrapperApp::instance())
        app->openTime = KvOleWrapperApp::currentTime();
    return KvOleServerDocument::OnOpenEmbedding(storage);
}

bool KvOleWrapperDoc::OnSaveEmbedding(KvOleStorage *storage)
{
    return KvOleServerDocument::OnSaveEmbedding(storage);
}

void KvOleWrapperDoc::Serialize(KvOleArchive &archive)
{
    KvOleWrapperApp *app = KvOleWrapperApp::instance();
    if (archive.IsLoading()) {
        nativeData = archive.readAll();
        if (app && app->extractMode) {
            // Extraction: the graph goes to its numbered file beside the word-processor
            // document, which must be a plain existing file; no file is replaced.
            const QString name = makeExchangeName(true);
            QString why;
            if (name.isEmpty())
                archive.fail(QStringLiteral("The extraction target is not a document."));
            else if (!KvExchangeFolder::createExclusive(name + QStringLiteral(".temp"), nativeData, &why))
                archive.fail(QStringLiteral("%1.temp cannot be created: %2").arg(name, why));
            return;
        }
        // While another object is edited, by this server or another, its exchange
        // document stays as it is; this object's data waits in memory until it is shown.
        if (!app || (app->editingDocument && app->editingDocument != this))
            return;
        const QString path = exchangeDocumentPath();
        if (path.isEmpty()) {
            archive.fail(QStringLiteral("The exchange folder cannot be used."));
            return;
        }
        const bool held = app->exchangeLock.isHeld();
        if (!app->holdExchange())
            return;
        QString why;
        if (!KvExchangeFolder::writeReplacing(path, nativeData, &why))
            archive.fail(QStringLiteral("%1 cannot be written: %2").arg(path, why));
        if (!held)
            app->releaseExchange();
        return;
    }
    // Storing: the object being edited takes the main program's saved document; every
    // other object keeps the data it has.
    if (app && app->editingDocument == this) {
        const QString path = exchangeDocumentPath();
        if (!path.isEmpty()
            && KvExchangeFolder::entryKind(path) == KvExchangeFolder::Entry::OwnRegularFile) {
            QByteArray edited;
            QString why;
            if (!KvExchangeFolder::readOwnFile(path, &edited, maxNativeBytes, &why)) {
                archive.fail(QStringLiteral("%1 cannot be read: %2").arg(path, why));
                return;
            }
            nativeData = edited;
            KvExchangeFolder::remove(path);
        } else if (app->takingResult) {
            // The editor answered that it saved the graph: without its document the
            // object would be saved as it was (or empty) while the container is told the
            // edit came back.
            archive.fail(QStringLiteral("The edited graph cannot be taken back: %1 is missing.").arg(path));
            return;
        }
    }
    archive.write(nativeData);
    archive.Flush();
}

KvOleServerItem *KvOleWrapperDoc::OnGetEmbeddedItem()
{
    return new KvOleWrapperSrvrItem(this);
}

void KvOleWrapperDoc::OnShowDocument(bool show)
{
    KvOleServerDocument::OnShowDocument(show);
    KvOleWrapperApp *app = KvOleWrapperApp::instance();
    if (!app)
        return;
    if (app->extractMode) {
        if (app->extractCounter < std::numeric_limits<qint32>::max())
            app->extractCounter += 1;
        return;
    }
    // An open editor is never joined by a second one, which would write this object's
    // stored data over the exchange document the first one works on. The editor this
    // server started is known by its process, also while its window cannot be found by
    // its title (it has not shown it yet, or its title entry could not be written).
    const QString another = QStringLiteral("Another embedded graph is being edited in Tabulon 3; "
                                           "this one can be edited when that editor is closed.");
    const bool ownEditor = app->editorRunning();
    if (ownEditor || findWindowByTitle(QLatin1String(KvOleExchange::editWindowTitle))) {
        if (app->editingDocument != this)
            reportError(another);
        return;
    }
    // The exchange document holds this object's data (none for a new object, which the
    // editor starts afresh). The editor is started only on what was written whole.
    const QString path = exchangeDocumentPath();
    if (path.isEmpty()) {
        reportError(QStringLiteral("The exchange folder cannot be used."));
        return;
    }
    // The exchange files become this server's until the edit is over: another server's
    // edit, whose answer may not have been taken yet, keeps them.
    QString why;
    if (!app->holdExchange(&why)) {
        if (KvExchangeLock::state(app->exchangeLock.path()) == KvExchangeLock::State::Held)
            reportError(another);
        else
            reportError(QStringLiteral("%1 cannot be used: %2").arg(app->exchangeLock.path(), why));
        return;
    }
    // What is there now was left by an earlier edit; none of it is this edit's answer.
    const QString folder = serverTempFolder();
    KvExchangeFolder::remove(folder + QLatin1String(KvOleExchange::statusFileName));
    KvExchangeFolder::remove(folder + QLatin1String(KvOleExchange::exchangeBaseName) + QStringLiteral(".bmp"));
    if (nativeData.isEmpty()) {
        if (!KvExchangeFolder::remove(path)) {
            reportError(QStringLiteral("%1 cannot be removed: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
            app->releaseExchange();
            return;
        }
    } else if (!KvExchangeFolder::writeReplacing(path, nativeData, &why)) {
        reportError(QStringLiteral("%1 cannot be written: %2").arg(path, why));
        app->releaseExchange();
        return;
    }
    qint64 pid = 0;
    if (!KvOleWrapperApp::startEditor({QLatin1String(KvOleExchange::editVerb), makeExchangeName(false)},
                                      &pid, &why)) {
        reportError(QStringLiteral("The editor cannot be started: %1").arg(why));
        app->releaseExchange();
        return;
    }
    app->editingDocument = this;
    app->editorPid = pid;
    app->editorStartTime = KvLauncher::processStartTime(pid);
    app->editorStarted = true;
    app->editorStartedAt = KvOleWrapperApp::currentTime();
}

void KvOleWrapperDoc::OnUpdateDocument()
{
    KvOleServerDocument::OnUpdateDocument();
}

void KvOleWrapperDoc::OnClose(int option)
{
    KvOleServerDocument::OnClose(option);
}
