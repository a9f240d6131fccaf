#ifndef VMREQUATION_H
#define VMREQUATION_H

#include <QString>

#include "vmrkeywordtable.h"
#include "vmroptions.h"
#include "vmrtoken.h"

class QPainter;

// Texts nested deeper than this (brackets, scripts, fractions, big operators) stay
// raw text, so that a hostile title cannot exhaust the stack.
constexpr int Vmr_MAX_NESTING = 200;
// Texts that cut into more tokens than this stay raw text, and so do longer texts.
constexpr int Vmr_MAX_TOKENS = 4000;
constexpr int Vmr_MAX_TEXT = 10000;

// Typesets one line of the plain-text maths notation: parse with setText, measure
// with size, paint with draw at a point and the alignment held in the object.
class VmrEquation
{
public:
    VmrEquation();
    ~VmrEquation();
    VmrEquation(const VmrEquation &) = delete;
    VmrEquation &operator=(const VmrEquation &) = delete;

    // Parses text under options; false (and nothing changes) when the text and the
    // parse-relevant options are those of the last parse.
    bool setText(const QString &text, const VmrOptions &options);
    // The size of the parsed text in the painter's device pixels; a painter that is
    // not active returns the last measurement.
    VmrMetrics size(QPainter *painter, const VmrOptions &options);
    // Paints the text so that the alignment point lies at (x, y). Painting a fraction
    // or a stack sets fractionGap to 2 in options.
    void draw(QPainter *painter, int x, int y, VmrOptions &options);

    // Runs only the tokenizing passes on text (no grouping or tree building), for
    // inspecting how a text is cut into tokens.
    void tokenizeOnly(const QString &text, const VmrOptions &options);

    void buildKeywordTables(const VmrOptions &options);

    QString text;
    VmrTokenList rootList;
    VmrMetrics cachedSize;
    int horizontalAlignment = 1; // Qt::AlignLeft 1, AlignRight 2, AlignHCenter 4
    int verticalAlignment = -1;  // -1 baseline, or Qt::AlignTop 32, AlignBottom 64, AlignVCenter 128

    VmrKeywordTable macroTable;
    VmrKeywordTable powerTable;
    VmrKeywordTable arrowTable;
    VmrKeywordTable symbolTable;
    VmrKeywordTable circledTable;
    VmrKeywordTable spareTable;
    bool keywordTablesBuilt = false;

    VmrOptions options;
    bool reparsePending = true;
    bool sizeStale = true;
    VmrTokenFactory pool;

private:
    void startParse(const QString &text, const VmrOptions &options);
    void keepRaw();
    bool tokenize(const VmrOptions &o);
    void buildTree(const VmrOptions &o);
    bool nestingTooDeep() const;

    // Tokenizing passes (raw tokens of the root list).
    void splitQuotes();
    void applyKeywords(VmrKeywordTable &table);
    void applyWordKeywords(VmrKeywordTable &table);
    void splitNumbers();
    void splitCharacters(const QString &set, int type);

    // Grouping and classification passes.
    void groupScripts(VmrTokenList &list);
    void bracketOperands(VmrTokenList &list, int type);
    void mergeMinusSigns(VmrTokenList &list);
    void insertImplicitPowers(VmrTokenList &list);
    void groupFunctionArguments(VmrTokenList &list);
    void groupInfixOperands(VmrTokenList &list);
    void groupPoweredGroups(VmrTokenList &list);
    void expandScientific(VmrTokenList &list);
    void markCombinations(VmrTokenList &list);
    void joinPointPairs(VmrTokenList &list);
    void classifyLetters(VmrTokenList &list, const VmrOptions &o);

    // Tree building passes.
    void attachDecorations(VmrTokenList &list);
    void buildSuperscripts(VmrTokenList &list);
    void attachArrowOperands(VmrTokenList &list);
    void buildSubscripts(VmrTokenList &list);
    void buildSquareRoots(VmrTokenList &list);
    void buildRoots(VmrTokenList &list);
    void buildBigOperators(VmrTokenList &list);
    void buildPrefixNodes(VmrTokenList &list, int type);
    void buildInfixNodes(VmrTokenList &list, int type);
    void buildBinaryNodes(VmrTokenList &list, int type);
    void buildGroups(VmrTokenList &list);
    void applyGroupBars(VmrTokenList &list);
    void hideSubscriptGroupBrackets(VmrTokenList &list);
    void attachGroupLimits(VmrTokenList &list);
    void buildMatrices(VmrTokenList &list, int minColumns);
    void buildMixedNumbers(VmrTokenList &list, const VmrOptions &o);

    // Helpers of the passes.
    VmrToken *newBracket(int type);
    void insertBracket(VmrTokenList &list, int i, int type);
    void takeOperand(VmrTokenList &list, int i, VmrTokenList &target, bool hideBrackets);

    // The tree's cached sizes belong to the resolution they were measured at.
    void forgetSizesOnNewResolution(QPainter *painter);

    QChar m_decimalPoint;
    QChar m_listSeparator;
    int m_measuredDpi = 0;
};

#endif
