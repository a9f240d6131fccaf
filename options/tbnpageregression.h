#ifndef TBNPAGEREGRESSION_H
#define TBNPAGEREGRESSION_H

#include <QList>

#include "kvpropertiespage.h"

class KvOptionDataSet;
class KvOptionTabulon3;
class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPaintEvent;
class QRadioButton;

// The seven regression-model buttons that the line, scatter and residual pages share,
// and the area beside them in which the page paints the chosen model's equation. The
// controls belong to the page's form.
struct TbnRegressionModelControls
{
    QGroupBox *groupBox_2 = nullptr;
    QRadioButton *linear = nullptr;
    QRadioButton *quadratic = nullptr;
    QRadioButton *power = nullptr;
    QRadioButton *exponential = nullptr;
    QRadioButton *logarithmic = nullptr;
    QRadioButton *medianLine = nullptr;
    QRadioButton *reciprocal = nullptr;
    // Draws nothing itself: it reserves the area of the equation.
    QWidget *regressionEqn = nullptr;

    // Creates the group box and the equation area on page side by side in a new
    // "horizontalLayout" added to layout; texts are translated in context.
    void create(QWidget *page, QBoxLayout *layout, const char *context);

    // In the order of the model numbers 0 (linear) to 6 (reciprocal).
    QList<QRadioButton *> buttons() const;
    // The general equation of a model, as the typesetter reads it; empty for a number
    // that is no model.
    static QString equationText(int model);

    // Typesets the checked model's equation on page at the equation area; nothing
    // visible when no model is checked.
    void paintEquation(QWidget *page) const;

private:
    // Makes the equation area at least as large as the largest of the seven previews.
    void reserveEquationArea(QWidget *page);
};

// The series a regression page edits: one of the 24, or all of them (-1, or any number
// that is no series), showing the first.
class TbnRegressionSeries
{
public:
    explicit TbnRegressionSeries(int dataSet);
    KvOptionDataSet &shown(KvOptionTabulon3 &options) const;
    QList<KvOptionDataSet *> targets(KvOptionTabulon3 &options) const;
    int dataSet() const { return index; }

private:
    int index = -1;
};

// The page of the line graph.
class TbnPageLineGraph : public KvPropertiesPage
{
    Q_OBJECT
public:
    TbnPageLineGraph(KvOptionTabulon3 *options, int dataSet, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();
    // Repaints the equation preview; writes nothing back.
    void updateEquation();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QRadioButton *> smoothingButtons() const;

    KvOptionTabulon3 *options = nullptr;
    TbnRegressionSeries series;
    QCheckBox *fillGaps = nullptr;
    QCheckBox *showLines = nullptr;
    QCheckBox *showPoints = nullptr;
    QCheckBox *useLabels = nullptr;
    QGroupBox *groupBox = nullptr;
    QRadioButton *noSmoothing = nullptr;
    QRadioButton *movingPointAverage = nullptr;
    QRadioButton *seasonalised = nullptr;
    QRadioButton *regression = nullptr;
    QLabel *label = nullptr;
    QLineEdit *cycleLength = nullptr;
    TbnRegressionModelControls models;
};

// The page of the scattergraph.
class TbnPageScattergraph : public KvPropertiesPage
{
    Q_OBJECT
public:
    TbnPageScattergraph(KvOptionTabulon3 *options, int dataSet, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();
    void updateEquation();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KvOptionTabulon3 *options = nullptr;
    TbnRegressionSeries series;
    QCheckBox *showLine = nullptr;
    QCheckBox *showResiduals = nullptr;
    QCheckBox *joinDots = nullptr;
    TbnRegressionModelControls models;
};

// The page of the residuals graph.
class TbnPageResidualsGraph : public KvPropertiesPage
{
    Q_OBJECT
public:
    TbnPageResidualsGraph(KvOptionTabulon3 *options, int dataSet, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();
    void updateEquation();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KvOptionTabulon3 *options = nullptr;
    TbnRegressionSeries series;
    QCheckBox *joinToAxis = nullptr;
    TbnRegressionModelControls models;
};

#endif
