#ifndef KVPEN_H
#define KVPEN_H

#include <QBrush>
#include <QColor>
#include <QDataStream>
#include <QPen>
#include <QString>

// A pen together with its width as the user typed it ("1pt") and that width in
// points, so that widths survive a change of output resolution. It is a QPen and can
// be handed to a painter as one. The width setters keep
// QPen::widthF() == widthPoints() / 72 * resolution().
class KvPen : public QPen
{
public:
    KvPen();                          // the default QPen, "1pt"
    KvPen(const KvPen &other) = default;
    KvPen(const QPen &pen);           // points = pixels * 72 / 96, not rounded
    KvPen(const QColor &color);       // 1 pixel: 0.75pt
    KvPen(Qt::PenStyle style);        // 1 pixel: 0.75pt

    KvPen &operator=(const KvPen &other);
    KvPen &operator=(const QPen &pen);  // then syncWidthFromPen

    double widthPoints() const { return m_widthPoints; }
    QString widthText() const { return m_widthText; }
    double resolution() const { return m_resolution; }

    // The width from a typed length, in points when it names no unit. Unreadable
    // or non-finite text gives 0.25 points, a negative width 0; the text is kept as typed.
    void setWidthText(const QString &text);
    void setWidthPoints(double points);
    void setWidthPoints(int points);
    // The points (rounded to quarter points) and the text from the pixel width.
    void syncWidthFromPen();

    // A copy that shares no data with this pen (see unsharedPen).
    KvPen unshared() const;

    bool operator==(const KvPen &other) const;
    bool operator!=(const KvPen &other) const { return !(*this == other); }

private:
    friend bool readKvPen(QDataStream &in, KvPen &pen, const QColor &missingColor);
    QString m_widthText;
    double m_widthPoints = 0;
    double m_resolution = 96;
};

// Copies that share no data with the original. Copies of a pen or brush share its
// data and count their references on it: threads drawing at once with copies of one
// pen keep taking that count from each other, which can cost more than the drawing.
// Each thread draws with an unshared copy of its own instead.
QPen unsharedPen(const QPen &pen);
QBrush unsharedBrush(const QBrush &brush);

// Writes the QPen, the width in points and the width text. Reading clamps the width
// to 0..25 points (a width that is not a number reads as 0.25 points) and leaves the
// pen unchanged when the stream fails.
QDataStream &operator<<(QDataStream &out, const KvPen &pen);
QDataStream &operator>>(QDataStream &in, KvPen &pen);
// The reading of operator>>, where a colour in the pen that Qt cannot hold reads as
// missingColor (operator>> takes black). The pixel width is derived again from the
// bounded points, and the dashes are bounded at that width (boundPen).
// Returns whether the pen was read.
bool readKvPen(QDataStream &in, KvPen &pen, const QColor &missingColor);

#endif
