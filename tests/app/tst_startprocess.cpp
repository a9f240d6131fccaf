#include "kvsettings.h"
#include "tbntestsupport.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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
