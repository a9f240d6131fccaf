#ifndef TBNSTATTABLE_H
#define TBNSTATTABLE_H

#include "tabulondata3.h"
#include "tabulontwocolumndata.h"

#include <QBitArray>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QVector>

#include <array>

class QAction;
class QMenu;
class TabulonWidget;

// The statistics table beside the data table: one table column for each complete data
// series of the bound page, one for each column the user asked quick statistics for
// and one for the data table's current column; its rows are the statistic names,
// typeset by the row header and gathered in collapsible groups. It computes nothing
// itself: the texts come from the column statistics and the two-column statistics.
// It keeps only the page's document, never the page.
class TbnStatTable : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int InitialRows = 141;
    static constexpr int InitialColumns = 26;
    static constexpr int GroupStateBits = 128;

    // What a table column shows.
    enum EntryKind {
        SeriesColumn = 0,  // the column of a one-column data series
        SeriesPair = 1,    // a two-column data series with its regression
        QuickColumn = 2,   // a column the user asked quick statistics for
        CurrentColumn = 3, // the data table's current column
        TripleColumn = 4   // one of the three columns of a triangle series
    };
    struct Entry
    {
        EntryKind kind = SeriesColumn;
        int series = -1;  // 0..23 for the entries of a data series
        int column = -1;  // 0..25; the x column of a pair
        int column2 = -1; // the y column of a pair
        QString header;
        QColor color;
    };

    explicit TbnStatTable(QWidget *parent = nullptr);
    ~TbnStatTable() override;

    // Binds the table to a page's document (none for a null page) and prepares its rows
    // and context menu. The values are filled by the next update().
    void setGraphic(TabulonWidget *page);
    // Lets go of the bound document and leaves rows, labels and texts as they are, for a
    // table that is hidden or about to go: preparing it for no page would measure its
    // rows for nothing. The next setGraphic prepares it again.
    void unbind();
    TabulonData3 *document() const { return boundDocument.data(); }

    // True when the current data series of the bound page takes two columns.
    bool isTwoColumnTable() const { return twoColumn; }
    const QVector<Entry> &entries() const { return entryList; }
    // The row labels shown (the list's identifier left out) and that identifier.
    const QStringList &rowLabels() const { return labels; }
    QString labelListIdentifier() const { return labelListId; }
    bool isGroupExpanded(int group) const;
    // When the table last lost the keyboard focus (ms since the epoch; 0 before).
    qint64 lastFocusOut() const { return focusOutTime; }
    QMenu *contextMenu() const { return menu; }

    // A row label with the typesetter's markup removed, as the copies write it.
    static QString cleanedLabel(const QString &label);

public slots:
    void verticalSectionClicked(int section);
    void copySelected();
    void copyAll();
    // Recomputes and refills the table from the bound document, then repaints.
    virtual void update();

public:
    using QTableWidget::update;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The texts last put into a table column, and what they were derived from; a column
    // whose cells, type and conventions are unchanged is not computed again.
    struct ValueCache
    {
        bool valid = false;
        QVector<quint64> key;
        QStringList values;
        // The label of each text, where the texts are placed by their labels (the two-
        // column table).
        QStringList labels;
    };

    void buildEntries();
    void applyHeaders();
    void rebuildRowLabels();
    // Sizes the shown rows to their contents when labels, shown rows or texts changed
    // since the last time.
    void measureRows();
    void fillValues();
    // The fits of the pair series the page shows, in series order, each once.
    QList<int> pageFits() const;
    // The labels of a two-column table, its identifier first: those of the one fit the
    // pairs have, or of every fit they have.
    QStringList twoColumnLabels() const;
    // An entry's texts on the table's rows: the text of each own label on the row with
    // the same key, and an empty text on a row the entry has no label for.
    static QStringList placed(const QStringList &tableKeys, const QStringList &ownLabels,
                              const QStringList &values);
    bool rowIsEmpty(int row, int firstColumn, int lastColumn) const;
    void computeTwoColumnRecords();
    const QStringList &columnValues(int column);
    const QStringList &seriesValues(int series);
    // A single column's texts in a two-column table: its n and its own summary rows.
    const QStringList &pairTableColumnValues(int column);
    QVector<quint64> columnKey(int column) const;
    void putColumn(int tableColumn, const QStringList &values);
    void setCellText(int row, int column, const QString &text);
    QString cellTextAt(int row, int column) const;
    void clearCaches();

    QPointer<TabulonData3> boundDocument;
    std::array<TabulonTwoColumnData, 24> twoColumnData;
    QMenu *menu = nullptr;
    QAction *copySelectedAction = nullptr;
    QAction *copyAllAction = nullptr;
    QStringList labels;
    QString labelListId;
    QBitArray groupStates;
    qint64 focusOutTime = 0;
    bool twoColumn = false;
    bool sectionClicksConnected = false;
    bool rowsToMeasure = false;
    QVector<Entry> entryList;
    std::array<ValueCache, 26> columnCache;
    std::array<ValueCache, 24> seriesCache;
    std::array<ValueCache, 26> pairTableColumnCache;
};

#endif
