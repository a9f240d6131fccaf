/*
 * Tests the rows of controls with which option pages edit a font and a pen, in both directions:
 * fill shows a record in the widgets, and read puts the widgets' state back into the record. The
 * row tests build a row on a temporary parent, fill it from a known record, change a control, read
 * back and compare. Since read can fall back on what the record already holds, the starting values
 * matter as much as the input. The last test puts both rows on a page of a tree dialog, where
 * changing pages has to write the edits through to the test's own records.
 */
#include <QtTest>

#include <QFontComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kvcolorbutton.h"
#include "kvpen.h"
#include "kvpropertiespage.h"
#include "kvstylecombos.h"
#include "kvstylerows.h"
#include "kvtreeproperties.h"

namespace {

// The values a font row edits. The row takes font and colour as separate arguments, so this struct
// only keeps them together for the page and the test.
struct FontRecord {
    QFont font;
    QColor colour;
};

// A page built the way option pages use the rows: a font row and a pen row over a record.
class RowsPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    // The page stores the two pointers without taking ownership, so both records must outlive it.
    // Nothing is shown yet after construction: the controls get the records' values when
    // updateWidgets or update runs.
    RowsPage(FontRecord *fonts, KvPen *pen, KvPenRow::WidthMode mode, QWidget *parent = nullptr)
        : KvPropertiesPage(parent), fonts(fonts), pen(pen), mode(mode)
    {
        setWindowTitle(QStringLiteral("Rows"));
        // The page is passed as parent, so the controls are deleted with it. The strings become
        // object names, by which a control can be found from outside.
        fontRow = KvFontRow::create(this, QStringLiteral("fontName"), QStringLiteral("fontSize"),
                                    QStringLiteral("bold"), QStringLiteral("italic"),
                                    QStringLiteral("color"));
        penRow = KvPenRow::create(this, QStringLiteral("lineStyle"), QStringLiteral("lineWidth"),
                                  QStringLiteral("lineColor"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(fontRow.name);
        auto *sizeRow = new QHBoxLayout;
        sizeRow->setSpacing(2);
        // The list type is spelled out because the controls have different pointer types, and a
        // bare braced list in a range-for needs one common type.
        for (QWidget *w : std::initializer_list<QWidget *>{fontRow.size, fontRow.bold,
                                                          fontRow.italic, fontRow.color})
            sizeRow->addWidget(w);
        layout->addLayout(sizeRow);
        auto *penLine = new QHBoxLayout;
        for (QWidget *w : std::initializer_list<QWidget *>{penRow.style, penRow.width, penRow.color})
            penLine->addWidget(w);
        layout->addLayout(penLine);
        layout->addStretch();
    }
    // Reads the controls first and refills them afterwards. The other order would overwrite the
    // user's edits with the old records. The refill also shows what was really stored: a typed
    // width of 3 in PointsWidth mode comes back as 3pt.
    void update() override
    {
        fontRow.read(fonts->font, fonts->colour);
        penRow.read(*pen, mode);
        updateWidgets();
    }
    // Copies from the records to the controls only, so edits that have not been read yet are lost
    // when this is called on its own.
    void updateWidgets() override
    {
        fontRow.fill(fonts->font, fonts->colour);
        penRow.fill(*pen);
    }

    FontRecord *fonts;
    KvPen *pen;
    // Decides how penRow.read stores a width: PointsWidth rewrites the text in points, while
    // TypedWidth keeps the characters as entered.
    KvPenRow::WidthMode mode;
    KvFontRow fontRow;
    KvPenRow penRow;
};

class RowsDialog : public KvTreeProperties
{
    Q_OBJECT
public:
    RowsDialog() : KvTreeProperties(true) { setWindowTitle(QStringLiteral("Rows")); }
    // Deliberately empty, so this dialog stores no defaults.
    void setAsDefault() override {}
};

// Sets the size as a floating-point value, because fontRowFill needs 10.5 points and the integer
// setter could not hold it.
QFont timesFont(double points)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

class TstStyleRows : public QObject
{
    Q_OBJECT
private slots:
    void readPoints_data();
    void readPoints();
    void fontRowControls();
    void fontRowFill();
    void fontVisitKeepsFamily_data();
    void fontVisitKeepsFamily();
    void fontFamilyChosen();
    void fontSizes_data();
    void fontSizes();
    void fontStylesAndColour();
    void penRowControls();
    void penRowFill();
    void penPointsMode_data();
    void penPointsMode();
    void penTypedMode_data();
    void penTypedMode();
    void penStyleAndColour();
    void rowsInDialog();

private:
    // The page edits these two through pointers. Only rowsInDialog uses them, and it resets both
    // before building the dialog.
    FontRecord fonts;
    KvPen pen;
};

// The expected points for metric input come from hundredths of a millimetre: an inch is 2540 of
// them and 72 points, so a point is 35.2777. That makes 3mm 300 / 35.2777, about 8.504 points.
void TstStyleRows::readPoints_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<double>("points");
    QTest::newRow("bare") << "12" << true << 12.0;
    QTest::newRow("pt") << "2.5pt" << true << 2.5;
    QTest::newRow("mm") << "3mm" << true << 300 / 35.2777777777;
    QTest::newRow("cm") << "1cm" << true << 1000 / 35.2777777777;
    QTest::newRow("inch") << "0.5in" << true << 36.0;
    QTest::newRow("quote") << "1\"" << true << 72.0;
    // The reader accepts negative numbers as they are. Limits are applied later by the rows, and
    // differently: a font size of -8 keeps the old size, while a pen width of -3 becomes 0.
    QTest::newRow("negative") << "-2" << true << -2.0;
    QTest::newRow("comma") << "1,5" << true << 1.5;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("unit only") << "mm" << false << 0.0;
    // Well-formed as a number, but above the largest double (about 1.8E308), so it has to count as
    // unreadable instead of giving infinity.
    QTest::newRow("beyond a double") << "1E400" << false << 0.0;
}

void TstStyleRows::readPoints()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(double, points);
    // A marker that no data row expects. If the text is unreadable it must still be here
    // afterwards, which shows that a failed read leaves the caller's value alone.
    double read = -12345;
    QCOMPARE(kvReadPoints(text, &read), readable);
    if (readable)
        QVERIFY2(qAbs(read - points) < 1e-6, qPrintable(QString::number(read, 'g', 12)));
    else
        QCOMPARE(read, -12345.0);
}

void TstStyleRows::fontRowControls()
{
    QWidget parent;
    const KvFontRow row = KvFontRow::create(&parent, "n", "s", "b", "i", "c");
    QCOMPARE(row.name->objectName(), QStringLiteral("n"));
    QVERIFY(qobject_cast<KvFontSizeCombo *>(row.size));
    QVERIFY(row.size->isEditable());
    QCOMPARE(row.color->objectName(), QStringLiteral("c"));
    QVERIFY(row.color->text().isEmpty());
    for (QPushButton *button : {row.bold, row.italic}) {
        QVERIFY(button->isCheckable());
        // Equal minimum and maximum sizes pin the button at 27 by 23, whatever the layout or the
        // style would prefer.
        QCOMPARE(button->minimumSize(), QSize(27, 23));
        QCOMPARE(button->maximumSize(), QSize(27, 23));
        QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(button->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(button->font().pointSize(), 13);
        QCOMPARE(button->parentWidget(), &parent);
    }
    QCOMPARE(row.bold->text(), QStringLiteral("B"));
    // 75 is QFont::Bold on the weight scale used here. Each button is drawn in the style it
    // switches on, and the checks below make sure that neither one has both styles.
    QCOMPARE(row.bold->font().weight(), 75);
    QVERIFY(!row.bold->font().italic());
    QCOMPARE(row.italic->text(), QStringLiteral("i"));
    QVERIFY(row.italic->font().italic());
    QVERIFY(!row.italic->font().bold());
}

void TstStyleRows::fontRowFill()
{
    QWidget parent;
    const KvFontRow row = KvFontRow::create(&parent, "n", "s", "b", "i", "c");
    QFont font = timesFont(10.5); // shown rounded to nearest
    font.setBold(true);
    row.fill(font, QColor(1, 2, 3));
    QCOMPARE(row.size->currentText(), QStringLiteral("11"));
    QVERIFY(row.bold->isChecked());
    QVERIFY(!row.italic->isChecked());
    QCOMPARE(row.color->color, QColor(1, 2, 3));
    // The combo shows the family that is really used for drawing, as QFontInfo reports it. Without
    // Times New Roman on the machine that is a substitute, so comparing with the requested name
    // would fail there.
    QCOMPARE(row.name->currentFont().family(), QFontInfo(font).family());

    // Filling and reading back stores the shown (whole) size.
    QColor colour;
    // The size box holds the text 11, so reading turns the record's 10.5 into 11.0 even though
    // nobody edited it. A fractional size does not survive a fill and read.
    row.read(font, colour);
    QCOMPARE(font.pointSizeF(), 11.0);
    QVERIFY(font.bold());
    QCOMPARE(colour, QColor(1, 2, 3));
}

void TstStyleRows::fontVisitKeepsFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("substituted serif") << "Times New Roman";
    QTest::newRow("substituted sans") << "Arial";
    QTest::newRow("installed") << "Liberation Sans";
    QTest::newRow("unknown") << "No Such Family 42";
}

// Showing a font and writing it back unchanged leaves the document's font alone, also
// when this machine draws the family with a substitute.
void TstStyleRows::fontVisitKeepsFamily()
{
    QFETCH(QString, family);
    QWidget parent;
    const KvFontRow row = KvFontRow::create(&parent, "n", "s", "b", "i", "c");
    QFont font(family);
    // A whole size is needed for the comparison below, because fill rounds fractions and read
    // would then store a different size.
    font.setPointSize(14);
    font.setItalic(true);
    // A copy of the full font, so the comparison after reading also catches a change of size,
    // weight or slant and not just of family.
    const QFont stored = font;
    QColor colour(Qt::red);
    row.fill(font, colour);
    row.read(font, colour);
    QCOMPARE(font.family(), family);
    QCOMPARE(font, stored);
    QCOMPARE(colour, QColor(Qt::red));
}

// The counterpart of fontVisitKeepsFamily: once another family is picked in the list, read must
// store that one, while the untouched size of 12 stays.
void TstStyleRows::fontFamilyChosen()
{
    QWidget parent;
    const KvFontRow row = KvFontRow::create(&parent, "n", "s", "b", "i", "c");
    QFont font = timesFont(12);
    QColor colour;
    row.fill(font, colour);
    const int dejaVu = row.name->findText(QStringLiteral("DejaVu Sans"));
    // The set-up installs DejaVu: a list without it has lost the installed families.
    QVERIFY(dejaVu >= 0);
    row.name->setCurrentIndex(dejaVu);
    row.read(font, colour);
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.pointSizeF(), 12.0);
}

// Every row starts from a 14 point font, so an expected 14.0 means that the input was ignored.
// Unreadable, zero and negative sizes are ignored, while positive ones are held between 1 and
// 1000: 0.2 gives 1 and 5000 gives 1000.
void TstStyleRows::fontSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::newRow("bare") << "16" << 16.0;
    QTest::newRow("fraction") << "10.5" << 10.5;
    QTest::newRow("points") << "9pt" << 9.0;
    // About 14.173 points, close to the starting 14. The tolerance of 1e-6 in the test still tells
    // a converted size from one that was kept.
    QTest::newRow("millimetres") << "5mm" << 500 / 35.2777777777;
    QTest::newRow("inch") << "0.25in" << 18.0;
    QTest::newRow("letters keep") << "big" << 14.0;
    QTest::newRow("empty keeps") << "" << 14.0;
    QTest::newRow("zero keeps") << "0" << 14.0;
    QTest::newRow("negative keeps") << "-8" << 14.0;
    QTest::newRow("tiny held at 1") << "0.2" << 1.0;
    QTest::newRow("huge held at 1000") << "5000" << 1000.0;
    QTest::newRow("beyond a double keeps") << "1E400" << 14.0;
}

void TstStyleRows::fontSizes()
{
    QFETCH(QString, text);
    QFETCH(double, points);
    QWidget parent;
    const KvFontRow row = KvFontRow::create(&parent, "n", "s", "b", "i", "c");
    QFont font = timesFont(14);
    QColor colour;
    row.fill(font, colour);
    // Sets the text as if typed, without choosing a list item, so read has to work from the text.
    row.size->setEditText(text);
    row.read(font, colour);
    QVERIFY2(qAbs(font.pointSizeF() - points) < 1e-6,
             qPrintable(QString::number(font.pointSizeF(), 'g', 12)));
    QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
}

void TstStyleRows::fontStylesAndColour()
{
    QWidget parent;
    const KvFontRow row = KvFontRow::create(&parent, "n", "s", "b", "i", "c");
    QFont font = timesFont(12);
    QColor colour(Qt::black);
    row.fill(font, colour);
    row.bold->click();
    row.italic->click();
    row.color->setColor(QColor(0, 0, 200, 128));
    row.read(font, colour);
    QVERIFY(font.bold());
    QVERIFY(font.italic());
    QCOMPARE(colour, QColor(0, 0, 200, 128));
    // A second click releases the button. Bold has to be cleared in the record and not just set
    // when checked, and italic must stay as it was.
    row.bold->click();
    row.read(font, colour);
    QVERIFY(!font.bold());
    QVERIFY(font.italic());
}

void TstStyleRows::penRowControls()
{
    QWidget parent;
    const KvPenRow row = KvPenRow::create(&parent, "s", "w", "c");
    QVERIFY(qobject_cast<KvLineStyleCombo *>(row.style));
    QVERIFY(qobject_cast<KvLineWidthCombo *>(row.width));
    QVERIFY(row.width->isEditable());
    QCOMPARE(row.style->objectName(), QStringLiteral("s"));
    QCOMPARE(row.width->objectName(), QStringLiteral("w"));
    QCOMPARE(row.color->objectName(), QStringLiteral("c"));
}

void TstStyleRows::penRowFill()
{
    QWidget parent;
    const KvPenRow row = KvPenRow::create(&parent, "s", "w", "c");
    KvPen shown;
    shown.setWidthText(QStringLiteral("3mm"));
    shown.setStyle(Qt::DashDotLine);
    shown.setColor(QColor(5, 6, 7));
    row.fill(shown);
    QCOMPARE(row.width->currentText(), QStringLiteral("3mm"));
    // The list order is solid, dot, dash, dash-dot, dash-dot-dot, none, so dash-dot sits at index
    // 3. This is not the numeric order of Qt::PenStyle.
    QCOMPARE(row.style->currentIndex(), 3);
    QCOMPARE(row.color->color, QColor(5, 6, 7));

    // A custom dash has no item in the list. The combo must then show no selection, and not keep
    // the dash-dot item from the earlier fill.
    shown.setStyle(Qt::CustomDashLine);
    row.fill(shown);
    QCOMPARE(row.style->currentIndex(), -1);
}

// In this mode the width is stored as points and its text is rebuilt from them. The pen starts at
// 1pt, so an expected 1.0 means the input was ignored. Readable widths are held between 0 and 25,
// so -3 gives 0pt and 30 gives 25pt.
void TstStyleRows::penPointsMode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("text");
    QTest::newRow("bare") << "2" << 2.0 << "2pt";
    QTest::newRow("points") << "1.5pt" << 1.5 << "1.5pt";
    QTest::newRow("millimetres") << "3mm" << 8.503937 << "8.503937pt";
    QTest::newRow("item") << "0.25pt" << 0.25 << "0.25pt";
    QTest::newRow("unreadable keeps") << "thick" << 1.0 << "1pt";
    QTest::newRow("empty keeps") << "" << 1.0 << "1pt";
    QTest::newRow("negative held at 0") << "-3" << 0.0 << "0pt";
    QTest::newRow("wide held at 25") << "30" << 25.0 << "25pt";
    QTest::newRow("beyond a double keeps") << "1E400" << 1.0 << "1pt";
}

void TstStyleRows::penPointsMode()
{
    QFETCH(QString, typed);
    QFETCH(double, points);
    QFETCH(QString, text);
    QWidget parent;
    const KvPenRow row = KvPenRow::create(&parent, "s", "w", "c");
    KvPen edited; // "1pt"
    row.fill(edited);
    row.width->setEditText(typed);
    row.read(edited, KvPenRow::PointsWidth);
    QVERIFY2(qAbs(edited.widthPoints() - points) < 1e-6,
             qPrintable(QString::number(edited.widthPoints(), 'g', 12)));
    QCOMPARE(edited.widthText(), text);
    // widthF is the same width at 96 units to the inch, against 72 points: 1.5 points give 2.0. It
    // must follow the stored points, also when these were limited or kept.
    QVERIFY(qAbs(edited.widthF() - points / 72 * 96) < 1e-6);
}

// Here the text stays exactly as typed and only the points are derived from it. Unlike in points
// mode, unreadable text does not keep the old width: thick gives 0.25 points, not the pen's
// starting 1.
void TstStyleRows::penTypedMode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("points");
    QTest::newRow("bare") << "2" << 2.0;
    QTest::newRow("millimetres") << "3mm" << 300 / 35.2777777777;
    QTest::newRow("inch") << "0.1in" << 7.2;
    QTest::newRow("unreadable") << "thick" << 0.25;
    QTest::newRow("negative") << "-3" << 0.0;
}

void TstStyleRows::penTypedMode()
{
    QFETCH(QString, typed);
    QFETCH(double, points);
    QWidget parent;
    const KvPenRow row = KvPenRow::create(&parent, "s", "w", "c");
    KvPen edited;
    row.fill(edited);
    row.width->setEditText(typed);
    row.read(edited, KvPenRow::TypedWidth);
    QVERIFY2(qAbs(edited.widthPoints() - points) < 1e-6,
             qPrintable(QString::number(edited.widthPoints(), 'g', 12)));
    QCOMPARE(edited.widthText(), typed); // kept as typed
}

// The custom dash leaves the style combo without a selection, so the first read can change the
// colour but has no style to store.
void TstStyleRows::penStyleAndColour()
{
    QWidget parent;
    const KvPenRow row = KvPenRow::create(&parent, "s", "w", "c");
    KvPen edited;
    edited.setStyle(Qt::CustomDashLine);
    edited.setColor(QColor(1, 1, 1));
    row.fill(edited);
    row.color->setColor(QColor(200, 0, 0, 90));
    row.read(edited, KvPenRow::TypedWidth);
    QCOMPARE(edited.style(), Qt::CustomDashLine); // no item: the record's style stays
    QCOMPARE(edited.color(), QColor(200, 0, 0, 90));
    QCOMPARE(edited.widthText(), QStringLiteral("1pt"));

    // Index 5 is the no-line item, whose value is Qt::NoPen, or 0. It has to be stored as a real
    // choice and not be taken for a missing one.
    row.style->setCurrentIndex(5);
    row.read(edited, KvPenRow::PointsWidth);
    QCOMPARE(edited.style(), Qt::NoPen);
    row.style->setCurrentIndex(1);
    row.read(edited, KvPenRow::PointsWidth);
    QCOMPARE(edited.style(), Qt::DotLine);
}

// Two pages in a tree dialog: leaving a page writes its rows back; the grabs are for
// looking at (written to the test's temporary folder).
void TstStyleRows::rowsInDialog()
{
    fonts.font = timesFont(12);
    fonts.colour = QColor(Qt::darkGreen);
    pen = KvPen();
    pen.setStyle(Qt::DashLine);
    auto *dialog = new RowsDialog;
    auto *heading = new KvPropertyHeadingPage;
    heading->heading->setText(QStringLiteral("Styles"));
    heading->message->setText(QStringLiteral("Pick a font and a line."));
    // The page gets the addresses of the test's members, so what it writes back can be compared
    // directly, without asking the page.
    auto *page = new RowsPage(&fonts, &pen, KvPenRow::PointsWidth);
    dialog->addPage(QStringLiteral("Styles"), heading);
    dialog->addPage(QStringLiteral("     Rows"), page);
    dialog->setCurrentPage(page);
    dialog->resize(560, 260);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    const QString folder = QDir::tempPath() + QStringLiteral("/options-grabs");
    QDir().mkpath(folder);
    QVERIFY(dialog->grab().save(folder + QStringLiteral("/treedialog-rows.png")));

    // Both edits exist only in the controls at this point. The records change when the page is
    // left, which is done below by selecting the heading in the tree.
    page->fontRow.size->setEditText(QStringLiteral("20"));
    page->penRow.width->setEditText(QStringLiteral("3"));
    // Row 0 is the heading page, which was added first.
    dialog->findChild<QListWidget *>(QStringLiteral("tree"))->setCurrentRow(0);
    QCOMPARE(fonts.font.pointSizeF(), 20.0);
    QCOMPARE(fonts.font.family(), QStringLiteral("Times New Roman"));
    // The typed 3 has gone through PointsWidth, so it is stored as 3pt. Family and pen style were
    // not edited and must come through the page change unaltered.
    QCOMPARE(pen.widthText(), QStringLiteral("3pt"));
    QCOMPARE(pen.style(), Qt::DashLine);
    QVERIFY(dialog->grab().save(folder + QStringLiteral("/treedialog-heading.png")));
    delete dialog;
}

// The classes with Q_OBJECT are defined in this source file, so the moc file has to be included
// below for their meta-object code to be linked.
QTEST_MAIN(TstStyleRows)
#include "tst_stylerows.moc"
