#ifndef TBNBENCHPAGE_H
#define TBNBENCHPAGE_H

// Milliseconds per drawing of a plane page into a 1200 x 800 picture, the mean of a few
// after one warm-up. Each drawing is a repaint after an edit: the columns' statistics
// are computed again. regions, when given, receives the count of hit regions drawn.
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tbnregionmap.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

inline double tbnBenchDrawPage(TabulonData3 &doc, int repeats, int *regions = nullptr)
{
    TabulonGraphPlane graph;
    graph.setData(&doc);
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    TbnRegionMap map;
    const auto once = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        graph.draw(&painter, image.rect(), &map, false);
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
    if (regions)
        *regions = map.regions.size();
    return timer.nsecsElapsed() / 1e6 / repeats;
}

#endif
