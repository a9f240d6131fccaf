#include <QtTest>

#include <QBuffer>
#include <QPainter>
#include <QPicture>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>

#include "kvgraphiccollection.h"
#include "kvtrianglegraph.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulongraphdividedbar.h"
#include "tabulongraphpie.h"
#include "tabulonwidget.h"
#include "tbndatatableservice.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbntestsupport.h"
#include "tbnuimanager.h"

namespace {

const QColor seriesColour(20, 90, 160);
const QColor labelColour(120, 30, 60);
const QColor legendColour(10, 200, 10);

// A page of one series of the given type on column A, without title or legend.
void preparePage(TabulonData3 &doc, int type)
{
    doc.options.title.clear();
    doc.options.General_ShowLegend = false;
    doc.options.PieGraph_DisplayType = 0;
    doc.options.PieGraph_SectorShow = 0;
    doc.options.PieGraph_AngledText = false;
    doc.options.General_AncillaryFont_Color = labelColour;
    doc.options.General_LegendFont_Color = legendColour;
    for (KvOptionDataSet &ds : doc.options.dataSets) {
        ds.graphType = type;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    }
    KvOptionDataSet &ds = doc.options.dataSets[0];
    ds.columns[0] = 0;
    KvPen pen(seriesColour);
    pen.setWidthPoints(2.0);
    ds.setPen(pen);
}

void setValues(TabulonData3 &doc, int column, const QList<double> &values)
{
    for (int row = 0; row < values.size(); ++row)
        doc.columns[column].setValue(row, values.at(row));
    doc.columns[column].invalidateStatistics();
}

void setLabels(TabulonData3 &doc, int column, const QStringList &labels)
{
    doc.columns[column].setUserType(TbnColumnLabel);
    for (int row = 0; row < labels.size(); ++row)
        doc.columns[column].setText(row, labels.at(row));
    doc.fixColumnTypes();
    QCOMPARE(doc.columns[column].type(), TbnColumnLabel);
}

void drawGraph(TabulonGraphBase &graph, TabulonData3 &doc, TbnRecordingDevice &device, QRect rect,
               TbnRegionMap &map, bool layoutOnly = false)
{
    graph.setData(&doc);
    QPainter painter(&device);
    graph.draw(&painter, rect, &map, layoutOnly);
}

// The texts drawn, in order, without empty ones.
QStringList drawnTexts(const TbnRecordingDevice &device)
{
    QStringList out;
    for (const TbnRecordedItem &item : device.items(TbnRecordedItem::Text))
        if (!item.text.isEmpty())
            out << item.text;
    return out;
}

// What a pie of rows equal shares hands the painter, sector by sector: a pie, or for a
// sector of no sweep a path without an arc.
QVector<TbnRecordedItem> drawnSectors(TabulonData3 &doc, TabulonGraphPie &pie, int rows)
{
    preparePage(doc, TbnGraphType::pieGraph);
    setValues(doc, 0, QVector<double>(rows, 1.0).toList());
    TbnRecordingDevice device(QSize(603, 401));
    TbnRegionMap map;
    drawGraph(pie, doc, device, QRect(0, 0, 603, 401), map);
    QVector<TbnRecordedItem> sectors;
    for (const TbnRecordedItem &item : device.items())
        if (item.kind == TbnRecordedItem::Pie || item.kind == TbnRecordedItem::Path)
            sectors.append(item);
    return sectors;
}

// The start and end of a recorded pie as Qt counts them (counter-clockwise degrees,
// the start where the painter began), so that it compares with what drawPie was given.
struct Arc
{
    double start, span;
};

Arc arcOf(const TbnRecordedItem &pie)
{
    return Arc { pie.startAngle, pie.spanAngle };
}

// Whether two angles name the same direction (within 0.1 degree).
bool sameDirection(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d < 0.1 || d > 359.9;
}

QColor blendOnWhite(const QColor &c)
{
    const double a = c.alphaF();
    return QColor(qRound(c.red() * a + 255 * (1 - a)), qRound(c.green() * a + 255 * (1 - a)),
                  qRound(c.blue() * a + 255 * (1 - a)));
}

bool closeColour(const QColor &a, const QColor &b, int slack = 3)
{
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack
        && std::abs(a.blue() - b.blue()) <= slack;
}

// A stand-in for the data table: only its grid's selection matters to the graphs.
class FakeTable : public TbnDataTableService
{
public:
    FakeTable() : grid(50, 26) {}
    QTableWidgetItem *getOrCreateItem(int row, int column) override
    {
        if (row < 0 || row >= grid.rowCount() || column < 0 || column >= grid.columnCount())
            return nullptr;
        if (!grid.item(row, column))
            grid.setItem(row, column, new QTableWidgetItem);
        return grid.item(row, column);
    }
    QTableWidget *tableWidget() override { return &grid; }
    void select(int row, int column) { getOrCreateItem(row, column)->setSelected(true); }
    QTableWidget grid;
};

QImage renderImage(TabulonWidget &page)
{
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.render(&painter, QRect(0, 0, 600, 400));
    return image;
}

struct PageOwner
{
    explicit PageOwner(TabulonCollection &c) : c(c) {}
    ~PageOwner() { c.deleteAllGraphics(); }
    TabulonCollection &c;
};

QImage roundTripImage(TabulonWidget *page)
{
    TabulonCollection source;
    PageOwner ownSource(source);
    source.addGraphic(page);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        out << source;
    }
    TabulonCollection target;
    PageOwner ownTarget(target);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_4_6);
    in >> target;
    if (in.status() != QDataStream::Ok || target.count() != 1 || !target.pageAt(0))
        return QImage();
    return renderImage(*target.pageAt(0));
}

QMouseEvent mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button)
{
    return QMouseEvent(type, pos, pos, pos, button, Qt::MouseButtons(button), Qt::NoModifier);
}

// One piece of text as drawn: the transform it was drawn under (as text), its start on
// the baseline there and its characters.
struct TextPiece
{
    QString transform;
    double x;
    double y;
    QString text;
};

// The order, left to right, in which the pieces of one label show the characters asked
// for (each found by its first occurrence): a character in a piece of its own stands
// where that piece starts, two in one piece in their order within it. The label is the
// one whose piece holds `word`; its other pieces share its transform and baseline.
QString visualOrder(const QVector<TextPiece> &pieces, const QString &word, const QStringList &wanted)
{
    const TextPiece *home = nullptr;
    for (const TextPiece &p : pieces)
        if (p.text.contains(word))
            home = &p;
    if (!home)
        return QStringLiteral("(no piece holds the word)");
    struct Place
    {
        double x;
        int index;
        QString what;
    };
    QVector<Place> places;
    for (const QString &w : wanted) {
        const TextPiece *best = nullptr;
        for (const TextPiece &p : pieces) {
            if (p.transform != home->transform || std::abs(p.y - home->y) > 0.5 || !p.text.contains(w))
                continue;
            if (!best || std::abs(p.x - home->x) < std::abs(best->x - home->x))
                best = &p;
        }
        if (!best)
            return QStringLiteral("(no piece holds %1)").arg(w);
        places.append({ best->x, int(best->text.indexOf(w)), w });
    }
    std::sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        return a.x != b.x ? a.x < b.x : a.index < b.index;
    });
    QStringList order;
    for (const Place &p : places)
        order << p.what;
    return order.join(QLatin1Char(' '));
}

// The text pieces of an SVG file, as its text elements place them within the groups
// that give their transforms.
QVector<TextPiece> svgPieces(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString svg = QString::fromUtf8(f.readAll());
    QVector<TextPiece> out;
    static const QRegularExpression element(QStringLiteral(
        "<g[^>]*\\stransform=\"([^\"]*)\"|<text[^>]*\\sx=\"([-0-9.e]+)\"[^>]*\\sy=\"([-0-9.e]+)\"[^>]*>([^<]*)</text>"));
    QString transform;
    auto it = element.globalMatch(svg);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            transform = m.captured(1);
            continue;
        }
        QString text = m.captured(4);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        out.append({ transform, m.captured(2).toDouble(), m.captured(3).toDouble(), text });
    }
    return out;
}

} // namespace

class TestPieDividedTriangle : public QObject
{
    Q_OBJECT
private slots:
    void init() { TbnTest::clearSettings(); }

    void pageMakesTheRenderers();
    void labelTexts_data();
    void labelTexts();
    void pieSectorsAndRegions();
    void pieSectorsMeetEndToEnd_data();
    void pieSectorsMeetEndToEnd();
    void pieSectorsOfNoSweepDrawTheSame();
    void highlightedRowShrinksThePie();
    void selectedCellPullsItsSectorOut();
    void gradientAndOutlines_data();
    void gradientAndOutlines();
    void angledLabelsRunAlongTheRadius();
    void angledLabelsOnAnImageAsWritten_data();
    void angledLabelsOnAnImageAsWritten();
    void clicksInEachQuadrant_data();
    void clicksInEachQuadrant();
    void bandSelectsOnlyAWholeSector();
    void onlyTheTitle_data();
    void onlyTheTitle();
    void negativeRowAndHugeSweeps();
    void sharesOfCounts_data();
    void sharesOfCounts();
    void dividedBarWidthsAndGaps_data();
    void dividedBarWidthsAndGaps();
    void dividedBarOutlinesAndLabels();
    void triangleShares();
    void triangleLeavesRowsOut();
    void triangleHighlightIsTheCellsOwn();
    void triangleSkipsHiddenAndIncompleteSeries();
    void triangleLayoutOnlyDrawsNothing();
    void renderedImages();
    void rightToLeftLabelsKeepTheirNumbers_data();
    void rightToLeftLabelsKeepTheirNumbers();
};

void TestPieDividedTriangle::pageMakesTheRenderers()
{
    TabulonWidget page(true, true, 1.0);
    TabulonData3 *doc = page.document();
    setValues(*doc, 0, { 1, 2 });
    const QList<int> types = { TbnGraphType::pieGraph, TbnGraphType::dividedBarGraph, TbnGraphType::triangleGraph };
    for (int type : types) {
        preparePage(*doc, type);
        renderImage(page);
        QCOMPARE(page.rendererType(), type);
        TabulonGraphBase *graph = page.renderer();
        QVERIFY(graph);
        QCOMPARE(bool(qobject_cast<TabulonGraphPie *>(graph)), type == TbnGraphType::pieGraph);
        QCOMPARE(bool(qobject_cast<TabulonGraphDividedBar *>(graph)), type == TbnGraphType::dividedBarGraph);
        QCOMPARE(bool(qobject_cast<KvTriangleGraph *>(graph)), type == TbnGraphType::triangleGraph);
        // Without a plane no point is inside, snapped or mapped.
        QVERIFY(!graph->containsPoint(KvPoint(10, 10)));
        QCOMPARE(graph->snapToGrid(KvPoint(3.5, 7.25), 4).toPointF(), QPointF(3.5, 7.25));
        QCOMPARE(graph->dataToScreen(KvPoint(3.5, 7.25)).toPointF(), QPointF(3.5, 7.25));
        QCOMPARE(graph->screenToData(QPointF(3.5, 7.25)).toPointF(), QPointF(0, 0));
        QVERIFY(!graph->usesCategoryAxis());
    }
}

void TestPieDividedTriangle::labelTexts_data()
{
    QTest::addColumn<int>("show");
    QTest::addColumn<bool>("labels");
    QTest::addColumn<int>("masked"); // row, -1 none
    QTest::addColumn<QStringList>("expected");
    const QStringList abc = { "A", "B", "C" };
    QTest::newRow("labels only") << 0 << true << -1 << abc;
    QTest::newRow("add data") << 1 << true << -1 << QStringList { "A - 1", "B - 1", "C - 2.5" };
    QTest::newRow("add percentages") << 2 << true << -1 << QStringList { "A - 22.22%", "B - 22.22%", "C - 55.56%" };
    QTest::newRow("no label column, labels only") << 0 << false << -1 << QStringList();
    QTest::newRow("no label column, data") << 1 << false << -1 << QStringList { "1", "1", "2.5" };
    QTest::newRow("no label column, percentages") << 2 << false << -1
                                                  << QStringList { "22.22%", "22.22%", "55.56%" };
    QTest::newRow("masked row") << 2 << true << 1 << QStringList { "A - 28.57%", "C - 71.43%" };
    QTest::newRow("masked row, labels only") << 0 << true << 0 << QStringList { "B", "C" };
}

// Values 1, 1 and 2.5 (total 4.5), labels A, B and C; both graphs label alike.
void TestPieDividedTriangle::labelTexts()
{
    QFETCH(int, show);
    QFETCH(bool, labels);
    QFETCH(int, masked);
    QFETCH(QStringList, expected);
    for (int type : { int(TbnGraphType::pieGraph), int(TbnGraphType::dividedBarGraph) }) {
        TabulonData3 doc;
        preparePage(doc, type);
        doc.options.PieGraph_SectorShow = show;
        setValues(doc, 0, { 1, 1, 2.5 });
        if (labels)
            setLabels(doc, 1, { "A", "B", "C" });
        if (masked >= 0)
            doc.columns[0].setKind(masked, TbnCellMasked);
        TabulonGraphPie pie;
        TabulonGraphDividedBar bar;
        TabulonGraphBase &graph = type == TbnGraphType::pieGraph ? static_cast<TabulonGraphBase &>(pie)
                                                                 : static_cast<TabulonGraphBase &>(bar);
        TbnRecordingDevice device(QSize(600, 400));
        TbnRegionMap map;
        drawGraph(graph, doc, device, QRect(0, 0, 600, 400), map);
        QCOMPARE(drawnTexts(device), expected);
        QCOMPARE(map.regions.size(), masked >= 0 ? 2 : 3);
        for (const TbnRecordedItem &t : device.items(TbnRecordedItem::Text)) {
            QCOMPARE(t.pen.color(), labelColour);
            QCOMPARE(t.font.family(), doc.options.General_AncillaryFont.family());
            QCOMPARE(t.font.pointSizeF(), doc.options.General_AncillaryFont.pointSizeF());
        }
    }
}

// Page 603 x 401 without title: the title takes one pixel, the right edge moves in by
// 3, so the centre is (299, 200) and the radius 200.
void TestPieDividedTriangle::pieSectorsAndRegions()
{
    TabulonData3 doc;
    preparePage(doc, TbnGraphType::pieGraph);
    setValues(doc, 0, { 1, 1, 2 });
    TabulonGraphPie pie;
    TbnRecordingDevice device(QSize(603, 401));
    TbnRegionMap map;
    map.append(TbnRegionRec(QRectF(1, 1, 1, 1), 5, 5)); // from an earlier drawing
    drawGraph(pie, doc, device, QRect(0, 0, 603, 401), map);

    QCOMPARE(map.planeRegions[0], QRect(0, 0, 603, 1));
    QCOMPARE(map.regions.size(), 3);
    const QRectF expectedBounds[3] = { QRectF(299, 200, 90, 0), QRectF(299, 200, 0, -90),
                                       QRectF(299, 200, -90, -270) };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(map.regions[i].bounds, expectedBounds[i]);
        QCOMPARE(map.regions[i].dataSet, 0);
        QCOMPARE(map.regions[i].point, i);
        QCOMPARE(map.regions[i].radius, 200);
    }

    const auto pies = device.items(TbnRecordedItem::Pie);
    QCOMPARE(pies.size(), 3);
    const double starts[3] = { 90, 0, -90 };
    const double spans[3] = { -90, -90, -180 };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pies[i].rect, QRectF(99, 0, 400, 400));
        const Arc arc = arcOf(pies[i]);
        QVERIFY2(sameDirection(arc.start, starts[i]), qPrintable(device.dump()));
        QVERIFY2(std::fabs(arc.span - spans[i]) < 0.1, qPrintable(device.dump()));
        QCOMPARE(pies[i].brush.color(), doc.options.dataSets[0].pointBrush(i).color());
        QCOMPARE(pies[i].pen.color(), QColor(0, 0, 0, 20)); // multiple colours: faint outlines
    }
    QVERIFY(drawnTexts(device).isEmpty()); // no label column, labels only
}

void TestPieDividedTriangle::pieSectorsMeetEndToEnd_data()
{
    QTest::addColumn<int>("rows"); // equal shares
    QTest::addColumn<QList<double>>("starts"); // degrees, hand-worked
    // 360 / 7 degrees is 822.857 sixteenths: the starts are 1440 - 822.857 i sixteenths
    // truncated toward zero. A sweep truncated on its own is -822, a sixteenth short.
    QTest::newRow("seven equal shares") << 7
                                        << QList<double> { 90, 617 / 16.0, -205 / 16.0, -1028 / 16.0, -1851 / 16.0,
                                                           -2674 / 16.0, -3497 / 16.0 };
    // 5.76 sixteenths each: sweeps truncated on their own would leave 47.5 degrees empty.
    QTest::newRow("a thousand equal shares") << 1000 << QList<double> { 90 };
    // 0.576 sixteenths each: every sweep truncated on its own would be 0.
    QTest::newRow("ten thousand equal shares") << 10000 << QList<double> {};
}

// Every sector ends where the next starts and the last one closes the circle, so
// that no gap is left between sectors however many there are.
void TestPieDividedTriangle::pieSectorsMeetEndToEnd()
{
    QFETCH(int, rows);
    QFETCH(QList<double>, starts);
    TabulonData3 doc;
    TabulonGraphPie pie;
    const QVector<TbnRecordedItem> sectors = drawnSectors(doc, pie, rows);
    QCOMPARE(sectors.size(), rows);
    for (int i = 0; i < starts.size(); ++i)
        QVERIFY2(sameDirection(sectors[i].startAngle, starts[i]), qPrintable(QString::number(sectors[i].startAngle)));
    // Where each sector's arc starts and ends on the rim: the line from the centre leads
    // to its start, and the line back to the centre leaves from its end. A sixteenth of a
    // degree is 0.22 pixels on this rim of radius 200.
    const auto rimStart = [](const TbnRecordedItem &sector) { return QPointF(sector.path.elementAt(1)); };
    const auto rimEnd = [](const TbnRecordedItem &sector) {
        return QPointF(sector.path.elementAt(sector.path.elementCount() - 2));
    };
    for (int i = 0; i < rows; ++i) {
        const QPointF gap = rimEnd(sectors[i]) - rimStart(sectors[(i + 1) % rows]);
        QVERIFY2(std::hypot(gap.x(), gap.y()) < 0.02,
                 qPrintable(QStringLiteral("sector %1 ends %2 pixels from the next").arg(i).arg(std::hypot(gap.x(), gap.y()))));
    }
}

// At thousands of rows many sectors sweep less than a sixteenth of a degree and are
// drawn without their fill, which would cover nothing: the picture is the one every
// sector drawn filled gives.
void TestPieDividedTriangle::pieSectorsOfNoSweepDrawTheSame()
{
    const int rows = 6000; // 0.96 sixteenths each: about one sector in twenty sweeps none
    TabulonData3 doc;
    TabulonGraphPie pie;
    // The paths the painter handed on, as QPainter::drawPie builds them.
    const QVector<TbnRecordedItem> sectors = drawnSectors(doc, pie, rows);
    QCOMPARE(sectors.size(), rows);
    TbnRegionMap map;
    int unswept = 0;
    for (const TbnRecordedItem &sector : sectors)
        unswept += sector.kind == TbnRecordedItem::Path;
    QVERIFY(unswept > 100);

    for (bool antialiased : { true, false }) {
        QImage drawn(603, 401, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing, antialiased);
            pie.draw(&painter, QRect(0, 0, 603, 401), &map, false);
        }
        QImage filled(603, 401, QImage::Format_ARGB32_Premultiplied);
        filled.fill(Qt::white);
        {
            QPainter painter(&filled);
            painter.setRenderHint(QPainter::Antialiasing, antialiased);
            for (int i = 0; i < rows; ++i) {
                painter.setBrush(doc.options.dataSets[0].pointBrush(i));
                painter.setPen(sectors[i].pen);
                painter.drawPath(sectors[i].path);
            }
        }
        QVERIFY(drawn == filled);
    }
}

void TestPieDividedTriangle::highlightedRowShrinksThePie()
{
    TabulonData3 doc;
    preparePage(doc, TbnGraphType::pieGraph);
    setValues(doc, 0, { 1, 1, 2 });
    doc.columns[0].setKind(2, TbnCellHighlighted);
    TabulonGraphPie pie;
    TbnRecordingDevice device(QSize(603, 401));
    TbnRegionMap map;
    drawGraph(pie, doc, device, QRect(0, 0, 603, 401), map);
    const auto pies = device.items(TbnRecordedItem::Pie);
    QCOMPARE(pies.size(), 3);
    // Radius 0.8 x 200; the third sector, whose middle points to 9 o'clock, is pulled
    // out to the left by 0.2 x 200.
    QCOMPARE(pies[0].rect, QRectF(139, 40, 320, 320));
    QCOMPARE(pies[1].rect, QRectF(139, 40, 320, 320));
    QCOMPARE(pies[2].rect.size(), QSizeF(320, 320));
    QVERIFY(std::fabs(pies[2].rect.left() - 99) < 0.05);
    QVERIFY(std::fabs(pies[2].rect.top() - 40) < 0.05);
    // The regions keep the undisplaced centre and the full radius.
    for (const TbnRegionRec &r : map.regions) {
        QCOMPARE(r.bounds.topLeft(), QPointF(299, 200));
        QCOMPARE(r.radius, 200);
    }
}

void TestPieDividedTriangle::selectedCellPullsItsSectorOut()
{
    TabulonData3 doc;
    FakeTable table;
    doc.setDataTable(&table);
    preparePage(doc, TbnGraphType::pieGraph);
    setValues(doc, 0, { 1, 1, 2 });
    table.select(0, 0);
    TabulonGraphPie pie;
    TbnRecordingDevice device(QSize(603, 401));
    TbnRegionMap map;
    drawGraph(pie, doc, device, QRect(0, 0, 603, 401), map);
    const auto pies = device.items(TbnRecordedItem::Pie);
    QCOMPARE(pies.size(), 3);
    // The first sector's middle points to half past one: pulled up and to the right.
    const QPointF shift = pies[0].rect.topLeft() - QPointF(139, 40);
    QVERIFY(std::fabs(shift.x() - 40 * std::sin(M_PI / 4)) < 1e-3);
    QVERIFY(std::fabs(shift.y() + 40 * std::cos(M_PI / 4)) < 1e-3);
    QCOMPARE(pies[1].rect, QRectF(139, 40, 320, 320));
}

void TestPieDividedTriangle::gradientAndOutlines_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("pie") << int(TbnGraphType::pieGraph);
    QTest::newRow("divided bar") << int(TbnGraphType::dividedBarGraph);
}

void TestPieDividedTriangle::gradientAndOutlines()
{
    QFETCH(int, type);
    TabulonData3 doc;
    preparePage(doc, type);
    doc.options.PieGraph_DisplayType = 1;
    setValues(doc, 0, { 1, 2, 3, 4 });
    const KvOptionDataSet &ds = doc.options.dataSets[0];
    TabulonGraphPie pie;
    TabulonGraphDividedBar bar;
    TabulonGraphBase &graph = type == TbnGraphType::pieGraph ? static_cast<TabulonGraphBase &>(pie)
                                                             : static_cast<TabulonGraphBase &>(bar);
    TbnRecordingDevice device(QSize(600, 400));
    TbnRegionMap map;
    drawGraph(graph, doc, device, QRect(0, 0, 600, 400), map);
    const auto shapes = device.items(type == TbnGraphType::pieGraph ? TbnRecordedItem::Pie : TbnRecordedItem::Rect);
    QCOMPARE(shapes.size(), 4);
    const double factors[4] = { 0.8, 0.6, 0.4, 0.2 };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(shapes[i].brush.color(), ds.shadedFillBrush(factors[i]).color());
        QCOMPARE(shapes[i].pen.color(), seriesColour);
    }
    // Paler first: a larger factor gives a lighter shade.
    QVERIFY(shapes[0].brush.color().lightness() > shapes[3].brush.color().lightness());
    if (type == TbnGraphType::pieGraph)
        QCOMPARE(shapes[0].pen.widthF(), 2.0 / 72 * 96); // the series pen as it is
    else
        QCOMPARE(shapes[0].pen.widthF(), 1.0 / 72 * 96); // the series colour at 1 pt

    // Any other display type: no fill.
    doc.options.PieGraph_DisplayType = 5;
    device.clear();
    drawGraph(graph, doc, device, QRect(0, 0, 600, 400), map);
    const auto empty = device.items(type == TbnGraphType::pieGraph ? TbnRecordedItem::Pie : TbnRecordedItem::Rect);
    QCOMPARE(empty.size(), 4);
    for (const TbnRecordedItem &s : empty) {
        QCOMPARE(s.brush.style(), Qt::NoBrush);
        QCOMPARE(s.pen.color(), QColor(0, 0, 0, 20));
    }
}

// Sector middles at the four quarter points and between them: the text turns so that
// it lies along the radius and reads outwards from 0.9 of the radius.
void TestPieDividedTriangle::angledLabelsRunAlongTheRadius()
{
    TabulonData3 doc;
    preparePage(doc, TbnGraphType::pieGraph);
    doc.options.PieGraph_AngledText = true;
    // Eight equal sectors: middles at 22.5 + 45 k degrees clockwise from 12 o'clock.
    setValues(doc, 0, { 1, 1, 1, 1, 1, 1, 1, 1 });
    setLabels(doc, 1, { "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7" });
    TabulonGraphPie pie;
    TbnRecordingDevice device(QSize(603, 401));
    TbnRegionMap map;
    drawGraph(pie, doc, device, QRect(0, 0, 603, 401), map);
    const auto texts = device.items(TbnRecordedItem::Text);
    QCOMPARE(texts.size(), 8);
    const QPointF centre(299, 200);
    for (int k = 0; k < 8; ++k) {
        const TbnRecordedItem &t = texts[k];
        // The direction of the sector's middle on screen (y down).
        const double clockwise = (22.5 + 45 * k) * M_PI / 180;
        const QPointF outward(std::sin(clockwise), -std::cos(clockwise));
        // The text's baseline direction on screen.
        const QPointF baseline = t.transform.map(QPointF(1, 0)) - t.transform.map(QPointF(0, 0));
        const double cross = outward.x() * baseline.y() - outward.y() * baseline.x();
        QVERIFY2(std::fabs(cross) < 1e-3, qPrintable(QStringLiteral("sector %1").arg(k)));
        // Upright: never upside down.
        QVERIFY(baseline.x() >= -1e-9);
        // The text lies beyond its anchor at 0.9 of the radius: its middle is further out.
        const QPointF anchor = centre + outward * (0.9 * 200);
        const QPointF middle = t.transform.map(t.rect.center());
        const QPointF fromCentre = middle - centre;
        QVERIFY(std::hypot(fromCentre.x(), fromCentre.y()) > 0.9 * 200);
        const QPointF anchorScreen = t.transform.map(QPointF(0, 0));
        QVERIFY(std::fabs(anchorScreen.x() - std::trunc(anchor.x())) < 1e-6);
        QVERIFY(std::fabs(anchorScreen.y() - std::trunc(anchor.y())) < 1e-6);
    }
}

void TestPieDividedTriangle::angledLabelsOnAnImageAsWritten_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("zoom");
    QTest::newRow("8 sectors") << 8 << 1.0;
    QTest::newRow("8 sectors, zoomed") << 8 << 1.6;
    QTest::newRow("40 sectors") << 40 << 1.0;
}

// On an image the turned labels are filled from their letters' outlines; they cover the
// pixels the toolkit's own text drawing covers: the same page recorded as a picture (its
// labels kept as texts) and drawn onto an image.
void TestPieDividedTriangle::angledLabelsOnAnImageAsWritten()
{
    QFETCH(int, rows);
    QFETCH(double, zoom);
    TabulonData3 doc;
    preparePage(doc, TbnGraphType::pieGraph);
    doc.options.PieGraph_AngledText = true;
    doc.options.PieGraph_SectorShow = 2;
    static const char *const words[] = { "Quebec", "jigsaw", "fly", "WAVE", "gherkin", "Tom", "dizzy", "Axe" };
    QList<double> values;
    QStringList labels;
    for (int row = 0; row < rows; ++row) {
        values << 1 + row % 3;
        labels << QString::fromLatin1(words[row % 8]);
    }
    setValues(doc, 0, values);
    setLabels(doc, 1, labels);
    TabulonGraphPie pie;
    pie.setData(&doc);
    const QSize size(603, 401);
    const auto draw = [&](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(zoom, zoom);
        TbnRegionMap map;
        pie.draw(&painter, QRect(QPoint(0, 0), size / zoom), &map, false);
    };
    const auto onImage = [&](const std::function<void(QPainter &)> &paint) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter);
        return image;
    };
    const QImage filled = onImage(draw);
    QPicture picture;
    {
        QPainter painter(&picture);
        draw(painter);
    }
    const QImage written = onImage([&](QPainter &painter) { painter.drawPicture(0, 0, picture); });
    for (int row = 0; row < rows; ++row)
        doc.columns[1].setText(row, QString());
    doc.options.PieGraph_SectorShow = 0;
    const QImage unlabelled = onImage(draw);

    // Pixels told apart: a channel differs by more than a third of its range; with reach 1,
    // from every pixel within one of its place in the other image (two rasterisers of one
    // outline differ at the letters' edges; a label out of place differs along its strokes).
    const auto close = [](QRgb p, QRgb q) {
        return std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)) }) <= 85;
    };
    const auto differing = [&](const QImage &a, const QImage &b, int reach) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                bool matched = false;
                for (int dy = -reach; dy <= reach && !matched; ++dy)
                    for (int dx = -reach; dx <= reach && !matched; ++dx)
                        matched = b.rect().contains(x + dx, y + dy) && close(a.pixel(x, y), b.pixel(x + dx, y + dy));
                n += matched ? 0 : 1;
            }
        return n;
    };
    const int ink = differing(written, unlabelled, 0);
    QVERIFY2(ink > rows * 40, qPrintable(QStringLiteral("labels cover %1 pixels").arg(ink)));
    const int filledInk = differing(filled, unlabelled, 0);
    QVERIFY2(std::abs(filledInk - ink) < ink / 10, qPrintable(QStringLiteral("%1 pixels against %2").arg(filledInk).arg(ink)));
    const int apart = differing(filled, written, 1) + differing(written, filled, 1);
    QVERIFY2(apart < ink / 50, qPrintable(QStringLiteral("%1 of %2 label pixels differ").arg(apart).arg(ink)));

    // Blank labels have no letters to fill.
    for (int row = 0; row < rows; ++row)
        doc.columns[1].setText(row, QStringLiteral("  "));
    QCOMPARE(onImage(draw), unlabelled);
}

void TestPieDividedTriangle::clicksInEachQuadrant_data()
{
    QTest::addColumn<double>("degrees"); // counter-clockwise from 3 o'clock
    QTest::addColumn<int>("row");
    QTest::newRow("upper right, steep") << 75.0 << 0;
    QTest::newRow("upper right, flat") << 30.0 << 1;
    QTest::newRow("lower right") << -45.0 << 2;
    QTest::newRow("lower left") << -135.0 << 3;
    QTest::newRow("upper left") << 100.0 << 3;
    QTest::newRow("left") << 180.0 << 3;
}

// Values 1, 2, 3 and 6: sectors of 30, 60, 90 and 180 degrees clockwise from 12 o'clock.
// Page 600 x 400: centre (298, 200), radius 199.
void TestPieDividedTriangle::clicksInEachQuadrant()
{
    QFETCH(double, degrees);
    QFETCH(int, row);
    TabulonWidget page(true, true, 1.0);
    page.setZoom(1.0);
    preparePage(*page.document(), TbnGraphType::pieGraph);
    setValues(*page.document(), 0, { 1, 2, 3, 6 });
    renderImage(page);
    QCOMPARE(page.regionMap.regions.size(), 4);
    QCOMPARE(page.regionMap.regions[0].bounds.topLeft(), QPointF(298, 200));
    QCOMPARE(page.regionMap.regions[0].radius, 199);
    const double t = degrees * M_PI / 180;
    const QPointF at(298 + 120 * std::cos(t), 200 - 120 * std::sin(t));
    QSignalSpy point(page.uiManager(), &TbnUiManager::editPoint);
    QMouseEvent dbl = mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    QApplication::sendEvent(&page, &dbl);
    QCOMPARE(point.count(), 1);
    QCOMPARE(point.at(0).at(0).toInt(), row);

    // Outside the circle no sector answers.
    TbnRegionList hit;
    QVERIFY(!page.regionMap.hitTest(QPoint(298 + 150, 200 - 150), hit));
}

void TestPieDividedTriangle::bandSelectsOnlyAWholeSector()
{
    TabulonWidget page(true, true, 1.0);
    preparePage(*page.document(), TbnGraphType::pieGraph);
    setValues(*page.document(), 0, { 1, 2, 3, 6 });
    renderImage(page);
    const TbnRegionMap &map = page.regionMap;
    // The third sector fills the lower right quarter: (298, 200) to (497, 399).
    TbnRegionList out;
    map.regionsWithin(QRect(QPoint(295, 197), QPoint(500, 402)), out);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].point, 2);
    // A band that misses part of the arc takes nothing.
    out.clear();
    map.regionsWithin(QRect(QPoint(295, 197), QPoint(480, 402)), out);
    QVERIFY(out.isEmpty());
    // The sector's four numbers (centre and angles) are no rectangle: a small band by
    // the centre takes nothing.
    map.regionsWithin(QRect(QPoint(290, 100), QPoint(310, 210)), out);
    QVERIFY(out.isEmpty());
    // The first sector runs from 12 o'clock to 1 o'clock: its box ends at the arc's
    // ends, (298, 1) and (298 + 199 sin 30, 200 - 199 cos 30).
    map.regionsWithin(QRect(QPoint(296, 0), QPoint(398, 202)), out);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].point, 0);
    // The whole page takes every sector.
    map.regionsWithin(QRect(0, 0, 600, 400), out);
    QCOMPARE(out.size(), 4);
}

void TestPieDividedTriangle::onlyTheTitle_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("column");
    for (int type : { int(TbnGraphType::pieGraph), int(TbnGraphType::dividedBarGraph) }) {
        const char *name = type == TbnGraphType::pieGraph ? "pie" : "bar";
        QTest::addRow("%s: zero total", name) << type << QList<double> { 1, -1 } << true;
        QTest::addRow("%s: negative total", name) << type << QList<double> { -1, -2 } << true;
        QTest::addRow("%s: no values", name) << type << QList<double> {} << true;
        QTest::addRow("%s: no column", name) << type << QList<double> { 1, 2 } << false;
    }
}

void TestPieDividedTriangle::onlyTheTitle()
{
    QFETCH(int, type);
    QFETCH(QList<double>, values);
    QFETCH(bool, column);
    TabulonData3 doc;
    preparePage(doc, type);
    doc.options.title = QStringLiteral("Marks");
    doc.options.PieGraph_SectorShow = 1;
    setValues(doc, 0, values);
    if (!column)
        doc.options.dataSets[0].columns[0] = -1;
    TabulonGraphPie pie;
    TabulonGraphDividedBar bar;
    TabulonGraphBase &graph = type == TbnGraphType::pieGraph ? static_cast<TabulonGraphBase &>(pie)
                                                             : static_cast<TabulonGraphBase &>(bar);
    TbnRecordingDevice device(QSize(600, 400));
    TbnRegionMap map;
    drawGraph(graph, doc, device, QRect(0, 0, 600, 400), map);
    QCOMPARE(drawnTexts(device), QStringList { "Marks" });
    QCOMPARE(device.count(TbnRecordedItem::Pie), 0);
    QCOMPARE(device.count(TbnRecordedItem::Rect), 0);
    QVERIFY(map.regions.isEmpty());
    QVERIFY(map.planeRegions[0].height() > 1);
    QCOMPARE(map.planeRegions[0].top(), 0);

    // Laying out only: the title and nothing else, even with good data.
    setValues(doc, 0, { 1, 2 });
    doc.options.dataSets[0].columns[0] = 0;
    device.clear();
    drawGraph(graph, doc, device, QRect(0, 0, 600, 400), map, true);
    QCOMPARE(drawnTexts(device), QStringList { "Marks" });
    QVERIFY(map.regions.isEmpty());
}

void TestPieDividedTriangle::negativeRowAndHugeSweeps()
{
    TabulonData3 doc;
    preparePage(doc, TbnGraphType::pieGraph);
    // Total 2: the first sweeps 540 degrees clockwise, the second 180 back.
    setValues(doc, 0, { 3, -1 });
    TabulonGraphPie pie;
    TbnRecordingDevice device(QSize(603, 401));
    TbnRegionMap map;
    drawGraph(pie, doc, device, QRect(0, 0, 603, 401), map);
    QCOMPARE(map.regions.size(), 2);
    QCOMPARE(map.regions[0].bounds, QRectF(299, 200, 90, -450));
    QCOMPARE(map.regions[1].bounds, QRectF(299, 200, -450, -270));

    // A negative row beside a tiny total: sweeps far beyond the int range of
    // sixteenths; the drawing saturates instead of overflowing.
    setValues(doc, 0, { 1e10, -9999999999.999 });
    device.clear();
    drawGraph(pie, doc, device, QRect(0, 0, 603, 401), map);
    QCOMPARE(map.regions.size(), 2);
    QVERIFY(std::isfinite(map.regions[1].bounds.height()));
    TbnRegionList out;
    map.regionsWithin(QRect(0, 0, 603, 401), out); // must not hang on far angles
    QCOMPARE(out.size(), 2);

    // A total beyond a double's range draws nothing.
    setValues(doc, 0, { 1e308, 1e308 });
    device.clear();
    drawGraph(pie, doc, device, QRect(0, 0, 603, 401), map);
    QVERIFY(map.regions.isEmpty());
    QCOMPARE(device.count(TbnRecordedItem::Pie), 0);
}

void TestPieDividedTriangle::sharesOfCounts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("countsBeside"); // a frequency column right of the classes
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<double>>("parts");
    // Classes 0-5 .. 20-25 in A with the counts 3, 5, (none), 2 and 4 in B, row 3
    // masked: rows 0, 1 and 4 share 3 + 5 + 4 = 12, as 90, 150 and 120 degrees.
    const QList<int> rows{ 0, 1, 4 };
    const QList<double> parts{ 0.25, 5.0 / 12, 1.0 / 3 };
    QTest::newRow("pie of the counts") << int(TbnGraphType::pieGraph) << 1 << true << rows << parts;
    QTest::newRow("pie of the classes") << int(TbnGraphType::pieGraph) << 0 << true << rows << parts;
    QTest::newRow("divided bar of the counts") << int(TbnGraphType::dividedBarGraph) << 1 << true << rows << parts;
    QTest::newRow("divided bar of the classes")
        << int(TbnGraphType::dividedBarGraph) << 0 << true << rows << parts;
    // Classes with words beside them, no counts, have nothing to share.
    QTest::newRow("pie of classes alone") << int(TbnGraphType::pieGraph) << 0 << false << QList<int>()
                                          << QList<double>();
    QTest::newRow("divided bar of classes alone")
        << int(TbnGraphType::dividedBarGraph) << 0 << false << QList<int>() << QList<double>();
}

void TestPieDividedTriangle::sharesOfCounts()
{
    QFETCH(int, type);
    QFETCH(int, column);
    QFETCH(bool, countsBeside);
    QFETCH(QList<int>, rows);
    QFETCH(QList<double>, parts);
    TabulonData3 doc;
    preparePage(doc, type);
    doc.options.dataSets[0].columns[0] = column;
    const QStringList classes{ "0-5", "5-10", "10-15", "15-20", "20-25" };
    const QStringList counts{ "3", "5", "", "2", "4" };
    TabulonColumn3 &a = doc.columns[0];
    TabulonColumn3 &b = doc.columns[1];
    b.setUserType(countsBeside ? TbnColumnFrequency : TbnColumnLabel);
    for (int row = 0; row < classes.size(); ++row) {
        a.setText(row, classes.at(row));
        if (!countsBeside) {
            b.setText(row, QStringLiteral("row %1").arg(row)); // words, no counts
            continue;
        }
        // A count cell holds its row's class and its own count, as the data table
        // leaves it; an empty count weighs nothing.
        b.setValueFromText(row, classes.at(row));
        b.setFrequencyFromText(row, counts.at(row));
        if (counts.at(row).isEmpty())
            b.setFrequency(row, 0);
    }
    a.setKind(3, TbnCellMasked);
    b.setKind(3, TbnCellMasked);
    doc.fixColumnTypes();
    QCOMPARE(a.type(), TbnColumnGroup);
    QCOMPARE(b.type() == TbnColumnFrequency, countsBeside);

    TbnRecordingDevice device(QSize(606, 406));
    TbnRegionMap map;
    if (type == TbnGraphType::pieGraph) {
        TabulonGraphPie pie;
        drawGraph(pie, doc, device, QRect(0, 0, 606, 406), map);
    } else {
        TabulonGraphDividedBar bar;
        drawGraph(bar, doc, device, QRect(0, 0, 606, 406), map);
    }
    QList<int> drawnRows;
    QList<double> sizes;
    double whole = 0;
    for (const TbnRegionRec &r : map.regions) {
        drawnRows << r.point;
        // A sector's start and end angles, a segment's width.
        sizes << (r.radius > 0 ? r.bounds.width() - r.bounds.height() : r.bounds.width());
        whole += sizes.last();
    }
    QCOMPARE(drawnRows, rows);
    for (int i = 0; i < sizes.size(); ++i)
        QVERIFY2(std::fabs(sizes.at(i) / whole - parts.at(i)) < 1e-9, qPrintable(QString::number(sizes.at(i))));
    if (type == TbnGraphType::pieGraph) {
        QCOMPARE(device.count(TbnRecordedItem::Pie), rows.size());
        if (!rows.isEmpty())
            QVERIFY(std::fabs(-device.items(TbnRecordedItem::Pie).at(1).spanAngle - 150) < 0.1);
    }
}

void TestPieDividedTriangle::dividedBarWidthsAndGaps_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<int>>("highlighted");
    QTest::addColumn<QList<double>>("lefts");
    QTest::addColumn<QList<double>>("widths");
    // Page 406 x 201 without title: the bar is (3, 4) 400 x 194.
    QTest::newRow("plain") << QList<double> { 1, 3 } << QList<int> {} << QList<double> { 3, 101 }
                           << QList<double> { 98.5, 295.5 };
    QTest::newRow("middle highlighted") << QList<double> { 1, 2, 1 } << QList<int> { 1 }
                                        << QList<double> { 3, 106, 306 } << QList<double> { 97, 194, 97 };
    QTest::newRow("first highlighted") << QList<double> { 1, 1 } << QList<int> { 0 } << QList<double> { 3, 203 }
                                       << QList<double> { 194, 194 };
    QTest::newRow("two in succession") << QList<double> { 1, 1, 1, 1 } << QList<int> { 1, 2 }
                                       << QList<double> { 3, 104, 206, 307 }
                                       << QList<double> { 95.5, 95.5, 95.5, 95.5 };
    // Each segment starts on the whole pixel its exact start falls in: 3 + 394 i / 7 for
    // seven equal shares, so the last one ends at the bar's end, 397, not 3 pixels short.
    QTest::newRow("fractions add up") << QVector<double>(7, 1.0).toList() << QList<int> {}
                                      << QList<double> { 3, 59, 115, 171, 228, 284, 340 }
                                      << QVector<double>(7, 394.0 / 7).toList();
    // 1576 equal shares of 394 pixels: a quarter of a pixel each, four to a pixel, the
    // last starting at 3 + 393.
    QList<double> quarterLefts;
    for (int i = 0; i < 1576; ++i)
        quarterLefts.append(3 + i / 4);
    QTest::newRow("narrower than a pixel") << QVector<double>(1576, 1.0).toList() << QList<int> {} << quarterLefts
                                           << QVector<double>(1576, 0.25).toList();
    QTest::newRow("masked and missing take no share")
        << QList<double> { 1, 5, Tbn_MISSING_VALUE, 3 } << QList<int> {} << QList<double> { 3, 101 }
        << QList<double> { 98.5, 295.5 };
}

void TestPieDividedTriangle::dividedBarWidthsAndGaps()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<int>, highlighted);
    QFETCH(QList<double>, lefts);
    QFETCH(QList<double>, widths);
    TabulonData3 doc;
    preparePage(doc, TbnGraphType::dividedBarGraph);
    for (int row = 0; row < values.size(); ++row) {
        if (values[row] == Tbn_MISSING_VALUE)
            doc.columns[0].setText(row, QStringLiteral("x"));
        else
            doc.columns[0].setValue(row, values[row]);
    }
    if (values.size() == 4 && values[1] == 5)
        doc.columns[0].setKind(1, TbnCellMasked);
    for (int row : highlighted)
        doc.columns[0].setKind(row, TbnCellHighlighted);
    TabulonGraphDividedBar bar;
    TbnRecordingDevice device(QSize(406, 201));
    TbnRegionMap map;
    drawGraph(bar, doc, device, QRect(0, 0, 406, 201), map);
    const auto rects = device.items(TbnRecordedItem::Rect);
    QCOMPARE(rects.size(), lefts.size());
    QCOMPARE(map.regions.size(), lefts.size());
    for (int i = 0; i < lefts.size(); ++i) {
        const QRectF expected(lefts[i], 4, widths[i], 194);
        QCOMPARE(rects[i].rect, expected);
        QCOMPARE(map.regions[i].bounds, expected);
        QCOMPARE(map.regions[i].radius, -1);
        QCOMPARE(map.regions[i].dataSet, 0);
    }
}

void TestPieDividedTriangle::dividedBarOutlinesAndLabels()
{
    TabulonData3 doc;
    preparePage(doc, TbnGraphType::dividedBarGraph);
    doc.options.PieGraph_AngledText = true;
    doc.options.PieGraph_SectorShow = 1;
    setValues(doc, 0, { 1, 3, 2 });
    doc.columns[0].setKind(1, TbnCellHighlighted);
    const KvOptionDataSet &ds = doc.options.dataSets[0];
    TabulonGraphDividedBar bar;
    TbnRecordingDevice device(QSize(406, 201));
    TbnRegionMap map;
    drawGraph(bar, doc, device, QRect(0, 0, 406, 201), map);
    const auto rects = device.items(TbnRecordedItem::Rect);
    QCOMPARE(rects.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QColor own = ds.pointBrush(i).color();
        QCOMPARE(rects[i].brush.color(), own);
        own.setAlpha(255);
        QCOMPARE(rects[i].pen.color(), own); // outlined in its own colour, opaque
        QCOMPARE(rects[i].pen.widthF(), (i == 1 ? 3.0 : 1.0) / 72 * 96);
    }
    // Labels at the segments' centres, turned to read upwards.
    const auto texts = device.items(TbnRecordedItem::Text);
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[1].text, QStringLiteral("3"));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(std::fabs(texts[i].rotation() - 270) < 1e-6 || std::fabs(texts[i].rotation() + 90) < 1e-6);
        const QPointF c = rects[i].rect.center();
        QCOMPARE(texts[i].transform.map(QPointF(0, 0)), QPointF(std::trunc(c.x()), std::trunc(c.y())));
        QVERIFY(std::fabs(texts[i].transform.map(texts[i].rect.center()).x() - std::trunc(c.x())) < 1);
    }
}

namespace {

// A triangle page: series 0 on columns A, B and C.
void prepareTriangle(TabulonData3 &doc)
{
    preparePage(doc, TbnGraphType::triangleGraph);
    KvOptionDataSet &ds = doc.options.dataSets[0];
    ds.columns[0] = 0;
    ds.columns[1] = 1;
    ds.columns[2] = 2;
    ds.PointSize = 5;
}

void setRow(TabulonData3 &doc, int row, double a, double b, double c, int first = 0)
{
    doc.columns[first].setValue(row, a);
    doc.columns[first + 1].setValue(row, b);
    doc.columns[first + 2].setValue(row, c);
}

} // namespace

void TestPieDividedTriangle::triangleShares()
{
    TabulonData3 doc;
    prepareTriangle(doc);
    setRow(doc, 0, 1, 0, 0);
    setRow(doc, 1, 0, 1, 0);
    setRow(doc, 2, 0, 0, 1);
    setRow(doc, 3, 1, 1, 1);
    setRow(doc, 4, 20, 30, 50);
    setRow(doc, 5, 2, 3, 5);
    KvTriangleGraph graph;
    TbnRecordingDevice device(QSize(600, 500));
    TbnRegionMap map;
    drawGraph(graph, doc, device, QRect(0, 0, 600, 500), map);
    QCOMPARE(map.regions.size(), 6);
    for (const TbnRegionRec &r : map.regions) {
        QCOMPARE(r.radius, -1);
        QCOMPARE(r.bounds.size(), QSizeF(10, 10));
    }
    const QPointF a = map.regions[0].bounds.center();
    const QPointF b = map.regions[1].bounds.center();
    const QPointF c = map.regions[2].bounds.center();
    // The first column's corner is at the top; the other two share the bottom edge.
    QVERIFY(a.y() < b.y() - 50);
    QVERIFY(std::fabs(b.y() - c.y()) <= 1);
    QVERIFY(std::fabs(b.x() - c.x()) > 100);
    // Equilateral.
    const double ab = std::hypot(a.x() - b.x(), a.y() - b.y());
    const double bc = std::hypot(b.x() - c.x(), b.y() - c.y());
    QVERIFY(std::fabs(ab - bc) <= 2);
    // Equal shares: the centroid of the corners (within the truncation of each square).
    const QPointF centre = map.regions[3].bounds.center();
    const QPointF centroid = (a + b + c) / 3;
    QVERIFY(std::fabs(centre.x() - centroid.x()) <= 1.5);
    QVERIFY(std::fabs(centre.y() - centroid.y()) <= 1.5);
    // Percentages and counts give the same point.
    QCOMPARE(map.regions[4].bounds, map.regions[5].bounds);
    // Shares 0.2, 0.3, 0.5 of the corners.
    const QPointF expected = 0.2 * a + 0.3 * b + 0.5 * c;
    QVERIFY(std::fabs(map.regions[4].bounds.center().x() - expected.x()) <= 1.5);
    QVERIFY(std::fabs(map.regions[4].bounds.center().y() - expected.y()) <= 1.5);
    QCOMPARE(map.planeRegions[0].height(), 1);
}

void TestPieDividedTriangle::triangleLeavesRowsOut()
{
    TabulonData3 doc;
    prepareTriangle(doc);
    setRow(doc, 0, 1, 2, 3);
    setRow(doc, 1, 0, 0, 0);       // no position
    setRow(doc, 2, 1, 2, 3);
    doc.columns[1].setKind(2, TbnCellMasked);
    setRow(doc, 3, 1, -1, 0);      // sums to 0 with a negative value
    doc.columns[0].setValue(4, 1); // B and C end before row 4
    doc.columns[0].setValue(5, 4);
    doc.columns[1].setText(5, QStringLiteral("none"));
    doc.columns[2].setValue(5, 1);
    setRow(doc, 6, 5, 5, 5);
    KvTriangleGraph graph;
    TbnRecordingDevice device(QSize(600, 500));
    TbnRegionMap map;
    drawGraph(graph, doc, device, QRect(0, 0, 600, 500), map);
    QCOMPARE(map.regions.size(), 2);
    QCOMPARE(map.regions[0].point, 0);
    QCOMPARE(map.regions[1].point, 6);
}

void TestPieDividedTriangle::triangleHighlightIsTheCellsOwn()
{
    const QColor highlight(1, 2, 3);
    TabulonData3 doc;
    FakeTable table;
    doc.setDataTable(&table);
    prepareTriangle(doc);
    KvOptionDataSet &ds = doc.options.dataSets[0];
    ds.highlightStyle = 3;
    ds.HighlightLineColor = highlight;
    setRow(doc, 0, 1, 2, 3);
    setRow(doc, 1, 3, 2, 1);
    auto highlightedItems = [&](TbnRecordingDevice &device) {
        int n = 0;
        for (const TbnRecordedItem &item : device.items())
            if (item.pen.color() == highlight)
                ++n;
        return n;
    };
    KvTriangleGraph graph;
    TbnRecordingDevice device(QSize(600, 500));
    TbnRegionMap map;
    // Selected in the table only: no highlight.
    table.select(0, 0);
    table.select(1, 2);
    drawGraph(graph, doc, device, QRect(0, 0, 600, 500), map);
    QCOMPARE(map.regions.size(), 2);
    QCOMPARE(highlightedItems(device), 0);
    // One highlighted cell of the row highlights its marker.
    doc.columns[2].setKind(1, TbnCellHighlighted);
    device.clear();
    drawGraph(graph, doc, device, QRect(0, 0, 600, 500), map);
    QVERIFY(highlightedItems(device) > 0);
    QCOMPARE(map.regions.size(), 2);
}

void TestPieDividedTriangle::triangleSkipsHiddenAndIncompleteSeries()
{
    TabulonData3 doc;
    prepareTriangle(doc);
    setRow(doc, 0, 1, 2, 3);
    setRow(doc, 0, 3, 2, 1, 3); // series 1 on D, E and F
    setRow(doc, 1, 1, 1, 1, 3);
    KvOptionDataSet &second = doc.options.dataSets[1];
    second.columns[0] = 3;
    second.columns[1] = 4;
    second.columns[2] = 5;
    KvTriangleGraph graph;
    TbnRecordingDevice device(QSize(600, 500));
    TbnRegionMap map;
    drawGraph(graph, doc, device, QRect(0, 0, 600, 500), map);
    QCOMPARE(map.regions.size(), 3);
    QCOMPARE(map.regions[0].dataSet, 0); // data-set order
    QCOMPARE(map.regions[1].dataSet, 1);
    QCOMPARE(map.regions[2].dataSet, 1);

    const struct
    {
        const char *what;
        std::function<void(KvOptionDataSet &)> change;
    } cases[] = {
        { "hidden", [](KvOptionDataSet &ds) { ds.hideGraph = true; } },
        { "ignored", [](KvOptionDataSet &ds) { ds.ignoreData = true; } },
        { "two columns", [](KvOptionDataSet &ds) { ds.columns[2] = -1; } },
        { "column out of range", [](KvOptionDataSet &ds) { ds.columns[1] = 40; } },
    };
    for (const auto &c : cases) {
        TabulonData3 copy;
        copy.assign(doc);
        c.change(copy.options.dataSets[1]);
        device.clear();
        drawGraph(graph, copy, device, QRect(0, 0, 600, 500), map);
        QVERIFY2(map.regions.size() == 1, c.what);
        QCOMPARE(map.regions[0].dataSet, 0);
    }
}

void TestPieDividedTriangle::triangleLayoutOnlyDrawsNothing()
{
    TabulonData3 doc;
    prepareTriangle(doc);
    doc.options.title = QStringLiteral("Soils");
    setRow(doc, 0, 1, 2, 3);
    KvTriangleGraph graph;
    TbnRecordingDevice device(QSize(600, 500));
    TbnRegionMap map;
    map.append(TbnRegionRec(QRectF(1, 2, 3, 4), 7, 8));
    map.planeRegions[5] = QRect(1, 1, 5, 5);
    drawGraph(graph, doc, device, QRect(0, 0, 600, 500), map, true);
    QVERIFY(device.items().isEmpty());
    QCOMPARE(map.regions.size(), 1);
    QCOMPARE(map.regions[0].point, 8);
    QCOMPARE(map.planeRegions[5], QRect(1, 1, 5, 5));

    drawGraph(graph, doc, device, QRect(0, 0, 600, 500), map, false);
    QVERIFY(drawnTexts(device).contains(QStringLiteral("Soils")));
    QCOMPARE(map.regions.size(), 1);
    QCOMPARE(map.regions[0].point, 0);
    QCOMPARE(map.planeRegions[5], QRect(0, 0, 0, 0));
}

// Offscreen pictures: the colours at the regions' centres and a saved page that
// reopens to the same picture.
void TestPieDividedTriangle::renderedImages()
{
    for (int type : { int(TbnGraphType::pieGraph), int(TbnGraphType::dividedBarGraph),
                      int(TbnGraphType::triangleGraph) }) {
        auto *page = new TabulonWidget(true, true, 1.0);
        TabulonData3 *doc = page->document();
        if (type == TbnGraphType::triangleGraph) {
            prepareTriangle(*doc);
            doc->options.dataSets[0].PointSize = 8;
            setRow(*doc, 0, 2, 3, 4); // clear of the grid lines, seen through the fill
            setRow(*doc, 1, 6, 1, 1);
        } else {
            preparePage(*doc, type);
            doc->options.PieGraph_SectorShow = 2;
            setValues(*doc, 0, { 2, 3, 5 });
            setLabels(*doc, 1, { "x", "y", "z" });
        }
        doc->options.title = QStringLiteral("Class 4");
        // The document keeps no text colours: a reopened page takes them from the
        // defaults, so this picture keeps them too.
        {
            const TabulonWidget fresh(true, true, 1.0);
            doc->options.General_AncillaryFont_Color = fresh.document()->options.General_AncillaryFont_Color;
        }
        const QImage before = renderImage(*page);
        const TbnRegionMap map = page->regionMap;
        QVERIFY(!map.regions.isEmpty());
        for (const TbnRegionRec &r : map.regions) {
            QPointF probe = r.bounds.center();
            QColor expected;
            if (type == TbnGraphType::pieGraph) {
                // Half way out along the sector's middle (angles counter-clockwise).
                const double mid = (r.bounds.width() + r.bounds.height()) / 2 * M_PI / 180;
                probe = r.bounds.topLeft() + QPointF(std::cos(mid), -std::sin(mid)) * (r.radius * 0.45);
                expected = blendOnWhite(doc->options.dataSets[0].pointBrush(r.point).color());
            } else if (type == TbnGraphType::dividedBarGraph) {
                probe += QPointF(0, r.bounds.height() / 4); // clear of the label
                expected = blendOnWhite(doc->options.dataSets[0].pointBrush(r.point).color());
            } else {
                expected = blendOnWhite(doc->options.dataSets[0].fillBrush().color());
            }
            const QColor seen = before.pixelColor(probe.toPoint());
            QVERIFY2(closeColour(seen, expected), qPrintable(QStringLiteral("type %1 row %2: %3 not %4")
                                                                 .arg(type)
                                                                 .arg(r.point)
                                                                 .arg(seen.name(), expected.name())));
        }
        const QImage after = roundTripImage(page); // takes the page
        QVERIFY(!after.isNull());
        if (after != before) {
            int diffs = 0;
            QPoint firstDiff;
            for (int y = 0; y < before.height(); ++y)
                for (int x = 0; x < before.width(); ++x)
                    if (before.pixel(x, y) != after.pixel(x, y) && diffs++ == 0)
                        firstDiff = QPoint(x, y);
            qWarning() << "differing pixels" << diffs << "first at" << firstDiff;
            before.save(QDir::temp().filePath(QStringLiteral("before-%1.png").arg(type)));
            after.save(QDir::temp().filePath(QStringLiteral("after-%1.png").arg(type)));
        }
        QVERIFY2(after == before, qPrintable(QStringLiteral("type %1").arg(type)));
    }
}

// A label of right-to-left words beside a percentage keeps the number and its sign
// together and shows alike on screen and in the SVG file: the label takes the direction
// of its first word as a whole. Arabic numbers after Arabic words read with the sign on
// their left ("%5 - word" from the left), Hebrew ones as "5%" ("5% - word").
void TestPieDividedTriangle::rightToLeftLabelsKeepTheirNumbers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("order"); // left to right
    const QString arabic = QString::fromUtf8("\u0639\u0633\u0644\u064A");
    const QString hebrew = QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD");
    QTest::newRow("pie, Arabic") << int(TbnGraphType::pieGraph) << arabic << "% 5 word";
    QTest::newRow("pie, Hebrew") << int(TbnGraphType::pieGraph) << hebrew << "5 % word";
    QTest::newRow("divided bar, Arabic") << int(TbnGraphType::dividedBarGraph) << arabic << "% 5 word";
    QTest::newRow("divided bar, Hebrew") << int(TbnGraphType::dividedBarGraph) << hebrew << "5 % word";
}

void TestPieDividedTriangle::rightToLeftLabelsKeepTheirNumbers()
{
    QFETCH(int, type);
    QFETCH(QString, word);
    QFETCH(QString, order);
    QTemporaryDir dir;
    KvGraphicCollection collection;
    auto page = std::make_unique<TabulonWidget>(true, true, 1.0);
    page->setLogicalRect(QRect(0, 0, 600, 400));
    TabulonData3 &doc = *page->document();
    preparePage(doc, type);
    doc.options.PieGraph_SectorShow = 2;
    // Eight rows of 100: the first is 5%, and no other share has a 5 in it.
    setValues(doc, 0, { 5, 12, 13, 14, 11, 16, 17, 12 });
    setLabels(doc, 2, { word, "b", "c", "d", "e", "f", "g", "h" });

    // On screen the painter takes the widget's direction, left to right; a file's painter
    // has none of its own.
    TbnRecordingDevice device(QSize(600, 400));
    {
        QPainter p(&device);
        p.setLayoutDirection(Qt::LeftToRight);
        page->render(&p, QRect(0, 0, 600, 400));
    }
    QVector<TextPiece> screen;
    for (const TbnRecordedItem &t : device.items(TbnRecordedItem::Text)) {
        const QTransform &m = t.transform;
        const QString transform = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                      .arg(m.m11()).arg(m.m12()).arg(m.m21()).arg(m.m22()).arg(m.dx()).arg(m.dy());
        screen.append({ transform, t.position.x(), t.position.y(), t.text });
    }
    const QStringList wanted = { "%", "5", word };
    QString shown = visualOrder(screen, word, wanted).replace(word, QLatin1String("word"));
    QCOMPARE(shown, order);

    collection.addGraphic(page.get());
    const QString path = dir.filePath(QStringLiteral("labels.svg"));
    QVERIFY(collection.exportSvg(path));
    shown = visualOrder(svgPieces(path), word, wanted).replace(word, QLatin1String("word"));
    QCOMPARE(shown, order);
}

QTEST_MAIN(TestPieDividedTriangle)
#include "tst_piedividedtriangle.moc"
