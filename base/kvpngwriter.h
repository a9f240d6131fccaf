#ifndef KVPNGWRITER_H
#define KVPNGWRITER_H

#include <QString>

class QImage;
class QIODevice;

// Writes an image to a device as a PNG file: 8-bit RGBA when the image has an alpha
// channel (premultiplied colours are written unpremultiplied), 8-bit RGB otherwise,
// and its dots per metre when it has them. It reads back to the pixels Qt's own PNG
// writer gives, several times faster: each row is predicted from the row above and
// compressed at zlib's fastest level, where Qt's writer lets libpng try every filter on
// every row. The rows are converted a band at a time, so that the picture is not held
// twice in memory. A picture with more than 8 bits a channel (16-bit colour or grey,
// 10-bit colour) is handed to Qt's writer, which keeps what PNG holds of it. Returns
// false, with the reason in error when given, when the image is null or the device
// refuses the bytes.
bool kvWritePng(const QImage &image, QIODevice *device, QString *error = nullptr);

#endif
