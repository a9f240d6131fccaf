#include "kvrandomstreams.h"

#include "tbnnumeric.h"
#include "tbnrand.h"

#include <cmath>

namespace {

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
    int x = 0;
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

int KvRandomStreams::failuresBeforeStop(double p)
{
    const double u = random();
    // Only 0 <= p < 1 describes a process that stops; anything else (a certain
    // continuation, a negative or NaN probability) gives no failures rather than an
    // infinite or negative count.
    if (!(p >= 0.0 && p < 1.0))
        return 0;
    return tbnTruncToInt(std::log(1.0 - u) / std::log(p));
}

int KvRandomStreams::geometric(double p)
{
    return failuresBeforeStop(p);
}

int KvRandomStreams::negBinomial(int n, double p)
{
    int x = 0;
    for (int i = 0; i < n; ++i) {
        const int term = failuresBeforeStop(p);
        x = term > INT_MAX - x ? INT_MAX : x + term;
    }
    return x;
}

int KvRandomStreams::poisson(double m)
{
    // A mean of 0 (or less) has no arrivals at all.
    if (!(m > 0.0))
        return 0;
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

int KvRandomStreams::diceRoll(int f1, int f2, int f3, int f4, int f5, int f6)
{
    const int faces[6] = { f1, f2, f3, f4, f5, f6 };
    int sum = 0;
    for (int f : faces) {
        if (f >= 2) {
            const int v = equilikely(1, f);
            sum = v > INT_MAX - sum ? INT_MAX : sum + v;
        }
    }
    return sum;
}
