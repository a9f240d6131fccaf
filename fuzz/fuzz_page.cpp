// Any bytes as a page document's block, in the current layout or an old one: the
// reader stops at the first stream error and the page keeps its invariants (rows
// strictly ascending in 0..9999, the row-number column whole).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDataStream>
#include <QGuiApplication>

#include "tabulondata3.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts need an application object
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the entry point: the page block, or an old single-graph file.
    const bool legacy = data[0] & 1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1),
                                                     static_cast<int>(size - 1));
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    // Building a page (options from the settings, 10000 row numbers) costs more than
    // reading one; start every input from a copy of one pristine page instead.
    static const TabulonData3 *pristine = new TabulonData3;
    static TabulonData3 *page = new TabulonData3;
    page->assign(*pristine);
    TabulonData3 &doc = *page;
    if (legacy)
        doc.readLegacy(in);
    else
        in >> doc;
    for (const TabulonColumn3 &column : doc.columns) {
        int last = -1;
        for (const TabulonCell &cell : column.cells()) {
            if (cell.row <= last || cell.row > 9999)
                std::abort();
            last = cell.row;
        }
    }
    if (doc.columns[TabulonData3::RowNumberColumn].cells().size() != 10000)
        std::abort();
    return 0;
}
