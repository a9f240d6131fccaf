#ifndef PICTUREOUTPUT_H
#define PICTUREOUTPUT_H

// What the picture-drawing tools share: where they write, how many pictures they wrote,
// and the one way a picture is drawn and saved.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>

namespace PictureOutput {

inline QString folder;
inline int written = 0;

// Draws a transparent, antialiased w x h picture and saves it as a PNG at path, relative
// to the output folder; a picture that cannot be written ends the tool.
inline void save(const QString &path, int w, int h, const std::function<void(QPainter &)> &draw)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    const QString file = folder + QLatin1Char('/') + path;
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!image.save(file, "PNG"))
        qFatal("cannot write %s", qPrintable(file));
    ++written;
}

// The colours the drawn icons share.
inline const QColor Blue(45, 95, 200);
inline const QColor Orange(240, 140, 30);
inline const QColor Green(60, 160, 80);
inline const QColor Red(210, 50, 50);
inline const QColor Ink(40, 40, 40);

} // namespace PictureOutput

#endif
