#include "kvoptionio.h"

#include "kvlegacystream.h"

#include <QVariant>

namespace KvOptionIO {

KvPen pen(const QColor &color, double points)
{
    KvPen p(color);
    p.setStyle(Qt::SolidLine);
    p.setWidthPoints(points);
    return p;
}

void writePen(QSettings &s, const QString &key, const KvPen &pen)
{
    s.setValue(key, QVariant::fromValue(static_cast<const QPen &>(pen)));
}

void readPen(QSettings &s, const QString &key, const KvPen &missing, KvPen &pen)
{
    const QVariant v = s.value(key);
    if (v.isValid() && v.canConvert<QPen>())
        pen = v.value<QPen>();
    else
        pen = static_cast<const QPen &>(missing);
}

void readPen(QDataStream &in, KvPen &pen, bool plainQPen)
{
    if (plainQPen) {
        QPen p;
        in >> p;
        if (in.status() == QDataStream::Ok)
            pen = p;
    } else {
        in >> pen;
    }
}

void readInt(QDataStream &in, int &value)
{
    qint32 v = 0;
    in >> v;
    value = v;
}

int readLegacyScaled(QDataStream &s, int divisor)
{
    qint32 v = 0;
    readLegacyInt32(s, v);
    return v / divisor;
}

} // namespace KvOptionIO
