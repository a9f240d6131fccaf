#ifndef KVGRAPHICTHUMBNAILS_H
#define KVGRAPHICTHUMBNAILS_H

#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

#include "kvgraphicbase.h"

class QPainter;

// The row of page thumbnails inside the film strip: one numbered cell per page,
// scrolled by dragging or by incStart/decStart, the selected cell framed and marked
// with a small delete cross. A click selects a page, a right click asks to edit it and
// the cross asks to delete it; the strip only announces these, it never deletes pages.
class KvGraphicThumbnails : public QWidget
{
    Q_OBJECT

public:
    explicit KvGraphicThumbnails(QWidget *parent = nullptr);

    // Appends a page (not owned) and selects it; nothing is emitted or repainted.
    void addGraphic(KvGraphicBase *page);
    // Selects the page's cell (its last occurrence), scrolls it to the left edge and
    // announces it; a page not in the strip changes nothing.
    void selectGraphic(KvGraphicBase *page);
    // Forgets every page and repaints, so that the screen never goes on showing the
    // pages of a closed document; the selection and the offset are left as they are.
    void clear();

    int count() const { return pages.size(); }
    // The page of cell i; null when out of range or deleted elsewhere.
    KvGraphicBase *graphicAt(int i) const;
    // The selected page; null when there is no usable selection.
    KvGraphicBase *selectedGraphic() const;

    // Draws the strip as the widget shows it.
    void paintStrip(QPainter *painter);

    // Pages are watched, not owned: one deleted elsewhere leaves an empty cell that is
    // never selected or announced.
    QVector<QPointer<KvGraphicBase>> pages;
    double scrollOffset = -1.0;
    int selectedIndex = -1;
    int cellWidth = KvGraphicBase::ThumbnailWidth;
    // At most the strip's own height, so that a cell, its thumbnail and the frame of the
    // selected one are drawn whole (set as the strip is resized).
    int cellHeight = KvGraphicBase::ThumbnailHeight;
    int pressX = 0;   // global x of the last button press
    int dragDelta = 0;
    QRect deleteButtonRect;

signals:
    void selectionChanged(KvGraphicBase *page);
    void deleteWidget(KvGraphicBase *page);
    void editSelection(KvGraphicBase *page);

public slots:
    void incStart();
    void decStart();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool hasSelection() const { return selectedIndex >= 0 && selectedIndex < pages.size(); }
    // Emits selectionChanged for the selected page when it is still there.
    void announceSelection();
    void selectCellAt(int x);
    void deleteSelected();

    bool pressSeen = false; // a release without its press has no drag to measure
};

#endif
