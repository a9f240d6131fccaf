#ifndef TBNTESTSUPPORT_H
#define TBNTESTSUPPORT_H

#include <QString>
#include <QByteArray>
#include <QDataStream>
#include <QStringList>

#include <functional>

class KvOptionPlane5;
class KvOptionTabulon3;

namespace TbnTest {

// Removes every settings file of this test's private settings folder (CTest points
// XDG_CONFIG_HOME at a folder of its own for each test executable).
void clearSettings();

// Writes, into the settings folder under configHome, the one setting every test starts
// with: automatic update checks off, so that no test process asks the makers' server.
// clearSettings leaves it in place; every test process gets it at start.
void seedQuietSettings(const QString &configHome);

// The keys of the program's settings other than the one every test starts with.
QStringList writtenSettingsKeys();

// The bytes the program holds on the heap, as the allocator counts them (the
// sanitizer's, without the freed memory it keeps back, or the C library's), or -1 where
// that cannot be told.
qint64 heapBytesInUse();

// Path of a file in the reference data carried in tests/data.
QString dataPath(const QString &relative);

// Bytes from a hex text such as "00 00 00 05 41"; blanks and line breaks are ignored.
QByteArray hexBytes(const char *hex);

// Hex text of bytes, two digits a byte, separated by blanks (for readable failures).
QString toHex(const QByteArray &bytes);

// The bytes the document writes for a plane record, and for a page's options (written
// by the record itself, as a save does).
QByteArray planeBytes(const KvOptionPlane5 &plane);
QByteArray optionBytes(KvOptionTabulon3 &options);

// Sets an environment variable for the life of the object (a null value clears it), then
// puts back what was there before.
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char *name, const QString &value);
    ~EnvironmentVariable();
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    QByteArray m_name, m_old;
    bool m_had;
};

// Makes a folder the user's home for the life of the object: HOME is set to home, and
// USERPROFILE, which the program reads before HOME, to profile (a null profile clears it).
struct HomeFolder
{
    HomeFolder(const QString &home, const QString &profile)
        : m_home("HOME", home), m_profile("USERPROFILE", profile)
    {
    }

private:
    EnvironmentVariable m_home, m_profile;
};

// The bytes a value writes to a document stream (version 12, as documents are written).
template <typename T>
QByteArray streamed(const T &value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(12);
    out << value;
    return bytes;
}

// The whole content of a file, empty when it cannot be read.
QByteArray fileBytes(const QString &path);
// Makes bytes the whole content of a file; a file that cannot be written fails the test.
void writeBytes(const QString &path, const QByteArray &bytes);

// Runs work on a thread of its own and ends the test program when it has not returned
// within the seconds given (generous: what it guards against is a hang, or work that
// grows with a stored size instead of staying small): such work fails the run instead of
// stopping it.
void withWatchdog(const std::function<void()> &work, int seconds = 20);
// The same for work that must stay on the calling thread (windows and what they show):
// the work runs here, and a watcher thread ends the test program when it hangs.
void withWatchdogOnThisThread(const std::function<void()> &work, int seconds = 20);

} // namespace TbnTest

#endif
