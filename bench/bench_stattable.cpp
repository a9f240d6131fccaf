// Refreshing the statistics table after a single-cell edit: a page of 26 full columns
// (10000 rows each), every column shown through quick statistics. Only the edited
// column's statistics should be computed again. A second figure for a page of twelve
// scatter series (a two-column table). Prints its figures.

#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnstattable.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>
#include "tbnbenchapp.h"

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);

    TabulonWidget page(true, true, 1.0);
    TabulonData3 *doc = page.document();
    for (KvOptionDataSet &ds : doc->options.dataSets)
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> uniform(0.0, 1000.0);
    for (int c = 0; c < 26; ++c) {
        doc->options.quickStats[c] = true;
        for (int r = 0; r < 10000; ++r)
            doc->columns[c].setText(r, QString::number(std::round(uniform(random) * 100) / 100));
    }

    TbnStatTable table;
    table.resize(800, 600);
    table.setGraphic(&page);
    QElapsedTimer timer;
    timer.start();
    table.update();
    const double first = timer.nsecsElapsed() / 1e6;
    app.processEvents();

    std::uniform_int_distribution<int> column(0, 25), row(0, 9999);
    auto measure = [&](const char *what, int columns) {
        const int runs = 60;
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const int c = column(random) % columns;
            doc->columns[c].setText(row(random), QString::number(std::round(uniform(random) * 100) / 100));
            doc->currentColumn = c;
            timer.restart();
            table.update();
            times.push_back(timer.nsecsElapsed() / 1e6);
            app.processEvents();
        }
        std::sort(times.begin(), times.end());
        double sum = 0;
        for (double t : times)
            sum += t;
        std::printf("  %s (%d runs): mean %.3f ms, median %.3f ms, worst %.3f ms (target < 5 ms)\n", what,
                    runs, sum / runs, times[times.size() / 2], times.back());
    };

    std::printf("statistics table, 26 columns x 10000 rows\n");
    std::printf("  first fill, every column shown and computed: %8.3f ms\n", first);
    measure("one-column table, update after a single-cell edit", 26);

    // Twelve scatter series over columns A..X: a two-column table with its regressions.
    for (int s = 0; s < 12; ++s) {
        KvOptionDataSet &ds = doc->options.dataSets[s];
        ds.graphType = TbnGraphType::scattergraph;
        ds.columns[0] = 2 * s;
        ds.columns[1] = 2 * s + 1;
    }
    timer.restart();
    table.update();
    std::printf("  first fill of twelve scatter series with their regressions: %8.3f ms\n",
                timer.nsecsElapsed() / 1e6);
    app.processEvents();
    measure("two-column table, update after a single-cell edit", 24);
    std::fflush(stdout);
    return 0;
}
