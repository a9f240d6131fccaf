/*
 * Starts other programs, either detached through start() or supervised to their end through run(),
 * and tells whether a process seen earlier still runs. Both ways of starting first pass
 * isStartable() and hand the arguments over as a list, without a shell. For later checks a caller
 * keeps the process id together with the value of processStartTime() and gives both to
 * isRunning(), since the system may reuse an id.
 */
#include "kvlauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <signal.h>

QString KvLauncher::programInOwnFolder(const QString &fileName)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
}

bool KvLauncher::isStartable(const QString &program)
{
    // A bare name such as "tool" is refused, so the search path never decides which program runs.
    if (program.isEmpty() || !QDir::isAbsolutePath(program))
        return false;
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
}

bool KvLauncher::start(const QString &program, const QStringList &arguments, QString *error,
                       qint64 *pid)
{
    if (!isStartable(program)) {
        if (error)
            *error = QCoreApplication::translate("KvLauncher", "%1 is not a program that can be started.")
                         .arg(QDir::toNativeSeparators(program));
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The detached program may outlive this one, so it gets the null device for input and output
    // instead of sharing ours.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    if (!process.startDetached(pid)) {
        if (error)
            *error = process.errorString();
        return false;
    }
    return true;
}

namespace {
// The fields of a process's line in /proc after its command name (the first is the
// state); empty when unknown.
QList<QByteArray> processFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // The last parenthesis is sought because the name may contain some itself. From "42 (my app) S
    // 1" the text after ") " is split, so the first field is "S".
    const QByteArray line = stat.read(4096);
    // The command name in parentheses may hold blanks; the fields after it are plain.
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    return line.mid(close + 2).split(' ');
}
} // namespace

qulonglong KvLauncher::processStartTime(qint64 pid)
{
    // The upper limit is the largest 32-bit process id; a larger number would be cut to a
    // different id when converted.
    if (pid <= 0 || pid > 0x7fffffff)
        return 0;
    const QList<QByteArray> fields = processFields(pid);
    // Field 22 of the line is the start time; the list begins at field 3.
    return fields.size() > 19 ? fields.at(19).toULongLong() : 0;
}

bool KvLauncher::isRunning(qint64 pid, qulonglong startTime)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    // Signal 0 delivers nothing and only tests for existence. EPERM means that the process exists
    // but may not be signalled, so it counts as running.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    const QList<QByteArray> fields = processFields(pid);
    // A process that has ended but was not yet collected by its parent runs no more.
    if (!fields.isEmpty() && (fields.at(0) == "Z" || fields.at(0) == "X"))
        return false;
    // 0 is what processStartTime() gives for an unknown time; the id alone decides then.
    if (startTime == 0)
        return true;
    const qulonglong now = fields.size() > 19 ? fields.at(19).toULongLong() : 0;
    // With 5000 recorded, a process now showing 9000 is a later one under the same id, so the
    // answer is false. An unreadable time is no proof of that and leaves the answer true.
    return now == 0 || now == startTime;
}

KvLauncher::Result KvLauncher::run(const QString &program, const QStringList &arguments,
                                   int timeoutMs, const QByteArray &input)
{
    Result result;
    if (!isStartable(program)) {
        result.error = QCoreApplication::translate("KvLauncher", "%1 is not a program that can be started.")
                           .arg(QDir::toNativeSeparators(program));
        return result;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    // Starting gets at least one second, even when timeoutMs is 200; the time for finishing is
    // counted separately.
    if (!process.waitForStarted(qMax(timeoutMs, 1000))) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    if (!input.isEmpty())
        process.write(input);
    // Closing the input lets a program that reads to its end go on; without it such a program
    // would wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        result.error = QCoreApplication::translate("KvLauncher", "%1 did not end within %2 seconds.")
                           .arg(QDir::toNativeSeparators(program))
                           .arg(timeoutMs / 1000);
        result.timedOut = true;
        process.kill();
        // After the kill the process is given up to five seconds to go, so that output written
        // before it is still collected.
        process.waitForFinished(5000);
        result.output = process.readAllStandardOutput();
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.finished = process.exitStatus() == QProcess::NormalExit;
    // A crash gives finished false and exit code -1. A normal end with a non-zero code counts as
    // finished and sets no error text, so callers have to look at exitCode too.
    result.exitCode = result.finished ? process.exitCode() : -1;
    if (!result.finished)
        result.error = process.errorString();
    return result;
}
