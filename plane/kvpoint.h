#ifndef KVPOINT_H
#define KVPOINT_H

#include <QMetaType>
#include <QPointF>

// A point or vector of the plane in screen coordinates (y grows downwards), so its
// angle is measured against -y. Copied field by field.
struct KvPoint
{
    double x = 0;
    double y = 0;

    KvPoint() = default;
    KvPoint(double x_, double y_) : x(x_), y(y_) {}
    explicit KvPoint(const QPointF &p) : x(p.x()), y(p.y()) {}

    QPointF toPointF() const { return QPointF(x, y); }

    KvPoint operator+(const KvPoint &o) const { return KvPoint(x + o.x, y + o.y); }
    KvPoint operator-(const KvPoint &o) const { return KvPoint(x - o.x, y - o.y); }
    KvPoint operator*(double f) const { return KvPoint(x * f, y * f); }
    // True when x or y differ by more than 1e-8 (a NaN coordinate differs from everything).
    bool operator!=(const KvPoint &o) const;
    bool operator==(const KvPoint &o) const { return !(*this != o); }

    double length() const;
    // Rotates in place: x' = c x - s y, y' = c y + s x. A sine of exactly 100 stands
    // for sqrt(1 - c^2).
    void rotate(double cosine, double sine);
    // Scales to the given length (a negative length turns the vector round); a zero
    // vector stays (0, 0).
    void setLength(double length);
    void normalize();
    // Direction in radians, atan2(-y, x): up the screen is pi/2. 1000 when both
    // coordinates are within 1e-8 of 0 (no direction).
    double angle() const;
    // The counter-clockwise turn from this direction to the other's, in (0, 6.283185307].
    double angleTo(const KvPoint &other) const;
    // Both coordinates finite and within -limit..limit.
    bool isWithin(double limit) const;

    static constexpr double FullTurn = 6.283185307;
    static constexpr double NoDirection = 1000.0;
};

inline KvPoint operator*(double f, const KvPoint &p)
{
    return p * f;
}

Q_DECLARE_METATYPE(KvPoint)

#endif
