#include "tbntestsupport.h"
#include "kvexchangefolder.h"
#include "kvwindowregistry.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbncontainer.h"
#include "tbndialogresponder.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>

namespace {

using TbnTest::writeBytes;
using TbnTest::fileBytes;

// The bytes of a document file of one page with the given title.
QByteArray documentBytes(const QString &path, const QString &title)
{
    TbnTest::DialogResponder answers;
    Tabulon3 source;
    source.setArguments({});
    source.initialize();
    source.document()->pageAt(0)->document()->options.title = title;
    if (!source.saveFile(path))
        return QByteArray();
    return fileBytes(path);
}

QString firstPageTitle(const QString &path)
{
    TbnTest::DialogResponder answers;
    Tabulon3 check;
    check.setArguments({});
    check.initialize();
    if (!check.loadFile(path, check.document(), nullptr) || check.document()->count() == 0)
        return QStringLiteral("unreadable");
    return check.document()->pageAt(0)->document()->options.title;
}

const QByteArray documentHeader = QByteArray::fromHex("00000003030701");

// Ended, or ended and waiting to be reaped.
bool processEnded(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

} // namespace

// The whole exchange with two real processes: this test is the container, the server
// runs as the container starts it, and the editor is first a stand-in script, then the
// real main program.
class TestExchange : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QString folder;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", root.filePath("tmp"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("run"));
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The started editor must not ask the makers' server for updates.
        TbnTest::seedQuietSettings(root.filePath("config"));
        return env;
    }

    // What is left in the exchange folder besides the window registry.
    QStringList leftovers() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(root.filePath("tmp")));
        QVERIFY(QDir().mkpath(root.filePath("run")));
        QVERIFY(QDir().mkpath(root.filePath("config")));
        QVERIFY(::chmod(QFile::encodeName(root.filePath("run")).constData(), 0700) == 0);
        qputenv("TMPDIR", QFile::encodeName(root.filePath("tmp")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath("run")));
        folder = KvExchangeFolder::path();
        QVERIFY(!folder.isEmpty());
    }

    // The stand-in editor, placed as Tabulon3 beside a copy of the server, saves an edited
    // document and a picture and answers "UP".
    void withStandInEditor()
    {
        QTemporaryDir programs;
        const QString server = programs.filePath("KvOleWrapperTbn");
        QVERIFY(QFile::copy(QStringLiteral(TBN_OLESERVER_EXE), server));
        QVERIFY(QFile::setPermissions(server, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray before = documentBytes(programs.filePath("before.tnd"), "Before");
        const QByteArray after = documentBytes(programs.filePath("after.tnd"), "After");
        QVERIFY(before.startsWith(documentHeader));
        // 300 x 150 pixels at 150 dots per inch: 5080 x 2540 hundredths of a millimetre.
        QImage image(300, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(5906);
        image.setDotsPerMeterY(5906);
        QVERIFY(image.save(programs.filePath("picture.bmp"), "BMP"));
        writeBytes(programs.filePath("Tabulon3"),
                  "#!/bin/sh\n"
                  "dir=$(dirname \"$0\")\n"
                  "folder=\"$TMPDIR/tabulon3-$(id -u)\"\n"
                  "printf '%s\\n' \"$@\" > \"$dir/argv.txt\"\n"
                  "cp \"$dir/after.tnd\" \"$folder/$2.temp.new\" && mv \"$folder/$2.temp.new\" \"$folder/$2.temp\"\n"
                  "cp \"$dir/picture.bmp\" \"$folder/$2.bmp\"\n"
                  "printf UP > \"$folder/status.new\" && mv \"$folder/status.new\" \"$folder/tndolestatus.txt\"\n");
        QVERIFY(QFile::setPermissions(programs.filePath("Tabulon3"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        TbnContainer container;
        QVERIFY(container.start(server, environment()));
        QMap<QString, QByteArray> storage;
        storage.insert("Contents", before);
        container.send(KvOleRequest::Open, 1, [&](QDataStream &out) { out << storage; });
        QVERIFY(container.next().ok);
        QCOMPARE(fileBytes(folder + "TbnTemp.temp"), before);
        container.send(KvOleRequest::Show, 1, [](QDataStream &out) { out << true; });
        QVERIFY(container.next().ok);

        const TbnContainer::Frame changed = container.next(60000);
        QCOMPARE(changed.code, quint8(KvOleReply::Changed));
        const TbnContainer::Frame picture = container.next();
        QCOMPARE(picture.code, quint8(KvOleReply::Picture));
        QVERIFY(picture.ok);
        QCOMPARE(picture.size, QSize(5080, 2540));
        const TbnContainer::Frame saved = container.next();
        QCOMPARE(saved.code, quint8(KvOleReply::Saved));
        QVERIFY(saved.ok);
        QCOMPARE(saved.streams.value("Contents"), after);
        QVERIFY(container.server.waitForFinished(30000));
        QCOMPARE(container.server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(container.server.exitCode(), 0);
        QCOMPARE(fileBytes(programs.filePath("argv.txt")), QByteArray("OLEEDIT\nTbnTemp\n"));
        QCOMPARE(leftovers(), QStringList());
    }

    // The real main program, started by the server from its own folder, edits the object
    // and is asked to end as the system would; it returns the document and its picture.
    void withTheMainProgram()
    {
        const QByteArray before = documentBytes(root.filePath("before.tnd"), "Before");
        TbnContainer container;
        QVERIFY(container.start(QStringLiteral(TBN_OLESERVER_EXE), environment()));
        QMap<QString, QByteArray> storage;
        storage.insert("Contents", before);
        container.send(KvOleRequest::Open, 4, [&](QDataStream &out) { out << storage; });
        QVERIFY(container.next().ok);
        container.send(KvOleRequest::Show, 4, [](QDataStream &out) { out << true; });
        QVERIFY(container.next().ok);

        // The editor's window appears under its title.
        QTRY_VERIFY_WITH_TIMEOUT(KvWindowRegistry::findTitleContaining("Tabulon 3 - Inserted Object"), 90000);
        const QVector<KvWindowRegistry::Entry> editors = KvWindowRegistry::liveEntries();
        QCOMPARE(editors.size(), 1);
        const qint64 editor = editors.at(0).pid;
        // A second show while the editor is open starts no second editor.
        container.send(KvOleRequest::Show, 4, [](QDataStream &out) { out << true; });
        QVERIFY(container.next().ok);
        QTest::qWait(1000);
        QCOMPARE(KvWindowRegistry::liveEntries().size(), 1);

        QCOMPARE(::kill(pid_t(editor), SIGTERM), 0);
        const TbnContainer::Frame changed = container.next(90000);
        QCOMPARE(changed.code, quint8(KvOleReply::Changed));
        const TbnContainer::Frame picture = container.next();
        QCOMPARE(picture.code, quint8(KvOleReply::Picture));
        QVERIFY(picture.ok);
        KvOleDC dc;
        QVERIFY(KvOleDC::readPicture(picture.picture, &dc));
        QCOMPARE(dc.stretches.size(), 1);
        // Written at the export resolution, 300 dots per inch.
        const QSize pixels = dc.stretches.at(0).image.size();
        QCOMPARE(picture.size, QSize(pixels.width() * 2540 / 300, pixels.height() * 2540 / 300));
        const TbnContainer::Frame saved = container.next();
        QCOMPARE(saved.code, quint8(KvOleReply::Saved));
        QVERIFY(saved.ok);
        const QByteArray after = saved.streams.value("Contents");
        QVERIFY(after.startsWith(documentHeader));
        writeBytes(root.filePath("after.tnd"), after);
        QCOMPARE(firstPageTitle(root.filePath("after.tnd")), QStringLiteral("Before"));

        QVERIFY(container.server.waitForFinished(30000));
        QCOMPARE(container.server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(container.server.exitCode(), 0);
        // The editor ended (and withdrew its title) and nothing is left behind.
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(editor), 30000);
        QVERIFY(KvWindowRegistry::liveEntries().isEmpty());
        QCOMPARE(leftovers(), QStringList());
    }
};

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
