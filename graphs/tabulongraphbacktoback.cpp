/*
 * Defines only the constructor and destructor; the drawing is inherited from TabulonGraphPlane.
 */
#include "tabulongraphbacktoback.h"

TabulonGraphBackToBack::TabulonGraphBackToBack() = default;

TabulonGraphBackToBack::~TabulonGraphBackToBack() = default;
