// A damaged document or options record can give a data series any int as its marker
// size. Every graph that marks rows draws with such sizes, and registers hit regions for
// them, without an int overflow (the test build stops at the first one), and the option
// records the fuzzers found draw whole, each as the target that found it draws it.
#include <QtTest>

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
#include "tbnregionmap.h"
#include "../../fuzz/tbnoptionsdrawpage.h"
#include "../../fuzz/tbnpageoptionsinput.h"

namespace {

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
    void pageOptionFindsDraw();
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

// Option records that the fuzz target drawing a page with them found faulty, replayed
// on the page it drives.
void TestHostileMarkers::fuzzRecordsDraw()
{
    const QDir folder(QStringLiteral(TBN_TEST_DATA_DIR "/fuzz/optionsdraw"));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    TbnFuzz::OptionsDrawPage target;
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A record read whole, so that it is drawn.
        QVERIFY2(target.show(file.readAll()), qPrintable(name));
    }
}

// Inputs that the page-options fuzz target found faulty (a drawing that took seconds
// among them), read and every record read drawn as that target does.
void TestHostileMarkers::pageOptionFindsDraw()
{
    const QDir folder(QStringLiteral(TBN_TEST_DATA_DIR "/fuzz/pageoptions"));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        TbnFuzz::readPageOptions(file.readAll(), -1);
    }
}

QTEST_MAIN(TestHostileMarkers)
#include "tst_hostilemarkers.moc"
