#include "kvpagerandice.h"
#include "ui_kvpagerandice.h"

#include "tbnnumbertext.h"

KvPageRandDice::KvPageRandDice(int column, QWidget *parent)
    : TbnDataGenWizard(parent)
    , ui(new Ui::KvPageRandDice)
{
    ui->setupUi(this);
    fillColumnCombo(ui->columnReference, column);
}

KvPageRandDice::~KvPageRandDice()
{
    delete ui;
}

int KvPageRandDice::getColumn()
{
    return ui->columnReference->currentIndex();
}

QString KvPageRandDice::getFormulaString()
{
    const QString separator = argumentSeparator();
    QString formula = QStringLiteral("diceroll(");
    for (QComboBox *die : { ui->die_1, ui->die_2, ui->die_3, ui->die_4, ui->die_5, ui->die_6 }) {
        // "None" reads as no number, which counts as a die of no faces.
        double faces = parseNumber(die->currentText(), true);
        if (faces > 1000)
            faces = 0;
        formula += formatNumber(faces) + separator;
    }
    formula += formulaNumber(ui->numberTrials->text()) + QStringLiteral(")");
    return formula;
}
