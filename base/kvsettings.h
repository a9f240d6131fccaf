#ifndef KVSETTINGS_H
#define KVSETTINGS_H

#include <QByteArray>
#include <QHash>
#include <QSettings>

#include <memory>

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

    // Writes what was set, as QSettings does.
    ~KvSettings();
    // As QSettings's; once written, what was set no longer keeps the readers from the
    // files as read (KvSettingsReader::current).
    void sync();
    KvSettings(const KvSettings &) = delete;
    KvSettings &operator=(const KvSettings &) = delete;

    static QSettings::Format checkedFormat();

    // As QSettings's, and what was read of the settings before (KvSettingsReader::current)
    // is read again: a value set is seen at once by every reader in the program.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void clear();

private:
    void changing();

    bool m_unsynced = false; // values set and not yet written
};

// What the option records read their settings from: a settings object as it stands, or
// the program's settings as last read (current). value(group, key) is what a settings
// object gives for "group/key"; an invalid QVariant for an absent key.
class KvSettingsReader
{
public:
    // Reads through settings (which must outlive the reader), from its current group.
    explicit KvSettingsReader(const QSettings &settings);

    // The program's settings (KvSettings()) as they are now. Each new page reads its
    // default options, hundreds of keys: they are read once and kept, and read again
    // only when one of the files the settings are read from (the program's file and
    // those Qt falls back to) changed on disk or the program set a value since. When
    // Qt's view is what its last reading of each file gave (no value set in memory and
    // not yet written, no file written since), the keys are taken from those readings;
    // otherwise key by key from Qt.
    static KvSettingsReader current();
    // The same, always read key by key from Qt's view (a check of current).
    static KvSettingsReader currentFromQt();
    // What current gives when the program's own file holds this INI text and no other
    // file holds a key: read in memory, without a settings object.
    static KvSettingsReader fromText(const QByteArray &ini);

    QVariant value(const QString &group, const QString &key, const QVariant &defaultValue = QVariant()) const;
    // Whether both readers hand out the same values kept by current (read at the same
    // time); a reader through a settings object is the same as no other.
    bool sameKeptValues(const KvSettingsReader &other) const
    {
        return !m_settings && !other.m_settings && m_groups && m_groups == other.m_groups;
    }

    // The values kept by current: for each group, the keys directly in it.
    using Groups = QHash<QString, QSettings::SettingsMap>;
    // Those of a reader made by current or currentFromQt (none for a reader through a
    // settings object).
    Groups keptValues() const { return m_groups ? *m_groups : Groups(); }

private:
    explicit KvSettingsReader(std::shared_ptr<const Groups> values);

    const QSettings *m_settings = nullptr;
    std::shared_ptr<const Groups> m_groups;
};

// The INI text with every value that Qt would decode from its binary form made a plain
// text (the "@" that starts it becomes "_"); all else is unchanged.
QByteArray tbnDefuseSettingsText(const QByteArray &ini);

// The keys and values of the INI text, defused, as Qt's INI reader reads them from a file;
// false, with nothing read, for a text that reader reports a format error for. Reads in
// memory: the settings file is read through this on every construction of a KvSettings.
bool tbnReadSettingsText(const QByteArray &ini, QSettings::SettingsMap &map);

// What tells whether a file changed: its identity, size and times to the nanosecond (the
// change time moves with every write, whatever time the writer gives the file).
struct TbnFileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 changed = 0;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const TbnFileStamp &o) const
    {
        return exists == o.exists && size == o.size && modified == o.modified && changed == o.changed
                && device == o.device && inode == o.inode;
    }
};

// The stamp of the file at path; one that does not exist for a file that cannot be seen.
TbnFileStamp tbnFileStamp(const QString &path);

#endif
