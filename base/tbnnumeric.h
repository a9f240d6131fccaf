#ifndef TBNNUMERIC_H
#define TBNNUMERIC_H

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstddef>
#include <limits>

// Sentinel numbers shared by every subsystem. They are compared by exact equality.
constexpr double Tbn_MISSING_VALUE = 1000000000001.2; // no number
constexpr double Tbn_NO_RESULT = 1000000000001.3;     // a formula result the table does not store
constexpr double Tbn_ARG_OMITTED = 1000000000001.4;   // an omitted formula argument
constexpr double Tbn_CALC_ERROR = 1000000000001.5;    // a failed formula calculation

constexpr double Tbn_PI = 3.141592653589793;

// A number slot that holds no number.
inline bool tbnIsMissing(double x)
{
    return x == Tbn_MISSING_VALUE;
}

// The order of values in which a slot without a number comes after every number, the
// largest included: an emptied cell never lands among the data, whichever side of the
// missing-value number the data lie.
inline bool tbnOrderedBefore(double a, double b)
{
    if (tbnIsMissing(a))
        return false;
    if (tbnIsMissing(b))
        return true;
    return a < b;
}

// Limits of a page document.
constexpr int Tbn_MAX_ROWS = 10000;      // rows 0..9999
constexpr int Tbn_MAX_COUNT = 10000;     // counts that come from formulas, documents or settings
constexpr int Tbn_COLUMN_COUNT = 27;     // A..Z and the row-number column
constexpr int Tbn_ROW_NUMBER_COLUMN = 26;
constexpr int Tbn_DATASET_COUNT = 24;

// Truncates a double toward zero into an int without undefined behaviour:
// NaN gives 0, values beyond the int range clamp to it.
inline int tbnTruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// Truncates, then clamps into lo..hi.
inline int tbnTruncClamp(double v, int lo, int hi)
{
    const int i = tbnTruncToInt(v);
    return i < lo ? lo : (i > hi ? hi : i);
}

inline int tbnClampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// A row index from any source, brought into 0..9999.
inline int tbnClampRow(double v) { return tbnTruncClamp(v, 0, Tbn_MAX_ROWS - 1); }
// A count from any source, brought into 0..10000.
inline int tbnClampCount(double v) { return tbnTruncClamp(v, 0, Tbn_MAX_COUNT); }

// The largest finite magnitude among the numbers added, and a power of two that
// brings it near 1 (1 when there is none). Multiplying by that power is exact, so sums
// of squares and products taken in its units keep every digit where the values' own
// squares would overflow or underflow.
struct TbnLargestMagnitude
{
    double largest = 0;

    void add(double x)
    {
        const double a = std::fabs(x);
        if (a > largest && a <= std::numeric_limits<double>::max())
            largest = a;
    }
    double binaryScale() const
    {
        if (!(largest > 0))
            return 1.0;
        // Within +-1000 the power itself is a normal double.
        return std::ldexp(1.0, std::clamp(-std::ilogb(largest), -1000, 1000));
    }
};

inline double tbnBinaryScale(const double *values, std::size_t n)
{
    TbnLargestMagnitude m;
    for (std::size_t i = 0; i < n; ++i)
        m.add(values[i]);
    return m.binaryScale();
}

// A running sum that carries the low-order bits each addition drops (Neumaier's
// variant of Kahan summation): thousands of terms add up as if in twice the precision.
struct TbnCompensatedSum
{
    double sum = 0;
    double carry = 0;
    void add(double x)
    {
        const double t = sum + x;
        if (std::fabs(sum) >= std::fabs(x))
            carry += (sum - t) + x;
        else
            carry += (x - t) + sum;
        sum = t;
    }
    double value() const { return sum + carry; }
};

// 10^k for k = 0 to 22, the powers of ten that a double holds exactly (k is clamped).
inline double tbnExactPowerOfTen(int k)
{
    static constexpr double p[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return p[std::clamp(k, 0, 22)];
}

// The decimal scale shared by a set of numbers: for each x, the least k (0..15) for
// which x is the double nearest to a whole number X over 10^k. Typed data such as
// 10000000.1 are not exact in binary, but their scaled values X are; sums taken over
// X keep every digit the user typed. Once a number has no such k, the set has none.
class TbnDecimalScale
{
public:
    // Takes x into the set; false once the set has no common scale.
    bool add(double x)
    {
        if (!m_valid)
            return false;
        for (int k = m_k; k <= 15; ++k) {
            const double X = std::nearbyint(x * power(k));
            if (std::fabs(X) < 1e15 && X / power(k) == x) {
                if (k > m_k)
                    m_k = k;
                const double a = std::fabs(x);
                if (a > m_largest)
                    m_largest = a;
                return true;
            }
        }
        m_valid = false;
        return false;
    }
    // True when every number added is a decimal of at most scale() places and the
    // largest, scaled, is still a whole number that a double holds exactly.
    bool valid() const { return m_valid && m_largest * power(m_k) < 1e15; }
    int scale() const { return m_k; }
    double factor() const { return power(m_k); }
    // x times 10^scale(), as the whole number it stands for.
    double scaled(double x) const { return std::nearbyint(x * power(m_k)); }

    static double power(int k) { return tbnExactPowerOfTen(std::clamp(k, 0, 15)); }

private:
    int m_k = 0;
    bool m_valid = true;
    double m_largest = 0;
};

// (high - low) / parts as the decimals the user reads, for choosing a step from a table of
// decimal steps or counting classes. Where low, high and parts are decimals of at most 15
// places (all typed data), the quotient is worked on their digits and rounded once: the double
// nearest to the exact decimal quotient, so a quotient that is a step in decimals is that
// step's own double (1.8 - 0.6 in binary is 1.2000000000000002, and its twelfth would lie
// above 0.1). Other numbers give the plain quotient rounded to 12 significant digits, below
// which binary arithmetic leaves only noise.
double tbnDecimalQuotient(double low, double high, double parts);

// a + b on the decimals the user reads, by the same digit work as the quotient: an upper
// class bound a width above its lower one is 0.5, not the 0.49999999999999994 of
// 0.3 + (0.3 - 0.1) in binary.
inline double tbnDecimalSum(double a, double b)
{
    return tbnDecimalQuotient(-b, a, 1);
}

// index times step on the decimals of step, rounded once: the 3rd step of 0.1 is 0.3's
// own double, not 0.30000000000000004, so a bound made of whole steps lies on the
// decimal grid. A step that is no short decimal (a multiple of pi) gives the plain product.
double tbnDecimalMultiple(double index, double step);

// A pattern of decimal steps: a few mantissas (increasing, 1 to 9) times every power of
// ten that a double holds as a normal number, 10^-307 to 10^307. Step tables of classes,
// stems and scales follow such a pattern (1, 2, 5, 10, 20, ...), and it goes on past
// any table written out, so data of 1e12 or of 1e-9 get steps of their own size.
// Position p stands for mantissa p mod n times 10^(p div n); positions count up with
// the steps, so the step two places below a step is its position minus 2.
class TbnDecimalSteps
{
public:
    static constexpr int MinExponent = -307;
    static constexpr int MaxExponent = 307;

    TbnDecimalSteps(const int *mantissas, int count) : m_mantissas(mantissas), m_count(count) {}

    int firstPosition() const { return MinExponent * m_count; }
    int lastPosition() const { return MaxExponent * m_count + m_count - 1; }
    int mantissa(int position) const { return m_mantissas[modulo(position)]; }
    int exponent(int position) const { return (position - modulo(position)) / m_count; }
    // The double nearest to the decimal step (5 times 10^-6 read as 0.000005 itself).
    double value(int position) const;
    // The first position whose step is not below d; the first position for d at or below
    // the smallest step, the last for d above the largest (and for NaN).
    int positionNotBelow(double d) const;
    double stepNotBelow(double d) const { return value(positionNotBelow(d)); }

private:
    int modulo(int position) const { return ((position % m_count) + m_count) % m_count; }

    const int *m_mantissas;
    int m_count;
};

// The 1-2-5 steps.
const TbnDecimalSteps &tbnOneTwoFiveSteps();

#endif
