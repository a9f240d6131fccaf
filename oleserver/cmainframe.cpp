/*
 * Starts a repeating timer in OnCreate and lets each tick drive the application object: it
 * refreshes the extract mode, then acts on an edit answer if there is one, and otherwise ends the
 * process once the container is gone and no editor is running.
 */
#include "cmainframe.h"

#include "kvexchangefolder.h"
#include "kvoleservices.h"
#include "kvolewrapperapp.h"
#include "kvolewrapperdoc.h"

#include <QCoreApplication>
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
    // Either answer returns at once, so a tick that ends an edit does not also reach the exit test
    // below.
    switch (app->takeEditAnswer()) {
    case KvOleWrapperApp::EditAnswer::Update:
        app->quitWithUpdate();
        return;
    case KvOleWrapperApp::EditAnswer::Discard:
        app->quitDiscard();
        return;
    case KvOleWrapperApp::EditAnswer::None:
        break;
    }
    // The container has gone and the editor this server waited for has ended.
    if (app->containerGone && !app->editorStarted) {
        app->finishExchange();
        QCoreApplication::exit(0);
    }
}
