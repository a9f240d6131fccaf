#ifndef KVWINDOWREGISTRY_H
#define KVWINDOWREGISTRY_H

#include <QString>
#include <QVector>

// Titles of the main program's top-level windows, readable by the product's other
// programs: the embedding server asks whether an editor window is open by searching its
// title ("Tabulon 3 - Inserted Object").
//
// Each window's title is one entry, a file "<pid>-<key>.title" in a private folder of the
// user: "tabulon3-windows" in XDG_RUNTIME_DIR when that is a folder of the user's that no
// one else can enter, else "windows" in the private exchange folder (KvExchangeFolder).
// An entry holds the process id, the process's start time (so that a reused process id
// is not taken for the window's program) and the title, UTF-8. Entries are written under a
// fresh name and renamed into place.
//
// A window publishes its title whenever it changes and withdraws it when it goes; the
// entries a process still has are withdrawn when it ends through KvProgramExit. Entries
// of processes that died without withdrawing are ignored by the search, which removes
// them.
class KvWindowRegistry
{
public:
    struct Entry
    {
        qint64 pid = 0;
        QString title;
    };

    // The folder of the entries, ending in "/"; empty when none can be had.
    static QString folder();

    // A key for a new window of this process (1, 2, ...).
    static int newKey();
    // Writes or rewrites the entry of this process's window key; false when it cannot.
    static bool publish(int key, const QString &title);
    // Removes the entry of this process's window key.
    static void withdraw(int key);
    // Removes every entry this process published.
    static void withdrawAll();

    // The entries of live processes (dead ones are removed on the way).
    static QVector<Entry> liveEntries();
    // True when some live entry's title is not empty and contains text, compared with case.
    static bool findTitleContaining(const QString &text);
};

#endif
