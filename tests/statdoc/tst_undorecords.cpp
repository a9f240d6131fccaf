/*
 * Checks that records of a column cell's text or kind bring the earlier state back on undo and the
 * displaced state back on redo. A record takes its saved value when it is built, so each test
 * builds it before the edit it should revert. Some tests run the records through a KvUndoStack
 * group, while others call undo and redo on the record directly and so leave the stack out.
 */
#include <QtTest>

#include "kvundo.h"
#include "tabuloncolumn3.h"
#include "tabulonundorecords.h"

class TstUndoRecords : public QObject
{
    Q_OBJECT
private slots:
    void textEditUndoneAndRedone();
    void textOfEmptyRow();
    void undoAfterClearAndRefill();
    void highlightToggleGroup();
    void kindKeepsFlagBit();
    void describeNamesCell();
};

namespace {
// Gives the record a group of its own, so one undoOneGroup() reverts just that record. A failed
// check returns from this helper only; the calling test still runs on.
void pushOne(KvUndoStack &stack, KvUndoRec *rec)
{
    QCOMPARE(stack.beginGroup(), 0);
    QVERIFY(stack.addRecord(rec));
    QCOMPARE(stack.endGroup(), 0);
}
} // namespace

void TstUndoRecords::textEditUndoneAndRedone()
{
    TabulonColumn3 col;
    col.setText(5, QStringLiteral("12"));
    KvUndoStack stack;
    pushOne(stack, new KvUndoCellText(&col, 5));
    col.setText(5, QStringLiteral("10-20"));
    QVERIFY(stack.undoOneGroup());
    // The parsed numbers must follow the text: "12" sets value and upper both to 12, while the
    // range "10-20" gives 10 and 20 after the redo.
    TabulonCell c = col.cellForRow(5);
    QCOMPARE(c.text, QStringLiteral("12"));
    QCOMPARE(c.value, 12.0);
    QCOMPARE(c.upper, 12.0);
    QVERIFY(col.isStatisticsStale());
    QVERIFY(stack.redoOneGroup());
    c = col.cellForRow(5);
    QCOMPARE(c.text, QStringLiteral("10-20"));
    QCOMPARE(c.value, 10.0);
    QCOMPARE(c.upper, 20.0);
}

void TstUndoRecords::textOfEmptyRow()
{
    TabulonColumn3 col;
    // Row 7 has no cell yet, so the saved text is empty and undo must give a missing value as well
    // as empty text.
    KvUndoCellText rec(&col, 7);
    QCOMPARE(rec.savedText(), QString());
    col.setText(7, QStringLiteral("Dog"));
    rec.undo();
    QCOMPARE(col.cellForRow(7).text, QString());
    QCOMPARE(col.cellForRow(7).value, Tbn_MISSING_VALUE);
    rec.redo();
    QCOMPARE(col.cellForRow(7).text, QStringLiteral("Dog"));
}

void TstUndoRecords::undoAfterClearAndRefill()
{
    // The record must not point into the cell list: clear() frees it, and the cells
    // that come afterwards live elsewhere.
    TabulonColumn3 col;
    for (int r = 0; r < 20; ++r)
        col.setText(r, QString::number(r));
    KvUndoStack stack;
    QCOMPARE(stack.beginGroup(), 0);
    stack.addRecord(new KvUndoCellText(&col, 3));
    stack.addRecord(new KvUndoCellKind(&col, 3));
    QCOMPARE(stack.endGroup(), 0);
    col.setKind(3, TbnCellMasked);
    col.clear();
    for (int r = 100; r > 0; --r)
        col.setText(r, QStringLiteral("x"));
    QVERIFY(stack.undoOneGroup());
    QCOMPARE(col.cellForRow(3).text, QStringLiteral("3"));
    QCOMPARE(col.kindByte(3) & TbnCellKindMask, int(TbnCellNormal));
    // Redo brings back what undo displaced, the refilled "x", and not the "3" that was there when
    // the record was taken.
    QVERIFY(stack.redoOneGroup());
    QCOMPARE(col.cellForRow(3).text, QStringLiteral("x"));
    QCOMPARE(col.kindByte(3) & TbnCellKindMask, int(TbnCellNormal)); // the refilled cell's kind
}

void TstUndoRecords::highlightToggleGroup()
{
    TabulonColumn3 col;
    for (int r = 0; r < 3; ++r)
        col.setText(r, QString::number(r + 1));
    KvUndoStack stack;
    QCOMPARE(stack.beginGroup(), 0);
    for (int r = 0; r < 4; ++r) { // row 3 has no cell yet
        // The record has to come before setKind(), or it would save the highlighted kind and undo
        // would change nothing.
        stack.addRecord(new KvUndoCellKind(&col, r));
        col.setKind(r, TbnCellHighlighted);
    }
    QCOMPARE(stack.endGroup(), 0);
    QVERIFY(stack.undoOneGroup());
    for (int r = 0; r < 4; ++r)
        QCOMPARE(int(col.kindByte(r)), int(TbnCellNormal));
    QVERIFY(stack.redoOneGroup());
    for (int r = 0; r < 4; ++r)
        QCOMPARE(int(col.kindByte(r)), int(TbnCellHighlighted));
}

void TstUndoRecords::kindKeepsFlagBit()
{
    TabulonColumn3 col;
    TabulonCell cell;
    cell.text = QStringLiteral("4");
    cell.parseText(cell.text);
    // Bit 0x80 is set beside kind 1. Highlighting changes only the low bits, giving 0x82, and undo
    // and redo must carry the high bit along.
    cell.kind = 0x81;
    col.setCell(2, cell);
    KvUndoCellKind rec(&col, 2);
    col.setKind(2, TbnCellHighlighted);
    QCOMPARE(int(col.kindByte(2)), 0x82);
    rec.undo();
    QCOMPARE(int(col.kindByte(2)), 0x81);
    rec.redo();
    QCOMPARE(int(col.kindByte(2)), 0x82);
}

void TstUndoRecords::describeNamesCell()
{
    TabulonColumn3 col;
    col.shortName = QStringLiteral("C");
    KvUndoCellText rec(&col, 42);
    QString out;
    rec.describe(out);
    QCOMPARE(out, QStringLiteral("UndoCellText C 42 \r\n"));
}

QTEST_GUILESS_MAIN(TstUndoRecords)
#include "tst_undorecords.moc"
