#ifndef KVDIALOGSEAM_H
#define KVDIALOGSEAM_H

#include <QMessageBox>
#include <QString>
#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

// Every modal interaction of the program (beeps, message boxes, file dialogs, modal
// dialog runs, context menus) goes through this seam, so that tests can answer it instead of a user.
// Without an installed hook the real Qt call is made. Hooks are program-wide; a test
// installs the ones it needs and calls reset() when done.
class KvDialogSeam
{
public:
    using BeepHook = std::function<void()>;
    using MessageHook = std::function<QMessageBox::StandardButton(
        QMessageBox::Icon icon, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)>;
    using ExecHook = std::function<int(QDialog *dialog)>;
    // caption, folder or file proposed, filter; returns the chosen path ("" = cancelled)
    using FileHook = std::function<QString(const QString &caption, const QString &path,
                                           const QString &filter)>;
    // the menu and the global position it pops up at; returns the chosen entry (null = dismissed)
    using PopupHook = std::function<QAction *(QMenu *menu, const QPoint &globalPos)>;

    static void beep();
    // The text is shown as plain text, exactly as given (a line feed breaks the line).
    static QMessageBox::StandardButton message(
        QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int exec(QDialog *dialog);
    static QString openFileName(QWidget *parent, const QString &caption, const QString &path,
                                const QString &filter);
    static QString saveFileName(QWidget *parent, const QString &caption, const QString &path,
                                const QString &filter);
    // Shows a context menu at a global position and waits for the choice; null when it
    // was dismissed.
    static QAction *popup(QMenu *menu, const QPoint &globalPos);

    static void setBeepHook(BeepHook hook);
    static void setMessageHook(MessageHook hook);
    static void setExecHook(ExecHook hook);
    static void setOpenFileHook(FileHook hook);
    static void setSaveFileHook(FileHook hook);
    static void setPopupHook(PopupHook hook);
    // Removes every hook.
    static void reset();
};

#endif
