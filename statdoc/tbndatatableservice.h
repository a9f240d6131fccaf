#ifndef TBNDATATABLESERVICE_H
#define TBNDATATABLESERVICE_H

class QTableWidget;
class QTableWidgetItem;

// What the page document needs of the data table, which lives in a library above
// this one. The data table (TbnDataTable) implements it and hands itself to the page
// it binds to; the page document only ever talks to the table through it.
class TbnDataTableService
{
public:
    virtual ~TbnDataTableService() = default;

    // The item of a cell of the grid (row 0..9999, column 0..25 for A..Z). A cell
    // without an item gets an empty one first, and the table's record of the highest
    // used row of that column is raised to the row when it was lower. Rows or columns
    // outside those ranges give nullptr and change nothing.
    virtual QTableWidgetItem *getOrCreateItem(int row, int column) = 0;

    // The grid widget itself, for its selection and scrolling.
    virtual QTableWidget *tableWidget() = 0;
};

#endif
