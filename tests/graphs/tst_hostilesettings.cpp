// A damaged or hand-edited settings file, read at every start: no line of it crashes the
// readers of the page options, every value read is bounded, and a page draws with them.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "kvoptiontabulon3.h"
#include "kvsettings.h"
#include "kvsettingsvalues.h"
#include "kvstreamcheck.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnhostilesettings.h"
#include "tbntestsupport.h"

using namespace KvSettingsValue;
using TbnHostile::escaped;
using TbnHostile::hugeDashCountPen;
using TbnHostile::serialised;

namespace {

// The path is asked of KvSettings itself, so the tests write and read the same file that the
// options readers open, wherever the platform puts it.
QString settingsPath()
{
    return KvSettings().fileName();
}

// Writes the file as given, with a modification time of its own, so that no settings
// object mistakes it for the file it read before.
void writeSettingsFile(const QByteArray &text)
{
    // Static, so the count runs on across tests and data rows. The first write asks for 00:00:01,
    // the second for 00:00:02, and no two writes ask for the same time.
    static int second = 0;
    // QFile creates a missing file but not a missing folder, so the folder has to exist before the
    // open below.
    QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
    QFile file(settingsPath());
    // A failed check here records the failure and returns from this helper only; the calling test
    // goes on to its next statement.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), qint64(text.size()));
    file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(++second),
                     QFileDevice::FileModificationTime);
}

// A file that cannot be opened reads as empty, so a comparison with the text written before fails
// instead of passing unnoticed.
QByteArray readSettingsFile()
{
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two bad values in one pen: setDashPattern makes the style a custom dash with one entry of 1e300,
// and the width is then set to a NaN. The result has the "@Variant(...)" form in which QSettings
// stores a serialised QVariant.
QByteArray nanWidthPen()
{
    QPen pen(Qt::red);
    pen.setDashPattern({1e300, 1});
    pen.setWidthF(std::numeric_limits<double>::quiet_NaN());
    return "@Variant(" + escaped(serialised(QVariant::fromValue(pen))) + ")";
}

QByteArray badSpecColour()
{
    // QDataStream writes a QColor as one byte for its kind and five 16-bit numbers, 11 bytes in
    // all. They end the serialised variant, so size - 11 is the byte of the kind, and 9 is none of
    // the kinds QColor has.
    QByteArray bytes = serialised(QVariant::fromValue(QColor(1, 2, 3)));
    bytes[bytes.size() - 11] = char(9);
    return "@Variant(" + escaped(bytes) + ")";
}

QByteArray absurdFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(1000000);
    return "@Variant(" + escaped(serialised(QVariant::fromValue(font))) + ")";
}

// The text form of the field a key fills.
QString fieldText(const KvOptionTabulon3 &o, const QString &section, const QString &key)
{
    const KvOptionPlane5 &p = o.plane;
    const KvOptionDataSet &ds = o.dataSets[0];
    // The section is matched as it reads once decoded, with plain blanks: "Tbn - DataSet 0/dsPen",
    // not the %20 form that damagedLine writes to the file.
    const QString k = section + QLatin1Char('/') + key;
    if (k == QLatin1String("Tbn-x/AxisPen")) return penText(p.xAxis.AxisPen);
    if (k == QLatin1String("Tbn-y/MajorTickPen")) return penText(p.yAxis.MajorTickPen);
    if (k == QLatin1String("Tbn-Grid/xGridMajorPen")) return penText(p.grid.xGridMajorPen);
    if (k == QLatin1String("Tbn/ShowOriginPen")) return penText(p.ShowOriginPen);
    if (k == QLatin1String("Tbn - DataSet 0/dsPen")) return penText(ds.dsPen);
    if (k == QLatin1String("Tbn - DataSet 0/dsBrush")) return brushText(ds.dsBrush);
    if (k == QLatin1String("Tbn - DataSet 0/HighlightLineColor")) return colorText(ds.HighlightLineColor);
    if (k == QLatin1String("Tbn-Grid/MinorDotColor")) return colorText(p.grid.MinorDotColor);
    if (k == QLatin1String("Tbn/BackgroundColor")) return colorText(p.BackgroundColor);
    if (k == QLatin1String("Tbn/General_TitleFont")) return fontText(o.General_TitleFont);
    if (k == QLatin1String("Tbn-x/ScaleFont")) return fontText(p.xAxis.ScaleFont);
    if (k == QLatin1String("Tbn-x/NotateEnd")) return p.xAxis.NotateEnd;
    if (k == QLatin1String("Tbn-x/TickStyle")) return QString::number(p.xAxis.TickStyle);
    if (k == QLatin1String("Tbn/KeyZoomRatio")) return QString::number(p.KeyZoomRatio);
    if (k == QLatin1String("Tbn/xScaleMeasurement")) return QString::number(p.xScaleMeasurement);
    if (k == QLatin1String("Tbn-Grid/PolarRays")) return QString::number(p.grid.PolarRays);
    if (k == QLatin1String("Tbn/RectBias")) return QString::number(p.RectBias);
    if (k == QLatin1String("Tbn/Histogram_Width")) return QString::number(o.Histogram_Width);
    // Each key used in damagedLine_data needs a line above. An unlisted key gives this same text
    // for the damaged and the absent options, so a "=missing" row would compare equal without
    // looking at any field.
    return QStringLiteral("(no such field in the test)");
}

// The bounds are tested in a form that a NaN width also fails, because each comparison with a NaN
// is false. The pen is then bounded a second time on a copy: a pen that the readers have already
// mended must come out unchanged.
void checkPenBounded(const KvPen &pen)
{
    QVERIFY(pen.widthPoints() >= 0 && pen.widthPoints() <= TbnMaxPenPoints);
    // Points are 1/72 inch and the pen's own width is in pixels of 1/96 inch, so 1.5 points must
    // be 2 pixels. The two widths must not drift apart when one of them is bounded.
    QCOMPARE(pen.widthF(), pen.widthPoints() / 72 * 96);
    QPen again = pen;
    boundPen(again, pen.widthPoints());
    QCOMPARE(again, static_cast<const QPen &>(pen)); // nothing left to mend
}

// QFont holds its size either in pixels or in points and reports -1 for the pixel size when it was
// set in points. A usable font therefore has positive pixels, or -1 pixels and positive points.
void checkFontBounded(const QFont &font)
{
    QVERIFY(font.pixelSize() > 0 || (font.pixelSize() == -1 && font.pointSizeF() > 0));
}

// Looks at many fields besides the damaged one, so that a bad value landing in a neighbouring
// field is noticed too. The fields are listed by hand: a new pen, font or colour option is checked
// only once it is added here.
void checkBounded(const KvOptionTabulon3 &o)
{
    const KvOptionPlane5 &p = o.plane;
    for (const KvOptionAxis *a : {&p.xAxis, &p.yAxis, &p.sAxis}) {
        checkPenBounded(a->AxisPen);
        checkPenBounded(a->MajorTickPen);
        checkPenBounded(a->MinorTickPen);
        checkFontBounded(a->ScaleFont);
        checkFontBounded(a->NotateEndFont);
        checkFontBounded(a->NotateMidFont);
    }
    for (const KvPen *pen : {&p.grid.xGridMajorPen, &p.grid.xGridMinorPen, &p.grid.yGridMajorPen,
                             &p.grid.yGridMinorPen, &p.ShowOriginPen, &p.TriGraph_GridPen})
        checkPenBounded(*pen);
    // The pens of all data sets are checked, though the damaged lines name data set 0 only.
    for (const KvOptionDataSet &ds : o.dataSets)
        checkPenBounded(ds.dsPen);
    for (const QColor &c : {p.BackgroundColor, p.grid.MinorDotColor, p.grid.MajorDotColor,
                            o.General_TitleFont_Color, o.dataSets[0].HighlightLineColor})
        QVERIFY(c.isValid());
    checkFontBounded(o.General_TitleFont);
    checkFontBounded(o.General_LegendFont);
    checkFontBounded(o.StemLeaf_Font);
    // isfinite turns down both NaN and the infinities; a width read from "-inf" has to have been
    // replaced by now.
    QVERIFY(std::isfinite(o.Histogram_Width) && std::isfinite(o.Histogram_StartGroups));
}

// A page with data drawn with the options, as the window shows a new page.
void drawPage(const KvOptionTabulon3 &options, int graphType)
{
    TabulonWidget page(true, true, 1.0);
    page.resize(400, 300);
    TabulonData3 &doc = *page.document();
    // Rows 1 to 8 are filled: x runs from -3 to 7.5 in steps of 1.5 and y holds the squares 0 to
    // 49, so the data lie on both sides of x = 0.
    for (int r = 0; r < 8; ++r) {
        doc.columns[0].setValue(r + 1, r * 1.5 - 3);
        doc.columns[1].setValue(r + 1, r * r);
    }
    // The whole options are replaced first; the settings below must follow, or this assignment
    // would overwrite them.
    doc.options = options;
    doc.options.title = QStringLiteral("Marks");
    doc.options.General_ShowLegend = true;
    // damagedLine draws each set of options twice, so the grid is asked for once in polar form,
    // with the scattergraph, and once without it, with the bar graph.
    doc.options.plane.grid.UsePolarGrid = graphType == TbnGraphType::scattergraph;
    doc.options.plane.ShowOriginStyle = 2;
    KvOptionDataSet &ds = doc.options.dataSets[0];
    ds.graphType = graphType;
    // These are the two columns filled above, by index.
    ds.columns[0] = 0;
    ds.columns[1] = 1;
    doc.fixColumnTypes();
    page.updateAll();
    // Drawn at two zooms onto an image of fixed size, so that pens and fonts are also used
    // enlarged.
    for (double zoom : {1.0, 2.5}) {
        page.setZoom(zoom);
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // The cast reaches QWidget::render, which takes a paint device; the page's own render
        // takes a painter. The picture is not compared with anything: the test is that drawing
        // comes to an end.
        static_cast<QWidget &>(page).render(&image);
    }
}

// resetToDefaults takes its values from the settings file where the file has them, so a test must
// write the file before it calls this.
KvOptionTabulon3 readOptions()
{
    KvOptionTabulon3 o;
    o.resetToDefaults();
    return o;
}

} // namespace

class TestHostileSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and before each data row, so no row sees the
    // settings of the one before it.
    void init() { TbnTest::clearSettings(); }

    // One damaged line among good ones: the options read, the damaged key takes what an
    // absent key gives (or its bounded value), the other keys of its section still read,
    // and a page draws with all of it.
    void damagedLine_data()
    {
        // The expected text has three forms: "=missing" asks for what an absent key gives, any
        // other text is compared as it stands, and an empty one leaves only the general bounds to
        // be checked.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected"); // "=missing": as with no such key

        const QString missing = QStringLiteral("=missing");
        QTest::newRow("serialised pen, huge dash count") << "Tbn-x" << "AxisPen" << hugeDashCountPen() << missing;
        QTest::newRow("serialised pen, huge dash count, data set")
                << "Tbn - DataSet 0" << "dsPen" << hugeDashCountPen() << missing;
        QTest::newRow("serialised pen, width not a number") << "Tbn-Grid" << "xGridMajorPen" << nanWidthPen() << missing;
        // mid(1) drops the leading '@' and an escape for the same character takes its place: hex
        // 40 is '@', and so is octal 100 in the row below.
        QTest::newRow("serialised pen behind a hex escape")
                << "Tbn" << "ShowOriginPen" << "\\x40" + hugeDashCountPen().mid(1) << missing;
        QTest::newRow("serialised pen behind an octal escape")
                << "Tbn" << "ShowOriginPen" << "\\100" + hugeDashCountPen().mid(1) << missing;
        // A hex escape takes all the digits that follow. 0x10040 does not fit a 16-bit QChar,
        // which keeps the low half, 0x0040, and that is '@' again.
        QTest::newRow("serialised pen behind a long hex escape")
                << "Tbn" << "ShowOriginPen" << "\\x10040" + hugeDashCountPen().mid(1) << missing;
        QTest::newRow("serialised pen, quoted") << "Tbn-x" << "AxisPen" << "\"" + hugeDashCountPen() + "\"" << missing;
        QTest::newRow("serialised pen, later in a list")
                << "Tbn-x" << "AxisPen" << "1pt, " + hugeDashCountPen() << missing;
        // "@Variant(" is 9 characters, which mid(9) cuts off. QSettings skips an escape it does
        // not know, such as \z, so the text put in front still reads as "@Variant(".
        QTest::newRow("serialised pen, skipped escape inside")
                << "Tbn-x" << "AxisPen" << "@\\zVariant(" + hugeDashCountPen().mid(9) << missing;
        // Dash lengths count in pen widths. 20 points are 26.67 pixels, so a dash of 1e307 comes
        // to about 2.7e308, beyond the largest double, 1.8e308. Only the dashes are given up: the
        // pen turns solid and keeps its width, cap, join and colour.
        QTest::newRow("text pen, huge dash at a wide pen")
                << "Tbn-x" << "AxisPen" << QByteArray("\"20pt;custom;flat;miter;#ff0000;1e307 1\"")
                << "20pt;solid;flat;miter;#ff0000";
        // 1e10 = 6 * 1666666666 + 4
        QTest::newRow("text pen, huge offset")
                << "Tbn-y" << "MajorTickPen" << QByteArray("\"2pt;custom;round;round;#00ff00;4 2;1e10\"")
                << "2pt;custom;round;round;#00ff00;4 2;4";
        // The whole pattern is 1e-9 pen widths long, so an offset of 1000 lies a million million
        // patterns in. The pen is expected solid, with pattern and offset gone.
        QTest::newRow("text pen, tiny dashes, large offset")
                << "Tbn-y" << "MajorTickPen" << QByteArray("\"25pt;custom;square;bevel;#000000;0 0 0 1e-9;1000\"")
                << "25pt;solid;square;bevel;#000000";
        QTest::newRow("text pen, huge negative dash")
                << "Tbn-y" << "MajorTickPen" << QByteArray("\"2pt;custom;flat;bevel;#00ff00;-4e300 2\"")
                << "2pt;solid;flat;bevel;#00ff00";
        // A width beyond either end moves to the nearest bound, 25pt here and 0pt in the next row,
        // and the rest of the pen is kept. A NaN has no nearest bound, so there the whole pen
        // counts as absent.
        QTest::newRow("text pen, enormous width")
                << "Tbn-Grid" << "xGridMajorPen" << QByteArray("\"1e300pt;dash;flat;miter;#0000ff\"")
                << "25pt;dash;flat;miter;#0000ff";
        QTest::newRow("text pen, negative width")
                << "Tbn-Grid" << "xGridMajorPen" << QByteArray("\"-3pt;dot;flat;miter;#0000ff\"")
                << "0pt;dot;flat;miter;#0000ff";
        QTest::newRow("text pen, width not a number")
                << "Tbn-x" << "AxisPen" << QByteArray("\"nanpt;solid;flat;miter;#0000ff\"") << missing;
        QTest::newRow("text pen, unknown style")
                << "Tbn-x" << "AxisPen" << QByteArray("\"1pt;wiggly;flat;miter;#0000ff\"") << missing;
        // 500 entries make the reader refuse the whole pen, colour and width included, unlike a
        // single dash of impossible length, which only turns the pen solid.
        QTest::newRow("text pen, too many dashes")
                << "Tbn-x" << "AxisPen" << "\"1pt;custom;flat;miter;#0000ff;" + QByteArray("1 ").repeated(500) + "\"" << missing;
        QTest::newRow("number where a pen belongs") << "Tbn-x" << "AxisPen" << QByteArray("5") << missing;
        QTest::newRow("bytes where a pen belongs") << "Tbn-x" << "AxisPen" << QByteArray("@ByteArray(xyz)") << missing;
        QTest::newRow("number where a brush belongs") << "Tbn - DataSet 0" << "dsBrush" << QByteArray("5") << missing;
        QTest::newRow("serialised pen where a brush belongs")
                << "Tbn - DataSet 0" << "dsBrush" << hugeDashCountPen() << missing;
        QTest::newRow("text brush, unknown style")
                << "Tbn - DataSet 0" << "dsBrush" << QByteArray("\"texture;#ff0000\"") << missing;
        QTest::newRow("text brush") << "Tbn - DataSet 0" << "dsBrush" << QByteArray("\"cross;#ff0000\"") << "cross;#ff0000";
        QTest::newRow("serialised colour of no kind")
                << "Tbn - DataSet 0" << "HighlightLineColor" << badSpecColour() << missing;
        QTest::newRow("colour text unreadable") << "Tbn-Grid" << "MinorDotColor" << QByteArray("#zzzzzz") << missing;
        QTest::newRow("number where a colour belongs") << "Tbn" << "BackgroundColor" << QByteArray("12") << missing;
        QTest::newRow("colour text with alpha") << "Tbn" << "BackgroundColor" << QByteArray("#80ff0000") << "#80ff0000";
        QTest::newRow("serialised font of absurd size") << "Tbn" << "General_TitleFont" << absurdFont() << missing;
        // No exact size is laid down for the two damaged text fonts: the expected text is empty,
        // so they have to pass checkFontBounded and draw, no more.
        QTest::newRow("text font of absurd points")
                << "Tbn-x" << "ScaleFont" << QByteArray("\"Arial;1e9pt;50;\"") << QString();
        QTest::newRow("text font of negative pixels")
                << "Tbn-x" << "ScaleFont" << QByteArray("\"Arial;-5px;50;italic\"") << QString();
        QTest::newRow("text font") << "Tbn-x" << "ScaleFont" << QByteArray("\"Arial;14px;75;italic\"") << "Arial;14px;75;italic";
        QTest::newRow("number where a text belongs") << "Tbn-x" << "NotateEnd" << QByteArray("5") << "5";
        // Numbers differ from pens and colours: unreadable text, or a list, gives 0 for these keys
        // and not the absent key's value.
        QTest::newRow("text where a number belongs") << "Tbn-x" << "TickStyle" << QByteArray("abc") << "0";
        QTest::newRow("list where a number belongs") << "Tbn-Grid" << "PolarRays" << QByteArray("1, 2, 3") << "0";
        // A readable number that is too large is brought down to the upper bound, 72 rays.
        QTest::newRow("number out of bounds") << "Tbn-Grid" << "PolarRays" << QByteArray("100000") << "72";
        // These reals must end as finite numbers: the two bounded ones come out as 1.01 and 1e-12,
        // and the one without bounds as 0.
        QTest::newRow("real not a number") << "Tbn" << "KeyZoomRatio" << QByteArray("nan") << "1.01";
        QTest::newRow("real infinite") << "Tbn" << "xScaleMeasurement" << QByteArray("inf") << "1e-12";
        QTest::newRow("unbounded real infinite") << "Tbn" << "Histogram_Width" << QByteArray("-inf") << "0";
        QTest::newRow("flag unreadable") << "Tbn" << "RectBias" << QByteArray("perhaps") << missing;
    }
    void damagedLine()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);

        // Read while there are no settings, just after init has cleared them. Moved below
        // writeSettingsFile, it would hold the damaged values and each "=missing" comparison would
        // pass by itself.
        const KvOptionTabulon3 absent = readOptions();
        QByteArray ini = "[Tbn]\nGeneral_ShowLegend=true\n";
        QByteArray escapedSection = section.toLatin1();
        // The INI format writes a blank in a section name as %20, so "Tbn - DataSet 0" becomes
        // "Tbn%20-%20DataSet%200".
        escapedSection.replace(' ', "%20");
        // The damaged line stands between good ones: the legend flag before it, and a key of its
        // own section and another section after it. For rows in Tbn or Tbn-y the same section
        // header appears twice, and QSettings merges the two.
        ini += "[" + escapedSection + "]\n" + key.toLatin1() + "=" + value + "\nZ_after=1\n";
        ini += "[Tbn-y]\nNotateEnd=Height\n";
        writeSettingsFile(ini);

        const KvOptionTabulon3 o = readOptions();
        QVERIFY(o.General_ShowLegend);
        // This key comes last in the file, so it reads correctly only if the damaged line has not
        // swallowed or ended the rest.
        QCOMPARE(o.plane.yAxis.NotateEnd, QStringLiteral("Height"));
        if (expected == QLatin1String("=missing"))
            QCOMPARE(fieldText(o, section, key), fieldText(absent, section, key));
        else if (!expected.isEmpty())
            QCOMPARE(fieldText(o, section, key), expected);
        checkBounded(o);
        // The file is not rewritten by reading it.
        QCOMPARE(readSettingsFile(), ini);
        drawPage(o, TbnGraphType::scattergraph);
        drawPage(o, TbnGraphType::barGraph);
    }

    // Options written and read back: pens, brushes, colours and fonts come back as they
    // were, from plain texts in the file.
    void roundTrip()
    {
        KvOptionTabulon3 o = readOptions();
        KvPen pen;
        // 1.5 points are 1.5 / 72 * 96 = 2 pixels, the width checked after reading back.
        pen.setWidthPoints(1.5);
        pen.setColor(QColor(10, 20, 30, 128));
        pen.setDashPattern({4, 2, 1, 2});
        pen.setDashOffset(1);
        pen.setCapStyle(Qt::RoundCap);
        o.plane.xAxis.AxisPen = pen;
        o.plane.BackgroundColor = QColor(1, 2, 3);
        // Data set 3 and not the first, so the data set's number has to survive in the section
        // name as well.
        o.dataSets[3].dsBrush = QBrush(QColor(4, 5, 6), Qt::Dense3Pattern);
        QFont font(QStringLiteral("Times New Roman"));
        // Half a point would be lost if the size were stored as a whole number.
        font.setPointSizeF(17.5);
        font.setItalic(true);
        font.setBold(true);
        o.General_TitleFont = font;
        o.writeSettings(QStringLiteral("Tbn"));
        const QByteArray file = readSettingsFile();
        QVERIFY(!file.contains("@Variant"));
        // The fields are width, style, cap, join, colour, dashes and offset. The colour is written
        // alpha first: 128, 10, 20, 30 give #800a141e. The join was never set, so it is QPen's own
        // default, bevel.
        QVERIFY(file.contains("1.5pt;custom;round;bevel;#800a141e;4 2 1 2;1"));

        const KvOptionTabulon3 r = readOptions();
        QCOMPARE(penText(r.plane.xAxis.AxisPen), penText(pen));
        QCOMPARE(r.plane.xAxis.AxisPen.widthF(), 2.0);
        QCOMPARE(r.plane.xAxis.AxisPen.dashOffset(), 1.0);
        QCOMPARE(r.plane.BackgroundColor, QColor(1, 2, 3));
        QCOMPARE(r.dataSets[3].dsBrush, o.dataSets[3].dsBrush);
        QCOMPARE(r.General_TitleFont.family(), font.family());
        QCOMPARE(r.General_TitleFont.pointSizeF(), 17.5);
        QVERIFY(r.General_TitleFont.italic());
        QVERIFY(r.General_TitleFont.bold());
    }

    // A file left by an older version, pens stored serialised: it reads (those keys as
    // absent), stays as it is, and the next write of the settings replaces them.
    void olderFileReplacedOnWrite()
    {
        const QByteArray ini = "[Tbn]\nGeneral_ShowLegend=true\nShowOriginPen=" + hugeDashCountPen()
                + "\n[Tbn-x]\nAxisPen=" + nanWidthPen() + "\nNotateEnd=t\n";
        writeSettingsFile(ini);
        KvOptionTabulon3 o = readOptions();
        QVERIFY(o.General_ShowLegend);
        QCOMPARE(o.plane.xAxis.NotateEnd, QStringLiteral("t"));
        QCOMPARE(readSettingsFile(), ini);
        // The options written are the ones just read, in which the two unreadable pens already
        // hold the values of absent keys.
        o.writeSettings(QStringLiteral("Tbn"));
        const QByteArray written = readSettingsFile();
        // Searched without the '@', so that a leftover "_Variant(" from the defusing would be
        // found as well.
        QVERIFY(!written.contains("Variant"));
        QVERIFY(written.contains("ShowOriginPen=\"0.5pt;solid;square;bevel;#000000\""));
        QVERIFY(readOptions().General_ShowLegend);
    }

    // The defusing itself: what Qt would decode from its binary form (a text that starts
    // with "@Variant(" or "@DateTime(", in that case, and ends with ')') becomes plain
    // text, the '@' or the escape that makes it turned into '_'; all else stays byte for
    // byte, a colour in that form included.
    void defuse_data()
    {
        // The texts are C++ literals: a doubled backslash here is a single one in the settings
        // text, and four are an escaped backslash.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QByteArray("[a]\nb=1pt;solid\nc=@ByteArray(x)\n") << QByteArray("[a]\nb=1pt;solid\nc=@ByteArray(x)\n");
        QTest::newRow("variant") << QByteArray("b=@Variant(\\0)\n") << QByteArray("b=_Variant(\\0)\n");
        QTest::newRow("date") << QByteArray("b=@DateTime(\\0)\n") << QByteArray("b=_DateTime(\\0)\n");
        QTest::newRow("hex") << QByteArray("b=\\x40Variant(\\0)\n") << QByteArray("b=_Variant(\\0)\n");
        QTest::newRow("octal") << QByteArray("b=\\100Variant(\\0)\n") << QByteArray("b=_Variant(\\0)\n");
        QTest::newRow("lower case") << QByteArray("b=\\100variant(\\0)\nc=@dateTime(x)\n")
                                    << QByteArray("b=\\100variant(\\0)\nc=@dateTime(x)\n");
        // Quotes may open and close in the middle of a value without ending it, so the name is
        // recognised across the closing quote, which stays where it is.
        QTest::newRow("quoted") << QByteArray("b=\"@Vari\"ant(x)\n") << QByteArray("b=\"_Vari\"ant(x)\n");
        QTest::newRow("after blanks and quotes") << QByteArray("b=  \"\"@Variant(x)\n") << QByteArray("b=  \"\"_Variant(x)\n");
        // QSettings doubles a leading '@' to store it as plain text, so "@@Variant(" is already
        // harmless and stays.
        QTest::newRow("escaped at sign text") << QByteArray("b=@@Variant(x)\n") << QByteArray("b=@@Variant(x)\n");
        QTest::newRow("after other text") << QByteArray("b=mail@Variant(x)\n") << QByteArray("b=mail@Variant(x)\n");
        // The settings text has two backslashes, an escaped backslash, so the x40 after it is
        // ordinary text and no escape for '@'.
        QTest::newRow("escaped backslash before x40") << QByteArray("b=\\\\x40Variant(x)\n") << QByteArray("b=\\\\x40Variant(x)\n");
        QTest::newRow("escaped at sign") << QByteArray("b=\\@Variant(x)\n") << QByteArray("b=\\@Variant(x)\n");
        QTest::newRow("escaped backslash before at sign") << QByteArray("b=\\\\@Variant(x)\n")
                                                          << QByteArray("b=\\\\@Variant(x)\n");
        // Octal 151 is 'i', so the name reads as Variant once unescaped. Only the '@' is replaced;
        // the escape inside the name is kept.
        QTest::newRow("escape inside the name") << QByteArray("b=@Var\\151ant(x)\n") << QByteArray("b=_Var\\151ant(x)\n");
        QTest::newRow("long hex") << QByteArray("b=\\x10040Variant(x)\n") << QByteArray("b=_Variant(x)\n");
        // A backslash at the end of a line continues the value on the next one, so the name has to
        // be followed across the line break.
        QTest::newRow("continued name") << QByteArray("b=@Vari\\\nant(x)\n") << QByteArray("b=_Vari\\\nant(x)\n");
        // Without a closing bracket neither value has the binary form. The second also stops at
        // the very end of the text, with no line break to end the search.
        QTest::newRow("not closed") << QByteArray("b=@Variant(x\nc=@Variant") << QByteArray("b=@Variant(x\nc=@Variant");
        // Each item of a list is judged by its own start: the second is changed, while the third,
        // with its doubled '@', is not.
        QTest::newRow("in a list") << QByteArray("b=1, @Variant(\\0), @@Variant(x)\n")
                                   << QByteArray("b=1, _Variant(\\0), @@Variant(x)\n");
        QTest::newRow("in a key") << QByteArray("[@Variant(x)]\nk@DateTime(x)=1\n")
                                  << QByteArray("[@Variant(x)]\nk@DateTime(x)=1\n");
        QTest::newRow("a colour") << QByteArray("b=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\xff\\xff\\0\\0\\0\\0\\0\\0)\n")
                                  << QByteArray("b=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\xff\\xff\\0\\0\\0\\0\\0\\0)\n");
    }
    void defuse()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, expected);
        QCOMPARE(tbnDefuseSettingsText(ini), expected);
    }
};

QTEST_MAIN(TestHostileSettings)
#include "tst_hostilesettings.moc"
