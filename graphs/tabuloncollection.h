#ifndef TABULONCOLLECTION_H
#define TABULONCOLLECTION_H

#include <QDataStream>

#include "kvgraphiccollection.h"

class TabulonWidget;

// The document of the statistics program as a list of graph pages. It adds nothing to
// the generic collection but its block of the document file.
class TabulonCollection : public KvGraphicCollection
{
    Q_OBJECT
public:
    explicit TabulonCollection(QWidget *parent = nullptr);
    ~TabulonCollection() override;

    TabulonWidget *pageAt(int i) const;

    static const QString Tag;         // "TabulonCollection"
    static const QString ClosingTag;  // "/TabulonCollection/"
    static constexpr quint8 Version = 1;
    // No document holds more pages than this; a block claiming more is corrupt.
    static constexpr int MaxPages = 10000;
    // The tag of an old single-graph document.
    static const QString LegacyTag;   // "Tbn2"

    // Replaces the pages by the given ones (the old pages are taken out of the list,
    // not deleted: their owner deletes them) and makes the page at current current.
    void replacePages(const QVector<TabulonWidget *> &pages, int current);

    // Set by the block reader: whether the last block it read held a document, its pages
    // (none at all is a document too) read whole, or an old single-graph document. A block
    // of version 0 holds none: it is also what zeros after the tag read as.
    bool readFoundDocument = false;
};

// The collection block: tag, version, page count, the page blocks, the current index,
// closing tag. The reader stops, changing nothing, at a stream error, an end of data or
// a page count out of range; a block with another tag is read as an old single-graph
// document from the start of the stream's device.
QDataStream &operator<<(QDataStream &out, const TabulonCollection &collection);
QDataStream &operator>>(QDataStream &in, TabulonCollection &collection);

#endif
