#include "tbnnumbertext.h"

#include "tbnnumeric.h"

#include <QLocale>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Reads a whole text as a C-locale number: optional blanks around it, an optional
// sign, digits with "." as the decimal point and an optional exponent written with
// a capital "E". Nothing else is accepted (no "inf", "nan", hex or group separators),
// nor a number beyond the range of a double.
bool readPlainNumber(const QString &text, double &out)
{
    const QString t = text.trimmed();
    bool inRange = false;
    double v = 0;
    const int length = readLeadingNumber(t, v, true, &inRange);
    if (length == 0 || length != t.size() || !inRange)
        return false;
    out = v;
    return true;
}

} // namespace

int readLeadingNumber(const QString &t, double &value, bool capitalExponent, bool *inRange)
{
    const int n = t.size();
    int i = 0;
    auto skipSign = [&] {
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
    };
    auto skipDigits = [&] {
        const int start = i;
        while (i < n && isAsciiDigit(t[i]))
            ++i;
        return i - start;
    };
    while (i < n && t[i].isSpace())
        ++i;
    skipSign();
    int digits = skipDigits();
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        digits += skipDigits();
    }
    if (digits == 0) {
        if (inRange)
            *inRange = false;
        return 0;
    }
    if (capitalExponent && i < n && t[i] == QLatin1Char('E')) {
        const int mantissaEnd = i;
        ++i;
        skipSign();
        if (skipDigits() == 0)
            i = mantissaEnd; // an "E" without digits is not part of the number
    }
    // The C locale reads a small "e" only; the part read is known to be well formed.
    QString c = t.left(i);
    c.replace(QLatin1Char('E'), QLatin1Char('e'));
    bool ok = false;
    value = QLocale::c().toDouble(c.trimmed(), &ok); // beyond range: infinity or 0
    if (inRange)
        *inRange = ok;
    return i;
}

KvLocaleSeparators::KvLocaleSeparators()
    : decimalPoint(QLocale::system().decimalPoint())
    , listSeparator(decimalPoint == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char(';'))
{
}

void trimTrailingChar(QString &text, QChar c)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1) == c)
        --end;
    text.truncate(end);
}

QString formatNumber(double value, int decimals)
{
    // The most-called function of the program: the locale is built once.
    static const QLocale locale = [] {
        QLocale l;
        l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
        return l;
    }();
    if (decimals < 0)
        decimals = 6;
    QString s = locale.toString(value, 'f', decimals);
    s.remove(locale.groupSeparator());
    if (s.contains(locale.decimalPoint()))
        trimTrailingChar(s, locale.zeroDigit());
    trimTrailingChar(s, locale.decimalPoint());
    if (s.size() == 2 && s.at(0) == locale.negativeSign() && s.at(1) == locale.zeroDigit())
        s = QString(locale.zeroDigit());
    return s;
}

double parseNumber(const QString &input, bool missingOnFailure)
{
    QString text = input;
    text.replace(QLatin1String("pi"), QLatin1String("p"));
    bool readable = !text.isEmpty();

    const int slash = text.indexOf(QLatin1Char('/'));
    const int numEnd = slash < 0 ? text.size() : slash;
    QString numText;
    numText.reserve(numEnd);
    bool hasPi = false;
    bool hasE = false;
    for (int i = 0; i < numEnd; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(','))
            numText += QLatin1Char('.');
        else if (c == QLatin1Char('e'))
            hasE = true;
        else if (c == QLatin1Char('p'))
            hasPi = true;
        else
            numText += c;
    }

    double numerator = 0;
    if (numText.isEmpty()) {
        numerator = 1;
    } else if (numText == QLatin1String("-")) {
        // A lone "-" stands for -1 only before a factor or a slash ("-pi", "-/2");
        // by itself it is no number (a dash typed into a cell is not minus one).
        numerator = -1;
        if (!hasPi && !hasE && slash < 0)
            readable = false;
    } else if (!readPlainNumber(numText, numerator)) {
        readable = false;
    }

    double denominator = 1;
    if (slash >= 0) {
        const QString denText = text.mid(slash + 1);
        if (!denText.isEmpty() && !readPlainNumber(denText, denominator))
            readable = false;
    }

    if (!readable)
        return missingOnFailure ? Tbn_MISSING_VALUE : 0.0;

    double v = numerator;
    if (hasPi)
        v *= kPi;
    if (hasE)
        v *= kE;
    return v / denominator;
}
