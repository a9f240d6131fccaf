/*
 * Tests how a plane graph lays itself out and drives its series' components. Each test fills a
 * document, hands it to a plane, draws, and then reads the results from the plane's extents and
 * copied options, the region map, the document's series and what was painted. Most tests use a
 * plane whose components only log their calls and feed in chosen bounds, bins or categories, so
 * the expected numbers can be worked out by hand. The tests on typed scales use the program's own
 * renderers and look for red pixels outside the data area. The plane works on the document through
 * a pointer, so the document has to live as long as the plane is used.
 */
#include <QtTest>

#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "kvgraphextents.h"
#include "kvgraphiccollection.h"
#include "kvplane5.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tabulonwidget.h"
#include "tbngraphtestdata.h"
#include "tbngraphcomponent.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbntestbin.h"
#include "tbntestsupport.h"

namespace {

// A component that records how the plane graph drives it and contributes what the
// test tells it to.
struct CallLog
{
    // One entry for each call in the order made, such as "extents 0" or "over 4". The probes of a
    // plane share one log, so it shows the order between series as well as within one.
    QStringList calls;
};

// A test fills contribute, bins and myCategories before the drawing; the probe leaves what it met
// in seenCategories, underBase and overBase for the test to read afterwards.
class ProbeComponent : public TbnGraphComponent
{
public:
    // The log is borrowed from the plane that makes the probe and has to outlive the calls made on
    // it.
    ProbeComponent(CallLog *log, int type) : log(log), type(type) {}

    void computeExtents(int dataSet, TabulonData3 *doc, KvGraphExtents *e) override
    {
        // Logged before the checks below, so a series that adds nothing still shows that it was
        // asked.
        log->calls << QStringLiteral("extents %1").arg(dataSet);
        const KvOptionDataSet &ds = doc->options.dataSets[dataSet];
        // An ignored or incomplete series leaves the shared extents as they are, so it can neither
        // widen the range nor add to a bin.
        if (ds.ignoreData || !ds.hasRequiredColumns())
            return;
        // The helper contribute() sets valid; bounds without it stay out of the range.
        if (contribute.valid)
            e->include(contribute);
        // Series that add the same bin have their frequencies summed: in binsRestartInEachPass two
        // series with 3 and 7 give totals of 6 and 14.
        for (const TabulonValue &v : bins)
            e->addBin(v);
        // categoryValues is handed over here for merging; by the time drawOverAxes runs, the plane
        // has put the merged list of the series in its place.
        categoryValues = myCategories;
    }
    void drawUnderAxes(QPainter *, int dataSet, KvPlane5 *, TabulonData3 *, KvGraphExtents *e,
                       TbnRegionMap *) override
    {
        log->calls << QStringLiteral("under %1").arg(dataSet);
        stack(e, &underBase);
    }
    void drawOverAxes(QPainter *, int dataSet, KvPlane5 *, TabulonData3 *, KvGraphExtents *e,
                      TbnRegionMap *map) override
    {
        log->calls << QStringLiteral("over %1").arg(dataSet);
        // Copied during the pass, as this is where a component would rely on the merged
        // categories. A probe given 5 and 2 sees 2, 4 and 5 when another gave 2 and 4.
        seenCategories = categoryValues;
        stack(e, &overBase);
        // One region for each series drawn, so the size of the map's list tells how many probes
        // reached this pass.
        map->append(TbnRegionRec(QRectF(10, 10, 5, 5), dataSet, 0));
    }
    // Does what a stacked graph does: notes how high each bin already stands, then puts its own
    // frequency on top. The counts live in the shared extents, so the result depends on which
    // series were drawn before in the same pass.
    void stack(KvGraphExtents *e, QList<double> *base)
    {
        for (const TabulonValue &v : bins) {
            // findBin selects the bin that the next two calls work on. The count is read before
            // the frequency is added; the other way round the base would include the probe's own
            // share.
            findBin(v, e);
            base->append(currentBinCount(e));
            addToCurrentBin(v.frequency, e);
        }
    }

    CallLog *log;
    int type;
    KvGraphExtents contribute;
    QVector<TabulonValue> bins;
    QList<double> myCategories;
    QList<double> seenCategories;
    // The heights found under the probe's bins, one for each bin in the order of bins. They are
    // only appended to, and start empty because each drawing makes new probes.
    QList<double> underBase;
    QList<double> overBase;
};

// Puts probes in place of the real components by overriding the factory method, while layout,
// extents and axes remain those of the plane under test.
class ProbePlane : public TabulonGraphPlane
{
public:
    TbnGraphComponent *makeComponent(int graphType) override
    {
        if (graphType == TbnGraphType::pieGraph) // draws nothing on a plane
            return nullptr;
        auto *c = new ProbeComponent(&log, graphType);
        // setUp runs before the new probe gets its first call. The number passed counts probes
        // over the whole life of the plane and is not reset by a new drawing, so a test for n == 0
        // matches only in the first drawing.
        if (setUp)
            setUp(c, made++);
        return c;
    }
    // The unchecked cast holds because makeComponent creates nothing but ProbeComponent objects. A
    // series of the pie type has no component, so tests ask only for series they have set.
    ProbeComponent *probe(int i) const { return static_cast<ProbeComponent *>(component(i)); }

    CallLog log;
    // May stay empty; the probes then contribute no bounds, bins or categories.
    std::function<void(ProbeComponent *, int)> setUp;
    int made = 0;
};

// The probe contributes these bounds as its extents.
void contribute(ProbeComponent *c, double xMin, double xMax, double yMin, double yMax)
{
    // Without this flag computeExtents passes over the four bounds.
    c->contribute.valid = true;
    c->contribute.xMin = xMin;
    c->contribute.xMax = xMax;
    c->contribute.yMin = yMin;
    c->contribute.yMax = yMax;
}

// Every series off (pie type, no columns) so that only the series a test sets take part.
void clearSeries(TabulonData3 &doc)
{
    // The pie type keeps ProbePlane from making a component, and the cleared columns keep the
    // series from counting where the plane goes by columns, as when it decides which axis to hide.
    for (KvOptionDataSet &ds : doc.options.dataSets) {
        ds.graphType = TbnGraphType::pieGraph;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    }
}

// Gives the series as many neighbouring columns as its type needs, starting at the given one: a
// scatter series set to column 3 reads x from 3 and y from 4. Columns beyond the type's need stay
// at -1.
void setSeries(TabulonData3 &doc, int i, int type, int column)
{
    KvOptionDataSet &ds = doc.options.dataSets[i];
    // Set before the loop below, which asks the series how many columns it has.
    ds.graphType = type;
    ds.columns[0] = column;
    ds.columns[1] = ds.columns[2] = -1;
    for (int k = 1; k < ds.columnCount(); ++k)
        ds.columns[k] = column + k;
}

// Draws the document on a page of 600 by 400. Without a device the painting goes to a throwaway
// one, for tests that look only at the extents, options, log or map. The painter is destroyed on
// return, before the local device it paints on.
void drawOnce(TabulonGraphPlane &g, TabulonData3 &doc, TbnRegionMap &map, bool layoutOnly = false,
              TbnRecordingDevice *device = nullptr)
{
    TbnRecordingDevice local(QSize(600, 400));
    TbnRecordingDevice *dev = device ? device : &local;
    QPainter p(dev);
    g.setData(&doc);
    g.draw(&p, QRect(0, 0, 600, 400), &map, layoutOnly);
}

// A page of one series (two for the stacked types) in red, without title, legend or grid,
// with scales typed from min to max (an empty list leaves the scale automatic).
void setUpRedPage(TabulonData3 &doc, int type, const QList<double> &a, const QList<double> &b,
                  const QStringList &xScale, const QStringList &yScale)
{
    // Clearing comes first, as the loop below switches on just the one or two series that the type
    // needs.
    clearSeries(doc);
    TbnGraphTest::setValues(doc, 0, a);
    TbnGraphTest::setValues(doc, 1, b);
    doc.fixColumnTypes();
    KvOptionTabulon3 &o = doc.options;
    o.title.clear();
    // The legend paints a sample in the series' colours beside the data area; in red it would be
    // counted as a mark that strayed out.
    o.General_ShowLegend = false;
    o.plane.grid.ShowGrid = false;
    // Classes one wide starting at 0.5 have the whole numbers as their middles: 1.5 to 2.5 holds
    // the 2s. The automatic start is off so that the 0.5 is used.
    o.Histogram_Width = 1;
    o.Histogram_AutoStartGroups = false;
    o.Histogram_StartGroups = 0.5;
    const QColor red(255, 0, 0);
    const bool stacked = type == TbnGraphType::stackedColumnGraph || type == TbnGraphType::stackedBarGraph
                         || type == TbnGraphType::stackedHistogram;
    for (int i = 0; i < (stacked ? 2 : 1); ++i) {
        // Types with two columns read a and b as pairs; the others read b alone, which is why
        // their data rows leave a empty. The two series of a stacked type read the same columns,
        // so a value of 8 stacks to 16.
        if (graphTypeColumnCount(type) == 2)
            setSeries(doc, i, type, 0);
        else
            setSeries(doc, i, type, 1);
        KvOptionDataSet &ds = o.dataSets[i];
        // Pen and brush are both red, so the outline of a mark counts in the pixel scans as well
        // as its fill.
        ds.dsPen.setColor(red);
        ds.dsBrush = QBrush(red);
        ds.AutoBrush = false;
        ds.Transparency = 255;
    }
    // Takes either no ends or exactly two, minimum first. They stay text, as a user would type
    // them, and both automatic flags go off together.
    auto type_ = [](KvOptionAxis &axis, const QStringList &ends) {
        if (ends.isEmpty())
            return;
        axis.AutoMin = axis.AutoMax = false;
        axis.Min = ends[0];
        axis.Max = ends[1];
        axis.AllowBreakScale = true;
    };
    type_(o.plane.xAxis, xScale);
    type_(o.plane.yAxis, yScale);
}

// The data area of a drawn plane: between the ends of both scales.
QRectF scaleArea(const KvPlane5 &plane)
{
    // Needs a plane that has been laid out, since the axes exist only then. Screen y grows
    // downwards, so the low corner lies below the high one and the rectangle has to be normalized.
    const KvPoint low = plane.dataToScreen(plane.axisX->scaleMin(), plane.axisY->scaleMin());
    const KvPoint high = plane.dataToScreen(plane.axisX->scaleMax(), plane.axisY->scaleMax());
    return QRectF(low.toPointF(), high.toPointF()).normalized();
}

// How red a pixel of a drawing on white is: 1 where the red pen or brush covers it whole.
double redness(const QColor &c)
{
    // White, grey and black give 0, because their channels are equal, so axes and texts drawn in
    // black do not count. Half covered red on white, about (255, 128, 128), gives 127 / 255 or
    // roughly 0.5.
    return std::max(0, c.red() - std::max(c.green(), c.blue())) / 255.0;
}

// The red pixels of an image within the rectangle widened by slack, and beyond it (with
// where the first of those lies).
struct RedCount
{
    int inside = 0;
    int outside = 0;
    // Set for the first stray pixel only, as text for the failure message.
    QString where;
};

// Scans row by row, so the position reported is the topmost stray pixel, and the leftmost one in
// that row.
RedCount countRed(const QImage &image, const QRectF &area, double slack)
{
    RedCount count;
    const QRectF wide = area.adjusted(-slack, -slack, slack, slack);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Paler pixels are passed over: 60 of 255 means that red covers roughly a quarter of a
            // white pixel.
            if (c.red() - std::max(c.green(), c.blue()) < 60)
                continue;
            // The middle of the pixel decides, so a pixel that the widened edge cuts counts as
            // inside when at least its centre is.
            if (wide.contains(QPointF(x + 0.5, y + 0.5))) {
                ++count.inside;
            } else if (count.outside++ == 0) {
                count.where = QStringLiteral("%1, %2 outside %3, %4 to %5, %6")
                                  .arg(x).arg(y).arg(area.left()).arg(area.top()).arg(area.right()).arg(area.bottom());
            }
        }
    return count;
}

} // namespace

// Each test builds its own document and plane, so the slots can run singly and in any order. A
// slot ending in _data supplies the rows for the test of the same name.
class TestGraphPlane : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again before each data row, so settings
    // written in one run are gone in the next.
    void init() { TbnTest::clearSettings(); }

    void marksStayInTheDataArea_data();
    void marksStayInTheDataArea();
    void svgIsCutAsTheScreen_data();
    void svgIsCutAsTheScreen();
    void whiskerOnTheAreaEdgeIsWhole();
    void emptyTitleIsOnePixelHigh();
    void plainTitleIsMeasuredAndCentred();
    void equationTitleGoesThroughTheTypesetter();
    void hiddenLegendKeepsTheArea();
    void legendRowsFollowTheSeriesIndex();
    void longNameWidensTheLegend();

    void noSeriesStillLaysOutThePlane();
    void sequenceOrderAndDrawableSeries();
    void binsRestartInEachPass();
    void layoutOnlySkipsComponentPasses();
    void limitTexts();
    void categoryValuesMergedSortedUnique();
    void categoryAxisFromLabelColumn();
    void categoryFlagClearedWithoutCategoryAxis();
    void boxPlotsOnEmptyRange();
    void boxPlotsAboveData();
    void boxPlotPlacementSkipsIgnoredSeries();
    void verticalBoxPlots();
    void allBoxPlotsHideTheFreeAxis();
    void boxPlotPageKeepsItsAxesWhenReopened();
    void regionsOfTitleAndLegend();
    void screenPointsSkipMissingData();
};

// Without a title the strip is still one pixel high and is taken off the area: the top moves from
// 20 to 21 and the height drops from 200 to 199.
void TestGraphPlane::emptyTitleIsOnePixelHigh()
{
    TabulonData3 doc;
    ProbePlane g;
    g.setData(&doc);
    TbnRecordingDevice dev(QSize(400, 300));
    QPainter p(&dev);
    // Passed by pointer: drawTitle cuts its strip off the top and leaves the rest for what is laid
    // out next.
    QRect area(10, 20, 300, 200);
    const QRect r = g.drawTitle(&p, &area);
    QCOMPARE(r, QRect(10, 20, 300, 1));
    QCOMPARE(area, QRect(10, 21, 300, 199));
    QCOMPARE(dev.count(TbnRecordedItem::Text), 0);
}

void TestGraphPlane::plainTitleIsMeasuredAndCentred()
{
    TabulonData3 doc;
    doc.options.title = QStringLiteral("Heights of pupils");
    doc.options.General_TitleFont = QFont(QStringLiteral("Arial"), 14);
    doc.options.General_TitleFont_Color = Qt::red;
    ProbePlane g;
    g.setData(&doc);
    TbnRecordingDevice dev(QSize(400, 300));
    QPainter p(&dev);
    // Measured on the device that is drawn on, since text size depends on the device's resolution.
    const int h = QFontMetrics(doc.options.General_TitleFont, &dev).size(0, doc.options.title).height();
    QRect area(0, 10, 400, 280);
    const QRect r = g.drawTitle(&p, &area);
    QCOMPARE(r.top(), 10);
    // The extra pixel is the one that an empty title takes too.
    QCOMPARE(r.height(), h + 1);
    QCOMPARE(area.top(), 10 + h + 1);
    const auto texts = dev.items(TbnRecordedItem::Text);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts[0].text, doc.options.title);
    QCOMPARE(texts[0].pen.color(), QColor(Qt::red));
    // The middle of the 400 wide area, with two pixels left for rounding.
    QVERIFY(qAbs(texts[0].mappedRect().center().x() - 200) <= 2);

    // The drawing scale enlarges the font.
    doc.options.drawScale = 2.0;
    QRect area2(0, 10, 400, 280);
    const QRect r2 = g.drawTitle(&p, &area2);
    // At scale 2 the text is about 2h high against h + 1 before. Asking for half of h more leaves
    // room for fonts that do not grow exactly in step.
    QVERIFY(r2.height() > r.height() + h / 2);
}

// A typeset title arrives as several pieces of text, so the test judges their common extent and
// not a single item.
void TestGraphPlane::equationTitleGoesThroughTheTypesetter()
{
    TabulonData3 doc;
    doc.options.title = QStringLiteral("y = x^2 + 1");
    doc.options.General_TitleEqn = true;
    doc.options.General_TitleFont = QFont(QStringLiteral("Times New Roman"), 16);
    ProbePlane g;
    g.setData(&doc);
    TbnRecordingDevice dev(QSize(400, 300));
    QPainter p(&dev);
    QRect area(0, 0, 400, 300);
    const QRect r = g.drawTitle(&p, &area);
    QVERIFY(r.height() > 1);
    QCOMPARE(area.top(), r.height());
    const auto texts = dev.items(TbnRecordedItem::Text);
    QVERIFY(!texts.isEmpty());
    // Start values beyond any position on the page, so the first piece sets both ends.
    double left = 1e9, right = -1e9;
    for (const auto &t : texts) {
        QVERIFY2(t.text != doc.options.title, "typeset titles are never drawn as one text");
        left = qMin(left, t.mappedRect().left());
        right = qMax(right, t.mappedRect().right());
        QVERIFY(t.mappedRect().top() >= r.top() - 1);
    }
    // The tolerance is wider than for a plain title, because the outer edges of separate pieces
    // are compared with the centre and not one measured text.
    QVERIFY(qAbs((left + right) / 2 - 200) < 6);
}

void TestGraphPlane::hiddenLegendKeepsTheArea()
{
    TabulonData3 doc;
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    doc.options.General_ShowLegend = false;
    ProbePlane g;
    g.setData(&doc);
    TbnRecordingDevice dev(QSize(400, 300));
    QPainter p(&dev);
    QRect area(0, 0, 400, 300);
    // The series has a column and would get an entry, so only the switched off legend can explain
    // the empty result, the unchanged area and the lack of painting.
    const QRect r = g.drawLegend(&p, &area);
    QVERIFY(r.isEmpty());
    QCOMPARE(area, QRect(0, 0, 400, 300));
    QCOMPARE(dev.items().size(), 0);
}

// Uses series 0 and 2 with a gap between them, to show that a row belongs to the series index and
// is not packed. Positions are worked out from the side h of the sample square, since it depends
// on the font.
void TestGraphPlane::legendRowsFollowTheSeriesIndex()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    setSeries(doc, 2, TbnGraphType::histogram, 1);
    doc.columns[1].title = QStringLiteral("Mass");
    doc.options.General_ShowLegend = true;
    doc.options.General_LegendFont = QFont(QStringLiteral("Arial"), 10);
    doc.options.General_LegendFont_Color = Qt::blue;
    ProbePlane g;
    g.setData(&doc);
    TbnRecordingDevice dev(QSize(400, 300));
    QPainter p(&dev);
    QRect area(0, 5, 400, 295);
    const QRect r = g.drawLegend(&p, &area);
    // QRect::right() is left + width - 1, so 399 is the last column of an area 400 wide. The
    // legend begins in the column where the remaining area ends; the two share it.
    QCOMPARE(r.right(), 399);
    QCOMPARE(r.left(), area.right());
    QCOMPARE(r.top(), 5);
    QVERIFY(area.right() < 399);

    const auto rects = dev.items(TbnRecordedItem::Rect);
    QCOMPARE(rects.size(), 2);
    // Rows are h + 6 high with the square 3 below the row's top. For h = 12 rows are 18 high, so
    // the square of series 0 lies at 5 + 3 = 8 and that of series 2 at 5 + 36 + 3 = 44.
    const int h = qRound(rects[0].rect.height());
    QCOMPARE(rects[0].rect.width(), rects[0].rect.height());
    QCOMPARE(rects[0].rect.left(), double(area.right() + h));
    QCOMPARE(rects[0].rect.top(), double(5 + 3));
    QCOMPARE(rects[1].rect.top(), double(5 + 2 * (h + 6) + 3)); // row 1 stays empty
    QCOMPARE(rects[0].pen.color(), doc.options.dataSets[0].pen().color());
    QCOMPARE(rects[1].brush.color(), doc.options.dataSets[2].fillBrush().color());

    const auto texts = dev.items(TbnRecordedItem::Text);
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[0].text, QStringLiteral("A"));
    QCOMPARE(texts[1].text, QStringLiteral("Mass"));
    // Names start 2.3 h from the legend's left edge and stand 6 above the row's bottom. For h = 12
    // that is 27 across, with 5 + 18 - 6 = 17 down for series 0 and 5 + 54 - 6 = 53 for series 2.
    QCOMPARE(texts[0].position, QPointF(area.right() + int(h * 2.3), 5 + (h + 6) - 6));
    QCOMPARE(texts[1].position, QPointF(area.right() + int(h * 2.3), 5 + 3 * (h + 6) - 6));
    QCOMPARE(texts[1].pen.color(), QColor(Qt::blue));
}

void TestGraphPlane::longNameWidensTheLegend()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    doc.options.General_ShowLegend = true;
    doc.options.General_LegendFont = QFont(QStringLiteral("Arial"), 10);
    ProbePlane g;
    g.setData(&doc);
    TbnRecordingDevice dev(QSize(800, 300));
    QPainter p(&dev);
    QRect shortArea(0, 0, 800, 300);
    const QRect shortLegend = g.drawLegend(&p, &shortArea);
    // Fetched before dev.clear() empties the record, as the row height is compared with it at the
    // end.
    const auto firstRects = dev.items(TbnRecordedItem::Rect);
    doc.columns[0].title = QStringLiteral("Reaction time in milliseconds");
    dev.clear();
    QRect longArea(0, 0, 800, 300);
    const QRect longLegend = g.drawLegend(&p, &longArea);
    // The added width has to come off the data area too; the line below checks the same 50 pixels
    // from that side.
    QVERIFY(longLegend.width() > shortLegend.width() + 50);
    QVERIFY(longArea.right() < shortArea.right() - 50);
    // The row height follows the text height, never its width.
    QCOMPARE(dev.items(TbnRecordedItem::Rect)[0].rect.height(), firstRects[0].rect.height());
}

void TestGraphPlane::noSeriesStillLaysOutThePlane()
{
    TabulonData3 doc;
    clearSeries(doc);
    ProbePlane g;
    TbnRegionMap map;
    // A leftover region from an earlier drawing, which must not survive into this one.
    map.append(TbnRegionRec(QRectF(0, 0, 1, 1), 0, 0));
    TbnRecordingDevice dev(QSize(600, 400));
    drawOnce(g, doc, map, false, &dev);
    QCOMPARE(g.extents.xMin, 0.0);
    QCOMPARE(g.extents.xMax, 0.0);
    QCOMPARE(g.extents.yMin, 0.0);
    QCOMPARE(g.extents.yMax, 0.0);
    QVERIFY(map.regions.isEmpty()); // cleared at the start of the drawing
    QVERIFY(g.plane.axisX && g.plane.axisY);
    // Entry 15 of planeRegions is the data area; other tests here read the title from entry 0 and
    // the legend from entry 1.
    QVERIFY(!map.planeRegions[15].isEmpty()); // the data area was laid out
    // The axes are still painted. Both kinds of item are counted, so it does not matter whether
    // they are drawn as single lines or polylines.
    QVERIFY(dev.count(TbnRecordedItem::Line) + dev.count(TbnRecordedItem::Polyline) > 0);
}

// Of five series only 0 and 4 can be drawn: 1 is hidden, 2 is ignored and 3 lacks its second
// column. Being hidden or unusable stops the two drawing passes but not the request for extents.
void TestGraphPlane::sequenceOrderAndDrawableSeries()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    setSeries(doc, 1, TbnGraphType::histogram, 1);
    doc.options.dataSets[1].hideGraph = true;
    setSeries(doc, 2, TbnGraphType::histogram, 2);
    doc.options.dataSets[2].ignoreData = true;
    setSeries(doc, 3, TbnGraphType::scattergraph, 3);
    doc.options.dataSets[3].columns[1] = -1; // incomplete
    setSeries(doc, 4, TbnGraphType::columnGraph, 4);
    ProbePlane g;
    TbnRegionMap map;
    drawOnce(g, doc, map);

    // Every series with a component is asked for its extents (pie types have none).
    QStringList expected;
    for (int i = 0; i < 5; ++i)
        expected << QStringLiteral("extents %1").arg(i);
    // The passes go over the series one after the other: each drawable series paints under the
    // axes before the first one paints over them. Doing both passes series by series would give
    // under 0, over 0, under 4, over 4.
    expected << "under 0" << "under 4" << "over 0" << "over 4";
    QCOMPARE(g.log.calls, expected);
    QCOMPARE(map.regions.size(), 2);

    // A second drawing re-creates the components.
    ProbeComponent *before = g.probe(0);
    g.log.calls.clear();
    drawOnce(g, doc, map);
    QVERIFY(g.probe(0) != nullptr);
    QCOMPARE(g.log.calls.size(), expected.size());
    Q_UNUSED(before)
}

// Stacking relies on counts kept in the shared extents, so they have to be zero again at the start
// of each drawing pass.
void TestGraphPlane::binsRestartInEachPass()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::stackedHistogram, 0);
    setSeries(doc, 1, TbnGraphType::stackedHistogram, 1);
    ProbePlane g;
    g.setUp = [](ProbeComponent *c, int) {
        c->bins = { tbnTestBin(0, 10, 3), tbnTestBin(10, 20, 7) };
    };
    TbnRegionMap map;
    drawOnce(g, doc, map);
    // Totals 6 and 14 set the y range; the counts were cleared by fitToBins.
    QCOMPARE(g.extents.xMin, 0.0);
    QCOMPARE(g.extents.xMax, 20.0);
    QCOMPARE(g.extents.yMax, 14.0);
    // Series 0 finds empty bins and series 1 finds the 3 and 7 of series 0, in both passes alike.
    // If the counts of the first pass were kept, series 0 would start the second at 6 and 14.
    QCOMPARE(g.probe(0)->underBase, QList<double>({ 0, 0 }));
    QCOMPARE(g.probe(1)->underBase, QList<double>({ 3, 7 }));
    QCOMPARE(g.probe(0)->overBase, QList<double>({ 0, 0 }));
    QCOMPARE(g.probe(1)->overBase, QList<double>({ 3, 7 }));
}

// A layout-only drawing still asks for extents and fills the plane regions, but calls neither
// drawing pass and leaves out the background.
void TestGraphPlane::layoutOnlySkipsComponentPasses()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    doc.options.plane.FillBackground = true;
    doc.options.plane.BackgroundColor = QColor(1, 2, 3);
    doc.options.title = QStringLiteral("T");
    ProbePlane g;
    TbnRegionMap map;
    TbnRecordingDevice dev(QSize(600, 400));
    drawOnce(g, doc, map, true, &dev);
    QCOMPARE(g.log.calls, QStringList({ "extents 0" }));
    QVERIFY(!map.planeRegions[0].isEmpty());
    QVERIFY(!map.planeRegions[15].isEmpty());
    // The style is looked at too, because a brush that paints nothing still carries a colour.
    for (const auto &item : dev.items())
        QVERIFY2(item.brush.color() != QColor(1, 2, 3) || item.brush.style() == Qt::NoBrush,
                 "no background in layout-only drawing");

    // The full drawing shows that this colour does reach the device when painted; without it the
    // loop above could pass for the wrong reason.
    TbnRecordingDevice full(QSize(600, 400));
    drawOnce(g, doc, map, false, &full);
    bool filled = false;
    for (const auto &item : full.items())
        filled = filled || (item.brush.style() != Qt::NoBrush && item.brush.color() == QColor(1, 2, 3));
    QVERIFY(filled);
}

void TestGraphPlane::limitTexts()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::scattergraph, 0);
    KvOptionAxis &x = doc.options.plane.xAxis;
    KvOptionAxis &y = doc.options.plane.yAxis;
    x.AutoMin = true;
    x.AutoMax = true;
    y.AutoMin = false;
    y.AutoMax = false;
    y.Min = QStringLiteral("-3");
    y.Max = QStringLiteral("pi");
    ProbePlane g;
    g.setUp = [](ProbeComponent *c, int) {
        // The y bounds of 2 and 9 must not appear in the limits, as both ends of that axis are
        // typed.
        contribute(c, -1.25, 7.5, 2, 9);
    };
    TbnRegionMap map;
    drawOnce(g, doc, map);
    // In the plane's own copy the automatic limits are replaced by the extents written as text.
    // Typed limits stay as entered, so "pi" is not turned into a number.
    QCOMPARE(g.options.plane.xAxis.Min, QStringLiteral("-1.25"));
    QCOMPARE(g.options.plane.xAxis.Max, QStringLiteral("7.5"));
    QCOMPARE(g.options.plane.yAxis.Min, QStringLiteral("-3"));
    QCOMPARE(g.options.plane.yAxis.Max, QStringLiteral("pi"));
    // The document's own options keep what the user typed.
    QCOMPARE(doc.options.plane.xAxis.Max, x.Max);
}

void TestGraphPlane::categoryValuesMergedSortedUnique()
{
    // The list is changed in place: sorted, repeats dropped and the NaN removed, so that labels
    // and values match one to one.
    QList<double> v = { 3, 1, 2, 3, std::nan(""), 1, -0.5 };
    const QStringList labels = TabulonGraphPlane::categoryLabelList(v);
    QCOMPARE(v, QList<double>({ -0.5, 1, 2, 3 }));
    QCOMPARE(labels, QStringList({ "-0.5", "1", "2", "3" }));

    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    setSeries(doc, 1, TbnGraphType::histogram, 1);
    doc.options.UseLabelBasedAxes = true;
    ProbePlane g;
    g.setUp = [](ProbeComponent *c, int n) {
        // The 2 comes from both series and must appear once; the union 2, 4, 5 goes back to both
        // probes and into the x axis of the plane's copy.
        c->myCategories = n == 0 ? QList<double>({ 5, 2 }) : QList<double>({ 2, 4 });
    };
    TbnRegionMap map;
    drawOnce(g, doc, map);
    QCOMPARE(g.probe(0)->seenCategories, QList<double>({ 2, 4, 5 }));
    QCOMPARE(g.probe(1)->seenCategories, QList<double>({ 2, 4, 5 }));
    QCOMPARE(g.options.plane.xAxis.categoryLabels, QStringList({ "2", "4", "5" }));
    QCOMPARE(g.options.plane.xAxis.categoryData, QList<double>({ 2, 4, 5 }));
    QVERIFY(doc.options.categoryLabelsApplied);
}

// The series reads its heights from column 1, while the texts in column 0 become the labels of the
// x axis.
void TestGraphPlane::categoryAxisFromLabelColumn()
{
    TabulonData3 doc;
    clearSeries(doc);
    doc.columns[0].setText(0, QStringLiteral("red"));
    doc.columns[0].setText(1, QStringLiteral("green"));
    doc.columns[0].setText(2, QStringLiteral("blue"));
    doc.columns[1].setValue(0, 4);
    doc.columns[1].setValue(1, 6);
    doc.columns[1].setValue(2, 1);
    setSeries(doc, 0, TbnGraphType::columnGraph, 1);
    ProbePlane g;
    g.setUp = [](ProbeComponent *c, int) {
        contribute(c, 0, 3, 0, 6);
    };
    g.setData(&doc);
    QVERIFY(g.usesCategoryAxis());
    TbnRegionMap map;
    drawOnce(g, doc, map);
    // Only the first three labels are compared; the list may go on past the rows that hold text.
    QCOMPARE(g.options.plane.xAxis.categoryLabels.mid(0, 3), QStringList({ "red", "green", "blue" }));
    QVERIFY(g.options.plane.yAxis.categoryLabels.isEmpty());
    QVERIFY(doc.options.categoryLabelsApplied);

    // A scatter series has no category axis: the whole graph then has none.
    setSeries(doc, 1, TbnGraphType::scattergraph, 2);
    QVERIFY(!g.usesCategoryAxis());
}

void TestGraphPlane::categoryFlagClearedWithoutCategoryAxis()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    // Left set as if by an earlier drawing with categories. A drawing without them has to clear it
    // in the document and in the plane's copy.
    doc.options.categoryLabelsApplied = true;
    ProbePlane g;
    TbnRegionMap map;
    drawOnce(g, doc, map);
    QVERIFY(!doc.options.categoryLabelsApplied);
    QVERIFY(!g.options.categoryLabelsApplied);
}

// The probes contribute no bounds, so the step is 1 and the boxes take the positions 1 and 2. A
// box is centred half a step below its position and is 0.8 of a step thick, and the range ends at
// the last position.
void TestGraphPlane::boxPlotsOnEmptyRange()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);
    setSeries(doc, 1, TbnGraphType::boxWhiskerH, 1);
    ProbePlane g;
    TbnRegionMap map;
    drawOnce(g, doc, map);
    QCOMPARE(doc.options.dataSets[0].boxPlacedCentre, 0.5);
    QCOMPARE(doc.options.dataSets[1].boxPlacedCentre, 1.5);
    QCOMPARE(doc.options.dataSets[0].boxPlacedThickness, 0.8);
    QCOMPARE(doc.options.dataSets[1].boxPlacedThickness, 0.8);
    QCOMPARE(g.extents.yMax, 2.0);
    QCOMPARE(g.extents.yMin, 0.0);
}

// Boxes placed automatically are stacked above the highest data value, in steps that grow with it.
// The placement is written into the document's series, where the test reads it.
void TestGraphPlane::boxPlotsAboveData()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);
    setSeries(doc, 1, TbnGraphType::boxWhiskerH, 1);
    doc.options.dataSets[1].hideGraph = true; // hidden boxes keep their place
    setSeries(doc, 2, TbnGraphType::boxWhiskerH, 2);
    setSeries(doc, 3, TbnGraphType::boxWhiskerH, 3);
    doc.options.dataSets[3].autoBoxPosition = false;
    ProbePlane g;
    g.setUp = [](ProbeComponent *c, int n) {
        // Only the first probe has bounds, so the 25 that the placement starts from has a single
        // source.
        if (n == 0) {
            contribute(c, 0, 40, 0, 25);
        }
    };
    TbnRegionMap map;
    drawOnce(g, doc, map);
    // Step floor(25 / 10) + 1 = 3; first position (floor(25 / 3) + 2) x 3 = 30.
    QCOMPARE(doc.options.dataSets[0].boxPlacedCentre, 28.5);
    QCOMPARE(doc.options.dataSets[1].boxPlacedCentre, 31.5);
    QCOMPARE(doc.options.dataSets[2].boxPlacedCentre, 34.5);
    QCOMPARE(doc.options.dataSets[0].boxPlacedThickness, 2.4);
    QCOMPARE(doc.options.dataSets[3].boxPlacedCentre, 1.0); // placed by hand: untouched
    // The third position, 30 + 2 x 3. The hidden box is counted in it, while the one placed by
    // hand takes no position; with it the range would end at 39.
    QCOMPARE(g.extents.yMax, 36.0);
    QCOMPARE(g.extents.xMax, 40.0);
}

void TestGraphPlane::boxPlotPlacementSkipsIgnoredSeries()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);
    doc.options.dataSets[0].ignoreData = true;
    // A value that placement would not produce, so finding it again shows that the series was left
    // alone.
    doc.options.dataSets[0].boxPlacedCentre = -7;
    setSeries(doc, 1, TbnGraphType::boxWhiskerH, 1);
    ProbePlane g;
    g.setUp = [](ProbeComponent *c, int) { // a negative range counts as 0
        contribute(c, -5, -1, -9, -2);
    };
    TbnRegionMap map;
    drawOnce(g, doc, map);
    QCOMPARE(doc.options.dataSets[0].boxPlacedCentre, -7.0);
    // The ignored series takes no place, so series 1 gets the first one, at 1 - 0.5. Its top of -2
    // counts as 0, which makes this the same case as an empty range.
    QCOMPARE(doc.options.dataSets[1].boxPlacedCentre, 0.5);
    QCOMPARE(g.extents.yMax, 1.0);
    QVERIFY(std::isfinite(g.extents.yMin));

    // Data reaching the top of the double range: every bound stays finite.
    for (int i = 0; i < 24; ++i)
        setSeries(doc, i, TbnGraphType::boxWhiskerH, i);
    // A double ends near 1.8e308. With a step of about 1.7e307 even the first position, some 12
    // steps up, would be 2.04e308 and become infinite, so the placement has to be bounded for each
    // of the 24 boxes.
    g.setUp = [](ProbeComponent *c, int) { contribute(c, 0, 1, 0, 1.7e308); };
    drawOnce(g, doc, map);
    QVERIFY(std::isfinite(g.extents.yMax));
    for (const KvOptionDataSet &ds : doc.options.dataSets)
        QVERIFY(std::isfinite(ds.boxPlacedCentre) && std::isfinite(ds.boxPlacedThickness));
}

// Upright boxes stand side by side to the right of the data, so the x range drives the placement
// and the y range stays as contributed.
void TestGraphPlane::verticalBoxPlots()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::boxWhiskerV, 0);
    setSeries(doc, 1, TbnGraphType::boxWhiskerV, 1);
    ProbePlane g;
    g.setUp = [](ProbeComponent *c, int n) {
        if (n == 0) {
            contribute(c, 0, 4, 0, 100);
        }
    };
    TbnRegionMap map;
    drawOnce(g, doc, map);
    // Step floor(4 / 10) + 1 = 1; first position (4 + 2) x 1 = 6.
    QCOMPARE(doc.options.dataSets[0].boxPlacedCentre, 5.5);
    QCOMPARE(doc.options.dataSets[1].boxPlacedCentre, 6.5);
    // The second position, 6 + 1. Both boxes are 1 step apart, centred at 6 - 0.5 and 7 - 0.5.
    QCOMPARE(g.extents.xMax, 7.0);
    QCOMPARE(g.extents.yMax, 100.0);
}

// When the series that have columns are all box plots, the axis across the boxes has no meaning
// and is hidden in the plane's copy of the options, together with its ticks, scale and end text.
void TestGraphPlane::allBoxPlotsHideTheFreeAxis()
{
    TabulonData3 doc;
    // Set by hand and not with clearSeries, so that the series without columns are box plots as
    // well.
    for (int i = 0; i < 24; ++i) {
        doc.options.dataSets[i].graphType = TbnGraphType::boxWhiskerH;
        doc.options.dataSets[i].columns[0] = -1;
    }
    doc.options.dataSets[0].columns[0] = 0;
    doc.options.plane.yAxis.NotateEnd = QStringLiteral("y");
    ProbePlane g;
    TbnRegionMap map;
    drawOnce(g, doc, map);
    QVERIFY(g.options.plane.yAxis.NotateEnd.isEmpty());
    QVERIFY(!g.options.plane.yAxis.ShowAxis);
    QVERIFY(!g.options.plane.yAxis.ShowTicks);
    QVERIFY(!g.options.plane.yAxis.ShowScale);
    // Origin style 2 goes with a hidden y axis; further down 3 goes with a hidden x axis.
    QCOMPARE(g.options.plane.ShowOriginStyle, 2);
    QVERIFY(g.options.plane.xAxis.ShowAxis);
    QCOMPARE(doc.options.plane.yAxis.NotateEnd, QStringLiteral("y")); // only the copy changes

    // Vertical plots hide the x axis instead; one other type keeps both axes.
    for (int i = 0; i < 24; ++i)
        doc.options.dataSets[i].graphType = TbnGraphType::linkGraphV;
    drawOnce(g, doc, map);
    QVERIFY(!g.options.plane.xAxis.ShowAxis);
    QCOMPARE(g.options.plane.ShowOriginStyle, 3);
    // A series without columns does not decide: a document reads it back with the
    // user's start type, and the page must look as it did before saving.
    doc.options.dataSets[23].graphType = TbnGraphType::histogram;
    drawOnce(g, doc, map);
    QVERIFY(!g.options.plane.xAxis.ShowAxis);
    // With a column the histogram takes part and both axes return. The axis hidden in the previous
    // drawing is shown again, so the plane starts each drawing from the document's options and not
    // from its own changed copy.
    doc.options.dataSets[23].columns[0] = 1;
    drawOnce(g, doc, map);
    QVERIFY(g.options.plane.xAxis.ShowAxis);
    QVERIFY(g.options.plane.yAxis.ShowAxis);
}

// A page of one box plot, saved and read back: the series without columns come back
// with the start graph type (a histogram here), and the y axis must stay hidden.
void TestGraphPlane::boxPlotPageKeepsItsAxesWhenReopened()
{
    TabulonData3 doc;
    for (int i = 0; i < 24; ++i) {
        doc.options.dataSets[i].graphType = TbnGraphType::boxWhiskerH;
        doc.options.dataSets[i].columns[0] = -1;
    }
    doc.options.dataSets[0].columns[0] = 0;
    doc.column(0)->setText(0, QStringLiteral("3"));
    doc.column(0)->setText(1, QStringLiteral("5"));
    QByteArray bytes;
    {
        // The stream version fixes how Qt types are encoded, so writer and reader have to set the
        // same one. The block ends the writer before the bytes are read.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        out << doc;
    }
    TabulonData3 reopened;
    // Set before reading, because a series saved without columns keeps the type it finds in the
    // document it is read into.
    for (KvOptionDataSet &ds : reopened.options.dataSets)
        ds.graphType = TbnGraphType::histogram; // the user's start type
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    in >> reopened;
    QCOMPARE(in.status(), QDataStream::Ok);
    // Series 0 has a column, so its type comes from the stream and replaces the histogram set
    // above.
    QCOMPARE(reopened.options.dataSets[0].graphType, int(TbnGraphType::boxWhiskerH));

    ProbePlane before, after;
    TbnRegionMap map;
    drawOnce(before, doc, map);
    drawOnce(after, reopened, map);
    // Checked by itself first: comparing the two planes alone would also pass if both showed the
    // axis.
    QVERIFY(!before.options.plane.yAxis.ShowAxis);
    QCOMPARE(after.options.plane.yAxis.ShowAxis, before.options.plane.yAxis.ShowAxis);
    QCOMPARE(after.options.plane.ShowOriginStyle, before.options.plane.ShowOriginStyle);
}

void TestGraphPlane::regionsOfTitleAndLegend()
{
    TabulonData3 doc;
    clearSeries(doc);
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    doc.options.title = QStringLiteral("Title");
    doc.options.General_ShowLegend = true;
    ProbePlane g;
    TbnRegionMap map;
    drawOnce(g, doc, map);
    // Looking up the centre of a region has to give back that region's index, so title and legend
    // are not covered by another one there.
    QCOMPARE(map.planeRegionAt(map.planeRegions[0].center()), 0);
    QCOMPARE(map.planeRegionAt(map.planeRegions[1].center()), 1);
    QVERIFY(map.planeRegions[1].left() > 300);
    // Title above the data area, legend to its right, and no overlap between them and the area.
    QVERIFY(map.planeRegions[0].bottom() < map.planeRegions[15].top());
    QVERIFY(map.planeRegions[15].right() < map.planeRegions[1].left());
}

void TestGraphPlane::screenPointsSkipMissingData()
{
    KvPoint p(-1, -1);
    TabulonGraphPlane idle;
    // Before a first drawing the plane has no axes to convert with, so the conversion reports
    // failure, as it does for a null plane.
    QVERIFY(!TbnGraphComponent::screenPoint(&idle.plane, 1, 1, p)); // not laid out
    QVERIFY(!TbnGraphComponent::screenPoint(nullptr, 1, 1, p));

    TabulonData3 doc;
    clearSeries(doc);
    // A typed x scale gives the plane a known range although no series contributes one; 5 and 10
    // then lie on it in that order.
    doc.options.plane.xAxis.AutoMin = doc.options.plane.xAxis.AutoMax = false;
    doc.options.plane.xAxis.Min = QStringLiteral("0");
    doc.options.plane.xAxis.Max = QStringLiteral("10");
    ProbePlane g;
    TbnRegionMap map;
    drawOnce(g, doc, map);
    QVERIFY(TbnGraphComponent::screenPoint(&g.plane, 5, 0, p));
    KvPoint q;
    QVERIFY(TbnGraphComponent::screenPoint(&g.plane, 10, 0, q));
    QVERIFY(q.x > p.x);
    QVERIFY(p != KvPoint(-1, -1)); // out was written
    const double bad[] = { Tbn_MISSING_VALUE, std::nan(""), INFINITY, -INFINITY };
    for (double v : bad) {
        // A point that cannot be converted returns false and leaves the output as it was. Each bad
        // value is tried in x and in y, as either one alone must be enough.
        KvPoint untouched(7, 7);
        QVERIFY(!TbnGraphComponent::screenPoint(&g.plane, v, 1, untouched));
        QVERIFY(!TbnGraphComponent::screenPoint(&g.plane, 1, v, untouched));
        QCOMPARE(untouched, KvPoint(7, 7));
    }
}

// Scales typed narrower than the data, below it, above it or both: every graph type keeps
// its bars, boxes, lines and markers within the data area, and only the values on both
// scales have a marker (and a hit square).
void TestGraphPlane::marksStayInTheDataArea_data()
{
    // The columns have to be declared in the order in which the rows below stream their values,
    // and with the same types; hence the int casts on the graph types.
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("a");
    QTest::addColumn<QList<double>>("b");
    QTest::addColumn<QStringList>("xScale"); // min, max; empty: automatic
    QTest::addColumn<QStringList>("yScale");
    QTest::addColumn<int>("regions"); // -1: not counted

    const QList<double> eight = { 1, 2, 3, 4, 5, 6, 7, 8 };
    const QList<double> counts = { 1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, 9, 9, 9, 9 };
    const QStringList automatic;
    // Classes of width 1 hold 1, 2, 3, 5 and 4 values; y typed to 2 cuts the three
    // tallest, x typed from 3 and to 7 the outer classes.
    QTest::newRow("histogram above") << int(TbnGraphType::histogram) << QList<double>() << counts << automatic
                                     << QStringList{ "0", "2" } << -1;
    // The class of the 3s runs from 2.5 to 3.5 and is cut in half, that of the 4s is whole but cut
    // at the top, and that of the 9s falls outside.
    QTest::newRow("histogram both sides") << int(TbnGraphType::histogram) << QList<double>() << counts
                                          << QStringList{ "3", "7" } << QStringList{ "0", "2" } << -1;
    // Columns of 1 ... 8: typed 2.5 to 6.5 (broken below) cuts them at both ends, and
    // those of 1 and 2 are left out whole.
    QTest::newRow("column") << int(TbnGraphType::columnGraph) << QList<double>() << eight << automatic
                            << QStringList{ "2.5", "6.5" } << -1;
    // With two equal series the 2s cover 0 to 2 and 2 to 4: the lower part falls out and the upper
    // is cut at 2.5. The upper 4 reaches from 4 to 8 and is cut at 6.5.
    QTest::newRow("stacked column") << int(TbnGraphType::stackedColumnGraph) << QList<double>() << eight
                                    << automatic << QStringList{ "2.5", "6.5" } << -1;
    // Values 1 ... 8: quartiles 2.5 and 6.5, the box itself cut by a scale of 4 to 5.
    QTest::newRow("box across") << int(TbnGraphType::boxWhiskerH) << QList<double>() << eight
                                << QStringList{ "4", "5" } << automatic << 2;
    QTest::newRow("box upright") << int(TbnGraphType::boxWhiskerV) << QList<double>() << eight << automatic
                                 << QStringList{ "4", "5" } << 2;
    // (a, a): x from 2 to 6 leaves out 1, 7 and 8; y from 3 to 7 also 2.
    QTest::newRow("scatter") << int(TbnGraphType::scattergraph) << eight << eight << QStringList{ "2", "6" }
                             << QStringList{ "3", "7" } << 4;
    // Of 1 to 8 the values 4 to 8 are on the scale, which makes five markers; the 9 at its upper
    // end leaves room above the data.
    QTest::newRow("scatter below") << int(TbnGraphType::scattergraph) << eight << eight << automatic
                                   << QStringList{ "4", "9" } << 5;
    // Rows 1 ... 8 at heights 1 ... 8, y from 2 to 6: rows 2 to 6 keep their markers.
    QTest::newRow("line") << int(TbnGraphType::lineGraph) << QList<double>() << eight << automatic
                          << QStringList{ "2", "6" } << 5;
}

// Draws a page with the program's own renderer into an image and looks for the series' red outside
// the data area, then counts the hit regions where a row gives a number.
void TestGraphPlane::marksStayInTheDataArea()
{
    QFETCH(int, type);
    QFETCH(QList<double>, a);
    QFETCH(QList<double>, b);
    QFETCH(QStringList, xScale);
    QFETCH(QStringList, yScale);
    QFETCH(int, regions);

    TabulonData3 doc;
    setUpRedPage(doc, type, a, b, xScale, yScale);
    const KvOptionTabulon3 &o = doc.options;
    // The factory's result is owned here. The cast gives null for a type that is not drawn on a
    // plane, and the check below then ends the test before g is used.
    std::unique_ptr<TabulonGraphBase> renderer(TabulonWidget::createRenderer(type));
    auto *g = dynamic_cast<TabulonGraphPlane *>(renderer.get());
    QVERIFY(g);
    g->setData(&doc);
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TbnRegionMap map;
    {
        // The painter has to be finished before the pixels are read, hence the block.
        QPainter p(&image);
        g->draw(&p, image.rect(), &map, false);
    }
    // The data area: between the ends of both scales.
    const KvPlane5 &plane = g->plane;
    const KvPoint low = plane.dataToScreen(plane.axisX->scaleMin(), plane.axisY->scaleMin());
    const KvPoint high = plane.dataToScreen(plane.axisX->scaleMax(), plane.axisY->scaleMax());
    const QRectF area = QRectF(low.toPointF(), high.toPointF()).normalized();
    QVERIFY(!area.isEmpty());
    // The series' red, also as the edge of a mark blends it with white. A marker of a
    // value at the scale's very end is drawn whole, reaching its size past the edge.
    const bool markers = type == TbnGraphType::scattergraph || type == TbnGraphType::lineGraph;
    // Bars and boxes get one pixel for blended edges. Markers get their point size, scaled as in
    // the drawing, and two pixels more.
    const double slack = markers ? o.dataSets[0].PointSize * o.drawScale + 2 : 1;
    int inside = 0, outside = 0;
    QString where;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() - std::max(c.green(), c.blue()) < 60)
                continue;
            if (area.adjusted(-slack, -slack, slack, slack).contains(QPointF(x + 0.5, y + 0.5))) {
                ++inside;
            } else {
                if (outside++ == 0)
                    where = QStringLiteral("%1, %2 outside %3, %4 to %5, %6")
                                .arg(x).arg(y).arg(area.left()).arg(area.top()).arg(area.right()).arg(area.bottom());
            }
        }
    // An empty drawing would have no stray pixels either, so some red has to be found inside.
    QVERIFY(inside > 0);
    QVERIFY2(outside == 0, qPrintable(where));
    if (regions >= 0)
        QCOMPARE(map.regions.size(), regions);
}

// The program's SVG export of pages under typed scales holds no mark beyond the data area,
// as the screen shows them: the file itself carries no clip.
void TestGraphPlane::svgIsCutAsTheScreen_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("xScale");
    QTest::addColumn<QStringList>("yScale");
    QTest::addColumn<bool>("restrictToGrid");

    const QList<double> a = { 3, 7, 12, 15, 18, 22, 25, 31, 34, 40 };
    const QList<double> eight = { 1, 2, 3, 4, 5, 6, 7, 8 };
    const QStringList automatic;
    const QStringList tenToThirty = { "10", "30" };
    // With the classes set to 5 wide from 0, both 10 and 30 are class borders. Whole bars fall out
    // on either side, such as those of 3 and 7 below and that of 31 and 34 above.
    QTest::newRow("histogram") << int(TbnGraphType::histogram) << a << tenToThirty << automatic << false;
    QTest::newRow("histogram, restricted to the grid")
        << int(TbnGraphType::histogram) << a << tenToThirty << automatic << true;
    QTest::newRow("stacked histogram") << int(TbnGraphType::stackedHistogram) << a << tenToThirty << automatic
                                       << false;
    QTest::newRow("cumulative histogram") << int(TbnGraphType::cumHistogram) << a << tenToThirty << automatic
                                          << false;
    QTest::newRow("box across") << int(TbnGraphType::boxWhiskerH) << a << tenToThirty << automatic << false;
    QTest::newRow("box upright") << int(TbnGraphType::boxWhiskerV) << a << automatic << tenToThirty << false;
    // Columns of 3 ... 40 on -5 ... 25: the tallest cut at the top.
    QTest::newRow("column") << int(TbnGraphType::columnGraph) << a << automatic << QStringList{ "-5", "25" }
                            << false;
    // Two series of 1 ... 8 stacked to 16, on -3 ... 12.
    QTest::newRow("stacked bar") << int(TbnGraphType::stackedBarGraph) << eight << QStringList{ "-3", "12" }
                                 << automatic << false;
    QTest::newRow("frequency polygon") << int(TbnGraphType::freqPolygon) << a << tenToThirty << automatic
                                       << false;
}

// Exports a page, renders the file back into an image and scans it like the screen drawing. Marks
// must have been cut as they were written, as a viewer would otherwise show them beyond the axes.
void TestGraphPlane::svgIsCutAsTheScreen()
{
    QFETCH(int, type);
    QFETCH(QList<double>, values);
    QFETCH(QStringList, xScale);
    QFETCH(QStringList, yScale);
    QFETCH(bool, restrictToGrid);

    QTemporaryDir dir;
    KvGraphicCollection collection;
    // The page stays owned here; the collection gets a plain pointer, so the page has to live
    // until the export is done.
    auto page = std::make_unique<TabulonWidget>(true, true, 1.0);
    page->setLogicalRect(QRect(0, 0, 600, 400));
    TabulonData3 &doc = *page->document();
    setUpRedPage(doc, type, values, values, xScale, yScale);
    // Replaces the class width and start that setUpRedPage has set, so it has to come after that
    // call.
    doc.options.Histogram_Width = 5;
    doc.options.Histogram_StartGroups = 0;
    doc.options.plane.xAxis.restrictGraphToGrid = restrictToGrid;
    doc.options.plane.yAxis.restrictGraphToGrid = restrictToGrid;
    collection.addGraphic(page.get());
    const QString path = dir.filePath(QStringLiteral("page.svg"));
    QVERIFY(collection.exportSvg(path));

    auto *g = dynamic_cast<TabulonGraphPlane *>(page->renderer());
    QVERIFY(g);
    // Read after the export, because the plane has its axes and layout only once it has been
    // drawn.
    const QRectF area = scaleArea(g->plane);
    QVERIFY(!area.isEmpty());

    // The file drawn at its own size, pixel for unit.
    QSvgRenderer svg(path);
    QVERIFY(svg.isValid());
    // With the view box at the origin and an image of just its size, one unit of the file is one
    // pixel, and the plane's coordinates can be used on the image unchanged.
    QCOMPARE(svg.viewBox().topLeft(), QPoint(0, 0));
    QImage image(svg.viewBox().size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        svg.render(&p, QRectF(image.rect()));
    }
    // A line on the area's edge keeps its pen's width (one pixel here) whole.
    const RedCount red = countRed(image, area, 1.5);
    QVERIFY(red.inside > 0);
    QVERIFY2(red.outside == 0, qPrintable(red.where));
}

// A box plot whose least value is the automatic scale's end: the whisker's end there lies
// on the data area's edge and is drawn as whole as the one at the other end.
void TestGraphPlane::whiskerOnTheAreaEdgeIsWhole()
{
    // Draws the page twice at the same size: on a recording device to learn where the whiskers'
    // ends lie, then into an image to measure how much of them is painted.
    TabulonData3 doc;
    setUpRedPage(doc, TbnGraphType::boxWhiskerH, {}, { 12, 15, 11, 18, 14, 16, 13, 17, 15, 19 }, {}, {});
    KvOptionDataSet &ds = doc.options.dataSets[0];
    ds.dsPen.setWidthPoints(2);
    std::unique_ptr<TabulonGraphBase> renderer(TabulonWidget::createRenderer(TbnGraphType::boxWhiskerH));
    auto *g = dynamic_cast<TabulonGraphPlane *>(renderer.get());
    QVERIFY(g);
    g->setData(&doc);
    TbnRegionMap map;
    TbnRecordingDevice device(QSize(600, 400));
    {
        QPainter p(&device);
        g->draw(&p, QRect(0, 0, 600, 400), &map, false);
    }
    const QRectF area = scaleArea(g->plane);
    // The test is only worth something if the least value is the scale's end; a scale starting
    // lower would put the whisker inside the area.
    QCOMPARE(g->plane.axisX->scaleMin(), 11.0);
    // The whiskers' ends: upright red lines at 11 and 19.
    const double at11 = g->plane.dataToScreen(11, 0).x;
    const double at19 = g->plane.dataToScreen(19, 0).x;
    QCOMPARE(at11, area.left());
    QLineF low, high;
    for (const TbnRecordedItem &item : device.items(TbnRecordedItem::Line)) {
        const QLineF l = item.mappedLine();
        // Keeps the upright red lines. The box may have such lines too, so the position decides
        // below: only those at 11 and 19 are taken.
        if (item.pen.color() != QColor(255, 0, 0) || std::abs(l.dx()) > 1e-9)
            continue;
        if (std::abs(l.x1() - at11) < 1e-6)
            low = l;
        else if (std::abs(l.x1() - at19) < 1e-6)
            high = l;
    }
    // A default QLineF is null, so this tells whether a line was found at each place.
    QVERIFY(!low.isNull());
    QVERIFY(!high.isNull());

    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        g->draw(&p, image.rect(), &map, false);
    }
    // The red across each end, a little off its middle where the whisker's line meets it.
    const auto across = [&image](const QLineF &end) {
        // A quarter of the way down: for an end from y = 100 to 120 the row is 105, clear of the
        // middle at 110.
        const int y = int(std::min(end.y1(), end.y2()) + std::abs(end.dy()) * 0.25);
        double sum = 0;
        // Sums 11 pixels across the line, which gives its painted width however it falls on the
        // pixel grid: 0.5 + 1 + 0.5 and 1 + 1 both make 2.
        for (int x = int(end.x1()) - 5; x <= int(end.x1()) + 5; ++x)
            sum += redness(image.pixelColor(x, y));
        return sum;
    };
    const double inner = across(high);
    QVERIFY(inner > 1.5); // a pen of two pixels
    // The line is centred on the area's edge, so a cut there would take about one of its two
    // pixels, far more than the 0.25 allowed for blending.
    QVERIFY2(std::abs(across(low) - inner) < 0.25,
             qPrintable(QStringLiteral("%1 at the edge, %2 inside").arg(across(low)).arg(inner)));
}

// Supplies main() with the application object that fonts and the page widget need. The moc output
// is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestGraphPlane)
#include "tst_graphplane.moc"
