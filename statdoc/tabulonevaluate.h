#ifndef TABULONEVALUATE_H
#define TABULONEVALUATE_H

#include <QObject>
#include <QString>

#include "tbnformulatokens.h"

// The formula evaluator of computed columns. A caller gives it a formula text
// (setFormula), has it converted once (toPostfix) and then asks for the value at one
// row after another, in increasing order from row 0.
class TabulonEvaluate : public QObject
{
    Q_OBJECT
public:
    explicit TabulonEvaluate(QObject *parent = nullptr);
    ~TabulonEvaluate() override;

    // Stores the formula text and resets the answers to the caller.
    void setFormula(const QString &text);

    // Tokenizes the formula, completes omitted arguments and fills postfixTokens.
    // Always returns 0.
    int toPostfix();

    // Splits a formula text into infixTokens (slots 1..99, code 0 ends the list).
    void tokenizeFormula(const QString &text);
    // The token code of one token text, 0 when it is no keyword.
    static int classifyToken(const QString &text);
    // Inserts placeholders for the omitted arguments of the functions that allow them.
    void completeArguments();
    // Inserts placeholders after the function token at slot so that it has count arguments.
    void fillOmittedArguments(int slot, int count);

    // The codes of a token list up to its end, for tests and diagnostics.
    static QList<int> tokenCodes(const TbnFormulaToken *tokens);

    // Answers to the caller, read after evaluating row 0.
    int rowLimit = 10000;      // rows (from row 0) the caller should evaluate and fill
    bool clearTarget = true;   // clear the target column before filling it
    int companionColumn = 0;   // a second column the formula fills (-1: none)

    QString formula;
    TbnFormulaToken infixTokens[Tbn_FORMULA_SLOTS];
    TbnFormulaToken postfixTokens[Tbn_FORMULA_SLOTS];
};

#endif
