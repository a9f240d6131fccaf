/*
 * Compares TbnGraphSelectDlg, the palette for choosing a graph type, with one table that describes
 * every button, then drives it with mouse clicks. The dialog's state is held in two public
 * members, currentType and allowAllTypes; code that sets them must call updateButtons() to bring
 * the buttons into line, whereas a click changes currentType directly. Most checks walk the table,
 * so a new graph type needs a row there, and also an entry in the separate list in
 * restrictedTypes() if it is restricted.
 */
#include <QtTest>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

#include "kvoptionsresources.h"
#include "tabulondata3.h"
#include "tbngraphselectdlg.h"

namespace {

// One button of the palette. The row and column are those of the grid inside its own group box, so
// they start again at 0 in each box.
struct Expected {
    const char *box;
    int row, column;
    // The button's object name, by which buttons() finds it.
    const char *name;
    // File name without folder and ending; buttons() builds the path ":/graphtypes/<icon>.png"
    // from it, so upper and lower case must match the resource.
    const char *icon;
    const char *toolTip;
    int type;
    // True for a type that is disabled while allowAllTypes is false.
    bool restricted;
};

// Holds types 1 to 25 except 15, which has no button: 24 rows, the number buttons() expects. The
// triangle graph must stay last, because clicks() goes on from the button it pressed last.
const Expected palette[] = {
    {"groupBox", 0, 0, "barGraph", "graphbar", "Bar Graph", 1, true},
    {"groupBox", 0, 1, "boxWhiskerH", "graphboxwhisker", "Horizontal Box and Whisker Plot", 2, false},
    {"groupBox", 0, 2, "lineGraph", "graphline", "Line Graph", 4, false},
    {"groupBox", 0, 3, "cumHistogram", "graphcumhisto", "Cumulative Histogram", 21, false},
    {"groupBox", 1, 0, "stackedBarGraph", "graphbarstacked", "Stacked Bar Graph", 16, true},
    {"groupBox", 1, 1, "boxWhiskerV", "graphboxwhiskervertical", "Vertical Box and Whisker Plot", 18, false},
    {"groupBox", 1, 2, "freqPolygon", "graphfreqpoly", "Frequency Polygon", 11, false},
    {"groupBox", 1, 3, "stackedCumHistogram", "graphcumhistostacked", "Stacked Cumulative Histogram", 22, false},
    {"groupBox", 2, 0, "columnGraph", "graphcolumn", "Column Graph", 10, true},
    {"groupBox", 2, 1, "cumFrequency", "graphcf", "Cumulative Frequency Plot", 9, false},
    {"groupBox", 2, 2, "stackedFreqPolygon", "graphfreqpolystacked", "Stacked Frequency Polygon", 19, false},
    {"groupBox", 2, 3, "backToBackHistogram", "graphback2backhisto", "Back to Back Histogram", 14, true},
    {"groupBox", 3, 0, "stackedColumnGraph", "graphcolumnstacked", "Stacked Column Graph", 17, true},
    {"groupBox", 3, 1, "dotPlot", "graphdot", "Dot Plot", 6, false},
    {"groupBox", 3, 2, "histogram", "graphhisto", "Histogram", 8, false},
    {"groupBox", 3, 3, "dividedBarGraph", "graphDividedBar", "Divided Bar Graph", 24, true},
    {"groupBox", 4, 0, "pieGraph", "graphpie", "Pie Graph", 3, true},
    {"groupBox", 4, 1, "stemLeafPlot", "graphstemleaf", "Stem and Leaf Plot", 7, true},
    {"groupBox", 4, 2, "stackedHistogram", "graphhistostacked", "Stacked Histogram", 20, false},
    {"groupBox_2", 0, 0, "scattergraph", "graphscatter", "Scattergraph", 5, false},
    {"groupBox_2", 1, 0, "residualGraph", "graphresidual", "Residuals Graph", 12, false},
    {"groupBox_2", 2, 0, "linkGraphV", "graphlinkvertical", "Vertical Link Graph", 25, true},
    {"groupBox_2", 3, 0, "linkGraphH", "graphlinkhorizontal", "Horizontal Link Graph", 23, true},
    {"groupBox_3", 0, 0, "triangleGraph", "graphtriangle", "Triangle Graph", 13, true},
};

// Collects every checked button and not just the first, so a test also notices two being checked
// at once. Each type in the table must have a button, since the result of typeButton() is used
// without a null check.
QStringList checkedButtons(const TbnGraphSelectDlg &dialog)
{
    QStringList names;
    for (const Expected &e : palette)
        if (dialog.typeButton(e.type)->isChecked())
            names << QLatin1String(e.name);
    return names;
}

} // namespace

class TstGraphSelectDlg : public QObject
{
    Q_OBJECT
private slots:
    // Done once before any dialog is built, as the tests load the pictures from resource paths.
    void initTestCase() { kvInitOptionsResources(); }
    void form();
    void buttons();
    void graphTypePictures();
    void checkedFollowsType_data();
    void checkedFollowsType();
    void restrictedTypes_data();
    void restrictedTypes();
    void clicks();
    void restrictedPaletteChoice();
    void setAsDefaultSignal();
    void okAndCancel();
    void grabForLooking();
};

void TstGraphSelectDlg::form()
{
    TbnGraphSelectDlg dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("TbnGraphSelectDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Graph Type"));
    QCOMPARE(dialog.size(), QSize(428, 485));
    // The starting state: the bar graph is chosen and nothing is restricted.
    QCOMPARE(dialog.currentType, 1);
    QVERIFY(dialog.allowAllTypes);
    const QStringList titles{"Univariate", "Bivariate", "Trivariate"};
    const QStringList boxes{"groupBox", "groupBox_2", "groupBox_3"};
    // Titles and box names are paired by index, so both lists must keep the same order.
    for (int i = 0; i < 3; ++i) {
        auto *box = dialog.findChild<QGroupBox *>(boxes[i]);
        QVERIFY(box);
        QCOMPARE(box->title(), titles[i]);
        QCOMPARE(box->font().pointSize(), 15);
    }
    QCOMPARE(dialog.findChild<QGroupBox *>(QStringLiteral("groupBox_2"))->alignment(),
             Qt::AlignLeft | Qt::AlignVCenter);
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QCOMPARE(box, dialog.buttonBox);
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *setAsDefault = dialog.findChild<QPushButton *>(QStringLiteral("setAsDefault"));
    QCOMPARE(setAsDefault, dialog.setAsDefaultButton);
    QCOMPARE(setAsDefault->text(), QStringLiteral("Set As Default"));
    // 15 is the gap inside the range, 0 and 26 are its outer neighbours; all three must give null
    // and not a wrong button.
    QVERIFY(!dialog.typeButton(15));
    QVERIFY(!dialog.typeButton(0));
    QVERIFY(!dialog.typeButton(26));
}

void TstGraphSelectDlg::buttons()
{
    TbnGraphSelectDlg dialog;
    int count = 0;
    for (const Expected &e : palette) {
        auto *button = dialog.findChild<QPushButton *>(QLatin1String(e.name));
        QVERIFY2(button, e.name);
        // Looking a button up by name and by type must lead to the same widget; otherwise a click
        // would select another type than the one shown.
        QCOMPARE(dialog.typeButton(e.type), button);
        QCOMPARE(button->parentWidget()->objectName(), QLatin1String(e.box));
        auto *grid = qobject_cast<QGridLayout *>(button->parentWidget()->layout());
        QVERIFY(grid);
        // The start values of -1 match no row or column of the table, so a position that was never
        // filled in cannot pass.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, e.row);
        QCOMPARE(column, e.column);
        QVERIFY(button->isFlat());
        QVERIFY(button->isCheckable());
        QVERIFY(button->text().isEmpty());
        QCOMPARE(button->minimumSize(), QSize(64, 64));
        QCOMPARE(button->maximumSize(), QSize(64, 64));
        QCOMPARE(button->iconSize(), QSize(48, 48));
        QCOMPARE(button->toolTip(), QLatin1String(e.toolTip));
        QVERIFY(!button->icon().isNull());
        // The icon is the type's picture, the one the graph toolbar shows.
        const QImage shown = button->icon().pixmap(72, 72).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        // Two images are equal only if their formats agree as well, hence the conversion on both
        // sides. The icon is asked for at 72 by 72, the size of the picture file, although the
        // button draws it at 48; a scaled copy would not match pixel by pixel.
        const QImage picture =
            QImage(QStringLiteral(":/graphtypes/%1.png").arg(QLatin1String(e.icon)))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown, picture);
        QCOMPARE(TbnGraphSelectDlg::isRestrictedType(e.type), e.restricted);
        ++count;
    }
    // Guards the table itself: a row lost from it would otherwise just mean fewer checks.
    QCOMPARE(count, 24);
    QCOMPARE(dialog.findChildren<QPushButton *>().size(), 24 + 1 + 2); // + Set As Default, OK, Cancel
}

// Every type's picture exists at the toolbar's size and is not blank.
void TstGraphSelectDlg::graphTypePictures()
{
    // Type 15 is included: it has no button here but must still have a picture.
    for (int type = 1; type <= 25; ++type) {
        const QString path = TabulonData3::graphTypeIconPath(type);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(72, 72));
        // Counts the pixels that are more than half opaque. Over 300 of the 5184 must be, about 6
        // percent, so an empty or almost empty picture fails.
        int inked = 0;
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 72; ++x)
                inked += qAlpha(image.pixel(x, y)) > 128;
        QVERIFY2(inked > 300, qPrintable(path));
    }
}

// An empty name means that no button may be checked, as for types outside the palette.
void TstGraphSelectDlg::checkedFollowsType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("checked");
    QTest::newRow("bar") << 1 << "barGraph";
    QTest::newRow("histogram") << 8 << "histogram";
    QTest::newRow("residuals") << 12 << "residualGraph";
    QTest::newRow("triangle") << 13 << "triangleGraph";
    QTest::newRow("15 has no button") << 15 << "";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("26") << 26 << "";
    QTest::newRow("negative") << -4 << "";
}

void TstGraphSelectDlg::checkedFollowsType()
{
    QFETCH(int, type);
    QFETCH(QString, checked);
    TbnGraphSelectDlg dialog;
    // Setting the member alone does not move the check mark; updateButtons() does that.
    dialog.currentType = type;
    dialog.updateButtons();
    QCOMPARE(checkedButtons(dialog), checked.isEmpty() ? QStringList() : QStringList{checked});
}

void TstGraphSelectDlg::restrictedTypes_data()
{
    QTest::addColumn<bool>("allowAll");
    QTest::newRow("all types") << true;
    QTest::newRow("restricted") << false;
}

void TstGraphSelectDlg::restrictedTypes()
{
    QFETCH(bool, allowAll);
    TbnGraphSelectDlg dialog;
    dialog.allowAllTypes = allowAll;
    dialog.updateButtons();
    // The same eleven types that the table marks as restricted, written out a second time so that
    // the enabled state is tested independently of that column.
    const QList<int> restricted{1, 3, 7, 10, 13, 14, 16, 17, 23, 24, 25};
    // Type 8 is enabled in both rows, type 3 only when all types are allowed.
    for (const Expected &e : palette)
        QCOMPARE(dialog.typeButton(e.type)->isEnabled(), allowAll || !restricted.contains(e.type));
    // Back again.
    dialog.allowAllTypes = true;
    dialog.updateButtons();
    for (const Expected &e : palette)
        QVERIFY(dialog.typeButton(e.type)->isEnabled());
}

void TstGraphSelectDlg::clicks()
{
    TbnGraphSelectDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const Expected &e : palette) {
        QTest::mouseClick(dialog.typeButton(e.type), Qt::LeftButton);
        QCOMPARE(dialog.currentType, e.type);
        // Exactly one name is expected, so the button checked before must have been released.
        QCOMPARE(checkedButtons(dialog), QStringList{QLatin1String(e.name)});
    }
    // Pressing the checked button again keeps it checked and the type unchanged.
    QTest::mouseClick(dialog.typeButton(13), Qt::LeftButton);
    // 13 is still the checked button here because its row is the last one in the table.
    QCOMPARE(dialog.currentType, 13);
    QCOMPARE(checkedButtons(dialog), QStringList{"triangleGraph"});
}

void TstGraphSelectDlg::restrictedPaletteChoice()
{
    // A bar series opened from the data-series page: all types off.
    TbnGraphSelectDlg dialog;
    dialog.currentType = 1;
    // The bar graph is itself restricted, so the dialog starts with a button that is checked and
    // disabled at once: the present type is shown but cannot be picked again.
    dialog.allowAllTypes = false;
    dialog.setAsDefaultButton->setEnabled(false);
    dialog.updateButtons();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPushButton *bar = dialog.typeButton(1);
    QVERIFY(bar->isChecked());
    QVERIFY(!bar->isEnabled());
    QTest::mouseClick(bar, Qt::LeftButton); // disabled: nothing happens
    QCOMPARE(dialog.currentType, 1);
    // The histogram is not restricted. Choosing it must also release the disabled bar button.
    QTest::mouseClick(dialog.typeButton(8), Qt::LeftButton);
    QCOMPARE(checkedButtons(dialog), QStringList{"histogram"});
    dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The choice is still readable from the dialog after it was accepted.
    QCOMPARE(dialog.currentType, 8);
}

void TstGraphSelectDlg::setAsDefaultSignal()
{
    TbnGraphSelectDlg dialog;
    QList<int> emitted;
    // qOverload picks the version of setAsDefault that takes a TbnGraphType. The types are kept as
    // int so that the list can be compared with plain numbers.
    connect(&dialog, qOverload<TbnGraphType>(&TbnGraphSelectDlg::setAsDefault), this,
            [&emitted](TbnGraphType type) { emitted << int(type); });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.typeButton(TbnGraphType::stackedFreqPolygon), Qt::LeftButton);
    QTest::mouseClick(dialog.setAsDefaultButton, Qt::LeftButton);
    // One entry after one press of the button: choosing a type must not emit the signal by itself.
    QCOMPARE(emitted, QList<int>{19});
    QVERIFY(dialog.isVisible()); // the dialog stays open
    // A result of 0 is also what a rejected dialog has, so it is the visibility check above that
    // shows the dialog is still open.
    QCOMPARE(dialog.result(), 0);
    QTest::mouseClick(dialog.typeButton(TbnGraphType::scattergraph), Qt::LeftButton);
    QTest::mouseClick(dialog.setAsDefaultButton, Qt::LeftButton);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    QCOMPARE(emitted, (QList<int>{19, 5}));
}

void TstGraphSelectDlg::okAndCancel()
{
    TbnGraphSelectDlg dialog;
    dialog.currentType = 4;
    dialog.updateButtons();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.typeButton(5), Qt::LeftButton);
    dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // QDialog::Rejected is 0, the same as the result of a dialog not yet finished, so only this
    // check shows that Cancel closed it.
    QVERIFY(!dialog.isVisible());
}

void TstGraphSelectDlg::grabForLooking()
{
    TbnGraphSelectDlg dialog;
    dialog.currentType = 8;
    // Restricted on purpose, so that the picture shows enabled and disabled buttons together, with
    // the histogram checked.
    dialog.allowAllTypes = false;
    dialog.updateButtons();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The folder is shared with the picture of the graph options dialog; mkpath() also succeeds if
    // it exists already.
    const QString folder = QDir::tempPath() + QStringLiteral("/options-grabs");
    QDir().mkpath(folder);
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/graphselect.png")));
}

QTEST_MAIN(TstGraphSelectDlg)
#include "tst_graphselectdlg.moc"
