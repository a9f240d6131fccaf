#ifndef KVPAGERANDTIMESERIES_H
#define KVPAGERANDTIMESERIES_H

#include "tbndatagenwizard.h"

namespace Ui {
class KvPageRandTimeSeries;
}

// The "Time Series Data" page: a trend that follows a regression equation, a repeating
// cycle and random noise, in one column.
class KvPageRandTimeSeries : public TbnDataGenWizard
{
    Q_OBJECT
public:
    KvPageRandTimeSeries(int column, int regressionModel, QWidget *parent = nullptr);
    ~KvPageRandTimeSeries() override;

    QString getFormulaString() override;
    int getColumn() override;
    QString refusal() const override;

    // A slider's value as the fraction the formula takes: 50 gives "0.5", 99 "0.99".
    static QString sliderFraction(int value);

public slots:
    // c is editable only for the quadratic equation.
    void updateWidgets() override;

private:
    Ui::KvPageRandTimeSeries *ui;
};

#endif
