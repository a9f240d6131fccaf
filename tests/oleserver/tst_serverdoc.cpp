#include "cmainframe.h"
#include "tbntestsupport.h"
#include "kvexchangefolder.h"
#include "kvoleframework.h"
#include "kvoleservices.h"
#include "kvolewrapperapp.h"
#include "kvolewrapperdoc.h"
#include "kvolewrappersrvritem.h"
#include "kvprogramexit.h"
#include "kvwindowregistry.h"
#include "tbncontainer.h"
#include "tbnfilesizelimit.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TbnTest::writeBytes;
using TbnTest::fileBytes;

qint64 fakeNow = 0;
qint64 fakeClock() { return fakeNow; }
int pauses = 0;
void fakePause(int) { ++pauses; }

// The editor the server starts: each start is counted and, unless refused, hands back
// editorPid as the started process (this test's own by default: an editor that runs).
int editorStarts = 0;
QStringList editorArguments;
qint64 editorPid = 0;
bool editorRefused = false;
bool fakeStartEditor(const QStringList &arguments, qint64 *pid, QString *error)
{
    ++editorStarts;
    editorArguments = arguments;
    if (editorRefused) {
        *error = QStringLiteral("Permission denied");
        return false;
    }
    *pid = editorPid;
    return true;
}

// A BMP of w x h pixels whose header records dpi (0: no resolution recorded).
QByteArray bmpBytes(int w, int h, int dpiX, int dpiY)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    image.setDotsPerMeterX(qRound(dpiX / 0.0254));
    image.setDotsPerMeterY(qRound(dpiY / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    if (dpiX == 0 || dpiY == 0) {
        // Qt writes at least a default; the fields are cleared as a writer without one would.
        for (int i = 38; i < 46; ++i)
            bytes[i] = 0;
    }
    return bytes;
}

// The server's application object, started as by hand (no container), with a link
// whose frames this test reads.
struct Server
{
    KvOleWrapperApp app;
    int fds[2] = {-1, -1};
    KvOleContainerLink *link = nullptr;
    QList<int> exits;

    Server()
    {
        KvProgramExit::setHook([this](int code) { exits << code; });
        app.InitInstance({});
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0);
        ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
        link = new KvOleContainerLink(-1, fds[0], &app);
        app.templateServer.RegisterAll(link);
    }
    ~Server()
    {
        KvProgramExit::reset();
        ::close(fds[0]);
        ::close(fds[1]);
    }

    void request(KvOleRequest code, qint32 id, const std::function<void(QDataStream &)> &add = nullptr)
    {
        app.templateServer.handleRequest(TbnContainer::payload(code, id, add));
    }
    // Every frame the server has written so far.
    QList<TbnContainer::Frame> frames()
    {
        QByteArray bytes;
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(fds[1], buffer, sizeof buffer)) > 0)
            bytes.append(buffer, int(n));
        QList<TbnContainer::Frame> list;
        while (bytes.size() >= 4) {
            QDataStream head(bytes.left(4));
            quint32 length = 0;
            head >> length;
            list << TbnContainer::parse(bytes.mid(4, int(length)));
            bytes.remove(0, int(length) + 4);
        }
        return list;
    }
    TbnContainer::Frame last() { const auto all = frames(); return all.isEmpty() ? TbnContainer::Frame() : all.last(); }

    bool open(qint32 id, const QByteArray &contents)
    {
        QMap<QString, QByteArray> streams;
        streams.insert("Contents", contents);
        request(KvOleRequest::Open, id, [&](QDataStream &out) { out << streams; });
        return last().ok;
    }
    KvOleWrapperDoc *doc(qint32 id) { return static_cast<KvOleWrapperDoc *>(app.docTemplate->find(id)); }
};

} // namespace

// The server's document, item and status poll in one process: time and pauses are
// injected and the exit helper is intercepted.
class TestServerDoc : public QObject
{
    Q_OBJECT

    QString folder;
    QString exchange(const QString &name) const { return folder + name; }

private slots:
    void initTestCase()
    {
        KvOleWrapperApp::currentTime = fakeClock;
        KvOleWrapperApp::pause = fakePause;
        KvOleWrapperApp::startEditor = fakeStartEditor;
    }
    void init()
    {
        folder = KvExchangeFolder::path();
        QVERIFY(!folder.isEmpty());
        QDir(folder).removeRecursively();
        folder = KvExchangeFolder::path();
        // Files written now must count as just written.
        fakeNow = QDateTime::currentSecsSinceEpoch();
        pauses = 0;
        editorStarts = 0;
        editorArguments.clear();
        editorPid = ::getpid();
        editorRefused = false;
    }

    // The native data goes to the exchange document and comes back from it byte for byte.
    void serializeBothWays()
    {
        QByteArray original;
        for (int i = 0; i < 20000; ++i)
            original.append(char(QRandomGenerator::global()->bounded(256)));
        original[0] = 0;
        original[1] = char(0xff);
        Server s;
        QVERIFY(s.open(1, original));
        QCOMPARE(fileBytes(exchange("TbnTemp.temp")), original);
        QCOMPARE(s.doc(1)->nativeData, original);

        // Not being edited, the object saves the data it has.
        s.request(KvOleRequest::Save, 1);
        TbnContainer::Frame saved = s.last();
        QVERIFY(saved.ok);
        QCOMPARE(saved.streams.value("Contents"), original);

        // Shown, it is edited; the editor's saved document comes back and is removed.
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QCOMPARE(s.app.editingDocument, s.doc(1));
        const QByteArray edited = original.left(1000) + QByteArray("edited");
        writeBytes(exchange("TbnTemp.temp"), edited);
        s.request(KvOleRequest::Save, 1);
        saved = s.last();
        QVERIFY(saved.ok);
        QCOMPARE(saved.streams.value("Contents"), edited);
        QVERIFY(!QFile::exists(exchange("TbnTemp.temp")));
        // A second save has no exchange document any more and still saves the edit.
        s.request(KvOleRequest::Save, 1);
        QCOMPARE(s.last().streams.value("Contents"), edited);

        // A new object has no data: nothing is written until it is edited.
        s.request(KvOleRequest::Create, 2);
        QVERIFY(s.last().ok);
        s.request(KvOleRequest::Save, 2);
        QVERIFY(s.last().ok);
        QCOMPARE(s.last().streams.value("Contents"), QByteArray());
    }

    // Opening clears the exchange document and then the picture; with no document there,
    // the picture stays.
    void staleFiles()
    {
        Server s;
        writeBytes(exchange("TbnTemp.temp"), "old");
        writeBytes(exchange("TbnTemp.bmp"), "old");
        s.request(KvOleRequest::Create, 1);
        QVERIFY(!QFile::exists(exchange("TbnTemp.temp")));
        QVERIFY(!QFile::exists(exchange("TbnTemp.bmp")));
        QCOMPARE(s.app.openTime, qint64(0));

        writeBytes(exchange("TbnTemp.bmp"), "old");
        s.request(KvOleRequest::Create, 2);
        QVERIFY(QFile::exists(exchange("TbnTemp.bmp")));
        QVERIFY(s.open(3, "data"));
        QVERIFY(QFile::exists(exchange("TbnTemp.bmp")));
        QCOMPARE(s.app.openTime, fakeNow);
    }

    void extentTable_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<QSize>("extent");
        QTest::newRow("96 dpi") << 960 << 480 << 96 << 96 << QSize(25400, 12700);
        QTest::newRow("192 dpi") << 960 << 480 << 192 << 192 << QSize(12700, 6350);
        QTest::newRow("no resolution") << 960 << 480 << 0 << 0 << QSize(25400, 12700);
        QTest::newRow("300 dpi, truncated") << 1001 << 333 << 300 << 300 << QSize(8475, 2819);
        QTest::newRow("unequal") << 100 << 100 << 72 << 144 << QSize(3527, 1763);
    }
    // The picture's size in hundredths of a millimetre comes from its pixels and recorded
    // resolution; the drawing stretches it over that size; the file is used up and the
    // picture kept for later drawings.
    void extentTable()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(QSize, extent);
        Server s;
        QVERIFY(s.open(1, "data"));
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        writeBytes(exchange("TbnTemp.bmp"), bmpBytes(width, height, dpiX, dpiY));
        for (int round = 0; round < 2; ++round) {
            s.request(KvOleRequest::Draw, 1, [](QDataStream &out) { out << qint32(DVASPECT_CONTENT); });
            TbnContainer::Frame picture = s.last();
            QCOMPARE(picture.code, quint8(KvOleReply::Picture));
            QVERIFY(picture.ok);
            QCOMPARE(picture.size, extent);
            KvOleDC dc;
            QVERIFY(KvOleDC::readPicture(picture.picture, &dc));
            QCOMPARE(dc.mapMode, int(KvOleDC::MM_ANISOTROPIC));
            QCOMPARE(dc.windowExt, extent);
            QCOMPARE(dc.stretches.size(), 1);
            QCOMPARE(dc.stretches.at(0).dest, QRect(QPoint(0, 0), extent));
            QCOMPARE(dc.stretches.at(0).image.size(), QSize(width, height));
            QCOMPARE(dc.stretches.at(0).image.pixel(0, 0), qRgb(10, 200, 30));
            QVERIFY(!QFile::exists(exchange("TbnTemp.bmp")));
        }
        s.request(KvOleRequest::Extent, 1, [](QDataStream &out) { out << qint32(DVASPECT_CONTENT); });
        QCOMPARE(s.last().size, QSize(3000, 3000));
    }

    // Without a picture: right after an existing object opened the draw fails (the
    // container keeps its picture), later it succeeds with nothing drawn. A missing
    // picture of the edited object is tried twice.
    void drawWithoutPicture()
    {
        Server s;
        QVERIFY(s.open(1, "data"));
        for (qint64 later : {0, 1, -5}) {
            fakeNow = s.app.openTime + later;
            s.request(KvOleRequest::Draw, 1, [](QDataStream &out) { out << qint32(DVASPECT_CONTENT); });
            QVERIFY(!s.last().ok);
        }
        fakeNow = s.app.openTime + 2;
        s.request(KvOleRequest::Draw, 1, [](QDataStream &out) { out << qint32(DVASPECT_CONTENT); });
        TbnContainer::Frame empty = s.last();
        QVERIFY(empty.ok);
        KvOleDC dc;
        QVERIFY(KvOleDC::readPicture(empty.picture, &dc));
        QVERIFY(dc.stretches.isEmpty());

        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        pauses = 0;
        writeBytes(exchange("TbnTemp.bmp"), "not a picture");
        s.request(KvOleRequest::Draw, 1, [](QDataStream &out) { out << qint32(DVASPECT_CONTENT); });
        QCOMPARE(pauses, 1);
        QVERIFY(QFile::exists(exchange("TbnTemp.bmp"))); // not a picture: left alone
    }

    void statusFile_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("update");
        QTest::newRow("UP") << QByteArray("UP") << true;
        QTest::newRow("U alone") << QByteArray("U") << true;
        QTest::newRow("U and more") << QByteArray("Uxyz") << true;
        QTest::newRow("NO") << QByteArray("NO") << false;
        QTest::newRow("lower u") << QByteArray("up") << false;
        QTest::newRow("unknown") << QByteArray("??") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    // The poll acts on the status file once: "U..." takes the edit into the object (the
    // container gets "changed", the picture and the saved data), anything else drops it;
    // both end the server with 0.
    void statusFile()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, update);
        Server s;
        const QByteArray original = "original data";
        QVERIFY(s.open(1, original));
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        s.frames();
        writeBytes(exchange("TbnTemp.temp"), "edited data");
        writeBytes(exchange("TbnTemp.bmp"), bmpBytes(96, 48, 96, 96));
        writeBytes(exchange("tndolestatus.txt"), status);
        s.app.mainFrame->OnTimer(CMainFrame::TimerId);
        QCOMPARE(s.exits, QList<int>{0});
        QVERIFY(!QFile::exists(exchange("tndolestatus.txt")));
        QVERIFY(!QFile::exists(exchange("TbnTemp.temp")));
        QVERIFY(s.app.docTemplate->documents().isEmpty());
        const QList<TbnContainer::Frame> frames = s.frames();
        if (update) {
            QCOMPARE(frames.size(), 3);
            QCOMPARE(frames.at(0).code, quint8(KvOleReply::Changed));
            QCOMPARE(frames.at(1).code, quint8(KvOleReply::Picture));
            QVERIFY(frames.at(1).ok);
            QCOMPARE(frames.at(1).size, QSize(2540, 1270));
            QCOMPARE(frames.at(2).code, quint8(KvOleReply::Saved));
            QVERIFY(frames.at(2).ok);
            QCOMPARE(frames.at(2).streams.value("Contents"), QByteArray("edited data"));
            QVERIFY(!QFile::exists(exchange("TbnTemp.bmp")));
        } else {
            QVERIFY(frames.isEmpty());
            // A dropped edit leaves none of its files behind, its picture included.
            QVERIFY(!QFile::exists(exchange("TbnTemp.bmp")));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The editor answers that it returned the graph, but its document and picture are not
    // there (taken away meanwhile): the object is not saved as it was, or empty, with a
    // reply that says all went well; the picture and the save fail and say why.
    void answerWithoutItsFiles_data()
    {
        QTest::addColumn<bool>("newObject");
        QTest::newRow("opened object") << false;
        QTest::newRow("new object") << true;
    }
    void answerWithoutItsFiles()
    {
        QFETCH(bool, newObject);
        Server s;
        if (newObject) {
            s.request(KvOleRequest::Create, 1);
            QVERIFY(s.last().ok);
        } else {
            QVERIFY(s.open(1, "stored"));
        }
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QVERIFY(s.last().ok);
        // Asked for well after the object was opened.
        fakeNow += 10;
        QFile::remove(exchange("TbnTemp.temp"));
        writeBytes(exchange("tndolestatus.txt"), "UP");
        s.app.mainFrame->OnTimer(CMainFrame::TimerId);
        QCOMPARE(s.exits, QList<int>{0});
        const QList<TbnContainer::Frame> frames = s.frames();
        QCOMPARE(frames.size(), 3);
        QCOMPARE(frames.at(1).code, quint8(KvOleReply::Picture));
        QVERIFY(!frames.at(1).ok);
        QVERIFY(!frames.at(1).message.isEmpty());
        QCOMPARE(frames.at(2).code, quint8(KvOleReply::Saved));
        QVERIFY(!frames.at(2).ok);
        QVERIFY2(frames.at(2).message.contains("TbnTemp.temp is missing"), qPrintable(frames.at(2).message));
        QVERIFY(frames.at(2).streams.isEmpty());
    }

    // Other timer identifiers, no status file, or a link in its place do nothing.
    void pollIgnoresWhatIsNotAStatus()
    {
        Server s;
        s.app.mainFrame->OnTimer(1);
        s.app.mainFrame->OnTimer(CMainFrame::TimerId);
        QTemporaryDir elsewhere;
        writeBytes(elsewhere.filePath("UP"), "UP");
        QVERIFY(QFile::link(elsewhere.filePath("UP"), exchange("tndolestatus.txt")));
        s.app.mainFrame->OnTimer(CMainFrame::TimerId);
        QVERIFY(s.exits.isEmpty());
        QVERIFY(!QFileInfo(exchange("tndolestatus.txt")).isSymLink());
        QCOMPARE(fileBytes(elsewhere.filePath("UP")), QByteArray("UP"));
        // A server that started no editor leaves a status file to the one whose editor
        // wrote it.
        writeBytes(exchange("tndolestatus.txt"), "NO");
        s.app.mainFrame->OnTimer(CMainFrame::TimerId);
        QVERIFY(s.exits.isEmpty());
        QCOMPARE(fileBytes(exchange("tndolestatus.txt")), QByteArray("NO"));
    }

    // Every server polls the one status file; only the server whose show started the
    // editor acts on it, and only on an answer written after that editor started. One
    // whose show was refused, or whose editor ended without an answer, leaves it alone
    // and goes on serving; its objects keep what they have.
    void statusIsTheStartingServers_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("statusAge"); // seconds before the editor started
        QTest::addColumn<bool>("taken");
        QTest::newRow("started the editor") << "starts" << 0 << true;
        QTest::newRow("status a second early") << "starts" << 1 << true;
        QTest::newRow("status left from before") << "starts" << 3600 << false;
        QTest::newRow("show refused") << "refused" << 0 << false;
        QTest::newRow("no show") << "none" << 0 << false;
        QTest::newRow("editor ended unanswered") << "ended" << 0 << false;
    }
    void statusIsTheStartingServers()
    {
        QFETCH(QString, server);
        QFETCH(int, statusAge);
        QFETCH(bool, taken);
        QProcess editor;
        editor.start("/bin/sleep", {"60"});
        QVERIFY(editor.waitForStarted(10000));
        editorPid = editor.processId();
        int key = -1;
        if (server == "refused") { // another server's editor is open
            key = KvWindowRegistry::newKey();
            QVERIFY(KvWindowRegistry::publish(key, "Tabulon 3 - Inserted Object"));
        }
        Server s;
        QVERIFY(s.open(1, "stored"));
        if (server != "none")
            s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QCOMPARE(editorStarts, server == "refused" || server == "none" ? 0 : 1);
        if (server == "ended") {
            editor.kill();
            QVERIFY(editor.waitForFinished(10000));
            s.app.mainFrame->OnTimer(CMainFrame::TimerId); // no answer yet: the editor is let go
            QVERIFY(!s.app.editingDocument);
        }
        s.frames();
        writeBytes(exchange("TbnTemp.temp"), "another edit");
        writeBytes(exchange("TbnTemp.bmp"), bmpBytes(96, 48, 96, 96));
        writeBytes(exchange("tndolestatus.txt"), "UP");
        QFile status(exchange("tndolestatus.txt"));
        QVERIFY(status.open(QIODevice::ReadWrite));
        QVERIFY(status.setFileTime(QDateTime::fromSecsSinceEpoch(fakeNow - statusAge),
                                   QFileDevice::FileModificationTime));
        status.close();
        s.app.mainFrame->OnTimer(CMainFrame::TimerId);
        if (key >= 0)
            KvWindowRegistry::withdraw(key);
        editor.kill();
        editor.waitForFinished(10000);
        const QList<TbnContainer::Frame> frames = s.frames();
        if (taken) {
            QCOMPARE(s.exits, QList<int>{0});
            QVERIFY(!QFile::exists(exchange("tndolestatus.txt")));
            QCOMPARE(frames.size(), 3);
            QCOMPARE(frames.at(2).streams.value("Contents"), QByteArray("another edit"));
            return;
        }
        QVERIFY(s.exits.isEmpty());
        QVERIFY(frames.isEmpty());
        QCOMPARE(fileBytes(exchange("tndolestatus.txt")), QByteArray("UP"));
        QCOMPARE(fileBytes(exchange("TbnTemp.temp")), QByteArray("another edit"));
        if (server == "starts")
            return; // its own edit is still under way
        // Nothing of the other edit reaches the object when the container saves it.
        s.request(KvOleRequest::Save, 1);
        QCOMPARE(s.last().streams.value("Contents"), QByteArray("stored"));
        QVERIFY(QFile::exists(exchange("TbnTemp.bmp")));
    }

    // The extraction ini file counts for 1000 seconds after it was written; a time far
    // ahead counts as stale.
    void extractionBoundary_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("on");
        QTest::newRow("just written") << qint64(0) << true;
        QTest::newRow("1000 s ago") << qint64(1000) << true;
        QTest::newRow("1001 s ago") << qint64(1001) << false;
        QTest::newRow("a little ahead") << qint64(-500) << true;
        QTest::newRow("far ahead") << qint64(-1001) << false;
    }
    void extractionBoundary()
    {
        QFETCH(qint64, age);
        QFETCH(bool, on);
        QTemporaryDir dir;
        const QString word = dir.filePath("report.docx");
        writeBytes(word, "word");
        const QString ini = exchange("tndExtract.ini");
        writeBytes(ini, "\"" + QFile::encodeName(word) + "\"");
        Server s;
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime written = QDateTime::fromSecsSinceEpoch(1700000000);
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        s.app.extractCounter = 5;
        fakeNow = 1700000000 + age;
        s.app.refreshExtractMode();
        QCOMPARE(s.app.extractMode, on);
        QCOMPARE(s.app.extractPrefix, QFile::encodeName(word));
        QCOMPARE(s.app.extractCounter, on ? 5 : 0);
        QVERIFY(QFile::remove(ini));
        s.app.extractCounter = 5;
        s.app.refreshExtractMode();
        QVERIFY(!s.app.extractMode);
        QCOMPARE(s.app.extractCounter, 0);
    }

    // In extraction mode each load lands in the next numbered file, created exclusively;
    // shows only count; the plain exchange files are still cleared.
    void extractionWritesNumberedFiles()
    {
        QTemporaryDir dir;
        const QString word = dir.filePath("0000/report.docx");
        QVERIFY(QDir().mkpath(dir.filePath("0000")));
        writeBytes(word, "word");
        writeBytes(exchange("tndExtract.ini"), QFile::encodeName(word));
        Server s;
        s.app.refreshExtractMode();
        QVERIFY(s.app.extractMode);
        writeBytes(exchange("TbnTemp.temp"), "stale");
        QVERIFY(s.open(1, "first graph"));
        QVERIFY(!QFile::exists(exchange("TbnTemp.temp")));
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QVERIFY(s.open(2, "second graph"));
        s.request(KvOleRequest::Show, 2, [](QDataStream &out) { out << true; });
        QCOMPARE(s.app.extractCounter, 2);
        QCOMPARE(fileBytes(word + "tnd0000.temp"), QByteArray("first graph"));
        QCOMPARE(fileBytes(word + "tnd0001.temp"), QByteArray("second graph"));
        QVERIFY(!s.app.editingDocument);
        // An existing numbered file is never replaced.
        writeBytes(word + "tnd0002.temp", "kept");
        QVERIFY(!s.open(3, "third graph"));
        QCOMPARE(fileBytes(word + "tnd0002.temp"), QByteArray("kept"));
    }

    void extractionTargets_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("relative") << QByteArray("report.docx");
        QTest::newRow("missing") << QByteArray("/no/such/report.docx");
        QTest::newRow("folder") << QByteArray("/tmp");
        QTest::newRow("control character") << QByteArray("/tmp/a\x01");
        QTest::newRow("empty") << QByteArray();
    }
    void extractionTargets()
    {
        QFETCH(QByteArray, prefix);
        QVERIFY(!isExtractionTarget(prefix));
        writeBytes(exchange("tndExtract.ini"), prefix);
        Server s;
        s.app.refreshExtractMode();
        QVERIFY(s.app.extractMode);
        QMap<QString, QByteArray> streams;
        streams.insert("Contents", "graph");
        s.request(KvOleRequest::Open, 1, [&](QDataStream &out) { out << streams; });
        const TbnContainer::Frame refused = s.last();
        QVERIFY(!refused.ok);
        QVERIFY(!refused.message.isEmpty());
    }

    // A refused request is answered with a whole frame of the kind its answer has: the
    // size, picture or storage fields are there, empty.
    void refusalsAreWholeFrames_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("reply");
        QTest::addColumn<qint32>("id"); // -1: the request holds none
        const auto aspect = [](QDataStream &out) { out << qint32(DVASPECT_CONTENT); };
        using C = TbnContainer;
        QTest::newRow("extent of an unknown object")
            << C::payload(KvOleRequest::Extent, 9, aspect) << int(KvOleReply::Extent) << 9;
        QTest::newRow("draw of an unknown object")
            << C::payload(KvOleRequest::Draw, 9, aspect) << int(KvOleReply::Picture) << 9;
        QTest::newRow("save of an unknown object")
            << C::payload(KvOleRequest::Save, 9) << int(KvOleReply::Saved) << 9;
        QTest::newRow("show of an unknown object")
            << C::payload(KvOleRequest::Show, 9, [](QDataStream &out) { out << true; })
            << int(KvOleReply::Done) << 9;
        QTest::newRow("close of an unknown object") << C::payload(KvOleRequest::Close, 9) << int(KvOleReply::Done) << 9;
        // The code and the first two bytes of the id 1.
        QTest::newRow("draw with its id cut short")
            << QByteArray::fromHex("050000") << int(KvOleReply::Picture) << -1;
        QTest::newRow("no request at all") << QByteArray() << int(KvOleReply::Done) << -1;
    }
    void refusalsAreWholeFrames()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, reply);
        QFETCH(qint32, id);
        Server s;
        QVERIFY(s.open(1, "data")); // an object is open, just not the one asked for
        s.app.templateServer.handleRequest(payload);
        const QList<TbnContainer::Frame> frames = s.frames();
        QCOMPARE(frames.size(), 1);
        const TbnContainer::Frame &f = frames.at(0);
        QCOMPARE(int(f.code), reply);
        if (id >= 0)
            QCOMPARE(f.id, id);
        QVERIFY(!f.ok);
        QVERIFY(!f.message.isEmpty());
        QVERIFY(f.whole);
        QVERIFY(!f.size.isValid());
        QVERIFY(f.picture.isEmpty());
        QVERIFY(f.streams.isEmpty());
        QVERIFY(s.doc(1)); // the open object is untouched
    }

    // A second object opened and shown during an edit touches no exchange file and starts
    // no editor; only the edited object takes the result.
    void secondObjectDuringAnEdit()
    {
        Server s;
        QVERIFY(s.open(1, "first"));
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QCOMPARE(s.app.editingDocument, s.doc(1));
        const int key = KvWindowRegistry::newKey();
        QVERIFY(KvWindowRegistry::publish(key, "Tabulon 3 - Inserted Object"));
        writeBytes(exchange("TbnTemp.temp"), "first, edited");
        QVERIFY(s.open(2, "second"));
        QCOMPARE(fileBytes(exchange("TbnTemp.temp")), QByteArray("first, edited"));
        s.request(KvOleRequest::Show, 2, [](QDataStream &out) { out << true; });
        QCOMPARE(s.app.editingDocument, s.doc(1));
        // The container hears that the second object is not being edited.
        TbnContainer::Frame refused = s.last();
        QVERIFY(!refused.ok);
        QVERIFY(refused.message.contains("Another embedded graph is being edited"));
        // Even without the editor's window, the editor that runs is not joined by another.
        KvWindowRegistry::withdraw(key);
        fakeNow += 3600;
        s.request(KvOleRequest::Show, 2, [](QDataStream &out) { out << true; });
        QCOMPARE(s.app.editingDocument, s.doc(1));
        QVERIFY(!s.last().ok);
        QCOMPARE(editorStarts, 1);
        QCOMPARE(fileBytes(exchange("TbnTemp.temp")), QByteArray("first, edited"));
        s.frames();
        writeBytes(exchange("tndolestatus.txt"), "UP");
        s.app.mainFrame->OnTimer(CMainFrame::TimerId);
        QCOMPARE(s.exits, QList<int>{0});
        // The edited object alone is changed, redrawn and saved; the container hears
        // nothing of the second, which keeps its picture and its data.
        const QList<TbnContainer::Frame> frames = s.frames();
        QCOMPARE(frames.size(), 3);
        for (const TbnContainer::Frame &f : frames)
            QCOMPARE(f.id, 1);
        QCOMPARE(frames.at(0).code, quint8(KvOleReply::Changed));
        QCOMPARE(frames.at(2).code, quint8(KvOleReply::Saved));
        QCOMPARE(frames.at(2).streams.value("Contents"), QByteArray("first, edited"));
    }

    // A show that cannot write the exchange document whole, or cannot start the editor,
    // says so in its reply; no edit is under way then, and the next show tries again.
    void showSaysWhyNothingStarted_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << true << QString(); // the exchange document's name, set below
        QTest::newRow("editor cannot start") << false
                                             << "The editor cannot be started: Permission denied";
    }
    void showSaysWhyNothingStarted()
    {
        QFETCH(bool, full);
        QFETCH(QString, reason);
        if (full)
            reason = exchange("TbnTemp.temp") + " cannot be written: ";
        const QByteArray stored(64 * 1024, 's');
        Server s;
        QVERIFY(s.open(1, stored));
        s.frames();
        writeBytes(exchange("TbnTemp.temp"), "left by an earlier edit");
        {
            TbnTest::FileSizeLimit limit(full ? 4096 : 1 << 30);
            QVERIFY(limit.isSet());
            editorRefused = !full;
            s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        }
        const TbnContainer::Frame reply = s.last();
        QCOMPARE(reply.code, quint8(KvOleReply::Done));
        QVERIFY(!reply.ok);
        QVERIFY2(reply.message.startsWith(reason) && reply.message.size() > reason.size() - 1,
                 qPrintable(reply.message));
        QCOMPARE(editorStarts, full ? 0 : 1);
        QVERIFY(!s.app.editingDocument);
        if (full) // the document there stays whole; nothing half written takes its place
            QCOMPARE(fileBytes(exchange("TbnTemp.temp")), QByteArray("left by an earlier edit"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter("TbnTemp.temp."),
                 QStringList());

        editorRefused = false;
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QVERIFY(s.last().ok);
        QVERIFY(s.last().message.isEmpty());
        QCOMPARE(s.app.editingDocument, s.doc(1));
        QCOMPARE(fileBytes(exchange("TbnTemp.temp")), stored);
        QCOMPARE(editorArguments, QStringList({"OLEEDIT", "TbnTemp"}));
    }

    // The editor is known by its process while its window cannot be found by its title
    // (its title entry could not be written): a second show, however late, starts no
    // second editor and leaves the exchange document the editor works on as it is. Once
    // that process has ended a show starts an editor again.
    void noSecondEditorWhileTheFirstRuns()
    {
        QProcess editor;
        editor.start("/bin/sleep", {"60"});
        QVERIFY(editor.waitForStarted(10000));
        editorPid = editor.processId();
        Server s;
        QVERIFY(s.open(1, "stored"));
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QVERIFY(s.last().ok);
        QCOMPARE(editorStarts, 1);
        QVERIFY(!findWindowByTitle("Tabulon 3 - Inserted Object"));
        writeBytes(exchange("TbnTemp.temp"), "being edited");
        for (const qint64 later : {qint64(1), qint64(25), qint64(3600)}) {
            fakeNow += later;
            s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
            QVERIFY(s.last().ok); // its editor is open
            QCOMPARE(editorStarts, 1);
            QCOMPARE(fileBytes(exchange("TbnTemp.temp")), QByteArray("being edited"));
        }
        editor.kill();
        QVERIFY(editor.waitForFinished(10000));
        editorPid = ::getpid();
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QVERIFY(s.last().ok);
        QCOMPARE(editorStarts, 2);
        QCOMPARE(fileBytes(exchange("TbnTemp.temp")), QByteArray("stored"));
        // A process id used again by another program is not the editor.
        s.app.editorPid = ::getpid();
        s.app.editorStartTime = 1;
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QCOMPARE(editorStarts, 3);
        // Nor is an editor that has ended but was not yet collected by its parent.
        const pid_t ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        QVERIFY(ended > 0);
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(QStringLiteral("/proc/%1/stat").arg(ended)).contains(") Z "), 10000);
        s.app.editorPid = ended;
        s.app.editorStartTime = 0;
        s.request(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QCOMPARE(editorStarts, 4);
        QCOMPARE(::waitpid(ended, nullptr, 0), ended);
    }
};

QTEST_GUILESS_MAIN(TestServerDoc)
#include "tst_serverdoc.moc"
