/*
 * Builds a tree of random-data pages grouped under headings and passes the questions asked of the
 * dialog on to whichever page is current. The constructor adds the pages and picks the first one
 * shown. After that, refusal(), getFormulaString() and getColumn() each go through
 * currentGenerator(), so they always describe the page selected at the moment of the call. OK
 * closes the dialog only when refusal() is empty, and the formula and column are then read from
 * that same page.
 */
#include "kvdatageneratordlg.h"

#include "kvdialogseam.h"
#include "kvpagerandbivariate.h"
#include "kvpagerandice.h"
#include "kvpagerandistributions.h"
#include "kvpagerandtimeseries.h"
#include "kvpropertiespage.h"
#include "tbnconstants.h"
#include "tbndatagenwizard.h"

#include <QLabel>
#include <QPushButton>

KvDataGeneratorDlg::KvDataGeneratorDlg(int startMode, int column, int regressionModel,
                                       QWidget *parent)
    : KvTreeProperties(false, parent)
{
    // The dialog changes no data itself, it only hands out a formula and a column, so there is
    // nothing to apply while it is open.
    applyButton->hide();
    setWindowTitle(tr("Data Generators"));
    setMinimumSize(700, 500);

    auto heading = [this](const QString &title, const QString &message) {
        auto *page = new KvPropertyHeadingPage(this);
        page->heading->setText(title);
        page->message->setText(message);
        addPage(title, page);
    };

    // The single-distribution titles begin with five blanks: they stand indented under
    // their heading.
    heading(tr("Discrete"),
            tr("Discrete data generators produce integer results.  They are usually the "
               "result of counting something"));
    addPage(tr("     Equi-Likely Integers"), new KvPageRandBetween(column, this));
    addPage(tr("     Bernoulli"), new KvPageRandBernoulli(column, this));
    addPage(tr("     Binomial"), new KvPageRandBinomial(column, this));
    addPage(tr("     Hypergeometric"), new KvPageRandHyperGeometric(column, this));
    addPage(tr("     Geometric"), new KvPageRandGeometric(column, this));
    addPage(tr("     Negative Binomial"), new KvPageRandNegBinomial(column, this));
    addPage(tr("     Poisson"), new KvPageRandPoisson(column, this));
    heading(tr("Continuous"),
            tr("Continuous data generators produce decimal results.  They are usually the "
               "result of measuring something"));
    auto *normal = new KvPageRandNormal(column, this);
    addPage(tr("     Normal"), normal);
    addPage(tr("     Uniform"), new KvPageRandUniform(column, this));
    addPage(tr("     Exponential"), new KvPageRandExponential(column, this));
    addPage(tr("     Log Normal"), new KvPageRandLogNormal(column, this));
    addPage(tr("     Chi Squared"), new KvPageRandChiSquared(column, this));
    auto *bivariate = new KvPageRandBivariate(column, regressionModel, this);
    addPage(tr("Bivariate Data"), bivariate);
    auto *timeSeries = new KvPageRandTimeSeries(column, regressionModel, this);
    addPage(tr("Time Series Data"), timeSeries);
    auto *dice = new KvPageRandDice(column, this);
    addPage(tr("Dice"), dice);

    // StartDistribution and any unknown mode fall through to the Normal page, not to the first
    // page in the list, which is a heading.
    KvPropertiesPage *start = normal;
    switch (startMode) {
    case StartBivariate: start = bivariate; break;
    case StartTimeSeries: start = timeSeries; break;
    case StartDice: start = dice; break;
    default: break;
    }
    setCurrentPage(start);
}

void KvDataGeneratorDlg::setAsDefault()
{
}

QString KvDataGeneratorDlg::refusal() const
{
    const TbnDataGenWizard *page = currentGenerator();
    return page ? page->refusal() : QString();
}

void KvDataGeneratorDlg::accept()
{
    // An empty text means the request may go ahead. A heading page also gives an empty text, so OK
    // closes the dialog there too, and the caller then gets "" and -1 and must be ready for them.
    const QString why = refusal();
    if (!why.isEmpty()) {
        KvDialogSeam::message(this, QMessageBox::Information, QLatin1String(appName), why);
        return;
    }
    KvTreeProperties::accept();
}

// Gives null for no page, for a heading page and for a page that is not a TbnDataGenWizard; each
// caller tests for it.
TbnDataGenWizard *KvDataGeneratorDlg::currentGenerator() const
{
    if (!current || current->isHeadingPage())
        return nullptr;
    return qobject_cast<TbnDataGenWizard *>(current);
}

QString KvDataGeneratorDlg::getFormulaString()
{
    TbnDataGenWizard *page = currentGenerator();
    return page ? page->getFormulaString() : QString();
}

int KvDataGeneratorDlg::getColumn()
{
    TbnDataGenWizard *page = currentGenerator();
    return page ? page->getColumn() : -1;
}
