/*
 * Collects a trend equation, a cycle length, two slider strengths and a row count into one tsdgen
 * call with nine arguments. The equation list and its type numbers come from the bivariate page's
 * static helpers, so both pages offer the same equations. Choosing an equation runs updateWidgets
 * through a signal, which decides whether c can be edited.
 */
#include "kvpagerandtimeseries.h"
#include "ui_kvpagerandtimeseries.h"

#include "kvpagerandbivariate.h"
#include "tbnnumbertext.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>


KvPageRandTimeSeries::KvPageRandTimeSeries(int column, int regressionModel, QWidget *parent)
    : TbnDataGenWizard(parent)
    , ui(new Ui::KvPageRandTimeSeries)
{
    ui->setupUi(this);
    ui->a->setText(textWithDecimals("10"));
    ui->b->setText(textWithDecimals("0.1"));
    ui->c->setText(textWithDecimals("0.1"));
    ui->cycleLength->setText(textWithDecimals("4"));
    ui->numTrials->setText(textWithDecimals("30"));

    fillColumnCombo(ui->columnReference, column);
    KvPageRandBivariate::fillRegressionCombo(ui->regression, "KvPageRandTimeSeries");
    connect(ui->regression, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KvPageRandTimeSeries::updateWidgets);
    // setCurrentIndex signals only when the index changes, so c gets its state here in case the
    // wanted equation is already the current one. For that signal to arrive, the connection must
    // already be made.
    ui->c->setEnabled(false);
    // An unknown model makes findData return -1, which leaves the box without a current equation.
    ui->regression->setCurrentIndex(ui->regression->findData(regressionModel, Qt::UserRole,
                                                             Qt::MatchExactly));
}

KvPageRandTimeSeries::~KvPageRandTimeSeries()
{
    delete ui;
}

QString KvPageRandTimeSeries::sliderFraction(int value)
{
    // Dividing by 100.0 avoids integer division, which would turn 50 into 0.
    return formatNumber(value / 100.0, 2);
}

void KvPageRandTimeSeries::updateWidgets()
{
    ui->c->setEnabled(KvPageRandBivariate::isQuadratic(ui->regression));
}

int KvPageRandTimeSeries::getColumn()
{
    return ui->columnReference->currentIndex();
}

QString KvPageRandTimeSeries::getFormulaString()
{
    const QString s = argumentSeparator();
    // The eighth argument is read as 0 and changes nothing.
    const QString constant(38, QLatin1Char('0'));
    // The argument order is fixed by position, so c is sent even while its box is disabled. The
    // defaults begin the call as tsdgen(4,10,0.1,0.1, with a comma separator.
    return QStringLiteral("tsdgen(") + formulaNumber(ui->cycleLength->text()) + s
        + formulaNumber(ui->a->text()) + s + formulaNumber(ui->b->text()) + s
        + formulaNumber(ui->c->text()) + s
        + formatNumber(KvPageRandBivariate::regressionType(ui->regression)) + s
        + sliderFraction(ui->noise->value()) + s + sliderFraction(ui->volatility->value()) + s
        + constant + s + formulaNumber(ui->numTrials->text()) + QStringLiteral(")");
}

QString KvPageRandTimeSeries::refusal() const
{
    QString why = TbnDataGenWizard::refusal();
    if (!why.isEmpty())
        return why;
    why = refuseConstantEquation(KvPageRandBivariate::regressionType(ui->regression),
                                 tr("With this equation the trend, and with it the whole series, would be flat"));
    if (!why.isEmpty())
        return why;
    // One offset per position of the cycle, within the rows of a column.
    const double cycle = fieldNumber("cycleLength");
    // Asking for the valid case and negating it also refuses a NaN, for which each comparison is
    // false. A length of 4 passes; 4.5 differs from its floor and is refused.
    if (!(cycle == std::floor(cycle) && cycle >= 1 && cycle <= MostValues))
        return tr("The field \"%1\" holds %2, but the cycle length must be a whole number from 1 to %3.")
            .arg(fieldLabel("cycleLength"), ui->cycleLength->text().trimmed(), formatNumber(MostValues));
    return QString();
}
