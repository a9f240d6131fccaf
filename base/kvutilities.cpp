/*
 * Supplies free functions that round and clamp numbers, filter text, measure, crop and compare
 * pictures, and find folders. The only mutable state is currentLogicalDpi, which dpiScaledSize
 * reads and paint code has to set first. The picture functions build on one another:
 * matchFingerprint flattens a picture onto white, crops it through cropImageToContent and
 * imageContentRect and shrinks it with scaleToIcon, so that imageDifference can compare two
 * results byte by byte. Functions taking a non-const reference change the caller's object in
 * place.
 */
#include "kvutilities.h"

#include "tbnnumeric.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>

int currentLogicalDpi = 0;

QFont defaultFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

int roundToInt(double x)
{
    // Testing the fraction avoids adding 0.5 to x, which could itself round up just below a half.
    // For -2.5 the floor is -3 and the fraction 0.5, so the result is -2.
    const double f = std::floor(x);
    return tbnTruncToInt(x - f >= 0.5 ? f + 1.0 : f);
}

double roundToDecimals(double x, int n)
{
    // A negative n rounds to tens, hundreds and so on: 1234 with n = -2 has factor 0.01, becomes
    // 12.34, then 12, then 1200.
    const double factor = n >= 0 ? std::pow(10.0, n) : 1.0 / std::pow(10.0, -n);
    return std::floor(x * factor + 0.5) / factor;
}

QChar digitAt(double x, int power)
{
    double t = std::fmod(x / std::pow(10.0, power), 10.0);
    // Division can leave a digit a hair short, such as 2.9999999999 for 3; the nudge lifts it
    // before truncation. It follows the sign of x because fmod does.
    t += x >= 0 ? 1e-9 : -1e-9;
    const double a = std::fabs(t);
    if (!(a < 10.0)) // reaches 10, or not a number at all
        return QLatin1Char('0');
    return QChar(ushort('0' + static_cast<int>(a)));
}

int boundInt(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

double boundReal(double value, double low, double high)
{
    // The argument order also settles NaN: min passes it on, and max then returns low.
    return std::max(low, std::min(value, high));
}

bool containsChar(QChar c, const QChar *list)
{
    if (!list)
        return false;
    // The loop stops at the terminator before comparing it, so a search for the NUL character
    // itself gives false.
    for (; !list->isNull(); ++list)
        if (*list == c)
            return true;
    return false;
}

void retainChars(QString &text, const QString &allowed)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : qAsConst(text))
        if (allowed.contains(c))
            kept.append(c);
    text = kept;
}

void retainLeadingChars(QString &text, const QString &allowed)
{
    // Stops at the first character not allowed: with digits allowed, "12a3" becomes "12", where
    // retainChars would give "123".
    int n = 0;
    while (n < text.size() && allowed.contains(text.at(n)))
        ++n;
    text.truncate(n);
}

bool isLowercaseWord(const QString &text)
{
    // Only ASCII a to z pass, so an accented letter fails; an empty text counts as a word.
    for (const QChar c : text)
        if (c.unicode() < 'a' || c.unicode() > 'z')
            return false;
    return true;
}

QChar upperNameChar(QChar c)
{
    // QString::toUpper is the same in every locale, but leaves the dotted capital as it is.
    if (c.unicode() == 0x0130 || c.unicode() == 0x0131)
        return QLatin1Char('I');
    return c.toUpper();
}

QString upperName(const QString &text)
{
    QString out = text;
    // Mapping one character to one keeps the length, so positions in the result match those in
    // text.
    for (QChar &c : out)
        c = upperNameChar(c);
    return out;
}

namespace {

constexpr ushort kLeftToRightOverride = 0x202D;
constexpr ushort kPopDirectionalFormatting = 0x202C;

} // namespace

QString leftToRightShown(const QString &text)
{
    const bool turns = std::any_of(text.begin(), text.end(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR: case QChar::DirAL: case QChar::DirAN: case QChar::DirRLE:
        case QChar::DirRLO: case QChar::DirRLI: case QChar::DirFSI:
            return true;
        default:
            return false;
        }
    });
    if (!turns)
        return text;
    return QChar(kLeftToRightOverride) + text + QChar(kPopDirectionalFormatting);
}

QString leftToRightWritten(const QString &shown)
{
    QString written = shown;
    written.remove(QChar(kLeftToRightOverride));
    written.remove(QChar(kPopDirectionalFormatting));
    return written;
}

QSize dpiScaledSize(int w, int h)
{
    // 64 bits keep the product from overflowing. At 144 dpi, 10 becomes 15 and -5 becomes -7;
    // while the dpi is still 0, both sizes come out as 0.
    const qint64 dpi = currentLogicalDpi;
    const auto scale = [dpi](int v) {
        const qint64 s = qint64(v) * dpi / 96; // integer division truncates toward zero
        return int(std::max<qint64>(INT_MIN, std::min<qint64>(INT_MAX, s)));
    };
    return QSize(scale(w), scale(h));
}

QString imageFormatDescription(const QString &format)
{
    const QString f = format.toUpper();
    if (f == QLatin1String("BMP"))
        return QStringLiteral("Windows Bitmap");
    if (f == QLatin1String("GIF"))
        return QStringLiteral("Graphic Interchange Format");
    if (f == QLatin1String("JPG") || f == QLatin1String("JPEG"))
        return QStringLiteral("Joint Photographic Experts Group File");
    if (f == QLatin1String("MNG"))
        return QStringLiteral("Multiple-image Network Graphics File");
    if (f == QLatin1String("PNG"))
        return QStringLiteral("Portable Network Graphics");
    if (f == QLatin1String("PBM"))
        return QStringLiteral("Portable Bitmap");
    if (f == QLatin1String("PGM"))
        return QStringLiteral("Portable Graymap");
    if (f == QLatin1String("PPM"))
        return QStringLiteral("Portable Pixmap");
    if (f == QLatin1String("TIF") || f == QLatin1String("TIFF"))
        return QStringLiteral("Tagged Image File Format");
    if (f == QLatin1String("XBM"))
        return QStringLiteral("X11 Bitmap");
    if (f == QLatin1String("XPM"))
        return QStringLiteral("X11 Pixmap");
    if (f == QLatin1String("SVG"))
        return QStringLiteral("Scalable Vector Graphics");
    // An unknown format has an empty description, and imageFileFilter then starts with the space
    // before its bracket.
    return QString();
}

QString imageFileFilter(const QString &format)
{
    // Both values go into one arg call, so a percent sign in the format is not taken for a
    // placeholder.
    return QStringLiteral("%1 (*.%2)").arg(imageFormatDescription(format), format.toLower());
}

void scaleToIcon(QImage &image)
{
    if (image.isNull())
        return;
    // The aspect ratio is given up so that all icons have equal dimensions and can be compared
    // pixel for pixel.
    image = image.scaled(30, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The image in a 32-bit format whose pixels compare as QRgb values.
static QImage rgbView(const QImage &image)
{
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

QRect imageContentRect(const QImage &image, int margin, QRgb background1, QRgb background2)
{
    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0)
        return QRect(0, 0, w, h);

    // Scanned a band of rows at a time, so that a picture in another format is never
    // held twice in memory.
    const int bandRows = std::max(1, (1 << 22) / std::max(1, image.bytesPerLine()));
    // These start values mean nothing found: the first content pixel replaces left and right
    // through min and max, and top stays negative until then.
    int top = -1, bottom = -1, left = w, right = -1;
    // A band is about 4 MiB: with 4000 bytes to a row it holds 1048 rows. A wider row than that
    // still gets a band of one.
    for (int y0 = 0; y0 < h; y0 += bandRows) {
        const int rows = std::min(bandRows, h - y0);
        // This is a view of the image's own memory, not a copy, so it must not outlive image. The
        // stride is passed because rows may be padded.
        QImage band(image.constScanLine(y0), w, rows, image.bytesPerLine(), image.format());
        if (image.colorCount() > 0) // a view given a table of its own is copied
            band.setColorTable(image.colorTable());
        const QImage scan = rgbView(band);
        for (int i = 0; i < rows; ++i) {
            const QRgb *line = reinterpret_cast<const QRgb *>(scan.constScanLine(i));
            for (int x = 0; x < w; ++x) {
                // The comparison includes alpha, so a transparent pixel is background only if one
                // of the two colours has exactly that value.
                if (line[x] == background1 || line[x] == background2)
                    continue;
                if (top < 0)
                    top = y0 + i;
                // Rows come in ascending order, so the last assignment is the bottom; columns
                // restart on each row and need min and max.
                bottom = y0 + i;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (top < 0) // nothing but background: keep the picture whole
        return QRect(0, 0, w, h);

    const int m = std::max(0, margin);
    top = std::max(0, top - m);
    bottom = std::min(h - 1, bottom + m);
    left = std::max(0, left - m);
    right = std::min(w - 1, right + m);
    // Both corners are inclusive: content in columns 3 to 5 of a 10 pixel wide image with margin 2
    // gives 1 to 7, a width of 7.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect cropImageToContent(QImage &image, int margin, QRgb background1, QRgb background2)
{
    const QRect box = imageContentRect(image, margin, background1, background2);
    if (box != image.rect())
        image = image.copy(box);
    // The box is in the coordinates the image had before cropping.
    return box;
}

unsigned imageDifference(const QImage &a, const QImage &b, unsigned limit)
{
    if (a.isNull() || b.isNull())
        return 1316134912u;
    // Only the bytes both images have are compared, without a check of size or format, so callers
    // should pass images of the same layout, such as two fingerprints.
    const qsizetype n = std::min(a.sizeInBytes(), b.sizeInBytes());
    const uchar *pa = a.constBits();
    const uchar *pb = b.constBits();
    quint64 sum = 0;
    // Stops as soon as the sum reaches limit, so a result of limit or more means only "at least
    // this different". A limit of 0 gives 0 without comparing.
    for (qsizetype i = 0; i < n && sum < limit; ++i) {
        const int d = int(pa[i]) - int(pb[i]);
        sum += quint64(d * d);
    }
    // The last square can add up to 65025 beyond a limit close to UINT_MAX, hence the clamp.
    return sum > UINT_MAX ? UINT_MAX : unsigned(sum);
}

QImage matchFingerprint(const QImage &picture)
{
    if (picture.isNull())
        return QImage();
    QImage source = picture;
    source.setDevicePixelRatio(1); // drawn pixel for pixel
    QImage flat(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (flat.isNull())
        return QImage();
    flat.fill(Qt::white);
    {
        // The inner block ends the painter before flat is cropped and replaced.
        QPainter painter(&flat);
        painter.drawImage(0, 0, source);
    }
    // The margin around the drawing differs with the command and the resolution it was
    // made at (and a copy may be padded with white rows): only the drawing is compared.
    cropImageToContent(flat, 0, 0xFFFFFFFFu, 0xFFFFFFFFu);
    scaleToIcon(flat);
    // imageDifference compares raw bytes, so the format is fixed here whatever the scaling
    // returned.
    return flat.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int padImageToPointRows(QImage &image, int dpi)
{
    if (image.isNull())
        return 0;
    // Below 72 dpi a point still keeps one row, so nothing divides by zero.
    const int rowsPerPoint = std::max(1, dpi / 72);

    const QImage scan = rgbView(image);
    // Without a marker pixel, row 1 serves as the marker.
    int marker = 1;
    bool found = false;
    // Searched column by column: the leftmost column with a marker wins, and its topmost marker
    // counts. The marker is opaque white with blue lowered by one.
    for (int x = 0; x < scan.width() && !found; ++x)
        for (int y = 0; y < scan.height(); ++y)
            if (scan.pixel(x, y) == 0xFFFFFFFEu) {
                marker = y;
                found = true;
                break;
            }

    // At 300 dpi a point has 4 rows. With height 103 and the marker at row 90 the tail is 13, so 3
    // rows are added and the result is -4.
    int tail = std::max(0, image.height() - marker);
    const int missing = tail % rowsPerPoint == 0 ? 0 : rowsPerPoint - tail % rowsPerPoint;
    if (missing > 0) {
        const int oldHeight = image.height();
        // Palette images are padded from the 32-bit copy, since QPainter cannot paint on Indexed8
        // and a palette need not contain white; the caller's image changes format with it.
        QImage padded = (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
                         || image.format() == QImage::Format_MonoLSB)
                ? scan.copy(0, 0, image.width(), oldHeight + missing)
                : image.copy(0, 0, image.width(), oldHeight + missing);
        QPainter painter(&padded);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // copy leaves the rows beyond the old image zeroed, so they have to be painted white.
        painter.fillRect(QRect(0, oldHeight, padded.width(), missing), QColor(0xFF, 0xFF, 0xFF, 0xFF));
        painter.end();
        image = padded;
        tail += missing;
    }
    return -(tail / rowsPerPoint);
}

// An absolute folder from the first environment variable that names one, else the
// fallback; always ends in "/".
static QString folderFromEnvironment(const char *first, const char *second, const QString &fallback)
{
    QString folder;
    for (const char *name : {first, second}) {
        const QString value = qEnvironmentVariable(name);
        // An empty or relative value is passed over, and the next variable gets its turn.
        if (!value.isEmpty() && QDir::isAbsolutePath(value)) {
            folder = value;
            break;
        }
    }
    if (folder.isEmpty())
        folder = fallback;
    // Separators are converted before the ending is tested, so a trailing backslash on Windows
    // does not gain a second slash.
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString tempFolderPath()
{
    return folderFromEnvironment("TMPDIR", "TEMP", QDir::tempPath());
}

QString userProfileFolder()
{
    return folderFromEnvironment("USERPROFILE", "HOME", QDir::homePath());
}

QString explorerFolderFor(const QString &path)
{
    const QFileInfo info(path);
    // A path that does not exist is treated like a file and gives its parent folder.
    if (info.isDir())
        return info.absoluteFilePath();
    return info.absolutePath();
}

void showInExplorer(const QString &path)
{
    // The desktop opens the folder; no program path or shell is involved.
    QDesktopServices::openUrl(QUrl::fromLocalFile(explorerFolderFor(path)));
}

QString versionString()
{
    // The middle number is padded to three digits, giving "3.007.1".
    return QStringLiteral("%1.%2.%3").arg(3).arg(7, 3, 10, QLatin1Char('0')).arg(1);
}
