#include "kvgraphicbase.h"

#include "kvdialogseam.h"
#include "kvgraphiccollection.h"
#include "kvundo.h"
#include "kvutilities.h"
#include "tbnnumeric.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

int referenceDpi = 96;

int effectiveScreenDpi()
{
    return currentLogicalDpi > 0 ? currentLogicalDpi : referenceDpi;
}

double kvClampZoom(double zoom)
{
    constexpr double minZoom = 0.1;
    constexpr double maxZoom = 10.0;
    if (std::isnan(zoom))
        return 1.5;
    return zoom < minZoom ? minZoom : (zoom > maxZoom ? maxZoom : zoom);
}

namespace {
// Dots per metre of a resolution in dots per inch, truncated.
int dotsPerMetre(double dpi)
{
    return tbnTruncToInt(dpi / 2.54 * 100.0);
}
} // namespace

KvGraphicBase::KvGraphicBase(QWidget *parent)
    : QWidget(parent)
{
    referenceDpi = 96;
}

KvGraphicBase::~KvGraphicBase()
{
    if (ownsStack)
        delete stack;
    stack = nullptr;
    clearCache();
}

QRect KvGraphicBase::pageRect()
{
    if (autoSize) {
        const QRect r = rect();
        logicalRect = QRect(r.topLeft(), QSize(tbnTruncToInt(r.width() / zoomFactor),
                                               tbnTruncToInt(r.height() / zoomFactor)));
    }
    return logicalRect;
}

bool KvGraphicBase::hasRoom(const QSize &size)
{
    return size.width() >= ThumbnailWidth && size.height() >= ThumbnailHeight;
}

bool KvGraphicBase::sizeSettled()
{
    return QGuiApplication::mouseButtons() == Qt::NoButton;
}

QSize KvGraphicBase::pictureSize()
{
    // Nothing is kept here: a picture made in between (a print, an export) never decides
    // the size a later one is drawn at.
    // A page taken out of the view may still be resized (a document loaded again gives
    // it the window's rectangle): once shown, its shape is the one it was last shown in.
    const bool ownSize = !shownInView || isInView();
    if (ownSize && hasRoom(size()) && sizeSettled())
        return size();
    if (roomySize.isValid())
        return roomySize;
    if (hasRoom(size()))
        return size(); // shown first while an edge is held: the only size it has had
    if (const KvGraphicCollection *c = collection.data())
        if (hasRoom(c->viewPageSize()))
            return c->viewPageSize();
    return QSize(DefaultPageWidth, DefaultPageHeight);
}

bool KvGraphicBase::isInView() const
{
    const KvGraphicCollection *c = collection.data();
    const QWidget *view = c ? c->currentViewWidget() : nullptr;
    return view && view->isAncestorOf(this);
}

void KvGraphicBase::keepShownSize()
{
    if (hasRoom(size()) && sizeSettled())
        roomySize = size();
}

QRect KvGraphicBase::pictureRect()
{
    if (!autoSize)
        return logicalRect;
    const QSize s = pictureSize();
    return QRect(rect().topLeft(), QSize(tbnTruncToInt(s.width() / zoomFactor),
                                         tbnTruncToInt(s.height() / zoomFactor)));
}

// Draws the page in rect, on white, into a painter already scaled by the zoom.
void KvGraphicBase::paintAt(QPainter *painter, const QRect &rect)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::white);
    painter->setPen(Qt::white);
    painter->drawRect(rect);
    render(painter, rect);
}

void KvGraphicBase::paintPicture(QPainter *painter)
{
    if (!painter)
        return;
    painter->save();
    painter->scale(zoomFactor, zoomFactor);
    paintAt(painter, pictureRect());
    painter->restore();
}

KvGraphicCollection *KvGraphicBase::graphicCollection() const
{
    return collection.data();
}

void KvGraphicBase::setGraphicCollection(KvGraphicCollection *c)
{
    collection = c;
}

void KvGraphicBase::setModified(bool flag)
{
    modified = flag;
    if (flag)
        matchImage.fill(Qt::transparent);
}

void KvGraphicBase::clearCache()
{
    delete thumbnailCache;
    thumbnailCache = nullptr;
}

void KvGraphicBase::setZoom(double z)
{
    zoomFactor = kvClampZoom(z);
}

void KvGraphicBase::updateAll()
{
    clearCache();
    update();
    emit needUpdate();
}

void KvGraphicBase::movingFocus()
{
    emit uiMovingFocus();
}

void KvGraphicBase::createUndoStack()
{
    if (ownsStack)
        delete stack;
    stack = new KvUndoStack;
    ownsStack = true;
}

void KvGraphicBase::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const QRect r = pageRect();
    painter.setWorldTransform(QTransform::fromScale(zoomFactor, zoomFactor));
    currentLogicalDpi = painter.device()->logicalDpiX();
    paintAt(&painter, r);
}

void KvGraphicBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A page once shown keeps only the sizes its view gives it (the collection decides
    // that); one never shown has no better size than the one it is given.
    if (!shownInView)
        keepShownSize();
    if (KvGraphicCollection *c = collection.data())
        c->pageResized(this);
}

QImage *KvGraphicBase::thumbnail(int w, int h)
{
    const QRect r = pictureRect();
    // A page drawn at another size is laid out anew (the plane, its scales and its
    // texts follow the rectangle): a thumbnail of the old shape no longer shows it.
    if (thumbnailCache && thumbnailPageSize == r.size())
        return thumbnailCache;
    clearCache();
    auto *image = new QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::transparent);
    if (!image->isNull() && r.width() > 0 && r.height() > 0) {
        const double s = std::min(double(w) / r.width(), double(h) / r.height());
        const double dx = (w - r.width() * s) * 0.5;
        const double dy = (h - r.height() * s) * 0.5;
        QPainter painter(image);
        painter.translate(dx, dy);
        painter.scale(s, s);
        painter.setRenderHint(QPainter::Antialiasing, true);
        render(&painter, r);
    }
    const int dpm = dotsPerMetre(effectiveScreenDpi());
    image->setDotsPerMeterX(dpm);
    image->setDotsPerMeterY(dpm);
    thumbnailCache = image;
    thumbnailPageSize = r.size();
    return image;
}

QSize KvGraphicBase::renderImageSize(int dpi)
{
    const QRect r = pictureRect();
    const double scale = double(dpi) / effectiveScreenDpi();
    return QSize(tbnTruncToInt(r.width() * scale), tbnTruncToInt(r.height() * scale));
}

QRect KvGraphicBase::contentRect(const QImage &rendered, int cropMargin, bool opaque)
{
    if (opaque)
        return imageContentRect(rendered, cropMargin, 0xFFFFFFFFu, 0xFFFFFFFFu);
    return imageContentRect(rendered, cropMargin, 0u, 0xFFFFFFFEu);
}

// Renders the page at dpi into a new image (owned by the caller), scaled from the
// screen resolution. An image that cannot be allocated comes back unpainted (null).
// With crop, the image is cut to its content plus cropMargin pixels; the background
// is white when opaque, else transparent.
QImage *KvGraphicBase::renderImage(int dpi, int cropMargin, bool opaque, bool crop)
{
    const QRect r = pictureRect();
    const double scale = double(dpi) / effectiveScreenDpi();
    const QSize size = renderImageSize(dpi);
    const int w = size.width();
    const int h = size.height();
    auto *image = new QImage;
    if (w > 0 && h > 0)
        *image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image->isNull() || !image->valid(w - 1, h - 1))
        return image;
    image->fill(opaque ? 0xFFFFFFFFu : 0u);
    {
        QPainter painter(image);
        painter.setWorldTransform(QTransform::fromScale(scale, scale));
        painter.setRenderHint(QPainter::Antialiasing, true);
        render(&painter, r);
        const int dpm = dotsPerMetre(dpi);
        image->setDotsPerMeterX(dpm);
        image->setDotsPerMeterY(dpm);
    }
    if (crop) {
        const QRect box = contentRect(*image, cropMargin, opaque);
        if (box != image->rect())
            *image = image->copy(box);
    }
    return image;
}

QImage KvGraphicBase::makeMatchImage()
{
    QImage *rendered = renderImage(effectiveScreenDpi(), 5, false, true);
    const QImage picture = *rendered;
    delete rendered;
    matchImage = matchFingerprint(picture);
    return matchImage;
}

void KvGraphicBase::undo()
{
    replayGroup(false);
}

void KvGraphicBase::redo()
{
    replayGroup(true);
}

// Undoes or redoes one group of the page's stack; beeps when there is nothing to do.
void KvGraphicBase::replayGroup(bool forward)
{
    if (!stack)
        return;
    const bool done = forward ? stack->redoDepth() != 0 && stack->redoOneGroup()
                              : stack->currentGroup() != 0 && stack->undoOneGroup();
    if (!done) {
        KvDialogSeam::beep();
        return;
    }
    // The page differs from what was last saved.
    setModified(true);
    emit stateChanged();
    clearCache();
    update();
    emit needUpdate();
}
