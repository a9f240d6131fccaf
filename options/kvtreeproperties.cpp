/*
 * Keeps a list of captions, a stack of pages and the record of the current page in step. addPage
 * enters a page in the stack, in pageList and, as an untyped address, in a list row. A change of
 * row reaches currentItemChanged, which resolves both rows through pageOfItem, stores the page
 * being left and loads the one being entered. The guarded pointers in pageList decide which pages
 * are still alive, so a row's address is compared but not followed.
 */
#include "kvtreeproperties.h"

#include "kvpropertiespage.h"
#include "kvutilities.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

KvTreeProperties::KvTreeProperties(bool showSetAsDefault, QWidget *parent)
    : QDialog(parent)
    , showSetAsDefault(showSetAsDefault)
{
    setObjectName(QStringLiteral("KvTreeProperties"));
    resize(421, 149);
    setSizeGripEnabled(true);
    setModal(false);
    setWindowTitle(tr("Dialog"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSizeConstraint(QLayout::SetNoConstraint);
    outer->addLayout(inner);
    auto *main = new QHBoxLayout;
    main->setObjectName(QStringLiteral("mainHorizontal"));
    inner->addLayout(main);

    tree = new QListWidget(this);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    tree->setMinimumWidth(150);
    tree->setMaximumWidth(250);
    tree->setAlternatingRowColors(false);
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    tree->setIconSize(dpiScaledSize(0, 0));
    main->addWidget(tree);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    main->addWidget(stackedWidget);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setSizeConstraint(QLayout::SetFixedSize);
    outer->addLayout(buttons);

    setAsDefaultButton = new QPushButton(tr("Set As Default"), this);
    setAsDefaultButton->setObjectName(QStringLiteral("setAsDefault"));
    buttons->addWidget(setAsDefaultButton);
    applyButton = new QPushButton(tr("Apply"), this);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    buttons->addWidget(applyButton);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addWidget(buttonBox);

    connect(tree, &QListWidget::currentItemChanged, this, &KvTreeProperties::currentItemChanged);
    connect(setAsDefaultButton, &QPushButton::clicked, this, &KvTreeProperties::setAsDefault);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &KvTreeProperties::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &KvTreeProperties::reject);

    // The button is always created and only hidden when not wanted, so the member can be used
    // without a null test. Its click reaches the subclass's setAsDefault through the virtual call.
    setAsDefaultButton->setVisible(showSetAsDefault);
    // Nothing is connected to Apply: pages already write back when they are left.
    applyButton->hide();
}

KvTreeProperties::~KvTreeProperties()
{
    // The list must not drive the page switch while the dialog is half destroyed.
    disconnect(tree, nullptr, this, nullptr);
    current = nullptr;
    // The list is emptied before the first page is deleted, so a lookup made during the deletions
    // finds no page. A page already deleted elsewhere has become null in the copy, and deleting
    // null does nothing.
    const QList<QPointer<KvPropertiesPage>> owned = pageList;
    pageList.clear();
    for (const QPointer<KvPropertiesPage> &page : owned)
        delete page.data();
}

int KvTreeProperties::addPage(const QString &caption, KvPropertiesPage *page)
{
    if (!page)
        return -1;
    stackedWidget->addWidget(page);
    // This raises the newest page without selecting its row or setting current. After the last
    // addPage the caller has to use setCurrentPage to bring list, stack and current together.
    stackedWidget->setCurrentWidget(page);
    pageList.append(page);
    auto *item = new QListWidgetItem(caption);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(page)));
    tree->addItem(item);
    return -1;
}

QList<KvPropertiesPage *> KvTreeProperties::pages() const
{
    QList<KvPropertiesPage *> list;
    for (const QPointer<KvPropertiesPage> &page : pageList)
        if (page)
            list.append(page.data());
    return list;
}

KvPropertiesPage *KvTreeProperties::pageOfItem(const QListWidgetItem *item) const
{
    if (!item)
        return nullptr;
    const QVariant data = item->data(Qt::UserRole);
    if (!data.canConvert<void *>())
        return nullptr;
    // The stored address may belong to a page that has since been deleted, so it must not be used
    // as an object before the search below has matched it.
    void *pointer = data.value<void *>();
    if (!pointer)
        return nullptr;
    // Only a live page of this dialog is ever called through a row.
    for (const QPointer<KvPropertiesPage> &page : pageList)
        if (page && static_cast<void *>(page.data()) == pointer)
            return page.data();
    return nullptr;
}

void KvTreeProperties::setCurrentPage(KvPropertiesPage *page)
{
    if (!page)
        return;
    // Selecting a different row runs currentItemChanged, which stores the old page and loads the
    // new one. If the row is already current no signal comes, and the explicit switch below is
    // what brings its page to the front.
    for (int row = 0; row < tree->count(); ++row)
        if (pageOfItem(tree->item(row)) == page)
            tree->setCurrentRow(row);
    if (stackedWidget->indexOf(page) >= 0)
        stackedWidget->setCurrentWidget(page);
    page->setDefaultFocus();
}

void KvTreeProperties::accept()
{
    // The current page is stored before QDialog::accept closes the dialog and signals it, so
    // listeners find the record complete.
    if (current)
        current->update();
    QDialog::accept();
}

void KvTreeProperties::currentItemChanged(QListWidgetItem *currentItem,
                                          QListWidgetItem *previousItem)
{
    // The page being left is stored first, so that the entered page loads values that already
    // include those edits.
    if (KvPropertiesPage *left = pageOfItem(previousItem))
        left->update();
    KvPropertiesPage *entered = pageOfItem(currentItem);
    if (entered) {
        stackedWidget->setCurrentWidget(entered);
        entered->updateWidgets();
    }
    current = entered;
}
