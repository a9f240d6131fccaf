#ifndef KVPAGERANDISTRIBUTIONS_H
#define KVPAGERANDISTRIBUTIONS_H

#include "tbndatagenwizard.h"

// The pages of the data generator dialog that draw random values of one distribution:
// seven discrete ones (whole numbers) and five continuous ones (wrapped in "round" to a
// chosen number of decimal places). They differ only in their form and in one row of
// the table below: the formula-language function and the fields in argument order.

struct TbnDistributionSpec
{
    const char *function;
    // Continuous: the call is wrapped in round(..., decimal places of the "dp" box).
    bool rounded;
    // Object names of the line edits, in the function's argument order ("numberTrials"
    // last); null ends the list.
    const char *arguments[5];
    // Object names and default texts of the line edits, in the order the form fills
    // them; a default holding a decimal point is written in the system's own.
    struct Default { const char *field; const char *text; } defaults[5];
};

// The shared behaviour: the column box, the defaults and the formula.
class KvPageRandDistribution : public TbnDataGenWizard
{
    Q_OBJECT
public:
    QString getFormulaString() override;
    int getColumn() override;
    // Beyond the base's checks, each distribution's parameters within what it can draw.
    QString refusal() const override;

protected:
    KvPageRandDistribution(const TbnDistributionSpec &spec, QWidget *parent);
    // After the page's form is built: the column box filled, the defaults written.
    void finishSetup(int column);

private:
    const TbnDistributionSpec &spec;
};

namespace Ui {
class KvPageRandBetween;
}

class KvPageRandBetween : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandBetween(int column, QWidget *parent = nullptr);
    ~KvPageRandBetween() override;

private:
    Ui::KvPageRandBetween *ui;
};

namespace Ui {
class KvPageRandBernoulli;
}

class KvPageRandBernoulli : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandBernoulli(int column, QWidget *parent = nullptr);
    ~KvPageRandBernoulli() override;

private:
    Ui::KvPageRandBernoulli *ui;
};

namespace Ui {
class KvPageRandBinomial;
}

class KvPageRandBinomial : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandBinomial(int column, QWidget *parent = nullptr);
    ~KvPageRandBinomial() override;

private:
    Ui::KvPageRandBinomial *ui;
};

namespace Ui {
class KvPageRandHyperGeometric;
}

class KvPageRandHyperGeometric : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandHyperGeometric(int column, QWidget *parent = nullptr);
    ~KvPageRandHyperGeometric() override;

private:
    Ui::KvPageRandHyperGeometric *ui;
};

namespace Ui {
class KvPageRandGeometric;
}

class KvPageRandGeometric : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandGeometric(int column, QWidget *parent = nullptr);
    ~KvPageRandGeometric() override;

private:
    Ui::KvPageRandGeometric *ui;
};

namespace Ui {
class KvPageRandNegBinomial;
}

class KvPageRandNegBinomial : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandNegBinomial(int column, QWidget *parent = nullptr);
    ~KvPageRandNegBinomial() override;

private:
    Ui::KvPageRandNegBinomial *ui;
};

namespace Ui {
class KvPageRandPoisson;
}

class KvPageRandPoisson : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandPoisson(int column, QWidget *parent = nullptr);
    ~KvPageRandPoisson() override;

private:
    Ui::KvPageRandPoisson *ui;
};

namespace Ui {
class KvPageRandNormal;
}

class KvPageRandNormal : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandNormal(int column, QWidget *parent = nullptr);
    ~KvPageRandNormal() override;

private:
    Ui::KvPageRandNormal *ui;
};

namespace Ui {
class KvPageRandUniform;
}

class KvPageRandUniform : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandUniform(int column, QWidget *parent = nullptr);
    ~KvPageRandUniform() override;

private:
    Ui::KvPageRandUniform *ui;
};

namespace Ui {
class KvPageRandExponential;
}

class KvPageRandExponential : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandExponential(int column, QWidget *parent = nullptr);
    ~KvPageRandExponential() override;

private:
    Ui::KvPageRandExponential *ui;
};

namespace Ui {
class KvPageRandLogNormal;
}

class KvPageRandLogNormal : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandLogNormal(int column, QWidget *parent = nullptr);
    ~KvPageRandLogNormal() override;

private:
    Ui::KvPageRandLogNormal *ui;
};

namespace Ui {
class KvPageRandChiSquared;
}

class KvPageRandChiSquared : public KvPageRandDistribution
{
    Q_OBJECT
public:
    explicit KvPageRandChiSquared(int column, QWidget *parent = nullptr);
    ~KvPageRandChiSquared() override;

private:
    Ui::KvPageRandChiSquared *ui;
};

#endif
