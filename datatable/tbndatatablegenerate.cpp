// The data table's generate commands: the data generator dialog opened at one of its
// pages, its formula evaluated once into the chosen column.
#include "tbndatatable.h"

#include "kvdatageneratordlg.h"
#include "kvdialogseam.h"

void TbnDataTable::generatePDF()
{
    generateFromToolbar(KvDataGeneratorDlg::StartDistribution);
}

void TbnDataTable::generateBivariate()
{
    generateFromToolbar(KvDataGeneratorDlg::StartBivariate);
}

void TbnDataTable::generateTimeSeries()
{
    generateFromToolbar(KvDataGeneratorDlg::StartTimeSeries);
}

void TbnDataTable::generateDiceRolls()
{
    generateFromToolbar(KvDataGeneratorDlg::StartDice);
}

void TbnDataTable::generateFromToolbar(int startMode)
{
    openDataGenerator(startMode);
    update();
}

void TbnDataTable::openDataGenerator(int startMode)
{
    TabulonData3 *doc = document();
    if (!doc)
        return;
    // A text still in the cell editor belongs to its cell before anything is generated.
    commitOpenEditor();
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    const int column = ranges.isEmpty() ? -1 : ranges.first().leftColumn();
    const int model = doc->options.currentDataSet()->RegressionModel;

    KvDataGeneratorDlg dialog(startMode, column, model, this);
    if (KvDialogSeam::exec(&dialog) == QDialog::Accepted) {
        const QString formula = dialog.getFormulaString();
        const int target = dialog.getColumn();
        // The values are stored once; the column keeps its type. A request that makes
        // nothing changes nothing and says why; so does a page whose fields make none
        // (a field with no number would otherwise write values nobody asked for).
        QString why = dialog.refusal();
        if (!why.isEmpty())
            explainNothingMade(target, formula, why);
        else if (!writeFormulaToColumn(target, formula, true, &why))
            explainNothingMade(target, formula, why);
    }
    if (boundPage)
        boundPage->setModified(true);
    emit notify();
}
