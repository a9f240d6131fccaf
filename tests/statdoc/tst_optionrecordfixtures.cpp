// Byte-for-byte fixtures of the option records: the settings file each record writes,
// the document stream bytes it writes, and the whole state that reading settings, stream
// blocks, old raw records and copying leave behind, for the presets and for records of
// random field values (fixed seeds, values inside and outside each field's bounds).
//
// The fixtures in tests/data/optionrecords were captured from the records as they stood
// before their storage code was reorganised; every run compares against them. Run with
// TBN_CAPTURE_FIXTURES=1 to write them anew (only when a file format changes on purpose).
#include <QtTest>

#include <QDir>
#include <QRandomGenerator>
#include <functional>
#include <memory>

#include "kvoptiontabulon3.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "tabuloncompatibility.h"
#include "tbntestsupport.h"

namespace {

// ---- random field values ---------------------------------------------------

struct Dice
{
    // Equal seeds give equal sequences, which is what makes the fixtures repeatable. The helpers
    // below all take their numbers from this one generator, so adding, dropping or moving a draw
    // shifts the values after it.
    explicit Dice(quint32 seed) : rng(seed) {}
    QRandomGenerator rng;

    // Both ends are included: number(-2, 5) asks for a value below 8 and adds -2. high must not be
    // below low, since the width is passed on as unsigned.
    int number(int low, int high) { return low + int(rng.bounded(quint32(high - low + 1))); }
    // Mostly inside 0..high, now and then well outside on either side.
    int bounded(int high)
    {
        // Six equally likely picks: 0 goes below the range, 1 above it and the other four stay
        // inside. For high = 4 that means -1000..-1, 5..1004 or 0..4. Each call takes two numbers
        // from the generator.
        const int pick = number(0, 5);
        if (pick == 0)
            return number(-1000, -1);
        if (pick == 1)
            return high + number(1, 1000);
        return number(0, high);
    }
    bool flag() { return rng.bounded(2u) == 1; }
    double real(double low, double high) { return low + rng.generateDouble() * (high - low); }
    QString text()
    {
        // Besides plain words and numbers the list has an empty string, non-ASCII letters and
        // characters with a meaning in ini-style files: equals sign, semicolon, brackets, hash, a
        // line break and outer spaces. The index limit 11 below must follow the list's length.
        static const char *const words[] = { "", "x", "10", "-2.5", "2pi", "Re(z)", "ä ö ü", "a=b;c", "[Tbn]",
                                             "line\nbreak", "#", "  spaced  " };
        return QString::fromUtf8(words[number(0, 11)]);
    }
    // Opaque in three cases out of four. Only when number(0, 3) gives 0 is another number drawn
    // for alpha, so a colour doesn't always use the same number of draws.
    QColor colour() { return QColor(number(0, 255), number(0, 255), number(0, 255), number(0, 3) ? 255 : number(0, 255)); }
    QFont font()
    {
        static const char *const families[] = { "Times New Roman", "Arial", "DejaVu Sans", "Courier New" };
        QFont f(QString::fromLatin1(families[number(0, 3)]));
        f.setPointSize(number(6, 30));
        f.setBold(flag());
        f.setItalic(flag());
        f.setUnderline(number(0, 4) == 0);
        return f;
    }
    KvPen pen()
    {
        KvPen p(colour());
        static const Qt::PenStyle styles[] = { Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                               Qt::NoPen };
        p.setStyle(styles[number(0, 4)]);
        // Widths run from 0 to 10 points in quarter steps, which a double holds exactly.
        p.setWidthPoints(number(0, 40) * 0.25);
        return p;
    }
    QBrush brush()
    {
        static const Qt::BrushStyle styles[] = { Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern,
                                                 Qt::CrossPattern, Qt::Dense4Pattern };
        return QBrush(colour(), styles[number(0, 4)]);
    }

    // Fills of several fields of one kind, drawn in the order listed.
    void flags(std::initializer_list<bool *> fields)
    {
        // The lists hold addresses, so the drawing happens in this loop, one field after the
        // other, and the order is the one written at the call.
        for (bool *f : fields)
            *f = flag();
    }
    void texts(std::initializer_list<QString *> fields)
    {
        for (QString *f : fields)
            *f = text();
    }
    void pens(std::initializer_list<KvPen *> fields)
    {
        for (KvPen *f : fields)
            *f = pen();
    }
    // Each number with the upper bound of its field (see bounded(int)).
    void bounded(std::initializer_list<QPair<int *, int>> fields)
    {
        for (const auto &f : fields)
            *f.first = bounded(f.second);
    }
    // Small choice codes, now and then one outside the codes in use.
    void choices(std::initializer_list<int *> fields)
    {
        for (int *f : fields)
            *f = number(-2, 5);
    }
    void fontsAndColours(std::initializer_list<QPair<QFont *, QColor *>> fields)
    {
        for (const auto &f : fields) {
            *f.first = font();
            *f.second = colour();
        }
    }
};

// Each list is drawn in the order written; the order of the draws is part of the
// fixtures.
void randomAxis(Dice &d, KvOptionAxis &a)
{
    d.flags({ &a.defaultsApplied });
    d.texts({ &a.NotateEnd, &a.NotateEndAlt, &a.NotateMid });
    d.flags({ &a.NotateEndEqn, &a.NotateMidEqn });
    d.fontsAndColours({ { &a.NotateMidFont, &a.notateMidColor }, { &a.ScaleFont, &a.scaleColor },
                        { &a.NotateEndFont, &a.notateEndColor } });
    d.flags({ &a.AutoMax, &a.AutoMin });
    d.texts({ &a.Max, &a.Min });
    d.flags({ &a.AutoMajor, &a.AutoMinor });
    d.texts({ &a.Major, &a.Minor });
    d.flags({ &a.ShowNegativeArrow, &a.ShowPositiveArrow, &a.ExpandScaleForArrows, &a.AllowBreakScale, &a.LargeGrid,
              &a.reversed, &a.restrictGraphToGrid });
    d.bounded({ { &a.BreakType, 4 }, { &a.BreakWidth, 50 }, { &a.BreakHeight, 50 }, { &a.TickStyle, 4 },
                { &a.AxisPipSize, 30 }, { &a.ArrowType, 20 }, { &a.ArrowSize, 30 } });
    a.ArrowRatio = d.real(-3, 8);
    d.bounded({ { &a.StandardGap, 50 }, { &a.ScaleGap, 50 } });
    d.flags({ &a.LogScale, &a.ShowAxis, &a.ShowTicks, &a.ShowScale });
    d.pens({ &a.AxisPen, &a.MinorTickPen, &a.MajorTickPen });
    d.flags({ &a.BlankUnderScale, &a.ShowZero, &a.RotateNotations, &a.RotateScale });
    d.bounded({ { &a.AxisType, 6 } });
    d.flags({ &a.LabelTickLocation, &a.ShowTickAtZero, &a.DetectAngleCues, &a.ShowAsTime, &a.Use24HourTime,
              &a.ShowSeconds });
    a.sizeFactor = d.real(0.1, 4);
    d.flags({ &a.placementVertical, &a.placementSideA, &a.placementSideB });
    for (int *alignment : { &a.alignmentA, &a.alignmentB, &a.alignmentC })
        *alignment = d.number(0, 255);
    d.flags({ &a.placementFlipped, &a.unsignedNegativeScale, &a.useAlternativeNotation, &a.expandAwayFromZeroOnly });
    a.fixedAxisType = d.number(0, 3) == 0;
    // Emptied first, because the axis passed in may already hold entries. Labels and data are then
    // appended in pairs, none to three, so the two lists stay equally long.
    a.categoryLabels.clear();
    a.categoryData.clear();
    for (int i = d.number(0, 3); i > 0; --i) {
        a.categoryLabels << d.text();
        a.categoryData << d.real(-5, 5);
    }
}

void randomGrid(Dice &d, KvOptionGrid &g)
{
    d.flags({ &g.defaultsApplied, &g.ShowGrid, &g.showGridxy, &g.showGridyz, &g.showGridxz, &g.ShowGridDots,
              &g.UsePolarGrid });
    d.bounded({ { &g.PolarRays, 72 } });
    d.pens({ &g.xGridMajorPen, &g.xGridMinorPen, &g.yGridMajorPen, &g.yGridMinorPen, &g.zGridMajorPen,
             &g.zGridMinorPen });
    d.bounded({ { &g.MinorDot, 10 }, { &g.MajorDot, 10 } });
    g.MinorDotColor = d.colour();
    g.MajorDotColor = d.colour();
    d.bounded({ { &g.MinorDotSize, 15 }, { &g.MajorDotSize, 15 } });
}

void randomPlane(Dice &d, KvOptionPlane5 &p)
{
    d.flags({ &p.defaultsApplied });
    // The three axes come from one generator in turn, so one draw more or less in randomAxis()
    // changes the later axes, the grid and, in randomOptions(), the data sets as well.
    for (KvOptionAxis *a : { &p.xAxis, &p.yAxis, &p.sAxis })
        randomAxis(d, *a);
    randomGrid(d, p.grid);
    d.bounded({ { &p.ShowOriginStyle, 4 }, { &p.ShowOriginRadius, 50 } });
    p.ShowOriginPen = d.pen();
    d.bounded({ { &p.StandardGap, 50 }, { &p.AngleSystem, 2 }, { &p.ScaleRestriction, 2 } });
    // One time in five the measurement is out of the ordinary: zero or negative for x, 2e13 for y.
    // Otherwise it lies between 0.5 and 5000.
    p.xScaleMeasurement = d.number(0, 4) == 0 ? -d.real(0, 10) : d.real(0.5, 5000);
    p.yScaleMeasurement = d.number(0, 4) == 0 ? 2e13 : d.real(0.5, 5000);
    p.RectBias = d.flag();
    p.KeyZoomRatio = d.real(0, 20);
    p.FillBackground = d.flag();
    p.BackgroundColor = d.colour();
    p.UseSupplementaryAxis = d.flag();
    p.TriGraph_GridPen = d.pen();
    d.texts({ &p.TriGraph_A, &p.TriGraph_B, &p.TriGraph_C });
    p.sizeFactor = d.real(0.1, 4);
}

void randomDataSet(Dice &d, KvOptionDataSet &s)
{
    s.graphType = d.number(-2, 28);
    // A column is unset (-1) at least one time in four, and values down to -3 bring in other
    // negatives. Together with graphType the columns decide whether hasRequiredColumns() holds,
    // and so which branch dataSetExtras() takes.
    for (int &c : s.columns)
        c = d.number(0, 3) == 0 ? -1 : d.number(-3, 30);
    s.PointType = d.number(-5, 15);
    s.PointSize = d.number(-5, 40);
    s.AutoBrush = d.flag();
    s.highlightStyle = d.number(-1, 5);
    s.HighlightLineColor = d.colour();
    s.HighlightBrushColor = d.colour();
    s.autoHighlightColors = d.flag();
    s.HighlightSize = d.number(-5, 40);
    s.Transparency = d.number(-20, 300);
    d.flags({ &s.ignoreData, &s.hideGraph });
    s.RegressionModel = d.number(-1, 8);
    s.SmoothingType = d.number(-1, 4);
    d.flags({ &s.ShowLine, &s.ShowPoints, &s.FillGaps });
    s.CycleLen = d.number(-3, 30);
    d.flags({ &s.ShowLines, &s.ShowResiduals });
    s.boxPosition = d.real(-5, 30);
    s.boxThickness = d.real(-1, 3);
    s.autoBoxPosition = d.flag();
    s.boxPlacedCentre = d.real(-5, 30);
    s.boxPlacedThickness = d.real(-1, 3);
    s.dsPen = d.pen();
    s.dsBrush = d.brush();
    s.pointStyles.clear();
    // Indexes are drawn independently, so two overrides may name the same point, and the order in
    // the list need not follow the indexes.
    for (int i = d.number(0, 3); i > 0; --i) {
        KvPointStyle p;
        p.pen = d.pen();
        p.brush = d.brush();
        p.alpha = d.number(0, 255);
        p.pointIndex = d.number(0, 40);
        s.pointStyles.append(p);
    }
}

void randomOptions(Dice &d, KvOptionTabulon3 &o)
{
    o.title = d.text();
    o.General_TitleEqn = d.flag();
    d.fontsAndColours({ { &o.General_TitleFont, &o.General_TitleFont_Color },
                        { &o.General_AncillaryFont, &o.General_AncillaryFont_Color } });
    o.General_ShowLegend = d.flag();
    d.fontsAndColours({ { &o.General_LegendFont, &o.General_LegendFont_Color } });
    d.bounded({ { &o.General_StartGraphType, 26 } });
    d.flags({ &o.lineGraphUsesLabels, &o.BarCol_DeleteGap });
    o.BarCol_WidthRatio = d.real(-0.2, 1.2);
    d.choices({ &o.PieGraph_SectorShow, &o.PieGraph_DisplayType });
    o.PieGraph_AngledText = d.flag();
    d.choices({ &o.BoxPlot_StatType });
    d.flags({ &o.BoxPlot_ShowOutliers, &o.BoxPlot_DifferentiateOutliers, &o.BoxPlot_ShowConfidenceIntervalNZ });
    d.choices({ &o.CFPlot_ShowFreq });
    d.flags({ &o.CFPlot_ShowDots, &o.CFPlot_ShowArrow, &o.ScatterGraph_JoinDots, &o.ResidualsGraph_JoinDots });
    o.Histogram_NumberGroups = d.number(-5, 60);
    o.Histogram_Width = d.real(-2, 20);
    o.Histogram_StartGroups = d.real(-20, 20);
    o.Histogram_AutoStartGroups = d.flag();
    d.choices({ &o.Histogram_ShowFreq });
    d.flags({ &o.UseLabelBasedAxes, &o.StemLeaf_SortData, &o.stemLeafSortLeft, &o.StemLeaf_RoundLeaf,
              &o.StemLeaf_AllowSplit });
    d.texts({ &o.StemLeaf_High, &o.StemLeaf_Low });
    o.StemLeaf_NumStems = d.number(-5, 60);
    d.flags({ &o.StemLeaf_Reverse, &o.StemLeaf_Spaces });
    d.fontsAndColours({ { &o.StemLeaf_Font, &o.StemLeaf_FontColor } });
    o.FreqPoly_ShowEnds = d.flag();
    d.choices({ &o.Picto_Orientate });
    o.reservedA = d.number(-30000, 30000);
    o.reservedB = d.number(-30000, 30000);
    for (bool &q : o.quickStats)
        q = d.flag();
    o.LinkGraph_AddArrow = d.flag();
    randomPlane(d, o.plane);
    for (KvOptionDataSet &s : o.dataSets)
        randomDataSet(d, s);
    o.versionTag = d.text();
    o.categoryLabelsApplied = d.flag();
    o.drawScale = d.real(0.2, 3);
    for (int *resolution : { &o.Resolution_Clipboard, &o.Resolution_OLE, &o.Resolution_SaveAs })
        *resolution = d.number(-10, 1200);
}

// Random raw bytes of an old record behind its header (the readers take whatever the
// bytes say; the fixture holds what they made of it).
QByteArray soup(quint32 seed, int size)
{
    QRandomGenerator rng(seed);
    QByteArray b;
    for (int i = 0; i < size; ++i) {
        // Short strings now and then, so the readers walk through many fields.
        const quint32 r = rng.bounded(256u);
        // Every seventh byte, starting with the first, is kept below 24: 200 becomes 200 % 24 = 8.
        // Where a reader takes such a byte as a length, the string uses up few bytes and more
        // fields get a value.
        b.append(char(i % 7 == 0 ? r % 24 : r));
    }
    return b;
}

// ---- what a record holds ------------------------------------------------------

const QString kGroup = QStringLiteral("Fixture");

// A temporary KvSettings tells the file name; the bytes are then read raw, without parsing.
QByteArray settingsFile()
{
    return TbnTest::fileBytes(KvSettings().fileName());
}

// The settings file the record writes into a settings file of its own.
template <typename Record>
QByteArray settingsText(const Record &r)
{
    // Clearing first keeps keys of an earlier record out of the result. The call also has a
    // lasting effect: afterwards the settings file holds r's keys, and checkStorage() uses it for
    // just that. The state functions below call this too and so replace the stored settings.
    TbnTest::clearSettings();
    r.writeSettings(kGroup);
    return settingsFile();
}

QByteArray streamed(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A fixed stream version keeps the bytes independent of the Qt in use, whose default version
    // changes between releases. Whoever reads these bytes back has to set the same version, as
    // checkStorage() does.
    out.setVersion(QDataStream::Qt_4_6);
    write(out);
    return bytes;
}

QByteArray line(const char *name, const QVariant &v)
{
    return QByteArray(name) + '=' + v.toString().toUtf8() + '\n';
}

QByteArray colourText(const QColor &c)
{
    // An invalid QColor would give the name of black, so it gets a word of its own. HexArgb
    // includes alpha, as in #80ff0000.
    return c.isValid() ? c.name(QColor::HexArgb).toLatin1() : QByteArrayLiteral("invalid");
}

// The fields that neither the settings file nor the stream carry.
QByteArray axisExtras(const KvOptionAxis &a)
{
    QByteArray t;
    t += line("defaultsApplied", a.defaultsApplied);
    t += "colours=" + colourText(a.notateMidColor) + ' ' + colourText(a.scaleColor) + ' '
         + colourText(a.notateEndColor) + '\n';
    t += "fonts=" + a.NotateMidFont.toString().toUtf8() + '|' + a.ScaleFont.toString().toUtf8() + '|'
         + a.NotateEndFont.toString().toUtf8() + '\n';
    t += line("sizeFactor", a.sizeFactor);
    t += line("placementVertical", a.placementVertical);
    t += line("placementSideA", a.placementSideA);
    t += line("placementSideB", a.placementSideB);
    t += line("alignmentA", a.alignmentA);
    t += line("alignmentB", a.alignmentB);
    t += line("alignmentC", a.alignmentC);
    t += line("placementFlipped", a.placementFlipped);
    t += line("unsignedNegativeScale", a.unsignedNegativeScale);
    t += line("useAlternativeNotation", a.useAlternativeNotation);
    t += line("expandAwayFromZeroOnly", a.expandAwayFromZeroOnly);
    t += line("fixedAxisType", a.fixedAxisType);
    t += line("LabelTickLocation", a.LabelTickLocation);
    t += line("reversed", a.reversed);
    t += "categoryLabels=" + a.categoryLabels.join(QLatin1Char('|')).toUtf8() + '\n';
    for (double v : a.categoryData)
        t += line("categoryData", v);
    return t;
}

QByteArray axisState(const KvOptionAxis &a)
{
    // Three sections parted by -- lines: the settings text, the raw stream bytes, then the fields
    // neither of them has. Running it overwrites the settings file through settingsText(), so a
    // record must have been read from there before its state is taken.
    return settingsText(a) + "--\n" + streamed([&](QDataStream &o) { o << a; }) + "\n--\n"
           + axisExtras(a);
}

QByteArray gridState(const KvOptionGrid &g)
{
    return settingsText(g) + "--\n" + streamed([&](QDataStream &o) { o << g; }) + "\n--\n"
           + line("defaultsApplied", g.defaultsApplied);
}

QByteArray planeExtras(const KvOptionPlane5 &p)
{
    // The axes' extra fields are missing from the plane's settings and stream as well, so they are
    // added here under a heading each. The grid's flag gets a prefix to tell it from the plane's
    // own defaultsApplied.
    return line("defaultsApplied", p.defaultsApplied) + line("sizeFactor", p.sizeFactor) + "x:\n"
           + axisExtras(p.xAxis) + "y:\n" + axisExtras(p.yAxis) + "s:\n" + axisExtras(p.sAxis)
           + line("grid.defaultsApplied", p.grid.defaultsApplied);
}

QByteArray planeState(const KvOptionPlane5 &p)
{
    return settingsText(p) + "--\n" + TbnTest::planeBytes(p) + "\n--\n" + planeExtras(p);
}

QByteArray dataSetExtras(const KvOptionDataSet &s)
{
    QByteArray t = line("graphType", s.graphType) + line("columns", QStringLiteral("%1 %2 %3")
                                                                          .arg(s.columns[0])
                                                                          .arg(s.columns[1])
                                                                          .arg(s.columns[2]));
    t += line("highlightStyle", s.highlightStyle) + line("autoHighlightColors", s.autoHighlightColors)
         + line("ignoreData", s.ignoreData) + line("hideGraph", s.hideGraph)
         + line("boxPosition", s.boxPosition) + line("boxThickness", s.boxThickness)
         + line("autoBoxPosition", s.autoBoxPosition) + line("boxPlacedCentre", s.boxPlacedCentre)
         + line("boxPlacedThickness", s.boxPlacedThickness);
    // The stream leaves out everything of a data set without its columns.
    if (!s.hasRequiredColumns())
        t += streamed([&](QDataStream &o) {
             // The cast picks Qt's own operator for QPen; the width in points and the width text
             // that KvPen offers are written separately after it.
             o << static_cast<const QPen &>(s.dsPen) << s.dsPen.widthPoints() << s.dsPen.widthText() << s.dsBrush
               << s.HighlightLineColor << s.HighlightBrushColor << qint32(s.pointStyles.size());
             for (const KvPointStyle &p : s.pointStyles)
                 o << static_cast<const QPen &>(p.pen) << p.pen.widthPoints() << p.brush << qint32(p.alpha)
                   << qint32(p.pointIndex);
         })
             + '\n';
    return t;
}

QByteArray dataSetState(const KvOptionDataSet &s)
{
    return settingsText(s) + "--\n" + streamed([&](QDataStream &o) { s.writeStream(o); }) + "\n--\n"
           + dataSetExtras(s);
}

QByteArray conventionsText()
{
    // These four values are taken from the shared tabulonCompatibility() object, not from a
    // record. With them in the text, a read that changes the conventions as a side effect changes
    // the state too.
    const TabulonCompatibility &c = tabulonCompatibility();
    return QStringLiteral("conventions=%1 %2 %3 %4\n")
        .arg(c.CalcQuartile)
        .arg(c.CalcPercentile)
        .arg(c.CalcSeasonalised)
        .arg(c.ShowSampleSD)
        .toUtf8();
}

QByteArray optionsState(const KvOptionTabulon3 &o)
{
    // The stream writer stamps its version tag; write from a copy so the tag held shows.
    KvOptionTabulon3 copy(o);
    // The settings text and the versionTag line come from o itself; only the stream bytes come
    // from the copy, which the writer alters.
    QByteArray t = settingsText(o) + "--\n" + TbnTest::optionBytes(copy) + "\n--\n";
    t += line("versionTag", o.versionTag) + line("categoryLabelsApplied", o.categoryLabelsApplied)
         + line("drawScale", o.drawScale) + line("stemLeafSortLeft", o.stemLeafSortLeft)
         + line("General_StartGraphType", o.General_StartGraphType)
         + line("resolutions", QStringLiteral("%1 %2 %3")
                                   .arg(o.Resolution_Clipboard)
                                   .arg(o.Resolution_OLE)
                                   .arg(o.Resolution_SaveAs))
         + conventionsText() + planeExtras(o.plane);
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i)
        t += "dataSet " + QByteArray::number(i) + ":\n" + dataSetExtras(o.dataSets[i]);
    return t;
}

// Removes every second key of the settings file, so a read meets present and missing keys.
void dropEveryOtherKey()
{
    KvSettings s;
    // The key list is taken before anything is removed, so the indexes don't shift. With five
    // keys, those at 0, 2 and 4 go and 1 and 3 stay. Updates/CheckForUpdates is kept even at an
    // even index.
    const QStringList keys = s.allKeys();
    for (int i = 0; i < keys.size(); i += 2)
        if (keys.at(i) != QLatin1String("Updates/CheckForUpdates"))
            s.remove(keys.at(i));
    // Writes the removals out, so that the next KvSettings object finds them in the file.
    s.sync();
}

const QString kFixtureFolder = QStringLiteral("optionrecords");

} // namespace

// Each slot builds one record per data row, from a preset or a seed, and passes the bytes made
// from it to check(). checkStorage() adds the parts common to the record types, and
// compareFixture() ends the row by comparing the collected text with one fixture file. Part names,
// their order and the draws of random numbers are thus part of the fixture: changing any of them
// makes rows fail until the fixtures are captured anew.
class TestOptionRecordFixtures : public QObject
{
    Q_OBJECT

    // The parts of one data row's fixture, gathered by check() and compared (or written
    // in capture mode) as one file at the row's end.
    QByteArray m_parts;

    // Compares nothing yet; it appends a header with the part's name and size, then the bytes. The
    // size matters because stream bytes can contain line ends or text that looks like a header.
    void check(const QString &part, const QByteArray &bytes)
    {
        m_parts += "==== " + part.toUtf8() + ' ' + QByteArray::number(bytes.size()) + '\n' + bytes + '\n';
    }

    void compareFixture(const QString &name)
    {
        // Taken over and cleared at once, since the function can leave at several points below.
        const QByteArray bytes = m_parts;
        m_parts.clear();
        const QString path = TbnTest::dataPath(kFixtureFolder + QLatin1Char('/') + name + QStringLiteral(".fixture"));
        // Just the value 1 captures; an unset or non-numeric variable reads as 0. The row then
        // passes without a comparison.
        if (qEnvironmentVariableIntValue("TBN_CAPTURE_FIXTURES") == 1) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            TbnTest::writeBytes(path, bytes);
            return;
        }
        // QVERIFY2 and QFAIL return from this function, not from the slot that called it, so the
        // slots call it as their last step.
        QVERIFY2(QFileInfo::exists(path), qPrintable(QStringLiteral("no fixture ") + path));
        const QByteArray expected = TbnTest::fileBytes(path);
        if (bytes == expected)
            return;
        // Finds the first differing byte. If one text is the beginning of the other, at ends up as
        // the shorter length.
        int at = 0;
        while (at < bytes.size() && at < expected.size() && bytes.at(at) == expected.at(at))
            ++at;
        // The last header starting at or before the difference names the part. The message then
        // shows up to 120 bytes of each side from 40 bytes before it, or from the start when at is
        // below 40.
        const int part = bytes.lastIndexOf("==== ", at);
        QFAIL(qPrintable(QStringLiteral("%1 differs from byte %2 (in part \"%3\"): got \"%4\", fixture \"%5\"")
                             .arg(name)
                             .arg(at)
                             .arg(QString::fromUtf8(bytes.mid(part, bytes.indexOf('\n', part) - part)))
                             .arg(QString::fromUtf8(bytes.mid(qMax(0, at - 40), 120)))
                             .arg(QString::fromUtf8(expected.mid(qMax(0, at - 40), 120)))));
    }

    // Settings written, read into another record, read with half the keys gone and with
    // none; stream written and read into another record; assignment onto another record.
    template <typename Record>
    void checkStorage(const QString &name, const Record &r, quint32 seed,
                      const std::function<void(Dice &, Record &)> &randomise,
                      const std::function<QByteArray(const Record &)> &state,
                      const std::function<void(QDataStream &, const Record &)> &write,
                      const std::function<void(QDataStream &, Record &)> &read)
    {
        check(name + QStringLiteral(".ini"), settingsText(r));
        check(name + QStringLiteral(".stream"), streamed([&](QDataStream &o) { write(o, r); }));

        // One sequence shared by the five blocks below. Each target starts with random values of
        // its own, so a field that the reader or the assignment leaves out usually keeps a
        // leftover that shows in the state. Moving or adding a block changes the targets after it.
        Dice d(seed ^ 0x5eed);
        {
            // Called for what it leaves in the settings file; the returned bytes aren't needed
            // here.
            settingsText(r);
            Record target;
            randomise(d, target);
            target.readSettings(kGroup);
            check(name + QStringLiteral("-read.state"), state(target));
        }
        {
            // The settings must be written again: taking the previous state replaced them with
            // those of that block's target.
            settingsText(r);
            dropEveryOtherKey();
            Record target;
            randomise(d, target);
            target.readSettings(kGroup);
            check(name + QStringLiteral("-readhalf.state"), state(target));
        }
        {
            // No keys at all, so the outcome shows what a read does to each field without a stored
            // value: set it to a default or leave the random one.
            TbnTest::clearSettings();
            Record target;
            randomise(d, target);
            target.readSettings(kGroup);
            check(name + QStringLiteral("-readnone.state"), state(target));
        }
        {
            const QByteArray bytes = streamed([&](QDataStream &o) { write(o, r); });
            QDataStream in(bytes);
            // Must equal the version in streamed(), or Qt types such as pens and fonts could be
            // read in another layout.
            in.setVersion(QDataStream::Qt_4_6);
            Record target;
            randomise(d, target);
            read(in, target);
            check(name + QStringLiteral("-streamread.state"), state(target));
        }
        {
            Record target;
            randomise(d, target);
            target = r;
            check(name + QStringLiteral("-assigned.state"), state(target));
        }
    }

private slots:
    void init()
    {
        // Qt Test calls init() before each data row. m_parts is emptied here too, because a row
        // that stops at a failed check in the slot never reaches compareFixture().
        TbnTest::clearSettings();
        m_parts.clear();
    }

    void axis_data()
    {
        // preset selects a branch in axis(); 0 leaves the random values as they are. The preset
        // rows use seed 0 as their random starting point.
        QTest::addColumn<int>("preset");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("default-x") << 1 << 0u;
        QTest::newRow("default-y") << 2 << 0u;
        QTest::newRow("default-z") << 3 << 0u;
        QTest::newRow("kind") << 4 << 0u;
        for (quint32 seed : { 11u, 12u, 13u, 14u })
            QTest::newRow(qPrintable(QStringLiteral("random%1").arg(seed))) << 0 << seed;
    }
    void axis()
    {
        QFETCH(int, preset);
        QFETCH(quint32, seed);
        KvOptionAxis a;
        Dice d(seed);
        // The record is randomised before a preset is applied, so fields which the preset doesn't
        // set keep random values and end up in the fixture.
        randomAxis(d, a);
        if (preset == 1)
            a.setDefaults(QStringLiteral("Plane-x"));
        else if (preset == 2)
            a.setDefaults(QStringLiteral("Plane-y"));
        else if (preset == 3)
            a.setDefaults(QStringLiteral("Tbn-z"));
        else if (preset == 4)
            a.setKindDefaults();
        const QString name = QStringLiteral("axis-") + QTest::currentDataTag();
        check(name + QStringLiteral(".state"), axisState(a));
        // The record type is named explicitly, since it can't be deduced from lambdas passed for
        // std::function parameters. seed + 100 gives the targets numbers other than the record's
        // own.
        checkStorage<KvOptionAxis>(
            name, a, seed + 100, randomAxis, axisState, [](QDataStream &o, const KvOptionAxis &r) { o << r; },
            [](QDataStream &i, KvOptionAxis &r) { i >> r; });
        compareFixture(name);
    }

    void grid_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("default") << 1 << 0u;
        for (quint32 seed : { 21u, 22u, 23u, 24u })
            QTest::newRow(qPrintable(QStringLiteral("random%1").arg(seed))) << 0 << seed;
    }
    void grid()
    {
        QFETCH(int, preset);
        QFETCH(quint32, seed);
        KvOptionGrid g;
        Dice d(seed);
        randomGrid(d, g);
        if (preset == 1)
            g.setDefaults();
        const QString name = QStringLiteral("grid-") + QTest::currentDataTag();
        check(name + QStringLiteral(".state"), gridState(g));
        checkStorage<KvOptionGrid>(
            name, g, seed + 100, randomGrid, gridState, [](QDataStream &o, const KvOptionGrid &r) { o << r; },
            [](QDataStream &i, KvOptionGrid &r) { i >> r; });
        compareFixture(name);
    }

    void plane_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint32>("seed");
        // Seven kinds with two presets each give 14 rows. The rows of one preset share a seed, so
        // their records differ just through kind.
        for (int kind = 0; kind <= 6; ++kind) {
            QTest::newRow(qPrintable(QStringLiteral("default%1").arg(kind))) << 1 << kind << 31u;
            QTest::newRow(qPrintable(QStringLiteral("kind%1").arg(kind))) << 2 << kind << 32u;
        }
        QTest::newRow("plain") << 3 << 0 << 33u;
        QTest::newRow("standard") << 4 << 0 << 34u;
        // For the trig rows the kind column carries the angle system, not a plane kind.
        for (int angles = 0; angles <= 2; ++angles)
            QTest::newRow(qPrintable(QStringLiteral("trig%1").arg(angles))) << 5 << angles << 35u;
        for (quint32 seed : { 41u, 42u, 43u, 44u })
            QTest::newRow(qPrintable(QStringLiteral("random%1").arg(seed))) << 0 << 0 << seed;
    }
    void plane()
    {
        QFETCH(int, preset);
        QFETCH(int, kind);
        QFETCH(quint32, seed);
        KvOptionPlane5 p;
        Dice d(seed);
        randomPlane(d, p);
        switch (preset) {
        case 1:
            p.setDefaults(kind, QStringLiteral("Plane"));
            break;
        case 2:
            p.setKindDefaults(kind, QStringLiteral("Plane"));
            break;
        case 3:
            p.setPlainDefaults();
            break;
        case 4:
            p.setStandardDefaults();
            break;
        case 5:
            // Replaces the random value from randomPlane() before the defaults are applied, so
            // each row starts from a known angle system 0, 1 or 2.
            p.AngleSystem = kind;
            p.setTrigDefaults();
            break;
        default:
            break;
        }
        const QString name = QStringLiteral("plane-") + QTest::currentDataTag();
        check(name + QStringLiteral(".state"), planeState(p));
        checkStorage<KvOptionPlane5>(
            name, p, seed + 100, randomPlane, planeState,
            [](QDataStream &o, const KvOptionPlane5 &r) { o << r; }, [](QDataStream &i, KvOptionPlane5 &r) { i >> r; });
        {
            // copyFrom() is tested apart from operator=, which checkStorage() covers. The target
            // gets its own seed, so fields the copy skips show as leftovers.
            KvOptionPlane5 target;
            Dice other(seed + 200);
            randomPlane(other, target);
            target.copyFrom(p);
            check(name + QStringLiteral("-copied.state"), planeState(target));
        }
        compareFixture(name);
    }

    void dataSet_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("constructed") << 2 << 0u;
        QTest::newRow("default") << 1 << 51u;
        for (quint32 seed : { 52u, 53u, 54u, 55u, 56u })
            QTest::newRow(qPrintable(QStringLiteral("random%1").arg(seed))) << 0 << seed;
    }
    void dataSet()
    {
        QFETCH(int, preset);
        QFETCH(quint32, seed);
        KvOptionDataSet s;
        // The constructed row skips the dice and so records what the constructor alone sets.
        if (preset != 2) {
            Dice d(seed);
            randomDataSet(d, s);
        }
        if (preset == 1)
            s.setDefaults();
        const QString name = QStringLiteral("dataset-") + QTest::currentDataTag();
        check(name + QStringLiteral(".state"), dataSetState(s));
        checkStorage<KvOptionDataSet>(
            name, s, seed + 100, randomDataSet, dataSetState,
            [](QDataStream &o, const KvOptionDataSet &r) { r.writeStream(o); },
            [](QDataStream &i, KvOptionDataSet &r) { r.readStream(i); });
        {
            // The copy constructor is a path of its own, with no earlier target values to replace;
            // checkStorage() covers assignment.
            KvOptionDataSet copy(s);
            check(name + QStringLiteral("-copyconstructed.state"), dataSetState(copy));
        }
        compareFixture(name);
    }

    void options_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("constructed") << 2 << 0u;
        QTest::newRow("factory") << 1 << 0u;
        for (quint32 seed : { 61u, 62u })
            QTest::newRow(qPrintable(QStringLiteral("random%1").arg(seed))) << 0 << seed;
    }
    void options()
    {
        QFETCH(int, preset);
        QFETCH(quint32, seed);
        KvOptionTabulon3 o;
        // Unlike the axis and plane slots, this applies the defaults to a freshly constructed
        // record, with no random values beneath.
        if (preset == 1)
            o.resetToDefaults();
        if (preset == 0) {
            Dice d(seed);
            randomOptions(d, o);
        }
        const QString name = QStringLiteral("options-") + QTest::currentDataTag();
        check(name + QStringLiteral(".state"), optionsState(o));
        // writeStream() stamps its version tag into the object it is called on, and r is const, so
        // a copy holding r's tag is written instead.
        const auto write = [](QDataStream &out, const KvOptionTabulon3 &r) {
            KvOptionTabulon3 copy(r);
            copy.versionTag = r.versionTag;
            copy.writeStream(out);
        };
        checkStorage<KvOptionTabulon3>(name, o, seed + 100, randomOptions, optionsState, write,
                                       [](QDataStream &i, KvOptionTabulon3 &r) { r.readStream(i); });
        {
            KvOptionTabulon3 copy(o);
            check(name + QStringLiteral("-copyconstructed.state"), optionsState(copy));
        }
        compareFixture(name);
    }

    // The old raw records, read from fixed bytes behind their headers.
    void oldRecords_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : { 71u, 72u })
            QTest::newRow(qPrintable(QStringLiteral("soup%1").arg(seed))) << seed;
    }
    void oldRecords()
    {
        QFETCH(quint32, seed);
        const QString tag = QTest::currentDataTag();
        const auto reader = [](const QByteArray &bytes) {
            // Held by pointer because a QDataStream can't be copied. Built on a const QByteArray
            // it opens read-only, over bytes it keeps itself.
            auto in = std::make_unique<QDataStream>(bytes);
            return in;
        };
        // One generator serves all the blocks, so the targets depend on their order. The input
        // bytes have seeds of their own, from seed to seed + 4.
        Dice d(seed);
        {
            // Two header bytes, 03 00, come before the random ones. The record is randomised
            // before reading, so fields the old reader doesn't set keep those values.
            const QByteArray bytes = QByteArray::fromHex("0300") + soup(seed, 3000);
            auto in = reader(bytes);
            KvOptionAxis a;
            randomAxis(d, a);
            QVERIFY(a.readVersion4(*in));
            check(QStringLiteral("old-axis-") + tag + QStringLiteral(".state"), axisState(a));
        }
        {
            const QByteArray bytes = QByteArray::fromHex("0100") + soup(seed + 1, 600);
            auto in = reader(bytes);
            KvOptionGrid g;
            randomGrid(d, g);
            QVERIFY(g.readVersion4(*in));
            check(QStringLiteral("old-grid-") + tag + QStringLiteral(".state"), gridState(g));
        }
        {
            // The name is preceded by its length as one byte: 0x0e is 14, the characters in
            // KvOptionPlane4, which makes 15 bytes in all.
            const QByteArray bytes = QByteArray("\x0eKvOptionPlane4", 15) + QByteArray::fromHex("0100")
                                     + soup(seed + 2, 20000);
            auto in = reader(bytes);
            KvOptionPlane5 p;
            randomPlane(d, p);
            // Unlike the axis and grid above, the return value isn't verified but stored with the
            // state, so the fixture pins either outcome.
            const bool ok = p.readVersion4(*in);
            check(QStringLiteral("old-plane-") + tag + QStringLiteral(".state"),
                  planeState(p) + line("ok", ok));
        }
        // The same random bytes serve three versions. Byte 0 holds the version; for 2 and 3 the
        // first byte after the four header bytes is forced to 1, whereas version 1 keeps the
        // random one.
        for (int version : { 1, 2, 3 }) {
            QByteArray bytes = QByteArray::fromHex("00000000") + soup(seed + 3, 2000);
            bytes[0] = char(version);
            if (version != 1)
                bytes[4] = 1; // complete
            auto in = reader(bytes);
            KvOptionDataSet s;
            randomDataSet(d, s);
            QVERIFY(s.readLegacy(*in));
            check(QStringLiteral("old-dataset%1-").arg(version) + tag + QStringLiteral(".state"), dataSetState(s));
        }
        for (int version : { 1, 4 }) {
            // The tag is a length byte of 5 plus Tbn2a, six bytes together, so index 6 is the
            // first of the four zero bytes and takes the version.
            QByteArray bytes = QByteArray("\x05Tbn2a", 6) + QByteArray::fromHex("00000000") + soup(seed + 4, 8000);
            bytes[6] = char(version);
            auto in = reader(bytes);
            KvOptionTabulon3 o;
            randomOptions(d, o);
            const QString read = o.readLegacyStream(*in);
            QCOMPARE(read, QStringLiteral("Tbn2a"));
            check(QStringLiteral("old-options%1-").arg(version) + tag + QStringLiteral(".state"), optionsState(o));
        }
        compareFixture(QStringLiteral("old-") + tag);
    }
};

QTEST_MAIN(TestOptionRecordFixtures)
#include "tst_optionrecordfixtures.moc"
