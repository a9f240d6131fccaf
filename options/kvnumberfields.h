#ifndef KVNUMBERFIELDS_H
#define KVNUMBERFIELDS_H

#include <QDoubleValidator>
#include <QSpinBox>

// The number fields that check what is typed as it is typed. Each takes the digits of
// every script (Arabic-Indic, Persian, ...) and either decimal mark, as the cells and the
// other option fields read them, in every locale.

// A decimal validator: the text is judged as its digits 0-9 with "." as the decimal
// point; the field keeps the text as it was typed.
class KvNumberValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    KvNumberValidator(double bottom, double top, int decimals, QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;
};

// A whole-number spin box. A typed number is written with the digits 0-9, as the box
// shows its values, whatever script it was typed in.
class KvSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit KvSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &position) const override;
};

#endif
