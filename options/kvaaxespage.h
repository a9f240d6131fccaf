#ifndef KVAAXESPAGE_H
#define KVAAXESPAGE_H

#include "kvpropertiespage.h"
#include "kvstylerows.h"

#include <QList>
#include <QStringList>

class QAbstractButton;
class KvOptionPlane5;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// "Axes" of Graph Properties: the x and y axis lines with what each shows, the end and
// mid notations of both axes, the origin mark and the arrowheads that both axes share.
// It edits the plane options in place (null: it reads and writes nothing) and connects
// nothing: every control is written back only when the page is.
class KvAAxesPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit KvAAxesPage(KvOptionPlane5 *options, QWidget *parent = nullptr);

    KvOptionPlane5 *options() const { return plane; }

public slots:
    // Writes the controls back, then shows the record again.
    void update() override;
    void updateWidgets() override;
    // Writes the controls into the record.
    virtual void updateAxes();

public:
    // The controls of the form, owned through the widget tree.
    QGroupBox *groupBox = nullptr;
    KvPenRow xLine;  // xLineStyle, xLineWidth, xColor
    QCheckBox *xShowScale = nullptr;
    QCheckBox *xShowTicks = nullptr;
    QCheckBox *xShowAxis = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    KvPenRow yLine;  // yLineStyle, yLineWidth, yColor
    QCheckBox *yShowScale = nullptr;
    QCheckBox *yShowTicks = nullptr;
    QCheckBox *yShowAxis = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QRadioButton *OriginNone = nullptr;
    QRadioButton *OriginCircle = nullptr;
    QRadioButton *Originx = nullptr;
    QRadioButton *Originy = nullptr;
    QRadioButton *OriginOffset = nullptr;

    QGroupBox *groupBox_4 = nullptr;
    QLineEdit *xNotate = nullptr;
    QCheckBox *xEqn = nullptr;
    KvFontRow xEndFont;  // xFontName, xFontSize, xBold, xItalic, xNotateColor
    QGroupBox *groupBox_5 = nullptr;
    QLineEdit *yNotate = nullptr;
    QCheckBox *yEqn = nullptr;
    KvFontRow yEndFont;  // yFontName, yFontSize, yBold, yItalic, yNotateColor
    QGroupBox *groupBox_7 = nullptr;
    QLineEdit *xMid = nullptr;
    QCheckBox *xMidEqn = nullptr;
    KvFontRow xMidFont;  // xMidFontName, xMidFontSize, xMidBold, xMidItalic, xMidColor
    QGroupBox *groupBox_8 = nullptr;
    QLineEdit *yMid = nullptr;
    QCheckBox *yMidEqn = nullptr;
    KvFontRow yMidFont;  // yMidFontName, yMidFontSize, yMidBold, yMidItalic, yMidColor

    QGroupBox *groupBox_6 = nullptr;
    QComboBox *arrow = nullptr;
    QCheckBox *showNegativeArrows = nullptr;
    QCheckBox *showPositiveArrows = nullptr;

private:
    QGroupBox *makeAxisGroup(const QString &object, const QString &title, const QString &prefix,
                             KvPenRow &line, QCheckBox *&showScale, QCheckBox *&showTicks,
                             QCheckBox *&showAxis);
    QGroupBox *makeNotationGroup(const QString &object, const QString &title,
                                 const QString &editObject, const QString &eqnObject,
                                 const QStringList &fontObjects, QLineEdit *&edit,
                                 QCheckBox *&eqn, KvFontRow &font);
    QList<QAbstractButton *> originButtons() const;

    KvOptionPlane5 *plane = nullptr;
};

#endif
