#ifndef KVOLEWRAPPERSRVRITEM_H
#define KVOLEWRAPPERSRVRITEM_H

#include "kvoleframework.h"

#include <QByteArray>
#include <QImage>

class KvOleWrapperDoc;

// A BMP file's picture with the resolution its header records.
struct KvBmpPicture
{
    QImage image;
    int dpiX = 96;
    int dpiY = 96;
};
// Reads a BMP file's bytes; a recorded resolution of 0 (or none) counts as 96 dpi.
bool readBmpPicture(const QByteArray &bytes, KvBmpPicture *picture);
// The size in hundredths of a millimetre of pixels at dpi: pixels * 2540 / dpi, truncated.
int himetricFromPixels(int pixels, int dpi);

// The item of an embedded graph: its size and the picture the main program drew.
class KvOleWrapperSrvrItem : public KvOleServerItem
{
public:
    explicit KvOleWrapperSrvrItem(KvOleWrapperDoc *document);

    KvOleWrapperDoc *GetDocument() const;
    void Serialize(KvOleArchive &archive) override;
    bool OnGetExtent(qint32 aspect, QSize &size) override;
    bool OnDraw(KvOleDC *dc, QSize &size) override;
};

#endif
