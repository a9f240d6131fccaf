#ifndef TBNGRAPHSELECTDLG_H
#define TBNGRAPHSELECTDLG_H

#include <QDialog>
#include <QMap>

#include "kvoptiondataset.h"

class QDialogButtonBox;
class QPushButton;

// "Select Graph Type": a palette of one button per graph type, in three groups by the
// columns a series of the type takes. The caller sets currentType (and allowAllTypes),
// runs updateButtons and the dialog, and reads currentType after OK.
class TbnGraphSelectDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TbnGraphSelectDlg(QWidget *parent = nullptr);

    // The button of a graph type; null for a type without one (15, unknown values).
    QPushButton *typeButton(int graphType) const { return buttons.value(graphType); }
    // Types that need all of them allowed: bar and column graphs, pie, stem and leaf,
    // triangle, back-to-back histogram, link and divided-bar graphs.
    static bool isRestrictedType(int graphType);

    int currentType = TbnGraphType::barGraph;
    bool allowAllTypes = true;

    QDialogButtonBox *buttonBox = nullptr;
    QPushButton *setAsDefaultButton = nullptr;

signals:
    void setAsDefault(TbnGraphType graphType);

public slots:
    void updateButtons();
    void setAsDefault();

    void barGraph();
    void stackedBarGraph();
    void columnGraph();
    void stackedColumnGraph();
    void pieGraph();
    void boxWhiskerH();
    void boxWhiskerV();
    void cumFrequency();
    void dotPlot();
    void stemLeafPlot();
    void lineGraph();
    void freqPolygon();
    void stackedFreqPolygon();
    void histogram();
    void stackedHistogram();
    void cumHistogram();
    void stackedCumHistogram();
    void backToBackHistogram();
    void scattergraph();
    void residualsGraph();
    void dividedBarGraph();
    void linkGraphH();
    void linkGraphV();
    void triangleGraph();

private:
    void choose(int graphType);
    QMap<int, QPushButton *> buttons;
};

#endif
