// Random pages against a plain computation: columns of random numbers with masked
// cells, frequencies and a few labels, whose statistics must agree with two passes
// and a sort written out here independently of the column code. The columns are
// computed, edited and computed again, so that the kept sorted order and the caches
// are checked as well as a fresh computation.

#include <QtTest>

#include "tabuloncolumn3.h"
#include "tabuloncompatibility.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Entry
{
    double value;
    int frequency;
};

struct Plain
{
    int n = 0;
    double mean = 0;
    double variance = 0;
    double minimum = 0;
    double maximum = 0;
    double median = 0;
    std::vector<double> ranked; // every value repeated by its frequency, ascending
};

// Two passes (mean, then squared deviations) and a sort of the expanded values.
Plain plainStatistics(const std::vector<Entry> &entries)
{
    Plain p;
    long double total = 0;
    for (const Entry &e : entries) {
        p.n += e.frequency;
        total += static_cast<long double>(e.value) * e.frequency;
        for (int k = 0; k < e.frequency; ++k)
            p.ranked.push_back(e.value);
    }
    if (p.n == 0)
        return p;
    p.mean = double(total / p.n);
    long double squares = 0;
    for (const Entry &e : entries) {
        const long double d = e.value - static_cast<long double>(p.mean);
        squares += d * d * e.frequency;
    }
    p.variance = double(squares / p.n);
    std::sort(p.ranked.begin(), p.ranked.end());
    p.minimum = p.ranked.front();
    p.maximum = p.ranked.back();
    const int h = p.n / 2;
    p.median = p.n % 2 ? p.ranked[h] : (p.ranked[h - 1] + p.ranked[h]) / 2;
    return p;
}

bool close(double a, double b, double scale)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, scale);
}

} // namespace

class TestRandomStatistics : public QObject
{
    Q_OBJECT
private slots:
    void randomColumns_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("decimals");
        QTest::newRow("whole numbers, many ties") << quint32(1) << 3000 << false;
        QTest::newRow("decimals") << quint32(2) << 5000 << true;
        QTest::newRow("small column") << quint32(3) << 7 << true;
        QTest::newRow("single rows") << quint32(4) << 2 << false;
        QTest::newRow("full column") << quint32(5) << 10000 << true;
    }

    void randomColumns()
    {
        QFETCH(quint32, seed);
        QFETCH(int, rows);
        QFETCH(bool, decimals);
        std::mt19937 gen(seed);
        std::uniform_int_distribution<int> whole(-40, 60);
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<int> frequency(0, 4);
        std::uniform_int_distribution<int> anyRow(0, rows - 1);

        TabulonColumn3 column;
        // What each row holds, kept beside the column: value (or a label), frequency,
        // mask.
        struct Row
        {
            bool present = false;
            bool label = false;
            double value = 0;
            int frequency = 1;
            bool masked = false;
        };
        std::vector<Row> model(static_cast<size_t>(rows));
        auto fill = [&](int r, bool allowEmpty) {
            Row &m = model[size_t(r)];
            const bool had = m.present;
            m = Row();
            const int kind = percent(gen);
            if (kind < 5 && allowEmpty && !had)
                return; // an empty row
            m.present = true;
            if (had) { // an edit: the whole cell is typed anew
                column.setKind(r, TbnCellNormal);
                column.setFrequency(r, 1);
            }
            if (kind < 8) {
                m.label = true;
                column.setText(r, QStringLiteral("label%1").arg(r));
                return;
            }
            const double v = decimals ? whole(gen) + percent(gen) / 100.0 : whole(gen);
            const QString text = QString::number(v, 'f', decimals ? 2 : 0);
            column.setText(r, text);
            m.value = text.toDouble();
            if (percent(gen) < 30) {
                m.frequency = frequency(gen);
                column.setFrequency(r, m.frequency);
            }
            if (percent(gen) < 10) {
                m.masked = true;
                column.setKind(r, TbnCellMasked);
            }
        };
        for (int r = 0; r < rows; ++r)
            fill(r, true);

        auto check = [&]() {
            std::vector<Entry> entries;
            int masked = 0;
            for (const Row &m : model) {
                if (!m.present)
                    continue;
                if (m.masked) {
                    ++masked;
                    continue;
                }
                if (!m.label && m.frequency > 0)
                    entries.push_back({ m.value, m.frequency });
            }
            const Plain p = plainStatistics(entries);
            QList<TabulonCell> scratch;
            column.invalidateStatistics();
            column.computeStatistics(scratch);
            QCOMPARE(column.n, p.n);
            if (p.n == 0)
                return;
            const double scale = std::max(std::fabs(p.minimum), std::fabs(p.maximum));
            QVERIFY2(close(column.mean, p.mean, scale), qPrintable(QString::number(column.mean, 'g', 17)));
            QVERIFY(close(column.populationSD, std::sqrt(p.variance), scale));
            QCOMPARE(column.minimum, p.minimum);
            QCOMPARE(column.maximum, p.maximum);
            QCOMPARE(column.median, p.median);
            for (int k = 0; k < p.n; k += std::max(1, p.n / 97))
                QCOMPARE(column.valueAtRank(k), p.ranked[size_t(k)]);

            // The sorted copy: the unmasked numbers ascending, the masked cells behind.
            const QVector<TabulonCell> &sorted = column.sortedCells();
            double last = -1e300;
            int behind = 0;
            for (const TabulonCell &c : sorted) {
                if ((c.kind & TbnCellKindMask) == TbnCellMasked) {
                    ++behind;
                    continue;
                }
                QCOMPARE(behind, 0); // no unmasked cell after a masked one
                if (c.value != Tbn_MISSING_VALUE) {
                    QVERIFY(c.value >= last);
                    last = c.value;
                    QCOMPARE(c.text, column.cellForRow(c.row).text);
                }
            }
            QCOMPARE(behind, masked);
        };
        check();
        // Edits between computations: the kept order must not leak into the results.
        for (int i = 0; i < 25; ++i) {
            fill(anyRow(gen), false);
            if (i % 5 == 4)
                check();
        }
        check();
    }
};

QTEST_GUILESS_MAIN(TestRandomStatistics)
#include "tst_randomstatistics.moc"
