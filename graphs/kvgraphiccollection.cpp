#include "kvgraphiccollection.h"

#include "kvgraphicbase.h"
#include "kvpngwriter.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "kvwholefile.h"
#include "tbnnumeric.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScopedPointer>
#include <QSvgGenerator>

namespace {
const char *const settingsGroup = "BaseDoc";

int boundResolution(int v) { return boundInt(v, 36, 1200); }
int boundCropMargin(int v) { return boundInt(v, 0, 1000); }

// Qt's painter draws nothing beyond 32767 pixels from an image's top or left edge: a
// larger picture would come out cut, so none is exported.
constexpr int maxExportSide = 32767;
} // namespace

KvGraphicCollection::KvGraphicCollection(QWidget *parent)
    : QWidget(parent)
{
    referenceDpi = 96;
    loadSettings();
}

KvGraphicCollection::~KvGraphicCollection() = default;

void KvGraphicCollection::addGraphic(KvGraphicBase *page)
{
    KvGraphicBase *before = currentGraphic();
    pages.append(page);
    current = pages.size() - 1;
    if (page) {
        page->setGraphicCollection(this);
        // The view zoom, from the settings, is shared by all pages: a page takes it as it
        // joins, not only at the next change of the preferences.
        page->setZoom(viewZoom);
        // A new page comes into the window of the page current before, in the panes as
        // they are: it will show in that page's shape, even where the pane is shut now
        // and another page was shown last in a window of another size.
        if (before && before != page && before->wasShown())
            fitPageTo(page, before->pictureSize());
        else
            fitPageToView(page);
    }
    emit updateSelection();
}

void KvGraphicCollection::setCurrentIndex(int i)
{
    if (i >= 0 && i < pages.size())
        current = i;
    emit updateSelection();
}

void KvGraphicCollection::changeSelection(KvGraphicBase *page)
{
    if (page) {
        current = pages.indexOf(page);
        emit updateSelection();
    }
    update();
}

void KvGraphicCollection::deleteWidget(KvGraphicBase *page)
{
    const int pos = pages.indexOf(page);
    if (pos >= 0) {
        const bool wasCurrent = pos == current;
        pages.remove(pos);
        if (current >= pos)
            --current;
        // Deleting the current page leaves a remaining page current, never none.
        if (wasCurrent && current < 0 && !pages.isEmpty())
            current = 0;
    }
    update();
}

void KvGraphicCollection::deleteAllGraphics()
{
    const QVector<KvGraphicBase *> old = pages;
    pages.clear();
    current = -1;
    for (KvGraphicBase *page : old)
        delete page; // deleting null is a no-op
}

void KvGraphicCollection::movingFocus()
{
    emit uiMovingFocus();
}

KvGraphicBase *KvGraphicCollection::graphicAt(int i) const
{
    return i >= 0 && i < pages.size() ? pages.at(i) : nullptr;
}

KvGraphicBase *KvGraphicCollection::currentGraphic() const
{
    return graphicAt(current);
}

bool KvGraphicCollection::isModified() const
{
    if (modified)
        return true;
    for (KvGraphicBase *page : pages)
        if (page && page->isModified())
            return true;
    return false;
}

void KvGraphicCollection::setModified(bool flag)
{
    modified = flag;
    for (KvGraphicBase *page : pages)
        if (page)
            page->setModified(flag);
}

void KvGraphicCollection::setZoom(double z)
{
    viewZoom = kvClampZoom(z);
    for (KvGraphicBase *page : pages)
        if (page)
            page->setZoom(viewZoom);
}

void KvGraphicCollection::pageResized(KvGraphicBase *page)
{
    if (!page || !viewWidget || !viewWidget->isAncestorOf(page) || pages.indexOf(page) < 0)
        return;
    // A pane whose edge is dragged passes through sizes it is not left at: none of them
    // is kept for any page, the shown one included, until the button is let go.
    if (!KvGraphicBase::sizeSettled()) {
        if (!resizedWhileHeld)
            qApp->installEventFilter(this);
        resizedWhileHeld = page;
        return;
    }
    page->keepShownSize();
    // A page on its way into or out of the view passes through sizes of no area, and a
    // pane dragged (nearly) shut shows none: the pages keep the size they are drawn at.
    if (KvGraphicBase::hasRoom(page->size())) {
        page->setShown();
        shownPageSize = page->size();
        for (KvGraphicBase *other : pages)
            fitPageToView(other);
    }
    emit pictureSizesChanged();
}

bool KvGraphicCollection::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && resizedWhileHeld) {
        // The drag has ended where the pane is left: that size, if it has room, is the
        // size of the shown page and of every other page (asked once the release has been
        // handled, so that no button is held).
        qApp->removeEventFilter(this);
        const QPointer<KvGraphicBase> page = resizedWhileHeld;
        resizedWhileHeld.clear();
        QMetaObject::invokeMethod(
            this, [this, page] { pageResized(page); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void KvGraphicCollection::fitPageToView(KvGraphicBase *page)
{
    // A page that has been shown keeps the shape it was last shown in: the view's size now
    // belongs to another page, perhaps in a window of another size.
    if (!page || page->wasShown() || !shownPageSize.isValid())
        return;
    fitPageTo(page, shownPageSize);
}

void KvGraphicCollection::fitPageTo(KvGraphicBase *page, const QSize &size)
{
    if (!page || page->size() == size)
        return;
    // The view places its own page; only a page outside it is sized here.
    if (viewWidget && viewWidget->isAncestorOf(page))
        return;
    page->resize(size);
    // A hidden page hears of its new size only when it is shown, perhaps in a pane shut
    // by then: the size is kept as the one it was left at now.
    page->keepShownSize();
}

void KvGraphicCollection::setPixelSize(double hundredthsOfMm)
{
    pixelSizeValue = hundredthsOfMm;
    for (KvGraphicBase *page : pages)
        if (page)
            page->setPixelSize(hundredthsOfMm);
}

QRect KvGraphicCollection::viewRect() const
{
    const QRect r = rect();
    return QRect(r.topLeft(), QSize(tbnTruncToInt(r.width() / viewZoom),
                                    tbnTruncToInt(r.height() / viewZoom)));
}

QImage *KvGraphicCollection::currentImage(int dpi, bool opaque, bool crop, bool unused)
{
    Q_UNUSED(unused)
    KvGraphicBase *page = currentGraphic();
    if (!page)
        return nullptr;
    return page->renderImage(dpi, cropMarginValue, opaque, crop);
}

QImage KvGraphicCollection::matchImageAt(int index)
{
    KvGraphicBase *page = graphicAt(index);
    if (!page)
        return QImage();
    if (page->isModified() || page->storedMatchImage().isNull())
        page->makeMatchImage();
    return page->storedMatchImage();
}

bool KvGraphicCollection::selectMatchingGraphic(QImage *picture)
{
    if (!picture || picture->isNull())
        return false;
    // Compared as the fingerprints are made: on white and cut to the drawing, whatever
    // background and margin the command that handed the picture over gave it.
    *picture = matchFingerprint(*picture);
    // A page's own picture differs from its fingerprint in little more than the smoothing
    // of its edges, also when the office program has resized it or stored it with loss;
    // another graph differs far more. A picture whose red, green and blue differ from every
    // page's by 20 of 255 or more on average shows none of them, and the current page stays.
    const unsigned notMatching = 30u * 30u * 3u * 20u * 20u;
    unsigned best = notMatching;
    int bestIndex = -1;
    for (int i = 0; i < pages.size(); ++i) {
        const unsigned d = imageDifference(*picture, matchImageAt(i), best);
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    if (bestIndex < 0)
        return false;
    setCurrentIndex(bestIndex);
    return true;
}

// Both exports write the whole file or leave whatever file was there as it was
// (kvWriteFileWhole), and report a failure as false.
bool KvGraphicCollection::exportSvg(const QString &fileName)
{
    exportError.clear();
    if (fileName.isEmpty()) {
        exportError = tr("No file name was given.");
        return false;
    }
    KvGraphicBase *page = currentGraphic();
    QSaveFile file(fileName);
    return kvWriteFileWhole(file, [this, page](QIODevice *device, QString *error) {
        QSvgGenerator generator;
        generator.setOutputDevice(device);
        QRect r;
        if (page) {
            r = page->pictureRect();
            generator.setSize(r.size());
            generator.setViewBox(r);
        }
        generator.setResolution(referenceDpi);
        generator.setTitle(tr("Wendrake"));
        QPainter painter;
        if (!painter.begin(&generator)) {
            *error = tr("The picture could not be drawn.");
            return false;
        }
        if (page)
            page->render(&painter, r);
        return painter.end();
    }, &exportError);
}

bool KvGraphicCollection::exportImage(const QString &fileName, const QString &format, bool opaque,
                                      bool crop)
{
    Q_UNUSED(format) // the file's suffix chooses the format
    exportError.clear();
    if (fileName.isEmpty()) {
        exportError = tr("No file name was given.");
        return false;
    }
    KvGraphicBase *page = currentGraphic();
    if (!page) {
        exportError = tr("There is no page to draw.");
        return false;
    }
    // The picture is sized before it is made: one the painter cannot draw whole is
    // refused at once, and the user reads the size that could not be had.
    const QSize size = page->renderImageSize(exportRes);
    const QString pixels = tr("%1 x %2 pixels").arg(size.width()).arg(size.height());
    if (size.isEmpty()) {
        exportError = tr("The page has no area to draw (%1).").arg(pixels);
        return false;
    }
    if (size.width() > maxExportSide || size.height() > maxExportSide) {
        exportError = tr("A picture of %1 is too large: it can have at most %2 pixels a side.")
                          .arg(pixels).arg(maxExportSide);
        return false;
    }
    const QScopedPointer<QImage> rendered(page->renderImage(exportRes, cropMarginValue, opaque, false));
    if (!rendered || rendered->isNull()) {
        exportError = tr("There is not enough memory for a picture of %1.").arg(pixels);
        return false;
    }

    // The crop is a view into the rendered picture, not a copy of it: the export holds
    // the picture once, besides what its encoder needs.
    const QRect box = crop ? KvGraphicBase::contentRect(*rendered, cropMarginValue, opaque)
                           : rendered->rect();
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    // Qt's BMP writer makes an unpremultiplied copy of a whole picture with alpha first; an
    // opaque picture's pixels read the same without it.
    const QImage::Format viewFormat =
        opaque && suffix == "bmp" ? QImage::Format_RGB32 : rendered->format();
    const int bytesPerLine = rendered->bytesPerLine();
    QImage picture(rendered->bits() + qsizetype(box.y()) * bytesPerLine
                       + qsizetype(box.x()) * (rendered->depth() / 8),
                   box.width(), box.height(), bytesPerLine, viewFormat);
    picture.setDotsPerMeterX(rendered->dotsPerMeterX());
    picture.setDotsPerMeterY(rendered->dotsPerMeterY());

    QSaveFile file(fileName);
    return kvWriteFileWhole(file, [&picture, &suffix](QIODevice *device, QString *error) {
        if (suffix == "png") // our own writer: the same pixels as Qt's, in a fraction of the time
            return kvWritePng(picture, device, error);
        QImageWriter writer(device, suffix);
        if (writer.write(picture))
            return true;
        *error = writer.errorString();
        return false;
    }, &exportError);
}

void KvGraphicCollection::setCropMargin(int v) { cropMarginValue = boundCropMargin(v); }
void KvGraphicCollection::setCopyResolution(int v) { copyRes = boundResolution(v); }
void KvGraphicCollection::setExportResolution(int v) { exportRes = boundResolution(v); }
void KvGraphicCollection::setOleResolution(int v) { oleRes = boundResolution(v); }

void KvGraphicCollection::loadSettings()
{
    // Every collection made (a scratch one for each file opened too) reads these: from
    // the settings as last read, unless they changed since.
    const KvSettingsReader settings = KvSettingsReader::current();
    const QString group = QLatin1String(settingsGroup);
    setCopyResolution(settings.value(group, QStringLiteral("copyResolution"), 300).toInt());
    setExportResolution(settings.value(group, QStringLiteral("exportResolution"), 300).toInt());
    setOleResolution(settings.value(group, QStringLiteral("oleResolution"), 300).toInt());
    setCropMargin(settings.value(group, QStringLiteral("cropMargin"), 5).toInt());
    transparentPng = settings.value(group, QStringLiteral("transparentPNG"), true).toBool();
    setZoom(settings.value(group, QStringLiteral("viewZoom"), 1.5).toDouble());
    interviewedFlag = settings.value(group, QStringLiteral("interviewed"), false).toBool();
    checkedWord = settings.value(group, QStringLiteral("checkedWordIntegration"), false).toBool();
}

void KvGraphicCollection::saveSettings(const QString &group)
{
    Q_UNUSED(group) // the group is always "BaseDoc"
    KvSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    settings.setValue(QStringLiteral("copyResolution"), copyRes);
    settings.setValue(QStringLiteral("exportResolution"), exportRes);
    settings.setValue(QStringLiteral("oleResolution"), oleRes);
    settings.setValue(QStringLiteral("cropMargin"), cropMarginValue);
    settings.setValue(QStringLiteral("transparentPNG"), transparentPng);
    settings.setValue(QStringLiteral("viewZoom"), viewZoom);
    settings.setValue(QStringLiteral("interviewed"), interviewedFlag);
    settings.setValue(QStringLiteral("checkedWordIntegration"), checkedWord);
    settings.endGroup();
    settings.sync();
}

void KvGraphicCollection::mousePressEvent(QMouseEvent *event)
{
    forwardToCurrent(&KvGraphicBase::mousePressEvent, event);
}

void KvGraphicCollection::mouseReleaseEvent(QMouseEvent *event)
{
    forwardToCurrent(&KvGraphicBase::mouseReleaseEvent, event);
}

void KvGraphicCollection::mouseDoubleClickEvent(QMouseEvent *event)
{
    forwardToCurrent(&KvGraphicBase::mouseDoubleClickEvent, event);
}

void KvGraphicCollection::mouseMoveEvent(QMouseEvent *event)
{
    forwardToCurrent(&KvGraphicBase::mouseMoveEvent, event);
}

void KvGraphicCollection::keyPressEvent(QKeyEvent *event)
{
    keyPressOnCurrent(event);
}

void KvGraphicCollection::keyPressOnCurrent(QKeyEvent *event)
{
    forwardToCurrent(&KvGraphicBase::keyPressEvent, event);
}

void KvGraphicCollection::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    KvGraphicBase *page = currentGraphic();
    QRect r;
    if (viewWidget && page)
        r = page->pageRect();
    else if (page)
        r = viewRect();
    QPainter painter(this);
    painter.scale(viewZoom, viewZoom);
    painter.setRenderHint(QPainter::Antialiasing, true);
    currentLogicalDpi = painter.device()->logicalDpiX();
    setPixelSize(2540.0 / effectiveScreenDpi());
    painter.setBrush(backgroundColor);
    painter.setPen(backgroundColor);
    painter.drawRect(r);
    if (viewWidget)
        viewWidget->update(r);
    else if (page)
        page->render(&painter, r);
}
