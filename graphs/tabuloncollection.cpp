#include "tabuloncollection.h"

#include <QIODevice>

#include "kvlegacystream.h"
#include "kvstreamcheck.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"

const QString TabulonCollection::Tag = QStringLiteral("TabulonCollection");
const QString TabulonCollection::ClosingTag = QStringLiteral("/TabulonCollection/");
const QString TabulonCollection::LegacyTag = QStringLiteral("Tbn2");

TabulonCollection::TabulonCollection(QWidget *parent)
    : KvGraphicCollection(parent)
{
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

TabulonCollection::~TabulonCollection() = default;

TabulonWidget *TabulonCollection::pageAt(int i) const
{
    return qobject_cast<TabulonWidget *>(graphicAt(i));
}

void TabulonCollection::replacePages(const QVector<TabulonWidget *> &newPages, int current)
{
    while (count() > 0)
        deleteWidget(graphicAt(count() - 1));
    for (TabulonWidget *page : newPages)
        addGraphic(page);
    // changeSelection with no page only repaints.
    changeSelection(graphicAt(current));
}

namespace {

bool streamOk(const QDataStream &s)
{
    return s.status() == QDataStream::Ok;
}

void markCorrupt(QDataStream &s)
{
    if (streamOk(s))
        s.setStatus(QDataStream::ReadCorruptData);
}

// Reads an old single-graph document from the start of the device; false, with nothing
// changed, when there is none to read.
bool readLegacyDocument(QDataStream &in, TabulonCollection &collection)
{
    QIODevice *device = in.device();
    if (!device || device->isSequential() || !device->seek(0))
        return false;
    in.resetStatus();
    if (!seekToTag(in, TabulonCollection::LegacyTag, true))
        return false;
    auto *page = new TabulonWidget(true, true, collection.zoom());
    if (!page->document()->readLegacy(in) || !streamOk(in)) {
        delete page;
        return false;
    }
    collection.replacePages({ page }, 0);
    collection.readFoundDocument = true;
    return true;
}

} // namespace

QDataStream &operator<<(QDataStream &out, const TabulonCollection &collection)
{
    QVector<TabulonWidget *> pages;
    int current = -1;
    for (int i = 0; i < collection.count(); ++i) {
        if (TabulonWidget *page = collection.pageAt(i)) {
            if (i == collection.currentIndex())
                current = pages.size();
            pages.append(page);
        }
    }
    out << TabulonCollection::Tag << TabulonCollection::Version << qint32(pages.size());
    for (TabulonWidget *page : pages)
        out << *page;
    out << qint32(current) << TabulonCollection::ClosingTag;
    return out;
}

QDataStream &operator>>(QDataStream &in, TabulonCollection &collection)
{
    collection.readFoundDocument = false;
    QString tag;
    readStringChecked(in, tag);
    if (!streamOk(in)) {
        if (!readLegacyDocument(in, collection))
            markCorrupt(in);
        return in;
    }
    if (tag != TabulonCollection::Tag) {
        if (!readLegacyDocument(in, collection))
            markCorrupt(in);
        return in;
    }

    quint8 version = 0;
    in >> version;
    if (!streamOk(in) || version == 0)
        return in;
    qint32 n = 0;
    in >> n;
    if (!streamOk(in) || n < 0 || n > TabulonCollection::MaxPages) {
        markCorrupt(in);
        return in;
    }

    QVector<TabulonWidget *> pages;
    for (qint32 i = 0; i < n && streamOk(in); ++i) {
        auto *page = new TabulonWidget(true, true, collection.zoom());
        pages.append(page);
        in >> *page;
    }
    qint32 current = -1;
    QString closing;
    in >> current;
    readStringChecked(in, closing);
    // The block ends in its own closing tag: anything else there (the empty text a
    // zero-filled tail reads as, or the bytes of a page count larger than the pages)
    // means the pages were not read from what was written.
    if (streamOk(in) && closing != TabulonCollection::ClosingTag)
        markCorrupt(in);
    if (!streamOk(in)) {
        qDeleteAll(pages);
        return in;
    }
    // The stored index is not trusted: with pages, one of them is current.
    current = n > 0 ? qBound(0, current, n - 1) : -1;
    collection.replacePages(pages, current);
    collection.readFoundDocument = true;
    return in;
}
