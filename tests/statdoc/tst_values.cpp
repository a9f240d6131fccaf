/*
 * Checks how a table cell turns text into numbers, writes numbers back as text, classifies its
 * text and takes over values from other cells. Most checks are table-driven: a slot ending in
 * _data supplies named rows, and Qt Test runs the slot of the same name once per row, where QFETCH
 * picks up the columns by name. Each run builds its own cells, so no state passes between tests
 * and their order does not matter.
 */
#include <QtTest>

#include <cstdlib>

#include "tabulonvalue.h"
#include "tbnnumeric.h"

// Qt Test finds the tests through the meta-object, so they must stay private slots. A test and its
// _data slot are tied together by name alone: rename both or neither.
class TestValues : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        TabulonCell c;
        QCOMPARE(c.value, Tbn_MISSING_VALUE);
        QCOMPARE(c.upper, Tbn_MISSING_VALUE);
        QVERIFY(c.text.isEmpty());
        QCOMPARE(c.frequency, 0.0);
        QCOMPARE(int(c.kind), 1);
        QCOMPARE(c.row, -1);
        // Both bounds hold the missing value here. An interval needs a lower and an upper bound
        // that are both present and differ.
        QVERIFY(!c.isInterval());
    }

    void parseText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("upper");
        QTest::addColumn<bool>("interval");
        const double M = Tbn_MISSING_VALUE;
        QTest::newRow("empty") << "" << M << M << false;
        QTest::newRow("blanks around") << " 4 " << 4.0 << 4.0 << false;
        QTest::newRow("blanks only") << "   " << M << M << false;
        QTest::newRow("tab after") << "4\t" << 4.0 << 4.0 << false;
        // The leading blank must not turn the sign into a separator: the second dash divides the
        // bounds, giving -5 and 5.
        QTest::newRow("blank before a negative lower") << " -5-5" << -5.0 << 5.0 << true;
        QTest::newRow("negative") << "-7" << -7.0 << -7.0 << false;
        QTest::newRow("interval") << "10-20" << 10.0 << 20.0 << true;
        QTest::newRow("negative lower") << "-5-5" << -5.0 << 5.0 << true;
        // The first dash separates and the second is the sign of -1. Bounds are not put in order,
        // so 3 down to -1 still counts as an interval.
        QTest::newRow("negative upper") << "3--1" << 3.0 << -1.0 << true;
        // A dash with nothing after it leaves the upper bound missing, whereas a plain number such
        // as "-7" fills both bounds with the same value.
        QTest::newRow("no upper") << "7-" << 7.0 << M << false;
        QTest::newRow("labels") << "Low-High" << M << M << false;
        QTest::newRow("equal bounds") << "0-0" << 0.0 << 0.0 << false;
        QTest::newRow("word") << "Red" << M << M << false;
        QTest::newRow("comma decimals") << "1,5-2,5" << 1.5 << 2.5 << true;
        QTest::newRow("lone dash") << "-" << M << M << false;
        QTest::newRow("pi") << "pi" << 3.141592653589793 << 3.141592653589793 << false;
        QTest::newRow("plain decimal") << "49.123" << 49.123 << 49.123 << false;
        QTest::newRow("plain comma decimal") << "-3,25" << -3.25 << -3.25 << false;
        // This lies beyond the signed 64-bit range (about 9.22e18), so the digits must be gathered
        // in floating point; the nearest double is expected.
        QTest::newRow("twenty digits") << "12345678901234567890" << 12345678901234567890.0
                                       << 12345678901234567890.0 << false;
        QTest::newRow("point and dash") << "1.5-2.5" << 1.5 << 2.5 << true;
    }
    void parseText()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(double, upper);
        QFETCH(bool, interval);
        TabulonCell c;
        // Text and frequency are filled beforehand to show that parseText leaves the text alone
        // but overwrites the frequency.
        c.text = QStringLiteral("kept");
        c.frequency = 7;
        c.parseText(text);
        // QCOMPARE compares doubles with a relative tolerance of about 1e-12, which gives no
        // leeway around 0.
        QCOMPARE(c.value, value);
        QCOMPARE(c.upper, upper);
        QCOMPARE(c.frequency, 1.0); // always 1, whatever the text
        QCOMPARE(c.text, QStringLiteral("kept"));
        QCOMPARE(c.isInterval(), interval);
    }

    // Numbers with an exponent, as spreadsheets write small numbers, beside class
    // intervals with and without exponents. Expected bounds are the C library's reading
    // of the same numbers written with "." (empty: no number).
    void exponents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("lower");
        QTest::addColumn<QByteArray>("upper");
        // Expected result of textKind: 1 for a single number, 3 for an interval, 2 for other text.
        QTest::addColumn<int>("kind");
        QTest::newRow("negative exponent") << "1E-5" << QByteArray("1e-5") << QByteArray("1e-5") << 1;
        QTest::newRow("decimals and negative exponent")
            << "2.5E-3" << QByteArray("2.5e-3") << QByteArray("2.5e-3") << 1;
        QTest::newRow("negative number, negative exponent")
            << "-1E-5" << QByteArray("-1e-5") << QByteArray("-1e-5") << 1;
        QTest::newRow("comma decimals, negative exponent")
            << "1,5E-2" << QByteArray("1.5e-2") << QByteArray("1.5e-2") << 1;
        QTest::newRow("point before the exponent") << "3.E-2" << QByteArray("3e-2") << QByteArray("3e-2") << 1;
        QTest::newRow("blanks around") << " 4E-1 " << QByteArray("0.4") << QByteArray("0.4") << 1;
        QTest::newRow("positive exponent") << "1E5" << QByteArray("1e5") << QByteArray("1e5") << 1;
        QTest::newRow("signed positive exponent") << "1E+5" << QByteArray("1e5") << QByteArray("1e5") << 1;
        // Only the middle of the three dashes separates; the other two belong to exponents, each
        // standing between an "E" that follows a number and a digit.
        QTest::newRow("interval of negative exponents")
            << "1E-5-2E-5" << QByteArray("1e-5") << QByteArray("2e-5") << 3;
        QTest::newRow("interval from a negative number")
            << "-1E-5-2E-5" << QByteArray("-1e-5") << QByteArray("2e-5") << 3;
        // Five dashes: sign, exponent, separator, sign, exponent. The third one divides -2E-5 from
        // -1E-5.
        QTest::newRow("interval to a negative number")
            << "-2E-5--1E-5" << QByteArray("-2e-5") << QByteArray("-1e-5") << 3;
        QTest::newRow("interval of positive exponents")
            << "2E3-4E3" << QByteArray("2000") << QByteArray("4000") << 3;
        QTest::newRow("exponent on the upper bound only")
            << "0-1E-3" << QByteArray("0") << QByteArray("1e-3") << 3;
        QTest::newRow("exponent on the lower bound only")
            << "5E-1-1" << QByteArray("0.5") << QByteArray("1") << 3;
        QTest::newRow("interval") << "10-20" << QByteArray("10") << QByteArray("20") << 3;
        QTest::newRow("negative lower bound") << "-5-5" << QByteArray("-5") << QByteArray("5") << 3;
        QTest::newRow("decimal bounds") << "0.5-1.5" << QByteArray("0.5") << QByteArray("1.5") << 3;
        // A word ending in "E" is no number: its dash still joins two texts.
        QTest::newRow("word before the dash") << "TYPE-2" << QByteArray() << QByteArray("2") << 2;
        // With no digit before the "E" the dash separates: no lower bound, 5 as the upper one, and
        // the whole counts as text.
        QTest::newRow("exponent without digits") << "E-5" << QByteArray() << QByteArray("5") << 2;
    }
    void exponents()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, lower);
        QFETCH(QByteArray, upper);
        QFETCH(int, kind);
        // The empty case is handled first because strtod returns 0 for an empty string, which
        // would pass for a real number.
        auto c = [](const QByteArray &number) {
            return number.isEmpty() ? Tbn_MISSING_VALUE : std::strtod(number.constData(), nullptr);
        };
        TabulonCell cell;
        cell.parseText(text);
        QCOMPARE(cell.value, c(lower));
        QCOMPARE(cell.upper, c(upper));
        if (kind != 2) // a word's dash leaves an upper bound without a lower, as before
            QCOMPARE(cell.isInterval(), kind == 3);
        // parseText does not store the text, so it is set here; otherwise textKind would see an
        // empty cell and return -1.
        cell.text = text;
        QCOMPARE(cell.textKind(), kind);
    }

    // The small "e" is the constant e, a factor, never an exponent: a dash after it joins
    // two bounds as before.
    void smallEIsTheConstant_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("upper");
        const double e = 2.718281828459045;
        QTest::newRow("e") << "e" << e << e;
        QTest::newRow("two e") << "2e" << 2 * e << 2 * e;
        // Lower bound 2 × 2.71828 = 5.43656, upper bound 5. With a capital "E" the same characters
        // would be the single number 0.00002.
        QTest::newRow("dash after e") << "2e-5" << 2 * e << 5.0;
        QTest::newRow("e to three") << "e-3" << e << 3.0;
    }
    void smallEIsTheConstant()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(double, upper);
        TabulonCell cell;
        cell.parseText(text);
        QCOMPARE(cell.value, value);
        QCOMPARE(cell.upper, upper);
    }

    void rebuildText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QString>("text");
        const double M = Tbn_MISSING_VALUE;
        QTest::newRow("plain") << 2.5 << 2.5 << "2.5";
        QTest::newRow("no upper") << 2.5 << M << "2.5";
        QTest::newRow("interval") << 10.0 << 20.0 << "10-20";
        QTest::newRow("negative interval") << -5.0 << 5.0 << "-5-5";
        // Without a lower value the text becomes empty, even though an upper bound of 3 is held.
        QTest::newRow("missing") << M << 3.0 << "";
        // Text keeps at most eight decimals, so a value rebuilt and read again can differ slightly
        // from the one held.
        QTest::newRow("eight decimals") << (1.0 / 3.0) << (1.0 / 3.0) << "0.33333333";
    }
    void rebuildText()
    {
        QFETCH(double, value);
        QFETCH(double, upper);
        QFETCH(QString, text);
        TabulonCell c;
        c.text = QStringLiteral("old");
        c.value = value;
        c.upper = upper;
        c.rebuildText();
        QCOMPARE(c.text, text);
    }

    // The first cell's text is empty until rebuildText runs, so the second cell reads exactly what
    // was rebuilt.
    void rebuiltIntervalParsesBack()
    {
        TabulonCell c;
        c.parseText(QStringLiteral("-5-5"));
        c.rebuildText();
        TabulonCell d;
        d.parseText(c.text);
        QCOMPARE(d.value, -5.0);
        QCOMPARE(d.upper, 5.0);
    }

    void parseFrequency_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("frequency");
        QTest::newRow("number") << "3" << 1 << 3.0;
        QTest::newRow("fraction") << "1/2" << 2 << 0.5;
        // Unreadable text gives a frequency of 0, not the missing value.
        QTest::newRow("unreadable") << "many" << 1 << 0.0;
        QTest::newRow("empty") << "" << 1 << 0.0;
        QTest::newRow("masked") << "3" << 3 << 0.0;
        // 0x83 is the flag bit 0x80 plus kind 3. The flag has to be stripped before the kind is
        // tested, or this cell would count 3 instead of 0.
        QTest::newRow("masked with flag bit") << "3" << 0x83 << 0.0;
    }
    void parseFrequency()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(double, frequency);
        TabulonCell c;
        c.kind = quint8(kind);
        c.value = 12;
        c.parseFrequency(text);
        // Unlike parseText, parseFrequency stores the text as given, even when no number can be
        // read from it.
        QCOMPARE(c.text, text);
        QCOMPARE(c.frequency, frequency);
        QCOMPARE(c.value, 12.0); // the number is not touched
    }

    void textKind_data()
    {
        QTest::addColumn<QString>("text");
        // The number the cell already holds; textKind compares the text's reading with it.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("kind");
        QTest::newRow("empty") << "" << 0.0 << -1;
        QTest::newRow("blanks") << "  " << 0.0 << -1;
        QTest::newRow("label") << "Red" << 0.0 << 2;
        QTest::newRow("the number held") << " 4 " << 4.0 << 1;
        // The text reads as 4 while the cell holds 5: this mismatch has a result of its own, 5.
        QTest::newRow("another number") << "4" << 5.0 << 5;
        // The upper bound stays missing in the cell, so the interval is recognised from the text
        // and not from the stored bounds.
        QTest::newRow("interval") << "10-20" << 10.0 << 3;
        QTest::newRow("negative interval") << "-5-5" << -5.0 << 3;
        // parseText takes 7 from this text, yet textKind calls it text because no upper bound
        // follows the dash.
        QTest::newRow("open interval") << "7-" << 7.0 << 2;
        QTest::newRow("label pair") << "Low-High" << 0.0 << 2;
        QTest::newRow("negative number") << "-3" << -3.0 << 1;
    }
    void textKind()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, kind);
        TabulonCell c;
        c.text = text;
        c.value = value;
        QCOMPARE(c.textKind(), kind);
    }

    void assignValueKeepsFlagAndRow()
    {
        TabulonValue v;
        v.value = 1;
        v.upper = 2;
        v.text = QStringLiteral("1-2");
        v.frequency = 4;
        v.kind = TbnCellHighlighted;
        TabulonCell c;
        // Flag bit 0x80 plus kind 1. Assigning a value of kind 2 replaces the low bits only,
        // giving 0x82; the row, 17, stays as well.
        c.kind = 0x81;
        c.row = 17;
        c.assignValue(v);
        QCOMPARE(int(c.kind), 0x82);
        QCOMPARE(c.row, 17);
        QCOMPARE(c.value, 1.0);
        QCOMPARE(c.upper, 2.0);
        QCOMPARE(c.text, QStringLiteral("1-2"));
        QCOMPARE(c.frequency, 4.0);

        // a flag bit on the incoming value does not reach the cell
        v.kind = 0x80 | TbnCellMasked;
        TabulonCell d;
        d.kind = TbnCellNormal;
        d.assignValue(v);
        QCOMPARE(int(d.kind), int(TbnCellMasked));
    }

    // Plain copying differs from assignValue: the flag bit and the row go along, and converting a
    // cell to a TabulonValue keeps the flag too.
    void copiesCarryTheWholeKindByte()
    {
        TabulonCell c;
        c.kind = 0x82;
        c.row = 3;
        const TabulonCell d = c;
        QCOMPARE(int(d.kind), 0x82);
        QCOMPARE(d.row, 3);
        const TabulonValue v = c;
        QCOMPARE(int(v.kind), 0x82);
    }
};

// Runs under QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
