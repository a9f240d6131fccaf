#include "kvregularfile.h"

#include "kvwholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool openRegularFile(QFile &file, bool followLink)
{
    const QByteArray native = QFile::encodeName(file.fileName());
    struct stat info;
    // Looked at first, so that a device is never opened at all...
    const int looked = followLink ? ::stat(native.constData(), &info)
                                  : ::lstat(native.constData(), &info);
    if (looked != 0 || !S_ISREG(info.st_mode))
        return false;
    // ...and what was opened is looked at again: a pipe put under the name meanwhile must
    // not hold the open until something writes into it.
    const int fd = ::open(native.constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

namespace {
void takeIdentity(const struct stat &info, const QString &path, KvFileIdentity *identity)
{
    identity->path = path;
    identity->device = quint64(info.st_dev);
    identity->inode = quint64(info.st_ino);
    identity->size = qint64(info.st_size);
    identity->modifiedSeconds = qint64(info.st_mtim.tv_sec);
    identity->modifiedNanoseconds = qint64(info.st_mtim.tv_nsec);
}
} // namespace

bool regularFileIdentity(const QString &path, KvFileIdentity *identity)
{
    struct stat info;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0
        || !S_ISREG(info.st_mode))
        return false;
    takeIdentity(info, path, identity);
    return true;
}

bool openFileIdentity(int fd, const QString &path, KvFileIdentity *identity)
{
    struct stat info;
    if (fd < 0 || path.isEmpty() || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    takeIdentity(info, path, identity);
    return true;
}

bool isSameRegularFile(const KvFileIdentity &identity)
{
    KvFileIdentity now;
    return identity.isSet() && regularFileIdentity(identity.path, &now)
           && now.sameFile(identity);
}

bool isInFolderOf(int fd, const QString &path)
{
    if (fd < 0)
        return false;
    // The system names the folder an open file was made in, links resolved (a file not
    // yet linked into it, or removed from it, is shown as "<folder>/<name> (deleted)").
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n <= 0)
        return false;
    const QString opened = QFile::decodeName(QByteArray(target, int(n)));
    QString folder = QFileInfo(path).absoluteDir().canonicalPath();
    if (folder.isEmpty())
        return false;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return opened.startsWith(folder) && !opened.mid(folder.size()).contains(QLatin1Char('/'));
}

KvFileIdentity nothingAt(const QString &path)
{
    KvFileIdentity identity;
    identity.path = path;
    identity.absent = true;
    return identity;
}

bool nothingIsAt(const QString &path)
{
    struct stat info;
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) != 0
           && errno == ENOENT;
}

bool nameStillHolds(const KvFileIdentity &identity)
{
    if (!identity.absent)
        return isSameRegularFile(identity);
    return identity.isSet() && nothingIsAt(identity.path);
}

bool isSaveFileInPlace(int fd, const KvFileIdentity &identity)
{
    return nameStillHolds(identity) && isInFolderOf(fd, identity.path);
}

namespace {

QString systemReason(int error)
{
    if (error == ENOSPC)
        return QCoreApplication::translate("KvWholeFile", "The disk is full.");
    return QString::fromLocal8Bit(std::strerror(error));
}

// A new file beside path under a name of its own, opened for writing; -1 with the reason.
int openNewFileBeside(const QString &path, QByteArray *name, QString *error)
{
    const QFileInfo info(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate =
            info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
            + QString::number(QRandomGenerator::system()->generate(), 36);
        *name = QFile::encodeName(candidate);
        // The permissions a new file is given by the user's file-creation mask.
        const int fd = ::open(name->constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            *error = systemReason(errno);
            return -1;
        }
    }
    *error = systemReason(EEXIST);
    return -1;
}

} // namespace

KvNewFile createFileWhole(const QString &path, const QByteArray &bytes, KvFileIdentity *identity,
                          QString *error)
{
    auto notWritten = [error](const QString &why) {
        if (error)
            *error = why;
        return KvNewFile::NotWritten;
    };
    if (path.isEmpty())
        return notWritten(systemReason(ENOENT));
    if (!nothingIsAt(path))
        return KvNewFile::NameTaken;
    QByteArray written;
    QString why;
    const int fd = openNewFileBeside(path, &written, &why);
    if (fd < 0)
        return notWritten(why);
    KvFileIdentity made;
    bool whole;
    {
        QFile file;
        whole = file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                          QFileDevice::DontCloseHandle)
                && kvWriteBytesWhole(file, bytes, &why);
        if (!whole && why.isEmpty())
            why = file.errorString();
    }
    // On the disk before it takes the name, as a save file is before it replaces a file.
    if (whole && ::fsync(fd) != 0) {
        why = systemReason(errno);
        whole = false;
    }
    if (whole && !openFileIdentity(fd, path, &made)) {
        why = QCoreApplication::translate("KvRegularFile", "the file written cannot be looked at");
        whole = false;
    }
    if (::close(fd) != 0 && whole) {
        why = systemReason(errno);
        whole = false;
    }
    const QByteArray target = QFile::encodeName(path);
    auto takeName = [&]() -> int {
        // In one step where the file system can: the name is taken only while it is free.
        if (::renameat2(AT_FDCWD, written.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
            return errno;
        // Else a second name for the file, which no file system gives over another file.
        if (::link(written.constData(), target.constData()) == 0) {
            ::unlink(written.constData());
            return 0;
        }
        if (errno == EEXIST)
            return errno;
        // A file system with neither (some network shares): the name is looked at just
        // before the rename, as a save file's is.
        if (!nothingIsAt(path))
            return EEXIST;
        return ::rename(written.constData(), target.constData()) == 0 ? 0 : errno;
    };
    const int taken = whole ? takeName() : -1;
    if (taken != 0)
        ::unlink(written.constData());
    if (taken == EEXIST)
        return KvNewFile::NameTaken;
    if (taken != 0)
        return notWritten(taken > 0 ? systemReason(taken) : why);
    *identity = made;
    return KvNewFile::Made;
}
