/*
 * Gives the random-data pages their common handling of typed fields: reading a number in the
 * system's notation, writing it into a formula, and telling why a page cannot be used. refusal
 * walks the page's layouts and tests each enabled line edit it finds. The narrower checks look a
 * field up by object name, take its label from the same walk, and rely on refusal having passed
 * first. Each check returns an empty string when all is well and otherwise a sentence to show.
 */
#include "tbndatagenwizard.h"
#include "ui_tbndatagenwizard.h"

#include "tabulontwocolumndata.h"
#include "tbnnumbertext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>
#include <limits>

TbnDataGenWizard::TbnDataGenWizard(QWidget *parent)
    : KvPropertiesPage(parent)
{
    // The form sets the object name only when the page has none yet; the pages' own
    // forms then keep it.
    Ui::TbnDataGenWizard form;
    // The form object can be a local: the widgets it creates become children of the page, and
    // later code finds them by layout or object name.
    form.setupUi(this);
}

void TbnDataGenWizard::updateDefaults()
{
    update();
}

void TbnDataGenWizard::fillColumnCombo(QComboBox *combo, int column)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(QStringLiteral("A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z")
                        .split(QLatin1Char(',')));
    // Filling an emptied combo box makes its first item current, which is how a proposal outside 0
    // to 25 ends at "A".
    if (column >= 0 && column < combo->count())
        combo->setCurrentIndex(column);
}

QString TbnDataGenWizard::argumentSeparator()
{
    return QString(KvLocaleSeparators().listSeparator);
}

// With a decimal comma, " -2,5 " becomes "-2,5", then "-2.5", and reads as -2.5, while "1.5" is
// refused. value may be null when only the check is wanted, and it stays untouched on failure.
bool TbnDataGenWizard::readFieldNumber(const QString &text, double *value)
{
    // The locale's own digits and marks read as 0-9 and the mark they stand for.
    const QString typed = latinNumberText(text);
    const QChar mark = latinNumberText(QString(KvLocaleSeparators().decimalPoint)).at(0);
    // Unescaped, a "." would match any character: "1e5" would pass the pattern and read as 100000.
    const QString point = QRegularExpression::escape(QString(mark));
    // The first alternative takes "2", "2." and "2.5", the second ".5". A lone mark, a plus sign,
    // an exponent or a grouping mark does not match.
    const QRegularExpression plain(QStringLiteral("^\\s*-?(\\d+(%1\\d*)?|%1\\d+)\\s*$").arg(point));
    if (!plain.match(typed).hasMatch())
        return false;
    QString digits = typed.trimmed();
    digits.replace(mark, QLatin1Char('.'));
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

QString TbnDataGenWizard::formulaNumber(const QString &text)
{
    if (!readFieldNumber(text, nullptr))
        return text;
    const QChar point = KvLocaleSeparators().decimalPoint;
    const QChar mark = latinNumberText(QString(point)).at(0);
    QString written = latinNumberText(text);
    // Only the mark is turned back into the locale's own; the digits stay 0-9.
    written.replace(mark, point);
    return written;
}

namespace {

// The kinds of field whose numbers are bounded, by the object names the forms give them.
bool isCountField(const QString &name)
{
    return name == QLatin1String("numberTrials") || name == QLatin1String("numTrials");
}

bool isItemsField(const QString &name)
{
    return name == QLatin1String("population") || name == QLatin1String("success")
        || name == QLatin1String("drawn");
}

// The enabled line edits of a layout and its inner layouts, in screen order (grids row
// by row), each with the text of the label that stands first in its row.
void collectFields(const QLayout *layout, QList<QPair<QString, const QLineEdit *>> &out)
{
    // Only layouts are followed: line edits inside a child widget with a layout of its own are not
    // reached.
    if (!layout)
        return;
    if (const auto *grid = qobject_cast<const QGridLayout *>(layout)) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            QString label;
            for (int c = 0; c < grid->columnCount(); ++c) {
                // An item spanning several cells is met once for each of them. A field listed
                // twice changes no answer, since the callers stop at the first match.
                QLayoutItem *item = grid->itemAtPosition(r, c);
                if (!item)
                    continue;
                if (const auto *l = qobject_cast<const QLabel *>(item->widget())) {
                    if (label.isEmpty())
                        label = l->text();
                } else if (const auto *edit = qobject_cast<const QLineEdit *>(item->widget())) {
                    if (edit->isEnabled())
                        out.append({ label, edit });
                } else if (item->layout()) {
                    // The inner layout starts without this row's label, so its fields are named by
                    // its own labels or by object name.
                    collectFields(item->layout(), out);
                }
            }
        }
        return;
    }
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (const auto *edit = qobject_cast<const QLineEdit *>(item->widget())) {
            if (edit->isEnabled())
                out.append({ edit->objectName(), edit });
        } else if (item->layout()) {
            collectFields(item->layout(), out);
        }
    }
}

} // namespace

QString TbnDataGenWizard::refusal() const
{
    QList<QPair<QString, const QLineEdit *>> fields;
    collectFields(layout(), fields);
    for (const auto &field : qAsConst(fields)) {
        const QString label = field.first;
        const QString text = field.second->text();
        const QString name = field.second->objectName();
        double v = 0;
        // Tested before the number is read, so that an empty field gets its own message and not
        // the one that quotes the text.
        if (text.trimmed().isEmpty())
            return tr("The field \"%1\" is empty: it must hold a number.").arg(label);
        // One arg call fills all three places at once, so a typed "%1" is shown as it is and not
        // replaced.
        if (!readFieldNumber(text, &v))
            return tr("The field \"%1\" must hold a number (decimals written with \"%2\"); \"%3\" is "
                      "not one.")
                .arg(label, QString(KvLocaleSeparators().decimalPoint), text);
        // 0 and -3 stop here; 0.5 and 2.5 pass and are refused by the whole-number test below.
        if (isCountField(name) && !(v > 0))
            return tr("The field \"%1\" must hold a number above 0.").arg(label);
        // Values come one to a row: a part of a value, or more than the rows of a
        // column, cannot be made.
        if (isCountField(name) && (v != std::floor(v) || v > MostValues))
            return tr("The field \"%1\" must hold a whole number from 1 to %2.")
                .arg(label, formatNumber(MostValues));
        if (isItemsField(name) && v < 0)
            return tr("The field \"%1\" must hold a number of 0 or more.").arg(label);
    }
    return QString();
}

// Gives NaN when there is no such field or its text is no number. The range checks refuse a NaN
// because its comparisons fail, but the tests for 0 in refuseConstantEquation let it through.
// Disabled fields are read too.
double TbnDataGenWizard::fieldNumber(const char *name) const
{
    const QLineEdit *edit = findChild<const QLineEdit *>(QLatin1String(name));
    double v = std::numeric_limits<double>::quiet_NaN();
    if (edit && !readFieldNumber(edit->text(), &v))
        v = std::numeric_limits<double>::quiet_NaN();
    return v;
}

QString TbnDataGenWizard::fieldLabel(const char *name) const
{
    QList<QPair<QString, const QLineEdit *>> fields;
    collectFields(layout(), fields);
    for (const auto &field : qAsConst(fields)) {
        if (field.second->objectName() == QLatin1String(name))
            return field.first;
    }
    // A field that the walk did not list, such as a disabled one, is named by its object name.
    return QLatin1String(name);
}

QString TbnDataGenWizard::refuseUnlessWhole(const char *name, double lowest, double highest) const
{
    const double v = fieldNumber(name);
    if (v == std::floor(v) && v >= lowest && v <= highest)
        return QString();
    return tr("The field \"%1\" must hold a whole number from %2 to %3.")
        .arg(fieldLabel(name), formatNumber(lowest), formatNumber(highest));
}

QString TbnDataGenWizard::refuseUnlessWithin(const char *name, double lowest, double highest,
                                             bool lowestAllowed) const
{
    const double v = fieldNumber(name);
    const bool low = lowestAllowed ? v >= lowest : v > lowest;
    if (low && v <= highest)
        return QString();
    const QString label = fieldLabel(name);
    // An infinite upper end cannot be shown as a number, so the message names the lower end alone.
    if (std::isinf(highest))
        return lowestAllowed ? tr("The field \"%1\" must hold a number of %2 or more.").arg(label, formatNumber(lowest))
                             : tr("The field \"%1\" must hold a number above %2.").arg(label, formatNumber(lowest));
    return lowestAllowed
        ? tr("The field \"%1\" must hold a number from %2 to %3.").arg(label, formatNumber(lowest), formatNumber(highest))
        : tr("The field \"%1\" must hold a number above %2 and at most %3.")
              .arg(label, formatNumber(lowest), formatNumber(highest));
}

QString TbnDataGenWizard::refuseConstantEquation(int type, const QString &flat) const
{
    const double a = fieldNumber("a");
    const double b = fieldNumber("b");
    if (type == Tbn_REG_QUAD) {
        // With b and c both 0 only a is left: a = 5 gives y = 5 for every x. One of the two may be
        // 0.
        if (b == 0 && fieldNumber("c") == 0)
            return tr("%1: the fields \"%2\" and \"%3\" must not both be 0.")
                .arg(flat, fieldLabel("b"), fieldLabel("c"));
        return QString();
    }
    // a scales the power and the exponential: 0 makes every y 0.
    if ((type == Tbn_REG_POWER || type == Tbn_REG_EXP) && a == 0)
        return tr("%1: the field \"%2\" must not be 0.").arg(flat, fieldLabel("a"));
    // Reached by every type but the quadratic. When a and b are both 0 for a power or exponential,
    // the message above names a first.
    if (b == 0)
        return tr("%1: the field \"%2\" must not be 0.").arg(flat, fieldLabel("b"));
    return QString();
}
