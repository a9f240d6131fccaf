// Grouping, classification and tree building passes of the equation parser. They
// run in a fixed order (VmrEquation::buildTree); most work by inserting invisible
// bracket tokens, which the group pass later turns into group nodes.

#include "vmrequation.h"

#include <cmath>

#include "kvutilities.h"
#include "tbnnumbertext.h"

namespace {

// Superscript markers are deliberately left out here. Callers that may run through a power test
// for the marker separately or use isLongRun.
bool isShortRun(int t)
{
    return t == TokNumber || t == TokLetter || t == TokGreek || t == TokUnit;
}

// bracketOperands uses this wider set, so an operand such as x to a power stays in one run instead
// of being cut at the marker.
bool isLongRun(int t)
{
    return isShortRun(t) || t == TokSuperscript;
}

bool isSpace(int t)
{
    return t == TokSpace || t == TokJoin;
}

// A superscript or subscript marker (not yet a node): markers carry their character.
bool isMarker(const VmrToken *t, int type)
{
    return t && t->type == type && !t->text().isEmpty();
}

// Accepts null, so joinPointPairs can ask about neighbours beyond either end of the list. Just
// ASCII A to Z counts; a longer letter token such as "AB" is refused.
bool isSingleCapital(const VmrToken *t)
{
    if (!t || t->type != TokLetter || t->text().size() != 1)
        return false;
    const QChar c = t->text().at(0);
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isLowerLetter(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

// Clears the text but leaves the token and its type in place. Matching goes by bracket tokens, so
// a hidden pair still delimits its operand for the later passes.
void hide(VmrTokenList &list, int i)
{
    if (VmrToken *t = list.tokenAt(i))
        if (t->type == TokOpen || t->type == TokClose)
            t->setText(QString());
}

} // namespace

VmrToken *VmrEquation::newBracket(int type)
{
    return pool.createToken(type); // empty text: invisible
}

// Tokens from index i on move one place right. Callers therefore insert at the higher index first,
// or add the shift to the indices they still hold.
void VmrEquation::insertBracket(VmrTokenList &list, int i, int type)
{
    list.insert(i, newBracket(type));
}

// Moves the operand after index i (a bracket group up to its match, or the single
// next token; to the end of the list when unmatched) into target.
void VmrEquation::takeOperand(VmrTokenList &list, int i, VmrTokenList &target, bool hideBrackets)
{
    const int first = i + 1;
    // A marker or operator at the end of the list has nothing to take, so target stays as it was.
    // Callers that need a visible operand add a space themselves.
    if (first >= list.size())
        return;
    int last = list.matchingClose(first);
    if (last < 0)
        last = list.size() - 1;
    if (hideBrackets) {
        if (list.typeAt(first) == TokOpen)
            hide(list, first);
        if (list.typeAt(last) == TokClose)
            hide(list, last);
    }
    // Just tokens after i leave the list, so the caller's index i still names the same node
    // afterwards.
    list.takeRange(first, last, target);
}

// ---------------------------------------------------------------- grouping passes

void VmrEquation::groupScripts(VmrTokenList &list)
{
    // The loop continues into the operand it has just bracketed, so nested scripts get their own
    // pairs. For ^ 2 ^ 3 the first step gives ^ ( 2 ^ 3 ), and the later marker then gives ^ ( 2 ^
    // ( 3 ) ).
    for (int i = 0; i + 1 < list.size(); ++i) {
        const int t = list.typeAt(i);
        if (t != TokSuperscript && t != TokSubscript)
            continue;
        // The user's own brackets already delimit the script, so they are only made invisible and
        // no second pair is added.
        if (list.typeAt(i + 1) == TokOpen) {
            const int m = list.matchingClose(i + 1);
            hide(list, i + 1);
            if (m >= 0)
                hide(list, m);
            continue;
        }
        // If the next token cannot start a run, j stays at i + 1 and the two inserts below produce
        // an empty pair. The marker then still has a bracket group after it.
        int j = i + 1;
        if (isShortRun(list.typeAt(j))) {
            ++j;
            while (j < list.size() && (isShortRun(list.typeAt(j)) || list.typeAt(j) == TokSuperscript))
                ++j;
        }
        // The closing bracket goes in first because inserting the opening one at the lower index
        // would shift j.
        insertBracket(list, j, TokClose);
        insertBracket(list, i + 1, TokOpen);
    }
}

// Turns a op b into ( ( a ) op ( b ) ), which is the shape buildBinaryNodes expects. Scanning from
// the right nests chains to the right: in a / b / c the second slash is bracketed first, and its
// enclosing pair then becomes the right operand of the first slash. Operators inside child lists
// are reached by recursion.
void VmrEquation::bracketOperands(VmrTokenList &list, int type)
{
    for (int b = list.size() - 1; b >= 0; --b) {
        VmrToken *op = list.tokenAt(b);
        if (op->type != type) {
            for (VmrTokenList &c : op->children)
                bracketOperands(c, type);
            continue;
        }
        // Right operand.
        if (list.typeAt(b + 1) == TokOpen) {
            const int c = list.matchingClose(b + 1);
            // A bracket group followed by a power is the base of that power, so its brackets stay
            // visible and a new pair goes around base and exponent together. For a / (b)^(2) the
            // right side becomes ( (b)^(2) ).
            if (c >= 0 && list.typeAt(c + 1) == TokSuperscript) {
                int pos = c + 2;
                if (list.typeAt(c + 2) == TokOpen && list.matchingClose(c + 2) >= 0)
                    pos = list.matchingClose(c + 2) + 1;
                insertBracket(list, pos, TokClose);
                // Of the two closing brackets at pos, the first ends the right operand and the
                // second ends the pair around the whole operation. Its opening partner is inserted
                // with the left operand below.
                insertBracket(list, pos, TokClose);
                insertBracket(list, b + 1, TokOpen);
            } else {
                // Without a power the existing brackets serve as the operand pair, so they are
                // hidden and just the outer closing bracket is added after them.
                hide(list, b + 1);
                if (c >= 0) {
                    hide(list, c);
                    insertBracket(list, c + 1, TokClose);
                } else {
                    // The operand's opening bracket has no match, so one closing bracket is
                    // supplied for it at the end of the list and one for the enclosing pair.
                    insertBracket(list, list.size(), TokClose);
                    insertBracket(list, list.size(), TokClose);
                }
            }
        } else {
            int j = b + 1;
            bool first = true;
            while (j < list.size()) {
                const int t = list.typeAt(j);
                if (t == TokSuperscript && list.typeAt(j + 1) == TokOpen
                    && list.matchingClose(j + 1) >= 0) {
                    // a power binds tighter: take the marker with its exponent group
                    j = list.matchingClose(j + 1) + 1;
                } else if (isLongRun(t) || (first && t == TokMinus)
                           || (type == TokSeparator && t == TokFraction)) {
                    ++j;
                } else {
                    break;
                }
                first = false;
            }
            // With an empty run j is still b + 1, and the inserts leave an empty operand pair
            // rather than none.
            insertBracket(list, j, TokClose);
            insertBracket(list, j, TokClose);
            insertBracket(list, b + 1, TokOpen);
        }

        // Left operand.
        if (b == 0) {
            // Nothing stands to the left, so an empty operand pair and the outer opening bracket
            // are put in front: ( ( ) op. The operator has moved from 0 to 3, and b follows it.
            insertBracket(list, 0, TokClose);
            insertBracket(list, 0, TokOpen);
            insertBracket(list, 0, TokOpen);
            b += 3;
        } else if (list.typeAt(b - 1) == TokClose) {
            const int o = list.matchingOpen(b - 1);
            // The group's own brackets become the invisible operand pair. One outer opening
            // bracket is inserted before it, so the operator moves by a single place.
            if (o >= 0) {
                hide(list, b - 1);
                hide(list, o);
                insertBracket(list, o, TokOpen);
                ++b;
            }
        } else {
            int j = b - 1;
            while (j >= 0) {
                const int t = list.typeAt(j);
                if (t == TokClose) {
                    // a power inside the run: its exponent group with the marker
                    const int o = list.matchingOpen(j);
                    // The run is walked backwards, so an exponent group is met at its closing
                    // bracket. If a superscript marker precedes its opening bracket, j jumps to
                    // the token before that marker, which is the base.
                    if (o >= 1 && list.typeAt(o - 1) == TokSuperscript) {
                        j = o - 2;
                        continue;
                    }
                    break;
                }
                if (isLongRun(t)
                    || (type == TokSeparator && (t == TokMinus || t == TokFraction)))
                    --j;
                else
                    break;
            }
            const int start = j + 1;
            // For a / b with the right side already done, this completes ( ( a ) / ( b ) ). Three
            // brackets land before the operator, so it moves from 1 to 4, and the loop goes on
            // from there to the left.
            insertBracket(list, b, TokClose);
            insertBracket(list, start, TokOpen);
            insertBracket(list, start, TokOpen);
            b += 3;
        }
        // Go on left of the operator; the left operand may hold further operators.
    }
}

// Folds a sign into the number after it, so "-5" becomes one token and its minus is not mistaken
// for a subtraction. The token before the minus decides which of the two it is.
void VmrEquation::mergeMinusSigns(VmrTokenList &list)
{
    if (list.size() < 2)
        return;
    auto isMinus = [&list](int i) {
        const int t = list.typeAt(i);
        return t == TokMinus || (t == TokRawText && list.textAt(i) == QLatin1String("-"));
    };
    if (isMinus(0) && list.typeAt(1) == TokNumber
        && !list.textAt(1).startsWith(QLatin1Char('-'))) {
        VmrToken *n = list.tokenAt(1);
        n->setText(QLatin1Char('-') + n->text());
        list.removeAt(0);
    }
    // Going from the right, removing the minus at h shifts just tokens that were already handled.
    // Index h + 1 exists because the scan starts at the last token but one.
    for (int h = list.size() - 2; h >= 1; --h) {
        if (list.typeAt(h) != TokMinus || list.typeAt(h + 1) != TokNumber
            || list.textAt(h + 1).startsWith(QLatin1Char('-')))
            continue;
        int p = h - 1;
        while (p >= 0 && isSpace(list.typeAt(p)))
            --p;
        const int t = list.typeAt(p);
        // A minus is a sign after an operator, separator, equals, raw text or opening bracket. In
        // 3 * -5 the number becomes "-5", while in 3 - 5 the token before is a number and the
        // minus stays. If just spaces precede it, p is below 0 and nothing is merged.
        if (p >= 0
            && (t == TokSeparator || t == TokPlus || t == TokMinus || t == TokSlash || t == TokTimes
                || t == TokRawText || t == TokOpen || t == TokEquals)) {
            VmrToken *n = list.tokenAt(h + 1);
            n->setText(QLatin1Char('-') + n->text());
            list.removeAt(h);
        }
    }
    for (int i = 1; i <= list.size() - 2; ++i)
        for (VmrTokenList &c : list.tokenAt(i)->children)
            mergeMinusSigns(c);
}

// Makes a number written straight after a letter, Greek letter, unit, closing bracket or function
// name into a script. Thus x 2 becomes x ^ ( 2 ), with the operand already bracketed in the form
// groupScripts produces.
void VmrEquation::insertImplicitPowers(VmrTokenList &list)
{
    for (int i = 1; i < list.size(); ++i) {
        if (list.typeAt(i) != TokNumber)
            continue;
        const int prev = list.typeAt(i - 1);
        int marker = 0;
        if (prev == TokLetter || prev == TokClose || prev == TokGreek || prev == TokUnit)
            marker = TokSuperscript;
        else if (prev == TokFunction)
            marker = list.textAt(i - 1) == QLatin1String("log") ? TokSubscript : TokSuperscript;
        if (!marker)
            continue;
        insertBracket(list, i + 1, TokClose);
        insertBracket(list, i, TokOpen);
        VmrToken *m = list.insertNew(i, marker, pool);
        // The marker needs a character because isMarker, which buildSubscripts relies on, ignores
        // markers with empty text.
        if (marker == TokSubscript)
            m->setText(QStringLiteral("\\"));
        // Three tokens were added around the number, so this puts i on the new closing bracket and
        // the loop resumes just after it.
        i += 3;
    }
}

// Encloses a function, inverse function, square root or arc together with its argument, and
// brackets the argument itself when the input did not. The sequence sin x becomes ( sin ( x ) ).
// The name can then act as one operand for the operators around it.
void VmrEquation::groupFunctionArguments(VmrTokenList &list)
{
    // The end (exclusive) of an argument run from k: numbers, markers, units, Greek
    // letters, letters, and bracket groups through their match.
    auto runEnd = [&list](int k) {
        while (k < list.size()) {
            const int t = list.typeAt(k);
            if (t == TokNumber || t == TokSuperscript || t == TokUnit || t == TokGreek
                || t == TokLetter) {
                ++k;
            } else if (t == TokOpen) {
                const int m = list.matchingClose(k);
                // An unmatched opening bracket takes the run to the end of the list.
                k = m < 0 ? list.size() : m + 1;
            } else {
                break;
            }
        }
        return k;
    };

    for (int i = 0; i < list.size(); ++i) {
        const int type = list.typeAt(i);
        if (type != TokFunction && type != TokInverseFunction && type != TokSquareRoot
            && type != TokArc)
            continue;
        int j = i + 1;
        while (j < list.size() && isSpace(list.typeAt(j)))
            ++j;
        const int f = list.typeAt(j);
        // The argument has no brackets. The run from j gets its own pair and a second pair goes
        // around name and argument. A token that cannot be in a run, such as another function
        // name, leaves the argument pair empty.
        if (f != TokSuperscript && f != TokOpen && f != TokSubscript) {
            const int k = runEnd(j);
            insertBracket(list, k, TokClose);
            insertBracket(list, k, TokClose);
            insertBracket(list, j, TokOpen);
            insertBracket(list, i, TokOpen);
            // The pair around the whole shifted the name to i + 1. Without this step the loop
            // would meet the same name again and bracket it once more.
            ++i; // the name itself
        } else if (f == TokOpen) {
            const int m = list.matchingClose(j);
            // The argument already has brackets, which are kept visible, so just the enclosing
            // pair is added. Its closing bracket is left out when the argument is itself unclosed.
            if (m >= 0)
                insertBracket(list, m + 1, TokClose);
            insertBracket(list, i, TokOpen);
            ++i;
        } else if (type == TokFunction && list.typeAt(j + 1) == TokOpen) {
            int e = list.matchingClose(j + 1);
            if (e < 0)
                e = list.size() - 1;
            int k = e + 1;
            while (k < list.size() && isSpace(list.typeAt(k)))
                ++k;
            int end;
            if (list.typeAt(k) == TokOpen) {
                const int m = list.matchingClose(k);
                end = m < 0 ? list.size() : m + 1;
            } else {
                const int r = runEnd(k);
                insertBracket(list, r, TokClose);
                insertBracket(list, k, TokOpen);
                // Both argument brackets were inserted before this point, hence the 2. For sin ^ (
                // 2 ) x the argument starts at 5 and r is 6; after the inserts its closing bracket
                // is at 7, so the enclosing one belongs at 8.
                end = r + 2;
            }
            insertBracket(list, end, TokClose);
            insertBracket(list, i, TokOpen);
            ++i;
        }
    }
}

// Brackets both sides of roots, divisions, permutations and combinations, then the whole. For n C
// r the left step gives ( n ) C r and the right step ( ( n ) C ( r ) ). Unlike bracketOperands, an
// unbracketed left operand is just the one token before the operator. The variable start marks
// where the enclosing pair opens.
void VmrEquation::groupInfixOperands(VmrTokenList &list)
{
    for (int a = list.size() - 1; a >= 0; --a) {
        const int type = list.typeAt(a);
        if (type != TokRoot && type != TokDivision && type != TokPermutation
            && type != TokCombination)
            continue;
        int start;
        if (a == 0) {
            // An operator at the front gets an empty left pair, so the tree pass finds a bracket
            // group there.
            insertBracket(list, 0, TokClose);
            insertBracket(list, 0, TokOpen);
            a += 2;
            start = 0;
        } else {
            const int prev = list.typeAt(a - 1);
            if (isShortRun(prev)) {
                insertBracket(list, a, TokClose);
                insertBracket(list, a - 1, TokOpen);
                start = a - 1;
                a += 2;
            } else if (prev == TokSlash) {
                // A slash directly before the operator cannot be its operand. An empty pair is put
                // between them, and the enclosing pair then begins after the slash.
                insertBracket(list, a, TokClose);
                insertBracket(list, a, TokOpen);
                start = a;
                a += 2;
            } else if (prev == TokClose) {
                const int o = list.matchingOpen(a - 1);
                // The whole preceding bracket group is the left operand. If its closing bracket
                // has no partner, the operand is taken to reach back to the start of the list.
                start = o >= 0 ? o : 0;
            } else {
                start = a;
            }
        }
        const int next = list.typeAt(a + 1);
        if (next == TokOpen) {
            const int m = list.matchingClose(a + 1);
            if (m >= 0)
                insertBracket(list, m + 1, TokClose);
            insertBracket(list, start, TokOpen);
            ++a;
        } else if (next != TokSuperscript) {
            int k = a + 1;
            while (k < list.size() && isShortRun(list.typeAt(k)))
                ++k;
            insertBracket(list, k, TokClose);
            insertBracket(list, a + 1, TokOpen);
            // The pair around the right operand has pushed the end of the run from k to k + 2,
            // which is where the enclosing bracket closes.
            insertBracket(list, k + 2, TokClose);
            insertBracket(list, start, TokOpen);
            ++a;
        }
        // go on with the tokens left of the operator
    }
}

// Puts an invisible pair around a group that is directly followed by a finished superscript node.
// The empty text distinguishes such a node from a marker, which still has its character. The
// superscript itself stays outside the pair.
void VmrEquation::groupPoweredGroups(VmrTokenList &list)
{
    for (int i = list.size() - 2; i >= 0; --i) {
        if (list.typeAt(i) == TokGroup && list.typeAt(i + 1) == TokSuperscript
            && list.textAt(i + 1).isEmpty()) {
            insertBracket(list, i + 1, TokClose);
            insertBracket(list, i, TokOpen);
        }
    }
}

// Rewrites the E of scientific notation as a multiplication by a power of ten: 3 E 5 becomes 3 *
// 10 ^ ( 5 ). The letter must stand between a number and a number or a minus with a number, so a
// variable named E elsewhere is untouched.
void VmrEquation::expandScientific(VmrTokenList &list)
{
    for (int i = list.size() - 2; i >= 1; --i) {
        VmrToken *t = list.tokenAt(i);
        for (VmrTokenList &c : t->children)
            expandScientific(c);
        if (t->type != TokLetter || t->text() != QLatin1String("E")
            || list.typeAt(i - 1) != TokNumber)
            continue;
        int expEnd;
        if (list.typeAt(i + 1) == TokNumber)
            expEnd = i + 1;
        else if (list.typeAt(i + 1) == TokMinus && list.typeAt(i + 2) == TokNumber)
            expEnd = i + 2;
        else
            continue;
        // The E token itself is reused as the times sign, so index i keeps its place. The inserts
        // after it run from right to left: first the exponent brackets, then the marker, and last
        // the ten, which pushes the marker to i + 2.
        t->set(TokTimes, QStringLiteral("*"), 0);
        insertBracket(list, expEnd + 1, TokClose);
        insertBracket(list, i + 1, TokOpen);
        list.insertNew(i + 1, TokSuperscript, pool);
        VmrToken *ten = pool.createToken(TokNumber);
        ten->setText(QStringLiteral("10"));
        list.insert(i + 1, ten);
    }
}

// Decides whether a letter C or P is an operator by its neighbours: 5 C 2 and n P r qualify, A C B
// does not. It has to run before groupInfixOperands, which looks for the types set here.
void VmrEquation::markCombinations(VmrTokenList &list)
{
    auto lowerWord = [](const VmrToken *t) {
        return t && t->type == TokLetter && isLowercaseWord(t->text()) && !t->text().isEmpty();
    };
    // The first and last tokens are left out, so both neighbours exist and can be used without a
    // null test.
    for (int i = list.size() - 2; i >= 1; --i) {
        VmrToken *t = list.tokenAt(i);
        for (VmrTokenList &c : t->children)
            markCombinations(c);
        if (t->type != TokLetter
            || (t->text() != QLatin1String("C") && t->text() != QLatin1String("P")))
            continue;
        const VmrToken *r = list.tokenAt(i + 1);
        const VmrToken *l = list.tokenAt(i - 1);
        const bool rightOk = r->type == TokNumber || r->type == TokOpen || lowerWord(r);
        const bool leftOk = l->type == TokNumber || l->type == TokClose || lowerWord(l);
        if (rightOk && leftOk) {
            if (t->text() == QLatin1String("C"))
                t->set(TokCombination, QStringLiteral("C"), 0);
            else
                t->set(TokPermutation, QStringLiteral("P"), 0);
        }
    }
}

// Joins exactly two adjacent single capitals, as in AB. In ABC neither A with B nor B with C is
// joined, because a third capital stands next to either pair.
void VmrEquation::joinPointPairs(VmrTokenList &list)
{
    for (int i = 0; i + 1 < list.size(); ++i) {
        VmrToken *a = list.tokenAt(i);
        VmrToken *b = list.tokenAt(i + 1);
        if (!isSingleCapital(a) || !isSingleCapital(b))
            continue;
        if (isSingleCapital(list.tokenAt(i - 1)) || isSingleCapital(list.tokenAt(i + 2)))
            continue;
        a->set(TokPointPair, a->text() + b->text(), 0);
        list.removeAt(i + 1);
    }
}

// Chooses which letters are set upright. Mode 1 infers it from the letters in the list, mode 2
// reads a flag per letter, and other modes change nothing. Child lists are judged on their own, so
// an equals sign in the parent has no influence inside them.
void VmrEquation::classifyLetters(VmrTokenList &list, const VmrOptions &o)
{
    if (o.letterStyleMode == 1) {
        bool seenEquals = false;
        bool seenUnit = false;
        bool ruledOut = false;
        for (const VmrToken *t : list.tokens) {
            if (t->type == TokEquals) {
                seenEquals = true;
            } else if (t->type == TokLetter) {
                const QString s = t->text();
                // Mode 1 treats i, j and k as unit vectors unless something speaks against it. In
                // v = 2 i + 3 j the v comes before the equals sign and does no harm, but x, y, z
                // or Z anywhere, or another letter after the equals sign, rules it out.
                if (s == QLatin1String("x") || s == QLatin1String("y") || s == QLatin1String("z")
                    || s == QLatin1String("Z"))
                    ruledOut = true;
                else if (s == QLatin1String("i") || s == QLatin1String("j") || s == QLatin1String("k"))
                    seenUnit = true;
                else if (seenEquals)
                    ruledOut = true;
            }
        }
        // Once the list qualifies, its single lowercase letters become upright, not just i, j and
        // k. In the example above v changes too.
        if (seenUnit && !ruledOut)
            for (VmrToken *t : list.tokens)
                if (t->type == TokLetter && t->text().size() == 1 && isLowerLetter(t->text().at(0)))
                    t->set(TokUprightLetter, t->text(), t->style);
    } else if (o.letterStyleMode == 2) {
        for (VmrToken *t : list.tokens) {
            if (t->type != TokLetter || t->text().isEmpty())
                continue;
            const QChar c = t->text().at(0);
            // The range test must come first, as it keeps the index into the flags between 0 and
            // 25. Just the first character of the token is looked at.
            if (isLowerLetter(c) && o.uprightLetters[c.unicode() - 'a'])
                t->set(TokUprightLetter, t->text(), t->style);
        }
    } else {
        return;
    }
    for (VmrToken *t : list.tokens)
        for (VmrTokenList &c : t->children)
            classifyLetters(c, o);
}

// ---------------------------------------------------------------- tree building passes

void VmrEquation::attachDecorations(VmrTokenList &list)
{
    for (int e = list.size() - 1; e >= 1; --e) {
        VmrToken *d = list.tokenAt(e);
        for (VmrTokenList &c : d->children)
            attachDecorations(c);
        if (d->type != TokDecoration)
            continue;
        VmrToken *p = list.tokenAt(e - 1);
        if (p->type == TokLetter || p->type == TokGreek) {
            list.removeAt(e - 1);
            d->children[0].append(p);
            // Removing the letter before it moved the decoration one place left, and e has to
            // follow.
            --e;
        } else if (d->text() == QLatin1String("_")
                   && (p->type == TokNumber
                       || (p->type == TokLiteral && p->text() == QLatin1String(".")))
                   && list.typeAt(e + 1) == TokNumber) {
            d->children[0].append(list.tokenAt(e + 1));
            // The decorated number now belongs to the decoration, so it is taken out of this list.
            // It stood to the right, so e is unchanged.
            list.removeAt(e + 1);
        } else if (p->type == TokNumber) {
            const QString s = p->text();
            // A plain number is decorated on its last digit alone: 123 is split into 12, which
            // stays in the list, and a new token 3 under the decoration.
            VmrToken *last = pool.createToken(TokNumber);
            last->setText(s.right(1));
            p->setText(s.left(s.size() - 1));
            d->children[0].append(last);
        } else if (p->type == TokDecoration) {
            VmrToken *sp = pool.createToken(TokSpace);
            sp->setText(QStringLiteral(" "));
            // Directly after another decoration there is no symbol to take, so a space is used as
            // the operand.
            d->children[0].clear();
            d->children[0].append(sp);
        }
    }
}

// Turns markers into nodes from the right, so an inner power inside an exponent is already a node
// when the outer one takes its operand. There is no descent into child lists here, unlike
// buildSubscripts.
void VmrEquation::buildSuperscripts(VmrTokenList &list)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        VmrToken *t = list.tokenAt(i);
        if (!isMarker(t, TokSuperscript))
            continue;
        // Clearing the text is what turns the marker into a node: isMarker refuses it from now on,
        // and groupPoweredGroups recognises it.
        t->set(TokSuperscript, QString(), 0);
        takeOperand(list, i, t->children[0], false);
    }
}

// Gives an arrow the single number or letter after it, or a bracket group with its brackets
// hidden. The child lists are visited after that, so arrows inside the operand just taken are
// covered as well.
void VmrEquation::attachArrowOperands(VmrTokenList &list)
{
    if (list.size() <= 1)
        return;
    for (int i = list.size() - 1; i >= 0; --i) {
        VmrToken *t = list.tokenAt(i);
        if (t->type == TokArrowRight || t->type == TokArrowLeft || t->type == TokArrowBoth) {
            const int n = list.typeAt(i + 1);
            if (n == TokNumber || n == TokGreek || n == TokLetter) {
                t->children[0].append(list.tokenAt(i + 1));
                list.removeAt(i + 1);
            } else if (n == TokOpen) {
                takeOperand(list, i, t->children[0], true);
            }
        }
        for (VmrTokenList &c : t->children)
            attachArrowOperands(c);
    }
}

// Works like buildSuperscripts but also enters child lists, because markers may by now sit inside
// nodes built earlier.
void VmrEquation::buildSubscripts(VmrTokenList &list)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        VmrToken *t = list.tokenAt(i);
        for (VmrTokenList &c : t->children)
            buildSubscripts(c);
        if (!isMarker(t, TokSubscript))
            continue;
        t->set(TokSubscript, QString(), 0);
        takeOperand(list, i, t->children[0], false);
    }
}

void VmrEquation::buildSquareRoots(VmrTokenList &list)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        VmrToken *t = list.tokenAt(i);
        for (VmrTokenList &c : t->children)
            buildSquareRoots(c);
        // A filled child list means the root was built before. Without this test a repeated visit
        // would take the next tokens as well.
        if (t->type != TokSquareRoot || !t->children[0].isEmpty())
            continue;
        takeOperand(list, i, t->children[0], true);
        t->dirty = true;
    }
}

// Child list 0 receives the radicand from the right, list 1 the root index from the bracket group
// on the left. The right side is taken first because that leaves i and the positions on its left
// unchanged.
void VmrEquation::buildRoots(VmrTokenList &list)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        VmrToken *t = list.tokenAt(i);
        for (VmrTokenList &c : t->children)
            buildRoots(c);
        if (t->type != TokRoot || !t->children[0].isEmpty() || !t->children[1].isEmpty())
            continue;
        takeOperand(list, i, t->children[0], true);
        if (list.typeAt(i - 1) == TokClose) {
            const int o = list.matchingOpen(i - 1);
            if (o >= 0) {
                hide(list, o);
                hide(list, i - 1);
                list.takeRange(o, i - 1, t->children[1]);
                i = o; // the node moved to o
            }
        }
        t->dirty = true;
    }
}

// Fills three child lists: 0 for the lower limit or sole argument, 1 for the upper limit, 2 for
// the operand of integrals, sums and products. In sum(i=1,n) k these receive i=1, n and k.
void VmrEquation::buildBigOperators(VmrTokenList &list)
{
    auto takesOperand = [](const QString &s) {
        return s == QLatin1String("int") || s == QLatin1String("sigma") || s == QLatin1String("sum")
            || s == QLatin1String("product");
    };
    for (int u = list.size() - 1; u >= 0; --u) {
        VmrToken *t = list.tokenAt(u);
        for (VmrTokenList &c : t->children)
            buildBigOperators(c);
        if (t->type != TokBigOperator)
            continue;
        const QString name = t->text();
        bool limits = false;
        // Just a visible bracket holds limits. One with empty text was inserted by a grouping pass
        // and merely delimits an operand.
        if (list.typeAt(u + 1) == TokOpen && !list.textAt(u + 1).isEmpty()) {
            limits = true;
            const int v = list.matchingClose(u + 1);
            const int w = v >= 0 ? v - 1 : list.size() - 1;
            for (VmrTokenList &c : t->children)
                c.clear();
            // the operand after the brackets first, so the indices before it hold
            if (takesOperand(name) && v >= 0) {
                int s = v + 1;
                // One space after the limits is skipped; the next space ends the operand.
                if (list.typeAt(s) == TokSpace)
                    ++s;
                int e = s;
                while (e < list.size() && list.typeAt(e) != TokSpace)
                    ++e;
                list.takeRange(s, e - 1, t->children[2]);
            }
            int sep = -1;
            // The search runs from the right, so the last separator divides the limits and earlier
            // ones remain in the lower limit.
            for (int k = w; k >= u + 2; --k)
                if (list.typeAt(k) == TokSeparator) {
                    sep = k;
                    break;
                }
            if (sep >= 0) {
                for (int k = u + 2; k < sep; ++k)
                    t->children[0].append(list.tokenAt(k));
                for (int k = sep + 1; k <= w; ++k)
                    t->children[1].append(list.tokenAt(k));
            } else {
                for (int k = u + 2; k <= w; ++k)
                    t->children[0].append(list.tokenAt(k));
            }
            if (name == QLatin1String("lim")) {
                VmrTokenList &lower = t->children[0];
                const int lt = lower.typeAt(lower.size() - 1);
                // For a one-sided limit such as 0+ the final sign is replaced by a superscript
                // node holding that sign, so it is raised rather than read as an operator without
                // a right side.
                if (lt == TokPlus || lt == TokMinus) {
                    VmrToken *sup = pool.createToken(TokSuperscript);
                    sup->appendChild(lt, pool);
                    lower.tokens[lower.size() - 1] = sup;
                }
            }
            for (VmrTokenList &c : t->children)
                buildBigOperators(c);
            const int end = v >= 0 ? v : list.size() - 1;
            // The limit tokens were just copied into the child lists above, so the whole bracket
            // group is now dropped from this list in one go, from u + 1 through end.
            list.tokens.remove(u + 1, end - u);
        }
        if ((name == QLatin1String("box") || name == QLatin1String("so")) && t->children[0].isEmpty()) {
            VmrToken *sp = pool.createToken(TokSpace);
            sp->setText(QStringLiteral(" "));
            t->children[0].append(sp);
        }
        // Without bracketed limits the operand runs to the next space. It also stops at a closing
        // bracket that was not opened inside the run: in ( int x ) the last bracket belongs to the
        // surrounding group and must stay there.
        if (!limits && takesOperand(name) && t->children[2].isEmpty()) {
            int s = u + 1;
            if (list.typeAt(s) == TokSpace)
                ++s;
            int e = s;
            int level = 0;
            while (e < list.size()) {
                const int k = list.typeAt(e);
                if (k == TokSpace || (k == TokClose && level == 0))
                    break;
                if (k == TokOpen)
                    ++level;
                else if (k == TokClose)
                    --level;
                ++e;
            }
            list.takeRange(s, e - 1, t->children[2]);
        }
        t->dirty = true;
    }
}

// Shared by operators that have just a right operand; type selects which is built. Nodes whose
// child list 0 is already filled are passed over.
void VmrEquation::buildPrefixNodes(VmrTokenList &list, int type)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        VmrToken *t = list.tokenAt(i);
        for (VmrTokenList &c : t->children)
            buildPrefixNodes(c, type);
        if (t->type != type || !t->children[0].isEmpty())
            continue;
        t->set(type, QString(), 0);
        takeOperand(list, i, t->children[0], true);
    }
}

// Same scheme as buildRoots for a given operator type: list 0 holds the right operand and list 1
// the left. Missing operands are replaced by a space, so both lists end up with content.
void VmrEquation::buildInfixNodes(VmrTokenList &list, int type)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        VmrToken *t = list.tokenAt(i);
        for (VmrTokenList &c : t->children)
            buildInfixNodes(c, type);
        if (t->type != type || !t->children[0].isEmpty() || !t->children[1].isEmpty())
            continue;
        takeOperand(list, i, t->children[0], true);
        if (i > 0 && list.typeAt(i - 1) == TokClose) {
            const int o = list.matchingOpen(i - 1);
            if (o >= 0) {
                hide(list, o);
                hide(list, i - 1);
                list.takeRange(o, i - 1, t->children[1]);
                // The left operand has left the list, so the node now stands at o and the loop
                // must go on from there.
                i = o;
            }
        }
        VmrTokenList &r = t->children[0];
        // An empty bracket pair is what groupInfixOperands leaves for a missing right operand. The
        // space goes between the two brackets, so the pair stays intact for the group pass.
        if (r.size() == 2 && r.typeAt(0) == TokOpen && r.typeAt(1) == TokClose) {
            VmrToken *sp = pool.createToken(TokSpace);
            sp->setText(QStringLiteral(" "));
            r.insert(1, sp);
        }
        if (t->children[1].isEmpty()) {
            VmrToken *sp = pool.createToken(TokSpace);
            sp->setText(QStringLiteral(" "));
            t->children[1].append(sp);
        }
        t->dirty = true;
    }
}

// Replaces the brackets, operands and operator that bracketOperands laid out with one node. For (
// ( 1 ) / ( 2 ) ) the slash is at 4, the operands span 1 to 3 and 5 to 7, and tokens 0 to 8 give
// way to a fraction. List 0 is the left operand here, unlike in buildInfixNodes.
void VmrEquation::buildBinaryNodes(VmrTokenList &list, int type)
{
    for (int d = list.size() - 1; d >= 0; --d) {
        VmrToken *op = list.tokenAt(d);
        if (op->type != type) {
            for (VmrTokenList &c : op->children)
                buildBinaryNodes(c, type);
            continue;
        }
        // Operands as bracketOperands left them: a bracket group, or a single node that
        // an inner operator of the same kind made from its own enclosing pair.
        int lo = d;
        if (list.typeAt(d - 1) == TokClose)
            lo = list.matchingOpen(d - 1) >= 0 ? list.matchingOpen(d - 1) : d;
        else if (d > 0 && list.typeAt(d - 1) != TokOpen)
            lo = d - 1;
        int ro = d;
        if (list.typeAt(d + 1) == TokOpen)
            ro = list.matchingClose(d + 1) >= 0 ? list.matchingClose(d + 1) : d;
        else if (d + 1 < list.size() && list.typeAt(d + 1) != TokClose)
            ro = d + 1;
        // The enclosing pair that bracketOperands put around both operands.
        int first = lo;
        int last = ro;
        // The outer pair is removed just when it closes right after the right operand. Otherwise
        // the bracket before lo belongs to something larger and stays.
        if (list.typeAt(lo - 1) == TokOpen && list.matchingClose(lo - 1) == ro + 1) {
            first = lo - 1;
            last = ro + 1;
        }
        VmrToken *node = type == TokSlash ? pool.createToken(TokFraction) : pool.createToken(TokStack);
        if (type == TokSlash)
            node->setText(QStringLiteral("/"));
        for (int k = lo; k < d; ++k)
            node->children[0].append(list.tokenAt(k));
        for (int k = d + 1; k <= ro; ++k)
            node->children[1].append(list.tokenAt(k));
        list.tokens.remove(first, last - first + 1);
        list.insert(first, node);
        // The left operand had not been visited yet when it moved into the node, so operators of
        // the same type inside it are built here.
        for (VmrTokenList &c : node->children)
            buildBinaryNodes(c, type);
        if (type == TokSlash) {
            // A slash fraction gets a fresh pair, so an operator next to it sees a bracket group
            // as its operand. Stack nodes stay bare, which is why the operand search above also
            // accepts a single node.
            insertBracket(list, first + 1, TokClose);
            insertBracket(list, first, TokOpen);
            d = first + 1; // the loop steps to the opening bracket's left
        } else {
            d = first;
        }
    }
}

// Replaces bracket pairs by group nodes, working from the innermost outwards, so the contents of a
// pair are free of open brackets when it is converted. Child lists come first.
void VmrEquation::buildGroups(VmrTokenList &list)
{
    for (VmrToken *t : list.tokens)
        for (VmrTokenList &c : t->children)
            buildGroups(c);
    for (;;) {
        const QPair<int, int> pr = list.innermostPair(0);
        const int o = pr.first;
        const int c = pr.second;
        if (o < 0)
            break;
        VmrToken *g = pool.createToken(TokGroup);
        // The group remembers both bracket texts around a comma: "(,)" for visible round brackets,
        // "," for an invisible pair. A missing closing bracket leaves the part after the comma
        // empty, and the group then extends to the end of the list.
        g->setText(list.textAt(o) + QLatin1Char(',') + (c >= 0 ? list.textAt(c) : QString()));
        const int last = c >= 0 ? c - 1 : list.size() - 1;
        for (int k = o + 1; k <= last; ++k)
            g->children[0].append(list.tokenAt(k));
        if (g->children[0].isEmpty()) {
            VmrToken *sp = pool.createToken(TokSpace);
            sp->setText(QStringLiteral(" "));
            g->children[0].append(sp);
        }
        const int removeEnd = c >= 0 ? c : list.size() - 1;
        list.tokens.remove(o, removeEnd - o + 1);
        list.insert(o, g);
    }
}

// An underscore decoration after a group is folded into the group's style and its token removed.
// The bracket text is cleared at the same time, so the bar takes the place of the brackets.
void VmrEquation::applyGroupBars(VmrTokenList &list)
{
    for (int i = list.size() - 1; i >= 1; --i) {
        VmrToken *d = list.tokenAt(i);
        if (d->type == TokDecoration && d->text() == QLatin1String("_")
            && list.typeAt(i - 1) == TokGroup) {
            VmrToken *g = list.tokenAt(i - 1);
            g->set(TokGroup, QString(), 4);
            list.removeAt(i);
        }
    }
}

// A group that begins with a letter and its subscript loses its bracket text. This needs finished
// groups and subscript nodes, so it belongs after buildGroups and buildSubscripts.
void VmrEquation::hideSubscriptGroupBrackets(VmrTokenList &list)
{
    for (VmrToken *t : list.tokens) {
        if (t->type == TokGroup && t->children[0].typeAt(0) == TokLetter
            && t->children[0].typeAt(1) == TokSubscript)
            t->setText(QString());
        hideSubscriptGroupBrackets(t->children[0]);
    }
}

// Moves a two-row stack that directly follows a group into the group's child list 1, lower row
// first and upper row second, and removes the stack from the list. Nested groups are done first.
void VmrEquation::attachGroupLimits(VmrTokenList &list)
{
    for (VmrToken *t : list.tokens)
        attachGroupLimits(t->children[0]);
    for (int i = 0; i + 1 < list.size(); ++i) {
        VmrToken *g = list.tokenAt(i);
        VmrToken *s = list.tokenAt(i + 1);
        if (g->type != TokGroup || s->type != TokStack || s->stackRowCount() != 2)
            continue;
        VmrToken *q = s->children[0].tokenAt(0);
        if (q && (q->type == TokGroup || q->type == TokFraction)) {
            // The upper row is unwrapped in place: a leading superscript is replaced by the first
            // token inside it, and if that is a group, by the first token of that group.
            VmrToken *r = q->children[0].tokenAt(0);
            if (r && r->type == TokSuperscript && r->children[0].tokenAt(0)) {
                r = r->children[0].tokenAt(0);
                q->children[0].tokens[0] = r;
            }
            if (r && r->type == TokGroup && r->children[0].tokenAt(0))
                q->children[0].tokens[0] = r->children[0].tokenAt(0);
        } else {
            // An upper row that starts with neither a group nor a fraction is not attached; the
            // group then receives just the lower row.
            q = nullptr;
        }
        VmrToken *lower = s->children[1].tokenAt(0);
        if (q)
            q->retype(TokFraction, TokSmallFraction);
        if (lower)
            lower->retype(TokFraction, TokSmallFraction);
        g->children[1].clear();
        if (lower)
            g->children[1].append(lower);
        if (q)
            g->children[1].append(q);
        g->dirty = true;
        list.removeAt(i + 1);
    }
}

// Collects neighbouring stacks into one matrix node, with a stack as one column. Spaces between
// the stacks belong to the run and are copied into the matrix list as separators.
void VmrEquation::buildMatrices(VmrTokenList &list, int minColumns)
{
    for (VmrToken *t : list.tokens)
        for (VmrTokenList &c : t->children)
            buildMatrices(c, minColumns);
    for (int i = 0; i < list.size(); ++i) {
        if (list.typeAt(i) != TokStack)
            continue;
        int j = i;
        while (j < list.size() && (list.typeAt(j) == TokStack || isSpace(list.typeAt(j))))
            ++j;
        // The length counts spaces as well as stacks, and it must be greater than minColumns, not
        // equal to it.
        const int runLength = j - i;
        if (runLength <= minColumns)
            continue;
        int rows = 0;
        for (int k = i; k < j; ++k)
            rows = qMax(rows, list.tokenAt(k)->stackRowCount());
        // Rows beyond Vmr_MATRIX_MAX are dropped, both in this height and in the per-column count
        // below.
        rows = qMin(rows, Vmr_MATRIX_MAX);
        VmrToken *m = pool.createToken(TokMatrix);
        for (int k = i; k < j; ++k) {
            VmrToken *t = list.tokenAt(k);
            if (t->type == TokStack) {
                const int count = qMin(t->stackRowCount(), Vmr_MATRIX_MAX);
                for (int r = 0; r < count; ++r)
                    if (VmrToken *row = t->stackRow(r))
                        m->children[0].append(row);
                // Shorter columns are filled with empty groups to the height of the tallest one.
                // Next to a column of three rows, a column of two gets one filler, so the entries
                // stay aligned in the flat list.
                for (int r = count; r < rows; ++r)
                    m->children[0].append(pool.createToken(TokGroup));
            } else {
                m->children[0].append(t);
            }
        }
        list.tokens.remove(i, runLength);
        list.insert(i, m);
    }
}

// Recognises a whole number, a space and a numeric fraction, as in 1 1/2, and marks them to be
// shown together as a mixed number.
void VmrEquation::buildMixedNumbers(VmrTokenList &list, const VmrOptions &o)
{
    for (int i = list.size() - 3; i >= 0; --i) {
        VmrToken *n = list.tokenAt(i);
        VmrToken *sp = list.tokenAt(i + 1);
        VmrToken *f = list.tokenAt(i + 2);
        if (n->type != TokNumber || !isSpace(sp->type))
            continue;
        // buildBinaryNodes puts a pair around slash fractions and buildGroups makes a group of it,
        // so the fraction may sit one level down.
        if (f->type == TokGroup && f->children[0].typeAt(0) == TokFraction)
            f = f->children[0].tokenAt(0);
        if (f->type != TokFraction)
            continue;
        const double v = parseNumber(n->text(), false);
        // The number must be whole to within 1e-8, so 1.5 1/2 is not a mixed number. Writing the
        // test as a negated comparison also rejects a NaN.
        if (!(v - std::floor(v) <= 1e-8))
            continue;
        if (!f->children[0].isAllNumbers() || !f->children[1].isAllNumbers())
            continue;
        // The option decides which partner is changed: either the whole number gets its own type,
        // or the fraction becomes a small one.
        if (o.mixedWholeType)
            n->set(TokMixedWhole, n->text(), n->style);
        else
            f->retype(TokFraction, TokSmallFraction);
        // The space is neutralised rather than removed, so the indices of the running scan stay
        // valid.
        sp->set(TokNone, QString(), 0);
    }
    for (VmrToken *t : list.tokens)
        for (VmrTokenList &c : t->children)
            buildMixedNumbers(c, o);
}
