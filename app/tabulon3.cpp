#include "tabulon3.h"

#include "kvdialogseam.h"
#include "kvfilmstrip.h"
#include "kvgraphicbase.h"
#include "kvregularfile.h"
#include "kvstreamcheck.h"
#include "kvwholefile.h"
#include "tabuloncollection.h"
#include "tabulonevaluate.h"
#include "tabulonwidget.h"
#include "tbnconstants.h"
#include "tbnformulacircles.h"
#include "tbndatatable.h"
#include "tbnmainwidget.h"
#include "tbnnumberform.h"
#include "tbnpagestyles.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QSaveFile>
#include <QStatusBar>

#include <algorithm>

namespace {
constexpr int documentStreamVersion = 12; // Qt_4_6, big-endian

// Files up to this size are read into memory whole and parsed from there (the page
// reader then takes its cells straight from the bytes); a larger one is read as it comes.
constexpr qint64 maxFileInMemory = qint64(1) << 30;

// Pages that a failed read left in a scratch collection go with it.
struct ScratchCollection
{
    TabulonCollection pages;
    ~ScratchCollection() { pages.deleteAllGraphics(); }
};
} // namespace

Tabulon3::Tabulon3()
    : KvMainWindow(nullptr, Qt::WindowFlags())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Tabulon3Class"));
    resize(600, 400);
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    bar->setGeometry(QRect(0, 0, 600, 21));
    setMenuBar(bar);
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("statusBar"));
    setStatusBar(status);
    setWindowTitle(QCoreApplication::translate("Tabulon3Class", "Tabulon 3"));
}

Tabulon3::~Tabulon3()
{
    // The pages go with the window's base; the panes must not be left showing one.
    releaseDocumentViews();
}

void Tabulon3::releaseDocumentViews()
{
    if (TbnMainWidget *main = panes())
        main->setDocument(nullptr, true);
}

TabulonCollection *Tabulon3::document() const
{
    return static_cast<TabulonCollection *>(collection);
}

QWidget *Tabulon3::createGraphics()
{
    auto *pages = new TabulonCollection;
    collection = pages;
    centralWidgetPointer = new TbnMainWidget(this);
    pages->setViewWidget(centralWidgetPointer);
    return centralWidgetPointer;
}

TbnMainWidget *Tabulon3::panes() const
{
    return static_cast<TbnMainWidget *>(centralWidgetPointer);
}

void Tabulon3::update()
{
    if (TbnMainWidget *main = panes())
        main->update();
    else
        KvMainWindow::update();
}

void Tabulon3::changeSelection(KvGraphicBase *page)
{
    // A page that is no longer in the document is never made current.
    if (page && (!collection || collection->indexOf(page) < 0))
        return;
    KvMainWindow::changeSelection(page);
    // A page was shown in the panes before the window took its size back
    // (showCurrentPage); no page hides them.
    TbnMainWidget *main = panes();
    if (!page && main)
        main->setDocument(nullptr, true);
}

void Tabulon3::showCurrentPage(KvGraphicBase *page)
{
    if (TbnMainWidget *main = panes())
        main->setDocument(qobject_cast<TabulonWidget *>(page), true);
}

void Tabulon3::deleteGraphic(KvGraphicBase *page)
{
    if (!collection || !page || collection->indexOf(page) < 0)
        return;
    TbnMainWidget *main = panes();
    if (main && main->currentPage() == page)
        main->setDocument(nullptr, true);
    KvMainWindow::deleteGraphic(page);
    // The page that stays current in the collection is the one the panes show (none
    // when the last page went).
    if (main)
        main->setDocument(qobject_cast<TabulonWidget *>(collection->currentGraphic()), true);
    // As when pages are added: the strip is there for a document of several pages.
    if (connectKind == 0 && collection->count() < 2)
        hideFilmStrip();
    fillToolBar();
}

bool Tabulon3::fileClose()
{
    if (!KvMainWindow::fileClose())
        return false;
    if (TbnMainWidget *main = panes())
        main->setDocument(nullptr, true);
    return true;
}

KvGraphicCollection *Tabulon3::createScratchCollection()
{
    return new TabulonCollection;
}

void Tabulon3::connectPage(TabulonWidget *page)
{
    connect(page, &KvGraphicBase::needUpdate, collection, QOverload<>::of(&QWidget::update),
            Qt::UniqueConnection);
    if (filmStrip)
        connect(page, &KvGraphicBase::needUpdate, filmStrip, QOverload<>::of(&QWidget::update),
                Qt::UniqueConnection);
}

void Tabulon3::newGraphic()
{
    if (!collection)
        return;
    _newGraphicHelper(new TabulonWidget(true, true, collection->zoom()));
}

void Tabulon3::newCopyGraphic()
{
    if (!collection)
        return;
    auto *page = new TabulonWidget(true, true, collection->zoom());
    if (auto *current = qobject_cast<TabulonWidget *>(collection->currentGraphic())) {
        finishEditing(); // what is being typed belongs to the copy too
        page->copyDocumentFrom(current);
    }
    _newGraphicHelper(page);
}

void Tabulon3::_newGraphicHelper(TabulonWidget *page)
{
    // The page that was current keeps the size it was shown with, as on a switch of pages.
    const QRect r = keepWindowRectOnCurrentPage();
    collection->addGraphic(page);
    page->setIndex(collection->currentIndex());
    page->setWindowRect(r);
    connectPage(page);
    connect(page, &KvGraphicBase::needUpdate, this, &KvMainWindow::update, Qt::UniqueConnection);
    collection->update();
    if (filmStrip) {
        filmStrip->addGraphic(page);
        if (collection->count() > 1)
            showFilmStrip();
        else
            hideFilmStrip();
        filmStrip->update();
    }
    if (TbnMainWidget *main = panes())
        main->setDocument(page, true);
    fillToolBar();
    // A page added is a change of the document, as a page deleted is: it is not in the
    // file until a save, and closing asks for one. Where the program itself gives a new
    // document its first page, it clears the mark again (addFirstPage).
    page->setModified(true);
    if (autoSaveOnChange)
        autoSave();
}

void Tabulon3::finishEditing()
{
    if (TbnMainWidget *main = panes())
        main->dataTable()->commitOpenEditor();
}

bool Tabulon3::saveFile(const QString &fileName)
{
    finishEditing();
    auto refuse = [this, &fileName](QString reason) {
        if (reason.endsWith(QLatin1Char('.'))) // the message ends the sentence itself
            reason.chop(1);
        tellSaveFailure(fileName, tr("Cannot write file %1:\n%2.").arg(fileName, reason));
        return false;
    };
    if (!document())
        return refuse(tr("there is no document"));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The document is made in memory and then written whole: a disk that fills up on its
    // last bytes is reported, and the file that was there stays as it was.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(documentStreamVersion);
        out << HeaderVersion << MajorVersion << MinorVersion << BuildNumber << quint8(connectKind)
            << connectedPath;
        out << *document();
        out << saveGeometry() << qint32(windowState()) << saveState(0);
        TbnPageStyles::write(out, *document());
        TbnNumberForm::write(out, tbnFormulaSeparators());
        if (out.status() != QDataStream::Ok)
            bytes.clear();
    }
    // The companion of an office document is written only while its name still stands for
    // the file that was made for it: a link or another file put in its place is never
    // written through or over.
    const bool companion = companionFile.isSet() && fileName == companionFile.path;
    const QString replaced =
        tr("it is no longer the graph document that was made for %1 (another file or a link "
           "took its place); nothing was written")
            .arg(connectedPath);
    QString why;
    // The saved file takes the companion's place; it is the one the next save must find.
    auto saved = [this, companion, &fileName](const KvFileIdentity &written) {
        if (companion)
            companionFile = written;
        setCurrentFile(fileName);
        documentSaved();
        return true;
    };
    // A companion removed from outside, with nothing at all put under its name, is made
    // anew as it was made at first. What is remembered of it changes only once the new
    // file is there: a save that wrote nothing (the folder moved away for a while, the disk
    // full) leaves the next save to find the file that was made for it, should it come back.
    if (companion && (companionFile.absent || nothingIsAt(companionFile.path))) {
        // Made under its name with the whole document, exclusively: whatever came there
        // meanwhile stops the save, and no file under the name is ever empty or cut short.
        companionSaveOpening(fileName);
        KvFileIdentity made;
        const KvNewFile outcome = bytes.isEmpty() ? KvNewFile::NotWritten
                                                  : createFileWhole(fileName, bytes, &made, &why);
        QApplication::restoreOverrideCursor();
        if (outcome == KvNewFile::NameTaken)
            return refuse(replaced);
        if (outcome != KvNewFile::Made)
            return refuse(bytes.isEmpty() ? tr("the data could not be written")
                                          : kvFailedAndNothingWritten(why));
        return saved(made);
    }
    if (companion && !isSameRegularFile(companionFile)) {
        QApplication::restoreOverrideCursor();
        return refuse(replaced);
    }
    if (companion)
        companionSaveOpening(fileName);
    QSaveFile file(fileName);
    KvFileIdentity written;
    bool committed = !bytes.isEmpty()
        && kvWriteFileWhole(file, [&](QIODevice *device, QString *error) {
               // Looked at again with the save file open, since the save file goes to
               // wherever a link under the name pointed when it was opened: it must be
               // made beside the companion, which must still be there.
               if (companion && !isSaveFileInPlace(file.handle(), companionFile)) {
                   *error = replaced;
                   return false;
               }
               if (device->write(bytes) != bytes.size())
                   return false;
               // Every byte has reached the file (the device has no buffer): what it is now,
               // it stays when it takes the companion's place.
               if (companion && !openFileIdentity(file.handle(), fileName, &written)) {
                   *error = tr("the file written cannot be looked at");
                   return false;
               }
               return true;
           }, &why);
    // The safe save makes a new file beside the old one and puts it in its place. Where
    // the folder allows no new file (a shared class folder) a file that may itself be
    // written is written in place instead. The companion of an office document is never
    // written so: it is saved only as the file that was made for it.
    const bool noNewFile = !committed && !bytes.isEmpty() && !companion
                           && (file.error() == QFileDevice::OpenError
                               || file.error() == QFileDevice::RenameError);
    if (noNewFile) {
        const QFileInfo target(fileName);
        const QString folder = QDir::toNativeSeparators(target.absolutePath());
        const QString systemWhy = file.errorString();
        if (!target.exists()) {
            why = tr("the folder %1 does not allow new files to be made in it (%2). Nothing "
                     "was written")
                      .arg(folder, systemWhy);
        } else if (target.isFile() && !target.isSymLink() && target.isWritable()) {
            QString inPlace;
            committed = kvWriteFileInPlace(fileName, bytes, &inPlace);
            if (!committed)
                why = tr("the folder %1 does not allow new files to be made in it (%2), so the "
                         "file was written in place, and that failed: %3")
                          .arg(folder, systemWhy, inPlace);
        }
    }
    QApplication::restoreOverrideCursor();
    if (!committed)
        return refuse(bytes.isEmpty() ? tr("the data could not be written") : why);
    return saved(written);
}

bool Tabulon3::loadFile(const QString &fileName, KvGraphicCollection *target, QByteArray *geometry,
                        bool followLink)
{
    StoredConnection stored;
    if (!readDocumentFile(fileName, target, geometry, followLink, &stored))
        return false;
    // A file without the header stores no connection: the window keeps its own.
    if (stored.present) {
        connectKind = stored.kind;
        connectedPath = stored.path;
    }
    return true;
}

bool Tabulon3::readDocumentFile(const QString &fileName, KvGraphicCollection *target,
                                QByteArray *geometry, bool followLink, StoredConnection *stored)
{
    if (!target)
        return false;
    // Only a regular file is a document: a pipe, a device or a folder is refused at once.
    QFile file(fileName);
    if (!openRegularFile(file, followLink))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QIODevice *device = &file;
    if (!file.isSequential() && file.size() <= maxFileInMemory) {
        bytes = file.readAll(); // a read that stops early reads as a file cut short
        buffer.open(QIODevice::ReadOnly);
        device = &buffer;
    }
    QDataStream in(device);
    in.setVersion(documentStreamVersion);
    qint32 header = 0;
    in >> header;
    if (in.status() != QDataStream::Ok)
        return false;

    // Everything is read into scratch pages first: the given collection and the window
    // change only when the whole file was read.
    ScratchCollection scratch;
    if (header == HeaderVersion) {
        quint8 major = 0;
        in >> major;
        if (in.status() != QDataStream::Ok || major > MajorVersion)
            return false; // written by a newer program
        quint8 minor = 0, build = 0, kind = 0;
        QString path;
        in >> minor >> build >> kind;
        readStringChecked(in, path);
        if (in.status() != QDataStream::Ok)
            return false;
        in >> scratch.pages;
        if (in.status() != QDataStream::Ok)
            return false;
        // Behind the pages comes the window they were shown in: its geometry, its state
        // and the toolbar layout. Only the geometry is used, and a layout cut short or
        // damaged loses that alone: the window opens at its own size, the pages whole.
        QByteArray storedGeometry, toolbars;
        qint32 state = 0;
        readBytesChecked(in, storedGeometry);
        in >> state;
        readBytesChecked(in, toolbars);
        const bool layoutWhole = in.status() == QDataStream::Ok;
        if (!layoutWhole)
            storedGeometry.clear();
        // A collection block of version 0 holds no document: it is what a tail of zeros
        // right after the collection's tag reads as, empty fields to the end. Every saved
        // window has a geometry, so such a block without one was not written. A block
        // that held its pages, none at all included, is a document.
        if (!scratch.pages.readFoundDocument && storedGeometry.isEmpty())
            return false;
        if (layoutWhole) {
            // The pages' chosen text colours follow when the file has them; a block that
            // is missing or damaged leaves the colours the pages were made with. The
            // separators the formulas and number texts were written with come last.
            TbnFormulaSeparators written;
            if (TbnPageStyles::read(in, scratch.pages) && TbnNumberForm::read(in, &written))
                TbnNumberForm::convertPages(scratch.pages, written);
        }
        stored->present = true;
        stored->kind = kind;
        stored->path = path;
        if (geometry)
            *geometry = storedGeometry;
    } else {
        // An older file has no header: the collection reader finds no tag here and
        // reads a single-graph document from the start of the file.
        QDataStream older(device);
        older.setVersion(documentStreamVersion);
        older >> scratch.pages;
        if (older.status() != QDataStream::Ok || scratch.pages.count() == 0)
            return false;
    }
    target->deleteAllGraphics();
    movePages(&scratch.pages, target, true);
    return true;
}

int Tabulon3::mergeGraphicsFromFile(const QString &fileName, QByteArray *geometry)
{
    if (!collection)
        return 0;
    ScratchCollection scratch;
    // Only the pages come over: the connection the merged file stores is the document's
    // it was saved from, and this window keeps its own (taking it over would make a
    // window without a file name save, and so ask for a name, in the middle of a merge).
    StoredConnection ignored;
    if (!readDocumentFile(fileName, &scratch.pages, geometry, true, &ignored))
        return -1;
    const int n = scratch.pages.count();
    movePages(&scratch.pages, collection, false);
    return n;
}

void Tabulon3::reportFormulaCircles(int firstPage)
{
    if (!collection)
        return;
    TabulonEvaluate reader;
    QStringList pages;
    for (int i = std::max(firstPage, 0); i < collection->count(); ++i) {
        auto *page = qobject_cast<TabulonWidget *>(collection->graphicAt(i));
        if (!page || !page->document())
            continue;
        QStringList circles;
        for (const QVector<int> &circle : TbnFormulaCircles::circlesOf(reader, *page->document()))
            circles << TbnFormulaCircles::describe(circle);
        if (!circles.isEmpty())
            pages << tr("Page %1: %2").arg(i + 1).arg(circles.join(QStringLiteral("; ")));
    }
    if (pages.isEmpty())
        return;
    KvDialogSeam::message(
        this, QMessageBox::Information, QLatin1String(appName),
        tr("Some formula columns of this document read their own values, directly or through "
           "other formula columns. They keep the values stored with the document and are not "
           "recalculated:")
            + QStringLiteral("\n\n") + pages.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
            + tr("To have them recalculated, give one column of each circle another formula or "
                 "another type."),
        QMessageBox::Ok);
}

void Tabulon3::documentLoaded(QByteArray *geometry)
{
    if (!collection)
        return;
    // The document's window size comes first, so that every page is given the rectangle
    // the window is really shown with: a page given the size from before would bring that
    // back at the first change of page.
    if (geometry && !geometry->isEmpty())
        restoreFittedGeometry(*geometry);
    const QRect r = this->geometry();
    if (filmStrip)
        filmStrip->clear();
    for (int i = 0; i < collection->count(); ++i) {
        auto *page = qobject_cast<TabulonWidget *>(collection->graphicAt(i));
        if (!page)
            continue;
        connectPage(page);
        if (filmStrip)
            filmStrip->addGraphic(page);
        page->setWindowRect(r);
        // The page already shown in the graph pane is placed by the pane's layout. The
        // window's rectangle, in screen coordinates, would put it window-sized at the
        // window's screen position inside the pane, and no layout pass moves it back while
        // it stays the pane's page (the graphs converted from an office document are merged
        // and then loaded once more, with the same page shown).
        // A page not shown yet takes the size the graph pane shows pages at, once one has
        // been shown: its thumbnail in the film strip is drawn as it will show.
        if (!page->parentWidget()) {
            page->setGeometry(r);
            collection->fitPageToView(page);
        }
    }
    if (collection->count() == 0)
        addFirstPage();
    if (!collection->currentGraphic())
        collection->setCurrentIndex(0);
    if (TbnMainWidget *main = panes())
        main->setDocument(qobject_cast<TabulonWidget *>(collection->currentGraphic()), true);
    fillToolBar();
    autoSaveOnChange = connectKind != 0;
    if (connectKind != 0 || collection->count() > 1)
        showFilmStrip();
    selectCurrentInFilmStrip();
    setWindowState(Qt::WindowActive);
    collection->update();
}
