#ifndef KVPAGERANDBIVARIATE_H
#define KVPAGERANDBIVARIATE_H

#include "tbndatagenwizard.h"

class QComboBox;

// A default of a generator box as its text, a decimal point written in the system's own
// form: the formula reader of a comma locale would cut "0.1" at the ".".
QString textWithDecimals(const char *text);

namespace Ui {
class KvPageRandBivariate;
}

// The "Bivariate Data" page: x values in a range and y values that follow a regression
// equation with a chosen strength of correlation. Its formula goes into the x column;
// the y column's index travels inside the formula as the first argument.
class KvPageRandBivariate : public TbnDataGenWizard
{
    Q_OBJECT
public:
    KvPageRandBivariate(int column, int regressionModel, QWidget *parent = nullptr);
    ~KvPageRandBivariate() override;

    QString getFormulaString() override;
    int getColumn() override;
    QString refusal() const override;

    // The seven regression equations with their regression type as item data, their
    // texts translated in the page's context.
    static void fillRegressionCombo(QComboBox *combo, const char *context);
    // Whether the combo's current equation is the quadratic one (the only one with c).
    static bool isQuadratic(const QComboBox *combo);
    // The regression type of the current item; 0 with none.
    static int regressionType(const QComboBox *combo);

public slots:
    // c is editable only for the quadratic equation.
    void updateWidgets() override;

private:
    Ui::KvPageRandBivariate *ui;
};

#endif
