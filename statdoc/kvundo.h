#ifndef KVUNDO_H
#define KVUNDO_H

#include <QString>
#include <QVector>
#include <QtGlobal>

// One undoable change. The stack stamps the record with the number of the group it
// belongs to; undoing or redoing a group replays every record of that group.
class KvUndoRec
{
public:
    KvUndoRec() = default;
    virtual ~KvUndoRec() = default;
    KvUndoRec(const KvUndoRec &) = delete;
    KvUndoRec &operator=(const KvUndoRec &) = delete;

    // Appends a short description of the record (for diagnostics); the base adds nothing.
    virtual void describe(QString &out) const { Q_UNUSED(out) }
    virtual void undo() = 0;
    virtual void redo() = 0;

    int group = -1;
};

// A record that keeps a copy of a value and a pointer to the live value; undo and redo
// both swap the two, so applying it twice restores both. Use it only for values whose
// address stays valid as long as the stack lives (option records held by value in a
// page document). Cells are never addressed this way: their storage is freed by
// clear/assign while records live on (see the cell records in tabulonundorecords.h).
template <typename T>
class KvUndoEdit : public KvUndoRec
{
public:
    explicit KvUndoEdit(T *liveValue)
        : saved(liveValue ? *liveValue : T())
        , live(liveValue)
    {
    }

    virtual void set(const T &value) { saved = value; }

    void undo() override { swapValues(); }
    void redo() override { swapValues(); }

    void describe(QString &out) const override
    {
        out += QStringLiteral("UndoEdit %1 \r\n")
                   .arg(static_cast<qulonglong>(reinterpret_cast<quintptr>(live)));
    }

    const T &savedValue() const { return saved; }
    T *liveValue() const { return live; }

protected:
    T saved;
    T *live;

private:
    void swapValues()
    {
        if (!live)
            return;
        T temp(*live);
        *live = saved;
        saved = temp;
    }
};

// Result codes of the stack operations that return an int.
enum KvUndoResult {
    KvUndoDone = 0,
    KvUndoOtherModeActive = 1,
    KvUndoModeNotActive = 2,
    KvUndoNothingToUndo = 4
};

// The undo manager of one graph page: groups of records that are undone and redone
// as a whole. The stack owns every record in its two lists.
class KvUndoStack
{
public:
    KvUndoStack() = default;
    ~KvUndoStack();
    KvUndoStack(const KvUndoStack &) = delete;
    KvUndoStack &operator=(const KvUndoStack &) = delete;

    int beginGroup();
    // Takes ownership of the record only while a group is open; otherwise the caller
    // keeps it. Returns whether the record was taken.
    bool addRecord(KvUndoRec *record);
    int endGroup();

    int beginUndo();
    KvUndoRec *popUndo();
    int endUndo();

    int beginRedo();
    KvUndoRec *popRedo();
    int endRedo();

    int currentGroup() const { return group; }
    int redoGroupNumber() const { return redoGroup; }
    int redoDepth() const;
    int countInGroup() const { return groupCount; }
    bool isGrouping() const { return grouping; }
    bool isUndoing() const { return undoing; }
    bool isRedoing() const { return redoing; }
    int undoCount() const { return undoList.size(); }
    int redoCount() const { return redoList.size(); }
    // Every record held, those to undo and those to redo.
    QVector<const KvUndoRec *> records() const;

    void clearRedo();
    void clearUndo();

    // Replays the newest group: beginUndo, undo every popped record, endUndo.
    // Returns false (and changes nothing) when there is nothing to undo.
    bool undoOneGroup();
    // Replays the next group to redo; false when there is nothing to redo.
    bool redoOneGroup();

private:
    bool anyModeActive() const { return grouping || undoing || redoing; }

    bool grouping = false;
    bool undoing = false;
    bool redoing = false;
    int group = 0;
    int redoGroup = 0;
    int groupCount = 0;
    QVector<KvUndoRec *> undoList;
    QVector<KvUndoRec *> redoList;
};

#endif
