// Table formulas that write counts beside their values, entered in the main window as a
// user does (the Column Formula dialog from the "=" key, the column header's menu): the
// counts are a frequency column and the values' statistics weigh them, through typed
// marks, undo and redo, a sort of the page, saving and opening again.

#include "kventerformuladlg.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnmainwidget.h"
#include "tbnstartedwindow.h"
#include "tbnstattable.h"
#include "tbntestsupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3, F = 5, G = 6, H = 7, I = 8, J = 9;

// A started main window with its first page; message boxes answered No.
struct Window : TbnTest::AnsweredWindow
{
    TabulonData3 *doc() const { return current()->document(); }
};

using TbnTest::typeInto;

void typeColumn(TbnDataTable *table, int column, const QStringList &texts)
{
    for (int r = 0; r < texts.size(); ++r)
        typeInto(table, r, column, texts.at(r));
}

using TbnTest::enterFormula;

// A right click on the column's header, then the menu entry of that text.
bool headerCommand(TbnDataTable *table, int column, const QString &entry)
{
    QHeaderView *header = table->horizontalHeader();
    table->headerRightClicked(QPoint(header->sectionViewportPosition(column) + 3, 3));
    QMenu *menu = table->contextMenu();
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == entry && action->isVisible())
            chosen = action;
    }
    menu->hide();
    if (!chosen)
        return false;
    chosen->trigger();
    return true;
}

QStringList list(std::initializer_list<const char *> texts);

// F = 5, 3, 9, 3 weighed by G = 2, 4, 1, 3, G set to frequency from its header's menu.
bool typeWeighedMarks(TbnDataTable *table)
{
    typeColumn(table, F, list({ "5", "3", "9", "3" }));
    typeColumn(table, G, list({ "2", "4", "1", "3" }));
    return headerCommand(table, G, QStringLiteral("Set to frequency"));
}

QStringList gridTexts(const TbnDataTable *table, int column, int rows)
{
    QStringList texts;
    for (int r = 0; r < rows; ++r)
        texts << table->cellText(r, column);
    return texts;
}

// The marker under the column's letter in its header: "x" data, "f" frequency, ...
QString marker(const TbnDataTable *table, int column)
{
    return table->horizontalHeaderItem(column)->text().section(QLatin1Char('\n'), 1);
}

// What the statistics table shows for a column once the cursor is in it: "n / mean /
// median / population SD", "none" when no entry is headed by the column's letter.
QString statistics(Window &window, int column)
{
    window.table()->setCurrentCell(0, column);
    const TbnStatTable *stats = window.stats();
    const QStringList &labels = stats->rowLabels();
    const QString letter = TbnDataTable::letterOf(column);
    for (int c = 0; c < stats->columnCount(); ++c) {
        const QTableWidgetItem *head = stats->horizontalHeaderItem(c);
        if (!head || head->text() != letter)
            continue;
        QStringList shown;
        for (const char *label : { "n", "\"Mean\"   x_", "\"Median\"", "\"Population SD\"   si\\x" }) {
            const QTableWidgetItem *it = stats->item(labels.indexOf(QString::fromLatin1(label)), c);
            shown << (it ? it->text() : QString());
        }
        return shown.join(QStringLiteral(" / "));
    }
    return QStringLiteral("none");
}

// n and mean alone.
QString countAndMean(Window &window, int column)
{
    return statistics(window, column).section(QStringLiteral(" / "), 0, 1);
}

bool reopen(const QString &file, Window &into)
{
    into.w.openFile(file);
    return into.w.currentFile == file;
}

QStringList list(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

class TestFormulaCounts : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void init() { TbnTest::clearSettings(); }

    void frequencyTableWeighsItsValues_data();
    void frequencyTableWeighsItsValues();
    void cumulativeTableWeighsItsValues_data();
    void cumulativeTableWeighsItsValues();
    void typedOverATableColumn_data();
    void typedOverATableColumn();
    void formulaOverCountsFollowsTheirValue_data();
    void formulaOverCountsFollowsTheirValue();
    void sortedCopyKeepsTheWeights_data();
    void sortedCopyKeepsTheWeights();
    void countsIntoTypedClasses_data();
    void countsIntoTypedClasses();
    void countsStopWhenTheFormulaGoes();
    void groupingFormulaColumnIsGroupedData_data();
    void groupingFormulaColumnIsGroupedData();
    void groupingColumnCoversEveryValue_data();
    void groupingColumnCoversEveryValue();
    void markedRowOfATable_data();
    void markedRowOfATable();
    void marksKeptThroughTypeChanges_data();
    void marksKeptThroughTypeChanges();
    void textTypedAfterAnUndo();
    void emptyCountReadsAsEmpty();
    void oneTimeFormulaOverAFormulaColumn();
    void formulaColumnBesideATable();
};

void TestFormulaCounts::frequencyTableWeighsItsValues_data()
{
    QTest::addColumn<bool>("formulaColumn");
    QTest::newRow("written once") << false;
    QTest::newRow("formula column") << true;
}

// The marks 2, 2, 5, 7, 7, 7 in G, FREQTABLE(G) in I: I = 2, 5, 7 and J = 2, 1, 3. By
// hand: n 6, mean 30 / 6 = 5, median (5 + 7) / 2 = 6, variance 180 / 6 - 25 = 5, so
// σ = √5 = 2.23606798.
void TestFormulaCounts::frequencyTableWeighsItsValues()
{
    QFETCH(bool, formulaColumn);
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, G, list({ "2", "2", "5", "7", "7", "7" }));
    enterFormula(one, I, QStringLiteral("FREQTABLE(G)"), formulaColumn);
    QCOMPARE(gridTexts(table, I, 4), list({ "2", "5", "7", "" }));
    QCOMPARE(gridTexts(table, J, 4), list({ "2", "1", "3", "" }));
    QCOMPARE(marker(table, J), QStringLiteral("f"));
    const QString table6 = QStringLiteral("6 / 5 / 6 / 2.23606798");
    QCOMPARE(statistics(one, I), table6);

    QString edited;
    if (formulaColumn) {
        // A 5 typed into G: 2, 2, 5, 7, 7, 7, 5 give I's counts 2, 2, 3: n 7, mean 35 / 7.
        typeInto(table, 6, G, QStringLiteral("5"));
        QCOMPARE(gridTexts(table, J, 3), list({ "2", "2", "3" }));
        edited = QStringLiteral("7 / 5");
    } else {
        // The count of 2 edited to 5: 2 five times, 5 once, 7 three times: n 9, sum
        // 10 + 5 + 21 = 36, mean 4.
        typeInto(table, 0, J, QStringLiteral("5"));
        edited = QStringLiteral("9 / 4");
    }
    QCOMPARE(marker(table, J), QStringLiteral("f"));
    QCOMPARE(countAndMean(one, I), edited);
    one.undo();
    QCOMPARE(statistics(one, I), table6);
    QCOMPARE(marker(table, J), QStringLiteral("f"));
    one.redo();
    QCOMPARE(countAndMean(one, I), edited);

    // The page sorted by G from its header's menu: the counts stay beside their values.
    typeInto(table, 7, G, QStringLiteral("3"));
    const QString sortedBefore = countAndMean(one, I);
    QVERIFY(headerCommand(table, G, QStringLiteral("Quick Sort")));
    QCOMPARE(gridTexts(table, G, 3), list({ "2", "2", "3" }));
    QCOMPARE(marker(table, J), QStringLiteral("f"));
    QCOMPARE(countAndMean(one, I), sortedBefore);

    const QString file = folder.filePath(QStringLiteral("freqtable.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(marker(two.table(), J), QStringLiteral("f"));
    QCOMPARE(countAndMean(two, I), sortedBefore);
    if (formulaColumn) {
        // G holds 2, 2, 3, 5, 5, 7, 7, 7: n 8, mean 38 / 8 = 4.75; one more 7: n 9,
        // mean 45 / 9 = 5.
        QCOMPARE(sortedBefore, QStringLiteral("8 / 4.75"));
        typeInto(two.table(), 8, G, QStringLiteral("7"));
        QCOMPARE(countAndMean(two, I), QStringLiteral("9 / 5"));
        QCOMPARE(marker(two.table(), J), QStringLiteral("f"));
    }
}

void TestFormulaCounts::cumulativeTableWeighsItsValues_data()
{
    QTest::addColumn<bool>("formulaColumn");
    QTest::newRow("written once") << false;
    QTest::newRow("formula column") << true;
}

// CUMFREQTABLE(A) in B on the marks 2, 2, 5, 7, 7, 7: B 2, 5, 7; C 2, 1, 3; D 2, 3, 6.
// B counts n 6, mean 5 (as above).
void TestFormulaCounts::cumulativeTableWeighsItsValues()
{
    QFETCH(bool, formulaColumn);
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, A, list({ "2", "2", "5", "7", "7", "7" }));
    enterFormula(one, B, QStringLiteral("CUMFREQTABLE(A)"), formulaColumn);
    QCOMPARE(gridTexts(table, B, 3), list({ "2", "5", "7" }));
    QCOMPARE(gridTexts(table, C, 3), list({ "2", "1", "3" }));
    QCOMPARE(gridTexts(table, D, 3), list({ "2", "3", "6" }));
    QCOMPARE(marker(table, C), QStringLiteral("f"));
    QCOMPARE(statistics(one, B), QStringLiteral("6 / 5 / 6 / 2.23606798"));

    const QString file = folder.filePath(QStringLiteral("cumfreqtable.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(marker(two.table(), C), QStringLiteral("f"));
    QCOMPARE(countAndMean(two, B), QStringLiteral("6 / 5"));
}

void TestFormulaCounts::typedOverATableColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("counts") << C;
    QTest::newRow("running totals set to frequency") << D;
}

// The same table as a formula column: a 9 typed over the second row of the counts, or of
// the running totals made a frequency column from the header, is the formula's again at
// once (C 2, 1, 3; D 2, 3, 6), as any later evaluation makes it, and undo and redo give
// the same table.
void TestFormulaCounts::typedOverATableColumn()
{
    QFETCH(int, column);
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, A, list({ "2", "2", "5", "7", "7", "7" }));
    enterFormula(one, B, QStringLiteral("CUMFREQTABLE(A)"), true);
    QVERIFY(headerCommand(table, column, QStringLiteral("Set to frequency")));
    typeInto(table, 1, column, QStringLiteral("9"));
    for (const QString &step : { QStringLiteral("typed"), QStringLiteral("undone"), QStringLiteral("redone") }) {
        if (step == QLatin1String("undone"))
            one.undo();
        else if (step == QLatin1String("redone"))
            one.redo();
        QVERIFY2(gridTexts(table, C, 3) == list({ "2", "1", "3" }), qPrintable(step));
        QVERIFY2(gridTexts(table, D, 3) == list({ "2", "3", "6" }), qPrintable(step));
        QVERIFY2(one.doc()->columns[column].cellForRow(1).text == (column == C ? "1" : "3"), qPrintable(step));
        QVERIFY2(countAndMean(one, B) == QStringLiteral("6 / 5"), qPrintable(step));
    }
}

void TestFormulaCounts::formulaOverCountsFollowsTheirValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("a number") << "3" << "6";
    QTest::newRow("a word") << "abc" << "";
}

// B, set to frequency beside A = 6, 0, holds A's values as the numbers of its counts, so
// F = B*2 gives 12 and 0. A value typed over A's 0 reaches F at once (3 * 2 = 6, a word
// gives nothing), and undo and redo give the two pages back.
void TestFormulaCounts::formulaOverCountsFollowsTheirValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, A, list({ "6", "0" }));
    typeColumn(table, B, list({ "1", "1" }));
    QVERIFY(headerCommand(table, B, QStringLiteral("Set to frequency")));
    enterFormula(one, F, QStringLiteral("B*2"), true);
    QCOMPARE(gridTexts(table, F, 2), list({ "12", "0" }));
    typeInto(table, 1, A, typed);
    QCOMPARE(gridTexts(table, F, 2), QStringList({ QStringLiteral("12"), result }));
    one.undo();
    QCOMPARE(gridTexts(table, F, 2), list({ "12", "0" }));
    one.redo();
    QCOMPARE(gridTexts(table, F, 2), QStringList({ QStringLiteral("12"), result }));
}

void TestFormulaCounts::sortedCopyKeepsTheWeights_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("formulaColumn");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("counts");
    // F 5, 3, 9, 3 with G 2, 4, 1, 3: 3 seven times, 5 twice, 9 once.
    const QStringList up = list({ "3", "3", "5", "9" });
    const QStringList down = list({ "9", "5", "3", "3" });
    QTest::newRow("SORTCOL written once") << "SORTCOL(F)" << false << up << list({ "3", "4", "2", "1" });
    QTest::newRow("SORTCOL formula column") << "SORTCOL(F)" << true << up << list({ "3", "4", "2", "1" });
    QTest::newRow("SORTCOLD written once") << "SORTCOLD(F)" << false << down << list({ "1", "2", "4", "3" });
    QTest::newRow("SORTCOLD formula column") << "SORTCOLD(F)" << true << down << list({ "1", "2", "4", "3" });
}

// F 5, 3, 9, 3 weighed by G 2, 4, 1, 3 (G set to frequency from its header's menu): n 10,
// sum 10 + 12 + 9 + 9 = 40, mean 4; 3 seven times, so the median is 3; the sum of
// squares 50 + 36 + 81 + 27 = 194 gives σ² = 19.4 - 16 = 3.4, σ = 1.84390889. A sorted
// copy of F with its weights beside it gives the same.
void TestFormulaCounts::sortedCopyKeepsTheWeights()
{
    QFETCH(QString, formula);
    QFETCH(bool, formulaColumn);
    QFETCH(QStringList, values);
    QFETCH(QStringList, counts);
    Window one;
    TbnDataTable *table = one.table();
    QVERIFY(typeWeighedMarks(table));
    const QString weighed = QStringLiteral("10 / 4 / 3 / 1.84390889");
    QCOMPARE(statistics(one, F), weighed);

    enterFormula(one, H, formula, formulaColumn);
    QCOMPARE(gridTexts(table, H, 4), values);
    QCOMPARE(gridTexts(table, I, 4), counts);
    QCOMPARE(marker(table, I), QStringLiteral("f"));
    QCOMPARE(statistics(one, H), weighed);

    // A weight typed into G (9 counted four times instead of once): n 13, sum 67.
    typeInto(table, 2, G, QStringLiteral("4"));
    if (formulaColumn)
        QCOMPARE(statistics(one, H), statistics(one, F));
    QCOMPARE(marker(table, I), QStringLiteral("f"));
    one.undo();
    QCOMPARE(statistics(one, H), weighed);

    const QString file = folder.filePath(QStringLiteral("sortcol.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(marker(two.table(), I), QStringLiteral("f"));
    QCOMPARE(statistics(two, H), weighed);
}

void TestFormulaCounts::countsIntoTypedClasses_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("formulaColumn");
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QStringList>("counts");
    const QStringList two = list({ "0-20", "20-40" });
    const QStringList withOther = list({ "0-20", "20-40", "other" });
    const QStringList marks = list({ "12", "15", "22", "27", "31" });
    const QStringList outside = list({ "12", "15", "22", "27", "31", "45" });
    // The classes left of the target (C receives the counts) or the target itself (the
    // counts go beside it, into C).
    for (int target : { C, B }) {
        for (bool formulaColumn : { false, true }) {
            const QByteArray mode = QByteArray(target == C ? "left of the target" : "in the target")
                + (formulaColumn ? ", formula column" : "");
            QTest::newRow(mode + ", two classes") << target << formulaColumn << two << marks << list({ "2", "3" });
            // 45 lies in no class and there is no row for it: it is not counted.
            QTest::newRow(mode + ", a mark outside") << target << formulaColumn << two << outside << list({ "2", "3" });
            QTest::newRow(mode + ", an empty catch-all")
                << target << formulaColumn << withOther << marks << list({ "2", "3", "0" });
            QTest::newRow(mode + ", a catch-all")
                << target << formulaColumn << withOther << outside << list({ "2", "3", "1" });
        }
    }
}

// A = 12, 15, 22, 27, 31 counted into the classes 0-20 and 20-40 typed in B: 2 and 3.
// C's grouped statistics: midpoints 10 and 30, n 5, mean (20 + 90) / 5 = 22; a row of
// "other" has no midpoint and adds nothing to them.
void TestFormulaCounts::countsIntoTypedClasses()
{
    QFETCH(int, target);
    QFETCH(bool, formulaColumn);
    QFETCH(QStringList, classes);
    QFETCH(QStringList, marks);
    QFETCH(QStringList, counts);
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, A, marks);
    typeColumn(table, B, classes);
    const int rows = classes.size() + 1;
    enterFormula(one, target, QStringLiteral("GROUPE(A)"), formulaColumn);
    QCOMPARE(gridTexts(table, B, rows), classes + QStringList{ QString() });
    QCOMPARE(gridTexts(table, C, rows), counts + QStringList{ QString() });
    QCOMPARE(marker(table, B), QStringLiteral("10-20"));
    QCOMPARE(marker(table, C), QStringLiteral("f"));
    QCOMPARE(countAndMean(one, C), QStringLiteral("5 / 22"));

    one.undo();
    QCOMPARE(gridTexts(table, B, rows), classes + QStringList{ QString() });
    QCOMPARE(gridTexts(table, C, rows).join(QString()), QString());
    one.redo();
    QCOMPARE(gridTexts(table, C, rows), counts + QStringList{ QString() });

    const QString file = folder.filePath(QStringLiteral("groupe.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(gridTexts(two.table(), B, rows), classes + QStringList{ QString() });
    QCOMPARE(marker(two.table(), C), QStringLiteral("f"));
    QCOMPARE(countAndMean(two, C), QStringLiteral("5 / 22"));
    if (formulaColumn) {
        // A mark of 35 typed into A: 20-40 counts 4, n 6, mean (20 + 120) / 6.
        typeInto(two.table(), marks.size(), A, QStringLiteral("35"));
        QStringList more = counts;
        more[1] = QStringLiteral("4");
        QCOMPARE(gridTexts(two.table(), C, rows), more + QStringList{ QString() });
        QCOMPARE(gridTexts(two.table(), B, rows), classes + QStringList{ QString() });
        QCOMPARE(countAndMean(two, C), QStringLiteral("6 / 23.33333333"));
    }
}

// The counts of a formula column are frequencies while its formula makes them: when the
// column stops being a formula column, its neighbour is read from its cells again; a
// type the user gives the counts wins over the formula.
void TestFormulaCounts::countsStopWhenTheFormulaGoes()
{
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, G, list({ "2", "2", "5", "7", "7", "7" }));
    enterFormula(one, I, QStringLiteral("FREQTABLE(G)"), true);
    QCOMPARE(marker(table, J), QStringLiteral("f"));
    QVERIFY(headerCommand(table, J, QStringLiteral("Set to data")));
    QCOMPARE(marker(table, J), QStringLiteral("x"));
    // I's own three values: n 3, mean 14 / 3.
    QCOMPARE(countAndMean(one, I), QStringLiteral("3 / 4.66666667"));
    QVERIFY(headerCommand(table, J, QStringLiteral("Set to auto")));
    QCOMPARE(marker(table, J), QStringLiteral("f"));
    QCOMPARE(countAndMean(one, I), QStringLiteral("6 / 5"));

    QVERIFY(headerCommand(table, I, QStringLiteral("Set to data")));
    QCOMPARE(marker(table, J), QStringLiteral("x"));
    QCOMPARE(countAndMean(one, I), QStringLiteral("3 / 4.66666667"));

    // Another formula in place of the table: I = 2·G over G's six marks, n 6, mean 10.
    QVERIFY(headerCommand(table, I, QStringLiteral("Set to formula")));
    QCOMPARE(marker(table, J), QStringLiteral("f"));
    enterFormula(one, I, QStringLiteral("G*2"), true);
    QCOMPARE(marker(table, J), QStringLiteral("x"));
    QCOMPARE(countAndMean(one, I), QStringLiteral("6 / 10"));
}

void TestFormulaCounts::groupingFormulaColumnIsGroupedData_data()
{
    QTest::addColumn<QString>("formula");
    // Both make classes of width 1 from 2.5 on: GROUP's width is the step above 8 / 12,
    // GROUPN's the step above 8 / 9 for ten classes.
    QTest::newRow("GROUP") << "GROUP(A)";
    QTest::newRow("GROUPN") << "GROUPN(A)";
}

// 21 marks 3..11 grouped into F as a formula column: classes 2.5-3.5 .. 10.5-11.5 with
// counts 1, 1, 3, 4, 5, 3, 2, 1, 1 in G, whose statistics are those of the grouped data,
// as for the classes written once. By hand over the midpoints 3..11: n 21, sum 144,
// mean 6.85714286; the median class 6.5-7.5 (9 counted below it, 5 in it) gives
// 6.5 + (10.5 - 9) / 5 = 6.8; the sum of squares 1064 gives σ² = 1064 / 21 - (144 / 21)²
// = 3.64625850, σ = 1.90951787.
void TestFormulaCounts::groupingFormulaColumnIsGroupedData()
{
    QFETCH(QString, formula);
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, A, list({ "11", "5", "8", "6", "7", "9", "5", "7", "6", "8", "4", "7", "6", "5", "8", "9",
                                "7", "6", "3", "7", "10" }));
    enterFormula(one, F, formula, true);
    QCOMPARE(gridTexts(table, F, 10),
             list({ "2.5-3.5", "3.5-4.5", "4.5-5.5", "5.5-6.5", "6.5-7.5", "7.5-8.5", "8.5-9.5", "9.5-10.5",
                    "10.5-11.5", "" }));
    QCOMPARE(gridTexts(table, G, 10), list({ "1", "1", "3", "4", "5", "3", "2", "1", "1", "" }));
    QCOMPARE(marker(table, F), QStringLiteral("10-20"));
    QCOMPARE(marker(table, G), QStringLiteral("f"));
    const QString grouped = QStringLiteral("21 / 6.85714286 / 6.8 / 1.90951787");
    QCOMPARE(statistics(one, G), grouped);

    // A mark of 12 typed into A: one more class, 11.5-12.5; n 22, mean 156 / 22.
    typeInto(table, 21, A, QStringLiteral("12"));
    QCOMPARE(table->cellText(9, F), QStringLiteral("11.5-12.5"));
    QCOMPARE(marker(table, G), QStringLiteral("f"));
    QCOMPARE(countAndMean(one, G), QStringLiteral("22 / 7.09090909"));
    one.undo();
    QCOMPARE(statistics(one, G), grouped);
    QCOMPARE(marker(table, F), QStringLiteral("10-20"));
    QCOMPARE(marker(table, G), QStringLiteral("f"));
    one.redo();
    QCOMPARE(countAndMean(one, G), QStringLiteral("22 / 7.09090909"));

    // The page sorted by A from its header's menu: the same marks, the same classes.
    QVERIFY(headerCommand(table, A, QStringLiteral("Quick Sort")));
    QCOMPARE(table->cellText(0, A), QStringLiteral("3"));
    QCOMPARE(marker(table, G), QStringLiteral("f"));
    QCOMPARE(countAndMean(one, G), QStringLiteral("22 / 7.09090909"));

    const QString file = folder.filePath(QStringLiteral("grouping.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(marker(two.table(), F), QStringLiteral("10-20"));
    QCOMPARE(marker(two.table(), G), QStringLiteral("f"));
    QCOMPARE(countAndMean(two, G), QStringLiteral("22 / 7.09090909"));
    // One more mark, 3: n 23, mean 159 / 23.
    typeInto(two.table(), 22, A, QStringLiteral("3"));
    QCOMPARE(countAndMean(two, G), QStringLiteral("23 / 6.91304348"));

    // The counts set to data by the user are plain values; back to automatic, the
    // formula makes them counts again.
    QVERIFY(headerCommand(two.table(), G, QStringLiteral("Set to data")));
    QCOMPARE(marker(two.table(), G), QStringLiteral("x"));
    QVERIFY(headerCommand(two.table(), G, QStringLiteral("Set to auto")));
    QCOMPARE(marker(two.table(), G), QStringLiteral("f"));
    QCOMPARE(countAndMean(two, G), QStringLiteral("23 / 6.91304348"));
}

namespace {

// The classes of a table from row 0 down to its first empty row, "first .. last (count)",
// and the number of values its counts hold.
QString classesShown(const TbnDataTable *table, int column)
{
    QStringList texts;
    for (int r = 0; r < TbnDataTable::RowCount && !table->cellText(r, column).isEmpty(); ++r)
        texts << table->cellText(r, column);
    if (texts.isEmpty())
        return QStringLiteral("none");
    int total = 0;
    for (int r = 0; r < TbnDataTable::RowCount && !table->cellText(r, column + 1).isEmpty(); ++r)
        total += table->cellText(r, column + 1).toInt();
    // Nothing below the table: no class nor count left over from a longer one.
    const bool clearBelow = table->cellText(texts.size(), column + 1).isEmpty()
        && table->cellText(texts.size() + 1, column).isEmpty();
    return QStringLiteral("%1 .. %2 (%3) total %4%5")
        .arg(texts.first(), texts.last())
        .arg(texts.size())
        .arg(total)
        .arg(clearBelow ? QString() : QStringLiteral(", rows below"));
}

} // namespace

void TestFormulaCounts::groupingColumnCoversEveryValue_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("expected");
    // A = 1.22, 0.05, 0.6, 0.85, 1.3, 1.75, 2.2, 2.98 (8 values); then 3.5 over A1, 0.9
    // over A2 (the only value of the first class), and 4.1 pasted into A9.
    //
    // GROUP(A, 0.2): classes centred on multiples of 0.2, the first holding the minimum;
    // classes are made while the maximum lies above their lower bound. 0.05 .. 2.98 gives
    // -0.1-0.1 .. 2.9-3.1, 16 classes; 3.5 needs 3.3-3.5 (18 classes); with 0.9 for 0.05
    // the minimum 0.6 opens 0.5-0.7 (15 classes); 4.1 reaches 3.9-4.1 (18 classes).
    QTest::newRow("GROUP") << "GROUP(A,0.2)"
                           << QStringList{ "-0.1-0.1 .. 2.9-3.1 (16) total 8", "-0.1-0.1 .. 3.3-3.5 (18) total 8",
                                           "0.5-0.7 .. 3.3-3.5 (15) total 8", "0.5-0.7 .. 3.9-4.1 (18) total 9" };
    // GROUPN(A): ten classes asked for, the width the step not below range / 9: 2.93 / 9,
    // 3.45 / 9, 2.9 / 9 and 3.5 / 9 all give 0.5. Centred on multiples of 0.5, starting at
    // 0 while the minimum is below 0.25: 0-0.5 .. 2.5-3 (6), then up to the class that
    // 3.5 opens, 3.5-4 (8); from 0.6 on, 0.25-0.75 .. 3.25-3.75 (7); 4.1 reaches
    // 3.75-4.25 (8).
    QTest::newRow("GROUPN") << "GROUPN(A)"
                            << QStringList{ "0-0.5 .. 2.5-3 (6) total 8", "0-0.5 .. 3.5-4 (8) total 8",
                                            "0.25-0.75 .. 3.25-3.75 (7) total 8",
                                            "0.25-0.75 .. 3.75-4.25 (8) total 9" };
}

// A grouping written as a formula column follows every change of its source: an edit
// beyond the last class adds classes, an edit that empties the first class takes it
// away, undo and redo give each table back, a paste counts too, and the page opened again
// from its file shows the same table. The counts always total the source's n.
void TestFormulaCounts::groupingColumnCoversEveryValue()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, expected);
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, A, list({ "1.22", "0.05", "0.6", "0.85", "1.3", "1.75", "2.2", "2.98" }));
    enterFormula(one, F, formula, true);
    QCOMPARE(classesShown(table, F), expected.at(0));
    QCOMPARE(statistics(one, G).section(QStringLiteral(" / "), 0, 0), QStringLiteral("8"));

    typeInto(table, 0, A, QStringLiteral("3.5"));
    QCOMPARE(classesShown(table, F), expected.at(1));
    QCOMPARE(statistics(one, G).section(QStringLiteral(" / "), 0, 0), QStringLiteral("8"));
    typeInto(table, 1, A, QStringLiteral("0.9"));
    QCOMPARE(classesShown(table, F), expected.at(2));

    one.undo();
    QCOMPARE(classesShown(table, F), expected.at(1));
    one.undo();
    QCOMPARE(classesShown(table, F), expected.at(0));
    one.redo();
    QCOMPARE(classesShown(table, F), expected.at(1));
    one.redo();
    QCOMPARE(classesShown(table, F), expected.at(2));
    QCOMPARE(statistics(one, G).section(QStringLiteral(" / "), 0, 0), QStringLiteral("8"));

    table->clearSelection();
    table->setCurrentCell(8, A);
    table->selectRange(8, A, 8, A, 0, true);
    QGuiApplication::clipboard()->setText(QStringLiteral("4.1"));
    table->paste();
    QCOMPARE(table->cellText(8, A), QStringLiteral("4.1"));
    QCOMPARE(classesShown(table, F), expected.at(3));
    QCOMPARE(statistics(one, G).section(QStringLiteral(" / "), 0, 0), QStringLiteral("9"));

    const QString file = folder.filePath(QStringLiteral("grouping-covers.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(classesShown(two.table(), F), expected.at(3));
    QCOMPARE(statistics(two, G).section(QStringLiteral(" / "), 0, 0), QStringLiteral("9"));
}

void TestFormulaCounts::markedRowOfATable_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("formulaColumn");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("grown");
    // F 5, 3, 9, 3 weighed by G 2, 4, 1, 3: 3 seven times, 5 twice, 9 once (n 10, sum 40).
    // The second row of each table marked; then 1 typed into F5 with the weight 1 (n 11,
    // sum 41), which a table lists first or last.
    const int mask = TbnCellMasked, highlight = TbnCellHighlighted;
    // Written once, the table is the user's data, marked as any other.
    QTest::newRow("FREQTABLE, mask, written once") << "FREQTABLE(F)" << false << mask
                                                   << list({ "3", "5", "9" }) << "8 / 3.75" << "8 / 3.75";
    {
        const bool formulaColumn = true;
        const QByteArray how = ", formula column";
        // 5 (count 2) masked: n 8, sum 30, mean 3.75; with the 1: n 9, sum 31.
        QTest::newRow("FREQTABLE, mask" + how) << "FREQTABLE(F)" << formulaColumn << mask
                                                 << list({ "3", "5", "9" }) << "8 / 3.75" << "9 / 3.44444444";
        QTest::newRow("CUMFREQTABLE, mask" + how) << "CUMFREQTABLE(F)" << formulaColumn << mask
                                                    << list({ "3", "5", "9" }) << "8 / 3.75" << "9 / 3.44444444";
        // Sorted copies list F's rows with their weights: 3 (3), 3 (4), 5 (2), 9 (1) up,
        // 9 (1), 5 (2), 3 (4), 3 (3) down. Up, the second 3 (count 4) masked: n 6, sum
        // 28, mean 4.66666667; with the 1: n 7, sum 29.
        QTest::newRow("SORTCOL, mask" + how) << "SORTCOL(F)" << formulaColumn << mask
                                               << list({ "3", "3", "5", "9" }) << "6 / 4.66666667" << "7 / 4.14285714";
        // Down, 5 (count 2) masked: n 8, sum 30; with the 1: n 9, sum 31.
        QTest::newRow("SORTCOLD, mask" + how) << "SORTCOLD(F)" << formulaColumn << mask
                                                << list({ "9", "5", "3", "3" }) << "8 / 3.75" << "9 / 3.44444444";
        // A highlight leaves the statistics as they were: n 10, mean 4; n 11, mean 41 / 11.
        QTest::newRow("FREQTABLE, highlight" + how) << "FREQTABLE(F)" << formulaColumn << highlight
                                                      << list({ "3", "5", "9" }) << "10 / 4" << "11 / 3.72727273";
    }
}

// A mask or highlight on a row of a table that a formula writes with its counts beside
// it (in I and J, from F weighed by G): the value and the count show it, the value
// column's statistics leave a masked row out, and the mark stays on its value through
// an edit of the source that moves the rows, undo and redo, and saving and opening.
void TestFormulaCounts::markedRowOfATable()
{
    QFETCH(QString, formula);
    QFETCH(bool, formulaColumn);
    QFETCH(int, kind);
    QFETCH(QStringList, values);
    QFETCH(QString, marked);
    QFETCH(QString, grown);
    Window one;
    TbnDataTable *table = one.table();
    QVERIFY(typeWeighedMarks(table));
    enterFormula(one, I, formula, formulaColumn);
    QCOMPARE(gridTexts(table, I, values.size()), values);
    QCOMPARE(countAndMean(one, I), QStringLiteral("10 / 4"));

    const QString text = values.at(1);
    // Where the marked value is, and that it and its count show the mark; the cursor
    // is moved off the table's columns first (a selected cell reads as highlighted).
    const auto markedRow = [&](Window &window) {
        window.table()->setCurrentCell(30, A);
        TabulonData3 *doc = window.doc();
        int found = -1;
        for (int r = 0; r < 12; ++r) {
            const int value = doc->cellKind(r, I), count = doc->cellKind(r, J);
            if (value != TbnCellNormal || count != TbnCellNormal) {
                if (found >= 0 || value != kind || count != kind || window.table()->cellText(r, I) != text)
                    return QStringLiteral("I%1 kind %2, J%1 kind %3").arg(r + 1).arg(value).arg(count);
                found = r;
            }
        }
        return found < 0 ? QStringLiteral("no row marked") : window.table()->cellText(found, I);
    };
    table->clearSelection();
    table->setCurrentCell(1, I);
    (kind == TbnCellMasked ? table->maskAction() : table->highlightAction())->trigger();
    QCOMPARE(markedRow(one), text);
    QCOMPARE(countAndMean(one, I), marked);
    one.undo();
    QCOMPARE(markedRow(one), QStringLiteral("no row marked"));
    QCOMPARE(countAndMean(one, I), QStringLiteral("10 / 4"));
    one.redo();
    QCOMPARE(markedRow(one), text);
    QCOMPARE(countAndMean(one, I), marked);

    // A 1 of weight 1 typed into F5 and G5: a formula column lists it too.
    typeInto(table, 4, F, QStringLiteral("1"));
    typeInto(table, 4, G, QStringLiteral("1"));
    QCOMPARE(markedRow(one), text);
    QCOMPARE(countAndMean(one, I), formulaColumn ? grown : marked);
    const QString reached = countAndMean(one, I);

    const QString file = folder.filePath(QStringLiteral("marked.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(markedRow(two), text);
    QCOMPARE(countAndMean(two, I), reached);
}

void TestFormulaCounts::marksKeptThroughTypeChanges_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("toFrequency");
    QTest::addColumn<QString>("counted");
    // B = 7, 5, 3, 4, 6, 2 (sum 27) beside the colours in A. B3 masked: n 5, mean 24 / 5;
    // highlighted: n 6, mean 4.5.
    QTest::newRow("mask, to frequency") << int(TbnCellMasked) << true << "5 / 4.8";
    QTest::newRow("mask, from frequency") << int(TbnCellMasked) << false << "5 / 4.8";
    QTest::newRow("highlight, to frequency") << int(TbnCellHighlighted) << true << "6 / 4.5";
    QTest::newRow("highlight, from frequency") << int(TbnCellHighlighted) << false << "6 / 4.5";
}

// A mark set on a cell stays through changes of its column's type, to frequency and
// back, from the header's menu: the page, the grid and the statistics keep it, also after
// another page was shown and after undo and redo.
void TestFormulaCounts::marksKeptThroughTypeChanges()
{
    QFETCH(int, kind);
    QFETCH(bool, toFrequency);
    QFETCH(QString, counted);
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, A, list({ "red", "blue", "green", "white", "black", "silver" }));
    typeColumn(table, B, list({ "7", "5", "3", "4", "6", "2" }));
    const QString first = toFrequency ? QStringLiteral("Set to frequency") : QStringLiteral("Set to data");
    const QString second = toFrequency ? QStringLiteral("Set to data") : QStringLiteral("Set to frequency");
    if (!toFrequency)
        QVERIFY(headerCommand(table, B, QStringLiteral("Set to frequency")));
    table->clearSelection();
    table->setCurrentCell(2, B);
    (kind == TbnCellMasked ? table->maskAction() : table->highlightAction())->trigger();
    const QColor shown = kind == TbnCellMasked ? QColor(200, 200, 200) : QColor(50, 255, 0);
    // The page, the grid and the statistics, with the cursor off B3.
    const auto check = [&](const char *when) {
        table->setCurrentCell(30, C);
        QVERIFY2(one.doc()->cellKind(2, B) == kind, when);
        QVERIFY2(table->item(2, B)->background().color() == shown, when);
        QVERIFY2(one.doc()->cellKind(2, A) == TbnCellNormal, when);
        QVERIFY2(countAndMean(one, B) == counted, qPrintable(QLatin1String(when) + QLatin1String(": ") + countAndMean(one, B)));
    };
    check("marked");
    QVERIFY(headerCommand(table, B, first));
    check("type changed");
    one.w.newGraphic();
    one.w.changeSelection(one.w.document()->pageAt(0));
    check("back from another page");
    one.undo();
    one.redo();
    check("undone and redone");
    QVERIFY(headerCommand(table, B, second));
    check("type changed back");
}

// A text typed into the current cell just after an Undo gave the cell back its text is
// undone to that text: B1 holds 29, A*2 written once into B makes it 8, Undo gives 29
// back, 7 typed over it (the cursor still there), Undo gives 29 again.
void TestFormulaCounts::textTypedAfterAnUndo()
{
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, A, list({ "4", "2", "9" }));
    typeInto(table, 0, B, QStringLiteral("29"));
    enterFormula(one, B, QStringLiteral("A*2"), false);
    QCOMPARE(gridTexts(table, B, 3), list({ "8", "4", "18" }));
    one.undo();
    QCOMPARE(gridTexts(table, B, 3), list({ "29", "", "" }));
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(table->currentColumn(), B);
    table->item(0, B)->setText(QStringLiteral("7"));
    table->setCurrentCell(1, B);
    one.undo();
    QCOMPARE(gridTexts(table, B, 3), list({ "29", "", "" }));
    one.redo();
    QCOMPARE(gridTexts(table, B, 3), list({ "7", "", "" }));
}

// A count typed and emptied again is an empty cell like those never typed into: a
// formula reading the counts finds nothing in its row. A = 4, 6, 9, B set to frequency,
// 3 typed into B2 and deleted; C = B*2 as a formula column is empty in every row, n 0,
// also once A4 is typed and the column evaluated again.
void TestFormulaCounts::emptyCountReadsAsEmpty()
{
    Window one;
    TbnDataTable *table = one.table();
    QVERIFY(headerCommand(table, B, QStringLiteral("Set to frequency")));
    typeColumn(table, A, list({ "4", "6", "9" }));
    typeInto(table, 1, B, QStringLiteral("3"));
    typeInto(table, 1, B, QString());
    enterFormula(one, C, QStringLiteral("B*2"), true);
    QCOMPARE(gridTexts(table, C, 4), list({ "", "", "", "" }));
    QCOMPARE(countAndMean(one, C).section(QStringLiteral(" / "), 0, 0), QStringLiteral("0"));
    typeInto(table, 3, A, QStringLiteral("5"));
    QCOMPARE(gridTexts(table, C, 4), list({ "", "", "", "" }));
    QCOMPARE(countAndMean(one, C).section(QStringLiteral(" / "), 0, 0), QStringLiteral("0"));
}

// A formula written once into a formula column, the box unticked: its values stay, and
// the formula the column had no longer writes over them. A = 1, 2, 3; B = A*2 ticked;
// then A*3 once into B: 3, 6, 9. A4 typed 4: B4 stays empty and B1:B3 keep 3, 6, 9 (n 3,
// mean 6). Undo gives back 2, 4, 6 and the formula column; redo 3, 6, 9 again.
void TestFormulaCounts::oneTimeFormulaOverAFormulaColumn()
{
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, A, list({ "1", "2", "3" }));
    enterFormula(one, B, QStringLiteral("A*2"), true);
    QCOMPARE(gridTexts(table, B, 4), list({ "2", "4", "6", "" }));
    enterFormula(one, B, QStringLiteral("A*3"), false);
    QCOMPARE(gridTexts(table, B, 4), list({ "3", "6", "9", "" }));
    typeInto(table, 3, A, QStringLiteral("4"));
    QCOMPARE(gridTexts(table, B, 4), list({ "3", "6", "9", "" }));
    QCOMPARE(countAndMean(one, B), QStringLiteral("3 / 6"));
    one.undo();
    one.undo();
    QCOMPARE(gridTexts(table, B, 4), list({ "2", "4", "6", "" }));
    QCOMPARE(one.doc()->columns[B].userType(), TbnColumnFormula);
    one.redo();
    QCOMPARE(gridTexts(table, B, 4), list({ "3", "6", "9", "" }));
}

// A formula column on the right of a table formula, where the table would put its
// counts, holds its own formula's results whichever way the page is evaluated: C = A*2
// over A = 3, 5 holds 6, 10 beside B = FREQTABLE(A); 4 typed into A3 gives C 6, 10, 8
// (n 3, mean 24 / 3 = 8) and B 3, 4, 5, as opening the page gives; undo and redo take
// the edit back and forth.
void TestFormulaCounts::formulaColumnBesideATable()
{
    Window one;
    TbnDataTable *table = one.table();
    typeColumn(table, A, list({ "3", "5" }));
    enterFormula(one, C, QStringLiteral("A*2"), true);
    enterFormula(one, B, QStringLiteral("FREQTABLE(A)"), true);
    QCOMPARE(gridTexts(table, C, 3), list({ "6", "10", "" }));
    typeInto(table, 2, A, QStringLiteral("4"));
    QCOMPARE(gridTexts(table, B, 3), list({ "3", "4", "5" }));
    QCOMPARE(gridTexts(table, C, 3), list({ "6", "10", "8" }));
    QCOMPARE(countAndMean(one, C), QStringLiteral("3 / 8"));
    one.undo();
    QCOMPARE(gridTexts(table, B, 3), list({ "3", "5", "" }));
    QCOMPARE(gridTexts(table, C, 3), list({ "6", "10", "" }));
    one.redo();
    QCOMPARE(gridTexts(table, C, 3), list({ "6", "10", "8" }));

    const QString file = folder.filePath(QStringLiteral("beside.tnd"));
    QVERIFY(one.w.saveFile(file));
    Window two;
    QVERIFY(reopen(file, two));
    QCOMPARE(gridTexts(two.table(), B, 3), list({ "3", "4", "5" }));
    QCOMPARE(gridTexts(two.table(), C, 3), list({ "6", "10", "8" }));
}

QTEST_MAIN(TestFormulaCounts)
#include "tst_formulacounts.moc"
