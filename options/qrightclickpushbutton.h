#ifndef QRIGHTCLICKPUSHBUTTON_H
#define QRIGHTCLICKPUSHBUTTON_H

#include <QPushButton>

// A push button that also reports a release of the right mouse button, for buttons
// with a second action on right click. A left click still gives clicked() as usual.
class QRightClickPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit QRightClickPushButton(QWidget *parent = nullptr);

signals:
    void rightClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

#endif
