// Time to draw the pages that give each row its own category (bar, column, stacked bar
// and column, pie, divided bar, both link graphs) at 10000 typed rows beside a column of
// label words, next to the plain drawing of each page's own marks in the same run: the
// same bars, sectors, segments, lines and markers, drawn one by one by a plain QPainter
// on one thread, antialiased, with no texts and no layout work. The aim is each page
// within twice the plain drawing of its marks. A plain drawing of 10000 small outlined
// rectangles and 10000 short lines is printed too, as a fixed figure of the machine's pace.
//
// The document holds 10000 rows typed as a user types them: whole numbers in A, numbers
// with decimals in B and one of seven colour words in C. Every drawing is a repaint after
// an edit (the columns' statistics are computed again), onto an antialiased 800 x 600
// raster, as on screen.
//
// Usage: bench_categorylabels [--pictures FOLDER] [type ...] (graph type numbers; the
// eight types when none given); --pictures saves each page drawn as a PNG there, and the
// plain drawing of its marks beside it, for looking at. Time it on two cores:
// taskset -c 0,1 bench_categorylabels

#include "tabulondata3.h"
#include "tabulongraphbase.h"
#include "tabulonwidget.h"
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
QString pictures; // a folder to save each page in, or empty

const char *typeName(int type)
{
    switch (type) {
    case TbnGraphType::barGraph: return "bar graph";
    case TbnGraphType::pieGraph: return "pie graph";
    case TbnGraphType::lineGraph: return "line graph";
    case TbnGraphType::columnGraph: return "column graph";
    case TbnGraphType::stackedBarGraph: return "stacked bar graph";
    case TbnGraphType::stackedColumnGraph: return "stacked column graph";
    case TbnGraphType::linkGraphH: return "link graph, horizontal";
    case TbnGraphType::dividedBarGraph: return "divided bar graph";
    case TbnGraphType::linkGraphV: return "link graph, vertical";
    default: return "";
    }
}


void typeRows(TabulonData3 &doc)
{
    static const char *const colours[] = { "red", "orange", "yellow", "green", "blue", "indigo", "violet" };
    std::mt19937 gen(2026);
    std::uniform_int_distribution<int> whole(1, 60);
    std::uniform_real_distribution<double> decimal(1, 100);
    std::uniform_int_distribution<int> colour(0, 6);
    for (int row = 0; row < Rows; ++row) {
        doc.columns[0].setText(row, QString::number(whole(gen)));
        doc.columns[1].setText(row, QString::number(std::round(decimal(gen) * 100) / 100, 'f', 2));
        doc.columns[2].setText(row, QString::fromLatin1(colours[colour(gen)]));
    }
    doc.fixColumnTypes();
    doc.options.title = QStringLiteral("Ten thousand rows");
}

// One repaint of the page after an edit; plainMs receives the time of the plain drawing
// of the page's own marks: the same bars, sectors, segments, lines and markers, drawn one
// by one by a plain QPainter on one thread, without the page's texts and without the work
// that placed them.
double drawPageMs(TabulonData3 &doc, int type, int *regions, double *plainMs, const QString &name)
{
    std::unique_ptr<TabulonGraphBase> graph(TabulonWidget::createRenderer(type));
    if (!graph)
        return -1;
    graph->setData(&doc);
    QImage image(RasterSize, QImage::Format_ARGB32_Premultiplied);
    TbnRegionMap map;
    map.regions.reserve(TabulonWidget::ReservedRegions);
    const double ms = tbnQuickestMs([&] { tbnBenchRepaint(doc, *graph, image, map, true); });
    *regions = map.regions.size();
    if (!pictures.isEmpty())
        image.save(QStringLiteral("%1/%2.png").arg(pictures, name));
    *plainMs = tbnPlainOwnMarksMs(image, true, [&](QPainter &painter) {
        graph->draw(&painter, image.rect(), &map, false);
    });
    if (!pictures.isEmpty())
        image.save(QStringLiteral("%1/%2, marks.png").arg(pictures, name));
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
        if (arg == QLatin1String("--pictures") && i + 1 < argc)
            pictures = QString::fromLocal8Bit(argv[++i]);
        else
            types.append(arg.toInt());
    }
    if (types.isEmpty())
        types = { TbnGraphType::barGraph,          TbnGraphType::columnGraph, TbnGraphType::stackedBarGraph,
                  TbnGraphType::stackedColumnGraph, TbnGraphType::pieGraph,    TbnGraphType::dividedBarGraph,
                  TbnGraphType::linkGraphH,         TbnGraphType::linkGraphV };

    TabulonData3 doc;
    typeRows(doc);

    const double plain = tbnPlainMarksMs(RasterSize, Rows, true);
    out << "antialiased, " << RasterSize.width() << " x " << RasterSize.height() << " raster, " << Rows
        << " typed rows with a label column of words\n";
    out << "plain drawing, 10000 outlined rectangles and 10000 lines: " << QString::number(plain, 'f', 1)
        << " ms\n";
    out << "type  graph                          page ms  x plain  its marks ms  x its marks  regions\n";
    double worst = 0;
    const bool angled = doc.options.PieGraph_AngledText;
    for (int type : types) {
        // The pie and the divided bar are drawn with their labels as set (turned along
        // the radius by default) and once more upright.
        for (bool turned : { angled, !angled }) {
            if (turned != angled && type != TbnGraphType::pieGraph && type != TbnGraphType::dividedBarGraph)
                continue;
            doc.options.PieGraph_AngledText = turned;
            tbnBenchOneSeries(doc, type);
            int regions = 0;
            double marks = 0; // the plain drawing of the page's own marks
            QString name = QString::fromLatin1(typeName(type));
            if (type == TbnGraphType::pieGraph || type == TbnGraphType::dividedBarGraph)
                name += turned ? QStringLiteral(", turned") : QStringLiteral(", upright");
            const double ms = drawPageMs(doc, type, &regions, &marks, name);
            worst = std::max(worst, ms / marks);
            out << QString::number(type).rightJustified(4) << "  " << name.leftJustified(30)
                << QString::number(ms, 'f', 1).rightJustified(8) << QString::number(ms / plain, 'f', 2).rightJustified(9)
                << QString::number(marks, 'f', 1).rightJustified(14) << QString::number(ms / marks, 'f', 2).rightJustified(13)
                << "  " << regions << "\n";
            out.flush();
        }
        doc.options.PieGraph_AngledText = angled;
    }
    // Measured again at the end: the machine may have changed pace meanwhile.
    const double plainAfter = tbnPlainMarksMs(RasterSize, Rows, true);
    out << "plain drawing again: " << QString::number(plainAfter, 'f', 1) << " ms; slowest page "
        << QString::number(worst, 'f', 2) << " x its marks\n";
    return 0;
}
