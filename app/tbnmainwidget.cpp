#include "tbnmainwidget.h"

#include "kvmainwindow.h"
#include "tabulonwidget.h"
#include "tbndatagentoolbar.h"
#include "tbndatatable.h"
#include "tbngraphcontroltoolbar.h"
#include "tbnstattable.h"
#include "tbnuimanager.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
qint64 systemClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}
} // namespace

// ---------------------------------------------------------------------------------------
// TbnGraphPane

TbnGraphPane::TbnGraphPane(QWidget *parent)
    : QWidget(parent)
{
    // The toolbar joins the layout with the first page.
    toolbar = new TbnGraphControlToolbar(nullptr);
    box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
}

TbnGraphPane::~TbnGraphPane()
{
    delete toolbar;
    toolbar = nullptr;
    // A page that a document collection lists goes with that document; only a page
    // nobody else has taken charge of is deleted here. Either way the page must not
    // go down with this widget as one of its children.
    if (TabulonWidget *p = page.data()) {
        page.clear();
        if (owning && !p->graphicCollection()) {
            delete p;
        } else {
            p->hide();
            p->setParent(nullptr);
        }
    }
}

void TbnGraphPane::takeOutCurrent()
{
    TabulonWidget *p = page.data();
    page.clear();
    if (!p)
        return;
    p->hide();
    box->removeWidget(p);
    // The pane never keeps a page that is no longer shown: the page belongs to its
    // document again and goes when that document is closed.
    p->setParent(nullptr);
}

void TbnGraphPane::setGraph(TabulonWidget *newPage, bool owningFlag)
{
    owning = owningFlag;
    toolbar->setDocument(nullptr, nullptr);
    if (newPage) {
        toolbar->setDocument(newPage->document(), newPage->undoStack(), newPage);
        toolbar->refreshButtons();
    }
    if (newPage == page.data())
        return;

    takeOutCurrent();
    page = newPage;
    if (!newPage)
        return;

    if (box->indexOf(toolbar) < 0) {
        box->insertWidget(0, toolbar);
        QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
        fixed.setHorizontalStretch(0);
        fixed.setVerticalStretch(5);
        toolbar->setSizePolicy(fixed);
    }
    toolbar->show();
    box->addWidget(newPage);
    newPage->show();
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(5);
    newPage->setSizePolicy(policy);
    setSizePolicy(policy);

    // Double clicks on the page open the toolbar's dialogs.
    if (TbnUiManager *mouse = newPage->uiManager()) {
        connect(mouse, &TbnUiManager::editDataset, toolbar, &TbnGraphControlToolbar::modifyDataset,
                Qt::UniqueConnection);
        connect(mouse, &TbnUiManager::editPoint, toolbar, &TbnGraphControlToolbar::editPoint,
                Qt::UniqueConnection);
        connect(mouse, &TbnUiManager::editPlane, toolbar, &TbnGraphControlToolbar::edit,
                Qt::UniqueConnection);
        connect(mouse, &TbnUiManager::editTitle, toolbar, &TbnGraphControlToolbar::editTitle,
                Qt::UniqueConnection);
    }
    connect(toolbar, &TbnGraphControlToolbar::notify, this,
            static_cast<void (TbnGraphPane::*)()>(&TbnGraphPane::update), Qt::UniqueConnection);
    update();
}

void TbnGraphPane::update()
{
    if (TabulonWidget *p = page.data())
        p->updateAll();
    QWidget::update();
}

// ---------------------------------------------------------------------------------------
// TbnDataPane

TbnDataPane::TbnDataPane(QWidget *parent)
    : QWidget(parent)
{
    table = new TbnDataTable(this);
    toolbar = new TbnDataGenToolbar(this);
    box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    box->addWidget(toolbar);
    box->addWidget(table);
    connect(toolbar, &TbnDataGenToolbar::highlight, table, &TbnDataTable::toggleHighlight);
    connect(toolbar, &TbnDataGenToolbar::mask, table, &TbnDataTable::toggleMask);
    connect(toolbar, &TbnDataGenToolbar::generatePDF, table, &TbnDataTable::generatePDF);
    connect(toolbar, &TbnDataGenToolbar::generateBivariate, table,
            &TbnDataTable::generateBivariate);
    connect(toolbar, &TbnDataGenToolbar::generateTimeSeries, table,
            &TbnDataTable::generateTimeSeries);
    connect(toolbar, &TbnDataGenToolbar::generateDiceRolls, table,
            &TbnDataTable::generateDiceRolls);
    connect(toolbar, &TbnDataGenToolbar::reuseFormula, table, &TbnDataTable::reuseFormula);
    // The table's keys that change cells (Delete, Backspace, Highlight, Mask) also act
    // while a button of its own toolbar has the focus, as the buttons act on the table.
    toolbar->addActions(table->actions());
}

TbnDataPane::~TbnDataPane()
{
    delete table;
    table = nullptr;
    delete toolbar;
    toolbar = nullptr;
}

void TbnDataPane::setGraph(TabulonWidget *page)
{
    table->setGraphic(page);
    toolbar->show();
    table->show();
    table->update();
}

void TbnDataPane::update()
{
    table->requestRecalculation();
    table->update();
}

// ---------------------------------------------------------------------------------------
// TbnRightHandPane

TbnRightHandPane::TbnRightHandPane(QWidget *parent)
    : QSplitter(Qt::Vertical, parent)
{
    stats = new TbnStatTable(this);
    graph = new TbnGraphPane(this);
    addWidget(stats);
    addWidget(graph);
    setSizes({StatTableHeight, GraphPaneHeight});
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(2);
    policy.setVerticalStretch(0);
    stats->setSizePolicy(policy);
    connect(graph->controlToolbar(), &TbnGraphControlToolbar::notify, stats,
            static_cast<void (TbnStatTable::*)()>(&TbnStatTable::update));
}

TbnRightHandPane::~TbnRightHandPane()
{
    delete stats;
    stats = nullptr;
    delete graph;
    graph = nullptr;
}

void TbnRightHandPane::setGraph(TabulonWidget *page, bool owning)
{
    if (page) {
        stats->setGraphic(page);
        // Binding alone leaves the texts of the page shown before in the cells; the new
        // page's statistics replace them at once.
        stats->update();
    } else {
        // No page hides the panes or ends the window: the table only lets go of the
        // document, and the next page prepares it again.
        stats->unbind();
    }
    graph->setGraph(page, owning);
}

void TbnRightHandPane::update()
{
    if (TabulonWidget *p = graph->currentPage())
        p->updateAll();
    QSplitter::update();
}

// ---------------------------------------------------------------------------------------
// TbnMainWidget

TbnMainWidget::TbnMainWidget(QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
    , now(systemClock)
{
    data = new TbnDataPane(this);
    data->setMinimumWidth(20);
    right = new TbnRightHandPane(this);
    addWidget(data);
    addWidget(right);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);

    // An edit of the data table redraws the page and recomputes the statistics.
    TbnDataTable *table = data->dataTable();
    connect(table, &TbnDataTable::notify, right,
            static_cast<void (TbnRightHandPane::*)()>(&TbnRightHandPane::update));
    connect(table, &TbnDataTable::notify, right->statTable(),
            static_cast<void (TbnStatTable::*)()>(&TbnStatTable::update));
    // The toolbar's buttons follow the table; a series changed from the toolbar
    // refreshes the table.
    TbnGraphControlToolbar *toolbar = right->graphPane()->controlToolbar();
    connect(table, &TbnDataTable::notify, toolbar,
            static_cast<void (TbnGraphControlToolbar::*)()>(&TbnGraphControlToolbar::update));
    connect(toolbar, &TbnGraphControlToolbar::notify, table,
            static_cast<void (TbnDataTable::*)()>(&TbnDataTable::update));
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusMoved(now); });
}

TbnMainWidget::~TbnMainWidget()
{
    delete data;
    data = nullptr;
    delete right;
    right = nullptr;
}

TbnDataTable *TbnMainWidget::dataTable() const
{
    return data->dataTable();
}

TbnStatTable *TbnMainWidget::statTable() const
{
    return right->statTable();
}

TbnGraphPane *TbnMainWidget::graphPane() const
{
    return right->graphPane();
}

void TbnMainWidget::setDocument(TabulonWidget *newPage, bool owning)
{
    page = newPage;
    data->setGraph(newPage);
    right->setGraph(newPage, owning);
    if (!newPage) {
        data->hide();
        right->hide();
        return;
    }
    const bool panesWereHidden = data->isHidden();
    data->show();
    right->show();
    // Typing goes into the table as at the start: after a close, a new or an opened
    // document the panes were hidden and the focus fell to the window itself, where
    // keys change nothing. A page switched to from the graph or the film strip leaves
    // the focus where the teacher put it.
    QWidget *focus = window()->focusWidget();
    if (panesWereHidden || !focus || !focus->isVisible())
        data->dataTable()->setFocus(Qt::OtherFocusReason);

    // Unique connections: making the same page current again adds none.
    TbnDataTable *table = data->dataTable();
    if (TbnUiManager *mouse = newPage->uiManager()) {
        connect(mouse, &TbnUiManager::grabData, table, &TbnDataTable::beginModifyData,
                Qt::UniqueConnection);
        connect(mouse, &TbnUiManager::moveData, table, &TbnDataTable::modifyData,
                Qt::UniqueConnection);
        connect(mouse, &TbnUiManager::releaseData, table, &TbnDataTable::endModifyData,
                Qt::UniqueConnection);
    }
    connect(table, &TbnDataTable::notify, newPage, &KvGraphicBase::updateAll,
            Qt::UniqueConnection);
    if (auto *window = qobject_cast<KvMainWindow *>(parentWidget()))
        connect(window, &KvMainWindow::undoRedoCalled, table, &TbnDataTable::rebuildGrid,
                Qt::UniqueConnection);
}

void TbnMainWidget::showPageOptions()
{
    statTable()->update();
    graphPane()->controlToolbar()->update();
    dataTable()->refreshHeaderColors();
    if (TabulonWidget *p = page.data())
        p->updateAll();
}

void TbnMainWidget::setClock(Clock clock)
{
    now = clock ? std::move(clock) : Clock(systemClock);
}

int TbnMainWidget::focusTarget() const
{
    TbnDataTable *table = dataTable();
    TbnStatTable *stats = statTable();
    // The cell editor lives inside its table: editing a cell counts as the table.
    if (QWidget *focus = QApplication::focusWidget()) {
        if (focus == data || focus == table || table->isAncestorOf(focus))
            return DataTableTarget;
        if (focus == stats || stats->isAncestorOf(focus))
            return StatTableTarget;
    }
    const qint64 t = now();
    auto lostRecently = [t](qint64 lost) {
        return lost > 0 && t >= lost && t - lost < FocusGraceMs;
    };
    if (lostRecently(table->lastFocusOut()))
        return DataTableTarget;
    if (lostRecently(stats->lastFocusOut()))
        return StatTableTarget;
    return NoTableTarget;
}

TbnMainWidget::Pane TbnMainWidget::paneOf(const QWidget *widget) const
{
    if (!widget)
        return NoPane;
    if (widget == data || data->isAncestorOf(widget))
        return DataPane;
    // The statistics table, and the graph with its toolbar.
    if (widget == this || isAncestorOf(widget))
        return OtherPane;
    // The graph and the film strip take no focus of their own: a click on either gives it
    // to the window, which hands its keys to the current page.
    if (widget == window() && widget->focusPolicy() != Qt::NoFocus)
        return OtherPane;
    return NoPane;
}

void TbnMainWidget::focusMoved(QWidget *now)
{
    // A menu, a toolbar or a dialog leaves the pane last worked in as it was.
    const Pane pane = paneOf(now);
    if (pane != NoPane)
        lastPane = pane;
}

bool TbnMainWidget::cellsAddressed() const
{
    const Pane pane = paneOf(QApplication::focusWidget());
    return (pane == NoPane ? lastPane : pane) == DataPane;
}

void TbnMainWidget::cut()
{
    switch (focusTarget()) {
    case DataTableTarget:
        // Cut empties cells: not while the teacher works in another pane.
        if (cellsAddressed())
            dataTable()->cut();
        break;
    case StatTableTarget:
        // Nothing is removed from the statistics: Cut copies them.
        statTable()->copySelected();
        break;
    default:
        break;
    }
}

bool TbnMainWidget::copy()
{
    switch (focusTarget()) {
    case DataTableTarget:
        dataTable()->copy();
        return true;
    case StatTableTarget:
        statTable()->copySelected();
        return true;
    default:
        return false;
    }
}

void TbnMainWidget::paste()
{
    // Paste goes to the data table (the statistics take none), and only when the teacher
    // works there: pasted while the statistics, the graph or the film strip has the
    // focus, it would overwrite cells out of sight.
    if (cellsAddressed())
        dataTable()->paste();
}

void TbnMainWidget::update()
{
    QSplitter::update();
}
