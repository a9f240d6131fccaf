#ifndef TBNFORMULACIRCLES_H
#define TBNFORMULACIRCLES_H

#include <QList>
#include <QString>
#include <QVector>

#include <bitset>

class TabulonData3;
class TabulonEvaluate;

// Formula columns whose formulas read their own values, directly ("C+1" in column C) or
// through other formula columns (H = "I+1" and I = "H*2"). Each recalculation would
// compute such a column from what the last one wrote into it: its values would change at
// every edit anywhere, though nothing they read had changed. These helpers find such
// circles, so that none is made and one a document brings along is not recalculated.
namespace TbnFormulaCircles {

constexpr int Letters = 26; // the lettered columns A..Z

// The lettered columns whose values the formula, kept as the formula of column target,
// computes its values from. A formula that is not read whole computes nothing (it keeps
// the values its column holds). A formula whose last step sorts the page gives each row
// its own column's cell, moved with its row: it computes no value, and sorting what is
// sorted moves nothing, so it reads no column here; a sort whose result is computed on
// further ("SORT(B)+1") computes from its own column.
std::bitset<Letters> columnsComputedFrom(TabulonEvaluate &reader, const QString &formula, int target);

// The circle through column target if it were a formula column with this formula (an
// empty formula reads nothing), the page's other formula columns as they stand: the
// columns in reading order from target, each reading the next and the last reading
// target ({ target } when it reads itself); empty when there is none.
QVector<int> circleThrough(TabulonEvaluate &reader, const TabulonData3 &page, int target,
                           const QString &formula);

// Every formula column of the page that lies on a circle.
std::bitset<Letters> columnsOnCircles(TabulonEvaluate &reader, const TabulonData3 &page);

// The circles of the page, each as circleThrough gives it, every column on a circle in
// one of them; in the order of their first columns.
QList<QVector<int>> circlesOf(TabulonEvaluate &reader, const TabulonData3 &page);

// A circle in words: "C reads C", "H reads I, I reads H".
QString describe(const QVector<int> &circle);

} // namespace TbnFormulaCircles

#endif
