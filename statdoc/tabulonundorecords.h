#ifndef TABULONUNDORECORDS_H
#define TABULONUNDORECORDS_H

#include "kvundo.h"

#include <QString>
#include <QtGlobal>

class TabulonColumn3;
class TabulonData3;

// Undo records of the cells of a page. They address what they restore by column and
// row, never by a pointer into the column's cell list or into the data table: the
// table drops its items when it changes page, clear() and assign() free cells, and a
// record outlives all of that. The column objects themselves live as long as their
// page document, which lives as long as the page and its undo stack.

// The text of one cell (what the data table's cell edits change). Undo and redo swap
// the saved text with the cell's present text; value, upper and frequency are read
// again from the text. The cell's kind is not part of the record.
class KvUndoCellText : public KvUndoRec
{
public:
    KvUndoCellText(TabulonColumn3 *column, int row);
    // The cell of a page document by column index (0..26); any other index gives a
    // record that does nothing.
    KvUndoCellText(TabulonData3 *doc, int column, int row);

    void undo() override { swap(); }
    void redo() override { swap(); }
    void describe(QString &out) const override;

    TabulonColumn3 *column() const { return col; }
    int row() const { return cellRow; }
    QString savedText() const { return saved; }
    void setSavedText(const QString &t) { saved = t; }

private:
    void swap();

    TabulonColumn3 *col;
    int cellRow;
    QString saved;
};

// The kind of one cell (highlight and mask toggles). Undo and redo swap the saved kind
// with the cell's present kind; the flag bit (0x80) of the present cell is kept.
class KvUndoCellKind : public KvUndoRec
{
public:
    KvUndoCellKind(TabulonColumn3 *column, int row);
    KvUndoCellKind(TabulonData3 *doc, int column, int row);

    void undo() override { swap(); }
    void redo() override { swap(); }
    void describe(QString &out) const override;

    TabulonColumn3 *column() const { return col; }
    int row() const { return cellRow; }
    quint8 savedKind() const { return saved; }
    void setSavedKind(quint8 k) { saved = k; }

private:
    void swap();

    TabulonColumn3 *col;
    int cellRow;
    quint8 saved;
};

#endif
