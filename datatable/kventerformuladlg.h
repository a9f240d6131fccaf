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
    // The formula as written, and the field set to show one. The field shows it left to
    // right in the order written, whatever digits it holds (Arabic-Indic digits between
    // separators would otherwise be set right to left); the marks that keep it so are
    // the field's own and never part of the formula.
    QString formulaText() const;
    void setFormulaText(const QString &text);
    QCheckBox *formulaColumn() const;
    // The preview area, in the dialog's coordinates.
    QRect previewRect() const;
    // The text the preview typesets: the label followed by the formula.
    QString previewText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void keepLeftToRight();

    Ui::KvEnterFormulaDlg *ui;
};

#endif
