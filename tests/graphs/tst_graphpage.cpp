/*
 * Tests a graph page widget and the collection that stores such pages by drawing them, passing
 * them through byte arrays and sending them mouse events. Drawing goes either to a recording
 * device, whose text, rectangle and image items can be checked, or to an image whose pixels are
 * scanned. The storage tests write a collection or a single object to bytes, or build the bytes by
 * hand, alter them at computed offsets, read them back and compare. The mouse tests draw a page
 * first, because drawing creates the renderer and fills the region map, then plant regions of
 * known position and watch the page's UI manager through signal spies. Saved settings are the
 * state that could leak between tests, so they are cleared before each run.
 */
#include <QtTest>

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>

#include "kvaxis5.h"
#include "kvpen.h"
#include "kvundo.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulongraphbacktoback.h"
#include "tabulongraphplane.h"
#include "tabulonwidget.h"
#include "tbnlegacybytes.h"
#include "tbnrecordingpainter.h"
#include "tbntestsupport.h"
#include "tbnuimanager.h"

namespace {

// Pins the stream version, which decides how Qt lays out its own types such as fonts and pens.
// Writer and reader must agree on it, and the byte offsets computed in the font test rest on it
// too. Returning the stream lets a call be chained with << or >>.
QDataStream &prepare(QDataStream &s)
{
    s.setVersion(QDataStream::Qt_4_6);
    return s;
}

// Writes one collection into a fresh array. The result starts at offset 0 with the collection's
// tag, which is what the tests that patch or cut bytes count from.
QByteArray write(const TabulonCollection &c)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out) << c;
    return bytes;
}

// Reads into a collection that may already hold pages and hands back the stream status, so a
// caller can tell a rejected block from an accepted one. Pages it creates belong to the caller,
// hence the PageOwner beside most collections.
QDataStream::Status read(const QByteArray &bytes, TabulonCollection &c)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    prepare(in) >> c;
    return in.status();
}

// A string as the document file holds it: a four-byte big-endian length in bytes,
// then UTF-16 big-endian characters.
QByteArray utf16Block(const QString &s)
{
    // Assembled byte by byte, so expected data does not come from the stream code under test. "T"
    // gives 00 00 00 02 00 54. An empty or null string gives four zero bytes, because its size is
    // 0.
    QByteArray b;
    const quint32 n = quint32(s.size() * 2);
    for (int k = 3; k >= 0; --k)
        b.append(char((n >> (8 * k)) & 0xff));
    for (QChar ch : s) {
        b.append(char(ch.unicode() >> 8));
        b.append(char(ch.unicode() & 0xff));
    }
    return b;
}

// Draws a page over 600 by 400 units. Without a device the output goes to a throwaway recorder,
// for tests that need just the side effects: the renderer and the region map. The recorder is
// declared before the painter, so the painter is destroyed first, as Qt requires.
void renderPage(TabulonWidget &page, TbnRecordingDevice *device = nullptr)
{
    TbnRecordingDevice local(QSize(600, 400));
    QPainter p(device ? device : &local);
    page.render(&p, QRect(0, 0, 600, 400));
}

// Leaves series 0 as the one series with a column. The choice of renderer depends on the first
// series that has its columns, so links left in other series could otherwise decide what is drawn.
void setFirstSeries(TabulonData3 *doc, int type, int column)
{
    // -1 means no column. The links of every series are cleared first, then slot 0 of the first
    // series is set; in the reverse order the loop would wipe it again.
    for (KvOptionDataSet &ds : doc->options.dataSets)
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    doc->options.dataSets[0].graphType = type;
    doc->options.dataSets[0].columns[0] = column;
}

// Deletes the pages of a collection, which never deletes them itself.
struct PageOwner
{
    // Declare the guard after its collection: locals are destroyed in reverse order, so the pages
    // go while the collection still exists. It also works when a failing QCOMPARE returns early
    // from the test.
    explicit PageOwner(TabulonCollection &c) : c(c) {}
    ~PageOwner() { c.deleteAllGraphics(); }
    TabulonCollection &c;
};

// The same point serves as local, window and global position, so the widget's place on screen
// plays no part. A move is built with Qt::NoButton and then reports no button held, so a drag
// under test has to be remembered from its press.
QMouseEvent mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button)
{
    return QMouseEvent(type, pos, pos, pos, button, button == Qt::NoButton ? Qt::NoButton : Qt::MouseButtons(button),
                       Qt::NoModifier);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared, apart from init and the slots
// ending in _data. A _data slot fills a table, and its partner runs once per row, fetching the
// row's values by column name.
class TestGraphPage : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so a setting
    // stored by one run cannot change the next.
    void init() { TbnTest::clearSettings(); }

    void typesetTitlesStayWholeAndClearOfTheNumbers_data();
    void typesetTitlesStayWholeAndClearOfTheNumbers();

    void construction();
    void rendererFollowsTheFirstCompleteSeries();
    void unimplementedTypeShowsNotice_data();
    void unimplementedTypeShowsNotice();
    void backToBackPageDrawsTitleLegendAndEmptyPlane();
    void copyDocument();
    void thumbnailAndScreenPaint();
    void oddRectanglesDrawWithoutHarm_data();
    void oddRectanglesDrawWithoutHarm();

    void emptyCollectionBytes();
    void threePageRoundTrip();
    void versionZeroChangesNothing();
    void pageBlockWithOtherTagIsSkipped();
    void manyTinyPageBlocks();
    void fontSizesFromTheFile_data();
    void fontSizesFromTheFile();
    void dashesFromTheFile_data();
    void dashesFromTheFile();
    void legacySingleGraphFile();
    void corruptCollections_data();
    void corruptCollections();
    void truncatedCollections();
    void storedIndexIsClamped();
    void overlongTexts_data();
    void overlongTexts();

    void pressPositionUsesZoom();
    void rubberBandSelectsRegionsInside();
    void pointDragWithoutMove();
    void doubleClickRegions_data();
    void doubleClickRegions();
    void rightReleaseActsAsDoubleClick();
};

// Checks what a new page has before and after its first drawing. The renderer is absent until
// then, and the zoom is 1.5 although 3.0 was passed, which is why later tests that depend on zoom
// call setZoom themselves.
void TestGraphPage::construction()
{
    TabulonWidget page(true, true, 3.0);
    QVERIFY(page.document());
    QVERIFY(page.undoStack());
    QVERIFY(page.uiManager());
    QVERIFY(!page.renderer());
    QCOMPARE(page.zoom(), 1.5); // the zoom argument is not used
    QCOMPARE(page.contextMenuPolicy(), Qt::PreventContextMenu);
    QVERIFY(page.hasMouseTracking());
    QVERIFY(page.isAutoSize());
    // Room for the hit regions of a large graph is there once the page has been drawn.
    renderPage(page);
    // Capacity is tested rather than size: the point is the room reserved, not how many regions
    // this page happens to have.
    QVERIFY(page.regionMap.regions.capacity() >= 3000);

    // Without a document the page must still accept a drawing call, leave the device untouched and
    // map screen points to (0, 0) instead of reaching for a renderer.
    TabulonWidget bare(false, false, 1.0);
    QVERIFY(!bare.document());
    QVERIFY(!bare.undoStack());
    TbnRecordingDevice dev(QSize(200, 200));
    renderPage(bare, &dev); // nothing to draw
    QCOMPARE(dev.items().size(), 0);
    QCOMPARE(bare.screenToData(QPointF(5, 5)), KvPoint(0, 0));
}

// Series 0 and 1 both start complete but with different types, so the type found shows which one
// was chosen. Drawing again with nothing changed must keep the same renderer object, and a change
// of type must replace it.
void TestGraphPage::rendererFollowsTheFirstCompleteSeries()
{
    TabulonWidget page(true, true, 1.0);
    TabulonData3 *doc = page.document();
    setFirstSeries(doc, TbnGraphType::histogram, 0);
    doc->options.dataSets[1].graphType = TbnGraphType::backToBackHistogram;
    doc->options.dataSets[1].columns[0] = 1;
    renderPage(page);
    QCOMPARE(page.rendererType(), int(TbnGraphType::histogram));
    TabulonGraphBase *first = page.renderer();
    QVERIFY(qobject_cast<TabulonGraphPlane *>(first));
    QVERIFY(!qobject_cast<TabulonGraphBackToBack *>(first));
    QCOMPARE(first->document, doc);

    renderPage(page); // same type: the renderer survives
    QCOMPARE(page.renderer(), first);

    // Removing its column makes series 0 incomplete while its type stays histogram, so the next
    // drawing has to pass over it and take the type of series 1.
    doc->options.dataSets[0].columns[0] = -1; // series 1 becomes the first complete one
    renderPage(page);
    QCOMPARE(page.rendererType(), int(TbnGraphType::backToBackHistogram));
    QVERIFY(qobject_cast<TabulonGraphBackToBack *>(page.renderer()));
}

void TestGraphPage::unimplementedTypeShowsNotice_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("15") << 15;
    QTest::newRow("0") << 0;
    QTest::newRow("26") << 26;
    QTest::newRow("negative") << -4;
}

// A known type is drawn first so that there is a renderer to drop. Switching to an unknown type
// must then remove it, clear the region map and leave the notice as the one text on the device,
// with no title or scale numbers beside it.
void TestGraphPage::unimplementedTypeShowsNotice()
{
    QFETCH(int, type);
    TabulonWidget page(true, true, 1.0);
    setFirstSeries(page.document(), TbnGraphType::histogram, 0);
    renderPage(page);
    QVERIFY(page.renderer());
    // Planted so that clearing can be seen. A region left over from the earlier graph would still
    // answer clicks although nothing is drawn there.
    page.regionMap.append(TbnRegionRec(QRectF(0, 0, 10, 10), 0, 0));
    page.document()->options.dataSets[0].graphType = type;
    TbnRecordingDevice dev(QSize(600, 400));
    renderPage(page, &dev);
    QVERIFY(!page.renderer());
    QVERIFY(page.regionMap.regions.isEmpty());
    const auto texts = dev.items(TbnRecordedItem::Text);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts[0].text, QStringLiteral("Graph Type Not Implemented"));
    QCOMPARE(texts[0].position, QPointF(10, 50));
}

// The column holds 4 and 9, yet the extents stay at zero and no bar regions appear: this graph
// type draws its surroundings without bars. Plane regions 0 and 1, title and legend, must still
// get rectangles so that they can be clicked.
void TestGraphPage::backToBackPageDrawsTitleLegendAndEmptyPlane()
{
    TabulonWidget page(true, true, 1.0);
    TabulonData3 *doc = page.document();
    setFirstSeries(doc, TbnGraphType::backToBackHistogram, 0);
    doc->columns[0].setValue(0, 4);
    doc->columns[0].setValue(1, 9);
    doc->options.title = QStringLiteral("Back to back");
    doc->options.General_ShowLegend = true;
    TbnRecordingDevice dev(QSize(600, 400));
    renderPage(page, &dev);
    auto *graph = qobject_cast<TabulonGraphBackToBack *>(page.renderer());
    QVERIFY(graph);
    QCOMPARE(graph->extents.xMin, 0.0);
    QCOMPARE(graph->extents.xMax, 0.0);
    QCOMPARE(graph->extents.yMin, 0.0);
    QCOMPARE(graph->extents.yMax, 0.0);
    QVERIFY(dev.texts().contains(QStringLiteral("Back to back")));
    QVERIFY(dev.texts().contains(QStringLiteral("A")));
    QVERIFY(!page.regionMap.planeRegions[0].isEmpty());
    QVERIFY(!page.regionMap.planeRegions[1].isEmpty());
    QVERIFY(page.regionMap.regions.isEmpty()); // no bars
}

void TestGraphPage::copyDocument()
{
    TabulonWidget a(true, true, 1.0), b(true, true, 1.0);
    a.document()->columns[2].setValue(3, 7.5);
    a.document()->options.title = QStringLiteral("Copied");
    // Drawing b beforehand gives it a renderer that already points at b's document. The last check
    // then shows that the copy did not leave that renderer pointing at another document.
    renderPage(b);
    b.copyDocumentFrom(&a);
    QCOMPARE(b.document()->columns[2].cellForRow(3).value, 7.5);
    QCOMPARE(b.document()->options.title, QStringLiteral("Copied"));
    QCOMPARE(b.renderer()->document, b.document());
}

// The thumbnail must paint its background, place the page as a single image over the same
// rectangle, and put back the logical rectangle it changed on the way. Otherwise a preview would
// alter the geometry of the page itself.
void TestGraphPage::thumbnailAndScreenPaint()
{
    TabulonWidget page(true, true, 1.0);
    setFirstSeries(page.document(), TbnGraphType::histogram, 0);
    page.document()->options.title = QStringLiteral("Shown");
    page.setLogicalRect(QRect(1, 2, 3, 4));
    TbnRecordingDevice dev(QSize(300, 200));
    {
        QPainter p(&dev);
        // A transform that would shift the output by 40 in both directions. The first rectangle
        // must still land at (10, 20), so positions given to paintThumbnail are device positions
        // whatever the caller's painter had set.
        p.translate(40, 40); // reset before the thumbnail is drawn
        page.paintThumbnail(&p, QColor(9, 8, 7), 10, 20, 90, 60);
    }
    QCOMPARE(page.storedLogicalRect(), QRect(1, 2, 3, 4)); // restored
    const auto rects = dev.items(TbnRecordedItem::Rect);
    QVERIFY(!rects.isEmpty());
    QCOMPARE(rects[0].mappedRect(), QRectF(10, 20, 90, 60));
    QCOMPARE(rects[0].brush.color(), QColor(9, 8, 7));
    const auto images = dev.items(TbnRecordedItem::Image);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images[0].mappedRect(), QRectF(10, 20, 90, 60));
    QVERIFY(page.renderer()); // the thumbnail drew the page

    // Painting on screen goes through the same drawing.
    page.resize(400, 300);
    // grab() paints the widget through its paint event without showing it, so this covers the
    // on-screen route as well. The title region must then be higher than one unit.
    const QImage shot = page.grab().toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(page.regionMap.planeRegions[0].height() > 1);
}

void TestGraphPage::oddRectanglesDrawWithoutHarm_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::newRow("empty") << QRect(0, 0, 0, 0);
    QTest::newRow("tiny") << QRect(5, 5, 3, 2);
    // Built from corners in the wrong order, so the width is 10 - 300 + 1 = -289 and the height 10
    // - 200 + 1 = -189. The page is expected to store the normalized rectangle, not this one.
    QTest::newRow("reversed") << QRect(QPoint(300, 200), QPoint(10, 10));
    QTest::newRow("far away") << QRect(-100000, 50000, 600, 400);
}

void TestGraphPage::oddRectanglesDrawWithoutHarm()
{
    QFETCH(QRect, rect);
    TabulonWidget page(true, true, 1.0);
    TabulonData3 *doc = page.document();
    // Gives 24 series a column each, which together with the 300-letter column title below makes a
    // legend far too large for the small rectangles. The modulo keeps the index inside 26 columns
    // if the loop is ever lengthened.
    for (int i = 0; i < 24; ++i) {
        doc->options.dataSets[i].graphType = TbnGraphType::histogram;
        doc->options.dataSets[i].columns[0] = i % 26;
    }
    doc->columns[3].title = QString(300, QLatin1Char('W'));
    doc->options.title = QStringLiteral("A title\nwith two lines");
    doc->options.General_ShowLegend = true;
    TbnRecordingDevice dev(QSize(600, 400));
    QPainter p(&dev);
    page.render(&p, rect);
    QCOMPARE(page.storedLogicalRect(), rect.normalized());
    // A region may be empty when there is no room for it, but a negative width or height would
    // mean the layout subtracted more than it had.
    for (int i = 0; i < TbnRegionMap::PlaneRegionCount; ++i)
        QVERIFY(page.regionMap.planeRegions[i].width() >= 0 && page.regionMap.planeRegions[i].height() >= 0);
}

void TestGraphPage::emptyCollectionBytes()
{
    TabulonCollection c;
    QByteArray expected = utf16Block(QStringLiteral("TabulonCollection"));
    // Version byte 1, a page count of 0, then the current index as FFFFFFFF, which is -1: an empty
    // collection has no current page.
    expected += TbnTest::hexBytes("01 00000000 FFFFFFFF");
    expected += utf16Block(QStringLiteral("/TabulonCollection/"));
    QCOMPARE(TbnTest::toHex(write(c)), TbnTest::toHex(expected));
    QCOMPARE(expected.left(6), TbnTest::hexBytes("00 00 00 22 00 54")); // 34 bytes, "T"
}

// Each page gets its data in a different column and row, with its own titles and window rectangle,
// so pages that were swapped or mixed up on reading would show.
void TestGraphPage::threePageRoundTrip()
{
    TabulonCollection source;
    PageOwner ownSource(source);
    for (int i = 0; i < 3; ++i) {
        auto *page = new TabulonWidget(true, true, 1.0);
        page->document()->columns[i].setValue(i, 10.0 + i);
        page->document()->columns[i].title = QStringLiteral("Page %1").arg(i);
        page->document()->options.title = QStringLiteral("Graph %1").arg(i);
        page->setWindowRect(QRect(i, 2 * i, 100 + i, 50 + i));
        source.addGraphic(page);
    }
    // Index 1 is neither the first page nor the last one added, so a reader that ignored the
    // stored index and used either of those would fail.
    source.setCurrentIndex(1);
    const QByteArray bytes = write(source);

    // The page block: tag, version 3, document, geometry, closing tag.
    QByteArray pageStart = utf16Block(QStringLiteral("TabulonWidget"));
    pageStart += char(3);
    // The first page starts behind the collection's tag block, 4 + 34 bytes, and five more bytes
    // for version and count, that is at offset 43.
    QCOMPARE(bytes.mid(utf16Block(QStringLiteral("TabulonCollection")).size() + 5, pageStart.size()), pageStart);

    TabulonCollection target;
    PageOwner ownTarget(target);
    QCOMPARE(read(bytes, target), QDataStream::Ok);
    QCOMPARE(target.count(), 3);
    QCOMPARE(target.currentIndex(), 1);
    for (int i = 0; i < 3; ++i) {
        TabulonWidget *page = target.pageAt(i);
        QVERIFY(page);
        QCOMPARE(page->document()->columns[i].cellForRow(i).value, 10.0 + i);
        QCOMPARE(page->document()->columns[i].title, QStringLiteral("Page %1").arg(i));
        QCOMPARE(page->document()->options.title, QStringLiteral("Graph %1").arg(i));
        QCOMPARE(page->windowRect(), QRect(i, 2 * i, 100 + i, 50 + i));
        QVERIFY(page->undoStack());
    }
    // Writing the copy again and comparing all bytes catches stored fields that the loop above
    // does not look at.
    QCOMPARE(write(target), bytes);
}

// With version 0 the reader must leave the collection alone, down to the same page object, and
// still report success. The block here has neither an index nor a closing tag.
void TestGraphPage::versionZeroChangesNothing()
{
    TabulonCollection c;
    PageOwner own(c);
    auto *page = new TabulonWidget(true, true, 1.0);
    c.addGraphic(page);
    QByteArray bytes = utf16Block(QStringLiteral("TabulonCollection"));
    bytes += TbnTest::hexBytes("00 00000000");
    QCOMPARE(read(bytes, c), QDataStream::Ok);
    QCOMPARE(c.count(), 1);
    QCOMPARE(c.pageAt(0), page);
    QCOMPARE(c.currentIndex(), 0);
}

// A foreign tag is consumed and nothing after it: 13 characters take 4 + 26 = 30 bytes, and the
// position must be 30 with the two further bytes unread. The page keeps its value of 3 in both
// halves of the test.
void TestGraphPage::pageBlockWithOtherTagIsSkipped()
{
    TabulonWidget page(true, true, 1.0);
    page.document()->columns[0].setValue(0, 3);
    QByteArray bytes = utf16Block(QStringLiteral("SomethingElse")) + TbnTest::hexBytes("03 00");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    prepare(in) >> page;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(buffer.pos(), qint64(utf16Block(QStringLiteral("SomethingElse")).size()));
    QCOMPARE(page.document()->columns[0].cellForRow(0).value, 3.0);

    // Versions below 3 carry nothing but the closing tag.
    QByteArray old = utf16Block(QStringLiteral("TabulonWidget")) + TbnTest::hexBytes("02")
        + utf16Block(QStringLiteral("/TabulonWidget/"));
    QDataStream in2(old);
    prepare(in2) >> page;
    QCOMPARE(in2.status(), QDataStream::Ok);
    QVERIFY(in2.atEnd());
    QCOMPARE(page.document()->columns[0].cellForRow(0).value, 3.0);
}

void TestGraphPage::manyTinyPageBlocks()
{
    // Thirty-five bytes make a page (its tag, version 2, no closing text): a small file
    // can announce thousands. Each becomes a whole page with its 10000 row numbers, and
    // those must not be built anew for every page, or a few hundred kilobytes of file
    // take gigabytes to read.
    const int n = 400;
    // The tag takes 4 + 26 = 30 bytes, the version one and the length word four. FF FF FF FF is
    // the length Qt stores for a null string, so the closing tag has no characters and is accepted
    // all the same.
    const QByteArray page = utf16Block(QStringLiteral("TabulonWidget")) + TbnTest::hexBytes("02 FF FF FF FF");
    QCOMPARE(page.size(), 35);
    QByteArray bytes = utf16Block(QStringLiteral("TabulonCollection")) + TbnTest::hexBytes("01 00 00 01 90");
    for (int i = 0; i < n; ++i)
        bytes += page;
    bytes += TbnTest::hexBytes("00 00 00 00") + utf16Block(QStringLiteral("/TabulonCollection/"));
    TabulonCollection c;
    PageOwner own(c);
    QCOMPARE(read(bytes, c), QDataStream::Ok);
    QCOMPARE(c.count(), n);
    QCOMPARE(c.currentIndex(), 0);
    const TabulonColumn3 &first = c.pageAt(0)->document()->columns[TabulonData3::RowNumberColumn];
    const TabulonColumn3 &last = c.pageAt(n - 1)->document()->columns[TabulonData3::RowNumberColumn];
    QCOMPARE(last.cells().size(), 10000);
    // Rows count from 0 and their labels from 1, so row 9999 reads "10000".
    QCOMPARE(last.cellForRow(9999).text, QStringLiteral("10000"));
    // One list of row numbers serves every page.
    QCOMPARE(&last.cells().first(), &first.cells().first());
}

void TestGraphPage::fontSizesFromTheFile_data()
{
    // The size fields of the title font's record as a damaged or hostile file may hold
    // them: points (a double, -1 when the pixel size is used), pixels (-1 when the
    // points are used), the stretch (a percentage, 0 for any).
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("stretch");
    // True when the stored size comes back as it is. False when the pixel size must end as -1,
    // with the points taken if they are above zero and the earlier size kept otherwise.
    QTest::addColumn<bool>("usable");
    QTest::newRow("points") << 14.0 << -1 << 0 << true;
    QTest::newRow("pixels") << -1.0 << 20 << 0 << true;
    QTest::newRow("negative pixels beside points") << 12.0 << -513671809 << 0 << false;
    QTest::newRow("pixels zero") << -1.0 << 0 << 0 << false;
    QTest::newRow("pixels -2") << -1.0 << -2 << 0 << false;
    QTest::newRow("neither") << -1.0 << -1 << 0 << false;
    QTest::newRow("negative points") << -30.0 << -1 << 0 << false;
    QTest::newRow("zero points") << 0.0 << -1 << 0 << false;
    QTest::newRow("NaN points") << qQNaN() << -1 << 0 << false;
    QTest::newRow("infinite points") << qInf() << -1 << 0 << true;
    QTest::newRow("huge pixels") << -1.0 << 2147483647 << 0 << true;
    QTest::newRow("huge points") << 1e300 << -1 << 0 << true;
    QTest::newRow("huge stretch") << 14.0 << -1 << 65535 << true;
}

// Writes the options normally, overwrites the size fields of the title font in the bytes, reads
// them back and draws the page. The drawing has no check of its own: it has to finish without a
// crash or an impossible allocation.
void TestGraphPage::fontSizesFromTheFile()
{
    QFETCH(double, points);
    QFETCH(int, pixels);
    QFETCH(int, stretch);
    QFETCH(bool, usable);
    TabulonWidget page(true, true, 1.0);
    TabulonData3 &doc = *page.document();
    doc.options.title = QStringLiteral("Heights");
    doc.options.General_TitleEqn = false;
    setFirstSeries(&doc, TbnGraphType::histogram, 0);
    for (int r = 0; r < 5; ++r)
        doc.columns[0].setValue(r, r * 2 + 1);
    QByteArray block;
    {
        QDataStream out(&block, QIODevice::WriteOnly);
        prepare(out);
        doc.options.writeStream(out);
    }
    // The block: its tag, class tag and version, the title and its equation flag, then
    // the title font: family, points, pixels, style hint, strategy, character set,
    // weight, bits, stretch.
    const int font = utf16Block(QStringLiteral("Tbn3")).size()
        + utf16Block(QStringLiteral("KvOptionTabulon3")).size() + 4
        + utf16Block(doc.options.title).size() + 1;
    // Steps over the family name, whose length varies with the default font. From here the points
    // take 8 bytes and the pixels 4, so the single-byte fields begin at +12 and the two stretch
    // bytes are at +17 and +18.
    const int sizes = font + utf16Block(doc.options.General_TitleFont.family()).size();
    QByteArray fields;
    {
        QDataStream f(&fields, QIODevice::WriteOnly);
        prepare(f) << points << qint32(pixels);
    }
    block.replace(sizes, fields.size(), fields);
    block[sizes + 12] = 0;     // style hint: sans serif
    block[sizes + 13] = 0;     // style strategy: no flags
    block[sizes + 17] = char(stretch >> 8);
    block[sizes + 18] = char(stretch & 0xff);

    // A copy, not a reference, because readStream overwrites the field and the fallback size is
    // compared with the one from before.
    const QFont before = doc.options.General_TitleFont;
    QDataStream in(block);
    prepare(in);
    doc.options.readStream(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    const QFont &read = doc.options.General_TitleFont;
    QCOMPARE(read.family(), before.family());
    if (usable) {
        QCOMPARE(read.pixelSize(), pixels);
        if (pixels == -1)
            QCOMPARE(read.pointSizeF(), points);
    } else {
        // Points that can be used are taken, the stray pixel size dropped; else the font
        // keeps the size the field had.
        QCOMPARE(read.pixelSize(), -1);
        // 12 points beside a bad pixel size give 12. Points of -30, 0 or NaN give the earlier
        // size, since a comparison of NaN with 0 is false.
        QCOMPARE(read.pointSizeF(), points > 0 ? points : before.pointSizeF());
    }

    // The page is shown: painted through its paint event at zoom 1 (where Qt draws the
    // title from cached glyph images: a pixel size of -513671809 asked for one of
    // 2^51 bytes) and as a thumbnail.
    page.setZoom(1.0);
    page.resize(400, 300);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The page's own render(painter, rect) hides QWidget's overloads, so the cast is needed to
    // reach the one that runs the paint event.
    static_cast<QWidget &>(page).render(&image);
    QImage strip(120, 90, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&strip);
    page.paintThumbnail(&painter, Qt::white, 0, 0, 120, 90);
}

void TestGraphPage::dashesFromTheFile_data()
{
    // A series' pen as a file may hold it: a custom dash pattern and its offset.
    QTest::addColumn<QVector<qreal>>("pattern");
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<bool>("kept");
    QTest::newRow("dashes") << QVector<qreal>{ 3, 1.5 } << qreal(0.5) << true;
    // A dash of length 0 is allowed because the gap of 2 still moves the pattern forward. The row
    // below has no positive length, so its pattern never advances.
    QTest::newRow("zero length dashes: dots") << QVector<qreal>{ 0, 2 } << qreal(1) << true;
    QTest::newRow("zero and negative lengths") << QVector<qreal>{ 0, -1 } << qreal(0) << false;
    QTest::newRow("NaN length") << QVector<qreal>{ qQNaN(), 1 } << qreal(0) << false;
    QTest::newRow("infinite length") << QVector<qreal>{ 1, qInf() } << qreal(0) << false;
    QTest::newRow("NaN offset") << QVector<qreal>{ 2, 2 } << qreal(qQNaN()) << false;
    QTest::newRow("infinite offset") << QVector<qreal>{ 2, 2 } << qreal(-qInf()) << false;
}

// Sends a pen through the stream and checks that unusable dashes cost it the pattern and offset
// but not its colour or cap style. The pen that was read is then used for a real series, so both
// outcomes are drawn as well.
void TestGraphPage::dashesFromTheFile()
{
    QFETCH(QVector<qreal>, pattern);
    QFETCH(qreal, offset);
    QFETCH(bool, kept);
    QPen stored(QColor(200, 10, 10), 2.0);
    // Setting a pattern also switches the pen's style to Qt::CustomDashLine, the style expected
    // back when the dashes are kept.
    stored.setDashPattern(pattern);
    stored.setDashOffset(offset);
    stored.setCapStyle(Qt::RoundCap);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        prepare(out) << KvPen(stored);
    }
    KvPen read;
    QDataStream in(bytes);
    prepare(in) >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(read.color(), stored.color());
    QCOMPARE(read.capStyle(), Qt::RoundCap);
    if (kept) {
        QCOMPARE(read.style(), Qt::CustomDashLine);
        QCOMPARE(read.dashPattern(), pattern);
        QCOMPARE(read.dashOffset(), offset);
    } else {
        // Dashes that Qt does not draw in bounded work are dropped: the line is drawn solid.
        QCOMPARE(read.style(), Qt::SolidLine);
        QCOMPARE(read.dashOffset(), qreal(0));
    }

    // The page shows the series and its legend with that pen (Qt's dasher never ended
    // on a length or offset that is not a number).
    TabulonWidget page(true, true, 1.0);
    TabulonData3 &doc = *page.document();
    setFirstSeries(&doc, TbnGraphType::histogram, 0);
    for (int r = 0; r < 6; ++r)
        doc.columns[0].setValue(r, r % 3 + 1);
    doc.options.General_ShowLegend = true;
    doc.options.dataSets[0].dsPen = read;
    page.setZoom(1.0);
    page.resize(400, 300);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    static_cast<QWidget &>(page).render(&image);
}

// The collection's reader must also accept an older file that holds one document and no collection
// tag, and turn it into a collection with a single current page.
void TestGraphPage::legacySingleGraphFile()
{
    TbnLegacyBytes raw;
    raw.str("Tbn2a").i32(0);
    raw.column2(0, { { "12", 1 }, { "15", 1 } });
    // The remaining 26 columns are written empty, which makes 27 column records with the first
    // one.
    for (int i = 1; i < 27; ++i)
        raw.column2(i, {});

    TabulonCollection c;
    PageOwner own(c);
    QCOMPARE(read(raw.bytes, c), QDataStream::Ok);
    QCOMPARE(c.count(), 1);
    QCOMPARE(c.currentIndex(), 0);
    QCOMPARE(c.pageAt(0)->document()->columns[0].cellForRow(1).value, 15.0);

    // Neither a collection nor an old document: nothing changes and the read fails.
    TabulonCollection d;
    PageOwner ownD(d);
    auto *kept = new TabulonWidget(true, true, 1.0);
    d.addGraphic(kept);
    // Starts with a well-formed string, so the reader gets as far as comparing it with the tags it
    // knows before it has to give up.
    const QByteArray junk = utf16Block(QStringLiteral("Nothing here")) + QByteArray(40, 'x');
    QVERIFY(read(junk, d) != QDataStream::Ok);
    QCOMPARE(d.count(), 1);
    QCOMPARE(d.pageAt(0), kept);
}

void TestGraphPage::corruptCollections_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray head = utf16Block(QStringLiteral("TabulonCollection")) + TbnTest::hexBytes("01");
    // The count is -2 as a signed number. In the next row it is 2147483647, so a reader that
    // reserved room for the stated count would ask for an enormous block.
    QTest::newRow("negative count") << head + TbnTest::hexBytes("FFFFFFFE FFFFFFFF");
    QTest::newRow("huge count") << head + TbnTest::hexBytes("7FFFFFFF");
    QTest::newRow("count past the data") << head + TbnTest::hexBytes("00000003");
    QTest::newRow("no count") << head;
    QTest::newRow("no index") << head + TbnTest::hexBytes("00000000");
    // The very first length claims 2147483632 bytes where two follow.
    QTest::newRow("string too long") << TbnTest::hexBytes("7FFFFFF0 0054");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("page of junk") << head + TbnTest::hexBytes("00000001")
                                           + utf16Block(QStringLiteral("TabulonWidget"))
                                           + TbnTest::hexBytes("03") + QByteArray(30, char(0xEE));
}

void TestGraphPage::corruptCollections()
{
    QFETCH(QByteArray, bytes);
    TabulonCollection c;
    PageOwner own(c);
    auto *kept = new TabulonWidget(true, true, 1.0);
    c.addGraphic(kept);
    // The status is left aside, since these rows test the contents: whatever the input, the page
    // that was there must remain, as the same object, and stay current. The reader may therefore
    // not drop its pages before the new block has been read whole.
    read(bytes, c);
    QCOMPARE(c.count(), 1);
    QCOMPARE(c.pageAt(0), kept);
    QCOMPARE(c.currentIndex(), 0);
}

// Cuts a two-page file at about 120 places and demands all or nothing: either no page arrives, or
// both do with a good status. A single page would mean that a half-read file was taken over.
void TestGraphPage::truncatedCollections()
{
    TabulonCollection source;
    PageOwner ownSource(source);
    for (int i = 0; i < 2; ++i) {
        auto *page = new TabulonWidget(true, true, 1.0);
        page->document()->columns[0].setValue(i, i);
        source.addGraphic(page);
    }
    const QByteArray bytes = write(source);
    // The lower bound of 1 keeps the loop moving should the file be shorter than 120 bytes, where
    // the division gives 0.
    const int step = qMax(1, bytes.size() / 120);
    for (int n = 0; n < bytes.size(); n += step) {
        TabulonCollection c;
        PageOwner own(c);
        const QDataStream::Status status = read(bytes.left(n), c);
        QVERIFY2(c.count() == 0 || status == QDataStream::Ok, qPrintable(QStringLiteral("cut at %1").arg(n)));
        QVERIFY(c.count() == 0 || c.count() == 2);
    }
}

void TestGraphPage::storedIndexIsClamped()
{
    TabulonCollection source;
    PageOwner ownSource(source);
    source.addGraphic(new TabulonWidget(true, true, 1.0));
    source.addGraphic(new TabulonWidget(true, true, 1.0));
    QByteArray bytes = write(source);
    // The index is the last thing before the closing tag. That tag has 19 characters and so takes
    // 4 + 38 = 42 bytes, which puts the index 46 bytes from the end.
    const int indexAt = bytes.size() - utf16Block(QStringLiteral("/TabulonCollection/")).size() - 4;
    // Confirms the offset before the bytes are patched. The value is 1 because the page added last
    // has become the current one.
    QCOMPARE(bytes.mid(indexAt, 4), TbnTest::hexBytes("00000001"));

    // With two pages, 9 must come back as 1, the highest valid index. The second patch, 80000000,
    // is the most negative 32-bit number and must come back as 0.
    bytes.replace(indexAt, 4, TbnTest::hexBytes("00000009"));
    TabulonCollection high;
    PageOwner ownHigh(high);
    QCOMPARE(read(bytes, high), QDataStream::Ok);
    QCOMPARE(high.currentIndex(), 1);

    bytes.replace(indexAt, 4, TbnTest::hexBytes("80000000"));
    TabulonCollection low;
    PageOwner ownLow(low);
    QCOMPARE(read(bytes, low), QDataStream::Ok);
    QCOMPARE(low.currentIndex(), 0);
}

// A text of a page in a collection block whose stored length claims more than the bytes
// left reads as a block cut short: the collection keeps what it had and the whole input
// is taken. Each row names the text whose length word is changed, and by how many bytes
// it claims more than are left.
void TestGraphPage::overlongTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("past");
    QTest::newRow("page tag") << QStringLiteral("TabulonWidget") << qint64(0x7FFF0000);
    QTest::newRow("column title") << QStringLiteral("Heights") << qint64(0x7FFF0000);
    QTest::newRow("column formula") << QStringLiteral("9*9") << qint64(0x7FFF0000);
    QTest::newRow("column short name") << QStringLiteral("Q1") << qint64(0x7FFF0000);
    // The small excess matters beside the huge one: a reader with just a general limit on string
    // length would let it through, while a comparison with the bytes left does not.
    QTest::newRow("column short name, just past the end") << QStringLiteral("Q1") << qint64(2);
    QTest::newRow("page closing tag") << QStringLiteral("/TabulonWidget/") << qint64(0x7FFF0000);
    QTest::newRow("collection closing tag") << QStringLiteral("/TabulonCollection/") << qint64(2);
}

void TestGraphPage::overlongTexts()
{
    QFETCH(QString, text);
    QFETCH(qint64, past);
    TabulonCollection source;
    PageOwner ownSource(source);
    auto *page = new TabulonWidget(true, true, 1.0);
    TabulonColumn3 &column = page->document()->columns[0];
    column.title = QStringLiteral("Heights");
    column.formula = QStringLiteral("9*9");
    column.shortName = QStringLiteral("Q1");
    column.setValue(1, 4);
    source.addGraphic(page);
    QByteArray bytes = write(source);
    // Searches for the length word together with the characters, so "TabulonWidget" is not found
    // inside the closing tag "/TabulonWidget/", whose length differs.
    const int at = bytes.indexOf(utf16Block(text));
    QVERIFY(at >= 0);
    // Counts the bytes behind the length word, which is what the claim is measured against.
    const qint64 left = bytes.size() - at - 4;
    // Clearing the lowest bit and adding 2 gives an even number that still exceeds the bytes left.
    // With 11 left and 2 past, 13 becomes 12 and then 14. Being even, it also cannot be FFFFFFFF,
    // the mark of a null string.
    const quint32 claimed = quint32(((left + past) & ~qint64(1)) + 2); // even: UTF-16
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = char((claimed >> (8 * (3 - k))) & 0xff);

    TabulonCollection c;
    PageOwner own(c);
    auto *kept = new TabulonWidget(true, true, 1.0);
    c.addGraphic(kept);
    // The read helper is not used here because the buffer has to be looked at afterwards, to see
    // that the input was consumed to its end.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    prepare(in) >> c;
    QCOMPARE(in.status(), QDataStream::ReadPastEnd);
    QVERIFY(buffer.atEnd());
    QCOMPARE(c.count(), 1);
    QCOMPARE(c.pageAt(0), kept);
}

// A press at (150, 75) with zoom 1.5 is (100, 50) on the page, inside the planted region that
// spans 95 to 105 and 45 to 55. Without the division it would miss the region and no grab signal
// would come.
void TestGraphPage::pressPositionUsesZoom()
{
    TabulonWidget page(true, true, 1.0);
    page.setZoom(1.5);
    QCOMPARE(page.zoom(), 1.5);
    renderPage(page);
    page.regionMap.append(TbnRegionRec(QRectF(95, 45, 10, 10), 4, 7));
    QSignalSpy grab(page.uiManager(), &TbnUiManager::grabData);
    QMouseEvent press = mouse(QEvent::MouseButtonPress, QPointF(150, 75), Qt::LeftButton);
    QVERIFY(page.uiManager()->mousePress(&press, &page));
    QCOMPARE(page.uiManager()->pressPos, QPoint(100, 50));
    QCOMPARE(grab.count(), 1);
    QCOMPARE(grab.at(0).at(0).value<TbnRegionRec>().point, 7);
}

// The band from (10, 10) to (200, 120) must select the regions that lie wholly inside it, in the
// order they were added. The second one spans x 195 to 205 and is left out, although most tests of
// mere overlap would take it.
void TestGraphPage::rubberBandSelectsRegionsInside()
{
    TabulonWidget page(true, true, 1.0);
    page.setZoom(1.0);
    renderPage(page);
    page.regionMap.append(TbnRegionRec(QRectF(20, 20, 10, 10), 0, 1));
    page.regionMap.append(TbnRegionRec(QRectF(195, 100, 10, 10), 0, 2)); // crosses the edge
    page.regionMap.append(TbnRegionRec(QRectF(100, 50, 5, 5), 1, 3));
    TbnUiManager *ui = page.uiManager();
    QSignalSpy release(ui, &TbnUiManager::releaseData);
    // The press hits none of the three regions, so it starts a selection instead of grabbing a
    // point.
    QMouseEvent press = mouse(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    ui->mousePress(&press, &page);
    QVERIFY(ui->selecting);
    QMouseEvent move = mouse(QEvent::MouseMove, QPointF(200, 120), Qt::NoButton);
    ui->mouseMove(&move, &page, page.undoStack());
    QCOMPARE(ui->rubberBand.normalized(), QRect(QPoint(10, 10), QPoint(200, 120)));

    TbnRecordingDevice dev(QSize(600, 400));
    {
        QPainter p(&dev);
        ui->paintSelection(&p);
    }
    QCOMPARE(dev.count(TbnRecordedItem::Rect), 1);
    QCOMPARE(dev.items()[0].brush.color(), QColor(100, 255, 100, 50));

    QMouseEvent up = mouse(QEvent::MouseButtonRelease, QPointF(200, 120), Qt::LeftButton);
    ui->mouseRelease(&up, &page, page.undoStack());
    QCOMPARE(release.count(), 1);
    QCOMPARE(ui->selectedRegions.size(), 2);
    QCOMPARE(ui->selectedRegions[0].point, 1);
    QCOMPARE(ui->selectedRegions[1].point, 3);
    QVERIFY(!ui->selecting);
}

// A press and release on the same spot of a point must give one grab and one release with no move
// between, and still mark the page as modified. The events go through the widget, so its own
// handlers are covered and not just the manager.
void TestGraphPage::pointDragWithoutMove()
{
    TabulonWidget page(true, true, 1.0);
    page.setZoom(1.0);
    renderPage(page);
    page.regionMap.append(TbnRegionRec(QRectF(40, 40, 10, 10), 2, 5));
    TbnUiManager *ui = page.uiManager();
    QSignalSpy grab(ui, &TbnUiManager::grabData);
    QSignalSpy moveSpy(ui, &TbnUiManager::moveData);
    QSignalSpy release(ui, &TbnUiManager::releaseData);
    QMouseEvent press = mouse(QEvent::MouseButtonPress, QPointF(45, 45), Qt::LeftButton);
    QMouseEvent up = mouse(QEvent::MouseButtonRelease, QPointF(45, 45), Qt::LeftButton);
    QApplication::sendEvent(&page, &press);
    QApplication::sendEvent(&page, &up);
    QCOMPARE(grab.count(), 1);
    QCOMPARE(moveSpy.count(), 0);
    QCOMPARE(release.count(), 1);
    QVERIFY(page.isModified());
}

void TestGraphPage::doubleClickRegions_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("signal");
    QTest::newRow("title") << 0 << "title";
    QTest::newRow("legend") << 1 << "plane";
    QTest::newRow("x middle title") << 8 << "title";
    QTest::newRow("y end title") << 14 << "title";
    QTest::newRow("data area") << 15 << "plane";
    // Region 16 has a rectangle but must open nothing, whereas a click outside all rectangles
    // reports 17 and opens the plane dialog's signal.
    QTest::newRow("sixteen") << 16 << "";
    QTest::newRow("outside") << 17 << "plane";
}

void TestGraphPage::doubleClickRegions()
{
    QFETCH(int, region);
    QFETCH(QString, signal);
    TabulonWidget page(true, true, 1.0);
    page.setZoom(1.0);
    renderPage(page);
    // Drawing has just filled these rectangles, and one of them might cover the click. Emptying
    // them leaves the region of this row as the sole candidate, and none at all for row 17.
    for (QRect &r : page.regionMap.planeRegions)
        r = QRect();
    if (region < 17)
        page.regionMap.planeRegions[region] = QRect(300, 300, 20, 20);
    TbnUiManager *ui = page.uiManager();
    QSignalSpy title(ui, &TbnUiManager::editTitle);
    QSignalSpy plane(ui, &TbnUiManager::editPlane);
    QMouseEvent dbl = mouse(QEvent::MouseButtonDblClick, QPointF(310, 310), Qt::LeftButton);
    QApplication::sendEvent(&page, &dbl);
    QCOMPARE(title.count(), signal == "title" ? 1 : 0);
    QCOMPARE(plane.count(), signal == "plane" ? 1 : 0);
    if (signal == "title")
        QCOMPARE(title.at(0).at(0).toInt(), region);
    if (signal == "plane")
        QCOMPARE(plane.at(0).at(0).toInt(), region);
}

// A right release is enough on its own, with no press before it. The planted region carries series
// 3 and point 5, so the number in the signal tells whether the series or the point was chosen.
void TestGraphPage::rightReleaseActsAsDoubleClick()
{
    TabulonWidget page(true, true, 1.0);
    page.setZoom(1.0);
    renderPage(page);
    page.regionMap.append(TbnRegionRec(QRectF(40, 40, 10, 10), 3, 5));
    QSignalSpy dataset(page.uiManager(), &TbnUiManager::editDataset);
    QSignalSpy point(page.uiManager(), &TbnUiManager::editPoint);
    QVERIFY(!page.isModified());
    QMouseEvent up = mouse(QEvent::MouseButtonRelease, QPointF(45, 45), Qt::RightButton);
    QApplication::sendEvent(&page, &up);
    QCOMPARE(dataset.count(), 1);
    QCOMPARE(dataset.at(0).at(0).toInt(), 3);
    QVERIFY(page.isModified());

    // On a pie the same click edits the point.
    page.document()->setAllGraphTypes(TbnGraphType::pieGraph);
    // The page is not drawn again after the change of type, so the planted region is still in the
    // map and the same event hits it.
    QApplication::sendEvent(&page, &up);
    QCOMPARE(point.count(), 1);
    QCOMPARE(point.at(0).at(0).toInt(), 5);

    // A page without an undo stack ignores the mouse.
    TabulonWidget bare(false, true, 1.0);
    QSignalSpy none(bare.uiManager(), &TbnUiManager::editPlane);
    QApplication::sendEvent(&bare, &up);
    QCOMPARE(none.count(), 0);
    QVERIFY(!bare.isModified());
}

// A histogram page as a teacher sets it up: the graph title and both middle titles
// typeset in the notation. Drawn with white all round it (at the page's size, and
// zoomed as the picture export draws it), nothing lies above or left of the page, and
// the middle titles' rooms keep clear of every scale number.
void TestGraphPage::typesetTitlesStayWholeAndClearOfTheNumbers_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("points"); // of the titles and the numbers
    // The histogram's x axis runs from -5.5, so the y axis stands at the x axis's zero,
    // well inside the page; the room left of it shrinks with the page.
    QTest::newRow("window") << QSize(800, 600) << 1.0 << 12;
    QTest::newRow("wide window") << QSize(1300, 720) << 1.0 << 12;
    QTest::newRow("picture at twice the size") << QSize(800, 600) << 2.0 << 12;
    // Drawn into an image, 20 points come out about as large as 12 points in the graph
    // pane of the default window on the screen tried.
    QTest::newRow("graph pane of the default window") << QSize(690, 340) << 1.0 << 20;
    QTest::newRow("graph pane at half the size") << QSize(690, 340) << 0.5 << 20;
    QTest::newRow("graph pane at one and a half") << QSize(690, 340) << 1.5 << 20;
    QTest::newRow("graph pane, smaller titles") << QSize(690, 340) << 1.0 << 12;
    QTest::newRow("small pane") << QSize(500, 300) << 1.0 << 12;
    QTest::newRow("narrow pane") << QSize(400, 250) << 1.0 << 12;
    QTest::newRow("small pane, large titles") << QSize(500, 300) << 1.0 << 20;
}

// Draws the page twice: onto an image with a white border, to find stray pixels, and onto a
// recorder, to compare the number boxes with the rooms of the middle titles.
void TestGraphPage::typesetTitlesStayWholeAndClearOfTheNumbers()
{
    QFETCH(QSize, size);
    QFETCH(double, zoom);
    QFETCH(int, points);
    TabulonWidget page(true, true, 1.0);
    TabulonData3 *doc = page.document();
    const double values[] = {3, 5, 7, 2, 8, 5, 6, 4};
    for (int row = 0; row < 8; ++row)
        doc->columns[0].setText(row, QString::number(values[row]));
    doc->columns[0].invalidateStatistics();
    setFirstSeries(doc, TbnGraphType::histogram, 0);
    KvOptionTabulon3 &o = doc->options;
    const QFont titles(QStringLiteral("Liberation Serif"), points);
    o.title = QStringLiteral("(sqrt(x+1))/2 + \"mean\" x_ = 5.2 +- 0.3 cm");
    o.General_TitleEqn = true;
    o.General_TitleFont = titles;
    o.General_ShowLegend = false;
    for (KvOptionAxis *axis : {&o.plane.xAxis, &o.plane.yAxis}) {
        axis->NotateMidEqn = true;
        axis->NotateMidFont = titles;
        // The numbers in a family of their own, to tell them from the titles below.
        axis->ScaleFont = QFont(QStringLiteral("Liberation Sans"), points);
    }
    o.plane.xAxis.NotateMid = QStringLiteral("SIx\\i^2 + 2root(x) + 3.1_6");
    o.plane.yAxis.NotateMid = QStringLiteral("A = pir^2 + 45 -->F");
    const QRect pageRect(QPoint(0, 0), size);

    const int margin = 30;
    QImage image(int(size.width() * zoom) + 2 * margin, int(size.height() * zoom) + 2 * margin,
                 QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        // The shift comes before the scale, so the border stays 30 image pixels at any zoom. The
        // other way round it would be 60 at zoom 2 and the page would no longer match onPage.
        p.translate(margin, margin);
        p.scale(zoom, zoom);
        page.render(&p, pageRect);
    }
    const QRect onPage(margin, margin, int(size.width() * zoom), int(size.height() * zoom));
    int outside = 0;
    QPoint first;
    // Counts pixels outside the page that are not pure white, so a faint antialiased edge counts
    // too. The condition increments the counter as its last step, and the first hit is noted
    // relative to the page's corner: a negative coordinate lies left of or above the page.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!onPage.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255) && outside++ == 0)
                first = QPoint(x - margin, y - margin);
    QVERIFY2(outside == 0, qPrintable(QStringLiteral("%1 pixels off the page, the first at (%2, %3)")
                                          .arg(outside).arg(first.x()).arg(first.y())));

    // This second drawing is not scaled, so recorded positions are in page units like the title
    // rectangles. Those are read from the axes afterwards and belong to this drawing.
    TbnRecordingDevice device(size);
    {
        QPainter p(&device);
        page.render(&p, pageRect);
    }
    auto *graph = dynamic_cast<TabulonGraphPlane *>(page.renderer());
    QVERIFY(graph && graph->plane.axisX && graph->plane.axisY);
    const QRect xTitle = graph->plane.axisX->midNotationRect;
    const QRect yTitle = graph->plane.axisY->midNotationRect;
    QVERIFY(!xTitle.isEmpty() && !yTitle.isEmpty());
    QVERIFY(pageRect.contains(xTitle) && pageRect.contains(yTitle));
    int numbers = 0;
    for (const TbnRecordedItem &t : device.items(TbnRecordedItem::Text)) {
        if (t.font.family() != QLatin1String("Liberation Sans") || t.text.trimmed().isEmpty())
            continue;
        ++numbers;
        // Rounds outward to whole units, so a number that touches a title's room by a fraction is
        // caught as well.
        const QRect box = t.mappedRect().toAlignedRect();
        QVERIFY2(!box.intersects(xTitle) && !box.intersects(yTitle),
                 qPrintable(QStringLiteral("the number %1 at y %2 to %3, x %4 to %5")
                                .arg(t.text).arg(box.top()).arg(box.bottom()).arg(box.left()).arg(box.right())));
    }
    // If the family filter matched nothing, the loop would pass without testing anything. Six
    // numbers is the least that two labelled axes must supply here.
    QVERIFY(numbers >= 6);
}

// Supplies main() with the application object that widgets need before they can be created. The
// include after it brings in the meta-object code, required because a class with Q_OBJECT is
// defined in a source file.
QTEST_MAIN(TestGraphPage)
#include "tst_graphpage.moc"
