#ifndef KVINIFILE_H
#define KVINIFILE_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

// A plain-text ini file of bracketed section headings and name=value lines, read into
// memory. Texts are 8-bit and compared byte for byte. The reader is bounded: a line
// must be shorter than MaxLine characters (a longer one ends the read), and at most
// MaxSections sections of MaxEntries entries each are kept (further ones are dropped).
class CIniFile
{
public:
    static constexpr int MaxLine = 200000;
    static constexpr int MaxSections = 1000;
    static constexpr int MaxEntries = 10000;

    struct key
    {
        QVector<QByteArray> entryValues;
        QVector<QByteArray> entryNames;
    };

    CIniFile() = default;
    virtual ~CIniFile() = default;

    void setFilePath(const QString &path) { filePath = path; }
    QString path() const { return filePath; }
    // Reads the whole file; false when it does not exist or cannot be opened (the latter
    // sets errorText), true otherwise, also when a long line ended the read early.
    bool readAll();
    bool putValue(const QByteArray &section, const QByteArray &name, const QByteArray &value,
                  bool create);
    int sectionIndex(const QByteArray &section) const;
    int entryIndex(int section, const QByteArray &name) const;
    // The value of a name in a section, or a null array.
    QByteArray value(const QByteArray &section, const QByteArray &name) const;
    // The next line without its line end; false at the end of the device or for a line
    // of MaxLine characters or more.
    static bool readLine(QIODevice &in, QByteArray *line);

    QString filePath;
    QVector<key> sections;
    QVector<QByteArray> sectionNames;
    QString errorText;
};

// The first line of the ini file's file, without surrounding double quotes when it
// begins with one; empty when it is missing, empty or unreadable.
QByteArray readFirstLine(CIniFile &file);

// An ini file placed by a company folder, a base name and a location kind.
class KvIniFile : public CIniFile
{
public:
    void setCompanyFolder(const QString &folder) { companyFolder = folder; }
    void setBaseName(const QString &name) { baseName = name; }
    void setLocationKind(int kind) { locationKind = kind; }
    // The path of the file for the location kind (empty for kinds 4 and unknown ones):
    // 0 the user's configuration folder + company folder, 1 the program folder, 2 the
    // system's folder (none here), 3 the system-wide configuration folder + company
    // folder, 5 the program folder's parent, 6 the exchange folder, 7 the program
    // folder's "lang" folder; each followed by the base name and ".ini".
    QString locationPath() const;
    // Sets the file path from locationPath (kinds without a path leave it) and reads it.
    void load();

    QString companyFolder;
    QString baseName;
    qint32 locationKind = 0;
};

#endif
