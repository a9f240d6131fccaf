// Peak memory and time of exporting a graph page at the highest export resolution the
// settings allow (1200 dpi): a histogram of 10000 values on a page the size of a
// maximised window on a 3840 x 2160 screen, shown at the zoom of 1.5, which makes a
// picture of about 27,600 x 14,900 pixels (1.6 GB as it is drawn). The page is cropped
// and written as the program's export does, as PNG unless another suffix is given (SVG
// too). Target: the whole program under 2 GB at its peak. Measured on this project's
// machine (Release build, 2026-12-16): 1,600 MB at the peak, 32 s; before the export
// held its picture once, 4,711 MB and 92 s for the same file.
//
//   bench_largeexport [file [dpi]]    (default: a PNG file in a temporary folder, 1200 dpi)

#include "kvgraphiccollection.h"
#include "kvutilities.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include "tbnbenchapp.h"
#include "tbnbenchpage.h"

namespace {

// The largest resident size of this process so far, in MB.
double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    const QString fileName = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                      : folder.filePath(QStringLiteral("page.png"));

    const int dpi = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1200;
    currentLogicalDpi = 96; // the picture's size does not depend on the screen
    TabulonWidget page(false, true, 1.5);
    tbnBenchHistogramPage(*page.document());
    page.resize(3310, 1788); // the page area of the maximised window
    KvGraphicCollection pages;
    pages.addGraphic(&page);
    pages.setExportResolution(dpi);
    const QSize size = page.renderImageSize(pages.exportResolution());
    out << "page of " << page.pageRect().width() << " x " << page.pageRect().height()
        << " dots at " << pages.exportResolution() << " dpi: " << size.width() << " x "
        << size.height() << " pixels, "
        << qint64(size.width()) * size.height() * 4 / (1024 * 1024) << " MB drawn\n";
    out << "peak before the export:  " << peakMegabytes() << " MB\n";
    out.flush();

    QElapsedTimer timer;
    timer.start();
    const bool written = fileName.endsWith(QLatin1String(".svg"))
        ? pages.exportSvg(fileName)
        : pages.exportImage(fileName, QString(), true, true);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (written) {
        const QSize back = QImageReader(fileName).size();
        out << "written: " << QFileInfo(fileName).size() / 1024 << " KiB, " << back.width()
            << " x " << back.height() << " pixels, in " << seconds << " s\n";
    } else {
        out << "refused in " << seconds << " s: " << pages.lastExportError() << "\n";
    }
    out << "peak of the whole program: " << peakMegabytes() << " MB (target: under 2048)\n";
    return written ? 0 : 1;
}
