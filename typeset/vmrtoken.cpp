/*
 * Edits and queries the tree of tokens behind one typeset equation. A list holds plain pointers to
 * tokens, and each token has three child lists of its own, so tree-wide work such as marking dirty
 * or setting depth and scale recurses from list to token and back. New tokens come from the
 * factory, which keeps every one it made until reset. Taking a token out of a list therefore frees
 * nothing, while a reset leaves any list still filled with dangling pointers.
 */
#include "vmrtoken.h"

// ---------------------------------------------------------------- VmrTokenList

VmrToken *VmrTokenList::tokenAt(int i) const
{
    return (i >= 0 && i < tokens.size()) ? tokens.at(i) : nullptr;
}

// Returns 0 (TokNone) outside the list, so neighbours can be compared without a bounds check.
int VmrTokenList::typeAt(int i) const
{
    const VmrToken *t = tokenAt(i);
    return t ? t->type : 0;
}

QString VmrTokenList::textAt(int i) const
{
    const VmrToken *t = tokenAt(i);
    return t ? t->text() : QString();
}

// Nesting is tracked by a level that must fall back to 0: in "( ( x ) )" index 0 gives levels 1,
// 2, 2, 1, 0 and returns 4. A token that is not an opening bracket is its own match and returns i;
// -1 means a bad index or an unclosed bracket.
int VmrTokenList::matchingClose(int i) const
{
    if (i < 0 || i >= tokens.size())
        return -1;
    if (tokens.at(i)->type != TokOpen)
        return i;
    int level = 0;
    for (int j = i; j < tokens.size(); ++j) {
        const int t = tokens.at(j)->type;
        if (t == TokOpen)
            ++level;
        else if (t == TokClose && --level == 0)
            return j;
    }
    return -1;
}

// Mirror of matchingClose, except that a token that is not a closing bracket yields -1 instead of
// its own index.
int VmrTokenList::matchingOpen(int i) const
{
    if (i < 0 || i >= tokens.size() || tokens.at(i)->type != TokClose)
        return -1;
    int level = 0;
    for (int j = i; j >= 0; --j) {
        const int t = tokens.at(j)->type;
        if (t == TokClose)
            ++level;
        else if (t == TokOpen && --level == 0)
            return j;
    }
    return -1;
}

// The first close met after an open ends the search, and the latest open before it is its partner:
// "( a ( b ) )" from 0 gives (2, 4). Closes before any open are skipped. Without a close the
// second value is -1, and the first is the last open seen, or -1.
QPair<int, int> VmrTokenList::innermostPair(int from) const
{
    int open = -1;
    for (int j = qMax(0, from); j < tokens.size(); ++j) {
        const int t = tokens.at(j)->type;
        if (t == TokOpen)
            open = j;
        else if (t == TokClose && open >= 0)
            return qMakePair(open, j);
    }
    return qMakePair(open, -1);
}

VmrToken *VmrTokenList::insertNew(int i, int type, VmrTokenFactory &pool)
{
    VmrToken *t = pool.createToken(type);
    if (type == TokSuperscript)
        t->setText(QStringLiteral("^"));
    insert(i, t);
    return t;
}

void VmrTokenList::insert(int i, VmrToken *token)
{
    tokens.insert(qBound(0, i, tokens.size()), token);
}

void VmrTokenList::removeAt(int i)
{
    if (i >= 0 && i < tokens.size())
        tokens.removeAt(i);
}

// Cuts characters start..end (both inclusive) out of token i: "abcdef" with 2 and 3 becomes "ab",
// "cd", "ef". The list grows by two, so later indices shift by 2. The outer parts may be empty;
// removeEmptyRaw drops those of type TokRawText.
void VmrTokenList::splitToken(int i, int start, int end, int type, VmrTokenFactory &pool,
                              const QString &text)
{
    VmrToken *t = tokenAt(i);
    if (!t)
        return;
    const QString s = t->text();
    VmrToken *left = pool.createToken(t->type);
    left->setText(s.left(start));
    VmrToken *right = pool.createToken(t->type);
    right->setText(end + 1 < s.size() ? s.mid(end + 1) : QString());
    // The existing token becomes the middle part, so pointers to it now mean the cut-out piece.
    // This must follow the creation of left and right, which copy its old type.
    t->set(type, text.isEmpty() ? s.mid(start, end - start + 1) : text, 0);
    tokens[i] = left;
    tokens.insert(i + 1, t);
    tokens.insert(i + 2, right);
}

void VmrTokenList::removeEmptyRaw()
{
    // Runs backwards so that a removal does not shift the indices still to be visited.
    for (int i = tokens.size() - 1; i >= 0; --i)
        if (tokens.at(i)->type == TokRawText && tokens.at(i)->text().isEmpty())
            tokens.removeAt(i);
}

// For a, b, space, space, c the calls are cell a (0, 0), cell b (1, 0), separator (false, 1),
// separator (true, 1), cell c (0, 1). A separator at the very start also advances the column,
// leaving column 0 without cells.
void VmrTokenList::forEachMatrixCell(const std::function<void(VmrToken *, int, int)> &cell,
                                     const std::function<void(bool, int)> &separator) const
{
    int column = 0;
    int row = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        VmrToken *t = tokens.at(i);
        if (t->type == TokSpace || t->type == TokJoin) {
            const bool repeated = i > 0 && (typeAt(i - 1) == TokSpace || typeAt(i - 1) == TokJoin);
            if (!repeated) {
                ++column;
                row = 0;
            }
            if (separator)
                separator(repeated, column);
            continue;
        }
        cell(t, row, column);
        ++row;
    }
}

// An empty list counts as all numbers, so groups with empty child lists pass.
bool VmrTokenList::isAllNumbers() const
{
    for (const VmrToken *t : tokens) {
        if (t->type != TokNumber && t->type != TokGroup)
            return false;
        for (const VmrTokenList &c : t->children)
            if (!c.isAllNumbers())
                return false;
    }
    return true;
}

void VmrTokenList::markAllDirty()
{
    dirty = true;
    for (VmrToken *t : tokens) {
        t->dirty = true;
        for (VmrTokenList &c : t->children)
            c.markAllDirty();
    }
}

void VmrTokenList::takeRange(int first, int last, VmrTokenList &target)
{
    first = qMax(0, first);
    // With 5 tokens, a request for 3..9 is cut to 3..4 and moves two.
    last = qMin(last, tokens.size() - 1);
    if (last < first)
        return;
    for (int j = first; j <= last; ++j)
        target.tokens.append(tokens.at(j));
    tokens.remove(first, last - first + 1);
}

// ---------------------------------------------------------------- VmrToken

void VmrToken::set(int t, const QString &s, int st)
{
    type = t;
    m_text = s;
    style = st;
    dirty = true;
}

// Only child lists 0 and 1 are visited; tokens in list 2 keep their depth.
void VmrToken::setDepth(int d)
{
    depth = d;
    const int inner = type == TokSmallFraction ? d + 1 : d;
    for (int c = 0; c < 2; ++c)
        for (VmrToken *t : children[c].tokens)
            t->setDepth(inner);
}

// Steps add up on the way down: a superscript at step 0 gives its children 1, and a superscript
// among those passes on 2. List 2 always receives this token's own step.
void VmrToken::setScale(double step)
{
    scale = step;
    double s0 = step, s1 = step, s2 = step;
    switch (type) {
    case TokSuperscript:
        s0 = s1 = step + 1;
        break;
    case TokSubscript:
        s0 = s1 = step + 1.5;
        break;
    case TokBigOperator:
        // A big operator's text decides which of its lists get a larger step, so the text must be
        // set before this runs.
        if (m_text == QLatin1String("@")) {
            s0 = step + 1.25;
            s1 = step + 1;
        } else if (m_text == QLatin1String("box") || m_text == QLatin1String("so")) {
            s1 = step + 1;
        } else {
            s0 = s1 = step + 1;
        }
        break;
    case TokRoot:
    case TokGroup:
        s1 = step + 1;
        break;
    case TokPermutation:
    case TokCombination:
        s0 = s1 = step + 1;
        break;
    default:
        break;
    }
    for (VmrToken *t : children[0].tokens)
        t->setScale(s0);
    for (VmrToken *t : children[1].tokens)
        t->setScale(s1);
    for (VmrToken *t : children[2].tokens)
        t->setScale(s2);
}

VmrToken *VmrToken::appendChild(int t, VmrTokenFactory &pool)
{
    VmrToken *c = pool.createToken(t);
    if (t == TokSuperscript)
        c->setText(QStringLiteral("^"));
    else if (t == TokPlus)
        c->setText(QStringLiteral("+"));
    else if (t == TokMinus)
        c->setText(QStringLiteral("-"));
    children[0].append(c);
    return c;
}

// A from of 0 is a special case: it changes this token whatever its type and leaves the children
// alone. Otherwise every match in the subtree changes.
void VmrToken::retype(int from, int to)
{
    if (from == 0) {
        type = to;
        return;
    }
    if (type == from)
        type = to;
    for (VmrTokenList &c : children)
        for (VmrToken *t : c.tokens)
            t->retype(from, to);
}

int VmrToken::stackRowCount() const
{
    // Rows nest down child list 1; walk the chain without recursion.
    if (type != TokStack || children[1].isEmpty())
        return 0;
    // A stack whose list 1 is filled has at least two rows, and each further stack at the head of
    // list 1 adds one: stack(a, stack(b, c)) gives 3.
    int count = 2;
    const VmrToken *s = children[1].tokenAt(0);
    while (s->type == TokStack) {
        if (s->children[1].isEmpty())
            return count - 1;
        ++count;
        s = s->children[1].tokenAt(0);
    }
    return count;
}

// Returns the first token of row n, counted from 0, or null when there is none.
VmrToken *VmrToken::stackRow(int n) const
{
    if (type != TokStack)
        return nullptr;
    const int count = stackRowCount();
    // A count of 0 also occurs for a stack with an empty list 1, so it sets no upper limit here;
    // row 0 is then still found in list 0.
    if (n < 0 || (count > 0 && n >= count))
        return nullptr;
    const VmrToken *s = this;
    // The last row has no stack of its own and sits in list 1 of the innermost one. In stack(a,
    // stack(b, c)) row 2 takes one step down and reads c from list 1, while row 1 takes the same
    // step and reads b from list 0.
    if (count > 0 && n == count - 1) {
        for (int k = 0; k < n - 1 && s; ++k)
            s = s->children[1].tokenAt(0);
        return s ? s->children[1].tokenAt(0) : nullptr;
    }
    for (int k = 0; k < n && s; ++k)
        s = s->children[1].tokenAt(0);
    return s ? s->children[0].tokenAt(0) : nullptr;
}

// ---------------------------------------------------------------- VmrTokenFactory

VmrTokenFactory::VmrTokenFactory()
{
    tokens.reserve(100);
}

VmrTokenFactory::~VmrTokenFactory()
{
    reset();
}

// The pool records the token at once and stays its owner, so callers must not delete it.
VmrToken *VmrTokenFactory::createToken(int type)
{
    VmrToken *t = new VmrToken(type);
    tokens.append(t);
    return t;
}

// Tokens are deleted flat from the pool, not through the tree, so a token is freed once even if
// several lists point at it.
void VmrTokenFactory::reset()
{
    qDeleteAll(tokens);
    tokens.clear(); // QVector::clear keeps its room
}
