#ifndef KVEXCHANGEFOLDER_H
#define KVEXCHANGEFOLDER_H

#include <QByteArray>
#include <QString>

// The private folder through which the programs of the product hand files to each other:
// the main program and the embedding server (exchange document, picture, status file,
// extraction files), the office links (connect data, picture hand-over, scripts).
//
// It is one folder per user, "tabulon3-<uid>" under the temporary folder (TMPDIR, else
// TEMP, else the system's, see tempFolderPath), created with mode 0700 on first use. A
// folder of that name that is a symbolic link, belongs to someone else or is not a folder
// is refused (path() is then empty); one of ours that others can read gets 0700 again.
// Every program resolves it through path(), so all of them meet in the same place.
//
// Inside the folder nothing is trusted by name alone:
// - entryKind() looks at a name without following a link;
// - readOwnFile() reads only a regular file owned by the user, never through a link;
// - writeReplacing() writes a new file under a fresh name and renames it into place, so a
//   reader never sees half a file and a link planted under the name is replaced, never
//   written through;
// - createExclusive() creates a file that must not exist yet.
// These functions work on any path, but are meant for names in the folder.
class KvExchangeFolder
{
public:
    // The folder, absolute and ending in "/", or empty when no safe folder can be had
    // (the reason in error).
    static QString path(QString *error = nullptr);

    // A name that may be joined to the folder: not empty, at most 200 characters, no
    // folder separator, not "." or "..", no control characters.
    static bool isPlainName(const QString &name);

    enum class Entry { Missing, OwnRegularFile, Other };
    // What is under the path, the last component not followed: nothing, a regular file
    // of the user's, or anything else (a link, a folder, a device, another's file).
    static Entry entryKind(const QString &path);

    // Reads a regular file owned by the user, at most maxBytes long; false (the reason in
    // error) for anything else, a link included.
    static bool readOwnFile(const QString &path, QByteArray *bytes, qint64 maxBytes,
                            QString *error = nullptr);
    // Writes bytes to a new file (mode 0600) next to path and renames it to path.
    static bool writeReplacing(const QString &path, const QByteArray &bytes,
                               QString *error = nullptr);
    // Creates path (mode 0600), which must not exist in any form, and writes bytes.
    static bool createExclusive(const QString &path, const QByteArray &bytes,
                                QString *error = nullptr);
    // Removes the entry (a link itself, never its target); true when nothing is left.
    static bool remove(const QString &path);
};

// Who may use a set of files of the exchange folder (an embedded graph's exchange
// document, picture and status; a picture handed to an office program) while an exchange
// through them is under way: one process at a time, known by a lock file beside them.
//
// The lock is the system's lock on that file (flock): it goes with its holder, also when
// the holder is killed, so a lock file left by an ended program never keeps anyone out.
// The holder writes its process id into the file, and removes the file when it lets go.
class KvExchangeLock
{
public:
    explicit KvExchangeLock(const QString &path = QString());
    ~KvExchangeLock();
    KvExchangeLock(const KvExchangeLock &) = delete;
    KvExchangeLock &operator=(const KvExchangeLock &) = delete;

    void setPath(const QString &path);
    QString path() const { return file; }

    // Takes the lock; false (the reason in error) when another holds it, or it cannot be
    // had. Taking a lock already held by this object succeeds.
    bool acquire(QString *error = nullptr);
    // Removes the lock file and lets go; nothing when the lock is not held.
    void release();
    bool isHeld() const { return fd >= 0; }
    // Replaces what the lock file says after the holder's process id (one line).
    bool setNote(const QByteArray &note);

    enum class State { Free, Held };
    // Whether some process (this one through another object included) holds the lock at
    // path; its note goes to note when it does.
    static State state(const QString &path, QByteArray *note = nullptr);

private:
    QString file;
    int fd = -1;
};

#endif
