#ifndef KVRANDOMSTREAMS_H
#define KVRANDOMSTREAMS_H

#include <array>

// A multiple-stream Lehmer generator (multiplier 48271, modulus 2^31 - 1, Schrage's
// method so no product leaves 32 bits) and the random variates built on it. Every
// draw uses the current stream (stream 0); the other 255 states are planted from it
// and kept. The order in which a variate draws is part of its behaviour: seeded
// the same way, the same calls give the same values.
class KvRandomStreams
{
public:
    static constexpr int StreamCount = 256;
    static constexpr int Modulus = 2147483647;
    static constexpr int Multiplier = 48271;
    // The largest number of trials, population, degrees of freedom, die faces or
    // Poisson mean that the variates take: every draw up to it is exact. Callers refuse
    // larger ones. Counts that can pass the int range whatever the size (failures
    // before a success, sums of dice) are returned as doubles, never cut.
    static constexpr int MaxSize = 1000000000;
    // Up to this size a variate keeps its one-by-one method (a sum of single draws, a
    // count of arrivals, a draw per item); above it a method whose work does not grow
    // with the size takes over.
    static constexpr int OneByOneLimit = 10000;

    // Seeds the small platform generator from the seconds since local midnight and
    // plants the streams from its first value.
    KvRandomStreams();

    double random();                 // in (0, 1), never 0 or 1
    void putSeed(int x);             // x <= 0 or x == Modulus: from the clock
    void plantSeeds(int x);
    int seed() const { return m_seeds[static_cast<std::size_t>(m_stream)]; }
    int streamSeed(int j) const;     // state of stream j (0 for j outside 0..255)

    int bernoulli(double p);
    int binomial(int n, double p);
    int equilikely(int a, int b);
    double geometric(double p);      // p: probability of continuing
    // The trials up to and including the first success, p the chance of success:
    // taken as 1 - p would lose every p below about 1e-16 to rounding.
    double trialsToFirstSuccess(double p);
    double negBinomial(int n, double p);
    int poisson(double m);
    double exponential(double m);
    double normal(double m, double s);
    double lognormal(double a, double b);
    double chisquare(int n);
    double student(int n);
    int hypergeometric(int draws, int successes, int population);
    double diceRoll(int f1, int f2, int f3, int f4, int f5, int f6);
    double gamma(double a);          // shape a > 0, scale 1
    double beta(double a, double b); // shapes a, b > 0

private:
    int clockSeed() const;
    double failuresBeforeStop(double p); // one draw: whole part of ln(1 - u) / ln p
    int binomialBySplitting(int n, double p);
    int poissonBySplitting(double m);
    int arrivalsBefore(double m);    // unit-rate arrivals before m, counted one by one
    int hypergeometricByRatio(int draws, int successes, int population);

    std::array<int, StreamCount> m_seeds{};
    int m_stream = 0;
};

#endif
