#ifndef KVEXACTVALUE_H
#define KVEXACTVALUE_H

#include <QString>
#include <QtGlobal>

// The factors an exact value may carry, each present or absent. The named
// constants a, b, c, d and m have no value of their own: they count as 1.
struct KvExactFactors
{
    bool pi = false;
    bool e = false;
    bool a = false;
    bool b = false;
    bool c = false;
    bool d = false;
    bool m = false;
};

// 2 for an exact text (integer or fraction, optionally times the factors), 1 for a
// decimal number, 0 for anything else.
int classifyExactValue(const QString &text);

// The exact text of numerator/denominator times the factors: "2pi/3", "-e", "1/2".
QString formatExactValue(qint64 numerator, qint64 denominator, const KvExactFactors &factors);

// The value of an exact or decimal text; unreadable parts read as 0.
double parseExactValue(const QString &text);

// Divides out the common primes of a fraction (a zero denominator is left as it is).
void reduceFraction(qint64 &numerator, qint64 &denominator);
void reduceFraction(int &numerator, int &denominator);

// A number held as text so that multiples of "pi/6" stay "pi/3", "pi/2", ...;
// optionally shown as a time of day, the value counting hours.
struct KvExactValue
{
    KvExactValue() = default;
    explicit KvExactValue(const QString &t) : text(t) {}

    QString text;
    bool isTime = false;      // show as a time of day
    bool is24Hour = false;    // 24-hour clock instead of 12-hour
    bool showSeconds = false; // append the seconds

    // Replaces text by text + other, exactly where both are exact with the same pi
    // and e factors. False (and an empty text) when either is not a number.
    bool add(const QString &other);
    // Replaces text by text × factor. False (and an empty text) when it is not a number.
    bool multiply(int factor);
    // The text itself, or the time of day it stands for.
    QString displayText() const;
};

#endif
