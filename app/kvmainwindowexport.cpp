#include "kvmainwindow.h"
#include "kvdialogseam.h"
#include "kvgraphicbase.h"
#include "kvgraphiccollection.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "kvwholefile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>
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

namespace {

// Whether the bytes are a whole PDF file. The printer reports no failed write, and a file
// the system cut short lacks its end: the last "%%EOF" and, where "startxref" says, the
// cross-reference table, which moves when any part before it is missing.
bool isWholePdf(const QByteArray &bytes)
{
    const QByteArray pdf = bytes.trimmed();
    if (!pdf.startsWith("%PDF-") || !pdf.endsWith("%%EOF"))
        return false;
    const int start = pdf.lastIndexOf("startxref");
    if (start < 0)
        return false;
    const int from = start + int(qstrlen("startxref"));
    bool number = false;
    const qint64 table = pdf.mid(from, pdf.size() - int(qstrlen("%%EOF")) - from)
                             .trimmed()
                             .toLongLong(&number);
    return number && table >= 0 && table < start && pdf.mid(int(table), 4) == "xref";
}

} // namespace

bool KvMainWindow::drawOnSheet(QPainter *painter, KvGraphicBase *page, const QRect &pageRect,
                               const QRect &paperRect)
{
    if (!painter || !page || page->pictureRect().isEmpty())
        return false;
    painter->setTransform(printTransform(pageRect, paperRect, page->pictureSize()));
    if (page->pictureSize() == page->size()) {
        // The widget itself draws, as on screen: the page has a render of its own that
        // hides it.
        static_cast<QWidget *>(page)->render(painter, QPoint(), QRegion(),
                                             QWidget::DrawWindowBackground | QWidget::DrawChildren);
    } else {
        // A page shut in its pane has no widget area to draw from, and one whose edge is
        // held shows a size it is not drawn at.
        page->paintPicture(painter);
    }
    return true;
}

bool KvMainWindow::paintPage(QPrinter *printer, QString *error)
{
    KvGraphicBase *page = collection ? collection->currentGraphic() : nullptr;
    if (!page) {
        *error = tr("There is no page to print.");
        return false;
    }
    // Never a blank sheet without a word.
    if (page->pictureRect().isEmpty()) {
        *error = tr("The page has no area to draw.");
        return false;
    }
    QPainter painter;
    if (!painter.begin(printer)) {
        *error = tr("The printer could not be started.");
        return false;
    }
    drawOnSheet(&painter, page, printer->pageRect(QPrinter::DevicePixel).toRect(),
                printer->paperRect(QPrinter::DevicePixel).toRect());
    if (!painter.end() || printer->printerState() == QPrinter::Error) {
        *error = tr("The printer reported an error.");
        return false;
    }
    return true;
}

bool KvMainWindow::printPage(QPrinter *printer)
{
    if (!printer || !collection || !collection->currentGraphic())
        return false;
    const QString target = printer->outputFileName();
    QString why;
    if (target.isEmpty()) {
        if (paintPage(printer, &why))
            return true;
        KvDialogSeam::message(this, QMessageBox::Warning, tr("Print Document"),
                              tr("The page could not be printed:\n%1").arg(why), QMessageBox::Ok);
        return false;
    }
    // The printer writes its file by name and says nothing when the disk fills up. It
    // writes beside the file the user chose instead, in the same folder; only a file that
    // is checked whole replaces that one, so a failure leaves any earlier file as it was.
    bool printed = false;
    {
        // Gone before the user is told anything, whatever happened.
        const QFileInfo info(target);
        QTemporaryFile beside(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                              + QStringLiteral(".XXXXXX"));
        if (!beside.open()) {
            why = tr("No file can be made in its folder.") + QLatin1Char(' ')
                  + kvFailedWrite(beside.errorString(), target);
        } else {
            printer->setOutputFileName(beside.fileName());
            printed = paintPage(printer, &why);
            printer->setOutputFileName(target);
            QByteArray pdf;
            if (printed) {
                QFile written(beside.fileName());
                printed = written.open(QIODevice::ReadOnly) && isWholePdf(pdf = written.readAll());
                if (!printed)
                    why = tr("The printed file was not written whole; the disk may be full.");
            }
            if (!printed) {
                why = kvFailedWrite(why, target);
            } else {
                QSaveFile file(target);
                printed = kvWriteFileWhole(
                    file,
                    [&pdf](QIODevice *device, QString *) { return device->write(pdf) == pdf.size(); },
                    &why);
            }
        }
    }
    if (printed)
        return true;
    KvDialogSeam::message(this, QMessageBox::Warning, tr("Print Document"),
                          tr("The page could not be printed to %1:\n%2")
                              .arg(QDir::toNativeSeparators(target), why),
                          QMessageBox::Ok);
    return false;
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
