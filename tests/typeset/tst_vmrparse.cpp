/*
 * Turns short formula texts into token lists and trees and compares their one-line dumps with
 * expected strings. One helper stops after cutting the text, the other runs the full parse; both
 * dump the root list of the equation, so where the two differ for the same text, tree building did
 * the work. The tables pair a text, and mostly a profile, with its dump, and later tests flip
 * single switches against the maths results. The last groups push broken, very deep and very long
 * texts through parsing, and most of them through measuring and drawing too, where surviving
 * matters more than the exact tree.
 */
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
        // A new equation per call keeps an earlier parse from influencing the dump.
        VmrEquation e;
        e.tokenizeOnly(text, o);
        return TbnTest::dumpTokens(e.rootList);
    }
    static QString tree(const QString &text, const VmrOptions &o)
    {
        VmrEquation e;
        // Unlike tokenizeOnly, this goes on to build groups, powers, fractions and the like from
        // the flat list.
        e.setText(text, o);
        return TbnTest::dumpTokens(e.rootList);
    }

private slots:
    // The dumps here are flat: a digit after a letter is still a plain number, and a minus is
    // still separate from its number. Raising and sign joining show up only in the tree tables.
    void tokenizing_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dump");
        QTest::newRow("letters are single tokens")
            << 0 << "y=a+bx+cx2"
            << "letter\"y\" eq\"=\" letter\"a\" plus\"+\" letter\"b\" letter\"x\" plus\"+\" letter\"c\" "
               "letter\"x\" num\"2\"";
        // A number takes one decimal point; the second point starts a new number, giving 3.14 and
        // then .15.
        QTest::newRow("second decimal point ends a number") << 0 << "3.14.15" << "num\"3.14\" num\".15\"";
        // A point belongs to a number only when a digit follows it.
        QTest::newRow("trailing point is a literal") << 0 << "3." << "num\"3\" lit\".\"";
        QTest::newRow("lone point") << 4 << "." << "lit\".\"";
        // The literal keeps its opening quote character, so the dump shows two quotes in a row
        // before b: one from the dump format, one from the text.
        QTest::newRow("unclosed quote takes the rest") << 0 << "a\"b c" << "letter\"a\" lit\"\"b c\"";
        QTest::newRow("quoted span") << 0 << "\"x+1\"=2" << "lit\"\"x+1\"\" eq\"=\" num\"2\"";
        // At the start and before a space, (1) becomes the circled digit. Directly after the
        // letter x the same three characters are cut as bracket, number, bracket.
        QTest::newRow("circled key needs word bounds") << 0 << "(1) x(1)"
            << "circ\"\u2460\" sp\" \" letter\"x\" open\"(\" num\"1\" close\")\"";
        // One character serves as opener and closer, so its role must come from the bars already
        // open and from its position.
        QTest::newRow("bars pair side by side")
            << 0 << "|x|+|y|"
            << "open\"|\" letter\"x\" close\"|\" plus\"+\" open\"|\" letter\"y\" close\"|\"";
        QTest::newRow("double bars nest") << 0 << "||x||"
                                          << "open\"|\" open\"|\" letter\"x\" close\"|\" close\"|\"";
        // The third bar follows a letter, yet it opens: the first pair is already complete, so
        // there is nothing left to close.
        QTest::newRow("bars with text between pairs")
            << 0 << "|a|b|c|"
            << "open\"|\" letter\"a\" close\"|\" letter\"b\" open\"|\" letter\"c\" close\"|\"";
        QTest::newRow("keywords before letters")
            << 0 << "sin pi>=2"
            << "fn\"sin\" sp\" \" greek\"\u03c0\" rel\"\u2265\" num\"2\"";
        // The keyword match wins over the minus and the number, so sin-1 stays in one piece.
        QTest::newRow("digits inside keywords are not numbers") << 0 << "sin-1x"
                                                                << "inv\"sin-1\" letter\"x\"";
        // The macro replaces xx by x2 before cutting; the power itself is made later, by the tree
        // step.
        QTest::newRow("power macro") << 0 << "xx+1" << "letter\"x\" num\"2\" plus\"+\" num\"1\"";
        QTest::newRow("plus-minus") << 0 << "+-1" << "raw\"\u00b1\" num\"1\"";
        QTest::newRow("invisible closer and no-break space")
            << 0 << "{a#\u00a0b" << "open\"{\" letter\"a\" close\"#\" join\"\u00a0\" letter\"b\"";
        // In the plain profile, brackets and operators run together as one raw piece, while
        // numbers, the slash and the degree mark are still cut out.
        QTest::newRow("plain keeps operators raw")
            << 4 << "(a+b)*2/3`" << "raw\"(a+b)*\" num\"2\" slash\"/\" num\"3\" deg\"`\"";
        QTest::newRow("plain greek only") << 4 << "2pi sin" << "num\"2\" greek\"\u03c0\" sp\" \" raw\"sin\"";
        // The sign is joined to the number only in the tree step; plainTrees has the same text
        // giving a single number.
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
        // The list entry reads key, %, replacement, %. The replacement xaby contains the key ab,
        // so scanning it again would grow without end: xaby, xxabyy and so on.
        o.macroList = QStringLiteral("ab%xaby%");
        QCOMPARE(tokens(QStringLiteral("ab"), o),
                 QStringLiteral("letter\"x\" letter\"a\" letter\"b\" letter\"y\""));
        const QString qf = tokens(QStringLiteral("qf"), VmrOptions(VmrProfileMaths));
        // Only the beginning is compared, so the rest of the replacement may change; on failure
        // the full dump is printed.
        QVERIFY2(qf.startsWith(QLatin1String("letter\"x\" eq\"=\" open\"(\" minus\"-\" letter\"b\"")),
                 qPrintable(qf));
    }

    // In a dump, braces hold child lists and | separates them. A group's text is opener, comma,
    // closer: "(,)" shows both brackets, "(," lacks the closer, and "," alone has no visible
    // brackets, as when x^(a+b) drops the ones that only marked the extent.
    void trees_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dump");
        // Powers nest to the right, so this is x to the power 2^3.
        QTest::newRow("x^2^3") << 0 << "x^2^3"
            << "letter\"x\" sup {grp\",\" {num\"2\" sup {grp\",\" {num\"3\"}}}}";
        // Without brackets the exponent takes what follows it: the y goes up with the 2, and in
        // x^2/2 the whole fraction does. Brackets as in (x^2)/2 keep the power inside the
        // numerator.
        QTest::newRow("x^2y") << 0 << "x^2y"
            << "letter\"x\" sup {grp\",\" {num\"2\" letter\"y\"}}";
        QTest::newRow("x^(a+b)") << 0 << "x^(a+b)"
            << "letter\"x\" sup {grp\",\" {letter\"a\" plus\"+\" letter\"b\"}}";
        QTest::newRow("x^") << 0 << "x^"
            << "letter\"x\" sup";
        QTest::newRow("x^2/2") << 0 << "x^2/2"
            << "letter\"x\" sup {grp\",\" {frac\"/\" {grp\",\" {num\"2\"} | grp\",\" {num\"2\"}}}}";
        QTest::newRow("(x^2)/2") << 0 << "(x^2)/2"
            << "grp\",\" {frac\"/\" {grp\",\" {letter\"x\" sup {grp\",\" {num\"2\"}}} | grp\",\" {num\"2\"}}}";
        // A minus joins the number when it stands first, after an operator or after an opening
        // bracket. Between two numbers, as in 2-3, it remains an operator.
        QTest::newRow("-3+x") << 0 << "-3+x"
            << "num\"-3\" plus\"+\" letter\"x\"";
        QTest::newRow("2-3") << 0 << "2-3"
            << "num\"2\" minus\"-\" num\"3\"";
        QTest::newRow("2*-3") << 0 << "2*-3"
            << "num\"2\" times\"*\" num\"-3\"";
        QTest::newRow("(-3)") << 0 << "(-3)"
            << "grp\"(,)\" {num\"-3\"}";
        // A number directly after a function name becomes its power, but after log it becomes the
        // base, set as a subscript.
        QTest::newRow("sin2x") << 0 << "sin2x"
            << "grp\",\" {fn\"sin\" sup {grp\",\" {num\"2\"}} grp\",\" {letter\"x\"}}";
        QTest::newRow("log2x") << 0 << "log2x"
            << "grp\",\" {fn\"log\" sub {grp\",\" {num\"2\"}} grp\",\" {letter\"x\"}}";
        QTest::newRow("p5 log2x") << 5 << "log2x"
            << "grp\",\" {fn\"log\" sub {grp\",\" {num\"2\"}} grp\",\" {letter\"x\"}}";
        // The child lists put the radicand first and the degree second, the reverse of the typed
        // order.
        QTest::newRow("3root8") << 0 << "3root8"
            << "grp\",\" {root\"root\" {grp\",\" {num\"8\"} | grp\",\" {num\"3\"}}}";
        // The three lists are lower limit, upper limit and operand. The operand is just the next
        // item, so y stays outside the sum. An integral without limits keeps its first two lists,
        // empty, so that the operand is still third.
        QTest::newRow("sum(i=1,n)x y") << 0 << "sum(i=1,n)x y"
            << "bigop\"sum\" {letter\"i\" eq\"=\" grp\",\" {grp\",\" {num\"1\"}} | grp\",\" {letter\"n\"} close | letter\"x\"} sp\" \" letter\"y\"";
        QTest::newRow("int x dx") << 0 << "int x dx"
            << "bigop\"int\" { |  | letter\"x\"} sp\" \" sp\" \" letter\"d\" letter\"x\"";
        QTest::newRow("int(0,1)x dx") << 0 << "int(0,1)x dx"
            << "bigop\"int\" {grp\",\" {grp\",\" {num\"0\"}} | grp\",\" {num\"1\"} close | letter\"x\"} sp\" \" letter\"d\" letter\"x\"";
        // A plus left at the end of the limit is raised, giving the one-sided 0+.
        QTest::newRow("lim(x->0+)") << 0 << "lim(x->0+)"
            << "bigop\"lim\" {letter\"x\" rel\"\u2192\" num\"0\" sup {plus\"+\"}}";
        // Within a matrix, & separates cells and a space separates rows; the space token stays in
        // the list as the row break.
        QTest::newRow("a&b c&d") << 0 << "a&b c&d"
            << "matrix {grp\",\" {letter\"a\"} grp\",\" {letter\"b\"} sp\" \" grp\",\" {letter\"c\"} grp\",\" {letter\"d\"}}";
        // The second row has two cells against three in the first, so an empty group is appended
        // to fill the grid.
        QTest::newRow("a&b&c d&e") << 0 << "a&b&c d&e"
            << "matrix {grp\",\" {letter\"a\"} grp\",\" {letter\"b\"} grp\",\" {letter\"c\"} sp\" \" grp\",\" {letter\"d\"} grp\",\" {letter\"e\"} grp}";
        // A part without & is not a row, so d stays outside the matrix.
        QTest::newRow("a&b d") << 0 << "a&b d"
            << "matrix {grp\",\" {letter\"a\"} grp\",\" {letter\"b\"} sp\" \"} letter\"d\"";
        // A whole number before a fraction makes a mixed number: the space turns into none and the
        // fraction into the sfrac type. With 2.5 in front, the space and the ordinary fraction
        // remain.
        QTest::newRow("2 3/4") << 0 << "2 3/4"
            << "num\"2\" none grp\",\" {sfrac\"/\" {grp\",\" {num\"3\"} | grp\",\" {num\"4\"}}}";
        QTest::newRow("2.5 3/4") << 0 << "2.5 3/4"
            << "num\"2.5\" sp\" \" grp\",\" {frac\"/\" {grp\",\" {num\"3\"} | grp\",\" {num\"4\"}}}";
        // The lower value is stored first: r, then n. Between capitals, as in ACB, the C is an
        // ordinary letter.
        QTest::newRow("nCr") << 0 << "nCr"
            << "grp\",\" {comb\"C\" {grp\",\" {letter\"r\"} | grp\",\" {letter\"n\"}}}";
        QTest::newRow("5C2") << 0 << "5C2"
            << "grp\",\" {comb\"C\" {grp\",\" {num\"2\"} | grp\",\" {num\"5\"}}}";
        QTest::newRow("ACB") << 0 << "ACB"
            << "letter\"A\" letter\"C\" letter\"B\"";
        // The E becomes times 10 with a raised exponent, sign included. Without a number in front,
        // as in E3, it is a letter and the 3 is simply raised.
        QTest::newRow("1.5E-3") << 0 << "1.5E-3"
            << "num\"1.5\" times\"*\" num\"10\" sup {grp\",\" {num\"-3\"}}";
        QTest::newRow("1.5E3") << 0 << "1.5E3"
            << "num\"1.5\" times\"*\" num\"10\" sup {grp\",\" {num\"3\"}}";
        QTest::newRow("E3") << 0 << "E3"
            << "letter\"E\" sup {grp\",\" {num\"3\"}}";
        QTest::newRow("p5 1.5E-3") << 5 << "1.5E-3"
            << "num\"1.5\" times\"*\" num\"10\" sup {grp\",\" {num\"-3\"}}";
        // A missing closer still gives a group that runs to the end, while a closer without an
        // opener remains a loose token.
        QTest::newRow("(a+b") << 0 << "(a+b"
            << "grp\"(,\" {letter\"a\" plus\"+\" letter\"b\"}";
        QTest::newRow("a+b)") << 0 << "a+b)"
            << "letter\"a\" plus\"+\" letter\"b\" close\")\"";
        // Empty brackets receive a space, so the group has something in it.
        QTest::newRow("()") << 0 << "()"
            << "grp\"(,)\" {sp\" \"}";
        // Chained slashes nest to the right: a over b/c, not a/b over c.
        QTest::newRow("a/b/c") << 0 << "a/b/c"
            << "grp\",\" {frac\"/\" {grp\",\" {letter\"a\"} | grp\",\" {frac\"/\" {grp\",\" {letter\"b\"} | grp\",\" {letter\"c\"}}}}}";
        // The numerator reaches back only to the plus, but takes a whole product such as 2x in the
        // row below.
        QTest::newRow("a+b/c") << 0 << "a+b/c"
            << "letter\"a\" plus\"+\" grp\",\" {frac\"/\" {grp\",\" {letter\"b\"} | grp\",\" {letter\"c\"}}}";
        QTest::newRow("2x/3y") << 0 << "2x/3y"
            << "grp\",\" {frac\"/\" {grp\",\" {num\"2\" letter\"x\"} | grp\",\" {num\"3\" letter\"y\"}}}";
        // With i and j in one sum both turn upright; a single i after a number, as in x=3i, stays
        // a normal letter.
        QTest::newRow("3i+4j") << 0 << "3i+4j"
            << "num\"3\" upright\"i\" plus\"+\" num\"4\" upright\"j\"";
        QTest::newRow("x=3i") << 0 << "x=3i"
            << "letter\"x\" eq\"=\" num\"3\" letter\"i\"";
        // Exactly two capitals side by side form a pair; three, as in ABC, stay single letters.
        QTest::newRow("AB=CD") << 0 << "AB=CD"
            << "pair\"AB\" eq\"=\" pair\"CD\"";
        QTest::newRow("ABC") << 0 << "ABC"
            << "letter\"A\" letter\"B\" letter\"C\"";
        QTest::newRow("cx2") << 0 << "cx2"
            << "letter\"c\" letter\"x\" sup {grp\",\" {num\"2\"}}";
        QTest::newRow("(a+b)2") << 0 << "(a+b)2"
            << "grp\",\" {grp\"(,)\" {letter\"a\" plus\"+\" letter\"b\"}} sup {grp\",\" {num\"2\"}}";
        QTest::newRow("sqrtx") << 0 << "sqrtx"
            << "grp\",\" {sqrt\"sqrt\" {grp\",\" {letter\"x\"}}}";
        // The brackets only mark the extent and vanish, so the tree is the same as for sqrtx.
        QTest::newRow("sqrt(x)") << 0 << "sqrt(x)"
            << "grp\",\" {sqrt\"sqrt\" {grp\",\" {letter\"x\"}}}";
        // The root takes the very next item, here the space, and x is left beside it. A function
        // differs: in sin^2 x the argument is found past the space.
        QTest::newRow("sqrt x") << 0 << "sqrt x"
            << "grp\",\" {sqrt\"sqrt\" {sp\" \"} grp\",\" {letter\"x\"}}";
        QTest::newRow("x-->y") << 0 << "x-->y"
            << "letter\"x\" arrR\"-->\" {letter\"y\"}";
        QTest::newRow("-->(a+b)") << 0 << "-->(a+b)"
            << "arrR\"-->\" {grp\",\" {letter\"a\" plus\"+\" letter\"b\"}}";
        // The mark covers one digit, so the number is split into 0. and a marked 3. When another
        // digit follows the mark, as in 0.3_3, that digit is the one marked.
        QTest::newRow("0.3_") << 0 << "0.3_"
            << "num\"0.\" deco\"_\" {num\"3\"}";
        QTest::newRow("x::") << 0 << "x::"
            << "deco\"::\" {letter\"x\"}";
        QTest::newRow("(a+b)_") << 0 << "(a+b)_"
            << "grp* {letter\"a\" plus\"+\" letter\"b\"}";
        QTest::newRow("a\\1") << 0 << "a\\1"
            << "letter\"a\" sub {grp\",\" {num\"1\"}}";
        QTest::newRow("x\\(i+1)") << 0 << "x\\(i+1)"
            << "letter\"x\" sub {grp\",\" {letter\"i\" plus\"+\" num\"1\"}}";
        QTest::newRow("12 div 4") << 0 << "12 div 4"
            << "num\"12\" sp\" \" grp\",\" {div\"div\" {grp\",\" {sp\" \"} | sp\" \"}} sp\" \" num\"4\"";
        QTest::newRow("arc AB") << 0 << "arc AB"
            << "grp\",\" {arc {sp\" \"} grp\",\" {pair\"AB\"}}";
        QTest::newRow("arcAB") << 0 << "arcAB"
            << "grp\",\" {arc {grp\",\" {pair\"AB\"}}}";
        QTest::newRow("sin^2 x") << 0 << "sin^2 x"
            << "grp\",\" {fn\"sin\" sup {grp\",\" {num\"2\"}} sp\" \" grp\",\" {letter\"x\"}}";
        QTest::newRow("sin-1x") << 0 << "sin-1x"
            << "grp\",\" {inv\"sin-1\" grp\",\" {letter\"x\"}}";
        QTest::newRow("(a)^2") << 0 << "(a)^2"
            << "grp\",\" {grp\"(,)\" {letter\"a\"}} sup {grp\",\" {num\"2\"}}";
        QTest::newRow("box") << 0 << "box"
            << "bigop\"box\" {sp\" \"}";
        QTest::newRow("so x") << 0 << "so x"
            << "bigop\"so\" {sp\" \"} sp\" \" letter\"x\"";
        QTest::newRow("|x|+1") << 0 << "|x|+1"
            << "grp\"|,|\" {letter\"x\"} plus\"+\" num\"1\"";
        // The comma stacks its two neighbours in maths, while profile 5 keeps it as a separator
        // token.
        QTest::newRow("x,y") << 0 << "x,y"
            << "stack {grp\",\" {letter\"x\"} | grp\",\" {letter\"y\"}}";
        QTest::newRow("p5 x,y") << 5 << "x,y"
            << "letter\"x\" sep\",\" letter\"y\"";
        // Directly after a bracket, a,b become limits of that group, stored in reverse order: b,
        // then a.
        QTest::newRow("(x)a,b") << 0 << "(x)a,b"
            << "grp\"(,)\" {letter\"x\" | grp\",\" {letter\"b\"} grp\",\" {letter\"a\"}}";
        QTest::newRow("0.3_3") << 0 << "0.3_3"
            << "num\"0.3\" deco\"_\" {num\"3\"}";
        // Without a space there is no row break, so & builds stacks, nested to the right, instead
        // of a matrix.
        QTest::newRow("a&b&c") << 0 << "a&b&c"
            << "stack {grp\",\" {letter\"a\"} | stack {grp\",\" {letter\"b\"} | grp\",\" {letter\"c\"}}}";
    }
    void trees()
    {
        QFETCH(int, profile);
        QFETCH(QString, text);
        QFETCH(QString, dump);
        QCOMPARE(tree(text, VmrOptions(profile)), dump);
    }

    // Each block starts from a new maths set and flips one feature, so the tables above show the
    // result with the opposite setting.
    void switchesChangeTheTree()
    {
        VmrOptions o(VmrProfileMaths);
        o.scientificE = false;
        // The E is now a letter, so the minus stands between two items and stays an operator
        // instead of joining the 3.
        QCOMPARE(tree(QStringLiteral("1.5E-3"), o),
                 QStringLiteral("num\"1.5\" letter\"E\" minus\"-\" num\"3\""));
        VmrOptions noCombinations(VmrProfileMaths);
        noCombinations.combinations = false;
        QCOMPARE(tree(QStringLiteral("nCr"), noCombinations),
                 QStringLiteral("letter\"n\" letter\"C\" letter\"r\""));
        VmrOptions whole(VmrProfileMaths);
        whole.mixedWholeType = true;
        QCOMPARE(tree(QStringLiteral("2 3/4"), whole),
                 QStringLiteral("whole\"2\" none grp\",\" {frac\"/\" {grp\",\" {num\"3\"} | grp\",\" {num\"4\"}}}"));
        VmrOptions noMatrices(VmrProfileMaths);
        noMatrices.matrices = false;
        QCOMPARE(tree(QStringLiteral("a&b c"), noMatrices),
                 QStringLiteral("stack {grp\",\" {letter\"a\"} | grp\",\" {letter\"b\"}} sp\" \" letter\"c\""));
        VmrOptions perLetter(VmrProfileMaths);
        // In this mode the per-letter table decides; the index counts from 'a', so e is entry 4.
        perLetter.letterStyleMode = 2;
        perLetter.uprightLetters['e' - 'a'] = true;
        QCOMPARE(tree(QStringLiteral("e+x"), perLetter),
                 QStringLiteral("upright\"e\" plus\"+\" letter\"x\""));
        VmrOptions noLimits(VmrProfileMaths);
        noLimits.groupLimits = false;
        // The bracket keeps a single child list and a,b turns into a stack of its own.
        QCOMPARE(tree(QStringLiteral("(x)a,b"), noLimits),
                 QStringLiteral("grp\"(,)\" {letter\"x\"} stack {grp\",\" {letter\"a\"} | grp\",\" {letter\"b\"}}"));
    }

    void unmatchedBracketsNeverCrash_data()
    {
        QTest::addColumn<QString>("text");
        // The text doubles as the row name, so a failure shows directly which input caused it.
        for (const char *t : {")(", "((a", "a))", "|", "||", "sum(", "sum(i=1,", "lim(", "int(0,1",
                              "sqrt(", "3root(", "(a/b", "a/(b", "/", "&", ",", "^", "x^(", "\\(",
                              "a&", "&b c&", "nC(", "2 3/", "-->(", "arc(", "12div(", "(x)(a,b",
                              "}{", "[|x", "x|]", "\"", "_", "::", "E-", "1E", "1E-", "{,#"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void unmatchedBracketsNeverCrash()
    {
        QFETCH(QString, text);
        VmrOptions o(VmrProfileMaths);
        VmrEquation e;
        QVERIFY(e.setText(text, o));
        // The pixels are not read afterwards, so the image needs no fill. It must be declared
        // before the painter, because locals are destroyed in reverse order and the painter has to
        // end first.
        QImage image(200, 100, QImage::Format_ARGB32);
        QPainter p(&image);
        e.size(&p, o);
        e.draw(&p, 10, 50, o);
        VmrOptions compact(VmrProfileCompact);
        VmrEquation c;
        c.setText(text, compact);
        // No size call comes before this one, so drawing must also work straight after setText.
        c.draw(&p, 10, 50, compact);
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
        // Before a fraction the minus has no number to join, so it stays a raw token in front.
        QTest::newRow("negative fraction")
            << "-pi/2" << "raw\"-\" grp\",\" {frac\"/\" {grp\",\" {greek\"\u03c0\"} | grp\",\" {num\"2\"}}}";
        QTest::newRow("degrees") << "90`" << "num\"90\" deg\"`\"";
        // A missing numerator is filled with a space, so both parts of the fraction have content.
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

    // Nesting this deep would need equally deep recursion, so such a text must fall back to one
    // raw token. The rows reach depth by different routes, such as brackets, powers, fractions and
    // stacks, because a limit on one would not cover the others.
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
        // One token holding the exact input shows that the fallback loses no characters and leaves
        // no half-built tree.
        QCOMPARE(e.rootList.size(), 1);
        QCOMPARE(e.rootList.typeAt(0), int(TokRawText));
        QCOMPARE(e.rootList.textAt(0), text);
        QImage image(40, 40, QImage::Format_ARGB32);
        QPainter p(&image);
        // The raw fallback still has a real width, so the text remains visible in a layout.
        QVERIFY(e.size(&p, o).width > 0);
        e.draw(&p, 0, 20, o);
    }

    // The other side of the limit: 50 matched brackets around x must still be parsed, so the depth
    // limit cannot be lowered below that.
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
        // 6000 characters without any nesting: the fallback must also depend on the amount of
        // text, not on depth alone.
        const QString many = QStringLiteral("a+").repeated(3000);
        e.setText(many, o);
        QCOMPARE(e.rootList.size(), 1);
        QCOMPARE(e.rootList.typeAt(0), int(TokRawText));
    }
};

// Measuring and drawing text needs fonts, and with them a GUI application object, which this macro
// creates when the test is linked with the GUI module.
QTEST_MAIN(TestVmrParse)
#include "tst_vmrparse.moc"
