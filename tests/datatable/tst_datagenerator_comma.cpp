// The data generator pages in a locale whose decimal point is a comma (this executable
// runs under de_DE): the generated formulas separate their arguments with ";" and still
// fill the chosen column when the data table evaluates them.

#include <QtTest>

#include <QComboBox>
#include <QLineEdit>

#include "kvdatageneratordlg.h"
#include "kvpagerandice.h"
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
};

QTEST_MAIN(TestDataGeneratorComma)
#include "tst_datagenerator_comma.moc"
