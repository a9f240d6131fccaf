#include "kvexchangefolder.h"
#include "tbntestsupport.h"
#include "kvoleframework.h"
#include "kvoleservices.h"
#include "kvolewrapperapp.h"
#include "kvsettings.h"
#include "kvwindowregistry.h"
#include "tbncontainer.h"
#include "tbnfilesizelimit.h"
#include "tbnfolderpermissions.h"
#include "tbnhostilesettings.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TbnTest::EnvironmentVariable;
using TbnTest::writeBytes;

const char *const classKey = "CLSID/{5B1E9C2A-7D43-4F8E-9A61-3C0D2B7E4F15}";

} // namespace

// The server's start: registration, the container's pipes and the services it uses.
class TestServerStart : public QObject
{
    Q_OBJECT

    QTemporaryDir root;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", root.filePath("tmp"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("run"));
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        return env;
    }

    // sizeLimit: the largest file the server may write (-1 for no limit), as on a disk with
    // that much room left. held: the server is held to folder permissions, as root too.
    int runServer(const QStringList &arguments, QByteArray *output = nullptr, qint64 sizeLimit = -1,
                  QByteArray *errors = nullptr, bool held = false)
    {
        std::unique_ptr<QProcess> started(held ? new TbnTest::PermissionsHeldProcess : new QProcess);
        QProcess &server = *started;
        server.setProcessEnvironment(environment());
        {
            // The server inherits the limit; this process has it only while starting it.
            std::unique_ptr<TbnTest::FileSizeLimit> limit;
            if (sizeLimit >= 0)
                limit.reset(new TbnTest::FileSizeLimit(sizeLimit));
            if (limit && !limit->isSet())
                return -4;
            server.start(QStringLiteral(TBN_OLESERVER_EXE), arguments);
            if (!server.waitForStarted(20000))
                return -1;
        }
        server.closeWriteChannel();
        if (!server.waitForFinished(60000)) {
            server.kill();
            server.waitForFinished(5000);
            return -2;
        }
        if (output)
            *output = server.readAllStandardOutput();
        if (errors)
            *errors = server.readAllStandardError();
        return server.exitStatus() == QProcess::NormalExit ? server.exitCode() : -3;
    }

    KvSettings registry() const
    {
        return KvSettings(root.filePath("config/Wendrake/Class Registry.ini"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(root.filePath("tmp")));
        QVERIFY(QDir().mkpath(root.filePath("run")));
        QVERIFY(QDir().mkpath(root.filePath("config/Wendrake")));
        QVERIFY(::chmod(QFile::encodeName(root.filePath("run")).constData(), 0700) == 0);
    }

    // The registration switches, with "/" or "-" in any case, write or remove exactly the
    // type's entries and end the program.
    void registration_data()
    {
        QTest::addColumn<QString>("registerSwitch");
        QTest::addColumn<QString>("unregisterSwitch");
        QTest::newRow("slash") << "/RegServer" << "/UnregServer";
        QTest::newRow("dash lower") << "-regserver" << "-unregserver";
        QTest::newRow("mixed") << "/rEgSeRvEr" << "-UNREGISTER";
    }
    void registration()
    {
        QFETCH(QString, registerSwitch);
        QFETCH(QString, unregisterSwitch);
        QFile::remove(root.filePath("config/Wendrake/Class Registry.ini"));
        QCOMPARE(runServer({registerSwitch}), 0);
        const QString program = QFileInfo(QStringLiteral(TBN_OLESERVER_EXE)).canonicalFilePath();
        const QString clsid = "{5B1E9C2A-7D43-4F8E-9A61-3C0D2B7E4F15}";
        const QList<QPair<QString, QString>> expected = {
            {"Tabulon.Graph", "Tabulon 3 Graph"},
            {"Tabulon.Graph/CLSID", clsid},
            {"Tabulon.Graph/Insertable", ""},
            {"Tabulon.Graph/protocol/StdFileEditing/verb/0", "&Edit"},
            {"Tabulon.Graph/protocol/StdFileEditing/server", program},
            {QString(classKey), "Tabulon 3 Graph"},
            {QString(classKey) + "/ProgID", "Tabulon.Graph"},
            {QString(classKey) + "/InprocHandler32", "ole32.dll"},
            {QString(classKey) + "/LocalServer32", program},
            {QString(classKey) + "/Verb/0", "&Edit,0,2"},
            {QString(classKey) + "/Verb/1", "&Open,0,2"},
            {QString(classKey) + "/Insertable", ""},
            {QString(classKey) + "/AuxUserType/2", "Tabulon"},
            {QString(classKey) + "/AuxUserType/3", "KvOleWrapperTbn"},
            {QString(classKey) + "/DefaultIcon", program + ",1"},
            {QString(classKey) + "/MiscStatus", "32"},
        };
        {
            KvSettings reg = registry();
            QCOMPARE(reg.allKeys().size(), expected.size());
            for (const auto &entry : expected) {
                QVERIFY2(reg.contains(entry.first), qPrintable(entry.first));
                QCOMPARE(reg.value(entry.first).toString(), entry.second);
            }
        }
        // Someone else's entry stays.
        {
            KvSettings reg = registry();
            reg.setValue("Other.Type", "kept");
        }
        QByteArray said;
        QCOMPARE(runServer({unregisterSwitch}, &said), 0);
        QVERIFY(!said.isEmpty());
        KvSettings reg = registry();
        QCOMPARE(reg.allKeys(), QStringList({"Other.Type"}));
    }

    // The registry, holding other products' entries, with room for none, for part, for
    // all but the last bytes and for all of the file the command writes: it is the old
    // file byte for byte and the command says what failed and why and exits non-zero, or
    // it is the whole new file and the command succeeds. With no room, no lock file can be
    // made beside the registry; with some, the file size limit stops the copy made in the
    // temporary folder first. A command with nothing to change (a registration with every
    // entry there, an unregistration with none) writes nothing, so that it succeeds with
    // no room at all, and says so.
    void registryWrittenWhole_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("registered"); // the registry holds the program's entries before
        QTest::addColumn<int>("missing"); // bytes of the new file without room; -1: half of it
        for (const char *command : { "/RegServer", "/UnregServer" }) {
            const bool registered = QByteArray(command) == "/UnregServer";
            QTest::addRow("%s, room for none", command) << command << registered << INT_MAX;
            QTest::addRow("%s, room for part", command) << command << registered << -1;
            QTest::addRow("%s, room for all but the last bytes", command) << command << registered << 1;
            QTest::addRow("%s, room for all", command) << command << registered << 0;
        }
        QTest::newRow("/UnregServer, no entries of its own, room for none") << "/UnregServer" << false << INT_MAX;
        QTest::newRow("/UnregServer, no entries of its own, room for part") << "/UnregServer" << false << -1;
        QTest::newRow("/RegServer, every entry there, room for none") << "/RegServer" << true << INT_MAX;
        QTest::newRow("/RegServer, every entry there, room for part") << "/RegServer" << true << -1;
    }
    void registryWrittenWhole()
    {
        QFETCH(QString, command);
        QFETCH(bool, registered);
        QFETCH(int, missing);
        const QString path = root.filePath("config/Wendrake/Class Registry.ini");
        QByteArray others;
        for (int i = 0; i < 40; ++i)
            others += "[Other.Product" + QByteArray::number(i) + "]\nCLSID={0000-" + QByteArray::number(i)
                    + "}\nprotocol\\StdFileEditing\\server=/opt/other/program" + QByteArray::number(i) + "\n\n";
        writeBytes(path, others);
        const bool unregistering = command == QLatin1String("/UnregServer");
        const bool changing = registered == unregistering;
        if (registered)
            QCOMPARE(runServer({ "/RegServer" }), 0);
        const QByteArray old = TbnTest::fileBytes(path);
        // The whole new file, with room enough.
        QCOMPARE(runServer({ command }), 0);
        const QByteArray whole = TbnTest::fileBytes(path);
        QVERIFY(whole.contains("[Other.Product39]\n"));
        QCOMPARE(whole != old, changing);
        QCOMPARE(whole.contains("Tabulon.Graph"), !unregistering);

        writeBytes(path, old);
        const qint64 room = missing == INT_MAX ? 0 : missing < 0 ? whole.size() / 2 : whole.size() - missing;
        QByteArray said, errors;
        const int code = runServer({ command }, &said, room, &errors);
        QVERIFY2(code != -4, "the file size limit cannot be set");
        if (!changing) {
            QVERIFY2(code == 0, errors.constData());
            QCOMPARE(TbnTest::fileBytes(path), old);
            QCOMPARE(said, unregistering ? QByteArray("KvOleWrapperTbn was not registered; the class registry was "
                                                      "left as it was.\n")
                                         : QByteArray("KvOleWrapperTbn is already registered; the class registry "
                                                      "was left as it was.\n"));
            QVERIFY2(errors.isEmpty(), errors.constData());
            return;
        }
        if (missing == 0) {
            QCOMPARE(code, 0);
            QCOMPARE(TbnTest::fileBytes(path), whole);
            return;
        }
        QCOMPARE(TbnTest::fileBytes(path), old);
        QVERIFY2(code > 0, qPrintable(QString::number(code)));
        const QString reason = missing == INT_MAX
                ? QStringLiteral("The file or its folder cannot be written to.")
                : QStringLiteral("A temporary copy of the settings could not be written whole in the folder %1. "
                                 "That disk may be full.")
                          .arg(root.filePath("tmp"));
        const QString told = QStringLiteral("KvOleWrapperTbn could not be %1. The class registry %2 could not be "
                                            "written. %3\n")
                                     .arg(unregistering ? "unregistered" : "registered", path, reason);
        QVERIFY2(errors.contains(told.toLocal8Bit()), errors.constData());
        QVERIFY(!said.contains("no longer registered"));
    }

    // A registry that cannot be replaced (its folder read-only) or is too large to be read
    // whole: the commands say so, with the reason, and exit non-zero, and the file stays as
    // it was.
    void registryNotWritable_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("oversized");
        QTest::addColumn<QString>("reason");
        const QString readOnly = QStringLiteral("The file or its folder cannot be written to.");
        const QString tooLarge = QStringLiteral("The file is larger than 256 KB; it is neither read nor written.");
        QTest::newRow("register, read-only folder") << "/RegServer" << false << readOnly;
        QTest::newRow("unregister, read-only folder") << "/UnregServer" << false << readOnly;
        QTest::newRow("register, oversized") << "/RegServer" << true << tooLarge;
        QTest::newRow("unregister, oversized") << "/UnregServer" << true << tooLarge;
    }
    void registryNotWritable()
    {
        QFETCH(QString, command);
        QFETCH(bool, oversized);
        QFETCH(QString, reason);
        if (!oversized && !TbnTest::PermissionsHeldProcess::canHold())
            QSKIP("the server cannot be held to folder permissions: it runs as root, and this process may not take "
                  "that power from it");
        const QString folder = root.filePath("config/Wendrake");
        const QString path = folder + "/Class Registry.ini";
        QFile::remove(path);
        QCOMPARE(runServer({ "/RegServer" }), 0);
        QByteArray old = TbnTest::fileBytes(path);
        // A registration that finds its entries there writes nothing: the read-only folder
        // has a registry of another product's alone to stop.
        if (!oversized && command == QLatin1String("/RegServer"))
            old = "[Other.Product]\nName=Other\n";
        if (oversized)
            old += "junk=" + QByteArray(300 * 1024, 'j') + "\n";
        writeBytes(path, old);
        if (!oversized)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QByteArray said, errors;
        const int code = runServer({ command }, &said, -1, &errors, !oversized);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(code > 0, errors.constData());
        const QString told = QStringLiteral("KvOleWrapperTbn could not be %1. The class registry %2 could not be "
                                            "written. %3\n")
                                     .arg(command == QLatin1String("/UnregServer") ? "unregistered" : "registered",
                                          path, reason);
        QVERIFY2(errors.contains(told.toLocal8Bit()), errors.constData());
        QVERIFY(!said.contains("no longer registered"));
        QCOMPARE(TbnTest::fileBytes(path), old);
        QFile::remove(path);
    }

    // A registry near the bound its reader keeps: a registration that would make it larger
    // is refused with the size reason and the file kept byte for byte; one that makes it
    // exactly as large as is read succeeds. Either way the unregistration then succeeds,
    // and leaves the others' entries as they were.
    void registryNearItsBound_data()
    {
        QTest::addColumn<int>("over"); // bytes the registered file would have past the bound
        QTest::newRow("registered file at the bound") << 0;
        QTest::newRow("a byte past the bound") << 1;
        QTest::newRow("a hundred bytes past the bound") << 100;
    }
    void registryNearItsBound()
    {
        QFETCH(int, over);
        const QString path = root.filePath("config/Wendrake/Class Registry.ini");
        const auto others = [](int padding) {
            return "[Other.Product]\nPadding=" + QByteArray(padding, 'p') + "\n";
        };
        // What the registration adds, seen on a small registry.
        const QByteArray small = others(10);
        writeBytes(path, small);
        QCOMPARE(runServer({ "/RegServer" }), 0);
        const int added = TbnTest::fileBytes(path).size() - small.size();
        QVERIFY(added > 0);
        const QByteArray old = others(10 + int(TbnSettingsFileLimit) + over - added - small.size());
        QCOMPARE(old.size() + added, int(TbnSettingsFileLimit) + over);
        QVERIFY(old.size() < TbnSettingsFileLimit);
        writeBytes(path, old);
        QByteArray said, errors;
        const int code = runServer({ "/RegServer" }, &said, -1, &errors);
        const QByteArray after = TbnTest::fileBytes(path);
        if (over == 0) {
            QVERIFY2(code == 0, errors.constData());
            QCOMPARE(after.size(), int(TbnSettingsFileLimit));
            QVERIFY(after.contains("Tabulon.Graph"));
        } else {
            QCOMPARE(code, 1);
            QCOMPARE(after, old);
            const QString told = QStringLiteral("KvOleWrapperTbn could not be registered. The class registry %1 could "
                                                "not be written. The file would be larger than 256 KB, which is "
                                                "neither read nor written.\n")
                                         .arg(path);
            QVERIFY2(errors.contains(told.toLocal8Bit()), errors.constData());
        }
        said.clear();
        errors.clear();
        QVERIFY2(runServer({ "/UnregServer" }, &said, -1, &errors) == 0, errors.constData());
        QCOMPARE(said, over == 0 ? QByteArray("KvOleWrapperTbn is no longer registered.\n")
                                 : QByteArray("KvOleWrapperTbn was not registered; the class registry was left as "
                                              "it was.\n"));
        QCOMPARE(TbnTest::fileBytes(path), old);
        QFile::remove(path);
    }

    // The registry's disk full (its save file takes no byte) while the temporary folder
    // has room: registering and unregistering fail with that reason and leave the file as
    // it was. Where the registry holds none of the program's entries, the unregistration
    // has nothing to write and succeeds, though the registration just failed (Qt keeps
    // what it failed to write for the file's later objects); where it holds all of them,
    // so does a registration.
    void registryOnAFullDisk_data()
    {
        QTest::addColumn<bool>("registered"); // the registry holds the program's entries before
        QTest::addColumn<bool>("stale"); // one of them with another value
        QTest::newRow("entries of its own, one stale") << true << true;
        QTest::newRow("entries of its own") << true << false;
        QTest::newRow("no entries of its own") << false << false;
    }
    void registryOnAFullDisk()
    {
        QFETCH(bool, registered);
        QFETCH(bool, stale);
        // A folder of the row's own: Qt keeps what a settings object failed to write, by file
        // name, for the rest of the process.
        QTemporaryDir config;
        const EnvironmentVariable configHome("XDG_CONFIG_HOME", config.path());
        const QString path = config.filePath("Wendrake/Class Registry.ini");
        QCOMPARE(KvOleClassRegistry::filePath(), path);
        QVERIFY(QDir().mkpath(config.filePath("Wendrake")));
        writeBytes(path, "[Other.Product]\nCLSID={0000-1}\n");
        KvOleWrapperApp app;
        if (registered)
            QVERIFY(app.registerClass());
        if (stale) {
            const QByteArray entry = "MiscStatus=32\n";
            QByteArray text = TbnTest::fileBytes(path);
            QVERIFY(text.contains(entry));
            writeBytes(path, text.replace(entry, "MiscStatus=0\n"));
        }
        const QByteArray old = TbnTest::fileBytes(path);
        QCOMPARE(old.contains("Tabulon.Graph"), registered);
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (full < 0)
            QSKIP("/dev/full cannot be opened");
        static int fullDisk;
        fullDisk = full;
        KvSettings::saveFileOpened = [](QFileDevice &file) { ::dup2(fullDisk, file.handle()); };
        QString registering, unregistering;
        bool registrationChanged = false, unregistrationChanged = false;
        const bool registeredAgain = app.registerClass(&registering, &registrationChanged);
        const bool unregistered = app.unregisterClass(&unregistering, &unregistrationChanged);
        KvSettings::saveFileOpened = nullptr;
        ::close(full);
        const QString reason = QStringLiteral("The class registry %1 could not be written. The disk is full.").arg(path);
        const bool registrationWrites = !registered || stale;
        QCOMPARE(registrationChanged, registrationWrites);
        QCOMPARE(registeredAgain, !registrationWrites);
        QCOMPARE(registering, registrationWrites ? reason : QString());
        QCOMPARE(unregistrationChanged, registered);
        QCOMPARE(unregistered, !registered);
        QCOMPARE(unregistering, registered ? reason : QString());
        QCOMPARE(TbnTest::fileBytes(path), old);
        // With room again, the program's entries go (with what Qt kept of the failed writes).
        QVERIFY(app.unregisterClass());
        const QByteArray after = TbnTest::fileBytes(path);
        QVERIFY2(after.contains("[Other.Product]") && !after.contains("Tabulon.Graph"), after.constData());
    }

    // Started by a container: it answers the frames on its pipes and ends cleanly when the
    // container closes them; the entries are written on this start too.
    void embeddingAnswersFrames()
    {
        QFile::remove(root.filePath("config/Wendrake/Class Registry.ini"));
        TbnContainer container;
        QVERIFY(container.start(QStringLiteral(TBN_OLESERVER_EXE), environment()));
        container.send(KvOleRequest::Create, 7);
        TbnContainer::Frame done = container.next();
        QCOMPARE(done.code, quint8(KvOleReply::Done));
        QCOMPARE(done.id, 7);
        QVERIFY(done.ok);
        container.send(KvOleRequest::Extent, 7, [](QDataStream &out) { out << qint32(DVASPECT_CONTENT); });
        TbnContainer::Frame extent = container.next();
        QCOMPARE(extent.code, quint8(KvOleReply::Extent));
        QVERIFY(extent.ok);
        QCOMPARE(extent.size, QSize(3000, 3000));
        container.send(KvOleRequest::Extent, 7, [](QDataStream &out) { out << qint32(DVASPECT_ICON); });
        QVERIFY(!container.next().ok);
        container.send(KvOleRequest::Extent, 99, [](QDataStream &out) { out << qint32(DVASPECT_CONTENT); });
        TbnContainer::Frame unknown = container.next();
        QCOMPARE(unknown.code, quint8(KvOleReply::Extent));
        QVERIFY(!unknown.ok);
        QVERIFY(!unknown.message.isEmpty());
        QVERIFY(unknown.whole);
        // A second object under the same id is refused.
        container.send(KvOleRequest::Create, 7);
        QVERIFY(!container.next().ok);
        container.send(KvOleRequest::Close, 7);
        QVERIFY(container.next().ok);
        QVERIFY(container.finish());
        QVERIFY(registry().contains(QString(classKey) + "/LocalServer32"));
    }

    // A damaged class registry or settings file of the server's own (a pen serialised by
    // an older version, its dash count corrupt, a line that does not read): registration
    // and an embedding start both work, the damaged values are never decoded, the settings
    // file stays as it was and the registry keeps the entries of others (but from a file
    // that is no INI file at all).
    void damagedFilesAtStart_data()
    {
        QTest::addColumn<QByteArray>("registryText");
        QTest::addColumn<QByteArray>("settingsText");
        QTest::addColumn<bool>("othersKept");
        const QByteArray pen = TbnHostile::hugeDashCountPen();
        QTest::newRow("registry, other type's entry")
                << "[Other.Type]\nPen=" + pen + "\n" << QByteArray() << true;
        QTest::newRow("registry, the class's own entries")
                << "[CLSID]\n%7B5B1E9C2A-7D43-4F8E-9A61-3C0D2B7E4F15%7D\\MiscStatus=" + pen + "\n" << QByteArray() << true;
        QTest::newRow("registry, general section, behind an escape")
                << "Broken=\\x40" + pen.mid(1) + "\n" << QByteArray() << true;
        QTest::newRow("registry, in a list") << "[Other.Type]\nList=1, " + pen + "\n" << QByteArray() << true;
        QTest::newRow("registry, a line that does not read")
                << QByteArray("[Other.Type]\nName=other\nstray line\n") << QByteArray() << true;
        QTest::newRow("registry, a section header not closed")
                << QByteArray("[Other.Type\nName=other\n") << QByteArray() << true;
        QTest::newRow("settings, the key it reads") << QByteArray() << "[General]\nApplicationLook=" + pen + "\n" << true;
        QTest::newRow("settings, another key") << QByteArray() << "Look=" + pen + "\nApplicationLook=211\n" << true;
        QTest::newRow("settings, serialised date")
                << QByteArray() << QByteArray("[General]\nWhen=@DateTime(\\xff\\xff\\xff\\xff\\xff)\n") << true;
        QTest::newRow("both") << "[Other.Type]\nPen=" + pen + "\n" << "[General]\nApplicationLook=" + pen + "\n" << true;
        static const char noise[] = "\x00\xff[[=@Variant(\\x7f\\xff\\";
        const QByteArray notIni = QByteArray(noise, sizeof noise - 1).repeated(50);
        QTest::newRow("neither an ini file") << notIni << notIni << false;
    }
    void damagedFilesAtStart()
    {
        QFETCH(QByteArray, registryText);
        QFETCH(QByteArray, settingsText);
        QFETCH(bool, othersKept);
        const QString registryPath = root.filePath("config/Wendrake/Class Registry.ini");
        const QString settingsPath = root.filePath("config/Wendrake Software/KvOleWrapperTbn.ini");
        QVERIFY(QDir().mkpath(root.filePath("config/Wendrake")));
        QVERIFY(QDir().mkpath(root.filePath("config/Wendrake Software")));
        const QByteArray kept = "\n[Kept.Type]\nName=kept\n";
        for (const QString &start : {QStringLiteral("/RegServer"), QStringLiteral("-Embedding")}) {
            writeBytes(registryPath, registryText + kept);
            writeBytes(settingsPath, settingsText);
            if (start == QLatin1String("/RegServer")) {
                QCOMPARE(runServer({start}), 0);
            } else {
                TbnContainer container;
                QVERIFY(container.start(QStringLiteral(TBN_OLESERVER_EXE), environment()));
                container.send(KvOleRequest::Create, 3);
                QVERIFY(container.next().ok);
                container.send(KvOleRequest::Extent, 3, [](QDataStream &out) { out << qint32(DVASPECT_CONTENT); });
                const TbnContainer::Frame extent = container.next();
                QVERIFY(extent.ok);
                QCOMPARE(extent.size, QSize(3000, 3000));
                container.send(KvOleRequest::Close, 3);
                QVERIFY(container.next().ok);
                QVERIFY(container.finish());
            }
            QCOMPARE(TbnTest::fileBytes(settingsPath), settingsText);
            KvSettings reg = registry();
            QCOMPARE(reg.value(QString(classKey) + "/LocalServer32").toString(),
                     QFileInfo(QStringLiteral(TBN_OLESERVER_EXE)).canonicalFilePath());
            QCOMPARE(reg.value(QString(classKey) + "/MiscStatus").toString(), QStringLiteral("32"));
            QCOMPARE(reg.value("Kept.Type/Name").toString(), othersKept ? QStringLiteral("kept") : QString());
        }
        QFile::remove(registryPath);
        QFile::remove(settingsPath);
    }

    // A frame longer than any object ends the conversation instead of a huge allocation.
    void oversizedFrameEnds()
    {
        TbnContainer container;
        QVERIFY(container.start(QStringLiteral(TBN_OLESERVER_EXE), environment()));
        container.server.write(QByteArray::fromHex("ffffffff") + QByteArray(16, 'x'));
        QVERIFY(container.server.waitForFinished(30000));
        QCOMPARE(container.server.exitCode(), 0);
    }

    // TMPDIR, else TEMP, else the system's folder, as the main program resolves it.
    void temporaryFolderFallback()
    {
        QTemporaryDir a;
        {
            EnvironmentVariable tmpdir("TMPDIR", QString());
            EnvironmentVariable temp("TEMP", a.path());
            QCOMPARE(serverTempFolder(), a.path() + "/tabulon3-" + QString::number(::geteuid()) + "/");
        }
        EnvironmentVariable tmpdir("TMPDIR", QString());
        EnvironmentVariable temp("TEMP", QString());
        QCOMPARE(serverTempFolder(), QDir(QDir::tempPath()).absolutePath() + "/tabulon3-"
                                         + QString::number(::geteuid()) + "/");
    }

    // The window search: a live window's title anywhere in it and with case; entries of
    // ended programs do not count.
    void windowSearch()
    {
        EnvironmentVariable runtime("XDG_RUNTIME_DIR", root.filePath("run"));
        const int key = KvWindowRegistry::newKey();
        QVERIFY(KvWindowRegistry::publish(key, "Report.docx - Tabulon 3 - Inserted Object"));
        QVERIFY(findWindowByTitle("Tabulon 3 - Inserted Object"));
        QVERIFY(!findWindowByTitle("TABULON 3 - INSERTED OBJECT"));
        KvWindowRegistry::withdraw(key);
        QVERIFY(!findWindowByTitle("Tabulon 3 - Inserted Object"));
        QProcess child;
        child.start("/bin/sleep", {"0.1"});
        QVERIFY(child.waitForStarted(10000));
        const qint64 pid = child.processId();
        QVERIFY(child.waitForFinished(10000));
        writeBytes(KvWindowRegistry::folder() + QString::number(pid) + "-1.title",
                  QByteArray::number(pid) + "\n0\nTabulon 3 - Inserted Object");
        QVERIFY(!findWindowByTitle("Tabulon 3 - Inserted Object"));
    }

    // The main program is started from the server's own folder with the edit verb and the
    // exchange name as two arguments, never through a shell.
    void launcherArguments()
    {
        QCOMPARE(mainProgramPath(), QCoreApplication::applicationDirPath() + "/Tabulon3");
        QCOMPARE(programFolder(), QCoreApplication::applicationDirPath());
        QTemporaryDir dir;
        const QString fake = dir.filePath("Tabulon3");
        const QString record = dir.filePath("argv.txt");
        writeBytes(fake, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.part\"; done\nmv \"$0.part\" \""
                            + QFile::encodeName(record) + "\"\n");
        QVERIFY(QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qint64 pid = 0;
        QVERIFY(launchProgram(fake, {"OLEEDIT", "TbnTemp"}, &pid));
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("OLEEDIT\nTbnTemp\n"));
        // A program that is not there is reported to the caller, and nothing happens.
        QString why;
        QVERIFY(!launchProgram(dir.filePath("missing"), {"OLEEDIT", "TbnTemp"}, nullptr, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(folderExists(dir.path()));
        QVERIFY(!folderExists(fake));
        QVERIFY(!folderExists(QString()));
    }
};

QTEST_GUILESS_MAIN(TestServerStart)
#include "tst_serverstart.moc"
