#ifndef TBNSTARTEDWINDOW_H
#define TBNSTARTEDWINDOW_H

#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnmainwidget.h"
#include "tbnformuladialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include <QImage>
#include <QList>
#include <QScreen>
#include <QObject>
#include <QUrl>

namespace TbnTest {

// The main window as the program starts it without arguments: built, with its one
// new page.
struct StartedWindow
{
    Tabulon3 w;
    StartedWindow()
    {
        w.setArguments({});
        w.initialize();
    }
};

// The window's two pages (its first and one new), each drawing ten values in column A
// as the type given; returns the pages.
inline TabulonCollection *twoPagesOfTenValues(Tabulon3 &window, int firstType, int secondType)
{
    window.newGraphic();
    TabulonCollection *pages = window.document();
    const QStringList values = {"3", "5", "7", "4", "6", "8", "5", "9", "2", "6"};
    const int types[2] = {firstType, secondType};
    for (int i = 0; i < 2 && i < pages->count(); ++i) {
        TabulonData3 *doc = pages->pageAt(i)->document();
        for (int r = 0; r < values.size(); ++r)
            doc->columns[0].setText(r, values.at(r));
        KvOptionDataSet &series = doc->options.dataSets[0];
        series.graphType = types[i];
        series.columns[0] = 0;
        pages->pageAt(i)->updateAll();
    }
    return pages;
}

// A started main window whose message boxes a responder answers, No unless a test says
// otherwise (so the save question keeps nothing and never blocks).
struct AnsweredWindow
{
    DialogResponder answers;
    Tabulon3 w;

    AnsweredWindow()
    {
        answers.setDefaultMessageAnswer(QMessageBox::No);
        w.setArguments({});
        w.initialize();
    }
    TbnDataTable *table() const { return w.panes()->dataTable(); }
    TbnStatTable *stats() const { return w.panes()->statTable(); }
    TabulonWidget *current() const { return qobject_cast<TabulonWidget *>(w.document()->currentGraphic()); }
    // The window's Undo and Redo: the current page steps back, the grid follows.
    void undo()
    {
        current()->undo();
        emit w.undoRedoCalled();
    }
    void redo()
    {
        current()->redo();
        emit w.undoRedoCalled();
    }
};

// What the grid's editor does when the user types a text into a cell and moves on: the
// cell is entered from a neighbour, given the text, and left for the cell below.
inline void typeInto(TbnDataTable *table, int row, int column, const QString &text)
{
    table->setCurrentCell(row == 0 ? 1 : row - 1, column == 0 ? 1 : column - 1);
    table->setCurrentCell(row, column);
    table->getOrCreateItem(row, column)->setText(text);
    table->setCurrentCell(row + 1, column);
}

// The "=" key in the first row of a column: the Column Formula dialog, answered with the
// formula and the Formula Column box ticked or not.
inline void enterFormula(AnsweredWindow &window, int column, const QString &formula, bool formulaColumn)
{
    answerFormulaDialog(window.answers, formula, formulaColumn);
    TbnDataTable *table = window.table();
    table->setCurrentCell(1, column);
    table->setCurrentCell(0, column);
    QTest::keyClicks(table, QStringLiteral("="));
    window.answers.setExecHandler({});
}

// What the screen shows of a widget: its part of the window as last painted and flushed,
// which lags behind the widget's state until something asks for a repaint.
inline QImage onScreen(QWidget *widget)
{
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage();
}

// The titles of the window's pages, in order.
inline QStringList pageTitles(Tabulon3 &w)
{
    QStringList titles;
    for (int i = 0; i < w.document()->count(); ++i)
        titles << w.document()->pageAt(i)->document()->options.title;
    return titles;
}

// Collects the URLs the program hands to the desktop; install it for a scheme with
// QDesktopServices::setUrlHandler(scheme, &catcher, "open").
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace TbnTest

#endif
