#ifndef TBNFORMWIDGETS_H
#define TBNFORMWIDGETS_H

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace TbnTest {

// The child of a form with the given object name; a missing one is named in the log,
// so that a renamed control shows up as such rather than as a null dereference.
template <class T>
T *child(QWidget *page, const char *name)
{
    T *found = page->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// The text a control shows: a group's title, a label's, button's or edit's text.
inline QString shownText(QObject *object)
{
    if (auto *group = qobject_cast<QGroupBox *>(object))
        return group->title();
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return edit->text();
    return QString();
}

// Clicks a check box or radio button on its indicator: a button wider than its text
// takes no click beyond the text.
inline void clickButton(QAbstractButton *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

} // namespace TbnTest

#endif
