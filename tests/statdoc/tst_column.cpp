/*
 * Checks a table column: a list of cells kept in ascending row order, where a row without a cell
 * reads as missing. The tests write through the setters and read back through cells(),
 * cellForRow() and the counters, which pins down which writes make a cell, which are refused and
 * which change nothing. Text put into a cell supplies its numbers and also feeds the type
 * detection behind type(). The row number column is a filled, read-only form of the same class.
 * The slots build their own columns and share no state, so they can run in isolation.
 */
#include <QtTest>

#include "tabuloncolumn3.h"

#include <algorithm>
#include <random>

Q_DECLARE_METATYPE(TbnColumnType)

namespace {

// Equal neighbours fail as well, so this one check covers both wrong order and two cells filed for
// the same row. A column with no cell or a single one passes.
bool strictlyAscending(const TabulonColumn3 &col)
{
    const QVector<TabulonCell> &cells = col.cells();
    for (int i = 1; i < cells.size(); ++i) {
        if (cells.at(i - 1).row >= cells.at(i).row)
            return false;
    }
    return true;
}

} // namespace

class TestColumn : public QObject
{
    Q_OBJECT
private slots:
    // A reader's append in place: refused where appendCell refuses the row, otherwise
    // an empty cell filed behind the last one, and the column's version moves on.
    void appendNewCell()
    {
        TabulonColumn3 c;
        QVERIFY(!c.appendNewCell(-1));
        QVERIFY(!c.appendNewCell(Tbn_MAX_ROWS));
        // Taken after the two refused calls and before the first accepted one, so the later
        // comparison shows that the append itself moved the version.
        const quint64 empty = c.cellsVersion();
        TabulonCell *cell = c.appendNewCell(4);
        QVERIFY(cell);
        QVERIFY(c.cellsVersion() != empty);
        QCOMPARE(cell->row, 4);
        QVERIFY(cell->text.isNull());
        QCOMPARE(cell->value, Tbn_MISSING_VALUE);
        QCOMPARE(cell->upper, Tbn_MISSING_VALUE);
        QCOMPARE(cell->frequency, 0.0);
        QCOMPARE(int(cell->kind), int(TbnCellNormal));
        const quint64 one = c.cellsVersion();
        // A row equal to the last one and a row before it are both refused, since an append can
        // only go behind the last cell. The version must stay put, or whoever compares versions
        // would see a change that did not happen.
        QVERIFY(!c.appendNewCell(4));
        QVERIFY(!c.appendNewCell(2));
        QCOMPARE(c.cellsVersion(), one);
        // Gaps are allowed: the column goes from row 4 straight to the last row. It then has two
        // cells, while rowCount() gives the last used row plus one.
        QVERIFY(c.appendNewCell(Tbn_MAX_ROWS - 1));
        QCOMPARE(c.cells().size(), 2);
        QCOMPARE(c.rowCount(), Tbn_MAX_ROWS);

        // The row number column already has a cell in its last row, so there is nothing left to
        // append behind, whatever room is reserved.
        TabulonColumn3 numbers;
        numbers.makeRowNumberColumn();
        numbers.reserveCells(5);
        QVERIFY(!numbers.appendNewCell(Tbn_MAX_ROWS - 1));
    }

    void randomOrderInsertsKeepRowOrder()
    {
        // A fixed seed keeps the insertion order the same from run to run with the same standard
        // library, so a failure can be repeated.
        std::mt19937 gen(20261214);
        std::vector<int> rows;
        // Steps of three leave two rows without a cell between neighbours. The last value is 9999,
        // so the column ends on the last row of the table and rowCount() is expected to be 10000.
        for (int r = 0; r < 10000; r += 3) // 0 .. 9999
            rows.push_back(r);
        std::shuffle(rows.begin(), rows.end(), gen);

        TabulonColumn3 col;
        int op = 0;
        for (int r : rows) {
            // Taking the setters in turn over shuffled rows makes all five insert in front of,
            // between and behind existing cells.
            switch (op++ % 5) { // every setter that creates cells
            case 0: col.setValue(r, r); break;
            case 1: col.setText(r, QString::number(r)); break;
            case 2: col.setFrequency(r, 2); break;
            case 3: col.setKind(r, TbnCellHighlighted); break;
            default: col.setInterval(r, r, r + 1); break;
            }
        }
        // and again over the same rows: no duplicates
        for (int r : rows)
            col.setValue(r, r * 2.0);
        QCOMPARE(col.cells().size(), int(rows.size()));
        QVERIFY(strictlyAscending(col));
        QCOMPARE(col.rowCount(), 10000);
        // The second pass wrote twice the row number, 9999 x 2 = 19998, over whichever setter had
        // made the cell before.
        QCOMPARE(col.cellForRow(9999).value, 19998.0);
        QCOMPARE(col.cellForRow(9999).row, 9999);
        QCOMPARE(col.cellForRow(1).value, Tbn_MISSING_VALUE); // a row without a cell
        QCOMPARE(col.cellForRow(1).row, -1);
    }

    // The valid rows are 0 to 9999, so 10000 is the first one too many. INT_MAX is there because a
    // row + 1 worked out before the range check would overflow.
    void rowsOutsideTheTableAreRefused_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("negative") << -1;
        QTest::newRow("past the last row") << 10000;
        QTest::newRow("far away") << INT_MAX;
    }
    void rowsOutsideTheTableAreRefused()
    {
        QFETCH(int, row);
        TabulonColumn3 col;
        col.setValue(row, 5);
        col.setText(row, "5");
        col.setValueFromText(row, "5");
        col.setFrequencyFromText(row, "5");
        col.setFrequency(row, 3);
        col.setInterval(row, 1, 2);
        col.setKind(row, 2);
        TabulonCell cell;
        cell.value = 4;
        col.setCell(row, cell);
        col.setCellValue(row, cell);
        col.appendNumberCell(row, 1, 1);
        // One cell from whichever setter fails to check its row is enough to break this, as the
        // column starts empty and none of the calls may add to it.
        QVERIFY(col.cells().isEmpty());
        TabulonCell out;
        QVERIFY(!col.findCell(row, out));
        QCOMPARE(col.cellForRow(row).value, Tbn_MISSING_VALUE);
    }

    // The letters A to Z are the indexes 0 to 25. A refused index leaves the last good one in
    // place, which is why 25 is still read after 26 and -1 were tried.
    void lettersAreValidated()
    {
        TabulonColumn3 col;
        QCOMPARE(col.letterIndex(), 0);
        QVERIFY(col.setLetterIndex(25));
        QVERIFY(!col.setLetterIndex(26));
        QVERIFY(!col.setLetterIndex(-1));
        QCOMPARE(col.letterIndex(), 25);
        // Without a title the letter serves as the name; with one, the letter appears only when
        // asked for, behind a dash.
        QCOMPARE(col.displayName(false), QString("Z"));
        col.title = "Height";
        QCOMPARE(col.displayName(false), QString("Height"));
        QCOMPARE(col.displayName(true), QString("Height - Z"));
    }

    // Each setter's "does nothing" case, on a row without a cell and on a row whose
    // cell already matches.
    void setterNoOps()
    {
        // Writing "missing" or empty text to a row that has no cell would store what the row
        // already reads as, so no cell may come of it.
        TabulonColumn3 col;
        col.setValue(3, Tbn_MISSING_VALUE);
        col.setText(3, QString());
        col.setValueFromText(3, QString());
        col.setFrequencyFromText(3, QString());
        col.useTextAsFrequency(3);
        TabulonValue missing;
        col.setCellValue(3, missing);
        TabulonCell missingCell;
        col.setCell(3, missingCell);
        QVERIFY(col.cells().isEmpty());

        // setFrequency(1): a row without a cell reads 0, so a cell is made once.
        col.setFrequency(4, 1);
        QCOMPARE(col.cells().size(), 1);
        QCOMPARE(col.cellForRow(4).frequency, 1.0);
        col.setFrequency(4, 1);
        QCOMPARE(col.cells().size(), 1);

        // setKind(0): a row without a cell reads 1, so the cell is made with kind 0.
        col.setKind(5, 0);
        QCOMPARE(col.cells().size(), 2);
        QCOMPARE(int(col.kindByte(5)), 0);
        col.setKind(5, 0);
        QCOMPARE(int(col.kindByte(5)), 0);

        // setInterval always acts
        col.setInterval(6, Tbn_MISSING_VALUE, Tbn_MISSING_VALUE);
        QCOMPARE(col.cells().size(), 3);
    }

    // Covers how text and numbers follow each other: setText() fills value and frequency, the
    // numeric setters write a text, and setValueFromText() leaves the text alone.
    void textSetters()
    {
        TabulonColumn3 col;
        col.setText(2, "5");
        TabulonCell c = col.cellForRow(2);
        QCOMPARE(c.value, 5.0);
        QCOMPARE(c.frequency, 1.0);
        // The weight of 4 is set so that the check after emptying can tell a frequency put back to
        // 1 from one left as it was.
        col.setFrequency(2, 4);
        col.setText(2, QString()); // emptying keeps the cell
        c = col.cellForRow(2);
        QCOMPARE(col.cells().size(), 1);
        QCOMPARE(c.text, QString());
        QCOMPARE(c.value, Tbn_MISSING_VALUE);
        QCOMPARE(c.upper, Tbn_MISSING_VALUE);
        QCOMPARE(c.frequency, 1.0);

        // Text of the form "10-20" is read as an interval, with the lower end in value and the
        // upper end in upper.
        col.setValueFromText(7, "10-20");
        c = col.cellForRow(7);
        QCOMPARE(c.value, 10.0);
        QCOMPARE(c.upper, 20.0);
        QCOMPARE(c.text, QString()); // text untouched

        // The text stays "3" throughout. The mask makes its weight 0, and once the kind is normal
        // again the same call reads 3 from it.
        col.setText(8, "3");
        col.setKind(8, TbnCellMasked);
        col.useTextAsFrequency(8);
        QCOMPARE(col.cellForRow(8).frequency, 0.0); // masked: no weight
        col.setKind(8, TbnCellNormal);
        col.useTextAsFrequency(8);
        QCOMPARE(col.cellForRow(8).frequency, 3.0);

        // Text that is no number is still kept as typed, and the frequency becomes 0 rather than
        // missing.
        col.setFrequencyFromText(9, "abc");
        QCOMPARE(col.cellForRow(9).text, QString("abc"));
        QCOMPARE(col.cellForRow(9).frequency, 0.0);

        col.setValue(10, 2.5);
        QCOMPARE(col.cellForRow(10).text, QString("2.5"));
        col.setInterval(11, 10, 20);
        QCOMPARE(col.cellForRow(11).text, QString("10-20"));
    }

    // The top bit of the kind byte is separate from the kind itself. setCell() stores the byte
    // whole, 0x81; after that setKind() and setCellValue() replace the low bits only, so masked
    // gives 0x80 + 3 = 0x83, highlighted 0x82 and kind 0 leaves 0x80.
    void kindTopBitSurvives()
    {
        TabulonColumn3 col;
        TabulonCell cell;
        cell.value = cell.upper = 1;
        cell.kind = 0x81;
        col.setCell(0, cell);
        QCOMPARE(int(col.kindByte(0)), 0x81);
        col.setKind(0, TbnCellMasked);
        QCOMPARE(int(col.kindByte(0)), 0x83);
        TabulonValue v;
        v.value = v.upper = 2;
        v.kind = TbnCellHighlighted;
        col.setCellValue(0, v);
        QCOMPARE(int(col.kindByte(0)), 0x82);
        col.setKind(0, 0);
        QCOMPARE(int(col.kindByte(0)), 0x80);
    }

    void setCellKeepsItsRow()
    {
        TabulonColumn3 col;
        col.setValue(1, 1);
        col.setValue(5, 5);
        TabulonCell stray;
        stray.value = stray.upper = 9;
        // If the stray row were kept, the cells would read 1, 9999, 5 and the ascending order
        // would be lost. The row passed to setCell() must win.
        stray.row = 9999; // a row that disagrees with where it is filed
        col.setCell(3, stray);
        QVERIFY(strictlyAscending(col));
        QCOMPARE(col.cellForRow(3).value, 9.0);
        QCOMPARE(col.cellForRow(3).row, 3);
        QCOMPARE(col.cells().size(), 3);
    }

    // A position counts cells, a row counts lines of the table: with cells in rows 4, 7 and 9,
    // position 1 is row 7. setRowToPosition() moves the cell at a position to the row of the same
    // number, provided the order holds.
    void positions()
    {
        TabulonColumn3 col;
        col.setValue(4, 1);
        col.setValue(7, 2);
        col.setValue(9, 3);
        QCOMPARE(col.rowAtPosition(1), 7);
        QCOMPARE(col.rowAtPosition(3), 3); // beyond the end: as given
        QCOMPARE(col.rowAtPosition(-2), -2);
        col.setRowToPosition(1); // would put row 1 behind row 4: refused
        QCOMPARE(col.rowAtPosition(1), 7);
        // Going from the front works because the cell before has already moved up: rows 4, 7, 9
        // become 0, 7, 9, then 0, 1, 9, then 0, 1, 2. The values travel with their cells, so row 2
        // ends with 3.
        col.setRowToPosition(0);
        col.setRowToPosition(1);
        col.setRowToPosition(2);
        QCOMPARE(col.rowAtPosition(0), 0);
        QCOMPARE(col.rowAtPosition(1), 1);
        QCOMPARE(col.rowAtPosition(2), 2);
        QVERIFY(strictlyAscending(col));
        QCOMPARE(col.cellForRow(2).value, 3.0);
        QCOMPARE(col.rowCount(), 3);
        TabulonColumn3 empty;
        QCOMPARE(empty.rowCount(), 0);
        QCOMPARE(empty.sortedValueAt(0).value, Tbn_MISSING_VALUE);
    }

    // The cases sit on the edges of the rule. Intervals must outnumber numbers and texts together
    // to give a group column: 20 against 19 does, 20 against 19 + 1 does not. Otherwise texts must
    // outnumber numbers to give labels, and a tie or an empty column is data.
    void detection_data()
    {
        QTest::addColumn<int>("intervals");
        QTest::addColumn<int>("numbers");
        QTest::addColumn<int>("texts");
        QTest::addColumn<TbnColumnType>("expected");
        QTest::newRow("20 intervals against 19 numbers") << 20 << 19 << 0 << TbnColumnGroup;
        QTest::newRow("one text more makes data") << 20 << 19 << 1 << TbnColumnData;
        QTest::newRow("one number less") << 20 << 18 << 1 << TbnColumnGroup;
        QTest::newRow("texts win") << 0 << 10 << 11 << TbnColumnLabel;
        QTest::newRow("tie goes to data") << 0 << 10 << 10 << TbnColumnData;
        QTest::newRow("empty column") << 0 << 0 << 0 << TbnColumnData;
    }
    void detection()
    {
        QFETCH(int, intervals);
        QFETCH(int, numbers);
        QFETCH(int, texts);
        QFETCH(TbnColumnType, expected);
        TabulonColumn3 col;
        int row = 0;
        for (int i = 0; i < intervals; ++i, ++row)
            col.setText(row, QString("%1-%2").arg(i * 10).arg(i * 10 + 10));
        for (int i = 0; i < numbers; ++i, ++row)
            col.setText(row, QString::number(i));
        // The hyphen alone does not make an interval: "Low-High" has no numbers around it and
        // counts as text.
        for (int i = 0; i < texts; ++i, ++row)
            col.setText(row, "Low-High");
        // rows from 50 on never count, whatever they hold
        for (int r = 50; r < 300; ++r)
            col.setText(r, r % 2 ? "abc" : "7");
        QCOMPARE(col.type(), expected);
        // Asking for the type settles it, so the column is no longer marked dirty afterwards.
        QVERIFY(!col.isTypeDirty());
    }

    // With rows 1 and 3 left out the count is 2 intervals against 1 number. The cell in row 3 has
    // the value 5 beside the text "6", which setCellValue() allows because it takes both from its
    // argument.
    void detectionIgnoresEmptyAndRewrittenNumbers()
    {
        TabulonColumn3 col;
        col.setText(0, "1-2");
        col.setText(4, "2-3");
        col.setText(1, "   "); // blank: not counted
        col.setValue(2, 4);
        TabulonValue v;
        v.value = v.upper = 5;
        v.text = "6"; // a number that is not the cell's value: not counted
        col.setCellValue(3, v);
        // 2 intervals > 0 texts + 1 number; counting either ignored row would tie
        QCOMPARE(col.type(), TbnColumnGroup);
    }

    // detectColumnType() returns whether the type in effect changed, while a type chosen by the
    // user overrides what detection finds in the cells: the text "abc" would give labels, yet the
    // column becomes a formula column.
    void userTypeWinsAndChangeIsReported()
    {
        TabulonColumn3 col;
        col.setText(0, "abc");
        QVERIFY(col.detectColumnType());
        QCOMPARE(col.type(), TbnColumnLabel);
        col.setUserType(TbnColumnFormula);
        QVERIFY(col.isTypeDirty());
        QCOMPARE(col.type(), TbnColumnFormula);
        col.setUserType(TbnColumnType(9)); // not a type: ignored
        QCOMPARE(col.userType(), TbnColumnFormula);

        // frequency to data is reported as no change
        TabulonColumn3 freq;
        // The single number is detected as data. The type in effect does move from frequency to
        // data, although the return value says otherwise, so callers cannot rely on it for this
        // step.
        freq.setValue(0, 3);
        freq.setEffectiveType(TbnColumnFrequency);
        QVERIFY(!freq.detectColumnType());
        QCOMPARE(freq.type(), TbnColumnData);
        freq.setEffectiveType(TbnColumnAuto); // never the type in effect
        QCOMPARE(freq.type(), TbnColumnData);
    }

    // The sequences run past the end to show the wrap back to 0. Column B, letter index 1, goes
    // from 4 straight to 0, while the others pass through 5.
    void cycleUserType_data()
    {
        QTest::addColumn<int>("letter");
        QTest::addColumn<QList<int>>("sequence");
        QTest::newRow("A") << 0 << QList<int>{ 1, 2, 3, 4, 5, 0, 1 };
        QTest::newRow("B skips frequency") << 1 << QList<int>{ 1, 2, 3, 4, 0, 1 };
        QTest::newRow("C") << 2 << QList<int>{ 1, 2, 3, 4, 5, 0 };
        QTest::newRow("Z") << 25 << QList<int>{ 1, 2, 3, 4, 5, 0 };
    }
    void cycleUserType()
    {
        QFETCH(int, letter);
        QFETCH(QList<int>, sequence);
        TabulonColumn3 col;
        col.setLetterIndex(letter);
        for (int expected : sequence) {
            col.cycleUserType();
            QCOMPARE(int(col.userType()), expected);
            QVERIFY(col.isTypeDirty());
        }
    }

    // The expected lists show where the output ends: at the last row with a text, or at the
    // minimum if that is further. In "by row" the empty row 6 adds nothing behind "Blue" in row 4.
    // A lone label gives nothing unless a minimum is asked for.
    void labelTexts_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("userType");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("single label, minimum 0") << QStringList{ "Red" } << 0 << 0 << QStringList{};
        QTest::newRow("single label, minimum 3")
            << QStringList{ "Red" } << 0 << 3 << QStringList{ "Red", "", "" };
        // Rows 0, 2, 4 and 6: every row gives its own text, the rows between none.
        QTest::newRow("by row")
            << QStringList{ "Red", "", "Blue", "" } << 2 << 0 << QStringList{ "Red", "", "", "", "Blue" };
        QTest::newRow("by row, first row empty")
            << QStringList{ "", "Red", "Blue" } << 2 << 0 << QStringList{ "", "", "Red", "", "Blue" };
        QTest::newRow("data column gives nothing")
            << QStringList{ "Red", "Blue" } << 1 << 5 << QStringList{};
    }
    void labelTexts()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, userType);
        QFETCH(int, minimum);
        QFETCH(QStringList, expected);
        TabulonColumn3 col;
        for (int i = 0; i < texts.size(); ++i) {
            col.setText(i * 2, texts.at(i)); // rows with gaps: rows count, not positions
            // An empty text on a row without a cell makes none, so the frequency is set to get a
            // cell whose text is empty.
            if (texts.at(i).isEmpty())
                col.setFrequency(i * 2, 1); // keep a cell with an empty text
        }
        col.setUserType(TbnColumnType(userType));
        // The entry already in the list must survive: labelTexts() appends and does not start the
        // list afresh.
        QStringList list{ "head" };
        col.labelTexts(list, minimum);
        QCOMPARE(list, QStringList{ "head" } + expected);
    }

    // Labels typed into rows 1 and 2 of a column whose row 0 was never typed, and the
    // same after row 1 is emptied: each row keeps its own label, an empty row an empty one.
    void labelTextsOfSparseRows()
    {
        TabulonColumn3 col;
        col.setText(1, QStringLiteral("blue"));
        col.setText(2, QStringLiteral("red"));
        QStringList list;
        col.labelTexts(list, 3);
        QCOMPARE(list, QStringList({ "", "blue", "red" }));
        list.clear();
        col.labelTexts(list, 5);
        QCOMPARE(list, QStringList({ "", "blue", "red", "", "" }));
        // The cell of row 1 stays behind with an empty text, so now the first cell is the one
        // without a label, and "red" must still come out third.
        col.setText(1, QString());
        list.clear();
        col.labelTexts(list, 3);
        QCOMPARE(list, QStringList({ "", "", "red" }));
    }

    // Rows are counted from 0 but numbered from 1, so row 5 holds 6 and row 9999 the text "10000".
    // The attempts to change the column, clear() and assign() included, must pass without effect.
    void rowNumberColumnIsReadOnly()
    {
        TabulonColumn3 col;
        col.makeRowNumberColumn();
        QVERIFY(col.isRowNumberColumn());
        QCOMPARE(col.cells().size(), 10000);
        QCOMPARE(col.title, QString("Row Number"));
        QCOMPARE(col.shortName, QString("Row"));
        QCOMPARE(col.cellForRow(0).value, 1.0);
        QCOMPARE(col.cellForRow(9999).text, QString("10000"));
        QCOMPARE(col.cellForRow(9999).frequency, 1.0);
        QCOMPARE(col.displayName(true), QString("Row Number - Row"));

        col.setValue(5, 99);
        col.setText(6, "x");
        col.setKind(7, TbnCellMasked);
        col.setFrequency(8, 0);
        col.setInterval(9, 1, 2);
        col.setRowToPosition(0);
        col.clear();
        TabulonColumn3 other;
        other.setValue(0, 42);
        col.assign(other);
        QCOMPARE(col.cells().size(), 10000);
        QCOMPARE(col.cellForRow(5).value, 6.0);
        QCOMPARE(col.cellForRow(6).text, QString("7"));
        QCOMPARE(int(col.kindByte(7)), int(TbnCellNormal));
        QCOMPARE(col.cellForRow(8).frequency, 1.0);
        QCOMPARE(col.cellForRow(0).value, 1.0);
        QCOMPARE(col.title, QString("Row Number"));
    }

    // The target starts with a cell in row 0 that the source lacks, so a count of 1 afterwards
    // shows that the cells were replaced and not merged.
    void assignCopiesCellsAndNames()
    {
        TabulonColumn3 a;
        a.title = "T";
        a.formula = "A+1";
        a.shortName = "C";
        a.setLetterIndex(2);
        a.setUserType(TbnColumnLabel);
        a.setText(3, "x");
        a.partnerType = TbnColumnGroup;
        TabulonColumn3 b;
        b.partnerType = TbnColumnData;
        b.setText(0, "old");
        b.assign(a);
        QCOMPARE(b.title, QString("T"));
        QCOMPARE(b.formula, QString("A+1"));
        QCOMPARE(b.shortName, QString("C"));
        QCOMPARE(b.letterIndex(), 2);
        QCOMPARE(b.userType(), TbnColumnLabel);
        QCOMPARE(b.cells().size(), 1);
        QCOMPARE(b.cellForRow(3).text, QString("x"));
        QCOMPARE(b.partnerType, TbnColumnData); // not copied
    }

    // The values 0, 1, 0, 1, 0 have one mode, 0, and a mean of 0.4, so the zeros expected after
    // clear() are real resets. The user's choice of type is dropped as well, while title and
    // letter stay.
    void clearKeepsNamesAndModes()
    {
        TabulonColumn3 col;
        col.title = "T";
        col.setLetterIndex(4);
        col.setUserType(TbnColumnData);
        for (int i = 0; i < 5; ++i)
            col.setText(i, QString::number(i % 2));
        QList<TabulonCell> scratch;
        col.computeStatistics(scratch);
        QCOMPARE(col.modeCount, 1);
        col.clear();
        QVERIFY(col.cells().isEmpty());
        QVERIFY(col.sortedCells().isEmpty());
        QCOMPARE(col.count, 0);
        QCOMPARE(col.n, 0);
        QCOMPARE(col.mean, 0.0);
        QCOMPARE(col.modeCount, 1); // modes are not reset by clear
        QCOMPARE(col.userType(), TbnColumnAuto);
        QVERIFY(col.isTypeDirty());
        QCOMPARE(col.title, QString("T"));
        QCOMPARE(col.letterIndex(), 4);
    }
};

QTEST_GUILESS_MAIN(TestColumn)
#include "tst_column.moc"
