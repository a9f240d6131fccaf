#include "tbnnumeric.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// x rounded to the given significant digits, through its decimal text.
double significantDigits(double x, int digits)
{
    if (!std::isfinite(x) || x == 0)
        return x;
    bool ok = false;
    const double rounded = QString::number(x, 'g', digits).toDouble(&ok);
    return ok ? rounded : x;
}

} // namespace

double tbnDecimalQuotient(double low, double high, double parts)
{
    TbnDecimalScale scale;
    if (parts != 0 && scale.add(low) && scale.add(high) && scale.add(parts) && scale.valid()) {
        // All three scaled are whole numbers below 10^15: the difference is exact, and
        // the quotient is rounded once.
        return (scale.scaled(high) - scale.scaled(low)) / scale.scaled(parts);
    }
    return significantDigits((high - low) / parts, 12);
}

double tbnDecimalMultiple(double index, double step)
{
    TbnDecimalScale scale;
    if (std::nearbyint(index) == index && scale.add(step) && scale.valid()) {
        // The whole number of steps times the scaled step is exact below 2^53; the one
        // division by the power of ten is the only rounding.
        const double product = index * scale.scaled(step);
        if (std::fabs(product) < 9007199254740992.0)
            return product / scale.factor();
    }
    return index * step;
}

double TbnDecimalSteps::value(int position) const
{
    const int e = exponent(position);
    const double m = mantissa(position);
    // Within 10^22 the power is exact and one operation rounds once; beyond it the
    // library's reading of the decimal text gives the nearest double.
    if (e >= 0 && e <= 22)
        return m * tbnExactPowerOfTen(e);
    if (e < 0 && e >= -22)
        return m / tbnExactPowerOfTen(-e);
    char text[16];
    std::snprintf(text, sizeof text, "%de%d", int(m), e);
    return std::strtod(text, nullptr);
}

int TbnDecimalSteps::positionNotBelow(double d) const
{
    const int first = firstPosition();
    const int last = lastPosition();
    if (!(d <= value(last)))
        return last; // NaN too
    if (!(d > value(first)))
        return first;
    // The decade of d, give or take the rounding of the logarithm: start a decade below.
    const int e = std::clamp(int(std::floor(std::log10(d))) - 1, MinExponent, MaxExponent);
    for (int p = e * m_count; p < last; ++p) {
        if (value(p) >= d)
            return p;
    }
    return last;
}

const TbnDecimalSteps &tbnOneTwoFiveSteps()
{
    static const int mantissas[] = {1, 2, 5};
    static const TbnDecimalSteps steps(mantissas, 3);
    return steps;
}
