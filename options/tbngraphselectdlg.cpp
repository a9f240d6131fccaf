/*
 * Shows a palette of graph type buttons and keeps the chosen type in currentType. One table
 * describes the buttons; the constructor turns each entry into a button, files it in a map under
 * its type number and connects it to the slot for that type. Every such slot goes through
 * choose(), which stores the type and calls updateButtons() to bring the check marks and enabled
 * states into line. OK and Cancel only close the dialog, while Set As Default emits a signal and
 * leaves it open.
 */
#include "tbngraphselectdlg.h"

#include "kvoptionsresources.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Describes one palette button. The group indexes the boxes and grids arrays of the constructor,
// so it must stay within 0..2; row and column are cells of that group's own grid.
struct TypeButton {
    int group; // 0 univariate, 1 bivariate, 2 trivariate
    int row;
    int column;
    const char *name;
    const char *icon;
    // Source text only; the constructor translates it with tr() when it makes the button.
    const char *toolTip;
    // Key of the button in the buttons map. It must equal the value that the slot passes to
    // choose(), or a click would check a different button from the one pressed.
    int type;
    void (TbnGraphSelectDlg::*slot)();
};

// The table covers types 1 to 25 except 15, each once. A new type needs an entry here, a slot, and
// a case in isRestrictedType() if it is to be restricted. QT_TRANSLATE_NOOP marks the tooltips for
// extraction without translating them, because a static table is set up before a translator need
// be installed; its context has to be the class name that tr() uses.
const TypeButton typeButtons[] = {
    {0, 0, 0, "barGraph", ":/graphtypes/graphbar.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Bar Graph"), 1, &TbnGraphSelectDlg::barGraph},
    {0, 0, 1, "boxWhiskerH", ":/graphtypes/graphboxwhisker.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Horizontal Box and Whisker Plot"), 2, &TbnGraphSelectDlg::boxWhiskerH},
    {0, 0, 2, "lineGraph", ":/graphtypes/graphline.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Line Graph"), 4, &TbnGraphSelectDlg::lineGraph},
    {0, 0, 3, "cumHistogram", ":/graphtypes/graphcumhisto.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Cumulative Histogram"), 21, &TbnGraphSelectDlg::cumHistogram},
    {0, 1, 0, "stackedBarGraph", ":/graphtypes/graphbarstacked.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Stacked Bar Graph"), 16, &TbnGraphSelectDlg::stackedBarGraph},
    {0, 1, 1, "boxWhiskerV", ":/graphtypes/graphboxwhiskervertical.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Vertical Box and Whisker Plot"), 18, &TbnGraphSelectDlg::boxWhiskerV},
    {0, 1, 2, "freqPolygon", ":/graphtypes/graphfreqpoly.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Frequency Polygon"), 11, &TbnGraphSelectDlg::freqPolygon},
    {0, 1, 3, "stackedCumHistogram", ":/graphtypes/graphcumhistostacked.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Stacked Cumulative Histogram"), 22, &TbnGraphSelectDlg::stackedCumHistogram},
    {0, 2, 0, "columnGraph", ":/graphtypes/graphcolumn.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Column Graph"), 10, &TbnGraphSelectDlg::columnGraph},
    {0, 2, 1, "cumFrequency", ":/graphtypes/graphcf.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Cumulative Frequency Plot"), 9, &TbnGraphSelectDlg::cumFrequency},
    {0, 2, 2, "stackedFreqPolygon", ":/graphtypes/graphfreqpolystacked.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Stacked Frequency Polygon"), 19, &TbnGraphSelectDlg::stackedFreqPolygon},
    {0, 2, 3, "backToBackHistogram", ":/graphtypes/graphback2backhisto.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Back to Back Histogram"), 14, &TbnGraphSelectDlg::backToBackHistogram},
    {0, 3, 0, "stackedColumnGraph", ":/graphtypes/graphcolumnstacked.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Stacked Column Graph"), 17, &TbnGraphSelectDlg::stackedColumnGraph},
    {0, 3, 1, "dotPlot", ":/graphtypes/graphdot.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Dot Plot"), 6, &TbnGraphSelectDlg::dotPlot},
    {0, 3, 2, "histogram", ":/graphtypes/graphhisto.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Histogram"), 8, &TbnGraphSelectDlg::histogram},
    {0, 3, 3, "dividedBarGraph", ":/graphtypes/graphDividedBar.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Divided Bar Graph"), 24, &TbnGraphSelectDlg::dividedBarGraph},
    {0, 4, 0, "pieGraph", ":/graphtypes/graphpie.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Pie Graph"), 3, &TbnGraphSelectDlg::pieGraph},
    {0, 4, 1, "stemLeafPlot", ":/graphtypes/graphstemleaf.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Stem and Leaf Plot"), 7, &TbnGraphSelectDlg::stemLeafPlot},
    {0, 4, 2, "stackedHistogram", ":/graphtypes/graphhistostacked.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Stacked Histogram"), 20, &TbnGraphSelectDlg::stackedHistogram},
    {1, 0, 0, "scattergraph", ":/graphtypes/graphscatter.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Scattergraph"), 5, &TbnGraphSelectDlg::scattergraph},
    {1, 1, 0, "residualGraph", ":/graphtypes/graphresidual.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Residuals Graph"), 12, &TbnGraphSelectDlg::residualsGraph},
    {1, 2, 0, "linkGraphV", ":/graphtypes/graphlinkvertical.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Vertical Link Graph"), 25, &TbnGraphSelectDlg::linkGraphV},
    {1, 3, 0, "linkGraphH", ":/graphtypes/graphlinkhorizontal.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Horizontal Link Graph"), 23, &TbnGraphSelectDlg::linkGraphH},
    {2, 0, 0, "triangleGraph", ":/graphtypes/graphtriangle.png", QT_TRANSLATE_NOOP("TbnGraphSelectDlg", "Triangle Graph"), 13, &TbnGraphSelectDlg::triangleGraph},
};

} // namespace

TbnGraphSelectDlg::TbnGraphSelectDlg(QWidget *parent)
    : QDialog(parent)
{
    // Comes before the buttons are made, since their icons are read from ":/" paths in the Qt
    // resource system.
    kvInitOptionsResources();
    setObjectName(QStringLiteral("TbnGraphSelectDlg"));
    resize(428, 485);
    setWindowTitle(tr("Select Graph Type"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    auto *groups = new QHBoxLayout;
    groups->setObjectName(QStringLiteral("horizontalLayout"));
    outer->addLayout(groups);

    QFont groupFont = font();
    groupFont.setPointSize(15);
    // These arrays are needed only while the dialog is being built; the widgets and layouts belong
    // to their Qt parents afterwards.
    QGroupBox *boxes[3];
    QGridLayout *grids[3];
    const char *const boxNames[3] = {"groupBox", "groupBox_2", "groupBox_3"};
    const QString titles[3] = {tr("Univariate"), tr("Bivariate"), tr("Trivariate")};
    for (int g = 0; g < 3; ++g) {
        boxes[g] = new QGroupBox(titles[g], this);
        boxes[g]->setObjectName(QLatin1String(boxNames[g]));
        boxes[g]->setFont(groupFont);
        grids[g] = new QGridLayout(boxes[g]);
        grids[g]->setObjectName(QStringLiteral("gridLayout_%1").arg(g + 1));
    }
    boxes[1]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    groups->addWidget(boxes[0]);
    // Bivariate and Trivariate are stacked in a second column beside Univariate, which holds 19 of
    // the 24 buttons.
    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("verticalLayout_2"));
    right->addWidget(boxes[1]);
    right->addWidget(boxes[2]);
    groups->addLayout(right);
    // The univariate buttons fill rows 0 to 4, so this expanding spacer in row 5 takes up spare
    // height and keeps them together at the top. Another row of buttons would have to move it
    // down.
    grids[0]->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);

    for (const TypeButton &entry : typeButtons) {
        auto *button = new QPushButton(boxes[entry.group]);
        button->setObjectName(QLatin1String(entry.name));
        button->setFlat(true);
        // The buttons are checkable but in no exclusive group, so Qt does not limit the palette to
        // one checked button; updateButtons() does.
        button->setCheckable(true);
        button->setFixedSize(64, 64);
        button->setIcon(QIcon(QLatin1String(entry.icon)));
        button->setIconSize(QSize(48, 48));
        button->setToolTip(tr(entry.toolTip));
        grids[entry.group]->addWidget(button, entry.row, entry.column);
        // QMap::insert replaces the value of an existing key, so a type listed twice would leave
        // its first button on screen but out of reach of updateButtons() and typeButton().
        buttons.insert(entry.type, button);
        connect(button, &QPushButton::released, this, entry.slot);
    }

    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    bottom->addWidget(buttonBox);
    // This button stands outside the button box, so pressing it neither accepts nor rejects the
    // dialog.
    setAsDefaultButton = new QPushButton(tr("Set As Default"), this);
    setAsDefaultButton->setObjectName(QStringLiteral("setAsDefault"));
    bottom->addWidget(setAsDefaultButton);
    outer->addLayout(bottom);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The class has a signal and a slot both named setAsDefault; the cast selects the slot without
    // an argument.
    connect(setAsDefaultButton, &QPushButton::clicked, this,
            static_cast<void (TbnGraphSelectDlg::*)()>(&TbnGraphSelectDlg::setAsDefault));
    // Shows the member defaults: bar graph checked and all types enabled. Both members are plain
    // fields, so a caller that changes them has to call updateButtons() again.
    updateButtons();
}

// The numbers are the type values of the table above; for example 3 is the pie graph and 24 the
// divided bar graph. An unknown value counts as unrestricted.
bool TbnGraphSelectDlg::isRestrictedType(int graphType)
{
    switch (graphType) {
    case 1: case 3: case 7: case 10: case 13: case 14: case 16: case 17: case 23: case 24: case 25:
        return true;
    default:
        return false;
    }
}

// Checks the button whose key equals currentType and unchecks the rest; with a type that has no
// button, such as 15, none is checked. Only restricted types have their enabled state changed:
// with allowAllTypes false, type 1 is disabled while type 2 stays usable. A current type that is
// restricted remains checked although its button is disabled. setChecked() does not emit
// released(), so the type slots are not called again from here.
void TbnGraphSelectDlg::updateButtons()
{
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
        it.value()->setChecked(it.key() == currentType);
        if (isRestrictedType(it.key()))
            it.value()->setEnabled(allowAllTypes);
    }
}

void TbnGraphSelectDlg::setAsDefault()
{
    // The argument selects the signal rather than this slot. Nothing is stored here; what becomes
    // of the default is up to whoever is connected.
    emit setAsDefault(static_cast<TbnGraphType>(currentType));
}

// currentType changes as soon as a button is released, and Cancel does not restore it, so the
// value counts as a choice only after OK. allowAllTypes is not consulted: a restricted type is
// held back only by its disabled button, and a direct call to its slot still selects it.
void TbnGraphSelectDlg::choose(int graphType)
{
    currentType = graphType;
    // Also needed when the current type is clicked again: a checkable button toggles itself off on
    // a click, and this checks it again.
    updateButtons();
}

// One slot per type, without arguments, to fit the member pointer in TypeButton. Each hands
// choose() its constant, which has to agree with the type number in the table entry that names the
// slot.
void TbnGraphSelectDlg::barGraph() { choose(TbnGraphType::barGraph); }
void TbnGraphSelectDlg::stackedBarGraph() { choose(TbnGraphType::stackedBarGraph); }
void TbnGraphSelectDlg::columnGraph() { choose(TbnGraphType::columnGraph); }
void TbnGraphSelectDlg::stackedColumnGraph() { choose(TbnGraphType::stackedColumnGraph); }
void TbnGraphSelectDlg::pieGraph() { choose(TbnGraphType::pieGraph); }
void TbnGraphSelectDlg::boxWhiskerH() { choose(TbnGraphType::boxWhiskerH); }
void TbnGraphSelectDlg::boxWhiskerV() { choose(TbnGraphType::boxWhiskerV); }
void TbnGraphSelectDlg::cumFrequency() { choose(TbnGraphType::cumFrequency); }
void TbnGraphSelectDlg::dotPlot() { choose(TbnGraphType::dotPlot); }
void TbnGraphSelectDlg::stemLeafPlot() { choose(TbnGraphType::stemLeafPlot); }
void TbnGraphSelectDlg::lineGraph() { choose(TbnGraphType::lineGraph); }
void TbnGraphSelectDlg::freqPolygon() { choose(TbnGraphType::freqPolygon); }
void TbnGraphSelectDlg::stackedFreqPolygon() { choose(TbnGraphType::stackedFreqPolygon); }
void TbnGraphSelectDlg::histogram() { choose(TbnGraphType::histogram); }
void TbnGraphSelectDlg::stackedHistogram() { choose(TbnGraphType::stackedHistogram); }
void TbnGraphSelectDlg::cumHistogram() { choose(TbnGraphType::cumHistogram); }
void TbnGraphSelectDlg::stackedCumHistogram() { choose(TbnGraphType::stackedCumHistogram); }
void TbnGraphSelectDlg::backToBackHistogram() { choose(TbnGraphType::backToBackHistogram); }
void TbnGraphSelectDlg::scattergraph() { choose(TbnGraphType::scattergraph); }
// The button for this slot has the object name "residualGraph", without the s, so a lookup by
// object name must use that spelling.
void TbnGraphSelectDlg::residualsGraph() { choose(TbnGraphType::residualsGraph); }
void TbnGraphSelectDlg::dividedBarGraph() { choose(TbnGraphType::dividedBarGraph); }
void TbnGraphSelectDlg::linkGraphH() { choose(TbnGraphType::linkGraphH); }
void TbnGraphSelectDlg::linkGraphV() { choose(TbnGraphType::linkGraphV); }
void TbnGraphSelectDlg::triangleGraph() { choose(TbnGraphType::triangleGraph); }
