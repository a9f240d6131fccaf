/*
 * Checks how numbers are written and read where the decimal point is a comma: plain formatting and
 * parsing, exact values and table cells. Functions ending in _data fill a table, and QtTest runs
 * the test of the same name once for each of its rows. The locale is checked first, since the
 * expected texts hold only with a comma. Output must use the comma, while input may use a comma or
 * a point.
 */
#include <QtTest>

#include "kvexactvalue.h"
#include "tabulonvalue.h"
#include "tbnnumbertext.h"
#include "tbnnumbertextcheck.h"
#include "tbnnumeric.h"

// Runs with LC_ALL=de_DE.UTF-8: the system decimal point is ",".
class TestNumberTextComma : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // When initTestCase fails, QtTest runs none of the other tests, so a wrong locale shows up
        // as one clear message.
        QVERIFY2(QLocale::system().decimalPoint() == QLatin1Char(','),
                 "this test must run in a comma locale (run it through ctest)");
    }

    void separators()
    {
        KvLocaleSeparators sep;
        QCOMPARE(sep.decimalPoint, QChar(','));
        QCOMPARE(sep.listSeparator, QChar(';'));
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // In the rows with -1 decimals the text has no padding: 2.5 gives "2,5" and 3.0 gives "3"
        // without a point.
        QTest::newRow("half") << 2.5 << -1 << "2,5";
        QTest::newRow("whole") << 3.0 << -1 << "3";
        QTest::newRow("no group separator") << 1234567.891 << 2 << "1234567,89";
        QTest::newRow("zeros before the point stay") << 100.0 << 0 << "100";
        QTest::newRow("negative zero") << -0.0 << -1 << "0";
        QTest::newRow("large") << 1e20 << -1 << "100000000000000000000";
        // Doubles of this size lie about 0.00012 apart, so the text shows the stored value to six
        // decimals and not a rounded one.
        QTest::newRow("missing value") << Tbn_MISSING_VALUE << -1 << "1000000000001,199951";
        // 1.125 is exact in binary, so this is a true tie: it goes away from zero, to 1,13 and not
        // 1,12, just as -2.5 goes to -3.
        QTest::newRow("exact half at two decimals") << 1.125 << 2 << "1,13";
        QTest::newRow("minus two and a half") << -2.5 << 0 << "-3";
        QTest::newRow("exact tenth, twenty decimals") << 0.1 << 20 << "0,10000000000000000555";
        QTest::newRow("exact tenth, twenty-one decimals") << 0.1 << 21
                                                          << "0,100000000000000005551";
        // The value rounds to zero, and the minus sign must go with it.
        QTest::newRow("tiny negative at eight decimals") << -1e-10 << 8 << "0";
        QTest::newRow("thousands, no separator") << 1234567.0 << 8 << "1234567";
    }
    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(::formatNumber(value, decimals), text);
    }

    // The fast route must give exactly the text of the plain QLocale conversion.
    void formatNumberMatchesLocaleConversion()
    {
        const QStringList mismatches = TbnTest::numberTextMismatches(1214, 5000);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }

    void parseAcceptsBothPoints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "2,5" << 2.5;
        QTest::newRow("point") << "2.5" << 2.5;
        QTest::newRow("comma exponent") << "1,5E2" << 150.0;
        QTest::newRow("fraction") << "1/4" << 0.25;
    }
    void parseAcceptsBothPoints()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(::parseNumber(text, true), value);
    }

    void formattedTextReadsBack()
    {
        QCOMPARE(::parseNumber(::formatNumber(-12.375, 8), true), -12.375);
    }

    void exactValuesInCommaLocale()
    {
        QCOMPARE(classifyExactValue(QStringLiteral("0,5")), 1);
        QCOMPARE(classifyExactValue(QStringLiteral("0.5")), 1);
        // The raised dot is no decimal point, so the text is classed 0.
        QCOMPARE(classifyExactValue(QString::fromUtf8("0\u00b75")), 0);
        QCOMPARE(parseExactValue(QStringLiteral("2,5")), 2.5);

        KvExactValue v(QStringLiteral("1"));
        QVERIFY(v.add(QStringLiteral("0.5"))); // either point is taken
        QCOMPARE(v.text, QStringLiteral("1,5"));
        QVERIFY(v.add(QStringLiteral("1,25")));
        QCOMPARE(v.text, QStringLiteral("2,75"));
        QVERIFY(v.multiply(2));
        QCOMPARE(v.text, QStringLiteral("5,5"));

        KvExactValue p(QStringLiteral("pi"));
        QVERIFY(p.add(QStringLiteral("0,5")));
        // The sum 3.6415926... becomes decimal text rounded to six places.
        QCOMPARE(p.text, QStringLiteral("3,641593"));
    }

    void cellTextsInCommaLocale()
    {
        TabulonCell c;
        // The hyphen parts the lower number from the upper one; each comma stays with its number.
        c.parseText(QStringLiteral("1,5-2,5"));
        QCOMPARE(c.value, 1.5);
        QCOMPARE(c.upper, 2.5);
        c.rebuildText();
        QCOMPARE(c.text, QStringLiteral("1,5-2,5"));
    }
};

QTEST_GUILESS_MAIN(TestNumberTextComma)
#include "tst_numbertext_comma.moc"
