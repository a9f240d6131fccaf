// Turning a formula text into its token list, and completing omitted arguments.

#include "tabulonevaluate.h"

#include <QHash>

#include <algorithm>

#include <vector>

#include "kvexactvalue.h"
#include "kvutilities.h"

namespace {

struct Keyword
{
    const char16_t *text;
    int code;
};

// Every keyword of the language, upper case. "P" is the constant pi: column P
// cannot be named.
const Keyword keywords[] = {
    {u"A", TbnTokColA}, {u"B", TbnTokColB}, {u"C", TbnTokColC}, {u"D", TbnTokColD},
    {u"E", TbnTokColE}, {u"F", TbnTokColF}, {u"G", TbnTokColG}, {u"H", TbnTokColH},
    {u"I", TbnTokColI}, {u"J", TbnTokColJ}, {u"K", TbnTokColK}, {u"L", TbnTokColL},
    {u"M", TbnTokColM}, {u"N", TbnTokColN}, {u"O", TbnTokColO}, {u"Q", TbnTokColQ},
    {u"R", TbnTokColR}, {u"S", TbnTokColS}, {u"T", TbnTokColT}, {u"U", TbnTokColU},
    {u"V", TbnTokColV}, {u"W", TbnTokColW}, {u"X", TbnTokColX}, {u"Y", TbnTokColY},
    {u"Z", TbnTokColZ},
    {u"@", TbnTokRow}, {u"ROW", TbnTokRow},
    {u"P", TbnTokPi}, {u"\u03C0", TbnTokPi}, {u"\u03A0", TbnTokPi},
    {u"*", TbnTokMultiply}, {u"/", TbnTokDivide}, {u"+", TbnTokPlus}, {u"-", TbnTokMinus},
    {u"^", TbnTokPower}, {u"(", TbnTokOpen}, {u")", TbnTokClose}, {u"=", TbnTokEquals},
    {u">", TbnTokGreater}, {u"\u2265", TbnTokGreaterEqual}, {u"<", TbnTokLess},
    {u"\u2264", TbnTokLessEqual}, {u";", TbnTokStop},
    {u"SIN", TbnTokSin}, {u"COS", TbnTokCos}, {u"TAN", TbnTokTan},
    {u"ASIN", TbnTokAsin}, {u"ACOS", TbnTokAcos}, {u"ATAN", TbnTokAtan},
    {u"ABS", TbnTokAbs}, {u"GINT", TbnTokGint},
    {u"EXP", TbnTokExp}, {u"LN", TbnTokLn}, {u"LOG", TbnTokLog},
    {u"SQRT", TbnTokSqrt}, {u"SR", TbnTokSqrt},
    {u"COSH", TbnTokCosh}, {u"SINH", TbnTokSinh}, {u"TANH", TbnTokTanh},
    {u"SEC", TbnTokSec}, {u"COSEC", TbnTokCosec}, {u"COT", TbnTokCot},
    {u"FISHER", TbnTokFisher}, {u"NORMP", TbnTokNormP}, {u"NORMAL", TbnTokNormP},
    {u"NORMQ", TbnTokNormQ}, {u"NORMPDF", TbnTokNormPdf},
    {u"ZSCORE", TbnTokZScore}, {u"INC", TbnTokInc}, {u"RAND", TbnTokRand},
    {u"RANDBETWEEN", TbnTokRandBetween},
    {u"STANDARDIZE", TbnTokStandardize}, {u"STANDARDISE", TbnTokStandardize},
    {u"MPA", TbnTokMpa}, {u"SORTCOL", TbnTokSortCol}, {u"SORTCOLA", TbnTokSortCol},
    {u"SORTCOLD", TbnTokSortColD}, {u"DEVIATION", TbnTokDeviation},
    {u"FREQTABLE", TbnTokFreqTable}, {u"RANDNORMAL", TbnTokRandNormal},
    {u"ROUND", TbnTokRound}, {u"SORT", TbnTokSort}, {u"SORTA", TbnTokSort},
    {u"SORTD", TbnTokSortD}, {u"RANKA", TbnTokRankA}, {u"RANK", TbnTokRank},
    {u"RANKD", TbnTokRank}, {u"PERCENTILE", TbnTokPercentile},
    {u"STANINE", TbnTokStanine}, {u"DECILE", TbnTokDecile},
    {u"CUMFREQTABLE", TbnTokCumFreqTable}, {u"GROUPN", TbnTokGroupN},
    {u"GROUP", TbnTokGroup}, {u"GROUPW", TbnTokGroup}, {u"GROUPE", TbnTokGroupE},
    {u"RANDBINOMIAL", TbnTokRandBinomial},
    {u"RANDHYPERGEOMETRIC", TbnTokRandHypergeometric},
    {u"RANDGEOMETRIC", TbnTokRandGeometric}, {u"RANDBERNOULLI", TbnTokRandBernoulli},
    {u"RANDNEGBINOMIAL", TbnTokRandNegBinomial},
    {u"PREDICTX", TbnTokPredictX}, {u"PREDICTY", TbnTokPredictY},
    {u"PREDICT", TbnTokPredictY}, {u"RESIDUALX", TbnTokResidualX},
    {u"RESIDUALY", TbnTokResidualY}, {u"RESIDUAL", TbnTokResidualY},
    {u"SEASONALISE", TbnTokSeasonalise}, {u"BIDATAGEN", TbnTokBiDataGen},
    {u"FIBONACCI", TbnTokFibonacci}, {u"TRIBONACCI", TbnTokTribonacci},
    {u"TRIANGULAR", TbnTokTriangular}, {u"TSDGEN", TbnTokTsdGen},
    {u"RANDPOISSON", TbnTokRandPoisson}, {u"RANDEXPONENTIAL", TbnTokRandExponential},
    {u"RANDLOGNORMAL", TbnTokRandLognormal}, {u"RANDCHISQUARED", TbnTokRandChiSquared},
    {u"RANDSTUDENT", TbnTokRandStudent}, {u"DICEROLL", TbnTokDiceRoll},
};

const QHash<QString, int> &keywordTable()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (const Keyword &k : keywords)
            t.insert(QString::fromUtf16(k.text), k.code);
        return t;
    }();
    return table;
}

// Character classes of the tokenizer.
enum CharClass {
    ClsEnd,       // the end marker; as a collected class: nothing collected
    ClsNumber,    // digits and the decimal point
    ClsOperator,  // + * / ^ > = < ≥ ≤ and ";" when it is not the list separator
    ClsLetter,    // A..Z (after upper-casing, the Turkish capital and small i as I) and "@"
    ClsWord,      // a letter after a letter or word character, and every other character
    ClsOpen,
    ClsClose,
    ClsMinus,
    ClsSeparator,
    ClsSpace      // white space: skipped
};

CharClass classifyChar(QChar c, CharClass collected, const TbnFormulaSeparators &sep)
{
    if (c == sep.listSeparator)
        return ClsSeparator;
    const ushort u = c.unicode();
    // The digits of other scripts (Arabic-Indic, Persian, ...) are digits too.
    if ((u >= '0' && u <= '9') || c == sep.decimalPoint
        || (u >= 0x80 && c.category() == QChar::Number_DecimalDigit))
        return ClsNumber;
    switch (u) {
    case '+': case '*': case '/': case '^': case '>': case '=': case '<': case ';':
    case 0x2265: case 0x2264: // the signs written for ">=" and "<=" compare as ">" and "<" do
        return ClsOperator;
    case '(':
        return ClsOpen;
    case ')':
        return ClsClose;
    case '-':
        return ClsMinus;
    default:
        break;
    }
    if (c.isSpace())
        return ClsSpace;
    const ushort upper = upperNameChar(c).unicode();
    if ((upper >= 'A' && upper <= 'Z') || u == '@')
        return (collected == ClsLetter || collected == ClsWord) ? ClsWord : ClsLetter;
    return ClsWord;
}

// Appends tokens to a list from slot 1 on. A list that is full, or a token with
// code 0, ends the writing: nothing after it can be read.
class TokenWriter
{
public:
    explicit TokenWriter(TbnFormulaToken *tokens) : tokens_(tokens) {}
    void append(int code, double value = 0.0)
    {
        if (stopped_)
            return;
        if (next_ > Tbn_FORMULA_LAST_SLOT) {
            stopped_ = true;
            return;
        }
        tokens_[next_].code = code;
        tokens_[next_].value = value;
        ++next_;
        if (code == TbnTokEnd)
            stopped_ = true;
    }
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

private:
    TbnFormulaToken *tokens_;
    int next_ = 1;
    bool stopped_ = false;
};

bool isOperandWordCode(int code)
{
    return code == TbnTokRow || code == TbnTokPi;
}

bool isDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 0x80 && c.category() == QChar::Number_DecimalDigit);
}

// The signs that one script or another writes between the whole and the fractional
// digits of a number: the point, the comma and the Arabic decimal separator.
bool isDecimalMarkOfAnyScript(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QChar(0x066B);
}

// The signs that Arabic script writes between a list's items (the Arabic semicolon and
// comma): where a formula has them, its arguments are meant to be separated.
bool isArabicListSign(QChar c)
{
    return c == QChar(0x061B) || c == QChar(0x060C);
}

// The number text around position at: the digits and decimal marks of either kind
// joined to it on both sides.
QString numberAround(const QString &text, int at, const TbnFormulaSeparators &sep)
{
    const auto inNumber = [&](QChar c) {
        return isDigit(c) || isDecimalMarkOfAnyScript(c) || c == sep.decimalPoint;
    };
    int from = at;
    while (from > 0 && inNumber(text.at(from - 1)))
        --from;
    int to = at + 1;
    while (to < text.size() && inNumber(text.at(to)))
        ++to;
    return text.mid(from, to - from);
}

// The position of a list separator that stands between two digits outside the brackets
// of every function ("A*1,5" where "," separates arguments): there it separates
// nothing, and is the other decimal mark inside a number. -1 when there is none.
int separatorInNumber(const QString &text, const TbnFormulaSeparators &sep)
{
    std::vector<bool> functionBracket; // per open bracket: does a name stand before it?
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('(')) {
            int k = i;
            while (k > 0 && text.at(k - 1).isSpace())
                --k;
            // A function's name has two letters at least; a single letter is a column.
            functionBracket.push_back(k >= 2 && text.at(k - 1).isLetter() && text.at(k - 2).isLetter());
        } else if (c == QLatin1Char(')')) {
            if (!functionBracket.empty())
                functionBracket.pop_back();
        } else if (c == sep.listSeparator && (functionBracket.empty() || !functionBracket.back())
                   && i > 0 && i + 1 < text.size() && isDigit(text.at(i - 1)) && isDigit(text.at(i + 1))) {
            return i;
        }
    }
    return -1;
}

} // namespace

int TabulonEvaluate::classifyToken(const QString &text)
{
    return keywordTable().value(upperName(text), TbnTokEnd);
}

void TabulonEvaluate::tokenizeFormula(const QString &text)
{
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS; ++slot) {
        infixTokens[slot] = TbnFormulaToken();
        postfixTokens[slot] = TbnFormulaToken();
    }
    const TbnFormulaSeparators &sep = tbnFormulaSeparators();
    TokenWriter out(infixTokens);
    m_unread.clear();
    m_unreadMark = QChar();
    m_unreadSeparator = false;
    // A decimal mark other than the one this locale writes numbers with.
    const auto otherMark = [&sep](QChar c) { return isDecimalMarkOfAnyScript(c) && c != sep.decimalPoint; };
    const int separatorAt = otherMark(sep.listSeparator) ? separatorInNumber(text, sep) : -1;
    if (separatorAt >= 0) {
        m_unread = numberAround(text, separatorAt, sep);
        m_unreadMark = sep.decimalPoint;
    }

    QString collected;
    int collectedStart = 0; // where the collected text starts in the formula
    CharClass collectedClass = ClsEnd;
    // What was collected before a pending minus, and whether a word there was an
    // operand ("ROW", pi), after which a minus subtracts.
    CharClass beforeMinus = ClsEnd;
    bool lastWordIsOperand = false;
    CharClass lastFlushed = ClsEnd;

    const int length = text.size();
    for (int i = 0; i <= length && !out.stopped(); ++i) {
        const bool atEnd = i == length;
        const QChar c = atEnd ? QChar() : text.at(i);
        const CharClass cls = atEnd ? ClsEnd : classifyChar(c, collectedClass, sep);
        if (cls == ClsSpace)
            continue;
        if (collectedClass == ClsEnd) {
            if (atEnd)
                break;
            collected = c;
            collectedStart = i;
            collectedClass = cls;
            beforeMinus = lastFlushed;
            continue;
        }
        if (cls == collectedClass && cls != ClsSeparator && cls != ClsMinus) {
            collected += c;
            continue;
        }

        // The character ends the collected token. Unless the flush says otherwise the
        // character then starts the next token.
        bool startNext = true;
        switch (collectedClass) {
        case ClsNumber:
            out.append(TbnTokNumber, parseExactValue(collected));
            // A number directly before a letter, a word or "(" multiplies.
            if (cls != ClsOperator && cls != ClsClose && cls != ClsEnd && cls != ClsMinus
                && cls != ClsSeparator)
                out.append(TbnTokMultiply);
            break;
        case ClsOperator:
            out.append(classifyToken(collected));
            break;
        case ClsLetter:
            if (cls == ClsWord) {
                collected += c;
                collectedClass = ClsWord;
                startNext = false;
            } else {
                out.append(classifyToken(collected));
            }
            break;
        case ClsWord: {
            const int code = classifyToken(collected);
            if (code == TbnTokEnd) {
                // A word that is no keyword ends the formula before it. The caller is
                // told what it was: a number with another decimal mark ("0.5" where the
                // mark is ","), another script's sign between arguments, or a name the
                // language does not have.
                out.stop();
                startNext = false;
                int markAt = -1;
                for (int k = 0; k < collected.size() && markAt < 0; ++k) {
                    const int at = collectedStart + k;
                    if (otherMark(collected.at(k))
                        && ((at > 0 && isDigit(text.at(at - 1))) || (at + 1 < length && isDigit(text.at(at + 1)))))
                        markAt = at;
                }
                const auto listSign = std::find_if(collected.cbegin(), collected.cend(), isArabicListSign);
                if (m_unread.isEmpty() && markAt >= 0) {
                    m_unread = numberAround(text, markAt, sep);
                    m_unreadMark = sep.decimalPoint;
                } else if (m_unread.isEmpty() && listSign != collected.cend()) {
                    m_unread = QString(*listSign);
                    m_unreadMark = sep.listSeparator;
                    m_unreadSeparator = true;
                } else if (m_unread.isEmpty()) {
                    m_unread = collected;
                }
            } else {
                out.append(code);
                lastWordIsOperand = isOperandWordCode(code);
            }
            break;
        }
        case ClsOpen:
            for (int k = 0; k < collected.size(); ++k)
                out.append(TbnTokOpen);
            break;
        case ClsClose:
            for (int k = 0; k < collected.size(); ++k)
                out.append(TbnTokClose);
            if (c == QLatin1Char('('))
                out.append(TbnTokMultiply);
            break;
        case ClsSeparator:
            out.append(TbnTokSeparator);
            break;
        case ClsMinus: {
            const bool afterOperand = beforeMinus == ClsNumber || beforeMinus == ClsLetter
                || beforeMinus == ClsClose || (beforeMinus == ClsWord && lastWordIsOperand);
            const bool afterWord = beforeMinus == ClsWord && !lastWordIsOperand;
            if (afterWord || !(cls == ClsNumber || cls == ClsLetter || cls == ClsWord
                               || cls == ClsOpen)) {
                // Nothing decides the minus yet: drop this character and wait.
                startNext = false;
            } else if (afterOperand) {
                out.append(TbnTokMinus);
            } else if (cls == ClsNumber) {
                // A leading minus belongs to the number.
                collected = QLatin1Char('-');
                collected += c;
                collectedClass = ClsNumber;
                startNext = false;
            } else {
                // A leading minus before a letter, a word or "(" is -1 times it.
                out.append(TbnTokNumber, -1.0);
                out.append(TbnTokMultiply);
            }
            break;
        }
        case ClsEnd:
        case ClsSpace:
            break;
        }

        if (startNext) {
            lastFlushed = collectedClass;
            collected = c;
            collectedStart = i;
            collectedClass = cls;
            beforeMinus = lastFlushed;
            if (atEnd)
                break;
        }
    }
}

QString TabulonEvaluate::unreadReason() const
{
    // The formula and its pieces are quoted as written, left to right, whatever digits
    // they hold.
    if (m_unread.isEmpty())
        return QString();
    if (m_unreadSeparator) {
        QString written = formula;
        for (QChar &c : written) {
            if (isArabicListSign(c))
                c = m_unreadMark;
        }
        return tr("The formula %1 could not be read: the formula language has no sign \"%2\". "
                  "Separate the arguments of a function with \"%3\": %4.")
            .arg(leftToRightShown(formula), leftToRightShown(m_unread), QString(m_unreadMark),
                 leftToRightShown(written));
    }
    if (!m_unreadMark.isNull()) {
        QString written = m_unread;
        for (QChar &c : written) {
            if (isDecimalMarkOfAnyScript(c))
                c = m_unreadMark;
        }
        return tr("The formula %1 could not be read: the number %2 is written with the wrong decimal mark. "
                  "Write it with \"%3\" as the decimal mark: %4.")
            .arg(leftToRightShown(formula), leftToRightShown(m_unread), QString(m_unreadMark),
                 leftToRightShown(written));
    }
    return tr("The formula %1 could not be read: the formula language has no name \"%2\".")
        .arg(leftToRightShown(formula), leftToRightShown(m_unread));
}

void TabulonEvaluate::completeArguments()
{
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS && infixTokens[slot].code != TbnTokEnd; ++slot) {
        switch (infixTokens[slot].code) {
        case TbnTokGroupN:
        case TbnTokGroup:
        case TbnTokSeasonalise:
            fillOmittedArguments(slot, 2);
            break;
        case TbnTokPredictX:
        case TbnTokPredictY:
        case TbnTokResidualX:
        case TbnTokResidualY:
            fillOmittedArguments(slot, 3);
            break;
        default:
            break;
        }
    }
}

namespace {

// Inserts a token at slot, moving the later ones one place on; the token in the
// last slot is lost. Slots past the list are left alone.
void insertToken(TbnFormulaToken *tokens, int slot, int code)
{
    if (slot < 1 || slot > Tbn_FORMULA_LAST_SLOT)
        return;
    for (int k = Tbn_FORMULA_LAST_SLOT; k > slot; --k)
        tokens[k] = tokens[k - 1];
    tokens[slot] = TbnFormulaToken{code, 0.0};
}

} // namespace

void TabulonEvaluate::fillOmittedArguments(int slot, int count)
{
    TbnFormulaToken *tokens = infixTokens;
    int s = slot + 2;
    int k = 0;
    while (k < count && s <= Tbn_FORMULA_LAST_SLOT) {
        const int code = tokens[s].code;
        if (code == TbnTokSeparator) {
            // An empty argument.
            insertToken(tokens, s, TbnTokOmitted);
            ++k;
            s += 2;
        } else if (code == TbnTokClose) {
            // Too few arguments: one more placeholder before the ")".
            insertToken(tokens, s, TbnTokOmitted);
            if (k >= 1 && tokens[s - 1].code != TbnTokSeparator) {
                insertToken(tokens, s, TbnTokSeparator);
                ++s;
            }
            ++k;
            ++s; // past the placeholder
            if (k < count) {
                insertToken(tokens, s, TbnTokSeparator);
                ++s;
            }
        } else {
            ++k;
            ++s;
            if (s <= Tbn_FORMULA_LAST_SLOT && tokens[s].code == TbnTokSeparator)
                ++s;
        }
    }
}

QList<int> TabulonEvaluate::tokenCodes(const TbnFormulaToken *tokens)
{
    QList<int> codes;
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS && tokens[slot].code != TbnTokEnd; ++slot)
        codes.append(tokens[slot].code);
    return codes;
}
