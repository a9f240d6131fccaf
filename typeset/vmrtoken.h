#ifndef VMRTOKEN_H
#define VMRTOKEN_H

#include <QFont>
#include <QColor>
#include <QPair>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

class QPainter;
class VmrOptions;
class VmrToken;
class VmrTokenFactory;

// Token types of the typesetter's tree. Codes 7, 25, 26, 35, 51 and 54 are never
// produced; measuring and painting treat unknown codes as taking no room.
enum VmrTokenType {
    TokNone = 0,
    TokNumber = 1,
    TokSuperscript = 2,
    TokFunction = 3,
    TokInverseFunction = 4,
    TokSquareRoot = 5,
    TokRoot = 6,
    TokBigOperator = 8,
    TokSeparator = 9,
    TokUnit = 10,
    TokSymbol = 11,
    TokRelation = 12,
    TokGreek = 13,
    TokDecoration = 14,
    TokPlus = 15,
    TokMinus = 16,
    TokSlash = 17,
    TokTimes = 18,
    TokRawText = 19,
    TokLiteral = 20,
    TokSpace = 21,
    TokJoin = 22,
    TokOpen = 23,
    TokClose = 24,
    TokLetter = 27,
    TokSubscript = 28,
    TokPointPair = 29,
    TokEquals = 30,
    TokUprightLetter = 31,
    TokGroup = 32,
    TokFraction = 33,
    TokStack = 34,
    TokArrowRight = 36,
    TokArrowLeft = 37,
    TokArrowBoth = 38,
    TokGreater = 39,
    TokLess = 40,
    TokDegree = 41,
    TokTab = 42,
    TokMatrix = 43,
    TokBar = 44,
    TokArc = 45,
    TokDivision = 46,
    TokPermutation = 47,
    TokCombination = 48,
    TokMixedWhole = 49,
    TokMark = 50,
    TokSmallFraction = 52,
    TokOperatorSymbol = 53,
    TokNumberSet = 55,
    TokSymbol2 = 56,
    TokAmpersand = 57,
    TokRatio = 58,
    TokCircled = 59
};

// Size of a measured token, list or equation, in device pixels.
struct VmrMetrics {
    int width = 0;
    int height = 0;
    int descent = 0; // baseline down to the bottom edge
    int offset = 0;  // vertical shift added to a token's baseline when its list is painted
    int raise = 0;   // script baseline above (superscript) or below (negative, subscript) the token's

    void setSize(const QSize &size)
    {
        width = size.width();
        height = size.height();
    }
    bool operator==(const VmrMetrics &o) const
    {
        return width == o.width && height == o.height && descent == o.descent && offset == o.offset
            && raise == o.raise;
    }
    bool operator!=(const VmrMetrics &o) const { return !(*this == o); }
};

// The largest matrix the typesetter lays out or paints.
constexpr int Vmr_MATRIX_MAX = 20;

// An ordered list of tokens that a token or the equation holds. It only points at
// tokens; the pool of the equation owns them.
class VmrTokenList
{
public:
    VmrMetrics metrics;
    QVector<VmrToken *> tokens;
    bool dirty = true;
    int scratch[3] = {0, 0, 0};

    int size() const { return tokens.size(); }
    bool isEmpty() const { return tokens.isEmpty(); }

    VmrToken *tokenAt(int i) const;
    int typeAt(int i) const;
    QString textAt(int i) const;

    int matchingClose(int i) const;
    int matchingOpen(int i) const;
    QPair<int, int> innermostPair(int from) const;

    VmrToken *insertNew(int i, int type, VmrTokenFactory &pool);
    void insert(int i, VmrToken *token);
    void append(VmrToken *token) { tokens.append(token); }
    void removeAt(int i);
    void clear() { tokens.clear(); }
    void splitToken(int i, int start, int end, int type, VmrTokenFactory &pool, const QString &text);
    void removeEmptyRaw();
    bool isAllNumbers() const;
    void markAllDirty();

    // Moves the tokens first..last (inclusive, clamped to the list) to the end of target.
    void takeRange(int first, int last, VmrTokenList &target);

    // Walks the tokens as the cells of a matrix: a separator (space or join) starts the
    // next column at row 0, and a separator right after another only widens the gap;
    // every other token is the next cell down its column. separator, when given, is told
    // of each one (repeated or not) with the column it leaves the walk in.
    void forEachMatrixCell(const std::function<void(VmrToken *cell, int row, int column)> &cell,
                           const std::function<void(bool repeated, int column)> &separator = {}) const;

    // Layout and painting.
    VmrMetrics measure(QPainter *painter, const VmrOptions &options, VmrTokenFactory &pool);
    VmrMetrics measureWithShortLetters(QPainter *painter, const VmrOptions &options,
                                       VmrTokenFactory &pool);
    void paint(QPainter *painter, int x, int y, VmrOptions &options, VmrTokenFactory &pool);
    void raiseExponentsAfterGroups(const VmrOptions &options);
};

// One node of the typesetter's tree; made only by VmrTokenFactory::createToken.
class VmrToken
{
public:
    VmrTokenList children[3];
    int style = 0; // 4: a bracket group drawn with a bar
    VmrMetrics metrics;
    bool dirty = true;
    int type = 0;
    int depth = 0;
    double scale = 0.0;
    int operatorWidth = 0; // big operators: the sign with its limits, without the operand
    int matrixRows[Vmr_MATRIX_MAX] = {};      // matrix: per row, the baseline below the top
    int matrixColumns[Vmr_MATRIX_MAX] = {};   // matrix: per column, its left position
    int matrixPositions[Vmr_MATRIX_MAX] = {}; // matrix: per column, its width

    QString text() const { return m_text; }
    // Changes only the text (hiding a bracket); the token must be measured again.
    void setText(const QString &text)
    {
        m_text = text;
        dirty = true;
    }
    void set(int type, const QString &text, int style);

    void setDepth(int depth);
    void setScale(double step);
    VmrToken *appendChild(int type, VmrTokenFactory &pool);
    void retype(int from, int to);
    int stackRowCount() const;
    VmrToken *stackRow(int n) const;

    // True for the kinds that are measured and drawn as their own text in their font
    // (letters, names, symbols, brackets, spaces and the like).
    bool isPlainText() const;

    // Font rule, layout and painting.
    QPair<QFont, QColor> fontAndColor(const VmrOptions &options, bool reduce) const;
    void applyStyle(QPainter *painter, const VmrOptions &options) const;
    VmrMetrics measure(QPainter *painter, int x, const VmrMetrics &previous, const VmrOptions &options,
                       VmrTokenFactory &pool);
    VmrMetrics paint(QPainter *painter, int x, int y, bool first, VmrOptions &options,
                     VmrTokenFactory &pool);

    VmrMetrics measureGroup(QPainter *painter, const VmrOptions &options, VmrTokenFactory &pool);
    VmrMetrics measureMatrix(QPainter *painter, const VmrOptions &options, VmrTokenFactory &pool);
    VmrMetrics measureDecoration(QPainter *painter, const VmrOptions &options, VmrTokenFactory &pool);
    VmrMetrics measureInverseFunction(QPainter *painter, const VmrOptions &options,
                                      VmrTokenFactory &pool);
    void paintMatrix(QPainter *painter, int x, int y, VmrOptions &options, VmrTokenFactory &pool);
    void paintDecoration(QPainter *painter, int x, int y, VmrOptions &options, VmrTokenFactory &pool);

private:
    friend class VmrTokenFactory;
    explicit VmrToken(int t) : type(t) {}
    VmrMetrics measureBigOperator(QPainter *painter, const VmrOptions &options, VmrTokenFactory &pool);
    void paintBigOperator(QPainter *painter, int x, int y, VmrOptions &options, VmrTokenFactory &pool);
    void paintGroup(QPainter *painter, int x, int y, VmrOptions &options, VmrTokenFactory &pool);

    QString m_text;
};

// Owns every token of one equation; reset drops them all at once.
class VmrTokenFactory
{
public:
    VmrTokenFactory();
    virtual ~VmrTokenFactory();
    VmrTokenFactory(const VmrTokenFactory &) = delete;
    VmrTokenFactory &operator=(const VmrTokenFactory &) = delete;

    VmrToken *createToken(int type);
    void reset();
    int count() const { return tokens.size(); }

    QVector<VmrToken *> tokens;
};

#endif
