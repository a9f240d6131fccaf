/*
 * Fills keyword tables from separated lists, sorts and searches them, and then looks at the tables
 * an equation builds for different profiles. A list is read either as keys alone or as key and
 * value pairs, and all its entries get the one token type passed in. The search tests sort the
 * table first, so that a long key such as sinh stands before its prefix sin.
 */
#include <QtTest>

#include "vmrequation.h"
#include "vmrkeywordtable.h"

// Keyword tables: filling from list texts, ordering and longest match.
class TestVmrKeywords : public QObject
{
    Q_OBJECT

private slots:
    // Without pairs each piece becomes an entry, also an empty one: "ab,cd," gives ab, cd and an
    // empty key for the piece after the last comma, and even a null list gives one entry.
    void unpairedLists()
    {
        VmrKeywordTable t;
        t.addFromList(QStringLiteral("ab,cd,"), TokFunction, false, ',');
        QCOMPARE(t.count, 3);
        QCOMPARE(t.entries[2].key, QString());
        QCOMPARE(t.entries[0].type, int(TokFunction));
        QCOMPARE(t.matchLength(QStringLiteral("xyz")), -1); // the empty key never matches
        VmrKeywordTable empty;
        empty.addFromList(QString(), TokUnit, false, ',');
        QCOMPARE(empty.count, 1);
    }

    // A value that reads as a whole number from 1 to 65499 is turned into the character with that
    // code, so 65 becomes "A". The rows just outside that range, 0 and 65500, and values such as
    // 3.1415927 or abc stay as text.
    void pairedValues_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstValue");
        // The third piece has no partner and is dropped, so only one pair is stored.
        QTest::newRow("code") << "k,65,rest" << 1 << "A";
        QTest::newRow("greater than or equal") << ">=,8805" << 1 << QString(QChar(0x2265));
        QTest::newRow("highest code") << "k,65499" << 1 << QString(QChar(65499));
        QTest::newRow("beyond the codes") << "k,65500" << 1 << "65500";
        QTest::newRow("zero") << "k,0" << 1 << "0";
        QTest::newRow("decimal") << "pv7,3.1415927" << 1 << "3.1415927";
        QTest::newRow("letters") << "k,abc" << 1 << "abc";
        QTest::newRow("four pieces") << "a,1x,b,2x" << 2 << "1x";
        // An empty list gives no entry here, while the same list read without pairs gives one.
        QTest::newRow("empty list") << "" << 0 << QString();
        QTest::newRow("trailing separator") << "a,65," << 1 << "A";
    }
    void pairedValues()
    {
        QFETCH(QString, list);
        QFETCH(int, count);
        QFETCH(QString, firstValue);
        VmrKeywordTable t;
        t.addFromList(list, TokSymbol, true, ',');
        QCOMPARE(t.count, count);
        if (count > 0)
            QCOMPARE(t.entries[0].value, firstValue);
    }

    void emptyPieceShiftsPairs()
    {
        VmrKeywordTable t;
        // Pieces are paired strictly by position, so the empty one is not skipped: (a, 1x),
        // (empty, b), (2x, c). One doubled separator thus turns later values into keys.
        t.addFromList(QStringLiteral("a,1x,,b,2x,c"), TokSymbol, true, ',');
        QCOMPARE(t.count, 3);
        QCOMPARE(t.entries[1].key, QString());
        QCOMPARE(t.entries[1].value, QStringLiteral("b"));
        QCOMPARE(t.entries[2].key, QStringLiteral("2x"));
        QCOMPARE(t.entries[2].value, QStringLiteral("c"));
    }

    void sortsLongestFirstLaterFirst()
    {
        VmrKeywordTable t;
        // Keys of equal length end up in reverse order of their entry: cd was added after ab and
        // comes first.
        t.addFromList(QStringLiteral("ab,cd,efg"), TokUnit, false, ',');
        t.sortLongestFirst();
        QCOMPARE(t.entries[0].key, QStringLiteral("efg"));
        QCOMPARE(t.entries[1].key, QStringLiteral("cd"));
        QCOMPARE(t.entries[2].key, QStringLiteral("ab"));
    }

    void longestMatch()
    {
        VmrKeywordTable t;
        t.addFromList(QStringLiteral("sin,sinh,cos"), TokFunction, false, ',');
        t.sortLongestFirst();
        // The result is the index of the last matched character, one less than the length: 3 for
        // the four letters of sinh, 2 for sin. That keeps -1 free for no match.
        QCOMPARE(t.matchLength(QStringLiteral("sinhx")), 3);
        QCOMPARE(t.matchLength(QStringLiteral("sinx")), 2);
        // Matching respects case, so a capital S finds nothing.
        QCOMPARE(t.matchLength(QStringLiteral("Sinx")), -1);
        QString text = QStringLiteral("sinhx");
        // match also works on its argument: the text is cut down to the matched key. Without a
        // match it is left alone and the entry returned has type 0 and no key or value.
        QCOMPARE(t.match(text).key, QStringLiteral("sinh"));
        QCOMPARE(text, QStringLiteral("sinh"));
        QString other = QStringLiteral("tan");
        const VmrKeywordEntry none = t.match(other);
        QCOMPARE(none.type, 0);
        QVERIFY(none.key.isEmpty() && none.value.isEmpty());
        QCOMPARE(other, QStringLiteral("tan"));
    }

    void fullTableKeepsTheFirst199()
    {
        VmrKeywordTable t;
        QStringList keys;
        // The table takes 199 entries; the other 51 keys are dropped without disturbing those
        // already stored, and the last one kept is k198 at index 198.
        for (int i = 0; i < 250; ++i)
            keys << QStringLiteral("k%1").arg(i);
        t.addFromList(keys.join(QLatin1Char(',')), TokUnit, false, ',');
        QCOMPARE(t.count, 199);
        QCOMPARE(t.entries[198].key, QStringLiteral("k198"));
        QCOMPARE(t.entries[0].key, QStringLiteral("k0"));
    }

    void equationTables()
    {
        VmrEquation e;
        e.buildKeywordTables(VmrOptions(VmrProfileMaths));
        QVERIFY(e.keywordTablesBuilt);
        QString plusMinus = QStringLiteral("+-");
        VmrKeywordEntry pm = e.symbolTable.match(plusMinus);
        QCOMPARE(pm.type, int(TokRawText));
        QCOMPARE(pm.value, QString(QChar(0x00B1)));
        // The two spellings differ in token type as well as in character, so code that handles one
        // by its type does not cover the other.
        QString minusPlus = QStringLiteral("-+");
        VmrKeywordEntry mp = e.symbolTable.match(minusPlus);
        QCOMPARE(mp.type, int(TokSymbol2));
        QCOMPARE(mp.value, QString(QChar(0x2213)));
        // The blank in front of the colon is part of what is matched.
        QString ratio = QStringLiteral(" :x");
        QCOMPARE(e.symbolTable.match(ratio).type, int(TokRatio));
        QString logic = QStringLiteral("_and");
        const VmrKeywordEntry andEntry = e.symbolTable.match(logic);
        QCOMPARE(andEntry.type, int(TokOperatorSymbol));
        // The entry has a type but no value, so whoever draws this operator cannot take its text
        // from the table.
        QVERIFY(andEntry.value.isEmpty());
        QVERIFY(e.macroTable.count > 0);
        QCOMPARE(e.arrowTable.count, 3);
        QCOMPARE(e.circledTable.count, 10);
        QCOMPARE(e.spareTable.count, 0);
    }

    void plainTablesHoldOnlyGreek()
    {
        VmrEquation e;
        e.buildKeywordTables(VmrOptions(VmrProfilePlain));
        QCOMPARE(e.symbolTable.count, 1);
        QCOMPARE(e.symbolTable.entries[0].key, QStringLiteral("pi"));
        QCOMPARE(e.symbolTable.entries[0].value, QString(QChar(0x03C0)));
        QCOMPARE(e.macroTable.count, 0);
    }

    void tablesBuiltOnceUnlessRebuilt()
    {
        VmrEquation e;
        VmrOptions compact(VmrProfileCompact);
        e.buildKeywordTables(compact);
        const int first = e.symbolTable.count;
        // The tables of this equation already exist, but the maths profile replaces them.
        e.buildKeywordTables(VmrOptions(VmrProfileMaths)); // maths asks for a rebuild
        QVERIFY(e.symbolTable.count > first);

        VmrEquation once;
        once.buildKeywordTables(compact);
        VmrOptions other(VmrProfileCompact);
        // The different function list has no effect here, because compact options do not ask for a
        // rebuild once tables exist. A changed list is not picked up by a second call like this
        // one.
        other.functionList = QStringLiteral("foo");
        once.buildKeywordTables(other);
        QCOMPARE(once.symbolTable.count, first);
    }
};

QTEST_MAIN(TestVmrKeywords)
#include "tst_vmrkeywords.moc"
