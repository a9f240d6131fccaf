#include "kvnumberfields.h"

#include "tbnnumbertext.h"

namespace {

// The typed text in the digits 0-9 with "." for either decimal mark, and the position
// that stood after the same characters in it.
QString plainNumberText(const QString &typed, int &position)
{
    position = latinNumberText(typed.left(position)).size();
    QString plain = latinNumberText(typed);
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    return plain;
}

} // namespace

KvNumberValidator::KvNumberValidator(double bottom, double top, int decimals, QObject *parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    // The plain text is judged by the C locale's rules: no digits and marks of its own.
    setLocale(QLocale::c());
}

QValidator::State KvNumberValidator::validate(QString &input, int &position) const
{
    int at = position;
    QString plain = plainNumberText(input, at);
    return QDoubleValidator::validate(plain, at);
}

KvSpinBox::KvSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    // Its values are shown as the program writes every number: digits 0-9, no group
    // separators.
    setLocale(QLocale::c());
}

QValidator::State KvSpinBox::validate(QString &input, int &position) const
{
    // The digits are rewritten in the field itself: the box shows what it holds.
    input = plainNumberText(input, position);
    return QSpinBox::validate(input, position);
}
