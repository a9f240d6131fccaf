#ifndef TBNPLANEGRAPHPAGES_H
#define TBNPLANEGRAPHPAGES_H

#include "kvpropertiespage.h"
#include "kvstylerows.h"

class KvOptionTabulon3;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QGroupBox;

// The small graph-type pages of "Graph Properties": bar and column graphs, box plots,
// link graphs, the triangular graph and the dot plot. Each edits a few fields of the
// page's options (the triangular graph those of its plane) through a pointer it does
// not own; a page without options edits nothing.

// Bar, column and their stacked forms: the width of a bar as a slider of hundredths.
class TbnPageBarColumnGraph : public KvPropertiesPage
{
    Q_OBJECT
public:
    // title is the page's caption, widthLabel the slider's label ("Bar Width").
    TbnPageBarColumnGraph(KvOptionTabulon3 *options, const QString &title,
                          const QString &widthLabel, QWidget *parent = nullptr);

    static constexpr int MinimumWidth = 1;
    static constexpr int MaximumWidth = 50;
    // The slider position of a stored width ratio: hundredths rounded to the nearest,
    // held within the slider's range (a ratio that is not a number shows the minimum).
    static int sliderValue(double ratio);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();

public:
    QLabel *label = nullptr;
    QSlider *width = nullptr;

private:
    KvOptionTabulon3 *options = nullptr;
};

class TbnPageBoxWhiskerGraph : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnPageBoxWhiskerGraph(KvOptionTabulon3 *options, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();

public:
    QCheckBox *showOutliers = nullptr;
    QCheckBox *differentiateOutliers = nullptr;
    QCheckBox *showConfidenceInterval = nullptr;
    QGroupBox *groupBox = nullptr;
    QRadioButton *medianIQR = nullptr;
    QRadioButton *meanSD = nullptr;

private:
    KvOptionTabulon3 *options = nullptr;
};

class TbnPageLinkArrow : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnPageLinkArrow(KvOptionTabulon3 *options, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();

public:
    QCheckBox *showArrows = nullptr;

private:
    KvOptionTabulon3 *options = nullptr;
};

// The triangular graph: the pen of its grid (width kept as typed) and the names of its
// three axes, all in the plane options.
class TbnPageTriangleGraph : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnPageTriangleGraph(KvOptionTabulon3 *options, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();

public:
    KvPenRow pen;
    QLineEdit *a = nullptr;
    QLineEdit *b = nullptr;
    QLineEdit *c = nullptr;

private:
    KvOptionTabulon3 *options = nullptr;
};

// The dot plot has nothing to set: the page only says so.
class TbnPageNoSpecificOptions : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnPageNoSpecificOptions(KvOptionTabulon3 *options, QWidget *parent = nullptr);

    QLabel *label = nullptr;
};

#endif
