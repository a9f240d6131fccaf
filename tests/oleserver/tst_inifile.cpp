/*
 * Checks the ini reader by writing small files into a temporary folder, reading them back and
 * comparing sections, entries and first lines with fixed expectations. Two tables feed one reading
 * path each: readAll followed by value, and readFirstLine, which is called without a readAll
 * before it. The other tests cover what the tables cannot show, such as entry order, size bounds,
 * files that cannot be read and the path chosen for each location kind. The tests share the
 * temporary folder but use separate file names in it, so none depends on another having run.
 */
#include "kvexchangefolder.h"
#include "tbntestsupport.h"
#include "kvinifile.h"
#include "kvoleservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using TbnTest::writeBytes;

// The server's ini reader and where its files live.
class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Each row: the file's text, then section, name and expected value (a null value
    // expected means the entry must not exist).
    void readAllTable_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        // Only the equals sign splits an entry: the colon and backslashes of the path come through
        // unchanged.
        QTest::newRow("section and path") << QByteArray("[Main]\nPath=C:\\docs\\report.docx\n")
                                         << QByteArray("Main") << QByteArray("Path")
                                         << QByteArray("C:\\docs\\report.docx");
        QTest::newRow("quoted heading") << QByteArray("\"[Quoted]\"\nk=v\n") << QByteArray("Quoted")
                                       << QByteArray("k") << QByteArray("v");
        // With no closing bracket the line is no heading but an entry without an equals sign. Such
        // a line loses its first character and the rest is stored under the empty name, so "[x"
        // gives "x", in the unnamed section.
        QTest::newRow("bracket without end") << QByteArray("[x\n") << QByteArray() << QByteArray()
                                            << QByteArray("x");
        // The first equals sign splits the line, and later ones belong to the value.
        QTest::newRow("second equals sign") << QByteArray("a=b=c\n") << QByteArray() << QByteArray("a")
                                           << QByteArray("b=c");
        // Nothing is trimmed on either side of the equals sign, so a lookup of "a" would not find
        // this entry; its name is "a" with a blank after it.
        QTest::newRow("blanks stay") << QByteArray("a = b\n") << QByteArray() << QByteArray("a ")
                                    << QByteArray(" b");
        // The same rule as for the unclosed bracket: "hello" has no name, and its first character
        // is dropped from the value.
        QTest::newRow("no equals sign") << QByteArray("hello\n") << QByteArray() << QByteArray()
                                       << QByteArray("ello");
        QTest::newRow("carriage returns") << QByteArray("[S]\r\nk=v\r\n") << QByteArray("S")
                                         << QByteArray("k") << QByteArray("v");
        QTest::newRow("last line without end") << QByteArray("[S]\nk=v") << QByteArray("S")
                                              << QByteArray("k") << QByteArray("v");
        QTest::newRow("name twice: last value") << QByteArray("k=1\nj=2\nk=3\n") << QByteArray()
                                               << QByteArray("k") << QByteArray("3");
        QTest::newRow("heading ends at first bracket") << QByteArray("[a]b]\nk=v\n") << QByteArray("a")
                                                      << QByteArray("k") << QByteArray("v");
        QTest::newRow("names compare with case") << QByteArray("K=v\n") << QByteArray()
                                                << QByteArray("k") << QByteArray();
    }
    void readAllTable()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        const QString path = dir.filePath("table.ini");
        writeBytes(path, text);
        CIniFile ini;
        ini.setFilePath(path);
        QVERIFY(ini.readAll());
        QCOMPARE(ini.value(section, name), value);
        QVERIFY(ini.errorText.isEmpty());
    }

    // A repeated name overwrites the value in place instead of adding an entry. After k=1, j=2,
    // k=3 the names are still k, j and the values 3, 2; the two lists run in parallel, so an index
    // found in one is used in the other.
    void duplicateKeepsFirstPosition()
    {
        const QString path = dir.filePath("dup.ini");
        writeBytes(path, "k=1\nj=2\nk=3\n");
        CIniFile ini;
        ini.setFilePath(path);
        QVERIFY(ini.readAll());
        // Entries ahead of any heading go into one section with an empty name, which is at index 0
        // here.
        QCOMPARE(ini.sections.size(), 1);
        QCOMPARE(ini.sections.at(0).entryNames, QVector<QByteArray>({"k", "j"}));
        QCOMPARE(ini.sections.at(0).entryValues, QVector<QByteArray>({"3", "2"}));
        // A section index of -1 is a permitted argument and simply finds nothing.
        QCOMPARE(ini.entryIndex(-1, "k"), -1);
        // With false as the last argument putValue refuses to add anything: first the section is
        // missing, then the section exists but the entry does not.
        QVERIFY(!ini.putValue("missing", "k", "v", false));
        QVERIFY(!ini.putValue("", "new", "v", false));
    }

    // A line of 200000 characters or more ends the read, which keeps what came before.
    void longLineEndsTheRead()
    {
        const QString path = dir.filePath("long.ini");
        // The long line is exactly MaxLine characters, the shortest that stops the reader. readAll
        // still returns true, so its result does not tell a caller that b was never reached.
        writeBytes(path, "a=1\n" + QByteArray(CIniFile::MaxLine, 'x') + "\nb=2\n");
        CIniFile ini;
        ini.setFilePath(path);
        QVERIFY(ini.readAll());
        QCOMPARE(ini.value("", "a"), QByteArray("1"));
        QVERIFY(ini.value("", "b").isNull());

        // One character less is an ordinary line, and the entry after it is read.
        writeBytes(path, "a=1\n" + QByteArray(CIniFile::MaxLine - 1, 'x') + "\nb=2\n");
        CIniFile shorter;
        shorter.setFilePath(path);
        QVERIFY(shorter.readAll());
        QCOMPARE(shorter.value("", "b"), QByteArray("2"));
    }

    // Sections and entries beyond the bounds are dropped; nothing grows without end.
    void countsAreBounded()
    {
        QByteArray text;
        // These names all differ and precede every heading, so they compete for room in the
        // unnamed section alone, 50 more than it may hold.
        for (int i = 0; i < CIniFile::MaxEntries + 50; ++i)
            text += "k" + QByteArray::number(i) + "=v\n";
        for (int i = 0; i < CIniFile::MaxSections + 50; ++i)
            text += "[s" + QByteArray::number(i) + "]\n";
        const QString path = dir.filePath("many.ini");
        writeBytes(path, text);
        CIniFile ini;
        ini.setFilePath(path);
        QVERIFY(ini.readAll());
        QCOMPARE(ini.sections.at(0).entryNames.size(), CIniFile::MaxEntries);
        QVERIFY(ini.sections.size() <= CIniFile::MaxSections);
    }

    void missingAndUnreadable()
    {
        CIniFile ini;
        ini.setFilePath(dir.filePath("missing.ini"));
        // A missing file makes readAll return false but leaves errorText empty, so the return
        // value alone reveals it.
        QVERIFY(!ini.readAll());
        QVERIFY(ini.errorText.isEmpty());
        QVERIFY(readFirstLine(ini).isEmpty());

        // A folder in the file's place cannot be opened as a file.
        QVERIFY(QDir().mkpath(dir.filePath("folder.ini")));
        CIniFile folder;
        folder.setFilePath(dir.filePath("folder.ini"));
        // Either outcome is accepted, a failed read or one that yields no sections; what matters
        // is that no content appears.
        QVERIFY(!folder.readAll() || folder.sections.isEmpty());
    }

    void firstLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("quoted path") << QByteArray("\"C:\\docs\\report.docx\"\nmore\n")
                                    << QByteArray("C:\\docs\\report.docx");
        // Whole runs of quotes go, here two in front and three behind, while the blank inside the
        // path stays.
        QTest::newRow("many quotes") << QByteArray("\"\"/home/a b/r.docx\"\"\"") << QByteArray("/home/a b/r.docx");
        QTest::newRow("plain") << QByteArray("/home/r.docx") << QByteArray("/home/r.docx");
        // Closing quotes are removed only when the line also starts with one.
        QTest::newRow("quote only at end stays") << QByteArray("/home/r.docx\"") << QByteArray("/home/r.docx\"");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        // A first line of MaxLine characters gives an empty result, not a shortened path.
        QTest::newRow("too long") << QByteArray(CIniFile::MaxLine, 'x') << QByteArray();
    }
    void firstLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, line);
        const QString path = dir.filePath("first.ini");
        writeBytes(path, text);
        CIniFile ini;
        ini.setFilePath(path);
        QCOMPARE(readFirstLine(ini), line);
    }

    void locations()
    {
        KvIniFile ini;
        ini.setCompanyFolder("Wendrake");
        ini.setBaseName("tndExtract");
        ini.setLocationKind(6);
        QCOMPARE(ini.locationPath(), KvExchangeFolder::path() + "tndExtract.ini");
        // Both folder functions must name the same place and end in a separator, because the file
        // name is appended directly.
        QCOMPARE(ini.locationPath(), serverTempFolder() + "tndExtract.ini");
        ini.setLocationKind(1);
        QCOMPARE(ini.locationPath(), QCoreApplication::applicationDirPath() + "/tndExtract.ini");
        ini.setLocationKind(7);
        QCOMPARE(ini.locationPath(), QCoreApplication::applicationDirPath() + "/lang/tndExtract.ini");
        ini.setLocationKind(5);
        QDir parent(QCoreApplication::applicationDirPath());
        parent.cdUp();
        QCOMPARE(ini.locationPath(), parent.absolutePath() + "/tndExtract.ini");
        // These kinds have no place, which locationPath reports as an empty path.
        for (int kind : {2, 4, 8, -1}) {
            ini.setLocationKind(kind);
            QVERIFY(ini.locationPath().isEmpty());
        }
        // The user's folder: the configuration folder with the company folder made inside.
        ini.setLocationKind(0);
        // XDG_CONFIG_HOME must be set for this run: were it empty, QDir would resolve to the
        // current directory and the expected path would be wrong.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QCOMPARE(ini.locationPath(), QDir(config).absolutePath() + "/Wendrake/tndExtract.ini");
        QVERIFY(QDir(config + "/Wendrake").exists());

        // load reads the file at its place; a kind without a place leaves the path.
        writeBytes(KvExchangeFolder::path() + "tndExtract.ini", "\"/home/report.docx\"");
        KvIniFile extract;
        extract.setBaseName("tndExtract");
        extract.setLocationKind(6);
        // No path was set by hand, so the filePath compared next can only come from load.
        extract.load();
        QCOMPARE(extract.filePath, KvExchangeFolder::path() + "tndExtract.ini");
        QCOMPARE(readFirstLine(extract), QByteArray("/home/report.docx"));
        KvIniFile none;
        none.setFilePath("kept");
        none.setLocationKind(4);
        none.load();
        QCOMPARE(none.filePath, QString("kept"));
    }
};

// The guiless main still creates a QCoreApplication, which applicationDirPath needs.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
