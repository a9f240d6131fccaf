#include "kvoptionio.h"

#include "kvlegacystream.h"
#include "kvsettingsvalues.h"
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
    KvSettingsValue::writePen(s, key, pen);
}

void readPen(QSettings &s, const QString &key, const KvPen &missing, KvPen &pen)
{
    pen = KvSettingsValue::readPen(s, key, missing);
}

bool readFlag(QSettings &s, const char *key, bool missing)
{
    return KvSettingsValue::readBool(s, QLatin1String(key), missing);
}

int readNumber(QSettings &s, const char *key, int missing)
{
    return KvSettingsValue::readInt(s, QLatin1String(key), missing);
}

double readReal(QSettings &s, const char *key, double missing)
{
    return KvSettingsValue::readDouble(s, QLatin1String(key), missing);
}

QString readText(QSettings &s, const char *key, const QString &missing)
{
    return KvSettingsValue::readString(s, QLatin1String(key), missing);
}

QColor readColour(QSettings &s, const char *key, const QColor &missing)
{
    return KvSettingsValue::readColor(s, QLatin1String(key), missing);
}

QFont readFont(QSettings &s, const char *key, const QFont &missing)
{
    return KvSettingsValue::readFont(s, QLatin1String(key), missing);
}

void readPen(QDataStream &in, KvPen &pen, bool plainQPen, const QColor &missingColour)
{
    if (plainQPen) {
        QPen p;
        if (readPenChecked(in, p, missingColour))
            pen = p;
    } else {
        readKvPen(in, pen, missingColour);
    }
}

void readColour(QDataStream &in, QColor &colour, const QColor &missing)
{
    readColorChecked(in, colour, missing);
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
