// Token fonts and measuring of the typesetter's tree. Every token and list caches its
// metrics until the next parse marks the tree dirty.

#include "vmrlayout.h"

#include <QFontDatabase>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

#include "tbnnumeric.h"
#include "vmroptions.h"

namespace {

// Symbol glyphs are drawn from this family, but its line height is several times that of a text
// font. Heights that should match ordinary text are therefore read through withoutMath.
const QString CambriaMath = QStringLiteral("Cambria Math");

} // namespace

// ---------------------------------------------------------------- fonts

QFont VmrLayout::withoutMath(const QFont &font)
{
    if (font.family() != CambriaMath)
        return font;
    QFont f(font);
    f.setFamily(QStringLiteral("Cambria"));
    return f;
}

QFontMetrics VmrLayout::metricsOn(QPainter *painter, const QFont &font)
{
    // With a device the metrics follow that device's resolution, so a printer and a screen give
    // different pixel counts; without one they are those of the default screen.
    if (painter && painter->device())
        return QFontMetrics(font, painter->device());
    return QFontMetrics(font);
}

bool VmrLayout::isActive(QPainter *painter)
{
    return painter && painter->isActive();
}

QString VmrLayout::piece(int code)
{
    ushort u = 0;
    switch (code) {
    case 0xE6: u = 0x239B; break; // left parenthesis upper hook
    case 0xE7: u = 0x239C; break; // left parenthesis extension
    case 0xE8: u = 0x239D; break; // left parenthesis lower hook
    case 0xE9: u = 0x23A1; break; // left square bracket upper corner
    case 0xEA: u = 0x23A2; break; // left square bracket extension
    case 0xEB: u = 0x23A3; break; // left square bracket lower corner
    case 0xEC: u = 0x23A7; break; // left curly bracket upper hook
    case 0xED: u = 0x23A8; break; // left curly bracket middle piece
    case 0xEE: u = 0x23A9; break; // left curly bracket lower hook
    case 0xEF: u = 0x23AA; break; // curly bracket extension
    case 0xF2: u = 0x222B; break; // integral
    case 0xF3: u = 0x2320; break; // top half integral
    case 0xF4: u = 0x23AE; break; // integral extension
    case 0xF5: u = 0x2321; break; // bottom half integral
    case 0xF6: u = 0x239E; break; // right parenthesis upper hook
    case 0xF7: u = 0x239F; break; // right parenthesis extension
    case 0xF8: u = 0x23A0; break; // right parenthesis lower hook
    case 0xF9: u = 0x23A4; break; // right square bracket upper corner
    case 0xFA: u = 0x23A5; break; // right square bracket extension
    case 0xFB: u = 0x23A6; break; // right square bracket lower corner
    case 0xFC: u = 0x23AB; break; // right curly bracket upper hook
    case 0xFD: u = 0x23AC; break; // right curly bracket middle piece
    case 0xFE: u = 0x23AD; break; // right curly bracket lower hook
    default: return QString();
    }
    // An unknown code has already returned an empty string, whose advance is 0. bracketSize relies
    // on this: a missing bracket that must span tall content gets no width.
    return QString(QChar(u));
}

QFont VmrLayout::pieceFont(const QFont &font)
{
    // The first installed family that has the bracket pieces.
    static const QString family = []() {
        // The search runs once, on the first call, and its result serves the rest of the run, so a
        // font installed later is not picked up. The size and style of the font passed in are
        // kept; only the family changes.
        const QStringList families = QFontDatabase().families();
        for (const char *name : {"DejaVu Sans", "STIXSizeOneSym", "DejaVu Serif", "DejaVu Math TeX Gyre"})
            if (families.contains(QLatin1String(name)))
                return QString::fromLatin1(name);
        return QStringLiteral("Symbol");
    }();
    QFont f(font);
    f.setFamily(family);
    return f;
}

// Compares the whole text, so only a single lower-case letter counts: "p" does, "pq" does not.
bool VmrLayout::isDescender(const QString &t)
{
    return t == QLatin1String("g") || t == QLatin1String("j") || t == QLatin1String("p")
        || t == QLatin1String("q") || t == QLatin1String("y");
}

// Bearings in fractions of a pixel: a tail that reaches into the next pixel at all
// shades it when drawn smoothed.
int VmrLayout::leftOverhang(QPainter *painter, const QString &text)
{
    if (text.isEmpty() || !painter)
        return 0;
    // Reads the painter's current font, so the token's own font must be set first;
    // VmrToken::measure does that through applyStyle. A left bearing of -0.3 means ink 0.3 pixels
    // left of the origin and yields 1 pixel of room.
    const QFontMetricsF f(painter->font(), painter->device());
    return static_cast<int>(std::ceil(qMax(0.0, -f.leftBearing(text.at(0)))));
}

int VmrLayout::rightOverhang(QPainter *painter, const QString &text)
{
    if (text.isEmpty() || !painter)
        return 0;
    // Measured from the whole-pixel advance that the room is made of.
    const QFontMetricsF f(painter->font(), painter->device());
    const int advance = QFontMetrics(painter->font(), painter->device()).horizontalAdvance(text);
    // With an exact advance of 10.4, a right bearing of -0.8 and a whole-pixel advance of 10, the
    // ink reaches 11.2, so 1.2 pixels stick out and 2 are reserved.
    const double reach = f.horizontalAdvance(text) - f.rightBearing(text.at(text.size() - 1));
    return static_cast<int>(std::ceil(qMax(0.0, reach - advance)));
}

// Selects the kinds that the default branch of measure sizes as a run of text with overhangs. A
// kind that has neither a case there nor an entry here takes no room at all.
bool VmrToken::isPlainText() const
{
    switch (type) {
    case TokFunction:
    case TokSeparator:
    case TokUnit:
    case TokSymbol:
    case TokGreek:
    case TokRawText:
    case TokSpace:
    case TokOpen:
    case TokClose:
    case TokLetter:
    case TokMixedWhole:
    case TokMark:
    case TokOperatorSymbol:
    case TokNumberSet:
    case TokSymbol2:
    case TokRatio:
    case TokCircled:
        return true;
    default:
        return false;
    }
}

QPair<QFont, QColor> VmrToken::fontAndColor(const VmrOptions &o, bool reduce) const
{
    QFont base = o.font;
    QColor colour = o.textColor;
    if (reduce) {
        double size = base.pointSizeF();
        // Depth and scale shrink the size one after the other, each held at its cap. With a
        // sizeReduction of 0.25, depth 1 and scale 1, 12 points become 9 and then 6.75. A factor
        // of zero or less is skipped, so deep nesting cannot make the size vanish.
        const double byDepth = 1.0 - o.sizeReduction * qMin<double>(o.depthCap, depth);
        if (byDepth > 0)
            size *= byDepth;
        const double byStep = 1.0 - o.sizeReduction * qMin<double>(o.scaleStepCap, scale);
        if (byStep > 0)
            size *= byStep;
        // A font sized in pixels reports -1 points; this test leaves such a font at its own size.
        if (size > 0)
            base.setPointSizeF(size);
    }
    QFont symbolFont(base);
    // Both variants are copied from the reduced base, so they carry its size. The seven-character
    // comparison also catches "Cambria Math", and italic letters then come from Times New Roman.
    symbolFont.setFamily(CambriaMath);
    QFont letterFont(base);
    if (o.letterItalic && base.family().left(7) == QLatin1String("Cambria"))
        letterFont.setFamily(QStringLiteral("Times New Roman"));

    QFont f = base;
    // The style options of letters, Greek letters, functions and units: bold and
    // italic always, the colour unless colours are plain.
    const auto styleAs = [&](bool bold, bool italic, const QColor &kindColour) {
        if (bold)
            f.setBold(true);
        if (italic)
            f.setItalic(true);
        if (!o.plainColours)
            colour = kindColour;
    };
    switch (type) {
    case TokLetter:
        // The font has to be chosen before styleAs runs, because the lambda sets bold and italic
        // on whatever f holds at that moment; a later assignment would discard them.
        f = letterFont;
        styleAs(o.letterBold, o.letterItalic, o.letterColor);
        break;
    case TokGreek:
        f = symbolFont;
        styleAs(o.greekBold, o.greekItalic, o.greekColor);
        break;
    case TokFunction:
        // Plain colours also switch off the separate function family, not only its colour; bold
        // and italic still apply.
        if (!o.functionFamily.isEmpty() && !o.plainColours)
            f.setFamily(o.functionFamily);
        styleAs(o.functionBold, o.functionItalic, o.functionColor);
        break;
    case TokUnit:
        if (!o.unitFamily.isEmpty() && !o.plainColours)
            f.setFamily(o.unitFamily);
        styleAs(o.unitBold, o.unitItalic, o.unitColor);
        break;
    case TokSymbol:
    case TokRelation:
        f = symbolFont;
        f.setBold(true);
        break;
    case TokTimes:
        f = symbolFont;
        if (o.timesStyle == 1)
            f.setBold(true);
        break;
    case TokMark:
        f = symbolFont;
        // Applies under plain colours too; only forceColor below can replace the red.
        if (o.redCrosses)
            colour = QColor(Qt::red);
        break;
    case TokOperatorSymbol:
    case TokNumberSet:
    case TokSymbol2:
    case TokCircled:
        f = symbolFont;
        break;
    case TokUprightLetter:
    case TokPermutation:
    case TokCombination:
        f.setBold(true);
        break;
    case TokMixedWhole:
        // Enlarges the size already reduced for depth and scale: 12 points give 17.4.
        f.setPointSizeF(base.pointSizeF() * 1.45);
        break;
    case TokBigOperator:
        // Sum and product signs grow to three times the reduced size, 12 points to 36, while int,
        // lim and the other operators stay at text size. Measuring asks with reduce set, so the
        // enlarged sign is what gets room.
        if (reduce
            && (m_text == QLatin1String("sigma") || m_text == QLatin1String("sum")
                || m_text == QLatin1String("product")))
            f.setPointSizeF(base.pointSizeF() * 3);
        break;
    default:
        break;
    }
    // The forced styles come after the choice by kind so that they win over it. They can add bold
    // or italic but do not take either away.
    if (o.forceBold)
        f.setBold(true);
    if (o.forceItalic)
        f.setItalic(true);
    if (o.forceColor)
        colour = o.forcedColor;
    f.setStrikeOut(false);
    return qMakePair(f, colour);
}

void VmrToken::applyStyle(QPainter *painter, const VmrOptions &o) const
{
    const QPair<QFont, QColor> fc = fontAndColor(o, true);
    KvPen pen(o.linePen);
    // Line thickness follows the token's reduced font: a 12 point token gets a 0.75 point line,
    // and one in a script a thinner one.
    pen.setWidthPoints(fc.first.pointSizeF() / 16.0);
    // Bars end where their measured width ends.
    pen.setCapStyle(Qt::FlatCap);
    pen.setColor(fc.second);
    // An inactive or null painter is left untouched. Measuring still works then, since the metrics
    // are taken from the font itself rather than from the painter's state.
    if (VmrLayout::isActive(painter)) {
        painter->setFont(fc.first);
        painter->setBrush(QBrush(fc.second, Qt::SolidPattern));
        painter->setPen(pen);
    }
}

// ---------------------------------------------------------------- sizing functions

VmrMetrics VmrLayout::bracketSize(QPainter *painter, const QString &bracket, const VmrMetrics &content,
                                  const QFont &font)
{
    VmrMetrics r;
    const int h = content.height;
    const int d = content.descent;
    QFont f(font);
    QFontMetrics mf = metricsOn(painter, f);
    const bool lines = bracket == QLatin1String("[|") || bracket == QLatin1String("|]");
    // One ordinary glyph serves as long as the content is at most 1.2 times the line height: a 20
    // pixel line covers content up to 24. The double forms "[|" and "|]" skip this and are sized
    // as drawn lines.
    if (1.2 * mf.height() >= h && !lines) {
        QString t = bracket;
        if (t == QLatin1String("]|") || t == QLatin1String("|["))
            t = QStringLiteral("|");
        if (!t.isEmpty() && t.at(0).unicode() == 0x00F2)
            t = piece(0xF2);
        r.width = mf.horizontalAdvance(t);
        r.height = mf.height();
        r.descent = d;
        // A glyph that reaches below the content's descent (a parenthesis around
        // letters without descenders) gets that much more room at the bottom.
        if (!t.isEmpty() && painter) {
            const QFontMetricsF ink(f, painter->device());
            // With a content descent of 3 and ink reaching 4.2 below the baseline, ceil gives 5
            // and below is 2. Height and descent grow by the same amount, so the part above the
            // baseline stays as it was.
            const int below = static_cast<int>(std::ceil(ink.boundingRect(t).bottom())) - d;
            if (below > 0) {
                r.height += below;
                r.descent += below;
            }
        }
        return r;
    }
    // Only one sample piece is needed for the width, the lower one for most brackets. A plain bar
    // borrows the straight curly extension, and the double forms keep code 0 because their width
    // comes from the average character instead.
    int code = 0;
    if (bracket == QLatin1String("("))
        code = 0xE8;
    else if (bracket == QLatin1String("["))
        code = 0xEB;
    else if (bracket == QLatin1String("{"))
        code = 0xEE;
    else if (bracket == QLatin1String(")"))
        code = 0xF8;
    else if (bracket == QLatin1String("]"))
        code = 0xFB;
    else if (bracket == QLatin1String("}"))
        code = 0xFE;
    else if (bracket == QLatin1String("|") || bracket == QLatin1String("|[")
             || bracket == QLatin1String("]|"))
        code = 0xEF;
    else if (!bracket.isEmpty() && bracket.at(0).unicode() == 0x00F2)
        code = 0xF5;
    const QString g = piece(code);

    // Taken before f is resized, so the margin added to the height below belongs to the caller's
    // font and not to the piece font.
    const int d0 = mf.descent();
    const int n = h / qMax(1, mf.height());
    const int k = qMax(n, 2) - 2;
    // The count is odd and at least 3, which leaves room for two ends, a middle and equal
    // extensions. For h = 100 and a line height of 20, n is 5, k is 3 and pieces is 7; the font
    // size is then 100 / 5.25, about 19 points.
    const int pieces = 2 * static_cast<int>(std::ceil(k / 2.0)) + 3;
    const int size = tbnTruncToInt(h / (0.75 * pieces));
    f.setPointSizeF(qMax(1, size));
    // The painter keeps the piece font after this call, so a caller that needs metrics of its own
    // font must take them beforehand.
    if (VmrLayout::isActive(painter))
        painter->setFont(pieceFont(f));
    mf = metricsOn(painter, pieceFont(f));
    r.width = lines ? mf.averageCharWidth() : mf.horizontalAdvance(g);
    r.height = h + d0;
    // The extra d0 is shared between both ends: with d0 = 5, 2 pixels go below the content and 3
    // above it.
    r.descent = d0 / 2 + d;
    return r;
}

QSize VmrLayout::decorationSize(QPainter *painter, const QString &kind, const VmrMetrics &base,
                                const VmrOptions &o, bool descender)
{
    // Follows the font set on the painter at the time of the call, which after measuring a child
    // can be the child's font. The result adds room to the height only; callers keep the base's
    // descent, so the room lies above the base.
    const QFontMetrics m = painter ? painter->fontMetrics() : QFontMetrics(o.font);
    const int width = qMax(base.width, m.averageCharWidth());
    // One descent is the extra room for a kind not named below. With a descent of 4, the arrows
    // and arcs get 5 from 1.33 * 4, and a point pair in style 0 gets nothing.
    int e = m.descent();
    const int b = tbnTruncToInt(1.33 * m.descent());
    if (kind == QLatin1String("^^")) {
        e = m.descent() + m.ascent() / 2;
    } else if (kind == QLatin1String("IVRIGHT") || kind == QLatin1String("IVLEFT")
               || kind == QLatin1String("IVBOTH") || kind == QLatin1String("arc")
               || (kind == QLatin1String("AB") && o.pointPairStyle != 0)) {
        e = qMax(e, b);
    } else if (kind == QLatin1String("AB")) {
        e = 0;
    } else if (kind == QLatin1String("LC")) {
        if (o.letterVectorStyle == 2)
            e = descender ? tbnTruncToInt(m.descent() * 1.5) : tbnTruncToInt(m.descent() * 0.5);
        else if (o.letterVectorStyle == 3)
            e = qMax(e, b);
        else
            e = 0;
    }
    return QSize(width, base.height + e);
}

QSize VmrLayout::radicalSize(QPainter *painter, const VmrMetrics &r)
{
    const QFont f = painter ? withoutMath(painter->font()) : QFont();
    const QFontMetrics mc = metricsOn(painter, f);
    // The sign's width grows with the radicand's height: a radicand 50 wide and 40 high gives 18.7
    // + 50, so 68 pixels. One descent of the current font is added to the height for the bar.
    return QSize(tbnTruncToInt(0.46799365 * r.height + r.width), mc.descent() + r.height);
}

// ---------------------------------------------------------------- list measuring

VmrMetrics VmrTokenList::measure(QPainter *painter, const VmrOptions &o, VmrTokenFactory &pool)
{
    if (!dirty)
        return metrics;
    const QFont base = VmrLayout::withoutMath(o.font);
    if (VmrLayout::isActive(painter))
        painter->setFont(base);
    const int d0 = VmrLayout::metricsOn(painter, base).descent();
    VmrMetrics r;
    r.descent = d0;
    // Ascent and descent are tracked separately because the tallest and the deepest token may
    // differ. Tokens of height 20 with descent 5 and height 16 with descent 8 give 15 + 8 = 23,
    // more than either alone. An empty list keeps width and height 0 but the font's descent, and
    // callers test those zeros to substitute a placeholder.
    int ascent = -d0;
    int maxDescent = 0;
    VmrMetrics previous;
    for (VmrToken *t : tokens) {
        // The running width tells a tab or a spaced operator where it starts, and the previous
        // token's metrics are the base that a superscript or subscript is placed against. Tokens
        // must therefore be measured from left to right.
        const VmrMetrics m = t->measure(painter, r.width, previous, o, pool);
        r.width += m.width;
        ascent = qMax(ascent, m.height - m.descent);
        maxDescent = qMax(maxDescent, m.descent);
        r.height = ascent + maxDescent;
        r.descent = maxDescent;
        previous = m;
    }
    r.offset = 0;
    r.raise = 0;
    metrics = r;
    dirty = false;
    return r;
}

// Measures the base of a decoration, lowering a lone letter that has no ascender so that the mark
// sits closer to it. The result goes into the same cache that measure uses, so whichever of the
// two runs first on a list fixes its metrics.
VmrMetrics VmrTokenList::measureWithShortLetters(QPainter *painter, const VmrOptions &o,
                                                 VmrTokenFactory &pool)
{
    if (!dirty)
        return metrics;
    if (tokens.isEmpty()) {
        // Unlike measure, an empty list gives a descent of 0 here.
        metrics = VmrMetrics();
        dirty = false;
        return metrics;
    }
    if (tokens.size() > 1 || tokens.at(0)->type != TokLetter)
        return measure(painter, o, pool);
    VmrToken *letter = tokens.at(0);
    VmrMetrics m = letter->measure(painter, 0, VmrMetrics(), o, pool);
    const QString s = letter->text();
    // Only the list's height shrinks, 20 to 15 for example; the letter token keeps its own full
    // metrics.
    if (!s.isEmpty() && QStringLiteral("acegijmnoqrsuvwxyz").contains(s.at(0)))
        m.height = tbnTruncToInt(m.height * 0.75);
    metrics = m;
    dirty = false;
    return m;
}

// Works on cached metrics, so the tree must have been measured before. Nested lists are handled
// first, then each superscript that directly follows a group.
void VmrTokenList::raiseExponentsAfterGroups(const VmrOptions &o)
{
    for (VmrToken *t : tokens) {
        t->children[0].raiseExponentsAfterGroups(o);
        t->children[1].raiseExponentsAfterGroups(o);
    }
    for (int i = 1; i < tokens.size(); ++i) {
        VmrToken *s = tokens.at(i);
        const VmrToken *g = tokens.at(i - 1);
        // A superscript gets the new offset only where the group is the taller of the two. With a
        // group of height 60 and descent 15, a superscript of height 20 and a list descent of 18,
        // the offset is 60 - 16 - 15 + 18 = 47.
        if (s->type == TokSuperscript && g->type == TokGroup && g->metrics.height > s->metrics.height)
            s->metrics.offset = tbnTruncToInt(g->metrics.height - 0.8 * s->metrics.height - g->metrics.descent
                                      + metrics.descent);
    }
}

// ---------------------------------------------------------------- token measuring

VmrMetrics VmrToken::measure(QPainter *painter, int x, const VmrMetrics &P, const VmrOptions &o,
                             VmrTokenFactory &pool)
{
    if (!dirty)
        return metrics;
    // Must come before the measuring below, since the overhang, radical and decoration helpers
    // read the painter's font.
    applyStyle(painter, o);
    const QFont tokenFont = fontAndColor(o, true).first;
    const QFontMetrics m = VmrLayout::metricsOn(painter, tokenFont);
    const QFontMetrics mc = VmrLayout::metricsOn(painter, VmrLayout::withoutMath(tokenFont));
    // Metrics of the unreduced options font. Numbers and operators take their descent from it, so
    // they share one descent whatever their own size.
    const QFontMetrics mo(o.font);
    VmrMetrics r;

    switch (type) {
    case TokNumber: {
        QString s = m_text;
        // Swaps the hyphen for an en dash in a local copy, so the width is that of the dash while
        // the token's text stays a readable number.
        if (o.negativeNumberStyle == 1 && s.startsWith(QLatin1Char('-')))
            s[0] = QChar(0x2013);
        r.width = m.horizontalAdvance(s);
        r.height = m.height();
        r.descent = mo.descent();
        break;
    }
    case TokSuperscript: {
        const VmrMetrics e = children[0].measure(painter, o, pool);
        r.width = e.width;
        // P is the token to the left. With P of height 20 and descent 4, an own font of height 15
        // and descent 3, and an exponent of the same size, the height is 20 - 4.5 - 3 + 15, cut to
        // 27, and the raise is 11. Keeping P's descent leaves both on one baseline.
        r.height = tbnTruncToInt(P.height - 0.3 * m.height() - m.descent() + e.height);
        r.descent = P.descent;
        r.offset = e.offset;
        r.raise = tbnTruncToInt(P.height - P.descent - 0.3 * m.height() + e.descent - m.descent());
        break;
    }
    case TokSubscript: {
        const VmrMetrics s = children[0].measure(painter, o, pool);
        r.width = s.width;
        // The script hangs below its base: a script of height 15 and descent 3 after a base with
        // descent 4 gives height 22 and descent 7. The raise is negative here because the shift
        // goes downwards.
        r.height = s.height + s.descent + P.descent;
        r.descent = s.descent + P.descent;
        r.offset = s.offset;
        r.raise = -P.descent;
        break;
    }
    case TokInverseFunction:
        r = measureInverseFunction(painter, o, pool);
        break;
    case TokSquareRoot: {
        VmrMetrics rad = children[0].measure(painter, o, pool);
        // An empty radicand gets the width of an average character and a line's height plus two
        // line widths, so the sign still encloses something.
        if (rad.width == 0) {
            const double p = o.linePen.widthPoints();
            rad.width = m.averageCharWidth();
            rad.height = tbnTruncToInt(m.height() + 2 * p);
            rad.descent = tbnTruncToInt(p + rad.descent);
        }
        const QSize s = VmrLayout::radicalSize(painter, rad);
        r.width = s.width();
        r.height = s.height();
        r.descent = rad.descent;
        r.offset = rad.offset;
        r.raise = rad.raise;
        break;
    }
    case TokRoot: {
        const VmrMetrics rad = children[0].measure(painter, o, pool);
        const QSize s = VmrLayout::radicalSize(painter, rad);
        const VmrMetrics index = children[1].measure(painter, o, pool);
        r.width = s.width() + index.width;
        // The index stands on the lower third of the sign. A sign 30 high with an index of 25
        // needs 25 + 10 = 35, while a sign of 60 with an index of 15 stays at 60.
        r.height = qMax(s.height(), index.height + s.height() / 3);
        r.descent = rad.descent;
        r.offset = rad.offset;
        r.raise = rad.raise;
        break;
    }
    case TokBigOperator:
        r = measureBigOperator(painter, o, pool);
        break;
    case TokRelation:
    case TokPlus:
    case TokEquals:
    case TokGreater:
    case TokLess:
        r.width = m.horizontalAdvance(m_text);
        r.height = mc.height();
        r.descent = mo.descent();
        if (o.spacedOperators)
            r.width = x != 0 ? r.width * 2 : tbnTruncToInt(1.5 * r.width);
        break;
    case TokDecoration:
        r = measureDecoration(painter, o, pool);
        break;
    case TokMinus: {
        const QString s = o.minusAsDash ? QString(QChar(0x2013)) : m_text;
        r.width = 2 * m.horizontalAdvance(s);
        r.height = m.height();
        r.descent = mo.descent();
        break;
    }
    case TokTimes:
        // The sign is written into the token's text on each measurement, so a new timesStyle takes
        // effect when the token is measured again.
        m_text = o.timesStyle == 0 ? QString(QChar(0x00D7))
                                   : (o.timesStyle == 1 ? QString(QChar(0x00B7)) : QStringLiteral("*"));
        r.width = 2 * m.horizontalAdvance(m_text);
        r.height = mc.height();
        r.descent = mo.descent();
        break;
    case TokLiteral:
        m_text.remove(QLatin1Char('"'));
        r.width = m.horizontalAdvance(m_text);
        r.height = m.height();
        r.descent = mo.descent();
        break;
    case TokPointPair: {
        const int w = m_text.isEmpty() ? m.averageCharWidth() : m.horizontalAdvance(m_text);
        VmrMetrics base;
        base.width = w;
        base.height = m.height();
        base.descent = mo.descent();
        const QSize s = VmrLayout::decorationSize(painter, QStringLiteral("AB"), base, o, false);
        r.width = s.width();
        r.height = s.height();
        r.descent = base.descent;
        break;
    }
    case TokUprightLetter: {
        const int w = m_text.isEmpty() ? m.averageCharWidth() : m.horizontalAdvance(m_text);
        const bool desc = VmrLayout::isDescender(m_text);
        VmrMetrics base;
        base.width = w;
        base.height = m.height();
        base.descent = tbnTruncToInt(1.5 * mo.descent());
        // A letter with a tail needs room below it in this style. With both descents at 4, the 6
        // from the line above becomes 12.
        if (desc && o.letterVectorStyle == 2)
            base.descent = tbnTruncToInt(1.5 * m.descent() + base.descent);
        const QSize s = VmrLayout::decorationSize(painter, QStringLiteral("LC"), base, o, desc);
        r.width = s.width();
        r.height = s.height();
        r.descent = base.descent;
        break;
    }
    case TokGroup:
        r = measureGroup(painter, o, pool);
        break;
    case TokFraction:
    case TokSmallFraction: {
        const VmrMetrics n = children[0].measure(painter, o, pool);
        VmrMetrics d = children[1].measure(painter, o, pool);
        // An empty denominator is given the size of one character so that the fraction keeps its
        // lower half.
        if (d.height == 0) {
            d.width = m.averageCharWidth();
            d.height = m.height();
        }
        r.width = qMax(n.width, d.width);
        if (type == TokFraction)
            r.height = n.height + 2 * o.measuredFractionGap() + d.height;
        else
            r.height = tbnTruncToInt(n.height + d.height + 0.6 * o.measuredFractionGap());
        r.descent = tbnTruncToInt(0.8 * d.height);
        break;
    }
    case TokStack: {
        const VmrMetrics t = children[0].measure(painter, o, pool);
        VmrMetrics b = children[1].measure(painter, o, pool);
        if (b.height == 0) {
            b.width = m.averageCharWidth();
            b.height = m.height();
        }
        r.width = qMax(t.width, b.width);
        r.height = t.height + 2 * o.measuredFractionGap() + b.height;
        // With no bar to align, half of the lower part plus one descent goes below the baseline:
        // 14 for a part 20 high and a descent of 4.
        r.descent = tbnTruncToInt(m.descent() + 0.5 * b.height);
        break;
    }
    case TokArrowRight:
    case TokArrowLeft:
    case TokArrowBoth:
    case TokArc: {
        VmrMetrics rm = children[0].measure(painter, o, pool);
        if (rm.width == 0) {
            rm.width = m.averageCharWidth();
            rm.height = m.height();
        }
        // The three arrow kinds need the same room, so one name stands for all of them.
        const QSize s = VmrLayout::decorationSize(
            painter, type == TokArc ? QStringLiteral("arc") : QStringLiteral("IVLEFT"), rm, o, false);
        r.width = s.width();
        r.height = s.height();
        r.descent = rm.descent;
        r.offset = rm.offset;
        r.raise = rm.raise;
        break;
    }
    case TokDegree:
        m_text = QString(QChar(0x00B0));
        r.width = m.horizontalAdvance(m_text);
        r.height = m.height();
        r.descent = 0;
        break;
    case TokTab: {
        const int tab = o.tabWidth > 0 ? o.tabWidth : 1;
        // Advances to the next multiple of the tab width: from x = 50 with tabs of 40 the width is
        // 30, and exactly on a stop it is a full 40. The fallback to 1 above avoids a division by
        // zero.
        r.width = tab - (x % tab);
        break;
    }
    case TokMatrix:
        r = measureMatrix(painter, o, pool);
        break;
    case TokDivision: {
        const VmrMetrics rm = children[0].measure(painter, o, pool);
        const int h = rm.height != 0 ? rm.height : m.height();
        const int painterDescent = painter ? painter->fontMetrics().descent() : m.descent();
        // The sign takes half of the height as width, so content 50 wide and 40 high needs 70
        // pixels before children[1] is added.
        r.width = tbnTruncToInt(0.5 * h + rm.width);
        r.height = h + painterDescent;
        r.descent = rm.descent;
        r.offset = rm.offset;
        r.raise = rm.raise;
        const VmrMetrics l = children[1].measure(painter, o, pool);
        r.width += l.width;
        break;
    }
    case TokPermutation:
    case TokCombination: {
        const VmrMetrics rm = children[0].measure(painter, o, pool);
        const VmrMetrics l = children[1].measure(painter, o, pool);
        const QString letter = type == TokPermutation ? QStringLiteral("P") : QStringLiteral("C");
        r.width = m.horizontalAdvance(letter) + l.width + rm.width;
        r.height = m.height() + m.descent();
        r.descent = 2 * mo.descent();
        break;
    }
    default:
        if (isPlainText()) {
            r.width = VmrLayout::leftOverhang(painter, m_text) + m.horizontalAdvance(m_text)
                + VmrLayout::rightOverhang(painter, m_text);
            r.height = mc.height();
            r.descent = mc.descent();
        }
        break; // other kinds take no room
    }
    metrics = r;
    dirty = false;
    return r;
}

// Lays out children[0] as the lower limit or the content and children[1] as the upper limit, by
// the operator's name. The int, sum and product forms continue to the shared lines at the end,
// where the operand in children[2] is added; the others return with their own size.
VmrMetrics VmrToken::measureBigOperator(QPainter *painter, const VmrOptions &o, VmrTokenFactory &pool)
{
    // m is the token's own font, taken before the limits change the painter's font.
    const QFontMetrics m = VmrLayout::metricsOn(painter, fontAndColor(o, true).first);
    VmrMetrics a = children[0].measure(painter, o, pool);
    const VmrMetrics b = children[1].measure(painter, o, pool);
    const VmrMetrics op = children[2].measure(painter, o, pool);
    // An empty list still reports the font's descent. The lim branch subtracts a.descent, so
    // without this a bare lim would lose its room below the baseline.
    if (a.height == 0)
        a.descent = 0;
    VmrMetrics r;
    const QString &s = m_text;
    const bool sigma = s == QLatin1String("sigma") || s == QLatin1String("sum");
    const bool product = s == QLatin1String("product");
    if (s == QLatin1String("int")) {
        // The sign spans both limits with a fifth to spare, but at least two lines: limits of 10
        // each give 24, and a line height of 20 lifts that to 40. The limits stand beside the
        // sign, hence the added width below.
        const int h = tbnTruncToInt(qMax(1.2 * (a.height + b.height), 2.0 * m.height()));
        VmrMetrics content;
        content.height = h;
        const VmrMetrics g = VmrLayout::bracketSize(painter, QString(QChar(0x00F2)), content, o.font);
        r.width = g.width + qMax(a.width, b.width);
        r.descent = tbnTruncToInt(0.5 * a.height + 0.3333 * g.height);
        r.height = tbnTruncToInt(g.height + 0.5 * a.height + 0.2 * b.height);
    } else if (sigma || product) {
        const QString sign = QString(QChar(product ? 0x03A0 : 0x03A3));
        const int gw = m.horizontalAdvance(sign);
        const int gh = m.height();
        // The limits stand above and below the sign, so the widest of the three sets the width and
        // the heights add up. Taking off 1.5 descents pulls the limits into the blank margins of
        // the enlarged glyph.
        r.width = qMax(gw, qMax(b.width, a.width));
        r.descent = m.descent() + a.height;
        r.height = tbnTruncToInt(b.height + a.height + gh - 1.5 * m.descent());
    } else if (s == QLatin1String("lim")) {
        r.width = qMax(m.horizontalAdvance(QStringLiteral("lim")), a.width);
        r.height = m.height();
        r.descent = m.descent() + a.height - a.descent;
        if (a.height > 0)
            r.height += a.height - m.descent();
        operatorWidth = r.width;
        return r;
    } else if (s == QLatin1String("box")) {
        const int pad = o.boxPadding;
        // The digit gives the box a minimum size when it has no content. Content 30 wide and 20
        // high with a padding of 4 gives 38 by 28.
        r.width = qMax(m.horizontalAdvance(QStringLiteral("2")), a.width) + 2 * pad;
        r.height = qMax(m.height(), a.height) + 2 * pad;
        r.descent = tbnTruncToInt(0.5 * pad + a.descent);
        return r;
    } else if (s == QLatin1String("so")) {
        r.width = qMax(m.horizontalAdvance(QStringLiteral("2")), a.width);
        r.height = qMax(m.height(), a.height);
        r.descent = a.descent;
        return r;
    } else if (s == QLatin1String("@")) {
        const int gw = m.horizontalAdvance(QStringLiteral("2"));
        r.width = tbnTruncToInt(0.25 * gw + a.width);
        const int h = qMax(m.height(), a.height);
        // For h = 20, 12 of the 32 pixels lie below the baseline, which leaves the full h above
        // it.
        r.descent = tbnTruncToInt(0.6 * h);
        r.height = tbnTruncToInt(1.6 * h);
        return r;
    } else {
        return r;
    }
    // Stored before the operand is added, so it holds the width of the sign with its limits alone.
    operatorWidth = r.width;
    r.width += op.width;
    r.height = qMax(r.height, op.height);
    return r;
}

VmrMetrics VmrToken::measureGroup(QPainter *painter, const VmrOptions &o, VmrTokenFactory &pool)
{
    VmrMetrics r = children[0].measure(painter, o, pool);
    if (m_text.isEmpty())
        return r;
    // The text holds the opening and closing bracket separated by a comma. Without a comma it is
    // an opening bracket only, and "#" stands for no closing bracket; the empty string then
    // measures 0 wide.
    const int comma = m_text.indexOf(QLatin1Char(','));
    const QString left = comma < 0 ? m_text : m_text.left(comma);
    QString right = comma < 0 ? QString() : m_text.mid(comma + 1);
    if (right == QLatin1String("#"))
        right.clear();
    if (children[1].size() == 2) {
        const VmrMetrics l0 = children[1].tokenAt(0)->measure(painter, 0, VmrMetrics(), o, pool);
        const VmrMetrics l1 = children[1].tokenAt(1)->measure(painter, 0, VmrMetrics(), o, pool);
        r.width += tbnTruncToInt(1.2 * qMax(l0.width, l1.width));
        // The two tokens are stacked, so their heights add up. At 15 each they need 36; content 20
        // high grows by 16, of which 4 go below the baseline.
        const double e = 1.2 * (l0.height + l1.height) - r.height;
        if (e > 0) {
            r.height = tbnTruncToInt(r.height + e);
            r.descent = tbnTruncToInt(r.descent + 0.25 * e);
        }
    }
    // Both brackets are sized from this one copy, taken after the stacked tokens have raised the
    // height, so the two match.
    const VmrMetrics content = r;
    const VmrMetrics lb = VmrLayout::bracketSize(painter, left, content, o.font);
    r.width += lb.width;
    const VmrMetrics rb = VmrLayout::bracketSize(painter, right, content, o.font);
    const int rw = tbnTruncToInt(0.8333 * rb.width);
    r.width += rw;
    // The brackets are drawn as tall as they measure: the group takes the closing
    // bracket's height, or the opening one's when it has no closing bracket (a brace
    // before a matrix), so that neither stands above or below its room.
    if (rw > 0) {
        r.height = rb.height;
        r.descent = rb.descent;
    } else if (lb.width > 0) {
        r.height = lb.height;
        r.descent = lb.descent;
    }
    return r;
}

VmrMetrics VmrToken::measureMatrix(QPainter *painter, const VmrOptions &o, VmrTokenFactory &pool)
{
    VmrMetrics r;
    if (children[0].isEmpty())
        return r;
    const int dpi = painter && painter->device() ? painter->device()->logicalDpiX() : 96;
    // The gap is in hundredths of a millimetre, 2540 to the inch: 254 at 96 dpi is 9.6, cut to 9
    // pixels.
    const int rowGap = tbnTruncToInt(static_cast<double>(o.matrixRowGap) * dpi / 2540);
    const int columnGap = tbnTruncToInt(static_cast<double>(o.matrixColumnGap) * dpi / 2540);

    int rowHeight[Vmr_MATRIX_MAX] = {};
    int rowDescent[Vmr_MATRIX_MAX] = {};
    int columnWidth[Vmr_MATRIX_MAX] = {};
    int extraGaps[Vmr_MATRIX_MAX] = {};
    int columns = 1;
    children[0].forEachMatrixCell(
        [&](VmrToken *cell, int row, int column) {
            const VmrMetrics cm = cell->measure(painter, 0, VmrMetrics(), o, pool);
            // Cells outside the fixed arrays are still measured but do not count towards rows or
            // columns.
            if (row < Vmr_MATRIX_MAX && column < Vmr_MATRIX_MAX) {
                rowHeight[row] = qMax(rowHeight[row], cm.height);
                rowDescent[row] = qMax(rowDescent[row], cm.descent);
                columnWidth[column] = qMax(columnWidth[column], cm.width);
            }
        },
        [&](bool repeated, int column) {
            if (column >= Vmr_MATRIX_MAX)
                return;
            // A repeated separator opens no new column; it widens the gap before this one by half
            // a column gap.
            if (repeated)
                ++extraGaps[column];
            else
                columns = column + 1;
        });
    int maxDescent = 0;
    for (int k = 0; k < Vmr_MATRIX_MAX; ++k)
        maxDescent = qMax(maxDescent, rowDescent[k]);
    // All cells share one baseline offset within their row.
    children[0].forEachMatrixCell([&](VmrToken *cell, int row, int column) {
        if (row < Vmr_MATRIX_MAX && column < Vmr_MATRIX_MAX)
            cell->metrics.descent += maxDescent - rowDescent[row];
    });

    r.width = columnWidth[0];
    matrixColumns[0] = 0;
    int left = columnWidth[0];
    for (int c = 1; c < columns; ++c) {
        const int extra = extraGaps[c] * (columnGap / 2);
        if (columnWidth[c] != 0)
            r.width += columnGap + columnWidth[c] + extra;
        // Holds the column's left edge. Widths of 20 and 30 with a gap of 10 put the columns at 0
        // and 30 and make the matrix 60 wide.
        matrixColumns[c] = left + columnGap + extra;
        left = matrixColumns[c] + columnWidth[c];
    }
    // Per row the baseline below the matrix top: the heights and gaps of the rows up
    // to and including it, less that row's descent.
    r.height = rowHeight[0];
    int top = rowHeight[0];
    // Rows of height 20 and 24 with descents 5 and 6 and a gap of 4 have baselines at 15 and 42,
    // in a matrix 48 high.
    matrixRows[0] = rowHeight[0] - rowDescent[0];
    for (int k = 1; k < Vmr_MATRIX_MAX; ++k) {
        if (rowHeight[k] != 0) {
            r.height += rowGap + rowHeight[k];
            top += rowGap + rowHeight[k];
        }
        matrixRows[k] = top - rowDescent[k];
    }
    for (int k = 0; k < Vmr_MATRIX_MAX; ++k)
        matrixPositions[k] = columnWidth[k];
    // Half of the height below the baseline centres the matrix on it.
    r.descent = r.height / 2;
    return r;
}

VmrMetrics VmrToken::measureDecoration(QPainter *painter, const VmrOptions &o, VmrTokenFactory &pool)
{
    VmrMetrics base = children[0].measureWithShortLetters(painter, o, pool);
    // An empty base gets the size of one character, so the decoration has something to span.
    if (base.width == 0) {
        const QFontMetrics m = VmrLayout::metricsOn(painter, fontAndColor(o, true).first);
        base.width = m.averageCharWidth();
        base.height = m.height();
    }
    const QSize s = VmrLayout::decorationSize(painter, m_text, base, o, false);
    VmrMetrics r;
    r.width = s.width();
    r.height = s.height();
    r.descent = base.descent;
    return r;
}

VmrMetrics VmrToken::measureInverseFunction(QPainter *painter, const VmrOptions &o,
                                            VmrTokenFactory &pool)
{
    const QFontMetrics m = VmrLayout::metricsOn(painter, fontAndColor(o, true).first);
    const QString name = m_text.left(3);
    VmrMetrics r;
    r.width = m.horizontalAdvance(name);
    const int h = m.height();
    // The exponent is rebuilt on each measurement; without the clear a second pass would append
    // another -1.
    children[0].clear();
    VmrToken *minusOne = pool.createToken(TokNumber);
    minusOne->setText(QStringLiteral("-1"));
    children[0].append(minusOne);
    for (VmrToken *t : children[0].tokens)
        t->setScale(scale + 1);
    // The list may still be marked as measured from an earlier pass and would then return its old
    // width.
    children[0].dirty = true;
    const VmrMetrics c = children[0].measure(painter, o, pool);
    r.width += c.width;
    const double raise = 0.3 * h;
    r.height = tbnTruncToInt(h + raise);
    r.descent = tbnTruncToInt(m.descent() - raise);
    return r;
}
