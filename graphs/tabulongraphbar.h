#ifndef TABULONGRAPHBAR_H
#define TABULONGRAPHBAR_H

#include "tabulongraphplane.h"

// The renderer of bar and column pages: a plane graph whose categories are the rows
// that hold values, one unit of the category axis each, labelled with the texts of the
// page's first text-label column. Bar pages put the categories up the y axis with the
// first row on top; column pages put them along the x axis with the first row at the
// left. The stacked kinds take the value range from the stack totals.
class TabulonGraphBarKind : public TabulonGraphPlane
{
    Q_OBJECT
public:
    bool usesCategoryAxis() override;
    void prepareExtents(KvGraphExtents *e) override;
    void finishExtents(KvGraphExtents *e) override;
    // Ignores the labels and values the plane graph offers: each category takes the
    // label of its own row, in the categories' order (see applyBinLabels).
    void applyCategoryLabels(KvGraphExtents *e, KvOptionTabulon3 *o, QStringList *labels,
                             QList<double> *values) override;
    // One label per category, in bin order: the text of the category's row in the
    // first text-label column ("" without one); a single empty label without
    // categories. They go to the category axis of o.
    virtual void applyBinLabels(KvGraphExtents *e, KvOptionTabulon3 *o);

    bool isStacked() const { return stacked; }

protected:
    TabulonGraphBarKind(bool columns, bool stacked);

private:
    const bool stacked;
};

// Bar graph pages (graph type 1).
class TabulonGraphBar : public TabulonGraphBarKind
{
    Q_OBJECT
public:
    TabulonGraphBar() : TabulonGraphBarKind(false, false) {}
};

// Column graph pages (graph type 10).
class TabulonGraphColumn : public TabulonGraphBarKind
{
    Q_OBJECT
public:
    TabulonGraphColumn() : TabulonGraphBarKind(true, false) {}
};

// Stacked bar graph pages (graph type 16).
class TabulonGraphBarStacked : public TabulonGraphBarKind
{
    Q_OBJECT
public:
    TabulonGraphBarStacked() : TabulonGraphBarKind(false, true) {}
};

// Stacked column graph pages (graph type 17).
class TabulonGraphColumnStacked : public TabulonGraphBarKind
{
    Q_OBJECT
public:
    TabulonGraphColumnStacked() : TabulonGraphBarKind(true, true) {}
};

#endif
