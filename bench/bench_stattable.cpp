// Refreshing the statistics table after a single-cell edit: a page of 26 full columns
// (10000 rows each), every column shown through quick statistics. Only the edited
// column's statistics should be computed again. A second figure for a page of twelve
// scatter series (a two-column table). Last, a window opening a document whose scatter
// page has two column titles of 32,767 characters (the longest a title's editor takes):
// opening it, changing pages and ending (target: each under half a second). Prints its
// figures; with the argument "window", only the window's.

#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnstattable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>
#include "tbnbenchapp.h"

namespace {

// Lets the window draw and lay out everything it has asked for.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// A window opening a file of two pages, the first a scatter of two columns with titles
// of 32,767 characters, the second a histogram of a third column.
void longTitles(const QString &folder)
{
    QString words;
    while (words.size() < 32767)
        words += QStringLiteral("height of the plant in centimetres, ");
    const QString file = folder + QStringLiteral("/titles.tnd");
    {
        Tabulon3 writer;
        writer.setArguments({});
        writer.initialize();
        writer.newGraphic();
        for (int p = 0; p < 2; ++p) {
            TabulonData3 *doc = writer.document()->pageAt(p)->document();
            for (int r = 0; r < 30; ++r)
                for (int c = 0; c < 3; ++c)
                    doc->columns[c].setText(r, QString::number((r * (c + 3)) % 17 + 0.5 * c));
            doc->columns[0].title = QStringLiteral("x ") + words.left(32765);
            doc->columns[1].title = QStringLiteral("y ") + words.left(32765);
            for (KvOptionDataSet &other : doc->options.dataSets)
                other.columns[0] = other.columns[1] = other.columns[2] = -1;
            KvOptionDataSet &ds = doc->options.dataSets[0];
            ds.graphType = p == 0 ? TbnGraphType::scattergraph : TbnGraphType::histogram;
            ds.columns[0] = p == 0 ? 0 : 2;
            ds.columns[1] = p == 0 ? 1 : -1;
            ds.columns[2] = -1;
        }
        if (!writer.saveFile(file)) {
            std::printf("  could not write %s\n", qPrintable(file));
            return;
        }
    }

    QElapsedTimer timer;
    auto *window = new Tabulon3;
    window->setArguments({});
    window->initialize();
    window->resize(1200, 800);
    window->show();
    settle();
    timer.start();
    window->openFile(file);
    settle();
    const double open = timer.nsecsElapsed() / 1e6;
    TabulonCollection *pages = window->document();
    if (pages->count() != 2) {
        std::printf("  the file did not open\n");
        delete window;
        return;
    }
    timer.restart();
    window->changeSelection(pages->pageAt(1));
    settle();
    const double toHistogram = timer.nsecsElapsed() / 1e6;
    timer.restart();
    window->changeSelection(pages->pageAt(0));
    settle();
    const double toScatter = timer.nsecsElapsed() / 1e6;
    timer.restart();
    delete window;
    const double end = timer.nsecsElapsed() / 1e6;
    std::printf("window, scatter of two columns titled with 32,767 characters each (targets < 500 ms)\n");
    std::printf("  open the file and draw: %8.3f ms\n", open);
    std::printf("  change to the histogram page: %8.3f ms, back to the scatter: %8.3f ms\n", toHistogram,
                toScatter);
    std::printf("  close the window: %8.3f ms\n", end);
}

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QTemporaryDir folder;
    // Keep the user's settings out of it.
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    // "window" as the argument times the window alone (for a profiler).
    if (argc > 1 && QByteArray(argv[1]) == "window") {
        longTitles(folder.path());
        return 0;
    }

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

    longTitles(folder.path());
    std::fflush(stdout);
    return 0;
}
