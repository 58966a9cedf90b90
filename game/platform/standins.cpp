// Stand-ins for routines of units that are not built yet. Each unit deletes
// its own when it lands.
#include <cstdint>

#include "pc/machine.h"

void cd_stop_audio() {}   // CD access
void cd_unlock_door() {}  // CD access
