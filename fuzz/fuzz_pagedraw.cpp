// Any bytes as the collection block of a document file, and then every page read shown
// the way the main window shows it: painted at two zooms, drawn as a film-strip
// thumbnail, and bound to a data table and a statistics table that update. Options read
// from a hostile file (axis ranges, tick steps, label counts, fonts, pens, series
// columns, graph types) must neither crash, hang nor allocate without bound there.
//
// With TBN_FUZZ_SEEDS=<folder> in the environment the target first writes a few seed
// documents (one per graph type, with data in columns) into that folder through the
// program's own writer; run it with -runs=0 for just that.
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

#include "tabuloncollection.h"
#include "tbnfuzzsupport.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbnstattable.h"

namespace {

TbnDataTable *dataTable = nullptr;
TbnStatTable *statTable = nullptr;

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    for (int type = 1; type <= 25; ++type) {
        for (int variant = 0; variant < 3; ++variant) {
            QByteArray bytes;
            {
                QDataStream out(&bytes, QIODevice::WriteOnly);
                out.setVersion(QDataStream::Qt_4_6);
                TbnFuzz::writeSmallCollection(out, type, variant);
            }
            QFile file(QStringLiteral("%1/seed-%2-%3").arg(folder).arg(type).arg(variant));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
    }
}

// What the graph pane shows: the page painted through its paint event at a zoom.
void paintAt(TabulonWidget *page, double zoom)
{
    page->setZoom(zoom);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    static_cast<QWidget *>(page)->render(&image);
}

void show(TabulonWidget *page)
{
    page->resize(400, 300);
    paintAt(page, 1.0);
    paintAt(page, 2.5);
    // The film strip's small picture.
    QImage strip(120, 90, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&strip);
        page->paintThumbnail(&painter, Qt::white, 0, 0, 120, 90);
    }
    // The panes: the data table binds and updates, the statistics table binds and
    // updates, then an edit's notify updates both again.
    dataTable->setGraphic(page);
    dataTable->update();
    statTable->setGraphic(page);
    statTable->update();
    dataTable->requestRecalculation();
    dataTable->update();
    statTable->update();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pages and tables are widgets. The application is never destroyed: the tables
    // outlive every input, and tearing Qt down at exit is no part of what is tested.
    new QApplication(*argc, *argv);
    dataTable = new TbnDataTable;
    statTable = new TbnStatTable;
    const QByteArray seeds = qgetenv("TBN_FUZZ_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TabulonCollection collection;
    TbnFuzz::readCollection(data, size, collection);
    for (int i = 0; i < collection.count(); ++i)
        if (TabulonWidget *page = collection.pageAt(i))
            show(page);
    dataTable->setGraphic(nullptr);
    statTable->setGraphic(nullptr);
    collection.deleteAllGraphics();
    return 0;
}
