/*
 * Vector arithmetic for screen points: length, scaling, rotation and direction, with normalize
 * built on setLength and angleTo on angle, which negates y because screen y grows downwards.
 */
#include "kvpoint.h"

#include <cmath>

// Lets points travel through queued signals too.
static const int kvPointMetaType = qRegisterMetaType<KvPoint>("KvPoint");

bool KvPoint::operator!=(const KvPoint &o) const
{
    return !(std::fabs(x - o.x) <= 1e-8) || !(std::fabs(y - o.y) <= 1e-8);
}

double KvPoint::length() const
{
    return std::sqrt(x * x + y * y);
}

void KvPoint::rotate(double cosine, double sine)
{
    if (sine == 100.0)
        sine = std::sqrt(1.0 - cosine * cosine);
    // Both results are computed before either is stored, because ny still needs the old x.
    const double nx = cosine * x - sine * y;
    const double ny = cosine * y + sine * x;
    x = nx;
    y = ny;
}

void KvPoint::setLength(double newLength)
{
    const double l = length();
    if (l == 0) {
        x = 0;
        y = 0;
        return;
    }
    x = x * newLength / l;
    y = newLength * y / l;
}

void KvPoint::normalize()
{
    setLength(1.0);
}

double KvPoint::angle() const
{
    if (std::fabs(x) <= 1e-8 && std::fabs(y) <= 1e-8)
        return NoDirection;
    return std::atan2(-y, x);
}

double KvPoint::angleTo(const KvPoint &other) const
{
    const double a = angle();
    const double b = other.angle();
    // The turn crosses the half-turn here: from 3 to -3 it is -3 + 6.283185307 - 3 = 0.283185307.
    if (a >= 0 && b < 0)
        return b + FullTurn - a;
    if (a < 0 && b >= 0)
        return b - a;
    // Equal directions give a full turn, not 0, because a < b fails.
    return a < b ? b - a : b + FullTurn - a;
}

bool KvPoint::isWithin(double limit) const
{
    return std::fabs(x) <= limit && std::fabs(y) <= limit; // false for NaN
}
