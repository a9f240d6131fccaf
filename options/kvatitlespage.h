#ifndef KVATITLESPAGE_H
#define KVATITLESPAGE_H

#include "kvpropertiespage.h"
#include "kvstylerows.h"

class KvOptionAxis;
class KvOptionTabulon3;
class QCheckBox;
class QLineEdit;

// "Titles & Legend" of the graph options: the chart title, the legend and the end and
// mid notations of the x and y axes, each with its font and colour. Edits the graph
// options in place; with no record it shows and writes nothing. The axis notations are
// also on the "Axes" page: each page reads them when shown and writes them when left.
class KvATitlesPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit KvATitlesPage(KvOptionTabulon3 *options, QWidget *parent = nullptr);

public slots:
    void update() override;
    void updateWidgets() override;
    // Writes the controls into the graph options.
    void updateAxes();

private:
    // A notation group: its text, its "Eqn" box and its font row.
    struct TextGroup {
        QLineEdit *text = nullptr;
        QCheckBox *eqn = nullptr;
        KvFontRow font;
    };
    enum Notation { End, Mid };

    QWidget *textGroup(const char *name, const char *title, const QString &prefix,
                       TextGroup &group);
    void fillNotation(const TextGroup &group, const KvOptionAxis &axis, Notation which);
    void readNotation(const TextGroup &group, KvOptionAxis &axis, Notation which);

    KvOptionTabulon3 *options = nullptr;

    TextGroup title;
    TextGroup xEnd;
    TextGroup xMid;
    TextGroup yEnd;
    TextGroup yMid;
    QCheckBox *showLegend = nullptr;
    KvFontRow legend;
};

#endif
