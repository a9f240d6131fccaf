#include "kvgraphicthumbnails.h"

#include "kvdialogseam.h"
#include "kvgraphicbase.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Cells whose left edge lies outside this range are not painted.
constexpr int paintReach = 1500;
} // namespace

KvGraphicThumbnails::KvGraphicThumbnails(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KvGraphicThumbnails"));
    resize(16, 16);
    setWindowTitle(tr("KvGraphicThumbnails"));
    setContextMenuPolicy(Qt::NoContextMenu);
}

void KvGraphicThumbnails::addGraphic(KvGraphicBase *page)
{
    pages.append(page);
    scrollOffset = 0;
    selectedIndex = pages.size() - 1;
}

void KvGraphicThumbnails::clear()
{
    pages.clear();
    // Nothing else repaints the strip when a document closes: its pages go, but the
    // strip keeps its place and size, and it has no mouse tracking.
    update();
}

KvGraphicBase *KvGraphicThumbnails::graphicAt(int i) const
{
    return i >= 0 && i < pages.size() ? pages.at(i).data() : nullptr;
}

KvGraphicBase *KvGraphicThumbnails::selectedGraphic() const
{
    return hasSelection() ? pages.at(selectedIndex).data() : nullptr;
}

void KvGraphicThumbnails::announceSelection()
{
    if (KvGraphicBase *page = selectedGraphic())
        emit selectionChanged(page);
}

void KvGraphicThumbnails::selectGraphic(KvGraphicBase *page)
{
    if (!page)
        return;
    for (int i = pages.size() - 1; i >= 0; --i) {
        if (pages.at(i) == page) {
            selectedIndex = i;
            scrollOffset = double(selectedIndex) * cellWidth;
            update();
            announceSelection();
            return;
        }
    }
}

void KvGraphicThumbnails::incStart()
{
    const int n = pages.size();
    if (n == 0)
        return;
    if (scrollOffset + cellWidth < double(cellWidth) * n)
        scrollOffset += cellWidth;
    const int next = std::clamp(selectedIndex + 1, 0, n - 1);
    if (pages.at(next))
        selectedIndex = next;
    update();
    announceSelection();
}

void KvGraphicThumbnails::decStart()
{
    const int n = pages.size();
    if (n == 0)
        return;
    if (scrollOffset - cellWidth >= 0)
        scrollOffset -= cellWidth;
    const int next = std::clamp(selectedIndex - 1, 0, n - 1);
    if (pages.at(next))
        selectedIndex = next;
    update();
    announceSelection();
}

void KvGraphicThumbnails::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintStrip(&painter);
}

void KvGraphicThumbnails::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The row the strip is given may be lower than a cell (the toolbar around it takes a
    // few pixels, more so in some window states): cells lower than the row would lose the
    // bottom of their thumbnails and of the selection frame.
    const int fitting = std::clamp(height(), 1, int(KvGraphicBase::ThumbnailHeight));
    if (fitting == cellHeight)
        return;
    cellHeight = fitting;
    // A thumbnail is kept at the size it was first drawn at: drawn into a cell of another
    // height it would be stretched, so each is drawn again for the new cells.
    for (const QPointer<KvGraphicBase> &page : qAsConst(pages))
        if (page)
            page->clearCache();
    update();
}

void KvGraphicThumbnails::paintStrip(QPainter *painter)
{
    if (!painter)
        return;
    const QColor evenCell(240, 255, 240);
    const QColor oddCell(220, 220, 255);
    const QFont font(QStringLiteral("Arial"), 8);
    QPen textPen(QColor(255, 128, 128));
    const int ascent = QFontMetrics(font, painter->device()).ascent();

    for (int i = 0; i < pages.size(); ++i) {
        const int x = tbnTruncToInt(double(cellWidth) * i - scrollOffset + dragDelta);
        KvGraphicBase *page = pages.at(i);
        if (x <= -cellWidth || x >= cellWidth + paintReach || !page)
            continue;
        painter->save();
        page->paintThumbnail(painter, i % 2 ? oddCell : evenCell, x, 0, cellWidth, cellHeight);
        painter->restore();
        painter->resetTransform();
        painter->setFont(font);
        painter->setPen(textPen);
        painter->drawText(x + 3, ascent + 1, formatNumber(i + 1, -1));
    }

    if (!hasSelection()) {
        // Nothing to frame; a click can never hit a cross that is not drawn.
        deleteButtonRect = QRect();
        return;
    }
    painter->resetTransform();
    textPen.setWidthF(2);
    painter->setPen(textPen);
    painter->setBrush(QColor(0, 0, 0, 0));
    const int left = tbnTruncToInt(double(cellWidth) * selectedIndex - scrollOffset + dragDelta + 1);
    painter->drawRect(QRect(left, 1, cellWidth - 2, cellHeight - 2));

    textPen.setWidthF(1);
    painter->setPen(textPen);
    const int r = tbnTruncToInt(double(selectedIndex + 1) * cellWidth - scrollOffset + dragDelta);
    painter->drawLine(r - 15, 9, r - 9, 15);
    painter->drawLine(r - 15, 15, r - 9, 9);
    deleteButtonRect = QRect(r - 15, 9, 6, 6);
}

void KvGraphicThumbnails::mousePressEvent(QMouseEvent *event)
{
    dragDelta = 0;
    // Every button records where it went down, so that the release of a right click is
    // measured against its own press and not against an older left one.
    pressX = event->globalPos().x();
    pressSeen = true;
}

void KvGraphicThumbnails::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressSeen || event->buttons() == Qt::NoButton)
        return;
    dragDelta = event->globalPos().x() - pressX;
    update();
}

void KvGraphicThumbnails::mouseReleaseEvent(QMouseEvent *event)
{
    dragDelta = pressSeen ? event->globalPos().x() - pressX : 0;
    pressSeen = false;
    const double last = std::max(0.0, double(pages.size() - 1) * cellWidth);
    scrollOffset = std::clamp(scrollOffset - dragDelta, 0.0, last);

    const QPoint pos = event->pos();
    if (event->button() == Qt::LeftButton) {
        // A click on the cross only deletes: selecting the cell under it as well would
        // make the page that slid into that cell current instead of the one before.
        if (deleteButtonRect.contains(pos)) {
            dragDelta = 0; // the offset took the drag already; the box repaints the strip
            deleteSelected();
        } else if (dragDelta == 0) {
            selectCellAt(pos.x());
        }
    } else if (event->button() == Qt::RightButton) {
        selectCellAt(pos.x());
        update();
        if (KvGraphicBase *page = selectedGraphic())
            emit editSelection(page);
    }
    dragDelta = 0;
    update();
}

void KvGraphicThumbnails::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        selectCellAt(event->pos().x());
}

void KvGraphicThumbnails::selectCellAt(int x)
{
    const int n = pages.size();
    if (n == 0) {
        selectedIndex = -1;
        update();
        emit selectionChanged(nullptr);
        return;
    }
    const int cell = std::clamp(tbnTruncToInt(std::floor((x + scrollOffset) / cellWidth)), 0, n - 1);
    update();
    if (!pages.at(cell))
        return; // an empty cell: the page went elsewhere
    selectedIndex = cell;
    announceSelection();
}

void KvGraphicThumbnails::deleteSelected()
{
    const QPointer<KvGraphicBase> page = selectedGraphic();
    if (!page)
        return;
    const QMessageBox::StandardButton answer =
        KvDialogSeam::message(this, QMessageBox::Warning, tr("Confirm Delete"),
                              tr("Really Delete?"), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::NoButton);
    if (answer != QMessageBox::Yes || !page)
        return;
    // The box ran an event loop: find the page again rather than trust the old index.
    int at = hasSelection() && pages.at(selectedIndex) == page ? selectedIndex : -1;
    for (int i = pages.size() - 1; at < 0 && i >= 0; --i) {
        if (pages.at(i) == page)
            at = i;
    }
    if (at < 0)
        return;

    // The page leaves the list before the new selection is announced, so that the
    // announcement never names the page about to go.
    pages.remove(at);
    selectedIndex = at - 1;
    if (selectedIndex < 0 && !pages.isEmpty())
        selectedIndex = 0;
    update();
    announceSelection();
    if (page)
        emit deleteWidget(page);
}
