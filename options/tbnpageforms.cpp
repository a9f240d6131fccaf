#include "tbnpageforms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace TbnPageForms {

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QRadioButton *radioButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

void checkOneOf(std::initializer_list<QRadioButton *> buttons, int value)
{
    int index = 0;
    for (QRadioButton *button : buttons) {
        // An auto-exclusive button refuses to be unchecked while it is the checked one;
        // a stored value that no button stands for must show none.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(index == value);
        button->setAutoExclusive(exclusive);
        ++index;
    }
}

int checkedOneOf(std::initializer_list<QRadioButton *> buttons, int keep)
{
    int index = 0;
    for (QRadioButton *button : buttons) {
        if (button->isChecked())
            return index;
        ++index;
    }
    return keep;
}

} // namespace TbnPageForms
