#ifndef TBNGRAPHCONTROLTOOLBAR_H
#define TBNGRAPHCONTROLTOOLBAR_H

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "kvoptiondataset.h"
#include "tabulondata3.h"

class KvGraphicBase;
class KvUndoStack;
class QPainter;
class QPushButton;
class QRightClickPushButton;

// How a data-series button looks: the series' column names on its colour. The toolbar
// and the Data Sets dialog draw their buttons alike; only the size of a two-character
// label differs between them.
struct TbnDataSetButtonLook
{
    QString label;      // "" for a series beyond the ones the graph type takes
    QFont font;
    QColor background;
    QColor textColor;
    bool enabled = false;

    // The look of series index (0..23) of the document. base is the font the button had;
    // an empty label keeps its size.
    static TbnDataSetButtonLook of(TabulonData3 *document, int index, const QFont &base,
                                   int twoCharPointSize);
    // Draws the icon into a square of side pixels at the origin: the background filled,
    // each line of the label cut at its right end to fit and centred in the square.
    void draw(QPainter *painter, int side = 32) const;
};

// Remembers the page document's options when made; commit() marks the page modified
// when they have changed since. A dialog that is cancelled may still have written some
// of its pages back, so "accepted" alone cannot tell whether the page changed.
class TbnOptionsChangeMark
{
public:
    TbnOptionsChangeMark(TabulonData3 *document, KvGraphicBase *page);
    // True when the options differ from the ones remembered.
    bool commit();

private:
    static QByteArray snapshot(TabulonData3 *document);

    TabulonData3 *document;
    QPointer<KvGraphicBase> page;
    QByteArray before;
};

// The narrow column at the left of the current graph page: the graph type of the page
// on a large button, its first six data series on small square buttons, and "More >>"
// for all 24. Clicks open the graph option dialogs; a right click on a series offers
// "Clear". After a change it emits notify(), which refreshes the data table, the
// statistics and the page.
class TbnGraphControlToolbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ToolbarWidth = 94;
    static constexpr int ButtonCount = 6;
    static constexpr int TwoCharPointSize = 12;

    explicit TbnGraphControlToolbar(QWidget *parent = nullptr);

    // The page's document and undo stack (both not owned; null for none). page, when
    // given, is marked modified by every change made here.
    void setDocument(TabulonData3 *document, KvUndoStack *undoStack,
                     KvGraphicBase *page = nullptr);
    // Null once the page given has gone.
    TabulonData3 *document() const;
    KvUndoStack *undoStack() const;

    void refreshButtons();
    void paintDataSetButton(QPushButton *button, int index);
    // Paints a data-series button of the toolbar or of the Data Sets dialog.
    static void paintDataSetButton(TabulonData3 *document, QPushButton *button, int index,
                                   int twoCharPointSize);

    // Empties the columns of series index (0..23) as one undo step; with keepType unset
    // the series takes the graph type of series 0. Returns false when there is nothing
    // to clear it in.
    static bool clearDataSet(TabulonData3 *document, KvUndoStack *undoStack, int index,
                             bool keepType);

    QRightClickPushButton *graphTypeButton() const { return graphType; }
    QPushButton *dataSetButton(int n) const; // 1..6
    QPushButton *moreButton() const { return more; }

signals:
    void notify();

public slots:
    virtual void update();
    void changeGraphType();
    void modifyDataset(int ds);
    void rightClickDataset(QPoint globalPos, int ds);
    void dataSet1();
    void dataSet2();
    void dataSet3();
    void dataSet4();
    void dataSet5();
    void dataSet6();
    void dataSet1Context(const QPoint &pos);
    void dataSet2Context(const QPoint &pos);
    void dataSet3Context(const QPoint &pos);
    void dataSet4Context(const QPoint &pos);
    void dataSet5Context(const QPoint &pos);
    void dataSet6Context(const QPoint &pos);
    void moreDatasets();
    void edit(int region);
    void editPoint(int row);
    void editTitle(int region);
    void setAsDefault(TbnGraphType gt);

public:
    using QWidget::update;

private:
    // Runs the graph options; after an accepted run, or always when asked, refreshes
    // and emits notify().
    void runOptions(int region, int dataSet, int point, bool notifyAlways);
    void changed();
    void contextAt(int n, const QPoint &pos);

    QRightClickPushButton *graphType = nullptr;
    QPushButton *buttons[ButtonCount] = {};
    QPushButton *more = nullptr;
    QPointer<TabulonData3> doc;
    KvUndoStack *undo = nullptr;
    QPointer<KvGraphicBase> page;
    bool pageGiven = false;
};

#endif
