#ifndef TBNMAINWIDGET_H
#define TBNMAINWIDGET_H

#include <QPointer>
#include <QSplitter>
#include <QWidget>

#include <functional>

#include "tabulonwidget.h"

class QHBoxLayout;
class QVBoxLayout;
class TbnDataGenToolbar;
class TbnDataTable;
class TbnGraphControlToolbar;
class TbnStatTable;

// The panes of the main window. They own no document data: each page keeps its own
// document and undo stack, and the panes only hand the current page to the tables and
// the graph area and wire their signals together. Every pane keeps the current page
// through a guarded pointer, so a page that was deleted (its document closed, the page
// removed) is never used again.

// The graph area: the graph control toolbar's column at the left and the current page
// filling the rest. Only the current page is ever a child of this pane.
class TbnGraphPane : public QWidget
{
    Q_OBJECT
public:
    explicit TbnGraphPane(QWidget *parent = nullptr);
    ~TbnGraphPane() override;

    // Shows the page; a null page takes the previous one out and leaves the area empty.
    // With owning set, the pane deletes the page at its own end unless a document
    // collection has taken charge of it.
    void setGraph(TabulonWidget *page, bool owning);
    TabulonWidget *currentPage() const { return page.data(); }
    bool isOwning() const { return owning; }
    TbnGraphControlToolbar *controlToolbar() const { return toolbar; }

public slots:
    // Redraws the current page's graph from its data, then repaints.
    virtual void update();

public:
    using QWidget::update;

private:
    void takeOutCurrent();

    QPointer<TabulonWidget> page;
    QHBoxLayout *box = nullptr;
    TbnGraphControlToolbar *toolbar = nullptr;
    bool owning = false;
};

// The left-hand pane: the data generation toolbar's place above the data table.
class TbnDataPane : public QWidget
{
    Q_OBJECT
public:
    explicit TbnDataPane(QWidget *parent = nullptr);
    ~TbnDataPane() override;

    void setGraph(TabulonWidget *page);
    TbnDataTable *dataTable() const { return table; }
    TbnDataGenToolbar *generationToolbar() const { return toolbar; }

public slots:
    // A full recalculation of the data table.
    virtual void update();

public:
    using QWidget::update;

private:
    TbnDataTable *table = nullptr;
    TbnDataGenToolbar *toolbar = nullptr;
    QVBoxLayout *box = nullptr;
};

// The right-hand pane: the statistics table above the graph area.
class TbnRightHandPane : public QSplitter
{
    Q_OBJECT
public:
    static constexpr int StatTableHeight = 150;
    static constexpr int GraphPaneHeight = 300;

    explicit TbnRightHandPane(QWidget *parent = nullptr);
    ~TbnRightHandPane() override;

    void setGraph(TabulonWidget *page, bool owning);
    TbnStatTable *statTable() const { return stats; }
    TbnGraphPane *graphPane() const { return graph; }

public slots:
    // Redraws the current page's graph from its data, then repaints.
    virtual void update();

public:
    using QSplitter::update;

private:
    TbnStatTable *stats = nullptr;
    TbnGraphPane *graph = nullptr;
};

// The main window's central widget: the data pane beside the right-hand pane. It
// routes the window's Cut, Copy and Paste to the table the user is working in.
class TbnMainWidget : public QSplitter
{
    Q_OBJECT
public:
    // Where Cut and Copy go.
    enum FocusTarget { DataTableTarget = 0, StatTableTarget = 1, NoTableTarget = 2 };
    // How long after a table lost the focus the edit commands still address it (ms).
    static constexpr qint64 FocusGraceMs = 2000;
    // The current time in ms since the epoch; replaceable for tests.
    using Clock = std::function<qint64()>;

    // The parent is the main window, whose undoRedoCalled() rebuilds the data table.
    explicit TbnMainWidget(QWidget *parent = nullptr);
    ~TbnMainWidget() override;

    // Makes the page current in every pane; a null page (the document was closed)
    // hides both panes.
    void setDocument(TabulonWidget *page, bool owning);
    TabulonWidget *currentPage() const { return page.data(); }

    void cut();
    // False when neither table is addressed: the caller then copies the page's picture.
    bool copy();
    void paste();
    int focusTarget() const;
    // Whether a command that changes cells may act on the data table: the focus is in the
    // data pane, or it is in no pane (a menu or a toolbar of the window was used) and the
    // data pane was the pane last worked in.
    bool cellsAddressed() const;

    void setClock(Clock clock);
    // After the current page's options changed outside the panes (the preferences, a
    // reset): every control that shows them shows them again.
    void showPageOptions();

    TbnDataPane *dataPane() const { return data; }
    TbnRightHandPane *rightHandPane() const { return right; }
    TbnDataTable *dataTable() const;
    TbnStatTable *statTable() const;
    TbnGraphPane *graphPane() const;

public slots:
    virtual void update();

public:
    using QSplitter::update;

private:
    enum Pane { NoPane, DataPane, OtherPane };
    Pane paneOf(const QWidget *widget) const;
    void focusMoved(QWidget *now);

    TbnDataPane *data = nullptr;
    TbnRightHandPane *right = nullptr;
    QPointer<TabulonWidget> page;
    Clock now;
    // The data table is where the teacher works at the start.
    Pane lastPane = DataPane;
};

#endif
