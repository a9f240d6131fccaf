#ifndef TBNUIMANAGER_H
#define TBNUIMANAGER_H

#include <QObject>
#include <QPoint>
#include <QRect>

#include "kvpoint.h"
#include "tbnregionmap.h"

class KvUndoStack;
class QMouseEvent;
class QPainter;
class TabulonData3;
class TabulonWidget;
class TbnDataTableService;

// Turns the mouse events of a graph page into editing: a press on a drawn point grabs
// it for dragging, a press elsewhere starts a rubber band that selects the table cells
// behind the points inside it, and a double click asks for the editor that fits the
// place clicked. It works on the hit map of the page's last drawing and reports
// through signals; the page hands it its context at every drawing.
class TbnUiManager : public QObject
{
    Q_OBJECT
public:
    TbnUiManager();

    void setContext(TabulonData3 *document, TabulonWidget *page, TbnDataTableService *dataTable,
                    KvUndoStack *undoStack);

    // Each returns true when it handled the event; a move reports handling only while
    // a point is dragged or a band drawn, since only then the page must repaint.
    bool mousePress(QMouseEvent *event, TabulonWidget *page);
    bool mouseMove(QMouseEvent *event, TabulonWidget *page, KvUndoStack *undoStack);
    bool mouseRelease(QMouseEvent *event, TabulonWidget *page, KvUndoStack *undoStack);
    bool mouseDoubleClick(QMouseEvent *event, TabulonWidget *page, KvUndoStack *undoStack);
    // Draws the rubber band while one is being drawn.
    void paintSelection(QPainter *painter);

    // The event position in page coordinates: divided by the page's zoom, truncated.
    static QPoint pagePosition(const QPointF &widgetPos, double zoom);

    TabulonData3 *document = nullptr;
    TabulonWidget *page = nullptr;
    TbnDataTableService *dataTable = nullptr;
    KvUndoStack *undoStack = nullptr;
    bool buttonDown = false;
    bool draggingPoint = false;
    bool moved = false;
    bool selecting = false;
    TbnRegionList selectedRegions;
    QRect rubberBand;
    QPoint pressPos;
    QPoint currentPos;
    QPoint pressGlobalPos;

signals:
    void editPlane(int region);
    void editTitle(int region);
    void editDataset(int dataSet);
    void editPoint(int point);
    void grabData(TbnRegionRec region);
    void moveData(TbnRegionRec region, KvPoint data);
    void releaseData();
    void startSelect();
    void drawSelect();
};

#endif
