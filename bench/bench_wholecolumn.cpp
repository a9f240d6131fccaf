// Time to fill a whole column with the formula functions that work on whole columns,
// each over a page of 10000 rows: row 0 does the column-wide work, the later rows only
// read its results.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

#include "tabuloncolumn3.h"
#include "tabulonevaluate.h"

namespace {

struct Page
{
    TabulonColumn3 columns[Tbn_COLUMN_COUNT];
    TbnColumnArray array{};

    Page()
    {
        for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
            array[static_cast<std::size_t>(i)] = &columns[i];
        columns[Tbn_ROW_NUMBER_COLUMN].makeRowNumberColumn();
        // A: a trend with a season of 12 and some noise; B: few distinct keys; C..F:
        // columns that a page sort carries along.
        unsigned seed = 12345;
        for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
            seed = seed * 1103515245u + 12345u;
            const double noise = ((seed >> 16) % 1000) / 100.0;
            columns[0].setValue(row, 100 + row * 0.01 + (row % 12) * 3 + noise);
            columns[1].setValue(row, double((seed >> 8) % 50));
            for (int c = 2; c < 6; ++c)
                columns[c].setValue(row, row * c);
        }
        for (int c = 0; c < 6; ++c) {
            for (int row = 0; row < Tbn_MAX_ROWS; ++row)
                columns[c].setFrequency(row, 1);
        }
    }

    // Evaluates row 0, then rows 0 .. rowLimit - 1 into the target, as the column
    // formula dialog does. Returns the milliseconds taken.
    double fill(TabulonEvaluate &evaluator, const QString &formula, int target)
    {
        QElapsedTimer timer;
        timer.start();
        evaluator.setFormula(formula);
        evaluator.toPostfix();
        TabulonValue out;
        evaluator.evaluateColumns(out, array, 0, target);
        const int limit = evaluator.rowLimit;
        for (int row = 0; row < limit; ++row) {
            evaluator.evaluateColumns(out, array, row, target);
            columns[target].setCellValue(row, out);
        }
        return timer.nsecsElapsed() / 1e6;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int passes = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const QStringList formulas = {
        QStringLiteral("SORT(B)"),      QStringLiteral("SORTD(A)"),
        QStringLiteral("SORTCOL(A)"),   QStringLiteral("RANKA(B)"),
        QStringLiteral("FREQTABLE(B)"), QStringLiteral("CUMFREQTABLE(B)"),
        QStringLiteral("GROUPN(A,20)"), QStringLiteral("GROUP(A)"),
        QStringLiteral("MPA(A,12)"),    QStringLiteral("SEASONALISE(A,12)"),
        QStringLiteral("PREDICTY(A,C,1)"), QStringLiteral("RESIDUALX(A,C,0)"),
        QStringLiteral("TSDGEN(12,10,0.5,0,0,1,1,0,10000)"),
        QStringLiteral("BIDATAGEN(8,0,100,5,2,0,0,0.8,10000)"),
    };
    QTextStream out(stdout);
    out << "whole-column functions over " << Tbn_MAX_ROWS << " rows (best of " << passes
        << " passes, fresh page each pass)\n";
    for (const QString &formula : formulas) {
        double best = 1e300;
        for (int pass = 0; pass < passes; ++pass) {
            Page page;
            TabulonEvaluate evaluator;
            best = std::min(best, page.fill(evaluator, formula, 10));
        }
        out << "  " << formula.leftJustified(40) << best << " ms\n";
    }
    return 0;
}
