// The recording painter that drawing tests rely on: what QPainter draws must come back
// as shapes with their pens, brushes and fonts.
#include <QtTest>
#include <QPainter>

#include "tbnrecordingpainter.h"

// Each painting test draws in an inner block, so the QPainter is destroyed and painting has ended
// before the device's items are read. Items are fetched with value(n), which gives a default item
// when the list is too short, so a missing shape fails a comparison instead of indexing out of
// range.
class TestRecordingPainter : public QObject
{
    Q_OBJECT
private slots:
    void shapesWithPensAndBrushes()
    {
        TbnRecordingDevice device(QSize(200, 100));
        {
            QPainter p(&device);
            p.setPen(QPen(Qt::red, 3, Qt::DashLine));
            p.drawLine(10, 20, 30, 40);
            p.setBrush(Qt::blue);
            p.drawRect(QRect(5, 6, 7, 8));
            p.drawEllipse(QRectF(1, 2, 30, 20));
            const QPointF tri[3] = {QPointF(0, 0), QPointF(10, 0), QPointF(5, 5)};
            p.drawPolygon(tri, 3);
            p.drawPolyline(tri, 3);
            p.fillRect(QRect(0, 0, 4, 4), Qt::green);
        }
        // One item per drawing call: line, rectangle, ellipse, polygon, polyline and fill. Setting
        // the pen or brush adds none.
        QCOMPARE(device.items().size(), 6);
        const TbnRecordedItem line = device.items(TbnRecordedItem::Line).value(0);
        QCOMPARE(line.line, QLineF(10, 20, 30, 40));
        QCOMPARE(line.pen.color(), QColor(Qt::red));
        QCOMPARE(line.pen.widthF(), 3.0);
        QCOMPARE(line.pen.style(), Qt::DashLine);
        const TbnRecordedItem rect = device.items(TbnRecordedItem::Rect).value(0);
        QCOMPARE(rect.rect, QRectF(5, 6, 7, 8));
        QCOMPARE(rect.brush.color(), QColor(Qt::blue));
        QCOMPARE(device.items(TbnRecordedItem::Ellipse).value(0).rect, QRectF(1, 2, 30, 20));
        QCOMPARE(device.items(TbnRecordedItem::Polygon).value(0).points.size(), 3);
        QCOMPARE(device.items(TbnRecordedItem::Polyline).value(0).points.size(), 3);
        // fillRect is recorded as a second Rect, after the one from drawRect. It has no outline,
        // so its pen must be NoPen although the painter still holds the red dashed one.
        const TbnRecordedItem fill = device.items(TbnRecordedItem::Rect).value(1);
        QCOMPARE(fill.pen.style(), Qt::NoPen);
        QCOMPARE(fill.brush.color(), QColor(Qt::green));
    }

    void pies_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("span");
        QTest::newRow("quarter circle") << QRectF(10, 10, 100, 100) << 0 << 90;
        QTest::newRow("ellipse, clockwise") << QRectF(0, 0, 200, 80) << 30 << -120;
        // This sector runs past the full turn (200 + 250 = 450), and its span must still come back
        // as 250.
        QTest::newRow("large sector") << QRectF(20, 30, 60, 60) << 200 << 250;
        QTest::newRow("thin sector") << QRectF(0, 0, 100, 100) << 45 << 5;
    }
    void pies()
    {
        QFETCH(QRectF, box);
        QFETCH(int, start);
        QFETCH(int, span);
        TbnRecordingDevice device;
        {
            QPainter p(&device);
            // QPainter takes angles in sixteenths of a degree, so 90 is passed as 1440; the
            // recorded angles are compared in whole degrees.
            p.drawPie(box, start * 16, span * 16);
        }
        QCOMPARE(device.count(TbnRecordedItem::Pie), 1);
        const TbnRecordedItem pie = device.items(TbnRecordedItem::Pie).value(0);
        // The tolerance stays below one sixteenth of a degree (0.0625), the smallest step drawPie
        // can be given.
        QVERIFY2(std::fabs(pie.startAngle - start) < 0.05, qPrintable(device.dump()));
        QVERIFY2(std::fabs(pie.spanAngle - span) < 0.05, qPrintable(device.dump()));
        QVERIFY2(std::fabs(pie.rect.left() - box.left()) < 0.05, qPrintable(device.dump()));
        QVERIFY2(std::fabs(pie.rect.width() - box.width()) < 0.05, qPrintable(device.dump()));
        QVERIFY2(std::fabs(pie.rect.height() - box.height()) < 0.05, qPrintable(device.dump()));
    }

    void arcsStayPaths()
    {
        TbnRecordingDevice device;
        {
            QPainter p(&device);
            p.drawArc(QRect(0, 0, 50, 50), 0, 90 * 16);
            p.drawChord(QRect(0, 0, 50, 50), 0, 90 * 16);
        }
        // Neither shape has the two straight sides to the centre that make a pie, so both must be
        // kept as plain paths.
        QCOMPARE(device.count(TbnRecordedItem::Pie), 0);
        QCOMPARE(device.count(TbnRecordedItem::Path), 2);
    }

    void textWithFontAndTransform()
    {
        TbnRecordingDevice device;
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSize(20);
        font.setItalic(true);
        {
            QPainter p(&device);
            p.setFont(font);
            p.setPen(Qt::darkGreen);
            p.drawText(QPointF(50, 60), QStringLiteral("Mean"));
            p.translate(100, 100);
            // Rotating after translating turns the axes about (100, 100), so text drawn at (0, 0)
            // still maps to that point. A negative angle is counter-clockwise.
            p.rotate(-90);
            p.drawText(QPointF(0, 0), QStringLiteral("up"));
        }
        QCOMPARE(device.texts(), QStringList({QStringLiteral("Mean"), QStringLiteral("up")}));
        const TbnRecordedItem first = device.items(TbnRecordedItem::Text).value(0);
        QCOMPARE(first.position, QPointF(50, 60));
        QCOMPARE(first.font.pointSize(), 20);
        QVERIFY(first.font.italic());
        QCOMPARE(first.pen.color(), QColor(Qt::darkGreen));
        // The y passed to drawText is the baseline and y grows downwards, so the text box must
        // reach both above and below 60.
        QVERIFY(first.rect.width() > 0 && first.rect.bottom() > 60 && first.rect.top() < 60);
        const TbnRecordedItem second = device.items(TbnRecordedItem::Text).value(1);
        QCOMPARE(second.mappedPosition(), QPointF(100, 100));
        QVERIFY(std::fabs(second.rotation() + 90) < 1e-9);
    }

    void deviceResolution()
    {
        TbnRecordingDevice device(QSize(100, 50), 144);
        QCOMPARE(device.logicalDpiX(), 144);
        QCOMPARE(device.width(), 100);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSize(12);
        // A point is 1/72 inch, so 12 points make 12 pixels here and 24 on the 144 dpi device.
        TbnRecordingDevice plain(QSize(100, 50), 72);
        // The same point size covers more device pixels at a higher resolution.
        QVERIFY(QFontMetrics(font, &device).height() > QFontMetrics(font, &plain).height());
    }
};

// Fonts need a GUI application object, which QTEST_MAIN creates and QTEST_GUILESS_MAIN does not.
QTEST_MAIN(TestRecordingPainter)
#include "tst_recordingpainter.moc"
