// Time to compute every statistic of a page's 26 full columns (10000 rows each), and
// of one column after a single cell changed (what the statistics table recomputes
// after an edit). Targets: the 26 columns with their texts in under 30 ms from
// scratch in a fresh process; one column after an edit in under 0.5 ms.

#include "tabuloncolumn3.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <memory>
#include <random>
#include <vector>

namespace {

double millis(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    std::mt19937 gen(12345);
    std::normal_distribution<double> normal(50, 12);
    std::vector<std::unique_ptr<TabulonColumn3>> columns;
    for (int c = 0; c < 26; ++c) {
        auto col = std::make_unique<TabulonColumn3>();
        col->setLetterIndex(c);
        for (int row = 0; row < 10000; ++row) {
            // a mix of repeated whole numbers and decimals, as typed
            const double v = (c % 2) ? std::round(normal(gen)) : std::round(normal(gen) * 1000) / 1000;
            col->setText(row, QString::number(v, 'f', 3));
        }
        columns.push_back(std::move(col));
    }

    // Every statistic of the 26 columns, from scratch (value list of the table included).
    QElapsedTimer timer;
    timer.start();
    for (auto &col : columns)
        col->statisticValues(0);
    const double all = millis(timer);

    // Recompute with nothing changed (the table refreshes after every notify).
    timer.restart();
    for (auto &col : columns) {
        col->invalidateStatistics();
        col->statisticValues(0);
    }
    const double unchanged = millis(timer);

    // One cell changed: only that column is computed again.
    const int repeats = 200;
    std::uniform_int_distribution<int> anyRow(0, 9999);
    double worst = 0;
    timer.restart();
    for (int i = 0; i < repeats; ++i) {
        TabulonColumn3 &col = *columns[i % 26];
        QElapsedTimer one;
        one.start();
        col.setText(anyRow(gen), QString::number(normal(gen), 'f', 3));
        col.invalidateStatistics();
        col.statisticValues(0);
        worst = std::max(worst, millis(one));
    }
    const double perColumn = millis(timer) / repeats;

    // The same without the value texts: the numbers alone.
    QList<TabulonCell> scratch;
    timer.restart();
    for (int i = 0; i < repeats; ++i) {
        TabulonColumn3 &col = *columns[i % 26];
        col.setText(anyRow(gen), QString::number(normal(gen), 'f', 3));
        col.invalidateStatistics();
        col.computeStatistics(scratch);
    }
    const double numbersOnly = millis(timer) / repeats;

    // A column of 10000 class intervals keeps the row-by-row insertion order of its
    // sorted copy (no plain sort applies): the slow case.
    TabulonColumn3 intervals;
    for (int row = 0; row < 10000; ++row) {
        const int low = int(std::round(normal(gen)));
        intervals.setText(row, QString("%1-%2").arg(low).arg(low + 5));
    }
    timer.restart();
    intervals.computeStatistics(scratch);
    const double intervalColumn = millis(timer);

    out << "26 columns x 10000 rows, every statistic and its text: " << all << " ms (target < 30 ms)\n";
    out << "26 columns again, cells unchanged:                    " << unchanged << " ms\n";
    out << "one column after a single-cell change (mean of " << repeats << "): " << perColumn
        << " ms (worst " << worst << " ms; target < 0.5 ms)\n";
    out << "one column after a single-cell change, numbers only:  " << numbersOnly << " ms\n";
    out << "one column of 10000 class intervals (insertion order): " << intervalColumn << " ms\n";
    return 0;
}
