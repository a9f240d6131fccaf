#include "kvregularfile.h"

#include <QFile>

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
