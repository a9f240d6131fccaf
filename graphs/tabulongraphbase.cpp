/*
 * Draws the title and legend shared by the graph renderers and gives default answers for those
 * without a category axis or a mapping back to data. drawTitle and drawLegend each take the
 * caller's area and shrink it in place, so whatever is drawn next must use the reduced rectangle.
 * Both read the fonts, colours and series from the options of the document that setData stored,
 * and leave their font and pen set on the painter.
 */
#include "tabulongraphbase.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "tabulondata3.h"
#include "tbnnumeric.h"
#include "vmrequation.h"

QFont TabulonGraphBase::scaledFont(const QFont &font, double scale)
{
    QFont f(font);
    // A scale of 1, zero, below zero or not finite leaves the copy at its own size. A QFont holds
    // either a point size or a pixel size, the other reading as -1, so the one in use is scaled.
    // Pixel sizes stay at least 1: 1 px at scale 0.5 would otherwise truncate to 0.
    if (scale != 1.0 && std::isfinite(scale) && scale > 0) {
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * scale);
        else if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, tbnTruncToInt(f.pixelSize() * scale)));
    }
    return f;
}

TabulonGraphBase::TabulonGraphBase() = default;

TabulonGraphBase::~TabulonGraphBase() = default;

void TabulonGraphBase::setData(TabulonData3 *data)
{
    document = data;
}

QRect TabulonGraphBase::drawTitle(QPainter *painter, QRect *area)
{
    QRect result = *area;
    // QRect counts both edges, so bottom equal to top is one pixel high. With a text height of 20
    // the rectangle becomes 21 high and area's top moves down by 21.
    result.setBottom(result.top());
    if (!painter || !document) {
        area->setTop(area->top() + result.height());
        return result;
    }
    const KvOptionTabulon3 &o = document->options;
    painter->setFont(scaledFont(o.General_TitleFont, o.drawScale));
    painter->setPen(QPen(o.General_TitleFont_Color));

    if (!o.title.isEmpty()) {
        VmrEquation equation;
        VmrOptions eqOptions(VmrProfileMaths);
        eqOptions.font = o.General_TitleFont;
        // The title dialog's colour applies to a typeset title as to a plain one.
        if (o.General_TitleFont_Color.isValid())
            eqOptions.textColor = o.General_TitleFont_Color;
        int h = 0;
        if (!o.General_TitleEqn) {
            h = painter->fontMetrics().size(0, o.title).height();
        } else {
            equation.setText(o.title, eqOptions);
            equation.horizontalAlignment = Qt::AlignHCenter;
            equation.verticalAlignment = Qt::AlignTop;
            h = equation.size(painter, eqOptions).height;
        }
        result.setBottom(result.top() + h);
        if (!o.General_TitleEqn)
            painter->drawText(result, Qt::AlignCenter, o.title);
        else
            equation.draw(painter, result.left() + result.width() / 2, result.top(), eqOptions);
    }
    area->setTop(area->top() + result.height());
    return result;
}

QRect TabulonGraphBase::drawLegend(QPainter *painter, QRect *area)
{
    QRect result(0, 0, 0, 0);
    if (!painter || !document || !document->options.General_ShowLegend)
        return result;
    KvOptionTabulon3 &o = document->options;
    painter->setFont(scaledFont(o.General_LegendFont, o.drawScale));
    const QFontMetrics fm = painter->fontMetrics();

    // The letter A sets the smallest text size, so h is usable even when no series has a column.
    const QSize letter = fm.size(0, QStringLiteral("A"));
    int w = letter.width();
    int h = letter.height();
    result = *area;
    QString names[KvOptionTabulon3::DataSetCount];
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        const int column = o.dataSets[i].columns[0];
        if (column == -1)
            continue;
        names[i] = document->columnDisplayName(column, false);
        const QSize s = fm.size(0, names[i]);
        w = std::max(w, s.width());
        h = std::max(h, s.height());
    }

    // With w = 40 and h = 10 the legend is 70 wide, and area's right edge moves from 500 to 427.
    // The swatch starts at 437 and the text at 450.
    const int legendWidth = w + 3 * h;
    area->setRight(area->right() - (legendWidth + 3));
    result.setLeft(area->right());

    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        const KvOptionDataSet &ds = o.dataSets[i];
        if (ds.columns[0] == -1)
            continue;
        KvPen pen;
        ds.applyPen(pen);
        painter->setPen(pen);
        painter->setBrush(ds.fillBrush());
        // Rows are placed by series index, so a series without a column leaves its row blank. The
        // text loop below uses the same pitch of h + 6.
        painter->drawRect(QRect(area->right() + h, area->top() + (h + 6) * i + 3, h, h));
    }
    painter->setPen(QPen(o.General_LegendFont_Color));
    const int textX = area->right() + tbnTruncToInt(h * 2.3);
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        if (o.dataSets[i].columns[0] == -1)
            continue;
        // The point is the text's baseline: with h = 10 the first one lies 10 below area's top,
        // beside a swatch that starts at 3.
        painter->drawText(QPoint(textX, area->top() + (h + 6) * (i + 1) - 6), names[i]);
    }
    return result;
}

bool TabulonGraphBase::usesCategoryAxis()
{
    return false;
}

KvPoint TabulonGraphBase::screenToData(QPointF)
{
    return KvPoint(0, 0);
}
