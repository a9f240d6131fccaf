#include "tbntestsupport.h"
#include "kvexchangefolder.h"
#include "tbnprocessfolders.h"
#include "kvprogramexit.h"
#include "kvwindowregistry.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbncontainer.h"
#include "tbndialogresponder.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>

namespace {

using TbnTest::writeBytes;
using TbnTest::fileBytes;

// The bytes of a document file of one page with the given title.
QByteArray documentBytes(const QString &path, const QString &title)
{
    TbnTest::DialogResponder answers;
    Tabulon3 source;
    source.setArguments({});
    source.initialize();
    source.document()->pageAt(0)->document()->options.title = title;
    if (!source.saveFile(path))
        return QByteArray();
    return fileBytes(path);
}

QString firstPageTitle(const QString &path)
{
    TbnTest::DialogResponder answers;
    Tabulon3 check;
    check.setArguments({});
    check.initialize();
    if (!check.loadFile(path, check.document(), nullptr) || check.document()->count() == 0)
        return QStringLiteral("unreadable");
    return check.document()->pageAt(0)->document()->options.title;
}

const QByteArray documentHeader = QByteArray::fromHex("00000003030701");

// Ended, or ended and waiting to be reaped.
bool processEnded(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

// A copy of the server with a stand-in editor placed as Tabulon3 beside it: the stand-in
// records its arguments and hands back the document after (one page titled as given) and
// a picture of 300 x 150 pixels at 150 dots per inch, then "UP". A waiting one first
// waits for the file "go", or for "quit", on which it ends without answering, as an
// editor closed without returning its graph does.
struct StandIn
{
    QTemporaryDir programs;
    QByteArray after;
    QString server; // empty when it could not be placed

    StandIn(const QString &editedTitle, bool waits)
    {
        after = documentBytes(file("edited.tnd"), editedTitle);
        const QString copy = file("KvOleWrapperTbn");
        const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QImage image(300, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(5906);
        image.setDotsPerMeterY(5906);
        writeBytes(file("after.tnd"), after);
        if (waits)
            writeBytes(file("wait"), "");
        writeBytes(file("Tabulon3"),
                   "#!/bin/sh\n"
                   "dir=$(dirname \"$0\")\n"
                   "folder=\"$TMPDIR/tabulon3-$(id -u)\"\n"
                   "printf '%s\\n' \"$@\" > \"$dir/argv.txt\"\n"
                   "if [ -e \"$dir/wait\" ]; then\n"
                   "  while [ ! -e \"$dir/go\" ] && [ ! -e \"$dir/quit\" ]; do sleep 0.05; done\n"
                   "  [ -e \"$dir/quit\" ] && exit 0\n"
                   "fi\n"
                   "cp \"$dir/after.tnd\" \"$folder/$2.temp.new\" && mv \"$folder/$2.temp.new\" \"$folder/$2.temp\"\n"
                   "cp \"$dir/picture.bmp\" \"$folder/$2.bmp\"\n"
                   "printf UP > \"$folder/status.new\" && mv \"$folder/status.new\" \"$folder/tndolestatus.txt\"\n");
        if (!after.isEmpty() && image.save(file("picture.bmp"), "BMP")
            && QFile::copy(QStringLiteral(TBN_OLESERVER_EXE), copy) && QFile::setPermissions(copy, executable)
            && QFile::setPermissions(file("Tabulon3"), executable))
            server = copy;
    }
    QString file(const QString &name) const { return programs.filePath(name); }
};

} // namespace

// The whole exchange with two real processes: this test is the container, the server
// runs as the container starts it, and the editor is first a stand-in script, then the
// real main program.
class TestExchange : public QObject, TbnTest::ProcessFolders
{
    Q_OBJECT

    // What is left in the exchange folder besides the window registry.
    QStringList leftovers() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    static void open(TbnContainer &container, qint32 id, const QByteArray &contents)
    {
        QMap<QString, QByteArray> storage;
        storage.insert("Contents", contents);
        container.send(KvOleRequest::Open, id, [&](QDataStream &out) { out << storage; });
    }
    static TbnContainer::Frame show(TbnContainer &container, qint32 id)
    {
        container.send(KvOleRequest::Show, id, [](QDataStream &out) { out << true; });
        return container.next();
    }

    // The frames of an edit's result: the object changed, its picture of the stand-in's
    // 300 x 150 pixels at 150 dots per inch (5080 x 2540 hundredths of a millimetre), and
    // its saved data after, all for the object id.
    static void expectResult(TbnContainer &container, qint32 id, const QByteArray &after)
    {
        const TbnContainer::Frame changed = container.next(60000);
        QCOMPARE(changed.code, quint8(KvOleReply::Changed));
        QCOMPARE(changed.id, id);
        const TbnContainer::Frame picture = container.next();
        QCOMPARE(picture.code, quint8(KvOleReply::Picture));
        QCOMPARE(picture.id, id);
        QVERIFY(picture.ok);
        QCOMPARE(picture.size, QSize(5080, 2540));
        const TbnContainer::Frame saved = container.next();
        QCOMPARE(saved.code, quint8(KvOleReply::Saved));
        QCOMPARE(saved.id, id);
        QVERIFY(saved.ok);
        QCOMPARE(saved.streams.value("Contents"), after);
    }

    // Starts the server of the stand-in, opens the object with the data and shows it; the
    // stand-in editor has started when this returns.
    void startEdit(TbnContainer &container, const StandIn &editor, qint32 id, const QByteArray &data)
    {
        QVERIFY(container.start(editor.server, environment()));
        open(container, id, data);
        QVERIFY(container.next().ok);
        QVERIFY(show(container, id).ok);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(editor.file("argv.txt")), 30000);
    }

    // An editor's window on the exchange files: the page titled before is retitled and the
    // window closed; its one question is answered Yes (a file name, when asked, is
    // saveAs). The window ends the program with 0; what it said comes back.
    static QStringList closeEditorWindow(const QString &before, const QString &retitled,
                                         const QString &saveAs = QString())
    {
        QList<int> exits;
        KvProgramExit::setHook([&exits](int code) { exits << code; });
        TbnTest::DialogResponder answers;
        answers.queueMessage(QMessageBox::Yes);
        if (!saveAs.isEmpty())
            answers.setSaveFileAnswer(saveAs);
        Tabulon3 window;
        window.setArguments({"OLEEDIT", "TbnTemp"});
        window.initialize();
        window.show();
        const QString title = window.document()->pageAt(0)->document()->options.title;
        window.document()->pageAt(0)->document()->options.title = retitled;
        const bool closed = window.close();
        KvProgramExit::reset();
        if (title != before || closed || exits != QList<int>{0})
            return {QStringLiteral("the window showed \"%1\", closed %2, ended %3 times")
                        .arg(title).arg(closed).arg(exits.size())};
        return answers.messages();
    }

private slots:
    void initTestCase() { QVERIFY(makeFolders()); }
    // Each exchange starts from an empty folder, whatever an earlier one left there.
    void init() { QVERIFY(emptyExchangeFolder()); }

    // The stand-in editor, placed as Tabulon3 beside a copy of the server, saves an edited
    // document and a picture and answers "UP".
    void withStandInEditor()
    {
        StandIn editor("After", false);
        QVERIFY(!editor.server.isEmpty());
        const QByteArray before = documentBytes(editor.file("before.tnd"), "Before");
        QVERIFY(before.startsWith(documentHeader));

        TbnContainer container;
        QVERIFY(container.start(editor.server, environment()));
        open(container, 1, before);
        QVERIFY(container.next().ok);
        QCOMPARE(fileBytes(folder + "TbnTemp.temp"), before);
        QVERIFY(show(container, 1).ok);

        expectResult(container, 1, editor.after);
        QVERIFY(container.server.waitForFinished(30000));
        QCOMPARE(container.server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(container.server.exitCode(), 0);
        QCOMPARE(fileBytes(editor.file("argv.txt")), QByteArray("OLEEDIT\nTbnTemp\n"));
        QCOMPARE(leftovers(), QStringList());
    }

    // One server, two embedded graphs: the second's show is refused while the first is
    // edited, and the edit's result reaches the first alone. The container hears nothing
    // of the second, which keeps its picture and its data.
    void editReachesOnlyTheEditedObject()
    {
        StandIn editor("Ten, edited", true);
        QVERIFY(!editor.server.isEmpty());
        const QByteArray first = documentBytes(editor.file("first.tnd"), "Ten");
        const QByteArray second = documentBytes(editor.file("second.tnd"), "Eleven");

        TbnContainer container;
        QVERIFY(container.start(editor.server, environment()));
        open(container, 10, first);
        QVERIFY(container.next().ok);
        open(container, 11, second);
        QVERIFY(container.next().ok);
        QVERIFY(show(container, 10).ok);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(editor.file("argv.txt")), 30000);
        const TbnContainer::Frame refused = show(container, 11);
        QCOMPARE(refused.id, 11);
        QVERIFY(!refused.ok);
        QVERIFY(refused.message.contains("Another embedded graph is being edited"));

        writeBytes(editor.file("go"), "");
        expectResult(container, 10, editor.after);
        // Nothing more comes: the server ends.
        const TbnContainer::Frame more = container.next(30000);
        QCOMPARE(more.code, quint8(0));
        QVERIFY(container.server.state() == QProcess::NotRunning || container.server.waitForFinished(30000));
        QCOMPARE(container.server.exitCode(), 0);
        QCOMPARE(leftovers(), QStringList());
    }

    // Two servers: A starts the editor for its object, B's show is refused while that
    // editor is open. The editor's answer is A's alone, even when B looks first: B leaves
    // the status file, says nothing of its object and goes on serving; A takes the edit.
    void editReachesOnlyTheStartingServer()
    {
        StandIn editor("A's graph, edited", true);
        QVERIFY(!editor.server.isEmpty());
        const QByteArray ofA = documentBytes(editor.file("a.tnd"), "A's graph");
        const QByteArray ofB = documentBytes(editor.file("b.tnd"), "B's graph");

        TbnContainer a, b;
        QVERIFY(a.start(editor.server, environment()));
        QVERIFY(b.start(editor.server, environment()));
        open(a, 130, ofA);
        QVERIFY(a.next().ok);
        open(b, 131, ofB);
        QVERIFY(b.next().ok);
        QVERIFY(show(a, 130).ok);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(editor.file("argv.txt")), 30000);
        // The editor's window, as the main program publishes it.
        const int key = KvWindowRegistry::newKey();
        QVERIFY(KvWindowRegistry::publish(key, "Tabulon 3 - Inserted Object"));
        const TbnContainer::Frame refused = show(b, 131);
        QVERIFY(!refused.ok);
        QVERIFY(refused.message.contains("Another embedded graph is being edited"));

        // A is held while the editor answers, so that B meets the status file first.
        QCOMPARE(::kill(pid_t(a.server.processId()), SIGSTOP), 0);
        KvWindowRegistry::withdraw(key);
        writeBytes(editor.file("go"), "");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + "tndolestatus.txt"), 30000);
        const TbnContainer::Frame ofBAfter = b.next(2000);
        QCOMPARE(ofBAfter.code, quint8(0));
        QCOMPARE(b.server.state(), QProcess::Running);
        QCOMPARE(fileBytes(folder + "tndolestatus.txt"), QByteArray("UP"));
        QCOMPARE(::kill(pid_t(a.server.processId()), SIGCONT), 0);

        expectResult(a, 130, editor.after);
        QCOMPARE(a.next(30000).code, quint8(0));
        QVERIFY(a.server.state() == QProcess::NotRunning || a.server.waitForFinished(30000));
        QCOMPARE(a.server.exitCode(), 0);
        QCOMPARE(leftovers(), QStringList());
        // B still serves its object as it was.
        b.send(KvOleRequest::Save, 131);
        const TbnContainer::Frame saved = b.next();
        QCOMPARE(saved.code, quint8(KvOleReply::Saved));
        QCOMPARE(saved.id, 131);
        QCOMPARE(saved.streams.value("Contents"), ofB);
        QVERIFY(b.finish());
    }

    // One server, two graphs: the editor of 10 has answered and ended, and the show of 11
    // arrives before the server has looked for the answer (the server is held meanwhile,
    // so it reads the show first). The answer is taken for 10 before the show is acted
    // on: 10 gets its edit, 11 nothing but a refusal, and no second editor starts.
    void pendingAnswerIsTakenBeforeTheNextShow()
    {
        StandIn editor("Ten, edited", true);
        QVERIFY(!editor.server.isEmpty());
        const QByteArray ten = documentBytes(editor.file("ten.tnd"), "Ten");
        const QByteArray eleven = documentBytes(editor.file("eleven.tnd"), "Eleven");

        TbnContainer container;
        QVERIFY(container.start(editor.server, environment()));
        open(container, 10, ten);
        QVERIFY(container.next().ok);
        open(container, 11, eleven);
        QVERIFY(container.next().ok);
        QVERIFY(show(container, 10).ok);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(editor.file("argv.txt")), 30000);
        QVERIFY(QFile::remove(editor.file("argv.txt")));

        const pid_t server = pid_t(container.server.processId());
        QCOMPARE(::kill(server, SIGSTOP), 0);
        writeBytes(editor.file("go"), "");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + "tndolestatus.txt"), 30000);
        container.send(KvOleRequest::Show, 11, [](QDataStream &out) { out << true; });
        QCOMPARE(::kill(server, SIGCONT), 0);

        expectResult(container, 10, editor.after);
        // The show of 11 is refused, if the server read it before it ended; nothing else
        // comes.
        const TbnContainer::Frame after = container.next(30000);
        if (after.code != 0) {
            QCOMPARE(after.code, quint8(KvOleReply::Done));
            QCOMPARE(after.id, 11);
            QVERIFY(!after.ok);
            QVERIFY2(after.message.contains("has just been returned"), qPrintable(after.message));
            QCOMPARE(container.next(30000).code, quint8(0));
        }
        QVERIFY(container.server.state() == QProcess::NotRunning || container.server.waitForFinished(30000));
        QCOMPARE(container.server.exitCode(), 0);
        QVERIFY(!QFile::exists(editor.file("argv.txt")));
        QCOMPARE(leftovers(), QStringList());
    }

    // Two servers: A's editor has answered and ended, and A is held before it takes the
    // answer. What B is asked meanwhile (an object opened, created and shown) touches none
    // of the files of A's edit: A's object gets its edit whole, B starts no editor and its
    // objects keep their data.
    void pendingAnswerIsKeptFromOtherServers_data()
    {
        QTest::addColumn<bool>("newObject"); // A's object is new (no data before the edit)
        QTest::newRow("object opened on A") << false;
        QTest::newRow("new object on A") << true;
    }
    void pendingAnswerIsKeptFromOtherServers()
    {
        QFETCH(bool, newObject);
        StandIn editorA("A's graph, edited", true);
        StandIn editorB("B's graph, edited", true);
        QVERIFY(!editorA.server.isEmpty());
        QVERIFY(!editorB.server.isEmpty());
        const QByteArray ofA = documentBytes(editorA.file("a.tnd"), "A's graph");
        const QByteArray ofB = documentBytes(editorB.file("b.tnd"), "B's graph");
        const QByteArray ofB2 = documentBytes(editorB.file("b2.tnd"), "B's second graph");

        TbnContainer a, b;
        QVERIFY(a.start(editorA.server, environment()));
        QVERIFY(b.start(editorB.server, environment()));
        if (newObject)
            a.send(KvOleRequest::Create, 130);
        else
            open(a, 130, ofA);
        QVERIFY(a.next().ok);
        open(b, 131, ofB);
        QVERIFY(b.next().ok);
        QVERIFY(show(a, 130).ok);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(editorA.file("argv.txt")), 30000);

        QCOMPARE(::kill(pid_t(a.server.processId()), SIGSTOP), 0);
        writeBytes(editorA.file("go"), "");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + "tndolestatus.txt"), 30000);
        b.send(KvOleRequest::Create, 132);
        QVERIFY(b.next().ok);
        open(b, 133, ofB2);
        QVERIFY(b.next().ok);
        const TbnContainer::Frame refused = show(b, 131);
        QCOMPARE(refused.id, 131);
        QVERIFY(!refused.ok);
        QVERIFY2(refused.message.contains("Another embedded graph is being edited"), qPrintable(refused.message));
        QCOMPARE(::kill(pid_t(a.server.processId()), SIGCONT), 0);

        expectResult(a, 130, editorA.after);
        QCOMPARE(a.next(30000).code, quint8(0));
        QVERIFY(a.server.state() == QProcess::NotRunning || a.server.waitForFinished(30000));
        QCOMPARE(a.server.exitCode(), 0);
        QVERIFY(!QFile::exists(editorB.file("argv.txt")));
        QCOMPARE(b.next(1000).code, quint8(0));
        for (const qint32 id : {131, 133}) {
            b.send(KvOleRequest::Save, id);
            const TbnContainer::Frame saved = b.next();
            QCOMPARE(saved.code, quint8(KvOleReply::Saved));
            QCOMPARE(saved.streams.value("Contents"), id == 131 ? ofB : ofB2);
        }
        QVERIFY(b.finish());
        QCOMPARE(leftovers(), QStringList());
    }

    // The container closes the server's input while its editor is open: the server stays
    // until that editor has ended, keeping the exchange files to it, and the editor tells
    // the teacher that the graph can no longer be returned and offers to save it as a
    // document of its own. Then the editor and the server end and nothing is left behind.
    void containerClosedWhileEditing()
    {
        StandIn editor("After", true);
        QVERIFY(!editor.server.isEmpty());
        const QByteArray before = documentBytes(editor.file("before.tnd"), "Before");

        TbnContainer container;
        startEdit(container, editor, 20, before);
        if (QTest::currentTestFailed())
            return;
        container.server.closeWriteChannel();
        QVERIFY(!container.server.waitForFinished(1500));
        QByteArray note;
        QCOMPARE(KvExchangeLock::state(folder + "TbnTemp.lock", &note), KvExchangeLock::State::Held);
        QCOMPARE(note, QByteArray("closed"));
        // The editor's window on the exchange files; the process the server watches is the
        // stand-in, which ends with it.
        const QStringList told = closeEditorWindow("Before", "Kept", editor.file("kept.tnd"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.at(0).contains("can no longer be returned"), qPrintable(told.at(0)));
        QCOMPARE(firstPageTitle(editor.file("kept.tnd")), QStringLiteral("Kept"));
        QVERIFY(!QFile::exists(folder + "tndolestatus.txt"));
        QCOMPARE(container.server.state(), QProcess::Running);
        writeBytes(editor.file("quit"), "");
        QVERIFY(container.server.waitForFinished(30000));
        QCOMPARE(container.server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(container.server.exitCode(), 0);
        QCOMPARE(container.next(1000).code, quint8(0));
        QCOMPARE(leftovers(), QStringList());
    }

    // An editor whose result cannot be returned (a folder stands where the status file
    // goes) is closed through its window: asked whether to close without returning the
    // graph, the user says Yes. The editor ends, the object keeps its data, and the server
    // serves the next edit. The editor is this test's window on the exchange files; the
    // process the server watches is the stand-in, which ends with it.
    void editorThatCannotReturnIsClosedWithoutIt()
    {
        StandIn editor("After", true);
        QVERIFY(!editor.server.isEmpty());
        const QByteArray before = documentBytes(editor.file("before.tnd"), "Before");

        TbnContainer container;
        startEdit(container, editor, 20, before);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QDir().mkdir(folder + "tndolestatus.txt"));
        const QStringList told = closeEditorWindow("Before", "Not returned");
        QCOMPARE(told.size(), 1);
        QVERIFY(told.at(0).contains("close the editor without returning the graph"));
        writeBytes(editor.file("quit"), "");
        QVERIFY(!QFile::exists(folder + "TbnTemp.temp"));
        QVERIFY(!QFile::exists(folder + "TbnTemp.bmp"));
        // The container hears nothing, and its object keeps its data.
        QCOMPARE(container.next(2000).code, quint8(0));
        container.send(KvOleRequest::Save, 20);
        const TbnContainer::Frame saved = container.next();
        QCOMPARE(saved.code, quint8(KvOleReply::Saved));
        QCOMPARE(saved.streams.value("Contents"), before);

        // Once the status can be written again, the next edit returns as ever.
        QVERIFY(QDir().rmdir(folder + "tndolestatus.txt"));
        QVERIFY(QFile::remove(editor.file("wait")));
        QVERIFY(QFile::remove(editor.file("argv.txt")));
        QVERIFY(show(container, 20).ok);
        expectResult(container, 20, editor.after);
        QCOMPARE(container.next(30000).code, quint8(0));
        QVERIFY(container.server.state() == QProcess::NotRunning || container.server.waitForFinished(30000));
        QCOMPARE(container.server.exitCode(), 0);
        QCOMPARE(leftovers(), QStringList());
    }

    // The real main program, started by the server from its own folder, edits the object
    // and is asked to end as the system would; it returns the document and its picture.
    void withTheMainProgram()
    {
        const QByteArray before = documentBytes(root.filePath("before.tnd"), "Before");
        TbnContainer container;
        QVERIFY(container.start(QStringLiteral(TBN_OLESERVER_EXE), environment()));
        QMap<QString, QByteArray> storage;
        storage.insert("Contents", before);
        container.send(KvOleRequest::Open, 4, [&](QDataStream &out) { out << storage; });
        QVERIFY(container.next().ok);
        container.send(KvOleRequest::Show, 4, [](QDataStream &out) { out << true; });
        QVERIFY(container.next().ok);

        // The editor's window appears under its title.
        QTRY_VERIFY_WITH_TIMEOUT(KvWindowRegistry::findTitleContaining("Tabulon 3 - Inserted Object"), 90000);
        const QVector<KvWindowRegistry::Entry> editors = KvWindowRegistry::liveEntries();
        QCOMPARE(editors.size(), 1);
        const qint64 editor = editors.at(0).pid;
        // A second show while the editor is open starts no second editor.
        container.send(KvOleRequest::Show, 4, [](QDataStream &out) { out << true; });
        QVERIFY(container.next().ok);
        QTest::qWait(1000);
        QCOMPARE(KvWindowRegistry::liveEntries().size(), 1);

        QCOMPARE(::kill(pid_t(editor), SIGTERM), 0);
        const TbnContainer::Frame changed = container.next(90000);
        QCOMPARE(changed.code, quint8(KvOleReply::Changed));
        const TbnContainer::Frame picture = container.next();
        QCOMPARE(picture.code, quint8(KvOleReply::Picture));
        QVERIFY(picture.ok);
        KvOleDC dc;
        QVERIFY(KvOleDC::readPicture(picture.picture, &dc));
        QCOMPARE(dc.stretches.size(), 1);
        // Written at the export resolution, 300 dots per inch.
        const QSize pixels = dc.stretches.at(0).image.size();
        QCOMPARE(picture.size, QSize(pixels.width() * 2540 / 300, pixels.height() * 2540 / 300));
        const TbnContainer::Frame saved = container.next();
        QCOMPARE(saved.code, quint8(KvOleReply::Saved));
        QVERIFY(saved.ok);
        const QByteArray after = saved.streams.value("Contents");
        QVERIFY(after.startsWith(documentHeader));
        writeBytes(root.filePath("after.tnd"), after);
        QCOMPARE(firstPageTitle(root.filePath("after.tnd")), QStringLiteral("Before"));

        QVERIFY(container.server.waitForFinished(30000));
        QCOMPARE(container.server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(container.server.exitCode(), 0);
        // The editor ended (and withdrew its title) and nothing is left behind.
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(editor), 30000);
        QVERIFY(KvWindowRegistry::liveEntries().isEmpty());
        QCOMPARE(leftovers(), QStringList());
    }
};

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
