/*
 * Shows a graph page: it keeps a renderer that fits the current series' graph type, lets it draw
 * the document, and passes mouse events to the manager. Each drawing hands the renderer the region
 * map and then gives the manager its document, table and undo stack, so both work on the same
 * state. Edits the manager reports come back through handled(), which marks the page modified and
 * refreshes it. The stream operators write and read the page as a tagged block whose field order
 * must agree on both sides.
 */
#include "tabulonwidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "kvstreamcheck.h"
#include "kvtrianglegraph.h"
#include "kvundo.h"
#include "kvstemleafgraph.h"
#include "tabulondata3.h"
#include "tabulongraphbacktoback.h"
#include "tabulongraphbar.h"
#include "tabulongraphdividedbar.h"
#include "tabulongraphpie.h"
#include "tabulongraphplane.h"
#include "tbnuimanager.h"

// Both texts are stored in the document file and compared on reading, so changing either makes
// existing files unreadable as pages.
const QString TabulonWidget::Tag = QStringLiteral("TabulonWidget");
const QString TabulonWidget::ClosingTag = QStringLiteral("/TabulonWidget/");

TabulonWidget::TabulonWidget(bool createUndoStack, bool createDocument, double zoom, QWidget *parent)
    : KvGraphicBase(parent)
{
    // A new page keeps the page base's zoom until the collection sets one.
    Q_UNUSED(zoom)
    if (createUndoStack)
        KvGraphicBase::createUndoStack();
    // Without createDocument the pointer stays null: renderGraph() then draws nothing and
    // copyDocumentFrom() does nothing.
    if (createDocument)
        doc = new TabulonData3;
    ownsDocument = createDocument;
    manager = new TbnUiManager;
    setAutoSize(true);
    // With this policy Qt delivers right-button events to the mouse handlers, and
    // mouseReleaseEvent() acts on them. Tracking brings move events in even while no button is
    // held.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

// The renderer and the manager were both handed the document, so they go before it. A document the
// page did not create is left alone.
TabulonWidget::~TabulonWidget()
{
    delete graph;
    graph = nullptr;
    delete manager;
    manager = nullptr;
    if (ownsDocument)
        delete doc;
    doc = nullptr;
    regionMap.regions.clear();
    regionMap.regions.squeeze();
}

// The caller owns the new renderer. The bar and column types get renderers of their own here, not
// the plain TabulonGraphPlane.
TabulonGraphBase *TabulonWidget::createRenderer(int type)
{
    switch (type) {
    case TbnGraphType::backToBackHistogram:
        return new TabulonGraphBackToBack;
    case TbnGraphType::barGraph:
        return new TabulonGraphBar;
    case TbnGraphType::columnGraph:
        return new TabulonGraphColumn;
    case TbnGraphType::stackedBarGraph:
        return new TabulonGraphBarStacked;
    case TbnGraphType::stackedColumnGraph:
        return new TabulonGraphColumnStacked;
    case TbnGraphType::pieGraph:
        return new TabulonGraphPie;
    case TbnGraphType::dividedBarGraph:
        return new TabulonGraphDividedBar;
    case TbnGraphType::triangleGraph:
        return new KvTriangleGraph;
    case TbnGraphType::stemLeafPlot:
        return new KvStemLeafGraph;
    case TbnGraphType::boxWhiskerH:
    case TbnGraphType::lineGraph:
    case TbnGraphType::scattergraph:
    case TbnGraphType::dotPlot:
    case TbnGraphType::histogram:
    case TbnGraphType::cumFrequency:
    case TbnGraphType::freqPolygon:
    case TbnGraphType::residualsGraph:
    case TbnGraphType::boxWhiskerV:
    case TbnGraphType::stackedFreqPolygon:
    case TbnGraphType::stackedHistogram:
    case TbnGraphType::cumHistogram:
    case TbnGraphType::stackedCumHistogram:
    case TbnGraphType::linkGraphH:
    case TbnGraphType::linkGraphV:
        return new TabulonGraphPlane;
    default:
        // Pie, divided bar, stem-and-leaf and triangle have renderers of their own;
        // 15 and unknown types have none.
        return nullptr;
    }
}

void TabulonWidget::render(QPainter *painter, QRect rect)
{
    renderGraph(painter, rect);
}

void TabulonWidget::renderGraph(QPainter *painter, QRect rect)
{
    if (!doc || !painter)
        return;
    const QRect r = rect.normalized();
    setLogicalRect(r);
    // Room for the hit regions of a large graph is made when the page is first drawn: a
    // page read from a file and never shown needs none.
    if (regionMap.regions.capacity() < ReservedRegions)
        regionMap.regions.reserve(ReservedRegions);

    const int type = doc->options.currentDataSet()->graphType;
    // Only a change of type replaces the renderer; otherwise it lives on from drawing to drawing
    // with its last layout, which screenToData() needs.
    if (type != graphType) {
        delete graph;
        graph = nullptr;
        graphType = type;
    }
    if (!graph) {
        graph = createRenderer(type);
        // A type without a renderer leaves the pointer null, so each drawing tries again and shows
        // the notice. The map is cleared here because no renderer's draw() runs to do it, and old
        // hit regions would outlive their graph.
        if (!graph) {
            regionMap.clear();
            painter->drawText(10, 50, QStringLiteral("Graph Type Not Implemented"));
            return;
        }
    }
    graph->setData(doc);
    graph->draw(painter, r, &regionMap, layoutOnly);

    // The context is renewed at each drawing, and the selection is painted after the graph so that
    // it lies on top.
    manager->setContext(doc, this, doc->dataTable(), undoStack());
    manager->paintSelection(painter);
}

void TabulonWidget::paintThumbnail(QPainter *painter, QColor background, int x, int y, int w, int h)
{
    if (!painter)
        return;
    // Saved here and put back at the end, because rendering sets the logical rectangle to whatever
    // it is given and a thumbnail must not leave its own size behind.
    const QRect saved = storedLogicalRect();
    painter->resetTransform();
    painter->setBrush(background);
    painter->setPen(background);
    painter->drawRect(x, y, w, h);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Without an image the cell keeps the plain background just painted.
    if (QImage *image = thumbnail(w, h))
        painter->drawImage(QRect(x, y, w, h), *image);
    setLogicalRect(saved);
}

// Until a renderer exists, that is before the first drawing or for a type without one, the answer
// is the origin.
KvPoint TabulonWidget::screenToData(QPointF p)
{
    return graph ? graph->screenToData(p) : KvPoint(0, 0);
}

// Copies the contents and keeps this page's own document object, so pointers to it and its
// ownership stay valid. Marking the page modified and repainting it are left to the caller.
void TabulonWidget::copyDocumentFrom(TabulonWidget *other)
{
    if (!other || !other->doc || !doc || other == this)
        return;
    doc->assign(*other->doc);
    if (graph)
        graph->setData(doc);
}

void TabulonWidget::handled(bool done)
{
    if (!done)
        return;
    setModified(true);
    updateAll();
}

// Without an undo stack, presses, releases and double clicks are accepted but change nothing.
void TabulonWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (undoStack() && event->button() == Qt::LeftButton && manager->mousePress(event, this)) {
        event->accept();
        handled(true);
    }
}

void TabulonWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!undoStack())
        return;
    // Releasing the right button takes the same path as a left double click.
    if (event->button() == Qt::RightButton)
        handled(manager->mouseDoubleClick(event, this, undoStack()));
    else if (event->button() == Qt::LeftButton)
        handled(manager->mouseRelease(event, this, undoStack()));
}

void TabulonWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (undoStack() && event->button() == Qt::LeftButton)
        handled(manager->mouseDoubleClick(event, this, undoStack()));
}

// Unlike the other handlers this one works without an undo stack and does not mark the page
// modified: a move asks only for a repaint.
void TabulonWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (manager->mouseMove(event, this, undoStack())) {
        update();
        emit needUpdate();
    }
}

// Ignoring the event lets Qt pass the key on to the parent widget.
void TabulonWidget::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}

void TabulonWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
}

QDataStream &operator<<(QDataStream &out, const TabulonWidget &page)
{
    out << TabulonWidget::Tag << TabulonWidget::Version;
    if (page.document()) {
        out << *page.document();
    } else {
        // The reader expects a document block in every page of this version, so a page without a
        // document writes an empty one.
        TabulonData3 empty;
        out << empty;
    }
    out << page.windowRect() << TabulonWidget::ClosingTag;
    return out;
}

QDataStream &operator>>(QDataStream &in, TabulonWidget &page)
{
    QString tag;
    readStringChecked(in, tag);
    if (in.status() == QDataStream::Ok && tag.isEmpty()) {
        // No writer leaves a page without its tag: these are zeros (or noise) where a page
        // must begin, as in a file whose tail was overwritten. Reading on would make an
        // empty page out of them.
        in.setStatus(QDataStream::ReadCorruptData);
    } else if (in.status() == QDataStream::Ok && tag == TabulonWidget::Tag) {
        quint8 version = 0;
        in >> version;
        // Pages below version 3 hold neither document nor geometry, so after the version only the
        // closing text is read.
        const bool withDocument = in.status() == QDataStream::Ok && version >= 3;
        if (withDocument) {
            if (page.document()) {
                in >> *page.document();
            } else {
                // The block must still be read to bring the stream to the geometry, even though
                // this page has nowhere to keep it.
                TabulonData3 skipped;
                in >> skipped;
            }
            QRect geometry;
            in >> geometry;
            // After a failed read the rectangle may not be the stored one, so the page keeps the
            // geometry it had.
            if (in.status() == QDataStream::Ok)
                page.setWindowRect(geometry);
        }
        QString closing;
        readStringChecked(in, closing);
        // A page with its document always ends in its own closing tag; any other text there
        // means the bytes read as the page were not the page (a zero-filled tail reads as
        // empty columns up to here). The older pages without a document are taken as
        // they come.
        if (withDocument && in.status() == QDataStream::Ok && closing != TabulonWidget::ClosingTag)
            in.setStatus(QDataStream::ReadCorruptData);
    }
    page.updateAll();
    return in;
}
