#include "kvsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// Decodes the INI text the way Qt's INI reader unescapes a value (quotes dropped,
// backslash escapes resolved, an unknown escape dropping its character), over the whole
// text. Every decoded character remembers the offset of the byte it came from, so that
// a value found dangerous can be mended where it starts.
struct Decoded
{
    QString text;
    std::vector<int> from;

    void add(char16_t c, int at)
    {
        text.append(QChar(c));
        from.push_back(at);
    }
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Decoded decode(const QByteArray &ini)
{
    Decoded d;
    d.text.reserve(ini.size());
    d.from.reserve(size_t(ini.size()));
    const int n = ini.size();
    int i = 0;
    while (i < n) {
        const char c = ini.at(i);
        if (c == '"') {
            ++i;
            continue;
        }
        if (c != '\\') {
            d.add(char16_t(uchar(c)), i);
            ++i;
            continue;
        }
        const int start = i++;
        if (i >= n)
            break;
        const char e = ini.at(i++);
        switch (e) {
        case 'a': d.add('\a', start); break;
        case 'b': d.add('\b', start); break;
        case 'f': d.add('\f', start); break;
        case 'n': d.add('\n', start); break;
        case 'r': d.add('\r', start); break;
        case 't': d.add('\t', start); break;
        case 'v': d.add('\v', start); break;
        case '"': case '?': case '\'': case '\\': d.add(char16_t(uchar(e)), start); break;
        case 'x': {
            if (i >= n || hexDigit(ini.at(i)) < 0)
                break; // nothing is produced
            quint32 v = 0;
            while (i < n && hexDigit(ini.at(i)) >= 0)
                v = (v << 4) + quint32(hexDigit(ini.at(i++)));
            d.add(char16_t(v & 0xffff), start);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                quint32 v = quint32(e - '0');
                while (i < n && ini.at(i) >= '0' && ini.at(i) <= '7')
                    v = (v << 3) + quint32(ini.at(i++) - '0');
                d.add(char16_t(v & 0xffff), start);
            } else if (e == '\n' || e == '\r') {
                if (i < n && (ini.at(i) == '\n' || ini.at(i) == '\r') && ini.at(i) != e)
                    ++i;
            }
            // any other escaped character is dropped, as Qt drops it
            break;
        }
    }
    return d;
}

// Qt decodes values that start with these from its binary form.
const char *const kBinaryForms[] = {"@Variant(", "@DateTime("};

bool readChecked(QIODevice &device, QSettings::SettingsMap &map);
bool writeChecked(QIODevice &device, const QSettings::SettingsMap &map);

// A private folder for the copies Qt's INI reader and writer work on.
QString scratchPath()
{
    static std::unique_ptr<QTemporaryDir> folder;
    static std::atomic<int> counter{0};
    if (!folder)
        folder.reset(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tabulon3-settings-XXXXXX")));
    if (!folder->isValid())
        return QString();
    return folder->filePath(QStringLiteral("copy-%1.ini").arg(counter.fetch_add(1)));
}

bool readChecked(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray text = tbnDefuseSettingsText(device.readAll());
    if (text.trimmed().isEmpty())
        return true;
    const QString path = scratchPath();
    if (path.isEmpty())
        return false;
    {
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(text) != text.size())
            return false;
    }
    bool ok;
    {
        QSettings ini(path, QSettings::IniFormat);
        const QStringList keys = ini.allKeys();
        for (const QString &key : keys)
            map.insert(key, ini.value(key));
        ok = ini.status() == QSettings::NoError;
    }
    QFile::remove(path);
    return ok;
}

bool writeChecked(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QString path = scratchPath();
    if (path.isEmpty())
        return false;
    bool ok;
    {
        QSettings ini(path, QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        ok = ini.status() == QSettings::NoError;
    }
    QFile copy(path);
    if (ok && copy.open(QIODevice::ReadOnly)) {
        const QByteArray text = copy.readAll();
        ok = device.write(text) == text.size();
    } else if (map.isEmpty()) {
        ok = true; // Qt writes no file for no keys
    } else {
        ok = false;
    }
    copy.close();
    QFile::remove(path);
    return ok;
}

} // namespace

QByteArray tbnDefuseSettingsText(const QByteArray &ini)
{
    QByteArray mended = ini;
    // Each round mends every dangerous start it finds; a mend turns an escape into plain
    // characters, which the next round decodes again.
    for (int round = 0; round < 64; ++round) {
        const Decoded d = decode(mended);
        bool found = false;
        for (const char *form : kBinaryForms) {
            const QString needle = QLatin1String(form);
            int at = 0;
            while ((at = d.text.indexOf(needle, at, Qt::CaseInsensitive)) >= 0) {
                mended[d.from[size_t(at)]] = '_';
                found = true;
                at += needle.size();
            }
        }
        if (!found)
            return mended;
    }
    return QByteArray(); // never settles: nothing of it is read
}

QSettings::Format KvSettings::checkedFormat()
{
    // The same file name and folder as Qt's own INI format.
    static const QSettings::Format format =
            QSettings::registerFormat(QStringLiteral("ini"), readChecked, writeChecked);
    return format;
}
