// Reading the program's settings file as every start reads it: the file the program
// writes (the page options with their plane, axes, grid and 24 data series, and the page
// collection's keys), read through the settings reader in memory, and for comparison the
// same text read by Qt's own INI reader from a copy of the file written for it (the
// former way of defusing). Also the page options read whole from a file that changed
// before every read, from a file that stays as it is (a new page), and through a settings
// object of their own, and the settings a start of the program reads (the main window's
// keys, the page collection's, the update check's and a first page's options) from a file
// that changed since the last reading. Medians of the timed runs, after a warm-up. Prints
// its figures.

#include "kvgraphiccollection.h"
#include "kvoptiontabulon3.h"
#include "kvsettings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include "tbnbenchapp.h"

namespace {

double medianMicroseconds(int runs, const std::function<void()> &work)
{
    work(); // warm-up
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e3);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    tbnBenchUseOffscreen();
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("TMPDIR", folder.path().toLocal8Bit());
    QApplication app(argc, argv);

    const QString path = KvSettings().fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        KvOptionTabulon3 options;
        options.resetToDefaults();
        options.writeSettings(QStringLiteral("Tbn"));
        KvGraphicCollection collection;
        collection.saveSettings();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = file.readAll();
    file.close();

    const int runs = 200;
    const double inMemory = medianMicroseconds(runs, [&] {
        QSettings::SettingsMap map;
        tbnReadSettingsText(text, map);
    });
    int copy = 0;
    const double throughCopy = medianMicroseconds(runs, [&] {
        const QString copyPath = folder.filePath(QStringLiteral("copy-%1.ini").arg(++copy));
        {
            QFile out(copyPath);
            out.open(QIODevice::WriteOnly);
            out.write(tbnDefuseSettingsText(text));
        }
        {
            QSettings ini(copyPath, QSettings::IniFormat);
            const QStringList keys = ini.allKeys();
            QSettings::SettingsMap map;
            for (const QString &key : keys)
                map.insert(key, ini.value(key));
        }
        QFile::remove(copyPath);
    });
    // A new time: the settings object reads a file again only when it changed.
    qint64 second = 0;
    const auto touch = [&] {
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::fromSecsSinceEpoch(1600000000 + ++second), QFileDevice::FileModificationTime);
        f.close();
    };
    const double options = medianMicroseconds(runs / 4, [&] {
        touch();
        KvOptionTabulon3 o;
        o.resetToDefaults();
    });

    // A new page while the file stays as it is, and the same options read through a
    // settings object of their own.
    const double unchanged = medianMicroseconds(runs, [&] {
        KvOptionTabulon3 o;
        o.resetToDefaults();
    });
    const double throughObject = medianMicroseconds(runs / 4, [&] {
        KvOptionTabulon3 o;
        o.readSettings(QStringLiteral("Tbn"));
    });

    // A start: every reader the program runs before its first page shows, the file new to
    // them all.
    KvGraphicCollection collection;
    const double start = medianMicroseconds(runs / 4, [&] {
        touch();
        {
            KvSettings settings;
            settings.value(QStringLiteral("mainWindowGeometry")).toByteArray();
            settings.value(QStringLiteral("mainWindowState2"), 0).toInt();
        }
        KvSettings().value(QStringLiteral("recentFileList")).toStringList();
        {
            KvSettings settings;
            settings.beginGroup(QStringLiteral("Updates"));
            settings.value(QStringLiteral("CheckForUpdates"), false).toBool();
        }
        collection.loadSettings();
        KvOptionTabulon3 o;
        o.resetToDefaults();
    });

    std::printf("Settings file of %d bytes: read in memory %.0f us (median of %d); "
                "through a copy read by Qt's reader %.0f us; page options read from a changed file %.0f us, "
                "from an unchanged file (a new page) %.0f us, through a settings object of their own %.0f us; a start's readings %.0f us\n",
                int(text.size()), inMemory, runs, throughCopy, options, unchanged, throughObject, start);
    return 0;
}
