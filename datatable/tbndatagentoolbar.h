#ifndef TBNDATAGENTOOLBAR_H
#define TBNDATAGENTOOLBAR_H

#include <QWidget>

namespace Ui {
class TbnDataGenToolbar;
}

// The strip of seven buttons above the data table: four that open the data generator
// dialog at one of its groups, and three small ones that highlight or mask the selected
// cells and evaluate the last formula again. It only turns presses into its signals
// (on press, not on release); the data pane connects them to the table.
class TbnDataGenToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit TbnDataGenToolbar(QWidget *parent = nullptr);
    ~TbnDataGenToolbar() override;

signals:
    void highlight();
    void mask();
    void generatePDF();
    void generateBivariate();
    void generateTimeSeries();
    void generateDiceRolls();
    void reuseFormula();

private:
    Ui::TbnDataGenToolbar *ui;
};

#endif
