/*
 * Keeps window titles as small files in a private folder, so that one process can see which
 * windows others have open. publish writes an entry and remembers its key in publishedKeys;
 * withdraw deletes the file of a remembered key, and withdrawAll does so for the rest as an exit
 * cleanup. liveEntries reads the folder back and drops entries of ended processes, and
 * findTitleContaining searches what is left. The folder is worked out anew on each call, so the
 * environment must stay the same between publishing and withdrawing.
 */
#include "kvwindowregistry.h"

#include "kvexchangefolder.h"
#include "kvlauncher.h"
#include "kvprogramexit.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 maxEntryBytes = 16384;
const char *const entrySuffix = ".title";

// A folder of the user's that nobody else may enter (made when missing); "" otherwise.
QString privateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // A folder that already exists is accepted here and judged by the checks below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // A link in the last place of the path is refused, and the checks run on the opened
    // descriptor, so they concern the very folder that was opened.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QString();
    struct stat info;
    // Any group or other permission disqualifies the folder: 0750 leaves 050 under the mask and
    // fails, 0700 leaves 0.
    const bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)
                    && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
    ::close(fd);
    return ok ? path + QLatin1Char('/') : QString();
}

QSet<int> &publishedKeys()
{
    static QSet<int> keys;
    return keys;
}

QString entryPath(const QString &folder, qint64 pid, int key)
{
    return folder + QStringLiteral("%1-%2").arg(pid).arg(key) + QLatin1String(entrySuffix);
}

} // namespace

QString KvWindowRegistry::folder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder must itself pass the check before a subfolder is made in it; otherwise
    // the exchange folder is used.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && !privateFolder(runtime).isEmpty()) {
        const QString inside = privateFolder(QDir::cleanPath(runtime) + QStringLiteral("/tabulon3-windows"));
        if (!inside.isEmpty())
            return inside;
    }
    const QString exchange = KvExchangeFolder::path();
    if (exchange.isEmpty())
        return QString();
    return privateFolder(exchange + QStringLiteral("windows"));
}

int KvWindowRegistry::newKey()
{
    static std::atomic<int> next{1};
    return next++;
}

bool KvWindowRegistry::publish(int key, const QString &title)
{
    const QString where = folder();
    if (where.isEmpty())
        return false;
    const qint64 pid = ::getpid();
    // The title comes last because it may contain line breaks; liveEntries splits only at the
    // first two.
    const QByteArray content = QByteArray::number(pid) + '\n'
                               + QByteArray::number(KvLauncher::processStartTime(pid)) + '\n'
                               + title.toUtf8();
    if (!KvExchangeFolder::writeReplacing(entryPath(where, pid, key), content))
        return false;
    // The cleanup is registered once, after the first entry is written. A key is remembered only
    // when its file was written.
    static bool cleanupAdded = false;
    if (!cleanupAdded) {
        cleanupAdded = true;
        KvProgramExit::addCleanup([] { withdrawAll(); });
    }
    publishedKeys().insert(key);
    return true;
}

void KvWindowRegistry::withdraw(int key)
{
    // A key that was not published, or is already withdrawn, touches no file.
    if (!publishedKeys().remove(key))
        return;
    const QString where = folder();
    if (!where.isEmpty())
        KvExchangeFolder::remove(entryPath(where, ::getpid(), key));
}

void KvWindowRegistry::withdrawAll()
{
    // Iterates over a copy, since withdraw removes keys from the set.
    const QList<int> keys = publishedKeys().values();
    for (int key : keys)
        withdraw(key);
}

QVector<KvWindowRegistry::Entry> KvWindowRegistry::liveEntries()
{
    QVector<Entry> entries;
    const QString where = folder();
    if (where.isEmpty())
        return entries;
    const QStringList names = QDir(where).entryList(
        {QStringLiteral("*") + QLatin1String(entrySuffix)}, QDir::Files | QDir::System, QDir::Name);
    for (const QString &name : names) {
        QByteArray content;
        if (!KvExchangeFolder::readOwnFile(where + name, &content, maxEntryBytes))
            continue;
        const int first = content.indexOf('\n');
        const int second = first < 0 ? -1 : content.indexOf('\n', first + 1);
        // An entry without two line breaks is skipped and its file stays, whereas one whose
        // process id is not a number is removed below.
        if (second < 0)
            continue;
        bool pidOk = false;
        const qint64 pid = content.left(first).toLongLong(&pidOk);
        const qulonglong start = content.mid(first + 1, second - first - 1).toULongLong();
        if (!pidOk || !KvLauncher::isRunning(pid, start)) {
            // Left behind by a program that ended without withdrawing it.
            KvExchangeFolder::remove(where + name);
            continue;
        }
        Entry entry;
        entry.pid = pid;
        entry.title = QString::fromUtf8(content.mid(second + 1));
        entries.append(entry);
    }
    return entries;
}

bool KvWindowRegistry::findTitleContaining(const QString &text)
{
    const QVector<Entry> entries = liveEntries();
    // An empty text is contained in any title, so it matches as soon as one live entry has a
    // non-empty title.
    for (const Entry &entry : entries)
        if (!entry.title.isEmpty() && entry.title.contains(text, Qt::CaseSensitive))
            return true;
    return false;
}
