/*
 * Checks that two option pages, KvAAxesPage and KvAScalesPage, show a KvOptionPlane5 record in
 * their controls and write it back without disturbing anything else in it. The round-trip tests
 * share one path: build a record, give the page a pointer to a copy, call updateWidgets() to fill
 * the controls, edit some of them, call update() to write the copy, then compare it with an
 * expected record that was changed by hand. Further tests cover the controls and layout of the
 * forms, writes that follow a real click, a null record, and the pages inside TbnGraphOptionsDlg.
 * Each test builds its own records and pages.
 */
#include <QtTest>

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <functional>

#include "kvaaxespage.h"
#include "kvascalespage.h"
#include "kvcolorbutton.h"
#include "kvoptionplane5.h"
#include "kvoptiontabulon3.h"
#include "kvstylecombos.h"
#include "tabulondata3.h"
#include "tbngraphoptionsdlg.h"
#include "tbngraphoptionspages.h"
#include "tbntestsupport.h"

namespace {

using TbnTest::planeBytes;

// Gives the width both as a number and as text, so that two pens of equal points but different
// width text still come out as different. The colour includes its alpha: a dashed pen of
// QColor(200, 30, 40) at 1.5 points starts with "#ffc81e28 style 2 1.5pt".
QString penText(const KvPen &pen)
{
    return QStringLiteral("%1 style %2 %3pt \"%4\"")
        .arg(pen.color().name(QColor::HexArgb))
        .arg(int(pen.style()))
        .arg(pen.widthPoints(), 0, 'g', 15)
        .arg(pen.widthText());
}

// The fields the two pages edit, one line each, so that a failure names what differs.
QStringList pageFields(const KvOptionPlane5 &p)
{
    // The number and order of the lines do not depend on the values, and differences() relies on
    // that when it pairs two lists by index. A new field must therefore be added unconditionally.
    QStringList lines;
    const auto axis = [&lines](const QString &n, const KvOptionAxis &a) {
        const auto line = [&](const char *field, const QString &value) {
            lines << n + QLatin1Char('.') + QLatin1String(field) + QLatin1Char(' ') + value;
        };
        // The name goes in front of the value on the same line, for example "x.ShowAxis true", so
        // a differing line says by itself which axis and field it belongs to.
        const auto flag = [&](const char *field, bool value) {
            line(field, value ? QStringLiteral("true") : QStringLiteral("false"));
        };
        line("AxisPen", penText(a.AxisPen));
        flag("ShowAxis", a.ShowAxis);
        flag("ShowTicks", a.ShowTicks);
        flag("ShowScale", a.ShowScale);
        line("NotateEnd", a.NotateEnd);
        flag("NotateEndEqn", a.NotateEndEqn);
        // QFont::toString() puts family, size, weight and slant into one text, so a change made by
        // any control of a font row shows up in this single line.
        line("NotateEndFont", a.NotateEndFont.toString());
        line("notateEndColor", a.notateEndColor.name(QColor::HexArgb));
        line("NotateMid", a.NotateMid);
        flag("NotateMidEqn", a.NotateMidEqn);
        line("NotateMidFont", a.NotateMidFont.toString());
        line("notateMidColor", a.notateMidColor.name(QColor::HexArgb));
        line("ArrowType", QString::number(a.ArrowType));
        flag("ShowNegativeArrow", a.ShowNegativeArrow);
        flag("ShowPositiveArrow", a.ShowPositiveArrow);
        line("Min", a.Min);
        line("Max", a.Max);
        line("Minor", a.Minor);
        line("Major", a.Major);
        flag("AutoMin", a.AutoMin);
        flag("AutoMax", a.AutoMax);
        flag("AutoMinor", a.AutoMinor);
        flag("AutoMajor", a.AutoMajor);
        flag("LogScale", a.LogScale);
        line("ScaleFont", a.ScaleFont.toString());
        line("scaleColor", a.scaleColor.name(QColor::HexArgb));
        flag("AllowBreakScale", a.AllowBreakScale);
        line("BreakType", QString::number(a.BreakType));
    };
    axis(QStringLiteral("x"), p.xAxis);
    axis(QStringLiteral("y"), p.yAxis);
    // With 17 significant digits two different doubles never print alike, so a measurement that
    // comes back one rounding step off is still noticed.
    lines << QStringLiteral("ShowOriginStyle %1").arg(p.ShowOriginStyle)
          << QStringLiteral("ScaleRestriction %1").arg(p.ScaleRestriction)
          << QStringLiteral("xScaleMeasurement %1").arg(p.xScaleMeasurement, 0, 'g', 17)
          << QStringLiteral("yScaleMeasurement %1").arg(p.yScaleMeasurement, 0, 'g', 17);
    return lines;
}

// The plane block does not carry the notation and scale colours; the named fields do.
bool samePlane(const KvOptionPlane5 &actual, const KvOptionPlane5 &expected)
{
    // The bytes also cover parts of the plane that pageFields() does not list, so a page that
    // writes to something it has no control for fails here too.
    return planeBytes(actual) == planeBytes(expected) && pageFields(actual) == pageFields(expected);
}

// Explains a failed samePlane(). It first lists the page fields that differ, and falls back to the
// raw bytes only when those all agree. Equal records are accepted as well: the byte scan then
// simply stops at the end of the block.
QString differences(const KvOptionPlane5 &actual, const KvOptionPlane5 &expected)
{
    const QStringList a = pageFields(actual);
    const QStringList e = pageFields(expected);
    QStringList out;
    // The lines are paired by position; the double bound only guards the indexing, as both lists
    // come from pageFields() and have the same length.
    for (int i = 0; i < a.size() && i < e.size(); ++i)
        if (a[i] != e[i])
            out << QStringLiteral("got [%1] expected [%2]").arg(a[i], e[i]);
    // Nothing among the listed fields differs, so the position of the first differing byte is the
    // best hint left.
    if (out.isEmpty()) {
        const QByteArray x = planeBytes(actual), y = planeBytes(expected);
        int at = 0;
        // Stops at the first difference, or at the end of the shorter block when one is a prefix
        // of the other.
        while (at < x.size() && at < y.size() && x[at] == y[at])
            ++at;
        // Prints up to 24 bytes of each block, beginning 8 before the difference for context. For
        // at = 100 that is bytes 92 to 115; for at = 3 the start is held at 0.
        out << QStringLiteral("the plane block differs outside the page's fields, at byte %1: %2 / %3")
                   .arg(at)
                   .arg(TbnTest::toHex(x.mid(qMax(0, at - 8), 24)), TbnTest::toHex(y.mid(qMax(0, at - 8), 24)));
    }
    return out.join(QStringLiteral("; "));
}

// This has to be a macro: QVERIFY2 returns from the function it stands in, which here is the test
// itself, and reports the test's own line. Both arguments are evaluated twice, so pass plain
// variables.
#define COMPARE_PLANE(actual, expected)                                                        \
    QVERIFY2(samePlane(actual, expected), qPrintable(differences(actual, expected)))

// Sets each attribute that a font row can edit, so that no expected value depends on the defaults
// of QFont.
QFont font(const QString &family, int points, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Sets the three pen properties the axes page has controls for. The width goes in as points here,
// while axisWidth() starts from setWidthText() because it also checks the text.
KvPen pen(Qt::PenStyle style, const QColor &colour, double points)
{
    KvPen p;
    p.setStyle(style);
    p.setColor(colour);
    p.setWidthPoints(points);
    return p;
}

// A plane whose axes page fields are all shown exactly by the page, none at its
// default, x and y different wherever the page keeps them apart. "Times New Roman" and
// "Arial" are not installed here: the page must not replace them with their stand-ins.
KvOptionPlane5 axesRecord()
{
    KvOptionPlane5 p;
    // The defaults come first because the assignments below replace only what the axes page edits.
    // The remainder of the plane keeps its default values and must come back unchanged.
    p.setDefaults(0, QStringLiteral("Tbn"));
    KvOptionAxis &x = p.xAxis;
    KvOptionAxis &y = p.yAxis;
    x.AxisPen = pen(Qt::DashLine, QColor(200, 30, 40), 1.5);
    y.AxisPen = pen(Qt::DotLine, QColor(10, 120, 60), 2);
    // The three flags of y are the opposites of those of x, so a page that connects a check box to
    // the wrong axis cannot pass by luck.
    x.ShowAxis = true;
    x.ShowTicks = false;
    x.ShowScale = true;
    y.ShowAxis = false;
    y.ShowTicks = true;
    y.ShowScale = false;
    x.NotateEnd = QStringLiteral("Height (cm)");
    // Eqn, like bold and the texts, differs between the end notations of the two axes, and again
    // between the two mid notations, so that swapped controls are noticed.
    x.NotateEndEqn = false;
    x.NotateEndFont = font(QStringLiteral("Times New Roman"), 14, false, true);
    x.notateEndColor = QColor(0, 0, 255);
    y.NotateEnd = QStringLiteral("frac(f;w)");
    y.NotateEndEqn = true;
    y.NotateEndFont = font(QStringLiteral("Arial"), 12, true, false);
    y.notateEndColor = QColor(128, 0, 128);
    // The spaces on both sides are deliberate test data: a page that trimmed the text would fail
    // the identity test.
    x.NotateMid = QStringLiteral("  middle  ");
    x.NotateMidEqn = true;
    x.NotateMidFont = font(QStringLiteral("Liberation Mono"), 9, true, true);
    x.notateMidColor = QColor(0, 128, 128);
    y.NotateMid = QStringLiteral("Count");
    y.NotateMidEqn = false;
    y.NotateMidFont = font(QStringLiteral("DejaVu Serif"), 20, false, false);
    y.notateMidColor = QColor(255, 128, 0);
    // The arrow fields must be equal on both axes in this record. The page has one set of arrow
    // controls, shows the values of x and writes them to both, so unequal values would not survive
    // an unedited visit. axesCopiesXToY() tests that case on its own.
    x.ArrowType = y.ArrowType = 3;
    x.ShowNegativeArrow = y.ShowNegativeArrow = false;
    x.ShowPositiveArrow = y.ShowPositiveArrow = true;
    // Style 3 belongs to the radio button Originy, counting the five origin buttons from 0.
    // axesDeltas() leaves out that button because this record already has it chosen.
    p.ShowOriginStyle = 3;
    return p;
}

// The same for the scales page.
KvOptionPlane5 scalesRecord()
{
    KvOptionPlane5 p;
    // As in axesRecord(), everything the scales page does not edit stays at these defaults.
    p.setDefaults(0, QStringLiteral("Tbn"));
    KvOptionAxis &x = p.xAxis;
    KvOptionAxis &y = p.yAxis;
    // The bounds and steps are kept as text and must come back exactly as written, whether they
    // are an expression such as "-2pi" or "3/4", a number in another notation such as "1E3", or no
    // number at all as in y.Major.
    x.Min = QStringLiteral("-2pi");
    x.Max = QStringLiteral("3/4");
    x.Minor = QStringLiteral("0.25");
    x.Major = QStringLiteral("1");
    // Each Auto flag of y is the opposite of the same flag of x, again to reveal crossed controls.
    x.AutoMin = false;
    x.AutoMax = true;
    x.AutoMinor = true;
    x.AutoMajor = false;
    x.LogScale = false;
    y.Min = QStringLiteral("1");
    y.Max = QStringLiteral("1E3");
    // A null text, which the line edit shows as empty. clearedTextsAreStored() gives this field a
    // value first, so that there is something to clear.
    y.Minor = QString();
    y.Major = QStringLiteral("not a number");
    y.AutoMin = true;
    y.AutoMax = false;
    y.AutoMinor = false;
    y.AutoMajor = true;
    y.LogScale = true;
    // Font, colour and broken-scale fields have one set of controls for both axes, so they are
    // equal here for the same reason as the arrows in axesRecord().
    x.ScaleFont = y.ScaleFont = font(QStringLiteral("Arial"), 11, true, false);
    x.scaleColor = y.scaleColor = QColor(40, 50, 60);
    x.AllowBreakScale = y.AllowBreakScale = false;
    x.BreakType = y.BreakType = 3;
    // Value 2 is the choice of the scalesFixed button, which leaves 0 and 1 for the edits in
    // scalesDeltas().
    p.ScaleRestriction = 2;
    // Measurements are stored in hundredths of a millimetre and shown in millimetres: 2500 appears
    // as "25" and 1250 as "12.5".
    p.xScaleMeasurement = 2500;
    p.yScaleMeasurement = 1250;
    return p;
}

// Finds a control at any depth below the page. A missing one ends the whole run, because QVERIFY
// can only return from a void function and this one would have to hand back a null pointer that
// its callers use at once.
template <typename T>
T *child(QWidget &page, const char *name)
{
    T *widget = page.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("the page has no %s", name);
    return widget;
}

// The one control of the form named object: of the given kind, showing text when it is a
// group or a button.
void checkFormControl(QWidget &page, const QString &object, const QString &kind, const QString &text,
                      QWidget **widget)
{
    // The search is for any QWidget of that name, so a second control of another class with the
    // same name is counted and fails. A failed check returns from this helper only, not from the
    // test. The output pointer is set last, and callers take a null there as the sign to stop.
    const QList<QWidget *> found = page.findChildren<QWidget *>(object);
    QCOMPARE(found.size(), 1);
    QWidget *control = found.first();
    // inherits() compares class names and accepts subclasses of the expected kind. On failure the
    // message is the name of the class that was found.
    QVERIFY2(control->inherits(kind.toLatin1().constData()), control->metaObject()->className());
    // Only groups and buttons have their text compared here; scalesForm() compares the text of
    // labels itself.
    if (auto *group = qobject_cast<QGroupBox *>(control))
        QCOMPARE(group->title(), text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        QCOMPARE(button->text(), text);
    *widget = control;
}

// A bold or italic button of a font row: checkable, 27 by 23, its letter in its own style.
void checkFontButton(QPushButton *button, const QString &text)
{
    // Equal minimum and maximum sizes, checked next, mean that the layout can neither stretch nor
    // squeeze the button.
    QVERIFY(button->isCheckable());
    QCOMPARE(button->minimumSize(), QSize(27, 23));
    QCOMPARE(button->maximumSize(), QSize(27, 23));
    // QFont::family() gives the family that was asked for, not the one found for drawing, so this
    // holds even where the font is not installed.
    QCOMPARE(button->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(button->font().pointSize(), 13);
    // Each button has its own style on and the other one off: "B" is bold and upright, "i" is
    // italic and not bold.
    QCOMPARE(button->font().bold(), text == QLatin1String("B"));
    QCOMPARE(button->font().italic(), text == QLatin1String("i"));
}

// Flips the button through setChecked(), which emits toggled() but not clicked(). A handler
// connected to clicked() does not run; use clickIndicator() where a test needs it to.
void toggle(QWidget &page, const char *name)
{
    auto *button = child<QAbstractButton>(page, name);
    button->setChecked(!button->isChecked());
}

void chooseData(QWidget &page, const char *name, int data)
{
    auto *combo = child<QComboBox>(page, name);
    // findData() gives -1 for a value without an item, which would leave the combo empty. The
    // check that follows stops the run then, since an edit that chose nothing would make the row
    // misleading.
    combo->setCurrentIndex(combo->findData(data));
    if (combo->currentIndex() < 0)
        qFatal("%s has no item %d", name, data);
}

// Clicks a check box or radio button on its indicator, where a click always lands
// whatever width the layout gives the button.
void clickIndicator(QAbstractButton *button)
{
    // Radio buttons and check boxes can have indicators of different width in a style, so the
    // matching metric is asked for. Other buttons take the check box branch, where the result is
    // merely a point near the left edge.
    const QStyle::PixelMetric metric = qobject_cast<QRadioButton *>(button)
                                           ? QStyle::PM_ExclusiveIndicatorWidth
                                           : QStyle::PM_IndicatorWidth;
    // Lands just right of the middle of the indicator: for a width of 13 this gives 13 / 2 + 1 =
    // 7. The height used below is that of the laid-out button, so callers show the page before
    // they click.
    const int x = button->style()->pixelMetric(metric, nullptr, button) / 2 + 1;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(x, button->height() / 2));
}

// One edit of one control and what it must change in the record, nothing else.
struct Delta
{
    // Becomes the name of the test row, so it has to tell the edits of one page apart.
    QString name;
    // Works on the controls only. It runs after updateWidgets(), which would otherwise overwrite
    // the edit, and before update().
    std::function<void(QWidget &)> edit;
    // Makes the same change by hand in a separate record. It must include everything the page is
    // expected to write, such as the second axis where one control serves both.
    std::function<void(KvOptionPlane5 &)> expect;
};

using AxisOf = KvOptionAxis KvOptionPlane5::*;

// The seven controls of a notation group and the four fields behind them.
void notationDeltas(QVector<Delta> &deltas, const QString &prefix, const QStringList &objects,
                    AxisOf axis, QString KvOptionAxis::*text, bool KvOptionAxis::*eqn,
                    QFont KvOptionAxis::*fontField, QColor KvOptionAxis::*colour)
{
    // objects: edit, eqn, font name, size, bold, italic, colour
    const auto name = [objects](int i) { return objects[i].toLatin1(); };
    // The lambdas copy what they use, because they are called after this function and its
    // arguments are gone. The array returned by name() is a temporary that lives to the end of the
    // full expression, long enough for child() to read it. The typed text has outer spaces to
    // prove that an edited text is not trimmed.
    deltas.append({prefix + QStringLiteral(" text"),
                   [=](QWidget &page) {
                       child<QLineEdit>(page, name(0))->setText(QStringLiteral(" a b "));
                   },
                   [=](KvOptionPlane5 &p) { (p.*axis).*text = QStringLiteral(" a b "); }});
    // The expectation flips whatever the record holds, so the same code fits a group that starts
    // with Eqn on and one that starts with it off.
    deltas.append({prefix + QStringLiteral(" eqn"), [=](QWidget &page) { toggle(page, name(1)); },
                   [=](KvOptionPlane5 &p) { (p.*axis).*eqn = !((p.*axis).*eqn); }});
    // Only the family is set in the expected font, so size, bold and italic must survive the
    // choice of another family.
    deltas.append({prefix + QStringLiteral(" family"),
                   [=](QWidget &page) {
                       child<QFontComboBox>(page, name(2))
                           ->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
                   },
                   [=](KvOptionPlane5 &p) {
                       ((p.*axis).*fontField).setFamily(QStringLiteral("DejaVu Sans"));
                   }});
    // The size is typed into the combo instead of picked from its list, so the value does not have
    // to be an item.
    deltas.append({prefix + QStringLiteral(" size"),
                   [=](QWidget &page) {
                       child<QComboBox>(page, name(3))->setEditText(QStringLiteral("17"));
                   },
                   [=](KvOptionPlane5 &p) { ((p.*axis).*fontField).setPointSizeF(17); }});
    // Like Eqn, bold is flipped from its present state: the end notation of x goes from off to on,
    // that of y from on to off.
    deltas.append({prefix + QStringLiteral(" bold"), [=](QWidget &page) { toggle(page, name(4)); },
                   [=](KvOptionPlane5 &p) {
                       QFont &f = (p.*axis).*fontField;
                       f.setBold(!f.bold());
                   }});
    deltas.append({prefix + QStringLiteral(" italic"),
                   [=](QWidget &page) { toggle(page, name(5)); },
                   [=](KvOptionPlane5 &p) {
                       QFont &f = (p.*axis).*fontField;
                       f.setItalic(!f.italic());
                   }});
    // This colour occurs in neither notation of either axis, so setting it is a real change in
    // each of the four groups.
    deltas.append({prefix + QStringLiteral(" colour"),
                   [=](QWidget &page) {
                       child<KvColorButton>(page, name(6))->setColor(QColor(1, 2, 3));
                   },
                   [=](KvOptionPlane5 &p) { (p.*axis).*colour = QColor(1, 2, 3); }});
}

QVector<Delta> axesDeltas()
{
    // A row added here must change something in axesRecord(), because axesDelta() fails when the
    // expected record equals the original.
    QVector<Delta> d;
    // Line styles are chosen by item data, which is the Qt::PenStyle value itself, so the order of
    // the items does not matter.
    d.append({QStringLiteral("x line style"),
              [](QWidget &page) { chooseData(page, "xLineStyle", Qt::DashDotLine); },
              [](KvOptionPlane5 &p) { p.xAxis.AxisPen.setStyle(Qt::DashDotLine); }});
    // No line is an ordinary item too: the style becomes Qt::NoPen while colour and width of the
    // pen stay as they were.
    d.append({QStringLiteral("y line style none"),
              [](QWidget &page) { chooseData(page, "yLineStyle", Qt::NoPen); },
              [](KvOptionPlane5 &p) { p.yAxis.AxisPen.setStyle(Qt::NoPen); }});
    d.append({QStringLiteral("x line colour"),
              [](QWidget &page) { child<KvColorButton>(page, "xColor")->setColor(Qt::green); },
              [](KvOptionPlane5 &p) { p.xAxis.AxisPen.setColor(Qt::green); }});
    d.append({QStringLiteral("y line colour"),
              [](QWidget &page) { child<KvColorButton>(page, "yColor")->setColor(Qt::yellow); },
              [](KvOptionPlane5 &p) { p.yAxis.AxisPen.setColor(Qt::yellow); }});
    // A bare number is taken as points, while the y row below types its unit; both forms have to
    // work.
    d.append({QStringLiteral("x line width"),
              [](QWidget &page) { child<QComboBox>(page, "xLineWidth")->setEditText("4"); },
              [](KvOptionPlane5 &p) { p.xAxis.AxisPen.setWidthPoints(4.0); }});
    d.append({QStringLiteral("y line width"),
              [](QWidget &page) { child<QComboBox>(page, "yLineWidth")->setEditText("0.5pt"); },
              [](KvOptionPlane5 &p) { p.yAxis.AxisPen.setWidthPoints(0.5); }});
    // The six flags are toggled one at a time, so a box that also writes its neighbour's field
    // shows up in the comparison.
    d.append({QStringLiteral("x show axis"), [](QWidget &page) { toggle(page, "xShowAxis"); },
              [](KvOptionPlane5 &p) { p.xAxis.ShowAxis = !p.xAxis.ShowAxis; }});
    d.append({QStringLiteral("x show ticks"), [](QWidget &page) { toggle(page, "xShowTicks"); },
              [](KvOptionPlane5 &p) { p.xAxis.ShowTicks = !p.xAxis.ShowTicks; }});
    d.append({QStringLiteral("x show scale"), [](QWidget &page) { toggle(page, "xShowScale"); },
              [](KvOptionPlane5 &p) { p.xAxis.ShowScale = !p.xAxis.ShowScale; }});
    d.append({QStringLiteral("y show axis"), [](QWidget &page) { toggle(page, "yShowAxis"); },
              [](KvOptionPlane5 &p) { p.yAxis.ShowAxis = !p.yAxis.ShowAxis; }});
    d.append({QStringLiteral("y show ticks"), [](QWidget &page) { toggle(page, "yShowTicks"); },
              [](KvOptionPlane5 &p) { p.yAxis.ShowTicks = !p.yAxis.ShowTicks; }});
    d.append({QStringLiteral("y show scale"), [](QWidget &page) { toggle(page, "yShowScale"); },
              [](KvOptionPlane5 &p) { p.yAxis.ShowScale = !p.yAxis.ShowScale; }});
    // The position in this array is the value stored in ShowOriginStyle: choosing OriginCircle, at
    // index 1, must store 1. Reordering the names would change what the test expects.
    const char *origins[] = {"OriginNone", "OriginCircle", "Originx", "Originy", "OriginOffset"};
    for (int i = 0; i < 5; ++i) {
        if (i == 3)
            continue; // the record's own
        // The name is held in a QByteArray so that the lambda can keep its own copy for the later
        // call.
        const QByteArray object = origins[i];
        d.append({QStringLiteral("origin ") + QLatin1String(object),
                  [object](QWidget &page) {
                      child<QRadioButton>(page, object.constData())->setChecked(true);
                  },
                  [i](KvOptionPlane5 &p) { p.ShowOriginStyle = i; }});
    }
    // One control, two fields: the arrow rows expect the value on x and on y.
    d.append({QStringLiteral("arrow type"), [](QWidget &page) { chooseData(page, "arrow", 2); },
              [](KvOptionPlane5 &p) { p.xAxis.ArrowType = p.yAxis.ArrowType = 2; }});
    // The expected value is written out because axesRecord() starts with negative arrows off and
    // positive arrows on, so one toggle makes them true and false.
    d.append({QStringLiteral("negative arrows"),
              [](QWidget &page) { toggle(page, "showNegativeArrows"); },
              [](KvOptionPlane5 &p) {
                  p.xAxis.ShowNegativeArrow = p.yAxis.ShowNegativeArrow = true;
              }});
    d.append({QStringLiteral("positive arrows"),
              [](QWidget &page) { toggle(page, "showPositiveArrows"); },
              [](KvOptionPlane5 &p) {
                  p.xAxis.ShowPositiveArrow = p.yAxis.ShowPositiveArrow = false;
              }});
    // The seven names must follow the order that notationDeltas() uses: text, Eqn, family, size,
    // bold, italic, colour. A swapped pair would make a row edit one control and expect the change
    // of another.
    notationDeltas(d, QStringLiteral("x end"),
                   {"xNotate", "xEqn", "xFontName", "xFontSize", "xBold", "xItalic",
                    "xNotateColor"},
                   &KvOptionPlane5::xAxis, &KvOptionAxis::NotateEnd, &KvOptionAxis::NotateEndEqn,
                   &KvOptionAxis::NotateEndFont, &KvOptionAxis::notateEndColor);
    notationDeltas(d, QStringLiteral("y end"),
                   {"yNotate", "yEqn", "yFontName", "yFontSize", "yBold", "yItalic",
                    "yNotateColor"},
                   &KvOptionPlane5::yAxis, &KvOptionAxis::NotateEnd, &KvOptionAxis::NotateEndEqn,
                   &KvOptionAxis::NotateEndFont, &KvOptionAxis::notateEndColor);
    // The mid groups use the same function with other member pointers. Their text edits are called
    // just xMid and yMid, while the remaining names add an ending to that.
    notationDeltas(d, QStringLiteral("x mid"),
                   {"xMid", "xMidEqn", "xMidFontName", "xMidFontSize", "xMidBold", "xMidItalic",
                    "xMidColor"},
                   &KvOptionPlane5::xAxis, &KvOptionAxis::NotateMid, &KvOptionAxis::NotateMidEqn,
                   &KvOptionAxis::NotateMidFont, &KvOptionAxis::notateMidColor);
    notationDeltas(d, QStringLiteral("y mid"),
                   {"yMid", "yMidEqn", "yMidFontName", "yMidFontSize", "yMidBold", "yMidItalic",
                    "yMidColor"},
                   &KvOptionPlane5::yAxis, &KvOptionAxis::NotateMid, &KvOptionAxis::NotateMidEqn,
                   &KvOptionAxis::NotateMidFont, &KvOptionAxis::notateMidColor);
    return d;
}

QVector<Delta> scalesDeltas()
{
    QVector<Delta> d;
    // d is captured by reference because this helper is used only inside the function. The lambdas
    // stored in the list copy the name and the member pointers, since they run later. The typed "
    // e/2 " must be stored as text, with its spaces and without being evaluated.
    const auto text = [&d](const char *object, QString KvOptionAxis::*field, AxisOf axis) {
        const QByteArray name = object;
        d.append({QLatin1String(object) + QStringLiteral(" text"),
                  [name](QWidget &page) {
                      child<QLineEdit>(page, name.constData())->setText(QStringLiteral(" e/2 "));
                  },
                  [field, axis](KvOptionPlane5 &p) { (p.*axis).*field = QStringLiteral(" e/2 "); }});
    };
    text("xMin", &KvOptionAxis::Min, &KvOptionPlane5::xAxis);
    text("xMax", &KvOptionAxis::Max, &KvOptionPlane5::xAxis);
    text("xMinor", &KvOptionAxis::Minor, &KvOptionPlane5::xAxis);
    text("xMajor", &KvOptionAxis::Major, &KvOptionPlane5::xAxis);
    text("yMin", &KvOptionAxis::Min, &KvOptionPlane5::yAxis);
    text("yMax", &KvOptionAxis::Max, &KvOptionPlane5::yAxis);
    text("yMinor", &KvOptionAxis::Minor, &KvOptionPlane5::yAxis);
    text("yMajor", &KvOptionAxis::Major, &KvOptionPlane5::yAxis);

    // Flips the flag in both the control and the expected record, so the row fits flags that start
    // on as well as those that start off.
    const auto flag = [&d](const char *object, bool KvOptionAxis::*field, AxisOf axis) {
        const QByteArray name = object;
        d.append({QLatin1String(object),
                  [name](QWidget &page) { toggle(page, name.constData()); },
                  [field, axis](KvOptionPlane5 &p) { (p.*axis).*field = !((p.*axis).*field); }});
    };
    // Only the flag may change here. The text of the bound or step it controls has to stay in the
    // record, also when Auto is switched on and the edit becomes disabled.
    flag("xAutoMin", &KvOptionAxis::AutoMin, &KvOptionPlane5::xAxis);
    flag("xAutoMax", &KvOptionAxis::AutoMax, &KvOptionPlane5::xAxis);
    flag("xAutoMinor", &KvOptionAxis::AutoMinor, &KvOptionPlane5::xAxis);
    flag("xAutoMajor", &KvOptionAxis::AutoMajor, &KvOptionPlane5::xAxis);
    flag("yAutoMin", &KvOptionAxis::AutoMin, &KvOptionPlane5::yAxis);
    flag("yAutoMax", &KvOptionAxis::AutoMax, &KvOptionPlane5::yAxis);
    flag("yAutoMinor", &KvOptionAxis::AutoMinor, &KvOptionPlane5::yAxis);
    flag("yAutoMajor", &KvOptionAxis::AutoMajor, &KvOptionPlane5::yAxis);
    flag("xLog", &KvOptionAxis::LogScale, &KvOptionPlane5::xAxis);
    flag("yLog", &KvOptionAxis::LogScale, &KvOptionPlane5::yAxis);

    // The record starts at 2, so Free and Equal Aspect are the two choices that change something;
    // the third button would give a row without effect.
    d.append({QStringLiteral("free"),
              [](QWidget &page) { child<QRadioButton>(page, "scalesFree")->setChecked(true); },
              [](KvOptionPlane5 &p) { p.ScaleRestriction = 0; }});
    d.append({QStringLiteral("equal aspect"),
              [](QWidget &page) {
                  child<QRadioButton>(page, "scalesEqualAspect")->setChecked(true);
              },
              [](KvOptionPlane5 &p) { p.ScaleRestriction = 1; }});
    // Millimetres typed, hundredths stored: 12.5 becomes 1250, and the 40 in the next row becomes
    // 4000.
    d.append({QStringLiteral("x measurement"),
              [](QWidget &page) { child<QLineEdit>(page, "xScale")->setText("12.5"); },
              [](KvOptionPlane5 &p) { p.xScaleMeasurement = 1250; }});
    d.append({QStringLiteral("y measurement"),
              [](QWidget &page) { child<QLineEdit>(page, "yScale")->setText("40"); },
              [](KvOptionPlane5 &p) { p.yScaleMeasurement = 4000; }});

    // The scale font and the broken scales are shown once and belong to both axes.
    d.append({QStringLiteral("scale family"),
              [](QWidget &page) {
                  child<QFontComboBox>(page, "FontName")
                      ->setCurrentFont(QFont(QStringLiteral("Liberation Serif")));
              },
              [](KvOptionPlane5 &p) {
                  // Copying the whole font from x to y is equivalent to setting its family,
                  // because scalesRecord() gives both axes the same font to begin with.
                  p.xAxis.ScaleFont.setFamily(QStringLiteral("Liberation Serif"));
                  p.yAxis.ScaleFont = p.xAxis.ScaleFont;
              }});
    d.append({QStringLiteral("scale size"),
              [](QWidget &page) { child<QComboBox>(page, "FontSize")->setEditText("9"); },
              [](KvOptionPlane5 &p) {
                  p.xAxis.ScaleFont.setPointSizeF(9);
                  p.yAxis.ScaleFont = p.xAxis.ScaleFont;
              }});
    // The record's scale font is bold and upright, so toggling gives not bold here and italic in
    // the next row.
    d.append({QStringLiteral("scale bold"), [](QWidget &page) { toggle(page, "Bold"); },
              [](KvOptionPlane5 &p) {
                  p.xAxis.ScaleFont.setBold(false);
                  p.yAxis.ScaleFont = p.xAxis.ScaleFont;
              }});
    d.append({QStringLiteral("scale italic"), [](QWidget &page) { toggle(page, "Italic"); },
              [](KvOptionPlane5 &p) {
                  p.xAxis.ScaleFont.setItalic(true);
                  p.yAxis.ScaleFont = p.xAxis.ScaleFont;
              }});
    d.append({QStringLiteral("scale colour"),
              [](QWidget &page) { child<KvColorButton>(page, "FontColor")->setColor(Qt::red); },
              [](KvOptionPlane5 &p) { p.xAxis.scaleColor = p.yAxis.scaleColor = Qt::red; }});
    // Starts at false on both axes and ends at true on both, from a single check box.
    d.append({QStringLiteral("allow broken"), [](QWidget &page) { toggle(page, "allowBroken"); },
              [](KvOptionPlane5 &p) { p.xAxis.AllowBreakScale = p.yAxis.AllowBreakScale = true; }});
    // The item is picked by its data, 0, where the record holds 3; both axes take the new value.
    d.append({QStringLiteral("break style"), [](QWidget &page) { chooseData(page, "breakStyle", 0); },
              [](KvOptionPlane5 &p) { p.xAxis.BreakType = p.yAxis.BreakType = 0; }});
    return d;
}

// What a user sees of every control on a page.
QStringList controlStates(const QWidget &page)
{
    // Two lists taken from the same page have their controls in the same order, so they can be
    // compared line by line, as nullRecord() does.
    QStringList states;
    for (const QLineEdit *edit : page.findChildren<QLineEdit *>()) {
        // An editable combo contains a line edit of its own. It is left out here because the text
        // of the combo is recorded further down.
        if (qobject_cast<const QComboBox *>(edit->parentWidget()))
            continue; // the combo's own line
        states << QStringLiteral("%1 \"%2\" %3").arg(edit->objectName(), edit->text()).arg(edit->isEnabled());
    }
    // Gives name, checked and enabled, with 1 for true, as in "xAutoMin 1 1". nullRecord()
    // compares against this exact form, so a change here needs one there.
    for (const QAbstractButton *button : page.findChildren<QAbstractButton *>())
        states << QStringLiteral("%1 %2 %3").arg(button->objectName()).arg(button->isChecked()).arg(button->isEnabled());
    // Index and text are both kept: in an editable combo the text can change while the index stays
    // the same.
    for (const QComboBox *combo : page.findChildren<QComboBox *>())
        states << QStringLiteral("%1 %2 \"%3\"").arg(combo->objectName()).arg(combo->currentIndex()).arg(combo->currentText());
    // A colour is not part of the button line above, so it gets a line of its own, alpha included.
    for (const KvColorButton *button : page.findChildren<KvColorButton *>())
        states << button->objectName() + QLatin1Char(' ') + button->color.name(QColor::HexArgb);
    return states;
}

QString grabFolder()
{
    // TBN_GRAB_DIR decides where the pictures go; without it they land in a folder below the
    // system's temporary one.
    const QString folder = qEnvironmentVariableIsSet("TBN_GRAB_DIR")
                               ? qEnvironmentVariable("TBN_GRAB_DIR")
                               : QDir::tempPath() + QStringLiteral("/options-grabs");
    // Creates parent folders as needed and accepts a folder that already exists. The result is not
    // checked here: a folder that cannot be made shows up when grabForLooking() saves into it.
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for the one named before the ending. No data is kept in the object, so a
// single test or row can be run by itself.
class TstAxesScalesPages : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after every row, also when the row fails, so
    // settings left by one row cannot influence the next.
    void init() { TbnTest::clearSettings(); }
    void cleanup() { TbnTest::clearSettings(); }

    void axesForm_data();
    void axesForm();
    void axesLayout();
    void scalesForm_data();
    void scalesForm();
    void scalesLayout();
    void factoryMakesThePages();

    void axesIdentity();
    void scalesIdentity();
    void defaultRecordsUnchangedByVisit_data();
    void defaultRecordsUnchangedByVisit();
    void clearedTextsAreStored();
    void axesDelta_data();
    void axesDelta();
    void scalesDelta_data();
    void scalesDelta();

    void axesCopiesXToY();
    void scalesCopiesXToY();
    void noItem_data();
    void noItem();

    void axisWidth_data();
    void axisWidth();
    void notationSizeShownRounded_data();
    void notationSizeShownRounded();
    void axesControlsWriteNothingUntilApplied();

    void scalesEnabling_data();
    void scalesEnabling();
    void scalesClickWritesWholePage_data();
    void scalesClickWritesWholePage();
    void measurement_data();
    void measurement();
    void measurementShown_data();
    void measurementShown();

    void nullRecord();
    void axesAndTitlesInDialog();
    void scalesInDialog();
    void grabForLooking();
};

// ---------------------------------------------------------------- forms

void TstAxesScalesPages::axesForm_data()
{
    // The order of the columns must match the order in which values are streamed into each row
    // below.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    // The object name serves as the row name as well, so a failure says which control is
    // concerned.
    const auto row = [](const char *object, const char *kind, const char *text) {
        QTest::newRow(object) << object << kind << text;
    };
    row("groupBox", "QGroupBox", "x Axis");
    row("groupBox_2", "QGroupBox", "y Axis");
    row("groupBox_3", "QGroupBox", "Origin Mark");
    row("groupBox_4", "QGroupBox", "x Axis - End of Axis Notation");
    row("groupBox_5", "QGroupBox", "y Axis - End of Axis Notation");
    row("groupBox_7", "QGroupBox", "x Axis - Mid Axis Notation");
    row("groupBox_8", "QGroupBox", "y Axis - Mid Axis Notation");
    row("groupBox_6", "QGroupBox", "Arrows");
    // Both axes have the same set of controls, named by the axis letter and a common ending: "x"
    // with "MidBold" gives "xMidBold".
    for (const char *axis : {"x", "y"}) {
        const auto name = [axis](const char *rest) {
            return QByteArray(axis) + rest;
        };
        const auto named = [&](const char *rest, const char *kind, const char *text) {
            row(name(rest).constData(), kind, text);
        };
        // The text is compared only for groups and buttons, so for combos and line edits the empty
        // string is just a filler.
        named("LineStyle", "KvLineStyleCombo", "");
        named("Color", "KvColorButton", "");
        named("LineWidth", "KvLineWidthCombo", "");
        named("ShowScale", "QCheckBox", "Show Scale");
        named("ShowTicks", "QCheckBox", "Show Ticks");
        named("ShowAxis", "QCheckBox", "Show Axis");
        named("Notate", "QLineEdit", "");
        named("Eqn", "QCheckBox", "Eqn");
        named("FontName", "QFontComboBox", "");
        named("FontSize", "KvFontSizeCombo", "");
        // The letter does more than name the button: checkFontButton() derives from it whether the
        // font must be bold or italic.
        named("Bold", "QPushButton", "B");
        named("Italic", "QPushButton", "i");
        named("NotateColor", "KvColorButton", "");
        named("Mid", "QLineEdit", "");
        named("MidEqn", "QCheckBox", "Eqn");
        named("MidFontName", "QFontComboBox", "");
        named("MidFontSize", "KvFontSizeCombo", "");
        named("MidBold", "QPushButton", "B");
        named("MidItalic", "QPushButton", "i");
        named("MidColor", "KvColorButton", "");
    }
    row("OriginNone", "QRadioButton", "None");
    row("OriginCircle", "QRadioButton", "Circle");
    row("Originx", "QRadioButton", "x Axis");
    row("Originy", "QRadioButton", "y Axis");
    row("OriginOffset", "QRadioButton", "Offset");
    row("arrow", "KvArrowCombo", "");
    row("showNegativeArrows", "QCheckBox", "Show Negative Arrows");
    row("showPositiveArrows", "QCheckBox", "Show Positive Arrows");
}

void TstAxesScalesPages::axesForm()
{
    QFETCH(QString, object);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    // Each row gets a new page that has not been filled, since only the form itself is examined.
    KvOptionPlane5 plane;
    KvAAxesPage page(&plane);
    QWidget *widget = nullptr;
    checkFormControl(page, object, kind, text, &widget);
    // A check that failed inside checkFormControl() has returned from there alone. Without this
    // test the code below would use a null pointer.
    if (!widget)
        return;
    // Width, size and font name can be typed as well as picked. The line style and arrow combos
    // offer their items only, so a value without an item leaves them with nothing chosen, as
    // noItem() shows.
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        const bool editable = kind == QLatin1String("KvLineWidthCombo")
                              || kind == QLatin1String("KvFontSizeCombo")
                              || kind == QLatin1String("QFontComboBox");
        QCOMPARE(combo->isEditable(), editable);
    }
    // The static cast is valid because checkFormControl() has already confirmed the class by name.
    if (kind == QLatin1String("QPushButton"))
        checkFontButton(static_cast<QPushButton *>(widget), text);
}

void TstAxesScalesPages::axesLayout()
{
    // The layout does not depend on a record, so the page is built on a null one.
    KvAAxesPage page(nullptr);
    QCOMPARE(page.objectName(), QStringLiteral("KvAAxesPage"));
    QCOMPARE(page.windowTitle(), QStringLiteral("KvAAxesPage"));
    // Read before show(), this is the size the form sets for itself and not one given by the
    // window system.
    QCOMPARE(page.size(), QSize(687, 591));
    QCOMPARE(page.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(page.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    QVERIFY(page.findChild<QComboBox *>(QStringLiteral("arrow"))->minimumWidth() >= 120);
    // The origin choices are the only radio buttons of this page. noItem() relies on that when it
    // goes through all of them.
    QCOMPARE(page.findChildren<QRadioButton *>().size(), 5);
    page.show();
    // Positions are final only after the layout has run for the visible page, so they are read
    // after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // Rows from top to bottom; the axis groups and the origin mark side by side.
    const auto box = [&page](const char *name) {
        return page.findChild<QGroupBox *>(QLatin1String(name))->geometry();
    };
    // The top edges in one row must be equal. geometry() is relative to the parent widget, so it
    // serves for comparing boxes that share a parent; controls nested deeper go through at()
    // further down.
    QCOMPARE(box("groupBox").top(), box("groupBox_2").top());
    QCOMPARE(box("groupBox_2").top(), box("groupBox_3").top());
    // QRect::right() is left + width - 1, so neighbours that touch still pass: a box at 0 of width
    // 100 has its right edge at 99, and the next may start at 100. The same holds for bottom() and
    // top().
    QVERIFY(box("groupBox").right() < box("groupBox_2").left());
    QVERIFY(box("groupBox_2").right() < box("groupBox_3").left());
    QVERIFY(box("groupBox").bottom() < box("groupBox_4").top());
    QCOMPARE(box("groupBox_4").top(), box("groupBox_5").top());
    QVERIFY(box("groupBox_4").bottom() < box("groupBox_7").top());
    QCOMPARE(box("groupBox_7").top(), box("groupBox_8").top());
    QVERIFY(box("groupBox_7").bottom() < box("groupBox_6").top());

    // Inside a notation group: edit beside Eqn, font combo below, then the size row.
    const auto at = [&page](const char *name) {
        // The controls sit inside group boxes, so their positions are translated to page
        // coordinates before they are compared.
        QWidget *w = page.findChild<QWidget *>(QLatin1String(name));
        return QRect(w->mapTo(&page, QPoint(0, 0)), w->size());
    };
    QVERIFY(at("xNotate").right() < at("xEqn").left());
    QVERIFY(at("xNotate").bottom() < at("xFontName").top());
    QVERIFY(at("xFontName").bottom() < at("xFontSize").top());
    QVERIFY(at("xFontSize").right() < at("xBold").left());
    QVERIFY(at("xBold").right() < at("xItalic").left());
    QVERIFY(at("xItalic").right() < at("xNotateColor").left());
    // Inside an axis group: style beside colour, width below, then the three boxes.
    QVERIFY(at("yLineStyle").right() < at("yColor").left());
    QVERIFY(at("yLineStyle").bottom() < at("yLineWidth").top());
    QVERIFY(at("yLineWidth").bottom() < at("yShowScale").top());
    QVERIFY(at("yShowScale").bottom() < at("yShowTicks").top());
    QVERIFY(at("yShowTicks").bottom() < at("yShowAxis").top());
    // The arrow combo beside its two stacked boxes.
    QVERIFY(at("arrow").right() < at("showNegativeArrows").left());
    QVERIFY(at("showNegativeArrows").bottom() < at("showPositiveArrows").top());
}

void TstAxesScalesPages::scalesForm_data()
{
    // Same columns as in axesForm_data(), with the class QLabel added to the kinds.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *object, const char *kind, const char *text) {
        QTest::newRow(object) << object << kind << text;
    };
    row("groupBox_2", "QGroupBox", "x Axis");
    row("groupBox_3", "QGroupBox", "y Axis");
    row("groupBox_5", "QGroupBox", "Scales");
    row("groupBox", "QGroupBox", "Scale Font");
    row("groupBox_4", "QGroupBox", "Broken Scales");
    // The label numbers do not follow the grid: label belongs to the row of xMin, while label_5 is
    // the one that stands above yLog. scalesLayout() uses both.
    row("label", "QLabel", "Minimum");
    row("label_8", "QLabel", "Minimum");
    row("label_2", "QLabel", "Maximum");
    row("label_6", "QLabel", "Maximum");
    row("label_3", "QLabel", "Minor");
    row("label_7", "QLabel", "Minor");
    row("label_4", "QLabel", "Major");
    row("label_5", "QLabel", "Major");
    for (const char *edit : {"xMin", "yMin", "xMax", "yMax", "xMinor", "yMinor", "xMajor",
                             "yMajor", "xScale", "yScale"})
        row(edit, "QLineEdit", "");
    // The Auto boxes have no caption, so an empty text is a real expectation here and is compared.
    for (const char *box : {"xAutoMin", "yAutoMin", "xAutoMax", "yAutoMax", "xAutoMinor",
                            "yAutoMinor", "xAutoMajor", "yAutoMajor"})
        row(box, "QCheckBox", "");
    row("xLog", "QCheckBox", "Logarithmic Scale");
    row("yLog", "QCheckBox", "Logarithmic Scale");
    row("scalesFree", "QRadioButton", "Free");
    row("scalesEqualAspect", "QRadioButton", "Equal Aspect");
    row("scalesFixed", "QRadioButton", "Fixed");
    row("label_9", "QLabel", "mm = 1 x unit");
    row("label_10", "QLabel", "mm = 1 y unit");
    row("FontName", "QFontComboBox", "");
    row("FontSize", "KvFontSizeCombo", "");
    row("Bold", "QPushButton", "B");
    row("Italic", "QPushButton", "i");
    row("FontColor", "KvColorButton", "");
    row("allowBroken", "QCheckBox", "Allow Broken Scales");
    row("breakStyle", "KvBreakCombo", "");
}

void TstAxesScalesPages::scalesForm()
{
    QFETCH(QString, object);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    KvOptionPlane5 plane;
    KvAScalesPage page(&plane);
    QWidget *widget = nullptr;
    checkFormControl(page, object, kind, text, &widget);
    // As in axesForm(), a null pointer means that a check has already failed.
    if (!widget)
        return;
    // Labels are neither groups nor buttons, so their text has not been compared yet.
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), text);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        // The captions of the grid are aligned to the right, towards their edits. The two unit
        // labels are left out of this rule because they follow their edit instead of leading to
        // it.
        if (object.startsWith(QLatin1String("label")) && object != QLatin1String("label_9")
            && object != QLatin1String("label_10")) {
            QVERIFY(label->alignment() & Qt::AlignRight);
            QVERIFY(label->alignment() & Qt::AlignVCenter);
        }
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // yMin and the other range and step edits of y may be 75 wide. The edits of x and both
        // measurement boxes stop at 60: yScale starts with "y" but ends with "Scale", so it gets
        // 60.
        const int widest = object.startsWith(QLatin1Char('y')) && !object.endsWith(QLatin1String("Scale"))
                               ? 75
                               : 60;
        QCOMPARE(edit->maximumWidth(), widest);
    }
    if (kind == QLatin1String("QPushButton"))
        checkFontButton(static_cast<QPushButton *>(widget), text);
    // Only FontSize is checked for typing here, because scalesClickWritesWholePage() and the size
    // row of scalesDeltas() enter text into it.
    if (object == QLatin1String("FontSize"))
        QVERIFY(static_cast<QComboBox *>(widget)->isEditable());
}

void TstAxesScalesPages::scalesLayout()
{
    KvAScalesPage page(nullptr);
    QCOMPARE(page.objectName(), QStringLiteral("KvAScalesPage"));
    QCOMPARE(page.windowTitle(), QStringLiteral("KvAScalesPage"));
    QCOMPARE(page.size(), QSize(355, 302));

    // One validator, 0.001 to 10000 with 4 decimals, on both measurement boxes.
    auto *xScale = page.findChild<QLineEdit *>(QStringLiteral("xScale"));
    auto *yScale = page.findChild<QLineEdit *>(QStringLiteral("yScale"));
    // The cast gives null for a missing validator or one of another class, and the next line stops
    // the test before it is used.
    auto *validator = qobject_cast<const QDoubleValidator *>(xScale->validator());
    QVERIFY(validator);
    // Compares pointers: both boxes must share the same validator object, so examining its limits
    // once is enough.
    QCOMPARE(yScale->validator(), xScale->validator());
    QCOMPARE(validator->bottom(), 0.001);
    QCOMPARE(validator->top(), 10000.0);
    QCOMPARE(validator->decimals(), 4);
    // The range and step edits must take expressions such as "-2pi", which a number validator
    // would refuse to typing. Line edits that belong to a combo are passed over.
    for (QLineEdit *edit : page.findChildren<QLineEdit *>())
        if (edit != xScale && edit != yScale && !qobject_cast<QComboBox *>(edit->parentWidget()))
            QVERIFY2(!edit->validator(), qPrintable(edit->objectName()));

    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const auto at = [&page](const char *name) {
        QWidget *w = page.findChild<QWidget *>(QLatin1String(name));
        // Translated to page coordinates, so that group boxes and the controls within them can be
        // compared by the same function.
        return QRect(w->mapTo(&page, QPoint(0, 0)), w->size());
    };
    // The boxes form three rows: the two axes side by side, the scales across the middle, and font
    // beside broken scales at the bottom.
    QCOMPARE(at("groupBox_2").top(), at("groupBox_3").top());
    QVERIFY(at("groupBox_2").right() < at("groupBox_3").left());
    QVERIFY(at("groupBox_3").bottom() < at("groupBox_5").top());
    QVERIFY(at("groupBox_5").bottom() < at("groupBox").top());
    QCOMPARE(at("groupBox").top(), at("groupBox_4").top());
    QVERIFY(at("groupBox").right() < at("groupBox_4").left());
    // The rows of an axis grid: Minimum, Maximum, Minor, Major, then the log box.
    QVERIFY(at("label").right() < at("xMin").left());
    QVERIFY(at("xMin").right() < at("xAutoMin").left());
    QVERIFY(at("xMin").bottom() < at("xMax").top());
    QVERIFY(at("xMax").bottom() < at("xMinor").top());
    QVERIFY(at("xMinor").bottom() < at("xMajor").top());
    QVERIFY(at("xMajor").bottom() < at("xLog").top());
    // The y column is checked through its last label, which has to lie above the logarithm box
    // just as xMajor does.
    QVERIFY(at("label_5").bottom() < at("yLog").top());
    // The restriction stacked on the left of the measurements.
    QVERIFY(at("scalesFree").bottom() < at("scalesEqualAspect").top());
    QVERIFY(at("scalesEqualAspect").bottom() < at("scalesFixed").top());
    QVERIFY(at("scalesFree").right() < at("xScale").left());
    QVERIFY(at("xScale").right() < at("label_9").left());
    QVERIFY(at("xScale").bottom() < at("yScale").top());
    QVERIFY(at("FontName").bottom() < at("FontSize").top());
    QVERIFY(at("allowBroken").bottom() < at("breakStyle").top());
}

void TstAxesScalesPages::factoryMakesThePages()
{
    KvOptionPlane5 plane;
    // The pages come back without a parent, so the test has to delete them; the scoped pointers do
    // that even when a check returns early.
    QScopedPointer<KvPropertiesPage> axes(TbnGraphOptionsPages::axesPage(&plane));
    QScopedPointer<KvPropertiesPage> scales(TbnGraphOptionsPages::scalesPage(&plane));
    auto *axesPage = qobject_cast<KvAAxesPage *>(axes.data());
    auto *scalesPage = qobject_cast<KvAScalesPage *>(scales.data());
    QVERIFY(axesPage);
    QVERIFY(scalesPage);
    // The same address, not an equal copy: the page must edit the caller's plane in place.
    QCOMPARE(axesPage->options(), &plane);
    QCOMPARE(scalesPage->options(), &plane);
    // A parent would also delete the page, and then the scoped pointer would no longer be its only
    // owner.
    QVERIFY(!axes->parent());
    QVERIFY(!axes->isHeadingPage());
}

// ---------------------------------------------------------------- round trips

void TstAxesScalesPages::axesIdentity()
{
    const KvOptionPlane5 original = axesRecord();
    KvOptionPlane5 plane = original;
    KvAAxesPage page(&plane);
    // updateWidgets() has to come first. update() writes what the controls show, and without it
    // that would be the initial state of the form.
    page.updateWidgets();
    page.update();
    COMPARE_PLANE(plane, original);
    // A second visit changes nothing either.
    page.updateWidgets();
    // updateDefaults() is called in place of update() on the second visit, and it too must leave
    // the record as it was.
    page.updateDefaults();
    COMPARE_PLANE(plane, original);
}

void TstAxesScalesPages::scalesIdentity()
{
    // The unusual texts of this record matter most here: "not a number", "-2pi" and a null text
    // must pass through their edits untouched.
    const KvOptionPlane5 original = scalesRecord();
    KvOptionPlane5 plane = original;
    KvAScalesPage page(&plane);
    page.updateWidgets();
    page.update();
    COMPARE_PLANE(plane, original);
    page.updateWidgets();
    page.updateDefaults();
    COMPARE_PLANE(plane, original);
}

void TstAxesScalesPages::defaultRecordsUnchangedByVisit_data()
{
    QTest::addColumn<int>("kind");
    // Each kind is handed to setDefaults() and gives one row. newRow() copies the name, so the
    // temporary string behind qPrintable() does not have to outlive the statement.
    for (int kind : {0, 3, 4, 5})
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind))) << kind;
}

void TstAxesScalesPages::defaultRecordsUnchangedByVisit()
{
    // Opening Graph Properties on a new document and leaving both pages must not
    // rewrite it: its fonts are families this machine only substitutes and its mid
    // notations are texts never set.
    QFETCH(int, kind);
    KvOptionPlane5 original;
    original.setDefaults(kind, QStringLiteral("Tbn"));
    KvOptionPlane5 plane = original;
    // Both pages work on the same plane, one after the other, so a page that disturbs fields
    // belonging to the other is caught as well.
    KvAAxesPage axes(&plane);
    KvAScalesPage scales(&plane);
    axes.updateWidgets();
    axes.update();
    scales.updateWidgets();
    scales.update();
    COMPARE_PLANE(plane, original);
}

void TstAxesScalesPages::clearedTextsAreStored()
{
    // The fields to be cleared are filled first, because clearing an empty text would prove
    // nothing. The notations get simple words, and the minor step of y, which is null in
    // scalesRecord(), gets "2".
    KvOptionPlane5 plane = scalesRecord();
    plane.xAxis.NotateEnd = plane.yAxis.NotateEnd = QStringLiteral("end");
    plane.xAxis.NotateMid = plane.yAxis.NotateMid = QStringLiteral("mid");
    plane.yAxis.Minor = QStringLiteral("2");
    KvAAxesPage axes(&plane);
    KvAScalesPage scales(&plane);
    axes.updateWidgets();
    scales.updateWidgets();
    // Takes the edits of both pages but not the inner line edit of a combo, whose emptying
    // concerns width and size and is tested elsewhere. The measurement boxes are emptied too.
    for (QLineEdit *edit : axes.findChildren<QLineEdit *>() + scales.findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(edit->parentWidget()))
            edit->clear();
    axes.update();
    scales.update();
    // An emptied text counts as a value and replaces the old one; isEmpty() accepts both a null
    // and an empty string.
    for (const KvOptionAxis *axis : {&plane.xAxis, &plane.yAxis})
        for (const QString *text : {&axis->NotateEnd, &axis->NotateMid, &axis->Min, &axis->Max,
                                    &axis->Minor, &axis->Major})
            QVERIFY(text->isEmpty());
    // The measurement boxes keep what was stored.
    QCOMPARE(plane.xScaleMeasurement, 2500.0);
}

void TstAxesScalesPages::axesDelta_data()
{
    // Only an index is passed, because a Delta holds functions and is not a registered type for a
    // column. axesDeltas() builds the same list each time, so the index leads to the same entry in
    // the test.
    QTest::addColumn<int>("index");
    const QVector<Delta> deltas = axesDeltas();
    for (int i = 0; i < deltas.size(); ++i)
        QTest::newRow(qPrintable(deltas[i].name)) << i;
}

void TstAxesScalesPages::axesDelta()
{
    QFETCH(int, index);
    // A copy is taken because the list is a temporary that is gone after this statement.
    const Delta delta = axesDeltas().at(index);
    KvOptionPlane5 expected = axesRecord();
    KvOptionPlane5 plane = expected;
    KvAAxesPage page(&plane);
    // Fill, edit, write, in this order: filling after the edit would undo it, and writing before
    // it would store the old state.
    page.updateWidgets();
    delta.edit(page);
    page.update();
    // The expected record never goes near the page. It gets the one change by hand, so anything
    // else the page writes makes the two differ.
    delta.expect(expected);
    QVERIFY(!samePlane(expected, axesRecord())); // the row changes something
    COMPARE_PLANE(plane, expected);
}

void TstAxesScalesPages::scalesDelta_data()
{
    // Indexed in the same way as the rows of axesDelta_data().
    QTest::addColumn<int>("index");
    const QVector<Delta> deltas = scalesDeltas();
    for (int i = 0; i < deltas.size(); ++i)
        QTest::newRow(qPrintable(deltas[i].name)) << i;
}

void TstAxesScalesPages::scalesDelta()
{
    QFETCH(int, index);
    const Delta delta = scalesDeltas().at(index);
    KvOptionPlane5 expected = scalesRecord();
    KvOptionPlane5 plane = expected;
    KvAScalesPage page(&plane);
    // The same order as in axesDelta(): the controls must hold the record before one of them is
    // edited, because update() writes the complete page.
    page.updateWidgets();
    delta.edit(page);
    page.update();
    delta.expect(expected);
    // Guards against a row whose edit equals what the record already holds; such a row would pass
    // even if its control were not connected.
    QVERIFY(!samePlane(expected, scalesRecord()));
    COMPARE_PLANE(plane, expected);
}

// ---------------------------------------------------------------- x for both axes

void TstAxesScalesPages::axesCopiesXToY()
{
    KvOptionPlane5 plane = axesRecord();
    // x and y are given different values in all three shared fields, which is the case that
    // axesRecord() avoids.
    plane.xAxis.ArrowType = 4;
    plane.xAxis.ShowNegativeArrow = true;
    plane.xAxis.ShowPositiveArrow = false;
    plane.yAxis.ArrowType = 1;
    plane.yAxis.ShowNegativeArrow = false;
    plane.yAxis.ShowPositiveArrow = true;
    // Copied after both axes were set, so that only the three y fields assigned below differ from
    // the plane the page receives.
    KvOptionPlane5 expected = plane;
    expected.yAxis.ArrowType = 4;
    expected.yAxis.ShowNegativeArrow = true;
    expected.yAxis.ShowPositiveArrow = false;

    KvAAxesPage page(&plane);
    page.updateWidgets();
    // The controls must show x; y holds 1 and would select another item.
    QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("arrow"))->currentData().toInt(), 4);
    QVERIFY(page.findChild<QCheckBox *>(QStringLiteral("showNegativeArrows"))->isChecked());
    QVERIFY(!page.findChild<QCheckBox *>(QStringLiteral("showPositiveArrows"))->isChecked());
    // Even an unedited visit makes the axes agree, since the one set of controls is written to
    // both.
    page.update(); // nothing edited
    COMPARE_PLANE(plane, expected);
}

void TstAxesScalesPages::scalesCopiesXToY()
{
    KvOptionPlane5 plane = scalesRecord();
    // Each shared field of y is made different from x, so that a field the page forgets to copy
    // stays visible in the comparison.
    plane.yAxis.ScaleFont = font(QStringLiteral("Liberation Mono"), 30, false, true);
    plane.yAxis.scaleColor = QColor(9, 9, 9);
    plane.yAxis.AllowBreakScale = true;
    plane.yAxis.BreakType = 0;
    KvOptionPlane5 expected = plane;
    expected.yAxis.ScaleFont = plane.xAxis.ScaleFont;
    expected.yAxis.scaleColor = plane.xAxis.scaleColor;
    expected.yAxis.AllowBreakScale = plane.xAxis.AllowBreakScale;
    expected.yAxis.BreakType = plane.xAxis.BreakType;

    KvAScalesPage page(&plane);
    page.updateWidgets();
    // The size of x is shown, not the 30 stored for y. In the same way the break style below is 3
    // and not 0.
    QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("FontSize"))->currentText(),
             QStringLiteral("11"));
    QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("breakStyle"))->currentData().toInt(), 3);
    page.update();
    COMPARE_PLANE(plane, expected);
}

// ---------------------------------------------------------------- values no control shows

void TstAxesScalesPages::noItem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    // Qt::CustomDashLine is a genuine Qt style that the combo has no item for, while the 17 in the
    // next row is no Qt::PenStyle at all. Both must be kept.
    QTest::newRow("x pen style custom") << "xPenStyle" << int(Qt::CustomDashLine);
    QTest::newRow("y pen style beyond") << "yPenStyle" << 17;
    QTest::newRow("arrow type 0") << "arrow" << 0;
    QTest::newRow("arrow type 7") << "arrow" << 7;
    QTest::newRow("origin 5") << "origin" << 5;
    // Stored -1 gets its own rows because a combo also reports -1 when nothing is chosen, and the
    // two must not be confused.
    QTest::newRow("origin -1") << "origin" << -1;
    QTest::newRow("break type 5") << "break" << 5;
    QTest::newRow("break type -3") << "break" << -3;
    QTest::newRow("restriction 3") << "restriction" << 3;
    QTest::newRow("restriction -1") << "restriction" << -1;
}

void TstAxesScalesPages::noItem()
{
    QFETCH(QString, field);
    QFETCH(int, value);
    // Decides which page and which record the row needs; the remaining fields belong to the axes
    // page.
    const bool onScales = field == QLatin1String("break") || field == QLatin1String("restriction");
    KvOptionPlane5 plane = onScales ? scalesRecord() : axesRecord();
    if (field == QLatin1String("xPenStyle"))
        plane.xAxis.AxisPen.setStyle(static_cast<Qt::PenStyle>(value));
    else if (field == QLatin1String("yPenStyle"))
        plane.yAxis.AxisPen.setStyle(static_cast<Qt::PenStyle>(value));
    else if (field == QLatin1String("arrow"))
        plane.xAxis.ArrowType = value;
    else if (field == QLatin1String("origin"))
        plane.ShowOriginStyle = value;
    else if (field == QLatin1String("break"))
        plane.xAxis.BreakType = value;
    else
        plane.ScaleRestriction = value;
    // Taken after the odd value was stored, so the expectation is that this very value survives
    // the visit.
    KvOptionPlane5 expected = plane;
    // What is shown for x is written to y as well, also a value no item shows.
    expected.yAxis.ArrowType = expected.xAxis.ArrowType;
    expected.yAxis.BreakType = expected.xAxis.BreakType;

    // The cast gives both branches of the conditional one common pointer type, and the scoped
    // pointer deletes whichever page was made.
    QScopedPointer<KvPropertiesPage> page(onScales
                                              ? static_cast<KvPropertiesPage *>(new KvAScalesPage(&plane))
                                              : new KvAAxesPage(&plane));
    // Some other choice first, so that the visit has to clear it.
    for (QComboBox *combo : page->findChildren<QComboBox *>())
        if (!combo->isEditable())
            combo->setCurrentIndex(combo->count() - 1);
    // Exclusive buttons release each other, so after the loop one button of the group is left
    // checked, which updateWidgets() then has to clear.
    for (QRadioButton *radio : page->findChildren<QRadioButton *>())
        radio->setChecked(true);
    page->updateWidgets();

    if (field == QLatin1String("origin") || field == QLatin1String("restriction")) {
        // No button may be checked, since marking one would show the user a choice that the record
        // does not hold.
        for (QRadioButton *radio : page->findChildren<QRadioButton *>())
            QVERIFY2(!radio->isChecked(), qPrintable(radio->objectName()));
    } else {
        const char *combo = field == QLatin1String("xPenStyle")   ? "xLineStyle"
                            : field == QLatin1String("yPenStyle") ? "yLineStyle"
                            : field == QLatin1String("arrow")     ? "arrow"
                                                                  : "breakStyle";
        // The combo shows no item instead of falling back to the first one.
        QCOMPARE(page->findChild<QComboBox *>(QLatin1String(combo))->currentIndex(), -1);
    }
    // With nothing chosen there is nothing to store, so update() has to leave the odd value alone.
    page->update();
    COMPARE_PLANE(plane, expected);
    // The buttons stay exclusive for the user's next choice.
    const QList<QRadioButton *> radios = page->findChildren<QRadioButton *>();
    // Clearing all buttons of an exclusive set usually means lifting the exclusive rule for a
    // moment. If it stayed lifted, the first button would still be checked after the last one is.
    QVERIFY(radios.size() >= 3);
    radios.first()->setChecked(true);
    radios.last()->setChecked(true);
    QVERIFY(!radios.first()->isChecked());
}

// ---------------------------------------------------------------- axes widths and sizes

void TstAxesScalesPages::axisWidth_data()
{
    // A separate column says whether text is typed at all, because an empty typed text is one of
    // the cases.
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("text");
    // The unedited row: the width and its text come back exactly as stored.
    QTest::newRow("shown as stored") << false << QString() << 1.0 << "1pt";
    QTest::newRow("bare number is points") << true << "2" << 2.0 << "2pt";
    // 3 mm = 300 hundredths of a millimetre / 35.2777... hundredths per point.
    QTest::newRow("millimetres") << true << "3mm" << 300 / 35.2777777777 << "8.503937pt";
    // An inch has 72 points, so 0.25in gives 18.
    QTest::newRow("inch") << true << "0.25in" << 18.0 << "18pt";
    QTest::newRow("fraction of a point") << true << "0.25" << 0.25 << "0.25pt";
    // Text that is no width leaves the stored 1pt alone, and so does an empty box. In both rows
    // the box shows "1pt" again afterwards.
    QTest::newRow("unreadable keeps") << true << "wide" << 1.0 << "1pt";
    QTest::newRow("empty keeps") << true << "" << 1.0 << "1pt";
    // A width above 25 points is not refused but reduced to 25, in the record and in the box.
    QTest::newRow("held at 25") << true << "300" << 25.0 << "25pt";
}

void TstAxesScalesPages::axisWidth()
{
    QFETCH(bool, edit);
    QFETCH(QString, typed);
    QFETCH(double, points);
    QFETCH(QString, text);
    KvOptionPlane5 plane = axesRecord();
    // The starting width is set as text, so its exact form "1pt" is known and can be compared.
    plane.xAxis.AxisPen.setWidthText(QStringLiteral("1pt"));
    plane.yAxis.AxisPen.setWidthText(QStringLiteral("1pt"));
    KvAAxesPage page(&plane);
    page.updateWidgets();
    auto *xWidth = page.findChild<QComboBox *>(QStringLiteral("xLineWidth"));
    auto *yWidth = page.findChild<QComboBox *>(QStringLiteral("yLineWidth"));
    QCOMPARE(xWidth->currentText(), QStringLiteral("1pt"));
    if (edit) {
        // Both axes get the same text, so one table checks the two width boxes together.
        xWidth->setEditText(typed);
        yWidth->setEditText(typed);
    }
    page.update();
    for (const KvPen *p : {&plane.xAxis.AxisPen, &plane.yAxis.AxisPen}) {
        // The tolerance allows for the rounded conversion factor in the table. The comparison of
        // the text below is exact.
        QVERIFY2(qAbs(p->widthPoints() - points) < 1e-6, qPrintable(QString::number(p->widthPoints(), 'g', 12)));
        QCOMPARE(p->widthText(), text);
    }
    // update() also refreshes the box: a typed "3mm" has been replaced by "8.503937pt".
    QCOMPARE(xWidth->currentText(), text);
}

void TstAxesScalesPages::notationSizeShownRounded_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("shownAfter");
    // The box shows whole points, and an untouched visit writes what it shows: 10.5 appears as
    // "11" and is stored as 11. A null typed text marks such rows.
    QTest::newRow("10.5 rounds up") << 10.5 << "11" << QString() << 11.0 << "11";
    QTest::newRow("9.4 rounds down") << 9.4 << "9" << QString() << 9.0 << "9";
    // 5 mm are 500 hundredths, and 500 / 35.2777... is about 14.17 points. The full value is
    // stored while the box shows "14".
    QTest::newRow("5mm") << 12.0 << "12" << "5mm" << 500 / 35.2777777777 << "14";
    // A typed fraction is stored exactly, unlike a stored one that is only displayed: 10.5 stays
    // 10.5 in the record, and the box then shows "11".
    QTest::newRow("typed fraction kept") << 12.0 << "12" << "10.5" << 10.5 << "11";
    QTest::newRow("unreadable keeps") << 12.0 << "12" << "big" << 12.0 << "12";
    // Zero is readable but no usable size, so it is treated like unreadable text and the old size
    // stays.
    QTest::newRow("zero keeps") << 12.0 << "12" << "0" << 12.0 << "12";
}

void TstAxesScalesPages::notationSizeShownRounded()
{
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(double, points);
    QFETCH(QString, shownAfter);
    KvOptionPlane5 plane = axesRecord();
    // One end notation of x and one mid notation of y are used, so both axes and both kinds of
    // group are covered by each row.
    plane.xAxis.NotateEndFont.setPointSizeF(stored);
    plane.yAxis.NotateMidFont.setPointSizeF(stored);
    KvAAxesPage page(&plane);
    page.updateWidgets();
    auto *xSize = page.findChild<QComboBox *>(QStringLiteral("xFontSize"));
    auto *ySize = page.findChild<QComboBox *>(QStringLiteral("yMidFontSize"));
    QCOMPARE(xSize->currentText(), shown);
    QCOMPARE(ySize->currentText(), shown);
    // isNull() separates rows without typing from rows that type something.
    if (!typed.isNull()) {
        xSize->setEditText(typed);
        ySize->setEditText(typed);
    }
    page.update();
    QVERIFY2(qAbs(plane.xAxis.NotateEndFont.pointSizeF() - points) < 1e-6,
             qPrintable(QString::number(plane.xAxis.NotateEndFont.pointSizeF())));
    QVERIFY(qAbs(plane.yAxis.NotateMidFont.pointSizeF() - points) < 1e-6);
    // The displayed text is compared apart from the stored size, as the two differ for fractions.
    QCOMPARE(xSize->currentText(), shownAfter);
    QCOMPARE(ySize->currentText(), shownAfter);
}

void TstAxesScalesPages::axesControlsWriteNothingUntilApplied()
{
    const KvOptionPlane5 original = axesRecord();
    KvOptionPlane5 plane = original;
    KvAAxesPage page(&plane);
    page.updateWidgets();
    // Real clicks need a visible page that has been laid out.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QStringList before = controlStates(page);
    for (QAbstractButton *button : page.findChildren<QAbstractButton *>())
        if (!qobject_cast<KvColorButton *>(button))
            clickIndicator(button);
    // update() has not been called, so the clicks may have changed the controls only. The scales
    // page behaves differently: clicks on it are written at once, as scalesEnabling() checks.
    COMPARE_PLANE(plane, original);
    // No control enables or disables another.
    for (QWidget *widget : page.findChildren<QWidget *>())
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    // Proves that the clicks reached their targets; had they all missed, the checks above would
    // pass without meaning anything.
    QVERIFY(controlStates(page) != before);
}

// ---------------------------------------------------------------- scales behaviour

void TstAxesScalesPages::scalesEnabling_data()
{
    QTest::addColumn<QString>("restriction");
    QTest::addColumn<QStringList>("autoClicks");
    // Enabled: xMin xMax xMinor xMajor yMin yMax yMinor yMajor xScale yScale
    QTest::addColumn<QString>("enabled");
    const QStringList none;
    // Picks one bound of each axis, a minimum and a maximum, so that a mix-up of axis or bound
    // shows in the pattern. The steps below are mixed in the same way.
    const QStringList ranges{"xAutoMin", "yAutoMax"};
    const QStringList steps{"xAutoMinor", "yAutoMajor"};
    const QStringList all{"xAutoMin", "xAutoMax", "xAutoMinor", "xAutoMajor",
                          "yAutoMin", "yAutoMax", "yAutoMinor", "yAutoMajor"};
    // Free scaling leaves the last two digits 0: the measurement boxes do not apply.
    QTest::newRow("free") << "scalesFree" << none << "1111111100";
    // xMin is the first digit and yMax the sixth, so "1111111100" turns into "0111101100".
    QTest::newRow("free, auto ranges") << "scalesFree" << ranges << "0111101100";
    // xMinor is the third digit and yMajor the eighth, which gives "1101111000".
    QTest::newRow("free, auto steps") << "scalesFree" << steps << "1101111000";
    QTest::newRow("free, all auto") << "scalesFree" << all << "0000000000";
    QTest::newRow("equal") << "scalesEqualAspect" << none << "1111111100";
    QTest::newRow("equal, auto ranges") << "scalesEqualAspect" << ranges << "0111101100";
    QTest::newRow("equal, auto steps") << "scalesEqualAspect" << steps << "1101111000";
    // Fixed scaling takes away all four bounds and opens the two measurement boxes; the steps stay
    // available.
    QTest::newRow("fixed") << "scalesFixed" << none << "0011001111";
    // The pattern is that of the row above, because the bounds are already disabled and their Auto
    // boxes add nothing.
    QTest::newRow("fixed, auto ranges") << "scalesFixed" << ranges << "0011001111";
    // The steps still follow their Auto boxes under fixed scaling, so the third and eighth digits
    // fall to 0.
    QTest::newRow("fixed, auto steps") << "scalesFixed" << steps << "0001001011";
    QTest::newRow("fixed, all auto") << "scalesFixed" << all << "0000000011";
}

void TstAxesScalesPages::scalesEnabling()
{
    QFETCH(QString, restriction);
    QFETCH(QStringList, autoClicks);
    QFETCH(QString, enabled);
    KvOptionPlane5 plane = scalesRecord();
    // All Auto flags start off, so the first click on a box switches it on. scalesRecord() has a
    // mixture that would turn some clicks the other way.
    for (KvOptionAxis *axis : {&plane.xAxis, &plane.yAxis})
        axis->AutoMin = axis->AutoMax = axis->AutoMinor = axis->AutoMajor = false;
    plane.ScaleRestriction = 0;
    KvAScalesPage page(&plane);
    page.updateWidgets();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // Clicks in both orders: the restriction first, the Auto boxes after, then again.
    clickIndicator(page.findChild<QAbstractButton *>(restriction));
    for (const QString &box : autoClicks)
        clickIndicator(page.findChild<QAbstractButton *>(box));
    // This order defines the meaning of the digits in the table, so the two must be changed
    // together.
    const char *order[] = {"xMin", "xMax", "xMinor", "xMajor", "yMin",
                           "yMax", "yMinor", "yMajor", "xScale", "yScale"};
    QString shown;
    for (const char *name : order)
        shown += page.findChild<QLineEdit *>(QLatin1String(name))->isEnabled() ? '1' : '0';
    // Comparing one string shows the state of all ten edits at once when a row fails.
    QCOMPARE(shown, enabled);
    // The clicks were written at once: the record holds them.
    QCOMPARE(plane.ScaleRestriction,
             restriction == QLatin1String("scalesFree") ? 0
             : restriction == QLatin1String("scalesEqualAspect") ? 1 : 2);
    // Two flags stand for the rest: xAutoMin is among the range clicks and yAutoMajor among the
    // step clicks, so each list is covered.
    QCOMPARE(plane.xAxis.AutoMin, autoClicks.contains(QStringLiteral("xAutoMin")));
    QCOMPARE(plane.yAxis.AutoMajor, autoClicks.contains(QStringLiteral("yAutoMajor")));
    // The other controls are never disabled.
    for (const char *name : {"xAutoMin", "yAutoMajor", "xLog", "yLog", "scalesFree", "scalesFixed",
                             "FontName", "FontSize", "Bold", "Italic", "FontColor", "allowBroken",
                             "breakStyle"})
        QVERIFY2(page.findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);

    // Clicking the Auto boxes again gives back every range and step edit it took.
    for (const QString &box : autoClicks)
        clickIndicator(page.findChild<QAbstractButton *>(box));
    // With the Auto boxes off again, only the restriction counts. Fixed scaling keeps the bounds
    // disabled, so its final pattern is not all ones.
    const bool fixed = restriction == QLatin1String("scalesFixed");
    shown.clear();
    for (const char *name : order)
        shown += page.findChild<QLineEdit *>(QLatin1String(name))->isEnabled() ? '1' : '0';
    QCOMPARE(shown, fixed ? QStringLiteral("0011001111") : QStringLiteral("1111111100"));
}

void TstAxesScalesPages::scalesClickWritesWholePage_data()
{
    QTest::addColumn<QString>("typedSize");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("shownSize");
    QTest::newRow("10.5") << "10.5" << 10.5 << "11";
    QTest::newRow("5mm") << "5mm" << 500 / 35.2777777777 << "14";
    // The size stored in scalesRecord() is 11, and unreadable text leaves it in place.
    QTest::newRow("unreadable keeps 11") << "huge" << 11.0 << "11";
}

void TstAxesScalesPages::scalesClickWritesWholePage()
{
    QFETCH(QString, typedSize);
    QFETCH(double, points);
    QFETCH(QString, shownSize);
    KvOptionPlane5 plane = scalesRecord();
    KvAScalesPage page(&plane);
    page.updateWidgets();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Several controls of different kinds are edited first, and only then is an unrelated box
    // clicked. That one click has to carry all of them into the record.
    page.findChild<QComboBox *>(QStringLiteral("FontSize"))->setEditText(typedSize);
    page.findChild<QLineEdit *>(QStringLiteral("yMajor"))->setText(QStringLiteral("5"));
    page.findChild<QLineEdit *>(QStringLiteral("xScale"))->setText(QStringLiteral("7.5"));
    page.findChild<QCheckBox *>(QStringLiteral("yLog"))->setChecked(false);
    // This box starts unchecked in scalesRecord(), so the click switches it on.
    clickIndicator(page.findChild<QCheckBox *>(QStringLiteral("yAutoMinor")));

    // The typed size must reach both axes, because the scale font is shared.
    QVERIFY(qAbs(plane.xAxis.ScaleFont.pointSizeF() - points) < 1e-6);
    QVERIFY(qAbs(plane.yAxis.ScaleFont.pointSizeF() - points) < 1e-6);
    QCOMPARE(plane.yAxis.Major, QStringLiteral("5"));
    // 7.5 mm are stored as 750 hundredths.
    QCOMPARE(plane.xScaleMeasurement, 750.0);
    QCOMPARE(plane.yAxis.LogScale, false);
    QCOMPARE(plane.yAxis.AutoMinor, true);
    // The click also refreshes the controls: a typed "10.5" is stored exactly but shown as "11".
    QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("FontSize"))->currentText(), shownSize);
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("xScale"))->text(), QStringLiteral("7.5"));
}

void TstAxesScalesPages::measurement_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("hundredths");
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("12.5") << "12.5" << 1250.0 << "12.5";
    // A comma is accepted as the decimal sign and comes back as a point.
    QTest::newRow("comma") << "12,5" << 1250.0 << "12.5";
    // This row and the next are the ends of the validator's range: 0.001 mm gives 0.1 and 10000 mm
    // gives 1000000 hundredths.
    QTest::newRow("smallest") << "0.001" << 0.1 << "0.001";
    QTest::newRow("largest") << "10000" << 1000000.0 << "10000";
    // Simple expressions are evaluated here, unlike in the range edits, because the record holds a
    // number: 1/4 mm is 0.25 mm, or 25 hundredths.
    QTest::newRow("fraction") << "1/4" << 25.0 << "0.25";
    // From this row on the input is no positive finite number. The stored 2500 stays, and the box
    // returns to "25".
    QTest::newRow("empty keeps") << "" << 2500.0 << "25";
    QTest::newRow("zero keeps") << "0" << 2500.0 << "25";
    QTest::newRow("negative keeps") << "-3" << 2500.0 << "25";
    QTest::newRow("words keep") << "ten" << 2500.0 << "25";
    // 1E400 is beyond the range of a double and must not be stored as infinity.
    QTest::newRow("overflow keeps") << "1E400" << 2500.0 << "25";
}

void TstAxesScalesPages::measurement()
{
    QFETCH(QString, typed);
    QFETCH(double, hundredths);
    QFETCH(QString, shownAfter);
    KvOptionPlane5 plane = scalesRecord();
    plane.xScaleMeasurement = plane.yScaleMeasurement = 2500;
    KvAScalesPage page(&plane);
    page.updateWidgets();
    auto *xScale = page.findChild<QLineEdit *>(QStringLiteral("xScale"));
    auto *yScale = page.findChild<QLineEdit *>(QStringLiteral("yScale"));
    QCOMPARE(xScale->text(), QStringLiteral("25"));
    // setText() is not held back by the validator, so texts that could not be typed, such as
    // "ten", still reach update().
    xScale->setText(typed);
    yScale->setText(typed);
    page.update();
    // The tolerance is relative because the values span seven powers of ten: it is 1e-10 for 0.1
    // and 0.001 for 1000000.
    QVERIFY2(qAbs(plane.xScaleMeasurement - hundredths) < 1e-9 * hundredths,
             qPrintable(QString::number(plane.xScaleMeasurement, 'g', 17)));
    QVERIFY(qAbs(plane.yScaleMeasurement - hundredths) < 1e-9 * hundredths);
    // After update() both boxes show the stored value in its plain form, so "1/4" has become
    // "0.25".
    QCOMPARE(xScale->text(), shownAfter);
    QCOMPARE(yScale->text(), shownAfter);
}

void TstAxesScalesPages::measurementShown_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("2500") << 2500.0 << "25";
    // Only zeros after the decimal point are superfluous; the zero of "10" has to stay.
    QTest::newRow("1000") << 1000.0 << "10";
    QTest::newRow("1250") << 1250.0 << "12.5";
    // 33.3 / 100 must appear as "0.333", without the trailing digits that binary fractions can
    // bring along.
    QTest::newRow("33.3") << 33.3 << "0.333";
    QTest::newRow("1") << 1.0 << "0.01";
}

void TstAxesScalesPages::measurementShown()
{
    QFETCH(double, stored);
    QFETCH(QString, shown);
    KvOptionPlane5 plane = scalesRecord();
    plane.yScaleMeasurement = stored;
    // Free scaling disables the measurement boxes, so the test also shows that a disabled box is
    // filled and written without loss.
    plane.ScaleRestriction = 0;
    KvAScalesPage page(&plane);
    page.updateWidgets();
    auto *yScale = page.findChild<QLineEdit *>(QStringLiteral("yScale"));
    QCOMPARE(yScale->text(), shown);
    QVERIFY(!yScale->isEnabled());
    page.update();
    // The value went through the text and back, so a tiny relative difference is allowed.
    QVERIFY(qAbs(plane.yScaleMeasurement - stored) < 1e-9 * stored);
}

// ---------------------------------------------------------------- null record, dialog

void TstAxesScalesPages::nullRecord()
{
    KvAAxesPage axes(nullptr);
    KvAScalesPage scales(nullptr);
    // The casts to the common base let one loop treat both pages.
    for (KvPropertiesPage *page : {static_cast<KvPropertiesPage *>(&axes),
                                   static_cast<KvPropertiesPage *>(&scales)}) {
        // Without a record the three calls must neither fail nor alter a control, so the state of
        // the new form is the reference.
        const QStringList initial = controlStates(*page);
        page->updateWidgets();
        page->update();
        page->updateDefaults();
        QCOMPARE(controlStates(*page), initial);
    }
    // A click on a connected control runs the page's update: it has nothing to write,
    // so only the clicked box itself changes.
    scales.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scales));
    const QStringList before = controlStates(scales);
    clickIndicator(scales.findChild<QCheckBox *>(QStringLiteral("xAutoMin")));
    clickIndicator(scales.findChild<QRadioButton *>(QStringLiteral("scalesFixed")));
    QStringList after = controlStates(scales);
    QStringList changed;
    // Lines with the same index belong to the same control, since both lists come from one page.
    for (int i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            changed << after[i];
    // Read as name, checked, enabled. There is no line for xMin, so the click on its Auto box did
    // not disable it, and none for a radio button losing its mark, so none was checked before.
    QCOMPARE(changed, QStringList({"xAutoMin 1 1", "scalesFixed 1 1"}));
}

void TstAxesScalesPages::axesAndTitlesInDialog()
{
    TabulonData3 doc;
    doc.options.plane.xAxis.NotateEnd = QStringLiteral("x");
    // Region 2 is an axis: the dialog opens on Axes.
    TbnGraphOptionsDlg dialog(&doc, 2, -1, -1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *axes = qobject_cast<KvAAxesPage *>(dialog.axesPage());
    QVERIFY(axes);
    // The page edits the plane inside the document itself, so the checks below can read the
    // document directly.
    QCOMPARE(axes->options(), &doc.options.plane);
    QCOMPARE(dialog.currentPage(), dialog.axesPage());
    auto *xNotate = axes->findChild<QLineEdit *>(QStringLiteral("xNotate"));
    QCOMPARE(xNotate->text(), QStringLiteral("x"));

    auto *tree = dialog.findChild<QListWidget *>(QStringLiteral("tree"));
    // Rows are looked up by caption, so the test does not depend on their order in the list.
    const auto rowOf = [tree](const QString &caption) {
        for (int row = 0; row < tree->count(); ++row)
            if (tree->item(row)->text() == caption)
                return row;
        return -1;
    };

    // Leaving Axes writes the edit; the titles page shows it.
    xNotate->setText(QStringLiteral("Time (s)"));
    tree->setCurrentRow(rowOf(QStringLiteral("Titles & Legend")));
    QCOMPARE(dialog.currentPage(), dialog.titlesPage());
    // The change of page alone has written the edit; neither OK nor an explicit update() was
    // needed.
    QCOMPARE(doc.options.plane.xAxis.NotateEnd, QStringLiteral("Time (s)"));
    // When the titles page has an edit named xEnd, the new text goes through it. Otherwise the
    // record is changed directly, so the way back to Axes is tested in either case.
    if (auto *xEnd = dialog.titlesPage()->findChild<QLineEdit *>(QStringLiteral("xEnd"))) {
        QCOMPARE(xEnd->text(), QStringLiteral("Time (s)"));
        xEnd->setText(QStringLiteral("Distance (m)"));
    } else {
        doc.options.plane.xAxis.NotateEnd = QStringLiteral("Distance (m)");
    }

    // And back: what the titles page applied shows on Axes.
    tree->setCurrentRow(rowOf(QStringLiteral("Axes")));
    // Returning to the page fills its controls again; the old text would otherwise still be there
    // and overwrite the new one on the next write.
    QCOMPARE(xNotate->text(), QStringLiteral("Distance (m)"));

    // OK writes the current page.
    axes->findChild<QCheckBox *>(QStringLiteral("yShowTicks"))->setChecked(false);
    // Unchecking the box has not reached the document yet. This makes sure that accept() is what
    // writes it.
    QVERIFY(doc.options.plane.yAxis.ShowTicks);
    dialog.accept();
    QVERIFY(!doc.options.plane.yAxis.ShowTicks);
    // Writing the page at the end must not bring back an older notation text.
    QCOMPARE(doc.options.plane.xAxis.NotateEnd, QStringLiteral("Distance (m)"));
}

void TstAxesScalesPages::scalesInDialog()
{
    TabulonData3 doc;
    // With Auto off and free scaling, xMin starts enabled, so the click below has something to
    // disable.
    doc.options.plane.xAxis.AutoMin = false;
    doc.options.plane.ScaleRestriction = 0;
    // Region 7 is a scale: the dialog opens on Scales, filled from the document.
    TbnGraphOptionsDlg dialog(&doc, 7, -1, -1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *scales = qobject_cast<KvAScalesPage *>(dialog.scalesPage());
    QVERIFY(scales);
    QCOMPARE(dialog.currentPage(), dialog.scalesPage());
    auto *xMin = scales->findChild<QLineEdit *>(QStringLiteral("xMin"));
    QCOMPARE(xMin->text(), doc.options.plane.xAxis.Min);
    QVERIFY(xMin->isEnabled());
    clickIndicator(scales->findChild<QRadioButton *>(QStringLiteral("scalesFixed")));
    // The document changes at the click, while the dialog is still open.
    QCOMPARE(doc.options.plane.ScaleRestriction, 2);
    QVERIFY(!xMin->isEnabled());
    // Cancel keeps what the click wrote: the page writes in place.
    xMin->setText(QStringLiteral("-99"));
    // The text was set after the last click, so it exists only in the edit. reject() must leave it
    // unwritten while the earlier click stays in the document.
    dialog.reject();
    QCOMPARE(doc.options.plane.ScaleRestriction, 2);
    QVERIFY(doc.options.plane.xAxis.Min != QStringLiteral("-99"));
}

void TstAxesScalesPages::grabForLooking()
{
    // Produces pictures for a person to look at. The test itself only requires that the windows
    // appear and the files can be saved; it does not compare the images.
    const QString folder = grabFolder();
    KvOptionPlane5 axesPlane = axesRecord();
    KvAAxesPage axes(&axesPlane);
    axes.updateWidgets();
    axes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&axes));
    QVERIFY(axes.grab().save(folder + QStringLiteral("/axespage.png")));

    KvOptionPlane5 scalesPlane = scalesRecord();
    KvAScalesPage scales(&scalesPlane);
    scales.updateWidgets();
    scales.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scales));
    QVERIFY(scales.grab().save(folder + QStringLiteral("/scalespage.png")));

    TabulonData3 doc;
    // Opens on the Axes page as in axesAndTitlesInDialog(), here with the document's own default
    // values.
    TbnGraphOptionsDlg dialog(&doc, 2, -1, -1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/dialog-axes.png")));
    // Changes the page in the open dialog, so the last picture shows Scales within the same frame.
    dialog.setCurrentPage(dialog.scalesPage());
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/dialog-scales.png")));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstAxesScalesPages)
#include "tst_axesscalespages.moc"
