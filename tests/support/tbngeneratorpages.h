/*
 * Builds data generator pages from their class names and fills in their fields from "field=text"
 * strings. makeGeneratorPage looks the name up in a table of factories and gives the caller
 * ownership of the new page; editGeneratorPage then finds widgets on a page by object name and
 * sets them through their own setters. The two share no state, and each reports an unknown name
 * through its result, null or false.
 */
#ifndef TBNGENERATORPAGES_H
#define TBNGENERATORPAGES_H

// Test helpers shared by the data generator tests of both locales: the pages made by
// class name, and edits of their fields written as "field=text" (a combo box, spin box
// or slider takes the text as its current text or value).

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "kvpagerandbivariate.h"
#include "kvpagerandice.h"
#include "kvpagerandistributions.h"
#include "kvpagerandtimeseries.h"

namespace TbnTest {

inline std::unique_ptr<TbnDataGenWizard> makeGeneratorPage(const QString &name, int column,
                                                           int model = 0)
{
    using Make = std::function<TbnDataGenWizard *()>;
    // An entry holds a callable rather than a page, so building the table constructs no page and
    // only the matching entry runs. The captures by reference work because the table does not
    // outlive this call.
    const std::pair<const char *, Make> makers[] = {
        { "KvPageRandBetween", [&] { return new KvPageRandBetween(column); } },
        { "KvPageRandBernoulli", [&] { return new KvPageRandBernoulli(column); } },
        { "KvPageRandBinomial", [&] { return new KvPageRandBinomial(column); } },
        { "KvPageRandHyperGeometric", [&] { return new KvPageRandHyperGeometric(column); } },
        { "KvPageRandGeometric", [&] { return new KvPageRandGeometric(column); } },
        { "KvPageRandNegBinomial", [&] { return new KvPageRandNegBinomial(column); } },
        { "KvPageRandPoisson", [&] { return new KvPageRandPoisson(column); } },
        { "KvPageRandNormal", [&] { return new KvPageRandNormal(column); } },
        { "KvPageRandUniform", [&] { return new KvPageRandUniform(column); } },
        { "KvPageRandExponential", [&] { return new KvPageRandExponential(column); } },
        { "KvPageRandLogNormal", [&] { return new KvPageRandLogNormal(column); } },
        { "KvPageRandChiSquared", [&] { return new KvPageRandChiSquared(column); } },
        { "KvPageRandBivariate", [&] { return new KvPageRandBivariate(column, model); } },
        { "KvPageRandTimeSeries", [&] { return new KvPageRandTimeSeries(column, model); } },
        { "KvPageRandDice", [&] { return new KvPageRandDice(column); } },
    };
    for (const auto &m : makers) {
        if (name == QLatin1String(m.first))
            return std::unique_ptr<TbnDataGenWizard>(m.second());
    }
    // An unlisted name gives null, so callers check the result before they use the page.
    return nullptr;
}

// Applies "field=text" edits; false when a field is not on the page.
inline bool editGeneratorPage(QWidget *page, const QStringList &edits)
{
    // Edits apply in order, and those before an unknown field stay applied when the result is
    // false.
    for (const QString &e : edits) {
        // The first '=' splits the edit, so "a=b=c" sets field "a" to "b=c".
        const int eq = e.indexOf(QLatin1Char('='));
        const QString field = e.left(eq);
        const QString text = e.mid(eq + 1);
        if (auto *edit = page->findChild<QLineEdit *>(field))
            edit->setText(text);
        else if (auto *combo = page->findChild<QComboBox *>(field))
            combo->setCurrentIndex(combo->findText(text));
        else if (auto *spin = page->findChild<QSpinBox *>(field))
            spin->setValue(text.toInt());
        else if (auto *slider = page->findChild<QSlider *>(field))
            slider->setValue(text.toInt());
        else
            return false;
    }
    return true;
}

} // namespace TbnTest

#endif
