/*
 * Tests the dialog that edits one graph or axis title against the option record it writes to.
 * fieldsOf turns a region number into pointers to that title's four fields, so one test body
 * serves all five editable regions, and editAll changes the widgets by object name. The usual
 * course is to fill the record, keep a copy of it or its bytes, open the dialog, edit, close it
 * with OK or Cancel and compare. The tests share no state: a document, where there is one, is
 * local to the test and declared ahead of the dialog that works on it.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "tbntestsupport.h"
#include "kvcolorbutton.h"
#include "kvdialogseam.h"
#include "kvoptiontabulon3.h"
#include "tabulondata3.h"
#include "tbndialogresponder.h"
#include "tbngraphtitledlg.h"

namespace {

using TbnTest::optionBytes;

// The four fields of one title, reached the way a reader of the document would.
struct TitleFields {
    // These stay null for a region without a title. Otherwise they point into the record handed to
    // fieldsOf, so they show later changes to it and are valid only while it lives.
    QString *text = nullptr;
    bool *equation = nullptr;
    QFont *font = nullptr;
    QColor *colour = nullptr;
};

// The region numbers are those passed to the dialog's constructor. Any other number gives four
// null pointers, so a caller that dereferences the result may pass only 0, 8, 9, 13 or 14.
TitleFields fieldsOf(KvOptionTabulon3 &o, int region)
{
    switch (region) {
    case 0:
        return {&o.title, &o.General_TitleEqn, &o.General_TitleFont, &o.General_TitleFont_Color};
    case 8:
        return {&o.plane.xAxis.NotateMid, &o.plane.xAxis.NotateMidEqn,
                &o.plane.xAxis.NotateMidFont, &o.plane.xAxis.notateMidColor};
    case 9:
        return {&o.plane.xAxis.NotateEnd, &o.plane.xAxis.NotateEndEqn,
                &o.plane.xAxis.NotateEndFont, &o.plane.xAxis.notateEndColor};
    case 13:
        return {&o.plane.yAxis.NotateMid, &o.plane.yAxis.NotateMidEqn,
                &o.plane.yAxis.NotateMidFont, &o.plane.yAxis.notateMidColor};
    case 14:
        return {&o.plane.yAxis.NotateEnd, &o.plane.yAxis.NotateEndEqn,
                &o.plane.yAxis.NotateEndFont, &o.plane.yAxis.notateEndColor};
    default:
        return {};
    }
}

// Gives each of the five titles values of its own.
void fillTitles(KvOptionTabulon3 &o)
{
    // n counts the titles, not the regions, and makes the values differ. Region 9 is the third, so
    // n is 2: 12 points, bold, upright, no equation, colour (20, 20, 30). A dialog that mixed up
    // two titles would therefore show the wrong values.
    int n = 0;
    for (int region : {0, 8, 9, 13, 14}) {
        TitleFields f = fieldsOf(o, region);
        *f.text = QStringLiteral("title %1").arg(region);
        *f.equation = (n % 2) == 1;
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSize(10 + n);
        font.setBold(n == 2);
        font.setItalic(n == 3);
        *f.font = font;
        *f.colour = QColor(10 * n, 20, 30);
        ++n;
    }
}

// Searches the whole widget tree below the dialog by object name and type. A missing name or a
// different widget class gives null, and most callers dereference the result at once, so renaming
// a control in the form breaks these tests.
template <class T> T *control(const QDialog &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

// Types into every control of the dialog.
void editAll(TbnGraphTitleDlg &dialog)
{
    // The three clicks toggle, so equation, bold and italic end as the opposite of what the dialog
    // showed, while text, size and colour get fixed values. regions() builds its expected record
    // on exactly these rules; change both together.
    control<QLineEdit>(dialog, "title")->setText(QStringLiteral("Mass (kg)"));
    control<QCheckBox>(dialog, "titleEqn")->click();
    control<QComboBox>(dialog, "titleFontSize")->setEditText(QStringLiteral("14"));
    control<QPushButton>(dialog, "titleBold")->click();
    control<QPushButton>(dialog, "titleItalic")->click();
    control<KvColorButton>(dialog, "titleColor")->setColor(QColor(200, 100, 0));
}

} // namespace

// Each slot ending in _data supplies rows to the slot named without that ending, which then runs
// once per row.
class TstGraphTitleDlg : public QObject
{
    Q_OBJECT
private slots:
    void form();
    void regions_data();
    void regions();
    void otherRegions_data();
    void otherRegions();
    void cancelWritesNothing();
    void sizeShownOnReopening_data();
    void sizeShownOnReopening();
    void runThroughSeam();
    void noDocument();
    void grabForLooking();
};

void TstGraphTitleDlg::form()
{
    TabulonData3 doc;
    TbnGraphTitleDlg dialog(&doc, 0);
    QCOMPARE(dialog.objectName(), QStringLiteral("TbnGraphTitleDlg"));
    QCOMPARE(dialog.size(), QSize(205, 126));
    QCOMPARE(control<QCheckBox>(dialog, "titleEqn")->text(), QStringLiteral("Eqn"));
    QVERIFY(control<QFontComboBox>(dialog, "titleFontName"));
    QVERIFY(control<QComboBox>(dialog, "titleFontSize")->isEditable());
    // Equal minimum and maximum sizes pin the button, so a layout cannot stretch it.
    for (const char *name : {"titleBold", "titleItalic"}) {
        auto *button = control<QPushButton>(dialog, name);
        QVERIFY(button->isCheckable());
        QCOMPARE(button->minimumSize(), QSize(27, 23));
        QCOMPARE(button->maximumSize(), QSize(27, 23));
    }
    QCOMPARE(control<QPushButton>(dialog, "titleBold")->text(), QStringLiteral("B"));
    QVERIFY(control<QPushButton>(dialog, "titleBold")->font().bold());
    QCOMPARE(control<QPushButton>(dialog, "titleItalic")->text(), QStringLiteral("i"));
    QVERIFY(control<QPushButton>(dialog, "titleItalic")->font().italic());
    QVERIFY(control<KvColorButton>(dialog, "titleColor")->text().isEmpty());
    auto *buttons = control<QDialogButtonBox>(dialog, "buttonBox");
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void TstGraphTitleDlg::regions_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("caption");
    QTest::newRow("graph title") << 0 << "Edit Title";
    QTest::newRow("x mid") << 8 << "x Axis Mid";
    QTest::newRow("x end") << 9 << "x Axis End";
    QTest::newRow("y mid") << 13 << "y Axis Mid";
    QTest::newRow("y end") << 14 << "y Axis End";
}

void TstGraphTitleDlg::regions()
{
    QFETCH(int, region);
    QFETCH(QString, caption);
    TabulonData3 doc;
    fillTitles(doc.options);
    const TitleFields f = fieldsOf(doc.options, region);
    // A copy, because f.font points into the document and OK overwrites the font there. The checks
    // after OK still need the old family.
    const QFont storedFont = *f.font;

    TbnGraphTitleDlg dialog(&doc, region);
    QVERIFY(dialog.editsTitle());
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(control<QLineEdit>(dialog, "title")->text(), QStringLiteral("title %1").arg(region));
    QCOMPARE(control<QCheckBox>(dialog, "titleEqn")->isChecked(), *f.equation);
    QCOMPARE(control<QComboBox>(dialog, "titleFontSize")->currentText(),
             QString::number(storedFont.pointSize()));
    QCOMPARE(control<QPushButton>(dialog, "titleBold")->isChecked(), storedFont.bold());
    QCOMPARE(control<QPushButton>(dialog, "titleItalic")->isChecked(), storedFont.italic());
    QCOMPARE(control<KvColorButton>(dialog, "titleColor")->color, *f.colour);
    // The font box can only show a family that is installed. QFontInfo gives the family actually
    // used for the stored font, so the check also holds on a machine that substitutes another for
    // Times New Roman.
    QCOMPARE(control<QFontComboBox>(dialog, "titleFontName")->currentFont().family(),
             QFontInfo(storedFont).family());

    // What OK must leave: this title edited, everything else as it was.
    KvOptionTabulon3 expected(doc.options);
    // These pointers lead into the copy, so the lines below prepare the expected result and leave
    // the document alone.
    TitleFields e = fieldsOf(expected, region);
    *e.text = QStringLiteral("Mass (kg)");
    *e.equation = !*e.equation;
    e.font->setPointSizeF(14);
    e.font->setBold(!storedFont.bold());
    e.font->setItalic(!storedFont.italic());
    *e.colour = QColor(200, 100, 0);

    editAll(dialog);
    // Nothing is written before OK.
    QCOMPARE(*f.text, QStringLiteral("title %1").arg(region));
    control<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QCOMPARE(*f.text, QStringLiteral("Mass (kg)"));
    QCOMPARE(*f.equation, *e.equation);
    QCOMPARE(f.font->pointSizeF(), 14.0);
    // The family box was not touched, so the requested name must survive even where the dialog
    // could only display a substitute.
    QCOMPARE(f.font->family(), storedFont.family());
    // Comparing the bytes of the whole record also catches a write to one of the other four titles
    // or to an unrelated option.
    QCOMPARE(optionBytes(doc.options), optionBytes(expected));
}

void TstGraphTitleDlg::otherRegions_data()
{
    QTest::addColumn<int>("region");
    // Most of these lie right beside a title region, such as 7 and 10 around 8 and 9, or 12 and 15
    // around 13 and 14. An off-by-one in the dialog's mapping would show here.
    for (int region : {-1, 1, 2, 7, 10, 12, 15, 16, 17, 99})
        QTest::newRow(qPrintable(QString::number(region))) << region;
}

void TstGraphTitleDlg::otherRegions()
{
    QFETCH(int, region);
    TabulonData3 doc;
    fillTitles(doc.options);
    const QByteArray before = optionBytes(doc.options);
    TbnGraphTitleDlg dialog(&doc, region);
    QVERIFY(!dialog.editsTitle());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Title"));
    QCOMPARE(control<QLineEdit>(dialog, "title")->text(), QString());
    QVERIFY(!control<QCheckBox>(dialog, "titleEqn")->isChecked());
    // fillTitles gives sizes from 10 to 14 only, so an 8 cannot have come from one of the titles.
    QCOMPARE(control<QComboBox>(dialog, "titleFontSize")->currentText(), QStringLiteral("8"));
    editAll(dialog);
    // With no title to edit, OK still closes the dialog as accepted but must drop the edits.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(optionBytes(doc.options), before);
}

void TstGraphTitleDlg::cancelWritesNothing()
{
    // A fresh document in each round keeps one region's result from hiding a stray write by
    // another.
    for (int region : {0, 8, 14}) {
        TabulonData3 doc;
        fillTitles(doc.options);
        const QByteArray before = optionBytes(doc.options);
        TbnGraphTitleDlg dialog(&doc, region);
        editAll(dialog);
        control<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(optionBytes(doc.options), before);
    }
}

void TstGraphTitleDlg::sizeShownOnReopening_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("shownAgain");
    QTest::newRow("14") << "14" << 14.0 << "14";
    // Units are converted to points and the box shows them rounded: 1 cm is 72 / 2.54 = 28.35
    // points, shown as 28; 0.25 in is 18. Text that is no size leaves the stored 12.
    QTest::newRow("1cm") << "1cm" << 72 / 2.54 << "28";
    QTest::newRow("0.25in") << "0.25in" << 18.0 << "18";
    QTest::newRow("10.6pt") << "10.6pt" << 10.6 << "11";
    QTest::newRow("unreadable keeps") << "huge" << 12.0 << "12";
}

void TstGraphTitleDlg::sizeShownOnReopening()
{
    QFETCH(QString, typed);
    QFETCH(double, points);
    QFETCH(QString, shownAgain);
    TabulonData3 doc;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    doc.options.plane.yAxis.NotateMidFont = font;
    {
        // The inner block destroys the first dialog before the second is opened, so what the
        // second shows can only come from the document.
        TbnGraphTitleDlg dialog(&doc, 13);
        control<QComboBox>(dialog, "titleFontSize")->setEditText(typed);
        dialog.accept();
    }
    // The record keeps the fraction that the box rounds away, hence a tolerance here and a text
    // comparison below.
    QVERIFY(qAbs(doc.options.plane.yAxis.NotateMidFont.pointSizeF() - points) < 0.01);
    TbnGraphTitleDlg again(&doc, 13);
    QCOMPARE(control<QComboBox>(again, "titleFontSize")->currentText(), shownAgain);
}

// The graph toolbar runs the dialog through the program's dialog seam.
void TstGraphTitleDlg::runThroughSeam()
{
    TabulonData3 doc;
    fillTitles(doc.options);
    TbnTest::DialogResponder answers;
    // The handler has to be set before exec is called. It plays the user: it types, clicks OK,
    // which sets the dialog's result, and hands that result back.
    answers.setExecHandler([](QDialog *dialog) {
        control<QLineEdit>(*dialog, "title")->setText(QStringLiteral("Heights"));
        control<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
    TbnGraphTitleDlg dialog(&doc, 9);
    QCOMPARE(KvDialogSeam::exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(answers.dialogsRun(), 1);
    QCOMPARE(doc.options.plane.xAxis.NotateEnd, QStringLiteral("Heights"));
}

void TstGraphTitleDlg::noDocument()
{
    // A null document is allowed and counts as having no title. After the edits there is nothing
    // to compare; getting through accept() is the check.
    TbnGraphTitleDlg dialog(nullptr, 0);
    QVERIFY(!dialog.editsTitle());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Title"));
    editAll(dialog);
    dialog.accept();
}

// Saves pictures to the temporary folder for a person to look at and compares nothing. It fails
// only if a window does not appear or a file cannot be saved. Region 99 gives the picture of the
// dialog without a title.
void TstGraphTitleDlg::grabForLooking()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/options-grabs");
    QDir().mkpath(folder);
    for (int region : {0, 8, 99}) {
        TabulonData3 doc;
        fillTitles(doc.options);
        TbnGraphTitleDlg dialog(&doc, region);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(folder + QStringLiteral("/titledlg-%1.png").arg(region)));
    }
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TstGraphTitleDlg)
#include "tst_graphtitledlg.moc"
