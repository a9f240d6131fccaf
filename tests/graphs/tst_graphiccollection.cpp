/*
 * Tests KvGraphicCollection, which keeps a list of pages with one current page and passes
 * settings, zoom, input, painting and export on to them. Its settings are read from the store when
 * it is built, limited to their ranges, and written back by saveSettings. Adding, selecting and
 * deleting pages moves the current index, and currentImage, exportSvg and exportImage work on the
 * page it names. With a view widget set, the size of the page shown there is handed to the others.
 * Except where deleteAllGraphics is tested, the tests own their pages and free them themselves.
 */
#include <QtTest>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QSettings>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "kvgraphiccollection.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "tbntestpage.h"
#include "tbnfilesizelimit.h"
#include "tbntestsupport.h"

namespace {
// A collection of n test pages, each 200 x 100; the caller deletes the pages.
QVector<TbnTestPage *> fill(KvGraphicCollection &c, int n)
{
    QVector<TbnTestPage *> pages;
    for (int i = 0; i < n; ++i) {
        auto *p = new TbnTestPage;
        p->setLogicalRect(QRect(0, 0, 200, 100));
        // Adding a page also selects it, so after this loop the last page is the current one.
        c.addGraphic(p);
        pages.append(p);
    }
    return pages;
}

using TbnTest::FileSizeLimit;

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // The fallback text differs from the contents the tests expect, so an unreadable file fails a
    // comparison instead of passing as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// The current page exported to the file, as SVG or as a picture in the format of its suffix.
bool exportTo(KvGraphicCollection &c, const QString &path)
{
    // The empty format leaves the choice to the suffix. The picture is opaque and not cropped, so
    // its size depends only on the page and the resolution.
    return path.endsWith(QLatin1String(".svg")) ? c.exportSvg(path)
                                                : c.exportImage(path, QString(), true, false);
}
} // namespace

class TstGraphicCollection : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void settingsDefaults();
    void settingsClamped_data();
    void settingsClamped();
    void settingsRoundTrip();
    void addAndSelect();
    void deleteWidgetIndex_data();
    void deleteWidgetIndex();
    void deleteAllGraphics();
    void modifiedAndZoomReachPages();
    void addedPageTakesTheViewZoom();
    void pagesOutOfViewTakeTheShownSize();
    void shownPagesKeepTheirOwnShape();
    void forwardsInput();
    void currentImage();
    void exportSvg();
    void exportImage_data();
    void exportImage();
    void exportImageFailures();
    void exportCutShortKeepsTheOldFile_data();
    void exportCutShortKeepsTheOldFile();
    void exportTooLargeNamesItsSize_data();
    void exportTooLargeNamesItsSize();
    void selectMatchingGraphic();
    void paintRendersCurrentPage();
};

void TstGraphicCollection::init()
{
    // A new collection reads the stored settings, so whatever settingsRoundTrip saves would
    // otherwise turn up in the tests that run after it.
    TbnTest::clearSettings();
    currentLogicalDpi = 96;
}

void TstGraphicCollection::settingsDefaults()
{
    KvGraphicCollection c;
    QCOMPARE(c.copyResolution(), 300);
    QCOMPARE(c.exportResolution(), 300);
    QCOMPARE(c.oleResolution(), 300);
    QCOMPARE(c.cropMargin(), 5);
    QCOMPARE(c.transparentPNG(), true);
    QCOMPARE(c.zoom(), 1.5);
    QCOMPARE(c.interviewed(), false);
    QCOMPARE(c.checkedWordIntegration(), false);
    // Without pages the index is -1 and there is no current page.
    QCOMPARE(c.currentIndex(), -1);
    QVERIFY(!c.currentGraphic());
}

void TstGraphicCollection::settingsClamped_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("expected");
    // The rows pin the limits: 36 to 1200 for the three resolutions, 0 to 1000 for the crop margin
    // and 0.1 to 10 for the zoom. A value out of range moves to the nearer limit and is not
    // replaced by the default.
    QTest::newRow("copy too low") << "copyResolution" << QVariant(20) << 36.0;
    QTest::newRow("copy too high") << "copyResolution" << QVariant(5000) << 1200.0;
    QTest::newRow("export too low") << "exportResolution" << QVariant(-7) << 36.0;
    QTest::newRow("ole too high") << "oleResolution" << QVariant(1201) << 1200.0;
    QTest::newRow("ole in range") << "oleResolution" << QVariant(600) << 600.0;
    QTest::newRow("crop too high") << "cropMargin" << QVariant(5000) << 1000.0;
    QTest::newRow("crop negative") << "cropMargin" << QVariant(-1) << 0.0;
    QTest::newRow("zoom 0") << "viewZoom" << QVariant(0.0) << 0.1;
    QTest::newRow("zoom negative") << "viewZoom" << QVariant(-2.0) << 0.1;
    QTest::newRow("zoom huge") << "viewZoom" << QVariant(1e9) << 10.0;
    // Text that is no number converts to 0, which is then raised to the lower limit of 0.1. The
    // default of 1.5 applies only when nothing is stored.
    QTest::newRow("zoom garbage") << "viewZoom" << QVariant("abc") << 0.1;
    QTest::newRow("zoom in range") << "viewZoom" << QVariant(2.25) << 2.25;
}

void TstGraphicCollection::settingsClamped()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(double, expected);
    {
        KvSettings settings;
        QSettings *s = &settings;
        s->setValue(QStringLiteral("BaseDoc/") + key, stored);
        // The value has to be in the store before the collection is built, since the settings are
        // read at that point.
        s->sync();
    }
    KvGraphicCollection c;
    // Whole numbers and the zoom are gathered as doubles under their key, so that one table of
    // rows can serve all five settings.
    const QMap<QString, double> got{{"copyResolution", c.copyResolution()},
                                    {"exportResolution", c.exportResolution()},
                                    {"oleResolution", c.oleResolution()},
                                    {"cropMargin", c.cropMargin()},
                                    {"viewZoom", c.zoom()}};
    QCOMPARE(got.value(key), expected);
}

void TstGraphicCollection::settingsRoundTrip()
{
    {
        KvGraphicCollection c;
        c.setCopyResolution(150);
        c.setExportResolution(9999); // clamped like a read value
        c.setOleResolution(72);
        c.setCropMargin(12);
        c.setTransparentPNG(false);
        c.setZoom(2.0);
        c.setInterviewed(true);
        c.setCheckedWordIntegration(true);
        // The argument has no influence on where the values go: they are looked for in the group
        // BaseDoc below.
        c.saveSettings(QStringLiteral("ignored"));
    }
    KvSettings settings;
    QSettings *s = &settings;
    s->beginGroup(QStringLiteral("BaseDoc"));
    // One key for each of the eight setters called above, so a setting that is not saved, or an
    // extra one, shows up here.
    QCOMPARE(s->childKeys().size(), 8);
    // The stored value is already limited, so 9999 never reaches the store.
    QCOMPARE(s->value("exportResolution").toInt(), 1200);
    QCOMPARE(s->value("transparentPNG").toBool(), false);
    s->endGroup();

    KvGraphicCollection back;
    QCOMPARE(back.copyResolution(), 150);
    QCOMPARE(back.exportResolution(), 1200);
    QCOMPARE(back.oleResolution(), 72);
    QCOMPARE(back.cropMargin(), 12);
    QCOMPARE(back.transparentPNG(), false);
    QCOMPARE(back.zoom(), 2.0);
    QCOMPARE(back.interviewed(), true);
    QCOMPARE(back.checkedWordIntegration(), true);
}

void TstGraphicCollection::addAndSelect()
{
    KvGraphicCollection c;
    QSignalSpy sel(&c, &KvGraphicCollection::updateSelection);
    auto pages = fill(c, 3);
    QCOMPARE(sel.count(), 3);
    QCOMPARE(c.currentIndex(), 2);
    QCOMPARE(pages[0]->graphicCollection(), &c);
    c.setCurrentIndex(7);
    // An index past the end leaves the last page current, yet the signal is sent all the same,
    // which brings the count to 4.
    QCOMPARE(c.currentIndex(), 2);
    QCOMPARE(sel.count(), 4);
    c.setCurrentIndex(0);
    QCOMPARE(c.currentGraphic(), pages[0]);
    c.changeSelection(pages[1]);
    QCOMPARE(c.currentIndex(), 1);
    QCOMPARE(sel.count(), 6);
    // A null page is ignored altogether: the index stays and no signal is sent.
    c.changeSelection(nullptr);
    QCOMPARE(sel.count(), 6);
    QCOMPARE(c.currentIndex(), 1);
    TbnTestPage stranger;
    // A page that is not in the list clears the selection, unlike a null page, which leaves it
    // alone.
    c.changeSelection(&stranger);
    QCOMPARE(c.currentIndex(), -1);
    QVERIFY(!c.currentGraphic());
    qDeleteAll(pages);
}

void TstGraphicCollection::deleteWidgetIndex_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("expected");    // current index afterwards
    QTest::addColumn<int>("expectedPage"); // original position of the page then current
    // When the current page goes, the one before it takes over: index 2 becomes 1.
    QTest::newRow("current in the middle") << 4 << 2 << 2 << 1 << 1;
    // The current page stays the same but moves up one place, so its index drops from 2 to 1 while
    // it is still original page 2.
    QTest::newRow("before the current") << 4 << 2 << 0 << 1 << 2;
    QTest::newRow("after the current") << 4 << 1 << 3 << 1 << 1;
    // There is no page before the first, so the index stays at 0 and now names the page that
    // followed.
    QTest::newRow("current first page") << 3 << 0 << 0 << 0 << 1;
    QTest::newRow("only page") << 1 << 0 << 0 << -1 << -1;
    QTest::newRow("current last page") << 3 << 2 << 2 << 1 << 1;
    QTest::newRow("not in the list") << 3 << 1 << -1 << 1 << 1;
}

void TstGraphicCollection::deleteWidgetIndex()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, removed);
    QFETCH(int, expected);
    QFETCH(int, expectedPage);
    KvGraphicCollection c;
    auto pages = fill(c, count);
    c.setCurrentIndex(current);
    TbnTestPage stranger;
    // Made after the pages are added and selected, so it sees only what deleteWidget sends, which
    // is no selection signal at all.
    QSignalSpy sel(&c, &KvGraphicCollection::updateSelection);
    // A row with -1 passes a page that was never added; neither the count nor the selection may
    // change.
    c.deleteWidget(removed >= 0 ? pages[removed] : &stranger);
    QCOMPARE(sel.count(), 0);
    QCOMPARE(c.count(), removed >= 0 ? count - 1 : count);
    QCOMPARE(c.currentIndex(), expected);
    // The vector still holds the pages in their original order, so it tells which page is current
    // even after the positions have shifted.
    QCOMPARE(c.currentGraphic(), expectedPage >= 0 ? pages[expectedPage] : nullptr);
    qDeleteAll(pages); // the collection never deletes removed pages
}

void TstGraphicCollection::deleteAllGraphics()
{
    KvGraphicCollection c;
    auto pages = fill(c, 3);
    // A QPointer turns null when its object is destroyed, which proves that the page was deleted
    // and not merely taken off the list.
    QPointer<KvGraphicBase> watch(pages[1]);
    c.addGraphic(nullptr); // an empty entry is skipped
    // This is the one call here that frees the pages, so the vector must not be passed to
    // qDeleteAll afterwards: that would free them twice.
    c.deleteAllGraphics();
    QVERIFY(watch.isNull());
    QCOMPARE(c.count(), 0);
    QCOMPARE(c.currentIndex(), -1);
    QVERIFY(!c.currentGraphic());
}

void TstGraphicCollection::modifiedAndZoomReachPages()
{
    KvGraphicCollection c;
    auto pages = fill(c, 2);
    QVERIFY(!c.isModified());
    pages[1]->setModified(true);
    // One modified page is enough to make the whole collection modified, while setModified reaches
    // all its pages in both directions.
    QVERIFY(c.isModified());
    c.setModified(false);
    QVERIFY(!c.isModified());
    QVERIFY(!pages[1]->isModified());
    c.setModified(true);
    QVERIFY(pages[0]->isModified());
    c.setZoom(3.0);
    QCOMPARE(pages[0]->zoom(), 3.0);
    c.setZoom(0.0);
    QVERIFY(c.zoom() > 0.0);
    // The pages must receive the zoom as corrected by the collection, not the zero that was asked
    // for.
    QCOMPARE(pages[1]->zoom(), c.zoom());
    qDeleteAll(pages);
}

void TstGraphicCollection::addedPageTakesTheViewZoom()
{
    KvGraphicCollection c;
    // Set while there are no pages yet, so the pages can only get this zoom when they are added.
    c.setZoom(2.25);
    auto pages = fill(c, 2);
    QCOMPARE(pages[0]->zoom(), 2.25);
    QCOMPARE(pages[1]->zoom(), 2.25);
    qDeleteAll(pages);
}

// The view shows one page at a time; every other page of the collection is kept at the
// size the view gives its page, so that it draws as it will show there.
void TstGraphicCollection::pagesOutOfViewTakeTheShownSize()
{
    KvGraphicCollection c;
    QWidget view;
    view.resize(800, 600);
    c.setViewWidget(&view);
    auto pages = fill(c, 3);
    // A page counts as in view when it is a child of the view widget; the other pages have no
    // parent here.
    pages[0]->setParent(&view);
    const QSize before = pages[1]->size();
    // If the pages had this size from the start, the checks below would prove nothing.
    QVERIFY(before != QSize(200, 100));
    pages[0]->setGeometry(10, 10, 200, 100); // not shown yet: the others keep their size
    QCOMPARE(pages[1]->size(), before);
    // No valid size exists until a page has actually been shown.
    QVERIFY(!c.viewPageSize().isValid());
    view.show();
    // Shown windows appear with a delay on some platforms, so the sizes are compared only once the
    // window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(c.viewPageSize(), QSize(200, 100));
    QCOMPARE(pages[1]->size(), QSize(200, 100));
    QCOMPARE(pages[2]->size(), QSize(200, 100));

    pages[0]->resize(600, 300);
    QCOMPARE(c.viewPageSize(), QSize(600, 300));
    QCOMPARE(pages[1]->size(), QSize(600, 300));
    QCOMPARE(pages[2]->size(), QSize(600, 300));
    // A page added later takes it too.
    auto *later = new TbnTestPage;
    // Adding the page is enough; it does not wait for the next resize in the view.
    c.addGraphic(later);
    pages.append(later);
    QCOMPARE(later->size(), QSize(600, 300));

    // A page out of the view, or of no area on its way out of it, sets nothing.
    pages[1]->resize(50, 50);
    QCOMPARE(pages[2]->size(), QSize(600, 300));
    // An empty size is passed over. Otherwise it would be handed to all the other pages, and they
    // would have no area to draw in.
    pages[0]->resize(0, 0);
    QCOMPARE(c.viewPageSize(), QSize(600, 300));
    QCOMPARE(pages[2]->size(), QSize(600, 300));
    // Nor does a page in the view that was taken out of the collection.
    c.deleteWidget(pages[0]);
    // The page is still a child of the view but no longer in the collection, and both are needed
    // for its size to count.
    pages[0]->resize(123, 45);
    QCOMPARE(c.viewPageSize(), QSize(600, 300));
    QCOMPARE(pages[2]->size(), QSize(600, 300));

    for (TbnTestPage *p : pages)
        p->setParent(nullptr);
    qDeleteAll(pages);
}

// A page once shown keeps the shape it was last shown in when another page is shown at
// another size, and when it is resized out of the view; a page not shown yet takes the
// shape the view shows pages at.
void TstGraphicCollection::shownPagesKeepTheirOwnShape()
{
    KvGraphicCollection c;
    QWidget view;
    view.resize(800, 600);
    c.setViewWidget(&view);
    auto pages = fill(c, 4);
    for (TbnTestPage *p : pages)
        p->setAutoSize(true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Moves a page into the view at a given size. Setting a parent hides a widget in Qt, so show()
    // is needed each time, even for a page that was visible before.
    const auto showInView = [&](TbnTestPage *page, const QSize &size) {
        page->setParent(&view);
        page->setGeometry(QRect(QPoint(0, 0), size));
        page->show();
    };

    showInView(pages[0], QSize(300, 200));
    QCOMPARE(c.viewPageSize(), QSize(300, 200));
    // This page has not been shown yet, so it takes the shape of the one in view.
    QCOMPARE(pages[1]->pictureSize(), QSize(300, 200));

    // Taken out first, since the view holds one page at a time.
    pages[0]->setParent(nullptr);
    showInView(pages[1], QSize(600, 150));
    QCOMPARE(c.viewPageSize(), QSize(600, 150));
    // The page shown earlier keeps 300 x 200, while the two that were never shown follow the new
    // 600 x 150.
    QCOMPARE(pages[0]->pictureSize(), QSize(300, 200));
    QCOMPARE(pages[2]->pictureSize(), QSize(600, 150));
    QCOMPARE(pages[3]->pictureSize(), QSize(600, 150));
    // Given the window's rectangle out of the view (a document loaded again): still the
    // shape it was shown in, in its pictures and its thumbnail.
    pages[0]->setGeometry(0, 0, 1000, 300);
    QCOMPARE(pages[0]->pictureSize(), QSize(300, 200));
    pages[0]->thumbnail(112, 75);
    const double zoom = pages[0]->zoom();
    // The rectangle comes from the remembered shape and not from the widget's 1000 x 300. At the
    // default zoom of 1.5 it is 200 x 133, the height cut down from 133.3.
    QCOMPARE(pages[0]->lastRect.size(), QSize(int(300 / zoom), int(200 / zoom)));

    for (TbnTestPage *p : pages)
        p->setParent(nullptr);
    qDeleteAll(pages);
}

void TstGraphicCollection::forwardsInput()
{
    KvGraphicCollection c;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&c, &press); // no page: ignored, no crash
    auto pages = fill(c, 2);
    // Adding pages leaves the last one current, so the first is selected here to show that input
    // follows the selection.
    c.setCurrentIndex(0);
    // sendEvent delivers at once, without the event loop, so the page's counters can be read
    // straight afterwards.
    QCoreApplication::sendEvent(&c, &press);
    QCoreApplication::sendEvent(&c, &key);
    QCOMPARE(pages[0]->presses, 1);
    QCOMPARE(pages[0]->keys, 1);
    QCOMPARE(pages[1]->presses, 0);
    qDeleteAll(pages);
}

void TstGraphicCollection::currentImage()
{
    KvGraphicCollection c;
    // Without a page the result is a null pointer, whereas a page that cannot render a size
    // returns an image object that is null.
    QVERIFY(!c.currentImage(300, true, false));
    auto pages = fill(c, 1);
    // currentImage takes no margin, so the crop uses this setting: 20 + 2 * 2 = 24 pixels a side.
    c.setCropMargin(2);
    QScopedPointer<QImage> image(c.currentImage(96, false, true));
    QCOMPARE(image->size(), QSize(24, 24)); // the 20 x 20 square with the margin
    qDeleteAll(pages);
}

void TstGraphicCollection::exportSvg()
{
    QTemporaryDir dir;
    KvGraphicCollection c;
    // An empty path is refused even though a collection without pages can otherwise be exported.
    QVERIFY(!c.exportSvg(QString()));

    const QString empty = dir.filePath(QStringLiteral("empty.svg"));
    QVERIFY(c.exportSvg(empty)); // no current page: an empty drawing
    QVERIFY(QSvgRenderer(empty).isValid());

    auto pages = fill(c, 1);
    const QString path = dir.filePath(QStringLiteral("page.svg"));
    QVERIFY(c.exportSvg(path));
    QSvgRenderer svg(path);
    QVERIFY(svg.isValid());
    // The drawing keeps the page's own units: the export resolution of 300 dpi does not scale it
    // as it does a picture.
    QCOMPARE(svg.viewBox(), QRect(0, 0, 200, 100));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("<title>Wendrake</title>"));
    // The folder does not exist, and the export fails instead of creating it.
    QVERIFY(!c.exportSvg(dir.filePath(QStringLiteral("missing/x.svg"))));
    qDeleteAll(pages);
}

void TstGraphicCollection::exportImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("written");
    // The suffix decides, and the format asked for does not override it: a file named .png is
    // written as PNG although JPG was given.
    QTest::newRow("png named, JPG asked") << "a.png" << "JPG" << QByteArray("png");
    QTest::newRow("bmp") << "a.bmp" << "" << QByteArray("bmp");
    QTest::newRow("jpg") << "a.jpg" << "PNG" << QByteArray("jpeg");
}

void TstGraphicCollection::exportImage()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    KvGraphicCollection c;
    auto pages = fill(c, 1);
    c.setExportResolution(300);
    const QString path = dir.filePath(name);
    QVERIFY(c.exportImage(path, format, true, false));
    QImageReader reader(path);
    // The reader tests the contents of the file, so this shows what was really written and not
    // just what the name promises.
    QCOMPARE(reader.format(), written);
    const QImage back = reader.read();
    // The export resolution set above decides the size: 200 * 300 / 96 = 625 and 100 * 300 / 96 =
    // 312.5, cut to 312.
    QCOMPARE(back.size(), QSize(625, 312));
    if (written == "png")
        QCOMPARE(back.dotsPerMeterX(), 11811);
    qDeleteAll(pages);
}

void TstGraphicCollection::exportImageFailures()
{
    QTemporaryDir dir;
    KvGraphicCollection c;
    const QString path = dir.filePath(QStringLiteral("x.png"));
    QVERIFY(!c.exportImage(path, "PNG", true, false)); // no page
    QVERIFY(!QFile::exists(path));
    auto pages = fill(c, 1);
    QVERIFY(!c.exportImage(QString(), "PNG", true, false));
    QVERIFY(!c.exportImage(dir.filePath(QStringLiteral("missing/x.png")), "PNG", true, false));
    const QString odd = dir.filePath(QStringLiteral("x.nosuchformat"));
    // PNG could be written, but the suffix decides and no writer knows this one. The refusal must
    // not leave an empty file behind.
    QVERIFY(!c.exportImage(odd, "PNG", true, false));
    QVERIFY(!QFile::exists(odd));

    // A failed export leaves an existing file whole.
    const QString kept = dir.filePath(QStringLiteral("kept.zzz"));
    {
        // The inner block closes the file, so its contents are on disk before the export tries to
        // replace it.
        QFile f(kept);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QVERIFY(!c.exportImage(kept, "PNG", true, false));
    QFile f(kept);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
    qDeleteAll(pages);
}

void TstGraphicCollection::exportCutShortKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("missing"); // bytes of the whole file that find no room; -1: half
    for (const char *name : {"a.svg", "a.bmp", "a.jpg", "a.png", "a.tif"}) {
        QTest::addRow("%s, room for half", name) << name << -1;
        // Just 3 bytes short, the writing fails at the very end, where an error is easily missed
        // because nearly all the data went through.
        QTest::addRow("%s, room for all but 3 bytes", name) << name << 3;
        // The limit equals the size of the finished file, so an export that needs the slightest
        // bit more than that would fail here.
        QTest::addRow("%s, room for all", name) << name << 0;
    }
    // Big enough to leave its last kilobytes out.
    QTest::addRow("a.bmp, room for all but 2 KB") << "a.bmp" << 2048;
    QTest::addRow("a.tif, room for all but 2 KB") << "a.tif" << 2048;
}

// On a disk that runs out of room, an export either writes the whole picture or is
// refused and leaves the picture that was there as it was.
void TstGraphicCollection::exportCutShortKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(int, missing);
    QTemporaryDir dir;
    KvGraphicCollection c;
    auto pages = fill(c, 1);
    c.setExportResolution(300);
    const QString path = dir.filePath(name);
    // The first export, in blue, yields the bytes a complete file must have. The second, in red,
    // leaves the old picture that a failed export has to keep.
    QVERIFY(exportTo(c, path));
    const QByteArray whole = fileBytes(path);
    pages[0]->colour = Qt::red;
    QVERIFY(exportTo(c, path));
    const QByteArray old = fileBytes(path);
    // If the two were the same, a kept file could not be told from a rewritten one.
    QVERIFY(old != whole);
    // Back to the first colour, so that a third export, if it succeeds, gives the bytes in whole
    // again.
    pages[0]->colour = Qt::blue;

    bool written = false;
    {
        // The limit applies only inside this block, so the files are read back and checked without
        // it. With -1, half of the whole size is allowed.
        FileSizeLimit limit(missing < 0 ? whole.size() / 2 : whole.size() - missing);
        if (!limit.isSet())
            QSKIP("the file size limit cannot be set");
        written = exportTo(c, path);
    }
    // Hidden files are listed too, so a temporary file left behind by a failed export would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    if (missing == 0) {
        QVERIFY(written);
        QCOMPARE(fileBytes(path), whole);
    } else {
        QVERIFY(!written);
        QCOMPARE(fileBytes(path), old);
        const QString why = c.lastExportError();
        // The message has to say that the old file was kept and to give a real reason instead of
        // an unknown error.
        QVERIFY2(why.contains(QLatin1String("kept as it was")) && !why.contains(QLatin1String("Unknown")),
                 qPrintable(why));
    }
    qDeleteAll(pages);
}

void TstGraphicCollection::exportTooLargeNamesItsSize_data()
{
    QTest::addColumn<QRect>("page");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("size"); // in the message; empty: written
    // 12.5 pixels a logical dot at 1200 dpi, from 96.
    QTest::newRow("zoomed out to a tenth, 1200 dpi")
        << QRect(0, 0, 6260, 4120) << 1200 << "78250 x 51500 pixels";
    QTest::newRow("wider than the painter draws")
        << QRect(0, 0, 3300, 10) << 1200 << "41250 x 125 pixels";
    QTest::newRow("one pixel taller than the painter draws")
        << QRect(0, 0, 4, 32768) << 96 << "4 x 32768 pixels";
    // 32767 pixels is the longest side that is still written; the row above, one pixel longer, is
    // refused.
    QTest::newRow("as wide as the painter draws") << QRect(0, 0, 32767, 4) << 96 << "";
    // A page without width is refused as well, and the message still gives the computed size: 40 *
    // 300 / 96 = 125 high.
    QTest::newRow("no area") << QRect(0, 0, 0, 40) << 300 << "0 x 125 pixels";
}

void TstGraphicCollection::exportTooLargeNamesItsSize()
{
    QFETCH(QRect, page);
    QFETCH(int, dpi);
    QFETCH(QString, size);
    QTemporaryDir dir;
    // The square sits in the far bottom right corner, so a picture that was cut off on its way to
    // the file would lack it.
    TbnTestPage p(Qt::blue, QRect(page.width() - 20, page.height() - 2, 20, 2));
    p.setLogicalRect(page);
    KvGraphicCollection c;
    // The page is a local object, which works because the collection does not delete its pages.
    // Declared later, the collection is also destroyed first.
    c.addGraphic(&p);
    c.setExportResolution(dpi);
    const QString path = dir.filePath(QStringLiteral("big.png"));
    const bool written = c.exportImage(path, QString(), true, false);
    if (size.isEmpty()) {
        QVERIFY2(written, qPrintable(c.lastExportError()));
        // The square at the far end is in the picture.
        const QImage back(path);
        QCOMPARE(back.size(), page.size());
        // The very last pixel, at (32766, 3) for the row that is written. At 96 dpi a page unit is
        // one pixel, so the page's coordinates serve directly.
        QCOMPARE(back.pixel(page.width() - 1, page.height() - 1), QColor(Qt::blue).rgb());
    } else {
        QVERIFY(!written);
        QVERIFY2(c.lastExportError().contains(size), qPrintable(c.lastExportError()));
        QVERIFY(!QFile::exists(path));
    }
}

void TstGraphicCollection::selectMatchingGraphic()
{
    KvGraphicCollection c;
    // The pixels are never filled in. That does no harm, since this picture is used only while
    // there are no pages to compare it with.
    QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!c.selectMatchingGraphic(nullptr));
    QVERIFY(!c.selectMatchingGraphic(&picture)); // no pages

    // Green appears twice on purpose, to show which of two equal pages is chosen.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::green};
    QVector<TbnTestPage *> pages;
    for (const QColor &col : colours) {
        auto *p = new TbnTestPage(col);
        p->setLogicalRect(QRect(0, 0, 200, 100));
        c.addGraphic(p);
        pages.append(p);
    }
    // The last page added is current at this point; starting from the first makes each later
    // selection a visible change.
    c.setCurrentIndex(0);

    // Rendered with a transparent background and cropped to the square with its margin, so the
    // colour is what tells the pages apart.
    QScopedPointer<QImage> blue(pages[2]->renderImage(96, 5, false, true));
    QVERIFY(c.selectMatchingGraphic(blue.data()));
    QCOMPARE(blue->size(), QSize(30, 30)); // the caller's picture is scaled in place
    QCOMPARE(c.currentIndex(), 2);

    // Pages 1 and 3 look alike: the earlier one wins.
    QScopedPointer<QImage> green(pages[3]->renderImage(96, 5, false, true));
    QVERIFY(c.selectMatchingGraphic(green.data()));
    QCOMPARE(c.currentIndex(), 1);

    QImage null;
    // A null picture matches no page, although there are pages to compare it with this time.
    QVERIFY(!c.selectMatchingGraphic(&null));
    qDeleteAll(pages);
}

void TstGraphicCollection::paintRendersCurrentPage()
{
    // Zero here means that the positive value checked below must have been set by painting the
    // collection.
    currentLogicalDpi = 0;
    KvGraphicCollection c;
    c.resize(300, 150);
    c.setZoom(1.5);
    c.grab(); // no page: paints the background only
    auto pages = fill(c, 2);
    c.grab();
    QVERIFY(currentLogicalDpi > 0);
    // Follows the resolution that painting has just recorded: at 96 dpi it is 2540 / 96, about
    // 26.46.
    QCOMPARE(c.pixelSize(), 2540.0 / currentLogicalDpi);
    // Only the current page is drawn, which is the last one added; the other is not drawn even
    // once.
    QCOMPARE(pages[0]->renderCount, 0);
    QCOMPARE(pages[1]->renderCount, 1);
    QCOMPARE(pages[1]->lastRect, QRect(0, 0, 200, 100)); // the view rectangle
    QCOMPARE(pages[1]->lastTransform.m11(), 1.5);
    qDeleteAll(pages);
}

QTEST_MAIN(TstGraphicCollection)
#include "tst_graphiccollection.moc"
