#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "kvsettings.h"
#include "tbndialogresponder.h"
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
};

QTEST_MAIN(TstDamagedSettings)
#include "tst_damagedsettings.moc"
