#ifndef KVOPTIONIO_H
#define KVOPTIONIO_H

// Small helpers shared by the readers and writers of the plane, axis and grid options.

#include <QDataStream>
#include <QPen>
#include <QSettings>
#include <QString>

#include "kvpen.h"

namespace KvOptionIO {

// A pen of the given colour and width in points, solid.
KvPen pen(const QColor &color, double points);

// Settings: pens go in as the QPen inside the KvPen and come back through KvPen's
// assignment from a QPen (the points are derived again from the pixel width).
void writePen(QSettings &s, const QString &key, const KvPen &pen);
void readPen(QSettings &s, const QString &key, const KvPen &missing, KvPen &pen);

// Document streams: a pen stored as a plain QPen (older versions) or as a KvPen.
void readPen(QDataStream &in, KvPen &pen, bool plainQPen);
void readInt(QDataStream &in, int &value);

// Old raw records: an int32 divided by the divisor in whole numbers (toward zero).
int readLegacyScaled(QDataStream &s, int divisor);

} // namespace KvOptionIO

#endif
