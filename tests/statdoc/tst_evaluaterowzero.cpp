#include <QtTest>

#include "tabulonevaluate.h"

class TestEvaluateRowZero : public QObject
{
    Q_OBJECT
private slots:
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

QTEST_MAIN(TestEvaluateRowZero)
#include "tst_evaluaterowzero.moc"
