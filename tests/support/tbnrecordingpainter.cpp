/*
 * Records what a QPainter draws as a list of items instead of producing pixels. A painter opened
 * on the device gets the device's engine, whose draw functions take a new item from start(), which
 * copies the painter's state, fill in the geometry and append it to the device's m_items through
 * add(). The list keeps drawing order, and begin() does not clear it, so a second painter adds to
 * what the first recorded. Geometry stays as the engine received it, with the world transform
 * stored beside it and not applied. The device's query functions and dump() read that list.
 */
#include "tbnrecordingpainter.h"

#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTextItem>

#include <cmath>

// Takes the angle in degrees from where the transform sends the x axis, (m11, m12). With y growing
// downward, positive is clockwise on screen: rotate(90) gives m11 = 0 and m12 = 1, hence 90. A
// mirror counts too: scale(-1, 1) gives 180.
double TbnRecordedItem::rotation() const
{
    return std::atan2(transform.m12(), transform.m11()) * 180.0 / M_PI;
}

QString TbnRecordedItem::kindName(Kind kind)
{
    switch (kind) {
    case Line: return QStringLiteral("Line");
    case Polyline: return QStringLiteral("Polyline");
    case Polygon: return QStringLiteral("Polygon");
    case Rect: return QStringLiteral("Rect");
    case Ellipse: return QStringLiteral("Ellipse");
    case Pie: return QStringLiteral("Pie");
    case Path: return QStringLiteral("Path");
    case Point: return QStringLiteral("Point");
    case Text: return QStringLiteral("Text");
    case Image: return QStringLiteral("Image");
    }
    return QString();
}

// ---------------------------------------------------------------- device

TbnRecordingDevice::TbnRecordingDevice(const QSize &size, int dpi)
    : m_size(size), m_dpi(dpi), m_engine(new TbnRecordingEngine(this))
{
}

TbnRecordingDevice::~TbnRecordingDevice()
{
    // The device owns the engine, and the engine writes back into the device, so painting must
    // have ended before the device goes.
    delete m_engine;
}

QPaintEngine *TbnRecordingDevice::paintEngine() const
{
    return m_engine;
}

// Returns copies in drawing order, which later drawing does not change.
QVector<TbnRecordedItem> TbnRecordingDevice::items(TbnRecordedItem::Kind kind) const
{
    QVector<TbnRecordedItem> out;
    for (const TbnRecordedItem &item : m_items)
        if (item.kind == kind)
            out.append(item);
    return out;
}

int TbnRecordingDevice::count(TbnRecordedItem::Kind kind) const
{
    int n = 0;
    for (const TbnRecordedItem &item : m_items)
        n += item.kind == kind ? 1 : 0;
    return n;
}

QStringList TbnRecordingDevice::texts() const
{
    QStringList out;
    for (const TbnRecordedItem &item : m_items)
        if (item.kind == TbnRecordedItem::Text)
            out.append(item.text);
    return out;
}

static QString pointsText(const QPolygonF &points)
{
    QStringList parts;
    for (const QPointF &p : points)
        parts.append(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()));
    return parts.join(QLatin1Char(' '));
}

// Writes one line per item, with the pen as colour/width/style and the brush as colour/style,
// styles being Qt's enum numbers. A solid black line of width 1 without a brush reads "Line
// (0,0)-(10,5) pen #ff000000/1/1 brush #ff000000/0". Font, transform and opacity are left out, so
// equal dumps do not prove those equal.
QString TbnRecordingDevice::dump() const
{
    QStringList lines;
    for (const TbnRecordedItem &item : m_items) {
        QString geometry;
        switch (item.kind) {
        case TbnRecordedItem::Line:
            geometry = QStringLiteral("(%1,%2)-(%3,%4)").arg(item.line.x1()).arg(item.line.y1())
                               .arg(item.line.x2()).arg(item.line.y2());
            break;
        case TbnRecordedItem::Polyline:
        case TbnRecordedItem::Polygon:
        case TbnRecordedItem::Point:
            geometry = pointsText(item.points);
            break;
        case TbnRecordedItem::Pie:
            geometry = QStringLiteral("start %1 span %2 ").arg(item.startAngle).arg(item.spanAngle);
            // A pie goes on to have its rectangle added, which is why the default case appends to
            // geometry.
            Q_FALLTHROUGH();
        default:
            geometry += QStringLiteral("[%1,%2 %3x%4]").arg(item.rect.x()).arg(item.rect.y())
                                .arg(item.rect.width()).arg(item.rect.height());
        }
        // The box from the switch is kept and goes behind the text and its baseline position.
        if (item.kind == TbnRecordedItem::Text)
            geometry = QStringLiteral("\"%1\" at (%2,%3) ").arg(item.text).arg(item.position.x())
                               .arg(item.position.y()) + geometry;
        lines.append(QStringLiteral("%1 %2 pen %3/%4/%5 brush %6/%7")
                             .arg(TbnRecordedItem::kindName(item.kind), geometry,
                                  item.pen.color().name(QColor::HexArgb))
                             .arg(item.pen.widthF())
                             .arg(int(item.pen.style()))
                             .arg(item.brush.color().name(QColor::HexArgb))
                             .arg(int(item.brush.style())));
    }
    return lines.join(QLatin1Char('\n'));
}

int TbnRecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // Millimetres follow from the resolution: 960 pixels at 96 dpi are 10 inches, or 254 mm.
    case PdmWidthMM: return qRound(m_size.width() * 25.4 / m_dpi);
    case PdmHeightMM: return qRound(m_size.height() * 25.4 / m_dpi);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return m_ratio;
    // Metrics are whole numbers, so a fractional ratio survives only in this scaled form; Qt
    // divides by the same factor when it reads it.
    case PdmDevicePixelRatioScaled: return int(m_ratio * QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

// ---------------------------------------------------------------- engine

TbnRecordingEngine::TbnRecordingEngine(TbnRecordingDevice *device)
    : QPaintEngine(QPaintEngine::AllFeatures), m_device(device)
{
}

bool TbnRecordingEngine::begin(QPaintDevice *)
{
    setActive(true);
    return true;
}

bool TbnRecordingEngine::end()
{
    setActive(false);
    return true;
}

void TbnRecordingEngine::updateState(const QPaintEngineState &)
{
    // The painter's state is read at each draw call.
}

// Copies the painter's state as it is now, so later changes to the painter leave recorded items
// alone. Without a painter the item keeps its default state.
TbnRecordedItem TbnRecordingEngine::start(TbnRecordedItem::Kind kind) const
{
    TbnRecordedItem item;
    item.kind = kind;
    if (const QPainter *p = painter()) {
        item.pen = p->pen();
        item.brush = p->brush();
        item.font = p->font();
        item.transform = p->worldTransform();
        item.opacity = p->opacity();
    }
    return item;
}

void TbnRecordingEngine::add(const TbnRecordedItem &item)
{
    m_device->m_items.append(item);
}

// Records one item per segment, so count(Line) counts segments and not calls.
void TbnRecordingEngine::drawLines(const QLineF *lines, int lineCount)
{
    for (int i = 0; i < lineCount; ++i) {
        TbnRecordedItem item = start(TbnRecordedItem::Line);
        item.line = lines[i];
        item.points << lines[i].p1() << lines[i].p2();
        add(item);
    }
}

// The integer overloads convert and forward to the floating-point ones, so both give the same kind
// of record.
void TbnRecordingEngine::drawLines(const QLine *lines, int lineCount)
{
    for (int i = 0; i < lineCount; ++i) {
        const QLineF l(lines[i]);
        drawLines(&l, 1);
    }
}

void TbnRecordingEngine::drawRects(const QRectF *rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) {
        TbnRecordedItem item = start(TbnRecordedItem::Rect);
        item.rect = rects[i];
        add(item);
    }
}

void TbnRecordingEngine::drawRects(const QRect *rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) {
        const QRectF r(rects[i]);
        drawRects(&r, 1);
    }
}

void TbnRecordingEngine::drawEllipse(const QRectF &r)
{
    TbnRecordedItem item = start(TbnRecordedItem::Ellipse);
    item.rect = r;
    add(item);
}

void TbnRecordingEngine::drawEllipse(const QRect &r)
{
    drawEllipse(QRectF(r));
}

// QPainter::drawPie reaches the engine as a path: a move to the centre, a line to the
// start of the arc, the arc as cubic curves, and a line back. Such a path is recorded
// as a pie with the centre, radii and angles recovered from the on-curve points.
bool TbnRecordingEngine::recordPie(const QPainterPath &path)
{
    const int n = path.elementCount();
    // The shortest pie has five elements: the move, the line, and one cubic curve, which takes
    // three.
    if (n < 5 || !path.elementAt(0).isMoveTo() || !path.elementAt(1).isLineTo())
        return false;
    const QPointF c = path.elementAt(0);
    QVector<QPointF> onCurve;
    onCurve.append(path.elementAt(1));
    int i = 2;
    for (; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo()) {
            if (i + 2 >= n)
                return false;
            // A cubic is stored as two control points and then its end point. Only the end point
            // lies on the ellipse; i += 2 and the loop's own step move on to the next segment.
            onCurve.append(path.elementAt(i + 2));
            i += 2;
        } else {
            break;
        }
    }
    // No curve followed the line, so this is a polygon and drawPath records it as a path.
    if (onCurve.size() < 2)
        return false;
    // Whatever follows must only lead back to the centre.
    for (; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!e.isLineTo() || QPointF(e) != c)
            return false;
    }

    // Radii from the points on the ellipse: a u + b v = 1 with u = dx^2, v = dy^2,
    // a = 1/rx^2, b = 1/ry^2, by least squares; a circle when that is ill-posed.
    double suu = 0, suv = 0, svv = 0, su = 0, sv = 0, sr = 0;
    for (const QPointF &p : onCurve) {
        const double u = (p.x() - c.x()) * (p.x() - c.x());
        const double v = (p.y() - c.y()) * (p.y() - c.y());
        suu += u * u;
        suv += u * v;
        svv += v * v;
        su += u;
        sv += v;
        sr += std::sqrt(u + v);
    }
    // The mean distance from the centre is the fallback for both radii, exact for a circle.
    double rx = sr / onCurve.size(), ry = rx;
    const double det = suu * svv - suv * suv;
    // Points whose u and v keep one ratio, such as those at 45 and 135 degrees on a circle, cannot
    // determine two radii and make det zero. For points (10,0) and (0,10) from the centre, suu =
    // svv = 10000, suv = 0 and su = sv = 100, so a = b = 0.01 and both radii are 10.
    if (std::fabs(det) > 1e-9 * std::max(1.0, suu * svv)) {
        const double a = (su * svv - sv * suv) / det;
        const double b = (suu * sv - suv * su) / det;
        // A poor fit can give a negative coefficient, which has no real radius; the mean then
        // stands.
        if (a > 0 && b > 0) {
            rx = 1.0 / std::sqrt(a);
            ry = 1.0 / std::sqrt(b);
        }
    }
    // Written as a negation so that NaN is turned away as well as zero, before the radii are used
    // as divisors.
    if (!(rx > 0) || !(ry > 0))
        return false;

    // Dividing by the radii turns the ellipse into a circle, and negating y gives Qt's
    // counterclockwise sense: the topmost point is at 90 degrees.
    auto angleOf = [&](const QPointF &p) {
        return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
    };
    double startAngle = angleOf(onCurve.first());
    double span = 0;
    double previous = startAngle;
    for (int k = 1; k < onCurve.size(); ++k) {
        const double a = angleOf(onCurve.at(k));
        // Each step is brought into (-180, 180] before it is added: from 170 to -100 is 90, not
        // -270. The sum thus keeps its direction and can pass 180, provided that no single curve
        // covers half a turn or more.
        double d = a - previous;
        while (d > 180.0)
            d -= 360.0;
        while (d <= -180.0)
            d += 360.0;
        span += d;
        previous = a;
    }
    // Brings the start into 0 to 360, so -90 becomes 270. Both angles are stored in degrees, not
    // in the sixteenths that QPainter::drawPie takes.
    startAngle = std::fmod(startAngle + 360.0, 360.0);

    TbnRecordedItem item = start(TbnRecordedItem::Pie);
    item.rect = QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    item.startAngle = startAngle;
    item.spanAngle = span;
    item.path = path;
    item.position = c;
    item.points = QPolygonF(onCurve);
    item.fillRule = path.fillRule();
    add(item);
    return true;
}

void TbnRecordingEngine::drawPath(const QPainterPath &path)
{
    // The shape alone decides, so a path that a caller built like a pie is also recorded as a Pie.
    if (recordPie(path))
        return;
    TbnRecordedItem item = start(TbnRecordedItem::Path);
    item.path = path;
    item.rect = path.boundingRect();
    item.fillRule = path.fillRule();
    add(item);
}

// The whole call becomes one item, unlike lines and rectangles, so count(Point) counts calls.
void TbnRecordingEngine::drawPoints(const QPointF *points, int pointCount)
{
    TbnRecordedItem item = start(TbnRecordedItem::Point);
    for (int i = 0; i < pointCount; ++i)
        item.points.append(points[i]);
    add(item);
}

void TbnRecordingEngine::drawPoints(const QPoint *points, int pointCount)
{
    TbnRecordedItem item = start(TbnRecordedItem::Point);
    for (int i = 0; i < pointCount; ++i)
        item.points.append(QPointF(points[i]));
    add(item);
}

void TbnRecordingEngine::drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode)
{
    TbnRecordedItem item = start(mode == PolylineMode ? TbnRecordedItem::Polyline : TbnRecordedItem::Polygon);
    for (int i = 0; i < pointCount; ++i)
        item.points.append(points[i]);
    item.rect = item.points.boundingRect();
    // Convex mode is recorded as odd-even, which makes no difference there, as both rules fill a
    // convex shape alike.
    item.fillRule = mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
    add(item);
}

void TbnRecordingEngine::drawPolygon(const QPoint *points, int pointCount, PolygonDrawMode mode)
{
    QVector<QPointF> f;
    f.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i)
        f.append(QPointF(points[i]));
    drawPolygon(f.constData(), pointCount, mode);
}

void TbnRecordingEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    TbnRecordedItem item = start(TbnRecordedItem::Text);
    item.text = textItem.text();
    // The text item carries the font of this piece of text, which replaces the painter's font set
    // by start().
    item.font = textItem.font();
    item.position = p;
    // p is the left end of the baseline, so the box starts one ascent above it: baseline 50,
    // ascent 12 and descent 3 give a top of 38 and a height of 15.
    item.rect = QRectF(p.x(), p.y() - textItem.ascent(), textItem.width(),
                       textItem.ascent() + textItem.descent());
    add(item);
}

// Keeps the target rectangle and the size of the whole pixmap; the source rectangle and the pixels
// are not recorded.
void TbnRecordingEngine::drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &)
{
    TbnRecordedItem item = start(TbnRecordedItem::Image);
    item.rect = r;
    item.imageSize = pm.size();
    add(item);
}

// The tiled area becomes a single Image item, whose imageSize is that of one tile.
void TbnRecordingEngine::drawTiledPixmap(const QRectF &r, const QPixmap &pixmap, const QPointF &)
{
    drawPixmap(r, pixmap, QRectF());
}

void TbnRecordingEngine::drawImage(const QRectF &r, const QImage &pm, const QRectF &,
                                   Qt::ImageConversionFlags)
{
    TbnRecordedItem item = start(TbnRecordedItem::Image);
    item.rect = r;
    item.imageSize = pm.size();
    add(item);
}
