/*
 * Fills the form's line edit with the given title and hands its text back on request; that widget
 * dies with the dialog.
 */
#include "tbncolumntitledlg.h"
#include "ui_tbncolumntitledlg.h"

TbnColumnTitleDlg::TbnColumnTitleDlg(const QString &title, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TbnColumnTitleDlg)
{
    ui->setupUi(this);
    ui->lineEdit->setText(title);
}

TbnColumnTitleDlg::~TbnColumnTitleDlg()
{
    delete ui;
}

QString TbnColumnTitleDlg::text() const
{
    return ui->lineEdit->text();
}

QLineEdit *TbnColumnTitleDlg::lineEdit() const
{
    return ui->lineEdit;
}
