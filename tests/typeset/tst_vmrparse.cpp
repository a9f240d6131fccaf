#include <QtTest>
#include <QImage>
#include <QPainter>

#include "vmrequation.h"
#include "vmrtreedump.h"

// How texts are cut into tokens and built into trees, shown as tree dumps.
class TestVmrParse : public QObject
{
    Q_OBJECT

    static QString tokens(const QString &text, const VmrOptions &o)
    {
        VmrEquation e;
        e.tokenizeOnly(text, o);
        return TbnTest::dumpTokens(e.rootList);
    }
    static QString tree(const QString &text, const VmrOptions &o)
    {
        VmrEquation e;
        e.setText(text, o);
        return TbnTest::dumpTokens(e.rootList);
    }

private slots:
    void tokenizing_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dump");
        QTest::newRow("letters are single tokens")
            << 0 << "y=a+bx+cx2"
            << "letter\"y\" eq\"=\" letter\"a\" plus\"+\" letter\"b\" letter\"x\" plus\"+\" letter\"c\" "
               "letter\"x\" num\"2\"";
        QTest::newRow("second decimal point ends a number") << 0 << "3.14.15" << "num\"3.14\" num\".15\"";
        QTest::newRow("trailing point is a literal") << 0 << "3." << "num\"3\" lit\".\"";
        QTest::newRow("lone point") << 4 << "." << "lit\".\"";
        QTest::newRow("unclosed quote takes the rest") << 0 << "a\"b c" << "letter\"a\" lit\"\"b c\"";
        QTest::newRow("quoted span") << 0 << "\"x+1\"=2" << "lit\"\"x+1\"\" eq\"=\" num\"2\"";
        QTest::newRow("circled key needs word bounds") << 0 << "(1) x(1)"
            << "circ\"\u2460\" sp\" \" letter\"x\" open\"(\" num\"1\" close\")\"";
        QTest::newRow("bars pair side by side")
            << 0 << "|x|+|y|"
            << "open\"|\" letter\"x\" close\"|\" plus\"+\" open\"|\" letter\"y\" close\"|\"";
        QTest::newRow("double bars nest") << 0 << "||x||"
                                          << "open\"|\" open\"|\" letter\"x\" close\"|\" close\"|\"";
        QTest::newRow("bars with text between pairs")
            << 0 << "|a|b|c|"
            << "open\"|\" letter\"a\" close\"|\" letter\"b\" open\"|\" letter\"c\" close\"|\"";
        QTest::newRow("keywords before letters")
            << 0 << "sin pi>=2"
            << "fn\"sin\" sp\" \" greek\"\u03c0\" rel\"\u2265\" num\"2\"";
        QTest::newRow("digits inside keywords are not numbers") << 0 << "sin-1x"
                                                                << "inv\"sin-1\" letter\"x\"";
        QTest::newRow("power macro") << 0 << "xx+1" << "letter\"x\" num\"2\" plus\"+\" num\"1\"";
        QTest::newRow("plus-minus") << 0 << "+-1" << "raw\"\u00b1\" num\"1\"";
        QTest::newRow("invisible closer and no-break space")
            << 0 << "{a#\u00a0b" << "open\"{\" letter\"a\" close\"#\" join\"\u00a0\" letter\"b\"";
        QTest::newRow("plain keeps operators raw")
            << 4 << "(a+b)*2/3`" << "raw\"(a+b)*\" num\"2\" slash\"/\" num\"3\" deg\"`\"";
        QTest::newRow("plain greek only") << 4 << "2pi sin" << "num\"2\" greek\"\u03c0\" sp\" \" raw\"sin\"";
        QTest::newRow("plain minus stays raw") << 4 << "-2.5" << "raw\"-\" num\"2.5\"";
        QTest::newRow("compact has no degree backtick") << 5 << "90`" << "num\"90\" raw\"`\"";
        QTest::newRow("subscript markers") << 0 << "a\\1" << "letter\"a\" sub\"\\\" num\"1\"";
    }
    void tokenizing()
    {
        QFETCH(int, profile);
        QFETCH(QString, text);
        QFETCH(QString, dump);
        QCOMPARE(tokens(text, VmrOptions(profile)), dump);
    }

    void macroIsNotExpandedInItsReplacement()
    {
        VmrOptions o(VmrProfileMaths);
        o.macroList = QStringLiteral("ab%xaby%");
        QCOMPARE(tokens(QStringLiteral("ab"), o),
                 QStringLiteral("letter\"x\" letter\"a\" letter\"b\" letter\"y\""));
        const QString qf = tokens(QStringLiteral("qf"), VmrOptions(VmrProfileMaths));
        QVERIFY2(qf.startsWith(QLatin1String("letter\"x\" eq\"=\" open\"(\" minus\"-\" letter\"b\"")),
                 qPrintable(qf));
    }

    void plainTrees_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dump");
        QTest::newRow("pi over three")
            << "pi/3" << "grp\",\" {frac\"/\" {grp\",\" {greek\"\u03c0\"} | grp\",\" {num\"3\"}}}";
        QTest::newRow("two pi over three")
            << "2pi/3"
            << "grp\",\" {frac\"/\" {grp\",\" {num\"2\" greek\"\u03c0\"} | grp\",\" {num\"3\"}}}";
        QTest::newRow("negative number") << "-2.5" << "num\"-2.5\"";
        QTest::newRow("negative fraction")
            << "-pi/2" << "raw\"-\" grp\",\" {frac\"/\" {grp\",\" {greek\"\u03c0\"} | grp\",\" {num\"2\"}}}";
        QTest::newRow("degrees") << "90`" << "num\"90\" deg\"`\"";
        QTest::newRow("empty numerator")
            << "/4" << "grp\",\" {frac\"/\" {grp\",\" {sp\" \"} | grp\",\" {num\"4\"}}}";
        QTest::newRow("empty") << "" << "";
    }
    void plainTrees()
    {
        QFETCH(QString, text);
        QFETCH(QString, dump);
        QCOMPARE(tree(text, VmrOptions(VmrProfilePlain)), dump);
    }

    void deepNestingStaysRaw_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("profile");
        QTest::newRow("brackets") << QString(5000, QLatin1Char('(')) + QLatin1Char('x') << 0;
        QTest::newRow("powers") << QStringLiteral("x^").repeated(3000) + QLatin1Char('2') << 0;
        QTest::newRow("fractions") << QStringLiteral("1/").repeated(3000) + QLatin1Char('2') << 0;
        QTest::newRow("plain fractions") << QStringLiteral("1/").repeated(3000) + QLatin1Char('2') << 4;
        QTest::newRow("stacks") << QStringLiteral("a&").repeated(3000) + QLatin1Char('b') << 0;
        QTest::newRow("integrals") << QStringLiteral("int").repeated(1500) + QLatin1Char('x') << 0;
        QTest::newRow("roots") << QStringLiteral("2root").repeated(1000) + QLatin1Char('8') << 0;
    }
    void deepNestingStaysRaw()
    {
        QFETCH(QString, text);
        QFETCH(int, profile);
        VmrOptions o(profile);
        VmrEquation e;
        QVERIFY(e.setText(text, o));
        QCOMPARE(e.rootList.size(), 1);
        QCOMPARE(e.rootList.typeAt(0), int(TokRawText));
        QCOMPARE(e.rootList.textAt(0), text);
        QImage image(40, 40, QImage::Format_ARGB32);
        QPainter p(&image);
        QVERIFY(e.size(&p, o).width > 0);
        e.draw(&p, 0, 20, o);
    }

    void moderateNestingStillParses()
    {
        const QString text = QString(50, QLatin1Char('(')) + QLatin1Char('x') + QString(50, QLatin1Char(')'));
        VmrEquation e;
        VmrOptions o(VmrProfileMaths);
        e.setText(text, o);
        QCOMPARE(e.rootList.typeAt(0), int(TokGroup));
    }

    void longTextsStayRaw()
    {
        VmrEquation e;
        VmrOptions o(VmrProfileMaths);
        const QString many = QStringLiteral("a+").repeated(3000);
        e.setText(many, o);
        QCOMPARE(e.rootList.size(), 1);
        QCOMPARE(e.rootList.typeAt(0), int(TokRawText));
    }
};

QTEST_MAIN(TestVmrParse)
#include "tst_vmrparse.moc"
