#ifndef TBNCOLUMNTITLEDLG_H
#define TBNCOLUMNTITLEDLG_H

#include <QDialog>
#include <QString>

namespace Ui {
class TbnColumnTitleDlg;
}
class QLineEdit;

// Edits the title of one data column. The dialog changes nothing itself: the data table
// reads the text after the dialog was accepted.
class TbnColumnTitleDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TbnColumnTitleDlg(const QString &title, QWidget *parent = nullptr);
    ~TbnColumnTitleDlg() override;

    QString text() const;
    QLineEdit *lineEdit() const;

private:
    Ui::TbnColumnTitleDlg *ui;
};

#endif
