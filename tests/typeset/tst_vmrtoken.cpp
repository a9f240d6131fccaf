/*
 * Exercises the token layer under VmrEquation by building small lists and trees by hand and
 * checking positions, text dumps, depths and size steps. Tokens come from a factory and the lists
 * hold pointers to them. One factory is shared by the test methods, so its count grows along the
 * way and is compared only before and after a step. Where a real tree is easier to get, as for
 * stacks and dirty flags, the test parses a text with VmrEquation instead.
 */
#include <QtTest>

#include "vmrequation.h"
#include "vmrtreedump.h"
#include "vmrtoken.h"

// Token lists, their bracket searches and edits, the pool, and the depth and size-step
// passes.
class TestVmrToken : public QObject
{
    Q_OBJECT

    VmrTokenFactory pool;

    // A list from a compact description: ( ) are brackets, a letter is a letter token.
    VmrTokenList make(const QString &shape)
    {
        VmrTokenList list;
        for (const QChar c : shape) {
            // Every character gives exactly one token, so a character index in the shape is also
            // the token index used in the data rows.
            const int type = c == QLatin1Char('(') ? TokOpen : c == QLatin1Char(')') ? TokClose : TokLetter;
            VmrToken *t = pool.createToken(type);
            t->setText(QString(c));
            list.append(t);
        }
        return list;
    }

private slots:
    void bracketSearches_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("close");
        QTest::addColumn<int>("open");
        // In "(())" the tokens are numbered 0 to 3: the outer pair is 0 and 3, the inner pair 1
        // and 2. A search from an opening bracket must skip the inner pair, and matchingOpen gives
        // -1 there because it starts from a closing bracket.
        QTest::newRow("nested pairs from the first") << "(())" << 0 << 3 << -1;
        QTest::newRow("nested pairs from the last") << "(())" << 3 << 3 << 0;
        QTest::newRow("inner pair") << "(())" << 1 << 2 << -1;
        QTest::newRow("no closing partner") << "((" << 0 << -1 << -1;
        // matchingClose hands back the index itself for a token that opens nothing: the letter at
        // 2 gives 2, and the closing bracket at 1 in "a)" gives 1. A result equal to the index
        // therefore does not mean that a pair was found.
        QTest::newRow("letter inside") << "(ab)" << 2 << 2 << -1;
        QTest::newRow("outside the list") << "(a)" << 7 << -1 << -1;
        QTest::newRow("negative index") << "(a)" << -1 << -1 << -1;
        QTest::newRow("close without open") << "a)" << 1 << 1 << -1;
    }
    void bracketSearches()
    {
        QFETCH(QString, shape);
        QFETCH(int, index);
        QFETCH(int, close);
        QFETCH(int, open);
        const VmrTokenList list = make(shape);
        QCOMPARE(list.matchingClose(index), close);
        QCOMPARE(list.matchingOpen(index), open);
    }

    void innermostPair_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("close");
        // The tokens are ) ( a ( b ) ) at 0 to 6. The stray bracket at 0 is ignored, the opening
        // bracket at 3 replaces the one at 1, and the first closing bracket after it is at 5.
        QTest::newRow("close first is passed over") << ")(a(b))" << 3 << 5;
        // The opening bracket is reported even when nothing closes it, so a caller has to check
        // the second value as well before using the pair.
        QTest::newRow("unclosed") << "(a" << 0 << -1;
        QTest::newRow("no opening bracket") << "a)" << -1 << -1;
        QTest::newRow("empty") << "" << -1 << -1;
    }
    void innermostPair()
    {
        QFETCH(QString, shape);
        QFETCH(int, open);
        QFETCH(int, close);
        const QPair<int, int> p = make(shape).innermostPair(0);
        QCOMPARE(p.first, open);
        QCOMPARE(p.second, close);
    }

    void lookupsOutsideTheList()
    {
        // Passes look at neighbours without checking the range first; pairBars, for one, asks for
        // the type at i - 1 when i is 0. They depend on null, 0 and an empty string for places
        // outside the list.
        const VmrTokenList list = make("ab");
        QVERIFY(!list.tokenAt(2));
        QVERIFY(!list.tokenAt(-1));
        QCOMPARE(list.typeAt(5), 0);
        QCOMPARE(list.textAt(-3), QString());
    }

    void splitToken()
    {
        VmrTokenList list;
        VmrToken *raw = pool.createToken(TokRawText);
        raw->setText(QStringLiteral("ab+cd"));
        list.append(raw);
        // Both positions are inclusive, so 2 to 2 is the single "+". An empty replacement text
        // keeps the matched characters.
        list.splitToken(0, 2, 2, TokPlus, pool, QString());
        QCOMPARE(TbnTest::dumpTokens(list), QStringLiteral("raw\"ab\" plus\"+\" raw\"cd\""));
        QCOMPARE(list.tokenAt(1), raw); // the token itself becomes the middle part

        VmrTokenList whole;
        VmrToken *all = pool.createToken(TokRawText);
        all->setText(QStringLiteral("ab+cd"));
        whole.append(all);
        // A match over the whole text, 0 to 4, still gives three tokens, with empty raw ones on
        // both sides. walkRaw counts on that fixed layout when it steps on, and removeEmptyRaw
        // tidies up afterwards.
        whole.splitToken(0, 0, 4, TokLiteral, pool, QStringLiteral("x"));
        QCOMPARE(TbnTest::dumpTokens(whole), QStringLiteral("raw lit\"x\" raw"));
        whole.removeEmptyRaw();
        QCOMPARE(TbnTest::dumpTokens(whole), QStringLiteral("lit\"x\""));

        whole.splitToken(3, 0, 0, TokPlus, pool, QString()); // past the end: nothing
        QCOMPARE(whole.size(), 1);
    }

    void insertAndRemove()
    {
        VmrTokenList list = make("ab");
        // A new superscript token brings its own "^", while the opening bracket inserted below has
        // no text because several shapes share that type.
        VmrToken *marker = list.insertNew(1, TokSuperscript, pool);
        QCOMPARE(marker->text(), QStringLiteral("^"));
        // An index equal to the size is allowed and appends.
        list.insertNew(list.size(), TokOpen, pool);
        QCOMPARE(TbnTest::dumpTokens(list), QStringLiteral("letter\"a\" sup\"^\" letter\"b\" open"));
        const int before = pool.count();
        list.removeAt(1);
        QCOMPARE(list.size(), 3);
        QCOMPARE(pool.count(), before); // removed tokens stay in the pool
    }

    void isAllNumbers()
    {
        VmrTokenList list;
        // An empty list counts as all numbers, so a caller that needs at least one number has to
        // check the size itself.
        QVERIFY(list.isAllNumbers());
        VmrToken *g = pool.createToken(TokGroup);
        VmrToken *n = pool.createToken(TokNumber);
        g->children[0].append(n);
        list.append(g);
        QVERIFY(list.isAllNumbers());
        // The group is already in the list, which holds a pointer to it, so the change is seen
        // there. A letter in the second child list is enough to turn the answer, as the check goes
        // into the child lists and not just the first one.
        g->children[1].append(pool.createToken(TokLetter));
        QVERIFY(!list.isAllNumbers());
    }

    void stackRows()
    {
        VmrEquation e;
        VmrOptions o(VmrProfileMaths);
        // With matrices on, buildTree would run buildMatrices over the result, and the plain stack
        // looked at here might not remain.
        o.matrices = false;
        e.setText(QStringLiteral("a&b&c"), o);
        QCOMPARE(e.rootList.size(), 1);
        const VmrToken *s = e.rootList.tokenAt(0);
        QCOMPARE(s->type, int(TokStack));
        QCOMPARE(s->stackRowCount(), 3);
        QCOMPARE(TbnTest::dumpToken(s->stackRow(0)), QStringLiteral("grp\",\" {letter\"a\"}"));
        QCOMPARE(TbnTest::dumpToken(s->stackRow(1)), QStringLiteral("grp\",\" {letter\"b\"}"));
        QCOMPARE(TbnTest::dumpToken(s->stackRow(2)), QStringLiteral("grp\",\" {letter\"c\"}"));
        // A row past the last one gives null, and a token that is no stack has zero rows, so
        // callers can ask without testing the type first.
        QVERIFY(!s->stackRow(3));
        QCOMPARE(s->stackRow(0)->stackRowCount(), 0);
        QVERIFY(!s->stackRow(0)->stackRow(0));
    }

    void appendChildAndRetype()
    {
        VmrToken *t = pool.createToken(TokGroup);
        QCOMPARE(t->appendChild(TokSuperscript, pool)->text(), QStringLiteral("^"));
        QCOMPARE(t->appendChild(TokPlus, pool)->text(), QStringLiteral("+"));
        QCOMPARE(t->appendChild(TokMinus, pool)->text(), QStringLiteral("-"));
        QCOMPARE(t->appendChild(TokLetter, pool)->text(), QString());
        VmrToken *f = t->appendChild(TokFraction, pool);
        // A second fraction inside the first one's denominator shows that retype goes down through
        // the nested child lists, not just one level.
        f->children[1].append(pool.createToken(TokFraction));
        t->retype(TokFraction, TokSmallFraction);
        QCOMPARE(f->type, int(TokSmallFraction));
        QCOMPARE(f->children[1].typeAt(0), int(TokSmallFraction));
        QCOMPARE(t->type, int(TokGroup));
        t->retype(0, TokStack); // only the token itself
        QCOMPARE(t->type, int(TokStack));
    }

    void depthAndSizeSteps()
    {
        // x^(2^3) a_(1) with a small fraction: the passes run at the end of a parse.
        VmrToken *sup = pool.createToken(TokSuperscript);
        VmrToken *inner = pool.createToken(TokSuperscript);
        VmrToken *leaf = pool.createToken(TokNumber);
        inner->children[0].append(leaf);
        sup->children[0].append(inner);
        // Each superscript adds one size step to what it holds: starting at 0, the inner marker
        // gets 1 and the number inside it 2.
        sup->setScale(0.0);
        QCOMPARE(inner->scale, 1.0);
        QCOMPARE(leaf->scale, 2.0);

        VmrToken *sub = pool.createToken(TokSubscript);
        VmrToken *s1 = pool.createToken(TokNumber);
        sub->children[0].append(s1);
        // A subscript adds one and a half steps, so a start of 1.0 gives 2.5.
        sub->setScale(1.0);
        QCOMPARE(s1->scale, 2.5);

        VmrToken *big = pool.createToken(TokBigOperator);
        big->setText(QStringLiteral("@"));
        VmrToken *b0 = pool.createToken(TokNumber);
        VmrToken *b1 = pool.createToken(TokNumber);
        VmrToken *b2 = pool.createToken(TokNumber);
        big->children[0].append(b0);
        big->children[1].append(b1);
        big->children[2].append(b2);
        // The first two child lists are the limits and get their own steps, 1.25 and 1.0. The
        // third is the operand, which stays at the operator's size.
        big->setScale(0.0);
        QCOMPARE(b0->scale, 1.25);
        QCOMPARE(b1->scale, 1.0);
        QCOMPARE(b2->scale, 0.0);

        VmrToken *small = pool.createToken(TokSmallFraction);
        VmrToken *num = pool.createToken(TokNumber);
        VmrToken *den = pool.createToken(TokNumber);
        small->children[0].append(num);
        small->children[1].append(den);
        VmrToken *op = pool.createToken(TokBigOperator);
        op->setText(QStringLiteral("sum"));
        op->children[2].append(small);
        op->setDepth(0);
        QCOMPARE(small->depth, 0); // child list 2 is not visited
        // Numerator and denominator lie one level below their fraction, hence 2 for both.
        small->setDepth(1);
        QCOMPARE(num->depth, 2);
        QCOMPARE(den->depth, 2);
    }

    void resetEmptiesThePool()
    {
        VmrTokenFactory local;
        for (int i = 0; i < 150; ++i)
            local.createToken(TokLetter);
        QCOMPARE(local.count(), 150);
        local.reset();
        QCOMPARE(local.count(), 0);
        // A token handed out after a reset must look new: dirty, of the type asked for, and
        // counted from one again.
        VmrToken *t = local.createToken(TokNumber);
        QVERIFY(t->dirty);
        QCOMPARE(t->type, int(TokNumber));
        QCOMPARE(local.count(), 1);
    }

    void markAllDirty()
    {
        VmrEquation e;
        VmrOptions o(VmrProfileMaths);
        e.setText(QStringLiteral("x^2"), o);
        VmrTokenList &root = e.rootList;
        // The flag is kept on lists and on tokens alike. Clearing it on the root list, on the
        // superscript at index 1 and on its child list shows that markAllDirty reaches all three
        // levels.
        root.dirty = false;
        VmrToken *sup = root.tokenAt(1);
        sup->dirty = false;
        sup->children[0].dirty = false;
        root.markAllDirty();
        QVERIFY(root.dirty && sup->dirty && sup->children[0].dirty);
    }
};

QTEST_MAIN(TestVmrToken)
#include "tst_vmrtoken.moc"
