#include "observations/beobachtung.h"
