/*
 * Gives tests a settings folder in a known state, byte-level views of what the program writes,
 * environment variables that are put back, and guards that end a hanging process. Settings are
 * seeded once during static initialization, and clearSettings empties the folder and seeds it
 * again. writtenSettingsKeys leaves the seeded key out, so a test sees the other keys alone.
 */
#include "tbntestsupport.h"
#include "kvoptionplane5.h"
#include "kvoptiontabulon3.h"
#include "kvsettings.h"

#include <QDataStream>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QSettings>
#include <QStandardPaths>

#include <chrono>
#include <cstddef>
#include <future>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers with these macros. Clang is asked through __has_feature, in a
// nested #if because a compiler without it could not parse the call.
#define TBN_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TBN_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifdef TBN_SANITIZER_ALLOCATOR
// The sanitizers' runtime counts what their allocator holds (their allocator_interface.h).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace TbnTest {

void clearSettings()
{
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Must come before the recursive delete: with the variable unset or its path lacking "config",
    // the process ends here and no folder is touched.
    if (base.isEmpty() || !base.contains(QLatin1String("config")))
        qFatal("tests must run with a private XDG_CONFIG_HOME (run them through ctest)");
    QDir dir(base + QLatin1String("/Wendrake"));
    if (dir.exists())
        dir.removeRecursively();
    // Seeding follows the delete, which would otherwise take the seeded file with it.
    seedQuietSettings(base);
}

void seedQuietSettings(const QString &configHome)
{
    if (configHome.isEmpty())
        return;
    QDir(configHome).mkpath(QStringLiteral("Wendrake"));
    KvSettings settings(configHome + QLatin1String("/Wendrake/Tabulon 3.ini"));
    settings.setValue(QStringLiteral("Updates/CheckForUpdates"), false);
    settings.sync();
}

QByteArray planeBytes(const KvOptionPlane5 &plane)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The fixed stream version keeps the bytes from changing with the Qt release in use. Qt_4_6 is
    // the number 12 that streamed() sets.
    out.setVersion(QDataStream::Qt_4_6);
    out << plane;
    return bytes;
}

QByteArray optionBytes(KvOptionTabulon3 &options)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_6);
    options.writeStream(out);
    return bytes;
}

QStringList writtenSettingsKeys()
{
    QStringList keys = KvSettings().allKeys();
    keys.removeAll(QStringLiteral("Updates/CheckForUpdates"));
    return keys;
}

namespace {
// Before any test of the process runs.
const bool quietAtStart = [] {
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A failed check only skips the seeding here, whereas clearSettings ends the process on it.
    if (base.contains(QLatin1String("config")))
        seedQuietSettings(base);
    return true;
}();
} // namespace

QString dataPath(const QString &relative)
{
    return QString::fromUtf8(TBN_TEST_DATA_DIR) + QLatin1Char('/') + relative;
}

QByteArray hexBytes(const char *hex)
{
    QByteArray clean;
    // The uchar cast keeps a negative char from turning into a huge code point. "00 05 41" becomes
    // "000541", then three bytes.
    for (const char *p = hex; *p; ++p)
        if (!QChar::isSpace(uchar(*p)))
            clean.append(*p);
    return QByteArray::fromHex(clean);
}

QString toHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure these macros return from this helper only, so the caller carries on with the
    // failure already recorded.
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The old value is read before the change. m_had is needed because qgetenv gives an empty array
// both for an unset variable and for one set to nothing.
EnvironmentVariable::EnvironmentVariable(const char *name, const QString &value)
    : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, QFile::encodeName(value));
}

EnvironmentVariable::~EnvironmentVariable()
{
    if (m_had)
        qputenv(m_name.constData(), m_old);
    else
        qunsetenv(m_name.constData());
}

void withWatchdog(const std::function<void()> &work, int seconds)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    // A running std::thread cannot be stopped from outside, so a timeout has to end the whole
    // process.
    if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready)
        qFatal("%s: did not end within %d seconds", QTest::currentDataTag(), seconds);
    thread.join();
    done.get(); // an exception the work threw
}

void withWatchdogOnThisThread(const std::function<void()> &work, int seconds)
{
    const QByteArray name = QByteArray(QTest::currentTestFunction()) + ' '
                            + QByteArray(QTest::currentDataTag());
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    std::thread watcher([&done, &name, seconds] {
        if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready)
            qFatal("%s: did not end within %d seconds", name.constData(), seconds);
    });
    // The watcher is let go however the work ends.
    struct Release
    {
        std::promise<void> &finished;
        std::thread &watcher;
        // Runs on a normal return and on an exception alike. The promise is set before the join,
        // or the join would last until the watcher timed out and ended the process.
        ~Release()
        {
            finished.set_value();
            watcher.join();
        }
    } release{finished, watcher};
    work();
}

qint64 heapBytesInUse()
{
#ifdef TBN_SANITIZER_ALLOCATOR
    return qint64(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__) && __GLIBC_PREREQ(2, 33)
    // Large blocks that malloc maps separately are counted in hblkhd, not in uordblks, so both are
    // added.
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
#else
    return -1;
#endif
}

} // namespace TbnTest
