#ifndef TBNDATAGENWIZARD_H
#define TBNDATAGENWIZARD_H

#include "kvpropertiespage.h"
#include "kvrandomstreams.h"
#include "tbnnumeric.h"

#include <QString>

class QComboBox;

// The base of every random-data page of the data generator dialog. A page computes no
// values: it builds a formula text from its controls and names the column the data
// table evaluates it into (once, storing the values).
class TbnDataGenWizard : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnDataGenWizard(QWidget *parent = nullptr);

    // The formula that the page builds from its controls.
    virtual QString getFormulaString() = 0;
    // The target column chosen on the page, 0 ("A") to 25 ("Z").
    virtual int getColumn() = 0;

    void updateDefaults() override;

    // Why the page's fields make no request, naming the first field (in screen order)
    // that is empty, holds no number by the system's decimal point, or holds a size the
    // generator cannot have: a number of values that is not above 0, or a negative
    // number of items. Empty when every enabled field is good.
    virtual QString refusal() const;

    // Fills a target-column combo box with "A" to "Z" and makes the proposed column
    // (0..25) current; any other proposal leaves it at "A".
    static void fillColumnCombo(QComboBox *combo, int column);
    // The separator between the arguments of a generated formula ("," or ";").
    static QString argumentSeparator();
    // Reads a field's text as the formula reader reads a number: blanks around it, an
    // optional "-", digits with at most one system decimal point. False for any other text.
    static bool readFieldNumber(const QString &text, double *value);
    // The largest size a generator draws with (items, attempts, degrees, limits).
    static constexpr double LargestSize = KvRandomStreams::MaxSize;
    // The most values a column holds.
    static constexpr double MostValues = Tbn_MAX_COUNT;

    // A field's number as a generated formula writes it: digits 0-9 and the system decimal
    // point, whatever script it was typed in ("٢٫٥" under an Arabic locale is "2٫5", and
    // "2.5" there too). A text that is no number goes in as typed: the refusal names it.
    static QString formulaNumber(const QString &text);

protected:
    // For the pages' own checks, once refusal() of this base found every enabled field
    // holding a number: the number of the named line edit, and the text of the label in
    // its row.
    double fieldNumber(const char *name) const;
    QString fieldLabel(const char *name) const;
    // Why the named field cannot be used: not a whole number from lowest to highest.
    QString refuseUnlessWhole(const char *name, double lowest, double highest) const;
    // Why the named field cannot be used: not a number from lowest to highest
    // (above lowest when lowest itself is not allowed; no upper end when highest is
    // infinite).
    QString refuseUnlessWithin(const char *name, double lowest, double highest,
                               bool lowestAllowed = true) const;
    // Why the coefficients a, b and c (c only for the quadratic) leave y the same for
    // every x under the equation of the given regression type; "" when y follows x.
    // flat: the sentence that says what that would make.
    QString refuseConstantEquation(int type, const QString &flat) const;
};

#endif
