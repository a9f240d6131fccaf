#include "kvwholefile.h"
#include "tbnfilesizelimit.h"
#include "tbntestsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

using TbnTest::fileBytes;

class TstWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void failureIsToldInSentences_data();
    void failureIsToldInSentences();
};

void TstWholeFile::failureIsToldInSentences_data()
{
    QTest::addColumn<int>("limit");      // bytes the file may grow to; -1: no limit
    QTest::addColumn<QString>("refusal"); // the producer's own reason, when it gives up
    QTest::addColumn<QString>("expected"); // a pattern of the message; empty: written whole
    QTest::addColumn<bool>("earlier");     // a file of that name was there before
    const QString kept = QStringLiteral(" Any earlier file of that name is kept as it was\\.$");
    const QString none = QStringLiteral(" Nothing was written\\.$");
    // The system's reason comes in its own words: one sentence, then the one on the
    // earlier file, never run together.
    QTest::newRow("cut by the size limit")
        << 1000 << QString() << QStringLiteral("^\\S[^\\n]*[^.\\s][.!?]") + kept << true;
    QTest::newRow("the producer's reason, as it gave it")
        << -1 << QStringLiteral("No page to write") << QStringLiteral("^No page to write$") << true;
    QTest::newRow("room for all") << 100000 << QString() << QString() << true;
    // Where no file was, none is said to be kept.
    QTest::newRow("cut by the size limit, no earlier file")
        << 1000 << QString() << QStringLiteral("^\\S[^\\n]*[^.\\s][.!?]") + none << false;
    QTest::newRow("room for all, no earlier file") << 100000 << QString() << QString() << false;
}

void TstWholeFile::failureIsToldInSentences()
{
    QFETCH(int, limit);
    QFETCH(QString, refusal);
    QFETCH(QString, expected);
    QFETCH(bool, earlier);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    if (earlier) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    const QByteArray bytes(5000, 'x');
    QString why;
    bool written = false;
    {
        QSaveFile file(path);
        auto produce = [&](QIODevice *device, QString *error) {
            if (!refusal.isEmpty()) {
                *error = refusal;
                return false;
            }
            device->write(bytes);
            return true;
        };
        if (limit < 0) {
            written = kvWriteFileWhole(file, produce, &why);
        } else {
            TbnTest::FileSizeLimit sizeLimit(limit);
            if (!sizeLimit.isSet())
                QSKIP("the file size limit cannot be set");
            written = kvWriteFileWhole(file, produce, &why);
        }
    }
    const bool made = expected.isEmpty() || earlier;
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             made ? QStringList{"data.bin"} : QStringList());
    if (expected.isEmpty()) {
        QVERIFY2(written, qPrintable(why));
        QCOMPARE(fileBytes(path), bytes);
        return;
    }
    QVERIFY(!written);
    if (earlier)
        QCOMPARE(fileBytes(path), QByteArray("earlier"));
    QVERIFY2(QRegularExpression(expected).match(why).hasMatch(), qPrintable(why));
}

QTEST_MAIN(TstWholeFile)
#include "tst_wholefile.moc"
