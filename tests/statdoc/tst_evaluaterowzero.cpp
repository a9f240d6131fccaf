/*
 * Checks what a formula can tell about itself before it is filled down a column: whether it has to
 * start at row zero, whether its values go by position, which columns beside its target it writes,
 * and which columns it turns into frequency columns. A test sets the formula, converts it with
 * toPostfix() and then asks; the last one also hands over a page, because some answers depend on
 * what the columns hold. Columns are indexes, 0 for A to 25 for Z.
 */
#include <QtTest>

#include "tabulondata3.h"
#include "tabulonevaluate.h"

class TestEvaluateRowZero : public QObject
{
    Q_OBJECT
private slots:
    // A function that needs the start counts wherever it stands in the formula, as SORT inside a
    // sum shows. RAND and TRIANGULAR take no column and keep no sequence, so they can begin at any
    // row.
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
        // SORT, RANK and PERCENTILE start from row zero in the test above and yet do not go by
        // position, while RAND is the other way round. One answer cannot be derived from the
        // other.
        QTest::newRow("sort") << "SORT(A)" << 2 << false << QList<int>();
        QTest::newRow("rank") << "RANK(A)" << 2 << false << QList<int>();
        QTest::newRow("percentile") << "PERCENTILE(A)" << 2 << false << QList<int>();
        QTest::newRow("prediction") << "PREDICTY(A,B,0)" << 2 << false << QList<int>();
        QTest::newRow("random") << "RAND(10)" << 2 << true << QList<int>();
        QTest::newRow("sequence") << "FIBONACCI(1,1,10)" << 2 << true << QList<int>();
        QTest::newRow("moving average") << "MPA(A,3)" << 2 << true << QList<int>();
        QTest::newRow("seasonalised") << "SEASONALISE(A)" << 2 << true << QList<int>();
        QTest::newRow("grouping") << "GROUP(A)" << 2 << true << QList<int>({3});
        // The counts beside the target are written even when the grouping is only part of a larger
        // expression.
        QTest::newRow("grouping inside") << "1+GROUPN(A,5)" << 2 << true << QList<int>({3});
        QTest::newRow("frequency table") << "FREQTABLE(A)" << 2 << true << QList<int>({3});
        // Two columns are filled here, D and E for the target C.
        QTest::newRow("running totals") << "CUMFREQTABLE(A)" << 2 << true << QList<int>({3, 4});
        QTest::newRow("sorted copy") << "SORTCOL(A)" << 2 << true << QList<int>({3});
        // Z is the last column, so the set is empty rather than holding an index of 26, which
        // would lie outside the bitset.
        QTest::newRow("sorted copy in Z") << "SORTCOL(A)" << 25 << true << QList<int>();
        // The extra column need not adjoin the target: from column A the formula writes column F.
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
        // Walking the bitset upwards gives the indexes in ascending order, which the expected
        // lists must follow.
        const std::bitset<Tbn_COLUMN_COUNT> written = ev.columnsWrittenBeside(target);
        QList<int> columns;
        for (int c = 0; c < Tbn_COLUMN_COUNT; ++c) {
            if (written[static_cast<std::size_t>(c)])
                columns << c;
        }
        QCOMPARE(columns, beside);
    }

    // Which columns a formula, evaluated into its target on a page as it stands, makes
    // frequency columns, and the type it gives its own column when kept as a formula
    // column. The page: A holds marks; "counts" marks B a frequency column (weights of
    // A); "classes" puts class intervals into C (an automatic column, or the target kept
    // as a formula column when the target is C).
    void frequencyColumnsByFormula_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QList<int>>("frequencies");
        QTest::addColumn<int>("ownType");
        const int none = TbnColumnAuto;
        QTest::newRow("arithmetic") << "A*2" << 3 << "" << QList<int>() << none;
        QTest::newRow("frequency table") << "FREQTABLE(A)" << 3 << "" << QList<int>({4}) << none;
        QTest::newRow("frequency table in Z") << "FREQTABLE(A)" << 25 << "" << QList<int>() << none;
        // Column Z is empty on this page, and a table of nothing makes no frequency column.
        QTest::newRow("frequency table of Z") << "FREQTABLE(Z)" << 3 << "" << QList<int>() << none;
        // Of the two columns that running totals fill, only the one next to the target becomes a
        // frequency column.
        QTest::newRow("running totals") << "CUMFREQTABLE(A)" << 3 << "" << QList<int>({4}) << none;
        // From Y there is just one column to the right and running totals need two, so not even Z
        // is marked.
        QTest::newRow("running totals in Y") << "CUMFREQTABLE(A)" << 24 << "" << QList<int>() << none;
        QTest::newRow("sorted copy of plain values") << "SORTCOL(A)" << 3 << "" << QList<int>() << none;
        // The column beside a sorted copy holds frequencies only if the source had weights, here
        // column B marked as its frequency column. The same formula on the plain page above marks
        // nothing.
        QTest::newRow("sorted copy of weighed values") << "SORTCOL(A)" << 3 << "counts" << QList<int>({4}) << none;
        QTest::newRow("sorted copy, descending") << "SORTCOLD(A)" << 3 << "counts" << QList<int>({4}) << none;
        // A grouping of a column makes its target a class column and the counts beside
        // it its frequencies, as the classes written once are.
        const int classes = TbnColumnGroup;
        QTest::newRow("grouping") << "GROUP(A)" << 3 << "" << QList<int>({4}) << classes;
        QTest::newRow("grouping by width") << "GROUP(A,0.5)" << 3 << "" << QList<int>({4}) << classes;
        QTest::newRow("grouping into five") << "GROUPN(A,5)" << 3 << "" << QList<int>({4}) << classes;
        // The type of the target does not depend on the counts: with no column to the right of Z,
        // or no values in the source, it is still a class column.
        QTest::newRow("grouping into Z") << "GROUPN(A)" << 25 << "" << QList<int>() << classes;
        QTest::newRow("grouping of Z") << "GROUP(Z)" << 3 << "" << QList<int>() << classes;
        // Numbers worked out from a class are no classes.
        QTest::newRow("grouping inside") << "1+GROUPN(A,5)" << 3 << "" << QList<int>() << none;
        QTest::newRow("given classes, none") << "GROUPE(A)" << 3 << "" << QList<int>() << none;
        // With the classes given in column C the target E takes the counts itself, so index 4 is
        // the target and its own type is frequency.
        QTest::newRow("given classes left") << "GROUPE(A)" << 4 << "classes" << QList<int>({4}) << int(TbnColumnFrequency);
        // When the classes stand in the target itself, it stays a class column and the counts go
        // beside it into D.
        QTest::newRow("given classes in the target") << "GROUPE(A)" << 2 << "classes" << QList<int>({3}) << int(TbnColumnGroup);
    }
    void frequencyColumnsByFormula()
    {
        QFETCH(QString, formula);
        QFETCH(int, target);
        QFETCH(QString, page);
        QFETCH(QList<int>, frequencies);
        QFETCH(int, ownType);
        TabulonData3 doc;
        const QStringList marks = { "12", "15", "22" };
        for (int r = 0; r < marks.size(); ++r) {
            doc.columns[0].setText(r, marks.at(r));
            // Column B holds plain numbers 1, 2, 3 unless the page is "counts", so the weights
            // exist in both cases and only the column type differs.
            doc.columns[1].setText(r, QString::number(r + 1));
        }
        if (page == QLatin1String("counts"))
            doc.columns[1].setUserType(TbnColumnFrequency);
        if (page == QLatin1String("classes")) {
            doc.columns[2].setText(0, QStringLiteral("0-20"));
            doc.columns[2].setText(1, QStringLiteral("20-40"));
        }
        TabulonColumn3 &own = doc.columns[target];
        // Set after the page is filled, so with the target C the classes are already in the column
        // when it becomes a formula column.
        own.setUserType(TbnColumnFormula);
        own.formula = formula;
        // The array holds pointers into doc, which must therefore outlive it. An entry is filled
        // in for every column, the target included.
        TbnColumnArray columns{};
        for (int c = 0; c < Tbn_COLUMN_COUNT; ++c)
            columns[static_cast<std::size_t>(c)] = &doc.columns[c];
        TabulonEvaluate ev;
        ev.setFormula(formula);
        ev.toPostfix();
        // The formula is converted but not evaluated here: both answers come from the formula and
        // from the page as it stands.
        const std::bitset<Tbn_COLUMN_COUNT> made = ev.frequencyColumnsMade(columns, target);
        QList<int> found;
        for (int c = 0; c < Tbn_COLUMN_COUNT; ++c) {
            if (made[static_cast<std::size_t>(c)])
                found << c;
        }
        QCOMPARE(found, frequencies);
        QCOMPARE(int(ev.ownTypeMade(columns, target)), ownType);
    }
};

QTEST_MAIN(TestEvaluateRowZero)
#include "tst_evaluaterowzero.moc"
