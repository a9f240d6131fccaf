// The settings file read in memory: for every text, the keys, their values and the
// format errors are those Qt's own INI reader gives when it reads the same text from a
// file (the binary forms it would decode but a colour made plain text first), and what
// the program writes back keeps every key Qt's INI format keeps.
#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRect>
#include <QSaveFile>

#include <climits>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "kvlegacystream.h"
#include "kvsettings.h"
#include "kvwholefile.h"
#include "tbnfilesizelimit.h"
#include "tbntestsupport.h"

namespace {

// Whether Qt finds a key as it is listed: it tidies every key it is asked for.
bool tidy(const QString &key)
{
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
            && !key.contains(QLatin1String("//"));
}

// What Qt's INI reader makes of the text as a file: every key it lists with the value it
// gives for it, and whether it reported no format error. A file of nothing but blanks is
// taken as an empty one (Qt itself writes no file for no keys, and calls a stray vertical
// tab a format error).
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

// The keys and their values; a key Qt lists but never finds (an untidy one) without its
// value, which no lookup gives.
QString describe(const QSettings::SettingsMap &map)
{
    QStringList lines;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QString value;
        if (tidy(it.key()))
            QDebug(&value) << it.value();
        lines << it.key() + QLatin1String(" = ") + value;
    }
    return lines.join(QLatin1Char('\n'));
}

// An INI text of one section, larger than the settings reader reads by one line.
QByteArray oversizedText()
{
    QByteArray text("[Tbn]\n");
    for (int i = 0; text.size() <= TbnSettingsFileLimit; ++i)
        text += "k" + QByteArray::number(i) + "=v\n";
    return text;
}

// The serialised colour as Qt's INI writer stores it.
QByteArray colourForm(const QColor &colour)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("c.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("c"), colour);
    }
    const QByteArray text = TbnTest::fileBytes(path);
    const int at = text.indexOf("c=") + 2;
    return text.mid(at, text.indexOf('\n', at) - at);
}

// For its life, the save file of every settings write has room for room bytes alone, as on
// a disk nearly full under the settings folder: the file size limit is set when the save
// file is handed over, once the copy made in the temporary folder is whole.
class SaveFileRoom
{
public:
    explicit SaveFileRoom(qint64 room)
    {
        bytes = room;
        KvSettings::saveFileOpened = [](QFileDevice &) {
            if (!limit)
                limit = std::make_unique<TbnTest::FileSizeLimit>(bytes);
        };
    }
    ~SaveFileRoom()
    {
        KvSettings::saveFileOpened = nullptr;
        limit.reset();
    }
    SaveFileRoom(const SaveFileRoom &) = delete;
    SaveFileRoom &operator=(const SaveFileRoom &) = delete;
    // Whether the limit could be set (or was not needed yet).
    bool isSet() const { return !limit || limit->isSet(); }

private:
    static qint64 bytes;
    static std::unique_ptr<TbnTest::FileSizeLimit> limit;
};
qint64 SaveFileRoom::bytes = 0;
std::unique_ptr<TbnTest::FileSizeLimit> SaveFileRoom::limit;

// For its life (or until ended), the save file of every settings write is on a full disk:
// it takes no byte, as /dev/full.
class FullDisk
{
public:
    FullDisk()
    {
        device = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (device >= 0)
            KvSettings::saveFileOpened = [](QFileDevice &file) { ::dup2(device, file.handle()); };
    }
    ~FullDisk() { end(); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
    bool isSet() const { return device >= 0; }
    void end()
    {
        KvSettings::saveFileOpened = nullptr;
        if (device >= 0)
            ::close(device);
        device = -1;
    }

private:
    static int device;
};
int FullDisk::device = -1;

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
        QTest::newRow("utf-8 marked, blank line first") << QByteArray("\xef\xbb\xbf\n a=1\n[s]\nb=2\n");
        QTest::newRow("utf-8 marked, comment first") << QByteArray("\xef\xbb\xbf;c\n[s]\nb=2\n");
        QTest::newRow("utf-8 marked, general met twice")
                << QByteArray("\xef\xbb\xbf a = 1 \n[s]\nb=2\n[General]\nc=3\n");
        QTest::newRow("8-bit unmarked") << QByteArray("a=caf\xe9\n\xe9=1\n");
        static const char zeros[] = "[general\0x]\na=1\0b\n[s\0t]\nc=2\n";
        QTest::newRow("zero bytes") << QByteArray(zeros, sizeof zeros - 1);
        QTest::newRow("line without equals") << QByteArray("a=1\nnonsense\nb=2\n");
        QTest::newRow("line without equals in a section met twice")
                << QByteArray("[s]\na=1\n[t]\nb=2\n[s]\nc=3\nnonsense\n[t]\nd=4\n");
        QTest::newRow("unclosed section") << QByteArray("a=1\n[open\nb=2\n");
        QTest::newRow("binary form") << QByteArray("[Tbn]\npen=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x4QPen)\nok=1\n");
        QTest::newRow("binary form in a list") << QByteArray("a=1, @DateTime(\\0\\0), @Variant(\\0)\n");
        QTest::newRow("binary form made by escapes")
                << QByteArray("a=\\x40Variant(\\0)\nb=\\100DateTime(\\0)\nc=\"@\"Variant(\\0)\nd= , \\x40Variant(\\0)\n");
        // A colour, as Qt writes one, is read; a colour form a byte longer or shorter is not.
        const QByteArray colour = colourForm(QColor(12, 34, 56, 78));
        QTest::newRow("colour") << "[CustomColors]\n1\\color=" + colour + "\nsize=1\n";
        QTest::newRow("colour in a list") << "a=x, " + colour + "\n";
        QTest::newRow("colour form too long") << "a=" + colour.left(colour.size() - 1) + "\\0)\n";
        QTest::newRow("colour form too short") << "a=" + colour.left(colour.size() - 5) + ")\n";
        // Damaged lines: Qt reports the format error, drops the line and reads the rest.
        QTest::newRow("stray line between keys") << QByteArray("[Tbn]\na=1\nb=2\nstray line\n[Other]\nc=3\n");
        QTest::newRow("stray line first") << QByteArray("stray\na=1\n[s]\nb=2\n");
        QTest::newRow("unclosed section, keys after") << QByteArray("a=1\n[open\nb=2\n[s]\nc=3\n");
        QTest::newRow("utf-8 marked, stray line") << QByteArray("\xef\xbb\xbfstray\na=1\n[s]\nb\nc=2\n");
        QTest::newRow("untidy keys and an empty section") << QByteArray("/lead=4\n[]\nk=5\n[s]\n/t=6\nu=7\n");
    }
    void sameAsQt()
    {
        QFETCH(QByteArray, text);
        QSettings::SettingsMap expected;
        const bool expectedOk = qtReading(tbnDefuseSettingsText(text), expected);
        QSettings::SettingsMap read;
        const bool ok = tbnReadSettingsText(text, read);
        QCOMPARE(ok, expectedOk);
        QCOMPARE(describe(read), describe(expected));
        for (const QVariant &v : qAsConst(read))
            QVERIFY2(v.userType() != QMetaType::QDateTime && v.userType() < QMetaType::User,
                     v.typeName());
    }

    // Texts that Qt leaves as they are: read and defused, they come back as written, as Qt
    // reads them from the very same text.
    void plainTextsAsQt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // worked out by hand
        QTest::newRow("after other text") << QByteArray("a=mail@Variant(x)\n") << "a" << "mail@Variant(x)";
        QTest::newRow("date after other text") << QByteArray("a=x@DateTime(y)\n") << "a" << "x@DateTime(y)";
        QTest::newRow("escaped at sign") << QByteArray("a=@@Variant(x)\n") << "a" << "@Variant(x)";
        QTest::newRow("lower case") << QByteArray("a=@variant(x)\n") << "a" << "@variant(x)";
        QTest::newRow("lower case date") << QByteArray("a=@datetime(x)\n") << "a" << "@datetime(x)";
        QTest::newRow("no closing parenthesis") << QByteArray("a=@Variant(x\n") << "a" << "@Variant(x";
        QTest::newRow("in a key") << QByteArray("[s]\nk@Variant(x)=1\n") << "s/k@Variant(x)" << "1";
        QTest::newRow("escape in a key") << QByteArray("[s]\nk%40Variant(x)=1\n") << "s/k@Variant(x)" << "1";
        QTest::newRow("in a section") << QByteArray("[@Variant(x)]\nk=1\n") << "@Variant(x)/k" << "1";
    }
    void plainTextsAsQt()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(tbnDefuseSettingsText(text), text);
        QSettings::SettingsMap read;
        QVERIFY(tbnReadSettingsText(text, read));
        QCOMPARE(read.value(key), QVariant(value));
        QSettings::SettingsMap expected;
        QVERIFY(qtReading(text, expected));
        QCOMPARE(describe(read), describe(expected));
    }

    // A text with lines that do not read, as the settings file: the program sets a key and
    // writes the file; Qt's INI format does the same with a copy. Both files then hold the
    // same keys and values.
    void writtenBackAsQt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("stray line between keys") << QByteArray("[Tbn]\na=1\nb=2\nstray line\n[Other]\nc=3\n");
        QTest::newRow("stray lines everywhere") << QByteArray("x\n[Tbn]\ny\na=1\n[Other]\nc=\"q, r\"\nz\n");
        QTest::newRow("unclosed section") << QByteArray("a=1\n[open\nb=2\n[Tbn]\nc=3\n");
        QTest::newRow("leading slash and an empty section") << QByteArray("/lead=4\n[]\nk=5\n[Tbn]\nbad\na=1\n");
        QTest::newRow("typed values") << "[Tbn]\nr=@Rect(1 2 3 4)\nl=a, b\nat=@@x\nc=" + colourForm(Qt::red) + "\nbad\n";
    }
    void writtenBackAsQt()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir folder;
        const QString ours = folder.filePath(QStringLiteral("ours.ini"));
        const QString qts = folder.filePath(QStringLiteral("qt.ini"));
        TbnTest::writeBytes(ours, text);
        TbnTest::writeBytes(qts, text);
        {
            KvSettings settings(ours);
            settings.setValue(QStringLiteral("Tbn/new"), 5);
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        {
            QSettings settings(qts, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Tbn/new"), 5);
        }
        QSettings::SettingsMap written;
        QVERIFY(qtReading(TbnTest::fileBytes(ours), written));
        QSettings::SettingsMap expected;
        QVERIFY(qtReading(TbnTest::fileBytes(qts), expected));
        QCOMPARE(describe(written), describe(expected));
        QCOMPARE(written.value(QStringLiteral("Tbn/new")), QVariant(QStringLiteral("5")));
    }

    // A text read right after another that shares keys and values with it: what the
    // second reads is still what Qt reads from it.
    void afterAnother_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        const QByteArray first("[Tbn]\na=1\nb=two\nc=x\nd=@Rect(1 2 3 4)\ne=\n[Tbn-x]\nf=\"q\"\n");
        QTest::newRow("the same") << first << first;
        QTest::newRow("values changed") << first << QByteArray("[Tbn]\na=2\nb=two \nc=x,y\nd=@Rect(1 2 3 5)\ne=e\n[Tbn-x]\nf=q\n");
        QTest::newRow("keys removed and added") << first << QByteArray("[Tbn]\nb=two\nbb=two\n[Tbn-x]\nf=\"q\"\ng=1\n");
        QTest::newRow("keys out of order") << first << QByteArray("[Tbn]\nc=x\nb=two\na=1\n[General]\nTbn\\e=\n");
        QTest::newRow("plain text made typed") << QByteArray("a=@@x\nb=x\n") << QByteArray("a=@x\nb=@@x\n");
        QTest::newRow("empty value after text") << QByteArray("a=x\nb=\n") << QByteArray("a=\nb=\"\"\n");
        QTest::newRow("untidy after tidy") << first << QByteArray("[Tbn]\na=1\n[General]\nTbn\\\\a=3\n");
    }
    void afterAnother()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QSettings::SettingsMap before;
        QVERIFY(tbnReadSettingsText(first, before));
        QSettings::SettingsMap expected;
        QVERIFY(qtReading(second, expected));
        QSettings::SettingsMap read;
        QVERIFY(tbnReadSettingsText(second, read));
        QCOMPARE(describe(read), describe(expected));
        // An empty text stays an empty text, not none.
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            if (it.value().userType() == QMetaType::QString)
                QCOMPARE(it.value().isNull(), expected.value(it.key()).isNull());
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

        // A line that does not read is a format error, and the rest is read.
        QSettings::SettingsMap damaged;
        QVERIFY(!tbnReadSettingsText("a=1\nb\n[s\nc=2\n", damaged));
        QCOMPARE(damaged, (QSettings::SettingsMap{ { "a", "1" }, { "s/c", "2" } }));

        // A colour in Qt's binary form, its bytes by hand: the type 67, the RGB colour model
        // (1), then alpha, red, green and blue as 16-bit values, and a padding of 0.
        QSettings::SettingsMap colours;
        QVERIFY(tbnReadSettingsText("a=@Variant(\\0\\0\\0\\x43\\x1\\x80\\x80\\xff\\xff\\0\\0\\x1\\x1\\0\\0)\n"
                                    "b=@Variant(\\0\\0\\0\\x43\\x2\\xff\\xff\\xff\\xff\\0\\0\\x1\\x1\\0\\0)\n", colours));
        QCOMPARE(colours.value(QStringLiteral("a")), QVariant(QColor::fromRgba64(0xffff, 0, 0x101, 0x8080)));
        // Another spec is refused: a plain text.
        QCOMPARE(colours.value(QStringLiteral("b")).userType(), int(QMetaType::QString));
        QVERIFY(colours.value(QStringLiteral("b")).toString().startsWith(QLatin1String("_Variant(")));
    }

    // The file of the example: a hand-edited line between two keys. A value set and
    // written keeps every other key.
    void damagedFileKeepsItsKeys()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("settings.ini"));
        TbnTest::writeBytes(path, "[Tbn]\na=1\nb=2\nstray line\n[Other]\nc=3\n");
        {
            KvSettings settings(path);
            QCOMPARE(settings.value(QStringLiteral("Tbn/a")), QVariant(QStringLiteral("1")));
            settings.setValue(QStringLiteral("Tbn/new"), 5);
            settings.sync();
        }
        QCOMPARE(TbnTest::fileBytes(path), QByteArray("[Other]\nc=3\n\n[Tbn]\na=1\nb=2\nnew=5\n"));
    }

    // A key Qt never finds (a leading '/', an empty section) gives the caller's default,
    // as Qt gives it, both through the kept settings and a settings object.
    void untidyKeyGivesTheDefault()
    {
        TbnTest::clearSettings();
        TbnTest::writeBytes(KvSettings().fileName(), "/Lnm4TextConvert=4\n[]\nfactor=0\n[Tbn]\n/size=3\n");
        const KvSettingsReader current = KvSettingsReader::current();
        QCOMPARE(current.value(QString(), QStringLiteral("Lnm4TextConvert"), 1.0), QVariant(1.0));
        QCOMPARE(current.value(QString(), QStringLiteral("factor"), 1.0), QVariant(1.0));
        QCOMPARE(current.value(QStringLiteral("Tbn"), QStringLiteral("size"), 2), QVariant(2));
        QCOMPARE(legacyTextScale(), 1.0);
        const KvSettings settings;
        QCOMPARE(settings.value(QStringLiteral("Lnm4TextConvert"), 1.0), QVariant(1.0));
        QCOMPARE(settings.value(QStringLiteral("factor"), 1.0), QVariant(1.0));
        TbnTest::clearSettings();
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

    // The program's settings as the readers see them (KvSettingsReader::current), after
    // the files changed in the ways they can: the values of the keys asked, worked out by
    // hand, and every key and value the same as Qt's own view read key by key.
    void currentAsQt_data()
    {
        QTest::addColumn<QByteArray>("before");    // the program's file first read
        QTest::addColumn<int>("change");
        QTest::addColumn<QByteArray>("after");     // the program's file, or the value set
        QTest::addColumn<QByteArray>("orgFile");   // the organisation's file Qt falls back to
        QTest::addColumn<QStringList>("keys");     // group/key, or key alone
        QTest::addColumn<QVariantList>("values");  // invalid: no such key

        const QStringList ab{ QStringLiteral("Tbn/a"), QStringLiteral("Tbn/b") };
        QTest::newRow("as written by the program") << QByteArray("[Tbn]\na=1\nb=2\n") << int(Unchanged)
                << QByteArray() << QByteArray() << ab << QVariantList{ "1", "2" };
        QTest::newRow("changed on disk, same size")
                << QByteArray("[Tbn]\na=1\nb=2\n") << int(Rewritten) << QByteArray("[Tbn]\na=3\nc=4\n")
                << QByteArray() << QStringList{ "Tbn/a", "Tbn/b", "Tbn/c" } << QVariantList{ "3", QVariant(), "4" };
        QTest::newRow("changed on disk, one group as it was")
                << QByteArray("[Tbn]\na=1\nb=2\n[Other]\nc=3\n") << int(Rewritten)
                << QByteArray("[Tbn]\na=1\nb=2\n[Other]\nc=4\n") << QByteArray()
                << QStringList{ "Tbn/a", "Tbn/b", "Other/c" } << QVariantList{ "1", "2", "4" };
        QTest::newRow("changed on disk, a group's last key moved")
                << QByteArray("[Tbn]\na=1\nb=2\n") << int(Rewritten) << QByteArray("[Tbn]\na=1\n[Zed]\nb=2\n")
                << QByteArray() << QStringList{ "Tbn/a", "Tbn/b", "Zed/b" } << QVariantList{ "1", QVariant(), "2" };
        QTest::newRow("removed") << QByteArray("[Tbn]\na=1\n") << int(Removed) << QByteArray() << QByteArray()
                                 << ab << QVariantList{ QVariant(), QVariant() };
        QTest::newRow("emptied") << QByteArray("[Tbn]\na=1\n") << int(Rewritten) << QByteArray() << QByteArray()
                                 << ab << QVariantList{ QVariant(), QVariant() };
        QTest::newRow("value set in memory, not yet written")
                << QByteArray("[Tbn]\na=1\nb=2\n") << int(SetOpen) << QByteArray("5") << QByteArray() << ab
                << QVariantList{ "5", "2" };
        QTest::newRow("value set and written") << QByteArray("[Tbn]\na=1\nb=2\n") << int(SetWritten)
                                               << QByteArray("5") << QByteArray() << ab << QVariantList{ 5, "2" };
        QTest::newRow("written, then changed on disk")
                << QByteArray("[Tbn]\na=1\nb=2\n") << int(SetWrittenRewritten) << QByteArray("[Tbn]\na=7\n")
                << QByteArray() << ab << QVariantList{ "7", QVariant() };
        QTest::newRow("organisation's file") << QByteArray("[Tbn]\na=1\n") << int(Unchanged) << QByteArray()
                                             << QByteArray("[Tbn]\na=8\nb=9\n[Other]\nc=1\n")
                                             << QStringList{ "Tbn/a", "Tbn/b", "Other/c" }
                                             << QVariantList{ "1", "9", "1" };
        // An untidy key is listed as it is, with the value of its tidy form, which may be
        // in a file before (Tbn//b of the organisation's file gives the program's Tbn/b).
        QTest::newRow("untidy keys") << QByteArray("[Tbn]\na=1\nb=7\n[General]\nTbn\\\\a=2\n\\x=3\nx=4\n")
                                     << int(Unchanged) << QByteArray()
                                     << QByteArray("[General]\nTbn\\\\b=2\nTbn\\\\c=5\n")
                                     << QStringList{ "Tbn/a", "x", "Tbn//b", "Tbn//c", "Tbn/c" }
                                     << QVariantList{ "1", "4", "7", QVariant(), QVariant() };
        QTest::newRow("format error") << QByteArray("[Tbn]\na=1\nb\n") << int(Unchanged) << QByteArray()
                                      << QByteArray("[Tbn]\nb=6\n") << ab << QVariantList{ "1", "6" };
        // The same two in the program's file alone.
        QTest::newRow("untidy keys, one file") << QByteArray("[Tbn]\na=1\n[General]\nTbn\\\\a=2\n\\x=3\nx=4\n")
                                               << int(Unchanged) << QByteArray() << QByteArray()
                                               << QStringList{ "Tbn/a", "x", "Tbn//a" }
                                               << QVariantList{ "1", "4", "1" };
        QTest::newRow("format error, one file") << QByteArray("[Tbn]\na=1\nb\n") << int(Unchanged) << QByteArray()
                                                << QByteArray() << ab << QVariantList{ "1", QVariant() };
        QTest::newRow("typed values") << QByteArray("[Tbn]\na=@Rect(1 2 3 4)\nb=x, y\n") << int(Unchanged)
                                      << QByteArray() << QByteArray() << ab
                                      << QVariantList{ QRect(1, 2, 3, 4), QStringList{ "x", "y" } };
    }
    void currentAsQt()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, change);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, orgFile);
        QFETCH(QStringList, keys);
        QFETCH(QVariantList, values);
        TbnTest::clearSettings();
        const QString path = KvSettings().fileName();
        const QString orgPath = QFileInfo(path).absolutePath() + QStringLiteral("/../Wendrake.ini");
        // Each file a time of its own, so that Qt too sees every change.
        static qint64 second = 1600000000;
        const auto write = [](const QString &file, const QByteArray &text) {
            TbnTest::writeBytes(file, text);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::fromSecsSinceEpoch(++second), QFileDevice::FileModificationTime));
        };
        write(path, before);
        if (!orgFile.isEmpty())
            write(orgPath, orgFile);
        KvSettingsReader::current(); // the first reading, kept
        std::unique_ptr<KvSettings> open;
        switch (change) {
        case Rewritten:
            write(path, after);
            break;
        case Removed:
            QVERIFY(QFile::remove(path));
            break;
        case SetOpen:
            open.reset(new KvSettings);
            open->setValue(QStringLiteral("Tbn/a"), QString::fromLatin1(after));
            break;
        case SetWritten:
            KvSettings().setValue(QStringLiteral("Tbn/a"), after.toInt());
            break;
        case SetWrittenRewritten:
            KvSettings().setValue(QStringLiteral("Tbn/a"), 5);
            KvSettingsReader::current();
            write(path, after);
            break;
        }
        const KvSettingsReader current = KvSettingsReader::current();
        const KvSettingsReader::Groups fromQt = KvSettingsReader::currentFromQt().keptValues();
        QFile::remove(orgPath);
        QCOMPARE(current.keptValues(), fromQt);
        // The file's text alone, read in memory, gives the same.
        if (orgFile.isEmpty() && (change == Unchanged || change == Rewritten || change == Removed))
            QCOMPARE(KvSettingsReader::fromText(change == Unchanged ? before : after).keptValues(), fromQt);
        for (int i = 0; i < keys.size(); ++i) {
            const int slash = keys[i].lastIndexOf(QLatin1Char('/'));
            const QString group = slash < 0 ? QString() : keys[i].left(slash);
            QCOMPARE(current.value(group, keys[i].mid(slash + 1)), values[i]);
        }
    }

    // Headers without their ']', line after line: each header's name ends with its line,
    // so reading takes time in proportion to the text (a search for the ']' to the end of
    // the text for every header took most of a minute for a text of this size).
    void unclosedHeadersInLinearTime()
    {
        const QByteArray text = QByteArray("[\n").repeated(300000) + "[s]\nk=1\n";
        QElapsedTimer watchdog;
        watchdog.start();
        QSettings::SettingsMap map;
        QVERIFY(!tbnReadSettingsText(text, map));
        QVERIFY2(watchdog.elapsed() < 10000, qPrintable(QString::number(watchdog.elapsed())));
        QCOMPARE(map, (QSettings::SettingsMap{ { "s/k", "1" } }));
    }

    // The program's file is parsed once whatever it holds, however many settings objects
    // and readers read it, and again when it changes on disk.
    void fileParsedOnceUntilChanged_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("keys");
        QTest::newRow("keys") << QByteArray("[Tbn]\na=1\nb=2\n") << 2;
        QTest::newRow("no keys: unclosed headers") << QByteArray("[\n").repeated(20000) << 0;
        QByteArray many("[Tbn]\n");
        for (int i = 0; i < 20000; ++i)
            many += "k" + QByteArray::number(i) + "=v\n";
        QTest::newRow("one section of many keys") << many << 20000;
    }
    void fileParsedOnceUntilChanged()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, keys);
        TbnTest::clearSettings();
        const QString path = KvSettings().fileName();
        TbnTest::writeBytes(path, text);
        const quint64 before = tbnSettingsTextsParsed();
        for (int i = 0; i < 3; ++i) {
            const KvSettings settings;
            QCOMPARE(settings.allKeys().size(), keys);
            QCOMPARE(settings.value(QStringLiteral("Tbn/a")).isValid(), keys == 2);
            KvSettingsReader::current();
        }
        QCOMPARE(tbnSettingsTextsParsed(), before + 1);
        // Changed on disk, the file is read again, once.
        TbnTest::writeBytes(path, "[Tbn]\na=changed on disk\n");
        for (int i = 0; i < 3; ++i)
            QCOMPARE(KvSettings().value(QStringLiteral("Tbn/a")).toString(), QStringLiteral("changed on disk"));
        QCOMPARE(KvSettingsReader::current().value(QStringLiteral("Tbn"), QStringLiteral("a")).toString(),
                 QStringLiteral("changed on disk"));
        QCOMPARE(tbnSettingsTextsParsed(), before + 2);
        TbnTest::clearSettings();
    }

    // A file larger than is read: no key of it is read, and it is never written over (it
    // would keep only the program's keys). The program's own file is set aside whole
    // under a free name, and the program goes on with a file of its own.
    void oversizedFileKeptWhole()
    {
        const QByteArray text = oversizedText();
        QTemporaryDir folder;
        const QString other = folder.filePath(QStringLiteral("other.ini"));
        TbnTest::writeBytes(other, text);
        {
            KvSettings settings(other);
            QVERIFY(settings.allKeys().isEmpty());
            settings.setValue(QStringLiteral("Tbn/new"), 1);
            settings.sync();
            QVERIFY(settings.status() != QSettings::NoError);
        }
        QCOMPARE(TbnTest::fileBytes(other), text);

        TbnTest::clearSettings();
        const QString path = KvSettings().fileName();
        const QString dir = QFileInfo(path).absolutePath();
        QString keptAs;
        QVERIFY(!KvSettings::setAsideOversizedFile(&keptAs));
        QVERIFY(keptAs.isEmpty());
        for (int n = 1; n <= 2; ++n) {
            TbnTest::writeBytes(path, text + "n=" + QByteArray::number(n) + "\n");
            QVERIFY(KvSettings::setAsideOversizedFile(&keptAs));
            QCOMPARE(QFileInfo(keptAs).absoluteFilePath(),
                     dir + (n == 1 ? QStringLiteral("/Tabulon 3 (too large).ini")
                                   : QStringLiteral("/Tabulon 3 (too large 2).ini")));
            QVERIFY(!QFileInfo::exists(path));
        }
        QCOMPARE(TbnTest::fileBytes(dir + "/Tabulon 3 (too large).ini"), text + "n=1\n");
        QCOMPARE(TbnTest::fileBytes(keptAs), text + "n=2\n");
        {
            KvSettings settings;
            QVERIFY(!settings.contains(QStringLiteral("Tbn/k0")));
            settings.setValue(QStringLiteral("Tbn/new"), 1);
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        QCOMPARE(KvSettingsReader::current().value(QStringLiteral("Tbn"), QStringLiteral("new")).toInt(), 1);
        TbnTest::clearSettings();
    }

    // Nor is a file made larger than is read: a write whose new file would pass the bound
    // is refused with the size reason and the file kept; one that makes it exactly as
    // large is written.
    void writtenWithinTheBound_data()
    {
        QTest::addColumn<int>("over"); // bytes the new file would have past the bound
        QTest::newRow("new file at the bound") << 0;
        QTest::newRow("a byte past the bound") << 1;
    }
    void writtenWithinTheBound()
    {
        QFETCH(int, over);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("s.ini"));
        // "[Tbn]\n", "k=" with the padding and "\n", then the new "new=v\n": 15 bytes and
        // the padding.
        const int padding = int(TbnSettingsFileLimit) + over - 15;
        const QByteArray old = "[Tbn]\nk=" + QByteArray(padding, 'p') + "\n";
        TbnTest::writeBytes(path, old);
        QStringList told;
        QObject listener;
        KvSettings::addWriteFailureListener(&listener, [&told](const QString &, const QString &reason) {
            told << reason;
        });
        QString error;
        {
            KvSettings settings(path);
            QVERIFY(settings.contains(QStringLiteral("Tbn/k")));
            settings.setValue(QStringLiteral("Tbn/new"), QStringLiteral("v"));
            settings.sync();
            error = settings.writeError();
        }
        KvSettings::removeWriteFailureListener(&listener);
        const QByteArray after = TbnTest::fileBytes(path);
        if (over == 0) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(after, old + "new=v\n");
            QCOMPARE(after.size(), int(TbnSettingsFileLimit));
            QVERIFY(told.isEmpty());
        } else {
            const QString reason = QStringLiteral("The file would be larger than 256 KB, which is neither read nor "
                                                  "written.");
            QCOMPARE(error, reason);
            QCOMPARE(after, old);
            QCOMPARE(told, QStringList(reason));
        }
    }

    // A key removed from a file larger than is read (which reads as no keys, so that Qt
    // finds nothing to write) is not taken for gone: the write fails with the size reason.
    void removalFromOversizedFileFails()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("s.ini"));
        const QByteArray text = oversizedText();
        TbnTest::writeBytes(path, text);
        QString error;
        {
            KvSettings settings(path);
            settings.remove(QStringLiteral("Tbn"));
            settings.sync();
            error = settings.writeError();
        }
        QCOMPARE(error, QStringLiteral("The file is larger than 256 KB; it is neither read nor written."));
        QCOMPARE(TbnTest::fileBytes(path), text);
    }

    // A new settings object that fails to write at once what an earlier object of its
    // file failed to write (its folder cannot be made: a file stands in its place) names
    // its own reason, never that of a failed write of another file made in between.
    void newObjectNamesItsOwnReason_data()
    {
        QTest::addColumn<int>("between"); // the other file: 0 too large, 1 made too large
        QTest::newRow("after a file too large") << 0;
        QTest::newRow("after a write past the bound") << 1;
    }
    void newObjectNamesItsOwnReason()
    {
        QFETCH(int, between);
        QTemporaryDir folder;
        TbnTest::writeBytes(folder.filePath(QStringLiteral("notAFolder")), "x\n");
        const QString unwritable = folder.filePath(QStringLiteral("notAFolder/s.ini"));
        const QString cannot = QStringLiteral("The file or its folder cannot be written to.");
        KvSettings first(unwritable);
        first.setValue(QStringLiteral("Tbn/a"), 1);
        first.sync();
        QCOMPARE(first.writeError(), cannot);

        const QString other = folder.filePath(QStringLiteral("other.ini"));
        const int padding = int(TbnSettingsFileLimit) - 20;
        TbnTest::writeBytes(other, "[Tbn]\nk=" + QByteArray(between == 0 ? padding + 100 : padding, 'p') + "\n");
        {
            KvSettings large(other);
            large.setValue(QStringLiteral("Tbn/new"), QStringLiteral("a value longer than the room left"));
            large.sync();
            QVERIFY(large.writeError().contains(QLatin1String("256 KB")));
        }
        const KvSettings second(unwritable);
        QCOMPARE(second.status(), QSettings::AccessError);
        QCOMPARE(second.writeError(), cannot);
    }

    // The listeners of failed writes: each told once of a write, at once on its own thread
    // or queued to it from another; one added twice has its last hook alone; one removed
    // or destroyed, also after a write was queued to it, is told nothing.
    void writeFailureListeners_data()
    {
        QTest::addColumn<int>("adds");
        QTest::addColumn<QString>("gone"); // "removed" before the write, "removed queued" after, "destroyed"
        QTest::addColumn<bool>("otherThread"); // the write made on another thread
        QTest::addColumn<QStringList>("told");
        const QStringList first("hook 1"), second("hook 2"), none;
        for (const bool other : { false, true }) {
            const char *where = other ? "write on another thread" : "write on this thread";
            QTest::addRow("added, %s", where) << 1 << QString() << other << first;
            QTest::addRow("added twice, %s", where) << 2 << QString() << other << second;
            QTest::addRow("removed, %s", where) << 1 << "removed" << other << none;
            QTest::addRow("added twice and removed, %s", where) << 2 << "removed" << other << none;
            QTest::addRow("destroyed, %s", where) << 1 << "destroyed" << other << none;
        }
        QTest::newRow("removed after the write was queued to it") << 1 << "removed queued" << true << none;
        QTest::newRow("added twice, removed after the write was queued") << 2 << "removed queued" << true << none;
    }
    void writeFailureListeners()
    {
        QFETCH(int, adds);
        QFETCH(QString, gone);
        QFETCH(bool, otherThread);
        QFETCH(QStringList, told);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("s.ini"));
        const QByteArray text = oversizedText();
        TbnTest::writeBytes(path, text);
        const QString reason = QStringLiteral("The file is larger than 256 KB; it is neither read nor written.");
        QStringList heard;
        auto listener = std::make_unique<QObject>();
        for (int i = 1; i <= adds; ++i)
            KvSettings::addWriteFailureListener(listener.get(), [&heard, i, path, reason](const QString &file,
                                                                                          const QString &why) {
                QCOMPARE(file, path);
                QCOMPARE(why, reason);
                heard << QStringLiteral("hook %1").arg(i);
            });
        if (gone == QLatin1String("removed"))
            KvSettings::removeWriteFailureListener(listener.get());
        else if (gone == QLatin1String("destroyed"))
            listener.reset();
        const auto write = [path] {
            KvSettings settings(path);
            settings.setValue(QStringLiteral("Tbn/new"), 1);
            settings.sync();
        };
        if (otherThread) {
            std::thread writer(write);
            writer.join();
            QVERIFY(heard.isEmpty()); // queued to this thread
        } else {
            write();
        }
        if (gone == QLatin1String("removed queued"))
            KvSettings::removeWriteFailureListener(listener.get());
        QCoreApplication::sendPostedEvents();
        if (listener)
            KvSettings::removeWriteFailureListener(listener.get());
        QCOMPARE(heard, told);
    }

private:
    enum Change { Unchanged, Rewritten, Removed, SetOpen, SetWritten, SetWrittenRewritten };

private slots:
    // Room for none, for part, for all but the last bytes and for all of the new file, as
    // on a disk with that much room left: the file is the old one byte for byte or the
    // whole new one, and the failure is seen by the writer (the write failure hook once,
    // and the object's writeError).
    void writtenWholeOrNotAtAll_data()
    {
        QTest::addColumn<int>("missing"); // bytes of the new file without room; -1: half of it
        // When not empty, the room ends right before these bytes of the new file, at a line's
        // end (as a disk full at a block's end may cut it).
        QTest::addColumn<QByteArray>("cutBefore");
        QTest::newRow("room for none") << INT_MAX << QByteArray();
        QTest::newRow("room for part") << -1 << QByteArray();
        QTest::newRow("room for all but the last bytes") << 1 << QByteArray();
        QTest::newRow("room up to the last section") << 0 << QByteArray("[Tbn-x]\n");
        QTest::newRow("room up to the last section's key") << 0 << QByteArray("AxisName=");
        QTest::newRow("room for all") << 0 << QByteArray();
    }
    void writtenWholeOrNotAtAll()
    {
        QFETCH(int, missing);
        QFETCH(QByteArray, cutBefore);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Larger than a file buffer, with a list and a section of many keys.
        QByteArray old = "[General]\nrecentFileList=/a.tnd, /b.tnd\n[Tbn]\n";
        for (int i = 0; i < 1500; ++i)
            old += "key" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\n";
        old += "[Tbn-x]\nAxisName=\"x, y\"\n";
        const auto change = [](KvSettings &settings) {
            settings.setValue(QStringLiteral("Tbn/added"), QStringLiteral("a value written last"));
            settings.setValue(QStringLiteral("Tbn/key3"), 4);
            settings.remove(QStringLiteral("Tbn/key5"));
        };
        // The whole new file, written with room enough (into a file of its own: Qt keeps
        // what it failed to write, by file name, for later writes).
        const QString free = folder.filePath(QStringLiteral("free.ini"));
        TbnTest::writeBytes(free, old);
        {
            KvSettings settings(free);
            change(settings);
            settings.sync();
            QVERIFY(settings.writeError().isEmpty());
        }
        const QByteArray whole = TbnTest::fileBytes(free);
        QVERIFY(whole.size() > old.size() && whole.contains("added=a value written last\n"));

        const QString path = folder.filePath(QStringLiteral("limited.ini"));
        TbnTest::writeBytes(path, old);
        QStringList told;
        QObject listener;
        KvSettings::addWriteFailureListener(&listener, [&told](const QString &file, const QString &reason) {
            told << file + QStringLiteral(": ") + reason;
        });
        QString error;
        QByteArray after;
        const int cut = whole.indexOf(cutBefore);
        if (!cutBefore.isEmpty()) {
            QVERIFY(cut > 0 && whole.at(cut - 1) == '\n');
            missing = whole.size() - cut;
        }
        {
            KvSettings settings(path);
            change(settings);
            const qint64 room = missing == INT_MAX ? 0 : missing < 0 ? whole.size() / 2 : whole.size() - missing;
            TbnTest::FileSizeLimit limit(room);
            if (!limit.isSet())
                QSKIP("the file size limit cannot be set");
            settings.sync();
            error = settings.writeError();
            // Before the object goes: it tries again then, with room enough.
            after = TbnTest::fileBytes(path);
        }
        KvSettings::removeWriteFailureListener(&listener);
        if (missing == 0) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(told.isEmpty());
            QCOMPARE(after, whole);
        } else {
            QCOMPARE(after, old);
            QVERIFY(!error.isEmpty() && error.endsWith(QLatin1Char('.')));
            QCOMPARE(told, QStringList(path + QStringLiteral(": ") + error));
        }
        // Nothing is left beside the file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({ QStringLiteral("free.ini"), QStringLiteral("limited.ini") }));
    }

    // The bytes handed to a save file opened with Qt's buffer, as Qt's settings writer
    // opens it: the buffer is flushed and checked, so that the file is committed only
    // when every byte was taken.
    void bytesWrittenWholeThroughBufferedFile_data()
    {
        QTest::addColumn<int>("room"); // -1: half of the bytes
        QTest::addColumn<bool>("whole");
        QTest::newRow("room for none") << 0 << false;
        QTest::newRow("room for part") << -1 << false;
        QTest::newRow("room for all but the last byte") << 9999 << false;
        QTest::newRow("room for all") << 10000 << true;
    }
    void bytesWrittenWholeThroughBufferedFile()
    {
        QFETCH(int, room);
        QFETCH(bool, whole);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("file.ini"));
        const QByteArray old = "[General]\nold=1\n";
        TbnTest::writeBytes(path, old);
        QByteArray bytes(10000, 'x');
        bytes[9999] = '\n';
        bool written;
        QString error;
        {
            QSaveFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            {
                TbnTest::FileSizeLimit limit(room < 0 ? bytes.size() / 2 : room);
                if (!limit.isSet())
                    QSKIP("the file size limit cannot be set");
                written = kvWriteBytesWhole(file, bytes, &error);
            }
            if (written)
                QVERIFY(file.commit());
        }
        QCOMPARE(written, whole);
        QCOMPARE(TbnTest::fileBytes(path), whole ? bytes : old);
        QCOMPARE(error.isEmpty(), whole);
    }

    // The settings folder's disk (nearly) full while the temporary folder has room: the
    // copy Qt makes is whole, and the save file takes none, part or all but the last byte
    // of the new file. Qt's own last flush of the save file is not checked, so that the file
    // would be replaced by what the disk took: it stays as it was, and none is made where
    // there was none.
    void settingsFolderFullTemporaryFolderRoomy_data()
    {
        QTest::addColumn<bool>("existed");
        QTest::addColumn<int>("missing"); // bytes of the new file without room; -1: half of it
        QTest::newRow("room for none") << true << INT_MAX;
        QTest::newRow("room for part") << true << -1;
        QTest::newRow("room for all but the last byte") << true << 1;
        QTest::newRow("room for none, no file yet") << false << INT_MAX;
    }
    void settingsFolderFullTemporaryFolderRoomy()
    {
        QFETCH(bool, existed);
        QFETCH(int, missing);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("s.ini"));
        const QByteArray old = "[General]\nold=1\n";
        const auto change = [](KvSettings &settings) {
            settings.setValue(QStringLiteral("Tbn/added"), QStringLiteral("a value"));
        };
        // The new file, written with room enough.
        const QString free = folder.filePath(QStringLiteral("free.ini"));
        TbnTest::writeBytes(free, old);
        {
            KvSettings settings(free);
            change(settings);
        }
        const QByteArray whole = TbnTest::fileBytes(free);
        QVERIFY(whole.endsWith("added=a value\n"));
        QFile::remove(free);

        if (existed)
            TbnTest::writeBytes(path, old);
        QString error;
        QStringList entries;
        QByteArray after;
        {
            KvSettings settings(path);
            change(settings);
            {
                SaveFileRoom room(missing == INT_MAX ? 0 : missing < 0 ? whole.size() / 2 : whole.size() - missing);
                settings.sync();
                if (!room.isSet())
                    QSKIP("the file size limit cannot be set");
            }
            error = settings.writeError();
            entries = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
            after = TbnTest::fileBytes(path);
        }
        QCOMPARE(entries, existed ? QStringList(QStringLiteral("s.ini")) : QStringList());
        QCOMPARE(after, existed ? old : QByteArray());
        QCOMPARE(error, QStringLiteral("File too large."));
        // With room again, the object wrote what was set when it went.
        QCOMPARE(TbnTest::fileBytes(path), existed ? whole : QByteArray("[Tbn]\nadded=a value\n"));
    }

    // Each failed write names its own reason, never one of an earlier write. A settings
    // object writes at once what an earlier one of the same file failed to write (Qt keeps
    // it): when the new object undoes those values, nothing is left to write and Qt still
    // reports that first write's failure, which is told with its reason.
    void failedWriteNamesItsOwnReason_data()
    {
        QTest::addColumn<bool>("firstOversized"); // the first write fails on the size bound, else on a full disk
        QTest::addColumn<int>("then"); // 0: the values undone, 1: the file grown too large, 2: room again
        QTest::addColumn<QString>("reason"); // of the second object's write
        const QString tooLarge = QStringLiteral("The file is larger than 256 KB; it is neither read nor written.");
        const QString full = QStringLiteral("The disk is full.");
        QTest::newRow("too large, then the values undone") << true << 0 << tooLarge;
        QTest::newRow("disk full, then the values undone") << false << 0 << full;
        QTest::newRow("disk full, then too large") << false << 1 << tooLarge;
        QTest::newRow("disk full, then room") << false << 2 << QString();
    }
    void failedWriteNamesItsOwnReason()
    {
        QFETCH(bool, firstOversized);
        QFETCH(int, then);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("s.ini"));
        const QByteArray large = oversizedText();
        const QByteArray small = "[General]\nold=1\n";
        TbnTest::writeBytes(path, firstOversized ? large : small);
        auto full = std::make_unique<FullDisk>();
        if (!firstOversized && !full->isSet())
            QSKIP("/dev/full cannot be opened");
        if (firstOversized)
            full.reset();
        {
            KvSettings first(path);
            first.setValue(QStringLiteral("Tbn/new"), 1);
            first.sync();
            QCOMPARE(first.writeError(), firstOversized ? QStringLiteral("The file is larger than 256 KB; it is "
                                                                         "neither read nor written.")
                                                        : QStringLiteral("The disk is full."));
        }
        if (then != 0)
            full.reset();
        if (then == 1)
            TbnTest::writeBytes(path, large);
        const QByteArray before = TbnTest::fileBytes(path);
        QString error;
        {
            KvSettings second(path);
            if (then == 0)
                second.remove(QStringLiteral("Tbn/new"));
            else
                second.setValue(QStringLiteral("Tbn/other"), 2);
            second.sync();
            error = second.writeError();
            full.reset();
            // Nothing is left to write when the object goes.
            if (!reason.isEmpty())
                second.remove(QStringLiteral("Tbn"));
        }
        QCOMPARE(error, reason);
        const QByteArray after = TbnTest::fileBytes(path);
        if (reason.isEmpty())
            QVERIFY2(after.contains("\nnew=1\n") && after.contains("\nother=2\n"), after.constData());
        else
            QCOMPARE(after, before);
    }

    // The scratch copies the settings are made in go with each write; those a process
    // left when it was killed while writing go with the next write of another.
    void noScratchFolderLeft()
    {
        QTemporaryDir temp;
        QTemporaryDir settingsFolder;
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        // A process that has ended, and one that is still there (this test's parent).
        const pid_t ended = fork();
        if (ended == 0)
            _exit(0);
        QVERIFY(ended > 0);
        QCOMPARE(waitpid(ended, nullptr, 0), ended);
        const QString endedFolder = QStringLiteral("tabulon3-settings-%1-AbC123").arg(ended);
        const QString livingFolder = QStringLiteral("tabulon3-settings-%1-XyZ789").arg(getppid());
        QVERIFY(QDir(temp.path()).mkpath(endedFolder + QStringLiteral("/sub")));
        TbnTest::writeBytes(temp.filePath(endedFolder + QStringLiteral("/copy.ini")), "a=1\n");
        QVERIFY(QDir(temp.path()).mkdir(livingFolder));
        {
            KvSettings settings(settingsFolder.filePath(QStringLiteral("s.ini")));
            settings.setValue(QStringLiteral("a"), 1);
            settings.sync();
            QVERIFY(settings.writeError().isEmpty());
        }
        const QStringList left = QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        qputenv("TMPDIR", oldTemp);
        QVERIFY2(left == QStringList(livingFolder), qPrintable(left.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestSettingsText)
#include "tst_settingstext.moc"
