// Time to draw a stem-and-leaf page into a 1200 x 800 picture: 10000 values as one
// series, and two series of 10000 values back to back. Every drawing computes the
// statistics again, as a repaint after an edit does.

#include "kvstemleafgraph.h"
#include "tabulondata3.h"
#include "tbnregionmap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cmath>
#include <random>
#include "tbnbenchapp.h"

namespace {

// Milliseconds per drawing of the page, the mean of a few after one warm-up.
double drawPage(TabulonData3 &doc, int repeats, int *leaves)
{
    KvStemLeafGraph graph;
    graph.setData(&doc);
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    TbnRegionMap regions;
    const auto once = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        graph.draw(&painter, image.rect(), &regions, false);
    };
    once();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i) {
        for (TabulonColumn3 &c : doc.columns)
            if (!c.isRowNumberColumn())
                c.invalidateStatistics();
        once();
    }
    *leaves = regions.regions.size();
    return timer.nsecsElapsed() / 1e6 / repeats;
}

void setUpPage(TabulonData3 &doc, bool backToBack)
{
    doc.options.title = QStringLiteral("Marks");
    doc.options.StemLeaf_SortData = true;
    doc.options.stemLeafSortLeft = true;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = TbnGraphType::stemLeafPlot;
        ds.columns[0] = i == 0 ? 0 : i == 1 && backToBack ? 1 : -1;
    }
}

void fill(TabulonColumn3 &column, std::mt19937 &gen)
{
    std::normal_distribution<double> normal(50, 12);
    for (int row = 0; row < 10000; ++row)
        column.setText(row, QString::number(std::round(normal(gen) * 10) / 10, 'g', 10));
    column.invalidateStatistics();
}

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    std::mt19937 gen(2026);

    TabulonData3 single;
    fill(single.columns[0], gen);
    setUpPage(single, false);
    int singleLeaves = 0;
    const double singleMs = drawPage(single, 10, &singleLeaves);

    TabulonData3 both;
    fill(both.columns[0], gen);
    fill(both.columns[1], gen);
    setUpPage(both, true);
    int bothLeaves = 0;
    const double bothMs = drawPage(both, 10, &bothLeaves);

    out << "stem-and-leaf plot of 10000 values:                " << singleMs << " ms per page ("
        << singleLeaves << " leaves)\n";
    out << "back-to-back stem-and-leaf plot of 2 x 10000 values: " << bothMs << " ms per page ("
        << bothLeaves << " leaves)\n";
    return 0;
}
