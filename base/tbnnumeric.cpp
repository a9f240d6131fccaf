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
    const bool wholeParts = parts >= 1 && parts <= 1e6 && std::floor(parts) == parts;
    if (wholeParts && scale.add(low) && scale.add(high) && scale.valid()) {
        // Both scaled ends are whole numbers below 10^15: their difference is exact.
        const double span = scale.scaled(high) - scale.scaled(low);
        const double divisor = parts * scale.factor();
        if (divisor < 9007199254740992.0)
            return span / divisor; // one rounding of the exact quotient
    }
    return significantDigits((high - low) / parts, 12);
}
