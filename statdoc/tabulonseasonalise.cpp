// Seasonal adjustment of a column: the values less the mean deviation of their season
// position from the moving average.

#include "tabulonevaluate.h"
#include "tabulontwocolumndata.h"
#include "tbnnumbertext.h"

#include <vector>

void TabulonTwoColumnData::seasonalise(int seasonLength, int sourceColumn, TabulonColumn3 *target)
{
    if (!target)
        return;
    const TabulonColumn3 *source = (sourceColumn >= 0 && sourceColumn < 26) ? column(sourceColumn) : nullptr;
    const bool usable = source && seasonLength >= 1 && seasonLength <= Tbn_MAX_COUNT;

    // The moving average of the season's period, through the formula language.
    std::vector<double> average(Tbn_MAX_ROWS, Tbn_MISSING_VALUE);
    if (usable) {
        TabulonEvaluate evaluate;
        evaluate.setFormula(QStringLiteral("MPA(") + QChar(QLatin1Char('A' + sourceColumn))
                            + KvLocaleSeparators().listSeparator + formatNumber(seasonLength, 8)
                            + QStringLiteral(")"));
        evaluate.toPostfix();
        TabulonValue out;
        for (int row = 0; row < Tbn_MAX_ROWS; ++row)
            average[static_cast<std::size_t>(row)] = evaluate.evaluateColumns(out, m_columns, row, sourceColumn).value;
    }

    // The mean deviation from the moving average at each season position; a position
    // that never has an average has none.
    const std::size_t seasons = usable ? static_cast<std::size_t>(seasonLength) : 1;
    std::vector<double> sum(seasons, 0.0);
    std::vector<int> count(seasons, 0);
    if (usable) {
        for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
            const double a = average[static_cast<std::size_t>(row)];
            const double v = source->valueForRow(row).value;
            if (a == Tbn_MISSING_VALUE || v == Tbn_MISSING_VALUE)
                continue;
            const std::size_t s = static_cast<std::size_t>(row % seasonLength);
            sum[s] += v - a;
            ++count[s];
        }
    }

    for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
        const TabulonCell cell = usable ? source->cellForRow(row) : TabulonCell();
        const std::size_t s = usable ? static_cast<std::size_t>(row % seasonLength) : 0;
        const bool masked = (cell.kind & TbnCellKindMask) == TbnCellMasked;
        if (usable && cell.value != Tbn_MISSING_VALUE && !masked && count[s] > 0) {
            target->setValue(row, cell.value - sum[s] / count[s]);
            target->setFrequency(row, cell.frequency);
        } else if (target->positionOfRow(row) >= 0) {
            target->setValue(row, Tbn_MISSING_VALUE);
            target->setFrequency(row, 0);
        }
    }
}
