#ifndef TABULONCOLUMN3_H
#define TABULONCOLUMN3_H

#include "tabulonvalue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// One column of a statistics page: a lettered data column (A to Z), the page's
// row-number column, or a free-standing scratch column of a calculation.
//
// The cells are a sparse list kept strictly ascending by row (0..9999, at most one
// cell a row); rows without a cell read as the default cell. Rows and letter
// indexes that come from callers are checked: a setter given a row outside 0..9999
// does nothing, a reader answers the default cell. The row-number column is filled
// once by makeRowNumberColumn() and nothing writes into it afterwards.
//
// The setters change only the cells; they do not mark the statistics stale. Whoever
// edits a column calls invalidateStatistics() or computes before reading.
class TabulonColumn3 : public QObject
{
    Q_OBJECT
public:
    explicit TabulonColumn3(QObject *parent = nullptr);
    ~TabulonColumn3() override;

    // Copies title, formula, user type, effective type, letter index, short name and
    // the cells. The partner type, the dirty flag, the statistics and the sorted copy
    // stay as they were. Does nothing on the row-number column.
    virtual void assign(const TabulonColumn3 &other);

    // ---- Row-number column --------------------------------------------------------
    // Turns this column into the page's row-number column: title "Row Number", short
    // name "Row", one cell per row 0..9999 holding row + 1 with frequency 1. From then
    // on every setter, clear() and assign() leave it unchanged.
    void makeRowNumberColumn();
    bool isRowNumberColumn() const { return m_rowNumberColumn; }

    // ---- Types --------------------------------------------------------------------
    // The user's choice; values outside 0..5 are ignored. Marks the type dirty.
    void setUserType(TbnColumnType t);
    TbnColumnType userType() const { return m_userType; }
    // The header click of the data table: the next user type, back to automatic after
    // frequency (column B skips frequency).
    void cycleUserType();
    bool isAutoType() const { return m_userType == TbnColumnAuto; }
    // Sets the type in effect (1..5; other values are ignored) and marks it clean.
    void setEffectiveType(TbnColumnType t);
    // The type in effect, detected first when it is dirty.
    TbnColumnType type();
    bool isTypeDirty() const { return m_typeDirty; }
    // Detects the type in effect from the user's choice or from rows 0..49; returns
    // whether it changed (frequency to data counts as no change).
    bool detectColumnType();

    // For a frequency column: the type (data or group) of the column it belongs to.
    TbnColumnType partnerType = TbnColumnData;

    // ---- Names ---------------------------------------------------------------------
    QString title;     // as the user typed it ("Row Number" for the row-number column)
    QString shortName; // "A".."Z", or "Row"
    QString formula;   // the formula of a formula column

    // The short name the program gives the page's column at an index: "A" for 0 to "Z"
    // for 25, "Row" for the row-number column (26); empty for any other index. The
    // formulas the program builds name their columns by it, never by a stored text.
    static QString shortNameOf(int index);

    int letterIndex() const { return m_letterIndex; }
    // 0 for "A" up to 25 for "Z"; other values are ignored (returns false).
    bool setLetterIndex(int index);
    // The title, or the column letter when untitled; withLetter adds " - " and the
    // letter to a title.
    QString displayName(bool withLetter) const;

    // ---- Reading cells --------------------------------------------------------------
    const QVector<TabulonCell> &cells() const { return m_cells; }
    TabulonCell cellForRow(int row) const;
    bool findCell(int row, TabulonCell &out) const;
    TabulonValue valueForRow(int row) const;
    // The kind byte of a row (1, normal, for a row without a cell).
    quint8 kindByte(int row) const;
    // The position of a row's cell in cells(), or -1.
    int positionOfRow(int row) const;
    // The row of the cell at a position of cells(); a position outside the list is
    // returned as given.
    int rowAtPosition(int position) const;
    // Renumbers the cell at a position to that position (the formula language packs
    // cells to the top this way, position by position from 0). It only acts while the
    // order of rows stays strict, that is when the cell before it lies above that row.
    void setRowToPosition(int position);
    // Reorders rows 0..sourceRows.size()-1: row d receives the whole cell that row
    // sourceRows[d] held (no cell when that row had none or lies outside 0..9999).
    // Rows from sourceRows.size() on keep their cells. Not on the row-number column.
    void moveRows(const QVector<int> &sourceRows);
    // The row of the last cell + 1; 0 without cells.
    int rowCount() const;
    // Appends each row's label text, an empty one for a row without text (only for a user
    // type of automatic or label); see the implementation for the count.
    void labelTexts(QStringList &list, int minimum) const;

    // ---- Writing cells -----------------------------------------------------------------
    void setValue(int row, double x);
    void setText(int row, const QString &t);
    void setValueFromText(int row, const QString &t);
    void setFrequencyFromText(int row, const QString &t);
    void useTextAsFrequency(int row);
    // The weight as given: a frequency beside a value may be a share (0.125), a
    // percentage with decimals or a count past the int range.
    void setFrequency(int row, double f);
    void setInterval(int row, double low, double high);
    void setKind(int row, int k);
    void setCellValue(int row, const TabulonValue &v);
    // Copies every field of the given cell into the row's cell; the stored cell keeps
    // the row it is filed under.
    void setCell(int row, const TabulonCell &cell);
    // Appends a whole-number cell behind the last cell (falls back to a normal insert
    // when the row would not come last).
    void appendNumberCell(int row, int value, int frequency);
    // Appends a whole cell (kind byte included) behind the last cell, as the stream
    // readers fill a column. Refused (false) for a row outside 0..9999 or a row that
    // would not come strictly after the last cell, so the list stays ordered.
    bool appendCell(const TabulonCell &cell);
    // Appends an empty cell (no text, no number, kind normal) for a row behind the last
    // cell and returns it, for a reader to fill at once before anything reads the
    // column; spares the copy of a whole cell. Null where appendCell would refuse the row.
    TabulonCell *appendNewCell(int row);
    // Makes room for a number of cells that a reader is about to append.
    void reserveCells(int count);

    void invalidateStatistics();
    // Drops every cell and the sorted copy, zeroes the statistics (not the modes, the
    // positions or the class flags) and sets the user type back to automatic.
    void clear();

    // ---- Statistics ---------------------------------------------------------------------
    // Every computing entry point takes a scratch list that receives the frequency
    // table built on the way.
    void computeStatistics(QList<TabulonCell> &scratch);
    // The same statistics without making the frequency table, for callers that only
    // read the results.
    void computeStatistics();
    void computeStatisticsNoMode(QList<TabulonCell> &scratch);
    double cachedMean(QList<TabulonCell> &scratch);
    double cachedPopulationSD(QList<TabulonCell> &scratch);
    void computeMoments();
    void buildSortedList();
    // The value at a rank counted through the values repeated by their frequencies
    // (0 = the smallest): the first value whose running total of frequencies passes k
    // (k = n gives the last); Tbn_MISSING_VALUE outside 0..n.
    double valueAtRank(double k);
    // Groups equal values (within tolerance) of the sorted copy; returns the size of
    // the table (1 also for an empty one).
    int frequencyTable(double tolerance, QList<TabulonCell> &out);
    void computeMode(QList<TabulonCell> &scratch);
    void computePercentiles(QList<TabulonCell> &scratch);
    void computeQuartiles(QList<TabulonCell> &scratch);
    void groupedStatistics(QList<TabulonCell> &scratch);

    // A frequency column of a group column: its statistics are those of grouped data.
    bool isGroupedFrequency();

    bool isStatisticsStale() const { return m_statisticsStale; }
    // Changes with every change of the cells (computing may also count one, when it
    // zeroes the weight of a cell without a number). Views that keep texts derived
    // from the cells compare it to know when to derive them again. Numbers are never
    // given twice in a run, to any column: 1 is a new column that never had cells.
    quint64 cellsVersion() const { return m_cellsVersion; }
    bool isSortedReady() const { return m_sortedReady; }

    // The frequency-aware sorted copy: unmasked cells by value, masked cells behind.
    // The statistics sort numbers only; the cells are copied in that order when asked
    // for here. Asked for after the cells changed, the copy is sorted from the cells as
    // they are now (it never shows cells that are gone, nor misses new ones), which
    // also brings the moments up to date.
    const QVector<TabulonCell> &sortedCells() const;
    TabulonValue sortedValueAt(int position) const;
    TabulonCell sortedCellAt(int position) const;

    // ---- Grouping, frequency tables and generated series --------------------------------
    // Class lists hold one cell per class (row -1): value = lower bound, upper = upper
    // bound, text "lower-upper", frequency = the summed frequency of its values. Every
    // routine computes the statistics first (with out as the scratch list) and makes
    // at most 10000 classes; the last class then collects every value above it.

    // Classes [lower, lower + width): from half a width below a multiple of the width
    // at or below the minimum, or from start when not automatic and start <= minimum.
    // Highlighted values highlight their class. A width that is not a positive number
    // gives no classes.
    void groupByWidth(double width, QList<TabulonCell> &out, bool automatic, double start);
    // About the given number of classes of a 1-2-5 width.
    void groupIntoClasses(int classes, QList<TabulonCell> &out);
    // The frequencies of the values in the given classes. Values outside every class
    // go to the first class without bounds, or to an "Other" class appended at the end
    // (left out when it gets nothing).
    void frequencyTableByClasses(QList<TabulonCell> classes, QList<TabulonCell> &out);
    // The frequency table (see frequencyTable) with running totals as frequencies.
    void cumulativeFrequencies(double tolerance, QList<TabulonCell> &out);
    // Fills rows 0..rows-1 with a trend (type as the regression models: 1 quadratic,
    // 2 power, 3 exponential, 4 logarithmic, 6 reciprocal, other types up to 6 linear,
    // above 6 none) plus seasonal offsets of the given season length and noise, drawn
    // from the program's 15-bit generator. A season length outside 1..10000 makes
    // every row missing; so does a trend that is not a finite number at a row.
    void generateTimeSeries(int seasonLength, double base, double p, double q, int trendType,
                            double noise, double seasonal, int unused, int rows);

    // ---- Statistic texts -------------------------------------------------------------
    // Variant 1: short numeric summary; 2: median summary; anything else: the full
    // list of the statistics table. Labels are typesetter texts; the first label is
    // the plain text "TabulonColumn".
    static QStringList statisticLabels(int variant);
    // The text of one statistic: the number with the given decimals, or "Not Available"
    // where it is no finite number (an infinite or undefined result).
    static QString statisticText(double x, int decimals = 8);
    // The values of this column, paired with statisticLabels(variant) item by item
    // after its first item. Always computes first.
    QStringList statisticValues(int variant);

    // ---- Cached results of the last computation ---------------------------------------
    int count = 1;            // unmasked cells with a frequency above 0
    int firstPosition = -1;   // position of the first unmasked cell with a value, minus 1
    int lastPosition = -1;    // position of the last unmasked cell with a value
    int positionSpan = 0;     // lastPosition - firstPosition
    bool noPositiveFrequency = false;
    bool classGaps = false;
    bool classOverlaps = false;
    bool unequalClassWidths = false;
    int valueCount = 0;       // unmasked cells with a value
    double lowerThirdMedian = 0;
    double upperThirdMedian = 0;
    double maximum = 0;
    double minimum = 0;
    double percentiles[101] = {};
    double stanineBounds[10] = {};
    double geometricMean = 0;
    double geometricProduct = 1;
    double mean = 0;
    double median = 0;
    double sampleSD = 0;
    double populationSD = 0;
    double variance = 0;
    double range = 0;
    double meanAbsoluteDeviation = 0;
    double iqr = 0;
    double sum = 0;
    double sumOfSquares = 0;
    double lowerQuartile = 0;
    double upperQuartile = 0;
    double n = 0;             // sum of the unmasked frequencies, as it is (2.5, 3E9)
    int modeCount = 0;        // 0, 1 or 2
    double modes[2] = {};

private:
    bool validRow(int row) const;
    bool writable(int row) const;
    int findPosition(int row) const;      // position of row's cell, or -(insert point) - 1
    TabulonCell &findOrInsertCell(int row);
    void cellsChanged();
    void appendScratchCell(double value, double frequency);
    void buildSortedSlow(bool byLowerBound);
    void prepareSortedOrder();
    void modesFromOrder();
    void percentilesInto(QList<TabulonCell> *scratch);
    void quartilesInto(QList<TabulonCell> *scratch);
    void statisticsInto(QList<TabulonCell> *scratch, bool withModes);
    void copySortedCells();
    void orderFromSortedCells();
    void sortedCellsChanged();
    void rebuildRankTotals();
    int rankedEntries();
    double rankTotal(int i) const;
    double rankedValue(int i) const;
    int firstRankAbove(double total, bool orEqual);
    double valueAtShare(double position);
    double average(double a, double b) const;
    void zeroOrderStatistics();

    TbnColumnType m_type = TbnColumnData;
    bool m_typeDirty = true;
    TbnColumnType m_userType = TbnColumnAuto;
    bool m_sortedReady = false;
    int m_letterIndex = 0;
    bool m_statisticsStale = true;
    bool m_rowNumberColumn = false;
    QVector<TabulonCell> m_cells;

    // The sorted order in numbers: the value and the row of each entry, unmasked
    // entries first (m_orderUnmasked of them), and each entry's frequency, left empty
    // while every frequency is 1 (plain data then keeps 12 bytes a value). Every
    // statistic reads this; m_sorted, the same order as whole cells, is copied from the
    // cells only when someone asks for it (m_sortedCopyReady), except on the paths
    // that work on cell copies (insertion order, grouped data), where m_sorted comes
    // first and the numbers are read from it.
    std::vector<double> m_orderValues;
    std::vector<double> m_orderFrequencies;
    std::vector<int> m_orderRows;
    int m_orderUnmasked = 0;
    QVector<TabulonCell> m_sorted;
    bool m_sortedCopyReady = true;
    double orderFrequency(size_t i) const { return m_orderFrequencies.empty() ? 1.0 : m_orderFrequencies[i]; }
    void clearOrder();

    // Caches below the statistics: the cells' edit counter, the counter at which the
    // moments and the sorted copy were last built, and the running rank totals of the
    // sorted copy. They only save repeated work; results are those of a fresh pass.
    quint64 m_cellsVersion = 1;
    quint64 m_momentsVersion = 0;
    quint64 m_sortedVersion = 0;
    quint64 m_orderCellsVersion = 0; // the cells the sorted order and copy were made from
    int m_sortedPath = -1;
    bool m_rankTotalsReady = false;
    // Every counted frequency of the last moments pass is a whole number.
    bool m_wholeFrequencies = true;
    int m_orderRowsPath = -1;     // the sort path m_orderRows last came from, a hint for the next sort
    // When the ranked entries (unmasked, valued) are the first m_rankDirect entries of
    // the order, each of frequency 1, the rank is the position and no totals are kept;
    // otherwise -1 and the running totals and their positions in the order.
    int m_rankDirect = -1;
    QVector<double> m_rankTotals;
    QVector<int> m_rankPositions;
    // The last frequency table, handed out again (shared, not copied) while the sorted
    // copy it came from is unchanged.
    quint64 m_sortedStamp = 1;    // counts every rebuild or change of the sorted copy
    quint64 m_tableStamp = 0;
    double m_tableTolerance = 0;
    QList<TabulonCell> m_table;
};

#endif
