/*
 * Turns a formula text into a token tree and measures and draws that tree. setText puts the whole
 * text into one raw token, lets tokenize cut typed tokens out of it pass by pass, and has
 * buildTree nest the flat list; when a limit is exceeded, the text is kept as a single raw token
 * instead. The order of the passes decides precedence, because a pass searches only text that is
 * still raw. Tokens belong to the pool, and the root list points at them. size and draw work on
 * the finished tree and measure again when the text or the device resolution changes.
 */
#include "vmrequation.h"

#include <QPaintEngine>
#include <QPainter>

#include "tbnnumbertext.h"

namespace {

// The tab mark counts as a word boundary for word keywords and becomes a token of its own only
// with the tabs option. The no-break space becomes a join token in every mode.
const QChar Vmr_TAB_MARK(0x00BB);
const QChar Vmr_NO_BREAK_SPACE(0x00A0);

// A pass that finds its pattern in a raw token's text reports where it starts and ends
// (inclusive), the token type and the replacement text (empty: the matched characters).
struct RawMatch {
    // A default-built match has start -1, which walkRaw takes as "nothing found", so a finder can
    // return it untouched.
    int start = -1;
    int end = -1;
    int type = 0;
    QString text;
};

} // namespace

VmrEquation::VmrEquation() = default;

VmrEquation::~VmrEquation()
{
    // The list points at pool tokens, so it is emptied before the pool takes them back.
    rootList.clear();
    pool.reset();
}

// ---------------------------------------------------------------- keyword tables

void VmrEquation::buildKeywordTables(const VmrOptions &o)
{
    // The tables outlive a parse. They keep the word lists of the options that built them, and
    // changed lists take effect only when rebuildTables is set.
    if (keywordTablesBuilt && !o.rebuildTables)
        return;
    keywordTablesBuilt = true;

    if (!o.plainMode) {
        macroTable.count = 0;
        macroTable.addFromList(o.macroList, TokRawText, true, '%');
        macroTable.sortLongestFirst();

        powerTable.count = 0;
        powerTable.addFromList(o.powerMacroList, TokRawText, true, ',');
        powerTable.sortLongestFirst();

        arrowTable.count = 0;
        arrowTable.addFromList(QStringLiteral("-->"), TokArrowRight, false, ',');
        arrowTable.addFromList(QStringLiteral("<--"), TokArrowLeft, false, ',');
        arrowTable.addFromList(QStringLiteral("<->"), TokArrowBoth, false, ',');
        arrowTable.sortLongestFirst();

        symbolTable.count = 0;
        symbolTable.addFromList(o.relationList, TokRelation, true, ',');
        symbolTable.addFromList(o.symbolList, TokSymbol, true, ',');
        symbolTable.addFromList(o.numberSetList, TokNumberSet, true, ',');
        symbolTable.addFromList(o.extraSymbolList, TokSymbol2, true, ',');
        symbolTable.addFromList(o.operatorSymbolList, TokOperatorSymbol, true, ',');
        symbolTable.addFromList(QStringLiteral("_and,,_or,,_imp,,_not,,_qed,,_iff,,_nor,"),
                                TokOperatorSymbol, true, ',');

        circledTable.count = 0;
        circledTable.addFromList(o.circledList, TokCircled, true, ',');

        symbolTable.addFromList(o.markList, TokMark, true, ',');
    }

    symbolTable.addFromList(o.greekList, TokGreek, true, ',');

    if (!o.plainMode) {
        symbolTable.addFromList(o.unitList, TokUnit, false, ',');
        symbolTable.addFromList(o.functionList, TokFunction, false, ',');
        symbolTable.addFromList(o.inverseFunctionList, TokInverseFunction, false, ',');
        symbolTable.addFromList(QStringLiteral("sqrt,sr"), TokSquareRoot, false, ',');
        symbolTable.addFromList(QStringLiteral("root"), TokRoot, false, ',');
        if (o.arcs)
            symbolTable.addFromList(QStringLiteral("arc"), TokArc, false, ',');
        if (o.divisions)
            symbolTable.addFromList(QStringLiteral("div"), TokDivision, false, ',');
        symbolTable.addFromList(o.bigOperatorList, TokBigOperator, false, ',');
        symbolTable.addFromList(o.decorationList, TokDecoration, false, ',');
        if (o.plusMinus)
            symbolTable.addFromList(QStringLiteral("+-,177"), TokRawText, true, ',');
        // Two-character brackets have to be cut out as keywords, before tokenize splits at "|" and
        // at the single brackets. Otherwise "|[" would fall apart into a bar and a bracket, and
        // pairBars would count the bar.
        symbolTable.addFromList(QStringLiteral("|[,[|"), TokOpen, false, ',');
        symbolTable.addFromList(QStringLiteral("]|,|]"), TokClose, false, ',');
        symbolTable.addFromList(QStringLiteral("!!"), TokJoin, false, ',');
        symbolTable.addFromList(QStringLiteral(" :, :"), TokRatio, true, ',');
    }

    // Sorting waits until the last list has been added, as both blocks above feed this table. The
    // longest key has to come first, or a short key would win over a longer one that starts with
    // it.
    symbolTable.sortLongestFirst();
    circledTable.sortLongestFirst();
    spareTable.sortLongestFirst();
}

// ---------------------------------------------------------------- tokenizing passes

namespace {

// Walks the raw tokens of a list left to right; find returns the first match in a
// raw text (start -1 for none). Each match is cut out with splitToken and the search
// goes on in the raw text after it. Empty raw tokens are dropped at the end.
template <typename Find>
void walkRaw(VmrTokenList &list, VmrTokenFactory &pool, Find find)
{
    for (int i = 0; i < list.size(); ++i) {
        VmrToken *t = list.tokenAt(i);
        // A token that an earlier pass has typed is never looked at again. This is what makes the
        // order of the calls in tokenize a precedence order.
        if (t->type != TokRawText)
            continue;
        const RawMatch m = find(t->text());
        if (m.start < 0)
            continue;
        list.splitToken(i, m.start, m.end, m.type, pool, m.text);
        // left raw part at i, the match at i + 1, the rest at i + 2: go on with the rest
        ++i;
        // Each split adds two tokens, and tokenize checks the limit only between groups of passes,
        // so a single pass over a long text needs its own stop.
        if (list.size() > Vmr_MAX_TOKENS + 16)
            break;
    }
    // Empty parts must stay until the walk is over, because the index steps above count on three
    // tokens per split.
    list.removeEmptyRaw();
}

bool isWordBoundary(const QString &s, int i)
{
    // Positions before and after the text count as boundaries. findKeyword passes -1 for a key at
    // the very start, and a key next to an already typed token also stands at the end of its raw
    // text.
    if (i < 0 || i >= s.size())
        return true;
    return s.at(i) == QLatin1Char(' ') || s.at(i) == Vmr_TAB_MARK;
}

} // namespace

void VmrEquation::splitQuotes()
{
    // The literal keeps its quote marks, since no replacement text is given. Without a closing
    // quote it runs to the end of the text: in a"bc the match is 1 to 3.
    walkRaw(rootList, pool, [](const QString &s) {
        RawMatch m;
        const int open = s.indexOf(QLatin1Char('"'));
        if (open < 0)
            return m;
        const int close = s.indexOf(QLatin1Char('"'), open + 1);
        m.start = open;
        m.end = close < 0 ? s.size() - 1 : close;
        m.type = TokLiteral;
        return m;
    });
}

namespace {

// The first longest key of table in a raw text; with wordBounded only keys with a
// space, a tab mark or the text's end on both sides count.
RawMatch findKeyword(const VmrKeywordTable &table, const QString &s, bool wordBounded)
{
    RawMatch m;
    for (int p = 0; p < s.size(); ++p) {
        QString rest = s.mid(p);
        // The result is the offset of the key's last character, not its length: a four-letter key
        // found at 2 gives 3, so the match ends at 5 and the character after it is at 6. A
        // negative result means no key starts here.
        const int len = table.matchLength(rest);
        if (len < 0)
            continue;
        // When the key at this position fails the boundary test, the search moves on to the next
        // position; a shorter key starting at the same place is not tried.
        if (wordBounded && (!isWordBoundary(s, p - 1) || !isWordBoundary(s, p + len + 1)))
            continue;
        const VmrKeywordEntry e = table.match(rest);
        m.start = p;
        m.end = p + len;
        m.type = e.type;
        m.text = e.value;
        break;
    }
    return m;
}

} // namespace

// A macro's replacement is raw text; the walk steps over the inserted token, so a
// macro never expands inside its own replacement within this pass.
void VmrEquation::applyKeywords(VmrKeywordTable &table)
{
    walkRaw(rootList, pool, [&table](const QString &s) { return findKeyword(table, s, false); });
}

void VmrEquation::applyWordKeywords(VmrKeywordTable &table)
{
    walkRaw(rootList, pool, [&table](const QString &s) { return findKeyword(table, s, true); });
}

void VmrEquation::splitNumbers()
{
    // The lambda does not capture the object, so the decimal point is copied for it. The member is
    // set by startParse, which has to run before this pass.
    const QChar point = m_decimalPoint;
    walkRaw(rootList, pool, [point](const QString &s) {
        RawMatch m;
        auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
        int p = 0;
        // A number may begin with the decimal point, so with a point as the separator ".5" is one
        // number.
        while (p < s.size() && !isDigit(s.at(p)) && s.at(p) != point)
            ++p;
        if (p >= s.size())
            return m;
        int e = p;
        bool seenPoint = false;
        // A second decimal point ends the number. "1.2.3" gives "1.2", and the walk then finds
        // ".3" in the rest as a number of its own.
        while (e < s.size()) {
            const QChar c = s.at(e);
            if (isDigit(c)) {
                ++e;
            } else if (c == point && !seenPoint) {
                seenPoint = true;
                ++e;
            } else {
                break;
            }
        }
        --e; // inclusive end
        m.start = p;
        // A decimal point with no digit after it becomes a literal. It has to leave here, because
        // the trimming below would put the end before the start.
        if (e == p && s.at(p) == point) {
            m.end = p;
            m.type = TokLiteral;
            return m;
        }
        // For "3." the number is "3"; the point stays in the rest, where the walk turns it into a
        // literal.
        if (s.at(e) == point)
            --e; // a trailing decimal point is not part of the number
        m.end = e;
        m.type = TokNumber;
        return m;
    });
}

void VmrEquation::splitCharacters(const QString &set, int type)
{
    // Each hit is one character long, so "ab" gives two letter tokens. The set is captured by
    // reference, which works because walkRaw has finished before this method returns.
    walkRaw(rootList, pool, [&set, type](const QString &s) {
        RawMatch m;
        for (int p = 0; p < s.size(); ++p) {
            if (set.contains(s.at(p))) {
                m.start = m.end = p;
                m.type = type;
                return m;
            }
        }
        return m;
    });
}

namespace {

// Every "|" token becomes an opening or a closing bracket.
void pairBars(VmrTokenList &list)
{
    // open counts the bars still waiting for a partner, and lastClosed remembers which way the
    // latest bar went.
    int open = 0;
    bool lastClosed = true;
    for (int i = 0; i < list.size(); ++i) {
        VmrToken *t = list.tokenAt(i);
        if (t->type != TokBar)
            continue;
        const int prev = list.typeAt(i - 1);
        const bool afterBar = prev == TokBar
            || ((prev == TokOpen || prev == TokClose) && list.textAt(i - 1) == QLatin1String("|"));
        bool closes;
        // A bar right after another bar goes the same way as that one, unless nothing is open;
        // elsewhere a bar closes whenever one is open. In "||a||" the first bar opens, the second
        // follows it, the third closes after the letter, and the fourth follows the third, which
        // gives two nested pairs.
        if (afterBar)
            closes = open == 0 ? false : lastClosed;
        else
            closes = open > 0;
        // The type changes in place, so the next round sees this bar as a bracket with the text
        // "|", which the test for a preceding bar looks for.
        t->set(closes ? TokClose : TokOpen, QStringLiteral("|"), 0);
        if (closes) {
            --open;
            lastClosed = true;
        } else {
            ++open;
            lastClosed = false;
        }
    }
}

} // namespace

// ---------------------------------------------------------------- parse driver

void VmrEquation::startParse(const QString &t, const VmrOptions &o)
{
    // After the reset the old pointers in the root list must not be used, so the list is cleared
    // at once, before anything reads it.
    pool.reset();
    rootList.clear();
    buildKeywordTables(o);
    options = o;
    text = t;
    const KvLocaleSeparators separators;
    m_decimalPoint = separators.decimalPoint;
    m_listSeparator = o.listSeparator;
    VmrToken *root = pool.createToken(TokRawText);
    root->setText(t);
    rootList.append(root);
}

void VmrEquation::keepRaw()
{
    // Drops whatever the passes have built so far and shows the text unchanged as one token. It
    // reads the text member, so startParse must have stored the text already.
    pool.reset();
    rootList.clear();
    VmrToken *root = pool.createToken(TokRawText);
    root->setText(text);
    rootList.append(root);
}

bool VmrEquation::tokenize(const VmrOptions &o)
{
    // Returning false leaves a partly split list behind; the caller must then call keepRaw. The
    // length is checked before any pass has spent time on the text.
    if (text.size() > Vmr_MAX_TEXT)
        return false;
    auto tooMany = [this]() { return rootList.size() > Vmr_MAX_TOKENS; };
    const bool plain = o.plainMode;

    // 1-4: quotes and keywords
    if (!plain) {
        // Quotes go first so that no later pass changes anything between them.
        if (o.quotes)
            splitQuotes();
        if (o.useMacros)
            applyKeywords(macroTable);
        // Arrows have to be found before the splits at "-", "<" and ">", which would turn "-->"
        // into two minus signs and a greater sign.
        if (o.arrows || o.profile == VmrProfileMaths)
            applyKeywords(arrowTable);
    }
    // Whole-word keys come before the symbol table, whose keys also match inside a word and could
    // cut it up first.
    if (o.wordKeywords) {
        applyWordKeywords(circledTable);
        applyWordKeywords(spareTable);
    }
    applyKeywords(symbolTable);
    if (!plain && o.usePowerMacros)
        applyKeywords(powerTable);
    if (tooMany())
        return false;

    // 5-6: numbers and spaces
    splitNumbers();
    splitCharacters(QStringLiteral(" "), TokSpace);
    splitCharacters(QString(Vmr_NO_BREAK_SPACE), TokJoin);
    if (tooMany())
        return false;

    // 7: brackets and operators
    if (!plain) {
        splitCharacters(QStringLiteral("|"), TokBar);
        pairBars(rootList);
        splitCharacters(QStringLiteral("[{("), TokOpen);
        // The closing shapes and "#" share one type, and so do the opening ones, so nestingTooDeep
        // counts by type and does not compare shapes.
        splitCharacters(QStringLiteral(")}]#"), TokClose);
        splitCharacters(QStringLiteral("+"), TokPlus);
        splitCharacters(QStringLiteral("-"), TokMinus);
        splitCharacters(QStringLiteral("*"), TokTimes);
        splitCharacters(QString(m_listSeparator), TokSeparator);
        splitCharacters(QStringLiteral("&"), TokAmpersand);
        splitCharacters(QStringLiteral("="), TokEquals);
        splitCharacters(QStringLiteral(">"), TokGreater);
        splitCharacters(QStringLiteral("<"), TokLess);
        // This must come before the letter split, which would otherwise claim the "o".
        if (o.ringAsDegree)
            splitCharacters(QStringLiteral("o"), TokDegree);
        if (o.tabs)
            splitCharacters(QString(Vmr_TAB_MARK), TokTab);
    }
    // 8: degree and slash
    if (o.backtickDegree)
        splitCharacters(QString(QChar(0x0060)), TokDegree);
    // Slashes are split in plain mode too, and buildTree makes nodes of them there as well.
    splitCharacters(QStringLiteral("/"), TokSlash);

    // 9: scripts and letters
    if (!plain) {
        splitCharacters(QStringLiteral("^"), TokSuperscript);
        if (o.subscripts)
            splitCharacters(QString(QLatin1Char('\\')) + QChar(0x00A7), TokSubscript);
        // Letters come last and take what no keyword has claimed. Characters outside all the sets
        // remain raw text.
        splitCharacters(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), TokLetter);
    }
    return !tooMany();
}

void VmrEquation::tokenizeOnly(const QString &t, const VmrOptions &o)
{
    // Gives the flat token list without building a tree. The pending flag set below keeps setText
    // from returning early when it is later called with the same text and options.
    startParse(t, o);
    if (!tokenize(o))
        keepRaw();
    reparsePending = true; // not a complete parse
    sizeStale = true;
    rootList.markAllDirty();
}

bool VmrEquation::nestingTooDeep() const
{
    // Tree depth follows the bracket nesting of the flat list and chains of big
    // operators, which nest their operands without brackets.
    int level = 0;
    int deepest = 0;
    int bigOperators = 0;
    for (const VmrToken *t : rootList.tokens) {
        if (t->type == TokOpen)
            deepest = qMax(deepest, ++level);
        else if (t->type == TokClose)
            --level;
        else if (t->type == TokBigOperator)
            ++bigOperators;
    }
    // Brackets count by their deepest level, big operators by their total, since in the worst case
    // each one nests in the one before. "((a)(b))" reaches level 2, although it has three pairs.
    return deepest > Vmr_MAX_NESTING || bigOperators > Vmr_MAX_NESTING;
}

void VmrEquation::buildTree(const VmrOptions &o)
{
    const bool plain = o.plainMode;
    if (!plain) {
        attachDecorations(rootList);
        if (o.scientificE)
            expandScientific(rootList);
        if (o.combinations)
            markCombinations(rootList);
        groupScripts(rootList);
    }
    // 10
    bracketOperands(rootList, TokSlash);
    bracketOperands(rootList, TokAmpersand);
    // The same option guards the separator's buildBinaryNodes call further down, so the two have
    // to be switched together.
    if (o.separatorStacks)
        bracketOperands(rootList, TokSeparator);
    mergeMinusSigns(rootList);

    // 11
    if (!plain) {
        insertImplicitPowers(rootList);
        groupFunctionArguments(rootList);
        groupInfixOperands(rootList);
    }
    // The check comes after the passes on the flat list and before the steps that nest it. The
    // list may have grown since tokenize, hence the threefold limit. keepRaw replaces the list, so
    // the remaining steps must be skipped.
    if (nestingTooDeep() || rootList.size() > 3 * Vmr_MAX_TOKENS) {
        keepRaw();
        return;
    }
    if (!plain) {
        if (o.letterAnalysis) {
            joinPointPairs(rootList);
            classifyLetters(rootList, o);
        }
        buildSuperscripts(rootList);
        attachArrowOperands(rootList);
        if (o.subscripts || o.logBaseSubscripts)
            buildSubscripts(rootList);
        buildSquareRoots(rootList);
        buildRoots(rootList);
        buildBigOperators(rootList);
        if (o.arcs)
            buildPrefixNodes(rootList, TokArc);
        if (o.divisions)
            buildInfixNodes(rootList, TokDivision);
        if (o.combinations) {
            buildInfixNodes(rootList, TokCombination);
            buildInfixNodes(rootList, TokPermutation);
        }
    }

    // 12
    if (o.separatorStacks)
        buildBinaryNodes(rootList, TokSeparator);
    buildBinaryNodes(rootList, TokSlash);
    buildBinaryNodes(rootList, TokAmpersand);
    buildGroups(rootList);
    groupPoweredGroups(rootList);
    buildGroups(rootList);
    applyGroupBars(rootList);
    hideSubscriptGroupBrackets(rootList);
    if (o.groupLimits)
        attachGroupLimits(rootList);
    // With this option off, "a&b&c" stays a stack of three rows.
    if (o.matrices)
        buildMatrices(rootList, 1);
    if (o.mixedNumbers)
        buildMixedNumbers(rootList, o);
}

bool VmrEquation::setText(const QString &t, const VmrOptions &o)
{
    // Returning false means that the tree and its measured sizes are kept. True means a new parse,
    // even one that fell back to raw text; that fallback is kept as well, so an oversized text is
    // not tried again on each call.
    if (t == text && options.sameParseOptions(o) && !reparsePending)
        return false;

    startParse(t, o);
    // The passes read the option set given here, not the partly assigned copy.
    if (tokenize(o))
        buildTree(o);
    else
        keepRaw();

    // 13: depth and size steps
    for (VmrToken *tok : rootList.tokens) {
        // Only the root tokens are started here, at depth and step 0; the calls pass the values on
        // to the children. This also covers the single token left by keepRaw.
        tok->setDepth(0);
        tok->setScale(0.0);
    }
    reparsePending = false;
    sizeStale = true;
    // Zero means "not measured yet", so the next painter sets the resolution without being taken
    // for a change.
    m_measuredDpi = 0;
    rootList.markAllDirty();
    return true;
}

// ---------------------------------------------------------------- size and draw

namespace {
bool isActive(QPainter *painter)
{
    // A null painter, or one that has not begun painting, gives false. Callers test this before
    // they use the painter.
    return painter && painter->paintEngine() && painter->paintEngine()->isActive();
}
} // namespace

void VmrEquation::forgetSizesOnNewResolution(QPainter *painter)
{
    // A tree measured for the screen and then drawn on a printer or a large export
    // picture is measured again rather than drawn with screen pixel sizes.
    const int dpi = painter->device() ? painter->device()->logicalDpiY() : 0;
    // A tree measured at 96 dpi and then drawn at 600 is marked dirty. The first painter after a
    // parse finds 0 here and marks nothing.
    if (m_measuredDpi != 0 && dpi != m_measuredDpi) {
        rootList.markAllDirty();
        sizeStale = true;
    }
    m_measuredDpi = dpi;
}

VmrMetrics VmrEquation::size(QPainter *painter, const VmrOptions &o)
{
    if (isActive(painter))
        forgetSizesOnNewResolution(painter);
    // Without an active painter the last measured size is returned and sizeStale stays set, so a
    // later call with a live one still measures. The options matter only when a measurement is
    // due.
    if (sizeStale && isActive(painter)) {
        cachedSize = rootList.measure(painter, o, pool);
        sizeStale = false;
    }
    return cachedSize;
}

void VmrEquation::draw(QPainter *painter, int x, int y, VmrOptions &o)
{
    if (!isActive(painter))
        return;
    forgetSizesOnNewResolution(painter);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Drawing uses its own measurement and leaves cachedSize and sizeStale alone, so size still
    // measures later if it was due.
    const VmrMetrics m = rootList.measure(painter, o, pool);
    const int w = m.width;
    const int h = m.height;
    const int d = m.descent;

    // By default y is the baseline, and dy moves it. With height 20 and descent 6, top alignment
    // gives 14, bottom -6 and centre 4, so the box starts at y, ends at y, or reaches from 10
    // above to 10 below it.
    int dy = 0;
    if (verticalAlignment == Qt::AlignTop)
        dy = h - d;
    else if (verticalAlignment == Qt::AlignBottom)
        dy = -d;
    else if (verticalAlignment == Qt::AlignVCenter)
        dy = h / 2 - d;
    // For a width of 30 the left edge moves by -30 when right-aligned and by -15 when centred;
    // otherwise x is the left edge.
    int dx = 0;
    if (horizontalAlignment == Qt::AlignRight)
        dx = -w;
    else if (horizontalAlignment == Qt::AlignHCenter)
        dx = -w / 2;

    painter->setBackgroundMode(Qt::TransparentMode);
    const QColor background = painter->background().color();
    rootList.raiseExponentsAfterGroups(o);
    if (o.opaqueBackground) {
        KvPen pen(background);
        pen.setWidthPoints(0.25);
        painter->setPen(pen);
        painter->setBrush(QBrush(background, Qt::SolidPattern));
        // The box goes down before the formula, which it would otherwise cover. The baseline is at
        // y + dy, so adding the descent and taking off the height gives its top edge.
        painter->drawRect(x + dx, y + dy + d - h, w, h);
    }
    rootList.paint(painter, x + dx, y + dy, o, pool);
}
