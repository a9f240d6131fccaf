#include "kvoptionsresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static bool registerOptionsResources()
{
    Q_INIT_RESOURCE(tbnoptions);
    return true;
}

void kvInitOptionsResources()
{
    static const bool registered = registerOptionsResources();
    Q_UNUSED(registered);
}
