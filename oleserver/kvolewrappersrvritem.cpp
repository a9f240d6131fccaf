#include "kvolewrappersrvritem.h"

#include "kvexchangefolder.h"
#include "kvoleservices.h"
#include "kvolewrapperapp.h"
#include "kvolewrapperdoc.h"

#include <QDataStream>
#include <cmath>

namespace {
constexpr qint64 maxPictureBytes = 512 * 1024 * 1024;

int dpiFromPixelsPerMetre(qint32 perMetre)
{
    if (perMetre <= 0)
        return 96;
    const int dpi = int(std::lround(double(perMetre) * 0.0254));
    return dpi > 0 ? dpi : 96;
}

// Loads the exchange picture; false when it is missing or not a picture.
bool loadPicture(const QString &path, KvBmpPicture *picture)
{
    if (path.isEmpty()
        || KvExchangeFolder::entryKind(path) != KvExchangeFolder::Entry::OwnRegularFile)
        return false;
    QByteArray bytes;
    return KvExchangeFolder::readOwnFile(path, &bytes, maxPictureBytes)
           && readBmpPicture(bytes, picture);
}
} // namespace

bool readBmpPicture(const QByteArray &bytes, KvBmpPicture *picture)
{
    if (bytes.size() < 26 || !bytes.startsWith("BM"))
        return false;
    QDataStream in(bytes.mid(14, 32));
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 headerSize = 0;
    in >> headerSize;
    qint32 xPerMetre = 0, yPerMetre = 0;
    // Headers from the Windows 3 form on carry the resolution; the oldest form has none.
    if (headerSize >= 40 && bytes.size() >= 14 + 32) {
        qint32 width, height;
        quint16 planes, bits;
        quint32 compression, imageSize;
        in >> width >> height >> planes >> bits >> compression >> imageSize >> xPerMetre >> yPerMetre;
    }
    QImage image;
    if (!image.loadFromData(bytes, "BMP") || image.isNull())
        return false;
    picture->image = image;
    picture->dpiX = dpiFromPixelsPerMetre(xPerMetre);
    picture->dpiY = dpiFromPixelsPerMetre(yPerMetre);
    return true;
}

int himetricFromPixels(int pixels, int dpi)
{
    if (dpi <= 0)
        dpi = 96;
    const qint64 size = qint64(pixels) * 2540 / dpi;
    return int(qBound<qint64>(0, size, 0x7fffffff));
}

KvOleWrapperSrvrItem::KvOleWrapperSrvrItem(KvOleWrapperDoc *document)
    : KvOleServerItem(document)
{
}

KvOleWrapperDoc *KvOleWrapperSrvrItem::GetDocument() const
{
    return static_cast<KvOleWrapperDoc *>(KvOleServerItem::GetDocument());
}

void KvOleWrapperSrvrItem::Serialize(KvOleArchive &archive)
{
    if (!IsLinkedItem())
        GetDocument()->Serialize(archive);
}

bool KvOleWrapperSrvrItem::OnGetExtent(qint32 aspect, QSize &size)
{
    if (aspect != DVASPECT_CONTENT)
        return KvOleServerItem::OnGetExtent(aspect, size);
    size = QSize(3000, 3000);
    return true;
}

bool KvOleWrapperSrvrItem::OnDraw(KvOleDC *dc, QSize &size)
{
    if (!dc)
        return false;
    KvOleWrapperDoc *doc = GetDocument();
    KvOleWrapperApp *app = KvOleWrapperApp::instance();
    // Only the object whose edit wrote the picture takes it; it keeps it for every later
    // drawing, so none of them reports success with nothing drawn.
    if (app && app->editingDocument == doc && !app->extractMode) {
        const QString folder = serverTempFolder();
        const QString path = folder.isEmpty()
                                 ? QString()
                                 : folder + makeExchangeName(false) + QStringLiteral(".bmp");
        KvBmpPicture loaded;
        bool ok = loadPicture(path, &loaded);
        if (!ok) {
            KvOleWrapperApp::pause(150);
            ok = loadPicture(path, &loaded);
        }
        if (ok) {
            doc->picture = loaded.image;
            doc->pictureDpiX = loaded.dpiX;
            doc->pictureDpiY = loaded.dpiY;
            if (!KvExchangeFolder::remove(path)) {
                doc->reportError(QStringLiteral("%1 cannot be removed.").arg(path));
                return false;
            }
        } else if (app->takingResult) {
            // The editor answered that it wrote the picture: an empty drawing would pass
            // for the edit's picture.
            doc->reportError(QStringLiteral("The picture of the edited graph is missing."));
            return false;
        }
    }
    if (doc->picture.isNull()) {
        // Nothing to draw: right after an existing object was opened the container keeps
        // the picture it has; later, or for a new object, an empty drawing.
        const qint64 since = KvOleWrapperApp::currentTime() - (app ? app->openTime : 0);
        return since > 1;
    }
    size = QSize(himetricFromPixels(doc->picture.width(), doc->pictureDpiX),
                 himetricFromPixels(doc->picture.height(), doc->pictureDpiY));
    dc->SetMapMode(KvOleDC::MM_ANISOTROPIC);
    dc->SetWindowOrg(QPoint(0, 0));
    dc->SetWindowExt(size);
    dc->StretchImage(QRect(0, 0, size.width(), size.height()), doc->picture, KvOleDC::SRCCOPY);
    return true;
}
