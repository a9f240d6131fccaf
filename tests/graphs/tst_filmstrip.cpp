#include "kvdialogseam.h"
#include "kvfilmstrip.h"
#include "kvgraphiccollection.h"
#include "kvgraphicthumbnails.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnmainwidget.h"
#include "tbnrecordingpainter.h"
#include "tbndialogresponder.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"
#include "tbnuimanager.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A page whose thumbnail is a square of its own colour on the cell colour, drawn the
// way a graph page draws its thumbnail; it counts how often it was asked.
class StripPage : public KvGraphicBase
{
public:
    explicit StripPage(QColor colour = Qt::blue) : colour(colour) {}

    void render(QPainter *painter, QRect rect) override { painter->fillRect(rect, colour); }
    void paintThumbnail(QPainter *painter, QColor background, int x, int y, int w, int h) override
    {
        ++thumbnailPaints;
        lastCell = QRect(x, y, w, h);
        painter->resetTransform();
        painter->fillRect(x, y, w, h, background);
        painter->fillRect(x + w / 4, y + h / 4, w / 2, h / 2, colour);
    }
    void selectAll() override {}

    QColor colour;
    int thumbnailPaints = 0;
    QRect lastCell;
};

// Pages owned by the test, in strip order.
struct Pages
{
    std::vector<std::unique_ptr<StripPage>> list;
    explicit Pages(int n)
    {
        const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow};
        for (int i = 0; i < n; ++i)
            list.emplace_back(new StripPage(colours[i % 4]));
    }
    StripPage *at(int i) const { return list.at(size_t(i)).get(); }
    void fill(KvGraphicThumbnails &strip) const
    {
        for (const auto &p : list)
            strip.addGraphic(p.get());
    }
    int indexOf(KvGraphicBase *page) const
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == page)
                return int(i);
        return -1;
    }
};

// A mouse event at a local x with an explicit global x (the strip measures drags by
// the global position and selects by the local one).
void sendMouse(QWidget *w, QEvent::Type type, int localX, int globalX, Qt::MouseButton button,
               int localY = 40)
{
    const QPointF local(localX, localY);
    const QPointF global(globalX, 500);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : button,
                      type == QEvent::MouseMove ? Qt::MouseButtons(button) : held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void click(QWidget *w, int localX, int globalX, Qt::MouseButton button = Qt::LeftButton,
           int localY = 40)
{
    sendMouse(w, QEvent::MouseButtonPress, localX, globalX, button, localY);
    sendMouse(w, QEvent::MouseButtonRelease, localX, globalX, button, localY);
}

// A click on the delete cross of the selected cell.
void clickCross(QWidget *w, QPoint cross, int globalX, Qt::MouseButton button = Qt::LeftButton)
{
    click(w, cross.x(), globalX, button, cross.y());
}

// Paints the strip once into an image, as a show would, so that the cross is placed.
void paintOnce(KvGraphicThumbnails &strip)
{
    QImage image(600, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    strip.paintStrip(&painter);
}

// Answers the confirmation and records how it was asked.
struct ConfirmAnswer
{
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    int asked = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    explicit ConfirmAnswer(QMessageBox::StandardButton a) : answer(a)
    {
        KvDialogSeam::setMessageHook([this](QMessageBox::Icon i, const QString &t, const QString &x,
                                            QMessageBox::StandardButtons b,
                                            QMessageBox::StandardButton d) {
            ++asked;
            icon = i;
            title = t;
            text = x;
            buttons = b;
            defaultButton = d;
            return answer;
        });
    }
    ~ConfirmAnswer() { KvDialogSeam::reset(); }
};

// The centre of the delete cross of the selected cell, worked out from the cell layout.
QPoint crossCentre(int selected, double offset, int cellWidth = 112)
{
    const int r = int((selected + 1) * cellWidth - offset);
    return QPoint(r - 12, 12);
}

} // namespace

class TestFilmStrip : public QObject
{
    Q_OBJECT

private slots:
    void init() { KvDialogSeam::reset(); }

    void construction();
    void addAndSelect();
    void clickAndDrag_data();
    void clickAndDrag();
    void rightClickMeasuresItsOwnPress();
    void rightClickSelectsThenEdits();
    void incAndDecAtBothEnds();
    void emptyStripEmitsNothing();
    void deleteWithConfirmation_data();
    void deleteWithConfirmation();
    void declineChangesNothing();
    void onlyVisibleCellsPaint();
    void frameAndCrossOfSelectedCell();
    void pageDeletedBehindTheStrip();
    void grabShowsThumbnailsAndFrame();
    void filmStripForm();
    void hoverOverPageDrawsNothing();
    void mainWindowShowsAndFollowsTheStrip();
    void thumbnailsOfPagesNotShownAsTheyWillShow();
    void cellsWholeInTheStrip_data();
    void cellsWholeInTheStrip();
};

void TestFilmStrip::construction()
{
    KvGraphicThumbnails strip;
    QCOMPARE(strip.objectName(), QStringLiteral("KvGraphicThumbnails"));
    QCOMPARE(strip.scrollOffset, -1.0);
    QCOMPARE(strip.selectedIndex, -1);
    QCOMPARE(strip.cellWidth, 112);
    QCOMPARE(strip.cellHeight, 75);
    QCOMPARE(strip.dragDelta, 0);
    QVERIFY(strip.deleteButtonRect.isNull());
    QCOMPARE(strip.contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(!strip.hasMouseTracking());
}

void TestFilmStrip::addAndSelect()
{
    Pages pages(3);
    KvGraphicThumbnails strip;
    QSignalSpy changed(&strip, &KvGraphicThumbnails::selectionChanged);
    pages.fill(strip);
    QCOMPARE(strip.count(), 3);
    QCOMPARE(strip.selectedIndex, 2);
    QCOMPARE(strip.scrollOffset, 0.0);
    QCOMPARE(changed.count(), 0); // adding announces nothing

    strip.selectGraphic(pages.at(1));
    QCOMPARE(strip.selectedIndex, 1);
    QCOMPARE(strip.scrollOffset, 112.0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<KvGraphicBase *>(), pages.at(1));

    // A page that is not in the strip, or none at all, changes nothing.
    StripPage stranger;
    strip.selectGraphic(&stranger);
    strip.selectGraphic(nullptr);
    QCOMPARE(strip.selectedIndex, 1);
    QCOMPARE(strip.scrollOffset, 112.0);
    QCOMPARE(changed.count(), 1);

    // A page listed twice is found at its last cell.
    strip.addGraphic(pages.at(0));
    strip.selectGraphic(pages.at(0));
    QCOMPARE(strip.selectedIndex, 3);
}

void TestFilmStrip::clickAndDrag_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<double>("startOffset");
    QTest::addColumn<int>("pressGlobal");
    QTest::addColumn<int>("releaseGlobal");
    QTest::addColumn<int>("releaseLocal");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("selected"); // -1: the selection stays the last page's
    QTest::addColumn<int>("announced"); // index of the page announced, -1 none

    // (x + offset) / 112, floored, names the cell; drags move the offset by the global
    // movement and never select.
    QTest::newRow("click on page 2") << 3 << 0.0 << 1120 << 1120 << 120 << 0.0 << 1 << 1;
    QTest::newRow("click at the first cell's edge") << 3 << 0.0 << 900 << 900 << 111 << 0.0 << 0 << 0;
    QTest::newRow("drag left by 50") << 3 << 0.0 << 1200 << 1150 << 70 << 50.0 << -1 << -1;
    QTest::newRow("drag right from offset 0") << 3 << 0.0 << 1100 << 1180 << 200 << 0.0 << -1 << -1;
    QTest::newRow("drag far left stops at the last cell")
        << 3 << 0.0 << 1500 << 300 << 10 << 224.0 << -1 << -1;
    QTest::newRow("one pixel is a drag") << 3 << 112.0 << 1000 << 1001 << 50 << 111.0 << -1 << -1;
    QTest::newRow("click on a scrolled strip") << 3 << 112.0 << 700 << 700 << 10 << 112.0 << 1 << 1;
    QTest::newRow("click past the last cell") << 3 << 0.0 << 700 << 700 << 400 << 0.0 << 2 << 2;
    QTest::newRow("click left of the first cell") << 3 << 0.0 << 700 << 700 << -20 << 0.0 << 0 << 0;
    QTest::newRow("single page, drag left") << 1 << 0.0 << 900 << 800 << 10 << 0.0 << -1 << -1;
}

void TestFilmStrip::clickAndDrag()
{
    QFETCH(int, pageCount);
    QFETCH(double, startOffset);
    QFETCH(int, pressGlobal);
    QFETCH(int, releaseGlobal);
    QFETCH(int, releaseLocal);
    QFETCH(double, offset);
    QFETCH(int, selected);
    QFETCH(int, announced);

    Pages pages(pageCount);
    KvGraphicThumbnails strip;
    pages.fill(strip);
    strip.scrollOffset = startOffset;
    QSignalSpy changed(&strip, &KvGraphicThumbnails::selectionChanged);
    QSignalSpy edited(&strip, &KvGraphicThumbnails::editSelection);

    sendMouse(&strip, QEvent::MouseButtonPress, releaseLocal, pressGlobal, Qt::LeftButton);
    QCOMPARE(strip.pressX, pressGlobal);
    if (releaseGlobal != pressGlobal) {
        sendMouse(&strip, QEvent::MouseMove, releaseLocal, (pressGlobal + releaseGlobal) / 2,
                  Qt::LeftButton);
        QCOMPARE(strip.dragDelta, (pressGlobal + releaseGlobal) / 2 - pressGlobal);
    }
    sendMouse(&strip, QEvent::MouseButtonRelease, releaseLocal, releaseGlobal, Qt::LeftButton);

    QCOMPARE(strip.scrollOffset, offset);
    QCOMPARE(strip.dragDelta, 0);
    QCOMPARE(strip.selectedIndex, selected < 0 ? pageCount - 1 : selected);
    QCOMPARE(changed.count(), announced < 0 ? 0 : 1);
    if (announced >= 0)
        QCOMPARE(changed.at(0).at(0).value<KvGraphicBase *>(), pages.at(announced));
    QCOMPARE(edited.count(), 0);
}

void TestFilmStrip::rightClickMeasuresItsOwnPress()
{
    // A left click first, then a right click elsewhere on a scrolled strip: the right
    // click is measured against its own press, so it neither scrolls nor picks a cell
    // shifted by the distance between the two presses.
    Pages pages(3);
    KvGraphicThumbnails strip;
    pages.fill(strip);
    click(&strip, 10, 500);
    QCOMPARE(strip.selectedIndex, 0);
    strip.scrollOffset = 112;

    QSignalSpy changed(&strip, &KvGraphicThumbnails::selectionChanged);
    QSignalSpy edited(&strip, &KvGraphicThumbnails::editSelection);
    click(&strip, 50, 800, Qt::RightButton);
    QCOMPARE(strip.scrollOffset, 112.0);
    QCOMPARE(strip.selectedIndex, 1); // (50 + 112) / 112
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).value<KvGraphicBase *>(), pages.at(1));
    QCOMPARE(changed.count(), 1);

    // A left press held down elsewhere while the right button clicks: the same.
    sendMouse(&strip, QEvent::MouseButtonPress, 10, 100, Qt::LeftButton);
    click(&strip, 150, 900, Qt::RightButton);
    QCOMPARE(strip.scrollOffset, 112.0);
    QCOMPARE(strip.selectedIndex, 2);
}

void TestFilmStrip::rightClickSelectsThenEdits()
{
    Pages pages(3);
    KvGraphicThumbnails strip;
    pages.fill(strip);
    strip.selectedIndex = 0;
    QStringList order;
    connect(&strip, &KvGraphicThumbnails::selectionChanged, &strip, [&](KvGraphicBase *p) {
        order << QStringLiteral("changed %1").arg(pages.indexOf(p) + 1);
    });
    connect(&strip, &KvGraphicThumbnails::editSelection, &strip, [&](KvGraphicBase *p) {
        order << QStringLiteral("edit %1").arg(pages.indexOf(p) + 1);
    });
    click(&strip, 250, 700, Qt::RightButton);
    QCOMPARE(order, QStringList({"changed 3", "edit 3"}));

    // A double click with the left button selects without editing.
    order.clear();
    sendMouse(&strip, QEvent::MouseButtonDblClick, 5, 700, Qt::LeftButton);
    QCOMPARE(order, QStringList({"changed 1"}));
}

void TestFilmStrip::incAndDecAtBothEnds()
{
    Pages pages(3);
    KvGraphicThumbnails strip;
    pages.fill(strip); // last page selected, offset 0
    QSignalSpy changed(&strip, &KvGraphicThumbnails::selectionChanged);

    // Forward from the last cell: the selection stays; the offset grows while it stays
    // below 3 x 112.
    strip.incStart();
    QCOMPARE(strip.scrollOffset, 112.0);
    QCOMPARE(strip.selectedIndex, 2);
    strip.incStart();
    QCOMPARE(strip.scrollOffset, 224.0);
    strip.incStart();
    QCOMPARE(strip.scrollOffset, 224.0);
    QCOMPARE(strip.selectedIndex, 2);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.last().at(0).value<KvGraphicBase *>(), pages.at(2));

    // Back to the start: one cell at a time, never below 0.
    strip.decStart();
    QCOMPARE(strip.scrollOffset, 112.0);
    QCOMPARE(strip.selectedIndex, 1);
    strip.decStart();
    strip.decStart();
    strip.decStart();
    QCOMPARE(strip.scrollOffset, 0.0);
    QCOMPARE(strip.selectedIndex, 0);
    QCOMPARE(changed.count(), 7);
    QCOMPARE(changed.last().at(0).value<KvGraphicBase *>(), pages.at(0));

    // From the middle, forward moves the selection by one.
    strip.selectedIndex = 1;
    strip.incStart();
    QCOMPARE(strip.selectedIndex, 2);

    // A selection left over from a longer list is brought back into range.
    strip.selectedIndex = 9;
    strip.decStart();
    QCOMPARE(strip.selectedIndex, 2);
    strip.selectedIndex = -1;
    strip.incStart();
    QCOMPARE(strip.selectedIndex, 0);
}

void TestFilmStrip::emptyStripEmitsNothing()
{
    KvGraphicThumbnails strip;
    QSignalSpy changed(&strip, &KvGraphicThumbnails::selectionChanged);
    QSignalSpy deleted(&strip, &KvGraphicThumbnails::deleteWidget);
    strip.incStart();
    strip.decStart();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(strip.selectedIndex, -1);

    // A strip emptied with clear keeps a selection that names no page: nothing is
    // framed, there is no cross to hit, and a drag leaves the offset at 0.
    Pages pages(2);
    pages.fill(strip);
    strip.clear();
    QCOMPARE(strip.selectedIndex, 1);
    ConfirmAnswer yes(QMessageBox::Yes);
    TbnRecordingDevice dev(QSize(600, 80));
    {
        QPainter p(&dev);
        strip.paintStrip(&p);
    }
    QCOMPARE(dev.items().size(), 0);
    QVERIFY(strip.deleteButtonRect.isNull());
    clickCross(&strip, crossCentre(1, 0), 300);
    QCOMPARE(yes.asked, 0);
    QCOMPARE(deleted.count(), 0);
    sendMouse(&strip, QEvent::MouseButtonPress, 10, 500, Qt::LeftButton);
    sendMouse(&strip, QEvent::MouseButtonRelease, 10, 400, Qt::LeftButton);
    QCOMPARE(strip.scrollOffset, 0.0);
    strip.incStart();
    QCOMPARE(strip.scrollOffset, 0.0);

    // A click on it selects nothing and says so with no page.
    changed.clear();
    click(&strip, 10, 300);
    QCOMPARE(strip.selectedIndex, -1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(changed.at(0).at(0).value<KvGraphicBase *>() == nullptr);
}

void TestFilmStrip::deleteWithConfirmation_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("announced"); // page (by its original index) announced, -1 none
    QTest::addColumn<int>("selectedAfter");

    QTest::newRow("middle of three") << 3 << 1 << 0 << 0;
    // The first page goes: the page after it is announced, never the one deleted.
    QTest::newRow("first of three") << 3 << 0 << 1 << 0;
    QTest::newRow("last of three") << 3 << 2 << 1 << 1;
    QTest::newRow("the only page") << 1 << 0 << -1 << -1;
}

void TestFilmStrip::deleteWithConfirmation()
{
    QFETCH(int, pageCount);
    QFETCH(int, selected);
    QFETCH(int, announced);
    QFETCH(int, selectedAfter);

    Pages pages(pageCount);
    KvGraphicThumbnails strip;
    pages.fill(strip);
    strip.selectedIndex = selected;
    paintOnce(strip);
    const QPoint cross = crossCentre(selected, 0);
    QVERIFY(strip.deleteButtonRect.contains(cross));

    QStringList order;
    connect(&strip, &KvGraphicThumbnails::selectionChanged, &strip, [&](KvGraphicBase *p) {
        // By the time the new selection is announced, the deleted page has left the list.
        QCOMPARE(strip.count(), pageCount - 1);
        order << QStringLiteral("changed %1").arg(pages.indexOf(p));
    });
    connect(&strip, &KvGraphicThumbnails::deleteWidget, &strip, [&](KvGraphicBase *p) {
        order << QStringLiteral("delete %1").arg(pages.indexOf(p));
    });
    ConfirmAnswer yes(QMessageBox::Yes);
    clickCross(&strip, cross, 640);

    QCOMPARE(yes.asked, 1);
    QCOMPARE(yes.icon, QMessageBox::Warning);
    QCOMPARE(yes.title, QStringLiteral("Confirm Delete"));
    QCOMPARE(yes.text, QStringLiteral("Really Delete?"));
    QVERIFY(yes.buttons == (QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(yes.defaultButton, QMessageBox::NoButton);

    QStringList expected;
    if (announced >= 0)
        expected << QStringLiteral("changed %1").arg(announced);
    expected << QStringLiteral("delete %1").arg(selected);
    QCOMPARE(order, expected);
    QCOMPARE(strip.count(), pageCount - 1);
    QCOMPARE(strip.selectedIndex, selectedAfter);
    for (int i = 0; i < strip.count(); ++i)
        QVERIFY(strip.graphicAt(i) != pages.at(selected));
}

void TestFilmStrip::declineChangesNothing()
{
    Pages pages(3);
    KvGraphicThumbnails strip;
    pages.fill(strip);
    strip.selectedIndex = 1;
    paintOnce(strip);
    QSignalSpy changed(&strip, &KvGraphicThumbnails::selectionChanged);
    QSignalSpy deleted(&strip, &KvGraphicThumbnails::deleteWidget);
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        ConfirmAnswer no(answer);
        clickCross(&strip, crossCentre(1, 0), 400);
        QCOMPARE(no.asked, 1);
    }
    QCOMPARE(strip.count(), 3);
    QCOMPARE(strip.selectedIndex, 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(deleted.count(), 0);

    // A right click on the cross edits the page; it never asks to delete.
    ConfirmAnswer yes(QMessageBox::Yes);
    clickCross(&strip, crossCentre(1, 0), 400, Qt::RightButton);
    QCOMPARE(yes.asked, 0);
    QCOMPARE(deleted.count(), 0);
}

void TestFilmStrip::onlyVisibleCellsPaint()
{
    // Cells are painted while their left edge lies strictly between -112 and 112 + 1500.
    Pages pages(20);
    KvGraphicThumbnails strip;
    pages.fill(strip);
    strip.scrollOffset = 224;
    strip.selectedIndex = 5;
    TbnRecordingDevice dev(QSize(2000, 80));
    {
        QPainter p(&dev);
        strip.paintStrip(&p);
    }
    // Page i sits at 112 i - 224: pages 2 to 16 (x = 0 .. 1568) are inside.
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(pages.at(i)->thumbnailPaints, i >= 2 && i <= 16 ? 1 : 0);
        if (i >= 2 && i <= 16)
            QCOMPARE(pages.at(i)->lastCell, QRect(112 * i - 224, 0, 112, 75));
    }
    QStringList numbers;
    for (int n = 3; n <= 17; ++n)
        numbers << QString::number(n);
    QCOMPARE(dev.texts(), numbers);
    for (const TbnRecordedItem &t : dev.items(TbnRecordedItem::Text)) {
        QCOMPARE(t.pen.color(), QColor(255, 128, 128));
        QCOMPARE(t.font.family(), QStringLiteral("Arial"));
        QCOMPARE(t.font.pointSizeF(), 8.0);
    }
    // The cell colours alternate by page index.
    const QVector<TbnRecordedItem> rects = dev.items(TbnRecordedItem::Rect);
    QVERIFY(rects.size() >= 2);
    QCOMPARE(rects.at(0).brush.color(), QColor(240, 255, 240)); // page 3, index 2
    QCOMPARE(rects.at(0).rect, QRectF(0, 0, 112, 75));
}

void TestFilmStrip::frameAndCrossOfSelectedCell()
{
    Pages pages(3);
    KvGraphicThumbnails strip;
    pages.fill(strip);
    strip.selectedIndex = 1;
    strip.scrollOffset = 50;
    strip.dragDelta = 20; // a drag in progress moves the frame with the cells
    TbnRecordingDevice dev(QSize(600, 80));
    {
        QPainter p(&dev);
        strip.paintStrip(&p);
    }
    // Frame at 112 - 50 + 20 + 1 = 83, cross right edge at 224 - 50 + 20 = 194.
    QVector<TbnRecordedItem> frames;
    for (const TbnRecordedItem &r : dev.items(TbnRecordedItem::Rect))
        if (r.pen.style() != Qt::NoPen && r.pen.color() == QColor(255, 128, 128))
            frames << r;
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.at(0).rect, QRectF(83, 1, 110, 73));
    QCOMPARE(frames.at(0).pen.widthF(), 2.0);
    QCOMPARE(frames.at(0).brush.color().alpha(), 0);

    const QVector<TbnRecordedItem> lines = dev.items(TbnRecordedItem::Line);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).line, QLineF(179, 9, 185, 15));
    QCOMPARE(lines.at(1).line, QLineF(179, 15, 185, 9));
    QCOMPARE(lines.at(0).pen.widthF(), 1.0);
    QCOMPARE(strip.deleteButtonRect, QRect(179, 9, 6, 6));
}

void TestFilmStrip::pageDeletedBehindTheStrip()
{
    Pages pages(3);
    KvGraphicThumbnails strip;
    pages.fill(strip);
    strip.selectedIndex = 0;
    pages.list[1].reset(); // the middle page goes elsewhere
    TbnRecordingDevice dev(QSize(600, 80));
    {
        QPainter p(&dev);
        strip.paintStrip(&p);
    }
    QCOMPARE(dev.texts(), QStringList({"1", "3"}));
    QCOMPARE(pages.at(0)->thumbnailPaints, 1);
    QCOMPARE(pages.at(2)->thumbnailPaints, 1);

    // Its cell is never selected or announced, by click, by the buttons or for deletion.
    QSignalSpy changed(&strip, &KvGraphicThumbnails::selectionChanged);
    click(&strip, 150, 700);
    QCOMPARE(strip.selectedIndex, 0);
    strip.incStart();
    QCOMPARE(strip.selectedIndex, 0);
    for (const QList<QVariant> &args : changed)
        QVERIFY(args.at(0).value<KvGraphicBase *>() != nullptr);

    strip.selectedIndex = 1;
    strip.scrollOffset = 0;
    paintOnce(strip);
    ConfirmAnswer yes(QMessageBox::Yes);
    QSignalSpy deleted(&strip, &KvGraphicThumbnails::deleteWidget);
    clickCross(&strip, crossCentre(1, 0), 700);
    QCOMPARE(yes.asked, 0);
    QCOMPARE(deleted.count(), 0);
}

void TestFilmStrip::grabShowsThumbnailsAndFrame()
{
    Pages pages(3);
    KvGraphicThumbnails strip;
    strip.resize(400, 80);
    pages.fill(strip);
    strip.selectGraphic(pages.at(1));
    strip.scrollOffset = 0;
    const QImage shot = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!shot.isNull());
    const qreal scale = shot.width() / 400.0;
    auto at = [&](int x, int y) { return QColor(shot.pixel(int(x * scale), int(y * scale))); };

    // Each cell shows its page's square in the middle on the alternating cell colour.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(at(112 * i + 56, 37), pages.at(i)->colour);
        QCOMPARE(at(112 * i + 10, 60), i % 2 ? QColor(220, 220, 255) : QColor(240, 255, 240));
    }
    // The selected (second) cell carries the frame, the others do not.
    QCOMPARE(at(113, 40), QColor(255, 128, 128));
    QVERIFY(at(2, 40) != QColor(255, 128, 128));
    QVERIFY(at(224 + 2, 40) != QColor(255, 128, 128));
}

void TestFilmStrip::filmStripForm()
{
    KvFilmStrip film;
    QCOMPARE(film.objectName(), QStringLiteral("KvFilmStrip"));
    QCOMPARE(film.minimumSize(), QSize(200, 16));
    QCOMPARE(film.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QVERIFY(film.thumbnails());
    QCOMPARE(film.thumbnails()->objectName(), QStringLiteral("thumbs"));
    QPushButton *left = film.findChild<QPushButton *>(QStringLiteral("left"));
    QPushButton *right = film.findChild<QPushButton *>(QStringLiteral("right"));
    QVERIFY(left && right);
    for (QPushButton *b : {left, right}) {
        QVERIFY(b->isFlat());
        QVERIFY(b->text().isEmpty());
        QCOMPARE(b->iconSize(), QSize(25, 25));
        QCOMPARE(b->maximumWidth(), 30);
        QVERIFY(!b->icon().pixmap(25, 25).isNull()); // the icons are compiled in
    }
    QCOMPARE(left->minimumWidth(), 30);
    QCOMPARE(right->minimumWidth(), 20);

    // The buttons scroll; the strip relays selection and edit requests.
    Pages pages(3);
    for (int i = 0; i < 3; ++i)
        film.addGraphic(pages.at(i));
    QSignalSpy changed(&film, &KvFilmStrip::selectionChanged);
    QSignalSpy edited(&film, &KvFilmStrip::selectionEdited);
    emit left->pressed();
    QCOMPARE(film.thumbnails()->selectedIndex, 1);
    emit right->pressed();
    QCOMPARE(film.thumbnails()->scrollOffset, 112.0);
    QCOMPARE(changed.count(), 2);
    click(film.thumbnails(), 5, 100, Qt::RightButton);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).value<KvGraphicBase *>(), pages.at(1)); // (5 + 112) / 112

    film.selectGraphic(nullptr);
    QCOMPARE(changed.count(), 3);
    film.clear();
    QCOMPARE(film.thumbnails()->count(), 0);
}

void TestFilmStrip::hoverOverPageDrawsNothing()
{
    TabulonWidget page(true, true, 1.0);
    page.setZoom(1.0);
    page.resize(500, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    page.installEventFilter(&counter);
    QSignalSpy needUpdate(&page, &KvGraphicBase::needUpdate);
    auto move = [&](QPointF pos, Qt::MouseButtons held) {
        QMouseEvent e(QEvent::MouseMove, pos, page.mapToGlobal(pos.toPoint()), Qt::NoButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(&page, &e);
        QCoreApplication::processEvents();
    };
    auto button = [&](QEvent::Type type, QPointF pos) {
        QMouseEvent e(type, pos, page.mapToGlobal(pos.toPoint()), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &e);
        QCoreApplication::processEvents();
    };

    QCoreApplication::processEvents();
    counter.paints = 0;
    for (int i = 0; i < 10; ++i)
        move(QPointF(100 + i, 100), Qt::NoButton);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(needUpdate.count(), 0);
    QVERIFY(page.uiManager()->moved);
    QVERIFY(!page.isModified());

    // A rubber band repaints as it grows.
    button(QEvent::MouseButtonPress, QPointF(100, 100));
    QVERIFY(page.uiManager()->selecting);
    needUpdate.clear();
    counter.paints = 0;
    move(QPointF(150, 130), Qt::LeftButton);
    QCOMPARE(needUpdate.count(), 1);
    QVERIFY(counter.paints >= 1);
    button(QEvent::MouseButtonRelease, QPointF(150, 130));

    // So does a point being dragged (the renderer's grid may move it).
    page.regionMap.append(TbnRegionRec(QRectF(40, 40, 10, 10), 0, 3));
    button(QEvent::MouseButtonPress, QPointF(45, 45));
    QVERIFY(page.uiManager()->draggingPoint);
    needUpdate.clear();
    counter.paints = 0;
    move(QPointF(60, 60), Qt::LeftButton);
    QCOMPARE(needUpdate.count(), 1);
    QVERIFY(counter.paints >= 1);
    button(QEvent::MouseButtonRelease, QPointF(60, 60));

    // After the release, hovering is quiet again.
    needUpdate.clear();
    counter.paints = 0;
    move(QPointF(200, 200), Qt::NoButton);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(needUpdate.count(), 0);
}

void TestFilmStrip::mainWindowShowsAndFollowsTheStrip()
{
    TbnTest::clearSettings();
    Tabulon3 window;
    window.setArguments({});
    window.initialize();
    QVERIFY(window.filmStrip);
    QVERIFY(window.graphsToolBar);
    QCOMPARE(window.graphsToolBar->objectName(), QStringLiteral("Graphs"));
    QCOMPARE(window.toolBarArea(window.graphsToolBar), Qt::BottomToolBarArea);
    QCOMPARE(window.graphsToolBar->minimumHeight(), 82);
    QCOMPARE(window.graphsToolBar->maximumHeight(), 82);
    KvGraphicThumbnails *thumbs = window.filmStrip->thumbnails();

    // One page: the strip holds it and stays hidden.
    QCOMPARE(thumbs->count(), 1);
    QVERIFY(!window.graphsToolBar->isVisibleTo(&window));

    // Two and more: it shows.
    window.newGraphic();
    window.newGraphic();
    QCOMPARE(thumbs->count(), 3);
    QVERIFY(window.graphsToolBar->isVisibleTo(&window));
    KvGraphicCollection *pages = window.graphicCollection();
    QPointer<KvGraphicBase> first = pages->graphicAt(0);
    QPointer<KvGraphicBase> second = pages->graphicAt(1);
    QPointer<KvGraphicBase> third = pages->graphicAt(2);
    QCOMPARE(pages->currentGraphic(), third.data());

    // A click on the second cell makes that page current in the panes.
    thumbs->scrollOffset = 0;
    click(thumbs, 112 + 50, 600);
    QCOMPARE(pages->currentGraphic(), second.data());
    QCOMPARE(static_cast<KvGraphicBase *>(window.panes()->currentPage()), second.data());

    // The cross of the selected (second) page deletes it after Yes; the page before it
    // becomes current everywhere.
    paintOnce(*thumbs);
    {
        ConfirmAnswer yes(QMessageBox::Yes);
        clickCross(thumbs, crossCentre(1, thumbs->scrollOffset), 600);
        QCOMPARE(yes.asked, 1);
    }
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->indexOf(second), -1);
    QCOMPARE(pages->currentGraphic(), first.data());
    QCOMPARE(static_cast<KvGraphicBase *>(window.panes()->currentPage()), first.data());
    QCOMPARE(thumbs->selectedGraphic(), first.data());
    QCOMPARE(thumbs->count(), 2);
    // The window deletes the page the strip gave up, once back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);

    // Deleting the first page makes the next one current.
    thumbs->selectedIndex = 0;
    thumbs->scrollOffset = 0;
    paintOnce(*thumbs);
    {
        ConfirmAnswer yes(QMessageBox::Yes);
        clickCross(thumbs, crossCentre(0, 0), 600);
    }
    QCOMPARE(pages->count(), 1);
    QCOMPARE(pages->currentGraphic(), third.data());
    QCOMPARE(static_cast<KvGraphicBase *>(window.panes()->currentPage()), third.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(third);
}

// After a file is opened, the film strip draws the pages not shown yet as they will show
// in the graph pane: their cells look the same before and after each page was shown.
void TestFilmStrip::thumbnailsOfPagesNotShownAsTheyWillShow()
{
    TbnTest::clearSettings();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString threePages = dir.filePath(QStringLiteral("three.tnd"));
    {
        TbnTest::StartedWindow started;
        Tabulon3 &source = started.w;
        source.newGraphic();
        source.newGraphic();
        TabulonCollection *pages = source.document();
        QCOMPARE(pages->count(), 3);
        const int types[3] = {TbnGraphType::histogram, TbnGraphType::boxWhiskerH,
                              TbnGraphType::scattergraph};
        for (int p = 0; p < 3; ++p) {
            TabulonData3 *doc = pages->pageAt(p)->document();
            for (int r = 0; r < 20; ++r) {
                doc->columns[0].setText(r, QString::number((r * 7) % 23 + 2));
                doc->columns[1].setText(r, QString::number((r * 5) % 17 + r));
            }
            KvOptionDataSet &series = doc->options.dataSets[0];
            series.graphType = types[p];
            series.columns[0] = 0;
            series.columns[1] = types[p] == TbnGraphType::scattergraph ? 1 : -1;
            series.columns[2] = -1;
        }
        QVERIFY(source.saveFile(threePages));
    }

    TbnTest::AnsweredWindow started;
    Tabulon3 &window = started.w;
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openFile(threePages);
    QCoreApplication::processEvents();
    TabulonCollection *pages = window.document();
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->currentGraphic(), pages->pageAt(2));
    KvGraphicThumbnails *thumbs = window.filmStrip->thumbnails();
    QCOMPARE(thumbs->count(), 3);

    // The cells of the first two pages as the strip draws them.
    auto firstTwoCells = [thumbs] {
        thumbs->scrollOffset = 0;
        QImage cells(2 * thumbs->cellWidth, thumbs->cellHeight, QImage::Format_ARGB32_Premultiplied);
        cells.fill(Qt::white);
        QPainter painter(&cells);
        thumbs->paintStrip(&painter);
        return cells;
    };
    const QImage notShownYet = firstTwoCells();
    // They are not blank: each holds its page's graph.
    QVERIFY(notShownYet.copy(0, 0, thumbs->cellWidth, thumbs->cellHeight)
            != notShownYet.copy(thumbs->cellWidth, 0, thumbs->cellWidth, thumbs->cellHeight));

    for (int i : {0, 1, 2}) {
        window.filmStrip->changeSelection(pages->pageAt(i));
        QCoreApplication::processEvents();
        QCOMPARE(window.panes()->currentPage(), pages->pageAt(i));
    }
    // Every page has the size of the page shown.
    for (int i : {0, 1})
        QCOMPARE(pages->pageAt(i)->size(), pages->pageAt(2)->size());
    QCOMPARE(firstTwoCells(), notShownYet);
}

void TestFilmStrip::cellsWholeInTheStrip_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("usual size") << false;
    QTest::newRow("maximised") << true;
}

// In the main window, at its usual size and maximised: the selected cell's frame shows on
// all four sides, and a pie's thumbnail shows the whole round pie, as high as it is wide.
void TestFilmStrip::cellsWholeInTheStrip()
{
    QFETCH(bool, maximised);
    TbnTest::clearSettings();
    TbnTest::AnsweredWindow started;
    Tabulon3 &window = started.w;
    TabulonCollection *pages = TbnTest::twoPagesOfTenValues(window, TbnGraphType::histogram, TbnGraphType::pieGraph);
    QCOMPARE(pages->count(), 2);
    if (maximised)
        window.showMaximized();
    else
        window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (maximised)
        QTRY_VERIFY(window.isMaximized());
    KvGraphicThumbnails *thumbs = window.filmStrip->thumbnails();
    QTRY_VERIFY(thumbs->isVisible());
    window.filmStrip->selectGraphic(pages->pageAt(0));
    QTRY_COMPARE(pages->currentIndex(), 0);
    QCoreApplication::processEvents();
    thumbs->repaint();
    const QImage shot = TbnTest::onScreen(thumbs).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!shot.isNull());
    const int w = thumbs->cellWidth;
    // A cell no higher than the row the strip is given is seen whole.
    QVERIFY2(thumbs->cellHeight <= shot.height(),
             qPrintable(QStringLiteral("cells %1 high in a row %2 high")
                            .arg(thumbs->cellHeight).arg(shot.height())));
    const int bottom = std::min(thumbs->cellHeight, shot.height());

    // The frame of the first (selected) cell: a line of its colour along each side.
    const QRgb frame = qRgb(255, 128, 128);
    const auto along = [&](bool row, int at, int from, int to) {
        for (int i = from; i <= to; ++i)
            if (shot.pixel(row ? i : at, row ? at : i) != frame)
                return false;
        return true;
    };
    const auto anyOf = [&](bool row, int first, int last, int from, int to) {
        for (int at = std::max(0, first); at <= last; ++at)
            if (along(row, at, from, to))
                return true;
        return false;
    };
    QVERIFY2(anyOf(true, 0, 3, 20, w - 20), "top edge");
    QVERIFY2(anyOf(true, bottom - 5, bottom - 1, 20, w - 20), "bottom edge");
    QVERIFY2(anyOf(false, 0, 3, 20, bottom - 10), "left edge");
    QVERIFY2(anyOf(false, w - 5, w - 1, 20, bottom - 10), "right edge");

    // The pie in the second cell: it spans as many rows as columns.
    int left = shot.width(), right = -1, top = shot.height(), low = -1;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = w + 3; x < 2 * w - 3 && x < shot.width(); ++x) {
            if (x < w + 14 && y < 14)
                continue; // the page number
            const QRgb c = shot.pixel(x, y);
            if (std::abs(qRed(c) - 220) + std::abs(qGreen(c) - 220) + std::abs(qBlue(c) - 255) < 40)
                continue; // the cell's own colour
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            low = std::max(low, y);
        }
    }
    QVERIFY(right > left);
    if (!qEnvironmentVariableIsEmpty("TBN_DUMP"))
        shot.scaled(shot.size() * 4).save(QString::fromLocal8Bit(qgetenv("TBN_DUMP")) + (maximised ? "-max.png" : "-usual.png"));
    const QString pie = QStringLiteral("pie %1 wide, %2 high, rows %3 to %4 of %5, columns %6 to %7")
                            .arg(right - left + 1).arg(low - top + 1).arg(top).arg(low)
                            .arg(shot.height()).arg(left).arg(right);
    QVERIFY2(std::abs((right - left) - (low - top)) <= 2, qPrintable(pie));
    QVERIFY2(low < bottom - 1, qPrintable(pie));
}

QTEST_MAIN(TestFilmStrip)
#include "tst_filmstrip.moc"
