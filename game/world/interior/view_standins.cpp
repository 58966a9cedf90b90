/*
 * Gives draw_lowres_status an empty body, so calls draw nothing.
 */
#include "world/interior/view_standins.h"

void draw_lowres_status() {}
