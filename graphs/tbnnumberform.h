#ifndef TBNNUMBERFORM_H
#define TBNNUMBERFORM_H

#include <QDataStream>
#include <QString>

#include "tbnformulatokens.h"

class TabulonCollection;

// Formulas and the number texts of the options are kept in a document as they were
// typed, with the decimal point and the list separator of the machine that wrote them.
// A document written under a decimal comma and read under a decimal point would read
// "inc(0,5;0,25;6)" as "inc(0,5" and a scale step "0,5" as another number. The writer's
// two characters are therefore kept in a block of their own at the very end of the file
// (behind the pages' styles), which a reader that does not know it never reaches:
//
//   tag "TabulonNumberForm"           QString
//   version 1                         quint8
//   decimal point, list separator     QString of those two characters
//   closing tag "/TabulonNumberForm/" QString
//
// A reader finds the block and gives the pages' texts its own separators. A file
// without the block (written before it, or by the older generations) is read as it
// always was; a damaged block is ignored likewise. It never makes a document unreadable.
namespace TbnNumberForm {

extern const QString Tag; // "TabulonNumberForm"
constexpr quint8 Version = 1;

// Writes the block for the separators given.
void write(QDataStream &out, const TbnFormulaSeparators &separators);

// Reads a block from the stream's position; false, and the stream's status Ok, when it is
// missing, unknown or damaged.
bool read(QDataStream &in, TbnFormulaSeparators *separators);

// Gives every page's formulas and number texts, written with the separators from, those
// of this program.
void convertPages(TabulonCollection &collection, const TbnFormulaSeparators &from);

} // namespace TbnNumberForm

#endif
