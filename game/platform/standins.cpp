// Stand-ins for routines of units that are not built yet. Each unit deletes
// its own when it lands.
#include <cstdint>

#include "pc/machine.h"
