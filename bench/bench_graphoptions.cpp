// Building and showing "Graph Properties" for a graph page with 24 complete data
// series: the dialog makes the plane pages, the graph-type page and 24 data-series
// pages. One warm-up run, then the median and slowest of the timed runs. Prints its
// figures.

#include "tabulondata3.h"
#include "tbngraphoptionsdlg.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>
#include "tbnbenchapp.h"

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);

    TabulonData3 doc;
    for (int c = 0; c < 26; ++c)
        for (int r = 0; r < 50; ++r)
            doc.column(c)->setText(r, QString::number((r * 7 + c) % 31));
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = TbnGraphType::histogram;
        ds.columns[0] = i;
        ds.columns[1] = ds.columns[2] = -1;
    }

    auto run = [&]() {
        QElapsedTimer timer;
        timer.start();
        TbnGraphOptionsDlg dialog(&doc, -1, 0, -1);
        dialog.show();
        app.processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        dialog.reject();
        app.processEvents();
        return ms;
    };

    const double warmUp = run();
    const int runs = 20;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(run());
    std::sort(times.begin(), times.end());
    std::printf("Graph Properties, 24 complete series: warm-up %.2f ms; %d runs: median %.2f ms, "
                "slowest %.2f ms (target under 300 ms)\n",
                warmUp, runs, times[runs / 2], times.back());
    return 0;
}
