// Time to draw pages of which one stored field is far beyond its bound: each page is
// written with the field at the size given, read back (the field is then cut to its bound
// or takes its default) and drawn into an 800 x 600 picture: the first drawing, then the
// mean of a few repaints.

#include "tabulondata3.h"
#include "tabulongraphbase.h"
#include "tabulonwidget.h"
#include "tbnregionmap.h"

#include <QApplication>
#include <QBrush>
#include <QBuffer>
#include <QDataStream>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScopedPointer>
#include <QTextStream>

#include <functional>
#include "tbnbenchapp.h"

namespace {

QString longText(int n, QChar c = QLatin1Char('x'))
{
    return QString(n, c);
}

// Since 37 and 97 share no factor, every 97 rows in a row hold each whole number from 1 to 97
// once: rows 0 to 3 give 1, 38, 75 and 15.
void fillRows(TabulonColumn3 &column, int rows)
{
    for (int row = 0; row < rows; ++row)
        column.setText(row, QString::number(1 + (row * 37) % 97));
    column.invalidateStatistics();
}

// With twoColumns both columns get identical values, so a scatter's points lie on the line y = x.
// Only the first series is changed; the others keep the document's defaults.
void oneSeries(TabulonData3 &doc, int type, int rows, bool twoColumns = false)
{
    fillRows(doc.columns[0], rows);
    if (twoColumns)
        fillRows(doc.columns[1], rows);
    KvOptionDataSet &ds = doc.options.dataSets[0];
    ds.graphType = type;
    ds.columns[0] = 0;
    ds.columns[1] = twoColumns ? 1 : -1;
}

// The page as it reads back from its stored block.
void storedAndRead(const TabulonData3 &doc, TabulonData3 &back)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Qt's own types, fonts and brushes among them, are laid out according to the stream
        // version, so the writer and the reader below must set the same one.
        out.setVersion(QDataStream::Qt_4_6);
        out << doc;
    }
    // QBuffer works on bytes itself and takes no copy, so the array has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_4_6);
    in >> back;
}

struct Timing
{
    double first;
    double repaint;
};

// The renderer follows the first series' type, so that must be set beforehand. Renderer and
// picture are made before the clock starts. Nothing is invalidated between drawings, so a repaint
// may use whatever the first one kept. repeats must be at least 1, as it divides the total.
Timing drawPage(TabulonData3 &doc, int repeats)
{
    QScopedPointer<TabulonGraphBase> graph(TabulonWidget::createRenderer(doc.options.dataSets[0].graphType));
    graph->setData(&doc);
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    TbnRegionMap map;
    // The painter is local to each call, so it has finished with the picture before the next fill.
    const auto once = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        graph->draw(&painter, image.rect(), &map, false);
    };
    QElapsedTimer timer;
    timer.start();
    once();
    const double first = timer.nsecsElapsed() / 1e6;
    timer.restart();
    for (int i = 0; i < repeats; ++i)
        once();
    return {first, timer.nsecsElapsed() / 1e6 / repeats};
}

// Stops lie at i / n, in the ascending order a gradient needs: for 20000 they run from 0 to
// 0.99995. The hue moves on 7 degrees each time, so neighbouring stops differ in colour.
QBrush manyStops(int n)
{
    QLinearGradient gradient(0, 0, 200, 0);
    QGradientStops stops;
    for (int i = 0; i < n; ++i)
        stops << QGradientStop(double(i) / n, QColor::fromHsv((i * 7) % 360, 200, 220));
    gradient.setStops(stops);
    return QBrush(gradient);
}

struct Case
{
    const char *name;
    std::function<void(TabulonData3 &)> make;
};

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);

    const int million = 1000000;
    const QList<Case> cases = {
        {"page title of 9 M characters, histogram",
         [&](TabulonData3 &d) {
             oneSeries(d, TbnGraphType::histogram, 200);
             d.options.title = longText(9 * million);
         }},
        {"page title of 9 M characters as an equation",
         [&](TabulonData3 &d) {
             oneSeries(d, TbnGraphType::histogram, 200);
             d.options.title = longText(9 * million);
             d.options.General_TitleEqn = true;
         }},
        {"x axis end title of 9 M characters, scatter",
         [&](TabulonData3 &d) {
             oneSeries(d, TbnGraphType::scattergraph, 200, true);
             d.options.plane.xAxis.NotateEnd = longText(9 * million);
         }},
        {"x axis step \"1.\" and 1 M zeros, -100 to 100, scatter",
         [&](TabulonData3 &d) {
             oneSeries(d, TbnGraphType::scattergraph, 200, true);
             KvOptionAxis &x = d.options.plane.xAxis;
             x.AutoMin = x.AutoMax = x.AutoMajor = false;
             x.Min = QStringLiteral("-100");
             x.Max = QStringLiteral("100");
             // The text is 1,000,002 characters long yet its value is just 1, so the cost under
             // test lies in the length of the text and not in the number of steps, 200 between
             // -100 and 100.
             x.Major = QStringLiteral("1.") + longText(million, QLatin1Char('0'));
         }},
        {"stem-and-leaf marks of 4 M characters, 40 stems",
         [&](TabulonData3 &d) {
             oneSeries(d, TbnGraphType::stemLeafPlot, 1000);
             d.options.StemLeaf_NumStems = 40;
             d.options.StemLeaf_High = longText(4 * million);
             d.options.StemLeaf_Low = longText(4 * million);
         }},
        {"column title of 4 M characters in a histogram's legend",
         [&](TabulonData3 &d) {
             oneSeries(d, TbnGraphType::histogram, 200);
             d.options.General_ShowLegend = true;
             d.columns[0].title = longText(4 * million);
         }},
        {"scale fonts' family of 4.5 M characters, scatter",
         [&](TabulonData3 &d) {
             oneSeries(d, TbnGraphType::scattergraph, 200, true);
             QString family;
             // Builds a comma-separated list of names F0 to F99999, which then starts over. The
             // loop stops at the first length of 4.5 million or more, so the last name is whole.
             for (int i = 0; family.size() < 4500000; ++i)
                 family += QStringLiteral("F%1,").arg(i % 100000);
             d.options.plane.xAxis.ScaleFont.setFamily(family);
             d.options.plane.yAxis.ScaleFont.setFamily(family);
         }},
        {"pie of 1000 rows, series brush a gradient of 20000 stops",
         [&](TabulonData3 &d) {
             oneSeries(d, TbnGraphType::pieGraph, 1000);
             d.options.dataSets[0].dsBrush = manyStops(20000);
             d.options.dataSets[0].AutoBrush = false;
         }},
    };
    for (const Case &c : cases) {
        // New documents for every case keep one oversized field from reaching the next. Only the
        // page read back is drawn, and the writing and reading stay outside the timing.
        TabulonData3 doc;
        c.make(doc);
        TabulonData3 back;
        storedAndRead(doc, back);
        const Timing t = drawPage(back, 5);
        out << c.name << ": first drawing " << t.first << " ms, repaint " << t.repaint << " ms\n";
        // Shows each figure as soon as it is known, even if the next case takes long.
        out.flush();
    }
    return 0;
}
