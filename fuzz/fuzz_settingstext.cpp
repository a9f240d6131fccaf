// Any bytes as the settings file's text, read by the settings reader in memory: nothing
// may crash or hang, and no value comes out decoded from Qt's binary form but a colour. On
// every n-th input (see TbnFuzz::slowChecksNow) the keys, values and format errors are
// compared with those of Qt's own INI reader reading the defused text from a file (in
// /dev/shm): the reader in memory must read every text as Qt does.
//
// The readers of the program that take their values from the settings are fuzzed by
// fuzz_settings; its seed files (TBN_FUZZ_SEEDS) serve this target too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QColor>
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
// of the reader, and colours; never another value decoded from Qt's binary form.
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
    case QMetaType::QColor:
        check(v.value<QColor>().spec() == QColor::Rgb);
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
// must find the same keys, values (of the keys Qt finds: it tidies every key it is asked
// for) and format errors (a text of blanks only reads as no keys, as an empty file does).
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
        check(ok == (qt.status() == QSettings::NoError));
        check(map.size() == keys.size());
        for (const QString &key : keys) {
            const bool tidy = !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
                    && !key.contains(QLatin1String("//"));
            check(map.contains(key) && (!tidy || map.value(key) == qt.value(key)));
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
    for (const QVariant &v : qAsConst(map))
        checkPlain(v);
    if (TbnFuzz::slowChecksNow())
        compareWithQt(bytes, ok, map);
    return 0;
}
