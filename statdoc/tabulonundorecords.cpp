/*
 * Captures one cell's text or kind byte when a record is built, then exchanges it with the cell's
 * present state at each undo or redo. A record must therefore be built before the edit, or be
 * given the earlier state through its setter. A null column makes the exchange do nothing.
 */
#include "tabulonundorecords.h"

#include "tabuloncolumn3.h"
#include "tabulondata3.h"

namespace {
TabulonColumn3 *columnOf(TabulonData3 *doc, int column)
{
    return doc ? doc->column(column) : nullptr;
}

QString cellName(const TabulonColumn3 *column, int row)
{
    // Without a column the name part is empty, so row 4 reads " 4".
    return QStringLiteral("%1 %2").arg(column ? column->shortName : QString()).arg(row);
}
} // namespace

KvUndoCellText::KvUndoCellText(TabulonColumn3 *column, int row)
    : col(column)
    , cellRow(row)
    , saved(column ? column->cellForRow(row).text : QString())
{
}

KvUndoCellText::KvUndoCellText(TabulonData3 *doc, int column, int row)
    : KvUndoCellText(columnOf(doc, column), row)
{
}

void KvUndoCellText::swap()
{
    if (!col)
        return;
    // Read before setText overwrites it: with "5" saved and "7" in the cell, undo writes "5" and
    // keeps "7" for redo.
    const QString present = col->cellForRow(cellRow).text;
    col->setText(cellRow, saved);
    col->invalidateStatistics();
    saved = present;
}

void KvUndoCellText::describe(QString &out) const
{
    out += QStringLiteral("UndoCellText %1 \r\n").arg(cellName(col, cellRow));
}

KvUndoCellKind::KvUndoCellKind(TabulonColumn3 *column, int row)
    : col(column)
    , cellRow(row)
    , saved(column ? column->kindByte(row) : quint8(TbnCellNormal))
{
}

KvUndoCellKind::KvUndoCellKind(TabulonData3 *doc, int column, int row)
    : KvUndoCellKind(columnOf(doc, column), row)
{
}

void KvUndoCellKind::swap()
{
    if (!col)
        return;
    const quint8 present = col->kindByte(cellRow);
    // The saved byte may carry the flag bit, so only its kind is passed on: 0x83 gives 3.
    col->setKind(cellRow, saved & TbnCellKindMask);
    col->invalidateStatistics();
    saved = present;
}

void KvUndoCellKind::describe(QString &out) const
{
    out += QStringLiteral("UndoCellKind %1 \r\n").arg(cellName(col, cellRow));
}
