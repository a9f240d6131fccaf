// Time of the seven regression fits of two columns of 10000 points: the first seven in
// a fresh process, the seven after a cell of the columns changed (the columns are
// paired once, the fits share the pairs), and each fit alone on columns already
// paired. Target: the seven together in under 1 ms.

#include "tabulontwocolumndata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <random>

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

    TabulonColumn3 columns[Tbn_COLUMN_COUNT];
    for (int i = 0; i < 26; ++i)
        columns[i].setLetterIndex(i);
    columns[Tbn_ROW_NUMBER_COLUMN].makeRowNumberColumn();

    std::mt19937 gen(2026);
    std::uniform_real_distribution<double> ux(1, 100);
    std::normal_distribution<double> noise(0, 5);
    for (int row = 0; row < 10000; ++row) {
        const double x = std::round(ux(gen) * 100) / 100;
        const double y = std::max(0.5, std::round((3 + 2 * x + noise(gen)) * 100) / 100);
        columns[0].setText(row, QString::number(x, 'f', 2));
        columns[1].setText(row, QString::number(y, 'f', 2));
    }

    TabulonTwoColumnData two;
    two.setColumnArray(columns);
    QElapsedTimer timer;

    // The first seven fits of the process: pairing, buffers and pages all new.
    double firstEach[7];
    double first = 0;
    for (int type = 0; type < 7; ++type) {
        timer.start();
        two.computeRegression(0, 1, type);
        firstEach[type] = millis(timer);
        first += firstEach[type];
    }
    const char *const names[] = {"linear", "quadratic", "power", "exponential", "logarithmic",
                                 "median-median", "reciprocal"};
    const int rounds = 20;

    double best[7];
    double bestFit[7];
    std::fill(best, best + 7, 1e9);
    std::fill(bestFit, bestFit + 7, 1e9);
    double bestSeven = 1e9;
    for (int round = 0; round < rounds; ++round) {
        // A cell typed again: the columns must be paired again.
        columns[0].setText(round, columns[0].cellForRow(round).text);
        QElapsedTimer seven;
        seven.start();
        for (int type = 0; type < 7; ++type) {
            timer.start();
            two.computeRegression(0, 1, type);
            best[type] = std::min(best[type], millis(timer));
        }
        bestSeven = std::min(bestSeven, millis(seven));
        two.computeRegression(0, 1, Tbn_REG_LINEAR); // pairs the columns once
        for (int type = 0; type < 7; ++type) {
            timer.start();
            switch (type) {
            case 0: two.fitLinear(); break;
            case 1: two.fitQuadratic(); break;
            case 2: two.fitPower(); break;
            case 3: two.fitExponential(); break;
            case 4: two.fitLogarithmic(); break;
            case 5: two.fitMedianMedian(); break;
            default: two.fitReciprocal(); break;
            }
            bestFit[type] = std::min(bestFit[type], millis(timer));
        }
    }

    double total = 0, totalFit = 0;
    out << "Regression of 10000 points (best of " << rounds << " rounds, ms)\n";
    out << "model          after edit   fit only   (after an edit the first fit pairs the columns)\n";
    for (int type = 0; type < 7; ++type) {
        out << QString::fromLatin1(names[type]).leftJustified(16) << QString::number(best[type], 'f', 3).rightJustified(9)
            << QString::number(bestFit[type], 'f', 3).rightJustified(11) << "\n";
        total += best[type];
        totalFit += bestFit[type];
    }
    out << "sum of the best  " << QString::number(total, 'f', 3).rightJustified(8)
        << QString::number(totalFit, 'f', 3).rightJustified(11) << "\n";
    out << "seven fits after a cell edit (best of " << rounds << "): " << QString::number(bestSeven, 'f', 3)
        << " ms (target: under 1 ms)\n";
    out << "the first seven fits of the process:      " << QString::number(first, 'f', 3) << " ms (";
    for (int type = 0; type < 7; ++type)
        out << (type ? " " : "") << QString::number(firstEach[type], 'f', 3);
    out << ")\n";
    return 0;
}
