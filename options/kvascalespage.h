#ifndef KVASCALESPAGE_H
#define KVASCALESPAGE_H

#include "kvpropertiespage.h"
#include "kvstylerows.h"

#include <QList>

class KvOptionAxis;
class KvOptionPlane5;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleValidator;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Scales" of Graph Properties: the range and step texts of the x and y axes with their
// automatic flags and logarithmic switches, how the plane scales its axes (free, equal
// aspect, fixed lengths per unit), and the scale font and broken-scale style that both
// axes share. It edits the plane options in place (null: it reads and writes nothing).
// A click on an Auto box or on a restriction writes the whole page and shows it again,
// which is how the enabled edits follow those choices.
class KvAScalesPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit KvAScalesPage(KvOptionPlane5 *options, QWidget *parent = nullptr);
    ~KvAScalesPage() override;

    KvOptionPlane5 *options() const { return plane; }

public slots:
    // Writes the controls back, then shows the record again.
    void update() override;
    void updateWidgets() override;
    // Writes the controls into the record.
    virtual void updateAxes();

public:
    // The controls of the form, owned through the widget tree.
    QGroupBox *groupBox_2 = nullptr;
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label_3 = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *xMin = nullptr;
    QLineEdit *xMax = nullptr;
    QLineEdit *xMinor = nullptr;
    QLineEdit *xMajor = nullptr;
    QCheckBox *xAutoMin = nullptr;
    QCheckBox *xAutoMax = nullptr;
    QCheckBox *xAutoMinor = nullptr;
    QCheckBox *xAutoMajor = nullptr;
    QCheckBox *xLog = nullptr;

    QGroupBox *groupBox_3 = nullptr;
    QLabel *label_8 = nullptr;
    QLabel *label_6 = nullptr;
    QLabel *label_7 = nullptr;
    QLabel *label_5 = nullptr;
    QLineEdit *yMin = nullptr;
    QLineEdit *yMax = nullptr;
    QLineEdit *yMinor = nullptr;
    QLineEdit *yMajor = nullptr;
    QCheckBox *yAutoMin = nullptr;
    QCheckBox *yAutoMax = nullptr;
    QCheckBox *yAutoMinor = nullptr;
    QCheckBox *yAutoMajor = nullptr;
    QCheckBox *yLog = nullptr;

    QGroupBox *groupBox_5 = nullptr;
    QRadioButton *scalesFree = nullptr;
    QRadioButton *scalesEqualAspect = nullptr;
    QRadioButton *scalesFixed = nullptr;
    QLineEdit *xScale = nullptr;
    QLabel *label_9 = nullptr;
    QLineEdit *yScale = nullptr;
    QLabel *label_10 = nullptr;

    QGroupBox *groupBox = nullptr;
    KvFontRow scaleFont;  // FontName, FontSize, Bold, Italic, FontColor

    QGroupBox *groupBox_4 = nullptr;
    QCheckBox *allowBroken = nullptr;
    QComboBox *breakStyle = nullptr;

    // The typing rule of the two measurement boxes: 0.001 to 10000 millimetres.
    QDoubleValidator *validator = nullptr;

private:
    struct AxisRows
    {
        QLineEdit *min, *max, *minor, *major;
        QCheckBox *autoMin, *autoMax, *autoMinor, *autoMajor, *log;
    };
    AxisRows xRows() const;
    AxisRows yRows() const;
    QList<QAbstractButton *> restrictionButtons() const;

    KvOptionPlane5 *plane = nullptr;
};

#endif
