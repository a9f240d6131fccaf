/*
 * Checks how formula text becomes token lists, stage by stage: classifying single words, reading
 * the infix list, filling in omitted arguments and reordering to postfix. Expected lists are
 * written as token codes with blanks between them, a number as 1(value); codes 25 to 29 are times,
 * divide, plus, minus and power, 38 and 39 the brackets, 61 the argument separator and 98 an
 * omitted argument. A stage works on what the one before it left in the evaluator, so
 * tokenizeFormula comes before completeArguments, and toPostfix after setFormula. Both lists have
 * 99 slots, and tokens that do not fit are dropped.
 */
#include <QtTest>

#include "formulatesthelpers.h"

// Token lists of formulas in a locale whose decimal point is "." (list separator ",").
class TestFormulaTokens : public QObject
{
    Q_OBJECT
private slots:
    // The tables below depend on these two characters: with a decimal comma, texts such as "1.5A"
    // and "ROUND(A,2)" would split differently.
    void separators()
    {
        QCOMPARE(tbnFormulaSeparators().decimalPoint, QChar('.'));
        QCOMPARE(tbnFormulaSeparators().listSeparator, QChar(','));
    }

    void classify_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        // Code 1 is a number, so the columns start at 2. Codes do not simply follow the alphabet:
        // E, R and Y lie above 50, which is why G is 7 and not 8, and T, X and Z are out of order.
        // Use tbnTokenColumn to get from a code to a column instead of subtracting.
        QTest::newRow("A") << "A" << 2;
        QTest::newRow("E") << "E" << 52;
        QTest::newRow("G") << "G" << 7;
        QTest::newRow("O") << "O" << 15;
        QTest::newRow("P is pi") << "P" << 51;
        QTest::newRow("Q") << "Q" << 22;
        QTest::newRow("R") << "R" << 54;
        QTest::newRow("S") << "S" << 17;
        QTest::newRow("T") << "T" << 24;
        QTest::newRow("U") << "U" << 18;
        QTest::newRow("W") << "W" << 20;
        QTest::newRow("X") << "X" << 23;
        QTest::newRow("Y") << "Y" << 53;
        QTest::newRow("Z") << "Z" << 21;
        QTest::newRow("lower case") << "sqrt" << 43;
        QTest::newRow("row") << "Row" << 100;
        QTest::newRow("at") << "@" << 100;
        QTest::newRow("pi small") << QString(QChar(0x03C0)) << 51;
        QTest::newRow("pi capital") << QString(QChar(0x03A0)) << 51;
        QTest::newRow("greater or equal") << QString(QChar(0x2265)) << 57;
        QTest::newRow("less or equal") << QString(QChar(0x2264)) << 59;
        QTest::newRow("semicolon") << ";" << 60;
        // Code 0 means that the text is no token. Pi is written P or with its Greek letter, and a
        // two-character comparison has no code.
        QTest::newRow("PI") << "PI" << 0;
        QTest::newRow(">=") << ">=" << 0;
        QTest::newRow("normal") << "NORMAL" << 63;
        QTest::newRow("standardise") << "standardise" << 70;
        QTest::newRow("sortcola") << "SORTCOLA" << 72;
        QTest::newRow("sorta") << "SORTA" << 78;
        QTest::newRow("rankd") << "RANKD" << 81;
        QTest::newRow("groupw") << "GROUPW" << 87;
        QTest::newRow("predict") << "PREDICT" << 95;
        QTest::newRow("residual") << "RESIDUAL" << 97;
        QTest::newRow("seasonalise") << "SEASONALISE" << 99;
        QTest::newRow("bidatagen") << "BIDATAGEN" << 101;
        QTest::newRow("diceroll") << "DICEROLL" << 111;
        QTest::newRow("randhypergeometric") << "RANDHYPERGEOMETRIC" << 90;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("unknown") << "FOO" << 0;
        // Names typed on a Turkish keyboard: the dotted capital and the dotless small i
        // are the I of the name.
        QTest::newRow("dotted capital I") << "İNC" << 65;
        QTest::newRow("dotless small i") << "ıNC" << 65;
        QTest::newRow("dotless small i among small letters") << "sın" << 30;
        QTest::newRow("dotted capitals twice") << "RANDBİNOMİAL" << 89;
        QTest::newRow("column I dotted") << "İ" << 9;
        QTest::newRow("column I dotless") << "ı" << 9;
        // The dotted capital is read as I, which turns this into PI, and PI has no code either.
        QTest::newRow("dotted capital PI is no keyword") << "Pİ" << 0;
    }
    void classify()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(TabulonEvaluate::classifyToken(text), code);
    }

    void everyLetterReadsItsColumn()
    {
        // Letters name columns 0..25 in order; "P" is pi, so column P has no name.
        for (int i = 0; i < 26; ++i) {
            const QString letter(QChar('A' + i));
            const int code = TabulonEvaluate::classifyToken(letter);
            if (letter == QLatin1String("P"))
                QCOMPARE(code, 51);
            else
                QCOMPARE(tbnTokenColumn(code), i);
        }
        // Code 16 still maps to index 15, the column of P, although the letter itself gives 51.
        // Code 25 is the times sign, so it has no column and gives -1.
        QCOMPARE(tbnTokenColumn(16), 15);
        QCOMPARE(tbnTokenColumn(100), 26);
        QCOMPARE(tbnTokenColumn(25), -1);
    }

    void tokenize_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("tokens");
        // A times token (25) is inserted when a number is followed by a letter, a bracket or a
        // function, and between a closing and an opening bracket. A letter followed by a number,
        // or a bracket followed by a letter, gets none.
        QTest::newRow("number times letter") << "2A" << "1(2) 25 2";
        QTest::newRow("letter then number") << "A2" << "2 1(2)";
        QTest::newRow("brackets multiply") << "(A)(B)" << "38 2 39 25 38 3 39";
        QTest::newRow("bracket then letter") << "(A)B" << "38 2 39 3";
        QTest::newRow("number before bracket") << "3(A+1)" << "1(3) 25 38 2 27 1(1) 39";
        QTest::newRow("number before function") << "2SIN(A)" << "1(2) 25 30 38 2 39";
        QTest::newRow("number before pi") << QString("2") + QChar(0x03C0) << "1(2) 25 51";
        QTest::newRow("decimal number") << "1.5A" << "1(1.5) 25 2";
        // The second point ends the number and the list with it: nothing after 1.2 is read.
        QTest::newRow("second decimal point") << "1.2.3" << "1(1.2)";
        // A point without digits still makes a number token, with the value 0.
        QTest::newRow("lone decimal point") << ".+1" << "1(0) 27 1(1)";
        QTest::newRow("leading decimal point") << ".5A" << "1(0.5) 25 2";
        // What a minus becomes depends on its neighbours. At the start, after an operator or after
        // an opening bracket it joins a following number, as in -5 here; before a letter or a
        // bracket it becomes -1 and a times token. After an operand it is a subtraction, 28.
        QTest::newRow("negative number") << "-5+A" << "1(-5) 27 2";
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("A*١٢") << "2 25 1(12)";
        QTest::newRow("Persian digits before a letter") << QString::fromUtf8("۳A") << "1(3) 25 2";
        QTest::newRow("subtraction") << "A-5" << "2 28 1(5)";
        QTest::newRow("negated letter") << "-A" << "1(-1) 25 2";
        QTest::newRow("minus after operator") << "A*-B" << "2 25 1(-1) 25 3";
        QTest::newRow("negated bracket") << "2*-(A)" << "1(2) 25 1(-1) 25 38 2 39";
        QTest::newRow("negative exponent") << "2^-3" << "1(2) 29 1(-3)";
        QTest::newRow("minus in bracket") << "(-2)^3" << "38 1(-2) 39 29 1(3)";
        QTest::newRow("row minus") << "@-1" << "100 28 1(1)";
        QTest::newRow("ROW minus") << "ROW-1" << "100 28 1(1)";
        QTest::newRow("pi minus") << "P-1" << "51 28 1(1)";
        QTest::newRow("bracket minus") << "(A)-B" << "38 2 39 28 3";
        QTest::newRow("double minus") << "A--B" << "2 28 3";
        QTest::newRow("dangling minus") << "A-" << "2";
        // A minus right after a function name fits none of these cases, and the list ends with the
        // function.
        QTest::newRow("minus after function word") << "SIN-A" << "30";
        QTest::newRow("small letters") << "a+b" << "2 27 3";
        QTest::newRow("sqrt") << "sqrt(A)" << "43 38 2 39";
        QTest::newRow("sr") << "SR(A)" << "43 38 2 39";
        QTest::newRow("P") << "P" << "51";
        QTest::newRow("PI is no keyword") << "PI" << "";
        QTest::newRow("comparison") << "A>B" << "2 56 3";
        // Neighbouring operator characters are read as one word. ">=" has no code, so the list
        // ends after A, and the same holds for "*+" in the next row.
        QTest::newRow("unknown operator run") << "A>=B" << "2";
        QTest::newRow("operator run") << "A*+B" << "2";
        QTest::newRow("unknown word first") << "FOO(A)+1" << "";
        // The list ends at the unknown word, but the plus already read before it stays.
        QTest::newRow("unknown word later") << "A+FOO(B)" << "2 27";
        QTest::newRow("comparison sign after a letter") << QString("A") + QChar(0x2265) + "B" << "2 57 3";
        QTest::newRow("separator") << "ROUND(A,2)" << "77 38 2 61 1(2) 39";
        QTest::newRow("negative argument") << "ROUND(A,-2)" << "77 38 2 61 1(-2) 39";
        QTest::newRow("negated argument") << "ROUND(A,-B)" << "77 38 2 61 1(-1) 25 3 39";
        // F is a column here, not a function, and the empty places get no tokens. Omitted
        // arguments are filled in later, by completeArguments, and just for certain functions.
        QTest::newRow("empty arguments") << "F(,,)" << "6 38 61 61 39";
        QTest::newRow("stop") << "A;B" << "2 60 3";
        QTest::newRow("nested brackets") << "((A))" << "38 38 2 39 39";
        QTest::newRow("spaces are skipped") << " A + 1 " << "2 27 1(1)";
        QTest::newRow("space inside keyword") << "SIN (A)" << "30 38 2 39";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only minus") << "-" << "";
        QTest::newRow("row word") << "row*2" << "100 25 1(2)";
        QTest::newRow("function call") << "RANDNORMAL(50,10,30)"
                                       << "76 38 1(50) 61 1(10) 61 1(30) 39";
    }
    void tokenize()
    {
        QFETCH(QString, formula);
        QFETCH(QString, tokens);
        QCOMPARE(infixText(formula), tokens);
    }

    // The signs ≥ and ≤ are comparisons wherever ">" and "<" are: after a column, a number,
    // a bracket, a name, with blanks around, before a minus; each gives the token list that
    // ">" or "<" gives in its place, with its own code (57, 59 for 56, 58).
    void comparisonSigns_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("tokens");
        QTest::newRow("after a column") << "A≥2" << "2 57 1(2)";
        QTest::newRow("blanks around") << "A ≥ 2" << "2 57 1(2)";
        QTest::newRow("between columns") << "A≥B" << "2 57 3";
        QTest::newRow("less, between columns") << "A≤B" << "2 59 3";
        QTest::newRow("small letters") << "a≤b" << "2 59 3";
        QTest::newRow("between numbers") << "2≥3" << "1(2) 57 1(3)";
        QTest::newRow("after a decimal") << "2.5≤A" << "1(2.5) 59 2";
        QTest::newRow("after a bracket") << "(A+1)≥B" << "38 2 27 1(1) 39 57 3";
        QTest::newRow("before a bracket") << "A≤(B)" << "2 59 38 3 39";
        // The minus after a comparison sign acts as it does after any operator: joined to a number
        // here, -1 and times before a letter in the next row.
        QTest::newRow("before a negative number") << "A≥-2" << "2 57 1(-2)";
        QTest::newRow("before a negated column") << "A≤-B" << "2 59 1(-1) 25 3";
        QTest::newRow("after the row") << "ROW≤5" << "100 59 1(5)";
        QTest::newRow("after pi") << "P≥A" << "51 57 2";
        QTest::newRow("after a function") << "SIN(A)≤1" << "30 38 2 39 59 1(1)";
        QTest::newRow("in an argument") << "ROUND(A≥B,1)" << "77 38 2 57 3 61 1(1) 39";
        QTest::newRow("a run with = ends the list") << "A≥=B" << "2";
    }
    void comparisonSigns()
    {
        QFETCH(QString, formula);
        QFETCH(QString, tokens);
        QCOMPARE(infixText(formula), tokens);
        // The same place with ">" and "<" gives the same list, 56 and 58 for 57 and 59.
        QString ascii = formula;
        // Both signs are swapped in the copy alone; the formula was already compared with its own
        // list above.
        ascii.replace(QChar(0x2265), QLatin1Char('>')).replace(QChar(0x2264), QLatin1Char('<'));
        QString asciiTokens = tokens;
        // Works on the text of the list, so it relies on the rows above having no number that
        // contains 57 or 59; such a number would be changed along with the codes.
        asciiTokens.replace(QLatin1String("57"), QLatin1String("56")).replace(QLatin1String("59"), QLatin1String("58"));
        QCOMPARE(infixText(ascii), asciiTokens);
    }

    // A formula is read whole, or the reader names what it could not read: a name the
    // language does not have, or a number written with the decimal comma where the
    // decimal mark is a point. What the language reads on purpose (2A, A2, a
    // comparison, an operator run that ends the list) counts as read.
    void readsWhole_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("unread"); // empty: read whole
        QTest::newRow("2A") << "2A" << "";
        QTest::newRow("A2") << "A2" << "";
        QTest::newRow("comparison") << "A>B" << "";
        QTest::newRow("comparison sign after a column") << QString::fromUtf8("A≥2") << "";
        QTest::newRow("comparison sign between columns") << QString::fromUtf8("A≤B") << "";
        QTest::newRow("operator run") << "A>=B" << "";
        QTest::newRow("arguments") << "ROUND(A,2)" << "";
        QTest::newRow("generator") << "INC(0.5,0.25,6)" << "";
        // The comma belongs to the call although a plain bracket was closed before it, so the
        // brackets have to be tracked by nesting.
        QTest::newRow("plain brackets around arguments") << "ROUND((A),2)" << "";
        QTest::newRow("FACT") << "FACT(A)" << "FACT";
        QTest::newRow("MOD") << "MOD(A,2)" << "MOD";
        QTest::newRow("unknown word later") << "A+FOO(B)" << "FOO";
        // The reason repeats the name as it was typed, in small letters here.
        QTest::newRow("unknown function") << "sqr(A)+1" << "sqr";
        QTest::newRow("PI") << "2*PI" << "PI";
        // Outside the brackets of a call a comma cannot separate arguments, so "1,5" is reported
        // as one number. A plain bracket, as in the next row, makes no difference.
        QTest::newRow("decimal comma") << "A*1,5" << "1,5";
        QTest::newRow("decimal comma in brackets") << "(1,5+A)*2" << "1,5";
    }
    // The check follows toPostfix, once the formula has been read. A formula read whole must have
    // an empty reason; otherwise the reason has to name both the unread part and the whole
    // formula.
    void readsWhole()
    {
        QFETCH(QString, formula);
        QFETCH(QString, unread);
        TabulonEvaluate ev;
        ev.setFormula(formula);
        ev.toPostfix();
        QCOMPARE(ev.readsWhole(), unread.isEmpty());
        if (unread.isEmpty()) {
            QVERIFY(ev.unreadReason().isEmpty());
        } else {
            const QString why = ev.unreadReason();
            // Accepts the unread part either in quotes or between blanks, so the wording around it
            // can differ between names and numbers.
            QVERIFY2(why.contains(QLatin1Char('"') + unread + QLatin1Char('"')) || why.contains(QLatin1Char(' ') + unread + QLatin1Char(' ')),
                     qPrintable(why));
            QVERIFY2(why.contains(formula), qPrintable(why));
        }
    }

    void complete_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("tokens");
        // GROUP takes two arguments, so a separator and a placeholder, 61 98, go in before the
        // closing bracket: 87 38 2 39 becomes 87 38 2 61 98 39.
        QTest::newRow("group") << "GROUP(A)" << "87 38 2 61 98 39";
        QTest::newRow("groupn") << "GROUPN(A)" << "86 38 2 61 98 39";
        QTest::newRow("groupn full") << "GROUPN(A,5)" << "86 38 2 61 1(5) 39";
        // All three arguments are omitted: three placeholders with two separators between them, so
        // the function always finds its three operands.
        QTest::newRow("predicty empty") << "PREDICTY()" << "95 38 98 61 98 61 98 39";
        QTest::newRow("predicty one") << "PREDICTY(@)" << "95 38 100 61 98 61 98 39";
        QTest::newRow("predicty middle") << "PREDICTY(,B)" << "95 38 98 61 3 61 98 39";
        QTest::newRow("residualx full") << "RESIDUALX(A,B,2)" << "96 38 2 61 3 61 1(2) 39";
        QTest::newRow("seasonalise") << "SEASONALISE(,4)" << "99 38 98 61 1(4) 39";
        QTest::newRow("seasonalise empty") << "SEASONALISE()" << "99 38 98 61 98 39";
        // An argument that is more than one token is left as it is, and no placeholder is added
        // after it.
        QTest::newRow("expression argument") << "GROUP(A+B)" << "87 38 2 27 3 39";
        QTest::newRow("two calls") << "GROUP(A)+GROUPN(B)"
                                   << "87 38 2 61 98 39 27 86 38 3 61 98 39";
        // Without a bracket there is no argument list to complete; functions outside the group,
        // such as ROUND in the next row, are not completed either.
        QTest::newRow("no bracket") << "GROUPN" << "86";
        QTest::newRow("other function") << "ROUND(A)" << "77 38 2 39";
    }
    void complete()
    {
        QFETCH(QString, formula);
        QFETCH(QString, tokens);
        QCOMPARE(completedText(formula), tokens);
    }

    void postfix_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("tokens");
        QTest::newRow("precedence") << "2+3*4" << "1(2) 1(3) 1(4) 25 27";
        QTest::newRow("left to right") << "8/2/2" << "1(8) 1(2) 26 1(2) 26";
        QTest::newRow("minus left") << "8-2-2" << "1(8) 1(2) 28 1(2) 28";
        // Power groups from the right: 3^2 is worked out first, so both power tokens stand at the
        // end. Divide and minus above group from the left.
        QTest::newRow("power right") << "2^3^2" << "1(2) 1(3) 1(2) 29 29";
        QTest::newRow("power before times") << "2^3*4" << "1(2) 1(3) 29 1(4) 25";
        QTest::newRow("brackets") << "(2+3)*4" << "1(2) 1(3) 27 1(4) 25";
        QTest::newRow("function") << "SIN(A)+1" << "2 30 1(1) 27";
        QTest::newRow("nested function") << "SIN(COS(A))" << "2 31 30";
        // Brackets and separators do not reach the postfix list. The operands come first, in
        // order, and the function code after them takes them from the stack.
        QTest::newRow("arguments") << "ROUND(A*2,1)" << "2 1(2) 25 1(1) 77";
        QTest::newRow("placeholder") << "GROUP(A)" << "2 98 87";
        QTest::newRow("placeholders") << "PREDICTY()" << "98 98 98 95";
        QTest::newRow("implicit") << "2A+1" << "1(2) 2 25 1(1) 27";
        // The semicolon ends the postfix list, while the infix list still holds the tokens behind
        // it.
        QTest::newRow("stop") << "A;B" << "2";
        QTest::newRow("stop first") << ";A" << "";
        // Operators waiting outside a bracket that is never closed are not written: the times is
        // lost and just B+C is added up. A closing bracket too many, in the next row, is ignored.
        QTest::newRow("unclosed bracket") << "A*(B+C" << "2 3 4 27";
        QTest::newRow("extra close") << "A)+B" << "2 3 27";
        // The comparison is written before the plus, so it does not bind more loosely than the
        // sum: this groups as (A>B)+C.
        QTest::newRow("comparison") << "A>B+C" << "2 3 56 4 27";
        // The inserted -1 and times leave the power to go first, so this is -(A^2) and not (-A)^2.
        QTest::newRow("unary minus") << "-A^2" << "1(-1) 2 1(2) 29 25";
    }
    void postfix()
    {
        QFETCH(QString, formula);
        QFETCH(QString, tokens);
        QCOMPARE(postfixText(formula), tokens);
    }

    void listIsBounded()
    {
        // 50 operands and 49 operators are 99 tokens: the list is full.
        QStringList parts;
        for (int i = 0; i < 50; ++i)
            parts << QStringLiteral("A");
        const QString full = parts.join(QLatin1Char('+'));
        TabulonEvaluate ev;
        ev.tokenizeFormula(full);
        QCOMPARE(TabulonEvaluate::tokenCodes(ev.infixTokens).size(), 99);
        // Slots count from 1, so index 99 is the last one, and it holds the fiftieth A.
        QCOMPARE(ev.infixTokens[99].code, 2);

        // One more "+B" does not fit: the list stops at its last slot.
        ev.tokenizeFormula(full + QStringLiteral("+B"));
        QCOMPARE(TabulonEvaluate::tokenCodes(ev.infixTokens).size(), 99);
        QCOMPARE(ev.infixTokens[99].code, 2);

        // A number that multiplies needs two slots; only the number fits.
        ev.tokenizeFormula(full.left(full.size() - 1) + QStringLiteral("2B"));
        // Dropping the last A leaves 98 tokens. The number 2 takes slot 99, and the times sign and
        // the B after it are lost.
        QCOMPARE(ev.infixTokens[99].code, 1);
        QCOMPARE(ev.infixTokens[99].value, 2.0);

        // A very long formula (from a document) keeps to the 99 slots, and so do the
        // postfix list and the tokens that completion inserts.
        QString longText;
        // Each "GROUP(A)+" is 5 tokens, so this text asks for 100000 of them before completion
        // adds any.
        for (int i = 0; i < 20000; ++i)
            longText += QStringLiteral("GROUP(A)+");
        ev.setFormula(longText);
        QCOMPARE(ev.toPostfix(), 0);
        QCOMPARE(TabulonEvaluate::tokenCodes(ev.infixTokens).size(), 99);
        QVERIFY(TabulonEvaluate::tokenCodes(ev.postfixTokens).size() <= 99);
    }

    void completionPushesLastTokenOut()
    {
        // "GROUP(A)" then 47 times "+B": 98 tokens. The two inserted tokens push
        // the last "B" out of the list.
        QString text = QStringLiteral("GROUP(A)");
        for (int i = 0; i < 47; ++i)
            text += QStringLiteral("+B");
        TabulonEvaluate ev;
        ev.tokenizeFormula(text);
        QCOMPARE(TabulonEvaluate::tokenCodes(ev.infixTokens).size(), 98);
        // Called directly here, between reading and reordering, so that the infix list can be seen
        // right after the insertion.
        ev.completeArguments();
        QCOMPARE(TabulonEvaluate::tokenCodes(ev.infixTokens).size(), 99);
        QCOMPARE(ev.infixTokens[4].code, 61);
        QCOMPARE(ev.infixTokens[5].code, 98);
        // The insertion moves the tokens behind the A two slots up: the last plus goes from 97 to
        // 99, and the B from 98 would need slot 100.
        QCOMPARE(ev.infixTokens[99].code, 27);

        // 47 operands, then "+GROUP(A)": 98 tokens; completion loses the ")".
        QStringList parts;
        for (int i = 0; i < 47; ++i)
            parts << QStringLiteral("B");
        // The 47 operands and their 46 operators fill 93 slots, so "+GROUP(A)" ends at 98 with its
        // closing bracket. The separator and the placeholder take 98 and 99 and push the bracket
        // out.
        ev.tokenizeFormula(parts.join(QLatin1Char('+')) + QStringLiteral("+GROUP(A)"));
        QCOMPARE(TabulonEvaluate::tokenCodes(ev.infixTokens).size(), 98);
        ev.completeArguments();
        QCOMPARE(TabulonEvaluate::tokenCodes(ev.infixTokens).size(), 99);
        QCOMPARE(ev.infixTokens[98].code, 61);
        QCOMPARE(ev.infixTokens[99].code, 98);
    }

    void tokenizeClearsOldLists()
    {
        TabulonEvaluate ev;
        ev.setFormula(QStringLiteral("A+B+C+D"));
        ev.toPostfix();
        // The first formula filled 7 slots and this one needs a single slot. If the rest were not
        // cleared, the tokens of the old formula would follow the E in both lists.
        ev.setFormula(QStringLiteral("E"));
        ev.toPostfix();
        QCOMPARE(tokenListText(ev.infixTokens), QStringLiteral("52"));
        QCOMPARE(tokenListText(ev.postfixTokens), QStringLiteral("52"));
    }

    // rowLimit, companionColumn and clearTarget belong to one formula, and setFormula puts them
    // back. Values left by an earlier formula, such as the limit of 5 here, must not reach the
    // next one.
    void answersAfterSetFormula()
    {
        TabulonEvaluate ev;
        QCOMPARE(ev.rowLimit, 10000);
        QCOMPARE(ev.companionColumn, 0);
        ev.rowLimit = 5;
        ev.clearTarget = false;
        ev.setFormula(QStringLiteral("A"));
        QCOMPARE(ev.rowLimit, 10000);
        // A new evaluator starts with 0 here and setFormula makes it -1, so the field has its
        // starting value for a formula after setFormula, not before.
        QCOMPARE(ev.companionColumn, -1);
        QVERIFY(ev.clearTarget);
    }
};

// Defines a main of its own, so these tests have to be linked as a separate program from any other
// source that has one.
QTEST_GUILESS_MAIN(TestFormulaTokens)
#include "tst_formulatokens.moc"
