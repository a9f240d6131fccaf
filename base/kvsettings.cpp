#include "kvsettings.h"

#include "kvwholefile.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QStorageInfo>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThread>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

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

// The bytes [from, to) of the INI text; none when from is -1.
struct Source
{
    int from = -1;
    int to = -1;
};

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
// that ends inside an escape keeps the spaces before it. firsts: for the text, or each
// item of the list, the bytes its first character comes from (a plain character or the
// escape that makes it).
bool readValue(const QByteArray &data, int from, int to, QTextCodec *codec, QString &text,
               QStringList &list, std::vector<Source> &firsts)
{
    firsts.clear();
    Source first;
    // Notes where the text's first character came from, once it has one.
    const auto noteFirst = [&](int wasEmpty, int start, int end) {
        if (wasEmpty && !text.isEmpty())
            first = { start, end };
    };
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
            const bool wasEmpty = text.isEmpty();
            if (c == '\\') {
                const int escape = i;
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
                    noteFirst(wasEmpty, escape, i);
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
                    noteFirst(wasEmpty, escape, i);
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
                firsts.push_back(first);
                first = Source();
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
            noteFirst(wasEmpty, i, i + 1);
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
    firsts.push_back(first);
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

// A colour as Qt's INI writer stores one: "@Variant(", the bytes of a QVariant holding a
// QColor in stream version 7 (the type, 67, then the colour model and five 16-bit
// fields, all big-endian), ")". Only an RGB colour, as every colour the program stores,
// and only these bytes, read: anything else is no colour.
bool colourFromBinaryForm(const QString &s, QColor &colour)
{
    static const QLatin1String head("@Variant(");
    constexpr int size = 4 + 1 + 5 * 2;
    if (s.size() != head.size() + size + 1 || !s.startsWith(head) || !s.endsWith(QLatin1Char(')')))
        return false;
    uchar bytes[size];
    for (int i = 0; i < size; ++i) {
        const ushort c = s.at(head.size() + i).unicode();
        if (c > 0xff)
            return false;
        bytes[i] = uchar(c);
    }
    quint16 field[5];
    for (int k = 0; k < 5; ++k)
        field[k] = qFromBigEndian<quint16>(bytes + 5 + 2 * k);
    // The fields of an RGB colour: alpha, red, green, blue and a padding of 0.
    if (qFromBigEndian<quint32>(bytes) != quint32(QMetaType::QColor) || bytes[4] != uchar(QColor::Rgb)
        || field[4] != 0)
        return false;
    colour = QColor::fromRgba64(field[1], field[2], field[3], field[0]);
    return true;
}

// Qt decodes a text that starts with "@Variant(" or "@DateTime(" (in that case) and ends
// with ')' from its binary form, trusting the counts inside. Such a text never reaches its
// decoders: a colour is read here, and any other is refused (made a plain text by turning
// its '@' into '_', which no reader of the program takes).
bool refusedBinaryForm(const QString &s)
{
    if (!s.endsWith(QLatin1Char(')')))
        return false;
    if (s.startsWith(QLatin1String("@DateTime(")))
        return true;
    QColor colour;
    return s.startsWith(QLatin1String("@Variant(")) && !colourFromBinaryForm(s, colour);
}

// The typed value of a text, as Qt reads its "@Type(...)" forms; refused binary forms never
// get here.
QVariant typedValue(const QString &s)
{
    if (!s.startsWith(QLatin1Char('@')))
        return QVariant(s);
    if (s.endsWith(QLatin1Char(')'))) {
        QColor colour;
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QVariant(s.mid(11, s.size() - 12).toLatin1());
        if (s.startsWith(QLatin1String("@String(")))
            return QVariant(s.mid(8, s.size() - 9));
        if (colourFromBinaryForm(s, colour))
            return QVariant(colour);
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

// Whether the key has no '/' at its start or end and none doubled: Qt tidies every key it
// is asked for so, and finds no other (an empty key included).
bool isTidyKey(const QString &key)
{
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
            && !key.contains(QLatin1String("//"));
}

bool sameText(const QByteArray &a, const char *b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace Ini

// Reads the INI text as Qt's INI reader reads a file: every key of every line that reads,
// each with its value as read (a line that is no key dropped, a later key replacing an
// earlier one). Returns false where Qt reports a format error. Each refused binary form
// is made a plain text; refused, when given, receives the bytes its '@' came from.
bool readText(const QByteArray &data, QSettings::SettingsMap &map, std::vector<Source> *refused)
{
    const char *d = data.constData();
    const int n = data.size();
    map.clear();
    // A text of blanks only (those QByteArray::trimmed drops) reads as no keys.
    if (findOutside(d, d + n, Ini::anyBlanks) == d + n)
        return true;

    bool clean = true;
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
            lines.push_back(line);
            continue;
        }
        endSection(line.start);
        // A header without its ']' is a format error, and names the section all the same.
        // The ']' is looked for in the header's line alone: a search on to the end of the
        // text for every header made a file of unclosed headers take time that grew with
        // the square of its size.
        const auto *close = static_cast<const char *>(std::memchr(d + line.start, ']', size_t(line.length)));
        const bool closed = close != nullptr;
        clean = clean && closed;
        QByteArray name = (closed ? data.mid(line.start + 1, int(close - d) - line.start - 1)
                                  : data.mid(line.start + 1, line.length - 1)).trimmed();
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
    QString keyText;
    QString valueText;
    QStringList list;
    std::vector<Source> firsts;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        const QString &prefix = it.key();
        for (const Stretch &stretch : it.value()) {
            for (int l = stretch.first; l < stretch.end; ++l) {
                const Line &at = lines[size_t(l)];
                if (at.equals == -1) {
                    // A line that is no key (nor a comment) is dropped: Qt reports the
                    // format error and reads on.
                    clean = clean && d[at.start] == ';';
                    continue;
                }
                int keyEnd = at.equals;
                while (keyEnd > at.start && (d[keyEnd - 1] == ' ' || d[keyEnd - 1] == '\t'))
                    --keyEnd;
                keyText = prefix;
                Ini::appendKey(data, at.start, keyEnd, keyText);
                // An empty value is an empty text, not none, as Qt reads it.
                valueText = QString();
                valueText.reserve(at.start + at.length - at.equals - 1);
                list.clear();
                const bool isList = Ini::readValue(data, at.equals + 1, at.start + at.length, codec, valueText,
                                                   list, firsts);
                for (size_t k = 0; k < firsts.size(); ++k) {
                    QString &text = isList ? list[int(k)] : valueText;
                    if (Ini::refusedBinaryForm(text)) {
                        text[0] = QLatin1Char('_');
                        if (refused)
                            refused->push_back(firsts[k]);
                    }
                }
                map.insert(keyText, isList ? Ini::listValue(list) : Ini::typedValue(valueText));
            }
        }
    }
    return clean;
}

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

// Counts the settings texts parsed, for the tests of the keeping below.
std::atomic<quint64> textsParsed{0};

// The text of a settings file as read: none for a file larger than TbnSettingsFileLimit
// bytes.
QByteArray boundedText(QIODevice &device)
{
    if (device.size() > TbnSettingsFileLimit)
        return QByteArray();
    const QByteArray text = device.read(TbnSettingsFileLimit + 1);
    return text.size() > TbnSettingsFileLimit ? QByteArray() : text;
}

// The time now, in nanoseconds since the epoch, as file times are given.
qint64 nanosecondsNow()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The keys of an open settings file. The same files are read by Qt for the settings
// objects and for the readers of the page options (KvSettingsReader::current): each
// file's reading is kept, a file without keys too, and handed out again while the file's
// stamp stays as it was. A file changed less than a while ago is read again each time, as
// a write within the same tick of the file system's clock leaves its stamp unchanged; its
// text, when the same as that kept, is not parsed again.
QSettings::SettingsMap keysOfFile(QIODevice &device)
{
    struct Kept
    {
        TbnFileStamp stamp;
        bool stampTells = false; // whether an unchanged stamp means an unchanged file
        bool read = false;
        QByteArray text;
        QSettings::SettingsMap map;
    };
    // Made when first used and never destroyed: settings may be read while other files'
    // statics are made or after they are gone (a settings object written at exit).
    static QMutex *mutex = new QMutex;
    static auto *kept = new QHash<QString, Kept>;
    // Longer than the coarsest clock of the file systems the settings may live on.
    constexpr qint64 settlingTime = 2000000000;

    auto *file = qobject_cast<QFileDevice *>(&device);
    const QString name = file ? file->fileName() : QString();
    struct stat st;
    // The stamp of the file as opened, taken before it is read: a change while reading
    // gives the next reading another stamp.
    const TbnFileStamp stamp = file && ::fstat(file->handle(), &st) == 0 ? stampOf(st) : TbnFileStamp();
    const bool stampTells = stamp.exists && stamp.changed < nanosecondsNow() - settlingTime;
    QMutexLocker lock(mutex);
    Kept &entry = (*kept)[name];
    if (entry.stampTells && stamp.exists && entry.stamp == stamp)
        return entry.map;
    const QByteArray text = boundedText(device);
    if (!entry.read || text != entry.text) {
        readText(text, entry.map, nullptr);
        entry.read = true;
        entry.text = text;
        ++textsParsed;
    }
    entry.stamp = stamp;
    entry.stampTells = stampTells;
    return entry.map;
}

// Hands Qt every key that reads, also from a file with a line that does not: were the
// format error reported, Qt would keep no key of the file, and write the file back with
// the program's keys alone.
bool readChecked(QIODevice &device, QSettings::SettingsMap &map)
{
    map = keysOfFile(device);
    return true;
}

QString settingsText(const char *text)
{
    return QCoreApplication::translate("KvSettings", text);
}

// Why the last write of a settings file on this thread failed, in words for the user
// (empty when the writer was not reached or did not fail): KvSettings::sync hands it on.
QString &lastWriteFailure()
{
    thread_local QString reason;
    return reason;
}

// Whether the writer was reached in the last write on this thread.
bool &writeReached()
{
    thread_local bool reached = false;
    return reached;
}

// Whether the disk holding the folder has no block left.
bool noRoomIn(const QString &folder)
{
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() >= 0
            && storage.bytesAvailable() < qMax<qint64>(storage.blockSize(), 1);
}

// Why the write of the settings file just made on this thread failed, as a sentence: the
// writer's reason, or where Qt gives none (its lock file or save file could not be made in
// the folder, or could not replace the file), what the folder's disk tells.
QString failedWriteReason(const QString &fileName)
{
    const QString reason = kvAsSentence(lastWriteFailure());
    if (!reason.isEmpty())
        return reason;
    return noRoomIn(QFileInfo(fileName).absolutePath()) ? settingsText("The disk is full.")
                                                         : settingsText("The file or its folder cannot be written to.");
}

bool failWrite(const QString &reason)
{
    lastWriteFailure() = reason;
    return false;
}

// Why a settings file larger than is read is not written either.
QString tooLargeReason()
{
    return settingsText("The file is larger than %1 KB; it is neither read nor written.")
            .arg(TbnSettingsFileLimit / 1024);
}

bool tooLargeToRead(const QString &fileName)
{
    const TbnFileStamp stamp = tbnFileStamp(fileName);
    return stamp.exists && stamp.size > TbnSettingsFileLimit;
}

// The scratch folders are named after the process that made them, so that those of a
// process that ended abnormally can be told from those still in use.
const QLatin1String scratchPrefix("tabulon3-settings-");

// Removes the scratch folders that processes of this user left in the temporary folder
// when they ended before removing them (killed while writing their settings).
void removeLeftScratchFolders(const QString &tempFolder)
{
    const QFileInfoList folders = QDir(tempFolder).entryInfoList(
            { scratchPrefix + QLatin1String("*-*") }, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &folder : folders) {
        const QString rest = folder.fileName().mid(scratchPrefix.size());
        bool isPid = false;
        const qint64 pid = rest.left(rest.indexOf(QLatin1Char('-'))).toLongLong(&isPid);
        if (!isPid || pid <= 0 || pid == qint64(::getpid()) || folder.isSymLink() || folder.ownerId() != ::getuid())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // its process is still there (or may be)
        QDir(folder.filePath()).removeRecursively();
    }
}

// The INI text Qt's INI writer makes of the keys and values, made in a scratch folder of
// its own that is removed at once: Qt writes that format only to a named file. A copy Qt
// did not write whole (its last flush fails unreported, as on a full temporary folder) is
// told from a whole one, so that it never goes into the settings file.
bool iniText(const QSettings::SettingsMap &map, QByteArray *text)
{
    text->clear();
    const QString tempFolder = QDir::tempPath();
    removeLeftScratchFolders(tempFolder);
    const QTemporaryDir folder(tempFolder + QLatin1Char('/') + scratchPrefix + QString::number(::getpid())
                               + QStringLiteral("-XXXXXX"));
    const QString failed = settingsText("A temporary copy of the settings could not be written whole in the "
                                        "folder %1. That disk may be full.")
                                   .arg(QDir::toNativeSeparators(tempFolder));
    if (!folder.isValid())
        return failWrite(failed);
    const QString path = folder.filePath(QStringLiteral("copy.ini"));
    int keys = 0;
    {
        QSettings ini(path, QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        keys = ini.allKeys().size();
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return failWrite(failed);
    }
    if (keys == 0)
        return true; // Qt writes no file for no keys
    QFile copy(path);
    if (!copy.open(QIODevice::ReadOnly))
        return failWrite(failed);
    *text = copy.readAll();
    // Every line Qt writes ends with a line feed, and every section holds a key: a copy cut
    // within a line lacks the last line feed, one cut at a line's end lacks keys.
    QSettings::SettingsMap read;
    readText(*text, read, nullptr);
    if (text->size() != copy.size() || !text->endsWith('\n') || read.size() != keys)
        return failWrite(failed);
    return true;
}

bool writeChecked(QIODevice &device, const QSettings::SettingsMap &map)
{
    ++settingsChanges;
    writeReached() = true;
    auto *file = qobject_cast<QFileDevice *>(&device);
    // A file larger than is read whole stays as it is: written back, it would keep only
    // the keys of its first part.
    if (file && tooLargeToRead(file->fileName()))
        return failWrite(tooLargeReason());
    QByteArray text;
    if (!iniText(map, &text))
        return false;
    // Nor is a file made larger than is read: its keys would be lost at the next reading,
    // and no later write could change it.
    if (text.size() > TbnSettingsFileLimit)
        return failWrite(settingsText("The file would be larger than %1 KB, which is neither read nor written.")
                                 .arg(TbnSettingsFileLimit / 1024));
    if (!file)
        return device.write(text) == text.size() || failWrite(device.errorString());
    if (KvSettings::saveFileOpened)
        KvSettings::saveFileOpened(*file);
    // Qt commits the file only when this returns true, and does not check the flush
    // inside its commit: the bytes are flushed and checked here.
    QString why;
    return kvWriteBytesWhole(*file, text, &why) || failWrite(why);
}

} // namespace

quint64 tbnSettingsTextsParsed()
{
    return textsParsed.load();
}

QByteArray tbnDefuseSettingsText(const QByteArray &ini)
{
    QSettings::SettingsMap map;
    std::vector<Source> refused;
    readText(ini, map, &refused);
    if (refused.empty())
        return ini;
    std::sort(refused.begin(), refused.end(), [](const Source &a, const Source &b) { return a.from < b.from; });
    QByteArray mended;
    mended.reserve(ini.size());
    int from = 0;
    for (const Source &s : refused) {
        mended.append(ini.constData() + from, s.from - from);
        mended.append('_');
        from = s.to;
    }
    mended.append(ini.constData() + from, ini.size() - from);
    return mended;
}

bool tbnReadSettingsText(const QByteArray &ini, QSettings::SettingsMap &map)
{
    return readText(ini, map, nullptr);
}

bool tbnReadSettingsFile(const QString &path, QSettings::SettingsMap &map)
{
    map.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return !QFileInfo(path).isSymLink() && !file.exists();
    const QByteArray text = file.read(TbnSettingsFileLimit + 1);
    if (text.size() > TbnSettingsFileLimit || file.error() != QFileDevice::NoError)
        return false;
    readText(text, map, nullptr);
    return true;
}

void (*KvSettings::saveFileOpened)(QFileDevice &file) = nullptr;

KvSettings::KvSettings()
    : QSettings(formatForNewObject(), QSettings::UserScope, QStringLiteral("Wendrake"), QStringLiteral("Tabulon 3"))
{
    noteWriteAtConstruction();
}

KvSettings::KvSettings(const QString &fileName) : QSettings(fileName, formatForNewObject())
{
    noteWriteAtConstruction();
}

KvSettings::KvSettings(const QString &organization, const QString &application)
    : QSettings(formatForNewObject(), QSettings::UserScope, organization, application)
{
    noteWriteAtConstruction();
}

QSettings::Format KvSettings::formatForNewObject()
{
    lastWriteFailure().clear();
    writeReached() = false;
    return checkedFormat();
}

void KvSettings::noteWriteAtConstruction()
{
    // Qt reads the file when the object is made, and writes what other objects of the file
    // failed to write and it kept for them: its failure is the object's, reported by Qt
    // until the object goes.
    if (status() != QSettings::NoError)
        m_writeError = failedWriteReason(fileName());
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

namespace {

// The listeners told of failed writes. Made when first used and never destroyed: settings
// may be written after other files' statics are gone.
struct WriteFailureListeners
{
    struct Listener
    {
        QObject *object;
        quint64 serial;
        KvSettings::WriteFailureHook hook;
    };
    QMutex mutex;
    std::vector<Listener> list;
    quint64 lastSerial = 0;

    static WriteFailureListeners &all()
    {
        static auto *listeners = new WriteFailureListeners;
        return *listeners;
    }

    // The hook of the listener added as serial, while it is there.
    KvSettings::WriteFailureHook hook(quint64 serial)
    {
        QMutexLocker lock(&mutex);
        for (const Listener &listener : list)
            if (listener.serial == serial)
                return listener.hook;
        return {};
    }

    // The object's listener (the one added as serial, or any for 0) goes; the lock held.
    void drop(QObject *object, quint64 serial)
    {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Listener &l) {
                                      return l.object == object && (serial == 0 || l.serial == serial);
                                  }),
                   list.end());
    }

    void remove(QObject *object, quint64 serial)
    {
        QMutexLocker lock(&mutex);
        drop(object, serial);
    }

    // Each listener is told on its own thread. A call queued to another thread is posted
    // while the listener is surely there (its removal waits for the lock) and checks at
    // its delivery that the listener still listens; Qt drops it when the listener goes.
    // The hooks are called outside the lock: a hook may show a message, whose event loop
    // writes settings again.
    void tell(const QString &fileName, const QString &reason)
    {
        std::vector<quint64> here;
        {
            QMutexLocker lock(&mutex);
            for (const Listener &listener : list) {
                const quint64 serial = listener.serial;
                if (listener.object->thread() == QThread::currentThread()) {
                    here.push_back(serial);
                    continue;
                }
                QMetaObject::invokeMethod(
                        listener.object,
                        [serial, fileName, reason] {
                            if (const KvSettings::WriteFailureHook told = all().hook(serial))
                                told(fileName, reason);
                        },
                        Qt::QueuedConnection);
            }
        }
        // A listener removed by an earlier hook (its window closed meanwhile) is not told.
        for (const quint64 serial : here)
            if (const KvSettings::WriteFailureHook told = hook(serial))
                told(fileName, reason);
    }
};

} // namespace

void KvSettings::addWriteFailureListener(QObject *listener, WriteFailureHook hook)
{
    if (!listener)
        return;
    if (!hook) {
        removeWriteFailureListener(listener);
        return;
    }
    WriteFailureListeners &listeners = WriteFailureListeners::all();
    quint64 serial;
    {
        QMutexLocker lock(&listeners.mutex);
        listeners.drop(listener, 0);
        serial = ++listeners.lastSerial;
        listeners.list.push_back({ listener, serial, std::move(hook) });
    }
    // A listener that did not remove itself goes when it is destroyed, before Qt drops
    // what was queued to it.
    QObject::connect(listener, &QObject::destroyed, [listener, serial] {
        WriteFailureListeners::all().remove(listener, serial);
    });
}

void KvSettings::removeWriteFailureListener(QObject *listener)
{
    WriteFailureListeners::all().remove(listener, 0);
}

void KvSettings::sync()
{
    const bool writing = m_unsynced;
    const bool failedBefore = status() != QSettings::NoError;
    const TbnFileStamp stampBefore = writing ? tbnFileStamp(fileName()) : TbnFileStamp();
    lastWriteFailure().clear();
    writeReached() = false;
    QSettings::sync();
    // Qt keeps the first error of the object, also one of a write made when it was
    // constructed (values another object failed to write): the file replaced by a new
    // one (a new file takes the old one's name) tells a later write that succeeded.
    bool written = status() == QSettings::NoError;
    if (!written && failedBefore && writing && writeReached() && lastWriteFailure().isEmpty()) {
        const TbnFileStamp stampAfter = tbnFileStamp(fileName());
        written = stampAfter.exists
                && (!stampBefore.exists || stampAfter.inode != stampBefore.inode
                    || stampAfter.device != stampBefore.device);
    }
    // Qt writes nothing where what was set changes nothing in what it read, and a file
    // larger than is read reads as no keys: a key removed from it would pass for gone.
    if (written && writing && !writeReached() && tooLargeToRead(fileName())) {
        lastWriteFailure() = tooLargeReason();
        written = false;
    }
    if (written) {
        m_writeError.clear();
        if (m_unsynced) {
            m_unsynced = false;
            --unsyncedObjects;
        }
        return;
    }
    if (!writing)
        return;
    // Where the writer was not reached and Qt still reports an earlier failure of the
    // object, nothing may have been left to write (what was set undone, as the entries of
    // a failed registration removed): that failure's reason stands.
    if (writeReached() || !failedBefore || m_writeError.isEmpty())
        m_writeError = failedWriteReason(fileName());
    if (m_told)
        return;
    m_told = true;
    WriteFailureListeners::all().tell(fileName(), m_writeError);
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

bool KvSettings::setAsideOversizedFile(QString *keptAs)
{
    keptAs->clear();
    const QString path = QFile::decodeName(settingsFiles().front());
    const TbnFileStamp stamp = tbnFileStamp(path);
    if (!stamp.exists || stamp.size <= TbnSettingsFileLimit)
        return false;
    const QFileInfo info(path);
    for (int n = 1; n <= 100; ++n) {
        const QString name = info.dir().filePath(
                info.completeBaseName()
                + (n == 1 ? QStringLiteral(" (too large)") : QStringLiteral(" (too large %1)").arg(n))
                + QLatin1Char('.') + info.suffix());
        // Never over another file (nor does a rename go over one).
        if (QFileInfo(name).exists() || QFileInfo(name).isSymLink())
            continue;
        if (QFile::rename(path, name)) {
            *keptAs = name;
            ++settingsChanges;
        }
        break;
    }
    return true;
}

namespace {

// Files each key Qt finds into its group: the keys of the maps (the files' in Qt's order),
// each with the value of the first map holding it. An untidy key is left out: Qt tidies
// every key it is asked for, so it never finds one (the caller's default is given).
std::shared_ptr<KvSettingsReader::Groups> groupsFromMaps(const std::vector<QSettings::SettingsMap> &maps)
{
    auto groups = std::make_shared<KvSettingsReader::Groups>();
    QString group;
    QSettings::SettingsMap *keys = nullptr; // group's; QHash keeps its values in place
    for (size_t i = 0; i < maps.size(); ++i) {
        for (auto it = maps[i].cbegin(); it != maps[i].cend(); ++it) {
            const QString &key = it.key();
            if (!Ini::isTidyKey(key))
                continue;
            const int slash = key.lastIndexOf(QLatin1Char('/'));
            const QStringRef name = key.midRef(slash + 1);
            if (!keys || QStringRef(&key, 0, qMax(slash, 0)) != group || (slash < 0) != group.isNull()) {
                group = slash < 0 ? QString() : key.left(slash);
                keys = &(*groups)[group];
            }
            const QString nameText = name.toString();
            if (i == 0 || !keys->contains(nameText))
                keys->insert(nameText, it.value());
        }
    }
    return groups;
}

// Qt's view of the program's settings (its fallbacks included), key by key.
std::shared_ptr<KvSettingsReader::Groups> groupsFromQt()
{
    const KvSettings settings;
    QSettings::SettingsMap map;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        if (Ini::isTidyKey(key))
            map.insert(key, settings.value(key));
    return groupsFromMaps({ map });
}

// The files as they are now, read as Qt reads them (a missing or unreadable file as no
// keys).
std::shared_ptr<KvSettingsReader::Groups> groupsFromFiles(const std::vector<QByteArray> &files)
{
    std::vector<QSettings::SettingsMap> maps;
    maps.reserve(files.size());
    for (const QByteArray &path : files) {
        QFile file(QFile::decodeName(path));
        maps.push_back(file.open(QIODevice::ReadOnly) ? keysOfFile(file) : QSettings::SettingsMap());
    }
    return groupsFromMaps(maps);
}

} // namespace

KvSettingsReader::KvSettingsReader(const QSettings &settings) : m_settings(&settings) {}

KvSettingsReader::KvSettingsReader(std::shared_ptr<const Groups> groups)
    : m_groups(std::move(groups))
{
}

KvSettingsReader KvSettingsReader::currentFromQt()
{
    return KvSettingsReader(groupsFromQt());
}

KvSettingsReader KvSettingsReader::fromText(const QByteArray &ini)
{
    std::vector<QSettings::SettingsMap> maps(1);
    tbnReadSettingsText(ini, maps[0]);
    return KvSettingsReader(groupsFromMaps(maps));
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
        // While values set are not yet written, only Qt knows them.
        kept.groups = unsyncedObjects.load() == 0 ? groupsFromFiles(files) : groupsFromQt();
        kept.stamps = std::move(stamps);
        kept.changes = changes;
    }
    return KvSettingsReader(kept.groups);
}

QVariant KvSettingsReader::value(const QString &group, const QString &key, const QVariant &defaultValue) const
{
    if (!m_settings && !key.contains(QLatin1Char('/')) && (group.isEmpty() || Ini::isTidyKey(group))) {
        const auto found = m_groups->constFind(group);
        return found == m_groups->cend() ? defaultValue : found->value(key, defaultValue);
    }
    const QString path = group.isEmpty() ? key : group + QLatin1Char('/') + key;
    if (m_settings)
        return m_settings->value(path, defaultValue);
    // As Qt looks the key up: tidied.
    const QString tidy = path.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    const int slash = tidy.lastIndexOf(QLatin1Char('/'));
    const QString tidyKey = tidy.mid(slash + 1);
    return tidyKey.isEmpty() ? defaultValue
                             : KvSettingsReader(m_groups).value(slash < 0 ? QString() : tidy.left(slash), tidyKey,
                                                                defaultValue);
}
