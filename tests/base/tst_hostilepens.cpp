// Pens, brushes and colours as a hostile document or settings file can hold them: read
// through the checked readers, they draw in bounded time and hold only values Qt knows.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "kvlegacystream.h"
#include "kvoptiontabulon3.h"
#include "kvpen.h"
#include "kvsettingsvalues.h"
#include "kvstreamcheck.h"
#include "tbntestsupport.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// The bytes of a KvPen record with every field as given, whatever KvPen would allow.
QByteArray kvPenRecord(Qt::PenStyle style, double pixels, const QVector<qreal> &dashes, double offset,
                       double points)
{
    QPen q(Qt::black);
    q.setWidthF(1);
    if (!dashes.isEmpty())
        q.setDashPattern(dashes);
    else
        q.setStyle(style);
    if (offset != 0)
        q.setDashOffset(offset);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_6);
    out << q << points << QStringLiteral("as typed");
    // QPen's setters refuse some widths and turn a pattern into a custom style: put them
    // into the record directly. Layout: style word (2), cosmetic (1), width (8), ...
    QByteArray width;
    QDataStream w(&width, QIODevice::WriteOnly);
    w << pixels;
    bytes.replace(3, 8, width);
    bytes[1] = char((uchar(bytes.at(1)) & 0xf0) | uchar(style)); // a predefined style keeps the stored pattern
    return bytes;
}

// A pen that hangs Qt's drawing fails the run instead of stopping it.
using TbnTest::withWatchdog;

// Draws lines, a polyline, a rectangle and circles, plain and scaled, as the plane draws
// its axis, grid and origin and the graphs their bars: a pen Qt cannot lay out hangs here.
void drawWith(const QPen &pen)
{
    withWatchdog([pen] {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (bool antialias : {false, true}) {
            for (double scale : {1.0, 4.0}) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing, antialias);
                painter.scale(scale, scale);
                painter.setPen(pen);
                painter.drawLine(QPointF(5, 5), QPointF(390, 290));
                painter.drawLine(QPointF(0, 150), QPointF(400, 150));
                painter.drawPolyline(QPolygonF({QPointF(10, 10), QPointF(200, 250), QPointF(380, 20)}));
                painter.drawRect(QRectF(20.5, 15.5, 350, 260));
                painter.drawEllipse(QPointF(200, 150), 120, 120);
                painter.drawEllipse(QPointF(200, 150), 5, 5);
                painter.restore();
            }
        }
    });
}

// The short line of a small picture, with antialiasing and an ellipse when asked.
QImage shortLine(const QPen &pen, bool more = false)
{
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    withWatchdog([&image, pen, more] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, more);
        painter.setPen(pen);
        painter.drawLine(0, 0, 63, 47);
        if (more)
            painter.drawEllipse(QPointF(32, 24), 25, 18);
    });
    return image;
}

// A QPen record at the stream's default version with the pattern and offset as given
// (none: the style's own), then the style word made to name the style. An odd pattern is
// kept as it is, as a hand-made record can hold one (QPen's setter would complete it).
QByteArray penRecord(Qt::PenStyle style, Qt::PenCapStyle cap, const QVector<qreal> &dashes, double offset,
                     double points)
{
    const bool odd = dashes.size() % 2 == 1;
    QPen q(QBrush(Qt::black), points / 72 * 96, Qt::CustomDashLine, cap, Qt::BevelJoin);
    q.setDashPattern(odd ? dashes + QVector<qreal>{0} : dashes);
    q.setDashOffset(offset);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << q;
    bytes[1] = char((uchar(bytes.at(1)) & 0xf0) | uchar(style));
    if (odd) {
        // The record ends with the lengths' count and the lengths, the offset and a flag
        // (1 byte): the last length goes, and the count says one fewer.
        const int last = bytes.size() - 1 - 8 - 8;
        bytes.remove(last, 8);
        QByteArray count;
        QDataStream c(&count, QIODevice::WriteOnly);
        c << quint32(dashes.size());
        bytes.replace(last - 8 * dashes.size() - 4, 4, count);
    }
    return bytes;
}

// Lines drawn one by one, as a page draws its grid, ticks and bar edges: each is dashed
// afresh, so work that grows with the stored pattern shows here many times over.
void separateLines(const QPen &pen)
{
    withWatchdog([pen] {
        QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(pen);
        for (int i = 0; i < 2000; ++i)
            painter.drawLine(QPointF(5, i % 80 + 5), QPointF(115, (i * 7) % 80 + 5));
    });
}

// The pen as the settings file holds it, when the text can say it (at most 64 lengths).
QString penTextOf(Qt::PenStyle style, Qt::PenCapStyle cap, const QVector<qreal> &dashes, double offset,
                  double points)
{
    if (dashes.size() > 64)
        return QString();
    static const QMap<Qt::PenStyle, QString> names = {{Qt::SolidLine, "solid"}, {Qt::DashLine, "dash"},
        {Qt::DotLine, "dot"}, {Qt::DashDotLine, "dashdot"}, {Qt::DashDotDotLine, "dashdotdot"}};
    const QString head = QString::number(points) + QStringLiteral("pt;%1;")
            + (cap == Qt::RoundCap ? QStringLiteral("round") : QStringLiteral("flat")) + QStringLiteral(";bevel;#000000");
    if (style != Qt::CustomDashLine)
        return dashes.isEmpty() && offset == 0 ? head.arg(names.value(style)) : QString();
    QStringList lengths;
    for (qreal d : dashes)
        lengths << QString::number(d, 'g', 17);
    return head.arg("custom") + ';' + lengths.join(' ') + ';' + QString::number(offset, 'g', 17);
}

QByteArray colorRecord(qint8 spec, quint16 a, quint16 r, quint16 g, quint16 b)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << spec << a << r << g << b << quint16(0);
    return bytes;
}

} // namespace

class TestHostilePens : public QObject
{
    Q_OBJECT

private slots:
    // A KvPen record read from a stream: the pixel width always comes from the bounded
    // points, and the dashes stay only when Qt can lay them out at that width.
    void hostilePens_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<QVector<qreal>>("dashes");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("expectedPoints");
        QTest::addColumn<int>("expectedStyle");
        QTest::addColumn<bool>("keepsDashes");

        const int custom = Qt::CustomDashLine;
        const int solid = Qt::SolidLine;
        const int dash = Qt::DashLine;
        using V = QVector<qreal>;
        QTest::newRow("ordinary pattern kept") << custom << 2.0 << V{4, 2} << 1.0 << 1.5 << 1.5 << custom << true;
        QTest::newRow("huge dash at a wide pen") << custom << 26.0 << V{1e307, 1} << 0.0 << 20.0 << 20.0 << solid << false;
        QTest::newRow("huge dash at a thin pen") << custom << 1.0 << V{1e300, 1e300} << 0.0 << 0.5 << 0.5 << solid << false;
        QTest::newRow("huge offset") << custom << 2.7 << V{4, 2} << 1e10 << 2.0 << 2.0 << custom << true;
        QTest::newRow("huge negative offset") << custom << 2.7 << V{4, 2} << -1e12 << 2.0 << 2.0 << custom << true;
        QTest::newRow("offset not a number") << custom << 2.7 << V{4, 2} << NaN << 2.0 << 2.0 << solid << false;
        QTest::newRow("dash not a number") << custom << 2.7 << V{NaN, 2} << 0.0 << 2.0 << 2.0 << solid << false;
        QTest::newRow("infinite dash") << custom << 2.7 << V{Inf, 2} << 0.0 << 2.0 << 2.0 << solid << false;
        QTest::newRow("huge negative dash") << custom << 2.7 << V{-1e300, 2} << 0.0 << 2.0 << 2.0 << solid << false;
        QTest::newRow("pixel width not a number") << custom << NaN << V{4, 2} << 0.0 << 2.0 << 2.0 << custom << true;
        QTest::newRow("pixel width enormous") << dash << 1e300 << V{} << 0.0 << 2.0 << 2.0 << dash << true;
        QTest::newRow("pixel width infinite") << custom << Inf << V{4, 2} << 0.0 << 2.0 << 2.0 << custom << true;
        QTest::newRow("pixel width negative") << custom << -50.0 << V{4, 2} << 0.0 << 2.0 << 2.0 << custom << true;
        QTest::newRow("points enormous") << custom << 1e300 << V{4, 2} << 0.0 << 1e300 << 25.0 << custom << true;
        QTest::newRow("points not a number") << custom << 3.0 << V{4, 2} << 0.0 << NaN << 0.25 << custom << true;
        QTest::newRow("points negative") << dash << 3.0 << V{} << 0.0 << -4.0 << 0.0 << dash << true;
        QTest::newRow("predefined style, hostile stored pattern")
                << dash << 3.0 << V{1e300, 1} << 1e12 << 2.0 << 2.0 << dash << false;
        QTest::newRow("pattern fine at 1pt, too long at 25pt")
                << custom << 33.0 << V{1e5, 1} << 0.0 << 25.0 << 25.0 << solid << false;
    }
    void hostilePens()
    {
        QFETCH(int, style);
        QFETCH(double, pixels);
        QFETCH(QVector<qreal>, dashes);
        QFETCH(double, offset);
        QFETCH(double, points);
        QFETCH(double, expectedPoints);
        QFETCH(int, expectedStyle);
        QFETCH(bool, keepsDashes);

        const QByteArray bytes = kvPenRecord(Qt::PenStyle(style), pixels, dashes, offset, points);
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        KvPen pen;
        in >> pen;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(pen.widthPoints(), expectedPoints);
        QCOMPARE(pen.widthF(), expectedPoints / 72 * 96);
        QCOMPARE(int(pen.style()), expectedStyle);
        if (keepsDashes && style == Qt::CustomDashLine)
            QCOMPARE(pen.dashPattern(), dashes);
        if (!keepsDashes) {
            QCOMPARE(pen.dashOffset(), 0.0);
            if (expectedStyle == Qt::DashLine)
                QCOMPARE(pen.dashPattern(), QPen(Qt::DashLine).dashPattern());
        }
        QCOMPARE(pen.color(), QColor(Qt::black));
        drawWith(pen);
    }

    // Dash patterns and offsets, read from a document's pen record and from the settings
    // file's text, with flat and with round caps: a pattern is kept when it has at most 32
    // lengths, every one finite and not negative, and it is at least one pen width long for
    // each dash, its offset brought within one pattern in the same phase; an odd custom
    // pattern is first completed with a gap of one width. Otherwise a custom pattern draws
    // as a solid line and a predefined style as its own pattern, without offset. Every pen
    // read draws at once, also two thousand lines drawn one by one.
    void dashPatterns_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QVector<qreal>>("dashes"); // none: the style's own
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("expectedStyle");
        QTest::addColumn<QVector<qreal>>("expectedDashes");
        QTest::addColumn<double>("expectedOffset");
        QTest::addColumn<bool>("drawsAsStored"); // Qt draws the stored pen at once: same pixels

        const int custom = Qt::CustomDashLine;
        const int solid = Qt::SolidLine;
        const double denormal = std::numeric_limits<double>::denorm_min();
        using V = QVector<qreal>;
        const V none;
        const V dashLine{4, 2};
        QTest::newRow("dot line") << int(Qt::DotLine) << none << 0.0 << 0.75 << int(Qt::DotLine) << V{1, 2} << 0.0 << true;
        QTest::newRow("dash dot dot line at 25pt")
                << int(Qt::DashDotDotLine) << none << 0.0 << 25.0 << int(Qt::DashDotDotLine) << V{4, 2, 1, 2, 1, 2} << 0.0 << true;
        QTest::newRow("custom pattern with offset") << custom << V{4, 2, 1, 2} << 1.0 << 1.5 << custom << V{4, 2, 1, 2} << 1.0 << true;
        QTest::newRow("offset one pattern and a half") << custom << dashLine << 9.0 << 1.5 << custom << dashLine << 3.0 << true;
        QTest::newRow("negative offset beyond the pattern") << custom << dashLine << -7.0 << 1.5 << custom << dashLine << -1.0 << true;
        // 1e10 = 6 * 1666666666 + 4. Qt brings so long an offset into the pattern with a
        // rounding error of its own: round caps may differ from it by a shade.
        QTest::newRow("offset 1e10") << custom << dashLine << 1e10 << 2.0 << custom << dashLine << 4.0 << false;
        QTest::newRow("offset of 2^40 patterns")
                << custom << V{1, 2} << 3 * std::ldexp(1.0, 40) + 0.5 << 1.0 << custom << V{1, 2} << 0.5 << false;
        QTest::newRow("zero dashes: dots") << custom << V{0, 2} << 1.0 << 3.0 << custom << V{0, 2} << 1.0 << true;
        QTest::newRow("one width per dash") << custom << V{0.5, 0.5} << 0.75 << 1.5 << custom << V{0.5, 0.5} << 0.75 << true;
        QTest::newRow("just under one width per dash") << custom << V{0.5, 0.49} << 0.0 << 1.5 << solid << none << 0.0 << false;
        QTest::newRow("long pattern, many short dashes")
                << custom << (V{4} + V(59, 0.1)) << 0.0 << 1.5 << solid << none << 0.0 << false;
        QTest::newRow("zeros") << custom << V{0, 0} << 0.0 << 1.0 << solid << none << 0.0 << false;
        QTest::newRow("denormals") << custom << V{0, 0, 0, denormal} << 3.3e-311 << 25.0 << solid << none << 0.0 << false;
        QTest::newRow("tiny lengths, large offset") << custom << V{0, 0, 0, 1e-9} << 1000.0 << 25.0 << solid << none << 0.0 << false;
        QTest::newRow("tiny lengths, large offset, no width")
                << custom << V{1e-9, 1e-9} << 1000.0 << 0.0 << solid << none << 0.0 << false;
        QTest::newRow("negative dash") << custom << V{-1, 5} << 0.0 << 1.0 << solid << none << 0.0 << false;
        QTest::newRow("negative dash, long pattern") << custom << V{-1, 50, 50, 2} << 0.0 << 1.0 << solid << none << 0.0 << false;
        QTest::newRow("infinite dash") << custom << V{Inf, 1} << 0.0 << 1.0 << solid << none << 0.0 << false;
        QTest::newRow("dash not a number") << custom << V{NaN, 1} << 0.0 << 1.0 << solid << none << 0.0 << false;
        QTest::newRow("infinite offset") << custom << dashLine << -Inf << 1.0 << solid << none << 0.0 << false;
        QTest::newRow("offset not a number") << custom << dashLine << NaN << 1.0 << solid << none << 0.0 << false;
        QTest::newRow("dash line, stored tiny pattern, large offset")
                << int(Qt::DashLine) << V{1e-9, 1e-9} << 1000.0 << 2.0 << int(Qt::DashLine) << dashLine << 0.0 << false;
        // 1e12 = 6 * 166666666666 + 4
        QTest::newRow("dash line, offset beyond its pattern")
                << int(Qt::DashLine) << none << 1e12 + 1.5 << 1.5 << int(Qt::DashLine) << dashLine << 0.0 << false;
        QTest::newRow("solid line with an offset") << solid << none << 5.0 << 1.0 << solid << none << 0.0 << true;
        // Odd patterns: Qt would leave the last length out of every shape but a straight line.
        QTest::newRow("odd: tiny lengths before a long one")
                << custom << V{1e-9, 1e-9, 1000} << 0.0 << 1.5 << custom << V{1e-9, 1e-9, 1000, 1} << 0.0 << false;
        QTest::newRow("odd: one length") << custom << V{3} << 0.0 << 1.5 << custom << V{3, 1} << 0.0 << false;
        // 100 = 11 * 9 + 1
        QTest::newRow("odd: offset beyond the completed pattern")
                << custom << V{1, 2, 5} << 100.0 << 1.5 << custom << V{1, 2, 5, 1} << 1.0 << false;
        QTest::newRow("odd: seven tiny lengths")
                << custom << V(7, 1e-9) << 0.0 << 1.5 << solid << none << 0.0 << false;
        QTest::newRow("dash line, stored odd pattern")
                << int(Qt::DashLine) << V{1e-9, 1e-9, 1000} << 0.0 << 1.5 << int(Qt::DashLine) << dashLine << 0.0 << false;
        // Beyond 32 lengths Qt draws shapes with the first 32 alone, and walks the whole
        // pattern for every line.
        QTest::newRow("34 lengths, the first 32 short")
                << custom << (V(32, 0.01) + V{1000, 1000}) << 0.0 << 15.0 << solid << none << 0.0 << false;
        QTest::newRow("34 lengths, the first 32 long enough")
                << custom << (V(32, 1) + V{5, 5}) << 0.0 << 1.5 << solid << none << 0.0 << false;
        // 50 = 43 + 7: within 32 lengths a curve keeps the phase a line keeps.
        QTest::newRow("32 lengths with an offset")
                << custom << (V{2, 3} + V(28, 1) + V{5, 5}) << 50.0 << 2.25 << custom
                << (V{2, 3} + V(28, 1) + V{5, 5}) << 7.0 << true;
        QTest::newRow("34 lengths with an offset")
                << custom << (V{2, 3} + V(30, 1) + V{5, 5}) << 50.0 << 2.25 << solid << none << 0.0 << false;
        QTest::newRow("odd: 33 lengths") << custom << V(33, 2) << 0.0 << 1.5 << solid << none << 0.0 << false;
        QTest::newRow("64 lengths") << custom << V(64, 2) << 0.0 << 1.5 << solid << none << 0.0 << false;
        QTest::newRow("dash line, stored 34 lengths")
                << int(Qt::DashLine) << V(34, 2) << 0.0 << 1.5 << int(Qt::DashLine) << dashLine << 0.0 << false;
        // Two million lengths, all 0 but the second (16) and the last four gaps (500000
        // each): as stored, every line drawn takes a tenth of a second.
        V twoMillion(2000000, 0);
        twoMillion[1] = 16;
        for (int i = 1; i <= 7; i += 2)
            twoMillion[twoMillion.size() - i] = 500000;
        QTest::newRow("two million lengths") << custom << twoMillion << 0.0 << 1.5 << solid << none << 0.0 << false;
    }
    void dashPatterns()
    {
        QFETCH(int, style);
        QFETCH(QVector<qreal>, dashes);
        QFETCH(double, offset);
        QFETCH(double, points);
        QFETCH(int, expectedStyle);
        QFETCH(QVector<qreal>, expectedDashes);
        QFETCH(double, expectedOffset);
        QFETCH(bool, drawsAsStored);

        for (const Qt::PenCapStyle cap : {Qt::FlatCap, Qt::RoundCap}) {
            const auto check = [&](const QPen &pen) {
                shortLine(pen);
                drawWith(pen);
                separateLines(pen);
                QCOMPARE(int(pen.style()), expectedStyle);
                QCOMPARE(pen.dashPattern(), expectedDashes);
                QCOMPARE(pen.dashOffset(), expectedOffset);
                QCOMPARE(pen.capStyle(), cap);
                QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
                QCOMPARE(pen.widthF(), points / 72 * 96);
            };

            const QByteArray record = penRecord(Qt::PenStyle(style), cap, dashes, offset, points);
            QDataStream in(record);
            QPen pen;
            QVERIFY(readPenChecked(in, pen));
            QVERIFY(in.atEnd());
            check(pen);
            // Written again, it reads back as it is.
            QByteArray again;
            {
                QDataStream out(&again, QIODevice::WriteOnly);
                out << pen;
            }
            QDataStream inAgain(again);
            QPen readAgain;
            QVERIFY(readPenChecked(inAgain, readAgain));
            QCOMPARE(readAgain, pen);
            if (drawsAsStored) {
                QDataStream qtIn(record);
                QPen stored;
                qtIn >> stored;
                QCOMPARE(shortLine(pen, true), shortLine(stored, true));
            }

            const QString text = penTextOf(Qt::PenStyle(style), cap, dashes, offset, points);
            if (text.isNull())
                continue; // the settings file has no words for this pen
            KvPen fromText;
            const bool finite = std::isfinite(offset)
                    && std::all_of(dashes.cbegin(), dashes.cend(), [](qreal d) { return std::isfinite(d); });
            QCOMPARE(KvSettingsValue::penFromText(text, fromText), finite);
            if (!finite)
                continue;
            check(fromText);
            KvPen textAgain;
            QVERIFY(KvSettingsValue::penFromText(KvSettingsValue::penText(fromText), textAgain));
            QVERIFY(textAgain == fromText);
        }
    }

    // The pens found hanging the drawing, as a document's pen record and as a settings text.
    void foundPensDrawAtOnce()
    {
        QFile file(QStringLiteral(TBN_TEST_DATA_DIR "/pens/dashed-denormal-offset.bin"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDataStream in(&file);
        QPen pen;
        QVERIFY(readPenChecked(in, pen));
        shortLine(pen);
        QCOMPARE(pen.style(), Qt::DashLine); // with a pattern 0, 0, 4.9e-324 and an offset of 3.3e-311
        QCOMPARE(pen.dashPattern(), QVector<qreal>({4, 2}));
        QCOMPARE(pen.dashOffset(), 0.0);
        QVERIFY(std::fabs(pen.widthF() - 100.0 / 3) < 1e-9);

        // Three lengths, 1e-9, 1e-9 and 1000, at 2 pixels: completed to four.
        for (const auto &[name, cap] : {std::make_pair("round", Qt::RoundCap), std::make_pair("flat", Qt::FlatCap)}) {
            QFile odd(QStringLiteral(TBN_TEST_DATA_DIR "/pens/odd-dashes-%1-cap.bin").arg(QLatin1String(name)));
            QVERIFY(odd.open(QIODevice::ReadOnly));
            QDataStream oddIn(&odd);
            QPen oddPen;
            QVERIFY(readPenChecked(oddIn, oddPen));
            QVERIFY(oddIn.atEnd());
            drawWith(oddPen);
            QCOMPARE(oddPen.style(), Qt::CustomDashLine);
            QCOMPARE(oddPen.capStyle(), cap);
            QCOMPARE(oddPen.dashPattern(), QVector<qreal>({1e-9, 1e-9, 1000, 1}));
            QCOMPARE(oddPen.dashOffset(), 0.0);
            QVERIFY(std::fabs(oddPen.widthF() - 2.0) < 1e-9);
        }

        KvPen fromText;
        QVERIFY(KvSettingsValue::penFromText(QStringLiteral("25pt;custom;square;bevel;#000000;0 0 0 1e-9;1000"), fromText));
        shortLine(fromText);
        QCOMPARE(fromText.style(), Qt::SolidLine);
        QCOMPARE(fromText.dashOffset(), 0.0);
        QCOMPARE(fromText.widthPoints(), 25.0);
    }

    // The same pens stored as a plain QPen (older blocks): the points come from the
    // pixel width, bounded, and the width from them.
    void plainQPenWidths_data()
    {
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("expectedPixels");
        QTest::newRow("ordinary") << 2.2 << 2.2;
        QTest::newRow("not a number") << NaN << 0.25 / 72 * 96;
        QTest::newRow("enormous") << 1e300 << 25.0 / 72 * 96;
        QTest::newRow("negative") << -3.0 << 0.0;
    }
    void plainQPenWidths()
    {
        QFETCH(double, pixels);
        QFETCH(double, expectedPixels);
        QByteArray bytes = kvPenRecord(Qt::DashLine, pixels, {}, 0, 1);
        bytes.chop(8 + 4 + 2 * 8); // the points and the text
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        QPen pen;
        QVERIFY(readPenChecked(in, pen));
        QCOMPARE(pen.widthF(), expectedPixels);
        drawWith(pen);
    }

    // Old raw pen records: a width beyond every real pen is bounded like any other.
    void legacyPenWidthBounded()
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out << qint32(0) << qint32(0x10001) << quint8(1) << quint8(2) << quint8(3) << quint8(0) << 1e300;
        QDataStream in(bytes);
        QPen pen;
        readLegacyGdiPen(in, pen);
        QCOMPARE(pen.style(), Qt::DashLine);
        QCOMPARE(pen.widthF(), 25.0 / 72 * 96);
        drawWith(pen);
    }

    // A colour record of no kind Qt knows, or with a component out of range, reads as
    // the missing colour; valid records read exactly.
    void colourRecords_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("valid");
        QTest::newRow("rgb") << colorRecord(QColor::Rgb, 0xffff, 0x1111, 0x2222, 0x3333) << true;
        QTest::newRow("hsv") << colorRecord(QColor::Hsv, 0xffff, 12000, 0x8000, 0x8000) << true;
        QTest::newRow("hsv achromatic") << colorRecord(QColor::Hsv, 0xffff, 0xffff, 0, 0x8000) << true;
        QTest::newRow("spec 6") << colorRecord(6, 0xffff, 1, 2, 3) << false;
        QTest::newRow("spec 127") << colorRecord(127, 0xffff, 1, 2, 3) << false;
        QTest::newRow("spec -1") << colorRecord(-1, 0xffff, 1, 2, 3) << false;
        QTest::newRow("stored invalid") << colorRecord(QColor::Invalid, 0, 0, 0, 0) << false;
        QTest::newRow("hsv hue 40000") << colorRecord(QColor::Hsv, 0xffff, 40000, 1, 1) << false;
        QTest::newRow("hsl hue 36001") << colorRecord(QColor::Hsl, 0xffff, 36001, 1, 1) << false;
        QTest::newRow("extended rgb NaN") << colorRecord(QColor::ExtendedRgb, 0x3c00, 0x7e00, 0, 0) << false;
        QTest::newRow("extended rgb infinite") << colorRecord(QColor::ExtendedRgb, 0x3c00, 0x7c00, 0, 0) << false;
        QTest::newRow("extended rgb alpha 2") << colorRecord(QColor::ExtendedRgb, 0x4000, 0x3c00, 0, 0) << false;
        QTest::newRow("extended rgb") << colorRecord(QColor::ExtendedRgb, 0x3c00, 0x3c00, 0x3800, 0) << true;
    }
    void colourRecords()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, valid);
        QDataStream in(record);
        in.setVersion(QDataStream::Qt_4_6);
        const QColor missing(10, 20, 30);
        QColor colour(Qt::yellow);
        QVERIFY(readColorChecked(in, colour, missing));
        QVERIFY(in.atEnd());
        if (!valid) {
            QCOMPARE(colour, missing);
            return;
        }
        QDataStream again(record);
        again.setVersion(QDataStream::Qt_4_6);
        QColor qt;
        again >> qt;
        QCOMPARE(colour, qt);
    }

    // A pen or brush whose colour, style word or brush style Qt would hold without
    // meaning is read from a mended copy: the rest of the record, and of the stream, as
    // stored.
    void mendedPenAndBrush()
    {
        QPen stored(QColor(1, 2, 3));
        stored.setWidthF(4);
        stored.setStyle(Qt::DotLine);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_6);
            out << stored << QBrush(QColor(1, 2, 3), Qt::CrossPattern) << qint32(77);
        }
        const QByteArray colour = colorRecord(QColor::Rgb, 0xffff, 0x0101, 0x0202, 0x0303);
        QCOMPARE(bytes.count(colour), 2);
        bytes[bytes.indexOf(colour)] = char(9);                                   // pen colour
        bytes[bytes.indexOf(colour)] = char(0x55);                                // brush colour
        bytes[0] = char(0x01);                                                    // style word:
        bytes[1] = char(0xff);                                                    // junk bits
        const int brushAt = bytes.size() - 4 - 11 - 1 - 9 * 8;
        QCOMPARE(quint8(bytes.at(brushAt)), quint8(Qt::CrossPattern));
        bytes[brushAt] = char(30);                                                // no brush style

        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        QPen pen;
        QBrush brush;
        QVERIFY(readPenChecked(in, pen, QColor(Qt::red)));
        QVERIFY(readBrushChecked(in, brush, QColor(Qt::green)));
        qint32 after = 0;
        in >> after;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(after, 77);
        QCOMPARE(pen.color(), QColor(Qt::red));
        QCOMPARE(pen.widthF(), 4.0);
        QVERIFY(pen.style() >= Qt::NoPen && pen.style() <= Qt::CustomDashLine);
        QVERIFY(pen.capStyle() == Qt::FlatCap || pen.capStyle() == Qt::SquareCap || pen.capStyle() == Qt::RoundCap);
        QCOMPARE(brush.color(), QColor(Qt::green));
        QCOMPARE(brush.style(), Qt::SolidPattern);
        drawWith(pen);
    }

    // Colours of no known kind in each option block of a document read as the colour the
    // settings reader takes for a missing key; the pens inside take the missing pen's.
    void optionBlockColours()
    {
        KvOptionTabulon3 stored;
        stored.resetToDefaults();
        stored.plane.BackgroundColor = QColor(1, 1, 1);
        stored.plane.grid.MinorDotColor = QColor(2, 2, 2);
        stored.plane.grid.MajorDotColor = QColor(3, 3, 3);
        stored.plane.grid.xGridMajorPen.setColor(QColor(4, 4, 4));
        stored.plane.xAxis.AxisPen.setColor(QColor(5, 5, 5));
        KvOptionDataSet &ds = stored.dataSets[0];
        ds.columns[0] = 0;
        ds.HighlightLineColor = QColor(6, 6, 6);
        ds.HighlightBrushColor = QColor(7, 7, 7);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_6);
            stored.writeStream(out);
        }
        for (int v = 1; v <= 7; ++v) {
            const QByteArray colour = colorRecord(QColor::Rgb, 0xffff, quint16(v * 0x101), quint16(v * 0x101),
                                                  quint16(v * 0x101));
            const int at = bytes.indexOf(colour);
            QVERIFY2(at >= 0, qPrintable(QString::number(v)));
            bytes[at] = char(0x40 + v);
        }
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        KvOptionTabulon3 read;
        read.resetToDefaults();
        const KvOptionDataSet before = read.dataSets[0];
        read.readStream(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(read.plane.BackgroundColor, QColor(Qt::white));
        QCOMPARE(read.plane.grid.MinorDotColor, QColor(200, 200, 200));
        QCOMPARE(read.plane.grid.MajorDotColor, QColor(150, 150, 150));
        QCOMPARE(read.plane.grid.xGridMajorPen.color(), QColor(150, 150, 150));
        QCOMPARE(read.plane.xAxis.AxisPen.color(), QColor(Qt::black));
        QCOMPARE(read.dataSets[0].HighlightLineColor, before.HighlightLineColor);
        QCOMPARE(read.dataSets[0].HighlightBrushColor, before.HighlightBrushColor);
        QCOMPARE(read.dataSets[0].columns[0], 0);
    }
};

QTEST_MAIN(TestHostilePens)
#include "tst_hostilepens.moc"
