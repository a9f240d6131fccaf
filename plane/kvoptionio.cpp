#include "kvoptionio.h"

#include "kvlegacystream.h"
#include "kvstreamcheck.h"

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

bool readFlag(QSettings &s, const char *key, bool missing)
{
    return s.value(QLatin1String(key), missing).toBool();
}

int readNumber(QSettings &s, const char *key, int missing)
{
    return s.value(QLatin1String(key), missing).toInt();
}

double readReal(QSettings &s, const char *key, double missing)
{
    return s.value(QLatin1String(key), missing).toDouble();
}

QString readText(QSettings &s, const char *key, const QString &missing)
{
    return s.value(QLatin1String(key), missing).toString();
}

QColor readColour(QSettings &s, const char *key, const QColor &missing)
{
    const QVariant v = s.value(QLatin1String(key));
    return v.canConvert<QColor>() && v.value<QColor>().isValid() ? v.value<QColor>() : missing;
}

QFont readFont(QSettings &s, const char *key, const QFont &missing)
{
    const QVariant v = s.value(QLatin1String(key));
    return v.isValid() && v.canConvert<QFont>() ? v.value<QFont>() : missing;
}

void readPen(QDataStream &in, KvPen &pen, bool plainQPen)
{
    if (plainQPen) {
        QPen p;
        if (readPenChecked(in, p))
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
