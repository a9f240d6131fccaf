/*
 * Emits rightClicked() when the right button is released, then passes every release on to
 * QPushButton.
 */
#include "qrightclickpushbutton.h"

#include <QMouseEvent>

QRightClickPushButton::QRightClickPushButton(QWidget *parent)
    : QPushButton(parent)
{
}

void QRightClickPushButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        emit rightClicked();
    QPushButton::mouseReleaseEvent(event);
}
