/*
 * Turns the faces chosen for six dice and a number of trials into one diceroll call, and refuses
 * the page while no die can be rolled. The constructor builds the form before filling its column
 * box, because setupUi creates the widgets that everything else reads.
 */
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
        // An unused die still keeps its argument place as 0: with a comma separator, two six-faced
        // dice and 50 trials give diceroll(6,6,0,0,0,0,50).
        if (faces > 1000)
            faces = 0;
        formula += formatNumber(faces) + separator;
    }
    formula += formulaNumber(ui->numberTrials->text()) + QStringLiteral(")");
    return formula;
}

QString KvPageRandDice::refusal() const
{
    QString why = TbnDataGenWizard::refusal();
    if (!why.isEmpty())
        return why;
    // "None" reads as no number: with every die at "None" there is nothing to roll.
    for (const QComboBox *die : { ui->die_1, ui->die_2, ui->die_3, ui->die_4, ui->die_5, ui->die_6 }) {
        const double faces = parseNumber(die->currentText(), true);
        // One die with 2 to 1000 faces is enough to accept the page.
        if (faces >= 2 && faces <= 1000)
            return QString();
    }
    return tr("Every \"%1\" field is at \"%2\": choose the faces of at least one die.")
        .arg(ui->label_11->text(), ui->die_1->itemText(0));
}
