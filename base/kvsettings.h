#ifndef KVSETTINGS_H
#define KVSETTINGS_H

#include <QByteArray>
#include <QHash>
#include <QSettings>

#include <functional>
#include <memory>

class QFileDevice;

// The largest settings file read, far larger than the program writes (a few kilobytes). A
// larger file reads as no keys, and the program never writes over it, so that no key of
// it is lost (KvSettings::setAsideOversizedFile sets the program's own file aside).
constexpr qint64 TbnSettingsFileLimit = 256 * 1024;

// The program's settings file: INI format, organisation "Wendrake", application
// "Tabulon 3", whatever the application object was told. Construct one on the stack
// wherever settings are read or written, and write through it (setValue, remove, clear),
// never through a QSettings reference to it: its own writes tell the readers of the kept
// settings (KvSettingsReader::current) to read again.
//
// The file is the INI file Qt writes, read in memory by a reader of our own
// (tbnReadSettingsText) with the keys and values Qt's INI reader gives, and written
// through Qt's writer. Two things differ. A line that does not read is dropped and every
// other key kept, also when the file is written again (Qt's INI reader does the same, but
// a format of one's own that reports the error would lose every key). And a value in Qt's
// binary form ("@Variant(...)", "@DateTime(...)") never reaches Qt's decoders, which
// trust the counts inside: a colour, as Qt stores the colour dialog's custom colours, is
// read by a strict decoder of our own; any other such value reads as a plain text (its '@'
// made '_'), which no reader accepts, so it takes the value it takes for an absent key.
class KvSettings : public QSettings
{
public:
    KvSettings();
    // Another settings file in the same format: a file named by its path, or the file of
    // another organisation and application.
    explicit KvSettings(const QString &fileName);
    KvSettings(const QString &organization, const QString &application);

    // Writes what was set, as QSettings does.
    ~KvSettings();
    // As QSettings's; once written, what was set no longer keeps the readers from the
    // files as read (KvSettingsReader::current). The file is replaced only by a whole new
    // one: when it cannot be, it stays as it was, Qt keeps what was set (later writes of
    // the same file take it along), writeError tells why and the write failure listeners
    // are told.
    void sync();
    // Why the last write of this object's file failed, in words for the user (sentences,
    // as "The disk is full."); empty when it succeeded or none was made. A new object
    // writes at once what earlier objects of the same file failed to write (Qt keeps it
    // for them): that write is the object's first.
    QString writeError() const { return m_writeError; }

    // Told of every failed write of a settings file (the file's name and the reason, as
    // writeError gives it), once for each settings object, on the listener's thread: at
    // once when the write is made on that thread, else queued to it. Every listener added
    // is told; adding one again replaces its hook. A listener removed or destroyed is
    // told nothing more, also of a write queued to it before.
    using WriteFailureHook = std::function<void(const QString &fileName, const QString &reason)>;
    static void addWriteFailureListener(QObject *listener, WriteFailureHook hook);
    // On the listener's thread; a listener whose hook calls into a derived part removes
    // itself in its own destructor, before that part goes.
    static void removeWriteFailureListener(QObject *listener);

    // For tests: when set, called with the save file of each write of a settings file once
    // its bytes are made (the copy in the temporary folder whole), before any of them goes
    // to it: a test may make the disk under the file full there.
    static void (*saveFileOpened)(QFileDevice &file);
    KvSettings(const KvSettings &) = delete;
    KvSettings &operator=(const KvSettings &) = delete;

    static QSettings::Format checkedFormat();

    // For the program's start, before its settings are first read: the program's own
    // file (KvSettings()), when larger than TbnSettingsFileLimit, is renamed whole to a
    // free name beside it ("Tabulon 3 (too large).ini", then "Tabulon 3 (too large 2).ini"
    // and so on), so that the program starts with its defaults and keeps its settings in
    // a new file. Returns whether the file was that large; keptAs then receives the new
    // name, or an empty one when the file could not be renamed (it is then left as it
    // is, as any file that large: not read, and never written).
    static bool setAsideOversizedFile(QString *keptAs);

    // As QSettings's, and what was read of the settings before (KvSettingsReader::current)
    // is read again: a value set is seen at once by every reader in the program.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void clear();

private:
    void changing();
    // The format, with what this thread knows of the last write cleared: Qt may write
    // when the object is made.
    static QSettings::Format formatForNewObject();
    void noteWriteAtConstruction();

    bool m_unsynced = false; // values set and not yet written
    QString m_writeError;
    bool m_told = false; // the write failure listeners were told of this object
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
    // those Qt falls back to) changed on disk or the program set a value since. They are
    // read from the files, or key by key from Qt while a value set is not yet written.
    // A key Qt never finds (one with a '/' at its start or end or doubled, as under an
    // empty section "[]") is left out: it gives the caller's default.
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

// The INI text with every value that the settings reader refuses to decode from Qt's
// binary form made a plain text: the '@' that starts it (the byte, or the escape that
// makes it) becomes "_". All else is unchanged, colours in that form included. Qt's own
// INI reader reads this text as the settings reader reads the original.
QByteArray tbnDefuseSettingsText(const QByteArray &ini);

// The keys and values of the INI text as Qt's INI reader reads them from a file (every key
// listed as Qt lists it, with the value as read), but for the binary forms: a colour is
// decoded, any other is read defused. Returns false where that reader reports a format
// error (a line that is no key, a section header without its ']'), having read every key
// all the same.
bool tbnReadSettingsText(const QByteArray &ini, QSettings::SettingsMap &map);

// The keys and values of the settings file at path as they are on its disk now (without
// what settings objects set and did not write), read as tbnReadSettingsText reads them;
// none for a file that is not there. False where what the file holds cannot be known: it
// is larger than TbnSettingsFileLimit, or there and unreadable.
bool tbnReadSettingsFile(const QString &path, QSettings::SettingsMap &map);

// How many settings texts were read from files and parsed so far in this process: each
// file's reading is kept while the file stays as it was (a count for tests).
quint64 tbnSettingsTextsParsed();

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
