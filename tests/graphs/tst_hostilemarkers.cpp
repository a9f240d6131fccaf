// A damaged document or options record can give a data series any int as its marker
// size. Every graph that marks rows draws with such sizes, and registers hit regions for
// them, without an int overflow (the test build stops at the first one), and the option
// records the fuzzers found draw whole.
#include <QtTest>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <climits>
#include <cmath>
#include <memory>

#include "tabulondata3.h"
#include "tabulongraphbase.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbnregionmap.h"
#include "tbnstattable.h"

namespace {

// Twelve rows in columns A to E, as the options-drawing fuzz target's page holds them:
// A and B numbers, C small counts, D text labels, E large negative numbers.
void fillFuzzPage(TabulonData3 &doc)
{
    const double a[] = { 3, 5, 5, 6, 7, 8, 8, 8, 9, 12, 13, 15 };
    const double b[] = { 1.5, 2, 2.5, 4, 3.5, 5, 6, 6.5, 7, 9, 8.5, 11 };
    const int f[] = { 1, 2, 1, 3, 2, 1, 4, 2, 1, 1, 2, 3 };
    const char *labels[] = { "red", "blue", "red", "green", "blue", "red",
                             "red", "green", "blue", "red", "green", "red" };
    for (int r = 0; r < 12; ++r) {
        doc.columns[0].setValue(r + 1, a[r]);
        doc.columns[1].setValue(r + 1, b[r]);
        doc.columns[2].setValue(r + 1, f[r]);
        doc.columns[3].setText(r + 1, QString::fromLatin1(labels[r]));
        doc.columns[4].setValue(r + 1, -a[r] * 1e3);
    }
    doc.fixColumnTypes();
}

// The options block's head; a fuzz input is what follows it.
QByteArray optionsHead()
{
    QByteArray head;
    QDataStream out(&head, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_6);
    out << QStringLiteral("Tbn3") << QStringLiteral("KvOptionTabulon3");
    return head;
}

bool finite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

} // namespace

class TestHostileMarkers : public QObject
{
    Q_OBJECT
private slots:
    void extremeMarkerSizes_data();
    void extremeMarkerSizes();
    void fuzzRecordsDraw();
};

void TestHostileMarkers::extremeMarkerSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    const QList<QPair<const char *, int>> types = {
        { "cumulative frequency", TbnGraphType::cumFrequency },
        { "scatter", TbnGraphType::scattergraph },
        { "line", TbnGraphType::lineGraph },
        { "residuals", TbnGraphType::residualsGraph },
        { "box plot", TbnGraphType::boxWhiskerH },
        { "dot plot", TbnGraphType::dotPlot },
        { "triangle", TbnGraphType::triangleGraph },
        { "link", TbnGraphType::linkGraphH },
    };
    for (const auto &t : types) {
        QTest::addRow("%s, largest", t.first) << t.second << INT_MAX;
        QTest::addRow("%s, smallest", t.first) << t.second << INT_MIN;
    }
}

void TestHostileMarkers::extremeMarkerSizes()
{
    QFETCH(int, type);
    QFETCH(int, size);
    TabulonData3 doc;
    for (int row = 0; row < 12; ++row)
        for (int c = 0; c < 3; ++c)
            doc.columns[c].setText(row, QString::number(row * (c + 2) % 17 + 1));
    doc.columns[0].setKind(4, TbnCellHighlighted);
    doc.fixColumnTypes();
    KvOptionTabulon3 &o = doc.options;
    o.CFPlot_ShowDots = true;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = o.dataSets[i];
        ds.graphType = type;
        for (int k = 0; k < 3; ++k)
            ds.columns[k] = i == 0 && k < graphTypeColumnCount(type) ? k : -1;
        ds.PointSize = size;
        ds.HighlightSize = size;
        ds.highlightStyle = 1;
    }
    std::unique_ptr<TabulonGraphBase> graph(TabulonWidget::createRenderer(type));
    QVERIFY(graph);
    graph->setData(&doc);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TbnRegionMap map;
    {
        QPainter painter(&image);
        graph->draw(&painter, image.rect(), &map, false);
    }
    // Every marked row has its hit square, of sides twice the size however large.
    const double side = 2 * std::abs(double(size));
    int squares = 0;
    for (const TbnRegionRec &r : map.regions) {
        QVERIFY(finite(r.bounds));
        if (r.bounds.width() == side && r.bounds.height() == side)
            ++squares;
    }
    if (type != TbnGraphType::linkGraphH) // a link graph registers no markers
        QVERIFY(squares > 0);
}

// Option records the fuzz target that draws a page with its options found faulty,
// replayed as it drives the page: the options read, the data and statistics tables
// updated, the page painted at two zooms and as a thumbnail.
void TestHostileMarkers::fuzzRecordsDraw()
{
    const QDir folder(QStringLiteral(TBN_TEST_DATA_DIR "/fuzz/optionsdraw"));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());

    TabulonWidget page(true, true, 1.0);
    page.resize(400, 300);
    fillFuzzPage(*page.document());
    const KvOptionTabulon3 pristine = page.document()->options;
    TbnDataTable dataTable;
    TbnStatTable statTable;
    dataTable.setGraphic(&page);
    statTable.setGraphic(&page);
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = optionsHead() + file.readAll();
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        TabulonData3 &doc = *page.document();
        doc.options = pristine;
        doc.options.readStream(in);
        QVERIFY2(in.status() == QDataStream::Ok, qPrintable(name)); // else nothing is drawn
        doc.fixColumnTypes();

        statTable.setGraphic(nullptr);
        statTable.setGraphic(&page);
        statTable.update();
        dataTable.requestRecalculation();
        dataTable.update();
        page.updateAll();
        for (double zoom : { 1.0, 2.5 }) {
            page.setZoom(zoom);
            QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            static_cast<QWidget &>(page).render(&image);
        }
        QImage strip(120, 90, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&strip);
        page.paintThumbnail(&painter, Qt::white, 0, 0, 120, 90);
    }
}

QTEST_MAIN(TestHostileMarkers)
#include "tst_hostilemarkers.moc"
