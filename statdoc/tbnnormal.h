#ifndef TBNNORMAL_H
#define TBNNORMAL_H

// The standard normal distribution at a point: both tail areas and the density,
// computed together (rational approximations of algorithm AS 66).
struct TbnNormalTails
{
    double lower = 0.5;            // P(Z <= x)
    double upper = 0.5;            // P(Z > x)
    double density = 0.398942280385;
};

TbnNormalTails normalDistribution(double x);

double normalLowerTail(double x); // formula functions "NORMP" and "NORMAL"
double normalUpperTail(double x); // "NORMQ"
double normalDensity(double x);   // "NORMPDF"

#endif
