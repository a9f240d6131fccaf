// A program the system refuses threads (a preload makes pthread_create fail once
// FAIL_THREADS_AFTER threads were made, as a limit on a process's or container's
// threads does), or whose helper threads' starts fail for memory once some have started,
// still draws its bands with the pixels of one painter, with every thread it could start
// and no more, in every drawing after the failure as in the first, and then ends on its
// own.

#include <QtTest>

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

class TestRefusedThreads : public QObject
{
    Q_OBJECT
private slots:
    void programEndsAfterRefusedThreads_data();
    void programEndsAfterRefusedThreads();
};

void TestRefusedThreads::programEndsAfterRefusedThreads_data()
{
    QTest::addColumn<bool>("memory"); // the starts fail for memory, not refused by the system
    QTest::addColumn<int>("allowed");  // the threads started before the starts fail
    for (bool memory : {false, true}) {
        const char *failure = memory ? "out of memory" : "refused";
        QTest::addRow("%s, no thread", failure) << memory << 0;
        QTest::addRow("%s, one thread", failure) << memory << 1;
        QTest::addRow("%s, two threads", failure) << memory << 2;
    }
    QTest::newRow("out of memory, four threads") << true << 4;
}

void TestRefusedThreads::programEndsAfterRefusedThreads()
{
    QFETCH(bool, memory);
    QFETCH(int, allowed);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList arguments;
    if (memory) {
        arguments << QStringLiteral("out-of-memory") << QString::number(allowed);
    } else {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TBN_REFUSE_THREADS_LIB));
        env.insert(QStringLiteral("FAIL_THREADS_AFTER"), QString::number(allowed));
    }
    // An AddressSanitizer program wants its runtime loaded before every other library,
    // and the preload comes first.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(TBN_REFUSED_THREADS_CHILD), arguments);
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
    const QRegularExpressionMatch drawn = QRegularExpression(
            QStringLiteral("bands drawn on (\\d+) threads, pictures alike; each drawing on: (\\d+) (\\d+) (\\d+) (\\d+)"))
            .match(out);
    QVERIFY2(drawn.hasMatch(), qPrintable(out + err));
    QVERIFY2(drawn.captured(1).toInt() <= allowed + 1, qPrintable(out));
    // The bars ask for five helpers, the wide lines for three (one for each band image but
    // the calling thread's): each drawing, before and after the failure, has the calling
    // thread and every helper that could start, up to those.
    const int bars = std::min(allowed, 5) + 1;
    const int lines = std::min(allowed, 3) + 1;
    QCOMPARE(drawn.captured(2).toInt(), bars);
    QCOMPARE(drawn.captured(3).toInt(), lines);
    QCOMPARE(drawn.captured(4).toInt(), bars);
    QCOMPARE(drawn.captured(5).toInt(), lines);
}

QTEST_MAIN(TestRefusedThreads)
#include "tst_refusedthreads.moc"
