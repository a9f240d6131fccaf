/*
 * Carries an object server's conversation with its container over a pair of file descriptors.
 * KvOleContainerLink cuts the input into length-prefixed frames and emits each as a request;
 * KvOleTemplateServer decodes it, finds or creates the document in the template, calls it and
 * sends one framed reply. Documents can also send unasked replies through the current link when
 * they change or are updated. ConnectTemplate and RegisterAll must both have run before requests
 * are answered. The class registry at the end is separate: it keeps keys in a settings file and
 * avoids writes that would change nothing.
 */
#include "kvoleframework.h"

#include "kvsettings.h"

#include <QDataStream>
#include <QDir>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Pinned so that sizes, strings and images are encoded alike whichever Qt version runs at either
// end. Changing it changes the wire format.
constexpr QDataStream::Version frameVersion = QDataStream::Qt_5_15;
// Lets documents reach the link for replies nobody requested. It is a plain pointer and does not
// own the link.
KvOleContainerLink *currentLink = nullptr;

// The reply that answers a request.
KvOleReply replyTo(KvOleRequest request)
{
    switch (request) {
    case KvOleRequest::Extent: return KvOleReply::Extent;
    case KvOleRequest::Draw: return KvOleReply::Picture;
    case KvOleRequest::Save: return KvOleReply::Saved;
    // Covers Create, Open, Show and Close, and also codes that are not known.
    default: return KvOleReply::Done;
    }
}

// Reads what every request begins with: its code and the object id.
void readHead(QDataStream &in, quint8 *code, qint32 *id)
{
    // The version has to be set before the first read. Afterwards the stream stands at the
    // request's own fields, and its status tells the caller whether the payload was too short.
    in.setVersion(frameVersion);
    in >> *code >> *id;
}

// Refuses a request with the reply of its kind: a container reads every reply as a whole
// frame of that kind, so a refusal carries the same fields as an answer, empty.
void refuse(KvOleContainerLink *link, KvOleRequest request, qint32 id, const QString &why)
{
    const KvOleReply code = replyTo(request);
    // The lambda runs after the common head has been written, so it adds only the fields belonging
    // to this kind of reply.
    link->reply(code, id, false, why, [code](QDataStream &out) {
        switch (code) {
        case KvOleReply::Extent: out << QSize(); break;
        case KvOleReply::Picture: out << QSize() << QByteArray(); break;
        case KvOleReply::Saved: out << QMap<QString, QByteArray>(); break;
        default: break;
        }
    });
}
} // namespace

// Device context

bool KvOleDC::StretchImage(const QRect &dest, const QImage &image, quint32 rop)
{
    if (image.isNull())
        return false;
    // Nothing is painted: the call is recorded, and picture() later writes the records in the
    // order they were made.
    Stretch s;
    s.dest = dest;
    s.image = image;
    s.rop = rop;
    stretches.append(s);
    return true;
}

QByteArray KvOleDC::picture() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(frameVersion);
    // The order and widths of these fields are the picture format, and readPicture must read them
    // in the same way.
    out << qint32(mapMode) << windowOrg << windowExt << qint32(stretches.size());
    for (const Stretch &s : stretches)
        out << s.dest << s.rop << s.image;
    return bytes;
}

// On failure the target may be partly filled: the origin and extent are read straight into it, and
// stretches read before the error stay. Use it only after a true result.
bool KvOleDC::readPicture(const QByteArray &bytes, KvOleDC *dc)
{
    QDataStream in(bytes);
    in.setVersion(frameVersion);
    qint32 mode = 0, count = 0;
    in >> mode >> dc->windowOrg >> dc->windowExt >> count;
    // The count is checked before the loop, so damaged data cannot ask for a huge or negative
    // number of stretches.
    if (in.status() != QDataStream::Ok || count < 0 || count > 1000)
        return false;
    dc->mapMode = mode;
    dc->stretches.clear();
    for (int i = 0; i < count; ++i) {
        Stretch s;
        in >> s.dest >> s.rop >> s.image;
        if (in.status() != QDataStream::Ok)
            return false;
        dc->stretches.append(s);
    }
    return true;
}

// Document

KvOleServerDocument::KvOleServerDocument() = default;
KvOleServerDocument::~KvOleServerDocument() = default;

bool KvOleServerDocument::OnNewDocument()
{
    // A document that is not embedded is skipped by the template's find() and sends nothing from
    // OnUpdateDocument or UpdateAllItems.
    embedded = false;
    modifiedFlag = false;
    return true;
}

bool KvOleServerDocument::OnNewEmbedding(KvOleStorage *storage)
{
    Q_UNUSED(storage)
    embedded = true;
    modifiedFlag = false;
    return true;
}

bool KvOleServerDocument::OnOpenEmbedding(KvOleStorage *storage)
{
    embedded = true;
    modifiedFlag = false;
    if (!storage)
        return false;
    QByteArray contents = storage->streams.value(KvOleStorage::contentsName());
    // An empty stream is not loaded: a new object has no data yet.
    if (contents.isEmpty())
        return true;
    // The second argument sets the direction, false for loading and true for saving; the same
    // Serialize does both. Its errors are picked up from the archive afterwards.
    KvOleArchive archive(&contents, false);
    Serialize(archive);
    if (archive.failed()) {
        reportError(archive.errorText());
        return false;
    }
    return true;
}

bool KvOleServerDocument::OnSaveEmbedding(KvOleStorage *storage)
{
    if (!storage)
        return false;
    QByteArray contents;
    KvOleArchive archive(&contents, true);
    Serialize(archive);
    if (archive.failed()) {
        reportError(archive.errorText());
        return false;
    }
    // Reached only when Serialize succeeded, so a failed save leaves the storage untouched and the
    // document still modified.
    storage->streams.insert(KvOleStorage::contentsName(), contents);
    modifiedFlag = false;
    return true;
}

void KvOleServerDocument::OnShowDocument(bool show)
{
    visible = show;
}

void KvOleServerDocument::OnUpdateDocument()
{
    // A successful save clears modifiedFlag, so a second call without new changes sends nothing.
    if (!embedded || !modifiedFlag)
        return;
    // The container is asked to save the object now; here the server hands it the saved
    // storage directly.
    KvOleStorage storage;
    lastErrorText.clear();
    // The reply goes out even when saving fails; it then carries no contents, a false result and
    // the error text.
    const bool ok = OnSaveEmbedding(&storage);
    if (KvOleContainerLink *link = KvOleContainerLink::current())
        link->reply(KvOleReply::Saved, objectId, ok, lastErrorText,
                    [&storage](QDataStream &out) { out << storage.streams; });
}

void KvOleServerDocument::OnClose(int option)
{
    Q_UNUSED(option)
    visible = false;
}

KvOleServerItem *KvOleServerDocument::GetEmbeddedItem()
{
    // The item is made on first use and owned by the document. If the factory method gives null,
    // the next call asks it again.
    if (!item)
        item.reset(OnGetEmbeddedItem());
    return item.get();
}

void KvOleServerDocument::UpdateAllItems(qint32 aspect)
{
    if (!embedded)
        return;
    KvOleContainerLink *link = KvOleContainerLink::current();
    if (!link)
        return;
    // The change notice comes before the picture. Without an item the notice stands alone and no
    // picture follows.
    link->reply(KvOleReply::Changed, objectId, true, QString());
    // The container asks for the new picture at once; the server draws it for the
    // container here.
    KvOleServerItem *it = GetEmbeddedItem();
    if (!it)
        return;
    KvOleDC dc;
    QSize size;
    // Cleared so that the picture's message can only come from this draw.
    lastErrorText.clear();
    const bool ok = it->OnDraw(&dc, size);
    const QByteArray picture = dc.picture();
    link->reply(KvOleReply::Picture, objectId, ok, lastErrorText,
                [&](QDataStream &out) { out << size << picture; });
    Q_UNUSED(aspect)
}

void KvOleServerDocument::reportError(const QString &text)
{
    // The text is kept until the reply is built; request handling clears it before calling the
    // document and sends it as the reason.
    lastErrorText = text;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Template

KvOleDocTemplate::~KvOleDocTemplate()
{
    // Deletes the remaining documents without calling OnClose; use CloseAllDocuments first where
    // that call matters.
    qDeleteAll(docs);
}

KvOleServerDocument *KvOleDocTemplate::createDocument()
{
    // The template owns what the factory makes. Without a factory, or when it returns null,
    // nothing is stored and the caller gets null.
    KvOleServerDocument *doc = factory ? factory() : nullptr;
    if (doc)
        docs.append(doc);
    return doc;
}

KvOleServerDocument *KvOleDocTemplate::find(qint32 objectId) const
{
    for (KvOleServerDocument *doc : docs)
        if (doc->objectId == objectId && doc->IsEmbedded())
            return doc;
    return nullptr;
}

void KvOleDocTemplate::closeDocument(KvOleServerDocument *document)
{
    // Removing comes first: a document this template does not hold is neither closed nor deleted,
    // and one being closed can no longer be found during OnClose.
    if (!docs.removeOne(document))
        return;
    document->OnClose(0);
    delete document;
}

// closeDocument shortens the list on every pass, so the loop takes the first document again each
// time instead of iterating.
void KvOleDocTemplate::CloseAllDocuments(bool endSession)
{
    Q_UNUSED(endSession)
    while (!docs.isEmpty())
        closeDocument(docs.first());
}

// Template server

void KvOleTemplateServer::ConnectTemplate(const QString &classId, KvOleDocTemplate *docTemplate,
                                          bool multiInstance)
{
    Q_UNUSED(multiInstance)
    clsid = classId;
    templ = docTemplate;
}

void KvOleTemplateServer::RegisterAll(KvOleContainerLink *link)
{
    // The link is borrowed, not owned. Passing null also clears the current link, after which
    // documents send nothing.
    containerLink = link;
    KvOleContainerLink::setCurrent(link);
    if (link)
        connect(link, &KvOleContainerLink::request, this, &KvOleTemplateServer::handleRequest);
}

void KvOleTemplateServer::handleRequest(const QByteArray &payload)
{
    KvOleContainerLink *link = containerLink;
    // Without a link or a template the request is dropped with no reply.
    if (!link || !templ)
        return;
    // A true result means the hook has taken the request over, so no reply is sent from here;
    // refuseRequest can answer such a payload later.
    if (interceptRequest && interceptRequest(payload))
        return;
    QDataStream in(payload);
    quint8 code = 0;
    qint32 id = -1;
    readHead(in, &code, &id);
    const auto request = KvOleRequest(code);
    if (in.status() != QDataStream::Ok) {
        refuse(link, request, id, QStringLiteral("The request cannot be read."));
        return;
    }
    // These two come before the lookup because they are the requests that make a document; the
    // others need an existing one.
    if (request == KvOleRequest::Create || request == KvOleRequest::Open) {
        KvOleStorage storage;
        if (request == KvOleRequest::Open) {
            in >> storage.streams;
            if (in.status() != QDataStream::Ok) {
                link->reply(KvOleReply::Done, id, false, QStringLiteral("The object's storage cannot be read."));
                return;
            }
        }
        // Later requests reach a document by its id alone, so the id must be unused and not
        // negative.
        if (id < 0 || templ->find(id)) {
            link->reply(KvOleReply::Done, id, false, QStringLiteral("The object is already open."));
            return;
        }
        KvOleServerDocument *doc = templ->createDocument();
        if (!doc) {
            link->reply(KvOleReply::Done, id, false, QStringLiteral("The object cannot be created."));
            return;
        }
        doc->objectId = id;
        doc->lastErrorText.clear();
        const bool ok = request == KvOleRequest::Create ? doc->OnNewEmbedding(&storage)
                                                        : doc->OnOpenEmbedding(&storage);
        // Copied before closeDocument, which deletes the document and its error text with it.
        const QString why = doc->lastErrorText;
        if (!ok)
            templ->closeDocument(doc);
        link->reply(KvOleReply::Done, id, ok, why);
        return;
    }
    KvOleServerDocument *doc = templ->find(id);
    if (!doc) {
        refuse(link, request, id, QStringLiteral("There is no such object."));
        return;
    }
    // Removes text left by an earlier request, which would otherwise be sent as the reason for
    // this one.
    doc->lastErrorText.clear();
    switch (request) {
    case KvOleRequest::Show: {
        bool show = true;
        in >> show;
        doc->OnShowDocument(show);
        // A show that could not do its work says why.
        link->reply(KvOleReply::Done, id, doc->lastErrorText.isEmpty(), doc->lastErrorText);
        break;
    }
    case KvOleRequest::Extent: {
        qint32 aspect = DVASPECT_CONTENT;
        in >> aspect;
        QSize size;
        KvOleServerItem *item = doc->GetEmbeddedItem();
        // A missing item fails the request, but the size is still written, so the frame keeps its
        // shape.
        const bool ok = item && item->OnGetExtent(aspect, size);
        link->reply(KvOleReply::Extent, id, ok, QString(), [&size](QDataStream &out) { out << size; });
        break;
    }
    case KvOleRequest::Draw: {
        qint32 aspect = DVASPECT_CONTENT;
        in >> aspect;
        KvOleDC dc;
        QSize size;
        KvOleServerItem *item = doc->GetEmbeddedItem();
        const bool ok = item && item->OnDraw(&dc, size);
        // Built whatever the result, so a failed draw still sends a well-formed picture, possibly
        // with no stretches.
        const QByteArray picture = dc.picture();
        link->reply(KvOleReply::Picture, id, ok, doc->lastErrorText,
                    [&](QDataStream &out) { out << size << picture; });
        break;
    }
    case KvOleRequest::Save: {
        KvOleStorage storage;
        const bool ok = doc->OnSaveEmbedding(&storage);
        link->reply(KvOleReply::Saved, id, ok, doc->lastErrorText,
                    [&storage](QDataStream &out) { out << storage.streams; });
        break;
    }
    case KvOleRequest::Close:
        // The document is deleted here, so the reply may use only the id.
        templ->closeDocument(doc);
        link->reply(KvOleReply::Done, id, true, QString());
        break;
    // Reached only when an unknown code names an open object; with any other id the lookup above
    // has already refused it.
    default:
        link->reply(KvOleReply::Done, id, false, QStringLiteral("The request is not known."));
        break;
    }
}

void KvOleTemplateServer::refuseRequest(const QByteArray &payload, const QString &why)
{
    if (!containerLink)
        return;
    // The head is decoded again from the raw payload, so the caller need not know the request's
    // kind or id for the refusal to match them.
    QDataStream in(payload);
    quint8 code = 0;
    qint32 id = -1;
    readHead(in, &code, &id);
    refuse(containerLink, KvOleRequest(code), id, why);
}

// Container link

KvOleContainerLink::KvOleContainerLink(int inputFd, int outputFd, QObject *parent)
    : QObject(parent), inputFd(inputFd), outputFd(outputFd)
{
    // A negative input descriptor makes a link that can only write. Neither descriptor is closed
    // by the link.
    if (inputFd >= 0) {
        notifier = new QSocketNotifier(inputFd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &KvOleContainerLink::readInput);
    }
}

KvOleContainerLink::~KvOleContainerLink()
{
    // Keeps documents from replying through a deleted link. The test matters because another link
    // may have become current since.
    if (currentLink == this)
        currentLink = nullptr;
}

KvOleContainerLink *KvOleContainerLink::current() { return currentLink; }
void KvOleContainerLink::setCurrent(KvOleContainerLink *link) { currentLink = link; }

QByteArray KvOleContainerLink::frame(const QByteArray &payload)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The prefix is four bytes, big-endian, and does not count itself: a payload of 5 bytes gives
    // 00 00 00 05 and a frame of 9 bytes. This integer looks the same in every stream version, so
    // none is set.
    out << quint32(payload.size());
    bytes.append(payload);
    return bytes;
}

bool KvOleContainerLink::send(const QByteArray &payload)
{
    if (outputFd < 0)
        return false;
    const QByteArray bytes = frame(payload);
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // A pipe may take only part of the data: if 6 of 10 bytes go out, the loop continues with
        // the other 4. An interrupted call is simply repeated.
        const ssize_t n = ::write(outputFd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

bool KvOleContainerLink::reply(KvOleReply code, qint32 id, bool ok, const QString &message,
                               const std::function<void(QDataStream &)> &add)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(frameVersion);
    // Every reply starts with these four fields in this order; what add writes follows them.
    out << quint8(code) << id << ok << message;
    if (add)
        add(out);
    return send(payload);
}

void KvOleContainerLink::readInput()
{
    if (ended)
        return;
    char buffer[65536];
    // One read per notification is enough, since the notifier fires again while input is waiting.
    const ssize_t n = ::read(inputFd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // Zero is the end of input and a negative count is a real error here. Both end the link, and
    // the ended flag keeps closed() from being emitted twice.
    if (n <= 0) {
        ended = true;
        notifier->setEnabled(false);
        emit closed();
        return;
    }
    pending.append(buffer, int(n));
    // One read can bring several frames or part of one. With 12 bytes pending and a length of 5,
    // the payload is bytes 4 to 8, and the last 3 wait for more input.
    while (pending.size() >= 4) {
        QDataStream head(pending.left(4));
        quint32 length = 0;
        head >> length;
        // Checked before waiting for the payload, so an absurd length cannot make pending grow
        // without bound.
        if (length > MaxFrame) {
            // A container that sends this is not speaking the protocol: stop listening.
            ended = true;
            notifier->setEnabled(false);
            emit closed();
            return;
        }
        if (quint32(pending.size()) - 4 < length)
            break;
        const QByteArray payload = pending.mid(4, int(length));
        // The frame leaves the buffer before the signal, so a handler that runs a nested event
        // loop cannot have it delivered again.
        pending.remove(0, int(length) + 4);
        emit request(payload);
    }
}

// Class registry

QString KvOleClassRegistry::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Wendrake/Class Registry.ini");
}

namespace {
// Writes what was set in the registry; false with the reason when the file was left as it
// was.
bool written(KvSettings &registry, QString *error)
{
    // Forces the write now, so that writeError is asked about a finished attempt.
    registry.sync();
    if (registry.writeError().isEmpty())
        return true;
    if (error)
        *error = registry.writeError();
    return false;
}

// The registry as it is on its disk; false where what it holds cannot be known (too large
// to be read, unreadable): then it is written, and that write fails with its reason.
bool readRegistry(QSettings::SettingsMap &held)
{
    return tbnReadSettingsFile(KvOleClassRegistry::filePath(), held);
}

// Whether the registry is known to hold every entry with its value already.
bool holdsAll(const QList<QPair<QString, QString>> &entries)
{
    QSettings::SettingsMap held;
    if (!readRegistry(held))
        return false;
    for (const auto &entry : entries) {
        const auto it = held.constFind(entry.first);
        // The type is compared too: a value held as something other than a string counts as
        // different and is written again.
        if (it == held.cend() || it->userType() != QMetaType::QString || it->toString() != entry.second)
            return false;
    }
    return true;
}

// Whether the registry is known to hold none of the keys, nor any key under them.
bool holdsNoneOf(const QStringList &keys)
{
    QSettings::SettingsMap held;
    if (!readRegistry(held))
        return false;
    // The added slash keeps similar names apart: for the key A/B, both A/B and A/B/C match, but
    // A/BC does not.
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        for (const QString &key : keys)
            if (it.key() == key || it.key().startsWith(key + QLatin1Char('/')))
                return false;
    return true;
}
} // namespace

bool KvOleClassRegistry::setValue(const QString &key, const QString &value, QString *error)
{
    return setValues({ { key, value } }, error);
}

bool KvOleClassRegistry::setValues(const QList<QPair<QString, QString>> &entries, QString *error, bool *changed)
{
    const bool changing = !holdsAll(entries);
    // Tells that a write was needed, not that it worked: it is also true when the write then fails
    // and this returns false.
    if (changed)
        *changed = changing;
    if (!changing)
        return true;
    KvSettings registry(filePath());
    for (const auto &entry : entries)
        registry.setValue(entry.first, entry.second);
    return written(registry, error);
}

QString KvOleClassRegistry::value(const QString &key, bool *exists)
{
    KvSettings registry(filePath());
    // A missing key and an empty value both give an empty string; only this flag tells them apart.
    if (exists)
        *exists = registry.contains(key);
    return registry.value(key).toString();
}

bool KvOleClassRegistry::contains(const QString &key)
{
    return KvSettings(filePath()).contains(key);
}

bool KvOleClassRegistry::removeKey(const QString &key, QString *error)
{
    return removeKeys({ key }, error);
}

bool KvOleClassRegistry::removeKeys(const QStringList &keys, QString *error, bool *changed)
{
    // Keys known to be absent already count as removed, so the file is not written; an unreadable
    // registry goes on to the write, which reports the reason.
    const bool changing = !holdsNoneOf(keys);
    if (changed)
        *changed = changing;
    if (!changing)
        return true;
    KvSettings registry(filePath());
    for (const QString &key : keys)
        registry.remove(key);
    return written(registry, error);
}

QStringList KvOleClassRegistry::allKeys()
{
    return KvSettings(filePath()).allKeys();
}
