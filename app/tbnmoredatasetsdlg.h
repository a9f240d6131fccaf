#ifndef TBNMOREDATASETSDLG_H
#define TBNMOREDATASETSDLG_H

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include "tabulondata3.h"

class KvUndoStack;
class QPushButton;

// "Data Sets": all 24 data series of the page on square buttons drawn like the graph
// control toolbar's six. A click opens the graph options at that series, a right click
// offers "Clear" (the series keeps its graph type). The dialog edits the document in
// place and tells nobody: the toolbar refreshes the window when it is closed with OK.
class TbnMoreDatasetsDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ButtonCount = 24;
    static constexpr int TwoCharPointSize = 14;

    explicit TbnMoreDatasetsDlg(QWidget *parent = nullptr);

    // Both not owned; set before refreshButtons.
    void setDocument(TabulonData3 *document, KvUndoStack *undoStack);
    TabulonData3 *document() const { return doc.data(); }
    KvUndoStack *undoStack() const { return doc ? undo : nullptr; }

    void refreshButtons();
    QPushButton *dataSetButton(int n) const; // 1..24
    QPushButton *okButton() const { return ok; }
    // Whether a series' Graph Properties, opened from here, left the page changed however
    // it was closed ("Set As Default" writes into the page at once).
    bool pageChangedByProperties() const { return propertiesChangedPage; }

public slots:
    virtual void update();
    void rightClickDataset(QPoint globalPos, int ds);
    void modifyDataset(int ds);
    void dataSet1();
    void dataSet2();
    void dataSet3();
    void dataSet4();
    void dataSet5();
    void dataSet6();
    void dataSet7();
    void dataSet8();
    void dataSet9();
    void dataSet10();
    void dataSet11();
    void dataSet12();
    void dataSet13();
    void dataSet14();
    void dataSet15();
    void dataSet16();
    void dataSet17();
    void dataSet18();
    void dataSet19();
    void dataSet20();
    void dataSet21();
    void dataSet22();
    void dataSet23();
    void dataSet24();
    void dataSet1Context(const QPoint &pos);
    void dataSet2Context(const QPoint &pos);
    void dataSet3Context(const QPoint &pos);
    void dataSet4Context(const QPoint &pos);
    void dataSet5Context(const QPoint &pos);
    void dataSet6Context(const QPoint &pos);
    void dataSet7Context(const QPoint &pos);
    void dataSet8Context(const QPoint &pos);
    void dataSet9Context(const QPoint &pos);
    void dataSet10Context(const QPoint &pos);
    void dataSet11Context(const QPoint &pos);
    void dataSet12Context(const QPoint &pos);
    void dataSet13Context(const QPoint &pos);
    void dataSet14Context(const QPoint &pos);
    void dataSet15Context(const QPoint &pos);
    void dataSet16Context(const QPoint &pos);
    void dataSet17Context(const QPoint &pos);
    void dataSet18Context(const QPoint &pos);
    void dataSet19Context(const QPoint &pos);
    void dataSet20Context(const QPoint &pos);
    void dataSet21Context(const QPoint &pos);
    void dataSet22Context(const QPoint &pos);
    void dataSet23Context(const QPoint &pos);
    void dataSet24Context(const QPoint &pos);

public:
    using QDialog::update;

private:
    void contextAt(int n, const QPoint &pos);

    QPushButton *buttons[ButtonCount] = {};
    QPushButton *ok = nullptr;
    QPointer<TabulonData3> doc;
    KvUndoStack *undo = nullptr;
    bool propertiesChangedPage = false;
};

#endif
