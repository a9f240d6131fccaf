/*
 * Supplies the default statistics conventions, the translated names of their choices and the
 * single shared object that holds the values in effect.
 */
#include "tabuloncompatibility.h"

#include <QStringList>

TabulonCompatibility::TabulonCompatibility(QObject *parent)
    : QObject(parent)
{
}

void TabulonCompatibility::resetToDefaults()
{
    CalcQuartile = ExcludeMedian;
    ShowSampleSD = true;
    CalcPercentile = Interpolated;
    CalcSeasonalised = MethodOne;
}

QStringList TabulonCompatibility::quartileMethodNames()
{
    // A name's position must equal its enum value: "Use P75 and P25" stands at 2, which is
    // UsePercentiles.
    return { tr("Exclude Median"), tr("Include Median"), tr("Use P75 and P25") };
}

QStringList TabulonCompatibility::percentileMethodNames()
{
    return { tr("Interpolated (Excel Style)"), tr("Discrete") };
}

QStringList TabulonCompatibility::seasonalisedMethodNames()
{
    return { tr("Method One"), tr("Method Two") };
}

TabulonCompatibility &tabulonCompatibility()
{
    static TabulonCompatibility instance;
    return instance;
}
