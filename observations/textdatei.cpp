#include "observations/textdatei.h"
