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

#include "tbnoptionsdrawpage.h"

namespace {

TbnFuzz::OptionsDrawPage *target = nullptr;

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const QByteArray head = TbnFuzz::optionsBlockHead();
    for (int type = 1; type <= 25; ++type) {
        for (int variant = 0; variant < 3; ++variant) {
            KvOptionTabulon3 options(target->pristine);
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pages and tables are widgets. The application is never destroyed: the tables
    // outlive every input, and tearing Qt down at exit is no part of what is tested.
    new QApplication(*argc, *argv);
    target = new TbnFuzz::OptionsDrawPage;
    const QByteArray seeds = qgetenv("TBN_FUZZ_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    target->show(QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<int>(size)));
    return 0;
}
