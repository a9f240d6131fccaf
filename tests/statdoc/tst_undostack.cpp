/*
 * Pins down the contract of KvUndoStack and of the KvUndoEdit value record. Records are added
 * between beginGroup and endGroup, undo moves a group's records to the redo side, and redo moves
 * them back. Most stack tests use records that write to a shared log, so the order of replay can
 * be compared as a list of strings, and a death counter shows when the stack deletes them. The
 * last tests drive KvUndoEdit without a stack.
 */
#include <QtTest>

#include "kvundo.h"

namespace {

// A record that writes what it does into a shared log and counts its destruction.
struct LogRec : KvUndoRec {
    LogRec(QStringList *log, const QString &name, int *deaths = nullptr)
        : log(log), name(name), deaths(deaths) {}
    // Only the counter is touched here, so it must outlive the stack that owns the record. The log
    // is used by undo and redo alone and may go earlier.
    ~LogRec() override { if (deaths) ++*deaths; }
    void undo() override { log->append(QStringLiteral("u:") + name); }
    void redo() override { log->append(QStringLiteral("r:") + name); }
    QStringList *log;
    QString name;
    int *deaths;
};

// Records the names as one closed group, first name oldest. The stack owns the records afterwards,
// so callers keep no pointers to them.
void recordGroup(KvUndoStack &s, QStringList *log, const QStringList &names, int *deaths = nullptr)
{
    QCOMPARE(s.beginGroup(), 0);
    for (const QString &n : names)
        QVERIFY(s.addRecord(new LogRec(log, n, deaths)));
    QCOMPARE(s.endGroup(), 0);
}

} // namespace

class TstUndoStack : public QObject
{
    Q_OBJECT
private slots:
    void constructedEmpty();
    void numberingSequence();
    void groupReplayOrder();
    void newGroupAfterUndoDropsRedo();
    void emptyGroupGivesNumberBack();
    void addRecordOutsideGroup();
    void modesExcludeEachOther();
    void undoAtGroupZero();
    void popStopsAtGroupBoundary();
    void ownershipAndDestruction();
    void editSwapsBothWays();
    void editWithNullLive();
    void editDescribe();
};

void TstUndoStack::constructedEmpty()
{
    KvUndoStack s;
    QCOMPARE(s.currentGroup(), 0);
    QCOMPARE(s.redoGroupNumber(), 0);
    QCOMPARE(s.redoDepth(), 0);
    QVERIFY(!s.isGrouping() && !s.isUndoing() && !s.isRedoing());
}

// Follows the two group numbers through undo and redo. With groups 1 to 3 recorded, two undos
// leave 1 as current and 2 as next to redo; redoing both ends at 3 and 4.
void TstUndoStack::numberingSequence()
{
    QStringList log;
    KvUndoStack s;
    recordGroup(s, &log, {"a"});
    recordGroup(s, &log, {"b"});
    recordGroup(s, &log, {"c"});
    QCOMPARE(s.currentGroup(), 3);

    QVERIFY(s.undoOneGroup());
    QVERIFY(s.undoOneGroup());
    QCOMPARE(s.currentGroup(), 1);
    QCOMPARE(s.redoGroupNumber(), 2);
    // Two groups wait for redo here, yet the depth is 1, so it must not be read as the number of
    // waiting groups.
    QCOMPARE(s.redoDepth(), 1);

    QVERIFY(s.redoOneGroup());
    QCOMPARE(s.currentGroup(), 2);
    QCOMPARE(s.redoGroupNumber(), 3);

    QVERIFY(s.redoOneGroup());
    QCOMPARE(s.currentGroup(), 3);
    QCOMPARE(s.redoGroupNumber(), 4);
    QCOMPARE(s.redoDepth(), 0);
    // With nothing left to redo the call returns false and, as the log below shows, replays no
    // record.
    QVERIFY(!s.redoOneGroup());

    QCOMPARE(log, QStringList({"u:c", "u:b", "r:b", "r:c"}));
}

void TstUndoStack::groupReplayOrder()
{
    // Newest first on undo; the recording order again on redo.
    QStringList log;
    KvUndoStack s;
    recordGroup(s, &log, {"1", "2", "3"});
    QCOMPARE(s.countInGroup(), 3);
    QVERIFY(s.undoOneGroup());
    QVERIFY(s.redoOneGroup());
    QCOMPARE(log, QStringList({"u:3", "u:2", "u:1", "r:1", "r:2", "r:3"}));
    QCOMPARE(s.undoCount(), 3);
    QCOMPARE(s.redoCount(), 0);
}

void TstUndoStack::newGroupAfterUndoDropsRedo()
{
    QStringList log;
    int deaths = 0;
    KvUndoStack s;
    recordGroup(s, &log, {"a"}, &deaths);
    recordGroup(s, &log, {"b"}, &deaths);
    recordGroup(s, &log, {"c"}, &deaths);
    s.undoOneGroup();
    s.undoOneGroup();
    QCOMPARE(s.redoDepth(), 1);
    // Recording after an undo makes the undone groups unreachable, so their records are deleted.
    // The new group takes number 2, which b had before.
    recordGroup(s, &log, {"d"}, &deaths);
    QCOMPARE(deaths, 2); // b and c were deleted
    QCOMPARE(s.redoDepth(), 0);
    QCOMPARE(s.redoCount(), 0);
    QCOMPARE(s.currentGroup(), 2);
    s.undoOneGroup();
    s.undoOneGroup();
    QCOMPARE(log, QStringList({"u:c", "u:b", "u:d", "u:a"}));
}

void TstUndoStack::emptyGroupGivesNumberBack()
{
    QStringList log;
    KvUndoStack s;
    recordGroup(s, &log, {"a"});
    QCOMPARE(s.beginGroup(), 0);
    // The number goes up as soon as the group opens; closing the group without records takes it
    // back from 2 to 1.
    QCOMPARE(s.currentGroup(), 2);
    QCOMPARE(s.endGroup(), 0);
    QCOMPARE(s.currentGroup(), 1);
    QCOMPARE(s.endGroup(), 2); // no group open
}

void TstUndoStack::addRecordOutsideGroup()
{
    QStringList log;
    int deaths = 0;
    KvUndoStack s;
    auto *rec = new LogRec(&log, "x", &deaths);
    // A refused record keeps group -1 and stays with the caller, who must delete it. An accepted
    // one belongs to the stack.
    QVERIFY(!s.addRecord(rec));
    QCOMPARE(rec->group, -1);
    QCOMPARE(s.undoCount(), 0);
    s.beginGroup();
    // Null is refused even in an open group, so the group stays empty and its number returns to 0.
    QVERIFY(!s.addRecord(nullptr));
    s.endGroup();
    QCOMPARE(s.currentGroup(), 0);
    delete rec; // still the caller's
    QCOMPARE(deaths, 1);
}

void TstUndoStack::modesExcludeEachOther()
{
    QStringList log;
    KvUndoStack s;
    recordGroup(s, &log, {"a"});

    // Grouping, undoing and redoing cannot overlap. A begin call made in another mode must leave
    // the current mode and group number as they are; beginGroup and beginUndo report this with 1.
    QCOMPARE(s.beginUndo(), 0);
    QCOMPARE(s.beginGroup(), 1);
    QCOMPARE(s.currentGroup(), 1);
    QVERIFY(!s.isGrouping());
    QCOMPARE(s.beginUndo(), 1);
    // The result is 0 although no redo starts, so isRedoing() is what tells whether the mode was
    // entered.
    QCOMPARE(s.beginRedo(), 0);
    QVERIFY(!s.isRedoing());
    QCOMPARE(s.endRedo(), 0);
    QCOMPARE(s.redoGroupNumber(), 0); // endRedo outside redo mode changes nothing
    QVERIFY(s.popUndo());
    QCOMPARE(s.endUndo(), 0);
    // The mode was closed by the call before, and ending a mode that is not open gives 2.
    QCOMPARE(s.endUndo(), 2);

    QCOMPARE(s.beginGroup(), 0);
    QCOMPARE(s.beginUndo(), 1);
    QVERIFY(!s.popUndo());
    QCOMPARE(s.endUndo(), 2);
    QCOMPARE(s.endGroup(), 0);
}

void TstUndoStack::undoAtGroupZero()
{
    KvUndoStack s;
    // Result 4 means there is no group to undo. The mode is still entered, so endUndo() is needed
    // before a group can be opened.
    QCOMPARE(s.beginUndo(), 4);
    QVERIFY(s.isUndoing()); // the mode is entered even with nothing to undo
    QVERIFY(!s.popUndo());
    QCOMPARE(s.endUndo(), 0);
    QCOMPARE(s.currentGroup(), 0); // never below 0
    QVERIFY(!s.undoOneGroup());
    QCOMPARE(s.currentGroup(), 0);
    // The next group is still number 1.
    QStringList log;
    recordGroup(s, &log, {"a"});
    QCOMPARE(s.currentGroup(), 1);
}

void TstUndoStack::popStopsAtGroupBoundary()
{
    QStringList log;
    KvUndoStack s;
    recordGroup(s, &log, {"a1", "a2"});
    recordGroup(s, &log, {"b1"});
    QCOMPARE(s.beginUndo(), 0);
    KvUndoRec *r = s.popUndo();
    QVERIFY(r);
    QCOMPARE(r->group, 2);
    // The pop looks at the group number of the next record: b1 is in group 2 and a2 in group 1, so
    // the second call gives null. The popped record is already on the redo side, hence the counts
    // of 2 and 1 below.
    QVERIFY(!s.popUndo()); // a2 belongs to group 1
    s.endUndo();
    QCOMPARE(s.undoCount(), 2);
    QCOMPARE(s.redoCount(), 1);
    QVERIFY(!s.popUndo()); // not undoing
}

void TstUndoStack::ownershipAndDestruction()
{
    QStringList log;
    int deaths = 0;
    {
        KvUndoStack s;
        recordGroup(s, &log, {"a", "b"}, &deaths);
        recordGroup(s, &log, {"c"}, &deaths);
        // Moves c to the redo side, so the destructor has to delete records on both sides: a and b
        // from undo, c from redo.
        s.undoOneGroup();
        QCOMPARE(deaths, 0);
    }
    QCOMPARE(deaths, 3);

    KvUndoStack s;
    recordGroup(s, &log, {"a"}, &deaths);
    s.clearUndo();
    QCOMPARE(deaths, 4);
}

void TstUndoStack::editSwapsBothWays()
{
    QString live = QStringLiteral("after");
    QString before = QStringLiteral("before");
    QString value = before;
    // The record copies the value now but keeps the pointer, and each undo or redo exchanges the
    // copy with the live value.
    KvUndoEdit<QString> rec(&value);
    QCOMPARE(rec.group, -1);
    QCOMPARE(rec.savedValue(), before);
    value = live;           // the change made after the record was taken
    rec.undo();
    QCOMPARE(value, before);
    rec.redo();
    QCOMPARE(value, live);
    // After the redo the record holds "before"; set() replaces that copy without touching the live
    // value. The next undo writes "other" and keeps "after".
    rec.set(QStringLiteral("other"));
    rec.undo();
    QCOMPARE(value, QStringLiteral("other"));
    QCOMPARE(rec.savedValue(), live);

    // A kind byte toggled to highlighted, then undone and redone, ends highlighted.
    unsigned char kind = 0x81;
    KvUndoEdit<unsigned char> k(&kind);
    kind = 0x82;
    k.undo();
    QCOMPARE(int(kind), 0x81);
    k.redo();
    QCOMPARE(int(kind), 0x82);
}

void TstUndoStack::editWithNullLive()
{
    // Without a live value undo and redo must do nothing, and the saved int must be a defined 0.
    KvUndoEdit<int> rec(nullptr);
    rec.undo();
    rec.redo();
    QCOMPARE(rec.savedValue(), 0);
    QVERIFY(!rec.liveValue());
}

void TstUndoStack::editDescribe()
{
    int x = 3;
    KvUndoEdit<int> rec(&x);
    // The starting ">" shows that describe() appends to the string instead of replacing it. The
    // address is expected in decimal.
    QString out = QStringLiteral(">");
    rec.describe(out);
    const QString expected = QStringLiteral(">UndoEdit ")
        + QString::number(static_cast<qulonglong>(reinterpret_cast<quintptr>(&x)))
        + QStringLiteral(" \r\n");
    QCOMPARE(out, expected);
}

QTEST_GUILESS_MAIN(TstUndoStack)
#include "tst_undostack.moc"
