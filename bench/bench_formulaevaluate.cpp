// Evaluation time of a formula with ten operators over 10000 rows of two columns.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tabuloncolumn3.h"
#include "tabulonevaluate.h"
#include "tbnnumbertext.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Optional argument: the number of timed passes (100 by default).
    const int passes = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100;
    TabulonColumn3 columns[Tbn_COLUMN_COUNT];
    TbnColumnArray array{};
    for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
        array[static_cast<std::size_t>(i)] = &columns[i];
    columns[Tbn_ROW_NUMBER_COLUMN].makeRowNumberColumn();
    for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
        columns[0].setValue(row, 1.0 + row * 0.5);
        columns[1].setValue(row, 2.0 + (row % 17));
    }

    const QString formula = QStringLiteral("A*2+B/3-A^3+B*A-4/B+A");
    // With "all" as the second argument only the all-rows path runs (for a profiler).
    const bool allRowsOnly = argc > 2 && QByteArray(argv[2]) == "all";
    TabulonEvaluate evaluator;
    QVector<double> batch(Tbn_MAX_ROWS);
    QVector<double> a(Tbn_MAX_ROWS), b(Tbn_MAX_ROWS), plain(Tbn_MAX_ROWS);
    for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
        a[row] = columns[0].cellForRow(row).value;
        b[row] = columns[1].cellForRow(row).value;
    }
    // The formula over all rows at once, as the data table fills a column (the columns
    // read into arrays, no texts), and a plain loop over two arrays computing the same
    // with std::pow, taken turn about so that both see the same machine.
    std::vector<double> batchTimes, plainTimes;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        evaluator.setFormula(formula);
        evaluator.toPostfix();
        evaluator.evaluateValues(array, 0, Tbn_MAX_ROWS, 2, batch.data());
        batchTimes.push_back(timer.nsecsElapsed() / 1e6);
        if (allRowsOnly)
            continue;
        timer.restart();
        for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
            const double x = a[row], y = b[row];
            plain[row] = x * 2 + y / 3 - std::pow(x, 3.0) + y * x - 4 / y + x;
        }
        plainTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    double batchSum = 0, plainSum = 0;
    for (double v : batch)
        batchSum += v;
    for (double v : plain)
        plainSum += v;
    QTextStream out(stdout);
    const auto minimum = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    out << "formula \"" << formula << "\" (10 operators) over " << Tbn_MAX_ROWS << " rows, "
        << passes << " passes, min / median:\n";
    out << "  all rows at once (columns read into arrays, no texts): " << minimum(batchTimes)
        << " / " << median(batchTimes) << " ms (checksum " << batchSum << ")\n";
    if (allRowsOnly)
        return 0;
    out << "  a plain loop over two arrays:                          " << minimum(plainTimes)
        << " / " << median(plainTimes) << " ms (checksum " << plainSum
        << "; it lets large cubes through, where the formula gives the calculation error)\n";
    out << "  all rows / plain loop: " << minimum(batchTimes) / minimum(plainTimes) << " (min), "
        << median(batchTimes) / median(plainTimes) << " (median); target at most 2\n";

    double best = 1e300;
    double sum = 0;
    for (int pass = 0; pass < std::max(1, passes / 10); ++pass) {
        QElapsedTimer timer;
        timer.start();
        evaluator.setFormula(formula);
        evaluator.toPostfix();
        TabulonValue value;
        for (int row = 0; row < Tbn_MAX_ROWS; ++row)
            sum += evaluator.evaluateColumns(value, array, row, 2).value;
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }

    // The share of that time spent writing the results' texts (8 decimals).
    QVector<double> results;
    TabulonValue value;
    for (int row = 0; row < Tbn_MAX_ROWS; ++row)
        results.append(evaluator.evaluateColumns(value, array, row, 2).value);
    double bestText = 1e300;
    int length = 0;
    for (int pass = 0; pass < std::max(1, passes / 10); ++pass) {
        QElapsedTimer timer;
        timer.start();
        for (double v : results)
            length += formatNumber(v, 8).size();
        bestText = std::min(bestText, timer.nsecsElapsed() / 1e6);
    }
    out << "  row by row with texts: " << best << " ms (best; checksum " << sum << ")\n"
        << "    of which writing the result texts: " << bestText << " ms (" << length
        << " characters)\n";
    return 0;
}
