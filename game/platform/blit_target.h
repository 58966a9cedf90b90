// Where the image routines draw: an area of 8-bit pixels in PC memory, its
// pitch, and the rectangle of it that may be written. The back buffer at pitch
// 640 is the target of the 2D screens; the interior view draws at the row
// width of its view record.
#pragma once

#include <cstdint>

#include "platform/video.h"

struct BlitTarget {
    uint32_t address;  // linear address of pixel (0, 0)
    int32_t pitch;     // bytes from one row to the next
    // Inclusive bounds of the writable pixels; left and top are 0 or more.
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The whole 640x480 back buffer at pitch 640.
BlitTarget back_buffer_target();
