#include "tbnnumeric.h"

#include <QString>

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
