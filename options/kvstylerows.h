#ifndef KVSTYLEROWS_H
#define KVSTYLEROWS_H

#include <QColor>
#include <QFont>
#include <QString>

class KvColorButton;
class KvPen;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QWidget;

// The points of a typed length whose bare numbers are points ("12", "3mm", "0.5in").
// False, leaving points alone, when the text holds no readable number or the length is
// not finite.
bool kvReadPoints(const QString &text, double *points);

// A font row of an option page: font family, size, bold, italic and colour. The row
// does not own its controls; they belong to the page's form.
struct KvFontRow
{
    QFontComboBox *name = nullptr;
    QComboBox *size = nullptr;
    QPushButton *bold = nullptr;
    QPushButton *italic = nullptr;
    KvColorButton *color = nullptr;

    static constexpr double MinimumPoints = 1;
    static constexpr double MaximumPoints = 1000;

    // Creates the five controls as children of parent, with the given object names:
    // an editable KvFontSizeCombo, the lettered "B" and "i" buttons and a colour button
    // without text. The caller lays them out.
    static KvFontRow create(QWidget *parent, const QString &nameObject,
                            const QString &sizeObject, const QString &boldObject,
                            const QString &italicObject, const QString &colorObject);
    // Checkable, 27 x 23 pixels, lettered in "Times New Roman" 13 points bold or italic.
    static void setUpBoldButton(QPushButton *button);
    static void setUpItalicButton(QPushButton *button);

    // Shows the font (its point size rounded to a whole number) and the colour.
    void fill(const QFont &font, const QColor &colour) const;
    // Writes the controls back into font and colour. A size that is not a length above
    // 0 keeps the font's size; others are held within 1..1000 points. When the chosen
    // family is the one the stored family resolves to on this machine, the stored
    // family stays, so that a substitute font never rewrites a document.
    void read(QFont &font, QColor &colour) const;
};

// A pen row: line style, width and colour.
struct KvPenRow
{
    enum WidthMode {
        // The width text read as points and stored through KvPen::setWidthPoints, which
        // rewrites the text ("2pt"); unreadable text keeps the width, others are held
        // within 0..25 points.
        PointsWidth,
        // The width text stored as typed through KvPen::setWidthText.
        TypedWidth
    };

    QComboBox *style = nullptr;
    QComboBox *width = nullptr;
    KvColorButton *color = nullptr;

    static constexpr double MaximumPoints = 25;

    // Creates a KvLineStyleCombo, an editable KvLineWidthCombo and a colour button
    // without text as children of parent, with the given object names.
    static KvPenRow create(QWidget *parent, const QString &styleObject,
                           const QString &widthObject, const QString &colorObject);

    // Shows the pen's colour, width text and style (no style item when the combo has
    // none for it).
    void fill(const KvPen &pen) const;
    // Writes colour, width and style back; a style the combo cannot show is kept.
    void read(KvPen &pen, WidthMode mode) const;
};

#endif
