/*
 * Finds a month or day name in a seed text and steps through its list, carrying a number written
 * around the name when the list wraps; a second class continues number intervals. setSeed or
 * setSeeds must come before next, because they load the lists and choose the active one. Each list
 * keeps its position, letter case and surrounding text between calls, so every next goes on from
 * the last result.
 */
#include "kvstringincrementor.h"

#include "kvutilities.h"
#include "tabulonvalue.h"
#include "tbnnumeric.h"
#include "tbnnumbertext.h"

KvStringIncrementor::KvStringIncrementor(QObject *parent)
    : QObject(parent)
{
}

void KvStringIncrementor::setList(NameList &list, const QString &names)
{
    // Starting from a fresh NameList drops the carry and surrounding text of an earlier seed.
    list = NameList();
    for (const QString &name : names.split(QLatin1Char(',')))
        list.entries << upperName(name);
    list.current = 0;
}

// The order of the tests matters: "JAN" gives 1, "jan" 0 and "Jan" 2. Mixed forms go by their
// first letter, so "JaN" gives 2 and "jAN" 0.
int KvStringIncrementor::caseStyle(const QString &text)
{
    if (text == text.toUpper())
        return 1;
    if (text == text.toLower())
        return 0;
    const QString capitalised = text.left(1).toUpper() + text.mid(1).toLower();
    if (text == capitalised || (!text.isEmpty() && text.at(0).isUpper()))
        return 2;
    return 0;
}

bool KvStringIncrementor::matchEntry(NameList &list, const QString &entry, const QString &text)
{
    // Compared in capitals that keep the text's length (positions stay) and read a
    // Turkish capital or small dotless i as I.
    const int p = upperName(text).indexOf(entry);
    // An empty entry would be found at position 0 of any text, so it must never count as a match.
    if (p < 0 || entry.isEmpty())
        return false;
    list.letterCase = caseStyle(text.mid(p, entry.size()));
    // The character just before the name (a blank, as a rule) is dropped.
    list.prefix = p > 0 ? text.left(p - 1) : QString();
    list.suffix = text.mid(p + entry.size());
    const QString around = list.prefix + list.suffix;
    // What surrounds the name must be empty or a number. That keeps "MAR" from claiming "March",
    // whose "ch" is left over, so the search goes on to the full names. The fields set above stay
    // changed even after a refusal.
    if (!around.isEmpty() && parseNumber(around, true) == Tbn_MISSING_VALUE)
        return false;
    return true;
}

int KvStringIncrementor::findInList(NameList &list, const QString &text)
{
    for (int i = 0; i < list.entries.size(); ++i) {
        if (matchEntry(list, list.entries.at(i), text)) {
            list.current = i;
            return i;
        }
    }
    return -1;
}

void KvStringIncrementor::setSeed(const QString &text)
{
    active = -1;
    stepSize = 1;
    setList(lists[0], tr("JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC"));
    setList(lists[1], tr("JANUARY,FEBRUARY,MARCH,APRIL,MAY,JUNE,JULY,AUGUST,SEPTEMBER,OCTOBER,NOVEMBER,DECEMBER"));
    setList(lists[2], tr("MON,TUE,WED,THU,FRI,SAT,SUN"));
    setList(lists[3], tr("MONDAY,TUESDAY,WEDNESDAY,THURSDAY,FRIDAY,SATURDAY,SUNDAY"));
    seed = text;
    // The first list that matches wins: "May" stands in both month lists and is continued with the
    // short names.
    for (int i = 0; i < ListCount; ++i) {
        if (findInList(lists[i], text) != -1) {
            active = i;
            break;
        }
    }
}

void KvStringIncrementor::setSeeds(const QString &first, const QString &second)
{
    setSeed(first);
    if (active < 0)
        return;
    NameList &list = lists[active];
    const int i1 = list.current;
    const int i2 = findInList(list, second);
    // "Jan" and "Mar" give 2. If the second seed is not in the first one's list, the step stays 1.
    if (i2 != -1)
        stepSize = i2 - i1;
    // The first seed's index, case and surrounding text are where the series goes on.
    findInList(list, first);
}

QString KvStringIncrementor::next()
{
    if (active < 0)
        return seed;
    return listNext(lists[active], stepSize);
}

QString KvStringIncrementor::listNext(NameList &list, int step)
{
    const int count = list.entries.size();
    if (count == 0)
        return seed;
    int s = step;
    // A backward difference becomes the forward step to the same name: "Nov" and "Jan" give 0 - 10
    // = -10, then 2, so the series runs on to "Jan" and "Mar".
    if (s < 0)
        s += count;
    list.current += s;
    if (list.current >= count) {
        list.current %= count;
        list.carry = true;
    }
    if (list.current < 0)
        list.current = 0;
    QString name = list.entries.at(list.current);
    if (list.carry) {
        // Prefix and suffix are raised as one text; its length does not change, so the two old
        // lengths cut it apart again.
        const QString w = incrementDigits(list.prefix + list.suffix, 1);
        const int prefixLength = list.prefix.size();
        const int suffixLength = list.suffix.size();
        list.prefix = w.left(prefixLength);
        list.suffix = w.right(suffixLength);
        list.carry = false;
    }
    if (list.letterCase == 0)
        name = name.toLower();
    else if (list.letterCase == 2)
        name = name.left(1) + name.mid(1).toLower();
    return list.prefix + name + list.suffix;
}

QString KvStringIncrementor::incrementDigits(const QString &text, int step)
{
    QString digits;
    for (const QChar ch : text) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits += ch;
    }
    const double n = parseNumber(digits, true);
    // A text without digits comes back unchanged, as the loop below finds no position to write to.
    const QString f = formatNumber((n == Tbn_MISSING_VALUE ? 0 : n) + step);
    QString out = text;
    int k = f.size() - 1;
    // Writing from the right keeps leading zeros: "007" plus 1 is "8", which replaces only the
    // last digit and gives "008".
    for (int i = out.size() - 1; i >= 0 && k >= 0; --i) {
        const QChar ch = out.at(i);
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            out[i] = f.at(k--);
    }
    return out;
}

void KvIntervalIncrementor::setSeed(const QString &text)
{
    const QString t = text.trimmed();
    const int h = tbnIntervalDash(t);
    if (h < 0) {
        low = t;
        high.clear();
    } else {
        low = t.left(h);
        high = t.mid(h + 1);
    }
    // The width is fixed once from the seed, 10 for "10-20", and next reuses it for each interval.
    width = parseNumber(high, true) - parseNumber(low, true);
}

QString KvIntervalIncrementor::next()
{
    // The old upper limit becomes the lower one as text, so neighbouring intervals share the same
    // written limit.
    low = high;
    high = formatNumber(parseNumber(low, true) + width);
    return low + QLatin1Char('-') + high;
}
