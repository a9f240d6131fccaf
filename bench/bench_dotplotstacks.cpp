// Time and memory to draw a dot plot over a frequency column whose stacks reach far
// beyond the page's pixels: column A holds r % 50 for rows r = 0 .. n - 1, column B
// (of frequency type) the frequency 10000 in every row, one dot plot of B on an
// 800 x 600 page, for n = 100, 1000 and 10000 (a million, ten million and a hundred
// million units of frequency). Printed: the first drawing, a repaint after an edit (the
// statistics computed again; the mean of a few), the hit regions registered and the
// largest resident size of the program so far. Target: well under a second per
// drawing on two cores (taskset -c 0,1), under 1 GB. Measured on this project's
// machine (Release build, two cores, 2026-12-16, other builds running): first drawing
// 0.18 to 0.31 s, repaint 0.10 to 0.19 s, about 24,000 hit regions in each case, 32 to
// 35 MB at the peak; with a marker and a region for every unit of frequency, the first
// case alone took 4.8 to 5.1 s a drawing (a million regions, 164 MB).
//
//   bench_dotplotstacks [n]    (default: the three cases in turn)

#include "tabulondata3.h"
#include "tbnbenchpage.h"

#include <QApplication>
#include <QSize>
#include <QTextStream>

#include <sys/resource.h>

#include "tbnbenchapp.h"

namespace {

// The largest resident size of this process so far, in MB.
double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void fillStacks(TabulonData3 &doc, int rows)
{
    TabulonColumn3 &b = doc.columns[1];
    b.setUserType(TbnColumnFrequency);
    for (int row = 0; row < rows; ++row) {
        const QString value = QString::number(row % 50);
        doc.columns[0].setText(row, value);
        b.setValueFromText(row, value);
        b.setFrequencyFromText(row, QStringLiteral("10000"));
    }
    doc.fixColumnTypes();
    doc.options.title = QStringLiteral("Stacks");
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = TbnGraphType::dotPlot;
        ds.columns[0] = i == 0 ? 1 : -1;
    }
}

void runCase(QTextStream &out, int rows)
{
    TabulonData3 doc;
    fillStacks(doc, rows);
    constexpr int Repeats = 5;
    int regions = 0;
    double firstMs = 0;
    const double repaintMs = tbnBenchDrawPage(doc, Repeats, &regions, QSize(800, 600), &firstMs);
    out << "n = " << rows << " (" << double(rows) * 10000 << " units): first drawing " << firstMs
        << " ms, repaint " << repaintMs << " ms, " << regions << " hit regions, peak "
        << peakMegabytes() << " MB\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc > 1) {
        runCase(out, qBound(1, QString::fromLocal8Bit(argv[1]).toInt(), 10000));
        return 0;
    }
    for (int rows : { 100, 1000, 10000 })
        runCase(out, rows);
    out << "(targets: well under 1000 ms a drawing on two cores, under 1024 MB)\n";
    return 0;
}
