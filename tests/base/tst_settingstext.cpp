// The settings file read in memory: for every text, the keys, their values and the
// refusal of a malformed file are those Qt's own INI reader gives when it reads the same
// (defused) text from a file.
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "kvsettings.h"
#include "tbntestsupport.h"

namespace {

// What Qt's INI reader makes of the text as a file: every key it lists with the value
// it gives for it, or false for a format error (Qt then keeps nothing of the file). A
// file of nothing but blanks is taken as an empty one (Qt itself writes no file for no
// keys, and calls a stray vertical tab a format error).
bool qtReading(const QByteArray &text, QSettings::SettingsMap &map)
{
    if (text.trimmed().isEmpty())
        return true;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    TbnTest::writeBytes(path, text);
    QSettings ini(path, QSettings::IniFormat);
    const QStringList keys = ini.allKeys();
    for (const QString &key : keys)
        map.insert(key, ini.value(key));
    return ini.status() == QSettings::NoError;
}

QString describe(const QSettings::SettingsMap &map)
{
    QStringList lines;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QString value;
        QDebug(&value) << it.value();
        lines << it.key() + QLatin1String(" = ") + value;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestSettingsText : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blanks only") << QByteArray(" \t\r\n\v\f");
        QTest::newRow("general keys") << QByteArray("a=1\nb = two words \nc=\n");
        QTest::newRow("sections") << QByteArray("[Tbn]\nx=1\n[Tbn-x]\nAxisPen=1pt;solid\n[General]\ng=3\n");
        QTest::newRow("section met twice") << QByteArray("[s]\na=1\n[t]\nb=2\n[s]\na=3\nc=4\n");
        QTest::newRow("general spelt otherwise") << QByteArray("[general]\na=1\n[%General]\nb=2\n[ %general ]\nc=3\n");
        QTest::newRow("key as section path") << QByteArray("a\\b=1\n[a]\nb=2\n[a\\b]\nc=3\n[a]\nb\\c=4\n");
        QTest::newRow("key escapes") << QByteArray("%41%U00e9%zz%4=1\nx%=2\n%U12=3\n%-1=4\n%0x=5\n");
        QTest::newRow("section escapes") << QByteArray("[%55%U0042 b]\nk=1\n[a%2Fb]\nk=2\n");
        QTest::newRow("untidy keys") << QByteArray("a//b=1\na/b=2\n/c=3\nd/=4\n/=5\n=6\n");
        QTest::newRow("value escapes") << QByteArray("a=\\x41\\101\\n\\t\\\"\\?\\'\\\\\\q\\x\\xZ\nb=\\x4142zz\nc=\\1234567\n");
        QTest::newRow("escape at the end") << QByteArray("a=x  \\\nb=y  \\x41\nc=z  \\101\nd=w  \\x");
        QTest::newRow("quotes") << QByteArray("a=\" spaced \"\nb= \"x\" y \nc=\"unclosed\nd=1\n");
        QTest::newRow("lists") << QByteArray("a=1, 2 ,3\nb=\"1,2\",3\nc=,\nd=x,\ne=\" a \" , b\n");
        QTest::newRow("typed texts") << QByteArray("a=@Invalid()\nb=@@x\nc=@ByteArray(ab)\nd=@String(s)\n"
                                                   "e=@Rect(1 2 3 4)\nf=@Size(1)2)\ng=@Point(1 2)\nh=@Rect(1 2)\n"
                                                   "i=@Unknown(1)\nj=@Size(a b)\n");
        QTest::newRow("typed lists") << QByteArray("a=@@x, y\nb=x, @Point(1 2)\nc=@Invalid(), @@z\n");
        QTest::newRow("comments") << QByteArray("; a comment\na=1 ; trailing\n;b=2\nc=\"x;y\"\n[s] ; note\nd=4\n");
        QTest::newRow("comment after a value") << QByteArray("a=1;note\n\t\tb=2\n  ;c\n\t d=3\n;e\r\n\r\n f=4");
        QTest::newRow("line ends") << QByteArray("a=1\r\nb=2\rc=3\n\rd=4\n");
        QTest::newRow("continued line") << QByteArray("a=one\\\ntwo\nb=x\\\r\ny\n");
        QTest::newRow("equals in value") << QByteArray("a=b=c\n\"k=1\"=2\n");
        QTest::newRow("utf-8 marked") << QByteArray("\xef\xbb\xbf[s]\na=caf\xc3\xa9, \xc3\xa9t\xc3\xa9\n");
        QTest::newRow("utf-8 marked, general keys") << QByteArray("\xef\xbb\xbf" "a=caf\xc3\xa9\n[s]\nb=\xc3\n");
        QTest::newRow("8-bit unmarked") << QByteArray("a=caf\xe9\n\xe9=1\n");
        static const char zeros[] = "[general\0x]\na=1\0b\n[s\0t]\nc=2\n";
        QTest::newRow("zero bytes") << QByteArray(zeros, sizeof zeros - 1);
        QTest::newRow("line without equals") << QByteArray("a=1\nnonsense\nb=2\n");
        QTest::newRow("unclosed section") << QByteArray("a=1\n[open\nb=2\n");
        QTest::newRow("binary form") << QByteArray("[Tbn]\npen=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x4QPen)\nok=1\n");
        QTest::newRow("binary form in a list") << QByteArray("a=1, @DateTime(\\0\\0), @Variant(\\0)\n");
    }
    void sameAsQt()
    {
        QFETCH(QByteArray, text);
        QSettings::SettingsMap expected;
        const bool expectedOk = qtReading(tbnDefuseSettingsText(text), expected);
        QSettings::SettingsMap read;
        const bool ok = tbnReadSettingsText(text, read);
        QCOMPARE(ok, expectedOk);
        // Qt keeps nothing of a refused file.
        QCOMPARE(describe(read), ok ? describe(expected) : QString());
        for (const QVariant &v : qAsConst(read))
            QVERIFY2(v.userType() != QMetaType::QDateTime && v.userType() < QMetaType::User,
                     v.typeName());
    }

    // A few readings worked out by hand, so that both readers are held to what the
    // format means and not only to each other.
    void byHand()
    {
        QSettings::SettingsMap map;
        QVERIFY(tbnReadSettingsText("[Tbn]\nlist= 1 , \" b \" ,c\nt=\\x41\\102 \nr=@Rect(1 2 3 4)\n"
                                    "[General]\nk%20e=\"x;y\"\n", map));
        QCOMPARE(map.value(QStringLiteral("Tbn/list")).toStringList(),
                 QStringList({QStringLiteral("1"), QStringLiteral(" b "), QStringLiteral("c")}));
        QCOMPARE(map.value(QStringLiteral("Tbn/t")).toString(), QStringLiteral("AB"));
        QCOMPARE(map.value(QStringLiteral("Tbn/r")).toRect(), QRect(1, 2, 3, 4));
        QCOMPARE(map.value(QStringLiteral("k e")).toString(), QStringLiteral("x;y"));
        QCOMPARE(map.size(), 4);

        QSettings::SettingsMap refused;
        QVERIFY(!tbnReadSettingsText("a=1\nb\n", refused));
    }

    // Reading the program's settings writes nothing: no copy of the file anywhere under
    // the temporary folder, and the file itself untouched.
    void readsWithoutCopies()
    {
        TbnTest::clearSettings();
        QTemporaryDir temp;
        const TbnTest::EnvironmentVariable tmp("TMPDIR", temp.path());
        const QString path = KvSettings().fileName();
        const QByteArray text = "[Tbn]\nGeneral_ShowLegend=true\npen=@Variant(\\0\\0\\0\\x7f)\n";
        TbnTest::writeBytes(path, text);
        for (int i = 0; i < 3; ++i) {
            KvSettings s;
            QCOMPARE(s.value(QStringLiteral("Tbn/General_ShowLegend")).toString(), QStringLiteral("true"));
            QCOMPARE(s.status(), QSettings::NoError);
        }
        QVERIFY(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        QCOMPARE(TbnTest::fileBytes(path), text);
    }
};

QTEST_MAIN(TestSettingsText)
#include "tst_settingstext.moc"
