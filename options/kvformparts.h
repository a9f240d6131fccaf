#ifndef KVFORMPARTS_H
#define KVFORMPARTS_H

#include <QList>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// Small pieces of the option pages' forms. Layouts have spacing 6; a page's own layout
// and the layout inside a group box have margins 11, nested layouts none.

QVBoxLayout *kvPageLayout(QWidget *page, const QString &name);
QVBoxLayout *kvGroupLayout(QGroupBox *group, const QString &name);
QGroupBox *kvGroupBox(QWidget *parent, const QString &name, const QString &title);
QCheckBox *kvCheckBox(QWidget *parent, const QString &name, const QString &text);
// A radio button in group, added to layout.
QRadioButton *kvRadioButton(QWidget *group, QBoxLayout *layout, const QString &name,
                            const QString &text);
// Spacers that take what room is left: across (40 x 20) and down (20 x height).
QSpacerItem *kvHorizontalSpacer();
QSpacerItem *kvVerticalSpacer(int height);

// A group of exclusive radio buttons that stands for the values 0, 1, 2 ... in order.

// Checks the button of value and unchecks every other one, so that a value no button
// stands for shows none checked. (An exclusive button that is checked ignores a plain
// setChecked(false).)
void kvCheckRadioValue(const QList<QRadioButton *> &buttons, int value);

// The value of the checked button; keep when none is checked, so that a stored value
// the group cannot show survives a visit of its page.
int kvCheckedRadioValue(const QList<QRadioButton *> &buttons, int keep);

#endif
