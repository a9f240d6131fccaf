#ifndef TABULONCOMPATIBILITY_H
#define TABULONCOMPATIBILITY_H

#include <QObject>

// The statistics conventions that differ between textbooks. There is one
// program-wide instance (tabulonCompatibility()); the preferences page edits it
// directly and the options storage saves it with the user's defaults under the
// keys "CalcQuartile", "CalcPercentile", "CalcSeasonalised" and "ShowSampleSD".
class TabulonCompatibility : public QObject
{
    Q_OBJECT
public:
    enum QuartileMethod { ExcludeMedian = 0, IncludeMedian = 1, UsePercentiles = 2 };
    enum PercentileMethod { Interpolated = 0, Discrete = 1 };
    enum SeasonalisedMethod { MethodOne = 0, MethodTwo = 1 };

    explicit TabulonCompatibility(QObject *parent = nullptr);

    // Back to the factory conventions.
    void resetToDefaults();

    // 0 exclude median, 1 include median, 2 use P25 and P75. Any value other than
    // 0 and 2 is read as "include median".
    int CalcQuartile = ExcludeMedian;
    // Shown and stored; no computation reads it.
    bool ShowSampleSD = true;
    // 0 interpolated, anything else discrete.
    int CalcPercentile = Interpolated;
    // Shown and stored; no computation reads it.
    int CalcSeasonalised = MethodOne;

    // Display names of the choices, in the order of their values.
    static QStringList quartileMethodNames();
    static QStringList percentileMethodNames();
    static QStringList seasonalisedMethodNames();
};

// The one program-wide instance: created on first use (before the first window, as
// the constants are), without a parent, and destroyed when the program ends.
TabulonCompatibility &tabulonCompatibility();

#endif
