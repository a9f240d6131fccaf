#include "tbnstattable.h"

#include "kvoptiondataset.h"
#include "kvoptiontabulon3.h"
#include "tabuloncompatibility.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnheaderviews.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFocusEvent>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidgetItem>

namespace {

const QColor quickColumnColor(100, 100, 100);

// The variants of TabulonColumn3::statisticLabels whose summaries a two-column table
// shows: the short one, and the one built on the median for the median line.
constexpr int ShortSummary = 1;
constexpr int MedianSummary = 2;

bool validColumn(int column)
{
    return column >= 0 && column < TabulonData3::LetterColumns;
}

// The fit a data series asks for; a value from an unknown file outside the seven fits
// is read as the linear fit, so the label list always has its identifier.
int seriesFit(const KvOptionDataSet &ds)
{
    return ds.RegressionModel >= Tbn_REG_LINEAR && ds.RegressionModel <= Tbn_REG_RECIP
        ? ds.RegressionModel : Tbn_REG_LINEAR;
}

// Each label of a list with the group it stands in ("Summary Statistics\"#1|Min..."),
// so that a text goes to the row whose label names it, in the group of the same name
// and count: the "r" of one fit is not the "r" of another, nor the "Mean" of the x
// column the y column's. Whether a group is open is no part of its name.
QStringList rowKeys(const QStringList &labels)
{
    QStringList keys;
    keys.reserve(labels.size());
    QHash<QString, int> seen;
    QString group;
    for (const QString &label : labels) {
        if (KvEquationHeaderView::isGroupLabel(label)) {
            const QString heading = label.mid(2);
            group = heading + QLatin1Char('#') + QString::number(seen[heading]++);
            keys << group;
        } else {
            keys << group + QLatin1Char('|') + label;
        }
    }
    return keys;
}

// Both summaries' labels in one list, in the order each has them: the mean's row and
// the median's side by side, the quartiles after the spreads.
QStringList mergedLabels(const QStringList &first, const QStringList &second)
{
    QStringList merged = first;
    for (int i = 0; i < second.size(); ++i) {
        if (merged.contains(second.at(i)))
            continue;
        // Before the next label the two lists share, else at the end.
        int at = merged.size();
        for (int k = i + 1; k < second.size(); ++k) {
            const int j = merged.indexOf(second.at(k));
            if (j >= 0) {
                at = j;
                break;
            }
        }
        merged.insert(at, second.at(i));
    }
    return merged;
}

} // namespace

TbnStatTable::TbnStatTable(QWidget *parent)
    : QTableWidget(InitialRows, InitialColumns, parent)
{
    setObjectName(QStringLiteral("TabulonDisplayWidget"));
    auto *rows = new KvEquationHeaderView(Qt::Vertical, this);
    rows->setSectionsClickable(true);
    setVerticalHeader(rows);
    auto *columns = new TabulonHeaderView(Qt::Horizontal, this);
    columns->setSectionsClickable(true);
    columns->setHighlightSections(true);
    setHorizontalHeader(columns);
    // The cells show computed statistics; typing into them would change nothing.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A long number is cut short with an ellipsis rather than broken at its decimal
    // point over two lines (the rows size themselves to their contents).
    setWordWrap(false);

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);

    // Rows take the height of their contents, measured once after the labels or texts
    // changed (measureRows). A header that sizes its rows itself would measure every shown
    // row again at each label or cell set, and with a long text in a cell (a fitted line's
    // equation holds both column titles) that is a long wait.
    rows->setSectionResizeMode(QHeaderView::Fixed);

    groupStates.resize(GroupStateBits);
    menu = new QMenu(this);
}

TbnStatTable::~TbnStatTable() = default;

// ---- Binding ---------------------------------------------------------------------------

void TbnStatTable::setGraphic(TabulonWidget *page)
{
    boundDocument = page ? page->document() : nullptr;
    clearCaches();
    groupStates.resize(GroupStateBits);

    // The labels follow the kind of the page just bound; a two-column page needs the fit
    // of its first series' record for them.
    twoColumn = false;
    if (TabulonData3 *doc = boundDocument.data()) {
        twoColumn = doc->options.currentDataSet()->columnCount() == 2;
        if (twoColumn)
            seriesValues(0);
    }
    rebuildRowLabels();
    rowsToMeasure = true;
    measureRows();
    if (!sectionClicksConnected) {
        connect(verticalHeader(), &QHeaderView::sectionClicked, this, &TbnStatTable::verticalSectionClicked);
        sectionClicksConnected = true;
    }

    menu->clear();
    copySelectedAction = menu->addAction(tr("&Copy Selected Statistics"), this, &TbnStatTable::copySelected);
    copyAllAction = menu->addAction(tr("&Copy All Statistics"), this, &TbnStatTable::copyAll);
}

void TbnStatTable::unbind()
{
    boundDocument = nullptr;
    clearCaches();
}

void TbnStatTable::clearCaches()
{
    for (ValueCache &c : columnCache)
        c = ValueCache();
    for (ValueCache &c : seriesCache)
        c = ValueCache();
    for (ValueCache &c : pairTableColumnCache)
        c = ValueCache();
}

bool TbnStatTable::isGroupExpanded(int group) const
{
    return group >= 0 && group < groupStates.size() && groupStates.testBit(group);
}

// ---- Refilling -------------------------------------------------------------------------

void TbnStatTable::update()
{
    if (TabulonData3 *doc = boundDocument.data()) {
        twoColumn = doc->options.currentDataSet()->columnCount() == 2;
        if (twoColumn)
            computeTwoColumnRecords();
        buildEntries();
        if (columnCount() != entryList.size()) {
            setColumnCount(entryList.size());
            rowsToMeasure = true;
        }
        applyHeaders();
        rebuildRowLabels();
        fillValues();
        measureRows();
    }
    QWidget::update();
    viewport()->update();
}

void TbnStatTable::computeTwoColumnRecords()
{
    for (int i = 0; i < static_cast<int>(twoColumnData.size()); ++i)
        seriesValues(i);
}

void TbnStatTable::buildEntries()
{
    entryList.clear();
    TabulonData3 *doc = boundDocument.data();
    if (!doc)
        return;
    KvOptionTabulon3 &options = doc->options;
    auto name = [doc](int column) { return doc->columnDisplayName(column, false); };
    bool shown[TabulonData3::LetterColumns] = {};

    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        const KvOptionDataSet &ds = options.dataSets[i];
        if (!ds.hasRequiredColumns())
            continue;
        const int needed = ds.columnCount();
        bool usable = true;
        for (int k = 0; k < needed; ++k)
            usable = usable && validColumn(ds.columns[k]);
        if (!usable)
            continue; // a column index no page has: nothing to show
        Entry e;
        e.series = i;
        e.color = ds.displayColor();
        if (needed == 2) {
            e.kind = SeriesPair;
            e.column = ds.columns[0];
            e.column2 = ds.columns[1];
            e.header = name(e.column) + QStringLiteral(" & ") + name(e.column2);
            entryList.append(e);
        } else if (needed == 3) {
            e.kind = TripleColumn;
            for (int k = 0; k < 3; ++k) {
                e.column = ds.columns[k];
                e.header = name(e.column);
                entryList.append(e);
            }
        } else {
            e.kind = SeriesColumn;
            e.column = ds.columns[0];
            e.header = name(e.column);
            shown[e.column] = true;
            entryList.append(e);
        }
    }

    for (int c = 0; c < TabulonData3::LetterColumns; ++c) {
        if (shown[c] || !options.quickStats[c])
            continue;
        Entry e;
        e.kind = QuickColumn;
        e.column = c;
        e.header = name(c);
        e.color = quickColumnColor;
        shown[c] = true;
        entryList.append(e);
    }

    const int current = doc->currentColumn;
    if (options.currentDataSet()->columnCount() == 1 && validColumn(current) && !shown[current]
        && !options.quickStats[current]) {
        Entry e;
        e.kind = CurrentColumn;
        e.column = current;
        e.header = name(current);
        e.color = quickColumnColor;
        entryList.append(e);
    }
}

void TbnStatTable::applyHeaders()
{
    const QFont font(QStringLiteral("Helvetica"), 13);
    for (int i = 0; i < entryList.size(); ++i) {
        const Entry &e = entryList.at(i);
        QTableWidgetItem *item = horizontalHeaderItem(i);
        if (!item) {
            item = new QTableWidgetItem;
            setHorizontalHeaderItem(i, item);
        }
        if (item->font() != font)
            item->setFont(font);
        const QBrush brush(e.color);
        if (item->foreground() != brush)
            item->setForeground(brush);
        if (item->text() != e.header)
            item->setText(e.header);
    }
}

void TbnStatTable::rebuildRowLabels()
{
    QStringList list;
    if (twoColumn)
        list = twoColumnLabels();
    else
        list = TabulonColumn3::statisticLabels(0);
    if (list.isEmpty())
        return;
    const QString id = list.takeFirst();
    const bool fresh = id != labelListId;
    if (fresh)
        labelListId = id;

    if (list.size() > rowCount())
        setRowCount(list.size()); // never with the lists this table shows, but keep them whole
    // The rows shown: a group row always, the others while their group is open.
    QVector<bool> hidden(rowCount(), true);
    int group = -1;
    bool expanded = true;
    for (int i = 0; i < list.size(); ++i) {
        QString &label = list[i];
        if (KvEquationHeaderView::isGroupLabel(label)) {
            ++group;
            if (group < groupStates.size()) {
                if (fresh)
                    groupStates.setBit(group, label.at(1) == QLatin1Char('-'));
                else
                    label[1] = groupStates.testBit(group) ? QLatin1Char('-') : QLatin1Char('+');
                expanded = groupStates.testBit(group);
            } else {
                expanded = label.at(1) == QLatin1Char('-');
            }
            hidden[i] = false;
        } else {
            hidden[i] = group >= 0 && !expanded;
        }
    }
    labels = list;

    bool changed = false;
    for (int i = 0; i < rowCount() && !changed; ++i) {
        const QTableWidgetItem *item = i < list.size() ? verticalHeaderItem(i) : nullptr;
        changed = isRowHidden(i) != hidden.at(i)
            || (i < list.size() && (!item || item->text() != list.at(i)));
    }
    if (!changed)
        return;
    rowsToMeasure = true;
    for (int i = 0; i < rowCount(); ++i)
        if (isRowHidden(i) != hidden.at(i))
            setRowHidden(i, hidden.at(i));
    for (int i = 0; i < list.size(); ++i) {
        QTableWidgetItem *item = verticalHeaderItem(i);
        if (!item)
            setVerticalHeaderItem(i, new QTableWidgetItem(list.at(i)));
        else if (item->text() != list.at(i))
            item->setText(list.at(i));
    }
}

void TbnStatTable::measureRows()
{
    if (!rowsToMeasure)
        return;
    rowsToMeasure = false;
    resizeRowsToContents();
}

QVector<quint64> TbnStatTable::columnKey(int column) const
{
    TabulonData3 *doc = boundDocument.data();
    TabulonColumn3 *c = doc ? doc->column(column) : nullptr;
    if (!c)
        return {};
    const TabulonCompatibility &conventions = tabulonCompatibility();
    return {static_cast<quint64>(column), c->cellsVersion(), static_cast<quint64>(c->type()),
            static_cast<quint64>(c->partnerType), static_cast<quint64>(conventions.CalcQuartile),
            static_cast<quint64>(conventions.CalcPercentile), qHash(c->title), qHash(c->shortName)};
}

const QStringList &TbnStatTable::columnValues(int column)
{
    static const QStringList none;
    TabulonData3 *doc = boundDocument.data();
    TabulonColumn3 *c = doc && validColumn(column) ? doc->column(column) : nullptr;
    if (!c)
        return none;
    ValueCache &cache = columnCache[static_cast<std::size_t>(column)];
    if (cache.valid && cache.key == columnKey(column))
        return cache.values;
    cache.values = c->statisticValues(0);
    // Computing may count a change of its own (cells without a number lose their
    // weight), so the key is taken afterwards.
    cache.key = columnKey(column);
    cache.valid = true;
    return cache.values;
}

const QStringList &TbnStatTable::seriesValues(int series)
{
    static const QStringList none;
    TabulonData3 *doc = boundDocument.data();
    if (!doc || series < 0 || series >= static_cast<int>(twoColumnData.size()))
        return none;
    const KvOptionDataSet &ds = doc->options.dataSets[series];
    const int x = ds.columns[0];
    const int y = ds.columns[1];
    const int fit = seriesFit(ds);
    auto key = [&]() {
        QVector<quint64> k{static_cast<quint64>(x), static_cast<quint64>(y), static_cast<quint64>(fit)};
        k << columnKey(x) << quint64(~0ull) << columnKey(y);
        return k;
    };
    ValueCache &cache = seriesCache[static_cast<std::size_t>(series)];
    if (cache.valid && cache.key == key())
        return cache.values;
    TabulonTwoColumnData &record = twoColumnData[static_cast<std::size_t>(series)];
    record.setColumnArray(*doc);
    record.computeRegression(x, y, fit);
    cache.values = record.regressionValues();
    cache.labels = record.regressionLabels();
    if (!cache.labels.isEmpty())
        cache.labels.removeFirst(); // the list's identifier
    cache.key = key();
    cache.valid = true;
    return cache.values;
}

void TbnStatTable::fillValues()
{
    static const QStringList none;
    // In a two-column table the series may have different fits, and so rows of their own:
    // each text goes to the row whose label names it.
    const QStringList keys = twoColumn ? rowKeys(labels) : QStringList();
    for (int t = 0; t < entryList.size(); ++t) {
        const Entry &e = entryList.at(t);
        if (twoColumn) {
            if (e.kind == SeriesPair && e.series >= 0 && e.series < static_cast<int>(seriesCache.size())) {
                const QStringList &values = seriesValues(e.series);
                putColumn(t, placed(keys, seriesCache[static_cast<std::size_t>(e.series)].labels, values));
            } else if (e.kind != SeriesPair && validColumn(e.column)) {
                const QStringList &values = pairTableColumnValues(e.column);
                putColumn(t, placed(keys, pairTableColumnCache[static_cast<std::size_t>(e.column)].labels, values));
            } else {
                putColumn(t, none);
            }
        } else {
            putColumn(t, e.kind == SeriesPair ? none : columnValues(e.column));
        }
    }
}

QStringList TbnStatTable::placed(const QStringList &tableKeys, const QStringList &ownLabels,
                                 const QStringList &values)
{
    const QStringList own = rowKeys(ownLabels);
    QHash<QString, QString> byKey;
    for (int i = 0; i < own.size() && i < values.size(); ++i)
        if (!byKey.contains(own.at(i)))
            byKey.insert(own.at(i), values.at(i));
    QStringList out;
    out.reserve(tableKeys.size());
    for (const QString &key : tableKeys)
        out << byKey.value(key);
    return out;
}

QList<int> TbnStatTable::pageFits() const
{
    QList<int> fits;
    TabulonData3 *doc = boundDocument.data();
    if (!doc)
        return fits;
    // The fits of the series the table shows as pairs, in series order, each once.
    for (const KvOptionDataSet &ds : doc->options.dataSets) {
        if (!ds.hasRequiredColumns() || ds.columnCount() != 2 || !validColumn(ds.columns[0])
            || !validColumn(ds.columns[1]))
            continue;
        const int fit = seriesFit(ds);
        if (!fits.contains(fit))
            fits << fit;
    }
    return fits;
}

QStringList TbnStatTable::twoColumnLabels() const
{
    QList<int> fits = pageFits();
    if (fits.isEmpty())
        fits << twoColumnData[0].result().type; // no pair to show: the first series' fit
    if (fits.size() == 1)
        return TabulonTwoColumnData::regressionLabels(fits.first());

    // Series of different fits: n, the rows of each fit under its own heading, then the
    // two summaries with the rows of every fit's summary.
    QStringList ids;
    QStringList fitRows;
    bool median = false;
    for (int fit : qAsConst(fits)) {
        const QStringList own = TabulonTwoColumnData::regressionLabels(fit);
        const int variant = fit == Tbn_REG_MEDMED ? MedianSummary : ShortSummary;
        const int summaryRows = TabulonColumn3::statisticLabels(variant).size();
        ids << own.value(0);
        fitRows << own.mid(2, own.size() - 2 - 2 * summaryRows); // without the list's name and n
        median = median || fit == Tbn_REG_MEDMED;
    }
    // The fits differ, so at least one is not the median line: its short summary, with
    // the median line's rows merged in when one of the fits is that.
    QStringList summary = TabulonColumn3::statisticLabels(ShortSummary);
    if (median)
        summary = mergedLabels(summary, TabulonColumn3::statisticLabels(MedianSummary));
    summary.removeFirst(); // the summary list's own name

    QStringList list{ids.join(QLatin1Char('+')), TabulonTwoColumnData::regressionLabels(fits.first()).value(1)};
    list << fitRows;
    for (int k = 0; k < 2; ++k)
        list << TabulonTwoColumnData::summaryHeading() << summary;
    return list;
}

const QStringList &TbnStatTable::pairTableColumnValues(int column)
{
    static const QStringList none;
    TabulonData3 *doc = boundDocument.data();
    TabulonColumn3 *c = doc && validColumn(column) ? doc->column(column) : nullptr;
    if (!c)
        return none;
    ValueCache &cache = pairTableColumnCache[static_cast<std::size_t>(column)];
    if (cache.valid && cache.key == columnKey(column))
        return cache.values;
    // n is the column's own count, the first of its full list; its own summary stands
    // where an x column's does (both kinds of summary, for the rows of whichever fit the
    // table shows), and the y column's stays empty.
    const QString n = columnValues(column).value(0);
    cache.labels = QStringList{TabulonTwoColumnData::regressionLabels(Tbn_REG_LINEAR).value(1),
                               TabulonTwoColumnData::summaryHeading()};
    cache.values = QStringList{n, QString()};
    for (int variant : {ShortSummary, MedianSummary}) {
        cache.labels << TabulonColumn3::statisticLabels(variant).mid(1);
        cache.values << c->statisticValues(variant).mid(1);
    }
    cache.key = columnKey(column);
    cache.valid = true;
    return cache.values;
}

void TbnStatTable::putColumn(int tableColumn, const QStringList &values)
{
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        if (row < values.size()) {
            setCellText(row, tableColumn, values.at(row));
        } else if (QTableWidgetItem *it = item(row, tableColumn)) {
            if (!it->text().isEmpty()) {
                it->setText(QString());
                rowsToMeasure = true;
            }
        }
    }
}

void TbnStatTable::setCellText(int row, int column, const QString &text)
{
    QTableWidgetItem *it = item(row, column);
    if (it && it->text() == text)
        return;
    if (!it)
        setItem(row, column, new QTableWidgetItem(text));
    else
        it->setText(text);
    rowsToMeasure = true;
}

QString TbnStatTable::cellTextAt(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

bool TbnStatTable::rowIsEmpty(int row, int firstColumn, int lastColumn) const
{
    // A group row has no text in any column; a row of a fit that only a later series has
    // is empty in the first column and still holds that series' number.
    for (int c = firstColumn; c <= lastColumn; ++c)
        if (!cellTextAt(row, c).isEmpty())
            return false;
    return true;
}

// ---- Groups ----------------------------------------------------------------------------

void TbnStatTable::verticalSectionClicked(int section)
{
    if (section >= 0) {
        int groups = 0;
        for (int i = 0; i <= section && i < labels.size(); ++i)
            if (KvEquationHeaderView::isGroupLabel(labels.at(i)))
                ++groups;
        if (section < labels.size() && KvEquationHeaderView::isGroupLabel(labels.at(section))) {
            const int group = groups - 1;
            if (group < groupStates.size())
                groupStates.toggleBit(group);
        }
    }
    rebuildRowLabels();
    measureRows();
}

// ---- Clipboard -------------------------------------------------------------------------

QString TbnStatTable::cleanedLabel(const QString &label)
{
    static const char *const markup[] = {"\"", "SIx2", "SIx", "si2", "si\\x", "s\\x", "SIx2", "x_", "\\"};
    QString text = label;
    for (const char *m : markup)
        text.remove(QLatin1String(m), Qt::CaseSensitive);
    return text;
}

void TbnStatTable::copySelected()
{
    setUpdatesEnabled(false);
    QString text;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (!ranges.isEmpty()) {
        const QTableWidgetSelectionRange &r = ranges.first();
        for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
            if (isRowHidden(row) || rowIsEmpty(row, r.leftColumn(), r.rightColumn()))
                continue;
            const QTableWidgetItem *header = verticalHeaderItem(row);
            text += cleanedLabel(header ? header->text() : QString());
            text += QLatin1Char('\t');
            for (int c = r.leftColumn(); c <= r.rightColumn(); ++c) {
                if (c > r.leftColumn())
                    text += QLatin1Char('\t');
                text += cellTextAt(row, c);
            }
            text += QStringLiteral("\r\n");
        }
    }
    QApplication::clipboard()->setText(text);
    setUpdatesEnabled(true);
}

void TbnStatTable::copyAll()
{
    setUpdatesEnabled(false);
    QString text;
    const int columns = columnCount();
    for (int row = 0; row < labels.size() && row < rowCount(); ++row) {
        if (columns < 1 || rowIsEmpty(row, 0, columns - 1))
            continue;
        const QTableWidgetItem *header = verticalHeaderItem(row);
        text += cleanedLabel(header ? header->text() : labels.at(row));
        text += QLatin1Char('\t');
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += cellTextAt(row, c);
        }
        text += QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
    setUpdatesEnabled(true);
}

// ---- Events ----------------------------------------------------------------------------

void TbnStatTable::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        menu->popup(event->globalPos());
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void TbnStatTable::focusOutEvent(QFocusEvent *event)
{
    QTableWidget::focusOutEvent(event);
    focusOutTime = QDateTime::currentMSecsSinceEpoch();
}
