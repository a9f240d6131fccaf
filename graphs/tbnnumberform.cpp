/*
 * Writes the two formula separators as a tagged block, reads such a block back, and converts the
 * pages' texts when its separators differ from this program's. Reading collects into a local value
 * and hands it over only after every check has passed.
 */
#include "tbnnumberform.h"

#include <QIODevice>

#include "kvstreamcheck.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"

const QString TbnNumberForm::Tag = QStringLiteral("TabulonNumberForm");

namespace {

QString numberFormClosing()
{
    return QLatin1Char('/') + TbnNumberForm::Tag + QLatin1Char('/');
}

} // namespace

void TbnNumberForm::write(QDataStream &out, const TbnFormulaSeparators &separators)
{
    // The pair is told apart by position alone, decimal point first: a decimal comma with a
    // semicolon list is stored as ",;".
    out << Tag << Version << (QString(separators.decimalPoint) + separators.listSeparator)
        << numberFormClosing();
}

bool TbnNumberForm::read(QDataStream &in, TbnFormulaSeparators *separators)
{
    if (in.status() != QDataStream::Ok || !in.device() || in.atEnd())
        return false;
    TbnFormulaSeparators found;
    // Each failed check leaves only this lambda, so the status reset below runs whichever one
    // failed.
    const bool whole = [&] {
        QString tag, pair, closing;
        if (!readStringWithin(in, tag, Tag.size()) || tag != Tag)
            return false;
        quint8 version = 0;
        in >> version;
        if (in.status() != QDataStream::Ok || version != Version)
            return false;
        if (!readStringWithin(in, pair, 2) || pair.size() != 2)
            return false;
        if (!readStringWithin(in, closing, numberFormClosing().size()) || closing != numberFormClosing())
            return false;
        found.decimalPoint = pair.at(0);
        found.listSeparator = pair.at(1);
        // Two characters the tokenizer could take for these and nothing else.
        return found.decimalPoint != found.listSeparator && !found.decimalPoint.isSpace()
               && !found.listSeparator.isSpace() && !found.decimalPoint.isLetterOrNumber()
               && !found.listSeparator.isLetterOrNumber();
    }();
    // The block is optional: a damaged one is no read error.
    in.resetStatus();
    // The caller's separators stay as they were on failure; a null pointer just asks whether the
    // block is whole.
    if (whole && separators)
        *separators = found;
    return whole;
}

void TbnNumberForm::convertPages(TabulonCollection &collection, const TbnFormulaSeparators &from)
{
    const TbnFormulaSeparators &here = tbnFormulaSeparators();
    // With equal separators no page is touched or updated.
    if (from == here)
        return;
    for (int i = 0; i < collection.count(); ++i)
        if (TabulonWidget *page = collection.pageAt(i))
            if (TabulonData3 *document = page->document()) {
                // Conversion comes before updateAll, so that the update finds the texts in their
                // new form.
                document->convertSeparators(from, here);
                page->updateAll();
            }
}
