// Formula texts of any length and content: the tokenizer and the postfix
// conversion keep to their bounded lists and never crash.
#include <cstddef>
#include <cstdint>

#include <QString>

#include "tabulonevaluate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TabulonEvaluate *evaluator = new TabulonEvaluate;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data),
                                           static_cast<int>(size));
    evaluator->setFormula(text);
    evaluator->toPostfix();
    TabulonEvaluate::classifyToken(text);
    return 0;
}
