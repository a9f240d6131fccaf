#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDataStream>
#include <QLineEdit>

#include <iterator>

#include "tabulonwidget.h"
#include "kventerformuladlg.h"
#include "kvundo.h"
#include "tabulondata3.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnformuladialog.h"
#include "tbntablepage.h"
#include "tbntestsupport.h"
#include "tbnheaderviews.h"
#include "tbnnumeric.h"

namespace {

using Page = TbnTest::TablePage;
using TbnTest::type;

constexpr int A = 0, B = 1, C = 2, D = 3, Z = 25;

QString header(TbnDataTable &table, int column)
{
    return table.horizontalHeaderItem(column)->text();
}

// The rows of a column that hold a cell.
QList<int> rowsWithCells(const TabulonColumn3 &column)
{
    QList<int> rows;
    for (const TabulonCell &c : column.cells())
        rows << c.row;
    return rows;
}

void makeFormulaColumn(TabulonColumn3 &column, const QString &formula)
{
    column.setUserType(TbnColumnFormula);
    column.formula = formula;
}

QString number(double x)
{
    return tbnIsMissing(x) ? QStringLiteral("none") : QString::number(x, 'g', 17);
}

// What the user has on a page, one line a fact: each cell's text, number, upper bound,
// weight and kind (a cell equal to one never written is left out), what the grid shows,
// and each column's type and statistics. Computing the statistics first gives a cell
// without a number the weight 0, as the statistics table does after every edit.
QStringList pageState(TbnDataTable &table, TabulonData3 &doc)
{
    QStringList lines;
    for (int c = 0; c < TbnDataTable::ColumnCount; ++c) {
        const QString name = TbnDataTable::letterOf(c);
        TabulonColumn3 &col = doc.columns[c];
        col.computeStatistics();
        for (const TabulonCell &cell : col.cells()) {
            const int kind = cell.kind & TbnCellKindMask;
            if (cell.text.isEmpty() && tbnIsMissing(cell.value) && tbnIsMissing(cell.upper)
                && cell.frequency == 0 && kind == TbnCellNormal)
                continue;
            lines << QStringLiteral("%1%2 text=%3 value=%4 upper=%5 freq=%6 kind=%7")
                         .arg(name).arg(cell.row).arg(cell.text, number(cell.value),
                                                      number(cell.upper), number(cell.frequency))
                         .arg(kind);
        }
        for (int r = 0; r <= table.highestRow(c); ++r) {
            if (!table.cellText(r, c).isEmpty())
                lines << QStringLiteral("%1%2 shows %3").arg(name).arg(r).arg(table.cellText(r, c));
        }
        lines << QStringLiteral("%1 type=%2").arg(name).arg(int(col.type()));
        lines << QStringLiteral("%1 n=%2 sum=%3 mean=%4")
                     .arg(name).arg(col.n).arg(number(col.sum), number(col.mean));
        lines << QStringLiteral("%1 count=%2 values=%3 min=%4 max=%5 median=%6 sd=%7 q1=%8 q3=%9")
                     .arg(name).arg(col.count).arg(col.valueCount)
                     .arg(number(col.minimum), number(col.maximum), number(col.median),
                          number(col.sampleSD), number(col.lowerQuartile),
                          number(col.upperQuartile));
    }
    return lines;
}

// A cell named as in "C:5" (column letter, row from 0).
QPoint cellAt(const QString &name)
{
    return QPoint(name.at(0).unicode() - 'A', name.mid(name.indexOf(QLatin1Char(':')) + 1).toInt());
}

// Runs steps through the table's own commands, ";" between them:
// "C:5=1-5" types a text into a cell, "mask C:0 D:2" and "highlight C:0 D:2" mark a
// range, "copy B:3 C:4" copies a range, "paste C:5 7" pastes a text there ("paste C:5"
// what was copied), "delete C:5" empties a range with the Delete key's action,
// "undo" and "redo" take one step back or forth as the main window does (the page's
// command, then the table rebuilt), "formula C sort(A)" makes C a
// formula column (not undoable) and evaluates it, "column C sort(A)" and "once C B-1"
// enter a formula through the Column Formula dialog, with and without its box ticked,
// "set C data" gives C a type from the column menu (auto, data, label, group,
// frequency, formula), "click C" clicks C's header.
void runSteps(Page &page, TbnDataTable &table, const QString &steps)
{
    for (QString step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        step = step.trimmed();
        const QStringList words = step.split(QLatin1Char(' '));
        const auto selectCells = [&](const QString &from, const QString &to) {
            const QPoint a = cellAt(from);
            const QPoint b = cellAt(to);
            table.clearSelection();
            table.selectRange(a.y(), a.x(), b.y(), b.x(), 0, true);
        };
        if (step == QLatin1String("undo")) {
            page.undo();
            table.rebuildGrid();
        } else if (step == QLatin1String("redo")) {
            page.redo();
            table.rebuildGrid();
        } else if (words.first() == QLatin1String("mask")) {
            selectCells(words.at(1), words.at(2));
            table.maskAction()->trigger();
        } else if (words.first() == QLatin1String("highlight")) {
            // Cells the user went through: the grid holds an item for each.
            const QPoint a = cellAt(words.at(1));
            const QPoint b = cellAt(words.at(2));
            for (int r = std::min(a.y(), b.y()); r <= std::max(a.y(), b.y()); ++r) {
                for (int c = std::min(a.x(), b.x()); c <= std::max(a.x(), b.x()); ++c)
                    table.getOrCreateItem(r, c);
            }
            selectCells(words.at(1), words.at(2));
            table.highlightAction()->trigger();
        } else if (words.first() == QLatin1String("copy")) {
            selectCells(words.at(1), words.at(2));
            table.copy();
        } else if (words.first() == QLatin1String("paste")) {
            selectCells(words.at(1), words.at(1));
            if (words.size() > 2)
                QGuiApplication::clipboard()->setText(words.at(2));
            table.paste();
        } else if (words.first() == QLatin1String("column") || words.first() == QLatin1String("once")) {
            const bool kept = words.first() == QLatin1String("column");
            const QString formula = words.at(2);
            TbnTest::DialogResponder answers;
            answerFormulaDialog(answers, formula, kept);
            table.openFormulaDialog(0, cellAt(words.at(1) + QStringLiteral(":0")).x());
        } else if (words.first() == QLatin1String("delete")) {
            selectCells(words.at(1), words.value(2, words.at(1)));
            for (QAction *action : table.actions()) {
                if (action->shortcut() == QKeySequence(QKeySequence::Delete))
                    action->trigger();
            }
        } else if (words.first() == QLatin1String("set")) {
            table.setContextCell(0, cellAt(words.at(1) + QStringLiteral(":0")).x());
            const QString kind = words.at(2);
            if (kind == QLatin1String("auto"))
                table.setAuto();
            else if (kind == QLatin1String("data"))
                table.setData();
            else if (kind == QLatin1String("label"))
                table.setLabel();
            else if (kind == QLatin1String("group"))
                table.setGroup();
            else if (kind == QLatin1String("frequency"))
                table.setFrequency();
            else
                table.setFormula();
        } else if (words.first() == QLatin1String("click")) {
            table.headerClicked(cellAt(words.at(1) + QStringLiteral(":0")).x());
        } else if (words.first() == QLatin1String("formula")) {
            makeFormulaColumn(page.col(cellAt(words.at(1) + QStringLiteral(":0")).x()), words.at(2));
            table.requestRecalculation();
            table.update();
        } else {
            const int equals = step.indexOf(QLatin1Char('='));
            const QPoint cell = cellAt(step.left(equals));
            type(table, cell.y(), cell.x(), step.mid(equals + 1));
        }
    }
    // Whatever the table evaluates again afterwards (the data pane asks for a full
    // recalculation) changes nothing the user has.
    table.requestRecalculation();
    table.update();
}

// Each expected line is in the state, or, written "C5 -", no line of that cell is.
void checkExpected(const QStringList &state, const QStringList &expected, const char *when)
{
    for (const QString &line : expected) {
        if (line.endsWith(QLatin1String(" -"))) {
            const QString cell = line.left(line.size() - 1);
            for (const QString &fact : state)
                QVERIFY2(!fact.startsWith(cell), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(when), fact)));
        } else {
            QVERIFY2(state.contains(line), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(when), line)));
        }
    }
}

// Two page states compared; on a difference the facts found in only one of them are
// told, which a comparison of the whole lists does not show.
bool sameState(const QStringList &actual, const QStringList &expected, const char *when)
{
    if (actual == expected)
        return true;
    for (const QString &fact : actual) {
        if (!expected.contains(fact))
            qWarning("%s: only now: %s", when, qPrintable(fact));
    }
    for (const QString &fact : expected) {
        if (!actual.contains(fact))
            qWarning("%s: only before: %s", when, qPrintable(fact));
    }
    return false;
}

// Runs the setup, then the edits one at a time, remembering the page after each step;
// then undoes every step and redoes every step, each time comparing the page with the
// one remembered for that step, and finally saves the page and opens it again into a
// page and table of their own, which must show the same.
void checkUndoRedoAndReopen(const QString &setup, const QString &edits, const QStringList &before,
                            const QStringList &after)
{
    Page page;
    TbnDataTable table;
    table.setGraphic(&page);
    KvUndoStack *stack = page.undoStack();
    runSteps(page, table, setup);
    const int start = stack->currentGroup();
    // The page as it was after each step still on the undo stack, by group.
    QMap<int, QStringList> states;
    states[start] = pageState(table, page.data);
    checkExpected(states[start], before, "before");

    for (const QString &step : edits.split(QLatin1Char(';'))) {
        const int groupBefore = stack->currentGroup();
        runSteps(page, table, step);
        const int group = stack->currentGroup();
        if (step.trimmed() == QLatin1String("undo") || step.trimmed() == QLatin1String("redo")) {
            QVERIFY(sameState(pageState(table, page.data), states.value(group), qPrintable(step.trimmed())));
            continue;
        }
        // A new step ends the steps that could be redone (a command that changed nothing
        // may end them too, or leave them).
        if (group != groupBefore || stack->redoDepth() == 0) {
            while (!states.isEmpty() && states.lastKey() > groupBefore)
                states.erase(std::prev(states.end()));
        }
        states[group] = pageState(table, page.data);
    }
    const int end = stack->currentGroup();
    checkExpected(states.value(end), after, "after");

    // One undo step takes back one edit, one redo step brings it back.
    while (stack->currentGroup() > start) {
        runSteps(page, table, QStringLiteral("undo"));
        QVERIFY(sameState(pageState(table, page.data), states.value(stack->currentGroup()),
                          qPrintable(QStringLiteral("undo all, back to step %1").arg(stack->currentGroup() - start))));
    }
    while (stack->redoDepth() > 0) {
        runSteps(page, table, QStringLiteral("redo"));
        QVERIFY(sameState(pageState(table, page.data), states.value(stack->currentGroup()),
                          qPrintable(QStringLiteral("redo all, on to step %1").arg(stack->currentGroup() - start))));
    }
    // Edits that end with an undo leave steps to redo: redo all goes on to the last.
    QVERIFY(stack->currentGroup() >= end);
    const QStringList stateAfter = states.value(stack->currentGroup());

    // Saved and opened again (into a page of its own, shown in a table of its own).
    const QByteArray bytes = TbnTest::streamed(page.data);
    Page reopened;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    in >> reopened.data;
    QCOMPARE(in.status(), QDataStream::Ok);
    TbnDataTable shown;
    shown.setGraphic(&reopened);
    runSteps(reopened, shown, QString());
    QVERIFY(sameState(pageState(shown, reopened.data), stateAfter, "reopened"));
}

// The non-empty texts of a column, sorted, and the rows it reaches.
QPair<QStringList, int> ownValues(const TabulonColumn3 &column)
{
    QStringList texts;
    for (const TabulonCell &c : column.cells()) {
        if (!c.text.isEmpty())
            texts << c.text;
    }
    std::sort(texts.begin(), texts.end());
    int reach = 0;
    for (const TabulonCell &c : column.cells()) {
        if (!c.text.isEmpty())
            reach = c.row + 1;
    }
    return qMakePair(texts, reach);
}

// Builds a random page from the seed, has a table evaluate its formulas twice and checks
// the second evaluation and the user's columns; returns the page as it stands.
QStringList settledRandomPage(quint32 seed)
{
    QRandomGenerator random(seed);
    constexpr int Columns = 8;
    const int rows = 3 + int(random.bounded(6));
    Page page;
    QStringList made; // what was put where, for the failure message
    bool formula[Columns] = {};
    bool reserved[Columns] = {}; // filled by a formula beside it
    QList<int> own;              // columns of the user's values
    QList<int> sorts;            // columns of sort formulas
    const QStringList wholeColumns = { "group(%1)", "freqtable(%1)", "sortcol(%1)", "sortcold(%1)",
                                       "rank(%1)", "mpa(%1,3)", "cumfreqtable(%1)", "percentile(%1)" };
    const QStringList rowByRow = { "%1*2", "%1+1", "@+%1", "%1-@" };
    const auto letter = [](int c) { return QString(QChar('A' + c)); };
    for (int c = 0; c < Columns; ++c) {
        if (reserved[c])
            continue;
        TabulonColumn3 &col = page.col(c);
        const int kind = int(random.bounded(100));
        if (kind < 45) {
            // Numbers, labels or classes down to the page's last row, a few rows empty;
            // now and then a frequency column of them beside it.
            const int shape = int(random.bounded(3));
            for (int r = 0; r < rows; ++r) {
                if (r + 1 < rows && random.bounded(5) == 0)
                    continue;
                const int n = int(random.bounded(6));
                col.setText(r, shape == 0 ? QString::number(n)
                                          : shape == 1 ? QStringLiteral("w%1").arg(n)
                                                       : QStringLiteral("%1-%2").arg(n * 5).arg(n * 5 + 5));
            }
            own << c;
            made << QStringLiteral("%1 %2").arg(letter(c), shape == 0 ? "numbers" : shape == 1 ? "labels" : "classes");
        } else if (kind < 55) {
            for (int r = 0; r < rows; ++r)
                col.setText(r, QString::number(1 + random.bounded(4)));
            col.setUserType(TbnColumnFrequency);
            own << c;
            made << letter(c) + QStringLiteral(" frequency");
        } else {
            QString text;
            // A formula reads a column on its left, so that no formula reads its own
            // column or two formulas read each other: no evaluation settles those. A
            // sort may be keyed on any column.
            if (kind < 70 && c > 0) {
                const int read = int(random.bounded(c));
                text = rowByRow.at(int(random.bounded(rowByRow.size()))).arg(letter(read));
            } else if (kind < 82 && c > 0) {
                text = wholeColumns.at(int(random.bounded(wholeColumns.size()))).arg(letter(int(random.bounded(c))));
                const int beside = text.startsWith(QLatin1String("cum")) ? 2 : 1;
                for (int b = 1; b <= beside && c + b < Columns; ++b)
                    reserved[c + b] = true;
            } else {
                sorts << c; // keyed once every column is made
                continue;
            }
            formula[c] = true;
            makeFormulaColumn(col, text);
            made << QStringLiteral("%1 = %2").arg(letter(c), text);
        }
    }
    // Half the sorts are keyed on a column a formula fills.
    QList<int> computed;
    for (int c = 0; c < Columns; ++c) {
        if (formula[c] || reserved[c])
            computed << c;
    }
    for (int c : qAsConst(sorts)) {
        const int key = !computed.isEmpty() && random.bounded(2) ? computed.at(int(random.bounded(computed.size())))
                                                                : int(random.bounded(Columns));
        const QString text = QStringLiteral("%1(%2)").arg(random.bounded(3) ? "sort" : "sortd", letter(key));
        makeFormulaColumn(page.col(c), text);
        made << QStringLiteral("%1 = %2").arg(letter(c), text);
    }
    // A column that a formula fills beside its own is no column of the user's values.
    own.erase(std::remove_if(own.begin(), own.end(), [&reserved](int c) { return reserved[c]; }), own.end());
    QMap<int, QPair<QStringList, int>> before;
    for (int c : own)
        before[c] = ownValues(page.col(c));

    TbnDataTable table;
    table.setGraphic(&page);
    table.requestRecalculation();
    table.update();
    const QStringList evaluated = pageState(table, page.data);
    table.requestRecalculation();
    table.update();
    const QStringList again = pageState(table, page.data);
    const QString what = QStringLiteral("rows %1: %2").arg(rows).arg(made.join(QStringLiteral("; ")));
    if (!sameState(again, evaluated, "evaluated again")) {
        QTest::qFail(qPrintable(QStringLiteral("evaluated again, %1").arg(what)), __FILE__, __LINE__);
        return {};
    }
    for (int c : own) {
        const QPair<QStringList, int> now = ownValues(page.col(c));
        if (now.first != before.value(c).first || now.second > before.value(c).second) {
            QTest::qFail(qPrintable(QStringLiteral("column %1: %2 in %3 rows, before %4 in %5 rows; %6")
                                        .arg(letter(c), now.first.join(QLatin1Char(',')))
                                        .arg(now.second)
                                        .arg(before.value(c).first.join(QLatin1Char(',')))
                                        .arg(before.value(c).second)
                                        .arg(what)),
                         __FILE__, __LINE__);
            return {};
        }
    }
    return again;
}

} // namespace

class TestDataTable : public QObject
{
    Q_OBJECT
private slots:
    void construction()
    {
        TbnDataTable table;
        QCOMPARE(table.rowCount(), 10000);
        QCOMPARE(table.columnCount(), 26);
        QCOMPARE(header(table, A), QStringLiteral("A\nx"));
        QCOMPARE(header(table, Z), QStringLiteral("Z\nx"));
        QCOMPARE(table.horizontalHeaderItem(C)->font().family(), QStringLiteral("Helvetica"));
        QCOMPARE(table.horizontalHeaderItem(C)->font().pointSize(), 13);
        QVERIFY(dynamic_cast<TabulonHeaderView *>(table.horizontalHeader()));
        QVERIFY(table.isRecalculationPending());
        // The width holds the widest class interval the header names, with room.
        const QFontMetrics metrics(table.tableFont());
        QVERIFY(table.columnWidth(A) > metrics.horizontalAdvance(QStringLiteral(" 10-20 ")));
        QCOMPARE(table.lastFocusOut(), qint64(0));
        // Unbound: nothing to commit into, nothing happens.
        table.getOrCreateItem(0, 0)->setText(QStringLiteral("5"));
        table.update();
        table.rebuildGrid();
        QCOMPARE(table.document(), static_cast<TabulonData3 *>(nullptr));
    }

    void itemsOnlyInsideTheGrid_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("exists");
        QTest::newRow("first") << 0 << 0 << true;
        QTest::newRow("last") << 9999 << 25 << true;
        QTest::newRow("row -1") << -1 << 0 << false;
        QTest::newRow("row 10000") << 10000 << 0 << false;
        QTest::newRow("column -1") << 0 << -1 << false;
        QTest::newRow("row numbers") << 0 << 26 << false;
    }
    void itemsOnlyInsideTheGrid()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, exists);
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        QCOMPARE(table.getOrCreateItem(row, column) != nullptr, exists);
        QCOMPARE(table.cellText(row, column), QString());
        table.commitCell(row, column); // no crash, nothing written
        table.refreshCell(row, column, true);
        if (exists)
            QCOMPARE(table.highestRow(column), row);
        QCOMPARE(page.col(Tbn_ROW_NUMBER_COLUMN).cellForRow(0).value, 1.0);
    }

    void bindingShowsTheDocument()
    {
        Page page;
        page.col(A).setText(0, QStringLiteral("3"));
        page.col(A).setText(4, QStringLiteral("7"));
        page.col(B).setText(1, QStringLiteral("red"));
        page.col(B).setKind(1, TbnCellHighlighted);
        page.col(C).setText(2, QStringLiteral("x"));
        page.col(C).setKind(2, TbnCellMasked);
        TbnDataTable table;
        table.setGraphic(&page);
        QCOMPARE(page.data.dataTable(), static_cast<TbnDataTableService *>(&table));
        QCOMPARE(table.cellText(0, A), QStringLiteral("3"));
        QCOMPARE(table.cellText(4, A), QStringLiteral("7"));
        QCOMPARE(table.cellText(1, B), QStringLiteral("red"));
        QCOMPARE(table.item(1, B)->background().color(), QColor(50, 255, 0));
        QCOMPARE(table.item(2, C)->background().color(), QColor(200, 200, 200));
        QCOMPARE(table.item(0, A)->background().color(), QColor(Qt::white));
        QCOMPARE(table.highestRow(A), 4);
        // Binding makes no undo record and does not mark the page modified.
        QCOMPARE(page.undoStack()->undoCount(), 0);
        QVERIFY(!page.isModified());
    }

    // Typing 12 into row 5 of an empty column A; a formula column that reads A is
    // evaluated again in rows 2 to 8 only.
    void typedNumberAndFormulaRowsAround()
    {
        Page page;
        for (int r = 0; r <= 20; ++r)
            page.col(A).setText(r, QStringLiteral("1"));
        page.col(A).clear();
        makeFormulaColumn(page.col(C), QStringLiteral("A*2"));
        TbnDataTable table;
        table.setGraphic(&page);
        table.update(); // the pending full recalculation (C has nothing to compute yet)
        QVERIFY(!table.isRecalculationPending());
        for (int r = 0; r <= 20; ++r) {
            if (r != 5)
                page.col(A).setText(r, QStringLiteral("1")); // behind the grid's back
        }

        type(table, 5, A, QStringLiteral("12"));
        const TabulonCell cell = page.col(A).cellForRow(5);
        QCOMPARE(cell.value, 12.0);
        QCOMPARE(cell.upper, 12.0);
        QCOMPARE(cell.frequency, 1.0);
        QCOMPARE(header(table, A), QStringLiteral("A\nx"));
        QCOMPARE(header(table, C), QStringLiteral("C\n="));
        QCOMPARE(rowsWithCells(page.col(C)), (QList<int>{2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(page.col(C).cellForRow(5).value, 24.0);
        QCOMPARE(page.col(C).cellForRow(2).value, 2.0);
        QCOMPARE(table.cellText(5, C), QStringLiteral("24"));
        QCOMPARE(table.cellText(8, C), QStringLiteral("2"));
        QCOMPARE(table.cellText(9, C), QString());
    }

    void formulaRowsAtTheEdges_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("evaluated");
        QTest::newRow("row 0") << 0 << QList<int>{0, 1, 2, 3};
        QTest::newRow("row 9999") << 9999 << QList<int>{9996, 9997, 9998, 9999};
    }
    void formulaRowsAtTheEdges()
    {
        QFETCH(int, row);
        QFETCH(QList<int>, evaluated);
        Page page;
        makeFormulaColumn(page.col(C), QStringLiteral("ROW*10"));
        TbnDataTable table;
        table.setGraphic(&page);
        table.update();
        page.col(C).clear(); // forget the full recalculation's row 0
        makeFormulaColumn(page.col(C), QStringLiteral("ROW*10"));

        type(table, row, A, QStringLiteral("4"));
        QCOMPARE(page.col(A).cellForRow(row).value, 4.0);
        QCOMPARE(rowsWithCells(page.col(C)), evaluated);
        for (int r : evaluated)
            QCOMPARE(page.col(C).cellForRow(r).value, (r + 1) * 10.0);
        QCOMPARE(table.highestRow(A), row);
        QCOMPARE(page.undoStack()->undoCount(), 1);
    }

    // Column A holds class intervals, B numbers: B pairs with A as its frequencies.
    void groupAndFrequencyColumnsPair()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 0, A, QStringLiteral("10-20"));
        type(table, 1, A, QStringLiteral("20-30"));
        QCOMPARE(page.col(A).type(), TbnColumnGroup);
        QCOMPARE(header(table, A), QStringLiteral("A\n10-20"));
        const TabulonCell klass = page.col(A).cellForRow(0);
        QCOMPARE(klass.value, 10.0);
        QCOMPARE(klass.upper, 20.0);
        QCOMPARE(klass.frequency, 0.0);

        type(table, 0, B, QStringLiteral("5"));
        QCOMPARE(page.col(B).type(), TbnColumnFrequency);
        QCOMPARE(header(table, B), QStringLiteral("B\nf"));
        TabulonCell f = page.col(B).cellForRow(0);
        QCOMPARE(f.value, 10.0);
        QCOMPARE(f.upper, 20.0);
        QCOMPARE(f.text, QStringLiteral("5"));
        QCOMPARE(f.frequency, 5.0);
        QCOMPARE(page.col(B).partnerType, TbnColumnGroup);

        // The second frequency typed into B pairs as well.
        type(table, 1, B, QStringLiteral("7"));
        f = page.col(B).cellForRow(1);
        QCOMPARE(f.value, 20.0);
        QCOMPARE(f.upper, 30.0);
        QCOMPARE(f.frequency, 7.0);
        QCOMPARE(header(table, B), QStringLiteral("B\nf"));

        // A class typed again moves its frequency cell along.
        type(table, 0, A, QStringLiteral("0-10"));
        f = page.col(B).cellForRow(0);
        QCOMPARE(f.value, 0.0);
        QCOMPARE(f.upper, 10.0);
        QCOMPARE(f.frequency, 5.0);
    }

    // A frequency column to the right gives a typed cell its weight; each keeps its own
    // kind (marking a row marks both of its cells).
    void frequencyNeighbourGivesWeight()
    {
        Page page;
        page.col(B).setText(3, QStringLiteral("1"));
        page.col(B).setKind(3, TbnCellHighlighted);
        page.col(C).setUserType(TbnColumnFrequency);
        page.col(C).setText(3, QStringLiteral("3"));
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 3, B, QStringLiteral("abc"));
        const TabulonCell cell = page.col(B).cellForRow(3);
        QCOMPARE(cell.text, QStringLiteral("abc"));
        QCOMPARE(cell.frequency, 3.0);
        QCOMPARE(page.col(B).kindByte(3) & TbnCellKindMask, int(TbnCellHighlighted));
        QCOMPARE(page.col(C).kindByte(3) & TbnCellKindMask, int(TbnCellNormal));
    }

    // A group column in Z has no neighbour: the row-number column is never written.
    void groupInColumnZ()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        type(table, 0, Z, QStringLiteral("10-20"));
        type(table, 1, Z, QStringLiteral("20-30"));
        table.update();
        QCOMPARE(page.col(Z).type(), TbnColumnGroup);
        const TabulonColumn3 &rows = page.col(Tbn_ROW_NUMBER_COLUMN);
        QCOMPARE(rows.cellForRow(0).value, 1.0);
        QCOMPARE(rows.cellForRow(0).frequency, 1.0);
        QCOMPARE(rows.cellForRow(1).value, 2.0);
        QCOMPARE(header(table, Z), QStringLiteral("Z\n10-20"));
    }

    // An unchanged edit pushes nothing; a changed one exactly one group, which undo
    // takes back into the document and rebuildGrid into the grid.
    void undoRecords()
    {
        Page page;
        page.col(A).setText(2, QStringLiteral("8"));
        TbnDataTable table;
        table.setGraphic(&page);
        KvUndoStack *stack = page.undoStack();

        type(table, 2, A, QStringLiteral("8"));
        QCOMPARE(stack->undoCount(), 0);
        // The same text typed again: no record (the pending one is replaced later).
        table.slotCellChanged(2, A);
        QCOMPARE(stack->undoCount(), 0);
        QVERIFY(!table.hasPendingUndo());

        type(table, 2, A, QStringLiteral("9"));
        QCOMPARE(stack->undoCount(), 1);
        QCOMPARE(stack->currentGroup(), 1);
        QVERIFY(!table.hasPendingUndo());
        QCOMPARE(page.col(A).cellForRow(2).value, 9.0);

        type(table, 5, A, QStringLiteral("1"));
        QCOMPARE(stack->undoCount(), 2);
        QCOMPARE(stack->currentGroup(), 2);

        page.undo();
        table.rebuildGrid();
        QCOMPARE(page.col(A).cellForRow(5).text, QString());
        QCOMPARE(page.col(A).cellForRow(5).value, Tbn_MISSING_VALUE);
        QCOMPARE(table.cellText(5, A), QString());
        page.undo();
        table.rebuildGrid();
        QCOMPARE(page.col(A).cellForRow(2).value, 8.0);
        QCOMPARE(table.cellText(2, A), QStringLiteral("8"));
        page.redo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(2, A), QStringLiteral("9"));
        QCOMPARE(page.col(A).cellForRow(2).value, 9.0);
    }

    // A formula whose value changes at every evaluation refreshes cells around each
    // edit; those refreshes are committed but start no edit of their own.
    void randomFormulaDoesNotRecurse()
    {
        Page page;
        makeFormulaColumn(page.col(C), QStringLiteral("RAND(100)"));
        TbnDataTable table;
        table.setGraphic(&page);
        table.update();
        QSignalSpy notifications(&table, &TbnDataTable::notify);

        type(table, 10, A, QStringLiteral("3"));
        QCOMPARE(page.undoStack()->undoCount(), 1);
        for (int r = 7; r <= 13; ++r) {
            const TabulonCell cell = page.col(C).cellForRow(r);
            QVERIFY2(cell.value > 0 && cell.value < 1, qPrintable(QString::number(r)));
            QCOMPARE(table.cellText(r, C), cell.text); // committed as shown
        }
        const QString before = table.cellText(10, C);
        type(table, 11, A, QStringLiteral("4"));
        QCOMPARE(page.undoStack()->undoCount(), 2);
        QVERIFY(table.cellText(10, C) != before);
        // Per typed edit: the edit committed, then the two cells entered.
        QCOMPARE(notifications.count(), 6);
        // The user's own record is the one on the stack: undo takes A back.
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(11, A), QString());
        QCOMPARE(table.cellText(10, A), QStringLiteral("3"));
    }

    // Sequences and whole-column functions are evaluated from row 0, so that two such
    // formulas never read each other's carried state.
    void sequencesEvaluatedFromRowZero()
    {
        Page page;
        makeFormulaColumn(page.col(C), QStringLiteral("FIBONACCI(1,1,30)"));
        makeFormulaColumn(page.col(D), QStringLiteral("TRIBONACCI(1,1,1,30)"));
        TbnDataTable table;
        table.setGraphic(&page);
        table.update();
        type(table, 12, A, QStringLiteral("1"));
        // Fibonacci 1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987
        const double fibonacci[] = {1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987};
        for (int r = 0; r <= 15; ++r)
            QCOMPARE(page.col(C).cellForRow(r).value, fibonacci[r]);
        // Tribonacci 1, 1, 1, 3, 5, 9, 17, 31, 57, 105, 193, 355, 653, 1201, 2209, 4063
        const double tribonacci[] = {1, 1, 1, 3, 5, 9, 17, 31, 57, 105, 193, 355, 653, 1201, 2209, 4063};
        for (int r = 0; r <= 15; ++r)
            QCOMPARE(page.col(D).cellForRow(r).value, tribonacci[r]);
        QCOMPARE(table.cellText(15, C), QStringLiteral("987"));
    }

    // Two whole-column formulas share the evaluator: each is evaluated from row 0, so
    // the sorted copy reads its own sorting and the ranks their own ranking.
    void wholeColumnFormulasAfterAnEdit()
    {
        Page page;
        const int values[] = {5, 3, 8, 1, 9, 2, 7, 4, 6, 10};
        for (int r = 0; r < 10; ++r)
            page.col(A).setText(r, QString::number(values[r]));
        makeFormulaColumn(page.col(C), QStringLiteral("SORTCOL(A)"));
        makeFormulaColumn(page.col(D), QStringLiteral("RANK(A)"));
        TbnDataTable table;
        table.setGraphic(&page);
        table.update();
        type(table, 9, A, QStringLiteral("0"));
        // A is now 5 3 8 1 9 2 7 4 6 0: sorted 0..9, ranks from the largest down.
        const double ranks[] = {5, 7, 2, 9, 1, 8, 3, 6, 4, 10};
        for (int r = 0; r < 10; ++r) {
            QCOMPARE(page.col(C).cellForRow(r).value, double(r));
            QCOMPARE(page.col(D).cellForRow(r).value, ranks[r]);
            QCOMPARE(table.cellText(r, C), QString::number(r));
        }
    }

    // SORT reorders the rows of the whole page: after an edit the grid shows every moved
    // column as the document now holds it, not only the formula's own column.
    void pageSortRefreshesEveryColumn()
    {
        Page page;
        const char *labels[] = {"c", "a", "b"};
        const int values[] = {3, 1, 2};
        for (int r = 0; r < 3; ++r) {
            page.col(A).setText(r, QString::number(values[r]));
            page.col(B).setText(r, QString::fromLatin1(labels[r]));
        }
        makeFormulaColumn(page.col(D), QStringLiteral("SORT(A)"));
        TbnDataTable table;
        table.setGraphic(&page);
        table.update();
        type(table, 3, A, QStringLiteral("0"));
        // The page is now ordered by A: 0, 1, 2, 3, with the labels carried along.
        const char *sortedA[] = {"0", "1", "2", "3"};
        const char *sortedB[] = {"", "a", "b", "c"};
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(page.col(A).cellForRow(r).text, QString::fromLatin1(sortedA[r]));
            QCOMPARE(page.col(B).cellForRow(r).text, QString::fromLatin1(sortedB[r]));
            QCOMPARE(table.cellText(r, A), QString::fromLatin1(sortedA[r]));
            QCOMPARE(table.cellText(r, B), QString::fromLatin1(sortedB[r]));
        }
    }

    // The pending record belongs to the page it was made on; undo after switching page,
    // editing and switching back restores each page's own cells.
    void undoAcrossPages()
    {
        Page one, two;
        one.col(A).setText(0, QStringLiteral("1"));
        two.col(A).setText(0, QStringLiteral("2"));
        TbnDataTable table;
        table.setGraphic(&one);
        type(table, 0, A, QStringLiteral("10"));
        table.setCurrentCell(3, B); // a pending record for page one's B4

        table.setGraphic(&two);
        QVERIFY(!table.hasPendingUndo());
        QCOMPARE(table.cellText(0, A), QStringLiteral("2"));
        QCOMPARE(table.cellText(3, B), QString());
        table.getOrCreateItem(3, B)->setText(QStringLiteral("77")); // no pending record: none pushed
        QCOMPARE(two.undoStack()->undoCount(), 0);
        type(table, 0, A, QStringLiteral("20"));
        QCOMPARE(two.undoStack()->undoCount(), 1);
        QCOMPARE(one.undoStack()->undoCount(), 1);

        table.setGraphic(&one);
        QCOMPARE(table.cellText(0, A), QStringLiteral("10"));
        QCOMPARE(table.cellText(3, B), QString());
        one.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, A), QStringLiteral("1"));
        QCOMPARE(one.col(A).cellForRow(0).value, 1.0);
        QCOMPARE(two.col(A).cellForRow(0).value, 20.0);
        QCOMPARE(two.col(B).cellForRow(3).value, 77.0);

        table.setGraphic(&two);
        two.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, A), QStringLiteral("2"));
        QCOMPARE(one.col(A).cellForRow(0).value, 1.0);
    }

    // The full recalculation evaluates every formula row up to the column's highest
    // row once a recalculation was asked for, and shows the results.
    void fullRecalculation()
    {
        Page page;
        for (int r = 0; r < 6; ++r)
            page.col(A).setText(r, QString::number(r));
        makeFormulaColumn(page.col(B), QStringLiteral("A+100"));
        page.col(B).setText(5, QStringLiteral("0")); // an old result in the last row
        TbnDataTable table;
        table.setGraphic(&page);
        QCOMPARE(table.highestRow(B), 5);
        table.update();
        QVERIFY(!table.isRecalculationPending());
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(page.col(B).cellForRow(r).value, r + 100.0);
            QCOMPARE(table.cellText(r, B), QString::number(r + 100));
        }
        page.col(A).setText(2, QStringLiteral("50"));
        table.update(); // nothing asked for: the old result stays
        QCOMPARE(page.col(B).cellForRow(2).value, 102.0);
        table.requestRecalculation();
        table.update();
        QCOMPARE(page.col(B).cellForRow(2).value, 150.0);
        QCOMPARE(page.undoStack()->undoCount(), 0); // not an undoable change
    }

    // Refreshing with undo records the grid's texts as they were, in one group.
    void refreshGridWithUndo()
    {
        Page page;
        page.col(A).setText(0, QStringLiteral("1"));
        page.col(B).setText(3, QStringLiteral("x"));
        TbnDataTable table;
        table.setGraphic(&page);
        page.col(A).setText(0, QStringLiteral("2"));
        page.col(B).setText(3, QStringLiteral("y"));
        page.col(B).setText(4, QStringLiteral("z"));
        table.refreshGrid(true);
        QCOMPARE(table.cellText(0, A), QStringLiteral("2"));
        QCOMPARE(table.cellText(4, B), QStringLiteral("z"));
        QCOMPARE(page.undoStack()->undoCount(), 3);
        QCOMPARE(page.undoStack()->currentGroup(), 1);
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, A), QStringLiteral("1"));
        QCOMPARE(table.cellText(3, B), QStringLiteral("x"));
        QCOMPARE(table.cellText(4, B), QString());
        QCOMPARE(page.col(A).cellForRow(0).value, 1.0);
        // Inside a group the caller opened, the records join it.
        page.col(A).setText(0, QStringLiteral("5"));
        KvUndoStack *stack = page.undoStack();
        stack->beginGroup();
        table.refreshGrid(true);
        QVERIFY(stack->isGrouping());
        stack->endGroup();
        QCOMPARE(stack->currentGroup(), 1);
    }

    void dragEmphasisAndFocusTime()
    {
        Page page;
        page.col(A).setText(1, QStringLiteral("4"));
        TbnDataTable table;
        table.setGraphic(&page);
        table.selectRange(1, 0, 1, 0, 0, true);
        page.data.dragEmphasis = true;
        table.refreshCell(1, A, false);
        QVERIFY(table.item(1, A)->font().bold());
        QVERIFY(table.item(1, A)->font().pointSizeF() > table.tableFont().pointSizeF());
        QVERIFY(!page.data.dragEmphasis);
        table.refreshCell(1, A, false);
        QCOMPARE(table.item(1, A)->font(), table.tableFont());
        table.selectRange(1, 0, 1, 0, 0, false);
        QVERIFY(!table.item(1, A)->isSelected());

        QFocusEvent out(QEvent::FocusOut);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QApplication::sendEvent(&table, &out);
        QVERIFY(table.lastFocusOut() >= before);
    }

    void bindingTheSamePageTwice()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        table.setCurrentCell(4, A);
        QVERIFY(table.hasPendingUndo());
        page.col(A).setText(7, QStringLiteral("5")); // the grid is not refreshed again
        table.setGraphic(&page);
        QCOMPARE(table.cellText(7, A), QString());
        QVERIFY(table.hasPendingUndo());
        table.getOrCreateItem(4, A)->setText(QStringLiteral("6"));
        QCOMPARE(page.undoStack()->undoCount(), 1);

        table.setGraphic(nullptr);
        QCOMPARE(table.document(), static_cast<TabulonData3 *>(nullptr));
        table.getOrCreateItem(4, A)->setText(QStringLiteral("9"));
        QCOMPARE(page.col(A).cellForRow(4).value, 6.0);
    }

    void pageDestroyedWhileBound()
    {
        TbnDataTable table;
        {
            Page page;
            table.setGraphic(&page);
            table.setCurrentCell(1, A);
        }
        table.getOrCreateItem(1, A)->setText(QStringLiteral("3"));
        table.update();
        QCOMPARE(table.graphic(), static_cast<TabulonWidget *>(nullptr));
    }

    void notifyAndModifiedOnCellChange()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        QSignalSpy notifications(&table, &TbnDataTable::notify);
        table.setCurrentCell(6, D);
        QCOMPARE(notifications.count(), 1);
        QCOMPARE(page.data.currentColumn, D);
        QCOMPARE(page.data.currentRow, 6);
        QVERIFY(page.isModified());
        QCOMPARE(table.enteredText(), QString());
        // An edit committed while its cell stays current (Save, a dialog, a click into
        // another pane) tells the window at once, so the statistics never lag the table.
        table.getOrCreateItem(6, D)->setText(QStringLiteral("2"));
        QCOMPARE(notifications.count(), 2);
    }

    void headerCaptionsAndColours()
    {
        Page page;
        page.col(B).title = QStringLiteral("Height");
        page.col(B).setUserType(TbnColumnLabel);
        page.data.options.dataSets[3].columns[1] = C;
        page.data.options.dataSets[10].columns[0] = C;
        page.data.options.dataSets[10].setPen(KvPen(QColor(10, 20, 30)));
        page.data.options.dataSets[3].setPen(KvPen(QColor(90, 90, 90)));
        page.data.options.dataSets[5].columns[2] = B;
        page.data.options.dataSets[5].setPen(KvPen(QColor(1, 2, 3)));
        page.data.options.dataSets[5].hideGraph = true;
        TbnDataTable table;
        table.setGraphic(&page);
        table.update();
        QCOMPARE(header(table, B), QStringLiteral("Height\nABC"));
        // C: the last data series that names it; automatic type: half transparent.
        QCOMPARE(table.KvGetColumnColor(C), QColor(10, 20, 30));
        QColor c = table.horizontalHeaderItem(C)->foreground().color();
        QCOMPARE(c.rgb(), QColor(10, 20, 30).rgb());
        QCOMPARE(c.alpha(), 128);
        // B: a hidden series shows grey; a chosen type is opaque.
        QColor b = table.horizontalHeaderItem(B)->foreground().color();
        QCOMPARE(b, QColor(200, 200, 200));
        QColor d = table.horizontalHeaderItem(D)->foreground().color();
        QCOMPARE(d.rgb(), QColor(0, 0, 0).rgb());
        QCOMPARE(d.alpha(), 128);
    }

    void returnMovesDownAndEqualsWaitsForTheFormulaDialog()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        table.setCurrentCell(3, B);
        QTest::keyClick(&table, Qt::Key_Return);
        QCOMPARE(table.currentRow(), 4);
        QCOMPARE(table.currentColumn(), B);
        table.setCurrentCell(9999, B);
        QTest::keyClick(&table, Qt::Key_Return);
        QCOMPARE(table.currentRow(), 9999);

        table.setCurrentCell(2, C);
        TbnTest::DialogResponder answers; // the Column Formula dialog, cancelled
        QTest::keyClick(&table, Qt::Key_Equal, Qt::NoModifier);
        QCOMPARE(answers.dialogsRun(), 1);
        QVERIFY(!table.findChild<QLineEdit *>()); // no editor opened
        QCOMPARE(table.cellText(2, C), QString());
    }

    // The whole road through the grid's own editor: type, commit with Return.
    void typingThroughTheEditor()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setCurrentCell(5, A);
        table.editItem(table.item(5, A));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor)
            editor = table.findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("12"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(page.col(A).cellForRow(5).value, 12.0);
        QCOMPARE(page.undoStack()->undoCount(), 1);
    }

    // Undo all gives back the page as it was before a sequence of edits, and redo all
    // the page as it was after them, cell by cell and statistic by statistic; what the
    // edits set off beside their cells (a class in the frequency column, the rows a
    // sort formula moves, the results of a formula column) goes and comes back with
    // them. The page saved afterwards reads back the same.
    void undoAllAndRedoAll_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QStringList>("before"); // checked by hand before the edits
        QTest::addColumn<QStringList>("after");  // and after them

        // A formula column given another type keeps the cells its formula wrote: the
        // change is a step of its own, so that undoing the steps before it finds them.
        QTest::newRow("formula column set to frequency, then another formula")
            << "B:0=-8; B:1=6; B:2=-6; C:0=3; C:1=1; C:2=2"
            << "column E B*2; set E frequency; column E sort(C); undo; undo; undo; redo; redo; redo"
            << QStringList({ "E0 -" }) << QStringList({ "E type=4" });
        // On a page with formula columns a type change is a step of its own, and its undo
        // gives the column back its values: B made the counts of A holds A's values (1,
        // 2), read by C = B*2 as 2 and 4; given back its data type, B's own 5 and 6 again.
        QTest::newRow("column a formula reads made counts, undone")
            << "A:0=1; A:1=2; B:0=5; B:1=6"
            << "column C B*2; set B frequency; undo; redo"
            << QStringList({ "C0 -" })
            << QStringList({ "B type=5", "C0 text=2 value=2 upper=2 freq=1 kind=1",
                             "C1 text=4 value=4 upper=4 freq=1 kind=1" });
        // A made a class column makes B, which C = B*2 reads, its counts: B's cells hold
        // A's classes 1 and 2, so C reads 2 and 4. The type change is a step of its own:
        // undoing it gives B its own 5 and 6 back (C 10, 12), and the edit before it
        // is undone on that page.
        QTest::newRow("column left of one a formula reads made classes, undone")
            << "A:0=1; A:1=2; B:0=5; B:1=6"
            << "column C B*2; D:0=9; set A group; undo; undo; redo; redo"
            << QStringList({ "C0 -" })
            << QStringList({ "A type=3", "B type=5", "C0 text=2 value=2 upper=2 freq=1 kind=1",
                             "C1 text=4 value=4 upper=4 freq=1 kind=1" });
        // The type given changes no cell when made, but the edits after it read it.
        QTest::newRow("column a sorted copy reads made labels, then an edit")
            << "B:0=3; B:1=1; B:2=2"
            << "column C sortcol(B); set B label; B:3=0; undo; undo; redo; redo"
            << QStringList({ "C0 -" }) << QStringList({ "B type=2" });
        // A column made a class column holds no counts of its own, and none stand beside
        // it (B holds a formula or labels): its classes count nothing at once (n 0), so
        // a rank or a table of it is empty, and undoing the edits after the change finds
        // the page as the change left it.
        QTest::newRow("column a rank reads made classes, then an edit")
            << "A:0=30; A:1=47"
            << "column B rank(A); set A group; D:3=1; delete B:0 B:1; undo; undo; redo; redo"
            << QStringList({ "B0 -" })
            << QStringList({ "A type=3", "A0 text=30 value=30 upper=30 freq=0 kind=1", "A n=0 sum=0 mean=0", "B0 -" });
        QTest::newRow("column a table reads made classes, then a table of the table")
            << "A:0=6; A:1=3; A:2=6; B:0=red; B:1=abc; B:2=red"
            << "column E freqtable(A); set A group; column F cumfreqtable(E); undo; redo"
            << QStringList({ "E0 -" })
            << QStringList({ "A type=3", "A2 text=6 value=6 upper=6 freq=0 kind=1", "E0 -", "F0 -" });
        // A*3 written once over the formula column B = A*2 stays B's own (9, 15; the
        // formula no longer writes over it); A then made labels, which undoing back to
        // B = A*2 must find as it was (6, 10 from A's numbers): the type change is a step.
        QTest::newRow("a formula written over once, then what it read retyped")
            << "A:0=3; A:1=5"
            << "column B A*2; once B A*3; set A label; undo; undo; redo; redo"
            << QStringList({ "B0 -" })
            << QStringList({ "A type=2", "B type=1", "B0 text=9 value=9 upper=9 freq=1 kind=1",
                             "B1 text=15 value=15 upper=15 freq=1 kind=1" });
        // B holds the counts of A's classes until A is made labels: then B's 2 and 3 are
        // data, and C = B*2 gives 4 and 6. Retyping A changed what C reads, so it is a
        // step: undoing it gives B its counts back under C.
        QTest::newRow("the classes left of what a formula reads made labels")
            << "A:0=0-5; A:1=5-10; B:0=2; B:1=3"
            << "column C B*2; set A label; undo; undo; redo; redo"
            << QStringList({ "C0 -", "B type=5" })
            << QStringList({ "A type=2", "B type=1", "C0 text=4 value=4 upper=4 freq=1 kind=1",
                             "C1 text=6 value=6 upper=6 freq=1 kind=1" });
        // A formula column given another type stays on the undo stack with its formula: a
        // column it read, made a class column afterwards (its classes count nothing), gets
        // its type back before the formula comes back, which counts A's 5, 3, 5 again
        // (C 3, 5; D 1, 2). C made data keeps 3 and 5 as its own values.
        QTest::newRow("column a retyped table read made classes, undone")
            << "A:0=5; A:1=3; A:2=5"
            << "column C freqtable(A); set C data; set A group"
            << QStringList({ "C0 -" })
            << QStringList({ "A type=3", "A n=0 sum=0 mean=0", "C type=1", "C0 text=3 value=3 upper=3 freq=1 kind=1",
                             "C1 text=5 value=5 upper=5 freq=1 kind=1" });
        // Counting into given classes reads the class column it does not name (A, the
        // nearest at or left of D): made data while the formula is off the page, it gets
        // its type back before the formula does. 5 falls into 0-10, 15 and 12 into 10-20.
        QTest::newRow("class column a retyped count into classes read made data, undone")
            << "A:0=0-10; A:1=10-20; B:0=1; B:1=1; C:0=5; C:1=15; C:2=12"
            << "column D groupe(C); set D data; set A data"
            << QStringList({ "D0 -" })
            << QStringList({ "A type=1", "D type=1", "D0 text=1 value=1 upper=1 freq=1 kind=1",
                             "D1 text=2 value=2 upper=2 freq=1 kind=1" });
        // A mask on a value masks its count, which weighs nothing then, as the page
        // opened again reads it: A's 5 counted 4 times alone, n 4, sum 20.
        QTest::newRow("mask on a value beside typed counts")
            << "A:0=3; A:1=5; B:0=2; B:1=4; set B frequency"
            << "mask A:0 A:0"
            << QStringList({ "B0 text=2 value=3 upper=3 freq=2 kind=1" })
            << QStringList({ "B0 text=2 value=3 upper=3 freq=0 kind=3", "A n=4 sum=20 mean=5" });
        // A mask on the row of 7 (count 3) of a table of frequencies; a 3 typed into A
        // comes in above it, and the mask stays with the 7, through undo and redo and
        // the counts' type changed and given back: C counts 2 twice, 3 and 5 once, n 4,
        // sum 12.
        QTest::newRow("mark on a table row, the source edited, undone")
            << "A:0=2; A:1=2; A:2=5; A:3=7; A:4=7; A:5=7"
            << "column C freqtable(A); mask C:2 C:2; A:6=3; undo; redo; set D data; set D auto"
            << QStringList({ "C0 -" })
            << QStringList({ "C3 text=7 value=7 upper=7 freq=3 kind=3", "C2 text=5 value=5 upper=5 freq=1 kind=1",
                             "C n=4 sum=12 mean=3" });
        QTest::newRow("class typed beside an empty column")
            << "" << "C:5=1-5" << QStringList({ "C5 -", "D5 -" })
            << QStringList({ "C5 text=1-5 value=1 upper=5 freq=0 kind=1",
                             "D5 text= value=1 upper=5 freq=0 kind=1", "C type=3", "D type=5" });
        QTest::newRow("class undone, then a value beside it")
            << "" << "C:5=5-10; undo; D:0=1" << QStringList({ "D5 -", "D0 -" })
            << QStringList({ "C5 -", "D5 -", "D0 text=1 value=1 upper=1 freq=1 kind=1",
                             "D type=1", "D n=1 sum=1 mean=1" });
        QTest::newRow("sort formula moves the typed value")
            << "formula C sort(A)" << "A:4=1" << QStringList({ "A0 -", "A4 -" })
            << QStringList({ "A0 text=1 value=1 upper=1 freq=1 kind=1", "A4 -",
                             "A n=1 sum=1 mean=1" });
        QTest::newRow("sort formula over values, two edits")
            << "A:0=2; A:1=3; A:2=4; B:2=x; formula C sort(A)" << "A:4=1; A:6=0"
            << QStringList({ "A0 text=2 value=2 upper=2 freq=1 kind=1", "A2 text=4 value=4 upper=4 freq=1 kind=1",
                             "B2 text=x value=none upper=none freq=0 kind=1", "A3 -", "A4 -",
                             "A n=3 sum=9 mean=3" })
            << QStringList({ "A0 text=0 value=0 upper=0 freq=1 kind=1", "A1 text=1 value=1 upper=1 freq=1 kind=1",
                             "A4 text=4 value=4 upper=4 freq=1 kind=1",
                             "B4 text=x value=none upper=none freq=0 kind=1", "B2 -", "A5 -", "A6 -",
                             "A n=5 sum=10 mean=2" });
        QTest::newRow("mask over a formula column")
            << "C:0=4; C:1=5; C:2=6; C:3=9; formula D 1" << "mask C:0 D:2"
            << QStringList({ "D0 text=1 value=1 upper=1 freq=1 kind=1", "C n=4 sum=24 mean=6" })
            << QStringList({ "C0 text=4 value=4 upper=4 freq=1 kind=3", "C3 text=9 value=9 upper=9 freq=1 kind=1",
                             "D0 text=1 value=1 upper=1 freq=1 kind=3", "D2 text=1 value=1 upper=1 freq=1 kind=3",
                             "D3 text=1 value=1 upper=1 freq=1 kind=1", "C n=1 sum=9 mean=9" });
        QTest::newRow("mask on a formula column, then an edit it reads")
            << "C:0=4; C:1=5; C:2=6; C:3=9; formula D C*2" << "mask D:1 D:2; C:1=7"
            << QStringList({ "D1 text=10 value=10 upper=10 freq=1 kind=1", "D n=4 sum=48 mean=12" })
            << QStringList({ "D1 text=14 value=14 upper=14 freq=1 kind=3", "D2 text=12 value=12 upper=12 freq=1 kind=3",
                             "D3 text=18 value=18 upper=18 freq=1 kind=1", "D n=2 sum=26 mean=13",
                             "C n=4 sum=26 mean=6.5" });
        QTest::newRow("paste over a class")
            << "C:5=1-5; D:5=3" << "paste C:5 7"
            << QStringList({ "C5 text=1-5 value=1 upper=5 freq=0 kind=1", "D5 text=3 value=1 upper=5 freq=3 kind=1",
                             "C type=3", "D type=5" })
            << QStringList({ "C5 text=7 value=7 upper=7 freq=1 kind=1", "D5 text=3 value=3 upper=3 freq=1 kind=1",
                             "C type=1", "D type=1", "C n=1 sum=7 mean=7", "D n=1 sum=3 mean=3" });
        QTest::newRow("class deleted")
            << "C:5=1-5; D:5=3" << "delete C:5"
            << QStringList({ "D5 text=3 value=1 upper=5 freq=3 kind=1" })
            << QStringList({ "C5 -", "D5 text=3 value=3 upper=3 freq=1 kind=1", "D type=1",
                             "D n=1 sum=3 mean=3" });
        // The undo group of a paste or a delete stays open through the recalculation
        // after it: the rows the sort moved go back with the written cell.
        QTest::newRow("paste into a column a sort formula reads")
            << "A:0=2; A:1=3; A:2=4; formula C sort(A)" << "paste A:4 1"
            << QStringList({ "A0 text=2 value=2 upper=2 freq=1 kind=1", "A3 -", "A4 -" })
            << QStringList({ "A0 text=1 value=1 upper=1 freq=1 kind=1", "A3 text=4 value=4 upper=4 freq=1 kind=1",
                             "A4 -", "A n=4 sum=10 mean=2.5" });
        QTest::newRow("delete in a column a sort formula reads")
            << "A:0=2; A:1=3; A:2=4; formula C sort(A)" << "delete A:0"
            << QStringList({ "A2 text=4 value=4 upper=4 freq=1 kind=1" })
            << QStringList({ "A0 text=3 value=3 upper=3 freq=1 kind=1", "A1 text=4 value=4 upper=4 freq=1 kind=1",
                             "A2 -", "A n=2 sum=7 mean=3.5" });
        // A sort formula in another column moves the rows of the page with their
        // highlights and with a text typed into the sorted column; the undo of the
        // value that set the sort off gives them back where they were.
        QTest::newRow("sort in another column moves a highlight and a typed text")
            << "" << "A:3=1; column C sort(A); highlight C:2 D:3; C:1=1; A:5=0"
            << QStringList({ "A3 -" })
            << QStringList({ "A0 text=0 value=0 upper=0 freq=1 kind=1", "A1 text=1 value=1 upper=1 freq=1 kind=1",
                             "A3 -", "A5 -", "C1 -", "C2 text=1 value=1 upper=1 freq=1 kind=1",
                             "C3 text= value=none upper=none freq=0 kind=2", "C4 text= value=none upper=none freq=0 kind=2",
                             "D2 -", "D3 text= value=none upper=none freq=0 kind=2",
                             "D4 text= value=none upper=none freq=0 kind=2" });
        // A value typed below the rows of D, which B sorts the page by, moves up to row 0;
        // the counts in E move along with their values, and the row moved down into the
        // edited row keeps its own 9 counted once (the typed 1 has no count yet).
        QTest::newRow("sort in another column moves the counts of the sorted column")
            << "D:0=5; E:0=1; D:1=9; E:1=1; set E frequency"
            << "column B sort(D); D:2=1"
            << QStringList({ "D2 -", "E type=5" })
            << QStringList({ "D0 text=1 value=1 upper=1 freq=0 kind=1", "D1 text=5 value=5 upper=5 freq=1 kind=1",
                             "D2 text=9 value=9 upper=9 freq=1 kind=1", "D n=2 sum=14 mean=7" });
        // A column that sorts itself holds the user's own values, moved.
        QTest::newRow("column sorting itself, a value typed below")
            << "" << "A:0=5; A:1=3; column A sort(A); A:2=1"
            << QStringList({ "A0 -" })
            << QStringList({ "A0 text=1 value=1 upper=1 freq=1 kind=1", "A1 text=3 value=3 upper=3 freq=1 kind=1",
                             "A2 text=5 value=5 upper=5 freq=1 kind=1", "A n=3 sum=9 mean=3" });
        QTest::newRow("column sorting itself, values typed beside it")
            << "" << "A:0=3; A:3=1; B:1=7; B:2=8; column A sort(A); C:0=1; C:1=1; C:2=1"
            << QStringList({ "A0 -" })
            << QStringList({ "A0 text=1 value=1 upper=1 freq=1 kind=1", "A1 text=3 value=3 upper=3 freq=1 kind=1",
                             "B n=2 sum=15 mean=7.5", "C n=3 sum=3 mean=1" });
        QTest::newRow("column sorting itself, highlight, paste beside it")
            << "" << "column A sort(A); highlight A:2 B:2; copy B:3 C:4; paste C:5"
            << QStringList({ "A2 -" })
            << QStringList({ "A0 text= value=none upper=none freq=0 kind=2", "A2 -",
                             "B0 text= value=none upper=none freq=0 kind=2", "B2 -" });
        // A column that stops being a frequency column keeps nothing of its partner's
        // classes, also in rows the grid never showed it in.
        QTest::newRow("frequency column turned to labels")
            << "" << "A:5=5-10; B:3=abc; once C B-1"
            << QStringList({ "B5 -" })
            << QStringList({ "A type=3", "B type=2", "B5 -", "C5 -", "C n=0 sum=0 mean=0" });
        // A number typed into a class column reads as the number it is, as it does when
        // the page is opened: one class and one number make a data column.
        QTest::newRow("number typed into a class column")
            << "" << "C:1=5-10; D:1=3; C:3=4"
            << QStringList({ "C1 -" })
            << QStringList({ "C type=1", "D type=1", "C n=2 sum=9 mean=4.5", "D n=1 sum=3 mean=3" });
        // A count with no class beside it counts nothing, whichever of the two columns
        // was committed last (the class column after its own edit, the frequency column
        // after the next one, or both again on opening).
        QTest::newRow("counts in a frequency column with no class beside them")
            << "" << "B:5=1-5; C:1=7; C:2=4"
            << QStringList({ "C1 -" })
            << QStringList({ "B type=3", "C type=5", "C1 text=7 value=none upper=none freq=0 kind=1",
                             "C2 text=4 value=none upper=none freq=0 kind=1" });
        // A word typed over a row of a formula column is the user's: the edit whose
        // formula result replaces it gives it back on undo.
        QTest::newRow("word typed over a formula column's row, then a value it reads")
            << "" << "column B A*2; B:3=abc; A:3=1"
            << QStringList({ "B3 -" })
            << QStringList({ "A3 text=1 value=1 upper=1 freq=1 kind=1", "B3 text=2 value=2 upper=2 freq=1 kind=1",
                             "B n=1 sum=2 mean=2" });
        // A sort keyed on a class or frequency column, or written into one, does
        // nothing and gives nothing; when the types change it sorts, or stops, and the
        // step that changed them gives back the rows it moved.
        QTest::newRow("class pasted over beside a sort keyed on its counts")
            << "" << "A:2=5-10; B:2=0; column D sort(B); paste A:2 7"
            << QStringList({ "A2 -" })
            << QStringList({ "A0 text=7 value=7 upper=7 freq=1 kind=1", "B0 text=0 value=0 upper=0 freq=1 kind=1",
                             "A2 -", "B2 -", "A type=1", "B type=1" });
        QTest::newRow("sort written into a frequency column")
            << "" << "B:5=1-5; C:4=3; column C sort(A)"
            << QStringList({ "C4 -" })
            << QStringList({ "B type=3", "C type=4", "C4 text=3 value=3 upper=3 freq=1 kind=1", "C5 -",
                             "C n=1 sum=3 mean=3" });
        QTest::newRow("sort written into a class column")
            << "" << "B:5=1-5; D:2=3; undo; B:3=2; undo; column B sort(C)"
            << QStringList({ "B5 -" })
            << QStringList({ "B5 -", "B type=4", "B n=0 sum=0 mean=0" });
        QTest::newRow("sort keyed on a frequency column")
            << "" << "A:3=1-5; column C sort(B); D:5=0"
            << QStringList({ "B3 -" })
            << QStringList({ "A type=3", "B type=5", "B3 text= value=1 upper=5 freq=0 kind=1", "B0 -",
                             "D5 text=0 value=0 upper=0 freq=1 kind=1" });
        QTest::newRow("sort by values beside a class column")
            << "" << "redo; A:2=0; B:2=5-10; paste A:1 1; A:1=3; C:5=5-10; column D sort(A); paste C:5 7"
            << QStringList({ "A0 -" })
            << QStringList({ "A0 text=0 value=0 upper=0 freq=1 kind=1", "A1 text=3 value=3 upper=3 freq=1 kind=1",
                             "A2 -", "B2 text=5-10 value=5 upper=10 freq=0 kind=1", "B type=3" });
        // The mask over A2:A5 takes the class in A3 with its count; the empty cells beside
        // it take none, so the count in B2, beside no value, stays plain.
        QTest::newRow("sort keyed on counts and written into classes, then a mask")
            << "" << "A:3=1-5; delete C:4 A:5; C:1=5-10; D:2=abc; column C sort(B); B:2=1; mask A:2 A:5; D:5=0"
            << QStringList({ "C1 -" })
            << QStringList({ "C1 -", "C type=4", "B2 text=1 value=none upper=none freq=0 kind=1",
                             "A3 text=1-5 value=1 upper=5 freq=0 kind=3", "B3 text= value=1 upper=5 freq=0 kind=3" });
        QTest::newRow("sort keyed on a class column, once and as a column")
            << "" << "C:3=1-5; once B sort(C); redo; redo; B:2=3; undo; column A sort(C); C:2=1-5"
            << QStringList({ "C3 -" })
            << QStringList({ "C2 text=1-5 value=1 upper=5 freq=0 kind=1", "C3 text=1-5 value=1 upper=5 freq=0 kind=1",
                             "A type=4", "C type=3", "B2 -" });
        // Sorted by a formula column that reads a class column, the page would move again
        // at every evaluation: the values it sorts by are computed again at the rows of
        // the classes, which stay.
        QTest::newRow("sort keyed on a formula that reads a class column")
            << "" << "B:4=5-10; column C B-1; D:4=1; column A sort(C)"
            << QStringList({ "D4 -" })
            << QStringList({ "B4 text=5-10 value=5 upper=10 freq=0 kind=1", "D4 text=1 value=1 upper=1 freq=1 kind=1",
                             "D0 -", "A type=4" });
        // A sort keyed on a formula column evaluated after it sorts by the results of the
        // same recalculation: the page stands still after it. A*2 written once into the
        // sort's column ends the sort there (the values are the column's own), so the 2
        // typed into A1 stays in its row beside 4 and C = B-1's 3.
        QTest::newRow("sort keyed on a formula column evaluated after it")
            << "" << "delete D:3 B:2; column C B-1; B:4=7; mask C:0 A:3; column B sort(C); A:1=2; once B A*2; paste A:5 7"
            << QStringList({ "A1 -" })
            << QStringList({ "A1 text=2 value=2 upper=2 freq=1 kind=1", "B1 text=4 value=4 upper=4 freq=1 kind=1",
                             "C1 text=3 value=3 upper=3 freq=1 kind=3", "A5 text=7 value=7 upper=7 freq=1 kind=1",
                             "B type=1" });
        QTest::newRow("sort keyed on a formula column, pasted into and masked")
            << "" << "column A sort(C); paste C:5 1; copy A:2 C:2; paste D:2; column C B-1; mask B:1 D:0; paste B:4 3; undo; C:2=0"
            << QStringList({ "C5 -" }) << QStringList({ "A type=4", "C type=4" });
        QTest::newRow("classes typed beside a sort written into a class column")
            << "" << "D:4=abc; paste C:2 1-5; once B sort(A); paste B:3 7; C:2=1-5; D:0=1; D:5=1; C:3=1"
            << QStringList({ "C2 -" })
            << QStringList({ "C type=1", "C2 text=1-5 value=1 upper=5 freq=1 kind=1",
                             "C3 text=1 value=1 upper=1 freq=1 kind=1" });
        // A word in a frequency column weighs nothing, whichever commit reached it last.
        QTest::newRow("word in a frequency column")
            << "" << "D:0=1; delete D:1 D:5; B:4=abc; C:3=1-5; A:3=1-5; B:2=7; A:4=; C:0=1"
            << QStringList({ "B4 -" })
            << QStringList({ "B4 text=abc value=none upper=none freq=0 kind=1", "A type=3", "B type=5" });
        // A class typed beside a formula column's source changes what it reads: the word
        // typed over its row comes back with the undo of that edit.
        QTest::newRow("class typed where a formula column reads, over a typed word")
            << "" << "column D B-1; D:2=abc; A:2=1-5"
            << QStringList({ "D2 -" })
            << QStringList({ "D2 text=0 value=0 upper=0 freq=1 kind=1", "B2 text= value=1 upper=5 freq=0 kind=1" });
        // Highlights in a frequency column that stops being one (its class column takes a
        // sort formula) stay its own, and the sort moves them with their rows.
        QTest::newRow("sort written into a class column beside highlighted counts")
            << "" << "B:2=1-5; highlight C:1 C:3; column B sort(C)"
            << QStringList({ "C1 -" })
            << QStringList({ "B type=4", "C0 text= value=none upper=none freq=0 kind=2",
                             "C2 text= value=none upper=none freq=0 kind=2", "C3 -" });
        // A word typed over a formula column's row comes back with the undo of a paste
        // whose formula result replaced it, as after a typed edit.
        QTest::newRow("word typed over a formula column's row, then a paste it reads")
            << "" << "column B A*2; B:3=abc; paste A:3 1"
            << QStringList({ "B3 -" })
            << QStringList({ "B3 text=2 value=2 upper=2 freq=1 kind=1" });
        // A typed edit on a page with a sort formula is evaluated again inside its own
        // step once the types stand: undo gives back the column's word and type.
        QTest::newRow("sort formula, a word pasted and undone, then classes typed")
            << "" << "column A sort(C); paste C:2 abc; undo; B:2=5-10; C:5=abc"
            << QStringList({ "C5 -" })
            << QStringList({ "B type=3", "C type=2", "C0 text=abc value=none upper=none freq=0 kind=1", "C5 -" });
        // The column a sort is keyed on stops being a class column: the sort runs at once,
        // and one undo gives back the type and the rows it moved.
        QTest::newRow("class column a sort is keyed on set to data")
            << "" << "A:0=5-10; A:1=1-5; B:0=3; B:1=1; column D sort(A); set A data"
            << QStringList({ "A0 -" })
            << QStringList({ "A type=1", "A0 text=1-5 value=1 upper=5 freq=1 kind=1",
                             "A1 text=5-10 value=5 upper=10 freq=1 kind=1", "B0 text=1 value=1 upper=1 freq=1 kind=1",
                             "B1 text=3 value=3 upper=3 freq=1 kind=1", "B type=1" });
        // A group formula over a class column that a number was typed into gives the same
        // classes and counts after undo and redo: the whole table of classes is evaluated,
        // however few rows the grid had reached. The classes are a class column and the
        // counts its frequencies, whose statistics are those of the grouped data (the
        // midpoints 1 and 7 once each).
        QTest::newRow("group of a class column a number was typed into")
            << "" << "column C group(A); A:1=1-5; A:0=7; once C sort(C); C:1=7"
            << QStringList({ "C0 -" })
            << QStringList({ "A type=1", "C0 text=0.75-1.25 value=0.75 upper=1.25 freq=0 kind=1",
                             "C12 text=6.75-7.25 value=6.75 upper=7.25 freq=0 kind=1",
                             "D0 text=1 value=0.75 upper=1.25 freq=1 kind=1",
                             "D12 text=1 value=6.75 upper=7.25 freq=1 kind=1", "C13 -", "D n=2 sum=8 mean=4" });
        // Counts a group formula writes keep the mask the user gave them when the classes
        // are counted again.
        QTest::newRow("counts of a group formula masked, then a value it counts")
            << "" << "A:0=1; A:1=5; A:2=12; column C group(A); mask D:0 D:1; A:3=7"
            << QStringList({ "D0 -" })
            << QStringList({ "C6 text=6.5-7.5 value=6.5 upper=7.5 freq=0 kind=1",
                             "D0 text=1 value=0.5 upper=1.5 freq=0 kind=3", "D1 text=0 value=1.5 upper=2.5 freq=0 kind=3",
                             "D6 text=1 value=6.5 upper=7.5 freq=1 kind=1", "D n=3 sum=24 mean=8" });
        // A sort keyed on the counts a grouping formula writes beside its classes: the
        // counts are computed again from the marks after every sort, so it can never
        // settle. It does nothing; the marks stay in their rows.
        QTest::newRow("sort keyed on the counts of a grouping formula")
            << "A:0=5; A:1=12; A:2=7; A:3=3; A:4=9; A:5=14; A:6=21; A:7=2; column C group(A)"
            << "column G sort(D); A:3=6"
            << QStringList({ "C0 text=1-3 value=1 upper=3 freq=0 kind=1", "D7 text=0 value=15 upper=17 freq=0 kind=1",
                             "D9 text=1 value=19 upper=21 freq=1 kind=1", "A3 text=3 value=3 upper=3 freq=1 kind=1" })
            << QStringList({ "A0 text=5 value=5 upper=5 freq=1 kind=1", "A1 text=12 value=12 upper=12 freq=1 kind=1",
                             "A2 text=7 value=7 upper=7 freq=1 kind=1", "A3 text=6 value=6 upper=6 freq=1 kind=1",
                             "A4 text=9 value=9 upper=9 freq=1 kind=1", "A5 text=14 value=14 upper=14 freq=1 kind=1",
                             "A6 text=21 value=21 upper=21 freq=1 kind=1", "A7 text=2 value=2 upper=2 freq=1 kind=1",
                             "A8 -", "A n=8 sum=76 mean=9.5", "G type=4", "D1 text=0 value=3 upper=5 freq=0 kind=1",
                             "D2 text=2 value=5 upper=7 freq=2 kind=1",
                             "D7 text=0 value=15 upper=17 freq=0 kind=1", "D9 text=1 value=19 upper=21 freq=1 kind=1" });
        // Formula columns that read the next one: a value typed where the last reads
        // reaches the first in the same step.
        QTest::newRow("formula columns each reading the next")
            << "column A B*2; column B C-1; column C D+1" << "D:0=5"
            << QStringList({ "A0 -", "D0 -" })
            << QStringList({ "A0 text=10 value=10 upper=10 freq=1 kind=1", "B0 text=5 value=5 upper=5 freq=1 kind=1",
                             "C0 text=6 value=6 upper=6 freq=1 kind=1" });
        // A type command that moves the formula's results over a typed word: its undo
        // gives back the word and the type.
        QTest::newRow("label column set to auto where a formula column reads, over a typed word")
            << "" << "set A label; column D B-1; D:2=abc; A:2=1-5; set A auto"
            << QStringList({ "D2 -" })
            << QStringList({ "A type=3", "B2 text= value=1 upper=5 freq=0 kind=1",
                             "D2 text=0 value=0 upper=0 freq=1 kind=1" });
        // The header's type clicks make the class column a sort is keyed on a data column:
        // the sort runs at once, and one undo gives back the type and the rows.
        QTest::newRow("class column a sort is keyed on clicked to data")
            << "" << "C:0=5-10; C:1=1-5; D:0=3; D:1=1; column A sort(C); click C; click C"
            << QStringList({ "C0 -" })
            << QStringList({ "C type=1", "C0 text=1-5 value=1 upper=5 freq=1 kind=1",
                             "C1 text=5-10 value=5 upper=10 freq=1 kind=1", "D0 text=1 value=1 upper=1 freq=1 kind=1",
                             "D1 text=3 value=3 upper=3 freq=1 kind=1", "D type=1" });
        // Counts read the values of the first column on their left that holds no counts:
        // C counts B's 7, 8, 9 until B becomes counts itself, then A's 23, -5, 47, each
        // weighed by C's own text (n 9, sum 46 - 15 + 188 = 219).
        QTest::newRow("counts beside a column made counts count the column before it")
            << "A:0=23; A:1=-5; A:2=47; B:0=7; B:1=8; B:2=9; C:0=2; C:1=3; C:2=4"
            << "set C frequency; set B frequency"
            << QStringList({ "C type=1" })
            << QStringList({ "C type=5", "C0 text=2 value=23 upper=23 freq=2 kind=1",
                             "C1 text=3 value=-5 upper=-5 freq=3 kind=1", "C2 text=4 value=47 upper=47 freq=4 kind=1",
                             "C n=9 sum=219 mean=24.333333333333332" });
        // Counts beside values made labels have nothing to weigh: B counted A's 1 and 2
        // (n 8), then holds its own 3 and 5 once each (n 2, sum 8), as beside labels typed.
        QTest::newRow("counts beside a column made labels")
            << "A:0=1; A:1=2; B:0=3; B:1=5" << "set B frequency; set A label" << QStringList({ "B type=1" })
            << QStringList({ "A type=2", "B type=5", "B0 text=3 value=3 upper=3 freq=1 kind=1",
                             "B1 text=5 value=5 upper=5 freq=1 kind=1", "B n=2 sum=8 mean=4" });
        // A negative count of a class weighs nothing, however the column was counted
        // before: 10-20 once (midpoint 15).
        QTest::newRow("negative count of a class")
            << "B:0=-5; B:1=1; A:0=0-10; A:1=10-20" << "" << QStringList({ "B type=5" })
            << QStringList({ "B0 text=-5 value=0 upper=10 freq=0 kind=1", "B1 text=1 value=10 upper=20 freq=1 kind=1",
                             "B n=1 sum=15 mean=15" });
        // The counts a table of frequencies writes weigh their values by their own texts
        // (2 twice, 5 once), a masked count nothing, as committing them gives.
        QTest::newRow("counts of a table weigh by their texts")
            << "A:0=2; A:1=2; A:2=5" << "column B freqtable(A); mask B:1 C:1" << QStringList({ "C0 -" })
            << QStringList({ "C0 text=2 value=2 upper=2 freq=2 kind=1", "C1 text=1 value=5 upper=5 freq=0 kind=3",
                             "C n=2 sum=4 mean=2" });
        // The running totals of a cumulative table (2, 3) written into a class column
        // with no counts beside it weigh nothing, as any class there does.
        QTest::newRow("running totals in a class column")
            << "A:0=2; A:1=2; A:2=5" << "set D group; column B cumfreqtable(A)" << QStringList({ "D0 -" })
            << QStringList({ "D type=3", "D0 text=2 value=2 upper=2 freq=0 kind=1",
                             "D1 text=3 value=3 upper=3 freq=0 kind=1" });
        // Counts right of a pasted cell count what was pasted: B counts A's 3 twice, then
        // the 7 pasted over A's 4 once (n 3, sum 6 + 7 = 13).
        QTest::newRow("paste beside counts")
            << "A:0=3; A:1=4; B:0=2; B:1=1; set B frequency" << "paste A:1 7" << QStringList({ "B type=5" })
            << QStringList({ "B0 text=2 value=3 upper=3 freq=2 kind=1", "B1 text=1 value=7 upper=7 freq=1 kind=1",
                             "B n=3 sum=13 mean=4.333333333333333" });
    }

    // Seeded pages of data, label, class and frequency columns, formula columns row by
    // row and over whole columns, and sort formulas, all in random places: once the
    // table has evaluated the formulas, evaluating them again changes nothing, and every
    // column of the user's own values (one a sort may move) holds the same values as
    // before, in as many rows, with no blank added among them. The same seed gives the
    // same page twice. TBN_SORT_SEED and TBN_SORT_PAGES in the environment run other
    // seeds, and more pages.
    void sortsOfRandomPagesSettle()
    {
        const int seedFromEnv = qEnvironmentVariableIntValue("TBN_SORT_SEED");
        const quint32 seed = seedFromEnv ? quint32(seedFromEnv) : 20261217u;
        const int pagesFromEnv = qEnvironmentVariableIntValue("TBN_SORT_PAGES");
        const int pages = pagesFromEnv ? pagesFromEnv : 12;
        QRandomGenerator random(seed);
        for (int k = 0; k < pages; ++k) {
            const quint32 pageSeed = random.generate();
            const QStringList first = settledRandomPage(pageSeed);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("seed %1, page %2").arg(seed).arg(k)));
            QVERIFY2(settledRandomPage(pageSeed) == first,
                     qPrintable(QStringLiteral("seed %1, page %2 differs the second time").arg(seed).arg(k)));
        }
    }

    // A type command that changes no cell is no step of its own: the step undone before
    // it can still be redone.
    void typeCommandKeepsTheStepsToRedo()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        runSteps(page, table, QStringLiteral("column D A*2; A:0=3; A:1=4; undo"));
        QCOMPARE(page.col(A).cellForRow(1).text, QString());
        runSteps(page, table, QStringLiteral("set C label"));
        QCOMPARE(page.col(C).type(), TbnColumnLabel);
        QCOMPARE(page.undoStack()->redoDepth(), 1);
        runSteps(page, table, QStringLiteral("redo"));
        QCOMPARE(page.col(A).cellForRow(1).text, QStringLiteral("4"));
        QCOMPARE(page.col(D).cellForRow(1).value, 8.0);
    }

    void undoAllAndRedoAll()
    {
        QFETCH(QString, setup);
        QFETCH(QString, edits);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        checkUndoRedoAndReopen(setup, edits, before, after);
    }

    // Seeded sequences of the same commands, short and over a few cells so that they
    // meet each other: the same three checks after each. TBN_UNDO_SEED and
    // TBN_UNDO_SEQUENCES in the environment run other seeds, and more sequences.
    void undoAllAndRedoAllOfRandomSequences()
    {
        const QStringList texts = { "1", "2", "3", "7", "0", "5-10", "1-5", "abc", "" };
        const QStringList formulas = { "sort(A)", "sort(B)", "sort(C)", "A*2", "B-1" };
        const int seedFromEnv = qEnvironmentVariableIntValue("TBN_UNDO_SEED");
        QRandomGenerator random(seedFromEnv ? quint32(seedFromEnv) : 20261216u);
        const int sequencesFromEnv = qEnvironmentVariableIntValue("TBN_UNDO_SEQUENCES");
        auto pick = [&random](const QStringList &list) { return list.at(int(random.bounded(list.size()))); };
        auto cell = [&random]() {
            return QStringLiteral("%1:%2").arg(QChar('A' + int(random.bounded(4)))).arg(random.bounded(6));
        };
        auto letter = [&random]() { return QString(QChar('A' + int(random.bounded(4)))); };
        for (int sequence = 0; sequence < (sequencesFromEnv ? sequencesFromEnv : 40); ++sequence) {
            QStringList steps;
            // The columns each column's formulas read, row by row, in this sequence.
            QMap<QChar, QString> reads;
            // Whether a formula in column target that reads column read closes a circle
            // of formulas reading each other: no evaluation settles one either.
            const auto closesCircle = [&reads](QChar target, QChar read) {
                QString reached(read);
                for (int i = 0; i < reached.size(); ++i) {
                    if (reached.at(i) == target)
                        return true;
                    for (QChar next : reads.value(reached.at(i))) {
                        if (!reached.contains(next))
                            reached += next;
                    }
                }
                return false;
            };
            for (int k = 0; k < 8; ++k) {
                const int r = int(random.bounded(100));
                if (r < 40) {
                    steps << cell() + QLatin1Char('=') + pick(texts);
                } else if (r < 47) {
                    const QString text = pick(texts);
                    steps << QStringLiteral("paste %1 %2").arg(cell(), text.isEmpty() ? QStringLiteral("4") : text);
                } else if (r < 52) {
                    steps << QStringLiteral("copy %1 %2").arg(cell(), cell()) << QStringLiteral("paste ") + cell();
                } else if (r < 60) {
                    steps << QStringLiteral("delete %1 %2").arg(cell(), cell());
                } else if (r < 67) {
                    steps << QStringLiteral("%1 %2 %3").arg(random.bounded(2) ? "highlight" : "mask", cell(), cell());
                } else if (r < 79) {
                    // A formula row by row that reads its own column gives another result
                    // at every evaluation (as a random one does): nothing to give back.
                    // So do two formula columns that read each other.
                    const QString formula = pick(formulas);
                    const bool rowByRow = !formula.startsWith(QLatin1String("sort"));
                    const bool kept = r < 75;
                    QString target = letter();
                    while (rowByRow && (formula.contains(target) || (kept && closesCircle(target.at(0), formula.at(0)))))
                        target = letter();
                    if (rowByRow && kept)
                        reads[target.at(0)] += formula.at(0);
                    steps << QStringLiteral("%1 %2 %3").arg(kept ? "column" : "once", target, formula);
                } else if (r < 90) {
                    steps << QStringLiteral("undo");
                } else {
                    steps << QStringLiteral("redo");
                }
            }
            const QString edits = steps.join(QStringLiteral("; "));
            checkUndoRedoAndReopen(QString(), edits, {}, {});
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("sequence %1: %2").arg(sequence).arg(edits)));
        }
    }
};

QTEST_MAIN(TestDataTable)
#include "tst_datatable.moc"
