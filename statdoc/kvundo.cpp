/*
 * Keeps undoable records in two lists and moves them between these, one numbered group at a time.
 * Grouping, undoing and redoing are exclusive modes: a begin call opens one, add or pop calls work
 * only inside it, and the end call closes it and settles the group numbers. Popped records stay
 * owned by the stack.
 */
#include "kvundo.h"

KvUndoStack::~KvUndoStack()
{
    clearRedo();
    clearUndo();
}

int KvUndoStack::beginGroup()
{
    if (anyModeActive())
        return KvUndoOtherModeActive;
    // Numbers of undone groups are used again: after group 3 is undone, the next group is 3 too,
    // so old redo records must not survive.
    ++group;
    grouping = true;
    groupCount = 0;
    // A new edit ends the redo history.
    clearRedo();
    return KvUndoDone;
}

bool KvUndoStack::addRecord(KvUndoRec *record)
{
    if (!grouping || !record)
        return false;
    record->group = group;
    undoList.append(record);
    ++groupCount;
    return true;
}

int KvUndoStack::endGroup()
{
    if (!grouping)
        return KvUndoModeNotActive;
    grouping = false;
    // An empty group gives its number back.
    if (groupCount == 0)
        --group;
    return KvUndoDone;
}

int KvUndoStack::beginUndo()
{
    if (anyModeActive())
        return KvUndoOtherModeActive;
    // The mode opens even when nothing can be undone, so endUndo is still needed.
    undoing = true;
    return group == 0 ? KvUndoNothingToUndo : KvUndoDone;
}

KvUndoRec *KvUndoStack::popUndo()
{
    if (!undoing || undoList.isEmpty() || undoList.last()->group != group)
        return nullptr;
    // Taking from the end reverses the order: records a, b, c are undone as c, b, a, and popRedo
    // then yields a, b, c.
    KvUndoRec *record = undoList.takeLast();
    redoList.append(record);
    redoGroup = record->group;
    return record;
}

int KvUndoStack::endUndo()
{
    if (!undoing)
        return KvUndoModeNotActive;
    undoing = false;
    // Group 0 means nothing to undo; it never goes below that.
    if (group > 0)
        --group;
    return KvUndoDone;
}

int KvUndoStack::beginRedo()
{
    if (!anyModeActive())
        redoing = true;
    return KvUndoDone;
}

KvUndoRec *KvUndoStack::popRedo()
{
    if (!redoing || redoList.isEmpty() || redoList.last()->group != redoGroup)
        return nullptr;
    KvUndoRec *record = redoList.takeLast();
    undoList.append(record);
    group = record->group;
    return record;
}

int KvUndoStack::endRedo()
{
    if (redoing) {
        // popRedo matches this number, so after group 2 is redone, group 3 comes next.
        ++redoGroup;
        redoing = false;
    }
    return KvUndoDone;
}

// Undo records come oldest first, then redo records in the order they were undone.
QVector<const KvUndoRec *> KvUndoStack::records() const
{
    QVector<const KvUndoRec *> all;
    all.reserve(undoList.size() + redoList.size());
    for (const KvUndoRec *record : undoList)
        all.append(record);
    for (const KvUndoRec *record : redoList)
        all.append(record);
    return all;
}

int KvUndoStack::redoDepth() const
{
    return redoList.isEmpty() ? 0 : redoGroup - group;
}

void KvUndoStack::clearRedo()
{
    qDeleteAll(redoList);
    redoList.clear();
}

void KvUndoStack::clearUndo()
{
    qDeleteAll(undoList);
    undoList.clear();
}

bool KvUndoStack::undoOneGroup()
{
    if (group == 0 || anyModeActive())
        return false;
    beginUndo();
    while (KvUndoRec *record = popUndo())
        record->undo();
    endUndo();
    return true;
}

bool KvUndoStack::redoOneGroup()
{
    if (redoDepth() == 0 || anyModeActive())
        return false;
    beginRedo();
    while (KvUndoRec *record = popRedo())
        record->redo();
    endRedo();
    return true;
}
