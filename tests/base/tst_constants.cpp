/*
 * Pins the tables of tick steps, powers of ten and column letters, and the product's texts, to
 * their exact contents. The number tables are checked twice, as text and as values read back
 * through parseNumber, parseExactValue and classifyExactValue, so a change in those readers can
 * fail here as well as a change in a table. The step and power tables hold one entry beyond their
 * count, a closing sentinel. The tests share no state and do not depend on their order.
 */
#include <QtTest>
#include <cmath>

#include "kvexactvalue.h"
#include "tbnconstants.h"
#include "tbnnumbertext.h"

// Compared as text: a double carries about 17 significant digits and could not tell a number this
// long from its near neighbours.
static bool isSentinel(const QString &s, int digits)
{
    return s.size() == digits && s == "1" + QString(digits - 1, '0');
}

class TestConstants : public QObject
{
    Q_OBJECT
private slots:
    void numericSteps()
    {
        QCOMPARE(axisNumericStepCount, 61);
        QCOMPARE(QString(axisNumericSteps[0]), QStringLiteral("0.0000000001"));
        QCOMPARE(QString(axisNumericSteps[60]), QStringLiteral("10000000000"));
        // The index is the count itself, so the array must stay one entry longer than
        // axisNumericStepCount.
        QVERIFY(isSentinel(axisNumericSteps[61], 44));

        // the 1-2-5 sequence, one decade after the other
        const double mantissas[] = {1, 2, 5};
        for (int i = 0; i < axisNumericStepCount; ++i) {
            const QString t = axisNumericSteps[i];
            // In exact values the letter e is the constant 2.718..., so a step must not be written
            // with an exponent.
            QVERIFY2(!t.contains('E') && !t.contains('e'), qPrintable(t));
            // Both divisions are on integers: i = 31 gives mantissa 2 and decade 10 - 10 = 0, so
            // 2; i = 60 gives 1 and decade 10.
            const double expected = mantissas[i % 3] * std::pow(10.0, i / 3 - 10);
            const double v = parseNumber(t, true);
            // The tolerance is relative, since the steps span twenty decades and std::pow may
            // round differently from the parser.
            QVERIFY2(std::fabs(v - expected) <= expected * 1e-12, qPrintable(t));
            QCOMPARE(classifyExactValue(t), t.contains('.') ? 1 : 2);
        }
    }

    // The two tables run in parallel: entry i is the same angle in radians and in degrees, as
    // entry 2 is pi/6 and 30. An entry added to one needs its partner in the other.
    void angleAndDegreeSteps()
    {
        QCOMPARE(axisAngleStepCount, 9);
        QCOMPARE(axisDegreeStepCount, 9);
        QVERIFY(isSentinel(axisAngleSteps[9], 42));
        QVERIFY(isSentinel(axisDegreeSteps[9], 42));
        const double pi = 3.141592653589793;
        const double angles[] = {pi / 18, pi / 12, pi / 6, pi / 4, pi / 3, pi / 2, pi, 2 * pi, 4 * pi};
        const double degrees[] = {10, 15, 30, 45, 60, 90, 180, 360, 720};
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(classifyExactValue(axisAngleSteps[i]), 2);
            QCOMPARE(parseExactValue(axisAngleSteps[i]), angles[i]);
            QCOMPARE(parseExactValue(axisDegreeSteps[i]), degrees[i]);
        }
        QCOMPARE(QString(axisDegreeList), QStringLiteral(" 90, 135, 180, 270, 360, 450, 540, 720, 1080,"));
        // Each number stands between a space and a comma, so a search for " 36," cannot hit the
        // start of 360.
        QVERIFY(QString(axisDegreeList).contains(QStringLiteral(" 360,")));
        QVERIFY(!QString(axisDegreeList).contains(QStringLiteral(" 36,")));
    }

    void sentinelsStayExactWhenScaled()
    {
        // the sentinel step is counted and scaled like any other step
        KvExactValue v(axisNumericSteps[axisNumericStepCount]);
        // 3 x 10^43 is far beyond 64 bits, so the product is compared as a double and not digit by
        // digit.
        QVERIFY(v.multiply(3));
        QCOMPARE(parseNumber(v.text, true), 3e43);
    }

    void powers()
    {
        QCOMPARE(powersOfTenCount, 18);
        QCOMPARE(QString(powersOfTen[0]), QStringLiteral("0.0000001"));
        QCOMPARE(QString(powersOfTen[7]), QStringLiteral("1"));
        QCOMPARE(QString(powersOfTen[17]), QStringLiteral("10000000000"));
        QVERIFY(isSentinel(powersOfTen[18], 42));
        for (int k = 0; k < powersOfTenCount; ++k) {
            // Index 7 is 10^0, which puts 10^-7 at index 0 and 10^10 at index 17.
            const double expected = std::pow(10.0, k - 7);
            QVERIFY(std::fabs(parseNumber(powersOfTen[k], true) - expected) <= expected * 1e-12);
        }
    }

    void letters()
    {
        QCOMPARE(columnLetterCount, 26);
        QCOMPARE(QString(columnLetters[0]), QStringLiteral("A"));
        QCOMPARE(QString(columnLetters[25]), QStringLiteral("Z"));
        for (int i = 0; i < columnLetterCount; ++i)
            QCOMPARE(QString(columnLetters[i]), QString(QChar('A' + i)));
    }

    void productTexts()
    {
        QCOMPARE(QString(appName), QStringLiteral("Tabulon"));
        QCOMPARE(QString(appShortName), QStringLiteral("Tabulon"));
        QCOMPARE(QString(appExtension), QStringLiteral("tnd"));
        QCOMPARE(QString(appIconResource), QStringLiteral(":/Tabulon3/Tabulon.png"));
        // The paths keep %APP% as literal text; nothing is expanded in the constants.
        QCOMPARE(QString(helpFilePath), QStringLiteral("%APP%/tbn3.chm"));
        QCOMPARE(QString(manualFilePath), QStringLiteral("%APP%/tn3_manl.pdf"));
        QCOMPARE(QString(whatsNewFilePath), QStringLiteral("%APP%/tn3_whatsnew.pdf"));
        QCOMPARE(QString(quickReferenceFilePath), QStringLiteral("%APP%/tn3_quick.pdf"));
        QCOMPARE(QString(connectDataFileName), QStringLiteral("tbn2011.dat"));
    }
};

QTEST_GUILESS_MAIN(TestConstants)
#include "tst_constants.moc"
