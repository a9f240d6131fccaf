#ifndef TBNPAGEOPTIONSINPUT_H
#define TBNPAGEOPTIONSINPUT_H

// What fuzz_pageoptions does with one input, shared with the test that replays the inputs
// it found faulty. Needs a QApplication.
#include <QByteArray>
#include <QDataStream>

#include <cstdlib>

#include "kvoptiontabulon3.h"
#include "tbnfuzzsupport.h"

namespace TbnFuzz {

// The fields the page-options readers keep within their ranges; the program ends here
// when one is not.
inline void checkPageOptionRanges(const KvOptionTabulon3 &o)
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

// The bytes read as a page's options block (with the head a real block carries, and as
// they come), as one data-series record, as an old raw options block and as an old
// data-series record. The option records read are drawn on a page with data
// (drawWithOptions) as draw says: 0 the block as it comes, 1 the block with its head, 2
// the old block, -1 all three, any other value none. A block is drawn only when read whole.
inline void readPageOptions(const QByteArray &bytes, int draw)
{
    const auto prepare = [](QDataStream &s, QDataStream::ByteOrder order) {
        s.setVersion(QDataStream::Qt_4_6);
        s.setByteOrder(order);
    };
    const auto drawn = [draw](int record) { return draw == -1 || draw == record; };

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
        checkPageOptionRanges(options);
        if (drawn(withHead) && in.status() == QDataStream::Ok)
            drawWithOptions(options);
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
    checkPageOptionRanges(old);
    if (drawn(2))
        drawWithOptions(old);

    KvOptionDataSet oldSet;
    QDataStream oldSetIn(bytes);
    prepare(oldSetIn, QDataStream::LittleEndian);
    oldSet.readLegacy(oldSetIn);
}

} // namespace TbnFuzz

#endif
