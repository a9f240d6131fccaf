// Time to draw a page of every graph type at 10000 rows, next to the plain drawing of
// as many marks: 10000 outlined rectangles and 10000 short lines, antialiased, with no
// layout work. The document holds three columns of 10000 numbers; each page draws one
// data series on the columns its type takes. Every drawing is a repaint after an edit:
// the columns' statistics are computed again. The page is drawn as on screen, onto an
// antialiased 800 x 600 raster. "its marks" is the time to draw what the page drew,
// replayed from a recording: its own marks, texts and axes without the work that
// placed them, so the page time over it is the share spent outside drawing.
//
// The slow types draw their many marks on several threads, band by band; "1 thread" is
// the same page drawn with every mark on the calling thread, measured in the same run.
//
// Usage: bench_graphtypes [--no-antialiasing] [--bands N] [type ...]
// (graph type numbers; all 24 when none given). Without antialiasing the pages and the
// marks are drawn as a printer or a plain export would. --bands draws every page with
// that many bands instead of one per processor.

#include "tabulondata3.h"
#include "tabulongraphbase.h"
#include "tabulonwidget.h"
#include "tbnbandeddrawing.h"
#include "tbnregionmap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>
#include "tbnbenchapp.h"
#include "tbnbenchdrawing.h"
#include "tbnbenchpage.h"

namespace {

constexpr int Rows = 10000;
const QSize RasterSize(800, 600);
bool antialiased = true;
int bands = 0; // 0: one per processor

const char *typeName(int type)
{
    static const char *const names[] = { "",
                                         "bar graph",
                                         "box plot, horizontal",
                                         "pie graph",
                                         "line graph",
                                         "scatter graph",
                                         "dot plot",
                                         "stem-and-leaf plot",
                                         "histogram",
                                         "cumulative frequency",
                                         "column graph",
                                         "frequency polygon",
                                         "residual graph",
                                         "triangular graph",
                                         "back-to-back histogram",
                                         "",
                                         "stacked bar graph",
                                         "stacked column graph",
                                         "box plot, vertical",
                                         "stacked frequency polygon",
                                         "stacked histogram",
                                         "cumulative histogram",
                                         "stacked cumulative histogram",
                                         "link graph, horizontal",
                                         "divided bar graph",
                                         "link graph, vertical" };
    return type >= 1 && type <= 25 ? names[type] : "";
}


void fillColumns(TabulonData3 &doc)
{
    std::mt19937 gen(2026);
    std::normal_distribution<double> first(50, 12);
    std::normal_distribution<double> second(60, 10);
    std::uniform_real_distribution<double> third(1, 100);
    for (int row = 0; row < Rows; ++row) {
        const double a = std::max(0.1, std::round(first(gen) * 10) / 10);
        const double b = std::max(0.1, std::round(second(gen) * 10) / 10);
        const double c = std::round(third(gen) * 10) / 10;
        doc.columns[0].setText(row, QString::number(a, 'f', 1));
        doc.columns[1].setText(row, QString::number(b, 'f', 1));
        doc.columns[2].setText(row, QString::number(c, 'f', 1));
    }
    doc.options.title = QStringLiteral("Ten thousand rows");
}

// One repaint of the page after an edit, as the page paints itself; marksMs receives
// the time to draw what the page drew, replayed from a recording: the page's own marks,
// texts and axes without any of the work that placed them; oneThreadMs the repaint with
// every mark drawn on the calling thread.
double drawPageMs(TabulonData3 &doc, int type, int *regions, double *marksMs, double *oneThreadMs)
{
    std::unique_ptr<TabulonGraphBase> graph(TabulonWidget::createRenderer(type));
    if (!graph)
        return -1;
    graph->setData(&doc);
    QImage image(RasterSize, QImage::Format_ARGB32_Premultiplied);
    TbnRegionMap map;
    map.regions.reserve(TabulonWidget::ReservedRegions);
    auto repaint = [&] { tbnBenchRepaint(doc, *graph, image, map, antialiased); };
    const double ms = tbnQuickestMs(repaint);
    *regions = map.regions.size();
    TbnBandedDrawing::setForcedBands(1);
    *oneThreadMs = tbnQuickestMs(repaint);
    TbnBandedDrawing::setForcedBands(bands);

    *marksMs = tbnMarksReplayMs(image, antialiased, [&](QPainter &painter) {
        graph->draw(&painter, image.rect(), &map, false);
    });
    return ms;
}


} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QList<int> types;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--no-antialiasing"))
            antialiased = false;
        else if (arg == QLatin1String("--bands") && i + 1 < argc)
            bands = QString::fromLocal8Bit(argv[++i]).toInt();
        else
            types.append(arg.toInt());
    }
    if (types.isEmpty())
        for (int t = TbnGraphType::barGraph; t <= TbnGraphType::linkGraphV; ++t)
            if (t != TbnGraphType::unimplementedGraph)
                types.append(t);

    TbnBandedDrawing::setForcedBands(bands);
    TabulonData3 doc;
    fillColumns(doc);

    const double plain = tbnPlainMarksMs(RasterSize, Rows, antialiased);
    out << (antialiased ? "antialiased" : "not antialiased") << ", " << RasterSize.width() << " x "
        << RasterSize.height() << " raster\n";
    out << "plain marks, 10000 outlined rectangles and 10000 lines: " << QString::number(plain, 'f', 1)
        << " ms\n";
    out << "marks drawn in up to " << TbnBandedDrawing::bandCount(RasterSize.height())
        << " bands (threads), one per processor this process may run on\n";
    out << "type  graph                          page ms  x plain  its marks ms  x marks  1 thread ms  regions\n";
    double slowest = 0;
    for (int type : types) {
        tbnBenchOneSeries(doc, type);
        int regions = 0;
        double marks = 0;
        double oneThread = 0;
        const double ms = drawPageMs(doc, type, &regions, &marks, &oneThread);
        slowest = std::max(slowest, ms);
        out << QString::number(type).rightJustified(4) << "  " << QString::fromLatin1(typeName(type)).leftJustified(30)
            << QString::number(ms, 'f', 1).rightJustified(8) << QString::number(ms / plain, 'f', 2).rightJustified(9)
            << QString::number(marks, 'f', 1).rightJustified(14) << QString::number(ms / marks, 'f', 2).rightJustified(9)
            << QString::number(oneThread, 'f', 1).rightJustified(13) << "  " << regions << "\n";
        out.flush();
    }
    // Measured again at the end: the machine may have changed pace meanwhile.
    const double plainAfter = tbnPlainMarksMs(RasterSize, Rows, antialiased);
    out << "plain marks again: " << QString::number(plainAfter, 'f', 1) << " ms; slowest graph "
        << QString::number(slowest, 'f', 1) << " ms\n";
    return 0;
}
