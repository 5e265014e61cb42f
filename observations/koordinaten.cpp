#include "observations/koordinaten.h"
