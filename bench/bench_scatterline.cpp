// Time to draw a graph page (title, plane, axes and the series, into a 1200 x 800
// picture) of 10000 rows of normal values: a scatter graph with markers and its fitted
// line, a line graph with markers and a moving-average overlay, and a residual graph.
// Every drawing computes the statistics again, as a repaint after an edit does.

#include "tabulondata3.h"
#include "tbnbenchpage.h"
#include "tabulongraphplane.h"
#include "tbnregionmap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <random>
#include "tbnbenchapp.h"

namespace {

// Rounds each draw to two decimals by scaling, so 165.237 becomes 16524 / 100 and is stored as the
// text 165.24. Format 'f' with 2 keeps trailing zeros, as in 165.00.
void fillColumn(TabulonColumn3 &column, std::mt19937 &gen, double mean, double sd)
{
    std::normal_distribution<double> normal(mean, sd);
    for (int row = 0; row < 10000; ++row)
        column.setText(row, QString::number(std::round(normal(gen) * 100) / 100, 'f', 2));
    column.invalidateStatistics();
}

// Leaves the first series as the only one with columns and returns a reference into doc, valid
// only while doc lives. Fields not assigned here, such as ShowLine or SmoothingType, keep what an
// earlier set-up gave them.
KvOptionDataSet &setUpPage(TabulonData3 &doc, int type, int x, int y)
{
    doc.options.title = QStringLiteral("Heights and weights");
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = type;
        // -1 means no column; the first series gets its x and y after the loop.
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    }
    KvOptionDataSet &ds = doc.options.dataSets[0];
    ds.columns[0] = x;
    ds.columns[1] = y;
    ds.PointType = 3;
    ds.ShowPoints = true;
    return ds;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin when the application object is constructed, so this has to
    // come first.
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // The fixed seed gives the same sequence on every run. Both columns draw from it in turn, so
    // swapping the two fills would change the data.
    std::mt19937 gen(2024);

    TabulonData3 doc;
    fillColumn(doc.columns[0], gen, 165, 9);
    fillColumn(doc.columns[1], gen, 60, 8);
    int regions = 0;

    KvOptionDataSet &scatter = setUpPage(doc, TbnGraphType::scattergraph, 0, 1);
    scatter.ShowLine = true;
    scatter.ShowResiduals = false;
    scatter.RegressionModel = 0;
    const double scatterMs = tbnBenchDrawPage(doc, 20, &regions);
    out << "scatter, 10000 points, markers and fitted line:       " << scatterMs << " ms per page (" << regions
        << " regions)\n";

    scatter.RegressionModel = 1;
    doc.options.ScatterGraph_JoinDots = true;
    scatter.ShowResiduals = true;
    const double scatterAll = tbnBenchDrawPage(doc, 10);
    out << "scatter, quadratic fit, joined dots and residuals:    " << scatterAll << " ms per page\n";

    // The same series object as scatter above, so RegressionModel 1 and ShowResiduals are still
    // set here. With y at -1 the series has one column.
    KvOptionDataSet &line = setUpPage(doc, TbnGraphType::lineGraph, 0, -1);
    line.ShowLine = true;
    line.SmoothingType = 1;
    line.CycleLen = 12;
    const double lineMs = tbnBenchDrawPage(doc, 20, &regions);
    out << "line graph, 10000 values, markers and moving average: " << lineMs << " ms per page (" << regions
        << " regions)\n";

    line.SmoothingType = 3;
    const double lineRegression = tbnBenchDrawPage(doc, 10);
    out << "line graph, markers and regression overlay:           " << lineRegression << " ms per page\n";

    setUpPage(doc, TbnGraphType::residualsGraph, 0, 1);
    doc.options.ResidualsGraph_JoinDots = true;
    const double residualMs = tbnBenchDrawPage(doc, 10, &regions);
    out << "residual graph, 10000 points with stems:              " << residualMs << " ms per page (" << regions
        << " regions)\n";
    return 0;
}
