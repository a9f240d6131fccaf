/*
 * Tests the page class KvGraphicBase through TbnTestPage, which draws a blue square and records
 * how often, in what rectangle and with what transform it was drawn. A page's rectangle is either
 * set by hand or derived from widget size and zoom, and thumbnails, rendered images and painting
 * all start from it. Thumbnails are cached by the page until its shape changes or it is updated,
 * while each rendered image belongs to the caller. The tests share the global currentLogicalDpi
 * and the beep counter, so both are set again before each test.
 */
#include <QtTest>

#include "kvdialogseam.h"
#include "kvgraphicbase.h"
#include "kvundo.h"
#include "kvutilities.h"
#include "tbntestpage.h"

class TstGraphicBase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { KvDialogSeam::reset(); }
    void pageRectFollowsWidget();
    void zoomStaysPositive();
    void thumbnailPlacement_data();
    void thumbnailPlacement();
    void thumbnailCachedUntilUpdateAll();
    void thumbnailRedrawnForANewShape();
    void renderImageSize_data();
    void renderImageSize();
    void renderImageBackground();
    void renderImageCrop_data();
    void renderImageCrop();
    void renderImageTooLarge();
    void matchImage();
    void undoRedo();
    void paintRecordsDpiAndZoom();

private:
    // Raised by the hook that init() installs. One object runs all the tests, so the count has to
    // start from zero each time.
    int beeps = 0;
};

void TstGraphicBase::init()
{
    beeps = 0;
    KvDialogSeam::setBeepHook([this] { ++beeps; });
    // A global that painting overwrites and that renderImage divides by; without this line a
    // result could depend on the test that ran before.
    currentLogicalDpi = 96;
}

void TstGraphicBase::pageRectFollowsWidget()
{
    TbnTestPage page;
    page.resize(300, 150);
    page.setLogicalRect(QRect(0, 0, 40, 30));
    QCOMPARE(page.pageRect(), QRect(0, 0, 40, 30)); // not auto-sized: kept as set
    page.setAutoSize(true);
    QCOMPARE(page.zoom(), 1.5);
    // Widget size divided by zoom: 300 / 1.5 = 200 and 150 / 1.5 = 100. A larger zoom leaves room
    // for fewer page units, so zoom 2 gives 150 x 75.
    QCOMPARE(page.pageRect(), QRect(0, 0, 200, 100));
    page.setZoom(2.0);
    QCOMPARE(page.pageRect(), QRect(0, 0, 150, 75));
}

void TstGraphicBase::zoomStaysPositive()
{
    TbnTestPage page;
    page.resize(300, 150);
    page.setAutoSize(true);
    page.setZoom(0.0);
    QVERIFY(page.zoom() > 0.0);
    page.setZoom(-3.0);
    QVERIFY(page.zoom() > 0.0);
    // NaN compares false with everything, so a plain test for values at or below zero would let it
    // through, and the page rectangle is the widget size divided by the zoom.
    page.setZoom(std::nan(""));
    QVERIFY(page.zoom() > 0.0);
    QVERIFY(page.pageRect().width() > 0);
}

void TstGraphicBase::thumbnailPlacement_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    // The scale is the smaller of the two ratios of cell to page, here 80 / 200 and 40 / 100, both
    // 0.4.
    QTest::newRow("wide page fills") << QSize(200, 100) << QSize(80, 40) << 0.4 << 0.0 << 0.0;
    // The height limits the scale to 40 / 100 = 0.4. The page is then 40 wide in a cell of 80,
    // which leaves (80 - 40) / 2 = 20 on the left.
    QTest::newRow("square page centred") << QSize(100, 100) << QSize(80, 40) << 0.4 << 20.0 << 0.0;
    // The width limits the scale to 40 / 200 = 0.2. The page is then 20 high in a cell of 80, so
    // it starts at (80 - 20) / 2 = 30.
    QTest::newRow("tall cell") << QSize(200, 100) << QSize(40, 80) << 0.2 << 0.0 << 30.0;
}

void TstGraphicBase::thumbnailPlacement()
{
    QFETCH(QSize, page);
    QFETCH(QSize, cell);
    QFETCH(double, scale);
    QFETCH(double, dx);
    QFETCH(double, dy);
    TbnTestPage p;
    p.setLogicalRect(QRect(QPoint(0, 0), page));
    QImage *thumb = p.thumbnail(cell.width(), cell.height());
    QVERIFY(thumb);
    // The image fills the whole cell, not just the part the page covers; the rest is left
    // transparent.
    QCOMPARE(thumb->size(), cell);
    QCOMPARE(thumb->format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(p.renderCount, 1);
    QCOMPARE(p.lastRect, QRect(QPoint(0, 0), page));
    QCOMPARE(p.lastTransform.m11(), scale);
    QCOMPARE(p.lastTransform.m22(), scale);
    QCOMPARE(p.lastTransform.dx(), dx);
    QCOMPARE(p.lastTransform.dy(), dy);
    // 96 dpi is 3779.5 dots per metre, truncated.
    QCOMPARE(thumb->dotsPerMeterX(), 3779);
    QCOMPARE(thumb->pixel(0, 0), 0u); // background stays transparent
}

void TstGraphicBase::thumbnailCachedUntilUpdateAll()
{
    TbnTestPage p;
    p.setLogicalRect(QRect(0, 0, 200, 100));
    QSignalSpy needUpdate(&p, &KvGraphicBase::needUpdate);
    QImage *first = p.thumbnail(80, 40);
    // The cached image is returned whatever size is asked for, so a caller has to look at the
    // image's own size.
    QImage *again = p.thumbnail(160, 20);
    QCOMPARE(again, first);
    QCOMPARE(again->size(), QSize(80, 40));
    QCOMPARE(p.renderCount, 1);
    p.updateAll();
    QCOMPARE(needUpdate.count(), 1);
    // Size and render count show that this is a new image. Comparing pointers would not, since a
    // new image may get the address of a freed one.
    QImage *fresh = p.thumbnail(160, 20);
    QCOMPARE(fresh->size(), QSize(160, 20));
    QCOMPARE(p.renderCount, 2);
}

// A page drawn at another size is laid out anew: its thumbnail follows the new shape,
// while a request of another thumbnail size alone still gets the cached one.
void TstGraphicBase::thumbnailRedrawnForANewShape()
{
    TbnTestPage p;
    p.setAutoSize(true);
    p.resize(300, 150); // 200 x 100 at zoom 1.5
    QImage *first = p.thumbnail(80, 40);
    QCOMPARE(p.renderCount, 1);
    QCOMPARE(p.lastRect, QRect(0, 0, 200, 100));
    QCOMPARE(p.thumbnail(160, 20), first);
    QCOMPARE(p.renderCount, 1);

    p.resize(300, 300); // 200 x 200: scaled by 0.2 and centred, 20 from the left
    QImage *second = p.thumbnail(80, 40);
    QCOMPARE(p.renderCount, 2);
    QCOMPARE(p.lastRect, QRect(0, 0, 200, 200));
    QCOMPARE(p.lastTransform, QTransform(0.2, 0, 0, 0.2, 20, 0));
    QCOMPARE(second->size(), QSize(80, 40));
    QCOMPARE(p.thumbnail(80, 40), second);
    QCOMPARE(p.renderCount, 2);

    // A new zoom changes the page's rectangle as well.
    p.setZoom(3.0); // 100 x 100
    p.thumbnail(80, 40);
    // The cell size is the same as before, so this third drawing is due to the changed page
    // rectangle alone.
    QCOMPARE(p.renderCount, 3);
    QCOMPARE(p.lastRect, QRect(0, 0, 100, 100));
}

void TstGraphicBase::renderImageSize_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dpm");
    // 200 x 100 page; size = page * dpi / screen, truncated; dpm = dpi / 2.54 * 100.
    QTest::newRow("300 on 96") << 96 << 300 << QSize(625, 312) << 11811;
    // 100 * 300 / 96 is 312.5, so the height is cut to 312 and not rounded up.
    QTest::newRow("96 on 96") << 96 << 96 << QSize(200, 100) << 3779;
    QTest::newRow("72 on 96") << 96 << 72 << QSize(150, 75) << 2834;
    QTest::newRow("300 on 120") << 120 << 300 << QSize(500, 250) << 11811;
    QTest::newRow("1200 on 144") << 144 << 1200 << QSize(1666, 833) << 47244;
    // Zero is replaced by 96, which also keeps the division by the screen resolution from failing.
    QTest::newRow("before any paint uses 96") << 0 << 300 << QSize(625, 312) << 11811;
}

void TstGraphicBase::renderImageSize()
{
    QFETCH(int, screen);
    QFETCH(int, dpi);
    QFETCH(QSize, size);
    QFETCH(int, dpm);
    currentLogicalDpi = screen;
    TbnTestPage p;
    p.setLogicalRect(QRect(0, 0, 200, 100));
    // The last argument turns cropping off, so the margin of 5 has no effect on the size.
    QScopedPointer<QImage> image(p.renderImage(dpi, 5, true, false));
    QCOMPARE(image->size(), size);
    QCOMPARE(image->dotsPerMeterX(), dpm);
    QCOMPARE(image->dotsPerMeterY(), dpm);
    // The scale is the exact ratio, not one worked out from the truncated size: 300 / 96 is 3.125,
    // while 312 / 100 would be 3.12.
    QCOMPARE(p.lastTransform.m11(), double(dpi) / (screen ? screen : 96));
}

void TstGraphicBase::renderImageBackground()
{
    TbnTestPage p;
    p.setLogicalRect(QRect(0, 0, 200, 100));
    QScopedPointer<QImage> opaque(p.renderImage(96, 5, true, false));
    QScopedPointer<QImage> clear(p.renderImage(96, 5, false, false));
    QCOMPARE(opaque->pixel(0, 0), 0xFFFFFFFFu);
    QCOMPARE(clear->pixel(0, 0), 0u);
    // The centre of the square, which starts at (50, 25) and is 20 x 20. The choice of background
    // must not change what the page draws.
    QCOMPARE(QColor(opaque->pixel(60, 35)), QColor(Qt::blue));
    QCOMPARE(QColor(clear->pixel(60, 35)), QColor(Qt::blue));
}

void TstGraphicBase::renderImageCrop_data()
{
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QSize>("size");
    // The square is 20 x 20 at (50, 25) of a 200 x 100 page.
    QTest::newRow("opaque, margin 5") << true << 5 << QSize(30, 30);
    QTest::newRow("transparent, margin 5") << false << 5 << QSize(30, 30);
    QTest::newRow("no margin") << true << 0 << QSize(20, 20);
    // The crop rectangle is held within the page, so a huge margin gives the full 200 x 100.
    QTest::newRow("margin past the edges") << false << 1000 << QSize(200, 100);
}

void TstGraphicBase::renderImageCrop()
{
    QFETCH(bool, opaque);
    QFETCH(int, margin);
    QFETCH(QSize, size);
    TbnTestPage p;
    p.setLogicalRect(QRect(0, 0, 200, 100));
    // At 96 dpi on a 96 dpi screen one page unit is one pixel, so the expected sizes can be read
    // straight from the page.
    QScopedPointer<QImage> image(p.renderImage(96, margin, opaque, true));
    QCOMPARE(image->size(), size);
}

void TstGraphicBase::renderImageTooLarge()
{
    TbnTestPage p;
    p.setLogicalRect(QRect(0, 0, 200, 100));
    // The width would be 200 * 2000000000 / 96, about 4.2 billion, more than an int holds. The
    // caller gets an image object that is null, not a null pointer.
    QScopedPointer<QImage> huge(p.renderImage(2000000000, 5, true, true));
    QVERIFY(huge);
    QVERIFY(huge->isNull());
    QScopedPointer<QImage> none(p.renderImage(0, 5, true, true));
    QVERIFY(none->isNull());
    // Both requests are refused before the page is drawn at all.
    QCOMPARE(p.renderCount, 0);
}

void TstGraphicBase::matchImage()
{
    TbnTestPage p;
    p.setLogicalRect(QRect(0, 0, 200, 100));
    QVERIFY(p.storedMatchImage().isNull());
    // The call returns the new image and stores it in the page as well.
    const QImage m = p.makeMatchImage();
    QCOMPARE(m.size(), QSize(30, 30));
    QCOMPARE(p.storedMatchImage(), m);
    // The crop leaves the square with its margin, so the fingerprint is mostly blue.
    QCOMPARE(QColor(m.pixel(15, 15)), QColor(Qt::blue));
    p.setModified(true);
    QVERIFY(p.isModified());
    // Marking the page as modified leaves a blank image of the same size, so the old fingerprint
    // no longer matches it.
    const QImage blank = p.storedMatchImage();
    QCOMPARE(blank.size(), QSize(30, 30));
    QCOMPARE(blank.pixel(15, 15), 0u);
}

void TstGraphicBase::undoRedo()
{
    TbnTestPage bare;
    bare.undo();
    bare.redo();
    QCOMPARE(beeps, 0); // no stack: nothing at all

    TbnTestPage p;
    p.setLogicalRect(QRect(0, 0, 200, 100));
    p.createUndoStack();
    QVERIFY(p.ownsUndoStack());
    // The stack exists but is empty, so undo and redo each beep once; without a stack they stay
    // silent.
    p.undo();
    p.redo();
    QCOMPARE(beeps, 2);

    int value = 1;
    KvUndoStack *stack = p.undoStack();
    stack->beginGroup();
    // The record has to be made before the value changes, because undo restores the 1 it finds
    // here.
    stack->addRecord(new KvUndoEdit<int>(&value));
    value = 2;
    stack->endGroup();

    // Fills the thumbnail cache, so that a second drawing after undo shows that the cache was
    // emptied.
    p.thumbnail(80, 40);
    QSignalSpy state(&p, &KvGraphicBase::stateChanged);
    QSignalSpy need(&p, &KvGraphicBase::needUpdate);
    p.undo();
    QCOMPARE(value, 1);
    QCOMPARE(state.count(), 1);
    QCOMPARE(need.count(), 1);
    p.thumbnail(80, 40);
    QCOMPARE(p.renderCount, 2); // the thumbnail was dropped
    p.redo();
    QCOMPARE(value, 2);
    QCOMPARE(state.count(), 2);
    // The only group has been redone already, so nothing is left to redo and the third beep
    // sounds.
    p.redo();
    QCOMPARE(beeps, 3);
}

void TstGraphicBase::paintRecordsDpiAndZoom()
{
    // Starting from zero, a positive value afterwards can only come from the painting that grab()
    // sets off.
    currentLogicalDpi = 0;
    TbnTestPage p;
    p.setAutoSize(true);
    p.resize(300, 150);
    const QPixmap shot = p.grab();
    QVERIFY(!shot.isNull());
    QCOMPARE(p.renderCount, 1);
    QVERIFY(currentLogicalDpi > 0);
    QCOMPARE(p.lastRect, QRect(0, 0, 200, 100));
    QCOMPARE(p.lastTransform.m11(), 1.5);
}

QTEST_MAIN(TstGraphicBase)
#include "tst_graphicbase.moc"
