#include <QtTest>

#include "formulatesthelpers.h"

// Token lists in a locale whose decimal point is "," (list separator ";").
class TestFormulaTokensComma : public QObject
{
    Q_OBJECT
private slots:
    void separators()
    {
        QCOMPARE(tbnFormulaSeparators().decimalPoint, QChar(','));
        QCOMPARE(tbnFormulaSeparators().listSeparator, QChar(';'));
    }

    void tokenize_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("tokens");
        QTest::newRow("separator") << "ROUND(A;2)" << "77 38 2 61 1(2) 39";
        QTest::newRow("comma is a decimal point") << "ROUND(A,2)" << "77 38 2 1(0.2) 39";
        QTest::newRow("decimal number") << "1,5A" << "1(1.5) 25 2";
        QTest::newRow("semicolon separates") << "A;B" << "2 61 3";
        QTest::newRow("negative argument") << "ROUND(A;-1,5)" << "77 38 2 61 1(-1.5) 39";
        QTest::newRow("generator call") << "ROUND(RANDNORMAL(50;10;30);1)"
                                        << "77 38 76 38 1(50) 61 1(10) 61 1(30) 39 61 1(1) 39";
    }
    void tokenize()
    {
        QFETCH(QString, formula);
        QFETCH(QString, tokens);
        QCOMPARE(infixText(formula), tokens);
    }

    // A number written with a decimal point where the mark is "," is refused, the
    // number and the mark to use named; the comma's own readings stay.
    void readsWhole_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("number");  // empty: read whole
        QTest::addColumn<QString>("written"); // the number with the right mark
        QTest::newRow("generator with points") << "inc(0.5;0.25;6)" << "0.5" << "0,5";
        QTest::newRow("factor with a point") << "A*1.5" << "1.5" << "1,5";
        QTest::newRow("with a comparison first") << "B = A*1.5" << "1.5" << "1,5";
        QTest::newRow("generator with commas") << "inc(0,5;0,25;6)" << "" << "";
        QTest::newRow("comma reads as a decimal mark") << "ROUND(A,2)" << "" << "";
        QTest::newRow("unknown name") << "FACT(A)" << "FACT" << "";
    }
    void readsWhole()
    {
        QFETCH(QString, formula);
        QFETCH(QString, number);
        QFETCH(QString, written);
        TabulonEvaluate ev;
        ev.setFormula(formula);
        ev.toPostfix();
        QCOMPARE(ev.readsWhole(), number.isEmpty());
        const QString why = ev.unreadReason();
        QVERIFY2(why.contains(number), qPrintable(why));
        if (!written.isEmpty()) {
            QVERIFY2(why.contains(QStringLiteral("\",\"")), qPrintable(why)); // the mark to use
            QVERIFY2(why.contains(written), qPrintable(why));
        }
    }

    void completion()
    {
        QCOMPARE(completedText(QStringLiteral("SEASONALISE(;4)")),
                 QStringLiteral("99 38 98 61 1(4) 39"));
        QCOMPARE(postfixText(QStringLiteral("ROUND(A;2)")), QStringLiteral("2 1(2) 77"));
        // ";" is the separator here, so it does not end the formula.
        QCOMPARE(postfixText(QStringLiteral("A;B")), QStringLiteral("2 3"));
    }

    void evaluation()
    {
        // Results are written with the locale's decimal point.
        TabulonEvaluate ev;
        ev.setFormula(QStringLiteral("1,5*2+1,25"));
        ev.toPostfix();
        TabulonValue out;
        const TbnColumnArray none{};
        ev.evaluateColumns(out, none, 0, 0);
        QCOMPARE(out.value, 4.25);
        QCOMPARE(out.text, QStringLiteral("4,25"));

        // Arguments separated by ";" reach the function.
        ev.setFormula(QStringLiteral("ROUND(2,346;2)*10"));
        ev.toPostfix();
        ev.evaluateColumns(out, none, 0, 0);
        QCOMPARE(out.text, QStringLiteral("23,5"));
    }
};

QTEST_GUILESS_MAIN(TestFormulaTokensComma)
#include "tst_formulatokens_comma.moc"
