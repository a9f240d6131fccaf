#ifndef KVENTERFORMULADLG_H
#define KVENTERFORMULADLG_H

#include <QDialog>
#include <QString>

namespace Ui {
class KvEnterFormulaDlg;
}
class QCheckBox;
class QLabel;
class QLineEdit;

// Edits the formula of one data column and shows it typeset, after the column's label
// ("D ="), while it is typed. The dialog changes nothing itself: the data table fills
// it before it runs and reads the formula and the "Formula Column" box after OK.
class KvEnterFormulaDlg : public QDialog
{
    Q_OBJECT
public:
    explicit KvEnterFormulaDlg(QWidget *parent = nullptr);
    ~KvEnterFormulaDlg() override;

    QLabel *columnLabel() const;
    QLineEdit *formula() const;
    QCheckBox *formulaColumn() const;
    // The preview area, in the dialog's coordinates.
    QRect previewRect() const;
    // The text the preview typesets: the label followed by the formula.
    QString previewText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::KvEnterFormulaDlg *ui;
};

#endif
