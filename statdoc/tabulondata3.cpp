/*
 * Does the page's work that spans columns, options and the data table: settling column types,
 * labelling data sets, finding room for new columns and turning graph regions into table
 * selections. Types are settled in passes that build on one another: each column is first judged
 * by itself, then a group neighbour or a formula may override the result, and frequency columns
 * are finally tied to a column on their left. The table is optional, so the functions that use it
 * check for one first. Columns are addressed by index, 0 to 25 for the letters and 26 for the row
 * numbers.
 */
#include "tabulondata3.h"

#include "tabulonevaluate.h"
#include "tbndatatableservice.h"
#include "tbnregionmap.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QTableWidget>

namespace {
bool isLetterColumn(int c)
{
    return c >= 0 && c < TabulonData3::LetterColumns;
}

// No cell of the column holds any text (labels and masked cells count as content).
bool hasNoText(const TabulonColumn3 &column)
{
    for (const TabulonCell &cell : column.cells())
        if (!cell.text.isEmpty())
            return false;
    return true;
}
} // namespace

TabulonData3::TabulonData3(QObject *parent)
    : QObject(parent)
{
    for (int i = 0; i < LetterColumns; ++i) {
        columns[i].shortName = TabulonColumn3::shortNameOf(i);
        columns[i].setLetterIndex(i); // names an untitled column by its own letter
    }
    columns[RowNumberColumn].makeRowNumberColumn();
    options.resetNewToDefaults();
}

TabulonData3::~TabulonData3() = default;

// Only columns and options are copied: the bound table, the current cell and the flags stay this
// page's own.
void TabulonData3::assign(const TabulonData3 &other)
{
    if (&other == this)
        return;
    for (int i = 0; i < ColumnCount; ++i)
        columns[i].assign(other.columns[i]);
    options = other.options;
}

TabulonColumn3 *TabulonData3::column(int index)
{
    return index >= 0 && index < ColumnCount ? &columns[index] : nullptr;
}

const TabulonColumn3 *TabulonData3::column(int index) const
{
    return index >= 0 && index < ColumnCount ? &columns[index] : nullptr;
}

void TabulonData3::clearTableSelection()
{
    if (table_ && table_->tableWidget())
        table_->tableWidget()->clearSelection();
}

bool TabulonData3::isPieOrDividedBar()
{
    const int t = options.currentDataSet()->graphType;
    return t == TbnGraphType::pieGraph || t == TbnGraphType::dividedBarGraph;
}

void TabulonData3::setAllGraphTypes(int graphType)
{
    // Every data set changes, whether in use or not, and the start type follows so that it agrees
    // with them.
    for (KvOptionDataSet &ds : options.dataSets)
        ds.graphType = graphType;
    options.General_StartGraphType = graphType;
}

QString TabulonData3::graphTypeIconPath(int graphType)
{
    static const char *const names[] = {
        "graphbar", "graphboxwhisker", "graphpie", "graphline", "graphscatter",
        "graphdot", "graphstemleaf", "graphhisto", "graphcf", "graphcolumn",
        "graphfreqpoly", "graphresidual", "graphtriangle", "graphback2backhisto", "graphbar",
        "graphbarstacked", "graphcolumnstacked", "graphboxwhiskervertical",
        "graphfreqpolystacked", "graphhistostacked", "graphcumhisto", "graphcumhistostacked",
        "graphlinkhorizontal", "graphDividedBar", "graphlinkvertical"};
    // Types count from 1 and the list from 0, so type 3 takes names[2], "graphpie". The upper
    // limit must equal the number of names, or the lookup would read past the list.
    if (graphType < 1 || graphType > 25)
        return QString();
    return QStringLiteral(":/graphtypes/%1.png").arg(QLatin1String(names[graphType - 1]));
}

int TabulonData3::applyGraphTypeIcon(QAbstractButton *button, int graphType)
{
    if (graphType == -1)
        graphType = options.currentDataSet()->graphType;
    const QString path = graphTypeIconPath(graphType);
    // A type without a picture leaves the button's present icon in place.
    if (button && !path.isEmpty())
        button->setIcon(QIcon(path));
    return graphType;
}

QString TabulonData3::dataSetLabel(int dataSet)
{
    // The available count comes from the options, so the array's own size is checked as well
    // before indexing.
    if (dataSet < 0 || dataSet >= options.availableDataSetCount()
        || dataSet >= KvOptionTabulon3::DataSetCount)
        return QString();
    const KvOptionDataSet &ds = options.dataSets[dataSet];
    // A slot whose column index is out of range keeps its question mark: an untitled column A
    // beside such a slot gives "A?".
    QString part[3] = {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    for (int s = 0; s < 3; ++s) {
        const TabulonColumn3 *c = column(ds.columns[s]);
        if (c)
            part[s] = c->title.isEmpty() ? c->shortName : c->title;
    }
    const auto isShort = [&](int s) { return part[s].length() <= 1; };
    // Parts of at most one character run together, so untitled A and B give "AB". One longer part
    // is enough to separate them all: "Height" and B give "Height", a carriage return, then "B".
    switch (ds.columnCount()) {
    case 2:
        return part[0] + (isShort(0) && isShort(1) ? QString() : QStringLiteral("\r")) + part[1];
    case 3:
        if (isShort(0) && isShort(1) && isShort(2))
            return part[0] + part[1] + part[2];
        return part[0] + QStringLiteral("\r") + part[1] + QStringLiteral("\r") + part[2];
    default:
        return part[0];
    }
}

QString TabulonData3::columnDisplayName(int index, bool withLetter) const
{
    const TabulonColumn3 *c = column(index);
    return c ? c->displayName(withLetter) : QString();
}

int TabulonData3::cellKind(int row, int index) const
{
    const TabulonColumn3 *c = column(index);
    if (!c)
        return TbnCellNormal;
    const int kind = c->kindByte(row) & TbnCellKindMask;
    // Selection shows only on cells of normal kind; a cell with any other kind keeps it while
    // selected. The row-number column is never reported as highlighted.
    if (kind == TbnCellNormal && isLetterColumn(index) && table_ && table_->tableWidget()) {
        const QTableWidgetItem *item = table_->tableWidget()->item(row, index);
        if (item && item->isSelected())
            return TbnCellHighlighted;
    }
    return kind;
}

int TabulonData3::labelColumnCount()
{
    int n = 0;
    for (int i = 0; i < LetterColumns; ++i)
        if (columns[i].type() == TbnColumnLabel)
            ++n;
    return n;
}

QString TabulonData3::rowLabel(int row)
{
    // The leftmost label column decides, even when its cell in this row is empty; later label
    // columns are not tried.
    for (int i = 0; i < LetterColumns; ++i)
        if (columns[i].type() == TbnColumnLabel)
            return columns[i].cellForRow(row).text;
    return QString();
}

void TabulonData3::labelColumnTexts(QStringList &list, int minimum, int n)
{
    int seen = 0;
    for (int i = 0; i < LetterColumns; ++i) {
        // The counter rises only on label columns, because the type test comes first. So n counts
        // from 1, and with n = 0 or more than there are label columns the list is left untouched.
        if (columns[i].type() == TbnColumnLabel && ++seen == n) {
            columns[i].labelTexts(list, minimum);
            return;
        }
    }
}

void TabulonData3::fillColumnCombo(QComboBox *combo)
{
    if (!combo)
        return;
    combo->clear();
    // Each entry carries its column index as item data, with -1 for the prompt. Read that data,
    // not the entry's position: skipped columns make the two differ.
    combo->addItem(tr("<Select Column>"), -1);
    for (int i = 0; i < LetterColumns; ++i) {
        const TbnColumnType t = columns[i].type();
        if (t != TbnColumnData && t != TbnColumnFrequency && t != TbnColumnFormula)
            continue;
        QString text = columns[i].shortName;
        if (columns[i].title.length() > 1)
            text += QStringLiteral(" - ") + columns[i].title;
        combo->addItem(text, i);
    }
}

void TabulonData3::fixColumnTypes()
{
    // Detection must come first, since it sets types afresh and would undo what the later passes
    // assign. Partners come last because they depend on the final types.
    for (int i = 0; i < LetterColumns; ++i)
        columns[i].detectColumnType();
    // A data column right of a group column holds that group's frequencies.
    for (int i = 0; i + 1 < LetterColumns; ++i)
        if (columns[i].type() == TbnColumnGroup && columns[i + 1].type() == TbnColumnData)
            columns[i + 1].setEffectiveType(TbnColumnFrequency);
    // Counts a formula writes beside its values weigh them, whatever they read as.
    applyFormulaTypes();
    // A frequency column belongs to the first non-frequency column on its left.
    for (int i = 0; i + 1 < LetterColumns; ++i) {
        if (columns[i].type() != TbnColumnFrequency)
            continue;
        // Adjacent frequency columns share one partner: with data in A and frequencies in B and C,
        // both walk back to A. If nothing but frequency columns lies to the left, partnerType is
        // left as it was.
        int j = i - 1;
        while (j >= 0 && columns[j].type() == TbnColumnFrequency)
            --j;
        if (j < 0)
            continue;
        const TbnColumnType partner = columns[j].type();
        if (partner == TbnColumnData || partner == TbnColumnGroup)
            columns[i].partnerType = partner;
    }
}

namespace {
// One evaluator that only reads formulas (converts them, never evaluates): making an
// evaluator seeds the program's random numbers afresh, which reading the formulas at
// every settling of the types must not do.
TabulonEvaluate &formulaReader()
{
    static TabulonEvaluate reader;
    return reader;
}
} // namespace

std::bitset<TabulonData3::LetterColumns> TabulonData3::formulaFrequencyColumns()
{
    std::bitset<LetterColumns> made;
    const TbnColumnArray page = tbnColumnsOf(this);
    TabulonEvaluate &reader = formulaReader();
    for (int c = 0; c < LetterColumns; ++c) {
        const TabulonColumn3 &col = columns[c];
        // The user's type: the type in effect of a formula column may be the one its
        // own formula gave it.
        if (col.userType() != TbnColumnFormula || col.formula.isEmpty())
            continue;
        // The reader is shared between calls, so each formula must be set and converted before it
        // is asked about; otherwise the answer would concern the previous formula.
        reader.setFormula(col.formula);
        reader.toPostfix();
        const std::bitset<Tbn_COLUMN_COUNT> written = reader.frequencyColumnsMade(page, c);
        // The reader's set also has a place for the row-number column, which is dropped here.
        // Results are merged, so a column stays marked once any formula claims it.
        for (int k = 0; k < LetterColumns; ++k)
            made[static_cast<std::size_t>(k)] = made[static_cast<std::size_t>(k)] || written[static_cast<std::size_t>(k)];
    }
    return made;
}

void TabulonData3::applyFormulaTypes()
{
    const TbnColumnArray page = tbnColumnsOf(this);
    TabulonEvaluate &reader = formulaReader();
    for (int c = 0; c < LetterColumns; ++c) {
        TabulonColumn3 &col = columns[c];
        if (col.userType() != TbnColumnFormula || col.formula.isEmpty())
            continue;
        reader.setFormula(col.formula);
        reader.toPostfix();
        const TbnColumnType own = reader.ownTypeMade(page, c);
        if (own != TbnColumnAuto && col.type() != own)
            col.setEffectiveType(own);
    }
    // Asked only after the loop above, because the answer depends on the types in effect, which
    // that loop may have changed.
    const std::bitset<LetterColumns> made = formulaFrequencyColumns();
    for (int c = 0; c < LetterColumns; ++c) {
        TabulonColumn3 &col = columns[c];
        // A type the user chose is not overridden; only automatic columns become frequency
        // columns.
        if (made[static_cast<std::size_t>(c)] && col.isAutoType() && col.type() != TbnColumnFrequency)
            col.setEffectiveType(TbnColumnFrequency);
    }
}

int TabulonData3::findEmptyColumns(int start, int count)
{
    if (start < 0)
        start = 0;
    if (start >= LetterColumns)
        return -1;
    // The clamp also keeps i + count from overflowing. A count of 26 can never fit, as even a run
    // from A would need a column after Z.
    count = qBound(0, count, LetterColumns);
    for (int i = start; i < LetterColumns; ++i) {
        if (!hasNoText(columns[i]))
            continue;
        // With text only in A, start 0 and count 2, column A is passed over and B is returned,
        // since B, C and D are all empty.
        bool fits = true;
        for (int j = i + 1; j <= i + count && fits; ++j)
            fits = j < LetterColumns && hasNoText(columns[j]); // never past Z
        if (fits)
            return i;
    }
    return -1;
}

void TabulonData3::selectDataSetCells(const TbnRegionRec &region)
{
    selectDataSetCells(region.dataSet, region.point);
}

void TabulonData3::selectDataSetCells(int dataSet, int row)
{
    if (!table_ || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount || row < 0
        || row >= Tbn_MAX_ROWS)
        return;
    const KvOptionDataSet &ds = options.dataSets[dataSet];
    const int mode = ds.editMode();
    // The edit mode decides how many slots hold columns: three for mode 7, two for 5 and 6,
    // otherwise just the first.
    const int slotCount = mode == 7 ? 3 : (mode == 5 || mode == 6 ? 2 : 1);
    QTableWidgetItem *first = nullptr;
    for (int s = 0; s < slotCount; ++s) {
        if (!isLetterColumn(ds.columns[s]))
            continue;
        // An empty cell may have no item yet, and without one there would be nothing to select.
        QTableWidgetItem *item = table_->getOrCreateItem(row, ds.columns[s]);
        if (!item)
            continue;
        item->setSelected(true);
        // Scrolling follows the first slot alone, so the view does not end up at whichever column
        // came last.
        if (s == 0)
            first = item;
    }
    if (first && table_->tableWidget())
        table_->tableWidget()->scrollToItem(first);
}

int TabulonData3::selectRegionCells(const QList<TbnRegionRec> &regions)
{
    for (const TbnRegionRec &r : regions)
        selectDataSetCells(r);
    // Counts the regions passed in, including those for which no cell could be selected. Earlier
    // selections are not cleared here; clearTableSelection does that.
    return regions.size();
}
