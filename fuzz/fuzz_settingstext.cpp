// Any bytes as the settings file's text, read by the settings reader in memory: nothing
// may crash or hang, a refused text gives no keys, and no value comes out decoded from
// Qt's binary form. On every n-th input (see TbnFuzz::slowChecksNow) the keys, values and
// refusal are compared with those of Qt's own INI reader reading the defused text from a
// file (in /dev/shm): the reader in memory must read every text as Qt does.
//
// The readers of the program that take their values from the settings are fuzzed by
// fuzz_settings; its seed files (TBN_FUZZ_SEEDS) serve this target too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QVariant>

#include "kvsettings.h"
#include "tbnfuzzsupport.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Only texts and the small types Qt reads from texts ("@Rect(...)" and the like) come out
// of the reader; never a value decoded from Qt's binary form.
void checkPlain(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
    case QMetaType::QRect:
    case QMetaType::QSize:
    case QMetaType::QPoint:
        return;
    case QMetaType::QVariantList:
        for (const QVariant &each : v.toList())
            checkPlain(each);
        return;
    default:
        std::abort();
    }
}

// Qt's own INI reader over the defused text, from a file of its own: the reader in memory
// must find the same keys, values and format errors (a text of blanks only reads as no
// keys, as an empty file does).
void compareWithQt(const QByteArray &bytes, bool ok, const QSettings::SettingsMap &map)
{
    static int copy = 0;
    const QByteArray text = tbnDefuseSettingsText(bytes);
    if (text.trimmed().isEmpty()) {
        check(ok && map.isEmpty());
        return;
    }
    const QString path = TbnFuzz::memoryFolder() + QStringLiteral("/qt-%1.ini").arg(++copy);
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    }
    {
        QSettings qt(path, QSettings::IniFormat);
        const QStringList keys = qt.allKeys();
        const bool qtOk = qt.status() == QSettings::NoError;
        check(ok == qtOk);
        if (qtOk) {
            check(map.size() == keys.size());
            // Qt gives no value for an empty key (and warns): not asked, to keep the
            // output quiet.
            for (const QString &key : keys)
                check(map.contains(key) && map.value(key) == (key.isEmpty() ? QVariant() : qt.value(key)));
        }
    }
    QFile::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv); // kept to the end
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QSettings::SettingsMap map;
    const bool ok = tbnReadSettingsText(bytes, map);
    check(ok || map.isEmpty());
    for (const QVariant &v : qAsConst(map))
        checkPlain(v);
    if (TbnFuzz::slowChecksNow())
        compareWithQt(bytes, ok, map);
    return 0;
}
