// The plane options record: presets, copying, placement, and its three ways of being
// stored (settings, document stream, the raw record of old documents).
#include <QtTest>
#include <functional>

#include "kvoptionplane5.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "tbnnumeric.h"
#include "tbntestsupport.h"

// Checks an options record made of a plane, three axes and a grid by storing it, reading it back
// and comparing fields, stream positions and bytes. The write...Block helpers lay out the stream
// format field by field for a chosen version, while Le, oldAxis and oldGrid build the packed bytes
// of the older record; Reader hands either kind to the reading code. The field order in these
// helpers is the stored format itself, so it must match what the record reads. Slots that read
// often start from a different preset, so that a field left unread shows. Stored settings are
// shared state and are cleared before each slot.
static QByteArray written(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The version decides how Qt lays out pens, fonts and colours, so it is set before the first
    // write and has to equal the one in Reader.
    out.setVersion(QDataStream::Qt_4_6);
    write(out);
    return bytes;
}

struct Reader
{
    // Members are initialised in the order they are declared, so bytes must stay above in, which
    // is built from it.
    explicit Reader(const QByteArray &b) : bytes(b), in(bytes) { in.setVersion(QDataStream::Qt_4_6); }
    QByteArray bytes;
    QDataStream in;
};

// The axis block as laid out field by field, for any version (pens as plain QPen in 4).
static void writeAxisBlock(QDataStream &o, const KvOptionAxis &a, quint8 v)
{
    // The cast picks Qt's own QPen operator. Without it the KvPen overload would be chosen and the
    // block would not have the version 4 layout.
    const auto pen = [&](const KvPen &p) {
        if (v == 4)
            o << static_cast<const QPen &>(p);
        else
            o << p;
    };
    // The version is a quint8 and takes one byte. The qint32 casts pin the width of each integer,
    // whatever type the field has.
    o << v << a.NotateEnd << a.NotateMid << a.NotateEndEqn << a.NotateMidEqn << a.NotateMidFont << a.ScaleFont
      << a.NotateEndFont << a.AutoMin << a.AutoMax << a.Max << a.Min << a.AutoMajor << a.AutoMinor << a.Major
      << a.Minor << qint32(a.TickStyle) << qint32(a.AxisPipSize) << a.ShowNegativeArrow << a.ShowPositiveArrow
      << a.ExpandScaleForArrows << qint32(a.ArrowSize) << a.ArrowRatio << qint32(a.ArrowType)
      << a.AllowBreakScale << qint32(a.BreakType) << qint32(a.BreakWidth) << qint32(a.BreakHeight)
      << qint32(a.StandardGap) << qint32(a.ScaleGap) << a.LogScale << a.ShowAxis << a.ShowTicks << a.ShowScale;
    pen(a.AxisPen);
    pen(a.MinorTickPen);
    pen(a.MajorTickPen);
    o << a.BlankUnderScale << a.ShowZero << a.RotateNotations << a.RotateScale << qint32(a.AxisType)
      << a.LabelTickLocation << a.ShowTickAtZero << a.LargeGrid << a.ShowAsTime << a.Use24HourTime
      << a.ShowSeconds << a.DetectAngleCues << a.NotateEndAlt;
    // Later versions only append to the end. The body above is written for any version, even 3, so
    // a test can see that a reader stops after the version byte.
    if (v > 5)
        o << a.reversed;
    if (v > 6)
        o << a.restrictGraphToGrid;
}

static void writeGridBlock(QDataStream &o, const KvOptionGrid &g, quint8 v)
{
    // Here plain pens belong to version 2, not 4: axis, grid and plane blocks count their versions
    // separately.
    const auto pen = [&](const KvPen &p) {
        if (v == 2)
            o << static_cast<const QPen &>(p);
        else
            o << p;
    };
    o << v << g.ShowGrid << g.ShowGridDots << g.UsePolarGrid << qint32(g.PolarRays);
    pen(g.xGridMajorPen);
    pen(g.xGridMinorPen);
    pen(g.yGridMajorPen);
    pen(g.yGridMinorPen);
    o << qint32(g.MinorDot) << qint32(g.MajorDot) << g.MinorDotColor << g.MajorDotColor << qint32(g.MinorDotSize)
      << qint32(g.MajorDotSize);
    // The z pens need no switch, as this tail starts at version 4, after the change of pen format.
    if (v > 3)
        o << g.zGridMajorPen << g.zGridMinorPen << g.showGridxy << g.showGridyz << g.showGridxz;
}

static void writePlaneBlock(QDataStream &o, const KvOptionPlane5 &p, quint8 v)
{
    // The switch reaches just the origin pen and the TriGraph pen. The pens of axes and grid
    // follow the versions of their own blocks.
    const auto pen = [&](const KvPen &kp) {
        if (v == 2)
            o << static_cast<const QPen &>(kp);
        else
            o << kp;
    };
    o << QStringLiteral("KvOptionPlane5") << v;
    // The nested blocks stay at versions 7 and 4 whatever v is, so a version 2 plane still holds
    // axis and grid pens in the newer format.
    writeAxisBlock(o, p.xAxis, 7);
    writeAxisBlock(o, p.yAxis, 7);
    writeAxisBlock(o, p.sAxis, 7);
    writeGridBlock(o, p.grid, 4);
    o << qint32(p.ShowOriginStyle) << qint32(p.ShowOriginRadius);
    pen(p.ShowOriginPen);
    o << qint32(p.StandardGap) << qint32(p.AngleSystem) << qint32(p.ScaleRestriction) << p.xScaleMeasurement
      << p.yScaleMeasurement << p.RectBias << p.KeyZoomRatio << p.FillBackground << p.BackgroundColor
      << p.UseSupplementaryAxis;
    pen(p.TriGraph_GridPen);
    // The closing tag is the opening one between slashes, again a QString with a length in front.
    o << p.TriGraph_A << p.TriGraph_B << p.TriGraph_C << QStringLiteral("/KvOptionPlane5/");
}

// Little-endian bytes of the old raw records.
struct Le
{
    QByteArray b;
    // A string is one length byte followed by its characters, with no terminator, so it can hold
    // at most 255 of them.
    Le &str(const QByteArray &s)
    {
        b.append(char(s.size()));
        b.append(s);
        return *this;
    }
    Le &i16(quint16 v) { return raw(&v, 2); }
    Le &i32(qint32 v) { return raw(&v, 4); }
    Le &b8(bool v)
    {
        b.append(char(v ? 1 : 0));
        return *this;
    }
    Le &dbl(double v) { return raw(&v, 8); }
    // A colour takes four bytes, red first, with a zero at the end.
    Le &rgb(int r, int g, int bl)
    {
        b.append(char(r));
        b.append(char(g));
        b.append(char(bl));
        b.append(char(0));
        return *this;
    }
    // A font takes 52 bytes: two integers, the italic byte with 3 bytes of padding, 32 for the
    // name, the colour and the size. The colour is fixed at (1, 2, 3), which the axis test looks
    // for in scaleColor.
    Le &font(qint32 weight, bool italic, const QByteArray &face, qint32 size)
    {
        i32(0).i32(weight);
        b.append(char(italic ? 1 : 0));
        b.append(QByteArray(3, '\0'));
        QByteArray f = face;
        // The name is filled up with zeros to 32 bytes, so a face passed in must not be longer
        // than that.
        f.append(QByteArray(32 - f.size(), '\0'));
        b.append(f);
        return rgb(1, 2, 3).i32(size);
    }
    // A pen takes 20 bytes. Its colour is fixed at (10, 20, 30); the width is in units of which 47
    // make one pixel in the tests' expectations.
    Le &gdiPen(qint32 style, double width) { return i32(0).i32(style).rgb(10, 20, 30).dbl(width); }
    Le &raw(const void *p, int n)
    {
        // the test machine is little-endian like the old files
        b.append(static_cast<const char *>(p), n);
        return *this;
    }
};

// Appends one axis in the old layout. The values are uneven on purpose, so that a reader which
// skips or swaps a field gives a visible difference.
static void oldAxis(Le &le, quint16 v, const QByteArray &name)
{
    le.i16(v);
    // A version 0 axis is nothing but its two version bytes.
    if (v == 0)
        return;
    le.str(name).str("mid").b8(true).b8(false);
    // The order is middle notation, scale, end notation. Sizes divide by 47: 470 gives 10 points
    // and 564 gives 12. Weight 700 reads as bold.
    le.font(700, false, "Arial", 470).font(400, false, "Arial", 470).font(400, true, "Times New Roman", 564);
    // AutoMin comes before AutoMax, but the maximum text "20" comes before the minimum "-5".
    le.b8(true).b8(false).str("20").str("-5").b8(false).b8(true).str("4").str("0.5");
    le.i32(2).i32(-30);                 // TickStyle, AxisPipSize /20
    le.b8(false).b8(true).b8(false);    // arrows, expand
    le.i32(200).dbl(3.0).i32(7);        // ArrowSize /20, ArrowRatio, ArrowType
    le.b8(false).i32(3).i32(100).i32(80).i32(100).i32(55); // break, type, w/20, h/20, gap/20, scale gap/10
    le.b8(true).b8(true).b8(false).b8(true);               // log, axis, ticks, scale
    // The pens are axis, minor tick, major tick. 0x10001 is expected as a dashed line and 0x10002
    // as a dotted one; the width 94 is 2 pixels.
    le.gdiPen(0x10001, 47).gdiPen(0, 94).gdiPen(0x10002, 47);
    le.b8(true).b8(true).b8(false).b8(false).i32(2);       // blank, zero, rotate x2, AxisType
    // Six flags from LabelTickLocation to ShowSeconds. Just the first is false.
    le.b8(false).b8(true).b8(true).b8(true).b8(true).b8(true);
    // Version 2 adds the DetectAngleCues flag and version 3 the alternative end notation, so a
    // version 1 axis ends here.
    if (v > 1)
        le.b8(true);
    if (v > 2)
        le.str("Alt");
}

// The number of rays is a parameter so that a test can pass an absurd count.
static void oldGrid(Le &le, qint32 rays)
{
    le.i16(1).b8(false).b8(true).b8(true).i32(rays);
    le.gdiPen(0, 47).gdiPen(0x10002, 47).gdiPen(0, 94).gdiPen(0, 47);
    // The last two are dot sizes in twentieths: 100 / 20 = 5 for the minor dots and 60 / 20 = 3
    // for the major ones.
    le.i32(4).i32(5).rgb(1, 2, 3).rgb(4, 5, 6).i32(100).i32(60);
}

class TestOptionPlane : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init before each test function and each data row, so values stored by one slot
    // cannot reach the next. settingsMissingKeys depends on this.
    void init() { TbnTest::clearSettings(); }

    // ------------------------------------------------------------- presets

    void presetPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("yType");
        QTest::addColumn<QString>("xRange");
        QTest::addColumn<QString>("yRange");
        QTest::addColumn<bool>("autoRange");
        QTest::addColumn<bool>("supplementary");
        QTest::newRow("0") << 0 << 2 << "-10..10" << "-10..10" << false << false;
        QTest::newRow("1") << 1 << 0 << "-10..10" << "-10..10" << false << false;
        QTest::newRow("2") << 2 << 0 << "-10..10" << "-10..10" << false << false;
        // Kinds 3 and 4 are the ones with automatic limits; the range texts are filled in all the
        // same.
        QTest::newRow("3") << 3 << 2 << "-4..4" << "0..0.5" << true << false;
        QTest::newRow("4") << 4 << 2 << "0..10" << "0..10" << true << false;
        QTest::newRow("5") << 5 << 3 << "0..10" << "0..10" << false << true;
        // A kind without a preset of its own gives the same results as kinds 1 and 2.
        QTest::newRow("9") << 9 << 0 << "-10..10" << "-10..10" << false << false;
    }
    void presetPerKind()
    {
        QFETCH(int, kind);
        QFETCH(int, yType);
        QFETCH(QString, xRange);
        QFETCH(QString, yRange);
        QFETCH(bool, autoRange);
        QFETCH(bool, supplementary);
        KvOptionPlane5 p;
        // The flag must be false on a new record, or the check after setDefaults would prove
        // nothing.
        QVERIFY(!p.defaultsApplied);
        p.setDefaults(kind, QStringLiteral("Tbn"));
        QVERIFY(p.defaultsApplied);
        QCOMPARE(p.xAxis.AxisType, 1);
        QCOMPARE(p.yAxis.AxisType, yType);
        // The supplementary axis gets a type in kind 5 alone; otherwise it stays at 0.
        QCOMPARE(p.sAxis.AxisType, kind == 5 ? 4 : 0);
        QCOMPARE(p.xAxis.Min + QStringLiteral("..") + p.xAxis.Max, xRange);
        QCOMPARE(p.yAxis.Min + QStringLiteral("..") + p.yAxis.Max, yRange);
        // One flag from each axis stands for the automatic range, AutoMax for x and AutoMin for y.
        QCOMPARE(p.xAxis.AutoMax, autoRange);
        QCOMPARE(p.yAxis.AutoMin, autoRange);
        QCOMPARE(p.UseSupplementaryAxis, supplementary);

        // What every kind shares.
        QCOMPARE(p.xAxis.NotateEnd, QStringLiteral("x"));
        QCOMPARE(p.xAxis.NotateEndAlt, QStringLiteral("Re(z)"));
        QCOMPARE(p.yAxis.NotateEnd, QStringLiteral("y"));
        QCOMPARE(p.yAxis.NotateEndAlt, QStringLiteral("Im(z)"));
        // The s axis takes the notation "x", not its own letter.
        QCOMPARE(p.sAxis.NotateEnd, QStringLiteral("x"));
        QCOMPARE(p.ShowOriginStyle, 1);
        QCOMPARE(p.ShowOriginRadius, 5);
        QCOMPARE(p.ShowOriginPen.widthText(), QStringLiteral("1pt"));
        QCOMPARE(p.KeyZoomRatio, 1.33);
        QCOMPARE(p.BackgroundColor, QColor(Qt::white));
        QCOMPARE(p.TriGraph_B, QStringLiteral("B"));
        QCOMPARE(p.xScaleMeasurement, 1000.0);
        const KvOptionAxis &x = p.xAxis;
        QCOMPARE(x.AxisPen.widthPoints(), 0.75);
        QCOMPARE(x.AxisPen.style(), Qt::SolidLine);
        QCOMPARE(x.ArrowSize, 10);
        QCOMPARE(x.ArrowRatio, 2.0);
        QCOMPARE(x.Major, QStringLiteral("2"));
        QCOMPARE(x.Minor, QStringLiteral("1"));
        QVERIFY(x.NotateEndFont.italic());
        QVERIFY(!x.ScaleFont.italic());
        QCOMPARE(x.ScaleFont.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(p.grid.PolarRays, 24);
        QCOMPARE(p.grid.xGridMajorPen.color(), QColor(150, 150, 150));
        QCOMPARE(p.grid.yGridMinorPen.color(), QColor(200, 200, 200));
        QCOMPARE(p.grid.xGridMajorPen.widthPoints(), 0.5);
        QCOMPARE(p.grid.MinorDotColor, QColor(255, 0, 0));
        QCOMPARE(p.grid.MajorDotSize, 6);
    }

    void zAxisNotation()
    {
        KvOptionAxis a;
        // The axis is picked from the end of the name, so a prefix such as "Plane-" does no harm.
        // An axis named z gets no alternative notation.
        a.setDefaults(QStringLiteral("Plane-z"));
        QCOMPARE(a.NotateEnd, QStringLiteral("z"));
        QCOMPARE(a.NotateEndAlt, QString());
    }

    void kindDefaultsAreLighter()
    {
        KvOptionPlane5 p;
        p.setDefaults(0, QStringLiteral("Tbn"));
        // These values all differ from what setDefaults gave, so the checks can tell a kept field
        // from a reset one.
        p.KeyZoomRatio = 2.5;
        p.xAxis.ArrowSize = 20;
        p.xAxis.NotateEnd = QStringLiteral("t");
        p.yAxis.AxisType = 5;
        p.ScaleRestriction = 2;
        p.setKindDefaults(3, QStringLiteral("whatever"));
        QCOMPARE(p.KeyZoomRatio, 2.5);      // plane field kept
        QCOMPARE(p.xAxis.ArrowSize, 20);    // axis field kept by the light preset
        QCOMPARE(p.xAxis.NotateEnd, QStringLiteral("t"));
        QCOMPARE(p.ScaleRestriction, 0);
        QCOMPARE(p.yAxis.AxisType, 0);      // kind 3: nothing beyond the reset
        QCOMPARE(p.xAxis.Min, QStringLiteral("-10")); // no -4..4
        QCOMPARE(p.yAxis.Max, QStringLiteral("10"));
        // The light preset does touch the axis pen: 0.5 points here, against 0.75 after the full
        // setDefaults.
        QCOMPARE(p.xAxis.AxisPen.widthPoints(), 0.5);

        // Kind 4, unlike kind 3, adds to the reset: a y axis of type 2 and an automatic range
        // starting at 0.
        p.setKindDefaults(4, QString());
        QCOMPARE(p.yAxis.AxisType, 2);
        QCOMPARE(p.xAxis.Min, QStringLiteral("0"));
        QVERIFY(p.xAxis.AutoMin);
    }

    void trigAndStandard_data()
    {
        QTest::addColumn<int>("angles");
        QTest::addColumn<QString>("xMax");
        QTest::addColumn<QString>("yMax");
        QTest::newRow("degrees") << 0 << "360" << "1";
        QTest::newRow("radians") << 1 << "2pi" << "1";
        // Angle system 2 has no trigonometric range, so it gets neither 360 nor 2pi and no angle
        // cues.
        QTest::newRow("other keeps the plain plane") << 2 << "10" << "10";
    }
    void trigAndStandard()
    {
        QFETCH(int, angles);
        QFETCH(QString, xMax);
        QFETCH(QString, yMax);
        KvOptionPlane5 p;
        // Kind 4 starts with limits 0 to 10 and automatic scaling, so the trigonometric limits
        // cannot be left over from the preset.
        p.setDefaults(4, QStringLiteral("Tbn"));
        p.AngleSystem = angles;
        p.setTrigDefaults();
        QCOMPARE(p.AngleSystem, angles);
        QCOMPARE(p.xAxis.Max, xMax);
        QCOMPARE(p.yAxis.Max, yMax);
        QCOMPARE(p.xAxis.DetectAngleCues, angles < 2);
        QCOMPARE(p.yAxis.AxisType, 2);

        // Called on the plane just changed, this has to undo the trigonometric limits: x ends at
        // 10 again and y starts at -10.
        p.setStandardDefaults();
        QCOMPARE(p.xAxis.Max, QStringLiteral("10"));
        QCOMPARE(p.yAxis.Min, QStringLiteral("-10"));
        QCOMPARE(p.ScaleRestriction, 1);
    }

    // ------------------------------------------------------------- copying

    void axisCopyKeepsPlacementAndData()
    {
        KvOptionAxis source;
        source.setDefaults(QStringLiteral("y"));
        source.AxisType = 2;
        // The placement fields follow from AxisType only when applyAxisType is called; setting the
        // type alone does not change them.
        source.applyAxisType();
        source.categoryLabels = QStringList({QStringLiteral("a"), QStringLiteral("b")});
        source.categoryData = {1.0, 2.0};
        source.ArrowType = 9;

        KvOptionAxis target;
        target.setDefaults(QStringLiteral("x"));
        target.AxisType = 1;
        target.applyAxisType();
        target.categoryData = {7.0};
        // Assignment copies the type number but not the placement derived from it. After this,
        // target has type 2 with the placement of type 1 until applyAxisType runs again.
        target = source;
        QCOMPARE(target.ArrowType, 9);
        QCOMPARE(target.AxisType, 2);
        QCOMPARE(target.categoryLabels, source.categoryLabels);
        // The labels come from the source while the numbers stay the target's own, so the two
        // lists can differ in length after a copy: here two labels and one value.
        QCOMPARE(target.categoryData, QList<double>({7.0}));
        QCOMPARE(target.placementVertical, false); // type 1's placement stays
        QCOMPARE(target.alignmentA, int(Qt::AlignLeft | Qt::AlignTop));

        KvOptionPlane5 a, b;
        a.setDefaults(4, QStringLiteral("Tbn"));
        a.sizeFactor = 3;
        a.TriGraph_A = QStringLiteral("Sand");
        a.grid.PolarRays = 12;
        // Set before copyFrom to show that the rule for category data also holds when a whole
        // plane is copied.
        b.xAxis.categoryData = {5.0};
        b.copyFrom(a);
        QCOMPARE(b.sizeFactor, 3.0);
        QCOMPARE(b.TriGraph_A, QStringLiteral("Sand"));
        QCOMPARE(b.grid.PolarRays, 12);
        QVERIFY(b.defaultsApplied);
        QCOMPARE(b.xAxis.categoryData, QList<double>({5.0}));
        QVERIFY(!b.grid.defaultsApplied); // the grid's flag is not copied
    }

    void applyAxisType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("sides");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("c");
        QTest::addColumn<bool>("flipped");
        QTest::newRow("1") << 1 << false << true << int(Qt::AlignLeft | Qt::AlignTop) << int(Qt::AlignRight | Qt::AlignTop) << false;
        QTest::newRow("2") << 2 << true << false << int(Qt::AlignHCenter | Qt::AlignBottom) << int(Qt::AlignHCenter | Qt::AlignTop) << true;
        QTest::newRow("3") << 3 << true << false << int(Qt::AlignRight | Qt::AlignBottom) << int(Qt::AlignRight | Qt::AlignTop) << true;
        QTest::newRow("4") << 4 << true << true << int(Qt::AlignLeft | Qt::AlignBottom) << int(Qt::AlignLeft | Qt::AlignTop) << false;
        QTest::newRow("8") << 8 << true << false << int(Qt::AlignCenter) << int(Qt::AlignCenter) << true;
        // 77 and 99 are the marker values the slot puts in beforehand; finding them again proves
        // that type 6 does not write the alignments.
        QTest::newRow("6 keeps alignments") << 6 << false << true << 77 << 99 << false;
    }
    void applyAxisType()
    {
        QFETCH(int, type);
        QFETCH(bool, vertical);
        QFETCH(bool, sides);
        QFETCH(int, a);
        QFETCH(int, c);
        QFETCH(bool, flipped);
        KvOptionAxis axis;
        axis.alignmentA = 77;
        axis.alignmentC = 99;
        // Both flags start as the opposite of what is expected, so a call that did nothing would
        // fail.
        axis.placementVertical = !vertical;
        axis.placementFlipped = !flipped;
        axis.AxisType = type;
        axis.applyAxisType();
        QCOMPARE(axis.placementVertical, vertical);
        QCOMPARE(axis.placementSideA, sides);
        QCOMPARE(axis.placementSideB, sides);
        QCOMPARE(axis.alignmentA, a);
        QCOMPARE(axis.alignmentC, c);
        QCOMPARE(axis.placementFlipped, flipped);
    }

    void maximumAndRangeTexts()
    {
        KvOptionPlane5 p;
        p.setDefaults(0, QStringLiteral("Tbn"));
        p.xAxis.Max = QStringLiteral("2pi");
        // The limit is kept as text and evaluated on request, so "2pi" gives 6.283.
        QCOMPARE(p.xAxis.maximumValue(), 2 * M_PI);
        p.xAxis.setCategoryLabels(QStringList({QString()}), {1.0});
        QCOMPARE(p.xAxis.maximumValue(), 2 * M_PI); // one empty label reads Max
        // With real labels the maximum comes from the categories, here 3, and the text "2pi" is
        // passed over.
        p.xAxis.setCategoryLabels(QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
                                  {1.0, 2.0, 3.0});
        QCOMPARE(p.xAxis.maximumValue(), 3.0);
        p.yAxis.Max = QStringLiteral("lots");
        // Text that cannot be evaluated gives the missing-value marker, which callers have to test
        // for before using the result.
        QCOMPARE(p.yAxis.maximumValue(), Tbn_MISSING_VALUE);

        p.yAxis.setCategoryLabels(QStringList({QStringLiteral("z")}), {9.0});
        // The first text goes to the x minimum and the last to the y maximum. Both label lists are
        // emptied, so that the new texts count again, but the category numbers remain.
        p.setRangeTexts(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"));
        QCOMPARE(p.xAxis.Min, QStringLiteral("1"));
        QCOMPARE(p.yAxis.Max, QStringLiteral("4"));
        QVERIFY(p.xAxis.categoryLabels.isEmpty());
        QVERIFY(p.yAxis.categoryLabels.isEmpty());
        QCOMPARE(p.xAxis.categoryData, QList<double>({1.0, 2.0, 3.0}));
        QCOMPARE(p.yAxis.categoryData, QList<double>({9.0}));
    }

    // ------------------------------------------------------------- settings

    void settingsRoundTrip()
    {
        KvOptionPlane5 p;
        p.setDefaults(4, QStringLiteral("Tbn"));
        p.KeyZoomRatio = 2.5;
        p.BackgroundColor = QColor(1, 2, 3);
        p.TriGraph_GridPen.setWidthPoints(2);
        p.xAxis.NotateEnd = QStringLiteral("Mass (kg)");
        p.xAxis.ArrowRatio = 3;
        p.xAxis.AxisPen.setWidthText(QStringLiteral("1.5pt"));
        p.yAxis.LogScale = true;
        p.grid.PolarRays = 36;
        p.grid.MinorDotColor = QColor(9, 8, 7);
        // The name becomes the group for the plane's own fields. Axes and grid add a suffix to it,
        // as in Tbn-x, Tbn-s and Tbn-Grid.
        p.writeSettings(QStringLiteral("Tbn"));

        {
            // This looks at the stored keys directly, since a wrong key used for both writing and
            // reading would pass a plain round trip.
            KvSettings s;
            QCOMPARE(s.value(QStringLiteral("Tbn/KeyZoomRatio")).toDouble(), 2.5);
            QCOMPARE(s.value(QStringLiteral("Tbn-x/NotateEnd")).toString(), QStringLiteral("Mass (kg)"));
            QCOMPARE(s.value(QStringLiteral("Tbn-Grid/PolarRays")).toInt(), 36);
            QVERIFY(s.contains(QStringLiteral("Tbn-s/AxisPen")));
        }

        KvOptionPlane5 q;
        // Kind 0 has a y axis of type 0 or 2 and fixed limits depending on its preset, so AutoMin
        // read back as true below can only come from the settings.
        q.setDefaults(0, QStringLiteral("Other"));
        q.readSettings(QStringLiteral("Tbn"));
        QCOMPARE(q.KeyZoomRatio, 2.5);
        QCOMPARE(q.BackgroundColor, QColor(1, 2, 3));
        QCOMPARE(q.TriGraph_GridPen.widthPoints(), 2.0);
        QCOMPARE(q.xAxis.NotateEnd, QStringLiteral("Mass (kg)"));
        QCOMPARE(q.xAxis.ArrowRatio, 3.0);
        QCOMPARE(q.xAxis.AxisPen.widthPoints(), 1.5);
        QVERIFY(q.yAxis.LogScale);
        QCOMPARE(q.yAxis.AxisType, 2);
        QVERIFY(q.xAxis.AutoMin);
        QCOMPARE(q.grid.PolarRays, 36);
        QCOMPARE(q.grid.MinorDotColor, QColor(9, 8, 7));
    }

    void settingsMissingKeys()
    {
        KvOptionPlane5 p;
        p.setDefaults(4, QStringLiteral("Tbn"));
        p.xAxis.Max = QStringLiteral("77");
        p.xAxis.ArrowSize = 12;
        // An absent key does not mean one thing for the whole record: some fields keep their
        // current value, while others take a fallback that differs from the preset.
        p.readSettings(QStringLiteral("Tbn")); // nothing stored yet
        QCOMPARE(p.TriGraph_GridPen.widthPoints(), 0.5);
        // The preset gave 1 point, so 0.5 shows that pens fall back to a default and are not kept.
        QCOMPARE(p.ShowOriginPen.widthPoints(), 0.5);
        QCOMPARE(p.TriGraph_C, QStringLiteral("C"));
        QCOMPARE(p.KeyZoomRatio, 1.33);
        QCOMPARE(p.xAxis.Max, QStringLiteral("77"));    // current value kept
        QCOMPARE(p.xAxis.ArrowSize, 12);
        QVERIFY(p.xAxis.ShowTickAtZero);                // missing gives true
        QVERIFY(!p.xAxis.NotateEndFont.italic());        // missing gives the plain default font
        QCOMPARE(p.xAxis.AxisPen.widthPoints(), 0.5);
        // The preset had set the x axis to type 1. An absent key turns it into 0.
        QCOMPARE(p.xAxis.AxisType, 0);
        QCOMPARE(p.grid.MinorDotColor, QColor(200, 200, 200));
        // The preset value was 6. The dot colours likewise change from red to grey.
        QCOMPARE(p.grid.MajorDotSize, 3);
        QCOMPARE(p.grid.xGridMinorPen.color(), QColor(200, 200, 200));
    }

    void settingsOutOfRange()
    {
        {
            // The values are stored before the record reads them, in a scope of their own so that
            // this settings object is gone by then.
            KvSettings s;
            s.setValue(QStringLiteral("Tbn/KeyZoomRatio"), 50);
            s.setValue(QStringLiteral("Tbn/ShowOriginStyle"), -3);
            s.setValue(QStringLiteral("Tbn/xScaleMeasurement"), 1e20);
            s.setValue(QStringLiteral("Tbn/StandardGap"), QStringLiteral("lots"));
            s.setValue(QStringLiteral("Tbn-Grid/PolarRays"), 100);
            s.setValue(QStringLiteral("Tbn-Grid/MajorDotSize"), 1000);
            s.setValue(QStringLiteral("Tbn-x/ArrowRatio"), QStringLiteral("2.5"));
            s.setValue(QStringLiteral("Tbn-y/ArrowRatio"), 9.7);
            s.setValue(QStringLiteral("Tbn-x/AxisPipSize"), -5);
            s.setValue(QStringLiteral("Tbn-x/AxisType"), 99);
            // 4 is within the allowed range, so if the y axis keeps its type that is due to
            // fixedAxisType and not to bounding.
            s.setValue(QStringLiteral("Tbn-y/AxisType"), 4);
        }
        KvOptionPlane5 p;
        p.setDefaults(0, QStringLiteral("Tbn"));
        // Kind 0 has just given the y axis type 2, which is the value the flag has to protect.
        p.yAxis.fixedAxisType = true;
        p.readSettings(QStringLiteral("Tbn"));
        // Numbers are moved to the nearest limit and not replaced by the default: 50 becomes 10
        // here, 1e20 becomes 1e12 and 100 rays become 72.
        QCOMPARE(p.KeyZoomRatio, 10.0);
        QCOMPARE(p.ShowOriginStyle, 0);
        QCOMPARE(p.xScaleMeasurement, 1e12);
        QCOMPARE(p.StandardGap, 0);          // unreadable number: 0 before bounding
        QCOMPARE(p.grid.PolarRays, 72);
        QCOMPARE(p.grid.MajorDotSize, 15);
        QCOMPARE(p.xAxis.ArrowRatio, 2.0);   // a text "2.5" truncates to 2
        QCOMPARE(p.yAxis.ArrowRatio, 5.0);
        QCOMPARE(p.xAxis.AxisPipSize, 0);
        QCOMPARE(p.xAxis.AxisType, 6);
        QCOMPARE(p.yAxis.AxisType, 2);       // fixed: not taken from the settings
    }

    // ------------------------------------------------------------- document stream

    void exactBytesOfDefaultBlock()
    {
        KvOptionPlane5 p;
        p.setDefaults(4, QStringLiteral("Plane"));
        const QByteArray bytes = written([&](QDataStream &o) { o << p; });
        // The reference is built from the same record by the helpers, field by field, so a field
        // that moves or changes width in the class shows as a difference.
        const QByteArray expected = written([&](QDataStream &o) { writePlaneBlock(o, p, 3); });
        // Comparing as hex text makes a failing byte readable in the test output.
        QCOMPARE(TbnTest::toHex(bytes), TbnTest::toHex(expected));
        // The frame by hand: the tag as a QString (length 28, UTF-16 big-endian), the
        // version byte 3, then the x axis's version byte 7.
        QCOMPARE(bytes.left(4), TbnTest::hexBytes("00 00 00 1c"));
        QCOMPARE(bytes.mid(4, 4), TbnTest::hexBytes("00 4b 00 76")); // "Kv"
        // The length takes 4 bytes and the 14 characters 28, so the plane's version byte is at
        // offset 32, with the x axis block right after it.
        QCOMPARE(bytes.mid(32, 2), TbnTest::hexBytes("03 07"));
        // The closing tag has 16 characters, so its length is 32, hex 20, and together with the
        // length field it fills the last 36 bytes.
        const QByteArray closing = TbnTest::hexBytes("00 00 00 20 00 2f 00 4b");
        QCOMPARE(bytes.right(36).left(8), closing);
    }

    void streamRoundTrip()
    {
        KvOptionPlane5 p;
        p.setDefaults(5, QStringLiteral("Tbn"));
        p.xAxis.reversed = true;
        p.yAxis.restrictGraphToGrid = true;
        p.xAxis.NotateEndAlt = QStringLiteral("t");
        p.xAxis.ArrowRatio = 1.25;
        p.grid.showGridxz = true;
        p.grid.zGridMajorPen.setWidthPoints(3);
        p.ShowOriginPen.setWidthText(QStringLiteral("2mm"));
        p.FillBackground = true;
        p.TriGraph_C = QStringLiteral("Clay");
        p.sizeFactor = 4; // not stored
        p.xAxis.notateEndColor = Qt::red; // not stored

        const QByteArray bytes = written([&](QDataStream &o) { o << p; });
        Reader r(bytes);
        KvOptionPlane5 q;
        // A plane of kind 0 differs from the stored kind 5 in its axis types and the supplementary
        // flag, so these must come out of the stream.
        q.setDefaults(0, QStringLiteral("Tbn"));
        r.in >> q;
        QCOMPARE(r.in.status(), QDataStream::Ok);
        // Reaching the end exactly shows that reader and writer agree on the length. A surplus
        // would shift whatever follows in a document.
        QVERIFY(r.in.atEnd());
        QVERIFY(q.xAxis.reversed);
        QVERIFY(q.yAxis.restrictGraphToGrid);
        QCOMPARE(q.xAxis.NotateEndAlt, QStringLiteral("t"));
        QCOMPARE(q.xAxis.ArrowRatio, 1.25);
        QCOMPARE(q.sAxis.AxisType, 4);
        QCOMPARE(q.yAxis.AxisType, 3);
        QVERIFY(q.grid.showGridxz);
        QCOMPARE(q.grid.zGridMajorPen.widthPoints(), 3.0);
        QCOMPARE(q.ShowOriginPen.widthText(), QStringLiteral("2mm"));
        QVERIFY(q.FillBackground);
        QVERIFY(q.UseSupplementaryAxis);
        QCOMPARE(q.TriGraph_C, QStringLiteral("Clay"));
        // The two fields that are not stored have their default values here, not the 4 and the red
        // of the source.
        QCOMPARE(q.sizeFactor, 1.0);
        QCOMPARE(q.xAxis.notateEndColor, QColor(Qt::black));
        // Written again, it gives the same bytes.
        QCOMPARE(written([&](QDataStream &o) { o << q; }), bytes);
    }

    void otherTagLeavesRecord()
    {
        // The tag differs in its last character. One version byte and a four-byte integer follow,
        // which are the 5 bytes left over.
        const QByteArray bytes = written([](QDataStream &o) { o << QStringLiteral("KvOptionPlane6") << quint8(3) << qint32(1); });
        Reader r(bytes);
        KvOptionPlane5 p;
        p.setDefaults(4, QStringLiteral("Tbn"));
        p.KeyZoomRatio = 2;
        r.in >> p;
        QCOMPARE(p.KeyZoomRatio, 2.0);
        QCOMPARE(p.xAxis.Min, QStringLiteral("0"));
        QCOMPARE(r.bytes.size() - r.in.device()->pos(), qint64(5)); // just past the tag

        // A version above the known one is refused before any field is touched. The body is not
        // skipped, so the caller cannot go on reading from this position as if the record were
        // behind it.
        const QByteArray future = written([](QDataStream &o) { o << QStringLiteral("KvOptionPlane5") << quint8(4) << qint32(1); });
        Reader f(future);
        f.in >> p;
        QCOMPARE(p.KeyZoomRatio, 2.0);
        QCOMPARE(f.bytes.size() - f.in.device()->pos(), qint64(4)); // just past the version
    }

    void planeVersion2HasPlainPens()
    {
        KvOptionPlane5 p;
        p.setDefaults(0, QStringLiteral("Tbn"));
        QPen origin(Qt::red);
        // 1.1 pixels are 1.1 * 72 / 96 = 0.825 points; the nearest quarter is 0.75.
        origin.setWidthF(1.1);
        p.ShowOriginPen = origin; // 0.75 points after the quarter rounding
        const QByteArray bytes = written([&](QDataStream &o) { writePlaneBlock(o, p, 2); });
        Reader r(bytes);
        KvOptionPlane5 q;
        q.setDefaults(4, QStringLiteral("Tbn"));
        r.in >> q;
        QCOMPARE(r.in.status(), QDataStream::Ok);
        QVERIFY(r.in.atEnd());
        QCOMPARE(q.ShowOriginPen.color(), QColor(Qt::red));
        QCOMPARE(q.ShowOriginPen.widthPoints(), 0.75);
        QCOMPARE(q.ShowOriginPen.widthText(), QStringLiteral("0.75pt"));
        QCOMPARE(q.yAxis.AxisType, 2);
    }

    void olderAxisBlocks_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("readsBody");
        QTest::addColumn<bool>("readsReversed");
        QTest::addColumn<bool>("readsRestrict");
        // The body is present in the bytes, but a version this old is given up after its first
        // byte.
        QTest::newRow("v3: nothing") << 3 << false << false << false;
        QTest::newRow("v4: plain pens") << 4 << true << false << false;
        QTest::newRow("v5") << 5 << true << false << false;
        QTest::newRow("v6: reversed") << 6 << true << true << false;
        QTest::newRow("v7") << 7 << true << true << true;
    }
    void olderAxisBlocks()
    {
        QFETCH(int, version);
        QFETCH(bool, readsBody);
        QFETCH(bool, readsReversed);
        QFETCH(bool, readsRestrict);
        KvOptionAxis stored;
        stored.setDefaults(QStringLiteral("x"));
        stored.NotateEnd = QStringLiteral("Time");
        // Both flags are true here and false in the defaults, so they show whether the tail for
        // versions 6 and 7 was read.
        stored.reversed = true;
        stored.restrictGraphToGrid = true;
        stored.AxisPen = QPen(QBrush(Qt::blue), 2.2);
        const QByteArray bytes = written([&](QDataStream &o) { writeAxisBlock(o, stored, quint8(version)); });
        Reader r(bytes);
        KvOptionAxis a;
        // The target starts as a y axis, so the notation "y" means that the body was not read.
        a.setDefaults(QStringLiteral("y"));
        r.in >> a;
        QCOMPARE(r.in.status(), QDataStream::Ok);
        QCOMPARE(r.in.device()->pos(), readsBody ? qint64(bytes.size()) : qint64(1)); // only the version
        QCOMPARE(a.NotateEnd, readsBody ? QStringLiteral("Time") : QStringLiteral("y"));
        QCOMPARE(a.reversed, readsReversed);
        QCOMPARE(a.restrictGraphToGrid, readsRestrict);
        if (readsBody) {
            QCOMPARE(a.AxisPen.color(), QColor(Qt::blue));
            // 2.2 pixels are 1.65 points, 1.75 in quarter points, whether the pen came as a
            // plain QPen (version 4) or with its points. A pen stored with its points
            // takes its pixel width from them, not from the pixels stored beside them.
            QCOMPARE(a.AxisPen.widthPoints(), 1.75);
            // From the points the width is 1.75 / 72 * 96 = 2.33 pixels. The plain pen of version
            // 4 keeps its 2.2 pixels, and its points are derived from that.
            QCOMPARE(a.AxisPen.widthF(), version == 4 ? 2.2 : 1.75 / 72 * 96);
        }
    }

    void olderGridBlocks_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("readsBody");
        QTest::addColumn<bool>("readsTail");
        QTest::newRow("v1: nothing") << 1 << false << false;
        QTest::newRow("v2: plain pens") << 2 << true << false;
        QTest::newRow("v3") << 3 << true << false;
        QTest::newRow("v4") << 4 << true << true;
    }
    void olderGridBlocks()
    {
        QFETCH(int, version);
        QFETCH(bool, readsBody);
        QFETCH(bool, readsTail);
        KvOptionGrid stored;
        stored.setDefaults();
        stored.PolarRays = 8;
        stored.zGridMajorPen = KvPen(QColor(Qt::green));
        // The three plane flags are set to the opposite of the defaults, which show the xy grid
        // alone, so each one reveals whether the tail was read.
        stored.showGridxy = false;
        stored.showGridyz = true;
        stored.showGridxz = true;
        const QByteArray bytes = written([&](QDataStream &o) { writeGridBlock(o, stored, quint8(version)); });
        Reader r(bytes);
        KvOptionGrid g;
        g.setDefaults();
        r.in >> g;
        QCOMPARE(r.in.status(), QDataStream::Ok);
        QCOMPARE(r.in.device()->pos(), readsBody ? qint64(bytes.size()) : qint64(1));
        // 8 comes from the stream; 24 is the default and stays when version 1 is refused.
        QCOMPARE(g.PolarRays, readsBody ? 8 : 24);
        QCOMPARE(g.zGridMajorPen.color() == QColor(Qt::green), readsTail);
        QCOMPARE(g.showGridxy, !readsTail);
        QCOMPARE(g.showGridyz, readsTail);
        QCOMPARE(g.showGridxz, readsTail);
        if (version == 2)
            QCOMPARE(g.xGridMajorPen.widthPoints(), 0.5);
    }

    void hostileBlockReadsClamped()
    {
        KvOptionPlane5 p;
        p.setDefaults(0, QStringLiteral("Tbn"));
        // The fields are plain and take any value. It is the reading that has to bound them, so a
        // record spoilt in memory serves as a damaged document.
        p.grid.PolarRays = INT_MAX;
        p.grid.MinorDotSize = -7;
        p.grid.MajorDot = 1000;
        p.xAxis.ArrowSize = INT_MAX;
        p.xAxis.AxisPipSize = INT_MIN;
        p.xAxis.BreakWidth = 1 << 30;
        // NaN compares false with both limits, so simple comparisons would let it pass. The check
        // asks for a result within 0 to 5 and does not fix which one.
        p.xAxis.ArrowRatio = std::nan("");
        p.yAxis.AxisType = 1000;
        p.yAxis.ArrowType = -1;
        p.ShowOriginRadius = INT_MAX;
        p.AngleSystem = 99;
        p.KeyZoomRatio = HUGE_VAL;
        p.xScaleMeasurement = 0;
        p.yScaleMeasurement = std::nan("");
        const QByteArray bytes = written([&](QDataStream &o) { o << p; });
        Reader r(bytes);
        KvOptionPlane5 q;
        // The target had no preset, so the values below are not leftovers from setDefaults.
        r.in >> q;
        QCOMPARE(r.in.status(), QDataStream::Ok);
        QCOMPARE(q.grid.PolarRays, 72);
        QCOMPARE(q.grid.MinorDotSize, 0);
        QCOMPARE(q.grid.MajorDot, 10);
        QCOMPARE(q.xAxis.ArrowSize, 30);
        QCOMPARE(q.xAxis.AxisPipSize, 0);
        QCOMPARE(q.xAxis.BreakWidth, 50);
        QVERIFY(q.xAxis.ArrowRatio >= 0 && q.xAxis.ArrowRatio <= 5);
        QCOMPARE(q.yAxis.AxisType, 6);
        QCOMPARE(q.yAxis.ArrowType, 0);
        QCOMPARE(q.ShowOriginRadius, 50);
        QCOMPARE(q.AngleSystem, 2);
        QCOMPARE(q.KeyZoomRatio, 10.0);
        // A scale of 0 is lifted to the smallest allowed value, so it cannot be a zero divisor.
        QCOMPARE(q.xScaleMeasurement, 1e-12);
        QVERIFY(q.yScaleMeasurement >= 1e-12 && q.yScaleMeasurement <= 1e12);
    }

    void truncatedBlocksDoNotCrash()
    {
        KvOptionPlane5 p;
        p.setDefaults(4, QStringLiteral("Tbn"));
        const QByteArray bytes = written([&](QDataStream &o) { o << p; });
        // Steps of 7 make the cut fall at many different places inside tags, numbers and pens,
        // starting with no bytes at all.
        for (int n = 0; n < bytes.size(); n += 7) {
            Reader r(bytes.left(n));
            KvOptionPlane5 q;
            q.setDefaults(0, QStringLiteral("Tbn"));
            r.in >> q;
            // QDataStream gives 0 for an integer past the end, so the count may be 0, the stored
            // value or the untouched default; each is within the bounds.
            QVERIFY(q.grid.PolarRays >= 0 && q.grid.PolarRays <= 72);
        }
    }

    // ------------------------------------------------------------- old raw record

    void oldAxisRecord()
    {
        Le le;
        oldAxis(le, 3, "Height");
        // These four bytes show that the reader does not run on past the axis: the position must
        // be the size less 4.
        le.i32(0x12345678); // whatever follows stays unread
        Reader r(le.b);
        KvOptionAxis a;
        a.setDefaults(QStringLiteral("x"));
        QVERIFY(a.readVersion4(r.in));
        QCOMPARE(r.in.device()->pos(), qint64(le.b.size() - 4));
        QCOMPARE(a.NotateEnd, QStringLiteral("Height"));
        QCOMPARE(a.NotateMid, QStringLiteral("mid"));
        QVERIFY(a.NotateEndEqn);
        QVERIFY(a.NotateMidFont.bold());
        // 470 / 47 = 10 points. The end notation's 564 gives 12 in the same way.
        QCOMPARE(a.NotateMidFont.pointSizeF(), 10.0);
        QCOMPARE(a.NotateEndFont.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(a.NotateEndFont.pointSizeF(), 12.0);
        QVERIFY(a.NotateEndFont.italic());
        // The old record has no separate scale colour; it comes from the colour stored within a
        // font.
        QCOMPARE(a.scaleColor, QColor(1, 2, 3));
        QVERIFY(a.AutoMin);
        QVERIFY(!a.AutoMax);
        QCOMPARE(a.Max, QStringLiteral("20"));
        QCOMPARE(a.Min, QStringLiteral("-5"));
        QCOMPARE(a.Minor, QStringLiteral("0.5"));
        QCOMPARE(a.TickStyle, 2);
        QCOMPARE(a.AxisPipSize, 0);  // -30 / 20 = -1, then bounded
        QCOMPARE(a.ArrowSize, 10);   // 200 / 20
        QCOMPARE(a.ArrowRatio, 3.0);
        QCOMPARE(a.ArrowType, 7);
        QCOMPARE(a.BreakType, 3);
        QCOMPARE(a.BreakWidth, 5);
        QCOMPARE(a.BreakHeight, 4);
        QCOMPARE(a.StandardGap, 5);
        QCOMPARE(a.ScaleGap, 5);     // 55 / 10
        QVERIFY(a.LogScale);
        QVERIFY(!a.ShowTicks);
        QCOMPARE(a.AxisPen.style(), Qt::DashLine);
        // The stored width 47 is 1 pixel, which at 96 dpi is 0.75 points.
        QCOMPARE(a.AxisPen.widthF(), 1.0);
        QCOMPARE(a.AxisPen.widthPoints(), 0.75);
        QCOMPARE(a.MinorTickPen.widthF(), 2.0);
        QCOMPARE(a.MajorTickPen.style(), Qt::DotLine);
        QCOMPARE(a.AxisPen.color(), QColor(10, 20, 30));
        QVERIFY(a.BlankUnderScale);
        QVERIFY(!a.RotateScale);
        QCOMPARE(a.AxisType, 2);
        QVERIFY(!a.LabelTickLocation);
        QVERIFY(a.ShowSeconds);
        QVERIFY(a.DetectAngleCues);
        QCOMPARE(a.NotateEndAlt, QStringLiteral("Alt"));
    }

    void oldAxisVersions()
    {
        Le v1;
        oldAxis(v1, 1, "t");
        Reader r(v1.b);
        KvOptionAxis a;
        a.setDefaults(QStringLiteral("x"));
        QVERIFY(a.readVersion4(r.in));
        QVERIFY(r.in.atEnd());
        QVERIFY(!a.DetectAngleCues);
        // The version 1 axis has no alternative notation, so the text from setDefaults for x
        // remains.
        QCOMPARE(a.NotateEndAlt, QStringLiteral("Re(z)"));

        Le v0;
        oldAxis(v0, 0, "t");
        Reader r0(v0.b);
        // An empty version 0 axis counts as success, although it holds nothing but the version.
        QVERIFY(a.readVersion4(r0.in));
        QVERIFY(r0.in.atEnd());
    }

    void oldPlaneRecord()
    {
        Le le;
        le.str("KvOptionPlane4").i16(1);
        // The three axes have different versions and so different lengths. An error in the length
        // of one would throw off everything after it.
        oldAxis(le, 3, "x");
        oldAxis(le, 2, "y");
        oldAxis(le, 1, "s");
        oldGrid(le, 1 << 30);
        // Origin style 3 and radius 100 / 20 = 5, then the origin pen, the gap, the angle system,
        // the scale restriction and the two measurements, of which 2e13 is above the limit.
        le.i32(3).i32(100).gdiPen(0x10004, 94).i32(-45).i32(1).i32(2).dbl(500).dbl(2e13);
        le.b8(true).dbl(1.5).b8(true).rgb(200, 100, 50).b8(true).gdiPen(0, 47);
        le.str("P").str("Q").str("R").str("/KvOptionPlane4/");
        Reader r(le.b);
        KvOptionPlane5 p;
        p.setDefaults(0, QStringLiteral("Tbn"));
        QVERIFY(p.readVersion4(r.in));
        QVERIFY(r.in.atEnd());
        QCOMPARE(p.yAxis.NotateEnd, QStringLiteral("y"));
        QCOMPARE(p.yAxis.NotateEndAlt, QStringLiteral("Im(z)")); // v2 has no alternative notation
        QVERIFY(p.yAxis.DetectAngleCues);
        QVERIFY(!p.sAxis.DetectAngleCues);
        QCOMPARE(p.grid.PolarRays, 72);   // a hostile count, bounded
        QVERIFY(p.grid.ShowGridDots);
        QCOMPARE(p.grid.xGridMinorPen.style(), Qt::DotLine);
        QCOMPARE(p.grid.MinorDot, 4);
        QCOMPARE(p.grid.MajorDotColor, QColor(4, 5, 6));
        QCOMPARE(p.grid.MinorDotSize, 5);
        QCOMPARE(p.grid.MajorDotSize, 3);
        QCOMPARE(p.ShowOriginStyle, 3);
        QCOMPARE(p.ShowOriginRadius, 5);
        QCOMPARE(p.ShowOriginPen.style(), Qt::DashDotDotLine);
        // The stored width 94 is 2 pixels, or 1.5 points.
        QCOMPARE(p.ShowOriginPen.widthPoints(), 1.5);
        QCOMPARE(p.StandardGap, 0);       // -45 / 20 = -2, bounded
        QCOMPARE(p.AngleSystem, 1);
        QCOMPARE(p.ScaleRestriction, 2);
        QCOMPARE(p.xScaleMeasurement, 500.0);
        QCOMPARE(p.yScaleMeasurement, 1e12);
        QVERIFY(p.RectBias);
        QCOMPARE(p.KeyZoomRatio, 1.5);
        QCOMPARE(p.BackgroundColor, QColor(200, 100, 50));
        QVERIFY(p.UseSupplementaryAxis);
        QCOMPARE(p.TriGraph_GridPen.widthF(), 1.0);
        QCOMPARE(p.TriGraph_A + p.TriGraph_B + p.TriGraph_C, QStringLiteral("PQR"));
    }

    void oldPlaneRecordFailures()
    {
        Le wrongTag;
        wrongTag.str("KvOptionPlane3").i16(1);
        Reader a(wrongTag.b);
        KvOptionPlane5 p;
        p.setDefaults(0, QStringLiteral("Tbn"));
        QVERIFY(!p.readVersion4(a.in));
        // One length byte and 14 characters make 15. The version after them is not read.
        QCOMPARE(a.in.device()->pos(), qint64(15)); // only the tag consumed

        Le noVersion;
        // The tag is right but version 0 is refused for a plane, although it is accepted for an
        // axis. 15 + 2 = 17 bytes are consumed.
        noVersion.str("KvOptionPlane4").i16(0).i32(5);
        Reader b(noVersion.b);
        QVERIFY(!p.readVersion4(b.in));
        QCOMPARE(b.in.device()->pos(), qint64(17));

        Le badEnd;
        badEnd.str("KvOptionPlane4").i16(1);
        // Axes of version 0 and a grid of version 0 take two bytes each, which keeps the record
        // short while the plane's own fields are complete.
        for (int i = 0; i < 3; ++i)
            oldAxis(badEnd, 0, "");
        badEnd.i16(0); // grid
        badEnd.i32(2).i32(0).gdiPen(0, 0).i32(0).i32(0).i32(0).dbl(1000).dbl(1000);
        badEnd.b8(false).dbl(1.33).b8(false).rgb(0, 0, 0).b8(false).gdiPen(0, 0);
        // The closing tag names the newer record, so the last check fails after all the fields
        // have been read.
        badEnd.str("A").str("B").str("C").str("/KvOptionPlane5/");
        Reader c(badEnd.b);
        QVERIFY(!p.readVersion4(c.in));
        // A false result therefore does not mean that the record is unchanged. A caller that needs
        // the old values has to keep a copy.
        QCOMPARE(p.ShowOriginStyle, 2); // applied all the same
        QVERIFY(c.in.atEnd());
    }
};

// This makes the test's main function. The moc output is included after it because the Q_OBJECT
// class is in this source file.
QTEST_MAIN(TestOptionPlane)
#include "tst_optionplane.moc"
