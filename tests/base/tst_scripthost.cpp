#include "kvexchangefolder.h"
#include "kvscripthost.h"
#include "kvsettings.h"
#include "tbnfakescripthost.h"
#include "tbntestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>

Q_DECLARE_METATYPE(KvScriptHost::Language)

namespace {

// The script files left in the private folder.
QStringList scriptFiles()
{
    return QDir(KvExchangeFolder::path()).entryList({QStringLiteral("script-*")}, QDir::Files);
}

} // namespace

// The runner of office scripts: where the host comes from, what it is given, what is
// written, and that it never outlives its time limit.
class TestScriptHost : public QObject
{
    Q_OBJECT

private slots:
    void init() { TbnTest::clearSettings(); }

    // A host that is not set up, or set up as anything but an absolute path to a program,
    // is not available: nothing is written and nothing started.
    void hostNotAvailable_data()
    {
        QTest::addColumn<KvScriptHost::Language>("language");
        QTest::addColumn<QString>("setting"); // "<unset>", or the value
        QTest::newRow("VBScript unset") << KvScriptHost::VBScript << "<unset>";
        QTest::newRow("VBScript empty") << KvScriptHost::VBScript << "";
        QTest::newRow("AppleScript empty") << KvScriptHost::AppleScript << "";
        QTest::newRow("a bare name") << KvScriptHost::VBScript << "wscript";
        QTest::newRow("relative") << KvScriptHost::VBScript << "bin/wscript";
        QTest::newRow("missing") << KvScriptHost::AppleScript << "/nonexistent/osascript";
        QTest::newRow("a folder") << KvScriptHost::VBScript << "/";
        QTest::newRow("not executable") << KvScriptHost::VBScript << "<plain file>";
    }
    void hostNotAvailable()
    {
        QFETCH(KvScriptHost::Language, language);
        QFETCH(QString, setting);
        QTemporaryDir dir;
        if (setting == "<plain file>") {
            setting = dir.filePath("host.sh");
            QFile f(setting);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nexit 0\n");
        }
        if (setting != "<unset>")
            KvSettings().setValue(KvScriptHost::settingsKey(language), setting);
        QVERIFY(!KvScriptHost::isAvailable(language));
        KvScriptHost::Result result;
        QVERIFY(!KvScriptHost::run(language, "x", {"/tmp/a"}, 5000, &result));
        QCOMPARE(result.outcome, KvScriptHost::NotAvailable);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(scriptFiles().isEmpty());
    }

    void defaultHosts()
    {
        QCOMPARE(KvScriptHost::hostPath(KvScriptHost::VBScript), QString());
        QCOMPARE(KvScriptHost::hostPath(KvScriptHost::AppleScript), QStringLiteral("/usr/bin/osascript"));
        // A setting that is not a text (a list) counts as none.
        KvSettings().setValue(KvScriptHost::settingsKey(KvScriptHost::VBScript),
                              QStringList({"/bin/sh", "-c"}));
        QCOMPARE(KvScriptHost::hostPath(KvScriptHost::VBScript), QString());
    }

    // Every argument reaches the script as it is, shell characters and quotes included;
    // the script file is a new private file in the exchange folder, removed afterwards.
    void argumentsReachTheScriptUntouched_data()
    {
        QTest::addColumn<KvScriptHost::Language>("language");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("before"); // what the host sees before the script file
        QTest::newRow("VBScript") << KvScriptHost::VBScript << ".vbs" << QStringList();
        QTest::newRow("AppleScript") << KvScriptHost::AppleScript << ".applescript"
                                     << QStringList({"-l", "AppleScript"});
    }
    void argumentsReachTheScriptUntouched()
    {
        QFETCH(KvScriptHost::Language, language);
        QFETCH(QString, suffix);
        QFETCH(QStringList, before);
        TbnTest::FakeScriptHost host;
        QVERIFY(host.isValid());
        host.setMode("quiet");
        QTemporaryDir dir;
        const QString marker = dir.filePath("pwned");
        const QStringList arguments = {
            dir.filePath("it's a \"report\".docx"), "x; touch " + marker,
            "$(touch " + marker + ")", "`touch " + marker + "`", "-l", "", "  blanks  "};
        KvScriptHost::Result result;
        QVERIFY(KvScriptHost::run(language, "line one\nline two", arguments, 20000, &result));
        QCOMPARE(result.outcome, KvScriptHost::Ended);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(host.runs(), 1);
        const QString script = host.scriptPath(0);
        QCOMPARE(host.arguments(0), before + QStringList(script) + arguments);
        QCOMPARE(host.scriptArguments(0), arguments);
        QVERIFY(!QFile::exists(marker));
        QCOMPARE(QFileInfo(script).absolutePath() + "/", KvExchangeFolder::path());
        QVERIFY(QFileInfo(script).fileName().startsWith("script-"));
        QVERIFY(script.endsWith(suffix));
        QVERIFY(!QFile::exists(script));
        QVERIFY(scriptFiles().isEmpty());
    }

    // VBScript files are Latin-1 with CR LF line ends, AppleScript files UTF-8 with LF.
    void scriptFileBytes_data()
    {
        QTest::addColumn<KvScriptHost::Language>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("VBScript lines") << KvScriptHost::VBScript << "a\nb\r\nc\n"
                                        << QByteArray("a\r\nb\r\nc\r\n");
        QTest::newRow("VBScript Latin-1") << KvScriptHost::VBScript << QString::fromUtf8("caf\u00e9")
                                          << QByteArray("caf\xe9");
        QTest::newRow("AppleScript lines") << KvScriptHost::AppleScript << "a\r\nb\n"
                                           << QByteArray("a\nb\n");
        QTest::newRow("AppleScript UTF-8") << KvScriptHost::AppleScript
                                           << QString::fromUtf8("\u00abclass utf8\u00bb")
                                           << QByteArray("\xc2\xab" "class utf8" "\xc2\xbb");
    }
    void scriptFileBytes()
    {
        QFETCH(KvScriptHost::Language, language);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        TbnTest::FakeScriptHost host;
        host.setMode("quiet");
        QVERIFY(KvScriptHost::run(language, text, {}, 20000));
        QCOMPARE(host.script(0), bytes);
    }

    // A script that cannot be written completely is never run.
    void unwritableScriptIsNotRun()
    {
        TbnTest::FakeScriptHost host;
        KvScriptHost::Result result;
        // An arrow has no Latin-1 form.
        QVERIFY(!KvScriptHost::run(KvScriptHost::VBScript, QString::fromUtf8("x = \u2192"), {},
                                   20000, &result));
        QCOMPARE(result.outcome, KvScriptHost::NotWritten);
        QCOMPARE(host.runs(), 0);

        // No private folder can be had: the temporary folder is a plain file.
        QTemporaryDir dir;
        const QString file = dir.filePath("not-a-folder");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QByteArray old = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(file));
        const bool ran = KvScriptHost::run(KvScriptHost::VBScript, "x", {}, 20000, &result);
        qputenv("TMPDIR", old);
        QVERIFY(!ran);
        QCOMPARE(result.outcome, KvScriptHost::NotWritten);
        QCOMPARE(host.runs(), 0);
    }

    // A host that never ends is killed at the limit, and its script file goes.
    void hostKilledAtTheLimit()
    {
        TbnTest::FakeScriptHost host;
        host.setMode("hang");
        KvScriptHost::Result result;
        QVERIFY(!KvScriptHost::run(KvScriptHost::VBScript, "x", {}, 2000, &result));
        QCOMPARE(result.outcome, KvScriptHost::TimedOut);
        QVERIFY(!result.error.isEmpty());
        const QByteArray pid = host.read("pid").trimmed();
        QVERIFY2(!pid.isEmpty(), "the host did not get to write its process id");
        errno = 0;
        QCOMPARE(::kill(pid_t(pid.toLongLong()), 0), -1);
        QCOMPARE(errno, ESRCH);
        QVERIFY(scriptFiles().isEmpty());
    }

    // Text that must stay inside a script: quotes escaped, line breaks and NUL refused.
    void stringLiterals_data()
    {
        QTest::addColumn<KvScriptHost::Language>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("literal");
        const auto vb = KvScriptHost::VBScript;
        const auto apple = KvScriptHost::AppleScript;
        QTest::newRow("plain") << vb << "Tabulon" << true << "\"Tabulon\"";
        QTest::newRow("empty") << vb << "" << true << "\"\"";
        QTest::newRow("VBScript quote doubled") << vb << "a\"b" << true << "\"a\"\"b\"";
        QTest::newRow("VBScript backslash kept") << vb << "a\\b" << true << "\"a\\b\"";
        QTest::newRow("AppleScript quote") << apple << "a\"b" << true << "\"a\\\"b\"";
        QTest::newRow("AppleScript backslash") << apple << "a\\\"" << true << "\"a\\\\\\\"\"";
        QTest::newRow("line feed") << vb << "a\nb" << false << "";
        QTest::newRow("carriage return") << apple << "a\rb" << false << "";
        QTest::newRow("NUL") << vb << QString::fromLatin1("a\0b", 3) << false << "";
    }
    void stringLiterals()
    {
        QFETCH(KvScriptHost::Language, language);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, literal);
        QString out = "untouched";
        QCOMPARE(KvScriptHost::stringLiteral(language, text, &out), accepted);
        QCOMPARE(out, accepted ? literal : QStringLiteral("untouched"));
    }
};

QTEST_GUILESS_MAIN(TestScriptHost)
#include "tst_scripthost.moc"
