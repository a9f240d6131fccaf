#include "tabulongraphbar.h"

#include <algorithm>

#include "tabulondata3.h"
#include "tbnnumeric.h"

TabulonGraphBarKind::TabulonGraphBarKind(bool columns, bool stacked) : stacked(stacked)
{
    categoriesOnX = columns;
}

bool TabulonGraphBarKind::usesCategoryAxis()
{
    return true;
}

void TabulonGraphBarKind::prepareExtents(KvGraphExtents *e)
{
    if (e)
        e->barSeries = 0;
}

void TabulonGraphBarKind::finishExtents(KvGraphExtents *e)
{
    if (!e)
        return;
    double &categoryMax = categoriesOnX ? e->xMax : e->yMax;
    categoryMax = e->bins.size();
    if (stacked) {
        // The bins hold the stack totals; the drawing passes count them up again.
        double top = 0;
        for (TabulonValue &bin : e->bins) {
            top = std::max(top, bin.frequency);
            bin.frequency = 0;
        }
        double &valueMax = categoriesOnX ? e->yMax : e->xMax;
        valueMax = std::max(valueMax, top);
    }
    // Bar pages count their categories from the bottom, so the last row comes first
    // and the first row ends on top.
    if (categoriesOnX)
        e->sortBinsAscending();
    else
        e->sortBinsDescending();
    e->clearUnsetBounds();
}

void TabulonGraphBarKind::applyCategoryLabels(KvGraphExtents *e, KvOptionTabulon3 *o, QStringList *, QList<double> *)
{
    if (!e || !o)
        return;
    applyBinLabels(e, o);
    o->categoryLabelsApplied = true;
}

void TabulonGraphBarKind::applyBinLabels(KvGraphExtents *e, KvOptionTabulon3 *o)
{
    if (!e || !o)
        return;
    QStringList labels;
    labels.reserve(e->bins.size());
    for (const TabulonValue &bin : qAsConst(e->bins))
        labels.append(document ? document->rowLabel(tbnTruncToInt(bin.value)) : QString());
    if (labels.isEmpty())
        labels.append(QString());
    KvOptionAxis &axis = categoriesOnX ? o->plane.xAxis : o->plane.yAxis;
    axis.setCategoryLabels(labels, QList<double>());
}
