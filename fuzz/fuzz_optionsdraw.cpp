// Any bytes as the options block of a page that holds data, and the page then shown
// the way the main window shows it: painted at two zooms, drawn as a film-strip
// thumbnail, its data table and statistics table updated. A faster companion of
// fuzz_pagedraw: the page and its data are made once, and only the options, which
// steer the drawing (axis ranges and steps, fonts, pens, graph types, the columns a
// series takes), come from the input. Only a block read whole is shown, as a document
// is shown only when read whole.
//
// With TBN_FUZZ_SEEDS=<folder> the target first writes seed blocks (one per graph type,
// a few option variants) into that folder through the options' own writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbnstattable.h"

namespace {

TabulonWidget *page = nullptr;
KvOptionTabulon3 *pristine = nullptr;
TbnDataTable *dataTable = nullptr;
TbnStatTable *statTable = nullptr;

// The head every options block starts with; the input is what follows it.
QByteArray blockHead()
{
    QByteArray head;
    QDataStream out(&head, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_6);
    out << QStringLiteral("Tbn3") << QStringLiteral("KvOptionTabulon3");
    return head;
}

void fillData(TabulonData3 &doc)
{
    const double a[] = { 3, 5, 5, 6, 7, 8, 8, 8, 9, 12, 13, 15 };
    const double b[] = { 1.5, 2, 2.5, 4, 3.5, 5, 6, 6.5, 7, 9, 8.5, 11 };
    const int f[] = { 1, 2, 1, 3, 2, 1, 4, 2, 1, 1, 2, 3 };
    const char *labels[] = { "red", "blue", "red", "green", "blue", "red",
                             "red", "green", "blue", "red", "green", "red" };
    for (int r = 0; r < 12; ++r) {
        doc.columns[0].setValue(r + 1, a[r]);
        doc.columns[1].setValue(r + 1, b[r]);
        doc.columns[2].setValue(r + 1, f[r]);
        doc.columns[3].setText(r + 1, QString::fromLatin1(labels[r]));
        doc.columns[4].setValue(r + 1, -a[r] * 1e3);
    }
    doc.fixColumnTypes();
}

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const QByteArray head = blockHead();
    for (int type = 1; type <= 25; ++type) {
        for (int variant = 0; variant < 3; ++variant) {
            KvOptionTabulon3 options(*pristine);
            KvOptionDataSet &ds = options.dataSets[0];
            ds.graphType = type;
            ds.columns[0] = variant == 2 ? 3 : 0;
            ds.columns[1] = 1;
            ds.columns[2] = 2;
            if (variant == 1) {
                options.plane.xAxis.AutoMin = options.plane.xAxis.AutoMax = false;
                options.plane.xAxis.Min = QStringLiteral("-2");
                options.plane.xAxis.Max = QStringLiteral("20");
                options.plane.xAxis.AutoMajor = false;
                options.plane.xAxis.Major = QStringLiteral("2");
                options.plane.yAxis.LogScale = true;
                options.quickStats[4] = true;
                options.title = QStringLiteral("Heights");
                options.General_ShowLegend = true;
                options.dataSets[1] = ds;
                options.dataSets[1].columns[0] = 4;
            }
            QByteArray bytes;
            {
                QDataStream out(&bytes, QIODevice::WriteOnly);
                out.setVersion(QDataStream::Qt_4_6);
                options.writeStream(out);
            }
            if (!bytes.startsWith(head))
                continue;
            QFile file(QStringLiteral("%1/options-%2-%3").arg(folder).arg(type).arg(variant));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes.mid(head.size()));
        }
    }
}

void paintAt(double zoom)
{
    page->setZoom(zoom);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    static_cast<QWidget *>(page)->render(&image);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pages and tables are widgets. The application is never destroyed: the tables
    // outlive every input, and tearing Qt down at exit is no part of what is tested.
    new QApplication(*argc, *argv);
    page = new TabulonWidget(true, true, 1.0);
    page->resize(400, 300);
    fillData(*page->document());
    pristine = new KvOptionTabulon3(page->document()->options);
    dataTable = new TbnDataTable;
    statTable = new TbnStatTable;
    dataTable->setGraphic(page);
    statTable->setGraphic(page);
    const QByteArray seeds = qgetenv("TBN_FUZZ_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = blockHead();
    bytes.append(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);

    TabulonData3 &doc = *page->document();
    doc.options = *pristine;
    doc.options.readStream(in);
    if (in.status() != QDataStream::Ok)
        return 0;
    doc.fixColumnTypes();

    // The panes after the page was bound: both tables update, the page repaints.
    statTable->setGraphic(nullptr);
    statTable->setGraphic(page);
    statTable->update();
    dataTable->requestRecalculation();
    dataTable->update();
    page->updateAll();
    paintAt(1.0);
    paintAt(2.5);
    QImage strip(120, 90, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&strip);
        page->paintThumbnail(&painter, Qt::white, 0, 0, 120, 90);
    }
    return 0;
}
