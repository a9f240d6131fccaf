#ifndef KVOPTIONFIELDS_H
#define KVOPTIONFIELDS_H

// Each option record lists its fields once, in a table of rows: the settings key, the
// member, the value the preset gives, the value a read takes when the key is absent and
// the bounds a value is brought into. The presets, the settings writer and reader and the
// bounding all walk that table in order, so a new settings field is one new row.
//
// The document stream layouts are not here: the file format fixes their order and
// widths, and each record writes them out field by field.
//
//     using GridRow = KvOptionFields::Field<KvOptionGridFields>;
//     static const std::vector<GridRow> rows = {
//         //   key          member                         preset  missing  bounds
//         GridRow("PolarRays", &KvOptionGridFields::PolarRays, 24,     24,      0, 72),
//         ...
//     };

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <vector>

#include "kvpen.h"
#include "kvsettings.h"
#include "kvsettingsvalues.h"
#include "kvutilities.h"
#include "tbnnumeric.h"

namespace KvOptionFields {

// A value of a row: what a preset gives, or what an absent key reads as. A default Value
// is Kept: the preset leaves the field as it was, or an absent key keeps the value the
// field held before the read.
struct Value
{
    Value() = default;
    Value(bool v) : given(true), value(v) {}
    Value(int v) : given(true), value(v) {}
    Value(double v) : given(true), value(v) {}
    Value(const char *v) : given(true), value(QString::fromUtf8(v)) {}
    Value(const QString &v) : given(true), value(v) {}
    Value(const QColor &v) : given(true), value(QVariant::fromValue(v)) {}
    Value(Qt::GlobalColor v) : Value(QColor(v)) {}
    Value(const QFont &v) : given(true), value(QVariant::fromValue(v)) {}
    Value(const QBrush &v) : given(true), value(QVariant::fromValue(v)) {}
    Value(const KvPen &v) : given(true), pen(v) {}

    bool given = false;
    QVariant value;
    KvPen pen;
};

inline const Value Kept;

enum class Kind { Flag, Number, Real, Text, Colour, Font, Pen, Brush };

// One field of a record: a row of its table. Exactly one member pointer is set, the
// one of kind; the constructor for the member's type sets it.
template <typename Record>
struct Field
{
    // k: the settings key, nullptr when the settings do not keep the field; p: the preset
    // value; miss: the value of an absent key; low and high: the bounds of a number (none
    // when low is above high).
    Field(const char *k, bool Record::*m, Value p, Value miss) : Field(Kind::Flag, k, p, miss) { flag = m; }
    Field(const char *k, int Record::*m, Value p, Value miss, double low = 1, double high = 0)
        : Field(Kind::Number, k, p, miss, low, high) { number = m; }
    Field(const char *k, double Record::*m, Value p, Value miss, double low = 1, double high = 0)
        : Field(Kind::Real, k, p, miss, low, high) { real = m; }
    Field(const char *k, QString Record::*m, Value p, Value miss) : Field(Kind::Text, k, p, miss) { text = m; }
    Field(const char *k, QColor Record::*m, Value p, Value miss) : Field(Kind::Colour, k, p, miss) { colour = m; }
    Field(const char *k, QFont Record::*m, Value p, Value miss) : Field(Kind::Font, k, p, miss) { font = m; }
    Field(const char *k, KvPen Record::*m, Value p, Value miss) : Field(Kind::Pen, k, p, miss) { pen = m; }
    Field(const char *k, QBrush Record::*m, Value p, Value miss) : Field(Kind::Brush, k, p, miss) { brush = m; }

    Kind kind;
    const char *key;
    QString name; // the key as a text
    bool Record::*flag = nullptr;
    int Record::*number = nullptr;
    double Record::*real = nullptr;
    QString Record::*text = nullptr;
    QColor Record::*colour = nullptr;
    QFont Record::*font = nullptr;
    KvPen Record::*pen = nullptr;
    QBrush Record::*brush = nullptr;

    Value preset;     // what setDefaults (or the record's one preset) gives
    Value kindPreset; // what the lighter setKindDefaults gives, where the record has one
    Value missing;    // what a read gives for an absent key
    bool bounded;
    double low, high;
    bool wholeOnRead = false; // a real written as is, read back cut to a whole number

    // The lighter preset gives the value of the full one, or a value of its own.
    Field &inKindPreset()
    {
        kindPreset = preset;
        return *this;
    }
    Field &kindValue(const Value &v)
    {
        kindPreset = v;
        return *this;
    }
    Field &readAsWhole()
    {
        wholeOnRead = true;
        return *this;
    }

private:
    Field(Kind kind, const char *key, const Value &preset, const Value &missing, double low = 1, double high = 0)
        : kind(kind), key(key), name(key ? QString::fromLatin1(key) : QString()), preset(preset), missing(missing), bounded(low <= high), low(low), high(high)
    {
    }
};

// Gives the field the value v (which is given).
template <typename R>
void assign(R &r, const Field<R> &f, const Value &v)
{
    switch (f.kind) {
    case Kind::Flag:
        r.*f.flag = v.value.toBool();
        break;
    case Kind::Number:
        r.*f.number = v.value.toInt();
        break;
    case Kind::Real:
        r.*f.real = v.value.toDouble();
        break;
    case Kind::Text:
        r.*f.text = v.value.toString();
        break;
    case Kind::Colour:
        r.*f.colour = qvariant_cast<QColor>(v.value);
        break;
    case Kind::Font:
        r.*f.font = qvariant_cast<QFont>(v.value);
        break;
    case Kind::Pen:
        r.*f.pen = v.pen;
        break;
    case Kind::Brush:
        r.*f.brush = qvariant_cast<QBrush>(v.value);
        break;
    }
}

enum class Preset { Full, Kind };

// Every field the preset gives a value; the others keep theirs.
template <typename R>
void applyPreset(R &r, const std::vector<Field<R>> &fields, Preset which = Preset::Full)
{
    for (const Field<R> &f : fields) {
        const Value &v = which == Preset::Full ? f.preset : f.kindPreset;
        if (v.given)
            assign(r, f, v);
    }
}

// Brings every bounded field into its bounds.
template <typename R>
void bound(R &r, const std::vector<Field<R>> &fields)
{
    for (const Field<R> &f : fields) {
        if (!f.bounded)
            continue;
        if (f.kind == Kind::Number)
            r.*f.number = boundInt(r.*f.number, int(f.low), int(f.high));
        else if (f.kind == Kind::Real)
            r.*f.real = boundReal(r.*f.real, f.low, f.high);
    }
}

// Brings the one field into the bounds of its row (for readers of blocks that hold only
// some of the bounded fields).
template <typename R>
void boundField(R &r, const std::vector<Field<R>> &fields, double R::*member)
{
    for (const Field<R> &f : fields)
        if (f.bounded && f.real == member)
            r.*member = boundReal(r.*member, f.low, f.high);
}

// Writes every keyed field into the settings' current group, through the program's
// settings object (whose writes tell the kept settings to read again). Pens, brushes,
// colours and fonts go in as the texts of KvSettingsValue.
template <typename R>
void writeSettings(KvSettings &s, const R &r, const std::vector<Field<R>> &fields)
{
    for (const Field<R> &f : fields) {
        if (!f.key)
            continue;
        const QString &key = f.name;
        switch (f.kind) {
        case Kind::Flag:
            s.setValue(key, r.*f.flag);
            break;
        case Kind::Number:
            s.setValue(key, r.*f.number);
            break;
        case Kind::Real:
            s.setValue(key, r.*f.real);
            break;
        case Kind::Text:
            s.setValue(key, r.*f.text);
            break;
        case Kind::Colour:
            KvSettingsValue::writeColor(s, key, r.*f.colour);
            break;
        case Kind::Font:
            KvSettingsValue::writeFont(s, key, r.*f.font);
            break;
        case Kind::Pen:
            KvSettingsValue::writePen(s, key, r.*f.pen);
            break;
        case Kind::Brush:
            KvSettingsValue::writeBrush(s, key, r.*f.brush);
            break;
        }
    }
}

// Reads every keyed field of group through the checked readers of KvSettingsValue; an
// absent key (or a value that does not read) gives the row's missing value, or leaves the
// field as it was when that is Kept. No bounds are applied.
template <typename R>
void readSettings(const KvSettingsReader &s, const QString &group, R &r, const std::vector<Field<R>> &fields)
{
    namespace V = KvSettingsValue;
    for (const Field<R> &f : fields) {
        if (!f.key)
            continue;
        const QVariant v = s.value(group, f.name);
        const Value &m = f.missing;
        switch (f.kind) {
        case Kind::Flag:
            r.*f.flag = V::readBool(v, m.given ? m.value.toBool() : r.*f.flag);
            break;
        case Kind::Number:
            r.*f.number = V::readInt(v, m.given ? m.value.toInt() : r.*f.number);
            break;
        case Kind::Real: {
            const double d = V::readDouble(v, m.given ? m.value.toDouble() : r.*f.real);
            r.*f.real = f.wholeOnRead ? tbnTruncToInt(d) : d;
            break;
        }
        case Kind::Text:
            r.*f.text = V::readString(v, m.given ? m.value.toString() : r.*f.text);
            break;
        case Kind::Colour:
            r.*f.colour = V::readColor(v, m.given ? qvariant_cast<QColor>(m.value) : r.*f.colour);
            break;
        case Kind::Font:
            r.*f.font = V::readFont(v, m.given ? qvariant_cast<QFont>(m.value) : r.*f.font);
            break;
        case Kind::Pen:
            r.*f.pen = V::readPen(v, m.given ? m.pen : r.*f.pen);
            break;
        case Kind::Brush:
            r.*f.brush = V::readBrush(v, m.given ? qvariant_cast<QBrush>(m.value) : r.*f.brush);
            break;
        }
    }
}

// Writes the fields into group of the settings given (written to the file when those
// are synced).
template <typename R>
void writeGroup(KvSettings &s, const QString &group, const R &r, const std::vector<Field<R>> &fields)
{
    s.beginGroup(group);
    writeSettings(s, r, fields);
    s.endGroup();
}

// The program's settings: writes the fields into group and syncs the file.
template <typename R>
void writeGroup(const QString &group, const R &r, const std::vector<Field<R>> &fields)
{
    KvSettings s;
    writeGroup(s, group, r, fields);
    s.sync();
}


} // namespace KvOptionFields

#endif
