/*
 * Checks the random streams of KvRandomStreams and the variates drawn from them, from the exact
 * integer states up to means and variances. A fake clock stands in for the seconds since midnight,
 * so seeding from the clock gives fixed values too. The tests of exact behaviour compare a
 * generator with a copy that is stepped beside it by plain uniform draws, which pins down both how
 * many draws a variate takes and how it uses them. The statistical tests instead draw many values
 * from one planted seed, so a failure repeats on the next run.
 */
#include <QtTest>
#include <cmath>
#include <functional>
#include "kvrandomstreams.h"
#include "tbnrand.h"

// QTest keeps table columns in a QVariant, so both function types must be registered before
// addColumn and QFETCH can carry the lambdas as test data.
Q_DECLARE_METATYPE(std::function<void(KvRandomStreams &)>)
Q_DECLARE_METATYPE(std::function<double(KvRandomStreams &)>)

namespace {

// The clock hook takes a plain function, which cannot capture anything, so the fake time has to
// live in a global that the tests set before they construct or seed a generator.
int g_fakeSeconds = 0;
int fakeClock() { return g_fakeSeconds; }

// How many times a call advanced the current stream: the state after the call is
// found by stepping a copy taken before it.
int drawsOf(KvRandomStreams &g, const std::function<void(KvRandomStreams &)> &call)
{
    KvRandomStreams ref = g;
    call(g);
    // The state is compared before the first step, so a call that draws nothing gives 0. The
    // search stops after 1000 steps and then gives -1, which therefore also means "more than 1000
    // draws". The generator passed in stays advanced, so repeated calls measure successive
    // variates.
    for (int n = 0; n <= 1000; ++n) {
        if (ref.seed() == g.seed())
            return n;
        ref.random();
    }
    return -1;
}

KvRandomStreams seeded(int seed)
{
    // The constructor has already seeded from the clock here; planting afterwards replaces those
    // states, so the result depends on the argument and not on the time.
    KvRandomStreams g;
    g.plantSeeds(seed);
    return g;
}

} // namespace

// A function whose name ends in _data fills the table for the test of the same name, which runs
// once per row and fetches the columns by the names given there.
class TestRandomStreams : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so a test that changes the fake time does
    // not pass it on to the next one.
    void init() { tbnSetSecondsClock(fakeClock); g_fakeSeconds = 1000; }
    void cleanup() { tbnSetSecondsClock(nullptr); }

    void lehmerSequenceFromSeedOne()
    {
        KvRandomStreams g;
        g.putSeed(1);
        // Each state is the previous one times 48271, modulo 2147483647, and random() returns the
        // new state divided by that modulus. For the second value, 48271 * 48271 = 2330089441,
        // less 2147483647 gives 182605794.
        const int states[] = { 48271, 182605794, 1291394886 };
        for (int s : states) {
            QCOMPARE(g.random(), s / 2147483647.0);
            QCOMPARE(g.seed(), s);
        }
    }
    void plantedStreams()
    {
        KvRandomStreams g;
        g.plantSeeds(1);
        QCOMPARE(g.streamSeed(0), 1);
        QCOMPARE(g.streamSeed(1), 22925);
        // Each stream starts at the state of the one before times 22925, modulo 2^31 - 1. Here
        // 22925 * 22925 = 525555625 is still below the modulus, so no reduction shows yet.
        QCOMPARE(g.streamSeed(2), 525555625);
        QCOMPARE(g.streamSeed(255), 1966035842); // 22925^255 mod (2^31 - 1)
        // Stream numbers run from 0 to 255. Anything outside gives 0, which cannot be mistaken for
        // a working state, since a multiplicative generator never reaches 0 from a valid seed.
        QCOMPARE(g.streamSeed(256), 0);
        QCOMPARE(g.streamSeed(-1), 0);
        // Drawing moves stream 0 only.
        g.random();
        QCOMPARE(g.streamSeed(0), 48271);
        QCOMPARE(g.streamSeed(1), 22925);
    }
    void putSeedFromClock_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("clock");
        QTest::addColumn<int>("state");
        // Seeds from 1 to 2147483646 are taken as they are, and others are replaced by the clock.
        // A state of 0, or the modulus, which is congruent to 0, would yield 0 forever; for the
        // same reason a clock reading of 0 at midnight becomes 1.
        QTest::newRow("plain") << 12345 << 777 << 12345;
        QTest::newRow("above modulus") << 2147483646 << 777 << 2147483646;
        QTest::newRow("negative") << -5 << 777 << 777;
        QTest::newRow("zero") << 0 << 777 << 777;
        QTest::newRow("modulus itself") << 2147483647 << 777 << 777;
        QTest::newRow("zero at midnight") << 0 << 0 << 1;
        QTest::newRow("negative at midnight") << -1 << 0 << 1;
    }
    void putSeedFromClock()
    {
        QFETCH(int, seed);
        QFETCH(int, clock);
        QFETCH(int, state);
        KvRandomStreams g;
        g_fakeSeconds = clock;
        g.putSeed(seed);
        QCOMPARE(g.seed(), state);
    }
    // The constructor seeds the 15-bit generator with the seconds since midnight and
    // plants the streams from its first value (3304 for 1000 seconds).
    void constructorSeedsFromClock()
    {
        g_fakeSeconds = 1000;
        KvRandomStreams a;
        QCOMPARE(a.streamSeed(0), 3304);
        // The product is 75744200, below the modulus, so the expected state can be written without
        // a reduction and without overflowing an int.
        QCOMPARE(a.streamSeed(1), 3304 * 22925);
        // The 15-bit generator was restarted and has given one value.
        QCOMPARE(tbnRand(), 8221);
        // Although the 15-bit generator has moved on since the first object, this one restarts it
        // from the same second and so repeats the sequence. Objects constructed within one second
        // are not independent.
        KvRandomStreams b;
        for (int i = 0; i < 10; ++i)
            QCOMPARE(a.random(), b.random());
        g_fakeSeconds = 1001;
        KvRandomStreams c;
        QVERIFY(c.streamSeed(0) != 3304);
    }
    void uniformIsOpen()
    {
        // Starts from the largest valid state, whose quotient lies nearest to 1. Both ends must
        // stay excluded because variates take logarithms of 1 - u, which would be infinite at u =
        // 1.
        KvRandomStreams g = seeded(2147483646);
        for (int i = 0; i < 100000; ++i) {
            const double u = g.random();
            QVERIFY(u > 0.0 && u < 1.0);
        }
    }
    void drawCounts_data()
    {
        QTest::addColumn<std::function<void(KvRandomStreams &)>>("call");
        QTest::addColumn<int>("draws");
        using F = std::function<void(KvRandomStreams &)>;
        QTest::newRow("bernoulli") << F([](KvRandomStreams &g) { g.bernoulli(0.5); }) << 1;
        QTest::newRow("binomial 0 trials") << F([](KvRandomStreams &g) { g.binomial(0, 0.5); }) << 0;
        QTest::newRow("binomial -3 trials") << F([](KvRandomStreams &g) { g.binomial(-3, 0.5); }) << 0;
        // At small sizes a binomial takes one uniform value per trial, so the count equals the
        // first argument; counts of zero or less take none.
        QTest::newRow("binomial 5 trials") << F([](KvRandomStreams &g) { g.binomial(5, 0.5); }) << 5;
        QTest::newRow("equilikely") << F([](KvRandomStreams &g) { g.equilikely(1, 6); }) << 1;
        QTest::newRow("geometric") << F([](KvRandomStreams &g) { g.geometric(0.5); }) << 1;
        QTest::newRow("geometric p 1") << F([](KvRandomStreams &g) { g.geometric(1.0); }) << 1;
        QTest::newRow("negbinomial 0") << F([](KvRandomStreams &g) { g.negBinomial(0, 0.5); }) << 0;
        QTest::newRow("negbinomial 4") << F([](KvRandomStreams &g) { g.negBinomial(4, 0.5); }) << 4;
        QTest::newRow("poisson 0") << F([](KvRandomStreams &g) { g.poisson(0.0); }) << 0;
        QTest::newRow("poisson negative") << F([](KvRandomStreams &g) { g.poisson(-2.0); }) << 0;
        QTest::newRow("exponential") << F([](KvRandomStreams &g) { g.exponential(2.0); }) << 1;
        QTest::newRow("normal") << F([](KvRandomStreams &g) { g.normal(0.0, 1.0); }) << 1;
        QTest::newRow("lognormal") << F([](KvRandomStreams &g) { g.lognormal(0.0, 1.0); }) << 1;
        QTest::newRow("chisquare 0") << F([](KvRandomStreams &g) { g.chisquare(0); }) << 0;
        QTest::newRow("chisquare 3") << F([](KvRandomStreams &g) { g.chisquare(3); }) << 3;
        // One draw for the normal score and four for the chi-square value with 4 degrees of
        // freedom make 5. With 0 degrees the chi-square part takes nothing, but the normal draw is
        // still made, hence 1 in the next row.
        QTest::newRow("student 4") << F([](KvRandomStreams &g) { g.student(4); }) << 5;
        QTest::newRow("student 0") << F([](KvRandomStreams &g) { g.student(0); }) << 1;
        QTest::newRow("hypergeometric 7") << F([](KvRandomStreams &g) { g.hypergeometric(7, 5, 20); }) << 7;
        // Asks for 9 items from a population of 4. The draws follow the number asked for, not the
        // number available.
        QTest::newRow("hypergeometric past population") << F([](KvRandomStreams &g) { g.hypergeometric(9, 3, 4); }) << 9;
        // A die takes a draw when it has at least two sides: the two sixes count, while the sides
        // 0 and 1 do not, nor does the negative one in the next row.
        QTest::newRow("two dice") << F([](KvRandomStreams &g) { g.diceRoll(6, 6, 0, 0, 0, 1); }) << 2;
        QTest::newRow("no dice") << F([](KvRandomStreams &g) { g.diceRoll(1, 1, 1, 1, 1, -6); }) << 0;
        QTest::newRow("six dice") << F([](KvRandomStreams &g) { g.diceRoll(2, 3, 4, 5, 6, 20); }) << 6;
    }
    void drawCounts()
    {
        QFETCH(std::function<void(KvRandomStreams &)>, call);
        QFETCH(int, draws);
        KvRandomStreams g = seeded(987654);
        QCOMPARE(drawsOf(g, call), draws);
    }
    // A draw of the largest size takes a few hundred uniform values at most, not one
    // per trial, item or arrival.
    void largestSizesTakeFewDraws_data()
    {
        QTest::addColumn<std::function<void(KvRandomStreams &)>>("call");
        using F = std::function<void(KvRandomStreams &)>;
        // Captured by value in the lambdas below, because they run in the test function after this
        // one has returned.
        const int n = KvRandomStreams::MaxSize;
        QTest::newRow("binomial") << F([n](KvRandomStreams &g) { QVERIFY(g.binomial(n, 0.5) > 0); });
        QTest::newRow("poisson") << F([n](KvRandomStreams &g) { QVERIFY(g.poisson(n) > 0); });
        QTest::newRow("hypergeometric") << F([n](KvRandomStreams &g) { QVERIFY(g.hypergeometric(n / 2, n / 2, n) > 0); });
        QTest::newRow("chisquare") << F([n](KvRandomStreams &g) { QVERIFY(g.chisquare(n) > 0); });
    }
    void largestSizesTakeFewDraws()
    {
        QFETCH(std::function<void(KvRandomStreams &)>, call);
        KvRandomStreams g = seeded(4711);
        for (int i = 0; i < 20; ++i) {
            const int draws = drawsOf(g, call);
            // The lower bound also catches the -1 that drawsOf gives when 1000 steps were not
            // enough.
            QVERIFY2(draws >= 1 && draws <= 1000, qPrintable(QString::number(draws)));
        }
    }
    void poissonDrawsOneMoreThanItCounts()
    {
        KvRandomStreams g = seeded(42);
        for (int i = 0; i < 50; ++i) {
            int k = -1;
            const int n = drawsOf(g, [&k](KvRandomStreams &s) { k = s.poisson(3.0); });
            QVERIFY(k >= 0);
            // Arrivals are counted until one falls outside the interval, and that last one costs a
            // draw as well: a count of 3 takes 4 draws. A mean of 0 is the exception, with no draw
            // at all.
            QCOMPARE(n, k + 1);
        }
        QCOMPARE(g.poisson(0.0), 0);
        int zeros = 0;
        for (int i = 0; i < 100; ++i)
            zeros += g.poisson(0.0001) == 0 ? 1 : 0;
        // At a mean of 0.0001 about one draw in ten thousand is not zero, so 95 zeros in 100
        // leaves ample room.
        QVERIFY(zeros >= 95);
    }
    // Each variate is a fixed function of the uniform draws it takes, in order.
    void variatesFollowTheirDraws()
    {
        KvRandomStreams g = seeded(555);
        // The copy predicts what g will draw. It must take exactly as many uniform values as each
        // call on g, in the same order, or every later comparison in this function is out of step.
        KvRandomStreams u = g;
        const double u1 = u.random();
        // The range holds 8 - 3 + 1 = 6 values; a uniform value of 0.5 gives 3 + int(3.0) = 6.
        QCOMPARE(g.equilikely(3, 8), 3 + int((8 - 3 + 1) * u1));
        const double u2 = u.random();
        QCOMPARE(g.exponential(2.5), -2.5 * std::log(1.0 - u2));
        const double u3 = u.random();
        // The upper part of the unit interval counts as success: 0.65 gives 0 and 0.8 gives 1.
        QCOMPARE(g.bernoulli(0.3), (1.0 - 0.3) > u3 ? 0 : 1);
        const double u4 = u.random();
        // The argument is the chance of going on, not of stopping. With a uniform value of 0.9,
        // log(0.1) / log(0.4) is about 2.51, so the result is 2.
        QCOMPARE(g.geometric(0.4), int(std::log(1.0 - u4) / std::log(0.4)));
        const double u5 = u.random();
        const double u6 = u.random();
        QCOMPARE(g.diceRoll(6, 0, 10, 0, 0, 0), 1 + int(6 * u5) + 1 + int(10 * u6));
        // The inverse-normal approximation is close to the true quantile: u7 is
        // remembered and its normal score checked against the normal tail.
        const double u7 = u.random();
        const double z = g.normal(0.0, 1.0);
        // The erfc expression is the normal distribution function, so it turns the score back into
        // the uniform value it came from; a score of 0 gives 0.5.
        QVERIFY(std::fabs(0.5 * std::erfc(-z / std::sqrt(2.0)) - u7) < 1e-3);
        // A student draw is a normal draw followed by a chi-square draw.
        KvRandomStreams a = g, b = g;
        const double zs = b.normal(0.0, 1.0);
        const double w = b.chisquare(3);
        QCOMPARE(a.student(3), zs / std::sqrt(w / 3));
    }
    void reproducibleFromSeed()
    {
        KvRandomStreams a = seeded(2024), b = seeded(2024), c = seeded(2025);
        bool differs = false;
        for (int i = 0; i < 200; ++i) {
            const double x = a.normal(5, 2) + a.poisson(4) + a.hypergeometric(5, 10, 30) + a.student(3);
            QCOMPARE(b.normal(5, 2) + b.poisson(4) + b.hypergeometric(5, 10, 30) + b.student(3), x);
            // Once a difference is found the short circuit stops drawing from c, which is harmless
            // because a single difference is enough.
            differs = differs || c.normal(5, 2) + c.poisson(4) + c.hypergeometric(5, 10, 30) + c.student(3) != x;
        }
        QVERIFY(differs);
    }
    void uncheckedArgumentsStayFinite()
    {
        KvRandomStreams g = seeded(9);
        for (int i = 0; i < 100; ++i) {
            // The logarithm formula would divide by log(1) = 0 here, and a negative argument in
            // the next line has no logarithm; such arguments give 0.
            QCOMPARE(g.geometric(1.0), 0);
            QCOMPARE(g.geometric(-0.5), 0);
            QCOMPARE(g.geometric(0.0), 0);
            QCOMPARE(g.negBinomial(3, 1.0), 0);
            QCOMPARE(g.student(0), 0.0);
            const int h = g.hypergeometric(10, 3, 4);
            // With 3 marked items in the population no more than 3 can be found, however many are
            // asked for.
            QVERIFY(h >= 0 && h <= 3);
            QCOMPARE(g.hypergeometric(5, 5, 5), 5);
            // The number of values, 2^32, does not fit an int. Every int is a valid result, so
            // there is nothing to compare.
            const int e = g.equilikely(INT_MIN, INT_MAX);
            Q_UNUSED(e);
        }
    }
    // Loose, seeded checks of each variate's mean and variance against theory: the
    // bounds are about five standard errors wide.
    void moments_data()
    {
        QTest::addColumn<std::function<double(KvRandomStreams &)>>("draw");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("variance");
        using F = std::function<double(KvRandomStreams &)>;
        QTest::newRow("uniform") << F([](KvRandomStreams &g) { return g.random(); }) << 0.5 << 1.0 / 12;
        QTest::newRow("bernoulli 0.3") << F([](KvRandomStreams &g) { return double(g.bernoulli(0.3)); }) << 0.3 << 0.21;
        QTest::newRow("binomial 10 0.4") << F([](KvRandomStreams &g) { return double(g.binomial(10, 0.4)); }) << 4.0 << 2.4;
        QTest::newRow("equilikely 1..6") << F([](KvRandomStreams &g) { return double(g.equilikely(1, 6)); }) << 3.5 << 35.0 / 12;
        // The mean is p / (1 - p) = 0.6 / 0.4 and the variance p / (1 - p)^2 = 0.6 / 0.16. The
        // negative binomial below adds five such values, so both figures are multiplied by 5.
        QTest::newRow("geometric 0.6") << F([](KvRandomStreams &g) { return double(g.geometric(0.6)); }) << 1.5 << 3.75;
        QTest::newRow("negbinomial 5 0.6") << F([](KvRandomStreams &g) { return double(g.negBinomial(5, 0.6)); }) << 7.5 << 18.75;
        QTest::newRow("poisson 3.5") << F([](KvRandomStreams &g) { return double(g.poisson(3.5)); }) << 3.5 << 3.5;
        QTest::newRow("exponential 2") << F([](KvRandomStreams &g) { return g.exponential(2.0); }) << 2.0 << 4.0;
        QTest::newRow("normal 10 2") << F([](KvRandomStreams &g) { return g.normal(10.0, 2.0); }) << 10.0 << 4.0;
        // The mean is exp(0.5^2 / 2) = exp(0.125), and the variance (exp(0.25) - 1) * exp(0.25).
        QTest::newRow("lognormal 0 0.5") << F([](KvRandomStreams &g) { return g.lognormal(0.0, 0.5); }) << 1.1331484530668263 << 0.3646958540123865;
        QTest::newRow("chisquare 4") << F([](KvRandomStreams &g) { return g.chisquare(4); }) << 4.0 << 8.0;
        QTest::newRow("student 5") << F([](KvRandomStreams &g) { return g.student(5); }) << 0.0 << 5.0 / 3;
        QTest::newRow("hypergeometric 10 of 100 with 30") << F([](KvRandomStreams &g) { return double(g.hypergeometric(10, 30, 100)); }) << 3.0 << 10 * 0.3 * 0.7 * 90.0 / 99.0;
        QTest::newRow("two dice") << F([](KvRandomStreams &g) { return double(g.diceRoll(6, 6, 0, 0, 0, 0)); }) << 7.0 << 35.0 / 6;
        // Above 10000 the sizes are split or drawn through gamma values: n p, n p (1 - p);
        // m, m; n m / N, n (m/N) (1 - m/N) (N - n) / (N - 1); k, 2k; df / (df - 2).
        QTest::newRow("binomial a billion 0.3") << F([](KvRandomStreams &g) { return double(g.binomial(1000000000, 0.3)); }) << 3e8 << 2.1e8;
        QTest::newRow("binomial 50000 0.01") << F([](KvRandomStreams &g) { return double(g.binomial(50000, 0.01)); }) << 500.0 << 495.0;
        QTest::newRow("poisson 500 million") << F([](KvRandomStreams &g) { return double(g.poisson(5e8)); }) << 5e8 << 5e8;
        QTest::newRow("poisson 10000.5") << F([](KvRandomStreams &g) { return double(g.poisson(10000.5)); }) << 10000.5 << 10000.5;
        QTest::newRow("hypergeometric 20000 of 100000 with 30000") << F([](KvRandomStreams &g) { return double(g.hypergeometric(20000, 30000, 100000)); })
                                                                 << 6000.0 << 4200.0 * 80000.0 / 99999.0;
        QTest::newRow("hypergeometric 60000 of 100000 with 70000") << F([](KvRandomStreams &g) { return double(g.hypergeometric(60000, 70000, 100000)); })
                                                                 << 42000.0 << 12600.0 * 40000.0 / 99999.0;
        QTest::newRow("chisquare 12000") << F([](KvRandomStreams &g) { return g.chisquare(12000); }) << 12000.0 << 24000.0;
        QTest::newRow("student 20000") << F([](KvRandomStreams &g) { return g.student(20000); }) << 0.0 << 20000.0 / 19998.0;
        // With unit scale the mean and the variance both equal the shape; the two rows take a
        // shape below 1 and one above.
        QTest::newRow("gamma 0.5") << F([](KvRandomStreams &g) { return g.gamma(0.5); }) << 0.5 << 0.5;
        QTest::newRow("gamma 7.5") << F([](KvRandomStreams &g) { return g.gamma(7.5); }) << 7.5 << 7.5;
        // a / (a + b) and a b / ((a + b)^2 (a + b + 1))
        QTest::newRow("beta 2 3") << F([](KvRandomStreams &g) { return g.beta(2, 3); }) << 0.4 << 0.04;
    }
    void moments()
    {
        QFETCH(std::function<double(KvRandomStreams &)>, draw);
        QFETCH(double, mean);
        QFETCH(double, variance);
        KvRandomStreams g = seeded(314159);
        const int n = 40000;
        double sum = 0, sum2 = 0;
        for (int i = 0; i < n; ++i) {
            const double x = draw(g);
            sum += x;
            sum2 += x * x;
        }
        const double m = sum / n;
        // Sample variance from the running sums, with n - 1 as divisor.
        const double v = (sum2 - n * m * m) / (n - 1);
        const double se = std::sqrt(variance / n);
        QVERIFY2(std::fabs(m - mean) < 5 * se + 1e-12, qPrintable(QString("mean %1").arg(m)));
        // The bound is a tenth of the expected variance rather than a fixed amount, since the rows
        // range from 0.04 to 5e8.
        QVERIFY2(std::fabs(v - variance) < 0.1 * variance, qPrintable(QString("variance %1").arg(v)));
    }
};


// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestRandomStreams)
#include "tst_randomstreams.moc"
