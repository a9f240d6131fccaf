#include <QProcess>
#include <climits>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

#include "kvsettings.h"
#include "tbndialogresponder.h"
#include "tbnfilesizelimit.h"
#include "tbnhostilesettings.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

// Starts the program with a damaged settings file, as a user whose file was hand-edited
// or left by an older version would: it starts and keeps running.
class TstDamagedSettings : public QObject
{
    Q_OBJECT

private slots:
    void startsWithDamagedFile_data()
    {
        QTest::addColumn<QByteArray>("ini");
        const QByteArray pen = TbnHostile::hugeDashCountPen();
        QTest::newRow("serialised pens") << "[Tbn]\nShowOriginPen=" + pen + "\n[Tbn-x]\nAxisPen=" + pen
                        + "\n[Tbn-Grid]\nxGridMajorPen=" + pen + "\n[Tbn%20-%20DataSet%200]\ndsPen=" + pen
                        + "\ndsBrush=" + pen + "\n";
        QTest::newRow("hostile texts")
                << QByteArray("[General]\nmainWindowGeometry=" + pen + "\nmainWindowState2=abc\n"
                              "[BaseDoc]\nviewZoom=nan\ncopyResolution=1e99\n"
                              "[Tbn]\nGeneral_TitleFont=Arial;1e9pt;50;\nBackgroundColor=#zz\n"
                              "KeyZoomRatio=inf\nShowOriginPen=20pt;custom;flat;miter;#ff0000;1e307 1;1e12\n"
                              "[Tbn-x]\nAxisPen=1e300pt;dash;flat;miter;#ff0000\nScaleFont=Arial;-5px;50;\n"
                              "[Tbn%20-%20DataSet%200]\ndsBrush=5\nHighlightLineColor=1, 2\n");
        QTest::newRow("not an ini file") << QByteArray("\x00\xff\x7f[[[=\\x\\", 11).repeated(200);
    }
    void startsWithDamagedFile()
    {
        QFETCH(QByteArray, ini);
        // The automatic update check off: it would write its date into the file at
        // start-up (and ask the makers' server).
        ini += "\n[Updates]\nCheckForUpdates=false\n";
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir().mkpath(folder.filePath("config/Wendrake")));
        const QString path = folder.filePath("config/Wendrake/Tabulon 3.ini");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        env.insert("TMPDIR", folder.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(TBN_TABULON3_EXE), QStringList());
        QVERIFY(program.waitForStarted(20000));
        QVERIFY2(!program.waitForFinished(5000), "the program ended at start-up");
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished(10000);
        // Reading the file at start-up leaves it as it was.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), ini);
    }

    // A settings file far larger than the program writes, of any bytes: the program sets
    // it aside whole, says where it went, and starts with its defaults.
    void setsAsideAnOversizedFile()
    {
        TbnTest::clearSettings();
        QByteArray bytes(int(2 * TbnSettingsFileLimit), '\0');
        quint32 seed = 12345;
        for (char &c : bytes) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        const QString path = KvSettings().fileName();
        TbnTest::writeBytes(path, bytes);
        // The update check stays off through the organisation's file, which Qt falls back
        // to: the program's own starts empty.
        const QString orgPath = QFileInfo(path).absolutePath() + QStringLiteral("/../Wendrake.ini");
        TbnTest::writeBytes(orgPath, "[Updates]\nCheckForUpdates=false\n");
        const QString keptAs = QFileInfo(path).absolutePath() + QStringLiteral("/Tabulon 3 (too large).ini");
        TbnTest::DialogResponder answers;
        {
            TbnTest::StartedWindow started;
            QCOMPARE(started.w.document()->count(), 1);
        }
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().at(0).contains(QDir::toNativeSeparators(keptAs)),
                 qPrintable(answers.messages().at(0)));
        QCOMPARE(TbnTest::fileBytes(keptAs), bytes);
        QFile::remove(orgPath);
        TbnTest::clearSettings();
    }

    // Closing the window with room for none, for part or for all but the last bytes of the
    // settings file: the file stays as it was and the user is told once, with the file and
    // the reason, however often the settings are written after; with room for all, the
    // whole file is written and nothing is said.
    void settingsNotSavedToldOnce_data()
    {
        QTest::addColumn<int>("missing"); // bytes of the new file without room; -1: half of it
        QTest::newRow("room for none") << INT_MAX;
        QTest::newRow("room for part") << -1;
        QTest::newRow("room for all but the last bytes") << 1;
        QTest::newRow("room for all") << 0;
    }
    void settingsNotSavedToldOnce()
    {
        QFETCH(int, missing);
        TbnTest::clearSettings();
        const QString path = KvSettings().fileName();
        const QByteArray old = "[General]\nrecentFileList=/a.tnd, /b.tnd\n\n[Updates]\nCheckForUpdates=false\n";
        TbnTest::writeBytes(path, old);
        TbnTest::DialogResponder answers;
        TbnTest::StartedWindow started;
        const auto quitAndWriteAgain = [&started] {
            started.w.close();
            for (int i = 0; i < 2; ++i) {
                KvSettings settings;
                settings.setValue(QStringLiteral("mainWindowGeometry"), started.w.saveGeometry());
                settings.sync();
            }
        };
        // The whole new file, with room enough.
        quitAndWriteAgain();
        const QByteArray whole = TbnTest::fileBytes(path);
        QVERIFY(whole.contains("mainWindowGeometry=") && whole.contains("recentFileList="));
        TbnTest::writeBytes(path, old);
        const int toldBefore = answers.messages().size();
        {
            TbnTest::FileSizeLimit limit(missing == INT_MAX ? 0 : missing < 0 ? whole.size() / 2 : whole.size() - missing);
            if (!limit.isSet())
                QSKIP("the file size limit cannot be set");
            quitAndWriteAgain();
        }
        const QStringList told = answers.messages().mid(toldBefore);
        if (missing == 0) {
            QCOMPARE(told, QStringList());
            QCOMPARE(TbnTest::fileBytes(path), whole);
            return;
        }
        QCOMPARE(TbnTest::fileBytes(path), old);
        QCOMPARE(told.size(), 1);
        const QString head = QStringLiteral("The settings could not be saved in the file %1. ")
                                     .arg(QDir::toNativeSeparators(path));
        QVERIFY2(told.at(0).startsWith(head), qPrintable(told.at(0)));
        // The reason after it, in a sentence of its own.
        const QString reason = told.at(0).mid(head.size()).section(QStringLiteral("\n\n"), 0, 0);
        QVERIFY2(reason.size() > 1 && reason.endsWith(QLatin1Char('.')), qPrintable(told.at(0)));
        // The file that was there is kept, and said to be.
        QVERIFY2(told.at(0).section(QStringLiteral("\n\n"), 1).startsWith(QStringLiteral("The file is kept as it was. ")),
                 qPrintable(told.at(0)));
        // What the program holds goes on: the values written are seen.
        QCOMPARE(KvSettings().value(QStringLiteral("mainWindowGeometry")).toByteArray(), started.w.saveGeometry());
    }

    // Every window is told of a failed settings write, once in its run, on its own thread
    // and only while it is there: with two windows open both are told; with one of them
    // gone (the first started or the second), the other still is. The settings are written
    // twice, on the windows' thread or on another; a window that goes after a write on
    // another thread, before its thread handled it, is not told.
    void settingsNotSavedToldToEveryWindow_data()
    {
        // The window gone: 0 none, 1 the first, 2 the second before the writes, 3 the
        // second after them.
        QTest::addColumn<int>("gone");
        QTest::addColumn<bool>("otherThread");
        for (const bool other : { false, true }) {
            const char *where = other ? "written on another thread" : "written on the windows' thread";
            QTest::addRow("both windows open, %s", where) << 0 << other;
            QTest::addRow("the first window gone, %s", where) << 1 << other;
            QTest::addRow("the second window gone, %s", where) << 2 << other;
        }
        QTest::newRow("the second window gone before it was told, written on another thread") << 3 << true;
    }
    void settingsNotSavedToldToEveryWindow()
    {
        QFETCH(int, gone);
        QFETCH(bool, otherThread);
        TbnTest::clearSettings();
        QTemporaryDir folder;
        const QString path = unwritableSettingsFile(folder);
        TbnTest::DialogResponder answers;
        auto first = std::make_unique<TbnTest::StartedWindow>();
        auto second = std::make_unique<TbnTest::StartedWindow>();
        if (gone == 1)
            first.reset();
        else if (gone == 2)
            second.reset();
        const int toldBefore = answers.messages().size();
        const auto writeTwice = [path] {
            for (int i = 0; i < 2; ++i) {
                KvSettings settings(path);
                settings.setValue(QStringLiteral("a"), i);
                settings.sync();
            }
        };
        if (otherThread) {
            std::unique_ptr<QThread> writer(QThread::create(writeTwice));
            writer->start();
            QVERIFY(writer->wait(60000));
            // Told on the windows' thread, when its events are handled.
            QCOMPARE(answers.messages().size(), toldBefore);
            if (gone == 3)
                second.reset();
            QCoreApplication::sendPostedEvents();
        } else {
            writeTwice();
        }
        const QStringList told = answers.messages().mid(toldBefore);
        QCOMPARE(told.size(), gone == 0 ? 2 : 1);
        const QString text = QStringLiteral("The settings could not be saved in the file %1. The file or its folder "
                                            "cannot be written to.\n\n")
                                     .arg(QDir::toNativeSeparators(path));
        // No settings file was there, so none is said to be kept.
        for (const QString &message : told)
            QVERIFY2(message.startsWith(text + QStringLiteral("The program goes on")), qPrintable(message));
    }

    // Settings written without a break on another thread while windows start and go: each
    // window is told once, and no failure reaches a window that is going or gone (under the
    // address sanitizer a call into one ends the test).
    void settingsWrittenOnAnotherThreadWhileWindowsGo()
    {
        TbnTest::clearSettings();
        QTemporaryDir folder;
        const QString path = unwritableSettingsFile(folder);
        TbnTest::DialogResponder answers;
        const int toldBefore = answers.messages().size();
        std::atomic<bool> stop { false };
        std::atomic<int> writes { 0 };
        std::unique_ptr<QThread> writer(QThread::create([&stop, &writes, path] {
            while (!stop) {
                KvSettings settings(path);
                settings.setValue(QStringLiteral("a"), 1);
                settings.sync();
                ++writes;
                QThread::usleep(100);
            }
        }));
        writer->start();
        constexpr int windows = 6;
        for (int i = 0; i < windows; ++i) {
            auto window = std::make_unique<TbnTest::StartedWindow>();
            // A write failed while the window was there, and was told to it.
            const int before = writes;
            QTRY_VERIFY_WITH_TIMEOUT(writes > before + 1, 60000);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(answers.messages().size() - toldBefore, i + 1);
            window.reset();
        }
        stop = true;
        QVERIFY(writer->wait(60000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(answers.messages().size() - toldBefore, windows);
    }

private:
    // A settings file in a folder that cannot be made (a file of that name is in the way):
    // each write of it fails, whoever makes it.
    static QString unwritableSettingsFile(const QTemporaryDir &folder)
    {
        TbnTest::writeBytes(folder.filePath(QStringLiteral("plain")), "not a folder\n");
        return folder.filePath(QStringLiteral("plain/sub/settings.ini"));
    }
};

QTEST_MAIN(TstDamagedSettings)
#include "tst_damagedsettings.moc"
