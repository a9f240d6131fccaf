#include "kvmainwindow.h"
#include "kvdialogseam.h"
#include "kvgraphicbase.h"
#include "kvgraphiccollection.h"
#include "kvsettings.h"
#include "kvutilities.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTransform>

namespace {

QString lastDirectory()
{
    return KvSettings().value(QStringLiteral("lastDirectory"), QDir::homePath()).toString();
}

void rememberDirectory(const QString &fileName)
{
    KvSettings settings;
    settings.setValue(QStringLiteral("lastDirectory"), QFileInfo(fileName).absolutePath());
    settings.sync();
}

} // namespace

bool KvMainWindow::fileExport()
{
    auto *action = qobject_cast<QAction *>(sender());
    return exportPicture(action ? action->data().toString() : QString());
}

bool KvMainWindow::exportPicture(const QString &format)
{
    if (format.isEmpty() || !collection)
        return false;
    QString fileName = KvDialogSeam::saveFileName(
        this, tr("Save as %1").arg(format), lastDirectory(), imageFileFilter(format));
    if (fileName.isEmpty())
        return false;
    // The file's suffix chooses the writer; a name typed without one gets the format's.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + format.toLower();
    rememberDirectory(fileName);
    // A connected or exchange document is saved first; if that fails the picture would
    // show something the document does not hold.
    if (autoSaveOnChange && !fileSave())
        return false;
    const bool white = !(format == QLatin1String("PNG") && collection->transparentPNG());
    if (collection->exportImage(fileName, format, white, true))
        return true;
    KvDialogSeam::message(this, QMessageBox::Warning, tr("Save as %1").arg(format),
                          tr("The picture could not be written to %1:\n%2")
                              .arg(QDir::toNativeSeparators(fileName),
                                   collection->lastExportError()));
    return false;
}

bool KvMainWindow::fileSaveAsSVG()
{
    if (!collection)
        return false;
    QString fileName = KvDialogSeam::saveFileName(
        this, tr("Save as SVG"), lastDirectory(), tr("Scalable Vector Graphics File(*.svg)"));
    if (fileName.isEmpty())
        return false;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".svg");
    if (autoSaveOnChange && !fileSave())
        return false;
    rememberDirectory(fileName);
    if (collection->exportSvg(fileName))
        return true;
    KvDialogSeam::message(this, QMessageBox::Warning, tr("Save as SVG"),
                          tr("The picture could not be written to %1:\n%2")
                              .arg(QDir::toNativeSeparators(fileName),
                                   collection->lastExportError()));
    return false;
}

QTransform KvMainWindow::printTransform(const QRect &pageRect, const QRect &paperRect,
                                        const QSize &widget)
{
    QTransform t;
    if (widget.width() <= 0 || widget.height() <= 0)
        return t;
    const double s = qMin(double(pageRect.width()) / widget.width(),
                          double(pageRect.height()) / widget.height());
    t.translate(pageRect.width() / 2 + paperRect.x(), pageRect.height() / 2 + paperRect.y());
    t.scale(s, s);
    t.translate(-(widget.width() / 2), -(widget.height() / 2));
    return t;
}

void KvMainWindow::printPage(QPrinter *printer)
{
    KvGraphicBase *page = collection ? collection->currentGraphic() : nullptr;
    if (!page || !printer)
        return;
    QPainter painter;
    if (!painter.begin(printer))
        return;
    const QRect pageRect = printer->pageRect(QPrinter::DevicePixel).toRect();
    const QRect paperRect = printer->paperRect(QPrinter::DevicePixel).toRect();
    painter.setTransform(printTransform(pageRect, paperRect, page->size()));
    // The widget itself draws, as on screen: the page has a render of its own that hides it.
    static_cast<QWidget *>(page)->render(&painter, QPoint(), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
}

void KvMainWindow::filePrint()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print Document"));
    if (KvDialogSeam::exec(&dialog) != QDialog::Accepted)
        return;
    printPage(&printer);
}
