#include "kvexchangefolder.h"
#include "tbntestsupport.h"
#include "kvutilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TbnTest::EnvironmentVariable;
using TbnTest::writeBytes;
using TbnTest::fileBytes;

mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

QString uidText() { return QString::number(qulonglong(::geteuid())); }

} // namespace

class TestExchangeFolder : public QObject
{
    Q_OBJECT

private slots:
    // TMPDIR first, then TEMP, then the system's temporary folder; the folder is made
    // private on first use.
    void folderFollowsTheVariables()
    {
        QTemporaryDir a, b;
        {
            EnvironmentVariable tmpdir("TMPDIR", a.path());
            EnvironmentVariable temp("TEMP", b.path());
            QCOMPARE(KvExchangeFolder::path(), a.path() + "/tabulon3-" + uidText() + "/");
            QCOMPARE(modeOf(a.path() + "/tabulon3-" + uidText()), mode_t(0700));
        }
        {
            EnvironmentVariable tmpdir("TMPDIR", QString());
            EnvironmentVariable temp("TEMP", b.path());
            QCOMPARE(KvExchangeFolder::path(), b.path() + "/tabulon3-" + uidText() + "/");
        }
        {
            EnvironmentVariable tmpdir("TMPDIR", QString());
            EnvironmentVariable temp("TEMP", QString());
            const QString expected = QDir(QDir::tempPath()).absolutePath() + "/tabulon3-" + uidText() + "/";
            QCOMPARE(KvExchangeFolder::path(), expected);
            QVERIFY(QFileInfo(expected).isDir());
        }
    }

    // A folder of ours that others could enter is closed again; a link in the folder's
    // place, a plain file or someone else's folder is refused.
    void unsafeFoldersAreRefused()
    {
        QTemporaryDir base, elsewhere;
        EnvironmentVariable tmpdir("TMPDIR", base.path());
        const QString name = base.path() + "/tabulon3-" + uidText();

        QVERIFY(QDir().mkdir(name));
        QVERIFY(::chmod(QFile::encodeName(name).constData(), 0777) == 0);
        QCOMPARE(KvExchangeFolder::path(), name + "/");
        QCOMPARE(modeOf(name), mode_t(0700));
        QVERIFY(QDir(name).removeRecursively());

        QVERIFY(QFile::link(elsewhere.path(), name));
        QString why;
        QVERIFY(KvExchangeFolder::path(&why).isEmpty());
        QVERIFY(!why.isEmpty());
        QVERIFY(QFile::remove(name));

        writeBytes(name, "x");
        QVERIFY(KvExchangeFolder::path().isEmpty());
        QVERIFY(QFile::remove(name));

        if (::geteuid() == 0) {
            QVERIFY(QDir().mkdir(name));
            QVERIFY(::chown(QFile::encodeName(name).constData(), 4321, 4321) == 0);
            QVERIFY(KvExchangeFolder::path().isEmpty());
        }
    }

    void plainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("exchange") << "TbnTemp" << true;
        QTest::newRow("with dot") << "TbnTemp.temp" << true;
        QTest::newRow("blank inside") << "Tbn Temp" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("up a folder") << "../TbnTemp" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("too long") << QString(201, 'a') << false;
        QTest::newRow("longest") << QString(200, 'a') << true;
    }
    void plainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(KvExchangeFolder::isPlainName(name), plain);
    }

    // A link in the folder is never read through or written through: a write replaces
    // the link itself and leaves what it pointed to as it was.
    void linksAreNeitherFollowedNorWrittenThrough()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("precious.tnd");
        writeBytes(target, "precious");
        const QString link = dir.filePath("TbnTemp.temp");
        QVERIFY(QFile::link(target, link));

        QCOMPARE(KvExchangeFolder::entryKind(link), KvExchangeFolder::Entry::Other);
        QByteArray read = "unchanged";
        QString why;
        QVERIFY(!KvExchangeFolder::readOwnFile(link, &read, 1000, &why));
        QCOMPARE(read, QByteArray("unchanged"));
        QVERIFY(!why.isEmpty());
        QVERIFY(!KvExchangeFolder::createExclusive(link, "new"));

        QVERIFY(KvExchangeFolder::writeReplacing(link, "NO"));
        QCOMPARE(fileBytes(target), QByteArray("precious"));
        QCOMPARE(KvExchangeFolder::entryKind(link), KvExchangeFolder::Entry::OwnRegularFile);
        QCOMPARE(fileBytes(link), QByteArray("NO"));
        QCOMPARE(modeOf(link), mode_t(0600));
        // Nothing but the file itself is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);

        // Removing a link removes the link, never its target.
        QVERIFY(QFile::link(target, dir.filePath("other")));
        QVERIFY(KvExchangeFolder::remove(dir.filePath("other")));
        QCOMPARE(fileBytes(target), QByteArray("precious"));
        QVERIFY(KvExchangeFolder::remove(dir.filePath("never there")));
    }

    void readsOnlyOwnRegularFiles()
    {
        QTemporaryDir dir;
        const QString plain = dir.filePath("plain");
        writeBytes(plain, "UP");
        QByteArray bytes;
        QVERIFY(KvExchangeFolder::readOwnFile(plain, &bytes, 2));
        QCOMPARE(bytes, QByteArray("UP"));
        QVERIFY(!KvExchangeFolder::readOwnFile(plain, &bytes, 1)); // longer than allowed

        QCOMPARE(KvExchangeFolder::entryKind(dir.filePath("missing")), KvExchangeFolder::Entry::Missing);
        QVERIFY(!KvExchangeFolder::readOwnFile(dir.filePath("missing"), &bytes, 10));
        QCOMPARE(KvExchangeFolder::entryKind(dir.path()), KvExchangeFolder::Entry::Other);

        // A pipe under the name neither blocks nor reads.
        const QString fifo = dir.filePath("fifo");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QCOMPARE(KvExchangeFolder::entryKind(fifo), KvExchangeFolder::Entry::Other);
        QVERIFY(!KvExchangeFolder::readOwnFile(fifo, &bytes, 10));

        // Another user's file: one made here and given away where this process may (as
        // root), else one of the system's, which is root's.
        QString foreign = QStringLiteral("/etc/passwd");
        if (::geteuid() == 0) {
            foreign = dir.filePath("foreign");
            writeBytes(foreign, "UP");
            QVERIFY(::chown(QFile::encodeName(foreign).constData(), 4321, 4321) == 0);
        }
        QVERIFY(QFileInfo(foreign).isFile() && QFileInfo(foreign).ownerId() != ::geteuid());
        QCOMPARE(KvExchangeFolder::entryKind(foreign), KvExchangeFolder::Entry::Other);
        QVERIFY(!KvExchangeFolder::readOwnFile(foreign, &bytes, 10));
    }

    void createExclusiveNeverReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TbnTemp0000.temp");
        QVERIFY(KvExchangeFolder::createExclusive(path, "first"));
        QVERIFY(!KvExchangeFolder::createExclusive(path, "second"));
        QCOMPARE(fileBytes(path), QByteArray("first"));
        QCOMPARE(modeOf(path), mode_t(0600));
    }

    // One holder at a time; the holder's id and note are in the file, which goes when it
    // lets go. A lock file whose holder has ended (killed, it never let go) keeps no one
    // out; a link under the name is never taken for the lock.
    void lockHasOneHolderAtATime()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TbnTemp.lock");
        QCOMPARE(KvExchangeLock::state(path), KvExchangeLock::State::Free);
        {
            KvExchangeLock first(path), second(path);
            QVERIFY(first.acquire());
            QVERIFY(first.acquire()); // held already
            QString why;
            QVERIFY(!second.acquire(&why));
            QVERIFY(!why.isEmpty());
            QVERIFY(first.setNote("closed"));
            QByteArray note;
            QCOMPARE(KvExchangeLock::state(path, &note), KvExchangeLock::State::Held);
            QCOMPARE(note, QByteArray("closed"));
            QCOMPARE(fileBytes(path), QByteArray::number(qlonglong(::getpid())) + " closed\n");
            QCOMPARE(modeOf(path), mode_t(0600));
            first.release();
            QVERIFY(!QFile::exists(path));
            QVERIFY(second.acquire());
        } // let go with its holder
        QVERIFY(!QFile::exists(path));

        // Another process takes the lock and is killed holding it.
        const pid_t holder = ::fork();
        if (holder == 0) {
            KvExchangeLock held(path);
            if (!held.acquire())
                ::_exit(1);
            for (;;)
                ::pause();
        }
        QVERIFY(holder > 0);
        QTRY_COMPARE_WITH_TIMEOUT(KvExchangeLock::state(path), KvExchangeLock::State::Held, 10000);
        KvExchangeLock third(path);
        QVERIFY(!third.acquire());
        QCOMPARE(::kill(holder, SIGKILL), 0);
        QCOMPARE(::waitpid(holder, nullptr, 0), holder);
        QVERIFY(QFile::exists(path));
        QCOMPARE(KvExchangeLock::state(path), KvExchangeLock::State::Free);
        QVERIFY(third.acquire());
        third.release();

        writeBytes(dir.filePath("elsewhere"), "kept");
        QVERIFY(QFile::link(dir.filePath("elsewhere"), path));
        QVERIFY(!third.acquire());
        QCOMPARE(fileBytes(dir.filePath("elsewhere")), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(TestExchangeFolder)
#include "tst_exchangefolder.moc"
