// Time to evaluate a formula into one column of the data table, as the Column Formula
// dialog and the formula commands do, on a page whose other 25 columns hold 10000 rows
// each; then to undo it and bring the grid back. The target is 150 ms for both together.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>

#include "kvdialogseam.h"
#include "kventerformuladlg.h"
#include "kvundo.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbnbenchapp.h"

namespace {

void fillPage(TabulonData3 &doc)
{
    unsigned seed = 2024;
    for (int c = 1; c < 26; ++c) {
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
    fillPage(*page.document());
    TbnDataTable table;
    QElapsedTimer bind;
    bind.start();
    table.setGraphic(&page);
    table.update();
    out << "bind a page of 25 x 10000 cells: " << ms(bind) << " ms\n";

    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        table.writeFormulaToColumn(0, QStringLiteral("B*2+C"), false);
        const double write = ms(t);
        t.restart();
        page.undo();
        table.rebuildGrid();
        const double undo = ms(t);
        out << "formula command into A, round " << round << ": write " << write
            << " ms, undo " << undo << " ms, together " << write + undo << " ms"
            << (write + undo < 150 ? "  (under 150 ms)" : "  (OVER 150 ms)") << "\n";
    }

    KvDialogSeam::setExecHook([](QDialog *dialog) {
        if (auto *f = qobject_cast<KvEnterFormulaDlg *>(dialog))
            f->formula()->setText(QStringLiteral("B-C"));
        return int(QDialog::Accepted);
    });
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        table.openFormulaDialog(0, 0);
        const double write = ms(t);
        t.restart();
        page.undo();
        table.rebuildGrid();
        const double undo = ms(t);
        out << "Column Formula dialog into A, round " << round << ": write " << write
            << " ms, undo " << undo << " ms, together " << write + undo << " ms"
            << (write + undo < 150 ? "  (under 150 ms)" : "  (OVER 150 ms)") << "\n";
    }
    KvDialogSeam::reset();
    out.flush();
    return 0;
}
