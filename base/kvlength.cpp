/*
 * Splits a typed length into number and unit and stores it in hundredths of a millimetre. What is
 * left after taking out the number characters names the unit; its letters are then stripped so
 * that parseNumber gets the number alone.
 */
#include "kvlength.h"

#include "tbnnumbertext.h"

#include <QRegularExpression>

// Removes every character of text that occurs in letters, whatever its case.
static void removeLetters(QString &text, const QString &letters)
{
    QString kept;
    for (const QChar c : qAsConst(text))
        if (!letters.contains(c.toLower()))
            kept.append(c);
    text = kept;
}

void KvLength::setText(const QString &typed)
{
    // Digits and marks of other scripts count as number characters, not as a unit.
    QString number = latinNumberText(typed.trimmed());
    static const QRegularExpression numberChars(QStringLiteral("[01234567890.,-]"));
    // Works on a copy because remove edits in place and number is still needed. Lower case lets
    // "5MM" match.
    const QString unitText = QString(number).remove(numberChars).toLower();

    if (unitText == QLatin1String("mm")) {
        unit = Millimetre;
        while (!number.isEmpty() && number.endsWith(QLatin1Char('m'), Qt::CaseInsensitive))
            number.chop(1);
    } else if (unitText == QLatin1String("cm")) {
        unit = Centimetre;
        removeLetters(number, QStringLiteral("cm"));
    } else if (unitText == QLatin1String("pt")) {
        unit = Point;
        removeLetters(number, QStringLiteral("pt"));
    } else if (unitText == QLatin1String("'") || unitText == QLatin1String("\"")
               || unitText == QLatin1String("inch") || unitText == QLatin1String("in")) {
        unit = Inch;
        removeLetters(number, QStringLiteral("inch\"'"));
    } else {
        // Unknown letters stay in number, so parseNumber decides what becomes of them.
        unit = defaultUnit;
    }

    const double n = parseNumber(number, true);
    // "2.5cm" gives 2.5 * 1000 = 2500. A defaultUnit outside the four units ends in a value of 0.
    switch (unit) {
    case Millimetre: value = n * PerMillimetre; break;
    case Centimetre: value = n * PerCentimetre; break;
    case Point: value = n * PerPoint; break;
    case Inch: value = n * PerInch; break;
    default: value = 0; break;
    }
}
