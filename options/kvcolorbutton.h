#ifndef KVCOLORBUTTON_H
#define KVCOLORBUTTON_H

#include <QColor>
#include <QPushButton>

class QColorDialog;

// A push button that shows a colour as a swatch and, when clicked, lets the user choose
// another in the colour dialog. The dialog's sixteen custom colours persist in the
// settings (array "CustomColors").
class KvColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit KvColorButton(QWidget *parent = nullptr);

    // Shows the colour; emits nothing (only a choice in the dialog emits colorChange).
    void setColor(const QColor &colour);

    // The colour shown and edited; pages read it directly.
    QColor color;
    // Margin of the swatch inside the button, in pixels; recomputed at each paint.
    double inset = 5.0;

signals:
    void colorChange();

public slots:
    void changeColor();
    void setStandardColors(QColorDialog *dialog);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
