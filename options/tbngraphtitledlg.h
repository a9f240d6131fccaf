#ifndef TBNGRAPHTITLEDLG_H
#define TBNGRAPHTITLEDLG_H

#include <QDialog>

#include "kvstylerows.h"

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class TabulonData3;

// "Edit Title": the text, equation flag, font and colour of one title of a graph page,
// chosen by the plane region that was double-clicked: 0 the graph title, 8 and 9 the
// middle and end titles of the x axis, 13 and 14 those of the y axis. Any other region
// shows empty controls and OK writes nothing. Only OK writes into the document.
// The caller runs it modally, through KvDialogSeam::exec.
class TbnGraphTitleDlg : public QDialog
{
    Q_OBJECT
public:
    TbnGraphTitleDlg(TabulonData3 *document, int region, QWidget *parent = nullptr);

    int region() const { return titleRegion; }
    // Whether the region names a title that the dialog edits.
    bool editsTitle() const;

public slots:
    void accept() override;

public:
    QLineEdit *title = nullptr;
    QCheckBox *titleEqn = nullptr;
    KvFontRow font;
    QDialogButtonBox *buttonBox = nullptr;

private:
    TabulonData3 *document = nullptr;
    int titleRegion = -1;
    QString *text = nullptr;
    bool *equation = nullptr;
    QFont *titleFont = nullptr;
    QColor *colour = nullptr;
};

#endif
