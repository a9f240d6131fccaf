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
