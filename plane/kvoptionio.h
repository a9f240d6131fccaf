#ifndef KVOPTIONIO_H
#define KVOPTIONIO_H

// Small helpers shared by the document stream readers of the option records (their
// settings are read and written from the field tables of kvoptionfields.h).

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QPen>
#include <QString>

#include "kvpen.h"

namespace KvOptionIO {

// A pen of the given colour and width in points, solid.
KvPen pen(const QColor &color, double points);

// Document streams: a pen stored as a plain QPen (older versions) or as a KvPen; a colour
// (one that Qt cannot hold reads as missing).
void readPen(QDataStream &in, KvPen &pen, bool plainQPen, const QColor &missingColour = QColor(Qt::black));
void readColour(QDataStream &in, QColor &colour, const QColor &missing);
void readInt(QDataStream &in, int &value);

// Old raw records: an int32 divided by the divisor in whole numbers (toward zero).
int readLegacyScaled(QDataStream &s, int divisor);

} // namespace KvOptionIO

#endif
