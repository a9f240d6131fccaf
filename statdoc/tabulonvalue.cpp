#include "tabulonvalue.h"

#include "tbnnumbertext.h"

#include <algorithm>
#include <cmath>

namespace {

bool isDigitOrPoint(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
        || c == QLatin1Char(',');
}

} // namespace

int tbnIntervalDash(const QString &t)
{
    // A dash at the start is the lower bound's minus sign. A dash right after the
    // capital "E" of a number ("1E-5", "2.5E-3", "1E-5-2E-5") is its exponent's sign:
    // spreadsheets write small numbers so, and taking it for the joining dash would
    // leave such a cell without its number.
    for (int i = t.indexOf(QLatin1Char('-'), 1); i > 0; i = t.indexOf(QLatin1Char('-'), i + 1)) {
        const bool exponentSign = i >= 2 && t.at(i - 1) == QLatin1Char('E') && isDigitOrPoint(t.at(i - 2));
        if (!exponentSign)
            return i;
    }
    return -1;
}

QString tbnValueText(double x)
{
    int decimals = 8;
    const double magnitude = std::fabs(x);
    if (magnitude > 0 && magnitude < 1e-4 && std::isfinite(x)) {
        // The first significant digit stands at decimal -floor(log10 |x|); seven more follow.
        const int first = -static_cast<int>(std::floor(std::log10(magnitude)));
        decimals = std::min(first + 7, 330);
    }
    return formatNumber(x, decimals);
}

bool TabulonValue::isInterval() const
{
    return upper != value && upper != Tbn_MISSING_VALUE;
}

void TabulonValue::rebuildText()
{
    if (value == Tbn_MISSING_VALUE)
        text.clear();
    else if (upper == Tbn_MISSING_VALUE || upper == value)
        text = tbnValueText(value);
    else
        text = tbnValueText(value) + QLatin1Char('-') + tbnValueText(upper);
}

void TabulonValue::parseText(const QString &input)
{
    value = Tbn_MISSING_VALUE;
    upper = Tbn_MISSING_VALUE;
    frequency = 1;
    if (input.isEmpty())
        return;
    // Most cells hold a plain decimal such as "-12.5": nothing to trim, no dash after
    // the first character, so it is one number, read here in one pass.
    double plain = 0;
    if (readPlainDecimal(input.constData(), input.size(), plain)) {
        value = upper = std::isfinite(plain) ? plain : Tbn_MISSING_VALUE;
        return;
    }
    // Most texts have nothing to trim: they are read as they are, without a copy.
    const bool untrimmed = input.front().isSpace() || input.back().isSpace();
    const QString trimmedText = untrimmed ? input.trimmed() : QString();
    const QString &t = untrimmed ? trimmedText : input;
    // "0/0" reads as a NaN and "1/0" as an infinity, neither of them a number: the cell
    // holds none, as for "abc" (a NaN among the values orders them wrongly, and an
    // infinity makes the mean NaN and the maximum "inf").
    auto number = [](const QString &text) {
        const double x = parseNumber(text, true);
        return std::isfinite(x) ? x : Tbn_MISSING_VALUE;
    };
    const int dash = tbnIntervalDash(t);
    if (dash < 0) {
        value = upper = number(t);
    } else {
        value = number(t.left(dash));
        upper = number(t.mid(dash + 1));
    }
}

void TabulonValue::parseFrequency(const QString &t)
{
    text = t;
    double x = parseNumber(t, true);
    if (x == Tbn_MISSING_VALUE || (kind & TbnCellKindMask) == TbnCellMasked)
        x = 0;
    frequency = x;
}

int TabulonValue::textKind() const
{
    const QString t = text.trimmed();
    const int dash = tbnIntervalDash(t);
    if (dash < 0) {
        if (t.isEmpty())
            return -1;
        const double x = parseNumber(t, true);
        if (x == Tbn_MISSING_VALUE)
            return 2;
        return x == value ? 1 : 5;
    }
    const double lo = parseNumber(t.left(dash), true);
    const double hi = parseNumber(t.mid(dash + 1), true);
    return (lo != Tbn_MISSING_VALUE && hi != Tbn_MISSING_VALUE) ? 3 : 2;
}

void TabulonCell::assignValue(const TabulonValue &v)
{
    value = v.value;
    upper = v.upper;
    text = v.text;
    frequency = v.frequency;
    kind = tbnMergeKind(kind, v.kind);
}
