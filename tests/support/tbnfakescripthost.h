#ifndef TBNFAKESCRIPTHOST_H
#define TBNFAKESCRIPTHOST_H

#include "kvscripthost.h"
#include "kvsettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace TbnTest {

// The fake script host of tests/scripthosts, copied into a private folder and set up as
// the host of both script languages for the life of the object (the settings and the
// environment it reads are put back afterwards). What it recorded is read back through
// the accessors; see the script for what it does.
//
//     TbnTest::FakeScriptHost host;
//     host.setDocument("/tmp/x/report.docx");   // what the office program hands over
//     window.connectToWord();
//     QCOMPARE(host.runs(), 1);
class FakeScriptHost
{
public:
    FakeScriptHost()
    {
        program = folder.filePath(QStringLiteral("fakehost.sh"));
        logFolder = folder.filePath(QStringLiteral("log"));
        QDir().mkpath(logFolder);
        QFile::copy(QStringLiteral(TBN_TEST_SOURCE_DIR "/scripthosts/fakehost.sh"), program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TBN_FAKE_HOST_LOG", QFile::encodeName(logFolder));
        setMode(QString());
        setDocument(QString());
        KvSettings settings;
        settings.setValue(KvScriptHost::settingsKey(KvScriptHost::VBScript), program);
        settings.setValue(KvScriptHost::settingsKey(KvScriptHost::AppleScript), program);
    }
    ~FakeScriptHost()
    {
        KvSettings settings;
        settings.remove(KvScriptHost::settingsKey(KvScriptHost::VBScript));
        settings.remove(KvScriptHost::settingsKey(KvScriptHost::AppleScript));
        qunsetenv("TBN_FAKE_HOST_LOG");
        qunsetenv("TBN_FAKE_HOST_MODE");
        qunsetenv("TBN_FAKE_DOCUMENT");
    }
    FakeScriptHost(const FakeScriptHost &) = delete;
    FakeScriptHost &operator=(const FakeScriptHost &) = delete;

    // "", "quiet" or "hang".
    void setMode(const QString &mode) { qputenv("TBN_FAKE_HOST_MODE", mode.toUtf8()); }
    // The document path the office program hands over.
    void setDocument(const QString &path) { qputenv("TBN_FAKE_DOCUMENT", path.toUtf8()); }

    bool isValid() const { return folder.isValid() && QFile::exists(program); }
    QString path() const { return program; }
    QString log(const QString &name) const { return logFolder + QLatin1Char('/') + name; }

    int runs() const
    {
        int n = 0;
        while (QFile::exists(log(QStringLiteral("args-%1").arg(n))))
            ++n;
        return n;
    }
    // Every argument of run n, the script file (and for osascript "-l AppleScript") included.
    QStringList arguments(int n) const
    {
        QStringList list;
        const QByteArray bytes = read(QStringLiteral("args-%1").arg(n));
        for (const QByteArray &part : bytes.split('\0'))
            list << QString::fromUtf8(part);
        if (!list.isEmpty())
            list.removeLast(); // after the last NUL
        return list;
    }
    // The arguments after the script file: what the script itself was given.
    QStringList scriptArguments(int n) const
    {
        QStringList list = arguments(n);
        if (!list.isEmpty() && list.first() == QLatin1String("-l"))
            list = list.mid(2);
        return list.mid(1);
    }
    QByteArray script(int n) const { return read(QStringLiteral("script-%1").arg(n)); }
    QString scriptPath(int n) const
    {
        return QString::fromUtf8(read(QStringLiteral("scriptpath-%1").arg(n)));
    }
    QByteArray read(const QString &name) const
    {
        QFile f(log(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir folder;
    QString program;
    QString logFolder;
};

} // namespace TbnTest

#endif
