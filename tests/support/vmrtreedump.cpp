/*
 * Turns a token tree into one line of text, so that whole trees can be read or compared as
 * strings. dumpToken writes one token and hands its child lists to dumpTokens, which calls
 * dumpToken for each entry, so the two recurse until they reach tokens without children.
 */
#include "vmrtreedump.h"

#include <QStringList>

#include "vmrtoken.h"

// These short names are part of the dump format, so changing one changes the text of every dump
// that contains the type.
QString TbnTest::tokenTypeName(int type)
{
    switch (type) {
    case TokNone: return QStringLiteral("none");
    case TokNumber: return QStringLiteral("num");
    case TokSuperscript: return QStringLiteral("sup");
    case TokFunction: return QStringLiteral("fn");
    case TokInverseFunction: return QStringLiteral("inv");
    case TokSquareRoot: return QStringLiteral("sqrt");
    case TokRoot: return QStringLiteral("root");
    case TokBigOperator: return QStringLiteral("bigop");
    case TokSeparator: return QStringLiteral("sep");
    case TokUnit: return QStringLiteral("unit");
    case TokSymbol: return QStringLiteral("sym");
    case TokRelation: return QStringLiteral("rel");
    case TokGreek: return QStringLiteral("greek");
    case TokDecoration: return QStringLiteral("deco");
    case TokPlus: return QStringLiteral("plus");
    case TokMinus: return QStringLiteral("minus");
    case TokSlash: return QStringLiteral("slash");
    case TokTimes: return QStringLiteral("times");
    case TokRawText: return QStringLiteral("raw");
    case TokLiteral: return QStringLiteral("lit");
    case TokSpace: return QStringLiteral("sp");
    case TokJoin: return QStringLiteral("join");
    case TokOpen: return QStringLiteral("open");
    case TokClose: return QStringLiteral("close");
    case TokLetter: return QStringLiteral("letter");
    case TokSubscript: return QStringLiteral("sub");
    case TokPointPair: return QStringLiteral("pair");
    case TokEquals: return QStringLiteral("eq");
    case TokUprightLetter: return QStringLiteral("upright");
    case TokGroup: return QStringLiteral("grp");
    case TokFraction: return QStringLiteral("frac");
    case TokStack: return QStringLiteral("stack");
    case TokArrowRight: return QStringLiteral("arrR");
    case TokArrowLeft: return QStringLiteral("arrL");
    case TokArrowBoth: return QStringLiteral("arrB");
    case TokGreater: return QStringLiteral("gt");
    case TokLess: return QStringLiteral("lt");
    case TokDegree: return QStringLiteral("deg");
    case TokTab: return QStringLiteral("tab");
    case TokMatrix: return QStringLiteral("matrix");
    case TokBar: return QStringLiteral("bar");
    case TokArc: return QStringLiteral("arc");
    case TokDivision: return QStringLiteral("div");
    case TokPermutation: return QStringLiteral("perm");
    case TokCombination: return QStringLiteral("comb");
    case TokMixedWhole: return QStringLiteral("whole");
    case TokMark: return QStringLiteral("mark");
    case TokSmallFraction: return QStringLiteral("sfrac");
    case TokOperatorSymbol: return QStringLiteral("opsym");
    case TokNumberSet: return QStringLiteral("nset");
    case TokSymbol2: return QStringLiteral("sym2");
    case TokAmpersand: return QStringLiteral("amp");
    case TokRatio: return QStringLiteral("ratio");
    case TokCircled: return QStringLiteral("circ");
    // A type without a case shows its number after a "t", so different unlisted types stay
    // distinguishable.
    default: return QStringLiteral("t%1").arg(type);
    }
}

// A TokFraction token with no text and a style other than 4, holding the number 1 in its first
// list and 2 in its second, gives: frac {num"1" | num"2"}
QString TbnTest::dumpToken(const VmrToken *t)
{
    // A null entry in a list shows up as a word in the dump instead of being dereferenced.
    if (!t)
        return QStringLiteral("null");
    QString s = tokenTypeName(t->type);
    if (!t->text().isEmpty())
        s += QLatin1Char('"') + t->text() + QLatin1Char('"');
    // The star is the only trace of the style: tokens that differ in other style values, such as 0
    // and 1, print alike.
    if (t->style == 4)
        s += QLatin1Char('*');
    // Finds the last filled child list, so empty lists after it are dropped while empty ones
    // before it keep their place. With only children[2] filled, two bars still precede its
    // content. When all three are empty, last ends at -1 and no braces are written; testing last
    // first keeps index -1 from being read.
    int last = 2;
    while (last >= 0 && t->children[last].isEmpty())
        --last;
    if (last >= 0) {
        QStringList lists;
        for (int c = 0; c <= last; ++c)
            lists << dumpTokens(t->children[c]);
        s += QStringLiteral(" {") + lists.join(QStringLiteral(" | ")) + QLatin1Char('}');
    }
    return s;
}

// Tokens keep their list order, parted by one blank, and an empty list gives an empty string.
QString TbnTest::dumpTokens(const VmrTokenList &list)
{
    QStringList parts;
    for (const VmrToken *t : list.tokens)
        parts << dumpToken(t);
    return parts.join(QLatin1Char(' '));
}
