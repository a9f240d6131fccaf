#ifndef TBNCOLUMNUNDO_H
#define TBNCOLUMNUNDO_H

#include "kvundo.h"
#include "tabulonvalue.h"

#include <QVector>
#include <QPointer>
#include <QString>

#include <bitset>

class TabulonData3;

// The user type and the formula of one lettered column, addressed by page document and
// column index. Undo and redo swap the saved pair with the column's present one.
class KvUndoColumnType : public KvUndoRec
{
public:
    KvUndoColumnType(TabulonData3 *doc, int column);

    void undo() override { swap(); }
    void redo() override { swap(); }
    void describe(QString &out) const override;

    void setSaved(TbnColumnType type, const QString &formula);
    TbnColumnType savedType() const { return type; }
    QString savedFormula() const { return formula; }
    int columnIndex() const { return column; }

private:
    void swap();

    QPointer<TabulonData3> doc;
    int column;
    TbnColumnType type = TbnColumnAuto;
    QString formula;
};

// Every cell of one lettered column, addressed by page document and column index: a
// write that changed much of a column (a sort, a generated column) is undone by one
// exchange of cell lists rather than a record per cell. Undo and redo swap the saved
// list with the column's present one.
class KvUndoColumnCells : public KvUndoRec
{
public:
    KvUndoColumnCells(TabulonData3 *doc, int column, const QVector<TabulonCell> &cells);

    void undo() override { swap(); }
    void redo() override { swap(); }
    void describe(QString &out) const override;

private:
    void swap();

    QPointer<TabulonData3> doc;
    int column;
    QVector<TabulonCell> saved;
};

// The 26 lettered columns of a page as they were before a write that may change any of
// them (a formula that sorts the page, fills a second column or clears its own). Taking
// it copies no cells: the lists are shared until the write changes them. Afterwards it
// records into the undo group the caller opened every cell whose text or kind differs,
// and every column whose user type or formula differs, so that one undo gives all of it
// back.
class TbnColumnsSnapshot
{
public:
    static constexpr int Columns = 26;
    // A column with more differing cells than this is recorded whole.
    static constexpr int WholeColumnThreshold = 64;
    using ColumnSet = std::bitset<Columns>;

    void take(TabulonData3 *doc);
    // The columns whose cells changed since take (by the columns' edit counters).
    ColumnSet changedColumns() const;
    // Adds the records of every difference in the columns given (all of them unless
    // told); returns the columns whose cells differ.
    ColumnSet record(KvUndoStack *stack, ColumnSet columns = ColumnSet().set()) const;
    // Adds, in the columns given, the records of the cells whose text held no number and
    // changed since take: a formula column's recalculation gives back its results, but
    // never a word the user typed over one of its rows.
    void recordTextsWithoutNumber(KvUndoStack *stack, ColumnSet columns) const;
    // Whether record (in the columns given) and recordTextsWithoutNumber (in the others)
    // would record a cell: a text or kind that differs since take.
    bool cellsDiffer(ColumnSet columns) const;
    // Puts back the cells of every column changed since take, and every column's user
    // type and formula: the write is undone without an undo record.
    void restore() const;
    // Whether a column that was or now is a formula column (with a formula) has another
    // user type or formula since take: its cells stop or start following a formula,
    // which an undo must take back with them.
    bool formulaColumnRetyped() const;
    // The columns with another user type, formula or type in effect since take (a column
    // given the group type makes the one on its right counts).
    ColumnSet retypedColumns() const;
    // The columns among those given whose cells hold other numbers since take (a value,
    // class bound or weight), whatever their texts.
    ColumnSet numbersChanged(ColumnSet columns) const;

private:
    // A cell whose text or kind differs since take; old: its position in the cells
    // taken, -1 when it had none.
    struct Difference { int row; bool text; bool kind; int old; };
    QVector<Difference> differences(int column) const;

    QPointer<TabulonData3> doc;
    QVector<TabulonCell> cells[Columns];
    quint64 versions[Columns] = {};
    TbnColumnType userTypes[Columns] = {};
    TbnColumnType types[Columns] = {};
    QString formulas[Columns];
};

#endif
