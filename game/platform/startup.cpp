#include "pc/clib.h"
#include "pc/entry.h"

// The game's start-up comes with the platform layer; until then the program
// only says so.
int pc::dos_main(int, char**) {
    pc::cputs("Kelva Drune: nothing to run yet.\n");
    return 0;
}
