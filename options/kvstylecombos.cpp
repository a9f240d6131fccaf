/*
 * Fills the style combos with fixed lists and moves a stored number in and out of them. Picture
 * items carry their number as item data, and kvSelectItemData and kvCurrentItemData work by that
 * data, not by position. The two therefore stay correct when items are reordered, but changing an
 * item's number changes what a stored value means.
 */
#include "kvstylecombos.h"

#include "kvoptionsresources.h"

#include <QIcon>

namespace {

struct IconItem {
    const char *icon;
    int value;
};

template <size_t N>
void addIconItems(QComboBox *combo, const IconItem (&items)[N])
{
    // Registration has to come before the first QIcon, because a resource path that is not
    // registered yet gives an empty picture.
    kvInitOptionsResources();
    for (const IconItem &item : items)
        combo->addItem(QIcon(QString::fromLatin1(item.icon)), QString(), item.value);
}

void pictureCombo(QComboBox *combo, int w, int h)
{
    combo->setIconSize(QSize(w, h));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With no contents length the policy leaves out the picture, and a combo laid out
    // at its size hint would show none.
    combo->setMinimumContentsLength(1);
}

} // namespace

// The numbers start at 1, so the first item, at index 0, stands for 1; an index must not be stored
// in place of the data.
KvArrowCombo::KvArrowCombo(QWidget *parent)
    : QComboBox(parent)
{
    pictureCombo(this, 55, 19);
    static const IconItem items[] = {
        {":/KvArrowCombo/Arrow1.png", 1},
        {":/KvArrowCombo/Arrow2.png", 2},
        {":/KvArrowCombo/Arrow3.png", 3},
        {":/KvArrowCombo/Arrow4.png", 4},
    };
    addIconItems(this, items);
}

// The numbers start at 0 here, one less than the digit in the picture's name: Break1 stands for 0.
KvBreakCombo::KvBreakCombo(QWidget *parent)
    : QComboBox(parent)
{
    pictureCombo(this, 55, 19);
    static const IconItem items[] = {
        {":/KvBreakCombo/Break1.png", 0},
        {":/KvBreakCombo/Break2.png", 1},
        {":/KvBreakCombo/Break3.png", 2},
        {":/KvBreakCombo/Break4.png", 3},
        {":/KvBreakCombo/Break5.png", 4},
    };
    addIconItems(this, items);
}

KvLineStyleCombo::KvLineStyleCombo(QWidget *parent)
    : QComboBox(parent)
{
    pictureCombo(this, 55, 19);
    setToolTip(tr("Line Style"));
    // The order is not that of Qt::PenStyle: the item at index 1 is the dotted line, whose value
    // is 3, and NoPen, value 0, comes last.
    static const IconItem items[] = {
        {":/KvLineCombo/SolidLine.png", Qt::SolidLine},
        {":/KvLineCombo/DotLine.png", Qt::DotLine},
        {":/KvLineCombo/DashLine.png", Qt::DashLine},
        {":/KvLineCombo/DashDotLine.png", Qt::DashDotLine},
        {":/KvLineCombo/DashDotDotLine.png", Qt::DashDotDotLine},
        {":/KvLineCombo/NoLine.png", Qt::NoPen},
    };
    addIconItems(this, items);
}

KvLineWidthCombo::KvLineWidthCombo(QWidget *parent)
    : QComboBox(parent)
{
    setToolTip(tr("Line Width"));
    static const char *const widths[] = {"0.25pt", "0.5pt", "0.75pt", "1pt", "1.25pt", "1.5pt",
                                         "1.75pt", "2pt", "2.25pt", "2.5pt", "2.75pt", "3pt",
                                         "3.25pt", "3.5pt", "3.75pt", "4pt"};
    for (const char *width : widths) {
        const QString text = QString::fromLatin1(width);
        // The text is passed a second time as item data, so findData can look up a width by its
        // text. It is no plain number: kvCurrentItemData cannot convert "0.5pt" and returns keep.
        addItem(text, text);
    }
    // The two widest carry no value: they are chosen and read by their text only.
    addItem(QStringLiteral("5pt"));
    addItem(QStringLiteral("6pt"));
}

KvPointStyleCombo::KvPointStyleCombo(QWidget *parent)
    : QComboBox(parent)
{
    pictureCombo(this, 15, 15);
    // Neither the position nor the digit in the picture's name gives the value: Point8 is at index
    // 1 and stands for 9. No item carries 7, so selecting 7 shows a blank combo and reading it
    // back with 7 as keep returns 7.
    static const IconItem items[] = {
        {":/KvPointCombo/Point1.png", 3},
        {":/KvPointCombo/Point8.png", 9},
        {":/KvPointCombo/Point9.png", 10},
        {":/KvPointCombo/Point2.png", 1},
        {":/KvPointCombo/Point3.png", 2},
        {":/KvPointCombo/Point4.png", 4},
        {":/KvPointCombo/Point5.png", 8},
        {":/KvPointCombo/Point6.png", 6},
        {":/KvPointCombo/Point7.png", 5},
    };
    addIconItems(this, items);
}

KvShadeStyleCombo::KvShadeStyleCombo(QWidget *parent)
    : QComboBox(parent)
{
    // This combo adds its items itself, without addIconItems, so it has to register the pictures
    // on its own.
    kvInitOptionsResources();
    pictureCombo(this, 77, 22);
    setToolTip(tr("Brush Style"));
    struct ShadeItem {
        const char *icon;
        const char *text;
        int value;
    };
    // The two diagonal pictures are named after the other diagonal; each shows its
    // own item's pattern.
    static const ShadeItem items[] = {
        {":/KvShadeCombo/TransparentShade.png", QT_TR_NOOP("No Shading/Transparent"), Qt::NoBrush},
        {":/KvShadeCombo/SolidShade.png", QT_TR_NOOP("Solid Shading"), Qt::SolidPattern},
        {":/KvShadeCombo/BackwardDiagonalShade.png", QT_TR_NOOP("Forward Diagonal Pattern"),
         Qt::FDiagPattern},
        {":/KvShadeCombo/ForwardDiagonalShade.png", QT_TR_NOOP("Backward Diagonal Pattern"),
         Qt::BDiagPattern},
        {":/KvShadeCombo/HorizontalShade.png", QT_TR_NOOP("Horizontal Pattern"), Qt::HorPattern},
        {":/KvShadeCombo/VerticalShade.png", QT_TR_NOOP("Vertical Pattern"), Qt::VerPattern},
        {":/KvShadeCombo/CrossShade.png", QT_TR_NOOP("Cross Pattern"), Qt::CrossPattern},
        {":/KvShadeCombo/CrossDiagonalShade.png", QT_TR_NOOP("Diagonal Cross Pattern"),
         Qt::DiagCrossPattern},
    };
    for (const ShadeItem &item : items) {
        // The table is static and holds untranslated text; translating here, for each new combo,
        // uses the language active at that time.
        const QString text = tr(item.text);
        addItem(QIcon(QString::fromLatin1(item.icon)), text, item.value);
        // The item just added is the last one, hence count() - 1. Its name appears both beside the
        // picture and as its tooltip.
        setItemData(count() - 1, text, Qt::ToolTipRole);
    }
}

// The sizes carry no item data, so they are read by text; kvCurrentItemData would return keep for
// each of them.
KvFontSizeCombo::KvFontSizeCombo(QWidget *parent)
    : QComboBox(parent)
{
    static const char *const sizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                        "20", "22", "24", "26", "28", "36", "48", "72"};
    for (const char *size : sizes)
        addItem(QString::fromLatin1(size));
}

void kvMakeTypedNumberCombo(QComboBox *combo)
{
    if (!combo)
        return;
    // Must come before setCompleter: the completer belongs to the line edit that this call
    // creates, and without a line edit there is nothing to remove it from.
    combo->setEditable(true);
    // The toolkit gives every editable combo an inline completer; a completed text is
    // what the page reads when it stores the value.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
}

void kvSelectItemData(QComboBox *combo, int value)
{
    if (!combo)
        return;
    // findData returns -1 when nothing matches, and setCurrentIndex(-1) clears the selection.
    combo->setCurrentIndex(combo->findData(value, Qt::UserRole, Qt::MatchExactly));
}

int kvCurrentItemData(const QComboBox *combo, int keep)
{
    if (!combo || combo->currentIndex() < 0)
        return keep;
    const QVariant data = combo->itemData(combo->currentIndex(), Qt::UserRole);
    bool ok = false;
    const int value = data.toInt(&ok);
    // An item without data fails the validity test and a text such as "1pt" fails the conversion;
    // both give keep. A stored 0 is a proper value and is returned as 0.
    return data.isValid() && ok ? value : keep;
}
