/*
 * Installs lambdas in KvDialogSeam that answer from the responder's members. These are read when
 * an interaction happens, not at construction, so a test can queue or change answers at any time
 * before it.
 */
#include "tbndialogresponder.h"

#include "kvdialogseam.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

namespace TbnTest {

DialogResponder::DialogResponder()
{
    KvDialogSeam::setBeepHook([this] { ++beepCount; });
    KvDialogSeam::setMessageHook([this](QMessageBox::Icon, const QString &, const QString &text,
                                        QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton defaultButton) {
        messageTexts.append(text);
        // With No queued and Yes as the set default, the first box gets No and the next Yes,
        // whatever its own default button.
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
    KvDialogSeam::setPopupHook([this](QMenu *menu, const QPoint &) -> QAction * {
        ++popupCount;
        // Disabled entries are listed too, though they can't be chosen below.
        popupEntries.clear();
        const QList<QAction *> actions = menu->actions();
        for (QAction *a : actions)
            if (!a->isSeparator())
                popupEntries.append(a->text());
        if (popupChoices.isEmpty())
            return nullptr;
        // Used up even if nothing matches, so it can't carry over to the next menu. The match is
        // exact, including any "&" mnemonic.
        const QString wanted = popupChoices.dequeue();
        for (QAction *a : actions)
            if (!a->isSeparator() && a->isEnabled() && a->text() == wanted)
                return a;
        return nullptr;
    });
}

DialogResponder::~DialogResponder()
{
    // The hooks capture this, so they must go before the members are destroyed.
    KvDialogSeam::reset();
}

} // namespace TbnTest
