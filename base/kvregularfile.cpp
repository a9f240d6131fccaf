#include "kvregularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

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

bool createNewFile(const QString &path, KvFileIdentity *identity, QString *error)
{
    QFile created(path);
    // A new file only: the open fails on anything under the name, a link included.
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error)
            *error = created.errorString();
        return false;
    }
    KvFileIdentity made;
    const bool known = openFileIdentity(created.handle(), path, &made);
    created.close();
    if (!known) {
        QFile::remove(path);
        if (error)
            *error = QCoreApplication::translate("KvRegularFile", "the file made cannot be looked at");
        return false;
    }
    *identity = made;
    return true;
}
