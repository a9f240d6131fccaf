#ifndef KVOLEFRAMEWORK_H
#define KVOLEFRAMEWORK_H

// The small embedding framework the server is built on. A container (a word processor
// or a test) starts the server with "-Embedding" and talks to it over the server's
// standard input and output in frames: a 32-bit big-endian length, then a QDataStream
// (version Qt 5.15) payload that begins with a one-byte code and a 32-bit object id.
//
// Container to server (KvOleRequest):
//   Create  id                                  a new, empty object
//   Open    id, QMap<QString,QByteArray> streams  an object loaded from its storage
//   Show    id, bool show                       show (true) or hide (false) the object
//   Extent  id, qint32 aspect                   the object's size
//   Draw    id, qint32 aspect                   the object's picture
//   Save    id                                  the object's storage
//   Close   id                                  the object is closed and released
// Server to container (KvOleReply), each with bool ok and QString message after the id:
//   Done    (Create, Open, Show, Close)
//   Extent  QSize in hundredths of a millimetre
//   Picture QSize, QByteArray recorded picture (KvOleDC::picture)
//   Saved   QMap<QString,QByteArray> streams
//   Changed (no data) the object changed; a Picture and a Saved frame follow when the
//           server itself takes an edit's result into the object
// The server ends when its input is closed; with an editor open, once that editor has
// ended (the editor is told that its graph can no longer be returned).

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDataStream;
class QSocketNotifier;
class KvOleServerItem;

enum class KvOleRequest : quint8 { Create = 1, Open, Show, Extent, Draw, Save, Close };
enum class KvOleReply : quint8 { Done = 101, Extent, Picture, Changed, Saved };

// Aspects of an object's presentation.
constexpr qint32 DVASPECT_CONTENT = 1;
constexpr qint32 DVASPECT_THUMBNAIL = 2;
constexpr qint32 DVASPECT_ICON = 4;

// An object's storage: named streams; the document's data is the stream "Contents".
struct KvOleStorage
{
    static QString contentsName() { return QStringLiteral("Contents"); }
    QMap<QString, QByteArray> streams;
};

// An archive over one stream, loading or storing. A failure is recorded with fail() and
// ends the operation that uses the archive.
class KvOleArchive
{
public:
    KvOleArchive(QByteArray *stream, bool storing) : data(stream), storing(storing) {}
    bool IsStoring() const { return storing; }
    bool IsLoading() const { return !storing; }
    QByteArray readAll() const { return data ? *data : QByteArray(); }
    void write(const QByteArray &bytes)
    {
        if (data)
            data->append(bytes);
    }
    void Flush() {}
    void fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
    }
    bool failed() const { return !error.isEmpty(); }
    QString errorText() const { return error; }

private:
    QByteArray *data;
    bool storing;
    QString error;
};

// A device context that records what is drawn into it: the mapping and the pictures
// stretched onto it. The recording is what the container keeps and shows.
class KvOleDC
{
public:
    enum MapMode { MM_TEXT = 1, MM_ANISOTROPIC = 8 };
    enum RasterOp : quint32 { SRCCOPY = 0x00CC0020 };

    void SetMapMode(int mode) { mapMode = mode; }
    void SetWindowOrg(const QPoint &origin) { windowOrg = origin; }
    void SetWindowExt(const QSize &extent) { windowExt = extent; }
    // Records the image stretched onto dest (in window units).
    bool StretchImage(const QRect &dest, const QImage &image, quint32 rop);

    struct Stretch
    {
        QRect dest;
        QImage image;
        quint32 rop = SRCCOPY;
    };
    int mapMode = MM_TEXT;
    QPoint windowOrg;
    QSize windowExt;
    QList<Stretch> stretches;

    // The recording: map mode, window origin and extent, the count of stretches and each
    // stretch's rectangle, raster operation and image.
    QByteArray picture() const;
    static bool readPicture(const QByteArray &bytes, KvOleDC *dc);
};

class KvOleContainerLink;

// The framework's document of one embedded object (or of one untitled document).
class KvOleServerDocument : public QObject
{
    Q_OBJECT
public:
    KvOleServerDocument();
    ~KvOleServerDocument() override;

    virtual bool OnNewDocument();
    virtual bool OnNewEmbedding(KvOleStorage *storage);
    // Loads the object: Serialize with a loading archive on "Contents" unless it is empty.
    virtual bool OnOpenEmbedding(KvOleStorage *storage);
    // Saves the object: Serialize with a storing archive into "Contents".
    virtual bool OnSaveEmbedding(KvOleStorage *storage);
    virtual void Serialize(KvOleArchive &archive) = 0;
    virtual KvOleServerItem *OnGetEmbeddedItem() = 0;
    virtual void OnShowDocument(bool show);
    // When the document is modified, saves the object into the container now.
    virtual void OnUpdateDocument();
    virtual void OnClose(int option);

    // The document's item, made on first need and kept until the document goes.
    KvOleServerItem *GetEmbeddedItem();
    void SetModifiedFlag(bool modified = true) { modifiedFlag = modified; }
    bool IsModified() const { return modifiedFlag; }
    bool IsEmbedded() const { return embedded; }
    bool IsVisible() const { return visible; }
    // The document has no views that draw anything.
    void UpdateAllViews(void *sender = nullptr, long hint = 0, void *object = nullptr) {}
    // Tells the container that the object changed; it gets the new picture.
    void UpdateAllItems(qint32 aspect);
    // Called when the framework could not complete an operation on this document; the
    // message goes to the container with the reply, and to the error output.
    void reportError(const QString &text);
    QString lastError() const { return lastErrorText; }

    qint32 objectId = -1;
    // The last failure of a load, save, draw or show; cleared when an operation starts.
    QString lastErrorText;

private:
    friend class KvOleTemplateServer;
    std::unique_ptr<KvOleServerItem> item;
    bool modifiedFlag = false;
    bool embedded = false;
    bool visible = false;
};

// The framework's item: an object's size and picture for the container.
class KvOleServerItem
{
public:
    explicit KvOleServerItem(KvOleServerDocument *document) : document(document) {}
    virtual ~KvOleServerItem() = default;

    KvOleServerDocument *GetDocument() const { return document; }
    bool IsLinkedItem() const { return false; }
    virtual void Serialize(KvOleArchive &archive) { Q_UNUSED(archive) }
    // The framework's answer for aspects the item does not know: none.
    virtual bool OnGetExtent(qint32 aspect, QSize &size)
    {
        Q_UNUSED(aspect)
        Q_UNUSED(size)
        return false;
    }
    virtual bool OnDraw(KvOleDC *dc, QSize &size) = 0;

private:
    KvOleServerDocument *document;
};

// Keeps the documents of one type in the order they were made.
class KvOleDocTemplate
{
public:
    using Factory = std::function<KvOleServerDocument *()>;
    explicit KvOleDocTemplate(Factory factory) : factory(std::move(factory)) {}
    ~KvOleDocTemplate();

    KvOleServerDocument *createDocument();
    QList<KvOleServerDocument *> documents() const { return docs; }
    KvOleServerDocument *find(qint32 objectId) const;
    void closeDocument(KvOleServerDocument *document);
    void CloseAllDocuments(bool endSession);

private:
    Factory factory;
    QList<KvOleServerDocument *> docs;
};

// The class factory: serves the container's requests for objects of its class through
// the container link, and registers the class.
class KvOleTemplateServer : public QObject
{
    Q_OBJECT
public:
    void ConnectTemplate(const QString &classId, KvOleDocTemplate *docTemplate, bool multiInstance);
    // Starts serving the container on the link.
    void RegisterAll(KvOleContainerLink *link);
    KvOleContainerLink *link() const { return containerLink; }
    KvOleDocTemplate *docTemplate() const { return templ; }
    QString classId() const { return clsid; }

    // Handles one request frame's payload (public for tests).
    void handleRequest(const QByteArray &payload);
    // Asked before every request is acted on; a request it has answered itself (true)
    // goes no further.
    std::function<bool(const QByteArray &payload)> interceptRequest;
    // Answers the request with a refusal of its kind, saying why.
    void refuseRequest(const QByteArray &payload, const QString &why);

private:
    QString clsid;
    KvOleDocTemplate *templ = nullptr;
    KvOleContainerLink *containerLink = nullptr;
};

// The two pipes to the container: frames in on one descriptor, frames out on another.
class KvOleContainerLink : public QObject
{
    Q_OBJECT
public:
    // The largest frame accepted (an object's data included).
    static constexpr quint32 MaxFrame = 256u * 1024u * 1024u;

    KvOleContainerLink(int inputFd, int outputFd, QObject *parent = nullptr);
    ~KvOleContainerLink() override;

    // The link the framework's documents use, or null when none serves.
    static KvOleContainerLink *current();
    static void setCurrent(KvOleContainerLink *link);

    bool send(const QByteArray &payload);
    // A frame with code, id, ok and message, followed by what add writes.
    bool reply(KvOleReply code, qint32 id, bool ok, const QString &message,
               const std::function<void(QDataStream &)> &add = nullptr);

    static QByteArray frame(const QByteArray &payload);

signals:
    void request(const QByteArray &payload);
    void closed();

private:
    void readInput();

    int inputFd;
    int outputFd;
    QSocketNotifier *notifier = nullptr;
    QByteArray pending;
    bool ended = false;
};

// The class registry: what a container finds about registered classes, an INI file under
// the user's configuration folder ("Wendrake/Class Registry.ini"). Each entry is a key
// path with a value, as the registry's keys and default values are.
class KvOleClassRegistry
{
public:
    static QString filePath();
    // Each write replaces the file whole or leaves it as it was: false, with the reason in
    // error (in sentences for the user), when it could not be written. A write that would
    // change nothing in the file as it is on its disk is not made, and succeeds (changed,
    // when given, tells whether the file had to change).
    static bool setValue(const QString &key, const QString &value, QString *error = nullptr);
    // The entries at once: all of them written, or the file left as it was.
    static bool setValues(const QList<QPair<QString, QString>> &entries, QString *error = nullptr,
                          bool *changed = nullptr);
    static QString value(const QString &key, bool *exists = nullptr);
    static bool contains(const QString &key);
    // Removes the key and everything under it.
    static bool removeKey(const QString &key, QString *error = nullptr);
    // The keys at once: all of them removed, or the file left as it was.
    static bool removeKeys(const QStringList &keys, QString *error = nullptr, bool *changed = nullptr);
    static QStringList allKeys();
};

#endif
