#include <QtTest>

#include <cmath>

#include "tabulondata3.h"
#include "tabulonevaluate.h"

namespace {

constexpr int kRows = 12; // rows compared in every column

// A page, an evaluator and the column formula dialog's way of filling a column:
// row 0 first, then rows 0 .. rowLimit - 1, every result stored.
class Page
{
public:
    Page()
    {
    }

    TabulonColumn3 *col(int c) { return doc.column(c); }

    void set(int c, const QStringList &texts)
    {
        for (int r = 0; r < texts.size(); ++r) {
            if (!texts.at(r).isEmpty())
                doc.column(c)->setText(r, texts.at(r));
        }
    }

    void setNumbers(int c, const QVector<double> &values)
    {
        for (int r = 0; r < values.size(); ++r)
            doc.column(c)->setValue(r, values.at(r));
        for (int r = 0; r < values.size(); ++r)
            doc.column(c)->setFrequency(r, 1);
    }

    TabulonValue at(int row, int target)
    {
        TabulonValue out;
        return ev.evaluateFormula(out, &doc, row, target);
    }

    void start(const QString &formula)
    {
        ev.setFormula(formula);
        ev.toPostfix();
    }

    // The column formula dialog: every result is stored. Returns the row limit.
    int fill(const QString &formula, int target)
    {
        start(formula);
        at(0, target);
        const int limit = ev.rowLimit;
        for (int r = 0; r < limit; ++r) {
            const TabulonValue v = at(r, target);
            if (v.value != Tbn_NO_RESULT)
                doc.column(target)->setCellValue(r, v);
        }
        return limit;
    }

    // The data-generator dialog: row 0 once, the target cleared when asked, then only
    // results that carry a number are stored.
    int generate(const QString &formula, int target)
    {
        start(formula);
        at(0, target);
        if (ev.clearTarget)
            doc.column(target)->clear();
        const int limit = ev.rowLimit;
        for (int r = 0; r < limit; ++r) {
            const TabulonValue v = at(r, target);
            if (v.frequency != 0 && v.value != Tbn_NO_RESULT)
                doc.column(target)->setCellValue(r, v);
        }
        return limit;
    }

    // The texts of rows 0 .. kRows - 1 of a column, "|"-joined, trailing empty rows left out.
    QString texts(int c)
    {
        QStringList list;
        for (int r = 0; r < kRows; ++r)
            list << doc.column(c)->cellForRow(r).text;
        while (!list.isEmpty() && list.last().isEmpty())
            list.removeLast();
        return list.join(QLatin1Char('|'));
    }

    QStringList snapshot()
    {
        QStringList all;
        for (int c = 0; c < Tbn_COLUMN_COUNT; ++c)
            all << texts(c);
        return all;
    }

    TabulonData3 doc;
    TabulonEvaluate ev;
};

// Every one of the 27 columns: the changed ones as given, all others as before.
void expectPage(Page &page, const QStringList &before, const QMap<int, QString> &changed)
{
    const QStringList after = page.snapshot();
    for (int c = 0; c < Tbn_COLUMN_COUNT; ++c) {
        const QString expected = changed.contains(c) ? changed.value(c) : before.at(c);
        if (after.at(c) != expected)
            QFAIL(qPrintable(QStringLiteral("column %1: \"%2\", expected \"%3\"")
                                 .arg(c).arg(after.at(c), expected)));
    }
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, Y = 24, Z = 25;

} // namespace

class TestWholeColumn : public QObject
{
    Q_OBJECT
private slots:
    void sortedCopies()
    {
        Page page;
        page.set(A, {"5", "3", "9"});
        const QStringList before = page.snapshot();
        QCOMPARE(page.fill(QStringLiteral("SORTCOL(A)"), C), 10000);
        QCOMPARE(page.at(3, C).value, Tbn_MISSING_VALUE);
        expectPage(page, before, {{C, "3|5|9"}});

        page.fill(QStringLiteral("SORTCOLD(A)"), D);
        expectPage(page, before, {{C, "3|5|9"}, {D, "9|5|3"}});

        // Column Z has no room for its frequencies: SORTCOLD(Z) is missing in every row.
        page.set(Z, {"4", "1"});
        page.start(QStringLiteral("SORTCOLD(Z)"));
        for (int r = 0; r < 3; ++r)
            QCOMPARE(page.at(r, E).value, Tbn_MISSING_VALUE);
    }

    void sortedCopyCarriesFrequencies()
    {
        // B holds the frequencies of A: the sorted copy takes them along into the column
        // right of the target.
        Page page;
        page.set(A, {"5", "3", "9"});
        page.set(B, {"2", "1", "4"});
        page.col(B)->setEffectiveType(TbnColumnFrequency);
        const int weights[] = {2, 1, 4};
        for (int r = 0; r < 3; ++r)
            page.col(A)->setFrequency(r, weights[r]);
        const QStringList before = page.snapshot();
        page.fill(QStringLiteral("SORTCOL(A)"), D);
        expectPage(page, before, {{D, "3|5|9"}, {E, "1|2|4"}});
        QCOMPARE(page.col(E)->type(), TbnColumnFrequency);
    }

    // An empty row lists nothing in a sorted copy, whether it never had a cell or holds
    // one emptied again (as an undo leaves it): A = 5, (empty), 3, 9 masked gives 3, 5,
    // then the masked 9 in row 2.
    void sortedCopyListsNoEmptyRow_data()
    {
        QTest::addColumn<bool>("emptied");
        QTest::newRow("never written") << false;
        QTest::newRow("written and emptied again") << true;
    }

    void sortedCopyListsNoEmptyRow()
    {
        QFETCH(bool, emptied);
        Page page;
        page.set(A, {"5", "", "3", "9"});
        page.col(A)->setKind(3, TbnCellMasked);
        if (emptied) {
            page.col(A)->setText(1, QStringLiteral("7"));
            page.col(A)->setText(1, QString());
        }
        const QStringList before = page.snapshot();
        page.fill(QStringLiteral("SORTCOL(A)"), C);
        expectPage(page, before, {{C, "3|5|9"}});
        QCOMPARE(page.col(C)->kindByte(2) & TbnCellKindMask, int(TbnCellMasked));
    }

    void sortedCopyIntoItself()
    {
        // Sorting a column into itself keeps every value.
        Page page;
        page.set(A, {"5", "3", "9", "3"});
        const QStringList before = page.snapshot();
        page.fill(QStringLiteral("SORTCOL(A)"), A);
        expectPage(page, before, {{A, "3|3|5|9"}});
    }

    void ranks_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("ranks");
        QTest::newRow("ascending") << "RANKA(A)" << "4|3|4|1||1";
        QTest::newRow("descending") << "RANK(A)" << "1|3|1|4||4";
        QTest::newRow("descending, other name") << "RANKD(A)" << "1|3|1|4||4";
    }

    void ranks()
    {
        // Ties share the lowest rank; an empty row and a masked value get none.
        QFETCH(QString, formula);
        QFETCH(QString, ranks);
        Page page;
        page.set(A, {"5", "3", "5", "1", "", "1", "7"});
        page.col(A)->setKind(6, TbnCellMasked);
        const QStringList before = page.snapshot();
        QCOMPARE(page.fill(formula, C), 7);
        expectPage(page, before, {{C, ranks}});
    }

    void sortNeedsAColumn_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("SORT") << "SORT(2)";
        QTest::newRow("SORTD") << "SORTD(A+1)";
        QTest::newRow("RANKA") << "RANKA(2)";
        QTest::newRow("RANK") << "RANK(A*1)";
        QTest::newRow("SORTCOL") << "SORTCOL(3)";
    }

    void sortNeedsAColumn()
    {
        QFETCH(QString, formula);
        Page page;
        page.set(A, {"5", "3", "9"});
        const QStringList before = page.snapshot();
        page.start(formula);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(page.at(r, C).value, Tbn_MISSING_VALUE);
        expectPage(page, before, {});
    }

    // A class column and the frequency columns stay where they are when the page is
    // sorted: keyed on one of them, written into one, or keyed on a formula column that
    // is computed again from one (or from the row numbers) at every evaluation, the sort
    // would never settle. It does nothing and gives nothing at every row.
    void sortBesideClassesDoesNothing_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("keyFormula"); // the formula of column G, when any
        QTest::newRow("keyed on classes") << "SORT(E)" << int(D) << "";
        QTest::newRow("keyed on classes, descending") << "SORTD(E)" << int(D) << "";
        QTest::newRow("keyed on class counts") << "SORTA(F)" << int(D) << "";
        QTest::newRow("keyed on weights of labels") << "SORT(B)" << int(D) << "";
        QTest::newRow("written into classes") << "SORT(C)" << int(E) << "";
        QTest::newRow("written into class counts") << "SORTD(C)" << int(F) << "";
        QTest::newRow("keyed on a formula of the classes") << "SORT(G)" << int(D) << "E*2";
        QTest::newRow("keyed on a formula of a formula of the counts") << "SORT(G)" << int(D) << "H+1";
        QTest::newRow("keyed on a formula of the row numbers") << "SORTD(G)" << int(D) << "@*2";
    }

    void sortBesideClassesDoesNothing()
    {
        QFETCH(QString, formula);
        QFETCH(int, target);
        QFETCH(QString, keyFormula);
        constexpr int G = 6, H = 7;
        Page page;
        page.set(A, {"a", "b", "c"});
        page.set(B, {"1", "2", "3"});
        page.col(B)->setEffectiveType(TbnColumnFrequency);
        page.set(C, {"3", "1", "2"});
        page.set(D, {"d0", "d1", "d2"});
        page.set(E, {"20-30", "0-10", "10-20"});
        page.set(F, {"6", "4", "5"});
        page.col(F)->setEffectiveType(TbnColumnFrequency);
        QCOMPARE(page.col(E)->type(), TbnColumnGroup);
        if (!keyFormula.isEmpty()) {
            // Results of the formula as the table stores them (G from E, H from F).
            page.set(G, {"9", "1", "5"});
            page.col(G)->setUserType(TbnColumnFormula);
            page.col(G)->formula = keyFormula;
            page.set(H, {"6", "4", "5"});
            page.col(H)->setUserType(TbnColumnFormula);
            page.col(H)->formula = QStringLiteral("F*1");
        }
        const QStringList before = page.snapshot();
        page.start(formula);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(page.at(r, target).value, Tbn_MISSING_VALUE);
        QCOMPARE(page.ev.rowLimit, 10000);
        QCOMPARE(page.ev.clearTarget, false); // a formula written once leaves the target alone
        expectPage(page, before, {});
    }

    // Keyed on a formula column computed from columns that move with the rows, the sort
    // orders the page as it would by those columns.
    void sortKeyedOnAFormulaOfMovingColumns()
    {
        constexpr int G = 6;
        Page page;
        page.set(A, {"x", "y", "z"});
        page.set(B, {"3", "1", "2"});
        page.set(G, {"6", "2", "4"});
        page.col(G)->setUserType(TbnColumnFormula);
        page.col(G)->formula = QStringLiteral("B*2");
        const QStringList before = page.snapshot();
        QCOMPARE(page.fill(QStringLiteral("SORT(G)"), D), 3);
        expectPage(page, before, {{A, "y|z|x"}, {B, "1|2|3"}, {G, "2|4|6"}});
    }

    // Keyed on values that a formula computes again by position from the columns the
    // sort moves (a table's counts or totals, a sorted copy, a moving average, or a
    // formula of them), the sort would move the page again at every evaluation: it does
    // nothing and gives nothing, and no column loses or gains a value. The columns are
    // as the data table leaves them: the formula columns have the formula type, and a
    // column a table formula filled beside its own has the type its cells give it.
    void sortKeyedOnValuesListedByPosition_data()
    {
        QTest::addColumn<QString>("table");    // the formula of column G
        QTest::addColumn<QString>("formulaJ"); // a formula of column J, when any
        QTest::addColumn<QString>("sort");     // written into column D
        QTest::newRow("counts beside a grouping") << "GROUP(A)" << "" << "SORT(H)";
        QTest::newRow("counts beside a grouping, descending") << "GROUP(A,5)" << "" << "SORTD(H)";
        QTest::newRow("counts beside a frequency table") << "FREQTABLE(A)" << "" << "SORTD(H)";
        QTest::newRow("running totals") << "CUMFREQTABLE(A)" << "" << "SORTD(I)";
        QTest::newRow("a sorted copy, descending") << "SORTCOL(A)" << "" << "SORTD(G)";
        QTest::newRow("a moving average") << "MPA(A,3)" << "" << "SORTD(G)";
        QTest::newRow("a formula of a table's counts") << "GROUP(A)" << "H*2" << "SORT(J)";
        QTest::newRow("written into a table's counts") << "GROUP(A)" << "" << "SORT(A)";
    }

    void sortKeyedOnValuesListedByPosition()
    {
        QFETCH(QString, table);
        QFETCH(QString, formulaJ);
        QFETCH(QString, sort);
        constexpr int G = 6, H = 7, I = 8, J = 9;
        Page page;
        page.set(A, {"5", "12", "7", "3", "9", "14", "21", "2"});
        page.set(B, {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7"});
        page.fill(table, G);
        page.col(G)->setUserType(TbnColumnFormula);
        page.col(G)->formula = table;
        for (int c : {H, I})
            page.col(c)->setUserType(TbnColumnAuto);
        if (!formulaJ.isEmpty()) {
            page.fill(formulaJ, J);
            page.col(J)->setUserType(TbnColumnFormula);
            page.col(J)->formula = formulaJ;
        }
        const int target = sort == QLatin1String("SORT(A)") ? H : D;
        const QStringList before = page.snapshot();
        page.start(sort);
        for (int r = 0; r < 10; ++r)
            QCOMPARE(page.at(r, target).value, Tbn_MISSING_VALUE);
        expectPage(page, before, {});
    }

    // A frequency column stays where it is unless the nearest column on its left that is
    // no frequency column holds plain values: with no column there, or with a class column
    // there behind the class counts, its values are counts of classes that stay.
    void sortLeavesFrequenciesOfClasses_data()
    {
        QTest::addColumn<QStringList>("columns"); // A, B, C, D; "f:" marks a frequency column
        QTest::addColumn<QStringList>("sorted");  // the same columns after SORT(D) into F
        QTest::newRow("frequency column with nothing on its left")
            << QStringList({"f:7|8|9", "", "", "3|1|2"}) << QStringList({"7|8|9", "", "", "1|2|3"});
        QTest::newRow("frequency column beside the counts of classes")
            << QStringList({"0-10|10-20|20-30", "f:4|5|6", "f:1|2|3", "3|1|2"})
            << QStringList({"0-10|10-20|20-30", "4|5|6", "1|2|3", "1|2|3"});
        QTest::newRow("frequency column of plain values")
            << QStringList({"a|b|c", "f:4|5|6", "f:1|2|3", "3|1|2"})
            << QStringList({"b|c|a", "5|6|4", "2|3|1", "1|2|3"});
    }

    void sortLeavesFrequenciesOfClasses()
    {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, sorted);
        Page page;
        for (int c = 0; c < columns.size(); ++c) {
            QString texts = columns.at(c);
            const bool frequency = texts.startsWith(QLatin1String("f:"));
            page.set(c, texts.mid(frequency ? 2 : 0).split(QLatin1Char('|')));
            if (frequency)
                page.col(c)->setEffectiveType(TbnColumnFrequency);
        }
        const QStringList before = page.snapshot();
        QCOMPARE(page.fill(QStringLiteral("SORT(D)"), F), 3);
        QMap<int, QString> changed;
        for (int c = 0; c < sorted.size(); ++c)
            changed[c] = sorted.at(c);
        expectPage(page, before, changed);
    }

    // Formula columns that read each other are followed once each: the key computed from
    // them moves with the rows, and the page is sorted by it.
    void sortKeyedOnFormulasThatReadEachOther()
    {
        constexpr int G = 6, H = 7;
        Page page;
        page.set(A, {"x", "y", "z"});
        page.set(G, {"6", "2", "4"});
        page.col(G)->setUserType(TbnColumnFormula);
        page.col(G)->formula = QStringLiteral("H+1");
        page.set(H, {"5", "1", "3"});
        page.col(H)->setUserType(TbnColumnFormula);
        page.col(H)->formula = QStringLiteral("G*2");
        const QStringList before = page.snapshot();
        QCOMPARE(page.fill(QStringLiteral("SORT(G)"), D), 3);
        expectPage(page, before, {{A, "y|z|x"}, {G, "2|4|6"}, {H, "1|3|5"}});
    }

    void sortCarriesTheRows()
    {
        Page page;
        page.set(A, {"x", "y", "z"});
        page.set(B, {"3", "1", "2"});
        page.set(D, {"d0", "d1", "d2"});
        QList<TabulonCell> scratch;
        page.col(B)->cachedMean(scratch);
        QVERIFY(!page.col(B)->isStatisticsStale());
        const QStringList before = page.snapshot();
        QCOMPARE(page.fill(QStringLiteral("SORT(B)"), D), 3);
        QCOMPARE(page.ev.clearTarget, false);
        QVERIFY(page.col(B)->isStatisticsStale());
        expectPage(page, before, {{A, "y|z|x"}, {B, "1|2|3"}, {D, "d1|d2|d0"}});
    }

    void sortWithTies_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("weights");
        // Equal keys keep their row order.
        QTest::newRow("ascending") << "SORT(C)" << "0|0|1|1|1" << "a|d|b|c|e" << "1|4|2|3|5";
        QTest::newRow("ascending, other name") << "SORTA(C)" << "0|0|1|1|1" << "a|d|b|c|e"
                                               << "1|4|2|3|5";
        QTest::newRow("descending") << "SORTD(C)" << "1|1|1|0|0" << "b|c|e|a|d" << "2|3|5|1|4";
    }

    void sortWithTies()
    {
        QFETCH(QString, formula);
        QFETCH(QString, keys);
        QFETCH(QString, labels);
        QFETCH(QString, weights);
        // A labels, B the frequencies of A, C the key; E and F a group column with its
        // frequencies, a table of its own that stays where it is.
        Page page;
        page.set(A, {"a", "b", "c", "d", "e"});
        page.set(B, {"1", "2", "3", "4", "5"});
        page.col(B)->setEffectiveType(TbnColumnFrequency);
        page.set(C, {"0", "1", "1", "0", "1"});
        page.set(E, {"0-10", "10-20", "20-30"});
        page.set(F, {"4", "5", "6"});
        page.col(F)->setEffectiveType(TbnColumnFrequency);
        QCOMPARE(page.col(E)->type(), TbnColumnGroup);
        const QStringList before = page.snapshot();
        page.fill(formula, D);
        expectPage(page, before, {{A, labels}, {B, weights}, {C, keys}});
    }

    void sortPutsNumbersFirst()
    {
        // Numbers by value, then cells without a number, then masked cells, then rows
        // without a cell; rows past the key column's last row stay where they are.
        Page page;
        page.set(A, {"4", "", "w", "2", "1", "3"});
        page.col(A)->setKind(4, TbnCellMasked);
        page.set(B, {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7"});
        const QStringList before = page.snapshot();
        QCOMPARE(page.fill(QStringLiteral("SORT(A)"), C), 6);
        expectPage(page, before, {{A, "2|3|4|w|1"}, {B, "r3|r5|r0|r2|r4|r1|r6|r7"}});
        QCOMPARE(page.col(A)->kindByte(4) & TbnCellKindMask, int(TbnCellMasked));
    }

    // 10000 distinct values make tables of 10000 rows: the row limit stays a row count.
    void fullTablesKeepTheRowLimit_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("FREQTABLE") << "FREQTABLE(A)";
        QTest::newRow("CUMFREQTABLE") << "CUMFREQTABLE(A)";
        QTest::newRow("GROUP") << "GROUP(A,1)";
    }
    void fullTablesKeepTheRowLimit()
    {
        QFETCH(QString, formula);
        Page page;
        QVector<double> values;
        for (int r = 0; r < Tbn_MAX_ROWS; ++r)
            values << r;
        page.setNumbers(A, values);
        page.start(formula);
        page.at(0, C);
        QVERIFY2(page.ev.rowLimit <= Tbn_MAX_ROWS, qPrintable(QString::number(page.ev.rowLimit)));
        QVERIFY(page.ev.rowLimit >= Tbn_MAX_ROWS - 1);
    }

    void frequencyTable()
    {
        // Rows 0, 2 and 3 of A: the table has two entries whatever rows A uses.
        Page page;
        page.set(A, {"2", "", "2", "5"});
        const QStringList before = page.snapshot();
        QCOMPARE(page.fill(QStringLiteral("FREQTABLE(A)"), C), 3);
        expectPage(page, before, {{C, "2|5"}, {D, "2|1"}});
        QCOMPARE(page.col(D)->type(), TbnColumnFrequency);
        QCOMPARE(page.col(D)->positionOfRow(2), -1);

        page.fill(QStringLiteral("CUMFREQTABLE(A)"), F);
        expectPage(page, before, {{C, "2|5"}, {D, "2|1"}, {F, "2|5"}, {F + 1, "2|1"}, {F + 2, "2|3"}});
        QCOMPARE(page.ev.rowCarry[0], 3.0);
        QCOMPARE(page.col(F + 1)->type(), TbnColumnFrequency);
    }

    void frequencyTableAtTheRightEdge()
    {
        Page page;
        page.set(A, {"2", "2", "5"});
        QStringList before = page.snapshot();
        page.fill(QStringLiteral("FREQTABLE(A)"), Y);
        expectPage(page, before, {{Y, "2|5"}, {Z, "2|1"}});

        // In column Z nothing is written beside the target.
        Page last;
        last.set(A, {"2", "2", "5"});
        before = last.snapshot();
        last.fill(QStringLiteral("FREQTABLE(A)"), Z);
        last.fill(QStringLiteral("CUMFREQTABLE(A)"), Y);
        expectPage(last, before, {{Y, "2|5"}, {Z, "2|5"}});
    }

    void grouping_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("classes");
        QTest::addColumn<QString>("frequencies");
        // 0, 50, 100: ten classes want a width of 100 / 9, so 20, from -10.
        QTest::newRow("GROUPN 10 classes") << "GROUPN(A)" << 7
                                           << "-10-10|10-30|30-50|50-70|70-90|90-110"
                                           << "1|0|0|1|0|1";
        QTest::newRow("GROUPN 5 classes") << "GROUPN(A,5)" << 4 << "-25-25|25-75|75-125" << "1|1|1";
        // Twelve classes over 0..100 want 8.3, so 10, from -5.
        QTest::newRow("GROUP nice width") << "GROUP(A)" << 12
                                          << "-5-5|5-15|15-25|25-35|35-45|45-55|55-65|65-75|75-85|85-95|95-105"
                                          << "1|0|0|0|0|1|0|0|0|0|1";
        QTest::newRow("GROUPW width 50") << "GROUPW(A,50)" << 4 << "-25-25|25-75|75-125" << "1|1|1";
        QTest::newRow("no width") << "GROUP(A,0)" << 1 << "" << "";
    }

    void grouping()
    {
        QFETCH(QString, formula);
        QFETCH(int, limit);
        QFETCH(QString, classes);
        QFETCH(QString, frequencies);
        Page page;
        page.set(A, {"0", "50", "100"});
        const QStringList before = page.snapshot();
        QCOMPARE(page.fill(formula, C), limit);
        expectPage(page, before, {{C, classes}, {D, frequencies}});
        QCOMPARE(page.col(C)->type(), TbnColumnGroup);
        QCOMPARE(page.col(D)->type(), TbnColumnFrequency);
        if (limit > 1) {
            const TabulonValue first = page.at(0, C);
            QVERIFY(first.isInterval());
        }
    }

    void groupingInColumnZ()
    {
        Page page;
        page.set(A, {"0", "50", "100"});
        const QStringList before = page.snapshot();
        page.fill(QStringLiteral("GROUPN(A,5)"), Z);
        expectPage(page, before, {{Z, "-25-25|25-75|75-125"}});
        QCOMPARE(page.col(Z)->type(), TbnColumnGroup);
        QVERIFY(page.col(26)->isRowNumberColumn());
        QCOMPARE(page.col(26)->valueForRow(0).value, 1.0);
    }

    void groupingByGivenClasses()
    {
        Page page;
        page.set(A, {"5", "15", "12", "25"});
        page.set(C, {"10-20", "0-10", "20-30"});
        QCOMPARE(page.col(C)->type(), TbnColumnGroup);
        const QStringList before = page.snapshot();

        // The target is the group column: the classes stay as typed, in their rows, and
        // each class's count goes beside it (15 and 12 in 10-20, 5 in 0-10, 25 in 20-30).
        QCOMPARE(page.fill(QStringLiteral("GROUPE(A)"), C), 4);
        expectPage(page, before, {{D, "2|1|1"}});
        QCOMPARE(page.col(D)->type(), TbnColumnFrequency);
        // The classes are not cleared away before they are counted into.
        QCOMPARE(page.ev.clearTarget, false);
        QCOMPARE(page.generate(QStringLiteral("GROUPE(A)"), C), 4);
        expectPage(page, before, {{D, "2|1|1"}});

        // The group column lies left of the target: the target receives the counts, row
        // by row with the classes.
        Page left;
        left.set(A, {"5", "15", "12", "25"});
        left.set(C, {"10-20", "0-10", "20-30"});
        const QStringList leftBefore = left.snapshot();
        QCOMPARE(left.fill(QStringLiteral("GROUPE(A)"), E), 4);
        expectPage(left, leftBefore, {{E, "2|1|1"}});
        QCOMPARE(left.col(E)->type(), TbnColumnFrequency);
        QCOMPARE(left.at(3, E).value, Tbn_MISSING_VALUE);

        // No group column at or left of the target: nothing to count into.
        Page none;
        none.set(A, {"5", "15"});
        const QStringList noneBefore = none.snapshot();
        QCOMPARE(none.fill(QStringLiteral("GROUPE(A)"), B), 1);
        QCOMPARE(none.at(0, B).value, Tbn_MISSING_VALUE);
        expectPage(none, noneBefore, {});
    }

    // Counting into typed classes, class by class in their rows: a class "a-b" holds
    // a up to but not b, a single number itself; the first class holding a value takes
    // it; the first row of words is the catch-all, and without one a value outside every
    // class is not counted; rows of words after it and empty rows get no count. Masked
    // marks are left out, weighed marks count by their weight (C holds the weights of B).
    void countingIntoTypedClasses_data()
    {
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QString>("counts");
        QTest::newRow("in order") << QStringList{"0-20", "20-40"} << QStringList{"12", "15", "22", "27", "31"} << "2|3";
        QTest::newRow("out of order") << QStringList{"20-40", "0-20"} << QStringList{"12", "15", "22"} << "1|2";
        QTest::newRow("bound goes up") << QStringList{"0-20", "20-40"} << QStringList{"20", "40"} << "0|1";
        QTest::newRow("outside, no catch-all") << QStringList{"0-20"} << QStringList{"5", "45", "-3"} << "1";
        QTest::newRow("catch-all first word") << QStringList{"0-20", "other", "more"} << QStringList{"5", "45", "-3"} << "1|2";
        QTest::newRow("catch-all counts nothing") << QStringList{"0-20", "other"} << QStringList{"5"} << "1|0";
        QTest::newRow("empty row between") << QStringList{"0-20", "", "20-40"} << QStringList{"5", "25"} << "1||1";
        QTest::newRow("overlapping classes") << QStringList{"0-100", "10-20"} << QStringList{"15", "50"} << "2|0";
        QTest::newRow("a number as a class") << QStringList{"1-2", "2-3", "3"} << QStringList{"3", "3", "1.5"} << "1|0|2";
        QTest::newRow("masked and weighed") << QStringList{"0-20", "20-40"} << QStringList{"m5", "w25", "12"} << "1|4";
    }
    void countingIntoTypedClasses()
    {
        QFETCH(QStringList, classes);
        QFETCH(QStringList, marks);
        QFETCH(QString, counts);
        for (bool self : {true, false}) {
            Page page;
            for (int r = 0; r < marks.size(); ++r) {
                QString mark = marks.at(r);
                const bool masked = mark.startsWith(QLatin1Char('m'));
                const bool weighed = mark.startsWith(QLatin1Char('w'));
                if (masked || weighed)
                    mark = mark.mid(1);
                page.col(A)->setText(r, mark);
                if (masked)
                    page.col(A)->setKind(r, TbnCellMasked);
                if (weighed)
                    page.col(A)->setFrequency(r, 4);
            }
            page.set(B, classes);
            // A class column by the user's type, whatever share of words and single
            // numbers its rows hold.
            page.col(B)->setUserType(TbnColumnGroup);
            const QStringList before = page.snapshot();
            const int target = self ? B : C;
            const int receiving = self ? C : target;
            QCOMPARE(page.fill(QStringLiteral("GROUPE(A)"), target), classes.size() + 1);
            expectPage(page, before, {{receiving, counts}});
            QCOMPARE(page.col(receiving)->type(), TbnColumnFrequency);
            // In its own column the classes stay exactly as typed: nothing to store.
            if (self)
                QCOMPARE(page.at(0, B).value, Tbn_NO_RESULT);
        }
    }

    void movingAverage()
    {
        Page page;
        page.set(A, {"2", "4", "6", "8", "10", "12"});
        const QStringList before = page.snapshot();
        QCOMPARE(page.fill(QStringLiteral("MPA(A,3)"), B), 9999);
        // (2 + 4 + 6) / 3, ...; no window around rows 0 and 5.
        expectPage(page, before, {{B, "|4|6|8|10"}});

        page.start(QStringLiteral("MPA(A,4)"));
        QCOMPARE(page.at(0, C).value, Tbn_MISSING_VALUE);
        QCOMPARE(page.ev.rowLimit, 9998);
        QCOMPARE(page.at(1, C).value, Tbn_MISSING_VALUE);
        // (2/2 + 4 + 6 + 8 + 10/2) / 4 and (4/2 + 6 + 8 + 10 + 12/2) / 4.
        QCOMPARE(page.at(2, C).value, 6.0);
        QCOMPARE(page.at(3, C).value, 8.0);
        QCOMPARE(page.at(4, C).value, Tbn_MISSING_VALUE);

        // A masked cell inside the window makes the row missing.
        page.col(A)->setKind(2, TbnCellMasked);
        page.start(QStringLiteral("MPA(A,3)"));
        QCOMPARE(page.at(1, C).value, Tbn_MISSING_VALUE);
        QCOMPARE(page.at(3, C).value, Tbn_MISSING_VALUE);
        QCOMPARE(page.at(4, C).value, 10.0);
    }

    void movingAverageArguments_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("limit");
        QTest::newRow("one point") << "MPA(A,1)" << 10000;
        QTest::newRow("not a column") << "MPA(3,3)" << 9999;
        QTest::newRow("past every row") << "MPA(A,1000000000)" << 0;
        QTest::newRow("missing points") << "MPA(A,B)" << 0;
    }

    void movingAverageArguments()
    {
        QFETCH(QString, formula);
        QFETCH(int, limit);
        Page page;
        page.set(A, {"2", "4", "6", "8", "10", "12"});
        page.start(formula);
        for (int r = 0; r < 6; ++r)
            QCOMPARE(page.at(r, C).value, Tbn_MISSING_VALUE);
        QCOMPARE(page.ev.rowLimit, limit);
    }

    void seasonalise_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QVector<double>>("expected");
        // Cycle 4: the centred averages of rows 2..5 are 20.75, 21.875, 23 and 23.875;
        // each season position has one deviation (10.25, -3.875, -9, 3.125).
        QTest::newRow("default cycle") << "SEASONALISE(A)"
                                       << QVector<double>{19, 18.875, 20.75, 21.875, 23, 23.875,
                                                          24.75, 24.875};
        QTest::newRow("cycle 4") << "SEASONALISE(A,4)"
                                 << QVector<double>{19, 18.875, 20.75, 21.875, 23, 23.875,
                                                    24.75, 24.875};
        // Cycle 2: mean deviations 2.25 (even rows) and -1/12 (odd rows).
        QTest::newRow("cycle 2") << "SEASONALISE(A,2)"
                                 << QVector<double>{7.75, 22 + 1.0 / 12, 28.75, 18 + 1.0 / 12,
                                                    11.75, 27 + 1.0 / 12, 32.75, 21 + 1.0 / 12};
    }

    void seasonalise()
    {
        QFETCH(QString, formula);
        QFETCH(QVector<double>, expected);
        Page page;
        page.set(A, {"10", "22", "31", "18", "14", "27", "35", "21"});
        const QStringList before = page.snapshot();
        page.fill(formula, C);
        for (int r = 0; r < expected.size(); ++r)
            QVERIFY2(near(page.col(C)->valueForRow(r).value, expected.at(r)), qPrintable(QString::number(r)));
        QCOMPARE(page.col(C)->valueForRow(8).value, Tbn_MISSING_VALUE);
        QStringList after = page.snapshot();
        after[C] = before.at(C);
        QCOMPARE(after, before);
    }

    void seasonaliseDirectly()
    {
        // The seasonal adjustment of the regression object, through its moving average.
        TabulonData3 doc;
        const double values[] = {10, 22, 31, 18, 14, 27, 35, 21};
        for (int r = 0; r < 8; ++r)
            doc.column(A)->setText(r, QString::number(values[r]));
        TabulonTwoColumnData data;
        data.setColumnArray(doc);
        TabulonColumn3 target;
        data.seasonalise(4, A, &target);
        const double expected[] = {19, 18.875, 20.75, 21.875, 23, 23.875, 24.75, 24.875};
        for (int r = 0; r < 8; ++r) {
            QVERIFY(near(target.valueForRow(r).value, expected[r]));
            QCOMPARE(target.valueForRow(r).frequency, 1.0);
        }
    }

    void predictions_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QVector<double>>("expected");
        // x 1..4, y 3, 5, 7, 10: y = 0.5 + 2.3 x.
        QTest::newRow("PREDICTY") << "PREDICTY(A,B,0)" << QVector<double>{2.8, 5.1, 7.4, 9.7, 12};
        QTest::newRow("PREDICT") << "PREDICT(A,B,0)" << QVector<double>{2.8, 5.1, 7.4, 9.7, 12};
        QTest::newRow("row numbers as x") << "PREDICTY(@,B,0)"
                                          << QVector<double>{2.8, 5.1, 7.4, 9.7};
        QTest::newRow("RESIDUALY") << "RESIDUALY(A,B,0)" << QVector<double>{0.2, -0.1, -0.4, 0.3};
        QTest::newRow("RESIDUAL") << "RESIDUAL(A,B,0)" << QVector<double>{0.2, -0.1, -0.4, 0.3};
        QTest::newRow("PREDICTX") << "PREDICTX(A,B,0)"
                                  << QVector<double>{2.5 / 2.3, 4.5 / 2.3, 6.5 / 2.3, 9.5 / 2.3};
        QTest::newRow("RESIDUALX") << "RESIDUALX(A,B,0)"
                                   << QVector<double>{1 - 2.5 / 2.3, 2 - 4.5 / 2.3, 3 - 6.5 / 2.3,
                                                      4 - 9.5 / 2.3};
    }

    void predictions()
    {
        QFETCH(QString, formula);
        QFETCH(QVector<double>, expected);
        Page page;
        page.set(A, {"1", "2", "3", "4", "5"}); // row 4 has an x but no y
        page.set(B, {"3", "5", "7", "10"});
        const QStringList before = page.snapshot();
        page.fill(formula, D);
        for (int r = 0; r < expected.size(); ++r)
            QVERIFY2(near(page.col(D)->valueForRow(r).value, expected.at(r)),
                     qPrintable(QStringLiteral("row %1: %2").arg(r).arg(page.col(D)->valueForRow(r).value)));
        QCOMPARE(page.col(D)->valueForRow(expected.size()).value, Tbn_MISSING_VALUE);
        QStringList after = page.snapshot();
        after[D] = before.at(D);
        QCOMPARE(after, before);
    }

    void defaultsFromTheFirstDataSet()
    {
        // y = 3x² exactly: the power model fits it without error.
        Page page;
        page.set(A, {"1", "2", "4"});
        page.set(B, {"3", "12", "48"});
        page.doc.options.dataSets[0].columns[0] = A;
        page.doc.options.dataSets[0].columns[1] = B;
        page.doc.options.dataSets[0].RegressionModel = Tbn_REG_POWER;
        for (const char *formula : {"PREDICTY()", "PREDICTY(A,B)", "PREDICT(A,B,2)"}) {
            page.start(QString::fromLatin1(formula));
            QVERIFY2(near(page.at(0, D).value, 3), formula);
            QVERIFY2(near(page.at(1, D).value, 12), formula);
            QVERIFY2(near(page.at(2, D).value, 48), formula);
            QCOMPARE(page.at(3, D).value, Tbn_MISSING_VALUE);
        }
        // The model given wins: a straight line through the three points.
        page.start(QStringLiteral("PREDICTY(A,B,0)"));
        QVERIFY(near(page.at(0, D).value, -15.0 + 108.0 / 7));

        // SEASONALISE() adjusts the first data set's first column with the cycle 4.
        Page season;
        season.set(B, {"10", "22", "31", "18", "14", "27", "35", "21"});
        season.doc.options.dataSets[0].columns[0] = B;
        season.start(QStringLiteral("SEASONALISE()"));
        QCOMPARE(season.at(0, C).value, 19.0);
        QCOMPARE(season.at(7, C).value, 24.875);
    }

    void groupStartFromThePageOptions()
    {
        Page page;
        page.set(A, {"3", "12", "27"});
        page.doc.options.Histogram_AutoStartGroups = false;
        page.doc.options.Histogram_StartGroups = 0;
        QCOMPARE(page.fill(QStringLiteral("GROUP(A,10)"), C), 4);
        QCOMPARE(page.texts(C), QStringLiteral("0-10|10-20|20-30"));
        QCOMPARE(page.texts(D), QStringLiteral("1|1|1"));

        page.doc.options.Histogram_AutoStartGroups = true;
        QCOMPARE(page.fill(QStringLiteral("GROUP(A,10)"), E), 5);
        QCOMPARE(page.texts(E), QStringLiteral("-5-5|5-15|15-25|25-35"));
        QCOMPARE(page.texts(F), QStringLiteral("1|1|0|1"));
    }

    void predictionArguments()
    {
        Page page;
        page.set(A, {"1", "2", "3"});
        page.set(B, {"2", "4", "6"});
        // A number is no column; without a page the defaults name no column.
        for (const char *formula : {"PREDICTY(1,B,0)", "RESIDUALX(A,2,0)", "PREDICTY()"}) {
            page.start(QString::fromLatin1(formula));
            QCOMPARE(page.at(0, D).value, Tbn_MISSING_VALUE);
            QCOMPARE(page.at(1, D).value, Tbn_MISSING_VALUE);
        }
        // An omitted model is linear without a page.
        page.start(QStringLiteral("PREDICTY(A,B)"));
        QVERIFY(near(page.at(0, D).value, 2));
        QVERIFY(near(page.at(2, D).value, 6));
    }

    void bivariateGenerator()
    {
        // r = 1: y lies exactly on y = 1 + 2x; x from 0 to 10 (+1) in tenths.
        Page page;
        page.set(D, {"old0", "old1", "old2", "old3", "old4", "old5", "old6"});
        const QStringList before = page.snapshot();
        QCOMPARE(page.generate(QStringLiteral("BIDATAGEN(3,0,10,1,2,0,0,1,5)"), C), 5);
        QCOMPARE(page.ev.companionColumn, 3);
        for (int r = 0; r < 5; ++r) {
            const double x = page.col(C)->valueForRow(r).value;
            QVERIFY(x >= 0 && x <= 11);
            QVERIFY(near(x * 10, std::floor(x * 10 + 0.5)));
            QVERIFY(near(page.col(D)->valueForRow(r).value, 1 + 2 * x));
        }
        QCOMPARE(page.col(C)->positionOfRow(5), -1);
        QCOMPARE(page.col(D)->valueForRow(5).text, QStringLiteral("old5"));
        QStringList after = page.snapshot();
        after[C] = before.at(C);
        after[D] = before.at(D);
        QCOMPARE(after, before);
    }

    void bivariateConditions_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("companion");
        QTest::newRow("no count") << "BIDATAGEN(3,0,10,1,2,0,0,1,0)" << 0 << 3;
        QTest::newRow("all coefficients 0") << "BIDATAGEN(3,0,10,0,0,0,0,1,5)" << 5 << 3;
        QTest::newRow("empty x range") << "BIDATAGEN(3,10,10,1,2,0,0,1,5)" << 5 << 3;
        QTest::newRow("r of 0") << "BIDATAGEN(3,0,10,1,2,0,0,0,5)" << 5 << 3;
        QTest::newRow("r above 1") << "BIDATAGEN(3,0,10,1,2,0,0,1.5,5)" << 5 << 3;
        QTest::newRow("y into the row numbers") << "BIDATAGEN(26,0,10,1,2,0,0,1,5)" << 5 << -1;
        QTest::newRow("huge count, bad range") << "BIDATAGEN(3,10,0,1,2,0,0,1,1000000000)" << 10000 << 3;
    }

    void bivariateConditions()
    {
        QFETCH(QString, formula);
        QFETCH(int, limit);
        QFETCH(int, companion);
        Page page;
        page.set(D, {"7", "8"});
        const QStringList before = page.snapshot();
        page.start(formula);
        QCOMPARE(page.at(0, C).value, Tbn_MISSING_VALUE);
        QCOMPARE(page.ev.rowLimit, limit);
        QCOMPARE(page.ev.companionColumn, companion);
        QCOMPARE(page.at(1, C).value, Tbn_MISSING_VALUE);
        expectPage(page, before, {});
        QCOMPARE(page.ev.scratchColumn1.cells().size(), 0);
    }

    void timeSeriesGenerator()
    {
        // No noise and no seasons: the linear trend 10 + 2x, rounded to tenths (R = 10).
        Page page;
        const QStringList before = page.snapshot();
        QCOMPARE(page.generate(QStringLiteral("TSDGEN(4,10,2,0,0,0,0,0,6)"), B), 10000);
        expectPage(page, before, {{B, "10|12|14|16|18|20"}});

        // Base, slope and curvature all 0: nothing is generated.
        page.start(QStringLiteral("TSDGEN(4,0,0,0,0,0,0,0,6)"));
        QCOMPARE(page.at(0, C).value, Tbn_MISSING_VALUE);
        QCOMPARE(page.ev.scratchColumn1.cells().size(), 0);

        // A count of a billion is held to the rows of a page.
        page.start(QStringLiteral("TSDGEN(4,10,2,0,0,0,0,0,1000000000)"));
        QVERIFY(near(page.at(0, C).value, 10));
        QCOMPARE(page.ev.scratchColumn1.rowCount(), 10000);
        // The range 19998 rounds to tens: 20008 becomes 20010.
        QVERIFY(near(page.at(9999, C).value, 20010));
    }
};

QTEST_MAIN(TestWholeColumn)
#include "tst_wholecolumn.moc"
