#ifndef TBNTABLEPAGE_H
#define TBNTABLEPAGE_H

#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"

#include <QString>

namespace TbnTest {

// A graph page with its own document and undo stack, as the main window makes them.
class TablePage : public TabulonWidget
{
public:
    TablePage() : TabulonWidget(true, true, 1.5), data(*document()) {}
    TabulonData3 &data;
    TabulonColumn3 &col(int c) { return data.columns[c]; }
};

// What the grid's editor does when the user types a text into a cell and commits it:
// the cell becomes current (through another cell, so that it is entered afresh), then
// its item takes the text.
inline void type(TbnDataTable &table, int row, int column, const QString &text)
{
    table.setCurrentCell(row == 0 ? 1 : row - 1, column == 0 ? 1 : column - 1);
    table.setCurrentCell(row, column);
    table.getOrCreateItem(row, column)->setText(text);
}

} // namespace TbnTest

#endif
