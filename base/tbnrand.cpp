#include "tbnrand.h"

#include <QTime>

namespace {

// A linear congruential generator modulo 2^32 whose bits 16..30 are the result: the
// generator of the most common C runtime, so the values are those users of the
// original platform saw for the same seed.
quint32 g_randState = 1;

TbnSecondsClock g_clock = nullptr;

int systemSecondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

} // namespace

void tbnSrand(unsigned int seed)
{
    g_randState = seed;
}

int tbnRand()
{
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<int>((g_randState >> 16) & 0x7fffu);
}

int tbnSecondsSinceMidnight()
{
    return g_clock ? g_clock() : systemSecondsSinceMidnight();
}

void tbnSetSecondsClock(TbnSecondsClock clock)
{
    g_clock = clock;
}
