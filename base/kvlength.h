#ifndef KVLENGTH_H
#define KVLENGTH_H

#include <QString>

// A typed length with an optional unit ("2.5cm", "5mm", "10pt", "1in", "1\"", "7"),
// held in hundredths of a millimetre.
class KvLength
{
public:
    enum Unit { Millimetre = 1, Centimetre = 2, Point = 3, Inch = 4 };

    static constexpr double PerMillimetre = 100.0;
    static constexpr double PerCentimetre = 1000.0;
    static constexpr double PerPoint = 35.2777777777;
    static constexpr double PerInch = 2540.0;

    KvLength() = default;

    // Reads a length; a text without a known unit is read in the default unit.
    // An unreadable number gives the missing value times the unit's factor.
    void setText(const QString &text);
    double toPoints() const { return value / PerPoint; }

    double value = 0;     // hundredths of a millimetre
    int unit = Millimetre;  // the unit found in the last text
    int defaultUnit = Millimetre;
};

#endif
