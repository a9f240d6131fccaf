// A column of values weighed by the frequency column to its right, typed into the data
// table: the values' statistics are those the frequency column shows, under every
// convention of the preferences, whatever the frequencies are (whole counts, halves,
// percentages, relative frequencies, counts past the int range, zeros, a masked row).
// The expected figures are worked out by hand in the comments of each row.

#include "tbndatatable.h"
#include "tbnstattable.h"

#include "tabuloncompatibility.h"
#include "tabulondata3.h"
#include "tbntablepage.h"
#include "tbntestsupport.h"

#include <QtTest>

namespace {

using Page = TbnTest::TablePage;
using TbnTest::type;

constexpr int A = 0, B = 1;

// A page with its data table and statistics table, column B made a frequency column
// before anything is typed.
struct Bench : TbnTest::TableWithStatistics
{
    Bench()
    {
        page.col(B).setUserType(TbnColumnFrequency);
        table.refreshColumnTypes(-1);
    }
    // Worked out afresh: the conventions of the preferences change between readings.
    QHash<QString, QString> statisticsOf(int column)
    {
        page.col(A).invalidateStatistics();
        page.col(B).invalidateStatistics();
        return TableWithStatistics::statisticsOf(column);
    }
};

// Restores the factory conventions when a test ends, passed or not.
struct Conventions
{
    ~Conventions() { tabulonCompatibility().resetToDefaults(); }
};

} // namespace

class TestWeighedValues : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TbnTest::clearSettings(); }

    void statistics_data();
    void statistics();
};

void TestWeighedValues::statistics_data()
{
    QTest::addColumn<QStringList>("values");      // column A, rows 0..
    QTest::addColumn<QStringList>("frequencies"); // column B, beside them
    QTest::addColumn<int>("maskedRow");           // a row whose two cells are masked, or -1
    QTest::addColumn<bool>("countsFirst");        // the frequencies typed before the values
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("median");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("sum");

    const QStringList oneTwoThree{ "1", "2", "3" };
    // 1 twice, 2 five times, 3 three times: n 10, sum 2 + 10 + 9 = 21, mean 2.1; ranks 4
    // and 5 (from 0) are both 2.
    QTest::newRow("whole counts") << oneTwoThree << QStringList{ "2", "5", "3" } << -1 << false << "10"
                                  << "2.1" << "2" << "1" << "3" << "21";
    QTest::newRow("whole counts typed first") << oneTwoThree << QStringList{ "2", "5", "3" } << -1 << true
                                              << "10" << "2.1" << "2" << "1" << "3" << "21";
    // Halves: 10 weighs 1.5, 20 weighs 2.5: n 4, sum 15 + 50 = 65, mean 16.25; half
    // the total, 2, is reached inside the 20s.
    QTest::newRow("halves") << QStringList{ "10", "20" } << QStringList{ "1.5", "2.5" } << -1 << false << "4"
                            << "16.25" << "20" << "10" << "20" << "65";
    // Percentages: n 100, sum 12.5 + 75 + 150 = 237.5, mean 2.375; the running total
    // reaches 50 exactly at the end of the 2s: median (2 + 3) / 2.
    QTest::newRow("percentages") << oneTwoThree << QStringList{ "12.5", "37.5", "50" } << -1 << false << "100"
                                 << "2.375" << "2.5" << "1" << "3" << "237.5";
    // Relative frequencies: the same shares of a total of 1.
    QTest::newRow("relative frequencies") << oneTwoThree << QStringList{ "0.125", "0.375", "0.5" } << -1 << false
                                          << "1" << "2.375" << "2.5" << "1" << "3" << "2.375";
    // Some below 1 and a zero: 10·0.5 + 20·1.5 + 40·2.5 + 50·0.25 = 147.5 over
    // n 4.75 gives 31.0526315789...; half of n, 2.375, lies inside the 40s; 30 weighs
    // nothing, 10 and 50 are the extremes.
    QTest::newRow("one below 1 and a zero")
        << QStringList{ "10", "20", "30", "40", "50" } << QStringList{ "0.5", "1.5", "0", "2.5", "0.25" } << -1
        << false << "4.75" << "31.05263158" << "40" << "10" << "50" << "147.5";
    // Zeros around one count: only 2, four times.
    QTest::newRow("zeros") << oneTwoThree << QStringList{ "0", "4", "0" } << -1 << false << "4" << "2" << "2"
                           << "2" << "2" << "8";
    // Counts past the int range: n 4000000000, sum 5E9 + 18E9 = 23E9, mean 5.75; the
    // middle ranks 1999999999 and 2000000000 both fall among the 6s.
    QTest::newRow("counts past the int range")
        << QStringList{ "5", "6" } << QStringList{ "1000000000", "3000000000" } << -1 << false << "4000000000"
        << "5.75" << "6" << "5" << "6" << "23000000000";
    // Row 1 masked: 1 twice and 3 three times: n 5, sum 11, mean 2.2, rank 2 is a 3.
    QTest::newRow("masked row") << oneTwoThree << QStringList{ "2", "5", "3" } << 1 << false << "5" << "2.2" << "3"
                                << "1" << "3" << "11";
}

// The value column and its frequency column show the same statistics, and they are the
// weighted data's as computed by hand.
void TestWeighedValues::statistics()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, frequencies);
    QFETCH(int, maskedRow);
    QFETCH(bool, countsFirst);
    QFETCH(QString, n);
    QFETCH(QString, mean);
    QFETCH(QString, median);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(QString, sum);

    Conventions restore;
    Bench b;
    for (int row = 0; row < values.size(); ++row) {
        if (countsFirst) {
            type(b.table, row, B, frequencies.at(row));
            type(b.table, row, A, values.at(row));
        } else {
            type(b.table, row, A, values.at(row));
            type(b.table, row, B, frequencies.at(row));
        }
    }
    // Leave the last cell typed, so that its commit is done.
    b.table.setCurrentCell(values.size() + 1, A);
    if (maskedRow >= 0) {
        b.table.clearSelection();
        b.table.selectRange(maskedRow, A, maskedRow, B, 0, true);
        b.table.toggleMask();
        b.table.clearSelection();
    }

    for (int quartiles : { 0, 1, 2 }) {
        for (int percentiles : { 0, 1 }) {
            tabulonCompatibility().CalcQuartile = quartiles;
            tabulonCompatibility().CalcPercentile = percentiles;
            const QString convention = QStringLiteral("quartiles %1, percentiles %2").arg(quartiles).arg(percentiles);
            const QHash<QString, QString> ofValues = b.statisticsOf(A);
            const QHash<QString, QString> ofFrequencies = b.statisticsOf(B);
            QVERIFY(!ofValues.isEmpty());
            QCOMPARE(ofValues.value(QStringLiteral("n")), n);
            QCOMPARE(ofValues.value(QStringLiteral("Mean")), mean);
            QCOMPARE(ofValues.value(QStringLiteral("Median")), median);
            QCOMPARE(ofValues.value(QStringLiteral("Min   xMin")), min);
            QCOMPARE(ofValues.value(QStringLiteral("Max   xMax")), max);
            QCOMPARE(ofValues.value(QStringLiteral("Sum")), sum);
            for (auto it = ofFrequencies.constBegin(); it != ofFrequencies.constEnd(); ++it) {
                QVERIFY2(ofValues.contains(it.key()), qPrintable(it.key()));
                QVERIFY2(ofValues.value(it.key()) == it.value(),
                         qPrintable(QStringLiteral("%1, %2: %3 beside %4")
                                        .arg(convention, it.key(), ofValues.value(it.key()), it.value())));
            }
        }
    }
}

QTEST_MAIN(TestWeighedValues)
#include "tst_weighedvalues.moc"
