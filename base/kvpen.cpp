#include "kvpen.h"

#include "kvlength.h"
#include "kvstreamcheck.h"
#include "kvutilities.h"
#include "tbnnumbertext.h"

#include <cmath>

static QString pointsText(double points)
{
    // Option records set the same few widths on pens by the dozen, and the text is the
    // costly part: the last few are kept (a number's text is fixed for the whole run).
    struct Kept
    {
        double points;
        QString text;
    };
    thread_local Kept kept[4];
    thread_local int next = 0;
    for (const Kept &k : kept)
        if (!k.text.isNull() && k.points == points)
            return k.text;
    const QString text = formatNumber(points, -1) + QStringLiteral("pt");
    kept[next] = {points, text};
    next = (next + 1) % 4;
    return text;
}

// The pen every default construction copies: option records make dozens of pens that
// they then overwrite, and reading the width text each time is the costly part.
static const KvPen &defaultPen()
{
    static const KvPen pen = [] {
        KvPen p{QPen()};
        p.setWidthText(QStringLiteral("1pt"));
        return p;
    }();
    return pen;
}

KvPen::KvPen()
    : KvPen(defaultPen())
{
}

KvPen::KvPen(const QPen &pen)
    : QPen(pen)
{
    m_widthPoints = widthF() * 72.0 / 96.0;
    m_widthText = pointsText(m_widthPoints);
}

KvPen::KvPen(const QColor &color)
    : QPen(color)
{
    syncWidthFromPen();
}

KvPen::KvPen(Qt::PenStyle style)
    : QPen(style)
{
    syncWidthFromPen();
}

QPen unsharedPen(const QPen &pen)
{
    QPen copy(pen);
    // Setting a property makes the copy take data of its own, even to the value it holds.
    copy.setCosmetic(pen.isCosmetic());
    return copy;
}

QBrush unsharedBrush(const QBrush &brush)
{
    QBrush copy(brush);
    copy.setTransform(brush.transform());
    return copy;
}

KvPen KvPen::unshared() const
{
    KvPen copy(*this);
    static_cast<QPen &>(copy) = unsharedPen(*this);
    copy.m_widthText = QString(m_widthText.constData(), m_widthText.size());
    return copy;
}

KvPen &KvPen::operator=(const KvPen &other)
{
    QPen::operator=(other);
    m_widthText = other.m_widthText;
    m_widthPoints = other.m_widthPoints;
    return *this;
}

KvPen &KvPen::operator=(const QPen &pen)
{
    QPen::operator=(pen);
    syncWidthFromPen();
    return *this;
}

void KvPen::setWidthText(const QString &text)
{
    KvLength length;
    length.unit = KvLength::Point;
    length.defaultUnit = KvLength::Point;
    length.setText(text);
    m_widthText = text;
    double points = length.toPoints();
    if (!std::isfinite(points) || points > 1e8)
        points = 0.25;
    else if (points < 0)
        points = 0;
    m_widthPoints = points;
    setWidthF(points / 72.0 * m_resolution);
}

void KvPen::setWidthPoints(double points)
{
    m_widthPoints = points;
    setWidthF(points / 72.0 * m_resolution);
    m_widthText = pointsText(points);
}

void KvPen::setWidthPoints(int points)
{
    setWidthPoints(static_cast<double>(points));
}

void KvPen::syncWidthFromPen()
{
    m_resolution = 96;
    const double points = widthF() * 72.0 / 96.0;
    m_widthPoints = roundToInt(points * 4) * 0.25;
    m_widthText = pointsText(m_widthPoints);
}

bool KvPen::operator==(const KvPen &other) const
{
    return QPen::operator==(other) && m_widthText == other.m_widthText
            && m_widthPoints == other.m_widthPoints;
}

QDataStream &operator<<(QDataStream &out, const KvPen &pen)
{
    out << static_cast<const QPen &>(pen) << pen.widthPoints() << pen.widthText();
    return out;
}

QDataStream &operator>>(QDataStream &in, KvPen &pen)
{
    readKvPen(in, pen, Qt::black);
    return in;
}

bool readKvPen(QDataStream &in, KvPen &pen, const QColor &missingColor)
{
    QPen qpen;
    double points = 0;
    QString text;
    if (!readPenChecked(in, qpen, missingColor))
        return false;
    in >> points;
    readStringChecked(in, text);
    if (in.status() != QDataStream::Ok)
        return false;
    KvPen read(qpen);
    // The pixel width stored beside the points is not trusted: it is derived again from
    // the bounded points, and the dashes are checked against that width.
    read.m_widthPoints = boundPenPoints(points);
    read.m_widthText = text;
    if (read.m_widthPoints != points)
        read.m_widthText = pointsText(read.m_widthPoints);
    boundPen(read, read.m_widthPoints, read.m_resolution);
    pen = read;
    return true;
}
