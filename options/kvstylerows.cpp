/*
 * Moves font and pen settings between option records and rows of dialog controls. In both kinds of
 * row, create builds the controls, fill copies a record into them and read copies them back. Typed
 * font sizes and point widths pass through kvReadPoints, which tells a number from unreadable text
 * before any limit is applied. The rows keep no copy of the record, so read must be given the
 * record that fill showed if old values are to survive.
 */
#include "kvstylerows.h"

#include "kvcolorbutton.h"
#include "kvlength.h"
#include "kvpen.h"
#include "kvstylecombos.h"
#include "kvutilities.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

#include <QFontComboBox>
#include <QFontInfo>
#include <QPushButton>

#include <cmath>

// kvReadPoints multiplies the missing-value marker by this factor to recognise text without a
// number, so it has to match the factor KvLength applies for the same unit.
static double unitFactor(int unit)
{
    switch (unit) {
    case KvLength::Millimetre: return KvLength::PerMillimetre;
    case KvLength::Centimetre: return KvLength::PerCentimetre;
    case KvLength::Point: return KvLength::PerPoint;
    case KvLength::Inch: return KvLength::PerInch;
    default: return 0;
    }
}

bool kvReadPoints(const QString &text, double *points)
{
    KvLength length;
    // Both units are set before parsing, so a bare "12" counts as 12 points while "3mm" keeps its
    // own unit and gives about 8.5 points. The factor is looked up afterwards because the text
    // decides the unit.
    length.unit = KvLength::Point;
    length.defaultUnit = KvLength::Point;
    length.setText(text);
    // KvLength scales the missing value by the unit: that product means "no number".
    if (length.value == Tbn_MISSING_VALUE * unitFactor(length.unit))
        return false;
    const double read = length.toPoints();
    if (!std::isfinite(read))
        return false;
    if (points)
        *points = read;
    return true;
}

// ---------------------------------------------------------------- font row

static void setUpStyleButton(QPushButton *button, const QString &letter, bool bold, bool italic)
{
    if (!button)
        return;
    button->setText(letter);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumSize(27, 23);
    button->setMaximumSize(27, 23);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(13);
    if (bold)
        font.setWeight(75);
    font.setItalic(italic);
    button->setFont(font);
}

void KvFontRow::setUpBoldButton(QPushButton *button)
{
    setUpStyleButton(button, QStringLiteral("B"), true, false);
}

void KvFontRow::setUpItalicButton(QPushButton *button)
{
    setUpStyleButton(button, QStringLiteral("i"), false, true);
}

KvFontRow KvFontRow::create(QWidget *parent, const QString &nameObject,
                            const QString &sizeObject, const QString &boldObject,
                            const QString &italicObject, const QString &colorObject)
{
    KvFontRow row;
    row.name = new QFontComboBox(parent);
    row.name->setObjectName(nameObject);
    row.size = new KvFontSizeCombo(parent);
    row.size->setObjectName(sizeObject);
    kvMakeTypedNumberCombo(row.size);
    row.bold = new QPushButton(parent);
    row.bold->setObjectName(boldObject);
    setUpBoldButton(row.bold);
    row.italic = new QPushButton(parent);
    row.italic->setObjectName(italicObject);
    setUpItalicButton(row.italic);
    row.color = new KvColorButton(parent);
    row.color->setObjectName(colorObject);
    return row;
}

// A null control is skipped, so a row may be incomplete. A font sized in pixels reports a point
// size of -1; read accepts only sizes above 0, so the pixel size survives.
void KvFontRow::fill(const QFont &font, const QColor &colour) const
{
    if (name)
        name->setCurrentFont(font);
    if (size)
        size->setEditText(formatNumber(font.pointSize(), -1));
    if (bold)
        bold->setChecked(font.bold());
    if (italic)
        italic->setChecked(font.italic());
    if (color)
        color->setColor(colour);
}

void KvFontRow::read(QFont &font, QColor &colour) const
{
    // The old font is copied first because the combo's font replaces the whole result, size
    // included. The later steps set size, bold and italic again.
    const QFont stored = font;
    QFont result = stored;
    if (name) {
        result = name->currentFont();
        // The combo lists the families installed here; a stored family that this
        // machine only substitutes ("Times New Roman" drawn with another serif) shows as
        // its substitute and must come back unchanged.
        if (result.family() != stored.family()
            && result.family() == QFontInfo(stored).family())
            result.setFamily(stored.family());
    }

    // A typed "2000" becomes 1000 and "0.5" becomes 1, while "0" falls through to the stored size.
    // QFont holds its size in points or in pixels and gives -1 for the other, so the last two
    // branches restore whichever was in use.
    double points = 0;
    if (size && kvReadPoints(size->currentText(), &points) && points > 0)
        result.setPointSizeF(boundReal(points, MinimumPoints, MaximumPoints));
    else if (stored.pointSizeF() > 0)
        result.setPointSizeF(stored.pointSizeF());
    else if (stored.pixelSize() > 0)
        result.setPixelSize(stored.pixelSize());

    if (bold)
        result.setBold(bold->isChecked());
    if (italic)
        result.setItalic(italic->isChecked());
    font = result;
    if (color)
        colour = color->color;
}

// ---------------------------------------------------------------- pen row

KvPenRow KvPenRow::create(QWidget *parent, const QString &styleObject,
                          const QString &widthObject, const QString &colorObject)
{
    KvPenRow row;
    row.style = new KvLineStyleCombo(parent);
    row.style->setObjectName(styleObject);
    row.width = new KvLineWidthCombo(parent);
    row.width->setObjectName(widthObject);
    kvMakeTypedNumberCombo(row.width);
    row.color = new KvColorButton(parent);
    row.color->setObjectName(colorObject);
    return row;
}

void KvPenRow::fill(const KvPen &pen) const
{
    if (color)
        color->setColor(pen.color());
    if (width)
        width->setEditText(pen.widthText());
    if (style)
        kvSelectItemData(style, static_cast<int>(pen.style()));
}

void KvPenRow::read(KvPen &pen, WidthMode mode) const
{
    if (color)
        pen.setColor(color->color);
    if (width) {
        const QString text = width->currentText();
        if (mode == TypedWidth) {
            pen.setWidthText(text);
        } else {
            // Zero is a valid width here, unlike a font size: "0" stores 0, "-2" is raised to 0
            // and "40" is cut to 25.
            double points = 0;
            if (kvReadPoints(text, &points))
                pen.setWidthPoints(boundReal(points, 0, MaximumPoints));
        }
    }
    if (style)
        pen.setStyle(static_cast<Qt::PenStyle>(
            kvCurrentItemData(style, static_cast<int>(pen.style()))));
}
