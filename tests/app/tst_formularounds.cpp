// Long sessions of the Column Formula path through the main window: formulas typed into
// the dialog (row by row, over whole columns, generated series of up to 10000 rows, and
// broken ones), Delete, sorts of the page, every data generator, undo and redo, Reuse
// Formula, typed and pasted cells, masks, type commands, quick commands, other pages and
// graph kinds, in seeded random order on pages of random columns. After every step the
// grid shows what the page holds; a session that made no formula column comes back to an
// empty page when every step is undone; the sanitizers of the test build watch every
// step. One session replays by hand the long session after which the program was once
// seen gone: twenty formulas into B with Delete between, a sort of the page, every
// generator with undo and redo, Reuse Formula, then randexponential(4,10000) typed into
// B1's dialog twice. And a column of 10000 generated values is written again and again:
// the heap grows by one kept column a write, and every kind of graph draws it.
//
// TBN_FORMULA_SEED, TBN_FORMULA_SESSIONS and TBN_FORMULA_STEPS in the environment run
// other seeds, and more and longer sessions; TBN_FORMULA_LARGE is the percentage of
// generated counts that are the full 10000 rows (2 unless told). TBN_FORMULA_TIMES
// prints each step with its time.

#include "kvdatageneratordlg.h"
#include "kvoptiondataset.h"
#include "kventerformuladlg.h"
#include "kvpropertiespage.h"
#include "kvundo.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatagentoolbar.h"
#include "tbndatagenwizard.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnmainwidget.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

constexpr int A = 0, B = 1;

using TbnTest::heapBytesInUse;

double heapMB()
{
    return double(heapBytesInUse()) / (1024.0 * 1024.0);
}

// A started, shown main window; the save question is answered No.
struct Window : TbnTest::AnsweredWindow
{
    Window() { w.show(); }
    TbnDataGenToolbar *toolbar() const { return w.panes()->dataPane()->generationToolbar(); }
    TabulonData3 *doc() const { return current() ? current()->document() : nullptr; }
    KvUndoStack *stack() const { return current() ? current()->undoStack() : nullptr; }

    // The toolbar takes the focus from the table, which keeps its selection for the
    // command; then the button is pressed.
    void pressToolbarButton(const char *name)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(table(), &out);
        toolbar()->findChild<QPushButton *>(QLatin1String(name))->click();
    }
    void deleteKey()
    {
        for (QAction *action : table()->actions()) {
            if (action->shortcut() == QKeySequence(QKeySequence::Delete)) {
                action->trigger();
                return;
            }
        }
        QFAIL("the table has no Delete action");
    }
    // The Column Formula dialog of the cell, opened by the "=" key; the formula typed and
    // Return pressed. tick: -1 leaves the box as the dialog shows it.
    // typed: the dialog runs, and the formula is typed into it key by key.
    void typeFormula(int row, int column, const QString &formula, int tick = -1, bool accept = true,
                     bool typed = false)
    {
        answers.setExecHandler([&](QDialog *dialog) {
            auto *f = qobject_cast<KvEnterFormulaDlg *>(dialog);
            if (!f)
                return int(QDialog::Rejected);
            if (typed) {
                // The dialog runs as the user sees it: the formula is typed into its line
                // edit one key after another (the preview drawn after each), the box set,
                // and Return (or Escape) pressed.
                QTimer::singleShot(0, f, [f, formula, tick, accept]() {
                    f->formula()->selectAll();
                    for (const QChar ch : formula) {
                        QTest::keyClicks(f->formula(), QString(ch));
                        QCoreApplication::processEvents();
                    }
                    if (tick >= 0)
                        f->formulaColumn()->setChecked(tick == 1);
                    QTest::keyClick(f->formula(), accept ? Qt::Key_Return : Qt::Key_Escape);
                });
                const int result = f->exec();
                if (f->formula()->text() != formula)
                    qWarning("the dialog holds \"%s\", typed \"%s\"", qPrintable(f->formula()->text()),
                             qPrintable(formula));
                return result;
            }
            f->formula()->setText(formula);
            if (tick >= 0)
                f->formulaColumn()->setChecked(tick == 1);
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        table()->setFocus();
        // The cell is entered afresh: "=" opens the dialog only in a cell just entered.
        table()->setCurrentCell(row == 0 ? 1 : row - 1, column);
        table()->setCurrentCell(row, column);
        const int before = answers.dialogsRun();
        QTest::keyClick(table(), Qt::Key_Equal);
        answers.setExecHandler(nullptr);
        QCOMPARE(answers.dialogsRun(), before + 1);
    }
    void select(int top, int left, int bottom, int right)
    {
        table()->clearSelection();
        table()->setCurrentCell(top, left);
        table()->selectRange(top, left, bottom, right, 0, true);
    }
    void paste(int row, int column, const QString &text)
    {
        select(row, column, row, column);
        QGuiApplication::clipboard()->setText(text);
        table()->paste();
    }
};

// Whether the grid shows every cell of the page as the page holds it: the same text in
// every row of every column, and nothing in the rows without a cell. The first
// difference is told.
QString gridDifference(TbnDataTable *table, TabulonData3 *doc)
{
    for (int c = 0; c < TbnDataTable::ColumnCount; ++c) {
        const QVector<TabulonCell> cells = doc->columns[c].cells();
        const int rows = std::min(TbnDataTable::RowCount,
                                  std::max(doc->columns[c].rowCount(), table->highestRow(c) + 1));
        int p = 0;
        for (int r = 0; r < rows; ++r) {
            while (p < cells.size() && cells.at(p).row < r)
                ++p;
            const QString held = p < cells.size() && cells.at(p).row == r ? cells.at(p).text : QString();
            const QString shown = table->cellText(r, c);
            if (held != shown)
                return QStringLiteral("%1%2 shows \"%3\", holds \"%4\"")
                    .arg(TbnDataTable::letterOf(c)).arg(r + 1).arg(shown, held);
        }
    }
    return QString();
}

// Random formulas of the language, as a teacher and a student would type them: columns
// A to H, functions of one row, generated series (with counts from a handful to the
// whole 10000 rows, and out of range), functions over whole columns, and some broken
// ones.
class FormulaMaker
{
public:
    FormulaMaker(QRandomGenerator &random, int largePercent)
        : random(random), largePercent(largePercent)
    {
    }

    // Mostly the first columns, where the page's data are; sometimes the last ones,
    // whose right-hand neighbours run out.
    QString column()
    {
        return QString(QChar(random.bounded(6) ? 'A' + int(random.bounded(8)) : 'W' + int(random.bounded(4))));
    }
    QString number() { return pick({ "0", "1", "2", "0.5", "3", "-1", "10", "4", "100", "0.01", "1e9" }); }
    QString drawsNumber() { return pick({ "0", "1", "2", "0.5", "3", "-1", "10", "4", "100", "0.01", "300" }); }
    QString count()
    {
        const int r = int(random.bounded(100));
        if (r < largePercent)
            return QStringLiteral("10000");
        if (r < 75)
            return QString::number(1 + random.bounded(60));
        if (r < 90)
            return QString::number(60 + random.bounded(400));
        return pick({ "0", "-3", "9999", "10001", "20000", "1000000", "2.5", "", "A" });
    }

    QString generated()
    {
        const QString n = count();
        // %2: any number; %4: a number of draws a row makes (a Poisson mean, a number of
        // trials or degrees of freedom), which the draws take their time over, so never
        // more than a few hundred.
        const QStringList forms = {
            "randexponential(4,%1)", "randexponential(%2,%1)", "randnormal(50,10,%1)", "rand(%1)",
            "randbetween(1,6,%1)", "randbetween(%2,%2,%1)", "randpoisson(3,%1)", "randpoisson(%4,%1)",
            "inc(1,2,%1)", "inc(%2,%2,%1)", "fibonacci(1,1,%1)", "tribonacci(1,1,1,%1)", "triangular(%1)",
            "diceroll(6,6,0,0,0,0,%1)", "diceroll(%2,6,%2,0,0,0,%1)", "randbinomial(10,0.5,%1)",
            "randbinomial(%4,%2,%1)", "randbernoulli(0.3,%1)", "randgeometric(0.3,%1)",
            "randgeometric(%2,%1)", "randnegbinomial(5,0.5,%1)", "randhypergeometric(5,20,8,%1)",
            "randhypergeometric(%4,%4,%4,%1)", "randchisquared(3,%1)", "randchisquared(%4,%1)",
            "randstudent(4,%1)", "randstudent(%4,%1)", "randlognormal(0,1,%1)", "round(randnormal(50,10,%1),1)",
            "bidatagen(%3,1,10,1,2,0,3,0.5,%1)", "bidatagen(%3,%2,%2,%2,%2,%2,%2,%2,%1)",
            "tsdgen(1,2,3,4,5,6,7,8,%1)", "tsdgen(%2,%2,%2,%2,%2,%2,%2,%2,%1)",
        };
        return fill(pick(forms), { n, number(), QString::number(random.bounded(26)), drawsNumber() });
    }

    QString wholeColumn()
    {
        const QStringList forms = {
            "sort(%1)", "sorta(%1)", "sortd(%1)", "sortcol(%1)", "sortcola(%1)", "sortcold(%1)",
            "rank(%1)", "ranka(%1)", "rankd(%1)", "freqtable(%1)", "cumfreqtable(%1)", "group(%1)",
            "groupw(%1,%2)", "groupn(%1,%2)", "groupn(%1)", "groupe(%1)", "mpa(%1,3)", "mpa(%1,%2)",
            "predicty()", "predictx()", "residualy()", "residual(%1,%1,%2)", "seasonalise(%1)",
            "seasonalise(%1,%2)", "sort(%2)", "zscore(%1)", "percentile(%1)", "stanine(%1)",
            "decile(%1)", "deviation(%1)", "standardize(%1,50,10)",
        };
        return fill(pick(forms), { column(), number() });
    }

    QString rowByRow()
    {
        const QStringList forms = {
            "%1*2", "%1-1", "%1+%2", "2%1+1", "sqrt(%1)", "ln(%1)", "round(%1,1)", "%1^2", "@*2",
            "%1/%2", "abs(%1)", "sin(%1)", "%1/0", "%3", "(%1+%2)*%3", "10^%3", "-%1",
        };
        return fill(pick(forms), { column(), column(), number() });
    }

    QString broken()
    {
        const QStringList forms = { "", "(", ")", "sort(", "randexponential(4,", "A+", "*", "((((A))))",
                                    ";A", "q(1)", "1,2,3", "randexponential()", "sort()", "group(,)",
                                    "sortcol(Z)", "groupn(A,0)", "groupn(A,-5)", "groupw(A,0)",
                                    "mpa(A,10001)", "mpa(A,-1)" };
        return pick(forms);
    }

    QString any()
    {
        const int r = int(random.bounded(100));
        if (r < 40)
            return generated();
        if (r < 65)
            return wholeColumn();
        if (r < 85)
            return rowByRow();
        if (r < 92)
            return rowByRow() + QStringLiteral("+") + generated();
        return broken();
    }

    QString pick(const QStringList &list) { return list.at(int(random.bounded(list.size()))); }

    // The form with %1, %2, ... replaced by the words (a form need not use them all).
    static QString fill(QString form, const QStringList &words)
    {
        for (int i = words.size(); i >= 1; --i)
            form.replace(QLatin1Char('%') + QString::number(i), words.at(i - 1));
        return form;
    }

private:
    QRandomGenerator &random;
    int largePercent;
};

// The page a session starts from: a few columns of numbers, words, classes or
// frequencies, pasted into A to F.
QString randomBlock(QRandomGenerator &random, int rows, int columns)
{
    QStringList lines;
    QVector<int> kinds(columns);
    for (int &k : kinds)
        k = int(random.bounded(10));
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            const int k = kinds.at(c);
            if (random.bounded(12) == 0)
                cells << QString();
            else if (k < 6)
                cells << QString::number(random.bounded(-20, 60) + (k == 5 ? random.generateDouble() : 0.0), 'g', 6);
            else if (k == 6)
                cells << QStringList({ "red", "blue", "green", "abc" }).at(int(random.bounded(4)));
            else if (k == 7) {
                const int low = 5 * r;
                cells << QStringLiteral("%1-%2").arg(low).arg(low + 5);
            } else {
                cells << QString::number(random.bounded(10));
            }
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

// A type command from the column's menu (0 auto, 1 data, 2 label, 3 group, 4 frequency,
// 5 formula), or 6: two clicks on its header, which step its type (each click may be an
// undo step of its own: between, when given, is called after the first).
void typeCommand(TbnDataTable *table, int kind, int column, const std::function<void()> &between = {})
{
    table->setContextCell(0, column);
    switch (kind) {
    case 0: table->setAuto(); break;
    case 1: table->setData(); break;
    case 2: table->setLabel(); break;
    case 3: table->setGroup(); break;
    case 4: table->setFrequency(); break;
    case 5: table->setFormula(); break;
    default:
        table->headerClicked(column);
        if (between)
            between();
        table->headerClicked(column);
        break;
    }
}

// What the user has on a page, cell by cell: each cell's text with its number, upper
// bound and weight, and each mark (an empty cell without a mark is nothing). withNumbers
// false: the texts and marks alone. dumpAll, to look into a session: every cell with its
// numbers, and each column's user type, type and formula.
QStringList pageCells(TabulonData3 *doc, bool withNumbers, bool dumpAll = false)
{
    const auto number = [](double x) { return tbnIsMissing(x) ? QStringLiteral("-") : QString::number(x, 'g', 17); };
    QStringList lines;
    for (int c = 0; c < TbnDataTable::ColumnCount; ++c) {
        TabulonColumn3 &col = doc->columns[c];
        col.computeStatistics();
        for (const TabulonCell &cell : col.cells()) {
            const int kind = cell.kind & TbnCellKindMask;
            if (cell.text.isEmpty() && kind == TbnCellNormal && !dumpAll)
                continue;
            QString line = QStringLiteral("%1%2 \"%3\" kind %4").arg(TbnDataTable::letterOf(c)).arg(cell.row + 1)
                               .arg(cell.text).arg(kind);
            if ((withNumbers || dumpAll) && (!cell.text.isEmpty() || dumpAll))
                line += QStringLiteral(" value %1 upper %2 weight %3")
                            .arg(number(cell.value), number(cell.upper), number(cell.frequency));
            lines << line;
        }
        if (dumpAll && (!col.formula.isEmpty() || col.userType() != TbnColumnAuto))
            lines << QStringLiteral("%1 user type %2 type %3 formula \"%4\"").arg(TbnDataTable::letterOf(c))
                         .arg(int(col.userType())).arg(int(col.type())).arg(col.formula);
    }
    return lines;
}

// The facts of two page lists that differ, one of each side at most a few.
QString pageDifference(const QStringList &now, const QStringList &expected)
{
    QStringList told;
    for (const QString &fact : now) {
        if (!expected.contains(fact) && told.size() < 6)
            told << QStringLiteral("only now: ") + fact;
    }
    for (const QString &fact : expected) {
        if (!now.contains(fact) && told.size() < 12)
            told << QStringLiteral("expected: ") + fact;
    }
    return told.join(QStringLiteral("; "));
}

// Every page of the window's document, cell by cell, one list after another: the current
// page as it stands, each other page as the user finds it on going to it (a page shown
// is committed from its grid: there a class with no counts beside it weighs nothing, as
// it weighs 1 on a page read from a file and not shown yet); then the current page is
// shown again.
QStringList documentCells(Tabulon3 &w, bool withNumbers)
{
    KvGraphicBase *current = w.document()->currentGraphic();
    QStringList lines;
    for (int i = 0; i < w.document()->count(); ++i) {
        auto *page = qobject_cast<TabulonWidget *>(w.document()->graphicAt(i));
        if (page == current)
            lines << QStringLiteral("page %1").arg(i + 1) << pageCells(page->document(), withNumbers);
    }
    for (int i = 0; i < w.document()->count(); ++i) {
        auto *page = qobject_cast<TabulonWidget *>(w.document()->graphicAt(i));
        if (!page || page == current)
            continue;
        w.changeSelection(page);
        QCoreApplication::processEvents();
        lines << QStringLiteral("page %1").arg(i + 1) << pageCells(page->document(), withNumbers);
    }
    w.changeSelection(current);
    QCoreApplication::processEvents();
    return lines;
}

// A cell named as the user names it ("B6") as its row and column.
QPair<int, int> cellAt(const QString &name)
{
    if (name.isEmpty())
        return { 0, 0 };
    return { name.mid(1).toInt() - 1, int(name.at(0).toUpper().unicode() - 'A') };
}

} // namespace

class TestFormulaRounds : public QObject
{
    Q_OBJECT

    // One seeded session through the window; its steps are logged for a failure.
    void runSession(quint32 seed, int steps, int largePercent, QStringList &log);
    // One seeded session of table formulas, marks on their rows and type changes; the
    // page is checked after undoing everything, redoing it and saving and opening it
    // (withNumbers: the page opened again also by its cells' numbers and weights).
    void runMarkSession(quint32 seed, int steps, QStringList &log, bool withNumbers = false);
    QTemporaryDir folder;
    // Sessions whose page was checked empty after every step was undone.
    int emptiedPages = 0;
    // A data generator opened from its toolbar button at a random page, with a random
    // target column and count (sometimes as many as the grid has rows).
    void generate(Window &one, QRandomGenerator &random, FormulaMaker &maker, QStringList &log);

private slots:
    void init() { TbnTest::clearSettings(); }

    void formulaSessionsOfRandomPages();
    void markSessionsOfTablePages();
    void replayedSequenceGivesThePageBack_data();
    void replayedSequenceGivesThePageBack();
    void longSessionThenLargeFormulaTwice();
    void largeGeneratedColumnRepeatedWithUndo();
    void rankColumnBesideRandomDraws_data();
    void rankColumnBesideRandomDraws();
};

void TestFormulaRounds::generate(Window &one, QRandomGenerator &random, FormulaMaker &maker, QStringList &log)
{
    const char *buttons[] = { "generatePDF", "generateBivariate", "generateTimeSeries", "generateDiceRolls" };
    const char *button = buttons[random.bounded(4)];
    QString chosen;
    one.answers.setExecHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        QList<KvPropertiesPage *> pages;
        for (KvPropertiesPage *p : dialog->pages()) {
            if (qobject_cast<TbnDataGenWizard *>(p))
                pages << p;
        }
        // Mostly the page the button opens at; sometimes another one.
        KvPropertiesPage *page = dialog->currentPage();
        if (!qobject_cast<TbnDataGenWizard *>(page) || random.bounded(3) == 0)
            page = pages.at(int(random.bounded(pages.size())));
        dialog->setCurrentPage(page);
        for (QComboBox *combo : page->findChildren<QComboBox *>()) {
            if (combo->objectName().startsWith(QLatin1String("columnReference")) && random.bounded(2))
                combo->setCurrentIndex(int(random.bounded(std::min(combo->count(), 8))));
        }
        for (const char *name : { "numberTrials", "numTrials" }) {
            if (auto *n = page->findChild<QLineEdit *>(QLatin1String(name))) {
                if (random.bounded(2))
                    n->setText(maker.count());
            }
        }
        chosen = QLatin1String(page->metaObject()->className()) + QLatin1Char(' ') + dialog->getFormulaString() + QLatin1String(" into ")
            + QString::number(dialog->getColumn());
        return int(random.bounded(10) ? QDialog::Accepted : QDialog::Rejected);
    });
    const int top = int(random.bounded(5));
    const int left = int(random.bounded(8));
    one.select(top, left, top, left);
    one.pressToolbarButton(button);
    one.answers.setExecHandler(nullptr);
    log << QStringLiteral("generator %1 from %2%3: %4").arg(QLatin1String(button), TbnDataTable::letterOf(left))
               .arg(top + 1).arg(chosen);
}

void TestFormulaRounds::runSession(quint32 seed, int steps, int largePercent, QStringList &log)
{
    QRandomGenerator random(seed);
    FormulaMaker maker(random, largePercent);
    Window one;
    TbnDataTable *table = one.table();
    const int columns = 1 + int(random.bounded(6));
    const int rows = 1 + int(random.bounded(40));
    one.paste(0, A, randomBlock(random, rows, columns));
    log << QStringLiteral("page of %1 columns, %2 rows").arg(columns).arg(rows);
    if (random.bounded(2)) {
        int type = 1 + int(random.bounded(25));
        if (type == TbnGraphType::unimplementedGraph)
            type = TbnGraphType::histogram;
        for (int c : { A, B }) {
            table->setContextCell(0, c);
            table->quickGraph();
        }
        one.doc()->options.dataSets[0].graphType = type;
        one.current()->updateAll();
        log << QStringLiteral("graph of A and B, type %1").arg(type);
    }
    QCoreApplication::processEvents();

    // A formula column computes its cells again after an undo (a random one gives new
    // values): a page that had one need not come back empty.
    bool formulaColumnMade = false;
    // A third of the sessions makes no formula column: their pages must come back empty.
    const bool valuesOnly = random.bounded(3) == 0;
    if (valuesOnly)
        log << QStringLiteral("values only: no formula column");
    QElapsedTimer stepClock;
    for (int step = 0; step < steps; ++step) {
        stepClock.start();
        const int r = int(random.bounded(100));
        const int pickColumn = int(random.bounded(10));
        const int column = pickColumn < 5 ? B : pickColumn < 9 ? int(random.bounded(8)) : 22 + int(random.bounded(4));
        const int row = int(random.bounded(10));
        if (r < 32) {
            const QString formula = maker.any();
            const int tick = valuesOnly ? 0 : random.bounded(2) ? -1 : int(random.bounded(2));
            const bool accept = random.bounded(12) != 0;
            const bool typed = random.bounded(4) == 0;
            log << QStringLiteral("formula %1%2 = %3, box %4%5").arg(TbnDataTable::letterOf(column)).arg(row + 1)
                       .arg(formula).arg(tick).arg(accept ? "" : ", cancelled");
            one.typeFormula(row, column, formula, tick, accept, typed);
        } else if (r < 42) {
            const int left = int(random.bounded(8));
            const int right = std::min(7, left + int(random.bounded(3)));
            const int top = int(random.bounded(30));
            const int bottom = random.bounded(4) ? top + int(random.bounded(20)) : TbnDataTable::LastRow;
            log << QStringLiteral("delete %1%2:%3%4").arg(TbnDataTable::letterOf(left)).arg(top + 1)
                       .arg(TbnDataTable::letterOf(right)).arg(bottom + 1);
            one.select(top, left, bottom, right);
            one.deleteKey();
        } else if (r < 47) {
            const QString sorted = maker.column();
            if (random.bounded(3)) {
                const QString formula = maker.pick({ "sort(%1)", "sortd(%1)", "sorta(%1)" }).arg(sorted);
                log << QStringLiteral("formula %1%2 = %3 (the page sorted)").arg(TbnDataTable::letterOf(column))
                           .arg(row + 1).arg(formula);
                one.typeFormula(row, column, formula, 0);
            } else {
                log << QStringLiteral("quick sort of %1").arg(TbnDataTable::letterOf(column));
                table->setContextCell(0, column);
                table->quickSort();
            }
        } else if (r < 57) {
            generate(one, random, maker, log);
        } else if (r < 66) {
            log << QStringLiteral("undo");
            one.w.editUndo();
        } else if (r < 72) {
            log << QStringLiteral("redo");
            one.w.editRedo();
        } else if (r < 78) {
            const int top = int(random.bounded(5));
            log << QStringLiteral("reuse formula from %1%2").arg(TbnDataTable::letterOf(column)).arg(top + 1);
            one.select(top, column, top + int(random.bounded(4)), column);
            one.pressToolbarButton("reuseFormula");
        } else if (r < 86) {
            const int width = 1 + int(random.bounded(3));
            const int height = 1 + int(random.bounded(25));
            log << QStringLiteral("paste %1x%2 at %3%4").arg(width).arg(height)
                       .arg(TbnDataTable::letterOf(column)).arg(row + 1);
            one.paste(row, column, randomBlock(random, height, width));
        } else if (r < 88) {
            const int top = int(random.bounded(12));
            const int left = int(random.bounded(8));
            const char *button = random.bounded(2) ? "mask" : "highlight";
            log << QStringLiteral("%1 %2%3:%2%4").arg(QLatin1String(button), TbnDataTable::letterOf(left)).arg(top + 1)
                       .arg(top + 4);
            one.select(top, left, top + 3, left);
            one.pressToolbarButton(button);
        } else if (r < 92) {
            const QString text = maker.pick({ "1", "7", "0", "-2", "5-10", "1-5", "abc", "", "2.5", "1e9" });
            log << QStringLiteral("type %1%2 = %3").arg(TbnDataTable::letterOf(column)).arg(row + 1).arg(text);
            table->setCurrentCell(row, column);
            table->getOrCreateItem(row, column)->setText(text);
            table->setCurrentCell(row + 1, column);
        } else if (r < 96) {
            const int kind = int(random.bounded(valuesOnly ? 5 : 7));
            log << QStringLiteral("type command %1 on %2").arg(kind).arg(TbnDataTable::letterOf(column));
            typeCommand(table, kind, column);
        } else if (r < 97) {
            log << QStringLiteral("quick group of %1").arg(TbnDataTable::letterOf(column));
            table->setContextCell(0, column);
            table->quickGroup();
        } else if (r < 98) {
            // Another page, new or one made before: the table follows it.
            const int pages = one.w.document()->count();
            if (pages < 3 && random.bounded(2)) {
                log << QStringLiteral("new page");
                one.w.newGraphic();
            } else {
                const int index = int(random.bounded(pages));
                log << QStringLiteral("page %1 of %2").arg(index + 1).arg(pages);
                // As a click on the page's picture in the film strip does.
                one.w.changeSelection(one.w.document()->pageAt(index));
            }
            table->clearSelection();
        } else if (r < 99) {
            log << QStringLiteral("quick graph of %1").arg(TbnDataTable::letterOf(column));
            table->setContextCell(0, column);
            table->quickGraph();
        } else {
            // The graph the formulas' results are drawn in.
            int type = 1 + int(random.bounded(25));
            if (type == TbnGraphType::unimplementedGraph)
                type = TbnGraphType::histogram;
            log << QStringLiteral("graph type %1").arg(type);
            one.doc()->options.dataSets[0].graphType = type;
            one.current()->updateAll();
        }
        // The panes follow and the graph is drawn.
        QCoreApplication::processEvents();
        if (QTest::currentTestFailed())
            return;
        const QString difference = gridDifference(table, one.doc());
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        for (const TabulonColumn3 &c : one.doc()->columns)
            formulaColumnMade = formulaColumnMade || c.userType() == TbnColumnFormula;
        if (qEnvironmentVariableIsSet("TBN_FORMULA_TIMES"))
            qInfo("%5lld ms  %s", static_cast<long long>(stepClock.elapsed()), qPrintable(log.last()));
    }
    // Everything taken back, then done again.
    for (int guard = 0; one.stack()->currentGroup() > 0 && guard < 1000; ++guard)
        one.w.editUndo();
    log << QStringLiteral("undo all");
    QCoreApplication::processEvents();
    QCOMPARE(one.stack()->currentGroup(), 0);
    QVERIFY2(gridDifference(table, one.doc()).isEmpty(), qPrintable(gridDifference(table, one.doc())));
    // Every step of the page taken back: it is as empty as it was made.
    if (!formulaColumnMade)
        ++emptiedPages;
    for (int c = 0; c < TbnDataTable::ColumnCount && !formulaColumnMade; ++c) {
        for (const TabulonCell &cell : one.doc()->columns[c].cells())
            QVERIFY2(cell.text.isEmpty(), qPrintable(QStringLiteral("%1%2 holds \"%3\" after undo all")
                                                         .arg(TbnDataTable::letterOf(c)).arg(cell.row + 1)
                                                         .arg(cell.text)));
    }
    for (int guard = 0; one.stack()->redoDepth() > 0 && guard < 1000; ++guard)
        one.w.editRedo();
    log << QStringLiteral("redo all");
    QCoreApplication::processEvents();
    QCOMPARE(one.stack()->redoDepth(), 0);
    QVERIFY2(gridDifference(table, one.doc()).isEmpty(), qPrintable(gridDifference(table, one.doc())));
}

void TestFormulaRounds::runMarkSession(quint32 seed, int steps, QStringList &log, bool withNumbers)
{
    QRandomGenerator random(seed);
    Window one;
    TbnDataTable *table = one.table();
    const auto letter = [](int c) { return TbnDataTable::letterOf(c); };
    const auto column = [&random]() { return int(random.bounded(6)); };
    const int columns = 1 + int(random.bounded(4));
    const int rows = 2 + int(random.bounded(10));
    one.paste(0, A, randomBlock(random, rows, columns));
    log << QStringLiteral("page of %1 columns, %2 rows").arg(columns).arg(rows);
    const int start = one.stack()->currentGroup();
    // The texts and marks of the page after each step still on the undo stack, by step.
    QMap<int, QStringList> states;
    states[start] = pageCells(one.doc(), false);
    const QStringList tables = { "freqtable(%1)", "cumfreqtable(%1)", "sortcol(%1)", "sortcold(%1)", "group(%1)",
                                 "groupn(%1,3)", "groupe(%1)", "sort(%1)", "rank(%1)", "%1*2" };
    // The page after a step kept by the step's group: a new step ends the steps that
    // could be redone.
    const auto keep = [&](int groupBefore) {
        const int group = one.stack()->currentGroup();
        if (group != groupBefore || one.stack()->redoDepth() == 0) {
            while (!states.isEmpty() && states.lastKey() > groupBefore)
                states.erase(std::prev(states.end()));
        }
        states[group] = pageCells(one.doc(), false);
        return group;
    };
    for (int step = 0; step < steps; ++step) {
        int groupBefore = one.stack()->currentGroup();
        const int r = int(random.bounded(100));
        int c = column();
        const int row = int(random.bounded(8));
        if (r < 22) {
            // A formula that reads the column it writes, the counts it writes beside, or
            // a formula that reads it would change at every evaluation: each reads a column
            // on its left (a sort of the page any column), so none is read back.
            const QString form = tables.at(int(random.bounded(tables.size())));
            const bool sort = form.startsWith(QLatin1String("sort("));
            if (c == 0 && !sort)
                c = 1 + int(random.bounded(5));
            const int source = sort ? column() : int(random.bounded(c));
            const QString formula = FormulaMaker::fill(form, { letter(source) });
            const bool ticked = random.bounded(2);
            log << QStringLiteral("formula %1 = %2%3").arg(letter(c), formula, ticked ? ", ticked" : "");
            one.typeFormula(0, c, formula, ticked ? 1 : 0);
        } else if (r < 44) {
            // Mostly the rows and columns where the tables are.
            const int left = column();
            const int right = std::min(left + int(random.bounded(2)), 7);
            const int top = int(random.bounded(6));
            const int bottom = top + int(random.bounded(3));
            const char *button = random.bounded(2) ? "mask" : "highlight";
            log << QStringLiteral("%1 %2%3:%4%5").arg(QLatin1String(button), letter(left)).arg(top + 1)
                       .arg(letter(right)).arg(bottom + 1);
            one.select(top, left, bottom, right);
            one.pressToolbarButton(button);
        } else if (r < 56) {
            const int kind = int(random.bounded(7));
            log << QStringLiteral("type command %1 on %2").arg(kind).arg(letter(c));
            typeCommand(table, kind, c, [&]() {
                QCoreApplication::processEvents();
                groupBefore = keep(groupBefore);
            });
        } else if (r < 68) {
            const QString text = FormulaMaker(random, 0).pick({ "1", "7", "0", "4", "5-10", "1-5", "abc", "", "2.5", " 4 " });
            log << QStringLiteral("type %1%2 = \"%3\"").arg(letter(c)).arg(row + 1).arg(text);
            table->setCurrentCell(row, c);
            table->getOrCreateItem(row, c)->setText(text);
            table->setCurrentCell(row + 1, c);
        } else if (r < 74) {
            const int width = 1 + int(random.bounded(2));
            const int height = 1 + int(random.bounded(4));
            log << QStringLiteral("paste %1x%2 at %3%4").arg(width).arg(height).arg(letter(c)).arg(row + 1);
            one.paste(row, c, randomBlock(random, height, width));
        } else if (r < 79) {
            const int bottom = row + int(random.bounded(3));
            log << QStringLiteral("delete %1%2:%1%3").arg(letter(c)).arg(row + 1).arg(bottom + 1);
            one.select(row, c, bottom, c);
            one.deleteKey();
        } else if (r < 83) {
            log << QStringLiteral("quick sort of %1").arg(letter(c));
            table->setContextCell(0, c);
            table->quickSort();
        } else if (r < 93) {
            // Never behind the page first pasted, which undoing everything comes back to.
            log << QStringLiteral("undo");
            if (one.stack()->currentGroup() > start)
                one.w.editUndo();
        } else {
            log << QStringLiteral("redo");
            one.w.editRedo();
        }
        QCoreApplication::processEvents();
        const QString difference = gridDifference(table, one.doc());
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        const int group = keep(groupBefore);
        log.last() += QStringLiteral(" (step %1)").arg(group);
        if (qEnvironmentVariableIsSet("TBN_MARKS_DUMP"))
            qInfo("%s\n  %s", qPrintable(log.last()),
                  qPrintable(pageCells(one.doc(), false, qEnvironmentVariableIsSet("TBN_MARKS_DUMPALL")).join("\n  ")));
    }
    // The numbers a count cell holds beside its text (its partner's value) are compared
    // only when the caller or TBN_MARKS_NUMBERS asks for them.
    withNumbers = withNumbers || qEnvironmentVariableIsSet("TBN_MARKS_NUMBERS");
    const int reachedGroup = one.stack()->currentGroup();
    const QStringList reached = pageCells(one.doc(), true);
    const QStringList reachedTexts = states.value(reachedGroup);

    // Saved and opened again: the same page, cell for cell.
    const QString file = folder.filePath(QStringLiteral("marks.tnd"));
    log << QStringLiteral("save and open");
    QVERIFY(one.w.saveFile(file));
    {
        Window two;
        two.w.openFile(file);
        QCOMPARE(two.w.currentFile, file);
        QCoreApplication::processEvents();
        const QString reopened = pageDifference(pageCells(two.doc(), withNumbers), withNumbers ? reached : reachedTexts);
        QVERIFY2(reopened.isEmpty(), qPrintable(reopened));
    }
    // Everything taken back, one step after another, to the page first pasted, each step
    // giving back the texts and marks the page had after the step before (the types the
    // commands gave stay, but no text or mark comes from them); then done again.
    // One step back (or on), and the page it reaches checked.
    const auto step = [&](bool back) {
        if (back)
            one.w.editUndo();
        else
            one.w.editRedo();
        QCoreApplication::processEvents();
        const int group = one.stack()->currentGroup();
        log << QStringLiteral("%1 to step %2").arg(back ? "undone" : "redone").arg(group);
        if (qEnvironmentVariableIsSet("TBN_MARKS_DUMP"))
            qInfo("%s\n  %s", qPrintable(log.last()),
                  qPrintable(pageCells(one.doc(), false, qEnvironmentVariableIsSet("TBN_MARKS_DUMPALL")).join("\n  ")));
        return pageDifference(pageCells(one.doc(), false), states.value(group));
    };
    for (int guard = 0; one.stack()->currentGroup() > start && guard < 1000; ++guard) {
        const QString undone = step(true);
        QVERIFY2(undone.isEmpty(), qPrintable(undone));
    }
    QCOMPARE(one.stack()->currentGroup(), start);
    for (int guard = 0; one.stack()->currentGroup() < reachedGroup && guard < 1000; ++guard) {
        const QString redone = step(false);
        QVERIFY2(redone.isEmpty(), qPrintable(redone));
    }
    QCOMPARE(one.stack()->currentGroup(), reachedGroup);
}

// Seeded sessions of table formulas (written once and as formula columns), masks and
// highlights on their rows, type commands, typing, pastes, deletes, sorts, undo and
// redo: the grid shows the page after every step; saving and opening the page gives it
// back cell for cell (texts and marks; with TBN_MARKS_NUMBERS also numbers and weights);
// undoing every step, and redoing them, gives back the texts and marks the page had after
// each. A few short sessions unless TBN_MARKS_SEED, TBN_MARKS_SESSIONS and
// TBN_MARKS_STEPS say otherwise; TBN_MARKS_SESSION replays one session by its seed.
// TBN_MARKS_DUMP prints the page after every step (TBN_MARKS_DUMPALL: with the numbers
// and the empty cells too).
void TestFormulaRounds::markSessionsOfTablePages()
{
    const int seedFromEnv = qEnvironmentVariableIntValue("TBN_MARKS_SEED");
    const quint32 seed = seedFromEnv ? quint32(seedFromEnv) : 128u;
    const int sessionsFromEnv = qEnvironmentVariableIntValue("TBN_MARKS_SESSIONS");
    const int sessions = sessionsFromEnv ? sessionsFromEnv : 4;
    const int stepsFromEnv = qEnvironmentVariableIntValue("TBN_MARKS_STEPS");
    const int steps = stepsFromEnv ? stepsFromEnv : 16;
    QRandomGenerator random(seed);
    // Sessions once seen to go wrong, replayed first when no seed is given: a formula
    // column set to frequency and given another formula; a text typed into the current
    // cell just after an Undo; a column read by a formula made counts, undone; the type
    // of a sorted copy's source stepped by its header; the source of a table, and of a
    // rank, made a class column beside labels, then undone; a formula column over counts
    // that were set to frequency beside no count; the column left of what a formula
    // undo gives back reads made a class column; a class column made left of a column a
    // formula reads; a formula column where a table on its left puts its counts, edited;
    // a number typed over the running totals of a table; a sorted copy past a row
    // emptied by an undo; the source of a table, and the class column of a count into
    // classes, retyped while the formula was off the page, then undone; a value typed
    // where a sort of the page moves the rows, with counts beside a column right of the
    // sort; a formula over counts whose value is typed over; the running totals of a
    // cumulative table where the table beside it puts its counts.
    if (!seedFromEnv && !qEnvironmentVariableIsSet("TBN_MARKS_SESSION")) {
        for (quint32 known : { 4213558532u, 4183461266u, 815016528u, 2033957209u, 3644118154u, 2281876939u,
                               2303696706u, 1452436183u, 2031322619u, 98929746u, 4148590213u, 2969473563u,
                               1228886745u, 2561429208u, 2943878648u, 1086536420u, 42923540u }) {
            QStringList log;
            runMarkSession(known, 20, log);
            if (QTest::currentTestFailed()) {
                qWarning("session seed %u, steps:\n  %s", known, qPrintable(log.join(QStringLiteral("\n  "))));
                return;
            }
        }
        // Sessions once seen to weigh cells otherwise after opening the page again,
        // replayed with the numbers compared: the running totals of a cumulative table in
        // a class column; a negative count of a class; counts beside a column made labels;
        // a masked count of a table; classes pasted left of counts; the counts of a table
        // written once, masked with their values.
        for (quint32 known : { 406351415u, 3535061199u, 2316405578u, 1828541359u, 945532458u, 3203761887u }) {
            QStringList log;
            runMarkSession(known, 20, log, true);
            if (QTest::currentTestFailed()) {
                qWarning("session seed %u, with numbers, steps:\n  %s", known,
                         qPrintable(log.join(QStringLiteral("\n  "))));
                return;
            }
        }
    }
    // One session replayed by its own seed.
    const quint32 only = qEnvironmentVariable("TBN_MARKS_SESSION").toUInt();
    for (int k = 0; k < (only ? 1 : sessions); ++k) {
        const quint32 sessionSeed = only ? only : random.generate();
        QStringList log;
        runMarkSession(sessionSeed, steps, log);
        if (QTest::currentTestFailed()) {
            qWarning("seed %u, session %d (session seed %u), steps:\n  %s", seed, k, sessionSeed,
                     qPrintable(log.join(QStringLiteral("\n  "))));
            return;
        }
    }
    qInfo("%d sessions of %d steps from seed %u", sessions, steps, seed);
}

// A sequence of steps as a teacher takes them, one a line: "type B6 5-10" (the text to
// the end of the line, spaces kept; nothing after the cell empties it), "formula C A*2"
// (with "ticked": as a formula column), "mask A6:B6", "highlight A4:B6", "delete B6:C6",
// "copy C3:C4", "paste A2", "fill C4:C5 6" (the fill handle of the range dragged down to
// row 6), "add page", "undo". Saving and opening the document gives back every page cell
// for cell (texts, numbers, weights and marks); undoing every step of the current page
// gives back, step by step, the page it had before each, and redoing them the page after.
void TestFormulaRounds::replayedSequenceGivesThePageBack_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("two pages, a ticked table over a column filled and pasted")
        << QStringList{ "type B6 5-10", "formula C A*2 ticked", "add page", "undo", "type B6 0", "type B4 ",
                        "mask A6:B6", "formula D A ticked", "delete B6:C6", "type C2 1-5",
                        "formula D FREQTABLE(A) ticked", "highlight A4:B6", "mask A3:B3", "mask A3:B4",
                        "type B1 1e400", "type D2  4 ", "fill C4:C5 6", "type C3  4 ", "type B2 5-10",
                        "copy C3:C4", "paste A2", "fill A4:B5 6" };
    QTest::newRow("running totals where the table beside puts its counts, then a paste")
        << QStringList{ "type A1 green", "type A2 green", "type A4 abc", "formula E FREQTABLE(A) ticked",
                        "formula D CUMFREQTABLE(B) ticked", "type F3 0", "type B4  4 ", "copy F3:F3", "paste G1" };
}

void TestFormulaRounds::replayedSequenceGivesThePageBack()
{
    QFETCH(QStringList, steps);
    Window one;
    QMap<int, QStringList> states;
    states[one.stack()->currentGroup()] = pageCells(one.doc(), true);
    for (const QString &step : steps) {
        const QString command = step.section(QLatin1Char(' '), 0, 0);
        const QString place = step.section(QLatin1Char(' '), 1, 1);
        const QString rest = step.section(QLatin1Char(' '), 2);
        const QPair<int, int> from = cellAt(place.section(QLatin1Char(':'), 0, 0));
        const QPair<int, int> to = place.contains(QLatin1Char(':')) ? cellAt(place.section(QLatin1Char(':'), 1)) : from;
        TbnDataTable *table = one.table();
        const int groupBefore = one.stack()->currentGroup();
        if (command == QLatin1String("type")) {
            TbnTest::typeInto(table, from.first, from.second, rest);
        } else if (command == QLatin1String("formula")) {
            const bool ticked = rest.endsWith(QLatin1String(" ticked"));
            one.typeFormula(0, place.at(0).unicode() - 'A', rest.section(QLatin1Char(' '), 0, 0), ticked ? 1 : 0);
        } else if (command == QLatin1String("mask") || command == QLatin1String("highlight")) {
            one.select(from.first, from.second, to.first, to.second);
            one.pressToolbarButton(command == QLatin1String("mask") ? "mask" : "highlight");
        } else if (command == QLatin1String("delete")) {
            one.select(from.first, from.second, to.first, to.second);
            one.deleteKey();
        } else if (command == QLatin1String("copy")) {
            one.select(from.first, from.second, to.first, to.second);
            table->copy();
        } else if (command == QLatin1String("paste")) {
            one.select(from.first, from.second, to.first, to.second);
            table->paste();
        } else if (command == QLatin1String("fill")) {
            // The seed range selected, its fill handle (on its bottom-right corner) dragged
            // down to the row.
            one.select(from.first, from.second, to.first, to.second);
            QWidget *viewport = table->viewport();
            const QPoint corner = table->visualRect(table->model()->index(to.first, to.second)).bottomRight();
            const QPoint target = table->visualRect(table->model()->index(rest.toInt() - 1, to.second)).center();
            QMouseEvent hover(QEvent::MouseMove, corner, viewport->mapToGlobal(corner), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &hover);
            QTest::mousePress(viewport, Qt::LeftButton, {}, corner);
            QMouseEvent drag(QEvent::MouseMove, target, viewport->mapToGlobal(target), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &drag);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, target);
        } else if (command == QLatin1String("add")) {
            one.w.newGraphic();
        } else if (command == QLatin1String("undo")) {
            one.w.editUndo();
        } else {
            QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
        }
        QCoreApplication::processEvents();
        const int group = one.stack()->currentGroup();
        if (command == QLatin1String("add") || group != groupBefore || one.stack()->redoDepth() == 0) {
            if (command == QLatin1String("add"))
                states.clear();
            while (!states.isEmpty() && states.lastKey() > groupBefore)
                states.erase(std::prev(states.end()));
        }
        states[group] = pageCells(one.doc(), true);
    }
    const int reachedGroup = one.stack()->currentGroup();
    const bool withNumbers = true;
    const QStringList reached = documentCells(one.w, withNumbers);

    const QString file = folder.filePath(QStringLiteral("replayed.tnd"));
    QVERIFY(one.w.saveFile(file));
    {
        Window two;
        two.w.openFile(file);
        QCOMPARE(two.w.currentFile, file);
        QCoreApplication::processEvents();
        const QString reopened = pageDifference(documentCells(two.w, withNumbers), reached);
        QVERIFY2(reopened.isEmpty(), qPrintable(reopened));
    }
    const int start = states.firstKey();
    for (int guard = 0; one.stack()->currentGroup() > start && guard < 100; ++guard) {
        one.w.editUndo();
        QCoreApplication::processEvents();
        const QString undone = pageDifference(pageCells(one.doc(), true), states.value(one.stack()->currentGroup()));
        QVERIFY2(undone.isEmpty(), qPrintable(QStringLiteral("undone to step %1: ").arg(one.stack()->currentGroup()) + undone));
    }
    for (int guard = 0; one.stack()->currentGroup() < reachedGroup && guard < 100; ++guard) {
        one.w.editRedo();
        QCoreApplication::processEvents();
        const QString redone = pageDifference(pageCells(one.doc(), true), states.value(one.stack()->currentGroup()));
        QVERIFY2(redone.isEmpty(), qPrintable(QStringLiteral("redone to step %1: ").arg(one.stack()->currentGroup()) + redone));
    }
}

// Seeded sessions: nothing crashes (the sanitizers of the test build watch), no session
// takes without bound, and the grid shows the page after every step.
void TestFormulaRounds::formulaSessionsOfRandomPages()
{
    const int seedFromEnv = qEnvironmentVariableIntValue("TBN_FORMULA_SEED");
    const quint32 seed = seedFromEnv ? quint32(seedFromEnv) : 20261217u;
    const int sessionsFromEnv = qEnvironmentVariableIntValue("TBN_FORMULA_SESSIONS");
    const int sessions = sessionsFromEnv ? sessionsFromEnv : 2;
    const int stepsFromEnv = qEnvironmentVariableIntValue("TBN_FORMULA_STEPS");
    const int steps = stepsFromEnv ? stepsFromEnv : 12;
    bool largeGiven = false;
    const int largeFromEnv = qEnvironmentVariableIntValue("TBN_FORMULA_LARGE", &largeGiven);
    const int large = largeGiven ? largeFromEnv : 2;
    QRandomGenerator random(seed);
    double peak = 0;
    for (int k = 0; k < sessions; ++k) {
        const quint32 sessionSeed = random.generate();
        QStringList log;
        QElapsedTimer clock;
        clock.start();
        runSession(sessionSeed, steps, large, log);
        peak = std::max(peak, heapMB());
        if (QTest::currentTestFailed()) {
            qWarning("seed %u, session %d (session seed %u), steps:\n  %s", seed, k, sessionSeed,
                     qPrintable(log.join(QStringLiteral("\n  "))));
            return;
        }
        if (sessionsFromEnv)
            qInfo("session %d (seed %u): %lld ms, heap %.0f MB", k, sessionSeed,
                  static_cast<long long>(clock.elapsed()), heapMB());
    }
    qInfo("%d sessions of %d steps from seed %u, %d of them undone to an empty page; heap at most %.0f MB", sessions,
          steps, seed, emptiedPages, peak);
}

// The session after which the program was once seen gone, replayed by hand: every step
// leaves the grid showing the page, and the second randexponential(4,10000) fills B with
// 10000 new values that one undo takes back to the first ones.
void TestFormulaRounds::longSessionThenLargeFormulaTwice()
{
    Window one;
    TbnDataTable *table = one.table();
    QString numbers;
    for (int r = 0; r < 30; ++r)
        numbers += QString::number((r * 37) % 23 + 1) + QLatin1Char('\n');
    one.paste(0, A, numbers);
    const QStringList formulas = {
        "A*2", "randnormal(50,10,30)", "sort(A)", "randexponential(4,50)", "A+1", "sqrt(A)", "freqtable(A)",
        "rand(30)", "inc(1,1,30)", "diceroll(6,6,0,0,0,0,30)", "round(A/3,1)", "sortcol(A)", "rank(A)",
        "randpoisson(3,30)", "group(A)", "@*2", "cumfreqtable(A)", "randbetween(1,6,30)", "mpa(A,3)", "A^2",
    };
    int round = 0;
    for (const QString &f : formulas) {
        // Every other round ticks the box, so B is a formula column for the next one.
        one.typeFormula(0, B, f, round++ % 2);
        QVERIFY2(gridDifference(table, one.doc()).isEmpty(), qPrintable(f));
        one.select(0, B, 40, B);
        one.deleteKey();
        QCoreApplication::processEvents();
        QVERIFY2(gridDifference(table, one.doc()).isEmpty(), qPrintable(f + QLatin1String(", deleted")));
    }
    // The page sorted by A.
    one.typeFormula(0, A, QStringLiteral("sort(A)"), 0);
    QCoreApplication::processEvents();
    QCOMPARE(one.doc()->columns[A].cellForRow(0).text, QStringLiteral("1"));

    // Every generator page, each accepted into C, then undone and redone.
    for (int p = 0;; ++p) {
        bool more = false;
        one.answers.setExecHandler([&](QDialog *d) {
            auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
            QList<KvPropertiesPage *> pages;
            for (KvPropertiesPage *page : dialog->pages()) {
                if (qobject_cast<TbnDataGenWizard *>(page))
                    pages << page;
            }
            if (p >= pages.size())
                return int(QDialog::Rejected);
            more = true;
            dialog->setCurrentPage(pages.at(p));
            return int(QDialog::Accepted);
        });
        one.select(0, 2, 0, 2);
        one.pressToolbarButton("generatePDF");
        one.answers.setExecHandler(nullptr);
        if (!more)
            break;
        one.w.editUndo();
        one.w.editRedo();
        QCoreApplication::processEvents();
        QVERIFY2(gridDifference(table, one.doc()).isEmpty(), qPrintable(QString::number(p)));
    }
    one.select(0, 3, 0, 3);
    one.pressToolbarButton("reuseFormula");
    QCoreApplication::processEvents();

    one.typeFormula(0, B, QStringLiteral("randexponential(4,10000)"), -1, true, true);
    QCoreApplication::processEvents();
    QCOMPARE(one.doc()->columns[B].rowCount(), 10000);
    const QString firstLast = one.doc()->columns[B].cellForRow(9999).text;
    QVERIFY(firstLast.toDouble() > 0);
    const int group = one.stack()->currentGroup();

    one.typeFormula(0, B, QStringLiteral("randexponential(4,10000)"), -1, true, true);
    QCoreApplication::processEvents();
    QCOMPARE(one.doc()->columns[B].rowCount(), 10000);
    QCOMPARE(one.stack()->currentGroup(), group + 1);
    QCOMPARE(table->cellText(9999, B), one.doc()->columns[B].cellForRow(9999).text);
    QVERIFY(gridDifference(table, one.doc()).isEmpty());
    one.w.editUndo();
    QCoreApplication::processEvents();
    QVERIFY(gridDifference(table, one.doc()).isEmpty());
    if (one.doc()->columns[B].type() != TbnColumnFormula)
        QCOMPARE(one.doc()->columns[B].cellForRow(9999).text, firstLast);
}

// A column of 10000 generated values written again and again, each time one undo step:
// every write keeps one copy of the column it replaced, no more, so the heap grows by
// about the same small amount each time (not the grid or the whole page again), and
// every kind of graph draws the 10000 values.
void TestFormulaRounds::largeGeneratedColumnRepeatedWithUndo()
{
    if (heapBytesInUse() < 0)
        QSKIP("the heap in use cannot be read here");
    Window one;
    QVector<double> heap;
    for (int k = 0; k < 8; ++k) {
        one.typeFormula(0, B, QStringLiteral("randexponential(4,10000)"), 0);
        QCoreApplication::processEvents();
        heap << heapMB();
    }
    QCOMPARE(one.stack()->currentGroup(), 8);
    QCOMPARE(one.doc()->columns[B].rowCount(), 10000);
    // From the third write on (caches filled), each write keeps 10000 cells of about
    // 100 bytes each (a number, its text and its row) for undo: about 1 MB.
    const double perWrite = (heap.last() - heap.at(2)) / (heap.size() - 3);
    qInfo("heap %.1f MB after the third write, %.1f MB after the last; %.2f MB a write", heap.at(2), heap.last(),
          perWrite);
    QVERIFY2(perWrite < 3, qPrintable(QString::number(perWrite)));

    one.table()->setContextCell(0, B);
    one.table()->quickGraph();
    for (int type = 1; type <= 25; ++type) {
        if (type == TbnGraphType::unimplementedGraph)
            continue;
        one.doc()->options.dataSets[0].graphType = type;
        one.current()->updateAll();
        QCoreApplication::processEvents();
    }
}

void TestFormulaRounds::rankColumnBesideRandomDraws_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("ranks");
    QTest::addColumn<QStringList>("ranksAfter");
    // A = 4, 8, 15, 16, 23, 42, -3, 2.5, 0, 30, then 50 in place of the 30: 42 is no
    // longer the largest, and its rank (in row 6, far from the edit) moves.
    QTest::newRow("ascending") << "RANKA(A)" << QStringList{ "4", "5", "6", "7", "8", "10", "1", "3", "2", "9" }
                               << QStringList{ "4", "5", "6", "7", "8", "9", "1", "3", "2", "10" };
    QTest::newRow("descending") << "RANK(A)" << QStringList{ "7", "6", "5", "4", "3", "1", "10", "8", "9", "2" }
                                << QStringList{ "7", "6", "5", "4", "3", "2", "10", "8", "9", "1" };
}

// A ticked rank column beside a ticked column of random draws, and a column whose
// formula adds 1 to itself, which is refused as a formula column: an edit of A10 gives
// the ranks afresh in every row, and draws afresh only the rows around the edit
// (A7..A13) as it does without the ranks; a Column Formula elsewhere leaves the refused
// column as it was.
void TestFormulaRounds::rankColumnBesideRandomDraws()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, ranks);
    QFETCH(QStringList, ranksAfter);
    constexpr int G = 6, J = 9, L = 11, N = 13;
    Window one;
    TbnDataTable *table = one.table();
    const QStringList marks = { "4", "8", "15", "16", "23", "42", "-3", "2.5", "0", "30" };
    for (int r = 0; r < marks.size(); ++r)
        TbnTest::typeInto(table, r, A, marks.at(r));
    TbnTest::typeInto(table, 0, G, QStringLiteral("5"));
    one.typeFormula(0, G, QStringLiteral("G+1"), 1);
    QVERIFY(one.doc()->columns[G].userType() != TbnColumnFormula);
    QCOMPARE(table->cellText(0, G), QStringLiteral("5"));
    one.typeFormula(0, J, QStringLiteral("RANDBETWEEN(1,1000,10)"), 1);
    one.typeFormula(0, L, formula, 1);
    const auto column = [table](int c) {
        QStringList texts;
        for (int r = 0; r < 10; ++r)
            texts << table->cellText(r, c);
        return texts;
    };
    QCOMPARE(column(L), ranks);
    const QStringList draws = column(J);

    TbnTest::typeInto(table, 9, A, QStringLiteral("50"));
    QCOMPARE(column(L), ranksAfter);
    QCOMPARE(one.doc()->columns[L].cells().size(), 10);
    QCOMPARE(column(J).mid(0, 6), draws.mid(0, 6));

    // Another formula column written: G, refused as a formula column, keeps its 5.
    one.typeFormula(0, N, QStringLiteral("A*2"), 1);
    QCOMPARE(table->cellText(0, G), QStringLiteral("5"));
    QCOMPARE(column(L), ranksAfter);
    QCOMPARE(table->cellText(9, N), QStringLiteral("100"));
}

QTEST_MAIN(TestFormulaRounds)
#include "tst_formularounds.moc"
