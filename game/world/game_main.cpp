#include "platform/startup.h"

// Stands in for the game main routine until the game flow lands: the game
// starts and ends at once with result code 0.
int game_main(int, char**) { return 0; }
