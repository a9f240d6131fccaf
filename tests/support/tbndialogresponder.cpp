#include "tbndialogresponder.h"

#include "kvdialogseam.h"

#include <QDialog>

namespace TbnTest {

DialogResponder::DialogResponder()
{
    KvDialogSeam::setBeepHook([this] { ++beepCount; });
    KvDialogSeam::setMessageHook([this](QMessageBox::Icon, const QString &, const QString &text,
                                        QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton defaultButton) {
        messageTexts.append(text);
        if (!messageAnswers.isEmpty())
            return messageAnswers.dequeue();
        if (defaultMessage != QMessageBox::NoButton)
            return defaultMessage;
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
    });
    KvDialogSeam::setExecHook([this](QDialog *dialog) {
        ++execCount;
        return execHandler ? execHandler(dialog) : int(QDialog::Rejected);
    });
    KvDialogSeam::setOpenFileHook(
        [this](const QString &, const QString &, const QString &) { return openAnswer; });
    KvDialogSeam::setSaveFileHook(
        [this](const QString &, const QString &, const QString &) { return saveAnswer; });
}

DialogResponder::~DialogResponder()
{
    KvDialogSeam::reset();
}

} // namespace TbnTest
