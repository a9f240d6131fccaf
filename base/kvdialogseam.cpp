#include "kvdialogseam.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>

namespace {
struct Hooks {
    KvDialogSeam::BeepHook beep;
    KvDialogSeam::MessageHook message;
    KvDialogSeam::ExecHook exec;
    KvDialogSeam::FileHook openFile;
    KvDialogSeam::FileHook saveFile;
    KvDialogSeam::PopupHook popup;
};

Hooks &hooks()
{
    static Hooks h;
    return h;
}
} // namespace

void KvDialogSeam::beep()
{
    if (hooks().beep)
        hooks().beep();
    else
        QApplication::beep();
}

QMessageBox::StandardButton KvDialogSeam::message(QWidget *parent, QMessageBox::Icon icon,
                                                  const QString &title, const QString &text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    if (hooks().message)
        return hooks().message(icon, title, text, buttons, defaultButton);
    QMessageBox box(icon, title, text, buttons, parent);
    // Names from outside (file names, paths, an exchange name) go into the texts: shown as
    // plain text, markup in them stays the characters it is and no link in them opens.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int KvDialogSeam::exec(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    if (hooks().exec)
        return hooks().exec(dialog);
    return dialog->exec();
}

QString KvDialogSeam::openFileName(QWidget *parent, const QString &caption, const QString &path,
                                   const QString &filter)
{
    if (hooks().openFile)
        return hooks().openFile(caption, path, filter);
    return QFileDialog::getOpenFileName(parent, caption, path, filter);
}

QString KvDialogSeam::saveFileName(QWidget *parent, const QString &caption, const QString &path,
                                   const QString &filter)
{
    if (hooks().saveFile)
        return hooks().saveFile(caption, path, filter);
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

QAction *KvDialogSeam::popup(QMenu *menu, const QPoint &globalPos)
{
    if (!menu)
        return nullptr;
    if (hooks().popup)
        return hooks().popup(menu, globalPos);
    return menu->exec(globalPos);
}

void KvDialogSeam::setBeepHook(BeepHook hook) { hooks().beep = std::move(hook); }
void KvDialogSeam::setMessageHook(MessageHook hook) { hooks().message = std::move(hook); }
void KvDialogSeam::setExecHook(ExecHook hook) { hooks().exec = std::move(hook); }
void KvDialogSeam::setOpenFileHook(FileHook hook) { hooks().openFile = std::move(hook); }
void KvDialogSeam::setSaveFileHook(FileHook hook) { hooks().saveFile = std::move(hook); }

void KvDialogSeam::setPopupHook(PopupHook hook) { hooks().popup = std::move(hook); }

void KvDialogSeam::reset() { hooks() = Hooks(); }
