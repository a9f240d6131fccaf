#include "kvlauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString KvLauncher::programInOwnFolder(const QString &fileName)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
}

bool KvLauncher::isStartable(const QString &program)
{
    if (program.isEmpty() || !QDir::isAbsolutePath(program))
        return false;
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
}

bool KvLauncher::start(const QString &program, const QStringList &arguments, QString *error)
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
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (error)
            *error = process.errorString();
        return false;
    }
    return true;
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
    if (!process.waitForStarted(qMax(timeoutMs, 1000))) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        result.error = QCoreApplication::translate("KvLauncher", "%1 did not end within %2 seconds.")
                           .arg(QDir::toNativeSeparators(program))
                           .arg(timeoutMs / 1000);
        result.timedOut = true;
        process.kill();
        process.waitForFinished(5000);
        result.output = process.readAllStandardOutput();
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = result.finished ? process.exitCode() : -1;
    if (!result.finished)
        result.error = process.errorString();
    return result;
}
