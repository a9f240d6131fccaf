/*
 * Makes a line edit with a starting text and an object name, owned by its parent.
 */
#include "tbnpageforms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace TbnPageForms {

QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace TbnPageForms
