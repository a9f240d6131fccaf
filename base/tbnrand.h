#ifndef TBNRAND_H
#define TBNRAND_H

// The program's one small pseudo-random generator with the range and seeding of the
// classic C library pair srand/rand: values 0..32767, one process-wide state that
// starts as if seeded with 1. Every place that wants "the runtime's rand" (time-series
// noise, bivariate data, the seed of the random streams) uses it, so generated data
// is the same on every platform and compiler.
constexpr int Tbn_RAND_MAX = 32767;

// Restarts the sequence from a seed (the same seed gives the same sequence).
void tbnSrand(unsigned int seed);

// The next value, 0..Tbn_RAND_MAX.
int tbnRand();

// Whole seconds elapsed since local midnight (0..86399), read from the system clock
// unless a test has put a clock of its own in place.
int tbnSecondsSinceMidnight();

// Replaces the clock behind tbnSecondsSinceMidnight; nullptr restores the system clock.
using TbnSecondsClock = int (*)();
void tbnSetSecondsClock(TbnSecondsClock clock);

#endif
