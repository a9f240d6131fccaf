/*
 * Parses ini text into two parallel lists, section names and their entries, and works out where
 * such a file lives. readAll pulls lines through readLine and stores them with putValue, which
 * applies the size limits; value looks them up again by linear search. KvIniFile adds a step in
 * front: load turns the location kind into a path and then calls readAll. readFirstLine uses the
 * same line reader but leaves the stored sections alone.
 */
#include "kvinifile.h"

#include "kvoleservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Removes every leading and every trailing double quote.
QByteArray stripQuotes(QByteArray line)
{
    // The second scan stops at start, so a line made only of quotes gives an empty result instead
    // of a negative length.
    int start = 0;
    while (start < line.size() && line.at(start) == '"')
        ++start;
    int end = line.size();
    while (end > start && line.at(end - 1) == '"')
        --end;
    return line.mid(start, end - start);
}

// base, when it exists, with the company folder inside it (made when missing), ending
// in "/"; empty when either cannot be had.
QString companyFolderIn(const QString &base, const QString &company)
{
    if (base.isEmpty() || !folderExists(base))
        return QString();
    const QString folder = QDir(base).absolutePath() + QLatin1Char('/') + company;
    if (!folderExists(folder) && !QDir().mkpath(folder))
        return QString();
    return folder + QLatin1Char('/');
}

} // namespace

bool CIniFile::readLine(QIODevice &in, QByteArray *line)
{
    line->clear();
    // Tells a blank line from the end of the device: both leave the line empty, but a blank line
    // has consumed its '\n' and returns true. A last line without '\n' is returned too.
    bool any = false;
    char c;
    while (in.getChar(&c)) {
        any = true;
        if (c == '\n')
            break;
        line->append(c);
        // The test follows the append, so a line of exactly MaxLine characters is already refused.
        // A '\r' before the line end counts towards the limit.
        if (line->size() >= MaxLine)
            return false;
    }
    if (!any)
        return false;
    if (line->endsWith('\r'))
        line->chop(1);
    return true;
}

// Sections already in memory are not cleared, so a second read merges into them and overwrites
// entries of the same name.
bool CIniFile::readAll()
{
    if (!QFileInfo::exists(filePath))
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = QStringLiteral("Unable to open ini file.");
        return false;
    }
    // Entries before the first heading go into the section with the empty name, which a "[]"
    // heading also selects.
    QByteArray section;
    QByteArray line;
    while (readLine(file, &line)) {
        if (line.isEmpty())
            continue;
        // Quotes must go before the heading test, or a quoted "[Main]" would not be seen as a
        // section.
        if (line.startsWith('"'))
            line = stripQuotes(line);
        if (line.startsWith('[') && line.endsWith(']') && line.size() >= 2) {
            // The first closing bracket ends the name, so [a]b] opens section a.
            const int close = line.indexOf(']', 1);
            section = line.mid(1, close - 1);
            continue;
        }
        // The split is at the first '=', so a=b=c stores b=c under a. Spaces around the sign are
        // kept.
        const int equals = line.indexOf('=');
        if (equals >= 0)
            putValue(section, line.left(equals), line.mid(equals + 1), true);
        else
            putValue(section, QByteArray(), line.mid(1), true);
    }
    return true;
}

bool CIniFile::putValue(const QByteArray &section, const QByteArray &name,
                        const QByteArray &value, bool create)
{
    // A repeated heading continues the existing section, and a repeated name keeps its last value.
    // sectionNames and sections must grow together, because one index serves both.
    int s = sectionIndex(section);
    if (s < 0) {
        if (!create || sections.size() >= MaxSections)
            return false;
        sectionNames.append(section);
        sections.append(key());
        s = sections.size() - 1;
    }
    int e = entryIndex(s, name);
    if (e < 0) {
        if (!create || sections[s].entryNames.size() >= MaxEntries)
            return false;
        sections[s].entryNames.append(name);
        sections[s].entryValues.append(QByteArray());
        e = sections[s].entryNames.size() - 1;
    }
    // A null value is stored as an empty one, so that a null result from value() can mean that the
    // entry is missing.
    sections[s].entryValues[e] = value.isNull() ? QByteArray("") : value;
    return true;
}

int CIniFile::sectionIndex(const QByteArray &section) const
{
    for (int i = 0; i < sectionNames.size(); ++i)
        if (sectionNames.at(i) == section)
            return i;
    return -1;
}

int CIniFile::entryIndex(int section, const QByteArray &name) const
{
    if (section < 0 || section >= sections.size())
        return -1;
    const QVector<QByteArray> &names = sections.at(section).entryNames;
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i) == name)
            return i;
    return -1;
}

QByteArray CIniFile::value(const QByteArray &section, const QByteArray &name) const
{
    const int s = sectionIndex(section);
    // entryIndex accepts the -1 of a missing section and passes it on, so one test covers both
    // failures.
    const int e = entryIndex(s, name);
    return e < 0 ? QByteArray() : sections.at(s).entryValues.at(e);
}

QByteArray readFirstLine(CIniFile &file)
{
    if (!QFileInfo::exists(file.filePath))
        return QByteArray();
    QFile in(file.filePath);
    if (!in.open(QIODevice::ReadOnly)) {
        file.errorText = QStringLiteral("Unable to open ini file.");
        return QByteArray();
    }
    QByteArray line;
    if (!CIniFile::readLine(in, &line))
        return QByteArray();
    if (line.startsWith('"'))
        line = stripQuotes(line);
    return line;
}

QString KvIniFile::locationPath() const
{
    const QString name = baseName + QStringLiteral(".ini");
    switch (locationKind) {
    case 0: {
        const QString folder = companyFolderIn(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), companyFolder);
        return folder + name;
    }
    case 1:
        return programFolder() + QLatin1Char('/') + name;
    case 2:
        return QString(); // there is no system folder for such files here
    case 3: {
        const QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
        // The first entry is normally the user's own folder, so the last one counts as system-wide
        // only when the list has at least two.
        const QString folder = companyFolderIn(system.size() > 1 ? system.last() : QString(), companyFolder);
        return folder + name;
    }
    case 5: {
        // Cuts at the last slash: a program folder of /opt/app/bin gives /opt/app.
        QString parent = programFolder();
        parent = parent.left(parent.lastIndexOf(QLatin1Char('/')));
        return parent + QLatin1Char('/') + name;
    }
    case 6: {
        const QString temp = serverTempFolder();
        // Returning an empty path makes load keep the file path it already had.
        return temp.isEmpty() ? QString() : temp + name;
    }
    case 7:
        return programFolder() + QStringLiteral("/lang/") + name;
    default:
        return QString();
    }
}

void KvIniFile::load()
{
    if (locationKind >= 0 && locationKind <= 7 && locationKind != 4) {
        const QString path = locationPath();
        if (!path.isEmpty())
            filePath = path;
    }
    readAll();
}
