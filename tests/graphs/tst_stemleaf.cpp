/*
 * Checks the stem-and-leaf renderer at three depths: the choice of stem unit and the label text by
 * direct calls, whole plots through a painter that records what is drawn, and rendered images,
 * reopening and mouse presses through a page widget. Most plot tests follow one path: clearPage
 * sets known options, setValues fills columns, a data set is pointed at a column, and drawPlot
 * turns the recorded texts, lines and regions into strings to compare. Those strings depend on the
 * drawing order, which is title, stems from last to first, then leaves in the order of their
 * regions. A change to that order in the renderer therefore has to be matched in drawPlot.
 */
#include <QtTest>

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>

#include <climits>
#include <cmath>
#include <limits>

#include "kvstemleafgraph.h"
#include "kvutilities.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbngraphtestdata.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbntestsupport.h"
#include "tbnuimanager.h"

namespace {

// setValues skips a row that equals this exactly, so the values after it keep their row numbers.
// Pass the constant itself, not a computed value.
const double none = Tbn_MISSING_VALUE; // a row left empty in a value list
const QColor textColour(200, 0, 0);
const QColor highlight0(0, 150, 0);
const QColor highlight1(0, 0, 220);

// A stem-and-leaf page without title or legend, with the plot's options at known
// values (one series, sorted, no rounding, no splitting, 12 stems).
void clearPage(TabulonData3 &doc)
{
    doc.options.title.clear();
    doc.options.General_ShowLegend = false;
    // Column -1 leaves a data set without data. Each test then assigns only the columns it needs,
    // and no other series can add stems or a second branch.
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = TbnGraphType::stemLeafPlot;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    }
    // The two highlight colours differ from each other and from the text colour, so a pen colour
    // alone tells which series a lit leaf belongs to.
    doc.options.dataSets[0].HighlightLineColor = highlight0;
    doc.options.dataSets[1].HighlightLineColor = highlight1;
    KvOptionTabulon3 &o = doc.options;
    o.StemLeaf_SortData = true;
    o.stemLeafSortLeft = true;
    o.StemLeaf_RoundLeaf = false;
    o.StemLeaf_AllowSplit = false;
    o.StemLeaf_High = QStringLiteral("H");
    o.StemLeaf_Low = QStringLiteral("L");
    o.StemLeaf_NumStems = 12;
    o.StemLeaf_Reverse = false;
    o.StemLeaf_Spaces = false;
    o.StemLeaf_FontColor = textColour;
}

// Writes the values as cell text with 15 significant digits, a capital E and no plus sign, so 1e20
// becomes "1E20". Skipped rows keep whatever the cell held before. The statistics are invalidated
// last, once every cell has its new text.
void setValues(TabulonData3 &doc, int column, const QList<double> &values)
{
    for (int row = 0; row < values.size(); ++row)
        if (values.at(row) != none)
            doc.columns[column].setText(row, QString::number(values.at(row), 'g', 15).toUpper().remove('+'));
    doc.columns[column].invalidateStatistics();
}

// The plot as it reads on the page: stems from the bottom up (label and mark), and per
// stem the leaves of each branch read from left to right, all joined with "|".
struct Plot
{
    QString stems;
    QString right;
    QString left;
    QVector<TbnRegionRec> regions;
    // Put back into ascending order, so index k matches g.stemLabels[k] and g.stemValues[k], also
    // when the plot is drawn reversed.
    QVector<TbnRecordedItem> stemItems;
    // In drawing order, parallel to regions: item i is the text of region i as long as every leaf
    // was written.
    QVector<TbnRecordedItem> leafItems;
    QVector<TbnRecordedItem> lines;
};

// Draws onto a recording device and rebuilds the readable plot from what was recorded. The graph
// is the caller's, so its work tables (stemCount, stemValues, the leaf widths) can still be
// checked after the call. The document is handed over again on each call, so one graph can be
// drawn repeatedly with changed options.
Plot drawPlot(KvStemLeafGraph &g, TabulonData3 &doc, bool layoutOnly = false, QSize size = QSize(800, 600))
{
    TbnRecordingDevice dev(size);
    TbnRegionMap map;
    {
        // The painter lives in its own block so that painting has ended before the recorded items
        // are read.
        QPainter p(&dev);
        g.setData(&doc);
        g.draw(&p, QRect(QPoint(0, 0), size), &map, layoutOnly);
    }
    Plot plot;
    plot.regions = map.regions;
    plot.lines = dev.items(TbnRecordedItem::Line);
    auto texts = dev.items(TbnRecordedItem::Text);
    // The title is the first text drawn. It has to go, or every stem and leaf index below would be
    // off by one.
    if (!doc.options.title.isEmpty() && !texts.isEmpty())
        texts.removeFirst();
    // With fewer texts than stems the indexing below would run out of range, so only the regions
    // and lines are returned and the strings stay empty.
    if (texts.size() < g.stemCount)
        return plot;
    // Stems are drawn from the last to the first.
    for (int i = 0; i < g.stemCount; ++i)
        plot.stemItems.prepend(texts.at(i));
    plot.leafItems = texts.mid(g.stemCount);

    QStringList stems, right, left;
    for (int k = 0; k < g.stemCount; ++k) {
        stems << plot.stemItems.at(k).text;
        right << QString();
        left << QString();
    }
    // One branch line means a single series, two mean back to back. With one line, data set 0 goes
    // to the right of the stems; with two it moves to the left and data set 1 takes the right.
    const bool backToBack = plot.lines.size() == 2;
    const double centre = g.stemCount ? plot.stemItems.at(0).mappedRect().center().x() : 0;
    // Leaves and regions are paired by index and the loop stops at the shorter list. A test that
    // needs a full pairing must compare the two sizes itself, as stemsAndLeaves does.
    for (int i = 0; i < plot.leafItems.size() && i < plot.regions.size(); ++i) {
        const TbnRegionRec &r = plot.regions.at(i);
        // The stem is the one whose row the leaf shares.
        int stem = 0;
        // Takes the stem whose top edge is nearest rather than equal, so small differences in
        // height between a label and a leaf region do not matter.
        for (int k = 1; k < g.stemCount; ++k)
            if (std::fabs(plot.stemItems.at(k).mappedRect().top() - r.bounds.top())
                < std::fabs(plot.stemItems.at(stem).mappedRect().top() - r.bounds.top()))
                stem = k;
        const bool onLeft = backToBack && r.dataSet == 0;
        if (onLeft) {
            // Left leaves are drawn from the stem outwards, so each later one stands further left
            // and is prepended. For 12 and 15 the texts "2" and "5" arrive in that order and read
            // "52" on the page.
            left[stem].prepend(plot.leafItems.at(i).text);
            // A leaf on the wrong side of the stems adds this marker to the string, so the
            // comparison with the expected text fails and shows which stem is affected.
            if (!(r.bounds.right() < centre))
                left[stem] += QStringLiteral("<misplaced>");
        } else {
            right[stem] += plot.leafItems.at(i).text;
            if (!(r.bounds.left() > centre))
                right[stem] += QStringLiteral("<misplaced>");
        }
    }
    // A stem without leaves leaves an empty part, so there is always one "|" fewer than stems:
    // three stems with an empty left branch give "||".
    plot.stems = stems.join(QLatin1Char('|'));
    plot.right = right.join(QLatin1Char('|'));
    plot.left = left.join(QLatin1Char('|'));
    return plot;
}

// Options of a plot row, as letters: s split stems, r rounding, p spaces, u unsorted
// right branch, v unsorted left branch.
void applyFlags(TabulonData3 &doc, const QString &flags)
{
    // Every option is assigned, not just those named, so an empty string also sets a known state:
    // no splitting, rounding or spaces, and both branches sorted. The letters u and v switch
    // sorting off, hence the negation.
    doc.options.StemLeaf_AllowSplit = flags.contains(QLatin1Char('s'));
    doc.options.StemLeaf_RoundLeaf = flags.contains(QLatin1Char('r'));
    doc.options.StemLeaf_Spaces = flags.contains(QLatin1Char('p'));
    doc.options.StemLeaf_SortData = !flags.contains(QLatin1Char('u'));
    doc.options.stemLeafSortLeft = !flags.contains(QLatin1Char('v'));
}

// Lets a table row list its leaves stem by stem, which keeps long runs of empty stems countable.
QString bars(const QStringList &parts)
{
    return parts.join(QLatin1Char('|'));
}

// Paints the page through the widget, not through a graph object directly. Callers read
// page.regionMap and page.rendererType() after this call, since the rendering brings them up to
// date.
QImage renderImage(TabulonWidget &page, QSize size = QSize(640, 480))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and both the colour search and the image comparison need
    // a fixed background.
    image.fill(Qt::white);
    QPainter p(&image);
    page.render(&p, image.rect());
    return image;
}

// Looks for one pixel within 40 of the colour in each channel, which allows for antialiased glyph
// edges. Pure black still differs from highlight1 by 220 in blue, so the two cannot be confused.
// Alpha is ignored.
bool holdsColour(const QImage &image, const QRect &r, const QColor &c)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            // A region may reach past the image, and pixelColor must not be asked for a position
            // outside it.
            if (!image.rect().contains(x, y))
                continue;
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= 40 && std::abs(p.green() - c.green()) <= 40
                && std::abs(p.blue() - c.blue()) <= 40)
                return true;
        }
    return false;
}

// Uses one position as local, window and global position, and reports the button as held as well.
// That describes a press; for a release the held buttons would have to leave it out.
QMouseEvent mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button)
{
    return QMouseEvent(type, pos, pos, pos, button, Qt::MouseButtons(button), Qt::NoModifier);
}

} // namespace

// QtTest runs each private slot as a test. The exceptions are init, which it calls before every
// test and every data row, and the _data slots, which fill the table that the test of the same
// name is run over.
class TestStemLeaf : public QObject
{
    Q_OBJECT
private slots:
    // Settings stored by one test or data row must not affect the next, so they are cleared before
    // each.
    void init() { TbnTest::clearSettings(); }

    void madeForStemLeafPages();
    void stemUnit_data();
    void stemUnit();
    void stemText_data();
    void stemText();
    void stemsAndLeaves_data();
    void stemsAndLeaves();
    void widthTablesHoldThePlacedLeaves();
    void maskedRowsTakeNoLeafNorWidth();
    void reversedOrderPutsTheSmallestStemOnTop();
    void layoutOnlyDrawsStemsAndLines();
    void leavesPastThePageKeepTheirRegions();
    void withoutAColumnOnlyTheTitle();
    void highlightedAndSelectedRowsUseTheHighlightColour();
    void renderedLeavesAndRoundTrip();
    void pressOnALeafGrabsItsRow();
};

// The factory hands out a base pointer that the test owns and deletes. The page has no axes to map
// to: points pass through snapToGrid and dataToScreen unchanged, and screenToData gives (0, 0) for
// the position tried here.
void TestStemLeaf::madeForStemLeafPages()
{
    QScopedPointer<TabulonGraphBase> g(TabulonWidget::createRenderer(TbnGraphType::stemLeafPlot));
    QVERIFY(qobject_cast<KvStemLeafGraph *>(g.data()));
    QVERIFY(!g->containsPoint(KvPoint(3, 4)));
    QCOMPARE(g->snapToGrid(KvPoint(3, 4), 5), KvPoint(3, 4));
    QCOMPARE(g->dataToScreen(KvPoint(3, 4)), KvPoint(3, 4));
    QVERIFY(!g->usesCategoryAxis());
    QCOMPARE(g->screenToData(QPointF(7, 8)), KvPoint(0, 0));
}

// Each row gives a range and the unit expected for it. The range is divided by k, the number of
// stems plus one, to get d, and the unit is the smallest power of ten that is not below d. With
// splitting, five times a power of ten is also a candidate, and halves says whether one was taken.
void TestStemLeaf::stemUnit_data()
{
    QTest::addColumn<int>("stems");
    QTest::addColumn<bool>("split");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("unit");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("halves");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One stem (k = 2) makes d half the range, so each boundary is reached exactly.
    struct Row { const char *name; int stems; bool split; double low, high, unit; int digits, power, second; bool halves; };
    // Example: 0 to 21 with one stem gives d = 21 / 2 = 10.5, just past 10, so the unit is 100, or
    // 50 when split. Power is the decimal place of the first leaf digit, one below the whole stem:
    // 1 for stems of 100, and also for the halves of 50. Equal or reversed ends have no usable d
    // and take unit 1 with power 0.
    const Row rows[] = {
        { "all equal", 12, false, 5, 5, 1, 1, 0, 0, false },
        { "all equal, split", 12, true, 5, 5, 1, 1, 0, 0, false },
        { "reversed range", 1, false, 9, 3, 1, 1, 0, 0, false },
        { "d = 0.0001", 1, false, 0, 0.0002, 0.0001, 1, -5, 0, false },
        { "d = 0.0001, split", 1, true, 0, 0.0002, 0.0001, 1, -5, 0, false },
        { "d above 0.0001", 1, false, 0, 0.00021, 0.001, 1, -4, 0, false },
        { "d above 0.0001, split", 1, true, 0, 0.00021, 0.0005, 1, -4, 0, true },
        { "d = 0.01", 1, false, 0, 0.02, 0.01, 1, -3, 0, false },
        { "d = 0.05, split", 1, true, 0, 0.1, 0.05, 1, -2, 0, true },
        { "d = 0.1", 1, false, 0, 0.2, 0.1, 1, -2, 0, false },
        { "d = 0.5, split", 1, true, 0, 1, 0.5, 1, -1, 0, true },
        { "d = 1", 1, false, 0, 2, 1, 1, -1, 0, false },
        { "d = 1, split", 1, true, 0, 2, 1, 1, -1, 0, false },
        { "d above 1", 1, false, 0, 2.5, 10, 1, 0, 0, false },
        { "d above 1, split", 1, true, 0, 2.5, 5, 1, 0, 0, true },
        { "d = 10", 1, false, 0, 20, 10, 1, 0, 0, false },
        { "d = 10, split", 1, true, 0, 20, 10, 1, 0, 0, false },
        { "d above 10", 1, false, 0, 21, 100, 2, 1, 0, false },
        { "d above 10, split", 1, true, 0, 21, 50, 2, 1, 0, true },
        { "d = 100", 1, false, -100, 100, 100, 2, 1, 0, false },
        { "d = 100, split", 1, true, -100, 100, 100, 2, 1, 0, false },
        // Past 100 the units go on in tens (and fives between them when split), with the
        // two digits below the stem's as leaves: 1000 takes hundreds and tens.
        { "d above 100", 1, false, 0, 201, 1000, 2, 2, 1, false },
        { "d above 100, split", 1, true, 0, 201, 500, 2, 2, 1, true },
        // Ten country populations, 1285000000 / 13 = 98846153.8: stems of 1e8, leaves of
        // ten and one million.
        { "populations", 12, false, 127000000, 1412000000, 1e8, 2, 7, 6, false },
        { "1.2e12..3e12, split", 3, true, 1.2e12, 3e12, 5e11, 2, 11, 10, true },
        // Below 0.0001: millionths (0.000075 / 13 = 5.8e-6) and smaller.
        { "millionths", 12, false, 0.000012, 0.000087, 0.00001, 1, -6, 0, false },
        { "5e-10, split", 1, true, 0, 1e-9, 5e-10, 1, -10, 0, true },
        // Decimal ends whose difference over k is a unit in decimals, though not in binary
        // (0.8 - 0.6 is 0.20000000000000007): that unit.
        { "d = 0.1 from decimals", 1, false, 0.6, 0.8, 0.1, 1, -2, 0, false },
        { "d = 0.05 from decimals, split", 1, true, 0.7, 0.8, 0.05, 1, -2, 0, true },
        { "marks 12 stems", 12, false, 12, 31, 10, 1, 0, 0, false },
        { "marks 12 stems, split", 12, true, 12, 31, 5, 1, 0, 0, true },
        { "no stems counts as one", 0, false, 0, 20, 10, 1, 0, 0, false },
        { "negative stems count as one", -7, false, 0, 20, 10, 1, 0, 0, false },
        // 1 / 2^31 = 4.7e-10
        { "largest stem count", INT_MAX, false, 0, 1, 1e-9, 1, -10, 0, false },
        // No finite range: the largest unit a double holds, one stem for everything.
        { "not a number", 12, false, 0, nan, 1e307, 2, 306, 305, false },
        { "infinite, split", 12, true, -inf, 5, 5e307, 2, 307, 306, true },
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.stems << r.split << r.low << r.high << r.unit << r.digits << r.power << r.second
                              << r.halves;
}

// Calls the calculation directly, without drawing. The stem count and the split option are read
// from the document, while the range comes in as arguments, so the range can be set without
// matching data.
void TestStemLeaf::stemUnit()
{
    QFETCH(int, stems);
    QFETCH(bool, split);
    QFETCH(double, low);
    QFETCH(double, high);
    TabulonData3 doc;
    clearPage(doc);
    doc.options.StemLeaf_NumStems = stems;
    doc.options.StemLeaf_AllowSplit = split;
    KvStemLeafGraph g;
    g.setData(&doc);
    g.chooseStemUnit(low, high);
    // QTEST compares doubles with a relative tolerance, so a unit such as 5e-10 need not match to
    // the last bit but is still told apart from its neighbours.
    QTEST(g.stemUnit, "unit");
    QTEST(g.leafDigits, "digits");
    QTEST(g.leafPower, "power");
    // A one-digit leaf has no second place. The table holds 0 there as a filler, so it is not
    // compared.
    if (g.leafDigits == 2)
        QTEST(g.secondLeafPower, "second");
    QTEST(g.splitStems, "halves");
}

// The power is the place of the first leaf digit, and the label is what remains of x above it. So
// 1200 reads "120" with power 0 and "12" with power 1. Below zero the label has -power - 1
// decimals: none but the point for -1, one for -2, four for -5.
void TestStemLeaf::stemText_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("power");
    QTest::addColumn<QString>("text");
    QTest::newRow("tens") << 30.0 << 0 << "3";
    QTest::newRow("hundreds") << 1200.0 << 0 << "120";
    QTest::newRow("two-digit leaves") << 1200.0 << 1 << "12";
    QTest::newRow("zero, power 0") << 0.0 << 0 << "0";
    QTest::newRow("zero, two-digit leaves") << 0.0 << 1 << "0";
    QTest::newRow("negative tens") << -30.0 << 0 << "-3";
    QTest::newRow("units end in the point") << 3.0 << -1 << "3.";
    QTest::newRow("zero units") << 0.0 << -1 << "0.";
    QTest::newRow("negative units") << -2.0 << -1 << "-2.";
    QTest::newRow("tenths") << 0.3 << -2 << "0.3";
    QTest::newRow("negative tenths") << -1.7 << -2 << "-1.7";
    QTest::newRow("hundredths") << 0.05 << -3 << "0.05";
    QTest::newRow("ten-thousandths") << 0.0012 << -5 << "0.0012";
    // The digits below the stem are cut, not rounded: 123456 gives 12345, where rounding would
    // give 12346.
    QTest::newRow("large") << 123456.0 << 0 << "12345";
    // The negative half of a split zero stem keeps its zero.
    QTest::newRow("negative half stem") << -5.0 << 0 << "-0";
    // -50 / 100 is -0.5, which cuts to 0 but keeps its sign, whereas 0 itself with the same power
    // reads "0".
    QTest::newRow("negative half of two-digit leaves") << -50.0 << 1 << "-0";
}

// stemLabelText is static, so the label is tested from the value and the power alone, with no
// document or options.
void TestStemLeaf::stemText()
{
    QFETCH(double, x);
    QFETCH(int, power);
    QTEST(KvStemLeafGraph::stemLabelText(x, power), "text");
}

// Every row states the whole plot as drawPlot spells it. The left column is compared only when
// there is a second series, so in the other rows it may be either "" or a run of bars.
void TestStemLeaf::stemsAndLeaves_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<double>>("second"); // empty: one series
    QTest::addColumn<int>("numStems");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("stems");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("left");

    const QList<double> marks{ 12, 15, 23, 27, 31 };
    // Leaves for the "20-stem cap" row. The values 0 and 5 stand on their own stems, and the last
    // stem, 19, gets "00": one leaf for 19 and one for 100, which lies past the last stem and is
    // put there instead of being dropped.
    QStringList cap;
    for (int k = 0; k < 20; ++k)
        cap << (k == 0 || k == 5 ? "0" : k == 19 ? "00" : "");
    const QString capLeaves = cap.join(QLatin1Char('|'));
    // d = (31 - 12) / 13 = 1.46, so the unit is 10: 12 and 15 become leaves 2 and 5 on stem 1.
    QTest::newRow("tens") << marks << QList<double>() << 12 << "" << "1|2|3" << "25|37|1" << "||";
    // The same d of 1.46 gives unit 5 when split. Leaves 0 to 4 go on the L half and 5 to 9 on the
    // H half, so 12 stands on 1L and 15 on 1H.
    QTest::newRow("split") << marks << QList<double>() << 12 << "s" << "1L|1H|2L|2H|3L" << "2|5|3|7|1"
                           << "||||";
    QTest::newRow("units") << QList<double>{ 1.2, 2.5, 3.7 } << QList<double>() << 12 << "" << "1.|2.|3."
                           << "2|5|7" << "||";
    // Zero has two stems: "-0" for values between -10 and 0, and "0" for those from 0 up to 10.
    // Here 8 stands on "0", while "-0" stays empty but keeps its row.
    QTest::newRow("straddling") << QList<double>{ -35, -12, 8, 20 } << QList<double>() << 12 << ""
                                << "-3|-2|-1|-0|0|1|2" << "5||2||8||0" << "||||||";
    QTest::newRow("all negative") << QList<double>{ -35, -12 } << QList<double>() << 12 << "" << "-3|-2|-1"
                                  << "5||2" << "||";
    // -0.5 belongs on "-0." and 0 itself on "0.", so a range that ends exactly at zero still needs
    // the stem for zero.
    QTest::newRow("ending at zero") << QList<double>{ -3, -0.5, 0 } << QList<double>() << 12 << ""
                                    << "-3.|-2.|-1.|-0.|0." << "0|||5|0" << "||||";
    // On the negative side the halves run the other way round: -0H, with -7, comes before -0L,
    // with -3, because stems ascend by value and not by leaf digit.
    QTest::newRow("split straddling") << QList<double>{ -12, -7, -3, 7 } << QList<double>() << 12 << "s"
                                      << "-1L|-0H|-0L|0L|0H" << "2|7|3||7" << "||||";
    QTest::newRow("two-digit leaves") << QList<double>{ 145, 123, 310 } << QList<double>() << 12 << ""
                                      << "1|2|3" << "23,45||10" << "||";
    // With two-digit leaves on the right, the space goes before each leaf and the comma stays
    // directly after it. One-digit leaves, as in the "spaces" row, have the space behind them.
    QTest::newRow("two-digit leaves, spaces") << QList<double>{ 145, 123, 310 } << QList<double>() << 12 << "p"
                                              << "1|2|3" << " 23, 45|| 10" << "||";
    // Unsorted leaves follow the row order within their stem: 27 comes before 23, so stem 2 reads
    // "73".
    QTest::newRow("unsorted") << QList<double>{ 27, 12, 23, 15 } << QList<double>() << 12 << "u" << "1|2"
                              << "25|73" << "|";
    QTest::newRow("spaces") << marks << QList<double>() << 12 << "p" << "1|2|3" << "2 5 |3 7 |1 " << "||";
    QTest::newRow("not rounded") << QList<double>{ 1.26, 2.44, 9.95 } << QList<double>() << 12 << ""
                                 << "1.|2.|3.|4.|5.|6.|7.|8.|9." << bars({ "2", "4", "", "", "", "", "", "", "9" }) << "";
    // 1.26 becomes 1.3 and 2.44 becomes 2.4. 9.95 becomes 10.0, which needs a stem beyond the
    // unrounded range, so rounding has to be taken into account before the stems are laid out.
    QTest::newRow("rounded") << QList<double>{ 1.26, 2.44, 9.95 } << QList<double>() << 12 << "r"
                             << "1.|2.|3.|4.|5.|6.|7.|8.|9.|10." << bars({ "3", "4", "", "", "", "", "", "", "", "0" }) << "";
    QTest::newRow("no rounding above unit 10") << QList<double>{ 149, 123, 310 } << QList<double>() << 12 << "r"
                                               << "1|2|3" << "23,49||10" << "||";
    // Unit 0.1 (d = 0.28 / 13): the lowest value 0.3 opens the first stem; no empty stem
    // 0.2 below it.
    QTest::newRow("first stem on a decimal") << QList<double>{ 0.3, 0.45, 0.58 } << QList<double>() << 12 << ""
                                             << "0.3|0.4|0.5" << "0|5|8" << "||";
    // Equal values give no range, so the fallback of unit 1 with power 0 applies. The label is
    // still cut at the tens, and both 17s become leaves 7 on stem 1.
    QTest::newRow("single value") << QList<double>{ 17, 17 } << QList<double>() << 12 << "" << "1" << "77" << "";
    // d = 19998 / 13 = 1538: stems of ten thousand with thousands and hundreds as leaves,
    // or of five thousand when split.
    QTest::newRow("ten-thousand stems") << QList<double>{ 20003, 5 } << QList<double>() << 12 << "" << "0|1|2"
                                        << "00||00" << "";
    QTest::newRow("five-thousand stems, split") << QList<double>{ 20003, 5 } << QList<double>() << 12 << "s"
                                                << "0L|0H|1L|1H|2L" << "00||||00" << "";
    // 1412000000 is stem 14 with leaf 12, and 1408000000 is leaf 08: the leading zero of a
    // two-digit leaf must be kept, or it would read as 8.
    QTest::newRow("populations") << QList<double>{ 1412000000, 1408000000, 333000000, 275000000, 231000000,
                                                   215000000, 218000000, 170000000, 144000000, 127000000 }
                                 << QList<double>() << 12 << "" << "1|2|3|4|5|6|7|8|9|10|11|12|13|14"
                                 << "27,44,70|15,18,31,75|33|||||||||||08,12" << "";
    // d = 100 / 101, just under 1, gives unit 1 and would take 101 stems from 0 to 100. Only the
    // first 20 are made, which is why the stems end at 19.
    QTest::newRow("20-stem cap") << QList<double>{ 0, 5, 100, 19 } << QList<double>() << 100 << ""
                                 << "0.|1.|2.|3.|4.|5.|6.|7.|8.|9.|10.|11.|12.|13.|14.|15.|16.|17.|18.|19."
                                 << capLeaves << "";

    // The first series stands on the left and is read towards the stem: 12 and 15 show as "52",
    // with the smaller leaf nearest the stem.
    QTest::newRow("back to back") << marks << QList<double>{ 16, 34 } << 12 << "" << "1|2|3" << "6||4" << "52|73|1";
    QTest::newRow("back to back, two digits") << QList<double>{ 145, 123, 310 } << QList<double>{ 150, 260 } << 12
                                              << "" << "1|2|3" << "50|60|" << "45,23||10";
    QTest::newRow("back to back, spaces") << QList<double>{ 145, 123 } << QList<double>{ 150 } << 1 << "p"
                                          << "1" << " 50" << "45, 23 ";
    // Left leaves are placed outwards in row order: on stem 2, 7 comes first and 3 beyond it,
    // which reads "37". Sorted, the same branch reads "73", as the next row shows.
    QTest::newRow("left unsorted") << QList<double>{ 27, 12, 23, 15 } << QList<double>{ 27, 12, 23, 15 } << 12
                                   << "v" << "1|2" << "25|37" << "52|37";
    QTest::newRow("right unsorted") << QList<double>{ 27, 12, 23, 15 } << QList<double>{ 27, 12, 23, 15 } << 12
                                    << "u" << "1|2" << "25|73" << "52|73";
    // Both series share one set of stems. Alone, 23 would need a single stem; -8 and 41 extend the
    // stems down to "-0" and up to 4.
    QTest::newRow("second series widens the range") << QList<double>{ 23 } << QList<double>{ -8, 41 } << 12 << ""
                                                    << "-0|0|1|2|3|4" << "8|||||1" << "|||3||";

    // Values far beyond a billion: each stands on the stem its leading digits give (8E40
    // on 8, 3.5E40 on 3), every stem from the first to the last once; units of 1E40 take
    // the two digits below the stem's as leaves.
    for (int e : { 20, 25, 40, 100, 300 }) {
        QList<double> far, below;
        for (double m : { 1.0, 2.0, 3.5, 5.0, 7.0, 1.5, 4.0, 6.0, 8.0 }) {
            // Parsed from decimal text instead of multiplied by a power of ten, so each value is
            // the double nearest to its decimal form and carries no extra rounding error.
            far << QStringLiteral("%1e%2").arg(m).arg(e).toDouble();
            below << -far.last();
        }
        QTest::newRow(qPrintable(QStringLiteral("1E%1").arg(e)))
            << far << QList<double>() << 12 << "" << "1|2|3|4|5|6|7|8" << "00,50|00|50|00|00|00|00|00" << "";
        // Leaves are sorted by value, not by leaf digits: -1.5 is below -1.0, so stem -1 reads
        // "50,00", the reverse of stem 1 in the positive row.
        QTest::newRow(qPrintable(QStringLiteral("-1E%1").arg(e)))
            << below << QList<double>() << 12 << "" << "-8|-7|-6|-5|-4|-3|-2|-1" << "00|00|00|00|00|50|00|50,00"
            << "";
        if (e == 40) {
            // Values between minus one unit and zero stand on "-0", not on "0".
            QList<double> nearZero;
            // Nine values from -1000.9 up to -1000.1. Against a unit of 1E40 their leaf digits are
            // all zero, hence nine leaves "00" on the "-0" stem.
            for (int i = 9; i >= 1; --i)
                nearZero << -1000 - i / 10.0;
            QTest::newRow("1E40 back to back with -1000.9 to -1000.1")
                << far << nearZero << 12 << "" << "-0|0|1|2|3|4|5|6|7|8"
                << "00,00,00,00,00,00,00,00,00|||||||||" << "||50,00|00|50|00|00|00|00|00";
        }
    }
    // -5 needs the "-0" stem, but nothing reaches zero, so no "0" stem follows it.
    QTest::newRow("all negative, within a unit of zero") << QList<double>{ -35, -5 } << QList<double>() << 12 << ""
                                                         << "-3|-2|-1|-0" << "5|||5" << "";
}

// Draws one table row and then checks the recorded page against the graph's own work tables. The
// series use columns 2 and 4, so a mix-up of column and data set numbers cannot pass unnoticed.
void TestStemLeaf::stemsAndLeaves()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<double>, second);
    QFETCH(int, numStems);
    QFETCH(QString, flags);
    TabulonData3 doc;
    clearPage(doc);
    applyFlags(doc, flags);
    doc.options.StemLeaf_NumStems = numStems;
    setValues(doc, 2, values);
    doc.options.dataSets[0].columns[0] = 2;
    if (!second.isEmpty()) {
        setValues(doc, 4, second);
        doc.options.dataSets[1].columns[0] = 4;
    }
    KvStemLeafGraph g;
    const Plot plot = drawPlot(g, doc);
    QTEST(plot.stems, "stems");
    QTEST(plot.right, "right");
    if (!second.isEmpty())
        QTEST(plot.left, "left");
    QCOMPARE(plot.lines.size(), second.isEmpty() ? 1 : 2);
    // Makes the pairing by index in drawPlot complete: every leaf text has its region and none is
    // left over.
    QCOMPARE(plot.regions.size(), plot.leafItems.size());
    // No value may get lost, not even one past the last stem, such as the 100 in the capped row.
    QCOMPARE(plot.regions.size(), values.size() + second.size());

    // The work tables agree with the page: labels and marks, ascending stem values.
    for (int k = 0; k < g.stemCount; ++k) {
        QCOMPARE(g.stemLabels[k] + g.stemMarks[k], plot.stemItems.at(k).text);
        // Stem values rise strictly, except that a stem may equal the one before it if that label
        // starts with a minus. This lets "-0" and "0" both hold the value 0.
        if (k > 0)
            QVERIFY(g.stemValues[k] > g.stemValues[k - 1] || (g.stemLabels[k - 1].startsWith('-')
                                                              && g.stemValues[k] == g.stemValues[k - 1]));
        // Without reversal the largest stem is at the top.
        if (k > 0)
            QVERIFY(plot.stemItems.at(k).mappedRect().top() < plot.stemItems.at(k - 1).mappedRect().top());
    }
    // Every region names its series and the row of a value.
    for (const TbnRegionRec &r : plot.regions) {
        QCOMPARE(r.radius, -1);
        const QList<double> &list = r.dataSet == 0 ? values : second;
        // The point is a row number. These lists have no empty rows, so it must also be a valid
        // index into the list.
        QVERIFY(r.point >= 0 && r.point < list.size());
    }
}

// The width tables must equal the sum of the leaf regions on each stem and side. The common range
// of 123 to 310 gives 187 / 13 = 14.4, so the unit is 100 and the stems are 1, 2 and 3.
void TestStemLeaf::widthTablesHoldThePlacedLeaves()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 145, 123, 310, 199 });
    setValues(doc, 1, { 150, 260, 288 });
    doc.options.dataSets[0].columns[0] = 0;
    doc.options.dataSets[1].columns[0] = 1;
    KvStemLeafGraph g;
    const Plot plot = drawPlot(g, doc);
    QCOMPARE(g.stemCount, 3);
    QCOMPARE(g.stemValues[0], 100.0);
    QCOMPARE(g.stemValues[2], 300.0);
    int right[3] = {}, left[3] = {};
    for (const TbnRegionRec &r : plot.regions) {
        // The expected stem for each row, written out by hand. In the first series only 310 (row
        // 2) is on the third stem and the others are on the first; in the second, 150 (row 0) is
        // on the first and 260 and 288 on the second.
        const int stem = r.dataSet == 0 ? (r.point == 2 ? 2 : 0) : (r.point == 0 ? 0 : 1);
        (r.dataSet == 0 ? left : right)[stem] += int(r.bounds.width());
    }
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(g.rightLeafWidths[k], right[k]);
        QCOMPARE(g.leftLeafWidths[k], left[k]);
    }
    // Leaves of one stem sit side by side, moving away from the stems: on the left
    // 123 (row 1) is nearest, then 145 (row 0); on the right 260 (row 1), then 288.
    const auto regionOf = [&](int set, int row) {
        for (const TbnRegionRec &r : plot.regions)
            if (r.dataSet == set && r.point == row)
                return r.bounds;
        return QRectF();
    };
    // The edges must meet exactly: the next leaf starts where the previous one ends, with no gap
    // and no overlap. 199 (row 3) is the outermost on the left.
    QCOMPARE(regionOf(0, 0).right(), regionOf(0, 1).left());
    QCOMPARE(regionOf(0, 3).right(), regionOf(0, 0).left());
    QCOMPARE(regionOf(1, 2).left(), regionOf(1, 1).right());
    QCOMPARE(regionOf(0, 0).top(), regionOf(0, 1).top());
    QVERIFY(regionOf(0, 0).top() > regionOf(1, 1).top()); // stem 1 is below stem 2
}

// A masked row must leave no trace, neither in the range nor in the widths. Were 99999 counted, d
// would be about 7691 and the stems would stand for ten thousands; without it, 15 / 13 gives unit
// 10.
void TestStemLeaf::maskedRowsTakeNoLeafNorWidth()
{
    for (bool sorted : { true, false }) {
        TabulonData3 masked, plain;
        for (TabulonData3 *doc : { &masked, &plain }) {
            clearPage(*doc);
            doc->options.StemLeaf_SortData = sorted;
            doc->options.dataSets[0].columns[0] = 0;
        }
        setValues(masked, 0, { 12, 99999, 23, 27 });
        masked.columns[0].setKind(1, TbnCellMasked);
        // setValues has already invalidated the statistics, but the cell kind changes after that,
        // so they have to be dropped once more.
        masked.columns[0].invalidateStatistics();
        setValues(plain, 0, { 12, none, 23, 27 });
        KvStemLeafGraph a, b;
        const Plot pm = drawPlot(a, masked);
        const Plot pp = drawPlot(b, plain);
        QCOMPARE(pm.stems, QStringLiteral("1|2"));
        QCOMPARE(pm.right, QStringLiteral("2|37"));
        QCOMPARE(pm.regions.size(), 3);
        // Regions keep the sheet's row numbers 0, 2 and 3; they are not renumbered to close the
        // gap left by row 1.
        for (const TbnRegionRec &r : pm.regions)
            QVERIFY(r.point != 1);
        // The same place for everything as without the value.
        QCOMPARE(pm.regions, pp.regions);
        QCOMPARE(pm.lines.first().mappedLine(), pp.lines.first().mappedLine());
    }
}

// Reversal changes only where the stems stand. Their indices and labels stay ascending, so the
// strings are equal and just the vertical positions swap: the first of three stems takes the place
// of the third, and the middle one keeps its rank.
void TestStemLeaf::reversedOrderPutsTheSmallestStemOnTop()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 12, 15, 23, 27, 31 });
    doc.options.dataSets[0].columns[0] = 0;
    KvStemLeafGraph g;
    const Plot normal = drawPlot(g, doc);
    doc.options.StemLeaf_Reverse = true;
    const Plot reversed = drawPlot(g, doc);
    QCOMPARE(reversed.stems, normal.stems);
    QCOMPARE(reversed.right, normal.right);
    QCOMPARE(reversed.stemItems.at(0).mappedRect().top(), normal.stemItems.at(2).mappedRect().top());
    QCOMPARE(reversed.stemItems.at(2).mappedRect().top(), normal.stemItems.at(0).mappedRect().top());
    QVERIFY(reversed.stemItems.at(0).mappedRect().top() < reversed.stemItems.at(1).mappedRect().top());
}

void TestStemLeaf::layoutOnlyDrawsStemsAndLines()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 12, 15, 23, 27, 31 });
    // Were this series counted, 64 would extend the stems to 6 and a second line would be drawn.
    // The checks below rely on neither happening in a layout-only pass.
    setValues(doc, 1, { 16, 64 });
    doc.options.dataSets[0].columns[0] = 0;
    doc.options.dataSets[1].columns[0] = 1;
    KvStemLeafGraph g;
    const Plot plot = drawPlot(g, doc, true);
    // Data set 0 alone decides the stems, and one branch line is drawn.
    QCOMPARE(plot.stems, QStringLiteral("1|2|3"));
    QVERIFY(plot.leafItems.isEmpty());
    QVERIFY(plot.regions.isEmpty());
    QCOMPARE(plot.lines.size(), 1);
    // The whole table is checked, not just the first stemCount entries, so no width may remain in
    // the unused places either.
    for (int k = 0; k < KvStemLeafGraph::MaxStems; ++k) {
        QCOMPARE(g.rightLeafWidths[k], 0);
        QCOMPARE(g.leftLeafWidths[k], 0);
    }
    // The line runs down the stems' rows, right of their labels.
    const QLineF line = plot.lines.first().mappedLine();
    QCOMPARE(line.x1(), line.x2());
    // Stem 2 is the top row and stem 0 the bottom one. One pixel of slack allows for rounding
    // between text boxes and line ends.
    QVERIFY(line.y1() <= plot.stemItems.at(2).mappedRect().top() + 1);
    QVERIFY(line.y2() >= plot.stemItems.at(0).mappedRect().bottom() - 1);
    for (const TbnRecordedItem &stem : plot.stemItems)
        QVERIFY(line.x1() >= stem.mappedRect().right() - 1);
}

void TestStemLeaf::leavesPastThePageKeepTheirRegions()
{
    // Sixty leaves on one stem run far past a narrow page: every leaf keeps its region
    // and its place, and only the ones on the page are written.
    TabulonData3 doc;
    clearPage(doc);
    QList<double> values;
    for (int i = 0; i < 60; ++i)
        values << 10 + i % 10;
    setValues(doc, 0, values);
    doc.options.StemLeaf_NumStems = 1; // unit 10: one stem
    doc.options.dataSets[0].columns[0] = 0;
    KvStemLeafGraph g;
    // Drawn without drawPlot, which pairs texts and regions by index. Here fewer leaves are
    // written than there are regions, so they have to be matched by position.
    TbnRecordingDevice dev(QSize(150, 100));
    TbnRegionMap map;
    {
        QPainter p(&dev);
        g.setData(&doc);
        g.draw(&p, QRect(0, 0, 150, 100), &map, false);
    }
    QCOMPARE(g.stemCount, 1);
    QCOMPARE(map.regions.size(), 60);
    int width = 0;
    for (const TbnRegionRec &r : map.regions)
        width += int(r.bounds.width());
    QCOMPARE(g.rightLeafWidths[0], width);
    // The only stem label is drawn first; the remaining texts are leaves.
    const auto leaves = dev.items(TbnRecordedItem::Text).mid(1);
    QVERIFY(!leaves.isEmpty());
    QVERIFY(leaves.size() < 60);
    // The plot is centred on its whole width, so the page shows a run from its middle:
    // each written leaf is the one of the region at its place (sorted: six of each
    // digit), and every region wholly on the page is written.
    int written = 0;
    for (int i = 0; i < map.regions.size(); ++i) {
        const QRectF r = map.regions.at(i).bounds;
        const bool onPage = r.left() >= 0 && r.right() <= 150;
        const auto it = std::find_if(leaves.begin(), leaves.end(), [&](const TbnRecordedItem &t) {
            return std::fabs(t.mappedRect().left() - r.left()) < 1.5;
        });
        // A region without a text is accepted only if it is at least partly off the page.
        if (it == leaves.end()) {
            QVERIFY2(!onPage, qPrintable(QString::number(i)));
            continue;
        }
        ++written;
        // Sorted, region i holds digit i / 6: region 13 must read "2".
        QCOMPARE(it->text, QString(QChar('0' + i / 6)));
        QVERIFY(r.right() > -2 && r.left() < 152);
    }
    // Equal counts show that the texts and the matched regions cover each other, with no leaf
    // written without a region of its own.
    QCOMPARE(written, leaves.size());
}

void TestStemLeaf::withoutAColumnOnlyTheTitle()
{
    TabulonData3 doc;
    clearPage(doc);
    doc.options.title = QStringLiteral("Marks");
    setValues(doc, 1, { 16, 64 });
    doc.options.dataSets[1].columns[0] = 1; // a second series alone draws nothing
    KvStemLeafGraph g;
    TbnRecordingDevice dev(QSize(400, 300));
    TbnRegionMap map;
    // A region left from an earlier drawing. It must be gone afterwards, even though the plot
    // itself is not drawn.
    map.append(TbnRegionRec(QRectF(0, 0, 5, 5), 0, 0));
    {
        QPainter p(&dev);
        g.setData(&doc);
        g.draw(&p, QRect(0, 0, 400, 300), &map, false);
    }
    QCOMPARE(dev.texts(), QStringList{ QStringLiteral("Marks") });
    QCOMPARE(dev.count(TbnRecordedItem::Line), 0);
    QVERIFY(map.regions.isEmpty());
    QVERIFY(map.planeRegions[0].height() > 1);
    QCOMPARE(map.planeRegions[0].top(), 0);

    // With a column the plot starts below the title.
    doc.options.dataSets[0].columns[0] = 1;
    // The page size must be the same as above, because the stems are compared with the title area
    // recorded in the earlier drawing.
    const Plot plot = drawPlot(g, doc, false, QSize(400, 300));
    for (const TbnRecordedItem &t : plot.stemItems)
        QVERIFY(t.mappedRect().top() > map.planeRegions[0].bottom());
}

// A leaf is lit for either of two reasons: its cell is marked as highlighted in the document, or
// its cell is selected in the attached table. Both must give the highlight colour of the leaf's
// own series.
void TestStemLeaf::highlightedAndSelectedRowsUseTheHighlightColour()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 12, 15, 23 });
    setValues(doc, 1, { 14, 27, 31 });
    doc.columns[0].setKind(2, TbnCellHighlighted);
    doc.options.dataSets[0].columns[0] = 0;
    doc.options.dataSets[1].columns[0] = 1;
    TbnDataTable table;
    doc.setDataTable(&table);
    // The arguments are row, then column. Column 1 is the one the second series reads, so the
    // selection reaches the leaf of 27.
    table.getOrCreateItem(1, 1)->setSelected(true); // 27 of the second series
    table.getOrCreateItem(0, 0)->setSelected(true); // 12 of the first

    KvStemLeafGraph g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    {
        QPainter p(&dev);
        g.setData(&doc);
        g.draw(&p, QRect(0, 0, 600, 400), &map, false);
    }
    const auto texts = dev.items(TbnRecordedItem::Text);
    // The page has no title, so the texts start with the stems and everything after stemCount is a
    // leaf.
    const QVector<TbnRecordedItem> leaves = texts.mid(g.stemCount);
    QCOMPARE(leaves.size(), 6);
    for (int i = 0; i < leaves.size(); ++i) {
        const TbnRegionRec &r = map.regions.at(i);
        const bool lit = (r.dataSet == 0 && (r.point == 2 || r.point == 0)) || (r.dataSet == 1 && r.point == 1);
        const QColor want = !lit ? textColour : r.dataSet == 0 ? highlight0 : highlight1;
        QVERIFY2(leaves.at(i).pen.color() == want,
                 qPrintable(QStringLiteral("set %1 row %2: %3").arg(r.dataSet).arg(r.point)
                                .arg(leaves.at(i).pen.color().name())));
        // Leaves are bold whether lit or not, so highlighting shows in the colour alone.
        QVERIFY(leaves.at(i).font.bold());
    }
    for (int k = 0; k < g.stemCount; ++k)
        QCOMPARE(texts.at(k).pen.color(), textColour);
    for (const TbnRecordedItem &line : dev.items(TbnRecordedItem::Line))
        QCOMPARE(line.pen.color(), textColour);
    // The table was declared after the document and is destroyed first. Detaching it keeps the
    // document from holding a dangling pointer during its own destruction.
    doc.setDataTable(nullptr);
}

// Checks real pixels, then carries the page over to a second widget and expects the same image and
// the same regions. Only options that survive this trip may differ from their defaults, which is
// why the text colour is set to black.
void TestStemLeaf::renderedLeavesAndRoundTrip()
{
    TabulonWidget page(true, true, 1.0);
    TabulonData3 *doc = page.document();
    clearPage(*doc);
    doc->options.title = QStringLiteral("Heights");
    // The text colour is not kept in the file: the page's own (black) reopens.
    const QColor ink = Qt::black;
    doc->options.StemLeaf_FontColor = ink;
    doc->options.StemLeaf_Spaces = true;
    setValues(*doc, 0, { 145, 123, 310, 199 });
    setValues(*doc, 3, { 150, 260, 288 });
    doc->columns[3].setKind(1, TbnCellHighlighted);
    doc->options.dataSets[0].columns[0] = 0;
    doc->options.dataSets[1].columns[0] = 3;

    const QImage first = renderImage(page);
    QCOMPARE(page.rendererType(), int(TbnGraphType::stemLeafPlot));
    // A copy, because it is compared with the regions of the reopened page at the end.
    const QVector<TbnRegionRec> regions = page.regionMap.regions;
    QCOMPARE(regions.size(), 7);
    for (const TbnRegionRec &r : regions) {
        const bool lit = r.dataSet == 1 && r.point == 1;
        QVERIFY2(holdsColour(first, r.bounds.toRect(), lit ? highlight1 : ink),
                 qPrintable(QStringLiteral("set %1 row %2").arg(r.dataSet).arg(r.point)));
        // Blue glyphs blended with the white background never come close to black, so any dark
        // pixel in this box would mean that the leaf was drawn in the text colour.
        if (lit)
            QVERIFY(!holdsColour(first, r.bounds.toRect(), ink));
    }

    TabulonWidget reopened(true, true, 1.0);
    QVERIFY(TbnGraphTest::reopenPage(page, reopened));
    const QImage second = renderImage(reopened);
    QCOMPARE(reopened.rendererType(), int(TbnGraphType::stemLeafPlot));
    // The images must be identical, not merely similar, so any option lost on the way that alters
    // the drawing shows up here.
    QCOMPARE(imageDifference(first, second, UINT_MAX), 0u);
    QCOMPARE(reopened.regionMap.regions, regions);
}

// The empty row and the sorting make leaf order and row order differ: the leaves 12, 27 and 31
// come from rows 2, 3 and 0. The second leaf must therefore report row 3, not its place 1.
void TestStemLeaf::pressOnALeafGrabsItsRow()
{
    TabulonWidget page(true, true, 1.0);
    // The centre of a region is used unscaled as the mouse position, so the zoom is fixed at 1.
    page.setZoom(1.0);
    TabulonData3 *doc = page.document();
    clearPage(*doc);
    setValues(*doc, 2, { 31, none, 12, 27 });
    doc->options.dataSets[0].columns[0] = 2;
    // The image is not needed, but the region map the press is tested against is filled by
    // rendering.
    renderImage(page);
    QCOMPARE(page.regionMap.regions.size(), 3);
    // Sorted: 12, 27, 31.
    const TbnRegionRec leaf = page.regionMap.regions.at(1);
    QCOMPARE(leaf.point, 3);
    // The spy has to exist before the press, as it records only signals sent after it was
    // connected.
    QSignalSpy grab(page.uiManager(), &TbnUiManager::grabData);
    QMouseEvent press = mouse(QEvent::MouseButtonPress, leaf.bounds.center(), Qt::LeftButton);
    QVERIFY(page.uiManager()->mousePress(&press, &page));
    QCOMPARE(grab.count(), 1);
    const TbnRegionRec got = grab.at(0).at(0).value<TbnRegionRec>();
    QCOMPARE(got.dataSet, 0);
    QCOMPARE(got.point, 3);
}

// Supplies main() and runs the class above. The moc output is included after it because a Q_OBJECT
// class declared in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestStemLeaf)
#include "tst_stemleaf.moc"
