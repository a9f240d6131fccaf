#ifndef TBNNICESTEP_H
#define TBNNICESTEP_H

// The 1-2-5 step that divides the range a..b into about n parts: the first of ...,
// 0.0001, 0.0002, 0.0005, 0.001, ..., 1e7, 2e7, 5e7, ... that is not below (b - a) / n,
// worked on the decimals a and b stand for; the largest step a double holds above them
// all; 1 for an empty or reversed range.
double niceStep(double a, double b, int n);

#endif
