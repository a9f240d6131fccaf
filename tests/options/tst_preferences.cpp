/*
 * Checks a preferences dialog and its pages with Qt Test. Some tests build a single page over
 * plain option objects and call its load and store steps directly. Others start a main window,
 * open the dialog through toolsPreferences() and drive it from a handler that runs in place of a
 * user. Edits move from the widgets into the shared conventions, the page options or the
 * collection when a page is left or updated, and accepting the dialog also writes settings.
 * Conventions and settings outlive a single test, so they are reset around each one.
 */
#include "kvcolorbutton.h"
#include "kvdialogseam.h"
#include "kvoptionplane5.h"
#include "kvsettings.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabuloncompatibility.h"
#include "tabulondata3.h"
#include "tabulonpreferences.h"
#include "tabulonwidget.h"
#include "tbndialogresponder.h"
#include "tbnmainwidget.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Finds a page by type, so tests do not depend on its position in the list. The first match wins
// and a dialog without such a page gives nullptr, which callers here dereference unchecked.
template <typename Page>
Page *pageOf(KvTreeProperties &dialog)
{
    for (KvPropertiesPage *p : dialog.pages())
        if (auto *page = qobject_cast<Page *>(p))
            return page;
    return nullptr;
}

// A file that cannot be opened yields the marker "<missing>" rather than empty bytes, so it cannot
// be mistaken for an empty file in a comparison.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data supplies the rows
// for the slot of the same name, and the four reserved names (initTestCase, init, cleanup,
// cleanupTestCase) are not tests themselves. A new helper therefore must not be declared under
// private slots.
class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    // Routes every file: URL passed to QDesktopServices::openUrl() to the catcher for the whole
    // run, so no external editor is launched and the requested URLs can be inspected.
    void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open"); }
    // Runs before every test and every data row. A row therefore starts from empty settings,
    // default conventions and no recorded URLs, whatever the previous one stored.
    void init()
    {
        TbnTest::clearSettings();
        tabulonCompatibility().resetToDefaults();
        catcher.urls.clear();
    }
    // Qt Test calls this even when a failed check has left the test early, so an installed dialog
    // hook or a changed convention does not leak into the next test.
    void cleanup()
    {
        KvDialogSeam::reset();
        tabulonCompatibility().resetToDefaults();
    }

    void pagesInOrder();
    void statisticsChangeStandsAfterCancel();
    void conventionsStoredWithoutAPage();
    void planeEditMarksThePageModified();
    void tickSideShown_data();
    void tickSideShown();
    void tickSideStored_data();
    void tickSideStored();
    void sizesAndCopiesToY_data();
    void sizesAndCopiesToY();
    void generalPage();
    void viewZoomHoldsFromTheStart_data();
    void viewZoomHoldsFromTheStart();
    void resetAnsweredOk();
    void resetCancelledLeavesTheFile();
    void editConfigurationFile();
    void withoutACurrentPage();

private:
    // A member rather than a local, because the URL handler registered in initTestCase() keeps
    // pointing at it between tests.
    TbnTest::UrlCatcher catcher;
};

// Fixes the row order 0 Axes, 1 Statistics, 2 General, 3 Reset. The other tests select pages by
// these row numbers, so a reordering has to be carried into them.
void TestPreferences::pagesInOrder()
{
    TabulonCollection pages;
    TabulonWidget page(true, true, 1.0);
    TabulonPreferencesTree dialog(&pages, &page, QString());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tabulon Preferences"));
    auto *list = dialog.findChild<QListWidget *>();
    QVERIFY(list);
    QStringList captions;
    for (int i = 0; i < list->count(); ++i)
        captions << list->item(i)->text();
    QCOMPARE(captions, QStringList({"Axes", "Statistics", "General", "Reset"}));
    // QCOMPARE needs both sides to have the same type, hence the cast to the base page class.
    QCOMPARE(dialog.currentPage(), static_cast<KvPropertiesPage *>(pageOf<KvAxesPreferencesPage>(dialog)));
    QVERIFY(dialog.currentPage()->isEnabled());
    auto *setAsDefault = dialog.findChild<QPushButton *>(QStringLiteral("setAsDefault"));
    // Either no button or a hidden one will do. isHidden() is used because the dialog is not shown
    // here, and isVisible() would be false for every child.
    QVERIFY(!setAsDefault || setAsDefault->isHidden());
    auto *apply = dialog.findChild<QPushButton *>(QStringLiteral("applyButton"));
    QVERIFY(!apply || apply->isHidden());
    // The form's texts, the misspelt quartile title included.
    auto *stats = pageOf<TbnStatPreferencesPage>(dialog);
    QCOMPARE(stats->findChild<QGroupBox *>(QStringLiteral("groupBox"))->title(),
             QStringLiteral("Calclulating Quartiles"));
    QCOMPARE(stats->p75->text(), QStringLiteral("Use P75 and P25"));
}

// Changing a convention takes effect as soon as its page is left. Cancel neither takes it back nor
// writes it to the settings, and columns already computed become stale.
void TestPreferences::statisticsChangeStandsAfterCancel()
{
    TbnTest::StartedWindow started;
    Tabulon3 &w = started.w;
    auto *page = qobject_cast<TabulonWidget *>(w.graphicCollection()->currentGraphic());
    QVERIFY(page);
    // 1..7: excluding the median the halves are {1,2,3} and {5,6,7} (Q1 2, Q3 6);
    // including it they are {1,2,3,4} and {4,5,6,7} (Q1 2.5, Q3 5.5).
    TabulonColumn3 *a = page->document()->column(0);
    for (int i = 0; i < 7; ++i)
        a->setText(i, QString::number(i + 1));
    // Marks the column stale so that the baseline is computed from the seven values just entered.
    a->invalidateStatistics();
    QList<TabulonCell> scratch;
    a->computeStatistics(scratch);
    // These values also prove that the default convention excludes the median; otherwise the
    // change made below would show no difference.
    QCOMPARE(a->lowerQuartile, 2.0);
    QCOMPARE(a->upperQuartile, 6.0);

    TbnTest::DialogResponder answers;
    // The handler takes the place of the dialog's event loop and its return value is the dialog
    // result. QVERIFY and QCOMPARE expand to a bare return and so cannot be used in a lambda
    // returning int; a failed expectation instead returns early, and the checks after
    // toolsPreferences() notice that nothing changed.
    answers.setExecHandler([](QDialog *d) {
        auto *dialog = static_cast<KvTreeProperties *>(d);
        auto *stats = pageOf<TbnStatPreferencesPage>(*dialog);
        auto *list = dialog->findChild<QListWidget *>();
        list->setCurrentRow(1);
        // The current conventions are shown.
        if (!stats->exclude->isChecked() || !stats->interpolated->isChecked())
            return int(QDialog::Accepted); // makes the test fail below
        stats->include->click();
        list->setCurrentRow(2); // leaving the page writes it
        return int(QDialog::Rejected);
    });
    w.toolsPreferences();
    QCOMPARE(answers.dialogsRun(), 1);
    QCOMPARE(tabulonCompatibility().CalcQuartile, 1);
    // Has to come before the next computeStatistics(), which brings the figures up to date.
    QVERIFY(a->isStatisticsStale());
    a->computeStatistics(scratch);
    // The medians of the halves that share the 4: (2 + 3) / 2 = 2.5 and (5 + 6) / 2 = 5.5.
    QCOMPARE(a->lowerQuartile, 2.5);
    QCOMPARE(a->upperQuartile, 5.5);
    // Cancelled: nothing went to the settings.
    QVERIFY(!KvSettings().contains(QStringLiteral("Tbn/CalcQuartile")));
}

// The conventions belong to the program, not to a page, so they can be changed and stored with no
// page open. In contrast to the cancelled dialog above, accepting writes the settings key.
void TestPreferences::conventionsStoredWithoutAPage()
{
    TbnTest::StartedWindow started;
    Tabulon3 &w = started.w;
    w.deleteGraphic(w.graphicCollection()->currentGraphic());
    QVERIFY(!w.graphicCollection()->currentGraphic());
    TbnTest::DialogResponder answers;
    answers.setExecHandler([](QDialog *d) {
        auto *dialog = static_cast<KvTreeProperties *>(d);
        // Without a page the Axes page is there but cannot be used.
        if (pageOf<KvAxesPreferencesPage>(*dialog)->isEnabled())
            return int(QDialog::Rejected);
        // An early return above leaves the settings key absent, which reads as 0 and fails the
        // comparison with 1 at the end.
        auto *list = dialog->findChild<QListWidget *>();
        list->setCurrentRow(1);
        pageOf<TbnStatPreferencesPage>(*dialog)->discrete->click();
        // accept() performs the dialog's own OK work, including the storing. The returned code
        // alone only tells the caller how the dialog ended.
        d->accept();
        return int(QDialog::Accepted);
    });
    w.toolsPreferences();
    QCOMPARE(tabulonCompatibility().CalcPercentile, 1);
    QCOMPARE(KvSettings().value(QStringLiteral("Tbn/CalcPercentile")).toInt(), 1);
}

// The modified flag must follow real edits: opening and cancelling the dialog leaves it clear,
// while an edit written on leaving the page sets it even though the dialog is cancelled.
void TestPreferences::planeEditMarksThePageModified()
{
    TbnTest::StartedWindow started;
    Tabulon3 &w = started.w;
    auto *page = qobject_cast<TabulonWidget *>(w.graphicCollection()->currentGraphic());
    QVERIFY(page);
    // Starting up may have marked the page or the collection, so both flags are cleared to make
    // the later checks depend on the dialog alone.
    page->setModified(false);
    w.graphicCollection()->setModified(false);
    // A copy taken before any edit; a plane edit must leave the document's version tag as it was.
    const QString tag = page->document()->options.versionTag;
    TbnTest::DialogResponder answers;
    // Nothing edited: the page stays unmodified.
    answers.setExecHandler([](QDialog *) { return int(QDialog::Rejected); });
    w.toolsPreferences();
    QVERIFY(!w.graphicCollection()->isModified());
    // An arrow size edited, the page left, then Cancel: the edit stands and must be saved.
    answers.setExecHandler([](QDialog *d) {
        auto *dialog = static_cast<KvTreeProperties *>(d);
        // 17 lies within the accepted 0 to 30, so it arrives unchanged. The Axes page is current
        // when the dialog opens, and selecting row 1 is what leaves it and writes the value.
        pageOf<KvAxesPreferencesPage>(*dialog)->arrowSize->setText(QStringLiteral("17"));
        dialog->findChild<QListWidget *>()->setCurrentRow(1);
        return int(QDialog::Rejected);
    });
    w.toolsPreferences();
    QCOMPARE(page->document()->options.plane.xAxis.ArrowSize, 17);
    QVERIFY(w.graphicCollection()->isModified());
    QCOMPARE(page->document()->options.versionTag, tag);
}

// For x, 1 is below and 2 above; for y, 1 is left and 2 right. A 0 on either axis shows as both
// sides provided the other value is in range: 0,2 gives bothSides, but 0,5 checks nothing.
void TestPreferences::tickSideShown_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("button");
    QTest::newRow("0,0") << 0 << 0 << "bothSides";
    QTest::newRow("0,2") << 0 << 2 << "bothSides";
    QTest::newRow("1,0") << 1 << 0 << "bothSides";
    QTest::newRow("1,1") << 1 << 1 << "belowLeft";
    QTest::newRow("1,2") << 1 << 2 << "belowRight";
    QTest::newRow("2,1") << 2 << 1 << "aboveLeft";
    QTest::newRow("2,2") << 2 << 2 << "aboveRight";
    QTest::newRow("3,1 checks nothing") << 3 << 1 << "";
    QTest::newRow("0,5 checks nothing") << 0 << 5 << "";
}

void TestPreferences::tickSideShown()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, button);
    KvOptionPlane5 plane;
    plane.xAxis.TickStyle = x;
    plane.yAxis.TickStyle = y;
    KvAxesPreferencesPage page(&plane);
    page.belowLeft->setChecked(true); // a stale choice must not survive
    // Loading must be able to end with no button checked. An exclusive group normally ignores
    // setChecked(false) on its checked button, so clearing the stale choice takes more than that
    // call.
    page.updateWidgets();
    QString checked;
    // The names are joined, so two checked buttons would give a combined string that matches no
    // row, and none gives the empty string expected for out-of-range pairs.
    for (QRadioButton *b : page.findChildren<QRadioButton *>())
        if (b->isChecked())
            checked += b->objectName();
    QCOMPARE(checked, button);
    // Storing a page that shows nothing leaves the pair as it was.
    page.updateOptions();
    // Only the rows that show nothing are compared, because a shown pair may be normalised on
    // storing: 0,2 appears as bothSides and is stored as 0,0.
    if (button.isEmpty()) {
        QCOMPARE(plane.xAxis.TickStyle, x);
        QCOMPARE(plane.yAxis.TickStyle, y);
    }
}

// The reverse of the mapping above, with one canonical pair per button.
void TestPreferences::tickSideStored_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("both") << "bothSides" << 0 << 0;
    QTest::newRow("above right") << "aboveRight" << 2 << 2;
    QTest::newRow("above left: x above, y left") << "aboveLeft" << 2 << 1;
    QTest::newRow("below right") << "belowRight" << 1 << 2;
    QTest::newRow("below left") << "belowLeft" << 1 << 1;
}

void TestPreferences::tickSideStored()
{
    QFETCH(QString, button);
    QFETCH(int, x);
    QFETCH(int, y);
    KvOptionPlane5 plane;
    plane.xAxis.TickStyle = 0;
    // With x at 0 this is a mixed pair, so the "both" row proves that storing rewrites 0,2 to 0,0
    // and does not merely keep an already matching pair.
    plane.yAxis.TickStyle = 2; // shown as both sides
    KvAxesPreferencesPage page(&plane);
    page.updateWidgets();
    page.findChild<QRadioButton *>(button)->click();
    // On these pages update() stores the widgets into the options; it is not just QWidget's
    // repaint request, and the comparisons below depend on that.
    page.update();
    QCOMPARE(plane.xAxis.TickStyle, x);
    QCOMPARE(plane.yAxis.TickStyle, y);
}

// Text is read as a real number, truncated toward zero and then bounded: "-2.5" becomes -2 and
// then 0, "1e9" becomes 30. The upper bound is 30 for the axis sizes and 50 for the origin radius.
// A comma works as the decimal separator, and empty or unreadable text keeps the previous value.
void TestPreferences::sizesAndCopiesToY_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");
    // Previous values: origin 5, break width 7, break height 8, tick 6, arrow 9.
    QTest::newRow("arrow 12.9 truncates") << "arrowSize" << "12.9" << 12;
    QTest::newRow("arrow -2.5 truncates, then bounded") << "arrowSize" << "-2.5" << 0;
    QTest::newRow("arrow 1e9 bounded") << "arrowSize" << "1e9" << 30;
    QTest::newRow("arrow unreadable keeps") << "arrowSize" << "big" << 9;
    QTest::newRow("arrow empty keeps") << "arrowSize" << "" << 9;
    QTest::newRow("break width 20") << "breakWidth" << "20" << 20;
    QTest::newRow("break height 3,7 (comma)") << "breakHeight" << "3,7" << 3;
    QTest::newRow("tick 31 bounded") << "axisTickSize" << "31" << 30;
    QTest::newRow("origin 12") << "originRadius" << "12" << 12;
    QTest::newRow("origin 51 bounded") << "originRadius" << "51" << 50;
}

// The page edits the x axis, and storing copies its sizes and flags to the y axis, overwriting
// whatever y held.
void TestPreferences::sizesAndCopiesToY()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, stored);
    KvOptionPlane5 plane;
    plane.ShowOriginRadius = 5;
    plane.xAxis.BreakWidth = 7;
    plane.xAxis.BreakHeight = 8;
    plane.xAxis.AxisPipSize = 6;
    plane.xAxis.ArrowSize = 9;
    plane.xAxis.BlankUnderScale = true;
    plane.xAxis.LargeGrid = true;
    plane.xAxis.ExpandScaleForArrows = false;
    plane.xAxis.restrictGraphToGrid = true;
    // A y axis with other values of its own gets the x axis's.
    plane.yAxis.BreakWidth = 1;
    plane.yAxis.BreakHeight = 1;
    plane.yAxis.AxisPipSize = 1;
    plane.yAxis.ArrowSize = 1;
    plane.yAxis.BlankUnderScale = false;
    plane.yAxis.LargeGrid = false;
    plane.yAxis.ExpandScaleForArrows = true;
    plane.yAxis.restrictGraphToGrid = false;
    // Differs from both the x value 9 and the y value 1, so a copy that reached this axis too
    // would be noticed.
    plane.sAxis.ArrowSize = 3;
    KvAxesPreferencesPage page(&plane);
    page.updateWidgets();
    QCOMPARE(page.arrowSize->text(), QStringLiteral("9"));
    page.findChild<QLineEdit *>(field)->setText(text);
    page.update();
    // This array and the field names below must stay in the same order, since the index of the
    // name selects the value.
    const int values[] = {plane.ShowOriginRadius, plane.xAxis.BreakWidth, plane.xAxis.BreakHeight,
                          plane.xAxis.AxisPipSize, plane.xAxis.ArrowSize};
    const QStringList fields = {"originRadius", "breakWidth", "breakHeight", "axisTickSize", "arrowSize"};
    QCOMPARE(values[fields.indexOf(field)], stored);
    QCOMPARE(plane.yAxis.BreakWidth, plane.xAxis.BreakWidth);
    QCOMPARE(plane.yAxis.BreakHeight, plane.xAxis.BreakHeight);
    QCOMPARE(plane.yAxis.AxisPipSize, plane.xAxis.AxisPipSize);
    QCOMPARE(plane.yAxis.ArrowSize, plane.xAxis.ArrowSize);
    QVERIFY(plane.yAxis.BlankUnderScale && plane.yAxis.LargeGrid);
    QVERIFY(!plane.yAxis.ExpandScaleForArrows && plane.yAxis.restrictGraphToGrid);
    QCOMPARE(plane.sAxis.ArrowSize, 3); // the supplementary axis is not touched
}

// Checks both directions of the General page: collection values into the widgets, then changed
// widgets back into the collection and its pages.
void TestPreferences::generalPage()
{
    TabulonCollection pages;
    auto *one = new TabulonWidget(true, true, 1.0);
    auto *two = new TabulonWidget(true, true, 1.0);
    pages.addGraphic(one);
    pages.addGraphic(two);
    pages.setExportResolution(200); // allowed, but not listed
    pages.setCopyResolution(96);
    pages.setTransparentPNG(true);
    KvGeneralPreferencesPage page(&pages);
    QCOMPARE(page.copyResolution->count(), 8);
    // The label carries more than the number, so resolutions are looked up through the item data
    // and not through the text.
    QCOMPARE(page.copyResolution->itemText(3), QStringLiteral("220 (PowerPoint)"));
    page.updateWidgets();
    // An unlisted resolution is shown as no selection. Storing has to skip the combo box in that
    // state, because the data of a missing item converts to 0 and would replace the 200.
    QCOMPARE(page.exportResolution->currentIndex(), -1);
    QCOMPARE(page.copyResolution->currentData().toInt(), 96);
    QVERIFY(page.transparentPNG->isChecked());

    page.viewZoom->setCurrentIndex(page.viewZoom->findText(QStringLiteral("150%")));
    page.oleResolution->setCurrentIndex(page.oleResolution->findData(600));
    page.transparentPNG->setChecked(false);
    page.update();
    QCOMPARE(pages.exportResolution(), 200); // no item: the value stays
    QCOMPARE(pages.oleResolution(), 600);
    QVERIFY(!pages.transparentPNG());
    // The zoom is kept in the collection and also applied to the pages already in it, so both
    // pages are checked besides the collection.
    QCOMPARE(pages.zoom(), 1.5);
    QCOMPARE(one->zoom(), 1.5);
    QCOMPARE(two->zoom(), 1.5);
    QCOMPARE(page.exportResolution->currentIndex(), -1);
}

void TestPreferences::viewZoomHoldsFromTheStart_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<double>("zoom");
    QTest::newRow("100%") << "100%" << 1.0;
    QTest::newRow("125%") << "125%" << 1.25;
    QTest::newRow("250%") << "250%" << 2.5;
}

// The view zoom chosen in the preferences is the zoom of every page after the next
// start: the first page, a page added and the pages of a file opened; the page on the
// screen is drawn at it, and the preferences show it.
void TestPreferences::viewZoomHoldsFromTheStart()
{
    QFETCH(QString, choice);
    QFETCH(double, zoom);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString twoPages = dir.filePath(QStringLiteral("two.tnd"));
    // Makes General the current page (row 2) and returns it; used both to choose a zoom and to
    // read back the one shown.
    auto chooseGeneral = [](QDialog *d) {
        auto *dialog = static_cast<KvTreeProperties *>(d);
        dialog->findChild<QListWidget *>()->setCurrentRow(2);
        return pageOf<KvGeneralPreferencesPage>(*dialog);
    };
    {
        // The inner block ends the first window's life before the second is created, which stands
        // for quitting the program. Settings are cleared only before a data row, so the stored
        // zoom survives into the second window.
        TbnTest::StartedWindow first;
        first.w.newGraphic();
        QVERIFY(first.w.saveFile(twoPages)); // saved while pages drew at the default zoom
        TbnTest::DialogResponder answers;
        answers.setExecHandler([&](QDialog *d) {
            KvGeneralPreferencesPage *general = chooseGeneral(d);
            general->viewZoom->setCurrentIndex(general->viewZoom->findText(choice));
            d->accept();
            return int(QDialog::Accepted);
        });
        first.w.toolsPreferences();
        QCOMPARE(answers.dialogsRun(), 1);
        QCOMPARE(first.w.document()->pageAt(0)->zoom(), zoom);
    }

    // The program started again.
    TbnTest::StartedWindow again;
    Tabulon3 &w = again.w;
    TabulonCollection *pages = w.document();
    QCOMPARE(pages->count(), 1);
    QCOMPARE(pages->pageAt(0)->zoom(), zoom);
    w.resize(900, 700);
    w.show();
    // The page size is compared below, so the window has to be laid out and on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TabulonWidget *shown = w.panes()->currentPage();
    QCOMPARE(shown, pages->pageAt(0));
    QVERIFY(shown->isVisible() && shown->width() > 100 && shown->height() > 100);
    // The page is drawn into its rectangle scaled by the zoom.
    QCOMPARE(shown->pageRect().size(),
             QSize(int(shown->width() / zoom), int(shown->height() / zoom)));

    w.newGraphic();
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->pageAt(1)->zoom(), zoom);

    TbnTest::DialogResponder answers;
    // Set before the file is opened, so that a message box raised on the way is answered without
    // waiting for a user.
    answers.setDefaultMessageAnswer(QMessageBox::No);
    w.openFile(twoPages);
    // The count is 2 before and after: the two pages of the file replace the open ones rather than
    // being added to them. They take the preferred zoom although the file was saved before it was
    // chosen.
    QCOMPARE(pages->count(), 2);
    for (int i = 0; i < pages->count(); ++i)
        QCOMPARE(pages->pageAt(i)->zoom(), zoom);

    QString shownChoice;
    answers.setExecHandler([&](QDialog *d) {
        shownChoice = chooseGeneral(d)->viewZoom->currentText();
        return int(QDialog::Rejected);
    });
    w.toolsPreferences();
    QCOMPARE(shownChoice, choice);
}

// Confirming the reset restores the page options and the shared conventions, then leaves a file
// with the option groups alone; recent files, collection settings and custom colours go.
void TestPreferences::resetAnsweredOk()
{
    KvSettings settings;
    const QString path = settings.fileName();
    settings.setValue(QStringLiteral("recentFileList"), QStringList{QStringLiteral("/tmp/a.tnd")});
    settings.setValue(QStringLiteral("BaseDoc/copyResolution"), 600);
    settings.setValue(QStringLiteral("CustomColors/1/color"), QStringLiteral("#123456"));
    // Writes the keys to disk now, so the reset meets a file that really contains what it has to
    // remove.
    settings.sync();
    TabulonWidget page(true, true, 1.0);
    page.document()->options.title = QStringLiteral("Marks");
    page.document()->options.plane.ShowOriginRadius = 17;
    tabulonCompatibility().CalcQuartile = 2;
    Tbn3ResetPreferencesPage reset(&page, path);
    TbnTest::DialogResponder answers;
    // The answer must be queued before the click, because the click does not return until the
    // message box has been answered.
    answers.queueMessage(QMessageBox::Ok);
    reset.resetButton->click();
    QCOMPARE(answers.messages(), QStringList({"Reset All Options to Factory Defaults"}));
    // Factory values in the page, and only the option groups in the file.
    QCOMPARE(page.document()->options.plane.ShowOriginRadius, 5);
    QCOMPARE(tabulonCompatibility().CalcQuartile, 0);
    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.contains("[Tbn]"));
    QVERIFY(bytes.contains("DataSet"));
    QVERIFY(!bytes.contains("recentFileList"));
    QVERIFY(!bytes.contains("BaseDoc"));
    QVERIFY(!bytes.contains("CustomColors"));
    // The older settings object, which held these keys, is still alive. A new one must not find
    // them again, which the file bytes alone would not show.
    QVERIFY(!KvSettings().contains(QStringLiteral("recentFileList")));
    QVERIFY(!KvSettings().contains(QStringLiteral("CustomColors/1/color")));
}

// Cancel must change neither side: the file stays the same byte for byte and the page keeps 17
// rather than the factory 5.
void TestPreferences::resetCancelledLeavesTheFile()
{
    KvSettings settings;
    const QString path = settings.fileName();
    settings.setValue(QStringLiteral("recentFileList"), QStringList{QStringLiteral("/tmp/a.tnd")});
    settings.sync();
    const QByteArray before = fileBytes(path);
    TabulonWidget page(true, true, 1.0);
    page.document()->options.plane.ShowOriginRadius = 17;
    Tbn3ResetPreferencesPage reset(&page, path);
    TbnTest::DialogResponder answers;
    answers.queueMessage(QMessageBox::Cancel);
    reset.resetButton->click();
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(page.document()->options.plane.ShowOriginRadius, 17);
}

void TestPreferences::editConfigurationFile()
{
    KvSettings settings;
    // Any key will do; storing and syncing it makes the file exist, which the successful opening
    // below requires.
    settings.setValue(QStringLiteral("x"), 1);
    settings.sync();
    const QString path = settings.fileName();
    TbnTest::DialogResponder answers;
    {
        // The page is built without a graphic page, as editing the file needs only the path.
        Tbn3ResetPreferencesPage page(nullptr, path);
        answers.queueMessage(QMessageBox::Cancel);
        page.editConfigButton->click();
        QCOMPARE(catcher.urls.size(), 0);
        answers.queueMessage(QMessageBox::Ok);
        page.editConfigButton->click();
        QCOMPARE(catcher.urls, QList<QUrl>({QUrl::fromLocalFile(path)}));
    }
    catcher.urls.clear();
    // Neither a path that does not exist nor a directory may be handed to the desktop, even after
    // OK; only an existing regular file is.
    for (const QString &other : {path + QStringLiteral(".missing"), QFileInfo(path).absolutePath()}) {
        Tbn3ResetPreferencesPage page(nullptr, other);
        answers.queueMessage(QMessageBox::Ok);
        page.editConfigButton->click();
    }
    QCOMPARE(catcher.urls.size(), 0);
    QCOMPARE(answers.messages().last(),
             QStringLiteral("You should only edit the configuration file if requested by Wendrake Software"));
}

// Walks the whole dialog with a null current page. Reaching the end is most of the test, since the
// load, leave, reset and accept steps each have to cope with having no options to work on.
void TestPreferences::withoutACurrentPage()
{
    TabulonCollection pages;
    const QString path = KvSettings().fileName();
    TabulonPreferencesTree dialog(&pages, nullptr, path);
    QCOMPARE(dialog.pages().size(), 4);
    auto *list = dialog.findChild<QListWidget *>();
    // Every page visited and left, then OK: nothing to edit must not mean a crash.
    for (int i = 0; i < list->count(); ++i)
        list->setCurrentRow(i);
    TbnTest::DialogResponder answers;
    answers.queueMessage(QMessageBox::Ok);
    pageOf<Tbn3ResetPreferencesPage>(dialog)->resetButton->click();
    QVERIFY(fileBytes(path).contains("[Tbn]")); // re-created from scratch options
    // Returns to the Axes page, which has nothing to edit here, so that accept() runs with it as
    // the current page.
    list->setCurrentRow(0);
    dialog.accept();
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
