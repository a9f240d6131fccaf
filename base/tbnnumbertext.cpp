#include "tbnnumbertext.h"

#include <charconv>
#include <system_error>

#include "tbnnumeric.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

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

namespace {

// The longest count of decimals the fast route writes; more go through QLocale.
constexpr int kFastMaxDecimals = 20;

constexpr quint64 kTenToNineteen = 10000000000000000000ull;

// Writes v in decimal backwards, ending just before p, with at least minDigits
// digits (zeros in front); returns the first digit written.
char *writeDigitsBackwards(char *p, quint64 v, int minDigits)
{
    static const char pairs[] = "00010203040506070809101112131415161718192021222324"
                                "25262728293031323334353637383940414243444546474849"
                                "50515253545556575859606162636465666768697071727374"
                                "75767778798081828384858687888990919293949596979899";
    char *const stop = p - minDigits;
    while (v >= 100) {
        p -= 2;
        std::memcpy(p, pairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, pairs + 2 * v, 2);
    } else {
        *--p = char('0' + v);
    }
    while (p > stop)
        *--p = '0';
    return p;
}

// Writes the digits of |value| rounded to `decimals` places in the C locale ("." as
// the point, "-" before a negative value), then trims trailing zeros after the point,
// a trailing point and turns "-0" into "0". The rounding is the exact one of QLocale's
// fixed notation: the exact binary value rounded half away from zero (not the
// round-half-even of printf). Works on the value as mantissa * 2^exponent in 128-bit
// integers, so no digit depends on floating-point arithmetic. Returns the length
// written to buf (at least 64 chars), or 0 where the fast route does not apply
// (infinity, NaN, values too large for 128 bits). pointAt receives the position of
// the point, or -1 without one.
int fastFixedText(double value, int decimals, char *buf, int &pointAt)
{
    using u128 = unsigned __int128;
    quint64 bits;
    static_assert(sizeof bits == sizeof value, "IEEE double expected");
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 63;
    const int biased = int((bits >> 52) & 0x7ff);
    quint64 mantissa = bits & ((quint64(1) << 52) - 1);
    if (biased == 0x7ff)
        return 0; // infinity or NaN
    int exponent;
    if (biased == 0) {
        exponent = -1074; // subnormal (or zero)
    } else {
        mantissa |= quint64(1) << 52;
        exponent = biased - 1075;
    }

    // value * 10^decimals = mantissa * 5^decimals * 2^(exponent + decimals).
    quint64 powerOfFive = 1;
    for (int i = 0; i < decimals; ++i)
        powerOfFive *= 5; // 5^20 < 2^47
    u128 scaled = u128(mantissa) * powerOfFive; // below 2^100
    const int shift = exponent + decimals;
    if (shift >= 0) {
        const quint64 high = quint64(scaled >> 64);
        const quint64 low = quint64(scaled);
        const int bitLength = high ? 128 - __builtin_clzll(high)
                                   : (low ? 64 - __builtin_clzll(low) : 0);
        if (bitLength + shift > 127)
            return 0;
        scaled <<= shift;
    } else if (-shift >= 128) {
        scaled = 0; // far below half a unit of the last place
    } else {
        const int down = -shift;
        const u128 rest = scaled & ((u128(1) << down) - 1);
        scaled >>= down;
        if (rest >= (u128(1) << (down - 1)))
            ++scaled; // half away from zero
    }

    // The digits, written backwards from the end of tmp, then padded with zeros to
    // one digit before the point.
    char tmp[48];
    char *const end = tmp + sizeof tmp;
    char *p = end;
    while (scaled >= u128(kTenToNineteen)) {
        const quint64 low = quint64(scaled % kTenToNineteen);
        scaled /= kTenToNineteen;
        p = writeDigitsBackwards(p, low, 19);
    }
    p = writeDigitsBackwards(p, quint64(scaled), 1);
    while (end - p < decimals + 1)
        *--p = '0';
    const int wholeDigits = int(end - p) - decimals;
    int fractionDigits = decimals;
    while (fractionDigits > 0 && p[wholeDigits + fractionDigits - 1] == '0')
        --fractionDigits; // trailing zeros after the point go, then the point itself

    int length = 0;
    if (negative)
        buf[length++] = '-';
    std::memcpy(buf + length, p, std::size_t(wholeDigits));
    length += wholeDigits;
    pointAt = -1;
    if (fractionDigits > 0) {
        pointAt = length;
        buf[length++] = '.';
        std::memcpy(buf + length, p + wholeDigits, std::size_t(fractionDigits));
        length += fractionDigits;
    }
    if (length == 2 && buf[0] == '-' && buf[1] == '0')
        length = 1, buf[0] = '0';
    return length;
}

} // namespace

QString formatNumber(double value, int decimals)
{
    // The most-called function of the program: the decimal point is read once.
    static const QChar point = KvLocaleSeparators().decimalPoint;
    if (decimals < 0)
        decimals = 6;
    QString s;
    int pointAt = -1;
    char buf[80];
    const int length = decimals <= kFastMaxDecimals ? fastFixedText(value, decimals, buf, pointAt) : 0;
    if (length > 0) {
        s = QString::fromLatin1(buf, length);
    } else {
        // Infinities, NaN, values beyond 128 bits and long decimals: the C locale's
        // text (digits 0-9, "-", "." and no group separators), trimmed alike.
        s = QLocale::c().toString(value, 'f', decimals);
        s.remove(QLatin1Char(','));
        if (s.contains(QLatin1Char('.')))
            trimTrailingChar(s, QLatin1Char('0'));
        trimTrailingChar(s, QLatin1Char('.'));
        if (s == QLatin1String("-0"))
            s = QStringLiteral("0");
        pointAt = s.indexOf(QLatin1Char('.'));
    }
    if (pointAt >= 0 && point != QLatin1Char('.'))
        s[pointAt] = point;
    return s;
}

QString formatScientific(double value, int significant)
{
    if (value == 0 || !std::isfinite(value))
        return formatNumber(value);
    significant = std::clamp(significant, 1, 17);
    // The C library rounds the mantissa and carries into the exponent (9.9999999E5 at six
    // digits is 1E6): the two parts are taken from its text.
    const QString c = QString::number(value, 'e', significant - 1);
    const int at = c.indexOf(QLatin1Char('e'));
    const double mantissa = c.left(at).toDouble();
    const int exponent = c.mid(at + 1).toInt();
    return formatNumber(mantissa, significant - 1) + QLatin1Char('E') + QString::number(exponent);
}

QString latinNumberText(const QString &text)
{
    QString out;
    int i = 0;
    for (; i < text.size(); ++i) {
        if (text.at(i).unicode() >= 0x80)
            break;
    }
    if (i == text.size())
        return text; // nothing to change, and no copy
    out.reserve(text.size());
    out = text.left(i);
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out += c;
        } else if (c.category() == QChar::Number_DecimalDigit) {
            out += QLatin1Char(char('0' + c.digitValue()));
        } else if (c.unicode() == 0x066B) { // Arabic decimal separator
            out += QLatin1Char('.');
        } else if (c.unicode() == 0x2212) { // minus sign
            out += QLatin1Char('-');
        } else if (c.unicode() != 0x066C) { // the Arabic thousands separator goes
            out += c;
        }
    }
    return out;
}

namespace {

// Up to this many digits a decimal's digits make a whole number that a double holds
// exactly, and so does ten to the power of its count of decimals.
constexpr int kExactDigits = 15;
constexpr double kExactPowersOfTen[kExactDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

} // namespace

// Plain decimal text ("-12.5", "3,25", "7"), the bulk of what a document's cells hold,
// read without the general path's copies. Anything else (signs other than a leading
// minus, exponents, factors, fractions, blanks) answers false and goes the general way.
bool readPlainDecimal(const QChar *chars, int n, double &out)
{
    constexpr int kMaxLength = 40;
    if (n <= 0 || n > kMaxLength)
        return false;
    char buffer[kMaxLength];
    int digits = 0;
    int fractionDigits = 0;
    bool point = false;
    quint64 mantissa = 0;
    for (int i = 0; i < n; ++i) {
        const ushort u = chars[i].unicode();
        if (u >= '0' && u <= '9') {
            if (++digits <= kExactDigits) {
                mantissa = mantissa * 10 + (u - '0');
                fractionDigits += point;
            }
            buffer[i] = char(u);
        } else if ((u == '.' || u == ',') && !point) {
            point = true;
            buffer[i] = '.';
        } else if (u == '-' && i == 0) {
            buffer[i] = '-';
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    if (digits <= kExactDigits) {
        // The digits as a whole number and the power of ten are both exact doubles, so
        // the one rounding of the division gives the correctly rounded number, as
        // from_chars does below for longer texts.
        const double v = double(mantissa) / kExactPowersOfTen[fractionDigits];
        out = chars[0] == QLatin1Char('-') ? -v : v;
        return true;
    }
    // from_chars rounds correctly, as the C-locale reader of the general path does, so
    // both give the same double.
    double v = 0;
    const auto result = std::from_chars(buffer, buffer + n, v);
    if (result.ec != std::errc() || result.ptr != buffer + n)
        return false;
    out = v;
    return true;
}

double parseNumber(const QString &input, bool missingOnFailure)
{
    double plain = 0;
    if (readPlainDecimal(input.constData(), input.size(), plain))
        return plain;

    QString text = latinNumberText(input);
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
        v *= Tbn_PI;
    if (hasE)
        v *= kE;
    return v / denominator;
}
