#ifndef TBNDIALOGRESPONDER_H
#define TBNDIALOGRESPONDER_H

#include <QMessageBox>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QDialog;
class QMenu;

namespace TbnTest {

// Answers the program's modal interactions (KvDialogSeam) while it lives, so that a test
// never blocks on a dialog; the real ones come back when it is destroyed. It counts the
// beeps and records the texts of the message boxes asked.
//
//     TbnTest::DialogResponder answers;
//     answers.queueMessage(QMessageBox::No);          // the next message box says No
//     answers.setSaveFileAnswer(tmp.filePath("a.tnd"));
//     window.fileSaveAs();
//     QCOMPARE(answers.beeps(), 0);
class DialogResponder
{
public:
    DialogResponder();
    ~DialogResponder();
    DialogResponder(const DialogResponder &) = delete;
    DialogResponder &operator=(const DialogResponder &) = delete;

    // Message boxes take the queued answers in order, then the default answer (the box's
    // default button when that is not NoButton, else Ok).
    void queueMessage(QMessageBox::StandardButton answer) { messageAnswers.enqueue(answer); }
    void setDefaultMessageAnswer(QMessageBox::StandardButton answer) { defaultMessage = answer; }
    // Modal dialog runs: Rejected unless a handler is set (it may fill the dialog first).
    void setExecHandler(std::function<int(QDialog *)> handler) { execHandler = std::move(handler); }
    // File dialogs: "" (cancelled) unless an answer is set.
    void setOpenFileAnswer(const QString &path) { openAnswer = path; }
    void setSaveFileAnswer(const QString &path) { saveAnswer = path; }

    // Context menus: dismissed unless an entry is queued; a queued text chooses the
    // enabled entry of that text (dismissed when the menu has none).
    void queuePopupChoice(const QString &entryText) { popupChoices.enqueue(entryText); }

    int beeps() const { return beepCount; }
    int dialogsRun() const { return execCount; }
    QStringList messages() const { return messageTexts; }
    int popupsShown() const { return popupCount; }
    // The entries of the last menu shown, in order (separators left out).
    QStringList lastPopupEntries() const { return popupEntries; }

private:
    QQueue<QMessageBox::StandardButton> messageAnswers;
    QMessageBox::StandardButton defaultMessage = QMessageBox::NoButton;
    std::function<int(QDialog *)> execHandler;
    QString openAnswer;
    QString saveAnswer;
    int beepCount = 0;
    int execCount = 0;
    QStringList messageTexts;
    QQueue<QString> popupChoices;
    int popupCount = 0;
    QStringList popupEntries;
};

} // namespace TbnTest

#endif
