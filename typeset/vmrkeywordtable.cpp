/*
 * Fills a keyword table from delimited list texts and looks keys up at the start of a text. Both
 * lookups scan from index 0 and stop at the first hit, so the order left by sortLongestFirst
 * decides which of several overlapping keys wins.
 */
#include "vmrkeywordtable.h"

#include <QStringList>
#include <utility>

#include "tbnnumbertext.h"
#include "tbnnumeric.h"

void VmrKeywordTable::add(const QString &key, const QString &valueText, int type)
{
    QString value = valueText;
    bool digitsOnly = !valueText.isEmpty();
    for (const QChar c : valueText)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            digitsOnly = false;
    if (digitsOnly) {
        // The text 945 becomes the single character U+03B1; 0 and numbers above 65499 stay as
        // their digits.
        const int n = tbnTruncToInt(parseNumber(valueText, false));
        if (n >= 1 && n <= 65499)
            value = QString(QChar(static_cast<ushort>(n)));
    }
    VmrKeywordEntry &e = entries[qBound(0, count, capacity - 1)];
    e.key = key;
    e.value = value;
    e.type = type;
    ++count;
    if (count >= capacity)
        count = capacity - 1;
}

void VmrKeywordTable::addFromList(const QString &list, int type, bool paired, char separator)
{
    const QStringList pieces = list.split(QLatin1Char(separator));
    if (!paired) {
        for (const QString &p : pieces)
            add(p, QString(), type);
        return;
    }
    // Pairs from the left; the text after the last separator is a key without a
    // value (or nothing) and is dropped.
    for (int i = 0; i + 1 < pieces.size(); i += 2)
        add(pieces.at(i), pieces.at(i + 1), type);
}

void VmrKeywordTable::sortLongestFirst()
{
    // Entries before i are already in order; the swaps shift them down to make room. The >= puts a
    // later key of equal length ahead.
    for (int i = 1; i < count; ++i)
        for (int j = 0; j < i; ++j)
            if (entries[i].key.size() >= entries[j].key.size())
                std::swap(entries[i], entries[j]);
}

int VmrKeywordTable::matchLength(const QString &text) const
{
    for (int i = 0; i < count; ++i) {
        const QString &k = entries[i].key;
        // An empty key would begin every text and hide the entries after it.
        if (!k.isEmpty() && text.startsWith(k))
            return k.size() - 1;
    }
    return -1;
}

VmrKeywordEntry VmrKeywordTable::match(QString &text) const
{
    for (int i = 0; i < count; ++i) {
        const QString &k = entries[i].key;
        if (!k.isEmpty() && text.startsWith(k)) {
            text = k;
            return entries[i];
        }
    }
    return VmrKeywordEntry();
}
