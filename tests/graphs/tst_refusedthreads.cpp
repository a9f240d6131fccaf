// A program the system refuses threads (a preload makes pthread_create fail once
// FAIL_THREADS_AFTER threads were made, as a limit on a process's or container's
// threads does) still draws its bands with the pixels of one painter, with no more
// threads than it was given, and then ends on its own.

#include <QtTest>

#include <QProcess>
#include <QRegularExpression>

class TestRefusedThreads : public QObject
{
    Q_OBJECT
private slots:
    void programEndsAfterRefusedThreads_data();
    void programEndsAfterRefusedThreads();
};

void TestRefusedThreads::programEndsAfterRefusedThreads_data()
{
    QTest::addColumn<int>("allowed"); // the threads made before the system refuses more
    QTest::newRow("no thread") << 0;
    QTest::newRow("one thread") << 1;
    QTest::newRow("two threads") << 2;
}

void TestRefusedThreads::programEndsAfterRefusedThreads()
{
    QFETCH(int, allowed);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TBN_REFUSE_THREADS_LIB));
    env.insert(QStringLiteral("FAIL_THREADS_AFTER"), QString::number(allowed));
    // An AddressSanitizer program wants its runtime loaded before every other library,
    // and the preload comes first.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(TBN_REFUSED_THREADS_CHILD), QStringList());
    QVERIFY(child.waitForStarted());
    // Generous: the child draws in a second or two, then returns from main; a child
    // that hangs at exit is stopped.
    const bool ended = child.waitForFinished(60000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(ended, qPrintable(QStringLiteral("the program did not end; it printed: ") + out + err));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(out + err));
    const QRegularExpressionMatch drawn =
        QRegularExpression(QStringLiteral("bands drawn on (\\d+) threads, pictures alike")).match(out);
    QVERIFY2(drawn.hasMatch(), qPrintable(out));
    const int threads = drawn.captured(1).toInt();
    QVERIFY2(threads <= allowed + 1, qPrintable(out));
}

QTEST_MAIN(TestRefusedThreads)
#include "tst_refusedthreads.moc"
