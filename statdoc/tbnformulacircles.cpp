/*
 * Turns the formulas of a page into a 26 by 26 relation of which column computes from which, then
 * searches it for circles. The caller's evaluator parses each formula in turn, so it is left
 * holding the last one parsed; nothing else outlives a call. One search goes breadth-first from a
 * single column and gives a shortest circle, the other closes the relation to tell which columns
 * lie on a circle.
 */
#include "tbnformulacircles.h"

#include "tabulondata3.h"
#include "tabulonevaluate.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>

namespace TbnFormulaCircles {

namespace {

using Reads = std::array<std::bitset<Letters>, Letters>;

bool isFormulaColumn(const TabulonColumn3 &column)
{
    return column.userType() == TbnColumnFormula && !column.formula.isEmpty();
}

// What each formula column of the page computes from, among the page's formula columns
// (only they are computed again); the column override takes the formula given instead
// of what it holds, as a formula column (-1: none).
Reads readsOf(TabulonEvaluate &reader, const TabulonData3 &page, int override, const QString &formula)
{
    Reads reads{};
    std::bitset<Letters> computed;
    for (int c = 0; c < Letters; ++c) {
        const QString text = c == override ? formula : page.columns[c].formula;
        // The override column skips this check, so a column that holds plain data now is still
        // tested as the formula column it would become.
        if (c != override && !isFormulaColumn(page.columns[c]))
            continue;
        reads[static_cast<std::size_t>(c)] = columnsComputedFrom(reader, text, c);
        computed[static_cast<std::size_t>(c)] = !text.isEmpty();
    }
    // The mask waits until the loop is done, because a column may read one further right. If A
    // reads B and B holds typed data, bit 1 leaves row 0 and the chain ends there.
    for (auto &r : reads)
        r &= computed;
    return reads;
}

// The shortest chain of reads from column from back to it, from included; empty when
// none comes back.
QVector<int> shortestCircle(const Reads &reads, int from)
{
    std::array<int, Letters> cameFrom;
    // -2 marks a column not reached yet. The start column keeps that mark, since meeting it again
    // ends the search.
    cameFrom.fill(-2);
    QVector<int> queue{ from };
    // The queue grows while it is walked, nearest columns first, so the first way back found is a
    // shortest one. A column enters it once, which bounds the search.
    for (int at = 0; at < queue.size(); ++at) {
        const int c = queue.at(at);
        for (int k = 0; k < Letters; ++k) {
            if (!reads[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)])
                continue;
            if (k == from) {
                QVector<int> circle;
                for (int back = c; back != -1; back = back == from ? -1 : cameFrom[static_cast<std::size_t>(back)])
                    circle.prepend(back);
                return circle;
            }
            if (cameFrom[static_cast<std::size_t>(k)] != -2)
                continue;
            cameFrom[static_cast<std::size_t>(k)] = c;
            queue.append(k);
        }
    }
    return {};
}

} // namespace

std::bitset<Letters> columnsComputedFrom(TabulonEvaluate &reader, const QString &formula, int target)
{
    std::bitset<Letters> from;
    if (formula.isEmpty() || target < 0 || target >= Letters)
        return from;
    reader.setFormula(formula);
    reader.toPostfix();
    if (!reader.readsWhole())
        return from;
    int last = 0;
    // Slot 0 holds no token, so last stays 0 for an empty list.
    while (last + 1 < Tbn_FORMULA_SLOTS && reader.postfixTokens[last + 1].code != TbnTokEnd)
        ++last;
    const int lastCode = reader.postfixTokens[last].code;
    // In postfix order the last token is the outermost step: "SORT(B)" ends in the sort,
    // "SORT(B)+1" in the plus and goes on below.
    if (last > 0 && (lastCode == TbnTokSort || lastCode == TbnTokSortD))
        return from;
    const std::bitset<Tbn_COLUMN_COUNT> read = reader.columnsRead();
    for (int c = 0; c < Letters; ++c)
        from[static_cast<std::size_t>(c)] = read[static_cast<std::size_t>(c)];
    if (reader.reordersPage())
        from[static_cast<std::size_t>(target)] = true;
    return from;
}

QVector<int> circleThrough(TabulonEvaluate &reader, const TabulonData3 &page, int target,
                           const QString &formula)
{
    if (target < 0 || target >= Letters || formula.isEmpty())
        return {};
    return shortestCircle(readsOf(reader, page, target, formula), target);
}

std::bitset<Letters> columnsOnCircles(TabulonEvaluate &reader, const TabulonData3 &page)
{
    const Reads reads = readsOf(reader, page, -1, QString());
    // Which columns each column reaches by one read or more.
    Reads reach = reads;
    // The column passed through must be the outer loop: after round k, reach covers chains whose
    // inner columns are 0 to k. With the loops swapped, longer chains could be missed.
    for (int k = 0; k < Letters; ++k) {
        for (int c = 0; c < Letters; ++c) {
            if (reach[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)])
                reach[static_cast<std::size_t>(c)] |= reach[static_cast<std::size_t>(k)];
        }
    }
    std::bitset<Letters> on;
    for (int c = 0; c < Letters; ++c)
        on[static_cast<std::size_t>(c)] = reach[static_cast<std::size_t>(c)][static_cast<std::size_t>(c)];
    return on;
}

QList<QVector<int>> circlesOf(TabulonEvaluate &reader, const TabulonData3 &page)
{
    const Reads reads = readsOf(reader, page, -1, QString());
    QList<QVector<int>> circles;
    std::bitset<Letters> named;
    for (int c = 0; c < Letters; ++c) {
        // A column already named starts no search, but may recur in a later circle: if A reads B
        // and C and both read A, the result is { 0, 1 } and { 2, 0 }.
        if (named[static_cast<std::size_t>(c)])
            continue;
        const QVector<int> circle = shortestCircle(reads, c);
        for (int k : circle)
            named[static_cast<std::size_t>(k)] = true;
        if (!circle.isEmpty())
            circles.append(circle);
    }
    return circles;
}

QString describe(const QVector<int> &circle)
{
    QStringList steps;
    for (int i = 0; i < circle.size(); ++i) {
        const QChar reader('A' + circle.at(i));
        // The modulo lets the last column read the first, and makes { 2 } give "C reads C".
        const QChar read('A' + circle.at((i + 1) % circle.size()));
        steps << QCoreApplication::translate("TbnFormulaCircles", "%1 reads %2").arg(reader).arg(read);
    }
    return steps.join(QStringLiteral(", "));
}

} // namespace TbnFormulaCircles
