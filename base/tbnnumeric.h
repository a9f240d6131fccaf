#ifndef TBNNUMERIC_H
#define TBNNUMERIC_H

#include <cmath>
#include <climits>

// Sentinel numbers shared by every subsystem. They are compared by exact equality.
constexpr double Tbn_MISSING_VALUE = 1000000000001.2; // no number
constexpr double Tbn_NO_RESULT = 1000000000001.3;     // a formula result the table does not store
constexpr double Tbn_ARG_OMITTED = 1000000000001.4;   // an omitted formula argument
constexpr double Tbn_CALC_ERROR = 1000000000001.5;    // a failed formula calculation

// Limits of a page document.
constexpr int Tbn_MAX_ROWS = 10000;      // rows 0..9999
constexpr int Tbn_MAX_COUNT = 10000;     // counts that come from formulas, documents or settings
constexpr int Tbn_COLUMN_COUNT = 27;     // A..Z and the row-number column
constexpr int Tbn_ROW_NUMBER_COLUMN = 26;
constexpr int Tbn_DATASET_COUNT = 24;

// Truncates a double toward zero into an int without undefined behaviour:
// NaN gives 0, values beyond the int range clamp to it.
inline int tbnTruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// Truncates, then clamps into lo..hi.
inline int tbnTruncClamp(double v, int lo, int hi)
{
    const int i = tbnTruncToInt(v);
    return i < lo ? lo : (i > hi ? hi : i);
}

inline int tbnClampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// A row index from any source, brought into 0..9999.
inline int tbnClampRow(double v) { return tbnTruncClamp(v, 0, Tbn_MAX_ROWS - 1); }
// A count from any source, brought into 0..10000.
inline int tbnClampCount(double v) { return tbnTruncClamp(v, 0, Tbn_MAX_COUNT); }

#endif
