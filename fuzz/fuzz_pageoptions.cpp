// Byte strings of any content read as a page's options block, as one data-series
// record and as an old raw options block: the readers stop at the end of the data,
// keep their counts bounded and leave every clamped field in range. On every n-th input
// (see TbnFuzz::slowChecksNow) one of the option records read (the block read whole with
// its head, as it comes, and the old raw block, in turn; all three on the first input)
// is drawn on a page with data, as a user opening the file would see it: run with a
// time limit per input (-timeout=10), so that a pen that makes drawing hang is a
// finding. Every record read is drawn on every input by fuzz_optionsdraw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDataStream>
#include <QApplication>

#include "kvoptiontabulon3.h"
#include "tbnfuzzsupport.h"

namespace {

void prepare(QDataStream &s, QDataStream::ByteOrder order)
{
    s.setVersion(QDataStream::Qt_4_6);
    s.setByteOrder(order);
}

void checkRanges(const KvOptionTabulon3 &o)
{
    if (!(o.BarCol_WidthRatio >= 0.01 && o.BarCol_WidthRatio <= 0.5))
        std::abort();
    for (const KvOptionDataSet &ds : o.dataSets) {
        for (int c : ds.columns)
            if (c < -1 || c > 26)
                std::abort();
        if (ds.pointStyles.size() > 10000)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Pages are widgets.
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_pageoptions";
        static char *argv[] = { name, nullptr };
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(app);
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    // Which record a slow input draws (-1: all); drawing is most of the time of a slow
    // input, three times over when each was drawn.
    static int slowInputs = 0;
    const int draw = TbnFuzz::slowChecksNow() ? (slowInputs++ == 0 ? -1 : slowInputs % 3) : -2;
    const auto drawn = [draw](int record) { return draw == -1 || draw == record; };

    // The current block, with the head that a real block carries, and as it comes.
    for (int withHead = 0; withHead < 2; ++withHead) {
        QByteArray block;
        if (withHead) {
            QDataStream head(&block, QIODevice::WriteOnly);
            head.setVersion(QDataStream::Qt_4_6);
            head << QStringLiteral("Tbn3") << QStringLiteral("KvOptionTabulon3");
            block.append(bytes);
        } else {
            block = bytes;
        }
        KvOptionTabulon3 options;
        QDataStream in(block);
        prepare(in, QDataStream::BigEndian);
        options.readStream(in);
        checkRanges(options);
        if (drawn(withHead) && in.status() == QDataStream::Ok)
            TbnFuzz::drawWithOptions(options);
    }

    KvOptionDataSet dataSet;
    QDataStream setIn(bytes);
    prepare(setIn, QDataStream::BigEndian);
    dataSet.readStream(setIn);

    // Old raw blocks, announced by their tag.
    QByteArray legacy;
    legacy.append(char(5)).append("Tbn2a").append(bytes);
    KvOptionTabulon3 old;
    QDataStream oldIn(legacy);
    prepare(oldIn, QDataStream::LittleEndian);
    old.readLegacyStream(oldIn);
    checkRanges(old);
    if (drawn(2))
        TbnFuzz::drawWithOptions(old);

    KvOptionDataSet oldSet;
    QDataStream oldSetIn(bytes);
    prepare(oldSetIn, QDataStream::LittleEndian);
    oldSet.readLegacy(oldSetIn);
    return 0;
}
