// The data generator pages in a locale whose decimal point is a comma (this executable
// runs under de_DE): the generated formulas separate their arguments with ";" and still
// fill the chosen column when the data table evaluates them.

#include <QtTest>

#include <QComboBox>
#include <QLineEdit>

#include "kvdatageneratordlg.h"
#include "kvpagerandice.h"
#include "kvpagerandistributions.h"
#include "tabulondata3.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnnumbertext.h"
#include "tbntablepage.h"

namespace {

using Page = TbnTest::TablePage;

template <typename T>
T *pageOf(KvDataGeneratorDlg &dialog)
{
    for (KvPropertiesPage *p : dialog.pages()) {
        if (auto *page = qobject_cast<T *>(p))
            return page;
    }
    return nullptr;
}

} // namespace

class TestDataGeneratorComma : public QObject
{
    Q_OBJECT
private slots:
    void theLocaleHasADecimalComma()
    {
        const KvLocaleSeparators sep;
        QCOMPARE(sep.decimalPoint, QChar(','));
        QCOMPARE(sep.listSeparator, QChar(';'));
    }

    void diceFormula()
    {
        KvPageRandDice page(-1);
        QCOMPARE(page.getFormulaString(), QString("diceroll(6;6;0;0;0;0;50)"));
        page.findChild<QComboBox *>("die_1")->setCurrentText("None");
        page.findChild<QComboBox *>("die_2")->setCurrentText("20");
        page.findChild<QLineEdit *>("numberTrials")->setText("12");
        QCOMPARE(page.getFormulaString(), QString("diceroll(0;20;0;0;0;0;12)"));
    }

    // The dice page's default formula, evaluated through the data table, fills the first
    // 50 rows of the column with sums of two dice.
    void diceEvaluated()
    {
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        answers.setExecHandler([](QDialog *) { return int(QDialog::Accepted); });
        table.selectRange(0, 2, 0, 2, 0, true);
        table.generateDiceRolls();
        for (int r = 0; r < 50; ++r) {
            bool ok = false;
            const int v = table.cellText(r, 2).toInt(&ok);
            QVERIFY(ok);
            QVERIFY(v >= 2 && v <= 12);
        }
        QCOMPARE(table.cellText(50, 2), QString());
    }

    // A field is read by the comma's rules: "0,3" is a probability, "0.3" no number (the
    // formula reader would take it apart); the page refuses it and names the field.
    void fieldsReadByTheComma_data()
    {
        QTest::addColumn<QString>("probability");
        QTest::addColumn<bool>("refused");
        QTest::newRow("comma") << "0,3" << false;
        QTest::newRow("point") << "0.3" << true;
    }

    void fieldsReadByTheComma()
    {
        QFETCH(QString, probability);
        QFETCH(bool, refused);
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        answers.setExecHandler([probability](QDialog *d) {
            auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
            auto *bernoulli = pageOf<KvPageRandBernoulli>(*dialog);
            dialog->setCurrentPage(bernoulli);
            bernoulli->findChild<QLineEdit *>("probability")->setText(probability);
            bernoulli->findChild<QLineEdit *>("numberTrials")->setText("5");
            return int(QDialog::Accepted);
        });
        table.generatePDF();
        for (int r = 0; r < 5; ++r)
            QCOMPARE(table.cellText(r, 0).isEmpty(), refused);
        QCOMPARE(answers.messages().size(), refused ? 1 : 0);
        if (refused)
            QVERIFY2(answers.messages().first().contains(
                         "\"Probability of Success for Each Trial\" must hold a number (decimals written with \",\")"),
                     qPrintable(answers.messages().first()));
    }
};

QTEST_MAIN(TestDataGeneratorComma)
#include "tst_datagenerator_comma.moc"
