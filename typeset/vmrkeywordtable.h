#ifndef VMRKEYWORDTABLE_H
#define VMRKEYWORDTABLE_H

#include <QString>

// One keyword: the characters recognised, the replacement text and its token type.
struct VmrKeywordEntry {
    QString key;
    QString value;
    int type = 0;
};

// A keyword table of fixed room. At most capacity - 1 entries are ever in use: an
// addition that fills the table is overwritten by the next one.
class VmrKeywordTable
{
public:
    static constexpr int Capacity = 200;

    VmrKeywordEntry entries[Capacity];
    int count = 0;
    int capacity = Capacity;

    // Appends the entries a list text describes, all with the given token type.
    // Paired lists alternate key and value; a value of digits only is a character code.
    void addFromList(const QString &list, int type, bool paired, char separator);
    // Longest key first; among keys of equal length the later addition first.
    void sortLongestFirst();
    // Length - 1 of the first key that begins text, -1 when none does.
    int matchLength(const QString &text) const;
    // The first entry whose key begins text; text is cut down to that key.
    VmrKeywordEntry match(QString &text) const;

private:
    void add(const QString &key, const QString &valueText, int type);
};

#endif
