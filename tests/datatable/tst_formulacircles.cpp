#include <QtTest>

#include <QHeaderView>

#include "kvundo.h"
#include "tabulondata3.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnformuladialog.h"
#include "tbntablepage.h"

// Formula columns whose formulas read their own values, directly or through other
// formula columns: they are refused as formula columns, and one a document brings along
// keeps its values. Chains that come back to no column stay allowed.

namespace {

using Page = TbnTest::TablePage;
using TbnTest::fill;
using TbnTest::gridTexts;
using TbnTest::documentTexts;
using TbnTest::type;

constexpr int A = 0, C = 2, D = 3, E = 4, F = 5, H = 7, I = 8;

// The Column Formula dialog on a column, answered with the formula and the box.
void enter(TbnTest::DialogResponder &answers, TbnDataTable &table, int column, const QString &formula,
           bool ticked)
{
    answerFormulaDialog(answers, formula, ticked);
    table.openFormulaDialog(0, column);
    answers.setExecHandler({});
}

// Two edits elsewhere on the page (column A), each of which recalculates the formula
// columns around it and, for the second, the whole page.
void editElsewhere(TbnDataTable &table)
{
    type(table, 0, A, QStringLiteral("5"));
    type(table, 1, A, QStringLiteral("6"));
    table.requestRecalculation();
    table.update();
}

struct Step
{
    int column;
    QString formula;
};

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class TestFormulaCircles : public QObject
{
    Q_OBJECT
private slots:
    // The formulas kept one by one (each accepted), then the last one refused: the column
    // it was entered for keeps its values and type, a message names the circle, and no
    // later edit changes the columns of the circle.
    void circleRefused_data()
    {
        QTest::addColumn<QList<int>>("columns");      // columns typed 1, 2, 3
        QTest::addColumn<QStringList>("accepted");    // "column=formula", kept in order
        QTest::addColumn<int>("refusedColumn");
        QTest::addColumn<QString>("refusedFormula");
        QTest::addColumn<QString>("named");           // what the message says of the circle
        QTest::addColumn<QList<int>>("checked");      // columns whose values are checked
        QTest::addColumn<QList<QStringList>>("values"); // their rows 0..2 from the first to the last

        const QStringList plain{ "1", "2", "3" };
        QTest::newRow("a column reading itself")
            << QList<int>{ C } << QStringList{} << C << "C+1" << "reads column C itself"
            << QList<int>{ C } << QList<QStringList>{ plain };
        QTest::newRow("a sort computed on further reads its own column")
            << QList<int>{ C } << QStringList{} << C << "SORT(C)+1" << "reads column C itself"
            << QList<int>{ C } << QList<QStringList>{ plain };
        // H = I + 1 = 2, 3, 4 is kept; I = H * 2 would close the circle.
        QTest::newRow("two columns")
            << QList<int>{ H, I } << QStringList{ "H=I+1" } << I << "H*2" << "I reads H, H reads I"
            << QList<int>{ H, I } << QList<QStringList>{ { "2", "3", "4" }, plain };
        // E = F + 1 = 2, 3, 4 and D = E + 1 = 3, 4, 5 are kept; F = D + 1 would close it.
        QTest::newRow("three columns")
            << QList<int>{ D, E, F } << QStringList{ "E=F+1", "D=E+1" } << F << "D+1"
            << "F reads D, D reads E, E reads F"
            << QList<int>{ D, E, F } << QList<QStringList>{ { "3", "4", "5" }, { "2", "3", "4" }, plain };
    }
    void circleRefused()
    {
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, accepted);
        QFETCH(int, refusedColumn);
        QFETCH(QString, refusedFormula);
        QFETCH(QString, named);
        QFETCH(QList<int>, checked);
        QFETCH(QList<QStringList>, values);
        Page page;
        fill(page.col(A), { "1", "1", "1" });
        for (int c : columns)
            fill(page.col(c), { "1", "2", "3" });
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        for (const QString &step : accepted)
            enter(answers, table, step.at(0).unicode() - 'A', step.mid(2), true);
        QCOMPARE(answers.messages().size(), 0);
        const int undoable = page.undoStack()->undoCount();

        enter(answers, table, refusedColumn, refusedFormula, true);
        QCOMPARE(answers.messages().size(), 1);
        const QString message = answers.messages().constFirst();
        const QString letter(QChar('A' + refusedColumn));
        QVERIFY2(message.contains(QStringLiteral("Column %1 was not made a formula column and was left as it was.").arg(letter)),
                 qPrintable(message));
        QVERIFY2(message.contains(named), qPrintable(message));
        QVERIFY2(message.contains(refusedFormula), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("clear the \"Formula Column\" box")), qPrintable(message));
        QVERIFY(page.col(refusedColumn).userType() != TbnColumnFormula);
        QCOMPARE(page.col(refusedColumn).formula, QString());
        QCOMPARE(page.undoStack()->undoCount(), undoable);

        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < checked.size(); ++k) {
                QCOMPARE(gridTexts(table, checked.at(k), 3), values.at(k));
                QCOMPARE(documentTexts(page.col(checked.at(k)), 3), values.at(k));
            }
            editElsewhere(table);
        }
        QCOMPARE(answers.messages().size(), 1);
    }

    // The same formula with the box cleared is evaluated once: C + 1 over 1, 2, 3 gives
    // 2, 3, 4, which later edits leave alone.
    void sameFormulaOnce()
    {
        Page page;
        fill(page.col(C), { "1", "2", "3" });
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        enter(answers, table, C, QStringLiteral("C+1"), false);
        QCOMPARE(answers.messages().size(), 0);
        QCOMPARE(gridTexts(table, C, 3), QStringList({ "2", "3", "4" }));
        editElsewhere(table);
        QCOMPARE(gridTexts(table, C, 3), QStringList({ "2", "3", "4" }));
        QVERIFY(page.col(C).userType() != TbnColumnFormula);
    }

    // Formulas that read formula columns without coming back are kept, and follow the
    // data they read: D = E + 1, E = F * 2 over F = 1, 2, 3; F's first row made 10 gives
    // E = 20 and D = 21 there.
    void chainKept()
    {
        Page page;
        fill(page.col(F), { "1", "2", "3" });
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        enter(answers, table, E, QStringLiteral("F*2"), true);
        enter(answers, table, D, QStringLiteral("E+1"), true);
        QCOMPARE(answers.messages().size(), 0);
        QCOMPARE(page.col(D).userType(), TbnColumnFormula);
        QCOMPARE(page.col(E).userType(), TbnColumnFormula);
        QCOMPARE(gridTexts(table, E, 3), QStringList({ "2", "4", "6" }));
        QCOMPARE(gridTexts(table, D, 3), QStringList({ "3", "5", "7" }));
        type(table, 0, F, QStringLiteral("10"));
        table.setCurrentCell(5, A);
        QCOMPARE(gridTexts(table, E, 3), QStringList({ "20", "4", "6" }));
        QCOMPARE(gridTexts(table, D, 3), QStringList({ "21", "5", "7" }));
        editElsewhere(table);
        QCOMPARE(gridTexts(table, E, 3), QStringList({ "20", "4", "6" }));
        QCOMPARE(gridTexts(table, D, 3), QStringList({ "21", "5", "7" }));
    }

    // A sort of the page keyed on its own column only moves rows and computes no value:
    // it is kept. C = 3, 1, 2 sorted is 1, 2, 3 (B's labels moved along), and stays so.
    void sortOfOwnColumnKept()
    {
        Page page;
        fill(page.col(C), { "3", "1", "2" });
        fill(page.col(C - 1), { "x", "y", "z" });
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        enter(answers, table, C, QStringLiteral("SORT(C)"), true);
        QCOMPARE(answers.messages().size(), 0);
        QCOMPARE(page.col(C).userType(), TbnColumnFormula);
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(gridTexts(table, C, 3), QStringList({ "1", "2", "3" }));
            QCOMPARE(gridTexts(table, C - 1, 3), QStringList({ "y", "z", "x" }));
            editElsewhere(table);
        }
    }

    // Undo after a refusal takes back the step before it (the formula of H): the refusal
    // made no step of its own. Redo brings H's formula back, I still refused.
    void undoAfterRefusal()
    {
        Page page;
        fill(page.col(H), { "1", "2", "3" });
        fill(page.col(I), { "1", "2", "3" });
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        enter(answers, table, H, QStringLiteral("I+1"), true);
        enter(answers, table, I, QStringLiteral("H*2"), true);
        QCOMPARE(answers.messages().size(), 1);
        page.undo();
        table.rebuildGrid();
        table.update();
        QCOMPARE(gridTexts(table, H, 3), QStringList({ "1", "2", "3" }));
        QCOMPARE(gridTexts(table, I, 3), QStringList({ "1", "2", "3" }));
        QVERIFY(page.col(H).userType() != TbnColumnFormula);
        QVERIFY(page.col(I).userType() != TbnColumnFormula);
        page.redo();
        table.rebuildGrid();
        table.update();
        QCOMPARE(page.col(H).userType(), TbnColumnFormula);
        QVERIFY(page.col(I).userType() != TbnColumnFormula);
        QCOMPARE(gridTexts(table, H, 3), QStringList({ "2", "3", "4" }));
        QCOMPARE(gridTexts(table, I, 3), QStringList({ "1", "2", "3" }));
    }

    // A column keeps its formula through other types; "Set to formula" and the header's
    // clicks do not bring back one that reads the column itself: the command leaves the
    // type as it was, the click steps on to the type after formula, and both say why.
    void typeCommandsRefuseCircle()
    {
        Page page;
        fill(page.col(C), { "1", "2", "3" });
        page.col(C).setUserType(TbnColumnGroup);
        page.col(C).formula = QStringLiteral("C*2");
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        table.setContextCell(0, C);
        table.setFormula();
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().constLast().contains(QStringLiteral("reads column C itself")),
                 qPrintable(answers.messages().constLast()));
        QVERIFY2(answers.messages().constLast().contains(QStringLiteral("was left as it was")),
                 qPrintable(answers.messages().constLast()));
        QCOMPARE(page.col(C).userType(), TbnColumnGroup);

        emit table.horizontalHeader()->sectionClicked(C);
        emit table.horizontalHeader()->sectionClicked(C); // group -> formula, refused
        QCOMPARE(answers.messages().size(), 2);
        QCOMPARE(page.col(C).userType(), TbnColumnFrequency);
        QVERIFY2(answers.messages().constLast().contains(QStringLiteral("reads column C itself")),
                 qPrintable(answers.messages().constLast()));
        QVERIFY2(answers.messages().constLast().contains(QStringLiteral("its type went on to the next one")),
                 qPrintable(answers.messages().constLast()));
        editElsewhere(table);
        QCOMPARE(documentTexts(page.col(C), 3), QStringList({ "1", "2", "3" }));
    }

    // A page that already holds a circle (as a document may bring it along) keeps the
    // values stored in the columns of the circle; its other formula columns follow.
    void storedCircleKeepsValues()
    {
        Page page;
        fill(page.col(A), { "1", "2", "3" });
        fill(page.col(H), { "5", "6", "7" });
        fill(page.col(I), { "8", "9", "10" });
        page.col(H).setUserType(TbnColumnFormula);
        page.col(H).formula = QStringLiteral("I+1");
        page.col(I).setUserType(TbnColumnFormula);
        page.col(I).formula = QStringLiteral("H*2");
        page.col(D).setUserType(TbnColumnFormula);
        page.col(D).formula = QStringLiteral("A*2");
        TbnDataTable table;
        table.setGraphic(&page);
        table.update();
        QCOMPARE(gridTexts(table, D, 3), QStringList({ "2", "4", "6" }));
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(documentTexts(page.col(H), 3), QStringList({ "5", "6", "7" }));
            QCOMPARE(documentTexts(page.col(I), 3), QStringList({ "8", "9", "10" }));
            editElsewhere(table);
        }
        QCOMPARE(gridTexts(table, D, 3), QStringList({ "10", "12", "6" }));
    }
};

QTEST_MAIN(TestFormulaCircles)
#include "tst_formulacircles.moc"
