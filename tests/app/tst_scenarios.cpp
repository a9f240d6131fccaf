// Whole-window scenarios at the seams between the main window, the page collection, the
// data table and the statistics table: a document closed, another opened or a page
// removed while a cell is being edited, a point is being dragged or right after a
// paste; undo and redo across page switches; what was committed reaches the saved file.

#include "kvundo.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnmainwidget.h"
#include "tbnstartedwindow.h"
#include "tbnstattable.h"
#include "tbntestsupport.h"
#include "tbnuimanager.h"

#include <QApplication>
#include <QClipboard>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int A = 0, B = 1, C = 2;

// A started, shown and active main window with its first page; message boxes are
// answered by the responder (No to the save question unless a test says otherwise).
struct Window : TbnTest::AnsweredWindow
{
    bool showActive()
    {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    TbnMainWidget *panes() const { return w.panes(); }
    TabulonCollection *doc() const { return w.document(); }
};

using TbnTest::typeInto;

// Opens the cell editor on the cell and types the text into it without committing.
QLineEdit *typeIntoOpenEditor(TbnDataTable *table, int row, int column, const QString &text)
{
    table->setFocus();
    table->setCurrentCell(row, column);
    table->editItem(table->getOrCreateItem(row, column));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor || !table->isAncestorOf(editor))
        return nullptr;
    QTest::keyClicks(editor, text);
    return editor;
}

// The texts a column holds, row by row up to its last text (an emptied cell may stay).
QStringList columnTexts(const TabulonData3 *doc, int column)
{
    QStringList texts;
    const TabulonColumn3 &col = doc->columns[column];
    for (int r = 0; r < col.rowCount(); ++r)
        texts << col.cellForRow(r).text;
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

// The texts the grid shows in a column, rows 0..rows-1.
QStringList gridTexts(const TbnDataTable *table, int column, int rows)
{
    QStringList texts;
    for (int r = 0; r < rows; ++r)
        texts << table->cellText(r, column);
    return texts;
}

QStringList list(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// The statistics column whose count row shows n and whose sum row shows sum; -1 if none.
int columnShowing(const TbnStatTable *table, const QString &n, const QString &sum)
{
    const int nRow = table->rowLabels().indexOf(QStringLiteral("n"));
    const int sumRow = table->rowLabels().indexOf(QStringLiteral("\"Sum\"   SIx"));
    auto text = [table](int r, int c) {
        const QTableWidgetItem *it = table->item(r, c);
        return it ? it->text() : QString();
    };
    for (int c = 0; c < table->columnCount(); ++c)
        if (text(nRow, c) == n && text(sumRow, c) == sum)
            return c;
    return -1;
}

// Reads a saved document into a fresh window's collection.
bool reopen(const QString &file, Window &into)
{
    into.w.openFile(file);
    return into.w.currentFile == file;
}

} // namespace

class TestScenarios : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void init() { TbnTest::clearSettings(); }

    void editorOpenWhileANewPageIsMade();
    void editorOpenWhileThePageIsRemoved();
    void editorTextReachesTheSavedFile_data();
    void editorTextReachesTheSavedFile();
    void undoAfterSavingAsksToSave();
    void failedSaveKeepsTheDocumentOpen_data();
    void failedSaveKeepsTheDocumentOpen();
    void editorOpenWhileTheDocumentIsClosed();
    void editorOpenWhileAnotherDocumentIsOpened();
    void dragLeftOpenWhileThePageGoes_data();
    void dragLeftOpenWhileThePageGoes();
    void pasteThenPageSwitchThenUndo();
    void dragInterleavedWithOtherEdits_data();
    void dragInterleavedWithOtherEdits();
    void editCommandWhileEditing_data();
    void editCommandWhileEditing();
    void undoRedoFollowTheCurrentPage();
    void formulaColumnsFollowUndo();
    void frequenciesBesideLabelsAreKept();
    void wordsInAClassColumnAreKept();
    void aLongPageLeavesNoCellsInTheNext();
    void wholeGridPastedSavedAndReopened();
    void statisticsTableOutlivesItsDocument();
    void graphPaneOutlivesARemovedPage();
};

// A text typed into an open cell editor belongs to the page it was typed on: making a
// new page neither loses it nor writes it into the new page.
void TestScenarios::editorOpenWhileANewPageIsMade()
{
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    TabulonWidget *first = one.current();
    typeInto(table, 0, A, QStringLiteral("5"));
    typeInto(table, 1, A, QStringLiteral("9"));
    QVERIFY(typeIntoOpenEditor(table, 2, A, QStringLiteral("777")));

    one.w.newGraphic();
    TabulonWidget *second = one.current();
    QVERIFY(second && second != first);
    QCOMPARE(table->graphic(), second);
    // The focus moves on, as it does when the user clicks elsewhere.
    one.stats()->setFocus();
    QCoreApplication::processEvents();

    QCOMPARE(columnTexts(second->document(), A), QStringList());
    QCOMPARE(gridTexts(table, A, 3), list({ "", "", "" }));
    QCOMPARE(columnTexts(first->document(), A), list({ "5", "9", "777" }));

    // Back on the first page the grid shows what it holds, the typed text included, and
    // one undo takes back only that text.
    one.w.changeSelection(first);
    QCOMPARE(gridTexts(table, A, 3), list({ "5", "9", "777" }));
    one.undo();
    QCOMPARE(gridTexts(table, A, 3), list({ "5", "9", "" }));
    QCOMPARE(columnTexts(first->document(), A).mid(0, 2), list({ "5", "9" }));
    one.redo();
    QCOMPARE(gridTexts(table, A, 3), list({ "5", "9", "777" }));
}

// Removing the current page while its cell editor is open: the remaining page gets
// nothing of the removed one, its own undo stack works, and a save and reopen keeps
// exactly its data.
void TestScenarios::editorOpenWhileThePageIsRemoved()
{
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    TabulonWidget *first = one.current();
    typeInto(table, 0, B, QStringLiteral("1"));
    typeInto(table, 1, B, QStringLiteral("2"));
    one.w.newGraphic();
    TabulonWidget *second = one.current();
    typeInto(table, 0, A, QStringLiteral("40"));
    QVERIFY(typeIntoOpenEditor(table, 1, A, QStringLiteral("41")));

    one.w.deleteGraphic(second);
    QPointer<TabulonWidget> removed(second);
    delete second; // whoever removes a page deletes it
    QVERIFY(!removed);
    QCOMPARE(one.current(), first);
    QCOMPARE(table->graphic(), first);
    one.stats()->setFocus();
    QCoreApplication::processEvents();

    QCOMPARE(columnTexts(first->document(), A), QStringList());
    QCOMPARE(columnTexts(first->document(), B), list({ "1", "2" }));
    QCOMPARE(gridTexts(table, A, 2), list({ "", "" }));
    QCOMPARE(gridTexts(table, B, 2), list({ "1", "2" }));

    // Undo on the remaining page: its own two edits, nothing of the removed page.
    one.undo();
    QCOMPARE(gridTexts(table, B, 2), list({ "1", "" }));
    one.undo();
    QCOMPARE(gridTexts(table, B, 2), list({ "", "" }));
    one.redo();
    one.redo();
    QCOMPARE(gridTexts(table, B, 2), list({ "1", "2" }));
    QCOMPARE(gridTexts(table, A, 2), list({ "", "" }));

    const QString file = folder.filePath(QStringLiteral("removed.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(two.doc()->count(), 1);
    QCOMPARE(columnTexts(two.current()->document(), A), QStringList());
    QCOMPARE(columnTexts(two.current()->document(), B), list({ "1", "2" }));
    QCOMPARE(gridTexts(two.table(), B, 2), list({ "1", "2" }));
}

void TestScenarios::editorTextReachesTheSavedFile_data()
{
    QTest::addColumn<int>("how"); // 0 saved, 1 closed (Yes to save), 2 another opened (Yes)
    QTest::addColumn<bool>("leftFirst"); // the focus went elsewhere before
    QTest::newRow("saved") << 0 << false;
    QTest::newRow("closed, saving") << 1 << false;
    QTest::newRow("another opened, saving") << 2 << false;
    QTest::newRow("left, then closed, saving") << 1 << true;
    QTest::newRow("left, then another opened, saving") << 2 << true;
}

// A text still in the cell editor when the document is saved, or closed with the
// answer Yes to the save question, is in the file; so is a text the editor wrote when
// the focus went elsewhere, the cursor staying in its cell: closing asks to save it.
void TestScenarios::editorTextReachesTheSavedFile()
{
    QFETCH(int, how);
    QFETCH(bool, leftFirst);
    const QString other = folder.filePath(QStringLiteral("typed-other.tnd"));
    {
        Window source;
        QVERIFY(source.w.saveFile(other));
    }
    const QString file = folder.filePath(QStringLiteral("typed-%1.tnd").arg(how));
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    typeInto(table, 0, A, QStringLiteral("3"));
    QVERIFY(one.w.saveFile(file)); // the document has its file
    QLineEdit *editor = typeIntoOpenEditor(table, 1, A, QStringLiteral("8"));
    QVERIFY(editor);
    if (leftFirst) {
        one.stats()->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(table->cellText(1, A), QStringLiteral("8"));
        QCOMPARE(table->currentRow(), 1);
    }
    switch (how) {
    case 0:
        QVERIFY(one.w.fileSave());
        break;
    case 1:
        one.answers.queueMessage(QMessageBox::Yes);
        QVERIFY(one.w.fileClose());
        break;
    default:
        one.answers.queueMessage(QMessageBox::Yes);
        QVERIFY(reopen(other, one));
        break;
    }
    if (how != 0)
        QCOMPARE(one.answers.messages().size(), 1); // the save question
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(columnTexts(two.current()->document(), A), list({ "3", "8" }));
}

// An undo or redo after saving changes the document: closing asks whether to save it,
// and the file then holds what the page shows.
void TestScenarios::undoAfterSavingAsksToSave()
{
    const QString file = folder.filePath(QStringLiteral("undone.tnd"));
    Window one;
    TbnDataTable *table = one.table();
    typeInto(table, 0, A, QStringLiteral("3"));
    typeInto(table, 1, A, QStringLiteral("30000")); // meant 3
    QVERIFY(one.w.saveFile(file));
    QVERIFY(!one.doc()->isModified());
    one.undo();
    QCOMPARE(gridTexts(table, A, 2), list({ "3", "" }));
    QVERIFY(one.doc()->isModified());
    one.answers.queueMessage(QMessageBox::Yes);
    QVERIFY(one.w.fileClose());
    QCOMPARE(one.answers.messages().size(), 1);
    {
        Window two;
        QVERIFY(reopen(file, two));
        QCOMPARE(columnTexts(two.current()->document(), A), list({ "3" }));
    }
    // The same for redo.
    Window three;
    QVERIFY(reopen(file, three));
    typeInto(three.table(), 1, A, QStringLiteral("4"));
    three.undo();
    QVERIFY(three.w.saveFile(file));
    three.redo();
    QVERIFY(three.doc()->isModified());
}

void TestScenarios::failedSaveKeepsTheDocumentOpen_data()
{
    QTest::addColumn<QString>("saveAnswer"); // "" cancels the file dialog
    QTest::addColumn<bool>("closeWindow");   // else File Close
    QTest::newRow("save dialog cancelled, close") << "" << false;
    QTest::newRow("unwritable folder, close") << "/nonexistent-folder/x.tnd" << false;
    QTest::newRow("save dialog cancelled, window closed") << "" << true;
    QTest::newRow("unwritable folder, window closed") << "/nonexistent-folder/x.tnd" << true;
}

// Yes to the save question, then the save does not happen: the document stays open
// with everything typed, nothing is deleted.
void TestScenarios::failedSaveKeepsTheDocumentOpen()
{
    QFETCH(QString, saveAnswer);
    QFETCH(bool, closeWindow);
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    typeInto(table, 0, A, QStringLiteral("42"));
    QVERIFY(typeIntoOpenEditor(table, 1, A, QStringLiteral("43")));
    QPointer<TabulonWidget> page(one.current());
    one.answers.queueMessage(QMessageBox::Yes);
    one.answers.setSaveFileAnswer(saveAnswer);
    if (closeWindow)
        QVERIFY(!one.w.close());
    else
        QVERIFY(!one.w.fileClose());
    QVERIFY(page);
    QCOMPARE(one.current(), page.data());
    QCOMPARE(table->graphic(), page.data());
    QCOMPARE(columnTexts(page->document(), A), list({ "42", "43" }));
    QVERIFY(one.doc()->isModified());
    // Saving to a folder that exists then works.
    const QString file = folder.filePath(
        QStringLiteral("kept-%1-%2.tnd").arg(saveAnswer.isEmpty()).arg(closeWindow));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(columnTexts(two.current()->document(), A), list({ "42", "43" }));
}

// Closing the document with a cell editor open: nothing is touched after the pages go,
// and the next page starts empty with an empty undo stack.
void TestScenarios::editorOpenWhileTheDocumentIsClosed()
{
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    typeInto(table, 0, A, QStringLiteral("3"));
    QVERIFY(typeIntoOpenEditor(table, 1, A, QStringLiteral("8")));
    QPointer<TabulonWidget> old(one.current());

    QVERIFY(one.w.fileClose()); // the save question is answered No
    QVERIFY(!old);
    QVERIFY(!table->graphic());
    one.stats()->setFocus();
    QCoreApplication::processEvents();
    // Edits of an unbound grid go nowhere.
    table->getOrCreateItem(4, A)->setText(QStringLiteral("6"));
    table->paste();
    table->deleteSelection();

    one.w.newGraphic();
    TabulonWidget *fresh = one.current();
    QVERIFY(fresh);
    QCOMPARE(columnTexts(fresh->document(), A), QStringList());
    QCOMPARE(gridTexts(table, A, 5), list({ "", "", "", "", "" }));
    QCOMPARE(fresh->undoStack()->undoCount(), 0);
    typeInto(table, 0, A, QStringLiteral("12"));
    QCOMPARE(columnTexts(fresh->document(), A), list({ "12" }));
    one.undo();
    QCOMPARE(gridTexts(table, A, 1), list({ "" }));
}

// Opening a saved document while a cell editor is open on the open one: the opened
// page shows exactly what the file holds.
void TestScenarios::editorOpenWhileAnotherDocumentIsOpened()
{
    const QString file = folder.filePath(QStringLiteral("other.tnd"));
    {
        Window source;
        typeInto(source.table(), 0, C, QStringLiteral("10"));
        typeInto(source.table(), 1, C, QStringLiteral("20"));
        QVERIFY(source.w.saveFile(file));
    }
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    typeInto(table, 0, A, QStringLiteral("1"));
    QVERIFY(typeIntoOpenEditor(table, 2, C, QStringLiteral("99")));

    QVERIFY(reopen(file, one));
    one.stats()->setFocus();
    QCoreApplication::processEvents();
    TabulonWidget *opened = one.current();
    QCOMPARE(table->graphic(), opened);
    QCOMPARE(columnTexts(opened->document(), C), list({ "10", "20" }));
    QCOMPARE(columnTexts(opened->document(), A), QStringList());
    QCOMPARE(gridTexts(table, C, 3), list({ "10", "20", "" }));
    QCOMPARE(gridTexts(table, A, 1), list({ "" }));
    // Column C: n = 2, sum 30, once the cursor is in it.
    table->setCurrentCell(5, C);
    QVERIFY(columnShowing(one.stats(), QStringLiteral("2"), QStringLiteral("30")) >= 0);
    // The opened page has no undo steps of the closed one.
    QCOMPARE(opened->undoStack()->undoCount(), 0);
}

void TestScenarios::dragLeftOpenWhileThePageGoes_data()
{
    QTest::addColumn<int>("how"); // 0 page removed, 1 document closed, 2 another opened
    QTest::addColumn<bool>("paste"); // a paste just before, instead of a drag
    QTest::newRow("drag, page removed") << 0 << false;
    QTest::newRow("drag, document closed") << 1 << false;
    QTest::newRow("drag, another document opened") << 2 << false;
    QTest::newRow("paste, page removed") << 0 << true;
    QTest::newRow("paste, document closed") << 1 << true;
    QTest::newRow("paste, another document opened") << 2 << true;
}

// A point grabbed and moved, never released, when its page goes (or a paste right
// before it goes): the page that follows gets no part of it, undo and redo work on it,
// and its save keeps its own data.
void TestScenarios::dragLeftOpenWhileThePageGoes()
{
    QFETCH(int, how);
    QFETCH(bool, paste);
    const QString other = folder.filePath(QStringLiteral("drag-other.tnd"));
    {
        Window source;
        typeInto(source.table(), 0, B, QStringLiteral("7"));
        QVERIFY(source.w.saveFile(other));
    }
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    TabulonWidget *first = one.current();
    typeInto(table, 0, B, QStringLiteral("7"));
    one.w.newGraphic();
    TabulonWidget *second = one.current();
    typeInto(table, 0, A, QStringLiteral("2"));
    typeInto(table, 1, A, QStringLiteral("3"));
    TabulonData3 *doc = second->document();
    doc->options.dataSets[0].graphType = TbnGraphTypes::dotPlot;
    doc->options.dataSets[0].columns[0] = A;
    const TbnRegionRec region(QRectF(0, 0, 5, 5), 0, 1);
    if (paste) {
        table->clearSelection();
        table->selectRange(0, A, 0, A, 0, true);
        QApplication::clipboard()->setText(QStringLiteral("8\t9\r\n6.2\r\n"));
        table->paste();
    } else {
        emit second->uiManager()->grabData(region);
        emit second->uiManager()->moveData(region, KvPoint(6.2, 0));
    }
    QCOMPARE(table->cellText(1, A), QStringLiteral("6.2"));

    switch (how) {
    case 0:
        one.w.deleteGraphic(second);
        delete second;
        break;
    case 1:
        QVERIFY(one.w.fileClose());
        one.w.newGraphic();
        first = one.current();
        break;
    default:
        QVERIFY(reopen(other, one));
        first = one.current();
        break;
    }
    QVERIFY(first);
    QCOMPARE(table->graphic(), first);
    KvUndoStack *stack = first->undoStack();
    const int steps = stack->undoCount();
    // A release that comes late (the mouse was let go over the next page) changes
    // nothing there.
    table->endModifyData();
    emit first->uiManager()->releaseData();
    QCOMPARE(stack->undoCount(), steps);

    // Editing goes on as usual, each edit one undo step.
    typeInto(table, 3, C, QStringLiteral("4"));
    QCOMPARE(stack->undoCount(), steps + 1);
    QCOMPARE(columnTexts(first->document(), A), QStringList());
    QCOMPARE(columnTexts(first->document(), C), list({ "", "", "", "4" }));
    one.undo();
    QCOMPARE(table->cellText(3, C), QString());
    one.redo();
    QCOMPARE(table->cellText(3, C), QStringLiteral("4"));

    const QString file = folder.filePath(QStringLiteral("drag-%1-%2.tnd").arg(how).arg(paste));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    TabulonData3 *saved = two.current()->document();
    QCOMPARE(columnTexts(saved, A), QStringList());
    QCOMPARE(columnTexts(saved, B), how == 1 ? QStringList() : list({ "7" }));
    QCOMPARE(columnTexts(saved, C), list({ "", "", "", "4" }));
}

void TestScenarios::dragInterleavedWithOtherEdits_data()
{
    QTest::addColumn<QString>("between"); // what happens between grab and release
    QTest::newRow("undo") << "undo";
    QTest::newRow("undo, redo") << "undo redo";
    QTest::newRow("paste") << "paste";
    QTest::newRow("delete") << "delete";
    QTest::newRow("typing") << "type";
    QTest::newRow("page switch and back") << "switch";
}

// Other edits while a point is held: the grid and the page's cells agree after every
// step, and undo and redo run through everything without a crash.
void TestScenarios::dragInterleavedWithOtherEdits()
{
    QFETCH(QString, between);
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    TabulonWidget *page = one.current();
    TabulonData3 *doc = page->document();
    typeInto(table, 0, A, QStringLiteral("2"));
    typeInto(table, 1, A, QStringLiteral("3"));
    typeInto(table, 1, B, QStringLiteral("4"));
    doc->options.dataSets[0].graphType = TbnGraphTypes::scattergraph;
    doc->options.dataSets[0].columns[0] = A;
    doc->options.dataSets[0].columns[1] = B;
    auto agree = [&]() {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 4; ++r)
                if (table->cellText(r, c) != doc->columns[c].cellForRow(r).text)
                    return false;
        return true;
    };
    const TbnRegionRec region(QRectF(0, 0, 5, 5), 0, 1);
    emit page->uiManager()->grabData(region);
    emit page->uiManager()->moveData(region, KvPoint(6.2, 7.1));
    for (const QString &step : between.split(QLatin1Char(' '))) {
        if (step == QLatin1String("undo"))
            one.undo();
        else if (step == QLatin1String("redo"))
            one.redo();
        else if (step == QLatin1String("paste")) {
            table->clearSelection();
            table->selectRange(1, A, 1, A, 0, true);
            QApplication::clipboard()->setText(QStringLiteral("9\t8"));
            table->paste();
        } else if (step == QLatin1String("delete")) {
            table->clearSelection();
            table->selectRange(1, A, 1, B, 0, true);
            table->deleteSelection();
        } else if (step == QLatin1String("type")) {
            typeInto(table, 1, A, QStringLiteral("5"));
        } else if (step == QLatin1String("switch")) {
            TabulonWidget *first = page;
            one.w.newGraphic();
            one.w.changeSelection(first);
        }
        QVERIFY2(agree(), qPrintable(step));
        emit page->uiManager()->moveData(region, KvPoint(6.4, 7.3));
        QVERIFY2(agree(), qPrintable(step));
    }
    emit page->uiManager()->releaseData();
    QVERIFY(agree());
    for (int i = 0; i < 8; ++i) {
        one.undo();
        QVERIFY(agree());
    }
    QCOMPARE(gridTexts(table, A, 2), list({ "", "" }));
    for (int i = 0; i < 8; ++i) {
        one.redo();
        QVERIFY(agree());
    }
}

// A paste, then straight to another page and back: undo on each page takes back only
// its own steps, and the grid shows the current page's data after every step.
void TestScenarios::pasteThenPageSwitchThenUndo()
{
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    TabulonWidget *first = one.current();
    typeInto(table, 0, A, QStringLiteral("1"));
    table->clearSelection();
    table->selectRange(0, B, 0, B, 0, true);
    QApplication::clipboard()->setText(QStringLiteral("10\t11\r\n20\t21\r\n"));
    table->paste();
    QCOMPARE(gridTexts(table, C, 2), list({ "11", "21" }));

    one.w.newGraphic();
    TabulonWidget *second = one.current();
    QCOMPARE(gridTexts(table, B, 2), list({ "", "" }));
    typeInto(table, 0, B, QStringLiteral("99"));
    one.undo();
    QCOMPARE(gridTexts(table, B, 2), list({ "", "" }));
    // Nothing more to undo on this page: the paste of the first page stays.
    one.undo();
    QCOMPARE(columnTexts(first->document(), B), list({ "10", "20" }));

    one.w.changeSelection(first);
    QCOMPARE(gridTexts(table, B, 2), list({ "10", "20" }));
    one.undo(); // the paste
    QCOMPARE(gridTexts(table, B, 2), list({ "", "" }));
    QCOMPARE(gridTexts(table, C, 2), list({ "", "" }));
    QCOMPARE(gridTexts(table, A, 1), list({ "1" }));
    one.redo();
    QCOMPARE(gridTexts(table, C, 2), list({ "11", "21" }));

    one.w.changeSelection(second);
    one.redo(); // the 99 typed on the second page
    QCOMPARE(gridTexts(table, B, 1), list({ "99" }));
    QCOMPARE(gridTexts(table, C, 1), list({ "" }));
    QCOMPARE(columnTexts(first->document(), B), list({ "10", "20" }));
}

void TestScenarios::editCommandWhileEditing_data()
{
    QTest::addColumn<bool>("paste"); // else Cut
    QTest::newRow("paste") << true;
    QTest::newRow("cut") << false;
}

// The window's Paste or Cut while a cell editor is open on the selected cell: the typed
// text is entered first, then the command works on it, each its own undo step; the
// editor closing afterwards writes nothing over the result.
void TestScenarios::editCommandWhileEditing()
{
    QFETCH(bool, paste);
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    typeInto(table, 0, A, QStringLiteral("5"));
    table->setCurrentCell(0, A);
    QVERIFY(typeIntoOpenEditor(table, 0, A, QStringLiteral("777")));
    QApplication::clipboard()->setText(QStringLiteral("1\t2\r\n"));
    if (paste)
        one.panes()->paste();
    else
        one.panes()->cut();
    one.stats()->setFocus();
    QCoreApplication::processEvents();
    TabulonData3 *doc = one.current()->document();
    if (paste) {
        QCOMPARE(gridTexts(table, A, 1), list({ "1" }));
        QCOMPARE(gridTexts(table, B, 1), list({ "2" }));
        QCOMPARE(columnTexts(doc, A), list({ "1" }));
    } else {
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("777\n"));
        QCOMPARE(gridTexts(table, A, 1), list({ "" }));
        QCOMPARE(columnTexts(doc, A), QStringList());
    }
    one.undo(); // the paste or the cut
    QCOMPARE(gridTexts(table, A, 1), list({ "777" }));
    QCOMPARE(gridTexts(table, B, 1), list({ "" }));
    one.undo(); // the typed text
    QCOMPARE(gridTexts(table, A, 1), list({ "5" }));
}

// Undo and redo, each on its own page's stack, alternating between three pages.
void TestScenarios::undoRedoFollowTheCurrentPage()
{
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    QVector<TabulonWidget *> pages;
    for (int p = 0; p < 3; ++p) {
        if (p > 0)
            one.w.newGraphic();
        pages << one.current();
        for (int r = 0; r < 3; ++r)
            typeInto(table, r, A, QString::number(100 * (p + 1) + r));
    }
    auto expect = [&](int p, int rows) {
        QStringList texts;
        for (int r = 0; r < 3; ++r)
            texts << (r < rows ? QString::number(100 * (p + 1) + r) : QString());
        return texts;
    };
    int kept[3] = { 3, 3, 3 };
    // Visit the pages in a fixed order, undoing on some, redoing on others.
    const struct { int page; bool undo; } steps[] = {
        { 0, true }, { 2, true }, { 2, true }, { 1, true }, { 0, false }, { 2, false },
        { 1, true }, { 1, true }, { 0, true }, { 2, true }, { 1, false }, { 0, false },
    };
    for (const auto &s : steps) {
        one.w.changeSelection(pages[s.page]);
        QCOMPARE(table->graphic(), pages[s.page]);
        QCOMPARE(gridTexts(table, A, 3), expect(s.page, kept[s.page]));
        if (s.undo) {
            one.undo();
            --kept[s.page];
        } else {
            one.redo();
            ++kept[s.page];
        }
        QCOMPARE(gridTexts(table, A, 3), expect(s.page, kept[s.page]));
        for (int p = 0; p < 3; ++p)
            QCOMPARE(columnTexts(pages[p]->document(), A).mid(0, kept[p]),
                     expect(p, kept[p]).mid(0, kept[p]));
    }
    // Column A of the current page in the statistics: page 1 keeps only 200 (three
    // undos and one redo), n = 1, sum 200.
    one.w.changeSelection(pages[1]);
    table->setCurrentCell(5, A);
    QCOMPARE(kept[1], 1);
    QVERIFY(columnShowing(one.stats(), QStringLiteral("1"), QStringLiteral("200")) >= 0);
}

// A formula column reads the cells that undo and redo give back: its results, its
// statistics and the saved file follow at once.
void TestScenarios::formulaColumnsFollowUndo()
{
    Window one;
    TbnDataTable *table = one.table();
    TabulonData3 *doc = one.current()->document();
    doc->columns[B].setUserType(TbnColumnFormula);
    doc->columns[B].formula = QStringLiteral("A*2");
    table->requestRecalculation();
    table->update();
    typeInto(table, 0, A, QStringLiteral("1"));
    typeInto(table, 1, A, QStringLiteral("3"));
    QCOMPARE(gridTexts(table, B, 2), list({ "2", "6" }));
    table->clearSelection();
    table->selectRange(0, A, 0, A, 0, true);
    QApplication::clipboard()->setText(QStringLiteral("10\r\n30\r\n"));
    table->paste();
    QCOMPARE(gridTexts(table, B, 2), list({ "20", "60" }));

    // Column A (the current column) in the statistics: 10 and 30, n 2, sum 40.
    QVERIFY(columnShowing(one.stats(), QStringLiteral("2"), QStringLiteral("40")) >= 0);
    one.undo(); // the paste
    QCOMPARE(gridTexts(table, A, 2), list({ "1", "3" }));
    // The statistics follow without a move of the cursor: 1 and 3, n 2, sum 4.
    QVERIFY(columnShowing(one.stats(), QStringLiteral("2"), QStringLiteral("4")) >= 0);
    QCOMPARE(gridTexts(table, B, 2), list({ "2", "6" }));
    QCOMPARE(doc->columns[B].cellForRow(1).value, 6.0);
    // Column B: 2 and 6, n 2, sum 8.
    table->setCurrentCell(3, B);
    QVERIFY(columnShowing(one.stats(), QStringLiteral("2"), QStringLiteral("8")) >= 0);
    one.undo(); // the 3 typed into A1
    QCOMPARE(gridTexts(table, B, 2), list({ "2", "" }));
    one.redo();
    one.redo();
    QCOMPARE(gridTexts(table, B, 2), list({ "20", "60" }));
    const QString file = folder.filePath(QStringLiteral("formula.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(two.current()->document()->columns[B].cellForRow(1).value, 60.0);
}

// Counts typed into a frequency column beside a column of labels (a bar chart's
// categories) are part of the document: shown, saved and opened again.
void TestScenarios::frequenciesBesideLabelsAreKept()
{
    Window one;
    TbnDataTable *table = one.table();
    TabulonData3 *doc = one.current()->document();
    doc->columns[B].setUserType(TbnColumnFrequency);
    table->refreshColumnTypes(-1);
    typeInto(table, 0, A, QStringLiteral("Red"));
    typeInto(table, 0, B, QStringLiteral("3"));
    typeInto(table, 1, A, QStringLiteral("Blue"));
    typeInto(table, 1, B, QStringLiteral("5"));
    QCOMPARE(gridTexts(table, B, 2), list({ "3", "5" }));
    QCOMPARE(columnTexts(doc, B), list({ "3", "5" }));
    const QString file = folder.filePath(QStringLiteral("labels.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(columnTexts(two.current()->document(), A), list({ "Red", "Blue" }));
    QCOMPARE(columnTexts(two.current()->document(), B), list({ "3", "5" }));
    QCOMPARE(gridTexts(two.table(), B, 2), list({ "3", "5" }));

    // A frequency column with no column on its left keeps its texts too.
    TabulonData3 *other = two.current()->document();
    other->columns[A].setUserType(TbnColumnFrequency);
    two.table()->refreshColumnTypes(-1);
    typeInto(two.table(), 2, A, QStringLiteral("7"));
    QCOMPARE(columnTexts(other, A), list({ "Red", "Blue", "7" }));
    two.undo();
    QCOMPARE(gridTexts(two.table(), A, 3), list({ "Red", "Blue", "" }));
    two.redo();
    QCOMPARE(gridTexts(two.table(), A, 3), list({ "Red", "Blue", "7" }));
}

// A word typed into a column of classes (a "Total" row, an open class "60 and over")
// stays in the page, is saved and opened again, and counts in no statistics.
void TestScenarios::wordsInAClassColumnAreKept()
{
    Window one;
    TbnDataTable *table = one.table();
    TabulonData3 *doc = one.current()->document();
    typeInto(table, 0, A, QStringLiteral("0-10"));
    typeInto(table, 0, B, QStringLiteral("2"));
    typeInto(table, 1, A, QStringLiteral("10-20"));
    typeInto(table, 1, B, QStringLiteral("3"));
    typeInto(table, 2, A, QStringLiteral("20-30"));
    typeInto(table, 2, B, QStringLiteral("5"));
    typeInto(table, 3, A, QStringLiteral("Total"));
    QCOMPARE(doc->columns[A].type(), TbnColumnGroup);
    QCOMPARE(columnTexts(doc, A), list({ "0-10", "10-20", "20-30", "Total" }));
    // Column B: classes 0-10, 10-20, 20-30 with 2, 3, 5: midpoints 5, 15, 25, n 10,
    // sum 10 + 45 + 125 = 180.
    table->setCurrentCell(5, B);
    QVERIFY(columnShowing(one.stats(), QStringLiteral("10"), QStringLiteral("180")) >= 0);
    one.undo();
    one.redo();
    QCOMPARE(gridTexts(table, A, 4), list({ "0-10", "10-20", "20-30", "Total" }));
    const QString file = folder.filePath(QStringLiteral("classes.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(columnTexts(two.current()->document(), A), list({ "0-10", "10-20", "20-30", "Total" }));
    QCOMPARE(gridTexts(two.table(), A, 4), list({ "0-10", "10-20", "20-30", "Total" }));
}

// A page whose columns reach the last row, then a short page with a frequency column:
// binding, editing and undoing on the short page create no cells in its rows below
// what it holds, and its saved file holds only its own cells.
void TestScenarios::aLongPageLeavesNoCellsInTheNext()
{
    Window one;
    TbnDataTable *table = one.table();
    for (int c = 0; c < 3; ++c)
        typeInto(table, 9998, c, QStringLiteral("1"));
    one.w.newGraphic();
    TabulonWidget *shortPage = one.current();
    TabulonData3 *doc = shortPage->document();
    doc->columns[B].setUserType(TbnColumnFrequency);
    table->refreshColumnTypes(-1);
    typeInto(table, 0, A, QStringLiteral("5"));
    typeInto(table, 0, B, QStringLiteral("2"));
    one.undo();
    one.redo();
    // At most the row typed in and the row the cursor moved on to.
    for (int c = 0; c < TbnDataTable::ColumnCount; ++c)
        QVERIFY2(doc->columns[c].rowCount() <= 2, qPrintable(QString::number(c)));
    const QString file = folder.filePath(QStringLiteral("short.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    TabulonData3 *saved = qobject_cast<TabulonWidget *>(two.doc()->graphicAt(1))->document();
    QVERIFY(saved->columns[A].rowCount() <= 2);
    QCOMPARE(saved->columns[A].cellForRow(0).text, QStringLiteral("5"));
    QCOMPARE(saved->columns[C].rowCount(), 0);
}

// A paste of the full grid in the window, saved and opened again: every cell is in
// the file.
void TestScenarios::wholeGridPastedSavedAndReopened()
{
    Window one;
    QVERIFY(one.showActive());
    TbnDataTable *table = one.table();
    // Row r, column c holds the text r·26 + c.
    QString text;
    for (int r = 0; r < TbnDataTable::RowCount; ++r) {
        for (int c = 0; c < TbnDataTable::ColumnCount; ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += QString::number(r * 26 + c);
        }
        text += QLatin1Char('\n');
    }
    table->setFocus();
    table->clearSelection();
    table->selectRange(0, A, 0, A, 0, true);
    QApplication::clipboard()->setText(text);
    one.panes()->paste();
    QVERIFY(one.doc()->isModified());
    const QString file = folder.filePath(QStringLiteral("grid.tnd"));
    QVERIFY(one.w.saveFile(file));

    Window two;
    QVERIFY(reopen(file, two));
    TabulonData3 *doc = two.current()->document();
    for (int c = 0; c < TbnDataTable::ColumnCount; ++c) {
        QCOMPARE(doc->columns[c].rowCount(), TbnDataTable::RowCount);
        for (int r : { 0, 1, 4999, 9998, 9999 })
            QCOMPARE(doc->columns[c].cellForRow(r).text, QString::number(r * 26 + c));
    }
    QCOMPARE(two.table()->cellText(9999, 25), QString::number(9999 * 26 + 25));
    // Column C: 26r + 2 over r = 0..9999: n 10000, sum 26·49995000 + 20000 = 1299890000.
    two.table()->setCurrentCell(0, C);
    QVERIFY(columnShowing(two.stats(), QStringLiteral("10000"), QStringLiteral("1299890000")) >= 0);
}

// The statistics table bound to a page whose document is then destroyed keeps working
// without it.
void TestScenarios::statisticsTableOutlivesItsDocument()
{
    TbnStatTable stats;
    auto *page = new TabulonWidget(true, true, 1.0);
    page->document()->columns[A].setText(0, QStringLiteral("4"));
    page->document()->columns[A].setText(1, QStringLiteral("6"));
    page->document()->options.quickStats[A] = true;
    stats.setGraphic(page);
    stats.update();
    // n = 2, sum 10.
    QVERIFY(columnShowing(&stats, QStringLiteral("2"), QStringLiteral("10")) >= 0);
    delete page;
    QVERIFY(!stats.document());
    stats.update();
    stats.selectAll();
    stats.copySelected();
    stats.copyAll();
    stats.verticalSectionClicked(1);
    stats.setGraphic(nullptr);
    stats.update();
}

// A page the collection deleted while the graph pane showed it leaves the pane empty
// and usable.
void TestScenarios::graphPaneOutlivesARemovedPage()
{
    Window one;
    QVERIFY(one.showActive());
    TbnGraphPane *pane = one.panes()->graphPane();
    QPointer<TabulonWidget> shown(one.current());
    QCOMPARE(pane->currentPage(), shown.data());
    // A cell editor is open, too.
    QVERIFY(typeIntoOpenEditor(one.table(), 2, B, QStringLiteral("12")));
    one.doc()->deleteAllGraphics(); // the collection alone, without the window
    QVERIFY(!shown);
    QVERIFY(!pane->currentPage());
    QVERIFY(!one.table()->graphic());
    QVERIFY(!one.stats()->document());
    pane->update();
    one.panes()->rightHandPane()->update();
    emit one.table()->notify();
    one.table()->update();
    one.table()->rebuildGrid();
    emit one.w.undoRedoCalled();
    one.w.newGraphic();
    QVERIFY(pane->currentPage());
    QCOMPARE(pane->layout()->count(), 2); // the graph control toolbar and the page
    QCOMPARE(columnTexts(one.current()->document(), B), QStringList());
    QCOMPARE(one.table()->cellText(2, B), QString());
}

QTEST_MAIN(TestScenarios)
#include "tst_scenarios.moc"
