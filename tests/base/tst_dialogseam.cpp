#include <QtTest>
#include <QDialog>

#include "kvdialogseam.h"
#include "tbndialogresponder.h"

class TstDialogSeam : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { KvDialogSeam::reset(); }
    void hooksAnswer();
    void responderAnswersAndRestores();
};

void TstDialogSeam::hooksAnswer()
{
    QString askedText;
    KvDialogSeam::setMessageHook([&](QMessageBox::Icon, const QString &, const QString &text,
                                     QMessageBox::StandardButtons, QMessageBox::StandardButton) {
        askedText = text;
        return QMessageBox::No;
    });
    QCOMPARE(KvDialogSeam::message(nullptr, QMessageBox::Question, "t", "Save?",
                                   QMessageBox::Yes | QMessageBox::No),
             QMessageBox::No);
    QCOMPARE(askedText, QStringLiteral("Save?"));
    QCOMPARE(KvDialogSeam::exec(nullptr), int(QDialog::Rejected));
}

void TstDialogSeam::responderAnswersAndRestores()
{
    QDialog dlg;
    {
        TbnTest::DialogResponder answers;
        answers.queueMessage(QMessageBox::No);
        answers.setSaveFileAnswer(QStringLiteral("/tmp/x.tnd"));
        QDialog *seen = nullptr;
        answers.setExecHandler([&](QDialog *d) { seen = d; return int(QDialog::Accepted); });

        KvDialogSeam::beep();
        KvDialogSeam::beep();
        QCOMPARE(answers.beeps(), 2);
        QCOMPARE(KvDialogSeam::message(nullptr, QMessageBox::Question, "t", "first",
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
                 QMessageBox::No);
        // Queue used up: the box's own default button answers.
        QCOMPARE(KvDialogSeam::message(nullptr, QMessageBox::Question, "t", "second",
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
                 QMessageBox::Yes);
        QCOMPARE(KvDialogSeam::message(nullptr, QMessageBox::Warning, "t", "third"), QMessageBox::Ok);
        QCOMPARE(answers.messages(), QStringList({"first", "second", "third"}));
        QCOMPARE(KvDialogSeam::exec(&dlg), int(QDialog::Accepted));
        QCOMPARE(seen, &dlg);
        QCOMPARE(answers.dialogsRun(), 1);
        QCOMPARE(KvDialogSeam::saveFileName(nullptr, "c", "", "*.tnd"), QStringLiteral("/tmp/x.tnd"));
        QCOMPARE(KvDialogSeam::openFileName(nullptr, "c", "", "*.tnd"), QString());
    }
}

QTEST_MAIN(TstDialogSeam)
#include "tst_dialogseam.moc"
