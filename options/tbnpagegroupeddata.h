#ifndef TBNPAGEGROUPEDDATA_H
#define TBNPAGEGROUPEDDATA_H

#include <QList>

#include "kvpropertiespage.h"

class KvOptionTabulon3;
class QCheckBox;
class QComboBox;
class QDoubleValidator;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

// The class and frequency-scale controls that the histogram and frequency-polygon pages
// share: both edit the same fields of the graph options, so a change made on one shows
// on the other. The controls belong to the page's form.
struct TbnClassControls
{
    QLabel *startLabel = nullptr;           // "label_2"
    QCheckBox *autoStart = nullptr;
    QLineEdit *start = nullptr;
    QDoubleValidator *startValidator = nullptr; // owned by the page
    QLabel *widthLabel = nullptr;           // "label"
    QComboBox *defaultWidth = nullptr;
    QCheckBox *useAlternativeAxes = nullptr;
    QGroupBox *groupBox = nullptr;
    QRadioButton *actualF = nullptr;
    QRadioButton *percentageF = nullptr;
    QRadioButton *relativeF = nullptr;
    QRadioButton *densityF = nullptr;

    // Creates the controls on page and lays them out in layout, from the start row down
    // to the frequency group box; texts are translated in context.
    void create(QWidget *page, QVBoxLayout *layout, const char *context);

    QList<QRadioButton *> scaleButtons() const;
    void fill(const KvOptionTabulon3 &options) const;
    void read(KvOptionTabulon3 &options) const;
};

// The page of the histogram family (plain, back-to-back, stacked, cumulative and stacked
// cumulative histograms, and the stacked frequency polygon).
class TbnPageHistogram : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnPageHistogram(KvOptionTabulon3 *options, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();

private:
    KvOptionTabulon3 *options = nullptr;
    TbnClassControls classes;
};

// The page of the frequency polygon: the histogram's controls and "Join Polygon to x Axis".
class TbnPageFreqPoly : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnPageFreqPoly(KvOptionTabulon3 *options, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();

private:
    KvOptionTabulon3 *options = nullptr;
    TbnClassControls classes;
    QCheckBox *joinPoly = nullptr;
};

// The page of the cumulative-frequency graph.
class TbnPageCummFreq : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnPageCummFreq(KvOptionTabulon3 *options, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();

private:
    QList<QRadioButton *> scaleButtons() const;

    KvOptionTabulon3 *options = nullptr;
    QGroupBox *groupBox = nullptr;
    QRadioButton *actual = nullptr;
    QRadioButton *percentage = nullptr;
    QRadioButton *relative = nullptr;
    QCheckBox *showDots = nullptr;
    QCheckBox *showArrow = nullptr;
};

#endif
