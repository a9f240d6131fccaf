#ifndef VMRTREEDUMP_H
#define VMRTREEDUMP_H

#include <QString>

class VmrToken;
class VmrTokenList;

namespace TbnTest {

// A short text of a typesetter token tree, for comparing parse results in tests.
// Each token is its type name, its text in double quotes when not empty, "*" when
// its style is 4 (a bracket group with a bar), and its child lists in braces, the
// lists separated by "|" and trailing empty lists left out:
//   grp"," {frac"/" {grp"," {greek"π"} | grp"," {num"3"}}}
// Tokens of one list are separated by a blank.
QString dumpTokens(const VmrTokenList &list);
QString dumpToken(const VmrToken *token);
// The short name of a token type ("num", "letter", "grp", ...).
QString tokenTypeName(int type);

} // namespace TbnTest

#endif
