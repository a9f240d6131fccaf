/*
 * Checks the statistics a TabulonColumn3 computes from typed texts, set values, frequencies and
 * class intervals against figures worked by hand, against NIST reference data and against a plain
 * reimplementation of the sort rule. Most tests load a column, run computeStatistics or
 * statisticValues, then compare public fields or the rows of the statistics table by index. The
 * quartile and percentile conventions are state shared by the whole program, so they are set
 * before a computation and reset after each test. Setters leave computed figures as they are, so a
 * test that edits a column computes again before reading them.
 */
#include <QtTest>

#include "tabuloncolumn3.h"
#include "tabuloncompatibility.h"
#include "tbnnumbertext.h"
#include "tbntestsupport.h"

#include <cmath>
#include <random>

namespace {

// A data column typed the way the data table writes it: one text a row from row 0.
void fill(TabulonColumn3 &col, const QList<double> &values)
{
    // The list index is the row, so later calls by row number refer to the same positions. Ten
    // fixed decimals are enough for the data used here, but a value such as 1e-300 would be typed
    // as 0; tests with such values enter them another way.
    for (int i = 0; i < values.size(); ++i)
        col.setText(i, QString::number(values.at(i), 'f', 10));
}

// Both ends are included: range(1, 9) gives nine values, and a start above the end gives an empty
// list.
QList<double> range(int from, int to)
{
    QList<double> v;
    for (int i = from; i <= to; ++i)
        v << i;
    return v;
}

// Sets the conventions for one test and puts the factory ones back afterwards.
struct Conventions
{
    // Writes straight into the settings object shared by all columns, so it has to be constructed
    // before the statistics are computed. It must also be a named local: an unnamed temporary
    // would be destroyed, and the settings reset, at the end of its own statement.
    Conventions(int quartile, int percentile)
    {
        tabulonCompatibility().CalcQuartile = quartile;
        tabulonCompatibility().CalcPercentile = percentile;
    }
    // Goes back to the defaults and not to the values found on construction, so nesting two of
    // these would lose the outer one's settings.
    ~Conventions() { tabulonCompatibility().resetToDefaults(); }
};

// The sorted copy as the insertion rule defines it, cell by cell in row order.
QList<int> insertionOrder(const QVector<TabulonCell> &cells, bool byLowerBound)
{
    // A slow linear insertion serves as the reference for the column's own sort. std::sort could
    // not stand in for it, because the rule is no strict ordering: with intervals 1-9 and 2-3 each
    // one lets the other pass, the first by its lower bound and the second by its upper, so the
    // result depends on the order of arrival.
    QList<TabulonCell> sorted;
    // Entries below this index are unmasked and sorted; those from it onwards are masked and stay
    // in row order.
    int unmaskedEnd = 0;
    for (const TabulonCell &c : cells) {
        // Only the low seven bits tell the kind. The top bit is a separate flag, so a masked cell
        // that carries it still counts as masked.
        if ((c.kind & 0x7F) == TbnCellMasked) {
            sorted.append(c);
            continue;
        }
        int i = 0;
        // The scan stops at the first entry that does not pass, so a cell lands in front of its
        // equals: the value 2 in rows 0 and 1 comes out as rows 1, 0. Without byLowerBound an
        // entry with no text also stops the scan, whatever its value.
        for (; i < unmaskedEnd; ++i) {
            const TabulonCell &e = sorted.at(i);
            const bool pass = byLowerBound
                ? e.value < c.value
                : ((e.value < c.value || e.upper < c.upper) && !e.text.isEmpty());
            if (!pass)
                break;
        }
        // At most unmaskedEnd, so the insertion pushes the masked tail back by one and never lands
        // inside it.
        sorted.insert(i, c);
        ++unmaskedEnd;
    }
    QList<int> rows;
    for (const TabulonCell &c : sorted)
        rows << c.row;
    return rows;
}

// Reads the sorted copy as it stands and does not build it, so the caller has to have the column
// sort itself first. Rows identify cells even when their values are equal.
QList<int> sortedRows(const TabulonColumn3 &col)
{
    QList<int> rows;
    for (const TabulonCell &c : col.sortedCells())
        rows << c.row;
    return rows;
}

// The tolerance scales with the expected value, which suits 1e-200 as well as 1e300. An expected 0
// leaves no tolerance and demands exactly 0, and a NaN on either side gives false.
bool closeTo(double actual, double expected, double relative)
{
    return std::fabs(actual - expected) <= relative * std::fabs(expected);
}

} // namespace

// Qt Test runs each private slot as a test and calls it once for every row of the function with
// the same name plus _data. Each run builds its own columns, so the compatibility settings are the
// only state that could leak from one to the next.
class TestStatistics : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and every data row, also after a failed one, so
    // changed conventions cannot reach the next run.
    void cleanup() { tabulonCompatibility().resetToDefaults(); }

    // The worked table: median, quartiles, percentiles and thirds under every convention.
    void workedQuartilesAndPercentiles_data()
    {
        // Quartile method 0 leaves the median out of both halves, 1 puts it into both when the
        // number of values is odd, and 2 takes P25 and P75. Percentile method 0 interpolates
        // between neighbours, 1 picks a value or the mean of two.
        QTest::addColumn<QList<double>>("data");
        QTest::addColumn<int>("quartileMethod");
        QTest::addColumn<int>("percentileMethod");
        QTest::addColumn<QList<double>>("quartiles");   // median, Q1, Q3
        QTest::addColumn<QList<double>>("percentiles"); // P25, P50, P75, P10, P90
        QTest::addColumn<QList<double>>("thirds");      // lower, upper

        const QList<double> nine = range(1, 9);
        const QList<double> ten = range(1, 10);
        const QList<double> seven{ 10, 4, 2, 9, 4, 7, 5 }; // typed out of order
        // Interpolation uses the zero-based position p * (count - 1): P10 of 1 to 9 lies at 0.8,
        // so 1 + 0.8 = 1.8. The discrete method uses p * count: 0.9 is rounded up to the first
        // value, 1.
        const QList<double> p9i{ 3, 5, 7, 1.8, 8.2 }, p9d{ 3, 5, 7, 1, 9 };
        // With ten values the discrete position of P10 is exactly 1, so the first and second
        // values are averaged to 1.5. P25 falls at 2.5 and is rounded up to the third value, 3.
        // Interpolated, P25 lies at 0.25 * 9 = 2.25, which gives 3.25.
        const QList<double> p10i{ 3.25, 5.5, 7.75, 1.9, 9.1 }, p10d{ 3, 5.5, 8, 1.5, 9.5 };
        // Sorted, the seven values are 2 4 4 5 7 9 10. Interpolated P10 lies at 0.6, so 2 + 0.6 *
        // 2 = 3.2, and P90 at 5.4, so 9 + 0.4 = 9.4.
        const QList<double> p7i{ 4, 5, 8, 3.2, 9.4 }, p7d{ 4, 5, 9, 2, 10 };

        // Without the median 5 the halves are 1 to 4 and 6 to 9, with middles 2.5 and 7.5. The
        // thirds hold 9 / 3 = 3 values each: 1 2 3 has the median 2 and 7 8 9 has 8.
        QTest::newRow("1-9 exclude interp") << nine << 0 << 0 << QList<double>{ 5, 2.5, 7.5 } << p9i << QList<double>{ 2, 8 };
        // With the median in both halves these are 1 to 5 and 5 to 9, so the quartiles move
        // inwards to 3 and 7.
        QTest::newRow("1-9 include interp") << nine << 1 << 0 << QList<double>{ 5, 3, 7 } << p9i << QList<double>{ 2, 8 };
        QTest::newRow("1-9 exclude discrete") << nine << 0 << 1 << QList<double>{ 5, 2.5, 7.5 } << p9d << QList<double>{ 2, 8 };
        QTest::newRow("1-9 P25/P75 interp") << nine << 2 << 0 << QList<double>{ 5, 3, 7 } << p9i << QList<double>{ 2, 8 };
        // An even count has no middle value to share, so including or excluding it gives the same
        // halves, 1 to 5 and 6 to 10. The size of a third is cut to a whole number: 10 / 3 gives
        // 3, so the upper third is 8 9 10.
        QTest::newRow("1-10 exclude interp") << ten << 0 << 0 << QList<double>{ 5.5, 3, 8 } << p10i << QList<double>{ 2, 9 };
        QTest::newRow("1-10 include discrete") << ten << 1 << 1 << QList<double>{ 5.5, 3, 8 } << p10d << QList<double>{ 2, 9 };
        // Under method 2 the quartiles follow the percentile convention as well, which is why this
        // row and the next one differ: 3.25 and 7.75 interpolated, 3 and 8 discrete.
        QTest::newRow("1-10 P25/P75 interp") << ten << 2 << 0 << QList<double>{ 5.5, 3.25, 7.75 } << p10i << QList<double>{ 2, 9 };
        QTest::newRow("1-10 P25/P75 discrete") << ten << 2 << 1 << QList<double>{ 5.5, 3, 8 } << p10d << QList<double>{ 2, 9 };
        // The halves around the median 5 are 2 4 4 and 7 9 10, so Q3 is 9. Including the 5 makes
        // the upper half 5 7 9 10 and Q3 the mean of 7 and 9, which is 8.
        QTest::newRow("seven exclude interp") << seven << 0 << 0 << QList<double>{ 5, 4, 9 } << p7i << QList<double>{ 3, 9.5 };
        QTest::newRow("seven include discrete") << seven << 1 << 1 << QList<double>{ 5, 4, 8 } << p7d << QList<double>{ 3, 9.5 };
        QTest::newRow("seven unknown method reads as include") << seven << 7 << 0 << QList<double>{ 5, 4, 8 } << p7i << QList<double>{ 3, 9.5 };
        QTest::newRow("seven P25/P75 discrete") << seven << 2 << 1 << QList<double>{ 5, 4, 9 } << p7d << QList<double>{ 3, 9.5 };
        // The smallest column that still has thirds: one value in each. P75 lies at 0.75 * 2 =
        // 1.5, halfway from 2 to 5, and P90 at 1.8, so 2 + 0.8 * 3 = 4.4.
        QTest::newRow("2 2 5 exclude") << QList<double>{ 2, 5, 2 } << 0 << 0 << QList<double>{ 2, 2, 5 }
                                       << QList<double>{ 2, 2, 3.5, 2, 4.4 } << QList<double>{ 2, 5 };
        // One value is every quantile of itself (R: quantile(7, p) = 7, fivenum(7) = 7 7 7 7 7);
        // a third of one value holds nothing.
        const QList<double> one{ 7 }, sevens{ 7, 7, 7, 7, 7 }, noThirds{ Tbn_MISSING_VALUE, Tbn_MISSING_VALUE };
        QTest::newRow("one value exclude interp") << one << 0 << 0 << QList<double>{ 7, 7, 7 } << sevens << noThirds;
        QTest::newRow("one value include discrete") << one << 1 << 1 << QList<double>{ 7, 7, 7 } << sevens << noThirds;
        QTest::newRow("one value P25/P75 interp") << one << 2 << 0 << QList<double>{ 7, 7, 7 } << sevens << noThirds;
        QTest::newRow("one value P25/P75 discrete") << one << 2 << 1 << QList<double>{ 7, 7, 7 } << sevens << noThirds;
    }
    void workedQuartilesAndPercentiles()
    {
        QFETCH(QList<double>, data);
        QFETCH(int, quartileMethod);
        QFETCH(int, percentileMethod);
        QFETCH(QList<double>, quartiles);
        QFETCH(QList<double>, percentiles);
        QFETCH(QList<double>, thirds);
        // Has to stand before computeStatistics, which reads the conventions while it works out
        // the quartiles and percentiles.
        Conventions conventions(quartileMethod, percentileMethod);
        TabulonColumn3 col;
        fill(col, data);
        // Receives the frequency table as a by-product of the computation. Most tests here ignore
        // it; maskedCellsStayOut checks its contents.
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        QCOMPARE(col.median, quartiles.at(0));
        QCOMPARE(col.lowerQuartile, quartiles.at(1));
        QCOMPARE(col.upperQuartile, quartiles.at(2));
        QCOMPARE(col.iqr, quartiles.at(2) - quartiles.at(1));
        // In the order of the "percentiles" list, which puts P10 and P90 last. The two have to
        // change together.
        const int at[5] = { 25, 50, 75, 10, 90 };
        for (int i = 0; i < 5; ++i) {
            // Interpolated figures such as 1.8 are not exact in binary, hence the relative
            // comparison. It would be useless for an expected 0, which none of the rows has.
            QVERIFY2(qFuzzyCompare(col.percentiles[at[i]], percentiles.at(i)),
                     qPrintable(QString("P%1 = %2").arg(at[i]).arg(col.percentiles[at[i]])));
        }
        QCOMPARE(col.lowerThirdMedian, thirds.at(0));
        QCOMPARE(col.upperThirdMedian, thirds.at(1));
        QCOMPARE(col.minimum, *std::min_element(data.begin(), data.end()));
        QCOMPARE(col.maximum, *std::max_element(data.begin(), data.end()));
    }

    // At most two values can share the title of mode, and they are shown in ascending order
    // whatever the typing order. Three tied values, or values that each occur once, read "No
    // mode".
    void modes_data()
    {
        QTest::addColumn<QList<double>>("data");
        QTest::addColumn<QString>("text");
        QTest::newRow("single mode") << QList<double>{ 2, 4, 4, 5, 7, 9, 10 } << "4";
        QTest::newRow("two modes") << QList<double>{ 2, 1, 2, 1, 3 } << "1 & 2";
        // Every distinct value is tied here, yet both are modes, because each occurs more than
        // once and there are only two of them.
        QTest::newRow("two modes of four") << QList<double>{ 1, 1, 2, 2 } << "1 & 2";
        QTest::newRow("all once") << QList<double>{ 1, 2, 3 } << "No mode";
        QTest::newRow("three tie") << QList<double>{ 1, 1, 2, 2, 3, 3 } << "No mode";
        // The tie of 1 and 2 at two occurrences has to be dropped once 3 reaches three; a search
        // that kept the earlier candidates would show several modes.
        QTest::newRow("a later higher count wins") << QList<double>{ 1, 1, 2, 2, 3, 3, 3 } << "3";
        QTest::newRow("decimals") << QList<double>{ 0.25, 0.25, 1.5 } << "0.25";
    }
    void modes()
    {
        QFETCH(QList<double>, data);
        QFETCH(QString, text);
        TabulonColumn3 col;
        fill(col, data);
        // No computeStatistics call is needed before this one: statisticValues brings the figures
        // up to date for itself.
        const QStringList values = col.statisticValues(0);
        QCOMPARE(values.at(11), text); // row 12, "Mode"
    }

    // The first reading is part of the setup: it leaves the mode 4 in the column's fields. After
    // the cells are cleared nothing is counted, and the next computation has to reset that mode
    // instead of showing it again.
    void emptyColumnHasNoStaleMode()
    {
        TabulonColumn3 col;
        fill(col, { 4, 4, 1 });
        QCOMPARE(col.statisticValues(0).at(11), QString("4"));
        col.setText(0, QString());
        col.setText(1, QString());
        col.setText(2, QString());
        QCOMPARE(col.statisticValues(0).at(11), QString("No mode"));
        QCOMPARE(col.n, 0);
    }

    // A column with nothing counted shows n = 0 and no number at all: "Mean 0" would
    // read as a result.
    void emptyColumnShowsNoNumbers_data()
    {
        // Four ways to have nothing to count: no cells, words, numbers that are all masked, and
        // formulas whose results are not finite.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("maskAll");
        QTest::newRow("no cells") << QStringList() << false;
        QTest::newRow("only words") << QStringList{"abc", "x"} << false;
        QTest::newRow("all masked") << QStringList{"3", "5"} << true;
        QTest::newRow("infinite and NaN") << QStringList{"1/0", "0/0"} << false;
    }
    void emptyColumnShowsNoNumbers()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, maskAll);
        TabulonColumn3 col;
        // The column has no title, so its letter serves as the name that the short variants are
        // expected to show even when there are no figures.
        col.setLetterIndex(2);
        for (int r = 0; r < texts.size(); ++r) {
            col.setText(r, texts.at(r));
            if (maskAll)
                col.setKind(r, TbnCellMasked);
        }
        const QStringList full = col.statisticValues(0);
        // The full label list begins with a heading that has no counterpart among the values, so
        // values.at(i) belongs to the label at i + 1. The lists of variants 1 and 2 have equal
        // lengths.
        QCOMPARE(full.size(), TabulonColumn3::statisticLabels(0).size() - 1);
        QCOMPARE(full.at(0), QString("0"));
        for (int i = 1; i < full.size(); ++i) {
            // The mode row is the one place with words in an empty column; rows after the first
            // are otherwise blank, headings included.
            if (i == 11)
                QCOMPARE(full.at(i), QString("No mode"));
            else
                QVERIFY2(full.at(i).isEmpty(), qPrintable(QString("row %1: %2").arg(i + 1).arg(full.at(i))));
        }
        for (int variant : {1, 2}) {
            const QStringList v = col.statisticValues(variant);
            QCOMPARE(v.size(), TabulonColumn3::statisticLabels(variant).size());
            QCOMPARE(v.at(1), col.displayName(false));
            // Starts at 2 because index 0 is the blank beside the heading and index 1 is the
            // column's name.
            for (int i = 2; i < v.size(); ++i)
                QVERIFY2(v.at(i).isEmpty(), qPrintable(v.at(i)));
        }
    }

    // A text whose value is not finite holds no number, as a word does.
    void nonFiniteTextsHoldNoNumber_data()
    {
        // Covers both infinities, an undefined quotient and a literal above the largest double,
        // about 1.8E308.
        QTest::addColumn<QString>("text");
        QTest::newRow("1/0") << "1/0";
        QTest::newRow("-1/0") << "-1/0";
        QTest::newRow("0/0") << "0/0";
        QTest::newRow("1E400") << "1E400";
    }
    void nonFiniteTextsHoldNoNumber()
    {
        QFETCH(QString, text);
        TabulonColumn3 col;
        col.setText(0, "2");
        col.setText(1, text);
        col.setText(2, "6");
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        // The cell keeps what was typed while its value becomes the missing marker, so the user
        // still sees the text. The figures come from 2 and 6 alone: mean 8 / 2 = 4. If an infinity
        // were counted, it would show up at once in the mean and in the minimum or maximum.
        QCOMPARE(col.cellForRow(1).text, text);
        QCOMPARE(col.cellForRow(1).value, Tbn_MISSING_VALUE);
        QCOMPARE(col.n, 2);
        QCOMPARE(col.mean, 4.0);
        QCOMPARE(col.maximum, 6.0);
        QCOMPARE(col.minimum, 2.0);
        const QStringList v = col.statisticValues(0);
        QCOMPARE(v.at(2), QString("4")); // mean
        QCOMPARE(v.at(5), QString("6")); // max
    }

    void weightsThroughFrequencies()
    {
        // The weighted column stands for 1 2 2 3, so the sum is 8, the squares add to 1 + 4 + 4 +
        // 9 = 18 and the mean is 2.
        TabulonColumn3 col;
        fill(col, { 1, 2, 3 });
        col.setFrequency(1, 2); // the value 2 counts twice
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        // The weights add up to 1 + 2 + 1 = 4, while count stays at the three cells that hold a
        // number.
        QCOMPARE(col.n, 4);
        QCOMPARE(col.count, 3);
        QCOMPARE(col.mean, 2.0);
        QCOMPARE(col.median, 2.0);
        QCOMPARE(col.modeCount, 1);
        QCOMPARE(col.modes[0], 2.0);
        QCOMPARE(col.sum, 8.0);
        QCOMPARE(col.sumOfSquares, 18.0);
        QCOMPARE(col.variance, 0.5); // (1 + 0 + 0 + 1) / 4
        // Ranks start at 0: rank 0 is the 1, ranks 1 and 2 are the 2s and rank 3 is the 3. One
        // rank past the end still gives the last value; beyond that, and below 0, the answer is
        // the missing marker.
        QCOMPARE(col.valueAtRank(2), 2.0);
        QCOMPARE(col.valueAtRank(3), 3.0);
        QCOMPARE(col.valueAtRank(4), 3.0); // k = n: the last value
        QCOMPARE(col.valueAtRank(5), Tbn_MISSING_VALUE);
        QCOMPARE(col.valueAtRank(-1), Tbn_MISSING_VALUE);

        // a weight of 0 leaves a value out, also at the ends
        col.setFrequency(0, 0);
        // The setter alone does not update the fields. With the 1 weighing nothing, 2 2 3 remain,
        // so the minimum rises to 2.
        col.computeStatistics(scratch);
        QCOMPARE(col.n, 3);
        QCOMPARE(col.minimum, 2.0);
        QCOMPARE(col.maximum, 3.0);
    }

    // Two halves of one value weigh one value: n 1 and the mean that value, not the
    // n 0 and mean 0 of a total cut to whole numbers at every step.
    void fractionalWeightsAddUpToTheTotal()
    {
        TabulonColumn3 col;
        TabulonCell half;
        // Equal lower and upper bounds make the cell a single value and not a class.
        half.value = half.upper = 4;
        half.text = "4";
        half.frequency = 0.5;
        // setCell stores a complete cell, which lets the test give the weight 0.5 directly without
        // typing it into a frequency column.
        col.setCell(0, half);
        col.setCell(1, half);
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        QCOMPARE(col.count, 2);
        QCOMPARE(col.n, 1.0);
        QCOMPARE(col.mean, 4.0);
        QCOMPARE(col.variance, 0.0);
        // The spread is 0 with a total weight of 1, but the sample SD would divide 0 by 0; it is
        // NaN in the field and "Not Available" in the table.
        QCOMPARE(col.populationSD, 0.0);
        QVERIFY(std::isnan(col.sampleSD)); // n - 1 = 0
        QCOMPARE(col.median, 4.0);
        const QStringList values = col.statisticValues(0);
        QCOMPARE(values.at(0), QString("1"));
        QCOMPARE(values.at(2), QString("4"));
        QCOMPARE(values.at(8), QString("Not Available")); // sample SD
    }

    // The mode is the value of the largest frequency as typed: 0.5 beats 0.3 and 0.2,
    // though none of them is a whole count.
    void modeOfRelativeFrequencies()
    {
        TabulonColumn3 col;
        // The user type together with the partner type tells the column that its frequencies are
        // typed beside single values. With TbnColumnGroup as the partner the values are classes
        // instead.
        col.setUserType(TbnColumnFrequency);
        col.partnerType = TbnColumnData;
        const char *const freqs[3] = { "0.5", "0.3", "0.2" };
        for (int row = 0; row < 3; ++row) {
            // Puts the values 1, 2 and 3 in rows 0 to 2, so the mode expected below is the value
            // that weighs 0.5. Cut to whole numbers, all three weights would be 0 and equal.
            col.setValueFromText(row, QString::number(row + 1));
            col.setFrequencyFromText(row, QString::fromLatin1(freqs[row]));
        }
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        QCOMPARE(col.modeCount, 1);
        QCOMPARE(col.modes[0], 1.0);
    }

    void hugeWeightsDoNotOverflowTheTotal()
    {
        TabulonColumn3 col;
        for (int i = 0; i < 3; ++i) {
            TabulonCell c;
            c.value = c.upper = i + 1;
            c.text = QString::number(i + 1);
            // One such weight is already far above the largest 32-bit int, 2147483647, so the
            // total and the ranks derived from it need a wider type.
            c.frequency = 1e12;
            col.setCell(i, c);
        }
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch); // the sanitizer build fails on an int overflow
        QCOMPARE(col.n, 3e12);
        QCOMPARE(col.median, 2.0); // ranks 1e12 .. 2e12 - 1 hold the 2s
        // The upper half begins at rank 1.5e12 and its middle lies near 2.25e12, past the last 2
        // at 2e12 - 1, so the quartile falls among the 3s.
        QCOMPARE(col.upperQuartile, 3.0);
    }

    // Frequencies as a teacher types them beside values 1, 2, 3. Every row but the
    // counts and the single values weighs them 1 : 3 : 4, so that (with w the shares
    // 1/8, 3/8, 4/8):
    //   mean       = 1/8 + 6/8 + 12/8                 = 19/8 = 2.375
    //   variance   = (1 + 12 + 36)/8 - (19/8)^2       = 392/64 - 361/64 = 31/64 = 0.484375
    //   mean |dev| = (1.375 + 3*0.375 + 4*0.625)/8    = 5/8
    //   geometric  = 2^(3/8) * 3^(4/8)
    //   running shares 1/8, 4/8, 1: the median is reached exactly at the end of the
    //   2s, (2 + 3)/2 = 2.5; a quarter and 40 % fall among the 2s, three quarters and
    //   70 % among the 3s.
    // The sample SD is sqrt(variance * n / (n - 1)); n 1 or less has none (NaN).
    void weightedFrequencies_data()
    {
        // A maskedRow of -1 means that no row is masked, and a NaN in sampleSD means that none is
        // expected. The five entries of "order" are compared by position with the array built at
        // the end of the test.
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("frequencies");
        QTest::addColumn<int>("maskedRow");
        QTest::addColumn<double>("n");
        QTest::addColumn<QString>("nText");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("variance");
        QTest::addColumn<double>("sampleSD");
        QTest::addColumn<double>("meanAbsDev");
        QTest::addColumn<double>("geometric");
        QTest::addColumn<QList<double>>("order"); // median, Q1, Q3, D4, D7

        const QList<double> v{ 1, 2, 3 };
        // The figures shared by the rows that weigh 1, 2 and 3 in the shares 1 : 3 : 4. Only n and
        // the sample SD depend on the absolute size of the weights, so the rows for halves,
        // relative frequencies and percentages differ in nothing else.
        const double m = 2.375, var = 0.484375, gm = std::pow(2, 0.375) * std::sqrt(3.0);
        const QList<double> order{ 2.5, 2, 3, 2, 3 };
        const double none = std::nan("");
        // Counts 2, 3, 5 (n 10): mean (2 + 6 + 15)/10 = 2.3, variance (2 + 12 + 45)/10 - 2.3^2
        // = 5.9 - 5.29 = 0.61, |dev| (2*1.3 + 3*0.3 + 5*0.7)/10 = 0.7; ranks 0-1 are 1s,
        // 2-4 2s, 5-9 3s: median (V4 + V5)/2 = 2.5, Q1 = V2 = 2, Q3 = V7 = 3, D4 at rank
        // 3.6 is 2, D7 at rank 6.3 is 3.
        QTest::newRow("whole numbers") << v << QStringList{ "2", "3", "5" } << -1 << 10.0 << "10" << 2.3 << 0.61
                                       << std::sqrt(0.61 * 10 / 9) << 0.7
                                       << std::pow(2, 0.3) * std::sqrt(3.0) << order;
        // The weights 0.5 + 1.5 + 2 make 4, so the sample SD uses the factor 4 / 3 although no
        // single step of the total is whole.
        QTest::newRow("halves") << v << QStringList{ "0.5", "1.5", "2" } << -1 << 4.0 << "4" << m << var
                                << std::sqrt(var * 4 / 3) << 0.625 << gm << order;
        // Shares that add up to exactly 1 leave n - 1 = 0, so there is no sample SD while the
        // other figures stay the same.
        QTest::newRow("relative frequencies") << v << QStringList{ "0.125", "0.375", "0.5" } << -1 << 1.0 << "1"
                                              << m << var << none << 0.625 << gm << order;
        QTest::newRow("percentages with decimals") << v << QStringList{ "12.5", "37.5", "50" } << -1 << 100.0
                                                   << "100" << m << var << std::sqrt(var * 100 / 99) << 0.625 << gm
                                                   << order;
        // A masked row of 10 weighing 5 stays out of everything.
        QTest::newRow("masked row") << QList<double>{ 1, 2, 10, 3 } << QStringList{ "0.5", "1.5", "5", "2" } << 2
                                    << 4.0 << "4" << m << var << std::sqrt(var * 4 / 3) << 0.625 << gm << order;
        // A total below 1 would make n - 1 negative, so no sample SD is expected. The quantiles
        // still have to find the only value, although half a weight fills no whole rank.
        QTest::newRow("one frequency of 0.5") << QList<double>{ 7 } << QStringList{ "0.5" } << -1 << 0.5 << "0.5"
                                              << 7.0 << 0.0 << none << 0.0 << 7.0
                                              << QList<double>{ 7, 7, 7, 7, 7 };
        // 3000000000 values: ranks 0 .. 999999999 are 1s, up to 1999999999 2s, then 3s.
        // Mean 2, variance (1 + 4 + 9)/3 - 4 = 2/3; median (V1499999999 + V1500000000)/2
        // = 2, Q1 = (V749999999 + V750000000)/2 = 1, Q3 = (V2249999999 + V2250000000)/2
        // = 3; D4 at rank 0.4 * 2999999999 = 1199999999.6 is 2, D7 at 2099999999.3 is 3.
        QTest::newRow("total past two thousand million")
            << v << QStringList{ "1000000000", "1000000000", "1000000000" } << -1 << 3e9 << "3000000000" << 2.0
            << 2.0 / 3 << std::sqrt(2.0 / 3 * 3e9 / (3e9 - 1)) << 2.0 / 3 << std::cbrt(6.0)
            << QList<double>{ 2, 1, 3, 2, 3 };
    }
    void weightedFrequencies()
    {
        QFETCH(QList<double>, values);
        QFETCH(QStringList, frequencies);
        QFETCH(int, maskedRow);
        QFETCH(double, n);
        QFETCH(QString, nText);
        QFETCH(double, mean);
        QFETCH(double, variance);
        QFETCH(double, sampleSD);
        QFETCH(double, meanAbsDev);
        QFETCH(double, geometric);
        QFETCH(QList<double>, order);
        // The expected quartiles and deciles are worked for excluded medians and interpolated
        // percentiles, so both are set here and do not depend on the defaults.
        const Conventions factory(0, 0);

        // A frequency column beside its data column, as the page keeps it.
        TabulonColumn3 col;
        col.setUserType(TbnColumnFrequency);
        col.partnerType = TbnColumnData;
        for (int row = 0; row < values.size(); ++row) {
            // Value and frequency go into the same row, which is what pairs them. The default six
            // digits of QString::number are enough because the values are small whole numbers.
            col.setValueFromText(row, QString::number(values.at(row)));
            col.setFrequencyFromText(row, frequencies.at(row));
        }
        if (maskedRow >= 0)
            col.setKind(maskedRow, TbnCellMasked);
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);

        // Relative above 1 and absolute below it: an expected 0, as for the variance of a single
        // value, still allows rounding noise of 1e-12, where a purely relative tolerance would
        // allow none.
        const auto close = [](double actual, double expected) {
            return std::fabs(actual - expected) <= 1e-12 * std::max(1.0, std::fabs(expected));
        };
        QCOMPARE(col.n, n);
        QVERIFY2(close(col.mean, mean), qPrintable(QString::number(col.mean, 'g', 17)));
        QVERIFY2(close(col.variance, variance), qPrintable(QString::number(col.variance, 'g', 17)));
        QVERIFY(close(col.populationSD, std::sqrt(variance)));
        // NaN is unequal to everything, itself included, so its presence has to be tested with
        // isnan and cannot go through close.
        if (std::isnan(sampleSD))
            QVERIFY2(std::isnan(col.sampleSD), qPrintable(QString::number(col.sampleSD)));
        else
            QVERIFY2(close(col.sampleSD, sampleSD), qPrintable(QString::number(col.sampleSD, 'g', 17)));
        QVERIFY2(close(col.meanAbsoluteDeviation, meanAbsDev),
                 qPrintable(QString::number(col.meanAbsoluteDeviation, 'g', 17)));
        QVERIFY2(close(col.geometricMean, geometric), qPrintable(QString::number(col.geometricMean, 'g', 17)));
        // the sums agree with n: mean = sum / n and variance = sum of squares / n - mean^2
        QVERIFY(close(col.sum, mean * n));
        // Follows from variance = squares / n - mean^2, solved for the squares. It ties the sum of
        // squares to figures already checked, so no data column of its own is needed.
        QVERIFY(close(col.sumOfSquares, (variance + mean * mean) * n));
        // In the order of the "order" column: median, Q1, Q3, then P40 and P70 as the fourth and
        // seventh deciles.
        const double got[5] = { col.median, col.lowerQuartile, col.upperQuartile, col.percentiles[40],
                                col.percentiles[70] };
        // Compared exactly: each expected figure is a typed value or the midpoint of two, and
        // interpolating between equal neighbours must not add a rounding error.
        for (int i = 0; i < 5; ++i)
            QVERIFY2(got[i] == order.at(i), qPrintable(QString("figure %1: %2").arg(i).arg(got[i], 0, 'g', 17)));
        QCOMPARE(col.iqr, order.at(2) - order.at(1));

        const QStringList shown = col.statisticValues(0);
        QCOMPARE(shown.at(0), nText);
        QCOMPARE(shown.at(8), std::isnan(sampleSD) ? QString("Not Available") : formatNumber(sampleSD, 8));
    }

    // The classes' midpoints weighted by fractional frequencies. 0-10 and 10-20 with 1.5
    // and 1: n 2.5, sum 1.5*5 + 15 = 22.5, squares 1.5*25 + 225 = 262.5, mean 22.5/2.5 = 9,
    // variance 262.5/2.5 - 81 = 24; the median lies where the running total reaches
    // 1.25, a 1.25/1.5 share into the first class: 25/3. Classes 30-40, 10-20, 20-30,
    // 50-60 with 12, 0, -3 (no weight) and 2.5: n 14.5, sum 420 + 137.5 = 557.5,
    // squares 12*1225 + 2.5*3025 = 22262.5, variance (22262.5*14.5 - 557.5^2)/14.5^2 =
    // 12000/210.25.
    void groupedFractionalFrequencies_data()
    {
        // Each class is typed as text, so these rows also test that "0-10" is read as an interval
        // with both its bounds.
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QStringList>("frequencies");
        QTest::addColumn<double>("n");
        QTest::addColumn<QString>("nText");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("variance");
        QTest::addColumn<double>("median"); // NaN: not checked
        // With fractional weights the median is found by its share of the class and not by rank:
        // half of 2.5 is 1.25, and 1.25 / 1.5 of the width 10 gives 8.33.
        QTest::newRow("halves") << QStringList{ "0-10", "10-20" } << QStringList{ "1.5", "1" } << 2.5 << "2.5"
                                << 9.0 << 24.0 << 25.0 / 3;
        QTest::newRow("classes out of order")
            << QStringList{ "30-40", "10-20", "20-30", "50-60" } << QStringList{ "12", "0", "-3", "2.5" } << 14.5
            << "14.5" << 557.5 / 14.5 << 12000 / 210.25 << std::nan("");
    }
    void groupedFractionalFrequencies()
    {
        QFETCH(QStringList, classes);
        QFETCH(QStringList, frequencies);
        QFETCH(double, n);
        QFETCH(QString, nText);
        QFETCH(double, mean);
        QFETCH(double, variance);
        QFETCH(double, median);
        TabulonColumn3 col;
        col.setUserType(TbnColumnFrequency);
        col.partnerType = TbnColumnGroup;
        for (int row = 0; row < classes.size(); ++row) {
            // The class text goes in as the row's value and the frequency beside it. The class
            // order may differ from the row order, as in the second data row.
            col.setValueFromText(row, classes.at(row));
            col.setFrequencyFromText(row, frequencies.at(row));
        }
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        QCOMPARE(col.n, n);
        QVERIFY(qFuzzyCompare(col.mean, mean));
        QVERIFY2(qFuzzyCompare(col.variance, variance), qPrintable(QString::number(col.variance, 'g', 17)));
        QVERIFY(qFuzzyCompare(col.populationSD, std::sqrt(variance)));
        // The correction n / (n - 1) takes the fractional total as it is: for 2.5 it is 2.5 / 1.5,
        // so the variance 24 becomes 40 under the root.
        QVERIFY(qFuzzyCompare(col.sampleSD, std::sqrt(variance * n / (n - 1))));
        if (!std::isnan(median))
            QVERIFY2(qFuzzyCompare(col.median, median), qPrintable(QString::number(col.median, 'g', 17)));
        const QStringList shown = col.statisticValues(0);
        QCOMPARE(shown.at(0), nText);
        QCOMPARE(shown.at(2), formatNumber(mean, 8));
        QCOMPARE(shown.at(13), formatNumber(variance, 8));
    }

    // Rows 3 to 5 hold 3, 3 and -50. If they were counted, the 3s would tie with the 2s for the
    // mode and -50 would become the minimum, so a leak shows in several figures.
    void maskedCellsStayOut()
    {
        TabulonColumn3 col;
        fill(col, { 1, 2, 2, 3, 3, -50 });
        col.setKind(3, TbnCellMasked);
        col.setKind(4, TbnCellMasked);
        col.setKind(5, TbnCellMasked | 0x80);
        col.setKind(5, TbnCellMasked); // the top bit stays, the cell stays masked
        // After the computation this holds one entry for each distinct unmasked value: 1 once and
        // 2 twice.
        QList<TabulonCell> table;
        col.computeStatistics(table);
        QCOMPARE(col.n, 3);
        QCOMPARE(col.count, 3);
        QCOMPARE(col.valueCount, 3);
        QCOMPARE(col.sum, 5.0);
        QCOMPARE(col.minimum, 1.0); // a masked -50 is not the minimum
        QCOMPARE(col.maximum, 2.0);
        QCOMPARE(col.median, 2.0);
        // neither in the frequency table nor in the modes
        QCOMPARE(table.size(), 2);
        QCOMPARE(table.at(0).value, 1.0);
        QCOMPARE(table.at(1).value, 2.0);
        QCOMPARE(table.at(1).frequency, 2.0);
        QCOMPARE(col.modeCount, 1);
        QCOMPARE(col.modes[0], 2.0);
        // the sorted copy keeps masked cells behind the others
        QCOMPARE(col.sortedCells().size(), 6);
        // Three unmasked cells take the positions 0 to 2, so position 3 is the first masked one.
        // The flag bit is removed before the comparison because row 5 was given it above.
        QCOMPARE((col.sortedCells().at(3).kind & 0x7F), int(TbnCellMasked));
    }

    void frequencyTableGroupsAndHighlights()
    {
        TabulonColumn3 col;
        fill(col, { 1.0, 1.05, 1.2, 3, 3.05 });
        // A word adds no entry, so the table keeps its three groups: 1, 1.2 and 3.
        col.setText(5, "label");
        col.setKind(4, TbnCellHighlighted);
        QList<TabulonCell> table;
        // The first argument is the width within which values join a group. A group carries the
        // value of its first member, and one highlighted member is enough to highlight it.
        const int size = col.frequencyTable(0.1, table);
        QCOMPARE(size, 3);
        QCOMPARE(table.at(0).value, 1.0);
        QCOMPARE(table.at(0).frequency, 2.0); // 1 and 1.05
        QCOMPARE(table.at(1).value, 1.2);     // measured from 1, not from 1.05
        QCOMPARE(table.at(2).value, 3.0);
        QCOMPARE(table.at(2).frequency, 2.0);
        QCOMPARE(int(table.at(2).kind), int(TbnCellHighlighted)); // 3.05 is highlighted
        QCOMPARE(int(table.at(0).kind), int(TbnCellNormal));
        // Nothing here asked for a sort: building the table makes the sorted copy as a by-product.
        QVERIFY(col.isSortedReady());

        TabulonColumn3 empty;
        QList<TabulonCell> none;
        // An empty column returns 1 although the table gets no entries, so the return value must
        // not be used as the length of the list.
        QCOMPARE(empty.frequencyTable(0, none), 1);
        QVERIFY(none.isEmpty());
    }

    // No computeMoments or invalidateStatistics stands between the edits and the tables:
    // frequencyTable has to notice changed cells on its own.
    void frequencyTableAfterEdits()
    {
        TabulonColumn3 col;
        fill(col, { 5, 1, 3, 3, 2 });
        QList<TabulonCell> first;
        QCOMPARE(col.frequencyTable(0, first), 4);
        // QList shares its data until one side writes, so this copy costs nothing now. It would
        // reveal a later table that was written into the shared storage.
        const QList<TabulonCell> kept = first; // a caller holds on to a table
        col.setText(1, "3");
        col.setText(4, "3");
        QList<TabulonCell> second;
        // The cells are now 5 3 3 3 3, so the table shrinks from four entries to two and leftovers
        // of the longer one must not appear.
        QCOMPARE(col.frequencyTable(0, second), 2);
        QCOMPARE(second.at(0).value, 3.0);
        QCOMPARE(second.at(0).frequency, 4.0);
        QCOMPARE(second.at(1).value, 5.0);
        QCOMPARE(kept.size(), 4); // untouched by the new table
        QCOMPARE(kept.at(0).value, 1.0);
        QCOMPARE(kept.at(2).frequency, 2.0);
        second[0].frequency = 99; // changing a handed-out table changes nothing inside
        QList<TabulonCell> third;
        col.frequencyTable(0, third);
        QCOMPARE(third.at(0).frequency, 4.0);
        col.setText(5, "7");
        col.frequencyTable(0, third); // grows again over its old entries
        QCOMPARE(third.size(), 3);
        QCOMPARE(third.at(2).value, 7.0);
    }

    // Random columns are compared with insertionOrder, first after a fresh sort and then after
    // small and large edits, where a sort that reuses earlier work could go wrong. Comparing rows
    // and not values also exposes equal cells that were swapped.
    void sortedCopyFollowsTheInsertionRule()
    {
        // The seed is fixed and the output of mt19937 is laid down by the C++ standard, so a
        // failing round comes back on the next run.
        std::mt19937 gen(7);
        for (int round = 0; round < 40; ++round) {
            // Every fourth round orders by the lower bound alone. Those rounds have odd numbers,
            // so they also receive the interval texts that case 3 adds.
            const bool groupFrequency = round % 4 == 3;
            TabulonColumn3 col;
            if (groupFrequency) {
                col.setUserType(TbnColumnFrequency);
                col.partnerType = TbnColumnGroup;
            }
            const int size = 5 + int(gen() % 60);
            for (int i = 0; i < size; ++i) {
                // Up to 64 writes spread over 200 rows leave gaps and hit some rows more than
                // once, so cells are overwritten as well as added.
                const int row = int(gen() % 200);
                switch (gen() % 9) {
                case 0: col.setText(row, "label"); break;
                case 1: col.setText(row, "x"); col.setText(row, QString()); break; // empty cell
                case 2: col.setText(row, QString::number(gen() % 5)); col.setKind(row, TbnCellMasked); break;
                // The second number may be smaller than the first, as in 4-1, which also feeds
                // reversed intervals to the comparison.
                case 3: if (round % 2) col.setText(row, QString("%1-%2").arg(gen() % 5).arg(gen() % 9)); break;
                case 4: col.setValueFromText(row, QString::number(gen() % 5)); break; // may have no text
                default: col.setText(row, QString::number(gen() % 6)); break;
                }
            }
            // Row 300 is out of reach of the random rows above, so each column starts with at
            // least one unmasked number. The sorted copy of a column without any counted cell is
            // empty and would not match the reference.
            col.setText(300, "2");
            col.computeMoments();
            col.buildSortedList();
            QCOMPARE(sortedRows(col), insertionOrder(col.cells(), groupFrequency));

            // edits after a sort: a few cells, then many, masking and unmasking
            for (int edit = 0; edit < 6; ++edit) {
                // The first four passes change one to three cells, the last two make 40 changes,
                // so both light and heavy editing of an already sorted column are covered.
                const int changes = edit < 4 ? 1 + int(gen() % 3) : 40;
                for (int c = 0; c < changes; ++c) {
                    // Reaches past row 300, so an edit can also extend the column.
                    const int row = int(gen() % 320);
                    switch (gen() % 4) {
                    case 0: col.setKind(row, (gen() % 2) ? TbnCellMasked : TbnCellNormal); break;
                    case 1: col.setText(row, "label"); break;
                    default: col.setText(row, QString::number(gen() % 7)); break;
                    }
                }
                col.computeMoments();
                col.buildSortedList();
                QCOMPARE(sortedRows(col), insertionOrder(col.cells(), groupFrequency));
                QList<TabulonCell> table;
                col.frequencyTable(0, table); // the sorted copy holds the current cells
                for (const TabulonCell &e : col.sortedCells()) {
                    // Looked up through the row stored in the sorted entry. Order alone would not
                    // reveal an entry that sits in the right place but still carries the value,
                    // text or kind from before an edit.
                    const TabulonCell now = col.cellForRow(e.row);
                    QCOMPARE(e.value, now.value);
                    QCOMPARE(e.text, now.text);
                    QCOMPARE(int(e.kind), int(now.kind));
                }
            }
        }
    }

    // The mean is (2 * 5 + 3 * 15 + 5 * 25) / 10 = 18, with each class represented by its
    // midpoint, while minimum and maximum come from the outer bounds 0 and 30. The mode is the
    // midpoint of the class with the highest frequency.
    void groupedClasses()
    {
        TabulonColumn3 col;
        col.setUserType(TbnColumnFrequency);
        col.partnerType = TbnColumnGroup;
        // Each entry is lower bound, upper bound, frequency. Rows that run out of class order
        // would show false gaps or overlaps if neighbours were compared by row.
        const double classes[3][3] = { { 20, 30, 5 }, { 0, 10, 2 }, { 10, 20, 3 } }; // rows out of class order
        for (int i = 0; i < 3; ++i) {
            col.setInterval(i, classes[i][0], classes[i][1]);
            col.setFrequency(i, int(classes[i][2]));
        }
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        QCOMPARE(col.n, 10);
        QCOMPARE(col.mean, 18.0); // midpoints 5, 15, 25
        QCOMPARE(col.variance, 61.0); // (2·169 + 3·9 + 5·49) / 10
        QCOMPARE(col.sum, 180.0);
        QCOMPARE(col.minimum, 0.0);
        QCOMPARE(col.maximum, 30.0);
        QCOMPARE(col.range, 30.0);
        QCOMPARE(col.modeCount, 1);
        QCOMPARE(col.modes[0], 25.0);
        QVERIFY(!col.noPositiveFrequency);
        QVERIFY(!col.classGaps);
        QVERIFY(!col.classOverlaps);
        QVERIFY(!col.unequalClassWidths);
        // spread values: 2.5 7.5 | 11.67 15 18.33 | 21 23 25 27 29
        QVERIFY(qFuzzyCompare(col.median, (18 + 1.0 / 3 + 21) / 2));
        // Order statistics spread a class's values over the middles of equal parts: three values
        // in 10-20 sit at 10 + 10/6, 15 and 20 - 10/6. The lower half holds the first five values,
        // and its middle one is 10 + 5/3.
        QVERIFY(qFuzzyCompare(col.lowerQuartile, 10 + 5.0 / 3));
        QCOMPARE(col.upperQuartile, 25.0);
        QCOMPARE(col.lowerThirdMedian, 7.5); // t = 3: ranks 1 and 8
        QCOMPARE(col.upperThirdMedian, 27.0);
        // the statistics table shows the grouped figures, not those of the bounds
        const QStringList values = col.statisticValues(0);
        // The mean of the midpoints appears as "18" in the table, so the text and the field come
        // from the same grouped computation.
        QCOMPARE(values.at(2), QString("18"));
        QCOMPARE(values.at(3), formatNumber(col.median, 8));
    }

    void classFlags_data()
    {
        QTest::addColumn<QList<double>>("bounds"); // lower, upper pairs; -1 upper = none
        QTest::addColumn<bool>("gaps");
        QTest::addColumn<bool>("overlaps");
        QTest::addColumn<bool>("unequal");
        QTest::addColumn<double>("maximum");
        // Nothing covers 10 to 15, while both widths are 10, so the gap flag must be raised alone.
        // Each of the next two rows raises a single flag in the same way.
        QTest::newRow("gap") << QList<double>{ 0, 10, 15, 25 } << true << false << false << 25.0;
        QTest::newRow("overlap") << QList<double>{ 0, 10, 5, 15 } << false << true << false << 15.0;
        QTest::newRow("unequal") << QList<double>{ 0, 10, 10, 30 } << false << false << true << 30.0;
        // An open class borrows the width of its neighbour: after 0-10 the class from 10 ends at
        // 20, so it causes no gap and no unequal width.
        QTest::newRow("open last class") << QList<double>{ 0, 10, 10, -1 } << false << false << false << 20.0;
        QTest::newRow("open first class") << QList<double>{ 0, -1, 10, 20 } << false << false << false << 20.0;
        // 0.3 - 0.1 and 0.5 - 0.3 are both 0.2 as typed (not in binary); the open class
        // after 0.1-0.3 ends 0.2 above 0.3, at 0.5 itself
        QTest::newRow("decimal widths") << QList<double>{ 0.1, 0.3, 0.3, 0.5 } << false << false << false << 0.5;
        QTest::newRow("decimal open last class")
                << QList<double>{ 0.1, 0.3, 0.3, -1 } << false << false << false << 0.5;
        // Real widths of 0.1 and 0.2 must still count as unequal: the tolerance that absorbs
        // binary rounding may not swallow a true difference.
        QTest::newRow("decimal widths, one wider")
                << QList<double>{ 0.7, 0.8, 0.8, 1.0 } << false << false << true << 1.0;
    }
    void classFlags()
    {
        QFETCH(QList<double>, bounds);
        QFETCH(bool, gaps);
        QFETCH(bool, overlaps);
        QFETCH(bool, unequal);
        QFETCH(double, maximum);
        TabulonColumn3 col;
        col.setUserType(TbnColumnFrequency);
        col.partnerType = TbnColumnGroup;
        for (int i = 0; i < bounds.size() / 2; ++i) {
            const double upper = bounds.at(2 * i + 1);
            // Negative upper bounds occur in no real class of this data, so -1 can stand for an
            // open end; it becomes the missing marker before it reaches the column.
            col.setInterval(i, bounds.at(2 * i), upper < 0 ? Tbn_MISSING_VALUE : upper);
            // Two classes of 4 give n = 8 in every data row, which is why n needs no column of its
            // own.
            col.setFrequency(i, 4);
        }
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        QCOMPARE(col.classGaps, gaps);
        QCOMPARE(col.classOverlaps, overlaps);
        QCOMPARE(col.unequalClassWidths, unequal);
        // Compared with == because QCOMPARE on doubles tolerates small differences and would
        // accept a bound just beside 0.5.
        QVERIFY2(col.maximum == maximum, qPrintable(QString::number(col.maximum, 'g', 17)));
        QCOMPARE(col.n, 8);
        QVERIFY(col.median > 0 && col.median < maximum); // the spread never runs off
    }

    // The bounds of a class without weight still set the maximum, although nothing is counted. The
    // flag lets a caller tell this case from a column with data.
    void groupedWithoutFrequencies()
    {
        TabulonColumn3 col;
        col.setUserType(TbnColumnFrequency);
        col.partnerType = TbnColumnGroup;
        col.setInterval(0, 0, 10);
        col.setFrequency(0, 0);
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        QVERIFY(col.noPositiveFrequency);
        QCOMPARE(col.maximum, 10.0);
        QCOMPARE(col.n, 0);
    }

    void twoPassVariance()
    {
        TabulonColumn3 a;
        // In binary the mean of three 0.1 can differ from 0.1 in the last digit. A variance taken
        // as mean square minus squared mean may then fall just below 0, and its root would be NaN.
        fill(a, { 0.1, 0.1, 0.1 });
        QList<TabulonCell> scratch;
        a.computeStatistics(scratch);
        QVERIFY(!std::isnan(a.populationSD));
        QVERIFY(!std::isnan(a.sampleSD));
        QVERIFY(a.sampleSD < 1e-15);

        TabulonColumn3 b;
        // The squares are near 1e18, where neighbouring doubles lie 128 apart, so subtracting them
        // would lose a variance of 2/3. Deviations from the mean are -1, 0 and 1, which gives 2/3
        // for the population and 2 / 2 = 1 for the sample.
        fill(b, { 1000000001, 1000000002, 1000000003 });
        b.computeStatistics(scratch);
        QCOMPARE(b.variance, 2.0 / 3.0);
        QCOMPARE(b.sampleSD, 1.0);
        QCOMPARE(b.meanAbsoluteDeviation, 2.0 / 3.0);
    }

    // Values near the ends of the double range whose spread still fits in one: the
    // moments are numbers, and only those beyond the range (the variance and sum of
    // squares of 1e300-sized values) are missing. Worked by hand: for +-1e300 and
    // +-5e299 the mean is 0, the squares add to 2.5e600, so the population SD is
    // sqrt(6.25e599) = 2.5e299 sqrt(10) and the sample SD sqrt(2.5e600 / 3).
    void momentsNearTheEndsOfTheRange_data()
    {
        QTest::addColumn<QList<double>>("values");      // class bounds in pairs when grouped
        QTest::addColumn<QList<double>>("frequencies"); // empty: every value once
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("populationSD");
        QTest::addColumn<double>("sampleSD");
        QTest::addColumn<double>("meanDeviation");
        QTest::addColumn<double>("sum");
        QTest::addColumn<double>("variance");
        QTest::addColumn<double>("sumOfSquares");
        // Marks the expectations that lie beyond a double: squares of about 1e600 do not fit below
        // 1.8e308, so the column has to report them as missing and not as infinite.
        const double M = Tbn_MISSING_VALUE;
        // The absolute deviations add up to 3e300 over four values, hence the mean deviation
        // 7.5e299.
        QTest::newRow("1e300 typed as digits")
            << QList<double>{ 1e300, -1e300, 5e299, -5e299 } << QList<double>{} << false << 0.0
            << 2.5e299 * std::sqrt(10.0) << 1e300 * std::sqrt(2.5 / 3) << 7.5e299 << 0.0 << M << M;
        // 1e300 once and -5e299 three times: mean -1.25e299; deviations 1.125e300 and
        // -3.75e299 give squares 1.265625e600 + 3 x 1.40625e599 = 1.6875e600.
        QTest::newRow("weighted 1e300")
            << QList<double>{ 1e300, -5e299 } << QList<double>{ 1, 3 } << false << -1.25e299
            << std::sqrt(4.21875e599) << 7.5e299 << 5.625e299 << -5e299 << M << M;
        // Class midpoints -1e300 and 1e300.
        QTest::newRow("grouped 1e300")
            << QList<double>{ -1.5e300, -5e299, 5e299, 1.5e300 } << QList<double>{ 1, 1 } << true << 0.0
            << 1e300 << 1e300 * std::sqrt(2.0) << 1e300 << 0.0 << M << M;
        // The squares (about 1e-600) vanish in a double; the SDs do not.
        QTest::newRow("1e-300") << QList<double>{ 1e-300, -1e-300, 5e-301, -5e-301 } << QList<double>{}
                                << false << 0.0 << 2.5e-301 * std::sqrt(10.0) << 1e-300 * std::sqrt(2.5 / 3)
                                << 7.5e-301 << 0.0 << 0.0 << 0.0;
    }

    void momentsNearTheEndsOfTheRange()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, frequencies);
        QFETCH(bool, grouped);
        TabulonColumn3 col;
        // Typed as a teacher would: digits for large numbers, an exponent for small ones.
        const auto typed = [](double v) {
            // Both forms give back the same double when read: all digits of a large whole number,
            // or 17 significant digits with an exponent. The helper fill would turn 1e-300 into 0
            // with its ten decimals.
            return std::fabs(v) >= 1 ? QString::number(v, 'f', 0) : QString::number(v, 'E', 16);
        };
        if (grouped) {
            col.setUserType(TbnColumnFrequency);
            col.partnerType = TbnColumnGroup;
            // Takes the values two at a time as lower and upper bound, so the frequency list has
            // one entry for each pair.
            for (int i = 0; 2 * i + 1 < values.size(); ++i) {
                col.setInterval(i, values.at(2 * i), values.at(2 * i + 1));
                col.setFrequency(i, frequencies.at(i));
            }
        } else {
            for (int i = 0; i < values.size(); ++i)
                col.setText(i, typed(values.at(i)));
            // Does nothing for an empty list; a typed number then keeps the weight 1 it starts
            // with.
            for (int i = 0; i < frequencies.size(); ++i)
                col.setFrequency(i, frequencies.at(i));
        }
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        const auto near = [](double actual, double expected) {
            // A relative tolerance on 0 would be 0 anyway, and the missing marker has to match
            // exactly, since a large number close to it would be a wrong result.
            if (expected == 0 || tbnIsMissing(expected))
                return actual == expected;
            return std::fabs(actual - expected) <= 1e-12 * std::fabs(expected);
        };
        const auto text = [](double v) { return QString::number(v, 'g', 17); };
        QFETCH(double, mean);
        QFETCH(double, populationSD);
        QFETCH(double, sampleSD);
        QFETCH(double, meanDeviation);
        QFETCH(double, sum);
        QFETCH(double, variance);
        QFETCH(double, sumOfSquares);
        QVERIFY2(near(col.mean, mean), qPrintable(text(col.mean)));
        QVERIFY2(near(col.populationSD, populationSD), qPrintable(text(col.populationSD)));
        QVERIFY2(near(col.sampleSD, sampleSD), qPrintable(text(col.sampleSD)));
        QVERIFY2(near(col.meanAbsoluteDeviation, meanDeviation), qPrintable(text(col.meanAbsoluteDeviation)));
        QVERIFY2(near(col.sum, sum), qPrintable(text(col.sum)));
        QVERIFY2(near(col.variance, variance), qPrintable(text(col.variance)));
        QVERIFY2(near(col.sumOfSquares, sumOfSquares), qPrintable(text(col.sumOfSquares)));

        // The statistics table shows numbers, and no number for what does not fit.
        const QStringList shown = col.statisticValues(0);
        // The expected text is built from the computed field, so this checks how the table prints
        // the SD and not its value, which was checked above.
        QCOMPARE(shown.at(7), tbnValueText(col.populationSD)); // the digits of a tiny SD shown
        QCOMPARE(shown.at(8), tbnValueText(col.sampleSD));
        // The rows for the mean, both SDs, the variance, the mean deviation, the sum and the sum
        // of squares, counted from 0.
        for (int i : { 2, 7, 8, 13, 16, 17, 18 }) {
            QVERIFY2(!shown.at(i).contains(QLatin1String("nan"), Qt::CaseInsensitive)
                         && !shown.at(i).contains(QLatin1String("inf"), Qt::CaseInsensitive)
                         && !shown.at(i).startsWith(QLatin1String("1000000000001")),
                     qPrintable(QString("%1: %2").arg(i).arg(shown.at(i))));
        }
        if (tbnIsMissing(variance))
            QCOMPARE(shown.at(13), QString("Not Available"));
    }

    // The texts of statistics that are no finite number read "Not Available", never the
    // text of an infinite or undefined number; the quartiles of one value are that value.
    void statisticTexts_data()
    {
        // The index counts within the chosen variant's own list, so the same figure moves: the
        // sample SD is entry 8 in the full table and entry 7 in the two short ones.
        QTest::addColumn<QList<double>>("data");
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const QList<double> seven{ 7 };
        QTest::newRow("one value: sample SD") << seven << 0 << 8 << "Not Available";
        QTest::newRow("one value: IQR") << seven << 0 << 9 << "0";
        QTest::newRow("one value: upper quartile") << seven << 0 << 14 << "7";
        QTest::newRow("one value: lower quartile") << seven << 0 << 15 << "7";
        // P1 stands at index 41, so P25 is at 40 + 25 = 65.
        QTest::newRow("one value: P25") << seven << 0 << 65 << "7";
        QTest::newRow("one value, short: sample SD") << seven << 1 << 7 << "Not Available";
        QTest::newRow("one value, median summary: sample SD") << seven << 2 << 7 << "Not Available";
        QTest::newRow("one value, median summary: IQR") << seven << 2 << 8 << "0";
        QTest::newRow("one value, median summary: Q3") << seven << 2 << 9 << "7";
        QTest::newRow("one value, median summary: Q1") << seven << 2 << 10 << "7";
        // The range of -1E308 and 1E308 is beyond a double.
        const QList<double> ends{ 1e308, -1e308 };
        // The difference 2e308 exceeds the largest double, about 1.8e308, and would be infinite
        // although both ends are ordinary numbers.
        QTest::newRow("range beyond a double") << ends << 0 << 6 << "Not Available";
        QTest::newRow("range beyond a double, short") << ends << 1 << 5 << "Not Available";
        // A mean below 0.0001 keeps its digits: the mean of 1e-9 and 3e-9 is 2e-9.
        QTest::newRow("small mean") << QList<double>{ 1e-9, 3e-9 } << 0 << 2 << "0.000000002";
    }
    void statisticTexts()
    {
        QFETCH(QList<double>, data);
        QFETCH(int, variant);
        QFETCH(int, index);
        QFETCH(QString, text);
        TabulonColumn3 col;
        for (int i = 0; i < data.size(); ++i) {
            // Sets the number itself, with no typed text to parse, and gives it the weight 1 on
            // the next line.
            col.setValue(i, data.at(i));
            col.setFrequency(i, 1);
        }
        const QStringList values = col.statisticValues(variant);
        QCOMPARE(values.at(index), text);
        for (const QString &v : values)
            QVERIFY2(!v.contains(QLatin1String("nan"), Qt::CaseInsensitive)
                         && !v.contains(QLatin1String("inf"), Qt::CaseInsensitive),
                     qPrintable(v));
    }

    void geometricMean_data()
    {
        // Covers size and sign. The result exists when the product of the values has a real root
        // of that degree; a zero makes the whole mean 0.
        QTest::addColumn<QList<double>>("data");
        QTest::addColumn<double>("expected"); // NaN: not available
        QTest::newRow("1 to 100") << range(1, 100) << 37.992689344834325; // (100!)^(1/100)
        QTest::newRow("2 and 8") << QList<double>{ 2, 8 } << 4.0;
        QTest::newRow("a zero") << QList<double>{ 3, 0, 5 } << 0.0;
        // The product is -16 with two values, and -16 has no real square root.
        QTest::newRow("negative product") << QList<double>{ -8, 2 } << std::nan("");
        QTest::newRow("positive product of negatives") << QList<double>{ -2, -8 } << 4.0;
        // With a single value the root is of degree 1, so a negative number is its own geometric
        // mean.
        QTest::newRow("one negative value") << QList<double>{ -8 } << -8.0;
        // The plain product would be 1e-600, which vanishes to 0 in a double, so the mean cannot
        // be found by multiplying first and taking the root afterwards.
        QTest::newRow("tiny values") << QList<double>{ 1e-200, 1e-200, 1e-200 } << 1e-200;
    }
    void geometricMean()
    {
        QFETCH(QList<double>, data);
        QFETCH(double, expected);
        TabulonColumn3 col;
        for (int i = 0; i < data.size(); ++i) {
            col.setValue(i, data.at(i));
            col.setFrequency(i, 1);
        }
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        // NaN fails every comparison, so this case is tested apart, together with the text the
        // table shows for it.
        if (std::isnan(expected)) {
            QVERIFY(std::isnan(col.geometricMean));
            QCOMPARE(col.statisticValues(0).at(12), QString("Not Available"));
        } else {
            QVERIFY2(closeTo(col.geometricMean, expected, 1e-13) || col.geometricMean == expected,
                     qPrintable(QString::number(col.geometricMean, 'g', 17)));
        }
    }

    // A third holds the whole part of count / 3 values, which is 0 for one or two values. The
    // fields must then carry the missing marker, while the median of 4 and 6 is still 5.
    void thirdsNeedThreeValues()
    {
        TabulonColumn3 two;
        fill(two, { 4, 6 });
        QList<TabulonCell> scratch;
        two.computeStatistics(scratch);
        QCOMPARE(two.lowerThirdMedian, Tbn_MISSING_VALUE);
        QCOMPARE(two.upperThirdMedian, Tbn_MISSING_VALUE);
        QCOMPARE(two.median, 5.0);

        TabulonColumn3 one;
        fill(one, { 4 });
        one.computeStatistics(scratch);
        QCOMPARE(one.lowerThirdMedian, Tbn_MISSING_VALUE);
    }

    void singleValue()
    {
        TabulonColumn3 col;
        fill(col, { 7 });
        const QStringList v = col.statisticValues(0);
        // The layout behind the loops below: 20 general rows, ten deciles at 20 to 29, a heading
        // at 30, nine classes at 31 to 39, a heading at 40 and a hundred percentiles at 41 to 140.
        QCOMPARE(v.size(), 141);
        QCOMPARE(v.at(3), QString("7")); // median
        for (int i = 20; i < 30; ++i)
            QCOMPARE(v.at(i), QString("7")); // deciles
        // Neighbouring bounds coincide when there is one value, so all nine classes read as empty
        // intervals from 7 to 7.
        for (int i = 31; i < 40; ++i)
            QCOMPARE(v.at(i), QString("7 <= x < 7"));
        for (int i = 41; i < 141; ++i)
            QCOMPARE(v.at(i), QString("7"));
        QCOMPARE(v.at(9), QString("0"));  // IQR
        QCOMPARE(v.at(14), QString("7")); // Q3: the value itself, as every percentile
        QCOMPARE(v.at(15), QString("7")); // Q1
        QVERIFY(std::isnan(col.sampleSD));
        QCOMPARE(col.variance, 0.0);
    }

    // Every value of the statistics table for 1, 2, 3, 4, 5, worked by hand.
    void fullValueList()
    {
        TabulonColumn3 col;
        fill(col, { 3, 1, 5, 2, 4 });
        const QStringList v = col.statisticValues(0);
        // The squared deviations add up to 10, so the variance is 2, the population SD sqrt(2) and
        // the sample SD sqrt(10 / 4). Q1 and Q3 are the middles of 1 2 and 4 5, the mean deviation
        // is 6 / 5 and the geometric mean the fifth root of 120. Blank entries stand beside
        // headings.
        QStringList expected{ "5", "", "3", "3", "1", "5", "4", "1.41421356", "1.58113883", "3", "",
                              "No mode", "2.60517108", "2", "4.5", "1.5", "1.2", "15", "55", "" };
        // deciles: P(10i) = 1 + 0.4i
        expected << "1.4" << "1.8" << "2.2" << "2.6" << "3" << "3.4" << "3.8" << "4.2" << "4.6" << "5" << "";
        // These are the minimum, P4, P11, P23, P40, P60, P77, P89, P96 and the maximum. With P(i)
        // = 1 + 0.04i, P4 is 1.16 and P23 is 1.92.
        const QStringList bounds{ "1", "1.16", "1.44", "1.92", "2.6", "3.4", "4.08", "4.56", "4.84", "5" };
        // Ten bounds make nine rows, each from one bound up to the next.
        for (int k = 1; k <= 9; ++k)
            expected << bounds.at(k - 1) + " <= x < " + bounds.at(k);
        expected << "";
        // Built from whole numbers and divided once, so no error builds up from adding 0.04
        // repeatedly. The ten-digit general format drops trailing zeros: i = 25 gives "2".
        for (int i = 1; i <= 100; ++i) // P(i) = 1 + 0.04i
            expected << QString::number((100 + 4 * i) / 100.0, 'g', 10);
        QCOMPARE(v.size(), 141);
        for (int i = 0; i < 141; ++i)
            QVERIFY2(v.at(i) == expected.at(i),
                     qPrintable(QString("row %1: %2 != %3").arg(i + 1).arg(v.at(i), expected.at(i))));
    }

    void labelsAndVariants()
    {
        const QStringList full = TabulonColumn3::statisticLabels(0);
        // One more than the 141 values, because of the heading at index 0. A label's index here is
        // therefore one higher than that of its value.
        QCOMPARE(full.size(), 142);
        QCOMPARE(full.at(0), QString("TabulonColumn"));
        QCOMPARE(full.at(1), QString("n"));
        QCOMPARE(full.at(3), QString("\"Mean\"   x_"));
        QCOMPARE(full.at(10), QString("\"IQR\"   Q\\3 - Q\\1"));
        QCOMPARE(full.at(19), QString("\"Sum of Squares\"   SIx2"));
        QCOMPARE(full.at(21), QString("D\\1"));
        QCOMPARE(full.at(30), QString("D\\10"));
        QCOMPARE(full.at(32), QString("S\\1"));
        QCOMPARE(full.at(41), QString("\"+ Percentiles\""));
        QCOMPARE(full.at(141), QString("P\\100"));
        // An unknown variant falls back to the full table instead of giving an empty list.
        QCOMPARE(TabulonColumn3::statisticLabels(-3), full);

        TabulonColumn3 col;
        // Letters are counted from 0, so 4 stands for E.
        col.setLetterIndex(4);
        fill(col, { 1, 2, 3, 4 });
        const QStringList l1 = TabulonColumn3::statisticLabels(1);
        const QStringList v1 = col.statisticValues(1);
        QCOMPARE(l1.size(), 8);
        // In the short variants labels and values share one index, because the values carry a
        // blank entry for the heading.
        QCOMPARE(v1.size(), 8);
        QCOMPARE(l1.at(6), QString("\"Population SD\"   si\\x"));
        QCOMPARE(v1.at(0), QString());
        QCOMPARE(v1.at(1), QString("E")); // untitled column E
        QCOMPARE(v1.at(2), QString("2.5"));
        QCOMPARE(v1.at(7), QString("1.29099445")); // sqrt(5/3)

        // the median summary pairs every label with its value
        const QStringList l2 = TabulonColumn3::statisticLabels(2);
        const QStringList v2 = col.statisticValues(2);
        QCOMPARE(l2.size(), 11);
        QCOMPARE(v2.size(), 11);
        QCOMPARE(v2.at(1), QString("E"));
        QCOMPARE(l2.at(2), QString("\"Median\""));
        QCOMPARE(v2.at(2), QString("2.5"));
        QCOMPARE(l2.at(6), QString("\"Population SD\"   si\\x"));
        // The squared deviations of 1 2 3 4 add up to 5: divided by 4 they give 1.25 for the
        // population, divided by 3 the 5/3 of the sample SD.
        QCOMPARE(v2.at(6), QString("1.11803399")); // sqrt(1.25)
        QCOMPARE(l2.at(7), QString("\"Sample SD\"   s\\x"));
        QCOMPARE(v2.at(7), QString("1.29099445"));
        QCOMPARE(l2.at(8), QString("\"IQR\"   Q\\3 - Q\\1"));
        QCOMPARE(v2.at(8), QString("2")); // Q1 1.5, Q3 3.5
        QCOMPARE(l2.at(10), QString("\"Lower Quartile\"   Q\\1"));
        QCOMPARE(v2.at(10), QString("1.5"));

        // A title replaces the letter as the name, and it shows in the next call without any
        // invalidation.
        col.title = "Height";
        QCOMPARE(col.statisticValues(1).at(1), QString("Height"));
    }

    // The cached getters compute only while the statistics are marked stale. Whoever edits cells
    // must call invalidateStatistics, or the old figures keep being returned.
    void cachedGettersSkipWorkWhileFresh()
    {
        TabulonColumn3 col;
        fill(col, { 2, 4 });
        QList<TabulonCell> scratch;
        QCOMPARE(col.cachedMean(scratch), 3.0);
        QVERIFY(!col.isStatisticsStale());
        col.setText(2, "9"); // setters do not mark the statistics stale
        // The 9 is already in the column, but the cached mean is still that of 2 and 4.
        QCOMPARE(col.cachedMean(scratch), 3.0);
        col.invalidateStatistics();
        QCOMPARE(col.cachedMean(scratch), 5.0);
        // Around the mean 5 the squared deviations are 9, 1 and 16, together 26 for three values.
        QCOMPARE(col.cachedPopulationSD(scratch), std::sqrt(26.0 / 3.0));
    }

    void positionsOfValues()
    {
        TabulonColumn3 col;
        col.setText(0, "a");
        col.setText(1, "3");
        col.setText(2, "4");
        col.setText(3, "5");
        col.setKind(3, TbnCellMasked);
        // This step alone is enough for the positions and for taking the weight from the word in
        // row 0; neither the sort nor the quantiles are needed.
        col.computeMoments();
        QCOMPARE(col.firstPosition, 0); // the position of the first value, minus 1
        QCOMPARE(col.lastPosition, 2);  // the last unmasked value
        // The difference 2 - 0, which is the number of rows from the first value in row 1 to the
        // last unmasked one in row 2.
        QCOMPARE(col.positionSpan, 2);
        QCOMPARE(col.cellForRow(0).frequency, 0.0); // no number, no weight
    }

    // Odd numbers and weights from formulas or files: no crash, no undefined behaviour
    // (the sanitizer build checks), and the sorted copy keeps every cell.
    void oddValuesAndWeights()
    {
        // Mixes undefined and infinite numbers, ends of the range whose difference overflows, both
        // zeros, the missing marker and 1e-320, which is below the smallest normal double.
        const double odd[] = { std::nan(""), HUGE_VAL, -HUGE_VAL, 1e308, -1e308, 0.0, -0.0,
                               Tbn_MISSING_VALUE, 2e12, 1e-320, -3.5 };
        const double weights[] = { std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -2, 0.5, 0, 1, 3 };
        std::mt19937 gen(99);
        for (int round = 0; round < 60; ++round) {
            TabulonColumn3 col;
            if (round % 3 == 1) {
                col.setUserType(TbnColumnFrequency);
                col.partnerType = TbnColumnGroup;
            }
            for (int i = 0; i < 25; ++i) {
                TabulonCell c;
                c.value = odd[gen() % std::size(odd)];
                // Two draws in three make a single value; the rest take an unrelated upper bound,
                // which may lie below the lower one or be NaN.
                c.upper = (gen() % 3) ? c.value : odd[gen() % std::size(odd)];
                c.text = (gen() % 4) ? QString("t") : QString();
                c.frequency = weights[gen() % std::size(weights)];
                c.kind = quint8(gen() % 4);
                // Stores the cell as it is. Typed text would not do here, because a non-finite
                // result is turned into the missing marker before it reaches the statistics.
                col.setCell(int(gen() % 40), c);
            }
            for (int q = 0; q < 3; ++q) {
                // Lives for one pass of the loop, so each quartile method is set and reset in
                // turn, with the percentile method alternating by round.
                Conventions conventions(q, round % 2);
                QList<TabulonCell> scratch;
                const QStringList values = col.statisticValues(0);
                QCOMPARE(values.size(), 141);
                // The sorted copy has to keep masked, blank and odd cells as well; it is empty
                // only when the column has no counted cell at all.
                QCOMPARE(col.sortedCells().size(), col.count > 0 ? col.cells().size() : 0);
                // The results are ignored on purpose: the calls probe ranks below 0, at the start
                // and possibly past the end for problems while reading.
                for (int k = -1; k <= 3; ++k)
                    col.valueAtRank(k);
                col.frequencyTable(0.5, scratch);
            }
        }
    }

    void momentsOfACopyLeaveTheOriginal()
    {
        TabulonColumn3 a;
        a.setText(0, "x"); // no number: weight 1 until the moments are computed
        a.setText(1, "4");
        TabulonColumn3 b;
        // Computing the moments changes cells, since a word loses its weight. The copy therefore
        // has to work on cells of its own, or the change would reach the original.
        b.assign(a);
        b.computeMoments();
        QCOMPARE(b.cellForRow(0).frequency, 0.0);
        // Still the starting weight, because no moments were computed for the original.
        QCOMPARE(a.cellForRow(0).frequency, 1.0);
        QCOMPARE(b.n, 1);
        QCOMPARE(b.mean, 4.0);
    }

    // Certified values of NIST's univariate reference sets, to the digits a sound
    // method reaches from the typed decimals (see the data's README); the mean's text
    // shows the certified digits and no rounding noise.
    void nistReferenceSets_data()
    {
        QTest::addColumn<QString>("file");
        // The number of decimal digits that must agree: 14 becomes a relative tolerance of 1e-14
        // for both standard deviations.
        QTest::addColumn<double>("sdDigits");
        QTest::newRow("NumAcc1") << "NumAcc1.txt" << 14.0;
        QTest::newRow("NumAcc2") << "NumAcc2.txt" << 14.0;
        QTest::newRow("NumAcc3") << "NumAcc3.txt" << 14.0;
        QTest::newRow("NumAcc4") << "NumAcc4.txt" << 14.0;
        QTest::newRow("Michelso") << "Michelso.txt" << 14.0;
        QTest::newRow("Lew") << "Lew.txt" << 14.0;
        QTest::newRow("Lottery") << "Lottery.txt" << 14.0;
        QTest::newRow("Mavro") << "Mavro.txt" << 14.0;
    }
    void nistReferenceSets()
    {
        QFETCH(QString, file);
        QFETCH(double, sdDigits);
        QFile f(TbnTest::dataPath("nist/" + file));
        QVERIFY2(f.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(f.fileName()));
        TabulonColumn3 col;
        double certMean = 0, certSD = 0;
        int certN = 0, row = 0;
        // Finds header lines made of a # sign, one of the three names and a plain decimal number.
        // Other # lines do not match and are skipped, and an exponent would not be read.
        const QRegularExpression certified("^#\\s+(n|mean|sd)\\s+(-?[0-9.]+)");
        while (!f.atEnd()) {
            const QString line = QString::fromLatin1(f.readLine()).trimmed();
            if (line.startsWith('#')) {
                const QRegularExpressionMatch m = certified.match(line);
                if (m.hasMatch()) {
                    if (m.captured(1) == "n")
                        certN = m.captured(2).toInt();
                    else if (m.captured(1) == "mean")
                        certMean = m.captured(2).toDouble();
                    else
                        certSD = m.captured(2).toDouble();
                }
            } else if (!line.isEmpty()) {
                // The line goes in as text, so reading the decimals is part of what is tested. The
                // row advances on data lines alone, which leaves no gaps for headers or blank
                // lines.
                col.setText(row++, line);
            }
        }
        // If the header was not recognised, both numbers are still 0 and the test stops here
        // instead of comparing with nothing.
        QVERIFY(certN > 0 && certSD > 0);
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        QCOMPARE(col.n, certN);
        QVERIFY2(closeTo(col.mean, certMean, 1e-13),
                 qPrintable(QString::number(col.mean, 'g', 17)));
        // Compares the displayed form too: rounding noise in the mean would show as extra digits
        // that the certified value does not have.
        QCOMPARE(formatNumber(col.mean, 8), formatNumber(certMean, 8));
        QVERIFY2(closeTo(col.sampleSD, certSD, std::pow(10.0, -sdDigits)),
                 qPrintable(QString::number(col.sampleSD, 'g', 17)));
        // The files give the sample SD, so the population SD follows from it through the factor
        // sqrt((n - 1) / n).
        const double pop = certSD * std::sqrt((certN - 1.0) / certN);
        QVERIFY(closeTo(col.populationSD, pop, std::pow(10.0, -sdDigits)));
    }
};

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
