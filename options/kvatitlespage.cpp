/*
 * Builds a two-column form and copies values both ways between its controls and the option record.
 * The constructor makes each title or notation box through textGroup, which leaves the control
 * pointers in a TextGroup member for the later steps. updateWidgets copies the record into the
 * controls and updateAxes copies them back, with fillNotation and readNotation as the matching
 * halves for one axis. A value added to one direction needs its counterpart in the other, or edits
 * to it are lost.
 */
#include "kvatitlespage.h"

#include "kvcolorbutton.h"
#include "kvoptiontabulon3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QVBoxLayout *groupLayout(QGroupBox *group)
{
    // Passing the group to the constructor installs the layout on it, so the group owns the layout
    // and nobody has to delete it.
    auto *layout = new QVBoxLayout(group);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    return layout;
}

// The font combo, then size, bold, italic and colour in a row.
void addFontRow(QVBoxLayout *layout, const KvFontRow &row)
{
    layout->addWidget(row.name);
    auto *line = new QHBoxLayout;
    line->setSpacing(2);
    line->addWidget(row.size);
    line->addWidget(row.bold);
    line->addWidget(row.italic);
    line->addWidget(row.color);
    layout->addLayout(line);
}

// Stores a text as typed. An empty box over an empty text leaves it alone, so that a
// visit does not turn a null text into an empty one in the document's bytes.
void storeText(QString &field, const QString &typed)
{
    // Both sides must be empty to skip the store: clearing a stored "Sales" still gets through,
    // because the field is not empty then.
    if (typed.isEmpty() && field.isEmpty())
        return;
    field = typed;
}

// The prefix keeps object names distinct between rows: "xEnd" gives "xEndFontName",
// "xEndFontSize", "xEndBold", "xEndItalic" and "xEndColor".
KvFontRow makeFontRow(QWidget *parent, const QString &prefix)
{
    return KvFontRow::create(parent, prefix + QStringLiteral("FontName"),
                             prefix + QStringLiteral("FontSize"), prefix + QStringLiteral("Bold"),
                             prefix + QStringLiteral("Italic"), prefix + QStringLiteral("Color"));
}

} // namespace

// Only creates the controls and does not fill them. updateWidgets has to run before the first
// update(), otherwise the blank texts and unchecked boxes would be written over the record.
KvATitlesPage::KvATitlesPage(KvOptionTabulon3 *options, QWidget *parent)
    : KvPropertiesPage(parent), options(options)
{
    setObjectName(QStringLiteral("KvATitlesPage"));
    setWindowTitle(tr("KvATitlesPage"));
    resize(442, 368);

    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    outer->addLayout(left);
    outer->addLayout(right);

    left->addWidget(textGroup("groupBox", "Chart Title", QStringLiteral("title"), title));
    left->addWidget(textGroup("groupBox_2", "x Axis End", QStringLiteral("xEnd"), xEnd));
    left->addWidget(textGroup("groupBox_3", "x Axis Mid", QStringLiteral("xMid"), xMid));
    // The stretch takes the spare height, so the groups stay together at the top of the column.
    left->addStretch();

    auto *legendGroup = new QGroupBox(tr("Legend"), this);
    legendGroup->setObjectName(QStringLiteral("groupBox_6"));
    auto *legendLayout = groupLayout(legendGroup);
    showLegend = new QCheckBox(tr("Show Legend"), legendGroup);
    showLegend->setObjectName(QStringLiteral("showLegend"));
    legendLayout->addWidget(showLegend);
    legend = makeFontRow(legendGroup, QStringLiteral("legend"));
    addFontRow(legendLayout, legend);
    right->addWidget(legendGroup);
    right->addWidget(textGroup("groupBox_4", "y Axis End", QStringLiteral("yEnd"), yEnd));
    right->addWidget(textGroup("groupBox_5", "y Axis Mid", QStringLiteral("yMid"), yMid));
    right->addStretch();
}

// Fills the caller's group by reference and returns the box for the caller to place in a column.
// The page is the box's parent and the box is the parent of the text and "Eqn" controls, so the
// pointers kept in group are not owning.
QWidget *KvATitlesPage::textGroup(const char *name, const char *caption, const QString &prefix,
                                  TextGroup &group)
{
    auto *box = new QGroupBox(tr(caption), this);
    box->setObjectName(QLatin1String(name));
    auto *layout = groupLayout(box);
    auto *textLine = new QHBoxLayout;
    textLine->setSpacing(2);
    group.text = new QLineEdit(box);
    // The bare prefix names the line edit; the other controls add a suffix to it, as in "xEnd" and
    // "xEndEqn".
    group.text->setObjectName(prefix);
    group.eqn = new QCheckBox(tr("Eqn"), box);
    group.eqn->setObjectName(prefix + QStringLiteral("Eqn"));
    textLine->addWidget(group.text);
    textLine->addWidget(group.eqn);
    layout->addLayout(textLine);
    group.font = makeFontRow(box, prefix);
    addFontRow(layout, group.font);
    return box;
}

// Writes first, then refills the controls so that they show what the record now holds. In the
// reverse order the refill would replace the user's edits with the old values before they were
// stored.
void KvATitlesPage::update()
{
    updateAxes();
    updateWidgets();
}

// The group is const, yet its controls change: const protects the pointers here, not the widgets
// they point to.
void KvATitlesPage::fillNotation(const TextGroup &group, const KvOptionAxis &axis,
                                 Notation which)
{
    if (which == End) {
        group.font.fill(axis.NotateEndFont, axis.notateEndColor);
        group.text->setText(axis.NotateEnd);
        group.eqn->setChecked(axis.NotateEndEqn);
    } else {
        group.font.fill(axis.NotateMidFont, axis.notateMidColor);
        group.text->setText(axis.NotateMid);
        group.eqn->setChecked(axis.NotateMidEqn);
    }
}

// Mirror of fillNotation. The axis is taken by reference, so the font, colour, text and flag go
// straight into the record's own axis.
void KvATitlesPage::readNotation(const TextGroup &group, KvOptionAxis &axis, Notation which)
{
    if (which == End) {
        group.font.read(axis.NotateEndFont, axis.notateEndColor);
        storeText(axis.NotateEnd, group.text->text());
        axis.NotateEndEqn = group.eqn->isChecked();
    } else {
        group.font.read(axis.NotateMidFont, axis.notateMidColor);
        storeText(axis.NotateMid, group.text->text());
        axis.NotateMidEqn = group.eqn->isChecked();
    }
}

// Discards edits not yet stored, since each control is overwritten from the record.
void KvATitlesPage::updateWidgets()
{
    if (!options)
        return;
    title.font.fill(options->General_TitleFont, options->General_TitleFont_Color);
    title.text->setText(options->title);
    title.eqn->setChecked(options->General_TitleEqn);

    legend.fill(options->General_LegendFont, options->General_LegendFont_Color);
    showLegend->setChecked(options->General_ShowLegend);

    fillNotation(xEnd, options->plane.xAxis, End);
    fillNotation(yEnd, options->plane.yAxis, End);
    fillNotation(xMid, options->plane.xAxis, Mid);
    fillNotation(yMid, options->plane.yAxis, Mid);
}

// Stores the title and legend as well as the axes, without comparing old and new values; only the
// texts go through storeText, which can leave a field as it was.
void KvATitlesPage::updateAxes()
{
    if (!options)
        return;
    title.font.read(options->General_TitleFont, options->General_TitleFont_Color);
    storeText(options->title, title.text->text());
    options->General_TitleEqn = title.eqn->isChecked();

    legend.read(options->General_LegendFont, options->General_LegendFont_Color);
    options->General_ShowLegend = showLegend->isChecked();

    readNotation(xEnd, options->plane.xAxis, End);
    readNotation(yEnd, options->plane.yAxis, End);
    readNotation(xMid, options->plane.xAxis, Mid);
    readNotation(yMid, options->plane.yAxis, Mid);
}
