/*
 * Checks the results that formulas give on a page of 27 columns: arithmetic, powers, column reads,
 * missing cells, long input and the value stack underneath. An evaluator is used in a fixed order:
 * setFormula, then toPostfix, then evaluateColumns or evaluateFormula for one row, or
 * evaluateValues for a run of rows. The row-by-row answer is the reference for the range answer,
 * so both paths have to agree, in one test down to the bits. A missing cell makes the whole result
 * missing, while a failed calculation is an ordinary large number that later steps go on computing
 * with. Slots ending in _data fill a table, and Qt Test runs the slot of the same name once for
 * each row of it.
 */
#include <QtTest>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

#include "formulatesthelpers.h"
#include "tabuloncolumn3.h"
#include "tabulondata3.h"
#include "tbnnumbertext.h"

namespace {

// The 27 columns of a page: A..Z and the row-number column.
struct FormulaPage
{
    FormulaPage()
    {
        for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
            array[static_cast<std::size_t>(i)] = &columns[i];
        // Token code 100, which "@" and ROW share, maps to index 26, so this column has to supply
        // the row numbers.
        columns[Tbn_ROW_NUMBER_COLUMN].makeRowNumberColumn();
    }
    TabulonColumn3 columns[Tbn_COLUMN_COUNT];
    // Points into the columns of the same object. A copied page would still point at the columns
    // of its source, so pages are handed on by reference.
    TbnColumnArray array{};
};

// Evaluates one formula at one row with a new evaluator, so nothing carries over from an earlier
// call. Rows count from 0, and the default target is index 25, column Z. The result comes back by
// value and outlives the local evaluator.
TabulonValue evaluate(const QString &formula, FormulaPage &page, int row = 0, int target = 25)
{
    TabulonEvaluate ev;
    ev.setFormula(formula);
    ev.toPostfix();
    TabulonValue out;
    return ev.evaluateColumns(out, page.array, row, target);
}

// The tolerance scales with the larger of the two numbers, so 1e-20 is checked as strictly as
// 1e20. Against an expected 0 just an exact 0 passes, since a nonzero a would need |a| <= 1e-12 *
// |a|. A NaN is close to nothing, not even to another NaN.
bool closeTo(double a, double b, double relative = 1e-12)
{
    // Needed for equal infinities: their difference is NaN, and the comparison below would then be
    // false.
    if (a == b)
        return true;
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

class TestFormulaEvaluate : public QObject
{
    Q_OBJECT
private slots:
    void arithmetic_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("expected");
        QTest::newRow("precedence") << "2+3*4" << 14.0;
        QTest::newRow("times first") << "2*3+4" << 10.0;
        QTest::newRow("brackets") << "(2+3)*4" << 20.0;
        QTest::newRow("power right") << "2^3^2" << 512.0;
        QTest::newRow("divide left") << "8/2/2" << 2.0;
        QTest::newRow("subtract left") << "8-2-2" << 4.0;
        // A minus directly before a leading number becomes part of that number, so this is (-2)^2
        // = 4.
        QTest::newRow("negative number squared") << "-2^2" << 4.0;
        // Before a letter the minus becomes -1 times the letter, and the power binds first: -1 *
        // (P^2), about -9.87.
        QTest::newRow("negated letter power") << "-P^2" << -3.141592653589793 * 3.141592653589793;
        QTest::newRow("implicit times") << "2(3+4)" << 14.0;
        QTest::newRow("brackets times") << "(2)(3)" << 6.0;
        QTest::newRow("pi") << "P" << 3.141592653589793;
        QTest::newRow("two pi") << "2P" << 6.283185307179586;
        QTest::newRow("divide by zero") << "1/0" << Tbn_CALC_ERROR;
        // A divisor of 1e-9 still counts as zero and gives the error value, while 1.1e-9 in the
        // next row divides normally.
        QTest::newRow("divide by tiny") << "1/0.000000001" << Tbn_CALC_ERROR;
        QTest::newRow("divide by small") << "1/0.0000000011" << 1.0 / 0.0000000011;
        // Blanks are skipped while the formula is read, so the two digits join into the one number
        // 23.
        QTest::newRow("leftover operands") << "2 3" << 23.0;
        // The semicolon ends the postfix list before anything is in it, and an empty list
        // evaluates to the number 0, not to missing.
        QTest::newRow("stop first") << ";A" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("unknown word") << "FOO" << 0.0;
        QTest::newRow("operator alone") << "*" << 0.0;
        // A minus with nothing after it is left out of the token list, so the operand 5 stands
        // alone.
        QTest::newRow("missing operand") << "5-" << 5.0;
        // The comparison does not combine its operands, so the last one, 2, is left as the result.
        QTest::newRow("comparison has no effect") << "1>2" << 2.0;
        QTest::newRow("stops at semicolon") << "1+2;5" << 3.0;
        QTest::newRow("sentinel is a number") << "1000000000001.5+1" << 1000000000002.5;
    }
    void arithmetic()
    {
        QFETCH(QString, formula);
        QFETCH(double, expected);
        FormulaPage page;
        const TabulonValue v = evaluate(formula, page);
        QVERIFY2(closeTo(v.value, expected), qPrintable(QString::number(v.value, 'g', 17)));
        // Equal bounds mean one number rather than an interval. The frequency is 1 even for an
        // empty formula or a failed division; a missing result would carry 0 instead.
        QCOMPARE(v.upper, v.value);
        QCOMPARE(v.frequency, 1.0);
        QCOMPARE(int(v.kind), int(TbnCellNormal));
    }

    void power_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("exponent");
        QTest::addColumn<double>("expected");
        QTest::newRow("10^8") << 10.0 << 8.0 << 1e8;
        QTest::newRow("10^9") << 10.0 << 9.0 << 1e9;
        QTest::newRow("10^20") << 10.0 << 20.0 << 1e20;
        QTest::newRow("10^-20") << 10.0 << -20.0 << 1e-20;
        QTest::newRow("2^20") << 2.0 << 20.0 << 1048576.0;
        QTest::newRow("2^2 squares") << 2.0 << 2.0 << 4.0;
        QTest::newRow("(-3)^2 squares") << -3.0 << 2.0 << 9.0;
        QTest::newRow("(-3)^-2") << -3.0 << -2.0 << 1.0 / 9.0;
        QTest::newRow("(-2)^3") << -2.0 << 3.0 << -8.0;
        QTest::newRow("(-2)^-1") << -2.0 << -1.0 << -0.5;
        QTest::newRow("(-2)^4") << -2.0 << 4.0 << 16.0;
        // A zero base has its own rules: 0^0 is 0 here, where std::pow gives 1, and a negative
        // exponent amounts to a division by zero and fails.
        QTest::newRow("0^0") << 0.0 << 0.0 << 0.0;
        QTest::newRow("0^3") << 0.0 << 3.0 << 0.0;
        QTest::newRow("0^-1") << 0.0 << -1.0 << Tbn_CALC_ERROR;
        QTest::newRow("4^0.5") << 4.0 << 0.5 << 2.0;
        QTest::newRow("2^-3") << 2.0 << -3.0 << 0.125;
        // A negative base can take a fraction with an odd denominator as exponent, because the
        // root then keeps its sign: (-8)^(1/3) = -2. The numerator decides the final sign:
        // (-8)^(2/3) = (-2)^2 = 4, but (-32)^(3/5) = (-2)^3 = -8.
        QTest::newRow("(-8)^(1/3)") << -8.0 << 1.0 / 3.0 << -2.0;
        QTest::newRow("(-8)^(-1/3)") << -8.0 << -1.0 / 3.0 << -0.5;
        QTest::newRow("(-8)^(2/3)") << -8.0 << 2.0 / 3.0 << 4.0;
        QTest::newRow("(-32)^(3/5)") << -32.0 << 0.6 << -8.0;
        // One half has an even denominator, so no real root of a negative number exists and the
        // error value is expected.
        QTest::newRow("(-8)^0.5") << -8.0 << 0.5 << Tbn_CALC_ERROR;
        QTest::newRow("(-8)^0.3 is no fraction") << -8.0 << 0.3 << Tbn_CALC_ERROR;
        QTest::newRow("failure as exponent") << 3.0 << Tbn_CALC_ERROR << Tbn_CALC_ERROR;
        // The exponent itself has to be checked: 3 to a power near -1e12 would underflow to 0, and
        // the earlier failure would vanish from the result.
        QTest::newRow("negative failure as exponent") << 3.0 << -Tbn_CALC_ERROR << Tbn_CALC_ERROR;
        QTest::newRow("(-1e30)^(1/3)") << -1e30 << 1.0 / 3.0 << -1e10;
        QTest::newRow("tiny result") << 10.0 << -8.0 << 1e-8;
        QTest::newRow("0.0001^-3") << 0.0001 << -3.0 << 1e12;
        QTest::newRow("10^8.68") << 10.0 << 8.68 << 478630092.32263803;
        QTest::newRow("10^8.69") << 10.0 << 8.69 << 489778819.36844563;
        // 8.68 is 217/25, so an odd denominator alone is not enough for a negative base; the
        // positive base 10 has a value for the same exponent above.
        QTest::newRow("(-10)^(-8.68) no fraction") << -10.0 << -8.68 << Tbn_CALC_ERROR;
        QTest::newRow("1.5^49") << 1.5 << 49.0 << 425081000.1426997;
        QTest::newRow("1.5^50") << 1.5 << 50.0 << 637621500.2140496;
        QTest::newRow("2^29") << 2.0 << 29.0 << 536870912.0;
        QTest::newRow("2^28") << 2.0 << 28.0 << 268435456.0;
        QTest::newRow("2^-28") << 2.0 << -28.0 << 1.0 / 268435456.0;
        // Every power that is a finite number is that number; only one beyond the
        // range of a double fails.
        QTest::newRow("10^-9") << 10.0 << -9.0 << 1e-9;
        QTest::newRow("10^-10") << 10.0 << -10.0 << 1e-10;
        QTest::newRow("2^-40") << 2.0 << -40.0 << 1.0 / 1099511627776.0;
        QTest::newRow("3^-19") << 3.0 << -19.0 << 1.0 / 1162261467.0;
        // 1.5 is 3/2, so the expected value is 2^60 / 3^60, written out as two whole numbers.
        QTest::newRow("1.5^-60") << 1.5 << -60.0 << 1152921504606846976.0 / 42391158275216203514294433201.0;
        QTest::newRow("(-10)^-20") << -10.0 << -20.0 << 1e-20;
        QTest::newRow("(-10)^-21") << -10.0 << -21.0 << -1e-21;
        QTest::newRow("10^308") << 10.0 << 308.0 << 1e308;
        // The largest double is about 1.8e308. The power would be infinite, and the error value
        // has to stand in its place, for a negative base as well.
        QTest::newRow("10^309 beyond a double") << 10.0 << 309.0 << Tbn_CALC_ERROR;
        QTest::newRow("(-10)^309 beyond a double") << -10.0 << 309.0 << Tbn_CALC_ERROR;
        QTest::newRow("1e200^2 beyond a double") << 1e200 << 2.0 << Tbn_CALC_ERROR;
    }
    // Calls the power function directly, so the base and exponent are exactly the doubles of the
    // table and no token rule for minus signs or brackets comes into play.
    void power()
    {
        QFETCH(double, base);
        QFETCH(double, exponent);
        QFETCH(double, expected);
        const double r = tbnFormulaPower(base, exponent);
        QVERIFY2(closeTo(r, expected, 1e-9), qPrintable(QString::number(r, 'g', 17)));
    }

    // Powers with a finite result keep every digit: 10^8 is a hundred million exactly.
    void powersKeepTheirDigits_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("text");
        QTest::newRow("10^8") << "10^8" << 1e8 << "100000000";
        QTest::newRow("2^10") << "2^10" << 1024.0 << "1024";
        QTest::newRow("10^-3") << "10^-3" << 0.001 << "0.001";
        QTest::newRow("1.1^3") << "1.1^3" << 1.331 << "1.331";
        QTest::newRow("(-8)^(1/3)") << "(-8)^(1/3)" << -2.0 << "-2";
        QTest::newRow("10^9") << "10^9" << 1e9 << "1000000000";
        QTest::newRow("10^-9") << "10^-9" << 1e-9 << "0.000000001";
    }
    void powersKeepTheirDigits()
    {
        QFETCH(QString, formula);
        QFETCH(double, expected);
        QFETCH(QString, text);
        FormulaPage page;
        const TabulonValue v = evaluate(formula, page);
        // 1e-15 leaves room for just a few units in the last place of a double. Some room is
        // needed because numbers such as 1.1 and 0.001 have no exact binary form.
        QVERIFY2(closeTo(v.value, expected, 1e-15), qPrintable(QString::number(v.value, 'g', 17)));
        // The text a cell shows for the result.
        TabulonValue cell;
        // Both bounds are set before the text is rebuilt from them; two different bounds would
        // make the cell an interval instead of one number.
        cell.value = cell.upper = v.value;
        cell.rebuildText();
        QCOMPARE(cell.text, text);
    }

    void powerInFormulas()
    {
        FormulaPage page;
        // The bracket is divided out first, so the power receives the double nearest to one third
        // and has to recognise the fraction in it.
        QVERIFY(closeTo(evaluate(QStringLiteral("(-8)^(1/3)"), page).value, -2.0, 1e-9));
        QVERIFY(closeTo(evaluate(QStringLiteral("(-8)^(-1/3)"), page).value, -0.5, 1e-9));
        QVERIFY(closeTo(evaluate(QStringLiteral("10^-20"), page).value, 1e-20, 1e-12));
        QVERIFY(closeTo(evaluate(QStringLiteral("2^-3"), page).value, 0.125, 1e-9));
    }

    // A column raised to a power, row by row and all rows at once: each row gets the
    // power's own value.
    void columnPowers_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("expected");
        QTest::newRow("A^-20, A = 3") << "A^-20" << 3.0 << 1.0 / 3486784401.0;
        QTest::newRow("A^9, A = 10") << "A^9" << 10.0 << 1e9;
        QTest::newRow("2^A, A = -40") << "2^A" << -40.0 << 1.0 / 1099511627776.0;
    }
    void columnPowers()
    {
        QFETCH(QString, formula);
        QFETCH(double, a);
        QFETCH(double, expected);
        FormulaPage page;
        // Rows 0 and 1 get the same value: row 0 is read through evaluateColumns, and row 1 is
        // checked in the range result, past its first element.
        page.columns[0].setValue(0, a);
        page.columns[0].setValue(1, a);
        QVERIFY(closeTo(evaluate(formula, page).value, expected, 1e-12));
        TabulonEvaluate ev;
        ev.setFormula(formula);
        ev.toPostfix();
        double values[2] = { 0, 0 };
        ev.evaluateValues(page.array, 0, 2, 25, values);
        QVERIFY2(closeTo(values[1], expected, 1e-12), qPrintable(QString::number(values[1], 'g', 17)));
    }

    void columns()
    {
        FormulaPage page;
        page.columns[0].setValue(0, 3.0);  // A
        page.columns[1].setValue(0, 4.0);  // B
        page.columns[4].setValue(0, 5.0);  // E
        page.columns[17].setValue(0, 6.0); // R
        page.columns[24].setValue(0, 7.0); // Y
        page.columns[25].setValue(0, 8.0); // Z
        QCOMPARE(evaluate(QStringLiteral("2A"), page).value, 6.0);
        QCOMPARE(evaluate(QStringLiteral("(A)(B)"), page).value, 12.0);
        QCOMPARE(evaluate(QStringLiteral("-A"), page).value, -3.0);
        QCOMPARE(evaluate(QStringLiteral("A-B"), page).value, -1.0);
        QCOMPARE(evaluate(QStringLiteral("A*-B"), page).value, -12.0);
        // E, R and Y have token codes apart from the other letters (52, 54 and 53) and still have
        // to reach indices 4, 17 and 24: 5 + 6 + 7 + 8 = 26. Z is also the default target column
        // and can be read all the same.
        QCOMPARE(evaluate(QStringLiteral("e+r+y+z"), page).value, 26.0);
        // No times sign is inserted when the letter comes first: A and 2 are two separate operands
        // and the last one is the result, whereas 2A gives 6.
        QCOMPARE(evaluate(QStringLiteral("A2"), page).value, 2.0);
        QCOMPARE(evaluate(QStringLiteral("A>B"), page).value, 4.0);
        // Row index 4 has the row number 5, and the minus after ROW subtracts: 5 - 1 = 4.
        QCOMPARE(evaluate(QStringLiteral("ROW-1"), page, 4).value, 4.0);
        QCOMPARE(evaluate(QStringLiteral("@"), page, 0).value, 1.0);
        QCOMPARE(evaluate(QStringLiteral("@*2"), page, 9).value, 20.0);
        QCOMPARE(evaluate(QStringLiteral("@"), page, 9999).value, 10000.0);
    }

    void resultText()
    {
        FormulaPage page;
        page.columns[0].setText(0, QStringLiteral("10-20"));
        TabulonValue v = evaluate(QStringLiteral("A"), page);
        // A column reference reads the value alone: the lower bound of an interval.
        QCOMPARE(v.value, 10.0);
        QCOMPARE(v.upper, 10.0);
        QCOMPARE(v.text, QStringLiteral("10"));
        v = evaluate(QStringLiteral("1/4"), page);
        QCOMPARE(v.text, QStringLiteral("0.25"));
        // A null QString acts like an empty formula: the result is the number 0 with its text and
        // frequency, not an empty cell.
        v = evaluate(QString(), page);
        QCOMPARE(v.value, 0.0);
        QCOMPARE(v.text, QStringLiteral("0"));
        QCOMPARE(v.frequency, 1.0);
    }

    void missingPropagates()
    {
        FormulaPage page;
        // A is filled at row 1 alone, so its row 0 is missing for the cases below; C holds a
        // label, which reads as missing too.
        page.columns[0].setValue(1, 2.0);
        page.columns[1].setValue(0, Tbn_CALC_ERROR);
        page.columns[2].setText(0, QStringLiteral("label"));
        struct Case { const char *formula; int row; };
        // One missing operand settles the result: A*0 does not become 0, and A2 is missing
        // although its last operand is 2. The last two cases leave the page, whose rows run from 0
        // to 9999, and must read as missing instead of reaching outside the column.
        for (const Case &c : {Case{"A+1", 0}, Case{"A*0", 0}, Case{"1+2+A", 0}, Case{"A2", 0},
                              Case{"C+1", 0}, Case{"D", 5}, Case{"A", 10000}, Case{"A", -1}}) {
            const TabulonValue v = evaluate(QString::fromLatin1(c.formula), page, c.row);
            // Compared with == because the special values lie only tenths apart: 1000000000001.2
            // is missing and 1000000000001.4 an omitted argument.
            QVERIFY2(v.value == Tbn_MISSING_VALUE, c.formula);
            QCOMPARE(v.upper, Tbn_MISSING_VALUE);
            QCOMPARE(v.frequency, 0.0);
            QVERIFY(v.text.isEmpty());
        }
        // A failed calculation stored in a cell is an ordinary number, and so are the
        // other sentinels.
        QCOMPARE(evaluate(QStringLiteral("B+1"), page).value, 1000000000002.5);
        page.columns[3].setValue(0, Tbn_NO_RESULT);
        page.columns[4].setValue(0, Tbn_ARG_OMITTED);
        QCOMPARE(evaluate(QStringLiteral("D"), page).value, Tbn_NO_RESULT);
        QCOMPARE(evaluate(QStringLiteral("E-D"), page).value, Tbn_ARG_OMITTED - Tbn_NO_RESULT);
        QCOMPARE(evaluate(QStringLiteral("A+1"), page, 1).value, 3.0);
    }

    void rowByRowOverSparseColumn()
    {
        // Cells at rows 0, 2, 5 and 9999; rows read in increasing order and again
        // after cells were inserted before the rows already read.
        FormulaPage page;
        TabulonColumn3 &a = page.columns[0];
        a.setValue(0, 1.0);
        a.setValue(2, 3.0);
        a.setValue(5, 6.0);
        a.setValue(9999, 10000.0);
        // One evaluator serves all the reads, so whatever it keeps about its place in the column
        // is put to the test when the rows jump back or the column gains cells.
        TabulonEvaluate ev;
        ev.setFormula(QStringLiteral("A*2+@"));
        ev.toPostfix();
        auto at = [&](int row) {
            TabulonValue out;
            return ev.evaluateColumns(out, page.array, row, 1).value;
        };
        QCOMPARE(at(0), 3.0);
        QCOMPARE(at(1), Tbn_MISSING_VALUE);
        QCOMPARE(at(2), 9.0);
        QCOMPARE(at(3), Tbn_MISSING_VALUE);
        QCOMPARE(at(5), 18.0);
        QCOMPARE(at(9999), 30000.0);
        // Rows 1 and 3 were read as missing before and must now be found: 5 * 2 + 2 = 12 and 7 * 2
        // + 4 = 18. The rows around them keep their results.
        a.setValue(1, 5.0);
        a.setValue(3, 7.0);
        QCOMPARE(at(0), 3.0);
        QCOMPARE(at(1), 12.0);
        QCOMPARE(at(2), 9.0);
        QCOMPARE(at(3), 18.0);
        QCOMPARE(at(5), 18.0);
        QCOMPARE(at(2), 9.0);
    }

    // The values of a whole range at once are those of the rows one by one: plain
    // arithmetic read through arrays, anything else evaluated row by row.
    void valuesOfARange_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("plain");
        QTest::newRow("ten operators") << "A*2+B/3-A^3+B*A-4/B+A" << true;
        QTest::newRow("division by zero") << "A/C" << true;
        QTest::newRow("row numbers") << "@*@-1" << true;
        QTest::newRow("fraction powers") << "(A-40)^(1/3)+B^0.5" << true;
        QTest::newRow("large powers") << "B^A" << true;
        // Odd rows of D hold a word and even rows a number written as text, so missing and numeric
        // rows alternate.
        QTest::newRow("labels read missing") << "D+1" << true;
        QTest::newRow("numbers only") << "2+P" << true;
        QTest::newRow("one column") << "A" << true;
        // The formulas from here on are not plain, so evaluateValues has to take them row by row
        // and still give the same values. A lone operator without its left operand and an empty
        // formula belong to this group.
        QTest::newRow("a function") << "SQR(A)+B" << false;
        QTest::newRow("a comparison") << "(A>B)" << false;
        QTest::newRow("operator short of operands") << "*2" << false;
        QTest::newRow("empty") << "" << false;
    }
    void valuesOfARange()
    {
        QFETCH(QString, formula);
        QFETCH(bool, plain);
        FormulaPage page;
        // A has a gap on every seventh row, starting at row 3, and ends after row 299 except for
        // the cell at 9999.
        for (int r = 0; r < 300; ++r) {
            if (r % 7 != 3)
                page.columns[0].setValue(r, r * 0.37 - 11.0);
            // B cycles from -4 to 8 and is 0 at rows 4, 17, 30 and so on, which supplies zero
            // divisors and negative bases.
            page.columns[1].setValue(r, (r % 13) - 4.0);
            // C is 0 on every fifth row and tiny elsewhere: row 9 holds 9e-10, which counts as
            // zero in a division, and row 11 holds 1.1e-9, which divides.
            page.columns[2].setValue(r, r % 5 == 0 ? 0.0 : 1e-10 * r);
            page.columns[3].setText(r, r % 2 ? QStringLiteral("Tom") : QString::number(r));
        }
        page.columns[0].setValue(9999, 2.5);
        TabulonEvaluate ev;
        ev.setFormula(formula);
        ev.toPostfix();
        QCOMPARE(ev.isPlainArithmetic(), plain);
        struct Range { int first; int count; };
        // The ranges run from filled rows into empty ones, start in the middle of the page, begin
        // before row 0 and end after row 9999. The rows outside the page need a value in the
        // output as well.
        for (const Range range : {Range{0, 320}, Range{150, 40}, Range{-5, 12}, Range{9990, 20}}) {
            // Filled with -1 so that a slot the call leaves unwritten cannot pass for a missing
            // row.
            QVector<double> values(range.count, -1.0);
            ev.evaluateValues(page.array, range.first, range.count, 25, values.data());
            for (int i = 0; i < range.count; ++i) {
                const int row = range.first + i;
                TabulonValue out;
                const double expected = ev.evaluateColumns(out, page.array, row, 25).value;
                // NaN differs from itself, so two NaNs have to be accepted explicitly.
                QVERIFY2(values.at(i) == expected || (std::isnan(values.at(i)) && std::isnan(expected)),
                         qPrintable(QStringLiteral("row %1: %2 against %3").arg(row)
                                        .arg(values.at(i), 0, 'g', 17).arg(expected, 0, 'g', 17)));
            }
        }
    }

    // All rows at once against one row at a time, bit for bit, over random columns of
    // every row: ordinary numbers mixed with empty cells, zeros and divisors within
    // 1e-9 of zero, negative bases for fraction powers, numbers one below the missing
    // value (a sum that lands on it is missing from there on), the calculation error,
    // numbers whose products overflow, infinities and NaNs.
    void allRowsMatchRowByRow_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("ten operators") << "A*2+B/3-A^3+B*A-4/B+A" << 11u;
        QTest::newRow("column by column") << "(A-B)*(C+A)/(B-C)" << 12u;
        QTest::newRow("number on the left") << "2-A/3*B+1/C" << 13u;
        QTest::newRow("powers of a number") << "A^2+B^-2+C^3+A^-1" << 14u;
        QTest::newRow("fraction powers") << "A^(1/3)+B^0.6-C^(-2/3)+A^0.5" << 15u;
        QTest::newRow("column powers") << "A^B+2^C+B^C^A" << 16u;
        // A cell of 1000000000000.2 plus 1 gives 1000000000001.2, the missing value itself. The
        // range path has to notice this after the addition, not just when it reads the cells.
        QTest::newRow("landing on the missing value") << "A+1+B+C" << 17u;
        QTest::newRow("literal error value") << "A-1000000000001.5/C*B" << 18u;
        QTest::newRow("literal missing value") << "A+1000000000001.2*B" << 22u;
        // The bracket holds numbers alone, and its failed division takes part as a number: 2 + 12
        // - 1000000000001.5 = -999999999987.5, which then multiplies A.
        QTest::newRow("numbers folded") << "A*(2+3*4-5/0)+P^2" << 19u;
        QTest::newRow("row numbers") << "@/A-@^2" << 20u;
        // Eight operands wait on the stack before the first operator, the innermost times, can
        // run.
        QTest::newRow("deep") << "A-(B-(C-(A-(B-(C-(A*B))))))" << 21u;
    }
    void allRowsMatchRowByRow()
    {
        QFETCH(QString, formula);
        QFETCH(quint32, seed);
        // The fixed seed makes a failure repeatable with the same standard library; the
        // distributions may turn the same generator output into other numbers elsewhere.
        std::mt19937 gen(seed);
        std::uniform_int_distribution<int> pick(0, 19);
        std::uniform_real_distribution<double> uniform(-50.0, 50.0);
        const double specials[] = {0.0, -0.0, 1e-9, -1e-9, 1.1e-9, 1000000000000.2,
                                   Tbn_CALC_ERROR, -Tbn_CALC_ERROR, 1e200, -1e300,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(), -8.0, 2.0, 3.0};
        FormulaPage page;
        int nonFinite = 0;
        for (int c = 0; c < 3; ++c) {
            for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
                // One cell in 20 stays empty, 3 in 20 take a special value and the rest are
                // ordinary numbers. The index wraps at 16, so the first four specials come up
                // twice as often as the others.
                const int kind = pick(gen);
                if (kind == 0)
                    continue; // an empty cell
                const double x = kind < 4 ? specials[std::size_t(pick(gen)) % std::size(specials)]
                                          : uniform(gen);
                page.columns[c].setValue(row, x);
                // Counts what the column gives back rather than x, so a column that refused
                // infinities or NaNs would show up in the check below.
                nonFinite += !std::isfinite(page.columns[c].cellForRow(row).value);
            }
        }
        QVERIFY(nonFinite > 100); // the infinities and NaNs are in the cells

        TabulonEvaluate ev;
        ev.setFormula(formula);
        ev.toPostfix();
        // Without this the range call could fall back to single rows, and the comparison would
        // test the row path against itself.
        QVERIFY(ev.isPlainArithmetic());
        QVector<double> all(Tbn_MAX_ROWS);
        ev.evaluateValues(page.array, 0, Tbn_MAX_ROWS, 25, all.data());
        int missing = 0;
        for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
            TabulonValue out;
            const double one = ev.evaluateColumns(out, page.array, row, 25).value;
            // The bits are compared as integers because == takes 0.0 and -0.0 for equal and never
            // accepts a NaN, even an identical one.
            quint64 a = 0, b = 0;
            std::memcpy(&a, &all.at(row), sizeof a);
            std::memcpy(&b, &one, sizeof b);
            QVERIFY2(a == b, qPrintable(QStringLiteral("row %1: %2 against %3 row by row")
                                            .arg(row).arg(all.at(row), 0, 'g', 17).arg(one, 0, 'g', 17)));
            missing += one == Tbn_MISSING_VALUE;
        }
        // Makes sure that missing results really occurred, so that their spreading was compared as
        // well.
        QVERIFY(missing > 0);
    }

    // Rows 0..5 of a sparse column, worked by hand.
    void valuesOfASparseColumn()
    {
        FormulaPage page;
        page.columns[0].setValue(0, 1.0);
        page.columns[0].setValue(2, 3.0);
        page.columns[0].setValue(5, 6.0);
        TabulonEvaluate ev;
        ev.setFormula(QStringLiteral("A*2+@"));
        ev.toPostfix();
        QVERIFY(ev.isPlainArithmetic());
        double values[6];
        ev.evaluateValues(page.array, 0, 6, 1, values);
        const double expected[6] = {3.0, Tbn_MISSING_VALUE, 9.0, Tbn_MISSING_VALUE,
                                    Tbn_MISSING_VALUE, 18.0};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(values[i], expected[i]);
    }

    void pageDocument()
    {
        // A formula column filled the way the data table does it: rows 0 .. rowLimit - 1,
        // each result stored unless it is the no-result value.
        TabulonData3 page;
        for (int row = 0; row < 5; ++row)
            page.column(0)->setValue(row, row * 1.5);
        page.column(1)->setValue(1, 10.0);
        TabulonEvaluate ev;
        ev.setFormula(QStringLiteral("2A+@-B^2"));
        // At row 1 this is 2 * 1.5 + 2 - 10^2 = -95. B has a cell at that row alone, so the other
        // rows come out missing.
        ev.toPostfix();
        TabulonValue out;
        ev.evaluateFormula(out, &page, 0, 2);
        QCOMPARE(ev.rowLimit, 10000);
        for (int row = 0; row < 6; ++row) {
            // The same out object is used for each row, so an evaluation has to replace the value,
            // text and frequency left by the row before.
            ev.evaluateFormula(out, &page, row, 2);
            if (out.value != Tbn_NO_RESULT)
                page.column(2)->setCellValue(row, out);
        }
        QCOMPARE(page.column(2)->valueForRow(0).value, Tbn_MISSING_VALUE);
        QCOMPARE(page.column(2)->valueForRow(1).value, 2 * 1.5 + 2 - 100.0);
        QCOMPARE(page.column(2)->valueForRow(1).text, QStringLiteral("-95"));
        QCOMPARE(page.column(2)->valueForRow(1).frequency, 1.0);
        QCOMPARE(page.column(2)->valueForRow(2).value, Tbn_MISSING_VALUE);

        ev.setFormula(QStringLiteral("A*@"));
        ev.toPostfix();
        // Row index 4 holds 6.0 in A and has the row number 5, which gives 30; A ends there, so
        // row 5 is missing.
        QCOMPARE(ev.evaluateFormula(out, &page, 4, 3).value, 30.0);
        QCOMPARE(ev.evaluateFormula(out, &page, 5, 3).value, Tbn_MISSING_VALUE);
        // Without a page every column reads as empty.
        QCOMPARE(ev.evaluateFormula(out, nullptr, 4, 3).value, Tbn_MISSING_VALUE);
        ev.setFormula(QStringLiteral("7"));
        ev.toPostfix();
        QCOMPARE(ev.evaluateFormula(out, nullptr, 4, 3).value, 7.0);
    }

    void nullColumnsReadMissing()
    {
        TabulonEvaluate ev;
        ev.setFormula(QStringLiteral("A+1"));
        ev.toPostfix();
        TabulonValue out;
        // The braces set the column pointers to null. A formula that reads a column must then give
        // missing, while one made of numbers still computes.
        TbnColumnArray none{};
        QCOMPARE(ev.evaluateColumns(out, none, 0, 1).value, Tbn_MISSING_VALUE);
        ev.setFormula(QStringLiteral("2+1"));
        ev.toPostfix();
        QCOMPARE(ev.evaluateColumns(out, none, 0, 1).value, 3.0);
    }

    void longFormulas()
    {
        // 250 operands: the list keeps the first 99 tokens, 50 operands.
        FormulaPage page;
        page.columns[0].setValue(0, 1.0);
        QStringList parts;
        for (int i = 0; i < 250; ++i)
            parts << QStringLiteral("A");
        QCOMPARE(evaluate(parts.join(QLatin1Char('+')), page).value, 50.0);
        // 99 opening brackets, then numbers: nothing overflows.
        QCOMPARE(evaluate(QString(99, QLatin1Char('(')) + QStringLiteral("1+2"), page).value, 0.0);
        // The open brackets fill the rest of the list. An operator waiting under a bracket that is
        // not closed is dropped from the postfix list, so the power never runs and the 1 remains.
        QCOMPARE(evaluate(QStringLiteral("1^") + QString(300, QLatin1Char('(')), page).value, 1.0);
        // Numbers without operators: the last of the 50 that fit is the result.
        QStringList numbers;
        for (int i = 1; i <= 120; ++i)
            numbers << QString::number(i);
        // Each separator takes a slot of its own, so 99 slots hold 50 numbers and 49 separators,
        // and the number 50 is the last operand.
        QCOMPARE(evaluate(numbers.join(QLatin1Char(',')), page).value, 50.0);
        QCOMPARE(evaluate(numbers.join(QLatin1Char(')')), page).value, 50.0);
    }

    void placeholdersAreOperands()
    {
        // An omitted argument is the value 1000000000001.4 tagged as such.
        TbnValueStack stack;
        stack.reset();
        stack.pushValue(Tbn_ARG_OMITTED, TbnTokOmitted);
        QCOMPARE(stack.top()->columnTag, 98);
        QCOMPARE(stack.popValue(), Tbn_ARG_OMITTED);
        // Popping an empty stack is allowed and gives 0, for values, columns and whole cells, so
        // an operator short of operands cannot read outside the stack.
        QCOMPARE(stack.popValue(), 0.0);
        QCOMPARE(stack.popColumn(), 0);
        const TabulonValue empty = stack.popCell();
        QCOMPARE(empty.value, 0.0);
        QCOMPARE(empty.upper, 0.0);
    }

    void stackKeepsKindWithinOneEvaluation()
    {
        TbnValueStack stack;
        stack.reset();
        TabulonValue cell;
        cell.value = 4.0;
        cell.upper = 4.0;
        cell.text = QStringLiteral("4");
        cell.frequency = 3.0;
        cell.kind = TbnCellHighlighted;
        stack.pushCell(cell);
        QCOMPARE(stack.popValue(), 4.0);
        // This push reuses the position that the cell above has just left. It sets the value and
        // the text but not the kind or the frequency, so those of the earlier cell stay until
        // reset.
        stack.pushValue(8.0);
        TabulonValue v = stack.popCell();
        QCOMPARE(v.value, 8.0);
        QCOMPARE(v.text, QStringLiteral("8"));
        QCOMPARE(int(v.kind), int(TbnCellHighlighted));
        QCOMPARE(v.frequency, 3.0);
        // A new evaluation starts from fresh items.
        stack.reset();
        stack.pushValue(8.0);
        v = stack.popCell();
        QCOMPARE(int(v.kind), int(TbnCellNormal));
        QCOMPARE(v.frequency, 0.0);
        // Pushes past the last position are lost, never written out of bounds.
        for (int i = 0; i < 500; ++i)
            stack.pushValue(i);
        // The stack holds one item less than its capacity. The pushed values count from 0, so the
        // last one kept is Capacity - 2.
        QCOMPARE(stack.size(), TbnValueStack::Capacity - 1);
        QCOMPARE(stack.popValue(), double(TbnValueStack::Capacity - 2));
    }
};

// Supplies a main without a GUI application. The test class is declared in a .cpp, so the moc
// output has to be included after it or its meta-object code would not be linked.
QTEST_GUILESS_MAIN(TestFormulaEvaluate)
#include "tst_formulaevaluate.moc"
