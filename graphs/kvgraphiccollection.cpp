#include "kvgraphiccollection.h"

#include "kvgraphicbase.h"
#include "kvpngwriter.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "tbnnumeric.h"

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
    pages.append(page);
    current = pages.size() - 1;
    if (page)
        page->setGraphicCollection(this);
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
    scaleToIcon(*picture);
    unsigned best = 1569325056u;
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

// Both exports write through QSaveFile: an existing file stays whole until the new one
// is complete, and a failed write is reported as false.
bool KvGraphicCollection::exportSvg(const QString &fileName)
{
    exportError.clear();
    if (fileName.isEmpty()) {
        exportError = tr("No file name was given.");
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        exportError = file.errorString();
        return false;
    }
    KvGraphicBase *page = currentGraphic();
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        QRect r;
        if (page) {
            r = page->pageRect();
            generator.setSize(r.size());
            generator.setViewBox(r);
        }
        generator.setResolution(referenceDpi);
        generator.setTitle(tr("Wendrake"));
        QPainter painter;
        if (!painter.begin(&generator)) {
            file.cancelWriting();
            exportError = tr("The picture could not be drawn.");
            return false;
        }
        if (page)
            page->render(&painter, r);
        painter.end();
    }
    if (!file.commit()) {
        exportError = file.errorString();
        return false;
    }
    return true;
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
    QScopedPointer<QImage> image(currentImage(exportRes, opaque, crop));
    if (!image || image->isNull()) {
        exportError = tr("There is no page to draw.");
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        exportError = file.errorString();
        return false;
    }
    const QByteArray suffix = QFileInfo(fileName).suffix().toLatin1();
    if (suffix.toLower() == "png") {
        // Our own writer: the same pixels as Qt's, in a fraction of the time.
        if (!kvWritePng(*image, &file, &exportError)) {
            file.cancelWriting();
            return false;
        }
    } else {
        QImageWriter writer(&file, suffix);
        if (!writer.write(*image)) {
            exportError = writer.errorString();
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        exportError = file.errorString();
        return false;
    }
    return true;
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
