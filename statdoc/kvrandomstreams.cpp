#include "kvrandomstreams.h"

#include "tbnnumeric.h"
#include "tbnrand.h"

#include <algorithm>
#include <cmath>

namespace {

// Where a splitting method hands the rest of a large draw to the one-by-one method.
constexpr int kSplitEnd = 100;

constexpr int kQuotient = 44488;      // Modulus div 48271
constexpr int kRemainder = 3399;      // Modulus mod 48271
constexpr int kJump = 22925;          // spaces the planted streams
constexpr int kJumpQuotient = 93674;  // Modulus div 22925
constexpr int kJumpRemainder = 7197;  // Modulus mod 22925

// Schrage's method: a * s mod m without a product beyond 32 bits.
int schrage(int s, int a, int q, int r)
{
    int t = a * (s % q) - r * (s / q);
    if (t <= 0)
        t += KvRandomStreams::Modulus;
    return t;
}

} // namespace

KvRandomStreams::KvRandomStreams()
{
    m_stream = 0;
    tbnSrand(static_cast<unsigned int>(tbnSecondsSinceMidnight()));
    plantSeeds(tbnRand());
}

double KvRandomStreams::random()
{
    int &s = m_seeds[static_cast<std::size_t>(m_stream)];
    s = schrage(s, Multiplier, kQuotient, kRemainder);
    return s / static_cast<double>(Modulus);
}

int KvRandomStreams::clockSeed() const
{
    return tbnSecondsSinceMidnight() % Modulus;
}

void KvRandomStreams::putSeed(int x)
{
    if (x > 0)
        x = x % Modulus;
    else if (x < 0)
        x = clockSeed();
    if (x == 0)
        x = clockSeed();
    if (x <= 0)
        x = 1;
    m_seeds[static_cast<std::size_t>(m_stream)] = x;
}

void KvRandomStreams::plantSeeds(int x)
{
    const int saved = m_stream;
    m_stream = 0;
    putSeed(x);
    m_stream = saved;
    for (std::size_t j = 1; j < m_seeds.size(); ++j)
        m_seeds[j] = schrage(m_seeds[j - 1], kJump, kJumpQuotient, kJumpRemainder);
}

int KvRandomStreams::streamSeed(int j) const
{
    if (j < 0 || j >= StreamCount)
        return 0;
    return m_seeds[static_cast<std::size_t>(j)];
}

int KvRandomStreams::bernoulli(double p)
{
    return (1.0 - p) > random() ? 0 : 1;
}

int KvRandomStreams::binomial(int n, double p)
{
    if (n > OneByOneLimit)
        return binomialBySplitting(n, p);
    int x = 0;
    for (int i = 0; i < n; ++i)
        x += bernoulli(p);
    return x;
}

// Knuth's splitting: of n uniform draws, the a-th smallest is a beta(a, n + 1 - a)
// value v. When v >= p only the a - 1 draws below v (uniform under v) can fall below
// p; otherwise those a all do, and the n - a above v are uniform over it. Either way
// one side is left, about half as large, until the rest is drawn one by one.
int KvRandomStreams::binomialBySplitting(int n, double p)
{
    int x = 0;
    while (n > kSplitEnd) {
        const int a = 1 + n / 2;
        const int b = n + 1 - a;
        const double v = beta(a, b);
        if (v >= p) {
            n = a - 1;
            p = p / v;
        } else {
            x += a;
            n = b - 1;
            p = (p - v) / (1.0 - v);
        }
    }
    for (int i = 0; i < n; ++i)
        x += bernoulli(p);
    return x;
}

int KvRandomStreams::equilikely(int a, int b)
{
    const double u = random();
    // Worked in doubles and saturated, so extreme bounds cannot overflow an int.
    return tbnTruncToInt(a + std::trunc((static_cast<double>(b) - a + 1.0) * u));
}

double KvRandomStreams::failuresBeforeStop(double p)
{
    const double u = random();
    // Only 0 <= p < 1 describes a process that stops; anything else (a certain
    // continuation, a negative or NaN probability) gives no failures rather than an
    // infinite or negative count.
    if (!(p >= 0.0 && p < 1.0))
        return 0.0;
    return std::trunc(std::log(1.0 - u) / std::log(p));
}

double KvRandomStreams::geometric(double p)
{
    return failuresBeforeStop(p);
}

double KvRandomStreams::trialsToFirstSuccess(double p)
{
    const double u = random();
    // A certain success comes at the first trial; no chance of success (or no
    // probability at all) gives no count.
    if (!(p > 0.0 && p <= 1.0))
        return 0.0;
    if (p == 1.0)
        return 1.0;
    return 1.0 + std::trunc(std::log(1.0 - u) / std::log1p(-p));
}

double KvRandomStreams::negBinomial(int n, double p)
{
    double x = 0.0;
    for (int i = 0; i < n; ++i)
        x += failuresBeforeStop(p);
    return x;
}

int KvRandomStreams::poisson(double m)
{
    // A mean of 0 (or less) has no arrivals at all.
    if (!(m > 0.0))
        return 0;
    if (m > OneByOneLimit)
        // A count beyond the largest mean would not fit an int; callers refuse it.
        return poissonBySplitting(std::min(m, static_cast<double>(MaxSize)));
    return arrivalsBefore(m);
}

// Knuth's splitting of the arrivals: the a-th arrival comes at a gamma(a) time t. When
// t < m those a arrivals are in and the rest is a Poisson count over m - t; otherwise
// the a - 1 earlier arrivals fall uniformly before t, a binomial share of them before m.
int KvRandomStreams::poissonBySplitting(double m)
{
    int x = 0;
    while (m > kSplitEnd) {
        const int a = static_cast<int>(m * 7.0 / 8.0);
        const double t = gamma(a);
        if (t >= m)
            return x + binomialBySplitting(a - 1, m / t);
        x += a;
        m -= t;
    }
    return x + arrivalsBefore(m);
}

int KvRandomStreams::arrivalsBefore(double m)
{
    int count = 0;
    double t = 0.0;
    do {
        t -= std::log(1.0 - random());
        ++count;
    } while (t < m);
    return count - 1;
}

double KvRandomStreams::exponential(double m)
{
    return -m * std::log(1.0 - random());
}

double KvRandomStreams::normal(double m, double s)
{
    // Odeh and Evans' rational approximation of the inverse normal.
    const double p0 = 0.322232431088;
    const double q0 = 0.099348462606;
    const double p1 = 1.0;
    const double q1 = 0.588581570495;
    const double p2 = 0.342242088547;
    const double q2 = 0.531103462366;
    const double p3 = 0.204231210245e-1;
    const double q3 = 0.103537752850;
    const double p4 = 0.453642210148e-4;
    const double q4 = 0.38560700634e-2;

    const double u = random();
    const double t = u < 0.5 ? std::sqrt(-2.0 * std::log(u)) : std::sqrt(-2.0 * std::log(1.0 - u));
    const double p = p0 + t * (p1 + t * (p2 + t * (p3 + t * p4)));
    const double q = q0 + t * (q1 + t * (q2 + t * (q3 + t * q4)));
    const double z = u < 0.5 ? p / q - t : t - p / q;
    return m + s * z;
}

double KvRandomStreams::lognormal(double a, double b)
{
    return std::exp(a + b * normal(0.0, 1.0));
}

double KvRandomStreams::chisquare(int n)
{
    // A chi-squared value of n degrees is twice a gamma(n / 2) value.
    if (n > OneByOneLimit)
        return 2.0 * gamma(n / 2.0);
    double x = 0.0;
    for (int i = 0; i < n; ++i) {
        const double z = normal(0.0, 1.0);
        x += z * z;
    }
    return x;
}

double KvRandomStreams::student(int n)
{
    const double z = normal(0.0, 1.0);
    const double w = chisquare(n);
    // No degrees of freedom: no distribution to draw from.
    if (n <= 0 || !(w > 0.0))
        return 0.0;
    return z / std::sqrt(w / n);
}

int KvRandomStreams::hypergeometric(int draws, int successes, int population)
{
    if (draws > OneByOneLimit && draws <= population && successes >= 0 && successes <= population)
        return hypergeometricByRatio(draws, successes, population);
    int k = 0;
    double a = successes;
    double b = population;
    for (int i = 0; i < draws; ++i) {
        const double u = random();
        // Once the population is used up nothing more can succeed.
        if (b > 0.0 && a / b >= u) {
            ++k;
            a -= 1.0;
        }
        b -= 1.0;
    }
    return k;
}

// Stadlober's ratio-of-uniforms method for the hypergeometric distribution: a point
// (u, v) of the unit square gives the candidate a + h (v - 1/2) / u, accepted by
// comparing u with the ratio of its probability to the mode's (through log-factorials).
// It draws the smaller of the sample and what is left behind, and counts the rarer of
// successes and failures, then turns the count back.
int KvRandomStreams::hypergeometricByRatio(int draws, int successes, int population)
{
    const double d1 = 1.7155277699214135; // 2 sqrt(2 / e)
    const double d2 = 0.8989161620588988; // 3 - 2 sqrt(3 / e)
    const int failures = population - successes;
    const int n = std::min(draws, population - draws);
    const int rare = std::min(successes, failures);
    const int common = std::max(successes, failures);
    const double total = population;
    const double p = rare / total;
    const double q = common / total;
    const double a = n * p + 0.5;
    const double c = std::sqrt((total - n) * n * p * q / (total - 1.0) + 0.5);
    const double h = d1 * c + d2;
    const auto logFactorial = [](int k) { return std::lgamma(k + 1.0); };
    const auto logWeight = [&](int k) {
        return logFactorial(k) + logFactorial(rare - k) + logFactorial(n - k)
            + logFactorial(common - n + k);
    };
    const int mode = static_cast<int>(std::floor((n + 1.0) * (rare + 1.0) / (total + 2.0)));
    const double g = logWeight(mode);
    const double end = std::min(static_cast<double>(std::min(n, rare)) + 1.0, std::floor(a + 16.0 * c));
    int k = 0;
    for (;;) {
        const double u = random();
        const double v = random();
        const double x = a + h * (v - 0.5) / u;
        if (x < 0.0 || x >= end)
            continue;
        k = static_cast<int>(std::floor(x));
        const double t = g - logWeight(k);
        if (u * (4.0 - u) - 3.0 <= t)
            break;
        if (u * (u - t) >= 1.0)
            continue;
        if (2.0 * std::log(u) <= t)
            break;
    }
    if (successes > failures)
        k = n - k;
    if (n < draws)
        k = successes - k;
    return k;
}

// Marsaglia and Tsang's method: for a >= 1, d (1 + x / sqrt(9d))^3 with x normal and
// d = a - 1/3, kept by a squeeze or the exact log test; a below 1 is raised by one and
// scaled back by u^(1/a).
double KvRandomStreams::gamma(double a)
{
    if (!(a > 0.0))
        return 0.0;
    if (a < 1.0)
        return gamma(a + 1.0) * std::pow(random(), 1.0 / a);
    const double d = a - 1.0 / 3.0;
    const double c = 1.0 / std::sqrt(9.0 * d);
    for (;;) {
        double x;
        double v;
        do {
            x = normal(0.0, 1.0);
            v = 1.0 + c * x;
        } while (v <= 0.0);
        v = v * v * v;
        const double u = random();
        const double x2 = x * x;
        if (u < 1.0 - 0.0331 * x2 * x2)
            return d * v;
        if (std::log(u) < 0.5 * x2 + d * (1.0 - v + std::log(v)))
            return d * v;
    }
}

double KvRandomStreams::beta(double a, double b)
{
    const double x = gamma(a);
    const double y = gamma(b);
    return x / (x + y);
}

double KvRandomStreams::diceRoll(int f1, int f2, int f3, int f4, int f5, int f6)
{
    const int faces[6] = { f1, f2, f3, f4, f5, f6 };
    // Six dice of up to a billion faces sum beyond the int range: the sum is a double.
    double sum = 0.0;
    for (int f : faces) {
        if (f >= 2)
            sum += equilikely(1, f);
    }
    return sum;
}
