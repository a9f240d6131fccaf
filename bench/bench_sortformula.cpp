// Cost of a sort formula column on a page of 10000 numbers in A, keyed on A itself
// (B = sort(A)) and keyed on a formula column (G = A*2, D = sort(G)): binding the page
// to the data table, a full recalculation, and a number typed into A, each as the data
// table does it. The sort keyed on a formula column should cost at most about twice the
// plain one.
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnbenchapp.h"
#include "tbndatatable.h"

namespace {

constexpr int Rows = 10000;

void fillNumbers(TabulonData3 &doc)
{
    unsigned seed = 2026;
    for (int r = 0; r < Rows; ++r) {
        seed = seed * 1103515245u + 12345u;
        doc.columns[0].setText(r, QString::number((seed >> 16) % 100000));
    }
}

void makeFormulaColumn(TabulonData3 &doc, int column, const QString &formula)
{
    doc.columns[column].setUserType(TbnColumnFormula);
    doc.columns[column].formula = formula;
}

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1.0e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.at(v.size() / 2);
}

struct Figures
{
    double bind = 0;
    double recalculation = 0;
    double edit = 0;
};

// The user's typing: the cell becomes current (through another cell), then its item
// takes the text, which the table commits and follows.
void typeInto(TbnDataTable &table, int row, int column, const QString &text)
{
    table.setCurrentCell(row == 0 ? 1 : row - 1, column == 0 ? 1 : column - 1);
    table.setCurrentCell(row, column);
    table.getOrCreateItem(row, column)->setText(text);
}

Figures measure(const QList<QPair<int, QString>> &formulas, int passes)
{
    std::vector<double> binds, recalculations, edits;
    for (int pass = 0; pass < passes; ++pass) {
        TabulonWidget page(true, true, 1.5);
        TabulonData3 &doc = *page.document();
        fillNumbers(doc);
        for (const auto &f : formulas)
            makeFormulaColumn(doc, f.first, f.second);
        TbnDataTable table;
        QElapsedTimer t;
        t.start();
        table.setGraphic(&page);
        table.requestRecalculation();
        table.update();
        binds.push_back(ms(t));

        t.restart();
        table.requestRecalculation();
        table.update();
        recalculations.push_back(ms(t));

        for (int k = 0; k < 5; ++k) {
            t.restart();
            typeInto(table, 4000 + 17 * k, 0, QString::number(50000 + 7 * (pass * 5 + k)));
            edits.push_back(ms(t));
        }
    }
    return { median(binds), median(recalculations), median(edits) };
}

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    const int passes = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    QTextStream out(stdout);
    out << "sort formula pages, A = " << Rows << " numbers (median of " << passes << " passes, 5 typed edits each)\n";
    measure({ { 1, QStringLiteral("sort(A)") } }, 1); // warms up the toolkit, not counted
    const Figures plain = measure({ { 1, QStringLiteral("sort(A)") } }, passes);
    const Figures keyed = measure({ { 6, QStringLiteral("A*2") }, { 3, QStringLiteral("sort(G)") } }, passes);
    // The formula column's own cost: the same page sorted by A.
    const Figures beside = measure({ { 6, QStringLiteral("A*2") }, { 3, QStringLiteral("sort(A)") } }, passes);
    const auto line = [&out](const char *what, double a, double b, double c) {
        out << "  " << what << ": B = sort(A) " << a << " ms, G = A*2 and D = sort(G) " << b
            << " ms (ratio " << (a > 0 ? b / a : 0.0) << "), G = A*2 and D = sort(A) " << c << " ms\n";
    };
    line("bind the page      ", plain.bind, keyed.bind, beside.bind);
    line("full recalculation ", plain.recalculation, keyed.recalculation, beside.recalculation);
    line("typed edit in A    ", plain.edit, keyed.edit, beside.edit);
    out << "  typed edit keyed on a formula column within twice the plain sort: "
        << (keyed.edit <= 2 * plain.edit ? "yes" : "NO") << "\n";
    out.flush();
    return 0;
}
