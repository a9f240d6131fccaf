#ifndef KVFORMPARTS_H
#define KVFORMPARTS_H

#include <QList>
#include <QString>

class QBoxLayout;
class QLayout;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// Small pieces of the option pages' forms. Layouts have spacing 6; a page's own layout
// and the layout inside a group box have margins 11, nested layouts none.

QVBoxLayout *kvPageLayout(QWidget *page, const QString &name);
// The tight spacing and margins of the layout inside an option group.
void kvGroupSpacing(QLayout *layout);
QVBoxLayout *kvGroupLayout(QGroupBox *group, const QString &name);
QGroupBox *kvGroupBox(QWidget *parent, const QString &name, const QString &title);
QCheckBox *kvCheckBox(QWidget *parent, const QString &name, const QString &text = QString());
// A radio button named name; the second form also adds it to layout.
QRadioButton *kvRadioButton(QWidget *parent, const QString &name, const QString &text);
QRadioButton *kvRadioButton(QWidget *group, QBoxLayout *layout, const QString &name,
                            const QString &text);
// Spacers that take what room is left: across (40 x 20) and down (20 x height).
QSpacerItem *kvHorizontalSpacer();
QSpacerItem *kvVerticalSpacer(int height);


#endif
