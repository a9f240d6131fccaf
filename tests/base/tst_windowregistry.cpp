/*
 * Publishes, finds and withdraws window titles kept as entry files in a folder, and starts
 * programs both without waiting for them and with a time limit. The init step points the runtime
 * and temporary folders at directories the test object owns, so registry calls and entry files
 * written by hand meet in one place. Registry tests take a key, publish under it, search, then
 * withdraw. Launcher tests write small shell scripts, start them, and judge by what the scripts
 * leave behind or print.
 */
#include "kvexchangefolder.h"
#include "tbntestsupport.h"
#include "kvlauncher.h"
#include "kvwindowregistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TbnTest::EnvironmentVariable;
using TbnTest::writeBytes;

// An unopenable file gives an empty list and empty lines are dropped, so an empty argument would
// not show up in a comparison made with this.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// The registry of window titles and the program launcher: the services through which the
// embedding server finds an open editor and starts the main program.
class TestWindowRegistry : public QObject
{
    Q_OBJECT

    QTemporaryDir runtime, temp;

private slots:
    // Qt Test runs this before each test function, so a test that changes the environment does not
    // decide where the next one looks.
    void init()
    {
        // The folder must belong to its owner alone: with mode 0755, as runtimeFolderFallback
        // shows, the registry uses another folder.
        QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        KvWindowRegistry::withdrawAll();
    }

    void publishFindWithdraw()
    {
        QCOMPARE(KvWindowRegistry::folder(), runtime.path() + "/tabulon3-windows/");
        const int key = KvWindowRegistry::newKey();
        // The search text must occur inside the title, letter case included. "Inserted Objects"
        // fails because it is one letter longer than what the title holds.
        QVERIFY(KvWindowRegistry::publish(key, "Tabulon 3 - Inserted Object"));
        QVERIFY(KvWindowRegistry::findTitleContaining("Tabulon 3 - Inserted Object"));
        QVERIFY(KvWindowRegistry::findTitleContaining("Inserted Object"));   // a part of it
        QVERIFY(!KvWindowRegistry::findTitleContaining("tabulon 3 - inserted object")); // case
        QVERIFY(!KvWindowRegistry::findTitleContaining("Inserted Objects"));

        // A title change rewrites the same entry.
        QVERIFY(KvWindowRegistry::publish(key, "Tabulon 3 - marks.tnd"));
        QVERIFY(!KvWindowRegistry::findTitleContaining("Inserted Object"));
        QCOMPARE(KvWindowRegistry::liveEntries().size(), 1);
        QCOMPARE(KvWindowRegistry::liveEntries().at(0).pid, qint64(::getpid()));

        // Withdrawing removes the entry's file itself, so the folder is empty again afterwards.
        KvWindowRegistry::withdraw(key);
        QVERIFY(!KvWindowRegistry::findTitleContaining("Tabulon 3"));
        QVERIFY(QDir(KvWindowRegistry::folder()).entryList(QDir::Files).isEmpty());
    }

    // Entries of ended processes (a crash leaves one behind) do not count and are removed;
    // an empty title never matches.
    void deadEntriesAreIgnored()
    {
        QProcess child;
        child.start("/bin/sleep", {"0.1"});
        QVERIFY(child.waitForStarted(10000));
        // The id has to be read while the child runs, as QProcess reports 0 once it has ended.
        const qint64 deadPid = child.processId();
        QVERIFY(child.waitForFinished(10000));
        const QString folder = KvWindowRegistry::folder();
        const QString stale = folder + QString::number(deadPid) + "-1.title";
        // An entry is three lines: process id, start time, title. The search below must both skip
        // this one and delete its file.
        writeBytes(stale, QByteArray::number(deadPid) + "\n0\nTabulon 3 - Inserted Object");
        QVERIFY(!KvWindowRegistry::findTitleContaining("Inserted Object"));
        QVERIFY(!QFile::exists(stale));

        // A live process id with another start time is a reused id, not the window's program.
        const QString reused = folder + QString::number(::getpid()) + "-999.title";
        // This process is alive, so a check of the id alone would accept the entry; the start time
        // 12345 is what rules it out.
        writeBytes(reused, QByteArray::number(qint64(::getpid())) + "\n12345\nTabulon 3 - Inserted Object");
        QVERIFY(!KvWindowRegistry::findTitleContaining("Inserted Object"));

        const int key = KvWindowRegistry::newKey();
        QVERIFY(KvWindowRegistry::publish(key, QString()));
        // Every string contains the empty string, so a plain substring test would match here.
        QVERIFY(!KvWindowRegistry::findTitleContaining(QString()));
        KvWindowRegistry::withdraw(key);
    }

    // Without a private runtime folder the entries live in the exchange folder.
    void runtimeFolderFallback()
    {
        {
            EnvironmentVariable unset("XDG_RUNTIME_DIR", QString());
            QCOMPARE(KvWindowRegistry::folder(), KvExchangeFolder::path() + "windows/");
        }
        QTemporaryDir open;
        // The folder exists but others may read it, which counts the same as having none.
        QVERIFY(::chmod(QFile::encodeName(open.path()).constData(), 0755) == 0);
        EnvironmentVariable shared("XDG_RUNTIME_DIR", open.path());
        QCOMPARE(KvWindowRegistry::folder(), KvExchangeFolder::path() + "windows/");
        const int key = KvWindowRegistry::newKey();
        QVERIFY(KvWindowRegistry::publish(key, "Tabulon 3 - Inserted Object"));
        QVERIFY(KvWindowRegistry::findTitleContaining("Inserted Object"));
        KvWindowRegistry::withdraw(key);
    }

    // The launcher starts programs by absolute path with a list of arguments that no shell
    // sees; relative paths are refused.
    void launcherHandsArgumentsOver()
    {
        QTemporaryDir dir;
        const QString record = dir.filePath("argv.txt");
        const QString fake = dir.filePath("Tabulon3");
        // The arguments are collected in a side file that is then renamed to the record, so the
        // wait below cannot see a half-written list.
        writeBytes(fake, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.argv\"; done\n"
                        "mv \"$0.argv\" \"" + QFile::encodeName(record) + "\"\n");
        QVERIFY(QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        // A shell would split at the semicolon, create "pwned" and replace "$(id)". Handed over
        // untouched, they come back as the same three lines.
        const QStringList arguments = {"OLEEDIT", "Tbn Temp; touch " + dir.filePath("pwned"), "$(id)"};
        QString why;
        QVERIFY2(KvLauncher::start(fake, arguments, &why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
        QCOMPARE(readLines(record), arguments);
        QVERIFY(!QFile::exists(dir.filePath("pwned")));

        QVERIFY(!KvLauncher::start("Tabulon3", arguments, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(!KvLauncher::start(dir.filePath("missing"), arguments));
        // The record was made by shell redirection, which sets no execute permission.
        QVERIFY(!KvLauncher::start(record, arguments)); // not executable
    }

    void launcherRunWaitsWithALimit()
    {
        QTemporaryDir dir;
        const QString echo = dir.filePath("echo.sh");
        writeBytes(echo, "#!/bin/sh\nprintf '%s|' \"$@\"\ncat\n");
        QVERIFY(QFile::setPermissions(echo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Each argument is printed with a bar after it, then cat copies the input: "a b|c|" and
        // "in". As cat ends only when its input closes, finishing also shows that run closes it.
        KvLauncher::Result done = KvLauncher::run(echo, {"a b", "c"}, 20000, "in");
        QVERIFY(done.started);
        QVERIFY(done.finished);
        QCOMPARE(done.exitCode, 0);
        QCOMPARE(done.output, QByteArray("a b|c|in"));

        const QString sleeper = dir.filePath("sleep.sh");
        // With exec the sleep replaces the shell, so no child process remains to hold the output
        // open once the wait is given up.
        writeBytes(sleeper, "#!/bin/sh\nexec sleep 30\n");
        QVERIFY(QFile::setPermissions(sleeper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QElapsedTimer clock;
        clock.start();
        KvLauncher::Result late = KvLauncher::run(sleeper, {}, 500);
        QVERIFY(late.started);
        QVERIFY(!late.finished);
        QVERIFY(!late.error.isEmpty());
        // The bound lies well under the 30 seconds of sleep, yet leaves a slow machine ample room
        // beyond the 500 ms limit.
        QVERIFY(clock.elapsed() < 20000);
    }
};

QTEST_GUILESS_MAIN(TestWindowRegistry)
#include "tst_windowregistry.moc"
