#include "tbntestsupport.h"
#include "kvexchangefolder.h"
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

} // namespace

// The whole exchange with two real processes: this test is the container, the server
// runs as the container starts it, and the editor is first a stand-in script, then the
// real main program.
class TestExchange : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QString folder;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", root.filePath("tmp"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("run"));
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The started editor must not ask the makers' server for updates.
        TbnTest::seedQuietSettings(root.filePath("config"));
        return env;
    }

    // What is left in the exchange folder besides the window registry.
    QStringList leftovers() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // A copy of the server in programs with a stand-in editor placed as Tabulon3 beside it:
    // it records its arguments and hands back the document after and a picture of 300 x 150
    // pixels at 150 dots per inch, then "UP". While a file "wait" is in programs it first
    // waits for "go", or for "quit", on which it ends without answering, as an editor
    // closed without returning its graph does.
    static QString placeStandIn(const QTemporaryDir &programs, const QByteArray &after)
    {
        const QString server = programs.filePath("KvOleWrapperTbn");
        if (!QFile::copy(QStringLiteral(TBN_OLESERVER_EXE), server)
            || !QFile::setPermissions(server, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QString();
        writeBytes(programs.filePath("after.tnd"), after);
        QImage image(300, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(5906);
        image.setDotsPerMeterY(5906);
        if (!image.save(programs.filePath("picture.bmp"), "BMP"))
            return QString();
        writeBytes(programs.filePath("Tabulon3"),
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
        if (!QFile::setPermissions(programs.filePath("Tabulon3"),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QString();
        return server;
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

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(root.filePath("tmp")));
        QVERIFY(QDir().mkpath(root.filePath("run")));
        QVERIFY(QDir().mkpath(root.filePath("config")));
        QVERIFY(::chmod(QFile::encodeName(root.filePath("run")).constData(), 0700) == 0);
        qputenv("TMPDIR", QFile::encodeName(root.filePath("tmp")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath("run")));
        folder = KvExchangeFolder::path();
        QVERIFY(!folder.isEmpty());
    }
    // Each exchange starts from an empty folder, whatever an earlier one left there.
    void init()
    {
        QDir(folder).removeRecursively();
        QCOMPARE(KvExchangeFolder::path(), folder);
    }

    // The stand-in editor, placed as Tabulon3 beside a copy of the server, saves an edited
    // document and a picture and answers "UP".
    void withStandInEditor()
    {
        QTemporaryDir programs;
        const QByteArray before = documentBytes(programs.filePath("before.tnd"), "Before");
        const QByteArray after = documentBytes(programs.filePath("edited.tnd"), "After");
        QVERIFY(before.startsWith(documentHeader));
        const QString server = placeStandIn(programs, after);
        QVERIFY(!server.isEmpty());

        TbnContainer container;
        QVERIFY(container.start(server, environment()));
        open(container, 1, before);
        QVERIFY(container.next().ok);
        QCOMPARE(fileBytes(folder + "TbnTemp.temp"), before);
        QVERIFY(show(container, 1).ok);

        expectResult(container, 1, after);
        QVERIFY(container.server.waitForFinished(30000));
        QCOMPARE(container.server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(container.server.exitCode(), 0);
        QCOMPARE(fileBytes(programs.filePath("argv.txt")), QByteArray("OLEEDIT\nTbnTemp\n"));
        QCOMPARE(leftovers(), QStringList());
    }

    // One server, two embedded graphs: the second's show is refused while the first is
    // edited, and the edit's result reaches the first alone. The container hears nothing
    // of the second, which keeps its picture and its data.
    void editReachesOnlyTheEditedObject()
    {
        QTemporaryDir programs;
        const QByteArray first = documentBytes(programs.filePath("first.tnd"), "Ten");
        const QByteArray second = documentBytes(programs.filePath("second.tnd"), "Eleven");
        const QByteArray after = documentBytes(programs.filePath("edited.tnd"), "Ten, edited");
        const QString server = placeStandIn(programs, after);
        QVERIFY(!server.isEmpty());
        writeBytes(programs.filePath("wait"), "");

        TbnContainer container;
        QVERIFY(container.start(server, environment()));
        open(container, 10, first);
        QVERIFY(container.next().ok);
        open(container, 11, second);
        QVERIFY(container.next().ok);
        QVERIFY(show(container, 10).ok);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(programs.filePath("argv.txt")), 30000);
        const TbnContainer::Frame refused = show(container, 11);
        QCOMPARE(refused.id, 11);
        QVERIFY(!refused.ok);
        QVERIFY(refused.message.contains("Another embedded graph is being edited"));

        writeBytes(programs.filePath("go"), "");
        expectResult(container, 10, after);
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
        QTemporaryDir programs;
        const QByteArray ofA = documentBytes(programs.filePath("a.tnd"), "A's graph");
        const QByteArray ofB = documentBytes(programs.filePath("b.tnd"), "B's graph");
        const QByteArray after = documentBytes(programs.filePath("edited.tnd"), "A's graph, edited");
        const QString server = placeStandIn(programs, after);
        QVERIFY(!server.isEmpty());
        writeBytes(programs.filePath("wait"), "");

        TbnContainer a, b;
        QVERIFY(a.start(server, environment()));
        QVERIFY(b.start(server, environment()));
        open(a, 130, ofA);
        QVERIFY(a.next().ok);
        open(b, 131, ofB);
        QVERIFY(b.next().ok);
        QVERIFY(show(a, 130).ok);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(programs.filePath("argv.txt")), 30000);
        // The editor's window, as the main program publishes it.
        const int key = KvWindowRegistry::newKey();
        QVERIFY(KvWindowRegistry::publish(key, "Tabulon 3 - Inserted Object"));
        const TbnContainer::Frame refused = show(b, 131);
        QVERIFY(!refused.ok);
        QVERIFY(refused.message.contains("Another embedded graph is being edited"));

        // A is held while the editor answers, so that B meets the status file first.
        QCOMPARE(::kill(pid_t(a.server.processId()), SIGSTOP), 0);
        KvWindowRegistry::withdraw(key);
        writeBytes(programs.filePath("go"), "");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + "tndolestatus.txt"), 30000);
        const TbnContainer::Frame ofBAfter = b.next(2000);
        QCOMPARE(ofBAfter.code, quint8(0));
        QCOMPARE(b.server.state(), QProcess::Running);
        QCOMPARE(fileBytes(folder + "tndolestatus.txt"), QByteArray("UP"));
        QCOMPARE(::kill(pid_t(a.server.processId()), SIGCONT), 0);

        expectResult(a, 130, after);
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

    // An editor whose result cannot be returned (a folder stands where the status file
    // goes) is closed through its window: asked whether to close without returning the
    // graph, the user says Yes. The editor ends, the object keeps its data, and the server
    // serves the next edit. The editor is this test's window on the exchange files; the
    // process the server watches is the stand-in, which ends with it.
    void editorThatCannotReturnIsClosedWithoutIt()
    {
        QTemporaryDir programs;
        const QByteArray before = documentBytes(programs.filePath("before.tnd"), "Before");
        const QByteArray after = documentBytes(programs.filePath("edited.tnd"), "After");
        const QString server = placeStandIn(programs, after);
        QVERIFY(!server.isEmpty());
        writeBytes(programs.filePath("wait"), "");

        TbnContainer container;
        QVERIFY(container.start(server, environment()));
        open(container, 20, before);
        QVERIFY(container.next().ok);
        QVERIFY(show(container, 20).ok);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(programs.filePath("argv.txt")), 30000);
        QVERIFY(QDir().mkdir(folder + "tndolestatus.txt"));
        {
            QList<int> exits;
            KvProgramExit::setHook([&exits](int code) { exits << code; });
            TbnTest::DialogResponder answers;
            answers.queueMessage(QMessageBox::Yes);
            Tabulon3 editor;
            editor.setArguments({"OLEEDIT", "TbnTemp"});
            editor.initialize();
            editor.show();
            QCOMPARE(editor.document()->pageAt(0)->document()->options.title, QStringLiteral("Before"));
            editor.document()->pageAt(0)->document()->options.title = "Not returned";
            QVERIFY(!editor.close());
            KvProgramExit::reset();
            QCOMPARE(exits, QList<int>{0});
            QCOMPARE(answers.messages().size(), 1);
            QVERIFY(answers.messages().at(0).contains("close the editor without returning the graph"));
        }
        writeBytes(programs.filePath("quit"), "");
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
        QVERIFY(QFile::remove(programs.filePath("wait")));
        QVERIFY(QFile::remove(programs.filePath("argv.txt")));
        QVERIFY(show(container, 20).ok);
        expectResult(container, 20, after);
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
