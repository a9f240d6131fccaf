/*
 * Paints header sections for two header classes, which share one helper that fills a style option
 * from the model's header data and leaves the text out. The column header measures its text
 * against the room in the section and draws the section itself only when a line has to be
 * shortened; otherwise the base class paints it. The row header has the style draw an empty
 * section and then typesets the label over it. The helper can move the painter's brush origin, so
 * both callers read it beforehand and put it back afterwards.
 */
#include "tbnheaderviews.h"

#include "vmrequation.h"
#include "vmroptions.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionHeader>

TabulonHeaderView::TabulonHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

namespace {

// The style option of a section as QHeaderView prepares it (after initStyleOption),
// without the text: states, sort indicator, alignment, icon, colours and position.
// Moves the painter's brush origin to the section when the section has a background.
void prepareSectionOption(const QHeaderView *view, QStyleOptionHeader &opt, QPainter *painter, const QRect &rect,
                          int logicalIndex)
{
    const QAbstractItemModel *m = view->model();
    QStyle::State state = QStyle::State_None;
    if (view->isEnabled())
        state |= QStyle::State_Enabled;
    if (view->window()->isActiveWindow())
        state |= QStyle::State_Active;
    if (view->isSortIndicatorShown() && view->sortIndicatorSection() == logicalIndex)
        opt.sortIndicator = view->sortIndicatorOrder() == Qt::AscendingOrder
            ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    // Added to the states already in the option, so what initStyleOption set there is kept.
    opt.state |= state;
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.textAlignment = view->defaultAlignment();
    opt.iconAlignment = Qt::AlignVCenter;
    opt.text.clear();
    opt.orientation = view->orientation();

    if (m) {
        const QVariant alignment = m->headerData(logicalIndex, view->orientation(), Qt::TextAlignmentRole);
        if (alignment.isValid())
            opt.textAlignment = Qt::Alignment(alignment.toInt());
        const QVariant decoration = m->headerData(logicalIndex, view->orientation(), Qt::DecorationRole);
        opt.icon = qvariant_cast<QIcon>(decoration);
        // A decoration that yields no icon is tried as a pixmap; with neither, the icon stays
        // null.
        if (opt.icon.isNull())
            opt.icon = QIcon(qvariant_cast<QPixmap>(decoration));
        const QVariant foreground = m->headerData(logicalIndex, view->orientation(), Qt::ForegroundRole);
        if (foreground.canConvert<QBrush>())
            opt.palette.setBrush(QPalette::ButtonText, qvariant_cast<QBrush>(foreground));
        const QVariant background = m->headerData(logicalIndex, view->orientation(), Qt::BackgroundRole);
        if (background.canConvert<QBrush>()) {
            opt.palette.setBrush(QPalette::Button, qvariant_cast<QBrush>(background));
            opt.palette.setBrush(QPalette::Window, qvariant_cast<QBrush>(background));
            painter->setBrushOrigin(opt.rect.topLeft());
        }
    }

    // The position follows the visual order, since sections can be moved: of three sections,
    // visual 0 is Beginning, 1 is Middle and 2 is End.
    const int visual = view->visualIndex(logicalIndex);
    const int sections = view->count();
    if (sections == 1)
        opt.position = QStyleOptionHeader::OnlyOneSection;
    else if (visual == 0)
        opt.position = QStyleOptionHeader::Beginning;
    else if (visual == sections - 1)
        opt.position = QStyleOptionHeader::End;
    else
        opt.position = QStyleOptionHeader::Middle;
}

} // namespace

void TabulonHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QAbstractItemModel *m = model();
    if (!painter || !m || !rect.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Splitting an empty text still gives one empty line, so the list is never empty.
    const QStringList lines =
        m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().split(QLatin1Char('\n'));
    QFont font = painter->font();
    const QVariant fontData = m->headerData(logicalIndex, orientation(), Qt::FontRole);
    if (fontData.canConvert<QFont>())
        font = qvariant_cast<QFont>(fontData);

    QStyleOptionHeader opt;
    // Must run before prepareSectionOption, which adds to this state and overrides some of these
    // fields.
    initStyleOption(&opt);
    const QPointF oldBrushOrigin = painter->brushOrigin();
    prepareSectionOption(this, opt, painter, rect, logicalIndex);
    if (highlightSections() && selectionModel()) {
        const bool across = orientation() == Qt::Horizontal
            ? selectionModel()->columnIntersectsSelection(logicalIndex, rootIndex())
            : selectionModel()->rowIntersectsSelection(logicalIndex, rootIndex());
        // Bold is set before the metrics are built, so a line that fits in the plain font but not
        // in bold counts as too wide.
        if (across) {
            opt.state |= QStyle::State_On;
            font.setBold(true);
        }
    }
    opt.fontMetrics = QFontMetrics(font);
    // The margin is taken off both sides: a label area 80 wide with a margin of 4 leaves 72. In a
    // very narrow section this goes negative, hence the qMax below.
    const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this).width()
        - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, this);

    // A line wider than the section would be centred and cut on both sides, leaving a
    // piece from its middle; it shows its beginning instead, cut at the end.
    bool cut = false;
    QStringList shown;
    for (const QString &line : lines) {
        if (opt.fontMetrics.horizontalAdvance(line) > room) {
            shown << opt.fontMetrics.elidedText(line, Qt::ElideRight, qMax(0, room));
            cut = true;
        } else {
            shown << line;
        }
    }
    // Nothing has been painted yet, so the base class can draw the whole section without drawing
    // it twice.
    if (!cut) {
        painter->setBrushOrigin(oldBrushOrigin);
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Lines are shortened one by one and joined again, so a two-line title keeps both lines.
    opt.text = shown.join(QLatin1Char('\n'));
    painter->save();
    painter->setFont(font);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
    // The painter was saved after the origin had moved, so restore() alone would bring back the
    // moved one.
    painter->setBrushOrigin(oldBrushOrigin);
}

KvEquationHeaderView::KvEquationHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

bool KvEquationHeaderView::isGroupLabel(const QString &label)
{
    // The size test guards at(1). A label starting "+ in its first two characters passes, while
    // "Mean" in quotes fails on its M.
    return label.size() >= 2 && label.at(0) == QLatin1Char('"')
        && (label.at(1) == QLatin1Char('+') || label.at(1) == QLatin1Char('-'));
}

QString KvEquationHeaderView::indentedLabel(const QString &label)
{
    return (isGroupLabel(label) ? QStringLiteral(" ") : QStringLiteral("    ")) + label;
}

void KvEquationHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid() || !painter)
        return;
    const QAbstractItemModel *m = model();

    // The section's frame and background as the header itself would draw them, without
    // the text: the text is typeset below.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    const QPointF oldBrushOrigin = painter->brushOrigin();
    prepareSectionOption(this, opt, painter, rect, logicalIndex);

    painter->save();
    // Drawn before the label, which the section's background would otherwise cover.
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();

    const QString label = m ? m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    if (!label.isEmpty()) {
        VmrOptions options(VmrProfileMaths);
        options.font = QFont(QStringLiteral("Helvetica"), 10);
        options.opaqueBackground = false;
        VmrEquation equation;
        equation.verticalAlignment = Qt::AlignVCenter;
        equation.horizontalAlignment = Qt::AlignLeft;
        equation.setText(indentedLabel(label), options);
        // The label is anchored at the left edge and the middle of the height: top 40 and height
        // 21 give y = 50. Its distance from the edge comes from the blanks indentedLabel puts in
        // front.
        equation.draw(painter, rect.left(), rect.top() + rect.height() / 2, options);
    }
    painter->setBrushOrigin(oldBrushOrigin);
}
