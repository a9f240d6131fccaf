#ifndef TBNFORMULADIALOG_H
#define TBNFORMULADIALOG_H

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include "kventerformuladlg.h"
#include "tbndialogresponder.h"

// The Column Formula dialog answered as a teacher fills it in: the formula written, the
// Formula Column box ticked or not, and OK. Any other dialog is cancelled.
inline void answerFormulaDialog(TbnTest::DialogResponder &answers, const QString &formula, bool formulaColumn)
{
    answers.setExecHandler([formula, formulaColumn](QDialog *dialog) {
        auto *f = qobject_cast<KvEnterFormulaDlg *>(dialog);
        if (!f)
            return int(QDialog::Rejected);
        f->formula()->setText(formula);
        f->formulaColumn()->setChecked(formulaColumn);
        return int(QDialog::Accepted);
    });
}

#endif
