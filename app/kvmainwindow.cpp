#include "kvmainwindow.h"

#include "kvdialogseam.h"
#include "kvfilmstrip.h"
#include "kvgraphicbase.h"
#include "kvgraphiccollection.h"
#include "kvgraphicthumbnails.h"
#include "kvprogramexit.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "kvwholefile.h"
#include "kvwindowregistry.h"
#include "tbnconstants.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QScopedPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSaveFile>
#include <QSettings>
#include <QToolBar>

#include <cstdio>

namespace {
const char *const makersDomain = "wendrake.example";

// A settings file far larger than the program writes is set aside whole before any
// settings are read, and the user is told where it went.
void setAsideOversizedSettings(QWidget *parent)
{
    QString keptAs;
    if (!KvSettings::setAsideOversizedFile(&keptAs))
        return;
    const QString file = QDir::toNativeSeparators(KvSettings().fileName());
    const QString limit = QString::number(TbnSettingsFileLimit / 1024);
    const QString text = keptAs.isEmpty()
            ? KvMainWindow::tr("The settings file %1 is larger than %2 KB and could not be set aside. "
                               "It is not read, and settings are not saved while it is that large.")
                      .arg(file, limit)
            : KvMainWindow::tr("The settings file %1 is larger than %2 KB and was not read. It is kept "
                               "unchanged as %3, and the program starts with its default settings.")
                      .arg(file, limit, QDir::toNativeSeparators(keptAs));
    KvDialogSeam::message(parent, QMessageBox::Warning, QLatin1String(appName), text, QMessageBox::Ok);
}
} // namespace

void KvMainWindow::settingsNotSaved(const QString &fileName, const QString &reason)
{
    // Told once a run: each later write of the settings fails the same way.
    if (settingsFailureTold)
        return;
    settingsFailureTold = true;
    // A settings file is kept only where there was one: a first write that fails leaves none.
    const QString kept = QFileInfo::exists(fileName) ? tr("The file is kept as it was. ") : QString();
    const QString text =
            tr("The settings could not be saved in the file %1. %2\n\n%3The program goes on with the "
               "settings it has, but changes made to them may be lost when it ends.")
                    .arg(QDir::toNativeSeparators(fileName), reason, kept);
    KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName), text, QMessageBox::Ok);
}

KvMainWindow::CommandLine KvMainWindow::parseArguments(const QStringList &arguments)
{
    CommandLine line;
    if (arguments.isEmpty())
        return line;
    const QString first = arguments.at(0).toUpper();
    if (first == QLatin1String("OLENEW"))
        line.oleMode = OleNew;
    else if (first == QLatin1String("OLEEDIT"))
        line.oleMode = OleEdit;
    else if (first == QLatin1String("OLEUPDATE"))
        line.oleMode = OleUpdate;
    else if (first == QLatin1String("WORD"))
        line.installWordTemplate = true;
    else
        line.path = arguments.at(0);
    if (arguments.size() > 1)
        line.exchangeName = arguments.at(1);
    return line;
}

KvMainWindow::KvMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    commandArguments = QCoreApplication::arguments().mid(1);
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, &KvMainWindow::focusChanged);
    // Other programs of the product find the window by its title (the embedding server
    // looks for an open editor).
    titleRegistryKey = KvWindowRegistry::newKey();
    connect(this, &QWidget::windowTitleChanged, this,
            [this](const QString &title) { KvWindowRegistry::publish(titleRegistryKey, title); });
}

KvMainWindow::~KvMainWindow()
{
    // The window is hidden only after this destructor, in the widget base's, and the
    // focus change that hiding causes must not reach a window that is half gone.
    if (qApp)
        disconnect(qApp, &QApplication::focusChanged, this, &KvMainWindow::focusChanged);
    KvWindowRegistry::withdraw(titleRegistryKey);
    // Before the window's parts go: a settings write made from here on, on any thread, is
    // not told to it.
    KvSettings::removeWriteFailureListener(this);
    if (collection) {
        // The collection does not own its pages; they go with the document.
        collection->deleteAllGraphics();
        delete collection;
        collection = nullptr;
    }
}

int KvMainWindow::majorVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    const int point = version.indexOf(QLatin1Char('.'));
    return tbnTruncToInt(parseNumber(point < 0 ? version : version.left(point), true));
}

void KvMainWindow::initialize()
{
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    QCoreApplication::setOrganizationName(QStringLiteral("Wendrake"));
    QCoreApplication::setOrganizationDomain(QLatin1String(makersDomain));
    QCoreApplication::setApplicationVersion(versionString());
    QCoreApplication::setApplicationName(QLatin1String(appName) + QLatin1Char(' ')
                                         + formatNumber(majorVersion(), -1));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // A settings write that fails is told to the user by every window, on its own thread
    // (the settings may be written wherever the program is), while the window is there.
    KvSettings::addWriteFailureListener(
            this, [this](const QString &fileName, const QString &reason) { settingsNotSaved(fileName, reason); });

    commandLine = parseArguments(commandArguments);
    oleMode = commandLine.oleMode;
    exchangeName = commandLine.exchangeName;
    if (commandLine.installWordTemplate) {
        // Whoever ran the command reads what was copied, or what failed and why.
        QString report;
        const bool copied = copyWordTemplateFileToUserProfile(&report);
        std::FILE *stream = copied ? stdout : stderr;
        std::fprintf(stream, "%s\n", report.toLocal8Bit().constData());
        std::fflush(stream);
        KvProgramExit::now(copied ? 0 : 1);
        return; // only reached when a test intercepts the exit
    }
    // Embedded in another program, nobody could be told: a file that large is then not
    // read and left as it is, until the program is started on its own.
    if (oleMode == OleNone)
        setAsideOversizedSettings(this);

    QWidget *main = createGraphics();
    createActions();
    afterActionsCreated();
    setCentralWidget(main ? main : collection);
    createMenus();
    createToolBars();
    connectCollectionSignals();
    checkForUpdates(false);
    openInitialDocument();
}

void KvMainWindow::connectCollectionSignals()
{
    if (!collection)
        return;
    connect(collection, &KvGraphicCollection::hideFilmStrip, this, &KvMainWindow::hideFilmStrip,
            Qt::UniqueConnection);
    connect(collection, &KvGraphicCollection::showFilmStrip, this, &KvMainWindow::showFilmStrip,
            Qt::UniqueConnection);
    connect(collection, &KvGraphicCollection::uiMovingFocus, this, &KvMainWindow::suspendFocusIn,
            Qt::UniqueConnection);
    if (filmStrip) {
        // A page that took another size is shown in its new shape without a page switch.
        connect(collection, &KvGraphicCollection::pictureSizesChanged, filmStrip,
                QOverload<>::of(&QWidget::update), Qt::UniqueConnection);
        connect(filmStrip, &KvFilmStrip::selectionChanged, this, &KvMainWindow::changeSelection,
                Qt::UniqueConnection);
        connect(filmStrip, &KvFilmStrip::selectionEdited, this, &KvMainWindow::editSelection,
                Qt::UniqueConnection);
        connect(filmStrip->thumbnails(), &KvGraphicThumbnails::deleteWidget, this,
                &KvMainWindow::deleteGraphic, Qt::UniqueConnection);
    }
}

void KvMainWindow::buildGraphsToolBar()
{
    filmStrip = new KvFilmStrip(this);
    graphsToolBar = new QToolBar(tr("Graphs"), this);
    graphsToolBar->setObjectName(QStringLiteral("Graphs"));
    graphsToolBar->addWidget(filmStrip);
    graphsToolBar->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    graphsToolBar->setContextMenuPolicy(Qt::NoContextMenu);
    graphsToolBar->setMinimumHeight(82);
    graphsToolBar->setMaximumHeight(82);
    addToolBar(Qt::BottomToolBarArea, graphsToolBar);
    hideFilmStrip();
}

void KvMainWindow::hideFilmStrip()
{
    if (graphsToolBar)
        graphsToolBar->hide();
}

void KvMainWindow::showFilmStrip()
{
    if (graphsToolBar)
        graphsToolBar->show();
}

void KvMainWindow::refillFilmStrip()
{
    if (!filmStrip || !collection)
        return;
    filmStrip->clear();
    for (int i = 0; i < collection->count(); ++i)
        filmStrip->addGraphic(collection->graphicAt(i));
    selectCurrentInFilmStrip();
    filmStrip->update();
}

void KvMainWindow::selectCurrentInFilmStrip()
{
    if (filmStrip && collection)
        filmStrip->selectGraphic(collection->currentGraphic());
}

QRect KvMainWindow::defaultGeometry(const QRect &available, const QSize &minimum)
{
    // Two thirds of the screen, never smaller than the form, centred.
    const QSize size = (available.size() * 2 / 3).expandedTo(minimum);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(available.center());
    return r;
}

void KvMainWindow::placeOnScreen(bool always)
{
    // A stored geometry is used as it stands, unless no screen shows the window (it was
    // stored on another monitor set-up).
    if (!always) {
        for (const QScreen *screen : QGuiApplication::screens())
            if (screen->availableGeometry().intersects(frameGeometry()))
                return;
    }
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        setGeometry(defaultGeometry(primary->availableGeometry(), QSize(600, 400)));
}

QRect KvMainWindow::fittedToArea(const QRect &stored, const QRect &area, AreaFit fit)
{
    // Worked out in 64 bits: a stored rectangle may hold any four ints, and the
    // differences of those overflow an int.
    const qint64 areaLeft = area.left(), areaTop = area.top();
    const qint64 areaWidth = qMax<qint64>(0, qint64(area.right()) - areaLeft + 1);
    const qint64 areaHeight = qMax<qint64>(0, qint64(area.bottom()) - areaTop + 1);
    const qint64 storedWidth = qint64(stored.right()) - stored.left() + 1;
    const qint64 storedHeight = qint64(stored.bottom()) - stored.top() + 1;
    const qint64 width = qBound<qint64>(0, storedWidth, areaWidth);
    const qint64 height = qBound<qint64>(0, storedHeight, areaHeight);
    qint64 left = stored.left(), top = stored.top();
    const bool meets = width > 0 && height > 0 && left < areaLeft + areaWidth
                       && left + width > areaLeft && top < areaTop + areaHeight
                       && top + height > areaTop;
    // A window that fits may stand partly off the area, as it was left; one that had to
    // be made smaller, that lies wholly off the area or that is wanted whole on it is
    // placed on it.
    if (fit == AreaFit::WhollyInside || !meets || width < storedWidth || height < storedHeight) {
        left = qBound(areaLeft, left, areaLeft + areaWidth - width);
        top = qBound(areaTop, top, areaTop + areaHeight - height);
    }
    // The title bar stays where it can be taken hold of.
    top = qMax(top, areaTop);
    return QRect(int(left), int(top), int(width), int(height));
}

namespace {
// QWidget::saveGeometry's block: its mark and the newest layout the toolkit reads.
constexpr quint32 geometryMagic = 0x1D9D0CB;
constexpr quint16 newestGeometryLayout = 3;
// restoreGeometry moves a window's top at least this far below the top of the screen's
// available area, for its title bar.
constexpr int restoredTitleBarHeight = 20;
} // namespace

QByteArray KvMainWindow::fittedGeometry(const QByteArray &geometry, const QMargins &frame)
{
    // The toolkit moves a lost window back onto the screen, but takes the size from the
    // block as it stands: a document could make the window, and the backing store drawn
    // for it, as large as four ints allow.
    QDataStream in(geometry);
    in.setVersion(QDataStream::Qt_4_0); // as saveGeometry writes it
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    in >> magic >> major >> minor;
    if (in.status() != QDataStream::Ok)
        return QByteArray();
    if (magic != geometryMagic || major > newestGeometryLayout)
        return geometry;
    QRect frameRect, normal, restored;
    qint32 screenNumber = 0, screenWidth = 0;
    quint8 maximized = 0, fullScreen = 0;
    in >> frameRect >> normal >> screenNumber >> maximized >> fullScreen;
    if (major > 1)
        in >> screenWidth;
    if (major > 2)
        in >> restored;
    if (in.status() != QDataStream::Ok)
        return QByteArray();
    // The screen restoreGeometry places the window on: the first for a number beyond the
    // screens there are.
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool known = screenNumber >= 0 && screenNumber < screens.size();
    const QScreen *screen = screens.value(known ? screenNumber : 0);
    if (!screen)
        return QByteArray();
    const QRect area = screen->availableGeometry().marginsRemoved(frame);
    QByteArray fitted;
    QDataStream out(&fitted, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    // The frame rectangle only tells the toolkit whether the window would be lost.
    out << magic << major << minor << frameRect << fittedToArea(normal, area) << screenNumber
        << maximized << fullScreen;
    if (major > 1)
        out << screenWidth;
    if (major > 2)
        out << fittedToArea(restored, area);
    fitted.append(geometry.mid(int(in.device()->pos())));
    return fitted;
}

QMargins KvMainWindow::frameMargins() const
{
    const QRect outer = frameGeometry(), inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

bool KvMainWindow::restoreFittedGeometry(const QByteArray &geometry)
{
    // A window that is shown has a frame, which must fit on the screen as well; before
    // it has one, room is left for the title bar the toolkit keeps below the screen's top.
    QMargins frame = frameMargins();
    if (frame.isNull())
        frame.setTop(restoredTitleBarHeight);
    const QByteArray fitted = fittedGeometry(geometry, frame);
    return !fitted.isEmpty() && restoreGeometry(fitted);
}

void KvMainWindow::openInitialDocument()
{
    KvSettings settings;
    // Without a stored geometry the window opens at a size that shows its panes.
    placeOnScreen(true);
    if (oleMode == OleNone && commandLine.path.isEmpty()) {
        const QByteArray geometry = settings.value(QStringLiteral("mainWindowGeometry")).toByteArray();
        // Fitted to the screen as a document's is: a damaged or hand-edited value could
        // ask for a window far larger than the screen, which the program would then write
        // back at every close.
        if (!geometry.isEmpty() && restoreFittedGeometry(geometry))
            placeOnScreen(false);
        const int state = settings.value(QStringLiteral("mainWindowState2"), 0).toInt();
        setWindowState(Qt::WindowStates(state) & (Qt::WindowMinimized | Qt::WindowMaximized
                                                  | Qt::WindowFullScreen | Qt::WindowActive));
        addFirstPage();
    } else if (oleMode == OleNone) {
        // A path relative to the folder the program was started in names the file for
        // as long as the program runs, and its companion, by its whole path.
        openRelatedFile(wholePath(commandLine.path));
        // A file that could not be taken leaves a page to work on, never an empty window.
        if (collection && collection->count() == 0)
            addFirstPage();
        if (collection)
            collection->update();
        grabConnectedPicture();
    } else if (oleMode != OleConverting) {
        openOLEFile();
        if (collection)
            collection->update();
    }
}

QString KvMainWindow::wordStartupFolder()
{
    const QDir word(userProfileFolder() + QStringLiteral("AppData/Roaming/Microsoft/Word/"));
    if (!word.exists())
        return QString();
    // Sub-folders with "." and "..", by name in reverse; the start-up folder is the one
    // named "Startup" in any letter case, else (a localised name) the one that sorts last.
    const QStringList entries = word.entryList(QDir::Dirs | QDir::Hidden | QDir::System,
                                               QDir::Name | QDir::Reversed);
    if (entries.size() < 3)
        return QString();
    for (const QString &name : entries)
        if (name.toUpper() == QLatin1String("STARTUP"))
            return word.absolutePath() + QLatin1Char('/') + name + QLatin1Char('/');
    // "." and ".." are never the start-up folder, even where a name sorts before them.
    for (const QString &name : entries)
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            return word.absolutePath() + QLatin1Char('/') + name + QLatin1Char('/');
    return QString();
}

bool KvMainWindow::copyWordTemplateFileToUserProfile(QString *report)
{
    QStringList lines;
    const bool copied = copyWordTemplates(&lines);
    if (report)
        *report = lines.join(QLatin1Char('\n'));
    return copied;
}

void (*KvMainWindow::templateCopyOpening)(const QString &target) = [](const QString &) {};

bool KvMainWindow::copyWordTemplates(QStringList *report)
{
    const QString target = wordStartupFolder();
    if (target.isEmpty()) {
        // No word processor here: nothing to copy into.
        *report << tr("Word's start-up folder was not found in %1, so there is nothing to "
                      "integrate with; no template was copied.")
                       .arg(QDir::toNativeSeparators(
                           userProfileFolder() + QStringLiteral("AppData/Roaming/Microsoft/Word")));
        return true;
    }
    // The templates lie in the folder that holds the program's own folder.
    QString source = QDir::fromNativeSeparators(applicationFolder());
    source = source.left(source.lastIndexOf(QLatin1Char('/')) + 1);
    static const char *const templates[] = {"Curvane.dotm", "Linmore.dotm", "Vemra.dotm",
                                            "Tabulon.dotm", "Moleq.dotm", "Moleqframe.dotm"};
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(target));
    QStringList copied;
    QStringList present;
    QStringList failed;
    for (const char *name : templates) {
        const QString from = source + QLatin1String(name);
        const QString to = target + QLatin1String(name);
        if (source.isEmpty() || !QFileInfo::exists(from))
            continue; // not shipped with this product
        // An installed template is never replaced, nor a file written through a link of
        // that name.
        const QFileInfo installed(to);
        if (installed.exists() || installed.isSymLink()) {
            present << QLatin1String(name);
            continue;
        }
        // Copied whole or not at all: a template cut short where the disk filled up would
        // be loaded by the word processor.
        QFile in(from);
        QString why;
        if (!in.open(QIODevice::ReadOnly)) {
            why = in.errorString();
        } else {
            templateCopyOpening(to);
            QSaveFile out(to);
            const KvFileIdentity nothing = nothingAt(to);
            const bool whole = kvWriteFileWhole(
                out,
                [&in, &out, &nothing](QIODevice *device, QString *error) {
                    // The save file's open follows a link put under the name since it was
                    // looked at: the name is looked at again with the file open.
                    if (!isSaveFileInPlace(out.handle(), nothing)) {
                        *error = tr("a file or a link was put under its name while it was being "
                                    "copied; nothing was written through it");
                        return false;
                    }
                    char block[65536];
                    for (;;) {
                        const qint64 n = in.read(block, sizeof block);
                        if (n == 0)
                            return true;
                        if (n < 0 || device->write(block, n) != n) {
                            if (n < 0)
                                *error = in.errorString();
                            return false;
                        }
                    }
                },
                &why);
            if (whole) {
                copied << QLatin1String(name);
                continue;
            }
        }
        failed << tr("%1 could not be copied into %2: %3")
                      .arg(QLatin1String(name), folder, kvAsSentence(why));
    }
    if (!copied.isEmpty())
        *report << tr("Copied into %1: %2.").arg(folder, copied.join(QStringLiteral(", ")));
    if (!present.isEmpty())
        *report << tr("Already in %1, left as they were: %2.")
                       .arg(folder, present.join(QStringLiteral(", ")));
    *report << failed;
    if (report->isEmpty())
        *report << tr("No template was copied: none was found in %1.")
                       .arg(QDir::toNativeSeparators(source));
    return failed.isEmpty();
}

void KvMainWindow::showWordTemplateCopy()
{
    QString report;
    const bool copied = copyWordTemplateFileToUserProfile(&report);
    KvDialogSeam::message(this, copied ? QMessageBox::Information : QMessageBox::Warning,
                          QLatin1String(appName), report, QMessageBox::Ok);
}

void KvMainWindow::askWordIntegration()
{
    // Only where the word processor's start-up folder exists can a Yes do anything;
    // elsewhere nothing is asked and nothing remembered, so the question comes once
    // that folder appears.
    if (!collection || collection->checkedWordIntegration() || wordStartupFolder().isEmpty())
        return;
    const QMessageBox::StandardButton answer = KvDialogSeam::message(
        nullptr, QMessageBox::Question, QStringLiteral("Integrate With Word?"),
        QStringLiteral("Would you like to integrate your Wendrake products with Word? This will "
                       "add an Wendrake tab to your Word toolbar.\n\nYou can also integrate with "
                       "Word from the Help menu."),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        showWordTemplateCopy();
    collection->setCheckedWordIntegration(true);
    collection->saveSettings();
}

void KvMainWindow::closeEvent(QCloseEvent *event)
{
    if (oleMode != OleNone) {
        event->ignore();
        greenTick();
        return;
    }
    {
        KvSettings settings;
        settings.setValue(QStringLiteral("mainWindowGeometry"), saveGeometry());
        settings.setValue(QStringLiteral("mainWindowState"), saveState(0));
        settings.sync();
    }
    // A save that cannot be made must not keep the window open for good (a connected
    // document is saved at every close, and its file may be full or no longer its own):
    // the user reads why and chooses. A save the user cancelled keeps the window.
    QString failure;
    closeSaveFailure = &failure;
    bool close = maybeSave();
    closeSaveFailure = nullptr;
    if (!close && !failure.isEmpty())
        close = KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                                      tr("%1\n\nDo you want to close without saving?").arg(failure),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes;
    if (close)
        event->accept();
    else
        event->ignore();
}

bool KvMainWindow::maybeSave()
{
    finishEditing();
    if (collection && collection->isModified()) {
        const QMessageBox::StandardButton answer = KvDialogSeam::message(
            this, QMessageBox::Warning, QLatin1String(appName),
            tr("The file has been modified.\nDo you want to save your changes?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes)
            return fileSave();
        if (answer != QMessageBox::No)
            return false; // Cancel, or the box closed without an answer
    }
    // The command that asked stops when this save fails, so its failure is told again.
    return autoSaveOnChange ? fileSave() : true;
}

void KvMainWindow::tellSaveFailure(const QString &fileName, const QString &text)
{
    const bool told = fileName == toldSaveFailureFile && text == toldSaveFailureText;
    toldSaveFailureFile = fileName;
    toldSaveFailureText = text;
    if (closeSaveFailure)
        *closeSaveFailure = text;
    else if (!told)
        KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName), text,
                              QMessageBox::Ok);
}

void KvMainWindow::update()
{
    if (centralWidget())
        centralWidget()->update();
    else
        QMainWindow::update();
}

QRect KvMainWindow::keepWindowRectOnCurrentPage()
{
    const QRect r = geometry();
    if (KvGraphicBase *page = collection ? collection->currentGraphic() : nullptr)
        page->setWindowRect(r);
    return r;
}

void KvMainWindow::bringBackPageSize(const KvGraphicBase *page, const QPoint &topLeft)
{
    const QRect wanted = page ? page->windowRect() : QRect();
    if (!wanted.isValid())
        return;
    // A page last shown in a large window, brought back where a smaller one was moved to,
    // would otherwise reach past the screen's edge, out of the user's reach.
    const QScreen *screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect asked(topLeft, wanted.size());
    if (!screen) {
        setGeometry(asked);
        return;
    }
    // The frame, with its title bar, stays on the screen as well.
    const QRect area = screen->availableGeometry().marginsRemoved(frameMargins());
    setGeometry(fittedToArea(asked, area, AreaFit::WhollyInside));
}

void KvMainWindow::changeSelection(KvGraphicBase *page)
{
    if (page && collection) {
        const QRect r = keepWindowRectOnCurrentPage();
        collection->changeSelection(page);
        page->setIndex(collection->currentIndex());
        showCurrentPage(page);
        bringBackPageSize(page, r.topLeft());
    }
    if (autoSaveOnChange)
        autoSave();
}

void KvMainWindow::deleteGraphic(KvGraphicBase *page)
{
    if (!collection || !page || collection->indexOf(page) < 0)
        return;
    collection->deleteWidget(page);
    // The document lost a page: closing it now must ask to save.
    collection->setModified(true);
    refillFilmStrip();
    // The page may still be on its way out of an event handler of its own.
    page->deleteLater();
    if (autoSaveOnChange)
        autoSave();
}

bool KvMainWindow::fileClose()
{
    if (!maybeSave())
        return false;
    closeDocument();
    // The closed file's name goes with it: a later merge or save never writes over it.
    setCurrentFile(QString());
    return true;
}

void KvMainWindow::closeDocument(KvGraphicCollection *aside)
{
    cleanUp();
    // Nothing may save on its own while the pages go.
    autoSaveOnChange = false;
    // The graphs merged from extraction files go unsaved: the files stay for the next connect.
    unsavedExtractions.clear();
    releaseDocumentViews();
    if (collection) {
        if (aside)
            movePages(collection, aside, true);
        else
            collection->deleteAllGraphics();
        collection->update();
    }
    if (filmStrip)
        filmStrip->clear();
    selectCurrentInFilmStrip();
}

void KvMainWindow::addFirstPage()
{
    // The page a document is given because it has none is part of it as it starts, not a
    // change the user made: it leaves the document as modified as it was.
    const bool wasModified = collection && collection->isModified();
    newGraphic();
    if (collection && !wasModified)
        collection->setModified(false);
}

void KvMainWindow::fileNew()
{
    if (!fileClose())
        return;
    newGraphic();
    setCurrentFile(QString());
    autoSaveOnChange = false;
}

void KvMainWindow::fileNewEmpty()
{
    if (!fileClose())
        return;
    setCurrentFile(QString());
    autoSaveOnChange = false;
}

QString KvMainWindow::documentFilter()
{
    return QLatin1String(appName) + QStringLiteral(" (*.") + QLatin1String(appExtension)
           + QLatin1Char(')');
}

void KvMainWindow::fileOpen()
{
    if (!collection || !maybeSave())
        return;
    KvSettings settings;
    const QString folder =
        settings.value(QStringLiteral("lastDirectory"), QDir::homePath()).toString();
    const QString name = KvDialogSeam::openFileName(this, tr("Open File"), folder, documentFilter());
    if (name.isEmpty())
        return;
    readDocument(name);
    settings.setValue(QStringLiteral("lastDirectory"), QFileInfo(name).absolutePath());
    settings.sync();
    autoSaveOnChange = false;
}

void KvMainWindow::fileMerge()
{
    if (!collection)
        return;
    KvSettings settings;
    const QString folder =
        settings.value(QStringLiteral("lastDirectory"), QDir::homePath()).toString();
    const QString name = KvDialogSeam::openFileName(this, tr("Open File"), folder, documentFilter());
    if (name.isEmpty())
        return;
    mergeFile(name, true);
    settings.setValue(QStringLiteral("lastDirectory"), QFileInfo(name).absolutePath());
    settings.sync();
    autoSaveOnChange = false;
}

void KvMainWindow::mergeFile(const QString &fileName, bool showMessage)
{
    if (!collection)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QScopedValueRollback<int> merging(mergesUnderWay, mergesUnderWay + 1);
    QByteArray geometry;
    const int pagesBefore = collection->count();
    const int n = mergeGraphicsFromFile(fileName, &geometry);
    if (n < 0) {
        // Nothing was read, so nothing changes; saying "0 graphics merged" would hide why.
        QApplication::restoreOverrideCursor();
        showReadError(fileName);
        return;
    }
    if (n > 0) {
        documentLoaded(&geometry);
        // The merged pages are not in the document's file yet.
        collection->setModified(true);
    }
    if (collection->count() == 0) {
        addFirstPage();
        autoSave();
        selectCurrentInFilmStrip();
    }
    collection->update();
    QApplication::restoreOverrideCursor();
    if (showMessage)
        KvDialogSeam::message(nullptr, QMessageBox::Information, tr("Merge File"),
                              tr("%1 graphics merged from %2").arg(n).arg(fileName),
                              QMessageBox::Ok);
    if (n > 0)
        reportFormulaCircles(pagesBefore);
}

void KvMainWindow::openRecentFile()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    cleanUp();
    // The question comes once; the open document stays until the file has been read.
    if (!collection || !maybeSave())
        return;
    readDocument(action->data().toString());
    autoSaveOnChange = false;
}

void KvMainWindow::movePages(KvGraphicCollection *from, KvGraphicCollection *to, bool keepCurrent)
{
    if (!from || !to)
        return;
    QVector<KvGraphicBase *> moved;
    for (int i = 0; i < from->count(); ++i)
        moved.append(from->graphicAt(i));
    const int current = from->currentIndex();
    while (from->count() > 0)
        from->deleteWidget(from->graphicAt(from->count() - 1));
    from->setCurrentIndex(-1);
    const int first = to->count();
    for (KvGraphicBase *page : moved)
        to->addGraphic(page);
    if (keepCurrent && current >= 0 && current < moved.size())
        to->setCurrentIndex(first + current);
}

bool KvMainWindow::fileSave()
{
    toldSaveFailureFile.clear();
    return autoSave();
}

bool KvMainWindow::autoSave()
{
    // A document without a name is left modified during a merge: closing it asks.
    if (currentFile.isEmpty())
        return mergesUnderWay == 0 && fileSaveAs();
    if (oleMode != OleNone && !exchangeTargetUsable(currentFile))
        return false;
    return saveFile(currentFile);
}

bool KvMainWindow::fileSaveAs()
{
    toldSaveFailureFile.clear();
    KvSettings settings;
    const QString folder =
        settings.value(QStringLiteral("lastDirectory"), QDir::homePath()).toString();
    QString name = KvDialogSeam::saveFileName(this, tr("Save File"), folder, documentFilter());
    if (name.isEmpty())
        return false;
    // A name typed without an extension gets the document's, so that the file is known
    // for what it is when it is opened again; the dialog only asked about the bare name.
    if (QFileInfo(name).suffix().isEmpty()) {
        name += QLatin1Char('.') + QLatin1String(appExtension);
        if (QFileInfo::exists(name)
            && KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                                     tr("%1 already exists.\nDo you want to replace it?")
                                         .arg(QDir::toNativeSeparators(name)),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes)
            return false;
    }
    settings.setValue(QStringLiteral("lastDirectory"), QFileInfo(name).absolutePath());
    settings.sync();
    return saveFile(name);
}

void KvMainWindow::openFile(const QString &fileName)
{
    if (!collection || !maybeSave())
        return;
    readDocument(fileName);
}

QString KvMainWindow::wholePath(const QString &fileName)
{
    if (fileName.isEmpty())
        return fileName;
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

bool KvMainWindow::connectionOfOpenedFile(KvConnectType kind, const QString &connected,
                                          const QString &fileName)
{
    switch (kind) {
    case 6: // OneNote and LibreOffice take the picture from the clipboard: no document
    case 7:
        return true;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        // The office document is where the file says, or where the file lies as its
        // companion (the two were moved together).
        if (!connected.isEmpty() && QFileInfo(connected).isFile())
            return true;
        const QString suffix = QLatin1Char('.') + QLatin1String(appExtension);
        return fileName.endsWith(suffix)
               && QFileInfo(fileName.left(fileName.size() - suffix.size())).isFile();
    }
    default: // none, or a kind no connection of this program makes
        return false;
    }
}

bool KvMainWindow::readDocument(const QString &givenName, bool followLink)
{
    if (!collection)
        return false;
    const QString fileName = wholePath(givenName);
    // The file is read completely before the open document is closed, so that a file
    // that cannot be read leaves the document as it was.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QScopedPointer<KvGraphicCollection> scratch(createScratchCollection());
    QByteArray geometry;
    const bool ok = loadFile(fileName, scratch.data(), &geometry, followLink);
    if (ok) {
        closeDocument();
        movePages(scratch.data(), collection, true);
        // A document opened is the user's own, whatever it was connected as before.
        companionFile = KvFileIdentity();
        // Opening never writes the file: a connection that cannot be made (a kind no
        // connect command makes, or an office document that is not there) would save the
        // document at once as a connected one. It opens as a plain document.
        if (oleMode == OleNone && connectKind != 0
            && !connectionOfOpenedFile(connectKind, connectedPath, fileName))
            connectKind = 0;
        setCurrentFile(fileName);
        documentLoaded(&geometry);
    } else {
        scratch->deleteAllGraphics();
    }
    QApplication::restoreOverrideCursor();
    if (!ok)
        showReadError(fileName);
    else
        reportFormulaCircles(0);
    return ok;
}

void KvMainWindow::showReadError(const QString &fileName)
{
    KvDialogSeam::message(this, QMessageBox::Warning, QLatin1String(appName),
                          tr("Cannot read file %1.").arg(QDir::toNativeSeparators(fileName)),
                          QMessageBox::Ok);
}

void KvMainWindow::setCurrentFile(const QString &givenName)
{
    // The file is named by its whole path wherever it is kept or shown, whatever path it
    // was given by: a recent entry then opens from any working folder, and one file has
    // one entry.
    const QString fileName = wholePath(givenName);
    currentFile = fileName;
    if (fileName != wholePath(companionFile.path))
        companionFile = KvFileIdentity();
    if (collection)
        collection->setModified(false);
    setWindowModified(false);
    {
        KvSettings settings;
        QStringList recent = settings.value(QStringLiteral("recentFileList")).toStringList();
        recent.removeAll(fileName);
        if (oleMode == OleNone && !fileName.isEmpty())
            recent.prepend(fileName);
        while (recent.size() > 9)
            recent.removeLast();
        settings.setValue(QStringLiteral("recentFileList"), recent);
    }
    if (oleMode == OleNone)
        updateRecentFileActions();
    const QString shown = fileName.isEmpty()
                              ? QLatin1String(appName) + QLatin1Char('.') + QLatin1String(appExtension)
                              : fileName;
    setWindowFilePath(fileName);
    if (oleMode != OleNone)
        setWindowTitle(QCoreApplication::applicationName() + tr(" - Inserted Object"));
    else
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + shown);
}
