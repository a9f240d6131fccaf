#include "tbnheaderviews.h"

#include "vmrequation.h"
#include "vmroptions.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionHeader>

TabulonHeaderView::TabulonHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

void TabulonHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
}

KvEquationHeaderView::KvEquationHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

bool KvEquationHeaderView::isGroupLabel(const QString &label)
{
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
    QStyle::State state = QStyle::State_None;
    if (isEnabled())
        state |= QStyle::State_Enabled;
    if (window()->isActiveWindow())
        state |= QStyle::State_Active;
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder
            ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    opt.state |= state;
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.textAlignment = defaultAlignment();
    opt.iconAlignment = Qt::AlignVCenter;
    opt.text.clear();
    opt.orientation = orientation();

    const QPointF oldBrushOrigin = painter->brushOrigin();
    if (m) {
        const QVariant alignment = m->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        if (alignment.isValid())
            opt.textAlignment = Qt::Alignment(alignment.toInt());
        const QVariant decoration = m->headerData(logicalIndex, orientation(), Qt::DecorationRole);
        opt.icon = qvariant_cast<QIcon>(decoration);
        if (opt.icon.isNull())
            opt.icon = QIcon(qvariant_cast<QPixmap>(decoration));
        const QVariant foreground = m->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
        if (foreground.canConvert<QBrush>())
            opt.palette.setBrush(QPalette::ButtonText, qvariant_cast<QBrush>(foreground));
        const QVariant background = m->headerData(logicalIndex, orientation(), Qt::BackgroundRole);
        if (background.canConvert<QBrush>()) {
            opt.palette.setBrush(QPalette::Button, qvariant_cast<QBrush>(background));
            opt.palette.setBrush(QPalette::Window, qvariant_cast<QBrush>(background));
            painter->setBrushOrigin(opt.rect.topLeft());
        }
    }

    const int visual = visualIndex(logicalIndex);
    const int sections = count();
    if (sections == 1)
        opt.position = QStyleOptionHeader::OnlyOneSection;
    else if (visual == 0)
        opt.position = QStyleOptionHeader::Beginning;
    else if (visual == sections - 1)
        opt.position = QStyleOptionHeader::End;
    else
        opt.position = QStyleOptionHeader::Middle;

    painter->save();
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
        equation.draw(painter, rect.left(), rect.top() + rect.height() / 2, options);
    }
    painter->setBrushOrigin(oldBrushOrigin);
}
