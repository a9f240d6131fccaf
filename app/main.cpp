/*
 * Starts the program and runs its event loop; the main window is deleted by hand, before the
 * application object it needs goes away.
 */
#include "tabulon3.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(tabulon3);
    Q_INIT_RESOURCE(tbnoptions);
    QApplication application(argc, argv);
    const QIcon icon(QStringLiteral(":/Tabulon 3/Tabulon 3.png"));
    auto *window = new Tabulon3;
    QApplication::setWindowIcon(icon);
    window->initialize();
    window->show();
    window->askWordIntegration();
    const int result = application.exec();
    delete window;
    return result;
}
