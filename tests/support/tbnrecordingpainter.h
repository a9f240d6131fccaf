#ifndef TBNRECORDINGPAINTER_H
#define TBNRECORDINGPAINTER_H

// A paint device that records what a QPainter draws on it, so that drawing code can
// be tested by what it drew (shapes, their pens, brushes and fonts) rather than by
// pixels. Typical use:
//
//     TbnRecordingDevice device(QSize(400, 300));
//     {
//         QPainter painter(&device);
//         drawSomething(&painter);
//     }
//     const auto lines = device.items(TbnRecordedItem::Line);
//
// Geometry is kept in the painter's logical coordinates together with the world
// transform in force when it was drawn; the mapped*() helpers give device coordinates.
// A device may report a device pixel ratio (as a high-density screen does): the painter
// then adds that scale to its device transform, but the recorded world transform leaves
// it out, so the mapped*() helpers give the device's logical coordinates.

#include <QBrush>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QVector>

struct TbnRecordedItem
{
    enum Kind {
        Line,      // line
        Polyline,  // points (open)
        Polygon,   // points (closed)
        Rect,      // rect
        Ellipse,   // rect (the bounding box)
        Pie,       // rect (bounding box of the whole ellipse), startAngle, spanAngle
        Path,      // path (any other path: arcs, chords, rounded rectangles ...)
        Point,     // points
        Text,      // text, position (start of the baseline), rect (the text's box), font
        Image      // rect (target), image size in imageSize
    };

    Kind kind = Line;
    QLineF line;
    QPolygonF points;
    QRectF rect;
    QPainterPath path;
    // Recovered from the drawn path: expect about 0.05 degrees and 0.05 pixels of slack.
    double startAngle = 0; // degrees, counter-clockwise from three o'clock, as Qt counts
    double spanAngle = 0;  // degrees, positive counter-clockwise
    QString text;
    QPointF position;
    QSize imageSize;
    Qt::FillRule fillRule = Qt::OddEvenFill;

    QPen pen;
    QBrush brush;
    QFont font;
    QTransform transform;  // world transform in force
    double opacity = 1.0;

    QPointF mappedPosition() const { return transform.map(position); }
    QRectF mappedRect() const { return transform.mapRect(rect); }
    QPolygonF mappedPoints() const { return transform.map(points); }
    QLineF mappedLine() const { return transform.map(line); }
    // The rotation of the world transform in degrees (clockwise on screen is positive,
    // as QPainter::rotate counts).
    double rotation() const;
    static QString kindName(Kind kind);
};

class TbnRecordingEngine;

class TbnRecordingDevice : public QPaintDevice
{
public:
    explicit TbnRecordingDevice(const QSize &size = QSize(800, 600), int dpi = 96);
    ~TbnRecordingDevice() override;

    QPaintEngine *paintEngine() const override;

    const QVector<TbnRecordedItem> &items() const { return m_items; }
    QVector<TbnRecordedItem> items(TbnRecordedItem::Kind kind) const;
    int count(TbnRecordedItem::Kind kind) const;
    // All recorded texts joined in drawing order, for quick checks.
    QStringList texts() const;
    void clear() { m_items.clear(); }
    // A one-line-per-item listing for failure messages.
    QString dump() const;

    QSize size() const { return m_size; }
    int dpi() const { return m_dpi; }
    // Takes effect for painters begun after it is set.
    void setDevicePixelRatio(int ratio) { m_ratio = ratio; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class TbnRecordingEngine;
    QSize m_size;
    int m_dpi;
    int m_ratio = 1;
    TbnRecordingEngine *m_engine;
    QVector<TbnRecordedItem> m_items;
};

class TbnRecordingEngine : public QPaintEngine
{
public:
    explicit TbnRecordingEngine(TbnRecordingDevice *device);

    bool begin(QPaintDevice *pdev) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    Type type() const override { return QPaintEngine::User; }

    void drawLines(const QLineF *lines, int lineCount) override;
    void drawLines(const QLine *lines, int lineCount) override;
    void drawRects(const QRectF *rects, int rectCount) override;
    void drawRects(const QRect *rects, int rectCount) override;
    void drawEllipse(const QRectF &r) override;
    void drawEllipse(const QRect &r) override;
    void drawPath(const QPainterPath &path) override;
    void drawPoints(const QPointF *points, int pointCount) override;
    void drawPoints(const QPoint *points, int pointCount) override;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint *points, int pointCount, PolygonDrawMode mode) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override;
    void drawTiledPixmap(const QRectF &r, const QPixmap &pixmap, const QPointF &s) override;
    void drawImage(const QRectF &r, const QImage &pm, const QRectF &sr,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;

private:
    TbnRecordedItem start(TbnRecordedItem::Kind kind) const;
    void add(const TbnRecordedItem &item);
    bool recordPie(const QPainterPath &path);
    TbnRecordingDevice *m_device;
};

#endif
