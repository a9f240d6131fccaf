#ifndef KVSTRINGINCREMENTOR_H
#define KVSTRINGINCREMENTOR_H

#include <QObject>
#include <QString>
#include <QStringList>

// Continues a text through a list of month or day names, as a spreadsheet's fill does:
// "Jan" gives "Feb", "MONDAY" gives "TUESDAY", and "Dec 2020" gives "Jan 2021" (the
// number written around the name carries when the list wraps). A text with no list name
// repeats itself.
class KvStringIncrementor : public QObject
{
    Q_OBJECT
public:
    struct NameList
    {
        QStringList entries;    // upper-case names
        bool wrap = true;
        int current = -1;       // index of the name last found or given out
        QString prefix;         // the text before the name (without the character just before it)
        QString suffix;         // the text after the name
        bool carry = false;
        int letterCase = 1;     // 1 all capitals, 0 all small letters, 2 capitalised
    };
    static constexpr int ListCount = 4;

    explicit KvStringIncrementor(QObject *parent = nullptr);

    void setSeed(const QString &text);
    // Two seeds in the same list set the step between them.
    void setSeeds(const QString &first, const QString &second);
    QString next();

    int activeList() const { return active; }
    int step() const { return stepSize; }
    const NameList &list(int i) const { return lists[i]; }

    static int caseStyle(const QString &text);
    // The digits of text as one number plus step, written back into the digit positions
    // from the last; the count of digit positions never changes (99 becomes 00).
    static QString incrementDigits(const QString &text, int step);

private:
    void setList(NameList &list, const QString &names);
    int findInList(NameList &list, const QString &text);
    bool matchEntry(NameList &list, const QString &entry, const QString &text);
    QString listNext(NameList &list, int step);

    NameList lists[ListCount];
    int active = -1;
    int stepSize = 1;
    QString seed;
};

// Continues a class interval: "10-20" gives "20-30", then "30-40".
class KvIntervalIncrementor
{
public:
    void setSeed(const QString &text);
    QString next();

private:
    QString low;
    QString high;
    double width = 0;
};

#endif
