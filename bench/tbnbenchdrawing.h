#ifndef TBNBENCHDRAWING_H
#define TBNBENCHDRAWING_H

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPicture>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// The quickest of a few timed runs of work after one untimed run, in milliseconds; more
// runs for quick work. On a machine shared with other work the quickest run is the one
// least disturbed, so it is the figure that compares between runs.
template<typename Work>
double tbnQuickestMs(Work work)
{
    work();
    std::vector<double> times;
    QElapsedTimer total;
    total.start();
    while (times.size() < 3 || (times.size() < 15 && total.elapsed() < 2000)) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

// The plain drawing a page's time is read against: as many outlined, filled 8 x 12
// rectangles and short lines as the page has rows, spread over the raster, in a series'
// pen and translucent fill.
inline double tbnPlainMarksMs(QSize size, int rows, bool antialiased)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    return tbnQuickestMs([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(0, 0, 255, 150));
        for (int i = 0; i < rows; ++i) {
            const double x = 20 + (i * 37) % (size.width() - 60);
            const double y = 20 + (i * 53) % (size.height() - 60);
            painter.drawRect(QRectF(x, y, 8, 12));
            painter.drawLine(QLineF(x + 10, y, x + 18, y + 6));
        }
    });
}

// A page's own marks, kept as a plain list of QPainter calls: every shape it drew (rectangles,
// lines, polygons, paths, ellipses, points, images) with the pen, brush, transform, clip and
// hints it drew it with, and none of its texts. Replaying the list is the plain drawing of
// the page's marks: one QPainter on the calling thread, no layout, no look-ups, no regions.
class TbnPlainMarks : public QPaintDevice
{
public:
    explicit TbnPlainMarks(QSize size) : engine(this), size(size) {}
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&engine); }
    int marks() const { return int(calls.size()); }
    void replay(QPainter &painter) const
    {
        const State *applied = nullptr;
        for (const Call &call : calls) {
            if (call.state.get() != applied) {
                applied = call.state.get();
                applied->apply(painter);
            }
            call.draw(painter);
        }
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size.width();
        case PdmHeight: return size.height();
        case PdmWidthMM: return qRound(size.width() * 25.4 / 96);
        case PdmHeightMM: return qRound(size.height() * 25.4 / 96);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct State
    {
        QPen pen;
        QBrush brush;
        QPointF brushOrigin;
        QTransform transform;
        QPainter::RenderHints hints;
        bool clipping = false;
        QPainterPath clip;
        qreal opacity = 1;
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        void apply(QPainter &p) const
        {
            p.setRenderHints(hints);
            p.setPen(pen);
            p.setBrush(brush);
            p.setBrushOrigin(brushOrigin);
            p.setOpacity(opacity);
            p.setCompositionMode(mode);
            // The clip is given in device coordinates, as the engine received it.
            p.setTransform(QTransform());
            if (clipping)
                p.setClipPath(clip);
            else
                p.setClipping(false);
            p.setTransform(transform);
        }
    };

    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TbnPlainMarks *d) : QPaintEngine(AllFeatures), d(d) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &s) override
        {
            auto next = std::make_shared<State>(*current);
            State &state = *next;
            current = next;
            const DirtyFlags f = s.state();
            if (f & DirtyPen) state.pen = s.pen();
            if (f & DirtyBrush) state.brush = s.brush();
            if (f & DirtyBrushOrigin) state.brushOrigin = s.brushOrigin();
            if (f & DirtyTransform) state.transform = s.transform();
            if (f & DirtyHints) state.hints = s.renderHints();
            if (f & DirtyOpacity) state.opacity = s.opacity();
            if (f & DirtyCompositionMode) state.mode = s.compositionMode();
            if (f & DirtyClipEnabled) state.clipping = s.isClipEnabled();
            if (f & (DirtyClipPath | DirtyClipRegion)) {
                QPainterPath clip;
                if (f & DirtyClipPath) clip = s.transform().map(s.clipPath());
                else clip.addRegion(s.transform().map(s.clipRegion()));
                const Qt::ClipOperation op = s.clipOperation();
                if (op == Qt::NoClip) state.clipping = false;
                else {
                    state.clip = op == Qt::IntersectClip && state.clipping ? state.clip.intersected(clip) : clip;
                    state.clipping = true;
                }
            }
        }
        void add(std::function<void(QPainter &)> draw) { d->calls.push_back({ current, std::move(draw) }); }
        void drawRects(const QRectF *r, int n) override { std::vector<QRectF> v(r, r + n); add([v](QPainter &p) { p.drawRects(v.data(), int(v.size())); }); }
        void drawRects(const QRect *r, int n) override { std::vector<QRect> v(r, r + n); add([v](QPainter &p) { p.drawRects(v.data(), int(v.size())); }); }
        void drawLines(const QLineF *l, int n) override { std::vector<QLineF> v(l, l + n); add([v](QPainter &p) { p.drawLines(v.data(), int(v.size())); }); }
        void drawLines(const QLine *l, int n) override { std::vector<QLine> v(l, l + n); add([v](QPainter &p) { p.drawLines(v.data(), int(v.size())); }); }
        void drawEllipse(const QRectF &r) override { add([r](QPainter &p) { p.drawEllipse(r); }); }
        void drawEllipse(const QRect &r) override { add([r](QPainter &p) { p.drawEllipse(r); }); }
        void drawPath(const QPainterPath &path) override { add([path](QPainter &p) { p.drawPath(path); }); }
        void drawPoints(const QPointF *pt, int n) override { std::vector<QPointF> v(pt, pt + n); add([v](QPainter &p) { p.drawPoints(v.data(), int(v.size())); }); }
        void drawPoints(const QPoint *pt, int n) override { std::vector<QPoint> v(pt, pt + n); add([v](QPainter &p) { p.drawPoints(v.data(), int(v.size())); }); }
        void drawPolygon(const QPointF *pt, int n, PolygonDrawMode m) override
        {
            QPolygonF v(n);
            std::copy(pt, pt + n, v.begin());
            add([v, m](QPainter &p) {
                if (m == PolylineMode) p.drawPolyline(v);
                else p.drawPolygon(v, m == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            });
        }
        void drawPolygon(const QPoint *pt, int n, PolygonDrawMode m) override
        {
            QPolygonF v(n);
            std::copy(pt, pt + n, v.begin());
            drawPolygon(v.constData(), n, m);
        }
        void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override { add([r, pm, sr](QPainter &p) { p.drawPixmap(r, pm, sr); }); }
        void drawImage(const QRectF &r, const QImage &im, const QRectF &sr, Qt::ImageConversionFlags) override { add([r, im, sr](QPainter &p) { p.drawImage(r, im, sr); }); }
        void drawTiledPixmap(const QRectF &r, const QPixmap &pm, const QPointF &s) override { add([r, pm, s](QPainter &p) { p.drawTiledPixmap(r, pm, s); }); }
        void drawTextItem(const QPointF &, const QTextItem &) override {} // texts are not marks

    private:
        TbnPlainMarks *d;
        std::shared_ptr<const State> current = std::make_shared<State>();
    };

    struct Call
    {
        std::shared_ptr<const State> state;
        std::function<void(QPainter &)> draw;
    };
    Engine engine;
    QSize size;
    std::vector<Call> calls;
};

inline void tbnReplay(QPainter &painter, const QPicture &picture)
{
    painter.drawPicture(0, 0, picture);
}

inline void tbnReplay(QPainter &painter, const TbnPlainMarks &marks)
{
    marks.replay(painter);
}

// The time to draw again onto image what draw drew into the recording (a QPicture or the
// page's plain marks), without the work that placed it.
template<typename Recording, typename Draw>
double tbnReplayMs(QImage &image, bool antialiased, Recording &recording, Draw draw)
{
    {
        QPainter painter(&recording);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        draw(painter);
    }
    return tbnQuickestMs([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        tbnReplay(painter, recording);
    });
}

// What a page drew, texts and axes included, recorded and drawn again.
template<typename Draw>
double tbnMarksReplayMs(QImage &image, bool antialiased, Draw draw)
{
    QPicture picture;
    return tbnReplayMs(image, antialiased, picture, draw);
}

// The plain drawing of a page's own marks (see TbnPlainMarks).
template<typename Draw>
double tbnPlainOwnMarksMs(QImage &image, bool antialiased, Draw draw)
{
    TbnPlainMarks marks(image.size());
    return tbnReplayMs(image, antialiased, marks, draw);
}

#endif
