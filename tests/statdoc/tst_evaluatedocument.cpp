/*
 * Checks formula evaluation against a document page and tells which formulas have to be worked out
 * from row zero on. Both tests take the same path: setFormula(), then toPostfix(), and only then
 * the question or the evaluation.
 */
#include <QtTest>

#include "tabulondata3.h"
#include "tabulonevaluate.h"

class TestEvaluateDocument : public QObject
{
    Q_OBJECT
private slots:
    void readsThePageColumns()
    {
        TabulonData3 page;
        page.columns[1].setText(3, QStringLiteral("2.5"));
        TabulonEvaluate ev;
        ev.setFormula(QStringLiteral("B*ROW"));
        ev.toPostfix();
        // The row index 3 picks the cell, and the separate argument 4 is what ROW returns.
        QCOMPARE(ev.evaluateFormula(&page, 3, 4).value, 10.0); // 2.5 x row number 4
        // Row 2 of column B has no cell, and a missing operand makes the whole product missing. A
        // null page gives the same result instead of failing.
        QCOMPARE(ev.evaluateFormula(&page, 2, 4).value, Tbn_MISSING_VALUE);
        QCOMPARE(ev.evaluateFormula(nullptr, 3, 4).value, Tbn_MISSING_VALUE);
    }

    void rowZeroFormulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("fromRowZero");
        QTest::newRow("arithmetic") << "A*2+ROW" << false;
        QTest::newRow("random") << "RAND(10)" << false;
        QTest::newRow("triangular") << "TRIANGULAR(10)" << false;
        QTest::newRow("fibonacci") << "FIBONACCI(1,1,10)" << true;
        QTest::newRow("sort inside") << "1+SORT(A)" << true;
        QTest::newRow("rank") << "RANK(A)" << true;
        QTest::newRow("moving average") << "MPA(A,3)" << true;
        QTest::newRow("percentile") << "PERCENTILE(A)" << true;
    }
    void rowZeroFormulas()
    {
        QFETCH(QString, formula);
        QFETCH(bool, fromRowZero);
        TabulonEvaluate ev;
        ev.setFormula(formula);
        ev.toPostfix();
        QCOMPARE(ev.readsFromRowZero(), fromRowZero);
    }
};

QTEST_MAIN(TestEvaluateDocument)
#include "tst_evaluatedocument.moc"
