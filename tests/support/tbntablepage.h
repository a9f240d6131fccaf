#ifndef TBNTABLEPAGE_H
#define TBNTABLEPAGE_H

#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbnstattable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTableWidgetItem>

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

// Texts set into a column's rows 0, 1, …, as a file or a paste gives them.
inline void fill(TabulonColumn3 &column, const QStringList &texts)
{
    for (int r = 0; r < texts.size(); ++r)
        column.setText(r, texts.at(r));
}

// The texts of a column's rows 0..rows-1 as the grid shows them, and as the document
// holds them.
inline QStringList gridTexts(TbnDataTable &table, int column, int rows)
{
    QStringList out;
    for (int r = 0; r < rows; ++r)
        out << table.cellText(r, column);
    return out;
}

inline QStringList documentTexts(TabulonColumn3 &column, int rows)
{
    QStringList out;
    for (int r = 0; r < rows; ++r)
        out << column.cellForRow(r).text;
    return out;
}

// A page with its data table and statistics table, as the panes hold them, no series
// drawn.
struct TableWithStatistics
{
    TablePage page;
    TbnDataTable table;
    TbnStatTable stats;
    TableWithStatistics()
    {
        for (KvOptionDataSet &ds : page.data.options.dataSets)
            ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
        table.setGraphic(&page);
        stats.setGraphic(&page);
    }
    // The statistics of one column, as the table shows them for the current column, by
    // their rows' labels.
    QHash<QString, QString> statisticsOf(int column)
    {
        table.setCurrentCell(0, column);
        stats.update();
        QHash<QString, QString> values;
        int shown = -1;
        for (int c = 0; c < stats.columnCount(); ++c) {
            if (stats.entries().at(c).column == column)
                shown = c;
        }
        if (shown < 0)
            return values;
        const QStringList &labels = stats.rowLabels();
        for (int r = 0; r < labels.size(); ++r) {
            const QTableWidgetItem *it = stats.item(r, shown);
            values.insert(TbnStatTable::cleanedLabel(labels.at(r)).trimmed(), it ? it->text() : QString());
        }
        return values;
    }
};

} // namespace TbnTest

#endif
