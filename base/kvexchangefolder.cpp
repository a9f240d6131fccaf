/*
 * Gives the programs of one user a private folder to pass files through, and a lock that lets one
 * process at a time use a set of them. Callers take the folder from path(), join a name that
 * passes isPlainName(), then read, replace, create or remove the file through the other static
 * functions, which share no state. KvExchangeLock keeps an open descriptor as the proof of
 * holding: acquire() sets it, and setNote() and release() do nothing without it. Failures come
 * back as false or an empty string, with the reason in the optional error text.
 */
#include "kvexchangefolder.h"

#include "kvutilities.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The code is passed in rather than read from errno here, so that callers can save it before a
// later call such as close() changes it.
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Writes the whole buffer, going on after short writes and interruptions.
bool writeAll(int fd, const QByteArray &bytes)
{
    // A write may take only part of the buffer: of 10000 bytes 4096 may go first, then data moves
    // on by 4096 and 5904 are left. An empty buffer makes no call and succeeds. On failure errno
    // still holds the reason for the caller.
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

QString KvExchangeFolder::path(QString *error)
{
    // For user id 1000 the name ends in "tabulon3-1000". No separator is added here, so
    // tempFolderPath() has to supply the trailing one.
    const QString folder = tempFolderPath() + QStringLiteral("tabulon3-")
                           + QString::number(qulonglong(::geteuid()));
    const QByteArray native = QFile::encodeName(folder);
    // An entry that already exists is no error at this point; whether it can be used is decided
    // below on the opened descriptor, not on the name.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, QCoreApplication::translate("KvExchangeFolder", "%1 cannot be created: %2")
                            .arg(folder, systemError(errno)));
        return QString();
    }
    // Opened without following a link, so that what is checked is what is used.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        setError(error, QCoreApplication::translate("KvExchangeFolder", "%1 is not a folder: %2")
                            .arg(folder, systemError(errno)));
        return QString();
    }
    struct stat info;
    // The effective user id is compared, the same one that forms the folder name, so both agree
    // when real and effective ids differ.
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (!ok) {
        // The mask 077 picks the group and other bits: mode 0755 leaves 055 and is set back to
        // 0700, while 0700 leaves 0 and needs no change.
        setError(error, QCoreApplication::translate("KvExchangeFolder",
                                                    "%1 does not belong to you.").arg(folder));
    } else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        setError(error, QCoreApplication::translate("KvExchangeFolder",
                                                    "%1 cannot be made private: %2")
                            .arg(folder, systemError(errno)));
        ok = false;
    }
    ::close(fd);
    return ok ? folder + QLatin1Char('/') : QString();
}

bool KvExchangeFolder::isPlainName(const QString &name)
{
    if (name.isEmpty() || name.size() > 200 || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return false;
    // The backslash is refused as well, although it is an ordinary character in file names on this
    // platform.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

KvExchangeFolder::Entry KvExchangeFolder::entryKind(const QString &path)
{
    struct stat info;
    // Only ENOENT counts as missing. Other failures, such as a folder that may not be searched,
    // give Other, so that a caller doesn't take the name for a free one.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? Entry::Missing : Entry::Other;
    if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
        return Entry::OwnRegularFile;
    return Entry::Other;
}

bool KvExchangeFolder::readOwnFile(const QString &path, QByteArray *bytes, qint64 maxBytes,
                                   QString *error)
{
    // No link is followed and a pipe planted under the name cannot block the open.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errno == ELOOP ? QCoreApplication::translate("KvExchangeFolder",
                                                                     "it is a link")
                                       : systemError(errno));
        return false;
    }
    // The checks are made on the open descriptor, so the file examined is the one read even if the
    // name is given to another file meanwhile.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        setError(error, QCoreApplication::translate("KvExchangeFolder",
                                                    "it is not a file of yours"));
        ::close(fd);
        return false;
    }
    // This spares reading a file known to be too large; the loop checks again because the file may
    // grow after its size was taken.
    if (info.st_size > maxBytes) {
        setError(error, QCoreApplication::translate("KvExchangeFolder", "it is too large"));
        ::close(fd);
        return false;
    }
    QByteArray data;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(error, systemError(errno));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The limit is inclusive: with maxBytes 100 a file of 100 bytes passes and one of 101
        // fails.
        if (data.size() + n > maxBytes) {
            setError(error, QCoreApplication::translate("KvExchangeFolder", "it is too large"));
            ok = false;
            break;
        }
        data.append(buffer, int(n));
    }
    ::close(fd);
    // The caller's buffer is assigned only after a complete read, so a failure leaves its former
    // content alone.
    if (ok && bytes)
        *bytes = data;
    return ok;
}

bool KvExchangeFolder::writeReplacing(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    // For "/x/status" the pattern is "/x/.status.XXXXXX". It lies in the same folder because a
    // rename is atomic only within one file system. The call below overwrites the X characters in
    // place, so pattern afterwards holds the real name for the rename and the clean-up.
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.")
                                           + info.fileName() + QStringLiteral(".XXXXXX"));
    // mkostemp creates the new name exclusively, mode 0600.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, systemError(errno));
        return false;
    }
    const bool written = writeAll(fd, bytes);
    // Saved before close(), which may set errno itself; the message below takes this value when
    // the write failed and the current one when only the close failed.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        setError(error, systemError(written ? errno : writeErrno));
        ::unlink(pattern.constData());
        return false;
    }
    // The rename replaces whatever non-folder entry has the name, a link included, and
    // never writes into what a link points to.
    if (::rename(pattern.constData(), QFile::encodeName(path).constData()) != 0) {
        setError(error, systemError(errno));
        ::unlink(pattern.constData());
        return false;
    }
    return true;
}

bool KvExchangeFolder::createExclusive(const QString &path, const QByteArray &bytes, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the test for existence and the creation one step, so of two processes trying
    // the same name just one succeeds.
    const int fd = ::open(native.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        setError(error, systemError(errno));
        return false;
    }
    const bool written = writeAll(fd, bytes);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    // The file was created by this call, so removing it after a failed write takes away nothing of
    // anyone else's and leaves the name free for another try.
    if (!written || !closed) {
        setError(error, systemError(written ? errno : writeErrno));
        ::unlink(native.constData());
        return false;
    }
    return true;
}

bool KvExchangeFolder::remove(const QString &path)
{
    // An entry that is already gone counts as success, so calling this twice does no harm.
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

// Lock

KvExchangeLock::KvExchangeLock(const QString &path) : file(path) {}

KvExchangeLock::~KvExchangeLock()
{
    release();
}

void KvExchangeLock::setPath(const QString &path)
{
    // Setting the same path again keeps a held lock. For a new path the old lock goes first,
    // because release() removes the file named by the member.
    if (path == file)
        return;
    release();
    file = path;
}

bool KvExchangeLock::acquire(QString *error)
{
    if (fd >= 0)
        return true;
    if (file.isEmpty()) {
        setError(error, QCoreApplication::translate("KvExchangeFolder", "the exchange folder cannot be used"));
        return false;
    }
    const QByteArray native = QFile::encodeName(file);
    // A holder removes the file before it lets go: a lock taken on a file that is no
    // longer under the name is worth nothing, and the name is tried again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The file is created when missing, and an existing one is opened without being emptied,
        // since it may carry the note of a current holder.
        const int handle = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (handle < 0) {
            setError(error, errno == ELOOP ? QCoreApplication::translate("KvExchangeFolder", "it is a link")
                                           : systemError(errno));
            return false;
        }
        struct stat held;
        if (::fstat(handle, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) {
            setError(error, QCoreApplication::translate("KvExchangeFolder", "it is not a file of yours"));
            ::close(handle);
            return false;
        }
        int locked;
        // LOCK_NB makes a held lock fail at once instead of waiting; only an interruption by a
        // signal is tried again.
        do
            locked = ::flock(handle, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int code = errno;
            ::close(handle);
            setError(error, code == EWOULDBLOCK
                                ? QCoreApplication::translate("KvExchangeFolder", "another program uses it")
                                : systemError(code));
            return false;
        }
        struct stat named;
        // Device and inode tell whether the name still leads to the locked file. If the former
        // holder removed it between our open and our lock, they differ or the name is gone, and
        // the next round opens or creates the current file.
        if (::lstat(native.constData(), &named) == 0 && named.st_dev == held.st_dev
            && named.st_ino == held.st_ino) {
            // The descriptor is stored before setNote(), which refuses to write without it. The
            // empty note leaves just the process id in the file.
            fd = handle;
            setNote(QByteArray());
            return true;
        }
        ::close(handle);
    }
    setError(error, QCoreApplication::translate("KvExchangeFolder", "another program uses it"));
    return false;
}

void KvExchangeLock::release()
{
    if (fd < 0)
        return;
    // Removed while still held, so that no one takes a lock on a file that is going.
    ::unlink(QFile::encodeName(file).constData());
    ::close(fd);
    fd = -1;
}

bool KvExchangeLock::setNote(const QByteArray &note)
{
    if (fd < 0)
        return false;
    QByteArray text = QByteArray::number(qlonglong(::getpid()));
    if (!note.isEmpty())
        text += ' ' + note;
    text += '\n';
    // The file is emptied and the position set back to 0 first; otherwise a shorter note would
    // keep the tail of a longer one, or the text would start after a gap. Process 4321 with the
    // note "busy" writes "4321 busy" and a line end.
    return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, text);
}

KvExchangeLock::State KvExchangeLock::state(const QString &path, QByteArray *note)
{
    if (note)
        note->clear();
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return State::Free;
    struct stat info;
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(handle);
        return State::Free;
    }
    int locked;
    // A shared lock is tried because it conflicts with the holder's exclusive one but not with
    // other queries. The lock belongs to the opened file, not the process, so this separate open
    // also notices a lock held elsewhere in the same process.
    do
        locked = ::flock(handle, LOCK_SH | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        ::close(handle);
        return State::Free;
    }
    if (note) {
        char buffer[256];
        const ssize_t n = ::read(handle, buffer, sizeof buffer - 1);
        if (n > 0) {
            QByteArray line(buffer, int(n));
            // Only the first line counts: "4321 busy" has its blank at index 4, so the note is
            // "busy". A line with the process id alone gives an empty note. At most 255 bytes are
            // read, so a longer note comes back cut.
            line = line.left(line.indexOf('\n') < 0 ? line.size() : line.indexOf('\n'));
            const int blank = line.indexOf(' ');
            *note = blank < 0 ? QByteArray() : line.mid(blank + 1);
        }
    }
    ::close(handle);
    return State::Held;
}
