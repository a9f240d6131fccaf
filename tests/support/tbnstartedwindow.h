#ifndef TBNSTARTEDWINDOW_H
#define TBNSTARTEDWINDOW_H

#include "tabulon3.h"

#include <QList>
#include <QObject>
#include <QUrl>

namespace TbnTest {

// The main window as the program starts it without arguments: built, with its one
// new page.
struct StartedWindow
{
    Tabulon3 w;
    StartedWindow()
    {
        w.setArguments({});
        w.initialize();
    }
};

// Collects the URLs the program hands to the desktop; install it for a scheme with
// QDesktopServices::setUrlHandler(scheme, &catcher, "open").
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace TbnTest

#endif
