/*
 * Tests the controls for picking line, point, shade, width and size styles, together with the
 * colour button and a push button that reports right clicks. The combos come from one factory
 * keyed by a kind string, so the data tables can run the same checks over several classes. Item
 * data links a stored style number to a list entry, and the tests check this link in both
 * directions, including numbers without an entry. The colour dialog is never answered by hand: a
 * responder runs a handler in its place, and the settings are cleared around each test because
 * custom colours are stored there.
 */
#include <QtTest>

#include <QColorDialog>
#include <QFile>
#include <QListView>
#include <QPainter>

#include "kvcolorbutton.h"
#include "kvoptionsresources.h"
#include "kvsettings.h"
#include "kvstylecombos.h"
#include "qrightclickpushbutton.h"
#include "tbndialogresponder.h"
#include "tbntestsupport.h"

namespace {

// Converts to one fixed format, because QImage also compares formats and equal pixels in different
// formats would not match. A path that cannot be loaded gives a null image.
QImage picture(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Every item's icon is the picture of its resource path, drawn at the icon size.
bool iconIsPicture(const QIcon &icon, const QString &path, const QSize &size)
{
    if (icon.isNull())
        return false;
    // The file must have exactly the icon size. A picture of another size is refused before the
    // pixels are compared, since the icon would then be scaled or smaller than asked for.
    const QImage expected = picture(path);
    if (expected.isNull() || expected.size() != size)
        return false;
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32) == expected;
}

// True for a pixel that is more than half opaque and darker than mid-grey. Points outside the
// image count as not dark, so callers can ask for neighbours at the edge without checking first.
bool dark(const QImage &image, int x, int y)
{
    if (!image.rect().contains(x, y))
        return false;
    const QRgb p = image.pixel(x, y);
    return qAlpha(p) > 128 && qGray(p) < 100;
}

} // namespace

class TstStyleWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureCombos_data();
    void pictureCombos();
    void comboLooks_data();
    void comboLooks();
    void shadeTexts();
    void shadeDiagonals_data();
    void shadeDiagonals();
    void widthItems();
    void fontSizeItems();
    void noItemRule_data();
    void noItemRule();

    void colorButtonDefaults();
    void swatch_data();
    void swatch();
    void colorDialogAccepted();
    void colorDialogCancelled();
    void colorDialogFromClick();

    void rightClick();

    void grabsForLooking();
};

void TstStyleWidgets::initTestCase()
{
    // Has to run before the first combo is tested, because the pictures are looked up under
    // resource paths that begin with a colon.
    kvInitOptionsResources();
}

// Runs before every test and every data row. Together with cleanup it keeps colours saved by one
// test out of the next, and colorDialogCancelled relies on finding no keys at all.
void TstStyleWidgets::init()
{
    TbnTest::clearSettings();
}

void TstStyleWidgets::cleanup()
{
    TbnTest::clearSettings();
}

// The two lists run in parallel: entry i names the picture and the stored number of item i. Item
// order, file numbers and stored numbers are independent of each other, so none can be worked out
// from the position.
void TstStyleWidgets::pictureCombos_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("icons");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("arrow") << "arrow"
                           << QStringList{":/KvArrowCombo/Arrow1.png", ":/KvArrowCombo/Arrow2.png",
                                          ":/KvArrowCombo/Arrow3.png", ":/KvArrowCombo/Arrow4.png"}
                           << QList<int>{1, 2, 3, 4};
    QTest::newRow("break") << "break"
                           << QStringList{":/KvBreakCombo/Break1.png", ":/KvBreakCombo/Break2.png",
                                          ":/KvBreakCombo/Break3.png", ":/KvBreakCombo/Break4.png",
                                          ":/KvBreakCombo/Break5.png"}
                           << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("line") << "line"
                          << QStringList{":/KvLineCombo/SolidLine.png", ":/KvLineCombo/DotLine.png",
                                         ":/KvLineCombo/DashLine.png", ":/KvLineCombo/DashDotLine.png",
                                         ":/KvLineCombo/DashDotDotLine.png", ":/KvLineCombo/NoLine.png"}
                          << QList<int>{1, 3, 2, 4, 5, 0};
    QTest::newRow("point") << "point"
                           << QStringList{":/KvPointCombo/Point1.png", ":/KvPointCombo/Point8.png",
                                          ":/KvPointCombo/Point9.png", ":/KvPointCombo/Point2.png",
                                          ":/KvPointCombo/Point3.png", ":/KvPointCombo/Point4.png",
                                          ":/KvPointCombo/Point5.png", ":/KvPointCombo/Point6.png",
                                          ":/KvPointCombo/Point7.png"}
                           << QList<int>{3, 9, 10, 1, 2, 4, 8, 6, 5};
    QTest::newRow("shade") << "shade"
                           << QStringList{":/KvShadeCombo/TransparentShade.png",
                                          ":/KvShadeCombo/SolidShade.png",
                                          ":/KvShadeCombo/BackwardDiagonalShade.png",
                                          ":/KvShadeCombo/ForwardDiagonalShade.png",
                                          ":/KvShadeCombo/HorizontalShade.png",
                                          ":/KvShadeCombo/VerticalShade.png",
                                          ":/KvShadeCombo/CrossShade.png",
                                          ":/KvShadeCombo/CrossDiagonalShade.png"}
                           << QList<int>{0, 1, 13, 12, 9, 10, 11, 14};
}

// The combo is returned without a parent, so the caller has to delete it or give it one. A kind
// that is not recognised falls through to the font size combo, which makes a misspelt kind in a
// table test the wrong class without an error.
static QComboBox *makeCombo(const QString &kind)
{
    if (kind == QLatin1String("arrow"))
        return new KvArrowCombo;
    if (kind == QLatin1String("break"))
        return new KvBreakCombo;
    if (kind == QLatin1String("line"))
        return new KvLineStyleCombo;
    if (kind == QLatin1String("point"))
        return new KvPointStyleCombo;
    if (kind == QLatin1String("shade"))
        return new KvShadeStyleCombo;
    if (kind == QLatin1String("width"))
        return new KvLineWidthCombo;
    return new KvFontSizeCombo;
}

void TstStyleWidgets::pictureCombos()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, icons);
    QFETCH(QList<int>, values);
    QScopedPointer<QComboBox> combo(makeCombo(kind));
    QCOMPARE(combo->count(), icons.size());
    // A new combo starts on its first item, so a record without a matching item has to clear the
    // selection explicitly.
    QCOMPARE(combo->currentIndex(), 0);
    for (int i = 0; i < icons.size(); ++i) {
        const QVariant data = combo->itemData(i, Qt::UserRole);
        QCOMPARE(data.toInt(), values[i]);
        QVERIFY2(iconIsPicture(combo->itemIcon(i), icons[i], combo->iconSize()),
                 qPrintable(icons[i]));
        // Shade items carry a text beside the picture, which shadeTexts checks. The other picture
        // combos must show the picture alone.
        if (kind != QLatin1String("shade"))
            QVERIFY(combo->itemText(i).isEmpty());
    }
}

void TstStyleWidgets::comboLooks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<bool>("adjusted");
    QTest::addColumn<QString>("toolTip");
    // Taken from a plain QComboBox because the default icon size depends on the widget style. The
    // width and size combos are expected to leave it alone.
    const QSize qtDefault = QComboBox().iconSize();
    QTest::newRow("arrow") << "arrow" << QSize(55, 19) << true << QString();
    QTest::newRow("break") << "break" << QSize(55, 19) << true << QString();
    QTest::newRow("line") << "line" << QSize(55, 19) << true << "Line Style";
    QTest::newRow("point") << "point" << QSize(15, 15) << true << QString();
    QTest::newRow("shade") << "shade" << QSize(77, 22) << true << "Brush Style";
    QTest::newRow("width") << "width" << qtDefault << false << "Line Width";
    QTest::newRow("size") << "size" << qtDefault << false << QString();
}

void TstStyleWidgets::comboLooks()
{
    QFETCH(QString, kind);
    QFETCH(QSize, iconSize);
    QFETCH(bool, adjusted);
    QFETCH(QString, toolTip);
    QScopedPointer<QComboBox> combo(makeCombo(kind));
    QCOMPARE(combo->iconSize(), iconSize);
    QCOMPARE(combo->sizeAdjustPolicy(), adjusted
                                            ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                            : QComboBox().sizeAdjustPolicy());
    QCOMPARE(combo->toolTip(), toolTip);
    // Laid out at its size hint, a picture combo still shows its whole picture.
    if (adjusted)
        QVERIFY(combo->sizeHint().width() > iconSize.width());
}

// The tool tip repeats the item text, so both roles are compared with the same list. The order
// must match the values in pictureCombos_data.
void TstStyleWidgets::shadeTexts()
{
    KvShadeStyleCombo combo;
    const QStringList texts{"No Shading/Transparent", "Solid Shading",
                            "Forward Diagonal Pattern", "Backward Diagonal Pattern",
                            "Horizontal Pattern", "Vertical Pattern", "Cross Pattern",
                            "Diagonal Cross Pattern"};
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(combo.itemText(i), texts[i]);
        QCOMPARE(combo.itemData(i, Qt::ToolTipRole).toString(), texts[i]);
    }
}

void TstStyleWidgets::shadeDiagonals_data()
{
    QTest::addColumn<int>("item");
    QTest::newRow("forward diagonal item") << 2;
    QTest::newRow("backward diagonal item") << 3;
}

// +1 when the dark lines of the area fall to the right, -1 when they rise, 0 when neither
// direction dominates.
static int diagonalDirection(const QImage &image, const QRect &area)
{
    int falling = 0, rising = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (dark(image, x, y)) {
                falling += dark(image, x + 1, y + 1);
                rising += dark(image, x + 1, y - 1);
            }
    // One direction needs more than 20 pairs and more than four times the other. With 30 falling
    // and 7 rising pairs the result is 1, as 30 is above 28; with 8 rising it is 0. A solid area
    // has about as many of both and also gives 0.
    if (falling > 20 && falling > 4 * rising)
        return 1;
    if (rising > 20 && rising > 4 * falling)
        return -1;
    return 0;
}

// The diagonal items keep their crossed file names, but each picture shows the
// pattern Qt draws for the item's own brush style.
void TstStyleWidgets::shadeDiagonals()
{
    QFETCH(int, item);
    KvShadeStyleCombo combo;
    const QImage icon = combo.itemIcon(item).pixmap(combo.iconSize()).toImage().convertToFormat(
        QImage::Format_ARGB32);

    // The same 77 by 22 pixels as the shade icons, so one rectangle can be used for both. The
    // white ground matters because a pattern brush paints only its lines.
    QImage reference(77, 22, QImage::Format_ARGB32);
    reference.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&reference);
        painter.fillRect(reference.rect(),
                         QBrush(Qt::black, Qt::BrushStyle(combo.itemData(item).toInt())));
    }
    // Covers x 6 to 65 and y 6 to 14, which keeps the outer edge of the picture out of the count.
    const QRect inside(6, 6, 60, 9);
    const int expected = diagonalDirection(reference, inside);
    // Without this check two pictures with no clear direction would compare equal at 0, and the
    // test would pass without showing anything.
    QVERIFY(expected != 0);
    QCOMPARE(diagonalDirection(icon, inside), expected);
}

// The first 16 items run from 0.25pt to 4pt in quarter steps and carry their text as data. The
// last two, 5pt and 6pt, have text but no data, so a search by value cannot find them.
void TstStyleWidgets::widthItems()
{
    KvLineWidthCombo combo;
    QStringList texts;
    for (int i = 1; i <= 16; ++i)
        texts << QString::number(i * 0.25) + QStringLiteral("pt");
    QCOMPARE(combo.count(), 18);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(combo.itemText(i), texts[i]);
        QCOMPARE(combo.itemData(i).toString(), texts[i]);
        QVERIFY(combo.itemIcon(i).isNull());
    }
    QCOMPARE(combo.itemText(16), QStringLiteral("5pt"));
    QCOMPARE(combo.itemText(17), QStringLiteral("6pt"));
    QVERIFY(!combo.itemData(16).isValid());
    QVERIFY(!combo.itemData(17).isValid());
    // Looked up by value, the widest widths never come up.
    QCOMPARE(combo.findData(QStringLiteral("5pt")), -1);
    QCOMPARE(combo.findData(QStringLiteral("4pt")), 15);
}

void TstStyleWidgets::fontSizeItems()
{
    KvFontSizeCombo combo;
    const QStringList sizes{"8",  "9",  "10", "11", "12", "14", "16", "18",
                            "20", "22", "24", "26", "28", "36", "48", "72"};
    QCOMPARE(combo.count(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QCOMPARE(combo.itemText(i), sizes[i]);
        QVERIFY(!combo.itemData(i).isValid());
    }
}

// An index of -1 means that the combo has no item for the stored number and must show no
// selection. The other rows are the counterpart: marker 5 is the last of nine items, so it has to
// be found at index 8.
void TstStyleWidgets::noItemRule_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("index");
    QTest::newRow("marker 7") << "point" << 7 << -1;
    QTest::newRow("marker 0") << "point" << 0 << -1;
    QTest::newRow("marker 5") << "point" << 5 << 8;
    QTest::newRow("arrow 5") << "arrow" << 5 << -1;
    QTest::newRow("arrow 1") << "arrow" << 1 << 0;
    QTest::newRow("break -1") << "break" << -1 << -1;
    QTest::newRow("custom dash") << "line" << int(Qt::CustomDashLine) << -1;
    // The number of Qt::NoPen is 0, which makes this the row that tells a real value of 0 from a
    // missing one.
    QTest::newRow("no pen") << "line" << int(Qt::NoPen) << 5;
    QTest::newRow("dense brush") << "shade" << int(Qt::Dense4Pattern) << -1;
}

void TstStyleWidgets::noItemRule()
{
    QFETCH(QString, kind);
    QFETCH(int, stored);
    QFETCH(int, index);
    QScopedPointer<QComboBox> combo(makeCombo(kind));
    // Selecting by value and reading back are used as a pair: the second argument of
    // kvCurrentItemData is what comes back when the current item supplies no number.
    kvSelectItemData(combo.data(), stored);
    QCOMPARE(combo->currentIndex(), index);
    // Writing back: the record keeps a value the combo cannot show, never item data 0.
    QCOMPARE(kvCurrentItemData(combo.data(), stored), stored);
    if (index < 0) {
        // The comparison above would hold whether the number came from an item or from the
        // fallback. With -99, which no item holds, the result can only be the fallback.
        QCOMPARE(kvCurrentItemData(combo.data(), -99), -99);
    } else {
        // Any item other than the matching one will do. For marker 5 at index 8 this picks index
        // 0, and the result must be that item's 3 and not the stored 5.
        const int other = index == 0 ? 1 : 0;
        combo->setCurrentIndex(other);
        QCOMPARE(kvCurrentItemData(combo.data(), stored), combo->itemData(other).toInt());
    }
    // A width item without a value keeps the record's value as well.
    KvLineWidthCombo width;
    // Index 17 is the 6pt item. It is selected but has no data, and an invalid QVariant would
    // convert to 0, so the fallback has to cover this case too.
    width.setCurrentIndex(17);
    QCOMPARE(kvCurrentItemData(&width, 4), 4);
}

void TstStyleWidgets::colorButtonDefaults()
{
    KvColorButton button;
    QCOMPARE(button.color, QColor(Qt::blue));
    QCOMPARE(button.inset, 5.0);
    QVERIFY(button.text().isEmpty());
    QSignalSpy changes(&button, &KvColorButton::colorChange);
    // Setting the colour from code must not emit colorChange. The signal is for colours accepted
    // in the dialog, so a page can fill its button without this counting as an edit.
    button.setColor(QColor(10, 20, 30, 40));
    QCOMPARE(button.color, QColor(10, 20, 30, 40));
    QCOMPARE(changes.count(), 0);
}

// The expected insets fit a quarter of the height in whole numbers, but at least 5: 30 gives 7 and
// 41 gives 10, while 12 would give 3 and is raised to 5.
void TstStyleWidgets::swatch_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("inset");
    QTest::newRow("20 high") << 20 << 5;
    QTest::newRow("30 high") << 30 << 7;
    QTest::newRow("12 high") << 12 << 5;
    QTest::newRow("41 high") << 41 << 10;
}

void TstStyleWidgets::swatch()
{
    QFETCH(int, height);
    QFETCH(int, inset);
    KvColorButton button;
    button.resize(80, height);
    const QColor halfRed(200, 30, 40, 100);
    button.setColor(halfRed);
    // The inset is compared after the grab, because it is drawing the button at its new height
    // that the expected value belongs to.
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(button.inset, double(inset));
    QCOMPARE(button.color, halfRed); // stored with its alpha

    // qRgb sets alpha to 255. The swatch ignores the alpha of 100 when drawing, although the
    // button keeps it in its colour.
    const QRgb opaque = qRgb(200, 30, 40);
    const int w = 80;
    // The 12 high button leaves two rows of pixels, 12 - 2 * 5, at y 5 and 6. The middle pixel at
    // y 6 is still inside.
    if (height - 2 * inset > 0) {
        // Inside the swatch: the colour at full opacity, corner to corner.
        QCOMPARE(image.pixel(inset, inset), opaque);
        QCOMPARE(image.pixel(w - inset - 1, height - inset - 1), opaque);
        QCOMPARE(image.pixel(w / 2, height / 2), opaque);
    }
    // Outside it: the button's own face.
    QVERIFY(image.pixel(inset - 1, height / 2) != opaque);
    QVERIFY(image.pixel(w - inset, height / 2) != opaque);
    QVERIFY(image.pixel(w / 2, inset - 1) != opaque);
}

// Follows the custom colours all the way: saved settings go into the dialog, the handler changes
// one, and accepting writes the full set back. The picked colour takes the other path, into the
// button and its signal.
void TstStyleWidgets::colorDialogAccepted()
{
    {
        // The block closes this settings object before the button opens its own. Slot 1 is left
        // out although the array has three entries, to show how a gap is read.
        KvSettings settings;
        settings.beginWriteArray(QStringLiteral("CustomColors"), 3);
        settings.setArrayIndex(0);
        settings.setValue(QStringLiteral("color"), QColor(1, 2, 3));
        settings.setArrayIndex(2);
        settings.setValue(QStringLiteral("color"), QColor(250, 0, 0));
        settings.endArray();
    }
    KvColorButton button;
    button.setColor(QColor(10, 10, 10));
    QSignalSpy changes(&button, &KvColorButton::colorChange);
    TbnTest::DialogResponder answers;
    QList<QColor> customSeen;
    QColor initial;
    bool nonNative = false;
    // Runs in place of the user. The dialog is inspected here, while it exists, and the results
    // are kept in locals for the checks after changeColor has returned.
    answers.setExecHandler([&](QDialog *dialog) {
        auto *colours = qobject_cast<QColorDialog *>(dialog);
        if (!colours)
            return int(QDialog::Rejected);
        nonNative = colours->testOption(QColorDialog::DontUseNativeDialog);
        initial = colours->currentColor();
        for (int i = 0; i < 4; ++i)
            customSeen << QColorDialog::customColor(i);
        // Slot 5 was not among the saved colours, so finding it in the settings afterwards shows
        // that they were written after the dialog was done.
        QColorDialog::setCustomColor(5, QColor(0, 128, 0));
        colours->setCurrentColor(QColor(12, 34, 56));
        return int(QDialog::Accepted);
    });
    button.changeColor();

    QCOMPARE(answers.dialogsRun(), 1);
    QVERIFY(nonNative);
    QCOMPARE(initial, QColor(10, 10, 10));
    // Slot 1 is the gap inside the saved array and slot 3 lies beyond its end. Both have to be
    // white and not a colour left over in QColorDialog, whose custom colours are shared by the
    // whole process.
    QCOMPARE(customSeen, (QList<QColor>{QColor(1, 2, 3), QColor(Qt::white), QColor(250, 0, 0),
                                        QColor(Qt::white)}));
    // The standard colours are set by the button as well. This compares a sample, from slot 0 to
    // slot 47, the last of the 48.
    QCOMPARE(QColorDialog::standardColor(0), QColor(0, 0, 0));
    QCOMPARE(QColorDialog::standardColor(1), QColor(128, 128, 128));
    QCOMPARE(QColorDialog::standardColor(2), QColor(160, 160, 160));
    QCOMPARE(QColorDialog::standardColor(3), QColor(200, 200, 200));
    QCOMPARE(QColorDialog::standardColor(4), QColor(230, 230, 230));
    QCOMPARE(QColorDialog::standardColor(5), QColor(255, 255, 255));
    QCOMPARE(QColorDialog::standardColor(13), QColor(0, 0, 255));
    QCOMPARE(QColorDialog::standardColor(47), QColor(220, 255, 230));

    QCOMPARE(button.color, QColor(12, 34, 56));
    QCOMPARE(changes.count(), 1);

    KvSettings settings;
    // All 16 slots are written, not just the three saved before or the one that was changed.
    QCOMPARE(settings.beginReadArray(QStringLiteral("CustomColors")), 16);
    QList<QColor> stored;
    for (int i = 0; i < 16; ++i) {
        settings.setArrayIndex(i);
        stored << settings.value(QStringLiteral("color")).value<QColor>();
    }
    settings.endArray();
    QCOMPARE(stored[0], QColor(1, 2, 3));
    QCOMPARE(stored[1], QColor(Qt::white));
    QCOMPARE(stored[2], QColor(250, 0, 0));
    QCOMPARE(stored[5], QColor(0, 128, 0));
    QCOMPARE(stored[15], QColor(Qt::white));
}

// Changes both the current colour and a custom colour and then rejects. Neither may reach the
// button, the signal or the settings.
void TstStyleWidgets::colorDialogCancelled()
{
    KvColorButton button;
    button.setColor(QColor(10, 10, 10));
    QSignalSpy changes(&button, &KvColorButton::colorChange);
    TbnTest::DialogResponder answers;
    answers.setExecHandler([](QDialog *dialog) {
        auto *colours = qobject_cast<QColorDialog *>(dialog);
        colours->setCurrentColor(QColor(99, 99, 99));
        // This changes QColorDialog's shared table at once, whatever the dialog returns, so the
        // checks look at the settings and not at that table.
        QColorDialog::setCustomColor(1, QColor(1, 1, 1));
        return int(QDialog::Rejected);
    });
    button.changeColor();
    QCOMPARE(answers.dialogsRun(), 1);
    QCOMPARE(button.color, QColor(10, 10, 10));
    QCOMPARE(changes.count(), 0);
    KvSettings settings;
    // A settings array stores its length under size, so this key would exist even if an empty
    // array had been written.
    QVERIFY(!settings.contains(QStringLiteral("CustomColors/size")));
    QCOMPARE(TbnTest::writtenSettingsKeys(), QStringList());
}

// Goes through a real mouse click instead of calling changeColor, so it also covers the connection
// from the click to the dialog.
void TstStyleWidgets::colorDialogFromClick()
{
    KvColorButton button;
    button.resize(60, 24);
    TbnTest::DialogResponder answers;
    answers.setExecHandler([](QDialog *dialog) {
        static_cast<QColorDialog *>(dialog)->setCurrentColor(QColor(0, 200, 0));
        return int(QDialog::Accepted);
    });
    QSignalSpy changes(&button, &KvColorButton::colorChange);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(answers.dialogsRun(), 1);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(button.color, QColor(0, 200, 0));
    // The count stays at 1, so a right click does not open a second dialog.
    QTest::mouseClick(&button, Qt::RightButton);
    QCOMPARE(answers.dialogsRun(), 1);
}

// Watches both signals throughout, since a click with one button must not be reported as a click
// with the other.
void TstStyleWidgets::rightClick()
{
    QRightClickPushButton button;
    button.resize(50, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QSignalSpy right(&button, &QRightClickPushButton::rightClicked);

    QTest::mouseClick(&button, Qt::RightButton);
    QCOMPARE(right.count(), 1);
    QCOMPARE(clicked.count(), 0);

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(right.count(), 1);
    QCOMPARE(clicked.count(), 1);

    // Only the release counts: a right press alone reports nothing.
    QTest::mousePress(&button, Qt::RightButton);
    QCOMPARE(right.count(), 1);
    QTest::mouseRelease(&button, Qt::RightButton);
    QCOMPARE(right.count(), 2);
    QCOMPARE(clicked.count(), 1);
}

// Also opens each list for real, so a combo whose popup does not appear makes this test fail.
void TstStyleWidgets::grabsForLooking()
{
    // Pictures to look at, written to this test's temporary folder.
    const QString folder = QDir::tempPath() + QStringLiteral("/options-grabs");
    QDir().mkpath(folder);
    QWidget window;
    window.resize(200, 60);
    for (const char *name : {"arrow", "break", "line", "point", "shade", "width", "size"}) {
        const QString kind = QLatin1String(name);
        QComboBox *combo = makeCombo(kind);
        // Giving a widget a parent hides it and moves it to the origin, so moving and showing have
        // to come after this call. From here on the window would delete the combo too, if the loop
        // did not do so first.
        combo->setParent(&window);
        combo->move(5, 5);
        combo->resize(combo->sizeHint());
        combo->show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->grab().save(folder + QStringLiteral("/combo-%1.png").arg(kind));
        combo->showPopup();
        // The list opens in a window of its own. Grabbing the combo would not include it, so the
        // view's window is waited for and grabbed instead.
        QWidget *popup = combo->view()->window();
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(popup->grab().save(folder + QStringLiteral("/popup-%1.png").arg(kind)));
        combo->hidePopup();
        // Removed before the next kind is made, since all of them are placed at the same spot in
        // the shared window.
        delete combo;
    }
    KvColorButton button;
    button.resize(80, 26);
    button.setColor(QColor(220, 120, 0));
    QVERIFY(button.grab().save(folder + QStringLiteral("/colorbutton.png")));
    qInfo("grabs written to %s", qPrintable(folder));
}

QTEST_MAIN(TstStyleWidgets)
#include "tst_stylewidgets.moc"
