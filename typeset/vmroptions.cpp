/*
 * Fills a set of typesetting options from one of the profiles and copies or compares such sets.
 * Construction runs through setProfileDefaults, which first writes values common to the profiles,
 * then switches derived from the profile number, then the keyword lists, and last the separators
 * and style flags. Later steps build on earlier ones, so their order matters. Assignment carries
 * over only part of a set: the target keeps its own profile and scale, among others. The two const
 * queries at the end read the fields without changing them.
 */
#include "vmroptions.h"

#include <cmath>

#include "tbnnumbertext.h"

VmrOptions::VmrOptions()
    : VmrOptions(VmrProfileMaths)
{
}

// The initial forcedColor is the same opaque blue that setProfileDefaults assigns again.
VmrOptions::VmrOptions(int p)
    : forcedColor(0, 0, 255, 255)
{
    setProfileDefaults(p);
}

// Overwrites nearly the whole set, so individual changes have to be made after this call; a font,
// colour or scale chosen before it is lost.
void VmrOptions::setProfileDefaults(int p)
{
    // Shared sizes, pen, families and colours.
    sizeReduction = 0.3;
    depthCap = 4;
    scaleStepCap = 2;
    fractionGap = 0;
    boxPadding = 5;
    inverseRaise = 0.6;
    matrixRowGap = 500;
    matrixColumnGap = 500;
    matrixAlignment = 1;
    timesStyle = 0;
    linePen = KvPen(QColor(Qt::black)); // solid, 0.75pt
    font = QFont(QStringLiteral("Times New Roman"), 12);
    functionFamily = QStringLiteral("Times New Roman");
    unitFamily = QStringLiteral("Times New Roman");
    textColor = QColor(Qt::black);
    greekColor = QColor(Qt::black);
    letterColor = QColor(Qt::black);
    functionColor = QColor(Qt::black);
    unitColor = QColor(Qt::black);
    forcedColor = QColor(Qt::blue);
    scale = 1.0;
    profile = p;

    // The profile's switches, lists and font.
    const bool maths = p == VmrProfileMaths;
    // A number matching none of the four profiles is accepted: it gets the Arial font and no
    // keyword lists, yet spacedOperators, scientificE and plusMinus come out true because they
    // test only for "not plain".
    const bool plain = p == VmrProfilePlain;
    const bool compact = p == VmrProfileCompact;
    const bool formula = p == VmrProfileFormula;
    // Replaces the Times New Roman 12 set above, so it must come after it. functionFamily and
    // unitFamily stay Times New Roman in every profile.
    if (!maths)
        font = QFont(QStringLiteral("Arial"), 10);
    letterStyleMode = maths ? 1 : 0;
    letterVectorStyle = maths ? 3 : 0;
    pointPairStyle = maths ? 1 : 0;
    negativeNumberStyle = plain ? 1 : 0;
    plainColours = true;
    plainMode = plain;
    separatorStacks = maths;
    usePowerMacros = maths || plain;
    arrows = maths;
    letterAnalysis = maths;
    mixedNumbers = maths;
    wordKeywords = maths;
    opaqueBackground = formula;
    useMacros = maths;
    spacedOperators = !plain;
    scientificE = !plain;
    subscripts = maths || compact;
    logBaseSubscripts = compact;
    matrices = maths;
    quotes = maths;
    plusMinus = !plain;
    backtickDegree = maths || plain;
    tabs = maths;
    divisions = maths;
    arcs = maths;
    combinations = maths;
    rebuildTables = maths;
    if (maths)
        groupLimits = true; // the other profiles leave it as it was

    // Emptying comes first because the branches below assign only what their profile uses; the
    // formula profile has no branch and ends with these lists empty. circledList, markList,
    // numberSetList and extraSymbolList are not emptied, so they survive a change from maths to
    // another profile.
    macroList.clear();
    powerMacroList.clear();
    relationList.clear();
    symbolList.clear();
    operatorSymbolList.clear();
    greekList.clear();
    functionList.clear();
    inverseFunctionList.clear();
    unitList.clear();
    bigOperatorList.clear();
    decorationList.clear();
    if (maths) {
        // Name and body alternate, each closed by a percent sign, where the other lists use
        // commas: "pv7" is followed by its body 3.1415927.
        macroList = QStringLiteral("qf%x=(-b+-sr(b2-4ac))/2a%pv7%3.1415927%pv20%3.14159265358979323846%");
        // Key and decimal Unicode value alternate, so ">=,8805" pairs ">=" with U+2265. The space
        // in "/ " is part of that key; trimming the entries would turn it into a bare slash.
        relationList = QStringLiteral(
            ">=,8805,<=,8804,<>,8800,!=,8800,=/,8800,=~,8773,->,8594,=>,8658,<=>,8660,/ ,247,~=,8773,"
            "~~,8776,-=,8801,prop,8733");
        symbolList = QStringLiteral(
            "tri,8710,ang,8736,inf,8734,perp,8869,$and,8745,$or,8746,element,8712,notelement,8713,"
            "notsubset,8836,propersubset,8834,subset,8838,tf,8756,pd,8706,nabla,8711,te,8707,fa,8704,"
            "dp,183,es,8709");
        operatorSymbolList = QStringLiteral("`,176,o,8728");
        circledList = QStringLiteral(
            "(0),9450,(1),9312,(2),9313,(3),9314,(4),9315,(5),9316,(6),9317,(7),9318,(8),9319,(9),9320");
        markList = QStringLiteral("ck,10003,tk,10003,cr,10007");
        numberSetList = QStringLiteral("CC,8450,ZZ,8484,RR,8477,QQ,8474,NN,8469");
        extraSymbolList = QStringLiteral("el,8467,-+,8723");
        // Case separates entries here: "si" goes with 963 and "SI" with 931, so folding case would
        // merge them.
        greekList = QStringLiteral(
            "pi,960,th,952,al,945,be,946,ch,967,de,948,ph,966,ga,947,la,955,mu,956,rh,961,SI,931,om,969,"
            "OM,937,si,963,ep,949,ze,950,et,951,io,953,ka,954,nu,957,xi,958,ta,964,up,965,ps,968,GA,915,"
            "DE,916,TH,920,LA,923,XI,926,PI,928,UP,933,PH,934,PS,936");
        unitList = QStringLiteral("cm,km,mm,L,mL,cL,kL,ML,mg,kg");
        functionList = QStringLiteral(
            "sin,cos,tan,asin,acos,atan,arcsin,arccos,arctan,sec,cosec,cot,cosh,sinh,tanh,ln,log,abs,"
            "arg,cis,mod,csc,sech,coth,csch,sgn,gint,asec,acosec,acot,arcsec,arccosec,arccot");
        inverseFunctionList = QStringLiteral("sin-1,cos-1,tan-1");
        // Here the second half of a pair is mostly replacement text, as in "xx,x2", but the last
        // pair, "au,197", holds a number.
        powerMacroList = QStringLiteral(
            "xx,x2,xxx,x3,xxxx,x4,xxxxx,x5,xxxxxx,x6,yy,y2,yyy,y3,yyyy,y4,yyyyy,y5,yyyyyy,y6,au,197");
        bigOperatorList = QStringLiteral("int,sigma,sum,product,lim,box,so,@");
        decorationList = QStringLiteral("::,:,^^,_");
    } else if (plain) {
        greekList = QStringLiteral("pi,960");
    } else if (compact) {
        relationList = QStringLiteral(">=,8805,<=,8804,<>,8800,!=,8800,=/,8800");
        symbolList = QStringLiteral("tri,8710,+-,177");
        greekList = QStringLiteral("pi,960,th,952,ph,966");
        functionList = QStringLiteral(
            "sin,cos,tan,asin,acos,atan,arcsin,arccos,arctan,sec,cosec,cot,cosh,sinh,tanh,ln,log,abs,"
            "arg,normal,exp,sgn,gint,cis,asec,acosec,acot,arcsec,arccosec,arccot");
        inverseFunctionList = QStringLiteral("sin-1,cos-1,tan-1");
        powerMacroList = QStringLiteral(
            "xx,x2,xxx,x3,xxxx,x4,xxxxx,x5,xxxxxx,x6,yy,y2,yyy,y3,yyyy,y4,yyyyy,y5,yyyyyy,y6");
        bigOperatorList = QStringLiteral("int,@");
    }

    // Locale, tab width and the shared style flags.
    const KvLocaleSeparators separators;
    // Both separators come from an object built anew on each call, so values set earlier are
    // replaced whatever the profile.
    decimalPoint = separators.decimalPoint;
    listSeparator = separators.listSeparator;
    tabWidth = 80;
    functionItalic = false;
    functionBold = false;
    letterBold = false;
    greekItalic = false;
    greekBold = false;
    letterItalic = true;
    unitBold = true;
    unitItalic = true;
    minusAsDash = true;
    for (bool &u : uprightLetters)
        u = false;
    redCrosses = false;
    forceBold = false;
    forceItalic = false;
    forceColor = false;
    ringAsDegree = false;
    mixedWholeType = false;
}

// Copies field by field, so a new option keeps the target's old value until a line for it is added
// here. Assigning a maths set to a plain one brings over the maths lists and switches, while
// profile still says plain.
VmrOptions &VmrOptions::operator=(const VmrOptions &o)
{
    if (this == &o)
        return *this;
    decimalPoint = o.decimalPoint;
    listSeparator = o.listSeparator;
    font = o.font;
    textColor = o.textColor;
    greekColor = o.greekColor;
    letterColor = o.letterColor;
    functionColor = o.functionColor;
    unitColor = o.unitColor;
    functionFamily = o.functionFamily;
    unitFamily = o.unitFamily;
    plainColours = o.plainColours;
    functionItalic = o.functionItalic;
    functionBold = o.functionBold;
    letterItalic = o.letterItalic;
    letterBold = o.letterBold;
    greekItalic = o.greekItalic;
    greekBold = o.greekBold;
    unitBold = o.unitBold;
    unitItalic = o.unitItalic;
    redCrosses = o.redCrosses;
    timesStyle = o.timesStyle;
    sizeReduction = o.sizeReduction;
    depthCap = o.depthCap;
    scaleStepCap = o.scaleStepCap;
    fractionGap = o.fractionGap;
    boxPadding = o.boxPadding;
    inverseRaise = o.inverseRaise;
    tabWidth = o.tabWidth;
    linePen = o.linePen;
    matrixRowGap = o.matrixRowGap;
    matrixColumnGap = o.matrixColumnGap;
    matrixAlignment = o.matrixAlignment;
    letterStyleMode = o.letterStyleMode;
    // The count is written out, unlike the loop in setProfileDefaults that follows the array's own
    // size; both must cover the same letters.
    for (int i = 0; i < 26; ++i)
        uprightLetters[i] = o.uprightLetters[i];
    letterVectorStyle = o.letterVectorStyle;
    pointPairStyle = o.pointPairStyle;
    negativeNumberStyle = o.negativeNumberStyle;
    minusAsDash = o.minusAsDash;
    spacedOperators = o.spacedOperators;
    opaqueBackground = o.opaqueBackground;
    plainMode = o.plainMode;
    quotes = o.quotes;
    useMacros = o.useMacros;
    arrows = o.arrows;
    wordKeywords = o.wordKeywords;
    usePowerMacros = o.usePowerMacros;
    subscripts = o.subscripts;
    logBaseSubscripts = o.logBaseSubscripts;
    scientificE = o.scientificE;
    separatorStacks = o.separatorStacks;
    letterAnalysis = o.letterAnalysis;
    matrices = o.matrices;
    mixedNumbers = o.mixedNumbers;
    plusMinus = o.plusMinus;
    macroList = o.macroList;
    powerMacroList = o.powerMacroList;
    relationList = o.relationList;
    symbolList = o.symbolList;
    operatorSymbolList = o.operatorSymbolList;
    greekList = o.greekList;
    functionList = o.functionList;
    inverseFunctionList = o.inverseFunctionList;
    unitList = o.unitList;
    bigOperatorList = o.bigOperatorList;
    decorationList = o.decorationList;
    // Kept from this set: ringAsDegree, backtickDegree, tabs, divisions, arcs,
    // combinations, rebuildTables, groupLimits, mixedWholeType, circledList, markList,
    // numberSetList, extraSymbolList, profile, scale and the force styles.
    return *this;
}

// Takes the larger of the two gaps, so a fractionGap below Vmr_PAINTED_FRACTION_GAP, zero or
// negative included, has no effect on the result.
int VmrOptions::measuredFractionGap() const
{
    return qMax(fractionGap, Vmr_PAINTED_FRACTION_GAP);
}

// Only these three fields count: sets with different colours or keyword lists still compare as the
// same. Because assignment leaves scale alone, a set of scale 1 that is assigned one of scale 2
// still differs from it here. Scale is compared exactly, without a tolerance.
bool VmrOptions::sameParseOptions(const VmrOptions &o) const
{
    // A NaN scale compares unequal, as doubles do.
    return scale == o.scale && font == o.font && separatorStacks == o.separatorStacks;
}
