#ifndef KVAGRIDPAGE_H
#define KVAGRIDPAGE_H

#include "kvpropertiespage.h"
#include "kvstylerows.h"

class KvColorButton;
class KvOptionPlane5;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSlider;

// "Grid" of the graph options: whether and how the plane's grid is drawn (lines or
// points, the four line pens, the two point styles, a polar grid and its rays). Edits
// the grid record of the plane options in place; with no record it shows and writes
// nothing. The z pens and the plane-selection flags are left alone.
class KvAGridPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    // The highest ray count the plane's polar grid draws.
    static constexpr int MaximumRays = 72;

    explicit KvAGridPage(KvOptionPlane5 *options, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    // Writes the controls into the grid record.
    void updateAxes();

private:
    void setEnabledStates();

    KvOptionPlane5 *options = nullptr;

    QCheckBox *showGrid = nullptr;
    QRadioButton *lines = nullptr;
    QRadioButton *points = nullptr;
    KvPenRow xMajor;
    KvPenRow yMajor;
    KvPenRow xMinor;
    KvPenRow yMinor;
    QComboBox *pointStyleMajor = nullptr;
    QSlider *pointSizeMajor = nullptr;
    KvColorButton *pointColorMajor = nullptr;
    QComboBox *pointStyleMinor = nullptr;
    QSlider *pointSizeMinor = nullptr;
    KvColorButton *pointColorMinor = nullptr;
    QCheckBox *polarGrid = nullptr;
    QLineEdit *polarRays = nullptr;
};

#endif
