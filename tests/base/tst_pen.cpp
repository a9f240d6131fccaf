// Pens, lengths and the small drawing helpers.
#include <QtTest>
#include <QPainter>

#include "kvdrawing.h"
#include "kvlength.h"
#include "kvpen.h"
#include "kvsettingsvalues.h"
#include "kvstreamcheck.h"
#include "tbnnumeric.h"
#include "tbnrecordingpainter.h"
#include "tbntestsupport.h"

// Writes the pen as a document holds it and reads it back whole into read; the bytes
// written go to bytes when given.
static bool writtenAndRead(const KvPen &pen, KvPen &read, QByteArray *bytes = nullptr)
{
    const QByteArray written = TbnTest::streamed(pen);
    QDataStream in(written);
    // The layout of a streamed QPen depends on the stream version, so the version must be set
    // before the first read and match the one the bytes were written with.
    in.setVersion(QDataStream::Qt_4_6);
    in >> read;
    if (bytes)
        *bytes = written;
    // A good status alone would miss bytes left over; atEnd shows that the reader takes exactly
    // what the writer put out.
    return in.status() == QDataStream::Ok && in.atEnd();
}

// A KvPen holds its width in three forms: the text as typed, the points, and the pixel width of
// the QPen it derives from. Setting the text or the points gives pixels as points / 72 * 96; the
// tests below follow the three through typing, copying, streams and settings text.
class TestPen : public QObject
{
    Q_OBJECT
private slots:
    // Values are hundredths of a millimetre: 5mm is 500, 2.5cm is 2500 and 1in is 2540. In the
    // unit column 1 is millimetres, 2 centimetres, 3 points and 4 inches.
    void lengthUnits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("unit");
        QTest::newRow("cm") << "2.5cm" << 2500.0 << 2;
        QTest::newRow("comma cm") << "2,5cm" << 2500.0 << 2;
        QTest::newRow("mm") << "5mm" << 500.0 << 1;
        QTest::newRow("MM") << "5MM" << 500.0 << 1;
        QTest::newRow("in") << "1in" << 2540.0 << 4;
        QTest::newRow("inch") << "1inch" << 2540.0 << 4;
        QTest::newRow("double quote") << "1\"" << 2540.0 << 4;
        QTest::newRow("single quote") << "1'" << 2540.0 << 4;
        // A point is 2540 / 72 = 35.2777... hundredths of a millimetre, so ten give 352.777...
        QTest::newRow("pt") << "10pt" << 352.777777777 << 3;
        QTest::newRow("no unit") << "7" << 700.0 << 1;
        QTest::newRow("fraction, no unit") << "1/2" << 50.0 << 1;
        QTest::newRow("outer blanks") << "  3cm " << 3000.0 << 2;
        QTest::newRow("negative") << "-2mm" << -200.0 << 1;
        // A blank before the unit stays in the unit text, which then names no unit.
        QTest::newRow("blank before unit") << " 5 mm" << Tbn_MISSING_VALUE * 100 << 1;
        // The slash stays in the unit text "/in" and "2in" is no number.
        QTest::newRow("fraction with unit") << "1/2in" << Tbn_MISSING_VALUE * 100 << 1;
        // An unreadable length falls back to unit 1, and the missing marker is scaled by that
        // unit's factor of 100. The stored value is therefore not Tbn_MISSING_VALUE itself, and
        // comparing it with the bare marker would not match.
        QTest::newRow("unknown unit") << "5km" << Tbn_MISSING_VALUE * 100 << 1;
    }
    void lengthUnits()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, unit);
        KvLength length;
        length.setText(text);
        QCOMPARE(length.value, value);
        QCOMPARE(length.unit, unit);
    }

    void lengthDefaultUnitAndPoints()
    {
        KvLength length;
        // The default unit counts when the text is read, so it is set before setText. It applies
        // to text without a unit: "12" becomes 12 points, while "1in" below keeps its inches.
        length.defaultUnit = KvLength::Point;
        length.setText(QStringLiteral("12"));
        QCOMPARE(length.unit, 3);
        QCOMPARE(length.toPoints(), 12.0);
        length.setText(QStringLiteral("1in"));
        QCOMPARE(length.toPoints(), 2540 / 35.2777777777);
        // The divisor 35.2777777777 is cut short, so the result lies a hair above 72 and needs a
        // tolerance.
        QVERIFY(std::fabs(length.toPoints() - 72.0) < 1e-7);
    }

    void defaultPen()
    {
        const KvPen pen;
        QCOMPARE(pen.widthText(), QStringLiteral("1pt"));
        QCOMPARE(pen.widthPoints(), 1.0);
        // One point at 96 pixels per inch is 96 / 72 = 1.333 pixels.
        QCOMPARE(pen.widthF(), 96.0 / 72.0);
        QCOMPARE(pen.resolution(), 96.0);
        QCOMPARE(pen.color(), QPen().color());
        QCOMPARE(pen.style(), Qt::SolidLine);
    }

    void widthText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");
        // A pen width without a unit is in points, whereas a plain KvLength takes millimetres.
        QTest::newRow("points without unit") << "2" << 2.0;
        QTest::newRow("pt") << "1.5pt" << 1.5;
        QTest::newRow("mm") << "1mm" << 100 / 35.2777777777;
        // Text that gives no finite number falls back to a quarter point; 0/0 is NaN and 1/0 is
        // infinite, so both land here too. A negative number is readable and becomes 0 instead.
        QTest::newRow("unreadable") << "abc" << 0.25;
        QTest::newRow("zero over zero") << "0/0" << 0.25;
        QTest::newRow("infinite") << "1/0" << 0.25;
        QTest::newRow("negative") << "-3" << 0.0;
        QTest::newRow("empty") << "" << 0.25;
    }
    void widthText()
    {
        QFETCH(QString, text);
        QFETCH(double, points);
        KvPen pen;
        pen.setWidthText(text);
        QCOMPARE(pen.widthText(), text); // kept as typed
        QCOMPARE(pen.widthPoints(), points);
        // The pixels follow the points in use, not the text: "abc" gives 0.25 / 72 * 96 = 0.333.
        QCOMPARE(pen.widthF(), points / 72 * 96);
    }

    void widthPoints()
    {
        KvPen pen;
        // Setting the points also rewrites the text, with the unit and without needless decimals.
        // 1.5 points make 1.5 / 72 * 96 = 2 pixels.
        pen.setWidthPoints(1.5);
        QCOMPARE(pen.widthText(), QStringLiteral("1.5pt"));
        QCOMPARE(pen.widthF(), 2.0);
        pen.setWidthPoints(3);
        QCOMPARE(pen.widthText(), QStringLiteral("3pt"));
        QCOMPARE(pen.widthF(), 4.0);
    }

    void fromQPen()
    {
        QPen q(Qt::blue);
        q.setWidthF(1.1);
        const KvPen constructed(q);
        // The constructor converts without rounding: 1.1 pixels * 72 / 96 = 0.825 points.
        QCOMPARE(constructed.widthPoints(), 1.1 * 72 / 96);
        QCOMPARE(constructed.widthText(), QStringLiteral("0.825pt"));
        QCOMPARE(constructed.widthF(), 1.1);
        QCOMPARE(constructed.color(), QColor(Qt::blue));

        KvPen synced;
        synced = q; // assignment from a QPen rounds to quarter points
        // 0.825 points are 3.3 quarters, which round to 3, so 0.75.
        QCOMPARE(synced.widthPoints(), 0.75);
        QCOMPARE(synced.widthText(), QStringLiteral("0.75pt"));
        QCOMPARE(synced.widthF(), 1.1); // the pixel width stays

        const KvPen red(QColor(Qt::red));
        // A QPen made from a colour is one pixel wide, which is 0.75 points; a KvPen made from
        // nothing has 1 point.
        QCOMPARE(red.widthText(), QStringLiteral("0.75pt"));
        QCOMPARE(red.color(), QColor(Qt::red));
        const KvPen dotted(Qt::DotLine);
        QCOMPARE(dotted.widthPoints(), 0.75);
        QCOMPARE(dotted.style(), Qt::DotLine);

        KvPen copy(constructed);
        QCOMPARE(copy.widthText(), constructed.widthText());
        KvPen assigned;
        // Assigning one KvPen to another must not pass through the assignment from a QPen, which
        // would round 0.825 points to 0.75.
        assigned = constructed;
        QCOMPARE(assigned.widthPoints(), constructed.widthPoints());
        QCOMPARE(assigned.widthF(), constructed.widthF());
        QVERIFY(assigned == constructed);
    }

    void streamRoundTrip()
    {
        KvPen pen(QColor(10, 20, 30));
        pen.setStyle(Qt::DashDotLine);
        // The millimetres must come back as typed, not turned into points.
        pen.setWidthText(QStringLiteral("2.5mm"));
        KvPen read;
        QVERIFY(writtenAndRead(pen, read));
        QCOMPARE(read.widthText(), QStringLiteral("2.5mm"));
        QCOMPARE(read.widthPoints(), pen.widthPoints());
        QCOMPARE(read.color(), QColor(10, 20, 30));
        QCOMPARE(read.style(), Qt::DashDotLine);
    }

    // Every pen the option pages make (each line style they list at each width they list,
    // and the narrowest and widest a width typed may be) is left as it is by the bounds on
    // pens read, and reads back as it was written, to the pixel, from a document (as Qt's
    // own reader gives it) and from the settings file.
    void pageStylesReadBack_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("width");
        const QPair<const char *, Qt::PenStyle> styles[] = {{"solid", Qt::SolidLine}, {"dot", Qt::DotLine},
            {"dash", Qt::DashLine}, {"dash dot", Qt::DashDotLine}, {"dash dot dot", Qt::DashDotDotLine}, {"none", Qt::NoPen}};
        const char *const widths[] = {"0pt", "0.25pt", "0.5pt", "0.75pt", "1pt", "1.25pt", "1.5pt", "1.75pt", "2pt",
                                      "2.25pt", "2.5pt", "2.75pt", "3pt", "3.25pt", "3.5pt", "3.75pt", "4pt", "5pt",
                                      "6pt", "25pt"};
        // Six styles at twenty widths make 120 rows, named like "dot, 1.5pt". The widths run from
        // 0 to 25 points, the same bounds that streamClamps checks.
        for (const auto &style : styles)
            for (const char *width : widths)
                QTest::addRow("%s, %s", style.first, width) << int(style.second) << QString::fromLatin1(width);
    }
    void pageStylesReadBack()
    {
        QFETCH(int, style);
        QFETCH(QString, width);
        KvPen pen(QColor(10, 20, 30));
        pen.setWidthText(width);
        pen.setStyle(Qt::PenStyle(style));
        // Draws a slanted line and an ellipse with antialiasing, so that a small change of width,
        // dash pattern or colour shows up in the pixels compared below.
        const auto drawn = [](const QPen &with) {
            QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(with);
            painter.drawLine(QPointF(3, 4), QPointF(117, 80));
            painter.drawEllipse(QPointF(60, 45), 40, 30);
            return image;
        };

        // The copy keeps just the QPen part, which has no points, so boundPen is given them
        // separately. Equality afterwards means that the bounds changed nothing.
        QPen bounded = pen;
        boundPen(bounded, pen.widthPoints());
        QCOMPARE(bounded, static_cast<const QPen &>(pen));

        QByteArray bytes;
        KvPen read;
        QVERIFY(writtenAndRead(pen, read, &bytes));
        // The stream begins with an ordinary QPen, so Qt can read that part from the same bytes as
        // a reference. The points and the text that follow stay unread here.
        QDataStream qtIn(bytes);
        qtIn.setVersion(QDataStream::Qt_4_6);
        QPen qtRead;
        qtIn >> qtRead;
        QCOMPARE(static_cast<const QPen &>(read), qtRead);
        QCOMPARE(read.widthText(), pen.widthText());
        QCOMPARE(read.widthPoints(), pen.widthPoints());
        QCOMPARE(drawn(read), drawn(pen));

        KvPen fromText;
        const QString text = KvSettingsValue::penText(pen);
        QVERIFY(KvSettingsValue::penFromText(text, fromText));
        // Writing the pen read back must give the same text, so that saving and loading again and
        // again does not shift the settings.
        QCOMPARE(KvSettingsValue::penText(fromText), text);
        QCOMPARE(drawn(fromText), drawn(pen));
    }

    void streamClamps_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("text");
        // Points outside 0 to 25 are moved to the nearer bound, and the text is rewritten to agree
        // with them: 30 gives 25 and "25pt".
        QTest::newRow("30 points") << 30.0 << 25.0 << "25pt";
        QTest::newRow("-1 point") << -1.0 << 0.0 << "0pt";
        // Clamping needs a number to compare, so NaN gets the same quarter point as unreadable
        // text; infinity does too, rather than the upper bound of 25.
        QTest::newRow("not a number") << std::nan("") << 0.25 << "0.25pt";
        QTest::newRow("infinite") << HUGE_VAL << 0.25 << "0.25pt";
        // With points in range the stored text is kept without being parsed again, which is why
        // even the word "stored" survives.
        QTest::newRow("in range keeps text") << 3.0 << 3.0 << "stored";
    }
    void streamClamps()
    {
        QFETCH(double, stored);
        QFETCH(double, points);
        QFETCH(QString, text);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_6);
            QPen q(Qt::black);
            // Seven pixels disagree with all the stored points, so the last check can tell which
            // of the two the reader went by.
            q.setWidthF(7);
            // This is the order in a document: the QPen, the points as a double, then the text.
            out << q << stored << QStringLiteral("stored");
        }
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        KvPen pen;
        in >> pen;
        QCOMPARE(pen.widthPoints(), points);
        QCOMPARE(pen.widthText(), text);
        // The stored pixel width (7) is not trusted: it comes again from the points.
        QCOMPARE(pen.widthF(), points / 72 * 96);
    }

    void streamTruncatedLeavesPen()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_6);
            out << QPen(Qt::green) << 4.0; // no text
        }
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        KvPen pen;
        pen.setWidthText(QStringLiteral("2pt"));
        in >> pen;
        // The pen and the points were readable and just the text is missing, yet neither may reach
        // the target: the width stays 2pt and the colour does not turn green. The reader has to
        // take in all three parts before it changes the pen.
        QVERIFY(in.status() != QDataStream::Ok);
        QCOMPARE(pen.widthText(), QStringLiteral("2pt"));
        QCOMPARE(pen.color(), QPen().color());
    }

    void ellipseChecked()
    {
        TbnRecordingDevice device;
        {
            // The inner block ends the painter before the recorded items are looked at.
            QPainter p(&device);
            drawEllipseChecked(&p, 10, 20, 30, 40);
            // Refused in these calls are a negative left edge, a zero width, a height of 1000001,
            // a NaN centre, a centre at 1e7 and a zero radius. The first call and the one with
            // centre (50, 60) and radii 5 and 6 draw.
            drawEllipseChecked(&p, -1, 20, 30, 40);
            drawEllipseChecked(&p, 10, 20, 0, 40);
            drawEllipseChecked(&p, 10, 20, 30, 1000001);
            drawEllipseChecked(&p, QPointF(50, 60), 5, 6);
            drawEllipseChecked(&p, QPointF(std::nan(""), 60), 5, 6);
            drawEllipseChecked(&p, QPointF(50, 1e7), 5, 6);
            drawEllipseChecked(&p, QPointF(50, 60), 0, 6);
        }
        const auto ellipses = device.items(TbnRecordedItem::Ellipse);
        QCOMPARE(ellipses.size(), 2);
        QCOMPARE(ellipses.at(0).rect, QRectF(10, 20, 30, 40));
        // The centre form takes radii: 50 - 5 = 45 and 60 - 6 = 54, with sides of 10 and 12.
        QCOMPARE(ellipses.at(1).rect, QRectF(45, 54, 10, 12));
        // Counting items of all kinds shows that a refused ellipse leaves nothing else behind
        // either.
        QCOMPARE(device.items().size(), 2);
    }

    void rotatedText_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("side"); // which edge of the box meets the anchor
        QTest::newRow("top") << int(Qt::AlignTop | Qt::AlignHCenter) << 0;
        QTest::newRow("bottom") << int(Qt::AlignBottom | Qt::AlignHCenter) << 1;
        QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter) << 2;
        QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter) << 3;
        // With 0x10 set, the text's own position must lie on the anchor's y, although AlignTop is
        // set as well; case 4 below therefore checks the position and not an edge of the box.
        QTest::newRow("baseline wins over top") << int(Qt::AlignTop | 0x10 | Qt::AlignHCenter) << 4;
    }
    void rotatedText()
    {
        QFETCH(int, flags);
        QFETCH(int, side);
        TbnRecordingDevice device;
        QSizeF size;
        {
            QPainter p(&device);
            p.setFont(QFont(QStringLiteral("Liberation Serif"), 14));
            size = drawRotatedText(&p, 200, 150, flags, QStringLiteral("Frequency"), 0);
        }
        const auto texts = device.items(TbnRecordedItem::Text);
        QCOMPARE(texts.size(), 1);
        const TbnRecordedItem t = texts.at(0);
        QVERIFY(size.width() > 0 && size.height() > 0);
        const QRectF box = t.mappedRect();
        // The box depends on font metrics, so its edges are matched to within one pixel of the
        // anchor (200, 150).
        const double tol = 1.0;
        switch (side) {
        case 0: QVERIFY2(std::fabs(box.top() - 150) < tol, qPrintable(device.dump())); break;
        case 1: QVERIFY2(std::fabs(box.bottom() - 150) < tol, qPrintable(device.dump())); break;
        case 2: QVERIFY2(std::fabs(box.left() - 200) < tol, qPrintable(device.dump())); break;
        case 3: QVERIFY2(std::fabs(box.right() - 200) < tol, qPrintable(device.dump())); break;
        case 4: QVERIFY2(std::fabs(t.mappedPosition().y() - 150) < tol, qPrintable(device.dump())); break;
        }
        if (side <= 1 || side == 4) // centred across
            QVERIFY(std::fabs(box.center().x() - 200) < tol);
        else
            QVERIFY(std::fabs(box.center().y() - 150) < tol);
    }

    void rotatedTextTurnsAboutAnchor()
    {
        TbnRecordingDevice device;
        {
            QPainter p(&device);
            p.setFont(QFont(QStringLiteral("Liberation Serif"), 14));
            drawRotatedText(&p, 100, 300, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Count"), -90);
            p.drawLine(0, 0, 1, 1); // state restored afterwards
        }
        // When no text was recorded, value(0) gives a default item, where at(0) would be out of
        // range; the checks below then fail in the ordinary way.
        const TbnRecordedItem t = device.items(TbnRecordedItem::Text).value(0);
        QVERIFY(std::fabs(t.rotation() + 90) < 1e-9);
        // Turned a quarter anticlockwise, the text runs upwards from the anchor.
        const QRectF box = t.mappedRect();
        // Left alignment puts the start of the text on the anchor, and after the turn that start
        // is the lower end of the box, at y 300.
        QVERIFY2(std::fabs(box.bottom() - 300) < 1.0, qPrintable(device.dump()));
        QVERIFY(box.height() > box.width());
        // The line was drawn after the text, so an identity transform shows that the helper undid
        // its shift and rotation.
        QVERIFY(device.items(TbnRecordedItem::Line).value(0).transform.isIdentity());
    }

    void tint_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("lightness");
        QTest::addColumn<QColor>("expected");
        // The full channel stays at 255 and the others become the lightness: 0.9 * 255 = 229.5,
        // cut to 229 and not rounded up.
        QTest::newRow("red 0.9") << QColor(255, 0, 0) << 0.9 << QColor(255, 229, 229);
        QTest::newRow("red 1.5 acts as 0.9") << QColor(255, 0, 0) << 1.5 << QColor(255, 229, 229);
        // A grey has no hue to keep, so its own 100 is dropped and the lightness alone sets all
        // three channels: 0.5 * 255 = 127.5, cut to 127.
        QTest::newRow("grey 0.5") << QColor(100, 100, 100) << 0.5 << QColor(127, 127, 127);
        QTest::newRow("grey 1.5 stays in range") << QColor(100, 100, 100) << 1.5 << QColor(229, 229, 229);
        // NaN acts as 0.9, like the lightness of 1.5 above, and black is treated as any other
        // grey.
        QTest::newRow("grey nan") << QColor(0, 0, 0) << std::nan("") << QColor(229, 229, 229);
        // Green: hue 2, (L, 1, L).
        QTest::newRow("green 0.5") << QColor(0, 255, 0) << 0.5 << QColor(127, 255, 127);
        // Blue: hue 4, (L, L, 1).
        QTest::newRow("blue 0.8") << QColor(0, 0, 255) << 0.8 << QColor(204, 204, 255);
        // Orange (255, 128, 0): hue 1 - 127/255 ... i = 0, f = 128/255, n = L + f (1 - L).
        QTest::newRow("orange 0.5") << QColor(255, 128, 0) << 0.5 << QColor(255, 191, 127);
    }
    void tint()
    {
        QFETCH(QColor, color);
        QFETCH(double, lightness);
        QFETCH(QColor, expected);
        QCOMPARE(lightTint(color, lightness), expected);
    }
};

// Drawing text needs fonts, and these need a GUI application, so the guiless main will not do
// here.
QTEST_MAIN(TestPen)
#include "tst_pen.moc"
