#ifndef KVSETTINGS_H
#define KVSETTINGS_H

#include <QSettings>

// The program's settings file: INI format, organisation "Wendrake", application
// "Tabulon 3", whatever the application object was told. Construct one on the stack
// wherever settings are read or written.
class KvSettings : public QSettings
{
public:
    KvSettings()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Wendrake"),
                    QStringLiteral("Tabulon 3"))
    {
    }
};

#endif
