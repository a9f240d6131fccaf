#ifndef KVREGULARFILE_H
#define KVREGULARFILE_H

#include <QByteArray>
#include <QString>

class QFile;

// Opens the file (named by file.fileName()) for reading when it is a regular file, reached
// through a link only when followLink is set. A pipe, a device or a folder is refused
// without waiting in the open, also when it takes the file's place between the look and
// the open. False, the file left closed, for anything that is not opened.
bool openRegularFile(QFile &file, bool followLink = true);

// Which file a name stands for: the device and inode of a regular file, with its size and
// the time of its last write (a file made after another was removed may get the same
// inode), so that a file put under the same name later (or a link put there) is told
// from it.
struct KvFileIdentity
{
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    // The name held nothing at all, not even a link, when it was looked at (nothingAt).
    bool absent = false;
    bool isSet() const { return !path.isEmpty(); }
    bool sameFile(const KvFileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modifiedSeconds == other.modifiedSeconds
               && modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

// The identity of the regular file named path, the name itself not followed; false (and
// identity left as it was) for a link, anything that is not a regular file, or nothing.
bool regularFileIdentity(const QString &path, KvFileIdentity *identity);
// The identity of the regular file open on fd, under path (taken when nothing more is
// written to it).
bool openFileIdentity(int fd, const QString &path, KvFileIdentity *identity);
// True while identity.path still names, not through a link, the file it was taken from.
bool isSameRegularFile(const KvFileIdentity &identity);
// True when the file open on fd lies in the folder of path itself (not in the folder of
// whatever a link under that name points to).
bool isInFolderOf(int fd, const QString &path);

// The identity of a name that holds nothing yet: a file that is to be made there must find
// it so.
KvFileIdentity nothingAt(const QString &path);
// True when nothing at all, not even a link, is under the name path.
bool nothingIsAt(const QString &path);
// True while identity.path holds what identity says: nothing at all (not even a link) for
// an identity made by nothingAt, else the same regular file, not through a link.
bool nameStillHolds(const KvFileIdentity &identity);
// True when the save file open on fd, which is to take the place of identity.path, was made
// in that name's own folder, and the name still holds what identity says. A save file goes
// to wherever a link under the name pointed when it was opened, so a link put there after
// the name was looked at is caught only here, with the file open.
bool isSaveFileInPlace(int fd, const KvFileIdentity &identity);
// How making a new file whole ended.
enum class KvNewFile {
    Made,
    NameTaken,  // something (a link included) is under the name: it was left as it is
    NotWritten  // the bytes could not be written; nothing is under the name
};
// Makes path as a new regular file holding bytes, never through a link and never over
// anything already there. The bytes are written whole to a new file of its own in the same
// folder first, which takes the name only then and only while nothing is under it: no file
// under the name ever holds less than all of them. Gives the made file's identity, or on
// NotWritten the reason in words for the user.
KvNewFile createFileWhole(const QString &path, const QByteArray &bytes, KvFileIdentity *identity,
                          QString *error);

#endif
