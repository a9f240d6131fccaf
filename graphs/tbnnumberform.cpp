#include "tbnnumberform.h"

#include <QIODevice>
#include <QtEndian>

#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"

const QString TbnNumberForm::Tag = QStringLiteral("TabulonNumberForm");

namespace {

QString numberFormClosing()
{
    return QLatin1Char('/') + TbnNumberForm::Tag + QLatin1Char('/');
}

// Reads the next string only when it is there, not null and of at most maxChars
// characters, so that no stray count makes room for more.
bool readShortString(QDataStream &in, QString &text, int maxChars)
{
    const QByteArray head = in.device() ? in.device()->peek(4) : QByteArray();
    if (head.size() < 4)
        return false;
    const quint32 bytes = in.byteOrder() == QDataStream::BigEndian
                              ? qFromBigEndian<quint32>(head.constData())
                              : qFromLittleEndian<quint32>(head.constData());
    if (bytes == 0xFFFFFFFFu || bytes > quint32(maxChars) * 2)
        return false;
    in >> text;
    return in.status() == QDataStream::Ok;
}

} // namespace

void TbnNumberForm::write(QDataStream &out, const TbnFormulaSeparators &separators)
{
    out << Tag << Version << (QString(separators.decimalPoint) + separators.listSeparator)
        << numberFormClosing();
}

bool TbnNumberForm::read(QDataStream &in, TbnFormulaSeparators *separators)
{
    if (in.status() != QDataStream::Ok || !in.device() || in.atEnd())
        return false;
    TbnFormulaSeparators found;
    const bool whole = [&] {
        QString tag, pair, closing;
        if (!readShortString(in, tag, Tag.size()) || tag != Tag)
            return false;
        quint8 version = 0;
        in >> version;
        if (in.status() != QDataStream::Ok || version != Version)
            return false;
        if (!readShortString(in, pair, 2) || pair.size() != 2)
            return false;
        if (!readShortString(in, closing, numberFormClosing().size()) || closing != numberFormClosing())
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
    if (whole && separators)
        *separators = found;
    return whole;
}

void TbnNumberForm::convertPages(TabulonCollection &collection, const TbnFormulaSeparators &from)
{
    const TbnFormulaSeparators &here = tbnFormulaSeparators();
    if (from == here)
        return;
    for (int i = 0; i < collection.count(); ++i)
        if (TabulonWidget *page = collection.pageAt(i))
            if (TabulonData3 *document = page->document()) {
                document->convertSeparators(from, here);
                page->updateAll();
            }
}
