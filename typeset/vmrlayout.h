#ifndef VMRLAYOUT_H
#define VMRLAYOUT_H

#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QString>

#include <climits>

#include "vmrtoken.h"

class QPainter;
class VmrOptions;

// Sizing and drawing routines that measuring and painting of the typesetter share.
namespace VmrLayout {

// "Cambria Math" read as "Cambria" (other families unchanged).
QFont withoutMath(const QFont &font);
// Metrics of a font on the painter's device.
QFontMetrics metricsOn(QPainter *painter, const QFont &font);
// True when there is a painter and it is painting; the drawing routines draw nothing
// otherwise.
bool isActive(QPainter *painter);

// The pieces of tall brackets and integral signs come as codes 0xE6..0xFE of the
// "Symbol" font; they are drawn from the matching Unicode pieces in a font that has
// them. piece gives that character for a code, pieceFont the font to draw it with.
QString piece(int symbolCode);
QFont pieceFont(const QFont &font);

bool isDescender(const QString &text);

// How far a text's ink reaches, in the painter's font, left of its start and right of
// its advance (a slanted letter's tail), in whole pixels; 0 where it stays inside. A
// text token's room includes both, and the text is drawn the left overhang further
// right.
int leftOverhang(QPainter *painter, const QString &text);
int rightOverhang(QPainter *painter, const QString &text);

// The size of a bracket or integral sign around content of the given height and
// descent; leaves a resized font in the painter when the bracket is built from pieces.
VmrMetrics bracketSize(QPainter *painter, const QString &bracket, const VmrMetrics &content,
                       const QFont &font);
// Base with a decoration of the given kind over or under it.
QSize decorationSize(QPainter *painter, const QString &kind, const VmrMetrics &base,
                     const VmrOptions &options, bool descender);
// Radical sign plus radicand.
QSize radicalSize(QPainter *painter, const VmrMetrics &radicand);

// Draws a bracket built from pieces; false (nothing drawn) when the ordinary glyph
// suffices. A "]|" or "|[" of small content is changed to "|". The pieces' ink starts
// no further left than roomLeft (x itself unless given).
constexpr int Vmr_ROOM_AT_X = INT_MIN;
bool drawTallBracket(QPainter *painter, int x, int y, QString &bracket, const VmrMetrics &content,
                     const QFont &font, const QColor &colour, int roomLeft = Vmr_ROOM_AT_X);
void drawDecoration(QPainter *painter, int x, int y, const QString &kind, const VmrMetrics &base,
                    const VmrOptions &options, bool descender);
int drawRadical(QPainter *painter, int x, int bottom, int width, int height);
int drawLongDivisionSign(QPainter *painter, int x, int y, const VmrMetrics &divisor, int lineHeight);
// Resizes the painter's font until its ascent is about the given value; stops at a
// minimum size.
void fitFontToAscent(QPainter *painter, int ascent);

} // namespace VmrLayout

#endif
