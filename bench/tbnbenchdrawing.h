#ifndef TBNBENCHDRAWING_H
#define TBNBENCHDRAWING_H

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPicture>

#include <algorithm>
#include <vector>

// The quickest of a few timed runs of work after one untimed run, in milliseconds; more
// runs for quick work. On a machine shared with other work the quickest run is the one
// least disturbed, so it is the figure that compares between runs.
template<typename Work>
double tbnQuickestMs(Work work)
{
    work();
    std::vector<double> times;
    QElapsedTimer total;
    total.start();
    while (times.size() < 3 || (times.size() < 15 && total.elapsed() < 2000)) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

// The plain drawing a page's time is read against: as many outlined, filled 8 x 12
// rectangles and short lines as the page has rows, spread over the raster, in a series'
// pen and translucent fill.
inline double tbnPlainMarksMs(QSize size, int rows, bool antialiased)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    return tbnQuickestMs([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(0, 0, 255, 150));
        for (int i = 0; i < rows; ++i) {
            const double x = 20 + (i * 37) % (size.width() - 60);
            const double y = 20 + (i * 53) % (size.height() - 60);
            painter.drawRect(QRectF(x, y, 8, 12));
            painter.drawLine(QLineF(x + 10, y, x + 18, y + 6));
        }
    });
}

// The time to draw again what a page drew, recorded, without the work that placed it.
template<typename Draw>
double tbnMarksReplayMs(QImage &image, bool antialiased, Draw draw)
{
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        draw(painter);
    }
    return tbnQuickestMs([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.drawPicture(0, 0, picture);
    });
}

#endif
