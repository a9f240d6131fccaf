#include "kvdialogseam.h"
#include "kvfilmstrip.h"
#include "kvgraphicbase.h"
#include "kvgraphicthumbnails.h"
#include "kvsettings.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndialogresponder.h"
#include "tbndatatable.h"
#include "tbnfilesizelimit.h"
#include "tbnmainwidget.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

using TbnTest::fileBytes;
using TbnTest::writeBytes;
using TbnTest::onScreen;

// A started window with its one new page.
struct Window : TbnTest::StartedWindow
{
    TabulonCollection *doc() const { return w.document(); }
    TabulonWidget *pageAt(int i) const { return doc()->pageAt(i); }
    TabulonData3 *data(int i) const { return doc()->pageAt(i)->document(); }
    TabulonWidget *shown() const { return w.panes()->currentPage(); }
    // Opens the file as an entry of the recent-file list does.
    void openRecent(const QString &file)
    {
        QAction recent;
        recent.setData(file);
        QObject::connect(&recent, &QAction::triggered, &w, &KvMainWindow::openRecentFile);
        recent.trigger();
    }
    // Gives every page a title that names it, so pages can be told apart after a read.
    void titlePages(const QString &prefix)
    {
        for (int i = 0; i < doc()->count(); ++i)
            data(i)->options.title = prefix + QString::number(i + 1);
    }
    QStringList titles() const
    {
        QStringList list;
        for (int i = 0; i < doc()->count(); ++i)
            list << data(i)->options.title;
        return list;
    }
};


bool showsColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

const QString saveQuestion = QStringLiteral("The file has been modified.\nDo you want to save your changes?");

// The titles of the pages a document file holds, read in a window of its own; empty when
// the file cannot be read.
QStringList titlesIn(const QString &file)
{
    TbnTest::DialogResponder quiet;
    Window check;
    QStringList titles;
    if (check.w.loadFile(file, check.doc(), nullptr))
        titles = check.titles();
    return titles;
}

using TbnTest::typeInto;

QString expectedTitle(const QString &shownName)
{
    return QStringLiteral("Tabulon 3 - ") + shownName;
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

    // A folder of its own for every test and row: what one leaves there is not the next's.
    QScopedPointer<QTemporaryDir> scratch;
    QString path(const QString &name) const { return scratch->filePath(name); }

    // Saves a document of n titled pages under name.
    void makeFile(const QString &name, int n, const QString &prefix)
    {
        TbnTest::DialogResponder answers;
        Window source;
        for (int i = 1; i < n; ++i)
            source.w.newGraphic();
        source.titlePages(prefix);
        QVERIFY(source.w.saveFile(path(name)));
    }

private slots:
    void init()
    {
        TbnTest::clearSettings();
        KvDialogSeam::reset();
        scratch.reset(new QTemporaryDir);
    }
    void cleanup() { KvDialogSeam::reset(); }

    void cancelLeavesEverything_data();
    void cancelLeavesEverything();
    void deletePagesKeepsPanesOnLivePages_data();
    void deletePagesKeepsPanesOnLivePages();
    void deleteEveryPage();
    void mergeGoodAndRefusedFiles();
    void mergeIntoEmptyDocument();
    void mergeTakesThePagesOnly_data();
    void mergeTakesThePagesOnly();
    void titleTable();
    void closeThenMergeThenSaveLeavesClosedFile();
    void saveAsAddsTheExtension();
    void saveAsCancelledChangesNothing();
    void openReadsDocumentsWhateverTheirName();
    void notAFileIsRefusedAtOnce_data();
    void notAFileIsRefusedAtOnce();
    void newAndCopyPages();
    void recentFileList();
    void openedDocumentIsUnmodified_data();
    void openedDocumentIsUnmodified();
    void shownFilmStripFollowsTheDocument_data();
    void shownFilmStripFollowsTheDocument();
    void addedPageAsksToSave_data();
    void addedPageAsksToSave();
    void addedPageOfADocumentStartedOnAnOfficeFile_data();
    void addedPageOfADocumentStartedOnAnOfficeFile();
    void startedOpenedAndNewAreUnmodified_data();
    void startedOpenedAndNewAreUnmodified();
    void removedFileIsSavedAnew_data();
    void removedFileIsSavedAnew();
    void failedWriteSaysWhatBecameOfTheFile_data();
    void failedWriteSaysWhatBecameOfTheFile();
    void fileNamedByItsWholePath_data();
    void fileNamedByItsWholePath();
};

void TestFileCommands::cancelLeavesEverything_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("new") << "new";
    QTest::newRow("new empty") << "new empty";
    QTest::newRow("close") << "close";
    QTest::newRow("open") << "open";
    QTest::newRow("recent file") << "recent";
    QTest::newRow("open from the command line") << "related";
}

void TestFileCommands::cancelLeavesEverything()
{
    QFETCH(QString, command);
    makeFile(QStringLiteral("other.tnd"), 3, QStringLiteral("Other "));

    TbnTest::DialogResponder answers;
    Window one;
    one.w.newGraphic();
    one.titlePages(QStringLiteral("Mine "));
    QVERIFY(one.w.saveFile(path("mine.tnd")));
    const QByteArray saved = fileBytes(path("mine.tnd"));
    one.data(1)->options.title = QStringLiteral("Changed");
    one.pageAt(1)->setModified(true);
    TabulonWidget *shown = one.shown();
    const QString title = one.w.windowTitle();

    answers.queueMessage(QMessageBox::Cancel);
    answers.setOpenFileAnswer(path("other.tnd"));
    if (command == "new") {
        one.w.fileNew();
    } else if (command == "new empty") {
        one.w.fileNewEmpty();
    } else if (command == "close") {
        QVERIFY(!one.w.fileClose());
    } else if (command == "open") {
        one.w.fileOpen();
    } else if (command == "recent") {
        one.openRecent(path("other.tnd"));
    } else {
        one.w.openRelatedFile(path("other.tnd"));
    }

    QCOMPARE(answers.messages().size(), 1); // the save question, once
    QCOMPARE(one.titles(), QStringList({"Mine 1", "Changed"}));
    QVERIFY(one.doc()->isModified());
    QCOMPARE(one.w.currentFile, path("mine.tnd"));
    QCOMPARE(one.w.windowTitle(), title);
    QCOMPARE(one.shown(), shown);
    QVERIFY(one.w.panes()->graphPane()->isVisibleTo(&one.w));
    QCOMPARE(fileBytes(path("mine.tnd")), saved);
    QCOMPARE(one.w.filmStrip->thumbnails()->count(), 2);
}

void TestFileCommands::deletePagesKeepsPanesOnLivePages_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("current");
    QTest::newRow("first") << 0 << QStringList({"P2", "P3"}) << "P2";
    QTest::newRow("middle") << 1 << QStringList({"P1", "P3"}) << "P1";
    QTest::newRow("last") << 2 << QStringList({"P1", "P2"}) << "P2";
}

void TestFileCommands::deletePagesKeepsPanesOnLivePages()
{
    QFETCH(int, deleted);
    QFETCH(QStringList, remaining);
    QFETCH(QString, current);

    TbnTest::DialogResponder answers;
    Window one;
    one.w.newGraphic();
    one.w.newGraphic();
    one.titlePages(QStringLiteral("P"));
    QVERIFY(one.w.saveFile(path("three.tnd")));
    QVERIFY(!one.doc()->isModified());

    // The page to delete is current and shown in every pane.
    QPointer<TabulonWidget> doomed = one.pageAt(deleted);
    one.w.changeSelection(doomed);
    QCOMPARE(one.shown(), doomed.data());

    one.w.deleteGraphic(doomed);
    QCOMPARE(one.titles(), remaining);
    QCOMPARE(one.doc()->pageAt(one.doc()->currentIndex())->document()->options.title, current);
    QCOMPARE(one.shown(), one.doc()->pageAt(one.doc()->currentIndex()));
    QCOMPARE(one.w.panes()->graphPane()->currentPage(), one.shown());
    QVERIFY(one.doc()->isModified());
    KvGraphicThumbnails *strip = one.w.filmStrip->thumbnails();
    QCOMPARE(strip->count(), 2);
    QCOMPARE(strip->selectedGraphic(), static_cast<KvGraphicBase *>(one.shown()));
    QVERIFY(one.w.graphsToolBar->isVisibleTo(&one.w));

    // The page itself goes once control is back in the event loop.
    QVERIFY(doomed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!doomed);

    // The panes keep working on the page they show.
    one.shown()->document()->columns[0].setValue(0, 5);
    one.shown()->updateAll();
    one.w.update();
    QCoreApplication::processEvents();
    QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
    one.w.panes()->render(&picture);

    // Saving writes the two pages; the deleted one is not in the file.
    QVERIFY(one.w.fileSave());
    Window two;
    two.w.openFile(path("three.tnd"));
    QCOMPARE(two.titles(), remaining);
}

void TestFileCommands::deleteEveryPage()
{
    TbnTest::DialogResponder answers;
    Window one;
    one.w.newGraphic();
    for (int guard = 0; guard < 5 && one.doc()->count() > 0; ++guard)
        one.w.deleteGraphic(one.doc()->currentGraphic());
    QCOMPARE(one.doc()->count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!one.doc()->currentGraphic());
    QVERIFY(!one.shown());
    QVERIFY(!one.w.panes()->graphPane()->isVisibleTo(&one.w));
    QCOMPARE(one.w.filmStrip->thumbnails()->count(), 0);
    QVERIFY(!one.w.graphsToolBar->isVisibleTo(&one.w));
    one.w.update();
    QCoreApplication::processEvents();

    // A page not in the document (or none) is ignored.
    one.w.deleteGraphic(nullptr);
    TabulonWidget stranger(true, true, 1.5);
    one.w.deleteGraphic(&stranger);

    // The document starts again with a new page.
    one.w.newGraphic();
    QCOMPARE(one.doc()->count(), 1);
    QCOMPARE(one.shown(), one.pageAt(0));
}

void TestFileCommands::mergeGoodAndRefusedFiles()
{
    makeFile(QStringLiteral("three.tnd"), 3, QStringLiteral("M"));
    writeBytes(path("refused.tnd"), QByteArray("not a document at all"));

    TbnTest::DialogResponder answers;
    Window one;
    one.w.newGraphic();
    one.titlePages(QStringLiteral("Own "));
    QVERIFY(one.w.saveFile(path("own.tnd")));

    answers.setOpenFileAnswer(path("three.tnd"));
    one.w.fileMerge();
    QCOMPARE(one.titles(), QStringList({"Own 1", "Own 2", "M1", "M2", "M3"}));
    QCOMPARE(one.doc()->currentIndex(), 4);
    QCOMPARE(one.shown(), one.pageAt(4));
    QCOMPARE(one.w.filmStrip->thumbnails()->count(), 5);
    QCOMPARE(answers.messages(),
             QStringList({QStringLiteral("3 graphics merged from ") + path("three.tnd")}));
    QVERIFY(one.doc()->isModified()); // the merged pages are not saved yet
    QCOMPARE(one.w.currentFile, path("own.tnd"));
    QCOMPARE(KvSettings().value(QStringLiteral("lastDirectory")).toString(), scratch->path());

    // A file that does not read: the reason is given and nothing changes.
    answers.setOpenFileAnswer(path("refused.tnd"));
    one.w.fileMerge();
    QCOMPARE(one.titles(), QStringList({"Own 1", "Own 2", "M1", "M2", "M3"}));
    QCOMPARE(answers.messages().size(), 2);
    QVERIFY(answers.messages().last().contains(QStringLiteral("Cannot read")));
    QVERIFY(answers.messages().last().contains(QStringLiteral("refused.tnd")));
    QCOMPARE(one.shown(), one.pageAt(4));

    // Cancelling the dialog merges nothing.
    answers.setOpenFileAnswer(QString());
    one.w.fileMerge();
    QCOMPARE(one.doc()->count(), 5);
    QCOMPARE(answers.messages().size(), 2);
}

void TestFileCommands::mergeIntoEmptyDocument()
{
    // A readable document without pages merged into a document without pages: a new
    // page is added and the document is saved, so the window is never left empty.
    {
        TbnTest::DialogResponder answers;
        Window source;
        source.w.deleteGraphic(source.doc()->currentGraphic());
        QVERIFY(source.w.saveFile(path("nopages.tnd")));
    }
    TbnTest::DialogResponder answers;
    Window one;
    one.w.fileNewEmpty();
    QCOMPARE(one.doc()->count(), 0);
    // A merge never stops to ask for a name.
    answers.setSaveFileAnswer(path("asked.tnd"));
    one.w.mergeFile(path("nopages.tnd"), true);
    QCOMPARE(one.doc()->count(), 1);
    QCOMPARE(one.shown(), one.pageAt(0));
    QVERIFY(!QFile::exists(path("asked.tnd")));
    QCOMPARE(answers.messages().last(),
             QStringLiteral("0 graphics merged from ") + path("nopages.tnd"));
}

void TestFileCommands::mergeTakesThePagesOnly_data()
{
    QTest::addColumn<int>("kind"); // the window's connection
    QTest::addColumn<bool>("named");
    QTest::newRow("new document") << 0 << false;
    QTest::newRow("connected to OneNote, no file name") << 6 << false;
    QTest::newRow("connected to a Word document, named") << 1 << true;
}

// A merged file's connection is the document's it was saved from: the window keeps its
// own connection, name and title, and asks for no name.
void TestFileCommands::mergeTakesThePagesOnly()
{
    QFETCH(int, kind);
    QFETCH(bool, named);
    {
        TbnTest::DialogResponder answers;
        Window source;
        source.titlePages(QStringLiteral("Other "));
        source.w.connectKind = 1;
        source.w.connectedPath = path("other lesson.docx");
        QVERIFY(source.w.saveFile(path("other.tnd")));
    }
    TbnTest::DialogResponder answers;
    Window one;
    one.titlePages(QStringLiteral("Own "));
    one.w.connectKind = KvConnectType(kind);
    one.w.connectedPath = kind ? path("own.docx") : QString();
    if (named)
        QVERIFY(one.w.saveFile(path("own.docx.tnd")));
    const QString file = one.w.currentFile;
    const QString title = one.w.windowTitle();
    answers.setSaveFileAnswer(path("asked.tnd"));
    answers.setOpenFileAnswer(path("other.tnd"));
    one.w.fileMerge();
    QCOMPARE(one.titles(), QStringList({"Own 1", "Other 1"}));
    QCOMPARE(int(one.w.connectKind), kind);
    QCOMPARE(one.w.connectedPath, kind ? path("own.docx") : QString());
    QCOMPARE(one.w.currentFile, file);
    QCOMPARE(one.w.windowTitle(), title);
    QVERIFY(!QFile::exists(path("asked.tnd")));
    QCOMPARE(answers.messages(),
             QStringList({QStringLiteral("1 graphics merged from ") + path("other.tnd")}));
}

void TestFileCommands::titleTable()
{
    writeBytes(path("unreadable.tnd"), QByteArray(7, 'x'));
    TbnTest::DialogResponder answers;
    Window one;
    // Start-up adds a page without naming a file: the form's title.
    QCOMPARE(one.w.windowTitle(), QStringLiteral("Tabulon 3"));

    one.w.fileNew();
    QCOMPARE(one.w.windowTitle(), expectedTitle(QStringLiteral("Tabulon.tnd")));
    QVERIFY(one.w.currentFile.isEmpty());

    answers.setSaveFileAnswer(path("named.tnd"));
    QVERIFY(one.w.fileSave());
    QCOMPARE(one.w.windowTitle(), expectedTitle(path("named.tnd")));
    QCOMPARE(one.w.windowFilePath(), path("named.tnd"));

    // A change keeps the name; saving clears the modified state.
    one.pageAt(0)->setModified(true);
    QCOMPARE(one.w.windowTitle(), expectedTitle(path("named.tnd")));
    QVERIFY(one.w.fileSave());
    QVERIFY(!one.doc()->isModified());
    QVERIFY(!one.w.isWindowModified());

    // A file that does not read is reported; the document keeps its name and pages.
    answers.setOpenFileAnswer(path("unreadable.tnd"));
    one.w.fileOpen();
    QCOMPARE(one.w.windowTitle(), expectedTitle(path("named.tnd")));
    QCOMPARE(one.doc()->count(), 1);
    QVERIFY(answers.messages().last().contains(QStringLiteral("Cannot read")));
    QCOMPARE(KvSettings().value(QStringLiteral("recentFileList")).toStringList(),
             QStringList({path("named.tnd")}));

    // Closing names the document new again.
    QVERIFY(one.w.fileClose());
    QCOMPARE(one.w.windowTitle(), expectedTitle(QStringLiteral("Tabulon.tnd")));
    QCOMPARE(one.doc()->count(), 0);
    QVERIFY(!one.shown());
}

void TestFileCommands::closeThenMergeThenSaveLeavesClosedFile()
{
    makeFile(QStringLiteral("extra.tnd"), 2, QStringLiteral("X"));
    TbnTest::DialogResponder answers;
    Window one;
    one.titlePages(QStringLiteral("Closed "));
    QVERIFY(one.w.saveFile(path("closed.tnd")));
    const QByteArray closed = fileBytes(path("closed.tnd"));

    QVERIFY(one.w.fileClose());
    answers.setOpenFileAnswer(path("extra.tnd"));
    one.w.fileMerge();
    QCOMPARE(one.titles(), QStringList({"X1", "X2"}));

    // The save asks for a name: the closed file is not the document's any more.
    answers.setSaveFileAnswer(path("fresh.tnd"));
    QVERIFY(one.w.fileSave());
    QCOMPARE(fileBytes(path("closed.tnd")), closed);
    QCOMPARE(one.w.currentFile, path("fresh.tnd"));
    Window two;
    two.w.openFile(path("fresh.tnd"));
    QCOMPARE(two.titles(), QStringList({"X1", "X2"}));
}

void TestFileCommands::saveAsAddsTheExtension()
{
    TbnTest::DialogResponder answers;
    Window one;
    one.titlePages(QStringLiteral("Marks "));
    answers.setSaveFileAnswer(path("marks"));
    QVERIFY(one.w.fileSaveAs());
    QCOMPARE(one.w.currentFile, path("marks.tnd"));
    QVERIFY(QFile::exists(path("marks.tnd")));
    QVERIFY(!QFile::exists(path("marks")));

    // Given on the command line, the file opens with its pages.
    {
        Window two;
        two.w.openRelatedFile(path("marks.tnd"));
        QCOMPARE(two.titles(), QStringList({"Marks 1"}));
    }

    // Another save under the bare name would replace marks.tnd: that is asked first.
    const QByteArray before = fileBytes(path("marks.tnd"));
    one.titlePages(QStringLiteral("Other "));
    answers.queueMessage(QMessageBox::No);
    QVERIFY(!one.w.fileSaveAs());
    QCOMPARE(fileBytes(path("marks.tnd")), before);
    answers.queueMessage(QMessageBox::Yes);
    QVERIFY(one.w.fileSaveAs());
    QVERIFY(fileBytes(path("marks.tnd")) != before);

    // A name with an extension of its own is kept as typed.
    answers.setSaveFileAnswer(path("marks.v2"));
    QVERIFY(one.w.fileSaveAs());
    QVERIFY(QFile::exists(path("marks.v2")));
}

void TestFileCommands::saveAsCancelledChangesNothing()
{
    TbnTest::DialogResponder answers;
    Window one;
    {
        KvSettings settings;
        settings.setValue(QStringLiteral("lastDirectory"), QStringLiteral("/where/it/was"));
    }
    QString askedIn;
    KvDialogSeam::setSaveFileHook([&](const QString &, const QString &folderShown, const QString &) {
        askedIn = folderShown;
        return QString();
    });
    QVERIFY(!one.w.fileSaveAs());
    QCOMPARE(askedIn, QStringLiteral("/where/it/was"));
    QCOMPARE(KvSettings().value(QStringLiteral("lastDirectory")).toString(),
             QStringLiteral("/where/it/was"));
    QVERIFY(one.w.currentFile.isEmpty());
    QCOMPARE(one.doc()->count(), 1);
}

void TestFileCommands::openReadsDocumentsWhateverTheirName()
{
    makeFile(QStringLiteral("saved-without-extension"), 2, QStringLiteral("S"));
    writeBytes(path("notes.txt"), QByteArray("Some notes, not a document."));

    TbnTest::DialogResponder answers;
    Window one;
    one.w.openFile(path("saved-without-extension"));
    QCOMPARE(one.titles(), QStringList({"S1", "S2"}));
    QCOMPARE(one.w.currentFile, path("saved-without-extension"));
    QVERIFY(answers.messages().isEmpty());
    QCOMPARE(one.w.filmStrip->thumbnails()->count(), 2);
    QVERIFY(one.w.graphsToolBar->isVisibleTo(&one.w));

    // A file that does not read is reported, never replaced by an empty page.
    one.w.openFile(path("notes.txt"));
    QCOMPARE(one.titles(), QStringList({"S1", "S2"}));
    QCOMPARE(answers.messages().size(), 1);
    QVERIFY(answers.messages().first().contains(QStringLiteral("notes.txt")));
    QCOMPARE(one.w.currentFile, path("saved-without-extension"));
}

// Only a regular file is opened as a document: a pipe would hold the program in the open
// until something wrote into it, so it and a folder are reported at once by every command
// that opens a document, and the open document stays.
void TestFileCommands::notAFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString cannotRead = QStringLiteral("Cannot read file %1.");
    QTest::newRow("open a pipe") << "open" << "pipe.tnd" << cannotRead;
    QTest::newRow("recent pipe") << "recent" << "pipe.tnd" << cannotRead;
    QTest::newRow("merge a pipe") << "merge" << "pipe.tnd" << cannotRead;
    QTest::newRow("pipe on the command line")
        << "related" << "pipe.tnd" << "Unable to connect to %1.  The file was not found.";
    QTest::newRow("open a folder") << "open" << "folder.tnd" << cannotRead;
    QTest::newRow("merge a folder") << "merge" << "folder.tnd" << cannotRead;
}

void TestFileCommands::notAFileIsRefusedAtOnce()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString file = path(name);
    if (name == "pipe.tnd" && !QFileInfo::exists(file))
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    if (name == "folder.tnd")
        QVERIFY(QDir(scratch->path()).mkpath(name));

    TbnTest::DialogResponder answers;
    Window one;
    one.titlePages(QStringLiteral("Mine "));
    answers.setOpenFileAnswer(file);
    TbnTest::withWatchdogOnThisThread([&] {
        if (command == "open")
            one.w.fileOpen();
        else if (command == "recent")
            one.openRecent(file);
        else if (command == "merge")
            one.w.fileMerge();
        else
            one.w.openRelatedFile(file);
    });
    QCOMPARE(answers.messages(), QStringList{message.arg(file)});
    QCOMPARE(one.titles(), QStringList{"Mine 1"});
    QVERIFY(one.w.currentFile.isEmpty());
}

void TestFileCommands::newAndCopyPages()
{
    TbnTest::DialogResponder answers;
    Window one;
    one.data(0)->options.title = QStringLiteral("Original");
    one.data(0)->columns[1].setValue(0, 42);
    one.w.newCopyGraphic();
    QCOMPARE(one.doc()->count(), 2);
    QCOMPARE(one.doc()->currentIndex(), 1);
    QCOMPARE(one.shown(), one.pageAt(1));
    QCOMPARE(one.data(1)->options.title, QStringLiteral("Original"));
    QCOMPARE(one.data(1)->columns[1].rowCount(), 1);
    QVERIFY(one.data(1) != one.data(0));
    one.data(1)->options.title = QStringLiteral("Copy");
    QCOMPARE(one.data(0)->options.title, QStringLiteral("Original"));
    QVERIFY(one.w.graphsToolBar->isVisibleTo(&one.w));

    one.w.newGraphic();
    QCOMPARE(one.doc()->count(), 3);
    QVERIFY(one.data(2)->options.title != QStringLiteral("Original")); // a fresh page
    QCOMPARE(one.w.filmStrip->thumbnails()->count(), 3);
    QCOMPARE(one.w.filmStrip->thumbnails()->selectedIndex, 2);

    // Selecting a page in the strip makes it current in the panes.
    one.w.filmStrip->selectGraphic(one.pageAt(0));
    QCOMPARE(one.doc()->currentIndex(), 0);
    QCOMPARE(one.shown(), one.pageAt(0));
}

void TestFileCommands::recentFileList()
{
    TbnTest::DialogResponder answers;
    Window one;
    for (int i = 1; i <= 11; ++i)
        one.w.setCurrentFile(QStringLiteral("/docs/f%1.tnd").arg(i));
    one.w.setCurrentFile(QStringLiteral("/docs/f5.tnd"));
    one.w.setCurrentFile(QString());
    const QStringList recent = KvSettings().value(QStringLiteral("recentFileList")).toStringList();
    QCOMPARE(recent, QStringList({"/docs/f5.tnd", "/docs/f11.tnd", "/docs/f10.tnd", "/docs/f9.tnd",
                                  "/docs/f8.tnd", "/docs/f7.tnd", "/docs/f6.tnd", "/docs/f4.tnd",
                                  "/docs/f3.tnd"}));
}

void TestFileCommands::openedDocumentIsUnmodified_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("shown");
    QTest::newRow("recent file") << "recent" << false;
    QTest::newRow("open") << "open" << false;
    QTest::newRow("recent file, window shown") << "recent" << true;
    QTest::newRow("open, window shown") << "open" << true;
}

void TestFileCommands::openedDocumentIsUnmodified()
{
    QFETCH(QString, command);
    QFETCH(bool, shown);
    makeFile(QStringLiteral("marks.tnd"), 2, QStringLiteral("Marks "));

    TbnTest::DialogResponder answers;
    Window one;
    if (shown) {
        one.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&one.w));
    }
    // The user has been in the table: a current cell is set when the file is opened.
    TbnDataTable *table = one.w.panes()->dataTable();
    table->setCurrentCell(4, 2);
    one.doc()->setModified(false);

    answers.setOpenFileAnswer(path("marks.tnd"));
    if (command == "recent") {
        one.w.setCurrentFile(path("marks.tnd"));
        one.w.recentFileActions.at(0)->trigger();
    } else {
        one.w.fileOpen();
    }
    QCOMPARE(one.titles(), QStringList({"Marks 1", "Marks 2"}));
    QVERIFY(!one.doc()->isModified());
    QVERIFY(!one.w.isWindowModified());
    // Quitting at once asks nothing.
    QVERIFY(one.w.maybeSave());
    QVERIFY(answers.messages().isEmpty());

    // A real move to another cell still counts as a change of the page.
    table->setCurrentCell(6, 1);
    QVERIFY(one.doc()->isModified());
    QVERIFY(one.shown()->isModified());
}

void TestFileCommands::shownFilmStripFollowsTheDocument_data()
{
    QTest::addColumn<QString>("command");
    // The answer to the save question after an edit; NoButton: no edit, no question.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("cells");
    QTest::addColumn<bool>("stripShown");
    const QMessageBox::StandardButton none = QMessageBox::NoButton;
    for (QMessageBox::StandardButton answer : { none, QMessageBox::No, QMessageBox::Yes }) {
        const QString how = answer == none ? QStringLiteral(", unchanged")
                            : answer == QMessageBox::No ? QStringLiteral(", edit dropped")
                                                        : QStringLiteral(", edit saved");
        QTest::newRow(qPrintable("close" + how)) << "close" << int(answer) << 0 << true;
        // One page: the strip goes.
        QTest::newRow(qPrintable("new" + how)) << "new" << int(answer) << 1 << false;
        QTest::newRow(qPrintable("open" + how)) << "open" << int(answer) << 1 << true;
        QTest::newRow(qPrintable("recent file" + how)) << "recent" << int(answer) << 1 << true;
    }
    // A merge asks nothing: the document stays open.
    QTest::newRow("merge") << "merge" << int(none) << 4 << true;
}

// The film strip on the screen shows the pages of the document the window holds now, on
// every path that closes or replaces a document: never the thumbnails of a closed one.
void TestFileCommands::shownFilmStripFollowsTheDocument()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(int, cells);
    QFETCH(bool, stripShown);
    makeFile(QStringLiteral("three.tnd"), 3, QStringLiteral("Three "));
    makeFile(QStringLiteral("one.tnd"), 1, QStringLiteral("One "));

    TbnTest::DialogResponder answers;
    Window one;
    one.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&one.w));
    one.w.openFile(path("three.tnd"));
    KvGraphicThumbnails *thumbs = one.w.filmStrip->thumbnails();
    // Pages changed in the strip and the window resized, as a user does before closing;
    // the strip ends scrolled to its start.
    one.w.filmStrip->selectGraphic(one.pageAt(1));
    one.w.resize(one.w.size() + QSize(30, 20));
    one.w.filmStrip->selectGraphic(one.pageAt(0));
    QTest::qWait(20);
    // The screen shows the cells, of both colours, before the command.
    QVERIFY(one.w.graphsToolBar->isVisible());
    QVERIFY(showsColour(onScreen(thumbs), QColor(240, 255, 240)));
    QVERIFY(showsColour(onScreen(thumbs), QColor(220, 220, 255)));

    if (answer != QMessageBox::NoButton) {
        one.data(1)->options.title = QStringLiteral("Edited");
        one.pageAt(1)->setModified(true);
        answers.queueMessage(QMessageBox::StandardButton(answer));
    }
    answers.setOpenFileAnswer(path("one.tnd"));
    if (command == "close") {
        one.w.closeAct->trigger();
    } else if (command == "new") {
        one.w.newAct->trigger();
    } else if (command == "open") {
        one.w.openAct->trigger();
    } else if (command == "recent") {
        one.openRecent(path("one.tnd"));
    } else {
        one.w.mergeAct->trigger();
    }
    // The question was asked exactly when there was an edit (a merge reports its count).
    const bool asked = answer != QMessageBox::NoButton || command == "merge";
    QCOMPARE(answers.messages().size(), asked ? 1 : 0);
    QCOMPARE(thumbs->count(), cells);
    QCOMPARE(one.w.graphsToolBar->isVisible(), stripShown);

    // Time for every repaint asked for, and a mouse move over the strip, which paints
    // nothing by itself.
    QTest::qWait(50);
    QTest::mouseMove(thumbs, QPoint(5, 5));
    QTest::qWait(20);
    if (stripShown) {
        // What the screen shows is what the strip paints for its pages now.
        const QImage shown = onScreen(thumbs);
        thumbs->repaint();
        QCOMPARE(shown, onScreen(thumbs));
        const bool showsCells = showsColour(shown, QColor(240, 255, 240))
                                || showsColour(shown, QColor(220, 220, 255));
        QCOMPARE(showsCells, cells > 0);
    }
}

void TestFileCommands::addedPageAsksToSave_data()
{
    QTest::addColumn<QString>("add");     // the File menu entry that adds the page
    QTest::addColumn<QString>("closing"); // the command that closes the document
    QTest::addColumn<int>("answer");      // to the save question
    for (const char *add : {"graphic", "copy"}) {
        for (const char *closing : {"exit", "close", "new", "open"}) {
            QTest::addRow("add %s, %s, save", add, closing) << add << closing << int(QMessageBox::Yes);
            QTest::addRow("add %s, %s, cancel", add, closing)
                << add << closing << int(QMessageBox::Cancel);
        }
    }
}

// A page added to a saved document through the File menu, a fresh one or a copy of the
// current one, is a change: every command that closes the document asks to save it, Yes
// writes the page into the file and Cancel leaves everything as it was.
void TestFileCommands::addedPageAsksToSave()
{
    QFETCH(QString, add);
    QFETCH(QString, closing);
    QFETCH(int, answer);
    makeFile(QStringLiteral("other.tnd"), 1, QStringLiteral("Other "));
    makeFile(QStringLiteral("mine.tnd"), 1, QStringLiteral("Mine "));
    const QByteArray saved = fileBytes(path("mine.tnd"));

    TbnTest::DialogResponder answers;
    Window one;
    one.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&one.w));
    one.w.openFile(path("mine.tnd"));
    QVERIFY(!one.doc()->isModified());
    (add == "copy" ? one.w.newCopyGraphicAct : one.w.newGraphicAct)->trigger();
    QCOMPARE(one.doc()->count(), 2);
    const QString added = one.data(1)->options.title;
    QCOMPARE(added == QStringLiteral("Mine 1"), add == "copy");
    QVERIFY(one.doc()->isModified());
    // Nothing is written before the question.
    QCOMPARE(fileBytes(path("mine.tnd")), saved);

    answers.queueMessage(QMessageBox::StandardButton(answer));
    answers.setOpenFileAnswer(path("other.tnd"));
    if (closing == "exit")
        one.w.exitAct->trigger();
    else if (closing == "close")
        one.w.closeAct->trigger();
    else if (closing == "new")
        one.w.newAct->trigger();
    else
        one.w.openAct->trigger();
    QCOMPARE(answers.messages(), QStringList{saveQuestion});

    if (answer == QMessageBox::Cancel) {
        QVERIFY(one.w.isVisible());
        QCOMPARE(one.titles(), QStringList({"Mine 1", added}));
        QVERIFY(one.doc()->isModified());
        QCOMPARE(fileBytes(path("mine.tnd")), saved);
        return;
    }
    QCOMPARE(titlesIn(path("mine.tnd")), QStringList({"Mine 1", added}));
    QCOMPARE(one.w.isVisible(), closing != "exit");
    if (closing == "close")
        QCOMPARE(one.doc()->count(), 0);
    if (closing == "new")
        QCOMPARE(one.doc()->count(), 1);
    if (closing == "open")
        QCOMPARE(one.titles(), QStringList{"Other 1"});
    QVERIFY(!one.doc()->isModified());
}

void TestFileCommands::addedPageOfADocumentStartedOnAnOfficeFile_data()
{
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("companion"); // "none" yet, "plain" or "connected" (kind 1)
    for (const char *add : {"graphic", "copy"}) {
        QTest::addRow("add %s, companion made at the start", add) << add << "none";
        QTest::addRow("add %s, companion there", add) << add << "plain";
        QTest::addRow("add %s, connected companion there", add) << add << "connected";
    }
}

// Started on an office document from the command line: a page added to its companion is
// a change that Exit asks to save, unless the companion is a connected document, which
// saves itself at the addition and so has nothing left to ask.
void TestFileCommands::addedPageOfADocumentStartedOnAnOfficeFile()
{
    QFETCH(QString, add);
    QFETCH(QString, companion);
    const QString office = path("paper.txt");
    const QString tnd = office + QStringLiteral(".tnd");
    writeBytes(office, "office");
    if (companion != "none") {
        TbnTest::DialogResponder quiet;
        Window source;
        source.data(0)->options.title = QStringLiteral("Paper 1");
        source.w.connectKind = companion == "connected" ? 1 : 0;
        source.w.connectedPath = office;
        QVERIFY(source.w.saveFile(tnd));
    }

    TbnTest::DialogResponder answers;
    Tabulon3 w;
    w.setArguments({office});
    w.initialize();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(QFileInfo(tnd).isFile());
    QCOMPARE(w.currentFile, tnd);
    QVERIFY(!w.document()->isModified());
    QVERIFY(answers.messages().isEmpty());
    const QString first = w.document()->pageAt(0)->document()->options.title;
    const QByteArray before = fileBytes(tnd);

    (add == "copy" ? w.newCopyGraphicAct : w.newGraphicAct)->trigger();
    QCOMPARE(w.document()->count(), 2);
    const QString added = w.document()->pageAt(1)->document()->options.title;
    if (companion == "connected") {
        // Saved at once, so Exit asks nothing.
        QCOMPARE(titlesIn(tnd), QStringList({first, added}));
        w.exitAct->trigger();
        QVERIFY(answers.messages().isEmpty());
    } else {
        QCOMPARE(fileBytes(tnd), before);
        answers.queueMessage(QMessageBox::Yes);
        w.exitAct->trigger();
        QCOMPARE(answers.messages(), QStringList{saveQuestion});
    }
    QVERIFY(!w.isVisible());
    QCOMPARE(titlesIn(tnd), QStringList({first, added}));
}

void TestFileCommands::startedOpenedAndNewAreUnmodified_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("started without a file") << "start";
    QTest::newRow("started on a document") << "start on tnd";
    QTest::newRow("started on an office file, companion made") << "start on office";
    QTest::newRow("started on an office file, companion there") << "start on office again";
    QTest::newRow("started on a file that is not there") << "start on missing";
    QTest::newRow("new") << "new";
    QTest::newRow("open") << "open";
    QTest::newRow("open a document of no pages") << "open empty";
}

// The page a document is given when it starts, opens or is made new is part of it, not a
// change: Exit asks nothing.
void TestFileCommands::startedOpenedAndNewAreUnmodified()
{
    QFETCH(QString, how);
    makeFile(QStringLiteral("mine.tnd"), 2, QStringLiteral("Mine "));
    writeBytes(path("paper.txt"), "office");
    {
        // A document whose pages were all deleted.
        TbnTest::DialogResponder quiet;
        Window source;
        source.w.deleteGraphic(source.pageAt(0));
        QCOMPARE(source.doc()->count(), 0);
        QVERIFY(source.w.saveFile(path("empty.tnd")));
    }
    if (how == "start on office again") {
        TbnTest::DialogResponder quiet;
        Tabulon3 first;
        first.setArguments({path("paper.txt")});
        first.initialize();
        QVERIFY(QFileInfo(path("paper.txt.tnd")).isFile());
    }

    TbnTest::DialogResponder answers;
    Tabulon3 w;
    QStringList arguments;
    if (how == "start on tnd")
        arguments << path("mine.tnd");
    if (how.startsWith("start on office"))
        arguments << path("paper.txt");
    if (how == "start on missing")
        arguments << path("missing.txt");
    w.setArguments(arguments);
    w.initialize();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int told = answers.messages().size(); // "Unable to Connect" for a missing file
    QCOMPARE(told, how == "start on missing" ? 1 : 0);
    if (how == "new") {
        w.newGraphicAct->trigger();
        answers.queueMessage(QMessageBox::No);
        w.newAct->trigger();
        QCOMPARE(answers.messages(), QStringList{saveQuestion});
    } else if (how.startsWith("open")) {
        answers.setOpenFileAnswer(path(how == "open" ? "mine.tnd" : "empty.tnd"));
        w.openAct->trigger();
    }
    QVERIFY(w.document()->count() >= 1);
    QVERIFY(!w.document()->isModified());
    const QStringList before = answers.messages();
    w.exitAct->trigger();
    QVERIFY(!w.isVisible());
    QCOMPARE(answers.messages(), before);
}

void TestFileCommands::removedFileIsSavedAnew_data()
{
    QTest::addColumn<QString>("started"); // "office": on paper.txt; "document": on its .tnd
    QTest::addColumn<QString>("meanwhile"); // what was put in the file's place
    for (const char *started : {"office", "document"}) {
        QTest::addRow("%s, removed", started) << started << "";
        QTest::addRow("%s, another file", started) << started << "file";
    }
    QTest::newRow("office, a link to a document") << "office" << "link";
    QTest::newRow("office, a link to nowhere") << "office" << "dangling";
}

// A document whose file was removed from outside while it was open is saved anew by Ctrl+S,
// also the companion of an office document, made anew as exclusively as it was made at
// the start. A companion whose place another file or a link took is never written over or
// through, and the message says why.
void TestFileCommands::removedFileIsSavedAnew()
{
    QFETCH(QString, started);
    QFETCH(QString, meanwhile);
    const QString office = path("paper.txt");
    const QString tnd = office + QStringLiteral(".tnd");
    writeBytes(office, "office");
    makeFile(QStringLiteral("other.tnd"), 1, QStringLiteral("Other "));
    const QByteArray other = fileBytes(path("other.tnd"));
    if (started == "document")
        makeFile(QStringLiteral("paper.txt.tnd"), 1, QStringLiteral("Paper "));

    TbnTest::DialogResponder answers;
    Tabulon3 w;
    w.setArguments({started == "office" ? office : tnd});
    w.initialize();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.currentFile, tnd);
    QVERIFY(QFileInfo(tnd).isFile());

    QVERIFY(QFile::remove(tnd));
    if (meanwhile == "file")
        QVERIFY(QFile::copy(path("other.tnd"), tnd));
    if (meanwhile == "link")
        QVERIFY(QFile::link(path("other.tnd"), tnd));
    if (meanwhile == "dangling")
        QVERIFY(QFile::link(path("nowhere.tnd"), tnd));

    TbnDataTable *table = w.panes()->dataTable();
    typeInto(table, 0, 0, QStringLiteral("7"));
    w.document()->pageAt(0)->document()->options.title = QStringLiteral("Marked");
    w.saveAct->trigger();

    if (meanwhile.isEmpty() || started == "document") {
        // An ordinary document is the user's own, saved where it is named.
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join('|')));
        QVERIFY(QFileInfo(tnd).isFile() && !QFileInfo(tnd).isSymLink());
        QCOMPARE(titlesIn(tnd), QStringList{"Marked"});
        QVERIFY(!w.document()->isModified());
        // The file made anew is the one the next save finds.
        w.document()->pageAt(0)->document()->options.title = QStringLiteral("Again");
        w.document()->setModified(true);
        w.saveAct->trigger();
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join('|')));
        QCOMPARE(titlesIn(tnd), QStringList{"Again"});
        return;
    }
    QCOMPARE(answers.messages(),
             QStringList{QStringLiteral("Cannot write file %1:\nit is no longer the graph document "
                                        "that was made for %2 (another file or a link took its "
                                        "place); nothing was written.")
                             .arg(tnd, office)});
    QVERIFY(w.document()->isModified());
    QCOMPARE(fileBytes(path("other.tnd")), other);
    QCOMPARE(QFileInfo(tnd).isSymLink(), meanwhile != "file");
    if (meanwhile == "file")
        QCOMPARE(fileBytes(tnd), other);
    QVERIFY(!QFileInfo::exists(path("nowhere.tnd")));
}

void TestFileCommands::failedWriteSaysWhatBecameOfTheFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("earlier"); // a file of that name was there before
    QTest::newRow("started on an office file, no companion yet") << "office" << false;
    QTest::newRow("saved as a new name") << "save as" << false;
    QTest::newRow("saved over its file") << "save" << true;
}

// A save that a full disk cuts short says the disk's reason, then what became of the name:
// an earlier file is kept, and where there was none nothing was written.
void TestFileCommands::failedWriteSaysWhatBecameOfTheFile()
{
    QFETCH(QString, how);
    QFETCH(bool, earlier);
    const QString office = path("paper.txt");
    writeBytes(office, "office");
    makeFile(QStringLiteral("mine.tnd"), 1, QStringLiteral("Mine "));
    const QByteArray mine = fileBytes(path("mine.tnd"));
    const QString target = how == "office" ? office + QStringLiteral(".tnd")
                           : how == "save" ? path("mine.tnd")
                                           : path("new.tnd");

    TbnTest::DialogResponder answers;
    Tabulon3 w;
    w.setArguments(how == "office" ? QStringList{office} : QStringList{path("mine.tnd")});
    answers.setSaveFileAnswer(target);
    {
        TbnTest::FileSizeLimit limit(64);
        if (!limit.isSet())
            QSKIP("the file size limit cannot be set");
        w.initialize();
        if (how != "office") {
            w.document()->pageAt(0)->document()->options.title = QStringLiteral("Changed");
            (how == "save" ? w.saveAct : w.saveAsActions.at(0))->trigger();
        }
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString told = QStringLiteral("Cannot write file %1:\n%2. %3")
                             .arg(target, reason,
                                  earlier ? QStringLiteral("Any earlier file of that name is kept as it was.")
                                          : QStringLiteral("Nothing was written."));
    QVERIFY2(answers.messages().contains(told), qPrintable(answers.messages().join('|')));
    if (earlier)
        QCOMPARE(fileBytes(target), mine);
    else
        QVERIFY(!QFileInfo::exists(target));
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"

// A file given by a path relative to the folder the program was started in is named by its
// whole path: in the window's title and in the recent files, whose entry then opens from
// any working folder. Opening it again by its whole path (or by the relative path from
// another folder) keeps one entry for it.
void TestFileCommands::fileNamedByItsWholePath_data()
{
    QTest::addColumn<QString>("given"); // relative to the folder above docs
    QTest::newRow("docs/renamed.tnd") << "docs/renamed.tnd";
    QTest::newRow("./docs/../docs/renamed.tnd") << "./docs/../docs/renamed.tnd";
}

void TestFileCommands::fileNamedByItsWholePath()
{
    QFETCH(QString, given);
    QVERIFY(QDir(scratch->path()).mkpath(QStringLiteral("docs")));
    QVERIFY(QDir(scratch->path()).mkpath(QStringLiteral("elsewhere")));
    makeFile(QStringLiteral("docs/renamed.tnd"), 2, QStringLiteral("Renamed "));
    const QString whole = QDir::cleanPath(path(QStringLiteral("docs/renamed.tnd")));
    const QString started = QDir::currentPath();

    TbnTest::DialogResponder answers;
    QVERIFY(QDir::setCurrent(scratch->path()));
    {
        Tabulon3 w;
        w.setArguments({ given });
        w.initialize();
        QVERIFY(QDir::setCurrent(started));
        QCOMPARE(w.windowTitle(), expectedTitle(whole));
        QCOMPARE(w.currentFile, whole);
        QCOMPARE(w.document()->count(), 2);
    }
    QStringList recent = KvSettings().value(QStringLiteral("recentFileList")).toStringList();
    QCOMPARE(recent.value(0), whole);
    QCOMPARE(recent.count(whole), 1);
    QVERIFY(!recent.contains(given));

    // From another folder the entry opens the file; its whole path keeps one entry.
    QVERIFY(QDir::setCurrent(path(QStringLiteral("elsewhere"))));
    Window one;
    one.w.recentFileActions.at(0)->trigger();
    QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join('\n')));
    QCOMPARE(one.titles(), QStringList({ "Renamed 1", "Renamed 2" }));
    QCOMPARE(one.w.windowTitle(), expectedTitle(whole));
    one.w.openFile(whole);
    one.w.openFile(QStringLiteral("../docs/renamed.tnd"));
    QVERIFY(QDir::setCurrent(started));
    QVERIFY(answers.messages().isEmpty());
    QCOMPARE(one.w.currentFile, whole);
    recent = KvSettings().value(QStringLiteral("recentFileList")).toStringList();
    QCOMPARE(recent.value(0), whole);
    QCOMPARE(recent.count(whole), 1);
    QVERIFY(!recent.contains(QStringLiteral("../docs/renamed.tnd")));
}
