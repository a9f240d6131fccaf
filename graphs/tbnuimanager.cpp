/*
 * Mouse handling here is a small state machine. A press drops the old selection, asks the page's
 * regionMap what lies under it, and sets either draggingPoint or selecting. Moves then act on
 * whichever flag is set, and a release clears both. Event positions go through pagePosition before
 * they meet the hit map or the band, so both work in page coordinates. A grabbed point is reported
 * by signals, while a finished band is turned into a cell selection in the document. Double clicks
 * stand apart from this state and only choose which editor to request.
 */
#include "tbnuimanager.h"

#include <QMouseEvent>
#include <QPainter>

#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnnumeric.h"

TbnUiManager::TbnUiManager()
{
    // Queued connections look up argument types by name, so the types carried by grabData and
    // moveData are registered before a signal is emitted.
    qRegisterMetaType<TbnRegionRec>("TbnRegionRec");
    qRegisterMetaType<KvPoint>("KvPoint");
}

void TbnUiManager::setContext(TabulonData3 *doc, TabulonWidget *p, TbnDataTableService *table,
                              KvUndoStack *stack)
{
    document = doc;
    page = p;
    dataTable = table;
    undoStack = stack;
}

QPoint TbnUiManager::pagePosition(const QPointF &widgetPos, double zoom)
{
    // The negated test also catches NaN, which would pass a plain "zoom <= 0" check. At zoom 2, a
    // widget position of (101, 50) becomes (50, 25).
    if (!(zoom > 0))
        zoom = 1;
    return QPoint(tbnTruncToInt(widgetPos.x() / zoom), tbnTruncToInt(widgetPos.y() / zoom));
}

bool TbnUiManager::mousePress(QMouseEvent *event, TabulonWidget *p)
{
    if (!event || !p)
        return false;
    buttonDown = true;
    draggingPoint = false;
    selecting = false;
    pressGlobalPos = event->globalPos();
    pressPos = currentPos = pagePosition(event->localPos(), p->zoom());
    moved = false;

    if (document)
        document->clearTableSelection();
    selectedRegions.clear();
    emit startSelect();

    // The branch calls first() on the list, so it depends on hitTest returning true only after
    // adding a region.
    if (p->regionMap.hitTest(pressPos, selectedRegions)) {
        draggingPoint = true;
        if (document)
            document->selectRegionCells(selectedRegions);
        emit grabData(selectedRegions.first());
    } else {
        selecting = true;
        rubberBand = QRect(pressPos, QSize(0, 0));
    }
    return true;
}

bool TbnUiManager::mouseMove(QMouseEvent *event, TabulonWidget *p, KvUndoStack *)
{
    if (!event || !p)
        return false;
    currentPos = pagePosition(event->localPos(), p->zoom());
    moved = true;
    if (draggingPoint) {
        if (!selectedRegions.isEmpty())
            emit moveData(selectedRegions.first(), p->screenToData(QPointF(currentPos)));
        return true;
    }
    if (selecting) {
        // Only this corner follows the mouse; the press corner stays. Dragging up or left
        // therefore gives a negative width or height, which is why the band is normalized before
        // it is used.
        rubberBand.setBottomRight(currentPos);
        emit drawSelect();
        return true;
    }
    // Hovering changes nothing that is drawn: asking for a repaint here would redraw the
    // whole graph on every movement of the mouse.
    return false;
}

bool TbnUiManager::mouseRelease(QMouseEvent *, TabulonWidget *p, KvUndoStack *)
{
    buttonDown = false;
    if (draggingPoint) {
        emit releaseData();
    } else if (selecting && p) {
        // A band replaces the list with what it encloses, whereas after a drag the list keeps the
        // grabbed regions.
        selectedRegions.clear();
        p->regionMap.regionsWithin(rubberBand.normalized(), selectedRegions);
        if (document)
            document->selectRegionCells(selectedRegions);
        emit releaseData();
    }
    draggingPoint = false;
    selecting = false;
    return true;
}

bool TbnUiManager::mouseDoubleClick(QMouseEvent *event, TabulonWidget *p, KvUndoStack *stack)
{
    // Before the first drawing the page's context is unknown, and so is its hit map.
    if (!event || !p || !page || !document || !stack)
        return false;
    const QPoint pos = pagePosition(event->localPos(), p->zoom());
    TbnRegionList hit;
    if (p->regionMap.hitTest(pos, hit)) {
        if (document->isPieOrDividedBar())
            emit editPoint(hit.first().point);
        else
            emit editDataset(hit.first().dataSet);
        return true;
    }
    const int region = p->regionMap.planeRegionAt(pos);
    // The listed regions go to the title editor and 16 opens nothing, yet still counts as handled.
    // Any other value planeRegionAt returns goes to the plane editor.
    switch (region) {
    case 0:
    case 8:
    case 9:
    case 13:
    case 14:
        emit editTitle(region);
        break;
    case 16:
        break;
    default:
        emit editPlane(region);
        break;
    }
    return true;
}

void TbnUiManager::paintSelection(QPainter *painter)
{
    if (!painter || !selecting)
        return;
    painter->save();
    painter->setPen(QPen(QColor(0, 128, 0, 128), 1));
    painter->setBrush(QBrush(QColor(100, 255, 100, 50)));
    painter->drawRect(rubberBand.normalized());
    painter->restore();
}
