#include "kvsettings.h"
#include "tbntestsupport.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A program started with a file-size limit, as on a disk with that much room left: the
// system takes the part of a write that fits and refuses the rest.
class LimitedProcess : public QProcess
{
public:
    explicit LimitedProcess(qint64 room)
        : room(room)
    {
    }

protected:
    void setupChildProcess() override
    {
        if (room < 0)
            return;
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = rlim_t(room);
        setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    qint64 room;
};

} // namespace

// Starts the built program as a user would.
class TstStartProcess : public QObject
{
    Q_OBJECT

private slots:
    // WORD in any letter case ends with code 0 and never shows the window: the program
    // would otherwise wait in its event loop (or at its start-up question) until killed.
    // A file named like the verb in the working folder does not make it a path.
    void wordExitsWithoutWindow_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::newRow("upper") << "WORD";
        QTest::newRow("lower") << "word";
        QTest::newRow("mixed") << "wOrD";
    }
    void wordExitsWithoutWindow()
    {
        QFETCH(QString, verb);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile same(folder.filePath(verb));
        QVERIFY(same.open(QIODevice::WriteOnly));
        same.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        TbnTest::seedQuietSettings(folder.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(QStringLiteral(TBN_TABULON3_EXE), {verb});
        QVERIFY(program.waitForStarted(20000));
        const bool finished = program.waitForFinished(60000);
        if (!finished) {
            program.kill();
            program.waitForFinished(5000);
        }
        QVERIFY2(finished, "the program kept running");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // A window that had been shown and closed would have stored its geometry.
        QVERIFY(!QDir(folder.filePath("config")).exists("Wendrake/Tabulon 3.ini")
                || !KvSettings(folder.filePath("config/Wendrake/Tabulon 3.ini"))
                        .contains("mainWindowGeometry"));
    }

    // WORD says on the command line what it copied, or which template failed and why, with
    // an exit code to match; a template the disk cut short is not left behind.
    void wordReportsOnTheCommandLine_data()
    {
        QTest::addColumn<int>("room"); // bytes a file may grow to; -1: no limit
        QTest::newRow("room for all") << -1;
        QTest::newRow("room for half of one") << 10000;
    }
    void wordReportsOnTheCommandLine()
    {
        QFETCH(int, room);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The templates lie beside the program's own folder.
        const QString products = folder.filePath("products/");
        QVERIFY(QDir().mkpath(products + "Tabulon 3"));
        const QString program = products + "Tabulon 3/Tabulon3";
        if (::link(TBN_TABULON3_EXE, QFile::encodeName(program).constData()) != 0)
            QVERIFY(QFile::copy(QStringLiteral(TBN_TABULON3_EXE), program));
        TbnTest::writeBytes(products + "Curvane.dotm", QByteArray(1500, 'c'));
        TbnTest::writeBytes(products + "Vemra.dotm", QByteArray(20000, 'v'));
        const QString startup = folder.filePath("home/AppData/Roaming/Microsoft/Word/Startup/");
        QVERIFY(QDir().mkpath(startup));
        const QString into = QDir::cleanPath(startup);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        TbnTest::seedQuietSettings(folder.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", folder.filePath("home"));
        env.remove("USERPROFILE");
        LimitedProcess run(room);
        run.setProcessEnvironment(env);
        run.start(program, {"WORD"});
        QVERIFY(run.waitForStarted(20000));
        QVERIFY(run.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(run.readAllStandardError());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        if (room < 0) {
            QCOMPARE(run.exitCode(), 0);
            QCOMPARE(out, QStringLiteral("Copied into %1: Curvane.dotm, Vemra.dotm.\n").arg(into));
            QVERIFY2(!err.contains("could not be copied"), qPrintable(err));
            QCOMPARE(QDir(startup).entryList(QDir::Files | QDir::Hidden),
                     (QStringList{"Curvane.dotm", "Vemra.dotm"}));
            return;
        }
        QCOMPARE(run.exitCode(), 1);
        QVERIFY2(!out.contains("Copied"), qPrintable(out));
        QVERIFY2(err.contains(QStringLiteral("Copied into %1: Curvane.dotm.\n").arg(into))
                     && err.contains(QStringLiteral("Vemra.dotm could not be copied into %1: ").arg(into)),
                 qPrintable(err));
        QCOMPARE(QDir(startup).entryList(QDir::Files | QDir::Hidden), QStringList{"Curvane.dotm"});
        QCOMPARE(TbnTest::fileBytes(startup + "Curvane.dotm"), QByteArray(1500, 'c'));
    }

    // Without arguments the program runs its event loop with the window up.
    void startsAndRuns()
    {
        QTemporaryDir folder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        TbnTest::seedQuietSettings(folder.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TBN_TABULON3_EXE), QStringList());
        QVERIFY(program.waitForStarted(20000));
        QVERIFY(!program.waitForFinished(3000));
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished(10000);
    }
};

QTEST_GUILESS_MAIN(TstStartProcess)
#include "tst_startprocess.moc"
