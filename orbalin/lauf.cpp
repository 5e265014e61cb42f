#include "orbalin/lauf.h"
