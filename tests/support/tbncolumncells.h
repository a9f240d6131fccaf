#ifndef TBNCOLUMNCELLS_H
#define TBNCOLUMNCELLS_H

#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include "tabuloncolumn3.h"

namespace TbnTest {

// The cells of a column with every field (row, text, kind, value, upper, frequency), for
// comparing columns with readable failures.
inline QString describeCells(const TabulonColumn3 &column)
{
    QStringList parts;
    for (const TabulonCell &c : column.cells())
        parts << QStringLiteral("%1:%2/%3/%4/%5/%6")
                     .arg(c.row)
                     .arg(c.text.isNull() ? QStringLiteral("null") : QLatin1Char('"') + c.text + QLatin1Char('"'))
                     .arg(int(c.kind))
                     .arg(c.value)
                     .arg(c.upper)
                     .arg(c.frequency);
    return parts.join(QLatin1Char(' '));
}

} // namespace TbnTest

#endif
