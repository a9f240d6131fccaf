#ifndef KVSETTINGS_H
#define KVSETTINGS_H

#include <QByteArray>
#include <QSettings>

// The program's settings file: INI format, organisation "Wendrake", application
// "Tabulon 3", whatever the application object was told. Construct one on the stack
// wherever settings are read or written.
//
// The file is the INI file Qt writes, read and written through a format of our own:
// Qt's INI reader decodes every value of a section held in Qt's binary form
// ("@Variant(...)", as older versions stored pens, brushes, colours and fonts) as soon as
// any key of that section is read, and its decoders trust the counts inside. Such values
// never reach those decoders: they read as plain texts, which no reader accepts, so each
// takes the value it takes for an absent key. The file itself stays as it is until the
// program writes its settings again. The reading is done in memory (tbnReadSettingsText),
// with the keys and values Qt's INI reader would give; writing goes through Qt's writer.
class KvSettings : public QSettings
{
public:
    KvSettings()
        : QSettings(checkedFormat(), QSettings::UserScope, QStringLiteral("Wendrake"),
                    QStringLiteral("Tabulon 3"))
    {
    }
    // Another settings file in the same format: a file named by its path, or the file of
    // another organisation and application.
    explicit KvSettings(const QString &fileName) : QSettings(fileName, checkedFormat()) {}
    KvSettings(const QString &organization, const QString &application)
        : QSettings(checkedFormat(), QSettings::UserScope, organization, application)
    {
    }

    static QSettings::Format checkedFormat();
};

// The INI text with every value that Qt would decode from its binary form made a plain
// text (the "@" that starts it becomes "_"); all else is unchanged.
QByteArray tbnDefuseSettingsText(const QByteArray &ini);

// The keys and values of the INI text, defused, as Qt's INI reader reads them from a file;
// false, with nothing read, for a text that reader reports a format error for. Reads in
// memory: the settings file is read through this on every construction of a KvSettings.
bool tbnReadSettingsText(const QByteArray &ini, QSettings::SettingsMap &map);

#endif
