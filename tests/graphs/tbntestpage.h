#ifndef TBNTESTPAGE_H
#define TBNTESTPAGE_H

#include "kvgraphicbase.h"

#include <QMouseEvent>
#include <QPainter>

// A page that draws one solid square of its colour and records how it was asked to
// render, so that tests can check scaling and placement by the numbers.
class TbnTestPage : public KvGraphicBase
{
public:
    explicit TbnTestPage(QColor colour = Qt::blue, QRect square = QRect(50, 25, 20, 20))
        : colour(colour), square(square) {}

    void render(QPainter *painter, QRect rect) override
    {
        ++renderCount;
        lastTransform = painter->worldTransform();
        lastRect = rect;
        painter->fillRect(square, colour);
    }
    void paintThumbnail(QPainter *, QColor, int, int, int, int) override {}
    void selectAll() override {}

    QColor colour;
    QRect square;
    int renderCount = 0;
    QTransform lastTransform;
    QRect lastRect;
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent *e) override { ++presses; e->accept(); }
    void keyPressEvent(QKeyEvent *e) override { ++keys; e->accept(); }
};

#endif
