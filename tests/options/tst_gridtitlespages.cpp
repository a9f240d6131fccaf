/*
 * Drives two pages of an options dialog, one for the grid and one for titles and legend, against
 * the records they edit. The usual path fills a record with distinct values, builds a page on a
 * pointer to it, loads the controls with updateWidgets, edits a control, writes back with update
 * and compares the result with an expected record. Where serialised bytes are compared, a change
 * to a field that the test does not name shows up too. The data functions carry edits and expected
 * changes as std::function values. The last two tests use the pages inside the real dialog, where
 * switching pages replaces the explicit calls.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <functional>

#include "kvagridpage.h"
#include "tbnformwidgets.h"
#include "kvatitlespage.h"
#include "kvcolorbutton.h"
#include "kvoptionplane5.h"
#include "kvoptiontabulon3.h"
#include "kvpen.h"
#include "kvstylecombos.h"
#include "tabulondata3.h"
#include "tbngraphoptionsdlg.h"
#include "tbntestsupport.h"

namespace {

using TbnTest::clickButton;
using TbnTest::planeBytes;

// Writes through a copy, so taking a snapshot cannot alter the record under test. Both sides of a
// comparison come through here, which makes equal bytes mean equal written fields.
QByteArray optionsBytes(const KvOptionTabulon3 &options)
{
    KvOptionTabulon3 copy(options);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The encoding of types such as QFont and QColor depends on the stream version, so it is
    // pinned before anything is written.
    out.setVersion(QDataStream::Qt_4_6);
    copy.writeStream(out);
    return bytes;
}

// The width is text with an optional unit, such as "1mm" or "0.5", because the pages keep it as
// typed; gridTypedWidth checks both the text and the points it stands for.
KvPen pen(const QColor &colour, Qt::PenStyle style, const QString &width)
{
    KvPen p;
    p.setColor(colour);
    p.setStyle(style);
    p.setWidthText(width);
    return p;
}

// A grid whose every field this page edits differs from the others and from the
// defaults, and that the controls can show exactly.
KvOptionPlane5 gridPlane()
{
    KvOptionPlane5 plane;
    KvOptionGrid &g = plane.grid;
    // The click rows of gridDeltas and the clicks in gridEnabling count on this start: a shown
    // grid, drawn as lines, not polar. Changing one of these flags turns their single clicks into
    // the opposite choice.
    g.ShowGrid = true;
    g.ShowGridDots = false;
    g.UsePolarGrid = false;
    // 12 differs from the counts that the tests set later (7, 0, 72 and 36), so a write that did
    // not happen cannot pass for one that did.
    g.PolarRays = 12;
    g.xGridMajorPen = pen(Qt::red, Qt::DashLine, QStringLiteral("1.5pt"));
    g.xGridMinorPen = pen(Qt::darkGreen, Qt::DotLine, QStringLiteral("0.5"));
    g.yGridMajorPen = pen(Qt::blue, Qt::DashDotLine, QStringLiteral("1mm"));
    g.yGridMinorPen = pen(Qt::magenta, Qt::DashDotDotLine, QStringLiteral("0.02in"));
    // Not on the page: they must come through untouched.
    g.zGridMajorPen = pen(Qt::gray, Qt::DotLine, QStringLiteral("3pt"));
    g.showGridxz = true;
    // 9 and 4 are styles that the point combos have items for. Styles without an item, such as 7
    // and 0, are tried in gridNoItem.
    g.MajorDot = 9;
    g.MinorDot = 4;
    g.MajorDotSize = 7;
    g.MinorDotSize = 2;
    g.MajorDotColor = QColor(10, 120, 130);
    g.MinorDotColor = QColor(200, 150, 20);
    return plane;
}

// The size goes in as a double, matching the pointSizeF that titlesSizes reads back with
// fractions.
QFont font(const QString &family, double points, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Title, legend and notations all told apart by text, flag, family, size, style and
// colour. "Times New Roman" and "Arial" are substituted on this machine.
void fillTitles(KvOptionTabulon3 &o)
{
    o.title = QStringLiteral("Marks of 9B");
    // The flags and font styles set here are the starting points for the click rows of
    // titlesDeltas: ticking "titleEqn" expects false to become true, ticking "xEndEqn" expects
    // true to become false. Flip a value here and its row must be flipped as well.
    o.General_TitleEqn = false;
    o.General_TitleFont = font(QStringLiteral("Times New Roman"), 18, true, false);
    o.General_TitleFont_Color = QColor(120, 0, 0);
    o.General_ShowLegend = true;
    o.General_LegendFont = font(QStringLiteral("Arial"), 9, false, true);
    o.General_LegendFont_Color = QColor(0, 90, 0);
    KvOptionAxis &x = o.plane.xAxis;
    KvOptionAxis &y = o.plane.yAxis;
    x.NotateEnd = QStringLiteral("mark");
    x.NotateEndEqn = true;
    x.NotateEndFont = font(QStringLiteral("Liberation Serif"), 12, false, true);
    x.notateEndColor = QColor(1, 2, 200);
    y.NotateEnd = QStringLiteral("f");
    y.NotateEndEqn = false;
    y.NotateEndFont = font(QStringLiteral("Liberation Sans"), 14, true, true);
    y.notateEndColor = QColor(150, 0, 150);
    x.NotateMid = QStringLiteral("Mark out of 50");
    x.NotateMidEqn = false;
    x.NotateMidFont = font(QStringLiteral("Liberation Mono"), 10, false, false);
    x.notateMidColor = QColor(0, 130, 130);
    y.NotateMid = QStringLiteral("x^2");
    y.NotateMidEqn = true;
    y.NotateMidFont = font(QStringLiteral("DejaVu Serif"), 11, true, false);
    y.notateMidColor = QColor(90, 90, 0);
    // Not on the page.
    x.NotateEndAlt = QStringLiteral("Re(z)");
    // Filling fields that have no control on the page lets the byte comparisons catch a page that
    // writes beyond its own fields.
    o.plane.sAxis.NotateEnd = QStringLiteral("s");
}

// Searches the whole tree below the page by object name and class, and gives null when either does
// not match. T may be a base class: QAbstractButton finds check boxes and push buttons alike. Many
// callers dereference the result directly, so renaming a control in a page crashes those tests
// instead of failing them neatly.
template <class T>
T *child(QWidget *page, const QString &name)
{
    return page->findChild<T *>(name);
}

// Picks the item by its stored data, not by its text or row, so the tests do not depend on the
// order of the items. A value with no item fails here and leaves the combo as it was.
void selectData(QComboBox *combo, int data)
{
    const int index = combo->findData(data);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
}

// Waits until the window is really on screen, so that later clicks and keys meet a page that is
// laid out and visible. QVERIFY contains a plain return, which is why this helper returns void.
void showPage(QWidget *page)
{
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

using GridEdit = std::function<void(QWidget *)>;
using GridChange = std::function<void(KvOptionGrid &)>;
using TitlesChange = std::function<void(KvOptionTabulon3 &)>;

// The order follows the group boxes of the grid page, from "groupBox" to "groupBox_4", and
// gridForm pairs the two by index. The first letter matters as well: gridEnabling uses it to tell
// x rows from y rows.
const QStringList LineGroups{"xMajor", "yMajor", "xMinor", "yMinor"};

// Creates the folder if needed; mkpath is also content with one that exists. Its result is not
// looked at here, but a folder that cannot be made shows up when the save of a grab returns false.
QString shotFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/options-grabs");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// QtTest keeps column values by meta type, so addColumn and QFETCH need these declarations for the
// function types. The macro specialises a Qt template and therefore has to stand outside the
// unnamed namespace. GridEdit takes a QWidget, so the titles rows share it.
Q_DECLARE_METATYPE(GridEdit)
Q_DECLARE_METATYPE(GridChange)
Q_DECLARE_METATYPE(TitlesChange)

class TstGridTitlesPages : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before and cleanup after each test function, and for each data row of it,
    // so no row starts with settings that an earlier one left behind.
    void init() { TbnTest::clearSettings(); }
    void cleanup() { TbnTest::clearSettings(); }

    // QtTest runs the private slots in this order and pairs a test with its rows by name:
    // gridIdentity_data is not a test itself but is called to fill the table for gridIdentity.
    void gridForm();
    void gridIdentity_data();
    void gridIdentity();
    void gridDeltas_data();
    void gridDeltas();
    void gridTypedWidth();
    void gridEnabling_data();
    void gridEnabling();
    void gridNoItem_data();
    void gridNoItem();
    void gridDotSizeEnds_data();
    void gridDotSizeEnds();

    void titlesForm();
    void titlesIdentity_data();
    void titlesIdentity();
    void titlesDeltas_data();
    void titlesDeltas();
    void titlesSizes_data();
    void titlesSizes();

    void nullRecord();
    void inGraphOptionsDialog();
    void notationsAxesAndTitles();
};

// ---------------------------------------------------------------- Grid

void TstGridTitlesPages::gridForm()
{
    // Checks the fixed form of the page: names, titles, ranges and nesting. The object names are
    // more than decoration, since the other tests find their controls through them.
    KvOptionPlane5 plane = gridPlane();
    KvAGridPage page(&plane);
    QCOMPARE(page.objectName(), QStringLiteral("KvAGridPage"));
    QCOMPARE(page.windowTitle(), QStringLiteral("KvAGridPage"));
    QCOMPARE(page.size(), QSize(371, 307));
    QCOMPARE(page.layout()->spacing(), 2);
    QCOMPARE(page.layout()->contentsMargins(), QMargins(4, 4, 4, 4));

    // Loads the record before the grab, so that the saved picture shows the values of gridPlane.
    page.updateWidgets();
    QVERIFY(page.grab().save(shotFolder() + QStringLiteral("/grid-form.png")));
    QCOMPARE(child<QCheckBox>(&page, "showGrid")->text(), QStringLiteral("Show Grid"));
    QCOMPARE(child<QRadioButton>(&page, "lines")->text(), QStringLiteral("Lines"));
    QCOMPARE(child<QRadioButton>(&page, "points")->text(), QStringLiteral("Points"));
    QCOMPARE(child<QCheckBox>(&page, "polarGrid")->text(), QStringLiteral("Polar Grid"));
    QCOMPARE(child<QLabel>(&page, "label")->text(), QStringLiteral("Rays"));
    QCOMPARE(child<QLabel>(&page, "label")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // Three optional digits with a blank as the empty place.
    QVERIFY(child<QLineEdit>(&page, "polarRays")->inputMask().startsWith(QStringLiteral("000")));
    for (const char *name : {"frame", "frame_2"}) {
        QCOMPARE(child<QFrame>(&page, name)->frameShape(), QFrame::HLine);
        QCOMPARE(child<QFrame>(&page, name)->frameShadow(), QFrame::Raised);
    }
    QCOMPARE(child<QFrame>(&page, "frame_3")->frameShape(), QFrame::Box);
    QCOMPARE(child<QFrame>(&page, "frame_3")->frameShadow(), QFrame::Sunken);
    // The rays box has to lie inside the sunken frame, at whatever depth.
    QVERIFY(child<QFrame>(&page, "frame_3")->isAncestorOf(child<QLineEdit>(&page, "polarRays")));

    const QStringList groupTitles{"x Major", "y Major", "x Minor", "y Minor"};
    for (int i = 0; i < 4; ++i) {
        // The first box has no number and the others start at 2: i = 0 gives "groupBox", i = 3
        // gives "groupBox_4".
        const QString group = i == 0 ? QStringLiteral("groupBox")
                                     : QStringLiteral("groupBox_%1").arg(i + 1);
        auto *box = child<QGroupBox>(&page, group);
        QVERIFY2(box, qPrintable(group));
        QCOMPARE(box->title(), groupTitles[i]);
        // The control is sought inside its own box, so one placed in the wrong group counts as
        // missing. A missing control and one of the wrong class both end as null, because
        // qobject_cast passes null through, and the check below catches either.
        auto *style = qobject_cast<KvLineStyleCombo *>(
            child<QComboBox>(box, LineGroups[i] + QStringLiteral("LineStyle")));
        auto *width = qobject_cast<KvLineWidthCombo *>(
            child<QComboBox>(box, LineGroups[i] + QStringLiteral("LineWidth")));
        auto *colour = child<KvColorButton>(box, LineGroups[i] + QStringLiteral("Color"));
        QVERIFY(style && width && colour);
        QVERIFY(style->minimumWidth() >= 70);
        QVERIFY(width->isEditable());
        QVERIFY(colour->text().isEmpty());
    }
    const QStringList pointTitles{"Major Point", "Minor Point"};
    const QStringList suffixes{"Major", "Minor"};
    for (int i = 0; i < 2; ++i) {
        // The point boxes carry on the numbering of the line boxes: i = 0 gives "groupBox_5" and i
        // = 1 gives "groupBox_6".
        auto *box = child<QGroupBox>(&page, QStringLiteral("groupBox_%1").arg(i + 5));
        QVERIFY(box);
        QCOMPARE(box->title(), pointTitles[i]);
        auto *style = qobject_cast<KvPointStyleCombo *>(
            child<QComboBox>(box, QStringLiteral("PointStyle") + suffixes[i]));
        auto *size = child<QSlider>(box, QStringLiteral("PointSize") + suffixes[i]);
        auto *colour = child<KvColorButton>(box, QStringLiteral("PointColor") + suffixes[i]);
        QVERIFY(style && size && colour);
        QVERIFY(style->minimumWidth() >= 70);
        QCOMPARE(size->orientation(), Qt::Horizontal);
        // This range from 1 to 30 is what gridDotSizeEnds relies on when it expects stored sizes
        // to be pulled to the ends.
        QCOMPARE(size->minimum(), 1);
        QCOMPARE(size->maximum(), 30);
        QVERIFY(colour->text().isEmpty());
    }
}

// Covers lines and points, with and without the polar grid. In the hidden polar row the line and
// point style controls are disabled, and their fields must still come back unchanged.
void TstGridTitlesPages::gridIdentity_data()
{
    QTest::addColumn<bool>("showGrid");
    QTest::addColumn<bool>("dots");
    QTest::addColumn<bool>("polar");
    QTest::newRow("lines") << true << false << false;
    QTest::newRow("points") << true << true << false;
    QTest::newRow("polar points") << true << true << true;
    QTest::newRow("hidden polar lines") << false << false << true;
}

// Showing the page and writing it back leaves the plane block byte for byte as it was.
void TstGridTitlesPages::gridIdentity()
{
    QFETCH(bool, showGrid);
    QFETCH(bool, dots);
    QFETCH(bool, polar);
    KvOptionPlane5 plane = gridPlane();
    plane.grid.ShowGrid = showGrid;
    plane.grid.ShowGridDots = dots;
    plane.grid.UsePolarGrid = polar;
    // Taken before the page exists, so a change made by the constructor would be noticed as well.
    const QByteArray before = planeBytes(plane);
    KvAGridPage page(&plane);
    page.updateWidgets();
    page.update();
    // The second call checks that writing can be repeated: what the first one wrote must not drift
    // when it is written again.
    page.update();
    QCOMPARE(TbnTest::toHex(planeBytes(plane)), TbnTest::toHex(before));
}

// Each row holds two halves of the same change: an edit made through a control and the assignment
// that should have the same effect on the grid record. gridDeltas applies them to separate planes
// and compares the bytes.
void TstGridTitlesPages::gridDeltas_data()
{
    QTest::addColumn<GridEdit>("edit");
    QTest::addColumn<GridChange>("change");

    // Returns a finder instead of a widget, because no page exists while the rows are built. The
    // edits run after this function has returned, so they capture by value; the name pointer stays
    // valid since it is a string literal.
    auto combo = [](const char *name) {
        return [name](QWidget *p) { return child<QComboBox>(p, QLatin1String(name)); };
    };
    QTest::newRow("x major style")
        << GridEdit([=](QWidget *p) { selectData(combo("xMajorLineStyle")(p), Qt::SolidLine); })
        << GridChange([](KvOptionGrid &g) { g.xGridMajorPen.setStyle(Qt::SolidLine); });
    QTest::newRow("y minor style none")
        << GridEdit([=](QWidget *p) { selectData(combo("yMinorLineStyle")(p), Qt::NoPen); })
        << GridChange([](KvOptionGrid &g) { g.yGridMinorPen.setStyle(Qt::NoPen); });
    // setEditText changes the text in the box without choosing an item, as typing does, so widths
    // outside the list are covered too.
    QTest::newRow("x minor width")
        << GridEdit([=](QWidget *p) { combo("xMinorLineWidth")(p)->setEditText("3pt"); })
        << GridChange([](KvOptionGrid &g) { g.xGridMinorPen.setWidthText("3pt"); });
    QTest::newRow("y major width in cm")
        << GridEdit([=](QWidget *p) { combo("yMajorLineWidth")(p)->setEditText("0.1cm"); })
        << GridChange([](KvOptionGrid &g) { g.yGridMajorPen.setWidthText("0.1cm"); });
    QTest::newRow("y minor colour")
        << GridEdit([](QWidget *p) { child<KvColorButton>(p, "yMinorColor")->setColor(Qt::cyan); })
        << GridChange([](KvOptionGrid &g) { g.yGridMinorPen.setColor(Qt::cyan); });
    QTest::newRow("x major colour")
        << GridEdit([](QWidget *p) { child<KvColorButton>(p, "xMajorColor")->setColor(Qt::yellow); })
        << GridChange([](KvOptionGrid &g) { g.xGridMajorPen.setColor(Qt::yellow); });
    // 5 is the item data, which is also the value stored in MajorDot, not the row in the combo.
    QTest::newRow("major point style")
        << GridEdit([=](QWidget *p) { selectData(combo("PointStyleMajor")(p), 5); })
        << GridChange([](KvOptionGrid &g) { g.MajorDot = 5; });
    QTest::newRow("minor point style")
        << GridEdit([=](QWidget *p) { selectData(combo("PointStyleMinor")(p), 3); })
        << GridChange([](KvOptionGrid &g) { g.MinorDot = 3; });
    QTest::newRow("major point size")
        << GridEdit([](QWidget *p) { child<QSlider>(p, "PointSizeMajor")->setValue(12); })
        << GridChange([](KvOptionGrid &g) { g.MajorDotSize = 12; });
    // 1 is the lowest slider position, so this row also covers the end of the range.
    QTest::newRow("minor point size")
        << GridEdit([](QWidget *p) { child<QSlider>(p, "PointSizeMinor")->setValue(1); })
        << GridChange([](KvOptionGrid &g) { g.MinorDotSize = 1; });
    QTest::newRow("major point colour")
        << GridEdit([](QWidget *p) { child<KvColorButton>(p, "PointColorMajor")->setColor(Qt::black); })
        << GridChange([](KvOptionGrid &g) { g.MajorDotColor = Qt::black; });
    QTest::newRow("minor point colour")
        << GridEdit([](QWidget *p) { child<KvColorButton>(p, "PointColorMinor")->setColor(Qt::white); })
        << GridChange([](KvOptionGrid &g) { g.MinorDotColor = Qt::white; });
    QTest::newRow("points clicked")
        << GridEdit([](QWidget *p) { clickButton(child<QRadioButton>(p, "points")); })
        << GridChange([](KvOptionGrid &g) { g.ShowGridDots = true; });
    QTest::newRow("polar clicked")
        << GridEdit([](QWidget *p) { clickButton(child<QCheckBox>(p, "polarGrid")); })
        << GridChange([](KvOptionGrid &g) { g.UsePolarGrid = true; });
    // Hiding the grid disables many controls, yet ShowGrid is the one field that may change.
    QTest::newRow("show grid clicked")
        << GridEdit([](QWidget *p) { clickButton(child<QCheckBox>(p, "showGrid")); })
        << GridChange([](KvOptionGrid &g) { g.ShowGrid = false; });
    // The polar grid is off in gridPlane, so the box is disabled here. setText still works on a
    // disabled box, and the count is expected in the record all the same.
    QTest::newRow("rays 7")
        << GridEdit([](QWidget *p) { child<QLineEdit>(p, "polarRays")->setText("7"); })
        << GridChange([](KvOptionGrid &g) { g.PolarRays = 7; });
    // Zero is a count like another and is stored, unlike an emptied box, which keeps the old
    // count.
    QTest::newRow("rays 0")
        << GridEdit([](QWidget *p) { child<QLineEdit>(p, "polarRays")->setText("0"); })
        << GridChange([](KvOptionGrid &g) { g.PolarRays = 0; });
    // Real key events instead of setText, so that the input mask and the enabled state take part.
    // The click on the polar box is a change of its own, hence the two assignments in the expected
    // half.
    QTest::newRow("rays typed 7 after blank")
        << GridEdit([](QWidget *p) {
               // The box takes keys only with the polar grid chosen.
               clickButton(child<QCheckBox>(p, "polarGrid"));
               auto *rays = child<QLineEdit>(p, "polarRays");
               rays->clear();
               // With an input mask a typed digit goes in at the cursor, so the cursor is put on
               // the first place before the key is sent.
               rays->setCursorPosition(0);
               QTest::keyClicks(rays, "7");
           })
        << GridChange([](KvOptionGrid &g) {
               g.UsePolarGrid = true;
               g.PolarRays = 7;
           });
    // 999 fits the three digits of the box, but the count that ends up in the record is 72.
    QTest::newRow("rays above the plane's bound")
        << GridEdit([](QWidget *p) { child<QLineEdit>(p, "polarRays")->setText("999"); })
        << GridChange([](KvOptionGrid &g) { g.PolarRays = 72; });
    // The change is empty on purpose: an empty box gives no number, so the plane is expected to
    // keep its 12 rays.
    QTest::newRow("rays emptied keep the count")
        << GridEdit([](QWidget *p) { child<QLineEdit>(p, "polarRays")->clear(); })
        << GridChange([](KvOptionGrid &) {});
}

// One control edited: exactly its field changes, in the bytes of the plane block.
void TstGridTitlesPages::gridDeltas()
{
    QFETCH(GridEdit, edit);
    QFETCH(GridChange, change);
    KvOptionPlane5 plane = gridPlane();
    // Copied before the page gets hold of plane. From then on the page writes to plane, while
    // expected is altered only by the change of the row.
    KvOptionPlane5 expected = plane;
    change(expected.grid);
    KvAGridPage page(&plane);
    page.updateWidgets();
    showPage(&page);
    edit(&page);
    // Clicks on the check boxes and radio buttons reach the plane at once, as gridEnabling shows.
    // Typed texts such as the widths have to be written by this call.
    page.update();
    QCOMPARE(TbnTest::toHex(planeBytes(plane)), TbnTest::toHex(planeBytes(expected)));
}

// Grid widths are kept as typed: a bare 2 stays "2" and is 2 points; a stored pen
// shows its own width text.
void TstGridTitlesPages::gridTypedWidth()
{
    KvOptionPlane5 plane = gridPlane();
    KvAGridPage page(&plane);
    page.updateWidgets();
    // The text is shown as stored, without a unit being added to "0.5" or "1mm" being turned into
    // points.
    QCOMPARE(child<QComboBox>(&page, "xMinorLineWidth")->currentText(), QStringLiteral("0.5"));
    QCOMPARE(child<QComboBox>(&page, "yMajorLineWidth")->currentText(), QStringLiteral("1mm"));
    QCOMPARE(child<QLineEdit>(&page, "polarRays")->text(), QStringLiteral("12"));
    child<QComboBox>(&page, "yMinorLineWidth")->setEditText(QStringLiteral("2"));
    child<QComboBox>(&page, "xMajorLineWidth")->setEditText(QStringLiteral("2mm"));
    page.update();
    QCOMPARE(plane.grid.yGridMinorPen.widthText(), QStringLiteral("2"));
    // A width without a unit is already in points, so there is no conversion between the text and
    // this value.
    QCOMPARE(plane.grid.yGridMinorPen.widthPoints(), 2.0);
    QCOMPARE(plane.grid.xGridMajorPen.widthText(), QStringLiteral("2mm"));
    // 2 mm = 2 / 25.4 in = 144 / 25.4 points.
    QVERIFY(qAbs(plane.grid.xGridMajorPen.widthPoints() - 5.669291) < 1e-5);
}

// The last four columns follow from the first three. The x rows need a shown grid with lines, the
// y rows need that and no polar grid, the point rows need a shown grid with points, and the rays
// need a shown polar grid. For "polar lines" this gives x on, y off, points off and rays on.
void TstGridTitlesPages::gridEnabling_data()
{
    QTest::addColumn<bool>("showGrid");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("polar");
    QTest::addColumn<bool>("xRows");
    QTest::addColumn<bool>("yRows");
    QTest::addColumn<bool>("pointRows");
    QTest::addColumn<bool>("rays");
    //                                     G      L      P      x      y      pts    rays
    QTest::newRow("lines")              << true  << true  << false << true  << true  << false << false;
    QTest::newRow("polar lines")        << true  << true  << true  << true  << false << false << true;
    QTest::newRow("points")             << true  << false << false << false << false << true  << false;
    QTest::newRow("polar points")       << true  << false << true  << false << false << true  << true;
    QTest::newRow("hidden lines")       << false << true  << false << false << false << false << false;
    QTest::newRow("hidden polar lines") << false << true  << true  << false << false << false << false;
    QTest::newRow("hidden points")      << false << false << false << false << false << false << false;
    QTest::newRow("hidden polar points")<< false << false << true  << false << false << false << false;
}

// The choices are made by clicks from lines with a shown grid; the enabled states
// follow at once, and showing the grid again restores them.
void TstGridTitlesPages::gridEnabling()
{
    QFETCH(bool, showGrid);
    QFETCH(bool, lines);
    QFETCH(bool, polar);
    QFETCH(bool, xRows);
    QFETCH(bool, yRows);
    QFETCH(bool, pointRows);
    QFETCH(bool, rays);

    KvOptionPlane5 plane = gridPlane();
    KvAGridPage page(&plane);
    page.updateWidgets();
    showPage(&page);
    // gridPlane starts with lines, no polar grid and a shown grid, so one click at most per choice
    // reaches the wanted state. Hiding comes last, which means the state that returns on showing
    // the grid again was chosen before it was hidden.
    if (!lines)
        clickButton(child<QRadioButton>(&page, "points"));
    if (polar)
        clickButton(child<QCheckBox>(&page, "polarGrid"));
    if (!showGrid)
        clickButton(child<QCheckBox>(&page, "showGrid"));
    // No update call has been made, so these checks also show that the clicks write to the plane
    // directly.
    QCOMPARE(plane.grid.ShowGrid, showGrid);
    QCOMPARE(plane.grid.ShowGridDots, !lines);
    QCOMPARE(plane.grid.UsePolarGrid, polar);

    // Compares the enabled state of the controls with the four expected flags: x rows, y rows,
    // point rows and rays. The messages name the control that is wrong, which a bare comparison
    // inside these loops would not.
    auto check = [&](bool x, bool y, bool pts, bool r) {
        for (const QString &group : LineGroups) {
            const bool expected = group.startsWith('x') ? x : y;
            for (const char *part : {"LineStyle", "LineWidth", "Color"}) {
                QWidget *w = child<QWidget>(&page, group + QLatin1String(part));
                QVERIFY(w);
                QVERIFY2(w->isEnabled() == expected, qPrintable(group + QLatin1String(part)));
            }
        }
        for (const char *name :
             {"PointStyleMajor", "PointStyleMinor", "PointColorMajor", "PointColorMinor"})
            QVERIFY2(child<QWidget>(&page, name)->isEnabled() == pts, name);
        QCOMPARE(child<QLineEdit>(&page, "polarRays")->isEnabled(), r);
        // These stay enabled in each state, the point size sliders included. The group boxes
        // matter most: a disabled group box disables its children, whatever their own state.
        for (const char *name : {"PointSizeMajor", "PointSizeMinor", "showGrid", "polarGrid",
                                 "lines", "points", "groupBox", "groupBox_2", "groupBox_3",
                                 "groupBox_4", "groupBox_5", "groupBox_6"})
            QVERIFY2(child<QWidget>(&page, name)->isEnabled(), name);
    };
    check(xRows, yRows, pointRows, rays);

    if (!showGrid) {
        clickButton(child<QCheckBox>(&page, "showGrid"));
        // The same rules as in the table, now with the grid shown. After "hidden polar lines" the
        // x rows and the rays come back, while the y rows and the point rows stay off.
        check(lines, lines && !polar, !lines, polar);
    }
}

// Values that a record can hold but that the style combos have no item for. Give one of them an
// item and its row has to move to another value.
void TstGridTitlesPages::gridNoItem_data()
{
    QTest::addColumn<GridChange>("stored");
    QTest::addColumn<QString>("combo");
    QTest::newRow("custom dash pen")
        << GridChange([](KvOptionGrid &g) { g.xGridMinorPen.setStyle(Qt::CustomDashLine); })
        << "xMinorLineStyle";
    QTest::newRow("major point 7")
        << GridChange([](KvOptionGrid &g) { g.MajorDot = 7; }) << "PointStyleMajor";
    QTest::newRow("minor point 0")
        << GridChange([](KvOptionGrid &g) { g.MinorDot = 0; }) << "PointStyleMinor";
}

// A stored style that no item carries shows no item and survives a visit.
void TstGridTitlesPages::gridNoItem()
{
    QFETCH(GridChange, stored);
    QFETCH(QString, combo);
    KvOptionPlane5 plane = gridPlane();
    stored(plane.grid);
    const QByteArray before = planeBytes(plane);
    KvAGridPage page(&plane);
    page.updateWidgets();
    // An index of -1 means that nothing is selected. Falling back to the first item would look
    // harmless, but the next update would then write that item over the stored style.
    QCOMPARE(child<QComboBox>(&page, combo)->currentIndex(), -1);
    page.update();
    // Checked again because update must neither store the empty choice nor pick an item while
    // writing.
    QCOMPARE(child<QComboBox>(&page, combo)->currentIndex(), -1);
    QCOMPARE(TbnTest::toHex(planeBytes(plane)), TbnTest::toHex(before));
}

// Sizes inside and outside the slider range of 1 to 30: -4 and 0 show as 1, 45 shows as 30, and
// the two ends stay as they are.
void TstGridTitlesPages::gridDotSizeEnds_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("-4") << -4 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("30") << 30 << 30;
    QTest::newRow("45") << 45 << 30;
}

void TstGridTitlesPages::gridDotSizeEnds()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    KvOptionPlane5 plane = gridPlane();
    plane.grid.MajorDotSize = stored;
    plane.grid.MinorDotSize = stored;
    KvAGridPage page(&plane);
    page.updateWidgets();
    QCOMPARE(child<QSlider>(&page, "PointSizeMajor")->value(), shown);
    QCOMPARE(child<QSlider>(&page, "PointSizeMinor")->value(), shown);
    // Unlike an unknown style, a size out of range does not survive a visit: the slider can only
    // hold the nearest end, and that is what gets written. A stored 45 becomes 30.
    page.update();
    QCOMPARE(plane.grid.MajorDotSize, shown);
    QCOMPARE(plane.grid.MinorDotSize, shown);
}

// ---------------------------------------------------------------- Titles & Legend

void TstGridTitlesPages::titlesForm()
{
    // Checks the fixed form of the titles page. The six groups are built alike, so one loop covers
    // them through a table, with the legend as the exception.
    KvOptionTabulon3 options;
    KvATitlesPage page(&options);
    QCOMPARE(page.objectName(), QStringLiteral("KvATitlesPage"));
    QCOMPARE(page.windowTitle(), QStringLiteral("KvATitlesPage"));
    QCOMPARE(page.size(), QSize(442, 368));
    QCOMPARE(page.layout()->spacing(), 6);
    QCOMPARE(page.layout()->contentsMargins(), QMargins(11, 11, 11, 11));

    // The prefix is the start of the control names in a group: "xEnd" leads to "xEndFontName",
    // "xEndFontSize", "xEndBold" and so on. titlesDeltas_data uses the same names.
    struct Group {
        const char *box;
        const char *title;
        const char *prefix;
    };
    // Listed by column, left then right, which is why "groupBox_6" comes before "groupBox_4": the
    // numbers do not follow the layout.
    const Group groups[] = {{"groupBox", "Chart Title", "title"},
                            {"groupBox_2", "x Axis End", "xEnd"},
                            {"groupBox_3", "x Axis Mid", "xMid"},
                            {"groupBox_6", "Legend", "legend"},
                            {"groupBox_4", "y Axis End", "yEnd"},
                            {"groupBox_5", "y Axis Mid", "yMid"}};
    for (const Group &g : groups) {
        auto *box = child<QGroupBox>(&page, g.box);
        QVERIFY2(box, g.box);
        QCOMPARE(box->title(), QLatin1String(g.title));
        QCOMPARE(box->layout()->spacing(), 2);
        QCOMPARE(box->layout()->contentsMargins(), QMargins(4, 4, 4, 4));
        const QString prefix = QLatin1String(g.prefix);
        QVERIFY(child<QFontComboBox>(box, prefix + "FontName"));
        auto *size = qobject_cast<KvFontSizeCombo *>(child<QComboBox>(box, prefix + "FontSize"));
        QVERIFY(size && size->isEditable());
        auto *bold = child<QPushButton>(box, prefix + "Bold");
        auto *italic = child<QPushButton>(box, prefix + "Italic");
        QVERIFY(bold && italic);
        QCOMPARE(bold->text(), QStringLiteral("B"));
        QCOMPARE(italic->text(), QStringLiteral("i"));
        for (QPushButton *b : {bold, italic}) {
            QVERIFY(b->isCheckable());
            // Equal minimum and maximum sizes fix the button at 27 by 23.
            QCOMPARE(b->minimumSize(), QSize(27, 23));
            QCOMPARE(b->maximumSize(), QSize(27, 23));
            // QFont::family gives the name that was asked for, so this holds even where another
            // font is drawn in its place.
            QCOMPARE(b->font().family(), QStringLiteral("Times New Roman"));
            QCOMPARE(b->font().pointSize(), 13);
        }
        // 75 is the value of QFont::Bold on the weight scale used here.
        QCOMPARE(bold->font().weight(), 75);
        QVERIFY(italic->font().italic());
        auto *colour = child<KvColorButton>(box, prefix + "Color");
        QVERIFY(colour && colour->text().isEmpty());
        // The legend has no text of its own, so its box has a check box for showing it where the
        // others have a line edit and an "Eqn" box. The line edit is named by the bare prefix.
        if (prefix == QLatin1String("legend")) {
            QCOMPARE(child<QCheckBox>(box, "showLegend")->text(), QStringLiteral("Show Legend"));
        } else {
            QVERIFY(child<QLineEdit>(box, prefix));
            QCOMPARE(child<QCheckBox>(box, prefix + "Eqn")->text(), QStringLiteral("Eqn"));
        }
    }
    // The left column holds title, x end and x mid; the right legend, y end and y mid.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.grab().save(shotFolder() + QStringLiteral("/titles-form.png")));
    // Positions are read after the page has been shown, because the layout has placed the boxes by
    // then.
    const int leftX = child<QGroupBox>(&page, "groupBox")->x();
    const int rightX = child<QGroupBox>(&page, "groupBox_6")->x();
    QVERIFY(rightX > leftX);
    for (const char *left : {"groupBox_2", "groupBox_3"})
        QCOMPARE(child<QGroupBox>(&page, left)->x(), leftX);
    for (const char *right : {"groupBox_4", "groupBox_5"})
        QCOMPARE(child<QGroupBox>(&page, right)->x(), rightX);
}

// Showing and writing back keeps both the options block and the plane block byte for
// byte, substituted families included.
void TstGridTitlesPages::titlesIdentity_data()
{
    // False runs the test on the reset record, true on the same record after fillTitles.
    QTest::addColumn<bool>("filled");
    QTest::newRow("every field set") << true;
    // The factory record: no title and no mid notations (null texts).
    QTest::newRow("defaults") << false;
}

void TstGridTitlesPages::titlesIdentity()
{
    QFETCH(bool, filled);
    KvOptionTabulon3 options;
    options.resetToDefaults();
    if (filled)
        fillTitles(options);
    else
        QVERIFY(options.title.isNull() && options.plane.xAxis.NotateMid.isNull());
    // QDataStream writes a null QString with a different length mark from an empty one. A page
    // that turned a null title into an empty one would look the same on screen but fail this
    // comparison.
    const QByteArray before = optionsBytes(options);
    // The plane is also compared alone, and first, so a failure there points to the axis notations
    // and not merely to the options as a whole.
    const QByteArray planeBefore = planeBytes(options.plane);
    KvATitlesPage page(&options);
    page.updateWidgets();
    showPage(&page);
    page.update();
    page.update();
    if (filled) {
        // A font combo offers the families that are installed, so a page that wrote back what its
        // combo shows would replace a substituted name. An unedited family has to keep its stored
        // name.
        QCOMPARE(options.General_TitleFont.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(options.General_LegendFont.family(), QStringLiteral("Arial"));
    }
    QCOMPARE(TbnTest::toHex(planeBytes(options.plane)), TbnTest::toHex(planeBefore));
    QCOMPARE(TbnTest::toHex(optionsBytes(options)), TbnTest::toHex(before));
}

// Like the grid rows, each one pairs an edit with the assignment it should amount to. The helpers
// build the edits from a control name and a value, and capture by value because the edits run
// after this function has ended.
void TstGridTitlesPages::titlesDeltas_data()
{
    QTest::addColumn<GridEdit>("edit");
    QTest::addColumn<TitlesChange>("change");

    auto text = [](const char *name, const char *value) {
        return GridEdit([=](QWidget *p) { child<QLineEdit>(p, QLatin1String(name))->setText(value); });
    };
    // Without a position, mouseClick hits the middle of the widget. That suits the bold and italic
    // buttons; the check boxes go through tick and clickButton instead.
    auto click = [](const char *name) {
        return GridEdit([=](QWidget *p) { QTest::mouseClick(child<QAbstractButton>(p, QLatin1String(name)), Qt::LeftButton); });
    };
    auto tick = [](const char *name) {
        return GridEdit([=](QWidget *p) { clickButton(child<QAbstractButton>(p, QLatin1String(name))); });
    };
    auto size = [](const char *name, const char *value) {
        return GridEdit([=](QWidget *p) { child<QComboBox>(p, QLatin1String(name))->setEditText(value); });
    };
    auto colour = [](const char *name, QColor c) {
        return GridEdit([=](QWidget *p) { child<KvColorButton>(p, QLatin1String(name))->setColor(c); });
    };

    // The blanks at both ends must stay, so the page may not trim the text.
    QTest::newRow("title text with blanks") << text("title", "  Marks, 9B  ")
        << TitlesChange([](KvOptionTabulon3 &o) { o.title = "  Marks, 9B  "; });
    QTest::newRow("title emptied") << text("title", "")
        << TitlesChange([](KvOptionTabulon3 &o) { o.title = QStringLiteral(""); });
    QTest::newRow("title eqn") << tick("titleEqn")
        << TitlesChange([](KvOptionTabulon3 &o) { o.General_TitleEqn = true; });
    // The title font starts bold and upright. Only italic may change, so the row also shows that
    // bold, family and size are kept.
    QTest::newRow("title italic") << click("titleItalic")
        << TitlesChange([](KvOptionTabulon3 &o) { o.General_TitleFont.setItalic(true); });
    QTest::newRow("title size") << size("titleFontSize", "24")
        << TitlesChange([](KvOptionTabulon3 &o) { o.General_TitleFont.setPointSizeF(24); });
    QTest::newRow("title colour") << colour("titleColor", Qt::darkBlue)
        << TitlesChange([](KvOptionTabulon3 &o) { o.General_TitleFont_Color = Qt::darkBlue; });
    QTest::newRow("legend shown") << tick("showLegend")
        << TitlesChange([](KvOptionTabulon3 &o) { o.General_ShowLegend = false; });
    QTest::newRow("legend bold") << click("legendBold")
        << TitlesChange([](KvOptionTabulon3 &o) { o.General_LegendFont.setBold(true); });
    QTest::newRow("legend size") << size("legendFontSize", "16")
        << TitlesChange([](KvOptionTabulon3 &o) { o.General_LegendFont.setPointSizeF(16); });
    QTest::newRow("legend colour") << colour("legendColor", Qt::darkMagenta)
        << TitlesChange([](KvOptionTabulon3 &o) { o.General_LegendFont_Color = Qt::darkMagenta; });
    QTest::newRow("x end text") << text("xEnd", "score")
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.xAxis.NotateEnd = "score"; });
    QTest::newRow("x end eqn") << tick("xEndEqn")
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.xAxis.NotateEndEqn = false; });
    QTest::newRow("x end bold") << click("xEndBold")
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.xAxis.NotateEndFont.setBold(true); });
    QTest::newRow("y end text") << text("yEnd", "frequency")
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.yAxis.NotateEnd = "frequency"; });
    QTest::newRow("y end eqn") << tick("yEndEqn")
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.yAxis.NotateEndEqn = true; });
    QTest::newRow("y end colour") << colour("yEndColor", Qt::darkRed)
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.yAxis.notateEndColor = Qt::darkRed; });
    QTest::newRow("x mid text") << text("xMid", "Mark")
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.xAxis.NotateMid = "Mark"; });
    QTest::newRow("x mid italic") << click("xMidItalic")
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.xAxis.NotateMidFont.setItalic(true); });
    QTest::newRow("x mid size") << size("xMidFontSize", "20")
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.xAxis.NotateMidFont.setPointSizeF(20); });
    QTest::newRow("y mid text") << text("yMid", "y^3")
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.yAxis.NotateMid = "y^3"; });
    QTest::newRow("y mid eqn") << tick("yMidEqn")
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.yAxis.NotateMidEqn = false; });
    QTest::newRow("y mid colour") << colour("yMidColor", Qt::darkGray)
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.yAxis.notateMidColor = Qt::darkGray; });
    // Choosing another family must leave the size of 11 points and the bold style alone, although
    // setCurrentFont is handed a font without them.
    QTest::newRow("y mid family")
        << GridEdit([](QWidget *p) {
               child<QFontComboBox>(p, "yMidFontName")->setCurrentFont(QFont("Liberation Mono"));
           })
        << TitlesChange([](KvOptionTabulon3 &o) { o.plane.yAxis.NotateMidFont.setFamily("Liberation Mono"); });
}

// One control edited: exactly its field changes, in the options block.
void TstGridTitlesPages::titlesDeltas()
{
    QFETCH(GridEdit, edit);
    QFETCH(TitlesChange, change);
    KvOptionTabulon3 options;
    // Fields that fillTitles does not set keep whatever the constructor gave them. That does no
    // harm, since expected is copied from this very record.
    fillTitles(options);
    // Copied before the page is built on options, so the edit cannot reach it.
    KvOptionTabulon3 expected(options);
    change(expected);
    KvATitlesPage page(&options);
    page.updateWidgets();
    showPage(&page);
    edit(&page);
    page.update();
    QCOMPARE(TbnTest::toHex(optionsBytes(options)), TbnTest::toHex(optionsBytes(expected)));
}

// The box shows whole points while the record keeps the full value. For a typed size, points is
// the exact length and shown its rounded form: "1cm" is stored as 28.346... and shown as "28".
void TstGridTitlesPages::titlesSizes_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("typed"); // "" = leave what is shown
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("points");
    // With nothing typed, the shown whole number is what gets written, so a visit turns a stored
    // 10.5 into 11. Halves go up.
    QTest::newRow("10.5 rounds up") << 10.5 << "" << "11" << 11.0;
    QTest::newRow("10.4 rounds down") << 10.4 << "" << "10" << 10.0;
    // 5 mm = 5 / 25.4 in = 360 / 25.4 points.
    QTest::newRow("5mm") << 12.0 << "5mm" << "14" << 360.0 / 25.4;
    QTest::newRow("half inch") << 12.0 << "0.5in" << "36" << 36.0;
    QTest::newRow("1cm") << 12.0 << "1cm" << "28" << 720.0 / 25.4;
    // A typed fraction is stored as it is, 9.5, although the box then shows "10". Compare the
    // first row, where the fraction was stored and not typed.
    QTest::newRow("fraction") << 12.0 << "9.5" << "10" << 9.5;
    // Text that is not a size leaves the record at 12, and the box returns to "12". The next row
    // expects the same of zero.
    QTest::newRow("no number keeps") << 12.0 << "big" << "12" << 12.0;
    QTest::newRow("zero keeps") << 12.0 << "0" << "12" << 12.0;
}

// The title's size is shown whole and read as a length in points.
void TstGridTitlesPages::titlesSizes()
{
    QFETCH(double, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, points);
    KvOptionTabulon3 options;
    fillTitles(options);
    // Replaces the 18 points from fillTitles with the size of the row.
    options.General_TitleFont.setPointSizeF(stored);
    KvATitlesPage page(&options);
    page.updateWidgets();
    auto *size = child<QComboBox>(&page, "titleFontSize");
    if (typed.isEmpty())
        QCOMPARE(size->currentText(), shown);
    else
        size->setEditText(typed);
    page.update();
    // The small tolerance allows for the conversion from mm or cm; the message prints ten digits,
    // so that a rounded size can be told from the exact one.
    QVERIFY2(qAbs(options.General_TitleFont.pointSizeF() - points) < 1e-6,
             qPrintable(QString::number(options.General_TitleFont.pointSizeF(), 'g', 10)));
    // Looked at after update, so for typed sizes this checks that writing also replaces the text:
    // "5mm" has become "14".
    QCOMPARE(size->currentText(), shown);
}

// ---------------------------------------------------------------- both

// Without a record the pages show and write nothing (and do not crash).
void TstGridTitlesPages::nullRecord()
{
    KvAGridPage grid(nullptr);
    // Put in before updateWidgets on purpose: a page that loaded blanks or defaults when it has no
    // record would overwrite the 5.
    child<QLineEdit>(&grid, "polarRays")->setText(QStringLiteral("5"));
    grid.updateWidgets();
    grid.update();
    grid.updateDefaults();
    showPage(&grid);
    // The click handlers write to the record at once, so they need to cope with a null record just
    // as updateWidgets and update do.
    clickButton(child<QCheckBox>(&grid, "showGrid"));
    clickButton(child<QRadioButton>(&grid, "points"));
    QCOMPARE(child<QLineEdit>(&grid, "polarRays")->text(), QStringLiteral("5"));
    QVERIFY(child<QCheckBox>(&grid, "showGrid")->isChecked());

    KvATitlesPage titles(nullptr);
    // The same check for the titles page: the text has to outlast loading, writing and the
    // defaults.
    child<QLineEdit>(&titles, "xEnd")->setText(QStringLiteral("kept"));
    titles.updateWidgets();
    titles.update();
    titles.updateDefaults();
    QCOMPARE(child<QLineEdit>(&titles, "xEnd")->text(), QStringLiteral("kept"));
}

// In the real dialog: leaving a page writes it into the document's options, and a
// notation changed elsewhere (as the Axes page does) shows when the page is shown again.
void TstGridTitlesPages::inGraphOptionsDialog()
{
    TabulonData3 doc;
    fillTitles(doc.options);
    // Takes just the grid. Copying the whole plane would overwrite the axis notations that
    // fillTitles has just set and that are checked below.
    doc.options.plane.grid = gridPlane().grid;
    // Region 1 is the title: the dialog opens on "Titles & Legend".
    TbnGraphOptionsDlg dialog(&doc, 1, -1, -1);
    // Makes sure that the dialog really holds the two page classes tested above; qobject_cast
    // gives null for any other widget.
    QVERIFY(qobject_cast<KvATitlesPage *>(dialog.titlesPage()));
    QVERIFY(qobject_cast<KvAGridPage *>(dialog.gridPage()));
    QCOMPARE(dialog.currentPage(), dialog.titlesPage());
    dialog.resize(720, 460);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(shotFolder() + QStringLiteral("/titles-page.png")));

    QWidget *titles = dialog.titlesPage();
    QCOMPARE(child<QLineEdit>(titles, "xEnd")->text(), QStringLiteral("mark"));
    child<QLineEdit>(titles, "xEnd")->setText(QStringLiteral("height (cm)"));
    child<QLineEdit>(titles, "title")->setText(QStringLiteral("Heights"));

    auto *tree = dialog.findChild<QListWidget *>(QStringLiteral("tree"));
    // Changing the row makes the dialog leave the titles page and bring up the grid page. There is
    // no call to update here; the checks below depend on the dialog writing the page as it is
    // left.
    tree->setCurrentRow(2); // Grid
    QCOMPARE(dialog.currentPage(), dialog.gridPage());
    QCOMPARE(doc.options.plane.xAxis.NotateEnd, QStringLiteral("height (cm)"));
    QCOMPARE(doc.options.title, QStringLiteral("Heights"));
    QVERIFY(dialog.grab().save(shotFolder() + QStringLiteral("/grid-page.png")));

    QWidget *grid = dialog.gridPage();
    QCOMPARE(child<QLineEdit>(grid, "polarRays")->text(), QStringLiteral("12"));
    clickButton(child<QCheckBox>(grid, "polarGrid"));
    // Read from the document while the grid page is still open, so the click has gone straight
    // through to the options.
    QVERIFY(doc.options.plane.grid.UsePolarGrid);
    // Polar lines switch off the y rows, by the same rule as in gridEnabling_data.
    QVERIFY(!child<QWidget>(grid, "yMajorLineStyle")->isEnabled());
    clickButton(child<QRadioButton>(grid, "points"));
    QVERIFY(dialog.grab().save(shotFolder() + QStringLiteral("/grid-page-polar-points.png")));
    // 36 is below the bound of 72 and therefore comes through unchanged. It is typed text, so it
    // is looked for in the document after the page has been left.
    child<QLineEdit>(grid, "polarRays")->setText(QStringLiteral("36"));

    // What another page writes into the notation shows here when this page comes back.
    doc.options.plane.xAxis.NotateEnd = QStringLiteral("length");
    // The notation above was changed while the grid page was open. Had the titles page been
    // current, leaving it would have written its own text over the new one.
    tree->setCurrentRow(3); // Titles & Legend
    QCOMPARE(doc.options.plane.grid.PolarRays, 36);
    QVERIFY(doc.options.plane.grid.ShowGridDots);
    // The page still held "height (cm)" from the first visit, so "length" can only appear if its
    // controls are loaded again when it comes back.
    QCOMPARE(child<QLineEdit>(titles, "xEnd")->text(), QStringLiteral("length"));
}

// The axis notations are on two pages of one dialog: an edit on either shows on the
// other when it becomes current.
void TstGridTitlesPages::notationsAxesAndTitles()
{
    TabulonData3 doc;
    fillTitles(doc.options);
    TbnGraphOptionsDlg dialog(&doc, 2, -1, -1); // region 2: the x axis, on "Axes"
    // The pages name some controls differently: "xNotate" and "yEqn" on Axes stand for the same
    // fields as "xEnd" and "yEndEqn" on the titles page. Others, such as "yMid" and
    // "xMidFontSize", have the same name on both, so searches must start from a page and not from
    // the dialog.
    QWidget *axes = dialog.axesPage();
    QWidget *titles = dialog.titlesPage();
    QVERIFY(child<QLineEdit>(axes, "xNotate"));
    QCOMPARE(dialog.currentPage(), dialog.axesPage());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tree = dialog.findChild<QListWidget *>(QStringLiteral("tree"));

    QCOMPARE(child<QLineEdit>(axes, "xNotate")->text(), QStringLiteral("mark"));
    child<QLineEdit>(axes, "xNotate")->setText(QStringLiteral("height (cm)"));
    child<QLineEdit>(axes, "yMid")->setText(QStringLiteral("pupils"));
    // fillTitles leaves the y end flag false, so this one click sets it, and the titles page must
    // then show its box ticked.
    clickButton(child<QAbstractButton>(axes, "yEqn"));
    tree->setCurrentRow(3); // Titles & Legend
    QCOMPARE(dialog.currentPage(), dialog.titlesPage());
    QCOMPARE(child<QLineEdit>(titles, "xEnd")->text(), QStringLiteral("height (cm)"));
    QCOMPARE(child<QLineEdit>(titles, "yMid")->text(), QStringLiteral("pupils"));
    QVERIFY(child<QCheckBox>(titles, "yEndEqn")->isChecked());

    // Now the other way round: edits on the titles page must show on Axes. The size of the x mid
    // notation was 10, so 20 is plainly new.
    child<QLineEdit>(titles, "xEnd")->setText(QStringLiteral("length"));
    child<QComboBox>(titles, "xMidFontSize")->setEditText(QStringLiteral("20"));
    tree->setCurrentRow(0); // Axes
    QCOMPARE(dialog.currentPage(), dialog.axesPage());
    QCOMPARE(child<QLineEdit>(axes, "xNotate")->text(), QStringLiteral("length"));
    QCOMPARE(child<QComboBox>(axes, "xMidFontSize")->currentText(), QStringLiteral("20"));
    QCOMPARE(doc.options.plane.xAxis.NotateEnd, QStringLiteral("length"));
    QCOMPARE(doc.options.plane.xAxis.NotateMidFont.pointSizeF(), 20.0);
    // These two came from the Axes page before the titles page was written back, so they also show
    // that the second page did not undo edits made on the first.
    QCOMPARE(doc.options.plane.yAxis.NotateMid, QStringLiteral("pupils"));
    QVERIFY(doc.options.plane.yAxis.NotateEndEqn);
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TstGridTitlesPages)
#include "tst_gridtitlespages.moc"
