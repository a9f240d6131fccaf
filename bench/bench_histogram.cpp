// Time to draw a graph page (title, plane, axes and bars, into a 1200 x 800 picture):
// one histogram of 10000 values, and a stacked histogram of 24 series of 10000 values
// each, plain and cumulative. Every drawing regroups the data, as a repaint does.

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

void fillColumn(TabulonColumn3 &column, std::mt19937 &gen, double mean)
{
    std::normal_distribution<double> normal(mean, 12);
    for (int row = 0; row < 10000; ++row)
        column.setText(row, QString::number(std::round(normal(gen) * 10) / 10, 'f', 1));
    column.invalidateStatistics();
}

void setUpPage(TabulonData3 &doc, int series, int type)
{
    doc.options.title = QStringLiteral("Heights");
    doc.options.Histogram_Width = -1;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = type;
        ds.columns[0] = i < series ? i : -1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    std::mt19937 gen(2024);

    TabulonData3 one;
    fillColumn(one.columns[0], gen, 50);
    setUpPage(one, 1, TbnGraphType::histogram);
    const double single = tbnBenchDrawPage(one, 20);

    TabulonData3 many;
    for (int c = 0; c < 24; ++c)
        fillColumn(many.columns[c], gen, 40 + c);
    setUpPage(many, 24, TbnGraphType::stackedHistogram);
    const double stacked = tbnBenchDrawPage(many, 5);
    setUpPage(many, 24, TbnGraphType::stackedCumHistogram);
    const double stackedCumulative = tbnBenchDrawPage(many, 5);

    out << "one histogram of 10000 values:                   " << single << " ms per page\n";
    out << "stacked histogram, 24 series of 10000 values:    " << stacked << " ms per page\n";
    out << "stacked cumulative, 24 series of 10000 values:   " << stackedCumulative << " ms per page\n";
    return 0;
}
