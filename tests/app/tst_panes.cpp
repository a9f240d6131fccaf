// The panes of the main window: their arrangement, how they follow the current page,
// what an edit of the data table reaches, and where Cut, Copy and Paste go.

#include "kvfilmstrip.h"
#include "kvgraphicthumbnails.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tabulonwidget.h"
#include "tbndatagentoolbar.h"
#include "tbndatatable.h"
#include "tbngraphcontroltoolbar.h"
#include "tbnmainwidget.h"
#include "tbndialogresponder.h"
#include "tbnfilesizelimit.h"
#include "tbnrecordingpainter.h"
#include "tbnstartedwindow.h"
#include "tbnstattable.h"
#include "tbntestsupport.h"
#include "tbnuimanager.h"
#include "kvundo.h"
#include "kvplane5.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QLineEdit>
#include <QScopedPointer>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QSvgRenderer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

std::unique_ptr<TabulonWidget> newPage()
{
    return std::make_unique<TabulonWidget>(true, true, 1.0);
}

// What the grid's editor does when the user types a text into a cell and moves on.
void typeInto(TbnDataTable *table, int row, int column, const QString &text)
{
    if (table->currentRow() != row || table->currentColumn() != column) {
        table->setCurrentCell(row == 0 ? 1 : row - 1, column == 0 ? 1 : column - 1);
        table->setCurrentCell(row, column);
    }
    table->getOrCreateItem(row, column)->setText(text);
    table->setCurrentCell(row + 1, column);
}

int statRow(const TbnStatTable *table, const QString &label)
{
    return table->rowLabels().indexOf(label);
}

QString statCell(const TbnStatTable *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// The statistics column whose count row shows n and whose sum row shows sum; -1 if none.
int columnShowing(const TbnStatTable *table, const QString &n, const QString &sum)
{
    const int nRow = statRow(table, QStringLiteral("n"));
    const int sumRow = statRow(table, QStringLiteral("\"Sum\"   SIx"));
    for (int c = 0; c < table->columnCount(); ++c)
        if (statCell(table, nRow, c) == n && statCell(table, sumRow, c) == sum)
            return c;
    return -1;
}

// The count and mean that the statistics table's first column shows, as "n / mean"; the
// table shows no column at all: "none".
QString countAndMean(const TbnStatTable *table)
{
    if (table->columnCount() < 1)
        return QStringLiteral("none");
    return statCell(table, statRow(table, QStringLiteral("n")), 0) + QStringLiteral(" / ")
        + statCell(table, statRow(table, QStringLiteral("\"Mean\"   x_")), 0);
}

// A window with the panes and a line edit to move the focus to.
struct Host
{
    QWidget window;
    TbnMainWidget *panes = nullptr;
    QLineEdit *elsewhere = nullptr;

    Host()
    {
        auto *box = new QVBoxLayout(&window);
        panes = new TbnMainWidget(&window);
        elsewhere = new QLineEdit(&window);
        box->addWidget(panes);
        box->addWidget(elsewhere);
        window.resize(800, 600);
    }
    bool showActive()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

void loseFocus(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

// A document of pages titled as given, saved from a window of its own away from the
// screen's corner (the document keeps that window's geometry).
void saveDocument(const QString &path, const QStringList &titles)
{
    Tabulon3 source;
    source.setArguments({});
    source.initialize();
    source.move(320, 200);
    while (source.document()->count() < titles.size())
        source.newGraphic();
    for (int i = 0; i < titles.size(); ++i)
        source.document()->pageAt(i)->document()->options.title = titles.at(i);
    QVERIFY(source.saveFile(path));
}

// A started main window shown and active, with its first page current.
struct ShownWindow
{
    Tabulon3 w;
    ShownWindow()
    {
        w.setArguments({});
        w.initialize();
    }
    bool showActive()
    {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    TbnDataTable *table() const { return w.panes()->dataTable(); }
    TabulonWidget *page() const { return w.panes()->currentPage(); }
};

// The page's series: series 0 of the type on the column, every other series off.
void showOneSeries(TbnDataTable *table, int type, int column)
{
    TabulonData3 *doc = table->document();
    for (KvOptionDataSet &ds : doc->options.dataSets)
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    doc->options.dataSets[0].graphType = type;
    doc->options.dataSets[0].columns[0] = column;
    emit table->notify();
}

// The page drawn as the graph pane draws it, recorded.
void drawPage(TabulonWidget *page, TbnRecordingDevice &device)
{
    QPainter painter(&device);
    page->render(&painter, QRect(QPoint(0, 0), device.size()));
}

using Points = QList<QPointF>;

// The open outlines drawn in the colour, each as data points of the page's plane.
QList<Points> outlinesInData(const TbnRecordingDevice &device, TabulonWidget *page, const QColor &colour)
{
    QList<Points> out;
    auto *graph = dynamic_cast<TabulonGraphPlane *>(page->renderer());
    if (!graph)
        return out;
    for (const TbnRecordedItem &item : device.items(TbnRecordedItem::Polyline)) {
        if (item.pen.style() == Qt::NoPen || item.pen.color().rgb() != colour.rgb())
            continue;
        Points points;
        for (const QPointF &p : item.mappedPoints()) {
            const KvPoint d = graph->plane.screenToData(p, false);
            // Rounded to a thousandth: the screen holds the points to a fraction of a pixel.
            points << QPointF(std::round(d.x * 1000) / 1000, std::round(d.y * 1000) / 1000);
        }
        out << points;
    }
    return out;
}

QString pointsText(const QList<Points> &outlines)
{
    QStringList lines;
    for (const Points &line : outlines) {
        QStringList points;
        for (const QPointF &p : line)
            points << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
        lines << points.join(QLatin1Char(' '));
    }
    return lines.join(QStringLiteral(" | "));
}

// The share of the whole that each drawn sector or segment has, in row order, read
// from what the page recorded where each one lies: a sector's start and end angles, a
// segment's width.
QList<double> drawnShares(TabulonWidget *page)
{
    QList<double> parts;
    double whole = 0;
    for (const TbnRegionRec &r : page->regionMap.regions) {
        // A sector holds its start and end angle where a rectangle holds its size.
        const double part = r.radius > 0 ? r.bounds.width() - r.bounds.height() : r.bounds.width();
        parts << part;
        whole += part;
    }
    for (double &p : parts)
        p /= whole;
    return parts;
}

// A click on a cell of the data table as the user makes it; with Shift the selection
// stretches from the cell clicked before.
void clickCell(TbnDataTable *table, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    const QPoint at = table->visualRect(index).center();
    QVERIFY(table->viewport()->rect().contains(at));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, at);
}

// A click on a column header of the data table (the header takes no focus).
void clickHeader(TbnDataTable *table, int column)
{
    QHeaderView *header = table->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A key with Ctrl pressed where the keyboard focus is, as the user presses it.
void pressCtrl(Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, Qt::ControlModifier);
}

// The texts of the data table's column from row 0 down.
QStringList columnTexts(const TbnDataTable *table, int column, int rows)
{
    QStringList texts;
    for (int r = 0; r < rows; ++r)
        texts << table->cellText(r, column);
    return texts;
}

// A1:A10 typed with 10, 20, ..., 100: n 10, sum 550.
void typeTens(TbnDataTable *table)
{
    for (int r = 0; r < 10; ++r)
        typeInto(table, r, 0, QString::number(10 * (r + 1)));
}

// Column A selected by a click on its header when top is -1, else its rows top to
// bottom by a click and a shift-click.
void selectInColumnA(TbnDataTable *table, int top, int bottom)
{
    if (top < 0) {
        clickHeader(table, 0);
    } else {
        clickCell(table, top, 0);
        clickCell(table, bottom, 0, Qt::ShiftModifier);
    }
}

// The rows of the column whose cells are masked.
QList<int> maskedRows(TbnDataTable *table, int column, int rows)
{
    QList<int> masked;
    TabulonColumn3 &col = table->document()->columns[column];
    for (int r = 0; r < rows; ++r)
        if (r < col.rowCount() && (col.kindByte(r) & TbnCellKindMask) == TbnCellMasked)
            masked << r;
    return masked;
}


// Where a splitter's edge is dragged to: the second pane at its smallest extent, shut, or
// at a given extent.
enum class EdgeTo { Lowest, Shut, Extent };

// Drags the edge between a splitter's two panes with the mouse, as the user does: a press
// on the handle, moves through the sizes in between, and a release where it is let go.
// Lowest moves on until the second pane, once it shrinks, stops shrinking (a little further
// would shut it).
void dragEdge(QSplitter *splitter, EdgeTo to, int extent = 0)
{
    QSplitterHandle *handle = splitter->handle(1);
    QWidget *top = splitter->window();
    QWindow *window = top->windowHandle();
    const bool across = splitter->orientation() == Qt::Horizontal;
    QWidget *second = splitter->widget(1);
    const auto extentNow = [&] { return across ? second->width() : second->height(); };
    const auto along = [&](int by) { return across ? QPoint(by, 0) : QPoint(0, by); };
    const QPoint from = handle->mapTo(top, handle->rect().center());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QPoint at = from;
    if (to == EdgeTo::Lowest) {
        const int start = extentNow();
        for (int last = start, step = 0; step < 200; ++step) {
            at += along(8);
            QTest::mouseMove(window, at);
            if (extentNow() == last && last != start)
                break;
            last = extentNow();
        }
    } else {
        const int by = to == EdgeTo::Shut ? extentNow() - 1 : extentNow() - extent;
        const int steps = 6;
        for (int i = 1; i <= steps; ++i) {
            at = from + along(by * i / steps);
            QTest::mouseMove(window, at);
        }
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

// The part of a film-strip cell that shows the page's thumbnail and nothing else (no page
// number, no frame or cross of the selection).
// The window's export of the current page in a format (SVG, or a raster format) to the
// n-th file of the folder; the file's name, or empty when nothing was written.
QString exportedPicture(TbnTest::AnsweredWindow &window, QTemporaryDir &folder, int n, const QString &format)
{
    const QString name = folder.filePath(QStringLiteral("page%1.").arg(n) + format.toLower());
    window.answers.setSaveFileAnswer(name);
    const bool written = format == QLatin1String("SVG") ? window.w.fileSaveAsSVG() : window.w.exportPicture(format);
    return written ? name : QString();
}

// The size of what the Copy command puts on the clipboard.
QSize copiedPictureSize(KvGraphicCollection *pages)
{
    const QScopedPointer<QImage> picture(pages->currentImage(pages->copyResolution(), true, true));
    return picture ? picture->size() : QSize();
}

QImage thumbnailInCell(const QImage &strip, const KvGraphicThumbnails *thumbnails, int cell)
{
    const int x = int(double(thumbnails->cellWidth) * cell - thumbnails->scrollOffset);
    return strip.copy(x + 4, 18, thumbnails->cellWidth - 8, thumbnails->cellHeight - 22);
}

// The rectangle a print of the page covers on a grey sheet of 600 x 800 printer dots.
QRect printedRect(KvGraphicBase *page)
{
    const QRgb grey = qRgb(128, 128, 128);
    QImage sheet(600, 800, QImage::Format_RGB32);
    sheet.fill(grey);
    {
        QPainter painter(&sheet);
        if (!KvMainWindow::drawOnSheet(&painter, page, sheet.rect(), sheet.rect()))
            return QRect();
    }
    int left = sheet.width(), top = sheet.height(), right = -1, bottom = -1;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (sheet.pixel(x, y) != grey) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Why a print of the page does not cover what a page of the given shape fills on that
// sheet, as large as the sheet allows, to a few dots (the outline of the page's white
// ground is as wide as the scale of a print makes it); empty when it does.
QString printNotInShape(KvGraphicBase *page, const QSize &shape)
{
    const QRect printed = printedRect(page);
    const double s = std::min(600.0 / shape.width(), 800.0 / shape.height());
    if (std::abs(printed.width() - shape.width() * s) <= 8.0
        && std::abs(printed.height() - shape.height() * s) <= 8.0)
        return QString();
    return QStringLiteral("printed %1 x %2 for a page of %3 x %4")
        .arg(printed.width()).arg(printed.height()).arg(shape.width()).arg(shape.height());
}

} // namespace

class TestPanes : public QObject
{
    Q_OBJECT

private slots:
    void init() { TbnTest::clearSettings(); }

    void arrangement();
    void settingPages();
    void switchingBackDoublesNoConnection();
    void deletedAndClosedPagesAreLetGo();
    void destructionLeavesListedPagesToTheirDocument();
    void editReachesStatisticsAndGraph();
    void classesStartFromTheUnmaskedMinimum_data();
    void classesStartFromTheUnmaskedMinimum();
    void sharesAreTheCounts_data();
    void sharesAreTheCounts();
    void focusTarget_data();
    void focusTarget();
    void keyboardFocusDecides();
    void copyAndCutInStatistics();
    void editCommandsReachTheDataTable();
    void draggedPointReachesTheTable();
    void cellCommandsAfterTheFocusLeft_data();
    void cellCommandsAfterTheFocusLeft();
    void toolbarButtonActsOnTheShownSelection_data();
    void toolbarButtonActsOnTheShownSelection();
    void secondToggleMakesTheCellsPlain_data();
    void secondToggleMakesTheCellsPlain();
    void mainWindowFollowsTheCurrentPage();
    void thumbnailsWhileThePaneIsShut();
    void picturesKeepTheShapeLastShown_data();
    void picturesKeepTheShapeLastShown();
    void eachPageInItsOwnShape();
    void openedDocumentReachesThePanes();
    void shownPageStaysInTheGraphPane_data();
    void shownPageStaysInTheGraphPane();
    void statisticsFollowTheCurrentPage();
    void tableShowsEachPageFromItsOwnPlace();
    void cellKeysActOnlyInTheDataTable_data();
    void cellKeysActOnlyInTheDataTable();
    void committedValueReachesTheStatisticsAtOnce_data();
    void committedValueReachesTheStatisticsAtOnce();
    void keysTypedWhileBusyReachTheirCells();
    void planeRightWayRoundWhateverTheTitles_data();
    void planeRightWayRoundWhateverTheTitles();
};

void TestPanes::arrangement()
{
    Host host;
    TbnMainWidget *w = host.panes;
    QCOMPARE(w->orientation(), Qt::Horizontal);
    QCOMPARE(w->count(), 2);
    QCOMPARE(w->widget(0), static_cast<QWidget *>(w->dataPane()));
    QCOMPARE(w->widget(1), static_cast<QWidget *>(w->rightHandPane()));
    QCOMPARE(w->dataPane()->minimumWidth(), 20);
    QCOMPARE(w->dataTable()->parentWidget(), static_cast<QWidget *>(w->dataPane()));

    TbnRightHandPane *right = w->rightHandPane();
    QCOMPARE(right->orientation(), Qt::Vertical);
    QCOMPARE(right->widget(0), static_cast<QWidget *>(right->statTable()));
    QCOMPARE(right->widget(1), static_cast<QWidget *>(right->graphPane()));
    const QSizePolicy stats = right->statTable()->sizePolicy();
    QCOMPARE(stats.horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(stats.horizontalStretch(), 2);
    QCOMPARE(stats.verticalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(stats.verticalStretch(), 0);

    // Before any page: no document anywhere, both panes visible.
    QVERIFY(!w->currentPage());
    QVERIFY(!w->dataTable()->graphic());
    QVERIFY(!w->statTable()->document());
    QVERIFY(host.showActive());
    QVERIFY(w->dataPane()->isVisible());
    QVERIFY(right->isVisible());
    // The statistics table starts lower than the graph pane (150 against 300, within
    // what the table's own minimum allows).
    QTRY_VERIFY(right->sizes().at(1) > 0);
    QVERIFY(right->statTable()->height() < right->graphPane()->height());

    // A wider window widens the right-hand pane only.
    const int dataWidth = w->dataPane()->width();
    const int rightWidth = right->width();
    host.window.resize(host.window.width() + 300, host.window.height());
    QTRY_VERIFY(right->width() > rightWidth);
    QCOMPARE(w->dataPane()->width(), dataWidth);
}

void TestPanes::settingPages()
{
    Host host;
    QVERIFY(host.showActive());
    TbnMainWidget *w = host.panes;
    auto a = newPage();
    auto b = newPage();

    w->setDocument(a.get(), true);
    QCOMPARE(w->currentPage(), a.get());
    QCOMPARE(w->dataTable()->graphic(), a.get());
    QCOMPARE(w->statTable()->document(), a->document());
    QCOMPARE(w->graphPane()->currentPage(), a.get());
    QCOMPARE(a->parentWidget(), static_cast<QWidget *>(w->graphPane()));
    QVERIFY(a->isVisible());
    QCOMPARE(a->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(a->sizePolicy().verticalStretch(), 5);

    // Another page takes its place; the first one is hidden and out of the pane.
    w->setDocument(b.get(), true);
    QCOMPARE(w->graphPane()->currentPage(), b.get());
    QCOMPARE(w->dataTable()->graphic(), b.get());
    QCOMPARE(w->statTable()->document(), b->document());
    QVERIFY(b->isVisible());
    QVERIFY(!a->isVisible());
    QVERIFY(!a->parentWidget());

    // No page: both panes hidden, the page let go; a page shows them again.
    w->setDocument(nullptr, true);
    QVERIFY(!w->dataPane()->isVisible());
    QVERIFY(!w->rightHandPane()->isVisible());
    QVERIFY(!w->graphPane()->currentPage());
    QVERIFY(!w->dataTable()->graphic());
    QVERIFY(!w->statTable()->document());
    QVERIFY(!b->parentWidget());
    w->update(); // only repaints
    w->rightHandPane()->update();
    w->graphPane()->update();

    w->setDocument(a.get(), true);
    QVERIFY(w->dataPane()->isVisible());
    QVERIFY(w->rightHandPane()->isVisible());
    QVERIFY(a->isVisible());
    // The graph control toolbar at the left, then the page.
    QCOMPARE(w->graphPane()->layout()->count(), 2);
    QCOMPARE(w->graphPane()->layout()->itemAt(0)->widget(),
             static_cast<QWidget *>(w->graphPane()->controlToolbar()));
    QCOMPARE(w->graphPane()->controlToolbar()->document(), a->document());
    QCOMPARE(w->graphPane()->controlToolbar()->undoStack(), a->undoStack());

    // Making the current page current again leaves the layout as it is.
    w->setDocument(a.get(), true);
    QCOMPARE(w->graphPane()->layout()->count(), 2);
    QCOMPARE(w->graphPane()->currentPage(), a.get());
    w->setDocument(nullptr, true);
}

void TestPanes::switchingBackDoublesNoConnection()
{
    Host host;
    TbnMainWidget *w = host.panes;
    auto a = newPage();
    auto b = newPage();
    QSignalSpy aUpdates(a.get(), &KvGraphicBase::needUpdate);
    QSignalSpy bUpdates(b.get(), &KvGraphicBase::needUpdate);

    // The current page is redrawn by the right-hand pane and by its own connection to
    // the table; a page made current several times keeps exactly those.
    for (int i = 0; i < 3; ++i) {
        w->setDocument(a.get(), true);
        w->setDocument(b.get(), true);
    }
    w->setDocument(a.get(), true);
    w->setDocument(a.get(), true);
    aUpdates.clear();
    bUpdates.clear();
    emit w->dataTable()->notify();
    QCOMPARE(aUpdates.count(), 2);
    // A page that was current once still follows the table until it goes.
    QCOMPARE(bUpdates.count(), 1);

    b.reset();
    emit w->dataTable()->notify(); // no call into the deleted page
    QCOMPARE(aUpdates.count(), 4);
    w->setDocument(nullptr, true);
}

void TestPanes::deletedAndClosedPagesAreLetGo()
{
    auto w = std::make_unique<TbnMainWidget>();
    auto a = newPage();
    w->setDocument(a.get(), true);
    a.reset(); // the document deletes its current page
    QVERIFY(!w->currentPage());
    QVERIFY(!w->graphPane()->currentPage());
    // Only the toolbar is left, with no document.
    QCOMPARE(w->graphPane()->layout()->count(), 1);
    QVERIFY(!w->graphPane()->controlToolbar()->document());
    emit w->dataTable()->notify();
    w->rightHandPane()->update();
    w->graphPane()->update();

    // The next page goes in as usual.
    auto b = newPage();
    w->setDocument(b.get(), true);
    QCOMPARE(w->graphPane()->currentPage(), b.get());
    QCOMPARE(w->graphPane()->layout()->count(), 2);

    // Closing a document: the pane holds none of its pages, so deleting them after the
    // close touches nothing of the panes.
    w->setDocument(nullptr, true);
    QVERIFY(!b->parentWidget());
    b.reset();
    w.reset();
}

void TestPanes::destructionLeavesListedPagesToTheirDocument()
{
    // A page listed by a document collection goes with the document, not the pane.
    TabulonCollection collection;
    auto *listed = new TabulonWidget(true, true, 1.0);
    collection.addGraphic(listed);
    QPointer<TabulonWidget> listedGuard(listed);
    {
        TbnMainWidget w;
        w.setDocument(listed, true);
    }
    QVERIFY(listedGuard);
    QVERIFY(!listed->parentWidget());
    collection.deleteAllGraphics();
    QVERIFY(!listedGuard);

    // A page nobody else keeps goes with an owning pane; a not-owning pane leaves it.
    QPointer<TabulonWidget> loose(new TabulonWidget(true, true, 1.0));
    {
        TbnMainWidget w;
        w.setDocument(loose, true);
    }
    QVERIFY(!loose);
    auto kept = newPage();
    {
        TbnMainWidget w;
        w.setDocument(kept.get(), false);
    }
    QVERIFY(!kept->parentWidget());
}

void TestPanes::editReachesStatisticsAndGraph()
{
    Host host;
    QVERIFY(host.showActive());
    TbnMainWidget *w = host.panes;
    auto page = newPage();
    w->setDocument(page.get(), true);
    QSignalSpy redraws(page.get(), &KvGraphicBase::needUpdate);

    typeInto(w->dataTable(), 0, 0, QStringLiteral("2"));
    typeInto(w->dataTable(), 1, 0, QStringLiteral("3"));
    typeInto(w->dataTable(), 2, 0, QStringLiteral("7"));
    QCOMPARE(page->document()->columns[0].rowCount(), 3);
    QVERIFY(redraws.count() >= 3);

    // Column A's statistics: n = 3, sum 2 + 3 + 7 = 12.
    TbnStatTable *stats = w->statTable();
    QVERIFY2(columnShowing(stats, QStringLiteral("3"), QStringLiteral("12")) >= 0,
             "no statistics column shows the typed values");

    // The next edit updates them again.
    typeInto(w->dataTable(), 3, 0, QStringLiteral("8"));
    QVERIFY(columnShowing(stats, QStringLiteral("4"), QStringLiteral("20")) >= 0);

    // Another page: no statistics of the first one stay in sight.
    auto other = newPage();
    w->setDocument(other.get(), true);
    QCOMPARE(columnShowing(stats, QStringLiteral("4"), QStringLiteral("20")), -1);
    w->setDocument(page.get(), true);
    QVERIFY(columnShowing(stats, QStringLiteral("4"), QStringLiteral("20")) >= 0);
    w->setDocument(nullptr, true);
}

void TestPanes::classesStartFromTheUnmaskedMinimum_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<Points>>("outlines");
    // A = 2, 4, 4, 5, 5, 5, 7, 8, 14 with the 2 masked, classes 5 wide: the counted values
    // run from 4, so the first class is the one holding 4, 2.5-7.5 (4, 4, 5, 5, 5, 7: 6),
    // then 7.5-12.5 (8: 1) and 12.5-17.5 (14: 1). A polygon comes down to the axis half
    // a class beyond the outer classes, at 0 and at 20.
    const Points polygon{ { 0, 0 }, { 5, 6 }, { 10, 1 }, { 15, 1 }, { 20, 0 } };
    QTest::newRow("frequency polygon") << int(TbnGraphType::freqPolygon) << QList<Points>{ polygon };
    QTest::newRow("stacked frequency polygon") << int(TbnGraphType::stackedFreqPolygon)
                                               << QList<Points>{ polygon };
    // Running totals 6, 7 and 8; each bar's outline is its left side, top and right side.
    const QList<Points> staircase{ { { 2.5, 0 }, { 2.5, 6 }, { 7.5, 6 }, { 7.5, 0 } },
                                   { { 7.5, 0 }, { 7.5, 7 }, { 12.5, 7 }, { 12.5, 0 } },
                                   { { 12.5, 0 }, { 12.5, 8 }, { 17.5, 8 }, { 17.5, 0 } } };
    QTest::newRow("cumulative histogram") << int(TbnGraphType::cumHistogram) << staircase;
    QTest::newRow("stacked cumulative histogram") << int(TbnGraphType::stackedCumHistogram) << staircase;
}

void TestPanes::classesStartFromTheUnmaskedMinimum()
{
    QFETCH(int, type);
    QFETCH(QList<Points>, outlines);
    ShownWindow window;
    QVERIFY(window.showActive());
    TbnDataTable *table = window.table();
    const QStringList values{ "2", "4", "4", "5", "5", "5", "7", "8", "14" };
    for (int row = 0; row < values.size(); ++row)
        typeInto(table, row, 0, values.at(row));
    TabulonData3 *doc = table->document();
    doc->options.Histogram_Width = 5;
    doc->options.Histogram_AutoStartGroups = true;
    doc->options.FreqPoly_ShowEnds = true;
    doc->options.Histogram_ShowFreq = 0;
    const QColor colour(200, 30, 40);
    doc->options.dataSets[0].dsPen.setColor(colour);
    showOneSeries(table, type, 0);

    // Mask A1, the 2, as the Mask command does on the selected cell.
    table->setCurrentCell(0, 0);
    QVERIFY(table->item(0, 0)->isSelected());
    table->maskAction()->trigger();
    QCOMPARE(doc->cellKind(0, 0), int(TbnCellMasked));

    // The statistics count 4 + 4 + 5 + 5 + 5 + 7 + 8 + 14 = 52 over n 8, from 4.
    TbnStatTable *stats = window.w.panes()->statTable();
    const int shown = columnShowing(stats, QStringLiteral("8"), QStringLiteral("52"));
    QVERIFY2(shown >= 0, "no statistics column shows the unmasked values");
    QCOMPARE(statCell(stats, statRow(stats, QStringLiteral("\"Min\"   x\\Min")), shown), QStringLiteral("4"));

    // The graph makes its classes from the same values.
    TbnRecordingDevice device(QSize(800, 500));
    drawPage(window.page(), device);
    const QList<Points> drawn = outlinesInData(device, window.page(), colour);
    QVERIFY2(drawn == outlines, qPrintable(QStringLiteral("got %1, expected %2")
                                               .arg(pointsText(drawn), pointsText(outlines))));
    // Nothing of the series lies left of the plane.
    auto *graph = dynamic_cast<TabulonGraphPlane *>(window.page()->renderer());
    QVERIFY(graph);
    for (const Points &line : drawn)
        for (const QPointF &p : line)
            QVERIFY2(p.x() >= graph->extents.xMin, qPrintable(QString::number(p.x())));
}

void TestPanes::sharesAreTheCounts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("left");  // column C: classes, or values
    QTest::addColumn<bool>("setToFrequency"); // D made a frequency column from its menu
    QTest::addColumn<int>("series");        // the series' column
    const QStringList classes{ "0-5", "5-10", "10-15", "15-20" };
    const QStringList values{ "10", "20", "30", "40" };
    QTest::newRow("pie of class counts") << int(TbnGraphType::pieGraph) << classes << false << 3;
    QTest::newRow("divided bar of class counts") << int(TbnGraphType::dividedBarGraph) << classes << false << 3;
    // The class column and its counts are one table: it shares out the counts beside it.
    QTest::newRow("pie of the class column") << int(TbnGraphType::pieGraph) << classes << false << 2;
    QTest::newRow("divided bar of the class column")
        << int(TbnGraphType::dividedBarGraph) << classes << false << 2;
    // Counts beside plain values: the counts, not the values they weigh.
    QTest::newRow("pie of counts beside values") << int(TbnGraphType::pieGraph) << values << true << 3;
    QTest::newRow("divided bar of counts beside values")
        << int(TbnGraphType::dividedBarGraph) << values << true << 3;
}

void TestPanes::sharesAreTheCounts()
{
    QFETCH(int, type);
    QFETCH(QStringList, left);
    QFETCH(bool, setToFrequency);
    QFETCH(int, series);
    ShownWindow window;
    QVERIFY(window.showActive());
    TbnDataTable *table = window.table();
    const QStringList counts{ "3", "5", "2", "4" };
    for (int row = 0; row < 4; ++row) {
        typeInto(table, row, 2, left.at(row));
        typeInto(table, row, 3, counts.at(row));
    }
    TabulonData3 *doc = table->document();
    if (setToFrequency) {
        table->setContextCell(0, 3);
        table->setFrequency();
    }
    QCOMPARE(doc->columns[3].type(), TbnColumnFrequency);
    doc->options.PieGraph_SectorShow = 1; // each label shows its row's number
    showOneSeries(table, type, series);

    // Counts 3, 5, 2 and 4 of 14: sectors of 360 * 3 / 14 = 77.14, 128.57, 51.43 and
    // 102.86 degrees, clockwise; a bar divided in the same parts.
    const QList<double> before{ 3.0 / 14, 5.0 / 14, 2.0 / 14, 4.0 / 14 };
    const QList<double> beforeDegrees{ 77.142857, 128.571429, 51.428571, 102.857143 };
    // D2 edited to 1: 3, 1, 2, 4 of 10, sectors of 108, 36, 72 and 144 degrees.
    const QList<double> after{ 0.3, 0.1, 0.2, 0.4 };
    const QList<double> afterDegrees{ 108, 36, 72, 144 };
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            typeInto(table, 1, 3, QStringLiteral("1"));
        const QList<double> &expected = round == 0 ? before : after;
        TbnRecordingDevice device(QSize(600, 400));
        drawPage(window.page(), device);

        const QList<double> shares = drawnShares(window.page());
        QCOMPARE(shares.size(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::fabs(shares.at(i) - expected.at(i)) < 1e-9,
                     qPrintable(QStringLiteral("round %1, row %2: %3").arg(round).arg(i).arg(shares.at(i))));
        QStringList labels;
        for (const TbnRecordedItem &item : device.items(TbnRecordedItem::Text))
            if (!item.text.isEmpty())
                labels << item.text;
        QCOMPARE(labels, round == 0 ? counts : (QStringList{ "3", "1", "2", "4" }));

        if (type != TbnGraphType::pieGraph)
            continue;
        const QVector<TbnRecordedItem> pies = device.items(TbnRecordedItem::Pie);
        QCOMPARE(pies.size(), 4);
        const QList<double> &degrees = round == 0 ? beforeDegrees : afterDegrees;
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::fabs(-pies.at(i).spanAngle - degrees.at(i)) < 0.1,
                     qPrintable(QStringLiteral("round %1, sector %2: %3").arg(round).arg(i).arg(pies.at(i).spanAngle)));
    }
}

void TestPanes::focusTarget_data()
{
    QTest::addColumn<bool>("dataLost");
    QTest::addColumn<bool>("statLost");
    QTest::addColumn<qint64>("sinceLater"); // ms after the later of the two losses
    QTest::addColumn<int>("expected");

    QTest::newRow("neither ever lost it") << false << false << qint64(0) << 2;
    QTest::newRow("data table just now") << true << false << qint64(0) << 0;
    QTest::newRow("data table 1999 ms ago") << true << false << qint64(1999) << 0;
    QTest::newRow("data table 2000 ms ago") << true << false << qint64(2000) << 2;
    QTest::newRow("statistics 1999 ms ago") << false << true << qint64(1999) << 1;
    QTest::newRow("statistics 2000 ms ago") << false << true << qint64(2000) << 2;
    QTest::newRow("both recent: data table first") << true << true << qint64(500) << 0;
    QTest::newRow("both long ago") << true << true << qint64(60000) << 2;
    QTest::newRow("clock before the loss") << true << false << qint64(-10) << 2;
}

void TestPanes::focusTarget()
{
    QFETCH(bool, dataLost);
    QFETCH(bool, statLost);
    QFETCH(qint64, sinceLater);
    QFETCH(int, expected);

    TbnMainWidget w; // never shown: no table has the keyboard focus
    if (dataLost)
        loseFocus(w.dataTable());
    if (statLost)
        loseFocus(w.statTable());
    const qint64 later = qMax(w.dataTable()->lastFocusOut(), w.statTable()->lastFocusOut());
    w.setClock([later, sinceLater] { return later + sinceLater; });
    if (dataLost && statLost)
        QVERIFY(w.statTable()->lastFocusOut() - w.dataTable()->lastFocusOut() < 500);
    QCOMPARE(w.focusTarget(), expected);

    // Without a table addressed, Copy leaves the picture to the window.
    QCOMPARE(w.copy(), expected != TbnMainWidget::NoTableTarget);
}

void TestPanes::keyboardFocusDecides()
{
    Host host;
    QVERIFY(host.showActive());
    TbnMainWidget *w = host.panes;
    auto page = newPage();
    w->setDocument(page.get(), true);
    // Far from every loss of focus: only the focus itself counts.
    w->setClock([] { return qint64(1) << 50; });

    w->statTable()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->statTable()));
    QCOMPARE(w->focusTarget(), 1);

    w->dataTable()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->dataTable()));
    QCOMPARE(w->focusTarget(), 0);
    // Editing a cell: the editor inside the table has the focus.
    w->dataTable()->setCurrentCell(0, 0);
    w->dataTable()->editItem(w->dataTable()->getOrCreateItem(0, 0));
    QTRY_VERIFY(QApplication::focusWidget() != w->dataTable());
    QVERIFY(w->dataTable()->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(w->focusTarget(), 0);

    host.elsewhere->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(host.elsewhere));
    QCOMPARE(w->focusTarget(), 2);
    w->setDocument(nullptr, true);
}

void TestPanes::copyAndCutInStatistics()
{
    Host host;
    QVERIFY(host.showActive());
    TbnMainWidget *w = host.panes;
    auto page = newPage();
    w->setDocument(page.get(), true);
    typeInto(w->dataTable(), 0, 0, QStringLiteral("4"));
    typeInto(w->dataTable(), 1, 0, QStringLiteral("6"));

    TbnStatTable *stats = w->statTable();
    // n = 2, sum 4 + 6 = 10.
    const int n = statRow(stats, QStringLiteral("n"));
    const int column = columnShowing(stats, QStringLiteral("2"), QStringLiteral("10"));
    QVERIFY(n >= 0 && column >= 0);
    stats->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(stats));
    stats->setRangeSelected(QTableWidgetSelectionRange(n, column, n, column), true);

    QApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(w->copy());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("n\t2\r\n"));

    // Cut copies the same and removes nothing.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    w->cut();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("n\t2\r\n"));
    QCOMPARE(statCell(stats, n, column), QStringLiteral("2"));

    // Paste never goes to the statistics table, nor, while the teacher works there, into
    // the data table's selected cell (A3, where typing moved on) out of sight.
    QApplication::clipboard()->setText(QStringLiteral("9"));
    w->paste();
    QCOMPARE(w->dataTable()->cellText(2, 0), QString());
    QVERIFY(columnShowing(stats, QStringLiteral("2"), QStringLiteral("10")) >= 0);
    w->setDocument(nullptr, true);
}

void TestPanes::editCommandsReachTheDataTable()
{
    Host host;
    QVERIFY(host.showActive());
    TbnMainWidget *w = host.panes;
    auto page = newPage();
    w->setDocument(page.get(), true);
    TbnDataTable *table = w->dataTable();
    typeInto(table, 0, 0, QStringLiteral("4"));
    typeInto(table, 1, 0, QStringLiteral("6"));
    table->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    table->clearSelection();
    table->selectRange(0, 0, 1, 0, 0, true);

    QApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(w->copy());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("4\r\n6\n"));

    // Right after the table lost the focus (a menu was opened): still the table.
    host.elsewhere->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(host.elsewhere));
    const qint64 lost = table->lastFocusOut();
    QVERIFY(lost > 0);
    w->setClock([lost] { return lost + 300; });
    QApplication::clipboard()->setText(QStringLiteral("before"));
    w->cut();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("4\r\n6\n"));
    QCOMPARE(table->cellText(0, 0), QString());
    QCOMPARE(page->document()->columns[0].rowCount() > 0
                 ? page->document()->columns[0].cellForRow(1).text : QString(), QString());

    // Long after, with the focus elsewhere: no table is addressed and nothing is copied.
    w->setClock([lost] { return lost + 5000; });
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(!w->copy());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    w->cut();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

    // Paste with the focus in the statistics table changes no cell; back in the data
    // table it lands there, and the statistics follow: n = 2, sum 5 + 9 = 14.
    w->statTable()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->statTable()));
    table->clearSelection();
    table->selectRange(0, 0, 0, 0, 0, true);
    QApplication::clipboard()->setText(QStringLiteral("5\r\n9\r\n"));
    w->paste();
    QCOMPARE(table->cellText(0, 0), QString());
    QCOMPARE(table->cellText(1, 0), QString());
    table->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    w->paste();
    QCOMPARE(table->cellText(0, 0), QStringLiteral("5"));
    QCOMPARE(table->cellText(1, 0), QStringLiteral("9"));
    QVERIFY(columnShowing(w->statTable(), QStringLiteral("2"), QStringLiteral("14")) >= 0);
    w->setDocument(nullptr, true);
}

// After a highlight was toggled on and off, the teacher's focus goes to the statistics
// table or to a dialog and comes back; Copy, Cut, Paste and Mask then act on exactly the
// cells selected now, never also on the cell that was current when the focus left.
void TestPanes::cellCommandsAfterTheFocusLeft_data()
{
    QTest::addColumn<Qt::Key>("command");
    QTest::addColumn<bool>("toDialog");
    QTest::addColumn<int>("leftAt");   // the row of column A current when the focus left
    QTest::addColumn<int>("top");      // the rows selected then; -1: header A clicked
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("texts"); // A1:A10 afterwards
    QTest::addColumn<QList<int>>("masked");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("sum");

    // A1:A10 hold 10, 20, ..., 100: n 10, sum 550.
    const QStringList tens = { "10", "20", "30", "40", "50", "60", "70", "80", "90", "100" };
    const QString sixTens = QStringLiteral("10\r\n20\r\n30\r\n40\r\n50\r\n60\n");
    const QString sevenEightNine = QStringLiteral("7\r\n8\r\n9\r\n");
    // 7, 8, 9 over 10, 20, 30: 550 - 60 + 24 = 514.
    const QStringList pasted = { "7", "8", "9", "40", "50", "60", "70", "80", "90", "100" };
    // 10 to 60 cut: 70 + 80 + 90 + 100 = 340.
    const QStringList cut = { "", "", "", "", "", "", "70", "80", "90", "100" };

    QTest::newRow("copy, statistics") << Qt::Key_C << false << 0 << 0 << 5 << sixTens << tens
                                      << QList<int>() << "10" << "550";
    QTest::newRow("copy, dialog") << Qt::Key_C << true << 0 << 0 << 5 << sixTens << tens
                                  << QList<int>() << "10" << "550";
    QTest::newRow("cut, statistics") << Qt::Key_X << false << 0 << 0 << 5 << sixTens << cut
                                     << QList<int>() << "4" << "340";
    QTest::newRow("cut, dialog") << Qt::Key_X << true << 2 << 0 << 5 << sixTens << cut
                                 << QList<int>() << "4" << "340";
    QTest::newRow("paste, statistics") << Qt::Key_V << false << 0 << -1 << -1 << sevenEightNine
                                       << pasted << QList<int>() << "10" << "514";
    QTest::newRow("paste, dialog") << Qt::Key_V << true << 0 << -1 << -1 << sevenEightNine
                                   << pasted << QList<int>() << "10" << "514";
    // Only A10 masked: 550 - 100 = 450 over 9 values.
    QTest::newRow("mask, statistics") << Qt::Key_M << false << 3 << 9 << 9 << sevenEightNine
                                      << tens << QList<int>({ 9 }) << "9" << "450";
    // A3:A5 masked: 550 - 120 = 430 over 7 values.
    QTest::newRow("mask, dialog") << Qt::Key_M << true << 0 << 2 << 4 << sevenEightNine
                                  << tens << QList<int>({ 2, 3, 4 }) << "7" << "430";
}

void TestPanes::cellCommandsAfterTheFocusLeft()
{
    QFETCH(Qt::Key, command);
    QFETCH(bool, toDialog);
    QFETCH(int, leftAt);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, masked);
    QFETCH(QString, n);
    QFETCH(QString, sum);

    ShownWindow window;
    QVERIFY(window.showActive());
    TbnDataTable *table = window.table();
    TbnStatTable *stats = window.w.panes()->statTable();
    typeTens(table);

    // Ctrl+B twice on A1: highlighted, then plain again.
    clickCell(table, 0, 0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    pressCtrl(Qt::Key_B);
    QCOMPARE(table->document()->columns[0].kindByte(0) & TbnCellKindMask, int(TbnCellHighlighted));
    pressCtrl(Qt::Key_B);
    QCOMPARE(table->document()->columns[0].kindByte(0) & TbnCellKindMask, int(TbnCellNormal));

    // The focus leaves from another cell and comes back.
    clickCell(table, leftAt, 0);
    const qint64 lostBefore = table->lastFocusOut();
    if (toDialog) {
        QDialog dialog(&window.w);
        auto *edit = new QLineEdit(&dialog);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        dialog.close();
        QTRY_VERIFY(!QApplication::activeWindow());
        window.w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&window.w));
    } else {
        QTest::mouseClick(stats->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(stats));
    }
    QVERIFY(table->lastFocusOut() > lostBefore);

    selectInColumnA(table, top, bottom);
    QApplication::clipboard()->setText(QStringLiteral("7\r\n8\r\n9\r\n"));
    pressCtrl(command);

    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(columnTexts(table, 0, 10), texts);
    QCOMPARE(maskedRows(table, 0, 10), masked);
    QVERIFY2(columnShowing(stats, n, sum) >= 0, qPrintable(n + QStringLiteral(" / ") + sum));
}

// A button of the data toolbar takes the focus from the table; a click on a point of
// the graph then selects the point's cell (the table does not get the focus back). The
// toolbar's Highlight and Mask act on that cell alone, not also on the cell that was
// selected when the focus left.
void TestPanes::toolbarButtonActsOnTheShownSelection_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("mean");
    // A = 2, 3, 4 with the 3 masked: n 2, mean (2 + 4) / 2 = 3.
    QTest::newRow("mask") << "mask" << int(TbnCellMasked) << 2 << 3.0;
    // Highlighting leaves all three counted: mean (2 + 3 + 4) / 3 = 3.
    QTest::newRow("highlight") << "highlight" << int(TbnCellHighlighted) << 3 << 3.0;
}

void TestPanes::toolbarButtonActsOnTheShownSelection()
{
    QFETCH(QString, button);
    QFETCH(int, kind);
    QFETCH(int, n);
    QFETCH(double, mean);

    ShownWindow window;
    QVERIFY(window.showActive());
    TbnDataTable *table = window.table();
    TabulonWidget *page = window.page();
    TbnDataGenToolbar *toolbar = window.w.panes()->dataPane()->generationToolbar();
    auto *highlight = toolbar->findChild<QPushButton *>(QStringLiteral("highlight"));
    auto *pressed = toolbar->findChild<QPushButton *>(button);
    QVERIFY(highlight && pressed);
    for (int r = 0; r < 3; ++r)
        typeInto(table, r, 0, QString::number(r + 2));
    showOneSeries(table, TbnGraphTypes::dotPlot, 0);
    QTRY_VERIFY(page->isVisible());
    QCoreApplication::processEvents();

    // Highlight on A1 and off again through the button, which takes the focus.
    clickCell(table, 0, 0);
    QTest::mouseClick(highlight, Qt::LeftButton);
    QVERIFY(QApplication::focusWidget() != table);
    QTest::mouseClick(highlight, Qt::LeftButton);
    QCOMPARE(table->document()->columns[0].kindByte(0) & TbnCellKindMask, int(TbnCellNormal));

    // A click on the point of row 2, where the page drew it.
    page->regionMap.append(TbnRegionRec(QRectF(40, 40, 10, 10), 0, 1));
    const QPointF at(45 * page->zoom(), 45 * page->zoom());
    const QPointF global(page->mapToGlobal(at.toPoint()));
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(page, &press);
    QApplication::sendEvent(page, &release);
    QCOMPARE(table->selectedItems().size(), 1);
    QVERIFY(table->item(1, 0)->isSelected());

    QTest::mouseClick(pressed, Qt::LeftButton);
    TabulonColumn3 &a = table->document()->columns[0];
    QCOMPARE(a.kindByte(0) & TbnCellKindMask, int(TbnCellNormal));
    QCOMPARE(a.kindByte(1) & TbnCellKindMask, kind);
    QCOMPARE(a.kindByte(2) & TbnCellKindMask, int(TbnCellNormal));
    a.computeStatistics();
    QCOMPARE(a.n, n);
    QCOMPARE(a.mean, mean);
}

namespace {

// The rows of the column whose cells have the kind, read from the page.
QList<int> rowsOfKind(TabulonColumn3 &col, int kind)
{
    QList<int> rows;
    for (const TabulonCell &cell : col.cells())
        if ((cell.kind & TbnCellKindMask) == kind)
            rows << cell.row;
    return rows;
}

// The rows of the grid's column shown in the background of the kind, in rows 0..rows-1.
QList<int> rowsShownAs(const TbnDataTable *table, int column, int rows, int kind)
{
    const QColor colour = kind == TbnCellMasked ? QColor(200, 200, 200)
                        : kind == TbnCellHighlighted ? QColor(50, 255, 0) : QColor(Qt::white);
    QList<int> shown;
    for (int r = 0; r < rows; ++r) {
        const QTableWidgetItem *it = table->item(r, column);
        if (it && it->background().color() == colour)
            shown << r;
    }
    return shown;
}

// The rows whose dots the page draws, as it registers them for the mouse.
QList<int> drawnRows(TabulonWidget *page)
{
    TbnRecordingDevice device(QSize(400, 300));
    drawPage(page, device);
    QList<int> rows;
    for (const TbnRegionRec &r : page->regionMap.regions)
        rows << r.point;
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Highlight and Mask toggle: pressed again on the same selection, they make its cells
// plain. A selection that reaches past the last filled row (a whole column by its
// header, or a range dragged further down) holds empty cells that the first press
// leaves plain; they neither keep the second press from making the column plain nor
// are stored to hold a mark. Undo and redo step through the same two states.
void TestPanes::secondToggleMakesTheCellsPlain_data()
{
    QTest::addColumn<Qt::Key>("command");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("top"); // the rows selected; -1: header A clicked
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QList<int>>("marked"); // the rows marked by the first press
    QTest::addColumn<QString>("n");         // the statistics then
    QTest::addColumn<QString>("sum");

    // A1:A10 hold 10, 20, ..., 100: n 10, sum 550 when plain.
    const QList<int> all = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    const QList<int> lastFour = { 6, 7, 8, 9 };
    QTest::newRow("mask, header") << Qt::Key_M << int(TbnCellMasked) << -1 << -1 << all << "0" << "0";
    QTest::newRow("highlight, header") << Qt::Key_B << int(TbnCellHighlighted) << -1 << -1 << all
                                       << "10" << "550";
    // A7:A15 masked: 10 + 20 + ... + 60 = 210 left over 6 values.
    QTest::newRow("mask, past the last row") << Qt::Key_M << int(TbnCellMasked) << 6 << 14 << lastFour
                                             << "6" << "210";
    QTest::newRow("highlight, past the last row") << Qt::Key_B << int(TbnCellHighlighted) << 6 << 14
                                                  << lastFour << "10" << "550";
}

void TestPanes::secondToggleMakesTheCellsPlain()
{
    QFETCH(Qt::Key, command);
    QFETCH(int, kind);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(QList<int>, marked);
    QFETCH(QString, n);
    QFETCH(QString, sum);

    ShownWindow window;
    QVERIFY(window.showActive());
    TbnDataTable *table = window.table();
    TbnStatTable *stats = window.w.panes()->statTable();
    TabulonWidget *page = window.page();
    typeTens(table);
    showOneSeries(table, TbnGraphTypes::dotPlot, 0);
    QTRY_VERIFY(page->isVisible());
    TabulonColumn3 &a = table->document()->columns[0];

    selectInColumnA(table, top, bottom);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));

    QList<int> drawnMarked = QList<int>({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    if (kind == TbnCellMasked)
        for (int r : marked)
            drawnMarked.removeOne(r);
    const QList<int> drawnPlain = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // The page, the grid, the statistics and the graph in the state marked or plain.
    auto check = [&](bool isMarked) {
        QCOMPARE(rowsOfKind(a, kind), isMarked ? marked : QList<int>());
        // No cell below the tenth is stored: the empty rows carry no mark.
        QCOMPARE(a.rowCount(), 10);
        QCOMPARE(rowsShownAs(table, 0, 20, kind), isMarked ? marked : QList<int>());
        if (n != QLatin1String("0") || !isMarked)
            QVERIFY2(columnShowing(stats, isMarked ? n : QStringLiteral("10"), isMarked ? sum : QStringLiteral("550")) >= 0,
                     qPrintable(countAndMean(stats)));
        QCOMPARE(drawnRows(page), isMarked ? drawnMarked : drawnPlain);
    };

    // Two presses, then two undos and two redos: marked and plain in turn.
    const std::function<void()> steps[] = {
        [&] { pressCtrl(command); }, [&] { pressCtrl(command); },
        [&] { window.w.editUndo(); }, [&] { window.w.editUndo(); },
        [&] { window.w.editRedo(); }, [&] { window.w.editRedo(); },
    };
    bool isMarked = false;
    for (const auto &step : steps) {
        step();
        isMarked = !isMarked;
        check(isMarked);
        if (QTest::currentTestFailed())
            return;
    }
}

// A point dragged with the mouse on the current page goes through the page's mouse
// handler into the data table, and from there to the statistics, as one undo step.
void TestPanes::draggedPointReachesTheTable()
{
    Host host;
    QVERIFY(host.showActive());
    TbnMainWidget *w = host.panes;
    auto page = newPage();
    auto other = newPage();
    // Made current again and again: each signal of the drag still arrives once.
    w->setDocument(page.get(), true);
    w->setDocument(other.get(), true);
    w->setDocument(page.get(), true);
    w->setDocument(page.get(), true);
    TbnDataTable *table = w->dataTable();
    typeInto(table, 0, 0, QStringLiteral("2"));
    typeInto(table, 1, 0, QStringLiteral("3"));
    typeInto(table, 2, 0, QStringLiteral("4"));
    TabulonData3 *doc = page->document();
    for (KvOptionDataSet &ds : doc->options.dataSets)
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    doc->options.dataSets[0].graphType = TbnGraphTypes::dotPlot;
    doc->options.dataSets[0].columns[0] = 0;
    emit table->notify();
    QTRY_VERIFY(page->isVisible());
    QCoreApplication::processEvents();

    // The point of row 1 is where the page drew it.
    page->regionMap.append(TbnRegionRec(QRectF(40, 40, 10, 10), 0, 1));
    KvUndoStack *stack = page->undoStack();
    const int groups = stack->currentGroup();
    QSignalSpy grabbed(page->uiManager(), &TbnUiManager::grabData);
    QSignalSpy released(table, &TbnDataTable::notify);
    const double zoom = page->zoom();
    const QPointF from(45 * zoom, 45 * zoom);
    const QPointF to(300 * zoom, 45 * zoom);
    QMouseEvent press(QEvent::MouseButtonPress, from, from, QPointF(page->mapToGlobal(from.toPoint())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, to, QPointF(page->mapToGlobal(to.toPoint())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, to, to, QPointF(page->mapToGlobal(to.toPoint())), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page.get(), &press);
    QCOMPARE(grabbed.count(), 1);
    QVERIFY(table->item(1, 0)->isSelected());
    QApplication::sendEvent(page.get(), &move);
    QApplication::sendEvent(page.get(), &up);
    QCOMPARE(released.count(), 1);

    // The cell took the point's new x, rounded to one decimal; the statistics show it.
    const QString moved = table->cellText(1, 0);
    QVERIFY2(moved != QStringLiteral("3"), qPrintable(moved));
    const double x = doc->columns[0].cellForRow(1).value;
    QCOMPARE(x * 10, std::floor(x * 10 + 0.5));
    QCOMPARE(moved.toDouble(), x);
    const QString sum = QString::number(2 + x + 4);
    QVERIFY2(columnShowing(w->statTable(), QStringLiteral("3"), sum) >= 0, qPrintable(sum));
    QCOMPARE(stack->currentGroup(), groups + 1);

    page->undo();
    table->rebuildGrid();
    QCOMPARE(table->cellText(1, 0), QStringLiteral("3"));
    w->setDocument(nullptr, true);
}

// The graph pane dragged shut and open again: the thumbnails drawn meanwhile (a dialog
// over the window repaints the film strip) show the pages whole, as they were before the
// drag, not as the low strip the pane passed through.
void TestPanes::thumbnailsWhileThePaneIsShut()
{
    TbnTest::AnsweredWindow one;
    one.w.newGraphic();
    const QStringList values = {"1", "2", "2", "3", "3", "3"};
    for (int i = 0; i < 2; ++i) {
        TabulonWidget *page = one.w.document()->pageAt(i);
        KvOptionDataSet &series = page->document()->options.dataSets[0];
        series.graphType = i == 0 ? TbnGraphType::histogram : TbnGraphType::dotPlot;
        series.columns[0] = 0;
        for (int r = 0; r < values.size(); ++r)
            page->document()->columns[0].setText(r, values.at(r));
        page->updateAll();
    }
    one.w.resize(1200, 900);
    one.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&one.w));
    KvGraphicThumbnails *strip = one.w.filmStrip->thumbnails();
    QTRY_VERIFY(strip->isVisible());
    TbnRightHandPane *right = one.w.panes()->rightHandPane();
    TabulonWidget *shown = one.current();
    QTRY_VERIFY(KvGraphicBase::hasRoom(shown->size()));
    const QList<int> open = right->sizes();
    strip->repaint();
    const QImage before = TbnTest::onScreen(strip);

    // Dragged shut, the pane passes through its lowest height on its way down.
    const int lowest = right->graphPane()->minimumSizeHint().height();
    QVERIFY(lowest < shown->height());
    QTest::mousePress(right->handle(1), Qt::LeftButton);
    right->setSizes({open.at(0) + open.at(1) - lowest, lowest});
    QTRY_COMPARE(shown->height(), lowest);
    right->setSizes({open.at(0) + open.at(1), 0});
    QTRY_VERIFY(!KvGraphicBase::hasRoom(shown->size()));
    QTest::mouseRelease(right->handle(1), Qt::LeftButton);
    strip->repaint();
    QCOMPARE(TbnTest::onScreen(strip), before);

    right->setSizes(open);
    QTRY_VERIFY(KvGraphicBase::hasRoom(shown->size()));
    QCoreApplication::processEvents();
    QCOMPARE(TbnTest::onScreen(strip), before);

    // Dragged to a lower height that still has room and let go there: the page outside
    // the pane takes the size the pane is left at, as its thumbnail and its print do.
    TabulonWidget *other = one.w.document()->pageAt(0) == shown ? one.w.document()->pageAt(1)
                                                                : one.w.document()->pageAt(0);
    const QSize openSize = shown->size();
    QCOMPARE(other->size(), openSize);
    QTest::mousePress(right->handle(1), Qt::LeftButton);
    right->setSizes({open.at(0) + 100, open.at(1) - 100});
    QTRY_VERIFY(shown->height() < openSize.height());
    QVERIFY(KvGraphicBase::hasRoom(shown->size()));
    QCOMPARE(other->size(), openSize); // not while the edge is held
    QTest::mouseRelease(right->handle(1), Qt::LeftButton);
    QTRY_COMPARE(other->size(), shown->size());
}

void TestPanes::picturesKeepTheShapeLastShown_data()
{
    // What the user does to the graph pane's edges between a start and an end at which its
    // page was last shown at the pane's usual size: "stats" is the edge between the
    // statistics and the graph, "data" the edge between the data table and the graph;
    // "lowest" drags the first to the pane's smallest height, "narrow" the second to half
    // the page's width.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("printed flat, edge back, shut from the side")
        << QStringList{"stats lowest", "print", "stats usual", "data shut"};
    QTest::newRow("printed narrow, edge back, shut from the side")
        << QStringList{"data narrow", "print", "data usual", "data shut"};
    QTest::newRow("flat, shut, another page, opened again")
        << QStringList{"stats lowest", "stats shut", "page 2", "print", "stats usual"};
    QTest::newRow("shut from the usual height") << QStringList{"stats shut"};
    QTest::newRow("shut right after a print") << QStringList{"print", "stats shut"};
}

// Four pages, the first current, the graph pane at its usual size; its edges dragged with
// the mouse. Whatever sizes the pane passed through and whatever was printed meanwhile,
// the print, the PNG and SVG files, the copied picture and every thumbnail show the shape
// the page was last shown in: its widget size at the usual size of the pane.
void TestPanes::picturesKeepTheShapeLastShown()
{
    QFETCH(QStringList, steps);
    QTemporaryDir folder;
    TbnTest::AnsweredWindow one;
    const QStringList values = {"12", "15", "17", "20", "22", "25", "28", "30", "31", "35"};
    for (int row = 0; row < values.size(); ++row)
        TbnTest::typeInto(one.table(), row, 0, values.at(row));
    one.table()->setContextCell(0, 0);
    one.table()->quickGraph();
    KvGraphicCollection *pages = one.w.graphicCollection();
    pages->setTransparentPNG(false);
    one.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&one.w));
    // A window as large as the screen of the tests; each page keeps it as its window's size.
    one.w.resize(800, 600);
    QTRY_COMPARE(one.w.size(), QSize(800, 600));
    TbnMainWidget *panes = one.w.panes();
    TbnRightHandPane *right = panes->rightHandPane();
    QTRY_VERIFY(KvGraphicBase::hasRoom(one.current()->size()));
    // The statistics dragged out of the way leave the graph pane room to be made lower in
    // that window: the size the pane is left at is its usual size. Each page is shown at
    // it as it is added.
    dragEdge(right, EdgeTo::Extent, right->height());
    QTRY_COMPARE(right->statTable()->height(), 0);
    for (int i = 0; i < 3; ++i)
        one.w.newCopyGraphic();
    QCOMPARE(pages->count(), 4);
    KvGraphicThumbnails *strip = one.w.filmStrip->thumbnails();
    QTRY_VERIFY(strip->isVisible());
    // Each page shown once more now that the strip is there (it takes room from the panes
    // that the pages added first still had), the first again last.
    for (int i : {1, 2, 3, 0}) {
        one.w.filmStrip->selectGraphic(pages->graphicAt(i));
        QTRY_COMPARE(pages->currentIndex(), i);
        QTRY_VERIFY(KvGraphicBase::hasRoom(one.current()->size()));
        QCoreApplication::processEvents();
    }
    const int usualHeight = right->graphPane()->height();
    const int usualWidth = right->width();
    const QSize shape = one.current()->size();
    for (int i = 1; i < pages->count(); ++i)
        QCOMPARE(pages->graphicAt(i)->pictureSize(), shape);
    // Where the pane's edges were last let go with room while each page was shown; every
    // page was last shown at the usual size before the steps.
    QHash<KvGraphicBase *, QSize> letGo;

    int n = 0;
    const auto exported = [&](const QString &format) { return exportedPicture(one, folder, ++n, format); };
    const auto copied = [&] { return copiedPictureSize(pages); };
    // The pictures made while the page is shown in that shape.
    strip->repaint();
    const QImage stripShown = TbnTest::onScreen(strip);
    QVector<QImage> thumbnails;
    for (int i = 0; i < pages->count(); ++i)
        thumbnails << thumbnailInCell(stripShown, strip, i);
    const QSize png = QImage(exported(QStringLiteral("PNG"))).size();
    QVERIFY(!png.isEmpty());
    const QSize copy = copied();
    QVERIFY(!copy.isEmpty());

    for (const QString &step : steps) {
        TabulonWidget *page = one.current();
        if (step == QLatin1String("print")) {
            // A print is in the shape on screen, or while the pane is shut in the shape
            // the pane was last let go at with room while that page was shown.
            const QString mismatch = printNotInShape(page, letGo.value(page, shape));
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
            continue;
        }
        if (step == QLatin1String("page 2")) {
            const int x = int(strip->cellWidth * 1.5 - strip->scrollOffset);
            QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(x, strip->cellHeight / 2));
            QTRY_COMPARE(pages->currentIndex(), 1);
            continue;
        }
        const QStringList words = step.split(QLatin1Char(' '));
        const bool stats = words.at(0) == QLatin1String("stats");
        QSplitter *splitter = stats ? static_cast<QSplitter *>(right) : panes;
        if (words.at(1) == QLatin1String("lowest") || words.at(1) == QLatin1String("narrow")) {
            if (stats)
                dragEdge(splitter, EdgeTo::Lowest);
            else
                dragEdge(splitter, EdgeTo::Extent, usualWidth - shape.width() / 2);
            QVERIFY(KvGraphicBase::hasRoom(page->size()));
            QVERIFY(stats ? page->height() < shape.height() : page->width() < shape.width());
            letGo[page] = page->size();
        } else if (words.at(1) == QLatin1String("shut")) {
            dragEdge(splitter, EdgeTo::Shut);
            QTRY_VERIFY(!KvGraphicBase::hasRoom(page->size()));
        } else {
            dragEdge(splitter, EdgeTo::Extent, stats ? usualHeight : usualWidth);
            QTRY_COMPARE(page->size(), shape);
            letGo[page] = shape;
        }
    }

    TabulonWidget *page = one.current();
    const QString mismatch = printNotInShape(page, shape);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(QImage(exported(QStringLiteral("PNG"))).size(), png);
    // The SVG file is drawn at the page's size on screen in the units of the page.
    QSvgRenderer svg(exported(QStringLiteral("SVG")));
    QCOMPARE(svg.viewBox().size(), QSize(int(shape.width() / page->zoom()),
                                         int(shape.height() / page->zoom())));
    QCOMPARE(copied(), copy);
    // Every thumbnail the strip shows, without anything else repainting it (a repaint
    // would draw anew the thumbnails of another shape): as at the start for a page last
    // shown at the usual size, another for a page last shown in another shape.
    const auto thumbnailNotInShape = [&] {
        const QImage now = TbnTest::onScreen(strip);
        for (int i = 0; i < pages->count(); ++i) {
            const int x = int(double(strip->cellWidth) * i - strip->scrollOffset);
            const bool usual = letGo.value(pages->graphicAt(i), shape) == shape;
            if (x >= 0 && x + strip->cellWidth <= strip->width()
                && (thumbnailInCell(now, strip, i) == thumbnails.at(i)) != usual)
                return i + 1;
        }
        return 0;
    };
    QTRY_COMPARE(thumbnailNotInShape(), 0);
    QCOMPARE(one.answers.messages(), QStringList());
}

// Two pages, each shown in a window of its own size; the graph pane dragged shut on the
// second and the first chosen in the film strip, then the second again. Each page's print,
// PNG and SVG files, copied picture and thumbnail are in the shape that page was last shown
// in, never in the shape of the page shown before it; so are both thumbnails whichever page
// is current.
void TestPanes::eachPageInItsOwnShape()
{
    QTemporaryDir folder;
    TbnTest::AnsweredWindow one;
    TabulonCollection *pages = TbnTest::twoPagesOfTenValues(one.w, TbnGraphType::histogram, TbnGraphType::boxWhiskerH);
    QCOMPARE(pages->count(), 2);
    pages->setTransparentPNG(false);
    one.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&one.w));
    TbnRightHandPane *right = one.w.panes()->rightHandPane();
    KvGraphicThumbnails *strip = one.w.filmStrip->thumbnails();
    QTRY_VERIFY(strip->isVisible());
    // The statistics out of the way: the graph pane has room in a low window too.
    dragEdge(right, EdgeTo::Extent, right->height());
    QTRY_COMPARE(right->statTable()->height(), 0);

    const auto choose = [&](int i) {
        const int x = int(strip->cellWidth * (i + 0.5) - strip->scrollOffset);
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(x, strip->cellHeight / 2));
        QTRY_COMPARE(pages->currentIndex(), i);
        QCoreApplication::processEvents();
    };
    // Each page's window: a narrow one for the first, a wide one for the second (as
    // high as the window can be made with the film strip shown).
    QSize shapes[2];
    QSize windows[2] = {QSize(560, 600), QSize(760, 600)};
    for (int i : {0, 1}) {
        choose(i);
        one.w.resize(windows[i]);
        QTest::qWait(50);
        windows[i] = one.w.size();
        QTRY_VERIFY(KvGraphicBase::hasRoom(pages->pageAt(i)->size()));
        QCoreApplication::processEvents();
    }

    int n = 0;
    const auto exported = [&](const QString &format) { return exportedPicture(one, folder, ++n, format); };
    const auto copied = [&] { return copiedPictureSize(pages); };
    const auto cells = [&] {
        strip->scrollOffset = 0;
        strip->repaint();
        const QImage now = TbnTest::onScreen(strip);
        return QVector<QImage>{thumbnailInCell(now, strip, 0), thumbnailInCell(now, strip, 1)};
    };

    // Each page shown in its window: the shape, and the pictures made in it.
    QSize png[2], copy[2];
    QImage thumbnail[2];
    for (int i : {1, 0}) {
        choose(i);
        TabulonWidget *page = pages->pageAt(i);
        QTRY_COMPARE(one.w.size(), windows[i]);
        QTRY_VERIFY(KvGraphicBase::hasRoom(page->size()));
        QCoreApplication::processEvents();
        shapes[i] = page->size();
        png[i] = QImage(exported(QStringLiteral("PNG"))).size();
        QVERIFY(!png[i].isEmpty());
        copy[i] = copied();
        QVERIFY(!copy[i].isEmpty());
        thumbnail[i] = cells().at(i);
    }
    // The two shapes differ well beyond a pixel's rounding.
    const double tall = double(shapes[0].width()) / shapes[0].height();
    const double wide = double(shapes[1].width()) / shapes[1].height();
    QVERIFY2(wide > 1.3 * tall, qPrintable(QStringLiteral("%1 x %2 and %3 x %4")
                                               .arg(shapes[0].width()).arg(shapes[0].height())
                                               .arg(shapes[1].width()).arg(shapes[1].height())));
    QVERIFY(cells().at(0) != thumbnail[1]);

    // The second page again, its graph pane dragged shut.
    choose(1);
    QTRY_COMPARE(pages->pageAt(1)->size(), shapes[1]);
    dragEdge(right, EdgeTo::Shut);
    QTRY_VERIFY(!KvGraphicBase::hasRoom(pages->pageAt(1)->size()));

    for (int i : {0, 1}) {
        choose(i);
        TabulonWidget *page = pages->pageAt(i);
        QTRY_COMPARE(one.w.size(), windows[i]);
        QVERIFY(!KvGraphicBase::hasRoom(page->size()));
        const QString mismatch = printNotInShape(page, shapes[i]);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(i + 1) + mismatch));
        QCOMPARE(QImage(exported(QStringLiteral("PNG"))).size(), png[i]);
        QSvgRenderer svg(exported(QStringLiteral("SVG")));
        QCOMPARE(svg.viewBox().size(), QSize(int(shapes[i].width() / page->zoom()),
                                             int(shapes[i].height() / page->zoom())));
        QCOMPARE(copied(), copy[i]);
        const QVector<QImage> now = cells();
        QVERIFY2(now.at(0) == thumbnail[0], "thumbnail of page 1");
        QVERIFY2(now.at(1) == thumbnail[1], "thumbnail of page 2");
    }
    QCOMPARE(one.answers.messages(), QStringList());
}

void TestPanes::mainWindowFollowsTheCurrentPage()
{
    Tabulon3 window;
    window.setArguments({});
    window.initialize();
    TbnMainWidget *panes = window.panes();
    QVERIFY(panes);
    QCOMPARE(window.centralWidget(), static_cast<QWidget *>(panes));
    QCOMPARE(window.document()->currentViewWidget(), static_cast<QWidget *>(panes));

    // The first page is current in every pane.
    auto *first = qobject_cast<TabulonWidget *>(window.document()->currentGraphic());
    QVERIFY(first);
    QCOMPARE(panes->currentPage(), first);
    QCOMPARE(panes->dataTable()->graphic(), first);

    window.newGraphic();
    auto *second = qobject_cast<TabulonWidget *>(window.document()->currentGraphic());
    QVERIFY(second && second != first);
    QCOMPARE(panes->graphPane()->currentPage(), second);

    window.changeSelection(first);
    QCOMPARE(panes->currentPage(), first);
    QCOMPARE(panes->statTable()->document(), first->document());

    // Undo and redo in the window rebuild the data table from the page's columns.
    first->document()->columns[1].setText(0, QStringLiteral("42"));
    emit window.undoRedoCalled();
    QCOMPARE(panes->dataTable()->cellText(0, 1), QStringLiteral("42"));

    // Removing the current page shows the one that stays current.
    window.changeSelection(second);
    window.deleteGraphic(second);
    QCOMPARE(panes->currentPage(), first);
    QCOMPARE(panes->graphPane()->currentPage(), first);
    QVERIFY(!second->parentWidget());
    delete second;

    // Closing the document hides the panes and leaves no page in them. The deletion
    // changed the document, so closing asks to save it first.
    QPointer<TabulonWidget> guard(first);
    TbnTest::DialogResponder answers;
    answers.setDefaultMessageAnswer(QMessageBox::No);
    QVERIFY(window.fileClose());
    QCOMPARE(answers.messages().size(), 1);
    QVERIFY(!guard);
    QVERIFY(!panes->currentPage());
    QVERIFY(!panes->graphPane()->currentPage());
    QVERIFY(panes->dataPane()->isHidden());
    QVERIFY(panes->rightHandPane()->isHidden());

    // A new page shows them again.
    window.newGraphic();
    QVERIFY(!panes->dataPane()->isHidden());
    QVERIFY(panes->currentPage());
}

void TestPanes::openedDocumentReachesThePanes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("panes.tnd"));
    TbnTest::DialogResponder answers;
    answers.setDefaultMessageAnswer(QMessageBox::No);

    Tabulon3 window;
    window.setArguments({});
    window.initialize();
    TbnMainWidget *panes = window.panes();
    typeInto(panes->dataTable(), 0, 0, QStringLiteral("5"));
    typeInto(panes->dataTable(), 1, 0, QStringLiteral("9"));
    QVERIFY(window.saveFile(path));

    // Opening replaces every page: the panes let the old one go and show the new one.
    QPointer<TabulonWidget> old(panes->currentPage());
    window.openFile(path);
    QVERIFY(!old);
    auto *opened = qobject_cast<TabulonWidget *>(window.document()->currentGraphic());
    QVERIFY(opened);
    QCOMPARE(panes->currentPage(), opened);
    QCOMPARE(panes->graphPane()->currentPage(), opened);
    QCOMPARE(panes->dataTable()->cellText(1, 0), QStringLiteral("9"));
    // The statistics of column A come when the cursor enters it.
    panes->dataTable()->setCurrentCell(2, 0);
    QVERIFY(columnShowing(panes->statTable(), QStringLiteral("2"), QStringLiteral("14")) >= 0);

    // A file that cannot be read leaves the panes on the open page.
    window.openFile(dir.filePath(QStringLiteral("missing.tnd")));
    QCOMPARE(panes->currentPage(), opened);
}

void TestPanes::shownPageStaysInTheGraphPane_data()
{
    QTest::addColumn<QString>("how"); // how the pages come into the shown window
    QTest::newRow("connect, new companion") << "connect";
    QTest::newRow("connect, existing companion") << "connect existing";
    QTest::newRow("connect, companion's save failed") << "connect full";
    QTest::newRow("open") << "open";
    QTest::newRow("merge") << "merge";
}

// However the pages came into a shown window away from the screen's corner, the page shown
// sits in the graph pane right of the control toolbar and fills the rest of it: it is not
// moved by the window's position nor sized as the whole window.
void TestPanes::shownPageStaysInTheGraphPane()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString word = dir.filePath(QStringLiteral("report.docx"));
    const QString other = dir.filePath(QStringLiteral("other.tnd"));
    TbnTest::writeBytes(word, "w");
    saveDocument(word + QStringLiteral("tnd0000.temp"), {QStringLiteral("Extracted 1")});
    saveDocument(word + QStringLiteral("tnd0001.temp"), {QStringLiteral("Extracted 2")});
    if (how == QLatin1String("connect existing"))
        saveDocument(word + QStringLiteral(".tnd"), {QStringLiteral("Kept")});
    saveDocument(other, {QStringLiteral("One"), QStringLiteral("Two")});

    TbnTest::DialogResponder answers;
    answers.setDefaultMessageAnswer(QMessageBox::No);
    Tabulon3 window;
    window.setArguments({});
    window.initialize();
    window.move(240, 160);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KvGraphicBase *const own = window.document()->currentGraphic();

    if (how.startsWith(QLatin1String("connect"))) {
        const bool full = how.endsWith(QLatin1String("full"));
        {
            TbnTest::FileSizeLimit limit(full ? 64 : qint64(1) << 30);
            QVERIFY(limit.isSet());
            window.openRelatedFile(word);
        }
        const QStringList said = answers.messages();
        QCOMPARE(std::any_of(said.cbegin(), said.cend(),
                             [](const QString &m) { return m.startsWith(QLatin1String("Cannot write file")); }),
                 full);
    } else if (how == QLatin1String("open")) {
        window.openFile(other);
    } else {
        window.mergeFile(other, false);
    }
    // A companion that could not be written leaves the window its own page, put back.
    if (how == QLatin1String("connect full"))
        QCOMPARE(window.document()->currentGraphic(), own);
    else
        QVERIFY(window.document()->count() >= 2);
    // The window is where the document put it, well away from the screen's left edge.
    QVERIFY(window.geometry().x() > 100);

    TbnGraphPane *pane = window.panes()->graphPane();
    TabulonWidget *page = pane->currentPage();
    QVERIFY(page);
    QCOMPARE(static_cast<KvGraphicBase *>(page), window.document()->currentGraphic());
    QCOMPARE(page->parentWidget(), static_cast<QWidget *>(pane));
    // Toolbar at the left, then 2 pixels, then the page to the pane's right and bottom edges.
    const QRect bar = pane->controlToolbar()->geometry();
    QCOMPARE(bar.topLeft(), QPoint(0, 0));
    const QRect expected(bar.right() + 1 + 2, 0, pane->width() - bar.width() - 2, pane->height());
    QCOMPARE(page->geometry(), expected);
    // Nor does it come later, once the window has done its pending work.
    QCoreApplication::processEvents();
    QCOMPARE(page->geometry(), expected);
}

// Whenever another page becomes current, the statistics table shows that page's own
// statistics at once, as it does after an edit. The window is shown and the grid has a
// current cell, as when the user clicked one: emptying the grid for the next page then
// moves that cell off the grid.
void TestPanes::statisticsFollowTheCurrentPage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TbnTest::DialogResponder answers;
    answers.setDefaultMessageAnswer(QMessageBox::No);
    const QString twoPages = dir.filePath(QStringLiteral("two.tnd"));
    const QString onePage = dir.filePath(QStringLiteral("one.tnd"));
    {
        Tabulon3 source;
        source.setArguments({});
        source.initialize();
        source.newGraphic();
        TabulonCollection *pages = source.document();
        const QStringList first{"4", "6"}, second{"7", "9", "11"};
        for (int r = 0; r < first.size(); ++r)
            pages->pageAt(0)->document()->columns[0].setText(r, first.at(r));
        for (int r = 0; r < second.size(); ++r)
            pages->pageAt(1)->document()->columns[0].setText(r, second.at(r));
        QVERIFY(source.saveFile(twoPages));
        source.deleteGraphic(pages->pageAt(0));
        TabulonColumn3 &a = pages->pageAt(0)->document()->columns[0];
        a.setText(0, QStringLiteral("20"));
        a.setText(1, QString());
        a.setText(2, QString());
        QVERIFY(source.saveFile(onePage));
    }
    // By hand: 4, 6 have mean 5; 7, 9, 11 have mean 9; 20 alone has mean 20.
    const QString firstStats = QStringLiteral("2 / 5"), secondStats = QStringLiteral("3 / 9");

    // What a fresh start shows: column A with n 0.
    Tabulon3 fresh;
    fresh.setArguments({});
    fresh.initialize();
    const QString freshStats = countAndMean(fresh.panes()->statTable());
    QCOMPARE(freshStats.section(QLatin1Char('/'), 0, 0).trimmed(), QStringLiteral("0"));
    QCOMPARE(fresh.panes()->statTable()->columnCount(), 1);
    QCOMPARE(fresh.panes()->statTable()->horizontalHeaderItem(0)->text(), QStringLiteral("A"));

    Tabulon3 window;
    window.setArguments({});
    window.initialize();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TbnMainWidget *panes = window.panes();
    TbnStatTable *stats = panes->statTable();
    auto clickCell = [panes] { panes->dataTable()->setCurrentCell(1, 0); };

    clickCell();
    window.openFile(twoPages);
    TabulonCollection *pages = window.document();
    QCOMPARE(pages->count(), 2);
    QCOMPARE(countAndMean(stats), pages->currentGraphic() == pages->pageAt(0) ? firstStats : secondStats);

    // Each page switched to in the film strip, in turn, twice.
    auto *strip = window.findChild<KvFilmStrip *>();
    QVERIFY(strip);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i) {
            clickCell();
            strip->changeSelection(pages->pageAt(i));
            QCOMPARE(panes->currentPage(), pages->pageAt(i));
            QCOMPARE(countAndMean(stats), i == 0 ? firstStats : secondStats);
        }
    }

    // Each page's own statistics, by hand as above.
    QHash<KvGraphicBase *, QString> own{{pages->pageAt(0), firstStats}, {pages->pageAt(1), secondStats}};

    // A new page shows what a fresh start shows; a copy of a page shows the page's own.
    clickCell();
    window.newGraphic();
    QCOMPARE(countAndMean(stats), freshStats);
    QCOMPARE(stats->horizontalHeaderItem(0)->text(), QStringLiteral("A"));
    own.insert(pages->currentGraphic(), freshStats);
    clickCell();
    strip->changeSelection(pages->pageAt(1));
    window.newCopyGraphic();
    QCOMPARE(pages->count(), 4);
    QCOMPARE(countAndMean(stats), secondStats);
    own.insert(pages->currentGraphic(), secondStats);

    // The page that stays current after a deletion shows its own.
    clickCell();
    strip->changeSelection(pages->pageAt(0));
    window.deleteGraphic(pages->pageAt(0));
    QCOMPARE(pages->count(), 3);
    QCOMPARE(panes->currentPage(), pages->currentGraphic());
    QCOMPARE(countAndMean(stats), own.value(pages->currentGraphic()));

    // A merged file's page.
    clickCell();
    const int before = pages->count();
    window.mergeFile(onePage, false);
    QCOMPARE(pages->count(), before + 1);
    KvGraphicBase *merged = nullptr;
    for (int i = 0; i < pages->count(); ++i)
        if (!own.contains(pages->pageAt(i)))
            merged = pages->pageAt(i);
    QVERIFY(merged);
    own.insert(merged, QStringLiteral("1 / 20"));
    QCOMPARE(panes->currentPage(), pages->currentGraphic());
    QCOMPARE(countAndMean(stats), own.value(pages->currentGraphic()));

    // And every page once more, with an edit undone on the way.
    for (int i = 0; i < pages->count(); ++i) {
        clickCell();
        strip->changeSelection(pages->pageAt(i));
        QCOMPARE(countAndMean(stats), own.value(pages->pageAt(i)));
    }
    typeInto(panes->dataTable(), 0, 0, QStringLiteral("40"));
    QVERIFY(countAndMean(stats) != own.value(pages->currentGraphic()));
    window.editUndo();
    QCOMPARE(countAndMean(stats), own.value(pages->currentGraphic()));
}

// The data table shows each page from that page's own place: where the user left it, or
// from A1 for a page not shown before; never from where the page before was scrolled to.
void TestPanes::tableShowsEachPageFromItsOwnPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString threePages = dir.filePath(QStringLiteral("three.tnd"));
    {
        TbnTest::StartedWindow started;
        Tabulon3 &source = started.w;
        source.newGraphic();
        source.newGraphic();
        TabulonCollection *pages = source.document();
        QCOMPARE(pages->count(), 3);
        for (int r = 0; r < 30; ++r) {
            pages->pageAt(0)->document()->columns[0].setText(r, QString::number(r));
            // The third page has its data in A and B only.
            pages->pageAt(2)->document()->columns[0].setText(r, QString::number(r % 7));
            pages->pageAt(2)->document()->columns[1].setText(r, QString::number(r % 5));
        }
        QVERIFY(source.saveFile(threePages));
    }

    TbnTest::AnsweredWindow started;
    Tabulon3 &window = started.w;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openFile(threePages);
    TabulonCollection *pages = window.document();
    QCOMPARE(pages->count(), 3);
    auto *strip = window.findChild<KvFilmStrip *>();
    QVERIFY(strip);
    TbnDataTable *table = window.panes()->dataTable();
    QVERIFY(table->isVisible());
    // The column and the row at the top left of the grid.
    auto place = [table] { return QPoint(table->columnAt(0), table->rowAt(0)); };
    auto showPage = [&](int i) {
        strip->changeSelection(pages->pageAt(i));
        QCOMPARE(window.panes()->currentPage(), pages->pageAt(i));
    };
    auto scrollTo = [&](int column, int row) {
        table->horizontalScrollBar()->setValue(column);
        table->verticalScrollBar()->setValue(row);
        QCOMPARE(place(), QPoint(column, row));
    };
    const QPoint a1(0, 0), a16(0, 15), g41(6, 40);

    // The file opens on its third page, at A1; the user scrolls it down to row 16.
    QCOMPARE(pages->currentGraphic(), pages->pageAt(2));
    QCOMPARE(place(), a1);
    scrollTo(a16.x(), a16.y());

    // The first page, not shown before, starts at A1; the user scrolls it to G41.
    showPage(0);
    QCOMPARE(place(), a1);
    scrollTo(g41.x(), g41.y());

    // The third page comes back where it was left, with its data in A and B in sight.
    showPage(2);
    QCOMPARE(place(), a16);
    QVERIFY(table->viewport()->rect().contains(table->visualItemRect(table->item(15, 1))));
    QCOMPARE(table->item(15, 1)->text(), QStringLiteral("0"));

    // The second page was never shown: A1. The first is still at G41.
    showPage(1);
    QCOMPARE(place(), a1);
    showPage(0);
    QCOMPARE(place(), g41);

    // A new page starts at A1, and the first page keeps its place after it.
    window.newGraphic();
    QCOMPARE(pages->count(), 4);
    QCOMPARE(place(), a1);
    showPage(0);
    QCOMPARE(place(), g41);
}

namespace {

// Keys as the teacher types them, each to the widget that has the keyboard focus then
// ("\r" is Return).
void typeKeys(const QString &keys)
{
    for (const QChar c : keys) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (c == QLatin1Char('\r'))
            QTest::keyClick(focus, Qt::Key_Return);
        else
            QTest::keyClick(focus, c.toLatin1());
    }
}

} // namespace

// Delete, Backspace, Cut, Paste, Highlight and Mask change cells only where the teacher
// works: in the data table. Pressed with the focus in the statistics table, the graph or
// the film strip, they leave the cells selected in the data table as they were.
void TestPanes::cellKeysActOnlyInTheDataTable_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("a2");  // A2's text afterwards
    QTest::addColumn<int>("kind");    // A2's kind afterwards
    QTest::addColumn<QString>("n");   // A's statistics afterwards
    QTest::addColumn<QString>("sum");

    struct Key { const char *name; int key; int modifiers; };
    const Key keys[] = {
        { "Delete", Qt::Key_Delete, Qt::NoModifier },
        { "Backspace", Qt::Key_Backspace, Qt::NoModifier },
        { "Cut", Qt::Key_X, Qt::ControlModifier },
        { "Paste", Qt::Key_V, Qt::ControlModifier },
        { "Highlight", Qt::Key_B, Qt::ControlModifier },
        { "Mask", Qt::Key_M, Qt::ControlModifier },
    };
    // A1:A3 hold 2, 3, 4 (n 3, sum 9) with A2 selected; the clipboard holds 9.
    // In the data table: emptied (n 2, sum 6), 9 pasted over the 3 (n 3, sum 15),
    // highlighted (still counted), masked (n 2, sum 6).
    const QString inTable[][3] = {
        { "", "2", "6" }, { "", "2", "6" }, { "", "2", "6" },
        { "9", "3", "15" }, { "3", "3", "9" }, { "3", "2", "6" },
    };
    const int kindInTable[] = { TbnCellNormal, TbnCellNormal, TbnCellNormal, TbnCellNormal,
                                TbnCellHighlighted, TbnCellMasked };
    for (int k = 0; k < 6; ++k) {
        QTest::newRow(qPrintable(QStringLiteral("data table, %1").arg(keys[k].name)))
            << "table" << keys[k].key << keys[k].modifiers << inTable[k][0] << kindInTable[k]
            << inTable[k][1] << inTable[k][2];
        for (const char *where : { "statistics", "graph", "film strip" })
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(where, keys[k].name)))
                << where << keys[k].key << keys[k].modifiers << "3" << int(TbnCellNormal)
                << "3" << "9";
    }
}

void TestPanes::cellKeysActOnlyInTheDataTable()
{
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, a2);
    QFETCH(int, kind);
    QFETCH(QString, n);
    QFETCH(QString, sum);

    ShownWindow window;
    // A second page brings the film strip; the data go onto it, the current page.
    window.w.newGraphic();
    QVERIFY(window.showActive());
    TbnDataTable *table = window.table();
    TbnStatTable *stats = window.w.panes()->statTable();
    TabulonWidget *page = window.page();
    for (int r = 0; r < 3; ++r)
        typeInto(table, r, 0, QString::number(r + 2));
    clickCell(table, 1, 0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    QVERIFY(columnShowing(stats, QStringLiteral("3"), QStringLiteral("9")) >= 0);
    QApplication::clipboard()->setText(QStringLiteral("9"));

    if (where == QLatin1String("statistics")) {
        QTest::mouseClick(stats->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(stats));
    } else if (where == QLatin1String("graph")) {
        QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(QApplication::focusWidget() != table);
    } else if (where == QLatin1String("film strip")) {
        auto *strip = window.w.findChild<KvFilmStrip *>();
        QVERIFY(strip);
        QTRY_VERIFY(strip->isVisible());
        // Its corner, beside the thumbnails: the page shown stays.
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier,
                          QPoint(strip->width() - 2, strip->height() - 2));
        QTRY_VERIFY(QApplication::focusWidget() != table);
        QCOMPARE(window.page(), page);
    }
    // A click on the graph's background lets go of the selection; the cell is selected
    // again as a click on its point selects it, which leaves the focus where it is.
    if (!table->item(1, 0)->isSelected())
        table->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 0), true);
    QVERIFY(table->item(1, 0)->isSelected());
    QVERIFY(QApplication::focusWidget() != table || where == QLatin1String("table"));

    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(table->cellText(1, 0), a2);
    QCOMPARE(table->document()->columns[0].kindByte(1) & TbnCellKindMask, kind);
    QCOMPARE(columnTexts(table, 0, 3).at(0), QStringLiteral("2"));
    QCOMPARE(columnTexts(table, 0, 3).at(2), QStringLiteral("4"));
    QVERIFY2(columnShowing(stats, n, sum) >= 0, qPrintable(countAndMean(stats)));
}

// A value still in the cell editor is committed by Save, by a dialog, by a click into the
// statistics table and by the question on closing; the statistics show it at once, while
// the cell stays current, and after a dialog the keyboard is back in the table.
void TestPanes::committedValueReachesTheStatisticsAtOnce_data()
{
    QTest::addColumn<QString>("commit");
    QTest::newRow("save") << "save";
    QTest::newRow("about dialog") << "dialog";
    QTest::newRow("click into the statistics") << "click";
    QTest::newRow("closing, cancelled") << "close";
}

void TestPanes::committedValueReachesTheStatisticsAtOnce()
{
    QFETCH(QString, commit);

    TbnTest::DialogResponder answers;
    answers.setDefaultMessageAnswer(QMessageBox::Cancel);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ShownWindow window;
    QVERIFY(window.showActive());
    TbnDataTable *table = window.table();
    TbnStatTable *stats = window.w.panes()->statTable();
    clickCell(table, 0, 0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    // 3 and 4 entered, 5 typed into A3 without Return: n 2, mean 3.5 so far.
    typeKeys(QStringLiteral("3\r4\r5"));
    QVERIFY(table->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(countAndMean(stats), QStringLiteral("2 / 3.5"));

    if (commit == QLatin1String("save")) {
        QVERIFY(window.w.saveFile(folder.filePath(QStringLiteral("a.tnd"))));
    } else if (commit == QLatin1String("dialog")) {
        // A dialog shown over the window takes the keyboard, and the window's own again
        // when it closes: typing then goes on in the table.
        answers.setExecHandler([](QDialog *dialog) {
            dialog->show();
            dialog->activateWindow();
            if (QTest::qWaitForWindowActive(dialog))
                dialog->close();
            return int(QDialog::Rejected);
        });
        window.w.aboutAct->trigger();
        QCOMPARE(answers.dialogsRun(), 1);
        window.w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&window.w));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    } else if (commit == QLatin1String("click")) {
        QTest::mouseClick(stats->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(stats));
    } else {
        QVERIFY(!window.w.close());
        QCOMPARE(answers.messages().size(), 1);
    }

    QCOMPARE(table->cellText(2, 0), QStringLiteral("5"));
    QCOMPARE(table->currentRow(), 2);
    // 3, 4, 5: n 3, mean 4.
    QCOMPARE(countAndMean(stats), QStringLiteral("3 / 4"));
}

// Keys typed while the program is still busy after a generator, before the window is
// active again, each reach their cell in order: a dialog has just closed, the window
// manager has not yet given the window back, and the keys wait in the event queue.
void TestPanes::keysTypedWhileBusyReachTheirCells()
{
    TbnTest::DialogResponder answers;
    ShownWindow window;
    QVERIFY(window.showActive());
    TbnDataTable *table = window.table();
    // B1:B30 hold 1 to 30.
    for (int r = 0; r < 30; ++r)
        typeInto(table, r, 1, QString::number(r + 1));
    table->scrollTo(table->model()->index(19, 1));
    clickCell(table, 0, 11); // the generator writes into L
    table->scrollTo(table->model()->index(19, 1));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));

    QWindow *handle = window.w.windowHandle();
    QVERIFY(handle);
    // Another window has the keyboard while the keys are handled: the program's window
    // is not active again yet.
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    answers.setExecHandler([&](QDialog *dialog) {
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            return int(QDialog::Rejected);
        dialog->hide();
        elsewhere.show();
        elsewhere.activateWindow();
        if (!QTest::qWaitForWindowActive(&elsewhere))
            return int(QDialog::Rejected);
        // B20 clicked, then 7771 Return 7772 Return 7773 Return typed while the values
        // are still being made: the click and the keys wait for the window.
        const QPoint b20 = table->viewport()->mapTo(
            &window.w, table->visualRect(table->model()->index(19, 1)).center());
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
            QCoreApplication::postEvent(handle, new QMouseEvent(type, b20, handle->mapToGlobal(b20), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
        for (const QChar c : QStringLiteral("7771\r7772\r7773\r")) {
            const int key = c == QLatin1Char('\r') ? int(Qt::Key_Return) : int(c.unicode());
            QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
            QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
        }
        return int(QDialog::Accepted);
    });
    table->generatePDF();
    QCOMPARE(answers.dialogsRun(), 1);
    QVERIFY(!table->cellText(0, 11).isEmpty());
    QTRY_COMPARE(table->currentRow(), 22);
    QCOMPARE(QApplication::activeWindow(), &elsewhere);
    QCOMPARE(table->cellText(19, 1), QStringLiteral("7771"));
    QCOMPARE(table->cellText(20, 1), QStringLiteral("7772"));
    QCOMPARE(table->cellText(21, 1), QStringLiteral("7773"));
    const TabulonColumn3 &b = table->document()->columns[1];
    QCOMPARE(b.cellForRow(20).value, 7772.0);
    QCOMPARE(b.cellForRow(21).value, 7773.0);
    QCOMPARE(table->cellText(22, 1), QStringLiteral("23"));
}

// A histogram page whose titles take more room than the page has is never drawn upside
// down or mirrored: on screen and in an exported picture, a value higher up
// a scale is drawn higher (or further right), or the plot shrinks to nothing.
void TestPanes::planeRightWayRoundWhateverTheTitles_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("exported"); // else drawn as the graph pane draws it
    for (int points : { 12, 72 }) {
        QTest::newRow(qPrintable(QStringLiteral("%1 pt, on screen").arg(points))) << points << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 pt, exported").arg(points))) << points << true;
    }
}

void TestPanes::planeRightWayRoundWhateverTheTitles()
{
    QFETCH(int, points);
    QFETCH(bool, exported);

    ShownWindow window;
    window.w.resize(1000, 750);
    QVERIFY(window.showActive());
    TbnDataTable *table = window.table();
    TabulonWidget *page = window.page();
    // 1, 2, 2, 3, 3, 3, ... 7: counts 1 to 7.
    int row = 0;
    for (int v = 1; v <= 7; ++v)
        for (int k = 0; k < v; ++k)
            typeInto(table, row++, 0, QString::number(v));
    showOneSeries(table, TbnGraphTypes::histogram, 0);
    KvOptionTabulon3 &o = page->document()->options;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    o.title = QStringLiteral("Heights");
    o.General_TitleFont = o.General_AncillaryFont = o.General_LegendFont = font;
    for (KvOptionAxis *axis : { &o.plane.xAxis, &o.plane.yAxis }) {
        axis->NotateMid = QStringLiteral("Height\nof the plants\nin cm");
        axis->NotateEnd = QStringLiteral("h");
        axis->NotateMidFont = axis->NotateEndFont = axis->ScaleFont = font;
    }
    page->updateAll();

    if (!exported) {
        TbnRecordingDevice device(QSize(500, 380));
        drawPage(page, device);
    } else {
        std::unique_ptr<QImage> picture(window.w.graphicCollection()->currentImage(150, true, false));
        QVERIFY(picture && !picture->isNull());
    }
    auto *graph = dynamic_cast<TabulonGraphPlane *>(page->renderer());
    QVERIFY(graph);
    const KvPlane5 &plane = graph->plane;
    QVERIFY(plane.axisX && plane.axisY);
    for (double low = 0; low < 7; low += 1) {
        const KvPoint x1 = plane.dataToScreen(low, 0), x2 = plane.dataToScreen(low + 1, 0);
        const KvPoint y1 = plane.dataToScreen(1, low), y2 = plane.dataToScreen(1, low + 1);
        QVERIFY2(x2.x >= x1.x, qPrintable(QStringLiteral("x %1 at %2, x %3 at %4").arg(low).arg(x1.x).arg(low + 1).arg(x2.x)));
        QVERIFY2(y2.y <= y1.y, qPrintable(QStringLiteral("y %1 at %2, y %3 at %4").arg(low).arg(y1.y).arg(low + 1).arg(y2.y)));
    }
    // With ordinary titles the plot keeps its size.
    if (points == 12)
        QVERIFY2(plane.dataToScreen(1, 0).y - plane.dataToScreen(1, 7).y > 10,
                 qPrintable(QString::number(plane.dataToScreen(1, 0).y - plane.dataToScreen(1, 7).y)));
}

QTEST_MAIN(TestPanes)
#include "tst_panes.moc"
