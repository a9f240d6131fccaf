/*
 * Checks how an option set is built, copied and compared. The first tests read the values that
 * construction leaves for a profile, the middle ones change an existing set by applying another
 * profile or by assignment, and the last asks when two sets still count as equal for parsing.
 * Applying a profile and assigning both leave part of the target untouched, so the result depends
 * on what the target held before. The slots build their own sets and share no state, so they can
 * run in any order.
 */
#include <QtTest>

#include "vmroptions.h"

// Option profiles, assignment and the comparison that decides a new parse.
class TestVmrOptions : public QObject
{
    Q_OBJECT

    static bool sameFields(const VmrOptions &a, const VmrOptions &b)
    {
        // An array member cannot join the chain of == below, so its 26 entries, indexed from 'a',
        // are folded into one flag first. A field added to VmrOptions has to be added to this
        // helper too, or a difference in it goes unnoticed here.
        bool upright = true;
        for (int i = 0; i < 26; ++i)
            upright = upright && a.uprightLetters[i] == b.uprightLetters[i];
        return upright && a.decimalPoint == b.decimalPoint && a.listSeparator == b.listSeparator
            && a.font == b.font && a.textColor == b.textColor && a.greekColor == b.greekColor
            && a.letterColor == b.letterColor && a.functionColor == b.functionColor
            && a.unitColor == b.unitColor && a.functionFamily == b.functionFamily
            && a.unitFamily == b.unitFamily && a.plainColours == b.plainColours
            && a.functionItalic == b.functionItalic && a.functionBold == b.functionBold
            && a.letterItalic == b.letterItalic && a.letterBold == b.letterBold
            && a.greekItalic == b.greekItalic && a.greekBold == b.greekBold && a.unitBold == b.unitBold
            && a.unitItalic == b.unitItalic && a.redCrosses == b.redCrosses && a.forceBold == b.forceBold
            && a.forceItalic == b.forceItalic && a.forceColor == b.forceColor
            && a.forcedColor == b.forcedColor && a.timesStyle == b.timesStyle
            && a.sizeReduction == b.sizeReduction && a.depthCap == b.depthCap
            && a.scaleStepCap == b.scaleStepCap && a.fractionGap == b.fractionGap
            && a.boxPadding == b.boxPadding && a.inverseRaise == b.inverseRaise
            && a.tabWidth == b.tabWidth && a.linePen == b.linePen && a.matrixRowGap == b.matrixRowGap
            && a.matrixColumnGap == b.matrixColumnGap && a.matrixAlignment == b.matrixAlignment
            && a.letterStyleMode == b.letterStyleMode && a.letterVectorStyle == b.letterVectorStyle
            && a.pointPairStyle == b.pointPairStyle && a.negativeNumberStyle == b.negativeNumberStyle
            && a.minusAsDash == b.minusAsDash && a.spacedOperators == b.spacedOperators
            && a.opaqueBackground == b.opaqueBackground && a.plainMode == b.plainMode
            && a.quotes == b.quotes && a.useMacros == b.useMacros && a.arrows == b.arrows
            && a.wordKeywords == b.wordKeywords && a.usePowerMacros == b.usePowerMacros
            && a.tabs == b.tabs && a.ringAsDegree == b.ringAsDegree
            && a.backtickDegree == b.backtickDegree && a.subscripts == b.subscripts
            && a.logBaseSubscripts == b.logBaseSubscripts && a.scientificE == b.scientificE
            && a.combinations == b.combinations && a.separatorStacks == b.separatorStacks
            && a.letterAnalysis == b.letterAnalysis && a.arcs == b.arcs && a.divisions == b.divisions
            && a.groupLimits == b.groupLimits && a.matrices == b.matrices
            && a.mixedNumbers == b.mixedNumbers && a.mixedWholeType == b.mixedWholeType
            && a.plusMinus == b.plusMinus && a.rebuildTables == b.rebuildTables
            && a.macroList == b.macroList && a.powerMacroList == b.powerMacroList
            && a.relationList == b.relationList && a.symbolList == b.symbolList
            && a.operatorSymbolList == b.operatorSymbolList && a.circledList == b.circledList
            && a.markList == b.markList && a.numberSetList == b.numberSetList
            && a.extraSymbolList == b.extraSymbolList && a.greekList == b.greekList
            && a.functionList == b.functionList && a.inverseFunctionList == b.inverseFunctionList
            && a.unitList == b.unitList && a.bigOperatorList == b.bigOperatorList
            && a.decorationList == b.decorationList && a.profile == b.profile && a.scale == b.scale;
    }

private slots:
    void defaultIsMaths()
    {
        // Pins the default constructor to the maths profile.
        QVERIFY(sameFields(VmrOptions(), VmrOptions(VmrProfileMaths)));
        // The counter-check shows that the helper can tell two profiles apart, so the line above
        // does not pass merely because everything compares equal.
        QVERIFY(!sameFields(VmrOptions(), VmrOptions(VmrProfilePlain)));
    }

    void sharedDefaults()
    {
        const VmrOptions o;
        // QFont::family() returns the requested name, not the font the system resolves it to, so
        // this holds on machines without that font.
        QCOMPARE(o.font.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(o.font.pointSize(), 12);
        QCOMPARE(o.forcedColor, QColor(Qt::blue));
        QCOMPARE(o.linePen.widthPoints(), 0.75);
        QCOMPARE(o.linePen.style(), Qt::SolidLine);
        QCOMPARE(o.linePen.color(), QColor(Qt::black));
        QCOMPARE(o.matrixRowGap, 500);
        QCOMPARE(o.matrixAlignment, 1);
        // QCOMPARE compares floating-point values with a small tolerance, so 0.3 and 0.6 need no
        // exact binary form.
        QCOMPARE(o.sizeReduction, 0.3);
        QCOMPARE(o.depthCap, 4);
        QCOMPARE(o.scaleStepCap, 2);
        QCOMPARE(o.tabWidth, 80);
        QCOMPARE(o.boxPadding, 5);
        QCOMPARE(o.inverseRaise, 0.6);
        QCOMPARE(o.scale, 1.0);
        QVERIFY(o.letterItalic && o.unitBold && o.unitItalic && o.minusAsDash);
        QVERIFY(!o.functionItalic && !o.greekBold && !o.ringAsDegree && !o.mixedWholeType);
        QCOMPARE(o.decimalPoint, QLatin1Char('.')); // the tests run in a point locale
        QCOMPARE(o.listSeparator, QLatin1Char(','));
    }

    // Values in a row must follow the order and types of the columns, since QFETCH looks them up
    // by name and type. Profiles are written as plain numbers, which pins the numbering as well as
    // the defaults.
    void profiles_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("plainMode");
        QTest::addColumn<bool>("spacedOperators");
        QTest::addColumn<bool>("backtickDegree");
        QTest::addColumn<int>("negativeNumberStyle");
        QTest::addColumn<QString>("greekList");
        QTest::addColumn<bool>("opaqueBackground");
        // An empty greek list in a row means "not compared exactly"; for maths the test checks
        // only how the list begins.
        QTest::newRow("maths") << 0 << "Times New Roman" << false << true << true << 0
                               << QString() << false;
        QTest::newRow("plain") << 4 << "Arial" << true << false << true << 1 << "pi,960" << false;
        QTest::newRow("compact") << 5 << "Arial" << false << true << false << 0 << "pi,960,th,952,ph,966"
                                 << false;
        QTest::newRow("formula") << 6 << "Arial" << false << true << false << 0 << QString() << true;
    }
    void profiles()
    {
        QFETCH(int, profile);
        QFETCH(QString, family);
        QFETCH(bool, plainMode);
        QFETCH(bool, spacedOperators);
        QFETCH(bool, backtickDegree);
        QFETCH(int, negativeNumberStyle);
        QFETCH(QString, greekList);
        QFETCH(bool, opaqueBackground);
        const VmrOptions o(profile);
        QCOMPARE(o.profile, profile);
        QCOMPARE(o.font.family(), family);
        // Maths alone uses 12 points; the other three rows expect 10.
        QCOMPARE(o.font.pointSize(), profile == 0 ? 12 : 10);
        QCOMPARE(o.plainMode, plainMode);
        QCOMPARE(o.spacedOperators, spacedOperators);
        QCOMPARE(o.backtickDegree, backtickDegree);
        QCOMPARE(o.negativeNumberStyle, negativeNumberStyle);
        QCOMPARE(o.opaqueBackground, opaqueBackground);
        if (!greekList.isEmpty())
            QCOMPARE(o.greekList, greekList);
        QVERIFY(o.plainColours);
        if (profile != 0) {
            // The comparison covers both directions: for profiles 4 and 6 the function list must
            // be empty, for 5 it must hold something.
            QVERIFY(o.functionList.isEmpty() == (profile != 5));
            QVERIFY(!o.groupLimits); // a new set of these profiles starts without group limits
            QVERIFY(o.circledList.isEmpty());
        } else {
            QVERIFY(o.greekList.startsWith(QLatin1String("pi,960,th,952")));
            QVERIFY(o.groupLimits);
        }
    }

    // Applying a profile to an existing set overwrites only what that profile names. A compact set
    // built from scratch has no circled list and no group limits, as profiles() checks, while one
    // reached from maths still has both.
    void reapplyingKeepsUnnamedLists()
    {
        VmrOptions o(VmrProfileMaths);
        // A second, untouched maths set serves as the reference, because o is about to change.
        const VmrOptions maths(VmrProfileMaths);
        o.setProfileDefaults(VmrProfileCompact);
        QCOMPARE(o.profile, 5);
        QCOMPARE(o.circledList, maths.circledList);
        QCOMPARE(o.markList, maths.markList);
        QCOMPARE(o.numberSetList, maths.numberSetList);
        QCOMPARE(o.extraSymbolList, maths.extraSymbolList);
        QVERIFY(o.groupLimits); // not named by profile 5: kept
        // These two lists are named by profile 5, so they take its values instead of keeping the
        // old ones.
        QVERIFY(o.macroList.isEmpty());
        QCOMPARE(o.bigOperatorList, QStringLiteral("int,@"));
    }

    // Assignment is selective: the look and lists such as the greek one come from the source,
    // while profile number, scale, forced styles and several parser switches stay with the target.
    void assignmentKeepsIdentityAndSomeSwitches()
    {
        VmrOptions target(VmrProfileMaths);
        target.forceBold = true;
        // Differs from the default scale of 1, so a reset would be noticed as well as a copy.
        target.scale = 2.0;
        VmrOptions plain(VmrProfilePlain);
        plain.forceBold = false;
        plain.forcedColor = Qt::green;
        target = plain;
        QVERIFY(target.plainMode);
        QCOMPARE(target.font, plain.font);
        QCOMPARE(target.greekList, QStringLiteral("pi,960"));
        // The number stays 0 although plainMode has just become true, so after an assignment the
        // profile number does not tell which look is in force.
        QCOMPARE(target.profile, 0);
        // A new plain set has groupLimits off, so finding it on here shows that the target's own
        // value survived.
        QVERIFY(target.tabs && target.divisions && target.arcs && target.combinations
                && target.rebuildTables && target.backtickDegree && target.groupLimits);
        // A new plain set has an empty circled list; equality with maths therefore means the list
        // was not copied.
        QCOMPARE(target.circledList, VmrOptions(VmrProfileMaths).circledList);
        QCOMPARE(target.scale, 2.0);
        QVERIFY(target.forceBold);
        QCOMPARE(target.forcedColor, QColor(Qt::blue));
    }

    void sameParseOptions()
    {
        VmrOptions a(VmrProfileMaths);
        // Starts as maths by default, so the fields that assignment skips already agree with a.
        VmrOptions copy;
        copy = a;
        QVERIFY(copy.sameParseOptions(a));

        // This form is copy construction, not the selective assignment operator tested above.
        VmrOptions colour = a;
        colour.textColor = Qt::red;
        colour.quotes = !a.quotes;
        // Text colour and quotes may differ without calling for a new parse.
        QVERIFY(a.sameParseOptions(colour));

        VmrOptions size = a;
        size.font.setPointSize(13);
        // One point more, 13 against 12, is enough to require a new parse.
        QVERIFY(!a.sameParseOptions(size));

        VmrOptions stacks = a;
        stacks.separatorStacks = !a.separatorStacks;
        QVERIFY(!a.sameParseOptions(stacks));

        VmrOptions scaled = a;
        scaled.scale = 1.5;
        VmrOptions kept;
        kept = scaled; // the copy keeps its own scale of 1
        // Scale 1 against 1.5 differs, so code that remembers options by assignment must set the
        // scale separately, or the next comparison asks for a parse again.
        QVERIFY(!kept.sameParseOptions(scaled));

        VmrOptions nan = a;
        // NaN is unequal even to itself, so a set holding it does not match itself and calls for a
        // new parse.
        nan.scale = std::nan("");
        QVERIFY(!nan.sameParseOptions(nan));
    }
};

// The generated .moc has to be included after the class, because a Q_OBJECT class defined in a
// source file needs its full definition visible there.
QTEST_MAIN(TestVmrOptions)
#include "tst_vmroptions.moc"
