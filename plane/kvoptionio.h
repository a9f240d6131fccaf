#ifndef KVOPTIONIO_H
#define KVOPTIONIO_H

// Small helpers shared by the readers and writers of the plane, axis and grid options.

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QPen>
#include <QSettings>
#include <QString>

#include "kvpen.h"

namespace KvOptionIO {

// A pen of the given colour and width in points, solid.
KvPen pen(const QColor &color, double points);

// Settings: pens, colours and fonts go in as the plain texts of KvSettingsValue and come
// back through its checked readers.
void writePen(QSettings &s, const QString &key, const KvPen &pen);
void readPen(QSettings &s, const QString &key, const KvPen &missing, KvPen &pen);

// Settings values with the value taken when the key is absent. A flag, colour or font of
// another type or that does not read whole also gives the missing one; a number that
// cannot be read gives 0.
bool readFlag(QSettings &s, const char *key, bool missing);
int readNumber(QSettings &s, const char *key, int missing);
double readReal(QSettings &s, const char *key, double missing);
QString readText(QSettings &s, const char *key, const QString &missing);
QColor readColour(QSettings &s, const char *key, const QColor &missing);
QFont readFont(QSettings &s, const char *key, const QFont &missing);

// Document streams: a pen stored as a plain QPen (older versions) or as a KvPen; a colour
// (one that Qt cannot hold reads as missing).
void readPen(QDataStream &in, KvPen &pen, bool plainQPen, const QColor &missingColour = QColor(Qt::black));
void readColour(QDataStream &in, QColor &colour, const QColor &missing);
void readInt(QDataStream &in, int &value);

// Old raw records: an int32 divided by the divisor in whole numbers (toward zero).
int readLegacyScaled(QDataStream &s, int divisor);

} // namespace KvOptionIO

#endif
