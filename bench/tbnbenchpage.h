#ifndef TBNBENCHPAGE_H
#define TBNBENCHPAGE_H

// Milliseconds per drawing of a plane page into a picture of the size given (1200 x 800
// unless told), the mean of a few after one warm-up. Each drawing is a repaint after an
// edit: the columns' statistics are computed again. regions, when given, receives the count
// of hit regions drawn; firstMs, the milliseconds of the warm-up, the page's first drawing.
#include "tabulondata3.h"
#include "tabulongraphbase.h"
#include "tabulongraphplane.h"
#include "tbnregionmap.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <cmath>
#include <random>

// A page of one histogram: 10000 heights, normal around 50 with spread 12, to one decimal,
// in column A, titled "Heights", the bar width chosen by the program.
inline void tbnBenchHistogramPage(TabulonData3 &doc)
{
    std::mt19937 gen(2024);
    std::normal_distribution<double> normal(50, 12);
    for (int row = 0; row < 10000; ++row)
        doc.columns[0].setText(row, QString::number(std::round(normal(gen) * 10) / 10, 'f', 1));
    doc.options.title = QStringLiteral("Heights");
    doc.options.Histogram_Width = -1;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        doc.options.dataSets[i].graphType = TbnGraphType::histogram;
        doc.options.dataSets[i].columns[0] = i == 0 ? 0 : -1;
    }
}

inline double tbnBenchDrawPage(TabulonData3 &doc, int repeats, int *regions = nullptr,
                               const QSize &size = QSize(1200, 800), double *firstMs = nullptr)
{
    TabulonGraphPlane graph;
    graph.setData(&doc);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    TbnRegionMap map;
    const auto once = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        graph.draw(&painter, image.rect(), &map, false);
    };
    QElapsedTimer timer;
    timer.start();
    once();
    if (firstMs)
        *firstMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    for (int i = 0; i < repeats; ++i) {
        for (TabulonColumn3 &c : doc.columns)
            if (!c.isRowNumberColumn())
                c.invalidateStatistics();
        once();
    }
    if (regions)
        *regions = map.regions.size();
    return timer.nsecsElapsed() / 1e6 / repeats;
}

// The page's first series drawn as graph type type on the first columns the type takes
// (A, B, C); no other series.
inline void tbnBenchOneSeries(TabulonData3 &doc, int type)
{
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = type;
        const int n = graphTypeColumnCount(type);
        for (int k = 0; k < 3; ++k)
            ds.columns[k] = i == 0 && k < n ? k : -1;
    }
}

// One repaint of a page after an edit of its first three columns: their statistics are
// computed again and the page is drawn onto image as on screen.
inline void tbnBenchRepaint(TabulonData3 &doc, TabulonGraphBase &graph, QImage &image, TbnRegionMap &map,
                            bool antialiased)
{
    for (int c = 0; c < 3; ++c)
        doc.columns[c].invalidateStatistics();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    graph.draw(&painter, image.rect(), &map, false);
}

#endif
