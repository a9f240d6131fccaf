#ifndef TBNNICESTEP_H
#define TBNNICESTEP_H

// The 1-2-5 step that divides the range a..b into about n parts: the first entry of
// 0.0001, 0.0002, 0.0005, 0.001, ... 1e7 that is not below (b - a) / n, worked on the
// decimals a and b stand for, 9e99 above them all; 1 for an empty or reversed range.
double niceStep(double a, double b, int n);

// The same steps as a table: niceStepTable()[0] is 0, then the 35 steps in increasing
// order, the last being 9e99.
constexpr int Tbn_NICE_STEP_COUNT = 36;
const double *niceStepTable();

#endif
