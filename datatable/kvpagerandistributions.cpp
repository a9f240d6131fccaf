/*
 * Builds the formula, the defaults and the input checks for twelve random-number pages from one
 * constant row per page. Each page's constructor hands its row to the shared base, builds its own
 * form and then calls finishSetup. The base does not know the form types, so it finds widgets by
 * object name; those names must match between the forms, the rows and the checks in refusal.
 * getFormulaString joins the fields in the row's argument order, and refusal picks its checks by
 * the row's function name.
 */
#include "kvpagerandistributions.h"
#include "ui_kvpagerandbetween.h"
#include "ui_kvpagerandbernoulli.h"
#include "ui_kvpagerandbinomial.h"
#include "ui_kvpagerandhypergeometric.h"
#include "ui_kvpagerandgeometric.h"
#include "ui_kvpagerandnegbinomial.h"
#include "ui_kvpagerandpoisson.h"
#include "ui_kvpagerandnormal.h"
#include "ui_kvpageranduniform.h"
#include "ui_kvpagerandexponential.h"
#include "ui_kvpagerandlognormal.h"
#include "ui_kvpagerandchisquared.h"

#include "tbnnumbertext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>
#include <initializer_list>
#include <limits>

namespace {
// Both inner lists end in a null entry, which the loops in finishSetup and getFormulaString stop
// at. With a comma separator these defaults give randbetween(1,10,50).
const TbnDistributionSpec specBetween = { "randbetween", false, { "low", "high", "numberTrials", nullptr }, { { "low", "1" }, { "high", "10" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
const TbnDistributionSpec specBernoulli = { "randbernoulli", false, { "probability", "numberTrials", nullptr }, { { "probability", "0.5" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
const TbnDistributionSpec specBinomial = { "randbinomial", false, { "attempts", "probability", "numberTrials", nullptr }, { { "attempts", "10" }, { "probability", "0.5" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
// The arguments start with "drawn" while the defaults start with "population": only the first list
// decides the call, here randhypergeometric(5,10,5,50) with the default texts.
const TbnDistributionSpec specHyperGeometric = { "randhypergeometric", false, { "drawn", "population", "success", "numberTrials", nullptr }, { { "population", "10" }, { "success", "5" }, { "drawn", "5" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
const TbnDistributionSpec specGeometric = { "randgeometric", false, { "probability", "numberTrials", nullptr }, { { "probability", "0.5" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
const TbnDistributionSpec specNegBinomial = { "randnegbinomial", false, { "successes", "probability", "numberTrials", nullptr }, { { "successes", "10" }, { "probability", "0.5" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
const TbnDistributionSpec specPoisson = { "randpoisson", false, { "successes", "numberTrials", nullptr }, { { "successes", "2" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
// With a comma separator and 2 in the "dp" box the defaults give round(randnormal(50,10,50),2).
const TbnDistributionSpec specNormal = { "randnormal", true, { "mean", "standardDeviation", "numberTrials", nullptr }, { { "mean", "50" }, { "standardDeviation", "10" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
const TbnDistributionSpec specUniform = { "rand", true, { "numberTrials", nullptr }, { { "numberTrials", "50" }, { nullptr, nullptr } } };
const TbnDistributionSpec specExponential = { "randexponential", true, { "rate", "numberTrials", nullptr }, { { "rate", "0.5" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
const TbnDistributionSpec specLogNormal = { "randlognormal", true, { "mean", "standardDeviation", "numberTrials", nullptr }, { { "mean", "1" }, { "standardDeviation", "0.5" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
const TbnDistributionSpec specChiSquared = { "randchisquared", true, { "degrees", "numberTrials", nullptr }, { { "degrees", "2" }, { "numberTrials", "50" }, { nullptr, nullptr } } };
} // namespace

// The row is kept by reference, so it must outlive the page; the rows above are namespace
// constants and do. No field can be filled here, since the derived class builds the form only
// after this constructor has run.
KvPageRandDistribution::KvPageRandDistribution(const TbnDistributionSpec &s, QWidget *parent)
    : TbnDataGenWizard(parent)
    , spec(s)
{
}

// Must run after setupUi: before that, findChild has no widgets to find.
void KvPageRandDistribution::finishSetup(int column)
{
    fillColumnCombo(findChild<QComboBox *>(QStringLiteral("columnReference")), column);
    for (const TbnDistributionSpec::Default &d : spec.defaults) {
        if (!d.field)
            break;
        QLineEdit *edit = findChild<QLineEdit *>(QLatin1String(d.field));
        // A default whose field is not on the form is passed over, and the later ones are still
        // written.
        if (!edit)
            continue;
        const QString text = QLatin1String(d.text);
        // Under a comma decimal point "0.5" would be cut at the "." by the formula
        // reader: a default with decimals is written in the system's own form.
        edit->setText(text.contains(QLatin1Char('.')) ? formatNumber(text.toDouble()) : text);
    }
}

int KvPageRandDistribution::getColumn()
{
    const QComboBox *box = findChild<QComboBox *>(QStringLiteral("columnReference"));
    return box ? box->currentIndex() : 0;
}

QString KvPageRandDistribution::getFormulaString()
{
    const QString separator = argumentSeparator();
    QStringList texts;
    for (const char *name : spec.arguments) {
        if (!name)
            break;
        // A name without a line edit adds an empty text, so the arguments after it keep their
        // positions.
        const QLineEdit *edit = findChild<QLineEdit *>(QLatin1String(name));
        // The numbers go in as typed, in the digits every formula is written with.
        texts << (edit ? formulaNumber(edit->text()) : QString());
    }
    QString call = QLatin1String(spec.function) + QLatin1Char('(') + texts.join(separator)
        + QLatin1Char(')');
    // Discrete draws are whole numbers already and go out without the round wrapper.
    if (!spec.rounded)
        return call;
    // Two decimal places are used when the form has no "dp" box.
    const QSpinBox *dp = findChild<QSpinBox *>(QStringLiteral("dp"));
    return QStringLiteral("round(") + call + separator + formatNumber(dp ? dp->value() : 2)
        + QLatin1Char(')');
}

QString KvPageRandDistribution::refusal() const
{
    QString why = TbnDataGenWizard::refusal();
    if (!why.isEmpty())
        return why;
    // A QByteArray makes the comparisons below compare characters; two plain char pointers would
    // compare addresses.
    const QByteArray f(spec.function);
    const double largest = LargestSize;
    // Infinity as the upper bound leaves a parameter with only its lower limit.
    const double unbounded = std::numeric_limits<double>::infinity();
    // The checks of one page in screen order; the first that fails says why.
    const auto first = [](std::initializer_list<std::function<QString()>> checks) {
        // The checks are functions, not ready results, so a later one runs only after all before
        // it have passed.
        for (const auto &check : checks) {
            const QString w = check();
            if (!w.isEmpty())
                return w;
        }
        return QString();
    };
    if (f == "randbetween") {
        // The comparison comes last because it needs both numbers: by then each field has passed
        // its own check. Low 5 with high 5 is accepted, low 6 with high 5 is refused.
        return first({
            [&] { return refuseUnlessWhole("low", -largest, largest); },
            [&] { return refuseUnlessWhole("high", -largest, largest); },
            [&] {
                // Equal limits give that one number; reversed ones no range at all.
                return fieldNumber("low") > fieldNumber("high")
                    ? tr("The field \"%1\" must not be above the field \"%2\".")
                          .arg(fieldLabel("low"), fieldLabel("high"))
                    : QString();
            },
        });
    }
    if (f == "randbernoulli" || f == "randbinomial") {
        // The Bernoulli row has no "attempts" field, so that check answers with an empty text and
        // the shared probability check decides.
        return first({
            [&] { return f == "randbinomial" ? refuseUnlessWhole("attempts", 1, largest) : QString(); },
            [&] { return refuseUnlessWithin("probability", 0, 1); },
        });
    }
    if (f == "randhypergeometric") {
        return first({
            [&] { return refuseUnlessWhole("population", 0, largest); },
            [&] { return refuseUnlessWhole("success", 0, largest); },
            [&] { return refuseUnlessWhole("drawn", 0, largest); },
            [&] {
                // Neither part can be larger than the whole: with a population of 10, 12 drawn
                // items are refused, while 10 are accepted because only a greater number fails.
                for (const char *part : { "success", "drawn" }) {
                    if (fieldNumber(part) > fieldNumber("population"))
                        return tr("The field \"%1\" must not exceed the total number of items (\"%2\").")
                            .arg(fieldLabel(part), fieldLabel("population"));
                }
                return QString();
            },
        });
    }
    // With a probability of 0 the first success would never come, so this call passes false,
    // unlike the Bernoulli and binomial one.
    if (f == "randgeometric")
        return refuseUnlessWithin("probability", 0, 1, false);
    if (f == "randnegbinomial") {
        // These limits are narrower than on the other pages: 3 successes or a probability of 0.005
        // fall outside them.
        return first({
            [&] { return refuseUnlessWhole("successes", 4, 100); },
            [&] { return refuseUnlessWithin("probability", 0.01, 1); },
        });
    }
    // The field shares its name with the negative binomial one but holds the Poisson mean, which
    // need not be whole: 2.5 is a valid entry here.
    if (f == "randpoisson")
        return refuseUnlessWithin("successes", 0, largest);
    // The mean gets no check of its own here, as a normal distribution may be centred on any
    // number.
    if (f == "randnormal")
        return refuseUnlessWithin("standardDeviation", 0, unbounded);
    if (f == "randexponential")
        return refuseUnlessWithin("rate", 0, unbounded, false);
    if (f == "randlognormal")
        return refuseUnlessWithin("standardDeviation", 0, unbounded, false);
    if (f == "randchisquared")
        return refuseUnlessWhole("degrees", 1, largest);
    // The uniform page ends here, since its row has no parameter besides "numberTrials". A row
    // added with a new function name also ends here, with no parameter checks, until it gets a
    // branch of its own.
    return QString();
}

KvPageRandBetween::KvPageRandBetween(int column, QWidget *parent)
    : KvPageRandDistribution(specBetween, parent)
    , ui(new Ui::KvPageRandBetween)
{
    // The order of these two calls matters on every page: finishSetup looks for widgets that
    // setupUi creates.
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandBetween::~KvPageRandBetween()
{
    // This frees only the struct of widget pointers; the widgets are children of the page, and Qt
    // deletes them with it.
    delete ui;
}

KvPageRandBernoulli::KvPageRandBernoulli(int column, QWidget *parent)
    : KvPageRandDistribution(specBernoulli, parent)
    , ui(new Ui::KvPageRandBernoulli)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandBernoulli::~KvPageRandBernoulli()
{
    delete ui;
}

// With a comma separator the untouched page gives randbinomial(10,0.5,50).
KvPageRandBinomial::KvPageRandBinomial(int column, QWidget *parent)
    : KvPageRandDistribution(specBinomial, parent)
    , ui(new Ui::KvPageRandBinomial)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandBinomial::~KvPageRandBinomial()
{
    delete ui;
}

KvPageRandHyperGeometric::KvPageRandHyperGeometric(int column, QWidget *parent)
    : KvPageRandDistribution(specHyperGeometric, parent)
    , ui(new Ui::KvPageRandHyperGeometric)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandHyperGeometric::~KvPageRandHyperGeometric()
{
    delete ui;
}

KvPageRandGeometric::KvPageRandGeometric(int column, QWidget *parent)
    : KvPageRandDistribution(specGeometric, parent)
    , ui(new Ui::KvPageRandGeometric)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandGeometric::~KvPageRandGeometric()
{
    delete ui;
}

// Its "successes" field must be whole, unlike the field of that name on the Poisson page.
KvPageRandNegBinomial::KvPageRandNegBinomial(int column, QWidget *parent)
    : KvPageRandDistribution(specNegBinomial, parent)
    , ui(new Ui::KvPageRandNegBinomial)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandNegBinomial::~KvPageRandNegBinomial()
{
    delete ui;
}

KvPageRandPoisson::KvPageRandPoisson(int column, QWidget *parent)
    : KvPageRandDistribution(specPoisson, parent)
    , ui(new Ui::KvPageRandPoisson)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandPoisson::~KvPageRandPoisson()
{
    delete ui;
}

KvPageRandNormal::KvPageRandNormal(int column, QWidget *parent)
    : KvPageRandDistribution(specNormal, parent)
    , ui(new Ui::KvPageRandNormal)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandNormal::~KvPageRandNormal()
{
    delete ui;
}

// The number of trials is the only argument, so with 2 decimal places the untouched page gives
// round(rand(50),2).
KvPageRandUniform::KvPageRandUniform(int column, QWidget *parent)
    : KvPageRandDistribution(specUniform, parent)
    , ui(new Ui::KvPageRandUniform)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandUniform::~KvPageRandUniform()
{
    delete ui;
}

KvPageRandExponential::KvPageRandExponential(int column, QWidget *parent)
    : KvPageRandDistribution(specExponential, parent)
    , ui(new Ui::KvPageRandExponential)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandExponential::~KvPageRandExponential()
{
    delete ui;
}

KvPageRandLogNormal::KvPageRandLogNormal(int column, QWidget *parent)
    : KvPageRandDistribution(specLogNormal, parent)
    , ui(new Ui::KvPageRandLogNormal)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandLogNormal::~KvPageRandLogNormal()
{
    delete ui;
}

// The untouched page gives round(randchisquared(2,50),2) with a comma separator and 2 decimal
// places.
KvPageRandChiSquared::KvPageRandChiSquared(int column, QWidget *parent)
    : KvPageRandDistribution(specChiSquared, parent)
    , ui(new Ui::KvPageRandChiSquared)
{
    ui->setupUi(this);
    finishSetup(column);
}

KvPageRandChiSquared::~KvPageRandChiSquared()
{
    delete ui;
}
