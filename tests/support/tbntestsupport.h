#ifndef TBNTESTSUPPORT_H
#define TBNTESTSUPPORT_H

#include <QString>
#include <QByteArray>
#include <QStringList>

class KvOptionPlane5;
class KvOptionTabulon3;

namespace TbnTest {

// Removes every settings file of this test's private settings folder (CTest points
// XDG_CONFIG_HOME at a folder of its own for each test executable).
void clearSettings();

// Writes, into the settings folder under configHome, the one setting every test starts
// with: automatic update checks off, so that no test process asks the makers' server.
// clearSettings leaves it in place; every test process gets it at start.
void seedQuietSettings(const QString &configHome);

// The keys of the program's settings other than the one every test starts with.
QStringList writtenSettingsKeys();

// Path of a file in the reference data carried in tests/data.
QString dataPath(const QString &relative);

// Bytes from a hex text such as "00 00 00 05 41"; blanks and line breaks are ignored.
QByteArray hexBytes(const char *hex);

// Hex text of bytes, two digits a byte, separated by blanks (for readable failures).
QString toHex(const QByteArray &bytes);

// The bytes the document writes for a plane record, and for a page's options (written
// by the record itself, as a save does).
QByteArray planeBytes(const KvOptionPlane5 &plane);
QByteArray optionBytes(KvOptionTabulon3 &options);

// The whole content of a file, empty when it cannot be read.
QByteArray fileBytes(const QString &path);
// Makes bytes the whole content of a file; a file that cannot be written fails the test.
void writeBytes(const QString &path, const QByteArray &bytes);

} // namespace TbnTest

#endif
