#include "tbntestsupport.h"
#include "kvsettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace TbnTest {

void clearSettings()
{
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !base.contains(QLatin1String("config")))
        qFatal("tests must run with a private XDG_CONFIG_HOME (run them through ctest)");
    QDir dir(base + QLatin1String("/Wendrake"));
    if (dir.exists())
        dir.removeRecursively();
    seedQuietSettings(base);
}

void seedQuietSettings(const QString &configHome)
{
    if (configHome.isEmpty())
        return;
    QDir(configHome).mkpath(QStringLiteral("Wendrake"));
    QSettings settings(configHome + QLatin1String("/Wendrake/Tabulon 3.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Updates/CheckForUpdates"), false);
    settings.sync();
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
    for (const char *p = hex; *p; ++p)
        if (!QChar::isSpace(uchar(*p)))
            clean.append(*p);
    return QByteArray::fromHex(clean);
}

QString toHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

} // namespace TbnTest
