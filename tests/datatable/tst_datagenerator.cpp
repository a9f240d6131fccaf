/*
 * Drives the generators the way a user would and compares what comes out: formula text, cells,
 * undo groups, messages and signals. In the tests that go through a data table, a DialogResponder
 * handler plays the user: it is installed first, a table command opens the dialog, the handler
 * edits a page and returns the dialog code, and the table then writes the values or refuses. Other
 * tests build the dialog, the dice page or the toolbar directly and find widgets by object name.
 * Results are random, so the checks use a range of values or inputs that leave one value possible.
 * Test objects are local to each test, so no test depends on another having run.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QGridLayout>
#include <QVBoxLayout>

#include "kvdatageneratordlg.h"
#include "kvpagerandice.h"
#include "kvpagerandistributions.h"
#include "kvundo.h"
#include "tabulondata3.h"
#include "tbndatagentoolbar.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbngeneratorpages.h"
#include "tbntablepage.h"

// The data generator dialog, its dice page, the generation toolbar and the data table's
// generate commands.

namespace {

using Page = TbnTest::TablePage;

// Zero-based column indexes that match the letters in the column lists, so index 4 is column E.
// Column B has no constant here; tests that need it write A + 1.
constexpr int A = 0, C = 2, D = 3, E = 4;

// Finds a child by object name and class together, so a widget with the right name but another
// class counts as missing. qFatal ends the whole run at that point, which is why callers use the
// result without testing it for null.
template <typename W = QWidget>
W *child(QWidget *page, const char *name)
{
    W *w = page->findChild<W *>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

QComboBox *combo(QWidget *page, const char *name)
{
    return child<QComboBox>(page, name);
}

QLineEdit *edit(QWidget *page, const char *name)
{
    return child<QLineEdit>(page, name);
}

QLabel *label(QWidget *page, const char *name)
{
    return child<QLabel>(page, name);
}

// Gives the first page, in the dialog's own order, that is a T or derived from T, and null when
// there is none.
template <typename T>
T *pageOf(KvDataGeneratorDlg &dialog)
{
    for (KvPropertiesPage *p : dialog.pages()) {
        if (auto *page = qobject_cast<T *>(p))
            return page;
    }
    return nullptr;
}

// Collects the row texts from top to bottom; dialogShape relies on that order when it reads the
// first and the last title.
QStringList listTitles(KvDataGeneratorDlg &dialog)
{
    QStringList out;
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("tree"));
    for (int r = 0; r < list->count(); ++r)
        out << list->item(r)->text();
    return out;
}

// Hands the table a focus-out event directly. sendEvent runs the handler before it returns, so
// whatever the table does on losing the focus is done by the next line, and the test needs neither
// a shown window nor a real change of focus.
void focusOut(TbnDataTable &table)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&table, &out);
}

// Sums of two six-sided dice in rows 0..rows-1, and nothing below.
void checkDiceSums(TbnDataTable &table, int column, int rows, int low, int high)
{
    // Text that is not an integer fails on ok rather than turning up as a 0 outside the range. A
    // failed QVERIFY or QCOMPARE returns from this helper alone: the test is marked as failed, but
    // the calling test carries on with its next line.
    for (int r = 0; r < rows; ++r) {
        bool ok = false;
        const int v = table.cellText(r, column).toInt(&ok);
        QVERIFY2(ok, qPrintable(QStringLiteral("row %1: '%2'").arg(r).arg(table.cellText(r, column))));
        QVERIFY(v >= low && v <= high);
    }
    // The index rows is the first one past the results: with 50 sums in rows 0 to 49 this reads
    // row 50.
    QCOMPARE(table.cellText(rows, column), QString());
}

// Answers the generator dialog: its page of the given class made current, the edits
// applied, OK.
void answerWithPage(TbnTest::DialogResponder &answers, const QString &pageClass, const QStringList &edits)
{
    // The class name and the edits are captured by value because the handler runs later, when a
    // table command opens the dialog and this function has already returned. The casts to int give
    // the lambda one return type in all its branches.
    answers.setExecHandler([pageClass, edits](QDialog *d) {
        auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        for (KvPropertiesPage *p : dialog->pages()) {
            // The name from the meta object must match in full, which lets a data row choose its
            // page with a plain string. A class derived from the named one would not match here,
            // although it would in pageOf.
            if (QLatin1String(p->metaObject()->className()) == pageClass) {
                dialog->setCurrentPage(p);
                // The edits are "field=value" strings. A field name the page does not have stops
                // the run, so a row cannot pass merely because its edit never took effect.
                if (!TbnTest::editGeneratorPage(p, edits))
                    qFatal("a field of %s is missing", qPrintable(pageClass));
                return int(QDialog::Accepted);
            }
        }
        qFatal("no page %s", qPrintable(pageClass));
        return int(QDialog::Rejected);
    });
}

} // namespace

// QtTest calls the private slots one by one. A slot whose name ends in _data is not a test itself:
// it fills the table of rows for the slot of the same name without the ending, which then runs
// once per row and reads its columns with QFETCH. Column names and types must therefore agree
// between the two.
class TestDataGenerator : public QObject
{
    Q_OBJECT
private slots:
    void dialogShape()
    {
        KvDataGeneratorDlg dialog(KvDataGeneratorDlg::StartDice, -1, 0);
        QCOMPARE(dialog.windowTitle(), QString("Data Generators"));
        QCOMPARE(dialog.minimumSize(), QSize(700, 500));
        // The dialog is never shown here, so isVisible() would be false for every child.
        // isVisibleTo(&dialog) asks whether the button would appear if the dialog did, which tells
        // a button that was hidden on purpose from one whose window is simply not up.
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("applyButton"))->isVisibleTo(&dialog));
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("setAsDefault"))->isVisibleTo(&dialog));
        const QStringList titles = listTitles(dialog);
        QCOMPARE(titles.first(), QString("Discrete"));
        QVERIFY(titles.contains("Continuous"));
        QCOMPARE(titles.last(), QString("Dice"));
        // The heading pages carry their heading and message.
        for (KvPropertiesPage *p : dialog.pages()) {
            if (auto *h = qobject_cast<KvPropertyHeadingPage *>(p)) {
                // With this check passed the heading is one of two texts, so the other branch of
                // the choice below can only stand for "Continuous".
                QVERIFY(h->heading->text() == "Discrete" || h->heading->text() == "Continuous");
                QVERIFY(h->message->text().contains(h->heading->text() == "Discrete"
                                                        ? "integer results.  They are usually the result of counting something"
                                                        : "decimal results.  They are usually the result of measuring something"));
            }
        }
    }

    // Builds the page with column -1, which proposes no column, and checks the form as it first
    // appears. Other tests build on these defaults: two dice at 6, four at "None" and 50 trials
    // give diceroll(6,6,0,0,0,0,50).
    void dicePageForm()
    {
        KvPageRandDice page(-1);
        QCOMPARE(page.objectName(), QString("TbnDataGenWizard"));
        QCOMPARE(page.windowTitle(), QString("KvPageRandDice"));
        QWidget *ui = &page;
        QCOMPARE(label(ui, "label_6")->text(), QString("Dice Rolls"));
        QVERIFY(label(ui, "label_6")->font().bold());
        QCOMPARE(label(ui, "label_6")->font().pointSize(), 14);
        QCOMPARE(label(ui, "label_7")->text(), QString());
        QCOMPARE(label(ui, "label_5")->text(), QString("Simulate rolling up to six dice, each with a given number of faces, and summing the results."));
        QCOMPARE(label(ui, "label_3")->text(), QString("Number of Trials"));
        QCOMPARE(label(ui, "label_4")->text(), QString("Place Results in Column"));
        // Index 0 is "None" and index 19 is "20", which fits "None" followed by the face counts 2
        // to 20: 1 + 19 = 20 entries.
        QCOMPARE(combo(ui, "die_1")->count(), 20);
        QCOMPARE(combo(ui, "die_1")->itemText(0), QString("None"));
        QCOMPARE(combo(ui, "die_1")->itemText(19), QString("20"));
        QCOMPARE(combo(ui, "die_1")->currentText(), QString("6"));
        QCOMPARE(combo(ui, "die_2")->currentText(), QString("6"));
        for (QComboBox *die : { combo(ui, "die_3"), combo(ui, "die_4"), combo(ui, "die_5"), combo(ui, "die_6") })
            QCOMPARE(die->currentText(), QString("None"));
        QCOMPARE(edit(ui, "numberTrials")->text(), QString("50"));
        // One entry for each letter A to Z, so an index in this list is also the column index, as
        // the tests that call setCurrentIndex(E) assume.
        QCOMPARE(combo(ui, "columnReference")->count(), 26);
        QCOMPARE(combo(ui, "columnReference")->currentText(), QString("A"));
        QCOMPARE(edit(ui, "numberTrials")->maximumWidth(), 70);
        QVERIFY(!page.isHeadingPage());
    }

    // The formula lists the faces of the six dice and then the number of trials, with "None"
    // written as 0. A row may name fewer than six dice; the rest keep their defaults. So { "None",
    // "20" } gives 0 and 20 for the first two dice and 0 for the other four.
    void diceFormula_data()
    {
        QTest::addColumn<QStringList>("dice");
        QTest::addColumn<QString>("trials");
        QTest::addColumn<QString>("formula");
        QTest::newRow("defaults") << QStringList() << "50" << "diceroll(6,6,0,0,0,0,50)";
        QTest::newRow("one twenty-sided die")
            << QStringList({ "None", "20" }) << "50" << "diceroll(0,20,0,0,0,0,50)";
        QTest::newRow("six dice") << QStringList({ "2", "3", "4", "5", "19", "20" }) << "12"
                                  << "diceroll(2,3,4,5,19,20,12)";
        QTest::newRow("all none") << QStringList({ "None", "None", "None", "None", "None", "None" })
                                  << "5" << "diceroll(0,0,0,0,0,0,5)";
        // The trials text goes into the formula unchanged, leading blank and trailing letter
        // included. The page does not interpret it while building the string; an empty field
        // likewise leaves an empty last argument.
        QTest::newRow("trials as typed") << QStringList() << " 1e3x" << "diceroll(6,6,0,0,0,0, 1e3x)";
        QTest::newRow("no trials") << QStringList() << "" << "diceroll(6,6,0,0,0,0,)";
    }

    void diceFormula()
    {
        QFETCH(QStringList, dice);
        QFETCH(QString, trials);
        QFETCH(QString, formula);
        KvPageRandDice page(4);
        QWidget *ui = &page;
        // The array follows the order of the formula's arguments, so entry i of the dice list sets
        // argument i. It also bounds the list: a row with more than six dice would run past its
        // end.
        QComboBox *combos[] = { combo(ui, "die_1"), combo(ui, "die_2"), combo(ui, "die_3"), combo(ui, "die_4"), combo(ui, "die_5"), combo(ui, "die_6") };
        for (int i = 0; i < dice.size(); ++i)
            combos[i]->setCurrentText(dice.at(i));
        edit(ui, "numberTrials")->setText(trials);
        QCOMPARE(page.getFormulaString(), formula);
        // The page was built with column 4 and nothing has touched the column list since, so the
        // proposal must come back as it went in.
        QCOMPARE(page.getColumn(), E);
    }

    // Every start mode opens a page; the proposed column reaches it.
    void startModeAndColumn_data()
    {
        // Columns count from 0, so 25 is the last letter, Z. Both -1, for no proposal, and 26, one
        // past the end, must fall back to A.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dice, none") << 3 << -1 << "A";
        QTest::newRow("dice, D") << 3 << D << "D";
        QTest::newRow("dice, Z") << 3 << 25 << "Z";
        QTest::newRow("dice, out of range") << 3 << 26 << "A";
    }

    void startModeAndColumn()
    {
        QFETCH(int, mode);
        QFETCH(int, column);
        QFETCH(QString, shown);
        KvDataGeneratorDlg dialog(mode, column, 0);
        auto *dice = pageOf<KvPageRandDice>(dialog);
        QVERIFY(dice);
        // The dice page exists in the dialog whatever the start mode, so its column can be checked
        // in each case, but it has to be the current page only when the dialog starts with dice.
        if (mode == KvDataGeneratorDlg::StartDice)
            QCOMPARE(dialog.currentPage(), static_cast<KvPropertiesPage *>(dice));
        QCOMPARE(combo(dice, "columnReference")->currentText(), shown);
        // Reads as an implication: if the dice page is current, the dialog must have a formula.
        // With another page current an empty formula is accepted.
        QVERIFY(!dialog.getFormulaString().isEmpty() || dialog.currentPage() != dice);
    }

    // A heading page current at OK: no formula, no column.
    void headingPageGivesNothing()
    {
        // Column C is proposed so that the -1 expected below can only come from the heading page
        // and not from a dialog that was given no column.
        KvDataGeneratorDlg dialog(KvDataGeneratorDlg::StartDice, C, 0);
        for (KvPropertiesPage *p : dialog.pages()) {
            if (p->isHeadingPage()) {
                dialog.setCurrentPage(p);
                break;
            }
        }
        QVERIFY(dialog.currentPage()->isHeadingPage());
        QCOMPARE(dialog.getFormulaString(), QString());
        QCOMPARE(dialog.getColumn(), -1);
    }

    // Leaving a page and coming back keeps its controls within one opening.
    void pagesKeepTheirControls()
    {
        KvDataGeneratorDlg dialog(KvDataGeneratorDlg::StartDice, -1, 0);
        auto *dice = pageOf<KvPageRandDice>(dialog);
        combo(dice, "die_3")->setCurrentText("4");
        edit(dice, "numberTrials")->setText("7");
        // Moves to another page and back, which is when a page that reloads its defaults would
        // lose the edits. The 4 then has to appear as the third argument and the 7 as the last
        // one.
        dialog.setCurrentPage(dialog.pages().first());
        dialog.setCurrentPage(dice);
        QCOMPARE(dialog.getFormulaString(), QString("diceroll(6,6,4,0,0,0,7)"));
    }

    // Through the data table, its button pressed after the focus left the table: the
    // dialog opens at the dice page proposing the column of the selection; OK fills the
    // chosen column, one undo removes the values, redo gives them back; the last formula
    // can be used again for new values.
    // D1:D5 was selected when the focus left the table; D1:E5 is selected afterwards
    // without the focus (as a click on the graph selects). Each generator proposes D, and
    // Reuse Formula writes into D alone: the column of the selection the grid shows.
    void commandsTakeTheShownSelection_data()
    {
        // The value goes straight into the switch of the test. -1 is the one row that opens no
        // dialog, and the test later tells it from the others by command >= 0.
        QTest::addColumn<int>("command"); // a start mode, or -1 for Reuse Formula
        QTest::newRow("distribution") << int(KvDataGeneratorDlg::StartDistribution);
        QTest::newRow("bivariate") << int(KvDataGeneratorDlg::StartBivariate);
        QTest::newRow("time series") << int(KvDataGeneratorDlg::StartTimeSeries);
        QTest::newRow("dice") << int(KvDataGeneratorDlg::StartDice);
        QTest::newRow("reuse formula") << -1;
    }

    void commandsTakeTheShownSelection()
    {
        QFETCH(int, command);
        Page page;
        TbnTest::DialogResponder answers;
        // Starts at -2 because getColumn() itself gives -1 for no column. A value still at -2
        // therefore proves that the handler never ran.
        int proposed = -2;
        // The handler sees this by reference. It is true for the first run, which has to leave a
        // formula behind, and false afterwards, so that the generator under test writes nothing to
        // the sheet.
        bool accept = true;
        answers.setExecHandler([&](QDialog *d) {
            auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            // Asks the dialog, which answers for its current page, so the same handler serves all
            // four start modes. It must be read before anything on the page is changed.
            proposed = dialog->getColumn();
            if (!accept)
                return int(QDialog::Rejected);
            // Fifty sums of two dice into column A: the last formula.
            combo(pageOf<KvPageRandDice>(*dialog), "columnReference")->setCurrentIndex(A);
            return int(QDialog::Accepted);
        });
        TbnDataTable table;
        table.setGraphic(&page);
        table.selectRange(0, A, 0, A, 0, true);
        // Runs once up front because Reuse Formula repeats the last formula entered and would
        // otherwise have none to repeat.
        table.generateDiceRolls();
        QCOMPARE(table.lastEnteredFormula(), QString("diceroll(6,6,0,0,0,0,50)"));
        accept = false;

        // Clears first so that the next call leaves a single range and does not add to the old
        // selection. The arguments of selectRange run top, left, bottom, right: 0, D, 4, D is
        // D1:D5.
        table.clearSelection();
        table.selectRange(0, D, 4, D, 0, true);
        // Losing the focus now gives the table the chance to remember D1:D5. The selection changes
        // again afterwards without the focus, so a command that used the remembered range would
        // act on an outdated one.
        focusOut(table);
        table.clearSelection();
        table.selectRange(0, D, 4, E, 0, true);
        // The run that made the last formula has already written this variable, so it is reset
        // before the command under test.
        proposed = -2;
        switch (command) {
        case KvDataGeneratorDlg::StartDistribution: table.generatePDF(); break;
        case KvDataGeneratorDlg::StartBivariate: table.generateBivariate(); break;
        case KvDataGeneratorDlg::StartTimeSeries: table.generateTimeSeries(); break;
        case KvDataGeneratorDlg::StartDice: table.generateDiceRolls(); break;
        default: table.reuseFormula(); break;
        }
        if (command >= 0) {
            QCOMPARE(proposed, D);
        } else {
            QCOMPARE(proposed, -2); // no dialog
            // The last formula asks for 50 rolls of two six-sided dice, so D holds sums from 2 to
            // 12 in rows 0 to 49. Column E, though part of the selection, must stay empty.
            checkDiceSums(table, D, 50, 2, 12);
            QCOMPARE(table.cellText(0, E), QString());
        }
        // The selection stays as it was shown.
        QCOMPARE(table.selectedRanges().size(), 1);
        // Both edges are checked, because a command that narrowed the selection to the column it
        // wrote would still leave one range starting at D.
        QCOMPARE(table.selectedRanges().first().leftColumn(), D);
        QCOMPARE(table.selectedRanges().first().rightColumn(), E);
    }

    // Follows one generated column through its life: proposal, values, undo, redo, and then the
    // same formula used again for another column. The order matters, since the undo group numbers
    // and the saved values of E build on the steps before.
    void generateUndoRedoReuse()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        int proposed = -2;
        QString startTitle;
        answers.setExecHandler([&](QDialog *d) {
            auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            auto *dice = pageOf<KvPageRandDice>(*dialog);
            // Read before the column list is changed below; afterwards getColumn() would give E
            // and the proposal would be lost.
            proposed = dice->getColumn();
            startTitle = dialog->currentPage()->windowTitle();
            combo(dice, "columnReference")->setCurrentIndex(E);
            return int(QDialog::Accepted);
        });

        table.selectRange(2, C, 5, C, 0, true);
        focusOut(table);
        // The spy is created before the command, since it counts only what is emitted while it
        // exists.
        QSignalSpy notified(&table, &TbnDataTable::notify);
        table.generateDiceRolls();
        QCOMPARE(answers.dialogsRun(), 1);
        QCOMPARE(proposed, C);
        QCOMPARE(startTitle, QString("KvPageRandDice"));
        checkDiceSums(table, E, 50, 2, 12);
        // Values stored once: the column does not become a formula column.
        QVERIFY(page.col(E).userType() != TbnColumnFormula);
        // An empty formula on the column, next to a table that remembers the formula, shows that
        // the two are kept apart: Reuse Formula works from the table and not from the column.
        QCOMPARE(page.col(E).formula, QString());
        QCOMPARE(table.lastEnteredFormula(), QString("diceroll(6,6,0,0,0,0,50)"));
        QVERIFY(notified.count() >= 1);
        QVERIFY(page.isModified());
        // The fifty cells must form one group, so that a single undo takes them all back.
        QCOMPARE(page.undoStack()->currentGroup(), 1);

        // A lambda called on the spot, so the list can be const. The values are random, and this
        // copy is the only way to tell later that redo brought back the same numbers and did not
        // roll new ones.
        const QStringList first = [&] {
            QStringList l;
            for (int r = 0; r < 50; ++r)
                l << table.cellText(r, E);
            return l;
        }();
        // Undo is called on the page and not through the table, so the grid is rebuilt before its
        // cells are read again. The same holds for the redo and the second undo below.
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, E), QString());
        // Rows 0 and 49 are the first and the last of the fifty, so both ends of the column must
        // have been cleared.
        QCOMPARE(table.cellText(49, E), QString());
        page.redo();
        table.rebuildGrid();
        for (int r = 0; r < 50; ++r)
            QCOMPARE(table.cellText(r, E), first.at(r));

        // Reuse into the selected column: new values, one more undo step.
        table.clearSelection();
        table.selectRange(0, D, 0, D, 0, true);
        focusOut(table);
        table.reuseFormula();
        checkDiceSums(table, D, 50, 2, 12);
        // The undo and redo above left the first group in place, so the reused formula makes group
        // 2 and does not extend the first.
        QCOMPARE(page.undoStack()->currentGroup(), 2);
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, D), QString());
        // Undoing the second group must leave the first one alone, so E still begins with its
        // saved value while D is empty.
        QCOMPARE(table.cellText(0, E), first.at(0));
    }

    // Cancel writes nothing but marks the page modified and tells the panes; OK on a
    // heading page writes nothing either.
    void cancelAndHeading()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        // Cleared before the command so that the flag checked below can come only from the
        // cancelled dialog.
        page.setModified(false);
        TbnTest::DialogResponder answers;
        QSignalSpy notified(&table, &TbnDataTable::notify);
        table.generatePDF(); // rejected: the responder's default
        QCOMPARE(answers.dialogsRun(), 1);
        QVERIFY(page.isModified());
        QVERIFY(notified.count() >= 1);
        // Group 0 means that nothing was recorded, even though the page now counts as modified.
        QCOMPARE(page.undoStack()->currentGroup(), 0);
        QCOMPARE(table.cellText(0, A), QString());

        answers.setExecHandler([](QDialog *d) {
            auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
            // The first page must be a heading page for this case: it supplies no formula, so OK
            // has nothing to write.
            dialog->setCurrentPage(dialog->pages().first());
            return int(QDialog::Accepted);
        });
        table.generateTimeSeries();
        QCOMPARE(page.undoStack()->currentGroup(), 0);
        QCOMPARE(table.cellText(0, A), QString());
        // A dialog without a formula must not count as an entered one, so there is still nothing
        // for Reuse Formula to repeat.
        QCOMPARE(table.lastEnteredFormula(), QString());
    }

    // A new opening starts from the defaults again.
    void reopeningStartsFromDefaults()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        QStringList seen;
        answers.setExecHandler([&](QDialog *d) {
            auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
            auto *dice = pageOf<KvPageRandDice>(*dialog);
            // Recorded before the edits, so each entry shows the page as it was opened.
            seen << dice->getFormulaString();
            combo(dice, "die_1")->setCurrentText("None");
            edit(dice, "numberTrials")->setText("3");
            return int(QDialog::Accepted);
        });
        table.generateDiceRolls();
        table.generateDiceRolls();
        // The first opening ended with the first die at "None" and 3 trials. Had that carried
        // over, the second entry would read diceroll(0,6,0,0,0,0,3).
        QCOMPARE(seen, QStringList({ "diceroll(6,6,0,0,0,0,50)", "diceroll(6,6,0,0,0,0,50)" }));
        // One six-sided die, three rolls.
        for (int r = 0; r < 3; ++r) {
            // Only the second die is left at 6, so the formula is diceroll(0,6,0,0,0,0,3) and a
            // roll lies between 1 and 6. Nothing was selected, so the values go to column A, and
            // the second run replaces those of the first.
            const int v = table.cellText(r, A).toInt();
            QVERIFY(v >= 1 && v <= 6);
        }
        QCOMPARE(table.cellText(3, A), QString());
    }

    // A request that makes nothing leaves the target column, and the y column of
    // bivariate data, as they were: no undo step, and a message says why.
    void nothingMadeKeepsTheColumns_data()
    {
        // The reason column is matched with contains(), so a row may give a whole sentence or only
        // the part that matters. The other two columns name the page class and the edits that make
        // its input unusable; fields not named keep the page's defaults.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("reason");
        const QString cycle = QStringLiteral("cycle length must be a whole number from 1 to 10000");
        QTest::newRow("cycle length 0") << "KvPageRandTimeSeries" << QStringList{ "cycleLength=0" } << cycle;
        QTest::newRow("cycle length -3") << "KvPageRandTimeSeries" << QStringList{ "cycleLength=-3" } << cycle;
        QTest::newRow("cycle length 20000") << "KvPageRandTimeSeries" << QStringList{ "cycleLength=20000" } << cycle;
        QTest::newRow("normal, count 1e12") << "KvPageRandNormal" << QStringList{ "numberTrials=1e12" }
                                            << "\"Number of Trials\" must hold a number";
        QTest::newRow("low x above high x") << "KvPageRandBivariate" << QStringList{ "low=10", "high=0" }
                                            << "Low x must be less than high x";
        QTest::newRow("negative r") << "KvPageRandBivariate" << QStringList{ "r=-0.5" }
                                    << "target r must be above 0";
        QTest::newRow("poisson mean beyond the largest") << "KvPageRandPoisson" << QStringList{ "successes=2000000000" }
                                                         << "from 0 to 1000000000";
        // Fields that hold no number, are empty, or give a size the distribution cannot
        // have: the page names the field, and nothing is drawn.
        const QString trials = QStringLiteral("The field \"Number of Trials\"");
        const QString noNumber = QStringLiteral(" must hold a number (decimals written with \".\")");
        const QString empty = QStringLiteral(" is empty: it must hold a number.");
        QTest::newRow("no values asked") << "KvPageRandBetween" << QStringList{ "numberTrials=0" }
                                         << trials + " must hold a number above 0.";
        QTest::newRow("count -3") << "KvPageRandPoisson" << QStringList{ "numberTrials=-3" }
                                  << trials + " must hold a number above 0.";
        QTest::newRow("normal, count abc") << "KvPageRandNormal" << QStringList{ "numberTrials=abc" }
                                           << trials + noNumber + "; \"abc\" is not one.";
        QTest::newRow("equally likely, count abc") << "KvPageRandBetween" << QStringList{ "numberTrials=abc" }
                                                   << trials + noNumber;
        QTest::newRow("poisson, count ten") << "KvPageRandPoisson" << QStringList{ "successes=3", "numberTrials=ten" }
                                            << trials + noNumber + "; \"ten\" is not one.";
        QTest::newRow("poisson mean ten") << "KvPageRandPoisson" << QStringList{ "successes=ten" }
                                          << "The field \"Average Number of Successes\"" + noNumber;
        QTest::newRow("equally likely, count cleared") << "KvPageRandBetween" << QStringList{ "numberTrials=" }
                                                       << trials + empty;
        QTest::newRow("poisson mean cleared") << "KvPageRandPoisson" << QStringList{ "successes=" }
                                              << "The field \"Average Number of Successes\"" + empty;
        // Blanks alone are reported as an empty field and not as text that is no number.
        QTest::newRow("normal mean of blanks") << "KvPageRandNormal" << QStringList{ "mean=   " }
                                               << "The field \"Mean\"" + empty;
        // The comma is refused, not read as a decimal point or cut off at the 0, which would
        // quietly give a probability of 0.
        QTest::newRow("bernoulli with the other decimal point")
            << "KvPageRandBernoulli" << QStringList{ "probability=0,5" }
            << "The field \"Probability of Success for Each Trial\"" + noNumber + "; \"0,5\" is not one.";
        const QString sizes = QStringLiteral(" must hold a number of 0 or more.");
        // Three fields are negative at once but the message names the total number of items, so
        // that field has to be checked before the other two.
        QTest::newRow("hypergeometric all negative")
            << "KvPageRandHyperGeometric" << QStringList{ "population=-10", "success=-5", "drawn=-5", "numberTrials=20" }
            << "The field \"Total Number of Items (N)\"" + sizes;
        QTest::newRow("hypergeometric successes -5")
            << "KvPageRandHyperGeometric" << QStringList{ "population=10", "success=-5", "numberTrials=20" }
            << "The field \"Number of Items Representing a Success (m)\"" + sizes;
        QTest::newRow("hypergeometric drawn -3")
            << "KvPageRandHyperGeometric" << QStringList{ "drawn=-3", "numberTrials=20" }
            << "The field \"Number of Items Drawn per Trial (n)\"" + sizes;
        // Still refused by the formula: more successes than items.
        QTest::newRow("hypergeometric successes 11 of 10")
            << "KvPageRandHyperGeometric" << QStringList{ "success=11" }
            << "must not exceed the total number of items";
        QTest::newRow("bivariate r abc") << "KvPageRandBivariate" << QStringList{ "r=abc" }
                                         << "The field \"Target r (absolute value)\"" + noNumber;
        QTest::newRow("time series cycle cleared") << "KvPageRandTimeSeries" << QStringList{ "cycleLength=" }
                                                   << "The field \"Cycle Length\"" + empty;
        QTest::newRow("dice count abc") << "KvPageRandDice" << QStringList{ "numberTrials=abc" }
                                        << trials + noNumber;

        // Every field refuses what its page cannot make, naming the field.
        const QString whole = QStringLiteral(" must hold a whole number from ");
        // The shared text ends in "from ", so a range has to follow it. Here that gives " must
        // hold a whole number from 1 to 10000."
        const QString counts = whole + "1 to 10000.";
        // These thirteen pages call their count field numberTrials. The bivariate and time series
        // pages call theirs numTrials and so have rows of their own below.
        const char *countPages[] = { "KvPageRandBetween", "KvPageRandBernoulli", "KvPageRandBinomial",
                                     "KvPageRandHyperGeometric", "KvPageRandGeometric", "KvPageRandNegBinomial",
                                     "KvPageRandPoisson", "KvPageRandNormal", "KvPageRandUniform",
                                     "KvPageRandExponential", "KvPageRandLogNormal", "KvPageRandChiSquared",
                                     "KvPageRandDice" };
        // The page's class name goes into the row name, which keeps the thirteen rows apart in the
        // test output.
        for (const char *p : countPages) {
            QTest::newRow(qPrintable(QString("%1, count 2.5").arg(p))) << p << QStringList{ "numberTrials=2.5" }
                                                                      << trials + counts;
        }
        QTest::newRow("normal, count 10001") << "KvPageRandNormal" << QStringList{ "numberTrials=10001" }
                                             << trials + counts;
        QTest::newRow("bivariate, count 30.5") << "KvPageRandBivariate" << QStringList{ "numTrials=30.5" }
                                               << "The field \"Number of Data Points\"" + counts;
        QTest::newRow("time series, count 0.5") << "KvPageRandTimeSeries" << QStringList{ "numTrials=0.5" }
                                                << "The field \"Number of Data Points\"" + counts;
        // Ends with the full stop of the sentence, so it has to be the last piece of a message.
        const QString largest = QStringLiteral("1000000000.");
        QTest::newRow("integers reversed") << "KvPageRandBetween" << QStringList{ "low=10", "high=1" }
                                           << "The field \"Low Integer\" must not be above the field \"High Integer\".";
        QTest::newRow("integers, low 1.5") << "KvPageRandBetween" << QStringList{ "low=1.5" }
                                           << "The field \"Low Integer\"" + whole + "-1000000000 to " + largest;
        QTest::newRow("integers, high beyond the largest") << "KvPageRandBetween" << QStringList{ "high=2000000000" }
                                                           << "The field \"High Integer\"" + whole + "-1000000000 to " + largest;
        const QString attempts = "The field \"Number of Attempts per Trial (n)\"" + whole + "1 to " + largest;
        // The three rows cover the different ways to miss the range: below zero, exactly at the
        // excluded 0, and inside the range but not whole.
        QTest::newRow("binomial attempts -5") << "KvPageRandBinomial" << QStringList{ "attempts=-5" } << attempts;
        QTest::newRow("binomial attempts 0") << "KvPageRandBinomial" << QStringList{ "attempts=0" } << attempts;
        QTest::newRow("binomial attempts 2.5") << "KvPageRandBinomial" << QStringList{ "attempts=2.5" } << attempts;
        QTest::newRow("binomial p 1.5") << "KvPageRandBinomial" << QStringList{ "probability=1.5" }
                                        << "The field \"Probability of Success per Attempt (p)\" must hold a number from 0 to 1.";
        QTest::newRow("bernoulli p -0.1") << "KvPageRandBernoulli" << QStringList{ "probability=-0.1" }
                                          << "The field \"Probability of Success for Each Trial\" must hold a number from 0 to 1.";
        QTest::newRow("hypergeometric N 10.5") << "KvPageRandHyperGeometric" << QStringList{ "population=10.5" }
                                               << "The field \"Total Number of Items (N)\"" + whole + "0 to " + largest;
        // The population field is not edited, so 11 is measured against the page's default, 10
        // according to the row's name.
        QTest::newRow("hypergeometric drawn 11 of 10")
            << "KvPageRandHyperGeometric" << QStringList{ "drawn=11" }
            << "The field \"Number of Items Drawn per Trial (n)\" must not exceed the total number of items";
        QTest::newRow("geometric p 0") << "KvPageRandGeometric" << QStringList{ "probability=0" }
                                       << "The field \"Probability of Success (p)\" must hold a number above 0 and at most 1.";
        const QString needed = "The field \"Number of Successes Required (n)\"" + whole + "4 to 100.";
        // 3 and 101 lie one step outside the range 4 to 100, and 10.5 lies inside it but is not
        // whole. All three expect the same message.
        QTest::newRow("negative binomial n 3") << "KvPageRandNegBinomial" << QStringList{ "successes=3" } << needed;
        QTest::newRow("negative binomial n 101") << "KvPageRandNegBinomial" << QStringList{ "successes=101" } << needed;
        QTest::newRow("negative binomial n 10.5") << "KvPageRandNegBinomial" << QStringList{ "successes=10.5" } << needed;
        QTest::newRow("negative binomial p 0.005")
            << "KvPageRandNegBinomial" << QStringList{ "probability=0.005" }
            << "The field \"Probability of Success Per Attempt (p)\" must hold a number from 0.01 to 1.";
        QTest::newRow("poisson mean -1") << "KvPageRandPoisson" << QStringList{ "successes=-1" }
                                         << "The field \"Average Number of Successes\" must hold a number from 0 to " + largest;
        // The normal page accepts a standard deviation of 0, so only a negative one is refused
        // here. The log normal page below refuses 0 as well, and the two messages differ for that
        // reason.
        QTest::newRow("normal sd -1") << "KvPageRandNormal" << QStringList{ "standardDeviation=-1" }
                                      << "The field \"Standard Deviation\" must hold a number of 0 or more.";
        QTest::newRow("exponential rate 0") << "KvPageRandExponential" << QStringList{ "rate=0" }
                                            << "The field \"Rate Parameter\" must hold a number above 0.";
        QTest::newRow("log normal sd 0") << "KvPageRandLogNormal" << QStringList{ "standardDeviation=0" }
                                         << "The field \"Standard Deviation\" must hold a number above 0.";
        const QString degrees = "The field \"Degrees of Freedom\"" + whole + "1 to " + largest;
        QTest::newRow("chi squared df 0") << "KvPageRandChiSquared" << QStringList{ "degrees=0" } << degrees;
        QTest::newRow("chi squared df 2.5") << "KvPageRandChiSquared" << QStringList{ "degrees=2.5" } << degrees;
        // The other four dice start at "None", so clearing the first two leaves no die to roll.
        QTest::newRow("dice, no die") << "KvPageRandDice" << QStringList{ "die_1=None", "die_2=None" }
                                      << "Every \"Number of Faces\" field is at \"None\"";
        QTest::newRow("cycle length 2.5") << "KvPageRandTimeSeries" << QStringList{ "cycleLength=2.5" }
                                          << "The field \"Cycle Length\" holds 2.5, but the " + cycle;
        // With b at 0 the line stays at a. This row has a at 0 and the next one has a at 10, which
        // shows that the value of a makes no difference to the refusal.
        QTest::newRow("time series, flat line") << "KvPageRandTimeSeries" << QStringList{ "a=0", "b=0" }
                                                << "would be flat: the field \"b\" must not be 0.";
        QTest::newRow("time series, level line") << "KvPageRandTimeSeries" << QStringList{ "a=10", "b=0" }
                                                 << "would be flat: the field \"b\" must not be 0.";
        // The value itself contains "=" and runs of blanks. An edit therefore has to be split at
        // its first "=", and the rest must equal the text of the equation in the list, padding
        // included.
        const QString linear = QStringLiteral("regression=y = a + bx        (Linear)");
        const QString independent = QStringLiteral("With this equation y would not depend on x: ");
        QTest::newRow("bivariate line, a and b 0") << "KvPageRandBivariate" << QStringList{ linear, "a=0", "b=0" }
                                                   << independent + "the field \"b\" must not be 0.";
        QTest::newRow("bivariate equal limits") << "KvPageRandBivariate" << QStringList{ "low=5", "high=5" }
                                                << "Low x must be less than high x.";
        // A quadratic still depends on x through either b or c, so it takes both at 0 to be
        // refused, and the message names both fields.
        QTest::newRow("bivariate quadratic, b and c 0")
            << "KvPageRandBivariate" << QStringList{ "regression=y = a + bx + cx^2 (Quadratic)", "b=0", "c=0" }
            << independent + "the fields \"b\" and \"c\" must not both be 0.";
        QTest::newRow("bivariate power, a 0") << "KvPageRandBivariate"
                                              << QStringList{ "regression=y = a.x^b         (Power)", "a=0" }
                                              << independent + "the field \"a\" must not be 0.";
        // With b at 0 the factor e^(bx) is 1 for every x, so y would equal a throughout.
        QTest::newRow("bivariate exponential, b 0") << "KvPageRandBivariate"
                                                    << QStringList{ "regression=y = a.e^(bx)      (Exponential)", "b=0" }
                                                    << independent + "the field \"b\" must not be 0.";
        QTest::newRow("bivariate reciprocal, b 0") << "KvPageRandBivariate"
                                                   << QStringList{ "regression=y = a + b/x       (Reciprocal)", "b=0" }
                                                   << independent + "the field \"b\" must not be 0.";
        // A logarithm needs x above 0. With the range ending at 0 no usable x is left, so the
        // message points to the upper limit.
        QTest::newRow("bivariate logarithm, x to 0")
            << "KvPageRandBivariate" << QStringList{ "regression=y = a + b.ln(x)   (Logarithmic)", "low=-10", "high=0" }
            << "The field \"High x\" must hold a number above 0 for this equation";
        // The field takes the absolute value of r, so 0 and everything below is refused, and 1 is
        // the largest allowed. The row with r=-0.5 further up covers the lower side.
        QTest::newRow("bivariate r 1.5") << "KvPageRandBivariate" << QStringList{ "r=1.5" }
                                         << "The field \"Target r (absolute value)\" must hold a number above 0 and at most 1";
    }

    void nothingMadeKeepsTheColumns()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, edits);
        QFETCH(QString, reason);
        Page sheet;
        TbnDataTable table;
        table.setGraphic(&sheet);
        // Existing content for both columns, of different lengths and with one text cell in B, so
        // that clearing, shortening or converting either column would show.
        const QStringList a = { "1", "2", "3", "4", "5" };
        const QStringList b = { "10", "apple", "12" };
        for (int r = 0; r < a.size(); ++r)
            TbnTest::type(table, r, A, a.at(r));
        for (int r = 0; r < b.size(); ++r)
            TbnTest::type(table, r, A + 1, b.at(r));
        table.setCurrentCell(0, A);
        // Typing the cells may already have made undo groups, so the count is taken here and
        // compared later instead of being expected to be 0.
        const int groups = sheet.undoStack()->currentGroup();
        TbnTest::DialogResponder answers;
        // The bivariate page writes two columns and has a field for each. Both are aimed at filled
        // columns, which lets the checks below cover the y column too.
        if (page == QLatin1String("KvPageRandBivariate"))
            edits << "columnReferencex=A" << "columnReferencey=B";
        else
            edits << "columnReference=A";
        answerWithPage(answers, page, edits);
        // One command serves all rows: the handler switches to the page a row names, so it does
        // not matter which page the dialog opens with.
        table.generatePDF();
        QCOMPARE(answers.dialogsRun(), 1);
        // Row 5 lies below both lists. A has five values and B three, so the shorter list expects
        // empty cells from row 3 on.
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(table.cellText(r, A), r < a.size() ? a.at(r) : QString());
            QCOMPARE(table.cellText(r, A + 1), r < b.size() ? b.at(r) : QString());
        }
        // Looks at the stored numbers as well as the shown text. Row 2 is the third one: 3 in A
        // and 12 in B, just below the text cell "apple".
        QCOMPARE(sheet.col(A).valueForRow(2).value, 3.0);
        QCOMPARE(sheet.col(A + 1).valueForRow(2).value, 12.0);
        QCOMPARE(sheet.undoStack()->currentGroup(), groups);
        // Exactly one message: the refusal must not be reported a second time. It names column A
        // for the bivariate page too, where A holds x.
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().contains("Nothing was generated, so column A was left as it was."),
                 qPrintable(answers.messages().first()));
        QVERIFY2(answers.messages().first().contains(reason), qPrintable(answers.messages().first()));
    }

    // OK on a page whose field holds no number says why and keeps the dialog open with
    // what was typed; once the field holds a number OK closes it.
    void okOnAFieldWithoutANumberKeepsTheDialog()
    {
        KvDataGeneratorDlg dialog(KvDataGeneratorDlg::StartDistribution, -1, 0);
        auto *poisson = pageOf<KvPageRandPoisson>(dialog);
        dialog.setCurrentPage(poisson);
        edit(poisson, "successes")->setText("ten");
        // Has to exist before accept() is called, since it is what collects the message.
        TbnTest::DialogResponder answers;
        dialog.accept();
        // Rejected is also the result a dialog has before it is closed. The dialog was not run, so
        // this shows that accept() returned without finishing it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().contains("\"Average Number of Successes\""),
                 qPrintable(answers.messages().first()));
        QCOMPARE(edit(poisson, "successes")->text(), QString("ten"));
        edit(poisson, "successes")->setText("3");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Still one message, so the second OK closed the dialog without another complaint.
        QCOMPARE(answers.messages().size(), 1);
    }

    // What the pages can make, to their ends: probabilities 0 and 1, equal limits, a
    // standard deviation of 0, every item drawn, the fewest successes, the most values.
    // Every row holds the one value these leave possible.
    void edgeValuesAreMade_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("value");
        QTest::newRow("integers 7 to 7") << "KvPageRandBetween" << QStringList{ "low=7", "high=7", "numberTrials=20" } << 20 << "7";
        QTest::newRow("integers -3 to -3") << "KvPageRandBetween" << QStringList{ "low=-3", "high=-3", "numberTrials=5" } << 5 << "-3";
        QTest::newRow("bernoulli p 0") << "KvPageRandBernoulli" << QStringList{ "probability=0", "numberTrials=30" } << 30 << "0";
        QTest::newRow("bernoulli p 1") << "KvPageRandBernoulli" << QStringList{ "probability=1", "numberTrials=30" } << 30 << "1";
        QTest::newRow("binomial 1 attempt, p 1") << "KvPageRandBinomial" << QStringList{ "attempts=1", "probability=1", "numberTrials=10" } << 10 << "1";
        QTest::newRow("binomial p 1") << "KvPageRandBinomial" << QStringList{ "attempts=12", "probability=1", "numberTrials=10" } << 10 << "12";
        QTest::newRow("binomial p 0") << "KvPageRandBinomial" << QStringList{ "probability=0", "numberTrials=10" } << 10 << "0";
        // Drawing all 10 items takes in all 4 successes, so each trial gives 4.
        QTest::newRow("hypergeometric, all drawn")
            << "KvPageRandHyperGeometric" << QStringList{ "population=10", "success=4", "drawn=10", "numberTrials=10" } << 10 << "4";
        // The result counts attempts including the successful one, so certain success gives 1 and
        // not 0. The negative binomial row below works the same way: 4 required successes at
        // certainty take 4 attempts.
        QTest::newRow("geometric p 1") << "KvPageRandGeometric" << QStringList{ "probability=1", "numberTrials=10" } << 10 << "1";
        QTest::newRow("negative binomial n 4, p 1")
            << "KvPageRandNegBinomial" << QStringList{ "successes=4", "probability=1", "numberTrials=10" } << 10 << "4";
        QTest::newRow("poisson mean 0") << "KvPageRandPoisson" << QStringList{ "successes=0", "numberTrials=10" } << 10 << "0";
        QTest::newRow("normal sd 0") << "KvPageRandNormal" << QStringList{ "mean=50", "standardDeviation=0", "numberTrials=10" } << 10 << "50";
        QTest::newRow("bernoulli, 10000 values") << "KvPageRandBernoulli" << QStringList{ "probability=1", "numberTrials=10000" } << 10000 << "1";
        // Two results are possible here, so the value is left empty and the test accepts 1 or 2.
        // Using the sixth die also shows that the last field reaches the formula.
        QTest::newRow("one die of two faces, once")
            << "KvPageRandDice" << QStringList{ "die_1=None", "die_2=None", "die_6=2", "numberTrials=1" } << 1 << "";
    }

    void edgeValuesAreMade()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, edits);
        QFETCH(int, rows);
        QFETCH(QString, value);
        Page sheet;
        TbnDataTable table;
        table.setGraphic(&sheet);
        TbnTest::DialogResponder answers;
        // The target column is appended to the row's edits, so the rows need not repeat it. The
        // pages used here have a single column field.
        answerWithPage(answers, page, edits << "columnReference=C");
        table.generatePDF();
        // Comparing with an empty list, and not just its size, prints any unexpected message when
        // the test fails.
        QCOMPARE(answers.messages(), QStringList());
        for (int r = 0; r < rows; ++r) {
            const QString t = table.cellText(r, C);
            if (value.isEmpty()) // a die of two faces
                QVERIFY2(t == "1" || t == "2", qPrintable(t));
            else if (t != value)
                QFAIL(qPrintable(QString("row %1: '%2'").arg(r).arg(t)));
        }
        // The row with 10000 values uses the largest count a page accepts, so no cell below it is
        // read.
        if (rows < 10000)
            QCOMPARE(table.cellText(rows, C), QString());
    }

    // OK on a page whose fields ask for what it cannot make says why, naming the field,
    // and keeps the dialog open with what was typed; once the field is mended OK closes it.
    void okOnFieldsThePageCannotMakeKeepsTheDialog_data()
    {
        // The mended edits are applied on top of the wrong ones and not to a fresh page. A row
        // therefore has to list whatever it takes to make the page valid again.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("wrong");
        QTest::addColumn<QStringList>("mended");
        QTest::addColumn<QString>("field");
        QTest::newRow("integers 10 to 1") << "KvPageRandBetween" << QStringList{ "low=10", "high=1" }
                                          << QStringList{ "low=1", "high=10" } << "\"Low Integer\"";
        QTest::newRow("binomial attempts -5") << "KvPageRandBinomial" << QStringList{ "attempts=-5" }
                                              << QStringList{ "attempts=5" } << "\"Number of Attempts per Trial (n)\"";
        QTest::newRow("cycle length 2.5") << "KvPageRandTimeSeries" << QStringList{ "cycleLength=2.5" }
                                          << QStringList{ "cycleLength=2" } << "\"Cycle Length\"";
        // Mending b alone is enough: a stays at 0, and y = 0.5x still depends on x.
        QTest::newRow("line with a and b 0") << "KvPageRandBivariate" << QStringList{ "a=0", "b=0" }
                                             << QStringList{ "b=0.5" } << "\"b\"";
    }

    void okOnFieldsThePageCannotMakeKeepsTheDialog()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, wrong);
        QFETCH(QStringList, mended);
        QFETCH(QString, field);
        KvDataGeneratorDlg dialog(KvDataGeneratorDlg::StartDistribution, -1, 0);
        KvPropertiesPage *shown = nullptr;
        for (KvPropertiesPage *p : dialog.pages()) {
            if (QLatin1String(p->metaObject()->className()) == page)
                shown = p;
        }
        QVERIFY(shown);
        dialog.setCurrentPage(shown);
        QVERIFY(TbnTest::editGeneratorPage(shown, wrong));
        TbnTest::DialogResponder answers;
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().contains(field), qPrintable(answers.messages().first()));
        // Takes everything after the first "=": for "low=10" that is "10", and the part before it,
        // "low", is the object name of the field. Only the first wrong edit is checked, so it has
        // to belong to a line edit.
        const QString typed = wrong.first().section('=', 1);
        QCOMPARE(edit(shown, qPrintable(wrong.first().section('=', 0, 0)))->text(), typed);
        QVERIFY(TbnTest::editGeneratorPage(shown, mended));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The count still stands at one, so OK on the mended fields raised no further message.
        QCOMPARE(answers.messages().size(), 1);
    }

    void toolbarShape()
    {
        TbnDataGenToolbar toolbar;
        QCOMPARE(toolbar.objectName(), QString("TbnDataGenToolbar"));
        QCOMPARE(toolbar.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(toolbar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // The four generator buttons have 32 pixel icons, and the three helpers 16 pixel ones so
        // that they fit in the small grid beside them.
        const struct { const char *name; int icon; } buttons[] = {
            { "generatePDF", 32 }, { "generateBivariate", 32 }, { "generateTimeSeries", 32 },
            { "generateDiceRolls", 32 }, { "highlight", 16 }, { "reuseFormula", 16 }, { "mask", 16 },
        };
        for (const auto &b : buttons) {
            auto *button = toolbar.findChild<QPushButton *>(QLatin1String(b.name));
            // Checked before any use, with the name as the message, because a missing button would
            // otherwise be a null pointer in the lines below.
            QVERIFY2(button, b.name);
            QCOMPARE(button->iconSize(), QSize(b.icon, b.icon));
            QVERIFY(!button->icon().isNull());
            QVERIFY(button->isFlat());
            QCOMPARE(button->text(), QString());
            QCOMPARE(button->toolTip(), QString());
        }
        // Two small buttons over one at the right of the large ones.
        auto *grid = toolbar.findChild<QGridLayout *>(QStringLiteral("gridLayout"));
        QVERIFY(grid);
        QCOMPARE(grid->itemAtPosition(0, 0)->widget()->objectName(), QString("highlight"));
        QCOMPARE(grid->itemAtPosition(0, 1)->widget()->objectName(), QString("reuseFormula"));
        QCOMPARE(grid->itemAtPosition(1, 0)->widget()->objectName(), QString("mask"));

        // In a wider parent the strip keeps its size.
        QWidget parent;
        auto *box = new QVBoxLayout(&parent);
        // Both the layout and the toolbar are children of the parent on the stack, which deletes
        // them when the test ends.
        auto *inside = new TbnDataGenToolbar(&parent);
        box->addWidget(inside);
        parent.resize(300, 200);
        // The layout hands out sizes once the window is shown, so the size to compare with is
        // taken only after the window is exposed.
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QSize before = inside->size();
        parent.resize(900, 400);
        // The resize reaches the layout through events. Without letting them run, the size could
        // be compared before the toolbar had any chance to stretch.
        QCoreApplication::processEvents();
        QTest::qWait(20);
        QCOMPARE(inside->size(), before);
    }

    // Each button fires its signal on the press, also when released off the button.
    void toolbarFiresOnPress_data()
    {
        // SIGNAL() turns a signature into a string with a leading code digit, and that is the form
        // QSignalSpy expects. It can therefore travel through the data table as text and be turned
        // back into a C string in the test.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("signal");
        QTest::newRow("highlight") << "highlight" << SIGNAL(highlight());
        QTest::newRow("mask") << "mask" << SIGNAL(mask());
        QTest::newRow("pdf") << "generatePDF" << SIGNAL(generatePDF());
        QTest::newRow("bivariate") << "generateBivariate" << SIGNAL(generateBivariate());
        QTest::newRow("time") << "generateTimeSeries" << SIGNAL(generateTimeSeries());
        QTest::newRow("dice") << "generateDiceRolls" << SIGNAL(generateDiceRolls());
        QTest::newRow("reuse") << "reuseFormula" << SIGNAL(reuseFormula());
    }

    void toolbarFiresOnPress()
    {
        QFETCH(QString, button);
        QFETCH(QString, signal);
        TbnDataGenToolbar toolbar;
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        auto *b = toolbar.findChild<QPushButton *>(button);
        // The byte array made by toLatin1() lives until the end of this statement, which is long
        // enough for the spy's constructor to look up the signal.
        QSignalSpy spy(&toolbar, signal.toLatin1().constData());
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        // Counted before the release, so the signal must come from the press itself. An ordinary
        // clicked() would come only with the release.
        QCOMPARE(spy.count(), 1);
        // Dragged off and released outside: still once, no second signal.
        QTest::mouseMove(b, QPoint(b->width() + 30, b->height() + 30));
        // The point lies 30 pixels beyond the lower right corner. Released there, an ordinary
        // button would not report a click, while this one has already sent its signal and must not
        // send another.
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(b->width() + 30, b->height() + 30));
        QCOMPARE(spy.count(), 1);
    }
};

// Supplies main() with an application object that widgets can be created under. The moc output is
// included after it because a class with Q_OBJECT that is declared in a .cpp file needs its
// generated code in the same file.
QTEST_MAIN(TestDataGenerator)
#include "tst_datagenerator.moc"
