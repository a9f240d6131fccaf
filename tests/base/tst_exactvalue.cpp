/*
 * Checks exact values, texts such as -2pi/3: how they are classified, read as doubles, reduced,
 * printed, added, multiplied and shown as times of day. An operation on a KvExactValue replaces
 * its text in place and tells by its result whether the operands were numbers. Results stay
 * fractions while both operands are exact, their factors can be combined and the integers fit in
 * 64 bits; otherwise the sum or product is worked out in doubles and written as a decimal. Most
 * tests are a table of rows with a function that builds a fresh value for each row, while
 * stepsCountExactly carries one value through repeated additions.
 */
#include <QtTest>
#include <cmath>

#include "kvexactvalue.h"

static const double kPi = 3.141592653589793;

class TestExactValue : public QObject
{
    Q_OBJECT
private slots:
    // Kind 2 is an exact value (an integer or fraction, with or without constants), 1 is a decimal
    // and 0 is neither. The kind depends on how the text is written, not on its value: 1/2 is 2,
    // but 0.5 is 1.
    void classify_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("pi/6") << "pi/6" << 2;
        QTest::newRow("-2pi/3") << "-2pi/3" << 2;
        QTest::newRow("1/2") << "1/2" << 2;
        QTest::newRow("named constants") << "3ab/4" << 2;
        QTest::newRow("decimal") << "0.5" << 1;
        QTest::newRow("a comma is a decimal mark in every locale") << "0,5" << 1;
        QTest::newRow("Arabic digits and mark") << QString::fromUtf8("٠٫٥") << 1;
        QTest::newRow("Arabic digits, exact") << QString::fromUtf8("٢pi/٣") << 2;
        QTest::newRow("middle dot is not the point here") << QString::fromUtf8("0\u00b75") << 0;
        QTest::newRow("two slashes") << "1/2/3" << 0;
        QTest::newRow("letter") << "x" << 0;
        QTest::newRow("p without i") << "p" << 0;
        // Classifying minds the case of letters although parseExactValue does not: there "Pi" is
        // read as pi.
        QTest::newRow("capital PI") << "PI" << 0;
        QTest::newRow("zero") << "0" << 2;
        // An empty text counts as exact, so kind 2 alone does not prove that something was
        // entered.
        QTest::newRow("empty") << "" << 2;
        // Size plays no part in the kind: 10^41 does not fit in 64 bits and is still kind 2. The
        // arithmetic has to check the range itself.
        QTest::newRow("42-digit sentinel") << ("1" + QString(41, '0')) << 2;
    }
    void classify()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QCOMPARE(classifyExactValue(text), kind);
    }

    void format_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("d");
        QTest::addColumn<QString>("factors");
        QTest::addColumn<QString>("text");
        QTest::newRow("pi") << 1 << 1 << "p" << "pi";
        QTest::newRow("-pi") << -1 << 1 << "p" << "-pi";
        QTest::newRow("2pi/3") << 2 << 3 << "p" << "2pi/3";
        QTest::newRow("1/2") << 1 << 2 << "" << "1/2";
        QTest::newRow("-1") << -1 << 1 << "" << "-1";
        QTest::newRow("pie") << 1 << 1 << "pe" << "pie";
        // A coefficient of 1 is left out before pi and e but written before a named constant.
        QTest::newRow("1a") << 1 << 1 << "a" << "1a";
        // A zero keeps its factors, so the text is 0pi and not 0.
        QTest::newRow("0pi") << 0 << 1 << "p" << "0pi";
        // The factors are given in mixed order on purpose: the text lists them in a fixed order,
        // pi, e, then a, b, c, d, m.
        QTest::newRow("all factors in order") << -3 << 7 << "mdcbaep" << "-3pieabcdm/7";
    }
    void format()
    {
        QFETCH(int, n);
        QFETCH(int, d);
        QFETCH(QString, factors);
        QFETCH(QString, text);
        KvExactFactors f;
        // The single letter p stands for pi in the rows, so each factor can be looked up as one
        // character.
        f.pi = factors.contains('p');
        f.e = factors.contains('e');
        f.a = factors.contains('a');
        f.b = factors.contains('b');
        f.c = factors.contains('c');
        f.d = factors.contains('d');
        f.m = factors.contains('m');
        QCOMPARE(formatExactValue(n, d, f), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("pi/2") << "pi/2" << kPi / 2;
        QTest::newRow("comma") << "2,5" << 2.5;
        // The named constants have no value of their own and count as 1, so 3a is 3 x 1.
        QTest::newRow("named constant counts 1") << "3a" << 3.0;
        QTest::newRow("lower-cased first") << "Pi" << kPi;
        QTest::newRow("Turkish capital PI") << QString::fromUtf8("Pİ/2") << kPi / 2;
        QTest::newRow("minus e") << "-e" << -2.718281828459045;
        // Below the slash only the number is read: 2/3pi is 2/3, not 2/(3 pi).
        QTest::newRow("letters after slash ignored") << "2/3pi" << 2.0 / 3.0;
        // Unreadable text gives 0, the same as a real zero. classifyExactValue tells the two
        // apart, with 0 for "x" and 2 for "0".
        QTest::newRow("unreadable numerator") << "x" << 0.0;
        QTest::newRow("decimal denominator") << "1/0.5" << 2.0;
        QTest::newRow("Arabic digits and mark") << QString::fromUtf8("٣٫٥") << 3.5;
        QTest::newRow("Persian digits over pi") << QString::fromUtf8("pi/۴") << kPi / 4;
        QTest::newRow("sentinel") << ("1" + QString(43, '0')) << 1e43;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a relative difference of about 1e-12, but an expected 0 must be
        // met exactly.
        QCOMPARE(parseExactValue(text), value);
    }

    void parseZeroDenominatorIsInfinite()
    {
        QVERIFY(std::isinf(parseExactValue("1/0")));
        // The letters below the slash are not read, which leaves no number there: the denominator
        // is 0, and the result is infinite rather than 1.
        QVERIFY(std::isinf(parseExactValue("pi/pi")));
    }

    void reduce_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("rn");
        QTest::addColumn<int>("rd");
        QTest::newRow("6/8") << 6 << 8 << 3 << 4;
        QTest::newRow("-4/6") << -4 << 6 << -2 << 3;
        // Zero takes the denominator 1, so a sum that cancels out is printed without a fraction.
        QTest::newRow("0/6") << 0 << 6 << 0 << 1;
        // The result need not be in lowest terms: 11/11 and 22/33 keep their common factor 11,
        // while 121/121 comes down to 1/1. Two reduced fractions can therefore be equal in value
        // and still differ in their parts.
        QTest::newRow("11/11 stays") << 11 << 11 << 11 << 11;
        QTest::newRow("22/33 stays") << 22 << 33 << 22 << 33;
        QTest::newRow("121/121") << 121 << 121 << 1 << 1;
        QTest::newRow("powers of two") << 1024 << 4096 << 1 << 4;
        // With a denominator of 0 both numbers come back as they were; 0 is divisible by
        // everything, so a loop dividing out common factors might never end.
        QTest::newRow("zero denominator returns") << 0 << 0 << 0 << 0;
        QTest::newRow("zero denominator, numerator kept") << 12 << 0 << 12 << 0;
        // The smallest int has no positive counterpart, so taking its absolute value as an int
        // would overflow.
        QTest::newRow("int minimum") << INT_MIN << 2 << INT_MIN / 2 << 1;
    }
    void reduce()
    {
        QFETCH(int, n);
        QFETCH(int, d);
        QFETCH(int, rn);
        QFETCH(int, rd);
        // Both arguments are changed in place, so n and d hold the reduced fraction from here on.
        reduceFraction(n, d);
        QCOMPARE(n, rn);
        QCOMPARE(d, rd);
    }

    void add_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<bool>("ok");
        QTest::newRow("pi/6 + pi/6") << "pi/6" << "pi/6" << "pi/3" << true;
        // The coefficients cancel but the factor stays, as in the rows for printing.
        QTest::newRow("pi - pi") << "pi" << "-pi" << "0pi" << true;
        // A plain 0 can be added to any factors: the sum takes those of the other operand and
        // stays exact, here and in the next row.
        QTest::newRow("0 + pi") << "0" << "pi" << "pi" << true;
        QTest::newRow("pi + 0") << "pi" << "0" << "pi" << true;
        QTest::newRow("halves and thirds") << "1/2" << "1/3" << "5/6" << true;
        // Pi and e cannot share one coefficient, so the sum is 3.14159265 + 2.71828183 =
        // 5.85987448, written with six decimals.
        QTest::newRow("pi + e is decimal") << "pi" << "e" << "5.859874" << true;
        QTest::newRow("pi + decimal") << "pi" << "0.5" << "3.641593" << true;
        // The result is written with a point even when an operand used a comma.
        QTest::newRow("comma other is a decimal") << "1" << "0,5" << "1.5" << true;
        QTest::newRow("comma both") << "3,5" << "0,5" << "4" << true;
        QTest::newRow("comma text, point other") << "0,25" << "0.5" << "0.75" << true;
        QTest::newRow("Arabic digits and mark") << QString::fromUtf8("١٫٥") << QString::fromUtf8("٠٫٥")
                                                << "2" << true;
        QTest::newRow("Arabic digits, exact") << QString::fromUtf8("pi/٦") << "pi/6" << "pi/3" << true;
        // Named constants are not kept apart: the coefficients add up to 2 and the factors are
        // merged. As each constant counts as 1, the value 1 + 1 = 2 is still right.
        QTest::newRow("named constants merge") << "a" << "b" << "2ab" << true;
        // A failed addition returns false and leaves the text empty, so the old value is lost; a
        // caller that needs it must keep a copy.
        QTest::newRow("not a number") << "x" << "1" << "" << false;
        QTest::newRow("other not a number") << "1" << "y" << "" << false;
        // a zero denominator is not exact: the sum is the decimal one, and nothing hangs
        QTest::newRow("pi/pi") << "pi/pi" << "pi/pi" << "inf" << true;
        // The result is true although the sum is not a number: true says that both texts could be
        // read, not that the sum is finite.
        QTest::newRow("0/0 + 1") << "0/0" << "1" << "nan" << true;
        // integers beyond 64 bits take the decimal path; the expected texts are the
        // exact decimal expansions of the doubles 1e41, 2^63 and 2^64
        QTest::newRow("42-digit sentinel")
            << ("1" + QString(41, '0')) << "1" << "100000000000000000620008645040778319495168"
            << true;
        // 2^63 - 1 is the largest signed 64-bit integer; one more has to be noticed as an overflow
        // and not wrap round to a negative number.
        QTest::newRow("64-bit sum overflows") << "9223372036854775807" << "1"
                                              << "9223372036854775808" << true;
        QTest::newRow("32-bit sum is still exact") << "2147483647" << "2147483647"
                                                   << "4294967294" << true;
        // The denominators multiply to 2^64 + 2^32, too large for 64 bits. The decimal sum is
        // about 4.7e-10, which six decimals show as 0.
        QTest::newRow("product of denominators overflows")
            << "1/4294967296" << "1/4294967297" << "0" << true;
    }
    void add()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, sum);
        QFETCH(bool, ok);
        KvExactValue v(a);
        QCOMPARE(v.add(b), ok);
        QCOMPARE(v.text, sum);
    }

    void stepsCountExactly()
    {
        // ticks of an angle axis: pi/6 added again and again
        KvExactValue v(QStringLiteral("pi/6"));
        QStringList seen;
        for (int i = 0; i < 5; ++i) {
            // Each call starts from the text the last one left, so the fractions run 2/6, 3/6,
            // 4/6, 5/6, 6/6 and are reduced at each step. Ticks added up as doubles would gather
            // rounding errors instead.
            QVERIFY(v.add(QStringLiteral("pi/6")));
            seen << v.text;
        }
        QCOMPARE(seen, QStringList({"pi/3", "pi/2", "2pi/3", "5pi/6", "pi"}));
    }

    void multiply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("ok");
        QTest::newRow("pi/6 x 3") << "pi/6" << 3 << "pi/2" << true;
        QTest::newRow("negate") << "pi/6" << -1 << "-pi/6" << true;
        QTest::newRow("decimal") << "0.25" << 4 << "1" << true;
        QTest::newRow("decimal comma") << "0,5" << 3 << "1.5" << true;
        QTest::newRow("Arabic digits") << QString::fromUtf8("٠٫٥") << -2 << "-1" << true;
        // As with addition, zero keeps the factor pi.
        QTest::newRow("times zero") << "pi" << 0 << "0pi" << true;
        QTest::newRow("not a number") << "x" << 2 << "" << false;
        QTest::newRow("zero denominator") << "pi/pi" << 2 << "inf" << true;
        QTest::newRow("0/0") << "0/0" << 3 << "nan" << true;
        // 4 x 2147483647 = 8589934588 no longer fits in an int but does in 64 bits, so the product
        // is still exact.
        QTest::newRow("beyond 32 bits stays exact") << "2147483647" << 4 << "8589934588" << true;
        // 2^62 x 4 = 2^64 leaves the 64-bit range and is worked out as a double, which holds
        // powers of two exactly.
        QTest::newRow("beyond 64 bits") << "4611686018427387904" << 4 << "18446744073709551616"
                                        << true;
        // Even a factor of 1 rewrites a text this large: it becomes the digits of the double
        // nearest to 10^43, no longer a one followed by zeros.
        QTest::newRow("44-digit sentinel")
            << ("1" + QString(43, '0')) << 1 << "10000000000000000139372116959414099130712064"
            << true;
    }
    void multiply()
    {
        QFETCH(QString, text);
        QFETCH(int, k);
        QFETCH(QString, product);
        QFETCH(bool, ok);
        KvExactValue v(text);
        QCOMPARE(v.multiply(k), ok);
        QCOMPARE(v.text, product);
    }

    // A time is a number of hours: 13.5 is hour 13 and 0.5 x 60 = 30 minutes. Rounding must come
    // before the split into hours and minutes, or 8.99999 could end as 08:60 or 08:59.
    void displayText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isTime");
        QTest::addColumn<bool>("h24");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<QString>("shown");
        // Without isTime the text is returned as it is, whatever the other two flags say.
        QTest::newRow("not a time") << "pi/2" << false << true << true << "pi/2";
        QTest::newRow("13.5 24h") << "13.5" << true << true << false << "13:30";
        QTest::newRow("7.25 24h") << "7.25" << true << true << false << "07:15";
        // 9.0833333 hours is 9 h 4.999998 min: 09:05, to the second 32699.99988 s, 09:05:00.
        QTest::newRow("9.0833333") << "9.0833333" << true << true << false << "09:05";
        QTest::newRow("9.0833333 seconds") << "9.0833333" << true << true << true << "09:05:00";
        // Tenths of an hour are six minutes each, though 8.1 - 8 is 0.0999... in binary.
        QTest::newRow("8.1") << "8.1" << true << true << false << "08:06";
        QTest::newRow("8.2") << "8.2" << true << true << false << "08:12";
        QTest::newRow("8.6") << "8.6" << true << true << false << "08:36";
        QTest::newRow("8.7") << "8.7" << true << true << false << "08:42";
        QTest::newRow("8.1 seconds") << "8.1" << true << true << true << "08:06:00";
        QTest::newRow("8.1 12h") << "8.1" << true << false << false << "8:06 am";
        // 8.99999 hours is 8 h 59.9994 min: the next hour.
        QTest::newRow("8.99999") << "8.99999" << true << true << false << "09:00";
        // The 12-hour clock counts from 0 to 11 in each half of the day, so midnight is 0:00 am
        // and half past noon is 0:30 pm. Its hour has no leading zero, unlike the 24-hour form.
        QTest::newRow("midnight 12h") << "0" << true << false << false << "0:00 am";
        QTest::newRow("12.5 12h") << "12.5" << true << false << false << "0:30 pm";
        QTest::newRow("13.5 12h") << "13.5" << true << false << false << "1:30 pm";
        // Hours past the end of the day wrap round: 25 - 24 = 1.
        QTest::newRow("25 24h") << "25" << true << true << false << "01:00";
        QTest::newRow("whole hour with seconds") << "10" << true << true << true << "10:00:00";
        // pi hours: 3 h 8.4956 min.
        QTest::newRow("fraction of pi hours") << "pi" << true << true << false << "03:08";
    }
    void displayText()
    {
        QFETCH(QString, text);
        QFETCH(bool, isTime);
        QFETCH(bool, h24);
        QFETCH(bool, seconds);
        QFETCH(QString, shown);
        KvExactValue v(text);
        v.isTime = isTime;
        v.is24Hour = h24;
        v.showSeconds = seconds;
        QCOMPARE(v.displayText(), shown);
    }

    // Infinity and 10^43 fit in no integer type, and converting such a double to an integer is
    // undefined in C++. The test asks only for some text, not for a particular one.
    void displayTextOfHugeOrBrokenValuesDoesNotCrash()
    {
        KvExactValue v(QStringLiteral("1/0"));
        v.isTime = true;
        v.showSeconds = true;
        QVERIFY(!v.displayText().isEmpty());
        // Only the text is replaced; the value is still a time with seconds, so the huge number
        // takes the same path.
        v.text = "1" + QString(43, '0');
        QVERIFY(!v.displayText().isEmpty());
    }
};

// No widget is used, so the tests run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestExactValue)
#include "tst_exactvalue.moc"
