#ifndef TBNTESTBIN_H
#define TBNTESTBIN_H

#include "tabulonvalue.h"

// A class interval [lower, upper) holding count values, as the extents' shared bins
// and the components' own bins hold them.
inline TabulonValue tbnTestBin(double lower, double upper, double count)
{
    TabulonValue v;
    v.value = lower;
    v.upper = upper;
    v.frequency = count;
    return v;
}

#endif
