/*
 * Drives a data table attached to a page and compares the grid's texts, the page's column data and
 * the undo stack after each action. A test fills columns of the page, attaches it with setGraphic,
 * acts on the table and then checks that grid and page agree. Where a dialog is expected, a
 * responder is set up before the call that opens it, because that call returns only after the
 * dialog has been answered. Undo and redo are made on the page, so rebuildGrid has to follow
 * before the grid is read again.
 */
#include <QtTest>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "kventerformuladlg.h"
#include "kvundo.h"
#include "tabulondata3.h"
#include "tbncolumntitledlg.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnformuladialog.h"
#include "tbntablepage.h"

// Column types set by command and by header clicks, the column title dialog, and
// formulas evaluated into a column by the Column Formula dialog and by command.

namespace {

using Page = TbnTest::TablePage;
using TbnTest::fill;
using TbnTest::gridTexts;
using TbnTest::documentTexts;
using TbnTest::type;

// Columns count from 0, so Z is 25 and 26 is the first number outside the table.
constexpr int A = 0, B = 1, C = 2, D = 3, E = 4;

// A header's text has two parts split by a line break: the title or column letter, then the type
// marker. Without a line break this gives an empty string, which titleDialog relies on to notice a
// lost marker.
QString marker(TbnDataTable &table, int column)
{
    return table.horizontalHeaderItem(column)->text().section(QLatin1Char('\n'), 1);
}

QString caption(TbnDataTable &table, int column)
{
    return table.horizontalHeaderItem(column)->text().section(QLatin1Char('\n'), 0, 0);
}

// The kind shares its byte with other bits, so the mask must be applied before comparing with a
// kind constant.
int kindAt(TabulonColumn3 &column, int row)
{
    return column.kindByte(row) & TbnCellKindMask;
}

// Emits the header's signal directly, so the tests need no visible window or click position. That
// a real mouse click leads to the same signal is left to headerClickByMouse.
void clickHeader(TbnDataTable &table, int column)
{
    emit table.horizontalHeader()->sectionClicked(column);
}

using Command = void (TbnDataTable::*)();

} // namespace

// QTest stores the columns of a data table by meta type, so the member function pointer has to be
// declared before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Command)

class TestColumnTypes : public QObject
{
    Q_OBJECT
private slots:
    // ---- Header clicks -------------------------------------------------------------------

    void headerClickCycles_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("userTypes"); // after the 2nd, 3rd, ... click
        QTest::addColumn<QStringList>("markers");
        // Types 0 (automatic) and 1 (data) both show "x" because the cells hold the numbers 4 and
        // 5. The last entry repeats type 1 to show that the cycle goes round again after 0.
        QTest::newRow("C: all six types") << C
            << QList<int>{ 1, 2, 3, 4, 5, 0, 1 }
            << QStringList{ "x", "ABC", "10-20", "=", "f", "x", "x" };
        // From the formula type, 4, column B goes straight back to 0, where C passes through 5
        // with marker "f" first.
        QTest::newRow("B skips frequency") << B
            << QList<int>{ 1, 2, 3, 4, 0, 1 }
            << QStringList{ "x", "ABC", "10-20", "=", "x", "x" };
    }

    void headerClickCycles()
    {
        QFETCH(int, column);
        QFETCH(QList<int>, userTypes);
        QFETCH(QStringList, markers);
        Page page;
        fill(page.col(column), { "4", "5" });
        TbnDataTable table;
        table.setGraphic(&page);
        QSignalSpy notified(&table, &TbnDataTable::notify);

        // The first click of a run leaves the type alone, which is why userTypes starts with the
        // second click.
        clickHeader(table, column); // selects only
        QCOMPARE(page.col(column).userType(), TbnColumnAuto);
        QCOMPARE(notified.count(), 0);
        for (int i = 0; i < userTypes.size(); ++i) {
            clickHeader(table, column);
            QCOMPARE(int(page.col(column).userType()), userTypes.at(i));
            QCOMPARE(marker(table, column), markers.at(i));
            // One notification per type change: after the first pass of the loop the count is 1,
            // after the second 2.
            QCOMPARE(notified.count(), i + 1);
            // The click asks for a recalculation and leaves it pending when it returns.
            QVERIFY(table.isRecalculationPending());
        }
        QVERIFY(page.isModified());
    }

    // A type changes only on a repeated click on the same header. Each interruption is followed by
    // one click that must change nothing and one that must move the type on by a step.
    void headerClickInterruptions()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);

        // Column A's header never cycles, however often it is clicked.
        for (int i = 0; i < 4; ++i)
            clickHeader(table, A);
        QCOMPARE(page.col(A).userType(), TbnColumnAuto);

        // In the order C, D, C each click is the first of its run, so neither column changes. The
        // next click on C is the second in a row and makes it a data column.
        clickHeader(table, C);
        clickHeader(table, D); // another header: C starts over
        clickHeader(table, C);
        QCOMPARE(page.col(C).userType(), TbnColumnAuto);
        QCOMPARE(page.col(D).userType(), TbnColumnAuto);
        clickHeader(table, C);
        QCOMPARE(page.col(C).userType(), TbnColumnData);

        // A press on the cells ends the run of clicks as well.
        table.resize(600, 400);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        // The type reached before the interruption is kept: this click only selects, and the one
        // after it goes on from data to label instead of starting again from automatic.
        clickHeader(table, C);
        QCOMPARE(page.col(C).userType(), TbnColumnData);
        clickHeader(table, C);
        QCOMPARE(page.col(C).userType(), TbnColumnLabel);
    }

    // The header's own click signal reaches the table: a real double click by mouse.
    void headerClickByMouse()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        table.resize(800, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QHeaderView *header = table.horizontalHeader();
        // The middle of D's header section, computed from the actual layout so that the click does
        // not depend on a fixed column width.
        const QPoint centre(header->sectionViewportPosition(D) + header->sectionSize(D) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
        // Waiting longer than the double click interval makes the two presses count as separate
        // clicks. The type is still automatic after the first.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QCOMPARE(page.col(D).userType(), TbnColumnAuto);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(page.col(D).userType(), TbnColumnData);
    }

    // ---- Type commands ---------------------------------------------------------------------

    void typeCommands_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("context");
        QTest::addColumn<int>("userType");
        QTest::addColumn<QString>("markerA");
        QTest::addColumn<QString>("markerB");

        // A holds classes, B their counts: A is detected as group, B as its frequencies.
        QTest::newRow("data on group A: B loses its f") << &TbnDataTable::setData << A
            << int(TbnColumnData) << "x" << "x";
        // Once A holds labels there are no classes for B to count, so B falls back to "x" although
        // no command touched it.
        QTest::newRow("label on A") << &TbnDataTable::setLabel << A
            << int(TbnColumnLabel) << "ABC" << "x";
        QTest::newRow("group on A keeps the pair") << &TbnDataTable::setGroup << A
            << int(TbnColumnGroup) << "10-20" << "f";
        // The markers equal those of the group row above, but here the stored type stays automatic
        // and the classes are recognised from the cell texts.
        QTest::newRow("auto on A") << &TbnDataTable::setAuto << A
            << int(TbnColumnAuto) << "10-20" << "f";
        QTest::newRow("formula on B") << &TbnDataTable::setFormula << B
            << int(TbnColumnFormula) << "10-20" << "=";
        QTest::newRow("label on B") << &TbnDataTable::setLabel << B
            << int(TbnColumnLabel) << "10-20" << "ABC";
        // With no context column there is no type to look up, so -1 is a mere placeholder for
        // userType. The markers must stay, while the notification is still expected once.
        QTest::newRow("no context column") << &TbnDataTable::setData << -1
            << -1 << "10-20" << "f";
    }

    void typeCommands()
    {
        QFETCH(Command, command);
        QFETCH(int, context);
        QFETCH(int, userType);
        QFETCH(QString, markerA);
        QFETCH(QString, markerB);
        Page page;
        fill(page.col(A), { "10-20", "20-30" });
        fill(page.col(B), { "3", "4" });
        TbnDataTable table;
        table.setGraphic(&page);
        // The detected pair is checked before the command runs, so rows expecting the same markers
        // afterwards show that the command preserved them and not that they were missing all
        // along.
        table.update();
        QCOMPARE(marker(table, A), QStringLiteral("10-20"));
        QCOMPARE(marker(table, B), QStringLiteral("f"));
        QSignalSpy notified(&table, &TbnDataTable::notify);

        // The commands act on the context cell's column, which is set apart from the current cell.
        table.setContextCell(0, context);
        (table.*command)();
        if (context >= 0)
            QCOMPARE(int(page.col(context).userType()), userType);
        QCOMPARE(marker(table, A), markerA);
        QCOMPARE(marker(table, B), markerB);
        QCOMPARE(notified.count(), 1);
        // While B counts A's classes, its row 1 weighs the class 20-30 four times.
        if (markerB == QStringLiteral("f"))
            QCOMPARE(page.col(B).cellForRow(1).frequency, 4.0);
        QCOMPARE(table.undoStack()->undoCount(), 0); // types are not undo steps
    }

    // A frequency type on B weighs A's values at once: the left neighbour of B is
    // committed again as that of any later column is.
    void frequencyOnBWeighsA()
    {
        Page page;
        fill(page.col(A), { "5", "7" });
        fill(page.col(B), { "3", "2" });
        TbnDataTable table;
        table.setGraphic(&page);
        // Without a frequency column beside it a value weighs 1. This starting point shows that
        // the later weights come from the command.
        QCOMPARE(page.col(A).cellForRow(0).frequency, 1.0);
        table.setContextCell(0, B);
        table.setFrequency();
        QCOMPARE(marker(table, B), QStringLiteral("f"));
        // B's counts 3 and 2 become the weights of 5 and 7, read from A's own cells without a
        // recalculation being asked for here.
        QCOMPARE(page.col(A).cellForRow(0).frequency, 3.0);
        QCOMPARE(page.col(A).cellForRow(1).frequency, 2.0);
        table.setContextCell(0, B);
        table.setData();
        // Taking the frequency type away has to write A's weights again as well, or the 3 would
        // linger in its first row.
        QCOMPARE(page.col(A).cellForRow(0).frequency, 1.0);
    }

    // ---- Title dialog ------------------------------------------------------------------------

    void titleDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accepted") << true << "Height" << "Height" << "Height";
        // An empty title is accepted and stored as empty, and the header then shows the column
        // letter in its place.
        QTest::newRow("emptied") << true << "" << "" << "C";
        QTest::newRow("cancelled") << false << "Weight" << "Old" << "Old";
    }

    void titleDialog()
    {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        Page page;
        page.col(C).title = QStringLiteral("Old");
        TbnDataTable table;
        table.setGraphic(&page);
        // Attaching and filling may have marked the page, so the flag is cleared to make the later
        // check speak for the dialog alone.
        page.setModified(false);
        QSignalSpy notified(&table, &TbnDataTable::notify);
        TbnTest::DialogResponder answers;
        QString offered;
        answers.setExecHandler([&](QDialog *dialog) {
            auto *titleDialog = qobject_cast<TbnColumnTitleDlg *>(dialog);
            // A dialog of another class is turned away with "offered" still empty, which makes the
            // comparison with "Old" fail.
            if (!titleDialog)
                return int(QDialog::Rejected);
            offered = titleDialog->lineEdit()->text();
            titleDialog->lineEdit()->setText(typed);
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        // The title belongs to the column, so the context row, 4 here, has no bearing on the
        // result.
        table.setContextCell(4, C);
        table.editTitle();
        QCOMPARE(answers.dialogsRun(), 1);
        QCOMPARE(offered, QStringLiteral("Old"));
        QCOMPARE(page.col(C).title, title);
        QCOMPARE(caption(table, C), shown);
        QVERIFY(!marker(table, C).isEmpty()); // the type marker is written again
        QVERIFY(page.isModified());           // also when cancelled
        // The panes are told once whether the dialog was accepted or cancelled.
        QCOMPARE(notified.count(), 1);
        QCOMPARE(table.undoStack()->undoCount(), 0);
    }

    // The child widgets are looked up by object name, so renaming them in the form breaks this
    // test even when the dialog looks the same.
    void titleDialogForm()
    {
        TbnColumnTitleDlg dialog(QStringLiteral("Mass"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Column Title"));
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text(),
                 QStringLiteral("Mass"));
        QVERIFY(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")));
    }

    // No column: no dialog, nothing changed.
    void dialogsWithoutColumn()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        table.setContextCell(0, -1);
        table.editTitle();
        table.OnRCFormula();
        // These calls pass their cell directly, bypassing the context cell: column 26 is one past
        // Z, and row -2 is out of range although column 3 is valid.
        table.openFormulaDialog(0, 26);
        table.openFormulaDialog(-2, 3);
        QCOMPARE(answers.dialogsRun(), 0);
    }

    // ---- Column Formula dialog ------------------------------------------------------------

    void formulaDialogForm()
    {
        KvEnterFormulaDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Column Formula"));
        // This is the label before a table has set it. Opened for a column, the dialog shows that
        // column's letter instead, as formulaDialog checks with "D =".
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("columnLabel"))->text(),
                 QStringLiteral("A = "));
        auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("forumlaColumn"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Formula Column"));
        // Right-to-left layout puts the tick box to the right of its text.
        QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
        QVERIFY(dialog.findChild<QLineEdit *>(QStringLiteral("formula")));
        QWidget *area = dialog.findChild<QWidget *>(QStringLiteral("equationwidget"));
        QVERIFY(area);
        QCOMPARE(area->minimumHeight(), 60);
    }

    void formulaDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QStringList>("values"); // D's rows 0..3 afterwards
        QTest::addColumn<int>("userType");
        QTest::addColumn<int>("groups");         // undo groups the dialog made
        // A*2 over 1, 2, 3 gives 2, 4, 6, and row 3 stays empty because A holds nothing there. The
        // ticked row below gives the same values and differs only in the type.
        QTest::newRow("unticked") << true << "A*2" << false
                                  << QStringList{ "2", "4", "6", "" } << int(TbnColumnAuto) << 1;
        QTest::newRow("ticked") << true << "A*2" << true
                                << QStringList{ "2", "4", "6", "" } << int(TbnColumnFormula) << 1;
        QTest::newRow("cancelled") << false << "A*2" << true
                                   << QStringList{ "", "", "", "" } << int(TbnColumnAuto) << 0;
        // An empty formula without the tick writes nothing, so even an accepted dialog leaves no
        // undo step.
        QTest::newRow("empty") << true << "" << false
                               << QStringList{ "", "", "", "" } << int(TbnColumnAuto) << 0;
        // With the tick, the change of type is itself something to undo, although no cell receives
        // a value.
        QTest::newRow("empty ticked") << true << "" << true
                                      << QStringList{ "", "", "", "" } << int(TbnColumnFormula) << 1;
    }

    // "=" typed into a freshly entered cell of D opens the dialog for D.
    void formulaDialog()
    {
        QFETCH(bool, accept);
        QFETCH(QString, formula);
        QFETCH(bool, ticked);
        QFETCH(QStringList, values);
        QFETCH(int, userType);
        QFETCH(int, groups);
        Page page;
        fill(page.col(A), { "1", "2", "3" });
        TbnDataTable table;
        table.setGraphic(&page);
        // Row 2 matters later: enteredText is compared with the third expected value, which is "6"
        // for A*2.
        table.setCurrentCell(2, D);
        page.setModified(false);
        QSignalSpy notified(&table, &TbnDataTable::notify);
        TbnTest::DialogResponder answers;
        QString label;
        // Both variables start with values the dialog must not offer, so a handler that never ran
        // cannot pass for an empty formula and a clear box.
        QString offered = QStringLiteral("?");
        bool offeredTicked = true;
        answers.setExecHandler([&](QDialog *dialog) {
            auto *f = qobject_cast<KvEnterFormulaDlg *>(dialog);
            if (!f)
                return int(QDialog::Rejected);
            label = f->columnLabel()->text();
            offered = f->formula()->text();
            offeredTicked = f->formulaColumn()->isChecked();
            f->formula()->setText(formula);
            f->formulaColumn()->setChecked(ticked);
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        // The key press returns only after the handler has answered the dialog, so the results can
        // be checked straight away.
        QTest::keyClick(&table, Qt::Key_Equal);
        QCOMPARE(answers.dialogsRun(), 1);
        QCOMPARE(label, QStringLiteral("D ="));
        QCOMPARE(offered, QString());
        QVERIFY(!offeredTicked);

        QCOMPARE(gridTexts(table, D, 4), values);
        QCOMPARE(documentTexts(page.col(D), 4), values);
        QCOMPARE(int(page.col(D).userType()), userType);
        // The undo count is reduced to none or some here, so "groups" is compared as 0 or 1
        // whatever number the stack reports.
        QCOMPARE(page.undoStack()->undoCount() > 0 ? 1 : 0, groups);
        // Cancelling leaves the page unmodified and sends no notification, unlike the title
        // dialog, which does both when cancelled.
        QCOMPARE(page.isModified(), accept);
        QCOMPARE(notified.count(), accept ? 1 : 0);
        // An accepted formula is remembered even when it is empty. After a cancel the remembered
        // text is not checked.
        if (accept)
            QCOMPARE(table.lastEnteredFormula(), formula);
        QCOMPARE(table.enteredText(), values.at(2));

        if (groups == 0)
            return;
        // One undo must take back the values, the column type and the stored formula together.
        page.undo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, D, 4), QStringList({ "", "", "", "" }));
        QCOMPARE(page.col(D).userType(), TbnColumnAuto);
        QCOMPARE(page.col(D).formula, QString());
        // A recalculation after the undo does not bring a formula column back.
        table.requestRecalculation();
        // The update carries out the requested recalculation. If the undo had left the type or the
        // formula behind, the column would fill again here.
        table.update();
        QCOMPARE(gridTexts(table, D, 4), QStringList({ "", "", "", "" }));
        page.redo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, D, 4), values);
        QCOMPARE(int(page.col(D).userType()), userType);
    }

    // Values asked for once that the formula cannot make leave the column as it was,
    // with no undo step, and a message says why; kept as a formula column, the formula
    // stays (to fill as the columns it reads do).
    void formulaMakingNothing_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QStringList>("values"); // D's rows 0..2 afterwards
        QTest::addColumn<int>("messages");
        QTest::newRow("values once") << false << QStringList{ "7", "8", "" } << 1;
        // Keeping the formula clears the old 7 and 8 although nothing replaces them, and no
        // message appears.
        QTest::newRow("formula column") << true << QStringList{ "", "", "" } << 0;
    }

    void formulaMakingNothing()
    {
        QFETCH(bool, ticked);
        QFETCH(QStringList, values);
        QFETCH(int, messages);
        Page page;
        fill(page.col(D), { "7", "8" });
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        // The formula can be read, but its 2000000000 is twice the upper limit of 1000000000 named
        // in the message, so evaluation yields no values.
        answerFormulaDialog(answers, QStringLiteral("RANDPOISSON(2000000000,5)"), ticked);
        table.openFormulaDialog(0, D);
        QCOMPARE(gridTexts(table, D, 3), values);
        QCOMPARE(documentTexts(page.col(D), 3), values);
        // Only the ticked case changes the column, so only that case may leave an undo step.
        QCOMPARE(page.undoStack()->undoCount() > 0, ticked);
        QCOMPARE(answers.messages().size(), messages);
        if (messages)
            QVERIFY2(answers.messages().first().contains(
                         "Nothing was generated, so column D was left as it was.\n\nThe average number "
                         "of successes must lie from 0 to 1000000000."),
                     qPrintable(answers.messages().first()));
    }

    // A formula that cannot be read whole is refused with a message naming what could
    // not be read, asked for once or kept as the column's formula; the column keeps what
    // it held. SORT into a column of counts, which stays with its values, is refused the
    // same way, and the page keeps its order.
    void formulaRefused_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("named");
        // Each unreadable formula is tried both ways, because ticking the box must not let it
        // through as a stored formula.
        for (bool ticked : { false, true }) {
            const char *how = ticked ? "kept" : "once";
            QTest::newRow(qPrintable(QStringLiteral("FACT(A), %1").arg(how))) << "FACT(A)" << D << ticked << "\"FACT\"";
            QTest::newRow(qPrintable(QStringLiteral("MOD(A,2), %1").arg(how))) << "MOD(A,2)" << D << ticked << "\"MOD\"";
            // The comma is not taken as a decimal mark here, and the message must quote the number
            // as it was typed.
            QTest::newRow(qPrintable(QStringLiteral("decimal comma, %1").arg(how))) << "A*1,5" << D << ticked << "1,5";
        }
        // Kept as its formula, a sort makes the column a formula column, which moves with
        // the sort: the page is then sorted as from any other column.
        QTest::newRow("SORT into counts, once") << "SORT(A)" << C << false << "Column C";
        QTest::newRow("SORTD into counts, once") << "SORTD(A)" << C << false << "Column C";
    }
    void formulaRefused()
    {
        QFETCH(QString, formula);
        QFETCH(int, column);
        QFETCH(bool, ticked);
        QFETCH(QString, named);
        Page page;
        fill(page.col(A), { "3", "1", "3" });
        fill(page.col(D), { "7", "8" });
        TbnDataTable table;
        table.setGraphic(&page);
        // B lists the values of A, C their counts.
        QVERIFY(table.writeFormulaToColumn(B, QStringLiteral("FREQTABLE(A)"), false));
        // FREQTABLE fills two columns: B gets the values 1 and 3, and C their counts. A holds 3,
        // 1, 3, so the counts are 1 and 2, and C becomes a frequency column without being given
        // that type by hand.
        QCOMPARE(page.col(C).type(), TbnColumnFrequency);
        const QStringList countsBefore = gridTexts(table, C, 3);
        QCOMPARE(countsBefore, QStringList({ "1", "2", "" }));

        TbnTest::DialogResponder answers;
        answerFormulaDialog(answers, formula, ticked);
        // Writing the frequency table may have made undo steps of its own, so the count is taken
        // after it and compared for no change, not for zero.
        const int undoable = page.undoStack()->undoCount();
        table.openFormulaDialog(0, column);
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().contains(named), qPrintable(answers.messages().first()));
        // A sort that went ahead would turn A into 1, 3, 3, so the unchanged order shows that the
        // refusal came before any row was moved.
        QCOMPARE(gridTexts(table, A, 3), QStringList({ "3", "1", "3" }));
        QCOMPARE(gridTexts(table, C, 3), countsBefore);
        QCOMPARE(gridTexts(table, D, 3), QStringList({ "7", "8", "" }));
        QCOMPARE(documentTexts(page.col(D), 3), QStringList({ "7", "8", "" }));
        // The message names the column by its letter, worked out from the index: 'A' + 2 is C and
        // 'A' + 3 is D.
        QVERIFY2(answers.messages().first().contains(
                     QStringLiteral("Nothing was generated, so column %1 was left as it was.")
                         .arg(QChar('A' + column))),
                 qPrintable(answers.messages().first()));
        QVERIFY(page.col(column).userType() != TbnColumnFormula);
        QCOMPARE(page.undoStack()->undoCount(), undoable);
    }

    // A formula column is offered with its formula and a ticked box, and keeps its cells
    // up to date after OK.
    void formulaColumnKeptComputed()
    {
        Page page;
        fill(page.col(A), { "1", "2", "3" });
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        answerFormulaDialog(answers, QStringLiteral("A+10"), true);
        table.openFormulaDialog(0, C);
        QCOMPARE(marker(table, C), QStringLiteral("="));
        // Row 3 of A was empty when the formula was written. The value typed there must reach C as
        // 4 + 10 = 14, so the column extends with its source and does not merely refresh old rows.
        type(table, 3, A, QStringLiteral("4"));
        QCOMPARE(table.cellText(3, C), QStringLiteral("14"));

        QString offered;
        bool ticked = false;
        answers.setExecHandler([&](QDialog *dialog) {
            auto *f = qobject_cast<KvEnterFormulaDlg *>(dialog);
            offered = f->formula()->text();
            ticked = f->formulaColumn()->isChecked();
            // Rejecting the dialog lets the test look at what is offered without altering the
            // column.
            return int(QDialog::Rejected);
        });
        table.setContextCell(5, C);
        table.OnRCFormula();
        QCOMPARE(offered, QStringLiteral("A+10"));
        QVERIFY(ticked);
    }

    // After the dialog, a typed edit of the current cell is an undo step of its own.
    void typedEditAfterDialogUndoesAlone()
    {
        Page page;
        fill(page.col(A), { "1", "2" });
        TbnDataTable table;
        table.setGraphic(&page);
        // The cell edited later is the current one during the dialog, the case in which an edit
        // could most easily be joined to the dialog's undo step.
        table.setCurrentCell(1, C);
        TbnTest::DialogResponder answers;
        answers.setExecHandler([](QDialog *dialog) {
            qobject_cast<KvEnterFormulaDlg *>(dialog)->formula()->setText(QStringLiteral("A*3"));
            return int(QDialog::Accepted);
        });
        table.enterFormula();
        QCOMPARE(table.cellText(1, C), QStringLiteral("6"));
        QCOMPARE(page.undoStack()->undoCount() > 0, true);
        const int groups = page.undoStack()->currentGroup();
        // Setting the item's text takes the same route as an edit by the user, so it has to open a
        // new undo group.
        table.getOrCreateItem(1, C)->setText(QStringLiteral("50"));
        QCOMPARE(page.undoStack()->currentGroup(), groups + 1);
        // The first undo takes back only the 50, giving the formula's 2*3 = 6 again. The second
        // takes back the whole column.
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(1, C), QStringLiteral("6"));
        QCOMPARE(table.cellText(0, C), QStringLiteral("3"));
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(1, C), QString());
    }

    // The preview is typeset by the dialog as the formula is typed: its ink changes with
    // every character, inside the preview area.
    void previewFollowsTyping()
    {
        KvEnterFormulaDlg dialog;
        dialog.columnLabel()->setText(QStringLiteral("D ="));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect area = dialog.previewRect();
        QVERIFY(area.height() >= 60);
        // Counts the pixels darker than mid grey in a rendering of the preview area. More drawn
        // characters give a higher count, so no reference picture is needed.
        auto ink = [&] {
            const QImage image = dialog.grab(area).toImage();
            int dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            return dark;
        };
        const int labelOnly = ink();
        QVERIFY(labelOnly > 0);

        int paints = 0;
        // Counts the dialog's paint events and returns false so that they are still delivered to
        // it.
        struct Counter : QObject
        {
            int *paints;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*paints;
                return false;
            }
        } counter;
        counter.paints = &paints;
        dialog.installEventFilter(&counter);
        QTest::keyClicks(dialog.formula(), QStringLiteral("A"));
        // Rendering by grab paints the dialog on its own account and would hide a missing repaint.
        // Waiting for a paint event first shows that typing alone caused one.
        QTRY_VERIFY(paints > 0);
        const int oneLetter = ink();
        QVERIFY(oneLetter > labelOnly);
        QTest::keyClicks(dialog.formula(), QStringLiteral("*2+B"));
        QVERIFY(ink() > oneLetter);
        // The preview text is the label followed directly by the formula, with no space added
        // between them.
        QCOMPARE(dialog.previewText(), QStringLiteral("D =A*2+B"));
        // The counter is declared after the dialog and so is destroyed before it; the filter is
        // taken off while both still exist.
        dialog.removeEventFilter(&counter);
    }

    // ---- Writing a formula into a column ---------------------------------------------------

    // A column longer than the result, with a highlighted and a masked cell and a type of
    // its own, is cleared and filled; one undo gives back every text, kind and the type.
    void writeOverLongerMarkedColumn()
    {
        Page page;
        fill(page.col(A), { "1", "2", "3" });
        QStringList old;
        // Eight rows, 100 to 107, against three results, so rows 3 to 7 show whether the remainder
        // of the old column is cleared.
        for (int r = 0; r < 8; ++r)
            old << QString::number(100 + r);
        fill(page.col(B), old);
        page.col(B).setKind(3, TbnCellHighlighted);
        page.col(B).setKind(4, TbnCellMasked);
        page.col(B).setUserType(TbnColumnData);
        TbnDataTable table;
        table.setGraphic(&page);
        table.setCurrentCell(6, E);
        const int groupsBefore = page.undoStack()->undoCount();

        // The result 1, 4, 9 ends above the marked cells in rows 3 and 4, so their kinds are reset
        // by the clearing and not by a new value. The last argument, false, keeps the formula from
        // being remembered.
        table.writeFormulaToColumn(B, QStringLiteral("A*A"), false);
        const QStringList written{ "1", "4", "9", "", "", "", "", "" };
        QCOMPARE(gridTexts(table, B, 8), written);
        QCOMPARE(documentTexts(page.col(B), 8), written);
        QCOMPARE(kindAt(page.col(B), 3), int(TbnCellNormal));
        QCOMPARE(page.col(B).userType(), TbnColumnAuto);
        QCOMPARE(table.lastEnteredFormula(), QString()); // not remembered
        QCOMPARE(table.currentRow(), 0);                  // row 0 of the current column
        // Writing into B moves the current cell to the top row but leaves it in column E, where it
        // was.
        QCOMPARE(table.currentColumn(), E);
        QVERIFY(page.undoStack()->undoCount() > groupsBefore);

        page.undo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, B, 8), old);
        QCOMPARE(documentTexts(page.col(B), 8), old);
        QCOMPARE(kindAt(page.col(B), 3), int(TbnCellHighlighted));
        QCOMPARE(kindAt(page.col(B), 4), int(TbnCellMasked));
        QCOMPARE(page.col(B).userType(), TbnColumnData);
        // Undo must restore the stored number as well as its text: row 7 held 100 + 7.
        QCOMPARE(page.col(B).cellForRow(7).value, 107.0);

        page.redo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, B, 8), written);
        // Redo has to reset the kinds and the type again, not merely write the texts.
        QCOMPARE(kindAt(page.col(B), 4), int(TbnCellNormal));
        QCOMPARE(page.col(B).userType(), TbnColumnAuto);
    }

    // The generator of (x, y) pairs fills a second column: rows that the new data does not
    // reach are emptied there too, and undo gives back the old second column whole.
    void writeWithCompanionColumn()
    {
        Page page;
        QStringList oldD;
        for (int r = 0; r < 8; ++r)
            oldD << QString::number(r * 11);
        fill(page.col(D), oldD);
        page.col(D).setKind(6, TbnCellHighlighted);
        TbnDataTable table;
        table.setGraphic(&page);

        // The formula is written to C, and its second set of values lands in D, the next column,
        // which already holds eight rows of its own.
        table.writeFormulaToColumn(C, QStringLiteral("BIDATAGEN(3,0,10,1,2,0,0,1,5)"), true);
        QCOMPARE(table.lastEnteredFormula(), QStringLiteral("BIDATAGEN(3,0,10,1,2,0,0,1,5)"));
        // The generated numbers themselves are not compared. It is enough that five rows are
        // filled in both columns and that grid and page agree on D.
        for (int r = 0; r < 5; ++r) {
            QVERIFY(!table.cellText(r, C).isEmpty());
            QVERIFY(!table.cellText(r, D).isEmpty());
            QCOMPARE(table.cellText(r, D), page.col(D).cellForRow(r).text);
        }
        // Rows 5 to 7 of D held 55, 66 and 77. Left standing below the new pairs, they would look
        // like part of the generated data.
        for (int r = 5; r < 8; ++r) {
            QCOMPARE(table.cellText(r, C), QString());
            QCOMPARE(table.cellText(r, D), QString());
            QCOMPARE(page.col(D).cellForRow(r).text, QString());
        }
        page.undo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, D, 8), oldD);
        QCOMPARE(documentTexts(page.col(D), 8), oldD);
        // The highlight on row 6 was cleared along with its text, so undo has to bring back both.
        QCOMPARE(kindAt(page.col(D), 6), int(TbnCellHighlighted));
        QCOMPARE(gridTexts(table, C, 8), QStringList(QVector<QString>(8).toList()));
        page.redo();
        table.rebuildGrid();
        // After redo the old 66 in row 6 must be gone again while row 4, the last generated row,
        // is filled.
        QCOMPARE(table.cellText(6, D), QString());
        QVERIFY(!table.cellText(4, D).isEmpty());
    }

    // A sort moves the rows of the other columns: undo puts every moved cell back, with
    // its kind.
    void writeSortUndoesMovedColumns()
    {
        Page page;
        fill(page.col(A), { "3", "1", "2" });
        fill(page.col(B), { "c", "a", "b" });
        // The mask sits on "c", which shares its row with the 3 in A, so its path through the sort
        // can be followed.
        page.col(B).setKind(0, TbnCellMasked);
        TbnDataTable table;
        table.setGraphic(&page);

        table.writeFormulaToColumn(C, QStringLiteral("SORT(A)"), false);
        QCOMPARE(gridTexts(table, A, 3), QStringList({ "1", "2", "3" }));
        QCOMPARE(gridTexts(table, B, 3), QStringList({ "a", "b", "c" }));
        // The 3 moves from row 0 to row 2 and takes "c" with its mask along.
        QCOMPARE(kindAt(page.col(B), 2), int(TbnCellMasked));
        page.undo();
        table.rebuildGrid();
        QCOMPARE(gridTexts(table, A, 3), QStringList({ "3", "1", "2" }));
        QCOMPARE(gridTexts(table, B, 3), QStringList({ "c", "a", "b" }));
        QCOMPARE(kindAt(page.col(B), 0), int(TbnCellMasked));
        // Row 2 must lose the mask when row 0 regains it; restoring the texts and the first cell
        // alone would leave two masked cells.
        QCOMPARE(kindAt(page.col(B), 2), int(TbnCellNormal));
        // An empty stack after a single undo shows that the moves in all columns formed one step.
        QCOMPARE(page.undoStack()->undoCount(), 0);
    }

    void reuseFormula()
    {
        Page page;
        fill(page.col(A), { "1", "2" });
        TbnDataTable table;
        table.setGraphic(&page);
        QSignalSpy notified(&table, &TbnDataTable::notify);

        // Nothing entered yet: nothing written, the panes told all the same.
        table.selectRange(0, C, 3, C, 0, true);
        table.reuseFormula();
        QCOMPARE(gridTexts(table, C, 2), QStringList({ "", "" }));
        QCOMPARE(page.undoStack()->undoCount(), 0);
        QVERIFY(notified.count() >= 1);

        // The last argument, true, makes this formula the remembered one that reuseFormula then
        // applies. The call with false in writeOverLongerMarkedColumn is not remembered.
        table.writeFormulaToColumn(B, QStringLiteral("A+1"), true);
        table.clearSelection();
        table.selectRange(0, D, 1, E, 0, true);
        // Earlier notifications are dropped so that the later count speaks for the reuse alone.
        notified.clear();
        table.reuseFormula();
        // A+1 is evaluated afresh from A's 1 and 2, giving 2 and 3 in the left column of the
        // selection.
        QCOMPARE(gridTexts(table, D, 2), QStringList({ "2", "3" }));
        QCOMPARE(gridTexts(table, E, 2), QStringList({ "", "" })); // only the left column
        QVERIFY(notified.count() >= 1);
        QVERIFY(page.isModified());
    }

    // Nothing happens for an empty formula or a column outside A..Z.
    void writeRefused()
    {
        Page page;
        fill(page.col(A), { "1" });
        TbnDataTable table;
        table.setGraphic(&page);
        table.writeFormulaToColumn(B, QString(), true);
        // Column 26 is one past Z, and -1 stands before A. Both calls pass a usable formula, so
        // the column number alone is the ground for doing nothing.
        table.writeFormulaToColumn(26, QStringLiteral("A"), true);
        table.writeFormulaToColumn(-1, QStringLiteral("A"), true);
        QCOMPARE(page.undoStack()->undoCount(), 0);
        // All three calls asked for the formula to be remembered, yet a refused write must not
        // replace the remembered one.
        QCOMPARE(table.lastEnteredFormula(), QString());
    }
};

// The tests create widgets, send key presses and mouse clicks and wait for exposed windows, so
// they need a full application object and a platform that can show windows.
QTEST_MAIN(TestColumnTypes)
#include "tst_columntypes.moc"
