#ifndef KVOLEWRAPPERAPP_H
#define KVOLEWRAPPERAPP_H

#include "kvexchangefolder.h"
#include "kvinifile.h"
#include "kvoleframework.h"
#include "kvsettings.h"

#include <QObject>
#include <QStringList>

class CMainFrame;
class KvOleWrapperDoc;

// The embedding server's application object: the class factory of the graph document
// type, the extraction state that the status poll refreshes, and the start-up that
// registers the type. One object exists while the server runs (instance()).
class KvOleWrapperApp : public QObject
{
    Q_OBJECT

public:
    KvOleWrapperApp();
    ~KvOleWrapperApp() override;
    static KvOleWrapperApp *instance();

    // The fixed identifier of the graph document type; containers keep it with every
    // embedded graph, so it never changes.
    static QString classId();
    static QString progId() { return QStringLiteral("Tabulon.Graph"); }
    // The server's own settings file, read as the main program reads its own: a value
    // that Qt would decode from its binary form reads as absent.
    static KvSettings settings();

    // The start-up; false ends the program with exitCode().
    bool InitInstance(const QStringList &arguments);
    int ExitInstance();
    int exitCode() const { return exitCodeValue; }

    // The entries the registry receives for the type, and their removal (with the
    // program's own settings): false, with the reason in error, when the registry (or the
    // settings file) could not be written. A registry that holds all the entries already,
    // or none of them, is not written; changed, when given, tells whether it had to be.
    bool registerClass(QString *error = nullptr, bool *changed = nullptr);
    bool unregisterClass(QString *error = nullptr, bool *changed = nullptr);

    // The status poll's work (see CMainFrame::OnTimer).
    void refreshExtractMode();
    void quitWithUpdate();
    void quitDiscard();

    // The current time in seconds since 1970 and a pause of the server's one thread;
    // tests replace them.
    static qint64 (*currentTime)();
    static void (*pause)(int milliseconds);

    KvOleTemplateServer templateServer;
    bool extractMode = false;
    qint32 extractCounter = 0;
    QByteArray extractPrefix;
    KvIniFile extractIni;
    KvIniFile extractFinishedIni;
    qint64 openTime = 0;
    int applicationLook = 210;

    // The document whose show request started the editor, while that edit is under way.
    KvOleWrapperDoc *editingDocument = nullptr;
    // The editor process that show request started (its id and start time): while it runs
    // no second editor is started, whether or not its window can be found by its title.
    qint64 editorPid = 0;
    qulonglong editorStartTime = 0;
    // Whether this server started the editor that is being waited for, and when, in
    // seconds since 1970 (currentTime).
    bool editorStarted = false;
    qint64 editorStartedAt = 0;
    bool editorRunning() const;
    // Whether the status file, last written at modified (seconds since 1970), is the
    // answer of the editor this server started: only that server acts on it. Every server
    // polls the one status file, and one whose show was refused, or that started no
    // editor, must leave it to the server whose editor wrote it.
    bool ownsStatusFile(qint64 modified) const;
    // The editor this server started has ended without an answer (its user closed it
    // without returning the graph): the object keeps what it has, and the exchange files
    // are no longer its edit's.
    void forgetEditor();
    // The exchange files (document, picture, status) are this server's while it holds
    // this lock: from the show that starts an editor until that edit is over, and for a
    // moment while it writes or clears them otherwise. Other servers leave them alone
    // meanwhile: they neither write an object's data there nor start an editor.
    KvExchangeLock exchangeLock;
    // Takes the lock (true when this server holds it already); false, with the reason in
    // why, while another server holds it.
    bool holdExchange(QString *why = nullptr);
    void releaseExchange() { exchangeLock.release(); }
    // Removes what is left of an edit (document, picture, status) and lets the exchange
    // go; nothing where another server's edit is under way.
    void finishExchange();

    enum class EditAnswer { None, Update, Discard };
    // The answer of the editor this server started, when there is one: its status file
    // (read and removed here) says whether to take or drop the edit. An editor that has
    // ended without an answer ends the edit here (None): its files go, the objects keep
    // what they have.
    EditAnswer takeEditAnswer();
    // Before a request is acted on, an edit's answer that waits is taken first, for the
    // object whose show started the editor; the request is then refused and the server
    // ends, as it does whenever it has taken an answer. False when nothing waited.
    bool settleBeforeRequest(const QByteArray &payload);
    // The container has closed the link. With an editor open the server stays until that
    // editor has ended, keeping the exchange files to it, and tells the editor that the
    // graph can no longer be returned (the lock's note); otherwise it ends at once.
    void containerClosed();
    bool containerGone = false;
    // While an edit's answer is taken into its object: its document and picture must be
    // there, or the taking fails and says so.
    bool takingResult = false;
    // The note on the exchange lock while the editor's graph can no longer be returned.
    static QByteArray containerClosedNote() { return QByteArrayLiteral("closed"); }

    // Starts the main program as the editor with the arguments; the started process's id
    // goes to pid, the reason of a failure to error. Tests replace it.
    static bool (*startEditor)(const QStringList &arguments, qint64 *pid, QString *error);

    KvOleDocTemplate *docTemplate = nullptr;
    CMainFrame *mainFrame = nullptr;
    KvOleContainerLink *containerLink = nullptr;
    bool embedding = false;

private:
    // Hides the server (it shows nothing) and closes every document.
    void hideAndCloseAll();
    // Hands the edited object the editor's result: changed, its picture, its data.
    void takeResult();
    // Ends the server at once, leaving no edit's file behind.
    void endServer(int code);
    int exitCodeValue = 0;
};

#endif
