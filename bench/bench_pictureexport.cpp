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
#include <vector>
#include "tbnbenchapp.h"
#include "tbnbenchpage.h"

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    TabulonData3 doc;
    tbnBenchHistogramPage(doc);
    TabulonGraphPlane graph;
    graph.setData(&doc);
    TbnRegionMap map;
    QTemporaryDir folder;
    const QString ours = folder.filePath(QStringLiteral("ours.png"));
    const QString qts = folder.filePath(QStringLiteral("qt.png"));
    bool same = true;
    // White, as R's png() draws by default; transparent, as the export does while the
    // transparent-PNG setting is on (its default).
    for (const bool white : {true, false}) {
        QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
        const auto draw = [&] {
            image.fill(white ? 0xFFFFFFFFu : 0u);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            graph.draw(&painter, image.rect(), &map, false);
        };
        draw();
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
        const bool alike = QImage(ours).convertToFormat(QImage::Format_ARGB32) == expected
            && QImage(qts).convertToFormat(QImage::Format_ARGB32) == expected;
        same = same && alike;
        const auto figures = [&](const std::vector<double> &v) {
            return QStringLiteral("%1 / %2").arg(*std::min_element(v.begin(), v.end()), 0, 'f', 2)
                .arg(median(v), 0, 'f', 2);
        };
        out << "histogram of 10000 values as a 1200 x 800 PNG on " << (white ? "white" : "transparent")
            << " (min / median of " << runs << " runs, ms)\n";
        out << "  drawing:                       " << figures(drawing) << "\n";
        out << "  program's PNG writer:          " << figures(writing) << " ("
            << QFileInfo(ours).size() / 1024 << " KiB)\n";
        out << "  Qt's PNG writer:               " << figures(byQt) << " ("
            << QFileInfo(qts).size() / 1024 << " KiB)\n";
        out << "  drawing and program's writer:  " << figures(whole)
            << " (target: under R's png(), 19-28 ms)\n";
        out << "  both files read back to the drawn pixels: " << (alike ? "yes" : "NO") << "\n";
    }
    return same ? 0 : 1;
}
