/*
 * Compares the text colours and the stem-and-leaf font of a document's pages with expected sets.
 * stylesOf and applyStyles copy the same fields in opposite directions between page options and a
 * PageStyles. pageStyleDifferences picks chosenStyles or factoryStyles for a page by its seed and
 * hands the set to styleDifferences, whose texts it prefixes with the page index. An empty list
 * means that the compared values agree. A field added to PageStyles has to be entered in each of
 * these functions that lists the fields, or it goes unchecked.
 */
#include "tbnpagestylecheck.h"

#include "kvoptiontabulon3.h"
#include "kvutilities.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"

namespace TbnTest {

PageStyles chosenStyles(int seed)
{
    // Green moves by 17 per seed and wraps at 256: the legend has 100 for seed 0 and 117 for seed
    // 1. Seeds are meant to be zero or more, since % keeps a minus sign and QColor takes no
    // negative part.
    const auto colour = [seed](int r, int g, int b) { return QColor(r, (g + 17 * seed) % 256, b); };
    PageStyles s;
    s.title = colour(0, 0, 255);
    s.legend = colour(0, 100, 0);
    s.ancillary = colour(255, 140, 0);
    s.stemLeaf = colour(128, 0, 128);
    s.xEnd = colour(0, 128, 128);
    s.xMid = colour(165, 42, 42);
    s.xScale = colour(255, 0, 0);
    s.yEnd = colour(255, 0, 255);
    s.yMid = colour(70, 130, 180);
    s.yScale = colour(128, 128, 0);
    s.stemLeafFont = QFont(QStringLiteral("Liberation Serif"), 17 + seed, QFont::Bold, true);
    return s;
}

PageStyles factoryStyles()
{
    PageStyles s;
    for (QColor *c : { &s.title, &s.legend, &s.ancillary, &s.stemLeaf, &s.xEnd, &s.xMid, &s.xScale,
                       &s.yEnd, &s.yMid, &s.yScale })
        *c = QColor(Qt::black);
    s.stemLeafFont = defaultFont();
    return s;
}

PageStyles stylesOf(const KvOptionTabulon3 &o)
{
    PageStyles s;
    s.title = o.General_TitleFont_Color;
    s.legend = o.General_LegendFont_Color;
    s.ancillary = o.General_AncillaryFont_Color;
    s.stemLeaf = o.StemLeaf_FontColor;
    s.xEnd = o.plane.xAxis.notateEndColor;
    s.xMid = o.plane.xAxis.notateMidColor;
    s.xScale = o.plane.xAxis.scaleColor;
    s.yEnd = o.plane.yAxis.notateEndColor;
    s.yMid = o.plane.yAxis.notateMidColor;
    s.yScale = o.plane.yAxis.scaleColor;
    s.stemLeafFont = o.StemLeaf_Font;
    return s;
}

void applyStyles(KvOptionTabulon3 &o, const PageStyles &s)
{
    o.General_TitleFont_Color = s.title;
    o.General_LegendFont_Color = s.legend;
    o.General_AncillaryFont_Color = s.ancillary;
    o.StemLeaf_FontColor = s.stemLeaf;
    o.plane.xAxis.notateEndColor = s.xEnd;
    o.plane.xAxis.notateMidColor = s.xMid;
    o.plane.xAxis.scaleColor = s.xScale;
    o.plane.yAxis.notateEndColor = s.yEnd;
    o.plane.yAxis.notateMidColor = s.yMid;
    o.plane.yAxis.scaleColor = s.yScale;
    o.StemLeaf_Font = s.stemLeafFont;
}

QStringList styleDifferences(const KvOptionTabulon3 &options, const PageStyles &expected)
{
    const PageStyles got = stylesOf(options);
    QStringList differ;
    const struct
    {
        const char *name;
        // A pointer to member lets one loop read the same field from both sets.
        QColor PageStyles::*field;
    } colours[] = { { "title", &PageStyles::title },       { "legend", &PageStyles::legend },
                    { "ancillary", &PageStyles::ancillary }, { "stem-and-leaf", &PageStyles::stemLeaf },
                    { "x end", &PageStyles::xEnd },         { "x middle", &PageStyles::xMid },
                    { "x scale", &PageStyles::xScale },     { "y end", &PageStyles::yEnd },
                    { "y middle", &PageStyles::yMid },      { "y scale", &PageStyles::yScale } };
    // The names include alpha, so colours that differ only in opacity are told apart in the
    // message.
    for (const auto &c : colours)
        if (got.*c.field != expected.*c.field)
            differ << QStringLiteral("%1 %2 (expected %3)")
                          .arg(QLatin1String(c.name), (got.*c.field).name(QColor::HexArgb),
                               (expected.*c.field).name(QColor::HexArgb));
    const QFont &f = got.stemLeafFont, &e = expected.stemLeafFont;
    // Only family, point size, bold and italic count; other font attributes may differ unreported.
    if (f.family() != e.family() || f.pointSizeF() != e.pointSizeF() || f.bold() != e.bold()
        || f.italic() != e.italic())
        differ << QStringLiteral("stem-and-leaf font %1 (expected %2)").arg(f.toString(), e.toString());
    return differ;
}

QStringList pageStyleDifferences(const TabulonCollection &document, const QList<int> &seeds)
{
    // The loop below uses one index for pages and seeds, so unequal counts end the check here.
    if (document.count() != seeds.size())
        return { QStringLiteral("%1 pages (expected %2)").arg(document.count()).arg(seeds.size()) };
    QStringList differ;
    for (int i = 0; i < seeds.size(); ++i) {
        // Seeds {-1, 3} expect factory styles on page 0 and chosenStyles(3) on page 1.
        const PageStyles expected = seeds.at(i) < 0 ? factoryStyles() : chosenStyles(seeds.at(i));
        for (const QString &d : styleDifferences(document.pageAt(i)->document()->options, expected))
            differ << QStringLiteral("page %1: %2").arg(i).arg(d);
    }
    return differ;
}

} // namespace TbnTest
