// Every graph type drawn from a few hundred rows must come out exactly as recorded in
// tests/data/graphdrawings.txt: the same pixels on an antialiased 800 x 600 raster
// and the same hit regions. The records were taken from the drawing code as it stood
// before its speed-ups, so any change to what a page draws shows here.
//
// A record is "type variant raster-sha1 regions-sha1"; each line "# font <sha1> <font> ->
// <resolved font>" names a font the pages set texts in, the font it resolved to and the
// digest of a fixed sample drawn in it, under which the records were taken and hold (a
// font may have several). The tests draw only with the fonts of the set-up
// (tests/fonts.conf.in), so other font packages on a machine do not matter. Where those
// fonts are missing, or another version of them or of the rasteriser draws the samples
// otherwise, the comparisons skip naming the fonts; where the set-up's fonts are all
// there, they fail instead. With TBN_GRAPH_DRAWING_OUT set to a folder, the test also
// writes each raster there as a PNG and prints the record it computed and the font lines,
// for comparing pictures after a failure and taking a record again once it is looked at.
//
// The types with many marks draw them on several threads, band by band; at a thousand
// rows and more they must come out exactly as drawn on one thread, whatever the zoom
// and clip of the painter.

#include <QtTest>

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QtEndian>
#include <QSet>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <stdexcept>
#include <thread>

#include "tabulondata3.h"
#include "tabulongraphbase.h"
#include "tabulonwidget.h"
#include "tbnbandeddrawing.h"
#include "tbnbandedlines.h"
#include "tbnprocessors.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbntestsupport.h"

namespace {

using TbnTest::heapBytesInUse;

constexpr int Rows = 300;
// Enough rows that a page draws its marks in bands without being told to.
constexpr int ManyRows = 1200;

enum Variant {
    Plain,    // one series, defaults, no labels
    Marked,   // a text-label column, highlighted and masked cells
    Options,  // up to three series, the options that change how marks are drawn
    Pulled,   // highlighted and masked cells, shaded sectors and segments, no labels
    Dashed    // as Pulled, with the series' pens dashed
};

// Deterministic values spread like measurements: 20.0 to 79.9 in tenths.
double valueAt(int row, int column)
{
    quint32 h = quint32(row + 1) * 2654435761u ^ quint32(column + 1) * 40503u;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return 20 + double(h % 600) / 10.0;
}

void fillDocument(TabulonData3 &doc, Variant variant, int rows = Rows)
{
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < 3; ++c)
            doc.columns[c].setText(row, QString::number(valueAt(row, c), 'f', 1));
    if (variant == Pulled || variant == Dashed) {
        for (int row = 0; row < rows; ++row) {
            if (row % 37 == 5)
                doc.columns[0].setKind(row, TbnCellMasked);
            else if (row % 23 == 7)
                doc.columns[0].setKind(row, TbnCellHighlighted);
        }
    }
    if (variant == Marked) {
        doc.columns[3].setUserType(TbnColumnLabel);
        for (int row = 0; row < rows; ++row) {
            doc.columns[3].setText(row, QStringLiteral("r%1").arg(row + 1));
            if (row % 37 == 5)
                doc.columns[0].setKind(row, TbnCellMasked);
            else if (row % 23 == 7)
                doc.columns[0].setKind(row, TbnCellHighlighted);
            if (row % 41 == 11)
                doc.columns[1].setKind(row, TbnCellHighlighted);
        }
    }
    for (int c = 0; c < 4; ++c)
        doc.columns[c].invalidateStatistics();
    doc.fixColumnTypes();
}

void setUpPage(TabulonData3 &doc, int type, Variant variant)
{
    KvOptionTabulon3 &o = doc.options;
    o.title = QStringLiteral("Drawn page");
    const int columns = graphTypeColumnCount(type);
    const int series = variant == Options ? std::min(graphTypeDataSetCount(type), 4 - columns) : 1;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = o.dataSets[i];
        ds.graphType = type;
        for (int k = 0; k < 3; ++k)
            ds.columns[k] = i < series && k < columns ? i + k : -1;
    }
    if (variant == Options) {
        o.LinkGraph_AddArrow = true;
        o.PieGraph_SectorShow = 2;
        o.PieGraph_AngledText = true;
        o.PieGraph_DisplayType = 1;
        o.BarCol_DeleteGap = true;
        o.ScatterGraph_JoinDots = true;
        o.ResidualsGraph_JoinDots = false;
        o.CFPlot_ShowDots = true;
        o.dataSets[0].highlightStyle = 1;
        o.dataSets[0].PointType = 5;
        o.dataSets[1].PointType = 6;
    }
    if (variant == Pulled || variant == Dashed)
        o.PieGraph_DisplayType = 1;
    if (variant == Dashed) {
        for (KvOptionDataSet &ds : o.dataSets) {
            KvPen pen = ds.pen();
            pen.setStyle(Qt::DashLine);
            ds.setPen(pen);
        }
    }
}

QByteArray sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

QByteArray regionsDigest(const TbnRegionMap &map)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const QRect &r : map.planeRegions)
        out << r;
    for (const TbnRegionRec &r : map.regions)
        out << r.bounds << qint32(r.dataSet) << qint32(r.point) << qint32(r.radius);
    return sha1(bytes);
}

// The pixels of a page depend on the fonts its texts are set in and on the toolkit's
// rasteriser, so the records hold only where both are those they were taken with. Each is
// told by a fixed sample of texts drawn in every font the recorded pages set texts in, the
// same whatever the pages draw: a family that resolves to another font, another version of
// a font, a glyph taken from another fallback font or another rasteriser changes a sample,
// while a changed scale number or title changes only its page's record. Each page checks
// that its texts are set in sampled fonts and characters alone.
const QString &sampleText()
{
    static const QString text = [] {
        QString t;
        for (char16_t c = 0x20; c < 0x7f; ++c)
            t.append(QChar(c));
        return t + QStringLiteral(u"\u2013\u2212\u00d7\u00b1\u00b7\u00b0\u00b2\u00b3\u00b5");
    }();
    return text;
}

QList<QFont> sampleFonts()
{
    QFont regular(QStringLiteral("Times New Roman"), 12);
    QFont bold = regular;
    bold.setBold(true);
    return { regular, bold };
}

QString sampleFontName(const QFont &font)
{
    return font.family() + QLatin1Char(' ') + QString::number(font.pointSizeF())
        + (font.bold() ? QStringLiteral(" bold") : QString()) + (font.italic() ? QStringLiteral(" italic") : QString());
}

// The family and style of the font a sample font resolves to, and the version its file
// names itself by ("Version 2.1.5"), which tells a newer release of the same family.
QString resolvedFontName(const QFont &font)
{
    const QFontInfo info(font);
    QString name = info.family() + QLatin1Char(' ') + info.styleName();
    // The naming table: a header of three 16-bit numbers (format, count, where the
    // strings start), then count records of six (platform, encoding, language, name,
    // length, offset); name 5 is the version, in UTF-16 on the Windows platform (3).
    const QByteArray table = QRawFont::fromFont(font).fontTable("name");
    const auto word = [&](int at) {
        return at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : 0;
    };
    const int count = word(2), strings = word(4);
    for (int i = 0; i < count; ++i) {
        const int record = 6 + 12 * i;
        if (word(record) != 3 || word(record + 6) != 5)
            continue;
        const int at = strings + word(record + 10), length = word(record + 8);
        if (at + length > table.size())
            break;
        QString version;
        for (int k = 0; k + 1 < length; k += 2)
            version.append(QChar(word(at + k)));
        return name + QStringLiteral(", ") + version.simplified();
    }
    return name;
}

QByteArray sampleDigest(const QFont &font)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QString &text = sampleText();
    QImage image(1200, 40, QImage::Format_ARGB32_Premultiplied);
    // Straight, and turned as the vertical axis' title is: the rasteriser takes other ways
    // for turned glyphs.
    for (bool turned : { false, true }) {
        if (turned)
            image = QImage(40, 1200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setFont(font);
            if (turned) {
                painter.translate(28, 1195);
                painter.rotate(-90);
                painter.drawText(0, 0, text);
            } else {
                painter.drawText(5, 28, text);
            }
        }
        hash.addData(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
    }
    return hash.result().toHex();
}

// The texts a page draws whose font or characters the fonts sample leaves out, one a line.
QString unsampledTexts(TabulonGraphBase &graph)
{
    QSet<QString> sampled;
    for (const QFont &font : sampleFonts())
        sampled.insert(font.key());
    const QString &characters = sampleText();
    TbnRecordingDevice device(QSize(800, 600));
    {
        QPainter painter(&device);
        TbnRegionMap map;
        graph.draw(&painter, QRect(0, 0, 800, 600), &map, false);
    }
    QStringList unsampled;
    for (const TbnRecordedItem &item : device.items(TbnRecordedItem::Text)) {
        const bool inSample = std::all_of(item.text.cbegin(), item.text.cend(),
                                          [&](QChar c) { return characters.contains(c); });
        if (!sampled.contains(item.font.key()) || !inSample)
            unsampled.append(QStringLiteral("\"%1\" in %2").arg(item.text, item.font.toString()));
    }
    unsampled.removeDuplicates();
    return unsampled.join(QLatin1Char('\n'));
}

struct Records
{
    // For each sample font ("Times New Roman 12 bold"), the fonts it resolved to and the
    // digests of its sample that the drawings were taken with and hold under.
    QMultiHash<QString, QPair<QString, QByteArray>> fonts;
    QHash<QString, QPair<QByteArray, QByteArray>> drawings;
};

Records readRecords()
{
    Records records;
    QFile file(QStringLiteral(TBN_TEST_DATA_DIR "/graphdrawings.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return records;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 3 && fields[0] == "#" && fields[1] == "font") {
            // "# font <sha1> <sample font> -> <resolved font>"
            const QStringList names = QString::fromUtf8(line.mid(line.indexOf(fields[2]) + fields[2].size() + 1))
                                          .split(QStringLiteral(" -> "));
            if (names.size() == 2)
                records.fonts.insert(names[0], qMakePair(names[1], fields[2]));
        } else if (fields.size() == 4 && !fields[0].startsWith('#')) {
            records.drawings.insert(QString::fromLatin1(fields[0] + ' ' + fields[1]), qMakePair(fields[2], fields[3]));
        }
    }
    return records;
}

// A machine is set up as the test command sets it up when the tests see the project's
// fontconfig file and, through it, every family the set-up's font packages install. There
// the records must hold: a sample font that resolves or draws otherwise than recorded
// fails the comparisons instead of skipping them.
bool fontsSetUp()
{
    const QFileInfo config(qEnvironmentVariable("FONTCONFIG_FILE"));
    const QFileInfo project(QStringLiteral(TBN_TEST_FONTS_CONF));
    if (!config.exists() || config.canonicalFilePath() != project.canonicalFilePath())
        return false;
    const QFontDatabase database;
    for (const char *family : { "Liberation Serif", "Liberation Sans", "Liberation Mono", "DejaVu Sans", "DejaVu Serif",
                                "DejaVu Sans Mono", "STIXGeneral", "STIX" })
        if (!database.hasFamily(QLatin1String(family)))
            return false;
    return true;
}

struct FontCheck
{
    QStringList lines;     // the records' fonts lines for the fonts here
    QStringList differing; // the sample fonts that resolve or draw otherwise than recorded
};

FontCheck checkFonts(const Records &records)
{
    FontCheck check;
    for (const QFont &font : sampleFonts()) {
        const QString name = sampleFontName(font);
        const QString resolved = resolvedFontName(font);
        const QByteArray digest = sampleDigest(font);
        check.lines.append(QStringLiteral("# font %1 %2 -> %3").arg(QLatin1String(digest), name, resolved));
        const auto recorded = records.fonts.values(name);
        if (recorded.contains(qMakePair(resolved, digest)))
            continue;
        QStringList were;
        for (const auto &r : recorded)
            were.append(r.first);
        were.removeDuplicates();
        check.differing.append(QStringLiteral("%1 -> %2 %3 (recorded: %4)")
                                   .arg(name, resolved,
                                        were.contains(resolved) ? QStringLiteral("draws its sample otherwise")
                                                                : QStringLiteral("resolves otherwise"),
                                        were.isEmpty() ? QStringLiteral("none") : were.join(QStringLiteral(", "))));
    }
    return check;
}

const char *variantName(Variant v)
{
    return v == Plain ? "plain" : v == Marked ? "marked" : v == Options ? "options" : v == Pulled ? "pulled" : "dashed";
}

// The pages held in the records: every graph type, plain, marked and with options.
QList<QPair<int, int>> recordedPages()
{
    QList<QPair<int, int>> pages;
    for (int type = TbnGraphType::barGraph; type <= TbnGraphType::linkGraphV; ++type) {
        if (type == TbnGraphType::unimplementedGraph)
            continue;
        for (Variant v : { Plain, Marked, Options })
            pages.append(qMakePair(type, int(v)));
    }
    return pages;
}

} // namespace

class TestGraphTypeDrawing : public QObject
{
    Q_OBJECT
private slots:
    void drawsAsRecorded_data();
    void drawsAsRecorded();
    void drawingTwiceGivesTheSamePicture();
    void bandedDrawingIsThePictureOfOneThread_data();
    void bandedDrawingIsThePictureOfOneThread();
    void bandsOnlyOnRasterImagesWithManyMarks();
    void linesCutByBandsKeepTheirPixels_data();
    void linesCutByBandsKeepTheirPixels();
    void thinLinksAndMarkersKeepTheirPixels_data();
    void thinLinksAndMarkersKeepTheirPixels();
    void thinDashedLinesAcrossBandsKeepTheirPixels_data();
    void thinDashedLinesAcrossBandsKeepTheirPixels();
    void wideLinesAcrossBandsAreDrawnWhole_data();
    void wideLinesAcrossBandsAreDrawnWhole();
    void balancedBandEdges_data();
    void balancedBandEdges();
    void unevenBandsDrawEveryRowOnce();
    void alikeRowsCopiedKeepThePicture_data();
    void alikeRowsCopiedKeepThePicture();
    void bandsWithoutThreadsDrawOnTheCallingThread_data();
    void bandsWithoutThreadsDrawOnTheCallingThread();
    void failedBandsFinishTheBandsBegun_data();
    void failedBandsFinishTheBandsBegun();
    void noBandBegunOnceAThrowIsCaught_data();
    void noBandBegunOnceAThrowIsCaught();
    void bandImagesStayWithinTheirBound_data();
    void bandImagesStayWithinTheirBound();
};

void TestGraphTypeDrawing::drawsAsRecorded_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("variant");
    for (const auto &page : recordedPages())
        QTest::addRow("%d %s", page.first, variantName(Variant(page.second))) << page.first << page.second;
}

void TestGraphTypeDrawing::drawsAsRecorded()
{
    QFETCH(int, type);
    QFETCH(int, variant);

    TabulonData3 doc;
    fillDocument(doc, Variant(variant));
    setUpPage(doc, type, Variant(variant));
    std::unique_ptr<TabulonGraphBase> graph(TabulonWidget::createRenderer(type));
    QVERIFY(graph);
    graph->setData(&doc);

    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TbnRegionMap map;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        graph->draw(&painter, image.rect(), &map, false);
    }
    const QByteArray raster = sha1(QByteArray::fromRawData(reinterpret_cast<const char *>(image.constBits()),
                                                           int(image.sizeInBytes())));
    const QByteArray regions = regionsDigest(map);
    const QString key = QStringLiteral("%1 %2").arg(type).arg(QLatin1String(variantName(Variant(variant))));
    const QString dumpDir = qEnvironmentVariable("TBN_GRAPH_DRAWING_OUT");
    if (!dumpDir.isEmpty()) {
        image.save(dumpDir + QStringLiteral("/%1-%2.png").arg(type).arg(QLatin1String(variantName(Variant(variant)))));
        qInfo().noquote() << "record:" << key << raster << regions;
    }
    // Every type draws its marks and registers them (the link graphs and the grouped
    // graphs register none), so a blank page cannot pass by accident.
    QVERIFY(map.regions.size() > 0 || type == TbnGraphType::linkGraphH || type == TbnGraphType::linkGraphV
            || type == TbnGraphType::backToBackHistogram || type == TbnGraphType::histogram
            || type == TbnGraphType::stackedHistogram || type == TbnGraphType::cumHistogram
            || type == TbnGraphType::stackedCumHistogram || type == TbnGraphType::freqPolygon
            || type == TbnGraphType::stackedFreqPolygon);

    static const Records records = readRecords();
    QVERIFY2(!records.drawings.isEmpty(), "the recorded drawings are missing from tests/data");
    QVERIFY2(records.drawings.contains(key), qPrintable(QStringLiteral("no record for ") + key));
    // A text outside the fonts sample could draw otherwise on another machine unnoticed.
    const QString unsampled = unsampledTexts(*graph);
    QVERIFY2(unsampled.isEmpty(),
             qPrintable(QStringLiteral("the page sets texts in fonts or characters the fonts sample leaves out; add "
                                       "them to it, and to the records the font lines TBN_GRAPH_DRAWING_OUT then "
                                       "prints:\n")
                        + unsampled));
    static const FontCheck fonts = checkFonts(records);
    static const bool setUp = fontsSetUp();
    static bool fontLinesTold = false;
    if (!dumpDir.isEmpty() && !std::exchange(fontLinesTold, true))
        qInfo().noquote() << fonts.lines.join(QLatin1Char('\n'));
    if (!fonts.differing.isEmpty()) {
        const QString here = fonts.differing.join(QStringLiteral("; "));
        if (setUp)
            QFAIL(qPrintable(QStringLiteral("the fonts the set-up installs are here, but the drawings were recorded "
                                            "with others (%1): after looking at the pictures TBN_GRAPH_DRAWING_OUT "
                                            "writes, add the font lines it prints to the records")
                                 .arg(here)));
        QSKIP(qPrintable(QStringLiteral("the recorded drawings were taken with other fonts or another rasteriser "
                                        "(here: %1)")
                             .arg(here)));
    }
    QCOMPARE(raster, records.drawings.value(key).first);
    QCOMPARE(regions, records.drawings.value(key).second);
}

// The records only mean something when a drawing does not depend on what was drawn
// before: a second drawing by the same renderer, after the columns were read again,
// gives the same pixels and regions.
void TestGraphTypeDrawing::drawingTwiceGivesTheSamePicture()
{
    for (int type : { int(TbnGraphType::stackedBarGraph), int(TbnGraphType::linkGraphV), int(TbnGraphType::pieGraph),
                      int(TbnGraphType::columnGraph) }) {
        TabulonData3 doc;
        fillDocument(doc, Options);
        setUpPage(doc, type, Options);
        std::unique_ptr<TabulonGraphBase> graph(TabulonWidget::createRenderer(type));
        graph->setData(&doc);
        QImage first(800, 600, QImage::Format_ARGB32_Premultiplied);
        QImage second = first;
        TbnRegionMap firstMap, secondMap;
        for (auto *pass : { &first, &second }) {
            pass->fill(Qt::white);
            QPainter painter(pass);
            painter.setRenderHint(QPainter::Antialiasing, true);
            graph->draw(&painter, pass->rect(), pass == &first ? &firstMap : &secondMap, false);
            for (int c = 0; c < 3; ++c)
                doc.columns[c].invalidateStatistics();
        }
        QVERIFY2(first == second, qPrintable(QStringLiteral("type %1").arg(type)));
        QCOMPARE(regionsDigest(firstMap), regionsDigest(secondMap));
    }
}

namespace {

// How the page's painter is set up: as the graph widget zooms (a scaled painter), as a
// paint event of part of the widget clips (a system clip), or with a clip of its own.
enum Setup { Unscaled, Zoomed, Shrunk, SystemClipped, PainterClipped };

// What a drawing cannot have: a thread (the system refuses new ones, or memory for a new
// one's start cannot be had), or memory for the images bands of wide lines draw into. One
// processor: bands are asked to draw with no more threads than the process may run at once.
enum Fault { NoFault, ThreadsRefused, ThreadMemoryRefused, ImagesRefused, OneProcessor };

// Ends every helper thread, those still finishing the drawing before once they go idle,
// so that a drawing that follows finds none to reuse: what it draws with is what it
// starts. A drawing's helpers may still be on their way to idle after it has returned.
static bool letEveryHelperGo()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        TbnBandedDrawing::failHelperStarts(TbnBandedDrawing::HelperStartFailure::Refused);
        TbnBandedDrawing::failHelperStarts(TbnBandedDrawing::HelperStartFailure::None);
        if (TbnBandedDrawing::helperThreads() == 0)
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Sets the fault up for six processors (one for OneProcessor), and takes it away again.
// No helper of an earlier drawing is left to draw where threads cannot be had.
class FaultScope
{
public:
    explicit FaultScope(Fault fault)
    {
        if (fault != NoFault)
            QVERIFY(letEveryHelperGo());
        tbnSetUsableProcessors(fault == NoFault ? 0 : fault == OneProcessor ? 1 : 6);
        TbnBandedDrawing::failHelperStarts(fault == ThreadsRefused        ? TbnBandedDrawing::HelperStartFailure::Refused
                                           : fault == ThreadMemoryRefused ? TbnBandedDrawing::HelperStartFailure::OutOfMemory
                                                                          : TbnBandedDrawing::HelperStartFailure::None);
        TbnBandedLines::setBandImageLimit(fault == ImagesRefused ? 0 : -1);
    }
    ~FaultScope()
    {
        tbnSetUsableProcessors(0);
        TbnBandedDrawing::failHelperStarts(TbnBandedDrawing::HelperStartFailure::None);
        TbnBandedLines::setBandImageLimit(-1);
    }
    FaultScope(const FaultScope &) = delete;
    FaultScope &operator=(const FaultScope &) = delete;
};

// Has the drawings record the bytes their band images hold while it lives.
class BandImageRecord
{
public:
    explicit BandImageRecord(bool on) : on(on) { TbnBandedLines::recordBandImageBytes(on); }
    ~BandImageRecord()
    {
        if (on)
            TbnBandedLines::recordBandImageBytes(false);
    }
    BandImageRecord(const BandImageRecord &) = delete;
    BandImageRecord &operator=(const BandImageRecord &) = delete;

private:
    bool on;
};

struct Drawing
{
    QImage image;
    QByteArray regions;
};

Drawing drawPage(TabulonGraphBase *graph, Setup setup, int bands, bool antialiased = true)
{
    TbnBandedDrawing::setForcedBands(bands);
    Drawing d;
    d.image = QImage(800, 600, QImage::Format_ARGB32_Premultiplied);
    d.image.fill(Qt::white);
    if (setup == SystemClipped)
        d.image.paintEngine()->setSystemClip(QRegion(0, 0, 800, 230) + QRegion(90, 230, 515, 290)
                                             + QRegion(300, 520, 80, 80, QRegion::Ellipse));
    TbnRegionMap map;
    {
        QPainter painter(&d.image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        if (setup == Zoomed)
            painter.setWorldTransform(QTransform::fromScale(1.37, 1.37));
        else if (setup == Shrunk)
            painter.setWorldTransform(QTransform::fromScale(0.73, 0.73));
        else if (setup == PainterClipped)
            painter.setClipRect(QRectF(37.5, 41.25, 603, 411.5));
        graph->draw(&painter, QRect(0, 0, 800, 600), &map, false);
    }
    TbnBandedDrawing::setForcedBands(0);
    d.regions = regionsDigest(map);
    return d;
}

// The first of the band counts whose picture differs from one painter's, or 0.
int bandsUnlikeOneThread(TabulonGraphBase *graph, Setup setup, std::initializer_list<int> bandCounts,
                         bool antialiased = true)
{
    const QImage oneThread = drawPage(graph, setup, 1, antialiased).image;
    for (int bands : bandCounts)
        if (drawPage(graph, setup, bands, antialiased).image != oneThread)
            return bands;
    return 0;
}

} // namespace

void TestGraphTypeDrawing::bandedDrawingIsThePictureOfOneThread_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("fault");
    const char *setupNames[] = { "unscaled", "zoomed", "shrunk", "system clip", "painter clip" };
    for (int type : { int(TbnGraphType::barGraph), int(TbnGraphType::pieGraph), int(TbnGraphType::columnGraph),
                      int(TbnGraphType::stackedBarGraph), int(TbnGraphType::stackedColumnGraph),
                      int(TbnGraphType::dividedBarGraph), int(TbnGraphType::linkGraphH), int(TbnGraphType::linkGraphV),
                      int(TbnGraphType::dotPlot), int(TbnGraphType::triangleGraph), int(TbnGraphType::lineGraph),
                      int(TbnGraphType::scattergraph), int(TbnGraphType::residualsGraph) })
        for (Variant v : { Plain, Marked, Options })
            for (Setup s : { Unscaled, Zoomed, Shrunk, SystemClipped, PainterClipped })
                QTest::addRow("%d %s %s", type, variantName(v), setupNames[s]) << type << int(v) << int(s) << int(NoFault);
    // Upright labels keep the pie, and labels the divided bar, in place (turned pie labels
    // are drawn in bands with the sectors, in the rows above); without labels, sectors
    // pulled out of the pie and segments set apart are drawn in bands too.
    for (int type : { int(TbnGraphType::pieGraph), int(TbnGraphType::dividedBarGraph) })
        for (Setup s : { Unscaled, Zoomed, Shrunk, SystemClipped })
            QTest::addRow("%d %s %s", type, variantName(Pulled), setupNames[s])
                << type << int(Pulled) << int(s) << int(NoFault);
    // Dashed pens, which the bands' threads draw with at once.
    for (int type : { int(TbnGraphType::barGraph), int(TbnGraphType::pieGraph), int(TbnGraphType::columnGraph),
                      int(TbnGraphType::stackedBarGraph), int(TbnGraphType::dividedBarGraph),
                      int(TbnGraphType::linkGraphH), int(TbnGraphType::lineGraph), int(TbnGraphType::scattergraph),
                      int(TbnGraphType::residualsGraph) })
        for (Setup s : { Unscaled, Shrunk })
            QTest::addRow("%d %s %s", type, variantName(Dashed), setupNames[s])
                << type << int(Dashed) << int(s) << int(NoFault);
    // No thread to be had: the calling thread draws every band.
    for (int type : { int(TbnGraphType::barGraph), int(TbnGraphType::pieGraph), int(TbnGraphType::stackedColumnGraph),
                      int(TbnGraphType::dividedBarGraph), int(TbnGraphType::linkGraphH), int(TbnGraphType::linkGraphV),
                      int(TbnGraphType::dotPlot), int(TbnGraphType::triangleGraph), int(TbnGraphType::lineGraph),
                      int(TbnGraphType::scattergraph), int(TbnGraphType::residualsGraph) })
        for (Setup s : { Unscaled, Zoomed })
            QTest::addRow("%d %s %s, threads refused", type, variantName(Options), setupNames[s])
                << type << int(Options) << int(s) << int(ThreadsRefused);
    for (Setup s : { Unscaled, SystemClipped })
        QTest::addRow("%d %s %s, threads refused", int(TbnGraphType::dividedBarGraph), variantName(Pulled),
                      setupNames[s])
            << int(TbnGraphType::dividedBarGraph) << int(Pulled) << int(s) << int(ThreadsRefused);
    // No band image to be had (the square markers and the wider pens of these pages are
    // drawn into band images of their own): the marks are drawn in place.
    for (int type : { int(TbnGraphType::linkGraphH), int(TbnGraphType::linkGraphV), int(TbnGraphType::dotPlot),
                      int(TbnGraphType::triangleGraph), int(TbnGraphType::lineGraph), int(TbnGraphType::scattergraph),
                      int(TbnGraphType::residualsGraph) })
        for (Setup s : { Unscaled, Zoomed })
            QTest::addRow("%d %s %s, band images refused", type, variantName(Options), setupNames[s])
                << type << int(Options) << int(s) << int(ImagesRefused);
}

// Two and three bands (as on a two-core machine), one per processor and many more give the same
// pixels and hit regions as every mark drawn on the calling thread; with no thread or no
// band image to be had as well (on six processors, so that threads and images are asked
// for whatever the machine).
void TestGraphTypeDrawing::bandedDrawingIsThePictureOfOneThread()
{
    QFETCH(int, type);
    QFETCH(int, variant);
    QFETCH(int, setup);
    QFETCH(int, fault);

    TabulonData3 doc;
    fillDocument(doc, Variant(variant), ManyRows);
    setUpPage(doc, type, Variant(variant));
    std::unique_ptr<TabulonGraphBase> graph(TabulonWidget::createRenderer(type));
    graph->setData(&doc);

    const Drawing oneThread = drawPage(graph.get(), Setup(setup), 1);
    const BandImageRecord record(fault == ImagesRefused);
    if (fault == ImagesRefused) {
        // The page draws into band images when it can have them.
        const FaultScope none(NoFault);
        tbnSetUsableProcessors(6);
        drawPage(graph.get(), Setup(setup), 3);
        QVERIFY(TbnBandedLines::takeMostBandImageBytes() > 0);
    }
    const FaultScope scope { Fault(fault) };
    for (int bands : { 2, 3, 0, 13 }) {
        const Drawing banded = drawPage(graph.get(), Setup(setup), bands);
        QVERIFY2(banded.image == oneThread.image, qPrintable(QStringLiteral("%1 bands").arg(bands)));
        QCOMPARE(banded.regions, oneThread.regions);
        if (fault == ImagesRefused)
            QCOMPARE(TbnBandedLines::takeMostBandImageBytes(), qint64(0));
    }
}

// Bands are drawn only onto a raster image without a painter clip of its own, and only
// for many marks; then each band draws every mark, clipped to its own rows.
void TestGraphTypeDrawing::bandsOnlyOnRasterImagesWithManyMarks()
{
    QImage image(64, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    std::atomic<int> calls { 0 };
    const auto stripe = [&calls](TbnBandedDrawing::BandPainter &p) {
        ++calls;
        p.fillRect(QRectF(0, 0, 64, 300), QColor(0, 0, 255, 100));
    };
    {
        QPainter painter(&image);
        QCOMPARE(TbnBandedDrawing::draw(&painter, 10, stripe), 1);
        QCOMPARE(calls, 1);
        const int bands = TbnBandedDrawing::bandCount(300);
        calls = 0;
        QCOMPARE(TbnBandedDrawing::draw(&painter, TbnBandedDrawing::MinimumMarks, stripe), bands);
        QCOMPARE(calls, bands);
        TbnBandedDrawing::setForcedBands(3);
        calls = 0;
        QCOMPARE(TbnBandedDrawing::draw(&painter, 10, stripe), 3);
        QCOMPARE(calls, 3);
        painter.setClipRect(0, 0, 64, 300);
        QCOMPARE(TbnBandedDrawing::draw(&painter, 10, stripe), 1);
        TbnBandedDrawing::setForcedBands(0);
    }
    // Every pixel took each drawing once: alpha 100 blue over white, four times.
    QImage once(1, 1, QImage::Format_ARGB32_Premultiplied);
    once.fill(Qt::white);
    {
        QPainter painter(&once);
        for (int i = 0; i < 4; ++i)
            painter.fillRect(QRectF(0, 0, 1, 1), QColor(0, 0, 255, 100));
    }
    for (int y : { 0, 99, 100, 101, 199, 200, 299 })
        QCOMPARE(image.pixel(31, y), once.pixel(0, 0));

    // A picture records the marks once, in place.
    QPicture picture;
    QPainter recorder(&picture);
    TbnBandedDrawing::setForcedBands(3);
    calls = 0;
    QCOMPARE(TbnBandedDrawing::draw(&recorder, 5000, stripe), 1);
    QCOMPARE(calls, 1);
    TbnBandedDrawing::setForcedBands(0);
}

void TestGraphTypeDrawing::linesCutByBandsKeepTheirPixels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("antialiased");
    const char *setupNames[] = { "unscaled", "zoomed", "shrunk", "system clip", "painter clip" };
    for (int type : { int(TbnGraphType::linkGraphH), int(TbnGraphType::linkGraphV) })
        for (Variant v : { Plain, Marked, Options })
            for (Setup s : { Unscaled, Zoomed, Shrunk, SystemClipped })
                for (bool aa : { true, false })
                    QTest::addRow("%d %s %s%s", type, variantName(v), setupNames[s], aa ? "" : " aliased")
                        << type << int(v) << int(s) << aa;
}

// Few links in a 1pt pen, wider than a pixel, so that each line's own pixels show
// rather than a mass of lines over one another: the lines that cross from band to
// band come out as one painter draws them, whatever the number of bands and wherever
// their edges fall. (The series' own thinner pen is drawn by the engine's thin-line
// path, which the pages of many rows above go through.)
void TestGraphTypeDrawing::linesCutByBandsKeepTheirPixels()
{
    QFETCH(int, type);
    QFETCH(int, variant);
    QFETCH(int, setup);
    QFETCH(bool, antialiased);

    TabulonData3 doc;
    fillDocument(doc, Variant(variant), 40);
    setUpPage(doc, type, Variant(variant));
    for (KvOptionDataSet &ds : doc.options.dataSets) {
        KvPen pen = ds.pen();
        pen.setWidthPoints(1.0);
        ds.setPen(pen);
    }
    std::unique_ptr<TabulonGraphBase> graph(TabulonWidget::createRenderer(type));
    graph->setData(&doc);

    const int unlike = bandsUnlikeOneThread(graph.get(), Setup(setup), { 2, 3, 7 }, antialiased);
    QVERIFY2(unlike == 0, qPrintable(QStringLiteral("%1 bands").arg(unlike)));
}

void TestGraphTypeDrawing::thinLinksAndMarkersKeepTheirPixels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("pointType");
    QTest::addColumn<int>("setup");
    const char *setupNames[] = { "unscaled", "zoomed", "shrunk", "system clip", "painter clip" };
    for (int type : { int(TbnGraphType::linkGraphH), int(TbnGraphType::linkGraphV), int(TbnGraphType::dotPlot),
                      int(TbnGraphType::triangleGraph), int(TbnGraphType::lineGraph), int(TbnGraphType::scattergraph),
                      int(TbnGraphType::residualsGraph) })
        for (int pointType = 0; pointType <= 10; ++pointType)
            for (Setup s : { Unscaled, Zoomed, Shrunk })
                QTest::addRow("%d marker %d %s", type, pointType, setupNames[s]) << type << pointType << int(s);
}

// The series' own thin pen, which the bands draw straight into the page each within
// its own pixels, with arrowheads and highlighted links, and every kind of marker; the
// dot plot's and the triangular graph's markers alone, stacked and crowded, and the
// line graph's segments, the scatter's dotted residuals and the residual graph's stems
// before the markers they end at.
void TestGraphTypeDrawing::thinLinksAndMarkersKeepTheirPixels()
{
    QFETCH(int, type);
    QFETCH(int, pointType);
    QFETCH(int, setup);

    const bool links = type == TbnGraphType::linkGraphH || type == TbnGraphType::linkGraphV;
    TabulonData3 doc;
    fillDocument(doc, Marked, links ? 40 : Rows);
    setUpPage(doc, type, Marked);
    doc.options.LinkGraph_AddArrow = true;
    for (KvOptionDataSet &ds : doc.options.dataSets) {
        ds.PointType = pointType;
        ds.highlightStyle = 3;
    }
    std::unique_ptr<TabulonGraphBase> graph(TabulonWidget::createRenderer(type));
    graph->setData(&doc);

    const int unlike = bandsUnlikeOneThread(graph.get(), Setup(setup), { 2, 3, 7, 13 });
    QVERIFY2(unlike == 0, qPrintable(QStringLiteral("%1 bands").arg(unlike)));
}

void TestGraphTypeDrawing::thinDashedLinesAcrossBandsKeepTheirPixels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("setup");
    const char *setupNames[] = { "unscaled", "zoomed", "shrunk", "system clip", "painter clip" };
    for (int type : { int(TbnGraphType::linkGraphH), int(TbnGraphType::linkGraphV) })
        for (Qt::PenStyle style : { Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine })
            for (Setup s : { Unscaled, Zoomed, Shrunk, SystemClipped })
                QTest::addRow("%d style %d %s", type, int(style), setupNames[s]) << type << int(style) << int(s);
}

// Dashed links thinner than a pixel, which the bands draw straight into the page each
// within its own pixels, slanting across the bands' edges both ways: every dash falls
// where one painter puts it.
void TestGraphTypeDrawing::thinDashedLinesAcrossBandsKeepTheirPixels()
{
    QFETCH(int, type);
    QFETCH(int, style);
    QFETCH(int, setup);

    TabulonData3 doc;
    fillDocument(doc, Marked, 40);
    setUpPage(doc, type, Marked);
    for (KvOptionDataSet &ds : doc.options.dataSets) {
        KvPen pen = ds.pen();
        pen.setStyle(Qt::PenStyle(style));
        pen.setWidthPoints(0.5);
        ds.setPen(pen);
        ds.PointType = 0;
    }
    std::unique_ptr<TabulonGraphBase> graph(TabulonWidget::createRenderer(type));
    graph->setData(&doc);

    const int unlike = bandsUnlikeOneThread(graph.get(), Setup(setup), { 2, 3, 7, 13 });
    QVERIFY2(unlike == 0, qPrintable(QStringLiteral("%1 bands").arg(unlike)));
}

namespace {

// Long lines at many slopes, ends off the pixel grid, in a pen with a square cap, drawn
// in that many bands on an 800 x 600 raster: the picture and the number of bands drawn.
// With heldInBands, also the most heap bytes held beyond those held when the drawing
// began, as counted while each band (or the one drawing in place) draws.
QPair<QImage, int> paintWideLines(bool columns, qreal scale, qreal width, bool antialiased, int bands,
                                  qint64 *heldInBands = nullptr)
{
    std::vector<QLineF> lines;
    std::vector<TbnBandedLines::Work> work;
    for (int i = 0; i < 24; ++i) {
        const qreal a = 40.3 + 31.7 * i;
        const qreal b = 700.9 - 27.1 * i;
        const QLineF line = columns ? QLineF(a * 0.75, 17.2, b * 0.75, 581.6) : QLineF(13.4, a * 0.7, 787.1, b * 0.7);
        lines.push_back(line);
        work.push_back({ QRectF(line.p1(), line.p2()).normalized(), line.length() });
    }
    QPen pen(QColor(128, 0, 0), width);
    pen.setCapStyle(Qt::SquareCap);
    const TbnBandedDrawing::BandPen bandPen = TbnBandedDrawing::shareWithBands(pen);
    qint64 before = 0;
    std::atomic<qint64> most { 0 };
    const auto drawLines = [&](TbnBandedDrawing::BandPainter &p, const TbnBandedLines::Band &band) {
        if (heldInBands) {
            const qint64 held = heapBytesInUse() - before;
            for (qint64 m = most.load(); held > m && !most.compare_exchange_weak(m, held);) {
            }
        }
        p.setPen(bandPen);
        for (const QLineF &line : lines)
            if (!band.misses(QRectF(line.p1(), line.p2()).normalized(), pen))
                p.drawLine(line);
    };
    TbnBandedDrawing::setForcedBands(bands);
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    int drawn = 0;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setWorldTransform(QTransform::fromScale(scale, scale));
        before = heapBytesInUse();
        drawn = TbnBandedLines::draw(&painter, work,
                                     columns ? TbnBandedLines::Split::Columns : TbnBandedLines::Split::Rows,
                                     TbnBandedLines::drawsThin(&painter, pen), drawLines);
    }
    TbnBandedDrawing::setForcedBands(0);
    if (heldInBands)
        *heldInBands = most.load();
    return qMakePair(image, drawn);
}

} // namespace

void TestGraphTypeDrawing::wideLinesAcrossBandsAreDrawnWhole_data()
{
    QTest::addColumn<bool>("columns");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("antialiased");
    for (bool columns : { false, true })
        for (qreal scale : { 1.0, 1.37, 0.73 })
            for (qreal width : { 1.0, 4.0 / 3.0, 2.5 })
                for (bool aa : { true, false })
                    QTest::addRow("%s x%.2f width %.2f%s", columns ? "columns" : "rows", scale, width,
                                  aa ? "" : " aliased")
                        << columns << scale << width << aa;
}

// The raster engine clips a wide line to the rectangle it may draw in before it
// rasterises it, and a line cut short there is stepped from the cut: a band that
// clipped the lines at its own edges would shade the pixels next to the cut
// differently. Lines that cross several bands, both ways, in a series' pen with a
// square cap, drawn in 2, 3 and 7 bands, give the picture of one painter, which here
// draws them in place.
void TestGraphTypeDrawing::wideLinesAcrossBandsAreDrawnWhole()
{
    QFETCH(bool, columns);
    QFETCH(qreal, scale);
    QFETCH(qreal, width);
    QFETCH(bool, antialiased);

    // Threads (and their band images) to be had on any machine.
    const FaultScope processors(NoFault);
    tbnSetUsableProcessors(4);
    const auto oneThread = paintWideLines(columns, scale, width, antialiased, 1);
    QCOMPARE(oneThread.second, 1);
    for (int bands : { 2, 3, 7 }) {
        const auto banded = paintWideLines(columns, scale, width, antialiased, bands);
        QVERIFY2(banded.second > 1, qPrintable(QStringLiteral("%1 bands").arg(bands)));
        QVERIFY2(banded.first == oneThread.first, qPrintable(QStringLiteral("%1 bands").arg(bands)));
    }
}

void TestGraphTypeDrawing::balancedBandEdges_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("bands");
    QTest::addColumn<QVector<QRectF>>("marks");
    QTest::addColumn<QVector<int>>("edges");
    // Without marks the rows are shared out by height.
    QTest::newRow("no marks") << 100 << 4 << QVector<QRectF>() << QVector<int> { 0, 25, 50, 75, 100 };
    QTest::newRow("more bands than rows") << 3 << 5 << QVector<QRectF>() << QVector<int> { 0, 1, 2, 3 };
    // A mark over every row costs every band its walk: equal bands.
    QTest::newRow("one mark over all") << 90 << 3 << QVector<QRectF> { QRectF(0, 0, 0, 90) }
                                       << QVector<int> { 0, 30, 60, 90 };
    // Ten marks reaching rows 0..9 (height 8, walk 8, 8 per row) and nothing below:
    // band 0..k-1 holds 80 + 80 k, band k..99 holds 80 + 80 (10 - k) and a few
    // thousandths per row; the larger of the two is least at k = 5.
    QTest::newRow("marks at the top") << 100 << 2 << QVector<QRectF>(10, QRectF(0, 1, 0, 8))
                                      << QVector<int> { 0, 5, 100 };
    // The same marks twice as wide as high cross three cells per row (24 per row
    // each): 80 + 240 k against 80 + 240 (10 - k), again least at k = 5.
    QTest::newRow("wide marks at the top") << 100 << 2 << QVector<QRectF>(10, QRectF(0, 1, 16, 8))
                                           << QVector<int> { 0, 5, 100 };
    // Marks beyond the rows count for nothing.
    QTest::newRow("marks outside") << 40 << 2 << QVector<QRectF> { QRectF(0, -30, 5, 10), QRectF(0, 80, 5, 10) }
                                   << QVector<int> { 0, 20, 40 };
}

// Bands of unequal height: each holds about as much work, where a band pays for the
// whole outline walk of every mark it touches and for the cells of the marks' rows
// inside it.
void TestGraphTypeDrawing::balancedBandEdges()
{
    QFETCH(int, rows);
    QFETCH(int, bands);
    QFETCH(QVector<QRectF>, marks);
    QFETCH(QVector<int>, edges);
    QCOMPARE(TbnBandedDrawing::balancedBandEdges(rows, bands, marks), edges);
}

// Bands shared out by the marks' work cover every row of the image once: a stripe over
// the whole image, drawn by every band, blends once into each pixel.
void TestGraphTypeDrawing::unevenBandsDrawEveryRowOnce()
{
    QImage image(64, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    std::atomic<int> calls { 0 };
    const auto stripe = [&calls](TbnBandedDrawing::BandPainter &p) {
        ++calls;
        p.fillRect(QRectF(0, 0, 64, 300), QColor(0, 0, 255, 100));
    };
    // Many marks in rows 20..40, a few reaching down to row 290: the bands are low
    // around rows 20..40.
    QVector<QRectF> marks(50, QRectF(10, 20, 30, 20));
    marks.append(QVector<QRectF>(5, QRectF(10, 20, 30, 270)));
    int bands = 0;
    {
        QPainter painter(&image);
        TbnBandedDrawing::setForcedBands(5);
        bands = TbnBandedDrawing::draw(&painter, marks, TbnBandedDrawing::shareWithBands(QPen(Qt::NoPen)), stripe);
        TbnBandedDrawing::setForcedBands(0);
    }
    QCOMPARE(bands, 5);
    QCOMPARE(calls, 5);
    QImage once(1, 1, QImage::Format_ARGB32_Premultiplied);
    once.fill(Qt::white);
    {
        QPainter painter(&once);
        painter.fillRect(QRectF(0, 0, 1, 1), QColor(0, 0, 255, 100));
    }
    for (int y = 0; y < 300; ++y)
        QCOMPARE(image.pixel(31, y), once.pixel(0, 0));
}

QTEST_MAIN(TestGraphTypeDrawing)
namespace {

// How the painter of alikeRowsCopiedKeepThePicture is set up and what lies under the
// marks.
enum AlikeSetup { AlikePlain, AlikeAliased, AlikeZoomed, AlikeShrunk, AlikeMoved, AlikeRotated, AlikeTranslucent,
                  AlikeShaded, AlikeAreaHolds, AlikeAreaCuts, AlikeFewMarks };

} // namespace

void TestGraphTypeDrawing::alikeRowsCopiedKeepThePicture_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("copied");
    QTest::newRow("antialiased") << int(AlikePlain) << true;
    QTest::newRow("not antialiased") << int(AlikeAliased) << true;
    QTest::newRow("zoomed") << int(AlikeZoomed) << true;
    QTest::newRow("shrunk") << int(AlikeShrunk) << true;
    QTest::newRow("moved by fractions of a pixel") << int(AlikeMoved) << true;
    QTest::newRow("half opaque painter") << int(AlikeTranslucent) << true;
    QTest::newRow("paint area holding the rows") << int(AlikeAreaHolds) << true;
    // Drawn as usual: rows are no longer alike on screen, were not alike before, may not
    // all be painted, or are too few to matter.
    QTest::newRow("rotated") << int(AlikeRotated) << false;
    QTest::newRow("rows shaded before") << int(AlikeShaded) << false;
    QTest::newRow("paint area cutting the rows") << int(AlikeAreaCuts) << false;
    QTest::newRow("few marks") << int(AlikeFewMarks) << false;
}

// Segments of one bar, as a divided bar lays them out: every one from the same top to
// the same bottom, outlined and filled in plain colours, some with a wide pen. Drawing
// one row of them and copying it gives the picture of every mark drawn in place.
void TestGraphTypeDrawing::alikeRowsCopiedKeepThePicture()
{
    QFETCH(int, setup);
    QFETCH(bool, copied);

    struct Segment
    {
        QRectF rect;
        TbnBandedDrawing::BandBrush brush;
        TbnBandedDrawing::BandPen pen;
    };
    QVector<Segment> segments;
    const int count = setup == AlikeFewMarks ? 40 : 1500;
    // Mostly translucent, so that what each mark adds to a row shows through the later ones.
    const QColor colours[] = { QColor(20, 90, 160, 150), QColor(Qt::red), QColor(40, 200, 60, 60),
                               QColor(255, 128, 0, 90), QColor(0, 255, 255, 30) };
    double edge = 12.25;
    QRectF box;
    for (int i = 0; i < count; ++i) {
        // Most narrower than their pen, whose outline then covers them whole; a few wide
        // enough to leave room inside their outline.
        const double w = i % 50 == 17 ? 6.5 : 0.05 + 1.8 * ((i * 37) % 11) / 11.0 * 500.0 / count;
        Segment segment;
        segment.rect = QRectF(std::trunc(edge), 40.5, w, 300.25);
        segment.brush = TbnBandedDrawing::shareWithBands(i % 7 == 3 ? QBrush() : QBrush(colours[i % 5]));
        QColor c = colours[(i + 2) % 5];
        c.setAlpha(i % 3 == 0 ? 20 : i % 3 == 1 ? 70 : 255);
        QPen pen(c, i % 97 == 5 ? 4.0 : 4.0 / 3.0);
        pen.setJoinStyle(i % 2 ? Qt::MiterJoin : Qt::BevelJoin);
        segment.pen = TbnBandedDrawing::shareWithBands(pen);
        box |= segment.rect;
        edge += w;
        segments.append(segment);
    }
    const auto drawSegments = [&](TbnBandedDrawing::BandPainter &q) {
        for (const Segment &segment : qAsConst(segments)) {
            q.setBrush(segment.brush);
            q.setPen(segment.pen);
            q.drawRect(segment.rect);
        }
    };
    const QPen widest(Qt::black, 4.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);

    const auto paint = [&](QImage &image, bool alike) {
        image.fill(Qt::white);
        if (setup == AlikeShaded) {
            QPainter shade(&image);
            QLinearGradient g(0, 0, 0, 600);
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, QColor(200, 200, 255));
            shade.fillRect(image.rect(), g);
        }
        if (setup == AlikeAreaHolds)
            image.paintEngine()->setSystemClip(QRegion(0, 0, 800, 380) + QRegion(100, 380, 200, 220));
        else if (setup == AlikeAreaCuts)
            image.paintEngine()->setSystemClip(QRegion(0, 0, 800, 200) + QRegion(0, 200, 200, 400));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, setup != AlikeAliased);
        if (setup == AlikeZoomed)
            painter.setWorldTransform(QTransform::fromScale(1.37, 1.37));
        else if (setup == AlikeShrunk)
            painter.setWorldTransform(QTransform::fromScale(0.73, 0.73));
        else if (setup == AlikeMoved)
            painter.setWorldTransform(QTransform::fromTranslate(0.3, 0.45));
        else if (setup == AlikeRotated)
            painter.setWorldTransform(QTransform().translate(500, 0).rotate(90));
        if (setup == AlikeTranslucent)
            painter.setOpacity(0.5);
        if (!alike) {
            TbnBandedDrawing::BandPainter inPlace(&painter);
            drawSegments(inPlace);
            return 0;
        }
        return TbnBandedDrawing::drawAlikeRows(&painter, segments.size(), box, widest, drawSegments);
    };
    QImage inPlace(800, 600, QImage::Format_ARGB32_Premultiplied);
    paint(inPlace, false);
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    const int rows = paint(image, true);
    QCOMPARE(rows > 0, copied);
    QVERIFY(image == inPlace);
    if (copied) // the rows of box more than the pen's width and 3 pixels from its edges
        QVERIFY2(rows > 0.9 * (300.25 - 14) * (setup == AlikeZoomed ? 1.37 : setup == AlikeShrunk ? 0.73 : 1.0) - 12,
                 qPrintable(QString::number(rows)));
}

void TestGraphTypeDrawing::bandsWithoutThreadsDrawOnTheCallingThread_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("one processor") << int(OneProcessor);
    QTest::newRow("threads refused") << int(ThreadsRefused);
    QTest::newRow("no memory for a thread's start") << int(ThreadMemoryRefused);
}

// On one processor, or with every thread's start failing, each banded drawer draws all its
// bands on the calling thread and returns: bands of rows, bands of lines straight into
// the raster and through band images, and the two parts around alike rows.
void TestGraphTypeDrawing::bandsWithoutThreadsDrawOnTheCallingThread()
{
    QFETCH(int, fault);

    const FaultScope scope { Fault(fault) };
    std::mutex guard;
    std::set<QThread *> threads;
    int calls = 0;
    const TbnBandedDrawing::BandPen outline = TbnBandedDrawing::shareWithBands(QPen(Qt::black, 1.0));
    const TbnBandedDrawing::BandBrush fill = TbnBandedDrawing::shareWithBands(QBrush(QColor(0, 0, 255, 100)));
    const QRectF box(20.5, 10.5, 150, 280);
    const auto bar = [&](TbnBandedDrawing::BandPainter &p) {
        {
            std::lock_guard<std::mutex> lock(guard);
            threads.insert(QThread::currentThread());
            ++calls;
        }
        p.setPen(outline);
        p.setBrush(fill);
        p.drawRect(box);
    };
    const auto lines = [&](TbnBandedDrawing::BandPainter &p, const TbnBandedLines::Band &) { bar(p); };
    const std::vector<TbnBandedLines::Work> work { { box, 1 } };

    QImage image(200, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    int expected = 0;
    TbnBandedDrawing::setForcedBands(5);
    QCOMPARE(TbnBandedDrawing::draw(&painter, 10, bar), 5);
    QCOMPARE(TbnBandedLines::draw(&painter, work, TbnBandedLines::Split::Rows, true, lines), 5);
    // One thread gains nothing from band images: it draws the wide lines in place.
    const int wideBands = fault == OneProcessor ? 1 : 5;
    QCOMPARE(TbnBandedLines::draw(&painter, work, TbnBandedLines::Split::Rows, false, lines), wideBands);
    expected += 10 + wideBands;
    TbnBandedDrawing::setForcedBands(0);
    painter.end();

    QImage alike(200, 300, QImage::Format_ARGB32_Premultiplied);
    alike.fill(Qt::white);
    painter.begin(&alike);
    QVERIFY(TbnBandedDrawing::drawAlikeRows(&painter, TbnBandedDrawing::MinimumMarks, box, outline.value(), bar) > 0);
    expected += 2;
    painter.end();

    QCOMPARE(calls, expected);
    QCOMPARE(threads, std::set<QThread *> { QThread::currentThread() });
}

void TestGraphTypeDrawing::failedBandsFinishTheBandsBegun_data()
{
    QTest::addColumn<int>("thrower"); // the thread whose band throws (0: the calling thread); -1: none
    QTest::addColumn<int>("starts");  // helpers that start before the next start fails for memory; -1: all
    QTest::newRow("a band on the calling thread throws") << 0 << -1;
    QTest::newRow("a band on a helper throws") << 1 << -1;
    QTest::newRow("the second helper cannot be started") << -1 << 1;
}

// A band that throws, on the calling thread or a helper, or a helper whose start fails
// once another has begun its bands: runBands returns only when no band is being drawn,
// and no band is begun after it has returned. The band's exception reaches the caller;
// a helper that cannot be started costs only its help.
void TestGraphTypeDrawing::failedBandsFinishTheBandsBegun()
{
    QFETCH(int, thrower);
    QFETCH(int, starts);

    struct Reset
    {
        ~Reset() { TbnBandedDrawing::failHelperStarts(TbnBandedDrawing::HelperStartFailure::None); }
    } reset;
    if (starts >= 0)
        TbnBandedDrawing::failHelperStarts(TbnBandedDrawing::HelperStartFailure::OutOfMemory, starts);

    constexpr int Bands = 12;
    std::atomic<int> drawing { 0 };
    std::atomic<bool> helperBegun { false };
    std::atomic<bool> returned { false };
    std::atomic<int> begunAfterReturn { 0 };
    std::atomic<int> drawn[Bands] = {};
    QString failure;
    try {
        TbnBandedDrawing::runBands(Bands, 4, [&](int band, int thread) {
            if (returned)
                ++begunAfterReturn;
            ++drawing;
            if (thread == 0) {
                // The calling thread goes on only once a helper is drawing (or has failed).
                for (int i = 0; i < 5000 && !helperBegun; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else {
                helperBegun = true;
            }
            if (thread == thrower || (thrower > 0 && thread > 0)) { // (every helper, for a helper)
                --drawing;
                throw std::runtime_error(thread == 0 ? "calling thread" : "helper");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(thread == 0 ? 10 : 100));
            ++drawn[band];
            --drawing;
        });
    } catch (const std::exception &e) {
        failure = QString::fromLatin1(e.what());
    }
    returned = true;
    const int stillDrawing = drawing;
    // Long enough for a helper that is still at work to begin its next band.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QCOMPARE(stillDrawing, 0);
    QCOMPARE(begunAfterReturn.load(), 0);
    QCOMPARE(failure, thrower < 0 ? QString() : thrower == 0 ? QStringLiteral("calling thread") : QStringLiteral("helper"));
    for (int band = 0; band < Bands; ++band) // once each; after a failure, at most once
        QVERIFY2(thrower < 0 ? drawn[band] == 1 : drawn[band] <= 1, qPrintable(QString::number(band)));
}

void TestGraphTypeDrawing::noBandBegunOnceAThrowIsCaught_data()
{
    QTest::addColumn<int>("first");  // the thread whose band throws first (0: the calling thread)
    QTest::addColumn<int>("second"); // the thread whose band throws once the first is caught; -1: none
    QTest::newRow("the calling thread throws") << 0 << -1;
    QTest::newRow("a helper throws") << 1 << -1;
    QTest::newRow("a helper throws, then the calling thread") << 1 << 0;
    QTest::newRow("the calling thread throws, then a helper") << 0 << 1;
}

// Every thread is in a band of its own when one band throws; the others go on only once
// the throw is caught (the thrower, a helper, has gone idle; or, for the calling thread,
// after half a second), and one of them may throw then too. No band is begun after the
// throw, and the caller gets the exception thrown first.
void TestGraphTypeDrawing::noBandBegunOnceAThrowIsCaught()
{
    QFETCH(int, first);
    QFETCH(int, second);

    using Clock = std::chrono::steady_clock;
    // No helper is kept from earlier drawings: the first to go idle is one of these.
    QVERIFY(letEveryHelperGo());

    constexpr int Threads = 4;
    constexpr int Bands = 64;
    std::atomic<int> begun { 0 };
    std::atomic<int> late { 0 }; // bands begun once every thread was in its first one
    std::atomic<bool> thrown { false };
    std::atomic<Clock::rep> thrownAt { 0 };
    const auto waitFor = [](const std::function<bool()> &done) {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    QString failure;
    try {
        TbnBandedDrawing::runBands(Bands, Threads, [&](int, int thread) {
            if (begun++ >= Threads) {
                ++late;
                return;
            }
            waitFor([&] { return begun >= Threads; });
            if (thread == first) {
                thrownAt = Clock::now().time_since_epoch().count();
                thrown = true;
                throw std::runtime_error("first");
            }
            waitFor([&] {
                return thrown
                    && (TbnBandedDrawing::idleHelpers() > 0 || late > 0
                        || Clock::now() - Clock::time_point(Clock::duration(thrownAt)) > std::chrono::milliseconds(500));
            });
            if (thread == second)
                throw std::runtime_error("second");
        });
    } catch (const std::exception &e) {
        failure = QString::fromLatin1(e.what());
    }
    QVERIFY(thrown);
    QCOMPARE(late.load(), 0);
    QCOMPARE(begun.load(), Threads);
    QCOMPARE(failure, QStringLiteral("first"));
}

void TestGraphTypeDrawing::bandImagesStayWithinTheirBound_data()
{
    QTest::addColumn<int>("processors");
    QTest::addColumn<int>("images");   // the band images that can be had; -1: no limit
    QTest::addColumn<int>("expected"); // the band images drawn with; 0: drawn in place
    const int most = TbnBandedLines::MaxBandImages;
    QTest::newRow("2 processors") << 2 << -1 << 2;
    QTest::newRow("6 processors") << 6 << -1 << std::min(6, most);
    QTest::newRow("64 processors") << 64 << -1 << most;
    QTest::newRow("64 processors, 3 images to be had") << 64 << 3 << std::min(3, most);
    QTest::newRow("6 processors, 1 image to be had") << 6 << 1 << 0;
    QTest::newRow("6 processors, no image to be had") << 6 << 0 << 0;
}

// Wide lines in 13 bands: one image the size of the raster for each thread drawing
// them, made before the bands start and never more than the stated bound; with fewer
// than two to be had, the lines are drawn in place, holding none. Either way every line
// is drawn as one painter draws it. The bytes are those the allocator holds while the
// bands draw, beyond those held before: the band images, and no more than the band
// painters' small working buffers besides.
void TestGraphTypeDrawing::bandImagesStayWithinTheirBound()
{
    QFETCH(int, processors);
    QFETCH(int, images);
    QFETCH(int, expected);

    if (heapBytesInUse() < 0)
        QSKIP("the allocator here does not tell the bytes it holds");
    const FaultScope scope(NoFault);
    const qint64 rasterBytes = QImage(800, 600, QImage::Format_ARGB32_Premultiplied).sizeInBytes();
    const auto oneThread = paintWideLines(false, 1.37, 2.5, true, 1);
    tbnSetUsableProcessors(processors);
    TbnBandedLines::setBandImageLimit(images < 0 ? -1 : images * rasterBytes);
    qint64 held = 0;
    const auto banded = paintWideLines(false, 1.37, 2.5, true, 13, &held);
    QVERIFY(banded.first == oneThread.first);
    QCOMPARE(banded.second, expected > 0 ? 13 : 1);
    // The painters' buffers come to tens of kilobytes a band: an image more would show.
    const qint64 buffers = rasterBytes / 2;
    QVERIFY2(held >= expected * rasterBytes && held < expected * rasterBytes + buffers,
             qPrintable(QStringLiteral("%1 bytes held, %2 band images of %3 bytes expected")
                            .arg(held)
                            .arg(expected)
                            .arg(rasterBytes)));
}

#include "tst_graphtypedrawing.moc"
