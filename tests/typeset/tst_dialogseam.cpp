/*
 * Checks that functions hooked into KvDialogSeam answer in place of real message boxes, dialogs
 * and beeps, and that a reset takes them out again. The hooks are state shared by the whole
 * program, so each test installs what it needs and the slot that QtTest runs after every test
 * function clears them.
 */
#include <QtTest>
#include <QDialog>

#include "kvdialogseam.h"

class TstDialogSeam : public QObject
{
    Q_OBJECT
private slots:
    // The hooks capture a test's local variables by reference, so they must go before a later test
    // could call them.
    void cleanup() { KvDialogSeam::reset(); }
    void hooksAnswer();
    void resetRemovesHooks();
};

void TstDialogSeam::hooksAnswer()
{
    int beeps = 0;
    QString askedText;
    QDialog *seenDialog = nullptr;
    QString seenFilter;
    KvDialogSeam::setBeepHook([&] { ++beeps; });
    KvDialogSeam::setMessageHook([&](QMessageBox::Icon, const QString &, const QString &text,
                                     QMessageBox::StandardButtons, QMessageBox::StandardButton) {
        askedText = text;
        return QMessageBox::No;
    });
    KvDialogSeam::setExecHook([&](QDialog *d) { seenDialog = d; return int(QDialog::Accepted); });
    KvDialogSeam::setSaveFileHook([&](const QString &, const QString &, const QString &filter) {
        seenFilter = filter;
        return QStringLiteral("/tmp/x.tnd");
    });

    KvDialogSeam::beep();
    QCOMPARE(beeps, 1);
    QCOMPARE(KvDialogSeam::message(nullptr, QMessageBox::Question, "t", "Save?",
                                   QMessageBox::Yes | QMessageBox::No),
             QMessageBox::No);
    QCOMPARE(askedText, QStringLiteral("Save?"));
    QDialog dlg;
    QCOMPARE(KvDialogSeam::exec(&dlg), int(QDialog::Accepted));
    QCOMPARE(seenDialog, &dlg);
    // The hook answers Accepted, so Rejected shows that a null dialog does not get the hook's
    // answer.
    QCOMPARE(KvDialogSeam::exec(nullptr), int(QDialog::Rejected));
    QCOMPARE(KvDialogSeam::saveFileName(nullptr, "c", "", "*.tnd"), QStringLiteral("/tmp/x.tnd"));
    QCOMPARE(seenFilter, QStringLiteral("*.tnd"));
}

void TstDialogSeam::resetRemovesHooks()
{
    int beeps = 0;
    KvDialogSeam::setBeepHook([&] { ++beeps; });
    KvDialogSeam::reset();
    KvDialogSeam::beep(); // the real beep: a no-op on the offscreen platform
    QCOMPARE(beeps, 0);
}

QTEST_MAIN(TstDialogSeam)
#include "tst_dialogseam.moc"
