#ifndef TBNGRAPHOPTIONSDLG_H
#define TBNGRAPHOPTIONSDLG_H

#include "kvtreeproperties.h"

class TabulonData3;

// "Graph Properties": the plane pages, the page of the graph type, one page per data
// series in use and, for a chosen sector or rectangle, its page. The pages edit the
// document's options in place. It opens on the page of what was clicked: a data series
// (dataSet 0..23), else the plane region startRegion (16: the sector pointIndex).
class TbnGraphOptionsDlg : public KvTreeProperties
{
    Q_OBJECT
public:
    TbnGraphOptionsDlg(TabulonData3 *document, int startRegion, int dataSet, int pointIndex,
                       QWidget *parent = nullptr);

    KvPropertiesPage *axesPage() const { return axes; }
    KvPropertiesPage *scalesPage() const { return scales; }
    KvPropertiesPage *gridPage() const { return grid; }
    KvPropertiesPage *titlesPage() const { return titles; }
    KvPropertiesPage *graphTypePage() const { return typePage; }
    KvPropertiesPage *sectorPage() const { return sector; }
    // The page of data series index; null when the series has none.
    KvPropertiesPage *dataSetPage(int index) const;

public slots:
    // Writes the current page back, stores the document's options as the user's
    // defaults ("Tbn") and beeps; the dialog stays open.
    void setAsDefault() override;

private:
    TabulonData3 *document = nullptr;
    KvPropertiesPage *axes = nullptr;
    KvPropertiesPage *scales = nullptr;
    KvPropertiesPage *grid = nullptr;
    KvPropertiesPage *titles = nullptr;
    KvPropertiesPage *typePage = nullptr;
    KvPropertiesPage *sector = nullptr;
    KvPropertiesPage *seriesPages[24] = {};
};

#endif
