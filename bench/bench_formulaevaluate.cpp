// Evaluation time of a formula with ten operators over 10000 rows of two columns.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <cmath>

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
    TabulonEvaluate evaluator;
    double best = 1e300;
    double sum = 0;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        evaluator.setFormula(formula);
        evaluator.toPostfix();
        TabulonValue out;
        for (int row = 0; row < Tbn_MAX_ROWS; ++row)
            sum += evaluator.evaluateColumns(out, array, row, 2).value;
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    // The same formula over all rows at once: the columns read once into arrays, no
    // texts (what a fill does before it writes the texts of the cells it stores).
    QVector<double> batch(Tbn_MAX_ROWS);
    double bestBatch = 1e300;
    double batchSum = 0;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        evaluator.setFormula(formula);
        evaluator.toPostfix();
        evaluator.evaluateValues(array, 0, Tbn_MAX_ROWS, 2, batch.data());
        bestBatch = std::min(bestBatch, timer.nsecsElapsed() / 1e6);
    }
    for (double v : batch)
        batchSum += v;
    // A plain loop over two arrays computing the same, for scale.
    QVector<double> a(Tbn_MAX_ROWS), b(Tbn_MAX_ROWS), plain(Tbn_MAX_ROWS);
    for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
        a[row] = columns[0].cellForRow(row).value;
        b[row] = columns[1].cellForRow(row).value;
    }
    double bestPlain = 1e300;
    double plainSum = 0;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
            const double x = a[row], y = b[row];
            plain[row] = x * 2 + y / 3 - std::pow(x, 3.0) + y * x - 4 / y + x;
        }
        bestPlain = std::min(bestPlain, timer.nsecsElapsed() / 1e6);
    }
    for (double v : plain)
        plainSum += v;

    // The share of that time spent writing the results' texts (8 decimals).
    QVector<double> results;
    TabulonValue out;
    for (int row = 0; row < Tbn_MAX_ROWS; ++row)
        results.append(evaluator.evaluateColumns(out, array, row, 2).value);
    double bestText = 1e300;
    int length = 0;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        for (double v : results)
            length += formatNumber(v, 8).size();
        bestText = std::min(bestText, timer.nsecsElapsed() / 1e6);
    }
    QTextStream(stdout) << "formula \"" << formula << "\" (10 operators) over "
                        << Tbn_MAX_ROWS << " rows: " << best << " ms (best of " << passes << "; checksum "
                        << sum << ")\n"
                        << "  of which writing the result texts: " << bestText << " ms ("
                        << length << " characters)\n"
                        << "all rows at once (columns read into arrays, no texts): " << bestBatch
                        << " ms (checksum " << batchSum << ")\n"
                        << "a plain loop over two arrays: " << bestPlain << " ms (checksum "
                        << plainSum << ")\n";
    return 0;
}
