#include "kvolewrapperapp.h"

#include "cmainframe.h"
#include "kvexchangefolder.h"
#include "kvlauncher.h"
#include "kvoleservices.h"
#include "kvolewrapperdoc.h"
#include "kvprogramexit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {
KvOleWrapperApp *theApp = nullptr;

qint64 systemSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

void threadPause(int ms)
{
    QThread::msleep(ulong(qMax(ms, 0)));
}

bool startMainProgram(const QStringList &arguments, qint64 *pid, QString *error)
{
    return launchProgram(mainProgramPath(), arguments, pid, error);
}

// The extraction ini file counts while it was written at most this long ago.
constexpr qint64 extractionFreshSeconds = 1000;

QString registryKey(const QString &path)
{
    return path;
}

// Why the registry was left as it was, for the one who started the program.
QString registryFailure(const QString &reason)
{
    return QStringLiteral("The class registry %1 could not be written. %2")
            .arg(QDir::toNativeSeparators(KvOleClassRegistry::filePath()), reason);
}

// The server has no window: what failed goes to the standard error output (the standard
// output may be a container's link).
void report(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

qint64 (*KvOleWrapperApp::currentTime)() = systemSeconds;
void (*KvOleWrapperApp::pause)(int) = threadPause;
bool (*KvOleWrapperApp::startEditor)(const QStringList &, qint64 *, QString *) = startMainProgram;

KvOleWrapperApp::KvOleWrapperApp()
{
    theApp = this;
    QCoreApplication::setOrganizationName(QStringLiteral("Wendrake Software"));
    QCoreApplication::setApplicationName(QStringLiteral("KvOleWrapperTbn"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

KvOleWrapperApp::~KvOleWrapperApp()
{
    delete mainFrame;
    delete docTemplate;
    delete containerLink;
    if (theApp == this)
        theApp = nullptr;
}

KvOleWrapperApp *KvOleWrapperApp::instance() { return theApp; }

KvSettings KvOleWrapperApp::settings()
{
    return KvSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

QString KvOleWrapperApp::classId()
{
    return QStringLiteral("{5B1E9C2A-7D43-4F8E-9A61-3C0D2B7E4F15}");
}

bool KvOleWrapperApp::InitInstance(const QStringList &arguments)
{
    extractIni.setCompanyFolder(QStringLiteral("Wendrake"));
    extractIni.setBaseName(QLatin1String(KvOleExchange::extractIniBaseName));
    extractIni.setLocationKind(6);
    extractIni.load();
    extractFinishedIni.setCompanyFolder(QStringLiteral("Wendrake"));
    extractFinishedIni.setBaseName(QLatin1String(KvOleExchange::extractFinishedBaseName));
    extractFinishedIni.setLocationKind(6);
    extractFinishedIni.load();
    extractCounter = 0;
    extractMode = false;
    extractPrefix.clear();

    docTemplate = new KvOleDocTemplate([] { return new KvOleWrapperDoc; });
    templateServer.ConnectTemplate(classId(), docTemplate, false);

    // Switches come with "/" or "-", in any letter case.
    bool registerOnly = false, unregister = false;
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1Char('/')) && !argument.startsWith(QLatin1Char('-')))
            continue; // a file name: the server opens no files of its own
        const QString name = argument.mid(1).toLower();
        if (name == QLatin1String("embedding") || name == QLatin1String("automation"))
            embedding = true;
        else if (name == QLatin1String("regserver"))
            registerOnly = true;
        else if (name == QLatin1String("unregserver") || name == QLatin1String("unregister"))
            unregister = true;
    }

    if (embedding && !unregister && !registerOnly) {
        containerLink = new KvOleContainerLink(STDIN_FILENO, STDOUT_FILENO);
        templateServer.RegisterAll(containerLink);
        connect(containerLink, &KvOleContainerLink::closed, this, &KvOleWrapperApp::containerClosed);
    }
    templateServer.interceptRequest = [this](const QByteArray &payload) { return settleBeforeRequest(payload); };

    mainFrame = new CMainFrame;
    openTime = currentTime();

    // The entries are written again on every start, but for the unregistering one, which
    // removes them at once: written first, they would be a write of the registry where the
    // command may have nothing to change, and one that can fail where the removal cannot.
    QString why;
    bool changed = false;
    if (unregister) {
        if (!unregisterClass(&why, &changed)) {
            report(QStringLiteral("KvOleWrapperTbn could not be unregistered. %1").arg(why));
            exitCodeValue = 1;
            return false;
        }
        if (!embedding)
            std::fprintf(stdout, changed ? "KvOleWrapperTbn is no longer registered.\n"
                                         : "KvOleWrapperTbn was not registered; the class registry was left as it "
                                           "was.\n");
        exitCodeValue = 0;
        return false;
    }
    const bool registered = registerClass(&why, &changed);
    if (!registered)
        report(QStringLiteral("KvOleWrapperTbn could not be registered. %1").arg(why));
    if (registerOnly) {
        if (registered && !changed && !embedding)
            std::fprintf(stdout, "KvOleWrapperTbn is already registered; the class registry was left as it was.\n");
        exitCodeValue = registered ? 0 : 1;
        return false;
    }
    // A start without a document opens one new untitled document.
    KvOleServerDocument *untitled = docTemplate->createDocument();
    if (!untitled || !untitled->OnNewDocument()) {
        exitCodeValue = 1;
        return false;
    }
    mainFrame->OnCreate();
    return true;
}

int KvOleWrapperApp::ExitInstance()
{
    if (docTemplate)
        docTemplate->CloseAllDocuments(true);
    return exitCodeValue;
}

bool KvOleWrapperApp::registerClass(QString *error, bool *changed)
{
    const QString program = programFilePath();
    const QString prog = progId();
    const QString clsid = QStringLiteral("CLSID/") + classId();
    const QString fullName = QStringLiteral("Tabulon 3 Graph");
    // One write for all: the type is registered whole or the registry is left as it was.
    const bool written = KvOleClassRegistry::setValues(
            {
                    { prog, fullName },
                    { prog + QStringLiteral("/CLSID"), classId() },
                    { prog + QStringLiteral("/Insertable"), QString() },
                    { prog + QStringLiteral("/protocol/StdFileEditing/verb/0"), QStringLiteral("&Edit") },
                    { prog + QStringLiteral("/protocol/StdFileEditing/server"), program },
                    { clsid, fullName },
                    { clsid + QStringLiteral("/ProgID"), prog },
                    { clsid + QStringLiteral("/InprocHandler32"), QStringLiteral("ole32.dll") },
                    { clsid + QStringLiteral("/LocalServer32"), program },
                    { clsid + QStringLiteral("/Verb/0"), QStringLiteral("&Edit,0,2") },
                    { clsid + QStringLiteral("/Verb/1"), QStringLiteral("&Open,0,2") },
                    { clsid + QStringLiteral("/Insertable"), QString() },
                    { clsid + QStringLiteral("/AuxUserType/2"), QStringLiteral("Tabulon") },
                    { clsid + QStringLiteral("/AuxUserType/3"), QStringLiteral("KvOleWrapperTbn") },
                    { clsid + QStringLiteral("/DefaultIcon"), program + QStringLiteral(",1") },
                    { clsid + QStringLiteral("/MiscStatus"), QStringLiteral("32") },
            },
            error, changed);
    if (!written && error)
        *error = registryFailure(*error);
    return written;
}

bool KvOleWrapperApp::unregisterClass(QString *error, bool *changed)
{
    // Both entries go in one write: the type is unregistered whole or not at all.
    QString why;
    if (!KvOleClassRegistry::removeKeys({ registryKey(progId()), QStringLiteral("CLSID/") + classId() }, &why,
                                        changed)) {
        if (error)
            *error = registryFailure(why);
        return false;
    }
    // The program's own per-user settings go too.
    const QString settingsFile = KvOleWrapperApp::settings().fileName();
    if (!settingsFile.isEmpty()) {
        QFile settings(settingsFile);
        if (!settings.remove() && settings.exists()) {
            if (error)
                *error = QStringLiteral("Its settings file %1 could not be removed: %2")
                                 .arg(QDir::toNativeSeparators(settingsFile), settings.errorString());
            return false;
        }
    }
    return true;
}

bool KvOleWrapperApp::editorRunning() const
{
    return editorPid > 0 && KvLauncher::isRunning(editorPid, editorStartTime);
}

bool KvOleWrapperApp::ownsStatusFile(qint64 modified) const
{
    // A file dated from before the editor started was left by an earlier edit (of a
    // server that ended before it read it); the second allowed covers clocks that count
    // file times a little behind the system time.
    return editorStarted && exchangeLock.isHeld() && modified >= editorStartedAt - 1;
}

namespace {
QString exchangeFile(const QString &folder, const char *extension)
{
    return folder + QLatin1String(KvOleExchange::exchangeBaseName) + QLatin1String(extension);
}
} // namespace

bool KvOleWrapperApp::holdExchange(QString *why)
{
    if (exchangeLock.isHeld())
        return true;
    const QString folder = serverTempFolder();
    exchangeLock.setPath(folder.isEmpty() ? QString() : exchangeFile(folder, ".lock"));
    return exchangeLock.acquire(why);
}

void KvOleWrapperApp::finishExchange()
{
    if (!holdExchange())
        return;
    const QString folder = serverTempFolder();
    if (!folder.isEmpty()) {
        for (const char *extension : {".temp", ".bmp"})
            KvExchangeFolder::remove(exchangeFile(folder, extension));
        KvExchangeFolder::remove(folder + QLatin1String(KvOleExchange::statusFileName));
    }
    releaseExchange();
}

KvOleWrapperApp::EditAnswer KvOleWrapperApp::takeEditAnswer()
{
    const QString folder = serverTempFolder();
    if (folder.isEmpty())
        return EditAnswer::None;
    // Asked before the file is looked for: an editor writes its status before it ends, so
    // an editor found ended has left its answer already, or left none. (An editor whose
    // process is unknown is waited for.)
    const bool editorEnded = editorPid > 0 && !editorRunning();
    const QString path = folder + QLatin1String(KvOleExchange::statusFileName);
    const KvExchangeFolder::Entry entry = KvExchangeFolder::entryKind(path);
    if (entry == KvExchangeFolder::Entry::Other) {
        // Not a status the main program wrote (a link, a folder, another's file): it is
        // taken away, never read through.
        KvExchangeFolder::remove(path);
    }
    if (entry != KvExchangeFolder::Entry::OwnRegularFile
        || !ownsStatusFile(QFileInfo(path).lastModified().toSecsSinceEpoch())) {
        if (editorStarted && editorEnded) {
            // Closed without an answer: nothing of its files is the object's.
            forgetEditor();
            finishExchange();
        }
        return EditAnswer::None;
    }
    QByteArray status;
    const bool read = KvExchangeFolder::readOwnFile(path, &status, 65536);
    // Acted on even when it cannot be removed: otherwise it would be met on every tick.
    KvExchangeFolder::remove(path);
    return read && status.startsWith('U') ? EditAnswer::Update : EditAnswer::Discard;
}

bool KvOleWrapperApp::settleBeforeRequest(const QByteArray &payload)
{
    if (!editorStarted)
        return false;
    const EditAnswer answer = takeEditAnswer();
    if (answer == EditAnswer::None)
        return false;
    if (answer == EditAnswer::Update)
        takeResult();
    templateServer.refuseRequest(payload,
                                 QStringLiteral("The graph edited in Tabulon 3 has just been returned, and the "
                                                "embedding server has ended; this request was not carried out."));
    hideAndCloseAll();
    endServer(0);
    return true;
}

void KvOleWrapperApp::containerClosed()
{
    containerGone = true;
    if (docTemplate)
        docTemplate->CloseAllDocuments(false);
    if (editorStarted && editorRunning()) {
        // The teacher's edit has nowhere to go: the editor is told so by the lock it
        // reads before returning, and the server waits for it, so that no other server
        // hands its files to an editor while this one still saves into them.
        exchangeLock.setNote(containerClosedNote());
        return;
    }
    // An answer that came too late for the container goes with the server.
    if (editorStarted)
        takeEditAnswer();
    forgetEditor();
    finishExchange();
    QCoreApplication::exit(0);
}

void KvOleWrapperApp::forgetEditor()
{
    editingDocument = nullptr;
    editorPid = 0;
    editorStartTime = 0;
    editorStarted = false;
    editorStartedAt = 0;
}

void KvOleWrapperApp::refreshExtractMode()
{
    const QString path = extractIni.locationPath();
    const QFileInfo info(path);
    extractMode = !path.isEmpty() && info.exists();
    if (extractMode) {
        extractPrefix = readFirstLine(extractIni);
        const qint64 written = info.lastModified().toSecsSinceEpoch();
        const qint64 age = currentTime() - written;
        // Older than the extraction can be, or dated far ahead (a clock put back, a file
        // copied in): left over, not a running extraction.
        if (age > extractionFreshSeconds || age < -extractionFreshSeconds) {
            extractMode = false;
            extractCounter = 0;
        }
    } else {
        extractCounter = 0;
    }
}

void KvOleWrapperApp::hideAndCloseAll()
{
    if (mainFrame)
        mainFrame->ActivateFrame(0);
    if (docTemplate)
        docTemplate->CloseAllDocuments(false);
}

void KvOleWrapperApp::takeResult()
{
    // The result is the edit of the one object whose show started the editor: every other
    // object keeps its picture and its data, and the container hears nothing of them. An
    // object closed while its edit was under way has nothing left to take the result.
    if (KvOleServerDocument *edited = editingDocument) {
        takingResult = true;
        edited->SetModifiedFlag(true);
        edited->UpdateAllViews(nullptr);
        edited->UpdateAllItems(DVASPECT_CONTENT);
        edited->OnUpdateDocument();
        takingResult = false;
    }
}

void KvOleWrapperApp::endServer(int code)
{
    forgetEditor();
    finishExchange();
    KvProgramExit::now(code);
}

void KvOleWrapperApp::quitWithUpdate()
{
    takeResult();
    hideAndCloseAll();
    endServer(0);
}

void KvOleWrapperApp::quitDiscard()
{
    hideAndCloseAll();
    const QString folder = serverTempFolder();
    if (!folder.isEmpty())
        KvExchangeFolder::remove(folder + QLatin1String(KvOleExchange::exchangeBaseName) + QStringLiteral(".temp"));
    endServer(0);
}
