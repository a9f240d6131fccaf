// The labels and value texts of a column's statistics (statistics table, short
// summaries of the two-column statistics).

#include "tabuloncolumn3.h"

#include "tbnnumbertext.h"

#include <cmath>

namespace {

QString f8(double x)
{
    return TabulonColumn3::statisticText(x, 8);
}

enum Variant { ShortSummary = 1, MedianSummary = 2 };

} // namespace

QString TabulonColumn3::statisticText(double x, int decimals)
{
    // The missing-value number stands for a figure that could not be had (a sum of
    // products beyond the range of a double, say): it is never shown as a value.
    if (!std::isfinite(x) || tbnIsMissing(x))
        return tr("Not Available");
    return decimals == 8 ? tbnValueText(x) : formatNumber(x, decimals);
}

QStringList TabulonColumn3::statisticLabels(int variant)
{
    QStringList labels;
    labels << QStringLiteral("TabulonColumn");
    if (variant == ShortSummary) {
        labels << tr("\"Column\"") << tr("\"Mean\"   x_") << tr("\"Min\"   x\\Min")
               << tr("\"Max\"   x\\Max") << tr("\"Range\"") << tr("\"Population SD\"   si\\x")
               << tr("\"Sample SD\"   s\\x");
        return labels;
    }
    if (variant == MedianSummary) {
        labels << tr("\"Column\"") << tr("\"Median\"") << tr("\"Min\"   x\\Min")
               << tr("\"Max\"   x\\Max") << tr("\"Range\"") << tr("\"Population SD\"   si\\x")
               << tr("\"Sample SD\"   s\\x") << tr("\"IQR\"   Q\\3 - Q\\1")
               << tr("\"Upper Quartile\"   Q\\3") << tr("\"Lower Quartile\"   Q\\1");
        return labels;
    }
    labels << tr("n") << tr("\"- Main\"") << tr("\"Mean\"   x_") << tr("\"Median\"")
           << tr("\"Min\"   x\\Min") << tr("\"Max\"   x\\Max") << tr("\"Range\"")
           << tr("\"Population SD\"   si\\x") << tr("\"Sample SD\"   s\\x")
           << tr("\"IQR\"   Q\\3 - Q\\1") << tr("\"+ Other\"") << tr("\"Mode\"")
           << tr("\"Geometric Mean\"") << tr("\"Variance\"   si2") << tr("\"Upper Quartile\"   Q\\3")
           << tr("\"Lower Quartile\"   Q\\1") << tr("\"Mean Abs Dev\"") << tr("\"Sum\"   SIx")
           << tr("\"Sum of Squares\"   SIx2") << tr("\"+ Deciles\"");
    const QString decile = tr("D\\");
    for (int i = 1; i <= 10; ++i)
        labels << decile + formatNumber(i, -1);
    labels << tr("\"+ Stanines\"");
    const QString stanine = tr("S\\");
    for (int i = 1; i <= 9; ++i)
        labels << stanine + formatNumber(i, -1);
    labels << tr("\"+ Percentiles\"");
    const QString percentile = tr("P\\");
    for (int i = 1; i <= 100; ++i)
        labels << percentile + formatNumber(i, -1);
    return labels;
}

QStringList TabulonColumn3::statisticValues(int variant)
{
    computeStatistics();
    // Once more for the percentiles: the quartile step leaves them out for a single
    // value. Grouped data already have theirs from the spread of their classes.
    if (!isGroupedFrequency())
        percentilesInto(nullptr);

    QStringList values;
    values << QString();
    // A column with nothing counted has no statistics: its texts stay empty, since a
    // teacher reads "Mean 0" as a result.
    if (!(n > 0)) {
        // The same rows as below: the summaries keep the leading blank and the column's
        // name; the full list starts with n.
        const int rows = statisticLabels(variant).size();
        if (variant == ShortSummary || variant == MedianSummary) {
            while (values.size() < rows)
                values << QString();
            values[1] = displayName(false);
        } else {
            values[0] = formatNumber(0, -1);
            while (values.size() < rows - 1)
                values << QString();
            values[11] = tr("No mode"); // a text, not a number
        }
        return values;
    }
    // A moment beyond the range of a double is stored as missing: it reads as such, not
    // as the missing-value number.
    const auto moment = [](double x) { return tbnIsMissing(x) ? tr("Not Available") : f8(x); };
    if (variant == ShortSummary) {
        values << displayName(false) << moment(mean) << f8(minimum) << f8(maximum) << f8(range)
               << moment(populationSD) << moment(sampleSD);
        return values;
    }
    if (variant == MedianSummary) {
        values << displayName(false) << f8(median) << f8(minimum) << f8(maximum) << f8(range)
               << moment(populationSD) << moment(sampleSD) << f8(iqr) << f8(upperQuartile)
               << f8(lowerQuartile);
        return values;
    }

    values.clear();
    QString modeText;
    switch (modeCount) {
    case 0: modeText = tr("No mode"); break;
    case 1: modeText = f8(modes[0]); break;
    case 2: modeText = f8(modes[0]) + QStringLiteral(" & ") + f8(modes[1]); break;
    default: modeText = QStringLiteral("0"); break;
    }
    const QString geometric = f8(geometricMean);

    // n is the frequencies' sum as it is (2.5 for 1.5 and 1), written as every figure.
    values << f8(n) << QString() << moment(mean) << f8(median) << f8(minimum)
           << f8(maximum) << f8(range) << moment(populationSD) << moment(sampleSD) << f8(iqr)
           << QString() << modeText << geometric << moment(variance) << f8(upperQuartile)
           << f8(lowerQuartile) << moment(meanAbsoluteDeviation) << moment(sum) << moment(sumOfSquares)
           << QString();
    for (int i = 1; i <= 10; ++i)
        values << f8(percentiles[10 * i]);
    values << QString();
    for (int k = 1; k <= 9; ++k)
        values << f8(stanineBounds[k - 1]) + QStringLiteral(" <= x < ") + f8(stanineBounds[k]);
    values << QString();
    for (int i = 1; i <= 100; ++i)
        values << f8(percentiles[i]);
    return values;
}
