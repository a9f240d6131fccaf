// Time of the column menu's Quick Sort on a page of 26 columns of 10000 rows each: the
// whole page reordered by one column, shown in the grid, and recorded as one undo step.
// The target is 400 ms. Undo and its grid rebuild are timed too.
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "kvundo.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbnbenchapp.h"

namespace {

void fillPage(TabulonData3 &doc, unsigned seed)
{
    for (int c = 0; c < 26; ++c) {
        for (int r = 0; r < TbnDataTable::RowCount; ++r) {
            seed = seed * 1103515245u + 12345u;
            doc.columns[c].setText(r, QString::number((seed >> 16) % 1000));
        }
    }
}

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
    fillPage(*page.document(), 2024);
    TbnDataTable table;
    table.setGraphic(&page);
    table.update();

    const int columns[] = { 0, 7, 20 };
    for (int round = 0; round < 3; ++round) {
        table.setContextCell(0, columns[round]);
        QElapsedTimer t;
        t.start();
        table.quickSort();
        const double sort = ms(t);
        t.restart();
        page.undo();
        table.rebuildGrid();
        const double undo = ms(t);
        out << "quick sort of 26 x 10000 by column " << columns[round] << ", round " << round
            << ": " << sort << " ms" << (sort < 400 ? "  (under 400 ms)" : "  (OVER 400 ms)")
            << "; undo " << undo << " ms\n";
    }
    return 0;
}
