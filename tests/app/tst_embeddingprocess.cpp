/*
 * Starts the built program as a child process and judges it by what it leaves behind: its exit,
 * the exchange files and the published window titles. A test first puts a document into the
 * exchange folder if it needs one, then starts the program with a verb and the name TbnTemp.
 * Editors are watched until their title appears and are then sent SIGTERM, while updates must end
 * unaided. The Tabulon3 objects created in the test process only prepare documents and read
 * results back. The exchange folder is shared by the tests, so it is emptied before each one.
 */
#include "tbntestsupport.h"
#include "kvexchangefolder.h"
#include "tbnprocessfolders.h"
#include "kvwindowregistry.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndialogresponder.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>

namespace {

using TbnTest::fileBytes;

} // namespace

// The three command-line paths of the embedding, run as the embedding server runs them:
// the built program in its own process, offscreen, with private folders.
class TestEmbeddingProcess : public QObject, TbnTest::ProcessFolders
{
    Q_OBJECT

    QString exchange(const QString &name) const { return folder + name; }

    // A QVERIFY that fails here records the failure but leaves only this helper; the calling test
    // carries on with its next line.
    void start(QProcess &program, const QStringList &arguments)
    {
        // Set before start(), because a running process does not pick up a changed environment.
        program.setProcessEnvironment(environment());
        program.start(QStringLiteral(TBN_TABULON3_EXE), arguments);
        QVERIFY(program.waitForStarted(20000));
    }

    // Timeouts are in milliseconds. A normal exit with code 0 is required, so a process simply
    // killed by SIGTERM fails here: the program has to handle the signal and end by itself.
    void finish(QProcess &program, int timeout)
    {
        // The outcome is kept before the kill, since the second wait also succeeds once the killed
        // process is gone.
        const bool finished = program.waitForFinished(timeout);
        if (!finished) {
            program.kill();
            program.waitForFinished(5000);
        }
        QVERIFY2(finished, "the program kept running");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void makeDocument(const QString &path, const QStringList &titles)
    {
        TbnTest::DialogResponder answers;
        Tabulon3 source;
        source.setArguments({});
        source.initialize();
        // The first title goes to the page present after initialize(), so two titles need one
        // newGraphic() call.
        for (int i = 1; i < titles.size(); ++i)
            source.newGraphic();
        for (int i = 0; i < titles.size(); ++i)
            source.document()->pageAt(i)->document()->options.title = titles.at(i);
        QVERIFY(source.saveFile(path));
    }

    QStringList pageTitles(const QString &path)
    {
        Tabulon3 check;
        check.setArguments({});
        check.initialize();
        // A failed load returns a marker in place of titles, so a comparison with the expected
        // titles fails and shows the reason.
        if (!check.loadFile(path, check.document(), nullptr))
            return {"unreadable"};
        QStringList titles;
        for (int i = 0; i < check.document()->count(); ++i)
            titles << check.document()->pageAt(i)->document()->options.title;
        return titles;
    }

private slots:
    void initTestCase() { QVERIFY(makeFolders()); }
    // Runs before every data row too, so the "edit" row does not find files left by "new".
    void init() { QVERIFY(emptyExchangeFolder()); }

    // OLENEW and OLEEDIT: the editor publishes its title while it runs; asked to end, it
    // returns the result ("UP", the document and its picture) and withdraws the title.
    void editorReturnsWhenAskedToEnd_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("new") << "OLENEW" << QStringList();
        // The mixed case is deliberate: the verb has to work in this spelling as well.
        QTest::newRow("edit") << "OleEdit" << QStringList({"Marks", "Heights"});
    }
    void editorReturnsWhenAskedToEnd()
    {
        QFETCH(QString, verb);
        QFETCH(QStringList, pages);
        if (!pages.isEmpty())
            makeDocument(exchange("TbnTemp.temp"), pages);
        QProcess program;
        start(program, {verb, "TbnTemp"});
        QTRY_VERIFY_WITH_TIMEOUT(KvWindowRegistry::findTitleContaining("Tabulon 3 - Inserted Object"), 60000);
        // For "new" the editor itself has to create this document; for "edit" it is there already
        // and the wait ends at once.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(exchange("TbnTemp.temp")), 20000);
        // Checked before the signal, because the status file is the answer and may appear only
        // when the edit ends.
        QVERIFY(!QFile::exists(exchange("tndolestatus.txt")));

        ::kill(pid_t(program.processId()), SIGTERM);
        finish(program, 60000);
        QCOMPARE(fileBytes(exchange("tndolestatus.txt")), QByteArray("UP"));
        QVERIFY(fileBytes(exchange("TbnTemp.bmp")).startsWith("BM"));
        if (!pages.isEmpty())
            QCOMPARE(pageTitles(exchange("TbnTemp.temp")), pages);
        else
            QCOMPARE(pageTitles(exchange("TbnTemp.temp")).size(), 1);
        QVERIFY(!KvWindowRegistry::findTitleContaining("Tabulon 3"));
        QVERIFY(QDir(KvWindowRegistry::folder()).entryList(QDir::Files).isEmpty());
    }

    // An update of the document an edit returned draws the picture the edit drew, at its
    // size, so the embedded object keeps its size in the container.
    void updateKeepsTheEditsPictureSize()
    {
        makeDocument(exchange("TbnTemp.temp"), {"Marks", "Heights"});
        QProcess editor;
        start(editor, {"OLEEDIT", "TbnTemp"});
        QTRY_VERIFY_WITH_TIMEOUT(KvWindowRegistry::findTitleContaining("Tabulon 3 - Inserted Object"), 60000);
        ::kill(pid_t(editor.processId()), SIGTERM);
        finish(editor, 60000);
        QCOMPARE(fileBytes(exchange("tndolestatus.txt")), QByteArray("UP"));
        const QImage edited(exchange("TbnTemp.bmp"), "bmp");
        QVERIFY(!edited.isNull());
        // The picture is already in memory as the reference. With the file gone, one found later
        // must come from the update.
        QVERIFY(QFile::remove(exchange("TbnTemp.bmp")));

        // The second round shows that an update leaves the document drawing the same picture
        // again.
        for (int round = 0; round < 2; ++round) {
            QProcess update;
            start(update, {"OLEUPDATE", "TbnTemp"});
            finish(update, 60000);
            const QImage updated(exchange("TbnTemp.bmp"), "bmp");
            QVERIFY(!updated.isNull());
            QCOMPARE(updated.size(), edited.size());
            // Nothing changed between them, so neither did the picture.
            QVERIFY(updated.convertToFormat(QImage::Format_RGB32) == edited.convertToFormat(QImage::Format_RGB32));
            // Compared separately, as QImage equality does not cover the resolution.
            QCOMPARE(updated.dotsPerMeterX(), edited.dotsPerMeterX());
            QVERIFY(QFile::remove(exchange("TbnTemp.bmp")));
        }
    }

    // OLEUPDATE writes the picture and ends by itself, without a status file; a link
    // planted under the picture's name is replaced, never written through.
    void updateEndsByItself()
    {
        makeDocument(exchange("TbnTemp.temp"), {"Only"});
        QTemporaryDir elsewhere;
        const QString precious = elsewhere.filePath("precious.bmp");
        QFile f(precious);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious");
        f.close();
        QVERIFY(QFile::link(precious, exchange("TbnTemp.bmp")));

        QProcess program;
        start(program, {"oleupdate", "TbnTemp"});
        finish(program, 60000);
        QCOMPARE(fileBytes(precious), QByteArray("precious"));
        // Unchanged target bytes alone would also fit a picture that was never written; this shows
        // that the link itself gave way to a regular file.
        QCOMPARE(KvExchangeFolder::entryKind(exchange("TbnTemp.bmp")), KvExchangeFolder::Entry::OwnRegularFile);
        QVERIFY(fileBytes(exchange("TbnTemp.bmp")).startsWith("BM"));
        QVERIFY(!QFile::exists(exchange("tndolestatus.txt")));
        QCOMPARE(pageTitles(exchange("TbnTemp.temp")), QStringList({"Only"}));
        QVERIFY(!KvWindowRegistry::findTitleContaining("Tabulon 3"));
    }
};

// Supplies the application object that the windows created in this process need.
QTEST_MAIN(TestEmbeddingProcess)
#include "tst_embeddingprocess.moc"
