#include "kvpngwriter.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QPixelFormat>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Collects the compressed rows and hands them to the device as IDAT chunks.
class PngOutput
{
public:
    explicit PngOutput(QIODevice *device)
        : device(device)
    {
    }

    bool write(const char *data, qint64 size)
    {
        if (failed)
            return false;
        if (device->write(data, size) != size)
            failed = true;
        return !failed;
    }

    // One chunk: its length, type, data and the CRC of type and data.
    bool chunk(const char type[4], const unsigned char *data, quint32 size)
    {
        char head[8];
        qToBigEndian<quint32>(size, head);
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(type), 4);
        if (size > 0)
            crc = crc32(crc, data, size);
        char tail[4];
        qToBigEndian<quint32>(quint32(crc), tail);
        return write(head, 8) && (size == 0 || write(reinterpret_cast<const char *>(data), size))
            && write(tail, 4);
    }

    QIODevice *device;
    bool failed = false;
};

// The compressed stream of the filtered rows, one IDAT chunk per filled buffer.
class IdatStream
{
public:
    explicit IdatStream(PngOutput &output)
        : output(output)
        , buffer(1 << 17)
    {
        ok = deflateInit(&stream, Z_BEST_SPEED) == Z_OK;
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
    }
    ~IdatStream()
    {
        if (ok)
            deflateEnd(&stream);
    }

    bool add(const unsigned char *data, size_t size, bool last)
    {
        if (!ok)
            return false;
        stream.next_in = const_cast<Bytef *>(data);
        stream.avail_in = uInt(size);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            const int result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR)
                return ok = false;
            if (stream.avail_out == 0 || (last && result == Z_STREAM_END)) {
                if (!writeChunk())
                    return ok = false;
            }
            if (last ? result == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out > 0)
                return true;
        }
    }

private:
    bool writeChunk()
    {
        const quint32 filled = quint32(buffer.size() - stream.avail_out);
        if (filled > 0 && !output.chunk("IDAT", buffer.data(), filled))
            return false;
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
        return true;
    }

    PngOutput &output;
    std::vector<unsigned char> buffer;
    z_stream stream{};
    bool ok = false;
};

QString pngText(const char *text)
{
    return QCoreApplication::translate("KvPngWriter", text);
}

// True when no channel of the image's format has more than 8 bits, so that 8-bit rows
// hold every value of the picture.
bool fitsEightBits(const QImage &image)
{
    const QPixelFormat f = image.pixelFormat();
    // Grey formats keep their one channel in the first field, as colour formats keep red.
    return f.redSize() <= 8 && f.greenSize() <= 8 && f.blueSize() <= 8 && f.alphaSize() <= 8;
}

} // namespace

bool kvWritePng(const QImage &image, QIODevice *device, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (image.isNull())
        return fail(pngText("There is no picture to write."));
    if (!device || !device->isWritable())
        return fail(pngText("The file is not open for writing."));

    if (!fitsEightBits(image)) {
        // 16-bit colour or grey would lose its low byte in the rows below: Qt's writer
        // keeps what the PNG format holds of such a picture.
        QImageWriter writer(device, "png");
        if (!writer.write(image))
            return fail(writer.errorString());
        return true;
    }

    const bool alpha = image.hasAlphaChannel();
    const QImage::Format rowFormat = alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    const int width = image.width();
    const int height = image.height();
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);

    PngOutput output(device);
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    output.write(signature, 8);

    unsigned char header[13];
    qToBigEndian<quint32>(quint32(width), header);
    qToBigEndian<quint32>(quint32(height), header + 4);
    header[8] = 8;               // bits per sample
    header[9] = alpha ? 6 : 2;   // RGBA or RGB
    header[10] = 0;              // deflate
    header[11] = 0;              // adaptive filtering, one filter type per row
    header[12] = 0;              // not interlaced
    output.chunk("IHDR", header, sizeof header);

    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        unsigned char density[9];
        qToBigEndian<quint32>(quint32(image.dotsPerMeterX()), density);
        qToBigEndian<quint32>(quint32(image.dotsPerMeterY()), density + 4);
        density[8] = 1; // per metre
        output.chunk("pHYs", density, sizeof density);
    }

    // Each row is written as its difference from the row above (filter type 2, "Up"):
    // a graph's flat areas and straight edges repeat from row to row, so most bytes
    // become zero, which the fastest compression level packs well.
    IdatStream idat(output);
    std::vector<unsigned char> filtered(rowBytes + 1);
    std::vector<unsigned char> above(rowBytes);
    // The rows are converted a band at a time, so that the picture is never held twice
    // in memory.
    const int bandRows = std::max(1, int((size_t(1) << 22) / std::max<size_t>(1, rowBytes)));
    for (int y0 = 0; y0 < height && !output.failed; y0 += bandRows) {
        const int rows = std::min(bandRows, height - y0);
        QImage band(image.constScanLine(y0), width, rows, image.bytesPerLine(), image.format());
        if (image.colorCount() > 0) // a view given a table of its own is copied
            band.setColorTable(image.colorTable());
        if (band.format() != rowFormat)
            band = band.convertToFormat(rowFormat);
        if (band.isNull())
            return fail(pngText("There is not enough memory for the picture."));
        for (int i = 0; i < rows && !output.failed; ++i) {
            const int y = y0 + i;
            const unsigned char *row = band.constScanLine(i);
            unsigned char *out = filtered.data();
            if (y == 0) {
                out[0] = 0; // no row above: the bytes as they are
                std::memcpy(out + 1, row, rowBytes);
            } else {
                const unsigned char *up = i > 0 ? band.constScanLine(i - 1) : above.data();
                out[0] = 2;
                for (size_t k = 0; k < rowBytes; ++k)
                    out[k + 1] = static_cast<unsigned char>(row[k] - up[k]);
            }
            if (i == rows - 1) // the row above the next band's first
                std::memcpy(above.data(), row, rowBytes);
            if (!idat.add(out, rowBytes + 1, y == height - 1) && !output.failed)
                return fail(pngText("The picture could not be compressed."));
        }
    }
    output.chunk("IEND", nullptr, 0);
    if (output.failed)
        return fail(device->errorString());
    return true;
}
