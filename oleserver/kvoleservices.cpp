/*
 * Stateless wrappers that hand system work to the exchange folder, window registry, launcher and
 * Qt; the main program's path derives from the running program's own.
 */
#include "kvoleservices.h"

#include "kvexchangefolder.h"
#include "kvlauncher.h"
#include "kvwindowregistry.h"

#include <QCoreApplication>
#include <QFileInfo>

QString serverTempFolder()
{
    return KvExchangeFolder::path();
}

QString programFilePath()
{
    return QCoreApplication::applicationFilePath();
}

QString programFolder()
{
    const QString path = programFilePath();
    // Cuts before the last slash: "/opt/a/server" gives "/opt/a", so mainProgramPath adds its own
    // separator.
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

QString mainProgramPath()
{
    return programFolder() + QStringLiteral("/Tabulon3");
}

bool findWindowByTitle(const QString &text)
{
    return KvWindowRegistry::findTitleContaining(text);
}

bool launchProgram(const QString &program, const QStringList &arguments, qint64 *pid,
                   QString *error)
{
    // The launcher takes error before pid, the reverse of this function's order.
    return KvLauncher::start(program, arguments, error, pid);
}

bool folderExists(const QString &path)
{
    // A symbolic link to a folder also counts, since isDir follows links.
    return !path.isEmpty() && QFileInfo(path).isDir();
}
