/*
 * Reads pens, colours and whole numbers for the option records, so that their readers can stay
 * plain lists of fields in stored order.
 */
#include "kvoptionio.h"

#include "kvlegacystream.h"
#include "kvstreamcheck.h"


namespace KvOptionIO {

KvPen pen(const QColor &color, double points)
{
    KvPen p(color);
    p.setStyle(Qt::SolidLine);
    p.setWidthPoints(points);
    return p;
}

void readPen(QDataStream &in, KvPen &pen, bool plainQPen, const QColor &missingColour)
{
    if (plainQPen) {
        QPen p;
        // When the check fails, pen keeps its former value.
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
    // Read through a qint32 to match the width the writers store.
    qint32 v = 0;
    in >> v;
    value = v;
}

int readLegacyScaled(QDataStream &s, int divisor)
{
    qint32 v = 0;
    readLegacyInt32(s, v);
    // Dividing 50 by 20 gives 2, and -50 gives -2; divisor must not be 0.
    return v / divisor;
}

} // namespace KvOptionIO
