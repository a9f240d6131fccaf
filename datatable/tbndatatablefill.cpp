// The data table's fill handle: dragging the bottom-right corner of the selection down
// continues each selected column from its seed cells.
#include "tbndatatable.h"

#include "kvstringincrementor.h"
#include "kvundo.h"
#include "tbncolumnundo.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

static void initDataTableResources()
{
    Q_INIT_RESOURCE(datatable);
}

QCursor TbnDataTable::makeFillCursor()
{
    initDataTableResources();
    const QString path = QStringLiteral(":/cursors/filldown.bmp");
    QPixmap pixmap(path);
    if (pixmap.isNull())
        return QCursor(Qt::CrossCursor);
    pixmap.setMask(QBitmap(path));
    return QCursor(pixmap, 2, 2);
}

void TbnDataTable::paintEvent(QPaintEvent *event)
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (!ranges.isEmpty()) {
        // No item is made for the corner cell: a painted whole-column selection would
        // otherwise reach row 10000 and make every later pass over the column that long.
        const QTableWidgetSelectionRange &r = ranges.first();
        const QRect cell = visualRect(model()->index(r.bottomRow(), r.rightColumn()));
        fillHandle = QRect(cell.right() - 5, cell.bottom() - 5, 8, 8);
    }
    QTableWidget::paintEvent(event);
}

void TbnDataTable::updateFillCursor(const QPoint &position)
{
    if (fillHandle.contains(position)) {
        setCursor(fillCursor);
        fillState = FillOverHandle;
    } else {
        setCursor(Qt::ArrowCursor);
        fillState = FillNone;
    }
}

void TbnDataTable::mouseMoveEvent(QMouseEvent *event)
{
    event->setAccepted(false);
    if (fillState == FillDragging) {
        // The selection grows along the column only: the x of the move is held where
        // the drag began.
        QMouseEvent held(event->type(), QPointF(fillX, event->localPos().y()),
                         event->windowPos(), event->screenPos(), event->button(),
                         event->buttons(), event->modifiers());
        QTableWidget::mouseMoveEvent(&held);
        return;
    }
    updateFillCursor(event->pos());
    fillX = event->pos().x();
    QTableWidget::mouseMoveEvent(event);
}

void TbnDataTable::leftButtonPressed(QMouseEvent *event)
{
    if (fillState != FillOverHandle)
        return;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return;
    fillState = FillDragging;
    seedRange = ranges.first();
    event->accept();
}

void TbnDataTable::mouseReleaseEvent(QMouseEvent *event)
{
    event->setAccepted(false);
    if (event->button() == Qt::LeftButton) {
        if (fillState == FillDragging)
            finishFill();
        fillState = FillNone;
    }
    if (!event->isAccepted())
        QTableWidget::mouseReleaseEvent(event);
}

void TbnDataTable::finishFill()
{
    TabulonData3 *doc = document();
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (!doc || ranges.isEmpty())
        return;
    // A text still open in the cell editor would be written over the filled cell later.
    commitOpenEditor();
    const QTableWidgetSelectionRange s = ranges.first();
    const QTableWidgetSelectionRange seed = seedRange;

    KvUndoStack *stack = undoStack();
    TbnColumnsSnapshot before;
    before.take(doc);
    const bool opened = stack && stack->beginGroup() == KvUndoDone;
    {
        BulkWrite bulk(this);
        for (int c = seed.leftColumn(); c <= seed.rightColumn(); ++c) {
            FillColumn(QTableWidgetSelectionRange(s.topRow(), c, s.bottomRow(), c),
                       QTableWidgetSelectionRange(seed.topRow(), c, seed.bottomRow(), c));
        }
        // Every cell the fill changed, in any column, is one undo step.
        if (stack && stack->isGrouping())
            before.record(stack);
        if (opened)
            stack->endGroup();
    }
    selectRange(seed.topRow(), seed.leftColumn(), seed.bottomRow(), seed.rightColumn(), 0, true);
    // Formula columns, frequency columns and column types follow once, as after a paste.
    recalculationPending = true;
    finishBulkEdit();
}

void TbnDataTable::FillColumn(QTableWidgetSelectionRange fill, QTableWidgetSelectionRange seed)
{
    TabulonData3 *doc = document();
    const int column = seed.leftColumn();
    if (!doc || column < 0 || column >= ColumnCount || fill.topRow() < 0)
        return;
    TabulonColumn3 &col = doc->columns[column];
    const TabulonCell first = col.cellForRow(seed.topRow());
    const QString t1 = first.text;
    const int k = first.textKind();
    const int top = std::max(fill.topRow(), 0);
    const int bottom = std::min(fill.bottomRow(), RowCount - 1);
    // The cells are written as one bulk write: the edit flow of a typed cell (formula
    // columns around the row, an undo record) would run again for every written row.
    BulkWrite bulk(this);

    auto write = [&](int row, const QString &text) {
        col.setText(row, text);
        if (QTableWidgetItem *it = getOrCreateItem(row, column)) {
            if (it->text() != text)
                it->setText(text);
        }
    };
    auto repeatList = [&](KvStringIncrementor &names) {
        QString t = t1;
        for (int r = top; r <= bottom; ++r) {
            write(r, t);
            t = names.next();
        }
    };
    auto continueIntervals = [&] {
        KvIntervalIncrementor classes;
        classes.setSeed(t1);
        QString t = t1;
        for (int r = top; r <= bottom; ++r) {
            write(r, t);
            t = classes.next();
        }
    };

    bool oneSeed = seed.topRow() == seed.bottomRow();
    QString t2;
    double second = Tbn_MISSING_VALUE;
    if (!oneSeed && (k == 1 || k == 5)) {
        t2 = col.cellForRow(seed.topRow() + 1).text;
        second = parseNumber(t2, true);
        // A second seed that is no number gives no step: the first seed fills alone.
        if (second == Tbn_MISSING_VALUE)
            oneSeed = true;
    }

    if (oneSeed) {
        if (k == 1) {
            for (int r = top; r <= bottom; ++r)
                write(r, t1);
        } else if (k == 2) {
            KvStringIncrementor names;
            names.setSeed(t1);
            repeatList(names);
        } else if (k == 3) {
            continueIntervals();
        }
    } else if (k == 1 || k == 5) {
        const double v0 = parseNumber(t1, true);
        const double step = second - v0;
        // Each value from the first and its row's multiple of the step: adding the step
        // row after row would carry its rounding error down the column.
        for (int r = top; r <= bottom; ++r)
            write(r, formatNumber(v0 + step * (r - top)));
    } else if (k == 2) {
        KvStringIncrementor names;
        names.setSeeds(t1, col.cellForRow(seed.topRow() + 1).text);
        repeatList(names);
    } else if (k == 3) {
        continueIntervals();
    }

    col.setLetterIndex(column);
    for (int r = 0; r <= highest[column]; ++r)
        commitCell(r, column);
    col.invalidateStatistics();
}
