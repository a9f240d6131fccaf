/*
 * Tests the pages of the graph options dialog that depend on the graph type: bar, box, link,
 * triangle, dot, pie, stem and leaf, and the page of a single sector. TypeDialog holds a document
 * and the dialog opened on it. Most tests store values in the document, open the dialog, read the
 * page's controls, change some, accept, and read the document again. Values without a control
 * state to show them must survive an untouched OK, which is checked by comparing the bytes of the
 * option record. Opening again replaces the dialog, so control pointers must be fetched anew.
 * Stored settings are cleared around each test.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "kvcolorbutton.h"
#include "kvoptiontabulon3.h"
#include "kvpropertiespage.h"
#include "tabulondata3.h"
#include "tbndialogresponder.h"
#include "tbngraphoptionsdlg.h"
#include "tbnnumeric.h"
#include "tbnpagepiestemleaf.h"
#include "tbnpagesectorproperties.h"
#include "tbnplanegraphpages.h"
#include "tbntestsupport.h"

namespace {

using TbnTest::optionBytes;

// An inch is both 72 points and 2.54 cm, which gives the factor.
constexpr double PointsPerCentimetre = 72 / 2.54; // 28.3464...

// A page of one graph type whose first series has its columns, opened on the page of
// the graph type (region 17 lies outside the plane).
struct TypeDialog {
    // All series take the type and lose their columns, then the first alone gets columns 0, 1 and
    // so on up to its columnCount(). That count is asked only after the type has been set.
    explicit TypeDialog(int graphType)
    {
        for (KvOptionDataSet &ds : doc.options.dataSets) {
            ds.graphType = graphType;
            ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
        }
        KvOptionDataSet &first = doc.options.dataSets[0];
        for (int s = 0; s < first.columnCount(); ++s)
            first.columns[s] = s;
    }
    // reset() deletes the dialog of an earlier call, and with it every control a test has fetched;
    // only references into doc stay valid. The new dialog is built before the old one goes, so it
    // reads what was accepted before. The returned pointer is borrowed.
    TbnGraphOptionsDlg *open(int region = 17, int point = -1)
    {
        dialog.reset(new TbnGraphOptionsDlg(&doc, region, -1, point));
        return dialog.get();
    }
    // Needs an earlier open(), as dialog is empty until then.
    KvPropertiesPage *page() const { return dialog->currentPage(); }
    template <class T> T *find(const char *name) const
    {
        // Looks only below the current page, so a control of the same name on another page is not
        // picked up. The warning names the missing control before the caller dereferences the
        // null.
        T *child = page()->findChild<T *>(QLatin1String(name));
        if (!child)
            qWarning("no control %s", name);
        return child;
    }

    // Declared before dialog so that it is destroyed after it; the dialog holds a pointer to this
    // document.
    TabulonData3 doc;
    std::unique_ptr<TbnGraphOptionsDlg> dialog;
};

// Gives the entries of the dialog's page list from top to bottom, to check that a page's caption
// appears there too.
QStringList captions(const TbnGraphOptionsDlg &dialog)
{
    QStringList list;
    auto *tree = dialog.findChild<QListWidget *>(QStringLiteral("tree"));
    for (int row = 0; row < tree->count(); ++row)
        list << tree->item(row)->text();
    return list;
}

} // namespace

// Each slot ending in _data feeds rows to the slot of the same name without the ending. init and
// cleanup run around every row, not just once per slot.
class TstGraphTypePages : public QObject
{
    Q_OBJECT
private slots:
    // setAsDefaultLeftFollowsRight stores settings that a later record could read. Clearing before
    // as well as after also removes what an aborted run left behind.
    void init() { TbnTest::clearSettings(); }
    void cleanup() { TbnTest::clearSettings(); }

    void barWidth_data();
    void barWidth();
    void barCaptions_data();
    void barCaptions();
    void barForm();
    void boxRoundTrip_data();
    void boxRoundTrip();
    void linkRoundTrip();
    void triangleRoundTrip();
    void triangleForm();
    void dotPageChangesNothing();
    void pieRoundTrip_data();
    void pieRoundTrip();
    void dividedBarUsesPiePage();
    void fontSizes_data();
    void fontSizes();
    void familyKeepsSizeAndStyle();
    void stemCount_data();
    void stemCount();
    void stemLeafRoundTrip();
    void stemLeafForm();
    void setAsDefaultLeftFollowsRight_data();
    void setAsDefaultLeftFollowsRight();
    void sectorDefaultFill_data();
    void sectorDefaultFill();
    void sectorOpacityKept();
    void sectorStyleAndColour();
    void sectorPointZeroAutoBrush();
    void sectorWithoutOptions();
    void pagesWithoutOptions();
    void grabForLooking();
};

// ---------------------------------------------------------------- bar and column

void TstGraphTypePages::barWidth_data()
{
    // The slider holds whole percents from 1 to 50, so what is written is the number shown divided
    // by 100, not the stored ratio. A stored 0.125 is 12.5 percent, shown as 13 and written back
    // as 0.13.
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<double>("written");
    // 0.29 * 100 is 28.999999999999996: truncation would show 28.
    QTest::newRow("0.29 rounds up") << 0.29 << 29 << 0.29;
    // 57 percent lies above the slider's end, so it becomes 50.
    QTest::newRow("0.57 rounds down to the end") << 0.57 << 50 << 0.5;
    QTest::newRow("0.4") << 0.4 << 40 << 0.4;
    QTest::newRow("0.125 half away") << 0.125 << 13 << 0.13;
    QTest::newRow("0.124") << 0.124 << 12 << 0.12;
    QTest::newRow("0.014 rounds to 1") << 0.014 << 1 << 0.01;
    QTest::newRow("0.016 rounds to 2") << 0.016 << 2 << 0.02;
    QTest::newRow("0.5 top") << 0.5 << 50 << 0.5;
    QTest::newRow("0.8 clamped") << 0.8 << 50 << 0.5;
    // 0.4 percent rounds to 0, below the slider's start, and is raised to 1.
    QTest::newRow("0.004 clamped") << 0.004 << 1 << 0.01;
    QTest::newRow("0") << 0.0 << 1 << 0.01;
    QTest::newRow("negative") << -0.3 << 1 << 0.01;
    // A hundred times this does not fit an int, so the value has to be limited while it is still a
    // double. The next row asks the same of the other end.
    QTest::newRow("huge") << 1e300 << 50 << 0.5;
    QTest::newRow("-huge") << -1e300 << 1 << 0.01;
    // Not a number has no place in the range; the lower end is the agreed answer.
    QTest::newRow("not a number") << qQNaN() << 1 << 0.01;
}

void TstGraphTypePages::barWidth()
{
    QFETCH(double, stored);
    QFETCH(int, shown);
    QFETCH(double, written);
    // One bar type and one column type, since both kinds share the page and the same option.
    for (int type : {TbnGraphType::barGraph, TbnGraphType::stackedColumnGraph}) {
        TypeDialog t(type);
        t.doc.options.BarCol_WidthRatio = stored;
        t.open();
        auto *width = t.find<QSlider>("width");
        QCOMPARE(width->value(), shown);
        // Accepting without moving the slider still writes its value, so a stored 0.8 becomes 0.5
        // merely by pressing OK.
        t.dialog->accept();
        QCOMPARE(t.doc.options.BarCol_WidthRatio, written);
    }
    // The conversion is also asked directly, without a dialog, and must agree with what the slider
    // showed.
    QCOMPARE(TbnPageBarColumnGraph::sliderValue(stored), shown);
}

void TstGraphTypePages::barCaptions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    // QtTest compares the type of each streamed value with its column, so the graph type is cast
    // to int.
    QTest::newRow("bar") << int(TbnGraphType::barGraph) << "Bar Graph" << "Bar Width";
    QTest::newRow("column") << int(TbnGraphType::columnGraph) << "Column Graph" << "Column Width";
    QTest::newRow("stacked bar") << int(TbnGraphType::stackedBarGraph) << "Stacked Bar Graph"
                                 << "Bar Width";
    QTest::newRow("stacked column") << int(TbnGraphType::stackedColumnGraph)
                                    << "Stacked Column Graph" << "Column Width";
}

void TstGraphTypePages::barCaptions()
{
    QFETCH(int, type);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    TypeDialog t(type);
    t.open();
    // All four types use one page class; only the caption and the label over the slider differ.
    QCOMPARE(t.page()->objectName(), QStringLiteral("TbnPageBarColumnGraph"));
    QCOMPARE(t.page()->windowTitle(), caption);
    QVERIFY(captions(*t.dialog).contains(caption));
    QCOMPARE(t.find<QLabel>("label")->text(), label);
}

void TstGraphTypePages::barForm()
{
    KvOptionTabulon3 options;
    TbnPageBarColumnGraph page(&options, QStringLiteral("T"), QStringLiteral("W"));
    QCOMPARE(page.size(), QSize(301, 155));
    auto *width = page.findChild<QSlider *>(QStringLiteral("width"));
    QCOMPARE(width->orientation(), Qt::Horizontal);
    QCOMPARE(width->minimum(), 1);
    QCOMPARE(width->maximum(), 50);
    // Starting at methodOffset() leaves out inherited methods, so the list holds what the page
    // itself declares to the meta-object system, in order. Adding, renaming or moving a slot there
    // fails this check.
    const QMetaObject *meta = page.metaObject();
    QStringList names;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        names << QString::fromLatin1(meta->method(i).name());
    QCOMPARE(names, QStringList({"update", "updateWidgets", "updateData"}));
}

// ---------------------------------------------------------------- box and whisker

void TstGraphTypePages::boxRoundTrip_data()
{
    // The last two columns follow from statType: 0 is the median button, 1 the mean button, and
    // any other number neither.
    QTest::addColumn<bool>("outliers");
    QTest::addColumn<bool>("differentiate");
    QTest::addColumn<bool>("interval");
    QTest::addColumn<int>("statType");
    QTest::addColumn<bool>("medianShown");
    QTest::addColumn<bool>("meanShown");
    QTest::newRow("median") << true << false << true << 0 << true << false;
    QTest::newRow("mean") << false << true << false << 1 << false << true;
    QTest::newRow("all on") << true << true << true << 1 << false << true;
    QTest::newRow("all off") << false << false << false << 0 << true << false;
    // A value no button stands for shows neither and is kept.
    QTest::newRow("unknown type") << true << true << false << 2 << false << false;
    QTest::newRow("negative type") << false << false << true << -1 << false << false;
}

void TstGraphTypePages::boxRoundTrip()
{
    QFETCH(bool, outliers);
    QFETCH(bool, differentiate);
    QFETCH(bool, interval);
    QFETCH(int, statType);
    QFETCH(bool, medianShown);
    QFETCH(bool, meanShown);
    for (int type : {TbnGraphType::boxWhiskerH, TbnGraphType::boxWhiskerV}) {
        TypeDialog t(type);
        KvOptionTabulon3 &o = t.doc.options;
        // The other way round first, so that the page shows what was stored, not its start.
        o.BoxPlot_ShowOutliers = !outliers;
        o.BoxPlot_DifferentiateOutliers = !differentiate;
        o.BoxPlot_ShowConfidenceIntervalNZ = !interval;
        // For the types 2 and -1 this opens the page with the median button down, and
        // updateWidgets must then release both. By default Qt ignores setChecked(false) on the
        // checked button of an exclusive group, so that does not happen by itself.
        o.BoxPlot_StatType = statType == 0 ? 1 : 0;
        t.open();
        // The record is changed behind the open page, and updateWidgets() has to bring the
        // controls in line with it.
        o.BoxPlot_ShowOutliers = outliers;
        o.BoxPlot_DifferentiateOutliers = differentiate;
        o.BoxPlot_ShowConfidenceIntervalNZ = interval;
        o.BoxPlot_StatType = statType;
        t.page()->updateWidgets();

        QCOMPARE(t.page()->windowTitle(), QStringLiteral("Box & Whisker"));
        QCOMPARE(t.find<QCheckBox>("showOutliers")->isChecked(), outliers);
        QCOMPARE(t.find<QCheckBox>("differentiateOutliers")->isChecked(), differentiate);
        QCOMPARE(t.find<QCheckBox>("showConfidenceInterval")->isChecked(), interval);
        QCOMPARE(t.find<QRadioButton>("medianIQR")->isChecked(), medianShown);
        QCOMPARE(t.find<QRadioButton>("meanSD")->isChecked(), meanShown);
        // The switches are independent of each other.
        QVERIFY(t.find<QCheckBox>("differentiateOutliers")->isEnabled());

        // Showing and accepting must change no byte, which also covers the types 2 and -1: with
        // neither button down, the stored number stays.
        const QByteArray before = optionBytes(o);
        t.dialog->accept();
        QCOMPARE(optionBytes(o), before);

        // Every control written back.
        t.open();
        t.find<QCheckBox>("showOutliers")->setChecked(!outliers);
        t.find<QCheckBox>("differentiateOutliers")->setChecked(!differentiate);
        t.find<QCheckBox>("showConfidenceInterval")->setChecked(!interval);
        // Picks a button that is not down yet, so the click is a real change: from 1 to the
        // median, from anything else to the mean. A stored 2 thus ends as 1.
        t.find<QRadioButton>(statType == 1 ? "medianIQR" : "meanSD")->click();
        t.dialog->accept();
        QCOMPARE(o.BoxPlot_ShowOutliers, !outliers);
        QCOMPARE(o.BoxPlot_DifferentiateOutliers, !differentiate);
        QCOMPARE(o.BoxPlot_ShowConfidenceIntervalNZ, !interval);
        QCOMPARE(o.BoxPlot_StatType, statType == 1 ? 0 : 1);
    }
}

// ---------------------------------------------------------------- link

void TstGraphTypePages::linkRoundTrip()
{
    for (int type : {TbnGraphType::linkGraphH, TbnGraphType::linkGraphV}) {
        // Both starting states are tried, so a box that ignored the record or a write with a fixed
        // value would fail in one of them.
        for (bool arrows : {false, true}) {
            TypeDialog t(type);
            t.doc.options.LinkGraph_AddArrow = arrows;
            t.open();
            QCOMPARE(t.page()->windowTitle(), QStringLiteral("Link Graph"));
            auto *box = t.find<QCheckBox>("showArrows");
            QCOMPARE(box->text(), QStringLiteral("Show Arrows"));
            QCOMPARE(box->isChecked(), arrows);
            // The click flips the box, and OK must store the flipped state.
            box->click();
            t.dialog->accept();
            QCOMPARE(t.doc.options.LinkGraph_AddArrow, !arrows);
        }
    }
}

// ---------------------------------------------------------------- triangle

void TstGraphTypePages::triangleRoundTrip()
{
    TypeDialog t(TbnGraphType::triangleGraph);
    // A reference into the document, so it stays good while the dialog below is opened twice.
    KvOptionPlane5 &plane = t.doc.options.plane;
    KvPen pen(QColor(10, 20, 30));
    // The width is given as text with its unit. The pen keeps that text, and the page must show it
    // unchanged instead of a converted number.
    pen.setWidthText(QStringLiteral("2.5pt"));
    pen.setStyle(Qt::DashLine);
    plane.TriGraph_GridPen = pen;
    plane.TriGraph_A = QStringLiteral("Sand");
    plane.TriGraph_B = QStringLiteral("Silt");
    plane.TriGraph_C = QString();
    t.open();

    QCOMPARE(t.page()->windowTitle(), QStringLiteral("TbnPageTriangleGraph"));
    QVERIFY(captions(*t.dialog).contains(QStringLiteral("TbnPageTriangleGraph")));
    auto *style = t.find<QComboBox>("lineStyle");
    auto *width = t.find<QComboBox>("lineWidth");
    auto *colour = t.find<KvColorButton>("color");
    QCOMPARE(colour->color, QColor(10, 20, 30));
    QCOMPARE(width->currentText(), QStringLiteral("2.5pt"));
    // The combo box carries the Qt::PenStyle number as item data, so the check does not depend on
    // the order or wording of its entries.
    QCOMPARE(style->currentData(Qt::UserRole).toInt(), int(Qt::DashLine));
    QCOMPARE(t.find<QLineEdit>("a")->text(), QStringLiteral("Sand"));
    QCOMPARE(t.find<QLineEdit>("b")->text(), QStringLiteral("Silt"));
    QCOMPARE(t.find<QLineEdit>("c")->text(), QString()); // the form's "C" is replaced

    // Unchanged, the pen and names come back as they were.
    t.dialog->accept();
    // Compares the whole pen, so a width text rewritten in another unit would be noticed even at
    // equal thickness.
    QCOMPARE(plane.TriGraph_GridPen, pen);
    QCOMPARE(plane.TriGraph_C, QString());

    t.open();
    t.find<QComboBox>("lineWidth")->setEditText(QStringLiteral("3mm"));
    // The second open() deleted the first dialog, so the combo box found earlier must not be used
    // any more.
    style = t.find<QComboBox>("lineStyle");
    style->setCurrentIndex(style->findData(int(Qt::DotLine)));
    t.find<KvColorButton>("color")->setColor(QColor(200, 0, 50));
    t.find<QLineEdit>("a")->setText(QStringLiteral("x"));
    t.find<QLineEdit>("b")->setText(QString());
    t.find<QLineEdit>("c")->setText(QStringLiteral("Clay"));
    t.dialog->accept();
    // The width stays as typed; 3 mm is 300 / 35.2777... points.
    QCOMPARE(plane.TriGraph_GridPen.widthText(), QStringLiteral("3mm"));
    QVERIFY(qAbs(plane.TriGraph_GridPen.widthPoints() - 8.503937) < 1e-4);
    QCOMPARE(plane.TriGraph_GridPen.style(), Qt::DotLine);
    QCOMPARE(plane.TriGraph_GridPen.color(), QColor(200, 0, 50));
    QCOMPARE(plane.TriGraph_A, QStringLiteral("x"));
    QCOMPARE(plane.TriGraph_B, QString());
    QCOMPARE(plane.TriGraph_C, QStringLiteral("Clay"));
}

void TstGraphTypePages::triangleForm()
{
    // Without options nothing replaces the texts of the form, so A, B and C below are its own
    // starting values.
    TbnPageTriangleGraph page(nullptr);
    QCOMPARE(page.objectName(), QStringLiteral("TbnPageTriangleGraph"));
    QCOMPARE(page.size(), QSize(364, 123));
    QCOMPARE(page.findChild<QGroupBox *>(QStringLiteral("groupBox"))->title(),
             QStringLiteral("Grid Lines"));
    QCOMPARE(page.findChild<QGroupBox *>(QStringLiteral("groupBox_2"))->title(),
             QStringLiteral("Axes Descriptions"));
    QVERIFY(page.findChild<QComboBox *>(QStringLiteral("lineWidth"))->isEditable());
    QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("lineStyle"))->minimumWidth(), 70);
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("a"))->text(), QStringLiteral("A"));
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("b"))->text(), QStringLiteral("B"));
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("c"))->text(), QStringLiteral("C"));
    QVERIFY(page.findChild<KvColorButton *>(QStringLiteral("color"))->text().isEmpty());
}

// ---------------------------------------------------------------- dot plot

void TstGraphTypePages::dotPageChangesNothing()
{
    TypeDialog t(TbnGraphType::dotPlot);
    t.open();
    QCOMPARE(t.page()->objectName(), QStringLiteral("TbnPageDotGraph"));
    QCOMPARE(t.page()->windowTitle(), QStringLiteral("Dot Plot"));
    QCOMPARE(t.page()->size(), QSize(236, 53));
    // findChildren searches at all depths, so a count of one proves that the label is the only
    // widget on the page.
    const QList<QWidget *> controls = t.page()->findChildren<QWidget *>();
    QCOMPARE(controls.size(), 1);
    auto *label = qobject_cast<QLabel *>(controls.first());
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("No Specific Properties"));
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);

    // The page is written once directly and once through OK, and neither may touch the record.
    const QByteArray before = optionBytes(t.doc.options);
    t.page()->update();
    t.dialog->accept();
    QCOMPARE(optionBytes(t.doc.options), before);
}

// ---------------------------------------------------------------- pie

void TstGraphTypePages::pieRoundTrip_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("sectorShow");
    QTest::addColumn<bool>("angled");
    QTest::newRow("colours, labels") << 0 << 0 << false;
    QTest::newRow("gradient, data") << 1 << 1 << true;
    QTest::newRow("colours, percentages") << 0 << 2 << true;
    // No button stands for 5 or -1. The page must then show none as chosen and leave both numbers
    // alone on OK.
    QTest::newRow("unknown values kept") << 5 << -1 << false;
}

void TstGraphTypePages::pieRoundTrip()
{
    QFETCH(int, display);
    QFETCH(int, sectorShow);
    QFETCH(bool, angled);
    TypeDialog t(TbnGraphType::pieGraph);
    KvOptionTabulon3 &o = t.doc.options;
    o.PieGraph_DisplayType = display;
    o.PieGraph_SectorShow = sectorShow;
    o.PieGraph_AngledText = angled;
    // Bold but not italic, so the two buttons cannot be mixed up unnoticed.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(11);
    font.setBold(true);
    o.General_AncillaryFont = font;
    o.General_AncillaryFont_Color = QColor(0, 128, 0);
    t.open();

    QCOMPARE(t.page()->windowTitle(), QStringLiteral("Pie (Circle) Graph"));
    // Each button is compared with its own number. For the row with 5 and -1 all five comparisons
    // expect an unchecked button.
    QCOMPARE(t.find<QRadioButton>("multipleColors")->isChecked(), display == 0);
    QCOMPARE(t.find<QRadioButton>("colorGradient")->isChecked(), display == 1);
    QCOMPARE(t.find<QRadioButton>("labelsOnly")->isChecked(), sectorShow == 0);
    QCOMPARE(t.find<QRadioButton>("addData")->isChecked(), sectorShow == 1);
    QCOMPARE(t.find<QRadioButton>("addPercentages")->isChecked(), sectorShow == 2);
    QCOMPARE(t.find<QCheckBox>("angledText")->isChecked(), angled);
    QCOMPARE(t.find<QComboBox>("fontSize")->currentText(), QStringLiteral("11"));
    QVERIFY(t.find<QPushButton>("bold")->isChecked());
    QVERIFY(!t.find<QPushButton>("italic")->isChecked());
    QCOMPARE(t.find<KvColorButton>("color")->color, QColor(0, 128, 0));

    // Nothing was edited, so OK must bring back the same bytes, the unknown numbers and the font
    // included.
    const QByteArray before = optionBytes(o);
    t.dialog->accept();
    QCOMPARE(optionBytes(o), before);

    t.open();
    // The display and the sector choices are separate exclusive groups. The second click must not
    // release the first button, or the display type would not end as 1.
    t.find<QRadioButton>("colorGradient")->click();
    t.find<QRadioButton>("addPercentages")->click();
    t.find<QCheckBox>("angledText")->setChecked(!angled);
    t.find<QPushButton>("italic")->setChecked(true);
    t.dialog->accept();
    QCOMPARE(o.PieGraph_DisplayType, 1);
    QCOMPARE(o.PieGraph_SectorShow, 2);
    QCOMPARE(o.PieGraph_AngledText, !angled);
    QVERIFY(o.General_AncillaryFont.italic());
    // Only italic was switched, so weight and size must come through from the stored font.
    QVERIFY(o.General_AncillaryFont.bold());
    QCOMPARE(o.General_AncillaryFont.pointSizeF(), 11.0);
}

void TstGraphTypePages::dividedBarUsesPiePage()
{
    // The divided bar has no page class of its own: it uses the pie page under another caption and
    // stores into the same PieGraph_ options.
    TypeDialog t(TbnGraphType::dividedBarGraph);
    t.doc.options.PieGraph_SectorShow = 1;
    t.open();
    QCOMPARE(t.page()->objectName(), QStringLiteral("TbnPagePie"));
    QVERIFY(qobject_cast<TbnPagePie *>(t.page()));
    QCOMPARE(t.page()->windowTitle(), QStringLiteral("Divided Bar Properties"));
    QVERIFY(captions(*t.dialog).contains(QStringLiteral("Divided Bar Properties")));
    QVERIFY(t.find<QRadioButton>("addData")->isChecked());
    t.find<QRadioButton>("labelsOnly")->click();
    t.dialog->accept();
    QCOMPARE(t.doc.options.PieGraph_SectorShow, 0);
}

// ---------------------------------------------------------------- font rows

void TstGraphTypePages::fontSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("points");
    for (int type : {TbnGraphType::pieGraph, TbnGraphType::stemLeafPlot}) {
        // The prefix keeps the row names distinct, as both types go through the same list of
        // sizes.
        const QByteArray name = type == TbnGraphType::pieGraph ? "pie " : "stem ";
        QTest::newRow(name + "bare 12") << type << "12" << 12.0;
        // 1 cm and the 10 mm of the next row are the same length and must give the same 28.35
        // points; 0.5 in gives 0.5 * 72 = 36.
        QTest::newRow(name + "1cm") << type << "1cm" << PointsPerCentimetre;
        QTest::newRow(name + "10mm") << type << "10mm" << PointsPerCentimetre;
        QTest::newRow(name + "0.5in") << type << "0.5in" << 36.0;
        QTest::newRow(name + "9.5pt") << type << "9.5pt" << 9.5;
        // Text without a readable size leaves the stored size in place.
        QTest::newRow(name + "unreadable keeps 20") << type << "big" << 20.0;
    }
}

void TstGraphTypePages::fontSizes()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(double, points);
    TypeDialog t(type);
    KvOptionTabulon3 &o = t.doc.options;
    QFont stored(QStringLiteral("Times New Roman"));
    stored.setPointSize(20);
    // Both fonts get the 20 points, so whichever page the row opens starts from the same size.
    o.General_AncillaryFont = stored;
    o.StemLeaf_Font = stored;
    t.open();
    const bool pie = type == TbnGraphType::pieGraph;
    // The pie page and the stem page name their font controls differently, hence the choice of
    // name here and below.
    t.find<QComboBox>(pie ? "fontSize" : "titleFontSize")->setEditText(typed);
    t.find<KvColorButton>(pie ? "color" : "titleColor")->setColor(QColor(1, 2, 3));
    t.dialog->accept();
    // References into the record, read after OK has written it. They belong to the document and
    // survive the second open().
    const QFont &font = pie ? o.General_AncillaryFont : o.StemLeaf_Font;
    const QColor &colour = pie ? o.General_AncillaryFont_Color : o.StemLeaf_FontColor;
    // The tolerance allows for rounding in the unit conversion, and the message prints the size
    // actually stored.
    QVERIFY2(qAbs(font.pointSizeF() - points) < 0.01, qPrintable(QString::number(font.pointSizeF())));
    QCOMPARE(colour, QColor(1, 2, 3));

    // Opened again, the page shows the whole points.
    t.open();
    // The stored fraction remains, but the box rounds it: 9.5 points show as 10, and 28.35 as 28.
    QCOMPARE(t.find<QComboBox>(pie ? "fontSize" : "titleFontSize")->currentText(),
             QString::number(qRound(font.pointSizeF())));
}

void TstGraphTypePages::familyKeepsSizeAndStyle()
{
    TypeDialog t(TbnGraphType::stemLeafPlot);
    KvOptionTabulon3 &o = t.doc.options;
    QFont stored(QStringLiteral("Times New Roman"));
    stored.setPointSize(16);
    stored.setItalic(true);
    o.StemLeaf_Font = stored;
    t.open();
    auto *name = t.find<QFontComboBox>("titleFontName");
    // Looks for the first family other than the one shown, since the installed fonts differ
    // between machines. With a single family installed, the QVERIFY below fails.
    int other = -1;
    for (int i = 0; i < name->count(); ++i)
        if (name->itemText(i) != name->currentText()) {
            other = i;
            break;
        }
    QVERIFY(other >= 0);
    name->setCurrentIndex(other);
    // Taken from the box itself before OK, so the test expects whatever family the box made of the
    // chosen row.
    const QString family = name->currentFont().family();
    t.dialog->accept();
    QCOMPARE(o.StemLeaf_Font.family(), family);
    // Only the family may change. Storing the font of the family box as a whole would lose the 16
    // points and the italic.
    QCOMPARE(o.StemLeaf_Font.pointSizeF(), 16.0);
    QVERIFY(o.StemLeaf_Font.italic());
    QVERIFY(!o.StemLeaf_Font.bold());
}

// ---------------------------------------------------------------- stem and leaf

void TstGraphTypePages::stemCount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // The text is read as a decimal number, cut off toward zero and held between 0 and 10000. So
    // 7.8 gives 7, -0.5 gives 0, -3 gives 0 and 20000 gives 10000.
    QTest::newRow("12") << "12" << 12;
    QTest::newRow("7.8 truncated") << "7.8" << 7;
    QTest::newRow("-0.5 truncated to 0") << "-0.5" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("negative bounded") << "-3" << 0;
    QTest::newRow("10000") << "10000" << 10000;
    QTest::newRow("10000.9") << "10000.9" << 10000;
    QTest::newRow("beyond bounded") << "20000" << 10000;
    // Readable as a double but too large for an int, so the limit has to be applied before the
    // conversion.
    QTest::newRow("beyond an int") << "1E12" << 10000;
    // A comma counts as the decimal sign, which makes this 3.9, cut to 3.
    QTest::newRow("comma decimal") << "3,9" << 3;
    QTest::newRow("letters keep") << "many" << 23;
    QTest::newRow("empty keeps") << "" << 23;
    // This exceeds the range of a double, so it counts as unreadable and the old number stays,
    // unlike 1E12, which is limited.
    QTest::newRow("beyond a double keeps") << "1E400" << 23;
}

void TstGraphTypePages::stemCount()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    TypeDialog t(TbnGraphType::stemLeafPlot);
    // No readable row yields 23, so finding 23 afterwards means that the old number was kept.
    t.doc.options.StemLeaf_NumStems = 23;
    t.open();
    auto *edit = t.find<QLineEdit>("maxStems");
    QCOMPARE(edit->text(), QStringLiteral("23"));
    edit->setText(typed);
    t.dialog->accept();
    QCOMPARE(t.doc.options.StemLeaf_NumStems, stored);
    // The rule is also checked on its own; the second argument is the number to keep when the text
    // cannot be read.
    QCOMPARE(TbnPageStemLeaf::stemCount(typed, 23), stored);
}

void TstGraphTypePages::stemLeafRoundTrip()
{
    TypeDialog t(TbnGraphType::stemLeafPlot);
    KvOptionTabulon3 &o = t.doc.options;
    // The left and right flags start out different, so a page that swapped the two boxes would
    // fail the checks below.
    o.stemLeafSortLeft = true;
    o.StemLeaf_SortData = false;
    o.StemLeaf_RoundLeaf = false;
    o.StemLeaf_NumStems = 8;
    o.StemLeaf_AllowSplit = true;
    o.StemLeaf_High = QStringLiteral("Hi");
    o.StemLeaf_Low = QLatin1String(""); // empty as a line edit gives it, not null
    o.StemLeaf_Reverse = true;
    o.StemLeaf_Spaces = false;
    o.StemLeaf_FontColor = QColor(9, 8, 7);
    t.open();
    QCOMPARE(t.find<QCheckBox>("sortLeft")->isChecked(), true);
    QCOMPARE(t.find<QCheckBox>("sortRight")->isChecked(), false);
    QCOMPARE(t.find<QCheckBox>("roundData")->isChecked(), false);
    QCOMPARE(t.find<QLineEdit>("maxStems")->text(), QStringLiteral("8"));
    QCOMPARE(t.find<QCheckBox>("allowSplit")->isChecked(), true);
    QCOMPARE(t.find<QLineEdit>("highMark")->text(), QStringLiteral("Hi"));
    // QString compares null and empty as equal, so this holds for either.
    QCOMPARE(t.find<QLineEdit>("lowMark")->text(), QString());
    QCOMPARE(t.find<QCheckBox>("reverseStemOrder")->isChecked(), true);
    QCOMPARE(t.find<QCheckBox>("addSpaces")->isChecked(), false);
    QCOMPARE(t.find<KvColorButton>("titleColor")->color, QColor(9, 8, 7));

    // An untouched OK must reproduce the record exactly, fonts and marks included.
    const QByteArray before = optionBytes(o);
    t.dialog->accept();
    QCOMPARE(optionBytes(o), before);

    t.open();
    // Six clicks invert six flags, so each one stored below must be the opposite of its starting
    // value.
    for (const char *box : {"sortLeft", "sortRight", "roundData", "allowSplit",
                            "reverseStemOrder", "addSpaces"})
        t.find<QCheckBox>(box)->click();
    t.find<QLineEdit>("highMark")->setText(QString());
    t.find<QLineEdit>("lowMark")->setText(QStringLiteral("Lo"));
    t.dialog->accept();
    QCOMPARE(o.stemLeafSortLeft, false);
    QCOMPARE(o.StemLeaf_SortData, true);
    QCOMPARE(o.StemLeaf_RoundLeaf, true);
    QCOMPARE(o.StemLeaf_AllowSplit, false);
    QCOMPARE(o.StemLeaf_Reverse, false);
    QCOMPARE(o.StemLeaf_Spaces, true);
    QCOMPARE(o.StemLeaf_High, QString()); // an empty mark is stored empty
    QCOMPARE(o.StemLeaf_Low, QStringLiteral("Lo"));
    // The number of stems was not edited and must not be disturbed by the other changes.
    QCOMPARE(o.StemLeaf_NumStems, 8);
}

void TstGraphTypePages::stemLeafForm()
{
    KvOptionTabulon3 options;
    // Only the constructor has run here; the record is not shown until updateWidgets() is called.
    TbnPageStemLeaf page(&options);
    QCOMPARE(page.size(), QSize(273, 297));
    QCOMPARE(page.windowTitle(), QStringLiteral("Stem and Leaf"));
    // The form's texts before a record is shown.
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("maxStems"))->text(), QStringLiteral("15"));
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("highMark"))->text(), QStringLiteral("H"));
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("lowMark"))->text(), QStringLiteral("L"));
    // Without a validator any text can be typed, so stemCount() alone has to limit numbers and
    // deal with unreadable text.
    QVERIFY(!page.findChild<QLineEdit *>(QStringLiteral("maxStems"))->validator());
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("Max Number of Stems"));
    auto *bold = page.findChild<QPushButton *>(QStringLiteral("titleBold"));
    QVERIFY(bold->isCheckable());
    QCOMPARE(bold->text(), QStringLiteral("B"));
    QCOMPARE(bold->maximumSize(), QSize(27, 23));
    QVERIFY(page.findChild<QComboBox *>(QStringLiteral("titleFontSize"))->isEditable());
}

void TstGraphTypePages::setAsDefaultLeftFollowsRight_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    // The two flags differ in both rows; with equal flags one could not tell which of them the
    // settings kept.
    QTest::newRow("left only") << true << false;
    QTest::newRow("right only") << false << true;
}

void TstGraphTypePages::setAsDefaultLeftFollowsRight()
{
    QFETCH(bool, left);
    QFETCH(bool, right);
    TypeDialog t(TbnGraphType::stemLeafPlot);
    // The record starts with the opposite of both flags, so the values found later must have come
    // from the check boxes.
    t.doc.options.stemLeafSortLeft = !left;
    t.doc.options.StemLeaf_SortData = !right;
    t.open();
    // Edits not yet written back: Set As Default writes the page first.
    t.find<QCheckBox>("sortLeft")->setChecked(left);
    t.find<QCheckBox>("sortRight")->setChecked(right);
    // Has to exist before the click, because it counts the beep that the button gives.
    TbnTest::DialogResponder answers;
    t.dialog->findChild<QPushButton *>(QStringLiteral("setAsDefault"))->click();
    QCOMPARE(answers.beeps(), 1);
    // The document keeps both flags.
    QCOMPARE(t.doc.options.stemLeafSortLeft, left);
    QCOMPARE(t.doc.options.StemLeaf_SortData, right);

    KvOptionTabulon3 fresh;
    // Set to the left flag on purpose: after reading, it must have been replaced by the right one.
    // In the row "left only" it goes in as true and comes out as false.
    fresh.stemLeafSortLeft = left;
    fresh.readSettings(QStringLiteral("Tbn"));
    // The settings carry one sort flag, which fills both sides of a record that reads them. The
    // document above still holds its two separate values.
    QCOMPARE(fresh.StemLeaf_SortData, right);
    QCOMPARE(fresh.stemLeafSortLeft, right);
}

// ---------------------------------------------------------------- sector

void TstGraphTypePages::sectorDefaultFill_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("point");
    // None of these points is 0, which stores its fill differently and has its own test,
    // sectorPointZeroAutoBrush.
    QTest::newRow("pie 2") << int(TbnGraphType::pieGraph) << 2;
    QTest::newRow("pie 7") << int(TbnGraphType::pieGraph) << 7;
    QTest::newRow("divided bar 1") << int(TbnGraphType::dividedBarGraph) << 1;
}

void TstGraphTypePages::sectorDefaultFill()
{
    QFETCH(int, type);
    QFETCH(int, point);
    TypeDialog t(type);
    KvOptionDataSet &series = t.doc.options.dataSets[0];
    // The pattern and the opacity of the series should reach the sector, but its colour should
    // not, so all three are given values that are easy to tell apart.
    series.setBrush(QBrush(QColor(10, 10, 10), Qt::CrossPattern));
    series.Transparency = 180;
    // Asked while the point has no style of its own, so this is the fill the page must show and
    // then store.
    const QBrush defaultFill = series.pointBrush(point);
    QCOMPARE(series.findPointStyle(point), -1);
    // Region 16 together with a point opens the dialog on the page of that sector instead of the
    // page of the graph type.
    t.open(16, point);
    QCOMPARE(t.page(), t.dialog->sectorPage());
    QCOMPARE(t.page()->objectName(), QStringLiteral("TbnPageSectorProperties"));
    QCOMPARE(t.page()->windowTitle(), type == TbnGraphType::pieGraph
                                          ? QStringLiteral("Sector Color")
                                          : QStringLiteral("Rectangle Properties"));
    // Not the series' own colour: the sector shows one of the fixed colours.
    QVERIFY(defaultFill.color().rgb() != QColor(10, 10, 10).rgb());
    QCOMPARE(t.find<QComboBox>("brushStyle")->currentData().toInt(), int(Qt::CrossPattern));
    QCOMPARE(t.find<KvColorButton>("brushColor")->color.rgb(), defaultFill.color().rgb());
    QCOMPARE(t.find<QSlider>("brushOpacity")->value(), 180);

    t.dialog->accept();
    // OK turns the default fill into a style of the point's own, even though nothing was edited.
    // The fill looks the same as before, and exactly one style is added.
    const int own = series.findPointStyle(point);
    QVERIFY(own >= 0);
    QCOMPARE(series.pointStyles.at(own).brush, defaultFill);
    QCOMPARE(series.pointBrush(point), defaultFill);
    QCOMPARE(series.pointStyles.size(), 1);
    QVERIFY(!series.AutoBrush || point != 0);
}

void TstGraphTypePages::sectorOpacityKept()
{
    // Point 0 and the other points keep their fill in different places, so the opacity is followed
    // through both.
    for (int point : {0, 3}) {
        TypeDialog t(TbnGraphType::pieGraph);
        KvOptionDataSet &series = t.doc.options.dataSets[0];
        // Starts fully opaque, so the 100 read back can only come from the slider.
        series.Transparency = 255;
        t.open(16, point);
        t.find<QSlider>("brushOpacity")->setValue(100);
        t.dialog->accept();
        QCOMPARE(series.pointBrush(point).color().alpha(), 100);

        // Opening and accepting again must not apply the opacity a second time; the sector would
        // grow fainter with each visit.
        t.open(16, point);
        QCOMPARE(t.find<QSlider>("brushOpacity")->value(), 100);
        t.dialog->accept();
        QCOMPARE(series.pointBrush(point).color().alpha(), 100);
        // The second OK must reuse the style of the first. Point 3 may have one entry, and for
        // point 0 there may be none.
        QVERIFY(series.pointStyles.size() <= 1);
    }
}

void TstGraphTypePages::sectorStyleAndColour()
{
    TypeDialog t(TbnGraphType::pieGraph);
    KvOptionDataSet &series = t.doc.options.dataSets[0];
    t.open(16, 4);
    auto *style = t.find<QComboBox>("brushStyle");
    // Chosen by its Qt::BrushStyle number, so the order of the entries does not matter.
    style->setCurrentIndex(style->findData(int(Qt::HorPattern)));
    t.find<KvColorButton>("brushColor")->setColor(QColor(250, 0, 0));
    t.find<QSlider>("brushOpacity")->setValue(40);
    t.dialog->accept();
    // The opacity of the slider ends up as the alpha of the brush colour.
    QCOMPARE(series.pointBrush(4), QBrush(QColor(250, 0, 0, 40), Qt::HorPattern));
    // Other sectors keep their default fill.
    QCOMPARE(series.findPointStyle(3), -1);
    QCOMPARE(series.pointStyles.size(), 1);

    // Cancel writes nothing.
    t.open(16, 4);
    t.find<QSlider>("brushOpacity")->setValue(200);
    t.dialog->reject();
    QCOMPARE(series.pointBrush(4).color().alpha(), 40);
}

void TstGraphTypePages::sectorPointZeroAutoBrush()
{
    TypeDialog t(TbnGraphType::pieGraph);
    KvOptionDataSet &series = t.doc.options.dataSets[0];
    // With AutoBrush on, the fill follows the pen colour. Pen and brush get different colours
    // here, so the page shows which of them it used.
    series.AutoBrush = true;
    KvPen pen = series.pen();
    pen.setColor(QColor(0, 0, 200));
    series.setPen(pen);
    series.setBrush(QBrush(QColor(50, 60, 70), Qt::SolidPattern));
    series.Transparency = 128;
    t.open(16, 0);
    // The blue of the pen is expected, not the stored brush colour (50, 60, 70).
    QCOMPARE(t.find<KvColorButton>("brushColor")->color.rgb(), QColor(0, 0, 200).rgb());
    QCOMPARE(t.find<QSlider>("brushOpacity")->value(), 128);
    t.dialog->accept();
    // Accepting makes the shown fill the series' own: the automatic brush is switched off, and
    // dsBrush takes the pen colour with the opacity 128 as its alpha. Left on, AutoBrush would go
    // on taking the pen's colour.
    QVERIFY(!series.AutoBrush);
    QCOMPARE(series.dsBrush.color(), QColor(0, 0, 200, 128));
    QCOMPARE(series.dsBrush.style(), Qt::SolidPattern);
    // Point 0 is stored in the brush of the series itself and adds no point style.
    QVERIFY(series.pointStyles.isEmpty());
}

void TstGraphTypePages::sectorWithoutOptions()
{
    // A page may be built without options; showing and writing then do nothing, and the form can
    // still be measured.
    TbnPageSectorProperties page(nullptr, 2);
    page.updateWidgets();
    page.update();
    QCOMPARE(page.size(), QSize(159, 134));
    QCOMPARE(page.findChild<QGroupBox *>(QStringLiteral("groupBox_4"))->title(),
             QStringLiteral("Brush"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("label_9"))->text(), QStringLiteral("Opacity"));
    // The slider covers the whole alpha range, so its value can serve as alpha without scaling.
    QCOMPARE(page.findChild<QSlider *>(QStringLiteral("brushOpacity"))->maximum(), 255);

    // A page without a point writes nothing.
    KvOptionTabulon3 options;
    const QByteArray before = optionBytes(options);
    // -1 stands for no point, as in TypeDialog::open().
    TbnPageSectorProperties none(&options, -1);
    none.updateWidgets();
    none.update();
    QCOMPARE(optionBytes(options), before);
}

void TstGraphTypePages::pagesWithoutOptions()
{
    // One page of each class, all without options. Coming through updateWidgets() and update()
    // without a crash is the whole check.
    QList<KvPropertiesPage *> pages{
        new TbnPageBarColumnGraph(nullptr, QStringLiteral("t"), QStringLiteral("w")),
        new TbnPageBoxWhiskerGraph(nullptr), new TbnPageLinkArrow(nullptr),
        new TbnPageTriangleGraph(nullptr),   new TbnPageNoSpecificOptions(nullptr),
        new TbnPagePie(nullptr),             new TbnPageStemLeaf(nullptr)};
    for (KvPropertiesPage *page : pages) {
        page->updateWidgets();
        page->update();
        // The list holds plain pointers and owns nothing, so each page is deleted here.
        delete page;
    }
}

// Saves one picture per page for a person to look at, in the same temporary folder as the title
// dialog's grabs. It compares nothing and fails only when a window does not appear or a file
// cannot be saved.
void TstGraphTypePages::grabForLooking()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/options-grabs");
    QDir().mkpath(folder);
    // One picture: the graph type, the region and point passed to open(), and the file name
    // without its ending.
    struct Shot {
        int type;
        int region;
        int point;
        const char *file;
    };
    // Region 17 with point -1 shows the page of the graph type. The last two rows use region 16
    // with a point to reach the sector page under its two captions.
    const Shot shots[] = {
        {TbnGraphType::barGraph, 17, -1, "page-bar"},
        {TbnGraphType::stackedColumnGraph, 17, -1, "page-stackedcolumn"},
        {TbnGraphType::boxWhiskerV, 17, -1, "page-box"},
        {TbnGraphType::linkGraphH, 17, -1, "page-link"},
        {TbnGraphType::triangleGraph, 17, -1, "page-triangle"},
        {TbnGraphType::dotPlot, 17, -1, "page-dot"},
        {TbnGraphType::pieGraph, 17, -1, "page-pie"},
        {TbnGraphType::dividedBarGraph, 17, -1, "page-dividedbar"},
        {TbnGraphType::stemLeafPlot, 17, -1, "page-stemleaf"},
        {TbnGraphType::pieGraph, 16, 2, "page-sector"},
        {TbnGraphType::dividedBarGraph, 16, 0, "page-rectangle"},
    };
    for (const Shot &shot : shots) {
        TypeDialog t(shot.type);
        t.doc.options.plane.TriGraph_A = QStringLiteral("Sand");
        t.open(shot.region, shot.point);
        // One fixed size for all, so that the pictures can be laid side by side.
        t.dialog->resize(640, 400);
        t.dialog->show();
        // The window has to be on screen before it is grabbed, so that the layout has settled.
        QVERIFY(QTest::qWaitForWindowExposed(t.dialog.get()));
        QVERIFY(t.dialog->grab().save(folder + QLatin1Char('/') + QLatin1String(shot.file)
                                      + QStringLiteral(".png")));
    }
}

// As the test class is defined in this .cpp, its moc output is included below.
QTEST_MAIN(TstGraphTypePages)
#include "tst_graphtypepages.moc"
