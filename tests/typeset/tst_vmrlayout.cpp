/*
 * Measures and paints parsed equations and hand-built token trees, then checks sizes as relations
 * between nodes, drawing as recorded items, and finally the pixels of rendered pictures. Many
 * tests parse a text, measure it with an active painter and draw it with the same options,
 * comparing painted positions with the metrics that measuring left in the tokens. Sizes are in
 * device pixels and y grows downwards; the y given to draw is the baseline, with the descent below
 * it and the rest of the height above. Brackets, radicals and font fitting are also tested
 * directly through VmrLayout's helpers.
 */
#include <QtTest>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "tbnnumeric.h"
#include "tbnrecordingpainter.h"
#include "tbntestsupport.h"
#include "vmrequation.h"
#include "vmrlayout.h"

// Measuring and painting of the typesetter's nodes, checked as relations between
// sizes and as recorded drawing.
class TestVmrLayout : public QObject
{
    Q_OBJECT

    static QString piece(int code) { return VmrLayout::piece(code); }

    // Parses and measures text; the painter stays active on the device.
    struct Typeset {
        // Kept beside the equation because draw needs the set that size measured with, and
        // painting may change it.
        VmrOptions options;
        VmrEquation equation;
        VmrMetrics size;
        // The painter is used for measuring only and is not kept, so the caller passes one again
        // to draw.
        Typeset(const QString &text, QPainter &p, int profile = VmrProfileMaths)
            : options(profile)
        {
            equation.setText(text, options);
            size = equation.size(&p, options);
        }
        // Reaches the top level only; nested tokens are found through the children lists of the
        // token returned.
        VmrToken *at(int i) const { return equation.rootList.tokenAt(i); }
    };

private slots:
    void spacedOperatorsWidenAfterTheFirstToken()
    {
        QImage image(300, 100, QImage::Format_ARGB32);
        QPainter p(&image);
        Typeset first(QStringLiteral("=b"), p);
        Typeset later(QStringLiteral("a=b"), p);
        QCOMPARE(first.at(0)->type, int(TokEquals));
        QCOMPARE(later.at(1)->type, int(TokEquals));
        const int wLater = later.at(1)->metrics.width; // twice the glyph
        const int wFirst = first.at(0)->metrics.width; // one and a half times the glyph
        QVERIFY(wLater > 0);
        QCOMPARE(wLater % 2, 0);
        // The cast drops the half pixel: a glyph 7 pixels wide gives 14 after another token and
        // int(10.5) = 10 at the start of the list.
        QCOMPARE(wFirst, int(1.5 * (wLater / 2)));

        Typeset plain(QStringLiteral("a=b"), p, VmrProfileCompact);
        // With the option off the sign takes just its glyph's width, half of what the same profile
        // gives it by default.
        VmrOptions unspaced(VmrProfileCompact);
        unspaced.spacedOperators = false;
        VmrEquation e;
        e.setText(QStringLiteral("a=b"), unspaced);
        e.size(&p, unspaced);
        QCOMPARE(e.rootList.tokenAt(1)->metrics.width * 2, plain.at(1)->metrics.width);
    }

    void spacedOperatorsDrawAtAQuarter()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        Typeset t(QStringLiteral("=a+b"), p);
        t.equation.draw(&p, 0, 50, t.options);
        p.end();
        const QVector<TbnRecordedItem> texts = device.items(TbnRecordedItem::Text);
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts.at(0).mappedPosition().x(), 0.0); // first in its list: at its edge
        // The plus sign is the third token, so its box begins after the widths of "=" and "a".
        const int plusX = t.at(0)->metrics.width + t.at(1)->metrics.width;
        QCOMPARE(texts.at(2).text, QStringLiteral("+"));
        // A quarter of the doubled width centres the glyph: one of 8 pixels has a box of 16 and
        // starts 4 pixels in, which leaves 4 on its right.
        QCOMPARE(texts.at(2).mappedPosition().x(), double(plusX + t.at(2)->metrics.width / 4));
    }

    void superscriptIsRaisedAndSmaller()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        // The second power sits inside the first one instead of following it in the list, so it
        // ends up higher still and two steps smaller.
        Typeset t(QStringLiteral("x^2^3"), p);
        const VmrToken *sup = t.at(1);
        QCOMPARE(sup->type, int(TokSuperscript));
        QVERIFY(sup->metrics.raise > 0);
        t.equation.draw(&p, 0, 100, t.options);
        p.end();
        const QVector<TbnRecordedItem> texts = device.items(TbnRecordedItem::Text);
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts.at(0).mappedPosition().y(), 100.0);
        // The raise is subtracted because y grows downwards.
        QCOMPARE(texts.at(1).mappedPosition().y(), 100.0 - sup->metrics.raise);
        QVERIFY(texts.at(2).mappedPosition().y() < texts.at(1).mappedPosition().y());
        // 12 points, 70 % at one step, 40 % at two and more (never smaller)
        QCOMPARE(texts.at(1).font.pointSizeF(), 12 * 0.7);
        QCOMPARE(texts.at(2).font.pointSizeF(), 12 * 0.4);
    }

    void fontRule()
    {
        VmrTokenFactory pool;
        VmrOptions o(VmrProfileMaths);
        VmrToken *deep = pool.createToken(TokNumber);
        // Each step takes off 30 percent, but the factor stops at 0.4: five steps would give 1 -
        // 1.5 = -0.5, and the font is 12 * 0.4 = 4.8 points instead.
        deep->scale = 5;
        QCOMPARE(deep->fontAndColor(o, true).first.pointSizeF(), 12 * 0.4);
        // With false as the second argument the shrinking is left out and the base size comes
        // back.
        QCOMPARE(deep->fontAndColor(o, false).first.pointSizeF(), 12.0);
        deep->scale = 0;
        // Depth follows another rule than scale: four levels give 1 - 4 * 0.3 = -0.2, and the size
        // then stays at 12 instead of stopping at 40 percent. One level does shrink, to 70
        // percent.
        deep->depth = 4; // factor -0.2: the depth shrink is left out
        QCOMPARE(deep->fontAndColor(o, true).first.pointSizeF(), 12.0);
        deep->depth = 1;
        QCOMPARE(deep->fontAndColor(o, true).first.pointSizeF(), 12 * 0.7);

        VmrToken *letter = pool.createToken(TokLetter);
        // A family chosen in the options does not reach every token type as it stands: with
        // Cambria, letters fall back to italic Times New Roman and Greek goes to Cambria Math.
        o.font.setFamily(QStringLiteral("Cambria"));
        QCOMPARE(letter->fontAndColor(o, true).first.family(), QStringLiteral("Times New Roman"));
        QVERIFY(letter->fontAndColor(o, true).first.italic());
        VmrToken *greek = pool.createToken(TokGreek);
        QCOMPARE(greek->fontAndColor(o, true).first.family(), QStringLiteral("Cambria Math"));
        VmrToken *whole = pool.createToken(TokMixedWhole);
        // The whole part of a mixed number is enlarged to 12 * 1.45 = 17.4 points, so it stands up
        // to the fraction beside it.
        QCOMPARE(whole->fontAndColor(o, true).first.pointSizeF(), 12 * 1.45);
        VmrToken *sum = pool.createToken(TokBigOperator);
        sum->setText(QStringLiteral("sum"));
        // The sum sign is painted at three times the base size, 3 * 12 = 36 points; without
        // scaling it is back at 12.
        QCOMPARE(sum->fontAndColor(o, true).first.pointSizeF(), 36.0);
        QCOMPARE(sum->fontAndColor(o, false).first.pointSizeF(), 12.0);
        VmrToken *mark = pool.createToken(TokMark);
        o.redCrosses = true;
        QCOMPARE(mark->fontAndColor(o, true).second, QColor(Qt::red));
        // A forced colour wins over the red that redCrosses gave the mark just before.
        o.forceColor = true;
        o.forceBold = true;
        QCOMPARE(mark->fontAndColor(o, true).second, QColor(Qt::blue));
        QVERIFY(mark->fontAndColor(o, true).first.bold());
        VmrToken *function = pool.createToken(TokFunction);
        // With plainColours off and no forced colour, a function takes its own family and colour
        // from the options. Bold is still forced from the step above.
        o.plainColours = false;
        o.functionFamily = QStringLiteral("Arial");
        o.forceColor = false;
        o.functionColor = Qt::darkRed;
        QCOMPARE(function->fontAndColor(o, true).first.family(), QStringLiteral("Arial"));
        QCOMPARE(function->fontAndColor(o, true).second, QColor(Qt::darkRed));
    }

    void emptyListAndTab()
    {
        QImage image(300, 100, QImage::Format_ARGB32);
        QPainter p(&image);
        VmrOptions o(VmrProfileMaths);
        VmrTokenFactory pool;
        VmrTokenList empty;
        const VmrMetrics m = empty.measure(&p, o, pool);
        QCOMPARE(m.width, 0);
        QCOMPARE(m.height, 0);
        // Even with nothing in it, a list reports the descent of the base font, taken here for the
        // same device so that the resolution matches.
        QCOMPARE(m.descent, QFontMetrics(VmrLayout::withoutMath(o.font), &image).descent());

        VmrToken *tab = pool.createToken(TokTab);
        // Both widths fit tab stops 80 pixels apart: from 100 the next stop is 160, which leaves
        // 60, and from 0 it is a full 80 away. The second argument is thus the position where the
        // token starts.
        QCOMPARE(tab->measure(&p, 100, VmrMetrics(), o, pool).width, 60);
        // A measured token keeps its result until it is marked dirty, so without this line the
        // second call could hand back the old 60.
        tab->dirty = true;
        QCOMPARE(tab->measure(&p, 0, VmrMetrics(), o, pool).width, 80);
    }

    void fractionWithEmptyDenominator()
    {
        QImage image(300, 100, QImage::Format_ARGB32);
        QPainter p(&image);
        VmrOptions o(VmrProfileMaths);
        VmrTokenFactory pool;
        VmrToken *f = pool.createToken(TokFraction);
        VmrToken *dot = pool.createToken(TokRawText);
        dot->setText(QStringLiteral("."));
        // Only the numerator is filled; the second child list stays empty.
        f->children[0].append(dot);
        const VmrMetrics m = f->measure(&p, 0, VmrMetrics(), o, pool);
        const QFontMetrics fm(f->fontAndColor(o, true).first, &image);
        // A single dot is narrow, so the average character width of the fraction's font serves as
        // the least width and the bar does not shrink to a speck.
        QCOMPARE(m.width, qMax(fm.averageCharWidth(), dot->metrics.width));
        // Numerator, a gap of 2 pixels on each side of the bar, one line for the denominator.
        QCOMPARE(m.height, f->children[0].metrics.height + 4 + fm.height());

        // Painting puts the numerator's size in the denominator's place for the bar.
        TbnRecordingDevice device;
        QPainter rp(&device);
        // The sizes so far belong to the image. Fraction, numerator list and dot each carry their
        // own flag, so all three are marked to be measured again on the recording device.
        f->dirty = true;
        f->children[0].dirty = true;
        dot->dirty = true;
        const VmrMetrics rm = f->measure(&rp, 0, VmrMetrics(), o, pool);
        f->paint(&rp, 10, 50, true, o, pool);
        rp.end();
        const QVector<TbnRecordedItem> lines = device.items(TbnRecordedItem::Line);
        QCOMPARE(lines.size(), 1);
        const VmrMetrics n = f->children[0].metrics;
        // Counted up from the bottom of the box: with a descent of 15 and a numerator 16 high, the
        // bar lies at 50 + 15 - 2 - 16 = 47.
        QCOMPARE(lines.at(0).mappedLine().y1(), double(50 + rm.descent - 2 - n.height));
    }

    void bracketSizes()
    {
        QImage image(300, 300, QImage::Format_ARGB32);
        QPainter p(&image);
        const QFont font(QStringLiteral("Times New Roman"), 12);
        const QFontMetrics mf(font, &image);
        // Content exactly one text line high: here the bracket is the plain glyph, with the font's
        // own metrics.
        VmrMetrics small;
        small.height = mf.height();
        small.descent = mf.descent();
        const VmrMetrics glyph = VmrLayout::bracketSize(&p, QStringLiteral("("), small, font);
        QCOMPARE(glyph.width, mf.horizontalAdvance(QLatin1Char('(')));
        QCOMPARE(glyph.descent, mf.descent());
        QCOMPARE(glyph.height, mf.height());
        // Around content that does not reach below its baseline, the parenthesis (which
        // does) still gets room below it, the same amount more in height.
        VmrMetrics flat = small;
        flat.descent = 0;
        const VmrMetrics raised = VmrLayout::bracketSize(&p, QStringLiteral("("), flat, font);
        QVERIFY(raised.descent > 0);
        QCOMPARE(raised.height - raised.descent, mf.height());
        // "]|" is measured like a plain bar.
        QCOMPARE(VmrLayout::bracketSize(&p, QStringLiteral("]|"), small, font),
                 VmrLayout::bracketSize(&p, QStringLiteral("|"), small, font));

        VmrMetrics tall;
        tall.height = 5 * mf.height();
        VmrLayout::bracketSize(&p, QStringLiteral("("), tall, font);
        // 2 x ceil(3 / 2) + 3 = 7 pieces, a point size of H / 5.25
        QCOMPARE(p.font().pointSize(), int(tall.height / 5.25));

        // "[|" is always built from lines, however small its content.
        const VmrMetrics lines = VmrLayout::bracketSize(&p, QStringLiteral("[|"), small, font);
        QCOMPARE(lines.height, small.height + mf.descent());
    }

    void tallBracketPieces_data()
    {
        QTest::addColumn<QString>("bracket");
        // The pieces are listed in drawing order, from the bottom of the bracket to its top, as
        // the test below confirms by their falling y positions.
        QTest::addColumn<QStringList>("pieces");
        const QString ext = piece(0xE7);
        QTest::newRow("parenthesis") << "(" << QStringList{piece(0xE8), ext, ext, ext, piece(0xE6)};
        // The brace needs its middle piece in the centre, so its five pieces are end, extension,
        // middle, extension, end. The parenthesis has three extensions between its ends.
        QTest::newRow("brace") << "{"
                               << QStringList{piece(0xEE), piece(0xEF), piece(0xED), piece(0xEF), piece(0xEC)};
        QTest::newRow("closing bracket")
            << "]" << QStringList{piece(0xFB), piece(0xFA), piece(0xFA), piece(0xFA), piece(0xF9)};
        QTest::newRow("bar") << "|" << QStringList{piece(0xEF), piece(0xEF), piece(0xEF), piece(0xEF), piece(0xEF)};
        QTest::newRow("integral")
            << QString(QChar(0xF2)) << QStringList{piece(0xF5), piece(0xF4), piece(0xF4), piece(0xF4), piece(0xF3)};
    }
    void tallBracketPieces()
    {
        QFETCH(QString, bracket);
        QFETCH(QStringList, pieces);
        TbnRecordingDevice device;
        QPainter p(&device);
        QFont font(QStringLiteral("Times New Roman"), 12);
        QFont bold(font);
        bold.setBold(true);
        // The content height is derived from the bold piece font on this very device, because five
        // ascents of it are what makes the bracket come out at five pieces.
        const int ascent = QFontMetrics(VmrLayout::pieceFont(bold), &device).ascent();
        VmrMetrics content;
        content.height = 5 * ascent;
        content.descent = 4;
        // Passed as a copy because drawTallBracket may rewrite the string it is given.
        QString t = bracket;
        QVERIFY(VmrLayout::drawTallBracket(&p, 20, 200, t, content, font, Qt::black));
        p.end();
        const QVector<TbnRecordedItem> texts = device.items(TbnRecordedItem::Text);
        QStringList drawn;
        for (const TbnRecordedItem &i : texts)
            drawn << i.text;
        QCOMPARE(drawn, pieces);
        // One piece height apart; the bar's piece reaches above its font's ascent, so its
        // pieces are set closer, evenly, to keep the top one inside the bracket's room.
        const int v = content.height / 5;
        // The height is five ascents, so v is one ascent. The earlier piece has the larger y,
        // which makes the difference positive. Only the bar may be set closer, by up to 2 pixels.
        for (int k = 1; k < texts.size(); ++k) {
            const double apart = texts.at(k - 1).mappedPosition().y() - texts.at(k).mappedPosition().y();
            if (bracket != QLatin1String("|"))
                QCOMPARE(apart, double(v));
            QVERIFY(apart <= v && apart >= v - 2);
        }
        // The recorded strings would match even if the font had no glyph for them, so this is
        // checked on its own.
        for (const QString &s : pieces)
            QVERIFY(QFontMetrics(VmrLayout::pieceFont(font)).inFont(s.at(0))); // an installed font has them
    }

    void smallBracketsUseTheGlyph()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        const QFont font(QStringLiteral("Times New Roman"), 12);
        VmrMetrics content;
        content.height = 5;
        QString bar = QStringLiteral("]|");
        // False means that nothing was drawn and the caller has to paint the glyph itself. The
        // string has been changed to the one to paint, "|" for "]|".
        QVERIFY(!VmrLayout::drawTallBracket(&p, 0, 50, bar, content, font, Qt::black));
        QCOMPARE(bar, QStringLiteral("|"));
        QString lines = QStringLiteral("[|");
        // This bracket is made of lines at any height, so the answer is true although the content
        // is only 5 pixels high.
        QVERIFY(VmrLayout::drawTallBracket(&p, 0, 50, lines, content, font, Qt::black));
        p.end();
        QCOMPARE(device.count(TbnRecordedItem::Text), 0);
        QCOMPARE(device.count(TbnRecordedItem::Line), 4);
    }

    void radicalBarSpansTheRadicand()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        // The radicand is 40 wide and 30 high. The result is the width of the sign in front of it,
        // int(14.04) = 14, so the radicand has to be painted from x = 10 + 14 = 24.
        const int w = VmrLayout::drawRadical(&p, 10, 100, 40, 30);
        p.end();
        QCOMPARE(w, int(0.46799365 * 30));
        const QVector<TbnRecordedItem> lines = device.items(TbnRecordedItem::Line);
        QCOMPARE(lines.size(), 2);
        // The bar is the second line drawn. It runs from 24 to 64, just over the radicand.
        const QLineF bar = lines.at(1).mappedLine();
        QCOMPARE(bar.x1(), double(10 + int(0.46799365 * 30))); // where the radicand is painted
        QCOMPARE(bar.length(), 40.0);
        QCOMPARE(device.count(TbnRecordedItem::Polygon), 1);
    }

    void groupsAndMatrices()
    {
        QImage image(600, 300, QImage::Format_ARGB32);
        QPainter p(&image);
        Typeset invisible(QStringLiteral("a^(b)"), p); // hidden brackets: the group is its content
        // The group is one level down, in the child list of the superscript.
        const VmrToken *g = invisible.at(1)->children[0].tokenAt(0);
        QCOMPARE(g->type, int(TokGroup));
        QCOMPARE(g->metrics.width, g->children[0].metrics.width);
        QCOMPARE(g->metrics.height, g->children[0].metrics.height);

        // The "#" takes the closer's place without being drawn, so this text is narrower than the
        // one with both braces.
        Typeset open(QStringLiteral("{a#"), p);
        Typeset closed(QStringLiteral("{a}"), p);
        QVERIFY(open.size.width < closed.size.width);

        // "&" goes down to the next row and a blank starts the next column, so the columns are a
        // over b and c over d. In the cell list they are tokens 0 and 1, then 3 and 4, with index
        // 2 between the columns.
        Typeset m(QStringLiteral("a&b c&d"), p);
        const VmrToken *matrix = m.at(0);
        QCOMPARE(matrix->type, int(TokMatrix));
        const VmrTokenList &cells = matrix->children[0];
        // The gap follows the resolution and drops the fraction: at 96 dots per inch, 500 * 96 /
        // 2540 = 18.9 gives 18 pixels. The same value is used between columns and between rows.
        const int gap = int(500.0 * image.logicalDpiX() / 2540);
        const int col0 = qMax(cells.tokenAt(0)->metrics.width, cells.tokenAt(1)->metrics.width);
        const int col1 = qMax(cells.tokenAt(3)->metrics.width, cells.tokenAt(4)->metrics.width);
        const int row0 = qMax(cells.tokenAt(0)->metrics.height, cells.tokenAt(3)->metrics.height);
        const int row1 = qMax(cells.tokenAt(1)->metrics.height, cells.tokenAt(4)->metrics.height);
        QCOMPARE(matrix->metrics.width, col0 + gap + col1);
        QCOMPARE(matrix->metrics.height, row0 + gap + row1);
        // Half of the height lies below the baseline, which centres the matrix on it: 50 pixels
        // high means 25 below.
        QCOMPARE(matrix->metrics.descent, matrix->metrics.height / 2);
    }

    void braceWithoutCloserAlignsLeftWhilePainted()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        Typeset t(QStringLiteral("{a&bbbbbb c&d#"), p);
        // A bracket token's text holds opener, comma and closer, here with "#" for the closer.
        QCOMPARE(t.at(0)->text(), QStringLiteral("{,#"));
        t.equation.draw(&p, 0, 100, t.options);
        p.end();
        // Painting switches the alignment in the caller's own option set for a while. If it were
        // not put back, every later matrix drawn with these options would be aligned differently.
        QCOMPARE(t.options.matrixAlignment, 1); // restored
        // Left aligned: the short cell of the first column starts where the long one does.
        double aX = -1, bX = -1;
        for (const TbnRecordedItem &i : device.items(TbnRecordedItem::Text)) {
            if (i.text == QLatin1String("a"))
                aX = i.mappedPosition().x();
            // Letters are recorded one by one, so the first "b" marks the left edge of the long
            // cell. With centred cells the single "a" would stand over the middle of the six.
            if (i.text == QLatin1String("b") && bX < 0)
                bX = i.mappedPosition().x();
        }
        QVERIFY(aX >= 0);
        QCOMPARE(aX, bX);
    }

    void matrixCappedAtTwentyColumnsAndRows()
    {
        QStringList columns;
        // One column more than the matrix takes; the two cells of the last one are not painted.
        for (int c = 0; c < 21; ++c)
            columns << QStringLiteral("a&b");
        TbnRecordingDevice device;
        QPainter p(&device);
        Typeset t(columns.join(QLatin1Char(' ')), p);
        QCOMPARE(t.at(0)->type, int(TokMatrix));
        t.equation.draw(&p, 0, 200, t.options);
        QCOMPARE(device.count(TbnRecordedItem::Text), 40); // 20 columns of two rows

        // The device keeps adding to its record, so the 40 texts from above must go before the
        // next count.
        device.clear();
        // The first column has 24 + 1 = 25 cells and the second has 2. The cap applies to each
        // column's rows: 20 + 2 = 22 texts.
        Typeset rows(QStringLiteral("a&").repeated(24) + QStringLiteral("a c&d"), p);
        QCOMPARE(rows.at(0)->type, int(TokMatrix));
        rows.equation.draw(&p, 0, 200, rows.options);
        p.end();
        QCOMPARE(device.count(TbnRecordedItem::Text), 22); // 20 rows, then c and d
    }

    void fontFitTerminates_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("target");
        QTest::newRow("zero ascent") << 12.0 << 0;
        QTest::newRow("negative ascent") << 12.0 << -50;
        QTest::newRow("huge ascent") << 12.0 << 100000;
        QTest::newRow("tiny font") << 0.5 << 10;
        QTest::newRow("smaller") << 40.0 << 10;
        // Stored sizes are not bounded: fitting one takes a few dozen font lookups at
        // most, not one for each quarter point (four million here).
        QTest::newRow("a million points") << 1e6 << 10;
    }
    void fontFitTerminates()
    {
        QFETCH(double, size);
        QFETCH(int, target);
        QImage image(50, 50, QImage::Format_ARGB32);
        QPainter p(&image);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(size);
        p.setFont(f);
        // Zero, negative and huge targets can never be met, so a search that ends only on reaching
        // its target would run on; the call is therefore made under a watchdog.
        TbnTest::withWatchdog([&p, target] { VmrLayout::fitFontToAscent(&p, target); });
        QVERIFY(p.font().pointSizeF() > 0);
        // Closeness is asked only of the rows whose target can be reached by shrinking a font
        // above 10 points. Two pixels are allowed, since ascents are whole pixels and sizes move
        // in quarter points.
        if (target > 0 && target < 1000 && size > 10)
            QVERIFY(qAbs(p.fontMetrics().ascent() - target) <= 2);
        // Ten steps of a quarter point are 2.5 points, so the font goes from 12 to 14.5 and stays
        // there however far off the target is.
        if (target > 1000)
            QCOMPARE(p.font().pointSizeF(), size + 2.5); // at most ten steps up
    }

    // A tall bracket's font comes down to an ascent as stepping down a quarter point at a
    // time from the size it has finds it: the smallest of those sizes whose ascent is still
    // above the one asked for (when none reaches it before half a point, the size a step
    // above the last), bold. Sizes the option pages give (1 to 1000 points) and the
    // default fonts'.
    void fontFitAsSteppingDown_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("share"); // of the ascent the font has
        for (const char *family : {"DejaVu Sans", "Times New Roman"}) {
            for (double size : {1.0, 8.0, 12.0, 15.0, 36.5, 72.0})
                for (double share : {0.99, 0.7, 0.5, 0.1, 0.0, -1.0})
                    QTest::addRow("%s, %gpt, %g", family, size, share) << QString::fromLatin1(family) << size << share;
            // From 1000 points the stepwise search in the test goes down to roughly 700 for the
            // smaller share, about 300 / 0.25 = 1200 steps.
            for (double share : {0.99, 0.7})
                QTest::addRow("%s, 1000pt, %g", family, share) << QString::fromLatin1(family) << 1000.0 << share;
        }
    }
    void fontFitAsSteppingDown()
    {
        QFETCH(QString, family);
        QFETCH(double, size);
        QFETCH(double, share);
        QImage image(50, 50, QImage::Format_ARGB32);
        QPainter p(&image);
        QFont f(family);
        f.setPointSizeF(size);
        f.setBold(true);
        // Shares of 0 and -1 give targets that no positive ascent can undercut, which leads the
        // search down to its lower limit.
        const int target = tbnTruncToInt(share * VmrLayout::metricsOn(&p, f).ascent());

        QFont step(f);
        // The steps are measured at weight 99 while the starting font is only bold. The fitted
        // font must carry the same weight, as the last check of this test requires, or the ascents
        // compared would come from different glyphs.
        step.setWeight(99);
        double expected = size;
        int ascent = VmrLayout::metricsOn(&p, f).ascent();
        // The loop must run at least once, because the quarter point added after it only undoes a
        // step that was taken.
        QVERIFY(target < ascent);
        // The size never goes below half a point: from 1 point with a target that is not reached,
        // it steps to 0.75 and 0.5 and stops there, and the correction below makes it 0.75. An
        // ascent that has rounded to 0 ends the search as well, since smaller sizes would not
        // change it.
        while (ascent > 0 && ascent > target && expected - 0.25 >= 0.5) {
            expected -= 0.25;
            step.setPointSizeF(expected);
            ascent = VmrLayout::metricsOn(&p, step).ascent();
        }
        expected += 0.25; // back to the size before the last step

        p.setFont(f);
        VmrLayout::fitFontToAscent(&p, target);
        QCOMPARE(p.font().pointSizeF(), expected);
        QCOMPARE(p.font().weight(), 99);
    }

    void otherNodesMeasureAndPaint_data()
    {
        QTest::addColumn<QString>("text");
        // Each text exercises another construct of the input language. The strings hold escapes
        // beyond ASCII, so they are decoded as UTF-8 for the column, while the raw bytes serve as
        // the row name.
        for (const char *t : {"sqrt(x+1)", "3root8", "int(0,1)x dx", "sum(i=1,n)x y", "product(i=1,n)x",
                              "lim(x->0+)", "box(2)", "so x", "@x", "x-->", "<--(a+b)", "<->y", "arc AB",
                              "arcAB", "12div4", "nCr", "5P2", "2 3/4", "AB", "3i+4j", "x::", "x:", "x^^",
                              "0.3_", "(a+b)_", "|x/y|", "[|x/y|]", "(x)a,b", "sin-1x", "\"quoted\"",
                              "a\\1", "a\u00bbb", "1.5E-3", "2*3", "ck cr", "(1)", "RR", "_and", "x\u00a7i"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void otherNodesMeasureAndPaint()
    {
        QFETCH(QString, text);
        TbnRecordingDevice device;
        QPainter p(&device);
        Typeset t(text, p);
        QVERIFY(t.size.width > 0);
        QVERIFY(t.size.height > 0);
        t.equation.draw(&p, 100, 300, t.options);
        p.end();
        // This is a coarse check: the construct must take up room and leave some mark, whatever
        // its exact shape.
        QVERIFY(!device.items().isEmpty());
    }

    void inverseFunctionRaisesMinusOne()
    {
        TbnRecordingDevice device;
        QPainter p(&device);
        // No argument follows, so the function has to be laid out with an empty one.
        Typeset t(QStringLiteral("sin-1"), p);
        Typeset plain(QStringLiteral("sin"), p);
        const VmrToken *inv = t.at(0)->children[0].tokenAt(0);
        QCOMPARE(inv->type, int(TokInverseFunction));
        QCOMPARE(inv->children[0].size(), 1);
        // The "-1" is a child one scale step down, which is why it comes out smaller than the
        // name.
        QCOMPARE(inv->children[0].tokenAt(0)->scale, inv->scale + 1);
        QVERIFY(t.size.width > plain.size.width);
        t.equation.draw(&p, 0, 100, t.options);
        p.end();
        QVector<TbnRecordedItem> texts;
        for (const TbnRecordedItem &i : device.items(TbnRecordedItem::Text))
            if (i.text.trimmed().size())
                texts << i; // leaves out the empty argument's space
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0).text, QStringLiteral("sin"));
        QCOMPARE(texts.at(1).text, QStringLiteral("-1"));
        QVERIFY(texts.at(1).mappedPosition().y() < 100);
        QVERIFY(texts.at(1).font.pointSizeF() < texts.at(0).font.pointSizeF());
    }

    void decorationOverNothing()
    {
        QImage image(300, 100, QImage::Format_ARGB32);
        QPainter p(&image);
        Typeset t(QStringLiteral("_"), p);
        QCOMPARE(t.at(0)->type, int(TokDecoration));
        const QFontMetrics m(t.at(0)->fontAndColor(t.options, true).first, &image);
        // With no symbol to sit over, the bar falls back to the average character width, so it
        // still has a length.
        QCOMPARE(t.at(0)->metrics.width, m.averageCharWidth());
    }

    void exponentAfterATallGroupIsLifted()
    {
        VmrTokenFactory pool;
        VmrOptions o(VmrProfileMaths);
        VmrTokenList list;
        VmrToken *group = pool.createToken(TokGroup);
        VmrToken *sup = pool.createToken(TokSuperscript);
        VmrToken *low = pool.createToken(TokSuperscript);
        list.append(group);
        list.append(sup);
        list.append(low); // not after a group
        // The metrics are set by hand, which keeps fonts out of the calculation and makes the
        // offset exact.
        group->metrics.height = 60;
        group->metrics.descent = 20;
        sup->metrics.height = 20;
        low->metrics.height = 10;
        list.metrics.descent = 5;
        list.raiseExponentsAfterGroups(o);
        // 60 - 16 - 20 + 5 = 29. The group's descent is taken off and the list's own descent is
        // added; the exponent counts with 80 percent of its height.
        QCOMPARE(sup->metrics.offset, int(60 - 0.8 * 20 - 20 + 5));
        QCOMPARE(low->metrics.offset, 0);

        sup->metrics.offset = 0;
        // For this height the formula would give 60 - 56 - 20 + 5 = -11 and push the exponent
        // down, so it must not be applied.
        sup->metrics.height = 70; // not lower than the group: stays
        list.raiseExponentsAfterGroups(o);
        QCOMPARE(sup->metrics.offset, 0);
    }

    // Every mark an equation paints (glyph, bar, bracket piece, arrow, smoothing fringe)
    // falls inside the rectangle it measured, at sizes from small to large and with the
    // painter zoomed in and out as the page view and the exports draw it.
    void everythingPaintedLiesInTheMeasuredRoom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("zoom");
        const char *texts[] = {
            // graph titles a teacher wrote
            "(sqrt(x+1))/2 + \"mean\" x_ = 5.2 +- 0.3 cm", "x=(-b+-sqrt(b^2-4ac))/(2a)", "(1&2&3 4&5&6 7&8&9)",
            "SIx\\i^2 + 2root(x) + 3.1_6", "A = pir^2 + 45 -->F", "y=a+bx+cx2", "qf",
            // roots, fractions and stacks
            "sqrt(x+1)", "3root(x)", "sqrt(sqrt(x)/2)", "(x^2+1)/(x-1)", "1/(1+1/x)", "2 3/4", "a&b", "12div4",
            // growing brackets and matrices
            "(a/b)", "[a/b]", "{a/b}", "abs(a/b)", "((a/b)/c)", "(a/b)^2", "{a&b c&d}", "{a&b c&d", "(x/y)a,b",
            "(x)a,b", "(a+b)",
            // bars, hats, dots and arrows over symbols
            "x_", "(a+b)_", "(a/b)_", "0.3_", "x^^", "x:", "x::", "-->F", "<--(a+b)", "<->y", "AB", "arc AB",
            // limits of sums and integrals, other operators
            "sum(i=1,n)x", "sigma(k=0,n)k^2", "product(i=1,n)x", "int(0,1)x dx", "lim(x->0+)", "box(2)", "so x",
            "@x", "nCr", "5P2",
            // powers and subscripts, slanted letters
            "x^2", "x^(y^z)", "x\\i", "x_\\i^2", "e^(x/2)", "sin-1x", "fjy"};
        // Every text is combined with every pair. Sizes from 8 to 72 points run unzoomed, and the
        // others go through an enlarged or reduced painter.
        const struct { int points; double zoom; } sizes[] = {{8, 1}, {12, 1}, {28, 1}, {72, 1},
                                                              {12, 1.5}, {10, 0.75}, {8, 2.5}};
        for (const char *t : texts)
            for (const auto &size : sizes)
                QTest::addRow("%s, %dpt, zoom %g", t, size.points, size.zoom)
                    << QString::fromUtf8(t) << size.points << size.zoom;
    }
    void everythingPaintedLiesInTheMeasuredRoom()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(double, zoom);
        VmrOptions o(VmrProfileMaths);
        o.font = QFont(QStringLiteral("Times New Roman"), points);
        VmrEquation e;
        e.setText(text, o);
        // The real picture's size depends on the measurement, so this small one is used first.
        // Both are plain QImages with the same default resolution, so the metrics hold for both.
        QImage scratch(10, 10, QImage::Format_ARGB32);
        QPainter sp(&scratch);
        const VmrMetrics m = e.size(&sp, o);
        sp.end();
        QVERIFY(m.width > 0 && m.height > 0);

        const int margin = 40;
        // The white margin catches ink that leaves the box; in a picture cut to the box it would
        // be clipped and go unnoticed. A width of 100 at zoom 1.5 gives 150 + 80 + 2 = 232 pixels.
        QImage image(int(m.width * zoom) + 2 * margin + 2, int(m.height * zoom) + 2 * margin + 2,
                     QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.scale(zoom, zoom);
        // The painter scales coordinates, so the margin is divided by the zoom and rounded up: 40
        // / 1.5 gives 27, which lands at pixel 40.5 and so never inside the margin.
        const int x = int(std::ceil(margin / zoom));
        // The baseline is set so that the top of the box, y + descent - height, falls on the
        // margin.
        const int y = int(std::ceil(margin / zoom)) + m.height - m.descent;
        e.draw(&p, x, y, o);
        p.end();

        // The measured rectangle on the picture: every pixel it touches. Through a zoomed
        // painter a glyph is hinted at its zoomed size, which may move its outline by a
        // pixel of the picture from the zoomed measure; that pixel is allowed there.
        const QRectF room(x * zoom, (y + m.descent - m.height) * zoom, m.width * zoom, m.height * zoom);
        const int hinting = zoom == 1 ? 0 : 1;
        // QRect takes its second corner as a pixel that still belongs to it, hence the -1: a right
        // edge at 190.5 is rounded up to 191, and pixel 190 is the last one touched.
        const QRect allowed = QRect(QPoint(int(std::floor(room.left())), int(std::floor(room.top()))),
                                    QPoint(int(std::ceil(room.right())) - 1, int(std::ceil(room.bottom())) - 1))
                                  .adjusted(-hinting, -hinting, hinting, hinting);
        int inside = 0;
        QStringList outside;
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px) {
                // Anything but pure white counts as ink, so the faint fringe of smoothed glyphs
                // must stay inside as well.
                if (image.pixel(px, py) == qRgb(255, 255, 255))
                    continue;
                // The first five strays are kept for the message, with positions relative to the
                // box, so a negative number means left of it or above it.
                if (allowed.contains(px, py))
                    ++inside;
                else if (outside.size() < 5)
                    outside << QStringLiteral("(%1, %2)").arg(px - allowed.left()).arg(py - allowed.top());
            }
        // An equation that painted nothing would otherwise pass the check below.
        QVERIFY(inside > 0);
        QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("painted outside the %1 x %2 room at %3")
                                                   .arg(allowed.width()).arg(allowed.height())
                                                   .arg(outside.join(QStringLiteral(", ")))));
    }

    // Renders sample titles into one picture (written to the test's temporary folder
    // as vmr-sample-titles.png for a look) and checks that each title's ink lies in
    // its measured box.
    void sampleTitlesInkStaysInTheBox_data()
    {
        // The number goes straight into the VmrOptions constructor as the profile.
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain fraction") << 4 << "2pi/3";
        QTest::newRow("plain negative") << 4 << "-12.75";
        QTest::newRow("plain degrees") << 4 << "270`";
        QTest::newRow("regression") << 0 << "y=a+bx+cx2";
        QTest::newRow("quadratic formula") << 0 << "qf";
        QTest::newRow("fraction of powers") << 0 << "(x^2+1)/(x-1)";
        QTest::newRow("brace matrix") << 0 << "{a&b c&d}";
        QTest::newRow("roots") << 0 << "sqrt(b2-4ac) + 3root8";
        QTest::newRow("sum and product") << 0 << "sum(i=1,n)x y + product(i=1,n)x";
        QTest::newRow("integral") << 0 << "int(0,1)x dx = 1/2";
        QTest::newRow("vectors") << 0 << "AB=CD";
        QTest::newRow("compact exponential") << 5 << "y=a.e^(bx)";
    }
    void sampleTitlesInkStaysInTheBox()
    {
        QFETCH(int, profile);
        QFETCH(QString, text);
        VmrOptions o(profile);
        o.font.setPointSize(20);
        VmrEquation e;
        e.setText(text, o);
        QImage image(700, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        const VmrMetrics m = e.size(&p, o);
        const int x = 20;
        const int y = 120;
        e.draw(&p, x, y, o);
        p.end();
        const QRect box(x, y + m.descent - m.height, m.width, m.height);
        const int slack = 4; // antialiasing and glyph overhang
        int inside = 0;
        int outside = 0;
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px) {
                // Only dark pixels count here; the light edges of smoothed glyphs are ignored.
                if (qGray(image.pixel(px, py)) > 128)
                    continue;
                if (box.adjusted(-slack, -slack, slack, slack).contains(px, py))
                    ++inside;
                else
                    ++outside;
            }
        QVERIFY(inside > 50);
        // One percent of strays is tolerated, in whole pixels: 1234 dark pixels inside allow 12
        // outside, and fewer than 100 allow none.
        QVERIFY2(outside <= inside / 100, qPrintable(QStringLiteral("%1 dark pixels outside the box")
                                                         .arg(outside)));

        // One picture of all titles for a look.
        static QImage sheet;
        // Both statics live on across the data rows, so each title gets the next strip. A title
        // that fails a check above returns before this point and takes no strip.
        static int row = 0;
        if (sheet.isNull()) {
            // The height is 12 strips of 160 pixels, one for each data row. A row added to the
            // data needs a larger number here, or its strip falls below the picture.
            sheet = QImage(600, 12 * 160, QImage::Format_ARGB32);
            sheet.fill(Qt::white);
        }
        QPainter s(&sheet);
        // Only the part from y = 20 to 180 and the left 600 pixels are copied. The box has to move
        // along: in strip 2 the baseline at 120 lands at 120 + 320 - 20 = 420.
        s.drawImage(QPoint(0, row * 160), image, QRect(0, 20, 600, 160));
        s.setPen(QColor(180, 180, 255));
        s.drawRect(box.translated(0, row * 160 - 20));
        s.end();
        ++row;
        // The picture is written again after each title, so it is complete only after the last
        // row.
        sheet.save(QDir::temp().filePath(QStringLiteral("vmr-sample-titles.png")));
    }
};

QTEST_MAIN(TestVmrLayout)
#include "tst_vmrlayout.moc"
