#ifndef KVDATAGENERATORDLG_H
#define KVDATAGENERATORDLG_H

#include "kvtreeproperties.h"

#include <QString>

class TbnDataGenWizard;

// The data generator dialog: heading pages and random-data pages in a list beside a
// stack. Each random-data page builds a formula and names a target column; the data
// table evaluates the formula once into that column. Built for one use.
class KvDataGeneratorDlg : public KvTreeProperties
{
    Q_OBJECT
public:
    // Which page is shown first.
    enum StartMode { StartDistribution = 0, StartBivariate = 1, StartTimeSeries = 2, StartDice = 3 };

    // column: the target column proposed to every page (0..25, -1 for none); model: the
    // regression model of the current data series, for the bivariate and time-series
    // pages.
    KvDataGeneratorDlg(int startMode, int column, int regressionModel, QWidget *parent = nullptr);

    // Why the current page's fields make no request; "" when they do or when no
    // random-data page is current.
    QString refusal() const;

public slots:
    // OK: a page whose fields make no request says why and stays open.
    void accept() override;
    void setAsDefault() override;
    // The current page's formula; "" when no random-data page is current.
    QString getFormulaString();
    // The current page's target column; -1 when no random-data page is current.
    int getColumn();

private:
    TbnDataGenWizard *currentGenerator() const;
};

#endif
