#ifndef KVPAGERANDICE_H
#define KVPAGERANDICE_H

#include "tbndatagenwizard.h"

namespace Ui {
class KvPageRandDice;
}

// The "Dice" page: sums of rolls of up to six dice, each with its own number of faces.
class KvPageRandDice : public TbnDataGenWizard
{
    Q_OBJECT
public:
    explicit KvPageRandDice(int column, QWidget *parent = nullptr);
    ~KvPageRandDice() override;

    QString getFormulaString() override;
    int getColumn() override;
    QString refusal() const override;

private:
    Ui::KvPageRandDice *ui;
};

#endif
