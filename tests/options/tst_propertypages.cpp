/*
 * Pins down how the property dialog drives its pages: when a page is filled from its record, when
 * it writes back, when it gets the focus and when it is freed. Most tests build a TestDialog, fill
 * it through addThree, move between pages by list row or by setCurrentPage, and then compare the
 * shared log and the int records with what is expected. The log gives the order of the calls, and
 * the records show whether an edit really landed. Pages write to the log even while being
 * destroyed, so the log belongs to the test object, which outlives the dialogs.
 */
#include <QtTest>

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "kvpropertiespage.h"
#include "kvtreeproperties.h"

namespace {

// A page that edits one int and logs every call of the page protocol.
class SpyPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    // Both pointers are borrowed. The log has to outlive the page, because the destructor still
    // appends to it.
    SpyPage(const QString &name, int *record, QStringList *log, QWidget *parent = nullptr)
        : KvPropertiesPage(parent), name(name), record(record), log(log)
    {
    }
    ~SpyPage() override { log->append(name + QLatin1String(":deleted")); }

    // Copies control to record, the opposite way from updateWidgets. With a record of 1 and shown
    // set to 10, the record is 10 afterwards.
    void update() override
    {
        log->append(name + QLatin1String(":update"));
        *record = shown;
    }
    void updateWidgets() override
    {
        log->append(name + QLatin1String(":updateWidgets"));
        shown = *record;
    }
    void setDefaultFocus() override { log->append(name + QLatin1String(":setDefaultFocus")); }

    QString name;
    int *record;
    QStringList *log;
    // Starts at 0 rather than at the record's value, so a write-back before the first fill would
    // show up as a 0 in the record.
    int shown = 0; // the page's "control"
};

// Hands out the inherited list, so that tests can pick rows as a user would, and counts the calls
// that reach setAsDefault.
class TestDialog : public KvTreeProperties
{
    Q_OBJECT
public:
    explicit TestDialog(bool showSetAsDefault = true)
        : KvTreeProperties(showSetAsDefault)
    {
    }
    void setAsDefault() override { ++defaults; }
    QListWidget *list() const { return tree; }
    int defaults = 0;
};

} // namespace

class TstPropertyPages : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void form();
    void heading();
    void baseProtocol();
    void addPageRows();
    void switchOrder();
    void reselectCurrentPage();
    void cancelKeepsLeftPages();
    void cancelAtOnce();
    void okWithoutCurrentPage();
    void okWritesCurrentPage();
    void buttons();
    void rowWithoutPage();
    void pageWithoutRow();
    void pagesFreedOnce();
    void pageDeletedBeforeDialog();
    void listWidthBounds_data();
    void listWidthBounds();

private:
    void addThree(TestDialog &dialog);
    QStringList log;
    int recordA = 0, recordB = 0, recordC = 0;
    // Set anew by addThree and not owned here. They are valid only as long as the dialog that was
    // filled last.
    SpyPage *a = nullptr, *b = nullptr, *c = nullptr;
};

// Qt Test calls this before each test function, so no log line or record value carries over from
// one to the next.
void TstPropertyPages::init()
{
    log.clear();
    // Three different values, so that a write to the wrong record cannot pass unnoticed.
    recordA = 1;
    recordB = 2;
    recordC = 3;
}

// Adds the pages as rows 0, 1 and 2. The tests use these row numbers directly, so the order
// matters.
void TstPropertyPages::addThree(TestDialog &dialog)
{
    a = new SpyPage(QStringLiteral("A"), &recordA, &log);
    // B gets the dialog as its parent up front while A and C have none. The dialog has to cope
    // with both, and pagesFreedOnce checks that each is deleted once.
    b = new SpyPage(QStringLiteral("B"), &recordB, &log, &dialog);
    c = new SpyPage(QStringLiteral("C"), &recordC, &log);
    dialog.addPage(QStringLiteral("Page A"), a);
    dialog.addPage(QStringLiteral("Page B"), b);
    dialog.addPage(QStringLiteral("Page C"), c);
}

void TstPropertyPages::form()
{
    TestDialog dialog(false);
    QCOMPARE(dialog.objectName(), QStringLiteral("KvTreeProperties"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QVERIFY(dialog.isSizeGripEnabled());
    QVERIFY(!dialog.isModal());
    // Read before show(), so this is the size set at construction and not one the window system
    // chose.
    QCOMPARE(dialog.size(), QSize(421, 149));

    auto *tree = dialog.findChild<QListWidget *>(QStringLiteral("tree"));
    QVERIFY(tree);
    QCOMPARE(tree->minimumWidth(), 150);
    QCOMPARE(tree->maximumWidth(), 250);
    QCOMPARE(tree->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    QCOMPARE(tree->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QVERIFY(!tree->alternatingRowColors());
    QCOMPARE(tree->verticalScrollMode(), QAbstractItemView::ScrollPerItem);

    auto *stack = dialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QVERIFY(stack);
    // A QStackedWidget reports index -1 while it holds no widget.
    QCOMPARE(stack->currentIndex(), -1);

    auto *setAsDefault = dialog.findChild<QPushButton *>(QStringLiteral("setAsDefault"));
    auto *apply = dialog.findChild<QPushButton *>(QStringLiteral("applyButton"));
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(setAsDefault && apply && box);
    QCOMPARE(setAsDefault->text(), QStringLiteral("Set As Default"));
    QCOMPARE(apply->text(), QStringLiteral("Apply"));
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box->orientation(), Qt::Horizontal);
    for (const char *layout : {"verticalLayout_2", "verticalLayout", "mainHorizontal",
                               "horizontalLayout_2"})
        QVERIFY2(dialog.findChild<QLayout *>(QLatin1String(layout)), layout);

    // isVisible() is false for every child of a window that is not shown, so without this the two
    // checks below would pass whatever the flag does.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!setAsDefault->isVisible()); // the flag was false
    QVERIFY(!apply->isVisible());        // nothing is connected to it anywhere

    // The same check with the flag turned round. It shows that the flag decides about Set As
    // Default, while Apply stays hidden either way.
    TestDialog withDefault(true);
    withDefault.show();
    QVERIFY(QTest::qWaitForWindowExposed(&withDefault));
    QVERIFY(withDefault.findChild<QPushButton *>(QStringLiteral("setAsDefault"))->isVisible());
    QVERIFY(!withDefault.findChild<QPushButton *>(QStringLiteral("applyButton"))->isVisible());
}

void TstPropertyPages::heading()
{
    KvPropertyHeadingPage page;
    QVERIFY(page.isHeadingPage());
    QCOMPARE(page.objectName(), QStringLiteral("KvPropertyHeadingPage"));
    QCOMPARE(page.windowTitle(), QStringLiteral("KvPropertyHeadingPage"));
    QCOMPARE(page.heading, page.findChild<QLabel *>(QStringLiteral("heading")));
    QCOMPARE(page.message, page.findChild<QLabel *>(QStringLiteral("message")));
    QCOMPARE(page.heading->text(), QStringLiteral("Heading"));
    QCOMPARE(page.message->text(), QStringLiteral("Message"));
    QVERIFY(page.heading->font().bold());
    QCOMPARE(page.heading->font().pointSize(), 14);
    QCOMPARE(page.heading->font().family(), QStringLiteral("Arial"));
    QVERIFY(page.heading->wordWrap() && page.message->wordWrap());
    QCOMPARE(page.message->alignment(), Qt::AlignLeft | Qt::AlignTop);
    auto *layout = page.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout"));
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 6);

    // Leaving a heading page is harmless: its protocol changes nothing.
    page.heading->setText(QStringLiteral("Discrete"));
    page.update();
    page.updateDefaults();
    page.updateWidgets();
    page.setDefaultFocus();
    QCOMPARE(page.heading->text(), QStringLiteral("Discrete"));
}

void TstPropertyPages::baseProtocol()
{
    // A page with a parent has to be an embedded widget. As a window of its own it could not sit
    // in the dialog's stack.
    QWidget holder;
    KvPropertiesPage base(&holder);
    QVERIFY(!base.isHeadingPage());
    QVERIFY(!base.isWindow());
    QCOMPARE(base.windowType(), Qt::Widget);

    // updateDefaults goes through the page's own update.
    SpyPage spy(QStringLiteral("S"), &recordA, &log);
    // The record holds 1 from init(), so 42 can only arrive there if updateDefaults ends up in the
    // overridden update.
    spy.shown = 42;
    spy.updateDefaults();
    QCOMPARE(log, QStringList{QStringLiteral("S:update")});
    QCOMPARE(recordA, 42);
}

void TstPropertyPages::addPageRows()
{
    TestDialog dialog;
    addThree(dialog);
    QListWidget *tree = dialog.list();
    QCOMPARE(tree->count(), 3);
    const QList<SpyPage *> expected{a, b, c};
    for (int row = 0; row < 3; ++row) {
        QListWidgetItem *item = tree->item(row);
        // Row 1 gives 'A' + 1, which is 'B', so the expected text is "Page B".
        QCOMPARE(item->text(), QStringLiteral("Page %1").arg(QChar('A' + row)));
        // The row carries its page as a plain void pointer, and pageOfItem has to lead from there
        // back to the same page.
        QCOMPARE(item->data(Qt::UserRole).value<void *>(), static_cast<void *>(expected[row]));
        QCOMPARE(dialog.pageOfItem(item), expected[row]);
    }
    // Left alone, a QStackedWidget keeps the first widget added as current, which would be A.
    // Finding C shows that adding a page also moves the stack.
    auto *stack = dialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QCOMPARE(stack->count(), 3);
    // Until a page is chosen the stack shows the page added last and no row is current.
    QCOMPARE(stack->currentWidget(), c);
    QCOMPARE(tree->currentRow(), -1);
    // The visible widget is therefore no sign of the current page: C is on top, yet no page is
    // current.
    QVERIFY(!dialog.currentPage());
    QVERIFY(log.isEmpty()); // adding fills nothing
    QCOMPARE(dialog.pages().size(), 3);
}

// The page being left writes back before the new one is filled. In the other order, a new page
// that shows the same data would be filled with values from before the edit.
void TstPropertyPages::switchOrder()
{
    TestDialog dialog;
    addThree(dialog);
    auto *stack = dialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));

    dialog.setCurrentPage(b);
    // No page was current before, so there is nothing to write back and the log starts with the
    // fill.
    QCOMPARE(log, (QStringList{"B:updateWidgets", "B:setDefaultFocus"}));
    QCOMPARE(dialog.currentPage(), b);
    QCOMPARE(stack->currentWidget(), b);
    QCOMPARE(dialog.list()->currentRow(), 1);

    log.clear();
    // Choosing a row fills the page but does not move the focus into it. Only setCurrentPage adds
    // that call.
    dialog.list()->setCurrentRow(0); // the user picks row A
    QCOMPARE(log, (QStringList{"B:update", "A:updateWidgets"}));
    QCOMPARE(dialog.currentPage(), a);
    QCOMPARE(stack->currentWidget(), a);

    log.clear();
    dialog.setCurrentPage(c);
    QCOMPARE(log, (QStringList{"A:update", "C:updateWidgets", "C:setDefaultFocus"}));
    QCOMPARE(dialog.currentPage(), c);
}

// Asking for the current page again only sets the focus. A refill here would replace edits that
// are not written yet.
void TstPropertyPages::reselectCurrentPage()
{
    TestDialog dialog;
    addThree(dialog);
    dialog.setCurrentPage(a);
    log.clear();
    dialog.setCurrentPage(a);
    QCOMPARE(log, QStringList{"A:setDefaultFocus"});
    log.clear();
    // A null page is ignored and A stays current.
    dialog.setCurrentPage(nullptr);
    QVERIFY(log.isEmpty());
    QCOMPARE(dialog.currentPage(), a);
}

// Leaving a page writes its edits at once, and Cancel does not take them back. Only the page still
// open loses its edit: A's 10 stays in the record, while B's 20 never gets there and recordB
// remains 2.
void TstPropertyPages::cancelKeepsLeftPages()
{
    TestDialog dialog;
    addThree(dialog);
    dialog.setCurrentPage(a);
    a->shown = 10;               // edit on A
    dialog.list()->setCurrentRow(1);
    b->shown = 20;               // edit on B, never left
    dialog.reject();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(recordA, 10);
    QCOMPARE(recordB, 2);
    QCOMPARE(recordC, 3);
}

void TstPropertyPages::cancelAtOnce()
{
    TestDialog dialog;
    addThree(dialog);
    dialog.setCurrentPage(a);
    a->shown = 99;
    log.clear();
    // Goes through the real button rather than reject(), so the connection is tested as well.
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(log.isEmpty());
    QCOMPARE(recordA, 1);
}

// C lies on top of the stack with 77 in its control, but no page is current. OK must go by the
// current page and not by the visible one, so recordC keeps its 3.
void TstPropertyPages::okWithoutCurrentPage()
{
    TestDialog dialog;
    addThree(dialog);
    c->shown = 77;
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(log.isEmpty());
    QCOMPARE(recordC, 3);
}

void TstPropertyPages::okWritesCurrentPage()
{
    TestDialog dialog;
    addThree(dialog);
    dialog.setCurrentPage(c);
    c->shown = 33;
    log.clear();
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(log, QStringList{"C:update"});
    QCOMPARE(recordC, 33);
    QCOMPARE(recordA, 1);
}

void TstPropertyPages::buttons()
{
    TestDialog dialog(true);
    addThree(dialog);
    // click() works on an enabled button even if it is not on screen, so this dialog need not be
    // shown.
    dialog.findChild<QPushButton *>(QStringLiteral("setAsDefault"))->click();
    QCOMPARE(dialog.defaults, 1);
    dialog.findChild<QPushButton *>(QStringLiteral("applyButton"))->click();
    QVERIFY(log.isEmpty()); // Apply does nothing
}

void TstPropertyPages::rowWithoutPage()
{
    TestDialog dialog;
    addThree(dialog);
    dialog.setCurrentPage(a);
    a->shown = 5;
    // A row added behind the dialog's back, carrying no page: another type of data,
    // and a pointer that is no page of the dialog.
    auto *stray = new QListWidgetItem(QStringLiteral("Stray"));
    // An int where the dialog keeps a pointer. It has to be taken for no page.
    stray->setData(Qt::UserRole, 12345);
    dialog.list()->addItem(stray);
    int notAPage = 0;
    auto *foreign = new QListWidgetItem(QStringLiteral("Foreign"));
    // The right type of data, but the address of a plain int. It must be compared with the known
    // pages and not be used as one.
    foreign->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(&notAPage)));
    dialog.list()->addItem(foreign);
    QVERIFY(!dialog.pageOfItem(stray));
    QVERIFY(!dialog.pageOfItem(foreign));

    log.clear();
    dialog.list()->setCurrentItem(stray);
    QCOMPARE(log, QStringList{"A:update"}); // the page left still writes back
    QCOMPARE(recordA, 5);
    QVERIFY(!dialog.currentPage());
    // Going from one row without a page to another logs nothing. The step to row 2 then fills C
    // without a write-back, because no page was current.
    dialog.list()->setCurrentItem(foreign);
    dialog.list()->setCurrentRow(2);
    QCOMPARE(log, (QStringList{"A:update", "C:updateWidgets"}));
    QCOMPARE(dialog.currentPage(), c);
}

// A page that was never added still gets its focus call, but it does not become current. A stays
// selected and is not written back.
void TstPropertyPages::pageWithoutRow()
{
    TestDialog dialog;
    addThree(dialog);
    dialog.setCurrentPage(a);
    int recordD = 4;
    SpyPage d(QStringLiteral("D"), &recordD, &log);
    log.clear();
    dialog.setCurrentPage(&d);
    QCOMPARE(log, QStringList{"D:setDefaultFocus"});
    QCOMPARE(dialog.currentPage(), a);
    QCOMPARE(dialog.list()->currentRow(), 0);
}

void TstPropertyPages::pagesFreedOnce()
{
    auto *dialog = new TestDialog;
    addThree(*dialog);
    auto *heading = new KvPropertyHeadingPage;
    dialog->addPage(QStringLiteral("Heading"), heading);
    // The heading page is not a SpyPage and leaves no line in the log, so its destruction is
    // counted by signal.
    QSignalSpy headingGone(heading, &QObject::destroyed);
    dialog->setCurrentPage(b);
    dialog->list()->setCurrentRow(3);
    log.clear();
    delete dialog; // ASan reports a page freed twice
    QCOMPARE(log.count(QStringLiteral("A:deleted")), 1);
    QCOMPARE(log.count(QStringLiteral("B:deleted")), 1);
    QCOMPARE(log.count(QStringLiteral("C:deleted")), 1);
    QCOMPARE(headingGone.count(), 1);
    // Tearing down runs no page protocol.
    QCOMPARE(log.filter(QStringLiteral(":update")).size(), 0);
}

// The dialog owns its pages but must allow for one being deleted earlier. Row 1 then acts like a
// row without a page, and the remaining rows keep their numbers.
void TstPropertyPages::pageDeletedBeforeDialog()
{
    auto *dialog = new TestDialog;
    addThree(*dialog);
    dialog->setCurrentPage(a);
    delete b; // the row stays, its page is gone
    QCOMPARE(dialog->pages().size(), 2);
    // Also drops the B:deleted line written by the delete above, so the count of 0 at the end
    // means that the dialog does not delete B again.
    log.clear();
    dialog->list()->setCurrentRow(1);
    QCOMPARE(log, QStringList{"A:update"});
    QVERIFY(!dialog->currentPage());
    dialog->list()->setCurrentRow(2);
    QCOMPARE(log, (QStringList{"A:update", "C:updateWidgets"}));
    delete dialog;
    QCOMPARE(log.count(QStringLiteral("B:deleted")), 0);
    QCOMPARE(log.count(QStringLiteral("C:deleted")), 1);
}

void TstPropertyPages::listWidthBounds_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("short") << QStringLiteral("A");
    // 300 wide letters ask for far more than the upper bound, while the single letter of the other
    // row tests the lower one.
    QTest::newRow("long") << QString(300, QLatin1Char('W'));
}

void TstPropertyPages::listWidthBounds()
{
    QFETCH(QString, caption);
    TestDialog dialog;
    int record = 0;
    dialog.addPage(caption, new SpyPage(QStringLiteral("P"), &record, &log));
    // Wide enough for the list to grow past 250 if nothing held it back.
    dialog.resize(900, 400);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const int width = dialog.list()->width();
    QVERIFY2(width >= 150 && width <= 250, qPrintable(QString::number(width)));
}

// Supplies a main() with the application object that widgets need. The moc file is included below
// because classes in this .cpp use Q_OBJECT.
QTEST_MAIN(TstPropertyPages)
#include "tst_propertypages.moc"
