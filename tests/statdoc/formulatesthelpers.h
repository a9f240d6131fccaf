#ifndef FORMULATESTHELPERS_H
#define FORMULATESTHELPERS_H

#include <QStringList>

#include "tabulonevaluate.h"

// A token list written as its codes, a number token as 1(value): "1(2) 25 2".
inline QString tokenListText(const TbnFormulaToken *tokens)
{
    QStringList parts;
    for (int slot = 1; slot < Tbn_FORMULA_SLOTS && tokens[slot].code != TbnTokEnd; ++slot) {
        if (tokens[slot].code == TbnTokNumber)
            parts << QStringLiteral("1(%1)").arg(tokens[slot].value, 0, 'g', 15);
        else
            parts << QString::number(tokens[slot].code);
    }
    return parts.join(QLatin1Char(' '));
}

// The infix token list of a formula, before argument completion.
inline QString infixText(const QString &formula)
{
    TabulonEvaluate ev;
    ev.tokenizeFormula(formula);
    return tokenListText(ev.infixTokens);
}

// The infix token list after argument completion, and the postfix list.
inline QString completedText(const QString &formula)
{
    TabulonEvaluate ev;
    ev.setFormula(formula);
    ev.toPostfix();
    return tokenListText(ev.infixTokens);
}

inline QString postfixText(const QString &formula)
{
    TabulonEvaluate ev;
    ev.setFormula(formula);
    ev.toPostfix();
    return tokenListText(ev.postfixTokens);
}

#endif
