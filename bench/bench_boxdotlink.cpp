// Time to draw a graph page (plane, axes and the series, into a 1200 x 800 picture) of
// a box plot of 10000 values, a dot plot of 10000 distinct values, a dot plot of 10000
// values in a few hundred stacks, and a link graph of 10000 pairs. Every drawing
// computes the statistics again, as a repaint after an edit does.

#include "tabulondata3.h"
#include "tbnbenchpage.h"
#include "tabulongraphplane.h"
#include "tbnregionmap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <functional>
#include <random>
#include "tbnbenchapp.h"

namespace {

void setUpPage(TabulonData3 &doc, int type, int columns)
{
    doc.options.title = QStringLiteral("Marks");
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = type;
        ds.columns[0] = i == 0 ? 0 : -1;
        ds.columns[1] = i == 0 && columns > 1 ? 1 : -1;
    }
}

void fill(TabulonColumn3 &column, const std::function<double(int)> &value)
{
    for (int row = 0; row < 10000; ++row)
        column.setText(row, QString::number(value(row), 'g', 10));
    column.invalidateStatistics();
}

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    std::mt19937 gen(2026);
    std::normal_distribution<double> normal(50, 12);

    TabulonData3 box;
    fill(box.columns[0], [&](int) { return std::round(normal(gen) * 10) / 10; });
    setUpPage(box, TbnGraphType::boxWhiskerH, 1);
    const double boxMs = tbnBenchDrawPage(box, 20);

    TabulonData3 distinct;
    fill(distinct.columns[0], [&](int row) { return row * 0.37 + 0.001 * (row % 7); });
    setUpPage(distinct, TbnGraphType::dotPlot, 1);
    const double distinctMs = tbnBenchDrawPage(distinct, 10);

    TabulonData3 stacks;
    fill(stacks.columns[0], [&](int) { return std::round(normal(gen) * 5) / 5; });
    setUpPage(stacks, TbnGraphType::dotPlot, 1);
    const double stacksMs = tbnBenchDrawPage(stacks, 10);

    TabulonData3 link;
    fill(link.columns[0], [&](int) { return std::round(normal(gen)); });
    fill(link.columns[1], [&](int) { return std::round(normal(gen)); });
    setUpPage(link, TbnGraphType::linkGraphH, 2);
    const double linkMs = tbnBenchDrawPage(link, 10);

    out << "box plot of 10000 values:                      " << boxMs << " ms per page\n";
    out << "dot plot of 10000 distinct values:             " << distinctMs << " ms per page\n";
    out << "dot plot of 10000 values in few hundred stacks: " << stacksMs << " ms per page\n";
    out << "link graph of 10000 pairs:                     " << linkMs << " ms per page\n";
    return 0;
}
