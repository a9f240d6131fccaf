/*
 * Holds three option pages for graphs of grouped data, which move values between their controls
 * and one KvOptionTabulon3. The histogram and frequency polygon pages share TbnClassControls and
 * so edit the same fields, while the cumulative page has its own. On each page updateWidgets()
 * shows the options, updateData() stores the controls, and update() does both in the order store,
 * show. The constructors do not fill the controls, so updateWidgets() has to run before the first
 * updateData(), or the blank state would be stored. With null options the pages do nothing.
 */
#include "tbnpagegroupeddata.h"

#include "kvpagecontrols.h"
#include "kvoptiontabulon3.h"
#include "kvformparts.h"
#include "kvnumberfields.h"
#include "kvstylecombos.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The row is created without a parent; it gets one when the caller adds it to the page's layout.
QHBoxLayout *rowLayout(const char *name)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->setSpacing(6);
    return row;
}

// The class width a typed text stands for: -1 (automatic) for zero and for what is not
// a finite number ("Auto", an empty text, words, "1/0"); any other number, negative
// ones included, as typed.
double classWidthOfText(const QString &text)
{
    const double width = parseNumber(text, true);
    // For example, "2.5" gives 2.5 and "-3" gives -3, while "0" and "Auto" give -1. A typed "-1"
    // also comes back as -1 and therefore means automatic too.
    if (width == 0 || width == Tbn_MISSING_VALUE || !std::isfinite(width))
        return -1;
    return width;
}

// Shows a stored width in the combo. The value -1 selects item 0, which has to be "Auto". Other
// widths are looked up by their formatted text, so a list entry is found only if it is spelled as
// formatNumber() writes it. A width such as 3, which is not in the list, goes into the edit field
// instead.
void showClassWidth(QComboBox *combo, double width)
{
    int item = 0;
    if (width != -1) {
        const QString text = formatNumber(width, -1);
        item = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item < 0) {
            // setEditText() leaves the current item as it was, which is why read() takes the
            // combo's text and not its index.
            combo->setEditText(text);
            return;
        }
    }
    // Also replaces a text typed over the current item.
    combo->setCurrentIndex(item);
}

} // namespace

// ---------------------------------------------------------------- class controls

void TbnClassControls::create(QWidget *page, QVBoxLayout *layout, const char *context)
{
    // This struct is not a QObject and has no tr() of its own. The page passes its class name as
    // the context, so the shared texts are looked up among that page's translations.
    const auto tr = [context](const char *text) {
        return QCoreApplication::translate(context, text);
    };

    QHBoxLayout *startRow = rowLayout("horizontalLayout_2");
    startLabel = new QLabel(page);
    startLabel->setObjectName(QStringLiteral("label_2"));
    startLabel->setText(tr("Groups Start At"));
    startRow->addWidget(startLabel);
    startRow->addItem(kvHorizontalSpacer());
    autoStart = kvCheckBox(page, QStringLiteral("autoStart"), tr("Auto"));
    // The box stands to the right of its text.
    autoStart->setLayoutDirection(Qt::RightToLeft);
    startRow->addWidget(autoStart);
    start = new QLineEdit(page);
    start->setObjectName(QStringLiteral("start"));
    start->setMaximumWidth(50);
    // The page is the validator's parent because setValidator() does not take ownership. The
    // limits apply to what the user types; setText() in fill() is not checked against them.
    startValidator = new KvNumberValidator(-100000, 100000, 10, page);
    start->setValidator(startValidator);
    startRow->addWidget(start);
    layout->addLayout(startRow);

    QHBoxLayout *widthRow = rowLayout("horizontalLayout");
    widthLabel = new QLabel(page);
    widthLabel->setObjectName(QStringLiteral("label"));
    widthLabel->setText(tr("Group Width"));
    widthRow->addWidget(widthLabel);
    widthRow->addItem(kvHorizontalSpacer());
    defaultWidth = new QComboBox(page);
    defaultWidth->setObjectName(QStringLiteral("defaultWidth"));
    kvMakeTypedNumberCombo(defaultWidth);
    // "Auto" must stay first, as showClassWidth() selects item 0 for an automatic width. Its
    // translation may be any text that does not parse as a number, since classWidthOfText() turns
    // such text into -1.
    for (const char *item : {"Auto", "0.1", "0.25", "0.5", "1", "2.5", "5", "10", "25", "50",
                             "100", "250", "500", "1000"})
        defaultWidth->addItem(tr(item));
    widthRow->addWidget(defaultWidth);
    layout->addLayout(widthRow);

    useAlternativeAxes = kvCheckBox(page, QStringLiteral("useAlternativeAxes"),
                                    tr("Use Alternative Axes"));
    layout->addWidget(useAlternativeAxes);
    layout->addItem(kvVerticalSpacer(40));

    groupBox = kvGroupBox(page, QStringLiteral("groupBox"), tr("Show Frequencies As"));
    QVBoxLayout *scales = kvGroupLayout(groupBox, QStringLiteral("verticalLayout"));
    actualF = kvRadioButton(groupBox, scales, QStringLiteral("actualF"),
                            tr("Absolute Frequencies (actual f)"));
    percentageF = kvRadioButton(groupBox, scales, QStringLiteral("percentageF"),
                                tr("Percentage Frequencies (0 to 100)"));
    relativeF = kvRadioButton(groupBox, scales, QStringLiteral("relativeF"),
                              tr("Relative Frequencies (0 to 1)"));
    densityF = kvRadioButton(groupBox, scales, QStringLiteral("densityF"),
                             tr("Frequency Density (h = f/w)"));
    layout->addWidget(groupBox);
}

QList<QRadioButton *> TbnClassControls::scaleButtons() const
{
    // The position in this list is all that ties a button to the number in Histogram_ShowFreq.
    // fill() and read() both use the list, so a new order would give stored options another
    // meaning.
    return {actualF, percentageF, relativeF, densityF};
}

void TbnClassControls::fill(const KvOptionTabulon3 &options) const
{
    showClassWidth(defaultWidth, options.Histogram_Width);
    kvCheckChoice(scaleButtons(), options.Histogram_ShowFreq);
    autoStart->setChecked(options.Histogram_AutoStartGroups);
    start->setText(formatNumber(options.Histogram_StartGroups, -1));
    // The start value can be edited only while the automatic start is off, but it is shown in both
    // cases.
    start->setEnabled(!options.Histogram_AutoStartGroups);
    useAlternativeAxes->setChecked(options.UseLabelBasedAxes);
}

void TbnClassControls::read(KvOptionTabulon3 &options) const
{
    // The text is read, not the current item, so that a typed width counts as well as a chosen
    // one.
    options.Histogram_Width = classWidthOfText(defaultWidth->currentText());
    // The stored choice is passed along as the value to keep when no button is checked.
    options.Histogram_ShowFreq = kvCheckedChoice(scaleButtons(), options.Histogram_ShowFreq);
    // The start value is stored even while "Auto" is ticked and the field is disabled, so the
    // number is still there when the user unticks it.
    options.Histogram_StartGroups = parseNumber(start->text(), true);
    options.Histogram_AutoStartGroups = autoStart->isChecked();
    options.UseLabelBasedAxes = useAlternativeAxes->isChecked();
}

// ---------------------------------------------------------------- histogram

TbnPageHistogram::TbnPageHistogram(KvOptionTabulon3 *options, QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
{
    setObjectName(QStringLiteral("TbnPageHistogram"));
    resize(271, 287);
    setWindowTitle(tr("Histogram"));
    QVBoxLayout *layout = kvPageLayout(this, QStringLiteral("verticalLayout_2"));
    classes.create(this, layout, "TbnPageHistogram");
    layout->addItem(kvVerticalSpacer(40));
    // A click on "Auto" has to enable or disable the start field at once, and update() does that
    // through fill(). Because fill() uses setChecked(), which does not emit clicked, it does not
    // call back into update().
    connect(classes.autoStart, &QCheckBox::clicked, this, &TbnPageHistogram::update);
}

void TbnPageHistogram::update()
{
    // The new tick must be stored before the page is shown again; otherwise fill() would put the
    // old state back.
    updateData();
    updateWidgets();
}

void TbnPageHistogram::updateWidgets()
{
    if (options)
        classes.fill(*options);
}

void TbnPageHistogram::updateData()
{
    if (options)
        classes.read(*options);
}

// ---------------------------------------------------------------- frequency polygon

TbnPageFreqPoly::TbnPageFreqPoly(KvOptionTabulon3 *options, QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
{
    setObjectName(QStringLiteral("TbnPageFreqPoly"));
    resize(319, 296);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWindowTitle(tr("Frequency Polygon"));
    QVBoxLayout *layout = kvPageLayout(this, QStringLiteral("verticalLayout_2"));
    classes.create(this, layout, "TbnPageFreqPoly");
    layout->addItem(kvVerticalSpacer(103));
    joinPoly = kvCheckBox(this, QStringLiteral("joinPoly"), tr("Join Polygon to x Axis"));
    layout->addWidget(joinPoly);
    connect(classes.autoStart, &QCheckBox::clicked, this, &TbnPageFreqPoly::update);
}

void TbnPageFreqPoly::update()
{
    updateData();
    updateWidgets();
}

void TbnPageFreqPoly::updateWidgets()
{
    if (!options)
        return;
    classes.fill(*options);
    joinPoly->setChecked(options->FreqPoly_ShowEnds);
}

void TbnPageFreqPoly::updateData()
{
    if (!options)
        return;
    // These are the fields that the histogram page edits as well. A page that was not refreshed
    // after a change on the other would write its older values over it, so updateWidgets() should
    // run when a page comes into view.
    classes.read(*options);
    options->FreqPoly_ShowEnds = joinPoly->isChecked();
}

// ---------------------------------------------------------------- cumulative frequency

TbnPageCummFreq::TbnPageCummFreq(KvOptionTabulon3 *options, QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
{
    setObjectName(QStringLiteral("TbnPageCummFreq"));
    resize(228, 166);
    setWindowTitle(tr("Cumulative Frequency Graph"));
    QVBoxLayout *layout = kvPageLayout(this, QStringLiteral("verticalLayout_2"));

    groupBox = kvGroupBox(this, QStringLiteral("groupBox"), tr("Show Frequencies As"));
    QVBoxLayout *scales = kvGroupLayout(groupBox, QStringLiteral("verticalLayout"));
    actual = kvRadioButton(groupBox, scales, QStringLiteral("actual"),
                           tr("Absolute Frequencies (Actual f)"));
    percentage = kvRadioButton(groupBox, scales, QStringLiteral("percentage"),
                               tr("Percentage Frequencies (0 to 100)"));
    relative = kvRadioButton(groupBox, scales, QStringLiteral("relative"),
                             tr("Relative Frequencies (0 to 1)"));
    layout->addWidget(groupBox);

    showDots = kvCheckBox(this, QStringLiteral("showDots"), tr("Show Dots"));
    layout->addWidget(showDots);
    showArrow = kvCheckBox(this, QStringLiteral("showArrow"), tr("Show Arrow"));
    layout->addWidget(showArrow);
    layout->addItem(kvVerticalSpacer(1));
}

QList<QRadioButton *> TbnPageCummFreq::scaleButtons() const
{
    // There is no density choice here, and the order again gives the stored number its meaning,
    // this time for CFPlot_ShowFreq.
    return {actual, percentage, relative};
}

// No control of this page is connected to this slot, since none of them enables or disables
// another; it runs only when called from outside.
void TbnPageCummFreq::update()
{
    updateData();
    updateWidgets();
}

void TbnPageCummFreq::updateWidgets()
{
    if (!options)
        return;
    kvCheckChoice(scaleButtons(), options->CFPlot_ShowFreq);
    showDots->setChecked(options->CFPlot_ShowDots);
    showArrow->setChecked(options->CFPlot_ShowArrow);
}

void TbnPageCummFreq::updateData()
{
    if (!options)
        return;
    options->CFPlot_ShowFreq = kvCheckedChoice(scaleButtons(), options->CFPlot_ShowFreq);
    options->CFPlot_ShowDots = showDots->isChecked();
    options->CFPlot_ShowArrow = showArrow->isChecked();
}
