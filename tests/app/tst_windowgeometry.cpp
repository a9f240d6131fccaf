// The window rectangles a document brings with it, and the size each page is shown with.

#include "kvdialogseam.h"
#include "kvfilmstrip.h"
#include "kvprogramexit.h"
#include "kvsettings.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulonwidget.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <climits>

#include <unistd.h>

namespace {

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where the window that saves a document stands: inside the area, with room for the panes
// (a window is never smaller than they need).
QRect savingWindow()
{
    return QRect(availableArea().topLeft() + QPoint(20, 30), QSize(600, 540));
}

// A geometry block laid out as QWidget::saveGeometry writes it (mark, layout 3.0, frame,
// normal geometry, screen number, maximized, full screen, screen width, geometry).
QByteArray geometryBlock(const QRect &normal, const QRect &restored, bool maximized = false)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    const qint32 screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << restored << normal << qint32(0)
        << quint8(maximized) << quint8(0) << screenWidth << restored;
    return bytes;
}

// The resident memory of this process, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

bool within(const QSize &size, const QSize &bound)
{
    return size.width() <= bound.width() && size.height() <= bound.height();
}

} // namespace

class TstWindowGeometry : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // Stored window rectangles and where the window opens for each (an empty block: the one
    // the program writes for a window standing inside the area).
    static void placementRows()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QRect>("expected");
        const QRect area = availableArea();
        const QRect inside = savingWindow();
        QTest::newRow("as the program wrote it") << QByteArray() << inside;
        QTest::newRow("inside") << geometryBlock(inside, inside) << inside;
        // A window not shown yet has no frame: room is left above it for the title bar the
        // toolkit allows when it restores a window (20 pixels).
        const QRect client = area.adjusted(0, 20, 0, 0);
        const QRect huge(area.right() + 40000, area.top() - 90000, 50 * area.width(),
                         40 * area.height());
        QTest::newRow("far off and larger") << geometryBlock(huge, huge) << client;
        const QRect far(QPoint(area.right() + 40000, area.bottom() + 90000), inside.size());
        QTest::newRow("far off, right and below")
            << geometryBlock(far, far)
            << QRect(area.right() - 599, area.bottom() - 539, 600, 540);
        // The older layout has no geometry of its own: the normal one is applied.
        QTest::newRow("far off and larger, in the older layout")
            << geometryBlock(huge, huge).left(4 + 2 + 2 + 16 + 16 + 4 + 1 + 1 + 4)
                   .replace(4, 2, QByteArray("\0\2", 2))
            << client;
    }

private slots:
    void init()
    {
        TbnTest::clearSettings();
        KvDialogSeam::reset();
        KvDialogSeam::setMessageHook([](QMessageBox::Icon, const QString &, const QString &,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            return QMessageBox::No;
        });
        // An embedding start that went wrong would end the test program.
        KvProgramExit::setHook([](int code) { QFAIL(qPrintable(QStringLiteral("exit %1").arg(code))); });
    }
    void cleanup()
    {
        KvDialogSeam::reset();
        KvProgramExit::reset();
    }

    // A stored rectangle on the area of a 1000 x 700 screen whose area starts at (0, 30).
    void fittedToArea_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("fitted");
        const QRect area(0, 30, 1000, 700);
        QTest::newRow("inside stays") << QRect(40, 60, 600, 400) << QRect(40, 60, 600, 400);
        QTest::newRow("the whole area stays") << area << area;
        QTest::newRow("partly off to the right stays")
            << QRect(900, 100, 600, 400) << QRect(900, 100, 600, 400);
        QTest::newRow("too tall: as tall as the area, on it")
            << QRect(100, 100, 800, 6095448) << QRect(100, 30, 800, 700);
        QTest::newRow("too wide, partly off: on the area")
            << QRect(900, 40, 1200, 300) << QRect(0, 40, 1000, 300);
        QTest::newRow("top above the area") << QRect(50, 0, 300, 200) << QRect(50, 30, 300, 200);
        QTest::newRow("far right and below")
            << QRect(50000, 90000, 300, 200) << QRect(700, 530, 300, 200);
        QTest::newRow("far left and above")
            << QRect(-50000, -90000, 300, 200) << QRect(0, 30, 300, 200);
        QTest::newRow("far off and larger") << QRect(50000, -40000, 30000, 20000) << area;
        QTest::newRow("every int")
            << QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)) << area;
        QTest::newRow("right before left: no width, at the area's edge")
            << QRect(QPoint(INT_MAX - 10, 40), QPoint(INT_MIN + 10, 50)) << QRect(1000, 40, 0, 11);
    }
    void fittedToArea()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, fitted);
        QCOMPARE(KvMainWindow::fittedToArea(stored, QRect(0, 30, 1000, 700)), fitted);
    }

    // The document found by fuzzing asks for a window six million pixels tall: it opens in
    // a window no larger than the screen, and takes about the memory of an empty start
    // (the toolkit's backing store, sized to the window, took gigabytes). Opened in a
    // shown window, the window's frame fits on the screen too; given on the command line,
    // the document is read before the window has a frame.
    void tallWindowDocumentOpens_data()
    {
        QTest::addColumn<bool>("onCommandLine");
        QTest::newRow("File Open") << false;
        QTest::newRow("command line") << true;
    }
    void tallWindowDocumentOpens()
    {
        QFETCH(bool, onCommandLine);
        const QString file = TbnTest::dataPath(QStringLiteral("documents/tall-window.tnd"));
        const qint64 before = residentBytes();
        QVERIFY(before > 0);
        Tabulon3 w;
        w.setArguments(onCommandLine ? QStringList{ file } : QStringList());
        w.initialize();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (!onCommandLine)
            w.openFile(file);
        QCOMPARE(w.currentFile, file);
        QCOMPARE(w.document()->count(), 2);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);

        const QRect area = availableArea();
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            const QRect outer = onCommandLine ? top->geometry() : top->frameGeometry();
            // No larger than the area, but for what the window's panes need at least (the
            // test platform's screen is small: the panes and the film strip need a few
            // pixels more than its height).
            const QSize frame = outer.size() - top->size();
            const QSize bound = area.size().expandedTo(top->minimumSizeHint() + frame);
            QVERIFY2(within(outer.size(), bound) && outer.intersects(area),
                     qPrintable(QStringLiteral("%1: %2 x %3").arg(top->objectName())
                                    .arg(outer.width()).arg(outer.height())));
        }
        const QSize bound = area.size().expandedTo(w.minimumSizeHint());
        QVERIFY(w.backingStore());
        QVERIFY(within(w.backingStore()->size(), bound));
        for (int i = 0; i < w.document()->count(); ++i)
            QVERIFY(within(w.document()->pageAt(i)->size(), bound));
        // Generous: the window is a few megabytes, the document's data less.
        const qint64 grown = residentBytes() - before;
        QVERIFY2(grown < 64 * 1024 * 1024, qPrintable(QString::number(grown)));
    }

    // A document whose stored window rectangle lies far off the screen and is far larger
    // than it opens in a window on the screen; one the program wrote opens where it was
    // (the window that saves it stands inside the area; an empty block keeps its bytes).
    void storedRectangleFitted_data() { placementRows(); }
    void storedRectangleFitted()
    {
        QFETCH(QByteArray, block);
        QFETCH(QRect, expected);
        const QString file = folder.filePath(QStringLiteral("placed.tnd"));
        {
            TbnTest::StartedWindow source;
            source.w.setGeometry(savingWindow());
            QVERIFY(source.w.saveFile(file));
            if (!block.isEmpty()) {
                QByteArray bytes = TbnTest::fileBytes(file);
                const QByteArray written = TbnTest::streamed(source.w.saveGeometry());
                const int at = bytes.indexOf(written);
                QVERIFY(at > 0);
                bytes.replace(at, written.size(), TbnTest::streamed(block));
                TbnTest::writeBytes(file, bytes);
            }
        }
        // A window not shown yet has no frame: the rectangle it is given is the one stored,
        // fitted.
        TbnTest::StartedWindow opened;
        Tabulon3 &w = opened.w;
        w.openFile(file);
        QCOMPARE(w.currentFile, file);
        QCOMPARE(w.geometry(), expected);
    }

    // The geometry the program's settings hold is fitted when the window starts, as a
    // document's is: a damaged or hand-edited value cannot make the window larger than the
    // screen or put it off the screen (and so be written back at every close), and one the
    // program wrote opens where it was.
    void settingsRectangleFitted_data() { placementRows(); }
    void settingsRectangleFitted()
    {
        QFETCH(QByteArray, block);
        QFETCH(QRect, expected);
        if (block.isEmpty()) {
            Tabulon3 source;
            source.setGeometry(savingWindow());
            block = source.saveGeometry();
        }
        KvSettings().setValue(QStringLiteral("mainWindowGeometry"), block);
        // Started without arguments, and as the editor of a new embedded object.
        for (const QStringList &arguments : { QStringList(), QStringList{ "OLENEW", "TbnTemp" } }) {
            Tabulon3 w;
            w.setArguments(arguments);
            w.initialize();
            QCOMPARE(w.geometry(), expected);
        }
    }

    // A document saved at a size other than the window's opens at the document's size and
    // keeps it through changes of page, on every way a document reaches the window; a page
    // then brings back the size it was last shown with.
    void openedDocumentSizeKept_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("File Open") << QStringLiteral("open");
        QTest::newRow("command line") << QStringLiteral("command line");
        QTest::newRow("merged") << QStringLiteral("merge");
    }
    void openedDocumentSizeKept()
    {
        QFETCH(QString, how);
        const QString file = folder.filePath(QStringLiteral("sized.tnd"));
        const QSize saved = savingWindow().size();
        {
            TbnTest::StartedWindow source;
            source.w.newGraphicAct->trigger();
            source.w.setGeometry(savingWindow());
            QVERIFY(source.w.saveFile(file));
        }
        Tabulon3 w;
        const bool commandLine = how == QLatin1String("command line");
        w.setArguments(commandLine ? QStringList{ file } : QStringList());
        w.initialize();
        if (!commandLine) {
            w.resize(700, 440);
            QVERIFY(w.size() != saved);
            if (how == QLatin1String("open"))
                w.openFile(file);
            else
                w.mergeFile(file, false);
        }
        TabulonCollection *doc = w.document();
        QCOMPARE(doc->count(), how == QLatin1String("merge") ? 3 : 2);
        QCOMPARE(w.size(), saved);
        for (int i : { 1, 0, 1 }) {
            w.changeSelection(doc->pageAt(i));
            QCOMPARE(doc->currentIndex(), i);
            QCOMPARE(w.size(), saved);
        }
        const QSize resized(650, 450);
        w.resize(resized);
        w.changeSelection(doc->pageAt(0));
        QCOMPARE(w.size(), saved);
        w.changeSelection(doc->pageAt(1));
        QCOMPARE(w.size(), resized);
    }

    // After Add Graphic to File (and its copy), each page brings back the size the window
    // had while it was shown, the first page included.
    void addGraphicKeepsPageSizes()
    {
        TbnTest::StartedWindow started;
        Tabulon3 &w = started.w;
        TabulonCollection *doc = w.document();
        const QList<QSize> sizes = { QSize(640, 480), QSize(620, 420), QSize(700, 500) };
        w.resize(sizes.at(0));
        w.newGraphicAct->trigger();
        w.resize(sizes.at(1));
        w.newCopyGraphicAct->trigger();
        w.resize(sizes.at(2));
        QCOMPARE(doc->count(), 3);
        for (int i : { 0, 2, 1, 0, 1 }) {
            w.changeSelection(doc->pageAt(i));
            QCOMPARE(doc->currentIndex(), i);
            QCOMPARE(w.size(), sizes.at(i));
        }
    }

    // A page brings back the size it was last shown with at the window's present place.
    // A size that does not fit there moves the window onto the screen's available area,
    // and only a size larger than the area makes the window smaller; a size that fits
    // leaves the window where it stands. Places and rectangles are relative to the area's
    // top-left corner.
    void pageChangeKeepsTheWindowOnScreen_data()
    {
        QTest::addColumn<QSize>("pageSize"); // the size page 1 was shown with
        QTest::addColumn<QPoint>("movedTo"); // where the window stands when page 1 comes back
        QTest::addColumn<QRect>("expected");
        const int w = availableArea().width(), h = availableArea().height();
        QTest::newRow("fits where it stands: kept")
            << QSize(w - 300, h - 250) << QPoint(120, 90) << QRect(120, 90, w - 300, h - 250);
        QTest::newRow("fits to the area's right and bottom edges: kept")
            << QSize(w - 100, h - 100) << QPoint(100, 100) << QRect(100, 100, w - 100, h - 100);
        QTest::newRow("too low: moved up")
            << QSize(w - 200, h - 100) << QPoint(50, 150) << QRect(50, 100, w - 200, h - 100);
        QTest::newRow("too far right: moved left")
            << QSize(w - 100, h - 200) << QPoint(150, 50) << QRect(100, 50, w - 100, h - 200);
        QTest::newRow("too low and too far right: moved up and left")
            << QSize(w - 80, h - 74) << QPoint(w / 2, h / 2) << QRect(80, 74, w - 80, h - 74);
        QTest::newRow("wider than the area: as wide, at its left")
            << QSize(w + 200, h - 100) << QPoint(50, 60) << QRect(0, 60, w, h - 100);
        QTest::newRow("partly off to the left and above: brought on")
            << QSize(w - 200, h - 200) << QPoint(-50, -20) << QRect(0, 0, w - 200, h - 200);
    }
    void pageChangeKeepsTheWindowOnScreen()
    {
        QFETCH(QSize, pageSize);
        QFETCH(QPoint, movedTo);
        QFETCH(QRect, expected);
        const QPoint origin = availableArea().topLeft();
        TbnTest::StartedWindow started;
        Tabulon3 &w = started.w;
        // Page 1 shown at its size from the area's corner; page 2 added, then shown
        // smaller where the window was moved to.
        w.setGeometry(QRect(origin, pageSize));
        QCOMPARE(w.size(), pageSize);
        w.newGraphicAct->trigger();
        w.setGeometry(QRect(origin + movedTo, QSize(600, 400)));
        w.filmStrip->selectGraphic(w.document()->pageAt(0));
        QCOMPARE(w.document()->currentIndex(), 0);
        QCOMPARE(w.geometry(), expected.translated(origin));
    }

    // The same in a shown window: its frame, title bar included, ends on the area too.
    void pageChangeKeepsTheFrameOnScreen()
    {
        TbnTest::StartedWindow started;
        Tabulon3 &w = started.w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.newGraphicAct->trigger();
        // The film strip hidden, as after a connection is broken: with it, the panes need
        // more than the test platform's small screen is tall.
        w.hideFilmStrip();
        QTest::qWait(20); // the window's minimum size follows once its layout has run
        const QRect area = availableArea();
        const QSize frame = w.frameGeometry().size() - w.size();
        const QPoint frameCorner = w.geometry().topLeft() - w.frameGeometry().topLeft();
        // Page 1 fills the area but for 80 x 40 pixels, its frame at the area's corner.
        const QSize pageSize = area.size() - frame - QSize(80, 40);
        QVERIFY(w.minimumSizeHint().height() <= pageSize.height());
        w.changeSelection(w.document()->pageAt(0));
        w.setGeometry(QRect(area.topLeft() + frameCorner, pageSize));
        QCOMPARE(w.size(), pageSize);
        // Page 2 shown smaller, from the area's centre; then page 1 again.
        w.changeSelection(w.document()->pageAt(1));
        w.setGeometry(QRect(area.center(), QSize(500, 400)));
        w.changeSelection(w.document()->pageAt(0));
        QTest::qWait(20);
        QCOMPARE(w.size(), pageSize);
        QCOMPARE(w.frameGeometry().bottomRight(), area.bottomRight());
    }
};

QTEST_MAIN(TstWindowGeometry)
#include "tst_windowgeometry.moc"
