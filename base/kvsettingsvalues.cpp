/*
 * Turns pens, brushes, colours and fonts into one-line texts and back, and draws typed values out
 * of settings variants. A reader given a settings object looks the key up and hands the variant to
 * its overload on QVariant; for a pen, brush, colour or font, that one takes the string through
 * textOf and gives it to the matching parser. Writing goes the other way, from the text builder to
 * KvSettings::setValue. Both directions share the name tables, so a name written is a name that
 * reads. A parser fills local objects and assigns its output last, so when it returns false the
 * caller's object is unchanged.
 */
#include "kvsettingsvalues.h"

#include "kvstreamcheck.h"
#include "tbnstoredsizes.h"
#include "tbnnumeric.h"

#include <QStringList>
#include <QVariant>

#include <cmath>

namespace KvSettingsValue {

namespace {

// The most dash lengths a pen text may list; a longer list refuses the whole pen. The limit is
// even, so the length added to an odd list cannot pass it: 63 become 64.
constexpr int kMaxDashes = 64;

// One row of a table that pairs a Qt enumerator with its name in the settings file.
template <typename T>
struct Named
{
    const char *name;
    T value;
};

// These names are the stored format: after a rename, texts already in settings files no longer
// parse and the caller's default is taken instead.
const Named<Qt::PenStyle> kPenStyles[] = {
    {"none", Qt::NoPen}, {"solid", Qt::SolidLine}, {"dash", Qt::DashLine}, {"dot", Qt::DotLine},
    {"dashdot", Qt::DashDotLine}, {"dashdotdot", Qt::DashDotDotLine}, {"custom", Qt::CustomDashLine}};
const Named<Qt::PenCapStyle> kCaps[] = {{"flat", Qt::FlatCap}, {"square", Qt::SquareCap}, {"round", Qt::RoundCap}};
const Named<Qt::PenJoinStyle> kJoins[] = {
    {"miter", Qt::MiterJoin}, {"bevel", Qt::BevelJoin}, {"round", Qt::RoundJoin}, {"svgmiter", Qt::SvgMiterJoin}};
const Named<Qt::BrushStyle> kBrushStyles[] = {
    {"none", Qt::NoBrush}, {"solid", Qt::SolidPattern}, {"dense1", Qt::Dense1Pattern},
    {"dense2", Qt::Dense2Pattern}, {"dense3", Qt::Dense3Pattern}, {"dense4", Qt::Dense4Pattern},
    {"dense5", Qt::Dense5Pattern}, {"dense6", Qt::Dense6Pattern}, {"dense7", Qt::Dense7Pattern},
    {"hor", Qt::HorPattern}, {"ver", Qt::VerPattern}, {"cross", Qt::CrossPattern},
    {"bdiag", Qt::BDiagPattern}, {"fdiag", Qt::FDiagPattern}, {"diagcross", Qt::DiagCrossPattern}};

// The fallback must itself be a name in the table, or the text written could not be read back. It
// serves values without a row, such as a gradient or texture brush style.
template <typename T, size_t N>
QString nameOf(const Named<T> (&table)[N], T value, const char *fallback)
{
    for (const Named<T> &n : table)
        if (n.value == value)
            return QLatin1String(n.name);
    return QLatin1String(fallback);
}

// Spaces around the name are ignored but case counts: " dash " matches, "Dash" does not. Without a
// match, value is not touched.
template <typename T, size_t N>
bool valueOf(const Named<T> (&table)[N], const QStringRef &name, T &value)
{
    for (const Named<T> &n : table) {
        if (name.trimmed() == QLatin1String(n.name)) {
            value = n.value;
            return true;
        }
    }
    return false;
}

// Fifteen significant digits keep a decimal such as 0.1 as "0.1", without the binary rounding tail
// that 17 digits would show. QString::number writes a '.' whatever the locale, so the file reads
// the same under another one.
QString number(double v)
{
    return QString::number(v, 'g', 15);
}

// The fields of the texts are read where they stand (QStringRef), without a copy of each.
bool finiteNumber(const QStringRef &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// A length with its unit ("1.5pt"), without the unit.
bool lengthIn(const QStringRef &text, const char *unit, double &value)
{
    const QStringRef t = text.trimmed();
    return t.endsWith(QLatin1String(unit)) && finiteNumber(t.left(t.size() - int(qstrlen(unit))), value);
}

// The text a settings value holds, when it holds a text at all.
bool textOf(const QVariant &v, QString &text)
{
    // The type is tested rather than converted: an unquoted text with commas comes out of an INI
    // file as a string list, and is no text here.
    if (v.userType() != QMetaType::QString)
        return false;
    text = v.toString();
    return text.size() <= TbnMaxSettingsValueText;
}

// Takes whatever QColor can name, so "red" reads as well as "#ff0000". The length cap keeps long
// texts from Qt's name lookup.
bool colorIn(const QStringRef &text, QColor &color)
{
    const QStringRef t = text.trimmed();
    if (t.isEmpty() || t.size() > 64)
        return false;
    QColor read;
    read.setNamedColor(QStringView(t));
    if (!read.isValid())
        return false;
    color = read;
    return true;
}

// Bool is left out on purpose: readBool and readString handle it themselves, while readInt and
// readDouble give 0 for it.
bool isNumberType(int type)
{
    return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
            || type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Float;
}

} // namespace

// Gives five fields, and a sixth and seventh only for a custom pattern; penFromText relies on
// these counts. Whatever else a pen holds is not stored and comes back as in a default KvPen.
QString penText(const KvPen &pen)
{
    QStringList fields;
    fields << number(pen.widthPoints()) + QStringLiteral("pt")
           << nameOf(kPenStyles, pen.style(), "solid") << nameOf(kCaps, pen.capStyle(), "square")
           << nameOf(kJoins, pen.joinStyle(), "bevel") << colorText(pen.color());
    if (pen.style() == Qt::CustomDashLine) {
        QStringList dashes;
        for (qreal d : pen.dashPattern())
            dashes << number(d);
        fields << dashes.join(QLatin1Char(' '));
        if (pen.dashOffset() != 0)
            fields << number(pen.dashOffset());
    }
    return fields.join(QLatin1Char(';'));
}

bool penFromText(const QString &text, KvPen &pen)
{
    if (text.size() > TbnMaxSettingsValueText)
        return false;
    const QVector<QStringRef> f = text.splitRef(QLatin1Char(';'));
    if (f.size() < 5 || f.size() > 7)
        return false;
    double points = 0;
    // Left unset here: the chain of tests below returns unless each valueOf has filled its
    // variable.
    Qt::PenStyle style;
    Qt::PenCapStyle cap;
    Qt::PenJoinStyle join;
    QColor color;
    if (!lengthIn(f.at(0), "pt", points) || !valueOf(kPenStyles, f.at(1), style)
        || !valueOf(kCaps, f.at(2), cap) || !valueOf(kJoins, f.at(3), join) || !colorIn(f.at(4), color))
        return false;
    QVector<qreal> dashes;
    double offset = 0;
    if (style == Qt::CustomDashLine) {
        if (f.size() < 6)
            return false;
        const QVector<QStringRef> parts = f.at(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.size() > kMaxDashes)
            return false;
        for (const QStringRef &p : parts) {
            double d = 0;
            if (!finiteNumber(p, d))
                return false;
            dashes << d;
        }
        if (dashes.size() % 2 == 1)
            dashes << 1; // as Qt completes an odd pattern
        if (f.size() == 7 && !finiteNumber(f.at(6), offset))
            return false;
    } else if (f.size() > 5) {
        // Dash fields belong to the custom style alone, so "1pt;solid;flat;miter;#ff0000;4 2" is
        // refused whole.
        return false;
    }
    KvPen read;
    read.setColor(color);
    read.setCapStyle(cap);
    read.setJoinStyle(join);
    // setStyle is not called for a custom pattern: as in QPen, setting the dash pattern makes the
    // style custom.
    if (style == Qt::CustomDashLine) {
        read.setDashPattern(dashes);
        read.setDashOffset(offset);
    } else {
        read.setStyle(style);
    }
    read.setWidthPoints(boundPenPoints(points));
    // Takes the width and resolution from the pen itself, so the width has to be set before this
    // call.
    boundPen(read, read.widthPoints(), read.resolution());
    pen = read;
    return true;
}

// A gradient or texture brush has no row in the table and is stored as "solid" with the brush's
// colour.
QString brushText(const QBrush &brush)
{
    return nameOf(kBrushStyles, brush.style(), "solid") + QLatin1Char(';') + colorText(brush.color());
}

bool brushFromText(const QString &text, QBrush &brush)
{
    const QVector<QStringRef> f = text.splitRef(QLatin1Char(';'));
    Qt::BrushStyle style;
    QColor color;
    if (f.size() != 2 || !valueOf(kBrushStyles, f.at(0), style) || !colorIn(f.at(1), color))
        return false;
    brush = QBrush(color, style);
    return true;
}

// An invalid colour is stored as black, so the text always parses. The conversion to RGB comes
// first because the text holds RGB parts, whatever model the colour was set in.
QString colorText(const QColor &color)
{
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::black);
    return rgb.name(rgb.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

bool colorFromText(const QString &text, QColor &color)
{
    return colorIn(QStringRef(&text), color);
}

QString fontText(const QFont &font)
{
    QStringList styles;
    if (font.italic())
        styles << QStringLiteral("italic");
    if (font.underline())
        styles << QStringLiteral("underline");
    if (font.strikeOut())
        styles << QStringLiteral("strikeout");
    // A QFont has either a pixel size or a point size and reports -1 for the other, so the test
    // picks the one that was set.
    const QString size = font.pixelSize() > 0 ? QString::number(font.pixelSize()) + QStringLiteral("px")
                                              : number(font.pointSizeF()) + QStringLiteral("pt");
    QString family = font.family();
    // A ';' in the family name would add a field, and fontFromText accepts exactly four.
    family.remove(QLatin1Char(';'));
    return QStringList{family, size, QString::number(font.weight()), styles.join(QLatin1Char(' '))}
            .join(QLatin1Char(';'));
}

bool fontFromText(const QString &text, const QFont &previous, QFont &font)
{
    if (text.size() > TbnMaxSettingsValueText)
        return false;
    const QVector<QStringRef> f = text.splitRef(QLatin1Char(';'));
    if (f.size() != 4 || f.at(0).trimmed().isEmpty())
        return false;
    // Starting from previous supplies the size when the stored one is unusable, and the font
    // properties the text has no field for.
    QFont read(previous);
    read.setFamily(f.at(0).trimmed().toString());
    double points = 0;
    bool ok = false;
    const QStringRef size = f.at(1).trimmed();
    // A size that cannot be used leaves previous's.
    if (size.endsWith(QLatin1String("px"))) {
        const int pixels = size.left(size.size() - 2).toInt(&ok);
        // Text that is no number refuses the font, while a number of 0 or below only keeps
        // previous's size: "abcpx" fails, "0px" does not.
        if (!ok)
            return false;
        if (pixels > 0)
            read.setPixelSize(pixels);
    } else if (lengthIn(size, "pt", points)) {
        // A pixel size clears the points and points clear the pixel size (QFont ignores
        // points equal to those it has, so the pixel size goes first).
        if (points > 0) {
            read.setPixelSize(1);
            read.setPointSizeF(points);
        }
    } else {
        return false;
    }
    const int weight = f.at(2).trimmed().toInt(&ok);
    if (!ok)
        return false;
    // Qt 5 weights run from 0 to 99, so a stored 150 becomes 99.
    read.setWeight(qBound(0, weight, 99));
    // The text names only the styles that are on, so those inherited from previous must be cleared
    // first. An unknown word in the list refuses the whole font.
    read.setItalic(false);
    read.setUnderline(false);
    read.setStrikeOut(false);
    for (const QStringRef &style : f.at(3).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (style == QLatin1String("italic"))
            read.setItalic(true);
        else if (style == QLatin1String("underline"))
            read.setUnderline(true);
        else if (style == QLatin1String("strikeout"))
            read.setStrikeOut(true);
        else
            return false;
    }
    font = boundFont(read, previous);
    return true;
}

// Numbers are compared as text, so 1 and 0 count as true and false, and 2 gives missing, as do an
// absent key and a list. Case is ignored in texts.
bool readBool(const QVariant &v, bool missing)
{
    if (v.userType() == QMetaType::Bool)
        return v.toBool();
    if (v.userType() != QMetaType::QString && !isNumberType(v.userType()))
        return missing;
    const QString t = v.toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return missing;
}

// Only an absent key gives missing. A text must be a whole integer within int's range: "12" reads
// as 12, but "12.5" and "3000000000" read as 0.
int readInt(const QVariant &v, int missing)
{
    if (!v.isValid())
        return missing;
    if (v.userType() == QMetaType::Int)
        return v.toInt();
    if (isNumberType(v.userType()))
        return tbnTruncToInt(v.toDouble());
    if (v.userType() != QMetaType::QString)
        return 0;
    bool ok = false;
    const int read = v.toString().trimmed().toInt(&ok);
    return ok ? read : 0;
}

double readDouble(const QVariant &v, double missing)
{
    if (!v.isValid())
        return missing;
    double read = 0;
    if (isNumberType(v.userType())) {
        read = v.toDouble();
    } else {
        if (v.userType() != QMetaType::QString)
            return 0;
        const QString text = v.toString();
        if (!finiteNumber(QStringRef(&text), read))
            return 0;
    }
    // A variant that already holds a double skips finiteNumber, so infinity and NaN are caught
    // here.
    return std::isfinite(read) ? read : 0;
}

// Numbers and bools are accepted in their text form; a list or an absent key gives missing. The
// length is cut, not refused, unlike the pen, brush, colour and font texts.
QString readString(const QVariant &v, const QString &missing)
{
    if (v.userType() != QMetaType::QString && !isNumberType(v.userType()) && v.userType() != QMetaType::Bool)
        return missing;
    QString text = v.toString();
    boundStoredText(text);
    return text;
}

KvPen readPen(const QVariant &v, const KvPen &missing)
{
    QString text;
    KvPen pen;
    // textOf must run first, as it fills the text that the parser reads; && keeps that order.
    return textOf(v, text) && penFromText(text, pen) ? pen : missing;
}

QBrush readBrush(const QVariant &v, const QBrush &missing)
{
    QString text;
    QBrush brush;
    return textOf(v, text) && brushFromText(text, brush) ? brush : missing;
}

QColor readColor(const QVariant &v, const QColor &missing)
{
    QString text;
    QColor color;
    return textOf(v, text) && colorFromText(text, color) ? color : missing;
}

// missing serves twice: as the result when the text is refused, and as the source of the size when
// only that is unusable. "Arial;0pt;50;" with a 10pt missing gives Arial at 10pt.
QFont readFont(const QVariant &v, const QFont &missing)
{
    QString text;
    QFont font;
    return textOf(v, text) && fontFromText(text, missing, font) ? font : missing;
}

// No default is passed to value(), so an absent key arrives as an invalid QVariant and the
// overload above can tell it from a bad value. The key is relative to the settings object's
// current group. The overloads below work the same way.
bool readBool(const QSettings &s, const QString &key, bool missing)
{
    return readBool(s.value(key), missing);
}

int readInt(const QSettings &s, const QString &key, int missing)
{
    return readInt(s.value(key), missing);
}

double readDouble(const QSettings &s, const QString &key, double missing)
{
    return readDouble(s.value(key), missing);
}

QString readString(const QSettings &s, const QString &key, const QString &missing)
{
    return readString(s.value(key), missing);
}

KvPen readPen(const QSettings &s, const QString &key, const KvPen &missing)
{
    return readPen(s.value(key), missing);
}

QBrush readBrush(const QSettings &s, const QString &key, const QBrush &missing)
{
    return readBrush(s.value(key), missing);
}

QColor readColor(const QSettings &s, const QString &key, const QColor &missing)
{
    return readColor(s.value(key), missing);
}

QFont readFont(const QSettings &s, const QString &key, const QFont &missing)
{
    return readFont(s.value(key), missing);
}

// The parameter has to be a KvSettings: its setValue hides QSettings's, which is not virtual, so a
// call through a QSettings reference would not make the kept settings be read again. The same
// holds for the other writers.
void writePen(KvSettings &s, const QString &key, const KvPen &pen)
{
    s.setValue(key, penText(pen));
}

void writeBrush(KvSettings &s, const QString &key, const QBrush &brush)
{
    s.setValue(key, brushText(brush));
}

void writeColor(KvSettings &s, const QString &key, const QColor &color)
{
    s.setValue(key, colorText(color));
}

void writeFont(KvSettings &s, const QString &key, const QFont &font)
{
    s.setValue(key, fontText(font));
}

} // namespace KvSettingsValue
