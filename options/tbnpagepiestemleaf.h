#ifndef TBNPAGEPIESTEMLEAF_H
#define TBNPAGEPIESTEMLEAF_H

#include "kvpropertiespage.h"
#include "kvstylerows.h"

class KvOptionTabulon3;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// The pie graph's page, which the divided-bar graph uses too: colouring, sector labels
// and the font of the labels (the graph's ancillary font).
class TbnPagePie : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnPagePie(KvOptionTabulon3 *options, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();

public:
    QRadioButton *multipleColors = nullptr;
    QRadioButton *colorGradient = nullptr;
    QRadioButton *labelsOnly = nullptr;
    QRadioButton *addData = nullptr;
    QRadioButton *addPercentages = nullptr;
    QCheckBox *angledText = nullptr;
    KvFontRow font;

private:
    KvOptionTabulon3 *options = nullptr;
};

// The stem-and-leaf plot's page: sorting, rounding, stems, marks, order, spacing and
// the plot's font.
class TbnPageStemLeaf : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnPageStemLeaf(KvOptionTabulon3 *options, QWidget *parent = nullptr);

    // The count of stems a typed text stands for: its number truncated toward zero and
    // held within 0..10000; previous when the text holds no finite number.
    static int stemCount(const QString &text, int previous);

public slots:
    void update() override;
    void updateWidgets() override;
    void updateData();

public:
    QCheckBox *sortLeft = nullptr;
    QCheckBox *sortRight = nullptr;
    QCheckBox *roundData = nullptr;
    QLineEdit *maxStems = nullptr;
    QCheckBox *allowSplit = nullptr;
    QLineEdit *highMark = nullptr;
    QLineEdit *lowMark = nullptr;
    QCheckBox *reverseStemOrder = nullptr;
    QCheckBox *addSpaces = nullptr;
    KvFontRow font;

private:
    KvOptionTabulon3 *options = nullptr;
};

#endif
