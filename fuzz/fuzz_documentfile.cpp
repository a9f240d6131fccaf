// Any bytes as a whole document file (header, collection block, window geometry, state
// and toolbar layout, the pages' text styles behind them, or an old file without a
// header), read the way File Open reads it into scratch pages before the window changes:
// nothing may crash, hang or allocate without bound. The file lies in memory (/dev/shm)
// and the window is made once. On every n-th input (see TbnFuzz::slowChecksNow) the
// window opens the file as File Open does and is drawn with its panes: the current page,
// its data table, its statistics table; a file that cannot be read leaves the open
// document (drawn again after every 16th such file), one that can is shown.
//
// With TBN_FUZZ_SEEDS=<folder> the target first writes seed files (one per graph type)
// into that folder: the header and trailer as the program writes them around a small
// collection block; a few of them end with the pages' text styles as well.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopedPointer>
#include <QTemporaryDir>

#include "kvdialogseam.h"
#include "kvoptiontabulon3.h"
#include "tabulon3.h"
#include "tbnfuzzsupport.h"
#include "tbnpagestyles.h"

namespace {

Tabulon3 *window = nullptr;
QString inputPath;
bool refused = false; // the window warned that it could not read the file

// The style block of two pages: coloured texts and a stem-and-leaf font on each.
void writeStyles(QDataStream &out)
{
    KvOptionTabulon3 first, second;
    for (KvOptionTabulon3 *o : { &first, &second }) {
        o->General_TitleFont_Color = QColor(0, 0, 255);
        o->General_LegendFont_Color = QColor(0, 100, 0);
        o->General_AncillaryFont_Color = QColor(255, 140, 0);
        o->StemLeaf_FontColor = QColor(128, 0, 128);
        o->plane.xAxis.notateEndColor = o->plane.yAxis.notateEndColor = QColor(0, 128, 128);
        o->plane.xAxis.notateMidColor = o->plane.yAxis.notateMidColor = QColor(165, 42, 42);
        o->plane.xAxis.scaleColor = o->plane.yAxis.scaleColor = QColor(255, 0, 0);
        o->StemLeaf_Font = QFont(QStringLiteral("Liberation Serif"), 17, QFont::Bold, true);
    }
    second.General_TitleFont_Color = QColor(0, 0, 255, 128);
    TbnPageStyles::write(out, { &first, &second });
}

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const auto writeSeed = [&folder](const QString &name, int type, bool styles) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_6);
            out << Tabulon3::HeaderVersion << Tabulon3::MajorVersion << Tabulon3::MinorVersion
                << Tabulon3::BuildNumber << quint8(0) << QString();
            TbnFuzz::writeSmallCollection(out, type, styles ? 2 : type % 3);
            out << window->saveGeometry() << qint32(window->windowState()) << window->saveState(0);
            if (styles)
                writeStyles(out);
        }
        QFile file(QStringLiteral("%1/%2").arg(folder, name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    for (int type = 1; type <= 25; ++type)
        writeSeed(QStringLiteral("document-%1").arg(type), type, false);
    // Scattergraph, stem-and-leaf and pie pages, whose texts the styles colour.
    for (int type : { 5, 7, 3 })
        writeSeed(QStringLiteral("document-styles-%1").arg(type), type, true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the window outlives every input, and tearing Qt down at exit
    // after the window drew is no part of what is tested.
    new QApplication(*argc, *argv);
    // Every question is answered without saving: "No" where it is offered, else OK.
    KvDialogSeam::setMessageHook([](QMessageBox::Icon icon, const QString &, const QString &,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton) {
        if (icon == QMessageBox::Warning)
            refused = true;
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
    KvDialogSeam::setBeepHook([] {});
    inputPath = TbnFuzz::memoryFolder() + QStringLiteral("/input.tb3");
    window = new Tabulon3;
    window->setArguments({});
    window->initialize();
    window->resize(800, 600);
    const QByteArray seeds = qgetenv("TBN_FUZZ_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(inputPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    if (!TbnFuzz::slowChecksNow()) {
        QScopedPointer<KvGraphicCollection> scratch(window->createScratchCollection());
        QByteArray geometry;
        window->loadFile(inputPath, scratch.data(), &geometry);
        scratch->deleteAllGraphics();
        return 0;
    }
    refused = false;
    window->openFile(inputPath);
    // A refused file leaves the document the window showed, which was drawn when it was
    // opened: drawn again only now and then, to see that the refusal left it whole.
    static long refusals = 0;
    if (refused && refusals++ % 16 != 0)
        return 0;
    // The window as the screen would show it, panes and page included, drawn as grab()
    // draws it, into an image made once (a new one per input is memory the sanitizer
    // maps and the drawing then touches page by page).
    static QImage shown;
    if (shown.size() != window->size())
        shown = QImage(window->size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    window->render(&shown);
    return 0;
}
