/*
 * Both view counters start at zero, and the reduced status strip draws nothing.
 */
#include "view_standins.h"

int32_t view_moved = 0;
uint32_t view_frame_counter = 0;
void draw_lowres_status() {}
