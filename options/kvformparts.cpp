/*
 * Creates the named controls, layouts and spacers that option forms are put together from. Widgets
 * belong to the parent passed in, while a spacer has no owner until the caller adds it to a
 * layout.
 */
#include "kvformparts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpacerItem>

void kvGroupSpacing(QLayout *layout)
{
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
}

// Installs the layout on the page, which should not have one yet: Qt refuses a second layout on
// the same widget.
QVBoxLayout *kvPageLayout(QWidget *page, const QString &name)
{
    auto *layout = new QVBoxLayout(page);
    layout->setObjectName(name);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    return layout;
}

// Shares the page's spacing and margins by delegation, so changing the numbers in kvPageLayout
// changes group boxes too.
QVBoxLayout *kvGroupLayout(QGroupBox *group, const QString &name)
{
    return kvPageLayout(group, name);
}

QGroupBox *kvGroupBox(QWidget *parent, const QString &name, const QString &title)
{
    auto *group = new QGroupBox(parent);
    group->setObjectName(name);
    group->setTitle(title);
    return group;
}

QCheckBox *kvCheckBox(QWidget *parent, const QString &name, const QString &text)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setText(text);
    return box;
}

QRadioButton *kvRadioButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The group is the button's parent and so decides which radio buttons exclude each other; layout
// only places it and may be null.
QRadioButton *kvRadioButton(QWidget *group, QBoxLayout *layout, const QString &name,
                            const QString &text)
{
    auto *button = new QRadioButton(group);
    button->setObjectName(name);
    button->setText(text);
    if (layout)
        layout->addWidget(button);
    return button;
}

QSpacerItem *kvHorizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem *kvVerticalSpacer(int height)
{
    return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Expanding);
}
