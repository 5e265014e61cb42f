#include "core/numerik.h"
