#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>

#include "kventerformuladlg.h"
#include "kvundo.h"
#include "tabulondata3.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnformuladialog.h"
#include "tbntablepage.h"

// The Column Formula dialog where numbers are written with a decimal comma: a number
// written with a decimal point (a formula copied from an English worksheet) is refused
// with the number and the mark to use, and the column keeps what it held.

namespace {

using Page = TbnTest::TablePage;
using TbnTest::gridTexts;

constexpr int A = 0, D = 3;

} // namespace

class TestColumnFormulaComma : public QObject
{
    Q_OBJECT
private slots:
    void decimalMarks_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QStringList>("column"); // D afterwards, rows 0..4
        QTest::addColumn<QString>("named");      // empty: no message
        const QStringList kept{ "7", "8", "", "", "" };
        for (bool ticked : { false, true }) {
            const QString how = ticked ? QStringLiteral(", kept") : QStringLiteral(", once");
            QTest::newRow(qPrintable("points" + how)) << "inc(0.5;0.25;6)" << ticked << kept << "0.5";
            QTest::newRow(qPrintable("point in a factor" + how)) << "A*1.5" << ticked << kept << "1.5";
            QTest::newRow(qPrintable("commas" + how))
                << "inc(0,5;0,25;6)" << ticked << QStringList{ "0,5", "0,75", "1", "1,25", "1,5" } << "";
        }
    }
    void decimalMarks()
    {
        QFETCH(QString, formula);
        QFETCH(bool, ticked);
        QFETCH(QStringList, column);
        QFETCH(QString, named);
        Page page;
        page.col(A).setText(0, QStringLiteral("2"));
        page.col(D).setText(0, QStringLiteral("7"));
        page.col(D).setText(1, QStringLiteral("8"));
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        answerFormulaDialog(answers, formula, ticked);
        table.openFormulaDialog(0, D);
        QCOMPARE(gridTexts(table, D, 5), column);
        if (named.isEmpty()) {
            QVERIFY(answers.messages().isEmpty());
            return;
        }
        QCOMPARE(answers.messages().size(), 1);
        const QString message = answers.messages().first();
        QVERIFY2(message.contains(named), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("\",\"")), qPrintable(message)); // the mark to use
        QVERIFY(page.col(D).userType() != TbnColumnFormula);
        QCOMPARE(page.undoStack()->undoCount(), 0);
    }
};

QTEST_MAIN(TestColumnFormulaComma)
#include "tst_columnformula_comma.moc"
