#ifndef TBNLABELSTAMPS_H
#define TBNLABELSTAMPS_H

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>
#include <QStaticText>
#include <QTransform>
#include <QString>

class QPainter;

// The labels of one drawing of many marks (a pie's sectors, a divided bar's segments),
// each distinct text measured and laid out once: a page of thousands of rows labels its
// marks with a few words again and again. Made in the painter's font of the moment, for
// one drawing; places a text as drawRotatedText does (and leaves turned texts to it).
class TbnLabelStamps
{
public:
    explicit TbnLabelStamps(QPainter *painter);
    // The text with its anchor at (x, y), aligned by flags, turned clockwise by angle
    // degrees about the anchor.
    void draw(QPainter *painter, int x, int y, int flags, const QString &text, double angle);

    // A turned text drawn onto a raster image with antialiasing is filled from its letters'
    // outline: one outline per distinct text serves every angle, where the toolkit would
    // rasterise the letters afresh for each angle. The outline is a shape, so the banded
    // painters may fill it on their threads. The transform places it in the painter's
    // coordinates; bounds is where it lands there.
    struct Outline
    {
        QPainterPath path; // shares the stamp's outline
        QTransform transform;
        QRectF bounds;
    };
    // Whether the text, drawn as draw() would draw it, is filled from an outline (then out
    // holds it): a turned, left-to-right text on a raster painter with antialiasing.
    bool outline(QPainter *painter, int x, int y, int flags, const QString &text, double angle, Outline *out);

private:
    struct Stamp
    {
        QStaticText text;
        double width = 0;
        QPainterPath outline; // made when first drawn turned
        QRectF outlineBounds;
        bool outlined = false;
    };
    Stamp &stamp(const QString &text);

    QFont font;
    QFontMetricsF metrics;
    QHash<QString, Stamp> stamps;
};

#endif
