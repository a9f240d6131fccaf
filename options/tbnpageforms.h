#ifndef TBNPAGEFORMS_H
#define TBNPAGEFORMS_H

#include <QString>
#include <initializer_list>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// Small pieces that the option pages build their forms from.
namespace TbnPageForms {

// A box layout named name, installed on owner (or free, for nesting, when owner is null),
// with the given spacing and margins on every side.
template <class Layout>
Layout *boxLayout(QWidget *owner, const char *name, int spacing = 6, int margin = 11)
{
    auto *layout = owner ? new Layout(owner) : new Layout;
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &text);


} // namespace TbnPageForms

#endif
