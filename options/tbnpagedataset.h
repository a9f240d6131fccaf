#ifndef TBNPAGEDATASET_H
#define TBNPAGEDATASET_H

#include "kvpropertiespage.h"

#include <QList>

class KvColorButton;
class KvOptionDataSet;
class KvOptionTabulon3;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class TabulonData3;

// The graph options page of one data series: the columns it takes, its graph type,
// point marker, line, fill, highlight colours and visibility. It edits the series'
// record inside the document's options in place. A page made without a document, or
// for a series index outside 0..23, edits nothing.
class TbnPageDataSet : public KvPropertiesPage
{
    Q_OBJECT
public:
    TbnPageDataSet(TabulonData3 *document, int index, QWidget *parent = nullptr);

    // The series edited; null when the page edits nothing.
    KvOptionDataSet *dataSet() const;

    QGroupBox *groupBox_2 = nullptr;
    QComboBox *column1 = nullptr;
    QComboBox *column2 = nullptr;
    QComboBox *column3 = nullptr;
    QGroupBox *groupBox = nullptr;
    QComboBox *pointStyle = nullptr;
    QLabel *label = nullptr;
    QSlider *pointSize = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QComboBox *lineWidth = nullptr;
    QComboBox *lineStyle = nullptr;
    KvColorButton *lineColor = nullptr;
    QGroupBox *groupBox_4 = nullptr;
    QComboBox *brushStyle = nullptr;
    QLabel *label_9 = nullptr;
    QSlider *brushOpacity = nullptr;
    KvColorButton *brushColor = nullptr;
    QCheckBox *autoBrush = nullptr;
    QPushButton *graphTypeButton = nullptr; // object name "graphType"
    QGroupBox *groupBox_5 = nullptr;
    QLabel *label_3 = nullptr;
    KvColorButton *highlightLineColor = nullptr;
    QLabel *label_4 = nullptr;
    KvColorButton *highlightBrushColor = nullptr;
    QCheckBox *highlightAutoBrush = nullptr;
    QLabel *label_2 = nullptr;
    QSlider *highlightPointSize = nullptr;
    QCheckBox *hideGraph = nullptr;
    QCheckBox *ignoreData = nullptr;

public slots:
    // Writes the controls into the record, then shows the record again, so that the
    // enabling that follows from it shows at once.
    void update() override;
    void updateWidgets() override;
    virtual void updateData();
    // Lets the user choose the series' graph type in the palette; on OK the type and
    // every control are written at once.
    void graphType();

private:
    void buildForm();

    TabulonData3 *document = nullptr;
    KvOptionTabulon3 *options = nullptr;
    int index = 0;
    QList<QComboBox *> columnCombos;
    // Whether "brushColor" shows the series' own brush colour. While "Auto Color" is on
    // it shows the pen colour instead, which must not be written over the brush colour.
    bool brushColorIsOwn = false;
    // Whether the controls were ever filled from the record; until then they hold
    // nothing of the series and are not written back.
    bool filled = false;
};

#endif
