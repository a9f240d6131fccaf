/*
 * Builds two option pages, one for pie graphs and one for stem-and-leaf plots, and moves values
 * between their controls and the KvOptionTabulon3 record that each page points to. The
 * constructors lay out the controls without reading the record, so updateWidgets() has to run
 * before the first updateData(); otherwise the controls' starting states would replace the stored
 * settings. updateWidgets() loads the controls from the record and updateData() stores them back,
 * field for field. update() stores first and then reloads, so the controls end up showing what the
 * record accepted. Without a record both directions do nothing.
 */
#include "tbnpagepiestemleaf.h"

#include "kvformparts.h"
#include "kvpagecontrols.h"
#include "kvcolorbutton.h"
#include "kvoptiontabulon3.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"
#include "tbnpageforms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

using namespace TbnPageForms;

// ---------------------------------------------------------------- pie and divided bar

TbnPagePie::TbnPagePie(KvOptionTabulon3 *options, QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
{
    setObjectName(QStringLiteral("TbnPagePie"));
    resize(426, 203);
    setWindowTitle(tr("Pie (Circle) Graph"));

    auto *page = boxLayout<QVBoxLayout>(this, "verticalLayout_4");

    auto *display = new QGroupBox(tr("Display Type"), this);
    display->setObjectName(QStringLiteral("groupBox"));
    auto *displayRow = boxLayout<QHBoxLayout>(display, "horizontalLayout_2");
    // Created without a parent widget because the group box already has displayRow as its layout;
    // addLayout() below makes it part of that row.
    auto *displayButtons = boxLayout<QVBoxLayout>(nullptr, "verticalLayout_3", 6, 0);
    multipleColors = kvRadioButton(display, "multipleColors", tr("Multiple Colors"));
    colorGradient = kvRadioButton(display, "colorGradient", tr("Color Gradient"));
    displayButtons->addWidget(multipleColors);
    displayButtons->addWidget(colorGradient);
    displayRow->addLayout(displayButtons);
    displayRow->addItem(new QSpacerItem(285, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    page->addWidget(display);

    auto *labels = new QGroupBox(tr("Labels"), this);
    labels->setObjectName(QStringLiteral("groupBox_2"));
    auto *labelsRow = boxLayout<QHBoxLayout>(labels, "horizontalLayout");
    auto *labelButtons = boxLayout<QVBoxLayout>(nullptr, "verticalLayout_2", 6, 0);
    // Qt makes radio buttons with the same parent widget exclude one another, so each set of
    // choices gets its own group box. With a common parent, picking a label style would clear the
    // display type.
    labelsOnly = kvRadioButton(labels, "labelsOnly", tr("Labels Only"));
    addData = kvRadioButton(labels, "addData", tr("Add Data"));
    addPercentages = kvRadioButton(labels, "addPercentages", tr("Add Percentages"));
    labelButtons->addWidget(labelsOnly);
    labelButtons->addWidget(addData);
    labelButtons->addWidget(addPercentages);
    labelsRow->addLayout(labelButtons);
    angledText = kvCheckBox(labels, "angledText", tr("Angled Text"));
    labelsRow->addWidget(angledText);

    auto *fontColumn = boxLayout<QVBoxLayout>(nullptr, "verticalLayout", 6, 0);
    font = KvFontRow::create(labels, QStringLiteral("fontName"), QStringLiteral("fontSize"),
                             QStringLiteral("bold"), QStringLiteral("italic"),
                             QStringLiteral("color"));
    fontColumn->addWidget(font.name);
    auto *sizeRow = boxLayout<QHBoxLayout>(nullptr, "horizontalLayout_7", 2, 0);
    sizeRow->addWidget(font.size);
    sizeRow->addWidget(font.bold);
    sizeRow->addWidget(font.italic);
    sizeRow->addWidget(font.color);
    fontColumn->addLayout(sizeRow);
    labelsRow->addLayout(fontColumn);
    page->addWidget(labels);

    // This spacer takes up spare height, so the two group boxes stay together at the top when the
    // page is taller than its form.
    page->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// Storing has to come first. Reloading first would put the record's old values over whatever the
// user has just changed.
void TbnPagePie::update()
{
    updateData();
    updateWidgets();
}

void TbnPagePie::updateWidgets()
{
    if (!options)
        return;
    font.fill(options->General_AncillaryFont, options->General_AncillaryFont_Color);
    angledText->setChecked(options->PieGraph_AngledText);
    // The button's place in the list stands for the stored number, so both lists here must keep
    // the same order as those in updateData().
    kvCheckChoice({multipleColors, colorGradient}, options->PieGraph_DisplayType);
    kvCheckChoice({labelsOnly, addData, addPercentages}, options->PieGraph_SectorShow);
}

void TbnPagePie::updateData()
{
    if (!options)
        return;
    font.read(options->General_AncillaryFont, options->General_AncillaryFont_Color);
    // The present value goes along as the fallback for a group in which no button is checked, so
    // an unset choice leaves the record as it was.
    options->PieGraph_DisplayType =
        kvCheckedChoice({multipleColors, colorGradient}, options->PieGraph_DisplayType);
    options->PieGraph_SectorShow =
        kvCheckedChoice({labelsOnly, addData, addPercentages}, options->PieGraph_SectorShow);
    options->PieGraph_AngledText = angledText->isChecked();
}

// ---------------------------------------------------------------- stem and leaf

namespace {

// A label and its line edit, pushed to the right of the page by a spacer.
QLineEdit *labelledEdit(QWidget *page, QVBoxLayout *column, const char *outerName,
                        const char *innerName, const char *labelName, const QString &labelText,
                        const char *editName, const QString &editText)
{
    // Both layouts start without a parent and are handed on from the inside out: inner goes into
    // outer, and outer into the page's column, which then owns the row.
    auto *outer = boxLayout<QHBoxLayout>(nullptr, outerName, 6, 0);
    outer->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *inner = boxLayout<QHBoxLayout>(nullptr, innerName, 6, 0);
    auto *label = new QLabel(labelText, page);
    label->setObjectName(QLatin1String(labelName));
    inner->addWidget(label);
    // The text given here is only a starting text; updateWidgets() replaces it with the record's
    // value.
    QLineEdit *edit = lineEdit(page, editName, editText);
    inner->addWidget(edit);
    outer->addLayout(inner);
    column->addLayout(outer);
    return edit;
}

} // namespace

// Rows appear on the page in the order in which they are added here, and labelledEdit() adds its
// own row to the column, so its calls must stay in sequence with the addWidget() calls.
TbnPageStemLeaf::TbnPageStemLeaf(KvOptionTabulon3 *options, QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
{
    setObjectName(QStringLiteral("TbnPageStemLeaf"));
    resize(273, 297);
    setWindowTitle(tr("Stem and Leaf"));

    auto *page = boxLayout<QVBoxLayout>(this, "verticalLayout");
    sortLeft = kvCheckBox(this, "sortLeft", tr("Sort Data on Left Branch"));
    page->addWidget(sortLeft);
    sortRight = kvCheckBox(this, "sortRight", tr("Sort Data on Right Branch"));
    page->addWidget(sortRight);
    roundData = kvCheckBox(this, "roundData", tr("Round Data"));
    page->addWidget(roundData);
    maxStems = labelledEdit(this, page, "horizontalLayout_4", "horizontalLayout", "label",
                            tr("Max Number of Stems"), "maxStems", tr("15"));
    allowSplit = kvCheckBox(this, "allowSplit", tr("Allow Split Stems"));
    page->addWidget(allowSplit);
    highMark = labelledEdit(this, page, "horizontalLayout_6", "horizontalLayout_2", "label_2",
                            tr("High Mark"), "highMark", tr("H"));
    lowMark = labelledEdit(this, page, "horizontalLayout_5", "horizontalLayout_3", "label_3",
                           tr("Low Mark"), "lowMark", tr("L"));
    reverseStemOrder = kvCheckBox(this, "reverseStemOrder", tr("Reverse Stem Order"));
    page->addWidget(reverseStemOrder);
    addSpaces = kvCheckBox(this, "addSpaces", tr("Add Spaces"));
    page->addWidget(addSpaces);

    font = KvFontRow::create(this, QStringLiteral("titleFontName"),
                             QStringLiteral("titleFontSize"), QStringLiteral("titleBold"),
                             QStringLiteral("titleItalic"), QStringLiteral("titleColor"));
    page->addWidget(font.name);
    auto *sizeRow = boxLayout<QHBoxLayout>(nullptr, "horizontalLayout_7", 2, 0);
    sizeRow->addWidget(font.size);
    sizeRow->addWidget(font.bold);
    sizeRow->addWidget(font.italic);
    sizeRow->addWidget(font.color);
    sizeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    page->addLayout(sizeRow);
}

// Turns the typed text into a number, rejects what is not usable and clamps the rest. With a
// previous count of 15, "12.8" gives 12, "-3" gives 0, "20000" gives 10000, and a text without a
// number gives 15 again.
int TbnPageStemLeaf::stemCount(const QString &text, int previous)
{
    const double value = parseNumber(text, true);
    // Two tests are needed: the missing value is an ordinary marker to compare with, while
    // infinity and NaN have to be caught separately before the conversion to an integer.
    if (value == Tbn_MISSING_VALUE || !std::isfinite(value))
        return previous;
    // A negative count would leave the choice of the stem unit without a divisor.
    return tbnClampCount(value);
}

void TbnPageStemLeaf::update()
{
    updateData();
    updateWidgets();
}

void TbnPageStemLeaf::updateWidgets()
{
    if (!options)
        return;
    // The left branch's flag is stemLeafSortLeft, but the right branch's is StemLeaf_SortData.
    // updateData() must keep the same pairing, or the two settings would change places at each
    // update().
    sortLeft->setChecked(options->stemLeafSortLeft);
    sortRight->setChecked(options->StemLeaf_SortData);
    roundData->setChecked(options->StemLeaf_RoundLeaf);
    // The count comes back through stemCount(), so after update() the field shows the corrected
    // number: a typed 20000 is stored as 10000 and displayed as that.
    maxStems->setText(formatNumber(options->StemLeaf_NumStems));
    allowSplit->setChecked(options->StemLeaf_AllowSplit);
    highMark->setText(options->StemLeaf_High);
    lowMark->setText(options->StemLeaf_Low);
    reverseStemOrder->setChecked(options->StemLeaf_Reverse);
    addSpaces->setChecked(options->StemLeaf_Spaces);
    font.fill(options->StemLeaf_Font, options->StemLeaf_FontColor);
}

void TbnPageStemLeaf::updateData()
{
    if (!options)
        return;
    options->stemLeafSortLeft = sortLeft->isChecked();
    options->StemLeaf_SortData = sortRight->isChecked();
    options->StemLeaf_RoundLeaf = roundData->isChecked();
    // The stored count is passed in before it is overwritten, which lets an unreadable entry leave
    // it unchanged.
    options->StemLeaf_NumStems = stemCount(maxStems->text(), options->StemLeaf_NumStems);
    options->StemLeaf_AllowSplit = allowSplit->isChecked();
    // Both marks are stored exactly as typed, without trimming or a length check; a cleared field
    // stores an empty mark.
    options->StemLeaf_High = highMark->text();
    options->StemLeaf_Low = lowMark->text();
    options->StemLeaf_Reverse = reverseStemOrder->isChecked();
    options->StemLeaf_Spaces = addSpaces->isChecked();
    font.read(options->StemLeaf_Font, options->StemLeaf_FontColor);
}
