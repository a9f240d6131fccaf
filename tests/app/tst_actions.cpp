#include "kvdialogseam.h"
#include "kvgraphicbase.h"
#include "kvsettings.h"
#include "kvundo.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbnmainwidget.h"
#include "tbndialogresponder.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

using Window = TbnTest::StartedWindow;

// A step that only counts how often it was taken back and done again.
struct CountingRecord : KvUndoRec
{
    // The counter belongs to the test and must live as long as undo or redo can be called. The
    // tests start it at 1, the state with the step done, so one undo gives 0 and one redo gives 1
    // again.
    int *value;
    explicit CountingRecord(int *v) : value(v) {}
    void undo() override { --*value; }
    void redo() override { ++*value; }
};

// Turns a menu or tool bar into a list that one QCOMPARE can check for content and order together.
// A separator becomes "|", so its place is checked too; the "&" of a shortcut letter stays in the
// text.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList list;
    for (QAction *a : actions)
        list << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return list;
}

// The focus clock is set as a plain function pointer, which cannot carry a captured variable, so
// the time it reports, in milliseconds, lies here where the test can move it.
qint64 fakeNow = 0;
qint64 fakeClock() { return fakeNow; }

// Counts the hand-over pick-ups of the focus rule.
class PickUpWindow : public Tabulon3
{
public:
    int pickUps = 0;
    // Replaces the window's own handling, so a test sees only how often the focus rule asked for a
    // pick-up and needs no connected document.
    void pickUpConnectedDocument() override { ++pickUps; }
};

// A page that counts the keys handed to it and, like every graph page, leaves them
// unhandled.
class KeyCountingPage : public TabulonWidget
{
public:
    KeyCountingPage() : TabulonWidget(true, true, 1.0) {}
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        // An ignored key is offered onwards by Qt. Accepting it here would hide the very case the
        // key test is after, a key that returns to the window and is handed down again.
        event->ignore();
    }
};

} // namespace

class TestActions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row. Without the clearing,
    // a stored defaultConnect would change the connect text the tool bar tests expect, and a
    // stored recentFileList could make entries visible that actionTable wants hidden.
    void init()
    {
        TbnTest::clearSettings();
        KvDialogSeam::reset();
    }
    // Runs after a failed test as well, so dialog answers set by one test do not reach the next.
    void cleanup() { KvDialogSeam::reset(); }

    void actionTable();
    void enabledWhereTheirCommandWorks();
    void menus();
    void toolBarForOneAndSeveralPages();
    void toolBarWhenConnected();
    void deletingAPageFollowsThePageCount_data();
    void deletingAPageFollowsThePageCount();
    void keyPressGoesToTheCurrentPageOnce();
    void copyTakesTheFocusedTableElseThePicture();
    void defaultConnect_data();
    void defaultConnect();
    void recentListOverMoreFilesThanItHolds();
    void undoAndRedoReachThePageStack();
    void undoAndRedoKeys_data();
    void undoAndRedoKeys();
    void focusPickUpAtItsTimeBoundary_data();
    void focusPickUpAtItsTimeBoundary();
};

void TestActions::actionTable()
{
    Window one;
    const QList<QAction *> &all = one.w.allActions;
    // The numbers in the table below are places in this list, so an action added or removed
    // anywhere but at the end shifts all that follow. The size is checked first, which also keeps
    // the lookups below within the list.
    QCOMPARE(all.size(), 57);
    // A null text means that the text is not compared, as in row 14. A null icon is a demand of
    // its own: the action must have no icon. Empty keys likewise demand an action without a
    // shortcut.
    struct Row { int number; const char *text; const char *icon; QKeySequence keys; };
    const Row rows[] = {
        {1, "Add Graphic to File", "ToolbarNewPage.png", {}},
        {2, "Add Copy of Current Graphic to File", "ToolbarNewCopyPage.png", {}},
        {3, "New", "ToolbarNewFile.png", {}},
        {4, "Open...", "ToolbarOpen.png", QKeySequence::Open},
        {5, "Merge a File...", nullptr, {}},
        {6, "Close", nullptr, QKeySequence::Close},
        {7, "Save", "ToolbarSave.png", QKeySequence::Save},
        {8, "Print", "ToolbarPrint.png", QKeySequence::Print},
        {9, "Copy", "ToolbarCopy.png", QKeySequence::Copy},
        {10, "Cut", "ToolbarCut.png", QKeySequence::Cut},
        {11, "Paste", "ToolbarPaste.png", QKeySequence::Paste},
        {12, "Copy Graphic and Return", "GreenTick.png", QKeySequence(Qt::CTRL + Qt::Key_R)},
        {13, "Return without Update", "RedCross.png", {}},
        {14, nullptr, "BlueLink.png", {}},
        {15, "&Undo", nullptr, QKeySequence::Undo},
        {16, "&Redo", nullptr, QKeySequence::Redo},
        {23, "Check for Updates", nullptr, {}},
        {26, "Connect with Word Document", "wordWin.png", {}},
        {27, "Connect with Powerpoint Presentation", "powerpointWin.png", {}},
        {28, "Connect with OneNote", "oneNoteWin.png", {}},
        {29, "Connect with Pages File", "pagesMac.png", {}},
        {30, "Connect with Keynote File", "keynoteMac.png", {}},
        {31, "Connect with LibreOffice/OpenOffice", "libreOffice.png", {}},
        {32, "Connect with MathML", "mathML.png", {}},
        {33, "Connect with LaTeX", "latex.png", {}},
        {35, "Break Connection", nullptr, {}},
        {36, "Open Containing Folder", nullptr, {}},
        {38, "About Tabulon...", "ToolbarHelp.png", {}},
        {39, "Tabulon File", nullptr, {}},
        {40, "SVG...", nullptr, {}},
        {44, "TIF...", nullptr, {}},
        {45, "E&xit", nullptr, QKeySequence::Quit},
        {55, "Select &All", nullptr, QKeySequence::SelectAll},
        {56, "&Preferences...", nullptr, QKeySequence::Preferences},
        {57, "&Rerun Initial Preference Selection...", nullptr, {}},
    };
    // Numbers count from 1 and the list from 0, so row 39 is all.at(38). Numbers without a row,
    // such as 17 to 22, are not looked at in this loop.
    for (const Row &row : rows) {
        QAction *a = all.at(row.number - 1);
        if (row.text)
            QCOMPARE(a->text(), QString::fromUtf8(row.text));
        // A standard key is looked up for the platform the test runs on. Where the platform binds
        // nothing to it, the expected sequence is empty and the action must have no shortcut
        // either.
        QCOMPARE(a->shortcut(), row.keys);
        if (row.icon) {
            const QString path = QStringLiteral(":/Toolbar/Resources/") + QLatin1String(row.icon);
            // The picture is loaded by its resource path, so a missing or misspelt file fails with
            // its name. The check after it only tells that the action has some icon, not which
            // one.
            QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
            QVERIFY(!a->icon().isNull());
        } else {
            QVERIFY(a->icon().isNull());
        }
    }
    QCOMPARE(one.w.saveAsActions.size(), 6);
    // The save actions are the same objects as in the full list, not copies. Each carries its
    // format as data, which is compared here for the first and the fourth.
    QCOMPARE(one.w.saveAsActions.first(), all.at(38));
    QCOMPARE(one.w.saveAsActions.first()->data().toString(), QStringLiteral("TND"));
    QCOMPARE(one.w.saveAsActions.at(3)->data().toString(), QStringLiteral("JPG"));
    // Places 45 to 53 are the nine recent file entries, numbers 46 to 54. The settings are empty
    // here, so none of them may show.
    for (int i = 45; i < 54; ++i) {
        QCOMPARE(all.at(i), one.w.recentFileActions.at(i - 45));
        QVERIFY(!all.at(i)->isVisible());
    }
}

void TestActions::enabledWhereTheirCommandWorks()
{
    Window one;
    // Commands that work now.
    for (QAction *a : {one.w.newAct, one.w.openAct, one.w.mergeAct, one.w.closeAct, one.w.saveAct,
                       one.w.copyAct, one.w.cutAct, one.w.pasteAct, one.w.undoAct, one.w.redoAct,
                       one.w.selectAllAct, one.w.exitAct, one.w.newGraphicAct,
                       one.w.newCopyGraphicAct, one.w.printAct, one.w.preferencesAct,
                       one.w.aboutAct, one.w.greenTickAct, one.w.redCrossAct, one.w.connectAct,
                       one.w.connectWordAct, one.w.connectPowerpointAct, one.w.connectOneNoteAct,
                       one.w.connectPagesAct, one.w.connectKeynoteAct, one.w.connectOtherAct,
                       one.w.wordTemplateAct})
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    for (QAction *a : one.w.saveAsActions)
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    // Rerunning the first-start preference choice has nothing to do in this program, so it
    // stays off for good; the folder of a connection that does not exist cannot be opened.
    for (QAction *a : {one.w.rerunAct, one.w.openFolderAct})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
}

void TestActions::menus()
{
    Window one;
    QStringList bar;
    for (QAction *a : one.w.menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, QStringList({"&File", "&Edit", "&Tools", "&Resources", "&Help"}));
    // Only the first nine entries and the last one are compared; what stands between them can
    // change without failing this test.
    QStringList file = texts(one.w.fileMenu->actions());
    QCOMPARE(file.mid(0, 9), QStringList({"New", "Add Graphic to File",
                                          "Add Copy of Current Graphic to File", "Open...",
                                          "Merge a File...", "Close", "Save", "&Save As", "Print"}));
    QCOMPARE(file.last(), QStringLiteral("E&xit"));
    QCOMPARE(texts(one.w.editMenu->actions()),
             QStringList({"&Undo", "&Redo", "|", "Copy", "Cut", "Paste", "Select &All"}));
    QCOMPARE(texts(one.w.saveAsMenu->actions()),
             QStringList({"Tabulon File", "|", "SVG...", "BMP...", "JPG...", "PNG...", "TIF..."}));
}

void TestActions::toolBarForOneAndSeveralPages()
{
    Window one;
    const QStringList single = {"New", "Open...", "Save", "Print", "Cut", "Copy", "Paste",
                                "Connect with file...", "|", "About Tabulon..."};
    QCOMPARE(texts(one.w.toolsToolBar->actions()), single);
    one.w.newGraphic();
    QStringList two = single;
    // Both insertions go to place 4, in front of "Cut", so the one made second ends up first: "Add
    // Graphic to File", then "Add Copy of Current Graphic to File".
    two.insert(4, "Add Copy of Current Graphic to File");
    two.insert(4, "Add Graphic to File");
    QCOMPARE(texts(one.w.toolsToolBar->actions()), two);
    QVERIFY(!one.w.openFolderAct->isEnabled());
}

void TestActions::toolBarWhenConnected()
{
    Window one;
    one.w.connectToLibreMath();
    // A connection replaces the file commands by the page commands and adds the return pair.
    const QStringList connected = {"Add Graphic to File", "Add Copy of Current Graphic to File",
                                   "Cut", "Copy", "Paste", "Connect with LibreOffice/OpenOffice",
                                   "Copy Graphic and Return", "Return without Update", "|",
                                   "About Tabulon..."};
    QCOMPARE(texts(one.w.toolsToolBar->actions()), connected);
    QVERIFY(one.w.openFolderAct->isEnabled());

    one.w.connectBreak();
    // Breaking the connection has to undo all of it: the file commands return, the return pair
    // leaves the bar, and the folder command is disabled again.
    QCOMPARE(texts(one.w.toolsToolBar->actions()).first(), QStringLiteral("New"));
    QVERIFY(!one.w.toolsToolBar->actions().contains(one.w.greenTickAct));
    QVERIFY(!one.w.openFolderAct->isEnabled());
}

// Without a connection the page buttons and the film strip are there for a document of
// several pages, however it came to its number; while connected both stay.
void TestActions::deletingAPageFollowsThePageCount_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("toolBar");
    QTest::addColumn<bool>("strip");

    const QStringList single = {"New", "Open...", "Save", "Print", "Cut", "Copy", "Paste",
                                "Connect with file...", "|", "About Tabulon..."};
    const QStringList several = {"New", "Open...", "Save", "Print", "Add Graphic to File",
                                 "Add Copy of Current Graphic to File", "Cut", "Copy", "Paste",
                                 "Connect with file...", "|", "About Tabulon..."};
    const QStringList connected = {"Add Graphic to File", "Add Copy of Current Graphic to File",
                                   "Cut", "Copy", "Paste", "Connect with LibreOffice/OpenOffice",
                                   "Copy Graphic and Return", "Return without Update", "|",
                                   "About Tabulon..."};
    // The bar is the same for one page and for none, so the rule to keep is "more than one page",
    // not "exactly one". The connected rows expect the same bar and strip whatever the count.
    QTest::newRow("two pages, one left") << 2 << false << single << false;
    QTest::newRow("three pages, two left") << 3 << false << several << true;
    QTest::newRow("one page, none left") << 1 << false << single << false;
    QTest::newRow("connected, one left") << 2 << true << connected << true;
    QTest::newRow("connected, none left") << 1 << true << connected << true;
}

void TestActions::deletingAPageFollowsThePageCount()
{
    QFETCH(int, pages);
    QFETCH(bool, connected);
    QFETCH(QStringList, toolBar);
    QFETCH(bool, strip);
    Window one;
    if (connected)
        one.w.connectToLibreMath();
    // The loop only adds pages that are still lacking, so a row of one page keeps the document as
    // it started.
    while (one.w.document()->count() < pages)
        one.w.newGraphic();
    // The window is not shown in this test, so isVisible() would be false in every row;
    // isVisibleTo asks whether the strip would show along with its window. Checking it before the
    // deletion proves that the two-page row really goes from shown to hidden.
    QCOMPARE(one.w.graphsToolBar->isVisibleTo(&one.w), connected || pages > 1);

    one.w.deleteGraphic(one.w.document()->currentGraphic());
    QCOMPARE(one.w.document()->count(), pages - 1);
    QCOMPARE(texts(one.w.toolsToolBar->actions()), toolBar);
    QCOMPARE(one.w.graphsToolBar->isVisibleTo(&one.w), strip);
    QCOMPARE(one.w.openFolderAct->isEnabled(), connected);
}

void TestActions::keyPressGoesToTheCurrentPageOnce()
{
    Window one;
    // Without a page a key is simply left alone.
    one.w.deleteGraphic(one.w.graphicCollection()->currentGraphic());
    QVERIFY(!one.w.graphicCollection()->currentGraphic());
    // A new QKeyEvent counts as accepted, so the check below passes only if the event was ignored
    // on its way.
    QKeyEvent none(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&one.w, &none);
    QVERIFY(!none.isAccepted());

    auto *page = new KeyCountingPage;
    one.w.graphicCollection()->addGraphic(page);
    // The window hands keys to the current page, so the new page is made current explicitly and
    // then checked to be it; otherwise a count of 0 would say nothing.
    one.w.graphicCollection()->setCurrentIndex(one.w.graphicCollection()->indexOf(page));
    QCOMPARE(one.w.graphicCollection()->currentGraphic(), static_cast<KvGraphicBase *>(page));
    // The page leaves the key unhandled: it must not come back to the window and go round.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(&one.w, &key);
    // Exactly 1: a count of 0 means the window did not pass the key on, 2 or more that the ignored
    // key came back and was passed on again.
    QCOMPARE(page->keys, 1);
    QVERIFY(!key.isAccepted());
}

void TestActions::copyTakesTheFocusedTableElseThePicture()
{
    Window one;
    TbnMainWidget *panes = one.w.panes();
    QVERIFY(panes);
    one.w.show();
    QApplication::setActiveWindow(&one.w);
    QVERIFY(QTest::qWaitForWindowActive(&one.w));
    // Far from every loss of focus, so only the focus itself decides.
    panes->setClock([] { return qint64(1) << 50; });

    TbnDataTable *table = panes->dataTable();
    table->getOrCreateItem(0, 0)->setText(QStringLiteral("42"));
    table->setCurrentCell(0, 0);
    table->setFocus();
    // Focus may arrive only after events are handled, so the test waits for it; triggering copy
    // earlier could take the picture instead of the cell.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    // Emptied before each copy, so that what is found afterwards can only come from this trigger
    // and not from an earlier one.
    QApplication::clipboard()->clear();
    one.w.copyAct->trigger();
    // Trimmed, because the text of copied cells may end in a line break or tab that is of no
    // interest here.
    QCOMPARE(QApplication::clipboard()->text().trimmed(), QStringLiteral("42"));
    QVERIFY(!QApplication::clipboard()->mimeData()->hasImage());

    // No table addressed: the page's picture goes to the clipboard instead.
    table->clearFocus();
    one.w.setFocus();
    QTRY_VERIFY(QApplication::focusWidget() != table);
    QApplication::clipboard()->clear();
    one.w.copyAct->trigger();
    const QImage copied = QApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    // The exact size is left open; the bounds only rule out a tiny or placeholder picture.
    QVERIFY(copied.width() > 100 && copied.height() > 100);
}

void TestActions::defaultConnect_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // A negative value is not written at all, so this row tests a missing key, which is not the
    // same as a stored number without a meaning.
    QTest::newRow("unset") << -1 << "Connect with file...";
    QTest::newRow("PowerPoint") << 2 << "Connect with Powerpoint Presentation";
    QTest::newRow("5 leaves Word") << 5 << "Connect with Word Document";
    QTest::newRow("out of range") << 12 << "Connect with Word Document";
    QTest::newRow("LibreOffice, not listed") << 7 << "Connect with LibreOffice/OpenOffice";
}

void TestActions::defaultConnect()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    // Has to come before the window is made, since the text is compared straight after its start
    // with nothing in between to make it read the setting again.
    if (value >= 0)
        KvSettings().setValue(QStringLiteral("defaultConnect"), value);
    Window one;
    QCOMPARE(one.w.connectAct->text(), text);
    // The action and the menu's default entry must agree, or the button would name one program and
    // the menu another.
    QCOMPARE(one.w.connectMenu->defaultAction()->text(), text);
}

void TestActions::recentListOverMoreFilesThanItHolds()
{
    QTemporaryDir folder;
    QStringList names;
    {
        // Real files are needed because an entry is opened at the end. Inner scope: the window
        // that writes them is gone before the one under test starts.
        TbnTest::DialogResponder answers;
        Window source;
        for (int i = 1; i <= 11; ++i) {
            names << folder.filePath(QStringLiteral("class%1.tnd").arg(i));
            QVERIFY(source.w.saveFile(names.last()));
        }
    }
    Window one;
    for (const QString &name : names)
        one.w.setCurrentFile(name);
    // Opening one already listed moves it to the top without a copy.
    one.w.setCurrentFile(names.at(5));
    const QStringList stored = KvSettings().value(QStringLiteral("recentFileList")).toStringList();
    // The list holds nine. After eleven files it runs from names.at(10) down to names.at(2), the
    // first two having dropped out; names.at(5) then moves from the middle to the front, and the
    // others keep their order.
    const QStringList expected = {names.at(5), names.at(10), names.at(9), names.at(8), names.at(7),
                                  names.at(6), names.at(4), names.at(3), names.at(2)};
    QCOMPARE(stored, expected);
    for (int i = 0; i < 9; ++i) {
        QAction *a = one.w.recentFileActions.at(i);
        QVERIFY(a->isVisible());
        // The shortcut digit counts from 1 while the list counts from 0, and only the file name is
        // shown. The full path is kept as the action's data.
        QCOMPARE(a->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(expected.at(i)).fileName()));
        QCOMPARE(a->data().toString(), expected.at(i));
    }
    // A new document adds nothing.
    one.w.setCurrentFile(QString());
    QCOMPARE(KvSettings().value(QStringLiteral("recentFileList")).toStringList(), expected);

    // The recent entry opens its file.
    one.w.recentFileActions.at(2)->trigger();
    // Place 2 holds names.at(9), that is class10.tnd. Opening it through the menu must also move
    // it to the front of the stored list, as setCurrentFile does.
    QCOMPARE(one.w.currentFile, expected.at(2));
    QCOMPARE(KvSettings().value(QStringLiteral("recentFileList")).toStringList().first(),
             expected.at(2));
}

void TestActions::undoAndRedoReachThePageStack()
{
    Window one;
    KvGraphicBase *page = one.w.graphicCollection()->currentGraphic();
    QVERIFY(page && page->undoStack());
    int value = 1;
    KvUndoStack *stack = page->undoStack();
    // A record is added inside a group, and the group is closed before undo is used. Adding it
    // does not run redo: value is still 1, which is why the first undo gives 0.
    stack->beginGroup();
    stack->addRecord(new CountingRecord(&value));
    stack->endGroup();
    QSignalSpy called(&one.w, &KvMainWindow::undoRedoCalled);
    one.w.undoAct->trigger();
    QCOMPARE(value, 0);
    one.w.redoAct->trigger();
    QCOMPARE(value, 1);
    QCOMPARE(called.count(), 2);

    // Without a page nothing happens and nothing is announced.
    one.w.deleteGraphic(page);
    QVERIFY(!one.w.graphicCollection()->currentGraphic());
    one.w.undoAct->trigger();
    // Still 2, one signal for each of the two calls above; the undo without a page added none.
    QCOMPARE(called.count(), 2);
}

void TestActions::undoAndRedoKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("redo");
    // The rows come from the platform's own bindings, so their number differs between systems, and
    // each key bound there is tried.
    for (const QKeySequence &keys : QKeySequence::keyBindings(QKeySequence::Undo))
        QTest::newRow(qPrintable(QStringLiteral("undo ") + keys.toString())) << keys << false;
    for (const QKeySequence &keys : QKeySequence::keyBindings(QKeySequence::Redo))
        QTest::newRow(qPrintable(QStringLiteral("redo ") + keys.toString())) << keys << true;
    // The office programs' Redo key, whatever the platform binds.
    QTest::newRow("redo Ctrl+Y of office programs") << QKeySequence(QStringLiteral("Ctrl+Y")) << true;
}

void TestActions::undoAndRedoKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, redo);
    Window one;
    QCOMPARE(one.w.undoAct->shortcut(), QKeySequence(QKeySequence::Undo));
    QCOMPARE(one.w.redoAct->shortcut(), QKeySequence(QKeySequence::Redo));
    // Exactly once, also where the platform already binds Ctrl+Y to Redo and the program adds it
    // too. The next line makes sure that no key serves both commands, as Qt would treat it as
    // ambiguous and trigger neither.
    QCOMPARE((redo ? one.w.redoAct : one.w.undoAct)->shortcuts().count(keys), 1);
    QCOMPARE((redo ? one.w.undoAct : one.w.redoAct)->shortcuts().count(keys), 0);

    one.w.show();
    QApplication::setActiveWindow(&one.w);
    QVERIFY(QTest::qWaitForWindowActive(&one.w));
    KvUndoStack *stack = one.w.graphicCollection()->currentGraphic()->undoStack();
    int value = 1;
    stack->beginGroup();
    stack->addRecord(new CountingRecord(&value));
    stack->endGroup();
    // Redo needs a step that was taken back, so one is undone through the action first. The key
    // then has to bring value from 0 to 1; in an undo row it has to bring it from 1 to 0.
    if (redo) {
        one.w.undoAct->trigger();
        QCOMPARE(value, 0);
    }
    // Keys are sent to the widget that has the focus, as a user's would be, so a child that
    // swallows the shortcut makes the test fail. Without a focused widget the window itself gets
    // them.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &one.w;
    QTest::keySequence(target, keys);
    QCOMPARE(value, redo ? 1 : 0);
}

void TestActions::focusPickUpAtItsTimeBoundary_data()
{
    QTest::addColumn<qint64>("away");
    QTest::addColumn<int>("pickUps");
    QTest::newRow("half a second") << qint64(500) << 0;
    // The limit itself still counts as a short absence: 1000 milliseconds pick up nothing, 1001
    // do.
    QTest::newRow("exactly one second") << qint64(1000) << 0;
    QTest::newRow("just over one second") << qint64(1001) << 1;
    QTest::newRow("two seconds") << qint64(2000) << 1;
}

void TestActions::focusPickUpAtItsTimeBoundary()
{
    QFETCH(qint64, away);
    QFETCH(int, pickUps);
    // The clock is shared by all main windows, so the old one is remembered and put back after the
    // window here is gone.
    auto *saved = KvMainWindow::focusClock;
    KvMainWindow::focusClock = fakeClock;
    fakeNow = 50000;
    {
        PickUpWindow w;
        // This window is not a StartedWindow, so the start-up steps are made by hand, with no
        // arguments and therefore no file to open.
        w.setArguments({});
        w.initialize();
        QWidget inside;
        // The first activation after start-up never picks anything up.
        w.focusChanged(nullptr, &inside);
        QCOMPARE(w.pickUps, 0);
        // A null new widget means that the focus left the program. The time is taken at this call,
        // so the clock may move only after it: with 1001 the focus leaves at 50000 and returns at
        // 51001.
        w.focusChanged(&inside, nullptr);
        fakeNow += away;
        w.focusChanged(nullptr, &inside);
        QCOMPARE(w.pickUps, pickUps);
    }
    KvMainWindow::focusClock = saved;
}

QTEST_MAIN(TestActions)
#include "tst_actions.moc"
