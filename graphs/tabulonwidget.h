#ifndef TABULONWIDGET_H
#define TABULONWIDGET_H

#include <QDataStream>
#include <QPointF>

#include "kvgraphicbase.h"
#include "kvpoint.h"
#include "tbnregionmap.h"

class TabulonData3;
class TabulonGraphBase;
class TbnUiManager;

// One graph page: owns its page document (when it created it), the renderer that draws
// it, the hit map of its last drawing and its mouse manager. The renderer is made at
// the first drawing for the graph type of the document's current data series and
// replaced only when that type changes.
class TabulonWidget : public KvGraphicBase
{
    Q_OBJECT
public:
    static constexpr int ReservedRegions = 3000;

    TabulonWidget(bool createUndoStack, bool createDocument, double zoom, QWidget *parent = nullptr);
    ~TabulonWidget() override;

    TbnUiManager *uiManager() const { return manager; }
    TabulonData3 *document() const { return doc; }
    TabulonGraphBase *renderer() const { return graph; }
    int rendererType() const { return graphType; }

    void render(QPainter *painter, QRect rect) override;
    void renderGraph(QPainter *painter, QRect rect);
    void paintThumbnail(QPainter *painter, QColor background, int x, int y, int w, int h) override;
    void selectAll() override {}
    KvPoint screenToData(QPointF p);
    void copyDocumentFrom(TabulonWidget *other);

    // The renderer for a graph type; null for types without one (they show a notice).
    static TabulonGraphBase *createRenderer(int graphType);

    TbnRegionMap regionMap;
    // Passed to the renderer's draw; the page always draws fully.
    bool layoutOnly = false;

    static const QString Tag;        // "TabulonWidget"
    static const QString ClosingTag; // "/TabulonWidget/"
    static constexpr quint8 Version = 3;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void handled(bool done);

    int graphType = 0;
    TabulonGraphBase *graph = nullptr;
    TabulonData3 *doc = nullptr;
    bool ownsDocument = false;
    TbnUiManager *manager = nullptr;
};

// The page block of the document file: tag, version, the page document's block, the
// page's recorded geometry, closing tag. A block with another tag is skipped after its
// tag; the page repaints in every case.
QDataStream &operator<<(QDataStream &out, const TabulonWidget &page);
QDataStream &operator>>(QDataStream &in, TabulonWidget &page);

#endif
