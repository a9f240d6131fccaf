/*
 * Works out both tail areas and the density of the standard normal curve in one pass; the three
 * one-value functions call normalDistribution and pick their field.
 */
#include "tbnnormal.h"

#include <cmath>

TbnNormalTails normalDistribution(double x)
{
    TbnNormalTails r;
    const double z = std::fabs(x);
    // Beyond 12.7 the far tail and the density are below anything a double sum can
    // use; one cut-off serves both tails.
    if (z > 12.7) {
        r.upper = 0.0;
        r.density = 0.0;
    } else {
        const double y = z * z / 2.0;
        r.density = 0.398942280385 * std::exp(-y);
        // One formula serves |x| above 1.28, the other the middle of the curve. A NaN fails both
        // comparisons, takes the second and stays NaN.
        if (z > 1.28) {
            r.upper = r.density
                / (z - 3.8052e-8 + 1.00000615302
                   / (z + 0.000398064794 + 1.98615381364
                      / (z - 0.151679116635 + 5.29330324926
                         / (z + 4.8385912808 - 15.1508972451
                            / (z + 0.742380924027 + 30.789933034 / (z + 3.99019417011))))));
        } else {
            r.upper = 0.5
                - z * (0.398942280444 - 0.399903438504 * y
                       / (y + 5.75885480458 - 29.8213557808
                          / (y + 2.62433121679 + 48.6959930692 / (y + 5.92885724438))));
        }
    }
    // So far upper is the area beyond |x|. For x = -1 it turns from 0.1587 into 0.8413, and lower
    // becomes 0.1587.
    if (x < 0.0)
        r.upper = 1.0 - r.upper;
    r.lower = 1.0 - r.upper;
    return r;
}

double normalLowerTail(double x)
{
    return normalDistribution(x).lower;
}

double normalUpperTail(double x)
{
    return normalDistribution(x).upper;
}

double normalDensity(double x)
{
    return normalDistribution(x).density;
}
