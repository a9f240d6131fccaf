// The sorted copy of a column after every way its cells change. The statistics keep
// a sorted order of numbers and copy the cells in that order only when asked; a copy
// asked for after an edit, before anything was computed again, must hold the cells as
// they are now, in the order written out here: numbers ascending (equal numbers with
// the later row first), then cells without a number (the later row first), then the
// masked cells by row.

#include <QtTest>

#include "kvundo.h"
#include "tabulondata3.h"
#include "tabulonundorecords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Names each way of changing a column that copyAfterEdit is run with. A value travels through the
// test table as an int and is cast back to Edit in the switch, so a new edit needs an enumerator
// here, a row in copyAfterEdit_data and a case in copyAfterEdit. The helpers below fill a column
// with mixed cells and work out from its plain cells which order and ranks it must give, without
// using the column's own sorting.
enum Edit {
    TypedNewRow,
    TypedOverValue,
    TypedLabel,
    TypedEmpty,
    ValueSet,
    NegativeZero,
    FrequencyRaised,
    FrequencyZero,
    Masked,
    Unmasked,
    Interval,
    ColumnCleared,
    RowsReversed,
    Assigned,
    Appended,
    PackedToPosition,
    TimeSeries,
    UndoOfTypedCell,
    DocumentRead,
    CellPasted,
    ValueCopied,
    EveryCellMasked,
};

// Compares only the bits under TbnCellKindMask, so other bits set in kind do not change the
// answer.
bool masked(const TabulonCell &c)
{
    return (c.kind & TbnCellKindMask) == TbnCellMasked;
}

bool hasNumber(const TabulonCell &c)
{
    return c.value != Tbn_MISSING_VALUE;
}

// A cell enters the statistics only when all four conditions hold. A number with frequency 0 is
// not counted, yet expectedRows still gives it a place among the numbers.
bool counted(const TabulonCell &c)
{
    return !masked(c) && hasNumber(c) && std::isfinite(c.frequency) && c.frequency > 0;
}

// The rows of the sorted copy of plain cells, by the rule above; none when no cell
// counts.
QVector<int> expectedRows(const QVector<TabulonCell> &cells)
{
    QVector<int> rows;
    // Without a single counted cell the sorted copy is expected to be empty, even if the column
    // holds cells; a wholly masked column is such a case.
    if (std::none_of(cells.begin(), cells.end(), counted))
        return rows;
    std::vector<TabulonCell> numbers, empty, hidden;
    for (const TabulonCell &c : cells) {
        if (masked(c))
            hidden.push_back(c);
        else if (hasNumber(c))
            numbers.push_back(c);
        else
            empty.push_back(c);
    }
    std::sort(numbers.begin(), numbers.end(), [](const TabulonCell &a, const TabulonCell &b) {
        if (a.value != b.value)
            return a.value < b.value;
        // Zeros of either sign compare equal above, so they also reach this line and are ordered
        // by row alone. With 2 in rows 4 and 9, row 9 comes first.
        return a.row > b.row;
    });
    for (const TabulonCell &c : numbers)
        rows << c.row;
    // Walking backwards gives the later row first only because the cells arrive in ascending row
    // order; the masked cells below rely on the same order when walked forwards.
    for (auto it = empty.rbegin(); it != empty.rend(); ++it)
        rows << it->row;
    for (const TabulonCell &c : hidden)
        rows << c.row;
    return rows;
}

// Every counted number repeated by its (whole) frequency, ascending.
std::vector<double> rankedValues(const QVector<TabulonCell> &cells)
{
    std::vector<double> values;
    for (const TabulonCell &c : cells) {
        // A frequency of 3 puts the value in three times, so an index into the result is a
        // zero-based rank. The values 5 (frequency 1) and 2 (frequency 2) give 2, 2, 5.
        if (counted(c))
            values.insert(values.end(), size_t(c.frequency), c.value);
    }
    std::sort(values.begin(), values.end());
    return values;
}

// The copy holds each cell once, as it is now, and the masked cells last.
void checkCopyHoldsTheCells(const TabulonColumn3 &column, bool plain)
{
    const QVector<TabulonCell> &sorted = column.sortedCells();
    const QVector<TabulonCell> &cells = column.cells();
    // For plain cells the exact row order is compared. expectedRows has no rule for class
    // intervals, so with one present only the size is compared here, and the loop below checks the
    // contents.
    if (plain) {
        QVector<int> rows;
        for (const TabulonCell &c : sorted)
            rows << c.row;
        QCOMPARE(rows, expectedRows(cells));
    } else {
        QCOMPARE(sorted.size(), cells.size());
    }
    bool seenMasked = false;
    QVector<int> seen;
    for (const TabulonCell &c : sorted) {
        // Looks the cell up again by its row, so a copy that kept an old text, value, frequency or
        // kind is caught even when its order is right.
        const TabulonCell now = column.cellForRow(c.row);
        QVERIFY2(column.positionOfRow(c.row) >= 0, "a cell that is gone");
        // NaN is unequal to itself, so the value is left out for such a cell; its text, frequency
        // and kind are still compared.
        if (!std::isnan(now.value))
            QCOMPARE(c.value, now.value);
        QCOMPARE(c.text, now.text);
        QCOMPARE(c.frequency, now.frequency);
        QCOMPARE(c.kind, now.kind);
        if (masked(c))
            seenMasked = true;
        else
            QVERIFY2(!seenMasked, "an unmasked cell behind a masked one");
        seen << c.row;
    }
    // After sorting, a row that occurs twice stands next to itself. In the interval case this, the
    // equal sizes and the check that each row exists together show that no cell was left out.
    std::sort(seen.begin(), seen.end());
    QVERIFY(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
}

// A column of the kind a class types: small numbers with ties, decimals, labels,
// empty rows, masked cells and frequencies.
void fillColumn(TabulonColumn3 &column, quint32 seed, int rows)
{
    // The seed fixes the generator's sequence, but the standard leaves the distributions'
    // algorithm to the library, so the cells may differ between platforms. Tests should look for a
    // suitable row, as firstRowWhere does, and not rely on fixed row numbers.
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> small(-6, 6);
    for (int r = 0; r < rows; ++r) {
        // One draw from 0 to 99 picks the kind: 6 in 100 rows stay empty, 4 get a label, 4 a
        // negative zero, 26 a decimal and 60 a whole number from -6 to 6, which gives many ties.
        // Empty rows and labels leave the loop early, so they are never masked here or given a
        // frequency.
        const int kind = percent(gen);
        if (kind < 6)
            continue; // an empty row
        if (kind < 10) {
            column.setText(r, QStringLiteral("absent"));
            continue;
        }
        if (kind < 14)
            column.setValue(r, -0.0);
        else if (kind < 40)
            column.setText(r, QString::number(small(gen) + percent(gen) / 100.0, 'f', 2));
        else
            column.setText(r, QString::number(small(gen)));
        if (percent(gen) < 15)
            column.setFrequency(r, percent(gen) % 4);
        if (percent(gen) < 8)
            column.setKind(r, TbnCellMasked);
    }
}

// Returns the first match in the order of cells(), or -1 if there is none. The test is a plain
// function pointer, so a lambda passed here must not capture anything.
int firstRowWhere(const TabulonColumn3 &column, bool (*test)(const TabulonCell &))
{
    for (const TabulonCell &c : column.cells()) {
        if (test(c))
            return c.row;
    }
    return -1;
}

} // namespace

// Each test builds its own columns and the class has no fields, so no test depends on another
// having run.
class TestSortedOrder : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with copyAfterEdit by name. Each edit gives two rows, one where only the
    // statistics were computed before the edit and one where the sorted copy had been read too, so
    // an outdated copy can be told from an outdated order.
    void copyAfterEdit_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<bool>("copiedBefore");
        QTest::addColumn<bool>("plain");
        const struct
        {
            const char *name;
            Edit edit;
            bool plain;
        } edits[] = {
            { "typed into a new row", TypedNewRow, true },
            { "typed over a number", TypedOverValue, true },
            { "label typed over a number", TypedLabel, true },
            { "cell emptied", TypedEmpty, true },
            { "value set", ValueSet, true },
            { "negative zero set", NegativeZero, true },
            { "frequency raised", FrequencyRaised, true },
            { "frequency set to 0", FrequencyZero, true },
            { "cell masked", Masked, true },
            { "cell unmasked", Unmasked, true },
            { "class interval set", Interval, false },
            { "column cleared", ColumnCleared, true },
            { "rows reversed (page sort)", RowsReversed, true },
            { "column assigned", Assigned, true },
            { "cell appended", Appended, true },
            { "cell moved up to its position", PackedToPosition, true },
            { "time series generated", TimeSeries, true },
            { "typed cell undone", UndoOfTypedCell, true },
            { "cells read from a document", DocumentRead, true },
            { "cell pasted", CellPasted, true },
            { "value copied", ValueCopied, true },
            { "every cell masked", EveryCellMasked, true },
        };
        for (const auto &e : edits) {
            QTest::newRow(qPrintable(QStringLiteral("%1, statistics only").arg(QLatin1String(e.name))))
                << int(e.edit) << false << e.plain;
            QTest::newRow(qPrintable(QStringLiteral("%1, copy read before").arg(QLatin1String(e.name))))
                << int(e.edit) << true << e.plain;
        }
    }

    // Computes the statistics, optionally reads the copy, makes one edit and checks the copy
    // before and after a new computation. For plain cells it then compares the count, extremes,
    // median and sampled ranks with values worked out from the cells.
    void copyAfterEdit()
    {
        QFETCH(int, edit);
        QFETCH(bool, copiedBefore);
        QFETCH(bool, plain);

        TabulonColumn3 column;
        fillColumn(column, 36, 300);
        QList<TabulonCell> scratch;
        column.computeStatistics(scratch);
        if (copiedBefore)
            checkCopyHoldsTheCells(column, true);

        // A value above 2 makes -3, -0.0 and 0.5 real moves down the order, and a frequency of
        // exactly 1 makes both 7 and 0 real changes.
        const int numberRow = firstRowWhere(column, [](const TabulonCell &c) {
            return !masked(c) && hasNumber(c) && c.frequency == 1 && c.value > 2;
        });
        const int maskedRow = firstRowWhere(column, masked);
        QVERIFY(numberRow >= 0 && maskedRow >= 0);

        KvUndoStack stack;
        switch (Edit(edit)) {
        // Row 420 lies beyond the 300 filled rows, and -17.5 is below every filled number, so the
        // new cell must come first.
        case TypedNewRow: column.setText(420, QStringLiteral("-17.5")); break;
        case TypedOverValue: column.setText(numberRow, QStringLiteral("-3")); break;
        case TypedLabel: column.setText(numberRow, QStringLiteral("late")); break;
        case TypedEmpty: column.setText(numberRow, QString()); break;
        case ValueSet: column.setValue(numberRow, 99.25); break;
        case NegativeZero: column.setValue(numberRow, -0.0); break;
        case FrequencyRaised: column.setFrequency(numberRow, 7); break;
        case FrequencyZero: column.setFrequency(numberRow, 0); break;
        case Masked: column.setKind(numberRow, TbnCellMasked); break;
        case Unmasked: column.setKind(maskedRow, TbnCellNormal); break;
        case Interval: column.setInterval(numberRow, 10, 20); break;
        case ColumnCleared: column.clear(); break;
        case RowsReversed: {
            QVector<int> source;
            // Row r changes places with row 299 - r, a mapping that is its own inverse. Equal
            // numbers are ordered by row, so ties must turn round as well.
            for (int r = 299; r >= 0; --r)
                source << r;
            column.moveRows(source);
            break;
        }
        case Assigned: {
            TabulonColumn3 other;
            fillColumn(other, 7, 120);
            // The other column is destroyed at the end of this case, before the checks read the
            // assigned cells.
            column.assign(other);
            break;
        }
        case Appended: {
            TabulonCell cell;
            cell.value = cell.upper = 1.5;
            cell.text = QStringLiteral("1.5");
            cell.frequency = 2;
            cell.kind = TbnCellNormal;
            // Lies past the present rows and leaves a gap, so the new cell's row differs from its
            // position in the list.
            cell.row = column.rowCount() + 3;
            QVERIFY(column.appendCell(cell));
            break;
        }
        case PackedToPosition: {
            int p = 0;
            // Finds the first position whose cell sits in a later row. With cells in rows 0, 1 and
            // 3 it stops at position 2, and the call below must bring row 3 up to row 2.
            while (p < column.cells().size() && column.rowAtPosition(p) == p)
                ++p;
            QVERIFY(p < column.cells().size());
            column.setRowToPosition(p);
            QCOMPARE(column.rowAtPosition(p), p);
            break;
        }
        case TimeSeries: column.generateTimeSeries(4, 10, 0.5, 0, 0, 0.3, 0.2, 0, 150); break;
        case UndoOfTypedCell:
            stack.beginGroup();
            // The record is added before the text changes. Computing with -40 in place, a value
            // below all filled ones, makes the undo itself the edit that the order has to follow.
            stack.addRecord(new KvUndoCellText(&column, numberRow));
            column.setText(numberRow, QStringLiteral("-40"));
            stack.endGroup();
            column.computeStatistics(scratch);
            QCOMPARE(column.minimum, -40.0);
            if (copiedBefore)
                checkCopyHoldsTheCells(column, true);
            QVERIFY(stack.undoOneGroup());
            break;
        case DocumentRead: {
            TabulonColumn3 other;
            fillColumn(other, 11, 250);
            QByteArray bytes;
            {
                QDataStream out(&bytes, QIODevice::WriteOnly);
                writeCellList(out, other);
            }
            QDataStream in(bytes);
            column.clear();
            readCellList(in, column);
            QCOMPARE(column.cells().size(), other.cells().size());
            break;
        }
        case CellPasted: {
            // The pasted cell still carries maskedRow as its row. If the column kept that instead
            // of numberRow, the check for repeated rows would fail.
            TabulonCell cell = column.cellForRow(maskedRow);
            cell.kind = TbnCellNormal;
            cell.text = QStringLiteral("-9");
            cell.value = cell.upper = -9;
            column.setCell(numberRow, cell);
            break;
        }
        case ValueCopied: {
            TabulonValue v;
            v.value = v.upper = 0.5;
            v.text = QStringLiteral("0.5");
            v.frequency = 3;
            column.setCellValue(numberRow, v);
            break;
        }
        case EveryCellMasked:
            // Loops over a copy of the list, because setKind changes the column's cells during the
            // loop.
            for (const TabulonCell &c : QVector<TabulonCell>(column.cells()))
                column.setKind(c.row, TbnCellMasked);
            break;
        }

        // Read before anything is computed again, then after.
        checkCopyHoldsTheCells(column, plain);
        column.invalidateStatistics();
        column.computeStatistics(scratch);
        checkCopyHoldsTheCells(column, plain);
        if (!plain)
            return;
        const std::vector<double> ranked = rankedValues(column.cells());
        QCOMPARE(column.n, int(ranked.size()));
        if (ranked.empty())
            return;
        QCOMPARE(column.minimum, ranked.front());
        QCOMPARE(column.maximum, ranked.back());
        // With 5 values h is 2 and the median is ranked[2]; with 4 it is the mean of ranked[1] and
        // ranked[2].
        const size_t h = ranked.size() / 2;
        QCOMPARE(column.median, ranked.size() % 2 ? ranked[h] : (ranked[h - 1] + ranked[h]) / 2);
        // Seven ranks in a row always include a multiple of 7, so the cell raised to frequency 7
        // is sampled at least once.
        for (size_t k = 0; k < ranked.size(); k += 7)
            QCOMPARE(column.valueAtRank(int(k)), ranked[k]);
    }

    // Numbers whose bit patterns order differently from their values: signs, zeros of
    // both signs, the smallest subnormals, huge magnitudes and minus infinity.
    void orderOfSpecialNumbers()
    {
        const double inf = std::numeric_limits<double>::infinity();
        const double denormal = std::numeric_limits<double>::denorm_min();
        const std::vector<double> values = { 3, -0.0, 0.0, -1e300, 1e300, -2.5, 3, 0.0, denormal,
                                             -denormal, -inf, -0.0, -2.5, 1e-300, -1e-300 };
        TabulonColumn3 column;
        for (size_t r = 0; r < values.size(); ++r) {
            column.setValue(int(r), values[r]);
            column.setFrequency(int(r), 1);
        }
        QList<TabulonCell> scratch;
        column.computeStatistics(scratch);
        // By value; equal values (the zeros of either sign among them) later row first.
        const QVector<int> rows = { 10, 3, 12, 5, 14, 9, 11, 7, 2, 1, 8, 13, 6, 0, 4 };
        // Read as unsigned integers, negative doubles sort above positive ones and in reverse. The
        // zeros in rows 1, 2, 7 and 11 must come out as 11, 7, 2, 1 whatever their sign.
        QVector<int> sortedRows;
        for (const TabulonCell &c : column.sortedCells())
            sortedRows << c.row;
        QCOMPARE(sortedRows, rows);
        QCOMPARE(column.minimum, -inf);
        QCOMPARE(column.maximum, 1e300);
        QCOMPARE(column.median, 0.0); // ranks 7 of 15: a zero
        QCOMPARE(column.valueAtRank(1), -1e300);
        // The two threes hold ranks 12 and 13, just below 1e300 at rank 14.
        QCOMPARE(column.valueAtRank(13), 3.0);
    }

    // The kept order of one column is no help to another: many columns computed in
    // turn (the work arrays are shared) each give their own order.
    void columnsInTurn()
    {
        std::vector<std::unique_ptr<TabulonColumn3>> columns;
        for (quint32 seed = 1; seed <= 6; ++seed) {
            columns.push_back(std::make_unique<TabulonColumn3>());
            fillColumn(*columns.back(), seed, 40 + 70 * int(seed));
        }
        QList<TabulonCell> scratch;
        for (int round = 0; round < 3; ++round) {
            // All six columns are computed before the first is checked, so the first one's copy is
            // read after five others have been computed. Each round also types a new number: 0 in
            // row 0, 2.5 in row 5, then 5 in row 10.
            for (auto &c : columns) {
                c->setText(round * 5, QString::number(round * 2.5));
                c->invalidateStatistics();
                c->computeStatistics(scratch);
            }
            for (auto &c : columns) {
                const std::vector<double> ranked = rankedValues(c->cells());
                QCOMPARE(c->n, int(ranked.size()));
                QCOMPARE(c->minimum, ranked.front());
                QCOMPARE(c->maximum, ranked.back());
                checkCopyHoldsTheCells(*c, true);
            }
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSortedOrder)
#include "tst_sortedorder.moc"
