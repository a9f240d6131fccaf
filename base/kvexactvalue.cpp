#include "kvexactvalue.h"

#include "kvutilities.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kE = 2.718281828459045;

// The primes below 1000, then 32673: its square (a little over 10^9) bounds the
// fractions whose reduction can finish before the table ends.
constexpr qint64 kPrimes[] = {
    2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43,
    47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107,
    109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181,
    191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251, 257, 263,
    269, 271, 277, 281, 283, 293, 307, 311, 313, 317, 331, 337, 347, 349,
    353, 359, 367, 373, 379, 383, 389, 397, 401, 409, 419, 421, 431, 433,
    439, 443, 449, 457, 461, 463, 467, 479, 487, 491, 499, 503, 509, 521,
    523, 541, 547, 557, 563, 569, 571, 577, 587, 593, 599, 601, 607, 613,
    617, 619, 631, 641, 643, 647, 653, 659, 661, 673, 677, 683, 691, 701,
    709, 719, 727, 733, 739, 743, 751, 757, 761, 769, 773, 787, 797, 809,
    811, 821, 823, 827, 829, 839, 853, 857, 859, 863, 877, 881, 883, 887,
    907, 911, 919, 929, 937, 941, 947, 953, 967, 971, 977, 983, 991, 997,
    32673,
};

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The factors written as one letter, in the order in which they are written.
struct FactorLetter
{
    bool KvExactFactors::*flag;
    char letter;
};
constexpr FactorLetter kFactorLetters[] = {
    {&KvExactFactors::e, 'e'}, {&KvExactFactors::a, 'a'}, {&KvExactFactors::b, 'b'},
    {&KvExactFactors::c, 'c'}, {&KvExactFactors::d, 'd'}, {&KvExactFactors::m, 'm'},
};

// Sets the flag of a factor letter; false for any other character.
bool setFactor(KvExactFactors &f, QChar ch)
{
    for (const FactorLetter &fl : kFactorLetters) {
        if (ch == QLatin1Char(fl.letter)) {
            f.*fl.flag = true;
            return true;
        }
    }
    return false;
}

// Splits a text at its first "/" into the numerator text without its factor
// letters ("p" standing for "pi") and the denominator text.
void splitExactText(const QString &text, QString &numerator, QString &denominator,
                    KvExactFactors &factors)
{
    const int slash = text.indexOf(QLatin1Char('/'));
    const int end = slash < 0 ? text.size() : slash;
    for (int i = 0; i < end; ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('p')) {
            factors.pi = true;
            ++i; // the "i" of "pi"
        } else if (!setFactor(factors, ch)) {
            numerator += ch;
        }
    }
    denominator = slash < 0 ? QString() : text.mid(slash + 1);
}

// The leading decimal integer of a text (an optional sign and digits; no digits
// give 0). False when it does not fit into 64 bits.
bool leadingInteger(const QString &t, qint64 &out)
{
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    qint64 v = 0;
    for (; i < t.size() && isAsciiDigit(t[i]); ++i) {
        const int digit = t[i].unicode() - '0';
        if (__builtin_mul_overflow(v, qint64(10), &v)
            || __builtin_add_overflow(v, qint64(negative ? -digit : digit), &v))
            return false;
    }
    out = v;
    return true;
}

// An exact text as numerator, denominator and factors. False when a number does
// not fit into 64 bits or the denominator is 0: such a text is summed and scaled
// as a decimal number instead.
struct ExactParts
{
    qint64 n = 1;
    qint64 d = 1;
    KvExactFactors f;
};

bool parseExactParts(const QString &text, ExactParts &p)
{
    QString num, den;
    splitExactText(text, num, den, p.f);
    if (num.isEmpty())
        p.n = 1;
    else if (num == QLatin1String("-"))
        p.n = -1;
    else if (!leadingInteger(num, p.n))
        return false;
    p.d = 1;
    if (!den.isEmpty() && !leadingInteger(den, p.d))
        return false;
    return p.d != 0 && p.n != LLONG_MIN && p.d != LLONG_MIN;
}

// The longest leading number of a text, "" counting 1 and "-" counting -1.
double leadingValue(const QString &t)
{
    if (t.isEmpty())
        return 1;
    if (t == QLatin1String("-"))
        return -1;
    double v = 0;
    return readLeadingNumber(t, v, false) > 0 ? v : 0.0;
}

// The decimals of a plain decimal text ("-0.00002" has 5, "300" none), never fewer than
// the six of the general number text; -1 for any other text. A sum or multiple of
// decimal steps keeps them all: at six decimals steps of 0.00000002 would all read "0".
int decimalsOf(const QString &t)
{
    const QChar localePoint = KvLocaleSeparators().decimalPoint;
    int digits = 0;
    int point = -1;
    for (int i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (isAsciiDigit(ch))
            ++digits;
        else if ((ch == QLatin1Char('.') || ch == localePoint) && point < 0)
            point = i;
        else if (!(i == 0 && ch == QLatin1Char('-')))
            return -1;
    }
    if (digits == 0)
        return -1;
    return std::max(6, point < 0 ? 0 : int(t.size()) - point - 1);
}

// Minutes and seconds as a clock writes them, in two digits: 08:06, not 08:6.
QString clockPartText(double v)
{
    const QString s = formatNumber(v, -1);
    return v >= 0 && v < 10 ? QLatin1Char('0') + s : s;
}

} // namespace

int classifyExactValue(const QString &typed)
{
    // A decimal is a decimal with either mark, "." or ",", in every locale: a step
    // typed "0,5" where the point is "." (or "0.5" where it is ",") is the same step.
    const QString text = latinNumberText(typed);
    const QChar point = KvLocaleSeparators().decimalPoint;
    int kind = 2;
    int slashes = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const bool pi = ch == QLatin1Char('p') && i + 1 < text.size()
                        && text.at(i + 1) == QLatin1Char('i');
        const bool allowed = pi || isAsciiDigit(ch) || ch == point
                             || QStringLiteral(".,/eabcdm-\u00af").contains(ch);
        if (!allowed)
            kind = 0;
        if (pi)
            ++i;
        else if (ch == QLatin1Char('/'))
            ++slashes;
        else if ((ch == QLatin1Char(',') || ch == QLatin1Char('.') || ch == QChar(0x00B7))
                 && kind == 2)
            kind = 1;
    }
    if (slashes > 1)
        kind = 0;
    if (text == QLatin1String("0"))
        kind = 2;
    return kind;
}

QString formatExactValue(qint64 n, qint64 d, const KvExactFactors &f)
{
    QString s;
    const bool unit = n == 1 || n == -1;
    if (!unit)
        s += QString::number(n);
    else if (f.pi || f.e)
        s += n == -1 ? QStringLiteral("-") : QString();
    else
        s += n == -1 ? QStringLiteral("-1") : QStringLiteral("1");
    if (f.pi)
        s += QLatin1String("pi");
    for (const FactorLetter &fl : kFactorLetters) {
        if (f.*fl.flag)
            s += QLatin1Char(fl.letter);
    }
    if (d != 1)
        s += QLatin1Char('/') + QString::number(d);
    return s;
}

void reduceFraction(qint64 &n, qint64 &d)
{
    // With a zero denominator every prime divides both numbers forever.
    if (d == 0)
        return;
    const bool negative = n < 0;
    quint64 mag = negative ? 0 - quint64(n) : quint64(n);
    for (const qint64 q : kPrimes) {
        if (d == 1)
            break;
        const qint64 square = q * q;
        if (q >= 10 && quint64(square) > mag && square > d)
            break;
        while (mag % quint64(q) == 0 && d % q == 0) {
            mag /= quint64(q);
            d /= q;
        }
    }
    n = negative ? -qint64(mag - 1) - 1 : qint64(mag);
}

void reduceFraction(int &n, int &d)
{
    qint64 n64 = n, d64 = d;
    reduceFraction(n64, d64);
    n = int(n64);
    d = int(d64);
}

double parseExactValue(const QString &input)
{
    // "PI" as well as "pi", and a Turkish "Pİ" too.
    QString text = upperName(latinNumberText(input)).toLower();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    QString num, den;
    KvExactFactors f;
    splitExactText(text, num, den, f);
    double factor = 1;
    if (f.pi)
        factor = Tbn_PI;
    if (f.e)
        factor *= kE;
    double denominator = 1;
    if (!den.isEmpty()) {
        denominator = 0;
        readLeadingNumber(den, denominator, false);
    }
    return factor * leadingValue(num) / denominator;
}

bool KvExactValue::add(const QString &other)
{
    text = latinNumberText(text);
    QString copy = latinNumberText(other);
    const QChar point = KvLocaleSeparators().decimalPoint;
    copy.replace(QLatin1Char(','), point);
    copy.replace(QLatin1Char('.'), point);
    const int a = classifyExactValue(text);
    const int b = classifyExactValue(copy);
    if (a == 0 || b == 0) {
        text.clear();
        return false;
    }
    ExactParts p1, p2;
    if (a == 2 && b == 2 && parseExactParts(text, p1) && parseExactParts(copy, p2)
        && ((p1.f.pi == p2.f.pi && p1.f.e == p2.f.e) || text == QLatin1String("0")
            || copy == QLatin1String("0"))) {
        qint64 left, right, n, d;
        if (!__builtin_mul_overflow(p1.n, p2.d, &left) && !__builtin_mul_overflow(p1.d, p2.n, &right)
            && !__builtin_add_overflow(left, right, &n) && !__builtin_mul_overflow(p1.d, p2.d, &d)
            && n != LLONG_MIN && d != LLONG_MIN) {
            KvExactFactors f = p1.f;
            f.pi = f.pi || p2.f.pi;
            for (const FactorLetter &fl : kFactorLetters)
                f.*fl.flag = f.*fl.flag || p2.f.*fl.flag;
            reduceFraction(n, d);
            text = formatExactValue(n, d, f);
            return true;
        }
    }
    const int ownDecimals = decimalsOf(text), otherDecimals = decimalsOf(copy);
    const int decimals = ownDecimals < 0 || otherDecimals < 0 ? -1 : std::max(ownDecimals, otherDecimals);
    text = formatNumber(parseExactValue(text) + parseExactValue(copy), decimals);
    return true;
}

bool KvExactValue::multiply(int factor)
{
    text = latinNumberText(text);
    const int kind = classifyExactValue(text);
    if (kind == 0) {
        text.clear();
        return false;
    }
    ExactParts p;
    qint64 n;
    if (kind == 2 && parseExactParts(text, p) && !__builtin_mul_overflow(p.n, qint64(factor), &n)
        && n != LLONG_MIN) {
        reduceFraction(n, p.d);
        text = formatExactValue(n, p.d, p.f);
        return true;
    }
    text = formatNumber(parseExactValue(text) * factor, decimalsOf(text));
    return true;
}

QString KvExactValue::displayText() const
{
    if (!isTime)
        return text;
    // The time the value rounds to, in the smallest unit written: 8.1 hours is 8:06,
    // though 8.1 - 8 is 0.0999... hours in binary, whose minutes would floor to 5.
    const double v = parseExactValue(text);
    const double perHour = showSeconds ? 3600 : 60;
    const double total = std::round(v * perHour);
    double hours = std::floor(total / perHour);
    const double rest = std::clamp(total - hours * perHour, 0.0, perHour - 1);
    const double minutes = showSeconds ? std::floor(rest / 60) : rest;
    const double seconds = showSeconds ? rest - minutes * 60 : 0.0;
    hours = std::fmod(hours, 24.0);

    QString s;
    if (is24Hour) {
        s = formatNumber(hours, -1);
        if (s.size() == 1)
            s.prepend(QLatin1Char('0'));
    } else {
        s = formatNumber(std::fmod(hours, 12.0), -1);
    }
    s += QLatin1Char(':') + clockPartText(minutes);
    if (showSeconds)
        s += QLatin1Char(':') + clockPartText(seconds);
    if (!is24Hour)
        s += hours >= 12 ? QLatin1String(" pm") : QLatin1String(" am");
    return s;
}
