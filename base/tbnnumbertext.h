#ifndef TBNNUMBERTEXT_H
#define TBNNUMBERTEXT_H

#include <QChar>
#include <QString>

// The system's decimal point and the separator between the arguments of a formula
// or the items of a list. Every construction reads the system locale again.
struct KvLocaleSeparators
{
    KvLocaleSeparators();

    QChar decimalPoint;  // the system locale's decimal point
    QChar listSeparator; // "," when the decimal point is ".", otherwise ";"
};

// The short text of a number: fixed notation with the locale's decimal point and
// the given count of decimals (-1 means 6), no group separators, trailing zeros
// after the decimal point and then a trailing decimal point removed, "-0" as "0".
// The digits are 0-9 and the minus sign "-" in every locale, so that the text reads
// back as the same number wherever it goes (a document, the settings, another
// machine), whatever digits and signs that locale shows of its own.
QString formatNumber(double value, int decimals = -1);

// A number whose digits in full would be too many to read: a mantissa of at most
// `significant` significant digits (the locale's decimal point, trailing zeros
// removed) and a capital "E" with the power of ten, as a cell reads it back:
// "2.5E300", "-1E-12". Zero, infinities and NaN are written as formatNumber writes them.
QString formatScientific(double value, int significant);

// The text with every decimal digit of any script (Arabic-Indic, Persian, ...) as
// 0-9, the Arabic decimal separator as ".", the Arabic thousands separator removed
// and the minus sign U+2212 as "-": the number texts other locales write, and that
// earlier releases wrote in them, read as the plain ones. Other characters stay.
QString latinNumberText(const QString &text);

// The number of a typed text. Accepts "." and "," (and the Arabic "٫") as the
// decimal point, the digits of every script, "pi" (or
// "p") and a small "e" as factors anywhere before an optional "/", a plain number
// after the "/", and an exponent only with a capital "E". Unreadable text gives
// Tbn_MISSING_VALUE when missingOnFailure is true, else 0.
double parseNumber(const QString &text, bool missingOnFailure);

// Reads a plain decimal text of n characters (at most 40): an optional leading "-",
// digits and at most one "." or "," as the decimal point, nothing else. The number is
// the one parseNumber gives for that text; false, with value unchanged, for any other
// text.
bool readPlainDecimal(const QChar *text, int n, double &value);

// Reads the C-locale number at the start of t: leading blanks, an optional sign,
// digits with "." as the decimal point and, with capitalExponent, an exponent written
// with a capital "E". Returns the count of characters read (0 when there are no
// digits) and the number in value; inRange, when given, tells whether the number
// lies within the range of a double (if not, value is infinity or 0).
int readLeadingNumber(const QString &t, double &value, bool capitalExponent,
                      bool *inRange = nullptr);

// Removes every trailing occurrence of c from text.
void trimTrailingChar(QString &text, QChar c);

#endif
