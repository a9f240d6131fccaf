#ifndef TABULONVALUE_H
#define TABULONVALUE_H

#include "tbnnumeric.h"

#include <QString>
#include <QtGlobal>

// The user's choice of a column's type, and the type in effect.
enum TbnColumnType : int {
    TbnColumnAuto = 0,      // detect the type from the cells (only as the user's choice)
    TbnColumnData = 1,      // numeric data
    TbnColumnLabel = 2,     // text labels (category names)
    TbnColumnGroup = 3,     // class intervals, two numbers joined by "-"
    TbnColumnFormula = 4,   // computed by the column's formula
    TbnColumnFrequency = 5, // frequencies of the column on its left
};

// The low seven bits of a cell's kind byte.
enum TbnCellKind : quint8 {
    TbnCellNormal = 1,
    TbnCellHighlighted = 2,
    TbnCellMasked = 3,
};

constexpr quint8 TbnCellKindMask = 0x7F; // the TbnCellKind part of a kind byte
constexpr quint8 TbnCellKindFlag = 0x80; // carried along whenever the kind changes

// A kind byte that takes the low seven bits of newKind and keeps the top bit of current.
constexpr quint8 tbnMergeKind(quint8 current, quint8 newKind)
{
    return quint8((current & TbnCellKindFlag) | (newKind & TbnCellKindMask));
}

// The text of a number in a cell or a statistic: 8 decimals, and as many more as a
// number below 0.0001 needs to show 8 significant digits (10^-9 reads 0.000000001,
// not 0), so that a small result never shows, or is read back, as 0.
QString tbnValueText(double x);

// One datum of a statistics page without its position: the typed text, the number or
// class interval read from it, its weight in the statistics and its kind.
struct TabulonValue
{
    double value = Tbn_MISSING_VALUE; // the number; the lower bound of a class interval
    double upper = Tbn_MISSING_VALUE; // the upper bound; equal to value for a plain number
    QString text;                     // as typed, or as rebuilt from the numbers
    double frequency = 0;             // how many times the value counts; 0 leaves it out
    quint8 kind = TbnCellNormal;      // TbnCellKind in the low seven bits, plus the flag bit

    // True when upper differs from value and is not missing.
    bool isInterval() const;
    // Writes text from value and upper (8 decimals; "lower-upper" for an interval).
    void rebuildText();
    // Sets value, upper and frequency (1) from a typed text; text itself is untouched.
    void parseText(const QString &t);
    // Sets text to t and frequency from it (0 when unreadable or the cell is masked).
    void parseFrequency(const QString &t);
    // Classifies text: -1 empty, 1 the number held in value, 2 not a number,
    // 3 a class interval, 5 another number.
    int textKind() const;
};

// Index of the dash that joins the two bounds of a class interval in t ("10-20",
// "-5-5", "1E-5-2E-5"), or -1 when t has none: neither a leading minus sign nor an
// exponent's sign joins two numbers.
int tbnIntervalDash(const QString &t);

// A datum the user masked out of the statistics.
inline bool tbnIsMasked(const TabulonValue &v)
{
    return (v.kind & TbnCellKindMask) == TbnCellMasked;
}

// A cell of a column: a value and its data-table row (-1 for no row).
struct TabulonCell : TabulonValue
{
    int row = -1;

    // Copies value, upper, text and frequency, takes the low seven bits of the kind
    // and keeps this cell's flag bit and row.
    void assignValue(const TabulonValue &v);
};
// Every field moves with its bytes (QString does), so a column's cell vector grows and
// inserts by moving memory, not by copying cell after cell.
Q_DECLARE_TYPEINFO(TabulonCell, Q_MOVABLE_TYPE);

#endif
