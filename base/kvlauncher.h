#ifndef KVLAUNCHER_H
#define KVLAUNCHER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Starts the product's programs and helpers. A program is always named by an absolute
// path that the caller built (never one taken from the environment or a search path), and
// its arguments are a list handed over as they are: no shell sees them, so no blank,
// quote or semicolon in a file name can change what runs.
class KvLauncher
{
public:
    // fileName in the folder of the running program, e.g. the main program beside the
    // embedding server.
    static QString programInOwnFolder(const QString &fileName);

    // True when path is absolute and names an executable regular file.
    static bool isStartable(const QString &program);

    // Starts the program and returns at once, without waiting for it. Its standard input
    // and output are the null device (the caller's pipes are not handed on); its error
    // output is the caller's. False (the reason in error) when it cannot be started; else
    // the started program's process id goes to pid.
    static bool start(const QString &program, const QStringList &arguments,
                      QString *error = nullptr, qint64 *pid = nullptr);

    // The start time of a process in clock ticks since boot (0 when unknown), and whether
    // the process that had that start time still runs: a process id used again by another
    // program does not count. With a start time of 0 any process of that id counts.
    static qulonglong processStartTime(qint64 pid);
    static bool isRunning(qint64 pid, qulonglong startTime);

    struct Result
    {
        bool started = false;  // the program ran
        bool finished = false; // it ended by itself within the time limit
        bool timedOut = false; // it was still running at the limit and was killed
        int exitCode = -1;     // its exit code when it finished normally
        QByteArray output;     // what it wrote to its standard output
        QString error;         // why it did not start or finish
    };
    // Runs the program with input on its standard input (then closed) and waits at most
    // timeoutMs for it to end; a program still running then is killed.
    static Result run(const QString &program, const QStringList &arguments, int timeoutMs,
                      const QByteArray &input = QByteArray());
};

#endif
