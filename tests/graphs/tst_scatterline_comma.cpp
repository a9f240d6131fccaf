// The overlays of line graphs and the residuals of residual graphs in a locale whose
// decimal point is a comma (this executable runs under de_DE): their formulas separate
// arguments with ";" and still compute the right values.

#include <QtTest>

#include <cmath>

#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tbngclinegraph.h"
#include "tbngcresidualsgraph.h"
#include "tbnnumbertext.h"
#include "tbnpointgraphpage.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbntestsupport.h"

using namespace TbnPointPage;

// Checks the comma-decimal case at two levels: the exact text of generated formulas, then the
// numbers that come out of a full draw. The drawing tests fill a document, pick a graph type for
// series 0, draw it into a recording device, and read results back from the component at index 0
// and from what was recorded. A precondition test runs first, because the other results say
// nothing about commas unless the locale really uses them. Settings are cleared before each test
// function and each data row, so no case inherits another's.
class TestScatterLineComma : public QObject
{
    Q_OBJECT
private slots:
    void init() { TbnTest::clearSettings(); }

    void theLocaleHasADecimalComma();
    void formulaTexts();
    void overlayValues_data();
    void overlayValues();
    void residualValues();
};

void TestScatterLineComma::theLocaleHasADecimalComma()
{
    const KvLocaleSeparators sep;
    QCOMPARE(sep.decimalPoint, QChar(','));
    QCOMPARE(sep.listSeparator, QChar(';'));
}

void TestScatterLineComma::formulaTexts()
{
    // One option set serves all four formulas. The smoothing type picks the function, and only the
    // option that function needs appears: the cycle length 4 for types 1 and 2, the regression
    // model for type 3. Columns count from zero, so 0 is A and 2 is C.
    KvOptionDataSet ds;
    ds.CycleLen = 4;
    ds.RegressionModel = 2;
    ds.SmoothingType = 1;
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, 0), QStringLiteral("(mpa(A;4))"));
    ds.SmoothingType = 2;
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, 2), QStringLiteral("(seasonalise(C;4))"));
    // After the row number too: "@," would read as the start of a number "0,…".
    ds.SmoothingType = 3;
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, 0), QStringLiteral("(predicty(@;A;2))"));
    ds.RegressionModel = 5;
    QCOMPARE(TbnGCResidualsGraph::residualFormula(ds, 0, 1),
             QStringLiteral("(residualy(A;B;5))"));
}

void TestScatterLineComma::overlayValues_data()
{
    QTest::addColumn<int>("smoothing");
    QTest::addColumn<int>("period");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<double>>("expected");

    const double m = Tbn_MISSING_VALUE;
    // Moving averages of 1, 4, 9, 16, 25 (hand computed).
    QTest::newRow("moving average of 3") << 1 << 3 << QList<double>{ 1, 4, 9, 16, 25 }
                                         << QList<double>{ m, 14.0 / 3, 29.0 / 3, 50.0 / 3, m };
    // An even period is centred by giving both end values half weight: row 1 is (1/2 + 4 + 9/2) /
    // 2 = 4.5. The first and last rows lack a neighbour and stay missing.
    QTest::newRow("moving average of 2") << 1 << 2 << QList<double>{ 1, 4, 9, 16, 25 }
                                         << QList<double>{ m, 4.5, 9.5, 16.5, m };
    // y = 1.5 (r + 1) + 0.25 on the row number: the regression gives it back.
    QTest::newRow("regression") << 3 << 4 << QList<double>{ 1.75, 3.25, 4.75, 6.25 }
                                << QList<double>{ 1.75, 3.25, 4.75, 6.25 };
}

void TestScatterLineComma::overlayValues()
{
    QFETCH(int, smoothing);
    QFETCH(int, period);
    QFETCH(QList<double>, values);
    QFETCH(QList<double>, expected);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, values);
    // Held by reference so that the smoothing options reach the document before it is drawn.
    KvOptionDataSet &ds = setSeries(doc, 0, TbnGraphType::lineGraph, 0);
    ds.SmoothingType = smoothing;
    ds.CycleLen = period;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    auto *c = qobject_cast<TbnGCLineGraph *>(g.component(0));
    QVERIFY(c);
    // Sizes must match before the loop indexes the overlay by expected row.
    QCOMPARE(c->overlay.size(), expected.size());
    int present = 0;
    for (int r = 0; r < expected.size(); ++r) {
        QVERIFY2(near(c->overlay[r], expected[r], 1e-9),
                 qPrintable(QStringLiteral("row %1: %2").arg(r).arg(c->overlay[r], 0, 'g', 17)));
        if (expected[r] != Tbn_MISSING_VALUE)
            ++present;
    }
    // Missing rows add no point and do not split the line: five values with period 3 give one
    // dotted run of three points.
    const QVector<TbnRecordedItem> runs = drawnWith(dev, TbnRecordedItem::Polyline, seriesColour, Qt::DotLine);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].points.size(), present);
}

void TestScatterLineComma::residualValues()
{
    // x 1..4 and y 1, 3, 2, 4: the line y = 0.5 + 0.8x leaves -0.3, 0.9, -0.9, 0.3.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3, 4 });
    setValues(doc, 1, { 1, 3, 2, 4 });
    setSeries(doc, 0, TbnGraphType::residualsGraph, 0, 1);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    auto *c = qobject_cast<TbnGCResidualsGraph *>(g.component(0));
    QVERIFY(c);
    const double residuals[4] = { -0.3, 0.9, -0.9, 0.3 };
    for (int r = 0; r < 4; ++r)
        QVERIFY(near(c->residuals.cellForRow(r).value, residuals[r], 1e-9));
    // The y range follows the residuals, not the y column, which spans 1 to 4.
    QVERIFY(near(g.extents.yMin, -0.9, 1e-9));
    QVERIFY(near(g.extents.yMax, 0.9, 1e-9));
    // One region per plotted point.
    QCOMPARE(map.regions.size(), 4);
}

QTEST_MAIN(TestScatterLineComma)
#include "tst_scatterline_comma.moc"
