#ifndef TBNHOSTILESETTINGS_H
#define TBNHOSTILESETTINGS_H

// Values of a damaged settings file as older versions stored pens, colours and fonts:
// serialised toolkit values ("@Variant(...)" with every byte a hex escape).
#include <QByteArray>
#include <QDataStream>
#include <QPen>
#include <QVariant>

namespace TbnHostile {

// Every byte as an INI hex escape.
inline QByteArray escaped(const QByteArray &bytes)
{
    QByteArray out;
    for (char c : bytes)
        out += "\\x" + QByteArray::number(uchar(c), 16);
    return out;
}

// The value's serialised bytes, as Qt's INI writer stores them.
inline QByteArray serialised(const QVariant &value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out << value;
    return bytes;
}

// A serialised pen whose dash count claims far more than the value holds: Qt's reader
// reserves memory for it.
inline QByteArray hugeDashCountPen()
{
    QPen pen(Qt::red);
    pen.setDashPattern({4, 2});
    QByteArray bytes = serialised(QVariant::fromValue(pen));
    QByteArray count;
    QDataStream(&count, QIODevice::WriteOnly) << quint32(2) << 4.0;
    const int at = bytes.indexOf(count);
    if (at >= 0)
        bytes.replace(at, 4, QByteArray("\x7f\xff\xff\xf0", 4));
    return "@Variant(" + escaped(bytes) + ")";
}

} // namespace TbnHostile

#endif
