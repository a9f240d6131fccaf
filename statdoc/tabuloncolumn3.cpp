#include "tabuloncolumn3.h"

#include "tbnconstants.h"
#include "tbnnumbertext.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int kDetectRows = 50; // rows that decide an automatic column's type

// The cells of every row-number column: row r holds r + 1 with frequency 1. They are the
// same on every page and nothing writes into them, so all pages share one list (copies
// of a QVector share their data until one is changed); a page document then costs a few
// hundred bytes for its row numbers instead of about a megabyte, which a document of
// thousands of tiny page blocks would otherwise multiply into gigabytes.
const QVector<TabulonCell> &rowNumberCells()
{
    static const QVector<TabulonCell> cells = [] {
        QVector<TabulonCell> list;
        list.reserve(Tbn_MAX_ROWS);
        for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
            TabulonCell cell;
            cell.value = cell.upper = row + 1;
            cell.text = QString::number(row + 1);
            cell.frequency = 1;
            cell.kind = TbnCellNormal;
            cell.row = row;
            list.append(cell);
        }
        return list;
    }();
    return cells;
}

} // namespace

TabulonColumn3::TabulonColumn3(QObject *parent)
    : QObject(parent)
{
}

TabulonColumn3::~TabulonColumn3() = default;

void TabulonColumn3::assign(const TabulonColumn3 &other)
{
    if (m_rowNumberColumn || &other == this)
        return;
    title = other.title;
    formula = other.formula;
    m_userType = other.m_userType;
    m_type = other.m_type;
    m_letterIndex = other.m_letterIndex;
    shortName = other.shortName;
    m_cells = other.m_cells;
    cellsChanged();
}

void TabulonColumn3::makeRowNumberColumn()
{
    m_rowNumberColumn = false;
    m_cells.clear();
    clearOrder();
    m_sortedVersion = 0;
    ++m_sortedStamp;
    m_rankTotalsReady = false;
    m_cells = rowNumberCells();
    title = tr("Row Number");
    shortName = shortNameOf(Tbn_ROW_NUMBER_COLUMN);
    m_userType = TbnColumnAuto;
    m_typeDirty = true;
    cellsChanged();
    m_rowNumberColumn = true;
}

// ---- Types ------------------------------------------------------------------------

void TabulonColumn3::setUserType(TbnColumnType t)
{
    if (t < TbnColumnAuto || t > TbnColumnFrequency)
        return;
    m_userType = t;
    m_typeDirty = true;
}

void TabulonColumn3::cycleUserType()
{
    int next = m_userType + 1;
    if (next > TbnColumnFrequency || (next == TbnColumnFrequency && m_letterIndex == 1))
        next = TbnColumnAuto;
    m_userType = TbnColumnType(next);
    m_typeDirty = true;
}

void TabulonColumn3::setEffectiveType(TbnColumnType t)
{
    if (t < TbnColumnData || t > TbnColumnFrequency)
        return;
    m_type = t;
    m_typeDirty = false;
}

TbnColumnType TabulonColumn3::type()
{
    if (m_typeDirty) {
        m_typeDirty = false;
        detectColumnType();
    }
    return m_type;
}

bool TabulonColumn3::detectColumnType()
{
    const TbnColumnType old = m_type;
    if (m_userType != TbnColumnAuto) {
        m_type = m_userType;
    } else {
        int intervals = 0, texts = 0, numbers = 0;
        for (const TabulonCell &c : qAsConst(m_cells)) {
            if (c.row >= kDetectRows)
                break; // cells are ascending by row
            switch (c.textKind()) {
            case 1: ++numbers; break;
            case 2: ++texts; break;
            case 3: ++intervals; break;
            default: break; // empty, or a number that differs from the cell's value
            }
        }
        if (intervals > texts + numbers)
            m_type = TbnColumnGroup;
        else if (texts > intervals + numbers)
            m_type = TbnColumnLabel;
        else
            m_type = TbnColumnData;
    }
    if (old == TbnColumnFrequency && m_type == TbnColumnData)
        return false; // the page's fix-up makes it a frequency column again
    return old != m_type;
}

// ---- Names ------------------------------------------------------------------------

bool TabulonColumn3::setLetterIndex(int index)
{
    if (index < 0 || index >= columnLetterCount)
        return false;
    m_letterIndex = index;
    return true;
}

QString TabulonColumn3::shortNameOf(int index)
{
    if (index == Tbn_ROW_NUMBER_COLUMN)
        return QStringLiteral("Row");
    if (index < 0 || index >= columnLetterCount)
        return QString();
    return QString::fromLatin1(columnLetters[index]);
}

QString TabulonColumn3::displayName(bool withLetter) const
{
    const QString letter = shortNameOf(m_rowNumberColumn ? Tbn_ROW_NUMBER_COLUMN : m_letterIndex);
    if (title.isEmpty())
        return letter;
    if (withLetter)
        return title + QStringLiteral(" - ") + letter;
    return title;
}

// ---- Reading cells ------------------------------------------------------------------

bool TabulonColumn3::validRow(int row) const
{
    return row >= 0 && row < Tbn_MAX_ROWS;
}

bool TabulonColumn3::writable(int row) const
{
    return !m_rowNumberColumn && validRow(row);
}

int TabulonColumn3::findPosition(int row) const
{
    // Binary search over the strictly ascending rows.
    int lo = 0, hi = m_cells.size();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m_cells.at(mid).row < row)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < m_cells.size() && m_cells.at(lo).row == row)
        return lo;
    return -lo - 1;
}

int TabulonColumn3::positionOfRow(int row) const
{
    if (!validRow(row))
        return -1;
    const int p = findPosition(row);
    return p >= 0 ? p : -1;
}

TabulonCell TabulonColumn3::cellForRow(int row) const
{
    TabulonCell cell;
    findCell(row, cell);
    return cell;
}

bool TabulonColumn3::findCell(int row, TabulonCell &out) const
{
    const int p = positionOfRow(row);
    if (p < 0) {
        out = TabulonCell();
        return false;
    }
    out = m_cells.at(p);
    return true;
}

TabulonValue TabulonColumn3::valueForRow(int row) const
{
    return cellForRow(row);
}

quint8 TabulonColumn3::kindByte(int row) const
{
    const int p = positionOfRow(row);
    return p < 0 ? quint8(TbnCellNormal) : m_cells.at(p).kind;
}

int TabulonColumn3::rowAtPosition(int position) const
{
    if (position < 0 || position >= m_cells.size())
        return position;
    return m_cells.at(position).row;
}

void TabulonColumn3::setRowToPosition(int position)
{
    if (m_rowNumberColumn || position < 0 || position >= m_cells.size())
        return;
    // Rows are strictly ascending from 0, so a cell's row is never below its position
    // and the cell after it stays above; only the cell before can break the order.
    if (position > 0 && m_cells.at(position - 1).row >= position)
        return;
    if (m_cells.at(position).row == position)
        return;
    m_cells[position].row = position;
    cellsChanged();
}

int TabulonColumn3::rowCount() const
{
    return m_cells.isEmpty() ? 0 : m_cells.last().row + 1;
}

void TabulonColumn3::labelTexts(QStringList &list, int minimum) const
{
    if (m_userType != TbnColumnAuto && m_userType != TbnColumnLabel)
        return;
    // Each entry is the text of its own row: the cells are sparse, so a row without a
    // cell (never typed, or emptied) gives an empty text rather than lending its place
    // to the next labelled row.
    int last = -1;
    for (int i = m_cells.size() - 1; i >= 0; --i) {
        if (!m_cells.at(i).text.isEmpty()) {
            last = m_cells.at(i).row;
            break;
        }
    }
    // A text only in the first row counts as no text at all.
    const int used = last > 0 ? last + 1 : 0;
    const int total = std::max(minimum, used);
    list.reserve(list.size() + total);
    int position = 0;
    for (int row = 0; row < total; ++row) {
        while (position < m_cells.size() && m_cells.at(position).row < row)
            ++position;
        if (position < m_cells.size() && m_cells.at(position).row == row)
            list.append(m_cells.at(position).text);
        else
            list.append(QString());
    }
}

// ---- Writing cells ---------------------------------------------------------------------

void TabulonColumn3::cellsChanged()
{
    // Versions come from one counter for all columns: a column and a version then name
    // one state of cells for the whole run, even after the column is gone and another
    // takes its place, so that results kept by others can be matched safely. Each thread
    // takes its numbers from the counter in blocks, so that columns filled side by side
    // (a document being read) do not contend for it cell by cell.
    static std::atomic<quint64> versions{ 1 };
    constexpr quint64 block = 4096;
    thread_local quint64 next = 0;
    thread_local quint64 end = 0;
    if (next == end) {
        next = versions.fetch_add(block, std::memory_order_relaxed) + 1;
        end = next + block;
    }
    m_cellsVersion = next++;
}

TabulonCell &TabulonColumn3::findOrInsertCell(int row)
{
    int p = findPosition(row);
    if (p < 0) {
        p = -p - 1;
        TabulonCell cell;
        cell.row = row;
        m_cells.insert(p, cell);
    }
    return m_cells[p];
}

void TabulonColumn3::setValue(int row, double x)
{
    if (!writable(row))
        return;
    if (tbnIsMissing(x) && tbnIsMissing(cellForRow(row).value))
        return;
    TabulonCell &c = findOrInsertCell(row);
    c.value = c.upper = x;
    c.rebuildText();
    cellsChanged();
}

void TabulonColumn3::setText(int row, const QString &t)
{
    if (!writable(row))
        return;
    if (t.isEmpty() && cellForRow(row).text.isEmpty())
        return;
    TabulonCell &c = findOrInsertCell(row);
    c.text = t;
    c.parseText(t);
    cellsChanged();
}

void TabulonColumn3::setValueFromText(int row, const QString &t)
{
    if (!writable(row))
        return;
    if (t.isEmpty() && cellForRow(row).text.isEmpty())
        return;
    findOrInsertCell(row).parseText(t);
    cellsChanged();
}

void TabulonColumn3::setFrequencyFromText(int row, const QString &t)
{
    if (!writable(row))
        return;
    if (t.isEmpty() && cellForRow(row).text.isEmpty())
        return;
    findOrInsertCell(row).parseFrequency(t);
    cellsChanged();
}

void TabulonColumn3::useTextAsFrequency(int row)
{
    if (!writable(row))
        return;
    const int p = findPosition(row);
    if (p < 0 || m_cells.at(p).text.isEmpty())
        return;
    TabulonCell &c = m_cells[p];
    c.parseFrequency(c.text);
    cellsChanged();
}

void TabulonColumn3::setFrequency(int row, double f)
{
    if (!writable(row))
        return;
    if (f == 1 && cellForRow(row).frequency == 1)
        return;
    findOrInsertCell(row).frequency = f;
    cellsChanged();
}

void TabulonColumn3::setInterval(int row, double low, double high)
{
    if (!writable(row))
        return;
    TabulonCell &c = findOrInsertCell(row);
    c.value = low;
    c.upper = high;
    c.rebuildText();
    cellsChanged();
}

void TabulonColumn3::setKind(int row, int k)
{
    if (!writable(row))
        return;
    const quint8 low = quint8(k) & TbnCellKindMask;
    if (low == 0 && kindByte(row) == 0)
        return;
    TabulonCell &c = findOrInsertCell(row);
    c.kind = tbnMergeKind(c.kind, low);
    cellsChanged();
}

void TabulonColumn3::setCellValue(int row, const TabulonValue &v)
{
    if (!writable(row))
        return;
    if (tbnIsMissing(v.value) && tbnIsMissing(cellForRow(row).value))
        return;
    findOrInsertCell(row).assignValue(v);
    cellsChanged();
}

void TabulonColumn3::setCell(int row, const TabulonCell &cell)
{
    if (!writable(row))
        return;
    if (tbnIsMissing(cell.value) && tbnIsMissing(cellForRow(row).value))
        return;
    TabulonCell &c = findOrInsertCell(row);
    c = cell;
    c.row = row; // the list stays ordered by the row the cell is filed under
    cellsChanged();
}

bool TabulonColumn3::appendCell(const TabulonCell &cell)
{
    if (m_rowNumberColumn || !validRow(cell.row))
        return false;
    if (!m_cells.isEmpty() && m_cells.last().row >= cell.row)
        return false;
    m_cells.append(cell);
    cellsChanged();
    return true;
}

TabulonCell *TabulonColumn3::appendNewCell(int row)
{
    if (m_rowNumberColumn || !validRow(row))
        return nullptr;
    if (!m_cells.isEmpty() && m_cells.last().row >= row)
        return nullptr;
    m_cells.append(TabulonCell());
    TabulonCell &cell = m_cells.last();
    cell.row = row;
    cellsChanged();
    return &cell;
}

void TabulonColumn3::reserveCells(int count)
{
    if (count > 0)
        m_cells.reserve(qMin(count, int(Tbn_MAX_ROWS)));
}

void TabulonColumn3::appendNumberCell(int row, int value, int frequency)
{
    if (m_rowNumberColumn || !validRow(row))
        return;
    if (!m_cells.isEmpty() && m_cells.last().row >= row) {
        TabulonCell &c = findOrInsertCell(row);
        c.value = c.upper = value;
        c.text = QString::number(value);
        c.frequency = frequency;
        c.kind = tbnMergeKind(c.kind, TbnCellNormal);
    } else {
        TabulonCell cell;
        cell.value = cell.upper = value;
        cell.text = QString::number(value);
        cell.frequency = frequency;
        cell.kind = TbnCellNormal;
        cell.row = row;
        m_cells.append(cell);
    }
    cellsChanged();
}

void TabulonColumn3::invalidateStatistics()
{
    m_statisticsStale = true;
    m_sortedReady = false;
}

void TabulonColumn3::clear()
{
    if (m_rowNumberColumn)
        return;
    m_cells.clear();
    clearOrder();
    cellsChanged();
    m_sortedVersion = 0;
    ++m_sortedStamp;
    m_rankTotalsReady = false;

    count = 0;
    n = 0;
    valueCount = 0;
    lowerThirdMedian = upperThirdMedian = 0;
    maximum = minimum = 0;
    std::fill(std::begin(percentiles), std::end(percentiles), 0.0);
    std::fill(std::begin(stanineBounds), std::end(stanineBounds), 0.0);
    geometricMean = geometricProduct = 0;
    mean = median = sampleSD = populationSD = variance = range = 0;
    meanAbsoluteDeviation = iqr = sum = sumOfSquares = 0;
    lowerQuartile = upperQuartile = 0;

    m_userType = TbnColumnAuto;
    m_typeDirty = true;
}
