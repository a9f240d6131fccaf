/*
 * Carries a script from its text to a finished host process and sorts what happened into an
 * Outcome. run() drives the other steps in a fixed order: find the host, encode the text, write
 * the file, start the host, remove the file, judge the result; a step that fails ends the run with
 * its own outcome. Nothing is remembered between calls, so a changed host setting counts from the
 * next call on. stringLiteral stands outside this path: it helps compose the script text
 * beforehand.
 */
#include "kvscripthost.h"

#include "kvexchangefolder.h"
#include "kvlauncher.h"
#include "kvsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

namespace {

QString hostText(const char *text)
{
    return QCoreApplication::translate("KvScriptHost", text);
}

// A file for the script under a name nobody can have prepared: created exclusively in
// the private folder, so no link or file planted there is written through or run.
QString writeScriptFile(KvScriptHost::Language language, const QByteArray &bytes, QString *error)
{
    const QString folder = KvExchangeFolder::path(error);
    if (folder.isEmpty())
        return QString();
    // The Windows Script Host picks the language by the file's extension.
    const QString suffix = language == KvScriptHost::VBScript ? QStringLiteral(".vbs")
                                                              : QStringLiteral(".applescript");
    // Any failure, not only a taken name, leads to another try under a fresh random name; after 16
    // the caller gets an empty name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QStringLiteral("script-")
                             + QString::number(QRandomGenerator::system()->generate64(), 16)
                             + suffix;
        // The parts are joined without a separator, so the folder has to come with its closing
        // '/'.
        if (KvExchangeFolder::createExclusive(folder + name, bytes, error))
            return folder + name;
    }
    return QString();
}

} // namespace

QString KvScriptHost::settingsKey(Language language)
{
    return language == VBScript ? QStringLiteral("ScriptHosts/VBScript")
                                : QStringLiteral("ScriptHosts/AppleScript");
}

QString KvScriptHost::hostPath(Language language)
{
    const QString fallback = language == AppleScript ? QStringLiteral("/usr/bin/osascript")
                                                     : QString();
    const QVariant value = KvSettings().value(settingsKey(language), fallback);
    // An unquoted comma in the INI file makes the value a list: /opt/a,b reads as two texts and
    // counts as no host. A value present but empty also hides the default.
    return value.type() == QVariant::String ? value.toString() : QString();
}

bool KvScriptHost::isAvailable(Language language)
{
    return KvLauncher::isStartable(hostPath(language));
}

QString KvScriptHost::hostName(Language language)
{
    return language == VBScript ? QStringLiteral("Windows Script Host")
                                : QStringLiteral("osascript");
}

bool KvScriptHost::scriptBytes(Language language, const QString &script, QByteArray *bytes)
{
    QString text = script;
    // Without this step the replacement further down would turn "\r\n" into "\r\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (language == AppleScript) {
        *bytes = text.toUtf8();
        return true;
    }
    // Checked first because toLatin1 gives no error for what it cannot hold: U+00E9 passes, U+20AC
    // is refused with bytes left untouched.
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    *bytes = text.toLatin1();
    return true;
}

bool KvScriptHost::stringLiteral(Language language, const QString &text, QString *literal)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return false;
    QString quoted = text;
    if (language == VBScript) {
        // VBScript has no escape character: a quote inside a string is doubled.
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    } else {
        // Backslashes go first: in the other order a quote, already made \", would become \\" and
        // end the literal early.
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    }
    *literal = QLatin1Char('"') + quoted + QLatin1Char('"');
    return true;
}

bool KvScriptHost::run(Language language, const QString &script, const QStringList &arguments,
                       int timeLimitMs, Result *result)
{
    Result local;
    Result &r = result ? *result : local;
    r = Result();
    // Read once, so the path checked is also the path started.
    const QString host = hostPath(language);
    if (!KvLauncher::isStartable(host)) {
        r.outcome = NotAvailable;
        r.error = host.isEmpty()
                      ? hostText("No %1 is set up on this computer.").arg(hostName(language))
                      : hostText("%1 is not a program that can be started.")
                            .arg(QDir::toNativeSeparators(host));
        return false;
    }
    QByteArray bytes;
    if (!scriptBytes(language, script, &bytes)) {
        r.outcome = NotWritten;
        r.error = hostText("The script holds characters its language cannot carry.");
        return false;
    }
    QString why;
    const QString file = writeScriptFile(language, bytes, &why);
    if (file.isEmpty()) {
        // A script that is not complete on disk is never run.
        r.outcome = NotWritten;
        r.error = why;
        return false;
    }
    QStringList hostArguments;
    if (language == AppleScript)
        hostArguments << QStringLiteral("-l") << QStringLiteral("AppleScript");
    // What follows the script file is handed to the script, so the host's own options must stand
    // before it.
    hostArguments << file << arguments;
    const KvLauncher::Result run = KvLauncher::run(host, hostArguments, qMax(timeLimitMs, 1));
    // Done before the result is judged, so that none of the returns below leaves the file behind.
    KvExchangeFolder::remove(file);
    if (!run.started) {
        r.outcome = NotStarted;
        r.error = run.error;
        return false;
    }
    if (run.timedOut) {
        r.outcome = TimedOut;
        r.error = run.error;
        return false;
    }
    // A host that crashed has ended all the same: what it left behind tells the rest.
    r.outcome = Ended;
    r.exitCode = run.exitCode;
    // A crash thus returns true with error filled in; callers that care must look at error as
    // well.
    if (!run.finished)
        r.error = run.error;
    return true;
}
