// Any bytes as the collection block of a document file (with its page blocks, or an
// old single-graph document): the reader never crashes, and either leaves the
// collection as it was or fills it with pages whose current index lies in the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QApplication>

#include "tabuloncollection.h"
#include "tabulonwidget.h"
#include "tbnfuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv); // pages are widgets
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TabulonCollection collection;
    // The page that a failed read must leave: only its place in the collection counts, so
    // it is made without a document (a document reads its options from the settings).
    auto *kept = new TabulonWidget(false, false, 1.0);
    collection.addGraphic(kept);
    const QDataStream::Status status = TbnFuzz::readCollection(data, size, collection);
    const int n = collection.count();
    const int current = collection.currentIndex();
    if (n > 0 && (current < 0 || current >= n))
        std::abort();
    if (status != QDataStream::Ok && (n != 1 || collection.graphicAt(0) != kept))
        std::abort();
    const bool replaced = n == 0 || collection.graphicAt(0) != kept;
    collection.deleteAllGraphics();
    if (replaced)
        delete kept;
    return 0;
}
