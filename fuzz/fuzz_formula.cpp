// Formula texts of any length and content: the tokenizer, the postfix conversion
// and the evaluation keep to their bounded lists and stacks and never crash.
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstdint>

#include <QString>

#include "tabulondata3.h"
#include "tabulonevaluate.h"

namespace {

// A page with small numbers in A, a sparse B, extremes and sentinels in C, an
// interval and a label in D.
void fillPage(TabulonData3 &page)
{
    for (int row = 0; row < 8; ++row) {
        page.column(0)->setValue(row, row - 3.5);
        if (row % 2 == 0)
            page.column(1)->setValue(row, row * 1e-10);
    }
    const double extremes[] = {0.0, -0.0, 1e308, -1e308, 1e-308, Tbn_CALC_ERROR,
                               -Tbn_CALC_ERROR, Tbn_ARG_OMITTED};
    for (int row = 0; row < 8; ++row)
        page.column(2)->setValue(row, extremes[row]);
    page.column(3)->setText(0, QStringLiteral("10-20"));
    page.column(3)->setText(1, QStringLiteral("label"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TabulonData3 *original = [] {
        auto *p = new TabulonData3;
        fillPage(*p);
        return p;
    }();
    static TabulonData3 *page = new TabulonData3;
    static TabulonEvaluate *evaluator = new TabulonEvaluate;
    // Functions may change the page: every input starts from the same one.
    page->assign(*original);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data),
                                           static_cast<int>(size));
    evaluator->setFormula(text);
    evaluator->toPostfix();
    TabulonEvaluate::classifyToken(text);
    TabulonValue out;
    for (int row : {0, 1, 2, 3, 4, 5, 6, 7, 9999})
        evaluator->evaluateFormula(out, page, row, 25);
    if (evaluator->isPlainArithmetic()) {
        // All rows at once must give what the rows give one by one.
        double values[12];
        evaluator->evaluateValues(page, 0, 12, 25, values);
        for (int row = 0; row < 12; ++row) {
            const double one = evaluator->evaluateFormula(out, page, row, 25).value;
            if (!(values[row] == one || (std::isnan(values[row]) && std::isnan(one))))
                std::abort();
        }
    }
    return 0;
}
