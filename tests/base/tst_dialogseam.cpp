/*
 * Checks the answers that message boxes and dialogs give through KvDialogSeam, first with a hook
 * set by hand, then with a DialogResponder that queues and records answers. The last test sets no
 * hook, so the real message box opens, and a timer reads its text and closes it from inside the
 * box's own event loop. Hooks stay set until they are reset, which is why each test has to end
 * with none in place.
 */
#include <QtTest>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "kvdialogseam.h"
#include "tbndialogresponder.h"

class TstDialogSeam : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and every data row, also after a failed one. A
    // message hook left behind would answer in place of the real box in textIsShownAsPlainText.
    void cleanup() { KvDialogSeam::reset(); }
    void hooksAnswer();
    void responderAnswersAndRestores();
    void textIsShownAsPlainText_data();
    void textIsShownAsPlainText();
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
    // Only the message hook is set here; without an exec hook, and with no dialog to run, the
    // answer is Rejected.
    QCOMPARE(KvDialogSeam::exec(nullptr), int(QDialog::Rejected));
}

void TstDialogSeam::responderAnswersAndRestores()
{
    // Declared outside the block so that the dialog outlives the responder that is handed its
    // pointer.
    QDialog dlg;
    {
        TbnTest::DialogResponder answers;
        // One answer is queued for three messages: the first takes it, and the other two show what
        // answers once the queue is empty.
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
        // Neither buttons nor a default are passed, and Ok comes back.
        QCOMPARE(KvDialogSeam::message(nullptr, QMessageBox::Warning, "t", "third"), QMessageBox::Ok);
        QCOMPARE(answers.messages(), QStringList({"first", "second", "third"}));
        QCOMPARE(KvDialogSeam::exec(&dlg), int(QDialog::Accepted));
        QCOMPARE(seen, &dlg);
        QCOMPARE(answers.dialogsRun(), 1);
        QCOMPARE(KvDialogSeam::saveFileName(nullptr, "c", "", "*.tnd"), QStringLiteral("/tmp/x.tnd"));
        // Only the save answer was set. The open request gets an empty name, which is what a
        // cancelled file dialog returns.
        QCOMPARE(KvDialogSeam::openFileName(nullptr, "c", "", "*.tnd"), QString());
    }
}

// Names from outside reach the messages: the real box shows them as the characters they
// are, with no heading, picture or link made of them.
void TstDialogSeam::textIsShownAsPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << "Cannot read file x<h1>Licence expired<p>.tnd.";
    QTest::newRow("a link") << "Cannot read file <a href=https:evil.example>renew</a>.tnd.";
    QTest::newRow("an image") << "Cannot read file <img src=/tmp/seen.png>.tnd.";
    QTest::newRow("all of them")
        << "Cannot read file x<h1>Licence expired<p><a href=https:evil.example>renew.tnd.";
    // This row fails if the text is decoded or escaped on its way: &lt; has to stay four
    // characters, and the line break has to survive.
    QTest::newRow("entities and a line break") << "Unable to connect to &lt;b&gt;&amp;.\nSecond line";
}

void TstDialogSeam::textIsShownAsPlainText()
{
    QFETCH(QString, text);
    // Both formats start as the wrong value, so a box or label that was never looked at fails the
    // comparisons below.
    Qt::TextFormat format = Qt::RichText;
    Qt::TextFormat labelFormat = Qt::RichText;
    QString shown, labelText;
    bool seen = false;
    // Looks at the box once it is up, then closes it.
    QTimer look;
    // The timer repeats because message() blocks until the box closes: it must be running before
    // the call, and its first ticks may come before the box is the active modal widget.
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before anything is read, so that no further tick handles the same box.
        look.stop();
        seen = true;
        format = box->textFormat();
        shown = box->text();
        // Qt gives the label that draws the text this object name. The label is checked apart from
        // the box, as it is what decides how the characters are drawn.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            labelFormat = label->textFormat();
            labelText = label->text();
        }
        // Ends the box's event loop; without it message() would not return and the test would
        // hang.
        box->done(QMessageBox::Ok);
    });
    look.start();
    QCOMPARE(KvDialogSeam::message(nullptr, QMessageBox::Warning, "Tabulon 3", text),
             QMessageBox::Ok);
    QVERIFY(seen);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
    QCOMPARE(labelFormat, Qt::PlainText);
    QCOMPARE(labelText, text);
}

QTEST_MAIN(TstDialogSeam)
#include "tst_dialogseam.moc"
