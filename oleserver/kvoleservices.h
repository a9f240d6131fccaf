#ifndef KVOLESERVICES_H
#define KVOLESERVICES_H

#include <QString>
#include <QStringList>

// The server's ways of touching the system. The exchange files live in the private
// exchange folder that the main program uses too (KvExchangeFolder); windows are found
// through the registry of window titles that the main program keeps (KvWindowRegistry);
// programs are started by absolute path with an argument list (KvLauncher).

// The exchange folder, ending in "/"; empty when no safe folder can be had.
QString serverTempFolder();
// The running program file, and its folder (without a trailing "/").
QString programFilePath();
QString programFolder();
// The main program beside the server.
QString mainProgramPath();
// True when some window of a running main program has a title that contains text,
// compared with case.
bool findWindowByTitle(const QString &text);
// Starts the program with the arguments and returns at once, without waiting for it; the
// started process's id goes to pid. False, with the reason in error, when it cannot be
// started.
bool launchProgram(const QString &program, const QStringList &arguments, qint64 *pid = nullptr,
                   QString *error = nullptr);
// True when the path names a folder.
bool folderExists(const QString &path);

#endif
