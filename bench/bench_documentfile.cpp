// Time to save and to load a document of three full pages (26 columns of 10000 rows
// each). Targets: save under 80 ms, load under 70 ms.

#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <random>
#include <ctime>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    // Keep the user's settings out of it.
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toLocal8Bit());
    QApplication app(argc, argv);
    QTextStream out(stdout);

    Tabulon3 window;
    window.setArguments({});
    window.initialize();
    std::mt19937 gen(2024);
    std::normal_distribution<double> normal(50, 12);
    for (int p = 0; p < 3; ++p) {
        if (p > 0)
            window.newGraphic();
        TabulonData3 *d = window.document()->pageAt(p)->document();
        for (int c = 0; c < 26; ++c)
            for (int row = 0; row < 10000; ++row)
                d->columns[c].setText(row, QString::number(std::round(normal(gen) * 1000) / 1000, 'f', 3));
    }

    const QString file = folder.filePath("bench.tnd");
    // Optional arguments: the number of runs (5 by default) and "load" to time loading
    // alone after one save (for a profiler).
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const bool loadOnly = argc > 2 && QByteArray(argv[2]) == "load";
    // Processor time of the whole process beside the wall time: on a busy machine the
    // work done stays comparable when the waiting does not.
    const auto processorMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    std::vector<double> saves, loads, loadWork;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        if (!loadOnly || i == 0) {
            t.start();
            if (!window.saveFile(file)) {
                out << "save failed\n";
                return 1;
            }
            saves.push_back(t.nsecsElapsed() / 1e6);
        }

        Tabulon3 reader;
        reader.setArguments({});
        reader.initialize();
        t.restart();
        const double work = processorMs();
        QByteArray geometry;
        if (!reader.loadFile(file, reader.document(), &geometry) || reader.document()->count() != 3) {
            out << "load failed\n";
            return 1;
        }
        loads.push_back(t.nsecsElapsed() / 1e6);
        loadWork.push_back(processorMs() - work);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    out << "document of 3 pages x 26 columns x 10000 rows, " << QFileInfo(file).size() / 1024
        << " KiB\n";
    out << "save: " << *std::min_element(saves.begin(), saves.end()) << " / " << median(saves)
        << " ms (min / median of " << saves.size() << ", target < 80 ms)\n";
    out << "load: " << *std::min_element(loads.begin(), loads.end()) << " / " << median(loads)
        << " ms (min / median of " << runs << ", target < 70 ms; numpy's CSV reader 59-61 ms)\n";
    out << "load, processor time of all threads: " << *std::min_element(loadWork.begin(), loadWork.end())
        << " / " << median(loadWork) << " ms\n";
    return 0;
}
