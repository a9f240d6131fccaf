/*
 * Checks the conversion of doubles to text and back, and the trimming and separators that go with
 * it. Tables of rows fix single results, with the edge cases of rounding, signs, digit counts and
 * foreign digits. Two bulk checks compare many generated numbers with an independent converter,
 * one for writing and one for reading. A last group writes a number and reads it back, which ties
 * the two directions together. The tests share only the constants kPi and kE, so their order does
 * not matter.
 */
#include <QtTest>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <random>

#include "tbnnumbertext.h"
#include "tbnnumbertextcheck.h"
#include "tbnnumeric.h"

// Expected values are written out by hand: pi = 3.141592653589793, e = 2.718281828459045.
static const double kPi = 3.141592653589793;
static const double kE = 2.718281828459045;

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    // With a point as the decimal mark, the list separator has to be a comma; if both were the
    // same, lists of numbers could not be split.
    void separatorsFollowPointLocale()
    {
        KvLocaleSeparators sep;
        QCOMPARE(sep.decimalPoint, QChar('.'));
        QCOMPARE(sep.listSeparator, QChar(','));
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // Decimals of -1 stand for the default of six, and trailing zeros are dropped after
        // rounding, so 2.500000 becomes 2.5.
        QTest::newRow("half") << 2.5 << -1 << "2.5";
        QTest::newRow("whole") << 3.0 << -1 << "3";
        QTest::newRow("binary noise rounds away") << (0.1 + 0.2) << -1 << "0.3";
        QTest::newRow("two decimals, no grouping") << 1234567.891 << 2 << "1234567.89";
        // With no decimals there is no point, and trimming zeros here would turn 100 into 1.
        QTest::newRow("zeros before the point stay") << 100.0 << 0 << "100";
        QTest::newRow("thousand") << 1000.0 << -1 << "1000";
        QTest::newRow("one trailing zero") << 10.1 << -1 << "10.1";
        QTest::newRow("negative") << -1234.5 << -1 << "-1234.5";
        // The value rounds to zero at six decimals, and a zero result must carry no minus sign.
        // The same goes for -0.04 at one decimal below.
        QTest::newRow("tiny negative is zero") << -0.0000001 << -1 << "0";
        QTest::newRow("negative zero") << -0.0 << -1 << "0";
        QTest::newRow("rounded negative to one decimal") << -0.04 << 1 << "0";
        QTest::newRow("large, never exponent") << 1e20 << -1 << "100000000000000000000";
        QTest::newRow("below six decimals") << 1e-7 << -1 << "0";
        QTest::newRow("third") << (1.0 / 3.0) << -1 << "0.333333";
        QTest::newRow("two thirds rounds up") << (2.0 / 3.0) << -1 << "0.666667";
        QTest::newRow("eight decimals") << 0.12345678 << 8 << "0.12345678";
        // Doubles near 10^12 are 2^-13 apart, about 0.000122, so the stored fraction is 1638/8192,
        // which is .199951 at six decimals.
        QTest::newRow("missing value has no special text") << Tbn_MISSING_VALUE << -1
                                                          << "1000000000001.199951";
        // Exact halves round away from zero (printf would round 1.125 to "1.12").
        QTest::newRow("half to whole") << 0.5 << 0 << "1";
        QTest::newRow("two and a half") << 2.5 << 0 << "3";
        QTest::newRow("minus two and a half") << -2.5 << 0 << "-3";
        QTest::newRow("exact half at two decimals") << 1.125 << 2 << "1.13";
        // The largest double below 1.125 must round down, so the decision has to rest on the exact
        // stored value and not on a rounded product.
        QTest::newRow("just below that half") << std::nextafter(1.125, 0.0) << 2 << "1.12";
        // 2^-9 is exactly 0.001953125, so its ninth decimal is a lone 5: a true half at eight
        // decimals, which goes away from zero.
        QTest::newRow("2^-9 at eight decimals") << 0.001953125 << 8 << "0.00195313";
        QTest::newRow("-2^-9 at eight decimals") << -0.001953125 << 8 << "-0.00195313";
        QTest::newRow("2^-6 at five decimals") << 0.015625 << 5 << "0.01563";
        QTest::newRow("minus half to zero decimals") << -0.5 << 0 << "-1";
        // Adding 0.5 to this value gives exactly 1.0 in double arithmetic, so rounding by adding a
        // half and cutting off would wrongly give 1.
        QTest::newRow("below a half") << 0.49999999999999994 << 0 << "0";
        QTest::newRow("tiny at eight decimals") << 1e-10 << 8 << "0";
        QTest::newRow("smallest subnormal") << 4.9406564584124654e-324 << 8 << "0";
        // The double nearest to 0.1 is 0.1000000000000000055511..., and the digits past the
        // seventeenth must come from that stored value, not be filled with zeros.
        QTest::newRow("exact tenth, twenty decimals") << 0.1 << 20 << "0.10000000000000000555";
        QTest::newRow("exact tenth, twenty-one decimals") << 0.1 << 21
                                                          << "0.100000000000000005551";
        QTest::newRow("2^53 + 2") << 9007199254740994.0 << 8 << "9007199254740994";
        QTest::newRow("2^70") << 1180591620717411303424.0 << 8 << "1180591620717411303424";
        QTest::newRow("1e30 exactly as stored") << 1e30 << 8
                                                << "1000000000000000019884624838656";
        // This is the next double after 2^64 and does not fit in an unsigned 64-bit integer, so it
        // cannot be written by way of one.
        QTest::newRow("2^64 + 2^12 with decimals") << 18446744073709555712.0 << 20
                                                   << "18446744073709555712";
        // These texts are written but not read back: parseUnreadable() lists "inf" and "nan" as
        // unreadable.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 8 << "inf";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 8
                                        << "-inf";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 8 << "nan";
    }
    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        // The leading :: is needed because the test slots have the same names as the functions
        // they test, and a plain call would find the slot.
        QCOMPARE(::formatNumber(value, decimals), text);
    }

    // The fast route must give exactly the text of the plain QLocale conversion.
    void formatNumberMatchesLocaleConversion()
    {
        const QStringList mismatches = TbnTest::numberTextMismatches(20261214, 5000);
        // An empty list means that every text agreed; otherwise its entries, one to a line, become
        // the failure message.
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }

    void formatNumberDefaultIsSixDecimals()
    {
        // The seventh decimal is 8, so 1.23456789 rounds up to 1.234568.
        QCOMPARE(::formatNumber(1.23456789), QStringLiteral("1.234568"));
    }

    void parseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // A number next to pi or e is multiplied by it, whichever comes first and with or without
        // a blank between.
        QTest::newRow("2pi") << "2pi" << 2 * kPi;
        QTest::newRow("decimal") << "3.14" << 3.14;
        QTest::newRow("pi over 2") << "pi/2" << kPi / 2;
        QTest::newRow("minus e") << "-e" << -kE;
        QTest::newRow("third") << "1/3" << 1.0 / 3.0;
        QTest::newRow("comma point") << "1,5" << 1.5;
        // Plain decimal texts, the common case of a document's cells
        QTest::newRow("point first") << "-.5" << -0.5;
        QTest::newRow("point last") << "5." << 5.0;
        QTest::newRow("leading zeros") << "0012" << 12.0;
        QTest::newRow("negative comma") << "-3,25" << -3.25;
        QTest::newRow("thirty digits") << "123456789012345678901234567890" << 1.2345678901234568e29;
        // These are the leading digits of the exact value of the double 0.1, so reading them must
        // give that same double.
        QTest::newRow("last bit") << "0.1000000000000000055511151231257827" << 0.1;
        QTest::newRow("plus sign") << "+2.5" << 2.5;
        QTest::newRow("blank around") << " 7 " << 7.0;
        // An empty side of the slash counts as 1, and a lone minus as -1, so "/4" is 0.25, "2/" is
        // 2 and "-/2" is -0.5.
        QTest::newRow("empty numerator") << "/4" << 0.25;
        QTest::newRow("empty denominator") << "2/" << 2.0;
        // Taking out the small e joins the digits around it: 1 and 5 become 15, which is then
        // multiplied by e. Only a capital E starts an exponent.
        QTest::newRow("small e is the constant") << "1e5" << 15 * kE;
        QTest::newRow("capital E is an exponent") << "1E5" << 100000.0;
        QTest::newRow("negative exponent") << "1.5E-3" << 0.0015;
        QTest::newRow("blanks around") << " 2 " << 2.0;
        QTest::newRow("blank before factor") << "2 pi" << 2 * kPi;
        QTest::newRow("factor first") << "pi2" << 2 * kPi;
        QTest::newRow("both factors") << "3pie" << 3 * kPi * kE;
        QTest::newRow("p alone") << "p" << kPi;
        QTest::newRow("minus pi") << "-pi" << -kPi;
        QTest::newRow("fraction of pi") << "-2pi/3" << -2 * kPi / 3;
        QTest::newRow("minus over slash") << "-/2" << -0.5;
        QTest::newRow("plus sign") << "+5" << 5.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("minus zero") << "-0" << 0.0;
        QTest::newRow("big integer") << "123456789012" << 123456789012.0;
        // Around the count of digits that a double's whole numbers hold exactly
        QTest::newRow("fifteen digits") << "999999999999999" << 999999999999999.0;
        QTest::newRow("fifteen decimals") << "0.000000000000001" << 1e-15;
        // The text is 2^53 + 1, halfway between two doubles, and goes to the even one, 2^53.
        QTest::newRow("sixteen digits, odd past 2^53") << "9007199254740993" << 9007199254740992.0;
        QTest::newRow("sixteen digits with a point") << "0.1234567890123456" << 0.1234567890123456;
        // The zeros in front are not significant, which leaves fifteen digits that count.
        QTest::newRow("fifteen digits after zeros") << "-0.00000123456789012345" << -1.23456789012345e-6;
        QTest::newRow("denominator with point") << "1/0.5" << 2.0;
        // Texts in the digits and marks of other locales, as those machines show them and
        // as earlier releases wrote them there
        QTest::newRow("Arabic-Indic digits and mark") << QString::fromUtf8("١٢٫٥") << 12.5;
        QTest::newRow("Persian digits") << QString::fromUtf8("-۰٫۲۵") << -0.25;
        QTest::newRow("Arabic mark, digits 0-9") << QString::fromUtf8("2٫5") << 2.5;
        // The Arabic thousands separator is dropped, whereas a comma is read as a decimal mark, so
        // "1,5" is 1.5.
        QTest::newRow("Arabic thousands separator") << QString::fromUtf8("١٬٢٣٤") << 1234.0;
        QTest::newRow("Devanagari digits") << QString::fromUtf8("४२") << 42.0;
        QTest::newRow("minus sign") << QString::fromUtf8("\u22123,5") << -3.5;
        QTest::newRow("Arabic fraction") << QString::fromUtf8("١/٤") << 0.25;
        QTest::newRow("Arabic digits times pi") << QString::fromUtf8("٢pi") << 2 * kPi;
    }
    void parseNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // exact equality: the conversions must not lose the last bit
        const double got = ::parseNumber(text, true);
        // QCOMPARE accepts doubles that are only nearly equal, so == is used. Seventeen digits in
        // the message are enough to tell neighbouring doubles apart. Since -0.0 == 0.0, the sign
        // of zero is left to parseNegativeZero().
        QVERIFY2(got == value,
                 qPrintable(QStringLiteral("'%1' gave %2").arg(text).arg(got, 0, 'g', 17)));
        QVERIFY(::parseNumber(text, false) == value);
    }

    void parseUnreadable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "abc";
        QTest::newRow("capital PI") << "PI";
        QTest::newRow("grave accent") << QStringLiteral("3`");
        // The constants are accepted only before the slash, and a comma likewise; a point is
        // accepted after it, as "1/0.5" shows in parseNumber_data().
        QTest::newRow("pi after slash") << "1/pi";
        QTest::newRow("two slashes") << "1/2/3";
        QTest::newRow("comma after slash") << "1/1,5";
        QTest::newRow("lone dash") << "-";
        QTest::newRow("lone point") << ".";
        QTest::newRow("dash and point") << "-.";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("inner dash") << "1-2";
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("inf") << "inf";
        QTest::newRow("nan") << "nan";
        QTest::newRow("hex") << "0x10";
        QTest::newRow("exponent without digits") << "1E";
        QTest::newRow("exponent without mantissa") << "E5";
        // The comma and the point both count as decimal marks, so this has two of them and is not
        // read as a thousand and a half.
        QTest::newRow("two points") << "1,000.5";
        QTest::newRow("blank inside digits") << "1 000";
        QTest::newRow("sign after digits") << "5-";
        QTest::newRow("non latin-1") << QString::fromUtf8("5\u20ac");
    }
    void parseUnreadable()
    {
        QFETCH(QString, text);
        // The flag chooses what unreadable text gives: the missing value for true, zero for false.
        // For readable text both calls give the same number.
        QCOMPARE(::parseNumber(text, true), Tbn_MISSING_VALUE);
        QCOMPARE(::parseNumber(text, false), 0.0);
    }

    // Plain decimals as a document's cells hold them, against the C library's reader (in
    // the C locale), which rounds correctly: every bit must agree, the sign of zero too.
    void plainDecimalsMatchCLibrary()
    {
        // A locale object of its own keeps strtod_l independent of the locale the process runs in.
        // It has to be freed on every way out after this.
        const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        QVERIFY(c != locale_t(nullptr));
        // The fixed seed repeats the same texts on each run with the same standard library, so a
        // failure can be reproduced.
        std::mt19937 gen(7);
        // Up to 20 digits goes past the 15 that a double can always hold. The coin has four sides,
        // so each use of it below is a one-in-four chance.
        std::uniform_int_distribution<int> digitCount(1, 20), digit(0, 9), coin(0, 3);
        int checked = 0;
        for (int i = 0; i < 200000; ++i) {
            std::string text;
            if (coin(gen) == 0)
                text += '-';
            const int n = digitCount(gen);
            // The point goes before digit number k, so 0 gives a text like ".5", and n puts it
            // after the last digit, as in "5.".
            const int point = std::uniform_int_distribution<int>(-1, n)(gen); // -1: none
            for (int k = 0; k < n; ++k) {
                if (k == point)
                    text += '.';
                // Leading zeros now and then, as in "0.000125"
                text += char('0' + (coin(gen) == 0 ? 0 : digit(gen)));
            }
            if (point == n)
                text += '.';
            const double expected = strtod_l(text.c_str(), nullptr, c);
            QString typed = QString::fromLatin1(text.c_str());
            // The swap comes after the expected value is computed, since strtod_l in the C locale
            // knows only the point. A quarter of the texts, where they have a point, are read with
            // a comma instead.
            if (coin(gen) == 1)
                typed.replace(QLatin1Char('.'), QLatin1Char(','));
            const double got = ::parseNumber(typed, true);
            // Comparing bytes tells -0.0 from 0.0, which == would not.
            if (std::memcmp(&got, &expected, sizeof got) != 0) {
                // QFAIL returns from the function, so the locale is freed first.
                freelocale(c);
                QFAIL(qPrintable(QStringLiteral("'%1' gave %2, not %3")
                                     .arg(typed)
                                     .arg(got, 0, 'g', 17)
                                     .arg(expected, 0, 'g', 17)));
            }
            ++checked;
        }
        freelocale(c);
        QCOMPARE(checked, 200000);
    }

    void parseNegativeZero()
    {
        // The row "minus zero" above passes with either sign, so the sign bit is checked here.
        QVERIFY(std::signbit(::parseNumber(QStringLiteral("-0"), true)));
        QVERIFY(std::signbit(::parseNumber(QStringLiteral("-0,0"), true)));
    }

    void parseDivisionByZero()
    {
        // Division by zero follows floating-point rules and is not treated as unreadable, so the
        // result is an infinity and not the missing value. 0/0 gives NaN, which equals nothing,
        // hence isnan.
        QCOMPARE(::parseNumber("1/0", true), std::numeric_limits<double>::infinity());
        QCOMPARE(::parseNumber("-1/0", true), -std::numeric_limits<double>::infinity());
        QVERIFY(std::isnan(::parseNumber("0/0", true)));
    }

    void formatThenParseRoundTrips_data()
    {
        QTest::addColumn<double>("value");
        // Each value has at most eight decimals, so writing it with eight loses nothing. 0.000125
        // has no exact double, but its short text leads back to the same one.
        QTest::newRow("negative fraction") << -12.375;
        QTest::newRow("small") << 0.000125;
        QTest::newRow("large") << 98765432.5;
    }
    void formatThenParseRoundTrips()
    {
        QFETCH(double, value);
        QCOMPARE(::parseNumber(::formatNumber(value, 8), true), value);
    }

    void trimTrailingChar_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no trailing") << "x5" << "x5";
        QTest::newRow("several") << "1.5000" << "1.5";
        // Nothing stops the trimming at a last character, so a text made up of zeros becomes
        // empty. Whole numbers such as "100" must therefore not be passed in for tidying.
        QTest::newRow("all of it") << "0000" << "";
        QTest::newRow("inner kept") << "10010" << "1001";
    }
    void trimTrailingChar()
    {
        // The function changes its argument in place; this is a local copy, so the row's data
        // stays as it was.
        QFETCH(QString, in);
        QFETCH(QString, out);
        ::trimTrailingChar(in, QLatin1Char('0'));
        QCOMPARE(in, out);
    }
};

// Only text and numbers are used here, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
