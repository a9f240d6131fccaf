#ifndef TBNPAGESECTORPROPERTIES_H
#define TBNPAGESECTORPROPERTIES_H

#include "kvpropertiespage.h"

class KvColorButton;
class KvOptionTabulon3;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;

// The fill of one sector of a pie, or one rectangle of a divided bar: pattern, colour
// and opacity. These graphs draw data series 0 alone, so the page edits that series'
// brush for the point (point 0 is the series' own brush).
class TbnPageSectorProperties : public KvPropertiesPage
{
    Q_OBJECT
public:
    TbnPageSectorProperties(KvOptionTabulon3 *options, int pointIndex, QWidget *parent = nullptr);

    int pointIndex() const { return point; }

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();

public:
    QGroupBox *groupBox = nullptr;
    QComboBox *brushStyle = nullptr;
    KvColorButton *brushColor = nullptr;
    QLabel *opacityLabel = nullptr;
    QSlider *brushOpacity = nullptr;

private:
    KvOptionTabulon3 *options = nullptr;
    int point = -1;
};

#endif
