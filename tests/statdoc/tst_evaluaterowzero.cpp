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

    // Which formulas give values by position rather than from their row's cells, and
    // which columns beside the target they fill (target column C unless told).
    void valuesByPosition_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("byPosition");
        QTest::addColumn<QList<int>>("beside");
        QTest::newRow("arithmetic") << "A*2+ROW" << 2 << false << QList<int>();
        QTest::newRow("sort") << "SORT(A)" << 2 << false << QList<int>();
        QTest::newRow("rank") << "RANK(A)" << 2 << false << QList<int>();
        QTest::newRow("percentile") << "PERCENTILE(A)" << 2 << false << QList<int>();
        QTest::newRow("prediction") << "PREDICTY(A,B,0)" << 2 << false << QList<int>();
        QTest::newRow("random") << "RAND(10)" << 2 << true << QList<int>();
        QTest::newRow("sequence") << "FIBONACCI(1,1,10)" << 2 << true << QList<int>();
        QTest::newRow("moving average") << "MPA(A,3)" << 2 << true << QList<int>();
        QTest::newRow("seasonalised") << "SEASONALISE(A)" << 2 << true << QList<int>();
        QTest::newRow("grouping") << "GROUP(A)" << 2 << true << QList<int>({3});
        QTest::newRow("grouping inside") << "1+GROUPN(A,5)" << 2 << true << QList<int>({3});
        QTest::newRow("frequency table") << "FREQTABLE(A)" << 2 << true << QList<int>({3});
        QTest::newRow("running totals") << "CUMFREQTABLE(A)" << 2 << true << QList<int>({3, 4});
        QTest::newRow("sorted copy") << "SORTCOL(A)" << 2 << true << QList<int>({3});
        QTest::newRow("sorted copy in Z") << "SORTCOL(A)" << 25 << true << QList<int>();
        QTest::newRow("bivariate data") << "BIDATAGEN(5,0,10,1,2,0,0,1,5)" << 0 << true << QList<int>({5});
    }
    void valuesByPosition()
    {
        QFETCH(QString, formula);
        QFETCH(int, target);
        QFETCH(bool, byPosition);
        QFETCH(QList<int>, beside);
        TabulonEvaluate ev;
        ev.setFormula(formula);
        ev.toPostfix();
        QCOMPARE(ev.listsByPosition(), byPosition);
        const std::bitset<Tbn_COLUMN_COUNT> written = ev.columnsWrittenBeside(target);
        QList<int> columns;
        for (int c = 0; c < Tbn_COLUMN_COUNT; ++c) {
            if (written[static_cast<std::size_t>(c)])
                columns << c;
        }
        QCOMPARE(columns, beside);
    }
};

QTEST_MAIN(TestEvaluateRowZero)
#include "tst_evaluaterowzero.moc"
