#include "kvdialogseam.h"
#include "kvexchangefolder.h"
#include "kvprogramexit.h"
#include "kvwindowregistry.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndialogresponder.h"
#include "tbnpagestylecheck.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include <QAction>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TbnTest::fileBytes;
using TbnTest::writeBytes;
using TbnTest::pageTitles;

// Saves a document of pages titled as given; page i takes the chosen text styles of
// styleSeeds[i] when that is given and not negative.
void makeDocument(const QString &path, const QStringList &titles, KvConnectType kind = 0,
                  const QString &connected = QString(), const QList<int> &styleSeeds = {})
{
    Tabulon3 source;
    source.setArguments({});
    source.initialize();
    for (int i = 1; i < titles.size(); ++i)
        source.newGraphic();
    for (int i = 0; i < titles.size(); ++i)
        source.document()->pageAt(i)->document()->options.title = titles.at(i);
    for (int i = 0; i < styleSeeds.size() && i < titles.size(); ++i)
        if (styleSeeds.at(i) >= 0)
            TbnTest::applyStyles(source.document()->pageAt(i)->document()->options,
                                 TbnTest::chosenStyles(styleSeeds.at(i)));
    source.connectKind = kind;
    source.connectedPath = connected;
    QVERIFY(source.saveFile(path));
}

// The four resolution fields of a BMP header: width, height and dots per metre.
struct BmpHeader
{
    qint32 width = 0, height = 0, xPerMetre = 0, yPerMetre = 0;
};
BmpHeader bmpHeader(const QByteArray &bytes)
{
    BmpHeader h;
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return h;
    QDataStream in(bytes.mid(18, 28));
    in.setByteOrder(QDataStream::LittleEndian);
    qint16 planes, bits;
    qint32 compression, size;
    in >> h.width >> h.height >> planes >> bits >> compression >> size >> h.xPerMetre >> h.yPerMetre;
    return h;
}

// A window that stands in for the office links: it runs no script host, but plays the
// word processor's part of the extraction as a test tells it to.
class ExtractingWindow : public Tabulon3
{
public:
    std::function<bool(const QString &, const QString &)> script;
    int wordConnections = 0;
    bool runWordExtractScript(const QString &ini, const QString &finished) override
    {
        return script ? script(ini, finished) : false;
    }
    void connectToWord() override { ++wordConnections; }
};

} // namespace

// The main program's side of the embedding exchange, inside one process: the exit helper
// is intercepted and dialogs are answered.
class TestEmbedding : public QObject
{
    Q_OBJECT

    QString folder;
    QList<int> exits;

    QString exchange(const QString &name) const { return folder + name; }
    QByteArray status() const { return fileBytes(exchange("tndolestatus.txt")); }

private slots:
    void init()
    {
        TbnTest::clearSettings();
        KvDialogSeam::reset();
        folder = KvExchangeFolder::path();
        QVERIFY(!folder.isEmpty());
        QDir(folder).removeRecursively();
        folder = KvExchangeFolder::path();
        exits.clear();
        KvProgramExit::setHook([this](int code) { exits << code; });
    }
    void cleanup()
    {
        KvDialogSeam::reset();
        KvProgramExit::reset();
    }

    // OLEEDIT opens the exchange document in embedding mode; the green tick writes the
    // document, its picture at the export resolution and, last, exactly "UP".
    void editAndTakeTheResult()
    {
        makeDocument(exchange("TbnTemp.temp"), {"First", "Second"});
        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({"OLEEDIT", "TbnTemp"});
        w.initialize();
        QVERIFY(exits.isEmpty());
        QCOMPARE(pageTitles(w), QStringList({"First", "Second"}));
        QVERIFY(w.autoSaveOnChange);
        QCOMPARE(w.windowTitle(), QStringLiteral("Tabulon 3 - Inserted Object"));
        QVERIFY(KvWindowRegistry::findTitleContaining("Tabulon 3 - Inserted Object"));
        QVERIFY(!QFile::exists(exchange("tndolestatus.txt")));
        // The smaller arrangement of commands of the embedding modes.
        const auto texts = [](const QList<QAction *> &actions) {
            QStringList list;
            for (QAction *a : actions)
                list << (a->isSeparator() ? QStringLiteral("|") : a->text());
            return list;
        };
        QCOMPARE(texts(w.toolsToolBar->actions()),
                 QStringList({"Save", "Print", "Copy", "Copy Graphic and Return",
                              "Return without Update", "|", "About Tabulon..."}));
        QVERIFY(w.greenTickAct->isEnabled() && w.redCrossAct->isEnabled());
        QCOMPARE(texts(w.fileMenu->actions()), QStringList({"Save", "&Save As"}));
        QCOMPARE(texts(w.editMenu->actions()),
                 QStringList({"&Undo", "&Redo", "|", "Copy", "Cut", "Paste", "Select &All"}));
        QCOMPARE(texts(w.toolsMenu->actions()), QStringList({"&Preferences..."}));
        QCOMPARE(texts(w.helpMenu->actions()).mid(texts(w.helpMenu->actions()).size() - 5),
                 QStringList({"Register for Wendrake Newsletter", "Register for Email Tutorials",
                              "Check for Updates", "|", "About Tabulon..."}));

        w.document()->pageAt(1)->document()->options.title = "Edited";
        w.greenTick();
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(status(), QByteArray("UP"));
        QVERIFY(answers.messages().isEmpty());

        Tabulon3 check;
        check.setArguments({});
        check.initialize();
        QVERIFY(check.loadFile(exchange("TbnTemp.temp"), check.document(), nullptr));
        QCOMPARE(pageTitles(check), QStringList({"First", "Edited"}));

        const QByteArray bmp = fileBytes(exchange("TbnTemp.bmp"));
        const BmpHeader h = bmpHeader(bmp);
        QVERIFY(h.width > 0 && h.height != 0);
        // 300 dots per inch (the export resolution's default) is 11811 dots per metre.
        QCOMPARE(h.xPerMetre, 11811);
        QCOMPARE(h.yPerMetre, 11811);
        QImage picture;
        QVERIFY(picture.loadFromData(bmp, "BMP"));
        QCOMPARE(picture.pixel(0, 0), qRgb(255, 255, 255));
    }

    // The red cross and the close button: "NO" leaves the document as it was; closing
    // is the green tick.
    void discardAndClose()
    {
        makeDocument(exchange("TbnTemp.temp"), {"Only"});
        const QByteArray before = fileBytes(exchange("TbnTemp.temp"));
        TbnTest::DialogResponder answers;
        {
            Tabulon3 w;
            w.setArguments({"oleedit", "TbnTemp"});
            w.initialize();
            w.redCross();
            QCOMPARE(exits, QList<int>{0});
            QCOMPARE(status(), QByteArray("NO"));
            QCOMPARE(fileBytes(exchange("TbnTemp.temp")), before);
            QVERIFY(!QFile::exists(exchange("TbnTemp.bmp")));
        }
        KvExchangeFolder::remove(exchange("tndolestatus.txt"));
        exits.clear();
        {
            Tabulon3 w;
            w.setArguments({"OleEdit", "TbnTemp"});
            w.initialize();
            w.show();
            QVERIFY(!w.close());
            QCOMPARE(exits, QList<int>{0});
            QCOMPARE(status(), QByteArray("UP"));
            QVERIFY(QFile::exists(exchange("TbnTemp.bmp")));
        }
        QVERIFY(answers.messages().isEmpty());
    }

    // OLENEW, and OLEEDIT without a document, save a new document under the exchange name.
    void newObjectIsSavedAtOnce_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::newRow("new") << "OLENEW";
        QTest::newRow("edit without document") << "OLEEDIT";
        QTest::newRow("update without document") << "OLEUPDATE";
    }
    void newObjectIsSavedAtOnce()
    {
        QFETCH(QString, verb);
        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({verb, "TbnTemp"});
        w.initialize();
        QVERIFY(exits.isEmpty());
        QCOMPARE(w.currentFile, exchange("TbnTemp.temp"));
        QVERIFY(fileBytes(exchange("TbnTemp.temp")).startsWith(TbnTest::hexBytes("00 00 00 03 03 07 01")));
        QVERIFY(w.autoSaveOnChange);
        QCOMPARE(w.document()->count(), 1);
        QVERIFY(answers.messages().isEmpty());
    }

    // OLEUPDATE writes the picture and ends, with no status file.
    void updateWritesThePictureAndEnds()
    {
        makeDocument(exchange("TbnTemp.temp"), {"Only"});
        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({"OLEUPDATE", "TbnTemp"});
        w.initialize();
        QCOMPARE(exits, QList<int>{0});
        QVERIFY(bmpHeader(fileBytes(exchange("TbnTemp.bmp"))).width > 0);
        QVERIFY(!QFile::exists(exchange("tndolestatus.txt")));
        QVERIFY(!w.isVisible());
    }

    // A document that cannot be read is reported and answered with "NO": the embedded
    // graph is never replaced by an empty document.
    void unreadableExchangeDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("not a document at all, just text");
        QTest::newRow("cut short") << TbnTest::hexBytes("00 00 00 03 03 07 01 00 FF FF FF FF 00 00");
        QTest::newRow("newer program") << TbnTest::hexBytes("00 00 00 03 09 00 00 00 FF FF FF FF");
    }
    void unreadableExchangeDocument()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(exchange("TbnTemp.temp"), bytes);
        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({"OLEEDIT", "TbnTemp"});
        w.initialize();
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(status(), QByteArray("NO"));
        QCOMPARE(fileBytes(exchange("TbnTemp.temp")), bytes);
        QVERIFY(!QFile::exists(exchange("TbnTemp.bmp")));
        QCOMPARE(answers.messages().size(), 1);
    }

    // A link planted under an exchange name is neither read nor written through; one under
    // the picture's or the status file's name is replaced, its target untouched.
    void plantedLinks()
    {
        QTemporaryDir elsewhere;
        const QString precious = elsewhere.filePath("precious.tnd");
        makeDocument(precious, {"Precious"});
        const QByteArray before = fileBytes(precious);

        QVERIFY(QFile::link(precious, exchange("TbnTemp.temp")));
        {
            TbnTest::DialogResponder answers;
            Tabulon3 w;
            w.setArguments({"OLEEDIT", "TbnTemp"});
            w.initialize();
            QCOMPARE(exits, QList<int>{0});
            QCOMPARE(status(), QByteArray("NO"));
            QCOMPARE(answers.messages().size(), 1);
            QVERIFY(answers.messages().at(0).contains("not a file of yours"));
        }
        QCOMPARE(fileBytes(precious), before);
        QVERIFY(QFile::remove(exchange("TbnTemp.temp")));
        QVERIFY(QFile::remove(exchange("tndolestatus.txt")));

        exits.clear();
        QVERIFY(QFile::link(precious, exchange("TbnTemp.bmp")));
        QVERIFY(QFile::link(precious, exchange("tndolestatus.txt")));
        {
            TbnTest::DialogResponder answers;
            Tabulon3 w;
            w.setArguments({"OLENEW", "TbnTemp"});
            w.initialize();
            // A link put in place while the editor is open is refused too.
            QVERIFY(QFile::rename(exchange("TbnTemp.temp"), exchange("moved.tnd")));
            QVERIFY(QFile::link(precious, exchange("TbnTemp.temp")));
            w.greenTick();
            QVERIFY(exits.isEmpty());
            // Told why, then asked whether to close without returning (No, the default).
            QCOMPARE(answers.messages().size(), 2);
            QVERIFY(answers.messages().at(0).contains("not a file of yours"));
            QVERIFY(answers.messages().at(1).contains("close the editor without returning the graph"));
            QVERIFY(QFile::remove(exchange("TbnTemp.temp")));
            w.greenTick();
            QCOMPARE(exits, QList<int>{0});
        }
        QCOMPARE(fileBytes(precious), before);
        QCOMPARE(KvExchangeFolder::entryKind(exchange("TbnTemp.bmp")), KvExchangeFolder::Entry::OwnRegularFile);
        QCOMPARE(status(), QByteArray("UP"));
    }

    void foreignOwner()
    {
        if (::geteuid() != 0)
            QSKIP("only the superuser can give a file to another user");
        makeDocument(exchange("TbnTemp.temp"), {"Theirs"});
        QVERIFY(::chown(QFile::encodeName(exchange("TbnTemp.temp")).constData(), 4321, 4321) == 0);
        const QByteArray before = fileBytes(exchange("TbnTemp.temp"));
        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({"OLEEDIT", "TbnTemp"});
        w.initialize();
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(status(), QByteArray("NO"));
        QCOMPARE(fileBytes(exchange("TbnTemp.temp")), before);
    }

    // An exchange name that would lead out of the folder is refused.
    void exchangeNameMustBePlain()
    {
        QTemporaryDir elsewhere;
        makeDocument(elsewhere.filePath("x.temp"), {"Outside"});
        const QString relative = "../" + QDir(folder).relativeFilePath(elsewhere.filePath("x"));
        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({"OLEEDIT", relative});
        w.initialize();
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(status(), QByteArray("NO"));
        QCOMPARE(answers.messages().size(), 1);
    }

    // A status file that cannot be written is reported and the editor stays open.
    void statusThatCannotBeWritten()
    {
        QVERIFY(QDir().mkdir(exchange("tndolestatus.txt")));
        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({"OLENEW", "TbnTemp"});
        w.initialize();
        w.greenTick();
        QVERIFY(exits.isEmpty());
        QCOMPARE(answers.messages().size(), 1);
        w.redCross();
        QVERIFY(exits.isEmpty());
        QCOMPARE(answers.messages().size(), 2);
        QVERIFY(QDir().rmdir(exchange("tndolestatus.txt")));
        w.redCross();
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(status(), QByteArray("NO"));
    }

    // An editor whose result cannot be returned can still be ended, by each way of ending
    // it: the user is asked whether to close without returning the graph. Yes ends the
    // program and takes the edit's files away (the embedded graph stays as it was); No
    // keeps the editor open.
    void editorThatCannotReturnCanBeEnded_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("yes");
        for (const char *way : {"Copy Graphic and Return", "Return without Update", "close the window"}) {
            QTest::addRow("%s, yes", way) << QString(way) << true;
            QTest::addRow("%s, no", way) << QString(way) << false;
        }
    }
    void editorThatCannotReturnCanBeEnded()
    {
        QFETCH(QString, way);
        QFETCH(bool, yes);
        makeDocument(exchange("TbnTemp.temp"), {"Before"});
        QVERIFY(QDir().mkdir(exchange("tndolestatus.txt")));
        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({"OLEEDIT", "TbnTemp"});
        w.initialize();
        w.show();
        w.document()->pageAt(0)->document()->options.title = "Edited";
        answers.queueMessage(yes ? QMessageBox::Yes : QMessageBox::No);
        if (way == "Copy Graphic and Return")
            w.greenTickAct->trigger();
        else if (way == "Return without Update")
            w.redCrossAct->trigger();
        else
            QVERIFY(!w.close());
        // One question, which says why.
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().at(0).contains("the status file cannot be written")
                     && answers.messages().at(0).contains("close the editor without returning the graph"),
                 qPrintable(answers.messages().at(0)));
        QVERIFY(QFileInfo(exchange("tndolestatus.txt")).isDir());
        if (yes) {
            QCOMPARE(exits, QList<int>{0});
            QVERIFY(!QFile::exists(exchange("TbnTemp.temp")));
            QVERIFY(!QFile::exists(exchange("TbnTemp.bmp")));
        } else {
            QVERIFY(exits.isEmpty());
            QVERIFY(w.isVisible());
            QVERIFY(QFile::exists(exchange("TbnTemp.temp")));
        }
    }

    // Numbered files 0000, 0001 and 0003: the first two are merged and removed, 0003 stays.
    // The path itself holds "0000"; the window keeps its own connection.
    void mergeNumberedFiles()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkdir(dir.filePath("0000")));
        QString word = dir.filePath("0000/report.docx");
        writeBytes(word, "word");
        makeDocument(word + "tnd0000.temp", {"A"}, 1, "/somewhere/else.docx");
        makeDocument(word + "tnd0001.temp", {"B", "C"});
        makeDocument(word + "tnd0003.temp", {"D"});

        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({});
        w.initialize();
        w.connectKind = 1;
        w.connectedPath = word;
        w.document()->pageAt(0)->document()->options.title = "Own";
        QVERIFY(w.mergeOLEConvertFiles(word));
        QCOMPARE(pageTitles(w), QStringList({"Own", "A", "B", "C"}));
        QVERIFY(!QFile::exists(word + "tnd0000.temp"));
        QVERIFY(!QFile::exists(word + "tnd0001.temp"));
        QVERIFY(QFile::exists(word + "tnd0003.temp"));
        QCOMPARE(w.connectKind, KvConnectType(1));
        QCOMPARE(w.connectedPath, word);
        QCOMPARE(w.oleMode, KvMainWindow::OleNone);
        QCOMPARE(w.currentFile, word + ".tnd");
        QCOMPARE(w.windowTitle(), "Tabulon 3 - " + word + ".tnd");

        Tabulon3 check;
        check.setArguments({});
        check.initialize();
        QVERIFY(check.loadFile(word + ".tnd", check.document(), nullptr));
        QCOMPARE(pageTitles(check), QStringList({"Own", "A", "B", "C"}));
        QCOMPARE(check.connectKind, KvConnectType(1));

        // Without file 0000 nothing changes.
        QVERIFY(!w.mergeOLEConvertFiles(word));
        QCOMPARE(w.document()->count(), 4);
        QVERIFY(answers.messages().isEmpty());
    }

    // The colours chosen for each page travel with the exchange document: the editor
    // opens them, and what it changes goes back with the result.
    void exchangeKeepsPageStyles()
    {
        makeDocument(exchange("TbnTemp.temp"), {"First", "Second"}, 0, QString(), {3, 5});
        TbnTest::DialogResponder answers;
        {
            Tabulon3 w;
            w.setArguments({"OLEEDIT", "TbnTemp"});
            w.initialize();
            QCOMPARE(TbnTest::pageStyleDifferences(*w.document(), {3, 5}), QStringList());
            TbnTest::applyStyles(w.document()->pageAt(0)->document()->options, TbnTest::chosenStyles(6));
            w.greenTick();
            QCOMPARE(exits, QList<int>{0});
            QCOMPARE(status(), QByteArray("UP"));
        }
        Tabulon3 check;
        check.setArguments({});
        check.initialize();
        QVERIFY(check.loadFile(exchange("TbnTemp.temp"), check.document(), nullptr));
        QCOMPARE(pageTitles(check), QStringList({"First", "Second"}));
        QCOMPARE(TbnTest::pageStyleDifferences(*check.document(), {6, 5}), QStringList());
        QVERIFY(answers.messages().isEmpty());
    }

    // The graphs extracted from a word-processor document keep their colours in the
    // companion document; the pages open before keep theirs.
    void extractionKeepsPageStyles()
    {
        QTemporaryDir dir;
        const QString word = dir.filePath("report.docx");
        writeBytes(word, "word");
        makeDocument(word + "tnd0000.temp", {"A"}, 0, QString(), {1});
        makeDocument(word + "tnd0001.temp", {"B", "C"}, 0, QString(), {-1, 2});

        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({});
        w.initialize();
        TbnTest::applyStyles(w.document()->pageAt(0)->document()->options, TbnTest::chosenStyles(8));
        QString path = word;
        QVERIFY(w.mergeOLEConvertFiles(path));
        QCOMPARE(TbnTest::pageStyleDifferences(*w.document(), {8, 1, -1, 2}), QStringList());

        Tabulon3 check;
        check.setArguments({});
        check.initialize();
        QVERIFY(check.loadFile(word + ".tnd", check.document(), nullptr));
        QCOMPARE(pageTitles(check).mid(1), QStringList({"A", "B", "C"}));
        QCOMPARE(TbnTest::pageStyleDifferences(*check.document(), {8, 1, -1, 2}), QStringList());
        QVERIFY(answers.messages().isEmpty());
    }

    // A numbered file behind a link is not read; one that cannot be read stays on disk.
    void mergeRefusesLinksAndKeepsUnreadable()
    {
        QTemporaryDir dir;
        const QString word = dir.filePath("report.docx");
        makeDocument(dir.filePath("elsewhere.tnd"), {"Linked"});
        writeBytes(word + "tnd0000.temp", "not a document");
        makeDocument(word + "tnd0001.temp", {"B"});
        QVERIFY(QFile::link(dir.filePath("elsewhere.tnd"), word + "tnd0002.temp"));

        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({});
        w.initialize();
        QString path = word;
        QVERIFY(w.mergeOLEConvertFiles(path));
        QCOMPARE(pageTitles(w).mid(1), QStringList({"B"}));
        QVERIFY(QFile::exists(word + "tnd0000.temp"));
        QVERIFY(!QFile::exists(word + "tnd0001.temp"));
        QVERIFY(QFileInfo(word + "tnd0002.temp").isSymLink());
        QCOMPARE(answers.messages().size(), 1); // the unreadable file
    }

    // The files of an extraction and of a picture handed to the word processor have fixed
    // names: while another window uses them, this one neither writes nor removes them, nor
    // runs its script, and says so.
    void extractionIsOneAtATime()
    {
        TbnTest::DialogResponder answers;
        ExtractingWindow w;
        w.setArguments({});
        w.initialize();
        int scripts = 0;
        w.script = [&scripts](const QString &, const QString &) { ++scripts; return false; };

        writeBytes(exchange("tndExtract.ini"), "C:\\another's report.docx");
        {
            KvExchangeLock another(exchange("tndExtract.ini.lock"));
            QVERIFY(another.acquire());
            w.extractFromWordOLE();
        }
        QCOMPARE(scripts, 0);
        QCOMPARE(fileBytes(exchange("tndExtract.ini")), QByteArray("C:\\another's report.docx"));
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY(answers.messages().at(0).contains("extracting graphics from Word"));
        w.extractFromWordOLE(); // let go: it runs
        QCOMPARE(scripts, 1);
        QVERIFY(!QFile::exists(exchange("tndExtract.ini.lock")));
    }
    void pictureHandOverIsOneAtATime()
    {
        TbnTest::DialogResponder answers;
        Tabulon3 w;
        w.setArguments({});
        w.initialize();
        w.connectKind = 1;
        writeBytes(exchange("cvntemp.png"), "another's picture");
        {
            KvExchangeLock another(exchange("cvntemp.png.lock"));
            QVERIFY(another.acquire());
            w.greenTick();
        }
        QCOMPARE(fileBytes(exchange("cvntemp.png")), QByteArray("another's picture"));
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY(answers.messages().at(0).contains("handing a picture over"));
        w.greenTick();
        QVERIFY(fileBytes(exchange("cvntemp.png")).startsWith("\x89PNG"));
        QVERIFY(!QFile::exists(exchange("cvntemp.png.lock")));
    }

    // The extraction waits for the finished marker, at most a minute by its clock.
    void extractionWaitsForTheMarker()
    {
        static qint64 now = 0;
        static int pauses = 0;
        now = 0;
        pauses = 0;
        auto oldClock = KvMainWindow::extractionClock;
        auto oldPause = KvMainWindow::extractionPause;
        KvMainWindow::extractionClock = [] { return now; };
        KvMainWindow::extractionPause = [](int ms) { now += ms; ++pauses; };

        TbnTest::DialogResponder answers;
        ExtractingWindow w;
        w.setArguments({});
        w.initialize();

        // The marker comes after a while: the program goes on and connects to the document.
        w.script = [](const QString &ini, const QString &finished) {
            writeBytes(ini, "C:\\report.docx");
            KvMainWindow::extractionPause = [](int ms) {
                now += ms;
                if (++pauses == 20)
                    writeBytes(KvExchangeFolder::path() + "tndExtractFinished.ini", "Finished");
            };
            Q_UNUSED(finished)
            return true;
        };
        w.extractFromWordOLE();
        QCOMPARE(w.wordConnections, 1);
        QCOMPARE(pauses, 20);
        QVERIFY(!QFile::exists(exchange("tndExtract.ini")));
        QVERIFY(!QFile::exists(exchange("tndExtractFinished.ini")));
        QVERIFY(answers.messages().isEmpty());

        // No marker: the wait gives up at the limit, cleans up and says so.
        KvMainWindow::extractionPause = [](int ms) { now += ms; ++pauses; };
        now = 0;
        pauses = 0;
        w.script = [](const QString &ini, const QString &) {
            writeBytes(ini, "C:\\report.docx");
            return true;
        };
        w.extractFromWordOLE();
        QCOMPARE(w.wordConnections, 1);
        QCOMPARE(now, KvMainWindow::extractionTimeLimit);
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY(!QFile::exists(exchange("tndExtract.ini")));

        // A script that cannot run is not waited for.
        w.script = nullptr;
        pauses = 0;
        w.extractFromWordOLE();
        QCOMPARE(pauses, 0);
        QCOMPARE(w.wordConnections, 1);

        KvMainWindow::extractionClock = oldClock;
        KvMainWindow::extractionPause = oldPause;
    }
};

QTEST_MAIN(TestEmbedding)
#include "tst_embedding.moc"
