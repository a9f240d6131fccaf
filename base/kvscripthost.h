#ifndef KVSCRIPTHOST_H
#define KVSCRIPTHOST_H

#include <QString>
#include <QStringList>

// Runs the short scripts that drive office programs: VBScript through the Windows Script
// Host, AppleScript through osascript.
//
// The script is written to a file of its own, under a fresh name, in the private exchange
// folder; the host is started on that file by an absolute path with an argument list
// (never through a shell), its input is closed, and it is waited for at most a time limit,
// after which it is killed. The file is removed afterwards in every case.
//
// Nothing from outside is ever spliced into a script's text: file paths and other values
// go to the host as arguments after the script file, and the scripts read them from their
// argument list (WScript.Arguments(0), ... in VBScript; "on run argv" in AppleScript).
//
// Where each host lives is a setting ("ScriptHosts/VBScript", "ScriptHosts/AppleScript"):
// an absolute path to the host program. VBScript has no default (there is no Windows
// Script Host here); AppleScript defaults to "/usr/bin/osascript". A host that is not an
// absolute path to a program that can be started counts as not available.
class KvScriptHost
{
public:
    enum Language { VBScript, AppleScript };

    enum Outcome {
        Ended,        // the host ran and ended by itself within the limit
        NotAvailable, // no host is set up, or it is not a program that can be started
        NotWritten,   // the script file could not be written: nothing was started
        NotStarted,   // the host program failed to start
        TimedOut      // the host was still running at the limit and was killed
    };

    struct Result
    {
        Outcome outcome = NotAvailable;
        int exitCode = -1; // when Ended
        QString error;     // why it did not end well, in words for the user
    };

    // How long a script may run before its host is killed.
    static constexpr int defaultTimeLimit = 30000;

    static QString settingsKey(Language language);
    // The configured host program; empty when none is set up.
    static QString hostPath(Language language);
    static bool isAvailable(Language language);
    // The host's name for messages ("Windows Script Host", "osascript").
    static QString hostName(Language language);

    // Runs script with arguments; true only when the host ran and ended within the limit
    // (whatever its exit code). The details, also of a failure, go to result.
    static bool run(Language language, const QString &script, const QStringList &arguments,
                    int timeLimitMs = defaultTimeLimit, Result *result = nullptr);

    // The bytes written to the script file: VBScript in Latin-1 with CR LF line ends,
    // AppleScript in UTF-8 with LF line ends. False when the text cannot be written in
    // that form (a VBScript text with characters outside Latin-1).
    static bool scriptBytes(Language language, const QString &script, QByteArray *bytes);

    // A string literal of the language for text that must stay inside a script (a
    // constant, never a path): quotes are escaped, and a text holding CR, LF or NUL is
    // refused (false).
    static bool stringLiteral(Language language, const QString &text, QString *literal);
};

#endif
