#ifndef TABULONDATA3_H
#define TABULONDATA3_H

#include "kvoptiontabulon3.h"
#include "tabuloncolumn3.h"
#include "tbnformulatokens.h"

#include <QDataStream>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <bitset>

class QAbstractButton;
class QComboBox;
class TbnDataTableService;
struct TbnRegionRec;

// The data of one graph page: the 26 lettered columns A..Z that the data table shows,
// the row-number column (index 26) and the page's graph options with their 24 data
// sets. Besides holding the data it offers the small services between the columns,
// the options and the data table.
class TabulonData3 : public QObject
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = Tbn_COLUMN_COUNT;      // 27
    static constexpr int RowNumberColumn = Tbn_ROW_NUMBER_COLUMN; // 26
    static constexpr int LetterColumns = 26;                  // A..Z

    explicit TabulonData3(QObject *parent = nullptr);
    ~TabulonData3() override;

    // Copies the 27 columns and the options of another page.
    virtual void assign(const TabulonData3 &other);

    // A column by index, or nullptr outside 0..26.
    TabulonColumn3 *column(int index);
    const TabulonColumn3 *column(int index) const;

    // The data table bound to the page (nullptr when none).
    void setDataTable(TbnDataTableService *table) { table_ = table; }
    TbnDataTableService *dataTable() const { return table_; }
    void clearTableSelection();

    bool isPieOrDividedBar();
    void setAllGraphTypes(int graphType);
    // Sets the button's icon to the graph type's picture (-1: the current data set's
    // type) and returns the type; a null button only gets the type back.
    int applyGraphTypeIcon(QAbstractButton *button, int graphType = -1);
    static QString graphTypeIconPath(int graphType); // "" outside 1..25

    QString dataSetLabel(int dataSet);
    QString columnDisplayName(int column, bool withLetter) const;
    // The kind (low seven bits) of a cell; a normal cell whose data-table item is
    // selected reports highlighted.
    int cellKind(int row, int column) const;
    int labelColumnCount();
    QString rowLabel(int row);
    void labelColumnTexts(QStringList &list, int minimum, int n);
    void fillColumnCombo(QComboBox *combo);
    void fixColumnTypes();
    // The lettered columns that the formula of a formula column makes frequency columns
    // (the counts a table of frequencies or a sorted copy of weighted values writes
    // beside its values, the counts of typed classes), judged on the columns' types as
    // they stand.
    std::bitset<LetterColumns> formulaFrequencyColumns();
    // The types in effect that formulas give (run after every detection of the types,
    // which reads such columns from their cells again): a formula column that counts
    // into typed classes is a class column (its own classes) or their frequency column;
    // then each automatic column among formulaFrequencyColumns is a frequency column.
    void applyFormulaTypes();
    // The first column from start (-1 = 0) such that it and the count columns after it
    // hold no cell with any text; -1 when none fits.
    int findEmptyColumns(int start, int count);
    void selectDataSetCells(const TbnRegionRec &region);
    void selectDataSetCells(int dataSet, int row);
    int selectRegionCells(const QList<TbnRegionRec> &regions);

    // Reads the page document of an old single-graph file; false when its options block
    // carries a tag of no single-graph document ("Tbn2a", "Tbn2"), with no column read.
    bool readLegacy(QDataStream &in);
    // Gives the texts the page reads as formulas or numbers (the column formulas; the
    // bounds and steps of the three axes' scales), written where the separators were
    // from, the separators to.
    void convertSeparators(const TbnFormulaSeparators &from, const TbnFormulaSeparators &to);

    TabulonColumn3 columns[ColumnCount];
    KvOptionTabulon3 options;
    bool tableFlag = false;
    int currentColumn = 0;     // the data table's current cell
    int currentRow = 0;
    bool dragEmphasis = false; // raised and lowered by the data table during point drags

private:
    TbnDataTableService *table_ = nullptr;
};

// The page document's block of the document file: the options block, then the 27
// column records. The reader accepts every older layout (see tabulondata3stream.cpp)
// and never trusts the stream: it stops at the first stream error.
QDataStream &operator<<(QDataStream &out, const TabulonData3 &doc);
QDataStream &operator>>(QDataStream &in, TabulonData3 &doc);

// One column record of the current layout, and its cell list.
QDataStream &operator<<(QDataStream &out, const TabulonColumn3 &column);
QDataStream &operator>>(QDataStream &in, TabulonColumn3 &column);
void writeCellList(QDataStream &out, const TabulonColumn3 &column);
void readCellList(QDataStream &in, TabulonColumn3 &column);
// Old column records: layout 1 (with its version text; false for a text not accepted,
// and then nothing is read) and layout 2.
bool readLegacyColumn(QDataStream &in, TabulonColumn3 &column, const QString &versionText);
void readLegacyColumn2(QDataStream &in, TabulonColumn3 &column);

#endif
