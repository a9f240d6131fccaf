// Time to save a graph page as a PNG picture: one histogram of 10000 values drawn into a
// 1200 x 800 picture (white background, antialiased, as the picture export draws it),
// then written to a file by the program's PNG writer and, for comparison, by Qt's.
// Target: drawing and writing together faster than R's png() device on the same
// picture (19-28 ms measured on the reference machine).

#include "kvpngwriter.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tbnregionmap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <random>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    TabulonData3 doc;
    std::mt19937 gen(2024);
    std::normal_distribution<double> normal(50, 12);
    for (int row = 0; row < 10000; ++row)
        doc.columns[0].setText(row, QString::number(std::round(normal(gen) * 10) / 10, 'f', 1));
    doc.options.title = QStringLiteral("Heights");
    doc.options.Histogram_Width = -1;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        doc.options.dataSets[i].graphType = TbnGraphType::histogram;
        doc.options.dataSets[i].columns[0] = i == 0 ? 0 : -1;
    }
    TabulonGraphPlane graph;
    graph.setData(&doc);
    TbnRegionMap map;
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&] {
        image.fill(0xFFFFFFFFu);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        graph.draw(&painter, image.rect(), &map, false);
    };
    draw();

    QTemporaryDir folder;
    const QString ours = folder.filePath(QStringLiteral("ours.png"));
    const QString qts = folder.filePath(QStringLiteral("qt.png"));
    std::vector<double> drawing, writing, byQt, whole;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        draw();
        const double drawn = t.nsecsElapsed() / 1e6;
        {
            QSaveFile file(ours);
            file.open(QIODevice::WriteOnly);
            if (!kvWritePng(image, &file) || !file.commit()) {
                out << "writing failed\n";
                return 1;
            }
        }
        const double total = t.nsecsElapsed() / 1e6;
        drawing.push_back(drawn);
        writing.push_back(total - drawn);
        whole.push_back(total);

        t.restart();
        QSaveFile file(qts);
        file.open(QIODevice::WriteOnly);
        QImageWriter(&file, "png").write(image);
        file.commit();
        byQt.push_back(t.nsecsElapsed() / 1e6);
    }
    const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
    const bool same = QImage(ours).convertToFormat(QImage::Format_ARGB32) == expected
        && QImage(qts).convertToFormat(QImage::Format_ARGB32) == expected;

    out << "histogram of 10000 values as a 1200 x 800 PNG (min / median of " << runs << " runs, ms)\n";
    out << "  drawing:                       " << *std::min_element(drawing.begin(), drawing.end())
        << " / " << median(drawing) << "\n";
    out << "  program's PNG writer:          " << *std::min_element(writing.begin(), writing.end())
        << " / " << median(writing) << " (" << QFileInfo(ours).size() / 1024 << " KiB)\n";
    out << "  Qt's PNG writer:               " << *std::min_element(byQt.begin(), byQt.end())
        << " / " << median(byQt) << " (" << QFileInfo(qts).size() / 1024 << " KiB)\n";
    out << "  drawing and program's writer:  " << *std::min_element(whole.begin(), whole.end())
        << " / " << median(whole) << " (target: under R's png(), 19-28 ms)\n";
    out << "  both files read back to the drawn pixels: " << (same ? "yes" : "NO") << "\n";
    return same ? 0 : 1;
}
