/*
 * Lets the user pick a colour and paints it as a swatch on the button. A click runs changeColor,
 * which loads the custom colours from the settings, runs the dialog and, on acceptance only,
 * updates the button, emits the signal and saves the custom colours. The member color is the one
 * value that setColor, the dialog and paintEvent share.
 */
#include "kvcolorbutton.h"

#include "kvdialogseam.h"
#include "kvsettings.h"

#include <QColorDialog>
#include <QPainter>

namespace {
const int CustomColorCount = 16;
const char CustomColorsArray[] = "CustomColors";
const char CustomColorKey[] = "color";
} // namespace

KvColorButton::KvColorButton(QWidget *parent)
    : QPushButton(parent)
    , color(Qt::blue)
{
    connect(this, &QPushButton::clicked, this, &KvColorButton::changeColor);
    QWidget::update();
}

void KvColorButton::setColor(const QColor &colour)
{
    color = colour;
    QWidget::update();
}

void KvColorButton::changeColor()
{
    QColorDialog dialog(color, this);
    // Qt's own dialog is asked for because the custom and standard colours set below are meant for
    // its palette.
    dialog.setOption(QColorDialog::DontUseNativeDialog);

    // Each entry holds a colour as Qt stores one; an entry that holds none (absent, or a
    // value the settings reader refused) offers white.
    KvSettings settings;
    settings.beginReadArray(QLatin1String(CustomColorsArray));
    for (int i = 0; i < CustomColorCount; ++i) {
        settings.setArrayIndex(i);
        const QVariant stored = settings.value(QLatin1String(CustomColorKey));
        // The type is checked before conversion because QVariant can turn a string into a colour;
        // here a string such as "#ff0000" counts as no entry and gives white.
        const QColor colour = stored.userType() == QMetaType::QColor ? stored.value<QColor>() : QColor();
        QColorDialog::setCustomColor(i, colour.isValid() ? colour : QColor(Qt::white));
    }
    // The read array has to be closed before the write array is opened below, or the new keys
    // would nest inside it.
    settings.endArray();
    setStandardColors(&dialog);

    // Cancelling leaves the button and the settings as they were. Custom colours edited in the
    // cancelled dialog are replaced from the settings when changeColor next runs.
    if (KvDialogSeam::exec(&dialog) != QDialog::Accepted)
        return;

    color = dialog.currentColor();
    QWidget::update();
    // Emitted after color is set, so that a directly connected slot reads the new value; accepting
    // an unchanged colour emits it too.
    emit colorChange();

    settings.beginWriteArray(QLatin1String(CustomColorsArray), CustomColorCount);
    for (int i = 0; i < CustomColorCount; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QLatin1String(CustomColorKey), QColorDialog::customColor(i));
    }
    settings.endArray();
    settings.sync();
}

// Replaces only the cells listed here, and the other standard colours keep their values. Indices 0
// to 5 run from black through greys to white.
void KvColorButton::setStandardColors(QColorDialog *dialog)
{
    Q_UNUSED(dialog); // the standard colours belong to every colour dialog of the program
    QColorDialog::setStandardColor(0, QColor(0, 0, 0));
    QColorDialog::setStandardColor(1, QColor(128, 128, 128));
    QColorDialog::setStandardColor(2, QColor(160, 160, 160));
    QColorDialog::setStandardColor(3, QColor(200, 200, 200));
    QColorDialog::setStandardColor(4, QColor(230, 230, 230));
    QColorDialog::setStandardColor(5, QColor(255, 255, 255));
    QColorDialog::setStandardColor(13, QColor(0, 0, 255));
    QColorDialog::setStandardColor(47, QColor(220, 255, 230));
}

void KvColorButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    const int h = height();
    const int w = width();
    // A quarter of the height, but at least 5. A button 80 by 30 gets 30 / 4 = 7, so the swatch is
    // 66 by 16; at height 12 the minimum of 5 leaves 2 pixels.
    inset = qMax(h / 4, 5);
    QColor swatch = color;
    // Only the painted copy is made opaque; color keeps its own alpha.
    swatch.setAlpha(255);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(swatch, Qt::SolidPattern));
    const int corner = static_cast<int>(inset);
    painter.drawRect(QRect(corner, corner, static_cast<int>(w - 2 * inset),
                           static_cast<int>(h - 2 * inset)));
}
