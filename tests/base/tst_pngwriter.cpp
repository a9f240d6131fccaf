#include <QtTest>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <random>

#include "kvpngwriter.h"

Q_DECLARE_METATYPE(QImage)

namespace {

// A small graph page: filled bars with outlines, a slanted line and text, all
// antialiased, on a background of the given colour (transparent or white).
QImage drawnPage(const QSize &size, QRgb background, QImage::Format format)
{
    QImage image(size, format);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size.width() / 400.0, size.height() / 300.0);
    for (int i = 0; i < 12; ++i) {
        const double h = 200.0 * std::exp(-(i - 6) * (i - 6) / 10.0);
        p.setPen(QPen(QColor(20, 20, 80), 1.3));
        p.setBrush(QColor(90, 150, 220, i % 3 == 0 ? 128 : 255));
        p.drawRect(QRectF(40 + i * 27.3, 260 - h, 27.3, h));
    }
    p.setPen(QPen(Qt::red, 2.5));
    p.drawLine(QPointF(30, 280), QPointF(390, 20.5));
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, 400, 30), Qt::AlignCenter, QStringLiteral("Heights (cm)"));
    return image;
}

// Pixels of random colour and opacity, premultiplied: nothing for the compression to
// find, and every alpha from 0 to 255.
QImage noise(const QSize &size, quint32 seed)
{
    std::mt19937 gen(seed);
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, gen());
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A picture of random 16-bit values, most of which no 8-bit value gives back, pixel
// (0, 0) opaque with red 39593 (its high byte alone reads back as 39578), stored in the
// given format.
QImage deepPicture(QImage::Format format)
{
    QImage image(QSize(37, 11), format);
    std::mt19937 gen(11);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const quint16 r = quint16(gen()), g = quint16(gen()), b = quint16(gen());
            const quint16 a = (x + y) % 3 == 0 ? 65535 : quint16(gen());
            QRgba64 c = QRgba64::fromRgba64(r, g, b, a);
            if (x == 0 && y == 0)
                c = QRgba64::fromRgba64(39593, 1234, 65000, 65535);
            if (format == QImage::Format_Grayscale16)
                reinterpret_cast<quint16 *>(image.scanLine(y))[x] = c.red();
            else
                image.setPixelColor(x, y, QColor(c));
        }
    }
    return image;
}

QImage readBack(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QImage image = reader.read();
    if (image.isNull())
        qWarning() << "unreadable:" << reader.errorString();
    return image;
}

QByteArray written(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!kvWritePng(image, &buffer, &error))
        qWarning() << "not written:" << error;
    return bytes;
}

// The first pixel at which two pictures of one size differ, as text, or empty.
QString firstDifference(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
    return QString();
}

// A device that takes a number of bytes and then refuses more, as a full disk does.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 room)
        : room(room)
    {
        open(QIODevice::WriteOnly);
    }
    qint64 taken = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        if (taken + size > room)
            return -1;
        taken += size;
        return size;
    }

private:
    qint64 room;
};

} // namespace

class TestPngWriter : public QObject
{
    Q_OBJECT
private slots:
    // The file reads back to the picture's own pixels (premultiplied colours come back
    // as Qt unpremultiplies them), and to the pixels of the file Qt's own writer makes.
    void readsBackToTheSamePixels_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("alpha");
        const QImage::Format premultiplied = QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("page on white") << drawnPage({1200, 800}, 0xFFFFFFFFu, premultiplied) << true;
        QTest::newRow("page on transparent") << drawnPage({1200, 800}, 0u, premultiplied) << true;
        QTest::newRow("page without alpha") << drawnPage({625, 312}, 0xFFFFFFFFu, QImage::Format_RGB32) << false;
        QTest::newRow("noise, many compressed chunks") << noise({700, 500}, 7) << true;
        QTest::newRow("one pixel") << noise({1, 1}, 3) << true;
        QTest::newRow("one column") << noise({1, 37}, 4) << true;
        QTest::newRow("one row") << noise({53, 1}, 5) << true;
        // Rows are converted in bands of 4 MB: each band's first row is predicted from
        // the last row of the band before.
        QTest::newRow("noise, three bands") << noise({2100, 1100}, 6) << true;
        QTest::newRow("page without alpha, two bands")
            << drawnPage({1800, 1000}, 0xFFFFFFFFu, QImage::Format_RGB32) << false;
    }
    void readsBackToTheSamePixels()
    {
        QFETCH(QImage, image);
        QFETCH(bool, alpha);
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        const QImage back = readBack(written(image));
        QCOMPARE(back.size(), image.size());
        QCOMPARE(back.hasAlphaChannel(), alpha);
        QCOMPARE(back.dotsPerMeterX(), 11811);
        QCOMPARE(back.dotsPerMeterY(), 11811);
        const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
        const QImage got = back.convertToFormat(QImage::Format_ARGB32);
        QString difference = firstDifference(got, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        QByteArray byQt;
        QBuffer buffer(&byQt);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&buffer, "png").write(image));
        const QImage qtBack = readBack(byQt).convertToFormat(QImage::Format_ARGB32);
        difference = firstDifference(got, qtBack);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Pictures of more than 8 bits a channel read back as the file Qt's own writer makes
    // of them does: 16-bit values stay 16-bit.
    void deepPicturesKeepTheirBits_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("red"); // of pixel (0, 0) read back; -1: not checked by hand
        QTest::newRow("RGBA64") << int(QImage::Format_RGBA64) << 39593;
        QTest::newRow("RGBA64 premultiplied") << int(QImage::Format_RGBA64_Premultiplied) << 39593;
        QTest::newRow("RGBX64") << int(QImage::Format_RGBX64) << 39593;
        QTest::newRow("Grayscale16") << int(QImage::Format_Grayscale16) << 39593;
        QTest::newRow("RGB30") << int(QImage::Format_RGB30) << -1;
        QTest::newRow("A2BGR30 premultiplied") << int(QImage::Format_A2BGR30_Premultiplied) << -1;
    }
    void deepPicturesKeepTheirBits()
    {
        QFETCH(int, format);
        QFETCH(int, red);
        QImage image = deepPicture(QImage::Format(format));
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        const QImage back = readBack(written(image));
        QCOMPARE(back.size(), image.size());
        QCOMPARE(back.dotsPerMeterX(), 11811);
        if (red >= 0)
            QCOMPARE(int(back.pixelColor(0, 0).rgba64().red()), red);

        QByteArray byQt;
        QBuffer buffer(&byQt);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&buffer, "png").write(image));
        const QImage qtBack = readBack(byQt);
        QCOMPARE(back.format(), qtBack.format());
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                QCOMPARE(quint64(back.pixelColor(x, y).rgba64()), quint64(qtBack.pixelColor(x, y).rgba64()));
    }

    // A failed write of a deep picture is reported, as of any other.
    void deepPictureRefused()
    {
        FullDevice full(20);
        QString error;
        QVERIFY(!kvWritePng(deepPicture(QImage::Format_RGBA64), &full, &error));
        QVERIFY(!error.isEmpty());
    }

    void refusals()
    {
        QString error;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(!kvWritePng(QImage(), &buffer, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(bytes.isEmpty());

        QBuffer closed;
        error.clear();
        QVERIFY(!kvWritePng(noise({2, 2}, 1), &closed, &error));
        QVERIFY(!error.isEmpty());

        QBuffer readOnly;
        readOnly.open(QIODevice::ReadOnly);
        error.clear();
        QVERIFY(!kvWritePng(noise({2, 2}, 1), &readOnly, &error));
        QVERIFY(!error.isEmpty());

        // The device fills up in the header, and in the middle of the compressed rows.
        for (const qint64 room : {qint64(20), qint64(200000)}) {
            FullDevice full(room);
            error.clear();
            QVERIFY(!kvWritePng(noise({700, 500}, 2), &full, &error));
            QVERIFY(!error.isEmpty());
            QVERIFY(full.taken <= room);
        }
    }
};

QTEST_MAIN(TestPngWriter)
#include "tst_pngwriter.moc"
