// Hostile cell contents typed into the data table, read back through the statistics
// table: reversed and huge class intervals, negative, fractional and huge frequencies,
// numbers at the edge of the double range, very long texts, the last row and column.
// The expected figures are worked out by hand in the comments of each row.

#include "tbndatatable.h"
#include "tbnstattable.h"

#include "tabulondata3.h"
#include "tbntablepage.h"
#include "tbntestsupport.h"

#include <QtTest>

namespace {

using Page = TbnTest::TablePage;
using TbnTest::type;

constexpr int A = 0, B = 1, Y = 24, Z = 25;
constexpr double Missing = 1000000000001.2;

using Bench = TbnTest::TableWithStatistics;

// "A:0=10;B:0=3" typed cell by cell, in the order written; "del B:0" selects that cell
// and deletes it with the Delete key's command.
void typeCells(Bench &b, const QString &cells)
{
    for (QString part : cells.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const bool deleting = part.startsWith(QLatin1String("del "));
        if (deleting)
            part = part.mid(4) + QLatin1Char('=');
        const int colon = part.indexOf(QLatin1Char(':'));
        const int equals = part.indexOf(QLatin1Char('='));
        const int column = part.at(0).unicode() - 'A';
        const int row = part.mid(colon + 1, equals - colon - 1).toInt();
        if (deleting) {
            b.table.clearSelection();
            b.table.selectRange(row, column, row, column, 0, true);
            b.table.deleteSelection();
        } else {
            type(b.table, row, column, part.mid(equals + 1));
        }
    }
}

// A number shown by the statistics table, or NaN when the text is no plain number.
double shownNumber(const QString &text)
{
    bool ok = false;
    const double x = text.toDouble(&ok);
    return ok ? x : qQNaN();
}

} // namespace

class TestHostileCells : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TbnTest::clearSettings(); }

    void statistics_data();
    void statistics();
    void longTextsAndTheLastCell();
};

void TestHostileCells::statistics_data()
{
    QTest::addColumn<int>("frequencyColumn"); // a column made a frequency column first, or -1
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("column"); // whose statistics are read
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("median");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("sum");

    // 10 three times and 20 once: n 4, sum 50, mean 12.5; ranks 10 10 10 20, median
    // (10 + 10) / 2. The frequencies typed after the values, row by row, as a teacher
    // enters a table; both columns show the weighted data.
    const QString rowWise = QStringLiteral("A:0=10;B:0=3;A:1=20;B:1=1");
    QTest::newRow("frequency typed after the value: data column")
        << B << rowWise << A << "4" << "12.5" << "10" << "10" << "20" << "50";
    QTest::newRow("frequency typed after the value: frequency column")
        << B << rowWise << B << "4" << "12.5" << "10" << "10" << "20" << "50";
    // A count deleted: 10 counts nothing, 20 once: n 1, sum 20.
    QTest::newRow("frequency deleted: data column")
        << B << rowWise + QStringLiteral(";del B:0") << A << "1" << "20" << "20" << "20" << "20" << "20";
    QTest::newRow("frequency deleted: frequency column")
        << B << rowWise + QStringLiteral(";del B:0") << B << "1" << "20" << "20" << "20" << "20" << "20";
    // A value deleted: only 20 once remains.
    QTest::newRow("value deleted: frequency column")
        << B << rowWise + QStringLiteral(";del A:0") << B << "1" << "20" << "20" << "20" << "20" << "20";
    // A frequency changed later: 10 once, 20 once: n 2, mean 15, median 15.
    QTest::newRow("frequency changed")
        << B << rowWise + QStringLiteral(";B:0=1") << A << "2" << "15" << "15" << "10" << "20" << "30";

    // "0/0" is no number, like a word: 2 and 3 remain, n 2, mean and median 2.5.
    QTest::newRow("zero over zero")
        << -1 << "A:0=0/0;A:1=2;A:2=3" << A << "2" << "2.5" << "2.5" << "2" << "3" << "5";
    // "1/0" and "-1/0" are no numbers either: the mean is not "nan", the maximum not "inf".
    QTest::newRow("one over zero")
        << -1 << "A:0=1/0;A:1=2;A:2=-1/0;A:3=3" << A << "2" << "2.5" << "2.5" << "2" << "3" << "5";
    QTest::newRow("zero over zero in the middle")
        << -1 << "A:0=1;A:1=0/0;A:2=3" << A << "2" << "2" << "2" << "1" << "3" << "4";
    // A count with no value beside it is no value: 10 three times, n 3, sum 30 (the 5
    // beside an empty cell counts nothing), on either side of the pair.
    QTest::newRow("count without a value, frequency column")
        << B << "A:0=10;B:0=3;B:1=5" << B << "3" << "10" << "10" << "10" << "10" << "30";
    QTest::newRow("count typed before its value")
        << B << "B:0=3;B:1=5;A:0=10" << B << "3" << "10" << "10" << "10" << "10" << "30";
    QTest::newRow("count without a value, data column")
        << B << "A:0=10;B:0=3;B:1=5" << A << "3" << "10" << "10" << "10" << "10" << "30";
    // A negative frequency weighs nothing: only 20 once remains.
    QTest::newRow("negative frequency, frequency column")
        << B << "A:0=10;A:1=20;B:0=-5;B:1=1" << B << "1" << "20" << "20" << "20" << "20" << "20";
    QTest::newRow("negative frequency, data column")
        << B << "A:0=10;A:1=20;B:0=-5;B:1=1" << A << "1" << "20" << "20" << "20" << "20" << "20";
    // Every frequency negative: nothing counts, n 0 and zeros.
    QTest::newRow("only negative frequencies")
        << B << "A:0=10;A:1=20;B:0=-5;B:1=-1" << B << "0" << "" << "" << "" << "" << "";
    // An infinite frequency ("1/0" reads as infinity) weighs nothing either.
    QTest::newRow("infinite frequency")
        << B << "A:0=3;A:1=5;B:0=1/0;B:1=2" << B << "2" << "5" << "5" << "5" << "5" << "10";
    // Fractional frequencies: n is 2.5 + 2.5 = 5, and the sum 10·2.5 + 20·2.5 = 75 over
    // it gives the mean 15; half the total is reached exactly at the end of the 10s, so
    // the median is (10 + 20) / 2 = 15.
    QTest::newRow("fractional frequencies")
        << B << "A:0=10;A:1=20;B:0=2.5;B:1=2.5" << B << "5" << "15" << "15" << "10" << "20" << "75";
    // A frequency of 1E20 beside 10 and 1 beside 20: n is 1E20 + 1, which is 1E20 in a
    // double; the mean is (10·1E20 + 20) / (1E20 + 1), 10 to far more digits than are
    // shown; the sum 1E21 + 20 is 1E21 in a double (its spacing there is 131072).
    QTest::newRow("huge frequency")
        << B << "A:0=10;A:1=20;B:0=1E20;B:1=1" << B << "100000000000000000000" << "10" << "10" << "10" << "20"
        << "1000000000000000000000";

    // Grouped data: class 0-10 twice and 10-20 three times: midpoints 5 and 15, n 5,
    // sum 2·5 + 3·15 = 55, mean 11; minimum and maximum are the outer class bounds.
    QTest::newRow("classes")
        << -1 << "A:0=0-10;B:0=2;A:1=10-20;B:1=3" << B << "5" << "11" << "11.66666667" << "0" << "20"
        << "55";
    // A class typed high bound first is the class between its bounds: 10-20 three
    // times and 30-40 twice: midpoints 15 and 35, sum 45 + 70 = 115, mean 23; the
    // values spread through the classes are 10 + 10/3·(0.5, 1.5, 2.5) and
    // 30 + 5·(0.5, 1.5), the third of the five, 18.33333333, is the median.
    QTest::newRow("reversed class")
        << -1 << "A:0=20-10;B:0=3;A:1=30-40;B:1=2" << B << "5" << "23" << "18.33333333" << "10" << "40"
        << "115";
    // A class without a count counts nothing: 0-10 twice, midpoint 5, n 2, sum 10.
    QTest::newRow("class without a count")
        << -1 << "A:0=0-10;B:0=2;A:1=10-20" << B << "2" << "5" << "5" << "0" << "20" << "10";
    // A negative class frequency weighs nothing: only 10-20 once, midpoint 15.
    QTest::newRow("negative class frequency")
        << -1 << "A:0=0-10;B:0=-5;A:1=10-20;B:1=1" << B << "1" << "15" << "15" << "0" << "20" << "15";
}

// The figures the statistics table shows for hostile contents are sound: never a
// negative count, never the missing-value number, a mean among the values.
void TestHostileCells::statistics()
{
    QFETCH(int, frequencyColumn);
    QFETCH(QString, cells);
    QFETCH(int, column);
    QFETCH(QString, n);
    QFETCH(QString, mean);
    QFETCH(QString, median);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(QString, sum);

    Bench b;
    if (frequencyColumn >= 0) {
        b.page.col(frequencyColumn).setUserType(TbnColumnFrequency);
        b.table.refreshColumnTypes(-1);
    }
    typeCells(b, cells);
    const QHash<QString, QString> s = b.statisticsOf(column);
    QVERIFY(!s.isEmpty());
    QCOMPARE(s.value(QStringLiteral("n")), n);
    QCOMPARE(s.value(QStringLiteral("Mean")), mean);
    QCOMPARE(s.value(QStringLiteral("Median")), median);
    QCOMPARE(s.value(QStringLiteral("Min   xMin")), min);
    QCOMPARE(s.value(QStringLiteral("Max   xMax")), max);
    QCOMPARE(s.value(QStringLiteral("Sum")), sum);
    for (auto it = s.constBegin(); it != s.constEnd(); ++it) {
        const double x = shownNumber(it.value());
        QVERIFY2(x != Missing, qPrintable(it.key()));
    }
    QVERIFY(shownNumber(s.value(QStringLiteral("n"))) >= 0);
}

// Very long texts and the last cell of the grid with a frequency beside it.
void TestHostileCells::longTextsAndTheLastCell()
{
    Bench b;
    const QString longText(200000, QLatin1Char('x'));
    type(b.table, 0, A, longText);
    type(b.table, 1, A, longText + QStringLiteral("-") + longText);
    const QString longNumber = QStringLiteral("1") + QString(400, QLatin1Char('0'));
    type(b.table, 2, A, longNumber);
    QCOMPARE(b.table.cellText(0, A), longText);
    QCOMPARE(b.page.col(A).cellForRow(0).text, longText);
    b.statisticsOf(A);

    // Row 9999 of column Y with its frequency in Z: 7 twice, n 2, sum 14, mean 7.
    b.page.col(Z).setUserType(TbnColumnFrequency);
    b.table.refreshColumnTypes(-1);
    type(b.table, 9999, Y, QStringLiteral("7"));
    type(b.table, 9999, Z, QStringLiteral("2"));
    for (int column : { Y, Z }) {
        const QHash<QString, QString> s = b.statisticsOf(column);
        QCOMPARE(s.value(QStringLiteral("n")), QStringLiteral("2"));
        QCOMPARE(s.value(QStringLiteral("Sum")), QStringLiteral("14"));
        QCOMPARE(s.value(QStringLiteral("Mean")), QStringLiteral("7"));
    }
    QCOMPARE(b.page.col(Z).rowCount(), 10000);

    // A class in the last row: 0-10 three times, midpoint 5, n 3, sum 15. (Column
    // types are detected from the top rows: this far down the user sets them.)
    b.page.col(Y).setUserType(TbnColumnGroup);
    b.table.refreshColumnTypes(-1);
    type(b.table, 9999, Y, QStringLiteral("0-10"));
    type(b.table, 9999, Z, QStringLiteral("3"));
    const QHash<QString, QString> s = b.statisticsOf(Z);
    QCOMPARE(s.value(QStringLiteral("n")), QStringLiteral("3"));
    QCOMPARE(s.value(QStringLiteral("Sum")), QStringLiteral("15"));
}

QTEST_MAIN(TestHostileCells)
#include "tst_hostilecells.moc"
