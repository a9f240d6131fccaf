// Formula texts of any length and content: the tokenizer, the postfix conversion
// and the evaluation keep to their bounded lists and stacks and never crash.
#include <cstddef>
#include <cstdint>

#include <QString>

#include "tabuloncolumn3.h"
#include "tabulonevaluate.h"

namespace {

struct FuzzPage
{
    FuzzPage()
    {
        for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
            array[static_cast<std::size_t>(i)] = &columns[i];
        columns[Tbn_ROW_NUMBER_COLUMN].makeRowNumberColumn();
        // A: small numbers, B: sparse, C: extremes and sentinels, D: intervals.
        for (int row = 0; row < 8; ++row) {
            columns[0].setValue(row, row - 3.5);
            if (row % 2 == 0)
                columns[1].setValue(row, row * 1e-10);
        }
        const double extremes[] = {0.0, -0.0, 1e308, -1e308, 1e-308, Tbn_CALC_ERROR,
                                   -Tbn_CALC_ERROR, Tbn_ARG_OMITTED};
        for (int row = 0; row < 8; ++row)
            columns[2].setValue(row, extremes[row]);
        columns[3].setText(0, QStringLiteral("10-20"));
        columns[3].setText(1, QStringLiteral("label"));
    }
    TabulonColumn3 columns[Tbn_COLUMN_COUNT];
    TbnColumnArray array{};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzPage *page = new FuzzPage;
    static TabulonEvaluate *evaluator = new TabulonEvaluate;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data),
                                           static_cast<int>(size));
    evaluator->setFormula(text);
    evaluator->toPostfix();
    TabulonEvaluate::classifyToken(text);
    TabulonValue out;
    for (int row : {0, 1, 2, 3, 4, 5, 6, 7, 9999})
        evaluator->evaluateColumns(out, page->array, row, 25);
    return 0;
}
