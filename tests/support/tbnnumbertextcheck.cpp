/*
 * Checks formatNumber against a plain reference on generated numbers. numberTextMismatches draws
 * values of six kinds from a seeded generator, formats each with both functions and collects the
 * texts that differ; an empty list means they agreed throughout. qtNumberText makes the expected
 * text with the default locale in force at the call.
 */
#include "tbnnumbertextcheck.h"

#include "tbnnumbertext.h"

#include <QLocale>

#include <cmath>
#include <cstring>
#include <random>

namespace TbnTest {

QString qtNumberText(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString s = locale.toString(value, 'f', decimals < 0 ? 6 : decimals);
    s.remove(locale.groupSeparator());
    // Without a decimal point the zeros are part of the number: "100" must stay, while "2.500000"
    // becomes "2.5".
    if (s.contains(locale.decimalPoint())) {
        while (s.endsWith(locale.zeroDigit()))
            s.chop(1);
    }
    while (s.endsWith(locale.decimalPoint()))
        s.chop(1);
    // A small negative such as -0.0000001 rounds to "-0.000000" and has been trimmed to "-0" by
    // now.
    if (s == QString(locale.negativeSign()) + locale.zeroDigit())
        s = QString(locale.zeroDigit());
    return s;
}

QStringList numberTextMismatches(quint32 seed, int count)
{
    std::mt19937_64 gen(seed);
    std::uniform_int_distribution<int> decimalsOf(-1, 22);
    std::uniform_int_distribution<int> kindOf(0, 5);
    std::uniform_int_distribution<int> binaryExponent(-90, 90);
    std::uniform_int_distribution<int> decimalExponent(-12, 20);
    std::uniform_real_distribution<double> unit(-1, 1);
    QStringList mismatches;
    // The kinds take turns through i % 6, so each gets count values unless 20 mismatches end the
    // run early.
    for (int i = 0; i < count * 6 && mismatches.size() < 20; ++i) {
        const int decimals = decimalsOf(gen);
        const int places = decimals < 0 ? 6 : decimals;
        const bool negative = gen() & 1;
        double value = 0;
        switch (i % 6) {
        case 0: { // any bit pattern: huge, tiny, subnormal, infinite, NaN
            const quint64 bits = gen();
            std::memcpy(&value, &bits, sizeof value);
            break;
        }
        case 1: // a 53-bit mantissa at a random binary scale
            value = std::ldexp(double(gen() >> 11), binaryExponent(gen) - 52);
            break;
        case 2: // exactly halfway between two texts of `places` decimals
            // An odd number over 2^(places + 1) ends in a half unit of the last place: with 2
            // places, 1/8 = 0.125 lies between 0.12 and 0.13. The sum needs at most 40 bits, so
            // the double holds it exactly.
            value = double(gen() % 100000)
                + std::ldexp(double(2 * (gen() % (1u << 20)) + 1), -(places + 1));
            break;
        case 3: { // a decimal-looking value, or one of its binary neighbours
            const double scale = std::pow(10.0, decimalExponent(gen));
            value = std::round(unit(gen) * 1e6) / 1e6 * scale;
            const int step = int(gen() % 3);
            if (step == 1)
                value = std::nextafter(value, HUGE_VAL);
            else if (step == 2)
                value = std::nextafter(value, -HUGE_VAL);
            break;
        }
        case 4: // a whole number, up to 2^64
            value = double(gen() >> (gen() % 64));
            break;
        default: // a value of a usual column
            value = unit(gen) * std::pow(10.0, decimalExponent(gen) / 2);
            break;
        }
        if (negative)
            value = -value;
        const QString expected = qtNumberText(value, decimals);
        const QString actual = formatNumber(value, decimals);
        if (actual != expected) {
            // Seventeen significant digits identify a double, so the failing value can be rebuilt
            // from the message.
            mismatches << QStringLiteral("%1 (%2 decimals): %3, expected %4")
                              .arg(QString::number(value, 'g', 17))
                              .arg(decimals)
                              .arg(actual, expected);
        }
    }
    return mismatches;
}

} // namespace TbnTest
