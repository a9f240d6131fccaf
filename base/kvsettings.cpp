#include "kvsettings.h"

#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <atomic>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

// A set of characters, looked up at once: the scans below ask of every byte of the text
// whether it ends a run of plain characters.
struct CharSet
{
    bool has[256] = {};
    constexpr explicit CharSet(const char *chars)
    {
        for (; *chars; ++chars)
            has[uchar(*chars)] = true;
    }
    bool operator()(char c) const { return has[uchar(c)]; }
    // One bit for each of the eight bytes of w (the first byte in memory the lowest bit)
    // that is in the set.
    Q_ALWAYS_INLINE unsigned hits(quint64 w) const
    {
        return unsigned(has[uchar(w)]) | unsigned(has[uchar(w >> 8)]) << 1 | unsigned(has[uchar(w >> 16)]) << 2
                | unsigned(has[uchar(w >> 24)]) << 3 | unsigned(has[uchar(w >> 32)]) << 4
                | unsigned(has[uchar(w >> 40)]) << 5 | unsigned(has[uchar(w >> 48)]) << 6
                | unsigned(has[uchar(w >> 56)]) << 7;
    }
};

// The scans for the end of a run of plain bytes are not instrumented for a fuzzer's
// coverage: what they compare tells it nothing, and recording each comparison cost more
// than the scans themselves.
#if defined(__clang__)
#define TBN_NOT_FOR_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define TBN_NOT_FOR_COVERAGE
#endif

// The first byte from p on that is in the set, or end. Eight bytes are looked at at once
// and the first hit among them is found from the bits, without a test for each byte:
// under the fuzzer every comparison is recorded, a call for every byte scanned.
TBN_NOT_FOR_COVERAGE const char *findIn(const char *p, const char *end, const CharSet &set)
{
    for (;;) {
        const std::ptrdiff_t left = end - p;
        unsigned bits;
        if (left >= 8) {
            bits = set.hits(qFromLittleEndian<quint64>(p));
        } else {
            uchar last[8] = {};
            std::memcpy(last, p, size_t(left));
            // The bytes past the end count as hits.
            bits = set.hits(qFromLittleEndian<quint64>(last)) | (0xffu << left);
        }
        if (bits)
            return p + qCountTrailingZeroBits(bits);
        p += 8;
    }
}

// The first byte from p on that is not in the set, or end. The runs these scans skip
// (blanks) are short.
TBN_NOT_FOR_COVERAGE const char *findOutside(const char *p, const char *end, const CharSet &set)
{
    while (p != end && set(*p))
        ++p;
    return p;
}

constexpr CharSet blanks(" \t\n\r");
constexpr CharSet spaceOrTab(" \t");
constexpr CharSet lineBreaks("\n\r");

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes the INI text the way Qt's INI reader unescapes a value (quotes dropped,
// backslash escapes resolved, an unknown escape dropping its character): the character
// made by what starts at i (a byte that starts a character, a quote or an escape), or -1
// for none, and i moved past it. A backslash is taken by an escape only as the character
// after the backslash that starts it, so such starts follow from the text nearby.
int decodeAt(const char *bytes, int n, int &i)
{
    const char c = bytes[i++];
    if (c == '"')
        return -1;
    if (c != '\\')
        return uchar(c);
    if (i >= n)
        return -1;
    const char e = bytes[i++];
    switch (e) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"': case '?': case '\'': case '\\': return uchar(e);
    case 'x': {
        if (i >= n || hexDigit(bytes[i]) < 0)
            return -1; // nothing is produced
        quint32 v = 0;
        while (i < n && hexDigit(bytes[i]) >= 0)
            v = (v << 4) + quint32(hexDigit(bytes[i++]));
        return int(v & 0xffff);
    }
    default:
        if (e >= '0' && e <= '7') {
            quint32 v = quint32(e - '0');
            while (i < n && bytes[i] >= '0' && bytes[i] <= '7')
                v = (v << 3) + quint32(bytes[i++] - '0');
            return int(v & 0xffff);
        }
        if ((e == '\n' || e == '\r') && i < n && (bytes[i] == '\n' || bytes[i] == '\r') && bytes[i] != e)
            ++i;
        return -1; // any other escaped character is dropped, as Qt drops it
    }
}

// Whether the text decoded from i (where a character starts) begins with the rest of a
// binary form's name after its '@', in any case (as QString::indexOf compares without
// case: each character case-folded).
bool binaryFormFollows(const char *bytes, int n, int i)
{
    static const char *const rests[] = { "variant(", "datetime(" };
    bool alive[2] = { true, true };
    int matched = 0;
    while (i < n && (alive[0] || alive[1])) {
        const int c = decodeAt(bytes, n, i);
        if (c < 0)
            continue;
        const char16_t folded = QChar::toCaseFolded(char16_t(c));
        for (int k = 0; k < 2; ++k) {
            if (!alive[k])
                continue;
            if (folded != char16_t(uchar(rests[k][matched]))) {
                alive[k] = false;
            } else if (rests[k][matched + 1] == '\0') {
                return true;
            }
        }
        ++matched;
    }
    return false;
}

// Qt decodes values that start with "@Variant(" or "@DateTime(" (in any case) from its
// binary form. The offsets of the bytes where each such start, as decoded, comes from:
// its '@' or the escape that makes it.
std::vector<int> binaryFormStarts(const QByteArray &text)
{
    static constexpr CharSet atOrEscape("@\\");
    std::vector<int> starts;
    const char *bytes = text.constData();
    const int n = text.size();
    int i = 0;
    // From one place where a character starts to the next: the bytes skipped are plain
    // or quotes.
    while ((i = int(findIn(bytes + i, bytes + n, atOrEscape) - bytes)) < n) {
        const int start = i;
        if (decodeAt(bytes, n, i) == '@' && binaryFormFollows(bytes, n, i))
            starts.push_back(start);
    }
    return starts;
}

// Reading the INI text in memory, with the results Qt's INI reader gives for the same
// text read from a file (key for key and value for value, a format error included), so
// that no copy of the file has to be written for Qt to read it.
namespace Ini {

// What ends a run of plain characters in a line, a key and a value.
constexpr CharSet lineRunEnds("\n\r\";=\\");
constexpr CharSet keyRunEnds("\\%");
constexpr CharSet valueRunEnds("\\\",");
// The blanks QByteArray::trimmed drops.
constexpr CharSet anyBlanks(" \t\n\v\f\r");

// The next logical line from pos: its start, length and the offset of its first '='
// outside quotes (-1 for none). A line ends at a line break or a ';' outside quotes; a
// comment that starts a line runs to the line's end and, with the blanks after it,
// belongs to no line; a backslash
// takes the character after it (a two-character line end whole) into the line. False
// when no line is left.
bool nextLine(const char *d, int n, int &pos, int &lineStart, int &lineLength, int &equals)
{
    bool quoted = false;
    equals = -1;
    lineStart = int(findOutside(d + pos, d + n, blanks) - d);
    int i = lineStart;
    bool done = false;
    while (i < n && !done) {
        i = int(findIn(d + i, d + n, lineRunEnds) - d);
        if (i == n)
            break;
        const char c = d[i++];
        switch (c) {
        case '=':
            if (!quoted && equals == -1)
                equals = i - 1;
            break;
        case '\n':
        case '\r':
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!quoted) {
                --i;
                done = true;
            }
            break;
        case '\\':
            if (i < n) {
                const char first = d[i++];
                if (i < n) {
                    const char second = d[i];
                    if ((first == '\n' && second == '\r') || (first == '\r' && second == '\n'))
                        ++i;
                }
            }
            break;
        case '"':
            quoted = !quoted;
            break;
        default: // ';'
            if (i == lineStart + 1) {
                i = int(findIn(d + i, d + n, lineBreaks) - d);
                i = int(findOutside(d + i, d + n, blanks) - d);
                lineStart = i;
            } else if (!quoted) {
                --i;
                done = true;
            }
            break;
        }
    }
    pos = i;
    lineLength = i - lineStart;
    return lineLength > 0;
}

// A key or section name: '\\' stands for '/', "%XX" and "%UXXXX" for the character of
// that hexadecimal code; anything else, a '%' that starts no code included, is itself.
void appendKey(const QByteArray &data, int from, int to, QString &key)
{
    int i = from;
    while (i < to) {
        const uchar c = uchar(data.at(i));
        if (c == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != '%' || i == to - 1) {
            // The plain characters up to the next escape, at once.
            const char *d = data.constData();
            const int end = int(findIn(d + i + 1, d + to, keyRunEnds) - d);
            key += QLatin1String(d + i, end - i);
            i = end;
            continue;
        }
        const bool wide = data.at(i + 1) == 'U';
        const int digitsAt = wide ? i + 2 : i + 1;
        const int digits = wide ? 4 : 2;
        bool ok = false;
        int code = 0;
        if (digitsAt + digits <= to) {
            // Hexadecimal digits alone (as every program-written escape) are read here;
            // anything else as Qt's number reading takes it (signs, blanks, "0x").
            ok = true;
            for (int k = digitsAt; k < digitsAt + digits && ok; ++k) {
                const int digit = hexDigit(data.at(k));
                ok = digit >= 0;
                code = code * 16 + digit;
            }
            if (!ok)
                code = data.mid(digitsAt, digits).toInt(&ok, 16);
        }
        if (!ok) {
            key += QLatin1Char('%');
            ++i;
            continue;
        }
        key += QChar(ushort(code));
        i = digitsAt + digits;
    }
}

// Drops the spaces and tabs that end text, but none before keep.
void chopBlanks(QString &text, int keep)
{
    int end = text.size();
    while (end > keep && (text.at(end - 1) == QLatin1Char(' ') || text.at(end - 1) == QLatin1Char('\t')))
        --end;
    text.truncate(end);
}

// A value: escapes resolved, double quotes dropped (a quoted value keeps its spaces),
// spaces and tabs around unquoted parts dropped, and split into a list at every comma
// outside quotes. Returns whether it is a list (then in list, else in text). A value
// that ends inside an escape keeps the spaces before it.
bool readValue(const QByteArray &data, int from, int to, QTextCodec *codec, QString &text,
               QStringList &list)
{
    const char *d = data.constData();
    bool isList = false;
    bool inQuotes = false;
    bool quotedPart = false;
    int i = from;
    bool skipBlanks = true;
    int keep = 0;
    for (;;) {
        if (skipBlanks) {
            if (i < to)
                i = int(findOutside(d + i, d + to, spaceOrTab) - d);
            skipBlanks = false;
        }
        keep = text.size();
        bool restart = false;
        bool cut = false; // the value ended inside an escape
        while (i < to && !restart) {
            const char c = d[i];
            if (c == '\\') {
                if (++i >= to) {
                    cut = true;
                    break;
                }
                const char e = d[i++];
                char plain = 0;
                switch (e) {
                case 'a': plain = '\a'; break;
                case 'b': plain = '\b'; break;
                case 'f': plain = '\f'; break;
                case 'n': plain = '\n'; break;
                case 'r': plain = '\r'; break;
                case 't': plain = '\t'; break;
                case 'v': plain = '\v'; break;
                case '"': case '?': case '\'': case '\\': plain = e; break;
                default: break;
                }
                if (plain) {
                    text += QLatin1Char(plain);
                    restart = true;
                    break;
                }
                if (e == 'x' || (e >= '0' && e <= '7')) {
                    const int base = e == 'x' ? 16 : 8;
                    if (base == 16 && (i >= to || hexDigit(d[i]) < 0)) {
                        if (i >= to) {
                            cut = true;
                            break;
                        }
                        keep = text.size();
                        continue; // "\x" with no digit stands for nothing
                    }
                    quint32 code = base == 8 ? quint32(e - '0') : 0;
                    while (i < to) {
                        const int digit = base == 16 ? hexDigit(d[i]) : (d[i] >= '0' && d[i] <= '7' ? d[i] - '0' : -1);
                        if (digit < 0)
                            break;
                        code = code * quint32(base) + quint32(digit);
                        ++i;
                    }
                    text += QChar(ushort(code & 0xffff));
                    if (i >= to) {
                        cut = true;
                        break;
                    }
                    restart = true;
                    break;
                }
                if ((e == '\n' || e == '\r') && i < to && (d[i] == '\n' || d[i] == '\r') && d[i] != e)
                    ++i;
                keep = text.size(); // any other escaped character is dropped
                continue;
            }
            if (c == '"') {
                ++i;
                quotedPart = true;
                inQuotes = !inQuotes;
                if (!inQuotes) {
                    skipBlanks = true;
                    restart = true;
                }
                continue;
            }
            if (c == ',' && !inQuotes) {
                if (!quotedPart)
                    chopBlanks(text, keep);
                if (!isList) {
                    isList = true;
                    list.clear();
                }
                list.append(text);
                text.clear();
                quotedPart = false;
                ++i;
                skipBlanks = true;
                restart = true;
                continue;
            }
            const int j = int(findIn(d + i + 1, d + to, valueRunEnds) - d);
            if (codec)
                text += codec->toUnicode(d + i, j - i);
            else
                text += QLatin1String(d + i, j - i);
            i = j;
        }
        if (cut)
            break;
        if (restart)
            continue;
        if (!quotedPart)
            chopBlanks(text, keep);
        break;
    }
    if (isList)
        list.append(text);
    return isList;
}

// The numbers of "@Rect(1 2 3 4)" and the like, split at spaces; a ')' before the end
// ends an item without starting a new one, as Qt splits them.
QStringList splitArguments(const QString &s, int open)
{
    QStringList items;
    QString item;
    for (int i = open + 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char(')')) {
            items.append(item);
        } else if (c == QLatin1Char(' ')) {
            items.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return items;
}

// The typed value of a text, as Qt reads its "@Type(...)" forms. The binary forms never
// get here (they were defused), and would read as the text itself.
QVariant typedValue(const QString &s)
{
    if (!s.startsWith(QLatin1Char('@')))
        return QVariant(s);
    if (s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QVariant(s.mid(11, s.size() - 12).toLatin1());
        if (s.startsWith(QLatin1String("@String(")))
            return QVariant(s.mid(8, s.size() - 9));
        if (s.startsWith(QLatin1String("@Rect("))) {
            const QStringList a = splitArguments(s, 5);
            if (a.size() == 4)
                return QVariant(QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()));
        } else if (s.startsWith(QLatin1String("@Size("))) {
            const QStringList a = splitArguments(s, 5);
            if (a.size() == 2)
                return QVariant(QSize(a[0].toInt(), a[1].toInt()));
        } else if (s.startsWith(QLatin1String("@Point("))) {
            const QStringList a = splitArguments(s, 6);
            if (a.size() == 2)
                return QVariant(QPoint(a[0].toInt(), a[1].toInt()));
        } else if (s == QLatin1String("@Invalid()")) {
            return QVariant();
        }
    }
    if (s.startsWith(QLatin1String("@@")))
        return QVariant(s.mid(1));
    return QVariant(s);
}

// A list stays a list of texts unless one of them starts with a single '@': then each
// becomes its typed value.
QVariant listValue(const QStringList &list)
{
    QStringList texts = list;
    for (QString &t : texts) {
        if (!t.startsWith(QLatin1Char('@')))
            continue;
        if (t.size() >= 2 && t.at(1) == QLatin1Char('@')) {
            t.remove(0, 1);
            continue;
        }
        QVariantList values;
        values.reserve(list.size());
        for (const QString &each : list)
            values.append(typedValue(each));
        return values;
    }
    return texts;
}

// Whether the key has no '/' at its start or end and none doubled (an empty key is not
// tidy: Qt finds no value for it).
bool isTidyKey(const QString &key)
{
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
            && !key.contains(QLatin1String("//"));
}

// The key with no '/' at its start or end and none doubled.
QString normalizedKey(const QString &key)
{
    if (key.isEmpty() || isTidyKey(key))
        return key;
    const QVector<QStringRef> parts = key.splitRef(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString result;
    result.reserve(key.size());
    for (const QStringRef &part : parts) {
        if (!result.isEmpty())
            result += QLatin1Char('/');
        result += part;
    }
    return result;
}

bool sameText(const QByteArray &a, const char *b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace Ini


bool readChecked(QIODevice &device, QSettings::SettingsMap &map);
bool writeChecked(QIODevice &device, const QSettings::SettingsMap &map);

// Counts the program's changes to its settings (values set, files written), so that what
// KvSettingsReader::current kept is read again after one.
std::atomic<quint64> settingsChanges{0};

// The settings objects holding values set but not yet written to their file: while there
// is one, Qt's view of the settings is not what the files hold. An object whose writing
// failed stays counted, as Qt may still hold its values.
std::atomic<int> unsyncedObjects{0};

TbnFileStamp stampOf(const struct stat &st)
{
    TbnFileStamp stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    return stamp;
}

TbnFileStamp stampOf(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 ? stampOf(st) : TbnFileStamp();
}

} // namespace

TbnFileStamp tbnFileStamp(const QString &path)
{
    return stampOf(QFile::encodeName(path));
}

namespace {

// What Qt was last given for each file it read through this format: the file's stamp when
// it was opened and the keys read. A file Qt read and that has not changed since holds
// exactly these keys in Qt's view, until Qt writes it.
struct FileReading
{
    TbnFileStamp stamp;
    bool ok = false;
    QSettings::SettingsMap map;
};

// Settings may be read while other files' statics are made or after they are gone (a
// settings object written at exit): these are made when first used and never destroyed.
QMutex &readingsMutex()
{
    static QMutex *mutex = new QMutex;
    return *mutex;
}

QHash<QByteArray, FileReading> &readings() // by the file's encoded path
{
    static auto *kept = new QHash<QByteArray, FileReading>;
    return *kept;
}

void keepReading(QIODevice &device, bool ok, const QSettings::SettingsMap &map, const TbnFileStamp &stamp)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (!file || !stamp.exists)
        return;
    QMutexLocker lock(&readingsMutex());
    if (readings().size() >= 16)
        readings().clear(); // the program reads few files; others read now and then are dropped
    FileReading &r = readings()[QFile::encodeName(file->fileName())];
    r.stamp = stamp;
    r.ok = ok;
    r.map = map;
}

void forgetReadings()
{
    QMutexLocker lock(&readingsMutex());
    readings().clear();
}

// A private folder for the copies Qt's INI writer writes the settings into.
QString scratchPath()
{
    static std::unique_ptr<QTemporaryDir> folder;
    static std::atomic<int> counter{0};
    if (!folder)
        folder.reset(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tabulon3-settings-XXXXXX")));
    if (!folder->isValid())
        return QString();
    return folder->filePath(QStringLiteral("copy-%1.ini").arg(counter.fetch_add(1)));
}

bool readChecked(QIODevice &device, QSettings::SettingsMap &map)
{
    // Every settings object reads its file when it is made (Qt keeps no file of many keys
    // read between them), and the option records each make their own: the same text comes
    // again and again. The last text's reading is kept and handed out again.
    static QMutex mutex;
    static QByteArray lastText;
    static QSettings::SettingsMap lastMap;
    static bool lastOk = false;
    static bool any = false;
    // The file's stamp is taken before it is read: a change while reading changes it.
    TbnFileStamp stamp;
    if (const auto *file = qobject_cast<const QFileDevice *>(&device)) {
        struct stat st;
        if (file->handle() >= 0 && ::fstat(file->handle(), &st) == 0)
            stamp = stampOf(st);
    }
    const QByteArray text = device.readAll();
    QMutexLocker lock(&mutex);
    if (!any || text != lastText) {
        QSettings::SettingsMap read;
        lastOk = tbnReadSettingsText(text, read);
        lastMap = read;
        lastText = text;
        any = true;
    }
    map = lastMap;
    keepReading(device, lastOk, lastMap, stamp);
    return lastOk;
}

bool writeChecked(QIODevice &device, const QSettings::SettingsMap &map)
{
    ++settingsChanges;
    // What Qt holds after writing is what it wrote, not what reading the file would give.
    forgetReadings();
    const QString path = scratchPath();
    if (path.isEmpty())
        return false;
    bool ok;
    {
        QSettings ini(path, QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        ok = ini.status() == QSettings::NoError;
    }
    QFile copy(path);
    if (ok && copy.open(QIODevice::ReadOnly)) {
        const QByteArray text = copy.readAll();
        ok = device.write(text) == text.size();
    } else if (map.isEmpty()) {
        ok = true; // Qt writes no file for no keys
    } else {
        ok = false;
    }
    copy.close();
    QFile::remove(path);
    return ok;
}

} // namespace

QByteArray tbnDefuseSettingsText(const QByteArray &ini)
{
    // Without an '@', or an escape that could make one, there is nothing to mend.
    if (!ini.contains('@') && !ini.contains('\\'))
        return ini;
    QByteArray mended = ini;
    // Each round mends every dangerous start it finds; a mend turns an escape into plain
    // characters, which the next round decodes again. A mended '@' that stood as itself
    // decodes as '_' and changes nothing else: when every mend was such, the next round
    // would find nothing.
    for (int round = 0; round < 64; ++round) {
        const std::vector<int> starts = binaryFormStarts(mended);
        bool escapeMended = false;
        for (const int start : starts) {
            escapeMended = escapeMended || mended.at(start) != '@';
            mended[start] = '_';
        }
        if (starts.empty() || !escapeMended)
            return mended;
    }
    return QByteArray(); // never settles: nothing of it is read
}

bool tbnReadSettingsText(const QByteArray &ini, QSettings::SettingsMap &map)
{
    const QByteArray data = tbnDefuseSettingsText(ini);
    const char *d = data.constData();
    const int n = data.size();
    // A text of blanks only (those QByteArray::trimmed drops) reads as no keys.
    if (findOutside(d, d + n, Ini::anyBlanks) == d + n)
        return true;

    // One pass over the lines: the sections' headers, and each other line filed under the
    // section it belongs to. A section met twice reads as one, its stretches in the
    // order of the file; each name ends in '/' but the general section's, which is empty.
    struct Line
    {
        int start = 0;
        int length = 0;
        int equals = -1;
    };
    struct Stretch // the lines [first, end) of one stretch of a section
    {
        int first;
        int end;
    };
    std::vector<Line> lines;
    lines.reserve(size_t(n / 16));
    QMap<QString, std::vector<Stretch>> sections;
    QTextCodec *codec = nullptr;
    int pos = 0;
    // A text marked as UTF-8 is read from after the mark, but the general section's
    // first stretch starts before it: its lines are found again from there.
    const bool marked = n >= 3 && data.startsWith("\xef\xbb\xbf");
    if (marked) {
        codec = QTextCodec::codecForName("UTF-8");
        pos = 3;
    }
    QString section;
    int sectionFirst = 0;
    bool firstStretch = true;
    Line line;
    auto endSection = [&](int end) {
        if (marked && firstStretch) {
            lines.clear();
            int at = 0;
            Line again;
            while (Ini::nextLine(d, end, at, again.start, again.length, again.equals))
                lines.push_back(again);
        }
        firstStretch = false;
        if (int(lines.size()) > sectionFirst)
            sections[section].push_back({ sectionFirst, int(lines.size()) });
    };
    while (Ini::nextLine(d, n, pos, line.start, line.length, line.equals)) {
        if (d[line.start] != '[') {
            // Qt reports a format error for the whole file and keeps none of it: a line
            // that is no key ends the reading (in a marked text's first stretch, the line
            // found again from its start decides).
            if (line.equals == -1 && d[line.start] != ';' && !(marked && firstStretch))
                return false;
            lines.push_back(line);
            continue;
        }
        endSection(line.start);
        const int close = data.indexOf(']', line.start);
        if (close == -1 || close >= line.start + line.length)
            return false;
        QByteArray name = data.mid(line.start + 1, close - line.start - 1).trimmed();
        section.clear();
        if (!Ini::sameText(name, "general")) {
            if (Ini::sameText(name, "%general"))
                section = QLatin1String(name.constData() + 1);
            else
                Ini::appendKey(name, 0, name.size(), section);
            section += QLatin1Char('/');
        }
        sectionFirst = int(lines.size());
    }
    endSection(n);

    // The sections in the order of their names, a later key replacing an earlier one.
    // The keys of a section mostly come in order: each is first tried after the last.
    //
    // A text read is mostly like the one read before (the same file changed here and
    // there): each key and plain value is built in a buffer, and where the last reading
    // holds the same key, or the same key with the same plain text, that one is shared
    // instead of being copied out of the buffer.
    static QMutex lastMutex;
    static QSettings::SettingsMap lastRead;
    // Only read: a lookup in a map of its own would copy the whole of it first.
    const QSettings::SettingsMap before = [] {
        QMutexLocker lock(&lastMutex);
        return lastRead;
    }();
    auto beforeAt = before.cbegin();
    QString keyText;
    QString valueText;
    QMap<QString, QVariant> read;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        const QString &prefix = it.key();
        for (const Stretch &stretch : it.value()) {
            for (int l = stretch.first; l < stretch.end; ++l) {
                const Line &at = lines[size_t(l)];
                if (at.equals == -1) {
                    if (d[at.start] != ';')
                        return false;
                    continue;
                }
                int keyEnd = at.equals;
                while (keyEnd > at.start && (d[keyEnd - 1] == ' ' || d[keyEnd - 1] == '\t'))
                    --keyEnd;
                keyText.truncate(0);
                keyText.reserve(prefix.size() + keyEnd - at.start);
                keyText += prefix;
                Ini::appendKey(data, at.start, keyEnd, keyText);
                // The keys mostly come in order: the same key, if read before, is at or
                // after the last one met (beforeAt follows every key less than that one);
                // it is looked up afresh only when the order goes back.
                if (beforeAt != before.cbegin() && !(std::prev(beforeAt).key() < keyText)) {
                    beforeAt = before.lowerBound(keyText);
                } else {
                    while (beforeAt != before.cend() && beforeAt.key() < keyText)
                        ++beforeAt;
                }
                const bool known = beforeAt != before.cend() && beforeAt.key() == keyText;
                const QString key = known ? beforeAt.key() : QString(keyText.constData(), keyText.size());
                valueText.truncate(0);
                valueText.reserve(at.start + at.length - at.equals - 1);
                QStringList list;
                const bool isList = Ini::readValue(data, at.equals + 1, at.start + at.length, codec, valueText, list);
                if (isList) {
                    read.insert(read.cend(), key, Ini::listValue(list));
                    continue;
                }
                if (known && !valueText.startsWith(QLatin1Char('@'))
                    && beforeAt.value().userType() == QMetaType::QString) {
                    const QString &old = *static_cast<const QString *>(beforeAt.value().constData());
                    if (!old.isNull() && old == valueText) {
                        read.insert(read.cend(), key, beforeAt.value());
                        continue;
                    }
                }
                read.insert(read.cend(), key, Ini::typedValue(QString(valueText.constData(), valueText.size())));
            }
        }
    }
    // Each key as Qt lists it, with the value Qt finds for it: the value of the key
    // with its slashes tidied, none for an empty key. Where every key is tidy already
    // (as in every file the program writes), that is the map as read.
    if (!map.isEmpty()) {
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            const QString &key = it.key();
            map.insert(key, key.isEmpty() ? QVariant() : read.value(Ini::normalizedKey(key)));
        }
        return true;
    }
    // Otherwise the untidy keys are given their values in place: a tidied key is tidy or
    // empty, and of those only the empty key's value changes (to none), so that is kept.
    const QVariant emptyKeyValue = read.value(QString());
    for (auto it = read.begin(); it != read.end(); ++it) {
        const QString &key = it.key();
        if (key.isEmpty()) {
            it.value() = QVariant();
        } else if (!Ini::isTidyKey(key)) {
            const QString tidy = Ini::normalizedKey(key);
            it.value() = tidy.isEmpty() ? emptyKeyValue : read.value(tidy);
        }
    }
    map.swap(read);
    QMutexLocker lock(&lastMutex);
    lastRead = map;
    return true;
}

QSettings::Format KvSettings::checkedFormat()
{
    // The same file name and folder as Qt's own INI format.
    static const QSettings::Format format =
            QSettings::registerFormat(QStringLiteral("ini"), readChecked, writeChecked);
    return format;
}

KvSettings::~KvSettings()
{
    if (m_unsynced)
        sync();
}

void KvSettings::sync()
{
    QSettings::sync();
    if (m_unsynced && status() == QSettings::NoError) {
        m_unsynced = false;
        --unsyncedObjects;
    }
}

void KvSettings::changing()
{
    ++settingsChanges;
    if (!m_unsynced) {
        m_unsynced = true;
        ++unsyncedObjects;
    }
}

void KvSettings::setValue(const QString &key, const QVariant &value)
{
    changing();
    QSettings::setValue(key, value);
}

void KvSettings::remove(const QString &key)
{
    changing();
    QSettings::remove(key);
}

void KvSettings::clear()
{
    changing();
    QSettings::clear();
}

namespace {

// The files Qt reads the program's settings from, in its order: the program's own, the
// organisation's, and the system-wide ones it falls back to. Qt fixes these folders for
// the whole process the first time settings are used.
const std::vector<QByteArray> &settingsFiles()
{
    static const std::vector<QByteArray> files = [] {
        const QString org = QStringLiteral("Wendrake");
        const QString app = QStringLiteral("Tabulon 3");
        const QSettings::Format format = KvSettings::checkedFormat();
        const QString names[] = {
            KvSettings().fileName(),
            QSettings(format, QSettings::UserScope, org).fileName(),
            QSettings(format, QSettings::SystemScope, org, app).fileName(),
            QSettings(format, QSettings::SystemScope, org).fileName(),
        };
        std::vector<QByteArray> paths;
        for (const QString &name : names) {
            const QByteArray path = QFile::encodeName(name);
            if (std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
        }
        return paths;
    }();
    return files;
}

} // namespace

KvSettingsReader::KvSettingsReader(const QSettings &settings) : m_settings(&settings) {}

KvSettingsReader::KvSettingsReader(std::shared_ptr<const Groups> groups)
    : m_groups(std::move(groups))
{
}

namespace {

// Files each key into its group. The keys of a file come in order: those of one group
// mostly follow each other, and come in the order of their names. What was kept before
// is used again where it is the same (a file read again mostly holds the same keys and
// values): a group whose keys and values are those kept before, the values being the
// very texts of the reading before (the settings reader shares them), is that group
// again, not a copy; and the names of the other keys are shared with those kept before
// where they are the same. done() ends the last group.
class GroupsBuilder
{
public:
    GroupsBuilder(KvSettingsReader::Groups &groups, const KvSettingsReader::Groups *before = nullptr)
        : m_groups(groups), m_before(before)
    {
    }

    void add(const QString &key, const QVariant &value)
    {
        const int slash = key.lastIndexOf(QLatin1Char('/'));
        const QStringRef group = slash < 0 ? QStringRef() : key.leftRef(slash);
        if (!m_started || group != m_group) {
            done();
            m_started = true;
            m_group = group.toString();
            m_old = nullptr;
            if (m_before) {
                const auto found = m_before->constFind(m_group);
                if (found != m_before->cend()) {
                    m_old = &found.value();
                    m_oldAt = m_old->cbegin();
                }
            }
            // A group met again (its keys not all in one run) is built as it goes.
            m_same = m_old && !m_groups.contains(m_group);
            m_keys = m_same ? nullptr : &m_groups[m_group];
        }
        const QStringRef name = key.midRef(slash + 1);
        if (m_same) {
            if (m_oldAt != m_old->cend() && QStringRef(&m_oldAt.key()) == name && sameValue(m_oldAt.value(), value)) {
                ++m_oldAt;
                return;
            }
            buildSoFar();
        }
        if (m_old) {
            // The keys of the group come in order: the same name, if kept, is at or after
            // the last one met.
            while (m_oldAt != m_old->cend() && QStringRef(&m_oldAt.key()) < name)
                ++m_oldAt;
            if (m_oldAt != m_old->cend() && QStringRef(&m_oldAt.key()) == name) {
                m_keys->insert(m_keys->cend(), m_oldAt.key(), value);
                return;
            }
        }
        m_keys->insert(m_keys->cend(), name.toString(), value);
    }

    void done()
    {
        if (m_same) {
            if (m_oldAt == m_old->cend())
                m_groups.insert(m_group, *m_old);
            else
                buildSoFar();
        }
        m_same = false;
    }

private:
    // The same value, not merely an equal one: a text shared with the reading before.
    static bool sameValue(const QVariant &a, const QVariant &b)
    {
        if (a.userType() != QMetaType::QString || b.userType() != QMetaType::QString)
            return false;
        const QString &x = *static_cast<const QString *>(a.constData());
        const QString &y = *static_cast<const QString *>(b.constData());
        return x.isNull() == y.isNull() && x.size() == y.size() && x.constData() == y.constData();
    }

    // The group's keys met so far, the same as the first ones kept before, built.
    void buildSoFar()
    {
        m_keys = &m_groups[m_group];
        for (auto it = m_old->cbegin(); it != m_oldAt; ++it)
            m_keys->insert(m_keys->cend(), it.key(), it.value());
        m_same = false;
    }

    KvSettingsReader::Groups &m_groups;
    const KvSettingsReader::Groups *m_before;
    bool m_started = false;
    QString m_group;
    QSettings::SettingsMap *m_keys = nullptr; // m_group's; no other group is added meanwhile
    const QSettings::SettingsMap *m_old = nullptr; // m_group's in m_before
    QSettings::SettingsMap::const_iterator m_oldAt;
    bool m_same = false; // m_group's keys so far are the first ones of m_old, not yet built
};

// Qt's view of the program's settings (its fallbacks included), key by key.
std::shared_ptr<KvSettingsReader::Groups> groupsFromQt()
{
    auto groups = std::make_shared<KvSettingsReader::Groups>();
    GroupsBuilder builder(*groups);
    const KvSettings settings;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        builder.add(key, settings.value(key));
    builder.done();
    return groups;
}

// Every key of each map, the maps in Qt's order, with the value of the first map that
// holds the key with its slashes tidied (as Qt looks a key up).
std::shared_ptr<KvSettingsReader::Groups> groupsFromMaps(const std::vector<QSettings::SettingsMap> &maps,
                                                         const KvSettingsReader::Groups *before)
{
    auto groups = std::make_shared<KvSettingsReader::Groups>();
    GroupsBuilder builder(*groups, before);
    for (size_t i = 0; i < maps.size(); ++i) {
        for (auto it = maps[i].cbegin(); it != maps[i].cend(); ++it) {
            const QString &key = it.key();
            bool listed = false;
            for (size_t j = 0; j < i && !listed; ++j)
                listed = maps[j].contains(key);
            if (listed)
                continue;
            // A tidy key (as every key of a file the program writes) finds its own value:
            // no file before this one holds it.
            if (Ini::isTidyKey(key)) {
                builder.add(key, it.value());
                continue;
            }
            QVariant value;
            if (!key.isEmpty()) {
                const QString tidy = Ini::normalizedKey(key);
                size_t j = 0;
                while (j < maps.size() && !maps[j].contains(tidy))
                    ++j;
                if (j < maps.size())
                    value = maps[j].value(tidy);
            }
            builder.add(key, value);
        }
    }
    builder.done();
    return groups;
}

// Qt's view of the program's settings from its last reading of each file, the files in
// Qt's order (filed as groupsFromMaps files them). Null when a file holds more than that
// reading (it changed since, Qt wrote it, or values set are not yet written): Qt's view
// is then asked.
std::shared_ptr<KvSettingsReader::Groups> groupsFromReadings(const std::vector<QByteArray> &files,
                                                             const std::vector<TbnFileStamp> &stamps,
                                                             const KvSettingsReader::Groups *before)
{
    if (unsyncedObjects.load() != 0)
        return nullptr;
    std::vector<QSettings::SettingsMap> maps;
    maps.reserve(files.size());
    {
        QMutexLocker lock(&readingsMutex());
        for (size_t i = 0; i < files.size(); ++i) {
            // Qt reads an empty or missing file as no keys, without handing it over.
            if (!stamps[i].exists || stamps[i].size == 0) {
                maps.emplace_back();
                continue;
            }
            const auto found = readings().constFind(files[i]);
            if (found == readings().cend() || !(found->stamp == stamps[i]))
                return nullptr;
            maps.push_back(found->ok ? found->map : QSettings::SettingsMap());
        }
    }
    return groupsFromMaps(maps, before);
}

} // namespace

KvSettingsReader KvSettingsReader::currentFromQt()
{
    return KvSettingsReader(groupsFromQt());
}

KvSettingsReader KvSettingsReader::fromText(const QByteArray &ini)
{
    // Texts read one after another mostly hold the same keys: their names are shared
    // with those of the last text's reading.
    static QMutex mutex;
    static std::shared_ptr<const Groups> last;
    std::vector<QSettings::SettingsMap> maps(1);
    tbnReadSettingsText(ini, maps[0]);
    QMutexLocker lock(&mutex);
    last = groupsFromMaps(maps, last.get());
    return KvSettingsReader(last);
}

KvSettingsReader KvSettingsReader::current()
{
    struct Kept
    {
        std::vector<TbnFileStamp> stamps;
        quint64 changes = 0;
        std::shared_ptr<const Groups> groups;
    };
    static QMutex mutex;
    static Kept kept;

    const std::vector<QByteArray> &files = settingsFiles();
    QMutexLocker lock(&mutex);
    // The stamps and the count are taken before reading: a change while reading makes
    // the next call read again.
    const quint64 changes = settingsChanges.load();
    std::vector<TbnFileStamp> stamps;
    stamps.reserve(files.size());
    for (const QByteArray &file : files)
        stamps.push_back(stampOf(file));
    if (!kept.groups || kept.changes != changes || kept.stamps != stamps) {
        // Where Qt read every file as it is now (a settings object made since it
        // changed), those readings are its view; otherwise a settings object brings its
        // view up to date (reading the files that changed) and the readings are taken
        // then, or, failing that, its view key by key.
        std::shared_ptr<Groups> groups = groupsFromReadings(files, stamps, kept.groups.get());
        if (!groups) {
            const KvSettings settings;
            groups = groupsFromReadings(files, stamps, kept.groups.get());
        }
        if (!groups)
            groups = groupsFromQt();
        kept.stamps = std::move(stamps);
        kept.changes = changes;
        kept.groups = std::move(groups);
    }
    return KvSettingsReader(kept.groups);
}

QVariant KvSettingsReader::value(const QString &group, const QString &key, const QVariant &defaultValue) const
{
    if (m_settings || key.contains(QLatin1Char('/'))) {
        const QString path = group.isEmpty() ? key : group + QLatin1Char('/') + key;
        if (m_settings)
            return m_settings->value(path, defaultValue);
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        return KvSettingsReader(m_groups).value(path.left(slash), path.mid(slash + 1), defaultValue);
    }
    const auto found = m_groups->constFind(group);
    return found == m_groups->cend() ? defaultValue : found->value(key, defaultValue);
}
