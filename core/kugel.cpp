#include "core/kugel.h"
