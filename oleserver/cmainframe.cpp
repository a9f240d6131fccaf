#include "cmainframe.h"

#include "kvexchangefolder.h"
#include "kvoleservices.h"
#include "kvolewrapperapp.h"
#include "kvolewrapperdoc.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

CMainFrame::CMainFrame()
{
    if (KvOleWrapperApp *app = KvOleWrapperApp::instance())
        app->applicationLook = KvOleWrapperApp::settings().value(QStringLiteral("ApplicationLook"), 210).toInt();
}

CMainFrame::~CMainFrame()
{
    if (timer)
        timer->stop();
}

int CMainFrame::OnCreate()
{
    timer = new QTimer(this);
    timer->setInterval(TimerPeriod);
    connect(timer, &QTimer::timeout, this, [this] { OnTimer(TimerId); });
    timer->start();
    return 0;
}

void CMainFrame::OnTimer(int id)
{
    if (id != TimerId)
        return;
    KvOleWrapperApp *app = KvOleWrapperApp::instance();
    if (!app)
        return;
    app->refreshExtractMode();
    const QString folder = serverTempFolder();
    if (folder.isEmpty())
        return;
    // Asked before the file is looked for: an editor writes its status before it ends, so
    // an editor found ended has left its answer already, or left none. (An editor whose
    // process is unknown is waited for.)
    const bool editorEnded = app->editorPid > 0 && !app->editorRunning();
    const QString path = folder + QLatin1String(KvOleExchange::statusFileName);
    const KvExchangeFolder::Entry entry = KvExchangeFolder::entryKind(path);
    if (entry == KvExchangeFolder::Entry::Other) {
        // Not a status the main program wrote (a link, a folder, another's file): it is
        // taken away, never read through.
        KvExchangeFolder::remove(path);
    }
    if (entry != KvExchangeFolder::Entry::OwnRegularFile
        || !app->ownsStatusFile(QFileInfo(path).lastModified().toSecsSinceEpoch())) {
        if (app->editorStarted && editorEnded)
            app->forgetEditor();
        return;
    }
    QByteArray status;
    const bool read = KvExchangeFolder::readOwnFile(path, &status, 65536);
    // Acted on even when it cannot be removed: otherwise it would be met on every tick.
    KvExchangeFolder::remove(path);
    if (read && status.startsWith('U'))
        app->quitWithUpdate();
    else
        app->quitDiscard();
}
