/*
 * Parses short texts with VmrEquation and compares a text dump of the token tree, so a change in
 * splitting or nesting shows up as a string difference. The expected values need a system locale
 * with a decimal comma, since startParse reads the decimal point from there.
 */
#include <QtTest>

#include "vmrequation.h"
#include "vmrtreedump.h"

// The typesetter in a locale whose decimal point is a comma: numbers take the comma,
// the list separator is the semicolon.
class TestVmrParseComma : public QObject
{
    Q_OBJECT

    static QString tree(const QString &text, int profile)
    {
        VmrOptions o(profile);
        VmrEquation e;
        e.setText(text, o);
        return TbnTest::dumpTokens(e.rootList);
    }

private slots:
    void separators()
    {
        const VmrOptions o(VmrProfileMaths);
        QCOMPARE(o.decimalPoint, QLatin1Char(','));
        QCOMPARE(o.listSeparator, QLatin1Char(';'));
    }

    void numbersTakeTheComma()
    {
        // splitNumbers takes digits and the decimal point but no sign, so the minus inside this
        // number was merged in by a later pass.
        QCOMPARE(tree(QStringLiteral("-2,5"), VmrProfilePlain), QStringLiteral("num\"-2,5\""));
        // The period is no decimal point here, so it ends the first number and stays raw.
        QCOMPARE(tree(QStringLiteral("2.5"), VmrProfilePlain),
                 QStringLiteral("num\"2\" raw\".\" num\"5\""));
    }

    void semicolonMakesStacks()
    {
        QCOMPARE(tree(QStringLiteral("a;b"), VmrProfileMaths),
                 QStringLiteral("stack {grp\",\" {letter\"a\"} | grp\",\" {letter\"b\"}}"));
        QCOMPARE(tree(QStringLiteral("sum(i=1;n)x"), VmrProfileMaths),
                 QStringLiteral("bigop\"sum\" {letter\"i\" eq\"=\" grp\",\" {grp\",\" {num\"1\"}} | "
                                "grp\",\" {letter\"n\"} close | letter\"x\"}"));
    }
};

QTEST_MAIN(TestVmrParseComma)
#include "tst_vmrparse_comma.moc"
