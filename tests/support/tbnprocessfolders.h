#ifndef TBNPROCESSFOLDERS_H
#define TBNPROCESSFOLDERS_H

#include "kvexchangefolder.h"
#include "tbntestsupport.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace TbnTest {

// Private folders for a test that starts the programs: the temporary folder (and in it
// the exchange folder), the runtime folder of the window registry and the settings
// folder, under one root. This process resolves the same folders as the programs it
// starts with environment().
struct ProcessFolders
{
    QTemporaryDir root;
    // The private exchange folder, ending in "/".
    QString folder;

    // Makes the folders and points this process at them; false when that failed.
    bool makeFolders()
    {
        if (!QDir().mkpath(root.filePath("tmp")) || !QDir().mkpath(root.filePath("run"))
            || !QDir().mkpath(root.filePath("config"))
            || ::chmod(QFile::encodeName(root.filePath("run")).constData(), 0700) != 0)
            return false;
        qputenv("TMPDIR", QFile::encodeName(root.filePath("tmp")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath("run")));
        folder = KvExchangeFolder::path();
        return !folder.isEmpty();
    }
    // Empties the exchange folder, whatever an earlier test left there; false when it
    // cannot be had again under its name.
    bool emptyExchangeFolder()
    {
        QDir(folder).removeRecursively();
        return KvExchangeFolder::path() == folder;
    }
    // The environment of a started program: these folders, offscreen.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", root.filePath("tmp"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("run"));
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The started program must not ask the makers' server for updates.
        TbnTest::seedQuietSettings(root.filePath("config"));
        return env;
    }
};

} // namespace TbnTest

#endif
