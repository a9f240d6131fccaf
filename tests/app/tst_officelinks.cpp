#include "kvdialogseam.h"
#include "kvexchangefolder.h"
#include "kvfilmstrip.h"
#include "kvgraphicthumbnails.h"
#include "kvgraphicbase.h"
#include "kvofficescripts.h"
#include "kvprogramexit.h"
#include "kvsettings.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndialogresponder.h"
#include "tbnfilesizelimit.h"
#include "tbnfolderpermissions.h"
#include "tbnfakescripthost.h"
#include "tbnmainwidget.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include <algorithm>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>

namespace {

using TbnTest::HomeFolder;
using TbnTest::fileBytes;
using TbnTest::writeBytes;
using TbnTest::pageTitles;

using Window = TbnTest::StartedWindow;

const QString pleaseEnsure = QStringLiteral(
    "Unable to connect.  Please ensure that the application you wish to connect to is running "
    "and the desired file is open.");

void setTitles(Tabulon3 &w, const QStringList &titles)
{
    while (w.document()->count() < titles.size())
        w.newGraphic();
    for (int i = 0; i < titles.size(); ++i)
        w.document()->pageAt(i)->document()->options.title = titles.at(i);
}

// Saves a document of pages titled as given, with a connection.
void makeDocument(const QString &path, const QStringList &titles, KvConnectType kind = 0,
                  const QString &connected = QString())
{
    Window source;
    setTitles(source.w, titles);
    source.w.connectKind = kind;
    source.w.connectedPath = connected;
    QVERIFY(source.w.saveFile(path));
}

// The connection a document file stores.
struct Stored
{
    QStringList titles;
    KvConnectType kind = 0;
    QString path;
};
Stored storedIn(const QString &file)
{
    Window check;
    Stored s;
    if (check.w.loadFile(file, check.w.document(), nullptr)) {
        s.titles = pageTitles(check.w);
        s.kind = check.w.connectKind;
        s.path = check.w.connectedPath;
    }
    return s;
}

QString connectDataFile()
{
    return KvExchangeFolder::path() + QStringLiteral("tbn2011.dat");
}

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

// What the user sees of a window and its document, one line a feature.
QStringList seen(Tabulon3 &w)
{
    QStringList toolBar;
    for (QAction *a : w.toolsToolBar->actions())
        toolBar << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return {"title " + w.windowTitle(),
            "file " + w.currentFile,
            "connected " + w.connectedPath + " as " + QString::number(w.connectKind),
            "saved as the user works " + QString::number(w.autoSaveOnChange),
            "pages " + pageTitles(w).join(", "),
            "modified " + QString::number(w.graphicCollection()->isModified()),
            "film strip " + QString::number(w.graphsToolBar->isVisibleTo(&w)),
            "tools " + toolBar.join(", "),
            "recent files " + KvSettings().value("recentFileList").toStringList().join(", ")};
}

// For the life of the object, the companion's save, once it opens its file at the name
// given, finds the disk full.
class CompanionDiskFull
{
public:
    explicit CompanionDiskFull(const QString &companion)
    {
        at = companion;
        saved = KvMainWindow::companionSaveOpening;
        KvMainWindow::companionSaveOpening = [](const QString &name) {
            if (name == at && !limit)
                limit.reset(new TbnTest::FileSizeLimit(64));
        };
    }
    ~CompanionDiskFull()
    {
        KvMainWindow::companionSaveOpening = saved;
        limit.reset();
    }
    bool engaged() const { return limit && limit->isSet(); }

private:
    static QString at;
    static std::unique_ptr<TbnTest::FileSizeLimit> limit;
    void (*saved)(const QString &) = nullptr;
};
QString CompanionDiskFull::at;
std::unique_ptr<TbnTest::FileSizeLimit> CompanionDiskFull::limit;

} // namespace

// The links to office programs, driven through the fake script host of tests/scripthosts.
class TestOfficeLinks : public QObject
{
    Q_OBJECT

    QTemporaryDir *dir = nullptr;
    QString path(const QString &name) const { return dir->filePath(name); }

    // An office document in a folder that others may write to, and someone else's document
    // in another folder, for a link put under the companion's name to point at.
    struct SharedFolder
    {
        QString office;
        QString companion;
        QByteArray victimBytes; // of victim/other.tnd
    };
    SharedFolder sharedFolder() const
    {
        QDir(dir->path()).mkpath("shared");
        QDir(dir->path()).mkpath("victim");
        SharedFolder shared;
        shared.office = path("shared/report.txt");
        shared.companion = shared.office + ".tnd";
        writeBytes(shared.office, "office");
        makeDocument(path("victim/other.tnd"), {"V1"});
        shared.victimBytes = fileBytes(path("victim/other.tnd"));
        return shared;
    }

private slots:
    void init()
    {
        TbnTest::clearSettings();
        KvDialogSeam::reset();
        QDir(KvExchangeFolder::path()).removeRecursively();
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
    }
    void cleanup()
    {
        delete dir;
        dir = nullptr;
        KvDialogSeam::reset();
        KvProgramExit::reset();
        KvMainWindow::officeScriptTimeLimit = 30000;
    }

    void scriptTexts_data();
    void scriptTexts();
    void extractionNameStaysALiteral();
    void connectWithWordCreatesTheCompanion();
    void connectOpensAnExistingCompanion();
    void applicationScriptsHandOverToo();
    void withoutAHostEveryCommandSaysSo_data();
    void withoutAHostEveryCommandSaysSo();
    void hostThatNeverEndsIsStopped();
    void scriptThatHandsOverNothing();
    void openRelatedFile_data();
    void openRelatedFile();
    void companionOnlyAsARegularFile_data();
    void companionOnlyAsARegularFile();
    void failedConnectKeepsTheConnectedPath();
    void firstConnectNotWrittenKeepsTheWindow_data();
    void firstConnectNotWrittenKeepsTheWindow();
    void companionReplacedBeforeASave_data();
    void companionReplacedBeforeASave();
    void extractedGraphsKeptUntilSaved_data();
    void extractedGraphsKeptUntilSaved();
    void connectAgainAfterAFailedConnect_data();
    void connectAgainAfterAFailedConnect();
    void companionReplacedAsItIsSaved_data();
    void companionReplacedAsItIsSaved();
    void saveAfterAFailedSave_data();
    void saveAfterAFailedSave();
    void companionFoundAgainAfterAFailedSave_data();
    void companionFoundAgainAfterAFailedSave();
    void closeWhoseSaveFails_data();
    void closeWhoseSaveFails();
    void sameFailureToldOnce();
    void toolBarAfterAConversion_data();
    void toolBarAfterAConversion();
    void commandLinePathThatIsNotThere();
    void readConnectData_data();
    void readConnectData();
    void connectDataBehindALinkIsRefused();
    void focusPickUpOpensTheHandedOverDocument();
    void connectToADocumentWithExtractionsAsksNoName_data();
    void connectToADocumentWithExtractionsAsksNoName();
    void connectNotServedSaysWhichDocument_data();
    void connectNotServedSaysWhichDocument();
    void connectToOther();
    void connectToOneNoteAndTheDefault();
    void connectToFileAsksOnce_data();
    void connectToFileAsksOnce();
    void connectIcon_data();
    void connectIcon();
    void greenTickCopyHandsThePictureOver_data();
    void greenTickCopyHandsThePictureOver();
    void grabConnectedPictureSelectsTheMatchingPage();
    void handedOverPageFoundAgain_data();
    void handedOverPageFoundAgain();
    void extractionThroughTheHost();
    void wordTemplates_data();
    void wordTemplates();
    void wordTemplatesFromTheCommandLineAndHelp();
    void wordTemplateCopyCutShort_data();
    void wordTemplateCopyCutShort();
    void wordTemplateNeverThroughALink_data();
    void wordTemplateNeverThroughALink();
};

// Each script does what its program needs and finds every path in its argument list: no
// script names a file.
void TestOfficeLinks::scriptTexts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("fragments");
    const QStringList handOver = {"Scripting.FileSystemObject",
                                  "fso.OpenTextFile(WScript.Arguments(0), 2, True)",
                                  "file.WriteLine(filePath)", "file.Close"};
    QTest::newRow("hand-over") << pathHandOverScript() << handOver;
    QTest::newRow("Word connect")
        << wordConnectScript()
        << (QStringList{"On Error Resume Next", "GetObject(, \"Word.Application\")", "Visible = True",
                        "ActiveDocument.Save", "filePath = app.ActiveDocument.FullName"}
            + handOver);
    QTest::newRow("PowerPoint connect")
        << powerPointConnectScript()
        << (QStringList{"On Error Resume Next", "GetObject(, \"Powerpoint.Application\")",
                        "ActivePresentation.Save", "filePath = app.ActivePresentation.FullName"}
            + handOver);
    QTest::newRow("Pages connect")
        << pagesConnectScript()
        << QStringList{"on run argv", "item 1 of argv", "try", "tell application \"Pages\"",
                       "set doc to first document", "save doc", "set filename to",
                       "open for access (POSIX file dataPath)", "return & linefeed", "close access"};
    QTest::newRow("Keynote connect")
        << keynoteConnectScript()
        << QStringList{"on run argv", "item 1 of argv", "tell application \"Keynote\"",
                       "set doc to first slideshow", "save doc"};
    QTest::newRow("Word paste")
        << wordPasteScript()
        << QStringList{"On Error Resume Next", "picture = WScript.Arguments(0)",
                       "GetObject(, \"Word.Application\")", "WindowState = 6", "WindowState = 0",
                       "If sel.Type = 8 Then", "WrapFormat.Type", "Shapes.AddPicture(picture)",
                       "ElseIf sel.Type = 7 Then", "InlineShapes.AddPicture picture"};
    QTest::newRow("PowerPoint paste")
        << powerPointPasteScript()
        << QStringList{"picture = WScript.Arguments(0)", "GetObject(, \"Powerpoint.Application\")",
                       "ActiveWindow.Activate", "Selection.Delete",
                       "Run \"insertKvImage\", picture"};
    QTest::newRow("Pages paste") << pagesPasteScript()
                                 << QStringList{"tell application \"Pages\" to activate",
                                                "keystroke \"v\" using {command down}"};
    QTest::newRow("Keynote paste") << keynotePasteScript()
                                   << QStringList{"tell application \"Keynote\" to activate",
                                                  "tell application \"System Events\""};
    QTest::newRow("extraction")
        << wordExtractScript("Tabulon")
        << QStringList{"On Error Resume Next", "GetObject(, \"Word.Application\")", "doc.Save",
                       "OpenTextFile(WScript.Arguments(0), 2, True)", "file.Write doc.FullName",
                       "WScript.Sleep 5000", "For Each shp In doc.InlineShapes",
                       "For Each shp In doc.Shapes", "InStr(progId, \"Tabulon\") > 0",
                       "shp.OLEFormat.Activate", "WScript.Sleep 2000",
                       "OpenTextFile(WScript.Arguments(1), 2, True)", "file.Write \"Finished\""};
}

void TestOfficeLinks::scriptTexts()
{
    QFETCH(QString, script);
    QFETCH(QStringList, fragments);
    for (const QString &f : fragments)
        QVERIFY2(script.contains(f), qPrintable(f));
    // No file names and no temporary folder: those come as arguments.
    for (const char *name : {"tbn2011", "cvntemp", "temp.vbs", "Extract.ini", "%TEMP%",
                             "Environment(", "GetSpecialFolder", "<<path>>"})
        QVERIFY2(!script.contains(QLatin1String(name), Qt::CaseInsensitive), name);
    // Windows paths would show as backslashes; only AppleScript's own escapes may have one.
    QVERIFY(!script.contains(QLatin1Char('\\')));
}

void TestOfficeLinks::extractionNameStaysALiteral()
{
    QVERIFY(wordExtractScript("Ta\"bu").contains("InStr(progId, \"Ta\"\"bu\") > 0"));
    QCOMPARE(wordExtractScript("Tab\nMsgBox 1"), QString());
    QCOMPARE(wordExtractScript("Tab\rx"), QString());
}

// With a host present, connecting to a word-processor document creates its companion
// with the connection, a picture is handed over, and the document is saved as it changes.
void TestOfficeLinks::connectWithWordCreatesTheCompanion()
{
    TbnTest::FakeScriptHost host;
    QVERIFY(host.isValid());
    // A quote and a blank in the name stay inert: the path is an argument, never script text.
    const QString word = path("it's a \"report\".docx");
    writeBytes(word, "word processor bytes");
    host.setDocument(word);

    TbnTest::DialogResponder answers;
    Window one;
    setTitles(one.w, {"Marks"});
    one.w.connectToWord();

    QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
    QCOMPARE(host.runs(), 1);
    QCOMPARE(host.scriptArguments(0), QStringList{connectDataFile()});
    QVERIFY(!QString::fromLatin1(host.script(0)).contains("report"));
    QVERIFY(!QFile::exists(connectDataFile()));
    const QString companion = word + ".tnd";
    QCOMPARE(one.w.connectKind, KvConnectType(1));
    QCOMPARE(one.w.connectedPath, word);
    QCOMPARE(one.w.currentFile, companion);
    QVERIFY(one.w.autoSaveOnChange);
    QCOMPARE(fileBytes(word), QByteArray("word processor bytes"));
    const Stored stored = storedIn(companion);
    QCOMPARE(stored.kind, KvConnectType(1));
    QCOMPARE(stored.path, word);
    QCOMPARE(stored.titles.size(), 1);
    QCOMPARE(KvSettings().value("defaultConnect").toInt(), 1);
    QCOMPARE(one.w.connectAct->text(), QStringLiteral("Connect with Word Document"));
    QVERIFY(one.w.toolsToolBar->actions().contains(one.w.greenTickAct));
    QVERIFY(one.w.graphsToolBar->isVisibleTo(&one.w));

    // The green tick writes the picture and runs the paste script on it; the companion
    // is saved with the change.
    one.w.document()->pageAt(0)->document()->options.title = "Changed";
    one.w.greenTick();
    QVERIFY(answers.messages().isEmpty());
    QCOMPARE(host.runs(), 2);
    const QString picture = KvExchangeFolder::path() + "cvntemp.png";
    QCOMPARE(host.scriptArguments(1), QStringList{picture});
    QVERIFY(host.script(1).contains("AddPicture"));
    QImage handed;
    QVERIFY(handed.loadFromData(host.read("picture-1"), "PNG"));
    QVERIFY(handed.width() > 10 && handed.height() > 10);
    QCOMPARE(storedIn(companion).titles, QStringList{"Changed"});
}

// Connecting again to a document whose companion exists opens the companion with its pages.
void TestOfficeLinks::connectOpensAnExistingCompanion()
{
    TbnTest::FakeScriptHost host;
    const QString word = path("lesson.docx");
    writeBytes(word, "w");
    makeDocument(word + ".tnd", {"One", "Two"}, 1, "/where/it/was/lesson.docx");
    host.setDocument(word);

    TbnTest::DialogResponder answers;
    Window one;
    setTitles(one.w, {"Unsaved"});
    one.w.document()->pageAt(0)->setModified(true);
    answers.queueMessage(QMessageBox::No); // do not keep "Unsaved"
    one.w.connectToWord();
    QCOMPARE(answers.messages().size(), 1); // the save question, once
    QCOMPARE(pageTitles(one.w), QStringList({"One", "Two"}));
    QCOMPARE(one.w.currentFile, word + ".tnd");
    QCOMPARE(one.w.connectKind, KvConnectType(1));
    // The office document is where it was found now.
    QCOMPARE(one.w.connectedPath, word);
    QCOMPARE(storedIn(word + ".tnd").path, word);
    QCOMPARE(one.w.filmStrip->thumbnails()->count(), 2);
}

// The presentation program and the AppleScript programs hand over the same way.
void TestOfficeLinks::applicationScriptsHandOverToo()
{
    TbnTest::FakeScriptHost host;
    const QString show = path("talk.key");
    writeBytes(show, "k");
    host.setDocument(show);
    TbnTest::DialogResponder answers;
    Window one;
    one.w.connectToKeynote();
    QVERIFY(answers.messages().isEmpty());
    QCOMPARE(host.arguments(0).mid(0, 2), QStringList({"-l", "AppleScript"}));
    QCOMPARE(one.w.connectKind, KvConnectType(4));
    QCOMPARE(storedIn(show + ".tnd").kind, KvConnectType(4));

    // Keynote takes the picture from the clipboard and pastes it.
    QApplication::clipboard()->clear();
    one.w.greenTick();
    QVERIFY(!QApplication::clipboard()->image().isNull());
    QCOMPARE(host.runs(), 2);
    QVERIFY(host.script(1).contains("keystroke"));

    const QString slides = path("talk.pptx");
    writeBytes(slides, "p");
    host.setDocument(slides);
    one.w.connectToPowerpoint();
    QVERIFY(answers.messages().isEmpty());
    QCOMPARE(one.w.connectKind, KvConnectType(2));
    QCOMPARE(one.w.currentFile, slides + ".tnd");
    QCOMPARE(KvSettings().value("defaultConnect").toInt(), 2);
}

// Without a script host each command that needs one says that its program is not
// available, and nothing else changes.
void TestOfficeLinks::withoutAHostEveryCommandSaysSo_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program");
    QTest::newRow("connect Word") << "connect 1" << "Word";
    QTest::newRow("connect PowerPoint") << "connect 2" << "PowerPoint";
    QTest::newRow("connect Pages") << "connect 3" << "Pages";
    QTest::newRow("connect Keynote") << "connect 4" << "Keynote";
    QTest::newRow("picture to Word") << "tick 1" << "Word";
    QTest::newRow("picture to PowerPoint") << "tick 2" << "PowerPoint";
    QTest::newRow("picture to Pages") << "tick 3" << "Pages";
    QTest::newRow("picture to Keynote") << "tick 4" << "Keynote";
    QTest::newRow("extraction") << "extract" << "Word";
}

void TestOfficeLinks::withoutAHostEveryCommandSaysSo()
{
    QFETCH(QString, command);
    QFETCH(QString, program);
    {
        KvSettings settings;
        settings.setValue(KvScriptHost::settingsKey(KvScriptHost::VBScript), QString());
        settings.setValue(KvScriptHost::settingsKey(KvScriptHost::AppleScript), QString());
    }
    TbnTest::DialogResponder answers;
    Window one;
    setTitles(one.w, {"Mine"});
    const int kind = command.section(' ', 1).toInt();
    if (command.startsWith("connect")) {
        QAction *actions[] = {nullptr, one.w.connectWordAct, one.w.connectPowerpointAct,
                              one.w.connectPagesAct, one.w.connectKeynoteAct};
        actions[kind]->trigger();
        QCOMPARE(one.w.connectKind, KvConnectType(0));
        // The command still becomes the default one.
        QCOMPARE(KvSettings().value("defaultConnect").toInt(), kind);
        QCOMPARE(one.w.connectAct->text(), actions[kind]->text());
    } else if (command.startsWith("tick")) {
        one.w.connectKind = KvConnectType(kind);
        one.w.greenTickAct->trigger();
    } else {
        one.w.convertOleAct->trigger();
    }
    QCOMPARE(answers.messages().size(), 1);
    const QString text = answers.messages().first();
    QVERIFY2(text.startsWith(program + " is not available"), qPrintable(text));
    QCOMPARE(pageTitles(one.w), QStringList{"Mine"});
    QVERIFY(one.w.currentFile.isEmpty());
    QVERIFY(QDir(KvExchangeFolder::path()).entryList({"script-*"}).isEmpty());
}

// A host that never ends is killed at the time limit and the user is told.
void TestOfficeLinks::hostThatNeverEndsIsStopped()
{
    TbnTest::FakeScriptHost host;
    host.setMode("hang");
    KvMainWindow::officeScriptTimeLimit = 2000;
    TbnTest::DialogResponder answers;
    Window one;
    one.w.connectToWord();
    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(answers.messages().first(),
             QStringLiteral("Word did not answer within 2 seconds; its script was stopped."));
    QCOMPARE(one.w.connectKind, KvConnectType(0));
    const QByteArray pid = host.read("pid").trimmed();
    QVERIFY(!pid.isEmpty());
    QCOMPARE(::kill(pid_t(pid.toLongLong()), 0), -1);
}

// A script that ran but handed nothing over (the program is not running): the user is
// asked to start it; an empty line handed over says the same.
void TestOfficeLinks::scriptThatHandsOverNothing()
{
    TbnTest::FakeScriptHost host;
    TbnTest::DialogResponder answers;
    Window one;
    host.setMode("quiet");
    one.w.connectToWord();
    QCOMPARE(answers.messages(), QStringList{pleaseEnsure});
    host.setMode("");
    host.setDocument("");
    one.w.connectToPowerpoint();
    QCOMPARE(answers.messages(), QStringList({pleaseEnsure, pleaseEnsure}));
    QCOMPARE(one.w.connectKind, KvConnectType(0));
    QVERIFY(one.w.currentFile.isEmpty());
}

void TestOfficeLinks::openRelatedFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("given"); // the path handed to openRelatedFile, in the folder
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("current");   // the window's file afterwards, in the folder
    QTest::addColumn<QString>("connected"); // connectedPath afterwards ("=" the given path)
    QTest::addColumn<QString>("message");

    QTest::newRow("empty path") << "" << "<empty>" << false << QStringList{"Mine"} << ""
                                << "" << pleaseEnsure;
    QTest::newRow("missing file")
        << "" << "gone.docx" << false << QStringList{"Mine"} << "" << ""
        << "Unable to connect to %1.  The file was not found.";
    QTest::newRow("a folder is no file")
        << "folder" << "sub" << false << QStringList{"Mine"} << "" << ""
        << "Unable to connect to %1.  The file was not found.";
    QTest::newRow("the document itself")
        << "document" << "marks.tnd" << true << QStringList{"M1", "M2"} << "marks.tnd"
        << "/stored/report.docx" << "";
    QTest::newRow("office file with companion")
        << "companion" << "report.docx" << true << QStringList{"C1"} << "report.docx.tnd" << "="
        << "";
    QTest::newRow("line feed removed")
        << "companion" << "report.docx\n" << true << QStringList{"C1"} << "report.docx.tnd"
        << "report.docx" << "";
    QTest::newRow("suffix compared exactly")
        << "upper" << "MARKS.TND" << true << QStringList{"<new>"} << "MARKS.TND.tnd" << "=" << "";
    QTest::newRow("office file without companion")
        << "plain" << "notes.txt" << true << QStringList{"<new>"} << "notes.txt.tnd" << "=" << "";
    QTest::newRow("without companion, extracted graphs")
        << "extracted" << "report.docx" << true << QStringList{"E1", "E2"} << "report.docx.tnd"
        << "=" << "";
    QTest::newRow("unreadable companion")
        << "bad companion" << "report.docx" << false << QStringList{"Mine"} << "" << ""
        << "Cannot read file %1.tnd.";
}

void TestOfficeLinks::openRelatedFile()
{
    QFETCH(QString, setup);
    QFETCH(QString, given);
    QFETCH(bool, taken);
    QFETCH(QStringList, titles);
    QFETCH(QString, current);
    QFETCH(QString, connected);
    QFETCH(QString, message);

    if (setup == "folder")
        QVERIFY(QDir().mkdir(path("sub")));
    if (setup == "document")
        makeDocument(path("marks.tnd"), {"M1", "M2"}, 1, "/stored/report.docx");
    if (setup == "companion" || setup == "extracted" || setup == "bad companion")
        writeBytes(path("report.docx"), "office");
    if (setup == "companion")
        makeDocument(path("report.docx.tnd"), {"C1"});
    if (setup == "extracted") {
        makeDocument(path("report.docxtnd0000.temp"), {"E1"});
        makeDocument(path("report.docxtnd0001.temp"), {"E2"});
    }
    if (setup == "bad companion")
        writeBytes(path("report.docx.tnd"), "not a document");
    if (setup == "upper")
        writeBytes(path("MARKS.TND"), "not ours");
    if (setup == "plain")
        writeBytes(path("notes.txt"), "notes");

    const QString file = given == "<empty>" ? QString() : path(given);
    const QString plain = QString(file).remove('\n');
    const QByteArray before = plain.isEmpty() ? QByteArray() : fileBytes(plain);
    TbnTest::DialogResponder answers;
    {
        // A new document has the title a new page gets.
        Window fresh;
        titles.replaceInStrings("<new>", pageTitles(fresh.w).value(0));
    }
    Window one;
    setTitles(one.w, {"Mine"});
    QCOMPARE(one.w.openRelatedFile(file), taken);

    QCOMPARE(pageTitles(one.w), titles);
    QCOMPARE(one.w.currentFile, current.isEmpty() ? QString() : path(current));
    const QString expectedPath = connected == "=" ? plain
                                 : connected.startsWith('/') || connected.isEmpty() ? connected
                                                                                    : path(connected);
    QCOMPARE(one.w.connectedPath, expectedPath);
    if (message.isEmpty()) {
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
    } else {
        QCOMPARE(answers.messages().size(), 1);
        QCOMPARE(answers.messages().first(), message.contains("%1") ? message.arg(plain) : message);
    }
    if (taken) {
        // What the window shows is what its file holds.
        QVERIFY(QFile::exists(one.w.currentFile));
        QCOMPARE(storedIn(one.w.currentFile).titles, titles);
        QCOMPARE(one.w.filmStrip->thumbnails()->count(), titles.size());
    }
    if (setup == "extracted") {
        QVERIFY(!QFile::exists(path("report.docxtnd0000.temp")));
        QVERIFY(!QFile::exists(path("report.docxtnd0001.temp")));
    }
    // The office file itself is never written.
    if (setup != "document" && !plain.isEmpty())
        QCOMPARE(fileBytes(plain), before);
}

// The companion is found by name in the office document's folder, where others may write:
// only a regular file there is read; a link (to nowhere or to a document elsewhere), a
// pipe or a folder is refused at once, with the open document kept and nothing written.
void TestOfficeLinks::companionOnlyAsARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to nowhere") << "dangling";
    QTest::newRow("link to a document") << "link";
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("folder") << "folder";
    QTest::newRow("regular file") << "file";
}

void TestOfficeLinks::companionOnlyAsARegularFile()
{
    QFETCH(QString, kind);
    const SharedFolder shared = sharedFolder();
    const QString &office = shared.office;
    const QString &companion = shared.companion;
    const QByteArray &victimBytes = shared.victimBytes;
    if (kind == "dangling")
        QVERIFY(QFile::link(path("victim/planted-by-link.tnd"), companion));
    if (kind == "link")
        QVERIFY(QFile::link(path("victim/other.tnd"), companion));
    if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(companion).constData(), 0600), 0);
    if (kind == "folder")
        QVERIFY(QDir(dir->path()).mkpath("shared/report.txt.tnd"));
    if (kind == "file")
        makeDocument(companion, {"C1"});

    TbnTest::DialogResponder answers;
    Window one;
    setTitles(one.w, {"Mine"});
    bool taken = false;
    TbnTest::withWatchdogOnThisThread([&] { taken = one.w.openRelatedFile(office); });

    if (kind == "file") {
        QVERIFY(taken);
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        QCOMPARE(pageTitles(one.w), QStringList{"C1"});
        QCOMPARE(one.w.currentFile, companion);
        QCOMPARE(one.w.connectedPath, office);
    } else {
        QVERIFY(!taken);
        QCOMPARE(answers.messages(),
                 QStringList{QStringLiteral("Unable to connect to %1.  Its graph document %2 is a "
                                            "link or not a regular file; nothing was read from it "
                                            "or written to it.")
                                 .arg(office, companion)});
        QCOMPARE(pageTitles(one.w), QStringList{"Mine"});
        QVERIFY(one.w.currentFile.isEmpty());
        QVERIFY(one.w.connectedPath.isEmpty());
    }
    // Nothing is written outside the office document's folder, and what is under the
    // companion's name stays what it was.
    QCOMPARE(QDir(path("victim")).entryList(QDir::Files | QDir::System), QStringList{"other.tnd"});
    QCOMPARE(fileBytes(path("victim/other.tnd")), victimBytes);
    QCOMPARE(fileBytes(office), QByteArray("office"));
    const QFileInfo after(companion);
    QCOMPARE(after.isSymLink(), kind == "dangling" || kind == "link");
    QCOMPARE(after.isDir(), kind == "folder");
}

// An attempt that fails leaves the open document's connection as it was: its next save
// must not write another path into it.
void TestOfficeLinks::failedConnectKeepsTheConnectedPath()
{
    TbnTest::DialogResponder answers;
    Window one;
    one.w.connectKind = 1;
    one.w.connectedPath = "/home/t/lesson.docx";
    QVERIFY(!one.w.openRelatedFile(QString()));
    QVERIFY(!one.w.openRelatedFile(path("missing.docx")));
    QCOMPARE(one.w.connectedPath, QStringLiteral("/home/t/lesson.docx"));

    // A Cancel of the save question keeps everything.
    makeDocument(path("other.tnd"), {"O"});
    one.w.document()->pageAt(0)->setModified(true);
    answers.queueMessage(QMessageBox::Cancel);
    QVERIFY(!one.w.openRelatedFile(path("other.tnd")));
    QCOMPARE(one.w.connectedPath, QStringLiteral("/home/t/lesson.docx"));
    QCOMPARE(one.w.document()->count(), 1);
    QVERIFY(one.w.currentFile.isEmpty());
}

void TestOfficeLinks::firstConnectNotWrittenKeepsTheWindow_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("connected document, Connect with file") << "connected";
    QTest::newRow("modified document kept unsaved, Connect with file") << "modified";
    QTest::newRow("command line") << "command line";
}

// A first connect whose companion is made but cannot be written whole (the disk fills up)
// says so and leaves the window with the document, file and connection it had, as when
// the companion cannot even be made; neither the title nor the recent files name the
// companion that was not written, and nothing is left of it on disk.
void TestOfficeLinks::firstConnectNotWrittenKeepsTheWindow()
{
    QFETCH(QString, start);
    const QString report = path("report.docx");
    const QString exam = path("exam.docx");
    writeBytes(report, "r");
    writeBytes(exam, "e");
    const QString examCompanion = exam + ".tnd";
    const QString reportCompanion = report + ".tnd";

    TbnTest::DialogResponder answers;
    answers.setDefaultMessageAnswer(QMessageBox::No);
    KvDialogSeam::setOpenFileHook([&report](const QString &, const QString &, const QString &) {
        return report;
    });
    Tabulon3 w;
    QStringList before;
    if (start == "command line") {
        // As a window started without a file.
        Window plain;
        before = seen(plain.w);
        w.setArguments({exam});
    } else {
        w.setArguments({});
        w.initialize();
        if (start == "connected") {
            w.connectToOther();
            QCOMPARE(w.currentFile, reportCompanion);
            setTitles(w, {"R1", "R2"});
            QVERIFY(w.fileSave());
        } else {
            setTitles(w, {"Mine"});
            w.graphicCollection()->setModified(true);
        }
        before = seen(w);
        QVERIFY(answers.messages().isEmpty());
        KvDialogSeam::setOpenFileHook([&exam](const QString &, const QString &, const QString &) {
            return exam;
        });
    }
    {
        CompanionDiskFull full(examCompanion);
        if (start == "command line")
            w.initialize();
        else
            w.connectToOther();
        QVERIFY(full.engaged());
    }
    // Told once, in the system's words; the settings written under the same limit are told
    // of too.
    QStringList told;
    for (const QString &m : answers.messages())
        if (!m.startsWith("The settings could not be saved"))
            told << m;
    QStringList expected = {QStringLiteral("Cannot write file %1:\n%2. Nothing was written.")
                                .arg(examCompanion, QString::fromLocal8Bit(std::strerror(EFBIG)))};
    if (start == "modified")
        expected.prepend("The file has been modified.\nDo you want to save your changes?");
    QVERIFY2(told == expected, qPrintable(told.join("|")));
    QVERIFY(!QFileInfo(examCompanion).exists() && !QFileInfo(examCompanion).isSymLink());
    // Nor the file it was being written to beside it.
    for (const QString &name : QDir(dir->path()).entryList(QDir::Files | QDir::System | QDir::Hidden))
        QVERIFY2(!name.startsWith(".exam"), qPrintable(name));
    QCOMPARE(seen(w), before);
    for (QAction *a : w.recentFileActions)
        QVERIFY2(!a->isVisible() || !a->data().toString().contains("exam"), qPrintable(a->text()));

    if (start == "connected") {
        // Still connected: a change is saved into the companion it had.
        setTitles(w, {"R1", "R2", "R3"});
        QVERIFY(w.fileSave());
        QCOMPARE(storedIn(reportCompanion).titles, QStringList({"R1", "R2", "R3"}));
        QCOMPARE(storedIn(reportCompanion).path, report);
    }
    // With room again, the connect is made.
    w.connectToOther();
    QCOMPARE(w.currentFile, start == "command line" ? reportCompanion : examCompanion);
}

void TestOfficeLinks::companionReplacedBeforeASave_data()
{
    QTest::addColumn<bool>("existing"); // the companion was there (else made by the connect)
    QTest::addColumn<QString>("kind");
    QTest::newRow("made, link to a document elsewhere") << false << "link elsewhere";
    QTest::newRow("made, link to a document beside it") << false << "link beside";
    QTest::newRow("made, link to nowhere") << false << "dangling";
    QTest::newRow("made, another regular file") << false << "other file";
    QTest::newRow("opened, link to a document elsewhere") << true << "link elsewhere";
    QTest::newRow("opened, another regular file") << true << "other file";
}

// A link or another file put in the companion's place after the connect, between two
// saves, is neither written through nor replaced: the save is refused and says why, and
// every file keeps its bytes.
void TestOfficeLinks::companionReplacedBeforeASave()
{
    QFETCH(bool, existing);
    QFETCH(QString, kind);
    const SharedFolder shared = sharedFolder();
    const QString &office = shared.office;
    const QString &companion = shared.companion;
    const QByteArray &victimBytes = shared.victimBytes;
    if (existing)
        makeDocument(companion, {"C1"});
    makeDocument(path("shared/beside.tnd"), {"B1"});
    const QByteArray besideBytes = fileBytes(path("shared/beside.tnd"));

    TbnTest::DialogResponder answers;
    Window one;
    setTitles(one.w, {"Mine"});
    QVERIFY(one.w.openRelatedFile(office));
    QCOMPARE(one.w.currentFile, companion);
    // Saves go on as long as the companion stays where it is.
    one.w.document()->pageAt(0)->document()->options.title = "First";
    QVERIFY(one.w.fileSave());
    QCOMPARE(storedIn(companion).titles, QStringList{"First"});
    QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));

    QVERIFY(QFile::remove(companion));
    QByteArray otherBytes;
    if (kind == "link elsewhere")
        QVERIFY(QFile::link(path("victim/other.tnd"), companion));
    if (kind == "link beside")
        QVERIFY(QFile::link(path("shared/beside.tnd"), companion));
    if (kind == "dangling")
        QVERIFY(QFile::link(path("victim/planted.tnd"), companion));
    if (kind == "other file") {
        makeDocument(companion, {"Planted"});
        otherBytes = fileBytes(companion);
    }

    one.w.document()->pageAt(0)->document()->options.title = "Second";
    QVERIFY(!one.w.fileSave());
    QCOMPARE(answers.messages(),
             QStringList{QStringLiteral("Cannot write file %1:\nit is no longer the graph document "
                                        "that was made for %2 (another file or a link took its "
                                        "place); nothing was written.")
                             .arg(companion, office)});
    QCOMPARE(fileBytes(path("victim/other.tnd")), victimBytes);
    QCOMPARE(fileBytes(path("shared/beside.tnd")), besideBytes);
    QCOMPARE(QDir(path("victim")).entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList{"other.tnd"});
    QCOMPARE(QDir(path("shared")).entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList({"beside.tnd", "report.txt", "report.txt.tnd"}));
    QCOMPARE(QFileInfo(companion).isSymLink(), kind != "other file");
    if (kind == "other file")
        QCOMPARE(fileBytes(companion), otherBytes);
    QCOMPARE(fileBytes(office), QByteArray("office"));

    if (kind == "other file") {
        // Opened by the user, the document now under that name is theirs and saves as any.
        answers.queueMessage(QMessageBox::No); // the unsaved change is not kept
        one.w.openFile(companion);
        QCOMPARE(pageTitles(one.w), QStringList{"Planted"});
        one.w.document()->pageAt(0)->document()->options.title = "Theirs";
        QVERIFY(one.w.fileSave());
        QCOMPARE(storedIn(companion).titles, QStringList{"Theirs"});
    }
}

void TestOfficeLinks::extractedGraphsKeptUntilSaved_data()
{
    QTest::addColumn<bool>("existing"); // the companion is there already
    QTest::addColumn<QString>("then");  // what the window does after the failed connect
    QTest::newRow("new companion") << false << "";
    QTest::newRow("existing companion") << true << "";
    QTest::newRow("existing companion, saved later") << true << "save";
    QTest::newRow("existing companion, closed unsaved") << true << "close";
    QTest::newRow("existing companion, converted pages deleted, saved") << true << "delete";
    QTest::newRow("existing companion, saved, extracted again, saved") << true << "extract again";
}

// The graphs extracted from the office document are removed from disk only once the
// companion holding them is saved: a save that fails (the disk full) leaves them where
// they were. A new companion that could not be written leaves the window with the document
// it had, the graphs only in their files for the next connect. The first later save that succeeds takes them away, whether the user kept the
// converted pages or deleted them, so the next connect finds each graph once and never one
// the user deleted; a document closed unsaved leaves them for the next connect, which takes
// them then. An extraction file written later under the same name is not taken by a save.
void TestOfficeLinks::extractedGraphsKeptUntilSaved()
{
    QFETCH(bool, existing);
    QFETCH(QString, then);
    const QString word = path("report.docx");
    const QString companion = word + ".tnd";
    const QStringList numbered = {word + "tnd0000.temp", word + "tnd0001.temp"};
    writeBytes(word, "w");
    if (existing)
        makeDocument(companion, {"Kept"});
    makeDocument(numbered.at(0), {"Extracted 1"});
    makeDocument(numbered.at(1), {"Extracted 2"});
    const QByteArray first = fileBytes(numbered.at(0));
    const QByteArray second = fileBytes(numbered.at(1));
    const QByteArray before = existing ? fileBytes(companion) : QByteArray();
    const QStringList expected = existing ? QStringList({"Kept", "Extracted 1", "Extracted 2"})
                                          : QStringList({"Extracted 1", "Extracted 2"});
    // What the next connect shows.
    QStringList after = expected;

    TbnTest::DialogResponder answers;
    {
        Window one;
        setTitles(one.w, {"Mine"});
        {
            TbnTest::FileSizeLimit limit(64);
            QVERIFY(limit.isSet());
            one.w.openRelatedFile(word);
        }
        // The settings written under the same limit are told of too; the companion's
        // failed save is what this is about.
        const QString refused = QStringLiteral("Cannot write file %1:\n").arg(companion);
        QVERIFY2(std::any_of(answers.messages().cbegin(), answers.messages().cend(),
                             [&refused](const QString &m) { return m.startsWith(refused); }),
                 qPrintable(answers.messages().join("|")));
        QCOMPARE(fileBytes(numbered.at(0)), first);
        QCOMPARE(fileBytes(numbered.at(1)), second);
        if (existing)
            QCOMPARE(fileBytes(companion), before);
        else
            QVERIFY(!QFile::exists(companion));
        QCOMPARE(pageTitles(one.w), existing ? expected : QStringList{"Mine"});

        const int told = answers.messages().size();
        if (then == "save") {
            QVERIFY(one.w.fileSave());
            QVERIFY2(answers.messages().size() == told, qPrintable(answers.messages().join("|")));
            QCOMPARE(storedIn(companion).titles, expected);
            QVERIFY(!QFile::exists(numbered.at(0)));
            QVERIFY(!QFile::exists(numbered.at(1)));
        }
        if (then == "close") {
            // The converted graphs are not kept; what is saved next does not hold them.
            answers.setDefaultMessageAnswer(QMessageBox::No);
            one.w.fileNew();
            answers.setDefaultMessageAnswer(QMessageBox::NoButton);
            QCOMPARE(one.w.document()->count(), 1);
            QVERIFY(one.w.saveFile(path("other.tnd")));
            QCOMPARE(fileBytes(numbered.at(0)), first);
            QCOMPARE(fileBytes(numbered.at(1)), second);
        }
        if (then == "delete") {
            // A page of the user's stays; both converted pages go.
            one.w.newGraphic();
            one.w.document()->pageAt(one.w.document()->count() - 1)->document()->options.title =
                "Added";
            for (int i = one.w.document()->count() - 1; i >= 0; --i)
                if (pageTitles(one.w).at(i).startsWith("Extracted"))
                    one.w.deleteGraphic(one.w.document()->pageAt(i));
            after = existing ? QStringList({"Kept", "Added"}) : QStringList{"Added"};
            QCOMPARE(pageTitles(one.w), after);
            QVERIFY(one.w.fileSave());
            QVERIFY2(answers.messages().size() == told, qPrintable(answers.messages().join("|")));
            QCOMPARE(storedIn(companion).titles, after);
            QVERIFY(!QFile::exists(numbered.at(0)));
            QVERIFY(!QFile::exists(numbered.at(1)));
        }
        if (then == "extract again") {
            QVERIFY(one.w.fileSave());
            QVERIFY(!QFile::exists(numbered.at(0)));
            // A later extraction writes a file of the same name; it is the next connect's.
            makeDocument(numbered.at(0), {"Extracted 3"});
            QVERIFY(one.w.fileSave());
            QVERIFY(QFile::exists(numbered.at(0)));
            after << "Extracted 3";
        }
    }
    const int seen = answers.messages().size();
    Window two;
    QVERIFY(two.w.openRelatedFile(word));
    QVERIFY2(answers.messages().size() == seen, qPrintable(answers.messages().join("|")));
    QCOMPARE(pageTitles(two.w), after);
    QCOMPARE(storedIn(companion).titles, after);
    QVERIFY(!QFile::exists(numbered.at(0)));
    QVERIFY(!QFile::exists(numbered.at(1)));
}

void TestOfficeLinks::connectAgainAfterAFailedConnect_data()
{
    QTest::addColumn<QString>("meanwhile"); // what happens between the two connects
    QTest::newRow("room again") << "";
    QTest::newRow("disk still full") << "full";
    QTest::newRow("a file put in its place") << "file";
    QTest::newRow("a link to nowhere put in its place") << "dangling";
    QTest::newRow("a link to a document put in its place") << "link";
}

// A connect whose first save failed leaves no companion behind and the window with its own
// document; the next connect makes the companion anew, exclusively as the first did, and
// writes it, or takes what was put under its name as any connect does, or says the true
// reason it cannot.
void TestOfficeLinks::connectAgainAfterAFailedConnect()
{
    QFETCH(QString, meanwhile);
    const SharedFolder shared = sharedFolder();
    const QString &office = shared.office;
    const QString &companion = shared.companion;

    TbnTest::DialogResponder answers;
    Window one;
    setTitles(one.w, {"Mine"});
    {
        TbnTest::FileSizeLimit limit(64);
        QVERIFY(limit.isSet());
        QVERIFY(!one.w.openRelatedFile(office));
    }
    QVERIFY(!QFileInfo(companion).exists() && !QFileInfo(companion).isSymLink());
    QVERIFY(one.w.currentFile.isEmpty());
    QCOMPARE(pageTitles(one.w), QStringList{"Mine"});
    const int told = answers.messages().size();

    QByteArray planted;
    if (meanwhile == "file") {
        makeDocument(companion, {"Planted"});
        planted = fileBytes(companion);
    }
    if (meanwhile == "dangling")
        QVERIFY(QFile::link(path("victim/planted.tnd"), companion));
    if (meanwhile == "link")
        QVERIFY(QFile::link(path("victim/other.tnd"), companion));

    const QString cannot = QStringLiteral("Cannot write file %1:\n").arg(companion);
    if (meanwhile.isEmpty()) {
        QVERIFY(one.w.openRelatedFile(office));
        QVERIFY2(answers.messages().size() == told, qPrintable(answers.messages().join("|")));
        QCOMPARE(one.w.currentFile, companion);
        QCOMPARE(storedIn(companion).path, office);
    } else if (meanwhile == "full") {
        {
            TbnTest::FileSizeLimit limit(64);
            QVERIFY(!one.w.openRelatedFile(office));
        }
        // Told again, in the disk's own words, and no empty companion left behind: there is
        // no earlier file to speak of.
        const QStringList said = answers.messages().mid(told);
        QVERIFY2(std::any_of(said.cbegin(), said.cend(),
                             [&cannot](const QString &m) {
                                 return m == cannot + QString::fromLocal8Bit(std::strerror(EFBIG))
                                                 + ". Nothing was written.";
                             }),
                 qPrintable(said.join("|")));
        QVERIFY(!QFileInfo(companion).exists());
        QCOMPARE(pageTitles(one.w), QStringList{"Mine"});
        // With room again the next connect writes it.
        QVERIFY(one.w.openRelatedFile(office));
        QCOMPARE(storedIn(companion).path, office);
    } else if (meanwhile == "file") {
        // A document under the name is the companion now: it is read, not written over.
        QVERIFY(one.w.openRelatedFile(office));
        QCOMPARE(pageTitles(one.w), QStringList{"Planted"});
        QCOMPARE(fileBytes(companion), planted);
    } else {
        QVERIFY(!one.w.openRelatedFile(office));
        QCOMPARE(answers.messages().mid(told),
                 QStringList{QStringLiteral("Unable to connect to %1.  Its graph document %2 is a "
                                            "link or not a regular file; nothing was read from "
                                            "it or written to it.")
                                 .arg(office, companion)});
        QVERIFY(QFileInfo(companion).isSymLink());
        QCOMPARE(pageTitles(one.w), QStringList{"Mine"});
    }
    // Nothing reached another folder, and the office document is as it was.
    QCOMPARE(QDir(path("victim")).entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList{"other.tnd"});
    QCOMPARE(fileBytes(path("victim/other.tnd")), shared.victimBytes);
    QCOMPARE(fileBytes(office), QByteArray("office"));
    for (const QString &m : answers.messages())
        QVERIFY2(!m.contains("no longer the graph document"), qPrintable(m));
}

void TestOfficeLinks::companionReplacedAsItIsSaved_data()
{
    QTest::addColumn<bool>("first"); // the connect's own first save (else a later Save)
    QTest::addColumn<QString>("planted");
    for (const bool first : {true, false}) {
        const char *save = first ? "connect's save, " : "later save, ";
        QTest::newRow(qPrintable(save + QString("another file"))) << first << "file";
        QTest::newRow(qPrintable(save + QString("link to a document beside it"))) << first << "link";
        QTest::newRow(qPrintable(save + QString("link to nowhere beside it"))) << first << "dangling";
        QTest::newRow(qPrintable(save + QString("the companion moved, a link to it")))
            << first << "moved";
    }
}

// A file or a link put under the companion's name after the save looked at it, before its
// save file is opened, is neither written through nor over, nor removed: the save is refused
// and says why. The connect's save leaves nothing of its own under the name.
void TestOfficeLinks::companionReplacedAsItIsSaved()
{
    QFETCH(bool, first);
    QFETCH(QString, planted);
    const SharedFolder shared = sharedFolder();
    const QString &office = shared.office;
    const QString &companion = shared.companion;
    makeDocument(path("shared/beside.tnd"), {"B1"});
    const QByteArray besideBytes = fileBytes(path("shared/beside.tnd"));

    static QString plantAt, plantKind, besidePath, movedPath, nowherePath;
    static QByteArray movedBytes;
    plantAt.clear();
    plantKind = planted;
    besidePath = path("shared/beside.tnd");
    movedPath = path("shared/moved.tnd");
    nowherePath = path("shared/nowhere.tnd");
    movedBytes.clear();
    auto *savedOpening = KvMainWindow::companionSaveOpening;
    KvMainWindow::companionSaveOpening = [](const QString &name) {
        if (name != plantAt)
            return;
        plantAt.clear(); // once
        // The connect's own save finds nothing under the name yet: the companion is put
        // there only with the whole document.
        const bool there = QFileInfo::exists(name) || QFileInfo(name).isSymLink();
        if (plantKind == "moved") {
            if (there) {
                movedBytes = fileBytes(name);
                QVERIFY(QFile::rename(name, movedPath));
            } else {
                movedBytes = "a document of someone else's";
                writeBytes(movedPath, movedBytes);
            }
            QVERIFY(QFile::link(movedPath, name));
            return;
        }
        if (there)
            QVERIFY(QFile::remove(name));
        if (plantKind == "file")
            writeBytes(name, "planted");
        if (plantKind == "link")
            QVERIFY(QFile::link(besidePath, name));
        if (plantKind == "dangling")
            QVERIFY(QFile::link(nowherePath, name));
    };

    TbnTest::DialogResponder answers;
    Window one;
    setTitles(one.w, {"Mine"});
    if (first) {
        plantAt = companion;
        QVERIFY(!one.w.openRelatedFile(office));
    } else {
        QVERIFY(one.w.openRelatedFile(office));
        QVERIFY(answers.messages().isEmpty());
        plantAt = companion;
        one.w.document()->pageAt(0)->document()->options.title = "Second";
        QVERIFY(!one.w.fileSave());
    }
    KvMainWindow::companionSaveOpening = savedOpening;
    QVERIFY(plantAt.isEmpty());
    QCOMPARE(answers.messages(),
             QStringList{QStringLiteral("Cannot write file %1:\nit is no longer the graph document "
                                        "that was made for %2 (another file or a link took its "
                                        "place); nothing was written.")
                             .arg(companion, office)});
    QCOMPARE(QFileInfo(companion).isSymLink(), planted != "file");
    if (planted == "file")
        QCOMPARE(fileBytes(companion), QByteArray("planted"));
    if (planted == "link")
        QCOMPARE(QFileInfo(companion).symLinkTarget(), besidePath);
    if (planted == "dangling")
        QCOMPARE(QFileInfo(companion).symLinkTarget(), nowherePath);
    if (planted == "moved") {
        QCOMPARE(QFileInfo(companion).symLinkTarget(), movedPath);
        QCOMPARE(fileBytes(movedPath), movedBytes);
    }
    QCOMPARE(fileBytes(besidePath), besideBytes);
    QStringList files = {"beside.tnd", "report.txt", "report.txt.tnd"};
    if (planted == "moved")
        files.insert(1, "moved.tnd");
    QCOMPARE(QDir(path("shared")).entryList(QDir::Files | QDir::System | QDir::Hidden), files);
    QCOMPARE(fileBytes(path("victim/other.tnd")), shared.victimBytes);
    QCOMPARE(fileBytes(office), QByteArray("office"));
}

namespace {

// Values typed into column A of the first page, one a row from the top.
void typeValues(Tabulon3 &w, const QVector<double> &values)
{
    TabulonData3 *page = w.document()->pageAt(0)->document();
    for (int row = 0; row < values.size(); ++row)
        page->columns[0].setValue(row, values.at(row));
    w.graphicCollection()->setModified(true);
}

// The values column A of the first page holds in a document file (none when it cannot be read).
QVector<double> valuesIn(const QString &file)
{
    Window check;
    QVector<double> values;
    if (!check.w.loadFile(file, check.w.document(), nullptr))
        return values;
    const TabulonColumn3 &column = check.w.document()->pageAt(0)->document()->columns[0];
    for (int row = 0; row < column.rowCount(); ++row)
        values << column.cellForRow(row).value;
    return values;
}

// What the window told of its saves: the settings written under a size limit are told of
// too, and are not what these tests are about.
QStringList toldOfSaves(const TbnTest::DialogResponder &answers)
{
    QStringList told;
    for (const QString &m : answers.messages())
        if (!m.startsWith("The settings could not be saved"))
            told << m;
    return told;
}

// For the life of the object a document and its folder may be read and not written; then
// both may be written again. A user's save stops at the read-only file; root passes over a
// file's permissions entirely and, held to them, is stopped by the folder that takes no new
// file, since a companion is never written in place. Either way the save really fails.
class ReadOnlyForAWhile
{
public:
    ReadOnlyForAWhile(const QString &folder, const QString &file) : folder(folder), file(file)
    {
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~ReadOnlyForAWhile()
    {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                        | QFile::ReadOther);
    }
    ReadOnlyForAWhile(const ReadOnlyForAWhile &) = delete;
    ReadOnlyForAWhile &operator=(const ReadOnlyForAWhile &) = delete;

private:
    QString folder, file;
};

} // namespace

void TestOfficeLinks::saveAfterAFailedSave_data()
{
    QTest::addColumn<QString>("connect"); // how the document was connected; "" for none
    QTest::addColumn<QString>("cause");   // why one save fails
    for (const QString connect : {"file", "Word", ""})
        for (const QString cause : {"folder moved away", "disk full", "read-only",
                                    "disk full, file moved aside meanwhile",
                                    "read-only, file moved aside meanwhile"}) {
            const QString document =
                connect.isEmpty() ? QStringLiteral("plain document") : connect + " companion";
            QTest::newRow(qPrintable(document + ", " + cause)) << connect << cause;
        }
}

// A save that failed is no reason for the next one to fail: once the folder is back, the
// disk has room or the file may be written again, the next save writes the document with
// the values typed since, the companion of a connected document as any other, and so does
// every later save, the one the window makes as it closes included. Nothing is written
// while the cause lasts. A file moved aside for a while (to be copied, say) and put back
// once the save has failed is the very file again.
void TestOfficeLinks::saveAfterAFailedSave()
{
    QFETCH(QString, connect);
    QFETCH(QString, cause);
    const QString folder = path("office");
    const QString gone = path("office_gone");
    QVERIFY(QDir().mkpath(folder));
    const QString office = folder + "/lesson.docx";
    writeBytes(office, "word processor bytes");
    const QString file = connect.isEmpty() ? folder + "/lesson.tnd" : office + ".tnd";

    TbnTest::FakeScriptHost host;
    QVERIFY(host.isValid());
    host.setDocument(office);
    TbnTest::DialogResponder answers;
    answers.setOpenFileAnswer(office);
    Window one;
    if (connect == "file")
        one.w.connectToOther();
    else if (connect == "Word")
        one.w.connectToWord();
    else
        QVERIFY(one.w.saveFile(file));
    QCOMPARE(one.w.currentFile, file);
    QCOMPARE(one.w.autoSaveOnChange, !connect.isEmpty());
    one.w.show();
    typeValues(one.w, {12});
    QVERIFY(one.w.fileSave());
    QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
    QCOMPARE(valuesIn(file), QVector<double>{12});
    const QByteArray first = fileBytes(file);

    typeValues(one.w, {12, 15});
    const bool aside = cause.endsWith("moved aside meanwhile");
    const QString asideFile = path("aside.tnd");
    if (aside)
        QVERIFY(QFile::rename(file, asideFile));
    bool saved = true;
    if (cause == "folder moved away") {
        QVERIFY(QDir().rename(folder, gone));
        saved = one.w.fileSave();
        QVERIFY(QDir().rename(gone, folder));
    } else if (cause.startsWith("disk full")) {
        TbnTest::FileSizeLimit limit(64);
        QVERIFY(limit.isSet());
        saved = one.w.fileSave();
    } else {
        ReadOnlyForAWhile readOnly(folder, file);
        TbnTest::FolderPermissionsHold hold;
        QVERIFY(hold.holds());
        QVERIFY(!TbnTest::FolderPermissionsHold::canMakeFileIn(folder));
        saved = one.w.fileSave();
    }
    QVERIFY(!saved);
    if (aside) {
        QVERIFY(!QFileInfo(file).exists() && !QFileInfo(file).isSymLink());
        QCOMPARE(fileBytes(asideFile), first);
        QVERIFY(QFile::rename(asideFile, file));
    }
    const QStringList told = toldOfSaves(answers);
    QCOMPARE(told.size(), 1);
    const QString cannot = QStringLiteral("Cannot write file %1:\n").arg(file);
    QVERIFY2(told.at(0).startsWith(cannot), qPrintable(told.at(0)));
    if (cause == "folder moved away" && !connect.isEmpty())
        QCOMPARE(told.at(0), cannot + QString::fromLocal8Bit(std::strerror(ENOENT))
                                 + ". Nothing was written.");
    if (cause.startsWith("disk full"))
        QCOMPARE(told.at(0), cannot + QString::fromLocal8Bit(std::strerror(EFBIG))
                                 + (aside ? ". Nothing was written."
                                          : ". Any earlier file of that name is kept as it was."));
    QCOMPARE(fileBytes(file), first);
    QVERIFY(one.w.graphicCollection()->isModified());

    // The cause gone, the values typed meanwhile are saved.
    QVERIFY(one.w.fileSave());
    QCOMPARE(toldOfSaves(answers), told);
    QCOMPARE(valuesIn(file), QVector<double>({12, 15}));
    QVERIFY(!one.w.graphicCollection()->isModified());
    QCOMPARE(one.w.currentFile, file);
    typeValues(one.w, {12, 15, 19});
    QVERIFY(one.w.fileSave());
    QCOMPARE(valuesIn(file), QVector<double>({12, 15, 19}));
    QVERIFY(one.w.close());
    QCOMPARE(toldOfSaves(answers), told);
    QCOMPARE(valuesIn(file), QVector<double>({12, 15, 19}));
    if (!connect.isEmpty())
        QCOMPARE(storedIn(file).path, office);
    QCOMPARE(fileBytes(office), QByteArray("word processor bytes"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList({QFileInfo(office).fileName(), QFileInfo(file).fileName()}));
}

void TestOfficeLinks::companionFoundAgainAfterAFailedSave_data()
{
    QTest::addColumn<QString>("found"); // what is under the companion's name when it is saved
    QTest::newRow("folder made anew, empty") << "nothing";
    QTest::newRow("folder made anew, another file in it") << "file in new folder";
    QTest::newRow("folder made anew, a link to the companion") << "link in new folder";
    QTest::newRow("folder back, companion replaced by another file") << "file";
    QTest::newRow("folder back, companion replaced by a link to it") << "link";
}

// While the folder of a connected document was away a save failed; what is found under the
// companion's name then decides the next save as it would have without that failure: with
// nothing there the companion is made anew, and another file or a link, even one to the very
// file made for the document, is neither written nor written through.
void TestOfficeLinks::companionFoundAgainAfterAFailedSave()
{
    QFETCH(QString, found);
    const QString folder = path("office");
    const QString gone = path("office_gone");
    QVERIFY(QDir().mkpath(folder));
    const QString office = folder + "/lesson.docx";
    writeBytes(office, "o");
    const QString companion = office + ".tnd";

    TbnTest::DialogResponder answers;
    answers.setOpenFileAnswer(office);
    Window one;
    one.w.connectToOther();
    QCOMPARE(one.w.currentFile, companion);
    typeValues(one.w, {12});
    QVERIFY(one.w.fileSave());
    const QByteArray made = fileBytes(companion);

    QVERIFY(QDir().rename(folder, gone));
    typeValues(one.w, {12, 15});
    QVERIFY(!one.w.fileSave());
    QCOMPARE(answers.messages().size(), 1);

    // The file made for the document stays, so that no file made later takes its inode.
    const QString away = gone + "/lesson.docx.tnd";
    const QString kept = path("kept.tnd");
    QString madeNow = away;
    QByteArray planted;
    if (found.endsWith("in new folder") || found == "nothing") {
        QVERIFY(QDir().mkpath(folder));
        if (found == "file in new folder") {
            makeDocument(companion, {"Planted"});
            planted = fileBytes(companion);
        }
        if (found == "link in new folder")
            QVERIFY(QFile::link(away, companion));
    } else {
        QVERIFY(QFile::rename(away, kept));
        madeNow = kept;
        if (found == "file") {
            makeDocument(away, {"Planted"});
            planted = fileBytes(away);
        }
        if (found == "link")
            QVERIFY(QFile::link(kept, away));
        QVERIFY(QDir().rename(gone, folder));
    }

    const bool saved = one.w.fileSave();
    QCOMPARE(fileBytes(madeNow), made);
    if (found == "nothing") {
        QVERIFY(saved);
        QCOMPARE(answers.messages().size(), 1);
        QCOMPARE(valuesIn(companion), QVector<double>({12, 15}));
        QCOMPARE(storedIn(companion).path, office);
        return;
    }
    QVERIFY(!saved);
    QCOMPARE(answers.messages().mid(1),
             QStringList{QStringLiteral("Cannot write file %1:\nit is no longer the graph document "
                                        "that was made for %2 (another file or a link took its "
                                        "place); nothing was written.")
                             .arg(companion, office)});
    QCOMPARE(QFileInfo(companion).isSymLink(), found.startsWith("link"));
    if (found.startsWith("link"))
        QCOMPARE(QFileInfo(companion).symLinkTarget(), madeNow);
    else
        QCOMPARE(fileBytes(companion), planted);
}

void TestOfficeLinks::closeWhoseSaveFails_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("close"); // the answer to the question whether to close unsaved
    QTest::newRow("companion saved by another window, closed") << "other window" << true;
    QTest::newRow("companion saved by another window, kept open") << "other window" << false;
    QTest::newRow("disk full, closed") << "full" << true;
    QTest::newRow("disk full, kept open") << "full" << false;
    QTest::newRow("modified document saved on Yes, disk full, closed") << "modified" << true;
    QTest::newRow("modified document saved on Yes, disk full, kept open") << "modified" << false;
}

// A close whose save cannot be made says why and asks whether to close without saving; the
// answer is followed, and nothing is written. A window kept open asks again at the next close.
void TestOfficeLinks::closeWhoseSaveFails()
{
    QFETCH(QString, cause);
    QFETCH(bool, close);
    const QString office = path("report.docx");
    const QString companion = office + ".tnd";
    writeBytes(office, "w");
    const bool connected = cause != "modified";
    const QString file = connected ? companion : path("plain.tnd");
    makeDocument(file, {"C1"}, connected ? 1 : 0, connected ? office : QString());

    TbnTest::DialogResponder answers;
    Window one;
    if (connected) {
        QVERIFY(one.w.openRelatedFile(office));
        QVERIFY(one.w.autoSaveOnChange);
    } else {
        one.w.openFile(file);
        QCOMPARE(one.w.currentFile, file);
    }
    one.w.show();
    one.w.document()->pageAt(0)->document()->options.title = "Unsaved";
    if (cause == "other window") {
        // Started on the same document, the other window saves it as it closes.
        Window two;
        QVERIFY(two.w.openRelatedFile(office));
        two.w.document()->pageAt(0)->document()->options.title = "Other";
        two.w.show();
        QVERIFY(two.w.close());
    }
    const QByteArray before = fileBytes(file);
    QVERIFY(answers.messages().isEmpty());

    const QString why =
        cause == "other window"
            ? QStringLiteral("it is no longer the graph document that was made for %1 (another "
                             "file or a link took its place); nothing was written.")
                  .arg(office)
            : QString::fromLocal8Bit(std::strerror(EFBIG))
                  + ". Any earlier file of that name is kept as it was.";
    const QString question = QStringLiteral("Cannot write file %1:\n%2\n\nDo you want to close "
                                            "without saving?")
                                 .arg(file, why);
    const QString saveQuestion =
        QStringLiteral("The file has been modified.\nDo you want to save your changes?");
    bool closed = false;
    {
        TbnTest::FileSizeLimit limit(cause == "full" || cause == "modified" ? 64 : 1 << 30);
        QVERIFY(limit.isSet());
        // The close writes the settings first; the window tells of their failure once, before
        // the answers below are asked for.
        {
            KvSettings settings;
            settings.setValue("mainWindowState", QByteArray("x"));
        }
        if (cause == "modified") {
            one.w.graphicCollection()->setModified(true);
            answers.queueMessage(QMessageBox::Yes);
        }
        answers.queueMessage(close ? QMessageBox::Yes : QMessageBox::No);
        closed = one.w.close();
    }
    // The settings written under the same limit are told of too; these are the close's.
    auto ofTheClose = [&answers] {
        QStringList said;
        for (const QString &m : answers.messages())
            if (!m.startsWith("The settings could not be saved"))
                said << m;
        return said;
    };
    QStringList expected = {question};
    if (cause == "modified")
        expected.prepend(saveQuestion);
    QCOMPARE(ofTheClose(), expected);
    QCOMPARE(closed, close);
    QCOMPARE(one.w.isVisible(), !close);
    QCOMPARE(fileBytes(file), before);
    if (close)
        return;

    // Kept open, the window is asked about again at the next close, which is followed.
    if (cause == "modified")
        answers.queueMessage(QMessageBox::Yes);
    answers.queueMessage(QMessageBox::Yes);
    {
        TbnTest::FileSizeLimit limit(cause == "full" || cause == "modified" ? 64 : 1 << 30);
        closed = one.w.close();
    }
    QVERIFY(closed);
    QCOMPARE(ofTheClose(), expected + expected);
    QCOMPARE(fileBytes(file), before);
}

// A connected document is saved at every change of page; a disk that stays full is told of
// once, not at every save made without the user asking. A Save of the user's tells it again,
// and so does an automatic save once a save has succeeded in between.
void TestOfficeLinks::sameFailureToldOnce()
{
    const QString office = path("report.docx");
    const QString companion = office + ".tnd";
    writeBytes(office, "w");
    makeDocument(companion, {"C1", "C2", "C3"}, 1, office);
    const QByteArray before = fileBytes(companion);
    const QString told = QStringLiteral("Cannot write file %1:\n%2. Any earlier file of that name "
                                        "is kept as it was.")
                             .arg(companion, QString::fromLocal8Bit(std::strerror(EFBIG)));

    TbnTest::DialogResponder answers;
    auto failures = [&answers] {
        QStringList said;
        for (const QString &m : answers.messages())
            if (m.startsWith("Cannot write file"))
                said << m;
        return said;
    };
    Tabulon3 w;
    w.setArguments({office});
    {
        TbnTest::FileSizeLimit limit(64);
        QVERIFY(limit.isSet());
        // The start saves the document more than once.
        w.initialize();
        QCOMPARE(failures(), QStringList{told});
        // So does every change of page, a new page and a copy of the picture.
        w.changeSelection(w.document()->pageAt(1));
        w.changeSelection(w.document()->pageAt(2));
        w.newGraphic();
        w.editCopy();
        w.grabConnectedPicture();
        QCOMPARE(failures(), QStringList{told});
        // The user's Save and Save As are told.
        QVERIFY(!w.fileSave());
        QCOMPARE(failures(), QStringList({told, told}));
        answers.setSaveFileAnswer(companion);
        QVERIFY(!w.fileSaveAs());
        QCOMPARE(failures(), QStringList({told, told, told}));
        w.changeSelection(w.document()->pageAt(0));
        QCOMPARE(failures(), QStringList({told, told, told}));
    }
    QCOMPARE(fileBytes(companion), before);
    // With room again a save succeeds; the next failure is told.
    w.changeSelection(w.document()->pageAt(1));
    QCOMPARE(storedIn(companion).titles.size(), 4);
    {
        TbnTest::FileSizeLimit limit(64);
        w.changeSelection(w.document()->pageAt(2));
        w.changeSelection(w.document()->pageAt(3));
    }
    QCOMPARE(failures(), QStringList({told, told, told, told}));
}

void TestOfficeLinks::toolBarAfterAConversion_data()
{
    QTest::addColumn<bool>("existing"); // a companion connected to the word processor
    QTest::addColumn<bool>("full");     // the conversion's save fails
    QTest::newRow("new companion") << false << false;
    QTest::newRow("new companion, save failed") << false << true;
    QTest::newRow("connected companion") << true << false;
    QTest::newRow("connected companion, save failed") << true << true;
}

// A document named on the command line whose graphs are converted ends with the toolbar of
// its connection, not the embedding editor's it had while converting, whether or not the
// conversion's save succeeded.
void TestOfficeLinks::toolBarAfterAConversion()
{
    QFETCH(bool, existing);
    QFETCH(bool, full);
    const QString word = path("report.docx");
    writeBytes(word, "w");
    if (existing)
        makeDocument(word + ".tnd", {"Kept"}, 1, word);
    makeDocument(word + "tnd0000.temp", {"Extracted 1"});
    makeDocument(word + "tnd0001.temp", {"Extracted 2"});

    TbnTest::DialogResponder answers;
    Tabulon3 w;
    w.setArguments({word});
    {
        TbnTest::FileSizeLimit limit(full ? 64 : 1 << 30);
        QVERIFY(limit.isSet());
        w.initialize();
    }
    QCOMPARE(w.oleMode, KvMainWindow::OleNone);
    QCOMPARE(w.connectKind, KvConnectType(existing ? 1 : 0));
    QStringList shown;
    for (QAction *a : w.toolsToolBar->actions())
        shown << (a->isSeparator() ? QStringLiteral("|") : a->text());
    // Two pages or more: the page commands are there; connected: the return pair too. A new
    // companion that could not be written leaves the window as it started, with one page.
    const QStringList expected =
        existing ? QStringList({"Add Graphic to File", "Add Copy of Current Graphic to File", "Cut",
                                "Copy", "Paste", "Connect with file...", "Copy Graphic and Return",
                                "Return without Update", "|", "About Tabulon..."})
        : full   ? QStringList({"New", "Open...", "Save", "Print", "Cut", "Copy", "Paste",
                                "Connect with file...", "|", "About Tabulon..."})
                 : QStringList({"New", "Open...", "Save", "Print", "Add Graphic to File",
                                "Add Copy of Current Graphic to File", "Cut", "Copy", "Paste",
                                "Connect with file...", "|", "About Tabulon..."});
    QCOMPARE(shown, expected);
    QCOMPARE(w.openFolderAct->isEnabled(), existing);
    QVERIFY(!w.windowTitle().contains("Inserted Object"));
}

// A command-line path that is not there is reported, and the window still has a page to
// work on; an office document given there opens its companion.
void TestOfficeLinks::commandLinePathThatIsNotThere()
{
    TbnTest::DialogResponder answers;
    {
        Tabulon3 w;
        w.setArguments({path("gone.tnd")});
        w.initialize();
        QCOMPARE(answers.messages(),
                 QStringList{"Unable to connect to " + path("gone.tnd") + ".  The file was not found."});
        QCOMPARE(w.document()->count(), 1);
        QVERIFY(w.currentFile.isEmpty());
    }
    writeBytes(path("report.docx"), "w");
    makeDocument(path("report.docx.tnd"), {"R1", "R2"}, 1, path("report.docx"));
    Tabulon3 w;
    w.setArguments({path("report.docx")});
    w.initialize();
    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(pageTitles(w), QStringList({"R1", "R2"}));
    QCOMPARE(w.connectKind, KvConnectType(1));
    QCOMPARE(w.currentFile, path("report.docx.tnd"));
}

// The connect-data file: one line, an absolute path, read once.
void TestOfficeLinks::readConnectData_data()
{
    QTest::addColumn<QByteArray>("content"); // "%1" stands for an existing document
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("message"); // "" none, "refused", or the text
    QTest::newRow("CR LF") << QByteArray("%1\r\n") << true << "";
    QTest::newRow("LF") << QByteArray("%1\n") << true << "";
    QTest::newRow("no line end") << QByteArray("%1") << true << "";
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf%1\r\n") << true << "";
    QTest::newRow("empty line") << QByteArray("\r\n") << false << pleaseEnsure;
    QTest::newRow("empty file") << QByteArray() << false << pleaseEnsure;
    QTest::newRow("two lines") << QByteArray("%1\r\n%1\r\n") << false << "refused";
    QTest::newRow("a blank line more") << QByteArray("%1\r\n\r\n") << false << "refused";
    QTest::newRow("relative") << QByteArray("report.docx\r\n") << false << "refused";
    QTest::newRow("Windows path") << QByteArray("C:\\Users\\t\\report.docx\r\n") << false
                                  << "refused";
    QTest::newRow("NUL inside") << QByteArray("%1\0.exe\r\n", 9) << false << "refused";
    QTest::newRow("too large") << "/" + QByteArray(70000, 'a') << false << "refused";
    QTest::newRow("missing document")
        << QByteArray("/nonexistent/report.docx\r\n") << false
        << "Unable to connect to /nonexistent/report.docx.  The file was not found.";
}

void TestOfficeLinks::readConnectData()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, opened);
    QFETCH(QString, message);
    const QString word = path("report.docx");
    writeBytes(word, "w");
    content.replace("%1", word.toUtf8());
    writeBytes(connectDataFile(), content);

    TbnTest::DialogResponder answers;
    Window one;
    setTitles(one.w, {"Mine"});
    QCOMPARE(one.w.readConnectData(), opened);
    QVERIFY(!QFile::exists(connectDataFile()));
    if (opened) {
        QCOMPARE(one.w.currentFile, word + ".tnd");
        QCOMPARE(one.w.connectedPath, word);
    } else {
        QCOMPARE(pageTitles(one.w), QStringList{"Mine"});
        QVERIFY(one.w.connectedPath.isEmpty());
    }
    if (message.isEmpty()) {
        QVERIFY(answers.messages().isEmpty());
    } else {
        QCOMPARE(answers.messages().size(), 1);
        if (message == "refused")
            QVERIFY2(answers.messages().first().contains("did not hand over"),
                     qPrintable(answers.messages().first()));
        else
            QCOMPARE(answers.messages().first(), message);
    }
    // Read once: nothing is left for the next time.
    QVERIFY(!one.w.readConnectData());
    QCOMPARE(answers.messages().size(), message.isEmpty() ? 0 : 1);
}

void TestOfficeLinks::connectDataBehindALinkIsRefused()
{
    const QString word = path("report.docx");
    writeBytes(word, "w");
    const QString target = path("planted.dat");
    writeBytes(target, word.toUtf8() + "\r\n");
    QVERIFY(QFile::link(target, connectDataFile()));
    TbnTest::DialogResponder answers;
    Window one;
    QVERIFY(!one.w.readConnectData());
    QCOMPARE(answers.messages().size(), 1);
    QVERIFY(!QFileInfo(connectDataFile()).isSymLink());
    QVERIFY(QFile::exists(target));
    QVERIFY(one.w.currentFile.isEmpty());
}

// Back from another program after more than a second: a document handed over is opened.
void TestOfficeLinks::focusPickUpOpensTheHandedOverDocument()
{
    static qint64 now = 0;
    auto *saved = KvMainWindow::focusClock;
    KvMainWindow::focusClock = [] { return now; };
    const QString word = path("report.docx");
    writeBytes(word, "w");
    TbnTest::DialogResponder answers;
    Window one;
    QWidget inside;
    now = 10000;
    one.w.focusChanged(&inside, nullptr);
    writeBytes(connectDataFile(), word.toUtf8() + "\r\n");
    now = 10500; // half a second: nothing is looked at
    one.w.focusChanged(nullptr, &inside);
    QVERIFY(QFile::exists(connectDataFile()));
    one.w.focusChanged(&inside, nullptr);
    now = 12500;
    one.w.focusChanged(nullptr, &inside);
    KvMainWindow::focusClock = saved;
    QVERIFY(!QFile::exists(connectDataFile()));
    QCOMPARE(one.w.currentFile, word + ".tnd");
    QVERIFY(answers.messages().isEmpty());
}

namespace {

// The document handed over is taken as the window gets the focus back from another program.
void pickUpOnFocus(Tabulon3 &w)
{
    static qint64 now = 0;
    auto *saved = KvMainWindow::focusClock;
    KvMainWindow::focusClock = [] { return now; };
    QWidget inside;
    now = 10000;
    w.focusChanged(&inside, nullptr);
    now = 12500;
    w.focusChanged(nullptr, &inside);
    KvMainWindow::focusClock = saved;
}

} // namespace

void TestOfficeLinks::connectToADocumentWithExtractionsAsksNoName_data()
{
    QTest::addColumn<bool>("connected"); // the window is connected to another document first
    QTest::addColumn<QString>("command");
    // The second extraction file is a graph document that was itself another Word
    // document's companion, saved with that connection.
    QTest::addColumn<bool>("connectedExtraction");
    QTest::newRow("connected window, Connect with Word Document") << true << "Word" << false;
    QTest::newRow("connected window, Connect with file") << true << "file" << false;
    QTest::newRow("connected window, document handed over on the focus") << true << "focus" << false;
    QTest::newRow("window not connected, Connect with Word Document") << false << "Word" << false;
    QTest::newRow("connected window, Word, a companion extracted") << true << "Word" << true;
    QTest::newRow("connected window, file, a companion extracted") << true << "file" << true;
    QTest::newRow("window not connected, Word, a companion extracted") << false << "Word" << true;
    QTest::newRow("window not connected, file, a companion extracted") << false << "file" << true;
}

// A document with graphs extracted beside it and no companion yet: whether the window is
// connected to another document or not, the companion is made under the document's name
// with the extracted graphs and saved at once. No file name is asked for, and at no moment
// is an empty or partial companion on disk; the other document's companion keeps its own.
void TestOfficeLinks::connectToADocumentWithExtractionsAsksNoName()
{
    QFETCH(bool, connected);
    QFETCH(QString, command);
    QFETCH(bool, connectedExtraction);
    TbnTest::FakeScriptHost host;
    const QString eight = path("lesson8.docx");
    const QString nine = path("lesson9.docx");
    const QString nineCompanion = nine + ".tnd";
    writeBytes(eight, "8");
    writeBytes(nine, "9");
    makeDocument(nine + "tnd0000.temp", {"Nine A", "Nine B"});
    QStringList nineTitles = {"Nine A", "Nine B"};
    if (connectedExtraction) {
        makeDocument(nine + "tnd0001.temp", {"Taken over"}, 1, path("elsewhere/lesson.docx"));
        nineTitles << "Taken over";
    }

    TbnTest::DialogResponder answers;
    // Every moment the user could see: each question, each file dialog, and the save's
    // own opening of the companion.
    static QStringList companionSeen;
    static QString watched;
    companionSeen.clear();
    watched = nineCompanion;
    auto look = [](const QString &moment) {
        const QFileInfo info(watched);
        if (info.isSymLink() || (info.exists() && info.size() == 0))
            companionSeen << moment + ": " + QString::number(info.size()) + " bytes";
    };
    int namesAsked = 0;
    KvDialogSeam::setSaveFileHook([&](const QString &, const QString &, const QString &) {
        ++namesAsked;
        look("name asked");
        return QString();
    });
    QStringList said;
    KvDialogSeam::setMessageHook([&](QMessageBox::Icon, const QString &, const QString &text,
                                     QMessageBox::StandardButtons, QMessageBox::StandardButton) {
        said << text;
        look("message");
        return QMessageBox::Ok;
    });
    auto *savedOpening = KvMainWindow::companionSaveOpening;
    KvMainWindow::companionSaveOpening = [](const QString &name) {
        const QFileInfo info(watched);
        if (name == watched && (info.isSymLink() || (info.exists() && info.size() == 0)))
            companionSeen << "save opening: " + QString::number(info.size()) + " bytes";
    };

    Window one;
    KvConnectType kind = command == "file" ? 5 : 1;
    if (connected) {
        host.setDocument(eight);
        one.w.connectToWord();
        setTitles(one.w, {"Eight"});
        QVERIFY(one.w.fileSave());
        QCOMPARE(one.w.currentFile, eight + ".tnd");
    } else {
        setTitles(one.w, {"Unsaved"});
    }
    const QByteArray eightBytes = connected ? fileBytes(eight + ".tnd") : QByteArray();

    host.setDocument(nine);
    if (command == "Word") {
        one.w.connectToWord();
    } else if (command == "file") {
        KvDialogSeam::setOpenFileHook(
            [&nine](const QString &, const QString &, const QString &) { return nine; });
        one.w.connectToOther();
    } else {
        writeBytes(connectDataFile(), nine.toUtf8() + "\r\n");
        pickUpOnFocus(one.w);
        QVERIFY(!QFile::exists(connectDataFile()));
    }
    KvMainWindow::companionSaveOpening = savedOpening;

    QVERIFY2(said.isEmpty(), qPrintable(said.join("|")));
    QCOMPARE(namesAsked, 0);
    QVERIFY2(companionSeen.isEmpty(), qPrintable(companionSeen.join("|")));
    QCOMPARE(one.w.currentFile, nineCompanion);
    QVERIFY2(one.w.windowTitle().contains("lesson9.docx.tnd"), qPrintable(one.w.windowTitle()));
    QCOMPARE(one.w.connectedPath, nine);
    QCOMPARE(one.w.connectKind, kind);
    QVERIFY(one.w.autoSaveOnChange);
    QCOMPARE(pageTitles(one.w), nineTitles);
    const Stored stored = storedIn(nineCompanion);
    QCOMPARE(stored.titles, nineTitles);
    QCOMPARE(stored.kind, kind);
    QCOMPARE(stored.path, nine);
    QVERIFY(one.w.toolsToolBar->actions().contains(one.w.greenTickAct));
    // The extraction file is taken into the companion; nothing else is left beside them.
    QStringList files = {"lesson8.docx", "lesson9.docx", "lesson9.docx.tnd"};
    if (connected)
        files.insert(1, "lesson8.docx.tnd");
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::System | QDir::Hidden), files);
    if (connected) {
        QCOMPARE(fileBytes(eight + ".tnd"), eightBytes);
        QCOMPARE(storedIn(eight + ".tnd").titles, QStringList{"Eight"});
    }

    // Changes go on being saved into the new companion as the user works.
    one.w.newGraphic();
    QCOMPARE(storedIn(nineCompanion).titles.size(), nineTitles.size() + 1);
}

void TestOfficeLinks::connectNotServedSaysWhichDocument_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("cause");
    QTest::newRow("handed over on the focus, open document outdated") << "focus" << "outdated";
    QTest::newRow("Connect with Word Document, open document outdated") << "Word" << "outdated";
    QTest::newRow("handed over on the focus, document missing") << "focus" << "missing";
}

// A connect that cannot be served keeps the window as it was and says which document was
// not connected: the open document could not be saved first (another window saved its
// companion since), or the document handed over is not there.
void TestOfficeLinks::connectNotServedSaysWhichDocument()
{
    QFETCH(QString, command);
    QFETCH(QString, cause);
    TbnTest::FakeScriptHost host;
    const QString one1 = path("lesson1.docx");
    const QString seven = path("lesson7.txt");
    writeBytes(one1, "1");
    if (cause != "missing")
        writeBytes(seven, "7");
    makeDocument(one1 + ".tnd", {"L1"}, 1, one1);

    TbnTest::DialogResponder answers;
    Window one;
    QVERIFY(one.w.openRelatedFile(one1));
    one.w.connectKind = 1;
    if (cause == "outdated") {
        Window two;
        QVERIFY(two.w.openRelatedFile(one1));
        two.w.document()->pageAt(0)->document()->options.title = "Other";
        QVERIFY(two.w.fileSave());
    }
    const QByteArray companionBytes = fileBytes(one1 + ".tnd");
    QVERIFY(answers.messages().isEmpty());

    host.setDocument(seven);
    if (command == "Word") {
        one.w.connectToWord();
    } else {
        writeBytes(connectDataFile(), seven.toUtf8() + "\r\n");
        pickUpOnFocus(one.w);
    }
    QVERIFY(!QFile::exists(connectDataFile()));
    const QStringList said = answers.messages();
    QVERIFY2(!said.isEmpty(), "nothing was said");
    const QString last = said.last();
    QVERIFY2(last.startsWith(QStringLiteral("Unable to connect to %1.  ").arg(seven)),
             qPrintable(said.join("|")));
    if (cause == "outdated")
        QVERIFY2(last.contains("it is no longer the graph document that was made for " + one1),
                 qPrintable(last));
    // The window keeps its document and connection; nothing was written anywhere.
    QCOMPARE(one.w.currentFile, one1 + ".tnd");
    QCOMPARE(one.w.connectedPath, one1);
    QCOMPARE(one.w.connectKind, KvConnectType(1));
    QCOMPARE(pageTitles(one.w), QStringList{"L1"});
    QCOMPARE(fileBytes(one1 + ".tnd"), companionBytes);
    QVERIFY(!QFileInfo::exists(seven + ".tnd"));
}

void TestOfficeLinks::connectToOther()
{
    const QString notes = path("notes.odt");
    writeBytes(notes, "n");
    TbnTest::DialogResponder answers;
    QString caption, filter, start = "unset";
    KvDialogSeam::setOpenFileHook([&](const QString &c, const QString &p, const QString &f) {
        caption = c;
        start = p;
        filter = f;
        return notes;
    });
    KvSettings().setValue("defaultConnect", 6);
    Window one;
    one.w.connectToOther();
    QCOMPARE(caption, QStringLiteral("Connect To File"));
    QCOMPARE(filter, QStringLiteral("Files (*.*)"));
    QVERIFY(start.isEmpty());
    QCOMPARE(one.w.connectKind, KvConnectType(5));
    QCOMPARE(one.w.currentFile, notes + ".tnd");
    QCOMPARE(storedIn(notes + ".tnd").kind, KvConnectType(5));
    QVERIFY(one.w.graphsToolBar->isVisibleTo(&one.w));
    // The default stays.
    QCOMPARE(KvSettings().value("defaultConnect").toInt(), 6);
    QCOMPARE(one.w.connectAct->text(), QStringLiteral("Connect with OneNote"));
    QVERIFY(answers.messages().isEmpty());

    // Cancelled: "Please ensure", and nothing changes.
    KvDialogSeam::setOpenFileHook([](const QString &, const QString &, const QString &) {
        return QString();
    });
    one.w.connectToOther();
    QCOMPARE(answers.messages(), QStringList{pleaseEnsure});
    QCOMPARE(one.w.connectKind, KvConnectType(5));
    QCOMPARE(one.w.connectedPath, notes);
}

void TestOfficeLinks::connectToOneNoteAndTheDefault()
{
    TbnTest::DialogResponder answers;
    Window one;
    one.w.connectToOneNote();
    QCOMPARE(one.w.connectKind, KvConnectType(6));
    QCOMPARE(one.w.defaultConnect, 6);
    QCOMPARE(one.w.connectMenu->defaultAction(), one.w.connectOneNoteAct);
    QCOMPARE(one.w.connectAct->text(), QStringLiteral("Connect with OneNote"));
    QVERIFY(one.w.graphsToolBar->isVisibleTo(&one.w));
    QVERIFY(one.w.currentFile.isEmpty()); // no companion
    {
        KvSettings settings;
        QCOMPARE(settings.value("defaultConnect").toInt(), 6);
    }
    // Remembering the current kind; the setting is written at once.
    one.w.connectKind = 2;
    one.w._saveDefaultConnect();
    QCOMPARE(KvSettings().value("defaultConnect").toInt(), 2);
    QCOMPARE(one.w.defaultConnect, 2);
    Window next;
    QCOMPARE(next.w.connectAct->text(), QStringLiteral("Connect with Powerpoint Presentation"));
}

// The toolbar's connect button runs the default connect command; the save question comes
// once, from whichever side asks it.
void TestOfficeLinks::connectToFileAsksOnce_data()
{
    QTest::addColumn<int>("defaultKind");
    QTest::addColumn<int>("kindAfter");
    QTest::newRow("OneNote") << 6 << 6;
    QTest::newRow("LibreOffice") << 7 << 7;
    QTest::newRow("MathML does nothing") << 8 << 0;
    QTest::newRow("LaTeX does nothing") << 9 << 0;
}

void TestOfficeLinks::connectToFileAsksOnce()
{
    QFETCH(int, defaultKind);
    QFETCH(int, kindAfter);
    KvSettings().setValue("defaultConnect", defaultKind);
    TbnTest::DialogResponder answers;
    answers.setDefaultMessageAnswer(QMessageBox::No);
    Window one;
    one.w.document()->pageAt(0)->setModified(true);
    one.w.connectAct->trigger();
    QCOMPARE(one.w.connectKind, KvConnectType(kindAfter));
    QCOMPARE(answers.messages().size(), 1);
}

void TestOfficeLinks::connectIcon_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("icon");
    QTest::newRow("none") << 0 << "BlueLink.png";
    QTest::newRow("Word") << 1 << "wordWin.png";
    QTest::newRow("PowerPoint") << 2 << "powerpointWin.png";
    QTest::newRow("Pages") << 3 << "pagesMac.png";
    QTest::newRow("Keynote") << 4 << "keynoteMac.png";
    QTest::newRow("any file keeps it") << 5 << "latex.png";
    QTest::newRow("OneNote") << 6 << "oneNoteWin.png";
    QTest::newRow("LibreOffice") << 7 << "libreOffice.png";
    QTest::newRow("MathML") << 8 << "mathML.png";
    QTest::newRow("LaTeX") << 9 << "latex.png";
    QTest::newRow("unknown keeps it") << 200 << "latex.png";
}

void TestOfficeLinks::connectIcon()
{
    QFETCH(int, kind);
    QFETCH(QString, icon);
    Window one;
    one.w.connectKind = 9;
    one.w.setConnectIcon();
    one.w.connectKind = KvConnectType(kind);
    one.w.setConnectIcon();
    QCOMPARE(iconImage(one.w.connectAct->icon()),
             iconImage(QIcon(":/Toolbar/Resources/" + icon)));
}

// The picture goes to a file for the word processor and the presentation program, to the
// clipboard otherwise; only OneNote gets a white background.
void TestOfficeLinks::greenTickCopyHandsThePictureOver_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<bool>("white");
    QTest::newRow("Word") << 1 << true << false;
    QTest::newRow("PowerPoint") << 2 << true << false;
    QTest::newRow("other file") << 5 << false << false;
    QTest::newRow("OneNote") << 6 << false << true;
    QTest::newRow("LibreOffice") << 7 << false << false;
}

void TestOfficeLinks::greenTickCopyHandsThePictureOver()
{
    QFETCH(int, kind);
    QFETCH(bool, toFile);
    QFETCH(bool, white);
    TbnTest::DialogResponder answers;
    Window one;
    one.w.connectKind = KvConnectType(kind);
    const QString picture = KvExchangeFolder::path() + "cvntemp.png";
    QApplication::clipboard()->clear();
    QVERIFY(one.w.greenTickCopy());
    QImage image;
    if (toFile) {
        QVERIFY(image.load(picture, "PNG"));
        QVERIFY(QApplication::clipboard()->image().isNull());
    } else {
        QVERIFY(!QFile::exists(picture));
        image = QApplication::clipboard()->image();
    }
    QVERIFY(!image.isNull());
    // The crop margin keeps the corner on the background.
    const QColor corner = image.pixelColor(0, 0);
    if (white)
        QCOMPARE(corner, QColor(Qt::white));
    else
        QCOMPARE(corner.alpha(), 0);

    // Saved at once while the document saves as it changes.
    one.w.autoSaveOnChange = true;
    one.w.setCurrentFile(path("saved.tnd"));
    QVERIFY(one.w.greenTickCopy());
    QVERIFY(QFile::exists(path("saved.tnd")));

    // Without a page there is nothing to hand over, and nothing is saved.
    one.w.autoSaveOnChange = false;
    QVERIFY(one.w.fileClose());
    one.w.autoSaveOnChange = true;
    one.w.setCurrentFile(path("saved.tnd"));
    QFile::remove(path("saved.tnd"));
    QCOMPARE(one.w.document()->count(), 0);
    QVERIFY(!one.w.greenTickCopy());
    QVERIFY(!QFile::exists(path("saved.tnd")));
    QVERIFY(answers.messages().isEmpty());
}

// Back from the office program with a picture of one page on the clipboard: that page
// becomes current, in the window size it had, kept on the screen's available area.
void TestOfficeLinks::grabConnectedPictureSelectsTheMatchingPage()
{
    TbnTest::DialogResponder answers;
    Window one;
    setTitles(one.w, {"First", "Second"});
    one.w.document()->pageAt(0)->document()->options.title = "First page, a long title";
    one.w.document()->setCurrentIndex(0);
    QScopedPointer<QImage> first(
        one.w.document()->currentImage(one.w.document()->copyResolution(), true, false));
    QVERIFY(first && !first->isNull());
    one.w.document()->setCurrentIndex(1);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect firstRect(one.w.geometry().topLeft(), QSize(650, 480));
    QVERIFY(area.contains(firstRect));
    one.w.document()->pageAt(0)->setWindowRect(firstRect);
    QSignalSpy cleared(&one.w, &KvMainWindow::clearClipboard);

    // Without a connection the clipboard is not looked at.
    QApplication::clipboard()->setImage(*first);
    one.w.grabConnectedPicture();
    QCOMPARE(one.w.document()->currentIndex(), 1);
    QCOMPARE(cleared.count(), 1);

    one.w.connectKind = 1;
    one.w.grabConnectedPicture();
    QCOMPARE(one.w.document()->currentIndex(), 0);
    QCOMPARE(one.w.panes()->currentPage(), one.w.document()->pageAt(0));
    QCOMPARE(one.w.geometry(), firstRect);
    QCOMPARE(cleared.count(), 2);
    QVERIFY(answers.messages().isEmpty());

    // A size that reaches past the area from where the window stands moves the window up
    // and left until it fits.
    one.w.changeSelection(one.w.document()->pageAt(1));
    const QRect place = one.w.geometry();
    QVERIFY(place.left() - area.left() > 50 && place.top() - area.top() > 50);
    one.w.document()->pageAt(0)->setWindowRect(QRect(place.topLeft(), area.size() - QSize(50, 50)));
    one.w.grabConnectedPicture();
    QCOMPARE(one.w.document()->currentIndex(), 0);
    QCOMPARE(one.w.geometry(), area.adjusted(50, 50, 0, 0));
}

void TestOfficeLinks::handedOverPageFoundAgain_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("resized"); // the office program shows it smaller, stored as JPEG
    QTest::newRow("Return without Update, connected to a word processor") << "return" << 1 << false;
    QTest::newRow("Copy Graphic and Return to OneNote") << "tick" << 6 << false;
    QTest::newRow("Copy Graphic and Return, connected to a file") << "tick" << 5 << false;
    QTest::newRow("Return without Update, resized and stored with loss") << "return" << 1 << true;
    QTest::newRow("Copy Graphic and Return to OneNote, resized and stored with loss")
        << "tick" << 6 << true;
}

// Back from the office program with the picture one of the pages handed over, whatever
// background the command gave it (white or none): that page is current again, never the
// page with the most drawing. A picture like none of the pages leaves the current page.
void TestOfficeLinks::handedOverPageFoundAgain()
{
    QFETCH(QString, command);
    QFETCH(int, kind);
    QFETCH(bool, resized);
    TbnTest::AnsweredWindow one;
    // A box plot of 2, 4, 6, 8, then a histogram of 10 ... 50 on a page of its own.
    const QStringList small = {"2", "4", "6", "8"};
    for (int row = 0; row < small.size(); ++row)
        TbnTest::typeInto(one.table(), row, 0, small.at(row));
    one.table()->setContextCell(0, 0);
    one.table()->quickGraph();
    one.current()->document()->options.dataSets[0].graphType = TbnGraphType::boxWhiskerH;
    one.current()->updateAll();
    one.w.newGraphic();
    QCOMPARE(one.w.document()->count(), 2);
    QCOMPARE(one.w.document()->currentIndex(), 1);
    const QStringList large = {"10", "20", "30", "40", "50"};
    for (int row = 0; row < large.size(); ++row)
        TbnTest::typeInto(one.table(), row, 0, large.at(row));
    one.table()->setContextCell(0, 0);
    one.table()->quickGraph();
    one.current()->document()->options.dataSets[0].graphType = TbnGraphType::histogram;
    one.current()->updateAll();
    one.w.connectKind = KvConnectType(kind);

    for (int page : {1, 0}) {
        one.w.changeSelection(one.w.document()->pageAt(page));
        QCOMPARE(one.w.document()->currentIndex(), page);
        QApplication::clipboard()->clear();
        if (command == "return")
            one.w.redCross();
        else
            QVERIFY(one.w.greenTickCopy());
        QImage picture = QApplication::clipboard()->image();
        QVERIFY(!picture.isNull());
        if (resized) {
            picture = picture.scaledToWidth(picture.width() * 3 / 5, Qt::SmoothTransformation);
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY(picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 75));
            QVERIFY(picture.loadFromData(jpeg, "JPEG"));
        }
        QApplication::clipboard()->setImage(picture);
        one.w.changeSelection(one.w.document()->pageAt(1 - page));
        one.w.grabConnectedPicture();
        QCOMPARE(one.w.document()->currentIndex(), page);
    }

    // A picture of something else entirely: the current page stays.
    for (int page : {0, 1}) {
        one.w.changeSelection(one.w.document()->pageAt(page));
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 160));
        QApplication::clipboard()->setImage(photo);
        one.w.grabConnectedPicture();
        QCOMPARE(one.w.document()->currentIndex(), page);
    }
    QVERIFY2(one.answers.messages().isEmpty(), qPrintable(one.answers.messages().join("|")));
}

// The extraction of embedded graphs through the host: the script writes the document's
// path and the finished marker, then the connection opens a companion with the graphs.
void TestOfficeLinks::extractionThroughTheHost()
{
    TbnTest::FakeScriptHost host;
    const QString word = path("report.docx");
    writeBytes(word, "w");
    host.setDocument(word);
    makeDocument(word + "tnd0000.temp", {"Embedded"});

    TbnTest::DialogResponder answers;
    Window one;
    one.w.extractFromWordOLE();
    QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
    QCOMPARE(host.runs(), 2); // extraction, then the connection
    const QString folder = KvExchangeFolder::path();
    QCOMPARE(host.scriptArguments(0),
             QStringList({folder + "tndExtract.ini", folder + "tndExtractFinished.ini"}));
    QVERIFY(host.script(0).contains("InStr(progId, \"Tabulon\")"));
    QVERIFY(!QFile::exists(folder + "tndExtract.ini"));
    QVERIFY(!QFile::exists(folder + "tndExtractFinished.ini"));
    QCOMPARE(one.w.connectKind, KvConnectType(1));
    QCOMPARE(pageTitles(one.w), QStringList{"Embedded"});
    QCOMPARE(storedIn(word + ".tnd").titles, QStringList{"Embedded"});
    QVERIFY(!QFile::exists(word + "tnd0000.temp"));
}

namespace {

QString templateSource;
QString fakeApplicationFolder() { return templateSource + "Tabulon 3"; }

} // namespace

// The templates go into the start-up folder, found by its name in any letter case and used
// under its real name, else the sub-folder whose name sorts last; an installed template is
// never replaced, a missing one skipped.
void TestOfficeLinks::wordTemplates_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("target"); // "" = nothing copied anywhere
    QTest::newRow("Startup") << QStringList{"Addins", "Startup"} << "Startup";
    QTest::newRow("lower case") << QStringList{"startup", "Templates"} << "startup";
    QTest::newRow("localised") << QStringList{"Addins", "Demarrage"} << "Demarrage";
    QTest::newRow("a name before the dots") << QStringList{"-x"} << "-x";
    QTest::newRow("no sub-folder") << QStringList{""} << "";
    QTest::newRow("no Word folder") << QStringList() << "";
}

void TestOfficeLinks::wordTemplates()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, target);
    const HomeFolder home(path("home"), QString());
    QVERIFY(QDir().mkpath(path("home")));
    const QString word = path("home/AppData/Roaming/Microsoft/Word/");
    for (const QString &f : folders)
        QVERIFY(QDir().mkpath(word + f));
    templateSource = path("products/");
    QVERIFY(QDir().mkpath(templateSource + "Tabulon 3"));
    writeBytes(templateSource + "Curvane.dotm", "new curvane");
    writeBytes(templateSource + "Tabulon.dotm", "new tabulon");
    writeBytes(templateSource + "Moleqframe.dotm", "new frame");
    if (!target.isEmpty())
        writeBytes(word + target + "/Tabulon.dotm", "installed");
    auto *saved = KvMainWindow::applicationFolder;
    KvMainWindow::applicationFolder = fakeApplicationFolder;

    TbnTest::DialogResponder answers;
    {
        Window one;
        one.w.copyWordTemplateFileToUserProfile();
    }
    KvMainWindow::applicationFolder = saved;
    QVERIFY(answers.messages().isEmpty());

    if (target.isEmpty()) {
        // Nothing anywhere: not in the profile, not beside the program.
        QDirIterator it(path("home"), QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(!it.hasNext());
        QCOMPARE(QDir(templateSource).entryList(QDir::Files).size(), 3);
        return;
    }
    const QString into = word + target + "/";
    QCOMPARE(fileBytes(into + "Curvane.dotm"), QByteArray("new curvane"));
    QCOMPARE(fileBytes(into + "Moleqframe.dotm"), QByteArray("new frame"));
    QCOMPARE(fileBytes(into + "Tabulon.dotm"), QByteArray("installed"));
    QCOMPARE(QDir(into).entryList(QDir::Files).size(), 3);
    // No other folder got one.
    QDirIterator it(path("home"), {"*.dotm"}, QDir::Files, QDirIterator::Subdirectories);
    int copies = 0;
    while (it.hasNext()) {
        QVERIFY2(it.next().startsWith(into), qPrintable(it.filePath()));
        ++copies;
    }
    QCOMPARE(copies, 3);
}

// "WORD" on the command line installs and ends; the Help command tells the user when there
// is no word processor to integrate with.
void TestOfficeLinks::wordTemplatesFromTheCommandLineAndHelp()
{
    const HomeFolder home(path("home"), QString());
    const QString startup = path("home/AppData/Roaming/Microsoft/Word/STARTUP/");
    templateSource = path("products/");
    QVERIFY(QDir().mkpath(templateSource + "Tabulon 3"));
    writeBytes(templateSource + "Vemra.dotm", "vemra");
    auto *saved = KvMainWindow::applicationFolder;
    KvMainWindow::applicationFolder = fakeApplicationFolder;
    TbnTest::DialogResponder answers;
    {
        Window one;
        one.w.wordTemplateAct->trigger();
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY(answers.messages().first().contains("nothing to integrate"));
        QVERIFY(QDir().mkpath(startup));
        one.w.wordTemplateAct->trigger();
        QCOMPARE(answers.messages().size(), 2);
        QCOMPARE(answers.messages().at(1),
                 QStringLiteral("Copied into %1: Vemra.dotm.").arg(QDir::cleanPath(startup)));
        QCOMPARE(fileBytes(startup + "Vemra.dotm"), QByteArray("vemra"));
        // Once there, a template is left as it is, and the user reads so.
        one.w.wordTemplateAct->trigger();
        QCOMPARE(answers.messages().size(), 3);
        QCOMPARE(answers.messages().at(2),
                 QStringLiteral("Already in %1, left as they were: Vemra.dotm.").arg(QDir::cleanPath(startup)));
    }
    QFile::remove(startup + "Vemra.dotm");
    QList<int> codes;
    KvProgramExit::setHook([&codes](int code) { codes << code; });
    {
        Tabulon3 w;
        w.setArguments({"WORD"});
        w.initialize();
    }
    KvMainWindow::applicationFolder = saved;
    QCOMPARE(codes, QList<int>{0});
    QCOMPARE(fileBytes(startup + "Vemra.dotm"), QByteArray("vemra"));
    QCOMPARE(answers.messages().size(), 3);
}

void TestOfficeLinks::wordTemplateCopyCutShort_data()
{
    QTest::addColumn<int>("room"); // bytes a file may grow to
    QTest::addColumn<QString>("copied"); // the templates that arrive whole
    // Curvane has 1500 bytes, Vemra 20000 and Moleq 3000.
    QTest::newRow("room for half of Vemra") << 10000 << "Curvane.dotm, Moleq.dotm";
    QTest::newRow("room for the small one only") << 2000 << "Curvane.dotm";
    QTest::newRow("room for all") << 20000 << "Curvane.dotm, Vemra.dotm, Moleq.dotm";
}

// A template copy that the disk cuts short leaves no cut template where the word processor
// would load it, the user reads which failed and why, and what is installed stays as it is.
void TestOfficeLinks::wordTemplateCopyCutShort()
{
    QFETCH(int, room);
    QFETCH(QString, copied);
    const HomeFolder home(path("home"), QString());
    const QString startup = path("home/AppData/Roaming/Microsoft/Word/Startup/");
    QVERIFY(QDir().mkpath(startup));
    templateSource = path("products/");
    QVERIFY(QDir().mkpath(templateSource + "Tabulon 3"));
    const QByteArray curvane(1500, 'c');
    const QByteArray vemra(20000, 'v');
    const QByteArray moleq(3000, 'm');
    writeBytes(templateSource + "Curvane.dotm", curvane);
    writeBytes(templateSource + "Vemra.dotm", vemra);
    writeBytes(templateSource + "Moleq.dotm", moleq);
    writeBytes(templateSource + "Tabulon.dotm", QByteArray(30000, 't'));
    writeBytes(startup + "Tabulon.dotm", "installed");
    auto *saved = KvMainWindow::applicationFolder;
    KvMainWindow::applicationFolder = fakeApplicationFolder;
    TbnTest::DialogResponder answers;
    {
        Window one;
        TbnTest::FileSizeLimit limit(room);
        if (!limit.isSet()) {
            KvMainWindow::applicationFolder = saved;
            QSKIP("the file size limit cannot be set");
        }
        one.w.wordTemplateAct->trigger();
    }
    KvMainWindow::applicationFolder = saved;

    const QStringList arrived = copied.split(QStringLiteral(", "));
    QStringList expected = arrived;
    expected << "Tabulon.dotm";
    expected.sort();
    QCOMPARE(QDir(startup).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    QCOMPARE(fileBytes(startup + "Tabulon.dotm"), QByteArray("installed"));
    QCOMPARE(fileBytes(startup + "Curvane.dotm"), curvane);
    if (arrived.contains("Vemra.dotm"))
        QCOMPARE(fileBytes(startup + "Vemra.dotm"), vemra);
    if (arrived.contains("Moleq.dotm"))
        QCOMPARE(fileBytes(startup + "Moleq.dotm"), moleq);

    QCOMPARE(answers.messages().size(), 1);
    const QStringList lines = answers.messages().first().split('\n');
    const QString into = QDir::cleanPath(startup);
    QStringList told = {QStringLiteral("Copied into %1: %2.").arg(into, copied),
                        QStringLiteral("Already in %1, left as they were: Tabulon.dotm.").arg(into)};
    for (const char *name : {"Vemra.dotm", "Moleq.dotm"}) {
        if (!arrived.contains(name))
            told << QStringLiteral("%1 could not be copied into %2: ").arg(name, into);
    }
    QCOMPARE(lines.size(), told.size());
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(i < 2 ? lines.at(i) == told.at(i) : lines.at(i).startsWith(told.at(i)),
                 qPrintable(lines.at(i)));
        // A template is copied only where none is, so none is kept.
        if (i >= 2)
            QVERIFY2(lines.at(i).endsWith(QLatin1String(". Nothing was written.")),
                     qPrintable(lines.at(i)));
    }
}

void TestOfficeLinks::wordTemplateNeverThroughALink_data()
{
    QTest::addColumn<QString>("link");  // where the link under the template's name points
    QTest::addColumn<bool>("meanwhile"); // put there after the name was looked at
    QTest::newRow("link to nowhere") << "nowhere" << false;
    QTest::newRow("link to a file") << "file" << false;
    QTest::newRow("link to nowhere, put there meanwhile") << "nowhere" << true;
    QTest::newRow("link to a file, put there meanwhile") << "file" << true;
    QTest::newRow("link to nowhere beside it, put there meanwhile") << "nowhere beside" << true;
    QTest::newRow("link to a file beside it, put there meanwhile") << "file beside" << true;
    QTest::newRow("a file put there meanwhile") << "plain file" << true;
}

// A link under a template's name in the start-up folder is never written through: one found
// there counts as an installed template and is left as it is; one put there while the
// template is being copied makes that copy fail, said so with its reason. Either way nothing
// lands where the link points, and the other templates are copied.
void TestOfficeLinks::wordTemplateNeverThroughALink()
{
    QFETCH(QString, link);
    QFETCH(bool, meanwhile);
    const HomeFolder home(path("home"), QString());
    const QString startup = path("home/AppData/Roaming/Microsoft/Word/Startup/");
    QVERIFY(QDir().mkpath(startup));
    QVERIFY(QDir().mkpath(path("elsewhere")));
    templateSource = path("products/");
    QVERIFY(QDir().mkpath(templateSource + "Tabulon 3"));
    writeBytes(templateSource + "Curvane.dotm", "curvane");
    writeBytes(templateSource + "Tabulon.dotm", "tabulon");
    const bool beside = link.endsWith(" beside");
    const QString pointed = beside ? startup + "target.dotm" : path("elsewhere/target.dotm");
    if (link.startsWith("file"))
        writeBytes(pointed, "someone's");
    const QString name = startup + "Tabulon.dotm";
    static QString plantAt;
    static QString plantTo; // empty: a file of its own
    plantAt = meanwhile ? name : QString();
    plantTo = link == "plain file" ? QString() : pointed;
    if (!meanwhile)
        QVERIFY(QFile::link(pointed, name));

    auto *savedFolder = KvMainWindow::applicationFolder;
    auto *savedOpening = KvMainWindow::templateCopyOpening;
    KvMainWindow::applicationFolder = fakeApplicationFolder;
    KvMainWindow::templateCopyOpening = [](const QString &target) {
        if (target == plantAt && !plantTo.isEmpty())
            QFile::link(plantTo, target);
        else if (target == plantAt)
            writeBytes(target, "planted");
    };
    TbnTest::DialogResponder answers;
    QList<int> codes;
    KvProgramExit::setHook([&codes](int code) { codes << code; });
    QString report;
    bool copied = false;
    {
        Window one;
        copied = one.w.copyWordTemplateFileToUserProfile(&report);
    }
    plantAt.clear();
    if (link == "plain file")
        QCOMPARE(fileBytes(name), QByteArray("planted"));
    if (meanwhile)
        QVERIFY(QFile::remove(name));
    {
        // The command line's verb tells by its exit code.
        Tabulon3 w;
        w.setArguments({"WORD"});
        w.initialize();
    }
    KvMainWindow::applicationFolder = savedFolder;
    KvMainWindow::templateCopyOpening = savedOpening;

    const QString into = QDir::cleanPath(startup);
    if (!meanwhile) {
        QVERIFY(copied);
        QCOMPARE(report, QStringLiteral("Copied into %1: Curvane.dotm.\nAlready in %1, left as "
                                        "they were: Tabulon.dotm.")
                             .arg(into));
        QCOMPARE(codes, QList<int>{0});
    } else {
        QVERIFY(!copied);
        QCOMPARE(report, QStringLiteral("Copied into %1: Curvane.dotm.\nTabulon.dotm could not be "
                                        "copied into %1: a file or a link was put under its name "
                                        "while it was being copied; nothing was written through it.")
                             .arg(into));
        // Once the link is gone, the command line copies the template.
        QCOMPARE(codes, QList<int>{0});
        QCOMPARE(fileBytes(name), QByteArray("tabulon"));
    }
    QVERIFY(answers.messages().isEmpty());
    QCOMPARE(fileBytes(startup + "Curvane.dotm"), QByteArray("curvane"));
    if (!meanwhile)
        QCOMPARE(QFileInfo(name).symLinkTarget(), pointed);
    // Nothing arrived where the link points.
    if (link.startsWith("file"))
        QCOMPARE(fileBytes(pointed), QByteArray("someone's"));
    QCOMPARE(QDir(path("elsewhere")).entryList(QDir::Files | QDir::Hidden | QDir::System),
             link == "file" ? QStringList{"target.dotm"} : QStringList());
    QStringList installed = {"Curvane.dotm", "Tabulon.dotm"};
    if (link == "file beside")
        installed << "target.dotm";
    QCOMPARE(QDir(startup).entryList(QDir::Files | QDir::Hidden | QDir::System), installed);
}

QTEST_MAIN(TestOfficeLinks)
#include "tst_officelinks.moc"
