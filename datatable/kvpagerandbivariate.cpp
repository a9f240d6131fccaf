/*
 * Collects the settings for random x and y data that follow a chosen regression equation and
 * writes them as one bidatagen formula. The constructor fills the fields with defaults and selects
 * the equation, and a change of equation runs updateWidgets(), which opens the c field for the
 * quadratic only. refusal() checks the fields as they stand, and getFormulaString() does not
 * repeat those checks, so it should be asked first. The two target columns travel separately: x
 * through getColumn(), y as the formula's first argument.
 */
#include "kvpagerandbivariate.h"
#include "ui_kvpagerandbivariate.h"

#include "tabulontwocolumndata.h"
#include "tbnnumbertext.h"

#include <QComboBox>
#include <QCoreApplication>

QString textWithDecimals(const char *text)
{
    const QString t = QLatin1String(text);
    return t.contains(QLatin1Char('.')) ? formatNumber(t.toDouble()) : t;
}

KvPageRandBivariate::KvPageRandBivariate(int column, int regressionModel, QWidget *parent)
    : TbnDataGenWizard(parent)
    , ui(new Ui::KvPageRandBivariate)
{
    ui->setupUi(this);
    ui->low->setText(textWithDecimals("0"));
    ui->high->setText(textWithDecimals("10"));
    ui->a->setText(textWithDecimals("1"));
    ui->b->setText(textWithDecimals("1"));
    ui->c->setText(textWithDecimals("0.1"));
    ui->r->setText(textWithDecimals("0.9"));
    ui->numTrials->setText(textWithDecimals("30"));

    // x in the proposed column and y beside it; without room for y, A and B.
    const bool room = column >= 0 && column <= 24;
    // Column 3 proposes x in D and y in E. Column 24 still fits, with y in the last column, 25; 25
    // and -1 both fall back to A and B.
    fillColumnCombo(ui->columnReferencex, room ? column : 0);
    fillColumnCombo(ui->columnReferencey, room ? column + 1 : 1);

    fillRegressionCombo(ui->regression, "KvPageRandBivariate");
    connect(ui->regression, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KvPageRandBivariate::updateWidgets);
    // Set by hand because selecting the entry that is already current emits no signal, so
    // updateWidgets() might not run. It has to come before the selection below, which enables c
    // again for a quadratic model.
    ui->c->setEnabled(false);
    ui->regression->setCurrentIndex(ui->regression->findData(regressionModel, Qt::UserRole,
                                                             Qt::MatchExactly));
}

KvPageRandBivariate::~KvPageRandBivariate()
{
    delete ui;
}

// Each entry carries its model number as item data, so the code finds a model by number and
// neither the order nor the translation of the texts matters. A context without a translation for
// a text shows it as written here.
void KvPageRandBivariate::fillRegressionCombo(QComboBox *combo, const char *context)
{
    struct Item { const char *text; int type; };
    static const Item items[] = {
        { QT_TRANSLATE_NOOP("KvPageRandBivariate", "y = a + bx        (Linear)"), Tbn_REG_LINEAR },
        { QT_TRANSLATE_NOOP("KvPageRandBivariate", "y = a + bx + cx^2 (Quadratic)"), Tbn_REG_QUAD },
        { QT_TRANSLATE_NOOP("KvPageRandBivariate", "y = a.e^(bx)      (Exponential)"), Tbn_REG_EXP },
        { QT_TRANSLATE_NOOP("KvPageRandBivariate", "y = a + b.ln(x)   (Logarithmic)"), Tbn_REG_LN },
        { QT_TRANSLATE_NOOP("KvPageRandBivariate", "y = a.x^b         (Power)"), Tbn_REG_POWER },
        { QT_TRANSLATE_NOOP("KvPageRandBivariate", "y = a + b/x       (Reciprocal)"), Tbn_REG_RECIP },
        { QT_TRANSLATE_NOOP("KvPageRandBivariate", "y = a + bx        (Median Line)"), Tbn_REG_MEDMED },
    };
    for (const Item &item : items)
        combo->addItem(QCoreApplication::translate(context, item.text), item.type);
}

bool KvPageRandBivariate::isQuadratic(const QComboBox *combo)
{
    // With nothing selected the data is invalid and toInt() would give 0, so validity is tested
    // first.
    const QVariant data = combo->currentData(Qt::UserRole);
    return data.isValid() && data.toInt() == Tbn_REG_QUAD;
}

int KvPageRandBivariate::regressionType(const QComboBox *combo)
{
    return combo->currentData(Qt::UserRole).toInt();
}

void KvPageRandBivariate::updateWidgets()
{
    ui->c->setEnabled(isQuadratic(ui->regression));
}

int KvPageRandBivariate::getColumn()
{
    return ui->columnReferencex->currentIndex();
}

// All nine arguments are written whatever the equation, since they are told apart by position; c
// is sent even while its field is disabled. With x in D and y in E the formula starts with
// bidatagen(4.
QString KvPageRandBivariate::getFormulaString()
{
    const QString s = argumentSeparator();
    return QStringLiteral("bidatagen(") + formatNumber(ui->columnReferencey->currentIndex()) + s
        + formulaNumber(ui->low->text()) + s + formulaNumber(ui->high->text()) + s
        + formulaNumber(ui->a->text()) + s + formulaNumber(ui->b->text()) + s
        + formulaNumber(ui->c->text()) + s + formatNumber(regressionType(ui->regression)) + s
        + formulaNumber(ui->r->text()) + s + formulaNumber(ui->numTrials->text())
        + QStringLiteral(")");
}

QString KvPageRandBivariate::refusal() const
{
    QString why = TbnDataGenWizard::refusal();
    if (!why.isEmpty())
        return why;
    const int type = regressionType(ui->regression);
    // The x values are drawn from the range, so it must have some width.
    if (!(fieldNumber("low") < fieldNumber("high")))
        return tr("Low x must be less than high x.");
    // ln x and the power take only positive x: a range without any leaves no y.
    if ((type == Tbn_REG_LN || type == Tbn_REG_POWER) && !(fieldNumber("high") > 0))
        return tr("The field \"%1\" must hold a number above 0 for this equation: it takes only x above 0.")
            .arg(fieldLabel("high"));
    why = refuseConstantEquation(type, tr("With this equation y would not depend on x"));
    if (!why.isEmpty())
        return why;
    const double r = fieldNumber("r");
    // 0 is refused and 1 is accepted; -0.9 is refused because the direction comes from the sign of
    // b.
    if (!(r > 0 && r <= 1))
        return tr("The field \"%1\" must hold a number above 0 and at most 1: the target r must be above 0 "
                  "and at most 1; for a negative correlation make b negative.")
            .arg(fieldLabel("r"));
    return QString();
}
