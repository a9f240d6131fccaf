/*
 * Keeps ten colours and the stem-and-leaf font of each page in a tagged block and restores them
 * all or not at all. Reading first gathers checked entries in a list of its own and changes the
 * pages' options only when the whole block has passed. Writer and reader both walk keptColours,
 * which fixes the stored order. The overloads for a collection turn its pages into a list of
 * options pointers and pass that on.
 */
#include "tbnpagestyles.h"

#include <array>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QIODevice>

#include "kvoptiontabulon3.h"
#include "kvstreamcheck.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"

const QString TbnPageStyles::Tag = QStringLiteral("TabulonPageStyles");

namespace {

constexpr int ColourCount = 10;

// The colours kept for a page, in their stored order.
template <typename Options>
auto keptColours(Options &o) -> std::array<decltype(&o.General_TitleFont_Color), ColourCount>
{
    // Moving, adding or removing an item here changes what stored blocks mean. The pointers lead
    // into o itself, so they are valid only as long as it is; a const record gives pointers to
    // const.
    return { &o.General_TitleFont_Color,      &o.General_LegendFont_Color,
             &o.General_AncillaryFont_Color,  &o.StemLeaf_FontColor,
             &o.plane.xAxis.notateEndColor,   &o.plane.xAxis.notateMidColor,
             &o.plane.xAxis.scaleColor,       &o.plane.yAxis.notateEndColor,
             &o.plane.yAxis.notateMidColor,   &o.plane.yAxis.scaleColor };
}

QString closingTag()
{
    return QLatin1Char('/') + TbnPageStyles::Tag + QLatin1Char('/');
}

bool ok(const QDataStream &s)
{
    return s.status() == QDataStream::Ok;
}

struct Entry
{
    int page = -1;
    std::array<QColor, ColourCount> colours;
    QFont stemLeafFont;
};

// The entries of a version 1 payload, each checked against the pages; false when
// anything in it is out of bounds or the payload holds more or less than its entries.
bool readEntries(const QByteArray &payload, const QDataStream &outer,
                 const QVector<KvOptionTabulon3 *> &pages, QVector<Entry> &entries)
{
    QBuffer buffer;
    buffer.setData(payload);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    // The stored form of colours and fonts depends on the stream's version, and a new stream
    // starts with defaults of its own, so both settings are taken from the outer stream.
    in.setVersion(outer.version());
    in.setByteOrder(outer.byteOrder());
    qint32 count = 0;
    in >> count;
    // A page has at most one entry, so a count above the number of pages is damage.
    if (!ok(in) || count < 0 || count > pages.size())
        return false;
    int previous = -1;
    for (qint32 i = 0; i < count; ++i) {
        qint32 index = -1;
        in >> index;
        // Indexes must rise strictly, which rules out a page named twice, and starting from -1
        // rules out negative ones. With three pages 0, 2 passes, while 0, 0 and 2, 1 fail. The
        // range is tested before pages.at uses the index.
        if (!ok(in) || index <= previous || index >= pages.size() || !pages.at(index))
            return false;
        previous = index;
        const KvOptionTabulon3 &current = *pages.at(index);
        Entry e;
        e.page = index;
        const auto now = keptColours(current);
        // A colour stored without meaning leaves the page's own.
        for (int c = 0; c < ColourCount; ++c)
            if (!readColorChecked(in, e.colours[c], *now[c]))
                return false;
        // The limit is in bytes, and a stored QString takes two for each character.
        if (!nextCountWithin(in, qint64(TbnPageStyles::MaxFontFamily) * 2))
            return false;
        e.stemLeafFont = current.StemLeaf_Font;
        if (!readFontChecked(in, e.stemLeafFont))
            return false;
        entries.append(e);
    }
    // Bytes left over mean that the count and the contents disagree, so the block is refused.
    return ok(in) && in.atEnd();
}

} // namespace

void TbnPageStyles::write(QDataStream &out, const QVector<const KvOptionTabulon3 *> &pages)
{
    QByteArray payload;
    {
        QDataStream p(&payload, QIODevice::WriteOnly);
        p.setVersion(out.version());
        p.setByteOrder(out.byteOrder());
        qint32 count = 0;
        // The count goes ahead of the entries, so the pages with options are counted first. A list
        // of options, null, options gives count 2 and the indexes 0 and 2.
        for (const KvOptionTabulon3 *o : pages)
            count += o ? 1 : 0;
        p << count;
        for (int i = 0; i < pages.size(); ++i) {
            const KvOptionTabulon3 *o = pages.at(i);
            if (!o)
                continue;
            p << qint32(i);
            for (const QColor *c : keptColours(*o))
                p << *c;
            p << o->StemLeaf_Font;
        }
    }
    out << Tag << Version << payload << closingTag();
}

void TbnPageStyles::write(QDataStream &out, const TabulonCollection &collection)
{
    QVector<const KvOptionTabulon3 *> pages;
    for (int i = 0; i < collection.count(); ++i) {
        const TabulonWidget *page = collection.pageAt(i);
        // A page without a document still takes its place as null; leaving it out would shift the
        // index of every page after it.
        pages.append(page && page->document() ? &page->document()->options : nullptr);
    }
    write(out, pages);
}

bool TbnPageStyles::read(QDataStream &in, const QVector<KvOptionTabulon3 *> &pages)
{
    if (!ok(in) || !in.device() || in.atEnd())
        return false;
    QVector<Entry> entries;
    const bool whole = [&] {
        QString tag;
        if (!readStringWithin(in, tag, Tag.size()) || tag != Tag)
            return false;
        quint8 version = 0;
        in >> version;
        if (!ok(in) || version != Version)
            return false; // another version: nothing of it is known here
        // Bounds the payload's byte count before the payload is read: 4 bytes for the number of
        // entries and 1024 for each page, so 3076 for three pages.
        if (!nextCountWithin(in, 4 + qint64(pages.size()) * MaxEntryBytes))
            return false;
        QByteArray payload;
        in >> payload;
        QString closing;
        if (!ok(in) || !readStringWithin(in, closing, closingTag().size()) || closing != closingTag())
            return false;
        return readEntries(payload, in, pages, entries);
    }();
    // What follows the toolbar layout is optional: a damaged block is no read error.
    in.resetStatus();
    if (!whole)
        return false;
    // No check is left to fail from here on, so the pages cannot end up partly changed.
    // readEntries has already made sure that each index is in range and its pointer not null.
    for (const Entry &e : entries) {
        KvOptionTabulon3 &o = *pages.at(e.page);
        const auto target = keptColours(o);
        for (int c = 0; c < ColourCount; ++c)
            *target[c] = e.colours[c];
        o.StemLeaf_Font = e.stemLeafFont;
    }
    return true;
}

bool TbnPageStyles::read(QDataStream &in, TabulonCollection &collection)
{
    QVector<KvOptionTabulon3 *> pages;
    for (int i = 0; i < collection.count(); ++i) {
        TabulonWidget *page = collection.pageAt(i);
        pages.append(page && page->document() ? &page->document()->options : nullptr);
    }
    return read(in, pages);
}
