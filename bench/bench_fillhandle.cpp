// Time to fill 10000 rows of a column by the fill handle, beside a column that holds a
// whole-column formula of the filled column (its ranks), undo step included. The target
// is 300 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "kvundo.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbnbenchapp.h"

namespace {

// The table with the end of a fill drag in reach: the seed range and the selection the
// drag made, then the release.
class BenchTable : public TbnDataTable
{
public:
    void fillDown(int column, int seeds, int rows)
    {
        seedRange = QTableWidgetSelectionRange(0, column, seeds - 1, column);
        clearSelection();
        selectRange(0, column, rows - 1, column, 0, true);
        finishFill();
    }
};

double ms(QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1.0e6;
}

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);

    TabulonWidget page(true, true, 1.5);
    TabulonData3 &doc = *page.document();
    doc.columns[0].setText(0, QStringLiteral("1"));
    doc.columns[0].setText(1, QStringLiteral("3"));
    doc.columns[1].setUserType(TbnColumnFormula);
    doc.columns[1].formula = QStringLiteral("RANK(A)");
    BenchTable table;
    table.setGraphic(&page);
    table.update();

    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        table.fillDown(0, 2, TbnDataTable::RowCount);
        const double fill = ms(t);
        const QString last = table.cellText(TbnDataTable::RowCount - 1, 0);
        const QString rank = table.cellText(TbnDataTable::RowCount - 1, 1);
        t.restart();
        page.undo();
        table.rebuildGrid();
        const double undo = ms(t);
        out << "fill 10000 rows of A beside RANK(A), round " << round << ": fill " << fill
            << " ms (last row " << last << ", its rank " << rank << "), undo " << undo
            << " ms" << (fill < 300 ? "  (fill under 300 ms)" : "  (fill OVER 300 ms)") << "\n";
    }
    out.flush();
    return 0;
}
