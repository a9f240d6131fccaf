#ifndef TBNHEADERVIEWS_H
#define TBNHEADERVIEWS_H

#include <QHeaderView>

// The column header of the data table and the statistics table. It paints its sections
// as any header does, so the texts, fonts and colours set on the header items show.
class TabulonHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    TabulonHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

// The row header of the statistics table. Its section texts are statistic names in the
// maths notation of the equation typesetter ("Mean"   x_ shows the word and x-bar);
// each section is typeset afresh at every paint. Group rows (texts beginning with a
// double quote and "+" or "-") stand one blank from the left edge, other rows four, so
// that the members of a group are indented under it.
class KvEquationHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    KvEquationHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

    // The text that is typeset for a section label (the label with its indent).
    static QString indentedLabel(const QString &label);
    // Whether a label is the label of a collapsible group row.
    static bool isGroupLabel(const QString &label);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

#endif
