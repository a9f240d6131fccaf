#ifndef TABULONGRAPHBACKTOBACK_H
#define TABULONGRAPHBACKTOBACK_H

#include "tabulongraphplane.h"

// The renderer of back-to-back histogram pages. It draws as every plane graph does;
// no component draws a series of its own type, so such a page shows its title, its
// legend and an empty plane (series of other types on the page draw as usual).
class TabulonGraphBackToBack : public TabulonGraphPlane
{
    Q_OBJECT
public:
    TabulonGraphBackToBack();
    ~TabulonGraphBackToBack() override;
};

#endif
