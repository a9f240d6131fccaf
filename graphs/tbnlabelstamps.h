#ifndef TBNLABELSTAMPS_H
#define TBNLABELSTAMPS_H

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStaticText>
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

private:
    struct Stamp
    {
        QStaticText text;
        double width = 0;
    };
    const Stamp &stamp(const QString &text);

    QFont font;
    QFontMetricsF metrics;
    QHash<QString, Stamp> stamps;
};

#endif
