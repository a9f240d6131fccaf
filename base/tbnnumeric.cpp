#include "tbnnumeric.h"
