#ifndef TBNNUMBERTEXTCHECK_H
#define TBNNUMBERTEXTCHECK_H

#include <QString>
#include <QStringList>

namespace TbnTest {

// The short text of a number written the plain way, all through QLocale: fixed
// notation, group separators removed, trailing zeros and then a trailing decimal
// point trimmed, "-0" as "0". The reference that formatNumber must equal.
QString qtNumberText(double value, int decimals);

// Compares formatNumber with qtNumberText on `count` generated values of each kind
// (any bit pattern, scaled binary fractions, exact halfway cases, decimal-looking
// values and their neighbours, whole numbers) and decimals from -1 to 22. Returns a
// description of each mismatch (at most 20).
QStringList numberTextMismatches(quint32 seed, int count);

} // namespace TbnTest

#endif
