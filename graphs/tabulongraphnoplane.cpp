#include "tabulongraphnoplane.h"

TabulonGraphNoPlane::TabulonGraphNoPlane() = default;

TabulonGraphNoPlane::~TabulonGraphNoPlane() = default;

bool TabulonGraphNoPlane::containsPoint(KvPoint)
{
    return false;
}

KvPoint TabulonGraphNoPlane::snapToGrid(KvPoint p, int)
{
    return p;
}

KvPoint TabulonGraphNoPlane::dataToScreen(KvPoint p)
{
    return p;
}
